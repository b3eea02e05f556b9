// Picture: layout to the image (own size or aspect fitting), caption and input.
#include "ui/toolkit/uiPicture.h"

#include <algorithm>

#include "engine/display/geDisplay.h"
#include "engine/image/geTexture.h"

// Lays out and draws an image with a caption, and turns pointer and focus events into
// notifications. ReCalcLayout settles the screen rectangle first, then the caption rectangle
// inside it, then the text origin from the measured caption. Draw and its helpers work from those
// stored results, so a change to margins, insets or style shows correctly only after another
// layout. ContentSize and KeepsFittedSize are the hooks through which a derived class reuses the
// layout with its own size. The input handlers mark the window for repainting before they notify.
uiPicture::uiPicture() { m_margins[0] = m_margins[1] = 2 * m_borderWidth; }

// Without an image the outputs stay untouched; with one they are written even when the answer is
// false, so callers must go by the result. A true result promises two positive sizes, which
// ReCalcLayout relies on when it divides by the height.
bool uiPicture::ContentSize(int32_t* w, int32_t* h) {
  if (!m_bitmaps[0]) return false;
  *w = ImageWidth(m_bitmaps[0]);
  *h = ImageHeight(m_bitmaps[0]);
  return *w > 0 && *h > 0;
}

void uiPicture::SetImageScale(float x, float y) {
  m_imageScale[0] = x;
  m_imageScale[1] = y;
  ReCalcLayout();
}

// With a hover image the dirty area is that image's rectangle centred on the window, computed with
// the same arithmetic as in DrawHoverImage, so the two must change together. A window from 100 to
// 140 with a hover image 60 wide gives 90 to 150.
bool uiPicture::Invalidate(bool erase) {
  m_update = m_screen;
  if (geTexture* hover = m_bitmaps[1]) {
    const int32_t w = ImageWidth(hover), h = ImageHeight(hover);
    const int32_t cx = (m_screen.left + m_screen.right) / 2, cy = (m_screen.top + m_screen.bottom) / 2;
    // The far edges are the near edges plus the full size, not the centre plus half, so odd sizes
    // lose no pixel: a width of 5 runs from cx - 2 to cx + 3.
    m_update = geRect{cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h};
  }
  m_erase = erase;
  if (m_parent) m_parent->InvalidateRect(&m_update, erase);
  return true;
}

