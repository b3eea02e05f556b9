/*
 * Draws the player's picture and what lies over it. The decoder fills a back copy through
 * GetBuffer; ReleaseBuffer swaps it to the front under m_PictureLock, and the next DrawPass
 * uploads it, draws it through the YUV effect, blends the overlay slots and the transport bar on
 * top, and presents. Changes of format, surface or window only set flags and m_PassWanted for that
 * pass. The device is the host's if SetDevice gave one before Open; otherwise Open makes its own
 * window and device, and DrawDisplay runs the passes and pending window moves.
 */
#include "media/player/rhVideoOutputD3D.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "engine/log/geMessageLogger.h"
#include "media/player/rhARKMan.h"
#include "media/player/rhFont.h"
#include "media/player/rhImage.h"
#include "media/player/rhMediaControl.h"
#include "media/player/rhWindowPos.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxDirect.h"
#include "platform/gfx/gfxEffect.h"
#include "platform/gfx/gfxSurface.h"
#include "platform/gfx/gfxTexture.h"
#include "platform/gfx/gfxVertexDeclaration.h"
#include "platform/window/rhEventPump.h"
#include "platform/window/rhMessages.h"
#include "platform/window/rhPointer.h"
#include "platform/window/rhWindow.h"
#include "platform/window/rhWindowRoute.h"

// ---- rhVideoOutputW32

rhVideoOutputW32::rhVideoOutputW32(rhARKMan* ark) : rhBaseOutput(false, kDirect3D, ark) {
  gfxRect desk{};
  rhWindow::GetDesktopRect(&desk);
  // An empty rectangle leaves the base's desktop size alone. Taking 0 by 0 would make
  // SetWindowRect pull every positive position back to 0.
  if (desk.right - desk.left > 0 && desk.bottom - desk.top > 0)
    SetDesktopSize(desk.right - desk.left, desk.bottom - desk.top);
}

int rhVideoOutputW32::SetDevice(void*, void* window, const bool*) {
  m_Window = static_cast<rhWindow*>(window);
  return 0;
}

// Only the far side is limited: on a desktop 1920 wide, x = 2500 becomes 1920 while x = -50 stays.
// Width and height are taken as given.
int rhVideoOutputW32::SetWindowRect(int x, int y, int width, int height) {
  x = std::min(x, m_DesktopWidth);
  y = std::min(y, m_DesktopHeight);
  m_DisplayWidth = width;
  m_DisplayHeight = height;
  m_WindowPC = {x, y, width, height};
  // The host's window is the host's to move; an output only lays out in it.
  UpdateLayout(true);
  return 0;
}

int rhVideoOutputW32::SetFullscreen(bool on) {
  m_Fullscreen = on ? 1 : 0;
  if (on) {
    geLogPrintf(g_MessageLogger, 0, 4, "rhVideoOutputW32::SetFullscreen - flag = %d", 1);
  } else {
    // A window that was never placed has width 0; it takes the current viewport, so that leaving
    // full screen has a rectangle to lay out in.
    if (m_WindowPC.w == 0) m_WindowPC = m_ViewportSC;
    geLogPrintf(g_MessageLogger, 0, 4, "rhVideoOutputW32::SetFullscreen - flag = %d, %d, %d, %d, %d", 0,
                m_WindowPC.x, m_WindowPC.y, m_WindowPC.w, m_WindowPC.h);
  }
  UpdateLayout(true);
  return 0;
}

