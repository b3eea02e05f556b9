#pragma once
// The base of the picture outputs: the source picture's format, the window
// and viewport rectangles, eight overlay slots that each show one surface,
// and the rules that place a surface in the window (dispositions). The
// producer (the decode thread) writes pictures through GetBuffer and
// ReleaseBuffer; the host drives the device operations.
//
// One GL context, one thread: an output that draws with the host's device
// draws on the host's thread when the host asks for a pass (RequestDraw only
// marks that one is wanted), so the drawing thread of the base exists only
// for outputs that make no GL calls.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "media/player/rhRuntime.h"

class rhARKMan;
class rhMediaControl;
class rhBaseOutput;
class gfxTexture;

struct rhPictureFormat {
  int width = 0;
  int height = 0;
  float aspect = 1.0f;  // sample aspect ratio
  int planar = 1;       // 0 packed YUY2, else planar 4:2:0
};

struct rhRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const rhRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

enum rhSurfaceTextureType {
  RH_SURFACE_TEXTURE_TYPE_OVERLAY = 0,
  RH_SURFACE_TEXTURE_TYPE_RENDER_TARGET = 1,
  RH_SURFACE_TEXTURE_TYPE_VIDEO = 2,
};

// A picture with a system-memory buffer that a producer fills and the output
// uploads and draws.
class rhSurface {
 public:
  explicit rhSurface(rhBaseOutput* owner = nullptr, int index = 0) : m_Owner(owner), m_Index(index) {}
  virtual ~rhSurface() = default;
  rhSurface(const rhSurface&) = delete;
  rhSurface& operator=(const rhSurface&) = delete;
  virtual int Draw() { return 0; }
  virtual bool HasNewContent() { return true; }
  virtual bool TakeClearRequest() { return m_ClearRequested.exchange(false); }
  virtual bool TakeUpdate() { return m_Updated.exchange(false); }
  virtual bool IsVisible() const { return m_Visible; }
  virtual void SetVisible(bool visible) {
    m_Visible = visible;
    if (visible) m_ClearRequested = false;
  }
  virtual void RequestClear() { m_ClearRequested = true; }
  virtual int GetIndex() const { return m_Index; }
  virtual void AllocateBuffer(int pitch, int rows);
  virtual void MarkUpdated() { m_Updated = true; }
  uint8_t* Buffer() { return m_Buffer.get(); }
  int Pitch() const { return m_Pitch; }
  int Rows() const { return m_Rows; }
  // Held by a producer on another thread while it writes the buffer, and by
  // the output while it reads or replaces it.
  std::recursive_mutex& BufferLock() { return m_BufferLock; }

 protected:
  rhBaseOutput* m_Owner;
  int m_Index;
  bool m_Visible = true;
  std::atomic<bool> m_ClearRequested{false}, m_Updated{false};
  int m_Pitch = 0, m_Rows = 0;
  std::unique_ptr<uint8_t[]> m_Buffer;
  std::recursive_mutex m_BufferLock;
};

// Dispositions (ComputeOutputRect).
enum : int {
  RH_DISP_CLIENT = 0x1,
  RH_DISP_VIEWPORT = 0x2,
  RH_DISP_COMPUTED = 0x4,
  RH_DISP_X_PIXELS = 0x10,
  RH_DISP_Y_PIXELS = 0x20,
  RH_DISP_X_PERCENT = 0x40,
  RH_DISP_Y_PERCENT = 0x80,
  RH_DISP_X_CENTRE = 0x100,
  RH_DISP_Y_CENTRE = 0x200,
  RH_DISP_W_PIXELS = 0x400,
  RH_DISP_H_PIXELS = 0x800,
  RH_DISP_W_PERCENT = 0x1000,
  RH_DISP_H_PERCENT = 0x2000,
  RH_DISP_W_ASPECT = 0x4000,
  RH_DISP_H_ASPECT = 0x8000,
  RH_DISP_X_SIDE1 = 0x10000,
  RH_DISP_X_SIDE2 = 0x20000,
  RH_DISP_Y_SIDE1 = 0x40000,
  RH_DISP_Y_SIDE2 = 0x80000,
};

