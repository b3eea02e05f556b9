// geDisplayD3D: construction, device creation with the adapter, device and
// mode enumeration, and the device's capabilities and settings.
#include "engine/display/geDisplayD3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/display/geDisplayD3DDetail.h"
#include "engine/image/geImageLimits.h"
#include "engine/log/geMessageLogger.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxDirect.h"
#include "platform/window/rhWindow.h"

using namespace geDisplayD3DDetail;

namespace {
// Finds the adapters, devices and modes of the machine and creates the device from the chosen one.
// CreateDevice saves the window's style and rectangles, BuildDeviceList fills m_adapters and
// selects a device that can run windowed, and Initialize3DEnvironment turns that selection into
// m_pp and a live device. m_deviceState follows the device and decides what IsDeviceReady answers;
// the capability queries read the same tables and the caps stored at creation. The closing hooks
// are one table of four shared by all displays of this class, called before a display shuts down.
geDisplayD3D::ClosingHook g_closingHooks[4] = {};
}  // namespace

// Hooks fill the table from the front and are never taken out here, so the search meets each
// registered hook before the first empty slot. Adding the same hook twice has no effect; a fifth
// different one is logged and dropped.
void geDisplayD3D::AddClosingHook(ClosingHook hook) {
  for (ClosingHook& h : g_closingHooks) {
    if (h == hook) return;
    if (!h) {
      h = hook;
      return;
    }
  }
  Log(0, "geDisplayD3D::AddClosingHook - no room for another hook");
}

void geDisplayD3D::NotifyClosing() {
  for (ClosingHook h : g_closingHooks)
    if (h) h(this);
}

// Ten zeroed records, the limit BuildDeviceList stops at; the two numbers must stay equal.
geDisplayD3D::geDisplayD3D() : m_adapters(new AdapterInfo[10]()) {
  m_viewMatrix = m_projMatrix = m_worldMatrix = Matrix44::Identity();
}

// The hooks run first, while the device still exists. m_d3d is tested as well because CreateDevice
// can fail after making it and leave it without a device.
geDisplayD3D::~geDisplayD3D() {
  NotifyClosing();
  if (m_device || m_d3d) Term();
  delete[] m_adapters;
}

// --- device

void geDisplayD3D::SetWireframe(bool on) {
  SetRenderState(GFXRS_FILLMODE, on ? GFXFILL_WIREFRAME : GFXFILL_SOLID);
}

// The device pointer alone is not enough: the state must be ready too, and it is not while a
// device is being replaced.
bool geDisplayD3D::IsDeviceReady() { return m_device && m_deviceState == GE_DEVICE_READY; }

// Runs as the last step of Init, which has set m_window. Returns 0, or a negative code once a step
// has failed.
int geDisplayD3D::CreateDevice(const geDisplayInitRecord* record) {
  m_d3d = gfxDirect::Create(GFX_SDK_VERSION);
  if (!m_d3d) {
    Log(0, "ERROR Failed to find D3D compatible device!");
    return GE_E_FAIL;
  }
  m_focusWindow = m_window;
  // Taken before anything touches the window, because Initialize3DEnvironment puts this style back
  // on entering windowed mode.
  m_savedStyle = m_window ? m_window->GetStyle() : 0;
  m_windowed = 1;
  if (m_window) {
    m_window->GetWindowRect(&m_windowRect);
    m_window->GetClientRect(&m_clientRect);
  }
  m_clientWidth = m_clientRect.right - m_clientRect.left;
  m_clientHeight = m_clientRect.bottom - m_clientRect.top;
  // Only the wish is stored; Initialize3DEnvironment brings it into the range the device supports.
  m_multisampleIndex = record ? record->multisampleIndex : 0;
  m_scaledWindow = record ? record->scaledWindow : 0;
  if (BuildDeviceList() < 0) {
    Drop(m_d3d);
    Log(0, "ERROR Failed to find D3D compatible device!");
    return GE_E_FAIL;
  }
  // Unlike the failure above, this one keeps m_d3d, which the destructor then clears through Term.
  if (Initialize3DEnvironment() < 0) {
    Log(0, "ERROR Failed to initialize D3D environment!");
    return GE_E_FAIL;
  }
  Clear();
  OnDeviceCreated();
  return 0;
}

