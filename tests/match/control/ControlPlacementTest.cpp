// Ball in hand and ball placement on the real pool, snooker and carom tables.
#include "match/control/BallTravelDistance.h"
#include "tests/match/ControlTestSupport.h"

namespace {

using ctltest::PlaceBall;

// Fixture for the placement tests. Limit stages one held-ball move and reads what the limits leave
// of it; the tests then compare the end point or the pending move. Coordinates are in ball radii,
// with index 0 across the table, 2 along it and 1 vertical.
class Placement : public ::testing::Test {
 protected:
  ctltest::Links links;
  ctltest::Match match;
  // The references bind to objects inside match, so match must stay declared above them: members
  // are initialised in declaration order.
  Game& g = *match.game;
  BallControl& hand = *match.balls;

  // The pending move after the limits, from the cue ball at (x, z).
  void Limit(double x, double z, double px, double pz, int32_t* blocked = nullptr) {
    PlaceBall(0, x, z);
    hand.SetHeldBall(0);
    hand.SetPendingMove(px, pz);
    // Only the pending move is trimmed here. The ball keeps its start position, which is why EndX
    // and EndZ add the two together.
    const int32_t r = hand.LimitHeldBallMove();
    if (blocked != nullptr) *blocked = r;
  }
  double EndX() const { return g_BallStates[0].d_loc[0] + hand.PendingMove()[0]; }
  double EndZ() const { return g_BallStates[0].d_loc[2] + hand.PendingMove()[2]; }
};

TEST_F(Placement, AreasOfTheGameTypesOnTheRealTables) {
  struct Case {
    const char* name;
    const char* table;
    int type;
    bool practice;
    uint32_t flags;
    double x, z, px, pz;
    // Expected end point; NAN: the pending move is unchanged.
    double ex, ez;
  };
  // Two markers share the table below. NAN in ex means the move must come through untouched; -1e9
  // stands for a coordinate worked out from the loaded table, either the start z or the expected
  // end.
  const double nan = NAN;
  const Case cases[] = {
      {"pool: not past the head string", "HardTimes", GT_NINE_BALL, false,
       GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING, 0, -30, 0, 20, 0, -1e9},
      {"pool: back from the head string freely", "HardTimes", GT_NINE_BALL, false,
       GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING, 0, -30, 3, -5, nan, nan},
      {"pool: anywhere without the restriction", "HardTimes", GT_NINE_BALL, false, GF_BALL_IN_HAND, 0, -30, 0,
       20, nan, nan},
      {"snooker: onto the D's circle", "VovaRazova", GT_SNOOKER, false,
       GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING, 0, -1e9, 30, -2, -1e9, -1e9},
      {"carom: across only, 8 inches at most", "MonteCarlo", GT_THREE_CUSHION, false, GF_BALL_IN_HAND, 0, -10,
       20, 5, -1e9, -10},
      {"carom: the other side", "MonteCarlo", GT_STRAIGHT_RAIL, false, GF_BALL_IN_HAND, 2, -10, -20, 0, -1e9,
       -10},
      {"four-ball: across without the spot limit", "MonteCarlo", GT_FOUR_BALL, false, GF_BALL_IN_HAND, 0, -10,
       15, 5, 15, -10},
      {"free practice: no game-type limit", "VovaRazova", GT_SNOOKER, true, 0, 0, 0, 20, 5, nan, nan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The table has to be loaded before g_TableData is read further down, since the expected
    // limits depend on its size.
    ctltest::LoadTable(c.table);
    // Balls left from the previous case could stop the move and hide the area limit being tested.
    ctltest::ClearBalls();
    match.TwoPlayers(c.type, c.type == GT_SNOOKER ? 22 : 3);
    if (c.practice) g.h_PlayerKinds = PK_NONE;
    g.h_Flags = c.flags;
    const double r = g_TableData.inchesPerRadius, l = g_TableData.tableLength;
    // Inches divided by inchesPerRadius give radii. z runs from -tableLength to +tableLength, so
    // the baulk line lies 29 inches in from the negative end, and the D is a circle of 11.5 inches
    // around its middle.
    const double baulk = 29.0 / r - l, dRadius = 11.5 / r;
    const double z = c.z == -1e9 ? baulk - 2.0 : c.z;
    Limit(c.x, z, c.px, c.pz);
    // NAN compares unequal even to itself, so this needs isnan, whereas the -1e9 marker can be
    // tested with ==.
    if (std::isnan(c.ex)) {
      EXPECT_DOUBLE_EQ(hand.PendingMove()[0], c.px);
      EXPECT_DOUBLE_EQ(hand.PendingMove()[2], c.pz);
    } else if (c.type == GT_SNOOKER) {
      EXPECT_NEAR(std::hypot(EndX(), EndZ() - baulk), dRadius, 1e-9) << "on the circle of 11.5 inches";
      // The circle alone would also accept a point on its forward half; the D is only the half on
      // the negative side of the baulk line.
      EXPECT_LT(EndZ(), baulk);
    } else if (c.ez == -1e9) {
      EXPECT_DOUBLE_EQ(EndX(), 0.0);
      // The unrestricted move would end at -30 + 20 = -10. tableLength is half the full length, so
      // the head string is at half of it.
      EXPECT_DOUBLE_EQ(EndZ(), -l / 2.0) << "stops on the head string";
    } else {
      const double limit = 8.0 / r;
      // The 8 inches count from the table's centre line, not from the ball's start: the case
      // starting at x = 2 and pushed by -20 must end at -limit. Four-ball gives its own end, 0 +
      // 15.
      EXPECT_NEAR(EndX(), c.ex == -1e9 ? (c.px > 0 ? limit : -limit) : c.ex, 1e-12);
      EXPECT_DOUBLE_EQ(EndZ(), c.ez);
    }
  }
}

TEST_F(Placement, SnookerBaulkLineCutsForwardMovesInTheD) {
  ctltest::LoadTable("VovaRazova");
  match.TwoPlayers(GT_SNOOKER, 22);
  g.h_Flags = GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING;
  const double baulk = 29.0 / g_TableData.inchesPerRadius - g_TableData.tableLength;
  // The ball starts 1 radius behind the line and is pushed 6 forward, so just 1 radius of the move
  // may remain.
  Limit(0, baulk - 1.0, 0, 6);
  EXPECT_NEAR(EndZ(), baulk, 1e-12);
}

TEST_F(Placement, AHeldBallStopsJustShortOfAnother) {
  ctltest::LoadTable("HardTimes");
  match.TwoPlayers(GT_NINE_BALL, 10);
  g.h_Flags = GF_BALL_IN_HAND;
  PlaceBall(1, 10, 0);
  Limit(0, 0, 30, 0);
  const double free = BallTravelDistance(1, 0, 0, false);
  // Balls touch when their centres are 2 radii apart, so a ball at 0 meets one at 10 after 8.
  EXPECT_NEAR(free, 8.0, 1e-6) << "the physics' distance to contact";
  EXPECT_DOUBLE_EQ(hand.PendingMove()[0], free - 1.0 / 512.0);
  EXPECT_EQ(hand.PendingMove()[2], 0.0);

  // Already within 1/512 of it: blocked.
  int32_t blocked = 0;
  // The remaining gap of 1/1024 is smaller than the 1/512 clearance, so no forward move is left.
  Limit(8.0 - 1.0 / 1024.0, 0, 1, 0, &blocked);
  EXPECT_EQ(blocked, 1);
  // No movement left: blocked; away from the ball: free.
  Limit(0, 0, 0, 0, &blocked);
  EXPECT_EQ(blocked, 1);
  Limit(7.9, 0, -3, 0, &blocked);
  EXPECT_EQ(blocked, 0);
  EXPECT_DOUBLE_EQ(hand.PendingMove()[0], -3);
  // An off-table ball does not stop it.
  g_BallStates[1].d_status = BALL_OFF_TABLE;
  // A push of 15 would cross the ball at 10 if it still counted as an obstacle.
  Limit(0, 0, 15, 0, &blocked);
  EXPECT_DOUBLE_EQ(hand.PendingMove()[0], 15);
}

TEST_F(Placement, CoarseMovesPassThroughLiftAndPutTheBallBack) {
  ctltest::LoadTable("HardTimes");
  match.TwoPlayers(GT_NINE_BALL, 10);
  g.h_Flags = GF_BALL_IN_HAND;
  g.h_AmplifyMode = 2;
  PlaceBall(0, 0, 0);
  PlaceBall(1, 10, 0);
  hand.SetHeldBall(0);
  // Saving first gives the later restore a valid place to return to.
  hand.SaveHeldBall();
  // 50 sensitivity x 0.01 x 0.1: 0.05 radius per count along the view's first axis.
  for (int i = 0; i < 9; ++i) hand.MoveBallByMouse(40, 0);
  // 9 moves of 40 counts at 0.05 make 18. The fifth step lands on x = 10, exactly on the other
  // ball, and must not end the travel.
  EXPECT_NEAR(g_BallStates[0].d_loc[0], 18.0, 1e-9) << "through the other ball";
  EXPECT_DOUBLE_EQ(g_BallStates[0].d_loc[1], 0.0);
  EXPECT_NEAR(hand.SavedLocation()[0], 18.0, 1e-9);

  hand.MoveBallByMouse(-180, 0);  // onto (9, 0), one radius from the other ball
  EXPECT_NEAR(g_BallStates[0].d_loc[0], 9.0, 1e-9);
  // Centres 1 radius apart horizontally need a height of sqrt(2² - 1²) = sqrt(3) to touch. Up is
  // negative on this axis.
  EXPECT_NEAR(g_BallStates[0].d_loc[1], -std::sqrt(3.0), 1e-9) << "lifted over it";
  EXPECT_NEAR(hand.SavedLocation()[0], 18.0, 1e-9) << "the last free place is kept";
  EXPECT_DOUBLE_EQ(links.camera.Current().eye[0], g_BallStates[0].d_loc[0]) << "the camera follows the ball";

  hand.RestoreHeldBall();
  EXPECT_NEAR(g_BallStates[0].d_loc[0], 18.0, 1e-9);
  EXPECT_DOUBLE_EQ(g_BallStates[0].d_loc[1], 0.0);
  EXPECT_FALSE(hand.IsHandBoxVisible());
  EXPECT_NEAR(links.camera.Current().eye[0], 18.0, 1e-9);

  // Normal amplification stops short of the ball instead.
  g.h_AmplifyMode = 0;
  // 400 counts ask for 20 radii, from 18 to -2. Contact from this side is at 10 + 2, and the 1/512
  // clearance is added to it.
  hand.MoveBallByMouse(-400, 0);
  EXPECT_NEAR(g_BallStates[0].d_loc[0], 12.0 + 1.0 / 512.0, 1e-6);
}

TEST_F(Placement, MouseMovesFollowTheFlatterViewAxis) {
  ctltest::LoadTable("HardTimes");
  match.TwoPlayers(GT_NINE_BALL, 10);
  hand.MouseToHandMove(0, 10, true);
  EXPECT_DOUBLE_EQ(hand.PendingMove()[2], -0.5) << "level third axis";
  // Looking straight down: the second axis lies flat.
  const double down[3][3] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
  // Vertical mouse movement must now use the second axis, since the third points straight up or
  // down and has no part along the table.
  std::memcpy(links.view.axes, down, sizeof(down));
  hand.MouseToHandMove(20, 10, true);
  EXPECT_DOUBLE_EQ(hand.PendingMove()[0], 1.0);
  EXPECT_DOUBLE_EQ(hand.PendingMove()[2], -0.5);
  g.h_AmplifyMode = 1;  // fine: 0.0005 instead of 0.1
  hand.MouseToHandMove(20, 0, true);
  EXPECT_DOUBLE_EQ(hand.PendingMove()[0], 20 * 0.01 * 50 * 0.0005);
  // The last argument separates the ball (true) from the hand (false); only the ball's move is
  // scaled down by the fine mode, so 20 counts give 1.0 again.
  hand.MouseToHandMove(20, 0, false);
  EXPECT_DOUBLE_EQ(hand.PendingMove()[0], 1.0) << "the hand itself is never fine";
}

TEST_F(Placement, TheHandStaysOverTheTable) {
  ctltest::LoadTable("HardTimes");
  match.TwoPlayers(GT_NINE_BALL, 10);
  hand.MoveHand(100000, -100000);
  EXPECT_DOUBLE_EQ(links.camera.Current().eye[0], g_TableData.tableWidth);
  // A negative vertical count moves towards positive z, so -100000 ends at the positive limit.
  EXPECT_DOUBLE_EQ(links.camera.Current().eye[2], g_TableData.tableLength);
  EXPECT_FLOAT_EQ(hand.MarkerPoints()[0][0], (float)g_TableData.tableWidth);
}

TEST_F(Placement, HeldBallIndexAndMarker) {
  hand.SetHeldBall(-3);
  EXPECT_EQ(hand.HeldBall(), 0);
  hand.SetHeldBall(23);
  EXPECT_EQ(hand.HeldBall(), 0);
  // Valid indices run from 0 to 22; the values just outside either read back as 0.
  hand.SetHeldBall(22);
  EXPECT_EQ(hand.HeldBall(), 22);

  CameraView v = links.camera.Current();
  v.eye[0] = 3;
  v.eye[2] = -4;
  links.camera.SetCurrent(v);
  hand.CenterHandOnView();
  hand.SetSmallBox();
  const float(*p)[3] = hand.MarkerPoints();
  // Marker points are ordered x, z, height, unlike ball locations. The first two form the stem at
  // the hand's (3, -4); the other four reach 2 radii to each side at the upper height.
  const float expected[6][3] = {{3, -4, 1}, {3, -4, 4}, {1, -4, 4}, {5, -4, 4}, {3, -6, 4}, {3, -2, 4}};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_FLOAT_EQ(p[i][j], expected[i][j]) << i << "," << j;
  hand.SetLargeBox();
  // The large box keeps the 3-radius stem and raises it by 3, from 1..4 to 4..7.
  EXPECT_FLOAT_EQ(hand.MarkerPoints()[0][2], 4);
  EXPECT_FLOAT_EQ(hand.MarkerPoints()[1][2], 7);

  match.TwoPlayers(GT_NINE_BALL, 10);
  hand.SetHandBoxVisible(true);
  EXPECT_FALSE(hand.IsHandBoxVisible()) << "shown only in free practice";
  g.h_PlayerKinds = PK_NONE;
  hand.SetHandBoxVisible(true);
  EXPECT_TRUE(hand.IsHandBoxVisible());
  hand.HideHandBox();
  EXPECT_FALSE(hand.IsHandBoxVisible());
}

TEST_F(Placement, BallInHandTurnsTheCameraToTheCueBall) {
  ctltest::LoadTable("HardTimes");
  match.TwoPlayers(GT_NINE_BALL, 10);
  EXPECT_TRUE(hand.StartBallInHand(true)) << "nothing to do without ball in hand";
  g.h_Flags = GF_BALL_IN_HAND;
  PlaceBall(0, 4, -20);
  // The fake camera needs three steps to arrive, so after the starting call the third continuing
  // call is the one that returns true.
  links.camera.steps = 3;
  EXPECT_FALSE(hand.StartBallInHand(true));
  EXPECT_EQ(match.control->aimMode, AIM_PLACING);
  EXPECT_EQ(match.control->transition, 1);
  EXPECT_EQ(g.h_Stroke.stickDistance, 1.5);
  EXPECT_FALSE(hand.StartBallInHand(false));
  EXPECT_FALSE(hand.StartBallInHand(false));
  EXPECT_TRUE(hand.StartBallInHand(false));
  EXPECT_EQ(match.control->transition, 0);
  // On arrival the stored aim view, the live camera and the saved ball location must all agree on
  // the cue ball's place.
  EXPECT_EQ(g.h_AimView[0].eye[0], 4);
  EXPECT_EQ(g.h_AimView[0].eye[2], -20);
  EXPECT_EQ(links.camera.Current().eye[2], -20);
  EXPECT_EQ(hand.SavedLocation()[2], -20);
  EXPECT_EQ(links.view.aimFromView.back(), true);
}

TEST_F(Placement, SelectAndMoveTakesTheNearestBall) {
  ctltest::LoadTable("HardTimes");
  match.TwoPlayers(GT_NINE_BALL, 10);
  g.h_PlayerKinds = PK_NONE;
  // From the table's centre this ball is 20 away, while the other two are sqrt(50), about 7.07,
  // away.
  PlaceBall(0, -20, 0);
  PlaceBall(3, 5, 5);
  PlaceBall(4, 5, -5);  // as near as 3: the first one wins
  hand.SetHeldBall(7);  // not on the table
  hand.SelectAndMove(true, 0, 0);
  EXPECT_EQ(hand.HeldBall(), 3);
  EXPECT_EQ(links.camera.Current().eye[0], 5);
  // The next frame places it with the small marker.
  hand.SelectAndMove(false, 20, 0);
  // 20 counts at 0.05 move the ball by 1, from 5 to 6.
  EXPECT_NEAR(g_BallStates[3].d_loc[0], 6.0, 1e-9);
  EXPECT_FLOAT_EQ(hand.MarkerPoints()[0][2], 1);
  EXPECT_EQ(match.control->mouseMode, MM_HELD_BALL);
}

}  // namespace
