/*
 * Passes the match's requests on to the game procedure. The global g_GameProc is read afresh on
 * each call, so a request made while no procedure exists is dropped. The one static object holds
 * no state of its own; installing it connects the match, and installing null disconnects it again.
 */
#include "app/game/GameProcMatchLink.h"

#include "app/game/GameProc.h"
#include "match/game/Game.h"

namespace {
GameProcMatchLink g_link;
}  // namespace

void GameProcMatchLink::ChangeTurn(int flag, int nextState, int a, int b) {
  if (g_GameProc) g_GameProc->ChangeTurn(flag, nextState, a, b);
}
void GameProcMatchLink::Resign(int flag) {
  if (g_GameProc) g_GameProc->Resign(flag);
}
void GameProcMatchLink::UndoShotChoice(int flag) {
  if (g_GameProc) g_GameProc->UndoShotChoice(flag);
}
void GameProcMatchLink::RackAgain(int flag) {
  if (g_GameProc) g_GameProc->RackAgain(flag);
}
void GameProcMatchLink::Rerack(int flag) {
  if (g_GameProc) g_GameProc->Rerack(flag);
}
void GameProcMatchLink::SpotBall(int ball) {
  if (g_GameProc) g_GameProc->SpotBall(ball);
}
void GameProcMatchLink::SpotCueBall() {
  if (g_GameProc) g_GameProc->SpotCueBall();
}
void GameProcMatchLink::SpotAllBalls() {
  if (g_GameProc) g_GameProc->SpotAllBalls();
}
void GameProcMatchLink::SpotBalls(const uint8_t* flags) {
  if (g_GameProc) g_GameProc->SpotBalls(flags);
}
void GameProcMatchLink::NotifyGameFlags() {
  // The flags are read from g_Game at the moment of the call, so the match record must exist as
  // well as the procedure.
  if (g_GameProc && g_Game) g_GameProc->NotifyGameFlags(0, g_Game->h_Flags);
}

void InstallGameProcLinks() { InstallLink<GameProcLink>(&g_link); }
// EndGameProcedure calls this before it deletes the procedure.
void RemoveGameProcLinks() { InstallLink<GameProcLink>(nullptr); }
