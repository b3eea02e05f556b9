// The speed and tip-offset model and the speed steps of a search context.
#include <cfloat>
#include <cmath>
#include <optional>

#include "match/links/CueLink.h"
#include "opponent/search/Shot.h"
#include "tests/opponent/search/SearchTestSupport.h"

using namespace searchtest;

namespace {

// The fixture lays a dead straight shot, with the cue ball at y -20 and ball 1 at y 10. Cut angles
// then drop out and the expected speeds can be worked out by hand.
class ShotModelTest : public SearchTest {
 protected:
  void SetUp() override {
    // The base set-up loads the table, so it runs before the geometry is built and the balls are
    // placed.
    SearchTest::SetUp();
    geo.SetupTableGeometry();
    geo.SetBall(0, 0.0, -20.0);
    geo.SetBall(1, 0.0, 10.0);
  }
  // The distance of 30 matches the gap between the two balls placed in SetUp; move one and this
  // must follow.
  ShotIdea Idea(uint8_t type, double vertical = 0.0) {
    ShotIdea i;
    i.shotType = type;
    i.objectBall = 1;
    i.pocket = 3;
    i.quality = 0.9;
    i.cueBallPosition = geo.Ball(0);
    i.aimDirection = {0.0, 1.0};
    i.objectDirection = {0.0, 1.0};
    i.verticalOffset = vertical;
    i.distance = 30.0;
    return i;
  }
  PlannedStroke Stroke(double vertical = 0.0, double butt = 0.0, double side = 0.0, double speed = 0.0) {
    PlannedStroke s;
    s.aimX = 0.0;
    s.aimY = 1.0;
    s.verticalOffset = vertical;
    s.buttAngle = butt;
    s.sideOffset = side;
    s.speed = speed;
    return s;
  }
  // shot keeps the address of geo, so geo is declared first: it is built before shot and destroyed
  // after it.
  Geometry geo;
  Shot shot{&geo};
};

}  // namespace

TEST_F(ShotModelTest, SpeedLimitIsInclusiveAndHoldsBeforeAndAfterTheBoost) {
  // The limit of 450 applies to the speed both as given and after division by the boost. 450.001
  // at boost 2 would end near 225 but is refused at the start, while 225.001 at boost 0.5 starts
  // low and ends at 450.002. NaN compares false with everything, so a plain "greater than 450"
  // test would let it through.
  const struct {
    double speed, boost;
    int rejected;
  } cases[] = {{450.0, 1.0, 0},   {450.001, 1.0, 1}, {450.001, 2.0, 1},  {225.0, 0.5, 0},
               {225.001, 0.5, 1}, {NAN, 1.0, 1},     {INFINITY, 1.0, 1}, {DBL_MAX, 1.0, 1}};
  for (const auto& c : cases) {
    ShotIdea idea = Idea(30);  // no model: only the limits apply
    PlannedStroke s = Stroke(0.0, 0.0, 0.0, c.speed);
    EXPECT_EQ(shot.Plan(idea, s, c.boost), c.rejected) << c.speed << " boost " << c.boost;
    if (!c.rejected) {
      EXPECT_DOUBLE_EQ(s.speed, c.speed / c.boost);
    }
  }
}

TEST_F(ShotModelTest, ImpossibleTipsAndWrongSpinFamiliesAreRejected) {
  // A positive vertical offset is draw and a negative one follow, so each family refuses the
  // other's sign. The tip must also lie strictly inside the unit circle: 0.8 squared plus 0.6
  // squared is exactly 1 and is refused.
  const struct {
    uint8_t type;
    double vertical, butt, side;
    int rejected;
  } cases[] = {
      {IDEA_POT_DRAW, -0.2, 0.0, 0.0, 1},    {IDEA_POT_DRAW, 0.3, 0.26, 0.0, 1},
      {IDEA_POT_DRAW, 0.3, 0.2, 0.0, 0},     {IDEA_POT_FOLLOW, 0.2, 0.0, 0.0, 1},
      {IDEA_POT_FOLLOW, -0.3, 0.0, 0.0, 0},  {IDEA_COMBO_DRAW, -0.1, 0.0, 0.0, 1},
      {IDEA_COMBO_FOLLOW, 0.1, 0.0, 0.0, 1}, {IDEA_BANK_DRAW, 0.3, 0.3, 0.0, 1},
      {IDEA_KISS_FOLLOW, 0.2, 0.0, 0.0, 1},  {IDEA_CAROM_POT_DRAW, -0.3, 0.0, 0.0, 1},
      {IDEA_POT_STUN, 0.8, 0.0, 0.6, 1},  // on the unit circle
      {IDEA_POT_STUN, 0.0, 0.0, 0.5, 0},
  };
  for (const auto& c : cases) {
    ShotIdea idea = Idea(c.type, c.vertical);
    // Combinations, kisses and caroms need a second ball, so one is put on the table for every
    // case; plain pots get it too.
    idea.secondBall = 2;
    geo.SetBall(2, 0.0, 30.0);
    PlannedStroke s = Stroke(c.vertical, c.butt, c.side);
    EXPECT_EQ(shot.Plan(idea, s, 1.0), c.rejected) << "type " << int(c.type) << " v " << c.vertical;
  }
}

