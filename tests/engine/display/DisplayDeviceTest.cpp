// The device display's device side: enumeration, the device-object cycle
// around resets and lost devices, resizes, texture creation rules, gamma,
// projection and the built-in effects' techniques.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/display/geDisplayList.h"
#include "engine/display/geDisplayListDX.h"
#include "engine/display/geShaderD3D.h"
#include "engine/files/geARKMan.h"
#include "engine/image/geTexture.h"
#include "platform/gfx/gfxDirect.h"
#include "platform/gfx/gfxMath.h"
#include "platform/gfx/gfxTexture.h"
#include "tests/engine/DisplayFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// Returns the calls recorded from index from onwards. Callers save calls.size() before the action
// under test, so earlier entries from creation don't enter the comparison.
std::vector<std::string> Since(const std::vector<std::string>& calls, size_t from) {
  return std::vector<std::string>(calls.begin() + (long)from, calls.end());
}

// The creation tests make their own displays.
class DisplayDeviceCreation : public ::testing::Test {
 protected:
  ImageLimitRestore imageLimit;
};

// An uncompressed 32-bit TGA of w x h, rows from the bottom: its bottom half
// red and its top half blue.
std::string BottomRedTga(int w, int h) {
  // The 18 bytes are the TGA header, and fields left at zero mean no image ID and no colour map.
  std::string s(18, '\0');
  s[2] = 2;
  // Only the low byte of each size is written, so w and h must stay below 256.
  s[12] = (char)w;
  s[14] = (char)h;
  s[16] = 32;
  s[17] = 0x08;  // bottom row first, 8 bits of alpha
  for (int i = 0; i < w * h; ++i) {
    // Rows are stored bottom first, so the first half of the pixels is the lower half of the
    // picture: for 8 x 4, pixels 0 to 15 are red.
    const uint32_t argb = i < w * h / 2 ? 0xFFFF0000u : 0xFF0000FFu;
    s.append(reinterpret_cast<const char*>(&argb), 4);
  }
  return s;
}

}  // namespace

TEST_F(DisplayFixture, CreationRestoresOnceAndASecondRestoreCompilesNothing) {
  ASSERT_GE(display->calls.size(), 2u);
  EXPECT_EQ(display->calls[0], "init");
  EXPECT_EQ(display->calls[1], "restore");
  ASSERT_NE(g_BasicEffect, nullptr);
  ASSERT_NE(g_SoftTextEffect, nullptr);
  gfxEffect* basic = g_BasicEffect;
  size_t compiles = 0;
  // Counts occurrences in the log, moving one character past each hit so the same one isn't found
  // again.
  for (size_t p = 0; (p = log.Text().find("geShaderD3DLoadEffect - Creating", p)) != std::string::npos; ++p)
    ++compiles;
  // Called with no invalidate before it, so the effects still exist and must be kept: the count of
  // compiles and the pointer stay the same.
  display->RestoreDeviceObjects();
  size_t after = 0;
  for (size_t p = 0; (p = log.Text().find("geShaderD3DLoadEffect - Creating", p)) != std::string::npos; ++p)
    ++after;
  EXPECT_EQ(after, compiles);
  EXPECT_EQ(g_BasicEffect, basic);
}

