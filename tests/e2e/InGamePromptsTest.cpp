// The in-game questions and dialogs as a player meets them: asked over the
// running game, answered "No" or cancelled, and the game goes on as before,
// its legend at the bottom included.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/e2e/PlayHelpers.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/Skip.h"
#include "tests/support/TestSupport.h"

namespace {

using play::Bright;
using play::Cloth;
using play::kBoxTitleBottom;
using play::kBoxTitleLeft;
using play::kBoxTitleRight;
using play::kBoxTitleTop;
using play::kSaveCancelX;
using play::kSetupOkX;
using play::kSetupOkY;
using play::Layout;
using play::SaveDialogShows;
using play::SaveLog;

// The status display follows the window: the legend's mouse-function text,
// right of its "Mouse" box (whose caption is orange, not white).
constexpr double kMouseTextLeft = 22800 / 65536.0, kMouseTextRight = 38560 / 65536.0;
constexpr double kLegendTop = 62848 / 65536.0, kLegendBottom = 65066 / 65536.0;

void Idle(e2e::ProgramRun& run, int seconds) { run.WaitForLog("never logged", seconds); }

// Whether the player is to shoot: Fine Tune (the comma) is refused while the
// computer shoots; taken, it is pressed again to leave the stroke as it was.
bool PlayersTurn(e2e::ProgramRun& run) {
  const size_t from = run.Log().size();
  run.Key("comma");
  const size_t at = run.WaitForLog("Control, key = 188", 20, from);
  if (at == std::string::npos || run.WaitForLog("command 13 not available", 2, at) != std::string::npos)
    return false;
  run.Key("comma");
  run.WaitForLog("Control, key = 188", 20, at + 1);
  return true;
}

// The white letters of the legend's mouse-function text.
int MouseLegendLetters(const e2e::Shot& shot) {
  if (shot.pixels.empty()) return -1;
  return shot.Count(kMouseTextLeft, kLegendTop, kMouseTextRight, kLegendBottom, Bright);
}

// The legend once the frame has painted it (the status display ticks a few
// times a second); the largest count of letters seen.
int LegendAfter(e2e::ProgramRun& run, const std::string& name) {
  int letters = -1;
  for (int look = 0; look < 6 && letters < 40; ++look) {
    Idle(run, 1);
    letters = std::max(letters, MouseLegendLetters(run.Screenshot(name)));
  }
  return letters;
}

// Every question asked over the player's aim and answered No (Escape), and
// the save dialog cancelled, leave the shot control's modes as they were: the
// legend keeps its mode and mouse texts. The keys a player types meanwhile (the
// Escape itself reaches the game as a character) must not wipe them.
TEST(InGamePrompts, AfterNoOrCancelTheLegendStillNamesWhatTheMouseDoes) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-prompts-message.log"};
  const size_t start = play::StartDefaultQuickGame(run);
  ASSERT_NE(start, std::string::npos) << "no game started from quick play";
  play::g_boxesSeen = start;
  const Layout l(run);

  const int before = LegendAfter(run, "e2e-prompts-01-game.png");
  ASSERT_GT(before, 40) << "no mouse legend at the start";
  // The player's own turn: the computer's play writes its modes afresh at
  // every step and would hide a legend wiped meanwhile.
  bool players = false;
  for (int attempt = 0; attempt < 90 && !players; ++attempt) {
    play::AnswerOtherBoxes(run);
    players = PlayersTurn(run);
    if (!players) Idle(run, 2);
  }
  ASSERT_TRUE(players) << "the player never had a turn";

  struct Question {
    const char* key;
    int code, command;
    const char* box;
    const char* picture;
  } questions[] = {
      {"q", 0x251, 25, "Quit Match?", "e2e-prompts-02-after-quit-no.png"},
      {"r", 0x252, 26, "Confirmation - Resign Game?", "e2e-prompts-03-after-resign-no.png"},
  };
  for (const Question& q : questions) {
    const size_t shown = play::PressWhenAvailable(run, q.key, q.code, q.command, q.box);
    ASSERT_NE(shown, std::string::npos) << "no " << q.box << " box";
    for (int look = 0; look < 20; ++look) {
      Idle(run, 1);
      const e2e::Shot box = run.Screenshot("e2e-prompts-box.png");
      if (!box.pixels.empty() && box.Count(l.X(kBoxTitleLeft), l.Y(kBoxTitleTop), l.X(kBoxTitleRight),
                                           l.Y(kBoxTitleBottom), Bright) > 150)
        break;
    }
    run.Key("Escape");
    Idle(run, 2);
    EXPECT_EQ(run.Log().find("MATCH OVER", shown), std::string::npos) << "No ended the match";
    EXPECT_GT(LegendAfter(run, q.picture), 40)
        << "the mouse legend is empty after " << q.box << " No: " << rhtest::BinaryDir() << "/test-output/"
        << q.picture;
  }