rhRect rhVideoOutputW32::GetClientArea() const {
  if (!m_Window) return {};
  gfxRect r{};
  m_Window->GetClientRect(&r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void rhVideoOutputW32::GetClientOrigin(int* x, int* y) const {
  int32_t cx = 0, cy = 0;
  if (m_Window) m_Window->ClientToScreen(&cx, &cy);
  *x = cx;
  *y = cy;
}

void rhVideoOutputW32::GetParentOrigin(int* x, int* y) const {
  // The output's window is the host's top-level window: its parent is the
  // desktop.
  *x = *y = 0;
}

int rhVideoOutputW32::SetCursor(void* cursor) {
  rhSetPointerShape(cursor);
  return 0;
}

// A pointer at 700,400 on the screen and a client area starting at 100,50 give 600,350. Without a
// window the origin is 0,0 and the screen position comes back unchanged.
void rhVideoOutputW32::GetCursorClientPos(int* x, int* y) const {
  int gx = 0, gy = 0;
  rhPointerOnScreen(&gx, &gy);
  int ox = 0, oy = 0;
  GetClientOrigin(&ox, &oy);
  *x = gx - ox;
  *y = gy - oy;
}

// The output may be null: the messages that need one are then answered without it. The 1 for
// RH_WM_ERASEBKGND says the background is done, so nothing is painted over the picture. WM_CLOSE
// only raises a flag on the output; the window is not destroyed here.
int64_t rhVideoOutputW32::WindowProcD3D(rhVideoOutputW32* output, const rhMsg& msg) {
  switch (msg.message) {
    case WM_DESTROY:
      rhEventPump::Main().PostQuitMessage(0);
      return 0;
    case WM_PAINT:
      return 0;
    case RH_WM_ERASEBKGND:
      return 1;
    case WM_CLOSE:
      if (output) output->SetCloseRequested();
      return 0;
    case RH_WM_WINDOWPOSCHANGING: {
      // The position is changed in place, and the sender reads it back to learn where the window
      // may go. OnWindowEvent depends on this.
      auto* pos = reinterpret_cast<rhWindowPos*>(msg.lParam);
      if (!pos) return 0;
      geLogPrintf(g_MessageLogger, 0, 4, "WM_WINDOWPOSCHANGING - %d,%d  %d,%d", pos->x, pos->y, pos->cx,
                  pos->cy);
      // Full screen holds the window on the whole desktop, whoever moves it.
      if (output && output->IsFullscreen()) *pos = {0, 0, output->DesktopWidth(), output->DesktopHeight()};
      return 0;
    }
    case RH_WM_WINDOWPOSCHANGED: {
      if (const auto* pos = reinterpret_cast<const rhWindowPos*>(msg.lParam))
        geLogPrintf(g_MessageLogger, 0, 4, "WM_WINDOWPOSCHANGED - %d,%d  %d,%d", pos->x, pos->y, pos->cx,
                    pos->cy);
      if (output && output->m_Window) {
        gfxRect r{};
        output->m_Window->GetWindowRect(&r);
        geLogPrintf(g_MessageLogger, 0, 4, "wRect - %d,%d  %d,%d", r.left, r.top, r.right - r.left,
                    r.bottom - r.top);
      }
      if (output) output->UpdateLayout(true);
      return 0;
    }
    default:
      return 0;
  }
}

// ---- rhVideoOutputD3D

namespace {

// 720 gives 1024, 1024 stays 1024, and 0 or less gives 1.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Positions are already in clip space, so w is 1. The four position floats take 16 bytes, which is
// the offset of the coordinates in kQuadDecl; change both together.
struct QuadVertex {
  float x, y, z, w, u, v;
};

const gfxVertexElement kQuadDecl[] = {{0, 0, GFXDECLTYPE_FLOAT4, 0, GFXDECLUSAGE_POSITION, 0},
                                      {0, 16, GFXDECLTYPE_FLOAT2, 0, GFXDECLUSAGE_TEXCOORD, 0},
                                      GFXDECL_END()};

// Images, glyphs and slot quads: position, colour, texture coordinates.
struct ColorVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
// The offsets follow ColorVertex: 12 bytes of position, 4 of colour, 8 of coordinates. The 24 in
// total is also the stride that DrawFontBatch passes as a plain number.
const gfxVertexElement kColorDecl[] = {{0, 0, GFXDECLTYPE_FLOAT3, 0, GFXDECLUSAGE_POSITION, 0},
                                       {0, 12, GFXDECLTYPE_COLOR, 0, GFXDECLUSAGE_COLOR, 0},
                                       {0, 16, GFXDECLTYPE_FLOAT2, 0, GFXDECLUSAGE_TEXCOORD, 0},
                                       GFXDECL_END()};

// A steady clock, so a change of the system time cannot make a picture count as late.
int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
// One picture at 24 per second, 41666 microseconds: a picture that waits longer than this for its
// upload is counted as late.
constexpr int64_t kPictureUs = 1000000 / 24;

// Nulls the caller's own pointer after the release, so a second call on it does nothing.
template <class T>
void ReleaseOf(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

}  // namespace

rhVideoOutputD3D::rhVideoOutputD3D(rhARKMan* ark) : rhVideoOutputW32(ark) {}

rhVideoOutputD3D::~rhVideoOutputD3D() { Close(); }

// 720 by 480 becomes 1024 by 512 for powers of 2, then 1024 by 1024 if it must also be square.
// Powers come first, so the larger side that the square takes is already one.
void rhVideoOutputD3D::SizeTexture(int* width, int* height, bool pow2, bool square) {
  geLogPrintf(g_MessageLogger, 0, 4, "rhVideoOutputD3D::SizeTexture - start width, height = %d,%d", *width,
              *height);
  if (pow2) {
    geLogPrintf(g_MessageLogger, 0, 4, "rhVideoOutputD3D::SizeTexture - must be power of 2");
    *width = NextPow2(*width);
    *height = NextPow2(*height);
  }
  if (square) {
    geLogPrintf(g_MessageLogger, 0, 4, "rhVideoOutputD3D::SizeTexture - must be square");
    *width = *height = std::max(*width, *height);
  }
  geLogPrintf(g_MessageLogger, 0, 4, "rhVideoOutputD3D::SizeTexture - end width, height = %d,%d", *width,
              *height);
}

// Gives the texture size for a picture and the part of the texture that the picture fills. tc2pc
// times a horizontal coordinate gives a pixel column in both layouts, though a packed texel holds
// two pixels.
rhVideoTextureSize rhVideoOutputD3D::VideoTextureSize(int width, int height, bool planar, bool pow2,
                                                      bool square) {
  rhVideoTextureSize s;
  s.rgbWidth = width;
  s.rgbHeight = height;
  SizeTexture(&s.rgbWidth, &s.rgbHeight, pow2, square);
  if (planar) {
    s.texWidth = width;
    // One byte a texel, with the chroma rows under the luma rows: 720 by 480 needs 720 rows, so
    // tcv is 480 / 720 = 0.667. An odd height rounds up: 481 gets 241 chroma rows.
    s.texHeight = height + (height + 1) / 2;
    SizeTexture(&s.texWidth, &s.texHeight, pow2, square);
    s.tcu = float(width) / float(s.texWidth);
    s.tcv = float(height) / float(s.texHeight);
    s.tc2pc = float(s.texWidth);
  } else {
    // Two bytes a pixel in texels of four bytes, so half the width is enough: 720 by 480 fits 360
    // by 480. With powers of 2 that is 512 by 512, tcu is 360 / 512 = 0.703 and tc2pc is 1024.
    s.texWidth = width / 2;
    s.texHeight = height;
    SizeTexture(&s.texWidth, &s.texHeight, pow2, square);
    s.tcu = float(width / 2) / float(s.texWidth);
    s.tcv = float(height) / float(s.texHeight);
    s.tc2pc = 2.0f * float(s.texWidth);
  }
  return s;
}

// The device is borrowed: no reference is taken here, and only a device made by OpenOwnDevice is
// released later. The caps read here decide the texture sizes worked out by SetVideoFormat and
// CreateSurface. OpenOwnDevice calls this again for its own device.
int rhVideoOutputD3D::SetDevice(void* device, void* window, const bool* presentWhole) {
  rhVideoOutputW32::SetDevice(device, window, presentWhole);
  m_Device = static_cast<gfxDevice*>(device);
  m_PresentWhole = presentWhole;
  if (m_Device) {
    gfxCaps caps{};
    m_Device->GetDeviceCaps(&caps);
    m_Pow2 = (caps.TextureCaps & GFXPTEXTURECAPS_POW2) != 0;
    m_Square = (caps.TextureCaps & GFXPTEXTURECAPS_SQUAREONLY) != 0;
  }
  return 0;
}

// Makes only what is missing and returns at once when both effects exist. DrawPass can therefore
// call it every time, and that is also how the effects come back after InvalidateDeviceObjects.
bool rhVideoOutputD3D::LoadEffects() {
  if (m_Effect && m_OverlayEffect) return true;
  if (!m_Device) return false;
  if (!m_Decl) m_Device->CreateVertexDeclaration(kQuadDecl, &m_Decl);
  if (!m_ColorDecl) m_Device->CreateVertexDeclaration(kColorDecl, &m_ColorDecl);
  auto load = [this](const char* name, gfxEffect** out) {
    uint8_t* text = nullptr;
    const int size = m_Ark ? m_Ark->LoadMember(&text, nullptr, "rh.ark", name) : -1;
    if (size <= 0 || !text) {
      // The text belongs to this function once loaded and is freed on this path too, since a
      // buffer may have been handed over with a size of 0 or less.
      delete[] text;
      geLogPrintf(g_MessageLogger, 0, 0, "LoadEffect - Can't open %s", name);
      return false;
    }
    std::string errors;
    const GFXRESULT r = gfxCreateEffect(m_Device, reinterpret_cast<const char*>(text), uint32_t(size),
                                        GFXFX_NOT_CLONEABLE | GFXSHADER_NO_PRESHADER, out, &errors);
    delete[] text;
    if (GFX_FAILED(r)) {
      if (!errors.empty()) geLogPrintf(g_MessageLogger, 0, 0, "Shader Compile Errors: %s", errors.c_str());
      return false;
    }
    return true;
  };
  if (!m_Effect && !load("yuy22rgb32.fx", &m_Effect)) {
    geLogPrintf(g_MessageLogger, 0, 0, "Shader compile failed for yuy22rgb32.fx");
    return false;
  }
  if (!m_OverlayEffect && !load("overlay.fx", &m_OverlayEffect)) {
    geLogPrintf(g_MessageLogger, 0, 0, "Shader compile failed for MAKEINTRESOURCEoverlay.fx");
    return false;
  }
  return true;
}

// Each failure undoes the steps before it through CloseOwnDevice, so a failed Open leaves no
// window or device behind and can be tried again.
bool rhVideoOutputD3D::OpenOwnDevice() {
  m_Direct = gfxDirect::Create(GFX_SDK_VERSION);
  if (!m_Direct) {
    geLogPrintf(g_MessageLogger, 0, 0, "rhVideoOutputD3D::CreateD3D - Direct3DCreate9 failed");
    return false;
  }
  m_OwnWindow = rhWindow::Create("", 640, 480, true);
  if (!m_OwnWindow) {
    geLogPrintf(g_MessageLogger, 0, 0, "CreateWindowEx Failed - %s", "no window");
    CloseOwnDevice();
    return false;
  }
  m_ViewportSC = {0, 0, 640, 480};
  gfxPresentParameters pp;
  pp.BackBufferWidth = 640;
  pp.BackBufferHeight = 480;
  pp.hDeviceWindow = m_OwnWindow;
  pp.Windowed = true;
  pp.PresentationInterval = m_VSync ? GFXPRESENT_INTERVAL_ONE : GFXPRESENT_INTERVAL_IMMEDIATE;
  geLogPrintf(g_MessageLogger, 0, 2, "D3D sync to vert = %s", m_VSync ? "yes" : "no");
  const GFXRESULT r = m_Direct->CreateDevice(0, GFXDEVTYPE_HAL, m_OwnWindow,
                                             GFXCREATE_HARDWARE_VERTEXPROCESSING, &pp, &m_Device);
  if (GFX_FAILED(r) || !m_Device) {
    geLogPrintf(g_MessageLogger, 0, 0, "D3D CreateDevice failed - %x", unsigned(r));
    // Nulled before the clean-up, so that CloseOwnDevice has no device to release and the next
    // Open does not take a failed one for the host's.
    m_Device = nullptr;
    CloseOwnDevice();
    return false;
  }
  m_Window = m_OwnWindow;
  m_OwnDevice = true;
  SetDevice(m_Device, m_OwnWindow, m_PresentWhole);
  // Registered last: from here window events can reach OnWindowEvent, which needs the window and
  // the output in place.
  rhWindowRoute::Register(rhWindowRoute::IdOf(m_OwnWindow), &OnWindowEvent, this);
  return true;
}

// Turns routed window events into the messages that WindowProcD3D handles. It runs under the event
// pump's lock, so it records what is wanted and leaves window calls and drawing to DrawDisplay.
void rhVideoOutputD3D::OnWindowEvent(void* user, rhWindowRoute::Message message,
                                     const rhWindowRoute::Position& at) {
  auto* self = static_cast<rhVideoOutputD3D*>(user);
  rhMsg msg{};
  msg.window = self->m_OwnWindow;
  if (message == rhWindowRoute::kClose) {
    msg.message = WM_CLOSE;
    WindowProcD3D(self, msg);
  } else if (message == rhWindowRoute::kPaint) {
    msg.message = WM_PAINT;
    WindowProcD3D(self, msg);
    // The window's content may be gone, so the picture is drawn again even if no new one has come.
    self->m_PassWanted = true;
  } else {
    rhWindowPos pos{at.x, at.y, at.width, at.height};
    // Kept to tell whether the handler changed the position. In full screen on a 1920 by 1080
    // desktop, a drag to 40,30 comes back as 0,0 with 1920 by 1080 and is stored as a pending
    // move; a position left as asked stores nothing.
    const rhWindowPos asked = pos;
    msg.message = RH_WM_WINDOWPOSCHANGING;
    msg.lParam = reinterpret_cast<int64_t>(&pos);
    WindowProcD3D(self, msg);
    // A move turned back is made by the next pass, not inside the pump.
    if (asked.x != pos.x || asked.y != pos.y || asked.cx != pos.cx || asked.cy != pos.cy) {
      std::lock_guard<std::mutex> lock(self->m_MoveLock);
      self->m_MovePending = true;
      self->m_PendingMove = pos;
    }
    msg.message = RH_WM_WINDOWPOSCHANGED;
    WindowProcD3D(self, msg);
  }
}

// Takes down a finished or a half-made set, so each piece is tested first. The route goes first,
// while the window can still give its id; the device goes before the window it presents to, and
// the gfxDirect object last.
void rhVideoOutputD3D::CloseOwnDevice() {
  if (m_OwnWindow) rhWindowRoute::Unregister(rhWindowRoute::IdOf(m_OwnWindow));
  if (m_Device && m_OwnDevice) {
    // Release returns the references still held. Anything but 0 means some texture, effect or
    // surface of this device was not given back.
    const uint32_t left = m_Device->Release();
    if (left != 0)
      geLogPrintf(g_MessageLogger, 0, 0, "Non zero D3D reference count on Release = %d", int(left));
    m_Device = nullptr;
  }
  // m_Window only points at the own window, so it is cleared before the object is deleted.
  if (m_Window == m_OwnWindow) m_Window = nullptr;
  delete m_OwnWindow;
  m_OwnWindow = nullptr;
  if (m_Direct) m_Direct->Release();
  m_Direct = nullptr;
  m_OwnDevice = false;
}

// Gives -1 when already open as well as on failure. If the effects fail, only an own device is
// taken down; a host's device stays set for another try.
int rhVideoOutputD3D::Open() {
  if (m_Opened) return -1;
  if (!m_Device && !OpenOwnDevice()) return -1;
  // Loading the effects already makes device objects, so the device has to be current on this
  // thread first.
  m_Device->MakeCurrent();
  if (!LoadEffects()) {
    if (m_OwnDevice) {
      ReleaseDeviceResources();
      CloseOwnDevice();
    }
    return -1;
  }
  UpdateLayout(true);
  m_Opened = true;
  m_Active = true;
  return 0;
}

void rhVideoOutputD3D::ReleaseTextures() {
  ReleaseOf(m_YuvTexture);
  // Slot 0 merely points at m_YuvTexture, which has just been released. Releasing it here too
  // would give the same reference back twice.
  m_Slots[0].yuvTexture = m_Slots[0].rgbTexture = nullptr;
  for (int i = 1; i < kSlots; ++i) {
    ReleaseOf(m_Slots[i].rgbTexture);
    ReleaseOf(m_Slots[i].yuvTexture);
    // The surface's memory copy outlives the texture, and the mark makes the next pass build the
    // textures again from it.
    if (m_Slots[i].surface) m_SlotDirty[i] = true;
  }
  std::lock_guard<std::mutex> lock(m_ObjectsLock);
  // The images stay in the list with their sizes. A null m_Texture makes DrawImage create and fill
  // the texture again at its next use.
  for (rhImage* image : m_Images) {
    if (image->m_Texture) static_cast<gfxTexture*>(image->m_Texture)->Release();
    image->m_Texture = nullptr;
  }
  for (rhFontD3D* font : m_Fonts) font->ReleaseDeviceObjects();
}

void rhVideoOutputD3D::ReleaseDeviceResources() {
  if (m_Device) m_Device->MakeCurrent();
  ReleaseTextures();
  ReleaseOf(m_Effect);
  ReleaseOf(m_OverlayEffect);
  ReleaseOf(m_Decl);
  ReleaseOf(m_ColorDecl);
}

// The destructor calls this as well, and m_Opened turns a second call into nothing. m_Active falls
// before the resources go, so GetBuffer and LockSurface refuse from then on. A host's device stays
// set, and Open can use it again.
int rhVideoOutputD3D::Close() {
  if (!m_Opened) return 0;
  m_Opened = false;
  m_Active = false;
  ReleaseDeviceResources();
  if (m_OwnDevice) {
    // What still holds a texture of this device loses it with the device.
    std::lock_guard<std::mutex> lock(m_ObjectsLock);
    for (rhImage* image : m_Images) image->m_Texture = nullptr;
    m_Images.clear();
    m_Fonts.clear();
  }
  if (m_OwnDevice) CloseOwnDevice();
  return 0;
}

// Runs under m_PictureLock from the size to the buffers, so a pass cannot copy rows of the new
// size out of buffers of the old one. A width or height of 0 or less changes nothing.
int rhVideoOutputD3D::SetVideoFormat(const rhPictureFormat& format) {
  if (format.width <= 0 || format.height <= 0) return -1;
  std::lock_guard<std::mutex> lock(m_PictureLock);
  rhBaseOutput::SetVideoFormat(format);
  const bool planar = format.planar != 0;
  m_TexSize = VideoTextureSize(format.width, format.height, planar, m_Pow2, m_Square);
  // For 720 by 480, planar gives 720 bytes by 720 rows, 518400 in all; packed gives 1440 bytes by
  // 480 rows, 691200 in all.
  m_Pitch = planar ? format.width : 2 * format.width;
  m_Rows = planar ? format.height + (format.height + 1) / 2 : format.height;
  m_Back.assign(size_t(m_Pitch) * size_t(m_Rows), 0);
  m_Front.assign(m_Back.size(), 0);
  // Black in YUV: Y 16, chroma 128.
  if (planar) {
    std::fill(m_Front.begin() + ptrdiff_t(m_Pitch) * format.height, m_Front.end(), uint8_t(128));
    std::fill(m_Front.begin(), m_Front.begin() + ptrdiff_t(m_Pitch) * format.height, uint8_t(16));
  }
  m_HasPicture = false;
  m_FormatChanged = true;
  CreateSurface(0, nullptr, format.width, format.height, RH_SURFACE_TEXTURE_TYPE_VIDEO);
  m_Slots[0].m_TWidth = m_TexSize.texWidth;
  m_Slots[0].m_THeight = m_TexSize.texHeight;
  m_Slots[0].m_tcu_yuv = m_TexSize.tcu;
  m_Slots[0].m_tcv_yuv = m_TexSize.tcv;
  m_Slots[0].m_tc2pc = m_TexSize.tc2pc;
  geLogPrintf(g_MessageLogger, 0, 4, "rhVideoOutputD3D::CreateSurface - RH_SURFACE_TEXTURE_TYPE_VIDEO:");
  geLogPrintf(g_MessageLogger, 0, 4, "  m_Width, m_Height = %d,%d", format.width, format.height);
  geLogPrintf(g_MessageLogger, 0, 4, "  m_TWidth, m_THeight = %d,%d", m_TexSize.texWidth,
              m_TexSize.texHeight);
  geLogPrintf(g_MessageLogger, 0, 4, "  m_tcu_yuv, m_tcv_yuv, m_tc2pc = %f,%f, %f", m_TexSize.tcu,
              m_TexSize.tcv, m_TexSize.tc2pc);
  geLogPrintf(g_MessageLogger, 0, 4, "  pitch = %d", m_Pitch);
  // UpdateLayout takes m_PictureLock, which is held here and is not recursive. Calling it would
  // block this thread for good, so the next pass does it.
  m_LayoutDirty = true;
  m_PassWanted = true;
  return 0;
}

// Hands out m_Back without a lock, because the pass reads only m_Front. The pointer is good until
// ReleaseBuffer or SetVideoFormat, so those calls and the writing belong on one thread.
int rhVideoOutputD3D::GetBuffer(uint8_t** buffer, int* pitch) {
  *buffer = nullptr;
  *pitch = 0;
  if (!m_Active || m_DeviceLost || m_Back.empty()) return -1;
  *buffer = m_Back.data();
  *pitch = m_Pitch;
  return 0;
}

int rhVideoOutputD3D::ReleaseBuffer() {
  if (!m_Active || m_DeviceLost) return -1;
  {
    std::lock_guard<std::mutex> lock(m_PictureLock);
    // Swapping the vectors exchanges their storage without copying pixels. The buffer just written
    // is now the pass's, and the next GetBuffer gives the other one, which holds an older picture.
    m_Back.swap(m_Front);
    ++m_Stats.released;
    // The flag is still up when no pass took the picture before this one. That picture was never
    // shown, so it counts as replaced and as late.
    if (m_NewPicture) ++m_Stats.replaced, ++m_Stats.late;
    m_ReleasedAtUs = NowUs();
    m_NewPicture = m_HasPicture = true;
  }
  return RequestDraw(true);
}

int rhVideoOutputD3D::RequestDraw(bool draw) {
  // While the device is lost nothing is drawn until the host restores it.
  if (draw && !m_DeviceLost) m_PassWanted = true;
  return 0;
}

// True means that there is a texture to draw, not that a new picture went up: with nothing new,
// the last picture is simply drawn again. The lock is held throughout, so ReleaseBuffer cannot
// swap m_Front during the copy.
bool rhVideoOutputD3D::Upload() {
  std::lock_guard<std::mutex> lock(m_PictureLock);
  if (m_Front.empty()) return false;
  const bool planar = m_Format != 0;
  if (m_FormatChanged || !m_YuvTexture) {
    ReleaseOf(m_YuvTexture);
    const uint32_t fmt = planar ? GFXFMT_L8 : GFXFMT_A8R8G8B8;
    if (GFX_FAILED(m_Device->CreateTexture(uint32_t(m_TexSize.texWidth), uint32_t(m_TexSize.texHeight), 1,
                                           GFXUSAGE_DYNAMIC, fmt, GFXPOOL_DEFAULT, &m_YuvTexture))) {
      geLogPrintf(g_MessageLogger, 0, 0, planar ? "Can't create y420 texture" : "Can't create yuy2 texture");
      m_YuvTexture = nullptr;
      return false;
    }
    m_Slots[0].yuvTexture = m_YuvTexture;
    m_FormatChanged = false;
    // A new texture has no content, so the front copy is uploaded even if the decoder has released
    // nothing yet.
    m_NewPicture = true;
  }
  if (!m_NewPicture) return true;
  gfxLockedRect locked{};
  // GFXLOCK_DISCARD drops the old content, so all the picture's rows are written below. A failed
  // lock leaves m_NewPicture up, and the next pass tries again.
  if (GFX_FAILED(m_YuvTexture->LockRect(0, &locked, nullptr, GFXLOCK_DISCARD))) return false;
  auto* dst = static_cast<uint8_t*>(locked.pBits);
  // The texture's pitch can be larger than the picture's, as with 720 bytes in a texture 1024
  // wide. Each side steps by its own pitch, and the shorter one bounds the copy.
  const size_t row = size_t(std::min(m_Pitch, int(locked.Pitch)));
  for (int r = 0; r < m_Rows && r < m_TexSize.texHeight; ++r)
    std::memcpy(dst + size_t(r) * size_t(locked.Pitch), m_Front.data() + size_t(r) * size_t(m_Pitch), row);
  m_YuvTexture->UnlockRect(0);
  // Set only by ReleaseBuffer, so uploads of the blank start or of an old picture after a restore
  // are not counted as shown.
  if (m_ReleasedAtUs) {
    ++m_Stats.shown;
    if (NowUs() - m_ReleasedAtUs > kPictureUs) ++m_Stats.late;
    m_ReleasedAtUs = 0;
  }
  m_NewPicture = false;
  return true;
}

// Draws one whole frame: picture, slots from 1 upwards, then the bar, each over the one before.
// With present false it stops after the draw callback and the frame stays in the back buffer. It
// gives -1 when nothing could be drawn or the device was lost at Present.
int rhVideoOutputD3D::DrawPass(bool present) {
  // Lowered before the drawing, so a request made during this pass survives and causes another
  // one. Lowered at the end, it would be lost.
  m_PassWanted = false;
  if (!m_Opened || !m_Active || m_DeviceLost || !m_Device) return -1;
  if (!LoadEffects()) return -1;
  gfxSurfaceDesc back{};
  m_Device->GetBackBufferDesc(&back);
  const float bw = float(back.Width), bh = float(back.Height);
  if (bw <= 0 || bh <= 0) return -1;
  // Read and cleared in one step: a format change that comes later sets the flag again for the
  // next pass.
  UpdateLayout(m_LayoutDirty.exchange(false));
  // Opaque black, which stays visible wherever the picture does not reach.
  m_Device->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  m_Device->BeginScene();
  gfxViewport vp;
  vp.Width = back.Width;
  vp.Height = back.Height;
  m_Device->SetViewport(&vp);
  // False, as before the first format, skips only the picture. The slots and the bar are still
  // drawn.
  const bool uploaded = Upload();
  // The picture's format and slot, as the decode thread last set them.
  rhVideoTextureSize tex;
  rhOverlaySlot picture;
  bool planar;
  {
    // Copied out under the lock, so that the decoder does not have to wait in ReleaseBuffer while
    // the draw calls run.
    std::lock_guard<std::mutex> lock(m_PictureLock);
    tex = m_TexSize;
    picture = m_Slots[0];
    planar = m_Format != 0;
  }
  if (uploaded && m_YuvTexture) {
    rhRect r;
    ComputeOutputRect(&r, picture.disposition ? picture.disposition : RH_DISP_VIEWPORT, picture.placement,
                      picture.aspect);
    // The layout is in window pixels; the back buffer may be scaled.
    const rhRect client = WindowCC();
    // A client area of 1280 by 720 over a back buffer of 640 by 480 gives sx = 0.5 and sy = 0.667.
    // A picture from x = 320 to 960 then runs from 160 to 480, which nx turns into -0.5 and 0.5.
    const float sx = client.w > 0 ? bw / float(client.w) : 1.0f,
                sy = client.h > 0 ? bh / float(client.h) : 1.0f;
    const float l = float(r.x) * sx, t = float(r.y) * sy, rr = float(r.x + r.w) * sx,
                b = float(r.y + r.h) * sy;
    auto nx = [bw](float x) { return 2.0f * x / bw - 1.0f; };
    auto ny = [bh](float y) { return 1.0f - 2.0f * y / bh; };
    const float u1 = tex.tcu, v1 = tex.tcv;
    // Strip order: bottom left, top left, bottom right, top right. v = 0 is at the top because the
    // texture's first row is the picture's first.
    const QuadVertex quad[4] = {{nx(l), ny(b), 0, 1, 0, v1},
                                {nx(l), ny(t), 0, 1, 0, 0},
                                {nx(rr), ny(b), 0, 1, u1, v1},
                                {nx(rr), ny(t), 0, 1, u1, 0}};
    m_Effect->SetTechnique(planar ? "YUV4202RGB32" : "YUY22RGB32");
    // The corners are already in clip space, so the effect's matrix must leave them as they are.
    // The slots use SetPixelTransform instead.
    gfxMatrix identity{};
    for (int i = 0; i < 4; ++i) identity.m[i][i] = 1.0f;
    m_Effect->SetMatrix("worldViewProj", &identity);
    m_Effect->SetTexture("yuy2", m_YuvTexture);
    const gfxVector4 norm{tex.tc2pc, 1.0f, 0.0f, 0.0f};
    m_Effect->SetVector("texnorm", &norm);
    // xoffset is half the picture's width in texture coordinates, and yoffset is the first row
    // below the luma, where the planar chroma starts. 720 by 480 in a texture of its own size
    // gives 0.5 and 0.667.
    m_Effect->SetFloat("xoffset", tex.tcu * 0.5f);
    m_Effect->SetFloat("yoffset", tex.tcv);
    m_Device->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
    m_Device->SetVertexDeclaration(m_Decl);
    uint32_t passes = 0;
    m_Effect->Begin(&passes, 0);
    m_Effect->BeginPass(0);
    m_Device->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, quad, sizeof(QuadVertex));
    m_Effect->EndPass();
    m_Effect->End();
  }
  // Opens DrawColorQuad, DrawImage and DrawFontBatch to the surfaces and the bar; outside a pass
  // they return -1.
  m_InPass = true;
  // Held over all the slots, so another thread cannot replace a surface or move a slot between its
  // update and its drawing.
  std::unique_lock<std::recursive_mutex> slots(m_SlotsLock);
  for (int i = 1; i < kSlots; ++i) {
    const rhOverlaySlot& slot = m_Slots[i];
    if (!slot.surface || !slot.surface->IsVisible()) continue;
    if (m_SlotDirty[i] && !MakeSlotTextures(i)) continue;
    if (!slot.rgbTexture && !slot.yuvTexture) continue;
    // The clear comes before the update: when both are asked for, the pixels written by the
    // producer end up on top of the cleared texture and are not wiped.
    if (slot.surface->TakeClearRequest()) ClearSurface(i);
    if (slot.surface->TakeUpdate()) UpdateSurface(i);
    // A render target without new content keeps its texture from an earlier pass, which is blended
    // again without being redrawn.
    if (slot.textureType == RH_SURFACE_TEXTURE_TYPE_RENDER_TARGET && slot.surface->HasNewContent())
      RenderSlot(i);
    // RenderSlot sets the viewport to its texture's size, so the frame's own has to be put back
    // before blending.
    m_Device->SetViewport(&vp);
    ComposeSlot(i);
  }
  // Released before the bar, the draw callback and Present, so those run without holding up
  // threads that change slots.
  slots.unlock();
  m_Device->SetViewport(&vp);
  if (m_MediaControl) DrawControls();
  m_InPass = false;
  m_Device->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  m_Device->EndScene();
  if (m_DrawCallback) m_DrawCallback(0);
  if (!present) return 0;
  const GFXRESULT pr = m_Device->Present(nullptr, nullptr);
  // The flags stop further passes, and GetBuffer refuses, until RestoreDeviceObjects clears them.
  if (pr == GFXERR_DEVICELOST || pr == GFXERR_DEVICEHUNG) {
    geLogPrintf(g_MessageLogger, 0, 1, "rhVideoOutputD3D::DrawPass - Present failed - %x", unsigned(pr));
    m_Active = false;
    m_DeviceLost = true;
    return -1;
  }
  return 0;
}

// The base's layout work runs under m_PictureLock because SetVideoFormat changes the picture's
// format on another thread. The lock is not recursive, so a caller must not hold it.
int rhVideoOutputD3D::UpdateLayout(bool force) {
  std::lock_guard<std::mutex> lock(m_PictureLock);
  return rhVideoOutputW32::UpdateLayout(force);
}

// The decoded pictures and the surfaces' buffers are in ordinary memory and stay; only objects of
// the device go. RestoreDeviceObjects and the next pass bring them back.
int rhVideoOutputD3D::InvalidateDeviceObjects() {
  ReleaseDeviceResources();
  return 0;
}

int rhVideoOutputD3D::RestoreDeviceObjects() {
  {
    std::lock_guard<std::mutex> lock(m_PictureLock);
    m_FormatChanged = true;  // the texture is made again by the next pass
    // The front copy outlived the device, so the last picture is uploaded again without waiting
    // for the decoder.
    m_NewPicture = m_HasPicture;
  }
  m_DeviceLost = false;
  m_Active = true;
  m_PassWanted = true;
  return 0;
}

rhRect rhVideoOutputD3D::GetClientArea() const {
  // With a device but no window the back buffer serves as the client area, so DrawPass then scales
  // by 1.
  if (m_Window || !m_Device) return rhVideoOutputW32::GetClientArea();
  gfxSurfaceDesc back{};
  m_Device->GetBackBufferDesc(&back);
  return {0, 0, int(back.Width), int(back.Height)};
}

// ---- overlay slots, images, fonts and the transport bar

int rhVideoOutputD3D::SetSurfaceDisposition(int index, int disposition, const rhRect& placement) {
  // Without the lock, a pass could place the slot from a rectangle that is only half written.
  std::lock_guard<std::recursive_mutex> slots(m_SlotsLock);
  return rhBaseOutput::SetSurfaceDisposition(index, disposition, placement);
}

// Sets up a slot's sizes and memory buffer but makes no device call, so it need not run on the
// drawing thread: m_SlotDirty leaves the textures to the next pass. Slot 0, a null surface and an
// index out of range go to the base alone.
int rhVideoOutputD3D::CreateSurface(int index, rhSurface* surface, int width, int height, int textureType) {
  std::unique_lock<std::recursive_mutex> slots(m_SlotsLock, std::defer_lock);
  // Slot 0 is guarded by m_PictureLock, which SetVideoFormat holds when it calls this. Only the
  // other slots take the slots lock.
  if (index > 0) slots.lock();
  if (index <= 0 || index >= kSlots || !surface)
    return rhBaseOutput::CreateSurface(index, surface, width, height, textureType);
  if (width <= 0 || height <= 0) return -1;
  if (textureType != RH_SURFACE_TEXTURE_TYPE_OVERLAY &&
      textureType != RH_SURFACE_TEXTURE_TYPE_RENDER_TARGET && textureType != RH_SURFACE_TEXTURE_TYPE_VIDEO) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "rhVideoOutputD3D::CreateSurface - Texture No texture creation for this type");
    return -1;
  }
  rhBaseOutput::CreateSurface(index, surface, width, height, textureType);
  rhOverlaySlot& s = m_Slots[index];
  int tw = width, th = height;
  SizeTexture(&tw, &th, m_Pow2, m_Square);
  s.m_TWidth = tw;
  s.m_THeight = th;
  // The surface may fill only part of its texture: 300 by 100 in 512 by 128 gives 0.586 and 0.781,
  // and ComposeSlot draws just that part.
  s.uExtent = float(width) / float(tw);
  s.vExtent = float(height) / float(th);
  s.disposition = RH_DISP_CLIENT;
  s.placement = {};
  // Slots lock, then the surface's buffer lock (the order of the pass).
  std::lock_guard<std::recursive_mutex> hold(surface->BufferLock());
  if (textureType == RH_SURFACE_TEXTURE_TYPE_OVERLAY) {
    // Sized by the texture, not by the surface, so the rows match the texture's width: 512 texels
    // of four bytes make a pitch of 2048.
    if (surface) surface->AllocateBuffer(tw * 4, th);
  } else if (textureType == RH_SURFACE_TEXTURE_TYPE_VIDEO) {
    // A video slot has no layout of its own: planar or packed follows the main picture's format at
    // this moment.
    const bool planar = m_Format != 0;
    const rhVideoTextureSize v = VideoTextureSize(width, height, planar, m_Pow2, m_Square);
    s.m_tcu_yuv = v.tcu;
    s.m_tcv_yuv = v.tcv;
    s.m_tc2pc = v.tc2pc;
    s.disposition = RH_DISP_VIEWPORT;
    // The producer writes the layout of the main picture, at the texture's pitch.
    if (surface) surface->AllocateBuffer(planar ? v.texWidth : v.texWidth * 4, v.texHeight);
    s.m_TWidth = v.texWidth;
    s.m_THeight = v.texHeight;
  }
  m_SlotDirty[index] = true;
  m_PassWanted = true;
  return 0;
}

