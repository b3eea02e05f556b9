// The computer's opening breaks, struck on the real table from the game's own
// rack and judged by the game's rules: legal in the games whose break table
// has no entry of its own.
#include <gtest/gtest.h>

#include "engine/math/geRandom.h"
#include "match/game/Game.h"
#include "opponent/search/Opponent.h"
#include "physics/table/TableData.h"
#include "tests/support/HeadlessMatch.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr int kWeak = 18;  // a weak class: its break variance is the widest

// Starting a game draws the players' form from the shared generator before
// each break reseeds it: a fixed seed first gives the same form whatever ran
// before.
class BreakPlay : public ::testing::Test {
 protected:
  void SetUp() override { RandomSeed(1); }
  void TearDown() override { g_RandomSeed = m_savedSeed; }

 private:
  int m_savedSeed = g_RandomSeed;
};

}  // namespace

TEST_F(BreakPlay, CowboyAndPracticeBreaksAreLegal) {
  rhtest::HeadlessMatch match(2);
  ASSERT_TRUE(match.TableLoaded());
  Opponent::SetSkillLevel(1);
  int seed = 5;
  for (int type : {GT_COWBOY, GT_PRACTICE}) {
    // Both sides of the mirror: four seeds each.
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(testing::Message() << "game " << type << " break " << i);
      match.StartGame(type, kWeak);
      Game& g = match.GetGame();
      RandomSeed(seed++);
      g.RackNewGame(type);
      ASSERT_NE(g.h_Flags & GF_BREAK, 0u);
      const rhtest::HeadlessTurn t = match.PlayTurn();
      ASSERT_EQ(t.result, OPP_SHOT_READY);
      EXPECT_FALSE(t.foul) << "result " << int(g.h_ResultCode) << " reason " << int(g.h_ResultDetail);
      if (type == GT_COWBOY) {
        EXPECT_EQ(GetFirstBallHit(), 3);
      }
    }
  }
}

// One Pocket has no break of its own on any table: the computer logs the
// break it does not know and plays the 9-Ball stroke placed for the table, a
// full break into the fifteen balls (a weak player's variance scratches now
// and then, as a break can), and the breaker picks its pocket.
TEST_F(BreakPlay, OnePocketBreaksWithTheNineBallStrokePlacedForTheTable) {
  for (const char* table : {"HardTimes", "Garage"}) {
    SCOPED_TRACE(table);
    rhtest::LogCapture log;
    rhtest::HeadlessMatch match(2, table);
    ASSERT_TRUE(match.TableLoaded());
    Opponent::SetSkillLevel(1);
    int fouls = 0;
    for (int i = 0; i < 12; ++i) {
      SCOPED_TRACE(testing::Message() << "break " << i);
      match.StartGame(GT_ONE_POCKET, kWeak);
      Game& g = match.GetGame();
      RandomSeed(100 + i);
      g.RackNewGame(GT_ONE_POCKET);
      const rhtest::HeadlessTurn t = match.PlayTurn();
      ASSERT_EQ(t.result, OPP_SHOT_READY);
      EXPECT_NE(GetFirstBallHit(), 0);
      EXPECT_GE(g_ShotResult.rail_after_hit_count, 4) << "a full break";
      if (t.foul) {
        ++fouls;
        EXPECT_EQ(g.h_ResultDetail, 10) << "only the cue ball's scratch";
      }
      EXPECT_NE(g.h_OnePocket[0], 255) << "the breaker chose a pocket";
      EXPECT_EQ(g.h_OnePocket[0] + g.h_OnePocket[1], 5);
    }
    EXPECT_LE(fouls, 3) << "of 12";
    EXPECT_TRUE(log.Contains("seems to be break for game CO does not know"));
  }
}
