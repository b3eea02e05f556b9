/*
 * Stands in for a real output by giving the producer a buffer to write to and computing the
 * viewport without drawing anything. SetVideoFormat allocates the buffer through Open and then
 * updates the layout, and GetBuffer refreshes the destination before handing out the same buffer
 * each time. The host's window, if set, supplies the area to lay out in; otherwise the stored
 * window rectangle does.
 */
#include "video/player/rhVideoOutputNull.h"

#include <algorithm>

#include "engine/log/geMessageLogger.h"
#include "platform/gfx/gfxTypes.h"
#include "platform/window/rhWindow.h"

rhVideoOutputNull::rhVideoOutputNull(rhARKMan* ark) : rhBaseOutput(true, kNull, ark) {
  m_Aspect = 1.0f;
  gfxRect desk{};
  rhWindow::GetDesktopRect(&desk);
  if (desk.right - desk.left > 0 && desk.bottom - desk.top > 0)
    SetDesktopSize(desk.right - desk.left, desk.bottom - desk.top);
}

rhVideoOutputNull::~rhVideoOutputNull() { Close(); }

int rhVideoOutputNull::SetDevice(void*, void* window, const bool*) {
  m_Window = static_cast<rhWindow*>(window);
  return 0;
}

int rhVideoOutputNull::SetVideoFormat(const rhPictureFormat& format) {
  rhBaseOutput::SetVideoFormat(format);
  // Open replaces the buffer, so a pointer from an earlier GetBuffer is no longer valid.
  Open();
  UpdateNullLayout();
  return 0;
}

int rhVideoOutputNull::Open() {
  // One picture as the producer writes it: 4:2:0 in 1.5 rows of bytes per
  // pixel row, YUY2 in two bytes per pixel.
  const int w = std::max(m_Width, 1), h = std::max(m_Height, 1);
  m_Pitch = m_Format ? w : 2 * w;
  const int rows = m_Format ? h + (h + 1) / 2 : h;
  m_BufferSize = m_Pitch * rows;
  m_Buffer.reset(new uint8_t[size_t(m_BufferSize)]());
  m_Active = true;
  return 0;
}

int rhVideoOutputNull::Close() {
  m_Buffer.reset();
  m_BufferSize = 0;
  return 0;
}

int rhVideoOutputNull::GetBuffer(uint8_t** buffer, int* pitch) {
  if (m_Fullscreen) {
    m_Destination = m_FullscreenViewport;
  } else {
    UpdateNullLayout();
    m_Destination = m_WindowRect;
  }
  m_DisplayWidth = m_Destination.w;
  m_DisplayHeight = m_Destination.h;
  *buffer = m_Buffer.get();
  *pitch = m_Pitch;
  return 0;
}

int rhVideoOutputNull::SetWindowRect(int x, int y, int width, int height) {
  x = std::min(x, m_DesktopWidth);
  y = std::min(y, m_DesktopHeight);
  m_DisplayWidth = width;
  m_DisplayHeight = height;
  m_WindowedPlacement = {x, y, width, height};
  m_WindowRect = m_WindowedPlacement;
  return 0;
}

int rhVideoOutputNull::SetFullscreen(bool on) {
  m_Fullscreen = on ? 1 : 0;
  if (on) {
    geLogPrintf(g_MessageLogger, 0, 3, "rhVideoOutputNull::SetFullscreen - flag = %d", 1);
  } else {
    if (m_WindowedPlacement.w == 0) m_WindowedPlacement = m_WindowRect;
    geLogPrintf(g_MessageLogger, 0, 3, "rhVideoOutputNull::SetFullscreen - flag = %d, %d, %d, %d, %d", 0,
                m_WindowedPlacement.x, m_WindowedPlacement.y, m_WindowedPlacement.w, m_WindowedPlacement.h);
  }
  UpdateNullLayout();
  return 0;
}

// Fits the picture's shape into source and centres it. A 720x480 picture with m_Aspect 1 has r =
// 1.5; in 1920x1080 (1.78) the height limits, giving 1620x1080 at x = 150. The early return keeps
// m_Height and r from being zero divisors.
void rhVideoOutputNull::CalcViewportByAspect(const rhRect& source, rhRect* out) const {
  if (!m_KeepAspect || m_Aspect == 0.0f || m_Height == 0) {
    *out = source;
    return;
  }
  const float r = m_Aspect * (float(m_Width) / float(m_Height));
  const int W = source.w, H = source.h;
  int w, h;
  if (H > 0 && r < float(W) / float(H)) {
    h = H;
    w = int(float(H) * r);
  } else {
    w = W;
    h = int(float(W) / r);
  }
  *out = {(W - w) / 2, (H - h) / 2, w, h};
  if (!m_Fullscreen) {
    out->x += source.x;
    out->y += source.y;
  }
}

void rhVideoOutputNull::UpdateNullLayout() {
  if (m_Fullscreen) {
    CalcViewportByAspect({0, 0, m_DesktopWidth, m_DesktopHeight}, &m_FullscreenViewport);
    m_Destination = m_FullscreenViewport;
  }
  // Has to be a copy: CalcViewportByAspect writes its result into m_WindowRect before it reads the
  // source's x and y.
  rhRect client = m_WindowRect;
  if (m_Window) {
    gfxRect r{};
    m_Window->GetClientRect(&r);
    int32_t ox = 0, oy = 0;
    m_Window->ClientToScreen(&ox, &oy);
    client = {ox, oy, r.right - r.left, r.bottom - r.top};
  }
  CalcViewportByAspect(client, &m_WindowRect);
  m_Destination = m_WindowRect;
  m_WindowedPlacement = client;
}

// Ignores its arguments and answers 0 to every message.
int64_t rhVideoOutputNull::WindowProcNull(rhVideoOutputNull*, const rhMsg&) { return 0; }
