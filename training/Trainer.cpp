/*
 * Runs the pool training courses: it loads one exercise at a time, judges the shot played in it
 * and steers the player on, back or out. Control goes round a loop: StartExercise loads the table,
 * CheckShot gathers the facts with ReadShot and has Judge turn them into a code, the posted prompt
 * comes back through ProcessResult as a message box, and OnMessageBoxResult acts on the button.
 * Judge's codes are 204 for passed, 205 for failed and 0 for no verdict yet. The aid counters,
 * m_Phase and m_LastResult carry state between these steps, so each must be set before the next
 * step reads it.
 */
#include "training/Trainer.h"

#include <cmath>
#include <cstdio>

#include "dialogs/commands/PendingCommand.h"
#include "dialogs/status/gwStatus.h"
#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "engine/prefs/UserPrefs.h"
#include "match/control/Control.h"
#include "match/control/GameStates.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "match/game/GameStack.h"
#include "physics/table/TableData.h"
#include "training/TrainerText.h"
#include "training/TrainingHost.h"
#include "training/gwMsgTrainer.h"
#include "training/gwTrain.h"
#include "ui/toolkit/uiDlgMan.h"

// Set by the constructor and cleared by the destructor. GameEnded deletes through it, so a trainer
// that lives until then must have been made with new.
Trainer* g_Trainer = nullptr;

namespace {
// First and last exercise of each course, inclusive. The courses are not in exercise order: course
// 1 runs 9 to 12 and course 2 is exercise 5 alone. Each range must stay contiguous, because
// NextExercise only adds one.
constexpr int kFirst[5] = {0, 9, 5, 13, 6};
constexpr int kLast[5] = {4, 12, 5, 16, 8};
constexpr double kTrackingForce = 50.0;

// The table model's pockets: 0 (-x, -z), 1 (+x, -z), 2 (-x, +z), 3 (+x, +z)
// corners, 4 and 5 the sides; cushions: 0 and 1 the left and right sides of
// the near (-z) half, 2 and 3 those of the far half, 4 the near end rail, 5
// the far end rail.
constexpr int kFarRail = 5, kNearRail = 4, kFarRightSide = 3;
constexpr int kFarRightCorner = 3, kFarLeftCorner = 2;

// Without a language object the key itself is shown, so the keys double as the default wording.
const char* Text(geLang* lang, const char* t) { return lang ? lang->GetText(t) : t; }
// Pocket contents are a bit mask by ball number: bit 0 is the cue ball, bit 1 the object ball
// tested here. A value of 3 means both dropped in that pocket.
bool Made(const TrainerShot& s, int pocket) { return (s.pocket[pocket] >> 1) & 1; }
}  // namespace

int Trainer::FirstExercise(int course) { return course >= 0 && course < 5 ? kFirst[course] : 0; }
int Trainer::LastExercise(int course) { return course >= 0 && course < 5 ? kLast[course] : 0; }
// Courses 0 to 4 map to 0x10, 0x20, 0x40, 0x80 and 0x100. An unknown course gives 0, which changes
// nothing when it is ORed into the preference.
int Trainer::CourseBit(int course) { return course >= 0 && course < 5 ? 0x10 << course : 0; }

Trainer::Trainer(int opener, int course, geDisplay* display, geInput* input, geLang* lang)
    : m_Display(display),
      m_Input(input),
      m_Lang(lang),
      m_Opener(opener),
      m_Course(course < 0 || course > 4 ? 0 : course) {
  // Published before StartExercise, so code reached while the exercise loads can already find the
  // trainer.
  g_Trainer = this;
  // Both preferences are saved here and put back by the destructor. Only the track type is changed
  // at this point.
  if (g_UserPrefs) {
    m_SavedTrackType = g_UserPrefs->Get(UP_TRACK_TYPE);
    m_SavedAutoDistance = g_UserPrefs->Get(UP_AUTO_DISTANCE);
    g_UserPrefs->Set(UP_TRACK_TYPE, 1);
  }
  m_Exercise = kFirst[m_Course];
  StartExercise();
}

