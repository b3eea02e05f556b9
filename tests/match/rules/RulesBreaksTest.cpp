// The opening break of every pocket game whose rules ask for balls driven to
// a cushion or pocketed: the game's own rack struck on the pool table with
// real physics and judged by the game's shot-result processing. Three breaks
// per game: a soft one that drives nothing to a cushion, a full one, and one
// whose cue ball drops after striking the rack.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/geRandom.h"
#include "tests/match/rules/RulesPocketShots.h"

namespace {

using pocketshots::Pool;

enum Kind { kSoft, kFull, kScratch };

// A stroke from the rack's cue-ball spot: aimed at a point beside the apex
// ball, at a speed, with draw or follow.
struct Stroke {
  double cueX = 0.0;  // across the table from the rack's cue-ball spot
  double aimOffset = 0.0;
  double speed = 0.0;
  double englishY = 0.0;
};

int Apex() {
  int best = 1;
  for (int b = 2; b < g_Game->h_BallCount; ++b)
    if (g_BallStates[b].d_status != BALL_OFF_TABLE && g_BallStates[b].d_loc[2] < g_BallStates[best].d_loc[2])
      best = b;
  return best;
}

// The rack of the game, the breaker (player 0) with ball in hand behind the
// head string, and the stroke's cue-ball place.
void Rack(Pool& t, int32_t type, const Stroke& s) {
  RandomSeed(7);
  Game& g = t.game();
  g.h_Flags = 0;
  g.RackNewGame(type);
  g.h_Shooter = g.h_Breaker = 0;
  g_BallStates[0].d_loc[0] += s.cueX;
}
void Aim(Pool& t, const Stroke& s, bool judge) {
  const BallDisplayState& a = g_BallStates[Apex()];
  if (judge)
    t.ShootAt(a.d_loc[0] + s.aimOffset, a.d_loc[2], s.speed, s.englishY);
  else
    t.Simulate(a.d_loc[0] + s.aimOffset, a.d_loc[2], s.speed, s.englishY);
}

uint32_t ObjectRails(const BDEShotResult& r) { return r.rail_after_hit_count - r.cue_rail_after_hit; }
bool CueLeft(const BDEShotResult& r) { return (r.on_table_mask & 1) == 0; }

// The tally each kind of break is built for; money balls (the 9 and the
// like, the eight) stay on the table so that no break wins.
bool Fits(Kind k, const BDEShotResult& r, uint32_t keepMask, uint32_t rails) {
  if (r.first_hit == 0 || r.off_table_mask != 0) return false;
  const uint32_t pocketed = uint32_t(r.pocketed_mask) >> 1;
  switch (k) {
    case kSoft:
      return pocketed == 0 && !CueLeft(r) && r.rail_after_hit_count == 0;
    case kFull:
      // A rack of three rarely drops one: its full break need only scatter.
      return !CueLeft(r) && ObjectRails(r) >= rails && (pocketed != 0 || rails < 4) &&
             (pocketed & keepMask) == 0;
    case kScratch:
      return CueLeft(r) && pocketed == 0 && ObjectRails(r) >= rails;
  }
  return false;
}

// The first stroke of a short search that gives the tally, for the rack of
// the game type (found once per rack layout).
Stroke Find(int32_t type, Kind k, uint32_t keepMask, uint32_t rails) {
  static std::map<std::pair<int, int>, Stroke> found;
  const auto key = std::make_pair(int(type), int(k));
  if (auto it = found.find(key); it != found.end()) return it->second;
  Pool t(type);
  std::vector<Stroke> tries;
  if (k == kSoft) {
    for (double v = 6.0; v <= 30.0; v += 1.0) tries.push_back({0.0, 0.0, v, 0.0});
  } else if (k == kFull) {
    for (double x : {0.0, 3.0, -3.0, 6.0, -6.0, 9.0})
      for (double o : {0.0, 0.3, -0.3, 0.6}) tries.push_back({x, o, 280.0, 0.0});
  } else {
    for (double x : {0.0, 8.0, -8.0, 14.0, -14.0})
      for (double o : {0.0, 0.6, -0.6, 1.1, -1.1, 1.6, -1.6})
        for (double e : {-0.5, 0.4}) tries.push_back({x, o, 200.0, e});
  }
  for (const Stroke& s : tries) {
    Rack(t, type, s);
    Aim(t, s, false);
    if (Fits(k, g_ShotResult, keepMask, rails)) return found[key] = s;
  }
  ADD_FAILURE() << "no stroke found for type " << type << " kind " << int(k);
  return found[key] = Stroke{};
}

struct Expect {
  int result, reason;
  uint32_t flagsOn, flagsOff;
  int shooter;  // after the shot
};

struct Row {
  int32_t type;
  const char* name;
  uint32_t keepMask;  // balls a full break must not pocket (bit n-1 for ball n)
  Expect soft, full, scratch;
  uint32_t rails = 4;  // object balls a full break drives to a cushion
};

constexpr uint32_t kBih = SF_BALL_IN_HAND, kHead = SF_BALL_IN_HAND | SF_BEHIND_LINE, kChoice = SF_CHOICE;
constexpr uint32_t kPushAllowed = 0x8;

void Judge(const Row& row, Kind k, const Expect& e) {
  SCOPED_TRACE(std::string(row.name) + (k == kSoft   ? ": soft break"
                                        : k == kFull ? ": full break"
                                                     : ": scratch"));
  if (e.result < 0) return;  // a break this game does not judge apart
  const Stroke s = Find(row.type, k, row.keepMask, row.rails);
  Pool t(row.type);
  Rack(t, row.type, s);
  t.game().h_GameGoal = 100;  // no point game ends on its break
  Aim(t, s, true);
  ASSERT_EQ(t.rc, BDE_FINISHED);
  ASSERT_TRUE(Fits(k, g_ShotResult, row.keepMask, row.rails)) << "tally";
  const Game& g = t.game();
  EXPECT_EQ(g.h_ResultCode, e.result);
  EXPECT_EQ(g.h_ResultDetail, e.reason);
  EXPECT_EQ(g.h_Flags & e.flagsOn, e.flagsOn) << std::hex << g.h_Flags;
  EXPECT_EQ(g.h_Flags & e.flagsOff, 0u) << std::hex << g.h_Flags;
  EXPECT_EQ(g.h_Shooter, e.shooter);
  EXPECT_EQ(g.h_GamesWon[0] + g.h_GamesWon[1], 0) << "no break decides the game";
  if (row.type == GT_STRAIGHT_POOL && k == kSoft) {
    EXPECT_EQ(g.h_Score[0], -2) << "the bad opening break costs two";
  }
}

}  // namespace

