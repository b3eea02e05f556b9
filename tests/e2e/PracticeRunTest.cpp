// A practice game as a player plays it alone: "Practice by Myself" from the
// quick-play set-up, the table with its status texts, Ctrl+Q back to the
// menus, whose captions read as they did before the game.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/PlayHelpers.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/Skip.h"

namespace {

using namespace play;

// The status display's Mode and Mouse buttons and the texts beside them;
// with the game's chat open below the table they stand above it, so the band
// searched runs from below the cue ball to the window's foot.
constexpr double kModeLabelX0 = 15 / kLayoutWidth, kModeLabelX1 = 97 / kLayoutWidth;
constexpr double kModeTextX1 = 262 / kLayoutWidth;
constexpr double kMouseLabelX0 = 285 / kLayoutWidth, kMouseLabelX1 = 367 / kLayoutWidth;
constexpr double kMouseTextX1 = 619 / kLayoutWidth;
constexpr double kStatusBandY0 = 0.75, kStatusBandY1 = 0.98;

// Caption pixels: the menus' white and light texts.
int TextPixels(const e2e::Shot& s, const Layout& l, double x0, double y0, double x1, double y1) {
  return s.Count(l.X(x0), l.Y(y0), l.X(x1), l.Y(y1), Bright);
}

TEST(PracticeRun, PracticeKeepsTheStatusTextsAndTheMenusKeepTheirCaptions) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-practice-message.log"};
  const size_t menu = run.WaitForLog("OpenMainMenu - main menu open", 180);
  ASSERT_NE(menu, std::string::npos);
  ASSERT_TRUE(run.FindWindow());
  const Layout l(run);
  run.WaitForLog("never logged", 3);
  // The main menu's column of choices and the quick-play set-up (all of it)
  // before any game.
  const e2e::Shot mainBefore = Settled(run, "e2e-practice-1-main-before.png", 10);
  const int mainCaptions =
      TextPixels(mainBefore, l, kMenuLeft, kMenuTop, kMenuRight, MenuRowCentre(kExitRow));
  ASSERT_GT(mainCaptions, 500) << mainBefore.path;
  ClickQuickPlay(run, l);
  run.WaitForLog("never logged", 3);
  for (int i = 0; i < 2; ++i) {
    run.Click(l.X(kPlayModeLessX), l.Y(kPlayModeY));
    run.WaitForLog("never logged", 1);
  }
  run.MoveTo(0.99, 0.01);
  const e2e::Shot setupBefore = Settled(run, "e2e-practice-2-setup-before.png", 10);
  const int setupCaptions = TextPixels(setupBefore, l, 0.0, 0.0, 1.0, 1.0);
  ASSERT_GT(setupCaptions, 1000) << setupBefore.path;

  size_t at = run.Log().size();
  run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
  at = run.WaitForLog("GameProc::NewGame - game type", 120, at);
  ASSERT_NE(at, std::string::npos);
  ShowsWithin(run, "e2e-practice-3-table.png", 60, [](const e2e::Shot& s) {
    return s.Count(0.0, 0.0, 1.0, 1.0, Cloth) > s.width * s.height / 10;
  });
  const e2e::Shot table = Settled(run, "e2e-practice-3-table.png", 20);
  // The buttons' captions ("Mode", "Mouse") are gold on their blue; the texts beside them white.
  auto gold = [](uint32_t p) { return Red(p) > 150 && Red(p) > Blue(p) + 40; };
  auto white = [](uint32_t p) { return Red(p) > 170 && Green(p) > 170 && Blue(p) > 170; };
  const struct {
    const char* what;
    double x0, x1;
    bool (*test)(uint32_t);
  } parts[] = {{"Mode caption", kModeLabelX0, kModeLabelX1, gold},
               {"Mode text", kModeLabelX1, kModeTextX1, white},
               {"Mouse caption", kMouseLabelX0, kMouseLabelX1, gold},
               {"Mouse text", kMouseLabelX1, kMouseTextX1, white}};
  for (const auto& p : parts)
    EXPECT_GT(table.Count(l.X(p.x0), kStatusBandY0, l.X(p.x1), kStatusBandY1, p.test), 20)
        << "no " << p.what << ": " << table.path;

