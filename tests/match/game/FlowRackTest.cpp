// Racking on the game's real tables: counts, colours and places per game type
// and variant, spacing over many seeds, the Straight Pool re-racks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/match/FlowTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using flowtest::MatchWorld;

const char* TableFor(int type) {
  if (type == GT_SNOOKER || type == GT_ENGLISH_BILLIARDS) return "VovaRazova";
  if (Game::IsCaromGame(type)) return "MonteCarlo";
  if (Game::IsPubGame(type)) return "EnglishPub";
  return "HardTimes";
}

int OnTable() {
  int n = 0;
  for (const BallDisplayState& b : g_BallStates)
    if (b.d_status != BALL_OFF_TABLE) ++n;
  return n;
}

double MinSpacing2() {
  double best = 1e9;
  for (int i = 0; i < kBallDisplayCount; ++i)
    for (int j = i + 1; j < kBallDisplayCount; ++j)
      if (g_BallStates[i].d_status && g_BallStates[j].d_status)
        best = std::min(best, flowtest::Dist2(g_BallStates[i], g_BallStates[j]));
  return best;
}

struct RackCase {
  int type, variant, onTable;
};

// Balls on the table after the rack, the cue ball included.
const RackCase kRackCases[] = {
    {GT_PRACTICE, 0, 16},     {GT_STRAIGHT_POOL, 0, 16},
    {GT_NINE_BALL, 0, 10},    {GT_ROTATION, 0, 16},
    {GT_TEN_BALL, 2, 11},     {GT_SIX_BALL, 0, 7},
    {GT_THREE_BALL, 0, 4},    {GT_ONE_POCKET, 0, 16},
    {GT_BANK_POOL, 2, 10},    {GT_BANK_POOL, 0, 16},
    {GT_COWBOY, 0, 4},        {GT_HONOLULU, 2, 10},
    {GT_SNOOKER, 0, 22},      {GT_SNOOKER, 1, 17},
    {GT_SNOOKER, 3, 13},      {GT_SNOOKER, 4, 10},
    {GT_THREE_CUSHION, 0, 3}, {GT_EIGHT_BALL_US2, 0, 16},
    {GT_PUB_OLD_2, 0, 16},    {GT_ENGLISH_BILLIARDS, 0, 2},
    {GT_FOUR_BALL, 0, 4},     {GT_PUB_WORLD, 0, 16},
    {GT_BLACK_BALL, 0, 16},
};

TEST(FlowRack, CountsColoursAndCueBallPerGameType) {
  MatchWorld w;
  Game& g = *w.game;
  for (const RackCase& c : kRackCases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " variant " << c.variant);
    flowtest::LoadTable(TableFor(c.type));
    w.StartMatch(c.type, 2);
    g.h_RuleOptions.variant = c.variant;
    RandomSeed(3);
    EXPECT_EQ(g.RackNewGame(c.type), -1);
    EXPECT_EQ(OnTable(), c.onTable);
    EXPECT_EQ(g.h_Racked, 1);
    EXPECT_EQ(g.h_Flags, uint32_t(GF_BREAK | GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING));
    for (int i = g.h_BallCount; i < kBallDisplayCount; ++i) EXPECT_EQ(g_BallStates[i].d_status, 0) << i;
    // The cue ball stays on its start place (8-Ball Pub Old #2 moves it up the table).
    const BallLayout& layout = GetBallLayout(c.type);
    const double L = g_TableData.tableLength, W = g_TableData.tableWidth;
    EXPECT_EQ(g_BallStates[0].d_loc[0], layout.pos[0][0]);
    EXPECT_EQ(g_BallStates[0].d_loc[2], c.type == GT_PUB_OLD_2 ? -0.5 * L - W / 6 : layout.pos[0][1]);
    EXPECT_GE(MinSpacing2(), 4.0 - 1e-9);
  }
}

TEST(FlowRack, ColourTablesOfTheFourTableKinds) {
  MatchWorld w;
  Game& g = *w.game;
  struct Colour {
    int type, ball, color, patt;
  } colours[] = {
      {GT_EIGHT_BALL_US2, 0, 224, 0},  {GT_EIGHT_BALL_US2, 8, 96, 0}, {GT_EIGHT_BALL_US2, 9, 192, 1},
      {GT_EIGHT_BALL_US2, 15, 208, 1}, {GT_PUB_WORLD, 3, 192, 0},     {GT_PUB_WORLD, 8, 96, 0},
      {GT_PUB_WORLD, 12, 160, 0},      {GT_SNOOKER, 2, 128, 0},       {GT_SNOOKER, 6, 96, 0},
      {GT_SNOOKER, 21, 160, 0},        {GT_THREE_CUSHION, 1, 192, 0}, {GT_THREE_CUSHION, 2, 160, 0},
      {GT_FOUR_BALL, 3, 0, 0},
  };
  for (const Colour& c : colours) {
    flowtest::LoadTable(TableFor(c.type));
    w.StartMatch(c.type, 2);
    g.h_CalledPocket = 1;  // the carom games: the other side plays the second cue ball
    g.RackNewGame(c.type);
    EXPECT_EQ(g_BallStates[c.ball].d_color, c.color) << c.type << " ball " << c.ball;
    EXPECT_EQ(g_BallStates[c.ball].d_patt, c.patt) << c.type << " ball " << c.ball;
  }
  // The breaker's side plays the second cue ball: balls 0 and 1 swap colours.
  flowtest::LoadTable("MonteCarlo");
  w.StartMatch(GT_THREE_CUSHION, 2);
  g.h_Breaker = 1;
  g.h_CalledPocket = 1;
  g.RackNewGame(GT_THREE_CUSHION);
  EXPECT_EQ(g_BallStates[0].d_color, 192);
  EXPECT_EQ(g_BallStates[1].d_color, 224);
}

