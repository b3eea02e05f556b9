// Opening breaks from the table of strokes, and the lag.
#include <cmath>
#include <tuple>
#include <utility>

#include "match/game/SetupBallLayouts.h"
#include "physics/table/TableData.h"
#include "tests/opponent/search/SearchTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace searchtest;

namespace {

// A profile of the class that spreads nothing, so the break table shows as it is.
OpponentProfile Exact(uint32_t mask) {
  OpponentProfile p;
  p.ideas = mask;
  p.state = 1.0;
  return p;
}

class BreakTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    savedTableType = g_TableData.tableType;
    // A rack on the foot spot and the cue ball in the kitchen.
    int ball = 1;
    for (int row = 0; row < 5; ++row)
      for (int i = 0; i <= row; ++i, ++ball) Put(ball, (i - row / 2.0) * 2.02, 25.0 + row * 1.75);
    Put(0, 0.0, -25.0);
  }
  void TearDown() override {
    g_TableData.tableType = savedTableType;
    SearchTest::TearDown();
  }
  // Breaks once with the profile; the planned stroke.
  PlannedStroke Break(int32_t table, int32_t type, uint32_t mask) {
    g_TableData.tableType = table;
    game->h_GameType = static_cast<int16_t>(type);
    const OpponentProfile p = Exact(mask);
    opp = std::make_unique<Opponent>(2, &MakePlain);
    opp->SetOpponentDB(1, &p);
    opp->MutableProfile(0).state = 1.0;
    opp->PrepareSearch();
    opp->Determine_Opening_Break(opp->Context(0));
    const PlannedStroke s = opp->GetPlannedStroke();
    opp->Process(OPP_STOP);
    return s;
  }
  int32_t savedTableType = 0;
};

}  // namespace

TEST(BreakTable, EntriesByTableAndGame) {
  const struct {
    int table, game;
    double speed, cueX;  // speed 0: no entry
  } cases[] = {
      {0, GT_STRAIGHT_POOL, 90.0, 13.177},   {3, GT_STRAIGHT_POOL, 82.0, 15.0},
      {0, GT_FIFTEEN_BALL, 280.0, 18.12994}, {0, GT_NINE_BALL, 280.0, 19.3},
      {4, GT_NINE_BALL, 280.0, 14.044842},   {0, GT_SIX_BALL, 280.0, 7.882124},
      {0, GT_THREE_BALL, 280.0, 11.176693},  {3, GT_BOWLLIARDS, 280.0, 0.0},
      {0, GT_BLACK_BALL, 280.0, 2.048783},   {0, GT_SNOOKER, 110.0, 5.181291},
      {4, GT_SNOOKER, 106.0, 3.44576},       {1, GT_SNOOKER, 148.65625, 8.850624},
      {2, GT_THREE_CUSHION, 115.0, 4.35},    {2, GT_BALKLINE, 115.0, 4.35},
      {1, GT_NINE_BALL, 0.0, 0.0},           {0, GT_ONE_POCKET, 0.0, 0.0},
      {2, GT_NINE_BALL, 0.0, 0.0},           {0, GT_ENGLISH_BILLIARDS, 0.0, 0.0},
  };
  Opponent o(2, &MakePlain);  // the ten-foot copies are made here
  for (const auto& c : cases) {
    const PlannedStroke* e = Opponent::BreakEntry(c.table, c.game);
    SCOPED_TRACE(testing::Message() << "table " << c.table << " game " << c.game);
    if (c.speed == 0.0) {
      EXPECT_EQ(e, nullptr);
      continue;
    }
    ASSERT_NE(e, nullptr);
    EXPECT_DOUBLE_EQ(e->speed, c.speed);
    EXPECT_DOUBLE_EQ(e->cueBallX, c.cueX);
    EXPECT_EQ(e->speedStep, 0.0);
  }
  // The ten-foot table places every pool break 1.12 times as far; aim and speed stay.
  for (int g = 0; g < kBreakGameTypes; ++g) {
    const PlannedStroke* c = Opponent::BreakEntry(0, g);
    const PlannedStroke* t = Opponent::BreakEntry(5, g);
    ASSERT_EQ(c == nullptr, t == nullptr) << g;
    if (c == nullptr) continue;
    EXPECT_DOUBLE_EQ(t->cueBallX, c->cueBallX * 1.12);
    EXPECT_DOUBLE_EQ(t->cueBallY, c->cueBallY * 1.12);
    EXPECT_EQ(t->aimX, c->aimX);
    EXPECT_EQ(t->speed, c->speed);
  }
  // A second opponent does not scale them again.
  Opponent again(2, &MakePlain);
  EXPECT_DOUBLE_EQ(Opponent::BreakEntry(5, GT_NINE_BALL)->cueBallX, 19.3 * 1.12);
}

