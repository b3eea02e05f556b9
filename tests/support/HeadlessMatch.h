#pragma once
// A match without a window for the computer opponent: the match objects on a
// real table, the opponent (scored by EvalShot) installed as the match's, and
// a turn played from prepare to stroke as the turn logic plays it (one think
// request a frame, the cue ball placed with ball in hand, the aim negated once,
// struck on physics row 0, simulated to rest) and judged by the game's rules.
// Shared by the opponent tests and bench/opponent.
#include <cstdint>
#include <memory>

#include "opponent/geometry/PlannedStroke.h"
#include "opponent/geometry/ShotIdea.h"

class Game;
class Opponent;

namespace rhtest {

struct HeadlessTurn {
  int result = 0;        // what Process answered (1 a stroke was played)
  int frames = 0;        // think requests made
  double seconds = 0.0;  // wall time from prepare to the stroke
  PlannedStroke stroke{};
  ShotIdea idea{};
  uint32_t pocketed = 0;  // balls that fell (bit 0 the cue ball)
  bool foul = false;
  int shooterAfter = 0;
};

class HeadlessMatch {
 public:
  // contexts as the game passes the processor count; table one of content/tables.
  explicit HeadlessMatch(int contexts, const char* table = "HardTimes");
  ~HeadlessMatch();
  HeadlessMatch(const HeadlessMatch&) = delete;
  HeadlessMatch& operator=(const HeadlessMatch&) = delete;

  bool TableLoaded() const { return m_TableLoaded; }
  Game& GetGame();
  Opponent& GetOpponent();

  // A fresh game of the type between two players, every ball off the table,
  // player 0 to shoot with the given profile.
  void StartGame(int gameType, int profile);
  static void Put(int ball, double x, double z);
  static void Remove(int ball);
  static bool OnTable(int ball);

  // One turn; frameSeconds of wall time are spent per think request at most
  // (0: requests back to back). maxFrames bounds the thinking.
  HeadlessTurn PlayTurn(int maxFrames = 100000, double frameSeconds = 0.0);
  // Strikes a stroke as the turn logic does and judges it.
  void Strike(const PlannedStroke& stroke, HeadlessTurn* turn);

 private:
  struct World;
  std::unique_ptr<World> m_World;
  bool m_TableLoaded = false;
};

}  // namespace rhtest
