#pragma once
// The in-game commands that change a match outside the flow of shots: which
// balls are on the table, the ball in hand taken off, quitting, resetting the
// score, resigning, the turn change of a play choice, the menu's miscall, the
// strongest computer opponent showing the user a shot (the kibitz) and the
// training-aid levels. No fields besides the kibitz's progress; one instance
// (g_GameOption), main thread only.
#include <cstdint>

// The ball table of the spotting dialogs: one byte per ball slot.
constexpr int32_t kBallTableSize = 23;
enum : uint8_t { BT_OFF = 0, BT_ON = 1, BT_UNUSED = 2 };

// The kibitz's steps.
enum : int32_t {
  KIBITZ_THINKING = 0,
  KIBITZ_AIM = 1,
  KIBITZ_PLACE = 2,
  KIBITZ_SHOW = 3,
  KIBITZ_DONE = 4,
};

class GameOption {
 public:
  GameOption();
  ~GameOption();
  GameOption(const GameOption&) = delete;
  GameOption& operator=(const GameOption&) = delete;

  // Slots 1 to the ball count minus 1: 1 on the table, 0 off; the slots from
  // the ball count on: 2. Slot 0 is not touched.
  void GetBallsOnTable(uint8_t table[kBallTableSize]) const;
  // 0 takes a ball on the table off it, 1 re-spots a ball that is off; a ball
  // already where the table wants it is not moved.
  void SetBallsOnTable(const uint8_t table[kBallTableSize]);
  // The ball held while moving balls is taken off the table. Answers 0.
  int32_t RemoveSelectedBall();
  // Ends the match by quitting (player 255: the one at the table). Answers 1.
  int32_t QuitGame(int32_t player, int32_t reason);
  // Sides 0 and 1 back to no score and no fouls. Answers 1.
  int32_t ResetMatchScore(bool tellRemote);
  // The shooter resigns. Answers 1.
  int32_t Resign();
  // The turn change of a play-choice prompt, by game type. Answers 1.
  int32_t ChangeTurn(bool noStatistics, int32_t reason, bool noSend, bool partnerRule);
  // The menu's miscall: 1 when applied, else 0.
  int32_t Miscall();
  // The computer profile rated highest for the game type (the first of equals).
  int32_t FindKibitzOpponent() const;
  // One step of the kibitz, called once a frame; true once the shot is shown.
  bool Kibitz(bool start);
  int32_t KibitzStep() const { return m_KibitzStep; }
  // Levels 0 to 3 of the training aids; other values change no switch.
  void SetTrainingAids(int32_t level);

 private:
  int32_t m_KibitzStep = KIBITZ_DONE;
  int32_t m_KibitzFormerProfile = 0;
  double m_KibitzPlan[10] = {};
};

extern GameOption* g_GameOption;
