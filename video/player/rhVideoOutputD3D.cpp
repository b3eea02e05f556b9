/*
 * Shows decoded YUV pictures by copying them into one texture and drawing it as a quad whose
 * effect converts to RGB. A producer fills the buffer from GetBuffer, ReleaseBuffer swaps it to
 * the front and marks a pass as wanted, and DrawPass uploads and draws the front buffer. SetDevice
 * comes first, because Open needs the device and SetVideoFormat uses its texture limits. A failed
 * Present can mark the device lost, which stops buffers and passes until RestoreDeviceObjects.
 * Effects and texture are made on demand, so a pass can rebuild them after they are released.
 */
#include "video/player/rhVideoOutputD3D.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/log/geMessageLogger.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxEffect.h"
#include "platform/gfx/gfxTexture.h"
#include "platform/gfx/gfxVertexDeclaration.h"
#include "platform/window/rhWindow.h"
#include "video/player/rhARKMan.h"

// ---- rhVideoOutputW32

rhVideoOutputW32::rhVideoOutputW32(rhARKMan* ark) : rhBaseOutput(false, kDirect3D, ark) {
  gfxRect desk{};
  rhWindow::GetDesktopRect(&desk);
  // An empty rectangle leaves the desktop size of the base class in place.
  if (desk.right - desk.left > 0 && desk.bottom - desk.top > 0)
    SetDesktopSize(desk.right - desk.left, desk.bottom - desk.top);
}

int rhVideoOutputW32::SetDevice(void*, void* window, const bool*) {
  m_Window = static_cast<rhWindow*>(window);
  return 0;
}

