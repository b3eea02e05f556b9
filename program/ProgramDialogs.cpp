/*
 * Passes the requests of menus and pending commands on to the global objects that do the work,
 * such as the dialog manager, the game procedure, the game, the shot control and the scene. Those
 * pointers may be null, so the methods test them first and then either drop the request or fall
 * back on the DialogsLink answer. Message boxes take a longer way: PushMessageBox parks the
 * callback in a fixed table and gives the box the slot's index, and Answer later turns that index
 * back into the callback. The table has no lock, so boxes must be pushed and answered on one
 * thread.
 */
#include "program/ProgramDialogs.h"

#include <cstdio>

#include "app/FrameD3DApp.h"
#include "app/GameLink.h"
#include "app/game/FrontEndLink.h"
#include "app/game/GameFrame.h"
#include "app/game/GameProc.h"
#include "app/keys/KeyControl.h"
#include "dialogs/setup/SetupOpeners.h"
#include "dialogs/status/StatusDisplay.h"
#include "dialogs/status/gwStatus.h"
#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "match/aids/CommandAvailability.h"
#include "match/control/AdversaryControl.h"
#include "match/control/Control.h"
#include "match/game/Game.h"
#include "match/game/GameStack.h"
#include "match/links/ShellLink.h"
#include "match/record/MatchState.h"
#include "match/record/Recorder.h"
#include "physics/table/TableDesc.h"
#include "program/ProgramCareers.h"
#include "program/ProgramOnline.h"
#include "program/ProgramProfiles.h"
#include "render/LoadScene.h"
#include "render/camera/ViewControl.h"
#include "training/Trainer.h"
#include "ui/frontend/feMessageBox.h"
#include "ui/frontend/gwLoading.h"
#include "ui/frontend/gwMouseSet.h"
#include "ui/toolkit/uiDlg.h"
#include "ui/toolkit/uiDlgMan.h"
#include "video/lessons/VideoLesson.h"

namespace {
// A box's callback and user value until it is answered. The front end's box
// hands back one pointer-sized value: the slot's index.
struct PendingBox {
  IFMessageCallback callback = nullptr;
  int userValue = 0;
  // Tells a waiting slot from a free one. Freeing a slot clears just this flag, so the callback
  // and user value of a free slot may be stale and must not be read.
  bool used = false;
};
constexpr int kBoxSlots = 32;
PendingBox g_boxes[kBoxSlots];
// Where the next search for a slot starts: one past the slot last given out, wrapping at
// kBoxSlots. Moving on like this delays the reuse of an index that was just freed.
int g_nextBox = 0;

// Searches once round the table from g_nextBox and takes the first free slot. With g_nextBox at
// 30, slots 30 and 31 taken and slot 0 free, the third try gives (30 + 2) % 32 = 0, and g_nextBox
// becomes 1.
int StoreBox(IFMessageCallback callback, int userValue) {
  // The oldest slot is reused when every one is taken: a box popped unanswered
  // leaves its slot behind.
  for (int i = 0; i < kBoxSlots; ++i) {
    const int k = (g_nextBox + i) % kBoxSlots;
    if (!g_boxes[k].used) {
      g_nextBox = (k + 1) % kBoxSlots;
      g_boxes[k] = PendingBox{callback, userValue, true};
      return k;
    }
  }
  // All 32 slots are waiting, so the one at g_nextBox is overwritten. The callback it held is lost
  // and will not run.
  const int k = g_nextBox;
  g_nextBox = (k + 1) % kBoxSlots;
  g_boxes[k] = PendingBox{callback, userValue, true};
  return k;
}

// The front end's message box carries this dialog id; ProgramFrontEnd::TopDialogSeeThrough tests
// for the same number before it casts the dialog to gwMsgBox.
constexpr int kMessageBoxId = 1031;
}  // namespace

// Static, so that its plain address can serve as the callback of a box. Returns 0 and does nothing
// for an index outside 0 to 31 or a slot already freed, which makes a second answer to the same
// slot harmless while it stays free; otherwise returns 1.
int ProgramDialogs::Answer(int answer, intptr_t slot) {
  if (slot < 0 || slot >= kBoxSlots || !g_boxes[slot].used) return 0;
  // The entry is copied and its slot freed before the callback runs. The callback may push another
  // box, and StoreBox could then hand out this very slot; freeing it afterwards would wipe out the
  // new entry.
  const PendingBox box = g_boxes[slot];
  g_boxes[slot].used = false;
  if (box.callback) box.callback(answer, box.userValue);
  return 1;
}

