// Value selector: rows, steps within the lowest and highest index, keys,
// arrow clicks, layout and drawing.
#include "ui/toolkit/uiTextList.h"

#include <algorithm>
#include <cstring>

#include "engine/display/geDisplay.h"
#include "engine/display/geFont.h"
#include "engine/image/geTexture.h"
#include "engine/log/geMessageLogger.h"
#include "engine/thread/geNotifyHook.h"
#include "ui/toolkit/uiPictureButton.h"

uiTextList::uiTextList() {
  m_margins[0] = 0;
  m_margins[2] = 0;
}

bool uiTextList::Create(geDisplay* display, uiWnd* parent, const geRect* layout, const char* caption,
                        int32_t type, uint32_t style, uint32_t exStyle, int32_t id, int32_t userValue) {
  if (!uiWnd::Create(display, parent, layout, caption, type, style | 0x10000, exStyle | 0x10000, id,
                     userValue))
    return false;
  if (Kind() == UI_TLS_BUTTONS) {
    const geRect provisional{0, 0, 0x800, 0x800};
    uiPictureButton** slots[2] = {&m_prev, &m_next};
    // The second button gets kPrevId + 1, which must stay equal to kNextId, or NotifyMsg would not
    // route its clicks to Next.
    for (int i = 0; i < 2; ++i) {
      *slots[i] = new uiPictureButton();
      (*slots[i])->Create(display, this, &provisional, "", UI_TYPE_PICTUREBUTTON, 0xc0, 0x10800000u,
                          kPrevId + i, 0);
      (*slots[i])->InheritColors(this);
      (*slots[i])->InheritFont(this);
    }
  }
  // Layout waits until the buttons exist, because HalfArrow takes their widths into account.
  ReCalcLayout();
  SetValueColors(0xffffffffu, 0xff000000u, 0xff000000u);
  return true;
}

// Colours are kept in the display's packed form, so Draw can use them directly; without a display
// they are stored as given.
void uiTextList::SetValueColors(uint32_t text, uint32_t background, uint32_t shadow) {
  m_valueColours[0] = m_display ? m_display->PackColor(text) : text;
  m_valueColours[1] = m_display ? m_display->PackColor(background) : background;
  m_valueColours[2] = m_display ? m_display->PackColor(shadow) : shadow;
}

// Returns the index the row got. A sorted list compares bytes, so case matters, and a duplicate
// goes after its equals. With m_sortStart 1 and rows All, Ash, Oak, adding Elm passes Ash, stops
// at Oak and returns 2.
int32_t uiTextList::AddString(const char* text) {
  Row row{text ? text : "", 0};
  int32_t at = GetCount();
  if (m_style & UI_TLS_SORTED) {
    // Rows before m_sortStart stay ahead of the sorted part; the clamp keeps the start inside the
    // list while it is still short.
    at = std::max(0, std::min(m_sortStart, GetCount()));
    while (at < GetCount() && std::strcmp(m_rows[(size_t)at].text.c_str(), row.text.c_str()) <= 0) ++at;
  }
  m_rows.insert(m_rows.begin() + at, std::move(row));
  // Each add moves the upper step limit to the new last row, whatever it was before.
  m_highest = GetCount() - 1;
  if (m_style & UI_TLS_RELAYOUT) ReCalcLayout();
  return at;
}

// Returns the number of rows left, or -1 for a bad index.
int32_t uiTextList::DeleteString(int32_t index) {
  if (!ValidRow(index)) return -1;
  m_rows.erase(m_rows.begin() + index);
  m_highest = GetCount() - 1;
  // Removing the only row makes m_highest -1; the lower limit then stops at 0 instead of following
  // it.
  if (m_lowest > m_highest) m_lowest = std::max(m_highest, 0);
  // If the selection now points just past the end, it falls back to the new last row. In an
  // emptied list it stays 0.
  if (m_current == GetCount() && m_current > 0) --m_current;
  if (m_style & UI_TLS_RELAYOUT) ReCalcLayout();
  return GetCount();
}

