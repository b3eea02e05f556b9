// The make figure, the score frame and the balls-to-win counters on hand-filled
// candidates.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/opponent/eval/EvalTestSupport.h"

using namespace evaltest;

namespace {

// The tests drive the evaluator directly, with shot outcomes written into shared fixture fields
// (profile, snap, geo, stroke, shot) instead of being simulated. The first group multiplies an
// aiming window by an execution factor, or takes a fixed figure for hits, kicks and push-outs. The
// second feeds that figure and a given result code through Evaluate, where the score is the figure
// times the position value times 1000. The last compares how many balls each side still needs.
// SetIdea has to come before MakeFigure or Evaluate, and the accessors report on the latest call.
constexpr double kHalfPi = M_PI / 2.0;

class MakeFigureTest : public EvalTest {
 protected:
  // The make figure of an idea with the given window angle.
  double Figure(ShotIdea idea, double angle = 0.04) {
    // The window is always overwritten on the local copy, 0.04 by default, so a caller cannot pass
    // an idea whose aimWindow carries other data through here. The kicks off two and three rails
    // therefore call SetIdea and MakeFigure themselves. Running Prepare on each call hands over
    // whatever the test has just changed in profile or snap.
    idea.aimWindow = WindowOfAngle(angle);
    eval.Prepare(profile, snap, 0);
    eval.SetIdea(idea, stroke);
    return eval.MakeFigure(idea);
  }
};

TEST_F(MakeFigureTest, WindowIsCappedAtFiveHundredthsAndScaledByThePocketWidth) {
  const ShotIdea safety = Idea(IDEA_SAFETY, 1);
  const double N = TargetWidth();
  // With 0.04 the figure is 0.2 / N. From 0.05 upwards it stays at 0.25 / N, while WindowCosine
  // still reports the plain cosine of the angle.
  EXPECT_NEAR(Figure(safety, 0.04), 0.04 * 5.0 / N, 1e-12);
  EXPECT_NEAR(eval.WindowCosine(), std::cos(0.04), 1e-12);
  EXPECT_NEAR(Figure(safety, 0.05), 0.05 * 5.0 / N, 1e-12);
  EXPECT_NEAR(Figure(safety, 0.5), 0.05 * 5.0 / N, 1e-12);
  EXPECT_EQ(Figure(safety, 0.0), 0.0);  // parallel limits: nothing to aim at
  // Limits pointing apart (cosine below 0) count as the widest window.
  EXPECT_NEAR(Figure(safety, 2.5), 0.05 * 5.0 / N, 1e-12);
  // In the carom games the width factor is 1: the window counts five times.
  snap.gameType = GT_THREE_CUSHION;
  EXPECT_NEAR(Figure(Idea(IDEA_CAROM_STUN, 1), 0.02), 0.1, 1e-12);
}

TEST_F(MakeFigureTest, FixedFiguresOfPushOutsHitsAndKicks) {
  ShotIdea idea = Idea(IDEA_PUSH_OUT, 1);
  EXPECT_DOUBLE_EQ(Figure(idea), 0.001);
  // No window is measured for a push-out, so the cosine stays at 1000, a value no real cosine can
  // have.
  EXPECT_EQ(eval.WindowCosine(), 1000.0);
  idea = Idea(IDEA_HIT, 1);
  idea.distance = 20.0;
  // The figure falls with distance: 1 / (1000 * 20).
  EXPECT_DOUBLE_EQ(Figure(idea), 1.0 / 20000.0);
  idea.distance = 0.0;  // a guarded divisor, never infinite
  EXPECT_TRUE(std::isfinite(Figure(idea)));
  idea = Idea(IDEA_KICK_HIT, 1);
  idea.cueBallPosition = {0, 0};
  // A 3-4-5 triangle, so the leg from the cue ball to the rail is exactly 5.
  idea.railContact = {3, 4};
  EXPECT_DOUBLE_EQ(Figure(idea), 1.0 / 2500.0);
  idea.shotType = IDEA_KICK_TWO_RAIL;
  // For kicks aimWindow holds rail contacts rather than aiming limits. The path runs (0,0) to
  // (3,4) to (3,10), with legs of 5 and 6, so the divisor is 100 * 11.
  idea.aimWindow = {{0, 0}, {3, 10}};  // second contact point in the second slot
  eval.SetIdea(idea, stroke);
  EXPECT_DOUBLE_EQ(eval.MakeFigure(idea), 1.0 / (100.0 * (5.0 + 6.0)));
  idea.shotType = IDEA_KICK_THREE_RAIL;
  // The third contact sits in the first slot and the second contact stays in the second slot. The
  // legs are 5, 6 and 4, and the divisor per unit doubles to 200, which gives 1 / 3000.
  idea.aimWindow = {{3, 14}, {3, 10}};
  eval.SetIdea(idea, stroke);
  EXPECT_DOUBLE_EQ(eval.MakeFigure(idea), 1.0 / (200.0 * (5.0 + 6.0 + 4.0)));
}

TEST_F(MakeFigureTest, ExecutionFactorPerShotKindAndStroke) {
  // For kicks and for pots by distance a weight of 1 costs nothing and only the excess counts:
  // kick 1.4 gives 0.2 - 0.2 * 0.4 = 0.12. A higher weight means a weaker player.
  profile.kick = 1.4;
  profile.short_ = 1.2;
  profile.medium = 1.6;
  profile.long_ = 2.0;
  profile.combo = 1.5;
  profile.masse = 1.2;
  profile.jump = 1.4;
  profile.bank = 1.2;
  profile.jack_up = 1.0;
  struct Case {
    const char* what;
    std::function<void(ShotIdea&, PlannedStroke&, OpponentProfile&)> set;
    double e;
  };
  // The expected values are left as products so that each penalty can be seen. The distance bands
  // begin exactly at 24 and 48, which is why 23.9 still uses short_ and 24.0 already uses medium.
  const Case cases[] = {
      {"safety", [](ShotIdea& i, PlannedStroke&, OpponentProfile&) { i.shotType = IDEA_SAFETY; }, 1.0},
      {"one-rail kick", [](ShotIdea& i, PlannedStroke&, OpponentProfile&) { i.shotType = IDEA_KICK; },
       0.2 - 0.2 * 0.4},
      {"kick floor",
       [](ShotIdea& i, PlannedStroke&, OpponentProfile& p) {
         i.shotType = IDEA_KICK;
         // The formula would give 0.2 - 0.2 * 2.0 = -0.2, so the floor of 0.001 takes over and the
         // factor stays positive.
         p.kick = 3.0;
       },
       0.001},
      {"short pot", [](ShotIdea& i, PlannedStroke&, OpponentProfile&) { i.distance = 23.9; },
       1.0 - 0.25 * 0.2},
      {"medium pot at 24", [](ShotIdea& i, PlannedStroke&, OpponentProfile&) { i.distance = 24.0; },
       1.0 - 0.25 * 0.6},
      {"long pot at 48", [](ShotIdea& i, PlannedStroke&, OpponentProfile&) { i.distance = 48.0; },
       1.0 - 0.25 * 1.0},
      {"combination",
       [](ShotIdea& i, PlannedStroke&, OpponentProfile&) {
         i.shotType = IDEA_COMBO_STUN;
         i.factor = 0.6;
       },
       0.5 * (1.0 - 1.75 * 0.4) * (1.0 - 0.25 * 1.2)},
      {"masse", [](ShotIdea& i, PlannedStroke&, OpponentProfile&) { i.shotType = IDEA_MASSE; },
       0.016 - 0.012},
      {"masse of a weak player",
       [](ShotIdea& i, PlannedStroke&, OpponentProfile& p) {
         i.shotType = IDEA_MASSE;
         p.masse = 1.6;
       },
       0.001},
      {"jump",
       [](ShotIdea& i, PlannedStroke& s, OpponentProfile& p) {
         i.shotType = IDEA_JUMP;
         s.buttAngle = 0.3;
         // Even with a jack_up weight of 0 the elevation costs 0.3 / kHalfPi, about 0.19, so this
         // term does not depend on that weight. The result is 0.9 * 0.609, about 0.548.
         p.jack_up = 0.0;
       },
       (1.0 - 0.25 * 0.4) * (0.8 - 0.3 / kHalfPi)},
      {"bank", [](ShotIdea& i, PlannedStroke&, OpponentProfile&) { i.shotType = IDEA_BANK_FOLLOW; },
       (1.0 - 0.25 * 0.2) * (0.5 - 0.25 * 0.2)},
      {"kick pot", [](ShotIdea& i, PlannedStroke&, OpponentProfile&) { i.shotType = IDEA_KICK_POT; },
       0.3 - 0.25 * 0.4},
      {"cue elevated to the vertical",
       [](ShotIdea& i, PlannedStroke& s, OpponentProfile&) {
         i.shotType = IDEA_SAFETY;
         // A vertical cue would use up the whole factor at jack_up 1.0; the floor of 0.0001
         // remains.
         s.buttAngle = kHalfPi;
       },
       0.0001},
      {"side spin",
       [](ShotIdea& i, PlannedStroke& s, OpponentProfile& p) {
         i.shotType = IDEA_SAFETY;
         i.sideOffset = 0.3;
         // The penalty follows the stroke's offset, not the idea's 0.3: 0.33 is half of 0.66,
         // giving the 0.5. Here the whole english weight counts, not its excess over 1, so the
         // factor is 0.4.
         s.sideOffset = 0.33;
         p.english = 1.2;
       },
       1.0 - 1.2 * 0.5},
      {"draw",
       [](ShotIdea& i, PlannedStroke& s, OpponentProfile& p) {
         i.shotType = IDEA_SAFETY;
         i.verticalOffset = 0.4;
         // Positive vertical offsets are draw and negative ones follow. Half of 0.66 at weight 1.5
         // costs 0.5 * 0.5 * 1.5 = 0.375, leaving 0.625.
         s.verticalOffset = 0.33;
         p.draw = 1.5;
       },
       1.0 - 0.5 * 0.5 * 1.5},
      {"follow",
       [](ShotIdea& i, PlannedStroke& s, OpponentProfile& p) {
         i.shotType = IDEA_SAFETY;
         i.verticalOffset = -0.4;
         // The full 0.66 at weight 3.0 would give 1 - 0.5 * 3.0 = -0.5, so the floor of 0.1
         // applies.
         s.verticalOffset = -0.66;
         p.follow = 3.0;
       },
       0.1},
      {"speed 100",
       [](ShotIdea& i, PlannedStroke& s, OpponentProfile&) { i.shotType = IDEA_SAFETY, s.speed = 100; }, 1.0},
      {"speed 101",
       [](ShotIdea& i, PlannedStroke& s, OpponentProfile& p) {
         i.shotType = IDEA_SAFETY;
         // Only the speed above 100 is charged, one unit here: 2.0 * 1 / 1000, leaving 0.998.
         s.speed = 101;
         p.high_velocity = 2.0;
       },
       1.0 - 2.0 / 1000.0},
      {"cut into a side pocket",
       [](ShotIdea& i, PlannedStroke& s, OpponentProfile&) {
         i.distance = 10;
         i.pocket = POCKET_SIDE_RIGHT;
         // The sideways part 0.5 is squared to 0.25 and set against 0.4096, which is 0.64 squared,
         // leaving a shortfall of about 0.39. Speed 80 scales this by 30 / 75, so the pocket term
         // is about 0.844 and the whole factor about 0.802. Staying below 100 keeps the high-speed
         // penalty out.
         i.objectDirection = {0.5, 0.866};
         s.speed = 80;
       },
       (1.0 - 0.25 * 0.2) * (1.0 - (1.0 - 0.25 / 0.4096) * 30.0 / 75.0)},
      {"the same cut mirrored into the left side pocket",
       [](ShotIdea& i, PlannedStroke& s, OpponentProfile&) {
         i.distance = 10;
         i.pocket = POCKET_SIDE_LEFT;
         i.objectDirection = {-0.5, 0.866};
         s.speed = 80;
       },
       (1.0 - 0.25 * 0.2) * (1.0 - (1.0 - 0.25 / 0.4096) * 30.0 / 75.0)},
      {"a corner pocket never takes the side-pocket penalty",
       [](ShotIdea& i, PlannedStroke& s, OpponentProfile&) {
         i.distance = 10;
         i.pocket = 1;
         // With no sideways part at all this would be the worst angle for a side pocket. Only the
         // short distance and the 20 units above speed 100 are charged: 0.95 * 0.98 = 0.931.
         i.objectDirection = {0.0, -1.0};
         s.speed = 120;
       },
       (1.0 - 0.25 * 0.2) * (1.0 - 20.0 / 1000.0)},
      {"reverse side, neutral weight",
       [](ShotIdea& i, PlannedStroke& s, OpponentProfile&) {
         i.shotType = IDEA_SAFETY;
         s.sideOffset = -0.5;
       },
       1.0},
      {"reverse side, weight below 1",
       [](ShotIdea& i, PlannedStroke& s, OpponentProfile& p) {
         i.shotType = IDEA_SAFETY;
         s.sideOffset = -0.5;
         // The factor moves half way from 1 towards the weight: 0.5 gives 0.75 here, and 1.5 gives
         // 1.25 in the next case.
         p.reverse_english = 0.5;
       },
       0.75},
      {"reverse side, weight above 1",
       [](ShotIdea& i, PlannedStroke& s, OpponentProfile& p) {
         i.shotType = IDEA_SAFETY;
         s.sideOffset = -0.5;
         p.reverse_english = 1.5;
       },
       1.25},
  };
  // Cases change the profile, so each one starts again from this copy, a fresh stroke and a fresh
  // idea; otherwise one case's weights would leak into the next.
  const OpponentProfile base = profile;
  for (const Case& c : cases) {
    profile = base;
    stroke = PlannedStroke{};
    ShotIdea idea = Idea(IDEA_POT_STUN, 1, 3);
    c.set(idea, stroke, profile);
    // Dividing by the plain window part leaves just the factor inside the make figure. It is
    // compared alongside ExecutionFactor, which must be read after Figure has run.
    const double window = Figure(idea, 0.04) / (0.04 * 5.0 / TargetWidth());
    EXPECT_NEAR(eval.ExecutionFactor(), c.e, 1e-9) << c.what;
    EXPECT_NEAR(window, c.e, 1e-9) << c.what;
  }
}

// ---- the score frame

class ScoreFrameTest : public EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    snap.gameType = GT_STRAIGHT_POOL;
    geo.SetBall(0, 0, 0);
    geo.SetBall(1, 0, 20);
    geo.SetBall(2, 10, 30);
    geo.SetBall(3, -10, -30);
  }
  void Run(const ShotIdea& idea, int32_t result) {
    // The result code is passed in by the caller, so no CheckResult or simulated shot is needed
    // beforehand.
    eval.SetIdea(idea, stroke);
    eval.Evaluate(profile, idea, stroke, snap, result, nullptr, 0);
  }
};

