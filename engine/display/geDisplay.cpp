#include "engine/display/geDisplay.h"
#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include "engine/display/geDisplayList.h"
#include "engine/display/geFont.h"
#include "engine/files/geARKMan.h"
#include "engine/files/geFile.h"
#include "engine/image/geTexture.h"
#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"

namespace {

bool SameName(const char* a, const char* b) { return strcasecmp(a ? a : "", b ? b : "") == 0; }

float F(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}
uint32_t U(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

// Transformed software vertex: 15 values.
enum { TV_CX, TV_CY, TV_CZ, TV_CW, TV_C0, TV_C1, TV_C2, TV_C3, TV_SX, TV_SY, TV_SZ, TV_RW, TV_U, TV_V, TV_CODE, TV_SIZE };

}  // namespace

geDisplay::geDisplay() {
  m_world = m_view = m_projection = m_textureMatrix = Matrix44::Identity();
  m_worldViewProjection = m_viewProjection = Matrix44::Identity();
  m_transform2D = m_projection2D = Matrix44::Identity();
  m_defaultBuffer.data = new uint32_t[TV_SIZE]();
  m_transformed = m_defaultBuffer.data;
}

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

int geDisplay::Init(gfxWindowHandle window, int width, int height, int depth, const geDisplayInitRecord* record) {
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
  m_clipRects[0] = geRect{0, 0, m_width, m_height};
  m_currentSet = nullptr;
  if (m_depth == 16) {
    m_pitch = m_width * 2;
    m_pixelType = 7;
  } else if (m_depth == 32) {
    m_pitch = m_width * 4;
    m_pixelType = 6;
  }
  delete m_arkMan;
  m_arkMan = new geARKMan();
  m_arkMan->SetBasePath(m_baseFolder);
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

void geDisplay::Vec4Transform(geVector4* out, const Matrix44* m, const geVector4* v) {
  geVector4 r;
  r.x = v->x * m->m[0][0] + v->y * m->m[1][0] + v->z * m->m[2][0] + v->w * m->m[3][0];
  r.y = v->x * m->m[0][1] + v->y * m->m[1][1] + v->z * m->m[2][1] + v->w * m->m[3][1];
  r.z = v->x * m->m[0][2] + v->y * m->m[1][2] + v->z * m->m[2][2] + v->w * m->m[3][2];
  r.w = v->x * m->m[0][3] + v->y * m->m[1][3] + v->z * m->m[2][3] + v->w * m->m[3][3];
  *out = r;
}

void geDisplay::MatrixMultiply(Matrix44* out, const Matrix44* a, const Matrix44* b) { ::MatrixMultiply(*out, *a, *b); }

void geDisplay::Vec3Cross(geVector4* out, const geVector4* a, const geVector4* b) {
  geVector4 r{a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x, 0.0f};
  *out = r;
}

float geDisplay::Vec3Dot(const geVector4* a, const geVector4* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

void geDisplay::Vec3Normalize(geVector4* out, const geVector4* v) {
  float len = std::sqrt(Vec3Dot(v, v));
  if (!(len > 0.0f)) return;
  *out = geVector4{v->x / len, v->y / len, v->z / len, v->w};
}

void geDisplay::MatrixTranspose(Matrix44* out, const Matrix44* m) {
  Matrix44 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
  *out = r;
}

void geDisplay::MatrixViewFromFrame(Matrix44* out, const Matrix44* m) {
  Matrix44 r = *m;
  const float* t = m->m[3];
  for (int i = 0; i < 3; ++i) r.m[i][3] = 0.0f;
  for (int j = 0; j < 3; ++j) r.m[3][j] = -(t[0] * m->m[0][j] + t[1] * m->m[1][j] + t[2] * m->m[2][j]);
  r.m[3][3] = 1.0f;
  *out = r;
}

void geDisplay::Vec4Add(geVector4* out, const geVector4* a, const geVector4* b) {
  *out = geVector4{a->x + b->x, a->y + b->y, a->z + b->z, a->w + b->w};
}
void geDisplay::Vec4Subtract(geVector4* out, const geVector4* a, const geVector4* b) {
  *out = geVector4{a->x - b->x, a->y - b->y, a->z - b->z, a->w - b->w};
}
void geDisplay::Vec4Multiply(geVector4* out, const geVector4* a, const geVector4* b) {
  *out = geVector4{a->x * b->x, a->y * b->y, a->z * b->z, a->w * b->w};
}
void geDisplay::Vec4Scale(geVector4* out, const geVector4* a, float f) {
  *out = geVector4{a->x * f, a->y * f, a->z * f, a->w * f};
}

void geDisplay::MatrixTranslate(Matrix44* out, const Matrix44* m, const geVector4* v) {
  Matrix44 r = *m;
  r.m[3][0] += v->x;
  r.m[3][1] += v->y;
  r.m[3][2] += v->z;
  *out = r;
}

void geDisplay::Vec4Copy(geVector4* out, const geVector4* in) { *out = *in; }
void geDisplay::MatrixCopy(Matrix44* out, const Matrix44* in) { *out = *in; }
void geDisplay::MatrixIdentity(Matrix44* out) { *out = Matrix44::Identity(); }

void geDisplay::MatrixRotateZ(Matrix44* out, const Matrix44* m, float angle) {
  Matrix44 r = Matrix44::Identity();
  r.m[0][0] = r.m[1][1] = std::cos(angle);
  r.m[0][1] = std::sin(angle);
  r.m[1][0] = -std::sin(angle);
  ::MatrixMultiply(*out, r, *m);
}

void geDisplay::MatrixRotateX(Matrix44* out, const Matrix44* m, float angle) {
  Matrix44 r = Matrix44::Identity();
  r.m[1][1] = r.m[2][2] = std::cos(angle);
  r.m[1][2] = std::sin(angle);
  r.m[2][1] = -std::sin(angle);
  ::MatrixMultiply(*out, r, *m);
}

void geDisplay::MatrixRotateY(Matrix44* out, const Matrix44* m, float angle) {
  Matrix44 r = Matrix44::Identity();
  r.m[0][0] = r.m[2][2] = std::cos(angle);
  r.m[2][0] = std::sin(angle);
  r.m[0][2] = -std::sin(angle);
  ::MatrixMultiply(*out, r, *m);
}

void geDisplay::MatrixRotateYXZ(Matrix44* out, Matrix44* m, const geVector4* angles) {
  MatrixRotateY(out, m, angles->y);
  MatrixRotateX(m, out, angles->x);
  MatrixRotateZ(out, m, angles->z);
}

void geDisplay::Vec4Clamp(geVector4* out, const geVector4* v, float low, float high) {
  *out = geVector4{std::clamp(v->x, low, high), std::clamp(v->y, low, high), std::clamp(v->z, low, high),
                   std::clamp(v->w, low, high)};
}

void geDisplay::LookAlong(Matrix44* out, const geVector4* eye, const geVector4* direction, const geVector4* up) {
  geVector4 right, forward = *direction, upv;
  Vec3Cross(&right, up, direction);
  Vec3Normalize(&right, &right);
  Vec3Normalize(&forward, &forward);
  Vec3Cross(&upv, &forward, &right);
  Matrix44 rows = Matrix44::Identity();
  const geVector4* r[3] = {&right, &upv, &forward};
  for (int i = 0; i < 3; ++i) {
    rows.m[i][0] = r[i]->x;
    rows.m[i][1] = r[i]->y;
    rows.m[i][2] = r[i]->z;
    rows.m[i][3] = 0.0f;
  }
  Matrix44 frame;
  MatrixTranspose(&frame, &rows);
  frame.m[3][0] += eye->x;
  frame.m[3][1] += eye->y;
  frame.m[3][2] += eye->z;
  MatrixViewFromFrame(out, &frame);
}

void geDisplay::LookAlongRotated(Matrix44* out, const geVector4* eye, const geVector4* direction, const geVector4* up,
                                 const geVector4* angles) {
  Matrix44 id = Matrix44::Identity(), a, b, rot;
  MatrixRotateX(&a, &id, angles->x);
  MatrixRotateY(&b, &a, angles->y);
  MatrixRotateZ(&rot, &b, angles->z);
  geVector4 e, d, u;
  Vec4Transform(&e, &rot, eye);
  Vec4Transform(&d, &rot, direction);
  Vec4Transform(&u, &rot, up);
  LookAlong(out, &e, &d, &u);
}

void geDisplay::SetProjectionParams(Matrix44* out, float focal, float xScale, float yScale, float xOffset,
                                    float yOffset, float depthLow, float depthHigh, float nearPlane, float farPlane) {
  Matrix44 f{};
  f.m[0][0] = focal;
  f.m[1][1] = focal;
  f.m[2][3] = 1.0f;
  f.m[3][2] = 1.0f;
  Matrix44 s = Matrix44::Identity();
  s.m[0][0] = xScale;
  s.m[1][1] = yScale;
  s.m[2][2] = (depthHigh - depthLow) / (farPlane - nearPlane) * farPlane * nearPlane;
  s.m[3][0] = xOffset;
  s.m[3][1] = yOffset;
  s.m[3][2] = (farPlane * depthLow - nearPlane * depthHigh) / (farPlane - nearPlane);
  ::MatrixMultiply(*out, s, f);
}

void geDisplay::SetDefaultProjection(float fov, int* focalOut) {
  float aspect = m_viewHeight ? (float)m_viewWidth / (float)m_viewHeight : 1.0f;
  PerspectiveFov(&m_projection, fov, aspect, 4.0f, 600.0f, focalOut);
  m_transformsCurrent = false;
}

void geDisplay::PerspectiveFov(Matrix44* out, float fov, float aspect, float nearPlane, float farPlane,
                               int* focalOut) {
  Matrix44 r{};
  float xs = 1.0f / std::tan(fov / 2.0f);
  float ys = xs * aspect;
  float zs = farPlane / (farPlane - nearPlane);
  r.m[0][0] = xs;
  r.m[1][1] = ys;
  r.m[2][2] = zs;
  r.m[3][2] = -nearPlane * zs;
  r.m[2][3] = 1.0f;
  *out = r;
  if (focalOut) {
    float half = (m_orientation == 1 || m_orientation == 3) ? m_viewWidth / 2.0f : m_viewHeight / 2.0f;
    *focalOut = (int)(ys * half);
  }
}

float geDisplay::ProjectPoint(geVector4* out, const Matrix44* m, const geVector4* point) {
  geVector4 r;
  Vec4Transform(&r, m, point);
  float inv = r.w != 0.0f ? 1.0f / r.w : 0.0f;
  *out = geVector4{r.x * inv, r.y * inv, r.z * inv, r.w};
  return inv;
}

void geDisplay::LookAt(Matrix44* out, const geVector4* eye, const geVector4* target, const geVector4* up) {
  geVector4 dir;
  Vec4Subtract(&dir, target, eye);
  LookAlong(out, eye, &dir, up);
}

// --- software vertex path

geSoftVertexBuffer* geDisplay::CreateVertexBuffer(int vertexCount, int, uint32_t format, int,
                                                  geSoftVertexBuffer** out) {
  if (vertexCount < 0) vertexCount = 0;
  geSoftVertexBuffer* b = new geSoftVertexBuffer{vertexCount, format, 0, new uint32_t[(size_t)vertexCount * TV_SIZE + 1]()};
  geSoftVertexBuffer** grown = new geSoftVertexBuffer*[m_vertexBufferCount + 1];
  std::copy(m_vertexBuffers, m_vertexBuffers + m_vertexBufferCount, grown);
  grown[m_vertexBufferCount++] = b;
  delete[] m_vertexBuffers;
  m_vertexBuffers = grown;
  if (out) *out = b;
  return b;
}

uint32_t geDisplay::ResizeVertexBuffer(geSoftVertexBuffer* buffer, int vertexCount) {
  bool mine = false;
  for (int i = 0; i < m_vertexBufferCount; ++i) mine = mine || m_vertexBuffers[i] == buffer;
  if (!mine || vertexCount < 0) return 0x80000000u;
  uint32_t* data = new uint32_t[(size_t)vertexCount * TV_SIZE + 1]();
  std::copy(buffer->data, buffer->data + (size_t)std::min(vertexCount, buffer->vertexCount) * TV_SIZE, data);
  delete[] buffer->data;
  buffer->data = data;
  buffer->vertexCount = vertexCount;
  return 0;
}

uint32_t* geDisplay::GetVertexBufferData(geSoftVertexBuffer* buffer) { return buffer ? buffer->data : nullptr; }

void geDisplay::SetVertexBufferFlags(geSoftVertexBuffer* buffer, uint32_t flags) {
  if (buffer) buffer->flags = flags;
}

void geDisplay::FreeVertexBuffers() {
  for (int i = 0; i < m_vertexBufferCount; ++i) {
    delete[] m_vertexBuffers[i]->data;
    delete m_vertexBuffers[i];
  }
  delete[] m_vertexBuffers;
  m_vertexBuffers = nullptr;
  m_vertexBufferCount = 0;
}

uint32_t* geDisplay::FindVertexBufferData(uint32_t format) {
  for (int i = 0; i < m_vertexBufferCount; ++i)
    if (m_vertexBuffers[i]->format == format) return m_vertexBuffers[i]->data;
  return m_defaultBuffer.data;
}

bool geDisplay::TransformVertices(const uint32_t* source, uint32_t* target, int count, const Matrix44* m) {
  if (!source || !target || count <= 0) return false;
  for (int i = 0; i < count; ++i) {
    const uint32_t* s = source + i * 12;
    uint32_t* t = target + i * TV_SIZE;
    geVector4 p{F(s[0]), F(s[1]), F(s[2]), 1.0f}, c;
    Vec4Transform(&c, m, &p);
    float x = c.x, y = c.y;
    switch (m_orientation) {
      case 1: x = c.y; y = -c.x; break;
      case 2: x = -c.x; y = -c.y; break;
      case 3: x = -c.y; y = c.x; break;
      default: break;
    }
    float v[4] = {x, y, c.z, c.w};
    t[TV_CX] = U(x);
    t[TV_CY] = U(y);
    t[TV_CZ] = U(c.z);
    t[TV_CW] = U(c.w);
    for (int k = 0; k < 4; ++k) t[TV_C0 + k] = s[6 + k];
    t[TV_U] = s[10];
    t[TV_V] = s[11];
    uint32_t code = c.w == 0.0f ? 64u : ClipCodeAll(v);
    t[TV_CODE] = code;
    if (code == 0) {
      t[TV_SX] = U(x / c.w * m_halfWidth + m_centreX);
      t[TV_SY] = U(y / c.w * m_halfHeight + m_centreY);
      t[TV_SZ] = U(c.z / c.w);
      t[TV_RW] = U(1.0f / c.w);
    }
  }
  return true;
}

bool geDisplay::TransformRange(int, int) {
  // The stream holds device buffers in this system; there is nothing for the
  // software transform to read.
  return false;
}

void geDisplay::SetFVF(uint32_t format) { m_streamFormat = format; }

void geDisplay::SetStreamSource(int stream, gfxVertexBuffer* buffer, int stride) {
  m_stream = stream;
  m_streamData = buffer;
  m_streamStride = stride;
  m_transformedCount = 0;
}

void geDisplay::SetIndices(gfxIndexBuffer* buffer, int) {
  m_indexData = buffer;
  m_indexSize = 4;
}

void geDisplay::SetTexture(int stage, gfxBaseTexture* texture) {
  if (stage >= 0 && stage < 8) m_stageTextures[stage] = texture;
}

int geDisplay::DrawIndexedPrimitive(int, int firstVertex, int vertexCount, int, int) {
  if (!m_transformsCurrent) UpdateTransforms();
  if (m_transformedCount < firstVertex + vertexCount && TransformRange(firstVertex, vertexCount))
    m_transformedCount = firstVertex + vertexCount;
  return 0;
}

void geDisplay::SetTransform(int type, const Matrix44* m) {
  if (m) {
    switch (type) {
      case 0: m_world = *m; break;
      case 1: m_view = *m; break;
      case 2: m_projection = *m; break;
      case 3: m_textureMatrix = *m; break;
      default: break;
    }
  }
  m_transformsCurrent = false;
}

void geDisplay::UpdateTransforms() {
  ::MatrixMultiply(m_viewProjection, m_view, m_projection);
  ::MatrixMultiply(m_worldViewProjection, m_world, m_viewProjection);
  m_transformsCurrent = true;
}

void geDisplay::DrawTriangleHook(const uint32_t*, const uint32_t*, const uint32_t*, int, int, gfxBaseTexture*) {}

namespace {

enum ClipMode { CLIP_COLOR, CLIP_DEPTH, CLIP_TEXTURE };

// A new vertex between a and b; colours are taken from the inside one of the two.
void Lerp(const uint32_t* a, const uint32_t* b, float t, uint32_t* out, ClipMode mode, bool clipSpace,
          const uint32_t* inside) {
  auto mix = [&](int k) { out[k] = U(F(a[k]) + (F(b[k]) - F(a[k])) * t); };
  if (clipSpace)
    for (int k = TV_CX; k <= TV_CW; ++k) mix(k);
  else
    for (int k = TV_SX; k <= TV_SY; ++k) mix(k);
  if (mode == CLIP_COLOR) {
    for (int k = TV_C0; k <= TV_C3; ++k) out[k] = inside[k];
  } else {
    if (mode == CLIP_DEPTH) {
      mix(TV_SZ);
      mix(TV_RW);
    }
    mix(TV_U);
    mix(TV_V);
    for (int k = TV_C0; k <= TV_C3; ++k) out[k] = inside[k];
  }
  out[TV_CODE] = 255;
}

}  // namespace

static int ClipPolygon(geDisplay* d, uint32_t* v, int count, ClipMode mode) {
  constexpr int kMax = 24;
  if (count <= 0 || count > kMax) return 0;
  uint32_t work[2][kMax * 2][TV_SIZE];
  int n = count;
  for (int i = 0; i < n; ++i) std::memcpy(work[0][i], v + i * TV_SIZE, sizeof(uint32_t) * TV_SIZE);
  int cur = 0;
  // Near plane (z < -w).
  auto inside = [](const uint32_t* p) { return F(p[TV_CZ]) + F(p[TV_CW]) >= 0.0f; };
  int m = 0;
  for (int i = 0; i < n && m < kMax * 2 - 1; ++i) {
    const uint32_t* a = work[cur][i];
    const uint32_t* b = work[cur][(i + 1) % n];
    if (inside(a)) std::memcpy(work[1 - cur][m++], a, sizeof(uint32_t) * TV_SIZE);
    if (inside(a) != inside(b)) {
      float da = F(a[TV_CZ]) + F(a[TV_CW]), db = F(b[TV_CZ]) + F(b[TV_CW]);
      Lerp(a, b, da / (da - db), work[1 - cur][m++], mode, true, inside(a) ? a : b);
    }
  }
  cur = 1 - cur;
  n = std::min(m, kMax);
  // Screen positions.
  for (int i = 0; i < n; ++i) {
    uint32_t* p = work[cur][i];
    float w = F(p[TV_CW]);
    if (w == 0.0f) return 0;
    p[TV_SX] = U(F(p[TV_CX]) / w * d->m_halfWidth + d->m_centreX);
    p[TV_SY] = U(F(p[TV_CY]) / w * d->m_halfHeight + d->m_centreY);
    if (mode != CLIP_TEXTURE) {
      p[TV_SZ] = U(F(p[TV_CZ]) / w);
      p[TV_RW] = U(1.0f / w);
    }
  }
  // Screen bounds: left, right, bottom, top.
  for (int edge = 0; edge < 4 && n > 0; ++edge) {
    auto code = [&](const uint32_t* p) {
      float s[4] = {F(p[TV_SX]), F(p[TV_SY]), 0, 0};
      uint32_t c = edge < 2 ? d->ClipCodeScreenX(s) : d->ClipCodeScreenY(s);
      uint32_t bit = edge == 0 ? 4u : edge == 1 ? 8u : edge == 2 ? 1u : 2u;
      return (c & bit) != 0;
    };
    float bound = d->m_clipVolume[edge == 0 ? 0 : edge == 1 ? 1 : edge == 2 ? 2 : 3];
    int axis = edge < 2 ? TV_SX : TV_SY;
    m = 0;
    for (int i = 0; i < n && m < kMax * 2 - 1; ++i) {
      const uint32_t* a = work[cur][i];
      const uint32_t* b = work[cur][(i + 1) % n];
      bool ina = !code(a), inb = !code(b);
      if (ina) std::memcpy(work[1 - cur][m++], a, sizeof(uint32_t) * TV_SIZE);
      if (ina != inb) {
        float t = (bound - F(a[axis])) / (F(b[axis]) - F(a[axis]));
        Lerp(a, b, t, work[1 - cur][m++], mode, false, ina ? a : b);
        work[1 - cur][m - 1][axis] = U(bound);
      }
    }
    cur = 1 - cur;
    n = std::min(m, kMax);
  }
  for (int i = 0; i < n; ++i) std::memcpy(v + i * TV_SIZE, work[cur][i], sizeof(uint32_t) * TV_SIZE);
  return n;
}

int geDisplay::ClipPolygonColor(uint32_t* v, int count) { return ClipPolygon(this, v, count, CLIP_COLOR); }
int geDisplay::ClipPolygonDepth(uint32_t* v, int count) { return ClipPolygon(this, v, count, CLIP_DEPTH); }
int geDisplay::ClipPolygonTexture(uint32_t* v, int count) { return ClipPolygon(this, v, count, CLIP_TEXTURE); }

uint32_t geDisplay::ClipCodeX(const float* v) { return (v[0] < -v[3] ? 4u : 0u) + (v[0] > v[3] ? 8u : 0u); }
uint32_t geDisplay::ClipCodeY(const float* v) { return (v[1] < -v[3] ? 1u : 0u) + (v[1] > v[3] ? 2u : 0u); }
uint32_t geDisplay::ClipCodeScreenX(const float* v) {
  return (v[0] < m_clipVolume[0] ? 4u : 0u) + (v[0] > m_clipVolume[1] ? 8u : 0u);
}
uint32_t geDisplay::ClipCodeScreenY(const float* v) {
  return (v[1] < m_clipVolume[2] ? 1u : 0u) + (v[1] > m_clipVolume[3] ? 2u : 0u);
}
uint32_t geDisplay::ClipCodeFar(const float* v) { return v[2] > m_clipVolume[5] ? 32u : 0u; }
uint32_t geDisplay::ClipCodeAll(const float* v) {
  if (v[3] == 0.0f) return 64u;
  return ClipCodeX(v) + ClipCodeY(v) + (v[2] < -v[3] ? 16u : 0u) + (v[2] > v[3] ? 32u : 0u);
}

uint32_t geDisplay::PackRGB(int r, int g, int b) {
  if (m_depth == 12) return (uint32_t)(((r / 16) * 256) | (b >> 4) | (g & ~0xF));
  return (uint32_t)((((r / 8) * 256) | (g & ~3)) * 8 | (b >> 3));
}

void* geDisplay::LockTexture(geTexture*, int*) { return nullptr; }
void geDisplay::UnlockTexture(geTexture*) {}
geTexture* geDisplay::CreateBlankTexture(int, int, int, int) { return nullptr; }

int geDisplay::ResizeDisplay(int width, int height) {
  m_width = width;
  m_height = height;
  return 0;
}

void geDisplay::GetScreenRect(geRect* out) { *out = geRect{0, 0, m_viewWidth, m_viewHeight}; }

void geDisplay::SetScissorRect(const geRect* rect) {
  if (rect) m_scissor = *rect;
}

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
    return;
  }
  float rx = m_width / vw, ry = m_height / vh;
  float m = std::max(rx, ry);
  if (zoom > 0.0f) {
    float z = std::pow(m, 1.0f / zoom);
    if (z > m) m = z;
  }
  float cx = std::round(vw / 2.0f), cy = std::round(vh / 2.0f);
  float ox = cx, oy = cy;
  if (m > 1.0f && vw < m_width) ox = cx * rx;
  if (m > 1.0f && vh < m_height) oy = cy * ry;
  out->x = (int32_t)std::lround((point->x - cx) * m + ox);
  out->y = (int32_t)std::lround((point->y - cy) * m + oy);
}

void geDisplay::GetScissorRect(geRect* out) { *out = m_scissor; }

bool geDisplay::IsScissorOff() { return IsRectUnset(&m_scissor); }

bool geDisplay::IsRectUnset(const geRect* r) {
  return r->left == -1 && r->top == -1 && r->right == -1 && r->bottom == -1;
}

void geDisplay::ClearScissorRect() { m_scissor = geRect{-1, -1, -1, -1}; }

void geDisplay::GetViewRect(geRect* out) { *out = m_viewRect; }

void geDisplay::SetMaterial(const geMaterial* material) {
  if (material) m_material = *material;
}

geDisplayList* geDisplay::CreateDisplayList(int, uint32_t, int, void*, int) { return nullptr; }

// --- fonts

geFont* geDisplay::LoadFont(const char* name, const char* folder, const char* archive) {
  char wanted[256];
  GE_strcpy_s(wanted, sizeof(wanted), name ? name : "");
  bool substituted = false;
  if (m_width == 240 && m_height == 240 && m_designWidth == 320) {
    if (SameName(wanted, "Small Fonts6")) {
      substituted = true;
    } else if (SameName(wanted, "Small Fonts7")) {
      GE_strcpy_s(wanted, sizeof(wanted), "Small Fonts6");
      substituted = true;
    } else if (SameName(wanted, "Tahoma8")) {
      GE_strcpy_s(wanted, sizeof(wanted), "Small Fonts7");
      substituted = true;
    }
  }
  for (int i = 0; i < m_fontCount; ++i)
    if (SameName(m_fonts[i]->GetName(), wanted)) {
      m_fonts[i]->AddRef();
      return m_fonts[i];
    }
  geFont* font = CreateFont();
  font->m_colourDepth = m_depth;
  char fileName[256];
  GE_strcpy_s(fileName, sizeof(fileName), wanted);
  GE_strcat_s(fileName, sizeof(fileName), ".fnt");
  geFile* file = m_arkMan ? m_arkMan->Open(fileName, folder, archive, 0x80000000u, 3) : nullptr;
  if (!file) {
    geLogPrintf(g_MessageLogger, 0, 0, "Could not load font %s", fileName);
    delete font;
    if (m_fontCount == 0) return nullptr;
    m_fonts[0]->AddRef();
    return m_fonts[0];
  }
  font->Load(file, substituted ? 1.0f : m_scaleX, substituted ? 1.0f : m_scaleY);
  delete file;
  geFont** grown = new geFont*[m_fontCount + 1];
  std::copy(m_fonts, m_fonts + m_fontCount, grown);
  grown[m_fontCount++] = font;
  delete[] m_fonts;
  m_fonts = grown;
  font->AddRef();
  return font;
}

void geDisplay::ReleaseFont(geFont* font) {
  if (!font || m_fontCount == 0) return;
  if (font->Release() != 0) return;
  for (int i = 0; i < m_fontCount; ++i)
    if (m_fonts[i] == font) {
      std::copy(m_fonts + i + 1, m_fonts + m_fontCount, m_fonts + i);
      --m_fontCount;
      break;
    }
  delete font;
}

geFont* geDisplay::GetDefaultFont() {
  if (m_fontCount == 0) return nullptr;
  m_fonts[0]->AddRef();
  return m_fonts[0];
}

void geDisplay::ReleaseFontObject(geFont* font) {
  if (font && font->Release() == 0) delete font;
}

// --- textures

void geDisplay::AppendTexture(geTexture* texture) {
  geTexture** grown = new geTexture*[m_textureCount + 1];
  std::copy(m_textures, m_textures + m_textureCount, grown);
  grown[m_textureCount++] = texture;
  delete[] m_textures;
  m_textures = grown;
}

void geDisplay::RemoveTexture(geTexture* texture) {
  for (int i = 0; i < m_textureCount; ++i)
    if (m_textures[i] == texture) {
      std::copy(m_textures + i + 1, m_textures + m_textureCount, m_textures + i);
      --m_textureCount;
      return;
    }
}

geTexture* geDisplay::LoadTexture(const char* file, const char* folder, const char* archive, int pixelType,
                                  bool rotate, bool rescale) {
  if (pixelType == 0) pixelType = m_pixelType;
  for (int i = 0; i < m_textureCount; ++i) {
    geTexture* t = m_textures[i];
    if (SameName(t->m_fileName, file) && SameName(t->m_folder, folder) && SameName(t->m_archive, archive)) {
      t->AddRef();
      return t;
    }
  }
  geTexture* tex = new geTexture();
  tex->m_bitDepth = m_depth;
  geFile* f = m_arkMan && file ? m_arkMan->Open(file, folder, archive, 0x80000000u, 3) : nullptr;
  if (!f) {
    m_lastError = GE_DISPLAY_ERR_ASSET;
    geLogPrintf(g_MessageLogger, 0, 0, "Could not load texture %s", file ? file : "");
    delete tex;
    return nullptr;
  }
  int result = tex->Load(f, 0, pixelType);
  m_lastError = (uint32_t)result;
  if (result != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "Error loading texture %s", file);
    f->Close();
    delete f;
    delete tex;
    return nullptr;
  }
  if (rotate) tex->Rotate(m_orientation);
  AppendTexture(tex);
  geTexture::SetName(tex->m_fileName, file);
  geTexture::SetName(tex->m_folder, folder ? folder : "");
  geTexture::SetName(tex->m_archive, archive ? archive : "");
  f->Close();
  delete f;
  InitTexture(tex);
  tex->AddRef();
  if (rescale && (m_scaleX != 1.0f || m_scaleY != 1.0f)) {
    bool turned = m_orientation == 1 || m_orientation == 3;
    tex->Resize(turned ? m_designHeight : m_designWidth, turned ? m_designWidth : m_designHeight, m_width, m_height);
  }
  return tex;
}

