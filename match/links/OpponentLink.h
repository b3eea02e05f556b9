#pragma once
// What the match needs of the computer opponent: its answer for the frame, the
// stroke it planned and the start of its turn. The opponent installs itself;
// with none installed it has nothing to do and plans nothing.
#include <cstdint>

// Requests of Process.
enum : int32_t { OPP_FIRST_FRAME = 0, OPP_THINK = 1, OPP_STOP = 2 };
// Answers of Process; any other value means it is still thinking.
enum : int32_t {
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
enum : int32_t {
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
  virtual int32_t Process(int32_t request) {
    (void)request;
    return OPP_NOTHING;
  }
  // The planned stroke, PLAN_VALUES doubles.
  virtual const double* GetAimView() const { return m_noPlan; }
  // Prepares the computer's turn with the balls it may hit first.
  virtual void BeginTurn(const int32_t* ballsOn, int32_t count) {
    (void)ballsOn;
    (void)count;
  }

private:
  double m_noPlan[PLAN_VALUES] = {};
};

void SetOpponentLink(OpponentLink* link);
// The installed link, or one that has nothing to do.
OpponentLink& GetOpponentLink();
