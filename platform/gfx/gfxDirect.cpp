/*
 * Answers what the display can do and makes devices on it, using SDL's video subsystem. Create
 * starts that subsystem and loads the display modes into an array, which the mode count and
 * enumeration then search by format. The format and device checks are fixed rules that do not ask
 * the driver; only the multisample check probes it, on first need, and keeps the answer.
 * CreateDevice runs that check before handing over to gfxDevice::Create. The object counts its
 * references, and the last Release deletes it and gives the video subsystem back.
 */
#include "platform/gfx/gfxDirect.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxMultiSample.h"

namespace {
// Sorts SDL formats by their bits per pixel alone: 24, 30 and 32 all become X8R8G8B8, and 8 or 12
// become unknown. The order of the channels is not looked at.
uint32_t FormatOfSDL(uint32_t sdlFormat) {
  int bpp = SDL_BITSPERPIXEL(sdlFormat);
  if (bpp >= 24) return GFXFMT_X8R8G8B8;
  if (bpp == 16) return GFXFMT_R5G6B5;
  if (bpp == 15) return GFXFMT_X1R5G5B5;
  return GFXFMT_UNKNOWN;
}
// The colour formats a texture may have, compressed ones included; CheckDeviceFormat relies on
// this list.
bool TextureFormat(uint32_t f) {
  switch (f) {
    case GFXFMT_A8R8G8B8:
    case GFXFMT_X8R8G8B8:
    case GFXFMT_R5G6B5:
    case GFXFMT_X1R5G5B5:
    case GFXFMT_A1R5G5B5:
    case GFXFMT_A4R4G4B4:
    case GFXFMT_A8:
    case GFXFMT_L8:
    case GFXFMT_A8L8:
    case GFXFMT_DXT1:
    case GFXFMT_DXT3:
    case GFXFMT_DXT5:
      return true;
    default:
      return false;
  }
}
bool DepthFormat(uint32_t f) {
  return f == GFXFMT_D16 || f == GFXFMT_D24X8 || f == GFXFMT_D24S8 || f == GFXFMT_D32;
}
}  // namespace

// The caller gets the first reference, as the count starts at 1. A wrong version is refused before
// SDL is touched, and a failed start leaves nothing to shut down.
gfxDirect* gfxDirect::Create(uint32_t sdkVersion) {
  if (sdkVersion != GFX_SDK_VERSION) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "gfxDirect: SDL video failed: %s\n", SDL_GetError());
    return nullptr;
  }
  gfxDirect* d = new gfxDirect;
  d->LoadModes();
  return d;
}

gfxDirect::gfxDirect() = default;

// Matches the one SDL_InitSubSystem call in Create; SDL counts these, so other users of video keep
// it running.
gfxDirect::~gfxDirect() {
  delete[] m_modes;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t gfxDirect::AddRef() { return ++m_refs; }

// The count is copied before the delete, because the member is gone afterwards.
uint32_t gfxDirect::Release() {
  uint32_t left = --m_refs;
  if (left == 0) delete this;
  return left;
}

// Rebuilds the list from the first display. An SDL error gives a negative count, so the loop does
// not run and the desktop mode is tried. If that fails too, the list is left empty.
void gfxDirect::LoadModes() {
  delete[] m_modes;
  m_modes = nullptr;
  m_modeCount = 0;
  int n = SDL_GetNumDisplayModes(0);
  std::vector<gfxDisplayMode> modes;
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode m;
    // A driver may list a mode of no size and format (SDL's off-screen one
    // does): it is no mode, and the desktop's stands in when none is left.
    if (SDL_GetDisplayMode(0, i, &m) != 0 || m.w <= 0 || m.h <= 0 || m.format == SDL_PIXELFORMAT_UNKNOWN)
      continue;
    modes.push_back(
        gfxDisplayMode{(uint32_t)m.w, (uint32_t)m.h, (uint32_t)m.refresh_rate, FormatOfSDL(m.format)});
  }
  if (modes.empty()) {
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(0, &m) == 0)
      modes.push_back(
          gfxDisplayMode{(uint32_t)m.w, (uint32_t)m.h, (uint32_t)m.refresh_rate, FormatOfSDL(m.format)});
  }
  // One spare element keeps the array from having zero length; m_modeCount does not include it.
  m_modes = new gfxDisplayMode[modes.size() + 1];
  for (size_t i = 0; i < modes.size(); ++i) m_modes[i] = modes[i];
  m_modeCount = (uint32_t)modes.size();
}

