/*
 * Runs the driver on a real window and device to check what needs drawn pixels or a true client
 * size. The fixture opens the display, makes the application the global one and sends screenshots
 * to the log's folder. One test draws two colours, presents them and decodes the saved picture;
 * the other resizes the window and computes the view again.
 */
#include <vector>

#include "app/FrameD3DApp.h"
#include "app/game/FrontEndLink.h"
#include "app/keys/Input.h"
#include "app/keys/KeyControl.h"
#include "engine/image/geJPEG.h"
#include "match/game/GameSet.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/window/rhWindow.h"
#include "tests/app/AppFixture.h"

namespace {

struct ShotFolder : FrontEndLink {
  std::string folder;
  bool ScreenShotName(const char* prefix, const char* extension, char* out, int size) override {
    return NextScreenShotName(folder.c_str(), prefix, extension, out, size);
  }
};

// The driver on a real display: screenshots and the viewport.
class GameDriverGL : public AppFixture {
 protected:
  static constexpr int kW = 200, kH = 150;
  void SetUp() override {
    AppFixture::SetUp();
    window = rhWindow::Create("driver test", kW, kH, false);
    ASSERT_NE(window, nullptr) << "no window (is DISPLAY set?)";
    // The cast selects the display's own Init, which takes the size and depth, instead of the
    // application's full start-up.
    ASSERT_EQ(static_cast<geDisplay&>(app).Init(window, kW, kH, 32, nullptr), 0) << log.Text();
    g_FrmApp = &app;
    app.SetActiveFlag(1);
    shots.folder = log.Dir().str();
    SetFrontEndLink(&shots);
  }
  void TearDown() override {
    SetFrontEndLink(nullptr);
    g_FrmApp = nullptr;
    // The qualified call ends only the display, matching what SetUp started, and must come before
    // the window is deleted.
    app.geDisplayD3D::Term();
    delete window;
    AppFixture::TearDown();
  }
  rhWindow* window = nullptr;
  FrameD3DApp app;
  ShotFolder shots;
};

TEST_F(GameDriverGL, AScreenShotIsAJpegOfThePresentedFrame) {
  // Red above, blue below, presented.
  app.m_clearColour = 0xFF0000FF;
  app.Clear();
  app.BeginScene();
  ASSERT_EQ(app.RenderSetup(3), 0);
  // Covers the upper 75 rows; the rest keeps the blue clear colour.
  geRect top{0, 0, kW, kH / 2};
  app.FillRect(&top, 0, 0xFFFF0000);
  app.EndScene();
  app.RenderScene();
  KeyControl keys;
  ASSERT_TRUE(keys.ScreenShot()) << log.Text();
  // The number moves on because the earlier picture is in the folder: 000, then 001.
  EXPECT_EQ(std::string(keys.lastScreenShot), shots.folder + "/do4zo_000.jpg");
  ASSERT_TRUE(keys.ScreenShot());
  EXPECT_EQ(std::string(keys.lastScreenShot), shots.folder + "/do4zo_001.jpg");
  const std::string data = rhtest::ReadWholeFile(keys.lastScreenShot);
  int w = 0, h = 0, layout = 9;
  bool alpha = false;
  uint8_t* px = geDecodeJPEG((const uint8_t*)data.data(), data.size(), &w, &h, &layout, &alpha);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
  // Red, green, blue bytes, rows top first: the picture stands the right way up.
  auto at = [&](int x, int y) { return px + ((size_t)y * w + x) * 3; };
  // Rows 37 and 112 lie in the middle of each half, away from the border at row 75. JPEG loses
  // some precision, hence limits instead of exact colours.
  const uint8_t* upper = at(kW / 2, kH / 4);
  const uint8_t* lower = at(kW / 2, 3 * kH / 4);
  EXPECT_GT(upper[0], 200);
  EXPECT_LT(upper[2], 60);
  EXPECT_GT(lower[2], 200);
  EXPECT_LT(lower[0], 60);
  delete[] px;
}

TEST_F(GameDriverGL, TheEyeDistanceFollowsTheWindowWidth) {
  GameSet set;
  g_GameSet = &set;
  set.m_GameActive = 1;
  ASSERT_EQ(SetupViewFOV(), 1);
  const double first = GetWindowEyeDistance();
  EXPECT_EQ(GetViewportRect().width, kW);
  // Half the width over the tangent of half the 60 degree field of view: 100 / 0.57735 is about
  // 173.2.
  EXPECT_NEAR(first, kW * 0.5 / 0.5773502691896258, 1e-6);
  window->SetClientSize(2 * kW, kH);
  // The display has to learn the new size before the view is set up again; at 400 wide the
  // distance becomes about 346.4.
  app.ResizeDisplay(2 * kW, kH);
  ASSERT_EQ(SetupViewFOV(), 1);
  EXPECT_NEAR(GetWindowEyeDistance(), 2 * first, 1e-6);
  EXPECT_TRUE(log.Contains("FOV = 60.000000, WindowEyeDistance ="));
  g_GameSet = nullptr;
}

}  // namespace