struct rhOverlaySlot {
  rhSurface* surface = nullptr;
  int m_Width = 0, m_Height = 0;
  float aspect = 1.0f;
  int m_TWidth = 0, m_THeight = 0;
  float uExtent = 1.0f, vExtent = 1.0f;
  int textureType = RH_SURFACE_TEXTURE_TYPE_OVERLAY;
  gfxTexture* rgbTexture = nullptr;
  float m_tcu_yuv = 1.0f, m_tcv_yuv = 1.0f, m_tc2pc = 1.0f;
  gfxTexture* yuvTexture = nullptr;
  int disposition = 0;
  rhRect placement;
};

class rhBaseOutput {
 public:
  // Output kinds: 0 null, 1 window only, 3 the GL (Direct3D) output.
  static constexpr int kNull = 0, kWindow = 1, kDirect3D = 3;
  static constexpr int kSlots = 8;
  using DrawCallback = void (*)(int);

  explicit rhBaseOutput(bool hasDrawThread = false, int kind = kNull, rhARKMan* ark = nullptr);
  virtual ~rhBaseOutput();
  rhBaseOutput(const rhBaseOutput&) = delete;
  rhBaseOutput& operator=(const rhBaseOutput&) = delete;

  int GetKind() const { return m_Kind; }
  const rhPictureFormat& GetFormat() const { return m_format; }

  virtual int SetVideoFormat(const rhPictureFormat& format);
  virtual int Open();
  virtual int Close();
  // The buffer to write one picture into and its pitch; -1 (null buffer)
  // when there is none.
  virtual int GetBuffer(uint8_t** buffer, int* pitch) {
    if (buffer) *buffer = nullptr;
    if (pitch) *pitch = 0;
    return 0;
  }
  virtual int ReleaseBuffer() { return RequestDraw(true); }
  virtual int SetWindowRect(int, int, int, int) { return 0; }
  virtual int SetFullscreen(bool) { return 0; }
  virtual void WakeDrawThread();
  virtual int SetKeepAspect(bool keep) {
    m_KeepAspect = keep;
    return UpdateLayout(true);
  }
  virtual int RefreshLayout() { return UpdateLayout(true); }
  virtual void* GetWindowHandle() { return nullptr; }
  virtual int SetCursor(void*) { return 0; }
  // A textured quad of width x height at (x, y) with texture extents u, v,
  // in the current transform (the GL output draws them in its pass).
  virtual int DrawQuad(int, int, int, int, float, float) { return 0; }
  virtual int DrawColorQuad(int, int, int, int, float, float, uint32_t) { return 0; }
  virtual int Placeholder() { return 0; }
  virtual int DrawDisplay();
  virtual bool DeviceNeedsReset() { return m_DeviceLost; }
  virtual int RestoreDeviceObjects() { return 0; }
  virtual int InvalidateDeviceObjects() { return 0; }
  virtual void SetActive(bool active) { m_Active = active; }
  virtual int RequestDraw(bool draw);
  virtual void SetVSync(bool on) { m_VSync = on; }
  virtual void SetDrawCallback(DrawCallback callback) { m_DrawCallback = callback; }
  virtual rhRect GetViewportRect() const { return m_ViewportCC; }
  virtual int SetDevice(void* device, void* window, const bool* presentWhole) = 0;
  virtual void GetWindowSize(int* w, int* h) const {
    *w = m_WindowSC.w;
    *h = m_WindowSC.h;
  }
  virtual bool ContainsPoint(int x, int y) const {
    return x >= m_WindowCC.x && x <= m_WindowCC.x + m_WindowCC.w && y >= m_WindowCC.y &&
           y <= m_WindowCC.y + m_WindowCC.h;
  }
  virtual int CreateSurface(int index, rhSurface* surface, int width, int height, int textureType);
  virtual int ClearSurface(int) { return 0; }
  virtual uint8_t* LockSurface(int, int* pitch) {
    if (pitch) *pitch = 0;
    return nullptr;
  }
  virtual int UnlockSurface(int) { return 0; }
  virtual void ComputeOutputRect(rhRect* out, int disposition, const rhRect& p, float aspect) const;
  virtual int SetSurfaceDisposition(int index, int disposition, const rhRect& placement);
  virtual uint8_t* GetSurfaceBuffer(int index, int* pitch) { return LockSurface(index, pitch); }
  virtual int CommitSurface(int index) { return UnlockSurface(index); }
  virtual void CalcViewportByAspect(const rhRect& source, rhRect* out) const;
  virtual int UpdateLayout(bool force);
  virtual rhRect GetClientArea() const = 0;
  virtual void GetClientOrigin(int* x, int* y) const = 0;
  virtual void GetParentOrigin(int* x, int* y) const = 0;