void uiPicture::ReCalcLayout() {
  uiWnd::ReCalcLayout();
  int32_t iw = 0, ih = 0;
  if (ContentSize(&iw, &ih)) {
    // Sizing to the image takes precedence over aspect fitting. The insets count on both sides: a
    // 64 x 32 image with insets of 4 and 2 makes a 72 x 36 window.
    if (m_style & UI_PS_IMAGESIZE) {
      const bool upLeft = m_type == UI_TYPE_PICTURE && (m_exStyle & UI_WSX_GROWUPLEFT);
      LayoutScreenForSize(iw + 2 * m_insets.x, ih + 2 * m_insets.y, upLeft);
    } else if (!(m_style & UI_PS_NOFIT) && (m_style & UI_PS_ASPECT)) {
      const int32_t sw = m_screen.right - m_screen.left, sh = m_screen.bottom - m_screen.top;
      int32_t w = sw, h = sh;
      // The side that runs out first sets the scale. In a 200 x 100 window a square image has
      // ratio 1, below 2, so the height rules and the result is 100 x 100; a 400 x 100 image has
      // ratio 4, so the width rules and the height becomes 50. The test on sh keeps a window of no
      // height out of the division.
      const double imageAspect = (double)iw / ih;
      if (sh > 0 && imageAspect < (double)sw / sh)
        w = (int32_t)(sh * imageAspect + 0.5);
      else
        h = (int32_t)(sw / imageAspect + 0.5);
      // The placed rectangle takes the fitted size during the layout call. A picture gets the old
      // one back afterwards, so the next layout fits into the placed size again instead of an
      // already shrunken one; a class that keeps its fitted size skips the restore.
      const geRect stored = m_rect;
      m_rect.right = m_rect.left + w;
      m_rect.bottom = m_rect.top + h;
      LayoutScreenForSize(w, h, false);
      if (m_centredFit) {
        // Only the screen rectangle moves. Fitting 100 pixels into 200 shifts it by 50, while the
        // placed rectangle keeps its corner.
        const int32_t dx = (sw - w) / 2, dy = (sh - h) / 2;
        m_screen.left += dx, m_screen.right += dx, m_screen.top += dy, m_screen.bottom += dy;
      }
      if (!KeepsFittedSize()) m_rect = stored;
    }
  }
  geRect c = m_screen;
  // Both edges of an axis move by the same inset, so the caption area is shifted, not shrunk: 10
  // to 110 with an inset of 4 becomes 14 to 114.
  c.left += m_insets.x, c.right += m_insets.x, c.top += m_insets.y, c.bottom += m_insets.y;
  // A first margin of -1 switches off all four; a bordered window then leaves a quarter of the
  // font height at the left and top.
  if (m_margins[0] != -1) {
    c.left += m_margins[0];
    c.right -= m_margins[1];
    c.top += m_margins[2];
    c.bottom -= m_margins[3];
  } else if (m_style & UI_WS_BORDER) {
    c.left += FontHeight() / 4;
    c.top += FontHeight() / 4;
  }
  if (m_style & UI_WS_BORDER) {
    const int32_t half = m_borderWidth / 2;
    c = geRect{c.left + half, c.top + half, c.right - half, c.bottom - half};
  }
  m_captionRect = c;
  int32_t w = 0, h = 0;
  // Without a display nothing can be measured, and the origin below is worked out for a text of
  // zero size.
  if (m_display) {
    if (m_style & UI_PS_SINGLELINE) {
      m_display->MeasureText(m_font, m_caption.c_str(), &w, &h, false);
    } else {
      // The column width goes in through w and is set again after the call, so the alignment below
      // uses the column and not what the measurement left there.
      w = c.right - c.left;
      m_display->MeasureText(m_font, m_caption.c_str(), &w, &h, true);
      w = c.right - c.left;
    }
  }
  const int32_t sw = m_screen.right - m_screen.left, sh = m_screen.bottom - m_screen.top;
  // A text 12 high in a window 40 high starts 20 - 6 = 14 below the inset top. A text taller than
  // the window gets a negative offset and overhangs at both ends.
  m_textOrigin.y = m_screen.top + m_insets.y + (sh >> 1) - (h >> 1);
  // Right alignment in a window from 0 to 100 with a margin of 4 and a text 30 wide starts at 65.
  // Both alignment bits together match neither case and fall to the left.
  switch (m_style & UI_PS_ALIGNMASK) {
    case UI_PS_RIGHT:
      m_textOrigin.x = m_screen.right - m_margins[1] - w - 1;
      break;
    case UI_PS_CENTER:
      m_textOrigin.x = m_screen.left + m_insets.x + ((sw - w) >> 1);
      break;
    default:
      m_textOrigin.x = m_screen.left + m_insets.x + m_margins[0];
      break;
  }
}

// Slot 1 must be filled, since the image is measured without a test; the Draw methods check it
// before calling.
void uiPicture::DrawHoverImage() {
  geTexture* hover = m_bitmaps[1];
  const int32_t w = ImageWidth(hover), h = ImageHeight(hover);
  const int32_t cx = (m_screen.left + m_screen.right) / 2, cy = (m_screen.top + m_screen.bottom) / 2;
  const geRect target{cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h};
  DrawImage(hover, target);
}

