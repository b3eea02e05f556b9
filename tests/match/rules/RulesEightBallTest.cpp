// Eight-ball scenarios: each case is a real shot on the pool or pub table,
// simulated to rest and judged by the game's shot-result processing. Each
// checks first the tally it was built for, then the judgement.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/match/rules/EightBallShots.h"

namespace {

using eightshots::Balls;
using eightshots::Table;

// Balls that stay out of the way at the head end.
void Park(std::initializer_list<int> balls) {
  const double H = g_TableData.tableLength, W = g_TableData.tableWidth;
  int k = 0;
  for (int b : balls) {
    const int row = k / 6, col = k % 6;
    Table::Put(b, -0.5 * W + 2.6 * col, -0.62 * H + 2.6 * row);
    ++k;
  }
}
const std::initializer_list<int> kLowButThree = {1, 2, 4, 5, 6, 7};
const std::initializer_list<int> kHigh = {9, 10, 11, 12, 13, 14, 15};

enum Shot { kPot, kScratch, kMiss, kSoftBreak, kOffTable, kToCushion, kPairInSide };
constexpr int kApex = -2;

struct Case {
  const char* name;
  const char* table;
  int32_t type;
  std::function<void(Game&)> setup;  // places balls, groups and flags
  Shot shot;
  int ball;    // the object ball of a pot
  int pocket;  // its pocket (or the scratch pocket)
  double speed;
  // The tally the shot was built for.
  int first;
  uint32_t pocketed;  // bit n-1 for ball n
  bool cueLeft;
  uint32_t offTable;  // bit n for ball n, as the physics reports it
  // The judgement.
  int result, reason;
  uint32_t flagsOn, flagsOff;
  int owner, shooter, winner;                       // winner -1: none
  std::function<void(const Game&)> also = nullptr;  // further checks of the case
};

void Judge(const Case& c) {
  SCOPED_TRACE(c.name);
  Table t;
  t.Use(c.table, c.type);
  Game& g = *t.world.game;
  c.setup(g);
  const double H = g_TableData.tableLength;
  const BDEShotResult* r = nullptr;
  switch (c.shot) {
    case kPot:
      Table::LineUp(c.ball, c.pocket, 6.0, 4.0);
      r = &t.ShootAt(g_BallStates[c.ball].d_loc[0], g_BallStates[c.ball].d_loc[2], c.speed);
      break;
    case kOffTable: {
      // A jumped cue ball lands on the ball three radii from the long cushion
      // and drives it over the rail; the cue ball stays on the table.
      const double W = g_TableData.tableWidth;
      Table::Put(c.ball, W - 3.0, 10.0);
      Table::Put(0, W - 5.5, 10.0);
      r = &t.ShootAt(W, 10.0, c.speed, 0.0, 0.5);
      break;
    }
    case kScratch: {
      double x, z;
      Table::AlongPocketLine(c.pocket, 8.0, &x, &z);
      Table::Put(0, x, z);
      const TablePoint3 p = g_TableData.pocketCenters[c.pocket];
      r = &t.ShootAt(p.x, p.z, c.speed);
      break;
    }
    case kToCushion: {
      // Ball and cue ball across the table, clear of the pockets: the ball is
      // driven into the long cushion.
      const double W = g_TableData.tableWidth;
      Table::Put(c.ball, W - 6, 0.25 * H);
      Table::Put(0, W - 10, 0.25 * H);
      r = &t.ShootAt(W, 0.25 * H, c.speed);
      break;
    }
    case kPairInSide: {
      // Ball 7 and the eight side by side in the mouth of side pocket 5, the
      // cue ball driving between them.
      double x, z;
      Table::AlongPocketLine(5, 1.5, &x, &z);
      Table::Put(7, x, 1.2);
      Table::Put(8, x, -1.2);
      Table::Put(0, x - 8, 0);
      r = &t.ShootAt(x, 0, c.speed);
      break;
    }
    case kMiss:
      Table::Put(0, 0, 0.25 * H);
      r = &t.ShootAt(-100, 0.25 * H, c.speed);
      break;
    case kSoftBreak:
      RandomSeed(1);
      g.RackNewGame(c.type);
      g.h_Flags = SF_BREAK;
      r = &t.ShootAt(g_BallStates[0].d_loc[0] + 0.2, 0.5 * H, c.speed);
      break;
  }
  ASSERT_EQ(t.rc, BDE_FINISHED);
  int first = c.first;
  if (first == kApex) {  // the rack's nearest ball to the breaker
    for (int b = 1; b < 16; ++b)
      if (first < 0 || g.h_UndoBallStates[b].d_loc[2] < g.h_UndoBallStates[first].d_loc[2]) first = b;
  }
  EXPECT_EQ(r->first_hit, first) << "tally: first ball hit";
  EXPECT_EQ(uint32_t(r->pocketed_mask) >> 1, c.pocketed) << "tally: balls pocketed";
  EXPECT_EQ((r->on_table_mask & 1) == 0, c.cueLeft) << "tally: cue ball left the table";
  EXPECT_EQ(uint32_t(r->off_table_mask), c.offTable) << "tally: balls off the table";
  if (::testing::Test::HasFailure()) return;

  EXPECT_EQ(g.h_ResultCode, c.result);
  EXPECT_EQ(g.h_ResultDetail, c.reason);
  EXPECT_EQ(g.h_Flags & c.flagsOn, c.flagsOn) << std::hex << g.h_Flags;
  EXPECT_EQ(g.h_Flags & c.flagsOff, 0u) << std::hex << g.h_Flags;
  if (c.winner < 0) {
    EXPECT_EQ(g.h_GroupOwner, c.owner);
    EXPECT_EQ(g.h_Shooter, c.shooter);
    EXPECT_EQ(g.h_GamesWon[0] + g.h_GamesWon[1], 0);
  } else {
    EXPECT_EQ(g.h_GamesWon[c.winner], 1);
    EXPECT_EQ(g.h_GamesWon[1 - c.winner], 0);
    EXPECT_EQ(g.h_ResultPlayer, c.winner);
    EXPECT_EQ(g.h_GroupOwner, 0);
    EXPECT_EQ(t.world.players.gameOvers.size(), 1u);
  }
  if (c.also) c.also(g);
}

bool OnTable(int ball) { return g_BallStates[ball].d_status != BALL_OFF_TABLE; }
// Every ball is in a rack around the foot spot again (the rack shuffles the order).
void Racked(const Game&) {
  const double F = 0.5 * g_TableData.tableLength;
  for (int b = 1; b < 16; ++b) {
    EXPECT_TRUE(OnTable(b)) << b;
    EXPECT_LE(std::fabs(g_BallStates[b].d_loc[0]), 4.5) << b;
    EXPECT_GE(g_BallStates[b].d_loc[2], F - 4.0) << b;
    EXPECT_LE(g_BallStates[b].d_loc[2], F + 7.5) << b;
  }
}

auto OpenTable = [](Game&) {
  Park(kLowButThree);
  Park({1, 2, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15});
};
auto OpenTableNoEleven = [](Game&) { Park({1, 2, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 3}); };
// The shooter (slot 0) owns 1-7; only ball 3 of them is left.
auto OwnsLowOnThree = [](Game& g) {
  g.h_GroupOwner = 1;
  Park({3, 8, 9, 10, 11, 12, 13, 14, 15});
};
// The shooter owns 1-7, none left: on the eight.
auto OnEight = [](Game& g) {
  g.h_GroupOwner = 1;
  Park({9, 10, 11, 12, 13, 14, 15});
};
auto OnEightCalled = [](Game& g) {
  OnEight(g);
  g.h_CalledBall = 8;
  g.h_CalledPocket = 3;
};
auto OnEightCalledBanked = [](Game& g) {
  OnEightCalled(g);
  g.h_RuleOptions.variant = 2;
};
auto OwnsLowEightAndTenLeft = [](Game& g) {
  g.h_GroupOwner = 1;
  Park({3, 9, 11, 12, 13, 14, 15});
};
auto OwnsLowTenLeft = [](Game& g) {
  g.h_GroupOwner = 1;
  Park({3, 8, 9, 11, 12, 13, 14, 15});
};
auto Break = [](Game& g) {
  g.h_Flags = SF_BREAK;
  Park({1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15});
};
auto OpenTableNothingMore = [](Game&) { Park({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}); };

constexpr uint32_t kBih = SF_BALL_IN_HAND, kBehind = SF_BEHIND_LINE;

TEST(EightBall, WorldRules) {
  const Case cases[] = {
      {"open-table pot of a low ball gives the shooter 1-7", "HardTimes", 21, OpenTable, kPot, 3, 3, 40, 3,
       Balls({3}), false, 0, RESULT_NONE, 0, 0, kBih, 1, 0, -1},
      {"open-table pot of a high ball gives the opponent 1-7", "HardTimes", 21, OpenTableNoEleven, kPot, 11,
       3, 40, 11, Balls({11}), false, 0, RESULT_NONE, 0, 0, kBih, 2, 0, -1},
      {"opponent's ball first: foul, ball in hand", "HardTimes", 21, OwnsLowOnThree, kPot, 10, 5, 40, 10,
       Balls({10}), false, 0, RESULT_FOUL, REASON_OWN_BALL_NOT_FIRST, kBih, kBehind, 1, 1, -1},
      {"called eight made wins", "HardTimes", 21, OnEightCalled, kPot, 8, 3, 40, 8, Balls({8}), false, 0,
       RESULT_GAME_OVER, REASON_WINS, 0, 0, 0, 0, 0},
      {"uncalled eight is a miscall loss", "HardTimes", 21, OnEight, kPot, 8, 3, 40, 8, Balls({8}), false, 0,
       RESULT_GAME_OVER, REASON_EIGHT_MISCALL, 0, 0, 0, 0, 1},
      {"called and made but not banked with eight pocketing Banked", "HardTimes", 21, OnEightCalledBanked,
       kPot, 8, 3, 40, 8, Balls({8}), false, 0, RESULT_GAME_OVER, REASON_EIGHT_NOT_BANKED, 0, 0, 0, 0, 1},
      {"the eight early loses", "HardTimes", 21, OwnsLowEightAndTenLeft, kPot, 8, 3, 40, 8, Balls({8}), false,
       0, RESULT_GAME_OVER, REASON_EIGHT_FOUL, 0, 0, 0, 0, 1},
      {"the eight off the table loses", "EnglishPub", 21, OwnsLowEightAndTenLeft, kOffTable, 8, 3, 600, 8, 0,
       false, 1u << 8, RESULT_GAME_OVER, REASON_EIGHT_FOUL, 0, 0, 0, 0, 1},
      {"scratch without a hit: ball in hand anywhere", "HardTimes", 21, OwnsLowTenLeft, kScratch, 0, 3, 40, 0,
       0, true, 0, RESULT_FOUL, REASON_SCRATCH, kBih, kBehind, 1, 1, -1},
      {"eight on the break: the incoming player chooses", "HardTimes", 21, Break, kPot, 8, 3, 40, 8,
       Balls({8}), false, 0, RESULT_NONE, 0, EF_EIGHT_ON_BREAK, 0, 0, 0, -1},
      {"a ball off the table on the break", "EnglishPub", 21, Break, kOffTable, 3, 3, 600, 3, 0, false,
       1u << 3, RESULT_FOUL, REASON_BALL_OFF_TABLE, EF_OFF_ON_BREAK, kBih, 0, 1, -1},
      {"soft break: four balls short of the cushions", "HardTimes", 21, OpenTableNothingMore, kSoftBreak, 0,
       0, 40, kApex, 0, false, 0, RESULT_FOUL, REASON_FOUR_BALLS_NO_RAIL, SF_CHOICE, kBih, 0, 1, -1},
      {"hitting nothing: ball in hand", "HardTimes", 21, OwnsLowTenLeft, kMiss, 0, 0, 20, 0, 0, false, 0,
       RESULT_FOUL, REASON_BALL_NOT_HIT, kBih, 0, 1, 1, -1},
  };
  for (const Case& c : cases) Judge(c);
}

TEST(EightBall, UsAndBarRules) {
  const Case cases[] = {
      {"US2: eight on the break wins for the breaker", "HardTimes", 18, Break, kPot, 8, 3, 40, 8, Balls({8}),
       false, 0, RESULT_GAME_OVER, REASON_WINS, 0, 0, 0, 0, 0},
      {"US2: the cue ball to a cushion first on the break: the breaker breaks again",
       "HardTimes",
       18,
       Break,
       kMiss,
       0,
       0,
       20,
       0,
       0,
       false,
       0,
       RESULT_ILLEGAL,
       REASON_RAIL_HIT_FIRST,
       SF_BREAK,
       0,
       0,
       0,
       -1,
       Racked},
      {"US2: an object ball off the table is re-spotted, no foul",
       "EnglishPub",
       18,
       OwnsLowEightAndTenLeft,
       kOffTable,
       3,
       3,
       600,
       3,
       0,
       false,
       1u << 3,
       RESULT_NONE,
       0,
       0,
       kBih,
       1,
       1,
       -1,
       [](const Game&) { EXPECT_TRUE(OnTable(3)); }},
      {"US2: on the eight and scratching loses", "HardTimes", 18, OnEight, kScratch, 0, 3, 40, 0, 0, true, 0,
       RESULT_GAME_OVER, REASON_SCRATCH_ON_EIGHT, 0, 0, 0, 0, 1},
      {"Bar: hitting nothing is no foul", "HardTimes", 19, OwnsLowTenLeft, kMiss, 0, 0, 20, 0, 0, false, 0,
       RESULT_NONE, 0, 0, kBih, 1, 1, -1},
      {"Bar: a foul without a scratch is an illegal shot, no ball in hand", "HardTimes", 19, OwnsLowOnThree,
       kPot, 10, 5, 40, 10, Balls({10}), false, 0, RESULT_ILLEGAL, REASON_OWN_BALL_NOT_FIRST, 0, kBih, 1, 1,
       -1},
      {"Bar: the eight off the table is re-spotted",
       "EnglishPub",
       19,
       OwnsLowEightAndTenLeft,
       kOffTable,
       8,
       3,
       600,
       8,
       0,
       false,
       1u << 8,
       RESULT_ILLEGAL,
       REASON_BALL_OFF_TABLE,
       0,
       kBih,
       1,
       1,
       -1,
       [](const Game&) {
         EXPECT_TRUE(OnTable(8));
         EXPECT_DOUBLE_EQ(g_BallStates[8].d_loc[0], 0.0) << "on the long string";
       }},
  };
  for (const Case& c : cases) Judge(c);
}

// The shooter owns 1-7 and only ball 7 of them is left.
auto OwnsLowOnSeven = [](Game& g) {
  g.h_GroupOwner = 1;
  Park({9, 10, 11, 12, 13, 14, 15});
};

TEST(EightBall, PubRules) {
  const Case cases[] = {
      {"Pub2: eight on the break re-racks for the same breaker",
       "EnglishPub",
       20,
       Break,
       kPot,
       8,
       5,
       40,
       8,
       Balls({8}),
       false,
       0,
       RESULT_NONE,
       0,
       SF_BREAK,
       0,
       0,
       0,
       -1,
       Racked},
      {"Pub2: an open-table pot is a choice, no groups", "EnglishPub", 20, OpenTable, kPot, 3, 5, 40, 3,
       Balls({3}), false, 0, RESULT_NONE, 0, EF_GROUP_CHOICE, 0, 0, 0, -1},
      {"Pub2: too few balls past the centre on the break", "EnglishPub", 20, OpenTableNothingMore, kSoftBreak,
       0, 0, 40, kApex, 0, false, 0, RESULT_FOUL, REASON_NOT_PAST_CENTRE, SF_BREAK | EF_FREE_SHOT, 0, 0, 1,
       -1},
      {"Black: the opponent's ball first gives a free shot, no ball in hand", "EnglishPub", 28,
       OwnsLowOnThree, kPot, 10, 5, 40, 10, Balls({10}), false, 0, RESULT_FOUL, REASON_OWN_BALL_NOT_FIRST,
       EF_FREE_SHOT, kBih, 1, 1, -1},
      {"Black: the last group ball and the eight on one shot win", "EnglishPub", 28, OwnsLowOnSeven,
       kPairInSide, 7, 5, 20, 7, Balls({7, 8}), false, 0, RESULT_GAME_OVER, REASON_WINS, 0, 0, 0, 0, 0},
      {"Pub1: the same shot loses: the shooter was not on the eight", "EnglishPub", 26, OwnsLowOnSeven,
       kPairInSide, 7, 5, 20, 7, Balls({7, 8}), false, 0, RESULT_GAME_OVER, REASON_EIGHT_FOUL, 0, 0, 0, 0, 1},
      {"Black: a scratch gives ball in hand behind the line and a free shot", "EnglishPub", 28,
       OwnsLowTenLeft, kScratch, 0, 5, 40, 0, 0, true, 0, RESULT_FOUL, REASON_SCRATCH,
       kBih | kBehind | EF_FREE_SHOT, 0, 1, 1, -1},
      {"Pub1: a foul gives a free shot and two visits", "EnglishPub", 26, OwnsLowTenLeft, kScratch, 0, 5, 40,
       0, 0, true, 0, RESULT_FOUL, REASON_SCRATCH, kBih | kBehind | EF_FREE_SHOT | EF_TWO_VISITS, 0, 1, 1,
       -1},
      {"PubWorld: a foul gives two visits, no free shot", "EnglishPub", 27, OwnsLowTenLeft, kScratch, 0, 5,
       40, 0, 0, true, 0, RESULT_FOUL, REASON_SCRATCH, kBih | kBehind | EF_TWO_VISITS, EF_FREE_SHOT, 1, 1,
       -1},
      {"PubWorld: the eight first after nominating a low ball", "EnglishPub", 27,
       [](Game& g) {
         OpenTableNothingMore(g);
         g.h_CalledBall = 3;
       },
       kToCushion, 8, 0, 30, 8, 0, false, 0, RESULT_FOUL, REASON_OWN_BALL_NOT_FIRST, EF_TWO_VISITS, kBih, 0,
       1, -1},
      {"PubWorld: a nominated eight hit first is never a wrong ball", "EnglishPub", 27,
       [](Game& g) {
         OpenTableNothingMore(g);
         g.h_CalledBall = 8;
       },
       kToCushion, 8, 0, 30, 8, 0, false, 0, RESULT_NONE, 0, 0, EF_TWO_VISITS, 0, 1, -1},
      {"PubWorld: with two visits a legal miss keeps the table", "EnglishPub", 27,
       [](Game& g) {
         OwnsLowTenLeft(g);
         g.h_Flags = EF_TWO_VISITS;
       },
       kToCushion, 3, 0, 30, 3, 0, false, 0, RESULT_NONE, 0, 0, EF_TWO_VISITS, 1, 0, -1},
  };
  for (const Case& c : cases) Judge(c);
}

// Pub rules, a ball touching the cue ball: playing into it is a foul, playing
// away from it is not (the stroke's aim points back along the cue).
TEST(EightBall, PubTouchingBallPlayedIntoIsAFoul) {
  for (bool into : {true, false}) {
    SCOPED_TRACE(into ? "into the touching ball" : "away from it");
    Table t;
    t.Use("EnglishPub", 20);
    Game& g = *t.world.game;
    OpenTableNothingMore(g);
    const double z = 0.3 * g_TableData.tableLength;
    Table::Put(0, 0, z);
    Table::Put(3, 0, z + 2.0);
    g.h_Flags = EF_TOUCHING;
    ASSERT_EQ(g.FindTouchingBalls(), 1);
    const double dz = into ? 1.0 : -1.0;
    g.h_Stroke.aim[0] = 0.0;
    g.h_Stroke.aim[2] = -dz;
    const BDEShotResult& r = t.ShootAt(0, z + 10.0 * dz, into ? 5 : 10);
    ASSERT_EQ(r.first_hit, into ? 3 : 0) << "tally: first ball hit";
    if (into) {
      EXPECT_EQ(g.h_ResultCode, RESULT_FOUL);
      EXPECT_EQ(g.h_ResultDetail, REASON_TOUCHING_BALL_FIRST);
    } else {
      EXPECT_NE(g.h_ResultDetail, REASON_TOUCHING_BALL_FIRST);
    }
  }
}

TEST(EightBall, ShotClockExpiryIsAFoulOutsideTheStreak) {
  Table t;
  t.Use("HardTimes", GT_EIGHT_BALL_WORLD);
  Game& g = *t.world.game;
  OwnsLowTenLeft(g);
  t.stats.expired = true;
  Table::Put(0, 0, 0);
  t.ShootAt(-100, 0, 0.0001);  // the clock's shot of speed 0
  EXPECT_EQ(g.h_ResultCode, RESULT_FOUL);
  EXPECT_EQ(g.h_ResultDetail, REASON_SHOT_CLOCK);
  EXPECT_EQ(g.h_FoulStreak[0], 0);
  EXPECT_EQ(t.stats.fouls, 0);
  EXPECT_EQ(g.h_Shooter, 1);
}

TEST(EightBall, AGamePlayedToItsWinner) {
  Table t;
  t.Use("HardTimes", GT_EIGHT_BALL_WORLD);
  Game& g = *t.world.game;
  Park({9, 10, 11, 12, 13, 14, 15});
  Table::Put(8, 0, -0.3 * g_TableData.tableLength);

  // Open table: the shooter pots the only low ball and takes 1-7.
  Table::LineUp(3, 3, 6.0, 4.0);
  t.ShootAt(g_BallStates[3].d_loc[0], g_BallStates[3].d_loc[2], 40);
  ASSERT_EQ(g.h_Pocketed, Balls({3}));
  EXPECT_EQ(g.h_GroupOwner, 1);
  EXPECT_EQ(g.h_Shooter, 0);
  EXPECT_EQ(g.h_ResultCode, RESULT_NONE);

  // Now on the eight: called for the side pocket and made.
  Table::LineUp(8, 5, 6.0, 4.0);
  g.h_CalledBall = 8;
  g.h_CalledPocket = 5;
  t.ShootAt(g_BallStates[8].d_loc[0], g_BallStates[8].d_loc[2], 40);
  ASSERT_EQ(g.h_Pocketed, Balls({8}));
  EXPECT_EQ(g.h_ResultCode, RESULT_GAME_OVER);
  EXPECT_EQ(g.h_ResultDetail, REASON_WINS);
  EXPECT_EQ(g.h_GamesWon[0], 1);
  EXPECT_EQ(g.h_GroupOwner, 0);
  EXPECT_EQ(t.stats.moneyMade, 1);
  EXPECT_EQ(t.world.players.gameOvers, std::vector<int>{0});
  // The next game is racked, with the break for the next breaker.
  EXPECT_TRUE(g.h_Flags & SF_BREAK);
  for (int b = 1; b < 16; ++b) EXPECT_NE(g_BallStates[b].d_status, BALL_OFF_TABLE) << b;
}

// The pockets a side may call for the 8, set by the shot that clears its
// group and kept by the shots after it.
TEST(EightBallPockets, TheClearingShotSetsTheSidesPockets) {
  const struct {
    int32_t type;
    int rule;    // "8 Pocketing"
    int pocket;  // where the last low ball falls
    uint32_t word;
  } cases[] = {
      {GT_EIGHT_BALL_US2, 0, 0, 0x3f3f},     // any pocket
      {GT_EIGHT_BALL_US_BAR, 2, 0, 0x3f3f},  // banked: any pocket
      {GT_EIGHT_BALL_WORLD, 4, 0, 0x3030},   // the side pockets
      {GT_EIGHT_BALL_US2, 1, 0, 0x01},       // last pocket; side 1 is not on the 8
      {GT_EIGHT_BALL_US_BAR, 1, 5, 0x20},    //
      {GT_EIGHT_BALL_WORLD, 3, 0, 0x08},     // cross corner
      {GT_EIGHT_BALL_US2, 3, 2, 0x02},       //
      {GT_EIGHT_BALL_US_BAR, 3, 4, 0x20},    // cross side
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " rule " << c.rule << " pocket " << c.pocket);
    Table t;
    t.Use("HardTimes", c.type);
    Game& g = *t.world.game;
    g.h_RuleOptions.variant = c.rule;
    g.h_GroupOwner = 1;  // the shooter owns 1-7; only ball 3 of them is left
    Park({9, 10, 11, 12, 13, 14, 15});
    Table::Put(8, 0, -0.3 * g_TableData.tableLength);
    Table::LineUp(3, c.pocket, 6.0, 4.0);
    t.ShootAt(g_BallStates[3].d_loc[0], g_BallStates[3].d_loc[2], 40);
    ASSERT_EQ(g.h_Pocketed, Balls({3}));
    ASSERT_EQ(g.h_Shooter, 0);
    EXPECT_TRUE(g.IsGroupCleared());
    EXPECT_EQ(g.h_NominationMask, c.word) << std::hex << g.h_NominationMask;

    // A foul that hits nothing passes the turn; side 0 keeps its pockets.
    Table::Put(0, 0, 0.25 * g_TableData.tableLength);
    t.ShootAt(-100, 0.25 * g_TableData.tableLength, 20);
    EXPECT_EQ(g.h_Shooter, 1);
    EXPECT_EQ(g.h_NominationMask, c.word) << std::hex << g.h_NominationMask;
  }
}

