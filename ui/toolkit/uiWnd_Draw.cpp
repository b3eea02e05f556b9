// Window base: painting, frames, the caption bar, the veil and captions.
#include <algorithm>

#include "engine/display/geDisplay.h"
#include "engine/display/geFont.h"
#include "engine/display/geTextRecord.h"
#include "engine/image/geTexture.h"
#include "ui/toolkit/uiWnd.h"

// A recorded picture width of 0 means none was noted, and the texture's full width stands in. A
// 200 wide picture in a 256 wide texture gives 200; with nothing recorded it gives 256. Null gives
// 0.
int32_t uiWnd::ImageWidth(const geTexture* t) {
  return t ? (t->m_imageWidth ? t->m_imageWidth : t->m_width) : 0;
}
// Falls back by itself, so a texture with just one of the two sizes recorded still gets a usable
// rectangle.
int32_t uiWnd::ImageHeight(const geTexture* t) {
  return t ? (t->m_imageHeight ? t->m_imageHeight : t->m_height) : 0;
}

// The source is the picture's own area and the target may have any size, so the picture is scaled
// to fit. Draw does not use this for backgrounds, which stay at their own size.
void uiWnd::DrawImage(geTexture* t, const geRect& target, bool fixedFunction) {
  if (!t || !m_display) return;
  const geRect source = ImageRect(t);
  if (fixedFunction)
    m_display->DrawTextureEx(t, &target, &source, 0, false);
  else
    m_display->DrawTexture(t, &target, &source, 0, false);
}

// Sent without asking m_hasTransform, so a window's painting does not depend on the transform set
// by whichever window was drawn before it.
void uiWnd::ApplyTransform() {
  if (m_display) m_display->SetTransform2D(&m_transform);
}

bool uiWnd::Draw(const geRect* update) {
  // These returns also skip ClearUpdate, so a hidden window, or one with no display yet, keeps its
  // pending update rectangle.
  if (!(m_style & UI_WS_VISIBLE) || !update || IsRectEmpty(*update) || !m_display) return true;
  ApplyTransform();
  // A picture window gets no background from here, but its frame and children are still drawn
  // below.
  if (m_type != UI_TYPE_PICTURE) {
    // Without a background, whatever lies beneath shows through. The translucent style then tints
    // the area inside the insets with m_bkColour, using the same fill mode as the veil.
    if (m_exStyle & UI_WSX_NOBACKGROUND) {
      if (m_exStyle & UI_WSX_TRANSLUCENT) {
        const geRect client = ClientOnScreen();
        m_display->FillRect(&client, 4, m_bkColour);
      }
    } else if (geTexture* bg = m_bitmaps[0]) {
      // The image at its own size from the top-left corner, cropped to the window.
      const int32_t w = std::min<int32_t>(ImageWidth(bg), m_screen.right - m_screen.left);
      const int32_t h = std::min<int32_t>(ImageHeight(bg), m_screen.bottom - m_screen.top);
      const geRect target{m_screen.left, m_screen.top, m_screen.left + w, m_screen.top + h};
      const geRect source{0, 0, w, h};
      // The push must be matched by the pop below, or the clip would stay on for the windows drawn
      // next.
      m_display->PushClipRect(&m_screen);
      m_display->DrawTexture(bg, &target, &source, 0, false);
      m_display->PopClipRect();
    } else {
      m_display->FillRect(&m_screen, 0, m_frame[2]);
    }
  }
  // Every bit of UI_WS_CAPTION has to be set; a style with just some of them falls through to the
  // tests below. At most one branch runs, so a border wins over a raised edge.
  if ((m_style & UI_WS_CAPTION) == UI_WS_CAPTION) {
    DrawRaisedBevel(&m_screen);
    DrawCaption();
  } else if (m_style & UI_WS_BORDER) {
    DrawFlatFrame(&m_screen);
  } else if (m_style & (UI_WS_RAISED | UI_WS_RAISED2)) {
    DrawRaisedBevel(&m_screen);
  }
  // Children come after the background and frame, so they lie on top of them.
  DrawChildren(update);
  // Left to the end because update is a pointer and may refer to this window's own m_update;
  // clearing sooner would empty the rectangle the children still test.
  ClearUpdate();
  return true;
}

