// Guided training through the program's trainer, its boxes and the training
// offer: the judgements of shot outcomes, the courses, the aids, the answers
// of the boxes, the offer's texts and its Skip, and the main menu's redirect.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/FrameD3DApp.h"
#include "app/game/FrontEndLink.h"
#include "app/game/GameFrame.h"
#include "app/keys/KeyControl.h"
#include "engine/prefs/UserPrefs.h"
#include "program/ProgramLinks.h"
#include "program/ProgramTraining.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "training/Trainer.h"
#include "training/TrainerText.h"
#include "training/TrainingHost.h"
#include "training/gwTrain.h"
#include "ui/frontend/feMsgLayout.h"
#include "ui/frontend/gwMainMenu.h"
#include "ui/frontend/gwMsgBox.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiPictureButton.h"

namespace {

using trainer::kMessages;

// Stands in for the front end and keeps the ids it is sent. The Quit Training answer arrives here
// as 15, and the box test then hands that code to ProcessResult itself.
struct Prompts : FrontEndLink {
  std::vector<int> ids;
  void SetPendingCommand(int id) override { ids.push_back(id); }
};

// Puts the fixture's own dialog manager, preferences, frame and keys behind the program's globals,
// so the trainer and its boxes work on objects a test can inspect. The previous manager and
// preferences are put back afterwards; the other globals go back to null.
class Training : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    savedManager = g_DlgMan;
    savedPrefs = g_UserPrefs;
    g_DlgMan = &man;
    g_UserPrefs = &prefs;
    g_GameFrame = &frame;
    g_KeyControl = &keys;
    SetFrontEndLink(&prompts);
    host.emplace(&ProgramTrainingHostLink());
  }
  // The trainer goes first, while the preferences and the host link are still in place, because
  // its destructor writes the Track Type and Auto Distance back. The delete does nothing if the
  // test has already deleted it, as the destructor clears g_Trainer. The dialogs are popped and
  // freed before g_DlgMan stops pointing at their manager.
  void TearDown() override {
    delete g_Trainer;
    host.reset();
    man.PopAll(true);
    man.DeleteDeferred();
    SetFrontEndLink(nullptr);
    g_KeyControl = nullptr;
    g_GameFrame = nullptr;
    g_DlgMan = savedManager;
    g_UserPrefs = savedPrefs;
    UiFixture::TearDown();
  }
  // The trainer registers itself in g_Trainer, so callers may drop the returned pointer and delete
  // the global instead. The leading 0 is the opener, which the box test reads back from the offer
  // that returns.
  Trainer* Start(int course) { return new Trainer(0, course, &display, nullptr, nullptr); }
  // The trainer at the exercise, its used fields clear.
  Trainer* At(int exercise) {
    // Finds the course whose range holds the exercise, then steps forward from its first one:
    // exercise 8 lies in course 4, which starts at 6, so it takes two steps.
    int course = 0;
    for (int c = 0; c < 5; ++c)
      if (exercise >= Trainer::FirstExercise(c) && exercise <= Trainer::LastExercise(c)) course = c;
    // A trainer that already exists is used as it stands, with its course, phase and used aids.
    // Delete it before asking for an earlier exercise, another course or a fresh state.
    Trainer* t = g_Trainer ? g_Trainer : Start(course);
    while (t->GetExercise() != exercise) t->NextExercise();
    return t;
  }
  // The id check guards the cast: with no dialog open, or with the training offer on top, the
  // result is null.
  gwMsgBox* TopBox() const {
    uiDlg* top = man.GetTop();
    return top && top->GetId() == 1031 ? static_cast<gwMsgBox*>(top) : nullptr;
  }
  // Presses a button of the top box: 1 is the first, 2 the second and any other number the third,
  // which the tests call 11. The assertion leaves just this helper when no box is open; the test
  // itself runs on.
  void Answer(int answer) {
    gwMsgBox* box = TopBox();
    ASSERT_NE(box, nullptr);
    const fe::MsgBoxIds& ids = box->Controls().ids;
    const int id = answer == 1 ? ids.firstSmall : answer == 2 ? ids.secondSmall : ids.thirdSmall;
    box->NotifyMsg(WM_COMMAND, uint32_t(id), 0);
  }

  uiDlgMan man{nullptr};
  UserPrefs prefs;
  GameFrame frame;
  KeyControl keys;
  Prompts prompts;
  uiDlgMan* savedManager = nullptr;
  UserPrefs* savedPrefs = nullptr;
  // Optional so that the link is installed in SetUp, after the globals are set, and can be removed
  // at a chosen point in TearDown.
  std::optional<ScopedLink<TrainingHost>> host;
};

