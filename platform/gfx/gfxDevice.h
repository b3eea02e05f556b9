#pragma once
// The rendering device: one GL 3.3 core context on a window, with the
// resource, state and drawing calls of the engine's display in its own terms.
// Spans gfxDevice.cpp (creation, reset, resources), _Frame, _States and
// _Draw; gfxFixedFunction applies the states to GL.
//
// Conventions kept for callers:
// - Screen and texture coordinates have y going down; pixel centres are at
//   integer coordinates (pre-transformed vertices at (x, y) hit pixel (x, y)).
// - Clip space depth runs from 0 (near) to 1 (far); matrices are row-major and
//   used with row vectors.
// - Front faces are the clockwise ones on screen (GFXCULL_CCW culls the others).
// - Drawing goes into a back buffer; Present shows it (through the gamma ramp)
//   and keeps a copy as the front buffer, which GetFrontBufferData reads.
// - A back buffer of MultiSampleType 2 to 16 (one gfxDirect offers) holds that
//   many samples a pixel; they are resolved when it is shown or read back.
#include <cstddef>
#include <cstdint>

#include "platform/gfx/gfxTypes.h"

class gfxDirect;
class gfxResource;
class gfxBaseTexture;
class gfxTexture;
class gfxCubeTexture;
class gfxVertexBuffer;
class gfxIndexBuffer;
class gfxVertexDeclaration;
class gfxEffect;
class gfxSurface;
struct gfxDeviceImpl;

class gfxDevice {
 public:
  uint32_t AddRef();
  // Releases one reference; at zero the context and every GL object go.
  uint32_t Release();

  // --- state of the device
  // GFX_OK, GFXERR_DEVICELOST (lost, cannot be reset yet) or GFXERR_DEVICENOTRESET.
  GFXRESULT TestCooperativeLevel();
  // Recreates the back buffer with new parameters. Refused with GFXERR_INVALIDCALL
  // while default-pool resources are alive; all states return to their defaults.
  GFXRESULT Reset(gfxPresentParameters* params);
  GFXRESULT GetDeviceCaps(gfxCaps* caps) const;
  GFXRESULT GetBackBufferDesc(gfxSurfaceDesc* desc) const;
  uint32_t GetAvailableTextureMem() const;
  // Bytes of the textures alive on the device now.
  size_t GetUsedTextureMem() const;
  const gfxPresentParameters& GetPresentParameters() const;

