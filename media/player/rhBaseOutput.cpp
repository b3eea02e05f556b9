/*
 * Keeps the state a video output draws from: the picture format, the overlay slots and the window
 * and viewport rectangles. With a draw thread, Open starts a loop that calls DrawDisplay, which
 * sleeps on m_DrawEvent until RequestDraw, WakeDrawThread or EndDrawThread sets it. UpdateLayout
 * turns the client area into the window and viewport rectangles, and ComputeOutputRect places a
 * rectangle against their client-coordinate forms, so the layout must be updated first.
 */
#include "media/player/rhBaseOutput.h"

#include <cstring>

#include "engine/log/geMessageLogger.h"

// Frees the old buffer first, so a zero or negative size leaves the surface empty with pitch and
// rows at 0.
void rhSurface::AllocateBuffer(int pitch, int rows) {
  m_Buffer.reset();
  m_Pitch = m_Rows = 0;
  if (pitch <= 0 || rows <= 0) return;
  // Widening before the multiplication avoids int overflow; the trailing () zero-fills the bytes.
  m_Buffer.reset(new uint8_t[size_t(pitch) * size_t(rows)]());
  m_Pitch = pitch;
  m_Rows = rows;
}

rhBaseOutput::rhBaseOutput(bool hasDrawThread, int kind, rhARKMan* ark)
    : m_Kind(kind), m_Ark(ark), m_HasDrawThread(hasDrawThread) {
  if (m_HasDrawThread) m_DrawEvent.Create("rhBaseOutput::DrawDisplay");
}

rhBaseOutput::~rhBaseOutput() {
  // A derived output with a draw thread has ended it in its own destructor
  // (the thread calls its overrides); this is the last guard.
  EndDrawThread();
  m_DrawEvent.Close();
}

void rhBaseOutput::EndDrawThread() {
  rhThread::End(m_DrawThread, "draw_display", kDrawEndMs, [this] {
    // The flag goes up before the event, so the woken thread finds it set; the other way round it
    // could loop back into the wait.
    m_Exit = true;
    m_DrawEvent.Set();
  });
}

int rhBaseOutput::SetVideoFormat(const rhPictureFormat& format) {
  m_format = format;
  m_Width = m_DisplayWidth = format.width;
  m_Height = m_DisplayHeight = format.height;
  m_Aspect = format.aspect;
  m_Format = format.planar;
  m_Active = true;
  return 0;
}

uint32_t rhBaseOutput::DrawThreadProc(void* output) {
  auto* self = static_cast<rhBaseOutput*>(output);
  while (!self->m_Exit) self->DrawDisplay();
  rhDelayPoint("draw_display end");
  geLogPrintf(g_MessageLogger, 0, 2, "draw_display exiting!");
  return 0;
}

int rhBaseOutput::Open() {
  if (!m_HasDrawThread || m_DrawThread) return 0;
  // Cleared before the thread exists, since EndDrawThread leaves it true and the loop would end at
  // once.
  m_Exit = false;
  m_DrawThread = std::make_unique<rhThread>();
  rhThread::Create(m_DrawThread.get(), DrawThreadProc, this, 3, "draw_display");
  return 0;
}

int rhBaseOutput::Close() {
  if (!m_HasDrawThread || !m_DrawThread) return 0;
  // The thread ends at its next wake; nothing it reads goes before that.
  EndDrawThread();
  return 0;
}

void rhBaseOutput::WakeDrawThread() {
  if (m_HasDrawThread) m_DrawEvent.Set();
}

int rhBaseOutput::DrawDisplay() {
  if (m_HasDrawThread) m_DrawEvent.WaitForever();
  // -1 means there is nothing to draw: the thread is ending or the output is not active.
  return (m_Exit || !m_Active) ? -1 : 0;
}

int rhBaseOutput::RequestDraw(bool draw) {
  if (draw && m_HasDrawThread) m_DrawEvent.Set();
  return 0;
}

int rhBaseOutput::CreateSurface(int index, rhSurface* surface, int width, int height, int textureType) {
  if (index < 0 || index >= kSlots) return -1;
  rhOverlaySlot& s = m_Slots[index];
  s.surface = surface;
  s.m_Width = width;
  s.m_Height = height;
  s.m_TWidth = width;
  s.m_THeight = height;
  s.aspect = height > 0 ? float(width) / float(height) : 1.0f;
  s.uExtent = s.vExtent = 1.0f;
  s.textureType = textureType;
  // A new slot fills the viewport until SetSurfaceDisposition changes it.
  s.disposition = RH_DISP_VIEWPORT;
  return 0;
}

