/*
 * Runs the frame application on a real device and window, and checks it by pixels read back, by
 * the log and by return values. The fixture opens the display for each test and closes it
 * afterwards. The tests cover the placing of dialogs, the order of a device reset, the video mode
 * list, and a frame loop whose clock and sleep are replaced, so its timing does not depend on the
 * machine.
 */
#include <vector>

#include "app/FrameD3DApp.h"
#include "app/WinMain.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/time/PerformanceCounter.h"
#include "platform/window/rhEventPump.h"
#include "platform/window/rhWindow.h"
#include "tests/app/AppFixture.h"

namespace {

// The frame application's display on a small hidden window, opened at the
// game's nominal 1024 x 768.
class FrameDisplay : public AppFixture {
 protected:
  static constexpr int kW = 160, kH = 120;
  // A failed assertion here skips the test body, but TearDown still runs.
  void SetUp() override {
    AppFixture::SetUp();
    window = rhWindow::Create("frame test", kW, kH, false);
    ASSERT_NE(window, nullptr) << "no window (is DISPLAY set?)";
    ASSERT_EQ(static_cast<geDisplay&>(app).Init(window, 1024, 768, 32, nullptr), 0) << log.Text();
    ASSERT_TRUE(app.IsDeviceReady());
  }
  void TearDown() override {
    // The device goes before the window it draws into.
    app.geDisplayD3D::Term();
    delete window;
    AppFixture::TearDown();
  }
  std::vector<uint32_t> Back() {
    std::vector<uint32_t> px((size_t)kW * kH);
    uint32_t w = 0, h = 0;
    EXPECT_EQ(app.GetDevice()->GetBackBufferData(px.data(), (uint32_t)px.size(), &w, &h), GFX_OK);
    EXPECT_EQ((int)w, kW);
    return px;
  }
  static uint32_t At(const std::vector<uint32_t>& px, int x, int y) {
    // Pixels are stored row by row, so (15, 15) is index 15 * 160 + 15 = 2415. The top byte is
    // masked off, leaving the colour alone to be compared.
    return px[(size_t)y * kW + x] & 0xFFFFFF;
  }
  // Clears to black first, so a pixel outside the rectangle reads 0.
  void Fill(int mode, geRect r) {
    app.m_clearColour = 0xFF000000;
    app.Clear();
    app.BeginScene();
    ASSERT_EQ(app.RenderSetup(mode), 0);
    app.FillRect(&r, 0, 0xFF0000);
    app.EndScene();
  }
  rhWindow* window = nullptr;
  FrameD3DApp app;
};

TEST_F(FrameDisplay, DialogModesPlaceThePixelsByClientOrNominalSize) {
  // Mode 3: client pixels as they are.
  Fill(3, geRect{10, 10, 20, 20});
  std::vector<uint32_t> px = Back();
  EXPECT_EQ(At(px, 15, 15), 0xFF0000u);
  EXPECT_EQ(At(px, 30, 30), 0u);
  EXPECT_EQ(At(px, 5, 5), 0u);
  EXPECT_FLOAT_EQ(app.GetCursorScale(), 1.0f);
  // Mode 4: the nominal 1024 x 768 fitted to the 160 x 120 client (scale 0.15625).
  g_UserPrefs->Set(UP_SCALE_MENUS, 3);
  // Scaled by 0.15625 the rectangle covers x 40 to 120 and y 30 to 90. The points (80, 60) and
  // (45, 35) are therefore inside, (20, 15) and (130, 100) outside. Unscaled it would start at x =
  // 256, beyond the 160 pixels of the client.
  Fill(4, geRect{256, 192, 768, 576});
  px = Back();
  EXPECT_EQ(At(px, 80, 60), 0xFF0000u);
  EXPECT_EQ(At(px, 45, 35), 0xFF0000u);
  EXPECT_EQ(At(px, 20, 15), 0u);
  EXPECT_EQ(At(px, 130, 100), 0u);
  EXPECT_FLOAT_EQ(app.GetCursorScale(), 1.0f);
  EXPECT_EQ(app.GetRenderMode(), 4);
}

struct Order {
  std::vector<std::string>* calls;
};

class OrderLink : public TestLink {
 public:
  std::vector<std::string> calls;
  FrameD3DApp* app = nullptr;
  void RestoreDeviceObjects() override {
    // The mode is read at the moment of the call, which shows whether the render setup came before
    // the meshes.
    calls.push_back("meshes restored in mode " + std::to_string(app->GetRenderMode()));
  }
};

TEST_F(FrameDisplay, AResetRestoresRenderModeZeroAndTheShadersBeforeAnyMesh) {
  OrderLink order;
  order.app = &app;
  SetGameLink(&order);
  // Leaves mode 0 first, so that the mode recorded below must come from the reset.
  app.RenderSetup(3);
  log.Logged();
  ASSERT_EQ(app.ResetDevice(), 0);
  // The local link is about to go out of scope, so the fixture's own takes its place.
  SetGameLink(&link);
  const std::string text = log.Logged();
  size_t at = 0;
  for (const char* line :
       {"FrameD3DApp::InvalidateDeviceObjects - Start!", "FrameD3DApp::InvalidateDeviceObjects - Finished!",
        "FrameD3DApp::RestoreDeviceObjects - Start", "FrameD3DApp::RestoreDeviceObjects - RenderSetup",
        "FrameD3DApp::RestoreDeviceObjects - ShaderInit",
        "FrameD3DApp::RestoreDeviceObjects - BallD3DRestoreDeviceObjects",
        "FrameD3DApp::RestoreDeviceObjects - Finished!"}) {
    const size_t next = text.find(line, at);
    ASSERT_NE(next, std::string::npos) << line << "\n" << text;
    // The next search starts behind this hit, so the lines must appear in this order, not merely
    // be present.
    at = next + 1;
  }
  EXPECT_EQ(order.calls, (std::vector<std::string>{"meshes restored in mode 0"}));
}

TEST_F(FrameDisplay, TheVideoModeListKeepsTheFirstOfEachRunOfSizes) {
  AdapterInfo& ai = app.m_adapters[app.m_currentAdapter];
  DeviceInfo& di = ai.devices[ai.currentDevice];
  // Modes 0 to 2 share a size and collapse into the first, whatever their rate or format. 800 x
  // 600 is left out, and mode 5 stays because 1280 x 1024 stands between it and the first run.
  // That leaves modes 0, 4 and 5.
  const DeviceMode modes[] = {
      {1024, 768, GFXFMT_X8R8G8B8, 60, 0, 0},  {1024, 768, GFXFMT_X8R8G8B8, 75, 0, 0},
      {1024, 768, GFXFMT_A8R8G8B8, 60, 0, 0},  {800, 600, GFXFMT_X8R8G8B8, 60, 0, 0},
      {1280, 1024, GFXFMT_X8R8G8B8, 60, 0, 0}, {1024, 768, GFXFMT_X8R8G8B8, 85, 0, 0},
  };
  di.modeCount = 6;
  for (int i = 0; i < 6; ++i) di.modes[i] = modes[i];
  app.BuildVideoModeList();
  int count = 0;
  const VideoMode* list = app.VideoModes(&count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(list[0].width, 1024);
  EXPECT_EQ(list[0].modeIndex, 0);
  EXPECT_EQ(list[1].width, 1280);
  EXPECT_EQ(list[1].modeIndex, 4);
  EXPECT_EQ(list[2].width, 1024);  // only neighbours collapse
  EXPECT_EQ(list[2].modeIndex, 5);
  // The result is a position in the list, 1, and not the device's mode index, 4.
  EXPECT_EQ(app.FindVideoMode(1280, 1024, 32), 1);
  EXPECT_EQ(app.FindVideoMode(800, 600, 32), -1);

  char texts[8][64];
  int values[8], n = 0;
  app.SetDesktopBitsForTest(32);
  app.GetVideoModeList(texts, 8, values, &n);
  // A windowed display adds one row in front with the value -1. The checks below count from the
  // end, so they hold with or without it.
  ASSERT_EQ(n, app.CanDoWindowed() ? 4 : 3);
  if (app.CanDoWindowed()) {
    EXPECT_STREQ(texts[0], "Desktop Window");
    EXPECT_EQ(values[0], -1);
  }
  EXPECT_STREQ(texts[n - 2], "1280 x 1024 x 32");
  EXPECT_EQ(values[n - 2], 1);
  // A desktop of 24 bits a pixel cannot hold the game's window.
  app.SetDesktopBitsForTest(24);
  EXPECT_FALSE(app.IsVideoModeValid(-1));
  // Only small modes: nothing to offer in full screen.
  di.modeCount = 1;
  di.modes[0] = modes[3];
  app.BuildVideoModeList();
  app.VideoModes(&count);
  EXPECT_EQ(count, 0);
}

std::vector<uint32_t>& Naps() {
  static std::vector<uint32_t> naps;
  return naps;
}

// Time stands still, so a pass seems to take none of its frame period.
int64_t FrozenClock() { return 1000; }

int QuitOnSecondTick(TestLink* link) {
  // Ends Run, which would otherwise go on; the message goes to the main window, so the test has to
  // set one.
  if (link->ticks == 2) rhEventPump::Main().PostMessage(GetMainWindow(), WM_QUIT, 0, 0);
  return 0;
}

TEST_F(FrameDisplay, APassWithNothingToDrawSleepsTheRestOfTheFramePeriod) {
  // The source is replaced before the timers are created, so they start on the frozen clock.
  platform::SetPerformanceCounterSource(FrozenClock, 10000);
  app.CreateTimers();
  Naps().clear();
  app.SetSleepFunction(+[](uint32_t ms) { Naps().push_back(ms); });
  SetMainWindow(window);
  link.onTick = QuitOnSecondTick;
  app.Run();
  SetMainWindow(nullptr);
  platform::SetPerformanceCounterSource(nullptr, 0);
  // The first pass draws (vertical sync on: no nap); the second has nothing to draw.
  EXPECT_EQ(link.ticks, 2);
  EXPECT_EQ(Naps(), (std::vector<uint32_t>{8}));
  EXPECT_NE(log.Text().find("nap = 8"), std::string::npos);
}

TEST_F(FrameDisplay, APendingModeIsCarriedOutByTheNextRenderEvenWithNothingToDraw) {
  app.CreateTimers();
  EXPECT_EQ(app.Render(), 0);  // the first frame draws
  EXPECT_EQ(app.Render(), 1);  // nothing changed
  // Mode -1 is the desktop window, which a 24-bit desktop would refuse, so the depth is fixed at
  // 32.
  app.SetDesktopBitsForTest(32);
  app.SetPendingVideoMode(-1);
  log.Logged();
  app.Render();
  // The request is used up: -2 stands for no mode pending, since -1 is itself a valid request.
  EXPECT_EQ(app.GetPendingVideoMode(), -2);
  const std::string text = log.Logged();
  EXPECT_NE(text.find("FrameD3DApp::ChangeVideoMode, modeNum = -1"), std::string::npos) << text;
  EXPECT_TRUE(app.IsDeviceReady());
}

}  // namespace
