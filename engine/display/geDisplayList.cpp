/*
 * Collects shapes as vertices and 16-bit indices in system memory, so that many can be handled as
 * one batch. The Add methods choose a primitive type, a coordinate kind and an index rule, and
 * pass them to Append, which does the writing. The vertex format is fixed at construction and must
 * match the Add method used, while the primitive type follows the latest call, so a list should
 * hold one kind of shape. Reset empties the list and sets the starting depth, from which screen
 * shapes without their own depth step down. Changes set m_dirty; Render and Upload do nothing
 * here.
 */
#include "engine/display/geDisplayList.h"

#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "platform/gfx/gfxTypes.h"

geDisplayList::geDisplayList(geDisplay* display, int primitiveType, uint32_t vertexFormat, int capacity,
                             void* texture, int sizeValue)
    : m_display(display),
      m_vertexFormat(vertexFormat),
      m_texture(texture),
      m_primitiveType(primitiveType),
      m_sizeValue(sizeValue),
      m_vertexSize(VertexSize(vertexFormat)),
      m_capacity(capacity < 0 ? 0 : capacity),
      m_indexed(IsIndexedType(primitiveType)) {
  if (m_vertexSize == 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "geDisplayList - vertex format %x is not supported", vertexFormat);
    // With no room, an unsupported format yields an empty list to which Append adds nothing.
    m_capacity = 0;
  }
  m_vertices = new uint8_t[(size_t)m_capacity * (size_t)m_vertexSize + 1]();
  // Three indices per vertex are always enough: a fan of 100 vertices needs 98 * 3 = 294, and
  // pairs need one per vertex. The extra element keeps the array from having zero length.
  if (m_indexed) m_indices = new uint16_t[(size_t)m_capacity * 3 + 1]();
}

geDisplayList::~geDisplayList() {
  delete[] m_vertices;
  delete[] m_indices;
}

// The size must agree with what Append writes. AddScreenColouredTexturedPolygon, for example,
// writes four position floats, a colour and two texture coordinates, which is 28 bytes.
int geDisplayList::VertexSize(uint32_t format) {
  switch (format) {
    case 0x42:
      return 16;
    case 0x44:
      return 20;
    case 0x102:
      return 20;
    case 0x104:
      return 24;
    case 0x112:
      return 32;
    case 0x144:
      return 28;
    default:
      return 0;
  }
}

// Points and line strips are drawn in vertex order, so they need no indices.
bool geDisplayList::IsIndexedType(int type) { return type != GFXPT_POINTLIST && type != GFXPT_LINESTRIP; }

void geDisplayList::Render() {}

// Only the counters go back; the arrays stay allocated and are overwritten by later calls.
int geDisplayList::Reset(float depth) {
  m_depth = depth;
  m_vertexCount = 0;
  m_indexCount = 0;
  m_locked = false;
  m_dirty = true;
  return 0;
}

int geDisplayList::Clear() { return Reset(0.01f); }
void geDisplayList::InvalidateDeviceObjects() {}
void geDisplayList::DeleteDeviceObjects() {}
void geDisplayList::RestoreDeviceObjects() { m_dirty = true; }
void geDisplayList::Lock() { m_locked = true; }
void geDisplayList::Unlock() { m_locked = false; }
void geDisplayList::Upload() {}

// Returns the number of the first new vertex, or -1 with the list unchanged. A shape that does not
// fit is refused whole, not cut short.
int geDisplayList::Append(int primitiveType, int count, const float* pos, int posDims, bool screen,
                          bool useDepth, const float* normals, const uint32_t* colour, const float* uv,
                          IndexRule rule) {
  if (count <= 0 || !pos || m_vertexSize == 0) return -1;
  if (m_vertexCount + count > m_capacity) return -1;
  int first = m_vertexCount;
  m_primitiveType = primitiveType;
  m_indexed = IsIndexedType(primitiveType);
  // A list built for points or strips gets its index array at the first shape that needs one.
  if (m_indexed && !m_indices) m_indices = new uint16_t[(size_t)m_capacity * 3 + 1]();
  m_dirty = true;
  for (int i = 0; i < count; ++i) {
    float f[12];
    int n = 0;
    const float* p = pos + i * posDims;
    if (screen) {
      f[n++] = p[0] + 0.5f;
      f[n++] = p[1] + 0.5f;
      // Two-dimensional input has no third value to read, so callers passing two floats per point
      // must set useDepth.
      f[n++] = useDepth ? m_depth : p[2];
      f[n++] = 1.0f;
    } else {
      f[n++] = p[0];
      f[n++] = p[1];
      f[n++] = p[2];
    }
    if (normals) {
      f[n++] = normals[i * 3];
      f[n++] = normals[i * 3 + 1];
      f[n++] = normals[i * 3 + 2];
    }
    // The colour's bits are copied unchanged into a float slot; a conversion to float would alter
    // them.
    if (colour) std::memcpy(&f[n++], colour, 4);
    if (uv) {
      f[n++] = uv[i * 2];
      f[n++] = uv[i * 2 + 1];
    }
    // Limits the copy to one vertex, so a shape with more data than the format holds loses its
    // last values and does not run into the next vertex.
    int bytes = n * 4 < m_vertexSize ? n * 4 : m_vertexSize;
    std::memcpy(m_vertices + (size_t)(first + i) * m_vertexSize, f, (size_t)bytes);
  }
  m_vertexCount += count;
  // Each such call moves the next shape slightly nearer, so later ones lie in front. From the 0.01
  // set by Clear, about 1000 calls bring the depth to zero.
  if (useDepth) m_depth -= 0.00001f;
  if (m_indexed && m_indices) {
    if (rule == INDEX_PAIRS) {
      for (int i = 0; i + 1 < count; i += 2) {
        m_indices[m_indexCount++] = (uint16_t)(first + i);
        m_indices[m_indexCount++] = (uint16_t)(first + i + 1);
      }
    } else if (rule == INDEX_FAN) {
      // Triangles share the first vertex, which covers a convex polygon. Five points starting at
      // vertex 10 give 10,11,12, then 10,12,13 and 10,13,14.
      for (int i = 1; i + 1 < count; ++i) {
        m_indices[m_indexCount++] = (uint16_t)first;
        m_indices[m_indexCount++] = (uint16_t)(first + i);
        m_indices[m_indexCount++] = (uint16_t)(first + i + 1);
      }
    }
  }
  return first;
}

