// The computer on the 8 under the game's "8 Pocketing" word, its turn played
// from prepare to stroke and judged by the game's own 8-ball rules: under
// "Banked" it never pots the 8 straight (the loss by "8 Not Banked"), and
// the same tables under "Any Pocket" are plain pots it takes.
#include <gtest/gtest.h>

#include "engine/math/geRandom.h"
#include "match/game/Game.h"
#include "match/rules/GameRules.h"
#include "opponent/geometry/Geometry.h"
#include "opponent/search/Opponent.h"
#include "tests/support/HeadlessMatch.h"

namespace {

bool IsBank(int type) { return type >= IDEA_BANK_STUN && type <= IDEA_BANK_DRAW; }
bool IsDirectPot(int type) { return type >= IDEA_POT_DRAW && type <= IDEA_POT_STUN; }

// Puts the skill level and the random seed back as they were.
struct SkillAndSeed {
  const int32_t skill = Opponent::GetSkillLevel();
  const int seed = g_RandomSeed;
  ~SkillAndSeed() {
    Opponent::SetSkillLevel(skill);
    RandomSeed(seed);
  }
};

struct Table {
  double eightX, eightZ, cueX, cueZ;
};

// Player 0 owns the solids and has none left; a stripe lies out of the way.
void OnTheEight(rhtest::HeadlessMatch& match, int word, const Table& t) {
  match.StartGame(GT_EIGHT_BALL_US2, 117);
  Game& g = match.GetGame();
  g.h_RuleOptions.variant = word;
  g.h_GroupOwner = 1;
  match.Put(8, t.eightX, t.eightZ);
  match.Put(0, t.cueX, t.cueZ);
  match.Put(12, -Geometry::Tables().table.width + 1.5, -Geometry::Tables().table.length * 0.5);
  // The pockets for the 8, as the judgement that cleared the solids left them.
  g.ComputeNominationMask();
}

}  // namespace

TEST(EightPocketRule, UnderBankedTheEightIsBankedOrNotPlayedAtAPocket) {
  rhtest::HeadlessMatch match(2);
  ASSERT_TRUE(match.TableLoaded());
  // The skill's variance is seeded: the same strokes every run.
  const SkillAndSeed restore;
  Opponent::SetSkillLevel(3);
  const auto& table = Geometry::Tables().table;
  const double w = table.width, l = table.length;
  // The 8 a short way before a pocket, the cue ball behind it near the line.
  const Table tables[] = {
      {w - 10.0, l * 0.5, w - 20.0, l * 0.5 - 4.0},
      {-w + 6.0, 6.0, -w + 6.0 + 12.0, 4.0},
      {0.0, l - 12.0, -4.0, l - 26.0},
      {w * 0.5, 0.0, -w * 0.3, -3.0},
  };
  int banks = 0;
  for (const Table& t : tables) {
    SCOPED_TRACE(testing::Message() << "8 at " << t.eightX << ", " << t.eightZ);
    OnTheEight(match, kEightBallPocketRuleAny, t);
    RandomSeed(77);
    const rhtest::HeadlessTurn any = match.PlayTurn();
    ASSERT_EQ(any.result, OPP_SHOT_READY);
    EXPECT_TRUE(IsDirectPot(any.idea.shotType)) << "the table is a plain pot: " << int(any.idea.shotType);

    OnTheEight(match, kEightBallPocketRuleBanked, t);
    RandomSeed(77);
    const rhtest::HeadlessTurn banked = match.PlayTurn();
    ASSERT_EQ(banked.result, OPP_SHOT_READY);
    const Game& g = match.GetGame();
    EXPECT_FALSE(IsDirectPot(banked.idea.shotType)) << int(banked.idea.shotType);
    if (IsBank(banked.idea.shotType)) ++banks;
    // The 8 that fell was banked by the rules' own judgement: the shooter wins.
    if (banked.pocketed & (1u << 8)) {
      EXPECT_EQ(g.h_ResultDetail, REASON_WINS);
    }
    EXPECT_NE(g.h_ResultDetail, REASON_EIGHT_NOT_BANKED);
  }
  EXPECT_GE(banks, 2) << "a bank is there to be played on these tables";
}

// A whole rack under "Banked", the computer on both sides from the break: it
// never loses the game by potting the 8 without a bank.
TEST(EightPocketRule, ARackUnderBankedIsNeverLostByAnUnbankedEight) {
  rhtest::HeadlessMatch match(2);
  ASSERT_TRUE(match.TableLoaded());
  const SkillAndSeed restore;
  Opponent::SetSkillLevel(3);
  RandomSeed(5);
  match.StartGame(GT_EIGHT_BALL_US2, 117);
  Game& g = match.GetGame();
  g.h_RuleOptions.variant = kEightBallPocketRuleBanked;
  g.RackNewGame(GT_EIGHT_BALL_US2);
  g.h_Flags |= GF_BREAK;
  int shots = 0, eightShots = 0;
  for (; shots < 200; ++shots) {
    const bool onTheEight = g.h_GroupOwner != 0 && g.IsGroupCleared();
    const rhtest::HeadlessTurn t = match.PlayTurn();
    if (t.result != OPP_SHOT_READY) continue;  // a push, a re-rack: the next turn
    if (onTheEight) ++eightShots;
    ASSERT_NE(g.h_ResultDetail, REASON_EIGHT_NOT_BANKED)
        << "shot " << shots << ": type " << int(t.idea.shotType) << " pocket " << int(t.idea.pocket);
    if (g.h_ResultCode == 1) break;  // the game is decided
  }
  EXPECT_LT(shots, 200) << "the rack never ended";
  EXPECT_GT(eightShots, 0) << "nobody came to the 8";
}

// Whole racks under "Last Pocket" and "Opposite Pocket": on the 8 the computer
// plays only at a pocket the game's word gives its side, and the rack ends.
TEST(EightPocketRule, UnderLastAndOppositeTheEightGoesOnlyAtTheSidesPockets) {
  rhtest::HeadlessMatch match(2);
  ASSERT_TRUE(match.TableLoaded());
  const SkillAndSeed restore;
  Opponent::SetSkillLevel(3);
  for (const int rule : {kEightBallPocketRuleLast, kEightBallPocketRuleOpposite}) {
    SCOPED_TRACE(testing::Message() << "rule " << rule);
    RandomSeed(5);
    match.StartGame(GT_EIGHT_BALL_US2, 117);
    Game& g = match.GetGame();
    g.h_RuleOptions.variant = rule;
    g.RackNewGame(GT_EIGHT_BALL_US2);
    g.h_Flags |= GF_BREAK;
    int shots = 0, eightShots = 0;
    for (; shots < 200; ++shots) {
      const bool onTheEight = g.h_GroupOwner != 0 && g.IsGroupCleared();
      const uint32_t allowed = (g.h_NominationMask >> (8 * g.SideOf(g.h_Shooter))) & 0x3f;
      if (onTheEight) {
        ASSERT_NE(allowed, 0u) << "shot " << shots << ": no pocket for the 8";
      }
      const rhtest::HeadlessTurn t = match.PlayTurn();
      if (t.result != OPP_SHOT_READY) continue;
      if (onTheEight && t.idea.pocket < 6) {
        ++eightShots;
        EXPECT_NE(allowed & (1u << t.idea.pocket), 0u)
            << "shot " << shots << ": pocket " << int(t.idea.pocket) << " of " << allowed;
      }
      if (g.h_ResultCode == 1) break;
    }
    EXPECT_LT(shots, 200) << "the rack never ended";
    EXPECT_GT(eightShots, 0) << "nobody came to the 8";
  }
}
