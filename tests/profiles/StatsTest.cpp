/*
 * Checks the rating arithmetic on bare numbers, then the statistics calls on the records of two
 * players, Ann in slot 0 and Bob in slot 1. The calls take a player index and a game code, and
 * their effect is read back from that player's block for the code. What the match looks like comes
 * from the fake link, so a test sets its fields before the call that should see them. Turn
 * counters are globals and run on from call to call until a turn ends, which makes the order of
 * calls within a test matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayer.h"
#include "profiles/players/UIStats.h"
#include "tests/profiles/ProfilesTestSupport.h"

namespace {

TEST(PlayerRatings, WinExpectancy) {
  // The gap is divided by 500 and stops counting at 500 points: 10^1 gives 1 - 1/11, about 0.909,
  // for gaps of both 500 and 700. A gap of 300 gives 10^0.6, about 0.80. When the first player is
  // the weaker one the result is the same figure negated, not its complement to 1.
  const double top = 1.0 - 1.0 / 11.0;
  EXPECT_DOUBLE_EQ(UI_WinExpectancy(1500, 1500), 0.5);
  EXPECT_NEAR(UI_WinExpectancy(2200, 1500), top, 1e-6);
  EXPECT_NEAR(UI_WinExpectancy(1500, 2200), -top, 1e-6);
  EXPECT_NEAR(UI_WinExpectancy(2000, 1500), top, 1e-6);
  EXPECT_NEAR(UI_WinExpectancy(1800, 1500), 1.0 - 1.0 / (std::pow(10.0, 0.6) + 1.0), 1e-6);
}

// A positive result means the first player is the stronger. The cap holds back just the positive
// side: 2200 against 1500 over 9 gives 7, or 3 with a cap of 3, while the reverse pairing stays at
// -7 under the same cap. A cap of 0 means no cap, and small gaps or short matches round to 0.
TEST(PlayerRatings, Handicaps) {
  struct Case {
    int a, b, n, cap, h;
  } cases[] = {{1500, 1500, 7, 0, 0}, {1800, 1500, 1, 0, 0}, {1800, 1500, 7, 0, 4},  {1500, 1800, 7, 0, -4},
               {2200, 1500, 9, 3, 3}, {2200, 1500, 9, 0, 7}, {1500, 2200, 9, 3, -7}, {1510, 1500, 5, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(UI_CalcHandicap(c.a, c.b, 0, c.n, c.cap), c.h) << c.a << " " << c.b << " " << c.n;
}

class PlayerStats : public rhtest::ProfilesFixture {
 protected:
  void SetUp() override {
    ProfilesFixture::SetUp();
    // These globals outlive a test, so a turn left open by an earlier one would add to the first
    // turn here.
    g_StatsTurnBalls = g_StatsTurnPoints = 0;
    UI_Read_Database();
    UIPlayer slots[2];
    UI_Set_Player(&slots[0], "Ann", 0);
    UI_Set_Player(&slots[1], "Bob", 0);
    UI_SetPlayers(2, slots);
    link.players = 2;
    // The records are taken from the global slots after UI_SetPlayers, since the local array ends
    // with this function while the tests go on using the pointers.
    a = g_UIPlayers[0].record;
    b = g_UIPlayers[1].record;
  }
  // Dereferences the block without a check, so use it just for game codes that have one; practice
  // (0) and 40 do not.
  UIStatBlock& A(int code) { return *a->Block(code); }
  UIStatBlock& B(int code) { return *b->Block(code); }
  UIPlayerInfo* a = nullptr;
  UIPlayerInfo* b = nullptr;
};

// With equal ratings the winner gains 32 * 0.5 = 16, or 64 * 0.5 = 32 in a career. An established
// player's change against a provisional opponent is scaled by the opponent's games out of 12: 5
// earlier games plus this one give 32 * 6 / 12 * 0.5 = 8, so 1500 becomes 1508. In the row that
// ends at 97, the loser is first held at 100 and then loses 3 more.
TEST_F(PlayerStats, RatingExamples) {
  struct Case {
    int ra, rb, playedA, playedB, kindA, kindB, winner;
    bool career;
    int newA, newB;
  } cases[] = {
      {1500, 1500, 10, 10, 0, 0, 0, false, 1516, 1484},  // both provisional, equal ratings
      {1500, 1500, 30, 30, 0, 1, 0, false, 1516, 1500},  // a computer opponent as player 1 keeps its rating
      {1500, 1500, 30, 30, 1, 0, 1, false, 1484, 1516},  // one as player 0 is re-rated
      {110, 110, 30, 30, 0, 0, 1, false, 100, 126},      // never below 100 from the change
      {110, 86, 0, 30, 0, 0, 1, false, 97, 100},         // ... but the penalty may take it below
      {1500, 1500, 30, 30, 0, 0, 0, true, 1532, 1468},   // K 64 in a career
      {1500, 1500, 30, 5, 0, 0, 0, false, 1500 + static_cast<int>(32.0 * 6 / 12 * 0.5), 1484},
      // Ratings no game gives (a damaged file) stay in range without overflowing the sums.
      {INT32_MAX, INT32_MIN, 10, 10, 0, 0, 0, false, kUIRatingMax, 100},
      {INT32_MIN, INT32_MAX, 10, 10, 0, 0, 0, false, kUIRatingMax, kUIRatingMax},
      {kUIRatingMax, 1500, 30, 30, 0, 0, 0, false, kUIRatingMax, 1500},
  };
  for (const Case& c : cases) {
    A(2).v[STAT_RATING] = c.ra;
    B(2).v[STAT_RATING] = c.rb;
    // The table gives games played before this one, while the rating code expects a count that
    // already includes the game being rated.
    A(2).v[STAT_GAMES_PLAYED] = c.playedA + 1;
    B(2).v[STAT_GAMES_PLAYED] = c.playedB + 1;
    // Kind 0 is a person and 1 a computer opponent. Both kinds are written for every row, so a row
    // does not inherit them from the row before.
    a->kind = static_cast<int16_t>(c.kindA);
    b->kind = static_cast<int16_t>(c.kindB);
    UI_Stats_Rate(a, b, 2, c.winner, c.career);
    EXPECT_EQ(A(2).v[STAT_RATING], c.newA) << c.ra << " " << c.rb;
    EXPECT_EQ(B(2).v[STAT_RATING], c.newB) << c.ra << " " << c.rb;
  }
}

// Two fresh records meet at equal ratings, so the first win moves the winner by 16 to 1516. Games
// under the handicaps in the loop are still counted, although they leave the rating alone.
TEST_F(PlayerStats, GameOverCountsRatesAndSaves) {
  UI_Stats_GameOver(a, b, 2, 0);
  EXPECT_EQ(A(2).v[STAT_GAMES_PLAYED], 1);
  EXPECT_EQ(A(2).v[STAT_GAMES_WON], 1);
  EXPECT_EQ(B(2).v[STAT_GAMES_PLAYED], 1);
  EXPECT_EQ(B(2).v[STAT_GAMES_WON], 0);
  EXPECT_EQ(A(2).v[STAT_RATING], 1516);
  EXPECT_TRUE(std::filesystem::exists(DatabasePath()));  // written after a rated game
  // Handicaps that keep the ratings.
  for (int handicap : {3, 4, 6, 2}) {
    link.handicap = handicap;
    UI_Stats_GameOver(a, b, 2, 0);
    EXPECT_EQ(A(2).v[STAT_RATING], 1516) << handicap;
  }
  link.handicap = 1;
  UI_Stats_GameOver(a, b, 2, 0);
  EXPECT_GT(A(2).v[STAT_RATING], 1516);
  // One plain game, four from the loop and one with handicap 1 make 6. The two calls below,
  // without a second player and with an unknown code, must leave that count as it is.
  EXPECT_EQ(A(2).v[STAT_GAMES_PLAYED], 6);
  UI_Stats_GameOver(a, nullptr, 2, 0);
  UI_Stats_GameOver(a, b, 40, 0);  // a game code without a block
  EXPECT_EQ(A(2).v[STAT_GAMES_PLAYED], 6);
}

// Each row breaks one condition and keeps the others good: statistics suspended, a third player,
// or one extra bit (0x01, 0x10 or 0x20) beside the 0x02 that the fake has by default. As nothing
// may be counted, the same records serve for all rows without a reset.
TEST_F(PlayerStats, GateRefusesUncountedMatches) {
  struct Case {
    bool suspended;
    int players;
    uint32_t kinds;
  } cases[] = {{true, 2, 0x02}, {false, 3, 0x02}, {false, 2, 0x03}, {false, 2, 0x12}, {false, 2, 0x22}};
  for (const Case& c : cases) {
    link.suspended = c.suspended;
    link.players = c.players;
    link.kinds = c.kinds;
    UI_Stats_Shot(0, 2);
    UI_Stats_BallsMade(0, 2, 2);
    UI_Stats_Foul(1, 2);
    UI_Stats_GameOver(a, b, 2, 0);
    EXPECT_EQ(A(2).v[STAT_SHOTS], 0);
    EXPECT_EQ(A(2).v[STAT_BALLS_MADE], 0);
    EXPECT_EQ(B(2).v[STAT_FOULS], 0);
    EXPECT_EQ(A(2).v[STAT_GAMES_PLAYED], 0);
  }
}

// The break makes 2 balls and the next shot 1, so 3 are counted in total but 2 on the break. The
// foul comes after breakShot is switched off and so is no break foul.
TEST_F(PlayerStats, ShotsBallsAndTurns) {
  link.breakShot = true;
  link.shooter = 0;
  UI_Stats_Shot(0, 2);
  UI_Stats_BallsMade(0, 2, 2);
  link.breakShot = false;
  UI_Stats_Shot(0, 2);
  UI_Stats_BallsMade(0, 2, 1);
  UI_Stats_Foul(0, 2);
  UI_Stats_MoneyBallShot(0, 2);
  UI_Stats_EndTurn(0, 2, false, false);
  const UIStatBlock& s = A(2);
  EXPECT_EQ(s.v[STAT_SHOTS], 2);
  EXPECT_EQ(s.v[STAT_BREAKS], 1);
  EXPECT_EQ(s.v[STAT_BALLS_MADE], 3);
  EXPECT_EQ(s.v[STAT_BALLS_ON_BREAK], 2);
  EXPECT_EQ(s.v[STAT_BREAKS_MADE_BALL], 1);
  EXPECT_EQ(s.v[STAT_SCORING_TURNS], 1);  // once per turn
  EXPECT_EQ(s.v[STAT_FOULS], 1);
  EXPECT_EQ(s.v[STAT_BREAK_FOULS], 0);
  EXPECT_EQ(s.v[STAT_MONEY_BALLS_SHOT], 1);
  EXPECT_EQ(s.v[STAT_TURNS], 1);
  EXPECT_EQ(g_StatsTurnBalls, 0);
  // 255 stands for no owner: the end of a turn gives up the claim on the table.
  EXPECT_EQ(link.TableOwner(), 255);
  EXPECT_EQ(link.LastTurnPlayer(), 0);
  // A skipped turn only records who ended it.
  UI_Stats_EndTurn(1, 2, false, true);
  EXPECT_EQ(B(2).v[STAT_TURNS], 0);
  EXPECT_EQ(link.LastTurnPlayer(), 1);
}

// The breaker's break shot makes him owner of the table. Winning with result code 1 while he still
// owns it counts as a runout, and as one from the break too.
TEST_F(PlayerStats, RunoutsAndLongRuns) {
  // Player 0 breaks and runs out.
  link.breakShot = true;
  link.breaker = 0;
  UI_Stats_Shot(0, 2);
  EXPECT_EQ(link.TableOwner(), 0);
  link.resultCode = 1;
  UI_Stats_GameOver(a, b, 2, 0);
  EXPECT_EQ(A(2).v[STAT_RUNOUTS], 1);
  EXPECT_EQ(A(2).v[STAT_RUNOUTS_FROM_BREAK], 1);
  EXPECT_EQ(link.RunoutsInRow(), 1);
  link.breakShot = false;
  // The third argument decides what becomes of the runouts in a row: true keeps the streak and
  // records its length as the long run, false sets it back to 0.
  UI_Stats_EndTurn(0, 2, true, false);
  EXPECT_EQ(A(2).v[STAT_LONG_RUN], 1);
  EXPECT_EQ(link.RunoutsInRow(), 1);  // kept
  UI_Stats_EndTurn(0, 2, false, false);
  EXPECT_EQ(link.RunoutsInRow(), 0);

  // Straight Pool: a game that ends during a long run still counts it.
  link.SetRun(1, 42);
  UI_Stats_GameOver(a, b, 1, 1);
  EXPECT_EQ(B(1).v[STAT_LONG_RUN], 42);
  // Both scores fall in one turn, so the points add up to 8 while the scoring turn is counted
  // once.
  UI_Stats_Points(1, 1, 5);
  UI_Stats_Points(1, 1, 3);
  EXPECT_EQ(B(1).v[STAT_POINTS], 8);
  EXPECT_EQ(B(1).v[STAT_SCORING_TURNS], 1);
  // The next shot in a point game clears the run of the player whose turn ended.
  UI_Stats_EndTurn(1, 1, false, false);
  UI_Stats_Shot(0, 1);
  EXPECT_EQ(link.Run(1), 0);
}

TEST_F(PlayerStats, BowlingAndSmallCounters) {
  link.SetBowlingScore(0, 300);
  // The score must be on the link before the call, which reads it from there. 300 counts as a
  // perfect game; the 180 that follows adds none and does not lower the high game.
  UI_Stats_BowlingGame(0, 13);
  link.SetBowlingScore(0, 180);
  UI_Stats_BowlingGame(0, 13);
  EXPECT_EQ(A(13).v[STAT_PERFECT_GAMES], 1);
  EXPECT_EQ(A(13).v[STAT_BOWLING_HIGH_GAME], 300);
  UI_Stats_CribbagesMade(1, 14, 2);
  UI_Stats_CribbageChances(1, 14, 3);
  UI_Stats_CaromPoints(1, 16, 4);
  UI_Stats_SecondBallPoints(1, 15, 7);
  // Cribbages have no fields of their own: those made and the chances for them go into the money
  // ball fields, made and shot.
  EXPECT_EQ(B(14).v[STAT_MONEY_BALLS_MADE], 2);
  EXPECT_EQ(B(14).v[STAT_MONEY_BALLS_SHOT], 3);
  EXPECT_EQ(B(16).v[STAT_CAROM_POINTS], 4);
  EXPECT_EQ(B(15).v[STAT_SECOND_BALL_POINTS], 7);
  UI_Stats_Shot(1, 0);  // practice has no block: nothing happens
  UI_Stats_Shot(2, 2);  // nor for a third player
}

TEST_F(PlayerStats, UndoPutsTheStatisticsBack) {
  UI_Stats_Save();
  UI_Stats_Shot(0, 2);
  UI_Stats_BallsMade(0, 2, 3);
  // Changed after the save on purpose, to tell a restore of the statistics blocks from one of the
  // whole record.
  a->cues[0][0] = 'Z';
  UI_Stats_Restore();
  EXPECT_EQ(A(2).v[STAT_SHOTS], 0);
  EXPECT_EQ(A(2).v[STAT_BALLS_MADE], 0);
  EXPECT_EQ(a->cues[0][0], 'Z');  // the head is not restored
}

TEST_F(PlayerStats, ProTourAchievements) {
  link.proTour = true;
  link.pocketed = 1;
  link.shotKind = 0;  // a bank shot
  UI_Stats_BallsMade(0, 1, 1);
  const std::vector<std::string> straightPool = {"set 0=1",  "set 3=0",  "set 17=1", "set 18=1",
                                                 "set 19=1", "set 20=1", "set 21=1"};
  // The whole log is compared, so an extra, missing or reordered report fails the test. It is
  // cleared between the steps to hold just the reports of the latest calls.
  EXPECT_EQ(link.achievements, straightPool);
  link.achievements.clear();
  link.shotKind = 6;  // a kick: no shot kind of the first group, then the kick
  UI_Stats_BallsMade(0, 2, 1);
  // The value for kind 0 runs on from the call above, 1 and then 2, although the game code has
  // changed.
  EXPECT_EQ(link.achievements, (std::vector<std::string>{"set 0=2", "set 7=0"}));
  link.achievements.clear();
  UI_Stats_BreakMoneyBall(0, 2);
  UI_Stats_GameOver(a, b, 2, 0);
  // Kind 12 is the one the fake link reports as available.
  EXPECT_EQ(link.achievements, (std::vector<std::string>{"set 15=1", "inc 16", "set 10=1", "inc 12"}));
}

}  // namespace