TEST(EightBallPockets, ALastBallOffTheTableDrawsOnePocket) {
  Table t;
  t.Use("EnglishPub", GT_EIGHT_BALL_WORLD);
  Game& g = *t.world.game;
  g.h_RuleOptions.variant = 1;
  g.h_GroupOwner = 1;
  Park({9, 10, 11, 12, 13, 14, 15});
  Table::Put(8, 0, -0.3 * g_TableData.tableLength);
  // A jumped cue ball drives ball 3, the last low ball, over the long rail.
  const double W = g_TableData.tableWidth;
  Table::Put(3, W - 3.0, 10.0);
  Table::Put(0, W - 5.5, 10.0);
  const BDEShotResult& r = t.ShootAt(W, 10.0, 600, 0.0, 0.5);
  ASSERT_EQ(uint32_t(r.off_table_mask), 1u << 3);
  EXPECT_EQ(g.h_Pocketed, 0u);
  EXPECT_TRUE(g.h_Foul);
  const uint32_t side0 = g.h_NominationMask & 0x7f;
  EXPECT_EQ(std::popcount(side0), 1) << std::hex << g.h_NominationMask;
  EXPECT_LT(side0, 64u);
  EXPECT_EQ(g.h_NominationMask >> 8, 0u);
}

}  // namespace