Trainer::~Trainer() {
  if (g_Status) g_Status->ShowTrainingText(false);
  links::TrainingScreenHost().SetupViewFOV();
  if (g_UserPrefs) {
    g_UserPrefs->Set(UP_TRACK_TYPE, m_SavedTrackType);
    g_UserPrefs->Set(UP_AUTO_DISTANCE, m_SavedAutoDistance);
  }
  // A newer trainer may have taken over the pointer, and it must not be wiped by the older one
  // going away.
  if (g_Trainer == this) g_Trainer = nullptr;
  links::TrainingScreenHost().RestoreAimAids();
}

bool Trainer::StartExercise() {
  if (g_Status) g_Status->ShowTrainingText(true);
  m_Phase = 0;
  const trainer::ExerciseText& e = trainer::kExercises[m_Exercise];
  TrainingHost& host = links::TrainingScreenHost();
  // A negative entry in the exercise table means the exercise leaves that aid as it is; 0 and 1
  // switch it off and on.
  if (e.ghostBall >= 0) host.SetGhostBall(e.ghostBall != 0);
  if (e.trackingLines >= 0) host.SetTrackingLines(e.trackingLines != 0);
  if (e.cueBallOnly >= 0) host.SetTrackCueBallOnly(e.cueBallOnly != 0);
  // Exercises 9 to 13 are judged on whether an aid was used, so a use left over from earlier must
  // not count.
  switch (m_Exercise) {
    case 9:
      zoomUsed = 0;
      break;
    case 10:
      overheadUsed = 0;
      break;
    case 11:
      walkBackUsed = 0;
      break;
    case 12:
      replayUsed = 0;
      break;
    case 13:
      undoUsed = 0;
      break;
    default:
      break;
  }
  if (g_Status) g_Status->SetTrainingText(Text(m_Lang, e.title), Text(m_Lang, e.body));
  char path[700];
  std::snprintf(path, sizeof path, "%s/%s/%s", host.ProgramFolder(), "dezoriv/train", e.file);
  // A failed load returns before the dialogs are popped, but the training text and the aid
  // settings have already changed.
  if (!host.LoadExercise(path)) {
    geLogPrintf(g_MessageLogger, 0, 0, "Trainer::StartExercise - %s could not be loaded", path);
    return false;
  }
  // The tracking force is set on the loaded game's shot control.
  if (m_Exercise == 16) {
    if (g_Control) g_Control->strokeSpeed = kTrackingForce;
    // Remembered so that Judge can tell whether the player moved the force away from this starting
    // value.
    initialTrackingForce = kTrackingForce;
  }
  if (g_DlgMan) g_DlgMan->PopAll(true);
  links::TrainingScreenHost().SetupViewFOV();
  geLogPrintf(g_MessageLogger, 0, 3, "Trainer::StartExercise - exercise %d, %s", m_Exercise, e.file);
  return true;
}

