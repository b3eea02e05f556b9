/*
 * Answers the in-game menu from the running game: prompts and shot calls go to key control, names
 * and key texts come from the command table, and a menu request is left in the game frame. Where
 * the object or dialog needed is not available, the methods fall back to the InGameLink base
 * class.
 */
#include "program/ProgramInGame.h"

#include "app/FrameD3DApp.h"
#include "app/game/GameFrame.h"
#include "app/game/GameProc.h"
#include "app/keys/CommandTable.h"
#include "app/keys/KeyControl.h"
#include "engine/lang/geLang.h"
#include "engine/prefs/UserPrefs.h"
#include "ui/frontend/settings/SettingsHost.h"
#include "ui/toolkit/uiDlgMan.h"

namespace {
constexpr int kGameFontSizeSlot = 24;
}  // namespace

void ProgramInGame::PostPrompt(int prompt) {
  if (g_KeyControl)
    g_KeyControl->PostPrompt(prompt);
  else
    InGameLink::PostPrompt(prompt);
}

void ProgramInGame::CallShot() {
  if (g_KeyControl)
    g_KeyControl->CallShot();
  else
    InGameLink::CallShot();
}

std::string ProgramInGame::CommandName(int command) {
  if (command < 0 || command >= kCommandCount) return "";
  const char* name = KM_GetCommand(command).name;
  return name ? name : InGameLink::CommandName(command);
}

std::string ProgramInGame::CommandKeyText(int command) {
  // The table is indexed by command, so an index outside 0 to kCommandCount - 1 must stop here.
  if (command < 0 || command >= kCommandCount) return "";
  const uint16_t key = KM_GetCommandKey(command);
  // Both 0 and KC_UNBOUND count as no key and give an empty text.
  if (key == 0 || key == KC_UNBOUND) return "";
  const char* text = KM_MakeKeyString(key);
  return text ? text : "";
}

int ProgramInGame::GameFontSize() {
  return g_UserPrefs ? g_UserPrefs->Get(kGameFontSizeSlot) : InGameLink::GameFontSize();
}

void ProgramInGame::SetMenuRequest(int request) {
  // The frame's escape result carries the same codes (1 close, 2 open).
  if (g_GameFrame && (request == 1 || request == 2)) g_GameFrame->escapeResult = request;
}

bool ProgramInGame::OpenSettings() {
  // The base class answers only when the dialog could not be opened.
  if (!OpenSettingsDialog(g_DlgMan, g_Display, g_Input, g_LangUI, true, false))
    return InGameLink::OpenSettings();
  return true;
}

int ProgramInGame::NextShotFileType() {
  return g_GameProc ? g_GameProc->loadMode : InGameLink::NextShotFileType();
}
