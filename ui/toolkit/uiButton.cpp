// Push button, arrow button, check box and radio button.
#include "ui/toolkit/uiButton.h"

#include "engine/display/geDisplay.h"
#include "engine/image/geTexture.h"

uiButton::uiButton() = default;

// Adds UI_BS_TAKESKEYS to whatever style the caller gives. The layout is computed even when the
// base call fails, which is why ReCalcLayout checks the display.
bool uiButton::Create(geDisplay* display, uiWnd* parent, const geRect* layout, const char* caption,
                      int32_t type, uint32_t style, uint32_t exStyle, int32_t id, int32_t userValue) {
  const bool ok =
      uiWnd::Create(display, parent, layout, caption, type, style | UI_BS_TAKESKEYS, exStyle, id, userValue);
  ReCalcLayout();
  return ok;
}

// Works out m_face (the check box square, or the whole button) and m_textOrigin, which Draw uses
// as they are. It must run again after a change to the caption, font, margins or alignment.
void uiButton::ReCalcLayout() {
  int32_t w = 0, h = 0;
  if (m_display) m_display->MeasureText(m_font, m_caption.c_str(), &w, &h, false);
  // Done before the base layout so that it already sees the new width.
  if (m_style & UI_BS_AUTOWIDTH) m_rect.right = m_rect.left + m_margins[0] + m_margins[1] + w;
  uiWnd::ReCalcLayout();
  const int32_t fh = FontHeight();
  if (IsCheckable()) {
    // The square's side is the font height rounded down to an even number: 15 gives 14.
    const int32_t s = fh & ~1;
    m_face.left = m_screen.left + m_insets.x;
    m_face.right = m_face.left + s;
    const int32_t inner = m_screen.bottom - (m_screen.top + m_insets.y) - m_insets.y;
    // Centres the square between the insets: with 20 pixels inside and a side of 14 it starts 3
    // pixels down.
    m_face.top = m_screen.top + m_insets.y + (inner - s) / 2;
    m_face.bottom = m_face.top + s;
    // Two sides from the square's left edge leaves a gap as wide as the square itself before the
    // caption.
    m_textOrigin = {m_face.left + 2 * s, m_screen.top + m_insets.y + 1};
    return;
  }
  m_face = m_screen;
  // Four pixels keep an edge-aligned caption clear of the bevel or frame; a flat button without a
  // frame needs none.
  const int32_t indent = ((m_style & UI_BS_FLAT) && !(m_exStyle & UI_BSX_FLATFRAME)) ? 0 : 4;
  const int32_t sw = m_screen.right - m_screen.left, sh = m_screen.bottom - m_screen.top;
  // An alignment in the style wins, and m_captionCentred only fills in for an axis that has none.
  // With neither, the switch below leaves that coordinate as it was.
  const uint32_t xAlign = (m_style & UI_BS_XMASK) ? (m_style & UI_BS_XMASK)
                          : m_captionCentred      ? UI_BS_HCENTER
                                                  : 0;
  const uint32_t yAlign = (m_style & UI_BS_YMASK) ? (m_style & UI_BS_YMASK)
                          : m_captionCentred      ? UI_BS_VCENTER
                                                  : 0;
  switch (xAlign) {
    case UI_BS_LEFT:
      // With a font height of 16 and an indent of 4 the caption starts 8 pixels from the left
      // edge.
      m_textOrigin.x = m_screen.left + fh / 4 + indent;
      break;
    case UI_BS_RIGHT:
      m_textOrigin.x = m_screen.right - fh / 4 - w - indent;
      break;
    case UI_BS_HCENTER:
      m_textOrigin.x = m_screen.left + (sw - w) / 2;
      break;
    default:
      break;
  }
  switch (yAlign) {
    case UI_BS_TOP:
      m_textOrigin.y = m_screen.top + 1 + indent;
      break;
    case UI_BS_BOTTOM:
      m_textOrigin.y = m_screen.bottom - h - indent;
      break;
    case UI_BS_VCENTER:
      m_textOrigin.y = m_screen.top + (sh - h) / 2;
      break;
    default:
      break;
  }
}

void uiButton::SetCaptionCentred(bool centred) {
  m_captionCentred = centred;
  ReCalcLayout();
}

