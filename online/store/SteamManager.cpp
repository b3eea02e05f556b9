/*
 * Starts and stops the Steam API and passes the game's achievement and leader-board calls to the
 * objects it owns. Startup comes first, then the Create methods; until these have run, the
 * matching set, upload and get calls return false or 0. g_SteamManager is set by a successful
 * Startup and cleared by Shutdown. Startup failures go to the log and to the handler given to
 * SetStoreFatalMessage, which must therefore be set beforehand.
 */
#include "online/store/SteamManager.h"

#include <cstdio>

#include "engine/log/geMessageLogger.h"

SteamManager* g_SteamManager = nullptr;

namespace {
StoreFatalMessage g_fatal = nullptr;

void Fatal(const char* text) {
  if (g_fatal)
    g_fatal(text);
  else
    std::fprintf(stderr, "%s", text);
}
}  // namespace

void SetStoreFatalMessage(StoreFatalMessage show) { g_fatal = show; }

void SteamWarningHook(int severity, const char* text) {
  (void)severity;
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "%s", text ? text : "");
  geLogPrintf(g_MessageLogger, 0, 0, "%s", buffer);
}

SteamManager::~SteamManager() { Shutdown(); }

int SteamManager::Startup(void* instance, const char* commandLine, int showMode) {
  (void)instance;
  (void)commandLine;
  (void)showMode;
  if (!SteamAPI_Init()) {
    geLogPrintf(g_MessageLogger, 0, 0, "SteamAPI_Init() failed\n");
    Fatal("Steam must be running to play this game.\n");
    return 1;
  }
  // Set before the log-on check, so that Shutdown closes the API even when Startup then returns 1.
  m_started = true;
  SteamClient()->SetWarningMessageHook(SteamWarningHook);
  SteamUtils()->SetOverlayNotificationPosition(0);
  if (!SteamUser()->BLoggedOn()) {
    geLogPrintf(g_MessageLogger, 0, 0, "Steam user is not logged in\n");
    Fatal("Steam user must be logged in to play this game.\n");
    return 1;
  }
  g_SteamManager = this;
  return 0;
}

// The owned objects go first because their destructors unregister callbacks and cancel calls,
// which belongs before the API is closed. The cleared pointers and flag leave a second call, such
// as the destructor's, nothing to do.
void SteamManager::Shutdown() {
  delete m_achievements;
  m_achievements = nullptr;
  delete m_hustler;
  m_hustler = nullptr;
  delete m_proTour;
  m_proTour = nullptr;
  if (m_started) SteamAPI_Shutdown();
  m_started = false;
  if (g_SteamManager == this) g_SteamManager = nullptr;
}

bool SteamManager::IsOverlayEnabled() {
  ISteamUtils* utils = SteamUtils();
  return utils && utils->IsOverlayEnabled();
}

void SteamManager::ShowAchievementsOverlay() {
  if (ISteamFriends* friends = SteamFriends()) friends->ActivateGameOverlay("Achievements");
}

// Replaces an earlier object, so pointers taken from Achievements() before are no longer valid;
// the new one is not ready until its own statistics arrive.
bool SteamManager::CreateAchievements(const StoreAchievementEntry* table, int count) {
  delete m_achievements;
  m_achievements = new CSteamAchievements(table, count);
  return true;
}

// Before a career registered its table there is nothing to report to.
bool SteamManager::SetAchievement(const char* name) {
  if (!name || !m_achievements) return false;
  // The result is dropped: true says only that an achievements object exists, not that the unlock
  // was sent.
  m_achievements->SetAchievement(name);
  return true;
}

bool SteamManager::IndicateAchievementProgress(const char* name, int current, int maximum) {
  if (!name || !m_achievements) return false;
  m_achievements->IndicateAchievementProgress(name, current, maximum);
  return true;
}

bool SteamManager::CreateHustlerLeaderboards() {
  // An existing object is kept with its handles and rows; the search for boards starts only when
  // one is created.
  if (!m_hustler) {
    m_hustler = new CSteamLeaderboards;
    m_hustler->FindNextLeaderboard();
  }
  return true;
}

bool SteamManager::CreateProTourLeaderboards() {
  if (!m_proTour) {
    m_proTour = new CSteamProTourLeaderboards;
    m_proTour->FindNextLeaderboard();
  }
  return true;
}

bool SteamManager::UploadHustlerScore(int difficulty, int score, int detail) {
  if (!m_hustler || difficulty < 0 || difficulty >= kStoreBoards) return false;
  return m_hustler->UploadScore(kHustlerBoardNames[difficulty], score, detail);
}

bool SteamManager::UploadProTourScore(int difficulty, int score, int detail) {
  if (!m_proTour || difficulty < 0 || difficulty >= kStoreBoards) return false;
  return m_proTour->UploadScore(kProTourBoardNames[difficulty], score, detail);
}

// The array stays the leader-board object's: a later download overwrites it and Shutdown frees it.
int SteamManager::GetHustlerEntries(int difficulty, LeaderboardEntryRecord** entries) {
  if (!m_hustler || difficulty < 0 || difficulty >= kStoreBoards) return 0;
  *entries = m_hustler->Entries(difficulty);
  return m_hustler->Count(difficulty);
}

int SteamManager::GetProTourEntries(int difficulty, LeaderboardEntryRecord** entries) {
  if (!m_proTour || difficulty < 0 || difficulty >= kStoreBoards) return 0;
  *entries = m_proTour->Entries(difficulty);
  return m_proTour->Count(difficulty);
}
