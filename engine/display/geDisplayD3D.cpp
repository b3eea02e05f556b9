#include "engine/display/geDisplayD3D.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>
#include "engine/display/geDisplayListDX.h"
#include "engine/display/geFont.h"
#include "engine/display/geFontD3D.h"
#include "engine/display/geShaderD3D.h"
#include "engine/image/geTexture.h"
#include "engine/log/geMessageLogger.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxDirect.h"
#include "platform/gfx/gfxLine.h"
#include "platform/gfx/gfxMath.h"
#include "platform/gfx/gfxTexture.h"
#include "platform/gfx/gfxVertexBuffer.h"
#include "platform/window/rhWindow.h"


namespace {

constexpr int kLockRetries = 3;

const gfxMatrix* G(const Matrix44* m) { return reinterpret_cast<const gfxMatrix*>(m); }

template <typename T>
void Drop(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

void Log(int level, const char* text) { geLogPrintf(g_MessageLogger, 0, level, "%s", text); }

uint32_t Pow2AtLeast(uint32_t v) {
  uint32_t p = 1;
  while (p < v && p < 0x80000000u) p <<= 1;
  return p;
}

// Halves value up to n times; the halving that starts below 4 is the last.
int HalveUpTo(uint32_t* value, int n) {
  int count = 0;
  for (int i = 0; i < n && *value > 1; ++i) {
    uint32_t before = *value;
    *value >>= 1;
    ++count;
    if (before < 4) break;
  }
  return count;
}

}  // namespace

geDisplayD3D::geDisplayD3D() : m_adapters(new AdapterInfo[10]()) {
  m_viewMatrix = m_projMatrix = m_worldMatrix = Matrix44::Identity();
}

geDisplayD3D::~geDisplayD3D() {
  if (m_device || m_d3d) Term();
  delete[] m_adapters;
}

gfxTexture* geDisplayD3D::DeviceTexture(const geTexture* texture) {
  return texture ? static_cast<gfxTexture*>(texture->m_deviceTexture) : nullptr;
}

// --- device

void geDisplayD3D::SetWireframe(bool on) { SetRenderState(GFXRS_FILLMODE, on ? GFXFILL_WIREFRAME : GFXFILL_SOLID); }

bool geDisplayD3D::IsDeviceReady() { return m_device && m_deviceState == GE_DEVICE_READY; }

int geDisplayD3D::CreateDevice(const geDisplayInitRecord* record) {
  m_d3d = gfxDirect::Create(GFX_SDK_VERSION);
  if (!m_d3d) {
    Log(0, "ERROR Failed to find D3D compatible device!");
    return GE_E_FAIL;
  }
  m_focusWindow = m_window;
  m_savedStyle = m_window ? m_window->GetStyle() : 0;
  m_windowed = 1;
  if (m_window) {
    m_window->GetWindowRect(&m_windowRect);
    m_window->GetClientRect(&m_clientRect);
  }
  m_clientWidth = m_clientRect.right - m_clientRect.left;
  m_clientHeight = m_clientRect.bottom - m_clientRect.top;
  m_multisampleIndex = record ? record->multisampleIndex : 0;
  m_scaledWindow = record ? record->scaledWindow : 0;
  if (BuildDeviceList() < 0) {
    Drop(m_d3d);
    Log(0, "ERROR Failed to find D3D compatible device!");
    return GE_E_FAIL;
  }
  if (Initialize3DEnvironment() < 0) {
    Log(0, "ERROR Failed to initialize D3D environment!");
    return GE_E_FAIL;
  }
  Clear();
  OnDeviceCreated();
  return 0;
}

int geDisplayD3D::BuildDeviceList() {
  m_adapterCount = 0;
  uint32_t adapters = m_d3d->GetAdapterCount();
  for (uint32_t a = 0; a < adapters && m_adapterCount < 10; ++a) {
    AdapterInfo& ai = m_adapters[m_adapterCount];
    ai = AdapterInfo{};
    m_d3d->GetAdapterIdentifier(a, 0, &ai.identifier);
    m_d3d->GetAdapterDisplayMode(a, &ai.desktopMode);
    std::vector<gfxDisplayMode> modes;
    std::vector<uint32_t> formats{ai.desktopMode.Format};
    uint32_t n = m_d3d->GetAdapterModeCount(a, GFXFMT_X8R8G8B8);
    for (uint32_t i = 0; i < n && modes.size() < 256; ++i) {
      gfxDisplayMode m;
      if (GFX_FAILED(m_d3d->EnumAdapterModes(a, GFXFMT_X8R8G8B8, i, &m))) continue;
      if (m.Width < 640 || m.Height < 400) continue;
      geLogPrintf(g_MessageLogger, 0, 5, "geDisplayD3D::BuildDeviceList width = %d, height = %d, format = %d, refresh = %d",
                  m.Width, m.Height, m.Format, m.RefreshRate);
      modes.push_back(m);
      if (std::find(formats.begin(), formats.end(), m.Format) == formats.end()) formats.push_back(m.Format);
    }
    std::sort(modes.begin(), modes.end(), [](const gfxDisplayMode& x, const gfxDisplayMode& y) {
      if (x.Format != y.Format) return x.Format > y.Format;
      if (x.Width != y.Width) return x.Width < y.Width;
      return x.Height < y.Height;
    });
    uint32_t types[2] = {GFXDEVTYPE_HAL, GFXDEVTYPE_REF};
    int typeCount = m_includeReferenceDevice ? 2 : 1;
    for (int t = 0; t < typeCount && ai.deviceCount < 5; ++t) {
      DeviceInfo& di = ai.devices[ai.deviceCount];
      di = DeviceInfo{};
      if (GFX_FAILED(m_d3d->GetDeviceCaps(a, types[t], &di.caps))) continue;
      di.deviceType = types[t];
      std::strcpy(di.description, t == 0 ? "HAL" : "REF");
      std::vector<uint32_t> flagsOf(formats.size(), 0), depthOf(formats.size(), 0);
      std::vector<bool> usable(formats.size(), false);
      for (size_t f = 0; f < formats.size(); ++f) {
        if (GFX_FAILED(m_d3d->CheckDeviceType(a, types[t], formats[f], formats[f], 0))) continue;
        bool hw = (di.caps.DevCaps & GFXDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
        bool pure = (di.caps.DevCaps & GFXDEVCAPS_PUREDEVICE) != 0;
        uint32_t tries[4];
        int nt = 0;
        if (hw && pure) tries[nt++] = GFXCREATE_PUREDEVICE | GFXCREATE_HARDWARE_VERTEXPROCESSING;
        if (hw) tries[nt++] = GFXCREATE_HARDWARE_VERTEXPROCESSING;
        if (hw) tries[nt++] = GFXCREATE_MIXED_VERTEXPROCESSING;
        tries[nt++] = GFXCREATE_SOFTWARE_VERTEXPROCESSING;
        bool accepted = false;
        for (int k = 0; k < nt && !accepted; ++k)
          if (ConfirmDevice(&di.caps, tries[k], formats[f]) >= 0) {
            flagsOf[f] = tries[k];
            accepted = true;
          }
        if (!accepted) continue;
        if (m_useDepthBuffer && !FindDepthStencilFormat((int)a, types[t], formats[f], &depthOf[f])) continue;
        usable[f] = true;
      }
      for (const gfxDisplayMode& m : modes) {
        size_t f = (size_t)(std::find(formats.begin(), formats.end(), m.Format) - formats.begin());
        if (f >= formats.size() || !usable[f] || di.modeCount >= 256) continue;
        di.modes[di.modeCount++] = DeviceMode{m.Width, m.Height, m.Format, m.RefreshRate, flagsOf[f], depthOf[f]};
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
      if (di.currentMode < 0) di.currentMode = 0;
      if (usable[0]) di.canDoWindowed = di.windowed = true;
      if (di.modeCount > 0) {
        if (di.deviceType == GFXDEVTYPE_HAL) {
          const uint32_t combos[4][2] = {{ai.desktopMode.Format, 1}, {ai.desktopMode.Format, 1},
                                         {GFXFMT_A4R4G4B4, 0}, {GFXFMT_A8R8G8B8, 0}};
          for (const auto& c : combos)
            for (uint32_t ms = 0; ms <= 16; ++ms)
              di.multiSampleSupported[ms] =
                  ms != 1 && GFX_SUCCEEDED(m_d3d->CheckDeviceMultiSampleType(a, types[t], c[0], (int32_t)c[1], ms, nullptr));
        }
        ++ai.deviceCount;
      }
    }
    if (ai.deviceCount > 0) ++m_adapterCount;
  }
  if (m_adapterCount == 0) return (int)GE_ERR_NO_COMPATIBLE_DEVICE;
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

bool geDisplayD3D::FindDepthStencilFormat(int adapter, uint32_t deviceType, uint32_t format, uint32_t* out) {
  struct Candidate {
    uint32_t format;
    int maxDepth, maxStencilPlusOne;
  } const candidates[] = {{GFXFMT_D16, 16, 1}, {GFXFMT_D15S1, 15, 2}, {GFXFMT_D24X8, 24, 1},
                          {GFXFMT_D24S8, 24, 9}, {GFXFMT_D24X4S4, 24, 5}, {GFXFMT_D32, 32, 1}};
  for (const Candidate& c : candidates) {
    if (m_minDepthBits > c.maxDepth || m_minStencilBits >= c.maxStencilPlusOne) continue;
    if (GFX_FAILED(m_d3d->CheckDeviceFormat((uint32_t)adapter, deviceType, format, GFXUSAGE_DEPTHSTENCIL,
                                            GFXRTYPE_SURFACE, c.format)))
      continue;
    if (GFX_FAILED(m_d3d->CheckDepthStencilMatch((uint32_t)adapter, deviceType, format, format, c.format))) continue;
    if (out) *out = c.format;
    return true;
  }
  return false;
}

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
    m_deviceState = GE_DEVICE_RESETTING;
  }
  AdapterInfo& ai = m_adapters[m_currentAdapter];
  DeviceInfo& di = ai.devices[ai.currentDevice];
  DeviceMode& mode = di.modes[di.currentMode];
  if (m_window) {
    if (di.windowed) {
      m_window->SetStyle(m_savedStyle);
      geLogPrintf(g_MessageLogger, 0, 0, "geDisplayD3D::Initialize3DEnvironment - window style = %x", m_savedStyle);
    } else {
      m_window->SetStyle(RHWS_POPUP | RHWS_VISIBLE);
    }
  }
  int found = GetMultiSampleTypes(m_multisampleTypes, 16);
  m_multisampleCount = std::min(found, 16);
  if (m_multisampleIndex >= found) m_multisampleIndex = found - 1;
  if (m_multisampleIndex < 0) m_multisampleIndex = 0;

  m_pp = gfxPresentParameters{};
  m_pp.Windowed = di.windowed ? 1 : 0;
  m_pp.BackBufferCount = 1;
  m_pp.MultiSampleType = m_multisampleCount > 0 ? m_multisampleTypes[m_multisampleIndex] : 0;
  m_pp.EnableAutoDepthStencil = m_useDepthBuffer;
  m_pp.SwapEffect = GFXSWAPEFFECT_DISCARD;
  m_pp.hDeviceWindow = m_window;
  m_pp.AutoDepthStencilFormat = mode.depthStencilFormat;
  switch (m_presentIntervalMode) {
    case 0: m_pp.PresentationInterval = GFXPRESENT_INTERVAL_IMMEDIATE; break;
    case 1: m_pp.PresentationInterval = GFXPRESENT_INTERVAL_DEFAULT; break;
    case 3: m_pp.PresentationInterval = di.windowed ? GFXPRESENT_INTERVAL_DEFAULT : GFXPRESENT_INTERVAL_TWO; break;
    default: m_pp.PresentationInterval = GFXPRESENT_INTERVAL_ONE; break;
  }
  if (m_pp.Windowed) {
    // The client area as it is now: after full screen the last one read is the mode's.
    if (m_window) m_window->GetClientRect(&m_clientRect);
    geLogPrintf(g_MessageLogger, 0, 0, "geDisplayD3D::Initialize3DEnvironment - Creating Window, client = %d, %d",
                m_clientRect.right, m_clientRect.bottom);
    geRect size = m_clientRect;
    if (m_scaledWindow) rhWindow::GetDesktopRect(&size);
    m_pp.BackBufferWidth = (uint32_t)std::max(1, size.right - size.left);
    m_pp.BackBufferHeight = (uint32_t)std::max(1, size.bottom - size.top);
    m_pp.BackBufferFormat = ai.desktopMode.Format;
  } else {
    geLogPrintf(g_MessageLogger, 0, 0,
                "geDisplayD3D::Initialize3DEnvironment - Creating Full Screen, size = %d, %d,  format = %d", mode.width,
                mode.height, mode.format);
    m_pp.BackBufferWidth = mode.width;
    m_pp.BackBufferHeight = mode.height;
    m_pp.BackBufferFormat = mode.format;
  }
  m_pp.FullScreen_RefreshRateInHz = 0;
  m_clientWidth = (int)m_pp.BackBufferWidth;
  m_clientHeight = (int)m_pp.BackBufferHeight;
  geLogPrintf(g_MessageLogger, 0, 4,
              "geDisplayD3D::Initialize3DEnvironment - Creating Device, windowed = %d, buffer size = %d x %d, format = %d",
              m_pp.Windowed, m_pp.BackBufferWidth, m_pp.BackBufferHeight, m_pp.BackBufferFormat);
  uint32_t behavior = mode.behaviorFlags | GFXCREATE_FPU_PRESERVE | GFXCREATE_MULTITHREADED;
  mode.behaviorFlags = behavior;
  geLogPrintf(g_MessageLogger, 0, 3, "geDisplayD3D::Initialize3DEnvironment - device type = %d, behavior flags = %x ",
              di.deviceType, behavior);
  GFXRESULT r = m_d3d->CreateDevice((uint32_t)m_currentAdapter, di.deviceType, m_focusWindow, behavior, &m_pp, &m_device);
  if (GFX_FAILED(r)) {
    geLogPrintf(g_MessageLogger, 0, 0, "geDisplayD3D::Initialize3DEnvironment - ERROR Create D3D device failed!, err = %x",
                (unsigned)r);
    m_device = nullptr;
    return GE_E_FAIL;
  }
  if (m_pp.Windowed && m_window) {
    geLogPrintf(g_MessageLogger, 0, 0, "geDisplayD3D::Initialize3DEnvironment - window =  %d x %d",
                m_windowRect.right - m_windowRect.left, m_windowRect.bottom - m_windowRect.top);
    geLogPrintf(g_MessageLogger, 0, 0, "geDisplayD3D::Initialize3DEnvironment - window style = %x", m_savedStyle);
    m_window->SetStyle(m_savedStyle);
    // Back at the saved outer rectangle: the window layer places the client
    // area, which sits inside the frame by the border sizes.
    geRect outer;
    int32_t cx = 0, cy = 0;
    m_window->GetWindowRect(&outer);
    m_window->ClientToScreen(&cx, &cy);
    m_window->SetPosition(m_windowRect.left + (cx - outer.left), m_windowRect.top + (cy - outer.top));
    m_window->Show(true);
  }
  m_device->GetDeviceCaps(&m_caps);
  m_behaviorFlags = behavior;
  m_device->GetBackBufferDesc(&m_backBufferDesc);
  m_viewport = gfxViewport{0, 0, m_pp.BackBufferWidth, m_pp.BackBufferHeight, 0.0f, 1.0f};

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
  Log(0, "geDisplayD3D::GetDedicatedVideoMemorySize - can't get dedicated size, using texture memory size which includes AGP");
  m_dedicatedVideoMemory = m_device ? m_device->GetAvailableTextureMem() : 0;
  geLogPrintf(g_MessageLogger, 0, 0,
              "geDisplayD3D::GetDedicatedVideoMemorySize - reporting dedicated video memory size as %d MB (%d)",
              (int)(m_dedicatedVideoMemory >> 20), (int)m_dedicatedVideoMemory);
  return m_dedicatedVideoMemory;
}

int geDisplayD3D::ConfirmDevice(const gfxCaps*, uint32_t, uint32_t) { return 0; }
int geDisplayD3D::InitDeviceObjects() { return 0; }
int geDisplayD3D::OnDeviceCreated() { return 0; }
void geDisplayD3D::SetPresentInterval(int mode) { m_presentIntervalMode = mode; }

int geDisplayD3D::RestoreDeviceObjects() {
  Log(4, "geDisplayD3D::RestoreDeviceObjects - Start");
  if (!m_quadBuffer && m_device) {
    const uint32_t usage = GFXUSAGE_DYNAMIC | GFXUSAGE_WRITEONLY;
    m_device->CreateVertexBuffer(320, usage, GFXFVF_XYZRHW | GFXFVF_DIFFUSE, GFXPOOL_DEFAULT, &m_quadBuffer);
    m_device->CreateVertexBuffer(320, usage, GFXFVF_XYZRHW | GFXFVF_TEX1, GFXPOOL_DEFAULT, &m_texQuadBuffer);
    m_device->CreateVertexBuffer(320, usage, GFXFVF_XYZRHW | GFXFVF_DIFFUSE | GFXFVF_TEX1, GFXPOOL_DEFAULT, &m_hookBuffer);
    m_device->CreateVertexBuffer(320, usage, GFXFVF_XYZ | GFXFVF_TEX1, GFXPOOL_DEFAULT, &m_fixedBuffer);
    Log(0, "geDisplayD3D::RestoreDeviceObjects - Init Fonts");
    for (int i = 0; i < m_fontCount; ++i) m_fonts[i]->RestoreDeviceObjects();
    for (int s = 0; s < m_setCount; ++s)
      for (int i = 0; i < m_sets[s]->count; ++i) m_sets[s]->lists[i]->RestoreDeviceObjects();
    for (int i = 0; i < m_textureCount; ++i)
      if (m_textures[i]->m_dynamic) {
        geLogPrintf(g_MessageLogger, 0, 0, "geDisplayD3D::RestoreDeviceObjects - Creating dynamic texture %s",
                    m_textures[i]->m_fileName ? m_textures[i]->m_fileName : "");
        InitTexture(m_textures[i]);
      }
    if (!m_line) {
      Log(0, "geDisplayD3D::RestoreDeviceObjects - Init Textures");
      for (int i = 0; i < m_textureCount; ++i)
        if (!m_textures[i]->m_dynamic) InitTexture(m_textures[i]);
      gfxLine::Create(m_device, &m_line);
      Log(0, "geDisplayD3D::RestoreDeviceObjects - TextInitShaders");
    }
    TextInitShaders(this);
    InitBasicShaders();
  }
  Log(0, "geDisplayD3D::RestoreDeviceObjects - Finish!");
  return 0;
}

int geDisplayD3D::InvalidateDeviceObjects() {
  if (m_device) {
    m_device->SetVertexShader(nullptr);
    m_device->SetPixelShader(nullptr);
  }
  Log(0, "geDisplayD3D::InvalidateDeviceObjects - Start");
  for (int i = 0; i < m_fontCount; ++i) m_fonts[i]->InvalidateDeviceObjects();
  for (int s = 0; s < m_setCount; ++s)
    for (int i = 0; i < m_sets[s]->count; ++i) m_sets[s]->lists[i]->InvalidateDeviceObjects();
  for (int i = 0; i < m_textureCount; ++i)
    if (m_textures[i]->m_dynamic) {
      geLogPrintf(g_MessageLogger, 0, 0, "geDisplayD3D::InvalidateDeviceObjects - Releasing dynamic texture %s",
                  m_textures[i]->m_fileName ? m_textures[i]->m_fileName : "");
      ReleaseDeviceTexture(m_textures[i]);
    }
  geShaderD3DReleaseText();
  geShaderD3DReleaseBasic();
  Drop(m_quadBuffer);
  Drop(m_texQuadBuffer);
  Drop(m_hookBuffer);
  Drop(m_fixedBuffer);
  m_lastHookTexture = nullptr;
  if (m_line) m_line->OnLostDevice();
  Log(0, "geDisplayD3D::InvalidateDeviceObjects - Finish!");
  return 0;
}

int geDisplayD3D::DeleteDeviceObjects() {
  Log(0, "geDisplayD3D::DeleteDeviceObjects - Start");
  for (int i = 0; i < m_textureCount; ++i) ReleaseDeviceTexture(m_textures[i]);
  for (int i = 0; i < m_fontCount; ++i) m_fonts[i]->DeleteDeviceObjects();
  for (int s = 0; s < m_setCount; ++s)
    for (int i = 0; i < m_sets[s]->count; ++i) m_sets[s]->lists[i]->DeleteDeviceObjects();
  if (m_device) {
    m_device->SetStreamSource(0, nullptr, 0, 0);
    m_device->SetIndices(nullptr);
    m_device->SetVertexShader(nullptr);
    m_device->SetFVF(GFXFVF_XYZRHW | GFXFVF_DIFFUSE);
    for (uint32_t s = 0; s < 4; ++s) m_device->SetTexture(s, nullptr);
    m_device->SetPixelShader(nullptr);
  }
  Drop(m_line);
  Log(0, "geDisplayD3D::DeleteDeviceObjects - Finish!");
  return 0;
}

void geDisplayD3D::ReleaseSharedDeclarations() {
  // The shared effects' declarations belong to this device even when the effects never compiled.
  geShaderD3DReleaseBasicDeclarations();
  Drop(g_TextDeclT);
  Drop(g_TextDecl);
}

int geDisplayD3D::Term() {
  InvalidateDeviceObjects();
  DeleteDeviceObjects();
  ReleaseSharedDeclarations();
  if (m_device) {
    uint32_t refs = m_device->Release();
    if (refs > 0) geLogPrintf(g_MessageLogger, 0, 0, "Non zero D3D reference count on Release = %d", (int)refs);
    m_device = nullptr;
  }
  Drop(m_d3d);
  m_deviceState = GE_DEVICE_RESETTING;
  return 0;
}

int geDisplayD3D::Clear() {
  if (!IsDeviceReady()) return GE_E_FAIL;
  return m_device->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER, m_clearColour, 1.0f, 0);
}

int geDisplayD3D::BeginScene() { return IsDeviceReady() ? m_device->BeginScene() : GE_E_FAIL; }
int geDisplayD3D::EndScene() { return IsDeviceReady() ? m_device->EndScene() : GE_E_FAIL; }

int geDisplayD3D::RenderScene() {
  if (!IsDeviceReady()) return GE_E_FAIL;
  GFXRESULT r;
  if (m_scaledWindow && m_pp.Windowed) {
    gfxRect rect{(int32_t)m_viewport.X, (int32_t)m_viewport.Y, (int32_t)(m_viewport.X + m_viewport.Width),
                 (int32_t)(m_viewport.Y + m_viewport.Height)};
    r = m_device->Present(&rect, &rect);
  } else {
    r = m_device->Present(nullptr, nullptr);
  }
  if (r == GFXERR_DEVICELOST || r == GFXERR_DEVICEHUNG) {
    geLogPrintf(g_MessageLogger, 0, 1, "geDisplayD3D::RenderScene - Present failed, err = %x, resetting", (unsigned)r);
    ResetDevice();
  }
  return r;
}

int geDisplayD3D::ResetDevice() {
  int previous = m_deviceState;
  m_deviceState = GE_DEVICE_RESETTING;
  if (previous != GE_DEVICE_LOST) InvalidateDeviceObjects();
  Log(1, "geDisplayD3D::ResetDevice");
  if (!m_device) return GE_E_FAIL;
  m_pp.MultiSampleType = m_multisampleCount > 0 ? m_multisampleTypes[m_multisampleIndex] : 0;
  GFXRESULT r = m_device->Reset(&m_pp);
  if (GFX_FAILED(r)) {
    geLogPrintf(g_MessageLogger, 0, 0, "geDisplayD3D::ResetDevice - failed, err = %x", (unsigned)r);
    if (r == GFXERR_DEVICELOST) m_deviceState = GE_DEVICE_LOST;
    return r;
  }
  if (m_line) m_line->OnResetDevice();
  m_device->GetBackBufferDesc(&m_backBufferDesc);
  if (m_viewport.X + m_viewport.Width > m_pp.BackBufferWidth || m_viewport.Y + m_viewport.Height > m_pp.BackBufferHeight)
    m_viewport = gfxViewport{0, 0, m_pp.BackBufferWidth, m_pp.BackBufferHeight, 0.0f, 1.0f};
  m_device->SetViewport(&m_viewport);
  m_deviceState = GE_DEVICE_READY;
  RestoreDeviceObjects();
  return 0;
}

int geDisplayD3D::ResizeDisplay(int width, int height) {
  if (!m_d3d) return 0;
  geLogPrintf(g_MessageLogger, 0, 3, "geDisplayD3D::ResizeDisplay - %d x %d", width, height);
  if (m_window) {
    m_window->GetClientRect(&m_clientRect);
    m_window->GetWindowRect(&m_windowRect);
  }
  geLogPrintf(g_MessageLogger, 0, 3, "geDisplayD3D::ResizeDisplay - client =  %d x %d", m_clientRect.right - m_clientRect.left,
              m_clientRect.bottom - m_clientRect.top);
  geLogPrintf(g_MessageLogger, 0, 3, "geDisplayD3D::ResizeDisplay - window =  %d x %d", m_windowRect.right - m_windowRect.left,
              m_windowRect.bottom - m_windowRect.top);
  if (m_scaledWindow) {
    SetViewport(&m_clientRect);
    return 0;
  }
  if (m_clientRect.right - m_clientRect.left != width) {
    Log(0, "D3D Client width does not match resize width!");
    return GE_E_FAIL;
  }
  if (m_clientRect.bottom - m_clientRect.top != height) {
    Log(0, "D3D Client height does not match resize height!");
    return GE_E_FAIL;
  }
  if ((uint32_t)width == m_pp.BackBufferWidth && (uint32_t)height == m_pp.BackBufferHeight) return 0;
  m_deviceState = GE_DEVICE_RESETTING;
  m_pp.BackBufferWidth = (uint32_t)width;
  m_pp.BackBufferHeight = (uint32_t)height;
  m_clientWidth = width;
  m_clientHeight = height;
  m_viewport = gfxViewport{0, 0, (uint32_t)width, (uint32_t)height, 0.0f, 1.0f};
  // A failed reset keeps the state it set (lost or resetting) and is reported.
  int r = ResetDevice();
  if (m_device) m_device->GetBackBufferDesc(&m_backBufferDesc);
  return r;
}

void geDisplayD3D::GetScreenRect(geRect* out) {
  if (m_pp.Windowed || !m_device) {
    geRect c = m_clientRect;
    int32_t x = 0, y = 0;
    if (m_window) m_window->ClientToScreen(&x, &y);
    *out = geRect{c.left + x, c.top + y, c.right + x, c.bottom + y};
  } else {
    *out = geRect{0, 0, (int32_t)m_pp.BackBufferWidth, (int32_t)m_pp.BackBufferHeight};
  }
}

void geDisplayD3D::GetClientScreenRect(geRect* out) {
  GetScreenRect(out);
  if (!m_pp.Windowed) return;
  geRect desk;
  rhWindow::GetDesktopRect(&desk);
  out->right = std::min(out->right, desk.right);
  out->bottom = std::min(out->bottom, desk.bottom);
  out->left = std::max(out->left, 0);
  out->top = std::max(out->top, 0);
}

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

uint32_t geDisplayD3D::SetMultiSampleByIndex(int n) {
  if (m_adapterCount == 0 || n < 0) return 0;
  AdapterInfo& ai = m_adapters[m_currentAdapter];
  DeviceInfo& di = ai.devices[ai.currentDevice];
  int supported = 0;
  for (int t = 0; t < 15; ++t)
    if (di.multiSampleSupported[t]) ++supported;
  if (supported < n) return 0;
  uint32_t type = n == 0 ? 0u : (uint32_t)n + 1;
  di.multiSampleType = type;
  return type;
}

void geDisplayD3D::SetGamma(int brightness) {
  if (!IsDeviceReady()) return;
  // Outside 0 to 100 the exponent would reach 0 or below and the ramp overflow.
  brightness = std::clamp(brightness, 0, 100);
  int b = brightness;
  if (brightness > 50) b = 50 + (int)((brightness - 50) * 0.6);
  double gamma = (100 - b) / 50.0;
  gfxGammaRamp ramp;
  for (int i = 0; i < 256; ++i) {
    uint16_t v = (uint16_t)(std::pow(i / 256.0, gamma) * 65535.0);
    ramp.red[i] = ramp.green[i] = ramp.blue[i] = v;
  }
  m_device->SetGammaRamp(0, GFXSGR_CALIBRATE, &ramp);
}

void geDisplayD3D::GetGamma(gfxGammaRamp* out) {
  if (IsDeviceReady() && out) m_device->GetGammaRamp(0, out);
}

bool geDisplayD3D::IsTextureFormatSupported(uint32_t format) {
  return m_d3d && GFX_SUCCEEDED(m_d3d->CheckDeviceFormat(0, GFXDEVTYPE_HAL, m_backBufferDesc.Format, 0,
                                                         GFXRTYPE_TEXTURE, format));
}

bool geDisplayD3D::CanDoWindowed() {
  if (m_adapterCount == 0) return false;
  const AdapterInfo& ai = m_adapters[m_currentAdapter];
  return ai.devices[ai.currentDevice].canDoWindowed;
}

int geDisplayD3D::SetRenderState(uint32_t state, uint32_t value) {
  if (!m_device) return -1;
  return m_device->SetRenderState(state, value);
}

// --- drawing

geFont* geDisplayD3D::CreateFont() { return new geFontD3D(this); }

void geDisplayD3D::ReleaseDeviceTexture(geTexture* texture) {
  if (!texture) return;
  gfxTexture* t = DeviceTexture(texture);
  if (t) {
    if (m_device)
      for (uint32_t s = 0; s < 8; ++s)
        if (m_device->GetTexture(s) == t) m_device->SetTexture(s, nullptr);
    if (m_lastHookTexture == t) m_lastHookTexture = nullptr;
    t->Release();
  }
  texture->m_deviceTexture = nullptr;
}

void geDisplayD3D::SetTextureShift(int n) { m_textureShift = n; }

bool geDisplayD3D::PrepareTexture(geTexture* texture) {
  if (!texture) return false;
  if (texture->m_deviceTexture) return true;
  return InitTexture(texture) == 0 && texture->m_deviceTexture;
}

void geDisplayD3D::DrawQuad(const geRect* rect, uint32_t colour, const gePointF* tri) {
  if (!IsDeviceReady() || !g_BasicEffect || !m_quadBuffer) return;
  struct V {
    float x, y, z, w;
    uint32_t c;
  };
  void* p = nullptr;
  if (GFX_FAILED(m_quadBuffer->Lock(0, 0, &p, GFXLOCK_DISCARD))) return;
  V* v = static_cast<V*>(p);
  int count;
  if (tri) {
    for (int i = 0; i < 3; ++i) v[i] = V{tri[i].x - 0.5f, tri[i].y - 0.5f, 0.0f, 1.0f, colour};
    count = 1;
  } else {
    float l = rect->left - 0.5f, t = rect->top - 0.5f, r = rect->right - 0.5f, b = rect->bottom - 0.5f;
    v[0] = V{l, b, 0, 1, colour};
    v[1] = V{l, t, 0, 1, colour};
    v[2] = V{r, b, 0, 1, colour};
    v[3] = V{r, t, 0, 1, colour};
    count = 2;
  }
  m_quadBuffer->Unlock();
  if (GFX_FAILED(g_BasicEffect->SetTechnique("basicPC"))) return;
  m_device->SetVertexDeclaration(g_BasicDeclPC);
  m_device->SetStreamSource(0, m_quadBuffer, 0, sizeof(V));
  g_BasicEffect->SetMatrix("world", G(&m_transform2D));
  g_BasicEffect->SetMatrix("proj", G(&m_projection2D));
  uint32_t passes = 0;
  g_BasicEffect->Begin(&passes, 0);
  g_BasicEffect->BeginPass(0);
  m_device->DrawPrimitive(GFXPT_TRIANGLESTRIP, 0, (uint32_t)count);
  m_device->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  g_BasicEffect->EndPass();
  g_BasicEffect->End();
}

void geDisplayD3D::FillRect(const geRect* rect, int flags, uint32_t colour) {
  if (!rect) return;
  colour = (colour & 0x00FFFFFFu) | ((flags & 4) ? 0x80000000u : 0xFF000000u);
  DrawQuad(rect, colour, nullptr);
}

void geDisplayD3D::FillTriangle(const gePointF* points, int flags, uint32_t colour) {
  if (!points) return;
  colour = (flags & 4) ? (colour | 0x7F000000u) : (colour | 0xFF000000u);
  DrawQuad(nullptr, colour, points);
}

void geDisplayD3D::QuadCoords(geTexture* texture, const geRect* source, bool whole, float* u0, float* v0, float* u1,
                              float* v1) {
  float tw = (float)std::max(1, texture->m_textureWidth), th = (float)std::max(1, texture->m_textureHeight);
  if (whole) {
    *u0 = 0.0f;
    *v0 = 0.0f;
    *u1 = texture->m_imageWidth / tw;
    *v1 = texture->m_imageHeight / th;
    return;
  }
  geRect s = source ? *source : geRect{0, 0, (int32_t)tw, (int32_t)th};
  *u0 = s.left / tw;
  *v0 = s.top / th;
  *u1 = s.right / tw;
  *v1 = s.bottom / th;
}

void geDisplayD3D::DrawTexture(geTexture* texture, const geRect* target, const geRect* source, int, bool whole) {
  if (!IsDeviceReady() || !target || !g_BasicEffect || !m_texQuadBuffer || !PrepareTexture(texture)) return;
  struct V {
    float x, y, z, w, u, v;
  };
  float u0, v0, u1, v1;
  QuadCoords(texture, source, whole, &u0, &v0, &u1, &v1);
  void* p = nullptr;
  if (GFX_FAILED(m_texQuadBuffer->Lock(0, 0, &p, GFXLOCK_DISCARD))) return;
  V* v = static_cast<V*>(p);
  float l = target->left - 0.5f, t = target->top - 0.5f, r = target->right - 0.5f, b = target->bottom - 0.5f;
  v[0] = V{l, b, 0, 1, u0, v1};
  v[1] = V{l, t, 0, 1, u0, v0};
  v[2] = V{r, b, 0, 1, u1, v1};
  v[3] = V{r, t, 0, 1, u1, v0};
  m_texQuadBuffer->Unlock();
  if (GFX_FAILED(g_BasicEffect->SetTechnique("basicPT"))) return;
  m_device->SetVertexDeclaration(g_BasicDeclPT);
  m_device->SetStreamSource(0, m_texQuadBuffer, 0, sizeof(V));
  g_BasicEffect->SetMatrix("world", G(&m_transform2D));
  g_BasicEffect->SetMatrix("proj", G(&m_projection2D));
  g_BasicEffect->SetTexture("diffuse", DeviceTexture(texture));
  uint32_t passes = 0;
  g_BasicEffect->Begin(&passes, 0);
  g_BasicEffect->BeginPass(0);
  m_device->DrawPrimitive(GFXPT_TRIANGLESTRIP, 0, 2);
  m_device->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  g_BasicEffect->EndPass();
  g_BasicEffect->End();
}

void geDisplayD3D::DrawTextureEx(geTexture* texture, const geRect* target, const geRect* source, int, bool whole) {
  if (!IsDeviceReady() || !target || !m_fixedBuffer || !PrepareTexture(texture)) return;
  struct V {
    float x, y, z, u, v;
  };
  float u0, v0, u1, v1;
  QuadCoords(texture, source, whole, &u0, &v0, &u1, &v1);
  void* p = nullptr;
  if (GFX_FAILED(m_fixedBuffer->Lock(0, 0, &p, GFXLOCK_DISCARD))) return;
  V* v = static_cast<V*>(p);
  float l = target->left - 0.5f, t = target->top - 0.5f, r = target->right - 0.5f, b = target->bottom - 0.5f;
  v[0] = V{l, b, 0, u0, v1};
  v[1] = V{l, t, 0, u0, v0};
  v[2] = V{r, b, 0, u1, v1};
  v[3] = V{r, t, 0, u1, v0};
  m_fixedBuffer->Unlock();
  m_device->SetVertexShader(nullptr);
  m_device->SetPixelShader(nullptr);
  m_device->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
  m_device->SetRenderState(GFXRS_SRCBLEND, GFXBLEND_SRCALPHA);
  m_device->SetRenderState(GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA);
  m_device->SetTextureStageState(0, GFXTSS_COLOROP, GFXTOP_SELECTARG1);
  m_device->SetTextureStageState(0, GFXTSS_COLORARG1, GFXTA_TEXTURE);
  m_device->SetTextureStageState(0, GFXTSS_ALPHAOP, GFXTOP_SELECTARG1);
  m_device->SetTextureStageState(0, GFXTSS_ALPHAARG1, GFXTA_TEXTURE);
  m_device->SetSamplerState(0, GFXSAMP_MINFILTER, GFXTEXF_LINEAR);
  m_device->SetSamplerState(0, GFXSAMP_MAGFILTER, GFXTEXF_LINEAR);
  m_device->SetSamplerState(0, GFXSAMP_ADDRESSU, GFXTADDRESS_CLAMP);
  m_device->SetSamplerState(0, GFXSAMP_ADDRESSV, GFXTADDRESS_CLAMP);
  m_device->SetFVF(GFXFVF_XYZ | GFXFVF_TEX1);
  m_device->SetTexture(0, DeviceTexture(texture));
  m_device->SetStreamSource(0, m_fixedBuffer, 0, sizeof(V));
  m_device->DrawPrimitive(GFXPT_TRIANGLESTRIP, 0, 2);
  m_device->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  m_device->SetTexture(0, nullptr);
}

int geDisplayD3D::DrawLine(const gePointF* points, int count, float width, int, uint32_t colour) {
  if (!IsDeviceReady() || !m_line || !points || count < 2) return GE_E_FAIL;
  std::vector<gfxVector2> pts((size_t)count);
  for (int i = 0; i < count; ++i) pts[(size_t)i] = gfxVector2{points[i].x, points[i].y};
  m_line->SetAntialias(true);
  m_line->SetWidth(width);
  m_line->SetPattern(0xFFFFFFFFu);
  m_line->Begin();
  GFXRESULT r = m_line->Draw(pts.data(), (uint32_t)count, colour | 0xFF000000u);
  m_line->End();
  return r;
}

int geDisplayD3D::GetBitsPerPixel(int pixelType) {
  switch (pixelType) {
    case 0: return 4;
    case 1: case 8: case 9: return 8;
    case 5: return 24;
    case 6: case 10: return 32;
    case 2: case 3: case 4: case 7: case 11: return 16;
    default: return 0;
  }
}

void geDisplayD3D::DownsampleImage(const uint8_t* source, uint8_t* target, int sw, int sh, int tw, int th, int bpp) {
  if (!source || !target || tw <= 0 || th <= 0 || sw < tw || sh < th) return;
  int fx = sw / tw, fy = sh / th;
  int shift = 0;
  for (int v = fx * fy; v > 1; v >>= 1) ++shift;
  if (bpp == 2) {
    // 5:6:5 pixels are averaged by channel: summing their two bytes apart mixes
    // the green bits across the byte boundary. A block that is not wholly the
    // transparent value 0 never averages to 0.
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x) {
        uint32_t r = 0, g = 0, b = 0;
        bool opaque = false;
        for (int j = 0; j < fy; ++j)
          for (int i = 0; i < fx; ++i) {
            const uint8_t* s = source + ((size_t)(y * fy + j) * sw + (size_t)(x * fx + i)) * 2;
            uint32_t c = (uint32_t)s[0] | ((uint32_t)s[1] << 8);
            opaque = opaque || c != 0;
            r += c >> 11;
            g += (c >> 5) & 0x3F;
            b += c & 0x1F;
          }
        uint32_t c = (std::min(r >> shift, 31u) << 11) | (std::min(g >> shift, 63u) << 5) | std::min(b >> shift, 31u);
        if (c == 0 && opaque) c = 1;
        uint8_t* t = target + ((size_t)y * tw + x) * 2;
        t[0] = (uint8_t)c;
        t[1] = (uint8_t)(c >> 8);
      }
    return;
  }
  for (int y = 0; y < th; ++y)
    for (int x = 0; x < tw; ++x)
      for (int b = 0; b < bpp; ++b) {
        uint32_t sum = 0;
        for (int j = 0; j < fy; ++j)
          for (int i = 0; i < fx; ++i) sum += source[((size_t)(y * fy + j) * sw + (size_t)(x * fx + i)) * bpp + b];
        target[((size_t)y * tw + x) * bpp + b] = (uint8_t)(sum >> shift);
      }
}

