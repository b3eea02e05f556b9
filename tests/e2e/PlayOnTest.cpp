// More of the program as a player meets it: other games from quick play
// played through, the main menu's dialogs, and a saved game loaded again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "tests/e2e/PlayHelpers.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/Skip.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace play;

// The rows of the games in the quick-play set-up's list.
constexpr int kEightBallRow = 1, kSnookerRow = 2, kOnePocketRow = 6, kThreeCushionRow = 23;
// Their game types, as the program logs them.
constexpr int kSnooker = 15, kThreeCushion = 16, kOnePocket = 7;
// The main menu's Load Game row, and the first row of that dialog's list of files.
constexpr int kVideoLessonsRow = 3, kSettingsRow = 4, kAboutRow = 9;
// The settings dialog's pages lie right of the column of their buttons.
constexpr double kSettingsPageLeft = 300 / kLayoutWidth;

// The main menu's dialogs as a person opens them and leaves them again:
// Settings with each of its pages, the quick-play set-up's Create Player and
// Edit Player, About and Load Game; then Exit ends the program.
TEST(PlayOn, MainMenuDialogsOpenAndCloseAndExitEnds) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-dialogs-message.log"};
  ASSERT_NE(run.WaitForLog("OpenMainMenu - main menu open", 180), std::string::npos);
  ASSERT_TRUE(run.FindWindow());
  const Layout l(run);
  AnswerFirstStart(run, l);
  auto captions = [&](const e2e::Shot& shot) {
    return shot.pixels.empty() ? 0
                               : shot.Count(l.X(kMenuLeft), l.Y(kMenuTop), l.X(kMenuRight),
                                            l.Y(kMenuTop + 11 * kMenuRow), Bright);
  };
  // The menu is logged open before its first frame is drawn.
  e2e::Shot menu;
  ShowsWithin(
      run, "e2e-dialogs-00-menu.png", 30, [&](const e2e::Shot& s) { return captions(s) > 500; }, &menu);
  const int menuCaptions = captions(menu);
  ASSERT_GT(menuCaptions, 500) << menu.path;
  // A dialog is up when most of the window differs from the menu (taken once
  // it is drawn to its end); it is gone when the menu's captions are back.
  const int area = menu.width * menu.height;
  e2e::Shot dialog;
  auto opened = [&](const std::string& name) {
    dialog = ChangedAndSettled(run, menu, area / 4, name);
    if (Differing(menu, dialog) > area / 4) return true;
    ADD_FAILURE() << "no dialog: " << dialog.path;
    return false;
  };
  auto closed = [&](const std::string& name) {
    e2e::Shot shot;
    if (ShowsWithin(
            run, name, 30, [&](const e2e::Shot& s) { return captions(s) > menuCaptions / 2; }, &shot))
      return true;
    ADD_FAILURE() << "the menu is not back: " << shot.path;
    return false;
  };
  const double cancelX = 555 / kLayoutWidth, cancelY = 708 / kLayoutHeight;

  // Settings: its pages are buttons down the left; Cancel leaves from any page.
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kSettingsRow)));
  ASSERT_TRUE(opened("e2e-dialogs-01-settings.png"));
  const char* pages[7] = {"graphics", "camera", "mouse", "sound", "keys", "misc", "tracking"};
  e2e::Shot before = dialog;
  for (int i = 0; i < 7; ++i) {
    run.Click(l.X(167 / kLayoutWidth), l.Y((140 + 57 * i) / kLayoutHeight));
    // Waited for on the page's side of the dialog: the pointer over the page's
    // button changes that button before the click has been read.
    const e2e::Shot page = ChangedAndSettled(run, before, area / 100,
                                             std::string("e2e-dialogs-02-settings-") + pages[i] + ".png", 30,
                                             Area{l.X(kSettingsPageLeft), 0, 1, 1});
    EXPECT_GT(Differing(before, page), page.width * page.height / 100)
        << "the page did not change: " << page.path;
    before = page;
  }
  run.Click(l.X(cancelX), l.Y(cancelY));
  ASSERT_TRUE(closed("e2e-dialogs-03-settings-closed.png"));

  // The player dialogs of the quick-play set-up, each left with Cancel, then the set-up itself.
  ClickQuickPlay(run, l);
  // A frame drawn while the set-up still builds, or the training offer it
  // follows, differs from the menu too: the set-up is taken once its buttons
  // show and it holds still.
  ShowsWithin(run, "e2e-dialogs-04-quick-play.png", 30,
              [&](const e2e::Shot& s) { return SetupButtonsShow(run, s); });
  ASSERT_TRUE(opened("e2e-dialogs-04-quick-play.png"));
  const e2e::Shot setup = dialog;
  for (const auto& [name, y] :
       {std::pair<std::string, double>{"create", 12672 / 65536.0}, {"edit", 17450 / 65536.0}}) {
    run.Click(l.X(37376 / 65536.0), l.Y(y));
    const e2e::Shot player =
        ChangedAndSettled(run, setup, area / 10, "e2e-dialogs-05-" + name + "-player.png");
    EXPECT_GT(Differing(setup, player), player.width * player.height / 10)
        << "no " << name << " dialog: " << player.path;
    run.Click(l.X(cancelX), l.Y(cancelY));
    e2e::Shot back;
    ShowsWithin(
        run, "e2e-dialogs-06-" + name + "-cancelled.png", 30,
        [&](const e2e::Shot& s) { return Differing(setup, s) < s.width * s.height / 10; }, &back);
    EXPECT_LT(Differing(setup, back), back.width * back.height / 10)
        << "the set-up is not back: " << back.path;
  }
  run.Click(l.X(kSetupCancelX), l.Y(kSetupOkY));
  ASSERT_TRUE(closed("e2e-dialogs-07-quick-play-closed.png"));

  // The video lessons' list (training is no longer offered), left with its Cancel.
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kVideoLessonsRow)));
  ASSERT_TRUE(opened("e2e-dialogs-12-video-lessons.png"));
  EXPECT_EQ(run.Log().find("gwTrain - the training offer is open (Video Lessons)"), std::string::npos);
  run.Click(l.X((0.6353 + 0.7612) / 2), l.Y((0.8665 + 0.9277) / 2));
  ASSERT_TRUE(closed("e2e-dialogs-13-video-lessons-closed.png"));

  // About closes with its OK (Return), Load Game with its Cancel.
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kAboutRow)));
  ASSERT_TRUE(opened("e2e-dialogs-08-about.png"));
  run.Key("Return");
  ASSERT_TRUE(closed("e2e-dialogs-09-about-closed.png"));
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kLoadGameRow)));
  ASSERT_TRUE(opened("e2e-dialogs-10-load-game.png"));
  run.Click(l.X(cancelX), l.Y(cancelY));
  ASSERT_TRUE(closed("e2e-dialogs-11-load-game-closed.png"));

  run.Click(l.X(0.5), l.Y(MenuRowCentre(kExitRow)));
  EXPECT_EQ(run.Wait(90), 0);
  EXPECT_NE(run.Log().find("WinMain - ShutDownWindowsApp"), std::string::npos);
}