TEST_F(BreakTest, HalfTheBreaksAreMirroredAndTheSpeedCutFollowsTheClass) {
  int mirrored = 0;
  for (int i = 0; i < 60; ++i) {
    const PlannedStroke s = Break(0, GT_NINE_BALL, CHAMPION_PLAYER_SHOT_IDEAS);
    EXPECT_NEAR(std::fabs(s.cueBallX), 19.3, 1e-9);
    EXPECT_NEAR(std::hypot(s.aimX, s.aimY), 1.0, 1e-12);
    if (s.cueBallX < 0) {
      ++mirrored;
      EXPECT_LT(s.aimX * s.cueBallX, 0.0) << "the aim mirrors with the placement";
    }
  }
  EXPECT_GT(mirrored, 15);
  EXPECT_LT(mirrored, 45);
  const struct {
    uint32_t mask;
    double cut;
  } cases[] = {{CHAMPION_PLAYER_SHOT_IDEAS, 0},
               {A_PLAYER_SHOT_IDEAS, 10},
               {B_PLAYER_SHOT_IDEAS, 25},
               {C_PLAYER_SHOT_IDEAS, 50},
               {D_PLAYER_SHOT_IDEAS, 70},
               {I_SUCK_PLAYER_SHOT_IDEAS, 90},
               {0x1, 90}};
  for (const auto& c : cases) {
    EXPECT_NEAR(Break(0, GT_NINE_BALL, c.mask).speed, 280.0 - c.cut, 1e-9) << std::hex << c.mask;
    EXPECT_NEAR(Break(0, GT_STRAIGHT_POOL, c.mask).speed, 90.0 * 1.2f, 1e-4) << "no cut in straight pool";
  }
}

TEST_F(BreakTest, WeakClassesMoveTheTipOfAimedBreaks) {
  const PlannedStroke champ = Break(0, GT_SNOOKER, CHAMPION_PLAYER_SHOT_IDEAS);
  const PlannedStroke weak = Break(0, GT_SNOOKER, I_SUCK_PLAYER_SHOT_IDEAS);
  EXPECT_NEAR(std::fabs(champ.sideOffset), 0.2414, 1e-9);
  EXPECT_NEAR(std::fabs(weak.sideOffset), 0.2414 + 0.2, 1e-9);
  EXPECT_NEAR(weak.verticalOffset, -0.328 + 0.1, 1e-9);
}

