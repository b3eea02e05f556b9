// The money career as the program's links reach it: the match's career link,
// the career's services (their boxes go through the message box with "OK"
// running the follow-up), the opponent's skill, the status display's money and
// the profile's record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "careers/hustler/CareerPlay.h"
#include "match/links/CareerLink.h"
#include "profiles/profile/PlayerProfile.h"
#include "program/ProgramCareers.h"
#include "program/ProgramDialogs.h"
#include "program/ProgramInGame.h"
#include "program/ProgramProfilesLink.h"
#include "tests/support/CareerSimulator.h"
#include "tests/support/FixtureLinks.h"

namespace {

class ProgramCareers : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallProgramCareers();  // the program's services in place of the simulator's recording ones
    installed.Install<ProfilesLink>(&profiles);
  }
  void TearDown() override {
    installed.Remove();
    RemoveProgramCareers();
  }
  // The last box's "OK".
  void AnswerOK() {
    ASSERT_FALSE(dialogs.boxes.empty());
    const MessageBoxSpec box = dialogs.boxes.back();
    EXPECT_EQ(box.first, "OK");
    if (box.callback) box.callback(1, box.userValue);
  }
  rhtest::CareerSimulator sim;
  rhtest::RecordingDialogsLink dialogs;
  ProgramProfilesLink profiles;
  rhtest::FixtureLinks installed;
};

TEST_F(ProgramCareers, TheMatchAndTheScreensReachTheCareer) {
  CareerPlay& c = sim.NewCareer();
  EXPECT_TRUE(sim.services.movies.empty()) << "the program's services are installed";
  CareerLink& link = links::Careers();
  EXPECT_TRUE(link.IsMoneyCareerRunning());
  EXPECT_TRUE(profiles.MoneyCareerExists());

  // The status display's stake and wallet, and its end-of-match text.
  ProgramDialogs d;
  int stake = -1, wallet = -1;
  sim.state().bet = 40;
  sim.state().wallet = 100;
  ASSERT_TRUE(d.MoneyCareerMoney(&stake, &wallet));
  EXPECT_EQ(stake, 40);
  EXPECT_EQ(wallet, 100);
  d.SetMoneyCareerMatchText("Hustler Wins $40.  You now have $140 in your wallet.");
  EXPECT_STREQ(c.MatchText(), "Hustler Wins $40.  You now have $140 in your wallet.");

  // The Garage's boss beaten for the first time: a box whose "OK" plays the movie,
  // which cannot play without a movie player.
  c.EnterRoom(0);
  c.SetCurrentOpponent(c.Room(0).boss);
  link.MoneyCareerAfterMatch(0);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].title, "Won Money!");
  EXPECT_EQ(dialogs.boxes[0].body, "Hustler Wins $40.  You now have $140 in your wallet.");
  EXPECT_EQ(sim.state().wallet, 140);
  EXPECT_EQ(sim.state().unlockedRooms, 3);
  AnswerOK();
  EXPECT_EQ(dialogs.boxes.size(), 1u);

  // The final boss broke: "OK" completes the career and, the movie not playing, "Backer Found" shows.
  sim.state().unlockedRooms = 0x3F;
  c.EnterRoom(5);
  c.SetCurrentOpponent(c.FinalBoss());
  sim.state().bet = 10000;
  link.MoneyCareerAfterMatch(0);
  ASSERT_EQ(dialogs.boxes.size(), 2u);
  EXPECT_EQ(dialogs.boxes[1].userValue, CAREER_BOX_FINAL_BOSS_BROKE);
  AnswerOK();
  EXPECT_TRUE(c.IsComplete());
  ASSERT_EQ(dialogs.boxes.size(), 3u);
  EXPECT_EQ(dialogs.boxes[2].title, "Backer Found");
  EXPECT_EQ(dialogs.boxes[2].callback, nullptr);

  // "Play Last Movie" reaches the career (and asks for nothing more when no movie plays).
  ProgramInGame inGame;
  inGame.PlayCareerMovie();
  EXPECT_EQ(dialogs.boxes.size(), 3u);
}

TEST_F(ProgramCareers, TheProfilesRecordAndTheFramesResume) {
  CareerPlay& c = sim.NewCareer();
  CareerLink& link = links::Careers();
  const uint8_t* state = nullptr;
  EXPECT_FALSE(link.MoneyCareerResume(&state)) << "no match stored: the career's own screen";
  EXPECT_EQ(state, nullptr);
  sim.state().matchKind = 1;
  ASSERT_TRUE(link.MoneyCareerResume(&state));
  EXPECT_EQ(state, g_PlayerProfile->GetGameData(1));
  EXPECT_FALSE(link.MoneyCareerStartMatch(0)) << "no room entered";

  CareerState record = sim.state();
  record.wallet = 777;
  record.roomIndex = 2;
  profiles.RestoreCareerData(CAREER_ZARAROR, reinterpret_cast<const uint8_t*>(&record), 32);
  EXPECT_EQ(sim.state().wallet, 777);
  EXPECT_EQ(c.CurrentRoom(), &c.Room(2));
  profiles.RestoreCareerData(CAREER_PRO_TOUR, reinterpret_cast<const uint8_t*>(&record), 20);
  EXPECT_EQ(sim.state().wallet, 777);

  // The quit command ends the career.
  sim.Release();
  ProgramDialogs d;
  EXPECT_TRUE(d.MoneyCareerRunning());
  d.EndMoneyCareer();
  EXPECT_EQ(g_CareerPlay, nullptr);
  EXPECT_FALSE(link.IsMoneyCareerRunning());
  EXPECT_FALSE(d.MoneyCareerRunning());
}

// A damaged record in the profile file, taken up through the program's links:
// the player hears of it once, and the file keeps the record whatever is played.
TEST_F(ProgramCareers, ADamagedRecordIsToldOnceAndKeptInTheFile) {
  sim.NewCareer();
  CareerState bad = sim.state();
  bad.wallet = INT32_MAX;
  g_PlayerProfile->SetCareerData(1, &bad, static_cast<int>(sizeof bad));
  ASSERT_TRUE(g_PlayerProfile->Save());
  dialogs.boxes.clear();
  CareerPlay& c = sim.Reload();
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].title, "Career Not Read");
  EXPECT_EQ(dialogs.boxes[0].first, "OK");
  EXPECT_EQ(sim.state().wallet, c.GetStartingMoney());
  sim.state().unlockedRooms = 0x3F;
  c.EnterRoom(0);
  c.SetCurrentOpponent(c.Room(0).boss);
  links::Careers().MoneyCareerAfterMatch(0);
  c.Save();
  for (size_t i = 1; i < dialogs.boxes.size(); ++i) EXPECT_NE(dialogs.boxes[i].title, "Career Not Read");
  sim.Reload();
  EXPECT_EQ(std::memcmp(g_PlayerProfile->GetCareerData(1), &bad, sizeof bad), 0);
}

}  // namespace
