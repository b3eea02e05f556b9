// Carom-game scenarios: real shots on the carom table, simulated to rest and
// judged by the game's shot-result processing; each checks first the tally it
// was built for (first and second ball, cushions before the second, balls the
// cue ball struck), then the judgement.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/match/rules/RulesCaromShots.h"

namespace {

using eightshots::Table;
using namespace caromshots;

struct Caroms {
  Table t;
  Game& g;
  explicit Caroms(int32_t type) : g(*(t.Use("MonteCarlo", type), t.world.game)) {
    g.h_GameGoal = 10;
    g.h_CalledBall = 0;
    g.h_SpotMask = 0xffff;  // Straight Rail: no crotch
  }
};

struct Case {
  const char* name;
  int32_t type;
  std::function<void(Game&)> setup;
  Shot shot;
  // The tally the shot was built for.
  int first, second, railsBeforeSecond, contacts;
  // The judgement.
  int result, reason;
  int16_t score0, score1;
  int shooter;
  std::function<void(Caroms&)> also = nullptr;
};

void Judge(const Case& c) {
  SCOPED_TRACE(c.name);
  Caroms m(c.type);
  c.setup(m.g);
  const BDEShotResult& r = Play(m.t, c.shot);
  ASSERT_EQ(m.t.rc, BDE_FINISHED);
  EXPECT_EQ(r.first_hit, c.first) << "tally: first ball";
  EXPECT_EQ(r.second_hit, c.second) << "tally: second ball";
  EXPECT_EQ(r.rails_before_second, c.railsBeforeSecond) << "tally: cushions before the second ball";
  EXPECT_EQ(r.cue_contact_count, c.contacts) << "tally: balls the cue ball struck";
  EXPECT_EQ(r.off_table_mask, 0) << "tally: every ball on the table";
  if (::testing::Test::HasFailure()) return;
  const Game& g = m.g;
  EXPECT_EQ(g.h_ResultCode, c.result);
  EXPECT_EQ(g.h_ResultDetail, c.reason);
  EXPECT_EQ(g.h_Score[0], c.score0);
  EXPECT_EQ(g.h_Score[1], c.score1);
  if (c.result != RESULT_GAME_OVER) {
    EXPECT_EQ(g.h_Shooter, c.shooter);
  }
  if (c.also) c.also(m);
}

void Nothing(Game&) {}

TEST(RulesCarom, ThreeBallGames) {
  const Case cases[] = {
      {"3 Cushion: three cushions before the second ball is a point", GT_THREE_CUSHION, Nothing,
       kThreeCushions, 2, 1, 3, 2, 0, 0, 1, 0, 0,
       [](Caroms& m) { EXPECT_EQ(m.g.h_PendingSpots[0], 1) << "the run"; }},
      {"3 Cushion: two cushions is no point; the turn passes without a foul", GT_THREE_CUSHION, Nothing,
       kTwoCushions, 2, 1, 2, 2, 0, 0, 0, 0, 1,
       [](Caroms& m) {
         EXPECT_EQ(m.t.stats.fouls, 0);
         EXPECT_EQ(m.g.h_FoulStreak[0], 0);
       }},
      {"3 Cushion: the point that reaches the goal wins", GT_THREE_CUSHION, [](Game& g) { g.h_Score[0] = 9; },
       kThreeCushions, 2, 1, 3, 2, 1, 1, 10, 0, 0,
       [](Caroms& m) {
         EXPECT_EQ(m.g.h_GamesWon[0], 1);
         EXPECT_EQ(m.g.h_ResultPlayer, 0);
       }},
      {"1 Cushion: one cushion before the second ball is a point", GT_ONE_CUSHION, Nothing, kOneCushion, 2, 1,
       1, 2, 0, 0, 1, 0, 0},
      {"1 Cushion: both balls without a cushion is none", GT_ONE_CUSHION, Nothing, kNoCushion, 1, 2, 0, 2, 0,
       0, 0, 0, 1},
      {"Straight Rail: both object balls is a point", GT_STRAIGHT_RAIL, Nothing, kNoCushion, 1, 2, 0, 2, 0, 0,
       1, 0, 0},
      {"Straight Rail: nothing struck passes the turn", GT_STRAIGHT_RAIL, Nothing, kNothing, 0, 0, 0, 0, 0, 0,
       0, 0, 1},
      {"Balkline is judged as Straight Rail", GT_BALKLINE, Nothing, kNoCushion, 1, 2, 0, 2, 0, 0, 1, 0, 0},
      {"the break must strike the red first", GT_STRAIGHT_RAIL, [](Game& g) { g.h_Flags = SF_BREAK; },
       kNoCushion, 1, 2, 0, 2, 3, 38, 0, 0, 1,
       [](Caroms& m) {
         EXPECT_EQ(m.t.stats.fouls, 1);
         EXPECT_EQ(m.g.h_FoulStreak[0], 1);
       }},
  };
  for (const Case& c : cases) Judge(c);
}

TEST(RulesCarom, ShotClockIsAFoulNotCounted) {
  for (int32_t type : {GT_THREE_CUSHION, GT_FOUR_BALL}) {
    SCOPED_TRACE(type);
    Caroms m(type);
    m.t.stats.expired = true;
    Play(m.t, type == GT_FOUR_BALL ? kTwoBalls : kThreeCushions);
    ASSERT_EQ(m.t.rc, BDE_FINISHED);
    EXPECT_EQ(m.g.h_ResultCode, RESULT_FOUL);
    EXPECT_EQ(m.g.h_ResultDetail, REASON_SHOT_CLOCK);
    EXPECT_EQ(m.g.h_Score[0], 0) << "no point on a foul";
    EXPECT_EQ(m.g.h_Shooter, 1);
    EXPECT_EQ(m.t.stats.fouls, 0);
    EXPECT_EQ(m.g.h_FoulStreak[0], 0);
  }
}

TEST(RulesCarom, FourBall) {
  const Case cases[] = {
      {"two balls struck: 1 point", GT_FOUR_BALL, Nothing, kTwoBalls, 3, 1, 0, 2, 0, 0, 1, 0, 0},
      {"three balls struck: 2 points", GT_FOUR_BALL, Nothing, kThreeBalls, 3, 2, 0, 3, 0, 0, 2, 0, 0},
      {"one ball struck: the turn passes", GT_FOUR_BALL, Nothing, kOneBall, 3, 0, 0, 1, 0, 0, 0, 0, 1},
      {"the goal reached wins", GT_FOUR_BALL, [](Game& g) { g.h_Score[0] = 9; }, kThreeBalls, 3, 2, 0, 3, 1,
       1, 11, 0, 0, [](Caroms& m) { EXPECT_EQ(m.g.h_GamesWon[0], 1); }},
      {"the break must strike the fourth ball first", GT_FOUR_BALL, [](Game& g) { g.h_Flags = SF_BREAK; },
       kNothing, 0, 0, 0, 0, 3, 39, 0, 0, 1},
  };
  for (const Case& c : cases) Judge(c);
}

// A ball off the table in a three-ball game: a foul, the ball back on the
// table, and play on from where the balls lie (no ball in hand). The tally is
// set by hand: a ball does not leave the carom table on a shot that a test can
// strike reliably.
TEST(RulesCarom, BallOffTheTable) {
  for (int32_t type : {GT_THREE_CUSHION, GT_STRAIGHT_RAIL}) {
    SCOPED_TRACE(type);
    Caroms m(type);
    Game& g = m.g;
    const double H = g_TableData.tableLength;
    Table::Put(0, 0, -0.5 * H);
    Table::Put(1, 5, 0);
    g_BallStates[2].d_status = BALL_OFF_TABLE;
    g.SaveUndo();
    g.StartShot();
    g.h_Flags = SF_BALL_IN_HAND;
    g_ShotResult = BDEShotResult{};
    g_ShotResult.start_mask = 0x7;
    g_ShotResult.on_table_mask = 0x3;
    g_ShotResult.off_table_mask = 0x4;
    g_ShotResult.first_hit = 2;
    ASSERT_TRUE(m.t.world.rules->RunRules(type));
    EXPECT_EQ(g.h_ResultCode, RESULT_FOUL);
    EXPECT_EQ(g.h_ResultDetail, 11);
    EXPECT_NE(g_BallStates[2].d_status, BALL_OFF_TABLE) << "the red is back";
    EXPECT_EQ(g.h_Flags & (SF_BALL_IN_HAND | SF_BEHIND_LINE), 0u);
    EXPECT_EQ(g.h_Shooter, 1);
  }
}

}  // namespace