TEST_F(ShotModelTest, FixedSpeedTypesAndTheStepTail) {
  double muK = 0, muR = 0;
  Shot::Friction(&muK, &muR);
  ASSERT_GT(muK, 0.0);
  // These types ignore the distance to the pocket. For a masse the second ball field picks the
  // speed, 80, 90 or 100 for 0, 1 or 2, and a kick hit shrinks with the cosine of the butt angle,
  // 200 to about 175.5 at 0.5.
  const struct {
    uint8_t type;
    uint8_t second;
    double butt, speed, step, growth;
  } cases[] = {
      {IDEA_HIT, 0, 0.0, 150.0, 0.0, 0.0},
      {IDEA_HIT, 0, 0.3, 80.0, 0.0, 0.0},
      {IDEA_PUSH_OUT, 0, 0.0, RollSpeedForDistance(5.0), 3.0, 2.0},
      {IDEA_MASSE, 0, 0.0, 80.0, 20.0, 0.0},
      {IDEA_MASSE, 1, 0.0, 90.0, 20.0, 0.0},
      {IDEA_MASSE, 2, 0.0, 100.0, 20.0, 0.0},
      {IDEA_JUMP, 0, 0.0, 80.0, 10.0, 0.0},
      {IDEA_KICK_HIT, 0, 0.0, 200.0, 0.0, 0.0},
      {IDEA_KICK_HIT, 0, 0.5, 200.0 * std::cos(0.5), 0.0, 0.0},
  };
  for (const auto& c : cases) {
    ShotIdea idea = Idea(c.type);
    idea.secondBall = c.second;
    PlannedStroke s = Stroke(0.0, c.butt);
    ASSERT_EQ(shot.Plan(idea, s, 1.0), 0) << int(c.type);
    EXPECT_NEAR(s.speed, c.speed, 1e-9) << int(c.type);
    EXPECT_NEAR(s.speedStep, c.step, 1e-9) << int(c.type);
    EXPECT_NEAR(s.speedStepGrowth, c.growth, 1e-9) << int(c.type);
  }
  // A stun pot: R(contact, cut(D(to pocket + 6))) / c, tail 12q / c and 2q / c.
  ShotIdea idea = Idea(IDEA_POT_STUN);
  PlannedStroke s = Stroke(0.0, 0.1);
  ASSERT_EQ(shot.Plan(idea, s, 1.0), 0);
  const double c = std::cos(0.1), contact = geo.ContactDistance(s, idea);
  // The object ball must be able to roll 6 past the pocket distance; dividing by the quality of
  // 0.9 asks for more cue ball speed on a less full hit.
  const double u = RollSpeedForDistance(geo.BallPocketDistance(1, 3) + 6.0) / 0.9;
  // The first term under the root pays for the friction on the way to the contact, u is the speed
  // still needed there, and the result gets a quarter on top.
  const double R = std::sqrt(98.0 * muK * muR * contact / (25.0 * muK + 84.0 * muR) + u * u) * 1.25;
  EXPECT_NEAR(s.speed, R / c, 1e-9);
  EXPECT_NEAR(s.speedStep, 12.0 * 0.9 / c, 1e-12);
  EXPECT_NEAR(s.speedStepGrowth, 2.0 * 0.9 / c, 1e-12);
  // A thin cut takes the flat tail.
  idea.quality = 0.3;
  s = Stroke();
  ASSERT_EQ(shot.Plan(idea, s, 1.0), 0);
  // Scaling by the quality of 0.3 would give 3.6 and 0.6. The expected 4.8 and 0.8 are what 0.4
  // would give.
  EXPECT_NEAR(s.speedStep, 4.8, 1e-12);
  EXPECT_NEAR(s.speedStepGrowth, 0.8, 1e-12);
  // A boost above 1 lowers the accepted speed.
  PlannedStroke boosted = Stroke();
  ASSERT_EQ(shot.Plan(idea, boosted, 1.3), 0);
  EXPECT_NEAR(boosted.speed, s.speed / 1.3, 1e-9);
}

