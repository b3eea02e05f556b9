/*
 * Replaces the profiles code's view of the running match with plain fields that a test sets, and
 * gives every test an empty player database of its own. The fake link answers queries straight
 * from those fields and logs what the code under test reports back, such as achievements and match
 * names. The fixture clears database and slots on both sides of a test, because both are global
 * and would otherwise carry records from one test into the next.
 */
#pragma once
// The profiles tests: user folders in a temporary folder, an empty players
// database and empty slots, and a profiles link whose match fields the test sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profiles/players/ProfilesLink.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayer.h"
#include "tests/dialogs/DialogsTestSupport.h"

namespace rhtest {

class FakeProfilesLink : public ProfilesLink {
 public:
  int OpponentCount() override { return static_cast<int>(opponents.size()); }
  // The pointer leads into the opponents vector, so a test that adds or removes opponents makes
  // earlier results stale. An index out of range gives null.
  const RosterOpponent* Opponent(int i) override {
    return i >= 0 && i < OpponentCount() ? &opponents[i] : nullptr;
  }
  bool MoneyCareerExists() override { return career; }
  bool ProTourRunning() override { return proTour; }
  // Set and inc calls share one text log, so a test can compare their order as well as their
  // values: kind 0 with value 2 becomes "set 0=2".
  void ProTourUpdateAchievement(int kind, int value) override {
    achievements.push_back("set " + std::to_string(kind) + "=" + std::to_string(value));
  }
  void ProTourIncAchievement(int kind) override { achievements.push_back("inc " + std::to_string(kind)); }
  bool ProTourAchievementAvailable(int kind) override { return kind == 12; }
  int ShooterKind() override { return 0; }
  int PocketedCount() override { return pocketed; }
  bool ShotKind(int kind) override { return kind == shotKind; }
  bool StatsSuspended() override { return suspended; }
  int PlayerCount() override { return players; }
  uint32_t PlayerKinds() override { return kinds; }
  bool TeamPlay() override { return false; }
  int Shooter() override { return shooter; }
  int Breaker() override { return breaker; }
  bool BreakShot() override { return breakShot; }
  int ResultCode() override { return resultCode; }
  int HandicapType() override { return handicap; }
  // Wraps between two players whatever the players field says: 0 gives 1, and 1 gives 0.
  int NextPlayer(int p) override { return (p + 1) % 2; }
  void SetMatchPlayers(int count, const char names[][32]) override {
    players = count;
    matchNames.assign(names, names + count);
  }
  void MarkPlayerPanels() override { ++panelMarks; }

  std::vector<RosterOpponent> opponents;
  bool career = false, suspended = false, breakShot = false, proTour = false;
  int pocketed = 0, shotKind = -1;
  std::vector<std::string> achievements;
  int players = 2, shooter = 0, breaker = 0, resultCode = 0, handicap = 0, panelMarks = 0;
  uint32_t kinds = 0x02;
  std::vector<std::string> matchNames;
  // Declared last, so it is constructed after the fields the overrides read and destroyed before
  // them.
  ScopedLink<ProfilesLink> installed{this};
};

// A clean database and slots for each test, the user's folders in a temporary folder.
class ProfilesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    UI_Free_Database();
    UI_ResetPlayers();
  }
  void TearDown() override {
    UI_ResetPlayers();
    UI_Free_Database();
  }
  std::string DatabasePath() const { return folders.Product(folders.Local()) + "/players.sts"; }

  UserFolders folders;
  FakeProfilesLink link;
};

}  // namespace rhtest
