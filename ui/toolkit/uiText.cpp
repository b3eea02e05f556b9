// Text control: layout of the caption in its text rectangle and drawing.
#include "ui/toolkit/uiText.h"

#include <algorithm>

#include "engine/display/geDisplay.h"
#include "engine/image/geTexture.h"

uiText::uiText() = default;

bool uiText::Create(geDisplay* display, uiWnd* parent, const geRect* layout, const char* caption,
                    int32_t type, uint32_t style, uint32_t exStyle, int32_t id, int32_t userValue) {
  // A first margin of -1 marks the margins as unset: ReCalcLayout then ignores all four and, with
  // a border, insets the text by a quarter of the font height.
  m_margins[0] = -1;
  m_margins[1] = m_margins[2] = m_margins[3] = 0;
  m_textOffset = 0;
  return uiWnd::Create(display, parent, layout, caption, type, style, exStyle, id, userValue);
}

bool uiText::InvalidateRect(const geRect* rect, bool erase) { return uiWnd::InvalidateRect(rect, erase); }

// Draw adds the offset to the text's y, so scrolling needs no new layout; nothing here asks for a
// redraw.
void uiText::SetTextOffset(int32_t pixels) { m_textOffset = pixels; }

void uiText::ReCalcLayout() {
  // The width has to be in m_rect before the base layout runs, as m_screen is read right after it.
  // Left 10, margins 4 and 4 and a 60-pixel caption give a right edge of 78.
  if ((m_style & UI_TS_AUTOWIDTH) && m_display) {
    int32_t w = 0, h = 0;
    m_display->MeasureText(m_font, m_caption.c_str(), &w, &h, false);
    m_rect.right = m_rect.left + m_margins[0] + m_margins[1] + w;
  }
  uiWnd::ReCalcLayout();
  m_textRect = m_screen;
  if (m_margins[0] != -1) {
    m_textRect.left += m_margins[0];
    m_textRect.right -= m_margins[1];
    m_textRect.top += m_margins[2];
    m_textRect.bottom -= m_margins[3];
  } else if (m_style & UI_WS_BORDER) {
    m_textRect.left += FontHeight() / 4;
    m_textRect.top += FontHeight() / 4;
  }
  if (m_style & UI_WS_BORDER) {
    const int32_t half = m_borderWidth / 2;
    m_textRect = geRect{m_textRect.left + half, m_textRect.top + half, m_textRect.right - half,
                        m_textRect.bottom - half};
  }
  int32_t w = 0, h = 0;
  if (m_display) {
    const bool single = (m_style & 0xF) == UI_TS_SINGLELINE;
    // w goes into MeasureText as the width to wrap at and comes out as the width of the text; the
    // single-line case passes 0 and no wrapping.
    w = single ? 0 : m_textRect.right - m_textRect.left;
    m_display->MeasureText(m_font, m_caption.c_str(), &w, &h, !single);
  }
  m_textWidth = w;
  // With UI_TS_VCENTER a 16-pixel text in a 40-pixel rectangle starts (40 - 16) / 2 = 12 pixels
  // down.
  m_textOrigin.y = m_textRect.top;
  // A text taller than its rectangle starts at the top: centred, its first line
  // would begin above the rectangle, where the renderer takes it for scrolled
  // out and draws nothing.
  if (m_style & UI_TS_VCENTER)
    m_textOrigin.y = m_textRect.top + std::max(0, (m_textRect.bottom - m_textRect.top - h) / 2);
  // Right edge 200, border 2 and width 50 start right-aligned text at 146. Centred text gets the
  // left edge here; Draw shifts it if needed.
  m_textOrigin.x =
      (m_style & UI_TS_ALIGNMASK) == UI_TS_RIGHT ? m_textRect.right - 2 * m_borderWidth - w : m_textRect.left;
}

bool uiText::Draw(const geRect* update) {
  if (!(m_style & UI_WS_VISIBLE) || !update || IsRectEmpty(*update) || !m_display) return true;
  // Only a control without a parent opens, closes and presents the scene itself.
  const bool own = m_parent == nullptr;
  if (own) m_display->BeginScene();
  ApplyTransform();
  if (!(m_exStyle & UI_WSX_NOBACKGROUND)) {
    if (geTexture* bg = m_bitmaps[0]) {
      const geRect target{m_screen.left, m_screen.top, m_screen.left + ImageWidth(bg),
                          m_screen.top + ImageHeight(bg)};
      // The picture keeps its own size, so the clip cuts off what reaches past the control.
      m_display->PushClipRect(&m_screen);
      DrawImage(bg, target, (m_exStyle & UI_WSX_TEXTOPTION) != 0);
      m_display->PopClipRect();
    } else {
      m_display->FillRect(&m_screen, 0, m_frame[2]);
    }
  }
  if (m_exStyle & UI_WSX_TRANSLUCENT) {
    const geRect client = ClientOnScreen();
    m_display->FillRect(&client, 4, m_bkColour);
  }
  if (m_style & UI_WS_BORDER) DrawFlatFrame(&m_screen);
  m_display->PushClipRect(&m_screen);
  TextOptions o;
  o.clip = &m_textRect;
  o.box = !(m_exStyle & UI_WSX_NOBACKGROUND);
  o.shadow = (m_exStyle & UI_WSX_SHADOW) != 0;
  o.rich = (m_exStyle & UI_WSX_RICHTEXT) != 0;
  // Either bit of 0xC turns wrapping off.
  o.wrap = !(m_style & 0xC);
  o.centre = (m_style & UI_TS_ALIGNMASK) == UI_TS_CENTER;
  o.columnWidth = m_textRect.right - m_textRect.left;
  o.colour = m_textColour;
  o.background = m_bkColour;
  // The renderer centres the lines it lays out itself; a plain single line is centred here.
  const int32_t x = o.centre && !o.wrap && !o.rich
                        ? m_textRect.left + (m_textRect.right - m_textRect.left - m_textWidth) / 2
                        : m_textOrigin.x;
  DrawTextLine(x, m_textOrigin.y + m_textOffset, m_caption.c_str(), o);
  m_display->PopClipRect();
  DrawChildren(update);
  ClearUpdate();
  if (own) {
    m_display->EndScene();
    m_display->RenderScene();
  }
  return true;
}