TEST_F(DisplayFixture, ResetRunsInvalidateThenRestoreAndReleasesDefaultPoolObjects) {
  // Objects living in the default pool must all be gone before the device resets.
  const uint32_t px[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  // The final true makes the texture dynamic. The pitch of 8 is two pixels of four bytes.
  geTexture* dyn = display->CreateTexture(6, 6, px, nullptr, 2, 2, 8, 0, "dynamic", true);
  ASSERT_NE(dyn, nullptr);
  display->BeginDisplayLists(nullptr, 0.5f);
  geDisplayList* list = display->GetDisplayList(GFXPT_TRIANGLELIST, 0x44, 8, nullptr, 0.0f, 0);
  const float tri[6] = {0, 0, 10, 0, 0, 10};
  list->AddScreenPolygon(tri, 3, 0xFFFFFFFF);
  DisplayListSet* set = display->EndDisplayLists();
  // Drawn before the reset so that the list really holds a vertex buffer when the device objects
  // are released.
  display->DrawDisplayLists(set);
  ASSERT_NE(static_cast<geDisplayListDX*>(list)->m_vertexBuffer, nullptr);

  size_t from = display->calls.size();
  ASSERT_EQ(display->ResetDevice(), 0) << log.Text();
  // Neither "delete" nor "init" appears: a reset keeps the device and cycles only what depends on
  // it.
  EXPECT_EQ(Since(display->calls, from), (std::vector<std::string>{"invalidate", "restore"}));
  EXPECT_TRUE(display->IsDeviceReady());
  EXPECT_NE(dyn->m_deviceTexture, nullptr);  // re-created by the restore
  EXPECT_TRUE(log.Contains("geDisplayD3D::InvalidateDeviceObjects - Releasing dynamic texture dynamic"));
  EXPECT_TRUE(log.Contains("geDisplayD3D::RestoreDeviceObjects - Creating dynamic texture dynamic"));
  EXPECT_TRUE(list->m_dirty);  // refilled on its next draw
  display->DeleteDisplayLists(set);
  display->ReleaseTexture(dyn);
}

TEST_F(DisplayFixture, LostDeviceIsResetOnceAndNotInvalidatedTwice) {
  gfxDevice* dev = display->GetDevice();
  dev->SimulateDeviceLost();
  // One failure is enough to defeat the single reset RenderScene attempts, so the display is left
  // in the lost state.
  dev->SimulateResetFailures(1);
  size_t from = display->calls.size();
  // The caller gets the device-lost code itself, the same value the log shows in hex as 88760868.
  EXPECT_EQ(display->RenderScene(), GFXERR_DEVICELOST);
  EXPECT_TRUE(log.Contains("geDisplayD3D::RenderScene - Present failed, err = 88760868, resetting"));
  EXPECT_TRUE(log.Contains("geDisplayD3D::ResetDevice - failed, err = 88760868"));
  EXPECT_EQ(display->m_deviceState, GE_DEVICE_LOST);
  EXPECT_FALSE(display->IsDeviceReady());
  EXPECT_EQ(display->Clear(), GE_E_FAIL);  // drawing is skipped while lost
  // Objects were released before the reset was tried, and its failure means the restore was never
  // reached.
  EXPECT_EQ(Since(display->calls, from), (std::vector<std::string>{"invalidate"}));

  from = display->calls.size();
  ASSERT_EQ(display->ResetDevice(), 0);
  // With the objects already released, the second attempt goes straight to the restore. A second
  // "invalidate" here would mean releasing them twice.
  EXPECT_EQ(Since(display->calls, from), (std::vector<std::string>{"restore"}));
  EXPECT_TRUE(display->IsDeviceReady());
  EXPECT_EQ(display->RenderScene(), 0);
}

TEST_F(DisplayFixture, ResizeKeepsTheFailedResetsStateAndReportsIt) {
  EXPECT_EQ(display->ResizeDisplay(kW, kH), 0);  // same size: no reset
  // The window still has its old client area, so a size that differs from it in either direction
  // is refused before the device is touched.
  EXPECT_EQ(display->ResizeDisplay(kW + 1, kH), GE_E_FAIL);
  EXPECT_TRUE(log.Contains("D3D Client width does not match resize width!"));
  EXPECT_EQ(display->ResizeDisplay(kW, kH + 1), GE_E_FAIL);
  EXPECT_TRUE(log.Contains("D3D Client height does not match resize height!"));
  EXPECT_TRUE(display->IsDeviceReady());

  // The client area grows; the reset for it fails with a lost device.
  display->m_clientRect = geRect{0, 0, kW, kH};
  window->SetClientSize(kW * 2, kH * 2);
  // Lets SDL process the size change before the client area is read. The assertion below then
  // stops the test if the window manager didn't grant the size.
  SDL_PumpEvents();
  gfxRect c;
  window->GetClientRect(&c);
  ASSERT_EQ(c.right, kW * 2) << "window manager refused the resize";
  display->GetDevice()->SimulateResetFailures(1);
  // The reset's own error is passed on, not the general GE_E_FAIL of a refused size.
  EXPECT_EQ(display->ResizeDisplay(kW * 2, kH * 2), GFXERR_DEVICELOST);
  EXPECT_FALSE(display->IsDeviceReady());
  EXPECT_EQ(display->m_deviceState, GE_DEVICE_LOST);

  ASSERT_EQ(display->ResetDevice(), 0);
  EXPECT_TRUE(display->IsDeviceReady());
  gfxSurfaceDesc desc;
  display->GetDevice()->GetBackBufferDesc(&desc);
  // The failed resize still counts: the later reset takes the new size without being told it
  // again.
  EXPECT_EQ(desc.Width, (uint32_t)kW * 2);
  EXPECT_EQ(desc.Height, (uint32_t)kH * 2);
}

TEST_F(DisplayFixture, LockTextureGivesUpAfterBoundedRetries) {
  const uint32_t px[4] = {0xFF112233, 0xFF112233, 0xFF112233, 0xFF112233};
  geTexture* tex = display->CreateTexture(6, 6, px, nullptr, 2, 2, 8, 0, "lockme", false);
  ASSERT_NE(tex, nullptr);
  int pitch = 0;
  uint32_t* bits = static_cast<uint32_t*>(display->LockTexture(tex, &pitch));
  ASSERT_NE(bits, nullptr);
  // Two pixels of four bytes, with no padding at the end of the row.
  EXPECT_EQ(pitch, 8);
  EXPECT_EQ(bits[0], 0xFF112233u);
  // Already locked: a second lock can never succeed and must not spin.
  EXPECT_EQ(display->LockTexture(tex, &pitch), nullptr);
  EXPECT_TRUE(log.Contains("geDisplayD3D::LockTexture - could not lock lockme"));
  display->UnlockTexture(tex);
  // The failed attempt took no lock of its own, so one unlock is enough to make the texture
  // lockable again.
  EXPECT_NE(display->LockTexture(tex, &pitch), nullptr);
  display->UnlockTexture(tex);
  display->ReleaseTexture(tex);
}

TEST_F(DisplayFixture, TextureSizeRules) {
  struct Case {
    const char* what;
    int pixelType, width, height, shift;
    uint32_t maxW, maxH;
    bool squareOnly;
    int texW, texH;
  } cases[] = {
      {"non-power-of-two grows", 6, 300, 200, 0, 4096, 4096, false, 512, 256},
      {"square-only device", 6, 300, 200, 0, 4096, 4096, true, 512, 512},
      {"shift 1 halves both", 6, 512, 256, 1, 4096, 4096, false, 256, 128},
      {"shift 3 of 4 x 4 stops at 1", 6, 4, 4, 3, 4096, 4096, false, 1, 1},
      {"wider than the maximum", 6, 1024, 64, 0, 256, 4096, false, 256, 16},
      {"compressed non-power-of-two", 16, 300, 200, 0, 4096, 4096, false, 512, 256},
      {"compressed on a square-only device", 17, 300, 200, 0, 4096, 4096, true, 512, 512},
  };
  // Worked sizes: 300 x 200 rounds up to 512 x 256, and a square-only device takes the larger side
  // for both. 1024 x 64 against a maximum width of 256 is divided by 4 on both sides, giving 256 x
  // 16, so the proportions hold. Shifting 4 by 3 gives 0, which is raised to 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The limits are overwritten in the display's copy of the capabilities, so each rule is tested
    // whatever the real driver supports.
    display->m_caps.MaxTextureWidth = c.maxW;
    display->m_caps.MaxTextureHeight = c.maxH;
    display->m_caps.TextureCaps = c.squareOnly ? GFXPTEXTURECAPS_SQUAREONLY : 0;
    display->SetTextureShift(c.shift);
    geTexture* t = display->CreateBlankTexture(c.width, c.height, c.pixelType, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_textureWidth, c.texW);
    EXPECT_EQ(t->m_textureHeight, c.texH);
    gfxTexture* dev = geDisplayD3D::DeviceTexture(t);
    ASSERT_NE(dev, nullptr);
    // The sizes noted in the texture must also be those of the object created on the device.
    EXPECT_EQ(dev->LevelWidth(0), (uint32_t)c.texW);
    EXPECT_EQ(dev->LevelHeight(0), (uint32_t)c.texH);
    // The device texture goes first, while t still refers to it; only then is t deleted.
    display->ReleaseDeviceTexture(t);
    delete t;
  }
  std::string text = log.Text();
  size_t pow2 = 0;
  for (size_t p = 0; (p = text.find("compressed texture has to be pow2 and is not", p)) != std::string::npos;
       ++p)
    ++pow2;
  EXPECT_EQ(pow2, 4u);  // both sides of both compressed cases
  EXPECT_TRUE(
      log.Contains("geDisplayD3D::InitTexture - Whut Whoa - compressed texture has to be square and is not"));
}

