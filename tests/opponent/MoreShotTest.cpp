// Aim refinement by simulation on a real table: throw on a cut, banks off a
// long and an end rail, a kick, the target circle with side, the failures,
// and several contexts refining on their own rows at once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "match/game/Game.h"
#include "opponent/GameSnapshot.h"
#include "opponent/MoreShot.h"
#include "opponent/OppPlayShot.h"
#include "opponent/geometry/PlannedStroke.h"
#include "opponent/geometry/ShotIdea.h"
#include "physics/bde.h"
#include "tests/opponent/OppTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace opptest;

namespace {

constexpr int kRow = 2;

Vec2 Turned(const Vec2& v, double a) {
  const double c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

struct Context {
  GameSnapshot snapshot;
  Geometry geo;
  MoreShot more{&geo, &snapshot};
  Context() {
    snapshot.ballCount = 16;
    snapshot.gameType = GT_STRAIGHT_POOL;
  }
};

class MoreShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadRealTable("HardTimes");
    log.Logger().SetDebugLevel(6);
  }
  static Vec2 Pocket(int k) { return Geometry::Tables().table.pocketCenters[k]; }
  static double X() { return Geometry::Tables().table.ballMaxX; }
  static double Z() { return Geometry::Tables().table.ballMaxZ; }

  // A pot into pocket 3 from 40 radii, the cue ball coming in at the cut angle.
  static void CutPot(Context& c, double cutDegrees, ShotIdea* idea, PlannedStroke* stroke) {
    const Vec2 P = Pocket(3), u = Unit(P);
    const Vec2 obj = P - 40.0 * u, ghost = obj - 2.0 * u;
    const Vec2 aim = Turned(u, Deg(cutDegrees)), cue = ghost - 15.0 * aim;
    c.geo.SetBall(0, cue.x, cue.y);
    c.geo.SetBall(1, obj.x, obj.y);
    c.geo.ComputeAllPocketWindows();
    *idea = ShotIdea{};
    idea->shotType = IDEA_POT_STUN;
    idea->objectBall = 1;
    idea->pocket = 3;
    idea->objectDirection = u;
    *stroke = PlannedStroke{};
    stroke->speed = 30;
    stroke->aimX = aim.x;
    stroke->aimY = aim.y;
  }

  // A bank of ball 1 off the rail into the pocket by mirror geometry.
  static void Bank(Context& c, const Vec2& cue, const Vec2& obj, int pocket, int rail, ShotIdea* idea,
                   PlannedStroke* stroke) {
    const Vec2 P = Pocket(pocket);
    Vec2 q;
    if (rail == RAIL_HEAD || rail == RAIL_FOOT) {
      const double e = rail == RAIL_HEAD ? -Z() : Z();
      const Vec2 image{P.x, 2 * e - P.y};
      q = obj + ((e - obj.y) / (image.y - obj.y)) * (image - obj);
    } else {
      const double e = rail == RAIL_LEFT ? -X() : X();
      const Vec2 image{2 * e - P.x, P.y};
      q = obj + ((e - obj.x) / (image.x - obj.x)) * (image - obj);
    }
    c.geo.SetBall(0, cue.x, cue.y);
    c.geo.SetBall(1, obj.x, obj.y);
    c.geo.ComputeAllPocketWindows();
    *idea = ShotIdea{};
    idea->shotType = IDEA_BANK_STUN;
    idea->objectBall = 1;
    idea->pocket = static_cast<uint8_t>(pocket);
    idea->firstRail = static_cast<uint8_t>(rail);
    idea->railContact = q;
    const Vec2 aim = Unit(obj - 2.0 * Unit(q - obj) - cue);
    *stroke = PlannedStroke{};
    stroke->speed = 110;  // enough to run on to the next cushion line
    stroke->aimX = aim.x;
    stroke->aimY = aim.y;
  }

  rhtest::LogCapture log;
};

}  // namespace

