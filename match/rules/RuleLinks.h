#pragma once
// Services of the layers above (statistics, online play) and of the shot clock
// that the rule routines call. A link left empty is not available: a report is
// dropped and a query answers false.
#include <cstdint>

struct RuleLinks {
  // Statistics of the players database.
  void (*statsShot)(int32_t shooter, int32_t gameType) = nullptr;
  void (*statsFoul)(int32_t shooter, int32_t gameType) = nullptr;
  void (*statsEndTurn)(int32_t shooter, int32_t gameType, int32_t gameOver, int32_t flag) = nullptr;
  // The records of match slots 0 and 1, the game type and the winning player.
  void (*statsGameOver)(int32_t gameType, int32_t winner) = nullptr;
  void (*statsBallsMade)(int32_t count) = nullptr;
  void (*statsMoneyBallShot)() = nullptr;
  void (*statsMoneyBallMade)() = nullptr;
  void (*statsBreakMoneyBall)() = nullptr;
  void (*statsNotAttempt)() = nullptr;
  // Online play: the incoming turn belongs to the remote player.
  bool (*isRemoteTurn)() = nullptr;
  // The shot clock ran out on the shot.
  bool (*shotClockExpired)() = nullptr;
};

extern RuleLinks g_RuleLinks;