TEST_F(DisplayFixture, ShiftHalvesTheImageAndItsPixels) {
  // 4 x 2 image: left half red, right half blue; shift 1 gives 2 x 1.
  const uint32_t px[8] = {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF,
                          0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF};
  display->SetTextureShift(1);
  // The pitch is that of the source image, 4 pixels of 4 bytes, not of the halved one.
  geTexture* t = display->CreateTexture(6, 6, px, nullptr, 4, 2, 16, 0, "halved", false);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->m_width, 2);
  EXPECT_EQ(t->m_height, 1);
  int pitch = 0;
  uint32_t* bits = static_cast<uint32_t*>(display->LockTexture(t, &pitch));
  ASSERT_NE(bits, nullptr);
  // Each result pixel is the mean of a 2 x 2 block. The colours change exactly at the block
  // boundary, so both stay pure.
  EXPECT_EQ(bits[0], 0xFFFF0000u);
  EXPECT_EQ(bits[1], 0xFF0000FFu);
  display->UnlockTexture(t);
  display->ReleaseTexture(t);
}

TEST_F(DisplayFixture, CompressedChainSkipsLevelsAndToleratesShortData) {
  // An 8 x 8 DXT1 chain (8x8, 4x4, 2x2, 1x1: 4 + 1 + 1 + 1 blocks) with level 1 green.
  std::vector<uint8_t> chain(7 * 8, 0);
  // A DXT1 block starts with its first colour in 5:6:5, low byte first: 0x07E0 is pure green. The
  // zero index bits select that colour for all 16 texels.
  const uint8_t green[8] = {0xE0, 0x07, 0, 0, 0, 0, 0, 0};
  // Level 0 takes four blocks of 8 bytes, so level 1 begins at byte 32.
  std::memcpy(chain.data() + 4 * 8, green, 8);
  geTexture* t = new geTexture();
  t->m_pixelType = 16;
  t->m_width = 8;
  t->m_height = 8;
  t->m_imageWidth = t->m_imageHeight = 8;
  t->m_pixels = new uint8_t[chain.size()];
  std::memcpy(t->m_pixels, chain.data(), chain.size());
  t->m_pixelBytes = chain.size();
  // A compressed image is reduced by leaving out its largest levels rather than by averaging:
  // shift 1 starts at the 4 x 4 level.
  display->SetTextureShift(1);
  ASSERT_EQ(display->InitTexture(t), 0);
  EXPECT_EQ(t->m_textureWidth, 4);
  gfxTexture* dev = geDisplayD3D::DeviceTexture(t);
  gfxLockedRect lr;
  ASSERT_EQ(dev->LockRect(0, &lr, nullptr, GFXLOCK_READONLY), GFX_OK);
  // The device's level 0 is the chain's level 1, a single block copied unchanged.
  EXPECT_EQ(std::memcmp(lr.pBits, green, 8), 0);
  dev->UnlockRect(0);
  display->ReleaseDeviceTexture(t);
  // Data far shorter than the chain: logged, no read past it.
  display->SetTextureShift(0);
  // Claims one block out of the 56 bytes in the chain. The stated size sets how much may be read,
  // and the texture is still created.
  t->m_pixelBytes = 8;
  ASSERT_EQ(display->InitTexture(t), 0);
  EXPECT_TRUE(log.Contains("bytes short"));
  display->ReleaseDeviceTexture(t);
  delete t;
}

