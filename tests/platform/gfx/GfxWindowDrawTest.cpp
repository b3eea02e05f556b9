// The back buffer drawn straight into the window against the same frame drawn
// into the device's own buffers and copied at the present (RH_GFX_OFFSCREEN):
// every pixel the same, read before and after the present, and the cases that
// go back to the copy (a part of the frame shown stretched, a gamma ramp).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/gfxDeviceImpl.h"
#include "platform/gfx/gfxEffect.h"
#include "platform/gfx/gfxMath.h"
#include "platform/gfx/gfxSurface.h"
#include "platform/gfx/gfxTexture.h"
#include "tests/platform/gfx/GfxFixture.h"

namespace {

constexpr int kW = 96, kH = 64;

struct Device {
  rhWindow* window = nullptr;
  gfxDevice* dev = nullptr;
  gfxPresentParameters pp;
  ~Device() {
    if (dev) {
      EXPECT_EQ(dev->Release(), 0u);
    }
    delete window;
  }
  std::vector<uint32_t> Read(bool front) {
    std::vector<uint32_t> px(kW * kH);
    uint32_t w = 0, h = 0;
    const GFXRESULT r = front ? dev->GetFrontBufferData(px.data(), (uint32_t)px.size(), &w, &h)
                              : dev->GetBackBufferData(px.data(), (uint32_t)px.size(), &w, &h);
    EXPECT_EQ(r, GFX_OK);
    EXPECT_EQ(w, (uint32_t)kW);
    EXPECT_EQ(h, (uint32_t)kH);
    return px;
  }
  bool ToWindow() const { return dev->Impl()->windowDraw; }
};

struct TL {
  float x, y, z, rhw;
  uint32_t color;
};
struct XYZ {
  float x, y, z;
  uint32_t color;
};

const char* kEffect = R"FX(
parameter matrix wvp;
parameter texture tex { MinFilter = Point; MagFilter = Point; MipFilter = None; }
vertexshader vs <<< out vec2 uv; void main() { gl_Position = inPosition * wvp; uv = inTexCoord0; } >>>
pixelshader ps <<< in vec2 uv; void main() { outColor = texture(tex, uv); } >>>
technique t { pass p0 { VertexShader = vs; PixelShader = ps; CullMode = CCW; ZEnable = true; ZFunc = Less; } }
)FX";

class GfxWindowDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    direct = gfxDirect::Create(GFX_SDK_VERSION);
    ASSERT_NE(direct, nullptr) << "no video subsystem (is DISPLAY set / Xvfb running?)";
    for (int i = 0; i < 2; ++i) {
      Device& d = i == 0 ? window : offscreen;
      if (i == 1) setenv("RH_GFX_OFFSCREEN", "1", 1);
      d.window = rhWindow::Create("window draw", kW, kH, false);
      ASSERT_NE(d.window, nullptr);
      d.pp.BackBufferWidth = kW;
      d.pp.BackBufferHeight = kH;
      d.pp.hDeviceWindow = d.window;
      d.pp.PresentationInterval = GFXPRESENT_INTERVAL_IMMEDIATE;
      const GFXRESULT r = direct->CreateDevice(0, GFXDEVTYPE_HAL, d.window,
                                               GFXCREATE_HARDWARE_VERTEXPROCESSING, &d.pp, &d.dev);
      unsetenv("RH_GFX_OFFSCREEN");
      ASSERT_EQ(r, GFX_OK);
    }
    PinLoadedLibraries();
    // Mesa under Xvfb keeps the back buffer's pixels at a swap.
    ASSERT_TRUE(window.ToWindow()) << "the window cannot take the drawing: the comparison would test nothing";
    ASSERT_FALSE(offscreen.ToWindow());
  }
  void TearDown() override {
    if (direct) direct->Release();
  }

  // A frame touching every convention the window turns round: viewports and
  // scissor rectangles off the centre, clears of both, pretransformed and
  // transformed triangles of both windings with culling and depth, an effect
  // sampling a texture drawn into first, with and without a depth surface.
  static void DrawFrame(gfxDevice* dev) {
    dev->MakeCurrent();
    gfxViewport all{0, 0, kW, kH, 0, 1};
    dev->SetViewport(&all);
    dev->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
    gfxViewport vp{6, 4, 60, 40, 0, 1};
    dev->SetViewport(&vp);
    dev->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF402010, 1.0f, 0);
    gfxRect rects[2] = {{12, 30, 20, 34}, {40, 2, 50, 60}};
    dev->Clear(2, rects, GFXCLEAR_TARGET, 0xFFFFFF00, 1.0f, 0);
    gfxRect sc{10, 7, 30, 12};
    dev->SetScissorRect(&sc);
    dev->SetRenderState(GFXRS_SCISSORTESTENABLE, 1);
    dev->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    dev->SetRenderState(GFXRS_SCISSORTESTENABLE, 0);

    // Pretransformed: a clockwise and a counter-clockwise triangle, one culled.
    dev->SetFVF(GFXFVF_XYZRHW | GFXFVF_DIFFUSE);
    dev->SetRenderState(GFXRS_ZENABLE, 0);
    dev->SetRenderState(GFXRS_CULLMODE, GFXCULL_CCW);
    TL cw[3] = {{8, 14, 0, 1, 0xFFFF0000}, {30, 16, 0, 1, 0xFF00FFFF}, {9, 40, 0, 1, 0xFFFFFFFF}};
    TL ccw[3] = {{60, 14, 0, 1, 0xFFFF00FF}, {40, 40, 0, 1, 0xFFFF00FF}, {62, 30, 0, 1, 0xFFFF00FF}};
    dev->DrawPrimitiveUP(GFXPT_TRIANGLELIST, 1, cw, sizeof(TL));
    dev->DrawPrimitiveUP(GFXPT_TRIANGLELIST, 1, ccw, sizeof(TL));

    // Transformed, with depth: a far quad, then a nearer tilted triangle through it.
    gfxMatrix world, view, proj;
    gfxMatrixIdentity(&world);
    const gfxVector3 eye{0.3f, 0.6f, -3.0f}, at{0, 0, 0}, up{0, 1, 0};
    gfxMatrixLookAtLH(&view, &eye, &at, &up);
    gfxMatrixPerspectiveFovLH(&proj, 0.9f, 60.0f / 40.0f, 0.5f, 20.0f);
    dev->SetTransform(GFXTS_WORLD, &world);
    dev->SetTransform(GFXTS_VIEW, &view);
    dev->SetTransform(GFXTS_PROJECTION, &proj);
    dev->SetFVF(GFXFVF_XYZ | GFXFVF_DIFFUSE);
    dev->SetRenderState(GFXRS_ZENABLE, 1);
    dev->SetRenderState(GFXRS_ZFUNC, GFXCMP_LESS);
    dev->SetRenderState(GFXRS_CULLMODE, GFXCULL_CW);
    XYZ far[4] = {{-1, -1, 0.5f, 0xFF8080FF},
                  {-1, 1, 0.5f, 0xFF8080FF},
                  {1, -1, 0.5f, 0xFF80FF80},
                  {1, 1, 0.5f, 0xFF80FF80}};
    XYZ tilted[3] = {
        {-0.8f, -0.6f, -0.5f, 0xFFFF8000}, {0.2f, 0.9f, 1.5f, 0xFFFF8000}, {0.9f, -0.4f, 0.4f, 0xFF0080FF}};
    dev->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, far, sizeof(XYZ));
    dev->SetRenderState(GFXRS_CULLMODE, GFXCULL_NONE);
    dev->DrawPrimitiveUP(GFXPT_TRIANGLELIST, 1, tilted, sizeof(XYZ));
  }

  // A texture drawn into (its own rows), then drawn onto the back buffer by an effect.
  static void DrawThroughTexture(gfxDevice* dev, bool ownDepth) {
    dev->MakeCurrent();
    gfxTexture* tex = nullptr;
    ASSERT_EQ(dev->CreateTexture(16, 16, 1, GFXUSAGE_RENDERTARGET, GFXFMT_A8R8G8B8, GFXPOOL_DEFAULT, &tex),
              GFX_OK);
    gfxSurface* depth = nullptr;
    if (ownDepth) {
      ASSERT_EQ(dev->CreateDepthStencilSurface(16, 16, GFXFMT_D24S8, &depth), GFX_OK);
    }
    gfxSurface* level = nullptr;
    ASSERT_EQ(tex->GetSurfaceLevel(0, &level), GFX_OK);
    if (depth) dev->SetDepthStencilSurface(depth);
    dev->SetRenderTarget(0, level);
    level->Release();
    dev->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER, 0xFF000080, 1.0f, 0);
    dev->SetFVF(GFXFVF_XYZRHW | GFXFVF_DIFFUSE);
    dev->SetRenderState(GFXRS_ZENABLE, 0);
    dev->SetRenderState(GFXRS_CULLMODE, GFXCULL_CCW);
    TL corner[3] = {
        {-0.5f, -0.5f, 0, 1, 0xFFFFFFFF}, {9.5f, -0.5f, 0, 1, 0xFFFF0000}, {-0.5f, 5.5f, 0, 1, 0xFF00FF00}};
    dev->DrawPrimitiveUP(GFXPT_TRIANGLELIST, 1, corner, sizeof(TL));
    dev->SetRenderTarget(0, nullptr);
    dev->SetDepthStencilSurface(nullptr);
    if (depth) depth->Release();

    gfxEffect* fx = nullptr;
    std::string errors;
    ASSERT_EQ(gfxCreateEffect(dev, kEffect, (uint32_t)std::strlen(kEffect), 0, &fx, &errors), GFX_OK)
        << errors;
    fx->SetTechnique("t");
    gfxMatrix wvp;
    gfxMatrixIdentity(&wvp);
    fx->SetMatrix("wvp", &wvp);
    fx->SetTexture("tex", tex);
    gfxViewport vp{50, 30, 40, 30, 0, 1};
    dev->SetViewport(&vp);
    dev->SetFVF(GFXFVF_XYZ | GFXFVF_TEX1);
    struct UV {
      float x, y, z, u, v;
    } quad[4] = {{-1, 1, 0.2f, 0, 0}, {1, 1, 0.2f, 1, 0}, {-1, -1, 0.2f, 0, 1}, {1, -1, 0.2f, 1, 1}};
    uint32_t passes = 0;
    fx->Begin(&passes, 0);
    fx->BeginPass(0);
    dev->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, quad, sizeof(UV));
    fx->EndPass();
    fx->End();
    fx->Release();
    tex->Release();
  }

  static void ExpectSame(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const char* what) {
    int off = 0, first = -1;
    for (size_t i = 0; i < a.size(); ++i)
      if ((a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF)) off += first < 0 ? (first = (int)i, 1) : 1;
    EXPECT_EQ(off, 0) << what << ": first at " << first % kW << ", " << first / kW;
  }

  gfxDirect* direct = nullptr;
  Device window, offscreen;
};

}  // namespace