// The veil is laid once, just before the first child that is a dialog. With children control,
// control, dialog, control it dims the first two, and the dialog and the last control stay clear.
// With no dialog among them it goes over all the children at the end.
void uiWnd::DrawChildren(const geRect* update) {
  const bool veil = (m_exStyle & UI_WSX_VEIL) != 0;
  bool veiled = false;
  auto drawVeil = [&]() {
    const geRect client = ClientOnScreen();
    m_display->FillRect(&client, 4, m_frame[2]);
    veiled = true;
  };
  for (uint32_t i = 0; i < m_childCount; ++i) {
    uiWnd* child = m_children[i];
    if (veil && !veiled && child->m_type == UI_TYPE_DIALOG) drawVeil();
    child->Draw(update);
  }
  if (veil && !veiled) drawVeil();
}

// Two rings of strips, each t thick, light at the top and left and dark at the bottom and right. A
// border of 4 gives t = 2 and a bevel 4 deep; a border of 0 or 1 still gives t = 1. On {0, 0, 100,
// 50} with t = 2 the inner top strip covers x 2 to 98 and y 2 to 4.
void uiWnd::DrawRaisedBevel(const geRect* r) {
  if (!m_display || !r) return;
  const int32_t t = std::max(1, m_borderWidth / 2);
  const geRect outerTop{r->left, r->top, r->right, r->top + t},
      outerLeft{r->left, r->top, r->left + t, r->bottom};
  const geRect innerTop{r->left + t, r->top + t, r->right - t, r->top + 2 * t};
  const geRect innerLeft{r->left + t, r->top + t, r->left + 2 * t, r->bottom - t};
  const geRect innerBottom{r->left + t, r->bottom - 2 * t, r->right - t, r->bottom - t};
  const geRect innerRight{r->right - 2 * t, r->top + t, r->right - t, r->bottom - t};
  const geRect outerBottom{r->left, r->bottom - t, r->right, r->bottom};
  const geRect outerRight{r->right - t, r->top, r->right, r->bottom};
  m_display->FillRect(&outerTop, 0, m_frame[0]);
  m_display->FillRect(&outerLeft, 0, m_frame[0]);
  m_display->FillRect(&innerTop, 0, m_frame[1]);
  m_display->FillRect(&innerLeft, 0, m_frame[1]);
  // The strips overlap at the corners and the later fill wins. With the dark sides drawn last, the
  // top right and bottom left corners come out dark.
  m_display->FillRect(&innerBottom, 0, m_frame[3]);
  m_display->FillRect(&innerRight, 0, m_frame[3]);
  m_display->FillRect(&outerBottom, 0, m_frame[4]);
  m_display->FillRect(&outerRight, 0, m_frame[4]);
}

// The same strips as the raised bevel with the colours reversed. The light sides are now drawn
// last and take the shared corners, so keep the order when changing either one.
void uiWnd::DrawSunkenBevel(const geRect* r) {
  if (!m_display || !r) return;
  const int32_t t = std::max(1, m_borderWidth / 2);
  const geRect outerTop{r->left, r->top, r->right, r->top + t},
      outerLeft{r->left, r->top, r->left + t, r->bottom};
  const geRect innerTop{r->left + t, r->top + t, r->right - t, r->top + 2 * t};
  const geRect innerLeft{r->left + t, r->top + t, r->left + 2 * t, r->bottom - t};
  const geRect innerBottom{r->left + t, r->bottom - 2 * t, r->right - t, r->bottom - t};
  const geRect innerRight{r->right - 2 * t, r->top + t, r->right - t, r->bottom - t};
  const geRect outerBottom{r->left, r->bottom - t, r->right, r->bottom};
  const geRect outerRight{r->right - t, r->top, r->right, r->bottom};
  m_display->FillRect(&outerTop, 0, m_frame[4]);
  m_display->FillRect(&outerLeft, 0, m_frame[4]);
  m_display->FillRect(&innerTop, 0, m_frame[3]);
  m_display->FillRect(&innerLeft, 0, m_frame[3]);
  m_display->FillRect(&innerBottom, 0, m_frame[1]);
  m_display->FillRect(&innerRight, 0, m_frame[1]);
  m_display->FillRect(&outerBottom, 0, m_frame[0]);
  m_display->FillRect(&outerRight, 0, m_frame[0]);
}