TEST_F(DisplayFixture, GammaFiftyIsTheIdentityRamp) {
  display->SetGamma(50);
  gfxGammaRamp ramp;
  display->GetGamma(&ramp);
  // Steps of 17 run from 0 to 255 exactly, so both ends of the ramp are compared.
  for (int i = 0; i < 256; i += 17) EXPECT_EQ(ramp.red[i], (uint16_t)(i / 256.0 * 65535.0)) << i;
  display->SetGamma(100);
  display->GetGamma(&ramp);
  // Brightness 100 counts as 80: gamma 0.4.
  EXPECT_EQ(ramp.green[128], (uint16_t)(std::pow(0.5, 0.4) * 65535.0));
  // Out of range counts as the nearest end, never as a ramp past its limits.
  gfxGammaRamp clamped;
  // ramp still holds the result for 100, which 150 must reproduce.
  display->SetGamma(150);
  display->GetGamma(&clamped);
  EXPECT_EQ(std::memcmp(clamped.green, ramp.green, sizeof(ramp.green)), 0);
  display->SetGamma(0);
  display->GetGamma(&ramp);
  display->SetGamma(-40);
  display->GetGamma(&clamped);
  EXPECT_EQ(std::memcmp(clamped.red, ramp.red, sizeof(ramp.red)), 0);
}

TEST_F(DisplayFixture, ProjectionCentreMovesTheVanishingPoint) {
  geRect vp{0, 0, kW, kH};
  display->SetPerspective(1.2f, &vp, 1.0f, 100.0f);
  gfxMatrix plain;
  float aspect = (float)kW / kH;
  // SetPerspective takes the horizontal angle, while this function wants the vertical one, hence
  // the division by the aspect ratio.
  gfxMatrixPerspectiveFovLH(&plain, 1.2f / aspect, aspect, 1.0f, 100.0f);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_FLOAT_EQ(display->GetProjectionMatrix()->m[i][j], plain.m[i][j]) << i << j;

  // The centre is given as fractions of the viewport: 1.0 is its right edge and 0.5 its middle
  // height.
  display->SetProjectionCenter(1.0f, 0.5f);
  gfxViewport gvp = *display->GetViewport();
  // A point straight ahead of the camera lands on the vanishing point, so its screen position
  // shows where the centre went.
  gfxVector3 far{0, 0, 99}, screen;
  gfxVec3Project(&screen, &far, &gvp, reinterpret_cast<const gfxMatrix*>(display->GetProjectionMatrix()),
                 nullptr, nullptr);
  EXPECT_NEAR(screen.x, (float)kW, 1.0f);
  EXPECT_NEAR(screen.y, kH / 2.0f, 0.5f);

  // The same angle again does not rebuild the projection.
  display->m_projMatrix.m[0][0] = 42.0f;
  // The marker 42 survives only if the matrix isn't computed again; the different angle below must
  // overwrite it.
  display->SetFieldOfView(1.2f);
  EXPECT_EQ(display->GetProjectionMatrix()->m[0][0], 42.0f);
  display->SetFieldOfView(1.0f);
  EXPECT_NE(display->GetProjectionMatrix()->m[0][0], 42.0f);
}

TEST_F(DisplayFixture, TechniquesAreChosenByName) {
  for (const char* name : {"basicPC", "basicPCT", "basicPNCT", "basicPNT", "basicPT"})
    EXPECT_EQ(g_BasicEffect->SetTechnique(name), GFX_OK) << name;
  // Close variants of the real names, and one belonging to the other effect, are refused: a
  // technique is matched by its whole name within its own effect.
  for (const char* name : {"basicPN", "basicPC_2D", "TextNormal"})
    EXPECT_EQ(g_BasicEffect->SetTechnique(name), GFXERR_INVALIDCALL) << name;
  EXPECT_EQ(g_BasicEffect->GetTechniqueCount(), 5u);
  EXPECT_STREQ(g_BasicEffect->GetCurrentTechnique(), "basicPT");  // a failed choice keeps the last one
  for (const char* name :
       {"TextNormal", "Text3D", "TextConv2", "TextConv3", "TextConv4", "TextConv5", "TextConv6"})
    EXPECT_EQ(g_SoftTextEffect->SetTechnique(name), GFX_OK) << name;
  EXPECT_EQ(g_SoftTextEffect->GetTechniqueCount(), 7u);
  EXPECT_EQ(g_SoftTextEffect->SetTechnique("TextConv7"), GFXERR_INVALIDCALL);
}

