#include "app/game/GameProcMatchLink.h"

#include "app/game/GameProc.h"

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

void InstallGameProcLinks() { InstallLink<GameProcLink>(&g_link); }
void RemoveGameProcLinks() { InstallLink<GameProcLink>(nullptr); }
