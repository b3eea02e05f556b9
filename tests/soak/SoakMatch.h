#pragma once
// A whole match between two computer players without a window: the match
// objects on the game type's table, the real opponent, rules, recorder and
// players database, driven frame by frame as the game tick drives them (the
// turn machine, the computer's turn, the shot animation) on a driven clock.
// The match is recorded; the recording can be played back through the same
// machinery and the table compared shot by shot.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"

namespace soak {

// Where the balls came to rest after a shot (before the rules respot any).
using TableRest = std::array<BallDisplayState, kBallDisplayCount>;

// One shot as the rules judged it.
struct ShotTrace {
  int shooter = 0;
  int result = 0;
  int detail = 0;
  uint32_t flags = 0;
  uint32_t pocketed = 0;
  int frames = 0;  // frames since the shot before
  int score[2] = {};
  int calledBall = -1, calledPocket = -1;  // as the shot was struck
  uint32_t pockets[6] = {};                // balls each pocket took (bit i ball i)
};

struct SoakOutcome {
  bool ended = false;     // the match is over with a winner
  int winner = -1;        // the player slot that won the match
  int shots = 0;          // strokes played
  int games[2] = {};      // games won by each side
  int score[2] = {};      // the last game's points (points games)
  std::string recording;  // the recording's path
};

class SoakMatch {
 public:
  // Table for the game type; skill profile of both computer players; the
  // table's preset (0 Novice, 1 Club, 2 Tournament), or -1 for the physical
  // defaults the other cases play on.
  SoakMatch(int gameType, int profile, int preset = -1);
  ~SoakMatch();
  SoakMatch(const SoakMatch&) = delete;
  SoakMatch& operator=(const SoakMatch&) = delete;

  static const char* TableFor(int gameType);

  // Races: games to win the match and the points goal of a points game (0
  // keeps the type's own); the match handicap (kind 4: both players' goals
  // of balls; kind 2: a head start of points).
  void Start(int matchGoal, int pointGoal, const GameHandicap& handicap = GameHandicap{});
  // Plays until the match is over or maxShots strokes have been played.
  SoakOutcome Play(int maxShots);
  // The player leaves the table (the end of a practice session).
  void Leave();
  // Where each shot's balls came to rest, in order.
  const std::vector<TableRest>& Rests() const { return m_Rests; }
  // The last shots, one line each, for a failure message.
  std::string Trace(size_t last) const;
  // Plays the recording back to its end; the rests of its shots.
  bool PlayBack(std::vector<TableRest>* rests, std::string* why);

  // The players database records of the two computer players.
  int Stat(int slot, int counter) const;
  // Writes the match-state record and reads it back into the match; false
  // (with why) when it is refused or changed what it carried.
  bool SaveAndReload(std::string* why);
  // Every failed load or error the program logged since the start.
  std::vector<std::string> LoggedFailures() const;

  struct World;

 private:
  // One frame of the game tick; true when a shot ended in it.
  bool Frame();
  std::unique_ptr<World> m_World;
  int m_GameType;
  int m_Shots = 0;
  std::vector<TableRest> m_Rests;
  std::vector<ShotTrace> m_Trace;
  int m_CalledBall = -1, m_CalledPocket = -1;
};

}  // namespace soak
