#include "dialogs/setup/SetupOpeners.h"

#include <cstring>

#include "dialogs/interface/GameSettings.h"
#include "dialogs/setup/gwCustomTable.h"
#include "dialogs/setup/gwGameRules.h"
#include "dialogs/setup/gwQuickPlay2.h"
#include "engine/log/geMessageLogger.h"
#include "ui/toolkit/uiDlgMan.h"

namespace {
struct Context {
  uiDlgMan* manager = nullptr;
  geDisplay* display = nullptr;
  geInput* input = nullptr;
  geLang* lang = nullptr;
} g_context;

template <class D>
bool Push(D* dialog, uiDlg* opener) {
  uiDlgMan* man = g_context.manager ? g_context.manager : g_DlgMan;
  if (!man || !g_context.display ||
      !dialog->CreateDlg(g_context.display, g_context.input, g_context.lang, opener)) {
    geLogPrintf(g_MessageLogger, 0, 0, "SetupOpeners - cannot open dialog %d", D::kDialogId);
    delete dialog;
    return false;
  }
  man->Push(dialog, 0);
  return true;
}
}  // namespace

void SetSetupDialogContext(uiDlgMan* manager, geDisplay* display, geInput* input, geLang* lang) {
  g_context = Context{manager, display, input, lang};
}

bool OpenQuickPlay(uiDlg* parent) { return Push(new gwQuickPlay2(), parent); }

bool OpenGameRulesView(const GameSettings& settings, int playerCount, const char* names) {
  return Push(new gwGameRules(settings, playerCount, names, true, true), nullptr);
}

bool OpenCustomTableView(int room, int gameType, const TableSettings& table) {
  return Push(new gwCustomTable(room, gameType, table, true), nullptr);
}