void geDisplayD3D::GenerateMipmaps(gfxTexture* texture, int pixelType) {
  if (!texture) return;
  int bpp = pixelType == 7 ? 2 : 4;
  for (uint32_t level = 0; level + 1 < texture->GetLevelCount(); ++level) {
    gfxLockedRect a, b;
    if (GFX_FAILED(texture->LockRect(level, &a, nullptr, GFXLOCK_READONLY))) return;
    if (GFX_FAILED(texture->LockRect(level + 1, &b, nullptr, 0))) {
      texture->UnlockRect(level);
      return;
    }
    DownsampleImage((const uint8_t*)a.pBits, (uint8_t*)b.pBits, (int)texture->LevelWidth(level),
                    (int)texture->LevelHeight(level), (int)texture->LevelWidth(level + 1),
                    (int)texture->LevelHeight(level + 1), bpp);
    texture->UnlockRect(level);
    texture->UnlockRect(level + 1);
  }
}

int geDisplayD3D::InitTexture(geTexture* texture) {
  if (!texture) return 1;
  const char* name = texture->m_fileName ? texture->m_fileName : "";
  if (!IsDeviceReady()) {
    geLogPrintf(g_MessageLogger, 0, 4, "geDisplayD3D::InitTexture - Whut Whoa - device not ready, texture = %s", name);
    texture->m_deviceTexture = nullptr;
    return 2;
  }
  if (texture->m_deviceTexture) ReleaseDeviceTexture(texture);
  bool square = (m_caps.TextureCaps & GFXPTEXTURECAPS_SQUAREONLY) != 0;
  uint32_t width = texture->m_width, height = texture->m_height;
  if (width == 0) width = 1;
  if (height == 0) height = 1;
  const uint8_t* pixels = texture->m_pixels;
  size_t pixelBytes = pixels ? texture->m_pixelBytes : 0;
  gfxTexture* dev = nullptr;
  auto failed = [&](GFXRESULT r) {
    if (r == GFXERR_OUTOFVIDEOMEMORY)
      Log(0, "geDisplayD3D::InitTexture - out of texture memory");
    else if (r == GFXE_OUTOFMEMORY)
      Log(0, "geDisplayD3D::InitTexture - out of system memory");
    else
      Log(0, "geDisplayD3D::InitTexture - parameter error");
    texture->m_deviceTexture = nullptr;
    return 1;
  };

  if (texture->m_pixelType == 16 || texture->m_pixelType == 17) {
    uint32_t blockBytes = texture->m_pixelType == 16 ? 8 : 16;
    uint32_t tw = 1, th = 1;
    while (tw * 2 <= width) tw *= 2;
    if (tw < width) {
      Log(0, "geDisplayD3D::InitTexture - Whut Whoa - compressed texture has to be pow2 and is not");
      tw *= 2;
    }
    while (th * 2 <= height) th *= 2;
    if (th < height) {
      Log(0, "geDisplayD3D::InitTexture - Whut Whoa - compressed texture has to be pow2 and is not");
      th *= 2;
    }
    if (square && tw != th) {
      Log(0, "geDisplayD3D::InitTexture - Whut Whoa - compressed texture has to be square and is not");
      tw = th = std::max(tw, th);
    }
    texture->m_textureWidth = (int)tw;
    texture->m_textureHeight = (int)th;
    geLogPrintf(g_MessageLogger, 0, 5, "orig texture size = %d, %d", tw, th);
    geLogPrintf(g_MessageLogger, 0, 5, "texture shift = %d", m_textureShift);
    uint32_t w = tw, h = th;
    int skipped = 0;
    if (m_textureShift > 0) {
      skipped += HalveUpTo(&w, m_textureShift);
      HalveUpTo(&h, m_textureShift);
    }
    while (m_caps.MaxTextureWidth < w) {
      w = std::max(1u, w >> 1);
      h = std::max(1u, h >> 1);
      ++skipped;
    }
    while (m_caps.MaxTextureHeight < h) {
      w = std::max(1u, w >> 1);
      h = std::max(1u, h >> 1);
      ++skipped;
    }
    geLogPrintf(g_MessageLogger, 0, 5, "max = %d, %d   modified texture size = %d, %d", m_caps.MaxTextureWidth,
                m_caps.MaxTextureHeight, w, h);
    GFXRESULT r = m_device->CreateTexture(w, h, 0, 0, texture->m_pixelType == 16 ? GFXFMT_DXT1 : GFXFMT_DXT5,
                                          GFXPOOL_MANAGED, &dev);
    if (GFX_FAILED(r)) return failed(r);
    size_t offset = 0;
    uint32_t lw = tw, lh = th;
    for (int i = 0; i < skipped; ++i) {
      offset += (size_t)((lw + 3) / 4) * ((lh + 3) / 4) * blockBytes;
      lw = std::max(1u, lw >> 1);
      lh = std::max(1u, lh >> 1);
    }
    texture->m_textureWidth = (int)w;
    texture->m_textureHeight = (int)h;
    for (uint32_t level = 0; level < dev->GetLevelCount(); ++level) {
      uint32_t dw = dev->LevelWidth(level), dh = dev->LevelHeight(level);
      size_t bytes = (size_t)((dw + 3) / 4) * ((dh + 3) / 4) * blockBytes;
      gfxLockedRect lr;
      if (GFX_FAILED(dev->LockRect(level, &lr, nullptr, 0))) {
        offset += bytes;  // the next level's data still starts after this one's
        continue;
      }
      geLogPrintf(g_MessageLogger, 0, 5, "level = %d, %d byte to copy from %x to %x", (int)level, (int)bytes,
                  (unsigned)offset, (unsigned)(uintptr_t)lr.pBits);
      // The chain in memory may be shorter than the device wants: copy what is there.
      size_t have = offset < pixelBytes ? std::min(bytes, pixelBytes - offset) : 0;
      if (have) std::memcpy(lr.pBits, pixels + offset, have);
      if (have < bytes) std::memset((uint8_t*)lr.pBits + have, 0, bytes - have);
      dev->UnlockRect(level);
      offset += bytes;
      m_textureMemory += (uint32_t)bytes;
    }
    if (pixels && offset > pixelBytes)
      geLogPrintf(g_MessageLogger, 0, 0, "geDisplayD3D::InitTexture - compressed data of %s is %d bytes short", name,
                  (int)(offset - pixelBytes));
  } else {
    int bpp = texture->m_pixelType == 7 ? 2 : 4;
    uint32_t tw = Pow2AtLeast(width), th = Pow2AtLeast(height);
    if (square) tw = th = std::max(tw, th);
    texture->m_textureWidth = (int)tw;
    texture->m_textureHeight = (int)th;
    uint32_t w = tw, h = th;
    int cw = 0, ch = 0;
    if (m_textureShift > 0) {
      cw = HalveUpTo(&w, m_textureShift);
      ch = HalveUpTo(&h, m_textureShift);
    }
    while (w > m_caps.MaxTextureWidth) {
      w >>= 1;
      ++cw;
    }
    while (h > m_caps.MaxTextureHeight) {
      h >>= 1;
      ++ch;
    }
    int k = std::max(cw, ch);
    w = std::max(1u, tw >> k);
    h = std::max(1u, th >> k);
    // The image at texture size: rows padded to the texture width when they arrive shorter.
    std::vector<uint8_t> image;
    try {
      if (pixels) {
        image.assign((size_t)tw * th * bpp, 0);
        bool padded = pixelBytes >= (size_t)tw * th * bpp;
        uint32_t rowPixels = padded ? tw : width;
        for (uint32_t y = 0; y < std::min(height, th); ++y) {
          size_t from = (size_t)y * rowPixels * bpp;
          if (from >= pixelBytes) break;
          size_t n = std::min((size_t)std::min(rowPixels, tw) * bpp, pixelBytes - from);
          std::memcpy(image.data() + (size_t)y * tw * bpp, pixels + from, n);
        }
        if (k > 0) {
          std::vector<uint8_t> reduced((size_t)w * h * bpp);
          DownsampleImage(image.data(), reduced.data(), (int)tw, (int)th, (int)w, (int)h, bpp);
          image.swap(reduced);
        }
      }
    } catch (const std::bad_alloc&) {
      geLogPrintf(g_MessageLogger, 0, 0, "geDisplayD3D::InitTexture - Whut Whoa - can't memory for texure of %d x %d",
                  (int)tw, (int)th);
      texture->m_deviceTexture = nullptr;
      return -1;
    }
    if (k > 0) {
      int nw = std::max(1, texture->m_width >> k), nh = std::max(1, texture->m_height >> k);
      texture->m_width = (uint16_t)nw;
      texture->m_height = (uint16_t)nh;
      texture->m_imageWidth = std::max(1, texture->m_imageWidth >> k);
      texture->m_imageHeight = std::max(1, texture->m_imageHeight >> k);
      // The reduced pixels replace the old ones as an unpadded image of the
      // reduced size, so a later creation (a dynamic texture after a reset)
      // reads them row by row as it read the original.
      uint8_t* replaced = pixels ? new (std::nothrow) uint8_t[(size_t)nw * nh * bpp]() : nullptr;
      if (replaced) {
        for (int y = 0; y < std::min(nh, (int)h); ++y)
          std::memcpy(replaced + (size_t)y * nw * bpp, image.data() + (size_t)y * w * bpp,
                      (size_t)std::min(nw, (int)w) * bpp);
        if (!texture->m_pixelsNotOwned) delete[] texture->m_pixels;
        texture->m_pixels = replaced;
        texture->m_pixelsNotOwned = false;
        texture->m_pixelBytes = (size_t)nw * nh * bpp;
      }
    }
    texture->m_textureWidth = (int)w;
    texture->m_textureHeight = (int)h;
    uint32_t levels = m_mipmaps ? 0 : 1;
    GFXRESULT r;
    if (texture->m_pixelType == 7) {
      r = m_device->CreateTexture(w, h, levels, texture->m_dynamic ? GFXUSAGE_DYNAMIC : 0, GFXFMT_R5G6B5,
                                  GFXPOOL_MANAGED, &dev);
    } else if (texture->m_dynamic) {
      geLogPrintf(g_MessageLogger, 0, 4, "geDisplayD3D::InitTexture - Creating dynamic texture %s", name);
      r = m_device->CreateTexture(w, h, levels, GFXUSAGE_DYNAMIC, GFXFMT_A8R8G8B8, GFXPOOL_DEFAULT, &dev);
    } else {
      r = m_device->CreateTexture(w, h, levels, 0, GFXFMT_A8R8G8B8, GFXPOOL_MANAGED, &dev);
    }
    if (GFX_FAILED(r)) return failed(r);
    if (!image.empty()) {
      std::vector<uint8_t> level = image;
      uint32_t lw = w, lh = h;
      for (uint32_t l = 0; l < dev->GetLevelCount(); ++l) {
        gfxLockedRect lr;
        if (GFX_SUCCEEDED(dev->LockRect(l, &lr, nullptr, 0))) {
          for (uint32_t y = 0; y < lh; ++y)
            std::memcpy((uint8_t*)lr.pBits + (size_t)y * lr.Pitch, level.data() + (size_t)y * lw * bpp, (size_t)lw * bpp);
          dev->UnlockRect(l);
          if (bpp == 4) m_textureMemory += lw * lh * 4;
        }
        if (l + 1 >= dev->GetLevelCount() || (lw == 1 && lh == 1)) break;
        // A side already at 1 stays 1, so the chain of a long texture fills down to 1 x 1.
        uint32_t nw = std::max(1u, lw / 2), nh = std::max(1u, lh / 2);
        std::vector<uint8_t> next((size_t)nw * nh * bpp);
        DownsampleImage(level.data(), next.data(), (int)lw, (int)lh, (int)nw, (int)nh, bpp);
        level.swap(next);
        lw = nw;
        lh = nh;
      }
    }
  }
  texture->m_deviceTexture = dev;
  geLogPrintf(g_MessageLogger, 0, 5, "texture memory used = %d", (int)m_textureMemory);
  return 0;
}

