// The program as a player meets it: started under the test's X server, driven
// by synthetic mouse and keys alone, photographed at each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/PlayHelpers.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/Skip.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace play;

TEST(PlayThrough, QuickGameAgainstTheComputerToTheMatchOver) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  // A rack the computer breaks and does not run out: it shoots, then the player does.
  run.FixClock(kComputerBreaksClock);
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-message.log"};
  // The first start tunes the graphics (within its minute), then the menu opens.
  size_t at = run.WaitForLog("OpenMainMenu - main menu open", 180);
  ASSERT_NE(at, std::string::npos);
  ASSERT_TRUE(run.FindWindow()) << "no window titled Rackhall 4";
  ASSERT_GE(run.WindowWidth(), 1024);
  ASSERT_GE(run.WindowHeight(), 720);
  const Layout l(run);
  AnswerFirstStart(run, l);

  const e2e::Shot menu = run.Screenshot("e2e-01-main-menu.png");
  ASSERT_FALSE(menu.pixels.empty());
  EXPECT_FALSE(menu.path.empty());
  // The captions are white text in the column of choices; none outside it to the left.
  const int captions =
      menu.Count(l.X(kMenuLeft), l.Y(kMenuTop), l.X(kMenuRight), l.Y(kMenuTop + 11 * kMenuRow), Bright);
  EXPECT_GT(captions, 500) << menu.path;
  EXPECT_GT(menu.Count(l.X(kMenuLeft), l.Y(MenuRowCentre(kQuickPlayRow) - kMenuRow / 2), l.X(kMenuRight),
                       l.Y(MenuRowCentre(kQuickPlayRow) + kMenuRow / 2), Bright),
            30)
      << "no caption on Quick Play: " << menu.path;

  // A first start offers training before Quick Play; Skip, Turn Off goes on to the set-up.
  const size_t beforeOffer = run.Log().size();
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kQuickPlayRow)));
  ASSERT_NE(run.WaitForLog("gwTrain - the training offer is open (Quick Play)", 20, beforeOffer),
            std::string::npos);
  const int area = menu.width * menu.height;
  const e2e::Shot offer = ChangedAndSettled(run, menu, area / 20, "e2e-01-training-offer.png");
  EXPECT_GT(Differing(menu, offer), offer.width * offer.height / 20)
      << "no offer over the menu: " << offer.path;
  run.Click(l.X(kOfferTurnOffX), l.Y(kOfferTurnOffY));
  ASSERT_NE(run.WaitForLog("gwTrain - Skip to Quick Play", 20, beforeOffer), std::string::npos);
  // The set-up drawn to its end, then a race to one game: the Match Goal row
  // steps down from its default 3 Games.
  ShowsWithin(run, "e2e-02-quick-play.png", 30, [&](const e2e::Shot& s) { return SetupButtonsShow(run, s); });
  ChangedAndSettled(run, offer, area / 20, "e2e-02-quick-play.png");
  SetRaceToOne(run);
  const e2e::Shot setup = run.Screenshot("e2e-02-quick-play.png");
  ASSERT_FALSE(setup.pixels.empty());
  // The set-up's OK starts the game with these choices (9-Ball against the computer).
  run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
  at = run.WaitForLog("GameProc::NewGame - game type", 120, at);
  ASSERT_NE(at, std::string::npos);
  const size_t matchStart = at;
  // The computer may break first.
  WatchTheComputer(run, 5);
  const e2e::Shot table = run.Screenshot("e2e-03-game.png");
  ASSERT_FALSE(table.pixels.empty());
  // The game leaves the menu: its column of captions is gone.
  EXPECT_LT(
      table.Count(l.X(kMenuLeft), l.Y(kMenuTop), l.X(kMenuRight), l.Y(kMenuTop + 11 * kMenuRow), Bright),
      captions / 4)
      << table.path;

  // The player's first shot, once the computer has broken and missed. Asked while the balls roll, the Quit
  // Match question waits for them to stop and then goes up by itself.
  int played = 0;
  e2e::Shot aim, flight;
  g_boxesSeen = matchStart;
  for (int attempt = 0; attempt < 60 && !played && !MatchOver(run, matchStart); ++attempt) {
    AnswerOtherBoxes(run);
    WatchTheComputer(run, 1);
    if (PlayShot(run, 1, matchStart, &aim, &flight)) {
      ++played;
      break;
    }
    WatchTheComputer(run, 3);
  }
  ASSERT_TRUE(played) << "the player never had a turn";
  {
    // Asked at once, while the balls still roll.
    const size_t from = run.Log().size();
    run.Key("q", true);
    EXPECT_GT(Differing(aim, flight), aim.width * aim.height / 50)
        << "the shot changed nothing on the screen: " << aim.path << " " << flight.path;
    // The shot is seen on the table: its cloth is in the picture.
    EXPECT_GT(flight.Count(0.0, 0.0, 1.0, 1.0, Cloth), flight.width * flight.height / 400)
        << "no cloth in view: " << flight.path;
    const size_t shown = run.WaitForLog("Message box - Quit Match?", 180, from);
    ASSERT_NE(shown, std::string::npos) << "the held question never went up";
    g_boxesSeen = shown + 1;
    ExpectBoxOverTheTable(WaitForBox(run, l, "e2e-04-quit-question-after-the-shot.png"), l);
    // Escape answers No: the match goes on.
    run.Key("Escape");
    run.WaitForLog("never logged", 2);
    EXPECT_EQ(run.Log().find("OpenMainMenu - main menu open", shown), std::string::npos);
  }

  // One more shot when the turn comes back, then the player resigns the game,
  // which ends the race to one; unless the computer has won it already.
  for (int attempt = 0; attempt < 60 && played < 2 && !MatchOver(run, matchStart); ++attempt) {
    AnswerOtherBoxes(run);
    WatchTheComputer(run, 1);
    if (PlayShot(run, 2, matchStart, &aim, &flight)) {
      ++played;
      break;
    }
    WatchTheComputer(run, 3);
  }
  if (!MatchOver(run, matchStart)) {
    const size_t asked = PressWhenAvailable(run, "r", 594, 26, "Confirmation - Resign Game?");
    if (asked != std::string::npos) {
      ExpectBoxOverTheTable(WaitForBox(run, l, "e2e-05-resign-question.png"), l);
      // Return takes the box's first answer (Yes).
      run.Key("Return");
    }
  }
  at = run.WaitForLog("Message box - MATCH OVER - ", 180, matchStart);
  ASSERT_NE(at, std::string::npos) << "no match-over box";
  const std::string log = run.Log();
  const std::string result = log.substr(at, log.find('\n', at) - at);
  EXPECT_TRUE(result.find(" Resigns") != std::string::npos || result.find(" Wins") != std::string::npos)
      << result;
  ExpectBoxOverTheTable(WaitForBox(run, l, "e2e-06-match-over.png"), l);
  // The computer's stroke is shown with its stick behind the cue ball.
  EXPECT_GE(g_stickSeen, 150) << "no cue stick while the computer took its stroke: " << rhtest::BinaryDir()
                              << "/test-output/e2e-computer-stroke.png";
  // The result counts in the players' statistics, written when the game ends.
  EXPECT_TRUE(std::filesystem::exists(run.DataFolder() + "/players.sts"));
  EXPECT_NE(rhtest::ReadWholeFile(run.DataFolder() + "/players.sts").find("Player 1"), std::string::npos);
  run.Key("Return");

  // The match over, the menu is back with the quick-play set-up over it.
  at = run.WaitForLog("OpenMainMenu - main menu open", 120, at);
  ASSERT_NE(at, std::string::npos);
  const e2e::Shot over = run.Screenshot("e2e-07-quick-play-again.png");
  ChangedAndSettled(run, over, -1, "e2e-07-quick-play-again.png", 5);
  run.Click(l.X(kSetupCancelX), l.Y(kSetupOkY));
  auto menuBack = [&](const e2e::Shot& s) {
    return s.Count(l.X(kMenuLeft), l.Y(kMenuTop), l.X(kMenuRight), l.Y(kMenuTop + 11 * kMenuRow), Bright) >
           captions / 2;
  };
  e2e::Shot again;
  ShowsWithin(run, "e2e-08-menu-again.png", 30, menuBack, &again);
  EXPECT_GT(
      again.Count(l.X(kMenuLeft), l.Y(kMenuTop), l.X(kMenuRight), l.Y(kMenuTop + 11 * kMenuRow), Bright),
      captions / 2)
      << again.path;

  run.Click(l.X(0.5), l.Y(MenuRowCentre(kExitRow)));
  EXPECT_EQ(run.Wait(90), 0);
  EXPECT_NE(run.Log().find("WinMain - ShutDownWindowsApp"), std::string::npos);

  // The next start is no first run: the menu comes without the graphics
  // measurement and the calibration question the first start had, and reads
  // every value the first close wrote.
  const std::string firstLog = run.Log();
  EXPECT_NE(firstLog.find("GPF Setting: "), std::string::npos) << "the first start measured no graphics";
  EXPECT_NE(firstLog.find("Message box - Mouse Calibration"), std::string::npos)
      << "the first start asked for no calibration";
  const size_t secondStart = firstLog.size();
  ASSERT_TRUE(run.Start({"-debug5"}));
  ASSERT_NE(run.WaitForLog("OpenMainMenu - main menu open", 120, secondStart), std::string::npos);
  run.WaitForLog("never logged", 3);
  const std::string second = run.Log().substr(secondStart);
  EXPECT_EQ(second.find("Mouse Calibration"), std::string::npos)
      << "the second start offered the mouse calibration again";
  EXPECT_EQ(second.find("GPF "), std::string::npos) << "the second start measured the graphics again";
  EXPECT_EQ(second.find("registry field missing"), std::string::npos)
      << "the second start missed a value the first close wrote";
  ASSERT_TRUE(run.FindWindow());
  // On the screen too: the menu's captions, no box over them.
  const e2e::Shot menuAgain = Settled(run, "e2e-09-second-start-menu.png", 10);
  EXPECT_LT(DifferingIn(menu, menuAgain, l.X(kMenuLeft), l.Y(kMenuTop), l.X(kMenuRight),
                        l.Y(kMenuTop + 11 * kMenuRow)),
            captions / 4)
      << "the second start's menu is not the first's: " << menuAgain.path;
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kExitRow)));
  EXPECT_EQ(run.Wait(90), 0);
}

