/*
 * Answers lobby, room and asset requests from local tables or with fixed values. Chat, commands
 * and banners only leave a count and some of their last arguments in m_calls, while the lookups
 * read the public users, lists and themes tables without changing them. FillRoomPlayers hands out
 * user keys as row data, and GetUserFromList turns such a key back into a record. Returned
 * pointers lead into those tables, so they last only while the table stays in place.
 */
#include "online/net/LobbyC.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

LobbyC* g_Lobby = nullptr;
RoomC* g_Room = nullptr;
AssetsRh4* g_Assets = nullptr;

LobbyC::LobbyC() = default;

LobbyC::~LobbyC() {
  if (IsConnected()) Disconnect(false);
  // The client owns the user table: whoever sets users must allocate it with new[].
  delete[] users;
}

void LobbyC::SendChat(const char* text, uint16_t, int, int, int) {
  ++m_calls.sendChat;
  // A null text is stored as empty, since a std::string cannot be assigned from null. lastText is
  // shared with SendCommand, SetBanner, Ignore and Unignore, so it holds the text of the latest of
  // them.
  m_calls.lastText = text ? text : "";
}
void LobbyC::RequestPM(const LobbyUser* user) {
  ++m_calls.requestPM;
  m_calls.lastPMName = user ? user->name : "";
}
std::string LobbyC::RequestPMByName(const char*) { return ""; }
void LobbyC::ClosePM(uint16_t, int, int) { ++m_calls.closePM; }
void LobbyC::SendCommand(int code, uint16_t playerId, int key, const char* text, int number,
                         const char* text2) {
  ++m_calls.sendCommand;
  m_calls.lastCode = code;
  m_calls.lastPlayerId = playerId;
  m_calls.lastKey = key;
  // The first text goes to lastReason and the second to lastText.
  m_calls.lastReason = text ? text : "";
  m_calls.lastNumber = number;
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
  // The call is counted before the search, so a null name or an empty table counts too.
  ++m_calls.findUser;
  for (int i = 0; name && users && i < userCount; ++i)
    if (strcasecmp(users[i].name, name) == 0) return &users[i];
  return nullptr;
}
// Only a negative myIndex and a null table are tested, so myIndex must otherwise be a valid index
// into users.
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
int LobbyC::FillRoomPlayers(const LobbyUser* table, int count, bool lobbyTab, int cardKey,
                            std::vector<LobbyPlayerRow>* rows, const LobbyUser** mine, bool* cardListed) {
  // The outputs are reset first, so the early returns leave no rows, no local user and no listed
  // card.
  if (rows) rows->clear();
  if (mine) *mine = nullptr;
  if (cardListed) *cardListed = false;
  if (!table || count <= 0) return 0;
  // The local user is found by session id first; myIndex serves only when no record carries that
  // id.
  const LobbyUser* me = nullptr;
  for (int i = 0; i < count && !me; ++i)
    if (table[i].playerId == SessionId()) me = &table[i];
  if (!me && myIndex >= 0 && myIndex < count) me = &table[myIndex];
  if (!me) return 0;
  // With the local user at table 4 in lobby 1, a second user at table 4 and a third in lobby 1 at
  // no table, the table view lists two players and the lobby tab all three. The count includes the
  // local user.
  const bool byTable = !lobbyTab && me->table != -1;
  int listed = 0;
  for (int i = 0; i < count; ++i) {
    const LobbyUser& u = table[i];
    const bool shown = byTable ? u.table == me->table : u.lobby == me->lobby;
    if (!shown) continue;
    ++listed;
    if (rows) rows->push_back({u.name, u.key});
    // A cardKey of -1 means no card; without this test it would match a record that still has the
    // default key -1.
    if (cardListed && cardKey != -1 && u.key == cardKey) *cardListed = true;
  }
  if (mine) *mine = me;
  return listed;
}
int LobbyC::GetRoomPlayerNames(int roomId, char* buffer, int maxNames, int nameSize) {
  int n = 0;
  // The buffer must hold maxNames * (nameSize + 1) characters. With nameSize 31 the names start at
  // 0, 32 and 64; slots past the returned count are left untouched.
  for (int i = 0; buffer && nameSize > 0 && users && i < userCount && n < maxNames; ++i)
    if (users[i].table == roomId && users[i].table != -1) {
      std::snprintf(buffer + (size_t)n * (size_t)(nameSize + 1), (size_t)nameSize + 1, "%.*s", nameSize,
                    users[i].name);
      ++n;
    }
  return n;
}
void LobbyC::MoveToLobby(uint16_t lobby) {
  ++m_calls.moveToLobby;
  m_calls.lastLobby = lobby;
}
const LobbyUser* LobbyC::GetUserFromList(int data) {
  for (int i = 0; users && i < userCount; ++i)
    if (users[i].key == data) return &users[i];
  return nullptr;
}
int LobbyC::GetUserListEntries(const LobbyUser* user, LobbyListEntry* out, int max) {
  int n = 0;
  // Entries beyond max are dropped, and the result is the number written: five matches with max 3
  // give 3.
  for (const LobbyListEntry& e : lists)
    if (user && out && n < max && e.userKey == user->key) out[n++] = e;
  return n;
}
const LobbyTheme* LobbyC::GetTheme(int option) const {
  return option >= 0 && option < (int)themes.size() ? &themes[(size_t)option] : nullptr;
}
void LobbyC::SetMinimized(bool minimised, int) {
  ++m_calls.setMinimized;
  m_calls.lastMinimized = minimised;
}