TEST_F(ShotModelTest, DrawAndFollowSpeedsFollowTheirEquations) {
  double muK = 0, muR = 0;
  Shot::Friction(&muK, &muR);
  const double u = 30.0, x = 20.0;
  // The larger of two needs wins: reaching the ball with enough speed, or keeping enough spin. The
  // spin divisor grows from 0.2375 at h 0.1 to 0.9375 at h 0.5, so a small offset needs about
  // twice the spin speed.
  for (double h : {0.1, 0.3, 0.5}) {
    const double base = std::sqrt(muK * 0.2857142857142857 * 2.0 * x + u * u);
    const double hk = 2.5 * h;
    const double f = muK * 0.7142857142857143 / (hk * (1.0 - 0.2 * hk));
    EXPECT_NEAR(Shot::DrawSpeed(u, x, h, 1.0), std::fmax(base, std::sqrt(x * f)), 1e-9) << h;
  }
  {
    // Follow changes its formula where 2.5 h passes 1, at h 0.4. This case lies below with e 0.5,
    // the next one above with e 0.25.
    const double h = 0.2, e = 1.0 - 2.5 * h;
    const double base = std::sqrt(muK * 0.2857142857142857 * 2.0 * x + u * u);
    EXPECT_NEAR(Shot::FollowSpeed(u, x, h, 1.0),
                std::fmax(base, std::sqrt(x * muK / (e * (1.0 - 0.142857 * e)))), 1e-9);
  }
  {
    const double h = 0.5, e = std::fabs(2.5 * h - 1.0);
    const double base = std::sqrt(muK * x / (e * (0.142857 * e + 1.0)));
    // Here the follow roll helps, so the friction term is subtracted. Were g negative, its root
    // would be NaN and fmax would return base.
    const double g = u * u - 4.0 / 7.0 * muK * x;
    EXPECT_NEAR(Shot::FollowSpeed(u, x, h, 1.0), std::fmax(base, std::sqrt(g)), 1e-9);
  }
}

TEST_F(SearchTest, SpeedStepsSpreadOverMoreStepsWithFourContexts) {
  // Four contexts take half as many steps again, rounded down (5 becomes 7), and flag 0x2 halves
  // the count but never below 1. The step is rescaled to cover a like range: 8 steps of 12 make
  // 96, 7 of 13.71 also 96, and 12 of 7.2 make 86.4 through the 0.9.
  const struct {
    int contexts;
    uint8_t type, samples;
    int32_t flags;
    int steps;
    double step, growth;  // from a step of 12 and a growth of 4
  } cases[] = {
      {2, IDEA_POT_STUN, 8, 0, 8, 12.0, 4.0},
      {4, IDEA_POT_STUN, 8, 0, 12, 12.0 * 0.9f * 8.0 / 12.0, 2.0},
      {4, IDEA_POT_STUN, 5, 0, 7, 12.0 * 8.0 / 7.0, 2.0},
      {2, IDEA_POT_STUN, 8, 0x2, 4, 12.0 * 2.0, 4.0},
      {4, IDEA_POT_STUN, 8, 0x2, 6, 12.0 * 0.9f * 8.0 / 6.0, 2.0},
      {2, IDEA_KICK, 6, 0, 6, 12.0, 4.0},  // kicks keep their step
      {2, IDEA_POT_STUN, 1, 0x2, 1, 12.0 * 8.0, 4.0},
  };
  for (const auto& c : cases) {
    // A new opponent for each case starts the idea counter at zero, so it must read exactly 1
    // afterwards.
    Opponent o(c.contexts, &MakePlain);
    OpponentContext& ctx = o.Context(0);
    ctx.snapshot.shotFlags = c.flags;
    ctx.idea = ShotIdea{};
    ctx.idea.shotType = c.type;
    ctx.idea.speedSamples = c.samples;
    ctx.stroke.speedStep = 12.0;
    ctx.stroke.speedStepGrowth = 4.0;
    SCOPED_TRACE(testing::Message() << c.contexts << " contexts, type " << int(c.type) << ", flags "
                                    << c.flags);
    // The call returns the count and also rewrites the step and growth in the stroke, so it is
    // made just once per case.
    EXPECT_EQ(ctx.SpeedSteps(), c.steps);
    EXPECT_NEAR(ctx.stroke.speedStep, c.step, 1e-6);
    EXPECT_NEAR(ctx.stroke.speedStepGrowth, c.growth, 1e-12);
    EXPECT_EQ(ctx.counters.ideasTried, 1);
  }
}