// Over many seeds the spread, the rotation and the shift keep every rack legal:
// no two balls overlap and each object ball stays near a place of its rack.
TEST(FlowRack, RacksStayLegalOverManySeeds) {
  MatchWorld w;
  Game& g = *w.game;
  for (int type : {GT_EIGHT_BALL_US2, GT_NINE_BALL, GT_SNOOKER, GT_PUB_WORLD}) {
    flowtest::LoadTable(TableFor(type));
    w.StartMatch(type, 2);
    const BallLayout& layout = GetBallLayout(type);
    for (int seed = 1; seed <= 150; ++seed) {
      RandomSeed(seed);
      g.RackNewGame(type);
      ASSERT_GE(MinSpacing2(), 4.0 - 1e-9) << type << " seed " << seed;
      for (int i = 1; i < g.h_BallCount; ++i) {
        if (!g_BallStates[i].d_status) continue;
        double nearest = 1e9;
        for (int p = 1; p < kLayoutBalls; ++p) {
          if (layout.pos[p][0] == kLayoutUnused) continue;
          const double dx = g_BallStates[i].d_loc[0] - layout.pos[p][0];
          const double dz = g_BallStates[i].d_loc[2] - layout.pos[p][1];
          nearest = std::min(nearest, dx * dx + dz * dz);
        }
        // Spread (1/100 per pass), two degrees about the foot spot and the shift along z.
        ASSERT_LT(std::sqrt(nearest), 0.6) << type << " seed " << seed << " ball " << i;
      }
    }
  }
  // The 8 of 8-Ball US2 is never shuffled: it stays at the rack's centre place.
  flowtest::LoadTable("HardTimes");
  w.StartMatch(GT_EIGHT_BALL_US2, 2);
  const BallLayout& eight = GetBallLayout(GT_EIGHT_BALL_US2);
  for (int seed = 1; seed <= 20; ++seed) {
    RandomSeed(seed);
    g.RackNewGame(GT_EIGHT_BALL_US2);
    EXPECT_NEAR(g_BallStates[8].d_loc[0], eight.pos[8][0], 0.4);
    EXPECT_NEAR(g_BallStates[8].d_loc[2], eight.pos[8][1] - 0.075, 0.25);
  }
}

// Under handicap kind 3 the money balls keep fixed rack places while the
// others are shuffled.
TEST(FlowRack, HandicapMoneyBallsKeepTheirPlaces) {
  MatchWorld w;
  Game& g = *w.game;
  flowtest::LoadTable("HardTimes");
  w.StartMatch(GT_NINE_BALL, 2);
  g.h_Handicap = {3, 0, 1u << 4, 0};  // ball 5 is a money ball
  const BallLayout& layout = GetBallLayout(GT_NINE_BALL);
  for (int seed = 1; seed <= 30; ++seed) {
    RandomSeed(seed);
    g.RackNewGame(GT_NINE_BALL);
    // Ball 5 takes the first money place (ball 2's) every time.
    EXPECT_NEAR(g_BallStates[5].d_loc[0], layout.pos[2][0], 0.4) << seed;
    EXPECT_NEAR(g_BallStates[5].d_loc[2], layout.pos[2][1] - 0.075, 0.3) << seed;
    EXPECT_GE(MinSpacing2(), 4.0 - 1e-9);
  }
}

TEST(FlowRack, MatchWinnerOrBadCodeRacksNothing) {
  MatchWorld w;
  Game& g = *w.game;
  flowtest::LoadTable("HardTimes");
  w.StartMatch(GT_NINE_BALL, 2);
  for (BallDisplayState& b : g_BallStates) b.d_loc[0] = 3.0, b.d_status = BALL_AT_REST;
  BallDisplayState before[kBallDisplayCount];
  std::memcpy(before, g_BallStates, sizeof(before));

  g.h_MatchGoal = 3;
  g.h_GamesWon[1] = 3;
  EXPECT_EQ(g.RackNewGame(GT_NINE_BALL), 1);
  EXPECT_EQ(std::memcmp(before, g_BallStates, sizeof(before)), 0);

  g.h_GamesWon[1] = 0;
  rhtest::LogCapture log;
  for (int code : {-1, 31, 1000}) {
    EXPECT_EQ(g.RackNewGame(code), -1);
    EXPECT_EQ(std::memcmp(before, g_BallStates, sizeof(before)), 0);
  }
  EXPECT_TRUE(log.Contains("Game::RackNewGame - ERROR"));
  EXPECT_FALSE(Game::IsValidGameType(31));
  g.RandomizeRackOrder(31);  // must not index past the tables
}

