// The cue clearance: the butt angle that keeps the stick off balls, rails and
// the bed, the contact moved up the cue ball, and the touch test of the stick
// as placed.
#include <cmath>
#include <cstdio>

#include "match/links/LinkSlot.h"
#include "physics/table/TableData.h"
#include "tests/match/cues/CueTestSupport.h"

using namespace cuetest;

namespace {

// Stick 50 long, tip half width 0.2, butt radius 0.55 (the default shape).
struct ClearWorld : CueWorld {
  ClearWorld() {
    folder.Add({"c100"});
    folder.Add({"standard", "CUE_TYPE_SHAFT"});
    Open();
    EXPECT_TRUE(cues->SelectCue(0, 1));
    g_TableData.tableWidth = 100.0;
    g_TableData.tableLength = 100.0;
    game->h_BallCount = 10;
  }
  ~ClearWorld() {
    CueIntersect::Release();
    g_TableData.tableWidth = g_TableData.tableLength = 0.0;
  }
  void Ball(int i, double x, double z) {
    g_BallStates[i].d_loc[0] = x, g_BallStates[i].d_loc[1] = 0.0, g_BallStates[i].d_loc[2] = z;
    g_BallStates[i].d_status = BALL_AT_REST;
  }
  // record: butt angle, aim x, aim z, x0, y0 (aim towards the butt: +z).
  double Adjust(double y0 = 0.0, bool keep = true, double start = 0.0, double* newY0 = nullptr) {
    double r[5] = {start, 0.0, 1.0, 0.0, y0};
    clearance->AdjustButtAngle(r, 0.0, nullptr, keep);
    if (newY0) *newY0 = r[4];
    return r[0];
  }
};

// A wall across the table at z, from x0 to x1, its top at height top (table y).
void Wall(std::vector<CueFace>& faces, double z, double x0, double x1, double top) {
  faces.push_back({{{x0, 1, z}, {x1, 1, z}, {x1, top, z}}, {0, 0, -1}});
  faces.push_back({{{x0, 1, z}, {x1, top, z}, {x0, top, z}}, {0, 0, -1}});
}

double StickRadius(double s) { return 0.2 + 0.35 * s / 50.0; }

}  // namespace

TEST(CueClearance, ABallBehindTheCueBallRaisesTheButt) {
  ClearWorld w;
  w.Ball(1, 0.0, 3.0);
  // Contact at (0, 0, 1): s = 2, the ball on the axis.
  const double expected = std::asin((StickRadius(2.0) + 1.06) / 3.0);
  EXPECT_NEAR(w.Adjust(), expected, 1e-7);
  // Sideways by more than r + 1.06 the stick passes beside it.
  w.Ball(1, StickRadius(2.0) + 1.07, 3.0);
  EXPECT_EQ(w.Adjust(), 0.0);
  // Ahead of the contact point it never matters.
  w.Ball(1, 0.0, -3.0);
  EXPECT_EQ(w.Adjust(), 0.0);
  // Off the table, or the ghost ball after the game's balls: ignored.
  w.Ball(1, 0.0, 3.0);
  g_BallStates[1].d_status = BALL_OFF_TABLE;
  w.Ball(10, 0.0, 3.0);
  EXPECT_EQ(w.Adjust(), 0.0);
  // The computer's own positions: (x, z) pairs, 100 for a ball off the table.
  double balls[20];
  for (double& b : balls) b = 100.0;
  balls[0] = 0.0, balls[1] = 0.0, balls[2] = 0.0, balls[3] = 3.0;
  double r[5] = {0.0, 0.0, 1.0, 0.0, 0.0};
  w.clearance->AdjustButtAngle(r, 0.0, balls, true);
  EXPECT_NEAR(r[0], expected, 1e-7);
  // The angle only ever rises.
  w.Ball(1, 0.0, 3.0);
  EXPECT_EQ(w.Adjust(0.0, true, 1.0), 1.0);
}

