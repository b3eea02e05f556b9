// Guided training and the video lessons in the running program, as a new
// player meets them: the training offer before Quick Play, an exercise with
// its target area on the cloth and the trainer's box over the table after the
// shot; a lesson's video played from the list, its practice tried on the
// table and Escape back to the video under the movie bar.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/e2e/PlayHelpers.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/Skip.h"

namespace {

using namespace play;

// The training offer's box, and its places in fractions of the display.
constexpr double kOfferLeft = 0.2212, kOfferTop = 0.192;
constexpr double kCourseButtonX = kOfferLeft + 0.066;
inline double CourseRowY(int course) { return kOfferTop + 0.30 + course * 0.046 + 0.0215; }
constexpr double kTrainX = kOfferLeft + 0.46, kSkipX = kOfferLeft + 0.30, kOfferButtonsY = kOfferTop + 0.575;
constexpr int kVideoLessonsRow = 3;
// The lesson list: the left column's buttons, and Play.
constexpr double kLessonButtonX = (0.0913 + 0.1245) / 2;
inline double LessonRowY(int row) { return 0.1842 + row * 0.0534 + 0.0215; }
constexpr double kListPlayX = (0.7856 + 0.9116) / 2, kListPlayY = (0.8665 + 0.9277) / 2;
// The movie bar's Try Shot: the bar is centred near the bottom of the display.
constexpr double kTryShotX = (32768 - 35840 / 2 + (22500 + 31675) / 2) / 65536.0;
constexpr double kTryShotY = (65536 - 3327 - 3327 / 4 + (400 + 2900) / 2) / 65536.0;
constexpr double kBarCloseX = (32768 - 35840 / 2 + (10240 + 11968) / 2) / 65536.0;
constexpr double kBarFastForwardX = (32768 - 35840 / 2 + (20416 + 22144) / 2) / 65536.0;
// The bar's volume scroll bar.
constexpr double kVolumeLeft = (32768 - 35840 / 2 + 320) / 65536.0,
                 kVolumeRight = (32768 - 35840 / 2 + 9830) / 65536.0;
constexpr double kVolumeTop = (65536 - 3327 - 3327 / 4 + 900) / 65536.0,
                 kVolumeBottom = (65536 - 3327 - 3327 / 4 + 2400) / 65536.0;

// The target area's red laid over the cloth: red well above the cloth's
// green and the rails' browns.
inline bool ZoneRed(uint32_t p) { return Red(p) > 110 && Red(p) > 2 * Green(p) && Red(p) > 2 * Blue(p); }

e2e::Shot Settled(e2e::ProgramRun& run, const std::string& name, int seconds = 2) {
  run.WaitForLog("never logged", seconds);
  return run.Screenshot(name);
}

void Close(e2e::ProgramRun& run) {
  run.Signal(15);
  EXPECT_EQ(run.Wait(60), 0) << "the program did not close";
}

size_t MainMenu(e2e::ProgramRun& run) {
  const size_t at = run.WaitForLog("OpenMainMenu - main menu open", 180);
  if (at == std::string::npos || !run.FindWindow()) {
    ADD_FAILURE() << "the main menu never opened";
    return std::string::npos;
  }
  run.WaitForLog("never logged", 2);
  return at;
}

// Quick Play offers training; Cue Ball Spin's first exercise (forward spin)
// shows its target, the foot end's quarter, in red on the cloth, and after the
// shot the trainer's box stands over the table with the target still shown.
TEST(TrainingRun, TheTrainersBoxStandsOverTheTableWithItsTargetArea) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-training-message.log"};
  const size_t from = MainMenu(run);
  ASSERT_NE(from, std::string::npos);
  const Layout l(run);
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kQuickPlayRow)));
  ASSERT_NE(run.WaitForLog("gwTrain - the training offer is open (Quick Play)", 20, from), std::string::npos);
  Settled(run, "e2e-training-00-offer.png");
  run.Click(l.X(kCourseButtonX), l.Y(CourseRowY(4)));
  run.WaitForLog("never logged", 1);
  run.Click(l.X(kTrainX), l.Y(kOfferButtonsY));
  ASSERT_NE(run.WaitForLog("Trainer::StartExercise - exercise 6", 60, from), std::string::npos)
      << "Train did not start Cue Ball Spin";
  const e2e::Shot table = Settled(run, "e2e-training-01-forward-spin.png", 4);
  const int zone = table.Count(0.0, 0.0, 1.0, 1.0, ZoneRed);
  EXPECT_GT(zone, table.width * table.height / 200) << "no target area on the cloth: " << table.path;

  e2e::Shot aim, flight;
  ASSERT_TRUE(PlayShot(run, 1, from, &aim, &flight));
  ASSERT_NE(run.WaitForLog("Trainer box - Training", 60, from), std::string::npos) << "no trainer's box";
  const e2e::Shot box = WaitForBox(run, l, "e2e-training-02-box.png");
  ExpectBoxOverTheTable(box, l);
  EXPECT_GT(box.Count(0.0, 0.0, 1.0, 1.0, ZoneRed), table.width * table.height / 400)
      << "the target area is not shown around the box: " << box.path;
  run.Signal(15);
  run.Wait(30);
}