// A single ring, t thick. All four strips have one colour, so their order and the overlap at the
// corners do not matter.
void uiWnd::DrawFlatFrame(const geRect* r) {
  if (!m_display || !r) return;
  const int32_t t = std::max(1, m_borderWidth / 2);
  const geRect top{r->left, r->top, r->right, r->top + t},
      bottom{r->left, r->bottom - t, r->right, r->bottom};
  const geRect left{r->left, r->top, r->left + t, r->bottom},
      right{r->right - t, r->top, r->right, r->bottom};
  m_display->FillRect(&top, 0, m_frame[0]);
  m_display->FillRect(&bottom, 0, m_frame[0]);
  m_display->FillRect(&left, 0, m_frame[0]);
  m_display->FillRect(&right, 0, m_frame[0]);
}

// The text starts at m_textOrigin and is clipped to the window, so a long caption is cut at the
// edge rather than wrapped.
void uiWnd::DrawCaption() {
  if (!m_display) return;
  m_display->FillRect(&m_screen, 0, m_bkColour);
  TextOptions o;
  o.clip = &m_screen;
  o.rich = (m_exStyle & UI_WSX_RICHTEXT) != 0;
  o.colour = m_textColour;
  o.background = m_bkColour;
  DrawTextLine(m_textOrigin.x, m_textOrigin.y, m_caption.c_str(), o);
}

// The first point is the tip and the other two the base. The arrow spans the middle third along
// its direction and half of the rectangle across it. Pointing up in a 30 by 30 rectangle at 0, 0,
// the tip is (15, 10) and the base runs from (7.5, 20) to (22.5, 20).
void uiWnd::DrawArrow(const geRect* r, int direction) {
  if (!m_display || !r) return;
  const float w = (float)(r->right - r->left), h = (float)(r->bottom - r->top);
  const float cx = r->left + w / 2, cy = r->top + h / 2, top = (float)r->top, left = (float)r->left;
  gePointF p[3];
  switch (direction) {
    case 1:
      p[0] = {cx, top + h / 3}, p[1] = {cx - w / 4, top + 2 * h / 3}, p[2] = {cx + w / 4, top + 2 * h / 3};
      break;
    case 3:
      p[0] = {cx, top + 2 * h / 3}, p[1] = {cx - w / 4, top + h / 3}, p[2] = {cx + w / 4, top + h / 3};
      break;
    case 2:
      p[0] = {left + 2 * w / 3, cy}, p[1] = {left + w / 3, cy - h / 4}, p[2] = {left + w / 3, cy + h / 4};
      break;
    case 4:
      p[0] = {left + w / 3, cy}, p[1] = {left + 2 * w / 3, cy - h / 4}, p[2] = {left + 2 * w / 3, cy + h / 4};
      break;
    default:
      // The points have not been set for any other direction, so it leaves before the fill.
      return;
  }
  m_display->FillTriangle(p, 0, m_textColour);
}

// Builds one text record from the window's font, shadow and spacing plus the caller's options.
// Without a font, or with empty text, nothing is drawn and nothing is reported.
void uiWnd::DrawTextLine(int32_t x, int32_t y, const char* text, const TextOptions& o) {
  if (!m_display || !m_font || !text || !*text) return;
  // Declared out here because the record keeps a pointer to it, so it has to live until DrawText
  // below has run.
  int32_t stops[kMaxColumns];
  geTextRecord rec;
  rec.font = m_font;
  rec.x = x;
  rec.y = y;
  rec.text = text;
  rec.length = -1;
  rec.colour = m_display->UnpackColor(o.colour);
  rec.colour2 = m_display->UnpackColor(o.background);
  rec.shadowColour = m_display->UnpackColor(m_shadowColour);
  rec.shadowOffsets = m_shadowOffset;
  // A stored mode of 9 is passed as 6 and one of -1 as 0.
  rec.shadowBlur = std::clamp(m_shadowMode, 0, 6);
  rec.shadow = o.shadow;
  rec.skip = false;
  rec.clip = o.clip;
  rec.honourCodes = o.rich;
  rec.wrap = o.wrap;
  rec.centre = o.centre;
  rec.extraSpacing = m_margins[4];
  // A width of 0 still asks for stops; a negative one leaves the record without any.
  if (o.columnWidth >= 0) {
    GetColumnStops(o.columnWidth, stops);
    rec.tabStops = stops;
    rec.tabCount = m_columnCount;
  }
  // The renderer of this system draws no box behind the glyphs, so o.box changes nothing here.
  m_display->DrawText(&rec);
}
