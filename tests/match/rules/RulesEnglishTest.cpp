// English Billiards scenarios: real shots on the snooker table with two cue
// balls and the red, judged by the game's shot-result processing; and the
// score of a fair shot for each kind of tally.
#include <gtest/gtest.h>

#include <functional>

#include "match/game/SetupBallLayouts.h"
#include "tests/match/rules/EightBallShots.h"

namespace {

using eightshots::Balls;
using eightshots::Table;

constexpr uint32_t kHandInD = SF_BALL_IN_HAND | SF_BEHIND_LINE;

struct Match {
  Table t;
  Game& g;
  Match() : g(*(t.Use("VovaRazova", GT_ENGLISH_BILLIARDS), t.world.game)) {
    for (int b = 3; b < g.h_BallCount; ++b) g_BallStates[b].d_status = BALL_OFF_TABLE;
    g.h_GameGoal = 100;
    g.h_CalledBall = 0;
    g.h_SpotMask = 0;
    // The other white out of the way unless a case places it.
    Table::Put(1, -0.6 * g_TableData.tableWidth, -0.3 * g_TableData.tableLength);
  }
  bool On(int b) const { return g_BallStates[b].d_status != BALL_OFF_TABLE; }
};

enum Shot { kPotRed, kInOffRed, kCannon, kMissAll, kFromBaulk };

struct Case {
  const char* name;
  std::function<void(Match&)> setup;
  Shot shot;
  // The tally the shot was built for.
  int first, contacts;
  uint32_t pocketed;
  bool cueInPocket;
  // The judgement.
  int result, reason;
  int16_t score0, score1;
  int shooter;
  std::function<void(Match&)> also = nullptr;
};

const BDEShotResult& Play(Match& m, Shot shot) {
  const double W = g_TableData.tableWidth, H = g_TableData.tableLength;
  switch (shot) {
    case kPotRed:
      Table::LineUp(2, 3, 6.0, 4.0);
      return m.t.ShootAt(g_BallStates[2].d_loc[0], g_BallStates[2].d_loc[2], 40);
    case kInOffRed: {
      // The red a shade off the line to the pocket, the cue ball clipping it
      // on its way in.
      double x, z, cx, cz;
      Table::AlongPocketLine(3, 3.0, &x, &z);
      Table::AlongPocketLine(3, 14.0, &cx, &cz);
      const double dx = x - cx, dz = z - cz, l = std::hypot(dx, dz);
      Table::Put(2, x - dz / l * 1.98, z + dx / l * 1.98);
      Table::Put(0, cx, cz);
      const TablePoint3 p = g_TableData.pocketCenters[3];
      return m.t.ShootAt(p.x, p.z, 25);
    }
    case kCannon:
      // Straight between the two, a shade towards the other white.
      Table::Put(1, -1.2, 0.3 * H + 6.0);
      Table::Put(2, 1.2, 0.3 * H + 6.0);
      Table::Put(0, 0, 0.3 * H);
      return m.t.ShootAt(-0.15, 0.3 * H + 6.0, 12);
    case kMissAll:
      Table::Put(2, 0.5 * W, 0.5 * H);
      Table::Put(0, 0, 0.3 * H);
      return m.t.ShootAt(-100, 0.3 * H, 10);
    case kFromBaulk: {
      // From the D straight back at the red lying in baulk.
      const double line = BaulkLineZ();
      Table::Put(0, 3.0, line - 3.0);
      Table::Put(2, 3.0, line - 14.0);
      return m.t.ShootAt(3.0, line - 14.0, 10);
    }
  }
  return g_ShotResult;
}

void Judge(const Case& c) {
  SCOPED_TRACE(c.name);
  Match m;
  c.setup(m);
  const BDEShotResult& r = Play(m, c.shot);
  ASSERT_EQ(m.t.rc, BDE_FINISHED);
  EXPECT_EQ(r.first_hit, c.first) << "tally: first ball hit";
  EXPECT_EQ(r.cue_contact_count, c.contacts) << "tally: balls the cue ball struck";
  EXPECT_EQ(uint32_t(r.pocketed_mask) >> 1, c.pocketed) << "tally: object balls pocketed";
  EXPECT_EQ((r.pocketed_mask & 1) != 0, c.cueInPocket) << "tally: the cue ball went in off";
  if (::testing::Test::HasFailure()) return;
  const Game& g = m.g;
  EXPECT_EQ(g.h_ResultCode, c.result);
  EXPECT_EQ(g.h_ResultDetail, c.reason);
  EXPECT_EQ(g.h_Score[0], c.score0);
  EXPECT_EQ(g.h_Score[1], c.score1);
  if (c.result != RESULT_GAME_OVER) {
    EXPECT_EQ(g.h_Shooter, c.shooter);
  }
  if (c.also) c.also(m);
}

TEST(RulesEnglish, HazardsCannonsAndFouls) {
  const Case cases[] = {
      {"the red potted: 3, the red back on the billiard spot, the shooter stays", [](Match&) {}, kPotRed, 2,
       1, Balls({2}), false, 0, 0, 3, 0, 0,
       [](Match& m) {
         const BallLayout& l = GetBallLayout(GT_ENGLISH_BILLIARDS);
         EXPECT_TRUE(m.On(2));
         EXPECT_NEAR(g_BallStates[2].d_loc[0], l.pos[2][0], 1e-9);
         EXPECT_NEAR(g_BallStates[2].d_loc[2], l.pos[2][1], 1e-9);
         EXPECT_EQ(m.g.h_SpotMask >> 8, 1) << "one hazard";
         EXPECT_EQ(m.g.h_PendingSpots[0], 3) << "the break";
       }},
      {"in off the red after the red: 3, and the cue ball in hand in the D", [](Match&) {}, kInOffRed, 2, 1,
       0, true, 0, 0, 3, 0, 0, [](Match& m) { EXPECT_EQ(m.g.h_Flags & kHandInD, kHandInD); }},
      {"a cannon: 2, counted", [](Match& m) { m.g.h_SpotMask = 0x0304; }, kCannon, 1, 2, 0, false, 0, 0, 2, 0,
       0, [](Match& m) { EXPECT_EQ(m.g.h_SpotMask, 0x0005) << "cannons 5, hazards 0"; }},
      {"the 76th cannon in a row is a foul", [](Match& m) { m.g.h_SpotMask = 75; }, kCannon, 1, 2, 0, false,
       3, 35, 0, 2, 1, [](Match& m) { EXPECT_EQ(m.g.h_SpotMask, 0) << "both counts start again"; }},
      {"the 16th hazard in a row is a foul", [](Match& m) { m.g.h_SpotMask = 15 << 8; }, kPotRed, 2, 1,
       Balls({2}), false, 3, 36, 0, 2, 1},
      {"nothing hit: 2 to the opponent, whose white is now ball 0", [](Match&) {}, kMissAll, 0, 0, 0, false,
       3, 9, 0, 2, 1,
       [](Match& m) {
         EXPECT_NEAR(g_BallStates[0].d_loc[0], -0.6 * g_TableData.tableWidth, 1e-9) << "the whites swapped";
         EXPECT_EQ(m.t.stats.fouls, 1);
         EXPECT_EQ(m.g.h_FoulStreak[0], 1);
       }},
      {"in hand, the red in baulk struck without leaving it", [](Match& m) { m.g.h_Flags = kHandInD; },
       kFromBaulk, 2, 1, 0, false, 3, 37, 0, 2, 1},
      {"a hazard that reaches the goal wins", [](Match& m) { m.g.h_Score[0] = 98; }, kPotRed, 2, 1,
       Balls({2}), false, 1, 1, 101, 0, 0,
       [](Match& m) {
         EXPECT_EQ(m.g.h_GamesWon[0], 1);
         EXPECT_EQ(m.g.h_ResultPlayer, 0);
       }},
  };
  for (const Case& c : cases) Judge(c);
}

// A foul that takes the opponent to the goal wins him the game; in team play
// the winner recorded is the opponent's player, not his side.
TEST(RulesEnglish, FoulWinsForTheOpponentsPlayer) {
  for (bool teams : {false, true}) {
    SCOPED_TRACE(teams ? "teams" : "singles");
    Match m;
    Game& g = m.g;
    int opponent = 1;
    if (teams) {
      g.h_PlayerCount = 4;
      g.h_TeamPlay = 1;
      g.h_NextPartner[1] = 1;
      opponent = 3;
    }
    g.h_Score[1] = 99;
    const BDEShotResult& r = Play(m, kMissAll);
    ASSERT_EQ(m.t.rc, BDE_FINISHED);
    ASSERT_EQ(r.first_hit, 0) << "tally: nothing hit";
    EXPECT_EQ(g.h_ResultCode, RESULT_GAME_OVER);
    EXPECT_EQ(g.h_ResultPlayer, opponent);
    EXPECT_EQ(g.h_GamesWon[1], 1);
    EXPECT_EQ(g.h_GamesWon[0], 0);
  }
}

// The score of a fair shot from its tally: hazards, in-offs, cannons, and the
// two streak counts.
TEST(RulesEnglish, ScoreOfAFairShot) {
  struct Row {
    const char* name;
    uint32_t pocketed;  // object balls, bit n-1 for ball n
    bool inOff;
    int first, contacts;
    uint16_t countsBefore, countsAfter;  // hazards << 8 | cannons
    int points;
  };
  const Row rows[] = {
      {"the other white potted", 0x1, false, 1, 1, 0x0203, 0x0300, 2},
      {"the red potted", 0x2, false, 2, 1, 0x0000, 0x0100, 3},
      {"in off the other white", 0x0, true, 1, 1, 0x0000, 0x0100, 2},
      {"in off the red", 0x0, true, 2, 1, 0x0000, 0x0100, 3},
      {"the red potted and in off it", 0x2, true, 2, 1, 0x0000, 0x0100, 6},
      {"a cannon", 0x0, false, 1, 2, 0x0509, 0x000a, 2},
      {"a cannon that pots the red", 0x2, false, 1, 2, 0x0509, 0x0000, 5},
      {"both potted off a cannon", 0x3, false, 2, 2, 0x0000, 0x0000, 7},
      {"a miss of everything fair (no points)", 0x0, false, 2, 1, 0x0407, 0x0000, 0},
  };
  flowtest::MatchWorld world;
  world.StartMatch(GT_ENGLISH_BILLIARDS, 2);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    g_ShotResult = BDEShotResult{};
    g_ShotResult.pocketed_mask = int32_t(row.pocketed << 1 | (row.inOff ? 1u : 0u));
    g_ShotResult.first_hit = row.first;
    g_ShotResult.cue_contact_count = row.contacts;
    world.game->CopyShotMasks();
    world.game->h_SpotMask = row.countsBefore;
    EXPECT_EQ(world.rules->EnglishBilliardsScore(), row.points);
    EXPECT_EQ(world.game->h_SpotMask, row.countsAfter) << std::hex << world.game->h_SpotMask;
  }
}

