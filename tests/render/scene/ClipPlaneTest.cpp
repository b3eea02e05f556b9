// The clip-plane effect under Xvfb: a coloured quad of a display list drawn
// with two cutting planes shows only the part on their kept sides; an effect
// that is missing or does not compile is logged and refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/display/geDisplayD3D.h"
#include "engine/display/geDisplayList.h"
#include "engine/files/geARKMan.h"
#include "engine/math/Matrix44.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/window/rhWindow.h"
#include "render/scene/ClipPlaneEffect.h"
#include "tests/platform/gfx/GfxFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Skip.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Draws one flat quad through the clip-plane effect and reads the back buffer to see which parts
// were cut away. Project works out the pixel of a world point from the display's own matrices, so
// the samples follow whatever view and perspective SetUp chose. The effect is shared static state:
// Create must succeed before Draw shows anything, and Release has to run between tests so that
// each begins without a compiled effect.
class ClipPlaneGL : public ::testing::Test {
 protected:
  static constexpr int kW = 96, kH = 96;
  void SetUp() override {
    window = rhWindow::Create("clip plane test", kW, kH, false);
    ASSERT_NE(window, nullptr);
    display = new geDisplayD3D;
    ASSERT_EQ(display->Init(window, kW, kH, 32, nullptr), 0) << log.Text();
    PinLoadedLibraries();
    const geRect rect{0, 0, kW, kH};
    display->SetPerspective(1.5707964f, &rect, 1.0f, 100.0f);
    const Matrix44 view = Matrix44::Identity();
    display->SetViewMatrix(&view);
  }
  // Runs even when an assertion in SetUp failed, hence the check of display. The effect is
  // released first, while the display it was created on still exists.
  void TearDown() override {
    ClipPlaneEffect::Release();
    if (display) {
      display->Term();
      delete display;
    }
    delete window;
  }
  // Where a world point lands on the screen (row vectors, Direct3D convention).
  void Project(float x, float y, float z, int* sx, int* sy) {
    const float p[4] = {x, y, z, 1.0f};
    float c[4] = {}, q[4] = {};
    const Matrix44* v = display->GetViewMatrix();
    const Matrix44* pr = display->GetProjectionMatrix();
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) c[j] += p[k] * v->m[k][j];
    // Dividing by q[3] gives -1 to 1 across the screen, which is then scaled to pixels; y is
    // turned over because rows count downwards. A point on the view axis lands at 48, 48.
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) q[j] += c[k] * pr->m[k][j];
    *sx = (int)std::lround((q[0] / q[3] * 0.5 + 0.5) * kW);
    *sy = (int)std::lround((0.5 - q[1] / q[3] * 0.5) * kH);
  }

  rhtest::LogCapture log;
  rhWindow* window = nullptr;
  geDisplayD3D* display = nullptr;
};