// Returns 204, 205 or 0. On 205 the untranslated message is stored through diagnosis, which may be
// null; CheckShot translates it.
int Trainer::Judge(const TrainerShot& s, const char** diagnosis) {
  using namespace trainer;
  int msg = -1;
  bool passed = false;
  const double L = s.halfLength;
  const int e = m_Exercise;
  // Exercises 12 and 13 take up to two calls. If the aid was used before the first call, that call
  // returns 204 at once. Otherwise it returns 0, and the second call returns 204 either way, with
  // m_AidUsed telling a real pass from a missed chance.
  if (e == 12 || e == 13) {
    const int used = e == 12 ? replayUsed : undoUsed;
    if (m_Phase == 0) {
      m_Phase = 1;
      if (!used) return 0;  // the player may now use the aid
      m_AidUsed = 1;
      return 204;
    }
    m_AidUsed = used ? 1 : 0;
    return 204;
  }
  if (m_Phase != 0) return 0;
  switch (e) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 2: {
      passed = Made(s, kFarRightCorner);
      // The cut in exercise 2 swaps the meaning of the rails. An object ball that first meets
      // cushion 5 was hit too thick in exercise 0, but too thin in exercise 2.
      const int thick = e == 2 ? kFarRightSide : kFarRail, thin = e == 2 ? kFarRail : kFarRightSide;
      if (!passed)
        msg = s.firstCushion[1] == thick ? MSG_THICK : s.firstCushion[1] == thin ? MSG_THIN : MSG_MISSED;
      break;
    }
    case 5: {
      bool other = s.scratched;
      for (int c = 0; c < 6; ++c)
        if (c != kNearRail && c != kFarRail && s.touched[c]) other = true;
      // The order of these tests picks the message. No cushion at all is reported first, even
      // after a scratch; then a wrong rail, then drift from the centre line, then speed. With L =
      // 50, one contact and z = -30 passes, while z = -20 is too easy after one contact and too
      // hard after two.
      if (s.firstCushion[0] == -1)
        msg = MSG_EASY;
      else if (other || s.firstCushion[0] != kFarRail)
        msg = MSG_FAR_RAIL;
      else if (std::fabs(s.x) > 6.0)
        msg = MSG_CENTRE;
      else if (s.contacts > 2)
        msg = MSG_HARD;
      else if (s.z <= -L / 2)
        passed = true;
      else
        msg = s.contacts < 2 ? MSG_EASY : MSG_HARD;
      break;
    }
    case 6:
    case 7:
    case 8:
    case 16: {
      // Exact comparison is sound here, since an untouched force is the very value StartExercise
      // stored. This comes before the pocket test, so a made ball does not pass with the force
      // unchanged.
      if (e == 16 && s.trackingForce == initialTrackingForce) {
        msg = MSG_NOT_ADJUSTED;
        break;
      }
      if (e != 16 && s.miscue) {
        msg = MSG_MISCUE;
        break;
      }
      if (!Made(s, kFarRightCorner)) {
        msg = MSG_MISSED;
        break;
      }
      if (e == 6) {
        // Cushion contacts separate too little from too much. With L = 50 the cue ball must finish
        // at z = 37.5 or beyond; short of that, no contact means it did not run far enough, and a
        // contact means it came back off a rail.
        passed = s.z >= 0.75 * L;
        if (!passed) msg = s.contacts < 1 ? MSG_NOT_FORWARD : MSG_FORWARD_TOO_FAR;
      } else if (e == 7 || e == 16) {
        passed = s.z <= -0.75 * L;
        if (!passed)
          msg = e == 7 ? (s.contacts < 1 ? MSG_NOT_DRAWN : MSG_DREW_TOO_FAR)
                       : (s.contacts < 1 ? MSG_NOT_BACK : MSG_TOO_MUCH_DRAW);
      } else {
        // The cue ball dropping in either far corner also counts as reaching the far end, so a
        // scratch there still passes.
        passed = (s.pocket[kFarRightCorner] & 1) || (s.pocket[kFarLeftCorner] & 1) || s.z >= 0.75 * L;
        if (!passed) msg = s.touched[kFarRail] ? MSG_TOO_FAR_LEFT : MSG_NOT_LEFT;
      }
      break;
    }
    case 9:
      passed = zoomUsed != 0;
      // Set even on a pass; it is read only when passed is false.
      msg = MSG_NOT_ZOOMED;
      break;
    case 10:
      passed = overheadUsed != 0;
      msg = MSG_NO_OVERHEAD;
      break;
    case 11:
      passed = walkBackUsed != 0;
      msg = MSG_NO_WALK_BACK;
      break;
    case 14:
    case 15:
      passed = Made(s, e == 14 ? kFarLeftCorner : kFarRightCorner);
      msg = MSG_MISSED;
      break;
    default:
      return 0;
  }
  if (passed) return 204;
  if (diagnosis && msg >= 0) *diagnosis = kMessages[msg];
  return 205;
}

// Reads g_Game without a check, so the caller must make sure a game exists, as CheckShot does.
TrainerShot Trainer::ReadShot() {
  TrainerShot s;
  for (int p = 0; p < 6; ++p) {
    s.pocket[p] = g_Game->GetPocketContents(p);
    s.touched[p] = g_Game->GetZoneContacts(p);
  }
  s.firstCushion[0] = g_Game->GetFirstCushionHitBy(0);
  s.firstCushion[1] = g_Game->GetFirstCushionHitBy(1);
  s.contacts = g_Game->CountCushionContacts(0);
  s.miscue = g_Game->IsMiscue();
  s.scratched = g_Game->IsBallOffTable(0);
  s.x = g_BallStates[0].d_loc[0];
  s.z = g_BallStates[0].d_loc[2];
  s.halfLength = g_TableData.tableLength;
  s.trackingForce = g_Control ? g_Control->strokeSpeed : 0.0;
  return s;
}

