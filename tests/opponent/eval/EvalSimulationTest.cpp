// The evaluation of shots simulated on a real table: the leave decides between
// two strokes that pot the same ball, and a hidden ball makes the better safety.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/opponent/eval/EvalTestSupport.h"

using namespace evaltest;

namespace {

constexpr int32_t kRow = 2;

class EvalSimulationTest : public EvalTest {
 public:
  void SetUp() override {
    EvalTest::SetUp();
    LoadRealTable("HardTimes");
    profile.cluster_break = profile.path_down_line = profile.path_length = 1.0;
    profile.rail_hits = profile.object_angle = 1.0;
  }
  struct Outcome {
    int32_t result;
    double score;
    Vec2 cue, object;
  };
  // Plays the idea as a search context does: simulate, check, evaluate, and put
  // the table back.
  Outcome Play(const ShotIdea& idea, const PlannedStroke& s) {
    Vec2 before[kGeometryBalls];
    for (int32_t i = 0; i < kGeometryBalls; ++i) before[i] = geo.Ball(i);
    shot.PlayShot(idea, s, kRow);
    Outcome o{};
    o.cue = geo.Ball(0);
    o.object = geo.Ball(idea.objectBall);
    eval.SetIdea(idea, s);
    o.result = eval.CheckResult(snap, 0);
    if (o.result != EVAL_UNWANTED) eval.Evaluate(profile, idea, s, snap, o.result, nullptr, 0);
    o.score = eval.Score();
    for (int32_t i = 0; i < kGeometryBalls; ++i) geo.SetBall(i, before[i].x, before[i].y);
    return o;
  }
  static PlannedStroke Stroke(const Vec2& cue, const Vec2& aim, double speed) {
    PlannedStroke s;
    s.speed = speed;
    s.aimX = aim.x;
    s.aimY = aim.y;
    s.cueBallX = cue.x;
    s.cueBallY = cue.y;
    return s;
  }
};

TEST_F(EvalSimulationTest, APotWithAGoodLeaveBeatsTheSamePotLeavingTheCueBallHooked) {
  snap.gameType = GT_NINE_BALL;
  snap.ballCount = 10;
  const double px = Geometry::Tables().table.pocketCenters[5].x;
  const Vec2 two{px - 12.0, 25.0};
  geo.SetBall(1, px - 10.0, 0.0);
  geo.SetBall(2, two.x, two.y);
  geo.SetBall(9, -10.0, -30.0);
  ShotIdea pot = Idea(IDEA_POT_STUN, 1, POCKET_SIDE_RIGHT);
  pot.aimWindow = WindowOfAngle(0.04);
  pot.distance = 10.0;
  const PlannedStroke stroke = Stroke({px - 20.0, 0.0}, {1.0, 0.0}, 20.0);
  const Outcome open = Play(pot, stroke);
  ASSERT_EQ(open.result, EVAL_STAYS);
  // A ball half way between where the cue ball stops and the 2, far from every path.
  const Vec2 mid = (open.cue + two) * 0.5;
  ASSERT_GT(std::fabs(mid.y), 6.0);
  geo.SetBall(3, mid.x, mid.y);
  const Outcome hooked = Play(pot, stroke);
  ASSERT_EQ(hooked.result, EVAL_STAYS);
  EXPECT_VEC_NEAR(hooked.cue, open.cue, 1e-6);  // the same shot
  EXPECT_GT(open.score, 0.0);
  EXPECT_GT(open.score, hooked.score * 10.0);
}

TEST_F(EvalSimulationTest, ASafetyThatHidesTheBallOutscoresOneThatLeavesAPot) {
  snap.gameType = GT_EIGHT_BALL_WORLD;
  snap.ballCount = 16;
  snap.groupOwner = 1;  // the shooter owns 1-7: the other player plays 9-15
  const Vec2 nine{-14.0, 38.0};
  geo.SetBall(1, 0.0, 0.0);
  geo.SetBall(8, -15.0, -30.0);
  geo.SetBall(9, nine.x, nine.y);
  ShotIdea safety = Idea(IDEA_SAFETY, 1);
  safety.aimWindow = WindowOfAngle(0.04);
  safety.distance = 15.0;
  const PlannedStroke stroke = Stroke({0.0, -15.0}, Unit({0.1, 1.0}), 30.0);
  const Outcome open = Play(safety, stroke);
  ASSERT_EQ(open.result, EVAL_TURN_PASSES);
  const Vec2 mid = (open.cue + nine) * 0.5;
  geo.SetBall(3, mid.x, mid.y);
  const Outcome hidden = Play(safety, stroke);
  ASSERT_EQ(hidden.result, EVAL_TURN_PASSES);
  EXPECT_VEC_NEAR(hidden.cue, open.cue, 1e-6);
  EXPECT_VEC_NEAR(hidden.object, open.object, 1e-6);
  EXPECT_GT(hidden.score, open.score * 1.5);
}

}  // namespace