geTexture* geDisplay::CreateTexture(int sourceKind, int pixelType, const void* pixels, const void* palette, int width,
                                    int height, int pitch, int ignored, const char* name, bool dynamic) {
  geTexture* tex = new geTexture();
  tex->m_bitDepth = m_depth;
  if (tex->SetPixels(sourceKind, pixelType, pixels, palette, width, height, pitch, ignored) != 0) {
    // A texture without pixels would only fail later, at draw time.
    geLogPrintf(g_MessageLogger, 0, 0, "geDisplay::CreateTexture - could not take the pixels of %s (%d x %d)",
                name ? name : "", width, height);
    delete tex;
    return nullptr;
  }
  geTexture::SetName(tex->m_fileName, name ? name : "");
  geTexture::SetName(tex->m_folder, "");
  geTexture::SetName(tex->m_archive, "");
  tex->m_dynamic = dynamic;
  AppendTexture(tex);
  InitTexture(tex);
  tex->AddRef();
  return tex;
}

bool geDisplay::ReleaseTexture(geTexture* texture) {
  if (!texture || m_textureCount == 0) return true;
  if (texture->Release() != 0) return false;
  RemoveTexture(texture);
  ReleaseDeviceTexture(texture);
  delete texture;
  return true;
}

int geDisplay::LoadAddressFile(const char* file, const char* folder, const char* archive, void* records,
                               int recordCount) {
  geFile* f = m_arkMan && file ? m_arkMan->Open(file, folder, archive, 0x80000000u, 3) : nullptr;
  if (!f) {
    m_lastError = GE_DISPLAY_ERR_ASSET;
    geLogPrintf(g_MessageLogger, 0, 0, "Could not load address file %s", file ? file : "");
    return 0;
  }
  uint8_t countBytes[2] = {0, 0};
  int count = 0;
  if (f->Read(countBytes, 2) == 2) count = countBytes[0] | (countBytes[1] << 8);
  uint8_t* out = (uint8_t*)records;
  for (int i = 0; out && i < recordCount; ++i) {
    uint8_t* rec = out + (size_t)i * 42;
    int got = f->Read(rec, 40);
    // A short file leaves the rest of the caller's records cleared, never stale.
    if (got < 40) std::memset(rec + (got > 0 ? got : 0), 0, (size_t)(40 - (got > 0 ? got : 0)));
  }
  f->Close();
  delete f;
  return count;
}