void uiButton::DrawButtonCaption(int32_t x, int32_t y, uint32_t colour, uint32_t background) {
  const geRect clip = ClientOnScreen();
  TextOptions o;
  o.clip = &clip;
  o.box = !(m_exStyle & UI_WSX_NOBACKGROUND);
  o.shadow = (m_exStyle & UI_WSX_SHADOW) != 0;
  o.rich = (m_exStyle & UI_WSX_RICHTEXT) != 0;
  o.colour = colour;
  o.background = background;
  DrawTextLine(x, y, m_caption.c_str(), o);
}

// Paints background, then face and caption, then children, so that the children end up on top.
// Check boxes and radio buttons are handled before the m_state == 1 branch because for them 1
// means checked, while for other buttons it means held down.
bool uiButton::Draw(const geRect* update) {
  if (!(m_style & UI_WS_VISIBLE) || !update || IsRectEmpty(*update) || !m_display) return true;
  ApplyTransform();
  const bool flat = (m_style & UI_BS_FLAT) != 0;
  const uint32_t arrow = m_exStyle & UI_BSX_ARROWMASK;
  if (!(m_exStyle & UI_WSX_NOBACKGROUND)) {
    m_display->FillRect(&m_screen, 0, m_showFocus ? m_frame[1] : m_frame[2]);
  } else if (!m_bitmaps[1] && (m_exStyle & UI_BSX_FLATFRAME)) {
    const geRect client = ClientOnScreen();
    m_display->FillRect(&client, 4, m_bkColour);
  }
  const geRect client = ClientOnScreen();
  if (m_style & UI_BS_CHECKBOX) {
    if (!flat) DrawRaisedBevel(&m_screen);
    // Focus is shown by swapping the text and background colours.
    if (m_showFocus)
      DrawButtonCaption(m_textOrigin.x, m_textOrigin.y, m_bkColour, m_textColour);
    else
      DrawButtonCaption(m_textOrigin.x, m_textOrigin.y, m_textColour, m_bkColour);
    if (m_exStyle & UI_WSX_NOBACKGROUND)
      m_display->FillRect(&m_face, 4, m_shadowColour);
    else
      m_display->FillRect(&m_face, 0, m_frame[0]);
    DrawSunkenBevel(&m_face);
    if (m_state == 1) {
      // Shrunk by the border width so that the mark does not cover the sunken bevel.
      const geRect mark{m_face.left + m_borderWidth, m_face.top + m_borderWidth, m_face.right - m_borderWidth,
                        m_face.bottom - m_borderWidth};
      m_display->FillRect(&mark, 0, m_textColour);
    }
  } else if (m_style & UI_BS_RADIO) {
    DrawButtonCaption(m_textOrigin.x, m_textOrigin.y, m_textColour, m_bkColour);
    if (!(m_exStyle & UI_WSX_NOBACKGROUND)) m_display->FillRect(&m_face, 0, m_frame[0]);
    DrawSunkenBevel(&m_face);
    if (m_state == 1) {
      // A checked radio button shows a dot of the text colour in its box.
      const int32_t inset = (m_face.right - m_face.left) / 3;
      // With a third cut from each side, a 14 pixel box has an inset of 4 and a dot 6 pixels wide.
      const geRect dot{m_face.left + inset, m_face.top + inset, m_face.right - inset, m_face.bottom - inset};
      m_display->FillRect(&dot, 0, m_textColour);
    }
  } else if (m_state == 1) {
    // Caption and arrow move one pixel right and down while the button is held, which makes it
    // look pushed in.
    DrawButtonCaption(m_textOrigin.x + 1, m_textOrigin.y + 1, m_textColour, m_bkColour);
    if (!flat) DrawSunkenBevel(&m_face);
    if (arrow) {
      const geRect moved{client.left + 1, client.top + 1, client.right + 1, client.bottom + 1};
      DrawArrow(&moved, (int)arrow);
    }
  } else if (arrow) {
    // DrawArrow takes no colour, so m_textColour is dimmed to 65 percent around the call. Without
    // the restore, each redraw without focus would darken it further.
    const uint32_t keep = m_textColour;
    if (!m_showFocus) m_textColour = ScaleColor(m_textColour, 0.65f);
    DrawArrow(&client, (int)arrow);
    m_textColour = keep;
    if (!flat) DrawRaisedBevel(&m_face);
  } else {
    if (m_showFocus) {
      if (geTexture* hover = m_bitmaps[1]) DrawImage(hover, m_screen);
      DrawButtonCaption(m_textOrigin.x, m_textOrigin.y, m_textColour, m_bkColour);
    } else {
      DrawButtonCaption(m_textOrigin.x, m_textOrigin.y, m_bkColour, m_textColour);
    }
    if (!flat)
      DrawRaisedBevel(&m_face);
    else if (m_exStyle & UI_BSX_FLATFRAME)
      DrawFlatFrame(&m_face);
  }
  DrawChildren(update);
  ClearUpdate();
  return true;
}

