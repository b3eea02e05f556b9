/*
 * Lists the video modes the game accepts and switches between them and the desktop window. A mode
 * number is an index into m_videoModes, with -1 for the window; each entry's modeIndex leads back
 * to the device's own list. Rebuilding the list can therefore change what a kept number means.
 * ChangeVideoMode writes the choice into the device info, has the 3D environment set up again, and
 * after success records the mode and the settings.
 */
#include <cstdio>

#include "app/FrameD3DApp.h"
#include "app/GameLink.h"
#include "app/Registry.h"
#include "app/ShellServices.h"
#include "engine/log/geMessageLogger.h"
#include "engine/prefs/UserPrefs.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/window/rhWindow.h"

namespace {
// Three formats count as 32 bits, the 24-bit one among them; the rest count as 16.
int BitsOfFormat(uint32_t format) {
  return format == GFXFMT_R8G8B8 || format == GFXFMT_A8R8G8B8 || format == GFXFMT_X8R8G8B8 ? 32 : 16;
}
}  // namespace

// Filters the current device's modes into the table, reading at most 1024 of them. With no
// adapters the list stays empty.
void FrameD3DApp::BuildVideoModeList() {
  m_videoModeCount = 0;
  if (!m_adapters || m_adapterCount <= 0) return;
  const AdapterInfo& ai = m_adapters[m_currentAdapter];
  const DeviceInfo& di = ai.devices[ai.currentDevice];
  const int n = di.modeCount < 1024 ? di.modeCount : 1024;
  for (int i = 0; i < n && m_videoModeCount < 1024; ++i) {
    const DeviceMode& m = di.modes[i];
    VideoMode v{(int32_t)m.width, (int32_t)m.height, BitsOfFormat(m.format), 0, i};
    // Candidates are tested as list entries before they are appended.
    m_videoModes[m_videoModeCount] = v;
    // A rejected candidate isn't counted, so the next one overwrites its slot.
    if (!IsVideoModeValid(m_videoModeCount)) continue;
    // Compares with the last kept entry alone, so repeats are dropped when they stand together:
    // 1920 x 1080 at 60 and then 75 Hz keeps the first. A different bit depth doesn't make a new
    // entry.
    if (m_videoModeCount > 0) {
      const VideoMode& prev = m_videoModes[m_videoModeCount - 1];
      if (prev.width == v.width && prev.height == v.height) continue;
    }
    ++m_videoModeCount;
  }
}

bool FrameD3DApp::IsVideoModeValid(int mode) const {
  if (!const_cast<FrameD3DApp*>(this)->IsDeviceReady()) return false;
  FrameD3DApp* self = const_cast<FrameD3DApp*>(this);
  // The desktop window depends on the depth of the desktop, not on a table entry; depths other
  // than 16 and 32 are refused.
  if (mode == -1) {
    if (!self->CanDoWindowed()) return false;
    return (m_desktopBits == 16 && self->IsTextureFormatSupported(GFXFMT_A4R4G4B4)) ||
           (m_desktopBits == 32 && self->IsTextureFormatSupported(GFXFMT_A8R8G8B8));
  }
  // Checked against the table's size, not m_videoModeCount, because BuildVideoModeList tests a
  // slot it hasn't counted yet.
  if (mode < 0 || mode >= 1024) return false;
  const VideoMode& v = m_videoModes[mode];
  if (v.width < 1024 || v.height < 720) return false;
  return (v.bits == 16 && self->IsTextureFormatSupported(GFXFMT_A4R4G4B4)) ||
         (v.bits == 32 && self->IsTextureFormatSupported(GFXFMT_A8R8G8B8));
}

int FrameD3DApp::FindVideoMode(int width, int height, int bits) const {
  for (int i = 0; i < m_videoModeCount; ++i)
    if (m_videoModes[i].width == width && m_videoModes[i].height == height && m_videoModes[i].bits == bits)
      return i;
  return -1;
}

// Fills menu texts and, at the same positions, the mode numbers for ChangeVideoMode. The result is
// a menu position, not a mode number: with the desktop line first, mode 0 stands at position 1.
int FrameD3DApp::GetVideoModeList(char (*texts)[64], int capacity, int* values, int* count) {
  *count = 0;
  if (IsVideoModeValid(-1) && *count < capacity) {
    std::snprintf(texts[*count], 64, "Desktop Window");
    values[(*count)++] = -1;
  }
  BuildVideoModeList();
  int selected = 0;
  for (int i = 0; i < m_videoModeCount && *count < capacity; ++i) {
    std::snprintf(texts[*count], 64, "%d x %d x %d", m_videoModes[i].width, m_videoModes[i].height,
                  m_videoModes[i].bits);
    // In full screen the current mode is recognised by its client size at 32 bits; if none
    // matches, position 0 is returned.
    if (!m_windowed && m_videoModes[i].width == m_clientRect.right - m_clientRect.left &&
        m_videoModes[i].height == m_clientRect.bottom - m_clientRect.top && m_videoModes[i].bits == 32)
      selected = *count;
    values[(*count)++] = i;
  }
  return m_windowed ? 0 : selected;
}