void* geDisplayD3D::LockTexture(geTexture* texture, int* pitch) {
  if (!IsDeviceReady() || !PrepareTexture(texture)) return nullptr;
  gfxTexture* t = DeviceTexture(texture);
  if (!t) return nullptr;
  gfxLockedRect lr;
  for (int attempt = 0; attempt < kLockRetries; ++attempt)
    if (GFX_SUCCEEDED(t->LockRect(0, &lr, nullptr, 0))) {
      if (pitch) *pitch = lr.Pitch;
      return lr.pBits;
    }
  geLogPrintf(g_MessageLogger, 0, 0, "geDisplayD3D::LockTexture - could not lock %s after %d tries",
              texture->m_fileName ? texture->m_fileName : "", kLockRetries);
  return nullptr;
}

void geDisplayD3D::UnlockTexture(geTexture* texture) {
  if (!IsDeviceReady()) return;
  gfxTexture* t = DeviceTexture(texture);
  if (t) t->UnlockRect(0);
}

geTexture* geDisplayD3D::CreateBlankTexture(int width, int height, int pixelType, int) {
  if (!IsDeviceReady() || width <= 0 || height <= 0) return nullptr;
  geTexture* t = new geTexture();
  t->m_width = (uint16_t)width;
  t->m_height = (uint16_t)height;
  t->m_imageWidth = width;
  t->m_imageHeight = height;
  t->m_pixelType = (uint16_t)pixelType;
  t->m_bitDepth = GetBitsPerPixel(pixelType);
  t->m_dynamic = false;
  InitTexture(t);
  return t;
}

