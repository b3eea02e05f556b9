#pragma once
// One Pro Tour career of one human player, from its creation or loading until
// it closes: the season with its tours, events, matches and opponents, the
// small career record kept in the profile, the season's state machine, the
// human's matches, the screens it opens and the save into the profile.
#include <cstdint>
#include <memory>

#include "careers/protour/ProTourAchievements.h"
#include "careers/protour/RHSeason.h"

struct UIPlayerInfo;
class RHEvent;
class RHMatch;
class RHTour;

// The career record stored whole in the profile (20 bytes).
struct ProTourCareerData {
  int32_t gameCode = 0;
  int32_t careerMoney = 0;
  uint8_t difficulty = 0;
  uint8_t ratingClass = 0;
  uint8_t pad[2] = {0, 0};
  int32_t unused[2] = {0, 0};
};
static_assert(sizeof(ProTourCareerData) == 20);

class ProTour {
 public:
  ProTour();
  virtual ~ProTour();
  ProTour(const ProTour&) = delete;
  ProTour& operator=(const ProTour&) = delete;

  // ---- life cycle and set-up
  // Loads the profile's career or builds a new one on chosenTour; false when
  // the saved career cannot be read or the season file cannot be loaded.
  bool InitializeCareer(int playerId, int chosenTour, bool showUI);
  void SetCareerData(const ProTourCareerData& data);
  // The stored record holds a career game, a difficulty and a rating class the career gives.
  static bool CareerDataIsSound(const ProTourCareerData& data);
  const ProTourCareerData& GetCareerData() const { return careerData; }
  void LoadOpponentsIntoRoster();

  // ---- state machine
  void SetProTourUIToState();
  void BracketTakenDown();
  // True when the chosen tour is the player's own tour.
  bool NewSeason(int chosenTour, bool settingUp);
  void NextSeason();
  bool PlayNextEvent();
  void Save(bool backup);
  // Always true for the caller; a refused blob or file is logged (and answered false).
  bool SaveCareer(bool backup);

  // ---- screens
  void ShowBetweenSeasons(int tour);
  void ShowSchedule(bool seasonOver);
  bool ShowBrackets(int eventIndex);
  void ShowCareerStats();
  void ShowAchievements();
  void ShowRankings();
  void ShowFixtures(int playerId);
  void ShowPlayerProfile(int playerId);
  void ShowSeasonComplete(int kind);
  void ShowQualifyResult(bool qualified);
  void EndOfSeasonStatus(int oldTour);
  void CheckSeasonEndAchievements();

  // ---- match flow
  void beginRound();
  bool startProTourMatch();
  void Update();
  void PlayOtherMatches();
  void UpdateScores();
  void GameOver(int winner);
  void MatchOver(int winner);
  bool completeCurrentRound();
  void endOfEvent();
  const char* GetRoundName();
  static void MatchOverBoxClosed(int result, int isTourQualifier);
  static void NotPlayingBoxClosed(int result, int user);

  // ---- queries
  int GetPlayerTour() const { return season->m_playerTour; }
  int GetDifficulty() const;
  static int RatingClass(int rating);
  static int Rh2ProGame(int gameCode);
  static int Pro2RHGame(int careerGame);
  static const char* TourName(int tour);
  const char* ResolvePlayerName(int id) const;
  void AddOpponentToDatabase(const char* name, int id);
  void Resign(bool computerResigned);
  int UploadTourMoney();

  // ---- achievement hooks
  void UpdateAchievement(int kind, int value);
  void IncAchievement(int kind);
  void CheckSnookerSafety(bool breakShot, int resultCode, bool snookered);
  bool IsJumpShotOpen() const;
  bool IsAchievementAvailable(int kind) const;
  void SnapshotAchievements();
  static void OnAchievementUnlocked(int kind, int game, int tour);

  RHSeason* GetSeason() const { return season.get(); }
  char* MatchResultText() { return matchResultText; }
  static constexpr int kMatchResultTextSize = 256;
  bool flashSuppressed = false;

 private:
  bool InQualifier() const;
  bool NewlyEarned(int kind, int tour) const;
  int CareerGameCode() const { return Pro2RHGame(season->m_careerGame); }
  // The human's runout counter (16) of the career game's statistics block.
  int RunoutCounter() const;
  // Scores of the running game into the current game's records.
  void CopyScores();
  // The game or match just ended: flip, update, scores and booking of the game.
  bool BookGame(int winner);
  int WinnerId(int winner) const;
  void ShowBox(const char* title, const char* text, void (*onClose)(int, int) = nullptr, int user = 0);
  // A fresh season in place of a half-built one.
  void ResetSeason();

  int playerId = -1;
  UIPlayerInfo* playerRecord = nullptr;
  ProTourCareerData careerData;
  std::unique_ptr<RHSeason> season;
  std::unique_ptr<ProTourAchievements> achievementsSnapshot;
  bool humanIsPlayer2 = false;
  char matchResultText[kMatchResultTextSize] = {};
  double nextUpdateTime = 0;
  int runoutCount = 0;
  bool saveBlocked = false;
  char roundName[32] = {};
};

extern ProTour* g_ProTour;