TEST(RulesBreaks, EveryGameWithACushionRuleOnTheBreak) {
  // result, reason, flags on, flags off, shooter after the shot.
  const Row rows[] = {
      {GT_NINE_BALL,
       "9-Ball",
       0x100,
       {3, 12, kBih | kPushAllowed, kChoice, 1},
       {0, 0, 0, kBih, 0},
       {3, 10, kBih, kChoice, 1}},
      {GT_TEN_BALL,
       "10-Ball",
       0x200,
       {3, 12, kBih | kPushAllowed, kChoice, 1},
       {0, 0, 0, kBih, 0},
       {3, 10, kBih, kChoice, 1}},
      {GT_SIX_BALL,
       "6-Ball",
       0x20,
       {3, 12, kBih | kPushAllowed, kChoice, 1},
       {0, 0, 0, kBih, 0},
       {3, 10, kBih, kChoice, 1}},
      {GT_ROTATION,
       "Rotation",
       0,
       {3, 12, kHead | kChoice, 0, 1},
       {0, 0, 0, kBih, 0},
       {3, 10, kHead, kChoice, 1}},
      {GT_STRAIGHT_POOL,
       "Straight Pool",
       0,
       {3, 6, kChoice, 0, 1},
       {0, 0, 0, kBih, 0},
       {3, 10, kHead, kChoice, 1}},
      {GT_FIFTEEN_BALL, "15-Ball", 0, {3, 6, kChoice, 0, 1}, {0, 0, 0, kBih, 0}, {3, 10, kHead, kChoice, 1}},
      {GT_BASIC_POCKET,
       "Basic Pocket Billiards",
       0,
       {3, 27, kChoice, 0, 1},
       {0, 0, 0, kBih, 0},
       {3, 10, kHead, kChoice, 1}},
      {GT_BANK_POOL, "Bank Pool", 0, {0, 0, kChoice, 0, 1}, {0, 0, 0, kBih, 0}, {3, 10, kHead, kChoice, 1}},
      {GT_HONOLULU, "Honolulu", 0, {3, 6, kChoice, 0, 1}, {0, 0, 0, kBih, 0}, {3, 10, kHead, kChoice, 1}},
      {GT_CRIBBAGE,
       "Cribbage",
       0,
       {3, 12, kHead | kChoice, 0, 1},
       {0, 0, 0, kBih, 0},
       {3, 10, kHead, kChoice, 1}},
      // Three balls can drive no four to the cushions: the break is an
      // ordinary shot.
      {GT_THREE_BALL,
       "3-Ball",
       0x4,  // the 3 stays up: no win
       {3, 5, kBih, kChoice, 1},
       {0, 0, 0, kBih, 1},  // nothing made: the turn passes
       {3, 10, kBih, kChoice, 1},
       2},
      // One Pocket's break is an ordinary shot too; what a full break makes
      // depends on the pockets chosen, and is the One Pocket tests'.
      {GT_ONE_POCKET,
       "One Pocket",
       0,
       {3, 5, 0, kBih | kChoice, 1},
       {-1, 0, 0, 0, 0},
       {3, 10, kHead, kChoice, 1}},
  };
  for (const Row& row : rows) {
    Judge(row, kSoft, row.soft);
    Judge(row, kFull, row.full);
    Judge(row, kScratch, row.scratch);
  }
}