  const size_t asked = PressWhenAvailable(run, "q", 593, 25, "Quit Match?");
  ASSERT_NE(asked, std::string::npos);
  run.Key("Return");
  at = run.WaitForLog("OpenMainMenu - main menu open", 120, asked);
  ASSERT_NE(at, std::string::npos) << "Quit Match never came back to the menu";
  run.WaitForLog("never logged", 3);
  run.MoveTo(0.99, 0.01);
  // The set-up comes back over the menu with its captions; Cancel shows the menu's.
  const e2e::Shot setupAfter = Settled(run, "e2e-practice-4-setup-after.png", 10);
  EXPECT_GT(TextPixels(setupAfter, l, 0.0, 0.0, 1.0, 1.0), setupCaptions * 8 / 10) << setupAfter.path;
  run.Click(l.X(kSetupCancelX), l.Y(kSetupOkY));
  run.WaitForLog("never logged", 2);
  run.MoveTo(0.99, 0.01);
  const e2e::Shot mainAfter = Settled(run, "e2e-practice-5-main-after.png", 10);
  EXPECT_GT(TextPixels(mainAfter, l, kMenuLeft, kMenuTop, kMenuRight, MenuRowCentre(kExitRow)),
            mainCaptions * 9 / 10)
      << mainAfter.path;
  run.Signal(15);
  run.Wait(60);
}

// The game's chat strip that practice opens belongs to the practice: a
// recording of it opened afterwards shows its record bar clear of the strip,
// and the bar's Play, clicked once, plays the shot.
TEST(PracticeRun, ARecordingOpenedAfterPracticeShowsItsPlayButton) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-practice-record-message.log"};
  ASSERT_NE(OpenQuickPlaySetup(run), std::string::npos);
  const Layout l(run);
  for (int i = 0; i < 2; ++i) {
    run.Click(l.X(kPlayModeLessX), l.Y(kPlayModeY));
    run.WaitForLog("never logged", 1);
  }
  size_t at = run.Log().size();
  run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
  at = run.WaitForLog("GameProc::NewGame - game type", 120, at);
  ASSERT_NE(at, std::string::npos);
  g_boxesSeen = at;
  ASSERT_NE(PressWhenAvailable(run, "7", 567, 83, "Recording - Do you want to start recording this match?"),
            std::string::npos);
  run.Key("Return");
  ASSERT_NE(run.WaitForLog("Record_Save - RECORD_SAVE_INIT", 30, at), std::string::npos);
  e2e::Shot aim, flight;
  ASSERT_TRUE(PlayShot(run, 0, at, &aim, &flight)) << "the break was never taken";
  ASSERT_NE(run.WaitForLog("Game::ProcessShotResult - result ", 120, at), std::string::npos);
  ASSERT_NE(PressWhenAvailable(run, "8", 568, 84, "Recording - Do you want to stop the recording?"),
            std::string::npos);
  run.Key("Return");
  ASSERT_NE(run.WaitForLog("Record_Save - RECORD_SAVE_EOF", 30, at), std::string::npos);
  const size_t asked = PressWhenAvailable(run, "q", 593, 25, "Quit Match?");
  ASSERT_NE(asked, std::string::npos);
  run.Key("Return");
  ASSERT_NE(run.WaitForLog("OpenMainMenu - main menu open", 120, asked), std::string::npos);
  run.WaitForLog("never logged", 3);
  run.Click(l.X(kSetupCancelX), l.Y(kSetupOkY));
  run.WaitForLog("never logged", 2);

  const size_t load = LoadFirstFileClicked(run, l, true);
  ASSERT_NE(run.WaitForLog("FILE POSITIONS", 60, load), std::string::npos) << "the recording never opened";
  // The bar's Play is a cream triangle on blue-grey glass; the strip would
  // cover it in black.
  auto glass = [](uint32_t p) { return Blue(p) > 60 && Blue(p) > Red(p) + 20; };
  const double x0 = l.X(kRecordPlayX - 0.012), x1 = l.X(kRecordPlayX + 0.012);
  const double y0 = l.Y(kRecordPlayY - 0.015), y1 = l.Y(kRecordPlayY + 0.015);
  e2e::Shot opened;
  EXPECT_TRUE(ShowsWithin(
      run, "e2e-practice-record-opened.png", 30,
      [&](const e2e::Shot& s) {
        return s.Count(x0, y0, x1, y1, glass) * 4 > (x1 - x0) * (y1 - y0) * s.width * s.height &&
               s.Count(x0, y0, x1, y1, Bright) > 15;
      },
      &opened))
      << "no Play button on the record bar: " << opened.path;
  run.MoveTo(l.X(kRecordPlayX) - 0.02, l.Y(kRecordPlayY));
  run.WaitForLog("never logged", 1);
  run.Click(l.X(kRecordPlayX), l.Y(kRecordPlayY));
  EXPECT_NE(run.WaitForLog("RECORD Shooting Shot", 30, load), std::string::npos)
      << "Play never played the recorded shot: " << opened.path;
  run.Signal(15);
  run.Wait(60);
}

}  // namespace