RoomC::RoomC() {
  // The name lives on the heap because the destructor frees it. sizeof counts the closing zero, so
  // 13 bytes are copied for 12 letters.
  m_setup.name = static_cast<char*>(std::malloc(sizeof "DefaultTable"));
  std::memcpy(m_setup.name, "DefaultTable", sizeof "DefaultTable");
}

RoomC::~RoomC() {
  if (IsConnected()) Disconnect(false);
  std::free(m_setup.name);
}

bool LobbyC::Login(const char*, const char*) { return false; }
void LobbyC::Logout() {}
bool LobbyC::JoinRoom(uint32_t, const char*) { return false; }
void LobbyC::LeaveRoom() {}
void LobbyC::RequestRoomList(int) {}
int LobbyC::GetRoomCount() const { return 0; }
const LobbyRoom* LobbyC::GetRoom(int) const { return nullptr; }
void LobbyC::SetAway(bool) {}
void LobbyC::RequestUserInfo(int) {}
int LobbyC::Update() { return 0; }

AssetsC::~AssetsC() {
  if (IsConnected()) Disconnect(false);
}
void AssetsC::SetBaseFolder(const char*) {}
bool AssetsC::Login(const char*, const char*) { return false; }
void AssetsC::Update() {}
// A true from this class is no sign that data has arrived: RequestFile and RequestList also answer
// true, yet do nothing with the request or its user pointer.
bool AssetsC::IsAvailable(const char*, int) { return true; }
bool AssetsC::Download(int, const char*, int) { return false; }
void AssetsC::CancelDownload(int, const char*) {}
bool AssetsC::HasKind(int) { return true; }
bool AssetsC::RequestFile(int, const char*, int, int, int, void*) { return true; }
bool AssetsC::RequestList(int, const char*, int, int, void*) { return true; }
bool AssetsC::UploadFile(int, const char*, const char*, int, void*) { return false; }
bool AssetsC::RemoveFile(int, const char*) { return true; }
int AssetsC::GetFileVersion(int, const char*) { return 0; }
// The output pointers are not written, so a caller must not read them after the false.
bool AssetsC::GetFileInfo(int, const char*, int*, int*, uint32_t*, int*, int*, char*) { return false; }
int AssetsC::GetQueueLength() { return 0; }
bool AssetsC::IsBusy() { return false; }
int AssetsC::GetProgress(int) { return 0; }
bool AssetsC::CopyToCache(int, const char*, const char*) { return false; }
bool AssetsC::CheckFile(int, const char*, int, int) { return true; }
int AssetsC::GetErrorCode(int) { return 0; }
bool AssetsC::IsFileCurrent(int, const char*) { return false; }

// Besides its overrides of fixed answers, AssetsRh4 supplies the five operations AssetsC leaves
// pure: both folder queries, the pending count, OnConnected and OnFileReceived.
void AssetsRh4::Update() {}
std::string AssetsRh4::GetFolder(int) { return ""; }
int AssetsRh4::GetPendingCount() { return 0; }
std::string AssetsRh4::GetFolderOfKind(int) { return ""; }
bool AssetsRh4::Download(int, const char*, int) { return false; }
int AssetsRh4::GetQueueLength() { return 0; }
bool AssetsRh4::IsBusy() { return false; }
void AssetsRh4::OnConnected() {}
int AssetsRh4::GetProgress(int) { return 0; }
bool AssetsRh4::OnFileReceived(int, const char*, const void*, int, int) { return false; }
int AssetsRh4::GetErrorCode(int) { return 0; }