int rhBaseOutput::SetSurfaceDisposition(int index, int disposition, const rhRect& placement) {
  if (index < 0 || index >= kSlots) return -1;
  m_Slots[index].disposition = disposition;
  m_Slots[index].placement = placement;
  return 0;
}

// Fits the picture's shape inside source, centred. A 640x480 picture with m_Aspect 1 in 1920x1080
// gives r = 1.333, below 1.778, so h = 1080, w = 1440 and x = 240.
void rhBaseOutput::CalcViewportByAspect(const rhRect& source, rhRect* out) const {
  if (!m_KeepAspect || m_Aspect == 0.0f || m_Height == 0) {
    *out = source;
    return;
  }
  float r = m_Aspect * (float(m_Width) / float(m_Height));
  // A picture width of 0 leads here; 1 keeps the division by r below valid.
  if (r == 0.0f) {
    geLogPrintf(g_MessageLogger, 0, 0, "rhBaseOutput::CalcViewportByAspect - Whut Whoa - aspect is 0");
    r = 1.0f;
  }
  const int W = source.w, H = source.h;
  int w, h;
  if (H > 0 && r < float(W) / float(H)) {
    h = H;
    w = int(float(H) * r + 0.5f);
  } else {
    w = W;
    h = int(float(W) / r + 0.5f);
  }
  out->w = w;
  out->h = h;
  out->x = (W - w) / 2;
  out->y = (H - h) / 2;
  // Fullscreen leaves the result relative to 0,0; a window adds the source's origin.
  if (!m_Fullscreen) {
    out->x += source.x;
    out->y += source.y;
  }
}

// CLIENT wins over VIEWPORT, and both over COMPUTED. An illegal part is logged and leaves its
// fields of out as the caller set them.
void rhBaseOutput::ComputeOutputRect(rhRect* out, int d, const rhRect& p, float a) const {
  if (d & RH_DISP_CLIENT) {
    *out = m_WindowCC;
    return;
  }
  if (d & RH_DISP_VIEWPORT) {
    *out = m_ViewportCC;
    return;
  }
  auto illegal = [d] {
    geLogPrintf(g_MessageLogger, 0, 0, "rhBaseOutput::ComputeOutputRect - Error- illegal disposition = %x",
                d);
  };
  if (!(d & RH_DISP_COMPUTED)) {
    illegal();
    return;
  }
  const int W = m_WindowCC.w, H = m_WindowCC.h, X = m_WindowCC.x, Y = m_WindowCC.y;
  auto pct = [](int v) { return double(v) * 0.01; };
  // True for exactly one set bit: 4 & 3 is 0, but 6 & 5 is 4.
  auto one = [](int bits) { return bits != 0 && (bits & (bits - 1)) == 0; };
  const int wBits = d & (RH_DISP_W_PIXELS | RH_DISP_W_PERCENT | RH_DISP_W_ASPECT);
  const int hBits = d & (RH_DISP_H_PIXELS | RH_DISP_H_PERCENT | RH_DISP_H_ASPECT);
  // Each side would need the other first, so both are refused.
  const bool bothAspect = (d & RH_DISP_W_ASPECT) && (d & RH_DISP_H_ASPECT);
  const bool wOk = one(wBits) && !bothAspect, hOk = one(hBits) && !bothAspect;
  // A height that doesn't depend on the width comes first, because W_ASPECT reads out->h; H_ASPECT
  // waits until the width is known. With a = 1.5, a height of 200 gives a width of 300.
  if (hOk && !(d & RH_DISP_H_ASPECT)) {
    if (d & RH_DISP_H_PIXELS) out->h = p.h;
    if (d & RH_DISP_H_PERCENT) out->h = int(double(H) * pct(p.h) + 0.5);
  }
  if (wOk) {
    if (d & RH_DISP_W_PIXELS) out->w = p.w;
    if (d & RH_DISP_W_PERCENT) out->w = int(double(W) * pct(p.w) + 0.5);
    if (d & RH_DISP_W_ASPECT) out->w = int(double(a) * double(out->h) + 0.5);
  } else {
    illegal();
  }
  if (hOk && (d & RH_DISP_H_ASPECT)) out->h = a != 0.0f ? int(double(out->w) / double(a) + 0.5) : out->h;
  if (!hOk) illegal();
  const int xBits = d & (RH_DISP_X_PIXELS | RH_DISP_X_PERCENT | RH_DISP_X_CENTRE);
  // Side 1 measures from the left or top, 2 from the right or bottom; centring ignores it.
  const int xSide = (d >> 16) & 3, ySide = (d >> 18) & 3;
  const bool xOk = one(xBits) && ((d & RH_DISP_X_CENTRE) || xSide == 1 || xSide == 2);
  if (xOk) {
    // Positions follow sizes because they use out->w: with X = 0, W = 800, width 200 and p.x = 10,
    // side 2 gives 590.
    if (d & RH_DISP_X_PIXELS) out->x = xSide == 1 ? X + p.x : X + W - out->w - p.x;
    if (d & RH_DISP_X_PERCENT)
      out->x = xSide == 1 ? int(pct(p.x) * W + X) : int(W - pct(p.x) * W - out->w + X);
    if (d & RH_DISP_X_CENTRE) out->x = int(X - (out->w * 0.5 - W * 0.5));
  } else {
    illegal();
  }
  const int yBits = d & (RH_DISP_Y_PIXELS | RH_DISP_Y_PERCENT | RH_DISP_Y_CENTRE);
  const bool yOk = one(yBits) && ((d & RH_DISP_Y_CENTRE) || ySide == 1 || ySide == 2);
  if (yOk) {
    if (d & RH_DISP_Y_PIXELS) out->y = ySide == 1 ? Y + p.y : Y + H - out->h - p.y;
    if (d & RH_DISP_Y_PERCENT)
      out->y = ySide == 1 ? int(pct(p.y) * H + Y) : int(H - pct(p.y) * H - out->h + Y);
    if (d & RH_DISP_Y_CENTRE) out->y = int(Y - (out->h * 0.5 - H * 0.5));
  } else {
    illegal();
  }
}

