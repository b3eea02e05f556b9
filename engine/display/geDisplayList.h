#pragma once
// A small batch of vertices (and, for the indexed types, 16-bit indices) of
// one primitive type and one flexible vertex format, filled on the processor
// side and drawn with one call. geDisplayListDX keeps it in device buffers.
//
// The texture is the address of a device-texture handle, a void* holding a
// gfxTexture* (normally &geTexture::m_deviceTexture): the list reads the
// handle when it draws, so a texture re-created after a reset is picked up.
#include <cstdint>

class geDisplay;

class geDisplayList {
 public:
  geDisplayList(geDisplay* display, int primitiveType, uint32_t vertexFormat, int capacity, void* texture,
                int sizeValue);
  virtual ~geDisplayList();
  geDisplayList(const geDisplayList&) = delete;
  geDisplayList& operator=(const geDisplayList&) = delete;

  virtual void Render();
  virtual int Reset(float depth);
  virtual int Clear();
  virtual void InvalidateDeviceObjects();
  virtual void DeleteDeviceObjects();
  virtual void RestoreDeviceObjects();
  virtual void Lock();
  virtual void Unlock();
  virtual void Upload();

  // Appends. Each returns the number of the first vertex it wrote, or -1
  // when the points would take the list past its capacity (nothing is added).
  // Screen-space points: xy holds two floats per point, xyz three; uv two; normals three.
  int AddScreenPoints(const float* xy, int count, uint32_t colour);
  int AddScreenLineStrip(const float* xy, int count, uint32_t colour);
  int AddScreenLines(const float* xy, int count, uint32_t colour);
  int AddScreenPolygon(const float* xy, int count, uint32_t colour);
  int AddScreenPolygonZ(const float* xyz, int count, uint32_t colour);
  int AddScreenTexturedPolygon(const float* xy, const float* uv, int count);
  int AddScreenTexturedPolygonZ(const float* xyz, const float* uv, int count);
  int AddScreenColouredTexturedPolygon(const float* xy, const float* uv, int count, uint32_t colour);
  int AddScreenColouredTexturedPolygonZ(const float* xyz, const float* uv, int count, uint32_t colour);
  int AddLines(const float* xyz, int count, uint32_t colour);
  int AddVertices(const float* xyz, int count, uint32_t colour);
  int AddPolygon(const float* xyz, int count, uint32_t colour);
  int AddTexturedPolygon(const float* xyz, const float* uv, int count);
  int AddLitTexturedPolygon(const float* xyz, const float* normals, const float* uv, int count);

  // Vertex size of a supported format (0x42, 0x44, 0x102, 0x104, 0x112, 0x144), else 0.
  static int VertexSize(uint32_t format);
  static bool IsIndexedType(int primitiveType);

  geDisplay* m_display;
  bool m_locked = false;
  uint32_t m_vertexFormat;
  void* m_texture;
  int m_primitiveType;
  int m_sizeValue;
  int m_vertexCount = 0;
  int m_indexCount = 0;
  int m_vertexSize;
  int m_capacity;
  uint8_t* m_vertices = nullptr;
  uint16_t* m_indices = nullptr;
  bool m_dirty = true;
  float m_depth = 0.01f;
  bool m_indexed;

 protected:
  enum IndexRule { INDEX_NONE, INDEX_PAIRS, INDEX_FAN };
  // Writes count vertices from the parts given (screen vertices get +0.5 and
  // rhw 1) and the indices of the rule; returns the first vertex or -1.
  int Append(int primitiveType, int count, const float* pos, int posDims, bool screen, bool useDepth,
             const float* normals, const uint32_t* colour, const float* uv, IndexRule rule);
};
