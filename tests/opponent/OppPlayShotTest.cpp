// Simulated shots on a real table: the facts of a pot, a scratch and a miss.
#include <gtest/gtest.h>

#include <cmath>

#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "opponent/GameSnapshot.h"
#include "opponent/OppPlayShot.h"
#include "opponent/geometry/PlannedStroke.h"
#include "opponent/geometry/ShotIdea.h"
#include "physics/bde.h"
#include "tests/opponent/OppTestSupport.h"

using namespace opptest;

namespace {

constexpr int kRow = 2;

class PlayShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadRealTable("HardTimes");
    snapshot.ballCount = 16;
    snapshot.gameType = GT_STRAIGHT_POOL;
  }
  Vec2 Pocket(int k) const { return Geometry::Tables().table.pocketCenters[k]; }
  PlannedStroke Stroke(const Vec2& cue, const Vec2& aim, double speed) {
    PlannedStroke s;
    s.speed = speed;
    s.aimX = aim.x;
    s.aimY = aim.y;
    s.cueBallX = cue.x;
    s.cueBallY = cue.y;
    return s;
  }
  GameSnapshot snapshot;
  Geometry geo;
  OppPlayShot shot{&geo, &snapshot};
};

}  // namespace

TEST_F(PlayShotTest, StraightPotIntoTheSidePocket) {
  const Vec2 p5 = Pocket(5);
  const Vec2 ball{p5.x - 10, 0}, cue{p5.x - 16, 0};
  geo.SetBall(1, ball.x, ball.y);
  geo.SetBall(7, 0, 30);  // a bystander
  ShotIdea idea;
  idea.shotType = IDEA_POT_STUN;
  idea.objectBall = 1;
  idea.pocket = 5;
  EXPECT_EQ(shot.PlayShot(idea, Stroke(cue, {1, 0}, 30), kRow), 1);
  EXPECT_EQ(shot.firstBall, 1);
  EXPECT_EQ(shot.secondBall, 0);
  EXPECT_EQ(shot.ballPocket[1], 5);
  EXPECT_EQ(shot.pocketedMask, 1u << 1);
  EXPECT_EQ(shot.pocketedCount, 1);
  EXPECT_EQ(shot.cushionsBeforeFirst, 0);
  EXPECT_EQ(shot.illegalResult, 0);
  EXPECT_EQ(shot.ballsOnTable, 2);  // the cue ball and the bystander
  // Afterwards the geometry holds the positions after the shot.
  EXPECT_EQ(geo.Ball(1).x, 100.0);
  EXPECT_VEC_NEAR(geo.Ball(7), Vec2({0, 30}), 1e-9);
  EXPECT_TRUE(geo.OnTable(0));
  // The object ball's path starts on its spot and ends near the pocket.
  ASSERT_GE(shot.pointCount[1], 2);
  EXPECT_VEC_NEAR(shot.path[1][0], ball, 1e-9);
  const Vec2 last = shot.path[1][shot.pointCount[1] - 1];
  EXPECT_LT(Len(last - p5), 4.0);
  EXPECT_GE(shot.stats[1].pathLength, Len(last - ball) - 1e-9);
  EXPECT_EQ(shot.stats[7].pathLength, 0.0);
}

TEST_F(PlayShotTest, ScratchAndMiss) {
  const Vec2 p5 = Pocket(5);
  geo.SetBall(1, 0, 30);
  ShotIdea idea;
  idea.shotType = IDEA_POT_STUN;
  idea.objectBall = 1;
  idea.pocket = 2;
  // Straight into the side pocket with nothing in the way.
  EXPECT_EQ(shot.PlayShot(idea, Stroke({p5.x - 8, 0}, {1, 0}, 25), kRow), 0);
  EXPECT_EQ(shot.firstBall, 0);
  EXPECT_EQ(shot.ballPocket[0], 5);
  EXPECT_EQ(shot.pocketedMask, 1u);
  EXPECT_FALSE(geo.OnTable(0));
  EXPECT_EQ(shot.ballsOnTable, 1);

  // Across the table into the long cushions, hitting nothing: cushions only.
  idea.shotType = IDEA_KICK;
  EXPECT_EQ(shot.PlayShot(idea, Stroke({0, -20}, {-1, 0}, 40), kRow), 0);
  EXPECT_EQ(shot.firstBall, 0);
  EXPECT_EQ(shot.secondBall, 0);
  EXPECT_EQ(shot.pocketedMask, 0u);
  EXPECT_GE(shot.cushionsBeforeFirst, 2);
  EXPECT_EQ(shot.lastCushionBeforeFirst % 2, shot.cushionsBeforeFirst % 2 == 1 ? 0 : 1);  // -x first
  EXPECT_EQ(shot.stats[0].cushionContacts, 0);  // nothing counted before a first ball
  EXPECT_TRUE(geo.OnTable(0));
  EXPECT_EQ(shot.HasKickRails(idea), shot.cushionsBeforeFirst == 1 ? 1 : 0);
}