void geDisplayD3D::SetFVF(uint32_t format) {
  if (!m_device) return;
  m_device->SetVertexShader(nullptr);
  m_device->SetFVF(format);
}

void geDisplayD3D::SetStreamSource(int stream, gfxVertexBuffer* buffer, int stride) {
  if (m_device) m_device->SetStreamSource((uint32_t)stream, buffer, 0, (uint32_t)stride);
}

void geDisplayD3D::SetIndices(gfxIndexBuffer* buffer, int) {
  if (m_device) m_device->SetIndices(buffer);
}

void geDisplayD3D::SetTexture(int stage, gfxBaseTexture* texture) {
  if (m_device) m_device->SetTexture((uint32_t)stage, texture);
}

int geDisplayD3D::DrawIndexedPrimitive(int type, int firstVertex, int vertexCount, int startIndex, int triangleCount) {
  if (!IsDeviceReady()) return GE_E_FAIL;
  return m_device->DrawIndexedPrimitive((uint32_t)type, 0, (uint32_t)firstVertex, (uint32_t)vertexCount,
                                        (uint32_t)startIndex, (uint32_t)triangleCount);
}

void geDisplayD3D::SetScissorRect(const geRect* rect) {
  if (!rect) {
    SetRenderState(GFXRS_SCISSORTESTENABLE, 0);
    ClearScissorRect();
    return;
  }
  m_scissor = *rect;
  if (m_device) {
    m_device->SetScissorRect(rect);
    m_device->SetRenderState(GFXRS_SCISSORTESTENABLE, 1);
  }
}