TEST_F(MoreShotTest, CutWithThrowIsBroughtWithinTolerance) {
  Context c;
  ShotIdea idea;
  PlannedStroke stroke;
  CutPot(c, 30, &idea, &stroke);
  const PlannedStroke geometric = stroke;
  ASSERT_EQ(c.more.RefineAim(idea, stroke, kRow), 1) << log.Logged();
  const std::string first = log.Logged();
  EXPECT_NE(first.find("Throw adjustment in"), std::string::npos) << first;
  EXPECT_NE(first.find("cos = "), std::string::npos);
  // The aim turned against the throw, and the refined stroke is on line.
  EXPECT_GT(std::fabs(Cross({geometric.aimX, geometric.aimY}, {stroke.aimX, stroke.aimY})), 1e-4);
  EXPECT_NEAR(stroke.aimX * stroke.aimX + stroke.aimY * stroke.aimY, 1.0, 1e-9);
  const PlannedStroke refined = stroke;
  ASSERT_EQ(c.more.RefineAim(idea, stroke, kRow), 1);
  EXPECT_NE(log.Logged().find("No throw adjustment needed"), std::string::npos);
  EXPECT_GE(c.more.lastCosine, c.more.tolerance);
  EXPECT_EQ(stroke.aimX, refined.aimX);
  EXPECT_EQ(stroke.aimY, refined.aimY);
  // The tolerance is a tenth of the pocket window's 1 - cos around the planned
  // line, measured to the nearer limit.
  const Window& w = c.geo.PocketWindow(1, 3);
  const double raw = std::fmax(Dot(idea.objectDirection, w.first), Dot(idea.objectDirection, w.second));
  EXPECT_DOUBLE_EQ(c.more.tolerance, 1.0 - (1.0 - raw) * 0.1);
}

// The close pockets' aims along part of the window (the sub-windows of the pot
// ideas): a line planned beside one limit is accepted only inside the window,
// never past that limit, and a line down the middle keeps a tenth of the
// half-width's 1 - cos on both sides.
TEST_F(MoreShotTest, ToleranceNeverReachesPastThePocketWindow) {
  Context c;
  const Vec2 P = Pocket(3), u = Unit(P), obj = P - 5.0 * u, cue = obj - 20.0 * u;
  c.geo.SetBall(0, cue.x, cue.y);
  c.geo.SetBall(1, obj.x, obj.y);
  c.geo.ComputeAllPocketWindows();
  const Window w = c.geo.PocketWindow(1, 3);
  const double half = 0.5 * std::acos(Dot(w.first, w.second));
  ASSERT_GT(half, 0.05);
  struct Case {
    double v;
    bool nearFirst;
  };
  const Case cases[] = {{1.0, true},   {0.5, true},   {0.5, false},  {0.25, true},
                        {0.25, false}, {0.125, true}, {0.125, false}};
  for (const Case& k : cases) {
    // The sub-window from one limit to the limit pulled towards the other by v,
    // and the line down its middle.
    const Vec2 a = k.nearFirst ? w.first : w.second;
    const Vec2 b = k.nearFirst ? Unit(w.first + k.v * w.second) : Unit(k.v * w.first + w.second);
    ShotIdea idea;
    idea.shotType = IDEA_POT_STUN;
    idea.objectBall = 1;
    idea.pocket = 3;
    idea.objectDirection = Unit(a + b);
    c.more.PreprocessAiming(idea);
    const Vec2 p1{0.0, 0.0};
    SCOPED_TRACE(testing::Message() << "v " << k.v
                                    << (k.nearFirst ? " by the first limit" : " by the second"));
    EXPECT_EQ(c.more.DirectionWithin(p1, idea.objectDirection, idea.objectDirection), 1);
    // Along either limit, or a little outside the nearer one: not on line.
    EXPECT_EQ(c.more.DirectionWithin(p1, w.first, idea.objectDirection), 0);
    EXPECT_EQ(c.more.DirectionWithin(p1, w.second, idea.objectDirection), 0);
    const double out = k.nearFirst == (Cross(w.first, w.second) > 0.0) ? -0.1 * half : 0.1 * half;
    EXPECT_EQ(c.more.DirectionWithin(p1, Turned(a, out), idea.objectDirection), 0);
    // The accepted cone: a tenth of the 1 - cos to the nearer limit.
    const double toNear =
        std::acos(std::fmax(Dot(idea.objectDirection, w.first), Dot(idea.objectDirection, w.second)));
    EXPECT_NEAR(c.more.tolerance, 1.0 - (1.0 - std::cos(toNear)) * 0.1, 1e-12);
  }
}

