// Window base: the record, creation and destruction, layout in 16.16 display
// fractions, scaling, attributes, columns and child placement.
#include "ui/toolkit/uiWnd.h"

#include <algorithm>
#include <cstring>

#include "engine/display/geDisplay.h"
#include "engine/display/geFont.h"
#include "engine/image/geTexture.h"
#include "engine/strings/geStrings.h"

// Both matrices start as identity, so they form a matching pair before SetTransformMatrix is
// called.
uiWnd::uiWnd() : m_transform(Matrix44::Identity()), m_inverse(Matrix44::Identity()) {}

uiWnd::~uiWnd() {
  // Set before the children are deleted: each child's destructor reads this flag on its parent and
  // then leaves the child array alone, which the loop below is still walking.
  m_beingDestroyed = true;
  if (m_capture == this) ReleaseCapture(1);
  if (m_keyFocus == this) ReleaseCapture(2);
  // The children die first; a child holding the keyboard focus is forgotten with it.
  for (uint32_t i = 0; i < m_childCount; ++i) {
    uiWnd* child = m_children[i];
    if (m_keyFocus == child) m_keyFocus = nullptr;
    if (m_capture == child) m_capture = nullptr;
    m_children[i] = nullptr;
    delete child;
  }
  delete[] m_children;
  m_children = nullptr;
  m_childCount = 0;
  m_hover = nullptr;
  // Font and textures go back through the display, so this has to happen while m_display is still
  // usable.
  if (m_display) {
    if (m_font) m_display->ReleaseFont(m_font);
    ReleaseBitmaps();
  }
  m_font = nullptr;
  if (m_parent && !m_parent->m_beingDestroyed) {
    // Any window leaving a living parent takes itself out of its child array
    // (a dialog child as much as a control), so the parent never keeps a
    // pointer to a deleted window.
    uiWnd* parent = m_parent;
    for (uint32_t i = 0; i < parent->m_childCount; ++i)
      if (parent->m_children[i] == this) {
        // Closes the gap and keeps the order of the rest: with children A, B, C, deleting B leaves
        // A, C and a count of 2. The array keeps its old allocation until AddChild copies it.
        std::copy(parent->m_children + i + 1, parent->m_children + parent->m_childCount,
                  parent->m_children + i);
        --parent->m_childCount;
        break;
      }
    // Hover, capture and focus may be recorded at any level above, so the whole chain of ancestors
    // is cleared, not just the direct parent.
    for (uiWnd* p = parent; p; p = p->m_parent) {
      if (p->m_hover == this) p->m_hover = nullptr;
      if (p->m_capture == this) p->m_capture = nullptr;
      if (p->m_keyFocus == this) p->m_keyFocus = nullptr;
    }
  }
}

// Needs a display as soon as one slot is filled. Each slot is nulled after its release, so a
// second call gives nothing back twice.
void uiWnd::ReleaseBitmaps() {
  for (geTexture*& t : m_bitmaps) {
    if (t) m_display->ReleaseTexture(t);
    t = nullptr;
  }
}

// Fills the record, then joins the parent, then computes the layout. The order matters:
// ReCalcLayout walks m_parent, which AddChild sets, and uses the font height, so both must be in
// place before it runs. A null layout gives an empty fraction rectangle and a null caption an
// empty text.
bool uiWnd::Create(geDisplay* display, uiWnd* parent, const geRect* layout, const char* caption, int32_t type,
                   uint32_t style, uint32_t exStyle, int32_t id, int32_t userValue) {
  m_parent = nullptr;
  m_type = type;
  m_display = display;
  m_layout = layout ? *layout : geRect{0, 0, 0, 0};
  if (display) display->NormalizedToScreenRect(&m_rect, &m_layout, false);
  m_borderWidth = UI_DISPLAY_BORDER_WIDTH;
  m_caption = caption ? caption : "";
  m_style = style;
  m_exStyle = exStyle;
  m_id = id;
  m_userValue = userValue;
  if (display) {
    if (m_font) display->ReleaseFont(m_font);
    m_font = display->GetDefaultFont();
  }
  if (parent) {
    parent->AddChild(this);
    // The default font fetched above is given back before the parent's font takes its place;
    // GetFont has already counted a reference for this window.
    if (m_font && display) display->ReleaseFont(m_font);
    m_font = parent->GetFont();
  }
  if (display) {
    // From here on the colour members hold the display's packed form. Colours set earlier without
    // a display were stored as plain ARGB by Pack, which is what this step converts.
    m_textColour = display->PackColor(m_textColour);
    m_bkColour = display->PackColor(m_bkColour);
    m_shadowColour = display->PackColor(m_shadowColour);
    m_spareColour = display->PackColor(m_spareColour);
    for (uint32_t& c : m_frame) c = display->PackColor(c);
  }
  ReCalcLayout();
  return true;
}

