// One Pocket: the computer pots into the pocket its side owns, read from the
// game as the rules keep it (a pocket number per side).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/geRandom.h"
#include "match/game/Game.h"
#include "opponent/geometry/Geometry.h"
#include "opponent/search/Opponent.h"
#include "tests/support/HeadlessMatch.h"

namespace {

constexpr int kChampion = 117;

// Ball b three radii out of corner pocket k, along the corner's bisector.
void Hang(int b, int k) {
  const Vec2 p = Geometry::Tables().table.pocketCenters[k];
  const double s = 3.0 / std::sqrt(2.0);
  rhtest::HeadlessMatch::Put(b, p.x - (p.x > 0 ? s : -s), p.y - (p.y > 0 ? s : -s));
}

}  // namespace

// A ball hangs over each foot corner; the cue ball stands between them. The
// side that owns pocket 3 pots the ball over pocket 3, the side that owns
// pocket 2 the other one; neither feeds the opponent's pocket.
TEST(OnePocket, TheComputerPotsTheHangerOverItsOwnPocket) {
  rhtest::HeadlessMatch match(2);
  ASSERT_TRUE(match.TableLoaded());
  Opponent::SetSkillLevel(4);
  const struct { int own, ball, other; } cases[] = {{3, 1, 2}, {2, 2, 1}};
  int seed = 31;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "own pocket " << c.own);
    match.StartGame(GT_ONE_POCKET, kChampion);
    Game& g = match.GetGame();
    g.h_OnePocket[0] = static_cast<uint8_t>(c.own);
    g.h_OnePocket[1] = static_cast<uint8_t>(5 - c.own);
    Hang(1, 3);
    Hang(2, 2);
    match.Put(0, 0.0, 5.0);
    RandomSeed(seed++);
    const rhtest::HeadlessTurn t = match.PlayTurn();
    ASSERT_EQ(t.result, OPP_SHOT_READY);
    EXPECT_EQ(t.idea.pocket, c.own);
    EXPECT_EQ(t.idea.objectBall, c.ball);
    EXPECT_FALSE(t.foul);
    EXPECT_NE(g.GetPocketContents(c.own) & (1u << c.ball), 0u) << "pocketed " << std::hex << t.pocketed;
    EXPECT_TRUE(match.OnTable(c.other)) << "the opponent's hanger stays";
    EXPECT_EQ(g.h_Score[0], 1);
    EXPECT_EQ(g.h_Score[1], 0);
    EXPECT_EQ(t.shooterAfter, 0) << "a ball in the own pocket keeps the table";
  }
}
