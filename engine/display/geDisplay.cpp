// geDisplay: construction, the geometry set by Init, the defaults of the
// device operations, the scissor rectangle and the 2-D mapping, colour
// packing, the clip ring and the archive manager's files.
#include "engine/display/geDisplay.h"

#include <algorithm>
#include <cmath>

#include "engine/display/geDisplayList.h"
#include "engine/display/geFont.h"
#include "engine/files/geARKMan.h"
#include "engine/files/geFile.h"
#include "engine/image/gePixelType.h"
#include "engine/image/geTexture.h"
#include "engine/strings/geStrings.h"

// Keeps the geometry, clip, scissor and 2-D projection state of a display and does the work that
// needs no device. Init must run first: it sets sizes, view rectangle, pixel layout and clip slot
// 0, makes the archive manager, and ends in the virtual CreateDevice, which does nothing here.
// SetScreenProjection then builds the matrix that TransformPoint2D, TransformRect2D and
// SetScissorRect2D map through, and MapWindowPoint goes the other way by its own arithmetic. Many
// device operations are empty defaults returning 0, false or null, so a derived display overrides
// what it supports.
geDisplay::geDisplay() {
  m_world = m_view = m_projection = m_textureMatrix = Matrix44::Identity();
  m_worldViewProjection = m_viewProjection = Matrix44::Identity();
  m_transform2D = m_projection2D = Matrix44::Identity();
  m_defaultBuffer.data = new uint32_t[GE_SOFT_VERTEX_VALUES]();
  m_transformed = m_defaultBuffer.data;
}

// A derived destructor has already run by now, so the virtual FreeVertexBuffers resolves to this
// class's version. m_transformed is not deleted here: the constructor points it into
// m_defaultBuffer. Fonts and textures go last to first, and each set's lists go before the set
// that holds their array.
geDisplay::~geDisplay() {
  delete[] m_defaultBuffer.data;
  FreeVertexBuffers();
  for (int i = m_fontCount - 1; i >= 0; --i) delete m_fonts[i];
  delete[] m_fonts;
  for (int i = m_textureCount - 1; i >= 0; --i) delete m_textures[i];
  delete[] m_textures;
  delete m_arkMan;
  for (int i = 0; i < m_setCount; ++i) {
    for (int j = 0; j < m_sets[i]->count; ++j) delete m_sets[i]->lists[j];
    delete[] m_sets[i]->lists;
    delete m_sets[i];
  }
  delete[] m_sets;
}

// --- virtual operations

void geDisplay::SetWireframe(bool) {}

void geDisplay::SetTextScale(int flags, float x, float y) {
  m_textScaleFlags = flags;
  m_textScaleX = x;
  m_textScaleY = y;
}

bool geDisplay::IsDeviceReady() { return false; }

// Returns what the virtual CreateDevice returns, so a derived display reports its failure here.
// Width, height and depth are cut to 16 bits before they are stored.
int geDisplay::Init(gfxWindowHandle window, int width, int height, int depth,
                    const geDisplayInitRecord* record) {
  m_window = window;
  m_width = (uint16_t)width;
  m_height = (uint16_t)height;
  m_depth = (uint16_t)depth;
  m_viewWidth = m_width;
  m_viewHeight = m_height;
  m_viewRect = geRect{0, 0, m_width, m_height};
  m_halfWidth = m_centreX = m_width / 2.0f;
  m_halfHeight = m_centreY = m_height / 2.0f;
  m_initRecord = record;
  m_textureShift = 0;
  m_clipIndex = 0;
  // Slot 0 is the full display, the rectangle PopClipRect falls back to once the pushes are
  // undone.
  m_clipRects[0] = geRect{0, 0, m_width, m_height};
  m_currentSet = nullptr;
  // A depth other than 16 or 32 leaves pitch and pixel type as they were. At 16 bits a 640-pixel
  // row takes 1280 bytes, at 32 bits 2560.
  if (m_depth == 16) {
    m_pitch = m_width * 2;
    m_pixelType = GE_PIXEL_RGB565;
  } else if (m_depth == 32) {
    m_pitch = m_width * 4;
    m_pixelType = GE_PIXEL_BGRA32;
  }
  // Deleting first lets Init run again without leaking the previous manager.
  delete m_arkMan;
  m_arkMan = new geARKMan();
  // The manager gets m_baseFolder as it stands now, so the folder has to be filled in before Init.
  m_arkMan->SetBasePath(m_baseFolder);
  // Comes last because the device display reads m_window and may already need the geometry set
  // above.
  return CreateDevice(record);
}

