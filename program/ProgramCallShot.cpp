#include "program/ProgramCallShot.h"

#include "app/FrameD3DApp.h"
#include "dialogs/status/gwCallShot.h"
#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "ui/toolkit/uiDlgMan.h"

bool ProgramCallShot::Open(int32_t kind, int32_t ball, int32_t pocket) {
  if (!g_DlgMan || !g_Display) return false;
  // The shown call is for a person at the table: a demo or a game of computer
  // players alone plays on with the call made, with no prompt left to answer.
  const bool demo = g_GameSet && g_GameSet->IsDemo();
  if (demo || (g_Game && !(g_Game->h_PlayerKinds & (PK_LOCAL | PK_REMOTE)))) {
    geLogPrintf(g_MessageLogger, 0, 4, "ProgramCallShot - no person watches: the call is not shown");
    return false;
  }
  auto* c = new gwCallShot();
  if (!c->CreateDlg(g_Display, g_Input, g_LangUI, nullptr)) {
    delete c;
    return false;
  }
  // Display only: nothing to pick, Escape closes it.
  c->Setup(kind, ball, pocket, false, false, true);
  g_DlgMan->Push(c, 0);
  return true;
}

bool ProgramCallShot::IsOpen() { return g_CallShot != nullptr; }