TEST_F(ScoreFrameTest, AnAttackThatPassesTheTurnScoresNothingButKicksKeepTheirFixedValues) {
  ShotIdea pot = Idea(IDEA_POT_STUN, 1, 3);
  pot.aimWindow = WindowOfAngle(0.04);
  Run(pot, EVAL_TURN_PASSES);
  EXPECT_EQ(eval.PositionValueResult(), 0.0);
  EXPECT_EQ(eval.Score(), 0.0);
  // The tie value is still the window's cosine although the score is zero.
  EXPECT_NEAR(eval.TieValue(), std::cos(0.04), 1e-12);

  ShotIdea kick = Idea(IDEA_KICK_HIT, 1);
  kick.cueBallPosition = {0, 0};
  kick.railContact = {0, 40};
  struct Case {
    int32_t game, type, result;
    double position;
  } const cases[] = {
      {GT_STRAIGHT_POOL, IDEA_KICK_HIT, 1, 1e-7},          {GT_STRAIGHT_POOL, IDEA_KICK_POT, 1, 1e-7},
      {GT_STRAIGHT_POOL, IDEA_KICK_TWO_RAIL, 1, 3e-5},     {GT_CRIBBAGE, IDEA_KICK_TWO_RAIL, 1, 0.0},
      {GT_BOWLLIARDS, IDEA_KICK_THREE_RAIL, 1, 0.0},       {GT_STRAIGHT_POOL, IDEA_KICK_HIT, 0, 1.5e-7},
      {GT_STRAIGHT_POOL, IDEA_KICK_THREE_RAIL, 0, 1.6e-7}, {GT_NINE_BALL, IDEA_KICK_POT, 0, 1.6e-7},
  };
  for (const Case& c : cases) {
    snap.gameType = static_cast<uint8_t>(c.game);
    kick.shotType = static_cast<uint8_t>(c.type);
    // One window serves all the kick kinds, since the score is checked against the evaluator's own
    // make figure and not a fixed number.
    kick.aimWindow = {{0, 40}, {20, 40}};
    Run(kick, c.result);
    EXPECT_DOUBLE_EQ(eval.PositionValueResult(), c.position) << c.game << " " << c.type;
    EXPECT_DOUBLE_EQ(eval.Score(), eval.MakeFigureResult() * c.position * 1000.0) << c.game << " " << c.type;
  }
}

