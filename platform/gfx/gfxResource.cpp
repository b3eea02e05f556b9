#include "platform/gfx/gfxResource.h"

#include "platform/gfx/gfxDevice.h"

gfxResource::gfxResource(gfxDevice* device, uint32_t pool) : m_device(device), m_pool(pool) {
  // A resource keeps its device (and so the GL context) alive.
  m_device->AddRef();
  m_device->TrackResource(this, true);
}

gfxResource::~gfxResource() {
  m_device->TrackResource(this, false);
  m_device->Release();
}

uint32_t gfxResource::AddRef() { return ++m_refs; }

uint32_t gfxResource::Release() {
  if (m_refs == 0) return 0;
  uint32_t left = --m_refs;
  if (left == 0) delete this;
  return left;
}