  bool IsActive() const { return m_Active; }
  bool IsFullscreen() const { return m_Fullscreen != 0; }
  bool CloseRequested() const { return m_CloseRequested; }
  void SetCloseRequested() { m_CloseRequested = true; }
  void SetMediaControl(rhMediaControl* control) { m_MediaControl = control; }
  const rhOverlaySlot& Slot(int index) const { return m_Slots[index]; }
  rhRect WindowCC() const { return m_WindowCC; }
  rhRect WindowPC() const { return m_WindowPC; }
  rhRect ViewportSC() const { return m_ViewportSC; }
  int DesktopWidth() const { return m_DesktopWidth; }
  int DesktopHeight() const { return m_DesktopHeight; }
  void SetDesktopSize(int w, int h) {
    m_DesktopWidth = w;
    m_DesktopHeight = h;
  }

 protected:
  static constexpr uint32_t kDrawEndMs = 5000;
  static uint32_t DrawThreadProc(void* output);
  // Stops the draw thread and waits for its end (nothing when none runs).
  void EndDrawThread();

  int m_Kind;
  int m_Width = 640, m_Height = 480;
  std::atomic<int> m_Format{1};  // set by the decode thread as its decoder opens, read by the passes
  int m_DisplayWidth = 640, m_DisplayHeight = 480;
  float m_Aspect = 1.0f;
  int m_DesktopWidth = 640, m_DesktopHeight = 480;
  std::atomic<bool> m_CloseRequested{false};  // set on the thread that pumps the window's events
  std::atomic<int> m_Fullscreen{0};           // read by the window threads
  bool m_VSync = true;
  rhARKMan* m_Ark;
  rhMediaControl* m_MediaControl = nullptr;
  std::atomic<bool> m_Active{false};
  std::atomic<bool> m_Exit{false};
  std::unique_ptr<rhThread> m_DrawThread;
  rhSyncEvent m_DrawEvent;
  rhRect m_WindowCC, m_ViewportSC, m_WindowPC, m_ViewportCC, m_WindowSC;
  bool m_KeepAspect = true;
  bool m_HasDrawThread;
  std::atomic<bool> m_DeviceLost{false};
  rhOverlaySlot m_Slots[kSlots];
  DrawCallback m_DrawCallback = nullptr;
  rhPictureFormat m_format;
};

// An output that takes pictures and keeps them nowhere: what the pipeline's
// tests and tools link to when no picture is wanted.
class rhDiscardOutput : public rhBaseOutput {
 public:
  rhDiscardOutput() : rhBaseOutput(false, kNull, nullptr) {}
  int SetDevice(void*, void*, const bool*) override { return 0; }
  rhRect GetClientArea() const override { return {}; }
  void GetClientOrigin(int* x, int* y) const override { *x = *y = 0; }
  void GetParentOrigin(int* x, int* y) const override { *x = *y = 0; }
};
