/*
 * Answers the online, profile and chat links by passing questions on to OnlineSession and to
 * program globals such as g_Lobby, g_FrmApp and g_DlgMan, and opens the two chat dialogs. The link
 * classes add no fields of their own, so an answer reflects the globals at the moment of the call.
 * Globals that are dereferenced are checked for null first, and a default answer stands in when
 * one is missing. InstallProgramOnline puts three objects behind their links and
 * RemoveProgramOnline takes them out; ProgramOnlineDialogs is not installed here, since it serves
 * as a base class.
 */
#include "program/ProgramOnline.h"

#include "app/FrameD3DApp.h"
#include "app/WinMain.h"
#include "app/game/GameFrame.h"
#include "app/game/GameProc.h"
#include "app/keys/CommandTable.h"
#include "app/keys/Input.h"
#include "app/sound/SoundSystem.h"
#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "match/record/MatchState.h"
#include "online/dialogs/gwGameChat.h"
#include "online/dialogs/gwMsgBoxChat.h"
#include "online/net/LobbyC.h"
#include "online/net/OnlineSession.h"
#include "platform/window/rhClipboard.h"
#include "platform/window/rhWindow.h"
#include "ui/toolkit/uiDlgMan.h"

namespace {
// The link slots point straight at these objects, which last until the program ends, so no one has
// to free them.
ProgramOnline g_online;
ProgramProfileDialogs g_profileDialogs;
ProgramChatDialogs g_chatDialogs;
}  // namespace

bool ProgramChatDialogs::OpenAddress(const char* url) { return g_FrmApp && g_FrmApp->ShellOpen(url); }
void ProgramChatDialogs::SetCursorMode(int mode) {
  if (g_FrmApp) g_FrmApp->SetCursorMode(mode);
}
// Both pointers must be valid, as they are written before any check. Without an app or a main
// window the area stays 0 by 0, which a caller should expect before dividing by it.
void ProgramChatDialogs::GetClientArea(int* width, int* height) {
  *width = *height = 0;
  if (g_FrmApp && g_FrmApp->GetMainWindow()) {
    gfxRect client{};
    g_FrmApp->GetMainWindow()->GetClientRect(&client);
    *width = client.right - client.left;
    *height = client.bottom - client.top;
  }
}
// No game frame counts as a hidden scene.
bool ProgramChatDialogs::SceneHidden() { return !g_GameFrame || g_GameFrame->IsUIOnly(); }
int ProgramChatDialogs::FindCommand(uint32_t code) {
  const int command = KM_FindCommand(code);
  // An index at or past kCommandCount is turned into -1, which CommandKeyText in turn answers with
  // an empty string.
  return command >= kCommandCount ? -1 : command;
}
std::string ProgramChatDialogs::CommandKeyText(int command) {
  // The range is checked before the lookup, so a command of -1 never reaches
  // KM_MakeCommandKeyString.
  const char* text = command >= 0 && command < kCommandCount ? KM_MakeCommandKeyString(command) : nullptr;
  return text ? std::string(text).substr(0, 128) : "";
}
int ProgramChatDialogs::LoadInterfaceSound(const char* file) {
  if (!SoundIsReady() || !file) return -1;
  // The archive is chosen before the load because the record itself names only the file, not where
  // it is kept.
  SetSoundArchive(GetProgramFolder(), "sound", "sound.ark", "UiSFX");
  SoundRecord record{};
  record.file = file;
  record.buffers = 1;
  return LoadSound(record);
}
void ProgramChatDialogs::PlaySound(int slot, int volume, bool chatGroup) {
  if (chatGroup)
    PlayChatSound(slot, volume, 0);
  else
    PlayInterfaceSound(slot, volume, 0);
}
std::string ProgramChatDialogs::ClipboardText() { return rhGetClipboardText(); }

bool OpenProgramMessageBoxChat(const DialogRequest& request) {
  if (!g_DlgMan || !g_Display) return false;
  auto* box = new gwMsgBoxChat(0);
  // Until it is pushed the box belongs to this function, so a failed creation has to delete it
  // here.
  if (!box->CreateDlg(g_Display, g_Input, g_LangUI, nullptr)) {
    geLogPrintf(g_MessageLogger, 0, 0, "gwMsgBoxChat - cannot be created");
    delete box;
    return false;
  }
  // The body is cut to its first 512 characters, and an empty button text is passed as null rather
  // than as an empty string.
  box->SetMessage(request.texts[0].c_str(), request.texts[1].substr(0, 512).c_str(),
                  request.texts[2].empty() ? nullptr : request.texts[2].c_str(), nullptr, nullptr, 1, false);
  uiDlg* top = g_DlgMan->GetTop();
  if (request.atBottom || (top && top->GetId() == 1079))
    g_DlgMan->PushBottom(box, 0);
  else
    g_DlgMan->Push(box, 0);
  return true;
}