// Finds the first exact match, case included; null is looked up as an empty string.
int32_t uiTextList::FindString(const char* text) const {
  for (int32_t i = 0; i < GetCount(); ++i)
    if (m_rows[(size_t)i].text == (text ? text : "")) return i;
  return -1;
}

void uiTextList::ResetContent() {
  m_rows.clear();
  m_current = 0;
}

int32_t uiTextList::SetItemData(int32_t index, int32_t value) {
  if (!ValidRow(index)) return -1;
  m_rows[(size_t)index].value = value;
  return 0;
}

// -1 also stands for a missing row, so a stored value of -1 cannot be told apart from a bad index.
int32_t uiTextList::GetItemData(int32_t index) const {
  return ValidRow(index) ? m_rows[(size_t)index].value : -1;
}

int32_t uiTextList::GetTextWidth(int32_t index) const {
  // The font measures in pixels already.
  if (!ValidRow(index) || !m_display || !m_font) return 0;
  return m_font->GetTextWidth(m_rows[(size_t)index].text.c_str());
}

// Returns the previous selection. An index past the end changes nothing and still returns it, so
// the result does not show whether the change took place. The parent is not told and no redraw is
// requested.
int32_t uiTextList::SetCurSel(int32_t index) {
  if (index < 0) {
    // -1 clears the value; other negative indices are refused.
    if (index != -1) return -1;
    m_current = -1;
    return -1;
  }
  const int32_t old = m_current;
  if (index < GetCount()) m_current = index;
  return old;
}

// Returns the characters copied without the terminator, or -1 on bad input. A text of Hello in a
// buffer of 4 gives Hel and 3.
int32_t uiTextList::GetText(int32_t index, char* buffer, int size) const {
  if (!ValidRow(index) || !buffer || size <= 0) return -1;
  const std::string& t = m_rows[(size_t)index].text;
  const int n = std::min((int)t.size(), size - 1);
  std::memcpy(buffer, t.data(), (size_t)n);
  buffer[n] = 0;
  return n;
}

void uiTextList::Tell(uint32_t code, uint32_t lParam) {
  if (m_parent) m_parent->NotifyMsg(WM_COMMAND, uiCommand(code, m_id), lParam);
}

// Steps stop at the limit and do not wrap. The selection and direction are updated before Tell, so
// a parent that reads them while handling the message sees the new row. From a cleared value of -1
// the first step lands on row 0.
void uiTextList::Next(uint32_t lParam) {
  if (m_current < m_highest) {
    ++m_current;
    Invalidate(false);
    geNotifyHook(0);
    m_lastDirection = 1;
    Tell(UI_CODE_ROWCLICK, lParam);
  } else {
    geNotifyHook(1);
  }
}

void uiTextList::Prev(uint32_t lParam) {
  if (m_current > m_lowest) {
    --m_current;
    Invalidate(false);
    geNotifyHook(0);
    m_lastDirection = 0;
    Tell(UI_CODE_ROWCLICK, lParam);
  } else {
    geNotifyHook(1);
  }
}

// Call this once per event, since it changes state that keys and mouse releases share. Repeats
// pass only with UI_WSX_REPEATCLICKS, and the first plain event after a repeat is swallowed: three
// repeats and the final release make three steps, not four.
bool uiTextList::PassesRepeatChecks(uint32_t wParam) {
  const bool repeat = (wParam & UI_REPEAT_BIT) != 0;
  if (repeat && !(m_exStyle & UI_WSX_REPEATCLICKS)) return false;
  if (m_lastReleaseRepeat && !repeat) {
    m_lastReleaseRepeat = false;
    return false;
  }
  m_lastReleaseRepeat = repeat;
  return true;
}

