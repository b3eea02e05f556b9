// The store platform as the running program reaches it: the Pro Tour
// career's achievements through the program's sink, the money career's
// scores through its services, the in-game menu's "Steam" entry, all on the
// stand-in with the configuration the content build generates.
#include <gtest/gtest.h>

#include <algorithm>

#include "careers/hustler/CareerPlay.h"
#include "careers/hustler/CareerScores.h"
#include "careers/protour/ProTourAchievements.h"
#include "careers/protour/RHTour.h"
#include "platform/store/StoreFile.h"
#include "program/ProgramCareers.h"
#include "program/ProgramInGame.h"
#include "program/ProgramProTour.h"
#include "program/ProgramStore.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/online/store/StoreTestSupport.h"
#include "tests/support/ProTourCareer.h"
#include "ui/frontend/gwMainMenu.h"

namespace {

class ProgramStore : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string cfg = rhtest::ReadWholeFile(rhtest::BinaryDir() + "/game/store/store.cfg");
    ASSERT_FALSE(cfg.empty()) << "the content build writes the store's configuration";
    store = std::make_unique<storetest::Store>(cfg);
    ASSERT_EQ(store->Start(), 0);
    InstallProgramCareers();
    InstallProgramStore();
  }
  void TearDown() override {
    RemoveProgramStore();
    RemoveProgramCareers();
    store.reset();
  }
  std::unique_ptr<storetest::Store> store;
};

TEST_F(ProgramStore, ProTourUnlocksAndProgressReachTheStore) {
  ProTourAchievements career;
  career.RegisterWithStore();
  ASSERT_NE(g_SteamManager->Achievements(), nullptr);
  EXPECT_GT(g_SteamManager->Achievements()->Count(), 10);
  storetest::Store::Pump();
  ASSERT_TRUE(g_SteamManager->Achievements()->IsReady());
  // Slot 1 is "Combo Shot", slot 3 "Bank Shot" in every game and tour.
  ASSERT_TRUE(career.Unlock(1, 0, 0));
  storetest::Store::Pump();
  EXPECT_TRUE(store->log.Contains("Achievement 'Combo Shot' unlocked!"));
  StoreState s;
  ASSERT_TRUE(ParseStoreState(store->State(), &s, nullptr));
  EXPECT_TRUE(s.achievements["Combo Shot"].unlocked);
  EXPECT_FALSE(s.achievements["Bank Shot"].unlocked);

  // Bank Shot unlocked while the store could not hear (an earlier run): the
  // career registered again catches the store up.
  RemoveProgramStore();
  ASSERT_TRUE(career.Unlock(3, 0, 0));
  InstallProgramStore();
  ASSERT_TRUE(ParseStoreState(store->State(), &s, nullptr));
  EXPECT_FALSE(s.achievements["Bank Shot"].unlocked);
  career.RegisterWithStore();
  storetest::Store::Pump();
  ASSERT_TRUE(ParseStoreState(store->State(), &s, nullptr));
  EXPECT_TRUE(s.achievements["Bank Shot"].unlocked);

  // "Steam" in the in-game menu: the achievements page shows the unlocked ones.
  rhtest::RecordingDialogsLink dialogs;
  ProgramInGame().ShowStoreOverlay();
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].title, "Achievements");
  EXPECT_EQ(dialogs.boxes[0].body, "Combo Shot\nBank Shot");
}

TEST_F(ProgramStore, MoneyCareerScoresAreWrittenAndReadBack) {
  g_SteamManager->CreateHustlerLeaderboards();
  storetest::Store::Pump(5);
  rhtest::TempDir dir;
  CareerScores scores(dir.file("scores.dat"));
  CareerState state{};
  state.gameCode = 4;
  state.difficulty = 2;
  state.wallet = 1234;
  scores.AddScore("Hustler", state);
  state.wallet = 2500;
  scores.UpdateScore("Hustler", state);
  storetest::Store::Pump();

  CSteamLeaderboards& b = *g_SteamManager->HustlerLeaderboards();
  ASSERT_TRUE(b.DownloadScores(2, 0));
  storetest::Store::Pump();
  LeaderboardEntryRecord* e = nullptr;
  ASSERT_EQ(g_SteamManager->GetHustlerEntries(2, &e), 1);
  char name[256];
  int score = 0;
  EXPECT_EQ(b.GetEntry(e, 0, name, sizeof name, &score), 4);
  EXPECT_EQ(score, 2500);
  EXPECT_EQ(store->State().find("Zararor Easy"), std::string::npos) << "only the career's difficulty";
}