// A shot with the 0x2 bit set in one pocket, which the judgements take as the pot. The pocket
// matters: exercise 14 wants 2, while 0 and 15 want 3.
TrainerShot Made(int pocket = 3) {
  TrainerShot s;
  s.pocket[pocket] = 0x2;
  s.halfLength = 50.0;
  return s;
}
// A shot with no pocket set. The argument fills entry 1 of firstCushion, which tells a thick hit
// from a thin one: in exercise 0 cushion 5 means thick and 3 thin, in exercise 2 the other way
// round.
TrainerShot Missed(int firstCushionOfOne = -1) {
  TrainerShot s;
  s.firstCushion[1] = firstCushionOfOne;
  s.halfLength = 50.0;
  return s;
}

TEST_F(Training, JudgementsGiveTheExactMessageOrAPass) {
  using namespace trainer;
  // Takes the shot by value and returns the changed copy, so a row can adjust a few fields inside
  // the initializer list.
  auto with = [](TrainerShot s, auto change) {
    change(s);
    return s;
  };
  struct Case {
    int exercise;
    TrainerShot shot;
    int message;  // -1: passed
  };
  // Equal to the halfLength that Made and Missed set, so the z values below read as fractions of
  // it.
  const double L = 50.0;
  // Several rows break more than one rule or sit close to a limit, so they fix the order of the
  // checks as well as the limits. In the stroke exercise z = -25 passes with one contact, while
  // -20 fails, as too easy with one contact and too hard with two. An x of -6.0 passes and 6.5
  // does not. In exercise 6 z = 37.5 passes and 35 fails, and there a single contact turns "not
  // forward" into "too far".
  const std::vector<Case> cases = {
      {0, Made(), -1},
      {0, Missed(5), MSG_THICK},
      {0, Missed(3), MSG_THIN},
      {0, Missed(-1), MSG_MISSED},
      {0, Made(2), MSG_MISSED},
      {2, Missed(3), MSG_THICK},
      {2, Missed(5), MSG_THIN},
      {4, Missed(5), MSG_THICK},
      // The stroke exercise, checked in order.
      {5, with(Missed(), [](TrainerShot& s) { s.firstCushion[0] = -1; }), MSG_EASY},
      {5,
       with(Missed(),
            [&](TrainerShot& s) { s.firstCushion[0] = 5, s.contacts = 2, s.z = -0.6 * L, s.touched[3] = 1; }),
       MSG_FAR_RAIL},
      {5,
       with(Missed(),
            [&](TrainerShot& s) {
              // Cushion, contacts and z are those of the row that passes below, so the scratch is
              // what brings the far rail message.
              s.firstCushion[0] = 5, s.contacts = 2, s.z = -0.6 * L, s.scratched = true;
            }),
       MSG_FAR_RAIL},
      {5, with(Missed(), [&](TrainerShot& s) { s.firstCushion[0] = 4, s.contacts = 2, s.z = -0.6 * L; }),
       MSG_FAR_RAIL},
      {5,
       with(Missed(),
            [&](TrainerShot& s) { s.firstCushion[0] = 5, s.contacts = 2, s.z = -0.6 * L, s.x = 6.5; }),
       MSG_CENTRE},
      {5, with(Missed(), [&](TrainerShot& s) { s.firstCushion[0] = 5, s.contacts = 3, s.z = -0.6 * L; }),
       MSG_HARD},
      {5,
       with(Missed(),
            [&](TrainerShot& s) { s.firstCushion[0] = 5, s.contacts = 2, s.z = -0.6 * L, s.x = -6.0; }),
       -1},
      {5, with(Missed(), [&](TrainerShot& s) { s.firstCushion[0] = 5, s.contacts = 1, s.z = -0.5 * L; }), -1},
      {5, with(Missed(), [&](TrainerShot& s) { s.firstCushion[0] = 5, s.contacts = 2, s.z = -0.4 * L; }),
       MSG_HARD},
      {5, with(Missed(), [&](TrainerShot& s) { s.firstCushion[0] = 5, s.contacts = 1, s.z = -0.4 * L; }),
       MSG_EASY},
      // Spin: miscue first, then the pot, then where the cue ball stopped.
      {6, with(Made(), [](TrainerShot& s) { s.miscue = true; }), MSG_MISCUE},
      {6, Missed(), MSG_MISSED},
      {6, with(Made(), [&](TrainerShot& s) { s.z = 0.75 * L; }), -1},
      {6, with(Made(), [&](TrainerShot& s) { s.z = 0.7 * L; }), MSG_NOT_FORWARD},
      {6, with(Made(), [&](TrainerShot& s) { s.z = 0.7 * L, s.contacts = 1; }), MSG_FORWARD_TOO_FAR},
      {7, with(Made(), [&](TrainerShot& s) { s.z = -0.75 * L; }), -1},
      {7, with(Made(), [&](TrainerShot& s) { s.z = -0.5 * L; }), MSG_NOT_DRAWN},
      {7, with(Made(), [&](TrainerShot& s) { s.z = -0.5 * L, s.contacts = 2; }), MSG_DREW_TOO_FAR},
      {8, with(Made(), [&](TrainerShot& s) { s.pocket[2] |= 1; }), -1},
      {8, with(Made(), [&](TrainerShot& s) { s.pocket[3] |= 1; }), -1},
      {8, with(Made(), [&](TrainerShot& s) { s.touched[5] = 1; }), MSG_TOO_FAR_LEFT},
      {8, Made(), MSG_NOT_LEFT},
      {14, Made(2), -1},
      {14, Made(3), MSG_MISSED},
      {15, Made(3), -1},
      {15, Made(2), MSG_MISSED},
      {16, with(Made(), [&](TrainerShot& s) { s.trackingForce = 50.0, s.z = -0.9 * L; }), MSG_NOT_ADJUSTED},
      {16, with(Missed(), [&](TrainerShot& s) { s.trackingForce = 40.0; }), MSG_MISSED},
      {16, with(Made(), [&](TrainerShot& s) { s.trackingForce = 40.0, s.z = -0.8 * L; }), -1},
      {16, with(Made(), [&](TrainerShot& s) { s.trackingForce = 40.0, s.z = 0.0; }), MSG_NOT_BACK},
      {16, with(Made(), [&](TrainerShot& s) { s.trackingForce = 40.0, s.z = 0.0, s.contacts = 1; }),
       MSG_TOO_MUCH_DRAW},
  };
  for (const Case& c : cases) {
    Trainer* t = At(c.exercise);
    // The baseline for exercise 16: a shot with a force of 50 counts as not adjusted even though
    // it pots the ball, while 40 lets the judgement go on to the pot and the cue ball's position.
    t->initialTrackingForce = 50.0;
    const char* diagnosis = "";
    // 204 is a pass and 205 a failure. The diagnosis is compared for failures alone.
    const int result = t->Judge(c.shot, &diagnosis);
    if (c.message < 0) {
      EXPECT_EQ(result, 204) << "exercise " << c.exercise;
    } else {
      EXPECT_EQ(result, 205) << "exercise " << c.exercise;
      EXPECT_STREQ(diagnosis, kMessages[c.message]) << "exercise " << c.exercise;
    }
    // Each row needs a new trainer, since At would otherwise hand back this one.
    delete g_Trainer;
  }
  // The aids: used or not.
  for (int e : {9, 10, 11}) {
    // In these exercises the aid decides and the shot does not: a made shot fails before the aid
    // is used, and a missed one passes after it.
    Trainer* t = At(e);
    const char* diagnosis = "";
    EXPECT_EQ(t->Judge(Made(), &diagnosis), 205);
    EXPECT_STREQ(diagnosis, kMessages[e == 9    ? MSG_NOT_ZOOMED
                                      : e == 10 ? MSG_NO_OVERHEAD
                                                : MSG_NO_WALK_BACK]);
    t->NoteAidUsed(e == 9 ? TRAINER_AID_ZOOM : e == 10 ? TRAINER_AID_OVERHEAD : TRAINER_AID_WALK_BACK);
    EXPECT_EQ(t->Judge(Missed(), &diagnosis), 204) << e;
    delete g_Trainer;
  }
  // The table compares with kMessages itself and would still match if a text changed, so one
  // message is checked word for word.
  EXPECT_EQ(std::string(kMessages[MSG_MISSED]), "You missed the shot. Try again.");
}