// Turns of both sides as a person plays them, until the player has taken the
// shots or the match is over: on the player's turn, Move Mode (M held) when
// it is available carries the cue ball in hand, then the view turns somewhere
// new and the stroke is played; the computer's turns are watched. Pictures at
// the player's shots under the prefix; the shots played. Once a shot has been
// played, no new turn starts after the time budget: a loaded two-core machine
// runs the sanitized program several times slower than a quiet one.
struct Turns {
  int played = 0, inHand = 0, fromHand = 0;  // shots, cue balls carried, shots struck after carrying
  int choices = 0;                           // choices after a foul answered
};
Turns PlayTurns(e2e::ProgramRun& run, size_t start, int shots, const std::string& prefix,
                int budgetSeconds = 0) {
  Turns t;
  g_boxesSeen = std::max(g_boxesSeen, start);
  e2e::Shot aim, flight;
  const auto began = std::chrono::steady_clock::now();
  auto overBudget = [&]() {
    return budgetSeconds > 0 && t.played > 0 &&
           std::chrono::steady_clock::now() - began > std::chrono::seconds(budgetSeconds);
  };
  for (int attempt = 0; attempt < 400 && t.played < shots && !MatchOver(run, start) && !overBudget();
       ++attempt) {
    const int answered = g_playChoicesAnswered;
    AnswerOtherBoxes(run);
    WatchTheComputer(run, 1);
    AnswerPlayChoice(run);
    t.choices += g_playChoicesAnswered - answered;
    const size_t from = run.Log().size();
    run.KeyDown("m");
    const size_t key = run.WaitForLog("Control, key = 77", 10, from);
    const bool inHand =
        key != std::string::npos && run.WaitForLog("command 9 not available", 2, key) == std::string::npos;
    if (inHand) {
      run.MoveTo(0.5, 0.5);
      for (int i = 0; i < 5; ++i) run.MoveBy(attempt % 2 ? 12 : -12, -10);
      if (t.inHand++ < 3) run.Screenshot(prefix + "-in-hand-" + std::to_string(t.inHand) + ".png");
    }
    run.KeyUp("m");
    run.MoveTo(0.5, 0.5);
    for (int i = 0; i < attempt % 7; ++i) run.MoveBy(20, 0, 50);
    if (PlayShot(run, 0, start, &aim, &flight)) {
      ++t.played;
      t.fromHand += inHand ? 1 : 0;
      if (t.played <= 8) {
        std::filesystem::copy_file(
            flight.path,
            rhtest::BinaryDir() + "/test-output/" + prefix + "-shot" + std::to_string(t.played) + ".png",
            std::filesystem::copy_options::overwrite_existing);
      }
    }
    WatchTheComputer(run, 3);
  }
  return t;
}

