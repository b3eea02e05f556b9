#pragma once
// What the Pro Tour achievements hand to the store platform: one entry per
// reported title, and the unlocks and progress under that title. The store
// layer installs its own sink; until then reports go nowhere.
#include <cstdint>

struct StoreAchievementEntry {
  int32_t identifier = 0;         // the kind's slot number
  const char* apiName = nullptr;  // the title; lives as long as the table that registered it
  char displayName[128] = {};
  char description[256] = {};
  bool achieved = false;
  int32_t progress = 0;
  int32_t target = 0;
  int32_t reserved = 0;
};

class ProTourStore {
 public:
  virtual ~ProTourStore() = default;
  virtual void SetAchievement(const char* name) { (void)name; }
  virtual void IndicateAchievementProgress(const char* name, int32_t current, int32_t maximum) {
    (void)name;
    (void)current;
    (void)maximum;
  }
  // Replaces the previous list; the store keeps its own copy of the entries.
  virtual void CreateAchievements(const StoreAchievementEntry* entries, int32_t count) {
    (void)entries;
    (void)count;
  }
};

// The installed sink (a default that drops everything when none is).
ProTourStore& GetProTourStore();
// Installs a sink (null puts the default back); the previous one.
ProTourStore* SetProTourStore(ProTourStore* store);