bool rhVideoOutputD3D::MakeSlotTextures(int index) {
  rhOverlaySlot& s = m_Slots[index];
  ReleaseOf(s.rgbTexture);
  ReleaseOf(s.yuvTexture);
  // Lowered before the attempt, so a failure is not repeated and logged in each pass. The slot
  // then has no texture and is skipped until CreateSurface or ReleaseTextures marks it again.
  m_SlotDirty[index] = false;
  int tw = s.m_Width, th = s.m_Height;
  SizeTexture(&tw, &th, m_Pow2, m_Square);
  const bool target = s.textureType != RH_SURFACE_TEXTURE_TYPE_OVERLAY;
  if (s.textureType != RH_SURFACE_TEXTURE_TYPE_VIDEO &&
      GFX_FAILED(m_Device->CreateTexture(uint32_t(tw), uint32_t(th), 1,
                                         target ? GFXUSAGE_RENDERTARGET : GFXUSAGE_DYNAMIC, GFXFMT_A8R8G8B8,
                                         GFXPOOL_DEFAULT, &s.rgbTexture))) {
    s.rgbTexture = nullptr;
    geLogPrintf(g_MessageLogger, 0, 0, "rhVideoOutputD3D::CreateSurface - Can't create overlay texture");
    return false;
  }
  if (s.textureType == RH_SURFACE_TEXTURE_TYPE_VIDEO) {
    const bool planar = m_Format != 0;
    if (GFX_FAILED(m_Device->CreateTexture(uint32_t(s.m_TWidth), uint32_t(s.m_THeight), 1, GFXUSAGE_DYNAMIC,
                                           planar ? GFXFMT_L8 : GFXFMT_A8R8G8B8, GFXPOOL_DEFAULT,
                                           &s.yuvTexture))) {
      s.yuvTexture = nullptr;
      geLogPrintf(g_MessageLogger, 0, 0, planar ? "Can't create y420 texture" : "Can't create yuy2 texture");
      return false;
    }
  }
  // A new texture's content is undefined, so it is zeroed before anything can be blended from it.
  ClearSurface(index);
  // What the surface holds now goes up with the new textures.
  if (s.surface && s.textureType != RH_SURFACE_TEXTURE_TYPE_RENDER_TARGET) s.surface->MarkUpdated();
  return true;
}