TEST_F(GfxWindowDraw, EveryPixelAsDrawnOffscreenBeforeAndAfterThePresent) {
  for (bool ownDepth : {false, true}) {
    for (Device* d : {&window, &offscreen}) {
      DrawFrame(d->dev);
      DrawThroughTexture(d->dev, ownDepth);
    }
    const auto back = offscreen.Read(false);
    // Something of each part is there to compare.
    EXPECT_EQ(back[0] & 0xFFFFFF, 0x203040u);
    EXPECT_EQ(back[8 * kW + 15] & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(back[33 * kW + 18] & 0xFFFFFF, 0xFFFF00u);
    EXPECT_GT((back[31 * kW + 60] >> 16) & 255, 0x80u);   // the texture's drawn corner
    EXPECT_EQ(back[58 * kW + 88] & 0xFFFFFF, 0x000080u);  // its clear
    ExpectSame(window.Read(false), back,
               ownDepth ? "back buffer, texture with its own depth" : "back buffer");
    for (Device* d : {&window, &offscreen}) ASSERT_EQ(d->dev->Present(nullptr, nullptr), GFX_OK);
    EXPECT_TRUE(window.ToWindow());
    ExpectSame(window.Read(true), offscreen.Read(true), "front buffer");
    ExpectSame(window.Read(true), back, "front buffer against the back buffer before");
  }
}

TEST_F(GfxWindowDraw, TheBackBufferCopiesAreMadeOnlyWhenAFrameNeedsThem) {
  const auto made = [](const Device& d) {
    const gfxDeviceImpl* i = d.dev->Impl();
    return i->backColor != 0 && i->frontColor != 0 && i->backDepth != 0;
  };
  // Frames drawn into the window, a texture among them.
  for (int frame = 0; frame < 2; ++frame) {
    DrawFrame(window.dev);
    DrawThroughTexture(window.dev, false);
    ASSERT_EQ(window.dev->Present(nullptr, nullptr), GFX_OK);
  }
  EXPECT_TRUE(window.ToWindow());
  EXPECT_FALSE(made(window));
  // The texture drawn without a depth surface has a depth of its own size, not the back buffer's.
  GLint depthSize[2] = {};
  window.dev->MakeCurrent();
  glBindRenderbuffer(GL_RENDERBUFFER, window.dev->Impl()->plainDepth);
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &depthSize[0]);
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &depthSize[1]);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  EXPECT_EQ(depthSize[0], 16);
  EXPECT_EQ(depthSize[1], 16);
  // A part presented goes through the copies: made then, the picture as off-screen.
  const gfxRect part{0, 0, kW / 2, kH / 2};
  for (Device* d : {&window, &offscreen}) {
    DrawFrame(d->dev);
    ASSERT_EQ(d->dev->Present(&part, &part), GFX_OK);
  }
  EXPECT_TRUE(made(window));
  ExpectSame(window.Read(true), offscreen.Read(true), "a part presented");
  for (Device* d : {&window, &offscreen}) {
    DrawFrame(d->dev);
    DrawThroughTexture(d->dev, false);
  }
  ExpectSame(window.Read(false), offscreen.Read(false), "the next frame, drawn off-screen");
}