// Fills m_adapters and picks the first device able to run windowed. An adapter without a kept
// device, or a device without modes, does not advance its count, so the next candidate overwrites
// that record.
int geDisplayD3D::BuildDeviceList() {
  m_adapterCount = 0;
  uint32_t adapters = m_d3d->GetAdapterCount();
  for (uint32_t a = 0; a < adapters && m_adapterCount < 10; ++a) {
    AdapterInfo& ai = m_adapters[m_adapterCount];
    ai = AdapterInfo{};
    m_d3d->GetAdapterIdentifier(a, 0, &ai.identifier);
    m_d3d->GetAdapterDisplayMode(a, &ai.desktopMode);
    std::vector<gfxDisplayMode> modes;
    // The desktop format is put in first, so index 0 of formats, flagsOf, depthOf and usable means
    // the desktop. The windowed test further down relies on it.
    std::vector<uint32_t> formats{ai.desktopMode.Format};
    uint32_t n = m_d3d->GetAdapterModeCount(a, GFXFMT_X8R8G8B8);
    for (uint32_t i = 0; i < n && modes.size() < 256; ++i) {
      gfxDisplayMode m;
      // A mode that cannot be read is skipped and does not end the listing.
      if (GFX_FAILED(m_d3d->EnumAdapterModes(a, GFXFMT_X8R8G8B8, i, &m))) continue;
      if (m.Width < 640 || m.Height < 400) continue;
      geLogPrintf(g_MessageLogger, 0, 5,
                  "geDisplayD3D::BuildDeviceList width = %d, height = %d, format = %d, refresh = %d", m.Width,
                  m.Height, m.Format, m.RefreshRate);
      modes.push_back(m);
      if (std::find(formats.begin(), formats.end(), m.Format) == formats.end()) formats.push_back(m.Format);
    }
    // Groups the modes by format, higher format values first, and within a format from small to
    // large: 800 x 600 comes before 1024 x 768 and after 800 x 500.
    std::sort(modes.begin(), modes.end(), [](const gfxDisplayMode& x, const gfxDisplayMode& y) {
      if (x.Format != y.Format) return x.Format > y.Format;
      if (x.Width != y.Width) return x.Width < y.Width;
      return x.Height < y.Height;
    });
    uint32_t types[2] = {GFXDEVTYPE_HAL, GFXDEVTYPE_REF};
    // The reference device is listed only on request, and after the hardware one, so the hardware
    // device is preferred in the final selection.
    int typeCount = m_includeReferenceDevice ? 2 : 1;
    for (int t = 0; t < typeCount && ai.deviceCount < 5; ++t) {
      DeviceInfo& di = ai.devices[ai.deviceCount];
      di = DeviceInfo{};
      if (GFX_FAILED(m_d3d->GetDeviceCaps(a, types[t], &di.caps))) continue;
      di.deviceType = types[t];
      std::strcpy(di.description, t == 0 ? "HAL" : "REF");
      // These three run parallel to formats: creation flags, depth format, and whether both were
      // found.
      std::vector<uint32_t> flagsOf(formats.size(), 0), depthOf(formats.size(), 0);
      std::vector<bool> usable(formats.size(), false);
      for (size_t f = 0; f < formats.size(); ++f) {
        if (GFX_FAILED(m_d3d->CheckDeviceType(a, types[t], formats[f], formats[f], 0))) continue;
        bool hw = (di.caps.DevCaps & GFXDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
        bool pure = (di.caps.DevCaps & GFXDEVCAPS_PUREDEVICE) != 0;
        // Listed in order of preference, from pure hardware to software. Software is always added,
        // so there is at least one try and at most four.
        uint32_t tries[4];
        int nt = 0;
        if (hw && pure) tries[nt++] = GFXCREATE_PUREDEVICE | GFXCREATE_HARDWARE_VERTEXPROCESSING;
        if (hw) tries[nt++] = GFXCREATE_HARDWARE_VERTEXPROCESSING;
        if (hw) tries[nt++] = GFXCREATE_MIXED_VERTEXPROCESSING;
        tries[nt++] = GFXCREATE_SOFTWARE_VERTEXPROCESSING;
        bool accepted = false;
        // Stops at the first try ConfirmDevice does not reject. With the version in this class,
        // which accepts everything, a device with both capability bits gets the pure hardware
        // flags and one with neither gets software.
        for (int k = 0; k < nt && !accepted; ++k)
          if (ConfirmDevice(&di.caps, tries[k], formats[f]) >= 0) {
            flagsOf[f] = tries[k];
            accepted = true;
          }
        if (!accepted) continue;
        // With a depth buffer wanted, a format lacking a matching depth format is unusable, so its
        // modes are left out below.
        if (m_useDepthBuffer && !FindDepthStencilFormat((int)a, types[t], formats[f], &depthOf[f])) continue;
        usable[f] = true;
      }
      for (const gfxDisplayMode& m : modes) {
        // Turns the mode's format into its index, so each mode can take the flags and depth format
        // found for that format.
        size_t f = (size_t)(std::find(formats.begin(), formats.end(), m.Format) - formats.begin());
        if (f >= formats.size() || !usable[f] || di.modeCount >= 256) continue;
        di.modes[di.modeCount++] =
            DeviceMode{m.Width, m.Height, m.Format, m.RefreshRate, flagsOf[f], depthOf[f]};
      }
      di.currentMode = -1;
      for (int i = 0; i < di.modeCount && di.currentMode < 0; ++i)
        if (di.modes[i].width == 640 && di.modes[i].height == 480 &&
            (di.modes[i].format == GFXFMT_R5G6B5 || di.modes[i].format == GFXFMT_X1R5G5B5 ||
             di.modes[i].format == GFXFMT_A1R5G5B5))
          di.currentMode = i;
      for (int i = 0; i < di.modeCount && di.currentMode < 0; ++i)
        if (di.modes[i].width == 640 && di.modes[i].height == 480) {
          for (int j = di.modeCount - 1; j >= 0; --j)
            if (di.modes[j].width == 640 && di.modes[j].height == 480) {
              di.currentMode = j;
              break;
            }
        }
      // Index 0 keeps currentMode valid for any device that has at least one mode; devices without
      // modes are not counted.
      if (di.currentMode < 0) di.currentMode = 0;
      // A window draws in the desktop format, so windowed running depends on index 0 alone. A
      // device that can do it also starts out windowed.
      if (usable[0]) di.canDoWindowed = di.windowed = true;
      if (di.modeCount > 0) {
        if (di.deviceType == GFXDEVTYPE_HAL) {
          const uint32_t combos[4][2] = {{ai.desktopMode.Format, 1},
                                         {ai.desktopMode.Format, 1},
                                         {GFXFMT_A4R4G4B4, 0},
                                         {GFXFMT_A8R8G8B8, 0}};
          for (const auto& c : combos)
            for (uint32_t ms = 0; ms <= 16; ++ms)
              di.multiSampleSupported[ms] = ms != 1 && GFX_SUCCEEDED(m_d3d->CheckDeviceMultiSampleType(
                                                           a, types[t], c[0], (int32_t)c[1], ms, nullptr));
        }
        ++ai.deviceCount;
      }
    }
    // Only now does the record count as filled; otherwise the next adapter is written over it.
    if (ai.deviceCount > 0) ++m_adapterCount;
  }
  if (m_adapterCount == 0) return (int)GE_ERR_NO_COMPATIBLE_DEVICE;
  // The first match in adapter order, then device order, is taken, and its multisampling starts
  // switched off.
  for (int a = 0; a < m_adapterCount; ++a)
    for (int d = 0; d < m_adapters[a].deviceCount; ++d)
      if (m_adapters[a].devices[d].canDoWindowed) {
        m_currentAdapter = a;
        m_adapters[a].currentDevice = d;
        m_adapters[a].devices[d].multiSampleType = 0;
        return 0;
      }
  return (int)GE_ERR_NO_WINDOWED_DEVICE;
}

// Walks the candidates in order and takes the first that has enough depth and stencil bits, exists
// for this display format, and can be paired with a render target of that format. When none fits,
// it returns false and leaves out untouched.
bool geDisplayD3D::FindDepthStencilFormat(int adapter, uint32_t deviceType, uint32_t format, uint32_t* out) {
  struct Candidate {
    uint32_t format;
    // The stencil figure is one more than the bits available, so the test can use >=. Asking for
    // 24 depth and 8 stencil bits passes over D16, D15S1 and D24X8 and reaches D24S8, where 8 >= 9
    // is false.
    int maxDepth, maxStencilPlusOne;
  } const candidates[] = {{GFXFMT_D16, 16, 1},   {GFXFMT_D15S1, 15, 2},   {GFXFMT_D24X8, 24, 1},
                          {GFXFMT_D24S8, 24, 9}, {GFXFMT_D24X4S4, 24, 5}, {GFXFMT_D32, 32, 1}};
  for (const Candidate& c : candidates) {
    if (m_minDepthBits > c.maxDepth || m_minStencilBits >= c.maxStencilPlusOne) continue;
    if (GFX_FAILED(m_d3d->CheckDeviceFormat((uint32_t)adapter, deviceType, format, GFXUSAGE_DEPTHSTENCIL,
                                            GFXRTYPE_SURFACE, c.format)))
      continue;
    if (GFX_FAILED(m_d3d->CheckDepthStencilMatch((uint32_t)adapter, deviceType, format, format, c.format)))
      continue;
    if (out) *out = c.format;
    return true;
  }
  return false;
}

// Replaces any existing device with one for the current adapter, device and mode: old objects go,
// the window style and m_pp are set, the device is made, then its objects are created and
// restored. Returns 0 on success. After a failure m_device is null, so IsDeviceReady answers
// false.
int geDisplayD3D::Initialize3DEnvironment() {
  Log(3, "geDisplayD3D::Initialize3DEnvironment - Start");
  if (m_adapterCount == 0) return GE_E_FAIL;
  if (m_device) {
    // A new mode replaces the device: the old one's objects go as at shut-down,
    // so every texture is created again on the new device.
    InvalidateDeviceObjects();
    DeleteDeviceObjects();
    ReleaseSharedDeclarations();
    Drop(m_device);
    // Keeps IsDeviceReady false until the new device is in place.
    m_deviceState = GE_DEVICE_RESETTING;
  }
  AdapterInfo& ai = m_adapters[m_currentAdapter];
  DeviceInfo& di = ai.devices[ai.currentDevice];
  // In windowed mode only the depth format and behaviour flags come from this record; size and
  // format then come from the client area and the desktop.
  DeviceMode& mode = di.modes[di.currentMode];
  const bool wasFullScreen = m_window && (m_window->GetStyle() & RHWS_POPUP) != 0;
  if (m_window) {
    if (di.windowed) {
      m_window->SetStyle(m_savedStyle);
      geLogPrintf(g_MessageLogger, 0, 0, "geDisplayD3D::Initialize3DEnvironment - window style = %x",
                  m_savedStyle);
    } else {
      m_window->SetStyle(RHWS_POPUP | RHWS_VISIBLE);
    }
  }
  // The count may exceed the room given, so it is capped for m_multisampleCount, the number of
  // entries really written.
  int found = GetMultiSampleTypes(m_multisampleTypes, 16);
  m_multisampleCount = std::min(found, 16);
  // Brings the wished index into range: 5 with three types found becomes 2. With none found it
  // becomes -1 and the next line makes it 0, which the type selection below guards by the count.
  if (m_multisampleIndex >= found) m_multisampleIndex = found - 1;
  if (m_multisampleIndex < 0) m_multisampleIndex = 0;

  m_pp = gfxPresentParameters{};
  m_pp.Windowed = di.windowed ? 1 : 0;
  m_pp.BackBufferCount = 1;
  m_pp.MultiSampleType = m_multisampleCount > 0 ? m_multisampleTypes[m_multisampleIndex] : 0;
  m_pp.EnableAutoDepthStencil = m_useDepthBuffer;
  // Direct3D 9 allows multisampling only with the discard swap effect, so the two settings belong
  // together.
  m_pp.SwapEffect = GFXSWAPEFFECT_DISCARD;
  m_pp.hDeviceWindow = m_window;
  m_pp.AutoDepthStencilFormat = mode.depthStencilFormat;
  switch (m_presentIntervalMode) {
    case 0:
      m_pp.PresentationInterval = GFXPRESENT_INTERVAL_IMMEDIATE;
      break;
    case 1:
      m_pp.PresentationInterval = GFXPRESENT_INTERVAL_DEFAULT;
      break;
    case 3:
      // Direct3D 9 offers the two-refresh interval in full screen only, so a window falls back to
      // the default interval.
      m_pp.PresentationInterval = di.windowed ? GFXPRESENT_INTERVAL_DEFAULT : GFXPRESENT_INTERVAL_TWO;
      break;
    default:
      m_pp.PresentationInterval = GFXPRESENT_INTERVAL_ONE;
      break;
  }
  if (m_pp.Windowed) {
    // Back from full screen the window takes the desktop client size again
    // (the caller's client rectangle); otherwise the client area as it is now.
    if (m_window && wasFullScreen && m_clientRect.right > m_clientRect.left &&
        m_clientRect.bottom > m_clientRect.top)
      m_window->SetClientSize(m_clientRect.right - m_clientRect.left, m_clientRect.bottom - m_clientRect.top);
    // Read after the style and size changes above, so the back buffer matches the window as it now
    // is.
    if (m_window) m_window->GetClientRect(&m_clientRect);
    geLogPrintf(g_MessageLogger, 0, 0,
                "geDisplayD3D::Initialize3DEnvironment - Creating Window, client = %d, %d",
                m_clientRect.right, m_clientRect.bottom);
    geRect size = m_clientRect;
    // A scaled window gets a buffer of the desktop's size, whatever its client area measures.
    if (m_scaledWindow) rhWindow::GetDesktopRect(&size);
    // A client area of no size, as a minimised window can have, still gives a buffer of 1 x 1;
    // Direct3D 9 reads a zero size as a request to use the window's own.
    m_pp.BackBufferWidth = (uint32_t)std::max(1, size.right - size.left);
    m_pp.BackBufferHeight = (uint32_t)std::max(1, size.bottom - size.top);
    m_pp.BackBufferFormat = ai.desktopMode.Format;
  } else {
    geLogPrintf(g_MessageLogger, 0, 0,
                "geDisplayD3D::Initialize3DEnvironment - Creating Full Screen, size = %d, %d,  format = %d",
                mode.width, mode.height, mode.format);
    m_pp.BackBufferWidth = mode.width;
    m_pp.BackBufferHeight = mode.height;
    m_pp.BackBufferFormat = mode.format;
    // The borderless window covers the mode: the client area is the mode's
    // size, so drawing and the pointer share its pixels.
    if (m_window) {
      m_window->SetPosition(0, 0);
      m_window->SetClientSize((int)mode.width, (int)mode.height);
    }
  }
  // Zero is required for a window and means the default rate in full screen, so the refresh rate
  // listed with the mode is not applied.
  m_pp.FullScreen_RefreshRateInHz = 0;
  // These hold the back buffer's size, which differs from m_clientRect when the window is scaled.
  m_clientWidth = (int)m_pp.BackBufferWidth;
  m_clientHeight = (int)m_pp.BackBufferHeight;
  geLogPrintf(g_MessageLogger, 0, 4,
              "geDisplayD3D::Initialize3DEnvironment - Creating Device, windowed = %d, buffer size = %d x "
              "%d, format = %d",
              m_pp.Windowed, m_pp.BackBufferWidth, m_pp.BackBufferHeight, m_pp.BackBufferFormat);
  // Direct3D 9 may otherwise switch the calling thread's floating-point unit to single precision,
  // which would disturb double arithmetic elsewhere. The multithreaded flag makes the device guard
  // its calls against use from several threads.
  uint32_t behavior = mode.behaviorFlags | GFXCREATE_FPU_PRESERVE | GFXCREATE_MULTITHREADED;
  // Storing the combined flags is harmless on later runs, as setting the same bits again changes
  // nothing.
  mode.behaviorFlags = behavior;
  geLogPrintf(g_MessageLogger, 0, 3,
              "geDisplayD3D::Initialize3DEnvironment - device type = %d, behavior flags = %x ", di.deviceType,
              behavior);
  GFXRESULT r = m_d3d->CreateDevice((uint32_t)m_currentAdapter, di.deviceType, m_focusWindow, behavior, &m_pp,
                                    &m_device);
  if (GFX_FAILED(r)) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "geDisplayD3D::Initialize3DEnvironment - ERROR Create D3D device failed!, err = %x",
                (unsigned)r);
    m_device = nullptr;
    return GE_E_FAIL;
  }
  if (m_pp.Windowed && m_window) {
    geLogPrintf(g_MessageLogger, 0, 0, "geDisplayD3D::Initialize3DEnvironment - window =  %d x %d",
                m_windowRect.right - m_windowRect.left, m_windowRect.bottom - m_windowRect.top);
    geLogPrintf(g_MessageLogger, 0, 0, "geDisplayD3D::Initialize3DEnvironment - window style = %x",
                m_savedStyle);
    m_window->SetStyle(m_savedStyle);
    // Back at the saved outer rectangle: the window layer places the client
    // area, which sits inside the frame by the border sizes.
    geRect outer;
    int32_t cx = 0, cy = 0;
    m_window->GetWindowRect(&outer);
    m_window->ClientToScreen(&cx, &cy);
    // With a saved left edge of 100 and a frame 8 pixels wide, x is 100 + 8 = 108. The difference
    // is measured after the style is restored, because the style decides the border.
    m_window->SetPosition(m_windowRect.left + (cx - outer.left), m_windowRect.top + (cy - outer.top));
    m_window->Show(true);
  }
  // CheckShaderModel reads this copy, so it has meaning only after a device has been created.
  m_device->GetDeviceCaps(&m_caps);
  // Textures from files may be as large as the device takes.
  geSetImageMaxSide((int)std::min(m_caps.MaxTextureWidth, m_caps.MaxTextureHeight));
  m_behaviorFlags = behavior;
  m_device->GetBackBufferDesc(&m_backBufferDesc);
  m_viewport = gfxViewport{0, 0, m_pp.BackBufferWidth, m_pp.BackBufferHeight, 0.0f, 1.0f};

  // Set before the objects are made, so that IsDeviceReady already holds inside InitDeviceObjects
  // and RestoreDeviceObjects.
  m_deviceState = GE_DEVICE_READY;
  int hr = InitDeviceObjects();
  if (hr >= 0) {
    Log(1, "geDisplayD3D::Initialize3DEnvironment - RestoreDeviceObjects");
    hr = RestoreDeviceObjects();
    if (hr >= 0) {
      Log(0, "geDisplayD3D::Initialize3DEnvironment - Success!");
      if (m_window) m_window->GetClientRect(&m_clientRect);
      geLogPrintf(g_MessageLogger, 0, 0, "geDisplayD3D::Initialize3DEnvironment - window client = %d, %d",
                  m_clientRect.right, m_clientRect.bottom);
      GetDedicatedVideoMemorySize();
      return 0;
    }
  }
  // Reached when creating or restoring the objects failed. Whatever was made is released before
  // the device it belongs to, and the negative code goes back to the caller.
  InvalidateDeviceObjects();
  DeleteDeviceObjects();
  Drop(m_device);
  m_deviceState = GE_DEVICE_RESETTING;
  return hr;
}