// Zeroes a slot's texture, not the surface's memory buffer. Textures that can be locked are
// overwritten by the processor; a render target is cleared by the device. Slot 0 and an index out
// of range are ignored with 0.
int rhVideoOutputD3D::ClearSurface(int index) {
  if (index <= 0 || index >= kSlots || !m_Device) return 0;
  geLogPrintf(g_MessageLogger, 0, 2, "Clearing Surface %d", index);
  rhOverlaySlot& s = m_Slots[index];
  auto zero = [](gfxTexture* t) {
    gfxLockedRect r{};
    gfxSurfaceDesc d{};
    if (!t || GFX_FAILED(t->GetLevelDesc(0, &d)) || GFX_FAILED(t->LockRect(0, &r, nullptr, GFXLOCK_DISCARD)))
      return;
    // Pitch times height also covers any padding at the end of the rows.
    std::memset(r.pBits, 0, size_t(r.Pitch) * d.Height);
    t->UnlockRect(0);
  };
  if (s.textureType == RH_SURFACE_TEXTURE_TYPE_OVERLAY) {
    zero(s.rgbTexture);
  } else if (s.textureType == RH_SURFACE_TEXTURE_TYPE_VIDEO) {
    zero(s.yuvTexture);
  } else if (s.rgbTexture) {
    gfxSurface* old = nullptr;
    gfxSurface* level = nullptr;
    // GetRenderTarget adds a reference, which is given back after the old target is set again. The
    // target is put back even if the level could not be had; otherwise the rest of the pass might
    // draw into the slot.
    m_Device->GetRenderTarget(0, &old);
    if (GFX_SUCCEEDED(s.rgbTexture->GetSurfaceLevel(0, &level))) {
      m_Device->SetRenderTarget(0, level);
      m_Device->Clear(0, nullptr, GFXCLEAR_TARGET, 0, 1.0f, 0);
      level->Release();
    }
    m_Device->SetRenderTarget(0, old);
    if (old) old->Release();
  }
  return 0;
}

