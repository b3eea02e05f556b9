// Position and defensive values, wins, re-racks and re-spots, snooker's and
// the carom games' frames, on hand-filled tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "match/game/SetupBallLayouts.h"
#include "tests/opponent/eval/EvalTestSupport.h"

using namespace evaltest;

namespace {

ShotIdea MakeIdeaFor(int32_t type, int32_t ball, int32_t pocket) {
  ShotIdea i;
  i.shotType = static_cast<uint8_t>(type);
  i.objectBall = static_cast<uint8_t>(ball);
  i.pocket = static_cast<uint8_t>(pocket);
  return i;
}

class PositionTest : public EvalTest {
 public:
  void SetUp() override {
    EvalTest::SetUp();
    geo.SetBall(0, 0, -20);
    eval.Prepare(profile, snap, 0);
  }
  NextShot Record(int32_t ball, double angle, double cut = 0.0, Vec2 aim = {0, 1}) {
    NextShot r;
    r.firstBall = ball;
    r.pocket = 3;
    r.score = std::cos(angle);
    r.firstCut = cut;
    r.aimDirection = aim;
    return r;
  }
  double Value(const NextShot& rec, int32_t type = IDEA_POT_STUN) {
    eval.SetIdea(Idea(type, 1, 3), stroke);
    eval.Prepare(profile, snap, 0);
    eval.PositionValue(snap, rec, snap.shotFlags);
    return eval.PositionValueResult();
  }
};

TEST_F(PositionTest, EmptyLeavesAndTheWindowCap) {
  NextShot none;
  EXPECT_DOUBLE_EQ(Value(none), 0.00002);  // no candidate at all
  none.score = 1.0;
  EXPECT_DOUBLE_EQ(Value(none), 0.00001);  // a candidate without a window
  geo.SetBall(1, 0, 20);                   // 40 radii away: no short-distance factor
  const double N = TargetWidth();
  // Every shape weight is 0 here: the cue ball's final direction weighs 0.6.
  EXPECT_NEAR(Value(Record(1, 0.05)), 5.0 / N * 0.05 * 0.6, 1e-12);
  EXPECT_NEAR(Value(Record(1, 0.2)), 5.0 / N * 0.1 * 0.6, 1e-12);
  EXPECT_NEAR(Value(Record(1, 0.9)), 5.0 / N * 0.1 * 0.6, 1e-12);
  // A record built by hand for a win: the window value, halved below speed 100.
  NextShot win;
  win.firstCut = -1.0;
  win.score = 0.2;
  EXPECT_DOUBLE_EQ(Value(win), 0.1);
  stroke.speed = 120;
  EXPECT_DOUBLE_EQ(Value(win), 0.2);
}

TEST_F(PositionTest, ACueBallNearACushionLosesValueOnlyWhenItMustShootAway) {
  geo.SetBall(1, 0, 20);
  const double open = Value(Record(1, 0.2));
  const double W = Geometry::Tables().table.width;
  geo.SetBall(0, W - 3.0, -20);  // 3 radii off the right cushion line
  geo.SetBall(1, W - 3.0 - 40.0 * 0.6, -20 + 40.0 * 0.8);
  const struct {
    Vec2 aim;
    double factor;
  } cases[] = {
      {{-1, 0}, 0.7},                                            // straight away from it
      {{-0.6, 0.8}, 0.6 * 0.7},                                  // w = 0.6
      {{0, 1}, 1.0},                                             // along the cushion
      {{-0.173648, std::sqrt(1.0 - 0.173648 * 0.173648)}, 1.0},  // at the limit: no loss
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Value(Record(1, 0.2, 0.0, c.aim)) / open, c.factor, 1e-6) << c.aim.x;
}

TEST_F(PositionTest, DefensiveValuesOfAHideAndOfNoBallLeft) {
  snap.gameType = GT_BANK_POOL;  // no game factor, no hide quality
  NextShot rec;
  const int32_t safety = IDEA_SAFETY;
  EXPECT_DOUBLE_EQ(Value(rec, safety), 0.033);  // nothing left to play
  rec.score = 1.0;
  EXPECT_DOUBLE_EQ(Value(rec, safety), 0.066);  // hidden: a hide
  const double N = TargetWidth();
  rec.score = std::cos(0.002);
  EXPECT_NEAR(Value(rec, safety), 0.033 - 4.0 / N * 0.002, 1e-12);
  rec.score = std::cos(0.0329 * N / 4.0 + 0.0005);  // angle x 4 / N above 0.0329
  EXPECT_DOUBLE_EQ(Value(rec, safety), 0.0001);
  snap.gameType = GT_STRAIGHT_POOL;  // x 2.5, and x (D / 100 + 0.5) with no ball: D = 100
  rec.score = 1000.0;
  EXPECT_NEAR(Value(rec, safety), 0.033 * 2.5 * 1.5, 1e-12);
  // With search-mode bit 0 a safety is judged by the shooter's position value.
  eval.SetIdea(Idea(safety, 1), stroke);
  eval.Prepare(profile, snap, 1);
  eval.PositionValue(snap, rec, 0);
  EXPECT_DOUBLE_EQ(eval.PositionValueResult(), 0.00002);
}

TEST_F(PositionTest, HideQualityWithOneBlockerStaysFinite) {
  snap.gameType = GT_NINE_BALL;
  geo.SetBall(0, 0, -20);
  geo.SetBall(5, 0, -10);
  geo.SetBall(1, 0, 0);
  geo.ComputeAllPocketWindows();
  eval.SetIdea(Idea(IDEA_SAFETY, 1), stroke);
  const int32_t list[] = {1};
  NextShot rec;
  eval.FindHittableBall(list, 1, &rec);
  EXPECT_EQ(rec.firstBall, 0);  // ball 1 is hidden behind ball 5
  const double q = eval.HideQuality(snap, 1);
  EXPECT_TRUE(std::isfinite(q));
  EXPECT_GE(q, 0.0);
  // Without the blocker ball 1 would have a pot from the cue ball: the hide is worth
  // 1 - 25 x its window angle (at least 0), times the distance factor.
  Geometry open;
  open.SetBall(0, 0, -20);
  open.SetBall(1, 0, 0);
  open.ComputeAllPocketWindows();
  NextShot best, second;
  ASSERT_EQ(open.BestPocketsForBall(1, &best, &second), 0);
  const double angle = std::min(std::acos(std::clamp(best.score, 0.0, 1.0)), 1.0);
  EXPECT_NEAR(q, std::max(1.0 - 25.0 * angle, 0.0) * (20.0 / 800.0 + 0.85), 1e-9);
  EXPECT_TRUE(geo.OnTable(5));  // the blocker is back
}

// ---- wins

TEST_F(PositionTest, WinningShotsTakeTheirWindowValues) {
  struct Case {
    const char* what;
    int32_t game;
    ShotIdea idea;
    std::function<void(PositionTest&)> set;
    double value;  // before halving for a slow stroke
  } const cases[] = {
      {"9-Ball: the nine as planned", GT_NINE_BALL, MakeIdeaFor(IDEA_POT_STUN, 9, 3),
       [](PositionTest& t) { t.Pocket(9, 3); }, 0.2},
      {"9-Ball: an extra money ball of the shooter's handicap", GT_NINE_BALL,
       MakeIdeaFor(IDEA_POT_STUN, 5, 3),
       [](PositionTest& t) {
         t.snap.ruleOption = 3;         // "Multiple Money Balls"
         t.snap.ruleOptionMask = 0x10;  // the 5
         t.Pocket(5, 3);
       },
       0.2},
      {"Rotation: two balls to 61", GT_ROTATION, MakeIdeaFor(IDEA_POT_STUN, 9, 3),
       [](PositionTest& t) {
         t.snap.scores[0] = 40;
         t.Pocket(9, 3);
         t.Pocket(12, 1);
       },
       0.025},
      {"3-Ball: the last ball", GT_THREE_BALL, MakeIdeaFor(IDEA_POT_STUN, 3, 3),
       [](PositionTest& t) { t.Pocket(3, 3); }, 0.2},
      {"Cribbage: the fifth cribbage", GT_CRIBBAGE, MakeIdeaFor(IDEA_POT_STUN, 14, 3),
       [](PositionTest& t) {
         t.snap.scores[0] = 4;
         t.snap.inningMask = 1;  // ball 1 earlier in the inning
         t.Pocket(14, 3);
       },
       0.2},
      {"8-ball: the eight", GT_EIGHT_BALL_WORLD, MakeIdeaFor(IDEA_POT_STUN, 8, 3),
       [](PositionTest& t) {
         t.snap.groupOwner = 1;
         t.Pocket(8, 3);
       },
       0.2},
      {"Straight Pool: the target reached", GT_STRAIGHT_POOL, MakeIdeaFor(IDEA_POT_STUN, 4, 3),
       [](PositionTest& t) {
         t.snap.scores[0] = 99;
         t.Pocket(4, 3);
       },
       0.2},
  };
  for (const Case& c : cases) {
    SetUp();
    for (int32_t b = 1; b <= 15; ++b) geo.SetBall(b, -21.0 + 3.0 * b, 20.0);
    if (c.game == GT_THREE_BALL)
      for (int32_t b = 1; b <= 2; ++b) geo.RemoveBall(b);
    if (c.game == GT_EIGHT_BALL_WORLD)
      for (int32_t b = 1; b <= 7; ++b) geo.RemoveBall(b);
    snap.gameType = static_cast<uint8_t>(c.game);
    c.set(*this);
    eval.Evaluate(profile, c.idea, stroke, snap, EVAL_STAYS, nullptr, 0);
    EXPECT_DOUBLE_EQ(eval.PositionValueResult(), c.value * 0.5) << c.what;
  }
}

// ---- slots put back

BallLayout EmptyLayout() {
  BallLayout l{};
  for (int32_t b = 0; b < kLayoutBalls; ++b) l.pos[b][0] = l.pos[b][1] = kLayoutUnused;
  return l;
}

// A rack of fifteen around the foot spot (0, 25), apex towards the head.
BallLayout RackLayout() {
  BallLayout l = EmptyLayout();
  int32_t n = 1;
  for (int32_t row = 0; row < 5; ++row)
    for (int32_t k = 0; k <= row; ++k, ++n) {
      l.pos[n][0] = (k - row / 2.0) * 2.01;
      l.pos[n][1] = 25.0 + row * 1.75;
    }
  return l;
}

// Snooker's colour spots, yellow to black.
BallLayout SpotLayout() {
  BallLayout l = EmptyLayout();
  const double spots[7][2] = {{0, 0}, {-8, -30}, {8, -30}, {0, -30}, {0, 0}, {0, 25}, {0, 44}};
  for (int32_t c = 1; c <= 6; ++c) {
    l.pos[c][0] = spots[c][0];
    l.pos[c][1] = spots[c][1];
  }
  return l;
}

TEST_F(PositionTest, TheStraightPoolRerackLeavesTheSlotsAsTheyWere) {
  BallLayout rack = RackLayout();
  snap.gameType = GT_STRAIGHT_POOL;
  geo.SetBall(0, 1.0, 24.0);  // where a racked ball would lie
  geo.SetBall(7, 10.0, -10.0);
  for (int32_t b = 1; b <= 15; ++b)
    if (b != 7) Pocket(b, 2);
  Hit(3);
  Vec2 before[kGeometryBalls];
  for (int32_t i = 0; i < kGeometryBalls; ++i) before[i] = geo.Ball(i);
  ShotIdea pot = Idea(IDEA_POT_STUN, 3, 2);
  pot.aimWindow = WindowOfAngle(0.04);
  eval.Evaluate(profile, pot, stroke, snap, EVAL_STAYS, &rack, 0);
  EXPECT_GT(eval.Score(), 0.0);
  for (int32_t i = 0; i < kGeometryBalls; ++i) EXPECT_VEC_NEAR(geo.Ball(i), before[i], 0.0);
  // The re-rack itself: ball 7 keeps the open table, the others fill the rack
  // with the apex (place 11) empty, and the cue ball leaves the rack.
  eval.SimulateRerack(snap, 7);
  EXPECT_VEC_NEAR(geo.Ball(11), Vec2({rack.pos[7][0], rack.pos[7][1]}), 1e-12);
  EXPECT_VEC_NEAR(geo.Ball(7), Vec2({10.0, -10.0}), 1e-12);
  EXPECT_VEC_NEAR(geo.Ball(0), Vec2({0.0, -0.75 * Geometry::Tables().table.length}), 1e-12);
}

TEST_F(PositionTest, APottedColourIsRespottedBeforeTheLeaveAndThenPutBack) {
  BallLayout spots = SpotLayout();
  snap.gameType = GT_SNOOKER;
  snap.ballCount = 22;
  snap.shotFlags = 0x8;  // a colour is on
  geo.SetBall(0, 0, 30);
  geo.SetBall(9, 5, 10);
  Hit(6);
  Pocket(6, 3);
  // Black's spot is covered: it goes to the highest free spot, pink's.
  geo.SetBall(12, 0.5, 44.0);
  Vec2 before[kGeometryBalls];
  for (int32_t i = 0; i < kGeometryBalls; ++i) before[i] = geo.Ball(i);
  ShotIdea pot = Idea(IDEA_POT_STUN, 6, 3);
  pot.aimWindow = WindowOfAngle(0.04);
  eval.Evaluate(profile, pot, stroke, snap, EVAL_STAYS, &spots, 0);
  for (int32_t i = 0; i < kGeometryBalls; ++i) EXPECT_VEC_NEAR(geo.Ball(i), before[i], 0.0);
  eval.RespotColour(6, &spots);
  EXPECT_VEC_NEAR(geo.Ball(6), Vec2({0.0, 25.0}), 0.0);
  eval.RespotColour(6, &spots);  // its own spot is still covered; pink's is its own now
  EXPECT_VEC_NEAR(geo.Ball(6), Vec2({0.0, 25.0}), 0.0);
}

// ---- snooker and the carom frame

TEST_F(PositionTest, SnookerAttackThatPassesScoresZeroWithTieZero) {
  snap.gameType = GT_SNOOKER;
  snap.ballCount = 22;
  geo.SetBall(9, 5, 10);
  Hit(9);
  ShotIdea pot = Idea(IDEA_POT_STUN, 9, 3);
  pot.aimWindow = WindowOfAngle(0.04);
  eval.Evaluate(profile, pot, stroke, snap, EVAL_TURN_PASSES, nullptr, 0);
  EXPECT_EQ(eval.Score(), 0.0);
  EXPECT_EQ(eval.TieValue(), 0.0);
  // The snooker score is a sum: a safety with a tiny make figure keeps 15 x its value.
  ShotIdea safety = Idea(IDEA_SAFETY, 9);
  safety.aimWindow = WindowOfAngle(0.0);
  eval.Evaluate(profile, safety, stroke, snap, EVAL_TURN_PASSES, nullptr, 0);
  EXPECT_EQ(eval.MakeFigureResult(), 0.0);
  EXPECT_GT(eval.Score(), 0.0);
  EXPECT_DOUBLE_EQ(eval.Score(), 15.0 * eval.PositionValueResult());
}

TEST_F(PositionTest, CaromLeavesAndWins) {
  snap.gameType = GT_THREE_CUSHION;
  snap.ballCount = 3;
  snap.targetScore = 10;
  geo.SetBall(0, 0, 0);
  geo.SetBall(1, -20, -48);
  geo.SetBall(2, 20, 48);  // about 104 apart
  Hit(1);
  Raw().second_hit = 2;
  Raw().rails_before_second = 3;
  ShotIdea carom = Idea(IDEA_CAROM_STUN, 1);
  carom.aimWindow = WindowOfAngle(0.02);
  eval.Evaluate(profile, carom, stroke, snap, EVAL_STAYS, nullptr, 0);
  const double d = 120.0 - std::hypot(40.0, 96.0);
  EXPECT_NEAR(eval.PositionValueResult(), (d / 240 + 0.5) * (d / 120 + 0.1), 1e-12);
  // One count: x (0.3 + 0.7); the score is not scaled by 1000.
  EXPECT_NEAR(eval.MakeFigureResult(), 0.1, 1e-12);
  EXPECT_NEAR(eval.Score(), eval.PositionValueResult() * 0.1, 1e-12);
  EXPECT_EQ(eval.TieValue(), 1.0);
  geo.SetBall(2, 30, 55);
  geo.SetBall(1, -30, -55);  // 115 and more apart: the floor of d (slots are plain numbers)
  eval.Evaluate(profile, carom, stroke, snap, EVAL_STAYS, nullptr, 0);
  EXPECT_NEAR(eval.PositionValueResult(), (5.0 / 240 + 0.5) * (5.0 / 120 + 0.1), 1e-12);
  snap.scores[0] = 9;  // the count wins the game
  eval.Evaluate(profile, carom, stroke, snap, EVAL_STAYS, nullptr, 0);
  EXPECT_EQ(eval.PositionValueResult(), 1.0);
  eval.Evaluate(profile, carom, stroke, snap, EVAL_TURN_PASSES, nullptr, 0);
  EXPECT_EQ(eval.Score(), 0.0);
  EXPECT_EQ(eval.TieValue(), 1.0);
}

}  // namespace

