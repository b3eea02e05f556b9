#pragma once
// The three clients of the online services the frame application holds. This
// program plays no online match: none of them ever connects, and every
// operation the game calls answers "nothing online" (no user, 0, false).
#include <cstdint>
#include <string>
#include <vector>

#include "online/net/geSocketClient.h"

// One user of the lobby, as the lobby server fills the table.
struct LobbyUser {
  int key = -1;  // the user number: web pages, picture file, the key of a PM
  int flags = 0;
  uint16_t playerId = 0xFFFF;  // the lobby client's own session id on the local user's record
  uint16_t reserved = 0;
  int table = -1;  // -1 while the user sits in a lobby
  uint16_t country = 0;
  uint16_t lobby = 0;
  int rating = 0;
  int reserved2 = 0;
  char name[32] = {};
  char location[66] = {};
  char countryName[37] = {};
};

// Flag word bits of a user record.
enum : int {
  LOBBY_SPECTATOR = 0x1,
  LOBBY_COMPETITOR = 0x2,
  LOBBY_AWAY = 0x100,
  LOBBY_SECOND_OWN_COLOUR = 0x200,
  LOBBY_TOURNAMENT_DIRECTOR = 0x10000,
  LOBBY_LADDER_DIRECTOR = 0x20000,
  LOBBY_LEAGUE_DIRECTOR = 0x40000,
  LOBBY_MODERATOR = 0x100000,
  LOBBY_SUPER_ADMIN = 0x200000,
  LOBBY_STAFF = 0x370000,
  LOBBY_MODERATION = 0x300000,
};

// One entry of a user's list (the ladders the user belongs to).
struct LobbyListEntry {
  int userKey = -1;
  int id = 0;
  bool active = false;
  char name[64] = {};
};

// A look of the in-game chat: the list's colour, the card's shade and the tabs' picture.
struct LobbyTheme {
  uint32_t colour = 0;
  uint32_t cardShade = 0;
  uint8_t reserved[128] = {};
  char tabImage[64] = {};
};

// The table set-up a room record carries: the table's name and the eight
// values of a table's settings in their order.
struct LobbyRoomTable {
  char name[32] = "DefaultTable";
  int32_t tableChoice = 0, cloth = 0;
  float tableSpeed = 25.0f, cushionSpeed = 25.0f;
  int32_t pocketWidth = 0;
  float cushionCut = 25.0f, cushionGrab = 25.0f, slip = 25.0f;
};

// One room of the lobby, as the lobby server fills the room list.
struct LobbyRoom {
  uint32_t id = 0;
  uint8_t playMode = 0;  // 0 Match, 1 Challenge, 2 Tournament, 3 Ladder, 4 League
  uint16_t queueLength = 0;
  char name[64] = {};
  char access[32] = {};   // non-empty: a private room
  int32_t gameType = 0;   // 0 while the room is still in set-up
  int16_t shotClock = 0;  // 0: off
  int8_t extensions = 0;
  int16_t extensionTime = 0;
  char location[32] = {};
  LobbyRoomTable table;
};

// A row of the room's player list.
struct LobbyPlayerRow {
  std::string text;
  int data = 0;  // the user number
};

class LobbyC : public geSocketClient {
 public:
  LobbyC();
  ~LobbyC() override;

  void SendChat(const char* text, uint16_t playerId, int key, int linkId, int flag);
  void RequestPM(const LobbyUser* user);
  std::string RequestPMByName(const char* name);
  void ClosePM(uint16_t playerId, int key, int flag);
  void SendCommand(int code, uint16_t playerId, int key, const char* text, int number, const char* text2);
  void SetBanner(int kind, const char* text, int minutes);
  void ShowBanners(int a, int b);
  const LobbyUser* FindUser(const char* name, int flag);
  int GetMyFlags() const;
  void Ignore(const char* name);
  void Unignore(const char* name);
  void SelectChatLink(int linkId);
  // The players the list shows: on the lobby tab those in the local user's
  // lobby, otherwise those at the local user's table (in the lobby while the
  // local user sits at none). Answers how many; sets the local user's record
  // and whether the user numbered cardKey is listed (-1 none).
  int FillRoomPlayers(const LobbyUser* table, int count, bool lobbyTab, int cardKey,
                      std::vector<LobbyPlayerRow>* rows, const LobbyUser** mine, bool* cardListed);
  // The names of the users at the room's table, at most maxNames, each cut to
  // nameSize characters, one per nameSize + 1 characters of buffer; how many.
  int GetRoomPlayerNames(int roomId, char* buffer, int maxNames, int nameSize);
  void MoveToLobby(uint16_t lobby);
  // The user of a list row's data (its user number), or none.
  const LobbyUser* GetUserFromList(int data);
  int GetUserListEntries(const LobbyUser* user, LobbyListEntry* out, int max);
  bool HideEmptyUserList() const { return false; }
  bool UseWhiteCardName() const { return false; }
  const LobbyTheme* GetTheme(int option) const;
  bool IsEventRoom() const { return false; }
  bool OnConfirmation() { return false; }
  void SetMinimized(bool minimised, int unused);

