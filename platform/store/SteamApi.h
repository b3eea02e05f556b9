#pragma once
// The store platform's client library as this program uses it. This is a
// stand-in written for this project, not a client of any real store: it
// answers every call the game makes from a local store.
//
// - Configuration (read-only, generated into the program folder):
//   "<program>/store/store.cfg", one record a line:
//     appid <number>
//     achievement <store name>\t<display name>\t<description>
//     board <board name>
// - The user's state: "<data>/store/user.txt" (records in StoreFile.h),
//   written whole and atomically after every change; a damaged file is kept
//   aside and what can be read of it is kept.
// - Settings (the preferences key "Software\Brennick\Rackhall 4\Store"):
//   numbers "Client Running" and "Logged On", 1 when absent; 0 fakes the
//   client not running or no user logged on.
//
// Asynchronous answers (callbacks, broadcast to every listener of their id,
// and call results, bound to one call handle) are queued by the calls and
// delivered only inside SteamAPI_RunCallbacks, on the calling thread.
#include <cstdint>
#include <string>
#include <vector>

using SteamAPICall_t = uint64_t;
using SteamLeaderboard_t = uint64_t;
using SteamLeaderboardEntries_t = uint64_t;

// A user's identity; the account number is its low 32 bits, 0 is no user.
class CSteamID {
 public:
  CSteamID() = default;
  explicit CSteamID(uint64_t value) : m_value(value) {}
  uint64_t ConvertToUint64() const { return m_value; }
  uint32_t GetAccountID() const { return static_cast<uint32_t>(m_value); }
  bool operator==(const CSteamID& other) const { return m_value == other.m_value; }
  bool operator!=(const CSteamID& other) const { return m_value != other.m_value; }

 private:
  uint64_t m_value = 0;
};

// Result codes of the records.
constexpr int kStoreResultOK = 1;
constexpr int kStoreResultFail = 2;

// Upload methods and download kinds, by their numbers.
constexpr int kStoreUploadKeepBest = 1;
constexpr int kStoreUploadForce = 2;
constexpr int kStoreRequestGlobal = 0;
constexpr int kStoreRequestAroundUser = 1;
constexpr int kStoreRequestFriends = 2;

// ---- the asynchronous records, by callback id
struct UserStatsReceived_t {
  static constexpr int k_iCallback = 1101;
  uint64_t gameId = 0;
  int result = 0;
  CSteamID user;
};
struct UserStatsStored_t {
  static constexpr int k_iCallback = 1102;
  uint64_t gameId = 0;
  int result = 0;
};
struct UserAchievementStored_t {
  static constexpr int k_iCallback = 1103;
  uint64_t gameId = 0;
  bool groupAchievement = false;
  char achievementName[128] = {};
  uint32_t currentProgress = 0;
  uint32_t maximumProgress = 0;  // 0: the achievement was unlocked
};
struct LeaderboardFindResult_t {
  static constexpr int k_iCallback = 1104;
  SteamLeaderboard_t board = 0;
  uint8_t found = 0;
};
struct LeaderboardScoresDownloaded_t {
  static constexpr int k_iCallback = 1105;
  SteamLeaderboard_t board = 0;
  SteamLeaderboardEntries_t entries = 0;
  int entryCount = 0;
};
struct LeaderboardScoreUploaded_t {
  static constexpr int k_iCallback = 1106;
  uint8_t success = 0;
  SteamLeaderboard_t board = 0;
  int32_t score = 0;
  uint8_t scoreChanged = 0;
  int globalRankNew = 0;
  int globalRankPrevious = 0;
};

// One downloaded entry.
struct LeaderboardEntry_t {
  CSteamID user;
  int32_t globalRank = 0;
  int32_t score = 0;
  int32_t detailCount = 0;
  uint64_t content = 0;
};

// ---- listeners
class CCallbackBase {
 public:
  virtual ~CCallbackBase() = default;
  // record points at the record of the listener's callback id; ioFailure is
  // set for a call result whose call failed (the record is then empty).
  virtual void Run(const void* record, bool ioFailure, SteamAPICall_t call) = 0;
  int CallbackId() const { return m_callbackId; }

 protected:
  int m_callbackId = 0;
};

void SteamAPI_RegisterCallback(CCallbackBase* listener, int callbackId);
void SteamAPI_UnregisterCallback(CCallbackBase* listener);
void SteamAPI_RegisterCallResult(CCallbackBase* listener, SteamAPICall_t call);
void SteamAPI_UnregisterCallResult(CCallbackBase* listener, SteamAPICall_t call);

// A listener of every record of one callback id, bound to a member function;
// registered from construction to Unregister or destruction.
template <class Object, class Record>
class CCallback : public CCallbackBase {
 public:
  using Function = void (Object::*)(Record*);
  CCallback(Object* object, Function function) : m_object(object), m_function(function) {
    m_callbackId = Record::k_iCallback;
    SteamAPI_RegisterCallback(this, Record::k_iCallback);
    m_registered = true;
  }
  ~CCallback() override { Unregister(); }
  CCallback(const CCallback&) = delete;
  CCallback& operator=(const CCallback&) = delete;
  void Unregister() {
    if (!m_registered) return;
    SteamAPI_UnregisterCallback(this);
    m_registered = false;
  }
  bool IsRegistered() const { return m_registered; }
  void Run(const void* record, bool, SteamAPICall_t) override {
    (m_object->*m_function)(static_cast<Record*>(const_cast<void*>(record)));
  }