void uiPicture::DrawCaptionText() {
  TextOptions o;
  o.clip = &m_captionRect;
  o.shadow = (m_exStyle & UI_WSX_SHADOW) != 0;
  o.rich = (m_exStyle & UI_WSX_RICHTEXT) != 0;
  o.wrap = !(m_style & UI_PS_SINGLELINE);
  o.centre = !(m_style & UI_PS_SINGLELINE);
  o.columnWidth = m_captionRect.right - m_captionRect.left;
  o.colour = m_textColour;
  o.background = m_bkColour;
  // Wrapped lines are centred by the renderer inside the caption rectangle, from its left edge.
  const int32_t x = o.wrap ? m_captionRect.left : m_textOrigin.x;
  DrawTextLine(x, m_textOrigin.y, m_caption.c_str(), o);
}

void uiPicture::DrawStretchedMiddle(geTexture* image, const geRect* source) {
  const geRect s = source ? *source : ImageRect(image);
  const int32_t iw = s.right - s.left, ih = s.bottom - s.top;
  const int32_t sw = m_screen.right - m_screen.left, sh = m_screen.bottom - m_screen.top;
  if (iw <= 0 || ih <= 0 || sw <= 0 || sh <= 0) return;
  // The ends are limited to half the image's width so that they cannot overlap in the source. A 64
  // x 16 image gives ends of 8; in a 200 x 32 window they are drawn 16 wide and the 48 source
  // pixels between them stretch over 168.
  const int32_t end = std::min(ih / 2, iw / 2);
  // Each end keeps its shape at the window's height; a window narrower than
  // its two ends shares its width between them.
  const int32_t drawn = std::min((int32_t)((int64_t)end * sh / ih), sw / 2);
  const int32_t l = m_screen.left, r = m_screen.right, t = m_screen.top, b = m_screen.bottom;
  const int32_t x0 = s.left, x1 = s.right, y0 = s.top, y1 = s.bottom;
  const geRect parts[3][2] = {
      {{x0, y0, x0 + end, y1}, {l, t, l + drawn, b}},
      {{x0 + end, y0, x1 - end, y1}, {l + drawn, t, r - drawn, b}},
      {{x1 - end, y0, x1, y1}, {r - drawn, t, r, b}},
  };
  for (const auto& [source, target] : parts)
    if (target.right > target.left && source.right > source.left)
      m_display->DrawTexture(image, &target, &source, 0, false);
}

void uiPicture::DrawStretchedFrame(geTexture* image) {
  const geRect s = ImageRect(image);
  const int32_t iw = s.right - s.left, ih = s.bottom - s.top;
  const int32_t sw = m_screen.right - m_screen.left, sh = m_screen.bottom - m_screen.top;
  if (iw <= 0 || ih <= 0 || sw <= 0 || sh <= 0) return;
  // A quarter of the shorter side leaves at least half of each side for the middle: 64 x 48 gives
  // corners of 12.
  const int32_t c = std::min(iw, ih) / 4;
  // A window smaller than two corners shares its size between them.
  const int32_t d = std::min({c, sw / 2, sh / 2});
  // Four cuts along each axis make nine cells. With corners of 12, a window 100 x 20 draws them at
  // 10, so its middle row has no height and is skipped below.
  const int32_t sx[4] = {s.left, s.left + c, s.right - c, s.right};
  const int32_t sy[4] = {s.top, s.top + c, s.bottom - c, s.bottom};
  const int32_t tx[4] = {m_screen.left, m_screen.left + d, m_screen.right - d, m_screen.right};
  const int32_t ty[4] = {m_screen.top, m_screen.top + d, m_screen.bottom - d, m_screen.bottom};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const geRect source{sx[col], sy[row], sx[col + 1], sy[row + 1]};
      const geRect target{tx[col], ty[row], tx[col + 1], ty[row + 1]};
      if (target.right > target.left && target.bottom > target.top && source.right > source.left &&
          source.bottom > source.top)
        m_display->DrawTexture(image, &target, &source, 0, false);
    }
}