TEST(CueClearance, TheContactMovesUpOnlyForNearObstaclesAndWithinItsLimits) {
  ClearWorld w;
  // s = 1.1: G/H past one half proposes a raise in the front half of the stick.
  w.Ball(1, 0.0, 2.1);
  const double s = 1.1, G = StickRadius(s) + 1.06, H = 1.0 + s;
  const double raise = (G / H - 0.5) * (1.0 - 2.0 * s / 50.0);
  double y0 = 0.0;
  const double angle = w.Adjust(0.0, false, 0.0, &y0);
  EXPECT_NEAR(y0, -raise, 1e-7);
  EXPECT_NEAR(angle, std::asin((G - raise) / H), 1e-7);
  // Kept: the offset never changes.
  EXPECT_NEAR(w.Adjust(0.0, true, 0.0, &y0), std::asin(G / H), 1e-7);
  EXPECT_EQ(y0, 0.0);
  // From half the stick's length on nothing is proposed.
  w.Ball(1, 0.0, 27.5);
  w.Adjust(0.0, false, 0.0, &y0);
  EXPECT_EQ(y0, 0.0);
  // A tall rail close behind asks for a large raise, which stops at 0.7 above the centre.
  g_BallStates[1].d_status = BALL_OFF_TABLE;
  g_TableData.tableLength = 3.0;
  std::vector<CueFace> faces;
  Wall(faces, 4.0, -5.0, 5.0, -3.0);
  CueIntersect::Build(faces.data(), int(faces.size()));
  w.Adjust(0.0, false, 0.0, &y0);
  EXPECT_NEAR(y0, -0.7, 1e-12);
}

TEST(CueClearance, AnObstacleAtTheTipGivesAQuarterTurnCapped) {
  ClearWorld w;
  // Drawing low (y0 0.5): the contact sits below and behind the centre.
  w.Ball(1, 0.0, 1.5);
  EXPECT_DOUBLE_EQ(w.Adjust(0.5, true), 1.57079632675);
}

TEST(CueClearance, RailFacesCountOnlyWhereTheStickCrossesTheirSide) {
  ClearWorld w;
  std::vector<CueFace> faces;
  Wall(faces, 10.0, -5.0, 5.0, -2.0);
  CueIntersect::Build(faces.data(), int(faces.size()));
  ASSERT_EQ(CueIntersect::FaceCount(), 2);
  EXPECT_EQ(CueIntersect::FaceFlags(0), 4 | 16) << "both halves at 0 <= z <= Lt";
  // The whole stick over the bed of a large table: no rail face is tested.
  EXPECT_LE(w.Adjust(), 0.0 + 1e-12);
  // A table whose +z end the stick crosses: the wall's faces take part there only when
  // their flags meet the stick's; give them the end's flag by moving them past it.
  g_TableData.tableLength = 9.0;
  g_TableData.tableWidth = 20.0;
  CueIntersect::Build(faces.data(), int(faces.size()));
  EXPECT_EQ(CueIntersect::FaceFlags(0), 1);
  // Top edge 2 above the contact's height at distance 10 (A = h + 9).
  const double u = StickRadius(9.0);
  EXPECT_NEAR(w.Adjust(), std::atan2(u, 10.0) + std::asin(0.2), 1e-9);
  EXPECT_EQ(w.clearance->GetSideFlags(), 1);
}