TEST_F(MoreShotTest, StraightPotNeedsNoAdjustment) {
  Context c;
  ShotIdea idea;
  PlannedStroke stroke;
  CutPot(c, 0, &idea, &stroke);
  const PlannedStroke before = stroke;
  ASSERT_EQ(c.more.RefineAim(idea, stroke, kRow), 1);
  EXPECT_NE(log.Logged().find("No throw adjustment needed"), std::string::npos);
  EXPECT_EQ(stroke.aimX, before.aimX);
  EXPECT_EQ(stroke.aimY, before.aimY);
  // Aimed away from the ball: the first ball is not hit.
  stroke.aimX = -before.aimX;
  stroke.aimY = -before.aimY;
  EXPECT_EQ(c.more.RefineAim(idea, stroke, kRow), 0);
  EXPECT_NE(log.Logged().find("first ball not hit"), std::string::npos);
}

// Banks off a long rail and off an end rail: the end rail is reported by the
// engine's minimal list as index 3, and must still be recognised as rail 5.
TEST_F(MoreShotTest, BankAdjustmentOffLongAndEndRails) {
  struct Case {
    const char* what;
    Vec2 cue, obj;
    int pocket, rail;
  } cases[] = {
      {"+x rail into the head corner", {0, 10}, {10, 10}, 0, RAIL_RIGHT},
      {"foot rail into the -x side pocket", {12, 20}, {12, 35}, 4, RAIL_FOOT},
      {"head rail into the +x side pocket", {-12, -20}, {-12, -35}, 5, RAIL_HEAD},
  };
  for (const Case& k : cases) {
    Context c;
    ShotIdea idea;
    PlannedStroke stroke;
    Bank(c, k.cue, k.obj, k.pocket, k.rail, &idea, &stroke);
    EXPECT_EQ(c.more.RefineAim(idea, stroke, kRow), 1) << k.what;
    const std::string text = log.Logged();
    EXPECT_EQ(text.find("no direction"), std::string::npos) << k.what << "\n" << text;
    const bool done = text.find("No bank adjustment needed") != std::string::npos ||
                      text.find("Bank adjustment in") != std::string::npos ||
                      text.find("Max bank adjustments reached") != std::string::npos;
    EXPECT_TRUE(done) << k.what << "\n" << text;
  }
}

TEST_F(MoreShotTest, BankDoubleKissFails) {
  Context c;
  ShotIdea idea;
  PlannedStroke stroke;
  // The object ball close to the +x rail comes straight back into the following cue ball.
  Bank(c, {X() - 9, 10}, {X() - 3, 10}, 1, RAIL_RIGHT, &idea, &stroke);
  stroke.aimX = 1;
  stroke.aimY = 0;
  stroke.speed = 30;
  stroke.verticalOffset = -0.5;
  EXPECT_EQ(c.more.RefineAim(idea, stroke, kRow), 0);
  EXPECT_NE(log.Logged().find("bank double kiss"), std::string::npos);
}

