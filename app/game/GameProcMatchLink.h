#pragma once
// The game procedure as the match's computer turn and declarations call it.
#include "match/links/GameProcLink.h"

class GameProcMatchLink : public GameProcLink {
 public:
  void ChangeTurn(int flag, int nextState, int a, int b) override;
  void Resign(int flag) override;
  void UndoShotChoice(int flag) override;
  void RackAgain(int flag) override;
  void Rerack(int flag) override;
  void SpotBall(int ball) override;
  void SpotCueBall() override;
  void SpotAllBalls() override;
  void SpotBalls(const uint8_t* flags) override;
  // The game flags go to the online peer, which this build has none of.
  void NotifyGameFlags() override;
};