// Video Lessons with the offer passed by Skip: the list, Play of Aiming With
// Ghost Ball's first video, its end offering the practice, Try Shot loading
// the practice on the table, and Escape back to the video with Try Shot again.
TEST(TrainingRun, ALessonPlaysItsVideoThenTryShotAndEscapeBackToTheVideo) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-lesson-message.log"};
  const size_t from = MainMenu(run);
  ASSERT_NE(from, std::string::npos);
  const Layout l(run);
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kVideoLessonsRow)));
  ASSERT_NE(run.WaitForLog("gwTrain - the training offer is open (Video Lessons)", 20, from),
            std::string::npos);
  run.WaitForLog("never logged", 1);
  run.Click(l.X(kSkipX), l.Y(kOfferButtonsY));
  ASSERT_NE(run.WaitForLog("gwTrain - Skip to Video Lessons", 20, from), std::string::npos);
  Settled(run, "e2e-lesson-00-list.png");
  run.Click(l.X(kLessonButtonX), l.Y(LessonRowY(1)));
  run.WaitForLog("never logged", 1);
  run.Click(l.X(kListPlayX), l.Y(kListPlayY));
  ASSERT_NE(run.WaitForLog("VideoLesson::PlayLessonVideo - rh4_201_Complete.mp4", 30, from),
            std::string::npos);
  const e2e::Shot video = Settled(run, "e2e-lesson-01-video.png", 4);
  // The video's table fills the picture above the bar; no game scene under it.
  EXPECT_GT(video.Count(l.X(0.1), l.Y(0.1), l.X(0.9), l.Y(0.8), Cloth), video.width * video.height / 10)
      << video.path;
  ASSERT_NE(run.WaitForLog("VideoLesson::OnVideoFinished - the practice is offered", 60, from),
            std::string::npos);
  const e2e::Shot offered = Settled(run, "e2e-lesson-02-practice-offered.png");
  run.MoveTo(l.X(kTryShotX), l.Y(kTryShotY));
  run.Click(l.X(kTryShotX), l.Y(kTryShotY));
  const size_t practice = run.WaitForLog("VideoLesson::StartPractice - ", 30, from);
  ASSERT_NE(practice, std::string::npos) << "Try Shot loaded no practice: " << offered.path;
  EXPECT_NE(run.Log().find("ghost0.rhp", practice), std::string::npos);
  const e2e::Shot table = Settled(run, "e2e-lesson-03-practice.png", 4);
  EXPECT_GT(table.Count(0.0, 0.0, 1.0, 1.0, Cloth), table.width * table.height / 10) << table.path;
  // The practice's title shows in its light blue over the instructions' band.
  auto titleBlue = [](uint32_t p) {
    return std::abs(Red(p) - 0xAA) < 24 && std::abs(Green(p) - 0xBD) < 24 && Blue(p) > 220;
  };
  EXPECT_GT(table.Count(0.0, 0.0, 0.5, 0.035, titleBlue), 60) << "no practice title: " << table.path;
  // A shot, and U when the balls rest: the balls and the view as they were before it.
  e2e::Shot aim, flight;
  ASSERT_TRUE(PlayShot(run, 1, practice, &aim, &flight));
  const size_t rested = run.WaitForLog("Game::ProcessShotResult - result", 60, practice);
  ASSERT_NE(rested, std::string::npos) << "the practice shot never ended";
  const e2e::Shot played = Settled(run, "e2e-lesson-03a-played.png", 2);
  run.Key("u");
  ASSERT_NE(run.WaitForLog("Control, key = 85", 10, rested), std::string::npos);
  // The view's move back takes its time on a busy machine: the picture once
  // it has changed from the played one and stays.
  const e2e::Shot undone = play::ChangedAndSettled(run, played, played.width * played.height / 200,
                                                   "e2e-lesson-03b-undone.png", 30);
  EXPECT_LT(Differing(aim, undone) * 3, Differing(aim, played))
      << "U did not put the practice back: " << played.path << " " << undone.path;
  run.Key("Escape");
  ASSERT_NE(run.WaitForLog("FrameD3DApp::ResumeLessonVideo - back to the video", 20, practice),
            std::string::npos);
  const e2e::Shot back = Settled(run, "e2e-lesson-04-back-to-the-video.png");
  // The bar is back over the video's last picture, with Try Shot to press again.
  EXPECT_GT(Differing(table, back), back.width * back.height / 4) << back.path;
  EXPECT_LT(Differing(offered, back), back.width * back.height / 20) << back.path;
  // Close on the bar: the list again, on this lesson, where the focus (and
  // its cue pointer) stands too, not back on Introduction where it opened.
  run.Click(l.X(kBarCloseX), l.Y(kTryShotY));
  ASSERT_NE(run.WaitForLog("VideoLesson - the list is back on lesson 1", 20, practice), std::string::npos);
  const e2e::Shot again = Settled(run, "e2e-lesson-05-list-again.png");
  auto button = [&](const e2e::Shot& s, int row) {
    const double top = 0.1842 + row * 0.0534;
    return s.Count(l.X(0.0913), l.Y(top), l.X(0.1245), l.Y(top + 0.043),
                   [](uint32_t p) { return Red(p) > 150 && Blue(p) < 110; });
  };
  EXPECT_GT(button(again, 1), button(again, 0) + 20)
      << "the focus is not on the lesson at hand: " << again.path;
  run.Signal(15);
  run.Wait(30);
}