// The Straight Pool re-racks from hand-made positions.
TEST(FlowRack, StraightPoolRerackAroundTheLastBall) {
  MatchWorld w;
  Game& g = *w.game;
  flowtest::LoadTable("HardTimes");
  w.StartMatch(GT_STRAIGHT_POOL, 2);
  const double L = g_TableData.tableLength;
  auto setUp = [&](double ballX, double ballZ, double cueX, double cueZ) {
    for (BallDisplayState& b : g_BallStates) b.d_status = BALL_OFF_TABLE;
    g_BallStates[7].d_status = g_BallStates[0].d_status = BALL_AT_REST;
    g_BallStates[7].d_loc[0] = ballX, g_BallStates[7].d_loc[2] = ballZ;
    g_BallStates[0].d_loc[0] = cueX, g_BallStates[0].d_loc[2] = cueZ;
    g.h_Flags = 0;
  };

  // The last ball in the rack and the cue ball on the head spot: the ball goes
  // to the centre spot.
  setUp(0.0, L / 2, 0.3, -L / 2);
  RandomSeed(5);
  g.RerackAroundBall(7);
  EXPECT_EQ(g_BallStates[7].d_loc[0], 0.0);
  EXPECT_EQ(g_BallStates[7].d_loc[2], 0.0);
  EXPECT_EQ(g.h_RackSpotBall, 7);
  EXPECT_EQ(g.h_SavedSpotBall[2], L / 2);
  EXPECT_TRUE(g.h_Flags & GF_PUSH_OUT_DECLARED);
  EXPECT_FALSE(g.h_Flags & GF_BALL_IN_HAND);
  EXPECT_EQ(g.h_Racked, 1);
  EXPECT_EQ(OnTable(), 16);
  EXPECT_GE(MinSpacing2(), 4.0 - 1e-9);

  // The last ball clear of the rack, the cue ball in it: the cue ball goes
  // behind the head string with ball in hand.
  setUp(10.0, -10.0, 0.0, L / 2 + 2.0);
  g.RerackAroundBall(7);
  EXPECT_EQ(g_BallStates[7].d_loc[0], 10.0);
  EXPECT_EQ(g_BallStates[0].d_loc[2], -0.75 * L);
  EXPECT_EQ(g.h_Flags & (GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING),
            uint32_t(GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING));
  EXPECT_GE(MinSpacing2(), 4.0 - 1e-9);

  // Cue ball in the rack and the last ball on the head spot: cue ball to the centre.
  setUp(0.0, -L / 2, 1.0, L / 2 + 1.0);
  g.RerackAroundBall(7);
  EXPECT_EQ(g_BallStates[0].d_loc[2], 0.0);
  EXPECT_FALSE(g.h_Flags & GF_BALL_IN_HAND);
}

TEST(FlowRack, StraightPoolRerackOfAllFifteen) {
  MatchWorld w;
  Game& g = *w.game;
  flowtest::LoadTable("HardTimes");
  w.StartMatch(GT_STRAIGHT_POOL, 2);
  const double L = g_TableData.tableLength;
  for (BallDisplayState& b : g_BallStates) b.d_status = BALL_OFF_TABLE;
  g_BallStates[0].d_status = BALL_AT_REST;
  g_BallStates[0].d_loc[0] = 0.5, g_BallStates[0].d_loc[2] = L / 2 + 1.5;
  g.h_Flags = 0;
  RandomSeed(9);
  g.RerackAll();
  EXPECT_EQ(OnTable(), 16);
  EXPECT_EQ(g.h_SavedCueBall[2], L / 2 + 1.5);
  EXPECT_EQ(g_BallStates[0].d_loc[2], -0.75 * L);
  EXPECT_TRUE(g.h_Flags & GF_BALL_IN_HAND);
  EXPECT_GE(MinSpacing2(), 4.0 - 1e-9);
  // Balls 1 and 5 take the places of 11 and 15 and are never shuffled.
  const BallLayout& layout = GetBallLayout(GT_STRAIGHT_POOL);
  EXPECT_NEAR(g_BallStates[1].d_loc[0], layout.pos[11][0], 0.5);
  EXPECT_NEAR(g_BallStates[5].d_loc[0], layout.pos[15][0], 0.5);
}

}  // namespace
