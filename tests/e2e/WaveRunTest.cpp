// One player's way through the lessons, the training and the Pro Tour's
// leader boards from the main menu of the running program, with Training on:
// the offer before the lesson list, a generated video playing under the movie
// bar and closed back to the list; Quick Play's Train on the first course, its
// exercise, a stroke, the trainer's box and Quit Training; the careers list's
// leader boards reading the store stand-in's file the test seeded; Exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/interface/IFGameTypes.h"
#include "platform/store/StoreFile.h"
#include "tests/e2e/PlayHelpers.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/Skip.h"

namespace {

using namespace play;

// The training offer's box and its places, in fractions of the layout.
constexpr double kOfferLeft = 0.2212, kOfferTop = 0.192, kOfferRight = 0.7798, kOfferBottom = 0.8092;
constexpr double kCourseButtonX = kOfferLeft + 0.066;
inline double CourseRowY(int course) { return kOfferTop + 0.30 + course * 0.046 + 0.0215; }
constexpr double kSkipX = kOfferLeft + 0.30, kTrainX = kOfferLeft + 0.46, kOfferButtonsY = kOfferTop + 0.56;
constexpr int kProTourRow = 1, kVideoLessonsRow = 3;
// The lesson list: the left column's first button, Cancel and Play.
constexpr double kLessonButtonX = (0.0913 + 0.1245) / 2, kIntroductionY = 0.1842 + 0.0215;
constexpr double kListCancelX = (0.6353 + 0.7612) / 2, kListPlayX = (0.7856 + 0.9116) / 2,
                 kListButtonsY = (0.8665 + 0.9277) / 2;
// The movie bar, centred near the bottom: its top and its Close button.
constexpr double kBarLeft = (32768 - 35840 / 2) / 65536.0, kBarTop = (65536 - 3327 - 3327 / 4) / 65536.0;
constexpr double kBarClose = (10240 + 11968) / 2 / 65536.0,
                 kBarButtonsY = kBarTop + (400 + 2900) / 2 / 65536.0;
// The centred message box: its second answer (left) and first (right) on the foot row.
constexpr double kBoxLeft = (1 - 0.719) / 2, kBoxTop = (1 - 0.525) / 2;
constexpr double kBoxSecondX = kBoxLeft + 0.035 + 0.06, kBoxFirstX = kBoxLeft + 0.719 - 0.035 - 0.06,
                 kBoxAnswersY = kBoxTop + 0.44;
// The Pro Tour careers list (pixels of 1,024 x 768): Cancel and the leader-board button.
constexpr double kCareersCancelX = 587 / kLayoutWidth, kCareersCancelY = 709.5 / kLayoutHeight;
constexpr double kBoardButtonX = 886.5 / kLayoutWidth, kBoardButtonY = 543.5 / kLayoutHeight;
// The leader boards: the first rows of the list's Player, Money and
// Difficulty columns (rows 24 pixels apart), the second game's tab above the
// list, and Cancel (where the set-up has OK).
constexpr double kBoardRowsTop = 29200 / 65536.0, kBoardRowsBottom = kBoardRowsTop + 8 * 24 / kLayoutHeight;
constexpr double kBoardColumns[3][2] = {{8200 / 65536.0, 30000 / 65536.0},
                                        {36000 / 65536.0, 44000 / 65536.0},
                                        {45500 / 65536.0, 56000 / 65536.0}};
constexpr double kSecondGameTabX = 331 / kLayoutWidth, kGameTabsY = 332 / kLayoutHeight;
// Quick Play's set-up: its Cancel beside OK at the foot of the screen.
constexpr double kSetUpCancelX = 555 / kLayoutWidth, kSetUpButtonsY = 707 / kLayoutHeight;

size_t MainMenu(e2e::ProgramRun& run, size_t from) {
  const size_t at = run.WaitForLog("OpenMainMenu - main menu open", 180, from);
  if (at == std::string::npos || !run.FindWindow()) {
    ADD_FAILURE() << "the main menu did not open";
    return std::string::npos;
  }
  return at;
}

// Lines of text in a column: runs of rows holding bright pixels, apart by
// more than a descender's gap.
int TextLines(const e2e::Shot& shot, double x0, double y0, double x1, double y1) {
  const int gap = std::max(4, shot.height / 160);
  int lines = 0, empty = gap;
  for (int y = (int)(y0 * shot.height); y < (int)(y1 * shot.height); ++y) {
    int bright = 0;
    for (int x = (int)(x0 * shot.width); x < (int)(x1 * shot.width); ++x)
      bright += Bright(shot.At(x, y)) ? 1 : 0;
    if (bright < 2) {
      ++empty;
      continue;
    }
    if (empty >= gap) ++lines;
    empty = 0;
  }
  return lines;
}

// The store stand-in's user file: the user, three other players and scores
// on three Pro Tour boards, one of them for another game type.
void SeedStore(const e2e::ProgramRun& run, int firstGame, int otherGame) {
  StoreState s;
  s.user = 0x1100000000000001ull;
  s.userName = "Wave Tester";
  s.players[0x1100000000000002ull] = {"Alma Reyes", true};
  s.players[0x1100000000000003ull] = {"Bruno Quist", false};
  s.players[0x1100000000000004ull] = {"Cora Lind", false};
  s.boards["ProTour Easy"] = {{0x1100000000000002ull, 4200, firstGame}, {s.user, 1500, firstGame}};
  s.boards["ProTour Hard"] = {{0x1100000000000003ull, 9800, firstGame}};
  s.boards["ProTour Normal"] = {{0x1100000000000004ull, 7000, otherGame}};
  std::filesystem::create_directories(run.DataFolder() + "/store");
  rhtest::WriteWholeFile(run.DataFolder() + "/store/user.txt", SerialiseStoreState(s));
}

TEST(WaveRun, LessonsTrainingAndTheProTourBoardsFromTheMainMenu) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  const int firstGame = IFGetGameType(0, 2), otherGame = IFGetGameType(1, 2);
  SeedStore(run, firstGame, otherGame);
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-wave-message.log"};
  size_t from = MainMenu(run, 0);
  ASSERT_NE(from, std::string::npos);
  const Layout l(run);
  // The menu's room drawn, then settled.
  e2e::Shot menu;
  EXPECT_TRUE(ShowsWithin(
      run, "e2e-wave-00-menu.png", 30,
      [](const e2e::Shot& s) { return s.Count(0.0, 0.0, 1.0, 1.0, Drawn) > s.width * s.height * 9 / 10; },
      &menu))
      << menu.path;
  menu = Settled(run, "e2e-wave-00-menu.png", 5);
  const Area offerBox{l.X(kOfferLeft), l.Y(kOfferTop), l.X(kOfferRight), l.Y(kOfferBottom)};