TEST_F(ScoreFrameTest, SafetiesAreWeightedByTheProfileAndBankPoolTakesAHundredth) {
  ShotIdea safety = Idea(IDEA_SAFETY, 1);
  safety.aimWindow = WindowOfAngle(0.04);
  shot.firstBall = 1;
  profile.safety = 2.0;
  Run(safety, EVAL_TURN_PASSES);
  const double plain = eval.MakeFigureResult() * eval.PositionValueResult() * 1000.0;
  // Without this guard a position value of zero would let the weight comparisons below pass as 0
  // == 0.
  ASSERT_GT(plain, 0.0);
  EXPECT_DOUBLE_EQ(eval.Score(), plain * 2.0);
  for (int32_t game : {GT_BANK_POOL, GT_HONOLULU}) {
    snap.gameType = static_cast<uint8_t>(game);
    Run(safety, EVAL_TURN_PASSES);
    EXPECT_DOUBLE_EQ(eval.Score(), eval.MakeFigureResult() * eval.PositionValueResult() * 1000.0 * 0.01 * 2.0)
        << game;
  }
}

TEST_F(ScoreFrameTest, GameTypesWithoutAnEvaluationNeverChangeScoreOrTieValue) {
  ShotIdea pot = Idea(IDEA_POT_STUN, 1, 3);
  pot.aimWindow = WindowOfAngle(0.04);
  for (int32_t game : {29, 30, 40}) {
    snap.gameType = static_cast<uint8_t>(game);
    Run(pot, EVAL_STAYS);
    EXPECT_EQ(eval.Score(), 0.0) << game;
    EXPECT_EQ(eval.TieValue(), 1000.0) << game;
  }
}