// The movie bar's volume handle: its leftmost column (window pixels) of
// light grey standing higher than the track's line, or -1.
int VolumeHandleLeft(const e2e::Shot& shot, const Layout& l) {
  const int x0 = (int)(l.X(kVolumeLeft) * shot.width) + 16, x1 = (int)(l.X(kVolumeRight) * shot.width) - 16;
  const int y0 = (int)(l.Y(kVolumeTop) * shot.height), y1 = (int)(l.Y(kVolumeBottom) * shot.height);
  for (int x = x0; x < x1; ++x) {
    int light = 0;
    for (int y = y0; y < y1; ++y) {
      const uint32_t p = shot.At(x, y);
      light += Red(p) > 170 && Green(p) > 170 && Blue(p) > 170 ? 1 : 0;
    }
    if (light * 2 > y1 - y0) return x;
  }
  return -1;
}

// The status text of a row of the list's left column: its light pixels.
int StatusPixels(const e2e::Shot& shot, const Layout& l, int row) {
  const double top = 0.1842 + row * 0.0534;
  return shot.Count(l.X(0.353), l.Y(top), l.X(0.4673), l.Y(top + 0.043), Bright);
}

// Kick Shot's one video watched to its end: its practice is offered and the
// lesson counts as complete in the list that Close brings back; Aiming With
// Ghost Ball's first video skipped with >> goes on to its second and leaves
// that lesson incomplete. On the way the volume handle is dragged and
// follows the pointer.
TEST(TrainingRun, ALessonWatchedToItsEndIsCompleteAndTheVolumeHandleFollowsTheDrag) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  run.SetPreference("Training", 2);  // the offer off: the entry opens the list
  run.SetPreference("Movie Volume", 50, true);
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-lesson-complete.log"};
  const size_t from = MainMenu(run);
  ASSERT_NE(from, std::string::npos);
  const Layout l(run);
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kVideoLessonsRow)));
  Settled(run, "e2e-lesson-complete-00-list.png", 3);
  run.Click(l.X(kLessonButtonX), l.Y(LessonRowY(8)));
  run.WaitForLog("never logged", 1);
  run.Click(l.X(kListPlayX), l.Y(kListPlayY));
  const size_t played = run.WaitForLog("VideoLesson::PlayLessonVideo - rh4_301_Complete.mp4", 30, from);
  ASSERT_NE(played, std::string::npos);
  const e2e::Shot before = Settled(run, "e2e-lesson-complete-01-video.png", 2);
  // The handle (at half volume) pressed and dragged 20 pixels to the left:
  // it follows the pointer, and the volume falls by the share of the track.
  const int handle = VolumeHandleLeft(before, l);
  ASSERT_GT(handle, 0) << "no volume handle: " << before.path;
  const int handleY = (int)((l.Y(kVolumeTop) + l.Y(kVolumeBottom)) / 2 * before.height);
  run.MoveTo((handle + 6.0) / before.width, (double)handleY / before.height);
  run.Button(1, true);
  for (int i = 0; i < 4; ++i) run.MoveBy(-5, 0);
  run.Button(1, false);
  const e2e::Shot dragged = Settled(run, "e2e-lesson-complete-02-volume.png", 1);
  EXPECT_NEAR(VolumeHandleLeft(dragged, l), handle - 20, 3) << dragged.path;

  // The video's end offers the practice; Close brings the list back, the lesson complete.
  ASSERT_NE(run.WaitForLog("VideoLesson::OnVideoFinished - the practice is offered", 60, played),
            std::string::npos);
  run.Click(l.X(kBarCloseX), l.Y(kTryShotY));
  const size_t back = run.WaitForLog("VideoLesson - the list is back on lesson 8", 20, played);
  ASSERT_NE(back, std::string::npos);
  const e2e::Shot list = Settled(run, "e2e-lesson-complete-03-list.png", 2);
  // "Complete" is two letters shorter than its neighbours' "Incomplete".
  EXPECT_LT(StatusPixels(list, l, 8) * 10, StatusPixels(list, l, 9) * 9) << list.path;
  EXPECT_GT(StatusPixels(list, l, 8), 20) << list.path;

  // Ghost Ball's first video and >>: its second video, the lesson not complete.
  run.Click(l.X(kLessonButtonX), l.Y(LessonRowY(1)));
  run.WaitForLog("never logged", 1);
  run.Click(l.X(kListPlayX), l.Y(kListPlayY));
  const size_t ghost = run.WaitForLog("VideoLesson::PlayLessonVideo - rh4_201_Complete.mp4", 30, back);
  ASSERT_NE(ghost, std::string::npos);
  run.WaitForLog("never logged", 2);
  run.Click(l.X(kBarFastForwardX), l.Y(kTryShotY));
  const size_t second = run.WaitForLog("VideoLesson::PlayLessonVideo - rh4_201b_Complete.mp4", 20, ghost);
  ASSERT_NE(second, std::string::npos) << ">> did not go on to the next video";
  run.WaitForLog("never logged", 2);
  run.Click(l.X(kBarCloseX), l.Y(kTryShotY));
  ASSERT_NE(run.WaitForLog("VideoLesson - the list is back on lesson 1", 20, second), std::string::npos);
  const e2e::Shot again = Settled(run, "e2e-lesson-complete-04-list.png", 2);
  EXPECT_GT(StatusPixels(again, l, 1) * 10, StatusPixels(again, l, 8) * 11) << again.path;
  Close(run);
  EXPECT_EQ(run.Preference("Video Lessons"), 1 << 8) << "only Kick Shot is complete";
  const int64_t volume = run.Preference("Movie Volume");
  EXPECT_GT(volume, 5);
  EXPECT_LT(volume, 40) << "20 of the track's pixels took little of the volume";
}