void ProgramDialogs::DropUnanswered() {
  for (PendingBox& box : g_boxes) box = PendingBox{};
  g_nextBox = 0;
}

int ProgramDialogs::PushMessageBox(const MessageBoxSpec& box) {
  // What the player was told, for the log's reader.
  geLogPrintf(g_MessageLogger, 0, 5, "Message box - %s - %s", box.title.c_str(), box.body.c_str());
  feMessageBoxArgs a;
  // A plain notice has no callback and takes no slot, so a.userValue is a slot index just when
  // box.callback is set. The failure path below relies on the same test.
  if (box.callback) {
    a.callback = &ProgramDialogs::Answer;
    a.userValue = StoreBox(box.callback, box.userValue);
  }
  // These pointers borrow the strings of the request and hold no copies, so they are valid no
  // longer than box itself.
  a.title = box.title.c_str();
  a.body = box.body.c_str();
  a.first = box.first.c_str();
  a.second = box.second.c_str();
  a.third = box.third.c_str();
  // The prompts' byte is the box's scene flag as the frame reads it: set (the
  // in-game questions), the table stays drawn behind the box; clear (notices),
  // the box stands on its own, except over a running game, whose table stays
  // drawn (the frame would clear it to black).
  a.sceneFlag = box.hideScene || (g_GameFrame && g_GameFrame->GameRuns());
  a.atBottom = box.atBottom;
  a.requestCode = box.requestCode;
  a.escape = box.escape;
  a.large = box.large;
  a.align = box.align;
  const int r = feMessageBox(g_DlgMan, g_Display, a);
  if (r < 0) {
    // No box was made, so no answer will come to free the slot; it has to be given back here
    // before the base class takes over the request.
    if (box.callback) g_boxes[a.userValue].used = false;
    return DialogsLink::PushMessageBox(box);
  }
  return r;
}

// An opener that succeeds ends the request with true. One that fails leaves the switch instead, as
// do kinds without a case, so OpenProfilesDialog and finally DialogsLink still get their turn.
bool ProgramDialogs::OpenDialog(const DialogRequest& request) {
  switch (request.kind) {
    case IFDialog::CallShot:
    case IFDialog::PlayChoice:
    case IFDialog::SpotPocket:
    case IFDialog::SpotPocketSnooker:
    case IFDialog::SpotPocketPub:
    case IFDialog::SpotPocketEB:
      if (OpenStatusPrompt(request, g_DlgMan, g_Display, g_Input, g_LangUI)) return true;
      break;
    case IFDialog::GameRules: {
      // Two name fields of 128 bytes in one buffer, the second starting at byte 128. The precision
      // of 127 leaves room for the closing zero: a name of 200 characters keeps its first 127 and
      // cannot run into the other field.
      char names[2 * 128] = {};
      std::snprintf(names, 128, "%.127s", request.texts[0].c_str());
      std::snprintf(names + 128, 128, "%.127s", request.texts[1].c_str());
      if (OpenGameRulesView(request.settings, request.ints[0], names)) return true;
      break;
    }
    case IFDialog::CustomTable:
      if (OpenCustomTableView(request.ints[0], request.ints[1], request.table)) return true;
      break;
    case IFDialog::CueCase:
      if (OpenProgramCueCase()) return true;
      break;
    case IFDialog::PostPicture:
      if (OpenProgramPostPicture(request)) return true;
      break;
    case IFDialog::MessageBoxChat:
      if (OpenProgramMessageBoxChat(request)) return true;
      break;
    case IFDialog::Loading:
      // OpenLoadingSplash returns nothing, so whether it worked is read from the dialog manager. A
      // splash that was already open counts as success too.
      GetFrontEndLink()->OpenLoadingSplash();
      if (g_DlgMan && g_DlgMan->IsDialogOpen(gwLoading::kDialogId, 1)) return true;
      break;
    case IFDialog::MouseSet:
      // The first start's calibration offer: no parent, nothing to tell afterwards.
      if (gwMouseSet::Open(g_DlgMan, g_Display, nullptr)) return true;
      break;
    default:
      break;
  }
  // ---- profiles ----
  if (OpenProfilesDialog(request)) return true;
  // ---- end profiles ----
  return DialogsLink::OpenDialog(request);
}

void ProgramDialogs::PopAllDialogs() {
  if (g_DlgMan) g_DlgMan->PopAll(true);
}

void ProgramDialogs::PopTopDialog() {
  if (g_DlgMan) g_DlgMan->Pop(true);
}

void ProgramDialogs::InvalidateTopDialog() {
  if (g_DlgMan) g_DlgMan->InvalidateTop();
}