TEST_F(ScoreFrameTest, UnplayedHitsScoreTheirFixedValues) {
  // Bit n stands for ball n, so 0x6 marks balls 1 and 2. ScoreUnplayed has to clear this leftover,
  // since no shot was played.
  shot.pocketedMask = 0x6;
  eval.ScoreUnplayed(snap, IDEA_HIT_CLEAR);
  EXPECT_EQ(eval.Score(), 2e-8);
  EXPECT_EQ(shot.pocketedMask, 0u);
  eval.ScoreUnplayed(snap, IDEA_HIT);
  EXPECT_EQ(eval.Score(), 1e-8);
  EXPECT_EQ(eval.TieValue(), 1000.0);
  EXPECT_EQ(eval.MakeFigureResult(), 0.0);
}

// ---- balls to win

TEST_F(EvalTest, BallsToWinPerFamily) {
  auto place = [&](std::initializer_list<int32_t> balls) {
    // Starts at 1 so that the cue ball, number 0, keeps its place.
    for (int32_t i = 1; i < kGeometryBalls; ++i) geo.RemoveBall(i);
    int32_t k = 0;
    for (int32_t b : balls) geo.SetBall(b, -20.0 + 3.0 * k++, 10.0);
  };
  auto counts = [&]() { return std::make_pair(eval.ShooterCount(), eval.OpponentCount()); };
  using P = std::pair<int32_t, int32_t>;

  snap.gameType = GT_STRAIGHT_POOL;
  // 97 points leave the shooter 3 short of 100, while 20 points give a count of 5 rather than 80.
  snap.scores[0] = 97;
  snap.scores[1] = 20;
  eval.CountBallsToWin(snap);
  EXPECT_EQ(counts(), P(3, 5));
  shot.pocketedMask = 1u << 4;  // the shot pocketed a ball: one fewer needed
  eval.CountBallsToWin(snap);
  EXPECT_EQ(counts(), P(2, 5));
  shot.pocketedMask = 0;

  snap.gameType = GT_NINE_BALL;
  // Only balls up to the game's number count: 2, 5 and 9 in 9-ball, with the 12 ignored, and 2 and
  // 5 in 6-ball.
  place({2, 5, 9, 12});
  eval.CountBallsToWin(snap);
  EXPECT_EQ(counts(), P(3, 3));
  snap.gameType = GT_SIX_BALL;
  eval.CountBallsToWin(snap);
  EXPECT_EQ(counts(), P(2, 2));

  // Rotation: balls taken in ascending number until the points reach 61.
  snap.gameType = GT_ROTATION;
  snap.scores[0] = 40;  // needs 21: 2 + 5 + 9 + 12 reaches it at the fourth ball
  snap.scores[1] = 54;  // needs 7: 2 + 5
  place({2, 5, 9, 12, 15});
  eval.CountBallsToWin(snap);
  EXPECT_EQ(counts(), P(4, 2));
  snap.scores[1] = 60;  // the target drops to 60 for the shooter
  // 2 + 5 + 9 is exactly 16, and reaching the target is enough. Against 61 the shooter would need
  // 17 and so a fourth ball.
  snap.scores[0] = 44;  // needs 16: 2 + 5 + 9
  eval.CountBallsToWin(snap);
  EXPECT_EQ(counts().first, 3);

  // 8-ball: open table gives the shooter the smaller group; a pass swaps them.
  snap.gameType = GT_EIGHT_BALL_WORLD;
  snap.groupOwner = 0;
  // Each side also needs the 8: the low group is 3 + 1 = 4 balls, the high group 1 + 1 = 2.
  place({1, 2, 3, 8, 9});
  eval.CountBallsToWin(snap);
  EXPECT_EQ(counts(), P(2, 4));
  snap.groupOwner = 1;  // the shooter (player 0) owns 1-7
  eval.CountBallsToWin(snap);
  EXPECT_EQ(counts(), P(4, 2));
  eval.SetIdea(Idea(IDEA_POT_STUN, 1, 0), stroke);
  shot.firstBall = 0;
  ASSERT_EQ(eval.CheckResult(snap, 0), EVAL_UNWANTED);  // a result code other than 0 swaps
  eval.CountBallsToWin(snap);
  EXPECT_EQ(counts(), P(2, 4));
  // Sets the idea afresh so that the unwanted result above does not swap the counts checked below.
  eval.SetIdea(Idea(IDEA_POT_STUN, 1, 0), stroke);

  snap.gameType = GT_CRIBBAGE;
  // Every point missing to 5 takes two balls: (5 - 2) * 2 = 6 and (5 - 4) * 2 = 2.
  snap.scores[0] = 2;
  snap.scores[1] = 4;
  eval.CountBallsToWin(snap);
  EXPECT_EQ(counts(), P(6, 2));

  snap.gameType = GT_FOUR_BALL;
  eval.CountBallsToWin(snap);
  EXPECT_EQ(counts(), P(1, 1));
  // A game type the counters do not know leaves no stale counts.
  snap.gameType = GT_ONE_POCKET;
  eval.CountBallsToWin(snap);
  EXPECT_EQ(counts(), P(0, 0));
}