int geDisplayList::AddScreenPoints(const float* xy, int n, uint32_t c) {
  return Append(GFXPT_POINTLIST, n, xy, 2, true, true, nullptr, &c, nullptr, INDEX_NONE);
}
int geDisplayList::AddScreenLineStrip(const float* xy, int n, uint32_t c) {
  return Append(GFXPT_LINESTRIP, n, xy, 2, true, true, nullptr, &c, nullptr, INDEX_NONE);
}
int geDisplayList::AddScreenLines(const float* xy, int n, uint32_t c) {
  return Append(GFXPT_LINELIST, n, xy, 2, true, true, nullptr, &c, nullptr, INDEX_PAIRS);
}
int geDisplayList::AddScreenPolygon(const float* xy, int n, uint32_t c) {
  return Append(GFXPT_TRIANGLELIST, n, xy, 2, true, true, nullptr, &c, nullptr, INDEX_FAN);
}
// The Z variants take the depth from the caller's third coordinate and leave m_depth as it is.
int geDisplayList::AddScreenPolygonZ(const float* xyz, int n, uint32_t c) {
  return Append(GFXPT_TRIANGLELIST, n, xyz, 3, true, false, nullptr, &c, nullptr, INDEX_FAN);
}
int geDisplayList::AddScreenTexturedPolygon(const float* xy, const float* uv, int n) {
  return Append(GFXPT_TRIANGLELIST, n, xy, 2, true, true, nullptr, nullptr, uv, INDEX_FAN);
}
int geDisplayList::AddScreenTexturedPolygonZ(const float* xyz, const float* uv, int n) {
  return Append(GFXPT_TRIANGLELIST, n, xyz, 3, true, false, nullptr, nullptr, uv, INDEX_FAN);
}
int geDisplayList::AddScreenColouredTexturedPolygon(const float* xy, const float* uv, int n, uint32_t c) {
  return Append(GFXPT_TRIANGLELIST, n, xy, 2, true, true, nullptr, &c, uv, INDEX_FAN);
}
int geDisplayList::AddScreenColouredTexturedPolygonZ(const float* xyz, const float* uv, int n, uint32_t c) {
  return Append(GFXPT_TRIANGLELIST, n, xyz, 3, true, false, nullptr, &c, uv, INDEX_FAN);
}
int geDisplayList::AddLines(const float* xyz, int n, uint32_t c) {
  return Append(GFXPT_LINELIST, n, xyz, 3, false, false, nullptr, &c, nullptr, INDEX_PAIRS);
}
int geDisplayList::AddVertices(const float* xyz, int n, uint32_t c) {
  return Append(GFXPT_LINESTRIP, n, xyz, 3, false, false, nullptr, &c, nullptr, INDEX_NONE);
}
int geDisplayList::AddPolygon(const float* xyz, int n, uint32_t c) {
  return Append(GFXPT_TRIANGLELIST, n, xyz, 3, false, false, nullptr, &c, nullptr, INDEX_FAN);
}
int geDisplayList::AddTexturedPolygon(const float* xyz, const float* uv, int n) {
  return Append(GFXPT_TRIANGLELIST, n, xyz, 3, false, false, nullptr, nullptr, uv, INDEX_FAN);
}
// Writes three position floats, three for the normal and two texture coordinates, 32 bytes in all,
// so the list needs a 32-byte format.
int geDisplayList::AddLitTexturedPolygon(const float* xyz, const float* normals, const float* uv, int n) {
  return Append(GFXPT_TRIANGLELIST, n, xyz, 3, false, false, normals, nullptr, uv, INDEX_FAN);
}