// Hands out the surface's memory buffer, not the texture, and takes no lock itself. UpdateSurface
// reads that buffer under the surface's BufferLock. The pixels reach the screen only after
// UnlockSurface has marked them. On null the pitch is 0.
uint8_t* rhVideoOutputD3D::LockSurface(int index, int* pitch) {
  if (pitch) *pitch = 0;
  if (!m_Active || index < 0 || index >= kSlots || !m_Slots[index].surface) return nullptr;
  rhSurface* s = m_Slots[index].surface;
  if (pitch) *pitch = s->Pitch();
  return s->Buffer();
}

int rhVideoOutputD3D::UnlockSurface(int index) {
  if (index < 0 || index >= kSlots || !m_Slots[index].surface) return -1;
  m_Slots[index].surface->MarkUpdated();
  m_PassWanted = true;
  return 0;
}

// Copies a surface's memory buffer into its texture during the pass. Render targets have no such
// buffer to copy and are left to RenderSlot.
void rhVideoOutputD3D::UpdateSurface(int index) {
  geLogPrintf(g_MessageLogger, 0, 5, "Update Surface %d", index);
  rhOverlaySlot& s = m_Slots[index];
  gfxTexture* t = s.textureType == RH_SURFACE_TEXTURE_TYPE_VIDEO ? s.yuvTexture : s.rgbTexture;
  if (!t || !s.surface || s.textureType == RH_SURFACE_TEXTURE_TYPE_RENDER_TARGET) return;
  // Taken before the buffer is tested and held to the end of the copy, so a producer using the
  // same lock cannot change rows halfway.
  std::lock_guard<std::recursive_mutex> hold(s.surface->BufferLock());
  if (!s.surface->Buffer()) return;
  gfxLockedRect r{};
  if (GFX_FAILED(t->LockRect(0, &r, nullptr, GFXLOCK_DISCARD))) return;
  if (int(r.Pitch) != s.surface->Pitch())
    geLogPrintf(g_MessageLogger, 0, 4,
                "rhVideoOutputD3D::UpdateSurface - Whut Whoa - surface pitch mismatch");
  // After a mismatch the copy goes on with the shorter row, so neither side is overrun.
  const size_t row = size_t(std::min(int(r.Pitch), s.surface->Pitch()));
  for (int y = 0; y < s.surface->Rows() && y < s.m_THeight; ++y)
    std::memcpy(static_cast<uint8_t*>(r.pBits) + size_t(y) * r.Pitch,
                s.surface->Buffer() + size_t(y) * size_t(s.surface->Pitch()), row);
  t->UnlockRect(0);
}