TEST_F(PlayShotTest, StrokesSlowerThanFiveAreStruckAtFive) {
  ShotIdea idea;
  idea.objectBall = 1;
  shot.PlayShot(idea, Stroke({0, 0}, {0, 1}, 1.0), kRow);
  const Vec2 slow = geo.Ball(0);
  shot.PlayShot(idea, Stroke({0, 0}, {0, 1}, 5.0), kRow);
  EXPECT_VEC_NEAR(geo.Ball(0), slow, 0.0);
  EXPECT_GT(slow.y, 0.5);
}

TEST(PlayShotRecord, PathKeepsThirtyOneCountedPoints) {
  Geometry geo;
  geo.SetupTableGeometry(PoolValues());
  OppPlayShot shot(&geo);
  for (int i = 0; i < 40; ++i) {
    BDEEventOut e{};
    e.kind = BDE_KIND_STATE;
    e.location[0] = i;
    e.location[2] = -i;
    shot.RecordEvent(e, 3);
  }
  EXPECT_EQ(shot.pointCount[3], 31);
  EXPECT_VEC_NEAR(shot.path[3][30], Vec2({30, -30}), 0.0);
  EXPECT_VEC_NEAR(shot.path[3][31], Vec2({39, -39}), 0.0);  // the uncounted last slot
}

TEST(PlayShotRecord, ContactsAndTheCueBallsFirstCushionAngle) {
  Geometry geo;
  geo.SetupTableGeometry(PoolValues());
  OppPlayShot shot(&geo);
  BDEEventOut e{};
  e.location[0] = 0;
  e.location[2] = 0;
  shot.RecordEvent(e, 0);
  // Into the +x long cushion (index 1, direction (0, -1)) at 45 degrees, mid-table.
  e.kind = BDE_KIND_OBJECT;
  e.cat = BDE_CAT_NOSE;
  e.index = 1;
  e.location[0] = 10;
  e.location[2] = 10;
  shot.RecordEvent(e, 0);
  EXPECT_NEAR(shot.firstCushionCosine, -std::sqrt(0.5), 1e-12);
  EXPECT_EQ(shot.stats[0].cushionContacts, 1);
  EXPECT_EQ(shot.stats[0].nearPocketContacts, 0);
  // A jaw point counts as cushion and jaw, near the side pocket and not the angle again.
  e.cat = BDE_CAT_JAW_POINT;
  e.location[2] = 1.0;
  shot.RecordEvent(e, 0);
  EXPECT_EQ(shot.stats[0].cushionContacts, 2);
  EXPECT_EQ(shot.stats[0].jawContacts, 1);
  EXPECT_EQ(shot.stats[0].nearPocketContacts, 1);
  EXPECT_NEAR(shot.firstCushionCosine, -std::sqrt(0.5), 1e-12);
  // Ball contacts count another object ball and add the impact.
  e = BDEEventOut{};
  e.kind = BDE_KIND_BALL;
  e.index = 4;
  e.impact_speed = 12.5f;
  shot.RecordEvent(e, 2);
  e.index = 0;  // not the cue ball
  shot.RecordEvent(e, 2);
  EXPECT_EQ(shot.stats[2].ballContacts, 1);
  EXPECT_DOUBLE_EQ(shot.stats[2].impactSum, 12.5);
}

