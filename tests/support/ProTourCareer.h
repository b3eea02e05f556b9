#pragma once
// A Pro Tour career on a temporary profile folder with the season and players
// files of the program folder: a players database, a Pro Tour profile, the
// profiles' view of the career, and a recording stand-in for what the career
// needs of the game procedure and the frame (its boxes keep their "OK").
// A test builds a career, steps the state machine, plays the human's matches
// with the results it scripts, saves, puts the career down and resumes it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "careers/protour/ProTour.h"
#include "careers/protour/ProTourScreensLink.h"
#include "careers/protour/ProTourServices.h"
#include "careers/protour/RHEvent.h"
#include "careers/protour/RHMatch.h"
#include "careers/protour/RHTour.h"
#include "dialogs/interface/IFFolders.h"
#include "profiles/players/ProfilesLink.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayer.h"
#include "profiles/profile/PlayerProfile.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/TestSupport.h"

namespace rhtest {

class RecordingProTourServices : public ProTourServices {
 public:
  struct Box {
    std::string title, text;
    BoxClosed onClose;
    int user;
  };
  bool StartGame(const ProTourMatchStart& s) override {
    starts.push_back(s);
    if (startSucceeds) idle = false;
    return startSucceeds;
  }
  bool GameIdle() override { return idle; }
  bool SaveGameState(uint8_t* buffer, int size) override {
    if (idle || !stateWritten) return false;
    for (int i = 0; i < size; ++i) buffer[i] = static_cast<uint8_t>(stateByte + i);
    return true;
  }
  bool LoadGameData(const uint8_t* state) override {
    restored.push_back(state ? state[0] : -1);
    if (restoreSucceeds) idle = false;
    return restoreSucceeds;
  }
  bool ReadGame(ProTourGameState* out) override {
    if (idle) return false;
    *out = game;
    return true;
  }
  void LeaveCareer() override {
    ++leaves;
    idle = true;
  }
  void PopAllDialogs() override { ++popAlls; }
  void SetFrameMode(int mode) override { frameMode = mode; }
  double GameSeconds() override { return seconds; }
  void BeginWait(const char* title, const char* text) override {
    waits.push_back(std::string(title) + "|" + text);
  }
  void StepWait(bool end) override { waits.push_back(end ? "end" : "."); }
  int RoomIndex(const char* room) override { return std::strcmp(room, "Missing Room") == 0 ? -1 : 3; }
  void ShowBox(const char* title, const char* text, BoxClosed onClose, int user) override {
    boxes.push_back({title ? title : "", text ? text : "", onClose, user});
  }
  void UploadProTourScore(int difficulty, int score, int gameCode) override {
    uploads.push_back(std::to_string(difficulty) + ":" + std::to_string(score) + ":" +
                      std::to_string(gameCode));
  }
  // The last box's "OK".
  void OK() {
    ASSERT_FALSE(boxes.empty());
    const Box b = boxes.back();
    boxes.pop_back();
    if (b.onClose) b.onClose(1, b.user);
  }
  bool HasBox(const std::string& title) const {
    for (const Box& b : boxes)
      if (b.title == title) return true;
    return false;
  }

