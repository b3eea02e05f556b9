/*
 * Declares the device-backed list, whose buffers follow the base class's processor-side arrays.
 */
#pragma once
// A display list kept in device vertex and index buffers.
#include "engine/display/geDisplayList.h"

class geDisplayD3D;
class gfxVertexBuffer;
class gfxIndexBuffer;

class geDisplayListDX : public geDisplayList {
 public:
  geDisplayListDX(geDisplayD3D* display, int primitiveType, uint32_t vertexFormat, int capacity,
                  void* texture, int sizeValue);
  ~geDisplayListDX() override;

  void Render() override;
  void InvalidateDeviceObjects() override;
  void DeleteDeviceObjects() override;
  void RestoreDeviceObjects() override;
  void Lock() override;
  void Unlock() override;
  void Upload() override;

  // Chooses pool, usage and lock flags, and whether the buffers outlive InvalidateDeviceObjects;
  // set it before the first Upload.
  bool m_managed = false;
  int m_indexBufferCapacity = 0;
  int m_vertexBufferCapacity = 0;
  // Valid only while m_locked is true.
  void* m_lockedVertices = nullptr;
  void* m_lockedIndices = nullptr;
  geDisplayD3D* m_displayD3D;
  gfxIndexBuffer* m_indexBuffer = nullptr;
  gfxVertexBuffer* m_vertexBuffer = nullptr;

 private:
  // False without a display or while its device is not ready.
  bool Usable();
};