TEST(PlayShotRecord, KickRailsAndCornerTriangles) {
  Geometry geo;
  geo.SetupTableGeometry(PoolValues());
  GameSnapshot snap;
  snap.ballCount = 4;
  snap.gameType = GT_STRAIGHT_RAIL;
  OppPlayShot shot(&geo, &snap);
  struct Case {
    uint8_t type;
    int rails;
    int expected;
  } cases[] = {{IDEA_KICK, 1, 1},
               {IDEA_KICK, 2, 0},
               {IDEA_KICK_POT, 1, 1},
               {IDEA_KICK_TWO_RAIL, 2, 1},
               {IDEA_KICK_TWO_RAIL, 1, 0},
               {IDEA_KICK_TWO_RAIL, 3, 0},
               {IDEA_KICK_THREE_RAIL, 3, 1},
               {IDEA_POT_STUN, 1, 0}};
  for (const Case& c : cases) {
    ShotIdea idea;
    idea.shotType = c.type;
    shot.cushionsBeforeFirst = c.rails;
    EXPECT_EQ(shot.HasKickRails(idea), c.expected) << int(c.type) << " " << c.rails;
  }
  geo.SetBall(1, -22, -47);
  geo.SetBall(2, -21, -46);
  geo.SetBall(3, -22.5, -45);
  EXPECT_EQ(shot.CommonCornerTriangle(), 0);
  geo.SetBall(3, 22, -47);
  EXPECT_EQ(shot.CommonCornerTriangle(), -1);
  geo.RemoveBall(3);
  EXPECT_EQ(shot.CommonCornerTriangle(), 0);
}

// On the carom table the score follows the result's first and second balls
// and its cushions before the second.
TEST(PlayShotCarom, CaromScoredByGameType) {
  LoadRealTable("MonteCarlo");
  GameSnapshot snap;
  snap.ballCount = 3;
  Geometry geo;
  OppPlayShot shot(&geo, &snap);
  ShotIdea idea;
  idea.shotType = IDEA_CAROM_STUN;
  idea.objectBall = 1;
  PlannedStroke stroke;
  stroke.speed = 30;
  stroke.aimY = 1;
  stroke.cueBallY = -10;
  geo.SetBall(1, -1.2, 0);
  geo.SetBall(2, 1.6, 4);
  shot.PlayShot(idea, stroke, 2);
  ASSERT_EQ(shot.FirstBallHit(), 1);
  const bool both = shot.SecondBallHit() != 0;
  snap.gameType = GT_STRAIGHT_RAIL;
  EXPECT_EQ(shot.CaromScored(), both ? 1 : 0);
  snap.gameType = GT_THREE_CUSHION;
  EXPECT_EQ(shot.CaromScored(), shot.RailsBeforeSecond() >= 3 ? 1 : 0);
  snap.gameType = GT_ONE_CUSHION;
  EXPECT_EQ(shot.CaromScored(), both && shot.SecondBallHit() != 1 && shot.RailsBeforeSecond() >= 1 ? 1 : 0);
  snap.gameType = GT_NINE_BALL;
  EXPECT_EQ(shot.CaromScored(), 0);
  EXPECT_EQ(shot.firstBall, 1);
}

// The last real shot (row 0): balls that rest inside a corner triangle stay in it.
TEST(PlayShotCarom, BallsStayInTriangleReadsTheLastRealShot) {
  LoadRealTable("MonteCarlo");
  GameSnapshot snap;
  snap.ballCount = 3;
  snap.gameType = GT_STRAIGHT_RAIL;
  Geometry geo;
  OppPlayShot shot(&geo, &snap);
  const double W = Geometry::Tables().table.width, L = Geometry::Tables().table.length;
  const Vec2 at[3] = {{0, 0}, {-W + 3, -L + 3}, {-W + 5, -L + 2}};
  BDEBallInit balls[3]{};
  for (int i = 0; i < 3; ++i) {
    balls[i].state = 1;
    balls[i].location[0] = at[i].x;
    balls[i].location[2] = at[i].y;
    balls[i].orientation[0] = 1;
    g_BallStates[i] = BallDisplayState{};
    g_BallStates[i].d_status = BALL_AT_REST;
  }
  BDEEventSpec spec{0, 0, nullptr, 0.0, 0};
  ASSERT_EQ(bde_set_event_spec(0, &spec), 0);
  BDEStickVelocity v{};
  v.velocity = 10;
  v.aim_x = 1;  // the cue ball rolls away from them
  v.butt_cos = 1;
  ASSERT_EQ(bde_gen_first_event(0, 3, balls, &v), 0);
  while (bde_gen_next_events(0) == 0) {
  }
  EXPECT_EQ(shot.BallsStayInTriangle(0), 0);
  EXPECT_EQ(shot.BallsStayInTriangle(1), 1);
  g_BallStates[2].d_status = BALL_OFF_TABLE;
  EXPECT_EQ(shot.BallsStayInTriangle(0), 1);
  for (BallDisplayState& b : g_BallStates) b = BallDisplayState{};
}