uint32_t geDisplay::PackColor(uint32_t colour) {
  switch (m_depth) {
    case 12: return geColorTo444(colour);
    case 16:
    case 18: return geColorTo565(colour);
    case 32: return colour;
    default: return 0;
  }
}

uint32_t geDisplay::UnpackColor(uint32_t pixel) {
  switch (m_depth) {
    case 12: return geColorFrom444((uint16_t)pixel);
    case 16:
    case 18: return geColorFrom565((uint16_t)pixel);
    case 32: return pixel;
    default: return 0;
  }
}

// --- clip ring

void geDisplay::PushClipRect(const geRect* rect) {
  if (!rect) return;
  m_clipIndex = (m_clipIndex + 1) % 16;
  RotateRect(&m_clipRects[m_clipIndex], rect);
  m_clipRect = geRect{(int32_t)((uint32_t)rect->left << 16), (int32_t)((uint32_t)rect->top << 16),
                      (int32_t)((uint32_t)rect->right << 16), (int32_t)((uint32_t)rect->bottom << 16)};
}

const geRect* geDisplay::PopClipRect() {
  if (m_clipIndex > 0) --m_clipIndex;
  const geRect& r = m_clipRects[m_clipIndex];
  m_clipRect = geRect{(int32_t)((uint32_t)r.left << 16), (int32_t)((uint32_t)r.top << 16),
                      (int32_t)((uint32_t)r.right << 16), (int32_t)((uint32_t)r.bottom << 16)};
  return &m_clipRect;
}