TEST_F(MoreShotTest, KickAdjustmentAndAKickThatNeverMeetsItsRail) {
  Context c;
  const Vec2 P = Pocket(3), obj{15, 35};
  const Vec2 u = Unit(P - obj), ghost = obj - 2.0 * u, cue{8, 5};
  const Vec2 image{2 * X() - ghost.x, ghost.y};
  const Vec2 q = cue + ((X() - cue.x) / (image.x - cue.x)) * (image - cue);
  c.geo.SetBall(0, cue.x, cue.y);
  c.geo.SetBall(1, obj.x, obj.y);
  c.geo.ComputeAllPocketWindows();
  ShotIdea idea;
  idea.shotType = IDEA_KICK_POT;
  idea.objectBall = 1;
  idea.pocket = 3;
  idea.firstRail = RAIL_RIGHT;
  idea.railContact = q;
  idea.objectDirection = u;
  PlannedStroke stroke;
  stroke.speed = 40;
  const Vec2 aim = Unit(q - cue);
  stroke.aimX = aim.x;
  stroke.aimY = aim.y;
  EXPECT_EQ(c.more.RefineAim(idea, stroke, kRow), 1);
  std::string text = log.Logged();
  EXPECT_EQ(text.find("no direction"), std::string::npos) << text;
  const bool done = text.find("No kick adjustment needed") != std::string::npos ||
                    text.find("Kick adjustment in") != std::string::npos ||
                    text.find("Max kick adjustments reached") != std::string::npos;
  EXPECT_TRUE(done) << text;

  // Slowly at the ball and never to the head rail.
  c.geo.SetBall(0, 0, 0);
  c.geo.SetBall(1, 0, 10);
  idea.firstRail = RAIL_HEAD;
  stroke = PlannedStroke{};
  stroke.speed = 8;
  stroke.aimY = 1;
  EXPECT_EQ(c.more.RefineAim(idea, stroke, kRow), 0);
  EXPECT_NE(log.Logged().find("no direction"), std::string::npos);
}

// With side the aim is turned so that the simulated drift carries the cue
// ball through the ghost point: the crossing of the circle, turned like the
// aim, lands on it.
TEST_F(MoreShotTest, TargetCircleWithSide) {
  Context c;
  ShotIdea idea;
  PlannedStroke stroke;
  CutPot(c, 20, &idea, &stroke);
  stroke.sideOffset = 0.4;
  c.more.row = kRow;
  c.more.PreprocessAiming(idea);
  const Vec2 ghost{c.more.ghostPoint[0], c.more.ghostPoint[2]};
  ASSERT_EQ(c.more.AimAtTargetCircle(idea, stroke), 1);
  EXPECT_NE(log.Logged().find("target circle, new aim"), std::string::npos);
  BDEStickVelocity v{};
  v.velocity = stroke.speed;
  v.english_x = stroke.sideOffset;
  v.butt_cos = 1;
  const Vec2 rel = ghost - c.geo.Ball(0);
  double crossings[3][3];
  ASSERT_GE(Get_Target_Circle_Crossings(kRow + 1, rel.x * rel.x + rel.y * rel.y, crossings, v), 1);
  const Vec2 cross{crossings[0][0], crossings[0][2]};
  EXPECT_NEAR(Len(cross), Len(rel), 1e-6);
  EXPECT_GT(std::fabs(cross.x), 1e-3);  // the side made it drift
  // Turning (0, 1) onto the new aim turns the crossing onto the ghost point.
  const Vec2 turned{cross.x * stroke.aimY + cross.y * stroke.aimX,
                    -cross.x * stroke.aimX + cross.y * stroke.aimY};
  EXPECT_VEC_NEAR(turned, rel, 1e-6);

  // Without side: no simulation, aim unchanged.
  stroke.sideOffset = 0.05;
  const PlannedStroke before = stroke;
  EXPECT_EQ(c.more.AimAtTargetCircle(idea, stroke), 1);
  EXPECT_EQ(stroke.aimX, before.aimX);
}

TEST_F(MoreShotTest, ShotTypesRefinedOrNot) {
  Context c;
  ShotIdea idea;
  PlannedStroke stroke;
  CutPot(c, 10, &idea, &stroke);
  const PlannedStroke before = stroke;
  struct Case {
    uint8_t type;
    int result;
  } cases[] = {{IDEA_KICK, 1},         {IDEA_SAFETY, 1}, {IDEA_KISS_STUN, 1},
               {IDEA_CAROM_FOLLOW, 1}, {200, 0},         {31, 0}};
  for (const Case& k : cases) {
    idea.shotType = k.type;
    EXPECT_EQ(c.more.RefineAim(idea, stroke, kRow), k.result) << int(k.type);
    EXPECT_EQ(stroke.aimX, before.aimX);
  }
}