// These two exercises take up to two shots. The first without the aid gives 0 and moves the phase
// from 0 to 1; the second passes whether or not the aid was used, and GetAidUsed tells the two
// apart.
TEST_F(Training, ReplayAndUndoCountTheirShots) {
  for (int e : {12, 13}) {
    const int aid = e == 12 ? TRAINER_AID_REPLAY : TRAINER_AID_UNDO;
    // Shot without the aid: nothing shown; the second shot passes, aid not used.
    Trainer* t = At(e);
    const char* d = "";
    EXPECT_EQ(t->Judge(Missed(), &d), 0);
    EXPECT_EQ(t->GetPhase(), 1);
    EXPECT_EQ(t->Judge(Missed(), &d), 204);
    EXPECT_EQ(t->GetAidUsed(), 0);
    // Then the box offers only OK, which restarts the exercise.
    t->ProcessResult(204);
    ASSERT_NE(TopBox(), nullptr);
    // Exercises are numbered 0 to 16, so entries 17 and 18 are separate texts, shown when replay
    // or undo was passed without its aid.
    EXPECT_STREQ(TopBox()->Body(), trainer::kPassed[e == 12 ? 17 : 18].text);
    for (uiPictureButton* b : TopBox()->Controls().buttons[1])
      EXPECT_FALSE(b && b->IsWindowVisible()) << "no second button";
    Answer(1);
    EXPECT_EQ(t->GetExercise(), e);
    EXPECT_EQ(t->GetPhase(), 0);
    // Used before the first shot: passed at once with the aid used.
    t->NoteAidUsed(aid);
    EXPECT_EQ(t->Judge(Missed(), &d), 204);
    EXPECT_EQ(t->GetAidUsed(), 1);
    // Used between the shots: the second passes with the aid used.
    delete g_Trainer;
    // A new trainer, because the old one would come back with its aid already marked as used.
    t = At(e);
    EXPECT_EQ(t->Judge(Missed(), &d), 0);
    t->NoteAidUsed(aid);
    EXPECT_EQ(t->Judge(Missed(), &d), 204);
    EXPECT_EQ(t->GetAidUsed(), 1);
    delete g_Trainer;
  }
}

