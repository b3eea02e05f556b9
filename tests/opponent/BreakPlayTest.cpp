// The computer's opening breaks, struck on the real table from the game's own
// rack and judged by the game's rules: legal in the games whose break table
// has no entry of its own.
#include <gtest/gtest.h>

#include "engine/math/geRandom.h"
#include "match/game/Game.h"
#include "opponent/search/Opponent.h"
#include "tests/support/HeadlessMatch.h"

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

TEST_F(BreakPlay, CowboyOnePocketAndPracticeBreaksAreLegal) {
  rhtest::HeadlessMatch match(2);
  ASSERT_TRUE(match.TableLoaded());
  Opponent::SetSkillLevel(1);
  int seed = 5;
  for (int type : {GT_COWBOY, GT_ONE_POCKET, GT_PRACTICE}) {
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
      if (type == GT_ONE_POCKET) {
        EXPECT_NE(g.h_OnePocket[0], 255) << "the breaker chose a pocket";
        EXPECT_EQ(g.h_OnePocket[0] + g.h_OnePocket[1], 5);
      }
    }
  }
}