  std::vector<Box> boxes;
  std::vector<ProTourMatchStart> starts;
  std::vector<int> restored;
  std::vector<std::string> waits, uploads;
  ProTourGameState game;
  bool idle = true, startSucceeds = true, stateWritten = true, restoreSucceeds = true;
  uint8_t stateByte = 5;
  double seconds = 0;
  int leaves = 0, popAlls = 0, frameMode = 0;
  ScopedLink<ProTourServices> installed{this};
};

// The screens as a test sees them: every call in order, nothing shown.
class RecordingProTourScreens : public ProTourScreens {
 public:
  void ShowBetweenSeasons(int tour) override { calls.push_back("between " + std::to_string(tour)); }
  void ShowSchedule(bool over) override { calls.push_back(over ? "schedule over" : "schedule"); }
  void ShowBrackets(RHEvent* e) override {
    calls.push_back("brackets " + (e ? e->m_name : std::string("-")));
  }
  void ShowAchievements(int g) override { calls.push_back("achievements " + std::to_string(g)); }
  void ShowRankings() override { calls.push_back("rankings"); }
  void ShowFixtures(int id) override { calls.push_back("fixtures " + std::to_string(id)); }
  void ShowPlayerProfile(int id) override { calls.push_back("profile " + std::to_string(id)); }
  void ShowSeasonEnd(int kind, int, int tour, const char* title, const char*) override {
    calls.push_back("season end " + std::to_string(kind) + " " + std::to_string(tour) + " " + title);
  }
  void FlashAchievement(int kind, int, int) override { flashes.push_back(kind); }
  void ShowCareerStats() override { calls.push_back("stats"); }
  void ShowCareerManager() override { calls.push_back("careers"); }
  std::string Last() const { return calls.empty() ? "" : calls.back(); }
  std::vector<std::string> calls;
  std::vector<int> flashes;
  ScopedLink<ProTourScreens> installed{this};
};

// The profile's stored record goes to the running career, as the program does it.
class ProTourProfilesLink : public ProfilesLink {
 public:
  void RestoreCareerData(int kind, const uint8_t* data, int size) override {
    if (kind != CAREER_PRO_TOUR || !g_ProTour || size < static_cast<int>(sizeof(ProTourCareerData))) return;
    ProTourCareerData d;
    std::memcpy(&d, data, sizeof d);
    g_ProTour->SetCareerData(d);
  }
  ScopedLink<ProfilesLink> installed{this};
};

class ProTourCareer {
 public:
  explicit ProTourCareer(int gameCode = 2, int difficulty = 1, const char* nick = "Pro")
      : gameCode(gameCode), difficulty(difficulty) {
    IFSetProgramFolder((BinaryDir() + "/game/").c_str());
    UI_Free_Database();
    UI_ResetPlayers();
    UI_Read_Database();
    m_profile = std::make_unique<PlayerProfile>();
    g_PlayerProfile = m_profile.get();
    m_profile->Create(nick, gameCode, difficulty, CAREER_PRO_TOUR);
    profileFile = m_profile->GetProfileName();
  }
  ~ProTourCareer() {
    Drop();
    g_PlayerProfile = nullptr;
    m_profile.reset();
    UI_ResetPlayers();
    UI_Free_Database();
    IFSetProgramFolder("");
  }
  // A new career on the chosen first tour.
  ProTour& New(int chosenTour = 0, bool showUI = false) {
    Drop();
    g_ProTour = new ProTour();
    EXPECT_TRUE(g_ProTour->InitializeCareer(m_profile->playerId(), chosenTour, showUI));
    return *g_ProTour;
  }
  // Puts the career down (it saves itself) and takes it up again from the file on disk.
  bool Reload(bool showUI = false) {
    Drop();
    UI_Write_Database();
    m_profile = std::make_unique<PlayerProfile>();
    g_PlayerProfile = m_profile.get();
    if (!m_profile->LoadByName(profileFile.c_str())) return false;
    g_ProTour = new ProTour();
    return g_ProTour->InitializeCareer(m_profile->playerId(), 0, showUI);
  }
  void Drop() {
    delete g_ProTour;
    g_ProTour = nullptr;
  }
  ProTour& tour() { return *g_ProTour; }
  RHSeason& season() { return *g_ProTour->GetSeason(); }
  PlayerProfile& profile() { return *m_profile; }
  std::vector<uint8_t> Blob() const {
    std::vector<uint8_t> b;
    g_ProTour->GetSeason()->WriteCareer(&b);
    return b;
  }
  // Plays the human's running match (state 3) to its end, game by game, the
  // script deciding each game; returns whether the human won.
  bool PlayMatch(const std::function<bool(int game)>& humanWins) {
    RHSeason& s = season();
    RHMatch* m = s.m_currentMatch;
    if (!m || s.m_state != 3) return false;
    const bool first = m->m_player1 == s.m_playerID;
    for (int g = 0; g < m->m_maxGames; ++g) {
      const bool win = humanWins(g);
      services.game.score[0] = win ? 1 : 0;
      services.game.score[1] = win ? 0 : 1;
      const int humanGames = (first ? m->m_score1 : m->m_score2) + (win ? 1 : 0);
      const int otherGames = (first ? m->m_score2 : m->m_score1) + (win ? 0 : 1);
      if (humanGames >= m->m_raceTo || otherGames >= m->m_raceTo) {
        g_ProTour->MatchOver(win ? 0 : 1);
        services.idle = true;
        return win;
      }
      g_ProTour->GameOver(win ? 0 : 1);
    }
    return false;
  }

  UserFolders folders;
  ProTourProfilesLink profilesLink;
  RecordingProTourServices services;
  std::string profileFile;
  int gameCode, difficulty;

 private:
  std::unique_ptr<PlayerProfile> m_profile;
};

}  // namespace rhtest