TEST_F(Training, CoursesAidsAndTargetZones) {
  // Course numbers do not follow exercise numbers: course 1 covers 9 to 12, course 2 just 5, and
  // course 4 covers 6 to 8. Together the ranges take in 0 to 16 once each.
  const int first[5] = {0, 9, 5, 13, 6}, last[5] = {4, 12, 5, 16, 8};
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(Trainer::FirstExercise(c), first[c]);
    EXPECT_EQ(Trainer::LastExercise(c), last[c]);
    Trainer* t = Start(c);
    EXPECT_EQ(t->GetExercise(), first[c]);
    EXPECT_EQ(t->IsCourseComplete(), c == 2) << "course 2's first exercise is its last";
    // Set again in each round so that the bits of earlier courses do not pile up. Completion keeps
    // 0x1 and adds 0x2 and the course's own bit: course 2 gives 0x1 + 0x2 + 0x40 = 0x43.
    prefs.Set(UP_TRAINING, 1);
    t->MarkCourseComplete();
    EXPECT_EQ(prefs.Get(UP_TRAINING), 1 | 0x2 | (0x10 << c));
    delete g_Trainer;
  }
  EXPECT_EQ(g_Trainer, nullptr);
  // The expected aid flags as 32-bit words: flag 47 is bit 15 of m1, and flag 58 is bit 26.
  struct Aids {
    int exercise;
    uint32_t m0, m1;
  } aids[] = {{0, 0, 1u << (47 - 32)},
              {12, (1u << 2) | (1u << 3) | (1u << 11), 1u << 15},
              {13, (1u << 2) | (1u << 3) | (1u << 10) | (1u << 11), 1u << 15},
              {14, (1u << 2) | (1u << 3) | (1u << 11), (1u << 15) | (1u << (58 - 32))},
              {16, (1u << 2) | (1u << 3) | (1u << 11), (1u << 15) | (1u << 2) | (1u << 8)}};
  for (const Aids& a : aids) {
    Trainer* t = At(a.exercise);
    // Filled with 9 to show that GetAidFlags overwrites all three words; if it merely added bits,
    // the last word would stay 9.
    uint32_t m[3] = {9, 9, 9};
    t->GetAidFlags(m);
    EXPECT_EQ(m[0], a.m0) << a.exercise;
    EXPECT_EQ(m[1], a.m1) << a.exercise;
    EXPECT_EQ(m[2], 0u);
    delete g_Trainer;
  }
  // Indexed by exercise: 5 to 8 and 16 have a target zone, the rest give 0.
  const int zones[17] = {0, 0, 0, 0, 0, 1, 2, 3, 2, 0, 0, 0, 0, 0, 0, 0, 3};
  for (int e = 0; e < 17; ++e) {
    EXPECT_EQ(At(e)->GetTargetZone(), zones[e]) << e;
    delete g_Trainer;
  }
  // The trainer keeps the Track Type and Auto Distance and gives them back.
  prefs.Set(UP_TRACK_TYPE, 3);
  prefs.Set(UP_AUTO_DISTANCE, 7);
  Start(0);
  EXPECT_EQ(prefs.Get(UP_TRACK_TYPE), 1);
  // Changed during the training, so the 7 found after the delete must come from the value saved at
  // the start.
  prefs.Set(UP_AUTO_DISTANCE, 0);
  delete g_Trainer;
  EXPECT_EQ(prefs.Get(UP_TRACK_TYPE), 3);
  EXPECT_EQ(prefs.Get(UP_AUTO_DISTANCE), 7);
}

