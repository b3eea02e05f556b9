// Multisampled back buffers on the real driver: the types offered are the
// counts it stores, a reset to one of them smooths edges (pixels between the
// two colours), and drawing into textures still works beside it.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/gfx/gfxSurface.h"
#include "platform/gfx/gfxTexture.h"
#include "tests/platform/gfx/GfxFixture.h"

namespace {

// Tries the types from 2 to 16 in rising order, so front() of the result is the smallest count the
// driver gives. The list is empty when the driver has none, which is why each caller asserts on it
// before using it.
std::vector<uint32_t> OfferedTypes(gfxDirect* direct) {
  std::vector<uint32_t> offered;
  for (uint32_t t = 2; t <= 16; ++t)
    if (direct->CheckDeviceMultiSampleType(0, GFXDEVTYPE_HAL, GFXFMT_X8R8G8B8, 1, t, nullptr) == GFX_OK)
      offered.push_back(t);
  return offered;
}

// A white triangle with a long slanted edge on black; the pixels strictly
// between black and white along the edge.
int BlendedEdgePixels(const std::vector<uint32_t>& px) {
  // The picture holds only black and white, so a blend is grey and one channel is enough to judge
  // it. The margins of 8 still let the thinnest blend through: one covered sample of 16 gives
  // about 16, and 15 of 16 give about 239.
  int blended = 0;
  for (uint32_t p : px) {
    const uint32_t g = (p >> 8) & 255;
    if (g > 8 && g < 247) ++blended;
  }
  return blended;
}

void DrawSlantedTriangle(gfxDevice* dev) {
  dev->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  // Depth and culling are switched off on each call, so neither z = 0 nor the winding can hide the
  // triangle, whatever an earlier reset or draw left set. GFXRS_MULTISAMPLEANTIALIAS is not
  // touched here, so the caller's setting holds for the draw.
  dev->SetRenderState(GFXRS_ZENABLE, 0);
  dev->SetRenderState(GFXRS_CULLMODE, GFXCULL_NONE);
  dev->SetFVF(GFXFVF_XYZRHW | GFXFVF_DIFFUSE);
  TLVertex tri[3] = {{2, 2, 0, 1, 0xFFFFFFFF}, {60, 13, 0, 1, 0xFFFFFFFF}, {2, 45, 0, 1, 0xFFFFFFFF}};
  dev->BeginScene();
  dev->DrawPrimitiveUP(GFXPT_TRIANGLELIST, 1, tri, sizeof(TLVertex));
  dev->EndScene();
}

// Params stands outside the fixture class and cannot reach its protected kW and kH. The two pairs
// must stay equal, because Back() reads into a buffer of kW * kH pixels.
constexpr uint32_t kWidth = 64, kHeight = 48;  // the fixture's window

gfxPresentParameters Params(rhWindow* window, uint32_t type) {
  gfxPresentParameters pp;
  pp.BackBufferWidth = kWidth;
  pp.BackBufferHeight = kHeight;
  pp.hDeviceWindow = window;
  pp.PresentationInterval = GFXPRESENT_INTERVAL_IMMEDIATE;
  pp.MultiSampleType = type;
  return pp;
}

}  // namespace

TEST_F(GfxFixture, MultiSampleTypesAreTheDriversCounts) {
  // Starts at a value neither answer gives, so the checks show that quality is written both times:
  // 1 for an accepted type, 0 for a refused one.
  uint32_t quality = 7;
  EXPECT_EQ(direct->CheckDeviceMultiSampleType(0, GFXDEVTYPE_HAL, GFXFMT_X8R8G8B8, 1, 0, &quality), GFX_OK);
  EXPECT_EQ(quality, 1u);
  EXPECT_EQ(direct->CheckDeviceMultiSampleType(0, GFXDEVTYPE_HAL, GFXFMT_X8R8G8B8, 1, 1, &quality),
            GFXERR_NOTAVAILABLE);
  EXPECT_EQ(quality, 0u);
  EXPECT_EQ(direct->CheckDeviceMultiSampleType(0, GFXDEVTYPE_HAL, GFXFMT_X8R8G8B8, 1, 17, nullptr),
            GFXERR_NOTAVAILABLE);
  const std::vector<uint32_t> offered = OfferedTypes(direct);
  ASSERT_FALSE(offered.empty()) << "the GL driver offers no multisampling (Mesa's software driver has 4x)";

  // glGetIntegerv asks whichever context is current on this thread, so the device's own must be
  // made current first.
  dev->MakeCurrent();
  GLint maximum = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maximum);
  // Walks the refused types as well as the offered ones: Reset has to agree with
  // CheckDeviceMultiSampleType on each, and a refusal must leave a device that the next round can
  // still reset.
  for (uint32_t t = 2; t <= 16; ++t) {
    gfxPresentParameters pp = Params(window, t);
    const bool isOffered = std::find(offered.begin(), offered.end(), t) != offered.end();
    if (!isOffered) {
      EXPECT_EQ(dev->Reset(&pp), GFXERR_INVALIDCALL) << t;
      continue;
    }
    EXPECT_LE((GLint)t, maximum);
    ASSERT_EQ(dev->Reset(&pp), GFX_OK) << t;
    EXPECT_EQ(dev->GetPresentParameters().MultiSampleType, t);
    // The drawing buffer really holds that many samples.
    DrawSlantedTriangle(dev);
    // GL_SAMPLES describes the framebuffer bound for drawing, so it is read right after a draw
    // into the back buffer. GL may store more samples than were asked for, hence at least t and
    // not exactly t.
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_GE(samples, (GLint)t) << t;
  }
  // A refused type leaves the device as it was: still drawing.
  gfxPresentParameters none = Params(window, 0);
  ASSERT_EQ(dev->Reset(&none), GFX_OK);
  gfxPresentParameters bad = Params(window, 1);
  EXPECT_EQ(dev->Reset(&bad), GFXERR_INVALIDCALL);
  EXPECT_EQ(dev->GetPresentParameters().MultiSampleType, 0u);
}