TEST(CueClearance, TouchTestOfThePlacedStick) {
  ClearWorld w;
  w.game->h_Stroke.aim[0] = 0.0, w.game->h_Stroke.aim[2] = 1.0;
  w.game->h_Stroke.stickDistance = 1.5;
  w.game->h_Stroke.buttAngle = 0.0;
  w.game->h_BallCount = 3;
  w.Ball(1, 0.0, 5.0);
  EXPECT_TRUE(w.clearance->Intersects(false, false));
  EXPECT_NEAR(w.clearance->NearestHit(), 3.5 - 1.0, 1e-9);
  w.Ball(1, 1.1, 5.0);
  EXPECT_TRUE(w.clearance->Intersects(false, true)) << "the stick's radius plus the ball's";
  w.Ball(1, 2.0, 5.0);
  EXPECT_FALSE(w.clearance->Intersects(false, false));
  EXPECT_EQ(w.clearance->NearestHit(), 50.0);
  // The ghost ball's slot after the game's balls is no ball.
  w.Ball(3, 0.0, 5.0);
  EXPECT_FALSE(w.clearance->Intersects(false, false));
  // Raised over the ball, the stick clears it.
  w.Ball(1, 0.0, 5.0);
  w.game->h_Stroke.buttAngle = 0.6;
  EXPECT_FALSE(w.clearance->Intersects(false, false));

  // A rail across the stick's path is hit at its axial distance; one beside it is not.
  w.game->h_Stroke.buttAngle = 0.0;
  g_BallStates[1].d_status = BALL_OFF_TABLE;
  g_TableData.tableLength = 15.0;
  std::vector<CueFace> faces;
  Wall(faces, 20.0, -5.0, 5.0, -2.0);
  Wall(faces, 16.0, 3.0, 8.0, -2.0);
  CueIntersect::Build(faces.data(), int(faces.size()));
  EXPECT_TRUE(w.clearance->Intersects(false, false));
  EXPECT_NEAR(w.clearance->NearestHit(), 20.0 - 1.5, 1e-9);
  EXPECT_EQ(w.clearance->GetSideFlags(), 1);
  CueIntersect::Build(faces.data() + 2, 2);
  EXPECT_FALSE(w.clearance->Intersects(false, false));
  // A rail just off the stick's axis is still touched by its thick butt.
  std::vector<CueFace> near;
  Wall(near, 40.0, 0.4, 8.0, -2.0);  // the butt's radius there is 0.47
  CueIntersect::Build(near.data(), int(near.size()));
  EXPECT_TRUE(w.clearance->Intersects(false, false));
}

namespace {

// The physics' contact offset of a tip offset m (the cue strike's tip rule).
double Contact(const BDEStickSpec& s, double m) {
  const double w = s.half_width, r = s.radius, T = r != 0.0 ? (r + 1.0) * w / r : HUGE_VAL;
  double f;
  if (s.index == 0)
    f = m <= w ? 0.0 : m <= T ? (m - w) / m : 1.0 / (r + 1.0);
  else
    f = m < T ? 1.0 / (r + 1.0) : (m - w) / m;
  return f * m;
}

BDEStickSpec Spec(int index, float w, float r, float limit) {
  BDEStickSpec s{};
  s.index = index, s.half_width = w, s.radius = r, s.miscue_limit = limit;
  return s;
}

}  // namespace

// The largest tip offset the clearance may give is where the contact meets
// the miscue limit less the margin, for both tip shapes, on the dome and at
// the edge; a record never filled sets no limit.
TEST(CueClearance, TheMiscueFreeTipOffsetInvertsTheTipRule) {
  const struct {
    BDEStickSpec spec;
    double expected;
  } cases[] = {
      {Spec(1, 0.2f, 0.3f, 0.5f), 0.45 * 1.3},  // default cue, on the dome
      {Spec(1, 0.2f, 0.3f, float(5.0 / 9.0)), (5.0 / 9.0 - 0.05) * 1.3},
      {Spec(1, 0.3f, 0.1f, 0.5f), 0.45 * 1.1},                              // a pointed tip: still the dome
      {Spec(1, 0.1f, 0.3f, 0.5f), 0.45 + 0.1},                              // past w / r: the edge
      {Spec(0, 0.2f, 0.3f, float(22.0 / 45.0)), 22.0 / 45.0 - 0.05 + 0.2},  // break cue, edge
      {Spec(0, 0.1f, 0.3f, 0.5f), 0.45 * 1.3},                              // flat tip past w / r: the dome
      {Spec(1, 0.2f, 0.0f, 0.5f), 0.45},                                    // no rounding
  };
  for (const auto& c : cases) {
    const double m = CueIntersect::MiscueFreeTipOffset(c.spec);
    EXPECT_NEAR(m, c.expected, 1e-6) << c.spec.index << " " << c.spec.half_width << " " << c.spec.radius;
    EXPECT_NEAR(Contact(c.spec, m), double(c.spec.miscue_limit) - CueIntersect::kMiscueMargin, 1e-6);
  }
  EXPECT_EQ(CueIntersect::MiscueFreeTipOffset(BDEStickSpec{}), 1.0);
}