uint32_t geDisplayD3D::GetDedicatedVideoMemorySize() {
  const AdapterInfo& ai = m_adapters[m_currentAdapter];
  geLogPrintf(g_MessageLogger, 0, 2, "\nD3D9 Adapter: %d\nDriver: %s\nDescription: %s\n", m_currentAdapter,
              ai.identifier.Driver, ai.identifier.Description);
  // The adapter's number stands for its monitor handle.
  geLogPrintf(g_MessageLogger, 0, 2, "hMonitor: 0x%.8x\n", (unsigned)m_currentAdapter);
  geLogPrintf(g_MessageLogger, 0, 2, "hMonitor Device Name: %s\n", ai.identifier.DeviceName);
  // None of the video-memory probes exists on this platform: each reports its
  // failure and the device's texture memory is reported.
  Log(2, "geDisplayD3D::GetDedicatedVideoMemorySize - GetVideoMemoryViaDXGI failed");
  Log(2, "geDisplayD3D::GetDedicatedVideoMemorySize - GetVideoMemoryViaDxDiag failed");
  Log(2, "geDisplayD3D::GetDedicatedVideoMemorySize - GetVideoMemoryViaWMI failed");
  Log(2, "geDisplayD3D::GetDedicatedVideoMemorySize - GetVideoMemoryViaDirectDraw failed");
  Log(0,
      "geDisplayD3D::GetDedicatedVideoMemorySize - can't get dedicated size, using texture memory size which "
      "includes AGP");
  // Gives 0 without a device. The log shows whole megabytes by shifting 20 bits: 536870912 bytes
  // is printed as 512.
  m_dedicatedVideoMemory = m_device ? m_device->GetAvailableTextureMem() : 0;
  geLogPrintf(
      g_MessageLogger, 0, 0,
      "geDisplayD3D::GetDedicatedVideoMemorySize - reporting dedicated video memory size as %d MB (%d)",
      (int)(m_dedicatedVideoMemory >> 20), (int)m_dedicatedVideoMemory);
  return m_dedicatedVideoMemory;
}