int32_t uiTextList::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_COMMAND) {
    // Clicks of the two arrow buttons arrive here as child commands and take the same path as the
    // arrow keys.
    if ((wParam >> 16) == UI_CODE_CLICKED) {
      const int32_t id = (int32_t)(wParam & 0xFFFF);
      if (id == kPrevId) Prev(lParam);
      if (id == kNextId) Next(lParam);
    }
    return 0;
  }
  if (message != WM_KEYUP || !PassesRepeatChecks(wParam)) return 0;
  switch (wParam & 0xFF) {
    case UI_KEY_TAB:
      // Tab belongs to the parent, so the capture is given up before the message is passed on
      // unchanged.
      ReleaseCapture(2);
      return m_parent ? m_parent->NotifyMsg(message, wParam, lParam) : 0;
    case UI_KEY_ENTER:
      // Enter reports while the capture is still held; Up and Down below release it first and then
      // report.
      Tell(UI_CODE_ROWDBLCLK, lParam);
      ReleaseCapture(2);
      break;
    case UI_KEY_LEFT:
      Prev(lParam);
      break;
    case UI_KEY_RIGHT:
      Next(lParam);
      break;
    case UI_KEY_UP:
    case UI_KEY_DOWN:
      ReleaseCapture(3);
      Tell(UI_CODE_LISTKILLFOCUS, lParam);
      break;
    default:
      break;
  }
  return 0;
}

bool uiTextList::OnSetFocus(uiWnd* previous, bool fromKeyboard) {
  uiWnd::OnSetFocus(previous, fromKeyboard);
  Tell(UI_CODE_LISTSETFOCUS, 0);
  return true;
}

bool uiTextList::OnKillFocus() {
  uiWnd::OnKillFocus();
  Tell(UI_CODE_LISTKILLFOCUS, 0);
  return true;
}

bool uiTextList::Click() {
  // Clicking toggles: a second click on a control that holds the capture gives it back.
  if (m_capture == this)
    ReleaseCapture(3);
  else
    SetCapture(this, 2);
  return true;
}

bool uiTextList::OnLButtonDown(uint32_t wParam, uint32_t lParam) {
  const gePoint p = PointOf(lParam);
  if (!(m_style & UI_WS_VISIBLE) || !PtInWindow(p)) return false;
  UpdateHover(p);
  // UpdateHover has just set m_hover; a press on an arrow button goes to that button and neither
  // toggles the capture nor moves the focus.
  if (m_hover) return m_hover->OnLButtonDown(wParam, lParam), false;
  Click();
  m_showFocus = true;
  OnSetFocus(nullptr, false);
  return false;
}

// Drawn arrows act on release, tested against the rectangles the last Draw stored, so an arrow
// that was not drawn cannot be hit.
bool uiTextList::OnLButtonUp(uint32_t wParam, uint32_t lParam) {
  if (!PassesRepeatChecks(wParam)) return false;
  const gePoint p = PointOf(lParam);
  UpdateHover(p);
  if (m_hover) return m_hover->OnLButtonUp(wParam, lParam);
  const int32_t b = m_borderWidth;
  // The target is widened by the border on each side: with border 2, a rectangle from 100 to 116
  // accepts x from 98 to 117. The empty test comes first because widening would turn an empty
  // rectangle into a small live area at the origin.
  auto inGrown = [&](const geRect& r) {
    return !IsRectEmpty(r) && p.x >= r.left - b && p.x < r.right + b && p.y >= r.top - b &&
           p.y < r.bottom + b;
  };
  if (inGrown(m_prevHit))
    Prev(lParam);
  else if (inGrown(m_nextHit))
    Next(lParam);
  return false;
}

bool uiTextList::SetBitmap(const char* file, const char* folder, const char* archive, int slot) {
  if (slot > 3) {
    geLogPrintf(g_MessageLogger, 0, 0, "ERROR - uiTextList::SetBitmap - bitmap idx not valid");
    return false;
  }
  // Slots 2 and 3 are the previous and next arrows. For the button kind each picture goes into
  // slot 0 of its button, and the row is laid out again because the arrow width shifts the value.
  if (Kind() == UI_TLS_BUTTONS && slot >= 2) {
    uiPictureButton* b = slot == 2 ? m_prev : m_next;
    if (b) {
      b->SetBitmap(file, folder, archive, 0);
      b->ReCalcLayout();
    }
    ReCalcLayout();
    return true;
  }
  const bool ok = uiWnd::SetBitmap(file, folder, archive, slot);
  ReCalcLayout();
  return ok;
}