bool uiPicture::Draw(const geRect* update) {
  if (!(m_style & UI_WS_VISIBLE) || !update || IsRectEmpty(*update) || !m_display) return true;
  const bool own = m_parent == nullptr;
  if (own) m_display->BeginScene();
  // Everything up to the matching pop is clipped to the window, so no return may be added in
  // between. The children are drawn after the pop, outside this clip.
  m_display->PushClipRect(&m_screen);
  ApplyTransform();
  if (m_showFocus && !(m_style & UI_PS_NOHOVER)) {
    if (m_bitmaps[1])
      DrawHoverImage();
    else
      DrawFlatFrame(&m_screen);
  }
  // Without a background the caption is left out along with the image.
  if (!(m_exStyle & UI_WSX_NOBACKGROUND)) {
    if (geTexture* image = m_bitmaps[0]; image && (m_stretchedFrame || m_stretchedMiddle)) {
      if (m_stretchedFrame)
        DrawStretchedFrame(image);
      else
        DrawStretchedMiddle(image);
    } else if (image) {
      // An aspect-fitted image is scaled whole to its fitted size; any other is
      // cut to the window where it is larger.
      const int32_t sw = m_screen.right - m_screen.left, sh = m_screen.bottom - m_screen.top;
      // These are the conditions under which ReCalcLayout fits the image; if they drift apart, a
      // fitted image would be cut instead of scaled.
      const bool fitted = (m_style & UI_PS_ASPECT) && !(m_style & (UI_PS_NOFIT | UI_PS_IMAGESIZE));
      const geRect source =
          fitted ? ImageRect(image)
                 : geRect{0, 0, std::min(sw, ImageWidth(image)), std::min(sh, ImageHeight(image))};
      m_display->DrawTexture(image, &m_screen, &source, 0, false);
    }
    DrawCaptionText();
  }
  if (m_exStyle & UI_WSX_TRANSLUCENT) {
    const geRect client = ClientOnScreen();
    m_display->FillRect(&client, 4, m_bkColour);
  }
  if (m_style & UI_WS_BORDER) DrawFlatFrame(&m_screen);
  m_display->PopClipRect();
  DrawChildren(update);
  ClearUpdate();
  if (own) {
    m_display->EndScene();
    m_display->RenderScene();
  }
  return true;
}

// The base class and a hovered child take precedence. The result is false even after a
// notification, so callers cannot tell from it that the picture reacted.
bool uiPicture::OnLButtonDown(uint32_t wParam, uint32_t lParam) {
  if (uiWnd::OnLButtonDown(wParam, lParam) || m_hover) return false;
  if ((m_style & UI_WS_VISIBLE) && PtInWindow(PointOf(lParam))) {
    Invalidate(false);
    Notify(UI_CODE_PRESSED, lParam);
  }
  return false;
}

// No press is remembered, so a release inside the window counts as a click wherever the button
// went down.
bool uiPicture::OnLButtonUp(uint32_t wParam, uint32_t lParam) {
  if (uiWnd::OnLButtonUp(wParam, lParam) || m_hover) return false;
  if (!(m_style & UI_WS_VISIBLE) || IsRepeatRefused(wParam)) return false;
  if (PtInWindow(PointOf(lParam))) {
    Invalidate(false);
    Notify(UI_CODE_CLICKED, lParam);
  }
  return false;
}

// A click from code skips the visibility and position tests and passes 0 in place of a pointer
// position.
bool uiPicture::Click() {
  Invalidate(false);
  Notify(UI_CODE_CLICKED, 0);
  return true;
}

bool uiPicture::OnSetFocus(uiWnd* previous, bool fromKeyboard) {
  uiWnd::OnSetFocus(previous, fromKeyboard);
  Notify(UI_CODE_SETFOCUS, 0);
  return true;
}

bool uiPicture::OnKillFocus() {
  uiWnd::OnKillFocus();
  Notify(UI_CODE_KILLFOCUS, 0);
  return true;
}
