#pragma once
// What the computer's turn and the declarations call of the game procedure:
// the play choices that hand the table over, resign, undo the shot or re-rack.
// Uninstalled (no game procedure) they do nothing.
#include <cstdint>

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
  // ---- status ----
  // The play choices and the spotting dialogs. Uninstalled: nothing happens.
  virtual void SpotCueBall() {}
  virtual void SpotAllBalls() {}
  // flags[23] by ball number: 1 on the table, 0 off, 2 no such ball; takes
  // off and re-spots the balls whose mark differs from their state.
  virtual void SpotBalls(const uint8_t* flags) { (void)flags; }
  virtual void NotifyGameFlags() {}
  // ---- end status ----
};

namespace links {
inline GameProcLink& GameProc() { return LinkSlot<GameProcLink>::Get(); }
}  // namespace links