// Half the arrow's width, used as the distance from its centre to its edge. For triangles, font
// height 16 and border 2 give (2 + 8) >> 1 = 5; Draw repeats this formula and the two must agree.
int32_t uiTextList::HalfArrow(bool next) const {
  const int32_t th = FontHeight(), b = m_borderWidth;
  switch (Kind()) {
    case UI_TLS_TRIANGLES:
      return (b + (th >> 1)) >> 1;
    case UI_TLS_BITMAPS: {
      geTexture* prev = m_bitmaps[2];
      geTexture* nxt = m_bitmaps[3];
      // Both pictures are needed; if either is missing, 16 keeps a place for the arrow.
      if (!prev || !nxt) return 16;
      return ImageWidth(next ? nxt : prev) / 2;
    }
    case UI_TLS_BUTTONS: {
      const uiWnd* w = next ? static_cast<uiWnd*>(m_next) : static_cast<uiWnd*>(m_prev);
      return w ? (w->GetRect().right - w->GetRect().left) / 2 : 0;
    }
    default:
      return 0;
  }
}

void uiTextList::ReCalcLayout() {
  uiWnd::ReCalcLayout();
  const int32_t W = m_font ? m_font->GetTextWidth(m_caption.c_str()) : 0;
  const int32_t th = FontHeight(), b = m_borderWidth;
  const int32_t h = HalfArrow(false);
  const int32_t height = m_screen.bottom - m_screen.top;
  // A 30-pixel-high control with a 16-pixel font puts the text at 7 + 1 = 8 below the top and the
  // arrow centres at 16.
  const int32_t y = m_screen.top + (height - th) / 2 + 1;
  const int32_t centreY = y + th / 2;
  // Caption, previous arrow and value follow each other from the left. With left 0, font height
  // 16, border 2, caption width 50 and half arrow 5, the caption starts at 4, the arrow is centred
  // at 63 and the value starts at 72.
  if (!(m_style & UI_TLS_THIRD)) {
    m_captionAt = {m_screen.left + th / 4, y};
    if (Kind() == UI_TLS_NOARROWS) {
      m_value.left = m_captionAt.x + 2 * b + W;
    } else {
      m_prevCentre.x = m_captionAt.x + W + 2 * b + h;
      m_value.left = m_prevCentre.x + h + 2 * b;
    }
  } else {
    // Here the arrow is fixed near a third of the width and the caption is placed back from it, so
    // rows with captions of different lengths line up. At width 300 without insets the centre is
    // 99; with the same sizes a triangle row has its caption at 35 and its value at 108.
    const int32_t centre =
        m_screen.left + (int32_t)(0.3333f * (float)(m_screen.right - m_screen.left - 2 * m_insets.x));
    m_prevCentre.x = centre;
    int32_t start = centre - W - 2 * b;
    if (Kind() == UI_TLS_BITMAPS || Kind() == UI_TLS_BUTTONS) start -= h;
    if (Kind() == UI_TLS_TRIANGLES) start = centre - W - th / 2 - 3 * b;
    m_captionAt = {start, y};
    m_value.left = Kind() == UI_TLS_NOARROWS ? centre + 2 * b : centre + h + 2 * b;
  }
  m_value.top = y;
  m_value.bottom = y + th;
  // Without UI_TLSX_RIGHTARROW the next arrow follows the value text, whose width is known only in
  // Draw; 0 is a placeholder until then.
  m_nextCentre.x = (m_exStyle & UI_TLSX_RIGHTARROW) ? m_screen.right - 2 * b - HalfArrow(true) : 0;
  // With arrows that follow the text this edge derives from the placeholder and is no real limit;
  // Draw checks the flags before relying on it. With a right arrow, right edge 300, border 2 and
  // half arrow 5 put the centre at 291 and the value's end at 282.
  m_value.right = Kind() == UI_TLS_NOARROWS && !(m_exStyle & UI_TLSX_RIGHTARROW) ? m_screen.right - 2 * b
                                                                                 : m_nextCentre.x - 2 * b - h;
  m_prevCentre.y = m_nextCentre.y = centreY;
  if (Kind() == UI_TLS_BUTTONS) {
    for (uiPictureButton* btn : {m_prev, m_next}) {
      if (!btn) continue;
      const gePoint c = btn == m_prev ? m_prevCentre : m_nextCentre;
      const int32_t bw = btn->GetRect().right - btn->GetRect().left,
                    bh = btn->GetRect().bottom - btn->GetRect().top;
      // The centres are screen positions, so the control's own origin is taken off before the
      // child is moved; the button keeps its size.
      btn->MoveWindow(c.x - m_screen.left - bw / 2, c.y - m_screen.top - bh / 2, bw, bh, false);
    }
  }
}

