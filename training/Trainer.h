#pragma once
// Guided training: seventeen exercises in five courses. Each exercise loads a
// prepared position, sets the aiming aids and shows its instructions; after
// every shot the trainer judges the result and opens its box: Next Exercise
// (or OK) and Try Again when passed, the diagnosis with OK, Skip Exercise and
// Quit Training when not (the shot is undone). At the end of a course the
// course is recorded and the training offer comes back. At most one trainer
// runs, g_Trainer.
#include <cstdint>

#include "match/links/TrainerLink.h"

class geDisplay;
class geInput;
class geLang;

// What a shot left, as the judgements read it.
struct TrainerShot {
  uint32_t pocket[6] = {};         // balls that fell into each pocket (bit 0 the cue ball)
  int firstCushion[2] = {-1, -1};  // first cushion the cue ball and the 1 ball touched, or -1
  int contacts = 0;                // cushion contacts of the cue ball
  uint32_t touched[6] = {};        // balls that touched each cushion
  bool miscue = false;
  bool scratched = false;   // the cue ball left the table
  double x = 0.0, z = 0.0;  // the cue ball's final place
  double halfLength = 0.0;
  double trackingForce = 0.0;
};

class Trainer {
 public:
  static constexpr int kExerciseCount = 17;
  static constexpr int kCourseCount = 5;
  // Courses' first and last exercises and their bits in the Training preference.
  static int FirstExercise(int course);
  static int LastExercise(int course);
  static int CourseBit(int course);

  Trainer(int opener, int course, geDisplay* display, geInput* input, geLang* lang);
  ~Trainer();
  Trainer(const Trainer&) = delete;
  Trainer& operator=(const Trainer&) = delete;

  bool StartExercise();
  // true: passed or nothing to judge; false: failed (the shot is undone).
  bool CheckShot();
  // The judgement of a shot: 0 nothing to show, 204 passed, 205 failed
  // (with its diagnosis). Changes the phase and aid-used fields as the
  // replay and undo exercises count their shots.
  int Judge(const TrainerShot& shot, const char** diagnosis);
  // What the game's last shot left (g_Game must be set).
  static TrainerShot ReadShot();
  void ProcessResult(int code);
  void OnMessageBoxResult(int answer);
  void NextExercise();
  bool IsCourseComplete() const { return m_Exercise == LastExercise(m_Course); }
  void MarkCourseComplete();
  void GetAidFlags(uint32_t masks[3]) const;
  int GetTargetZone() const;
  void NoteAidUsed(int aid);
  // Pushes the training offer with this trainer's opener, unless it is open.
  void OfferTrainingAgain();

  int GetExercise() const { return m_Exercise; }
  int GetCourse() const { return m_Course; }
  int GetPhase() const { return m_Phase; }
  int GetAidUsed() const { return m_AidUsed; }
  int GetOpener() const { return m_Opener; }
  int GetLastResult() const { return m_LastResult; }
  // The used fields the key control sets.
  int zoomUsed = 0;
  int overheadUsed = 0;
  int walkBackUsed = 0;
  int undoUsed = 0;
  int replayUsed = 0;
  double initialTrackingForce = 0.0;

 private:
  // The game ends at the next frame: the box and this object are still in use.
  void QuitGameLater();

  geDisplay* m_Display;
  geInput* m_Input;
  geLang* m_Lang;
  int m_SavedTrackType = 1;
  int m_Exercise = 0;
  int m_Phase = 0;
  int m_AidUsed = 1;
  const char* m_Diagnosis = "";
  int m_Opener = 0;
  int m_LastResult = 0;
  int m_Course = 0;
  int m_SavedAutoDistance = 0;
};

extern Trainer* g_Trainer;

// The trainer link the program installs: answers for g_Trainer, and ends it
// with its game.
class TrainerRunLink : public TrainerLink {
 public:
  bool IsRunning() override { return g_Trainer != nullptr; }
  void CheckShot() override {
    if (g_Trainer) g_Trainer->CheckShot();
  }
  void NoteAidUsed(int aid) override {
    if (g_Trainer) g_Trainer->NoteAidUsed(aid);
  }
  void GetAidFlags(uint32_t masks[3]) override;
  int GetTargetZone() override { return g_Trainer ? g_Trainer->GetTargetZone() : 0; }
  void GameEnded() override;
};