int rhBaseOutput::UpdateLayout(bool force) {
  const rhRect client = GetClientArea();
  // Only the client rectangle is compared, so a new picture format or window origin alone needs
  // force.
  if (!force && client == m_WindowCC) return -1;
  m_WindowCC = client;
  geLogPrintf(g_MessageLogger, 0, 4, "m_WindowCC = %d, %d, %d, %d", client.x, client.y, client.w, client.h);
  rhRect sc = client;
  int ox = 0, oy = 0;
  if (!m_Fullscreen) {
    GetClientOrigin(&ox, &oy);
    sc.x += ox;
    sc.y += oy;
    geLogPrintf(g_MessageLogger, 0, 4, "Client SC = %d, %d", ox, oy);
  }
  m_WindowSC = sc;
  geLogPrintf(g_MessageLogger, 0, 4, "m_WindowSC = %d, %d, %d, %d", sc.x, sc.y, sc.w, sc.h);
  CalcViewportByAspect(m_WindowSC, &m_ViewportSC);
  geLogPrintf(g_MessageLogger, 0, 4, "m_ViewportSC = %d, %d, %d, %d", m_ViewportSC.x, m_ViewportSC.y,
              m_ViewportSC.w, m_ViewportSC.h);
  // Subtracting the client origin returns the viewport to client coordinates; in fullscreen ox and
  // oy are still 0.
  m_ViewportCC = m_ViewportSC;
  m_ViewportCC.x -= ox;
  m_ViewportCC.y -= oy;
  geLogPrintf(g_MessageLogger, 0, 4, "m_ViewportCC = %d, %d, %d, %d", m_ViewportCC.x, m_ViewportCC.y,
              m_ViewportCC.w, m_ViewportCC.h);
  // Fullscreen leaves m_WindowPC at its previous value.
  if (!m_Fullscreen) {
    int px = 0, py = 0;
    GetParentOrigin(&px, &py);
    m_WindowPC = m_WindowSC;
    m_WindowPC.x -= px;
    m_WindowPC.y -= py;
    geLogPrintf(g_MessageLogger, 0, 4, "m_WindowPC = %d, %d, %d, %d", m_WindowPC.x, m_WindowPC.y,
                m_WindowPC.w, m_WindowPC.h);
  }
  return 0;
}
