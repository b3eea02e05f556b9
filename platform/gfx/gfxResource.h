#pragma once
// Base of every object a gfxDevice creates: reference counted, released with
// Release() (never deleted directly). Objects in the default pool count
// against the device: a Reset is refused while any of them is alive.
#include <cstdint>

#include "platform/gfx/gfxTypes.h"

class gfxDevice;

class gfxResource {
 public:
  uint32_t AddRef();
  // Drops one reference and deletes the object at zero; returns the references left.
  uint32_t Release();
  gfxDevice* GetDevice() const { return m_device; }
  uint32_t GetPool() const { return m_pool; }

 protected:
  gfxResource(gfxDevice* device, uint32_t pool);
  virtual ~gfxResource();
  gfxResource(const gfxResource&) = delete;
  gfxResource& operator=(const gfxResource&) = delete;

  gfxDevice* m_device;
  uint32_t m_pool;
  uint32_t m_refs = 1;
};