TEST_F(DisplayFixture, BlurredTextIsFlatColourWithCoverageInAlpha) {
  // Full coverage everywhere: every blur averages to 1, so alpha = vertex alpha.
  std::vector<uint32_t> white(16 * 16, 0xFFFFFFFF);
  geTexture* atlas = display->CreateTexture(6, 6, white.data(), nullptr, 16, 16, 64, 0, "atlas", false);
  ASSERT_NE(atlas, nullptr);
  gfxDevice* dev = display->GetDevice();
  // The layout has to agree with g_TextDecl, which describes it to the device: position, colour,
  // then texture coordinates, 28 bytes in all.
  struct V {
    float x, y, z, w;
    uint32_t c;
    float u, v;
  };
  for (const char* tech : {"TextNormal", "TextConv2", "TextConv3", "TextConv6"}) {
    SCOPED_TRACE(tech);
    display->Clear();
    // Blending shows the coverage: the result is source x alpha + background x (1 - alpha), so
    // alpha can be read from the colours in the back buffer.
    dev->SetRenderState(GFXRS_SRCBLEND, GFXBLEND_SRCALPHA);
    dev->SetRenderState(GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA);
    const uint32_t c = 0x80FF4000;
    // Corners in strip order. The half-pixel shift lines texels up with pixels, and coordinates of
    // 0.25 to 0.75 keep the blur's samples clear of the atlas border.
    V q[4] = {{9.5f, 29.5f, 0, 1, c, 0.25f, 0.75f},
              {9.5f, 9.5f, 0, 1, c, 0.25f, 0.25f},
              {29.5f, 29.5f, 0, 1, c, 0.75f, 0.75f},
              {29.5f, 9.5f, 0, 1, c, 0.75f, 0.25f}};
    ASSERT_EQ(g_SoftTextEffect->SetTechnique(tech), GFX_OK);
    g_SoftTextEffect->SetMatrix("world", reinterpret_cast<const gfxMatrix*>(&display->m_transform2D));
    g_SoftTextEffect->SetMatrix("proj", reinterpret_cast<const gfxMatrix*>(&display->m_projection2D));
    g_SoftTextEffect->SetTexture("diffuse", geDisplayD3D::DeviceTexture(atlas));
    // One texel of the 16 x 16 atlas in each direction, the spacing of the blur's samples.
    gfxVector4 offset{1.0f / 16, 1.0f / 16, 0, 0};
    g_SoftTextEffect->SetVector("offset", &offset);
    dev->SetVertexDeclaration(g_TextDecl);
    uint32_t passes = 0;
    g_SoftTextEffect->Begin(&passes, 0);
    EXPECT_EQ(passes, 1u);
    g_SoftTextEffect->BeginPass(0);
    dev->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, q, sizeof(V));
    g_SoftTextEffect->EndPass();
    g_SoftTextEffect->End();
    uint32_t got = At(Back(), 20, 20);
    // Over black, red is 0xFF x 0x80 / 0xFF = 0x80 and green is 0x40 x 0x80 / 0xFF, about 0x20.
    // The tolerance of 3 allows for rounding in the shader and the blend.
    EXPECT_NEAR(Channel(got, 16), 0x80, 3);
    EXPECT_NEAR(Channel(got, 8), 0x20, 3);
    EXPECT_EQ(Channel(got, 0), 0);
  }
  display->ReleaseTexture(atlas);
}

TEST_F(DisplayFixture, EnumerationNeedsAModeOfAtLeast640By400) {
  const gfxDisplayMode small[1] = {{320, 240, 60, GFXFMT_X8R8G8B8}};
  // The only mode offered is too small, so enumeration must reject the device as a whole.
  display->GetDirect()->OverrideModes(small, 1);
  EXPECT_EQ((uint32_t)display->BuildDeviceList(), GE_ERR_NO_COMPATIBLE_DEVICE);
  // Given largest first, so the order checked below can only come from sorting.
  const gfxDisplayMode ok[2] = {{1024, 768, 60, GFXFMT_X8R8G8B8}, {640, 480, 60, GFXFMT_X8R8G8B8}};
  display->GetDirect()->OverrideModes(ok, 2);
  EXPECT_EQ(display->BuildDeviceList(), 0);
  const DeviceInfo& di = display->m_adapters[0].devices[0];
  ASSERT_EQ(di.modeCount, 2);
  EXPECT_EQ(di.modes[0].width, 640u);  // sorted by width
  // The chosen mode is an index into the sorted list, so it has to be read after the sort.
  EXPECT_EQ(di.modes[di.currentMode].width, 640u);
  EXPECT_EQ(di.modes[0].depthStencilFormat, (uint32_t)GFXFMT_D16);
  EXPECT_TRUE(di.canDoWindowed);
  display->GetDirect()->OverrideModes(nullptr, 0);
}