void geDisplayD3D::GetViewRect(geRect* out) { *out = geRect{0, 0, (int32_t)m_viewport.Width, (int32_t)m_viewport.Height}; }

geDisplayList* geDisplayD3D::CreateDisplayList(int primitiveType, uint32_t vertexFormat, int capacity, void* texture,
                                               int listValue) {
  return new geDisplayListDX(this, primitiveType, vertexFormat, capacity, texture, listValue);
}

// --- projection and viewport

void geDisplayD3D::SetFieldOfView(float angle) {
  if (angle == m_fieldOfView) return;
  m_fieldOfView = angle;
  UpdateProjection();
}

void geDisplayD3D::SetClipPlanes(float nearPlane, float farPlane) {
  if (nearPlane == m_nearPlane && farPlane == m_farPlane) return;
  m_nearPlane = nearPlane;
  m_farPlane = farPlane;
  UpdateProjection();
}

void geDisplayD3D::SetProjectionCenter(float x, float y) {
  if (x == m_projCentreX && y == m_projCentreY) return;
  m_projCentreX = x;
  m_projCentreY = y;
  UpdateProjection();
}

void geDisplayD3D::SetViewport(const geRect* rect) {
  if (!rect) return;
  m_viewport = gfxViewport{(uint32_t)std::max(0, rect->left), (uint32_t)std::max(0, rect->top),
                           (uint32_t)std::max(1, rect->right - rect->left), (uint32_t)std::max(1, rect->bottom - rect->top),
                           0.0f, 1.0f};
  if (m_device) m_device->SetViewport(&m_viewport);
  UpdateProjection();
}