// Escape over the running game opens the in-game menu; its items act (Quit
// Match asks its question) and Resume takes it down.
TEST(PlayThrough, InGameMenuOpensOverTheGameAndItsItemsAct) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-menu-message.log"};
  size_t at = StartDefaultQuickGame(run);
  ASSERT_NE(at, std::string::npos);
  const Layout l(run);
  const e2e::Shot before = run.Screenshot("e2e-menu-01-game.png");
  EXPECT_LT(MenuItemRows(before).size(), 5u) << before.path;

  // The menu is drawn a frame or two after the key.
  auto openMenu = [&](const std::string& name) {
    g_boxesSeen = run.Log().size();
    run.Key("Escape");
    e2e::Shot shot;
    ShowsWithin(
        run, name, 30, [](const e2e::Shot& s) { return MenuItemRows(s).size() >= 5; }, &shot);
    return MenuItemRows(shot);
  };
  std::vector<std::pair<int, int>> rows = openMenu("e2e-menu-02-open.png");
  ASSERT_GE(rows.size(), 5u) << "no in-game menu after Escape";
  // The last items are "Quit Match" and "Resume".
  auto choose = [&](std::pair<int, int> row) {
    const double y = (row.first + row.second) / 2.0 / run.WindowHeight();
    // The pointer over the item first, as a hand brings it there, then the click.
    run.MoveTo(0.45, y - 0.01);
    run.Click(0.5, y);
  };
  const size_t from = run.Log().size();
  choose(rows[rows.size() - 2]);
  const size_t asked = run.WaitForLog("Message box - Quit Match?", 60, from);
  ASSERT_NE(asked, std::string::npos) << "Quit Match asked nothing";
  ExpectBoxOverTheTable(WaitForBox(run, l, "e2e-menu-03-quit-question.png"), l);
  // No: the match goes on, and the menu has gone with its item.
  run.Key("Escape");
  run.WaitForLog("never logged", 3);
  EXPECT_EQ(run.Log().find("OpenMainMenu - main menu open", asked), std::string::npos);
  const e2e::Shot closed = run.Screenshot("e2e-menu-04-closed.png");
  EXPECT_LT(MenuItemRows(closed).size(), 5u) << closed.path;

  rows = openMenu("e2e-menu-05-open-again.png");
  ASSERT_GE(rows.size(), 5u) << "no in-game menu after the second Escape";
  choose(rows.back());
  e2e::Shot resumed;
  ShowsWithin(
      run, "e2e-menu-06-resumed.png", 30, [](const e2e::Shot& s) { return MenuItemRows(s).size() < 5; },
      &resumed);
  EXPECT_LT(MenuItemRows(resumed).size(), 5u) << "Resume left the menu up";
  EXPECT_EQ(run.Log().find("InGameLink - ", at), std::string::npos) << "an item was not available";
}

