// geDisplay: the software vertex path: vertex buffers, the transform of
// vertices into clip and screen space, clip codes and polygon clipping.
#include <algorithm>
#include <cstring>

#include "engine/display/geDisplay.h"

namespace {

// Vertices are arrays of 32-bit words holding floats and colours side by side; memcpy moves the
// bits without breaking the aliasing rules.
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
enum {
  TV_CX,
  TV_CY,
  TV_CZ,
  TV_CW,
  // These four words are copied whole from the source and never interpolated.
  TV_C0,
  TV_C1,
  TV_C2,
  TV_C3,
  // TransformVertices writes these four slots only when the clip code is 0; otherwise they keep
  // their former contents.
  TV_SX,
  TV_SY,
  TV_SZ,
  TV_RW,
  TV_U,
  TV_V,
  // 0 means inside, 64 a zero w and 255 a vertex made by clipping; other values are sums of the
  // ClipCode bits.
  TV_CODE,
  TV_SIZE
};
static_assert(TV_SIZE == GE_SOFT_VERTEX_VALUES, "a transformed vertex is 15 values");

}  // namespace

// The display keeps ownership: the buffer lives until FreeVertexBuffers, and callers must not
// delete it. Data starts zeroed with one word to spare, so 4 vertices take 61 words and an empty
// buffer still has a valid data pointer.
geSoftVertexBuffer* geDisplay::CreateVertexBuffer(int vertexCount, int, uint32_t format, int,
                                                  geSoftVertexBuffer** out) {
  if (vertexCount < 0) vertexCount = 0;
  geSoftVertexBuffer* b =
      new geSoftVertexBuffer{vertexCount, format, 0, new uint32_t[(size_t)vertexCount * TV_SIZE + 1]()};
  // Only the list of pointers moves as it grows; the buffers stay in place, so pointers handed out
  // earlier remain good.
  geSoftVertexBuffer** grown = new geSoftVertexBuffer*[m_vertexBufferCount + 1];
  std::copy(m_vertexBuffers, m_vertexBuffers + m_vertexBufferCount, grown);
  grown[m_vertexBufferCount++] = b;
  delete[] m_vertexBuffers;
  m_vertexBuffers = grown;
  if (out) *out = b;
  return b;
}

// Ownership is checked by address before the buffer is touched, so null or a foreign pointer gets
// 0x80000000. Vertices that still fit are kept and added ones are zero. The data moves even if the
// size is unchanged, so pointers fetched earlier through GetVertexBufferData dangle.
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

uint32_t* geDisplay::GetVertexBufferData(geSoftVertexBuffer* buffer) {
  return buffer ? buffer->data : nullptr;
}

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

// The earliest created buffer wins when several share a format.
uint32_t* geDisplay::FindVertexBufferData(uint32_t format) {
  for (int i = 0; i < m_vertexBufferCount; ++i)
    if (m_vertexBuffers[i]->format == format) return m_vertexBuffers[i]->data;
  return m_defaultBuffer.data;
}