// Toggles a check box or radio button and releases any other button. A radio button does not clear
// its neighbours here.
void uiButton::Flip() {
  if (IsCheckable())
    m_state = m_state ? 0 : 1;
  else
    m_state = 0;
}

bool uiButton::OnMouseMove(uint32_t, uint32_t lParam) {
  // Dragging off a push button releases it, and moving back does not press it again. Checkable
  // buttons keep their state, since it is their value.
  if ((m_style & UI_WS_VISIBLE) && !IsCheckable() && !PtInWindow(PointOf(lParam))) m_state = 0;
  return false;
}

bool uiButton::OnLButtonDown(uint32_t, uint32_t lParam) {
  if (!(m_style & UI_WS_VISIBLE)) return false;
  if (PtInWindow(PointOf(lParam))) {
    // A checkable button changes on release, in Flip, so the press only sends its notification.
    if (!IsCheckable()) m_state = 1;
    Invalidate(false);
    Notify(UI_CODE_PRESSED, lParam);
  } else if (!IsCheckable()) {
    m_state = 0;
  }
  return false;
}

// Handles real releases and the repeated ones marked by UI_REPEAT_BIT, which count only with
// UI_WSX_REPEATCLICKS. Two repeats followed by the real release over the button send two clicks:
// m_lastReleaseRepeat is then set, so the real release only ends the run.
bool uiButton::OnLButtonUp(uint32_t wParam, uint32_t lParam) {
  if (!(m_style & UI_WS_VISIBLE)) return false;
  const bool repeat = (wParam & UI_REPEAT_BIT) != 0;
  if (repeat && !(m_exStyle & UI_WSX_REPEATCLICKS)) return false;
  if (!repeat && m_lastReleaseRepeat) {
    m_lastReleaseRepeat = false;
    if (!IsCheckable()) m_state = 0;
    Invalidate(false);
    return false;
  }
  // Recorded before the position test, so a repeat outside the window still marks the run that the
  // real release must end.
  m_lastReleaseRepeat = repeat;
  if (!PtInWindow(PointOf(lParam))) return false;
  Flip();
  Invalidate(false);
  Notify(UI_CODE_CLICKED, lParam);
  return true;
}

bool uiButton::OnRButtonDown(uint32_t, uint32_t lParam) {
  if ((m_style & UI_WS_VISIBLE) && PtInWindow(PointOf(lParam))) Notify(UI_CODE_RPRESSED, lParam);
  return false;
}

// Right clicks only notify the parent; m_state stays as it is.
bool uiButton::OnRButtonUp(uint32_t, uint32_t lParam) {
  if (!(m_style & UI_WS_VISIBLE) || !PtInWindow(PointOf(lParam))) return false;
  Notify(UI_CODE_RCLICKED, lParam);
  return true;
}

// Has the effect of a left click without the mouse: the same flip and notification, with 0 in
// place of a position.
bool uiButton::Click() {
  Flip();
  Invalidate(false);
  Notify(UI_CODE_CLICKED, 0);
  return true;
}

bool uiButton::OnKillFocus() {
  m_focused = false;
  m_showFocus = false;
  Invalidate(false);
  // A push button losing the focus while held must not stay down; a check box or radio button
  // keeps its value.
  if (!IsCheckable()) m_state = 0;
  return true;
}