bool ProgramDialogs::MessageBoxOrMenuOpen() {
  // The in-game menu is a child of the status display, not on the dialog stack.
  if (GetFrontEndLink()->InGameMenuShown()) return true;
  return g_DlgMan && (g_DlgMan->IsDialogOpen(kMessageBoxId, 3) || g_DlgMan->IsDialogOpen(1012, 3));
}

bool ProgramDialogs::SaveGameState(uint8_t* buffer, int size) {
  if (!buffer || size <= 0) return false;
  // The leading colons pick the global function. Without them the name would mean this method,
  // which would call itself without end.
  return ::SaveGameState(buffer, (size_t)size);
}

void ProgramDialogs::SetGameCursor(bool on) {
  if (g_GameFrame) g_GameFrame->SetGameCursor(on);
}

void ProgramDialogs::SetGameStateAim() {
  if (g_GameStack) g_GameStack->currentState = GS_AIM;
}

bool ProgramDialogs::QuickRefOpen() { return GetFrontEndLink()->QuickRefShown(); }
void ProgramDialogs::ShowQuickRef(bool show) { GetFrontEndLink()->ShowQuickRef(show); }

void ProgramDialogs::HideStatusBanner() {
  if (g_Status) g_Status->HideStatusBanner();
}

void ProgramDialogs::UpdateRecordingIcon() {
  if (g_Status) g_Status->UpdateRecordingIcon();
}

// True when a message box is on top and some unanswered slot holds this user value. Boxes pushed
// without a callback have no slot and so cannot be recognised here.
bool ProgramDialogs::TopIsMessageBox(int userValue) {
  uiDlg* top = g_DlgMan ? g_DlgMan->GetTop() : nullptr;
  if (!top || top->GetId() != kMessageBoxId) return false;
  for (const PendingBox& b : g_boxes)
    if (b.used && b.callback && b.userValue == userValue) return true;
  return false;
}

// The id is the one ProgramFrontEnd::OpenMainMenu looks for before it makes a new menu.
bool ProgramDialogs::MainMenuOpen() { return g_DlgMan && g_DlgMan->IsDialogOpen(1000, 3); }

bool ProgramDialogs::CanQuitMatch() { return CMD_CanQuitMatch(); }
bool ProgramDialogs::CanQuitTrickSetup() { return CMD_CanQuitTrickSetup(); }
bool ProgramDialogs::CanSpotLowestBall() { return CMD_CanSpotLowestBall(); }

// Like the prompt answers that follow, this is dropped without a word when no game procedure
// exists; the caller gets no sign of it.
void ProgramDialogs::ChangeTurn(int flag, int reason, int a, int b) {
  if (g_GameProc) g_GameProc->ChangeTurn(flag, reason, a, b);
}

void ProgramDialogs::Rerack(int flag) {
  if (g_GameProc) g_GameProc->Rerack(flag);
}

void ProgramDialogs::Resign(int flag) {
  if (g_GameProc) g_GameProc->Resign(flag);
}

void ProgramDialogs::QuitGame(int code, int online) {
  if (g_GameProc) g_GameProc->QuitGame(code, online);
}

void ProgramDialogs::Kibitz() {
  if (g_GameProc) g_GameProc->Kibitz();
}

void ProgramDialogs::SpotBall(int ball) {
  if (g_GameProc) g_GameProc->SpotBall(ball);
}

bool ProgramDialogs::LoadGameFile(int mode, const char* path, int type) {
  if (!g_GameProc) return DialogsLink::LoadGameFile(mode, path, type);
  // The interface functions' mode is the procedure's load kind (0, a match
  // state); the file type is kept as its load mode, for "Load Next Shot".
  return g_GameProc->LoadGameFile(mode, path, type) != 0;
}

void ProgramDialogs::RequestRedraw() {
  if (g_GameFrame) g_GameFrame->ForceRedraw();
}

int ProgramDialogs::TableIndex(const char* name) {
  if (!g_LoadScene) return DialogsLink::TableIndex(name);
  // A null name is looked up as an empty string, so GetTableIndex gets a valid pointer in either
  // case.
  return g_LoadScene->GetTableIndex(name ? name : "");
}

// The base class answers both when no scene is loaded and when the scene has no table at this
// index.
int ProgramDialogs::TableKind(int index) {
  const TableDesc* t = g_LoadScene ? g_LoadScene->GetTable(index) : nullptr;
  return t ? t->tableType : DialogsLink::TableKind(index);
}

int ProgramDialogs::CurrentRoomIndex() {
  return g_LoadScene ? g_LoadScene->GetCurrentRoomIndex() : DialogsLink::CurrentRoomIndex();
}