const geRect* geDisplay::GetClipRect() { return &m_clipRects[m_clipIndex]; }

void geDisplay::RotateRect(geRect* out, const geRect* r) {
  int W = m_width, H = m_height;
  geRect o = *r;
  switch (m_orientation) {
    case 1: o = geRect{r->top, H - r->right - 1, r->bottom, H - r->left - 1}; break;
    case 2: o = geRect{W - r->right - 1, H - r->bottom - 1, W - r->left - 1, H - r->top - 1}; break;
    case 3: o = geRect{W - r->bottom - 1, r->left, W - r->top - 1, r->right}; break;
    default: break;
  }
  *out = o;
}

geFile* geDisplay::OpenFile(const char* name, const char* folder, const char* archive, uint32_t access) {
  return m_arkMan ? m_arkMan->Open(name, folder, archive, access, 3) : nullptr;
}

// --- display-list recording

int geDisplay::BeginDisplayLists(DisplayListSet* set, float depth) {
  if (!set) {
    set = new DisplayListSet;
    set->capacity = 8;
    set->lists = new geDisplayList*[8];
    DisplayListSet** grown = new DisplayListSet*[m_setCount + 1];
    std::copy(m_sets, m_sets + m_setCount, grown);
    grown[m_setCount++] = set;
    delete[] m_sets;
    m_sets = grown;
  }
  m_currentSet = set;
  set->current = nullptr;
  m_baseDepth = depth;
  m_recording = true;
  return 0;
}