// Besides painting, this settles the next arrow's position and the click rectangles that
// OnLButtonUp uses. A null update means the whole control.
bool uiTextList::Draw(const geRect* update) {
  if (!(m_style & UI_WS_VISIBLE)) return false;
  if (!m_parent) m_display->BeginScene();
  const geRect area = update ? *update : m_screen;
  const geRect vis{std::max(area.left, m_screen.left), std::max(area.top, m_screen.top),
                   std::min(area.right, m_screen.right), std::min(area.bottom, m_screen.bottom)};
  if (!IsRectEmpty(vis) && m_font) {
    if (!(m_exStyle & UI_WSX_NOBACKGROUND)) m_display->FillRect(&vis, 1, m_bkColour);
    if (m_exStyle & UI_WSX_TRANSLUCENT) m_display->FillRect(&vis, 5, m_bkColour);
    TextOptions o;
    o.clip = &vis;
    o.shadow = (m_exStyle & UI_WSX_SHADOW) != 0;
    o.background = m_bkColour;
    // Without focus the caption is dimmed to 65 percent, unless UI_TLS_RELAYOUT is set.
    o.colour =
        (!m_showFocus && !(m_style & UI_TLS_RELAYOUT)) ? ScaleColor(m_textColour, 0.65f) : m_textColour;
    DrawTextLine(m_captionAt.x, m_captionAt.y, m_caption.c_str(), o);
    int32_t tw = 0;
    if (ValidRow(m_current)) {
      const char* text = m_rows[(size_t)m_current].text.c_str();
      tw = m_font->GetTextWidth(text);
      // A value wider than its place between the arrows is cut with the
      // font's dots rather than drawn over the arrows.
      char fitted[256];
      const int32_t room = m_value.right - m_value.left;
      // Only these two layouts give the value a fixed right edge, so only they can shorten it.
      const bool bounded = (m_exStyle & UI_TLSX_RIGHTARROW) || Kind() == UI_TLS_NOARROWS;
      if (bounded && room > 0 && tw > room) {
        text = m_font->FitText(fitted, text, (int)sizeof(fitted), room);
        tw = m_font->GetTextWidth(text);
      }
      int32_t x = m_value.left;
      if (m_exStyle & UI_TLSX_RIGHTARROW) {
        // Alignment needs that fixed edge too. For a place from 108 to 282 and a 74-pixel text, 2
        // starts it at 208, 1 at 158, and otherwise it stays at 108.
        if ((m_style & UI_TLS_ALIGNMASK) == 2) x = m_value.right - tw;
        if ((m_style & UI_TLS_ALIGNMASK) == 1) x = m_value.left + (m_value.right - m_value.left - tw) / 2;
      }
      // The highlight is as wide as the text and is drawn first so that the text lies over it.
      if (m_showFocus && m_bitmaps[1]) {
        const geRect hl{x, m_screen.top, x + tw, m_screen.bottom};
        DrawImage(m_bitmaps[1], hl);
      }
      const geRect clip = ClientOnScreen();
      TextOptions v = o;
      v.clip = &clip;
      v.colour = m_valueColours[0];
      v.background = m_valueColours[1];
      DrawTextLine(x, m_value.top, text, v);
    }
    // Cleared on each pass so that a hidden arrow leaves no target behind. The button kind leaves
    // both empty, as its children take the clicks.
    m_prevHit = m_nextHit = geRect{0, 0, 0, 0};
    if (GetCount() > 0 && Kind() == UI_TLS_TRIANGLES) {
      const int32_t h = ((FontHeight() / 2) + m_borderWidth) / 2;
      // Value start 72, half arrow 5 and text width 40 centre the arrow at 117, so its left edge
      // touches the end of the text at 112.
      if (!(m_exStyle & UI_TLSX_RIGHTARROW)) m_nextCentre.x = m_value.left + h + tw;
      const bool hideNext = m_current >= m_highest && (m_style & UI_TLS_HIDEATEND);
      const bool hidePrev = m_current <= m_lowest && (m_style & UI_TLS_HIDEATEND);
      if (!hideNext) {
        const gePoint c = m_nextCentre;
        const gePointF t[3] = {{(float)(c.x + h), (float)c.y},
                               {(float)(c.x - h), (float)(c.y - h)},
                               {(float)(c.x - h), (float)(c.y + h)}};
        m_display->FillTriangle(t, 1, m_textColour);
        m_nextHit = {c.x - h, c.y - h, c.x + h, c.y + h};
      }
      if (!hidePrev) {
        const gePoint c = m_prevCentre;
        const gePointF t[3] = {{(float)(c.x - h), (float)c.y},
                               {(float)(c.x + h), (float)(c.y - h)},
                               {(float)(c.x + h), (float)(c.y + h)}};
        m_display->FillTriangle(t, 1, m_textColour);
        m_prevHit = {c.x - h, c.y - h, c.x + h, c.y + h};
      }
    } else if (GetCount() > 0 && Kind() == UI_TLS_BITMAPS && m_bitmaps[2] && m_bitmaps[3]) {
      if (!(m_exStyle & UI_TLSX_RIGHTARROW)) m_nextCentre.x = m_value.left + HalfArrow(true) + tw;
      for (int i = 0; i < 2; ++i) {
        geTexture* t = m_bitmaps[i ? 3 : 2];
        const bool hide =
            (m_style & UI_TLS_HIDEATEND) && (i ? m_current >= m_highest : m_current <= m_lowest);
        if (hide) continue;
        const gePoint c = i ? m_nextCentre : m_prevCentre;
        const int32_t w = ImageWidth(t), h = ImageHeight(t);
        // Adding the full width to the left edge keeps odd sizes whole: 15 pixels around 100 run
        // from 93 to 108.
        const geRect r{c.x - w / 2, c.y - h / 2, c.x - w / 2 + w, c.y - h / 2 + h};
        DrawImage(t, r);
        (i ? m_nextHit : m_prevHit) = r;
      }
    } else if (GetCount() > 0 && Kind() == UI_TLS_BUTTONS && m_prev && m_next) {
      if (!(m_exStyle & UI_TLSX_RIGHTARROW)) {
        const int32_t h = HalfArrow(true);
        m_nextCentre.x = m_value.left + h + tw;
        const geRect& r = m_next->GetRect();
        // Only x follows the text; the top and size stay as the layout left them.
        m_next->MoveWindow(m_nextCentre.x - m_screen.left - h, r.top, r.right - r.left, r.bottom - r.top,
                           false);
      }
      for (int i = 0; i < 2; ++i) {
        uiPictureButton* btn = i ? m_next : m_prev;
        // Each pass first shows the button and sets it to normal, undoing what an earlier draw at
        // a limit may have left.
        btn->ShowWindow(5);
        btn->SetCheck(UI_PB_NORMAL);
        const bool atEnd = i ? m_current >= m_highest : m_current <= m_lowest;
        // m_arrowsDisabled greys both arrows, but hiding also requires the selection to be at that
        // end.
        if (atEnd || m_arrowsDisabled) {
          btn->SetCheck(UI_PB_GREYED);
          if (atEnd && (m_style & UI_TLS_HIDEATEND)) btn->ShowWindow(0);
        }
      }
    }
    // The children come last, once the buttons have their final place and state and the background
    // is down.
    DrawChildren(update);
  }
  if (!m_parent) {
    m_display->RenderScene();
    m_display->EndScene();
  }
  return true;
}