const gfxViewport* geDisplayD3D::GetViewport() { return &m_viewport; }
void geDisplayD3D::GetClientSize(geRect* out) { *out = geRect{0, 0, m_clientWidth, m_clientHeight}; }

void geDisplayD3D::GetViewportRect(geRect* out) {
  *out = geRect{(int32_t)m_viewport.X, (int32_t)m_viewport.Y, (int32_t)m_viewport.Width, (int32_t)m_viewport.Height};
}

void geDisplayD3D::GetClipPlanes(float* nearPlane, float* farPlane) {
  if (nearPlane) *nearPlane = m_nearPlane;
  if (farPlane) *farPlane = m_farPlane;
}

void geDisplayD3D::SetViewMatrix(const Matrix44* m) {
  if (m) m_viewMatrix = *m;
}
void geDisplayD3D::SetWorldMatrix(const Matrix44* m) {
  if (m) m_worldMatrix = *m;
}
const Matrix44* geDisplayD3D::GetProjectionMatrix() { return &m_projMatrix; }
const Matrix44* geDisplayD3D::GetViewMatrix() { return &m_viewMatrix; }
const Matrix44* geDisplayD3D::GetWorldMatrix() { return &m_worldMatrix; }
float geDisplayD3D::GetFieldOfView() { return m_fieldOfView; }

