#pragma once
// What the match calls of the computer opponent. Uninstalled it has nothing to
// do and plans nothing.
#include <cstdint>

#include "match/links/LinkSlot.h"

// Requests of Process.
enum : int { OPP_FIRST_FRAME = 0, OPP_THINK = 1, OPP_STOP = 2 };
// Answers of Process; any other value means it is still thinking.
enum : int {
  OPP_SHOT_READY = 1,
  OPP_NOTHING = 2,
  OPP_PASS = 3,
  OPP_PASS_KEEP_VIEW = 4,
  OPP_UNDO = 5,
  OPP_RESIGN = 6,
  OPP_RERACK = 7,
};

// The planned stroke: [0] cue speed, [3] butt angle, [4] and [5] the aim
// direction's x and z negated, [6] and [7] english x and y, [8] and [9] the
// cue ball's target x and z.
enum : int {
  PLAN_SPEED = 0,
  PLAN_BUTT_ANGLE = 3,
  PLAN_AIM_X = 4,
  PLAN_AIM_Z = 5,
  PLAN_ENGLISH_X = 6,
  PLAN_ENGLISH_Y = 7,
  PLAN_TARGET_X = 8,
  PLAN_TARGET_Z = 9,
  PLAN_VALUES = 10,
};

class OpponentLink {
 public:
  virtual ~OpponentLink() = default;
  // Requests 0 first frame, 1 think, 2 stop; answers as the opponent gives them
  // (2 nothing to do when there is no opponent).
  virtual int Process(int request) {
    (void)request;
    return 2;
  }
  virtual void SetAimViewPoint(const double position[3]) { (void)position; }
  virtual void SetShooterRoster(int player) { (void)player; }
  // Copies the planned-shot record; the number of bytes written.
  virtual int GetPlannedShot(uint8_t* out, int size) {
    (void)out;
    (void)size;
    return 0;
  }
  virtual void StopWorkers() {}
  // The planned stroke, PLAN_VALUES doubles.
  virtual const double* GetAimView() { return noPlan; }
  // Prepares the computer's turn with the balls it may hit first.
  virtual void BeginTurn(const int* ballsOn, int count) {
    (void)ballsOn;
    (void)count;
  }
  // ---- rulesb ----
  // The snooker miss rule: whether a search at a level (1 to 3) finds a shot
  // at one of the balls on. Without an opponent nothing is found.
  virtual bool CouldHit(const int* ballsOn, int count, int level) {
    (void)ballsOn;
    (void)count;
    (void)level;
    return false;
  }
  // The kibitz: the computer profiles, the rating of one for a game type (from
  // its players-database record), the profile in use and the kibitz mark.
  virtual int ProfileCount() { return 0; }
  virtual int ProfileRating(int profile, int gameType) {
    (void)profile;
    (void)gameType;
    return 0;
  }
  virtual int CurrentProfile() { return 0; }
  virtual void SelectProfile(int profile) { (void)profile; }
  virtual void SetKibitzMark(bool on) { (void)on; }
  // ---- end rulesb ----

 protected:
  double noPlan[PLAN_VALUES] = {};
};

namespace links {
inline OpponentLink& Opponent() { return LinkSlot<OpponentLink>::Get(); }
}  // namespace links
