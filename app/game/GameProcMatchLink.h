#pragma once
// The game procedure as the match's computer turn and declarations call it.
#include "match/links/GameProcLink.h"

class GameProcMatchLink : public GameProcLink {
 public:
  void ChangeTurn(int flag, int nextState, int a, int b) override;
  void Resign(int flag) override;
  void UndoShotChoice(int flag) override;
  void RackAgain(int flag) override;
};
