// The status display's player rows at the top left over a drawn room, as a
// player sees them with the graphics turned up: the room's windows behind the
// rows show their sky, not a washed-out white or orange block.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <string>

#include "tests/e2e/PlayHelpers.h"
#include "tests/support/Skip.h"

namespace {

using namespace play;

// The set-up's rows' arrows: Location (Garage, Hawg Pen, Pit Stop, Deep
// Pockets, Hard Times, Beach House, ...) and Play Mode (Computer Opponent,
// Play Another Human, Practice by Myself); the rows do not wrap.
constexpr double kRowLessX = 43 / kLayoutWidth, kRowMoreX = 312 / kLayoutWidth;
constexpr double kLocationY = 255 / kLayoutHeight;
// The player rows with their header, and a little below them.
constexpr double kRowsRight = 430 / kLayoutWidth, kRowsBottom = 140 / kLayoutHeight;

// Washed out: white in every channel (the rows' texts are white too, a few
// hundred pixels of them).
bool Washed(uint32_t p) { return std::min({Red(p), Green(p), Blue(p)}) >= 245; }
bool Sky(uint32_t p) { return Blue(p) > 200 && Blue(p) > Red(p) + 40; }

}  // namespace

TEST(StatusPanelRun, TheRoomBehindThePlayerRowsIsNotWashedOut) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  // The settings a fast machine's first start chooses: the room drawn, the
  // high polygon count, the best shadows, high-resolution textures.
  run.SetPreference("Graphics Background", 1);
  run.SetPreference("Poly Count", 1);
  run.SetPreference("Shadows", 2, true);
  run.SetPreference("High Resolution Textures", 1);
  run.FixClock(kComputerBreaksClock);
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-status-rows-message.log"};
  ASSERT_NE(OpenQuickPlaySetup(run), std::string::npos);
  const Layout l(run);

  // Location steps from the room before (back when negative), play-mode steps
  // back from Computer Opponent, the window's sky expected behind the rows.
  struct Case {
    const char* room;
    int locationSteps, modeSteps;
    bool skyBehind;
  };
  const Case cases[] = {
      {"Hawg Pen", 1, 0, false},  // a sunset: orange
      {"Pit Stop", 1, 0, true},
      {"Beach House", 3, 0, true},
      {"Pit Stop", -3, 2, false},  // practice: one row, the view of its own
  };
  auto step = [&](double x, double y, int times) {
    for (int i = 0; i < times; ++i) {
      run.Click(l.X(x), l.Y(y));
      run.WaitForLog("never logged", 1);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.room) + (c.modeSteps ? ", practice" : ", against the computer"));
    step(c.locationSteps > 0 ? kRowMoreX : kRowLessX, kLocationY, std::abs(c.locationSteps));
    step(kRowLessX, kPlayModeY, c.modeSteps);
    size_t at = run.Log().size();
    run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
    at = run.WaitForLog(std::string(" in ") + c.room + ", ", 180, at);
    ASSERT_NE(at, std::string::npos) << "no game";
    g_boxesSeen = at;
    run.WaitForLog("never logged", 8);
    const e2e::Shot shot =
        run.Screenshot(std::string("e2e-status-rows-") + c.room + (c.modeSteps ? "-practice" : "") + ".png");
    ASSERT_FALSE(shot.pixels.empty());
    EXPECT_LT(shot.Count(0, 0, l.X(kRowsRight), l.Y(kRowsBottom), Washed), 1000) << shot.path;
    if (c.skyBehind) {
      EXPECT_GT(shot.Count(0, 0, l.X(kRowsRight), l.Y(kRowsBottom), Sky), 1000) << shot.path;
    }
    if (&c == &cases[std::size(cases) - 1]) break;
    const size_t asked = PressWhenAvailable(run, "q", 593, 25, "Quit Match?");
    ASSERT_NE(asked, std::string::npos);
    run.Key("Return");
    ASSERT_NE(run.WaitForLog("OpenMainMenu - main menu open", 120, asked), std::string::npos);
    run.WaitForLog("never logged", 3);
  }
  run.Signal(SIGTERM);
  run.Wait(30);
}
