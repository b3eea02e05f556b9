// The quick reference as a player opens it with F1 at the table: its help
// texts end inside the panel, wrapped onto the rows below their keys, not cut
// at the vertical bar.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/PlayHelpers.h"
#include "tests/support/Skip.h"

namespace {

using namespace play;

// The panel in the window's pixels: 386 x 334, 1/64 of its width in from the
// right edge, 280 from the top at the default game font size; its rows from
// 36 to 298 down it and up to 352 across, where the vertical bar begins.
constexpr int kPanelW = 386, kPanelTop = 280, kRowsTop = 36, kRowsBottom = 298, kRowsRight = 352;

}  // namespace

TEST(QuickRefRun, F1ShowsTheKeysWithTheirTextsInsideThePanel) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  run.FixClock(kComputerBreaksClock);
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-quick-ref-message.log"};
  ASSERT_NE(StartDefaultQuickGame(run), std::string::npos);
  run.Key("F1");
  run.WaitForLog("never logged", 3);
  const e2e::Shot shot = run.Screenshot("e2e-quick-ref.png");
  ASSERT_GE(shot.width, kPanelW);
  const int left = run.WindowWidth() - kPanelW - kPanelW / 64;
  // Letters (light text on the rows' dark blue) in the rows and in their last
  // six pixels before the bar.
  auto letters = [&](int x0, int x1) {
    int n = 0;
    for (int y = kPanelTop + kRowsTop; y < kPanelTop + kRowsBottom; ++y)
      for (int x = left + x0; x < left + x1; ++x) n += Bright(shot.At(x, y)) ? 1 : 0;
    return n;
  };
  EXPECT_GT(letters(0, kRowsRight), 1500) << "no rows in the panel";
  EXPECT_EQ(letters(kRowsRight - 6, kRowsRight), 0) << "texts run into the bar";
}