 private:
  Object* m_object;
  Function m_function;
  bool m_registered = false;
};

// A listener of one call handle; fires once and is then unarmed. Arming it
// again releases the handle it held.
template <class Object, class Record>
class CCallResult : public CCallbackBase {
 public:
  using Function = void (Object::*)(Record*, bool);
  CCallResult() { m_callbackId = Record::k_iCallback; }
  ~CCallResult() override { Cancel(); }
  CCallResult(const CCallResult&) = delete;
  CCallResult& operator=(const CCallResult&) = delete;
  void Set(SteamAPICall_t call, Object* object, Function function) {
    if (m_call) SteamAPI_UnregisterCallResult(this, m_call);
    m_call = call;
    m_object = object;
    m_function = function;
    if (call) SteamAPI_RegisterCallResult(this, call);
  }
  bool IsActive() const { return m_call != 0; }
  void Cancel() {
    if (!m_call) return;
    SteamAPI_UnregisterCallResult(this, m_call);
    m_call = 0;
  }
  void Run(const void* record, bool ioFailure, SteamAPICall_t) override {
    m_call = 0;
    (m_object->*m_function)(static_cast<Record*>(const_cast<void*>(record)), ioFailure);
  }

 private:
  SteamAPICall_t m_call = 0;
  Object* m_object = nullptr;
  Function m_function = nullptr;
};

// ---- the interfaces
using SteamAPIWarningMessageHook_t = void (*)(int severity, const char* text);

class ISteamClient {
 public:
  virtual ~ISteamClient() = default;
  // The stand-in's own warnings (a damaged state file, a write that failed)
  // go to the hook; those raised before it was set are given to it then.
  virtual void SetWarningMessageHook(SteamAPIWarningMessageHook_t hook) = 0;
};

class ISteamUser {
 public:
  virtual ~ISteamUser() = default;
  virtual bool BLoggedOn() = 0;
  virtual CSteamID GetSteamID() = 0;
};

class ISteamUtils {
 public:
  virtual ~ISteamUtils() = default;
  virtual uint32_t GetAppID() = 0;
  virtual bool IsOverlayEnabled() = 0;
  virtual void SetOverlayNotificationPosition(int position) = 0;
};

class ISteamFriends {
 public:
  virtual ~ISteamFriends() = default;
  // "Achievements" shows the user's unlocked achievements through the
  // presenter (SteamStandIn_SetOverlayPresenter); other pages show nothing.
  virtual void ActivateGameOverlay(const char* page) = 0;
  // "[unknown]" for an identity the store has no name for.
  virtual const char* GetFriendPersonaName(CSteamID user) = 0;
};

class ISteamUserStats {
 public:
  virtual ~ISteamUserStats() = default;
  virtual bool RequestCurrentStats() = 0;
  virtual bool GetAchievement(const char* name, bool* achieved) = 0;
  // key "name" or "desc"; "" for an unknown achievement or key.
  virtual const char* GetAchievementDisplayAttribute(const char* name, const char* key) = 0;
  virtual bool SetAchievement(const char* name) = 0;
  virtual bool IndicateAchievementProgress(const char* name, uint32_t current, uint32_t maximum) = 0;
  virtual bool StoreStats() = 0;
  virtual SteamAPICall_t FindLeaderboard(const char* name) = 0;
  virtual const char* GetLeaderboardName(SteamLeaderboard_t board) = 0;
  virtual SteamAPICall_t UploadLeaderboardScore(SteamLeaderboard_t board, int method, int32_t score,
                                                const int32_t* details, int detailCount) = 0;
  virtual SteamAPICall_t DownloadLeaderboardEntries(SteamLeaderboard_t board, int request, int rangeStart,
                                                    int rangeEnd) = 0;
  virtual bool GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t entries, int index,
                                             LeaderboardEntry_t* entry, int32_t* details, int detailsMax) = 0;
};

// ---- start-up, pump, shut-down
// Where the stand-in finds its configuration and keeps the user's state;
// called before SteamAPI_Init.
void SteamStandIn_SetFolders(const char* programFolder, const char* dataFolder);
// False when the client is not running (the setting) or the configuration
// holds no application id.
bool SteamAPI_Init();
void SteamAPI_Shutdown();
void SteamAPI_RunCallbacks();

// Null before SteamAPI_Init and after SteamAPI_Shutdown.
ISteamClient* SteamClient();
ISteamUser* SteamUser();
ISteamUtils* SteamUtils();
ISteamFriends* SteamFriends();
ISteamUserStats* SteamUserStats();

// Shows the "Achievements" page: the display names of the unlocked
// achievements, in configuration order. The program installs one.
using SteamOverlayPresenter = void (*)(const std::vector<std::string>& unlocked);
void SteamStandIn_SetOverlayPresenter(SteamOverlayPresenter presenter);
// The state file's path (empty before SteamStandIn_SetFolders).
std::string SteamStandIn_StateFile();
// What the player is to be told of a state file found damaged at the start
// (the file named, where it was kept); empty when none. Taken once.
std::string SteamStandIn_TakeStateNotice();