// A centre-ball shot with a tall rail close behind: the clearance lifts the tip
// only to where the default cue still grips (0.585, not 0.7) and raises the
// butt for the rest; the stroke the aim shows is the one that is struck. A tip
// the player set beyond that is never moved further up, and a tip set this
// turn not at all.
TEST(CueClearance, ACentreBallShotIsNeverClearedIntoAMiscue) {
  ClearWorld w;
  ScopedLink<CueLink> cueLink(w.cues.get());
  w.cues->ShowStick(true);
  w.game->h_GameType = GT_NINE_BALL;
  g_BallStates[1].d_status = BALL_OFF_TABLE;
  g_TableData.tableLength = 3.0;
  std::vector<CueFace> faces;
  Wall(faces, 4.0, -5.0, 5.0, -3.0);
  CueIntersect::Build(faces.data(), int(faces.size()));

  BDEStickSpec spec{};
  w.cues->SetBDEStickSpec(-1, spec);
  ASSERT_FLOAT_EQ(spec.miscue_limit, 0.5f);
  const double limit = CueIntersect::MiscueFreeTipOffset(spec);
  ASSERT_LT(limit, 0.7);

  // Without the cue's limit the same clearance would go to 0.7 above the centre.
  CueIntersect unlimited;
  double free[5] = {0.0, 0.0, 1.0, 0.0, 0.0};
  unlimited.AdjustButtAngle(free, 0.0, nullptr, false);
  ASSERT_NEAR(free[4], -0.7, 1e-12);

  GameStroke& s = w.game->h_Stroke;
  s.reqEnglishX = s.reqEnglishY = 0.0;
  s.englishX = s.englishY = 0.0;
  s.buttAngle = s.setButtAngle = 0.0;
  const double centre[2] = {0.0, 0.0};
  w.control->changed = 0;
  EXPECT_EQ(w.control->SetButtAngle(0.0, centre, false), 0);
  EXPECT_NEAR(s.englishY, -limit, 1e-9) << "raised only to the miscue-free circle";
  EXPECT_LE(Contact(spec, std::fabs(s.englishY)), spec.miscue_limit - CueIntersect::kMiscueMargin + 1e-9);
  EXPECT_GT(s.buttAngle, free[0]) << "the butt rises instead of the tip";
  // The stroke that will be struck: the logged tip and angle are the aim's.
  (void)w.log.Logged();
  w.control->LogStroke();
  char line[96];
  std::snprintf(line, sizeof line, "the cue clearance moved the tip from 0.000 to %.3f", limit);
  const std::string logged = w.log.Logged();
  EXPECT_NE(logged.find(line), std::string::npos) << logged;

  // Side english already near the limit leaves little room upwards.
  const double side[2] = {0.5, 0.0};
  w.control->SetButtAngle(0.0, side, false);
  EXPECT_NEAR(std::hypot(0.5, s.englishY), limit, 1e-9);
  // A tip the player put past the limit is the player's: it is not raised further.
  const double high[2] = {0.0, -0.62};
  w.control->SetButtAngle(0.0, high, false);
  EXPECT_DOUBLE_EQ(s.englishY, -0.62);
  // A tip set this turn stays where it is.
  w.control->changed = 1;
  w.control->SetButtAngle(0.0, centre, false);
  EXPECT_DOUBLE_EQ(s.englishY, 0.0);
}