TEST_F(DisplayDeviceCreation, MultisampleIndexIsClampedToTheSupportedTypes) {
  rhtest::LogCapture log;
  rhWindow* window = rhWindow::Create("display test", 64, 48, false);
  ASSERT_NE(window, nullptr);
  geDisplayD3D* display = new geDisplayD3D;
  // The first value is the index of the multisample type asked for.
  geDisplayInitRecord record{5, 0};
  ASSERT_EQ(display->Init(window, 64, 48, 32, &record), 0);
  PinLoadedLibraries();
  // Index 5 is beyond the types the driver offers (none, then Mesa's 4x): the last one is taken.
  uint32_t types[16] = {};
  const int count = display->GetMultiSampleTypes(types, 16);
  ASSERT_GE(count, 1);
  // The request for index 5 is out of range only while fewer types than that are offered;
  // otherwise the clamp wouldn't be exercised.
  ASSERT_LT(count, 5);
  EXPECT_EQ(types[0], 0u);
  EXPECT_EQ(display->m_multisampleIndex, count - 1);
  EXPECT_EQ(display->GetDevice()->GetPresentParameters().MultiSampleType, types[count - 1]);
  display->Term();
  EXPECT_FALSE(display->IsDeviceReady());
  // Term would log this if references to the device were still held after everything is released.
  EXPECT_FALSE(log.Contains("Non zero D3D reference count"));
  // The display goes before the window it was created on.
  delete display;
  delete window;
}

TEST_F(DisplayFixture, EffectCompileFailureIsLoggedWithTheCompilersText) {
  gfxEffect* fx = nullptr;
  EXPECT_FALSE(geShaderD3DLoadEffect(display, "technique broken {", &fx));
  EXPECT_EQ(fx, nullptr);
  EXPECT_TRUE(log.Contains("geShaderD3DLoadEffect - Shader Compile Failed with status = 88760b59"));
  EXPECT_TRUE(log.Contains("geShaderD3DLoadEffect - Shader Compile Failed Error String = COMPILEFAILED"));
  // The compiler's text names the line of the error, which is 1 as the source has a single line.
  EXPECT_TRUE(log.Contains("Shader Compile Errors: effect(1):"));
}

TEST_F(DisplayDeviceCreation, NoWindowFailsCleanlyWithTheTwoMessages) {
  rhtest::LogCapture log;
  geDisplayD3D* display = new geDisplayD3D;
  // Both layers report: the device creation logs its own error code, and Init logs that the
  // environment failed, then returns the general error.
  EXPECT_EQ(display->Init(nullptr, 64, 48, 32, nullptr), GE_E_FAIL);
  EXPECT_FALSE(display->IsDeviceReady());
  EXPECT_TRUE(log.Contains(
      "geDisplayD3D::Initialize3DEnvironment - ERROR Create D3D device failed!, err = 8876086c"));
  EXPECT_TRUE(log.Contains("ERROR Failed to initialize D3D environment!"));
  geRect r{0, 0, 10, 10};
  display->FillRect(&r, 0, 0xFFFFFFFF);  // drawing without a device does nothing
  EXPECT_EQ(display->RenderScene(), GE_E_FAIL);
  // Term must also cope with a display whose Init failed and which has no device.
  display->Term();
  delete display;
}

TEST(DisplayTextureRules, BitsPerPixelAndBoxAverages) {
  const int bits[13] = {4, 8, 16, 16, 16, 24, 32, 16, 8, 8, 32, 16, 0};
  // Each index is a pixel type and the entry its size in bits.
  for (int type = 0; type < 13; ++type) EXPECT_EQ(geDisplayD3D::GetBitsPerPixel(type), bits[type]) << type;
  // Type 16 is block-compressed and has no size per pixel, so it gives 0.
  EXPECT_EQ(geDisplayD3D::GetBitsPerPixel(16), 0);

  // 32-bit pixels: each byte is the mean of its 2 x 2 block.
  const uint32_t argb[4] = {0xFF102030, 0xFF305070, 0x00000000, 0x80406080};
  uint32_t mean = 0;
  geDisplayD3D::DownsampleImage(reinterpret_cast<const uint8_t*>(argb), reinterpret_cast<uint8_t*>(&mean), 2,
                                2, 1, 1, 4);
  // The lowest byte is (0x30 + 0x70 + 0 + 0x80) / 4 = 0x48. The highest is (255 + 255 + 0 + 128) /
  // 4 = 159.5, cut to 159, or 0x9F.
  EXPECT_EQ(mean, 0x9F203448u);

  // 5:6:5 pixels average by channel; 0 stays the transparent value only for a wholly transparent block.
  struct Case {
    const char* what;
    uint16_t in[4];
    uint16_t out;
  } cases[] = {
      {"green next to red carries nothing into blue",
       {0x07E0, 0x0800, 0x07E0, 0x0800},
       (uint16_t)((0 << 11) | (31 << 5))},
      {"mean of each channel", {0xF800, 0x001F, 0xF800, 0x001F}, (uint16_t)((15 << 11) | 15)},
      {"transparent stays transparent", {0, 0, 0, 0}, 0},
      {"a dark block never becomes transparent", {0x0001, 0, 0, 0}, 1},
  };
  // In the first case green is (63 + 0 + 63 + 0) / 4 = 31 and red 2 / 4 = 0. Averaging the 16-bit
  // numbers whole would give 0x07F0, with 16 in blue. In the last case blue 1 / 4 is 0, the
  // transparent value, so 1 is stored instead.
  for (const Case& c : cases) {
    // Filled with a value no case expects, so a result that was never written can't pass.
    uint16_t out = 0xDEAD;
    geDisplayD3D::DownsampleImage(reinterpret_cast<const uint8_t*>(c.in), reinterpret_cast<uint8_t*>(&out), 2,
                                  2, 1, 1, 2);
    EXPECT_EQ(out, c.out) << c.what;
  }
}