TEST_F(Training, TheBoxesAnswersGoWhereTheyShould) {
  Trainer* t = Start(0);
  // Passed: Next Exercise goes on.
  t->ProcessResult(204);
  ASSERT_NE(TopBox(), nullptr);
  EXPECT_STREQ(TopBox()->Title(), "Training");
  EXPECT_STREQ(TopBox()->Body(),
               "You made the shot! Let's try something a little harder but with an aiming aid.");
  EXPECT_TRUE(TopBox()->SceneFlag()) << "the table shows through";
  Answer(1);
  EXPECT_EQ(t->GetExercise(), 1);
  // Failed: OK leaves it, Quit Training asks, Skip Exercise goes on.
  const char* d = "";
  t->Judge(Missed(5), &d);
  t->ProcessResult(205);
  Answer(1);
  EXPECT_EQ(t->GetExercise(), 1);
  t->ProcessResult(205);
  Answer(2);
  // Quit Training does not quit by itself. It posts command 15, and the question appears once that
  // code reaches ProcessResult.
  EXPECT_EQ(prompts.ids, std::vector<int>{15});
  t->ProcessResult(205);
  Answer(11);
  EXPECT_EQ(t->GetExercise(), 2);
  // The quit question: No stays; Yes ends the game at the next frame and
  // brings back the offer that started the training.
  t->ProcessResult(15);
  EXPECT_STREQ(TopBox()->Body(), "Are you sure you want to quit training?");
  Answer(2);
  EXPECT_FALSE(frame.quitGameRequest);
  t->ProcessResult(15);
  Answer(1);
  EXPECT_TRUE(frame.quitGameRequest);
  ASSERT_NE(man.GetTop(), nullptr);
  ASSERT_EQ(man.GetTop()->GetId(), gwTrain::kDialogId);
  EXPECT_EQ(static_cast<gwTrain*>(man.GetTop())->GetOpener(), 0);
  EXPECT_EQ(g_Trainer, t) << "the trainer is still there while its box's handler runs";
  // Cleared so that the check at the end of the course proves that path sets the request again.
  frame.quitGameRequest = false;
  // Unknown codes open nothing.
  man.PopAll(true);
  t->ProcessResult(99);
  EXPECT_EQ(man.GetTop(), nullptr);
  // The end of a course: complete, the offer back with the same opener, the game ended later.
  while (t->GetExercise() != 4) t->NextExercise();
  // Reset so the result shows what finishing adds. Exercise 4 is the last of course 0, so the
  // first button completes the course instead of going on: 0x1 becomes 0x13.
  prefs.Set(UP_TRAINING, 1);
  t->ProcessResult(204);
  Answer(1);
  EXPECT_EQ(prefs.Get(UP_TRAINING), 1 | 0x2 | 0x10);
  ASSERT_NE(man.GetTop(), nullptr);
  ASSERT_EQ(man.GetTop()->GetId(), gwTrain::kDialogId);
  EXPECT_EQ(static_cast<gwTrain*>(man.GetTop())->GetOpener(), 0);
  EXPECT_TRUE(frame.quitGameRequest);
  EXPECT_EQ(g_Trainer, t);
}