void geDisplayD3D::UpdateProjection() {
  if (!IsDeviceReady() || m_viewport.Height == 0) return;
  float aspect = (float)m_viewport.Width / (float)m_viewport.Height;
  gfxMatrix p;
  gfxMatrixPerspectiveFovLH(&p, m_fieldOfView / aspect, aspect, m_nearPlane, m_farPlane);
  p.m[2][0] = (m_projCentreX - 0.5f) * 2.0f;
  p.m[2][1] = (m_projCentreY - 0.5f) * -2.0f;
  std::memcpy(&m_projMatrix, &p, sizeof(p));
  m_device->SetTransform(GFXTS_PROJECTION, &p);
}

void geDisplayD3D::SetPerspective(float fov, const geRect* viewport, float nearPlane, float farPlane) {
  m_fieldOfView = fov;
  if (viewport) {
    m_viewport = gfxViewport{(uint32_t)std::max(0, viewport->left), (uint32_t)std::max(0, viewport->top),
                             (uint32_t)std::max(1, viewport->right - viewport->left),
                             (uint32_t)std::max(1, viewport->bottom - viewport->top), 0.0f, 1.0f};
    if (m_device) m_device->SetViewport(&m_viewport);
  }
  m_nearPlane = nearPlane;
  m_farPlane = farPlane;
  UpdateProjection();
}