// How often the text was logged since the log offset.
int CountLogged(const e2e::ProgramRun& run, size_t from, const std::string& text) {
  const std::string log = run.Log();
  int n = 0;
  for (size_t at = log.find(text, from); at != std::string::npos; at = log.find(text, at + 1)) ++n;
  return n;
}
// The computer's strokes, and its finished searches (a stroke planned).
int ComputerShots(const e2e::ProgramRun& run, size_t from) { return CountLogged(run, from, "RemoteShoot"); }
int ComputerTurns(const e2e::ProgramRun& run, size_t from) { return CountLogged(run, from, "Shot variance"); }

// A match of 8-Ball against the computer from the main menu to its result, as
// a person plays it: a race to one game, both sides shooting until one wins.
// The player's shots are not aimed, so a rack takes many turns: the case runs
// in the optimised build (label "long"). Pictures: the break, a shot in
// flight and the result box.
TEST(PlayMatch, EightBallAgainstTheComputerToItsEnd) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  run.FixClock(kEightBallClock);
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-8ball-message.log"};
  const size_t start = StartQuickGame(run, kEightBallRow, "e2e-8ball");
  ASSERT_NE(start, std::string::npos);
  // The break, whoever takes it: its picture once the cue ball is struck.
  int broke = -1;  // 0 the player, 1 the computer
  e2e::Shot aim, flight;
  std::error_code copied;
  for (int attempt = 0; attempt < 60 && broke < 0; ++attempt) {
    WatchTheComputer(run, 1);
    if (run.Log().find("RemoteShoot", start) != std::string::npos) {
      std::filesystem::copy_file(rhtest::BinaryDir() + "/test-output/e2e-computer-in-flight.png",
                                 rhtest::BinaryDir() + "/test-output/e2e-8ball-break.png",
                                 std::filesystem::copy_options::overwrite_existing, copied);
      broke = 1;
    } else if (PlayShot(run, 0, start, &aim, &flight)) {
      std::filesystem::copy_file(flight.path, rhtest::BinaryDir() + "/test-output/e2e-8ball-break.png",
                                 std::filesystem::copy_options::overwrite_existing, copied);
      broke = 0;
    }
  }
  ASSERT_GE(broke, 0) << "nobody broke";
  const Turns t = PlayTurns(run, start, 1000, "e2e-8ball");
  // A shot in flight: the computer's last.
  std::filesystem::copy_file(rhtest::BinaryDir() + "/test-output/e2e-computer-in-flight.png",
                             rhtest::BinaryDir() + "/test-output/e2e-8ball-in-flight.png",
                             std::filesystem::copy_options::overwrite_existing, copied);
  const size_t over = run.WaitForLog("Message box - MATCH OVER - ", 300, start);
  ASSERT_NE(over, std::string::npos) << "the game never ended; shots played " << t.played;
  const e2e::Shot result = WaitForBox(run, Layout(run), "e2e-8ball-result.png");
  ExpectBoxOverTheTable(result, Layout(run));
  const std::string log = run.Log();
  const std::string line = log.substr(over, log.find('\n', over) - over);
  // Won, or lost by a foul on the 8 ball.
  EXPECT_TRUE(line.find(" Wins") != std::string::npos || line.find(" Loses") != std::string::npos) << line;
  EXPECT_GT(t.played + (broke == 0 ? 1 : 0), 0) << "the player never shot";
  EXPECT_GT(ComputerShots(run, start), 0) << "the computer never shot";
  // The cue ball carried in hand (M held) is then struck from where it was put.
  if (t.inHand > 0) {
    EXPECT_GT(t.fromHand, 0) << "no stroke after the ball was carried in hand";
  }
  // The result counts in the players' statistics, written when the game ends.
  EXPECT_NE(rhtest::ReadWholeFile(run.DataFolder() + "/players.sts").find("Player 1"), std::string::npos);
  std::cerr << "shots " << t.played << ", in hand " << t.inHand << ", struck from hand " << t.fromHand << ": "
            << line << "\n";
}