// Copies the given modes over the real ones. The count of 0 reads the display again, so a real
// mode list never has to be kept aside.
void gfxDirect::OverrideModes(const gfxDisplayMode* modes, uint32_t count) {
  if (count == 0) {
    m_overridden = false;
    LoadModes();
    return;
  }
  delete[] m_modes;
  m_modes = new gfxDisplayMode[count];
  for (uint32_t i = 0; i < count; ++i) m_modes[i] = modes[i];
  m_modeCount = count;
  m_overridden = true;
}

uint32_t gfxDirect::GetAdapterCount() const {
  int n = SDL_GetNumVideoDisplays();
  return n > 0 ? 1 : 0;  // one adapter drives all displays; the first display is its monitor
}

// The structure is cleared first, and snprintf cuts a long name to the field's size and still
// terminates it.
GFXRESULT gfxDirect::GetAdapterIdentifier(uint32_t adapter, uint32_t, gfxAdapterIdentifier* out) const {
  if (adapter >= GetAdapterCount() || !out) return GFXERR_INVALIDCALL;
  *out = gfxAdapterIdentifier{};
  std::snprintf(out->Driver, sizeof(out->Driver), "OpenGL (%s)", SDL_GetCurrentVideoDriver());
  const char* name = SDL_GetDisplayName(0);
  std::snprintf(out->Description, sizeof(out->Description), "%s", name ? name : "display");
  std::snprintf(out->DeviceName, sizeof(out->DeviceName), "display0");
  return GFX_OK;
}

// Reports the desktop's mode, which OverrideModes does not affect. A format that FormatOfSDL
// cannot place is given as X8R8G8B8, so the caller always has a usable one.
GFXRESULT gfxDirect::GetAdapterDisplayMode(uint32_t adapter, gfxDisplayMode* out) const {
  if (adapter >= GetAdapterCount() || !out) return GFXERR_INVALIDCALL;
  SDL_DisplayMode m;
  if (SDL_GetDesktopDisplayMode(0, &m) != 0) return GFXERR_NOTAVAILABLE;
  *out = gfxDisplayMode{(uint32_t)m.w, (uint32_t)m.h, (uint32_t)m.refresh_rate, FormatOfSDL(m.format)};
  if (out->Format == GFXFMT_UNKNOWN) out->Format = GFXFMT_X8R8G8B8;
  return GFX_OK;
}

uint32_t gfxDirect::GetAdapterModeCount(uint32_t adapter, uint32_t format) const {
  if (adapter >= GetAdapterCount()) return 0;
  uint32_t n = 0;
  for (uint32_t i = 0; i < m_modeCount; ++i)
    if (m_modes[i].Format == format) ++n;
  return n;
}

// The index counts only modes of the wanted format, since n advances only after the format
// matches. With formats X8R8G8B8, R5G6B5, X8R8G8B8, mode 1 of X8R8G8B8 is the third entry. An
// index past the last match is refused, which ends an enumeration.
GFXRESULT gfxDirect::EnumAdapterModes(uint32_t adapter, uint32_t format, uint32_t mode,
                                      gfxDisplayMode* out) const {
  if (adapter >= GetAdapterCount() || !out) return GFXERR_INVALIDCALL;
  uint32_t n = 0;
  for (uint32_t i = 0; i < m_modeCount; ++i)
    if (m_modes[i].Format == format && n++ == mode) {
      *out = m_modes[i];
      return GFX_OK;
    }
  return GFXERR_INVALIDCALL;
}

// The limits are the default values of gfxCaps; only the type and adapter are filled in here.
GFXRESULT gfxDirect::GetDeviceCaps(uint32_t adapter, uint32_t type, gfxCaps* out) const {
  if (adapter >= GetAdapterCount() || !out) return GFXERR_INVALIDCALL;
  if (type != GFXDEVTYPE_HAL) return GFXERR_NOTAVAILABLE;
  *out = gfxCaps{};
  out->DeviceType = type;
  out->AdapterOrdinal = adapter;
  return GFX_OK;
}