// Quit Training from the first exercise: the offer that started the
// training comes back (opened for Quick Play), and its Skip still leads to
// Quick Play's set-up, not the main menu.
TEST(TrainingRun, QuitTrainingGoesBackToTheOfferThatStartedIt) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-training-quit.log"};
  const size_t from = MainMenu(run);
  ASSERT_NE(from, std::string::npos);
  const Layout l(run);
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kQuickPlayRow)));
  const size_t offer = run.WaitForLog("gwTrain - the training offer is open (Quick Play)", 20, from);
  ASSERT_NE(offer, std::string::npos);
  run.WaitForLog("never logged", 1);
  run.Click(l.X(kTrainX), l.Y(kOfferButtonsY));
  const size_t exercise = run.WaitForLog("Trainer::StartExercise - exercise 0", 60, offer);
  ASSERT_NE(exercise, std::string::npos) << "Train did not start the first exercise";
  Settled(run, "e2e-training-quit-00-exercise.png", 3);
  size_t asked = std::string::npos;
  for (int attempt = 0; attempt < 10 && asked == std::string::npos; ++attempt) {
    run.Key("q", true);
    asked = run.WaitForLog("Message box - Quit Training", 10, exercise);
  }
  ASSERT_NE(asked, std::string::npos) << "Ctrl+Q asked nothing";
  WaitForBox(run, l, "e2e-training-quit-01-asked.png");
  run.Key("Return");
  const size_t again = run.WaitForLog("Trainer - the training offer is back (opener 0)", 30, asked);
  ASSERT_NE(again, std::string::npos) << "Quit Training did not bring the offer back";
  EXPECT_EQ(run.Log().find("OpenMainMenu - main menu open", asked), std::string::npos)
      << "the main menu came instead of the offer";
  const e2e::Shot back = Settled(run, "e2e-training-quit-02-offer-again.png", 2);
  EXPECT_FALSE(back.pixels.empty());
  run.Click(l.X(kSkipX), l.Y(kOfferButtonsY));
  EXPECT_NE(run.WaitForLog("gwTrain - Skip to Quick Play", 20, again), std::string::npos)
      << "Skip from the offer again did not lead to Quick Play";
  run.Signal(15);
  run.Wait(30);
}