// A source vertex is 12 words: position in 0 to 2, the copied words in 6 to 9, texture coordinates
// in 10 and 11; words 3 to 5 are not read.
bool geDisplay::TransformVertices(const uint32_t* source, uint32_t* target, int count, const Matrix44* m) {
  if (!source || !target || count <= 0) return false;
  for (int i = 0; i < count; ++i) {
    const uint32_t* s = source + i * 12;
    uint32_t* t = target + i * TV_SIZE;
    geVector4 p{F(s[0]), F(s[1]), F(s[2]), 1.0f}, c;
    Vec4Transform(&c, m, &p);
    float x = c.x, y = c.y;
    // The turn comes before the clip codes, so codes and screen positions both refer to the turned
    // picture. The point (1, 0) becomes (0, -1), (-1, 0) or (0, 1) for orientations 1, 2 and 3.
    switch (m_orientation) {
      case 1:
        x = c.y;
        y = -c.x;
        break;
      case 2:
        x = -c.x;
        y = -c.y;
        break;
      case 3:
        x = -c.y;
        y = c.x;
        break;
      default:
        break;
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
    // Code 0 rules out w = 0, so the divisions are defined. With x = 1, w = 2 and 320 for both
    // half width and centre, screen x is 0.5 * 320 + 320 = 480.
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
  // The count referred to vertices of the previous stream.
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

// Products are only marked stale here; UpdateTransforms rebuilds them when they are next needed. A
// null matrix or unknown type changes no matrix but still forces that rebuild.
void geDisplay::SetTransform(int type, const Matrix44* m) {
  if (m) {
    switch (type) {
      case 0:
        m_world = *m;
        break;
      case 1:
        m_view = *m;
        break;
      case 2:
        m_projection = *m;
        break;
      case 3:
        m_textureMatrix = *m;
        break;
      default:
        break;
    }
  }
  m_transformsCurrent = false;
}

// The view-projection product has to come first, since the second multiplication takes it as
// input.
void geDisplay::UpdateTransforms() {
  ::MatrixMultiply(m_viewProjection, m_view, m_projection);
  ::MatrixMultiply(m_worldViewProjection, m_world, m_viewProjection);
  m_transformsCurrent = true;
}

void geDisplay::DrawTriangleHook(const uint32_t*, const uint32_t*, const uint32_t*, int, int,
                                 gfxBaseTexture*) {}

namespace {

enum ClipMode { CLIP_COLOR, CLIP_DEPTH, CLIP_TEXTURE };

// A new vertex between a and b; colours are taken from the inside one of the two.
void Lerp(const uint32_t* a, const uint32_t* b, float t, uint32_t* out, ClipMode mode, bool clipSpace,
          const uint32_t* inside) {
  auto mix = [&](int k) { out[k] = U(F(a[k]) + (F(b[k]) - F(a[k])) * t); };
  // Near-plane cuts happen before projection and mix x, y, z and w; cuts at the screen edges mix
  // the projected x and y.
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
  // ClipCodeAll gives at most 64, so 255 cannot be confused with a computed code.
  out[TV_CODE] = 255;
}

}  // namespace

// Cuts the polygon against the near plane in clip space, projects it, then cuts it at four screen
// edges, passing vertices to and fro between two work arrays. A triangle can gain one vertex per
// cut and leave with 8, so v needs room beyond count, for 24 vertices at most. Returns the new
// count, or 0 when nothing is left.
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
  // One edge can add two vertices, its inside start and a crossing point, hence the limit one
  // short of the array's size.
  for (int i = 0; i < n && m < kMax * 2 - 1; ++i) {
    const uint32_t* a = work[cur][i];
    const uint32_t* b = work[cur][(i + 1) % n];
    if (inside(a)) std::memcpy(work[1 - cur][m++], a, sizeof(uint32_t) * TV_SIZE);
    if (inside(a) != inside(b)) {
      // The distances have opposite signs here, so the divisor cannot be zero: 3 and -1 give t =
      // 0.75.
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
    // Nothing has been copied back yet, so the caller's vertices are unchanged on this exit.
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
    // Edges 0 to 3 test bits 4, 8, 1 and 2, the ones ClipCodeScreenX and ClipCodeScreenY set for
    // the same entries of m_clipVolume.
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
        // Interpolation may round to just beside the edge; storing the bound itself puts the new
        // vertex exactly on it.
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
int geDisplay::ClipPolygonTexture(uint32_t* v, int count) {
  return ClipPolygon(this, v, count, CLIP_TEXTURE);
}

// Comparing with w avoids a division. A negative w can set both bits: x = 0 with w = -1 gives 12.
uint32_t geDisplay::ClipCodeX(const float* v) { return (v[0] < -v[3] ? 4u : 0u) + (v[0] > v[3] ? 8u : 0u); }
uint32_t geDisplay::ClipCodeY(const float* v) { return (v[1] < -v[3] ? 1u : 0u) + (v[1] > v[3] ? 2u : 0u); }
uint32_t geDisplay::ClipCodeScreenX(const float* v) {
  return (v[0] < m_clipVolume[0] ? 4u : 0u) + (v[0] > m_clipVolume[1] ? 8u : 0u);
}
uint32_t geDisplay::ClipCodeScreenY(const float* v) {
  return (v[1] < m_clipVolume[2] ? 1u : 0u) + (v[1] > m_clipVolume[3] ? 2u : 0u);
}
uint32_t geDisplay::ClipCodeFar(const float* v) { return v[2] > m_clipVolume[5] ? 32u : 0u; }
// The bits are distinct, so adding them works like OR: x = 3, y = 0, z = -5, w = 2 gives 8 + 16 =
// 24.
uint32_t geDisplay::ClipCodeAll(const float* v) {
  if (v[3] == 0.0f) return 64u;
  return ClipCodeX(v) + ClipCodeY(v) + (v[2] < -v[3] ? 16u : 0u) + (v[2] > v[3] ? 32u : 0u);
}