// A resign in a race to one, its Yes clicked once as a hand does it (the
// pointer brought onto the button, then the click): the race is lost, and the
// MATCH OVER box stands over the table.
TEST(PlayThrough, ResignWithOneClickOnYesEndsTheRaceWithTheMatchOverBox) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  run.FixClock(kComputerBreaksClock);
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-resign-message.log"};
  size_t at = OpenQuickPlaySetup(run);
  ASSERT_NE(at, std::string::npos);
  const Layout l(run);
  SetRaceToOne(run);
  run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
  const size_t matchStart = run.WaitForLog("GameProc::NewGame - game type", 120, at);
  ASSERT_NE(matchStart, std::string::npos) << "no game started from quick play";
  g_boxesSeen = matchStart;
  const size_t asked = PressWhenAvailable(run, "r", 594, 26, "Confirmation - Resign Game?");
  ASSERT_NE(asked, std::string::npos);
  ExpectBoxOverTheTable(WaitForBox(run, l, "e2e-resign-01-question.png"), l);
  // The box's first answer, Yes, sits at the right of its row of buttons.
  run.MoveTo(l.X(kBoxYesX) - 0.02, l.Y(kBoxYesY) + 0.01);
  run.WaitForLog("never logged", 1);
  run.Click(l.X(kBoxYesX), l.Y(kBoxYesY));
  const size_t over = run.WaitForLog("Message box - MATCH OVER - ", 60, asked);
  ASSERT_NE(over, std::string::npos) << "the click on Yes gave no match-over box";
  const std::string log = run.Log();
  EXPECT_NE(log.substr(over, log.find('\n', over) - over).find(" Resigns"), std::string::npos)
      << log.substr(over, log.find('\n', over) - over);
  const e2e::Shot overBox = WaitForBox(run, l, "e2e-resign-02-match-over.png");
  ExpectBoxOverTheTable(overBox, l);
  // The answered question is gone: where its No button stood, the new box (one
  // button, at the right) is as plain as beside it. The plain box sums to at
  // most about 50 a pixel there; a ghost of the button lifts a third of it past 70.
  auto lit = [](uint32_t p) { return Red(p) + Green(p) + Blue(p) > 70; };
  const int noButton = overBox.Count(l.X(0.177), l.Y(0.650), l.X(0.302), l.Y(0.703), lit);
  const int beside = overBox.Count(l.X(0.330), l.Y(0.650), l.X(0.455), l.Y(0.703), lit);
  EXPECT_LT(noButton, beside + 300) << "the resign question's No button shows (" << noButton << " lit, "
                                    << beside << " beside): " << overBox.path;
  run.Key("Return");
  EXPECT_NE(run.WaitForLog("OpenMainMenu - main menu open", 120, over), std::string::npos);
}

}  // namespace

