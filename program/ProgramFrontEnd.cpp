/*
 * Connects the game shell to the screens: it opens the main menu, message boxes and loading splash
 * on the dialog manager, finds the folders and names of game files, and passes frame, paint and
 * input events to the status display. The status methods stay inert until statusInstalled is set,
 * so the shell may call them at any time. Dialogs are created first and pushed afterwards; from
 * the push on, the dialog manager is what removes them.
 */
#include "program/ProgramFrontEnd.h"

#include <cstdio>

#include "app/FrameD3DApp.h"
#include "app/WinMain.h"
#include "app/game/GameFrame.h"
#include "dialogs/commands/PendingCommand.h"
#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFGameFiles.h"
#include "dialogs/status/StatusDisplay.h"
#include "dialogs/status/gwCallShot.h"
#include "dialogs/status/gwFSMsgBox.h"
#include "dialogs/status/gwStatus.h"
#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "engine/time/geGameClock.h"
#include "online/chat/Chat.h"
#include "program/ProgramStartChecks.h"
#include "ui/frontend/feMessageBox.h"
#include "ui/frontend/gwLoading.h"
#include "ui/frontend/gwMainMenu.h"
#include "ui/frontend/gwMsgBox.h"
#include "ui/frontend/gwMsgBoxLarge.h"
#include "ui/frontend/settings/SettingsHost.h"
#include "ui/toolkit/uiDlgMan.h"

void ProgramFrontEnd::SetPendingCommand(int id) { IFSetPendingCommand(id); }

// The leading colons reach the global handler; without them the method would call itself.
void ProgramFrontEnd::ProcessCommand() { ::ProcessCommand(); }

void ProgramFrontEnd::MessageBox(const char* title, const char* text, const char* button) {
  feMessageBoxArgs a;
  a.title = title ? title : "";
  a.body = text ? text : "";
  // A null or empty label becomes OK, so the box has a labelled button. Null title and text become
  // empty strings in the same way.
  a.first = button && button[0] ? button : "OK";
  // Over a running game the table stays drawn behind the box.
  a.sceneFlag = g_GameFrame && g_GameFrame->GameRuns();
  // A negative result means that no box could be made; the base class then gets the original
  // arguments, nulls included.
  if (feMessageBox(g_DlgMan, g_Display, a) < 0) FrontEndLink::MessageBox(title, text, button);
}

bool ProgramFrontEnd::OpenMainMenu(bool withQuickPlay) {
  if (!g_DlgMan || !g_Display) return false;
  // An open menu counts as success, so repeated calls do not stack a second one. The set-up and
  // the start notices are skipped on this path.
  if (g_DlgMan->IsDialogOpen(1000, 3)) return true;
  auto* menu = new gwMainMenu();
  // A missing picture leaves its place empty; the menu still works.
  if (!menu->CreateDlg(g_Display, g_Input, g_LangUI, nullptr))
    geLogPrintf(g_MessageLogger, 0, 0, "OpenMainMenu - the main menu is missing some of its parts");
  // The menu must be on the stack before the set-up and the notices open, because they are meant
  // to lie above it.
  g_DlgMan->Push(menu, 0);
  geLogPrintf(g_MessageLogger, 0, 3, "OpenMainMenu - main menu open");
  // After a quick game the set-up opens again over the menu, ready for the
  // next; the stand-in without a set-up would start a game at once instead.
  if (withQuickPlay && quickPlaySetup) quickPlaySetup(menu);
  // What the start found to say shows over the first menu.
  ShowStartNotices();
  return true;
}

// Does nothing when the splash is already up, so callers need not ask first. Failure is not
// reported to the caller; ProgramDialogs::OpenDialog finds out by asking the dialog manager.
void ProgramFrontEnd::OpenLoadingSplash() {
  if (!g_DlgMan || !g_Display || g_DlgMan->IsDialogOpen(gwLoading::kDialogId, 1)) return;
  auto* splash = new gwLoading();
  if (!splash->CreateDlg(g_Display, g_Input, g_LangUI, nullptr)) {
    // The load goes on without it.
    geLogPrintf(g_MessageLogger, 0, 0, "OpenLoadingSplash - the loading splash cannot be made");
    // The splash has not been pushed yet, so it still belongs to this method and nobody else would
    // delete it.
    delete splash;
    return;
  }
  g_DlgMan->Push(splash, 0);
}

