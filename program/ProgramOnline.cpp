#include "program/ProgramOnline.h"

#include "engine/log/geMessageLogger.h"
#include "match/record/MatchState.h"
#include "online/net/LobbyC.h"
#include "online/net/OnlineSession.h"

namespace {
ProgramOnline g_online;
ProgramProfileDialogs g_profileDialogs;
}  // namespace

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
  return kind == 9 && g_Assets ? g_Assets->GetFolderOfKind(9) : g_Assets ? g_Assets->GetFolder(kind) : "";
}

bool ProgramProfileDialogs::OnlineConnected() { return OnlineSession::IsOnline(); }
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
  info.type = ReadOnlineSaveHeader(path, &header, ClientName().c_str());
  return info;
}
void ProgramProfileDialogs::SetMatchOnlineName(const std::string& name) { (void)name; }
// No room to send to: the game state goes nowhere.
bool ProgramProfileDialogs::SendGameState() {
  OnlineSession::SendGameState(0xFFFD, false, false);
  return false;
}

void InstallProgramOnline() {
  InstallLink<OnlineLink>(&g_online);
  InstallLink<ProfileDialogsLink>(&g_profileDialogs);
}

void RemoveProgramOnline() {
  if (LinkSlot<ProfileDialogsLink>::Installed() == &g_profileDialogs)
    InstallLink<ProfileDialogsLink>(nullptr);
  if (LinkSlot<OnlineLink>::Installed() == &g_online) InstallLink<OnlineLink>(nullptr);
}
