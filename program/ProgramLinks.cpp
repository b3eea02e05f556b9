#include "program/ProgramLinks.h"

#include <cstdio>

#include "app/game/FrontEndLink.h"
#include "app/game/GameFrame.h"
#include "dialogs/interface/DialogsLink.h"
#include "engine/log/geMessageLogger.h"
#include "match/game/Game.h"
#include "match/links/PlayersLink.h"
#include "program/ProgramDialogs.h"
#include "program/ProgramFrontEnd.h"
#include "program/ProgramHost.h"
#include "ui/frontend/FrontEndHost.h"
#include "ui/frontend/gwMainMenu.h"

namespace {
ProgramHost* g_host = nullptr;
ProgramFrontEnd* g_frontEnd = nullptr;
ProgramDialogs* g_dialogs = nullptr;

bool OpenDefaultQuickPlay(uiDlg*) { return StartDefaultQuickGame(); }
}  // namespace

bool StartDefaultQuickGame() {
  if (!g_GameFrame) return false;
  geLogPrintf(g_MessageLogger, 0, 3,
              "Quick Play - the set-up is not available in this build: starting eight-ball");
  GameFrame& f = *g_GameFrame;
  f.pendingSettings = GameStartSettings{};
  f.pendingSettings.gameType = GT_EIGHT_BALL_US2;
  f.pendingPlayerCount = 2;
  for (int i = 0; i < 2; ++i) {
    f.pendingPlayers[i] = PendingPlayer{};
    f.pendingPlayers[i].kind = PLAYER_LOCAL;
    std::snprintf(f.pendingPlayers[i].name, sizeof f.pendingPlayers[i].name, "Player %d", i + 1);
  }
  f.quickGameRequest = true;
  return true;
}

void InstallProgramLinks() {
  g_host = new ProgramHost;
  g_frontEnd = new ProgramFrontEnd;
  g_dialogs = new ProgramDialogs;
  SetFrontEndHost(g_host);
  SetFrontEndLink(g_frontEnd);
  InstallLink<DialogsLink>(g_dialogs);
  SetMainMenuOpener(MM_QUICK_PLAY, OpenDefaultQuickPlay);
}

void RemoveProgramLinks() {
  SetMainMenuOpener(MM_QUICK_PLAY, nullptr);
  InstallLink<DialogsLink>(nullptr);
  SetFrontEndLink(nullptr);
  SetFrontEndHost(nullptr);
  delete g_dialogs;
  delete g_frontEnd;
  delete g_host;
  g_dialogs = nullptr;
  g_frontEnd = nullptr;
  g_host = nullptr;
}
