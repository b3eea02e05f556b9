// Ball layouts per game type on the game's own tables.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/match/FlowTestSupport.h"

namespace {

// Spacing between rack rows along z. Neighbouring balls in adjacent rows sit 1 apart in x, so
// their centres are sqrt(1 + 1.734375^2) = 2.002 apart, just over the 2 units at which two balls
// touch.
constexpr double kRow = 1.734375;

// Index 0 of a position is x and index 1 is z. Passing kLayoutUnused for both coordinates checks
// that the layout leaves the ball off the table.
void ExpectAt(const BallLayout& l, int ball, double x, double z, const char* what) {
  EXPECT_NEAR(l.pos[ball][0], x, 1e-12) << what << " ball " << ball;
  EXPECT_NEAR(l.pos[ball][1], z, 1e-12) << what << " ball " << ball;
}

// A ball counts as placed when either coordinate differs from the marker, so a real position that
// shares one value with it still counts. The cue ball is included: 9-Ball gives 10.
int PlacedCount(const BallLayout& l) {
  int n = 0;
  for (const auto& p : l.pos) n += (p[0] != kLayoutUnused || p[1] != kLayoutUnused);
  return n;
}

TEST(Layout, PoolRacksOnAPoolTable) {
  flowtest::LoadTable("HardTimes");
  ASSERT_TRUE(BallLayoutsReady());
  // z runs from -H to H with 0 at the centre, so F lies halfway between the centre and the far
  // cushion.
  const double H = g_TableData.tableLength, F = 0.5 * H;
  // With H at zero, F and -0.75 * H would coincide and the checks below could not tell the two
  // ends apart.
  ASSERT_GT(H, 30.0);

  const BallLayout& nine = GetBallLayout(GT_NINE_BALL);
  ExpectAt(nine, 0, 0, -0.75 * H, "9-Ball");
  ExpectAt(nine, 1, 0, F, "9-Ball head ball");
  ExpectAt(nine, 9, 0, F + 2 * kRow, "9-Ball");
  // The diamond is five rows deep, so its back ball lies 4 * 1.734375 = 6.9375 behind the head
  // ball.
  ExpectAt(nine, 8, 0, F + 4 * kRow, "9-Ball back ball");
  EXPECT_EQ(PlacedCount(nine), 10);

  const BallLayout& eight = GetBallLayout(GT_EIGHT_BALL_US2);
  ExpectAt(eight, 8, 0, F + 2 * kRow, "8-ball");
  ExpectAt(eight, 11, -1, F + 3 * kRow, "8-ball");
  // Row n behind the apex runs from x = -n to n in steps of 2, which makes -4 in row 4 a back
  // corner.
  ExpectAt(eight, 5, -4, F + 4 * kRow, "8-ball");
  // Comparing addresses proves that the game types share one layout object, not merely equal
  // positions.
  EXPECT_EQ(&GetBallLayout(GT_EIGHT_BALL_WORLD), &eight);
  EXPECT_EQ(&GetBallLayout(GT_EIGHT_BALL_US_BAR), &eight);

  const BallLayout& rotation = GetBallLayout(GT_CRIBBAGE);
  ExpectAt(rotation, 15, 0, F + 2 * kRow, "Rotation");
  ExpectAt(rotation, 2, -4, F + 4 * kRow, "Rotation");
  ExpectAt(rotation, 3, 4, F + 4 * kRow, "Rotation");

  const BallLayout& ten = GetBallLayout(GT_TEN_BALL);
  ExpectAt(ten, 10, 0, F + 2 * kRow, "10-Ball");
  ExpectAt(ten, 3, 3, F + 3 * kRow, "10-Ball");
  EXPECT_EQ(PlacedCount(ten), 11);

  const BallLayout& three = GetBallLayout(GT_THREE_BALL);
  EXPECT_EQ(PlacedCount(three), 4);
  ExpectAt(three, 4, kLayoutUnused, kLayoutUnused, "3-Ball leaves ball 4 off");
  EXPECT_EQ(&GetBallLayout(30), &three);
  EXPECT_EQ(PlacedCount(GetBallLayout(GT_SIX_BALL)), 7);

  const BallLayout& cowboy = GetBallLayout(GT_COWBOY);
  ExpectAt(cowboy, 0, 0.5 * g_TableData.tableWidth, -0.75 * H, "Cowboy");
  ExpectAt(cowboy, 1, 0, -F, "Cowboy");
  ExpectAt(cowboy, 5, 0, 0, "Cowboy");
  EXPECT_EQ(&GetBallLayout(GT_PRACTICE), &GetBallLayout(29));
  // A type number outside the known games falls back to the practice layout.
  EXPECT_EQ(&GetBallLayout(99), &GetBallLayout(GT_PRACTICE));
}

TEST(Layout, PubRacksOnThePubTable) {
  flowtest::LoadTable("EnglishPub");
  const double H = g_TableData.tableLength, F = 0.5 * H;
  const BallLayout& old2 = GetBallLayout(GT_PUB_OLD_2);
  const BallLayout& world = GetBallLayout(GT_PUB_WORLD);
  EXPECT_EQ(&GetBallLayout(GT_PUB_OLD_1), &old2);
  // The apex lies two rows before F, which puts the middle of the rack, ball 8, on the spot
  // itself.
  ExpectAt(old2, 13, 0, F - 2 * kRow, "pub apex");
  ExpectAt(old2, 8, 0, F, "pub eight on the spot");
  ExpectAt(old2, 7, -2, F + 2 * kRow, "Pub Old");
  ExpectAt(old2, 14, 0, F + 2 * kRow, "Pub Old");
  ExpectAt(world, 7, 0, F + 2 * kRow, "Pub World");
  ExpectAt(world, 14, -2, F + 2 * kRow, "Pub World");
  // The two pub racks differ only by swapping balls 7 and 14; the other entries must match
  // exactly, unused markers included.
  for (int b = 0; b < kLayoutBalls; ++b) {
    if (b == 7 || b == 14) continue;
    EXPECT_EQ(old2.pos[b][0], world.pos[b][0]) << b;
    EXPECT_EQ(old2.pos[b][1], world.pos[b][1]) << b;
  }
  const BallLayout& black = GetBallLayout(GT_BLACK_BALL);
  ExpectAt(black, 2, 0, F - 2 * kRow, "Black Ball apex");
  ExpectAt(black, 15, -4, F + 2 * kRow, "Black Ball");
  ExpectAt(black, 0, 0, -0.75 * H, "Black Ball");
  // A pub table has no D: the snooker layout collapses onto the baulk cushion.
  EXPECT_EQ(TableTypeScale(g_TableData.tableType), 0.0);
  EXPECT_DOUBLE_EQ(BaulkLineZ(), -H);
  EXPECT_EQ(DRadius(), 0.0);
}

TEST(Layout, SnookerAndEnglishOnTheSnookerTable) {
  flowtest::LoadTable("VovaRazova");
  const double H = g_TableData.tableLength, F = 0.5 * H;
  // Dividing by R converts the 29, 11.5 and 12.75 below to table coordinates: 29 / 1.03346 =
  // 28.06.
  const double R = 1.033464566929134;
  EXPECT_EQ(TableTypeScale(g_TableData.tableType), 1.0);
  const double B = 29.0 / R - H;
  EXPECT_NEAR(BaulkLineZ(), B, 1e-12);
  EXPECT_NEAR(DRadius(), 11.5 / R, 1e-12);
  EXPECT_NEAR(B + H, 28.06, 0.005) << "baulk line from the baulk cushion";

  const BallLayout& s = GetBallLayout(GT_SNOOKER);
  ExpectAt(s, 0, 0, B - 5, "cue ball");
  ExpectAt(s, 1, 11.5 / R, B, "yellow");
  ExpectAt(s, 2, -11.5 / R, B, "green");
  // Checked against a rounded literal, since the line above repeats the formula; 0.005 allows for
  // the two decimals.
  EXPECT_NEAR(s.pos[1][0], 11.13, 0.005);
  ExpectAt(s, 3, 0, B, "brown");
  ExpectAt(s, 4, 0, 0, "blue");
  ExpectAt(s, 5, 0, F, "pink");
  ExpectAt(s, 6, 0, H - 12.75 / R, "black");
  EXPECT_NEAR(H - s.pos[6][1], 12.34, 0.005);
  // Touching balls would be 2 apart, so 2.03125 leaves a gap of 0.03125 between pink and the first
  // red.
  ExpectAt(s, 7, 0, F + 2.03125, "first red");
  ExpectAt(s, 9, 1, F + 2.03125 + kRow, "red");
  ExpectAt(s, 12, 2, F + 2.03125 + 2 * kRow, "red");
  ExpectAt(s, 13, -3, F + 2.03125 + 3 * kRow, "red");
  // The fifth row of reds: 2.03125 + 4 * 1.734375 = 8.96875.
  ExpectAt(s, 21, 4, F + 8.96875, "last red");
  EXPECT_EQ(PlacedCount(s), 22);

  const BallLayout& e = GetBallLayout(GT_ENGLISH_BILLIARDS);
  ExpectAt(e, 0, 0, B - 5, "English cue ball");
  ExpectAt(e, 2, 0, H - 12.75 / R, "English red");
  ExpectAt(e, 1, kLayoutUnused, kLayoutUnused, "the second cue ball is not placed");
}

TEST(Layout, CaromLayoutsOnTheBilliardsTable) {
  flowtest::LoadTable("MonteCarlo");
  const double H = g_TableData.tableLength, W = g_TableData.tableWidth;
  const BallLayout& c = GetBallLayout(GT_THREE_CUSHION);
  EXPECT_EQ(&GetBallLayout(GT_BALKLINE), &c);
  EXPECT_EQ(&GetBallLayout(GT_STRAIGHT_RAIL), &c);
  // The cue ball shares ball 1's z and stands 8 / 1.21 = 6.61 to its side, well clear of contact.
  ExpectAt(c, 0, 8.0 / 1.21, -0.5 * H, "carom cue ball");
  ExpectAt(c, 1, 0, -0.5 * H, "carom");
  ExpectAt(c, 2, 0, 0.5 * H, "carom");
  const BallLayout& f = GetBallLayout(GT_FOUR_BALL);
  ExpectAt(f, 0, 0.5 * W, -0.5 * H, "four-ball");
  ExpectAt(f, 1, -0.5 * W, -0.5 * H, "four-ball");
  ExpectAt(f, 3, 0, 0.5 * H, "four-ball");
  EXPECT_EQ(PlacedCount(f), 4);
}

}  // namespace