// Contexts refine and play on their own rows at the same time: each gets what
// one context alone gets (rows 2 to 9, the search's rows).
TEST_F(MoreShotTest, RowsTwoToNineAtOnceMatchOneThread) {
  auto work = [](int row, PlannedStroke* refined, Vec2* cueRest, uint32_t* pocketed) {
    Context c;
    ShotIdea idea;
    PlannedStroke stroke;
    CutPot(c, 25, &idea, &stroke);
    stroke.speed = 60;
    c.more.RefineAim(idea, stroke, row);
    *refined = stroke;
    OppPlayShot play(&c.geo, &c.snapshot);
    stroke.cueBallX = c.geo.Ball(0).x;
    stroke.cueBallY = c.geo.Ball(0).y;
    play.PlayShot(idea, stroke, row);
    *cueRest = c.geo.Ball(0);
    *pocketed = play.pocketedMask;
  };
  PlannedStroke alone;
  Vec2 aloneRest;
  uint32_t alonePocketed = 0;
  work(2, &alone, &aloneRest, &alonePocketed);
  EXPECT_TRUE(alonePocketed & (1u << 1));  // the refined cut pots the ball
  for (int threads : {2, 8}) {
    std::vector<PlannedStroke> strokes(threads);
    std::vector<Vec2> rests(threads);
    std::vector<uint32_t> masks(threads);
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) pool.emplace_back(work, 2 + i, &strokes[i], &rests[i], &masks[i]);
    for (std::thread& t : pool) t.join();
    for (int i = 0; i < threads; ++i) {
      EXPECT_EQ(strokes[i].aimX, alone.aimX) << "row " << 2 + i;
      EXPECT_EQ(strokes[i].aimY, alone.aimY) << "row " << 2 + i;
      EXPECT_EQ(rests[i].x, aloneRest.x) << "row " << 2 + i;
      EXPECT_EQ(rests[i].y, aloneRest.y) << "row " << 2 + i;
      EXPECT_EQ(masks[i], alonePocketed);
    }
  }
}

// A combination found by the finder, refined through the second ball's
// measured direction.
TEST_F(MoreShotTest, CombinationAdjustmentMeasuresTheSecondBall) {
  Context c;
  c.geo.SetBall(0, -12, -4);
  c.geo.SetBall(1, 0, 0);
  c.geo.SetBall(2, 8, 0.8);
  c.geo.ComputeAllPocketWindows();
  NextShot r;
  ASSERT_LT(c.geo.FindCombination(1, 2, &r), 1000.0);
  ShotIdea idea;
  idea.shotType = IDEA_COMBO_STUN;
  idea.objectBall = 1;
  idea.secondBall = 2;
  idea.pocket = static_cast<uint8_t>(r.pocket);
  idea.objectDirection = r.objectDirection;
  idea.auxPoint = r.aimPoint;
  PlannedStroke stroke;
  stroke.speed = 40;
  stroke.aimX = r.aimDirection.x;
  stroke.aimY = r.aimDirection.y;
  const int32_t result = c.more.RefineAim(idea, stroke, kRow);
  const std::string text = log.Logged();
  EXPECT_EQ(text.find("no direction"), std::string::npos) << text;
  EXPECT_EQ(text.find("first ball not hit"), std::string::npos) << text;
  if (result == 1) {
    EXPECT_GE(c.more.lastCosine, c.more.tolerance);
    EXPECT_TRUE(text.find("2 ball aim throw adjustment in") != std::string::npos ||
                text.find("No 2 ball aim hrow adjustment needed") != std::string::npos)
        << text;
  } else {
    EXPECT_NE(text.find("Max 2 ball aim adjustments reached"), std::string::npos) << text;
  }
  // The ghost point of a combination is the finder's aim point.
  double g[3];
  c.more.GetGhostBallLocation(idea, g);
  EXPECT_EQ(g[0], r.aimPoint.x);
  EXPECT_EQ(g[2], r.aimPoint.y);
}