// Nobody has looked at the leader boards: the careers' opening makes them, so
// the first score a career uploads is kept, not refused.
TEST_F(ProgramStore, TheCareersOpeningMakesTheBoardsTheFirstScoreGoesTo) {
  ASSERT_EQ(g_SteamManager->HustlerLeaderboards(), nullptr);
  OpenMainMenuEntry(MM_ZARAROR_CAREER, nullptr);  // no display here: the dialog itself cannot open
  ASSERT_NE(g_SteamManager->HustlerLeaderboards(), nullptr);
  storetest::Store::Pump(5);
  rhtest::TempDir dir;
  CareerScores scores(dir.file("scores.dat"));
  CareerState state{};
  state.gameCode = 4;
  state.difficulty = 1;
  state.wallet = 500;
  scores.AddScore("Hustler", state);
  state.wallet = 800;
  scores.UpdateScore("Hustler", state);  // a better wallet is what uploads
  storetest::Store::Pump();
  CSteamLeaderboards& b = *g_SteamManager->HustlerLeaderboards();
  ASSERT_TRUE(b.DownloadScores(1, 0));
  storetest::Store::Pump();
  LeaderboardEntryRecord* e = nullptr;
  ASSERT_EQ(g_SteamManager->GetHustlerEntries(1, &e), 1);
  char name[256];
  int score = 0;
  b.GetEntry(e, 0, name, sizeof name, &score);
  EXPECT_EQ(score, 800);
}

// The Pro Tour careers' opening makes the Pro Tour boards, and the tour money
// a career uploads as it closes is kept on the board of its difficulty.
TEST_F(ProgramStore, TheProTourCareersMakeTheirBoardsAndKeepTheTourMoney) {
  rhtest::ProTourCareer career(2, 3);
  InstallProgramProTour();  // the program's services in place of the fixture's
  rhtest::RecordingDialogsLink dialogs;
  ASSERT_EQ(g_SteamManager->ProTourLeaderboards(), nullptr);
  OpenMainMenuEntry(MM_PRO_TOUR_CAREER, nullptr);
  ASSERT_NE(g_SteamManager->ProTourLeaderboards(), nullptr);
  storetest::Store::Pump(5);
  // The first tour chosen: the career is set up; the human has won money on his tour.
  ASSERT_FALSE(dialogs.boxes.empty());
  const MessageBoxSpec box = dialogs.boxes.back();
  ASSERT_NE(box.callback, nullptr);
  box.callback(1, box.userValue);
  ASSERT_NE(g_ProTour, nullptr);
  RHSeason& s = career.season();
  RHTour* tour = s.GetTour(s.m_playerTour);
  ASSERT_GE(tour->GetCurrentEventIndex(), 0);
  RHEvent* e = tour->GetEvent(tour->GetCurrentEventIndex());
  e->m_fieldSize = std::max(e->m_fieldSize, 1);
  if (e->m_results.empty()) e->m_results.resize(1);
  e->m_results[0].id = s.m_playerID;
  e->m_results[0].cash = 1500;
  career.Drop();  // the career closes: its tour money goes up
  storetest::Store::Pump();
  CSteamLeaderboards& b = *g_SteamManager->ProTourLeaderboards();
  ASSERT_TRUE(b.DownloadScores(3, 0));
  storetest::Store::Pump();
  LeaderboardEntryRecord* entries = nullptr;
  ASSERT_EQ(g_SteamManager->GetProTourEntries(3, &entries), 1);
  char name[256];
  int score = 0;
  EXPECT_EQ(b.GetEntry(entries, 0, name, sizeof name, &score), 2) << "the detail is the game code";
  EXPECT_EQ(score, 1500);
  EXPECT_NE(store->State().find("ProTour Extra Hard"), std::string::npos);
  RemoveProgramProTour();
}

}  // namespace