geDisplayList* geDisplay::GetDisplayList(int primitiveType, uint32_t vertexFormat, int capacity, void* texture,
                                         float depth, int listValue) {
  DisplayListSet* set = m_currentSet;
  if (!set) return nullptr;
  float listDepth = depth == -1.0f ? (set->current ? set->current->m_depth : m_baseDepth) : m_baseDepth + depth;
  geDisplayList* found = nullptr;
  for (int i = set->count - 1; i >= 0; --i) {
    geDisplayList* l = set->lists[i];
    if (l->m_primitiveType == primitiveType && l->m_vertexFormat == vertexFormat && l->m_texture == texture &&
        l->m_sizeValue == listValue && l->m_capacity >= capacity) {
      found = l;
      break;
    }
  }
  if (!found) {
    found = CreateDisplayList(primitiveType, vertexFormat, capacity, texture, listValue);
    if (!found) return nullptr;
    if (set->count == set->capacity) {
      geDisplayList** grown = new geDisplayList*[set->capacity + 8];
      std::copy(set->lists, set->lists + set->count, grown);
      delete[] set->lists;
      set->lists = grown;
      set->capacity += 8;
    }
    set->lists[set->count++] = found;
  }
  set->current = found;
  found->m_depth = listDepth;
  return found;
}

