/*
 * Opens the load, save and statistics dialogs for the main menu and for command requests, handing
 * them the current display context just before each opening. It also creates the player profile
 * store when there is none and keeps track of whether it must delete it. Removal detaches the menu
 * entry and the context before the store goes.
 */
#include "program/ProgramProfiles.h"

#include "app/FrameD3DApp.h"
#include "dialogs/commands/ProcessResult.h"
#include "dialogs/interface/DialogsLink.h"
#include "engine/lang/geLang.h"
#include "profiles/dialogs/ProfileOpeners.h"
#include "profiles/profile/PlayerProfile.h"
#include "ui/frontend/gwMainMenu.h"
#include "ui/toolkit/uiDlgMan.h"

namespace {
bool g_ownsProfile = false;

// The display exists only once the shell is up: the context is taken at each opening.
void TakeContext() { SetProfileDialogContext(g_DlgMan, g_Display, g_Input, g_LangUI); }

bool LoadGameFromMenu(uiDlg* menu) {
  TakeContext();
  return OpenLoadGame(menu);
}
}  // namespace

bool MakeProgramPlayerProfile() {
  if (!g_PlayerProfile) {
    g_PlayerProfile = new PlayerProfile;
    // Set only when the store was allocated here, so removal leaves one made elsewhere alone.
    g_ownsProfile = true;
  }
  return g_PlayerProfile != nullptr;
}

void InstallProgramProfiles() {
  MakeProgramPlayerProfile();
  SetMainMenuOpener(MM_LOAD_GAME, LoadGameFromMenu);
}

void RemoveProgramProfiles() {
  SetMainMenuOpener(MM_LOAD_GAME, nullptr);
  SetProfileDialogContext(nullptr, nullptr, nullptr, nullptr);
  if (g_ownsProfile) {
    delete g_PlayerProfile;
    g_PlayerProfile = nullptr;
    g_ownsProfile = false;
  }
}

bool OpenProfilesDialog(const DialogRequest& request) {
  TakeContext();
  switch (request.kind) {
    case IFDialog::LoadGame:
      // Null stands for the menu: a command request has none behind it.
      return OpenLoadGame(nullptr);
    case IFDialog::SaveGame:
      return OpenSaveGame(ProcessResult, request.userValue, request.ints[0] != 0);
    case IFDialog::ProfileStats:
      return OpenProfileStats(nullptr);
    default:
      return false;
  }
}