  // 1. Video Lessons: the offer, Skip, the list, Introduction's video, Close, Cancel.
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kVideoLessonsRow)));
  ASSERT_NE(run.WaitForLog("gwTrain - the training offer is open (Video Lessons)", 20, from),
            std::string::npos);
  const e2e::Shot offer = ChangedAndSettled(run, menu, 5000, "e2e-wave-01-offer.png", 20, offerBox);
  EXPECT_GT(DifferingIn(menu, offer, offerBox.x0, offerBox.y0, offerBox.x1, offerBox.y1),
            offer.width * offer.height / 10)
      << "no offer over the menu: " << offer.path;
  run.Click(l.X(kSkipX), l.Y(kOfferButtonsY));
  ASSERT_NE(run.WaitForLog("gwTrain - Skip to Video Lessons", 20, from), std::string::npos);
  const e2e::Shot list = ChangedAndSettled(run, offer, 5000, "e2e-wave-02-lessons.png");
  EXPECT_GT(TextLines(list, l.X(0.1333), l.Y(0.18), l.X(0.4146), l.Y(0.83)), 10)
      << "no lesson captions: " << list.path;
  run.Click(l.X(kLessonButtonX), l.Y(kIntroductionY));
  run.WaitForLog("never logged", 1);
  const size_t play = run.Log().size();
  run.Click(l.X(kListPlayX), l.Y(kListButtonsY));
  ASSERT_NE(run.WaitForLog("VideoLesson::PlayLessonVideo - rh4_101_Complete.mp4", 30, play),
            std::string::npos);
  // The 16:9 movie between black bands, its lower sixth the subtitles' band,
  // the bar below it: the picture above the band drawn (not black), and moving.
  const Area picture{0.0, 0.13, 1.0, 0.74};
  auto drawn = [&](const e2e::Shot& s) {
    const double area = s.width * s.height * (picture.y1 - picture.y0);
    return s.Count(picture.x0, picture.y0, picture.x1, picture.y1, Drawn) > area * 9 / 10 &&
           s.Count(0.0, 0.0, 1.0, 0.12, Drawn) < s.width * s.height / 200;
  };
  e2e::Shot videoA, videoB;
  EXPECT_TRUE(ShowsWithin(run, "e2e-wave-03-video-a.png", 10, drawn, &videoA)) << videoA.path;
  EXPECT_TRUE(ShowsWithin(
      run, "e2e-wave-04-video-b.png", 10,
      [&](const e2e::Shot& s) {
        return drawn(s) && DifferingIn(videoA, s, picture.x0, picture.y0, picture.x1, picture.y1) >
                               s.width * s.height / 50;
      },
      &videoB))
      << "the video does not move: " << videoA.path << " " << videoB.path;
  // The bar under it, with its buttons drawn.
  const double barL = l.X(kBarLeft), barT = l.Y(kBarTop), barR = l.X(1 - kBarLeft),
               barB = l.Y(kBarTop + 3327 / 65536.0);
  EXPECT_GT(videoB.Count(barL, barT, barR, barB, Drawn),
            (barR - barL) * (barB - barT) * videoB.width * videoB.height / 8)
      << "no movie bar: " << videoB.path;
  run.Click(l.X(kBarLeft + kBarClose), l.Y(kBarButtonsY));
  const e2e::Shot back = ChangedAndSettled(run, videoB, 5000, "e2e-wave-05-back-to-the-list.png");
  EXPECT_LT(DifferingIn(list, back, 0.0, 0.0, 1.0, l.Y(0.83)), back.width * back.height / 20)
      << "not the lesson list: " << back.path;
  const size_t cancel = run.Log().size();
  run.Click(l.X(kListCancelX), l.Y(kListButtonsY));
  from = MainMenu(run, cancel);
  ASSERT_NE(from, std::string::npos);
  const e2e::Shot menuAgain = Settled(run, "e2e-wave-06-menu.png", 5);
  EXPECT_LT(Differing(menu, menuAgain), menu.width * menu.height / 20) << menuAgain.path;

  // 2. Quick Play: Train on Basic Aiming and Controls, a stroke, the box, Quit Training.
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kQuickPlayRow)));
  ASSERT_NE(run.WaitForLog("gwTrain - the training offer is open (Quick Play)", 20, from), std::string::npos);
  ChangedAndSettled(run, menuAgain, 5000, "e2e-wave-07-offer.png", 20, offerBox);
  run.Click(l.X(kCourseButtonX), l.Y(CourseRowY(0)));
  run.WaitForLog("never logged", 1);
  run.Click(l.X(kTrainX), l.Y(kOfferButtonsY));
  ASSERT_NE(run.WaitForLog("Trainer::StartExercise - exercise 0, train-aim0.rhp", 60, from),
            std::string::npos);
  e2e::Shot exercise;
  EXPECT_TRUE(ShowsWithin(
      run, "e2e-wave-08-exercise.png", 30,
      [](const e2e::Shot& s) { return s.Count(0.0, 0.0, 1.0, 1.0, Cloth) > s.width * s.height / 10; },
      &exercise))
      << "no table: " << exercise.path;
  exercise = Settled(run, "e2e-wave-08-exercise.png", 4);
  // The exercise's text across the top of the view.
  EXPECT_GE(TextLines(exercise, 0.02, 0.0, 0.98, 0.12), 3) << "no training text: " << exercise.path;
  // The stroke turned off the 1 ball's line. Whether it still goes in rests
  // on how the motion is read (the pointer's speed counts): a missed shot's
  // box offers Quit Training; after a made one, Try Again puts the position
  // back and the in-game menu offers it. Either asks before it quits.
  e2e::Shot aim, flight;
  ASSERT_TRUE(PlayShot(run, 2, from, &aim, &flight, 240));
  const size_t box = run.WaitForLog("Trainer box - Training - ", 60, from);
  ASSERT_NE(box, std::string::npos) << "no trainer's box";
  const e2e::Shot trainerBox = WaitForBox(run, l, "e2e-wave-09-trainer-box.png");
  ExpectBoxOverTheTable(trainerBox, l);
  const bool made = run.Log().compare(box, 18, "You made the shot!") == 0;
  run.Click(l.X(kBoxSecondX), l.Y(kBoxAnswersY));
  if (made) {
    ChangedAndSettled(run, trainerBox, 5000, "e2e-wave-10-try-again.png");
    run.Key("Escape");
    e2e::Shot menuShot;
    ShowsWithin(
        run, "e2e-wave-10-in-game-menu.png", 30,
        [](const e2e::Shot& s) { return MenuItemRows(s).size() >= 5; }, &menuShot);
    const std::vector<std::pair<int, int>> items = MenuItemRows(menuShot);
    ASSERT_GE(items.size(), 5u) << "no in-game menu after Escape: " << menuShot.path;
    // Its last items are Quit Training and Continue Training.
    const double y =
        (items[items.size() - 2].first + items[items.size() - 2].second) / 2.0 / run.WindowHeight();
    run.MoveTo(0.45, y - 0.01);
    run.Click(0.5, y);
    ASSERT_NE(run.WaitForLog("Message box - Quit Training", 20, box), std::string::npos) << menuShot.path;
  } else {
    ASSERT_NE(
        run.WaitForLog("Trainer box - Quit Training - Are you sure you want to quit training?", 20, box),
        std::string::npos);
  }
  const e2e::Shot question = WaitForBox(run, l, "e2e-wave-10-quit-training.png");
  ExpectBoxOverTheTable(question, l);
  const size_t quit = run.Log().size();
  run.Click(l.X(kBoxFirstX), l.Y(kBoxAnswersY));
  // Quitting brings back the offer that started the training; Skip goes on to
  // Quick Play's set-up as the first time, and its Cancel to the main menu.
  const size_t again = run.WaitForLog("Trainer - the training offer is back (opener 0)", 60, quit);
  ASSERT_NE(again, std::string::npos) << "Quit Training did not bring the offer back";
  Settled(run, "e2e-wave-10b-offer-again.png", 2);
  run.Click(l.X(kSkipX), l.Y(kOfferButtonsY));
  ASSERT_NE(run.WaitForLog("gwTrain - Skip to Quick Play", 20, again), std::string::npos);
  Settled(run, "e2e-wave-10c-quick-play.png", 2);
  const size_t setUp = run.Log().size();
  run.Click(l.X(kSetUpCancelX), l.Y(kSetUpButtonsY));
  from = MainMenu(run, setUp);
  ASSERT_NE(from, std::string::npos);
  const e2e::Shot menuThird = Settled(run, "e2e-wave-11-menu.png", 5);

  // 3. Pro Tour Career Play: Skip the offer, the leader boards, Cancel twice, Exit.
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kProTourRow)));
  ASSERT_NE(run.WaitForLog("gwTrain - the training offer is open (Pro Tour Career Play)", 20, from),
            std::string::npos);
  const e2e::Shot proOffer = ChangedAndSettled(run, menuThird, 5000, "e2e-wave-12-offer.png", 20, offerBox);
  run.Click(l.X(kSkipX), l.Y(kOfferButtonsY));
  ASSERT_NE(run.WaitForLog("gwTrain - Skip to Pro Tour Career Play", 20, from), std::string::npos);
  const e2e::Shot careers = ChangedAndSettled(run, proOffer, 5000, "e2e-wave-13-careers.png");
  run.Click(l.X(kBoardButtonX), l.Y(kBoardButtonY));
  // The rows of the first game's tab fill once the five boards have answered:
  // the player's own and another's on Easy, one on Hard, each a line in
  // every column; the row of the second game is not among them.
  auto rows = [&](const e2e::Shot& s, int column) {
    return TextLines(s, l.X(kBoardColumns[column][0]), l.Y(kBoardRowsTop), l.X(kBoardColumns[column][1]),
                     l.Y(kBoardRowsBottom));
  };
  auto showsRows = [&](int n) {
    return [&, n](const e2e::Shot& s) { return rows(s, 0) == n && rows(s, 1) == n && rows(s, 2) == n; };
  };
  e2e::Shot boards;
  EXPECT_TRUE(ShowsWithin(run, "e2e-wave-14-leader-boards.png", 30, showsRows(3), &boards))
      << "not the three rows of " << IFGetGameName(firstGame) << ": " << rows(boards, 0) << ", "
      << rows(boards, 1) << ", " << rows(boards, 2) << " lines in " << boards.path;
  // The Pro Tour's title above the scope buttons.
  EXPECT_EQ(
      TextLines(boards, l.X(4000 / 65536.0), l.Y(9000 / 65536.0), l.X(60000 / 65536.0), l.Y(12700 / 65536.0)),
      1)
      << "no title: " << boards.path;
  run.Click(l.X(kSecondGameTabX), l.Y(kGameTabsY));
  e2e::Shot second;
  EXPECT_TRUE(ShowsWithin(run, "e2e-wave-15-second-game.png", 20, showsRows(1), &second))
      << "not the one row of " << IFGetGameName(otherGame) << ": " << rows(second, 0) << " lines in "
      << second.path;
  run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
  const e2e::Shot careersAgain = ChangedAndSettled(run, second, 5000, "e2e-wave-16-careers.png");
  EXPECT_LT(Differing(careers, careersAgain), careers.width * careers.height / 20) << careersAgain.path;
  // The careers list stood over the menu, which shows again.
  run.Click(l.X(kCareersCancelX), l.Y(kCareersCancelY));
  e2e::Shot menuLast;
  EXPECT_TRUE(ShowsWithin(
      run, "e2e-wave-17-menu.png", 20,
      [&](const e2e::Shot& s) { return Differing(menuThird, s) < s.width * s.height / 20; }, &menuLast))
      << "not back at the main menu: " << menuLast.path;
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kExitRow)));
  EXPECT_EQ(run.Wait(60), 0);
  EXPECT_EQ(run.Log().find("Store - "), std::string::npos) << "the store did not take the seeded file";
}

}  // namespace
