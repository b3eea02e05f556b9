#pragma once
// The display on the graphics device: adapter, device and mode enumeration,
// device creation for a window or full screen, present, resize, lost devices
// and the device-object cycle; flat drawing, textures, projections and the
// viewport. The class spans files by concern: geDisplayD3D.cpp (creation,
// enumeration, capabilities), _Lifecycle (device objects, frames, reset,
// resize), _Draw, _Textures and _Projection.
#include <cstdint>

#include "engine/display/geDisplay.h"
#include "platform/gfx/gfxTypes.h"

class gfxDirect;
class gfxDevice;
class gfxLine;
class gfxTexture;
class gfxVertexBuffer;

// Shared with the other engine header that defines it, so both may be included.
#ifndef GE_E_FAIL_DEFINED
#define GE_E_FAIL_DEFINED
constexpr int32_t GE_E_FAIL = static_cast<int32_t>(0x80004005u);
#endif
constexpr uint32_t GE_ERR_NO_COMPATIBLE_DEVICE = 0x82000003u;
constexpr uint32_t GE_ERR_NO_WINDOWED_DEVICE = 0x82000004u;

// DeviceState values.
enum { GE_DEVICE_RESETTING = 0, GE_DEVICE_READY = 1, GE_DEVICE_LOST = 2 };

struct DeviceMode {
  uint32_t width, height, format, refreshRate, behaviorFlags, depthStencilFormat;
};

struct DeviceInfo {
  uint32_t deviceType;
  gfxCaps caps;
  char description[8];
  bool canDoWindowed;
  int modeCount;
  DeviceMode modes[256];
  int currentMode;
  bool windowed;
  uint32_t multiSampleType;
  bool multiSampleSupported[17];
};

struct AdapterInfo {
  gfxAdapterIdentifier identifier;
  gfxDisplayMode desktopMode;
  int deviceCount;
  DeviceInfo devices[5];
  int currentDevice;
};

class geDisplayD3D : public geDisplay {
 public:
  geDisplayD3D();
  ~geDisplayD3D() override;

  // --- operations of the base, done on the device
  void SetWireframe(bool on) override;
  bool IsDeviceReady() override;
  void ReleaseDeviceTexture(geTexture* texture) override;
  void SetTextureShift(int n) override;
  geFont* CreateFont() override;
  int CreateDevice(const geDisplayInitRecord* record) override;
  int Term() override;
  int Clear() override;
  int BeginScene() override;
  int EndScene() override;
  int RenderScene() override;
  void FillRect(const geRect* rect, int flags, uint32_t colour) override;
  void FillTriangle(const gePointF* points, int flags, uint32_t colour) override;
  void DrawTexture(geTexture* texture, const geRect* target, const geRect* source, int ignored,
                   bool whole) override;
  void DrawTextureEx(geTexture* texture, const geRect* target, const geRect* source, int ignored,
                     bool whole) override;
  int DrawLine(const gePointF* points, int count, float width, int ignored, uint32_t colour) override;
  int InitTexture(geTexture* texture) override;
  void SetFVF(uint32_t format) override;
  void SetStreamSource(int stream, gfxVertexBuffer* buffer, int stride) override;
  void SetIndices(gfxIndexBuffer* buffer, int ignored) override;
  void SetTexture(int stage, gfxBaseTexture* texture) override;
  int DrawIndexedPrimitive(int type, int firstVertex, int vertexCount, int startIndex,
                           int triangleCount) override;
  void* LockTexture(geTexture* texture, int* pitch) override;
  void UnlockTexture(geTexture* texture) override;
  geTexture* CreateBlankTexture(int width, int height, int pixelType, int ignored) override;
  int ResizeDisplay(int width, int height) override;
  void GetScreenRect(geRect* out) override;
  void SetScissorRect(const geRect* rect) override;
  // Also turns the device's scissor test off (the base only forgets the rectangle).
  void ClearScissorRect() override;
  void GetViewRect(geRect* out) override;
  // The client area (the back buffer), whatever the layout size.
  void GetPresentRect(geRect* out) override;
  geDisplayList* CreateDisplayList(int primitiveType, uint32_t vertexFormat, int capacity, void* texture,
                                   int listValue) override;

  // --- added operations
  virtual int ConfirmDevice(const gfxCaps* caps, uint32_t behaviorFlags, uint32_t format);
  virtual int InitDeviceObjects();
  virtual int RestoreDeviceObjects();
  virtual int InvalidateDeviceObjects();
  virtual int DeleteDeviceObjects();
  virtual void SetFieldOfView(float angle);
  virtual void SetClipPlanes(float nearPlane, float farPlane);
  virtual void SetViewport(const geRect* rect);
  virtual const gfxViewport* GetViewport();
  virtual void GetClientSize(geRect* out);
  virtual void GetViewportRect(geRect* out);
  virtual void SetProjectionCenter(float x, float y);
  virtual void GetClipPlanes(float* nearPlane, float* farPlane);
  virtual void SetViewMatrix(const Matrix44* m);
  virtual void SetWorldMatrix(const Matrix44* m);
  virtual const Matrix44* GetProjectionMatrix();
  virtual const Matrix44* GetViewMatrix();
  virtual const Matrix44* GetWorldMatrix();
  virtual void UpdateProjection();
  virtual void SetPerspective(float fov, const geRect* viewport, float nearPlane, float farPlane);
  virtual void SetOrthoProjection(float width, float height, float nearPlane, float farPlane);
  virtual float GetFieldOfView();
  virtual void SetPresentInterval(int mode);
  virtual int OnDeviceCreated();
  virtual int ResetDevice();
  virtual int BeginTexturedQuad(int a, int b, int c, int d, int e, gfxBaseTexture* texture);
  virtual int DrawTexturedQuad(int a, int b, gfxBaseTexture* texture);