TEST_F(GfxWindowDraw, TheFrontStaysReadableUntilTheNextFrameDrawsOverIt) {
  window.dev->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF336699, 1.0f, 0);
  ASSERT_EQ(window.dev->Present(nullptr, nullptr), GFX_OK);
  EXPECT_EQ(window.Read(true)[0], 0xFF336699u);
  EXPECT_EQ(window.Read(true)[kW * kH - 1], 0xFF336699u);
  window.dev->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  std::vector<uint32_t> px(kW * kH);
  uint32_t w = 0, h = 0;
  EXPECT_EQ(window.dev->GetFrontBufferData(px.data(), (uint32_t)px.size(), &w, &h), GFXERR_INVALIDCALL);
  EXPECT_EQ(w, (uint32_t)kW);  // the size is still told
  ASSERT_EQ(window.dev->Present(nullptr, nullptr), GFX_OK);
  EXPECT_EQ(window.Read(true)[0], 0xFF000000u);
}

TEST_F(GfxWindowDraw, APartShownStretchedOrARampGoBackToTheCopy) {
  // A part of the frame: this frame through the copy, the next ones drawn off-screen.
  const gfxRect part{0, 0, kW / 2, kH / 2};
  for (Device* d : {&window, &offscreen}) {
    DrawFrame(d->dev);
    ASSERT_EQ(d->dev->Present(&part, &part), GFX_OK);
  }
  EXPECT_FALSE(window.ToWindow());
  ExpectSame(window.Read(true), offscreen.Read(true), "a part presented");
  for (Device* d : {&window, &offscreen}) {
    DrawFrame(d->dev);
    ASSERT_EQ(d->dev->Present(&part, &part), GFX_OK);
  }
  ExpectSame(window.Read(true), offscreen.Read(true), "a part presented again");
  // The whole frame again: back into the window from the next frame.
  for (Device* d : {&window, &offscreen}) {
    DrawFrame(d->dev);
    ASSERT_EQ(d->dev->Present(nullptr, nullptr), GFX_OK);
  }
  EXPECT_TRUE(window.ToWindow());

  // A ramp set while a frame is drawn into the window: that frame is shown
  // through the ramp's pass, and the next ones are drawn off-screen.
  gfxGammaRamp dim;
  for (int i = 0; i < 256; ++i) dim.red[i] = dim.green[i] = dim.blue[i] = (uint16_t)(i * 128);
  for (Device* d : {&window, &offscreen}) {
    DrawFrame(d->dev);
    d->dev->SetGammaRamp(0, 0, &dim);
    ASSERT_EQ(d->dev->Present(nullptr, nullptr), GFX_OK);
  }
  EXPECT_FALSE(window.ToWindow());
  ExpectSame(window.Read(true), offscreen.Read(true), "through a ramp");
  gfxGammaRamp linear;
  for (int i = 0; i < 256; ++i) linear.red[i] = linear.green[i] = linear.blue[i] = (uint16_t)(i * 257);
  for (Device* d : {&window, &offscreen}) {
    d->dev->SetGammaRamp(0, 0, &linear);
    DrawFrame(d->dev);
    ASSERT_EQ(d->dev->Present(nullptr, nullptr), GFX_OK);
  }
  EXPECT_TRUE(window.ToWindow());
}