TEST_F(EvalTest, SnookerBallsToWinCountTheFewestBallsThatPutThePlayerOutOfReach) {
  snap.gameType = GT_SNOOKER;
  snap.ballCount = 22;
  using P = std::pair<int32_t, int32_t>;
  // Colours phase, pink and black left (13 points).
  geo.SetBall(5, 0, 30);
  // A colour is worth its ball number plus one, so ball 5 is the pink at 6 points and ball 6 the
  // black at 7.
  geo.SetBall(6, 0, 40);
  snap.shotFlags = 0x10;
  struct Case {
    int16_t own, other;
    P counts;
    int32_t margin;
  } const cases[] = {
      {50, 40, {1, 2}, 3},   // pink (6) puts 56 beyond 40 + 7; the other needs both
      {60, 40, {0, 2}, -7},  // out of reach already: the frame is won
      {40, 40, {2, 2}, 13},  // level: pink alone leaves 46 against a possible 47
  };
  for (const Case& c : cases) {
    snap.scores[0] = c.own;
    snap.scores[1] = c.other;
    eval.CountBallsToWin(snap);
    EXPECT_EQ(std::make_pair(eval.ShooterCount(), eval.OpponentCount()), c.counts) << c.own << "-" << c.other;
    // The margin is the points left plus the other score minus the own one: 13 + 40 - 50 = 3. It
    // turns negative once the other player cannot catch up.
    EXPECT_EQ(eval.SnookerMargin(), c.margin) << c.own << "-" << c.other;
  }
  // Reds on: 2 reds (16 with their blacks) and the colours (27): 43 left.
  snap.shotFlags = 0;
  // Also moves the pink and black placed earlier; balls from 7 upwards are the reds.
  for (int32_t c = 1; c <= 6; ++c) geo.SetBall(c, -15.0 + 5.0 * c, 30);
  geo.SetBall(7, 0, 10);
  geo.SetBall(8, 3, 10);
  snap.scores[0] = 30;
  snap.scores[1] = 20;
  eval.CountBallsToWin(snap);
  // 30 + 8 > 20 + 35 fails, + 16 = 46 > 20 + 27 fails, then yellow 48 > 45 holds.
  EXPECT_EQ(eval.ShooterCount(), 3);
  // In the count above a red together with its black is one step, so two reds and the yellow make
  // 3.
  EXPECT_EQ(eval.SnookerMargin(), 43 + 20 - 30);
  // The counts follow the shooter, not the player slots.
  snap.shooter = 1;
  // Player 0 with 30 points is now the opponent, so the 3 found before moves to the other counter,
  // and the margin becomes 53 from the side of the player with 20.
  snap.nextPlayer = 0;
  eval.CountBallsToWin(snap);
  EXPECT_EQ(eval.OpponentCount(), 3);
  EXPECT_EQ(eval.SnookerMargin(), 43 + 30 - 20);
}

}  // namespace
