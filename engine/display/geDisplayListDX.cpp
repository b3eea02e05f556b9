/*
 * Copies a processor-side batch into device vertex and index buffers and draws it with one call.
 * Render drives the path: it calls Upload, which sizes the buffers, fills them between Lock and
 * Unlock and clears m_dirty, and then it binds the buffers and draws. When m_dirty is clear,
 * Upload returns at once and the buffers are drawn as they stand. Around a device reset,
 * InvalidateDeviceObjects drops unmanaged buffers and RestoreDeviceObjects marks the list dirty,
 * so the next Render builds them again from the processor-side arrays.
 */
#include "engine/display/geDisplayListDX.h"

#include <cstring>

#include "engine/display/geDisplayD3D.h"
#include "engine/log/geMessageLogger.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxIndexBuffer.h"
#include "platform/gfx/gfxTexture.h"
#include "platform/gfx/gfxVertexBuffer.h"

geDisplayListDX::geDisplayListDX(geDisplayD3D* display, int primitiveType, uint32_t vertexFormat,
                                 int capacity, void* texture, int sizeValue)
    : geDisplayList(display, primitiveType, vertexFormat, capacity, texture, sizeValue),
      m_displayD3D(display) {}

// The buffers have to go here: by the time the base destructor runs, this class's members and
// overrides are out of reach.
geDisplayListDX::~geDisplayListDX() { DeleteDeviceObjects(); }

bool geDisplayListDX::Usable() { return m_displayD3D && m_displayD3D->IsDeviceReady(); }

// Managed buffers stay across a device reset; those in the default pool are released first and
// made again later.
void geDisplayListDX::InvalidateDeviceObjects() {
  if (!m_managed) DeleteDeviceObjects();
}

// Leaves m_dirty alone, so Render draws nothing afterwards until something marks the list dirty,
// as RestoreDeviceObjects does.
void geDisplayListDX::DeleteDeviceObjects() {
  Unlock();
  // A lock that could not be undone through the device is dropped with the buffers.
  if (m_vertexBuffer && m_vertexBuffer->IsLocked()) m_vertexBuffer->Unlock();
  if (m_indexBuffer && m_indexBuffer->IsLocked()) m_indexBuffer->Unlock();
  // Unlock leaves the flag set when the device is not ready or the call fails; left set, it would
  // make each later Lock return early.
  m_locked = false;
  if (m_vertexBuffer) m_vertexBuffer->Release();
  if (m_indexBuffer) m_indexBuffer->Release();
  m_vertexBuffer = nullptr;
  m_indexBuffer = nullptr;
  m_vertexBufferCapacity = 0;
  m_indexBufferCapacity = 0;
}

void geDisplayListDX::RestoreDeviceObjects() {
  if (!m_vertexBuffer) m_dirty = true;
}

// Success shows only in m_locked, which callers must test before they write through the locked
// pointers.
void geDisplayListDX::Lock() {
  if (m_locked || !Usable() || !m_vertexBuffer) return;
  GFXRESULT r = m_vertexBuffer->Lock(0, 0, &m_lockedVertices, m_managed ? 0 : GFXLOCK_DISCARD);
  if (GFX_FAILED(r)) {
    geLogPrintf(g_MessageLogger, 0, 0, "Can't lock vertex buffer - %s", gfxGetErrorString(r));
    return;
  }
  if (m_indexed && m_indexBuffer) {
    r = m_indexBuffer->Lock(0, 0, &m_lockedIndices, m_managed ? 0 : GFXLOCK_DISCARD);
    if (GFX_FAILED(r)) {
      geLogPrintf(g_MessageLogger, 0, 0, "Can't lock index buffer - %s", gfxGetErrorString(r));
      // Undoes the vertex lock, so the two buffers are either both locked or both left unlocked.
      m_vertexBuffer->Unlock();
      return;
    }
  }
  m_locked = true;
}

void geDisplayListDX::Unlock() {
  if (!m_locked || !Usable()) return;
  GFXRESULT r = m_vertexBuffer ? m_vertexBuffer->Unlock() : GFX_OK;
  if (GFX_SUCCEEDED(r) && m_indexed && m_indexBuffer) r = m_indexBuffer->Unlock();
  if (GFX_FAILED(r)) {
    geLogPrintf(g_MessageLogger, 0, 0, "Can't unlock vertex buffer - %s", gfxGetErrorString(r));
    return;
  }
  m_locked = false;
}

