// Re-spotting on the game's own tables: expected places worked out from the
// spotting rules by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/match/FlowTestSupport.h"

namespace {

using flowtest::MatchWorld;

constexpr double kEps = 0.0000152588;  // clearance past touching distance

struct SpotFixture : ::testing::Test {
  MatchWorld world;
  double H = 0, F = 0;
  void Use(const char* table, int32_t type) {
    flowtest::LoadTable(table);
    world.StartMatch(type, 2);
    H = g_TableData.tableLength;
    F = 0.5 * H;
    for (BallDisplayState& b : g_BallStates) b = BallDisplayState{};
  }
  static void Put(int ball, double x, double z) {
    g_BallStates[ball].d_loc[0] = x;
    g_BallStates[ball].d_loc[2] = z;
    g_BallStates[ball].d_status = BALL_AT_REST;
  }
  static void Off(int ball) { g_BallStates[ball].d_status = BALL_OFF_TABLE; }
  static void ExpectAt(int ball, double x, double z, const char* what) {
    EXPECT_EQ(g_BallStates[ball].d_status, BALL_AT_REST) << what;
    EXPECT_EQ(g_BallStates[ball].d_change, 1) << what;
    EXPECT_NEAR(g_BallStates[ball].d_loc[0], x, 1e-9) << what;
    EXPECT_NEAR(g_BallStates[ball].d_loc[2], z, 1e-9) << what;
  }
};

TEST_F(SpotFixture, LongStringBehindThenInFrontOfTheFootSpot) {
  Use("HardTimes", GT_EIGHT_BALL_US2);
  GameSpot& spot = *world.spot;
  spot.SpotBall(3);
  ExpectAt(3, 0, F, "free foot spot");
  EXPECT_EQ(spot.m_SpottedMask, 1u << 3);

  // Directly behind a ball on the spot; a ball off the line (x = 1.5) moves it
  // by the chord only.
  spot.SpotBall(4);
  ExpectAt(4, 0, F + 2.0 + kEps, "behind the ball on the spot");
  Off(4);
  Put(5, 1.5, F + 2.0);
  spot.SpotBall(4);
  ExpectAt(4, 0, F + 2.0 + std::sqrt(4.0 - 2.25) + kEps, "past the chord of a ball beside the line");

  // The string behind the spot full up to the foot limit: in front of the spot.
  Use("HardTimes", GT_EIGHT_BALL_US2);
  const double limit = g_TableData.ballMaxZ;
  int ball = 1;
  for (double z = F; z <= limit + 1.0 && ball < 15; z += 2.0, ++ball) Put(ball, 0, z);
  ASSERT_LT(ball, 15) << "the rack fills the string";
  world.spot->SpotBall(15);
  ExpectAt(15, 0, F - 2.0 - kEps, "in front of the foot spot");
  EXPECT_EQ(world.spot->SpotTowardsFoot(15), GameSpot::kNoRoom);
}

TEST_F(SpotFixture, ReturnedBallsAreTheMoneyBallsOfTheGame) {
  Use("HardTimes", GT_NINE_BALL);
  world.game->h_Pocketed = (1u << 8) | (1u << 2);  // balls 9 and 3
  world.spot->SpotReturnedBalls(false);
  ExpectAt(9, 0, F, "the nine");
  EXPECT_EQ(g_BallStates[3].d_status, BALL_OFF_TABLE);

  Use("HardTimes", GT_NINE_BALL);
  world.game->h_Pocketed = (1u << 8) | (1u << 2);
  world.game->h_Handicap.kind = 3;
  world.game->h_Handicap.valueA = 1u << 2;  // ball 3 is a money ball for the handicapped player
  world.spot->SpotReturnedBalls(true);
  ExpectAt(3, 0, F, "the handicap's money ball first");
  ExpectAt(9, 0, F + 2.0 + kEps, "then the nine behind it");
}

TEST_F(SpotFixture, SnookerColoursWithTheirSpotsCovered) {
  Use("VovaRazova", GT_SNOOKER);
  const BallLayout& l = GetBallLayout(GT_SNOOKER);
  GameSpot& spot = *world.spot;
  spot.SpotSnookerColour(5);
  ExpectAt(5, l.pos[5][0], l.pos[5][1], "pink on its spot");

  // Pink spot covered by a red: the black spot, the highest free one.
  Off(5);
  Put(7, 0.5, l.pos[5][1]);
  spot.SpotBall(5);
  ExpectAt(5, l.pos[6][0], l.pos[6][1], "pink on the black spot");

  // Black and pink spots covered: the blue spot.
  Off(5);
  Put(8, 0.3, l.pos[6][1]);
  spot.SpotBall(5);
  ExpectAt(5, l.pos[4][0], l.pos[4][1], "pink on the blue spot");

  // A red is only re-spotted in trick and set-up mode.
  Off(9);
  spot.SpotBall(9);
  EXPECT_EQ(g_BallStates[9].d_status, BALL_OFF_TABLE);
  world.game->h_ModeFlags = 1;
  spot.SpotBall(9);
  EXPECT_EQ(g_BallStates[9].d_status, BALL_AT_REST);
  EXPECT_DOUBLE_EQ(g_BallStates[9].d_loc[0], 0.0);
}

TEST_F(SpotFixture, SnookerColourWithEverySpotAndTheStringBehindTaken) {
  Use("VovaRazova", GT_SNOOKER);
  const BallLayout& l = GetBallLayout(GT_SNOOKER);
  for (int c = 1; c <= 4; ++c) Put(c, l.pos[c][0], l.pos[c][1]);
  // Black and the reds: a chain from the pink spot to the foot limit, no gap.
  const double limit = g_TableData.ballMaxZ;
  const double step = (limit - F) / 15.0;
  ASSERT_LT(step, 4.0);
  Put(6, 0, F);
  for (int r = 7; r <= 21; ++r) Put(r, 0, F + step * (r - 6));
  world.spot->SpotBall(5);
  // Behind the chain is past the foot limit, so it goes in front of the pink spot.
  const double z = g_BallStates[5].d_loc[2];
  ExpectAt(5, 0, F - 2.0 - kEps - 0.01, "in front of the chain");
  EXPECT_EQ(GameSpot::FirstTouching(5, 0, z), -1);
}

TEST_F(SpotFixture, EnglishRedOverThreePots) {
  Use("VovaRazova", GT_ENGLISH_BILLIARDS);
  const BallLayout& e = GetBallLayout(GT_ENGLISH_BILLIARDS);
  const BallLayout& s = GetBallLayout(GT_SNOOKER);
  Game& g = *world.game;
  g.h_CalledBall = 0;
  const int histories[] = {4, 5, 0};
  for (int i = 0; i < 3; ++i) {
    Off(2);
    world.spot->SpotEnglishRed(2, true, false);
    EXPECT_EQ(g.h_CalledBall, histories[i]) << "pot " << i + 1;
  }
  ExpectAt(2, s.pos[4][0], s.pos[4][1], "third spotting in a row: the centre spot");

  // Billiard spot taken: the pyramid spot; both taken: the centre, history kept.
  g.h_CalledBall = 0;
  Off(2);
  Put(1, e.pos[2][0], e.pos[2][1]);
  world.spot->SpotEnglishRed(2, true, false);
  ExpectAt(2, s.pos[5][0], s.pos[5][1], "pyramid spot");
  EXPECT_EQ(g.h_CalledBall, 8);
  Off(2);
  Put(0, s.pos[5][0], s.pos[5][1]);
  world.spot->SpotEnglishRed(2, true, false);
  ExpectAt(2, 0, 0, "centre spot");
  EXPECT_EQ(g.h_CalledBall, 8);

  // After a shot the history keeps only the spot the red still lies on.
  Put(2, 5, 5);
  g.h_CalledBall = 9;
  world.spot->UpdateEnglishRedHistory();
  EXPECT_EQ(g.h_CalledBall, 0);
}

TEST_F(SpotFixture, CaromFallbacks) {
  Use("MonteCarlo", GT_THREE_CUSHION);
  const BallLayout& l = GetBallLayout(GT_THREE_CUSHION);
  // The white's spot is the centre; taken by ball 1, so ball 1's own spot.
  Put(1, 0.5, 0.5);
  Put(2, l.pos[2][0], l.pos[2][1]);
  world.spot->SpotCaromBall(0);
  ExpectAt(0, l.pos[1][0], l.pos[1][1], "spot of the ball on its spot");
  // Three candidates taken: the third is used anyway.
  Off(0);
  Put(2, l.pos[1][0] + 0.5, l.pos[1][1]);  // on ball 1's spot
  Put(1, 0.5, 0.5);                        // on the centre
  // centre (ball 1 there) -> ball 1's spot (ball 2 there) -> ball 2's spot: taken? no, ball 2 moved
  world.spot->SpotCaromBall(0);
  ExpectAt(0, l.pos[2][0], l.pos[2][1], "third candidate");

  Use("MonteCarlo", GT_FOUR_BALL);
  const BallLayout& f = GetBallLayout(GT_FOUR_BALL);
  world.game->h_Flags = 0;
  g_ShotResult = BDEShotResult{};
  g_ShotResult.off_table_mask = 0xf;
  world.spot->SpotFourBallCaroms();
  ExpectAt(2, f.pos[2][0], f.pos[2][1], "all four off: ball 2");
  ExpectAt(3, f.pos[3][0], f.pos[3][1], "all four off: ball 3");
  ExpectAt(0, 0, 0, "all four off: ball 0");
  ExpectAt(1, 8, f.pos[2][1], "all four off: ball 1");
  EXPECT_EQ(world.game->h_Flags & 0x4u, 0x4u);

  // Ball 1 off with its spot taken: entry 3's spot, then the centre.
  Off(1);
  world.game->h_Flags = 0;
  Put(2, f.pos[2][0], f.pos[2][1]);
  Off(3);
  EXPECT_TRUE(world.spot->SpotFourBallCaromBall(1, true));
  ExpectAt(1, f.pos[3][0], f.pos[3][1], "entry 3's spot");
  EXPECT_FALSE(world.spot->SpotFourBallCaromBall(1, true)) << "on the table already";
  Off(0);
  EXPECT_TRUE(world.spot->SpotFourBallCaromBall(0, true));
  ExpectAt(0, 0, 0, "centre");
  Off(3);
  EXPECT_FALSE(world.spot->SpotFourBallCaromBall(3, false)) << "spot taken, no fallback";
}

TEST_F(SpotFixture, CueBallStarts) {
  struct Case {
    const char* table;
    int32_t type;
    double x, zOfH;  // start before any ball is in the way
    double zStep;    // the move after x = 0, 3, -3 are all taken
  };
  const Case cases[] = {
      {"HardTimes", GT_NINE_BALL, 0, -0.75, +1},
      {"EnglishPub", GT_PUB_OLD_2, 0, -0.5, -1},
      {"VovaRazova", GT_SNOOKER, 3, -0.6, -1},
      {"VovaRazova", GT_ENGLISH_BILLIARDS, 3, -0.6, -1},
  };
  for (const Case& c : cases) {
    Use(c.table, c.type);
    const double z = c.zOfH * H;
    world.spot->SpotCueBall();
    ExpectAt(0, c.x, z, c.table);
    EXPECT_EQ(world.spot->m_SpottedMask, 0u) << "the cue ball is not a spotted ball";
    // Ball 1 on the start.
    Off(0);
    Put(1, c.x, z);
    world.spot->SpotCueBall();
    const double second = c.x == 0 ? 3 : -3;
    ExpectAt(0, second, z, c.table);
    // Every place across the table at that z taken: one step along it is still
    // within reach of the three, the second is free.
    Off(0);
    Put(2, 3, z);
    Put(3, -3, z);
    Put(1, 0, z);
    world.spot->SpotCueBall();
    ExpectAt(0, 0, z + 2 * c.zStep, c.table);
  }
}

TEST_F(SpotFixture, BallBehindTheHeadStringAndJumpedBalls) {
  Use("HardTimes", GT_ROTATION);
  for (int b = 1; b < 16; ++b) Off(b);
  Put(4, 2, -0.6 * H);
  Put(6, -2, -0.7 * H);
  world.spot->SpotBallBehindHeadString();
  ExpectAt(4, 0, F, "the farthest ball comes out");

  Use("HardTimes", GT_ROTATION);
  g_ShotResult = BDEShotResult{};
  g_ShotResult.off_table_mask = (1 << 5) | (1 << 7);
  world.spot->SpotJumpedBalls();
  ExpectAt(5, 0, F, "first jumped ball");
  ExpectAt(7, 0, F + 2 + kEps, "second jumped ball");
}

}  // namespace