DisplayListSet* geDisplay::EndDisplayLists() {
  m_recording = false;
  return m_currentSet;
}

void geDisplay::DrawDisplayLists(DisplayListSet* set) {
  if (!set) return;
  for (int i = 0; i < set->count; ++i) set->lists[i]->Render();
}

void geDisplay::ResetDisplayLists(DisplayListSet* set) {
  if (!set) return;
  for (int i = 0; i < set->count; ++i) set->lists[i]->Reset(m_baseDepth);
  set->current = nullptr;
}

void geDisplay::DeleteDisplayLists(DisplayListSet* set) {
  if (!set) return;
  for (int i = 0; i < set->count; ++i) delete set->lists[i];
  delete[] set->lists;
  for (int i = 0; i < m_setCount; ++i)
    if (m_sets[i] == set) {
      std::copy(m_sets + i + 1, m_sets + m_setCount, m_sets + i);
      --m_setCount;
      break;
    }
  if (m_currentSet == set) m_currentSet = nullptr;
  delete set;
}

void geDisplay::SortDisplayLists(DisplayListSet* set) {
  if (!set || set->count < 2) return;
  std::sort(set->lists, set->lists + set->count,
            [](const geDisplayList* a, const geDisplayList* b) { return a->m_depth > b->m_depth; });
}

// --- 2-D

void geDisplay::SetTransform2D(const Matrix44* m) {
  if (m) m_transform2D = *m;
}

void geDisplay::SetScreenProjection(int w, int h, float s, float xFactor, float yFactor) {
  float tx = -w / 2.0f, ty = -h / 2.0f;
  if (s < 1.0f && w < m_width && xFactor != 0.0f) tx /= xFactor;
  if (s < 1.0f && h < m_height && yFactor != 0.0f) ty /= yFactor;
  Matrix44 t = Matrix44::Identity(), sc = Matrix44::Identity();
  t.m[3][0] = tx;
  t.m[3][1] = ty;
  sc.m[0][0] = w ? 2.0f * s / w : 0.0f;
  sc.m[1][1] = h ? -2.0f * s / h : 0.0f;
  ::MatrixMultiply(m_projection2D, t, sc);
}