  // The lobby session's own steps, which only the separate online program
  // takes: here they log in nobody, join no room and send nothing.
  bool Login(const char* name, const char* password);
  void Logout();
  bool JoinRoom(uint32_t roomId, const char* access);
  void LeaveRoom();
  void RequestRoomList(int kind);
  int GetRoomCount() const;
  const LobbyRoom* GetRoom(int index) const;
  void SetAway(bool away);
  void RequestUserInfo(int key);
  int Update();

  // Calls the chat's commands and windows make, for the tests: how many of
  // each kind reached the client since it was made.
  struct Calls {
    int sendChat = 0, sendCommand = 0, setBanner = 0, showBanners = 0, ignore = 0, unignore = 0, closePM = 0,
        selectLink = 0, findUser = 0, requestPM = 0, moveToLobby = 0, setMinimized = 0;
    bool lastMinimized = false;
    std::string lastText;
    // The last moderation request and PM request.
    int lastCode = -1, lastKey = -1, lastNumber = -1, lastLobby = -1;
    uint16_t lastPlayerId = 0;
    std::string lastReason, lastPMName;
  };
  const Calls& GetCalls() const { return m_calls; }

  int status = 0;
  std::string localName;
  LobbyUser* users = nullptr;
  int userCount = 0;
  int myIndex = -1;
  int listVersion = 0;
  bool ignoreChanged = false;
  std::string webBase;
  int lobbyCount = 0;
  int packetMax = 0;
  std::vector<LobbyListEntry> lists;
  std::vector<LobbyTheme> themes;

 private:
  Calls m_calls;
};

class RoomC : public geSocketClient {
 public:
  RoomC();
  ~RoomC() override;

  struct TableSetup {
    char* name = nullptr;
    int a = 0, b = 0;
    float c = 25.0f, d = 25.0f;
    int e = 0;
    float f = 25.0f, g = 25.0f, h = 25.0f;
  };
  const TableSetup& Setup() const { return m_setup; }

 private:
  TableSetup m_setup;
};

// Online assets: folders and files of player pictures and logos, fetched
// from the assets service by kind. This program never connects it: the
// operations answer as below and send nothing. In slot order.
class AssetsC : public geSocketClient {
 public:
  ~AssetsC() override;
  virtual void SetBaseFolder(const char* folder);
  virtual bool Login(const char* user, const char* password);
  virtual void Update();
  virtual std::string GetFolder(int kind) = 0;
  virtual bool IsAvailable(const char* file, int flag);
  virtual int GetPendingCount() = 0;
  virtual std::string GetFolderOfKind(int kind) = 0;
  virtual bool Download(int kind, const char* file, int flags);
  virtual void CancelDownload(int kind, const char* file);
  virtual bool HasKind(int kind);
  virtual bool RequestFile(int kind, const char* file, int version, int size, int flags, void* user);
  virtual bool RequestList(int kind, const char* folder, int first, int count, void* user);
  virtual bool UploadFile(int kind, const char* localPath, const char* remoteName, int flags, void* user);
  virtual bool RemoveFile(int kind, const char* file);
  virtual int GetFileVersion(int kind, const char* file);
  virtual bool GetFileInfo(int kind, const char* file, int* version, int* size, uint32_t* crc, int* date,
                           int* flags, char* owner);
  virtual int GetQueueLength();
  virtual bool IsBusy();
  virtual void OnConnected() = 0;
  virtual int GetProgress(int kind);
  virtual bool CopyToCache(int kind, const char* file, const char* target);
  virtual bool CheckFile(int kind, const char* file, int version, int size);
  virtual bool OnFileReceived(int kind, const char* file, const void* data, int size, int flags) = 0;
  virtual int GetErrorCode(int kind);
  virtual bool IsFileCurrent(int kind, const char* file);
};

class AssetsRh4 : public AssetsC {
 public:
  void Update() override;
  std::string GetFolder(int kind) override;
  int GetPendingCount() override;
  std::string GetFolderOfKind(int kind) override;
  bool Download(int kind, const char* file, int flags) override;
  int GetQueueLength() override;
  bool IsBusy() override;
  void OnConnected() override;
  int GetProgress(int kind) override;
  bool OnFileReceived(int kind, const char* file, const void* data, int size, int flags) override;
  int GetErrorCode(int kind) override;
};

// The local-network connection; it has only empty operations and nothing
// creates it.
class LanConnect {
 public:
  LanConnect() = default;
  ~LanConnect() = default;
  int Start() { return 0; }
  void Stop() {}
  void Update() {}
  void Listen(uint16_t port) { (void)port; }
  void Broadcast(const void* data, int size) { (void)data, (void)size; }
  void FindGames() {}
  void JoinGame(int index) { (void)index; }
  void LeaveGame() {}
  void SendTo(int peer, const void* data, int size) { (void)peer, (void)data, (void)size; }
  void SetPlayerName(const char* name) { (void)name; }
  void Poll() {}
};

// The frame application's three clients (null before FrameD3DApp::Init).
extern LobbyC* g_Lobby;
extern RoomC* g_Room;
extern AssetsRh4* g_Assets;
