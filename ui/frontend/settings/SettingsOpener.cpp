// The three ways into the settings dialog: the main menu's entry, the in-game
// menu and the graphics test's reopening on the Graphics page.
#include "ui/frontend/gwMainMenu.h"
#include "ui/frontend/settings/SettingsHost.h"
#include "ui/frontend/settings/gwSettings2.h"
#include "ui/toolkit/uiDlgMan.h"

bool OpenSettingsDialog(uiDlgMan* manager, geDisplay* display, geInput* input, geLang* lang, bool replaceTop,
                        bool onGraphicsPage) {
  if (!manager || !display) return false;
  auto* dlg = new gwSettings2();
  if (!dlg->CreateDlg(display, input, lang, nullptr)) {
    delete dlg;
    return false;
  }
  const int32_t r = replaceTop ? manager->ReplaceTop(dlg, 0) : manager->Push(dlg, 0);
  if (r < 0) return false;
  if (onGraphicsPage) dlg->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, 35), 0);
  return true;
}

namespace {
bool OpenFromMainMenu(uiDlg* menu) {
  // The toolkit keeps no input or language object of its own to pass on: the texts are the built-in ones.
  return OpenSettingsDialog(menu->m_manager ? menu->m_manager : g_DlgMan, menu->GetDisplay(), nullptr,
                            nullptr, false, false);
}
}  // namespace

void InstallSettingsOpener() { SetMainMenuOpener(MM_SETTINGS, OpenFromMainMenu); }