void geDisplay::ReleaseDeviceTexture(geTexture*) {}
void geDisplay::SetTextureShift(int) {}
geFont* geDisplay::CreateFont() { return new geFont(); }
int geDisplay::CreateDevice(const geDisplayInitRecord*) { return 0; }
int geDisplay::Term() { return 0; }
int geDisplay::Clear() { return 0; }
int geDisplay::BeginScene() { return 0; }
int geDisplay::EndScene() { return 0; }
int geDisplay::RenderScene() { return 0; }
void geDisplay::FillRect(const geRect*, int, uint32_t) {}
void geDisplay::FillTriangle(const gePointF*, int, uint32_t) {}
void geDisplay::DrawTexture(geTexture*, const geRect*, const geRect*, int, bool) {}
void geDisplay::DrawTextureEx(geTexture*, const geRect*, const geRect*, int, bool) {}
int geDisplay::DrawLine(const gePointF*, int, float, int, uint32_t) { return 0; }
int geDisplay::InitTexture(geTexture*) { return 0; }

// Depth 12 gives four bits per channel: 255, 128, 16 becomes 0xF81. Every other depth gives 5-6-5:
// red 255 is 31 * 256 * 8 = 0xF800, and white comes out as 0xFFFF. Channels are expected in 0 to
// 255, since nothing masks a larger value.
uint32_t geDisplay::PackRGB(int r, int g, int b) {
  if (m_depth == 12) return (uint32_t)(((r / 16) * 256) | (b >> 4) | (g & ~0xF));
  return (uint32_t)((((r / 8) * 256) | (g & ~3)) * 8 | (b >> 3));
}

void* geDisplay::LockTexture(geTexture*, int*) { return nullptr; }
void geDisplay::UnlockTexture(geTexture*) {}
geTexture* geDisplay::CreateBlankTexture(int, int, int, int) { return nullptr; }

// Changes the display size only; view rectangle, half sizes, centre and pitch keep their values
// from Init.
int geDisplay::ResizeDisplay(int width, int height) {
  m_width = width;
  m_height = height;
  return 0;
}

void geDisplay::GetScreenRect(geRect* out) { *out = geRect{0, 0, m_viewWidth, m_viewHeight}; }

// A null rectangle leaves the stored scissor alone; ClearScissorRect is what turns it off.
void geDisplay::SetScissorRect(const geRect* rect) {
  if (rect) m_scissor = *rect;
}

// Projects to -1 to 1, then scales to the view's size. In a view 800 wide, a projected x of 0
// lands on 400. The y axis is flipped because projected y grows upwards and pixels grow downwards.
// The cast drops the fraction towards zero.
void geDisplay::TransformPoint2D(const gePointF* point, gePoint* out) {
  geVector4 v{point->x - 0.5f, point->y - 0.5f, 0.0f, 1.0f}, r;
  Vec4Transform(&r, &m_projection2D, &v);
  geRect view;
  GetViewRect(&view);
  int vw = view.right - view.left, vh = view.bottom - view.top;
  out->x = (int32_t)((r.x + 1.0f) * 0.5f * vw);
  out->y = (int32_t)((1.0f - r.y) * 0.5f * vh);
}