TEST_F(DisplayDeviceCreation, MultisampleTypesByIndex) {
  geDisplayD3D display;
  // The display is never initialised; the adapter table is filled by hand, so the result doesn't
  // depend on the driver.
  display.m_adapterCount = 1;
  DeviceInfo& di = display.m_adapters[0].devices[0];
  di.multiSampleSupported[0] = di.multiSampleSupported[2] = di.multiSampleSupported[4] = true;
  uint32_t types[2] = {99, 99};
  // Types 0, 2 and 4 are supported, but the array has room for two: 4 is counted and not written.
  EXPECT_EQ(display.GetMultiSampleTypes(types, 2), 3);  // the count may exceed what is stored
  EXPECT_EQ(types[0], 0u);
  EXPECT_EQ(types[1], 2u);
  // Entry n of 0, 2, 3, 4, ... while at least n types are supported.
  const uint32_t byIndex[5] = {0, 2, 3, 4, 0};
  for (int n = 0; n < 5; ++n) {
    // A marker to show whether the call stores a type: for n = 4, beyond the three supported, it
    // returns 0 and leaves 77 in place.
    di.multiSampleType = 77;
    EXPECT_EQ(display.SetMultiSampleByIndex(n), byIndex[n]) << n;
    EXPECT_EQ(di.multiSampleType, n < 4 ? byIndex[n] : 77u) << n;
  }
}

TEST_F(DisplayFixture, ReducedTextureIsCreatedAgainFromItsOwnPixels) {
  // 5 x 4, the top two rows red and the bottom two blue; shift 1 gives a 2 x 2 image.
  std::vector<uint32_t> px(20);
  for (int i = 0; i < 20; ++i) px[(size_t)i] = i < 10 ? 0xFFFF0000 : 0xFF0000FF;
  display->SetTextureShift(1);
  // 5 halves to 2 with the odd column dropped, and 4 halves to 2. The final true makes the texture
  // dynamic, so the reset below has to create it again.
  geTexture* t = display->CreateTexture(6, 6, px.data(), nullptr, 5, 4, 20, 0, "odd", true);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->m_width, 2);
  EXPECT_EQ(t->m_height, 2);
  // Hands its results back through pointers because ASSERT_NE returns without a value and so needs
  // a void function.
  auto rowStarts = [&](uint32_t* top, uint32_t* second) {
    int pitch = 0;
    uint32_t* bits = static_cast<uint32_t*>(display->LockTexture(t, &pitch));
    ASSERT_NE(bits, nullptr);
    *top = bits[0];
    *second = bits[pitch / 4];
    display->UnlockTexture(t);
  };
  uint32_t top = 0, second = 0;
  rowStarts(&top, &second);
  EXPECT_EQ(top, 0xFFFF0000u);
  EXPECT_EQ(second, 0xFF0000FFu);
  // A reset creates the dynamic texture again from the reduced pixels: the same image.
  display->SetTextureShift(0);
  // The shift is 0 by now, so the size 2 x 2 can only come from the image kept in the texture.
  // Reading the reduced pixels with the old 5 x 4 layout would mix up the rows.
  ASSERT_EQ(display->ResetDevice(), 0) << log.Text();
  EXPECT_EQ(t->m_textureWidth, 2);
  EXPECT_EQ(t->m_textureHeight, 2);
  rowStarts(&top, &second);
  EXPECT_EQ(top, 0xFFFF0000u);
  EXPECT_EQ(second, 0xFF0000FFu);
  display->ReleaseTexture(t);
  // Creation reported each video-memory probe failing before falling back.
  EXPECT_TRUE(log.Contains("hMonitor: 0x00000000"));
  EXPECT_TRUE(log.Contains("geDisplayD3D::GetDedicatedVideoMemorySize - GetVideoMemoryViaDXGI failed"));
  EXPECT_TRUE(log.Contains("geDisplayD3D::GetDedicatedVideoMemorySize - GetVideoMemoryViaDirectDraw failed"));
}

