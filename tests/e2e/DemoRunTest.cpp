// The program in a full-screen mode of 1,280 x 1,024: the client takes the
// mode's size and a click on the main menu lands on its choice; the Demo it
// starts plays one computer match after another, each on screen. The Demo's
// Straight Pool (to 16 points, on the room's table with its Club preset)
// plays to its end and the next demo match follows.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/e2e/PlayHelpers.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/Skip.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace play;

constexpr int kDemoRow = 7;

size_t CountOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Waits until the log holds the line that many times; false when the time ran out.
bool WaitForCount(e2e::ProgramRun& run, const std::string& line, size_t count, int seconds) {
  for (int i = 0; i < seconds; ++i) {
    if (CountOf(run.Log(), line) >= count) return true;
    run.WaitForLog("never logged", 1);
  }
  return CountOf(run.Log(), line) >= count;
}

// Most of the window is drawn (a table in its room), not the black of an empty frame.
void ExpectTableDrawn(const e2e::Shot& shot) {
  ASSERT_FALSE(shot.pixels.empty());
  EXPECT_GT(shot.Count(0.0, 0.1, 1.0, 0.9, Drawn), shot.width * shot.height * 8 / 10 * 6 / 10) << shot.path;
}

// A key ends the demo, the menu is back, and its Exit ends the program.
void EndDemoAndExit(e2e::ProgramRun& run, const Layout& l) {
  const size_t before = run.Log().size();
  run.Key("Escape");
  EXPECT_NE(run.WaitForLog("OpenMainMenu - main menu open", 60, before), std::string::npos);
  run.WaitForLog("never logged", 2);
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kExitRow)));
  EXPECT_EQ(run.Wait(90), 0);
}

TEST(DemoRun, AtTwelveEightyByTenTwentyFourTheMenuTakesClicksAndDemoMatchesFollowOneAnother) {
  // Six-Ball demo matches: short enough to watch two to their ends.
  rhtest::ScopedEnv env;
  env.Set("RH_DEMO_GAME_TYPE", "5");
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  // A player who has run the game before and chose the full-screen mode.
  std::filesystem::create_directories(std::filesystem::path(run.PreferencesFile()).parent_path());
  rhtest::WriteWholeFile(run.PreferencesFile(),
                         "number \"Installed\" 1\n"
                         "number \"Mouse Velocity Comp\" 1\n"
                         "number \"Remote Game\" 2\n"
                         "binary \"Full Screen\" 01000000\n"
                         "number \"Full Screen X\" 1280\n"
                         "number \"Full Screen Y\" 1024\n"
                         "number \"Full Screen Bit Depth\" 32\n");
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-demo-message.log"};
  ASSERT_NE(run.WaitForLog("OpenMainMenu - main menu open", 180), std::string::npos);
  ASSERT_TRUE(run.FindWindow());
  EXPECT_EQ(run.WindowWidth(), 1280);
  EXPECT_EQ(run.WindowHeight(), 1024);
  EXPECT_EQ(run.Log().find("Mouse Calibration"), std::string::npos);
  // The menus keep their layout's pixels, centred on the screen.
  const Layout l(run);
  run.WaitForLog("never logged", 2);
  const e2e::Shot menu = run.Screenshot("e2e-demo-01-menu-1280.png");
  ASSERT_FALSE(menu.pixels.empty());
  EXPECT_GT(menu.Count(l.X(kMenuLeft), l.Y(MenuRowCentre(kDemoRow) - kMenuRow / 2), l.X(kMenuRight),
                       l.Y(MenuRowCentre(kDemoRow) + kMenuRow / 2), Bright),
            30)
      << "no Demo caption where the click goes: " << menu.path;

  run.Click(l.X(0.5), l.Y(MenuRowCentre(kDemoRow)));
  ASSERT_TRUE(WaitForCount(run, "Demo - game type 5", 1, 60)) << "the Demo choice took no click";
  // The first match to its end, then the second on its own table, to its end too.
  const std::string started = "GameProc::NewGame - game type 5";
  ASSERT_TRUE(WaitForCount(run, started, 2, 900)) << "no second demo match";
  run.WaitForLog("never logged", 5);
  ExpectTableDrawn(run.Screenshot("e2e-demo-02-second-match.png"));
  ASSERT_TRUE(WaitForCount(run, started, 3, 900)) << "the second demo match never ended";
  run.WaitForLog("never logged", 5);
  ExpectTableDrawn(run.Screenshot("e2e-demo-03-third-match.png"));

  EndDemoAndExit(run, l);
}

TEST(DemoRun, AStraightPoolDemoMatchPlaysToItsEndAndTheNextFollows) {
  rhtest::ScopedEnv env;
  env.Set("RH_DEMO_GAME_TYPE", "1");
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  // The same players and racks on every run, so the match keeps its length.
  run.FixClock(kComputerBreaksClock);
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-demo-straight-message.log"};
  ASSERT_NE(run.WaitForLog("OpenMainMenu - main menu open", 180), std::string::npos);
  ASSERT_TRUE(run.FindWindow());
  const Layout l(run);
  run.WaitForLog("never logged", 2);
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kDemoRow)));
  ASSERT_TRUE(WaitForCount(run, "Demo - game type 1 ", 1, 60)) << "the Demo choice took no click";
  const std::string started = "GameProc::NewGame - game type 1 ";
  const size_t first = run.WaitForLog(started, 120);
  ASSERT_NE(first, std::string::npos);
  run.WaitForLog("never logged", 20);
  ExpectTableDrawn(run.Screenshot("e2e-demo-straight-01-match.png"));

  // The match ends with a game over (result 1) and the next demo match starts.
  ASSERT_TRUE(WaitForCount(run, started, 2, 1500)) << "the Straight Pool demo match never ended";
  const std::string log = run.Log();
  const size_t second = log.find(started, first + 1);
  const std::string match = log.substr(first, second - first);
  EXPECT_EQ(CountOf(match, "Game::ProcessShotResult - result 1,"), 1u)
      << "the match did not end in a game over";
  const size_t shots = CountOf(match, "Game::ProcessShotResult - result");
  std::printf("Straight Pool demo match: %zu shots\n", shots);
  EXPECT_GE(shots, 8u) << "16 points take more shots than that";
  run.WaitForLog("never logged", 5);
  ExpectTableDrawn(run.Screenshot("e2e-demo-straight-02-next-match.png"));

  EndDemoAndExit(run, l);
}

}  // namespace
