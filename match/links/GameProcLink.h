#pragma once
// What the computer's turn and the declarations call of the game procedure:
// the play choices that hand the table over, resign, undo the shot or re-rack.
// Uninstalled (no game procedure) they do nothing.
#include "match/links/LinkSlot.h"

class GameProcLink {
 public:
  virtual ~GameProcLink() = default;
  virtual void ChangeTurn(int flag, int nextState, int a, int b) {
    (void)flag;
    (void)nextState;
    (void)a;
    (void)b;
  }
  virtual void Resign(int flag) { (void)flag; }
  virtual void UndoShotChoice(int flag) { (void)flag; }
  virtual void RackAgain(int flag) { (void)flag; }
  // ---- recorder ----
  // The choices a recording's playback re-issues.
  virtual void Rerack(int flag) { (void)flag; }
  virtual void SpotBall(int ball) { (void)ball; }
  // ---- end recorder ----
};

namespace links {
inline GameProcLink& GameProc() { return LinkSlot<GameProcLink>::Get(); }
}  // namespace links