// The back buffer must have the display's format or be A8R8G8B8. On an R5G6B5 display, R5G6B5
// passes and X8R8G8B8 does not. Whether it is windowed makes no difference.
GFXRESULT gfxDirect::CheckDeviceType(uint32_t adapter, uint32_t type, uint32_t displayFormat,
                                     uint32_t backBufferFormat, int32_t) const {
  if (adapter >= GetAdapterCount() || type != GFXDEVTYPE_HAL) return GFXERR_NOTAVAILABLE;
  bool display =
      displayFormat == GFXFMT_X8R8G8B8 || displayFormat == GFXFMT_R5G6B5 || displayFormat == GFXFMT_X1R5G5B5;
  bool back = backBufferFormat == displayFormat || backBufferFormat == GFXFMT_A8R8G8B8;
  return display && back ? GFX_OK : GFXERR_NOTAVAILABLE;
}

// Depth usage is looked at first, as it decides which list the format is checked against.
GFXRESULT gfxDirect::CheckDeviceFormat(uint32_t adapter, uint32_t type, uint32_t, uint32_t usage,
                                       uint32_t resourceType, uint32_t format) const {
  if (adapter >= GetAdapterCount() || type != GFXDEVTYPE_HAL) return GFXERR_NOTAVAILABLE;
  if (usage & GFXUSAGE_DEPTHSTENCIL) return DepthFormat(format) ? GFX_OK : GFXERR_NOTAVAILABLE;
  if (resourceType == GFXRTYPE_TEXTURE) return TextureFormat(format) ? GFX_OK : GFXERR_NOTAVAILABLE;
  return TextureFormat(format) ? GFX_OK : GFXERR_NOTAVAILABLE;
}

GFXRESULT gfxDirect::CheckDepthStencilMatch(uint32_t adapter, uint32_t type, uint32_t, uint32_t,
                                            uint32_t depthFormat) const {
  if (adapter >= GetAdapterCount() || type != GFXDEVTYPE_HAL) return GFXERR_NOTAVAILABLE;
  return DepthFormat(depthFormat) ? GFX_OK : GFXERR_NOTAVAILABLE;
}

// Type 0 is supported without a probe. Other types need an exact match: if the probe found 2, 4
// and 8, then 4 passes and 3 does not. The quality count is written for supported and unsupported
// types, but not when the adapter or device type is refused.
GFXRESULT gfxDirect::CheckDeviceMultiSampleType(uint32_t adapter, uint32_t type, uint32_t, int32_t,
                                                uint32_t multiSampleType, uint32_t* qualityLevels) const {
  if (adapter >= GetAdapterCount() || type != GFXDEVTYPE_HAL) return GFXERR_NOTAVAILABLE;
  if (multiSampleType != 0 && !m_samplesProbed) {
    // Probing is put off until a caller first asks for multisampling. The flag is separate from
    // the list, so an empty result is not probed again.
    m_sampleCounts = gfxProbeSampleCounts();
    m_samplesProbed = true;
  }
  const bool supported = multiSampleType == 0 || std::find(m_sampleCounts.begin(), m_sampleCounts.end(),
                                                           multiSampleType) != m_sampleCounts.end();
  if (qualityLevels) *qualityLevels = supported ? 1 : 0;
  return supported ? GFX_OK : GFXERR_NOTAVAILABLE;
}

// With parameters given, a device type other than HAL already fails in the multisample check and
// comes back as GFXERR_INVALIDCALL. Null parameters skip that check and go on to
// gfxDevice::Create.
GFXRESULT gfxDirect::CreateDevice(uint32_t adapter, uint32_t type, gfxWindowHandle focus,
                                  uint32_t behaviourFlags, gfxPresentParameters* params, gfxDevice** out) {
  if (adapter >= GetAdapterCount()) return GFXERR_INVALIDCALL;
  if (params && GFX_FAILED(CheckDeviceMultiSampleType(adapter, type, params->BackBufferFormat,
                                                      params->Windowed, params->MultiSampleType, nullptr)))
    return GFXERR_INVALIDCALL;
  return gfxDevice::Create(this, adapter, type, focus, behaviourFlags, params, out);
}