namespace {

using namespace play;

// Save Game over a running game: the name typed on the keyboard (small
// letters, as a player types) goes into the field, and Save writes the file.
TEST(PlayThrough, SaveGameTakesATypedNameAndWritesTheFile) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-save-message.log"};
  size_t at = StartDefaultQuickGame(run);
  ASSERT_NE(at, std::string::npos);
  const Layout l(run);

  const bool opened = OpenSaveDialog(run, "e2e-save-00-dialog.png");
  ASSERT_TRUE(opened) << "Save Game never opened";
  run.WaitForLog("never logged", 2);
  for (const char* key : {"m", "y", "g", "a", "m", "e", "1"}) run.Key(key);
  run.WaitForLog("never logged", 2);
  const e2e::Shot typed = run.Screenshot("e2e-save-01-typed.png");
  EXPECT_FALSE(typed.pixels.empty());
  const double saveX = (51296 + 59552) / 2 / 65536.0, saveY = (58496 + 62506) / 2 / 65536.0;
  run.MoveTo(l.X(saveX) - 0.01, l.Y(saveY));
  run.Click(l.X(saveX), l.Y(saveY));
  std::string saved;
  for (int wait = 0; wait < 20 && saved.empty(); ++wait) {
    run.WaitForLog("never logged", 1);
    saved = FindFile(run.DocumentsFolder(), "mygame1.rhg");
  }
  EXPECT_FALSE(saved.empty()) << "no mygame1.rhg under " << run.DocumentsFolder() << "; " << typed.path;
  // The whole match-state record, not an empty file.
  if (!saved.empty()) {
    EXPECT_EQ(std::filesystem::file_size(saved), 4096u) << saved;
  }
  EXPECT_EQ(run.Log().find("Name required", at), std::string::npos)
      << "the typed name never reached the field";
}

}  // namespace