  // The save dialog covers the table; its Cancel and the game goes on.
  const size_t from = run.Log().size();
  run.Key("s", true);
  ASSERT_NE(run.WaitForLog("Control, key = 595", 20, from), std::string::npos);
  Idle(run, 3);
  run.Screenshot("e2e-prompts-04-save.png");
  run.MoveTo(l.X(kSaveCancelX) - 0.01, l.Y(kSetupOkY));
  run.Click(l.X(kSaveCancelX), l.Y(kSetupOkY));
  EXPECT_GT(LegendAfter(run, "e2e-prompts-05-after-save-cancel.png"), 40)
      << "the mouse legend is empty after the save dialog was cancelled";
}

// A notice the game puts up during play (J, Toggle Jump Cue, without a jump
// cue in the case) stands over the drawn table, not over a black screen.
TEST(InGamePrompts, ANoticeDuringPlayShowsOverTheTable) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-prompts-notice-message.log"};
  const size_t start = play::StartDefaultQuickGame(run);
  ASSERT_NE(start, std::string::npos) << "no game started from quick play";
  play::g_boxesSeen = start;
  const Layout l(run);
  bool players = false;
  for (int attempt = 0; attempt < 90 && !players; ++attempt) {
    play::AnswerOtherBoxes(run);
    players = PlayersTurn(run);
    if (!players) Idle(run, 2);
  }
  ASSERT_TRUE(players) << "the player never had a turn";
  const size_t from = run.Log().size();
  run.Key("j");
  ASSERT_NE(run.WaitForLog("Message box - No Jump Cue", 60, from), std::string::npos) << "no notice";
  const e2e::Shot shot = play::WaitForBox(run, l, "e2e-prompts-notice.png");
  play::ExpectBoxOverTheTable(shot, l);
  run.Key("Return");
}

// The full-screen save dialog hides the table's cloth.
bool TableCovered(const e2e::Shot& shot) {
  return !shot.pixels.empty() && shot.Count(0.2, 0.45, 0.8, 0.8, Cloth) < shot.width * shot.height / 20;
}

// Save Game asked while the balls of a shot roll is refused, and says so in
// the log as every refused command does (it was dropped without a word); once
// they stop, the same key opens the dialog, and it stays open over the game
// until the player leaves it.
TEST(InGamePrompts, SaveWhileTheBallsRollIsRefusedAndOnceTheyStopItsDialogStays) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-prompts-save-message.log"};
  const size_t start = play::StartDefaultQuickGame(run);
  ASSERT_NE(start, std::string::npos) << "no game started from quick play";
  play::g_boxesSeen = start;
  const Layout l(run);

  // The break: the computer's, or the player's own with Tracking Shoot (Space
  // plays the stroke as it stands).
  size_t struck = std::string::npos;
  for (int wait = 0; wait < 120 && struck == std::string::npos; ++wait) {
    const std::string log = run.Log();
    struck = log.find("RemoteShoot", start);
    if (struck == std::string::npos) struck = log.find("ShootTheBall", start);
    if (struck == std::string::npos) {
      if (wait % 5 == 4) run.Key("space");
      Idle(run, 1);
    }
  }
  ASSERT_NE(struck, std::string::npos) << "nobody broke";
  size_t from = run.Log().size();
  run.Key("s", true);
  const size_t taken = run.WaitForLog("Control, key = 595", 20, from);
  ASSERT_NE(taken, std::string::npos);
  EXPECT_NE(run.WaitForLog("command 27 not available now", 3, taken), std::string::npos)
      << "Save Game while the balls roll was neither refused nor opened";

  bool opened = false;
  for (int attempt = 0; attempt < 40 && !opened; ++attempt) {
    play::AnswerOtherBoxes(run);
    run.Key("s", true);
    for (int look = 0; look < 4 && !opened; ++look) {
      Idle(run, 1);
      opened = SaveDialogShows(run, run.Screenshot("e2e-prompts-save-01-open.png"));
    }
  }
  ASSERT_TRUE(opened) << "Save Game never opened";
  Idle(run, 5);
  const e2e::Shot later = run.Screenshot("e2e-prompts-save-02-still-open.png");
  EXPECT_TRUE(SaveDialogShows(run, later) && TableCovered(later))
      << "the save dialog did not stay open: " << later.path;
  run.MoveTo(l.X(kSaveCancelX) - 0.01, l.Y(kSetupOkY));
  run.Click(l.X(kSaveCancelX), l.Y(kSetupOkY));
  bool back = false;
  // The table is drawn again; a busy machine takes a while to make its scene.
  for (int look = 0; look < 30 && !back; ++look) {
    Idle(run, 1);
    const e2e::Shot shot = run.Screenshot("e2e-prompts-save-03-cancelled.png");
    back = !shot.pixels.empty() && !SaveDialogShows(run, shot) && !TableCovered(shot);
  }
  EXPECT_TRUE(back) << "Cancel left the save dialog up";
}

}  // namespace
