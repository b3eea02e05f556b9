// The shot clock on the driven game timer: beeps, expiry, extensions, pause,
// a computer shooter and the fraction left.
#include <gtest/gtest.h>

#include "match/aids/ShotClock.h"
#include "tests/match/FlowTestSupport.h"

namespace {

using flowtest::DrivenClock;
using flowtest::MatchWorld;

// Drives the shot clock with a hand-advanced game timer and checks what it reports second by
// second. A test sets the period and extensions with Setup, begins a shot with Restart, then lets
// RunSeconds advance time, tick the game clock and tick the shot clock, in that order. The clock's
// state is held by its module, not by the fixture, so it is reset both before and after a test.
struct ShotClock : ::testing::Test {
  MatchWorld w;
  void SetUp() override {
    DrivenClock::Install();
    GameClockStart();
    ShotClock_ResetModule();
    w.StartMatch(GT_NINE_BALL, 2);
    w.game->h_Shooter = 0;
  }
  void TearDown() override {
    ShotClock_ResetModule();
    DrivenClock::Uninstall();
  }
  // Advances whole seconds one at a time, ticking the clock each second; the
  // second at which it reported expiry (0 none).
  int RunSeconds(int seconds) {
    // The result counts from the start of this call, not of the shot, and the loop stops at the
    // expiry, leaving the remaining seconds unplayed. Single steps matter: one big jump would pass
    // over the seconds that beep.
    for (int s = 1; s <= seconds; ++s) {
      DrivenClock::Advance(1.0);
      GameClockTick();
      if (ShotClock_Tick()) return s;
    }
    return 0;
  }
};

TEST_F(ShotClock, BeepsInTheLastThreeSecondsThenExpiresAtThePeriod) {
  std::vector<std::pair<int, int>> played;
  struct Recording : flowtest::FakeShell {
    std::vector<std::pair<int, int>>* out;
    void PlayEffectSound(int slot, int volume) override { out->emplace_back(slot, volume); }
  } shell;
  // The shell's output pointer has no initial value, so it is set before the link makes the shell
  // reachable.
  shell.out = &played;
  ScopedLink<ShellLink> shellLink(&shell);
  ShotClock_Setup(30, 0, 15);
  ShotClock_NewGame();
  ShotClock_Restart(true, false, 0);
  // After 26 of 30 seconds 4 are left, one more than the first beep needs.
  EXPECT_EQ(RunSeconds(26), 0);
  EXPECT_TRUE(played.empty());
  std::vector<int16_t> left;
  for (int s = 27; s <= 29; ++s) {
    EXPECT_EQ(RunSeconds(1), 0);
    left.push_back(ShotClock_TimeLeft());
  }
  EXPECT_EQ(left, (std::vector<int16_t>{3, 2, 1}));
  ASSERT_EQ(played.size(), 3u);
  for (auto p : played) EXPECT_EQ(p, std::make_pair(kShotClockBeepSound, kShotClockBeepVolume));
  // Ticking again within the same second beeps no more.
  EXPECT_FALSE(ShotClock_Tick());
  EXPECT_EQ(played.size(), 3u);
  EXPECT_EQ(RunSeconds(1), 1);
  EXPECT_TRUE(ShotClock_IsExpired());
  EXPECT_EQ(ShotClock_TimeLeft(), 0);
  EXPECT_EQ(played.back(), std::make_pair(kShotClockExpiredSound, kShotClockExpiredVolume));
  // Expired: no further reports.
  EXPECT_EQ(RunSeconds(5), 0);
}

// The period of 30 runs out without being reported because an extension of 25 takes over. The
// fraction is then measured against the extension: 5 seconds later it is 20/25, not 20/30. With
// none left, the second expiry is reported 20 seconds on.
TEST_F(ShotClock, AnExtensionAddsItsLengthOnceThenTheClockExpires) {
  ShotClock_Setup(30, 1, 25);
  ShotClock_NewGame();
  EXPECT_EQ(w.game->h_ClockExtensions[0], 1);
  EXPECT_EQ(ShotClock_GetExtensionsLeft(1), 1);
  ShotClock_Restart(true, false, 0);
  EXPECT_EQ(RunSeconds(30), 0);  // the first expiry takes the extension
  EXPECT_EQ(ShotClock_GetExtensionsLeft(0), 0);
  EXPECT_EQ(ShotClock_GetExtensionsLeft(1), 1);
  EXPECT_EQ(ShotClock_TimeLeft(), 25);
  EXPECT_FLOAT_EQ(ShotClock_FractionLeft(), 1.0f);
  EXPECT_EQ(RunSeconds(5), 0);
  EXPECT_FLOAT_EQ(ShotClock_FractionLeft(), 20.0f / 25.0f);
  EXPECT_EQ(RunSeconds(20), 20);
}

TEST_F(ShotClock, TeamsShareTheirExtensions) {
  w.game->h_TeamPlay = 2;
  ShotClock_Setup(10, 2, 5);
  ShotClock_NewGame();
  // Slots 2 and 3 read the same count, so setting it through one is visible through the other.
  ShotClock_SetExtensionsLeft(3, 1);  // slot 3 is team 1
  EXPECT_EQ(w.game->h_ClockExtensions[1], 1);
  EXPECT_EQ(ShotClock_GetExtensionsLeft(2), 1);
  EXPECT_EQ(ShotClock_GetExtensionsLeft(7), 0);
}

TEST_F(ShotClock, PausingKeepsTheTimeLeft) {
  ShotClock_Setup(30, 0, 15);
  ShotClock_Restart(true, false, 0);
  RunSeconds(5);
  EXPECT_EQ(ShotClock_TimeLeft(), 25);
  ShotClock_SetRunning(false);
  EXPECT_EQ(RunSeconds(10), 0);
  ShotClock_SetRunning(true);
  // Half a second after resuming the clock still shows 25. At 24 further seconds 24.5 have run
  // since the resume, too few to expire; the 25th passes the limit.
  DrivenClock::Advance(0.5);
  GameClockTick();
  ShotClock_Tick();
  EXPECT_EQ(ShotClock_TimeLeft(), 25);
  EXPECT_EQ(RunSeconds(25), 25);
}

// The last argument of Restart lengthens this shot, 20 + 10 = 30. The 100 stopped seconds cost
// nothing, so one second after the resume 29 are left.
TEST_F(ShotClock, AStoppedRestartCountsFromItsFirstResume) {
  ShotClock_Setup(20, 0, 15);
  ShotClock_Restart(false, false, 10);
  EXPECT_EQ(ShotClock_GetSettings(nullptr, nullptr), 30);
  RunSeconds(100);
  ShotClock_SetRunning(true);
  RunSeconds(1);
  EXPECT_EQ(ShotClock_TimeLeft(), 29);
}

TEST_F(ShotClock, AComputerShooterKeepsTheClockAsItWas) {
  w.players.kinds[1] = PLAYER_COMPUTER;
  ShotClock_Setup(30, 0, 15);
  ShotClock_Restart(true, false, 0);
  RunSeconds(10);
  w.game->h_Shooter = 1;
  // Ignored because the shooter is now a computer: the period stays 30 instead of becoming 50, and
  // the 10 seconds already used still count, giving 19 after one more.
  ShotClock_Restart(true, false, 20);
  EXPECT_EQ(ShotClock_GetSettings(nullptr, nullptr), 30);
  RunSeconds(1);
  EXPECT_EQ(ShotClock_TimeLeft(), 19);
}

// The clock does expire after 2 seconds, but Tick keeps returning false, so the expiry has to be
// read from IsExpired.
TEST_F(ShotClock, ARemoteShootersExpiryIsNotReported) {
  w.players.kinds[0] = PLAYER_REMOTE;
  ShotClock_Setup(2, 0, 15);
  ShotClock_Restart(true, false, 0);
  EXPECT_EQ(RunSeconds(5), 0);
  EXPECT_TRUE(ShotClock_IsExpired());
}

TEST_F(ShotClock, WithoutATimePerShotNothingRuns) {
  EXPECT_EQ(ShotClock_GetSettings(nullptr, nullptr), 0);
  int16_t length = 0;
  // Starts at 9, and the length at 0, so that the expected 0 and 15 can come from nothing but the
  // call.
  uint8_t count = 9;
  ShotClock_GetSettings(&count, &length);
  EXPECT_EQ(length, 15);
  EXPECT_EQ(count, 0);
  // Extra time alone does not start a clock that has no period.
  ShotClock_Restart(true, false, 10);
  ShotClock_SetRunning(true);
  EXPECT_FALSE(ShotClock_IsRunning());
  EXPECT_FALSE(ShotClock_IsEnabled());
  EXPECT_EQ(RunSeconds(100), 0);
  // The expired mark works even with the clock disabled, and a restart clears it even when it
  // leaves the clock stopped.
  ShotClock_MarkExpired();
  EXPECT_TRUE(ShotClock_IsExpired());
  ShotClock_Restart(false, false, 0);
  EXPECT_FALSE(ShotClock_IsExpired());
}

}  // namespace
