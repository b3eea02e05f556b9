// The top skill plays real shots: seeded straight shots and an easy 9-Ball
// rack, searched with the evaluation and struck through the headless match.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/geRandom.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "opponent/geometry/Geometry.h"
#include "opponent/search/Opponent.h"
#include "tests/support/HeadlessMatch.h"

namespace {

constexpr int kChampion = 117;

// Ball b straight in front of pocket k at distance d, the cue ball e behind it.
void StraightShot(int b, int k, double d, double e, double sideways) {
  const Vec2 p = Geometry::Tables().table.pocketCenters[k];
  // Corners along their bisector, sides straight across.
  Vec2 u{p.x > 0 ? 1.0 : -1.0, p.y > 0 ? 1.0 : -1.0};
  if (k >= 4) u = {p.x > 0 ? 1.0 : -1.0, 0.0};
  const double l = std::hypot(u.x, u.y);
  u = {u.x / l, u.y / l};
  const Vec2 n{-u.y, u.x};
  const Vec2 ball{p.x - u.x * d + n.x * sideways, p.y - u.y * d + n.y * sideways};
  rhtest::HeadlessMatch::Put(b, ball.x, ball.y);
  rhtest::HeadlessMatch::Put(0, ball.x - u.x * e, ball.y - u.y * e);
}

}  // namespace

TEST(SearchStrength, TheTopSkillPotsClearStraightShots) {
  rhtest::HeadlessMatch match(2);
  ASSERT_TRUE(match.TableLoaded());
  Opponent::SetSkillLevel(4);
  const struct {
    int pocket;
    double distance, behind, sideways;
  } shots[] = {{3, 20.0, 15.0, 0.0},
               {0, 30.0, 10.0, 0.0},
               {5, 12.0, 20.0, 0.0},
               {2, 25.0, 25.0, 0.0},
               {1, 15.0, 12.0, 0.0}};
  int potted = 0, seed = 101;
  for (const auto& s : shots) {
    match.StartGame(GT_NINE_BALL, kChampion);
    StraightShot(1, s.pocket, s.distance, s.behind, s.sideways);
    match.Put(9, 0.0, 40.0);  // the game ball, out of the way
    RandomSeed(seed++);
    const rhtest::HeadlessTurn t = match.PlayTurn();
    ASSERT_EQ(t.result, OPP_SHOT_READY);
    if ((t.pocketed & 2u) && !(t.pocketed & 1u)) ++potted;
  }
  EXPECT_GE(potted, 4) << "of 5";
}

TEST(SearchStrength, TheTopSkillClearsAnEasyNineBallRack) {
  rhtest::HeadlessMatch match(2);
  ASSERT_TRUE(match.TableLoaded());
  Opponent::SetSkillLevel(4);
  match.StartGame(GT_NINE_BALL, kChampion);
  // Four balls, none clustered or near a cushion, the cue ball with an easy angle on the 1.
  match.Put(0, 15.7, -33.2);
  match.Put(1, 5.9, -9.3);
  match.Put(2, -12.3, -36.6);
  match.Put(3, 5.6, 15.7);
  match.Put(9, -10.6, -17.1);
  RandomSeed(7);
  int turns = 0;
  bool won = false;
  while (turns < 8 && !won) {
    const rhtest::HeadlessTurn t = match.PlayTurn();
    ++turns;
    ASSERT_EQ(t.result, OPP_SHOT_READY);
    won = (t.pocketed & (1u << 9)) != 0 && !t.foul;
    if (t.pocketed == 0 || t.foul || t.shooterAfter != 0) break;
  }
  EXPECT_TRUE(won) << "after " << turns << " turns";
}

// A straight shot on the game ball alone, where the leave counts for nothing:
// the search pots it into the pocket in line, aims along the line from the cue
// ball through the ball (within what side spin moves the aim), and its stroke,
// struck before the variance, pots the ball.
TEST(SearchStrength, AStraightShotOnTheGameBallIsPlayedDownTheLine) {
  rhtest::HeadlessMatch match(2);
  ASSERT_TRUE(match.TableLoaded());
  Opponent::SetSkillLevel(4);
  const struct {
    int pocket;
    double distance, behind;
  } shots[] = {{3, 20.0, 15.0}, {0, 12.0, 20.0}, {5, 15.0, 12.0}, {4, 25.0, 10.0}};
  int seed = 211;
  for (const auto& s : shots) {
    SCOPED_TRACE(testing::Message() << "pocket " << s.pocket);
    match.StartGame(GT_NINE_BALL, kChampion);
    StraightShot(9, s.pocket, s.distance, s.behind, 0.0);
    BallDisplayState saved[23];
    for (int b = 0; b < 23; ++b) saved[b] = g_BallStates[b];
    RandomSeed(seed++);
    const rhtest::HeadlessTurn t = match.PlayTurn();
    ASSERT_EQ(t.result, OPP_SHOT_READY);
    EXPECT_GE(t.idea.shotType, IDEA_POT_DRAW);
    EXPECT_LE(t.idea.shotType, IDEA_POT_STUN);
    EXPECT_EQ(t.idea.pocket, s.pocket);
    EXPECT_EQ(t.idea.objectBall, 9);
    // The searched stroke (the best of the contexts, before the variance).
    Opponent& o = match.GetOpponent();
    int best = 0;
    for (int c = 1; c < o.ContextCount(); ++c)
      if (o.Context(c).bestScore > o.Context(best).bestScore) best = c;
    const PlannedStroke plan = o.Context(best).bestStroke;
    const double lx = saved[9].d_loc[0] - saved[0].d_loc[0], lz = saved[9].d_loc[2] - saved[0].d_loc[2];
    const double off = std::asin(std::fabs(lx * plan.aimY - lz * plan.aimX) / std::hypot(lx, lz));
    EXPECT_LT(off, std::fabs(plan.sideOffset) > 0.05 ? 0.02 : 0.002);
    match.StartGame(GT_NINE_BALL, kChampion);
    for (int b = 0; b < 23; ++b) g_BallStates[b] = saved[b];
    rhtest::HeadlessTurn replay;
    match.Strike(plan, &replay);
    EXPECT_TRUE((replay.pocketed & (1u << 9)) && !(replay.pocketed & 1u)) << std::hex << replay.pocketed;
  }
}