bool ProgramOnline::IsOnline() { return OnlineSession::IsOnline(); }
// The remote side's lag shot is played here only in an online match.
bool ProgramOnline::RemoteLagShot() { return OnlineSession::IsOnline() && OnlineSession::IsRemoteTurn(); }
void ProgramOnline::SendChangeTurn(int player, int choice, int value) {
  OnlineSession::SendChangeTurn(player, choice, value);
}
void ProgramOnline::SendResign() { OnlineSession::SendResign(); }

bool ProgramOnlineDialogs::IsOnline() { return OnlineSession::IsOnline(); }
bool ProgramOnlineDialogs::OnlineInMatch() { return OnlineSession::IsOnline(); }
int ProgramOnlineDialogs::OnlinePlayMode() { return OnlineSession::GetPlayMode(); }
bool ProgramOnlineDialogs::InEventRoom() { return g_Lobby && g_Lobby->IsEventRoom(); }
bool ProgramOnlineDialogs::OnlineCanPostRecording() { return false; }
std::string ProgramOnlineDialogs::OnlineNotice() {
  const char* text = OnlineSession::GetNoticeText();
  // A std::string must not be built from a null pointer, so a missing notice becomes an empty
  // string.
  return text ? text : "";
}
int ProgramOnlineDialogs::OnlineSlotIndex() { return OnlineSession::GetRemotePlayerIndex(); }
int ProgramOnlineDialogs::OnlineMyPlayerIndex() { return OnlineSession::GetMyPlayerIndex(); }
void ProgramOnlineDialogs::OnlineDisconnect() { OnlineSession::Disconnect(0, 0); }
void ProgramOnlineDialogs::OnlineStalemateRequest() { OnlineSession::SendStalemateRequest(); }
void ProgramOnlineDialogs::OnlineStalemateRefuse() { OnlineSession::DeclineStalemate(); }
void ProgramOnlineDialogs::OnlineShowRatings() {}
void ProgramOnlineDialogs::LobbyRelogin() {}
std::string ProgramOnlineDialogs::OnlineAssetFolder(int kind) {
  // Kind 9 goes through GetFolderOfKind and the other kinds through GetFolder; without g_Assets
  // both give an empty string.
  return kind == 9 && g_Assets ? g_Assets->GetFolderOfKind(9) : g_Assets ? g_Assets->GetFolder(kind) : "";
}

void ProgramProfileDialogs::RequestRooms() {
  geLogPrintf(g_MessageLogger, 0, 5, "Calling get rooms");
  OnlineSession::GetRooms(4, nullptr, nullptr);
}
std::string ProgramProfileDialogs::ClientName() { return g_Lobby ? g_Lobby->localName : ""; }
std::string ProgramProfileDialogs::EventName() { return ""; }
std::string ProgramProfileDialogs::RoomName() { return ""; }
OnlineSaveInfo ProgramProfileDialogs::ReadOnlineSave(const char* path) {
  OnlineSaveInfo info;
  OnlineSaveHeader header{};
  // The header is only filled for the reader's sake and then dropped; the caller gets the type
  // alone. The name pointer comes from a temporary string that lives just until this call returns.
  info.type = ReadOnlineSaveHeader(path, &header, ClientName().c_str());
  return info;
}
void ProgramProfileDialogs::SetMatchOnlineName(const std::string& name) { (void)name; }
// No room to send to: the game state goes nowhere.
bool ProgramProfileDialogs::SendGameState() {
  OnlineSession::SendGameState(0xFFFD, false, false);
  return false;
}

bool OpenProgramGameChat() {
  // A chat that is already open also gives false, so false does not always mean that creation
  // failed.
  if (g_GameChatDialog || !g_DlgMan || !g_Display) return false;
  const bool hints = g_GameProc && g_GameProc->showChatHints;
  auto* chat = new gwGameChat(hints);
  if (!chat->CreateDlg(g_Display, g_Input, g_LangUI, nullptr)) {
    geLogPrintf(g_MessageLogger, 0, 0, "gwGameChat - cannot be created");
    delete chat;
    return false;
  }
  g_DlgMan->AddModeless(chat, 0);
  // The hints flag is cleared only once the dialog has been added. A failed creation leaves it
  // set, and the next attempt still shows the hints.
  if (g_GameProc) g_GameProc->showChatHints = 0;
  UpdateViewport(true);
  return true;
}

void CloseProgramGameChat() {
  if (!g_GameChatDialog) return;
  g_GameChatDialog->Close();
  SetupViewFOV();
}

void InstallProgramOnline() {
  InstallLink<OnlineLink>(&g_online);
  InstallLink<ProfileDialogsLink>(&g_profileDialogs);
  InstallLink<ChatDialogsLink>(&g_chatDialogs);
}

void RemoveProgramOnline() {
  // Each slot is emptied only while it still holds this file's object, so a link that someone else
  // has installed since then stays in place.
  if (LinkSlot<ChatDialogsLink>::Installed() == &g_chatDialogs) InstallLink<ChatDialogsLink>(nullptr);
  if (LinkSlot<ProfileDialogsLink>::Installed() == &g_profileDialogs)
    InstallLink<ProfileDialogsLink>(nullptr);
  if (LinkSlot<OnlineLink>::Installed() == &g_online) InstallLink<OnlineLink>(nullptr);
}