TEST_F(GfxFixture, MultiSampledEdgeHasBlendedPixelsOnBackAndFront) {
  DrawSlantedTriangle(dev);
  EXPECT_EQ(BlendedEdgePixels(Back()), 0) << "a single-sampled edge is hard";

  const std::vector<uint32_t> offered = OfferedTypes(direct);
  ASSERT_FALSE(offered.empty());
  // Takes 4 samples where offered, otherwise the smallest count on the list.
  const uint32_t type = std::find(offered.begin(), offered.end(), 4u) != offered.end() ? 4u : offered.front();
  gfxPresentParameters pp = Params(window, type);
  ASSERT_EQ(dev->Reset(&pp), GFX_OK);
  DrawSlantedTriangle(dev);
  const std::vector<uint32_t> back = Back();
  // The edges from (2,2) to (60,13) and (60,13) to (2,45) cross about 90 columns.
  EXPECT_GT(BlendedEdgePixels(back), 40);
  // At x = 10 the triangle runs from about y = 3.5 to y = 40.6, so y = 20 is well inside. Column
  // 62 lies beyond the rightmost corner at x = 60.
  EXPECT_EQ(At(back, 10, 20), 0xFFFFFFFFu);  // inside
  EXPECT_EQ(At(back, 62, 40), 0xFF000000u);  // outside

  // The back buffer was read before this call, so the comparison below covers the blended pixels
  // too: the front must show the same averages.
  ASSERT_EQ(dev->Present(nullptr, nullptr), GFX_OK);
  std::vector<uint32_t> front(kW * kH);
  uint32_t w = 0, h = 0;
  ASSERT_EQ(dev->GetFrontBufferData(front.data(), (uint32_t)front.size(), &w, &h), GFX_OK);
  EXPECT_EQ(front, back);

  // With the render state off every sample takes the pixel's centre: hard again.
  dev->SetRenderState(GFXRS_MULTISAMPLEANTIALIAS, 0);
  DrawSlantedTriangle(dev);
  EXPECT_EQ(BlendedEdgePixels(Back()), 0);
}

TEST_F(GfxFixture, TextureTargetsKeepTheirDepthTestBesideAMultiSampledBackBuffer) {
  const std::vector<uint32_t> offered = OfferedTypes(direct);
  ASSERT_FALSE(offered.empty());
  gfxPresentParameters pp = Params(window, offered.front());
  ASSERT_EQ(dev->Reset(&pp), GFX_OK);
  gfxTexture* tex = nullptr;
  ASSERT_EQ(dev->CreateTexture(16, 16, 1, GFXUSAGE_RENDERTARGET, GFXFMT_A8R8G8B8, GFXPOOL_DEFAULT, &tex),
            GFX_OK);
  gfxSurface* level = nullptr;
  ASSERT_EQ(tex->GetSurfaceLevel(0, &level), GFX_OK);
  ASSERT_EQ(dev->SetRenderTarget(0, level), GFX_OK);
  // No depth surface is given, yet the depth test must work. The back buffer's multisampled depth
  // cannot serve, since GL wants the same sample count on all attachments of a framebuffer and the
  // texture has single samples.
  ASSERT_EQ(dev->SetDepthStencilSurface(nullptr), GFX_OK);
  dev->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
  dev->SetRenderState(GFXRS_ZENABLE, 1);
  dev->SetRenderState(GFXRS_ZFUNC, GFXCMP_LESS);
  dev->SetRenderState(GFXRS_CULLMODE, GFXCULL_NONE);
  dev->SetFVF(GFXFVF_XYZRHW | GFXFVF_DIFFUSE);
  // Corners are in pixels with centres at whole numbers, so -0.5 to 15.5 covers all 16 rows and
  // columns.
  auto quad = [&](float z, uint32_t c) {
    TLVertex v[4] = {
        {-0.5f, 15.5f, z, 1, c}, {-0.5f, -0.5f, z, 1, c}, {15.5f, 15.5f, z, 1, c}, {15.5f, -0.5f, z, 1, c}};
    dev->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, v, sizeof(TLVertex));
  };
  // 0.2 passes Less against the cleared 1.0, then 0.8 fails against 0.2. Without a working depth
  // test the green quad, drawn last, would win.
  quad(0.2f, 0xFFFF0000);
  quad(0.8f, 0xFF00FF00);  // behind: hidden
  std::vector<uint32_t> px(16 * 16);
  ASSERT_EQ(dev->GetRenderTargetData(level, px.data(), (uint32_t)px.size()), GFX_OK);
  EXPECT_EQ(px[8 * 16 + 8], 0xFFFF0000u);
  // Puts the back buffer back as the target, so the device lets go of the level before the test
  // releases its own references.
  dev->SetRenderTarget(0, nullptr);
  level->Release();
  tex->Release();
}
