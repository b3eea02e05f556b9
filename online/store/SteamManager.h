#pragma once
// The program's side of the store platform (platform/store): the manager
// that starts and stops it, answers the overlay questions and owns the
// achievements object and the two careers' leader boards.
#include <cstdint>

#include "careers/protour/ProTourStore.h"
#include "online/store/CSteamAchievements.h"
#include "online/store/CSteamLeaderboards.h"

class SteamManager {
 public:
  SteamManager() = default;
  ~SteamManager();
  SteamManager(const SteamManager&) = delete;
  SteamManager& operator=(const SteamManager&) = delete;

  // 0 when the platform is up and a user is logged on, else 1 (after the log
  // line and the fatal box). The arguments do not change what it does.
  int Startup(void* instance, const char* commandLine, int showMode);
  void Shutdown();

  bool IsOverlayEnabled();
  void ShowAchievementsOverlay();

  bool CreateAchievements(const StoreAchievementEntry* table, int count);
  bool SetAchievement(const char* name);
  bool IndicateAchievementProgress(const char* name, int current, int maximum);

  bool CreateHustlerLeaderboards();
  bool CreateProTourLeaderboards();
  bool UploadHustlerScore(int difficulty, int score, int detail);
  bool UploadProTourScore(int difficulty, int score, int detail);
  // For difficulty 0 to 4 the entries held for that board (the array in
  // *entries); any other value 0, *entries untouched.
  int GetHustlerEntries(int difficulty, LeaderboardEntryRecord** entries);
  int GetProTourEntries(int difficulty, LeaderboardEntryRecord** entries);

  CSteamAchievements* Achievements() { return m_achievements; }
  CSteamLeaderboards* HustlerLeaderboards() { return m_hustler; }
  CSteamLeaderboards* ProTourLeaderboards() { return m_proTour; }

 private:
  CSteamAchievements* m_achievements = nullptr;
  CSteamLeaderboards* m_hustler = nullptr;
  CSteamLeaderboards* m_proTour = nullptr;
  bool m_started = false;
};

extern SteamManager* g_SteamManager;

// How the start-up's failures are told to the player (the shell's fatal
// box); standard error when none is set.
using StoreFatalMessage = void (*)(const char* text);
void SetStoreFatalMessage(StoreFatalMessage show);

// The warning hook the manager installs: the text to the message log, as
// plain text, cut to 255 characters.
void SteamWarningHook(int severity, const char* text);