void FrameD3DApp::ChangeVideoMode(int mode) {
  geLogPrintf(g_MessageLogger, 0, 2, "FrameD3DApp::ChangeVideoMode, modeNum = %d", mode);
  m_previousMode = m_currentMode;
  // A number past the end, perhaps kept from a longer list, means the desktop window. While the
  // list is empty this applies to any number from 0 up.
  if (mode >= m_videoModeCount) mode = -1;
  if (!IsVideoModeValid(mode)) {
    geLogPrintf(g_MessageLogger, 0, 1, "ChangeVideoMode - mode %d not valid", mode);
    if (CanDoWindowed() && (m_desktopBits == 16 || m_desktopBits == 32)) {
      mode = -1;
    } else {
      const int m = FindVideoMode(800, 600, 32);
      if (m < 0) {
        if (!GetGameLink()->GameMessageBox("Warning", "No valid video mode found"))
          SystemMessageBox(m_window, "No valid video mode found", "Warning", RH_MB_OK | RH_MB_ICONERROR);
        return;
      }
      mode = m;
    }
  }
  AdapterInfo& ai = m_adapters[m_currentAdapter];
  DeviceInfo& di = ai.devices[ai.currentDevice];
  if (mode == -1) {
    di.windowed = true;
    const PrefRect& c = g_VideoSettings.clientRect;
    m_clientRect = geRect{c.left, c.top, c.right, c.bottom};
    geLogPrintf(g_MessageLogger, 0, 2, "New Video Mode = Desktop");
  } else {
    di.windowed = false;
    // Translates the filtered index into the device's numbering; the two differ as soon as one
    // mode has been left out.
    di.currentMode = m_videoModes[mode].modeIndex;
    const DeviceMode& dm = di.modes[di.currentMode];
    geLogPrintf(g_MessageLogger, 0, 2, "New Video Mode = %d x %d x %d", (int)dm.width, (int)dm.height,
                m_videoModes[mode].bits);
  }
  m_windowed = di.windowed ? 1 : 0;
  if (Initialize3DEnvironment() < 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "D3D Initialization failed, changing to low resolution desktop mode");
    // Leaves the desktop window as the pending mode and returns before m_currentMode and the
    // full-screen settings change.
    m_pendingMode = -1;
    return;
  }
  if (m_windowed)
    AdjustWindowToDesktop();
  else
    SetGamma(g_UserPrefs ? g_UserPrefs->Get(UP_GRAPHICS_BRIGHTNESS) : 50);
  m_currentMode = mode;
  // Written for full screen only, so going to the window keeps the last full-screen size, depth
  // and refresh rate.
  if (!m_windowed) {
    const DeviceMode& dm = di.modes[di.currentMode];
    g_VideoSettings.fullScreenBitDepth = m_videoModes[mode].bits;
    g_VideoSettings.fullScreenRefresh = (int32_t)dm.refreshRate;
    g_VideoSettings.fullScreenWidth = (int32_t)dm.width;
    g_VideoSettings.fullScreenHeight = (int32_t)dm.height;
  }
  g_VideoSettings.fullScreen = m_windowed ? 0 : 1;
  geLogPrintf(g_MessageLogger, 0, 1, "Video memory free = %d",
              GetDevice() ? (int)GetDevice()->GetAvailableTextureMem() : 0);
  // Comes last, when the new client size, mode and settings are in place.
  GetGameLink()->DisplayResize();
}

void FrameD3DApp::AdjustWindowToDesktop() {
  if (!m_window) return;
  m_window->SetStyle(m_savedStyle);
  // The window manager draws the frame: the window rectangle is the client's.
  geRect r = m_clientRect;
  // Moves a window that starts off the desktop back to the edge without resizing it: -8 to 1016
  // becomes 0 to 1024.
  if (r.left < 0) {
    r.right -= r.left;
    r.left = 0;
  }
  if (r.top < 0) {
    r.bottom -= r.top;
    r.top = 0;
  }
  geLogPrintf(g_MessageLogger, 2, 3, "AdjustWindowToDesktop, style = %x, client = %d x %d, winsize = %d x %d",
              m_savedStyle, m_clientRect.right, m_clientRect.bottom, r.right - r.left, r.bottom - r.top);
  m_windowRect = r;
  // Cuts the rectangle down to the desktop by pulling in its right edge: 100 to 2100 on a desktop
  // 1920 wide ends at 2020. A desktop size of 0 is unknown and sets no limit; the height follows
  // the same rule.
  if (r.right - r.left > m_desktopWidth && m_desktopWidth > 0)
    m_windowRect.right -= (r.right - r.left) - m_desktopWidth;
  if (r.bottom - r.top > m_desktopHeight && m_desktopHeight > 0)
    m_windowRect.bottom -= (r.bottom - r.top) - m_desktopHeight;
  m_window->SetPosition(m_windowRect.left, m_windowRect.top);
}