// In an area 1280 wide, x = 200 at scale 0.5 with ox = 100 lands on pixel 200, and 2 * 200 / 1280
// - 1 = -0.6875. w and h must not be 0; callers put 1 in place of an empty client area.
void rhVideoOutputD3D::SetPixelTransform(gfxEffect* effect, float w, float h, float scale, float ox,
                                         float oy) {
  // Row-vector form p' = p M, handed over transposed as the effects expect:
  // x' = 2 (x s + ox) / w - 1, y' = 1 - 2 (y s + oy) / h.
  gfxMatrix m{};
  m.m[0][0] = 2.0f * scale / w;
  m.m[0][3] = 2.0f * ox / w - 1.0f;
  m.m[1][1] = -2.0f * scale / h;
  m.m[1][3] = 1.0f - 2.0f * oy / h;
  m.m[2][2] = 1.0f;
  m.m[3][3] = 1.0f;
  effect->SetMatrix("worldViewProj", &m);
}

// Must run inside an effect pass that the caller has begun, whose matrix takes pixels to clip
// space. u and v are the used part of the texture, so padding beyond the image is not drawn.
void rhVideoOutputD3D::DrawTexturedQuad(const rhRect& r, float u, float v, uint32_t colour) {
  // GL's pixel centres lie half a pixel in: the quad starts on whole pixels.
  const float l = float(r.x), t = float(r.y), rr = float(r.x + r.w), b = float(r.y + r.h);
  const ColorVertex quad[4] = {{l, b, 0.9f, colour, 0, v},
                               {l, t, 0.9f, colour, 0, 0},
                               {rr, b, 0.9f, colour, u, v},
                               {rr, t, 0.9f, colour, u, 0}};
  m_Device->SetVertexDeclaration(m_ColorDecl);
  m_Device->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, quad, sizeof(ColorVertex));
}

