#pragma once
// The entry object: adapters, their display modes and what a device on them
// accepts, and device creation. Modes come from the real display (SDL).
#include <cstdint>
#include <vector>

#include "platform/gfx/gfxTypes.h"

class gfxDevice;

constexpr uint32_t GFX_SDK_VERSION = 32;

class gfxDirect {
 public:
  // Returns none when the video subsystem cannot start.
  static gfxDirect* Create(uint32_t sdkVersion);
  uint32_t AddRef();
  uint32_t Release();

  uint32_t GetAdapterCount() const;
  GFXRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags, gfxAdapterIdentifier* out) const;
  GFXRESULT GetAdapterDisplayMode(uint32_t adapter, gfxDisplayMode* out) const;
  // Modes of a format: X8R8G8B8 lists the 24/32-bit modes, R5G6B5 the 16-bit ones.
  uint32_t GetAdapterModeCount(uint32_t adapter, uint32_t format) const;
  GFXRESULT EnumAdapterModes(uint32_t adapter, uint32_t format, uint32_t mode, gfxDisplayMode* out) const;
  GFXRESULT GetDeviceCaps(uint32_t adapter, uint32_t type, gfxCaps* out) const;
  GFXRESULT CheckDeviceType(uint32_t adapter, uint32_t type, uint32_t displayFormat,
                            uint32_t backBufferFormat, int32_t windowed) const;
  // resourceType: 3 texture, 1 surface; usage GFXUSAGE_*.
  GFXRESULT CheckDeviceFormat(uint32_t adapter, uint32_t type, uint32_t adapterFormat, uint32_t usage,
                              uint32_t resourceType, uint32_t format) const;
  GFXRESULT CheckDepthStencilMatch(uint32_t adapter, uint32_t type, uint32_t adapterFormat,
                                   uint32_t renderTargetFormat, uint32_t depthFormat) const;
  // Types 2 to 16 are sample counts, offered when the driver stores that many
  // for the back buffer's colour and depth (asked once); 0 is none; 1 (the
  // non-maskable type) is not offered.
  GFXRESULT CheckDeviceMultiSampleType(uint32_t adapter, uint32_t type, uint32_t format, int32_t windowed,
                                       uint32_t multiSampleType, uint32_t* qualityLevels) const;
  GFXRESULT CreateDevice(uint32_t adapter, uint32_t type, gfxWindowHandle focus, uint32_t behaviourFlags,
                         gfxPresentParameters* params, gfxDevice** out);

  // Test hook: pretend the adapter has only these modes (count 0 restores the real ones).
  void OverrideModes(const gfxDisplayMode* modes, uint32_t count);

 private:
  gfxDirect();
  ~gfxDirect();
  uint32_t m_refs = 1;
  gfxDisplayMode* m_modes = nullptr;
  uint32_t m_modeCount = 0;
  bool m_overridden = false;
  mutable std::vector<uint32_t> m_sampleCounts;
  mutable bool m_samplesProbed = false;
  void LoadModes();
};

constexpr uint32_t GFXRTYPE_SURFACE = 1;
constexpr uint32_t GFXRTYPE_TEXTURE = 3;