// The zeroed buffer yields an empty string if no text is written.
std::string Text(uiWnd* w) {
  char text[512] = {};
  w->GetWindowText(text, sizeof text);
  return text;
}

// The offer selects the first course whose bit, 0x10 shifted by its number, is unset, or the last
// course when all are done. With 0x10, 0x20 and 0x80 set, course 2 is the first gap. Title and
// body depend on course 0 alone: 0x20 without 0x10 still gives "Training Recommended".
TEST_F(Training, TheOfferShowsItsTextsAndSelectsByPreference) {
  struct Case {
    int pref;
    const char* title;
    int selected;
  } cases[] = {{0x1, "Training Recommended", 0},
               {0x1 | 0x10, "Training", 1},
               {0x1 | 0x10 | 0x20 | 0x80, "Training", 2},
               {0x1 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100, "Training", 4},
               {0x20, "Training Recommended", 0}};
  for (const Case& c : cases) {
    prefs.Set(UP_TRAINING, c.pref);
    auto* offer = new gwTrain(2);
    ASSERT_TRUE(offer->CreateDlg(&display, nullptr, nullptr, nullptr));
    man.Push(offer, 0);
    EXPECT_EQ(Text(offer->Title()), c.title);
    // Searching backwards from position 0 can match just at the start, so this is a test for the
    // opening words.
    EXPECT_EQ(
        Text(offer->Body()).rfind(c.pref & 0x10 ? "Do you want to train more?" : "Welcome to Rackhall.\n", 0),
        0u);
    EXPECT_EQ(offer->GetSelected(), c.selected) << c.pref;
    EXPECT_EQ(offer->CourseButton(c.selected)->GetCheck(), 1);
    for (int k = 0; k < 5; ++k)
      EXPECT_EQ(Text(offer->Status(k)), c.pref & (0x10 << k) ? "Complete" : "Incomplete");
    man.PopAll(true);
  }
}

// Kept outside the fixture because the skip opener is a plain function that cannot capture a
// test's variables. It outlives a test, so the test clears it first.
std::vector<int> g_skipped;
bool RecordSkip(int opener) {
  g_skipped.push_back(opener);
  return true;
}

TEST_F(Training, SkipOpensTheChosenScreenAndSkipTurnOffStopsTheOffer) {
  gwTrain::SetSkipOpener(RecordSkip);
  g_skipped.clear();
  prefs.Set(UP_TRAINING, 0x1 | 0x10);
  // EXPECT rather than ASSERT, since a failed ASSERT returns without a value and this lambda must
  // return the offer.
  auto open = [&](int opener) {
    auto* offer = new gwTrain(opener);
    EXPECT_TRUE(offer->CreateDlg(&display, nullptr, nullptr, nullptr));
    man.Push(offer, 0);
    return offer;
  };
  open(3)->NotifyMsg(WM_COMMAND, gwTrain::ID_SKIP, 0);
  EXPECT_EQ(prefs.Get(UP_TRAINING), 0x11);
  open(1)->NotifyMsg(WM_COMMAND, gwTrain::ID_SKIP_TURN_OFF, 0);
  // Turning the offer off swaps 0x1 for 0x2 and keeps the completed courses, so 0x11 becomes 0x12.
  // The plain Skip before it left the value alone.
  EXPECT_EQ(prefs.Get(UP_TRAINING), 0x12);
  open(7)->NotifyMsg(WM_COMMAND, gwTrain::ID_SKIP, 0);
  EXPECT_EQ(g_skipped, (std::vector<int>{3, 1})) << "an opener outside 0-3 opens nothing";
  // A course button selects it; Train starts the trainer on it.
  gwTrain* offer = open(0);
  offer->NotifyMsg(WM_COMMAND, uint32_t(gwTrain::kCourseButtonIds[3]), 0);
  EXPECT_EQ(offer->GetSelected(), 3);
  offer->NotifyMsg(WM_COMMAND, gwTrain::ID_TRAIN, 0);
  ASSERT_NE(g_Trainer, nullptr);
  EXPECT_EQ(g_Trainer->GetCourse(), 3);
  // Course 3 begins at exercise 13, so Train starts at the course's first exercise.
  EXPECT_EQ(g_Trainer->GetExercise(), 13);
  // The opener is static and would otherwise still call RecordSkip in later tests.
  gwTrain::SetSkipOpener(nullptr);
}

}  // namespace