// Buffers only grow: one made for 100 vertices is kept for 40 and replaced by one of exactly 120
// when 120 are needed. Both capacities count elements, not bytes.
void geDisplayListDX::Upload() {
  if (!m_dirty) return;
  gfxDevice* device = m_displayD3D ? m_displayD3D->GetDevice() : nullptr;
  if (!device) return;
  // Closes a lock a caller left open, since the buffers may be released below and Lock does
  // nothing while m_locked is set.
  Unlock();
  if (m_vertexBuffer && m_vertexBufferCapacity < m_vertexCount) {
    m_vertexBuffer->Release();
    m_vertexBuffer = nullptr;
  }
  if (m_indexBuffer && m_indexBufferCapacity < m_indexCount) {
    m_indexBuffer->Release();
    m_indexBuffer = nullptr;
  }
  // Usage and pool go together with the flag in Lock: unmanaged buffers are dynamic and locked
  // with discard, managed ones are neither.
  uint32_t usage = GFXUSAGE_WRITEONLY | (m_managed ? 0 : GFXUSAGE_DYNAMIC);
  uint32_t pool = m_managed ? GFXPOOL_MANAGED : GFXPOOL_DEFAULT;
  if (!m_vertexBuffer) {
    GFXRESULT r = device->CreateVertexBuffer((uint32_t)(m_vertexCount * m_vertexSize), usage, m_vertexFormat,
                                             pool, &m_vertexBuffer);
    if (GFX_FAILED(r)) {
      geLogPrintf(g_MessageLogger, 0, 0, "Can't create vertex buffer - %s", gfxGetErrorString(r));
      m_vertexBuffer = nullptr;
      return;
    }
    m_vertexBufferCapacity = m_vertexCount;
  }
  if (m_indexed && !m_indexBuffer && m_indexCount > 0) {
    GFXRESULT r =
        device->CreateIndexBuffer((uint32_t)(m_indexCount * 2), usage, GFXFMT_INDEX16, pool, &m_indexBuffer);
    if (GFX_FAILED(r)) {
      geLogPrintf(g_MessageLogger, 0, 0, "Can't create index buffer - %s", gfxGetErrorString(r));
      m_indexBuffer = nullptr;
      return;
    }
    m_indexBufferCapacity = m_indexCount;
  }
  Lock();
  if (!m_locked) return;
  std::memcpy(m_lockedVertices, m_vertices, (size_t)m_vertexCount * m_vertexSize);
  if (m_indexed && m_lockedIndices && m_indexCount > 0)
    std::memcpy(m_lockedIndices, m_indices, (size_t)m_indexCount * 2);
  Unlock();
  // Reached only after the whole copy, so a failed create or lock leaves the list dirty and the
  // next Render tries again.
  m_dirty = false;
}

void geDisplayListDX::Render() {
  if (m_vertexCount == 0 || !Usable()) return;
  gfxDevice* device = m_displayD3D->GetDevice();
  Upload();
  if (!m_vertexBuffer) return;
  // Upload makes no index buffer for zero indices, so an indexed list without them stops here.
  if (m_indexed && (!m_indexBuffer || m_indexCount == 0)) return;
  GFXRESULT r = device->SetFVF(m_vertexFormat);
  if (GFX_FAILED(r)) {
    geLogPrintf(g_MessageLogger, 0, 0, "Can't set vertex fvf - %s", gfxGetErrorString(r));
    return;
  }
  r = device->SetStreamSource(0, m_vertexBuffer, 0, (uint32_t)m_vertexSize);
  if (GFX_FAILED(r)) {
    geLogPrintf(g_MessageLogger, 0, 0, "Can't set stream source - %s", gfxGetErrorString(r));
    return;
  }
  gfxBaseTexture* tex = nullptr;
  // m_texture is followed once to reach the handle; the handle itself may be null. The two formats
  // named here get no texture even if one was given.
  if (m_vertexFormat != 0x42 && m_vertexFormat != 0x44 && m_texture)
    tex = static_cast<gfxTexture*>(*static_cast<void**>(m_texture));
  // Called with null too, so a texture bound by an earlier draw does not stay on the stage.
  device->SetTexture(0, tex);
  if (m_indexed) {
    r = device->SetIndices(m_indexBuffer);
    if (GFX_FAILED(r)) {
      geLogPrintf(g_MessageLogger, 0, 0, "Can't set indices - %s", gfxGetErrorString(r));
      return;
    }
  }
  switch (m_primitiveType) {
    case GFXPT_POINTLIST:
      r = device->DrawPrimitive(GFXPT_POINTLIST, 0, (uint32_t)m_vertexCount);
      if (GFX_FAILED(r))
        geLogPrintf(g_MessageLogger, 0, 0, "Error drawing point list - %s", gfxGetErrorString(r));
      break;
    case GFXPT_LINELIST:
      // Two indices make a line: 6 indices draw 3 lines.
      r = device->DrawIndexedPrimitive(GFXPT_LINELIST, 0, 0, (uint32_t)m_vertexCount, 0,
                                       (uint32_t)(m_indexCount / 2));
      if (GFX_FAILED(r))
        geLogPrintf(g_MessageLogger, 0, 0, "Error drawing line list - %s", gfxGetErrorString(r));
      break;
    case GFXPT_LINESTRIP:
      // Each vertex after the first adds a segment, so 5 vertices draw 4 lines.
      r = device->DrawPrimitive(GFXPT_LINESTRIP, 0, (uint32_t)(m_vertexCount - 1));
      if (GFX_FAILED(r))
        geLogPrintf(g_MessageLogger, 0, 0, "Error drawing line strip - %s", gfxGetErrorString(r));
      break;
    default:
      // The other types are drawn as indexed triangles, three indices each: 6 indices draw 2.
      r = device->DrawIndexedPrimitive((uint32_t)m_primitiveType, 0, 0, (uint32_t)m_vertexCount, 0,
                                       (uint32_t)(m_indexCount / 3));
      if (GFX_FAILED(r)) geLogPrintf(g_MessageLogger, 0, 0, "Error drawing mesh - %s", gfxGetErrorString(r));
      break;
  }
}