void ProgramFrontEnd::AdvanceLoadingSplash() {
  if (g_DlgMan && g_DlgMan->IsDialogOpen(gwLoading::kDialogId, 1)) UpdateLoadingDialog();
}

void ProgramFrontEnd::CloseLoadingSplash() {
  if (!g_DlgMan || !g_DlgMan->IsDialogOpen(gwLoading::kDialogId, 1)) return;
  // Taken out by id and not popped from the top, so a dialog that opened above the splash is not
  // the one removed.
  g_DlgMan->RemoveById(gwLoading::kDialogId, true);
  // Deleted with the manager's next deferred deletes; no progress reaches it meanwhile.
  g_LoadingDialog = nullptr;
}

bool ProgramFrontEnd::DataFolder(int type, char* out, int size) {
  if (!out || size <= 0) return false;
  // The program folder is set on each call before the data folder is asked for, so this does not
  // depend on an earlier start-up step having done it.
  IFSetProgramFolder(GetProgramFolder());
  const char* folder = IFGetDataFolder(type);
  if (!folder || !folder[0]) return FrontEndLink::DataFolder(type, out, size);
  const int n = std::snprintf(out, (size_t)size, "%s", folder);
  // snprintf returns the length the whole path needs, so a cut path counts as failure. With size
  // 10 and a folder of 12 characters, 9 are written plus the closing zero, the result is 12, and
  // 12 < 10 gives false. The buffer then holds a partial path that must not be used.
  return n > 0 && n < size;
}

bool ProgramFrontEnd::LoadNextShotFile(int mode) { return IFLoadNextShotFile(mode); }
void ProgramFrontEnd::LoadFailed(int type, const char* name) { IFTellLoadFailed(type, name); }

bool ProgramFrontEnd::ScreenShotName(const char* prefix, const char* extension, char* out, int size) {
  if (!out || size <= 0) return false;
  IFSetProgramFolder(GetProgramFolder());
  const char* name = IFGetScreenShotName(prefix, extension, IF_FILE_SCREENSHOT);
  // Unlike DataFolder, an empty name is a plain failure here, with no fallback to the base class.
  if (!name || !name[0]) return false;
  const int n = std::snprintf(out, (size_t)size, "%s", name);
  return n > 0 && n < size;
}

void ProgramFrontEnd::StatusTick(uint32_t frameTime) {
  if (statusInstalled) TickStatusDisplay(frameTime, GameClockGetSeconds());
}

void ProgramFrontEnd::StatusPaint(int mode) {
  if (statusInstalled) PaintStatusDisplay(mode == 1);
}

// Both the id and the class must fit before the scene flag is read. A dialog with a matching id
// but another class, or an empty stack, gives false.
bool ProgramFrontEnd::TopDialogSeeThrough() const {
  uiDlg* top = g_DlgMan ? g_DlgMan->GetTop() : nullptr;
  if (!top) return false;
  if (top->GetId() == 1031)
    if (const auto* box = dynamic_cast<const gwMsgBox*>(top)) return box->SceneFlag();
  if (top->GetId() == 1080)
    if (const auto* box = dynamic_cast<const gwMsgBoxLarge*>(top)) return box->SceneFlag();
  return false;
}

bool ProgramFrontEnd::StatusDirty() const { return statusInstalled && StatusDisplayDirty(); }

bool ProgramFrontEnd::StatusAdjustClientRect(ViewRect* rect, double originX, double originY) {
  (void)originX;
  (void)originY;
  // The panels lie over the scene: the game keeps its whole viewport.
  if (statusInstalled && rect)
    ResizeStatusDisplay(rect->x, rect->y, rect->width, rect->height, rect->width, rect->height);
  return false;
}

namespace {
// Joins the two conditions of the status methods: the result is null when the display is not
// installed or does not exist, so callers need one test. The flag is passed in because a free
// function cannot see the member.
gwStatus* Status(bool installed) { return installed ? g_Status : nullptr; }
}  // namespace