TEST_F(BreakTest, BreaksWithoutAnEntryFallBackAndAimAtTheNearestRackBall) {
  rhtest::LogCapture log;
  // Bar table, game type 29: no entry. The 9-Ball stroke, placed for the bar table.
  PlannedStroke s = Break(3, 29, CHAMPION_PLAYER_SHOT_IDEAS);
  EXPECT_TRUE(log.Contains("Whut Whoa"));
  EXPECT_NEAR(std::fabs(s.cueBallX), 19.3 * 0.76, 1e-9);
  EXPECT_NEAR(s.cueBallY, -22.21875 * 0.76, 1e-9);
  // ... aimed at the ball of smallest y (the apex, ball 1 at (0, 25)).
  Vec2 d{0.0 - s.cueBallX, 25.0 - s.cueBallY};
  double l = std::hypot(d.x, d.y);
  EXPECT_NEAR(s.aimX, d.x / l, 1e-9);
  EXPECT_NEAR(s.aimY, d.y / l, 1e-9);
  // English Billiards breaks from where the table's snooker break places the cue ball.
  s = Break(1, GT_ENGLISH_BILLIARDS, CHAMPION_PLAYER_SHOT_IDEAS);
  EXPECT_NEAR(std::fabs(s.cueBallX), 8.850624, 1e-9);
  EXPECT_NEAR(s.cueBallY, -39.757576, 1e-9);
  d = {0.0 - s.cueBallX, 25.0 - s.cueBallY};
  l = std::hypot(d.x, d.y);
  EXPECT_NEAR(s.aimX, d.x / l, 1e-9);
  // Straight Pool with no rack ball right of centre aims at the ball of smallest y too.
  for (int b = 1; b <= 15; ++b)
    if (g_BallStates[b].d_loc[0] > 0.0) g_BallStates[b].d_status = BALL_OFF_TABLE;
  s = Break(0, GT_STRAIGHT_POOL, CHAMPION_PLAYER_SHOT_IDEAS);
  d = {0.0 - s.cueBallX, 25.0 - s.cueBallY};
  l = std::hypot(d.x, d.y);
  EXPECT_NEAR(s.aimX, d.x / l, 1e-9);
  EXPECT_NEAR(s.aimY, d.y / l, 1e-9);
}

// One Pocket and Practice have no entry of their own: the break the computer
// does not know, logged, with the 9-Ball stroke placed for the table and aimed
// at the apex. Cowboy plays the 3 from the cue ball's start spot.
TEST_F(BreakTest, OnePocketAndPracticeTakeTheScaledNineBallBreakCowboyItsOwn) {
  for (const auto& [table, type, scale] :
       {std::tuple{0, GT_ONE_POCKET, 1.0}, {0, GT_PRACTICE, 1.0}, {3, GT_ONE_POCKET, 0.76}}) {
    SCOPED_TRACE(testing::Message() << "table " << table << " game " << type);
    rhtest::LogCapture log;
    const PlannedStroke s = Break(table, type, CHAMPION_PLAYER_SHOT_IDEAS);
    EXPECT_TRUE(log.Contains("seems to be break for game CO does not know"));
    EXPECT_NEAR(std::fabs(s.cueBallX), 19.3 * scale, 1e-9);
    EXPECT_NEAR(s.cueBallY, -22.21875 * scale, 1e-9);
    EXPECT_NEAR(s.speed, 280.0, 1e-9) << "no speed cut";
    const Vec2 d{0.0 - s.cueBallX, 25.0 - s.cueBallY};
    EXPECT_NEAR(s.aimX, d.x / std::hypot(d.x, d.y), 1e-9) << "aimed at the apex";
  }
  rhtest::LogCapture log;
  // Cowboy: the 1, 5 and 3 on the long axis, the cue ball on its spot beside them.
  for (int b = 1; b <= 15; ++b) g_BallStates[b].d_status = BALL_OFF_TABLE;
  SetupBallLayouts();
  const double* spot = GetBallLayout(GT_COWBOY).pos[0];
  Put(0, spot[0], spot[1]);
  Put(1, 0.0, -20.0);
  Put(5, 0.0, 0.0);
  Put(3, 0.0, 20.0);
  game->h_BallCount = 6;
  for (int i = 0; i < 8; ++i) {
    const PlannedStroke s = Break(0, GT_COWBOY, CHAMPION_PLAYER_SHOT_IDEAS);
    EXPECT_NEAR(std::fabs(s.cueBallX), std::fabs(spot[0]), 1e-9);
    EXPECT_NEAR(s.cueBallY, spot[1], 1e-9);
    const Vec2 d{0.0 - s.cueBallX, 20.0 - s.cueBallY};
    EXPECT_NEAR(s.aimX, d.x / std::hypot(d.x, d.y), 1e-9) << "full on the 3";
    EXPECT_NEAR(s.aimY, d.y / std::hypot(d.x, d.y), 1e-9);
  }
  EXPECT_FALSE(log.Contains("Whut Whoa"));
}