  int BuildDeviceList();
  bool FindDepthStencilFormat(int adapter, uint32_t deviceType, uint32_t format, uint32_t* out);
  int Initialize3DEnvironment();
  uint32_t GetDedicatedVideoMemorySize();
  bool CheckShaderModel(int n);
  int GetMultiSampleTypes(uint32_t* out, int maximum);
  uint32_t SetMultiSampleByIndex(int n);
  void SetGamma(int brightness);
  void GetGamma(gfxGammaRamp* out);
  bool IsTextureFormatSupported(uint32_t format);
  bool CanDoWindowed();
  void GetClientScreenRect(geRect* out);
  int SetRenderState(uint32_t state, uint32_t value);
  void InitBasicShaders();
  bool PrepareTexture(geTexture* texture);
  static int GetBitsPerPixel(int pixelType);
  // The box average of geDownsampleBox (engine/image/geImageLevels.h).
  static void DownsampleImage(const uint8_t* source, uint8_t* target, int sourceWidth, int sourceHeight,
                              int targetWidth, int targetHeight, int bytesPerPixel);
  static void GenerateMipmaps(gfxTexture* texture, int pixelType);

  // Told at the start of Term and of the destructor, while the device still
  // stands: state kept beside a display (objects made on its device, the
  // display's address) lets go of it there. Up to four; adding one twice keeps one.
  using ClosingHook = void (*)(geDisplayD3D* display);
  static void AddClosingHook(ClosingHook hook);

  gfxDevice* GetDevice() const { return m_device; }
  gfxDirect* GetDirect() const { return m_d3d; }
  // The device texture of a texture (none until created).
  static gfxTexture* DeviceTexture(const geTexture* texture);

  // --- state
  gfxDirect* m_d3d = nullptr;
  gfxDevice* m_device = nullptr;
  gfxPresentParameters m_pp{};
  int m_clientWidth = 0;
  int m_clientHeight = 0;
  gfxCaps m_caps{};
  gfxSurfaceDesc m_backBufferDesc{};
  uint32_t m_behaviorFlags = 0;
  gfxWindowHandle m_focusWindow = nullptr;
  uint32_t m_savedStyle = 0;
  geRect m_windowRect{0, 0, 0, 0};
  geRect m_clientRect{0, 0, 0, 0};
  uint32_t m_clearColour = 0;
  AdapterInfo* m_adapters;  // 10 records
  int m_adapterCount = 0;
  int m_currentAdapter = 0;
  int m_windowed = 0;
  int m_deviceState = GE_DEVICE_RESETTING;
  int m_includeReferenceDevice = 0;
  int m_multisampleRank = 0;
  int m_useDepthBuffer = 1;
  int m_minDepthBits = 16;
  int m_minStencilBits = 0;
  int m_presentIntervalMode = 2;
  int m_multisampleIndex = 0;
  uint32_t m_multisampleTypes[16] = {};
  int m_multisampleCount = 0;
  int m_scaledWindow = 0;
  uint32_t m_textureMemory = 0;
  uint32_t m_dedicatedVideoMemory = 0;
  // Drawing.
  gfxVertexBuffer* m_quadBuffer = nullptr;     // 0x44, 20-byte vertices
  gfxVertexBuffer* m_texQuadBuffer = nullptr;  // 0x104, 24
  gfxVertexBuffer* m_hookBuffer = nullptr;     // 0x144, 28
  gfxVertexBuffer* m_fixedBuffer = nullptr;    // 0x102, 20
  gfxBaseTexture* m_lastHookTexture = nullptr;
  gfxLine* m_line = nullptr;
  gfxViewport m_viewport{0, 0, 0, 0, 0.0f, 1.0f};
  float m_fieldOfView = 0.785398f;
  float m_nearPlane = 1.0f;
  float m_farPlane = 1000.0f;
  float m_projCentreX = 0.5f;
  float m_projCentreY = 0.5f;
  Matrix44 m_viewMatrix, m_projMatrix, m_worldMatrix;
  bool m_mipmaps = false;

 private:
  void ReleaseSharedDeclarations();
  void NotifyClosing();
  void DrawQuad(const geRect* target, uint32_t colour, const gePointF* tri);
  void QuadCoords(geTexture* texture, const geRect* source, bool whole, float* u0, float* v0, float* u1,
                  float* v1);
};