// Accepts every combination; a negative result would make BuildDeviceList go on to the next set of
// flags.
int geDisplayD3D::ConfirmDevice(const gfxCaps*, uint32_t, uint32_t) { return 0; }
// Initialize3DEnvironment drops the new device when this returns a negative value.
int geDisplayD3D::InitDeviceObjects() { return 0; }
// CreateDevice calls this after the first Clear and ignores the result.
int geDisplayD3D::OnDeviceCreated() { return 0; }
// The running device is left as it is: the mode is read when Initialize3DEnvironment next fills
// m_pp.
void geDisplayD3D::SetPresentInterval(int mode) { m_presentIntervalMode = mode; }

// The low 16 bits of a version hold major and minor as two bytes, so model 3 is compared as 0x300
// and a 2.0 shader, 0x200, falls short. Both kinds are tested even if the first fails, so the log
// names each one lacking.
bool geDisplayD3D::CheckShaderModel(int n) {
  uint32_t vs = m_caps.VertexShaderVersion & 0xFFFF, ps = m_caps.PixelShaderVersion & 0xFFFF;
  uint32_t want = (uint32_t)n << 8;
  bool ok = true;
  if (vs < want) {
    geLogPrintf(g_MessageLogger, 0, 5, "Vertex Shader not compatible with shader model %d", n);
    ok = false;
  }
  if (ps < want) {
    geLogPrintf(g_MessageLogger, 0, 5, "Pixel Shader not compatible with shader model %d", n);
    ok = false;
  }
  return ok;
}