void geDisplay::TransformRect2D(const geRect* rect, geRect* out) {
  // The corners are mapped from (left - 0.5, top - 0.5) and (right + 0.5,
  // bottom + 0.5); TransformPoint2D takes off half a pixel itself.
  gePointF tl{(float)rect->left, (float)rect->top};
  gePointF br{rect->right + 1.0f, rect->bottom + 1.0f};
  gePoint a, b;
  TransformPoint2D(&tl, &a);
  TransformPoint2D(&br, &b);
  *out = geRect{a.x, a.y, b.x, b.y};
}

void geDisplay::SetScissorRect2D(const geRect* rect) {
  if (!rect) {
    SetScissorRect(nullptr);
    return;
  }
  geRect r;
  TransformRect2D(rect, &r);
  SetScissorRect(&r);
}

void geDisplay::MapWindowPoint(const gePoint* point, gePoint* out, float zoom) {
  geRect view;
  GetViewRect(&view);
  float vw = (float)(view.right - view.left), vh = (float)(view.bottom - view.top);
  if (vw <= 0 || vh <= 0) {
    *out = *point;
    // An empty view would divide by zero below, so the point passes through unchanged.
    return;
  }
  float rx = m_width / vw, ry = m_height / vh;
  // The inverse of the screen projection's scale, which a zoom limit keeps
  // from growing beyond it.
  float m = std::max(rx, ry);
  // The limit only raises m: a zoom of 0.25 makes it at least 4. Zero or a negative zoom means no
  // limit.
  if (zoom > 0.0f) m = std::max(m, 1.0f / zoom);
  float cx = std::round(vw / 2.0f), cy = std::round(vh / 2.0f);
  float ox = cx, oy = cy;
  // When the view is narrower than the display, its centre maps to the display's centre. With a
  // view of 800 and a display of 1600, m is 2, cx 400 and ox 800, so x = 0 gives 0 and x = 800
  // gives 1600.
  if (m > 1.0f && vw < m_width) ox = cx * rx;
  if (m > 1.0f && vh < m_height) oy = cy * ry;
  out->x = (int32_t)std::lround((point->x - cx) * m + ox);
  out->y = (int32_t)std::lround((point->y - cy) * m + oy);
}

void geDisplay::GetScissorRect(geRect* out) { *out = m_scissor; }

bool geDisplay::IsScissorOff() { return IsRectUnset(&m_scissor); }

// Four times -1 is the mark for "no rectangle", as ClearScissorRect writes it; a single other
// value makes the rectangle count as set.
bool geDisplay::IsRectUnset(const geRect* r) {
  return r->left == -1 && r->top == -1 && r->right == -1 && r->bottom == -1;
}

void geDisplay::ClearScissorRect() { m_scissor = geRect{-1, -1, -1, -1}; }

void geDisplay::GetViewRect(geRect* out) { *out = m_viewRect; }

void geDisplay::GetPresentRect(geRect* out) { *out = geRect{0, 0, m_width, m_height}; }

void geDisplay::SetMaterial(const geMaterial* material) {
  if (material) m_material = *material;
}

geDisplayList* geDisplay::CreateDisplayList(int, uint32_t, int, void*, int) { return nullptr; }

// Depth 18 shares the 5-6-5 layout with 16. A depth not listed gives 0, and UnpackColor follows
// the same cases, so the two must change together.
uint32_t geDisplay::PackColor(uint32_t colour) {
  switch (m_depth) {
    case 12:
      return geColorTo444(colour);
    case 16:
    case 18:
      return geColorTo565(colour);
    case 32:
      return colour;
    default:
      return 0;
  }
}

uint32_t geDisplay::UnpackColor(uint32_t pixel) {
  switch (m_depth) {
    case 12:
      return geColorFrom444((uint16_t)pixel);
    case 16:
    case 18:
      return geColorFrom565((uint16_t)pixel);
    case 32:
      return pixel;
    default:
      return 0;
  }
}