// Scales each channel on its own and caps it at 255; the top byte of the result is 0. For example
// 0x804020 with factor 2 gives 256, 128 and 64, hence 0xFF8040. The factor must not be negative,
// because the products are converted to unsigned.
uint32_t uiWnd::ScaleColor(uint32_t colour, float factor) {
  const uint32_t r = (uint32_t)(((colour >> 16) & 0xFF) * factor);
  const uint32_t g = (uint32_t)(((colour >> 8) & 0xFF) * factor);
  const uint32_t b = (uint32_t)((colour & 0xFF) * factor);
  return (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
}

bool uiWnd::Invalidate(bool erase) {
  // Starts over with the full window rectangle, whereas InvalidateRect on the parent only widens
  // what is already pending there.
  m_update = m_screen;
  m_erase = erase;
  if (m_parent) m_parent->InvalidateRect(&m_update, erase);
  return true;
}

bool uiWnd::InvalidateRect(const geRect* rect, bool erase) {
  m_erase = true;
  if (rect) m_update = UnionRect(m_update, *rect);
  // Passes on the widened area rather than the rectangle received, so each ancestor up to the root
  // covers everything pending below it. A null rectangle adds nothing here but still reaches the
  // parent.
  if (m_parent) m_parent->InvalidateRect(&m_update, erase);
  return true;
}

bool uiWnd::Reserved1(int) { return true; }

bool uiWnd::UpdateWindow() { return true; }

bool uiWnd::ShowWindow(int command) {
  const bool visible = (m_style & UI_WS_VISIBLE) != 0;
  // Command 0 hides and 5 shows; false means the window was already in that state. Other commands
  // leave the style alone but still run the layout and return true.
  if ((command == 0 && !visible) || (command == 5 && visible)) return false;
  if (command == 0)
    m_style &= ~UI_WS_VISIBLE;
  else if (command == 5)
    m_style |= UI_WS_VISIBLE;
  ReCalcLayout();
  return true;
}

// Converts in place from client to screen coordinates: scale the rectangle if asked, then add the
// window's offset, the parent's origin, the insets and the pixel offset. Products are truncated
// toward zero, not rounded.
void uiWnd::ClientToScreen(geRect* r, uint32_t flags) {
  // The caller's flags govern this window's own extent, but its offset and the levels above follow
  // m_scaleFlags unless the caller asks for an override.
  uint32_t applying = (flags & UI_SCALE_OVERRIDE) ? flags : m_scaleFlags;
  applying |= m_style & UI_WS_UNIFORMSCALE;
  float sx = m_scaleX, sy = m_scaleY;
  if (flags & UI_SCALE_UNIFORM) sx = sy = std::min(m_scaleX, m_scaleY);
  // The window's own scale stretches its own extent; a child keeps its size
  // and only its offset follows the parent's scale.
  if (flags & UI_SCALE_SIZEX) {
    r->left = (int32_t)(r->left * sx);
    r->right = (int32_t)(r->right * sx);
  }
  if (flags & UI_SCALE_SIZEY) {
    r->top = (int32_t)(r->top * sy);
    r->bottom = (int32_t)(r->bottom * sy);
  }
  int32_t ox = m_rect.left, oy = m_rect.top;
  if (m_parent) {
    // An empty rectangle at 0,0 stays 0 under any scale, so what comes back is purely the parent's
    // client origin, its insets included.
    geRect origin{0, 0, 0, 0};
    m_parent->ClientToScreen(&origin, applying);
    // Uses the parent's scale, not this window's: an offset of 50 under a parent scaled by 2 whose
    // origin is 10 lands at 110.
    if (applying & UI_SCALE_OFFSETX) ox = (int32_t)(ox * m_parent->m_scaleX);
    if (applying & UI_SCALE_OFFSETY) oy = (int32_t)(oy * m_parent->m_scaleY);
    ox += origin.left;
    oy += origin.top;
  } else {
    // A top-level window's place stretches with it.
    if (flags & UI_SCALE_SIZEX) ox = (int32_t)(ox * sx);
    if (flags & UI_SCALE_SIZEY) oy = (int32_t)(oy * sy);
  }
  const int32_t dx = ox + m_insets.x + m_pixelOffset.x, dy = oy + m_insets.y + m_pixelOffset.y;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
}

// Adds up the offsets from the root down to this window. The point itself is not scaled and the
// scale flags play no part.
void uiWnd::ClientToScreen(gePoint* p) {
  if (m_parent) m_parent->ClientToScreen(p);
  p->x += (int32_t)(m_rect.left * m_scaleX) + m_insets.x + m_pixelOffset.x;
  p->y += (int32_t)(m_rect.top * m_scaleY) + m_insets.y + m_pixelOffset.y;
}

void uiWnd::ScreenToClient(geRect* r) {
  if (m_parent) m_parent->ScreenToClient(r);
  const int32_t dx = m_insets.x + m_rect.left + m_pixelOffset.x,
                dy = m_insets.y + m_rect.top + m_pixelOffset.y;
  r->left -= dx;
  r->right -= dx;
  r->top -= dy;
  r->bottom -= dy;
}

void uiWnd::ScreenToClient(gePoint* p) {
  if (m_parent) m_parent->ScreenToClient(p);
  p->x -= m_rect.left + m_pixelOffset.x;
  p->y -= m_rect.top + m_pixelOffset.y;
}

// The result always starts at 0,0, and the insets come off after scaling: a width of 200 at scale
// 1.5 with an inset of 4 gives 300 - 8 = 292.
void uiWnd::GetClientRect(geRect* out) {
  *out = geRect{0, 0, (int32_t)(Width() * m_scaleX) - 2 * m_insets.x,
                (int32_t)(Height() * m_scaleY) - 2 * m_insets.y};
}

void uiWnd::GetWindowRect(geRect* out) { *out = m_screen; }

void uiWnd::GetParentOrigin(gePoint* out) {
  if (!m_parent) {
    *out = {0, 0};
    return;
  }
  *out = {m_parent->m_insets.x + m_parent->m_rect.left, m_parent->m_insets.y + m_parent->m_rect.top};
}

bool uiWnd::IsWindowVisible() { return (m_style & UI_WS_VISIBLE) != 0; }

int uiWnd::GetWindowText(char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  GE_strcpy_s(buffer, size, m_caption.c_str());
  // Measured in the buffer and not in the caption, so the count reflects what was really copied.
  // With no buffer or no room the result is 0 and nothing is written.
  return (int)std::strlen(buffer);
}

bool uiWnd::SetWindowText(const char* text) {
  m_caption = text ? text : "";
  ReCalcLayout();
  return true;
}

// Adds a reference that the caller must give back through the display; Create and InheritFont
// store it directly as their own.
geFont* uiWnd::GetFont() {
  if (m_font) m_font->AddRef();
  return m_font;
}

bool uiWnd::SetFontByName(const char* name, const char* folder, const char* archive) {
  if (!m_display) return false;
  geFont* font = m_display->LoadFont(name, folder, archive);
  // A failed load leaves the current font in place.
  if (!font) return false;
  return SetFont(font);
}

// Takes over the caller's reference without adding one, so the caller must bring a reference even
// for the font already set. The layout is rerun because the caption strip and the text origin
// depend on the font height; null is accepted and counts as height 0.
bool uiWnd::SetFont(geFont* font) {
  if (m_font && m_display) m_display->ReleaseFont(m_font);
  m_font = font;
  ReCalcLayout();
  return true;
}

namespace {
// Without a display a colour is kept as ARGB and read back unchanged.
uint32_t Pack(geDisplay* d, uint32_t argb) { return d ? d->PackColor(argb) : argb; }
uint32_t Unpack(geDisplay* d, uint32_t v) { return d ? d->UnpackColor(v) : v; }
}  // namespace

void uiWnd::SetTextColor(uint32_t argb) { m_textColour = Pack(m_display, argb); }
void uiWnd::SetBkColor(uint32_t argb) { m_bkColour = Pack(m_display, argb); }
void uiWnd::SetShadowColor(uint32_t argb) { m_shadowColour = Pack(m_display, argb); }
void uiWnd::SetShadowOffset(int32_t x, int32_t y) {
  m_shadowOffset[0] = x;
  m_shadowOffset[1] = y;
}
void uiWnd::SetShadowMode(int32_t mode) { m_shadowMode = mode; }
void uiWnd::SetSpareColor(uint32_t argb) { m_spareColour = Pack(m_display, argb); }
// Reads exactly five entries, so the caller's array must hold at least that many.
void uiWnd::SetFrameColors(const uint32_t* argb) {
  for (int i = 0; i < 5; ++i) m_frame[i] = Pack(m_display, argb[i]);
}
void uiWnd::GetTextColor(uint32_t* out) { *out = Unpack(m_display, m_textColour); }
void uiWnd::GetBkColor(uint32_t* out) { *out = Unpack(m_display, m_bkColour); }
void uiWnd::GetShadowColor(uint32_t* out) { *out = Unpack(m_display, m_shadowColour); }
void uiWnd::GetSpareColor(uint32_t* out) { *out = Unpack(m_display, m_spareColour); }
void uiWnd::GetFrameColors(uint32_t* out) {
  for (int i = 0; i < 5; ++i) out[i] = Unpack(m_display, m_frame[i]);
}

// Copies the stored values without unpacking them, so both windows must use the same packed
// format. Each child then copies from this window, which carries the colours down the whole tree;
// passing null or the window itself only pushes its present colours down. The spare colour is not
// inherited.
void uiWnd::InheritColors(uiWnd* from) {
  if (from && from != this) {
    m_textColour = from->m_textColour;
    m_bkColour = from->m_bkColour;
    m_shadowColour = from->m_shadowColour;
    std::copy(from->m_frame, from->m_frame + 5, m_frame);
  }
  for (uint32_t i = 0; i < m_childCount; ++i) m_children[i]->InheritColors(this);
  ReCalcLayout();
}

void uiWnd::InheritFont(uiWnd* from) {
  // Excluding the window itself matters: its font would be released before being fetched from the
  // same member again.
  if (from && from != this) {
    if (m_font && m_display) m_display->ReleaseFont(m_font);
    m_font = from->GetFont();
  }
  for (uint32_t i = 0; i < m_childCount; ++i) m_children[i]->InheritFont(this);
  ReCalcLayout();
}

bool uiWnd::SetShowFocus(bool flag) {
  const bool old = m_showFocus;
  m_showFocus = flag;
  return old;
}

bool uiWnd::SetBitmap(const char* file, const char* folder, const char* archive, int slot) {
  if (!m_display || slot < 0 || slot >= kBitmapSlots) return false;
  geTexture* texture = m_display->LoadTexture(file, folder, archive, 0, false, false);
  if (!texture) return false;
  // The window holds one reference per slot: the one it replaces is given back,
  // and loading the same image again keeps a single reference.
  if (texture == m_bitmaps[slot]) m_display->ReleaseTexture(texture);
  return SetBitmapTexture(texture, true, slot);
}

// The slot takes over the caller's reference. With releaseOld false the replaced texture's
// reference is not given back here, so someone else must hold and release it. Null empties the
// slot.
bool uiWnd::SetBitmapTexture(geTexture* texture, bool releaseOld, int slot) {
  if (slot < 0 || slot >= kBitmapSlots) return false;
  if (releaseOld && m_bitmaps[slot] && m_bitmaps[slot] != texture && m_display)
    m_display->ReleaseTexture(m_bitmaps[slot]);
  m_bitmaps[slot] = texture;
  ReCalcLayout();
  return true;
}

void uiWnd::SetMargins(int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t spacing) {
  m_margins[0] = left;
  m_margins[1] = right;
  m_margins[2] = top;
  m_margins[3] = bottom;
  m_margins[4] = spacing;
  ReCalcLayout();
}

bool uiWnd::MoveWindow(int32_t x, int32_t y, int32_t width, int32_t height, bool updateNow) {
  // The size is read before the left and top edges move, otherwise keeping it with -1 would
  // measure a half-moved rectangle. A window spanning 10 to 110 moved to x 30 with width -1 spans
  // 30 to 130. As -1 means unchanged, it cannot be given as a position.
  const int32_t w = width == -1 ? Width() : width, h = height == -1 ? Height() : height;
  if (x != -1) m_rect.left = x;
  if (y != -1) m_rect.top = y;
  m_rect.right = m_rect.left + w;
  m_rect.bottom = m_rect.top + h;
  ReCalcLayout();
  for (uint32_t i = 0; i < m_childCount; ++i) {
    uiWnd* c = m_children[i];
    // The child keeps its place relative to this window; the call serves to recompute its screen
    // rectangle, and in turn those of its own children.
    c->MoveWindow(c->m_rect.left, c->m_rect.top, c->Width(), c->Height(), false);
  }
  Invalidate(false);
  if (updateNow) UpdateWindow();
  return true;
}

int32_t uiWnd::FontHeight() const { return m_font ? m_font->GetHeight() : 0; }

// Derives the screen rectangle and text origin from m_rect. Scale and insets have to be settled
// first because ClientToScreen reads both. Only dialogs compute their scale here; other types keep
// the one they have.
void uiWnd::ReCalcLayout() {
  if (m_type == UI_TYPE_DIALOG) {
    geRect present{0, 0, 0, 0};
    if (m_display) m_display->GetPresentRect(&present);
    const int32_t presentW = present.right - present.left, presentH = present.bottom - present.top;
    if (m_style & UI_WS_FOLLOWDISPLAY) {
      // Stretches the dialog over the present area: 1920 pixels over a width of 640 give a scale
      // of 3. A zero width falls back to 1 to avoid the division.
      m_scaleX = Width() > 0 ? (float)presentW / (float)Width() : 1.0f;
      m_scaleY = Height() > 0 ? (float)presentH / (float)Height() : 1.0f;
      m_pixelOffset = {0, 0};
    } else if (m_style & UI_DS_CENTER) {
      int32_t refW = presentW, refH = presentH;
      if (m_parent) {
        geRect client;
        m_parent->GetClientRect(&client);
        refW = client.right - client.left;
        refH = client.bottom - client.top;
      }
      const int32_t w = Width(), h = Height();
      // A dialog of 300 by 200 in an area of 800 by 600 goes to 250, 200. One larger than the area
      // is pinned to 0 so that its top left corner stays inside. The rectangle is rewritten on
      // each layout, so a centred dialog does not keep a position given by MoveWindow.
      const int32_t left = std::max(0, (refW - w) / 2), top = std::max(0, (refH - h) / 2);
      m_rect = geRect{left, top, left + w, top + h};
      m_scaleX = m_scaleY = 1.0f;
    } else {
      m_scaleX = m_scaleY = 1.0f;
      m_pixelOffset = {0, 0};
    }
  }
  m_insets = {0, 0};
  if (m_style & UI_WS_BORDER) m_insets = {m_borderWidth / 4, m_borderWidth / 4};
  // The comparison asks for every bit of the caption mask. With a border width of 8, a font height
  // of 16 and the border style set, the top inset is 2 + 16 + 16 = 34.
  if ((m_style & UI_WS_CAPTION) == UI_WS_CAPTION) m_insets.y += FontHeight() + 2 * m_borderWidth;
  geRect r{0, 0, Width(), Height()};
  ClientToScreen(&r, UI_SCALE_DEFAULT);
  // ClientToScreen added this window's insets, but m_screen is the outer rectangle, so they are
  // taken off again.
  r.left -= m_insets.x;
  r.right -= m_insets.x;
  r.top -= m_insets.y;
  r.bottom -= m_insets.y;
  m_screen = r;
  m_textOrigin = {m_screen.left + FontHeight() / 4, m_screen.top + FontHeight() / 4};
  if (m_style & UI_WS_BORDER) {
    m_textOrigin.x += 4;
    m_textOrigin.y += 4;
  }
  // Comes last because it copies the m_screen just computed into the update area.
  Invalidate(false);
}

// Sets m_screen for a part of the window, counted from the top left or the bottom right corner: at
// Width() 200 a width of 50 from the right covers 150 to 200 before conversion. m_rect is
// untouched, so the next ReCalcLayout brings back the full extent.
void uiWnd::LayoutScreenForSize(int32_t width, int32_t height, bool fromBottomRight) {
  geRect r = fromBottomRight ? geRect{Width() - width, Height() - height, Width(), Height()}
                             : geRect{0, 0, width, height};
  ClientToScreen(&r, UI_SCALE_DEFAULT);
  r.left -= m_insets.x;
  r.right -= m_insets.x;
  r.top -= m_insets.y;
  r.bottom -= m_insets.y;
  m_screen = r;
}

geRect uiWnd::ClientOnScreen() const {
  return geRect{m_screen.left + m_insets.x, m_screen.top + m_insets.y, m_screen.right - m_insets.x,
                m_screen.bottom - m_insets.y};
}

void uiWnd::DisplayResize() {
  // Only windows that follow the display get a new pixel rectangle from their stored fractions;
  // the others keep theirs. The window is laid out before its children, whose positions depend on
  // its scale and insets.
  if ((m_style & UI_WS_FOLLOWDISPLAY) && m_display)
    m_display->NormalizedToScreenRect(&m_rect, &m_layout, false);
  ReCalcLayout();
  for (uint32_t i = 0; i < m_childCount; ++i) m_children[i]->DisplayResize();
  Invalidate(false);
}

void uiWnd::Reserved2() {}

void uiWnd::SetColumns(int count, const int32_t* stops) {
  const int n = std::clamp(count, 0, kMaxColumns);
  geRect client;
  GetClientRect(&client);
  const int32_t w = client.right - client.left;
  for (int i = 0; i < n; ++i) {
    m_columnPixels[i] = stops[i];
    // Stops are distances from the client's left edge, kept both in pixels and as fractions. In a
    // client 400 wide, 100 becomes 0.25 and 400 is capped to 0.99, which also serves when the
    // width is not positive.
    m_columnFractions[i] = w > 0 ? std::min(0.99f, (float)stops[i] / (float)w) : 0.99f;
  }
  m_columnCount = n;
}

void uiWnd::SetColumnFractions(int count, const float* fractions) {
  const int n = std::clamp(count, 0, kMaxColumns);
  geRect client;
  GetClientRect(&client);
  const int32_t w = client.right - client.left;
  for (int i = 0; i < n; ++i) {
    m_columnFractions[i] = fractions[i];
    // Rounds to the nearest pixel: 0.25 of 250 is 62.5 and becomes 63. The fraction is stored as
    // given, without the cap SetColumns applies.
    m_columnPixels[i] = (int32_t)(w * fractions[i] + 0.5f);
  }
  m_columnCount = n;
}

// Writes one stop per column, so out must have room for m_columnCount entries. With pixel columns
// the width argument has no influence.
void uiWnd::GetColumnStops(int32_t width, int32_t* out) {
  for (int i = 0; i < m_columnCount; ++i)
    out[i] =
        (m_scaleFlags & UI_SCALE_PIXELCOLUMNS) ? m_columnPixels[i] : (int32_t)(width * m_columnFractions[i]);
}

int32_t uiWnd::GetColumnWidth(int i) {
  if (i < 0 || i >= kMaxColumns) return 0;
  if (m_scaleFlags & UI_SCALE_PIXELCOLUMNS) return m_columnPixels[i] - (i > 0 ? m_columnPixels[i - 1] : 0);
  geRect client;
  GetClientRect(&client);
  const int32_t w = client.right - client.left;
  // Each stop is truncated before the subtraction, so the widths add up exactly to the last stop.
  // Column 0 is measured from the client's left edge.
  return (int32_t)(m_columnFractions[i] * w) - (i > 0 ? (int32_t)(m_columnFractions[i - 1] * w) : 0);
}

void uiWnd::SetScaleFlags(uint32_t flags) { m_scaleFlags = flags; }
void uiWnd::OnTick(uint32_t, uint32_t) {}
void uiWnd::SetId(int32_t id) { m_id = id; }
int32_t uiWnd::GetId() { return m_id; }
void uiWnd::SetCursor(geCursor* cursor) { m_cursor = cursor; }
geCursor* uiWnd::GetCursor() { return m_cursor; }
bool uiWnd::OnClose() { return true; }

// Appends at the end and takes ownership: the destructor deletes the children, so the child must
// come from new. It is not removed from a former parent's array.
void uiWnd::AddChild(uiWnd* child) {
  uiWnd** grown = new uiWnd*[m_childCount + 1];
  std::copy(m_children, m_children + m_childCount, grown);
  grown[m_childCount++] = child;
  delete[] m_children;
  m_children = grown;
  child->m_parent = this;
}

// Searches direct children only; with duplicate ids the one added first wins.
uiWnd* uiWnd::FindChild(int32_t id) {
  for (uint32_t i = 0; i < m_childCount; ++i)
    if (m_children[i]->m_id == id) return m_children[i];
  return nullptr;
}

void uiWnd::PlaceChild(uiWnd* child, float fx, float fy, uint32_t edge, uint32_t anchor, float sizeX,
                       float sizeY) {
  if (!child || !m_display) return;
  geRect& c = child->m_rect;
  // Starts again from the stored fractions, so repeated calls do not pile up scaling.
  m_display->NormalizedToScreenRect(&c, &child->m_layout, false);
  // One axis: lo and hi are the child's edges, extent the client extent along the axis.
  // Edges measured from the far side keep their distance from the client's far
  // edge on the screen, in the same parent-relative terms as the child's
  // rectangle: a dialog stretched to the display puts them at its far side.
  auto place = [](int32_t& lo, int32_t& hi, int32_t extent, int32_t screenExtent, float factor,
                  float sizeFactor, bool fromFar, bool anchorFar) {
    // Taken before either edge changes; the edge that is not anchored is rebuilt from it.
    const int32_t size = (int32_t)((float)(hi - lo) * sizeFactor + 0.5f);
    if (fromFar) {
      if (anchorFar) {
        // With extent 400, screen extent 800, hi 390 and factor 2, the gap of 10 becomes 20 and hi
        // lands at 780; a size of 50 then puts lo at 730.
        hi = screenExtent - (int32_t)(factor * (float)(extent - hi) + 0.5f);
        lo = hi - size;
      } else {
        lo = screenExtent - (int32_t)(factor * (float)(extent - lo) + 0.5f);
        hi = lo + size;
      }
    } else if (anchorFar) {
      hi = (int32_t)(factor * (float)hi + 0.5f);
      lo = hi - size;
    } else {
      lo = (int32_t)((float)lo * factor + 0.5f);
      hi = lo + size;
    }
  };
  // Passes the unscaled client extent and the one on the screen. Bit 0x2 of edge and anchor means
  // the right side, bit 0x20 the bottom.
  place(c.left, c.right, Width() - 2 * m_insets.x, m_screen.right - m_screen.left - 2 * m_insets.x, fx, sizeX,
        (edge & 0x2) != 0, (anchor & 0x2) != 0);
  place(c.top, c.bottom, Height() - 2 * m_insets.y, m_screen.bottom - m_screen.top - 2 * m_insets.y, fy,
        sizeY, (edge & 0x20) != 0, (anchor & 0x20) != 0);
  // The offsets above already include the factors; cleared flags keep ClientToScreen from scaling
  // them by the parent again, unless a call overrides the flags. This must precede the layout.
  child->m_scaleFlags = 0;
  child->ReCalcLayout();
}

void uiWnd::SetTransformMatrix(const Matrix44* m) {
  if (!m) return;
  m_transform = *m;
  m_inverse = Matrix44::Identity();
  // Only m[0][0] is read and its reciprocal serves all three axes, so the matrix is expected to
  // scale uniformly. A zero entry gives 1 instead of a division by zero.
  const float d = m_transform.m[0][0] != 0.0f ? 1.0f / m_transform.m[0][0] : 1.0f;
  m_inverse.m[0][0] = m_inverse.m[1][1] = m_inverse.m[2][2] = d;
  m_inverse.m[3][0] = -m_transform.m[3][0];
  m_inverse.m[3][1] = -m_transform.m[3][1];
  m_hasTransform = true;
}

// Expects twelve floats, four rows of three, and supplies the fourth column as 0, 0, 0, 1. The
// last row holds the translation, so its x is m43[9].
void uiWnd::SetTransform(const float* m43) {
  if (!m43) return;
  Matrix44 m;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) m.m[r][c] = m43[r * 3 + c];
    m.m[r][3] = r == 3 ? 1.0f : 0.0f;
  }
  SetTransformMatrix(&m);
}

geRect uiWnd::UnionRect(const geRect& a, const geRect& b) {
  return geRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Stores the window's rectangle inside out, so that the next UnionRect yields just the new area. A
// screen of 0, 0, 100, 50 becomes 100, 50, 0, 0, and joining it with 10, 10, 20, 20 gives 10, 10,
// 20, 20. A plain zero rectangle would drag the union to the screen's origin.
void uiWnd::ClearUpdate() { m_update = geRect{m_screen.right, m_screen.bottom, m_screen.left, m_screen.top}; }