// Writes the supported types in rising order and returns how many there are, which can be more
// than maximum. A null out only counts them.
int geDisplayD3D::GetMultiSampleTypes(uint32_t* out, int maximum) {
  if (m_adapterCount == 0) return 0;
  const AdapterInfo& ai = m_adapters[m_currentAdapter];
  const DeviceInfo& di = ai.devices[ai.currentDevice];
  int count = 0;
  for (uint32_t t = 0; t < 16; ++t)
    if (di.multiSampleSupported[t]) {
      if (out && count < maximum) out[count] = t;
      ++count;
    }
  return count;
}

// Returns 0 both for index 0, meaning no multisampling, and for an index that is refused, so the
// result alone does not tell them apart.
uint32_t geDisplayD3D::SetMultiSampleByIndex(int n) {
  if (m_adapterCount == 0 || n < 0) return 0;
  AdapterInfo& ai = m_adapters[m_currentAdapter];
  DeviceInfo& di = ai.devices[ai.currentDevice];
  int supported = 0;
  for (int t = 0; t < 15; ++t)
    if (di.multiSampleSupported[t]) ++supported;
  if (supported < n) return 0;
  // BuildDeviceList always marks type 1 as unsupported, so the numbering steps over it: index 1
  // gives type 2 and index 2 gives type 3.
  uint32_t type = n == 0 ? 0u : (uint32_t)n + 1;
  di.multiSampleType = type;
  return type;
}

