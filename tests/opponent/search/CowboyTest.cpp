// Cowboy's last point: at 100 the computer plays the cue ball off the 1 alone
// into a pocket it calls, and wins.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/geRandom.h"
#include "match/game/Game.h"
#include "match/links/PlayersLink.h"
#include "opponent/geometry/Geometry.h"
#include "opponent/search/Opponent.h"
#include "tests/support/HeadlessMatch.h"

namespace {

// Both players are computers (the rules read a computer's call from its
// planned shot) while the object lives.
struct Computers : PlayersLink {
  int Kind(int) override { return PLAYER_COMPUTER; }
  ScopedLink<PlayersLink> installed{this};
};

}  // namespace

TEST(Cowboy, AtAHundredTheComputerCallsAndMakesTheScratchOffTheOne) {
  Computers computers;
  rhtest::HeadlessMatch match(2);
  ASSERT_TRUE(match.TableLoaded());
  Opponent::SetSkillLevel(4);
  match.StartGame(GT_COWBOY, 117);
  Game& g = match.GetGame();
  g.h_RuleOptions = g.GetDefaultRuleOptions(GT_COWBOY, 2);
  g.h_Score[0] = 100;
  g.h_Score[1] = 40;
  // A 45 degree cut on the 1 sends a stunned cue ball square off its line
  // into the right foot corner; the 3 and the 5 are out of the way.
  const Vec2 p = Geometry::Tables().table.pocketCenters[3];
  const double h = std::sqrt(0.5);
  const Vec2 contact{p.x - 20.0 * h, p.y - 20.0 * h};
  match.Put(1, contact.x + 2.0 * h, contact.y - 2.0 * h);
  match.Put(0, contact.x - 20.0, contact.y);
  match.Put(3, -15.0, -30.0);
  match.Put(5, 15.0, -30.0);
  ASSERT_TRUE(g.IsCallShotRequired());
  RandomSeed(3);
  const rhtest::HeadlessTurn t = match.PlayTurn();
  ASSERT_EQ(t.result, OPP_SHOT_READY);
  ASSERT_LT(t.idea.pocket, 6) << "a scratch into a pocket was planned";
  EXPECT_EQ(t.idea.objectBall, 1);
  EXPECT_NE(t.pocketed & 1u, 0u) << "the cue ball fell";
  EXPECT_NE(g.GetPocketContents(t.idea.pocket) & 1u, 0u) << "into the planned pocket";
  EXPECT_EQ(g.h_Score[0], 101);
  EXPECT_EQ(g.h_ResultCode, RC_GAME_OVER);
  EXPECT_FALSE(t.foul);
}