TEST(PlayOn, SnookerShotsOfBothSides) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-snooker-message.log"};
  const size_t start = StartQuickGame(run, kSnookerRow, "e2e-snooker", 0, kSnooker);
  ASSERT_NE(start, std::string::npos);
  const Turns t = PlayTurns(run, start, 4, "e2e-snooker", 150);
  WatchTheComputer(run, 20);
  run.Screenshot("e2e-snooker-after.png");
  EXPECT_GT(t.played, 0) << "the player never struck";
  // After a foul the computer may hand the table back (the offender plays
  // again) when it sees no good shot, so its reply is a stroke or that choice:
  // either way its search has finished a turn.
  EXPECT_GT(ComputerTurns(run, start), 0) << "the computer never replied";
}

TEST(PlayOn, ThreeCushionShotsOfBothSides) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-carom-message.log"};
  const size_t start = StartQuickGame(run, kThreeCushionRow, "e2e-carom", 0, kThreeCushion);
  ASSERT_NE(start, std::string::npos);
  const Turns t = PlayTurns(run, start, 4, "e2e-carom", 150);
  WatchTheComputer(run, 20);
  run.Screenshot("e2e-carom-after.png");
  // The in-game menu over the table.
  for (int attempt = 0; attempt < 10; ++attempt) {
    run.Key("Escape");
    run.WaitForLog("never logged", 3);
    if (MenuItemRows(run.Screenshot("e2e-carom-menu.png")).size() >= 5) break;
  }
  EXPECT_GT(t.played, 0) << "the player never struck";
  EXPECT_GT(ComputerShots(run, start), 0) << "the computer never replied";
  // A few shots of a race to 25 points cannot end the match.
  EXPECT_FALSE(MatchOver(run, start)) << "the match ended after " << t.played << " shots of the player's";
}

// A game saved with Ctrl+S, the match quit, and the saved game loaded again
// from the main menu's Load Game: the table is back.
TEST(PlayOn, SavedGameLoadsFromTheMainMenu) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-load-message.log"};
  size_t at = StartDefaultQuickGame(run);
  ASSERT_NE(at, std::string::npos);
  const Layout l(run);
  const bool opened = OpenSaveDialog(run, "e2e-load-00-save-dialog.png");
  ASSERT_TRUE(opened) << "Save Game never opened";
  const std::string saved = SaveGameTyped(run, l, "keepme");
  ASSERT_FALSE(saved.empty()) << "no keepme.rhg under " << run.DocumentsFolder();
  run.WaitForLog("never logged", 2);

  // Quit Match, answered Yes: the menu comes back with the quick-play set-up over it.
  const size_t asked = PressWhenAvailable(run, "q", 593, 25, "Quit Match?");
  ASSERT_NE(asked, std::string::npos);
  run.Key("Return");
  at = run.WaitForLog("OpenMainMenu - main menu open", 120, asked);
  ASSERT_NE(at, std::string::npos) << "Quit Match never came back to the menu";
  run.WaitForLog("never logged", 3);
  run.Screenshot("e2e-load-01-after-quit.png");
  run.Click(l.X(kSetupCancelX), l.Y(kSetupOkY));
  run.WaitForLog("never logged", 2);
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kLoadGameRow)));
  run.WaitForLog("never logged", 3);
  const e2e::Shot list = run.Screenshot("e2e-load-02-load-game.png");
  // The saved game's row, then Load.
  run.Click(l.X(0.2), l.Y(kFirstFileRowY));
  run.WaitForLog("never logged", 1);
  run.Screenshot("e2e-load-03-chosen.png");
  const size_t from = run.Log().size();
  run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
  const size_t loaded = run.WaitForLog("(loaded game) - tableIdx", 120, from);
  run.WaitForLog("never logged", 5);
  const e2e::Shot table = run.Screenshot("e2e-load-04-loaded.png");
  EXPECT_NE(loaded, std::string::npos) << "the saved game never loaded: " << list.path;
  EXPECT_GT(table.Count(0.0, 0.0, 1.0, 1.0, Cloth), table.width * table.height / 20) << table.path;
}