// A program folder of the test's own: the build's content linked in, one
// file left out, the executable copied (it finds its folder through its own path).
std::string ProgramFolderWithout(const std::string& game, const std::string& root,
                                 const std::string& missing) {
  namespace fs = std::filesystem;
  for (auto it = fs::recursive_directory_iterator(game); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path rel = fs::relative(it->path(), game);
    const fs::path to = fs::path(root) / rel;
    if (rel == missing) continue;
    if (it->is_directory())
      fs::create_directories(to);
    else if (rel == "rackhall4")
      fs::copy_file(it->path(), to);
    else
      fs::create_symlink(it->path(), to);
  }
  return root + "/rackhall4";
}

// Text in the list's status column: the white of a Complete or Incomplete,
// or the grey of an unavailable lesson.
inline bool WhiteText(uint32_t p) { return Red(p) > 230 && Green(p) > 230 && Blue(p) > 230; }
inline bool GreyText(uint32_t p) {
  return Red(p) > 120 && Red(p) < 170 && std::abs(Red(p) - Green(p)) < 12 && std::abs(Red(p) - Blue(p)) < 12;
}

// With one lesson's video not installed, the list marks that lesson (grey,
// "Unavailable") and not its neighbours, and Play on it puts up a box that
// names the file instead of doing nothing; the list stays under the box.
// The list's Play and Cancel captions are light on their dark buttons.
TEST(TrainingRun, AMissingLessonVideoIsMarkedInTheListAndNamedInABox) {
  const std::string game = rhtest::BinaryDir() + "/game";
  const std::string missing = "movie/lesson/rh4_403_Complete.mp4";  // "Stop Shot", lesson 13
  if (!std::filesystem::exists(std::filesystem::path(game) / missing)) RH_SKIP() << "no built program folder";
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  rhtest::TempDir folder;
  run.UseProgram(ProgramFolderWithout(game, folder.str(), missing));
  run.SkipFirstStart();
  run.SetPreference("Training", 2);  // the offer off: the entry opens the list
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-lesson-missing.log"};
  const size_t from = MainMenu(run);
  ASSERT_NE(from, std::string::npos);
  const Layout l(run);
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kVideoLessonsRow)));
  const e2e::Shot list = Settled(run, "e2e-lesson-missing-00-list.png", 3);
  ASSERT_FALSE(list.pixels.empty());
  // Row 1 of the right column is lesson 13, row 0 lesson 12.
  auto status = [&](int row, auto test) {
    const double top = 0.1842 + row * 0.0534;
    return list.Count(l.X(0.8022), l.Y(top), l.X(0.9165), l.Y(top + 0.043), test);
  };
  EXPECT_GT(status(1, GreyText), 20) << "lesson 13 is not marked: " << list.path;
  EXPECT_LT(status(1, WhiteText), 5) << list.path;
  EXPECT_GT(status(0, WhiteText), 20) << "lesson 12 lost its status: " << list.path;
  // Play and Cancel read light on the glass.
  EXPECT_GT(list.Count(l.X(0.7856), l.Y(0.8665), l.X(0.9116), l.Y(0.9277), Bright), 30)
      << "Play's caption does not show: " << list.path;
  EXPECT_GT(list.Count(l.X(0.6353), l.Y(0.8665), l.X(0.7612), l.Y(0.9277), Bright), 30)
      << "Cancel's caption does not show: " << list.path;

  run.Click(l.X((0.5405 + 0.5737) / 2), l.Y(LessonRowY(1)));
  run.WaitForLog("never logged", 1);
  const size_t played = run.Log().size();
  run.Click(l.X(kListPlayX), l.Y(kListPlayY));
  const size_t box =
      run.WaitForLog("Message box - Video Missing - The lesson video \"rh4_403_Complete.mp4\"", 20, played);
  ASSERT_NE(box, std::string::npos) << "Play on the missing video put up no box naming it";
  WaitForBox(run, l, "e2e-lesson-missing-01-box.png");
  EXPECT_EQ(run.Log().find("VideoLesson::PlayLessonVideo - rh4_403", played), std::string::npos);
  run.Key("Return");
  const e2e::Shot after = Settled(run, "e2e-lesson-missing-02-after.png", 2);
  EXPECT_LT(Differing(list, after), after.width * after.height / 20)
      << "the list did not stay: " << after.path;
  run.Signal(15);
  run.Wait(30);
}

}  // namespace
