#pragma once
// The three clients of the online services the frame application holds. This
// program plays no online match: none of them ever connects, and every
// operation the game calls answers "nothing online" (no user, 0, false).
#include <cstdint>
#include <string>

#include "online/net/geSocketClient.h"

// One user of the lobby (the fields the chat and the player card read).
struct LobbyUser {
  int key = -1;
  int flags = 0;
  uint16_t playerId = 0xFFFF;
  char name[32] = {};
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
  int FillRoomPlayers(void* list, int room, int a, int b, int c, int d, int e, int f, int g, int h);
  int GetRoomPlayerNames(int count, char* buffer, int maxNames, int nameSize);
  void MoveToLobby(uint16_t lobby);
  const LobbyUser* GetUserFromList(const void* entry);
  int GetUserListEntries(const LobbyUser* user, void* out, int max);
  bool HideEmptyUserList() const { return false; }
  bool UseWhiteCardName() const { return false; }
  const char* GetTheme(int option) const;
  bool IsEventRoom() const { return false; }
  bool OnConfirmation() { return false; }
  void SetMinimized(bool minimised, int unused);

  // Calls the chat's commands and windows make, for the tests: how many of
  // each kind reached the client since it was made.
  struct Calls {
    int sendChat = 0, sendCommand = 0, setBanner = 0, showBanners = 0, ignore = 0, unignore = 0, closePM = 0,
        selectLink = 0, findUser = 0;
    std::string lastText;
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

// Online assets: folders and files of player pictures and logos.
class AssetsC : public geSocketClient {
 public:
  ~AssetsC() override = default;
  virtual std::string GetFolder(int kind) = 0;
  virtual bool IsAvailable(const char* file, int flag);
  virtual std::string GetFolderOfKind(int kind) = 0;
};

class AssetsRh4 : public AssetsC {
 public:
  std::string GetFolder(int kind) override;
  std::string GetFolderOfKind(int kind) override;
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
};

// The frame application's three clients (null before FrameD3DApp::Init).
extern LobbyC* g_Lobby;
extern RoomC* g_Room;
extern AssetsRh4* g_Assets;