// Builds one curve for all three channels, with 50 as the neutral setting: 0 gives an exponent of
// 2.0 and a darker picture, 50 gives 1.0, 100 gives 0.4 and a brighter one. Does nothing until the
// device is ready.
void geDisplayD3D::SetGamma(int brightness) {
  if (!IsDeviceReady()) return;
  // Outside 0 to 100 the exponent would reach 0 or below and the ramp overflow.
  brightness = std::clamp(brightness, 0, 100);
  int b = brightness;
  // The upper half is squeezed to 50 to 80, so 75 becomes 65 and the exponent 0.7. Unsqueezed, 100
  // would give an exponent of 0 and a ramp with every entry at full brightness.
  if (brightness > 50) b = 50 + (int)((brightness - 50) * 0.6);
  double gamma = (100 - b) / 50.0;
  gfxGammaRamp ramp;
  for (int i = 0; i < 256; ++i) {
    // Dividing by 256 keeps the base below 1, so the result fits 16 bits; at the neutral setting
    // entry 255 is 65279.
    uint16_t v = (uint16_t)(std::pow(i / 256.0, gamma) * 65535.0);
    ramp.red[i] = ramp.green[i] = ramp.blue[i] = v;
  }
  m_device->SetGammaRamp(0, GFXSGR_CALIBRATE, &ramp);
}

// Leaves out unchanged when the device is not ready, so the caller should fill it beforehand.
void geDisplayD3D::GetGamma(gfxGammaRamp* out) {
  if (IsDeviceReady() && out) m_device->GetGammaRamp(0, out);
}

// Asks whether textures of this format work alongside the back buffer's format, which is known
// only once Initialize3DEnvironment has succeeded. False without m_d3d.
bool geDisplayD3D::IsTextureFormatSupported(uint32_t format) {
  return m_d3d && GFX_SUCCEEDED(m_d3d->CheckDeviceFormat(0, GFXDEVTYPE_HAL, m_backBufferDesc.Format, 0,
                                                         GFXRTYPE_TEXTURE, format));
}

bool geDisplayD3D::CanDoWindowed() {
  if (m_adapterCount == 0) return false;
  const AdapterInfo& ai = m_adapters[m_currentAdapter];
  return ai.devices[ai.currentDevice].canDoWindowed;
}

// Before a device exists the state is not remembered, only refused with -1, so SetWireframe has no
// effect that early.
int geDisplayD3D::SetRenderState(uint32_t state, uint32_t value) {
  if (!m_device) return -1;
  return m_device->SetRenderState(state, value);
}
