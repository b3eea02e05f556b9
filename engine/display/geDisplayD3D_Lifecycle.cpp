// geDisplayD3D: the device-object cycle (restore, invalidate, delete), the
// frame (clear, scene, present), lost devices, reset, resize and shut-down.
#include <algorithm>

#include "engine/display/geDisplayD3D.h"
#include "engine/display/geDisplayD3DDetail.h"
#include "engine/display/geDisplayList.h"
#include "engine/display/geFont.h"
#include "engine/display/geShaderD3D.h"
#include "engine/image/geTexture.h"
#include "engine/log/geMessageLogger.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxDirect.h"
#include "platform/gfx/gfxLine.h"
#include "platform/gfx/gfxVertexBuffer.h"
#include "platform/window/rhWindow.h"

using namespace geDisplayD3DDetail;

// Builds the objects that do not survive a device reset. It does nothing while m_quadBuffer
// exists, so a second call has no effect until InvalidateDeviceObjects has dropped that buffer. It
// returns 0 even without a device.
int geDisplayD3D::RestoreDeviceObjects() {
  Log(4, "geDisplayD3D::RestoreDeviceObjects - Start");
  if (!m_quadBuffer && m_device) {
    const uint32_t usage = GFXUSAGE_DYNAMIC | GFXUSAGE_WRITEONLY;
    // Each buffer is 320 bytes long, so its vertex count depends on the format: 16 at 20 bytes for
    // position and colour, but 11 at 28 bytes once texture coordinates are added. A device reset
    // requires default-pool buffers like these to be released first.
    m_device->CreateVertexBuffer(320, usage, GFXFVF_XYZRHW | GFXFVF_DIFFUSE, GFXPOOL_DEFAULT, &m_quadBuffer);
    m_device->CreateVertexBuffer(320, usage, GFXFVF_XYZRHW | GFXFVF_TEX1, GFXPOOL_DEFAULT, &m_texQuadBuffer);
    m_device->CreateVertexBuffer(320, usage, GFXFVF_XYZRHW | GFXFVF_DIFFUSE | GFXFVF_TEX1, GFXPOOL_DEFAULT,
                                 &m_hookBuffer);
    m_device->CreateVertexBuffer(320, usage, GFXFVF_XYZ | GFXFVF_TEX1, GFXPOOL_DEFAULT, &m_fixedBuffer);
    Log(0, "geDisplayD3D::RestoreDeviceObjects - Init Fonts");
    for (int i = 0; i < m_fontCount; ++i) m_fonts[i]->RestoreDeviceObjects();
    for (int s = 0; s < m_setCount; ++s)
      for (int i = 0; i < m_sets[s]->count; ++i) m_sets[s]->lists[i]->RestoreDeviceObjects();
    // InitTexture refuses to work unless the device is ready, so the ready state must be set
    // before this loop runs.
    for (int i = 0; i < m_textureCount; ++i)
      if (m_textures[i]->m_dynamic) {
        geLogPrintf(g_MessageLogger, 0, 0, "geDisplayD3D::RestoreDeviceObjects - Creating dynamic texture %s",
                    m_textures[i]->m_fileName ? m_textures[i]->m_fileName : "");
        InitTexture(m_textures[i]);
      }
    // m_line outlives a reset and goes only in DeleteDeviceObjects, so its absence marks a first
    // build or one after a full delete. Static textures are created then; after a plain reset they
    // still exist and this block is skipped.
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

// Releases what would make a device reset fail, and keeps the static textures and m_line for the
// next RestoreDeviceObjects.
int geDisplayD3D::InvalidateDeviceObjects() {
  if (m_device) {
    // Unbound first, so that the device holds no reference to the shaders released further down.
    m_device->SetVertexShader(nullptr);
    m_device->SetPixelShader(nullptr);
  }
  Log(0, "geDisplayD3D::InvalidateDeviceObjects - Start");
  for (int i = 0; i < m_fontCount; ++i) m_fonts[i]->InvalidateDeviceObjects();
  for (int s = 0; s < m_setCount; ++s)
    for (int i = 0; i < m_sets[s]->count; ++i) m_sets[s]->lists[i]->InvalidateDeviceObjects();
  for (int i = 0; i < m_textureCount; ++i)
    if (m_textures[i]->m_dynamic) {
      geLogPrintf(g_MessageLogger, 0, 0,
                  "geDisplayD3D::InvalidateDeviceObjects - Releasing dynamic texture %s",
                  m_textures[i]->m_fileName ? m_textures[i]->m_fileName : "");
      ReleaseDeviceTexture(m_textures[i]);
    }
  geShaderD3DReleaseText();
  geShaderD3DReleaseBasic();
  // RestoreDeviceObjects tests this pointer to decide whether to rebuild, so it must be null
  // afterwards.
  Drop(m_quadBuffer);
  Drop(m_texQuadBuffer);
  Drop(m_hookBuffer);
  Drop(m_fixedBuffer);
  m_lastHookTexture = nullptr;
  // The line object gives up its device resources but is itself kept; ResetDevice makes the
  // matching OnResetDevice call.
  if (m_line) m_line->OnLostDevice();
  Log(0, "geDisplayD3D::InvalidateDeviceObjects - Finish!");
  return 0;
}

// Gives up the static textures and m_line as well. The vertex buffers and shared effects are
// released by InvalidateDeviceObjects, which has to run first, as in Term.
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

// The order matters: objects and declarations go while the device still exists, then the device,
// then the interface that m_d3d holds. A count above zero after Release means something still
// refers to the device, and it is only logged.
int geDisplayD3D::Term() {
  NotifyClosing();
  InvalidateDeviceObjects();
  DeleteDeviceObjects();
  ReleaseSharedDeclarations();
  if (m_device) {
    uint32_t refs = m_device->Release();
    if (refs > 0)
      geLogPrintf(g_MessageLogger, 0, 0, "Non zero D3D reference count on Release = %d", (int)refs);
    m_device = nullptr;
  }
  Drop(m_d3d);
  m_deviceState = GE_DEVICE_RESETTING;
  return 0;
}

// The stencil is cleared with the depth although nothing draws with it: the
// two share one buffer, and a depth clear alone must keep the stencil bits of
// every pixel (a read and a masked write) where both together are one write.
int geDisplayD3D::Clear() {
  if (!IsDeviceReady()) return GE_E_FAIL;
  // No rectangle list is given, so the clear covers the current viewport, with depth set to 1.0,
  // the far end of the range.
  return m_device->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER | GFXCLEAR_STENCIL, m_clearColour,
                         1.0f, 0);
}

int geDisplayD3D::BeginScene() { return IsDeviceReady() ? m_device->BeginScene() : GE_E_FAIL; }
int geDisplayD3D::EndScene() { return IsDeviceReady() ? m_device->EndScene() : GE_E_FAIL; }

int geDisplayD3D::RenderScene() {
  if (!IsDeviceReady()) return GE_E_FAIL;
  GFXRESULT r;
  if (m_scaledWindow && m_pp.Windowed) {
    // Source and target are the same rectangle, so the picture is not stretched. A 640x480
    // viewport at 10,20 gives the edges 10, 20, 650 and 500.
    gfxRect rect{(int32_t)m_viewport.X, (int32_t)m_viewport.Y, (int32_t)(m_viewport.X + m_viewport.Width),
                 (int32_t)(m_viewport.Y + m_viewport.Height)};
    r = m_device->Present(&rect, &rect);
  } else {
    r = m_device->Present(nullptr, nullptr);
  }
  if (r == GFXERR_DEVICELOST || r == GFXERR_DEVICEHUNG) {
    geLogPrintf(g_MessageLogger, 0, 1, "geDisplayD3D::RenderScene - Present failed, err = %x, resetting",
                (unsigned)r);
    // The reset's own result is not passed on: the caller gets the Present error even when the
    // device has recovered.
    ResetDevice();
  }
  return r;
}

// Moves the state from resetting to ready, or to lost when the device cannot be reset yet. Any
// other failure leaves it at resetting, so the next call invalidates the objects again.
int geDisplayD3D::ResetDevice() {
  int previous = m_deviceState;
  m_deviceState = GE_DEVICE_RESETTING;
  // The lost state is set below after the objects were already invalidated, so a retry from it
  // skips that work.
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
  // A viewport that no longer fits is replaced by the whole back buffer: 1024x768 on a buffer of
  // 800x600 becomes 800x600. One that fits keeps its place.
  if (m_viewport.X + m_viewport.Width > m_pp.BackBufferWidth ||
      m_viewport.Y + m_viewport.Height > m_pp.BackBufferHeight)
    m_viewport = gfxViewport{0, 0, m_pp.BackBufferWidth, m_pp.BackBufferHeight, 0.0f, 1.0f};
  m_device->SetViewport(&m_viewport);
  // Must come before RestoreDeviceObjects, because InitTexture creates nothing while the device is
  // not ready.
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
  geLogPrintf(g_MessageLogger, 0, 3, "geDisplayD3D::ResizeDisplay - client =  %d x %d",
              m_clientRect.right - m_clientRect.left, m_clientRect.bottom - m_clientRect.top);
  geLogPrintf(g_MessageLogger, 0, 3, "geDisplayD3D::ResizeDisplay - window =  %d x %d",
              m_windowRect.right - m_windowRect.left, m_windowRect.bottom - m_windowRect.top);
  // A scaled window keeps its back buffer and moves only the viewport, so no reset is needed.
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
  // A reset rebuilds many objects, so an unchanged size stops here.
  if ((uint32_t)width == m_pp.BackBufferWidth && (uint32_t)height == m_pp.BackBufferHeight) return 0;
  // ResetDevice will see this as the previous state, and so invalidates the objects even if the
  // device was lost before.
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
  // In a window, the client rectangle is shifted by the screen position of the client origin:
  // 0,0,800,600 with its origin at 100,50 becomes 100,50,900,650. Full screen uses the back buffer
  // size from 0,0.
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
  // Each edge is limited separately: on a desktop 1280 wide, a window from 600 to 1400 ends at
  // 1280.
  out->right = std::min(out->right, desk.right);
  out->bottom = std::min(out->bottom, desk.bottom);
  out->left = std::max(out->left, 0);
  out->top = std::max(out->top, 0);
}