void ProgramFrontEnd::StatusSetDirty(int mask) {
  if (gwStatus* s = Status(statusInstalled)) s->SetDirty((uint32_t)mask);
}

void ProgramFrontEnd::StatusResetPanels() {
  if (gwStatus* s = Status(statusInstalled)) s->ResetPanels();
}

void ProgramFrontEnd::StatusSetDisplayMode(int mode) {
  if (gwStatus* s = Status(statusInstalled)) s->SetDisplayMode(mode, false);
}

void ProgramFrontEnd::StatusUpdateRecordBar(int state) {
  if (gwStatus* s = Status(statusInstalled)) s->UpdateRecordBar(state);
}

int ProgramFrontEnd::StatusMessage(int message, uint32_t button, uint32_t position, uint32_t time) {
  (void)time;
  gwStatus* s = Status(statusInstalled);
  // Returns -1 when there is no status display or no message; otherwise the display's own result
  // goes back unchanged.
  if (!s || message == 0) return -1;
  return s->NotifyMsg((uint32_t)message, button, position);
}

void ProgramFrontEnd::StatusDisplayResize() {
  if (gwStatus* s = Status(statusInstalled)) s->DisplayResize();
}

void ProgramFrontEnd::ShowInGameMenu(bool on) {
  if (gwStatus* s = Status(statusInstalled)) s->ShowInGameMenu(on);
}

int32_t ProgramFrontEnd::StatusPanelBottom() {
  gwStatus* s = Status(statusInstalled);
  return s ? s->GetPanelBottom() : 0;
}

bool ProgramFrontEnd::InGameMenuShown() const {
  const gwStatus* s = Status(statusInstalled);
  return s && s->m_inGameMenu;
}

void ProgramFrontEnd::ShowQuickRef(bool on) {
  if (gwStatus* s = Status(statusInstalled)) s->ShowQuickRef(on);
}

bool ProgramFrontEnd::QuickRefShown() const {
  const gwStatus* s = Status(statusInstalled);
  return s && s->m_quickRef;
}

void ProgramFrontEnd::ChoiceBoxTableView(bool on) { ToggleFullScreenPromptView(g_DlgMan, on); }

void ProgramFrontEnd::OpenGraphicsSettings() {
  if (!OpenSettingsDialog(g_DlgMan, g_Display, g_Input, g_LangUI, false, true))
    geLogPrintf(g_MessageLogger, 0, 0, "OpenGraphicsSettings - the settings dialog could not be opened");
}

void ProgramFrontEnd::ChatCommand(int command) {
  if (g_CurrentChat) g_CurrentChat->DoKeyCommand(command);
}

void ProgramFrontEnd::ChatShowOutput(bool on) {
  // Only a change lays the view out again: a game start turns the output off
  // whether or not it was on.
  if (!g_CurrentChat || on == g_ChatVisible) return;
  if (on)
    g_CurrentChat->Show();
  else
    g_CurrentChat->Hide(false);
}

// The wanted state is ignored: the status display works out its cursor mode itself and is then
// marked for repainting.
void ProgramFrontEnd::StatusGameCursor(bool on) {
  (void)on;
  if (gwStatus* s = Status(statusInstalled)) {
    s->SetCursorMode();
    s->SetDirty(3);
  }
}

bool ProgramFrontEnd::StatusWantsCursor() const {
  const gwStatus* s = Status(statusInstalled);
  return s && (s->m_inGameMenu || s->m_recordBar);
}

void ProgramFrontEnd::CheckCallShotTimeout() {
  // Uses the same game clock as StatusTick, so the timeout is measured on the time the status
  // display runs by.
  if (g_CallShot) g_CallShot->CheckTimeout(GameClockGetSeconds());
}

bool ProgramFrontEnd::CallShotOpen() const { return g_CallShot != nullptr; }

void ProgramFrontEnd::CancelChoiceBox() {
  uiDlg* top = g_DlgMan ? g_DlgMan->GetTop() : nullptr;
  // Just the full-screen choice box is cancelled. Any other dialog on top is left alone, even if a
  // choice box lies beneath it.
  if (top && top->GetId() == gwFSMsgBox::kDialogId) top->OnCancel();
}