int rhVideoOutputW32::SetWindowRect(int x, int y, int width, int height) {
  // Only the far side is clamped: on a 1920 wide desktop x = 2500 becomes 1920, while x = -50
  // stays, so a window may hang off the left or top edge.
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
    // A width of 0 means no window rectangle was set yet, so the current viewport stands in for
    // it.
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

// ---- rhVideoOutputD3D

namespace {

// Smallest power of two not below v: 720 gives 1024, 512 stays 512, and 1 or less gives 1.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Must match kQuadDecl byte for byte: four position floats fill bytes 0 to 15, so the texture
// coordinates start at offset 16. DrawPass passes sizeof(QuadVertex) as the stride.
struct QuadVertex {
  float x, y, z, w, u, v;
};

const gfxVertexElement kQuadDecl[] = {{0, 0, GFXDECLTYPE_FLOAT4, 0, GFXDECLUSAGE_POSITION, 0},
                                      {0, 16, GFXDECLTYPE_FLOAT2, 0, GFXDECLUSAGE_TEXCOORD, 0},
                                      GFXDECL_END()};

// Clearing the pointer makes a second release harmless and tells LoadEffects and Upload that the
// object has to be made again.
template <class T>
void ReleaseOf(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

}  // namespace

rhVideoOutputD3D::rhVideoOutputD3D(rhARKMan* ark) : rhVideoOutputW32(ark) {}

rhVideoOutputD3D::~rhVideoOutputD3D() { Close(); }

void rhVideoOutputD3D::SizeTexture(int* width, int* height, bool pow2, bool square) {
  geLogPrintf(g_MessageLogger, 0, 4, "rhVideoOutputD3D::SizeTexture - start width, height = %d,%d", *width,
              *height);
  if (pow2) {
    geLogPrintf(g_MessageLogger, 0, 4, "rhVideoOutputD3D::SizeTexture - must be power of 2");
    *width = NextPow2(*width);
    *height = NextPow2(*height);
  }
  // Squaring after the rounding keeps both rules, as the larger of two powers of two is one
  // itself: 720x480 becomes 1024x512, then 1024x1024.
  if (square) {
    geLogPrintf(g_MessageLogger, 0, 4, "rhVideoOutputD3D::SizeTexture - must be square");
    *width = *height = std::max(*width, *height);
  }
  geLogPrintf(g_MessageLogger, 0, 4, "rhVideoOutputD3D::SizeTexture - end width, height = %d,%d", *width,
              *height);
}

rhVideoTextureSize rhVideoOutputD3D::VideoTextureSize(int width, int height, bool planar, bool pow2,
                                                      bool square) {
  rhVideoTextureSize s;
  s.rgbWidth = width;
  s.rgbHeight = height;
  SizeTexture(&s.rgbWidth, &s.rgbHeight, pow2, square);
  if (planar) {
    s.texWidth = width;
    // The chroma rows lie below the luma rows in one texture, with an odd height rounded up.
    // 720x480 needs 720x720, so tcv is 480/720 = 0.667 and covers the luma only. With power of two
    // sizes the texture is 1024x1024, tcu is 0.703 and tcv 0.469.
    s.texHeight = height + (height + 1) / 2;
    SizeTexture(&s.texWidth, &s.texHeight, pow2, square);
    s.tcu = float(width) / float(s.texWidth);
    s.tcv = float(height) / float(s.texHeight);
    s.tc2pc = float(s.texWidth);
  } else {
    // One four-byte texel holds two YUY2 pixels, so the texture is half as wide as the picture.
    // For 720x480 that is 360 texels, and tc2pc is 720, the texture's width counted in pixels.
    // Rounded up to 512 texels, tcu is 360/512 = 0.703 and tc2pc 1024.
    s.texWidth = width / 2;
    s.texHeight = height;
    SizeTexture(&s.texWidth, &s.texHeight, pow2, square);
    s.tcu = float(width / 2) / float(s.texWidth);
    s.tcv = float(height) / float(s.texHeight);
    s.tc2pc = 2.0f * float(s.texWidth);
  }
  return s;
}

int rhVideoOutputD3D::SetDevice(void* device, void* window, const bool* presentWhole) {
  rhVideoOutputW32::SetDevice(device, window, presentWhole);
  m_Device = static_cast<gfxDevice*>(device);
  m_PresentWhole = presentWhole;
  if (m_Device) {
    // These limits go into m_TexSize when SetVideoFormat runs, so a device set after the format
    // does not change a size already computed.
    gfxCaps caps{};
    m_Device->GetDeviceCaps(&caps);
    m_Pow2 = (caps.TextureCaps & GFXPTEXTURECAPS_POW2) != 0;
    m_Square = (caps.TextureCaps & GFXPTEXTURECAPS_SQUAREONLY) != 0;
  }
  return 0;
}

bool rhVideoOutputD3D::LoadEffects() {
  // Each object is made only while its pointer is null, so a call after a partial failure retries
  // just what is lacking, and DrawPass can call this on every pass at little cost.
  if (m_Effect && m_OverlayEffect) return true;
  if (!m_Device) return false;
  if (!m_Decl) m_Device->CreateVertexDeclaration(kQuadDecl, &m_Decl);
  auto load = [this](const char* name, gfxEffect** out) {
    uint8_t* text = nullptr;
    // Without an archive the size is -1 and takes the same error path as a failed load. The text
    // belongs to this function, which deletes it on both paths.
    const int size = m_Ark ? m_Ark->LoadMember(&text, nullptr, "rh.ark", name) : -1;
    if (size <= 0 || !text) {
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

int rhVideoOutputD3D::Open() {
  if (!m_Device) {
    geLogPrintf(g_MessageLogger, 0, 0, "rhVideoOutputD3D::Open - no device");
    return -1;
  }
  // The context has to be current before LoadEffects creates objects in it.
  m_Device->MakeCurrent();
  if (!LoadEffects()) return -1;
  UpdateLayout(true);
  m_Opened = true;
  m_Active = true;
  return 0;
}

void rhVideoOutputD3D::ReleaseTextures() {
  ReleaseOf(m_YuvTexture);
  // The slots only borrow m_YuvTexture, so their pointers are cleared without a second Release.
  for (auto& s : m_Slots) s.yuvTexture = s.rgbTexture = nullptr;
}

int rhVideoOutputD3D::Close() {
  // A repeated call does nothing, which lets the destructor call this after an explicit Close.
  if (!m_Opened) return 0;
  m_Opened = false;
  m_Active = false;
  if (m_Device) m_Device->MakeCurrent();
  ReleaseTextures();
  ReleaseOf(m_Effect);
  ReleaseOf(m_OverlayEffect);
  ReleaseOf(m_Decl);
  return 0;
}

int rhVideoOutputD3D::SetVideoFormat(const rhPictureFormat& format) {
  // A bad size is refused before any state changes, so the previous format stays usable.
  if (format.width <= 0 || format.height <= 0) return -1;
  // Upload reads the front buffer, the texture size and the format flags under the same lock, so a
  // pass sees either the old format or the new one, not a mixture.
  std::lock_guard<std::mutex> lock(m_PictureLock);
  rhBaseOutput::SetVideoFormat(format);
  const bool planar = format.planar != 0;
  m_TexSize = VideoTextureSize(format.width, format.height, planar, m_Pow2, m_Square);
  m_Pitch = planar ? format.width : 2 * format.width;
  m_Rows = planar ? format.height + (format.height + 1) / 2 : format.height;
  // A 720x480 picture takes 720 * 720 = 518400 bytes as 4:2:0 and 1440 * 480 = 691200 as YUY2.
  // Pointers handed out by GetBuffer earlier are no longer valid after this.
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
  m_LayoutDirty = true;
  m_PassWanted = true;
  return 0;
}

int rhVideoOutputD3D::GetBuffer(uint8_t** buffer, int* pitch) {
  *buffer = nullptr;
  *pitch = 0;
  // The pointer is for one picture only: after ReleaseBuffer the same memory is the front buffer
  // that Upload reads. No lock is taken here, so this must not overlap with SetVideoFormat, which
  // may reallocate m_Back.
  if (!m_Active || m_DeviceLost || m_Back.empty()) return -1;
  *buffer = m_Back.data();
  *pitch = m_Pitch;
  return 0;
}

int rhVideoOutputD3D::ReleaseBuffer() {
  if (!m_Active || m_DeviceLost) return -1;
  {
    std::lock_guard<std::mutex> lock(m_PictureLock);
    // Swapping exchanges the storage without copying. The next GetBuffer returns the former front
    // buffer with its old contents, so the producer has to write the whole picture each time.
    m_Back.swap(m_Front);
    m_NewPicture = m_HasPicture = true;
  }
  return RequestDraw(true);
}

// False does not cancel a pass that is already wanted.
int rhVideoOutputD3D::RequestDraw(bool draw) {
  // While the device is lost nothing is drawn until the host restores it.
  if (draw && !m_DeviceLost) m_PassWanted = true;
  return 0;
}

bool rhVideoOutputD3D::Upload() {
  std::lock_guard<std::mutex> lock(m_PictureLock);
  if (m_Front.empty()) return false;
  const bool planar = m_Format != 0;
  // The texture is remade here rather than in SetVideoFormat, so that device calls stay on the
  // thread that runs the pass.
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
    // A new texture has no picture in it yet, so the front buffer is copied even if no new one has
    // arrived.
    m_NewPicture = true;
  }
  // The texture still holds the last picture, so a redraw costs no copy.
  if (!m_NewPicture) return true;
  gfxLockedRect locked{};
  // On failure m_NewPicture stays set and the next pass tries again.
  if (GFX_FAILED(m_YuvTexture->LockRect(0, &locked, nullptr, GFXLOCK_DISCARD))) return false;
  auto* dst = static_cast<uint8_t*>(locked.pBits);
  // The texture's rows may be longer than the picture's: with 720 bytes per row and a locked pitch
  // of 1024, 720 are copied and the destination still advances by 1024.
  const size_t row = size_t(std::min(m_Pitch, int(locked.Pitch)));
  for (int r = 0; r < m_Rows && r < m_TexSize.texHeight; ++r)
    std::memcpy(dst + size_t(r) * size_t(locked.Pitch), m_Front.data() + size_t(r) * size_t(m_Pitch), row);
  m_YuvTexture->UnlockRect(0);
  m_NewPicture = false;
  return true;
}

int rhVideoOutputD3D::DrawPass(bool present) {
  // Cleared before the work starts, so a request that arrives during the pass is kept for the next
  // one.
  m_PassWanted = false;
  if (!m_Opened || !m_Active || m_DeviceLost || !m_Device) return -1;
  if (!LoadEffects()) return -1;
  gfxSurfaceDesc back{};
  m_Device->GetBackBufferDesc(&back);
  const float bw = float(back.Width), bh = float(back.Height);
  if (bw <= 0 || bh <= 0) return -1;
  UpdateLayout(m_LayoutDirty.exchange(false));
  m_Device->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  m_Device->BeginScene();
  gfxViewport vp;
  vp.Width = back.Width;
  vp.Height = back.Height;
  m_Device->SetViewport(&vp);
  // A failed upload does not end the pass: the cleared background, the draw callback and Present
  // still follow.
  const bool uploaded = Upload();
  if (uploaded && m_YuvTexture) {
    rhRect r;
    ComputeOutputRect(&r, m_Slots[0].disposition ? m_Slots[0].disposition : RH_DISP_VIEWPORT,
                      m_Slots[0].placement, m_Slots[0].aspect);
    // The layout is in window pixels; the back buffer may be scaled.
    const rhRect client = WindowCC();
    // With a 1280 wide client area and a 640 wide back buffer sx is 0.5, so a rectangle from x =
    // 100 to 300 is drawn from 50 to 150. An empty client area scales by 1 to avoid dividing by
    // zero.
    const float sx = client.w > 0 ? bw / float(client.w) : 1.0f,
                sy = client.h > 0 ? bh / float(client.h) : 1.0f;
    const float l = float(r.x) * sx, t = float(r.y) * sy, rr = float(r.x + r.w) * sx,
                b = float(r.y + r.h) * sy;
    // Pixels map to clip space from -1 to 1: for a width of 640, x = 0 gives -1, 320 gives 0 and
    // 640 gives 1. The y axis is flipped because pixel rows count downwards.
    auto nx = [bw](float x) { return 2.0f * x / bw - 1.0f; };
    auto ny = [bh](float y) { return 1.0f - 2.0f * y / bh; };
    const float u1 = m_TexSize.tcu, v1 = m_TexSize.tcv;
    // Strip order is bottom left, top left, bottom right, top right, which makes two triangles.
    // Row 0 of the texture is the top of the picture, so v is 0 there.
    const QuadVertex quad[4] = {{nx(l), ny(b), 0, 1, 0, v1},
                                {nx(l), ny(t), 0, 1, 0, 0},
                                {nx(rr), ny(b), 0, 1, u1, v1},
                                {nx(rr), ny(t), 0, 1, u1, 0}};
    const bool planar = m_Format != 0;
    m_Effect->SetTechnique(planar ? "YUV4202RGB32" : "YUY22RGB32");
    gfxMatrix identity{};
    for (int i = 0; i < 4; ++i) identity.m[i][i] = 1.0f;
    m_Effect->SetMatrix("worldViewProj", &identity);
    m_Effect->SetTexture("yuy2", m_YuvTexture);
    const gfxVector4 norm{m_TexSize.tc2pc, 1.0f, 0.0f, 0.0f};
    m_Effect->SetVector("texnorm", &norm);
    m_Effect->SetFloat("xoffset", m_TexSize.tcu * 0.5f);
    // For a 4:2:0 picture tcv is also where the chroma rows begin, right below the luma.
    m_Effect->SetFloat("yoffset", m_TexSize.tcv);
    m_Device->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
    m_Device->SetVertexDeclaration(m_Decl);
    uint32_t passes = 0;
    m_Effect->Begin(&passes, 0);
    m_Effect->BeginPass(0);
    m_Device->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, quad, sizeof(QuadVertex));
    m_Effect->EndPass();
    m_Effect->End();
  }
  m_Device->EndScene();
  // Called after the picture is drawn and before Present, so what it draws lies on top and appears
  // in the same frame.
  if (m_DrawCallback) m_DrawCallback(0);
  if (!present) return 0;
  const GFXRESULT pr = m_Device->Present(nullptr, nullptr);
  if (pr == GFXERR_DEVICELOST || pr == GFXERR_DEVICEHUNG) {
    geLogPrintf(g_MessageLogger, 0, 1, "rhVideoOutputD3D::DrawPass - Present failed - %x", unsigned(pr));
    m_Active = false;
    m_DeviceLost = true;
    return -1;
  }
  return 0;
}

// The picture buffers are in system memory and survive this. An opened output gets its effects
// back from LoadEffects and its texture from Upload in the next pass.
int rhVideoOutputD3D::InvalidateDeviceObjects() {
  if (m_Device) m_Device->MakeCurrent();
  ReleaseTextures();
  ReleaseOf(m_Effect);
  ReleaseOf(m_OverlayEffect);
  ReleaseOf(m_Decl);
  return 0;
}

int rhVideoOutputD3D::RestoreDeviceObjects() {
  {
    std::lock_guard<std::mutex> lock(m_PictureLock);
    m_FormatChanged = true;  // the texture is made again by the next pass
    // A picture received earlier counts as new again, since the texture that held it may be gone.
    m_NewPicture = m_HasPicture;
  }
  m_DeviceLost = false;
  m_Active = true;
  m_PassWanted = true;
  return 0;
}

rhRect rhVideoOutputD3D::GetClientArea() const {
  if (m_Window || !m_Device) return rhVideoOutputW32::GetClientArea();
  gfxSurfaceDesc back{};
  m_Device->GetBackBufferDesc(&back);
  return {0, 0, int(back.Width), int(back.Height)};
}
