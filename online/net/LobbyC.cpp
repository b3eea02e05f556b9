#include "online/net/LobbyC.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

LobbyC* g_Lobby = nullptr;
RoomC* g_Room = nullptr;
AssetsRh4* g_Assets = nullptr;

LobbyC::LobbyC() = default;

LobbyC::~LobbyC() {
  if (IsConnected()) Disconnect(false);
  delete[] users;
}

void LobbyC::SendChat(const char* text, uint16_t, int, int, int) {
  ++m_calls.sendChat;
  m_calls.lastText = text ? text : "";
}
void LobbyC::RequestPM(const LobbyUser*) {}
std::string LobbyC::RequestPMByName(const char*) { return ""; }
void LobbyC::ClosePM(uint16_t, int, int) { ++m_calls.closePM; }
void LobbyC::SendCommand(int, uint16_t, int, const char*, int, const char* text2) {
  ++m_calls.sendCommand;
  m_calls.lastText = text2 ? text2 : "";
}
void LobbyC::SetBanner(int, const char* text, int) {
  ++m_calls.setBanner;
  m_calls.lastText = text ? text : "";
}
void LobbyC::ShowBanners(int, int) { ++m_calls.showBanners; }
// The user table is the lobby server's to fill; in this program it stays
// empty, so no user is ever found.
const LobbyUser* LobbyC::FindUser(const char* name, int) {
  ++m_calls.findUser;
  for (int i = 0; name && users && i < userCount; ++i)
    if (strcasecmp(users[i].name, name) == 0) return &users[i];
  return nullptr;
}
int LobbyC::GetMyFlags() const { return myIndex < 0 || !users ? 0 : users[myIndex].flags; }
void LobbyC::Ignore(const char* name) {
  ++m_calls.ignore;
  m_calls.lastText = name ? name : "";
}
void LobbyC::Unignore(const char* name) {
  ++m_calls.unignore;
  m_calls.lastText = name ? name : "";
}
void LobbyC::SelectChatLink(int) { ++m_calls.selectLink; }
int LobbyC::FillRoomPlayers(void*, int, int, int, int, int, int, int, int, int) { return 0; }
int LobbyC::GetRoomPlayerNames(int, char*, int, int) { return 0; }
void LobbyC::MoveToLobby(uint16_t) {}
const LobbyUser* LobbyC::GetUserFromList(const void*) { return nullptr; }
int LobbyC::GetUserListEntries(const LobbyUser*, void*, int) { return 0; }
const char* LobbyC::GetTheme(int) const { return nullptr; }
void LobbyC::SetMinimized(bool, int) {}

RoomC::RoomC() {
  m_setup.name = static_cast<char*>(std::malloc(sizeof "DefaultTable"));
  std::memcpy(m_setup.name, "DefaultTable", sizeof "DefaultTable");
}

RoomC::~RoomC() {
  if (IsConnected()) Disconnect(false);
  std::free(m_setup.name);
}

bool AssetsC::IsAvailable(const char*, int) { return true; }

std::string AssetsRh4::GetFolder(int) { return ""; }
std::string AssetsRh4::GetFolderOfKind(int) { return ""; }