namespace {

TEST_F(PositionTest, EightBallGroupsAndTheEightsPockets) {
  snap.gameType = GT_EIGHT_BALL_WORLD;
  for (int32_t b = 1; b <= 15; ++b) geo.SetBall(b, -21.0 + 3.0 * b, 20.0);
  ShotIdea pot = Idea(IDEA_POT_STUN, 7, 3);
  pot.aimWindow = WindowOfAngle(0.04);
  // An open table: ball 7 alone gives the shooter 1-7, ball 15 alone 9-15.
  Pocket(7, 3);
  eval.Evaluate(profile, pot, stroke, snap, EVAL_STAYS, nullptr, 0);
  EXPECT_EQ(eval.GroupMask(), 0x00FE);
  geo.SetBall(7, 0, 20);
  ClearShot();
  Pocket(15, 3);
  pot.objectBall = 15;
  eval.Evaluate(profile, pot, stroke, snap, EVAL_STAYS, nullptr, 0);
  EXPECT_EQ(eval.GroupMask(), 0xFE00);

  // The shooter pots his last ball: the eight's open pockets follow the rule kind.
  profile.ideas = D_PLAYER_SHOT_IDEAS;  // no family search, which would reopen them
  snap.groupOwner = 1;
  for (int32_t b = 1; b <= 7; ++b) geo.RemoveBall(b);
  ClearShot();
  Hit(1);
  shot.pocketedMask = 1u << 1;
  pot.objectBall = 1;
  const struct {
    int32_t rule, ideaPocket;
    uint8_t open;
  } cases[] = {{4, 3, 0x30}, {3, 1, 0x04}, {1, 5, 0x20}, {0, 1, 0x3F}};
  for (const auto& c : cases) {
    snap.ruleVariant = c.rule;
    pot.pocket = static_cast<uint8_t>(c.ideaPocket);
    shot.ballPocket[1] = pot.pocket;
    geo.ComputeAllPocketWindows();
    eval.Evaluate(profile, pot, stroke, snap, EVAL_STAYS, nullptr, 0);
    ASSERT_EQ(eval.ShooterCount(), 1);
    EXPECT_EQ(geo.PocketClosedMask(8) & c.open, 0) << c.rule;
    EXPECT_EQ(geo.PocketClosedMask(8) | c.open, 0x3F) << c.rule;
  }
}

TEST_F(PositionTest, NineBallPushOutLeaves) {
  snap.gameType = GT_NINE_BALL;
  snap.ballCount = 10;
  geo.SetBall(0, 0, -20);
  geo.SetBall(2, 0, 0);
  geo.SetBall(9, 15, 30);
  ShotIdea push = Idea(IDEA_PUSH_OUT, 2);  // the ball on is the push-out's object ball
  // Hidden behind another ball: 0.00001 times the push-out's figure 0.001.
  geo.SetBall(5, 0, -10);
  eval.Evaluate(profile, push, stroke, snap, EVAL_STAYS, nullptr, 0);
  EXPECT_DOUBLE_EQ(eval.PositionValueResult(), 0.00001);
  EXPECT_DOUBLE_EQ(eval.Score(), 0.001 * 0.00001 * 1000.0);
  EXPECT_GE(eval.BlockerCount(), 1);
  // Visible with a pot: the push-out value (1 - cut) x (distance + 10) / 110.
  geo.RemoveBall(5);
  NextShot best, second;
  geo.ComputePocketWindows(2);
  ASSERT_EQ(geo.BestPocketsForBall(2, &best, &second), 0);
  eval.Evaluate(profile, push, stroke, snap, EVAL_STAYS, nullptr, 0);
  EXPECT_NEAR(eval.PositionValueResult(), (1.0 - best.firstCut) * 30.0 / 110.0, 1e-12);
  // ... and nothing when the push-out struck the ball on after all.
  Hit(2);
  eval.Evaluate(profile, push, stroke, snap, EVAL_STAYS, nullptr, 0);
  EXPECT_EQ(eval.PositionValueResult(), 0.0);
}

}  // namespace

