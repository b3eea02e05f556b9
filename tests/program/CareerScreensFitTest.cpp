// Every screen of both careers, the training offer before them and the leader
// boards laid out at 1024 x 768 and 1280 x 1024 with the program folder's
// fonts: each shown text fits its control (measured in the control's own
// font), each control lies inside its dialog, and no caption lies over another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program/CareerScreensTour.h"
#include "tests/program/DialogFit.h"
#include "tests/ui/toolkit/CaptionFit.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

namespace {

struct Size {
  int w, h;
};

class CareerScreensFit : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    const std::string game = rhtest::BinaryDir() + "/game";
    GE_strcpy_s(display.m_baseFolder, sizeof(display.m_baseFolder), game.c_str());
    ASSERT_EQ(display.Init(nullptr, GetParam().w, GetParam().h, 32, nullptr), 0);
    font = display.LoadFont("Verdana11K0_AA", uitest::kFolder, uitest::kArchive);
    ASSERT_TRUE(font && font->IsLoaded()) << "the baked fonts are missing from " << game;
  }
  void TearDown() override {
    if (font) display.ReleaseFont(font);
  }
  careertour::CareerScreensTour::Visit Checker() {
    return
        [this](const std::string& name, uiDlgMan& man, uiDlg* dialog, const std::vector<uiWnd*>& scrolled) {
          // Drawn first: lists place their rows and selectors their arrows as they draw.
          display.BeginScene();
          man.InvalidateTop();
          man.Draw();
          display.EndScene();
          dialogfit::Fit fit(&display);
          for (const std::string& s : fit.Check(dialog, scrolled))
            ADD_FAILURE() << name << " at " << GetParam().w << " x " << GetParam().h << ": " << s;
        };
  }

  rhtest::LogCapture log;
  uitest::HeadlessDisplay display;
  geFont* font = nullptr;
};

TEST_P(CareerScreensFit, TheProTourScreens) {
  careertour::CareerScreensTour tour(&display, Checker());
  tour.ProTour();
  EXPECT_GT(tour.Visited(), 15);
  tour.EveryProfile();
}

TEST_P(CareerScreensFit, TheMoneyCareersScreensAndTheTrainingOfferBefore) {
  careertour::CareerScreensTour tour(&display, Checker());
  tour.MoneyCareer();
  tour.Training();
  EXPECT_GT(tour.Visited(), 15);
}

TEST_P(CareerScreensFit, TheLeaderBoards) {
  careertour::CareerScreensTour tour(&display, Checker());
  tour.LeaderBoards();
  EXPECT_EQ(tour.Visited(), 2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CareerScreensFit, ::testing::Values(Size{1024, 768}, Size{1280, 1024}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
