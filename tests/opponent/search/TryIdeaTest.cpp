// Trying one idea on a context: the clearance that raises the cue over a ball
// behind the cue ball and may lower the tip, and the miss check's kick rule.
#include "match/cues/CueIntersect.h"
#include "match/cues/CueStick.h"
#include "opponent/search/OpponentContext.h"
#include "tests/opponent/search/SearchTestSupport.h"

using namespace searchtest;

TEST_F(SearchTest, TheClearanceRaisesTheButtAndMayLowerTheTip) {
  CueStick stick;
  stick.buttRadius = 0.55f;
  stick.tipHalfWidth = 0.2f;
  stick.buttLength = 25.0f;
  stick.shaftLength = 25.0f;
  CueIntersect clearance;
  clearance.SetStick(&stick);
  Geometry geo;
  for (int32_t b = 0; b < kGeometryBalls; ++b) geo.RemoveBall(b);
  geo.SetBall(0, 0.0, 0.0);
  geo.SetBall(1, 0.0, 2.1);  // just behind the cue ball, under the cue
  PlannedStroke s;
  s.aimX = 0.0;
  s.aimY = -1.0;  // struck towards -z: the butt lies over ball 1
  OpponentContext::RaiseButt(s, geo, clearance);
  EXPECT_GT(s.buttAngle, 0.3);
  EXPECT_LT(s.verticalOffset, 0.0) << "the contact moves up the ball";
  EXPECT_GE(s.verticalOffset, -0.9);
  // Nothing behind: level cue, tip unchanged.
  geo.RemoveBall(1);
  PlannedStroke t;
  t.aimX = 0.0;
  t.aimY = -1.0;
  t.verticalOffset = 0.3;
  OpponentContext::RaiseButt(t, geo, clearance);
  EXPECT_EQ(t.buttAngle, 0.0);
  EXPECT_EQ(t.verticalOffset, 0.3);
}

// Required kick rails: a kick at a ball counts only with exactly one cushion
// before the first ball, a two-rail kick with two, and no other type at all.
TEST_F(SearchTest, WithKickRailsRequiredOnlyAKickOfItsOwnCushionCountIsAccepted) {
  const double X = Geometry::Tables().table.ballMaxX;
  // Ball 1 near the +x cushion: the one-rail path meets it just after the cushion.
  Put(0, 0.0, -30.0);
  Put(1, X - 3.0, -12.0);
  Opponent& o = Make(2);
  o.PrepareSearch();
  OpponentContext& ctx = o.Context(0);
  const Vec2 cue{0.0, -30.0}, ball{X - 3.0, -12.0}, mirror{X + 3.0, -12.0};
  const double l = std::hypot(mirror.x - cue.x, mirror.y - cue.y);
  const double d = std::hypot(ball.x - cue.x, ball.y - cue.y);
  const Vec2 direct{(ball.x - cue.x) / d, (ball.y - cue.y) / d},
      oneRail{(mirror.x - cue.x) / l, (mirror.y - cue.y) / l};
  const struct {
    uint8_t type;
    Vec2 aim;
    bool plain, kick;
  } cases[] = {
      {IDEA_KICK, direct, true, false},     {IDEA_KICK, oneRail, true, true},
      {IDEA_KICK_POT, oneRail, true, true}, {IDEA_KICK_TWO_RAIL, oneRail, true, false},
      {IDEA_POT_STUN, direct, true, false},
  };
  for (const auto& c : cases) {
    ctx.idea = ShotIdea{};
    ctx.idea.shotType = c.type;
    ctx.idea.objectBall = 1;
    ctx.stroke = PlannedStroke{};
    ctx.stroke.cueBallX = cue.x;
    ctx.stroke.cueBallY = cue.y;
    ctx.stroke.speed = 60.0;
    ctx.stroke.aimX = c.aim.x;
    ctx.stroke.aimY = c.aim.y;
    EXPECT_EQ(ctx.TestIdea(false), c.plain ? 1 : 0) << int(c.type);
    EXPECT_EQ(ctx.TestIdea(true), c.kick ? 1 : 0) << int(c.type);
  }
  o.Process(OPP_STOP);
}