// Returns false only for a failed shot, after pushing the undo state that lets it be replayed.
bool Trainer::CheckShot() {
  TrainingHost& host = links::TrainingScreenHost();
  if (!g_Game) return true;
  const char* diagnosis = m_Diagnosis;
  const int result = Judge(ReadShot(), &diagnosis);
  if (result == 204) {
    host.PostPrompt(ID_TRAINING_PASSED);
    host.ProcessCommand();
    return true;
  }
  if (result == 205) {
    // Stored before the prompt is posted, because ProcessResult shows m_Diagnosis when the prompt
    // comes back.
    m_Diagnosis = Text(m_Lang, diagnosis);
    host.PostPrompt(ID_TRAINING_RESULT);
    if (g_GameStack) g_GameStack->Push(GS_UNDO);
    host.ProcessCommand();
    return false;
  }
  host.ProcessCommand();
  return true;
}

void Trainer::ProcessResult(int code) {
  // The answer arrives later with only a button number, so this records which box it belongs to.
  m_LastResult = code;
  if (code == MENU_OPTIONS_QUIT_TRAINING) {
    ShowTrainerBox(m_Display, m_Input, m_Lang, Text(m_Lang, "Quit Training"),
                   Text(m_Lang, "Are you sure you want to quit training?"), "Yes", nullptr, "No", true);
  } else if (code == ID_TRAINING_RESULT) {
    ShowTrainerBox(m_Display, m_Input, m_Lang, Text(m_Lang, "Training"), m_Diagnosis, "OK", "Skip Exercise",
                   "Quit Training", false);
  } else if (code == ID_TRAINING_PASSED) {
    int row = m_Exercise;
    // Rows 17 and 18 hold the texts for exercises 12 and 13 finished without using the aid.
    if ((row == 12 || row == 13) && m_AidUsed == 0) row = row == 12 ? 17 : 18;
    if (row < 0 || row >= 19) return;
    const trainer::PassedText& t = trainer::kPassed[row];
    ShowTrainerBox(m_Display, m_Input, m_Lang, Text(m_Lang, "Training"), Text(m_Lang, t.text), t.first,
                   nullptr, t.second, false);
  }
}

void Trainer::OnMessageBoxResult(int answer) {
  if (m_LastResult == MENU_OPTIONS_QUIT_TRAINING) {
    if (answer == 1) {
      if (g_DlgMan) g_DlgMan->PopAll(true);
      // Back to the offer that started the training, so Skip still leads
      // to the screen the player first chose.
      OfferTrainingAgain();
      QuitGameLater();
    }
    return;
  }
  if (m_LastResult == ID_TRAINING_RESULT) {
    // Answer 1 is the first button, 11 the middle one and 2 the last. OK needs no action, as
    // CheckShot has already pushed the undo state; Quit goes on to the confirmation box.
    if (answer == 11)
      NextExercise();
    else if (answer == 2)
      links::TrainingScreenHost().PostPrompt(MENU_OPTIONS_QUIT_TRAINING);
    return;
  }
  if (m_LastResult != ID_TRAINING_PASSED) return;
  // The 204 was not a real pass here, so the exercise restarts whichever button was pressed.
  if ((m_Exercise == 12 || m_Exercise == 13) && m_AidUsed == 0) {
    StartExercise();
    return;
  }
  if (answer == 1) {
    NextExercise();
    return;
  }
  // Any other answer repeats the exercise. The table is undone rather than reloaded, so
  // StartExercise does not run and its resets for the aid counters and phase are made here.
  if (g_GameStack) g_GameStack->currentState = GS_UNDO;
  switch (m_Exercise) {
    case 9:
      zoomUsed = 0;
      break;
    case 10:
      overheadUsed = 0;
      break;
    case 11:
      walkBackUsed = 0;
      break;
    case 12:
      replayUsed = 0;
      m_Phase = 0;
      break;
    case 13:
      undoUsed = 0;
      m_Phase = 0;
      break;
    case 14:
      links::TrainingScreenHost().SetGhostBall(true);
      break;
    case 15:
      links::TrainingScreenHost().SetTrackingLines(true);
      break;
    default:
      break;
  }
}