TEST_F(SearchTest, TryingAnIdeaCostsNothingWhenTheModelOrTheLimitRefusesIt) {
  StraightShot(3, 12.0, 15.0);
  Opponent& o = Make(2);
  o.PrepareSearch();
  OpponentContext& ctx = o.Context(0);
  ShotIdea idea;
  idea.shotType = IDEA_POT_DRAW;
  idea.objectBall = 1;
  idea.pocket = 3;
  idea.verticalOffset = -0.3;  // follow on a draw idea: the model refuses it
  idea.speedSamples = 4;
  idea.cueBallPosition = ctx.Geo().Ball(0);
  ctx.ResetBest();
  ctx.TryIdea(idea);
  // An idea counts as tried only once the model has accepted it, so this refusal leaves both
  // counters at zero.
  EXPECT_EQ(ctx.counters.ideasTried, 0);
  EXPECT_EQ(ctx.counters.shotsTried, 0);
  // A cue whose limit is below the first step: the idea ends before any simulation.
  struct LowLimit : CueLink {
    double GetMaxStrokeSpeed(double) override { return 50.0; }
  } low;
  // The optional lets the link end in the middle of the test, so that the same idea can be tried
  // again under the default limit.
  std::optional<ScopedLink<CueLink>> cueLink(std::in_place, &low);
  idea = ShotIdea{};
  idea.shotType = IDEA_KICK_HIT;  // 200 at a level cue, / 1.3
  idea.objectBall = 1;
  idea.pocket = 1;
  idea.speedSamples = 3;
  idea.cueBallPosition = ctx.Geo().Ball(0);
  idea.aimDirection = {0.0, 1.0};
  ctx.ResetBest();
  ctx.TryIdea(idea);
  cueLink.reset();
  // The model accepts this one and it is counted, but its first speed of about 153.8 is over the
  // limit of 50, so no shot is assessed.
  EXPECT_EQ(ctx.counters.ideasTried, 1);
  EXPECT_EQ(ctx.counters.shotsAssessed, 0);
  EXPECT_EQ(ctx.counters.shotsTried, 0);
  // Under the default limit the same idea is played.
  ctx.ResetBest();
  ctx.TryIdea(idea);
  EXPECT_GT(ctx.counters.shotsAssessed, 0);
  // Ends the search begun by PrepareSearch before the fixture is torn down.
  o.Process(OPP_STOP);
}

TEST_F(SearchTest, AnEqualScoreWithAnEqualTieDoesNotReplaceTheBest) {
  Opponent& o = Make(2);
  OpponentContext& ctx = o.Context(0);
  ctx.ResetBest();
  OppScorer& s = *ctx.Scorer();
  // The ball number only labels the offer, to show which one was kept.
  const auto offer = [&](double score, double tie, uint8_t ball) {
    s.score = score;
    s.tieValue = tie;
    ctx.evalIdea = ShotIdea{};
    ctx.evalIdea.objectBall = ball;
    ctx.KeepIfBest();
  };
  offer(0.5, 0.2, 1);
  offer(0.5, 0.2, 2);
  EXPECT_EQ(ctx.bestIdea.objectBall, 1);
  offer(0.5, 0.1, 3);
  EXPECT_EQ(ctx.bestIdea.objectBall, 3);
  // The tie value, where lower is better, counts only between equal scores: a perfect tie cannot
  // save 0.4, nor does a tie of 900 hold back 0.6.
  offer(0.4, 0.0, 4);
  EXPECT_EQ(ctx.bestIdea.objectBall, 3);
  offer(0.6, 900.0, 5);
  EXPECT_EQ(ctx.bestIdea.objectBall, 5);
}
