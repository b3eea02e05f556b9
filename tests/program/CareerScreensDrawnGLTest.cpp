// Every screen of both careers, the training offer before them and the leader
// boards drawn by the device display under Xvfb at 1024 x 768 and 1280 x 1024,
// saved for a person to look at (test-output/<screen>-<w>x<h>.png); each
// picture shows something of its screen over the black it was cleared to.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/display/geDisplayD3D.h"
#include "engine/files/geARKMan.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/window/rhWindow.h"
#include "tests/platform/gfx/GfxFixture.h"
#include "tests/program/CareerScreensTour.h"
#include "tests/support/Skip.h"
#include "tests/support/TestPicture.h"

namespace {

struct Size {
  int w, h;
};

class CareerScreensDrawnGL : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    const std::string game = rhtest::BinaryDir() + "/game";
    // This check comes before the window and display exist, so a build without the art folder is
    // skipped before any device is opened.
    if (!std::filesystem::is_directory(std::filesystem::path(game) / "art" / "ui"))
      RH_SKIP() << "no built program folder";
    const Size s = GetParam();
    window = rhWindow::Create("career screens", s.w, s.h, false);
    ASSERT_NE(window, nullptr) << "no window (is DISPLAY set / Xvfb running?)";
    display = new geDisplayD3D;
    GE_strcpy_s(display->m_baseFolder, sizeof(display->m_baseFolder), game.c_str());
    ASSERT_EQ(display->Init(window, s.w, s.h, 32, nullptr), 0) << log.Text();
    PinLoadedLibraries();
    display->m_arkMan->SetBasePath(game.c_str());
  }
  // GoogleTest runs this even when an assertion in SetUp failed, so display may still be null
  // here; the null initialisers of both pointers matter. The display goes before the window it was
  // initialised on.
  void TearDown() override {
    if (display) {
      display->Term();
      delete display;
    }
    delete window;
  }
  // The returned callback captures this, so the tour that holds it must not outlive the fixture.
  careertour::CareerScreensTour::Visit Saver() {
    return [this](const std::string& name, uiDlgMan& man, uiDlg*, const std::vector<uiWnd*>&) {
      const Size s = GetParam();
      gfxDevice* dev = display->GetDevice();
      dev->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
      display->SetScreenProjection(s.w, s.h, 1.0f, 1.0f, 1.0f);
      display->BeginScene();
      // The target was just cleared, so the dialogs are marked for redrawing before Draw.
      man.SetRedraw();
      man.InvalidateTop();
      man.Draw();
      display->EndScene();
      std::vector<uint32_t> px((size_t)s.w * s.h);
      uint32_t w = 0, h = 0;
      dev->GetBackBufferData(px.data(), (uint32_t)px.size(), &w, &h);
      // The size in the name keeps the two parameter runs from overwriting each other's pictures.
      rhtest::SavePicture(name + "-" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png", px, s.w,
                          s.h);
      int lit = 0;
      // The mask drops alpha, so a pixel still at the clear colour 0xFF000000 counts as unlit.
      for (uint32_t c : px) lit += (c & 0xFFFFFF) != 0;
      // More than one pixel in a hundred must be lit: over 7864 at 1024 x 768, over 13107 at 1280
      // x 1024.
      EXPECT_GT(lit, s.w * s.h / 100) << name << " drew nothing";
      ++saved;
    };
  }

  rhtest::LogCapture log;
  rhWindow* window = nullptr;
  geDisplayD3D* display = nullptr;
  int saved = 0;
};

TEST_P(CareerScreensDrawnGL, EveryCareerScreenIsSaved) {
  careertour::CareerScreensTour tour(display, Saver());
  tour.ProTour();
  tour.MoneyCareer();
  tour.Training();
  tour.LeaderBoards();
  // Guards against a tour that visits few screens and so passes without checking much.
  EXPECT_GT(saved, 30);
  EXPECT_FALSE(log.Contains("Could not load texture")) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Sizes, CareerScreensDrawnGL, ::testing::Values(Size{1024, 768}, Size{1280, 1024}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                           // Names the cases "1024x768" and "1280x1024" in place of GoogleTest's
                           // default indices.
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
