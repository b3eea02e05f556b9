#include "platform/store/SteamApi.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/fs/PlatformFileSystem.h"
#include "platform/registry/rhRegistryKey.h"
#include "platform/store/StoreFile.h"

namespace {

// What the player is to be told of a damaged state file, until taken.
std::string g_stateNotice;

const char* const kSettingsKey = "Software\\Brennick\\Rackhall 4\\Store";

struct Pending {
  int callbackId = 0;
  SteamAPICall_t call = 0;  // 0: a callback to every listener of the id
  bool ioFailure = false;
  std::vector<uint8_t> record;
};

struct Snapshot {
  std::vector<LeaderboardEntry_t> entries;
  std::vector<int32_t> details;
};

std::string g_programFolder, g_dataFolder;
SteamOverlayPresenter g_presenter = nullptr;

bool ReadSetting(const char* name) {
  rhRegistryKey* key = nullptr;
  if (rhRegistryKey::Open(kSettingsKey, &key) != RH_ERROR_SUCCESS) return true;
  uint32_t value = 1, type = 0, size = sizeof value;
  const bool read = key->QueryValue(name, &type, &value, &size) == RH_ERROR_SUCCESS && type == RH_REG_DWORD;
  delete key;
  return !read || value != 0;
}

bool ReadWhole(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *text = s.str();
  return true;
}

bool WriteAtomically(const std::string& path, const std::string& text) {
  const std::string temp = path + ".new";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const bool ok = done == text.size() && fsync(fd) == 0;
  close(fd);
  if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

class StandIn final : public ISteamClient,
                      public ISteamUser,
                      public ISteamUtils,
                      public ISteamFriends,
                      public ISteamUserStats {
 public:
  bool Start() {
    std::string text;
    const std::string cfg = g_programFolder + "/store/store.cfg";
    if (!ReadWhole(cfg, &text)) {
      std::fprintf(stderr, "store: no configuration at %s\n", cfg.c_str());
      return false;
    }
    std::vector<std::string> messages;
    m_config = ParseStoreConfig(text, &messages);
    for (const std::string& m : messages) Warn(m);
    if (!m_config.appId) return false;
    m_loggedOn = ReadSetting("Logged On");
    LoadState();
    return true;
  }

  // ---- ISteamClient
  void SetWarningMessageHook(SteamAPIWarningMessageHook_t hook) override {
    m_hook = hook;
    if (!hook) return;
    std::vector<std::string> held;
    held.swap(m_heldWarnings);
    for (const std::string& w : held) hook(1, w.c_str());
  }

  // ---- ISteamUser
  bool BLoggedOn() override { return m_loggedOn; }
  CSteamID GetSteamID() override { return m_loggedOn ? CSteamID(m_state.user) : CSteamID(); }

  // ---- ISteamUtils
  uint32_t GetAppID() override { return m_config.appId; }
  // Nothing draws over the game's frames.
  bool IsOverlayEnabled() override { return false; }
  void SetOverlayNotificationPosition(int position) override { m_notificationPosition = position; }

  // ---- ISteamFriends
  void ActivateGameOverlay(const char* page) override {
    if (!page || std::strcmp(page, "Achievements") != 0 || !g_presenter) return;
    std::vector<std::string> unlocked;
    for (const StoreConfig::Achievement& a : m_config.achievements) {
      auto it = m_state.achievements.find(a.name);
      if (it != m_state.achievements.end() && it->second.unlocked) unlocked.push_back(a.displayName);
    }
    g_presenter(unlocked);
  }
  const char* GetFriendPersonaName(CSteamID user) override {
    if (user.ConvertToUint64() == m_state.user && m_state.user) return m_state.userName.c_str();
    auto it = m_state.players.find(user.ConvertToUint64());
    return it == m_state.players.end() ? "[unknown]" : it->second.name.c_str();
  }

  // ---- ISteamUserStats
  bool RequestCurrentStats() override {
    if (!m_loggedOn) return false;
    UserStatsReceived_t r;
    r.gameId = m_config.appId;
    r.result = kStoreResultOK;
    r.user = CSteamID(m_state.user);
    Queue(r, 0, false);
    return true;
  }
  bool GetAchievement(const char* name, bool* achieved) override {
    if (!Known(name) || !achieved) return false;
    auto it = m_state.achievements.find(name);
    *achieved = it != m_state.achievements.end() && it->second.unlocked;
    return true;
  }
  const char* GetAchievementDisplayAttribute(const char* name, const char* key) override {
    const StoreConfig::Achievement* a = Find(name);
    if (!a || !key) return "";
    if (std::strcmp(key, "name") == 0) return a->displayName.c_str();
    if (std::strcmp(key, "desc") == 0) return a->description.c_str();
    return "";
  }
  bool SetAchievement(const char* name) override {
    if (!m_loggedOn || !Known(name)) return false;
    StoreState::Achievement& a = m_state.achievements[name];
    if (!a.unlocked) {
      a.unlocked = true;
      m_unstored.push_back({name, 0, 0});
    }
    return true;
  }
  bool IndicateAchievementProgress(const char* name, uint32_t current, uint32_t maximum) override {
    if (!m_loggedOn || !Known(name) || maximum == 0 || current >= maximum) return false;
    StoreState::Achievement& a = m_state.achievements[name];
    if (a.unlocked) return false;
    a.progress = current;
    a.maximum = maximum;
    m_unstored.push_back({name, current, maximum});
    return true;
  }
  bool StoreStats() override {
    if (!m_loggedOn) return false;
    UserStatsStored_t r;
    r.gameId = m_config.appId;
    r.result = SaveState() ? kStoreResultOK : kStoreResultFail;
    Queue(r, 0, false);
    if (r.result == kStoreResultOK) {
      for (const Unstored& u : m_unstored) {
        UserAchievementStored_t a;
        a.gameId = m_config.appId;
        std::snprintf(a.achievementName, sizeof a.achievementName, "%s", u.name.c_str());
        a.currentProgress = u.current;
        a.maximumProgress = u.maximum;
        Queue(a, 0, false);
      }
    }
    m_unstored.clear();
    return true;
  }
  SteamAPICall_t FindLeaderboard(const char* name) override {
    if (!m_loggedOn || !name) return 0;
    LeaderboardFindResult_t r;
    for (size_t i = 0; i < m_config.boards.size(); ++i)
      if (m_config.boards[i] == name) {
        r.board = i + 1;
        r.found = 1;
      }
    return Queue(r, NextCall(), false);
  }
  const char* GetLeaderboardName(SteamLeaderboard_t board) override {
    return board >= 1 && board <= m_config.boards.size() ? m_config.boards[board - 1].c_str() : "";
  }
  SteamAPICall_t UploadLeaderboardScore(SteamLeaderboard_t board, int method, int32_t score,
                                        const int32_t* details, int detailCount) override {
    if (!m_loggedOn) return 0;
    LeaderboardScoreUploaded_t r;
    r.board = board;
    r.score = score;
    const char* name = GetLeaderboardName(board);
    if (*name) {
      std::vector<StoreScore>& scores = m_state.boards[name];
      auto mine = std::find_if(scores.begin(), scores.end(),
                               [&](const StoreScore& s) { return s.user == m_state.user; });
      r.globalRankPrevious = mine == scores.end() ? 0 : RankOf(scores, *mine);
      const bool better = mine == scores.end() || method == kStoreUploadForce || score > mine->score;
      if (better) {
        StoreScore s{m_state.user, score, detailCount > 0 && details ? details[0] : 0};
        if (mine == scores.end())
          scores.push_back(s);
        else
          *mine = s;
        r.scoreChanged = 1;
      }
      r.success = !better || SaveState() ? 1 : 0;
      auto now = std::find_if(scores.begin(), scores.end(),
                              [&](const StoreScore& s) { return s.user == m_state.user; });
      r.globalRankNew = RankOf(scores, *now);
    }
    return Queue(r, NextCall(), false);
  }
  SteamAPICall_t DownloadLeaderboardEntries(SteamLeaderboard_t board, int request, int rangeStart,
                                            int rangeEnd) override {
    const char* name = GetLeaderboardName(board);
    if (!m_loggedOn || !*name) return 0;
    std::vector<StoreScore> scores = m_state.boards[name];
    std::stable_sort(scores.begin(), scores.end(),
                     [](const StoreScore& a, const StoreScore& b) { return a.score > b.score; });
    Snapshot snap;
    auto add = [&](size_t i) {
      LeaderboardEntry_t e;
      e.user = CSteamID(scores[i].user);
      e.globalRank = static_cast<int32_t>(i + 1);
      e.score = scores[i].score;
      e.detailCount = 1;
      snap.entries.push_back(e);
      snap.details.push_back(scores[i].detail);
    };
    const long count = static_cast<long>(scores.size());
    if (request == kStoreRequestFriends) {
      for (long i = 0; i < count; ++i) {
        auto p = m_state.players.find(scores[i].user);
        if (scores[i].user == m_state.user || (p != m_state.players.end() && p->second.isFriend)) add(i);
      }
    } else {
      long first = rangeStart, last = rangeEnd;
      if (request == kStoreRequestAroundUser) {
        long at = -1;
        for (long i = 0; i < count; ++i)
          if (scores[i].user == m_state.user) at = i + 1;
        if (at < 0) first = 1, last = 0;
        first += at;
        last += at;
        // Near an end of the board the range slides to keep its length.
        if (first < 1) last += 1 - first, first = 1;
      }
      for (long rank = std::max(1L, first); rank <= last && rank <= count; ++rank) add(rank - 1);
    }
    const SteamLeaderboardEntries_t handle = ++m_lastEntries;
    m_snapshots[handle] = std::move(snap);
    while (m_snapshots.size() > 32) m_snapshots.erase(m_snapshots.begin());
    LeaderboardScoresDownloaded_t r;
    r.board = board;
    r.entries = handle;
    r.entryCount = static_cast<int>(m_snapshots[handle].entries.size());
    return Queue(r, NextCall(), false);
  }
  bool GetDownloadedLeaderboardEntry(SteamLeaderboardEntries_t entries, int index, LeaderboardEntry_t* entry,
                                     int32_t* details, int detailsMax) override {
    auto it = m_snapshots.find(entries);
    if (it == m_snapshots.end() || index < 0 || index >= static_cast<int>(it->second.entries.size()) ||
        !entry)
      return false;
    *entry = it->second.entries[index];
    if (details && detailsMax > 0) details[0] = it->second.details[index];
    return true;
  }

  // ---- the pump
  void RunCallbacks() {
    std::deque<Pending> now;
    now.swap(m_pending);
    for (const Pending& p : now) {
      if (p.call) {
        auto it = m_callResults.find(p.call);
        if (it == m_callResults.end()) continue;
        CCallbackBase* listener = it->second;
        m_callResults.erase(it);
        listener->Run(p.record.data(), p.ioFailure, p.call);
        continue;
      }
      // A listener may unregister others (or itself) while it runs.
      const std::vector<CCallbackBase*> listeners = m_callbacks;
      for (CCallbackBase* l : listeners) {
        if (l->CallbackId() != p.callbackId) continue;
        if (std::find(m_callbacks.begin(), m_callbacks.end(), l) == m_callbacks.end()) continue;
        l->Run(p.record.data(), false, 0);
      }
    }
  }
  void Register(CCallbackBase* l) { m_callbacks.push_back(l); }
  void Unregister(CCallbackBase* l) {
    m_callbacks.erase(std::remove(m_callbacks.begin(), m_callbacks.end(), l), m_callbacks.end());
  }
  void RegisterResult(CCallbackBase* l, SteamAPICall_t call) { m_callResults[call] = l; }
  void UnregisterResult(CCallbackBase* l, SteamAPICall_t call) {
    auto it = m_callResults.find(call);
    if (it != m_callResults.end() && it->second == l) m_callResults.erase(it);
  }
  const std::string& StatePath() const { return m_statePath; }

 private:
  struct Unstored {
    std::string name;
    uint32_t current, maximum;
  };

  template <class Record>
  SteamAPICall_t Queue(const Record& r, SteamAPICall_t call, bool ioFailure) {
    Pending p;
    p.callbackId = Record::k_iCallback;
    p.call = call;
    p.ioFailure = ioFailure;
    p.record.resize(sizeof r);
    std::memcpy(p.record.data(), &r, sizeof r);
    m_pending.push_back(std::move(p));
    return call;
  }
  SteamAPICall_t NextCall() { return ++m_lastCall; }
  const StoreConfig::Achievement* Find(const char* name) const {
    if (!name) return nullptr;
    for (const StoreConfig::Achievement& a : m_config.achievements)
      if (a.name == name) return &a;
    return nullptr;
  }
  bool Known(const char* name) const { return Find(name) != nullptr; }
  static int RankOf(const std::vector<StoreScore>& scores, const StoreScore& s) {
    int rank = 1;
    for (const StoreScore& o : scores)
      if (o.score > s.score) ++rank;
    return rank;
  }
  void Warn(const std::string& text) {
    const std::string line = "Store - " + text;
    if (m_hook)
      m_hook(1, line.c_str());
    else
      m_heldWarnings.push_back(line);
  }

  void LoadState() {
    const std::string folder = g_dataFolder + "/store";
    platform::MakeDirectories(folder.c_str());
    m_statePath = folder + "/user.txt";
    std::string text;
    bool dirty = false;
    if (ReadWhole(m_statePath, &text)) {
      std::vector<std::string> why;
      if (!ParseStoreState(text, &m_state, &why)) {
        // Kept aside untouched; what did read stays in the store.
        std::string aside = m_statePath + ".damaged";
        for (int n = 2; platform::PathExists(aside.c_str()) && n < 100; ++n)
          aside = m_statePath + ".damaged" + std::to_string(n);
        const bool kept = WriteAtomically(aside, text);
        Warn("the state file " + m_statePath + " is damaged (" + (why.empty() ? "" : why[0]) + "); " +
             (kept ? "kept aside as " + aside : "it could not be kept aside") + ", " +
             std::to_string(Records()) + " records recovered");
        dirty = kept;
        const std::string shown = aside.substr(aside.rfind('/') + 1);
        g_stateNotice = "The store file \"user.txt\" is damaged" +
                        (why.empty() ? std::string() : " (" + why[0] + ")") + ". " +
                        (kept ? "It was kept as \"" + shown + "\", and the " + std::to_string(Records()) +
                                    " records that could be read were kept."
                              : "It could not be kept aside; the " + std::to_string(Records()) +
                                    " records that could be read are used.");
      }
    }
    if (!m_state.user) {
      uint64_t id = 0;
      while ((id & 0xFFFFFFFFu) == 0)
        if (getrandom(&id, sizeof id, 0) != sizeof id) id = static_cast<uint64_t>(std::rand()) + 1;
      m_state.user = id;
      const char* name = std::getenv("USER");
      m_state.userName = name && *name ? StoreFieldText(name) : "Player";
      dirty = true;
    }
    if (dirty) SaveState();
  }
  int Records() const {
    int n = m_state.user ? 1 : 0;
    n += static_cast<int>(m_state.players.size() + m_state.achievements.size());
    for (const auto& b : m_state.boards) n += static_cast<int>(b.second.size());
    return n;
  }
  bool SaveState() {
    if (m_statePath.empty()) return false;
    if (WriteAtomically(m_statePath, SerialiseStoreState(m_state))) return true;
    Warn("the state file " + m_statePath + " could not be written");
    return false;
  }

  StoreConfig m_config;
  StoreState m_state;
  std::string m_statePath;
  bool m_loggedOn = true;
  int m_notificationPosition = 0;
  SteamAPIWarningMessageHook_t m_hook = nullptr;
  std::vector<std::string> m_heldWarnings;
  std::vector<Unstored> m_unstored;
  std::deque<Pending> m_pending;
  std::vector<CCallbackBase*> m_callbacks;
  std::map<SteamAPICall_t, CCallbackBase*> m_callResults;
  std::map<SteamLeaderboardEntries_t, Snapshot> m_snapshots;
  SteamAPICall_t m_lastCall = 0;
  SteamLeaderboardEntries_t m_lastEntries = 0;
};

std::unique_ptr<StandIn> g_store;
// Listeners registered before start-up (none in the game) wait here.
std::vector<CCallbackBase*> g_early;

}  // namespace

void SteamStandIn_SetFolders(const char* programFolder, const char* dataFolder) {
  g_programFolder = programFolder ? programFolder : "";
  g_dataFolder = dataFolder ? dataFolder : "";
  while (g_programFolder.size() > 1 && g_programFolder.back() == '/') g_programFolder.pop_back();
  while (g_dataFolder.size() > 1 && g_dataFolder.back() == '/') g_dataFolder.pop_back();
}

bool SteamAPI_Init() {
  if (g_store) return true;
  if (!ReadSetting("Client Running")) return false;
  auto store = std::make_unique<StandIn>();
  if (!store->Start()) return false;
  g_store = std::move(store);
  for (CCallbackBase* l : g_early) g_store->Register(l);
  g_early.clear();
  return true;
}

void SteamAPI_Shutdown() { g_store.reset(); }

void SteamAPI_RunCallbacks() {
  if (g_store) g_store->RunCallbacks();
}

void SteamAPI_RegisterCallback(CCallbackBase* listener, int) {
  if (g_store)
    g_store->Register(listener);
  else
    g_early.push_back(listener);
}
void SteamAPI_UnregisterCallback(CCallbackBase* listener) {
  if (g_store) g_store->Unregister(listener);
  g_early.erase(std::remove(g_early.begin(), g_early.end(), listener), g_early.end());
}
void SteamAPI_RegisterCallResult(CCallbackBase* listener, SteamAPICall_t call) {
  if (g_store) g_store->RegisterResult(listener, call);
}
void SteamAPI_UnregisterCallResult(CCallbackBase* listener, SteamAPICall_t call) {
  if (g_store) g_store->UnregisterResult(listener, call);
}

ISteamClient* SteamClient() { return g_store.get(); }
ISteamUser* SteamUser() { return g_store.get(); }
ISteamUtils* SteamUtils() { return g_store.get(); }
ISteamFriends* SteamFriends() { return g_store.get(); }
ISteamUserStats* SteamUserStats() { return g_store.get(); }

void SteamStandIn_SetOverlayPresenter(SteamOverlayPresenter presenter) { g_presenter = presenter; }

std::string SteamStandIn_StateFile() {
  if (g_store) return g_store->StatePath();
  return g_dataFolder.empty() ? std::string() : g_dataFolder + "/store/user.txt";
}

std::string SteamStandIn_TakeStateNotice() {
  std::string notice;
  notice.swap(g_stateNotice);
  return notice;
}