void geDisplayD3D::SetOrthoProjection(float width, float height, float nearPlane, float farPlane) {
  gfxMatrix p;
  gfxMatrixOrthoLH(&p, width, height, nearPlane, farPlane);
  std::memcpy(&m_projMatrix, &p, sizeof(p));
  if (m_device) m_device->SetTransform(GFXTS_PROJECTION, &p);
}

// --- quad hooks

int geDisplayD3D::BeginTexturedQuad(int, int, int, int, int, gfxBaseTexture* texture) {
  if (!IsDeviceReady() || !m_hookBuffer) return GE_E_FAIL;
  if (texture != m_lastHookTexture) {
    m_device->SetTexture(0, nullptr);
    m_lastHookTexture = texture;
    m_device->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
    m_device->SetRenderState(GFXRS_SRCBLEND, GFXBLEND_SRCALPHA);
    m_device->SetRenderState(GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA);
    m_device->SetTextureStageState(0, GFXTSS_COLOROP, GFXTOP_MODULATE);
    m_device->SetTextureStageState(0, GFXTSS_COLORARG1, GFXTA_TEXTURE);
    m_device->SetTextureStageState(0, GFXTSS_COLORARG2, GFXTA_DIFFUSE);
    m_device->SetTextureStageState(0, GFXTSS_ALPHAOP, GFXTOP_SELECTARG1);
    m_device->SetTextureStageState(0, GFXTSS_ALPHAARG1, GFXTA_TEXTURE);
    m_device->SetSamplerState(0, GFXSAMP_MINFILTER, GFXTEXF_LINEAR);
    m_device->SetSamplerState(0, GFXSAMP_MAGFILTER, GFXTEXF_LINEAR);
    m_device->SetVertexShader(nullptr);
    m_device->SetFVF(GFXFVF_XYZRHW | GFXFVF_DIFFUSE | GFXFVF_TEX1);
    m_device->SetStreamSource(0, m_hookBuffer, 0, 28);
    m_device->SetTexture(0, texture);
    m_device->SetPixelShader(nullptr);
  }
  // Nothing writes the hook's vertices yet; the lock is released at once so
  // the buffer never stays locked between the two calls.
  void* p = nullptr;
  GFXRESULT r = m_hookBuffer->Lock(0, 0, &p, GFXLOCK_DISCARD);
  if (GFX_SUCCEEDED(r)) m_hookBuffer->Unlock();
  return r;
}

int geDisplayD3D::DrawTexturedQuad(int, int, gfxBaseTexture* texture) {
  if (!IsDeviceReady() || !m_hookBuffer) return GE_E_FAIL;
  if (texture != m_lastHookTexture) BeginTexturedQuad(0, 0, 0, 0, 0, texture);
  void* p = nullptr;
  GFXRESULT r = m_hookBuffer->Lock(0, 0, &p, 0);
  if (GFX_FAILED(r)) return r;
  m_hookBuffer->Unlock();
  return m_device->DrawPrimitive(GFXPT_TRIANGLESTRIP, 0, 2);
}