// Lets the surface draw itself into its slot's texture, with coordinates in texture pixels.
// ComposeSlot blends the result into the frame afterwards.
void rhVideoOutputD3D::RenderSlot(int index) {
  rhOverlaySlot& s = m_Slots[index];
  gfxSurface* old = nullptr;
  gfxSurface* level = nullptr;
  // Leaves before the render target is touched, so there is nothing to put back on failure.
  if (!s.rgbTexture || GFX_FAILED(s.rgbTexture->GetSurfaceLevel(0, &level))) return;
  m_Device->GetRenderTarget(0, &old);
  m_Device->SetRenderTarget(0, level);
  gfxViewport vp;
  vp.Width = uint32_t(s.m_TWidth);
  vp.Height = uint32_t(s.m_THeight);
  m_Device->SetViewport(&vp);
  m_Device->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
  m_OverlayEffect->SetTechnique("OverlayBlendColor");
  SetPixelTransform(m_OverlayEffect, float(s.m_TWidth), float(s.m_THeight), 1.0f, 0.0f, 0.0f);
  uint32_t passes = 0;
  m_OverlayEffect->Begin(&passes, 0);
  m_OverlayEffect->BeginPass(0);
  // Runs with the effect pass begun and m_InPass set, so what the surface draws through this
  // output lands in the slot's texture.
  s.surface->Draw();
  m_OverlayEffect->EndPass();
  m_OverlayEffect->End();
  m_Device->SetRenderTarget(0, old);
  if (old) old->Release();
  level->Release();
}

// Blends one finished slot over the frame, with coordinates in client pixels that the matrix
// stretches over the whole back buffer. An empty output rectangle draws nothing.
void rhVideoOutputD3D::ComposeSlot(int index) {
  const rhOverlaySlot& s = m_Slots[index];
  rhRect r;
  ComputeOutputRect(&r, s.disposition, s.placement, s.aspect);
  if (r.w <= 0 || r.h <= 0) return;
  const rhRect client = WindowCC();
  const float cw = float(client.w > 0 ? client.w : 1), ch = float(client.h > 0 ? client.h : 1);
  m_Device->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
  m_Device->SetRenderState(GFXRS_SRCBLEND, GFXBLEND_SRCALPHA);
  m_Device->SetRenderState(GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA);
  gfxEffect* effect = m_OverlayEffect;
  float u = s.uExtent, v = s.vExtent;
  if (s.textureType == RH_SURFACE_TEXTURE_TYPE_VIDEO) {
    effect = m_Effect;
    const bool planar = m_Format != 0;
    effect->SetTechnique(planar ? "YUV4202RGB32_key" : "YUY22RGB32_key");
    effect->SetTexture("yuy2", s.yuvTexture);
    const gfxVector4 norm{s.m_tc2pc, 1.0f, 0.0f, 0.0f};
    effect->SetVector("texnorm", &norm);
    effect->SetFloat("xoffset", s.m_tcu_yuv * 0.5f);
    effect->SetFloat("yoffset", s.m_tcv_yuv);
    const gfxVector4 key{kColorKeyYUV[0], kColorKeyYUV[1], kColorKeyYUV[2], 0.0f};
    // 0.501961 is 128 / 255, chroma without colour. Adding adjust to the key colour gives 0,
    // 0.501961, 0.501961: the key turned into black with no tint.
    const gfxVector4 adjust{-kColorKeyYUV[0], 0.501961f - kColorKeyYUV[1], 0.501961f - kColorKeyYUV[2], 0.0f};
    const gfxVector4 thresh{kDistThresh2[0], kDistThresh2[1], 0.0f, 0.0f};
    effect->SetVector("colorkeyYUV", &key);
    effect->SetVector("coloradjust", &adjust);
    effect->SetVector("distThresh2", &thresh);
    u = s.m_tcu_yuv;
    v = s.m_tcv_yuv;
  } else {
    effect->SetTechnique("OverlayBlend");
    effect->SetTexture("rgb", s.rgbTexture);
  }
  SetPixelTransform(effect, cw, ch, 1.0f, 0.0f, 0.0f);
  uint32_t passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  DrawTexturedQuad(r, u, v, 0);
  effect->EndPass();
  effect->End();
}