namespace {

TEST_F(PositionTest, OnePocketPlaysTheNextShotIntoTheShootersPocketOnly) {
  // Ball 2 lies straight in front of the foot-right pocket (3) and far from pocket 2.
  geo.SetBall(0, 10, 20);
  geo.SetBall(2, 17, 35);
  geo.SetBall(9, -15, -30);
  geo.SetBall(4, -20, -40);
  ShotIdea pot = Idea(IDEA_POT_STUN, 1, 3);
  pot.aimWindow = WindowOfAngle(0.04);
  Hit(1);
  Pocket(1, 3);
  snap.gameType = GT_BASIC_POCKET;
  eval.Evaluate(profile, pot, stroke, snap, EVAL_STAYS, nullptr, 0);
  const double basic = eval.PositionValueResult();
  snap.gameType = GT_ONE_POCKET;
  snap.allowedPockets = 1 << 3;
  eval.Evaluate(profile, pot, stroke, snap, EVAL_STAYS, nullptr, 0);
  EXPECT_GT(eval.PositionValueResult(), 1e-4);
  EXPECT_NEAR(eval.PositionValueResult(), basic, basic * 0.2);  // the same next shot (less the zone bonus)
  snap.allowedPockets = 1 << 5;  // the right side pocket: every ball would have to come back
  eval.Evaluate(profile, pot, stroke, snap, EVAL_STAYS, nullptr, 0);
  EXPECT_LT(eval.PositionValueResult(), 1e-4);
}

TEST_F(PositionTest, CowboyAndEnglishBilliardsScoreTheirPointsInTheCaromFrame) {
  geo.SetBall(0, 0, 0);
  geo.SetBall(1, 0, 10);
  geo.SetBall(3, 10, 10);
  geo.SetBall(5, -10, 10);
  ShotIdea idea = Idea(IDEA_POT_STUN, 3, 2);
  idea.aimWindow = WindowOfAngle(0.02);
  snap.gameType = GT_COWBOY;
  snap.targetScore = 101;
  Hit(3);
  Pocket(3, 2);
  Raw().cue_contact_count = 2;  // the 3 down and a carom on two balls: 4 points
  EXPECT_EQ(eval.CaromPoints(snap), 4);
  eval.SetIdea(idea, stroke);
  ASSERT_EQ(eval.CheckResult(snap, 0), EVAL_STAYS);
  eval.Evaluate(profile, idea, stroke, snap, EVAL_STAYS, nullptr, 0);
  const double n4 = eval.MakeFigureResult();
  Raw().cue_contact_count = 1;  // the 3 alone
  eval.Evaluate(profile, idea, stroke, snap, EVAL_STAYS, nullptr, 0);
  EXPECT_NEAR(n4 / eval.MakeFigureResult(), (0.3 * 4 + 0.7) / (0.3 * 3 + 0.7), 1e-12);
  EXPECT_GT(eval.Score(), 0.0);
  snap.scores[0] = 99;  // 3 points would pass 100: void
  EXPECT_EQ(eval.CaromPoints(snap), -1);

  ClearShot();
  snap.gameType = GT_ENGLISH_BILLIARDS;
  snap.scores[0] = 0;
  const struct {
    const char* what;
    uint32_t pocketed;
    int32_t first, contacts, points;
  } cases[] = {
      {"pot white", 1u << 1, 1, 1, 2}, {"pot red", 1u << 2, 2, 1, 3},
      {"in-off red", 1u, 2, 1, 3},     {"in-off white", 1u, 1, 1, 2},
      {"cannon", 0, 1, 2, 2},          {"cannon and pot red", 1u << 2, 1, 2, 5},
      {"a miss of both", 0, 1, 1, 0},
  };
  for (const auto& c : cases) {
    shot.pocketedMask = c.pocketed;
    Raw().first_hit = c.first;
    Raw().cue_contact_count = c.contacts;
    EXPECT_EQ(eval.CaromPoints(snap), c.points) << c.what;
  }
}

}  // namespace

