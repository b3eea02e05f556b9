/*
 * Builds dialogs and pushes them through one shared opener, which works with the manager, display,
 * input and language stored by SetSetupDialogContext.
 */
#include "dialogs/setup/SetupOpeners.h"

#include <cstring>

#include "dialogs/interface/GameSettings.h"
#include "dialogs/setup/gwCustomTable.h"
#include "dialogs/setup/gwGameRules.h"
#include "dialogs/setup/gwQuickPlay2.h"
#include "ui/toolkit/uiDlgOpener.h"

namespace {
uiDlgOpener g_opener("SetupOpeners");
}  // namespace

void SetSetupDialogContext(uiDlgMan* manager, geDisplay* display, geInput* input, geLang* lang) {
  g_opener.Set(manager, display, input, lang);
}

bool OpenQuickPlay(uiDlg* parent) { return g_opener.Push(new gwQuickPlay2(), parent); }

bool OpenGameRulesView(const GameSettings& settings, int playerCount, const char* names) {
  return g_opener.Push(new gwGameRules(settings, playerCount, names, true, true), nullptr);
}

// The final true makes the dialog view-only, so its OK button just closes it and the running table
// stays as it is.
bool OpenCustomTableView(int room, int gameType, const TableSettings& table) {
  return g_opener.Push(new gwCustomTable(room, gameType, table, true), nullptr);
}