void Trainer::NextExercise() {
  if (!IsCourseComplete()) {
    ++m_Exercise;
    StartExercise();
    return;
  }
  // The dialogs are cleared before the offer is pushed; the other way round, the offer would be
  // popped with them.
  MarkCourseComplete();
  if (g_DlgMan) g_DlgMan->PopAll(true);
  OfferTrainingAgain();
  QuitGameLater();
}

void Trainer::OfferTrainingAgain() {
  // Once: the trainer's own quit and a course's end push it before the game ends.
  if (g_DlgMan && g_DlgMan->FindDialog(gwTrain::kDialogId, 1)) return;
  auto* offer = new gwTrain(m_Opener);
  // The dialog manager takes the offer once it is pushed. If creation fails or there is no
  // manager, it is still ours to delete.
  if (offer->CreateDlg(m_Display, m_Input, m_Lang, nullptr) && g_DlgMan) {
    g_DlgMan->Push(offer, 0);
    geLogPrintf(g_MessageLogger, 0, 3, "Trainer - the training offer is back (opener %d)", m_Opener);
  } else {
    delete offer;
  }
}

void Trainer::QuitGameLater() { links::TrainingScreenHost().QuitGameLater(); }

void Trainer::MarkCourseComplete() {
  // The existing bits are kept, so courses add up. Finishing course 2 adds 0x40 and 0x2, that is
  // 0x42.
  if (g_UserPrefs) g_UserPrefs->Set(UP_TRAINING, g_UserPrefs->Get(UP_TRAINING) | CourseBit(m_Course) | 0x2);
}

void Trainer::GetAidFlags(uint32_t masks[3]) const {
  masks[0] = masks[1] = masks[2] = 0;
  // Numbers 0 to 95 spread over three 32-bit words: 47 lands in word 1 as bit 15, and 58 in word 1
  // as bit 26.
  auto add = [&](int c) { masks[c / 32] |= 1u << (c % 32); };
  add(47);
  if (m_Exercise >= 12) {
    add(2);
    add(3);
    add(11);
  }
  if (m_Exercise == 13) add(10);
  if (m_Exercise == 14) add(58);
  if (m_Exercise >= 15) {
    add(34);
    add(40);
  }
}

// The zones go with the finishing positions Judge tests: 6 and 8 share the far end, 7 and 16 the
// near end, and 5 has its own.
int Trainer::GetTargetZone() const {
  switch (m_Exercise) {
    case 5:
      return 1;
    case 6:
    case 8:
      return 2;
    case 7:
    case 16:
      return 3;
    default:
      return 0;
  }
}

// These flags are only raised here; StartExercise and a repeated exercise lower them again.
void Trainer::NoteAidUsed(int aid) {
  switch (aid) {
    case TRAINER_AID_ZOOM:
      zoomUsed = 1;
      break;
    case TRAINER_AID_OVERHEAD:
      overheadUsed = 1;
      break;
    case TRAINER_AID_WALK_BACK:
      walkBackUsed = 1;
      break;
    case TRAINER_AID_UNDO:
      undoUsed = 1;
      break;
    case TRAINER_AID_REPLAY:
      replayUsed = 1;
      break;
    default:
      break;
  }
}

void TrainerRunLink::GetAidFlags(uint32_t masks[3]) {
  if (g_Trainer)
    g_Trainer->GetAidFlags(masks);
  else
    masks[0] = masks[1] = masks[2] = 0;
}

void TrainerRunLink::GameEnded() {
  // However the training's game was quit (the in-game menu, Ctrl+Q, the
  // trainer's own box), the offer that started it comes back.
  if (g_Trainer) g_Trainer->OfferTrainingAgain();
  // Deleted last, since the offer is built from the trainer's own members. The destructor clears
  // g_Trainer, and deleting null does nothing.
  delete g_Trainer;
}