// A null target is refused before anything else, so neither the scene's copy below nor the base
// class has to deal with it.
void ProgramDialogs::GetCurrentTableSettings(TableSettings* out) {
  if (!out) return;
  if (!g_LoadScene) return DialogsLink::GetCurrentTableSettings(out);
  *out = g_LoadScene->GetCurrentSettings();
}

void ProgramDialogs::TogglePushOut() {
  if (!g_Game) return DialogsLink::TogglePushOut();
  g_Game->TogglePushOut(true);
  RequestRedraw();
}

void ProgramDialogs::ToggleSafety() {
  if (!g_Game) return DialogsLink::ToggleSafety();
  g_Game->ToggleSafety();
  RequestRedraw();
}

void ProgramDialogs::ToggleJumpCue() {
  if (!g_Game) return DialogsLink::ToggleJumpCue();
  g_Game->ToggleJumpCue();
}

void ProgramDialogs::RackNewGame(int gameType) {
  if (!g_Game) return DialogsLink::RackNewGame(gameType);
  // The rack comes first, so the new turn of the shot control starts from the new game and the
  // redraw is asked for once both are done. Without a shot control the rack still happens.
  g_Game->RackNewGame(gameType);
  if (g_Control) g_Control->NewTurn();
  RequestRedraw();
}

// The shot control holds a last shot until a position is loaded or a match starts.
bool ProgramDialogs::HasLastShot() {
  return g_Control ? g_Control->undoBlocked == 0 : DialogsLink::HasLastShot();
}

void ProgramDialogs::PassTurn() {
  if (!g_GameProc) return DialogsLink::PassTurn();
  // The game procedure handles this as a miscall, which is why no turn is changed here directly.
  g_GameProc->Miscall();
}

void ProgramDialogs::SetMouseCapture(bool on) { links::Shell().SetMouseCapture(on); }

void ProgramDialogs::StoreUserView() {
  if (!g_ViewControl) return DialogsLink::StoreUserView();
  g_ViewControl->StoreUserView();
}

void ProgramDialogs::ApplyAdversaryView() {
  if (!g_AdversaryControl) return DialogsLink::ApplyAdversaryView();
  g_AdversaryControl->ApplyView();
  RequestRedraw();
}

std::string ProgramDialogs::ScreenShot() {
  if (!g_KeyControl) return DialogsLink::ScreenShot();
  // Gives the text the key control kept for its last screenshot, or an empty string when this one
  // failed, so a failure does not hand back the previous result.
  return g_KeyControl->ScreenShot() ? g_KeyControl->lastScreenShot : "";
}

// No shot control reads as RECORDER_NONE, and SetRecorderState does nothing in that case, so a
// state set then is not remembered.
int ProgramDialogs::RecorderState() { return g_Control ? g_Control->recorderState : RECORDER_NONE; }

void ProgramDialogs::SetRecorderState(int state) {
  if (g_Control) g_Control->recorderState = state;
}

bool ProgramDialogs::RecordSave(int kind) {
  if (!g_Game) return DialogsLink::RecordSave(kind);
  return Record_Save(kind, 0);
}

bool ProgramDialogs::RecordPlay(const char* path) {
  // The game stack is tested as well as the game because the address of its currentState is handed
  // to the playback below.
  if (!g_Game || !g_GameStack || !path) return DialogsLink::RecordPlay(path);
  return Record_Play(path, &g_GameStack->currentState, false, false);
}

std::string ProgramDialogs::RecordFileName() {
  const char* name = Record_GetFileName();
  // A null name must become an empty string, since a std::string may not be built from a null
  // pointer.
  return name ? name : "";
}

bool ProgramDialogs::IsPlaybackActive() { return g_Control && g_Control->IsPlaybackActive(); }

// The re-rack command restarts the lesson's practice while lesson mode is on.
bool ProgramDialogs::LessonPracticeActive() {
  const VideoLesson* lesson = GetVideoLesson();
  return lesson && lesson->IsActive();
}

void ProgramDialogs::RestartLessonPractice() {
  // Asks just for a lesson object, not for an active lesson; callers use LessonPracticeActive for
  // that.
  if (VideoLesson* lesson = GetVideoLesson()) lesson->RestartPractice();
}

// The existence of the trainer object is the running state, so results that arrive after it is
// gone are dropped by TrainerProcessResult.
bool ProgramDialogs::TrainerRunning() { return g_Trainer != nullptr; }

void ProgramDialogs::TrainerProcessResult(int id) {
  if (g_Trainer) g_Trainer->ProcessResult(id);
}