// Works out sizes and enters the image in the list; the device texture is made by DrawImage at
// first use. Sides are always powers of 2, whatever the device asks for: 100 by 30 gets 128 by 32,
// with extents 0.781 and 0.9375.
int rhVideoOutputD3D::CreateImageTexture(rhImage* image) {
  if (!image || image->Pixels().empty()) return -1;
  int tw = 1, th = 1;
  while (tw < image->Width()) tw <<= 1;
  while (th < image->Height()) th <<= 1;
  image->m_TexWidth = tw;
  image->m_TexHeight = th;
  image->m_UExtent = float(image->Width()) / float(tw);
  image->m_VExtent = float(image->Height()) / float(th);
  std::lock_guard<std::mutex> lock(m_ObjectsLock);
  // Listed once only, so that the single erase in ReleaseImageTexture removes it for good.
  if (std::find(m_Images.begin(), m_Images.end(), image) == m_Images.end()) m_Images.push_back(image);
  return 0;
}

void rhVideoOutputD3D::ReleaseImageTexture(rhImage* image) {
  std::lock_guard<std::mutex> lock(m_ObjectsLock);
  auto it = std::find(m_Images.begin(), m_Images.end(), image);
  // An image that is not listed is left alone. Close empties the list with an own device, so an
  // image freed after that does not touch a device that is gone.
  if (it == m_Images.end()) return;
  m_Images.erase(it);
  if (image->m_Texture) {
    if (m_Device) m_Device->MakeCurrent();
    static_cast<gfxTexture*>(image->m_Texture)->Release();
  }
  image->m_Texture = nullptr;
}

int rhVideoOutputD3D::DrawQuad(int width, int height, int x, int y, float u, float v) {
  return DrawColorQuad(width, height, x, y, u, v, 0xFFFFFFFFu);
}

int rhVideoOutputD3D::DrawColorQuad(int width, int height, int x, int y, float u, float v, uint32_t colour) {
  if (!m_InPass || !m_Device) return -1;
  DrawTexturedQuad({x, y, width, height}, u, v, colour);
  return 0;
}

// Makes the image's texture at its first use, here because a pass is running on the device. The
// effect pass must already be begun, as RenderSlot and DrawControls do.
int rhVideoOutputD3D::DrawImage(const rhRect& rect, rhImage* image, uint32_t colour) {
  if (!m_Active || !m_InPass || !image || image->Pixels().empty()) return -1;
  if (!image->m_Texture) {
    if (image->m_TexWidth == 0 && CreateImageTexture(image) != 0) return -1;
    gfxTexture* t = nullptr;
    if (GFX_FAILED(m_Device->CreateTexture(uint32_t(image->m_TexWidth), uint32_t(image->m_TexHeight), 1,
                                           GFXUSAGE_DYNAMIC, GFXFMT_A8R8G8B8, GFXPOOL_DEFAULT, &t))) {
      geLogPrintf(g_MessageLogger, 0, 0, "Can't create overlay texture");
      return -1;
    }
    gfxLockedRect r{};
    if (GFX_SUCCEEDED(t->LockRect(0, &r, nullptr, GFXLOCK_DISCARD))) {
      const int w = image->Width(), h = image->Height();
      for (int y = 0; y < h; ++y) {
        // A bottom-up file's first row is the picture's last: the texture's row h - 1.
        const int to = image->BottomUp() ? h - 1 - y : y;
        std::memcpy(static_cast<uint8_t*>(r.pBits) + size_t(to) * r.Pitch,
                    &image->Pixels()[size_t(y) * size_t(w)], size_t(w) * 4);
      }
      t->UnlockRect(0);
    }
    image->m_Texture = t;
  }
  m_OverlayEffect->SetTexture("rgb", static_cast<gfxTexture*>(image->m_Texture));
  // Parameters set between BeginPass and EndPass take effect only after CommitChanges; without it
  // the quad would be drawn with the texture used before.
  m_OverlayEffect->CommitChanges();
  DrawColorQuad(rect.w, rect.h, rect.x, rect.y, image->m_UExtent, image->m_VExtent, colour);
  return 0;
}

// The list serves only to release the font's device objects along with the textures. Nothing here
// deletes a listed font, so it stays the caller's; ForgetFont has to take it out before it is
// deleted. Null means that the data could not be loaded.
rhFontD3D* rhVideoOutputD3D::CreateVideoFont(const uint8_t* data, size_t size) {
  auto* font = new rhFontD3D(this);
  if (font->Load(data, size) != 0) {
    delete font;
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(m_ObjectsLock);
  m_Fonts.push_back(font);
  return font;
}

void rhVideoOutputD3D::ForgetFont(rhFontD3D* font) {
  std::lock_guard<std::mutex> lock(m_ObjectsLock);
  m_Fonts.erase(std::remove(m_Fonts.begin(), m_Fonts.end(), font), m_Fonts.end());
  // Done after the font is off the list, so that device objects it frees next are freed on this
  // device.
  if (m_Device) m_Device->MakeCurrent();
}

// The caller's vertices must have the layout of ColorVertex, three for each triangle. The blending
// technique and the matrix are those of the effect pass already running.
int rhVideoOutputD3D::DrawFontBatch(gfxTexture* texture, gfxVertexBuffer* vertices, int triangles) {
  if (!m_Active || !m_InPass) return -1;
  m_OverlayEffect->SetTexture("rgb", texture);
  m_OverlayEffect->CommitChanges();
  m_Device->SetVertexDeclaration(m_ColorDecl);
  m_Device->SetStreamSource(0, vertices, 0, 24);
  m_Device->DrawPrimitive(GFXPT_TRIANGLELIST, 0, uint32_t(triangles));
  return 0;
}

int rhVideoOutputD3D::DrawControls() {
  if (!m_MediaControl) return -1;
  // Comes first, since the scale and origin read below are those of the bar's place in the current
  // window. It runs for a hidden bar too.
  m_MediaControl->PlaceBar();
  const rhRect client = WindowCC();
  const float cw = float(client.w > 0 ? client.w : 1), ch = float(client.h > 0 ? client.h : 1);
  m_Device->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
  m_Device->SetRenderState(GFXRS_SRCBLEND, GFXBLEND_SRCALPHA);
  m_Device->SetRenderState(GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA);
  m_OverlayEffect->SetTechnique("OverlayBlendColor");
  SetPixelTransform(m_OverlayEffect, cw, ch, m_MediaControl->Scale(), float(m_MediaControl->OriginX()),
                    float(m_MediaControl->OriginY()));
  uint32_t passes = 0;
  m_OverlayEffect->Begin(&passes, 0);
  m_OverlayEffect->BeginPass(0);
  if (m_MediaControl->IsVisible()) m_MediaControl->DrawBar();
  m_OverlayEffect->EndPass();
  m_OverlayEffect->End();
  return 0;
}

// Drives an own device: first a pending window move, then a pass if one is wanted. It gives 0
// without drawing when nothing has changed. With a host's device the base does the work.
int rhVideoOutputD3D::DrawDisplay() {
  if (!m_OwnDevice) return rhBaseOutput::DrawDisplay();
  // The move is made outside the lock: the window calls take the event
  // pump's lock, under which the event filter takes this one.
  bool move = false;
  rhWindowPos to;
  {
    std::lock_guard<std::mutex> lock(m_MoveLock);
    move = m_MovePending && m_OwnWindow;
    to = m_PendingMove;
    // Cleared in the same locked step that copies the move, so one recorded while the window is
    // being moved stays for the next call.
    if (move) m_MovePending = false;
  }
  if (move) {
    m_OwnWindow->SetPosition(to.x, to.y);
    m_OwnWindow->SetClientSize(to.cx, to.cy);
  }
  if (!m_PassWanted) return 0;
  m_Device->MakeCurrent();
  return DrawPass(true);
}

// A copy taken under the lock, so the counters belong together: a picture replaced is not seen
// without its count as late.
rhPictureStats rhVideoOutputD3D::PictureStats() {
  std::lock_guard<std::mutex> lock(m_PictureLock);
  return m_Stats;
}
