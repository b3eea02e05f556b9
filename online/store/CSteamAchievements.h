#pragma once
// Achievement unlocks and progress on the store: the object's own copy of
// the career's table, made ready by the arrival of the user's statistics.
#include <cstdint>

#include "careers/protour/ProTourStore.h"
#include "platform/store/SteamApi.h"

class CSteamAchievements {
 public:
  CSteamAchievements(const StoreAchievementEntry* table, int count);
  ~CSteamAchievements();
  CSteamAchievements(const CSteamAchievements&) = delete;
  CSteamAchievements& operator=(const CSteamAchievements&) = delete;

  bool RequestStats();
  bool SetAchievement(const char* name);
  bool IndicateAchievementProgress(const char* name, int current, int maximum);

  bool IsReady() const { return m_ready; }
  int Count() const { return m_count; }
  const StoreAchievementEntry& Entry(int i) const { return m_table[i]; }

  void OnUserStatsReceived(UserStatsReceived_t* record);
  void OnUserStatsStored(UserStatsStored_t* record);
  void OnAchievementStored(UserAchievementStored_t* record);

  static constexpr int kMaxEntries = 67;

 private:
  uint64_t m_gameId = 0;
  StoreAchievementEntry* m_table = nullptr;
  char (*m_names)[128] = nullptr;  // the entries' store names
  int m_count = 0;
  bool m_ready = false;
  CCallback<CSteamAchievements, UserStatsReceived_t> m_statsReceived;
  CCallback<CSteamAchievements, UserStatsStored_t> m_statsStored;
  CCallback<CSteamAchievements, UserAchievementStored_t> m_achievementStored;
};