// A run of hazards and cannons in one visit builds the break.
TEST(RulesEnglish, HazardAndCannonRun) {
  Match m;
  Play(m, kPotRed);
  ASSERT_EQ(m.t.rc, BDE_FINISHED);
  ASSERT_EQ(g_ShotResult.pocketed_mask, 1 << 2) << "tally: the red potted";
  Play(m, kCannon);
  ASSERT_EQ(m.t.rc, BDE_FINISHED);
  ASSERT_EQ(g_ShotResult.cue_contact_count, 2) << "tally: a cannon";
  Play(m, kPotRed);
  ASSERT_EQ(g_ShotResult.pocketed_mask, 1 << 2) << "tally: the red potted";
  EXPECT_EQ(m.g.h_Shooter, 0);
  EXPECT_EQ(m.g.h_Score[0], 8);
  EXPECT_EQ(m.g.h_PendingSpots[0], 8);
  EXPECT_EQ(m.g.h_SpotMask, 0x0100) << "the cannon ended the hazards; the pot the cannons";
  Play(m, kMissAll);
  EXPECT_EQ(m.g.h_Shooter, 1);
  EXPECT_EQ(m.g.h_PendingSpots[1], 0) << "the opponent's break starts at 0";
  EXPECT_EQ(m.g.h_Score[1], 2);
}

}  // namespace