// The One Pocket breaker answers the choice of pockets: the foot corner on
// the side it breaks from, the other foot corner for the opponent. Planning a
// player's break (kibitz) chooses nothing.
TEST_F(BreakTest, TheOnePocketBreakerChoosesTheFootCornerOnItsSide) {
  game->h_GameType = GT_ONE_POCKET;
  game->UpdatePlayerKinds();
  int sides[2] = {};
  for (int i = 0; i < 20; ++i) {
    game->h_Flags = GF_BREAK;
    game->h_OnePocket[0] = game->h_OnePocket[1] = 255;
    game->h_Shooter = static_cast<int8_t>(i & 1);
    const PlannedStroke s = Break(0, GT_ONE_POCKET, CHAMPION_PLAYER_SHOT_IDEAS);
    const int own = s.cueBallX > 0.0 ? 3 : 2;
    ++sides[own - 2];
    EXPECT_EQ(game->h_OnePocket[i & 1], own) << i;
    EXPECT_EQ(game->h_OnePocket[1 - (i & 1)], 5 - own) << i;
  }
  EXPECT_GT(sides[0], 0);
  EXPECT_GT(sides[1], 0);
  game->h_OnePocket[0] = game->h_OnePocket[1] = 255;
  game->h_Shooter = 0;
  g_TableData.tableType = 0;
  opp = std::make_unique<Opponent>(2, &MakePlain);
  opp->SetOpponentDefaultDB();
  opp->SetKibitzMark(true);
  opp->PrepareSearch();
  opp->Determine_Opening_Break(opp->Context(0));
  opp->Process(OPP_STOP);
  EXPECT_EQ(game->h_OnePocket[0], 255);
  EXPECT_EQ(game->h_OnePocket[1], 255);
}

TEST(Lag, SpeedFollowsItsEquationAndGrowsNearTheOwnEndCushion) {
  const double L = 50.0, e = 0.8;
  const double y = -40.0;
  const double expected =
      RollSpeedForDistance(L - y - 2.0) / 1.25 + RollSpeedForDistance((L - 2.0) * 2.0) / 1.25 * 0.65 / e;
  EXPECT_DOUBLE_EQ(ComputeLagSpeed(L, y, e), expected);
  double last = 0.0;
  for (double at : {0.0, -10.0, -20.0, -30.0, -45.0}) {
    const double v = ComputeLagSpeed(L, at, e);
    EXPECT_GT(v, last) << at;
    last = v;
  }
}

TEST_F(BreakTest, TheLagIsPlayedFromTheCueBallAndScoresAsAGoodShot) {
  game->h_Flags = GF_LAG_PLAYING;
  Put(0, 3.0, -30.0);
  Opponent& o = Make(2);
  ASSERT_EQ(o.Process(OPP_FIRST_FRAME), 0);
  ASSERT_EQ(o.Process(OPP_THINK), OPP_SHOT_READY);
  const PlannedStroke& s = o.GetPlannedStroke();
  EXPECT_NEAR(s.cueBallX, 3.0, 1e-12);
  EXPECT_NEAR(s.cueBallY, -30.0, 1e-12);
  EXPECT_GT(s.aimY, 0.99);
  EXPECT_GT(s.speed, 0.0);
  EXPECT_EQ(o.GetChosenIdea().shotType, 0);
  EXPECT_EQ(o.Context(0).bestScore, 1.0);
}
