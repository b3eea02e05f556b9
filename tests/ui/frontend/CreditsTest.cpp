// The credits roll: opened from the about box, 30 pixels a second of game
// time whatever the frame rate, no move without timer progress, closing itself
// once the rows have passed (50 pixels a row, double-spaced rows included).
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/frontend/FrontEndHost.h"
#include "ui/frontend/gwAbout.h"
#include "ui/frontend/gwCredits.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiMessages.h"

using namespace uitest;

namespace {

struct ClockHost : FrontEndHost {
  double now = 100.0;
  double GameSeconds() override { return now; }
};

class CreditsTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    SetFrontEndHost(&host);
  }
  void TearDown() override {
    SetFrontEndHost(nullptr);
    UiFixture::TearDown();
  }
  ClockHost host;
};

TEST_F(CreditsTest, TheRollMovesWithGameTimeAndClosesItselfAtTheEnd) {
  uiDlgMan man(nullptr);
  auto* roll = new gwCredits();
  ASSERT_TRUE(roll->CreateDlg(&display, nullptr, nullptr, nullptr)) << log.Text();
  man.Push(roll, 0);
  ASSERT_GT(roll->RowCount(), 20);
  ASSERT_NE(roll->RowName(1), nullptr);
  const float start = roll->ScrollOffset();
  EXPECT_GT(start, 0) << "the logo starts at the bottom of the panel";
  const int y0 = roll->RowName(1)->GetRect().top;
  // Two frames without timer progress move nothing.
  roll->OnTick(0, 0);
  roll->OnTick(0, 0);
  EXPECT_FLOAT_EQ(roll->ScrollOffset(), start);
  // One second in one step or in sixty: 30 pixels either way.
  host.now += 1.0;
  roll->OnTick(0, 0);
  EXPECT_FLOAT_EQ(roll->ScrollOffset(), start - 30.0f);
  for (int i = 0; i < 60; ++i) {
    host.now += 1.0 / 60.0;
    roll->OnTick(0, 0);
  }
  EXPECT_NEAR(roll->ScrollOffset(), start - 60.0f, 1e-3);
  EXPECT_EQ(roll->RowName(1)->GetRect().top, y0 - 60) << "rows placed at y + the offset";
  EXPECT_EQ(roll->m_result, 0);
  // The end test: logo height + offset + 50 per row below 0.
  const int logoH = 0.23 * 0.64 * 768;  // about the logo's height at 1024 x 768
  const double toEnd = (start + logoH + 50.0 * roll->RowCount()) / 30.0;
  host.now += toEnd * 0.8;
  roll->OnTick(0, 0);
  EXPECT_EQ(roll->m_result, 0) << "still rolling";
  host.now += toEnd * 0.4;
  roll->OnTick(0, 0);
  EXPECT_EQ(roll->m_result, 1) << "closed itself";
  man.PopAll(true);
}

TEST_F(CreditsTest, TheAboutBoxOpensTheRollAndOkEndsIt) {
  uiDlgMan man(nullptr);
  auto* about = new gwAbout();
  ASSERT_TRUE(about->CreateDlg(&display, nullptr, nullptr, nullptr));
  man.Push(about, 0);
  about->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, 45), 0);
  auto* roll = dynamic_cast<gwCredits*>(man.GetTop());
  ASSERT_NE(roll, nullptr) << "Credits pushed the roll";
  roll->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, 3), 0);
  EXPECT_EQ(roll->m_result, 1);
  man.PopAll(true);
}

}  // namespace
