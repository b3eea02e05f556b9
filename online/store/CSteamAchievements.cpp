/*
 * Keeps a private copy of a career's achievement table and reports unlocks and progress to Steam.
 * Construction registers three callbacks and asks for the user's statistics; their successful
 * arrival sets m_ready, which SetAchievement and IndicateAchievementProgress both require. That
 * arrival also sends the unlocks Steam lacks and refreshes the display texts. The other two
 * callbacks only write to the log, and all three ignore records with another game's id.
 */
#include "online/store/CSteamAchievements.h"

#include <cstdio>
#include <cstring>

#include "engine/log/geMessageLogger.h"

CSteamAchievements::CSteamAchievements(const StoreAchievementEntry* table, int count)
    : m_statsReceived(this, &CSteamAchievements::OnUserStatsReceived),
      m_statsStored(this, &CSteamAchievements::OnUserStatsStored),
      m_achievementStored(this, &CSteamAchievements::OnAchievementStored) {
  ISteamUtils* utils = SteamUtils();
  // Only the low 24 bits are kept, so 0x01000005 would give 5; each callback compares its record's
  // gameId with this value.
  m_gameId = utils ? (utils->GetAppID() & 0xFFFFFFu) : 0;
  if (count < 0 || !table) count = 0;
  // A count of 80 becomes 67 and the entries beyond are dropped; a null table or a negative count
  // has already become 0.
  if (count > kMaxEntries) count = kMaxEntries;
  m_count = count;
  m_table = new StoreAchievementEntry[count > 0 ? count : 1];
  m_names = new char[count > 0 ? count : 1][128];
  for (int i = 0; i < count; ++i) {
    m_table[i] = table[i];
    std::snprintf(m_names[i], sizeof m_names[i], "%s", table[i].apiName ? table[i].apiName : "");
    // Points the copied entry at this object's own text, cut to 127 characters, so the caller's
    // strings need not outlive the constructor.
    m_table[i].apiName = m_names[i];
  }
  RequestStats();
}

CSteamAchievements::~CSteamAchievements() {
  delete[] m_table;
  delete[] m_names;
  if (m_statsReceived.IsRegistered()) m_statsReceived.Unregister();
  if (m_statsStored.IsRegistered()) m_statsStored.Unregister();
  if (m_achievementStored.IsRegistered()) m_achievementStored.Unregister();
}

bool CSteamAchievements::RequestStats() {
  ISteamUserStats* stats = SteamUserStats();
  ISteamUser* user = SteamUser();
  if (!stats || !user || !user->BLoggedOn()) return false;
  return stats->RequestCurrentStats();
}

// False until the statistics have arrived. The result is that of StoreStats, the call that sends
// the unlock off; OnUserStatsStored logs the outcome later.
bool CSteamAchievements::SetAchievement(const char* name) {
  if (!m_ready || !name) return false;
  geLogPrintf(g_MessageLogger, 0, 3, "Set Steam Achievement %s\n", name);
  ISteamUserStats* stats = SteamUserStats();
  if (!stats) return false;
  stats->SetAchievement(name);
  return stats->StoreStats();
}

bool CSteamAchievements::IndicateAchievementProgress(const char* name, int current, int maximum) {
  if (!m_ready || !name) return false;
  geLogPrintf(g_MessageLogger, 0, 3, "Set Steam Achievement %s\n", name);
  ISteamUserStats* stats = SteamUserStats();
  if (!stats) return false;
  stats->IndicateAchievementProgress(name, static_cast<uint32_t>(current), static_cast<uint32_t>(maximum));
  return stats->StoreStats();
}

void CSteamAchievements::OnUserStatsReceived(UserStatsReceived_t* record) {
  if (record->gameId != m_gameId) return;
  if (record->result != kStoreResultOK) {
    char text[128];
    std::snprintf(text, sizeof text, "RequestStats - failed, %d\n", record->result);
    geLogPrintf(g_MessageLogger, 0, 3, "%s", text);
    return;
  }
  geLogPrintf(g_MessageLogger, 0, 3, "Received stats and achievements from Steam\n");
  // Must be set before the loop, because SetAchievement refuses while it is false and the catch-up
  // unlocks would be lost.
  m_ready = true;
  ISteamUserStats* stats = SteamUserStats();
  if (!stats) return;
  for (int i = 0; i < m_count; ++i) {
    StoreAchievementEntry& e = m_table[i];
    bool onStore = false;
    stats->GetAchievement(e.apiName, &onStore);
    // The store catches up with unlocks made while it could not hear them.
    if (!onStore && e.achieved) SetAchievement(e.apiName);
    std::snprintf(e.displayName, sizeof e.displayName, "%s",
                  stats->GetAchievementDisplayAttribute(e.apiName, "name"));
    std::snprintf(e.description, sizeof e.description, "%s",
                  stats->GetAchievementDisplayAttribute(e.apiName, "desc"));
  }
}

void CSteamAchievements::OnUserStatsStored(UserStatsStored_t* record) {
  if (record->gameId != m_gameId) return;
  if (record->result == kStoreResultOK)
    geLogPrintf(g_MessageLogger, 0, 3, "Stored stats for Steam\n");
  else
    geLogPrintf(g_MessageLogger, 0, 3, "StatsStored - failed, %d\n", record->result);
}

void CSteamAchievements::OnAchievementStored(UserAchievementStored_t* record) {
  if (record->gameId != m_gameId) return;
  char name[128];
  std::snprintf(name, sizeof name, "%s", record->achievementName);
  // The line is cut to 128 characters, as its buffer holds.
  char text[300];
  if (record->maximumProgress == 0)
    std::snprintf(text, sizeof text, "Achievement '%s' unlocked!", name);
  else
    std::snprintf(text, sizeof text, "Achievement '%s' progress callback, (%d,%d)\n", name,
                  static_cast<int>(record->currentProgress), static_cast<int>(record->maximumProgress));
  // A 127-character name makes a 151-character unlock line, which ends here after 127; a shorter
  // line has already ended and is unchanged.
  text[127] = 0;
  geLogPrintf(g_MessageLogger, 0, 3, "%s", text);
}
