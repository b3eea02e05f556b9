#pragma once
// Puts balls back on the table after a shot by the rule of the game type:
// pocketed or jumped object balls, the snooker colours, the English Billiards
// red, the carom balls, the cue ball's start and a ball behind the head string.
// Every placement writes the ball's display state: (x, 0, z), at rest, changed.
#include <cstdint>

class GameSpot {
 public:
  // A candidate search gives up after this many steps, logs and takes its last
  // candidate (a table packed full cannot make it loop for ever).
  static constexpr int32_t kSearchLimit = 256;
  // Clearance added past touching distance (2^-16).
  static constexpr double kClearance = 0.0000152588;
  // The answer of SpotTowardsFoot when the long string behind the foot spot is full.
  static constexpr double kNoRoom = 100.0;

  GameSpot();
  ~GameSpot();
  GameSpot(const GameSpot&) = delete;
  GameSpot& operator=(const GameSpot&) = delete;

  // Re-spots one ball by the game type's rule.
  void SpotBall(int32_t ball);
  // SpotBall for every object ball that left the table other than into a pocket.
  void SpotJumpedBalls();
  // When every object ball lies behind the head string, re-spots the farthest one.
  void SpotBallBehindHeadString();
  void SpotCueBall();
  // Long-string spotting of the balls that left the table or were pocketed on the
  // shot; withLowest adds the lowest ball when it lies behind the head string.
  void SpotListedBalls(bool withLowest);
  // The pocketed balls that the game type returns (its money balls, or all).
  void SpotReturnedBalls(bool handicap);
  // The miscall's re-spot: the returned balls with the handicap's money balls.
  void RespotGameBalls() { SpotReturnedBalls(true); }
  bool SpotCowboyBalls();
  bool SpotJumpedCowboyBalls();
  void SpotSnookerColour(int32_t ball);
  void SpotCaromBall(int32_t ball);
  void SpotEnglishRed(int32_t ball, bool onHistory, bool centreFirst);
  void UpdateEnglishRedHistory();
  void SpotFourBallCaroms();
  bool SpotFourBallCaromBall(int32_t ball, bool fallback);

  // Long string: the whole rule, and its two halves. Each answers the z where
  // the ball would go; the halves do not place it. SpotTowardsFoot answers
  // kNoRoom once past the foot limit.
  double LongStringZ(int32_t ball) const;
  double SpotTowardsFoot(int32_t ball) const;
  double SpotTowardsHead(int32_t ball) const;

  // The distance along z from ball j's z at which a ball at (x, z) clears it,
  // 0 when they do not touch. Only balls on the table, other than skip, count.
  static double Clearance(int32_t j, double x, double z);
  // The first ball on the table (other than skip) touching (x, z), or -1.
  static int32_t FirstTouching(int32_t skip, double x, double z);
  // Places a ball at (x, 0, z), at rest, and marks it spotted.
  void Place(int32_t ball, double x, double z);

  // Bit n: ball n was placed here.
  uint32_t m_SpottedMask = 0;
};

extern GameSpot* g_GameSpot;