  // --- resources (out receives a new object with one reference)
  GFXRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                          uint32_t pool, gfxTexture** out);
  GFXRESULT CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
                              gfxCubeTexture** out);
  GFXRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                               gfxVertexBuffer** out);
  GFXRESULT CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                              gfxIndexBuffer** out);
  GFXRESULT CreateVertexDeclaration(const gfxVertexElement* elements, gfxVertexDeclaration** out);
  // A depth surface (GFXFMT_D16, D24S8, D24X8 or D32) to draw with into render targets.
  GFXRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format, gfxSurface** out);

  // --- render targets. None (or index 0 with the back buffer's own surface)
  // draws into the back buffer again. Get* hand out a new reference (none when
  // the back buffer's own surface is current). Setting target 0 sets the
  // viewport to all of it; the depth surface must be at least as large.
  GFXRESULT SetRenderTarget(uint32_t index, gfxSurface* surface);
  GFXRESULT GetRenderTarget(uint32_t index, gfxSurface** out) const;
  GFXRESULT SetDepthStencilSurface(gfxSurface* surface);
  GFXRESULT GetDepthStencilSurface(gfxSurface** out) const;
  // Copies a colour surface of a texture (a render target drawn into) as 32-bit
  // ARGB pixels, top row first, Width() x Height() of them.
  GFXRESULT GetRenderTargetData(gfxSurface* surface, uint32_t* pixels, uint32_t capacity);
  // Copies one colour surface of a texture into another of the same size,
  // pixel for pixel (no filter, no render state applies).
  GFXRESULT StretchRect(gfxSurface* source, gfxSurface* dest);

  // --- frame
  GFXRESULT BeginScene();
  GFXRESULT EndScene();
  // flags GFXCLEAR_*; rects none clears the viewport.
  GFXRESULT Clear(uint32_t count, const gfxRect* rects, uint32_t flags, uint32_t color, float z,
                  uint32_t stencil);
  // Shows the back buffer (source/dest rectangles none: all of it).
  GFXRESULT Present(const gfxRect* source, const gfxRect* dest);
  // Waits until everything asked of the device so far is drawn (a driver
  // may queue whole frames), so that a timing covers the drawing itself.
  void WaitForDrawing();
  // Copies the last presented frame as 32-bit ARGB pixels, top row first,
  // width x height x 4 bytes; width and height receive the size.
  GFXRESULT GetFrontBufferData(uint32_t* pixels, uint32_t capacity, uint32_t* width, uint32_t* height);
  // The same of the back buffer as drawn so far.
  GFXRESULT GetBackBufferData(uint32_t* pixels, uint32_t capacity, uint32_t* width, uint32_t* height);
  void SetGammaRamp(uint32_t swapChain, uint32_t flags, const gfxGammaRamp* ramp);
  void GetGammaRamp(uint32_t swapChain, gfxGammaRamp* ramp) const;

  // --- states
  GFXRESULT SetRenderState(uint32_t state, uint32_t value);
  GFXRESULT GetRenderState(uint32_t state, uint32_t* value) const;
  GFXRESULT SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value);
  GFXRESULT GetSamplerState(uint32_t sampler, uint32_t type, uint32_t* value) const;
  GFXRESULT SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value);
  GFXRESULT GetTextureStageState(uint32_t stage, uint32_t type, uint32_t* value) const;
  GFXRESULT SetTexture(uint32_t stage, gfxBaseTexture* texture);
  gfxBaseTexture* GetTexture(uint32_t stage) const;
  GFXRESULT SetTransform(uint32_t state, const gfxMatrix* matrix);
  GFXRESULT GetTransform(uint32_t state, gfxMatrix* matrix) const;
  GFXRESULT SetViewport(const gfxViewport* viewport);
  GFXRESULT GetViewport(gfxViewport* viewport) const;
  GFXRESULT SetScissorRect(const gfxRect* rect);
  GFXRESULT GetScissorRect(gfxRect* rect) const;

  // --- vertex input and drawing
  // A flexible format replaces the declaration and the reverse.
  GFXRESULT SetFVF(uint32_t fvf);
  GFXRESULT GetFVF(uint32_t* fvf) const;
  GFXRESULT SetVertexDeclaration(gfxVertexDeclaration* decl);
  GFXRESULT SetStreamSource(uint32_t stream, gfxVertexBuffer* buffer, uint32_t offset, uint32_t stride);
  GFXRESULT SetIndices(gfxIndexBuffer* buffer);
  // Shaders exist only inside effects: passing none drops the effect pass's
  // program, so drawing goes through the fixed-function path again.
  GFXRESULT SetVertexShader(const void* none);
  GFXRESULT SetPixelShader(const void* none);
  GFXRESULT DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount);
  GFXRESULT DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t numVertices,
                                 uint32_t startIndex, uint32_t primitiveCount);
  // From caller memory (stream 0 is left unset afterwards).
  GFXRESULT DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices, uint32_t stride);

  // --- test hooks: provoke what a real display does rarely
  // The device becomes lost: Present reports GFXERR_DEVICELOST, TestCooperativeLevel
  // GFXERR_DEVICENOTRESET until a Reset succeeds.
  void SimulateDeviceLost();
  // The next n Resets fail with GFXERR_DEVICELOST.
  void SimulateResetFailures(uint32_t n);
  // Replaces the capabilities the device reports (maximum texture size, square-only...).
  void OverrideCaps(const gfxCaps& caps);
  // Draw calls issued since creation (counts what reached GL).
  uint32_t GetDrawCallCount() const;
  // Of them, those drawn with an alpha test that may discard (a program that
  // discards loses the software rasteriser's early depth test).
  uint32_t GetAlphaTestedDrawCount() const;

  // --- internal: used by the layer's own objects
  gfxDeviceImpl* Impl() const { return m_impl; }
  void MakeCurrent() const;
  void TrackResource(gfxResource* r, bool add);
  // 0: fixed-function; alphaTested: the program discards by the alpha test;
  // owner: the effect whose pass it is.
  void BindEffectProgram(uint32_t program, bool alphaTested = false, gfxEffect* owner = nullptr);
  // Whether a draw with the current states may discard pixels by their alpha.
  bool AlphaTestDiscards() const;
  static GFXRESULT Create(gfxDirect* direct, uint32_t adapter, uint32_t type, gfxWindowHandle window,
                          uint32_t flags, gfxPresentParameters* params, gfxDevice** out);

 private:
  gfxDevice();
  ~gfxDevice();
  gfxDevice(const gfxDevice&) = delete;
  gfxDevice& operator=(const gfxDevice&) = delete;
  gfxDeviceImpl* m_impl;
};
