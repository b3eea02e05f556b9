// The computer's winning 9-Ball shot: the 9 alone on the table at seeded
// places, searched, struck with the skill's variance and judged by the rules.
// A win that takes the cue ball in after the 9 is a loss, so the computer must
// not lose the game that way more often than it simply misses the 9.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/math/geRandom.h"
#include "match/game/Game.h"
#include "opponent/geometry/Geometry.h"
#include "opponent/search/Opponent.h"
#include "tests/support/HeadlessMatch.h"

namespace {

struct Tally {
  int won = 0, scratched = 0, missed = 0;
};

// Seeded tables: the 9 before a pocket, the cue ball behind it a little off
// the line, the pot a player makes with the cue ball's way towards the pocket.
Tally PlayTheNine(rhtest::HeadlessMatch& match, int profile, int skill) {
  Opponent::SetSkillLevel(skill);
  const auto& table = Geometry::Tables().table;
  Tally tally;
  for (int seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(testing::Message() << "table " << seed);
    match.StartGame(GT_NINE_BALL, profile);
    RandomSeed(1000 + seed);
    const int k = static_cast<int>(RandomFloat() * 6.0) % 6;
    const Vec2 p = table.pocketCenters[k];
    Vec2 u{p.x > 0 ? 1.0 : -1.0, p.y > 0 ? 1.0 : -1.0};
    if (k >= 4) u = {p.x > 0 ? 1.0 : -1.0, 0.0};
    const double ul = std::hypot(u.x, u.y);
    u = {u.x / ul, u.y / ul};
    const double d = 8.0 + RandomFloat() * 20.0, e = 6.0 + RandomFloat() * 20.0;
    const double a = (RandomFloat() * 2.0 - 1.0) * 0.35;
    const Vec2 nine{p.x - u.x * d, p.y - u.y * d};
    const Vec2 v{u.x * std::cos(a) - u.y * std::sin(a), u.x * std::sin(a) + u.y * std::cos(a)};
    const Vec2 cue{nine.x - v.x * e, nine.y - v.y * e};
    if (std::fabs(cue.x) > table.width - 2.0 || std::fabs(cue.y) > table.length - 2.0) continue;
    match.Put(9, nine.x, nine.y);
    match.Put(0, cue.x, cue.y);
    const rhtest::HeadlessTurn t = match.PlayTurn();
    EXPECT_EQ(t.result, OPP_SHOT_READY);
    const bool in9 = (t.pocketed & (1u << 9)) != 0, inCue = (t.pocketed & 1u) != 0;
    if (in9 && inCue)
      ++tally.scratched;
    else if (in9)
      ++tally.won;
    else
      ++tally.missed;
  }
  return tally;
}

}  // namespace

TEST(WinningShot, TheNineIsNotFollowedInMoreOftenThanItIsMissed) {
  rhtest::HeadlessMatch match(2);
  ASSERT_TRUE(match.TableLoaded());
  // A strong club player and a middling one, each at his skill level (the
  // search and the variance are seeded: the same shots every run).
  for (const auto& [profile, skill] : {std::pair{100, 3}, {60, 2}}) {
    SCOPED_TRACE(testing::Message() << "profile " << profile << " skill " << skill);
    const Tally t = PlayTheNine(match, profile, skill);
    EXPECT_LE(t.scratched, t.missed) << t.won << " won";
    EXPECT_GT(t.won, t.scratched + t.missed) << "the pots are makeable";
  }
}