TEST_F(DisplayFixture, NewModeReplacesTheDeviceAndRecreatesEveryTexture) {
  const uint32_t px[4] = {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00};
  geTexture* tex = display->CreateTexture(6, 6, px, nullptr, 2, 2, 8, 0, "kept", false);
  ASSERT_NE(tex, nullptr);
  gfxDevice* before = display->GetDevice();
  display->m_clientRect = geRect{0, 0, 10, 10};  // stale, as after a full-screen mode
  size_t from = display->calls.size();
  // Called while a device exists, this takes the old one down completely before making the new
  // one.
  ASSERT_EQ(display->Initialize3DEnvironment(), 0) << log.Text();
  gfxSurfaceDesc desc;
  display->GetDevice()->GetBackBufferDesc(&desc);
  EXPECT_EQ(desc.Width, (uint32_t)kW);  // the window's client area as it is now
  EXPECT_EQ(desc.Height, (uint32_t)kH);
  // Order matters: objects are released and deleted while the old device is still there, and are
  // made and restored once the new one exists.
  EXPECT_EQ(Since(display->calls, from),
            (std::vector<std::string>{"invalidate", "delete", "init", "restore"}));
  EXPECT_TRUE(display->IsDeviceReady());
  ASSERT_NE(display->GetDevice(), nullptr);
  (void)before;                              // released with its objects; a leak would be reported at exit
  ASSERT_NE(tex->m_deviceTexture, nullptr);  // made again on the new device
  display->Clear();
  geRect target{10, 10, 30, 30};
  // The target covers pixel 20, 20, so the colour read there shows that the recreated texture has
  // its pixels and not just a device object.
  display->DrawTexture(tex, &target, nullptr, 0, true);
  EXPECT_EQ(At(Back(), 20, 20), 0x00FF00u);
  display->ReleaseTexture(tex);
}

TEST_F(DisplayFixture, MipmapChainOfALongTextureFillsDownToOneByOne) {
  // 4 x 2 with red and blue columns: levels 4 x 2, 2 x 1 and 1 x 1, the last the mean of all.
  const uint32_t px[8] = {0xFFFF0000, 0xFF0000FF, 0xFFFF0000, 0xFF0000FF,
                          0xFFFF0000, 0xFF0000FF, 0xFFFF0000, 0xFF0000FF};
  // Switched on for this one creation only, so that later textures are made without a chain.
  display->m_mipmaps = true;
  geTexture* t = display->CreateTexture(6, 6, px, nullptr, 4, 2, 16, 0, "chain", false);
  display->m_mipmaps = false;
  ASSERT_NE(t, nullptr);
  gfxTexture* dev = geDisplayD3D::DeviceTexture(t);
  ASSERT_NE(dev, nullptr);
  // The shorter side stays at 1 once it gets there while the longer goes on halving, which gives
  // the third level.
  ASSERT_EQ(dev->GetLevelCount(), 3u);
  gfxLockedRect lr;
  ASSERT_EQ(dev->LockRect(2, &lr, nullptr, GFXLOCK_READONLY), GFX_OK);
  // Half the texels are red and half blue: 255 / 2 is cut to 0x7F in both channels, and alpha
  // stays full.
  EXPECT_EQ(*static_cast<uint32_t*>(lr.pBits), 0xFF7F007Fu);
  dev->UnlockRect(2);
  display->ReleaseTexture(t);
}

TEST_F(DisplayFixture, FileTextureDropsItsPixelsAndIsReadAgainForANewDevice) {
  rhtest::TempDir dir;
  std::filesystem::create_directories(dir.file("art"));
  rhtest::WriteWholeFile(dir.file("art/top.tga"), BottomRedTga(8, 4));
  // File names are resolved against this path, so "art" is found in the temporary directory.
  display->m_arkMan->SetBasePath(dir.str().c_str());
  // Made at shift 1 (4 x 2), as the balls are at low texture resolution.
  display->SetTextureShift(1);
  geTexture* t = display->LoadTexture("top.tga", "art", "", 6, false, false);
  display->SetTextureShift(0);
  ASSERT_NE(t, nullptr) << log.Text();
  EXPECT_EQ(t->m_pixels, nullptr);  // the device holds them
  auto expectImage = [&](const char* when) {
    EXPECT_EQ(t->m_width, 4) << when;
    EXPECT_EQ(t->m_height, 2) << when;
    EXPECT_EQ(t->m_textureWidth, 4) << when;
    int pitch = 0;
    uint32_t* bits = static_cast<uint32_t*>(display->LockTexture(t, &pitch));
    ASSERT_NE(bits, nullptr) << when;
    // The fourth pixel ends the top row and must be blue; the same column one row down is red.
    // That checks the bottom-up row order and the reduced width together.
    EXPECT_EQ(bits[3], 0xFF0000FFu) << when;
    EXPECT_EQ(bits[pitch / 4 + 3], 0xFFFF0000u) << when;
    display->UnlockTexture(t);
  };
  expectImage("first made");
  // A new device makes every texture again: the file is read again, at the shift it was made with.
  ASSERT_EQ(display->Initialize3DEnvironment(), 0) << log.Text();
  expectImage("made again");
  EXPECT_EQ(t->m_pixels, nullptr);
  // The file gone: logged, and the texture is blank instead of missing.
  std::filesystem::remove(dir.file("art/top.tga"));
  ASSERT_EQ(display->Initialize3DEnvironment(), 0) << log.Text();
  EXPECT_TRUE(log.Contains("Could not load texture top.tga again: it is left blank"));
  EXPECT_NE(t->m_deviceTexture, nullptr);
  display->ReleaseTexture(t);
}