TEST_F(ClipPlaneGL, TwoPlanesKeepOnlyTheirSideOfAQuad) {
  const std::string game = rhtest::BinaryDir() + "/game";
  if (!fs::exists(fs::path(game) / "shader" / "shader.ark")) RH_SKIP() << "no built program folder";
  display->m_arkMan->SetBasePath(game.c_str());
  ASSERT_TRUE(ClipPlaneEffect::Create(display)) << log.Text();
  gfxEffect* first = ClipPlaneEffect::Effect();
  EXPECT_TRUE(ClipPlaneEffect::Create(display));
  EXPECT_EQ(ClipPlaneEffect::Effect(), first) << "compiled once";

  geDisplayList* list = display->CreateDisplayList(GFXPT_TRIANGLELIST, 0x42, 16, nullptr, 0);
  ASSERT_NE(list, nullptr);
  const float quad[12] = {-3, -3, 10, 3, -3, 10, 3, 3, 10, -3, 3, 10};
  ASSERT_GE(list->AddPolygon(quad, 4, 0xFF30D050u), 0);
  // Kept: x >= 0.5 and y <= 1; the other two planes keep everything.
  const gfxVector4 planes[4] = {{1, 0, 0, -0.5f}, {0, -1, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};

  gfxDevice* dev = display->GetDevice();
  // Colour and depth are both cleared, so nothing of an earlier draw can remain or hide the new
  // one, and an untouched pixel is black.
  auto draw = [&](const gfxVector4* cp) {
    dev->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    dev->BeginScene();
    ClipPlaneEffect::Draw(list, cp);
    dev->EndScene();
    std::vector<uint32_t> px((size_t)kW * kH);
    uint32_t w = 0, h = 0;
    dev->GetBackBufferData(px.data(), (uint32_t)px.size(), &w, &h);
    return px;
  };
  // The expectation does not stop the test, so the clamps keep a point off the screen from reading
  // outside the buffer. The mask drops alpha, leaving 0 for the cleared background.
  auto at = [&](const std::vector<uint32_t>& px, float x, float y) {
    int sx = 0, sy = 0;
    Project(x, y, 10.0f, &sx, &sy);
    EXPECT_TRUE(sx >= 0 && sx < kW && sy >= 0 && sy < kH) << x << ", " << y;
    return px[(size_t)std::clamp(sy, 0, kH - 1) * kW + std::clamp(sx, 0, kW - 1)] & 0xFFFFFFu;
  };
  const auto px = draw(planes);
  struct Case {
    float x, y;
    bool drawn;
  };
  // A point is kept where a*x + b*y + c*z + d is not negative for all four planes. At x = 0.8 the
  // first gives 0.3 and at x = 0.2 it gives -0.3; at y = 0.7 and 1.3 the second gives the same
  // pair. The last point fails both.
  for (const Case& c : {Case{1.5f, -1.5f, true}, Case{0.8f, 0.7f, true}, Case{2.5f, -2.5f, true},
                        Case{0.2f, -1.5f, false}, Case{-1.5f, -1.5f, false}, Case{1.5f, 1.3f, false},
                        Case{1.5f, 2.5f, false}, Case{-2.0f, 2.0f, false}})
    EXPECT_EQ(at(px, c.x, c.y), c.drawn ? 0x30D050u : 0u) << c.x << ", " << c.y;

  // Planes that keep everything draw the whole quad.
  const gfxVector4 none[4] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
  const auto whole = draw(none);
  // Both cutting planes removed this point before, so it shows that the planes did the cutting.
  EXPECT_EQ(at(whole, -1.5f, 2.0f), 0x30D050u);
  EXPECT_EQ(at(whole, 2.9f, 0.0f), 0x30D050u) << "just inside the quad's edge";
  // Released: the draw does nothing.
  ClipPlaneEffect::Release();
  // This point was drawn with the planes set, so black here can only come from the release.
  EXPECT_EQ(at(draw(none), 1.5f, -1.5f), 0u);
  delete list;
}

TEST_F(ClipPlaneGL, AMissingOrBrokenEffectIsLoggedAndRefused) {
  rhtest::TempDir dir;
  display->m_arkMan->SetBasePath(dir.str().c_str());
  EXPECT_FALSE(ClipPlaneEffect::Create(display));
  EXPECT_TRUE(log.Contains("Shader compile failed for clipPlanes.fx"));
  EXPECT_EQ(ClipPlaneEffect::Effect(), nullptr);
  // A loose effect file that does not compile.
  fs::create_directories(dir.path() / "shader");
  // The technique's brace is never closed, so the file is found but cannot be parsed; the log line
  // is the same as for a missing file.
  rhtest::WriteWholeFile((dir.path() / "shader" / "clipPlanes.fx").string(), "technique ClippedPoly {");
  log.Logged();
  EXPECT_FALSE(ClipPlaneEffect::Create(display));
  EXPECT_NE(log.Logged().find("Shader compile failed for clipPlanes.fx"), std::string::npos);
  EXPECT_EQ(ClipPlaneEffect::Effect(), nullptr);
  // Without a device nothing is compiled and nothing drawn.
  EXPECT_FALSE(ClipPlaneEffect::Create(nullptr));
  // There is no effect at this point, so the call must return without using its null arguments;
  // returning at all is the check.
  ClipPlaneEffect::Draw(nullptr, nullptr);
}

}  // namespace