// --- clip ring

void geDisplay::PushClipRect(const geRect* rect) {
  if (!rect) return;
  // The index wraps after 15, so slot 0 keeps the full display only while pushes nest no deeper
  // than 15.
  m_clipIndex = (m_clipIndex + 1) % 16;
  RotateRect(&m_clipRects[m_clipIndex], rect);
  // Whole pixels move to the upper 16 bits, so 3 becomes 0x30000. Shifting as unsigned keeps
  // negative edges well defined.
  m_clipRect = geRect{(int32_t)((uint32_t)rect->left << 16), (int32_t)((uint32_t)rect->top << 16),
                      (int32_t)((uint32_t)rect->right << 16), (int32_t)((uint32_t)rect->bottom << 16)};
}

const geRect* geDisplay::PopClipRect() {
  // A pop without a matching push stays on slot 0.
  if (m_clipIndex > 0) --m_clipIndex;
  const geRect& r = m_clipRects[m_clipIndex];
  m_clipRect = geRect{(int32_t)((uint32_t)r.left << 16), (int32_t)((uint32_t)r.top << 16),
                      (int32_t)((uint32_t)r.right << 16), (int32_t)((uint32_t)r.bottom << 16)};
  // Points at the 16.16 copy, which the next push or pop overwrites; GetClipRect returns whole
  // pixels instead.
  return &m_clipRect;
}

const geRect* geDisplay::GetClipRect() { return &m_clipRects[m_clipIndex]; }

void geDisplay::RotateRect(geRect* out, const geRect* r) {
  int W = m_width, H = m_height;
  // Works on a copy, so out and r may be the same rectangle.
  geRect o = *r;
  switch (m_orientation) {
    case 1:
      // With H = 480, the rectangle 10, 20, 110, 60 becomes 20, 369, 60, 469: left and right swap
      // roles under the mirroring, which keeps top below bottom in value.
      o = geRect{r->top, H - r->right - 1, r->bottom, H - r->left - 1};
      break;
    case 2:
      o = geRect{W - r->right - 1, H - r->bottom - 1, W - r->left - 1, H - r->top - 1};
      break;
    case 3:
      o = geRect{W - r->bottom - 1, r->left, W - r->top - 1, r->right};
      break;
    default:
      break;
  }
  *out = o;
}

geFile* geDisplay::OpenFile(const char* name, const char* folder, const char* archive, uint32_t access) {
  // Null until Init has made the manager.
  return m_arkMan ? m_arkMan->Open(name, folder, archive, access, 3) : nullptr;
}

// --- 2-D

void geDisplay::SetTransform2D(const Matrix44* m) {
  if (m) m_transform2D = *m;
}

void geDisplay::SetScreenProjection(int w, int h, float s, float xFactor, float yFactor) {
  float tx = -w / 2.0f, ty = -h / 2.0f;
  // For a reduced scale in a window narrower than the display, the origin moves to the display's
  // centre when xFactor is w / m_width: 800 of 1600 gives -400 / 0.5 = -800.
  if (s < 1.0f && w < m_width && xFactor != 0.0f) tx /= xFactor;
  if (s < 1.0f && h < m_height && yFactor != 0.0f) ty /= yFactor;
  Matrix44 t = Matrix44::Identity(), sc = Matrix44::Identity();
  t.m[3][0] = tx;
  t.m[3][1] = ty;
  // At w = 800 and s = 1 the factor is 0.0025, so x from 0 to 800 spans -1 to 1 after the shift by
  // -400. The y factor is negative to turn y upwards. A zero size gives 0 instead of a division by
  // zero.
  sc.m[0][0] = w ? 2.0f * s / w : 0.0f;
  sc.m[1][1] = h ? -2.0f * s / h : 0.0f;
  ::MatrixMultiply(m_projection2D, t, sc);
}