// One Pocket between two people: before the break the shooter picks his pocket
// on the table overview. The prompt's OK is greyed until a foot pocket is
// clicked; then OK closes it and the table takes keys again.
TEST(PlayOn, OnePocketsPocketIsPickedOnTheTable) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-onepocket-message.log"};
  const size_t start = StartQuickGame(run, kOnePocketRow, "e2e-onepocket", 1, kOnePocket);
  ASSERT_NE(start, std::string::npos);
  const Layout l(run);
  const double x0 = l.X(820 / kLayoutWidth), x1 = l.X(980 / kLayoutWidth);
  const double y0 = l.Y(715 / kLayoutHeight), y1 = l.Y(750 / kLayoutHeight);
  auto okReady = [&](const std::string& name) {
    const e2e::Shot shot = run.Screenshot(name);
    auto blue = [](uint32_t p) { return Blue(p) > 120 && Blue(p) > Red(p) + 50; };
    return !shot.pixels.empty() &&
           shot.Count(x0, y0, x1, y1, blue) * 3 >= (x1 - x0) * (y1 - y0) * shot.width * shot.height;
  };
  run.WaitForLog("never logged", 5);
  EXPECT_FALSE(okReady("e2e-onepocket-02-prompt.png")) << "OK is ready before a pocket was picked";
  // The upper foot corner pocket of the overview (the rack lies at the right).
  run.Click(l.X(835 / kLayoutWidth), l.Y(253 / kLayoutHeight));
  bool ready = false;
  for (int look = 0; look < 10 && !ready; ++look) {
    run.WaitForLog("never logged", 1);
    ready = okReady("e2e-onepocket-03-picked.png");
  }
  ASSERT_TRUE(ready) << "the click on the foot pocket picked nothing";
  run.Click((x0 + x1) / 2, (y0 + y1) / 2);
  run.WaitForLog("never logged", 3);
  run.Screenshot("e2e-onepocket-04-after-ok.png");
  // The game reads its keys once the prompt is gone.
  const size_t from = run.Log().size();
  run.Key("m");
  EXPECT_NE(run.WaitForLog("Control, key = 77", 20, from), std::string::npos) << "the prompt never closed";
}

// One Pocket against the computer, which does not play it: OK on the set-up
// tells so in a box over the set-up (drawn around it, not a black screen),
// and the box's OK leaves the set-up to choose again.
TEST(PlayOn, AComputerThatCannotPlayTheGameIsToldOverTheSetup) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-refused-message.log"};
  const size_t menu = ChooseQuickGame(run, kOnePocketRow, "e2e-refused", 0);
  ASSERT_NE(menu, std::string::npos);
  const Layout l(run);
  const e2e::Shot setup = run.Screenshot("e2e-refused-01-setup.png");
  const size_t from = run.Log().size();
  run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
  ASSERT_NE(run.WaitForLog("Message box - Illegal Opponent Selection", 30, from), std::string::npos);
  const e2e::Shot box =
      ChangedAndSettled(run, setup, setup.width * setup.height / 100, "e2e-refused-02-box.png");
  ASSERT_FALSE(box.pixels.empty());
  // Outside the box the set-up stays drawn: its foot with Cancel and OK.
  EXPECT_GT(box.Count(0.0, l.Y(0.9), 1.0, 1.0, Drawn), box.width * box.height / 10 / 4)
      << "the set-up is gone behind the box: " << box.path;
  EXPECT_GT(box.Count(0.0, 0.0, 1.0, 1.0, Drawn), box.width * box.height / 2)
      << "a black screen behind the box: " << box.path;
  EXPECT_EQ(run.Log().find("GameProc::NewGame - game type", from), std::string::npos);
  run.Key("Return");
  e2e::Shot again;
  EXPECT_TRUE(ShowsWithin(
      run, "e2e-refused-03-setup-again.png", 20, [&](const e2e::Shot& s) { return SetupButtonsShow(run, s); },
      &again))
      << "the set-up is not back: " << again.path;
  run.Signal(15);
  run.Wait(60);
}

}  // namespace