namespace {

TEST_F(PositionTest, AScoreDoesNotDependOnTheCandidateBeforeIt) {
  snap.gameType = GT_SNOOKER;
  snap.ballCount = 22;
  snap.shotFlags = 0x8;  // a colour is on
  snap.scores[0] = 40;
  for (int32_t c = 1; c <= 6; ++c) geo.SetBall(c, -15.0 + 5.0 * c, 30);
  geo.SetBall(9, 5, 10);
  ShotIdea kick = Idea(IDEA_KICK_POT, 4, 3);
  kick.aimWindow = WindowOfAngle(0.04);
  kick.distance = 20;
  ShotIdea safety = Idea(IDEA_SAFETY, 4);
  safety.aimWindow = WindowOfAngle(0.04);
  Hit(4);
  EvalShot fresh(&geo, &shot, &ideas);
  fresh.Evaluate(profile, kick, stroke, snap, EVAL_STAYS, nullptr, 0);
  // The same evaluator after another candidate, with other scores in its snapshot.
  GameSnapshot other = snap;
  other.scores[0] = 0;
  other.scores[1] = 70;
  eval.Evaluate(profile, safety, stroke, other, EVAL_TURN_PASSES, nullptr, 0);
  eval.Evaluate(profile, kick, stroke, snap, EVAL_STAYS, nullptr, 0);
  EXPECT_DOUBLE_EQ(eval.Score(), fresh.Score());
  EXPECT_GT(eval.Score(), 0.0);
}

}  // namespace
