// Rotation-family scenarios: each case is a real shot on the pool table,
// simulated to rest and judged by the game's shot-result processing. Each
// checks first the tally it was built for, then the judgement.
#include <gtest/gtest.h>

#include <functional>

#include "tests/match/rules/EightBallShots.h"

namespace {

using eightshots::Balls;
using eightshots::Table;

// Balls left on the table, out of the way at the head end; the rest are off.
void Leave(std::initializer_list<int> balls) {
  // The game must already be started, because the loop takes its bound from h_BallCount. It starts
  // at 1, so the cue ball is left alone for the stroke code to place.
  const double H = g_TableData.tableLength, W = g_TableData.tableWidth;
  for (int b = 1; b < g_Game->h_BallCount; ++b) g_BallStates[b].d_status = BALL_OFF_TABLE;
  int k = 0;
  for (int b : balls) {
    // Rows of six with centres 2.6 apart: for {1, 9} ball 9 sits 2.6 beside ball 1, and a seventh
    // ball (k = 6) would start a second row 2.6 further along z.
    Table::Put(b, -0.5 * W + 2.6 * (k % 6), -0.62 * H + 2.6 * (k / 6));
    ++k;
  }
}

// The stroke a case plays. kMiss moves only the cue ball, so its rows carry 0 as the object ball.
enum Shot { kPot, kMiss, kToCushion };

// Rows fill these fields by position, so a new field in the middle would shift the values of the
// rows below.
struct Case {
  const char* name;
  int32_t type;
  // Runs after the match has started and before the balls of the stroke are placed, so the flags,
  // scores and foul streak it sets are in force when the shot is judged.
  std::function<void(Game&)> setup;  // balls left on the table, flags, scores
  Shot shot;
  int ball;  // the object ball struck
  // The tally the shot was built for.
  int first;
  // Bit n-1 stands for ball n, so ball 9 is 0x100; the cue ball has no bit here and is covered by
  // cueLeft.
  uint32_t pocketed;
  bool cueLeft;
  // The judgement.
  int result, reason;
  // Bits that must be set and bits that must be clear after the shot. A bit named in neither is
  // not checked, and 0 checks nothing.
  uint32_t flagsOn, flagsOff;
  // The shooter is compared only while nobody has won, so winning rows put -1 there.
  int shooter, winner;  // winner -1: none
  std::function<void(const Game&)> also = nullptr;
};

// Plays one case on a fresh table: start the match, apply the setup, strike, compare the tally,
// then compare the judgement. The tally comes first because the expected judgement only makes
// sense for the shot the row describes.
void Judge(const Case& c) {
  SCOPED_TRACE(c.name);
  Table t;
  t.Use("HardTimes", c.type);
  Game& g = *t.world.game;
  c.setup(g);
  const double H = g_TableData.tableLength, W = g_TableData.tableWidth;
  const BDEShotResult* r = nullptr;
  switch (c.shot) {
    case kPot:
      Table::LineUp(c.ball, 3, 6.0, 4.0);
      // The target is read back from the ball's state after LineUp, since Leave had put the ball
      // at the head end.
      r = &t.ShootAt(g_BallStates[c.ball].d_loc[0], g_BallStates[c.ball].d_loc[2], 40);
      break;
    case kToCushion:
      // Both balls share one z and stand 4 apart, so the stroke runs straight along x and sends
      // the object ball on into the cushion.
      Table::Put(c.ball, W - 6, 0.25 * H);
      Table::Put(0, W - 10, 0.25 * H);
      r = &t.ShootAt(W, 0.25 * H, 15);
      break;
    case kMiss:
      Table::Put(0, 0, 0.25 * H);
      // Only the direction to x = -100 matters. The path stays at z = 0.25 H, far from the balls
      // Leave parks at -0.62 H.
      r = &t.ShootAt(-100, 0.25 * H, 15);
      break;
  }
  // A stroke that did not run to its end has no usable tally; the assertion leaves this helper
  // only, and the caller's loop goes on.
  ASSERT_EQ(t.rc, BDE_FINISHED);
  EXPECT_EQ(r->first_hit, c.first) << "tally: first ball hit";
  // The shift drops bit 0, the cue ball, to match the numbering of the expected mask.
  EXPECT_EQ(uint32_t(r->pocketed_mask) >> 1, c.pocketed) << "tally: balls pocketed";
  EXPECT_EQ((r->on_table_mask & 1) == 0, c.cueLeft) << "tally: cue ball left the table";
  if (::testing::Test::HasFailure()) return;

  EXPECT_EQ(g.h_ResultCode, c.result);
  EXPECT_EQ(g.h_ResultDetail, c.reason);
  EXPECT_EQ(g.h_Flags & c.flagsOn, c.flagsOn) << std::hex << g.h_Flags;
  EXPECT_EQ(g.h_Flags & c.flagsOff, 0u) << std::hex << g.h_Flags;
  // Without a winner neither side may have gained a game; with one, exactly that side has one game
  // and is also the reported result player.
  if (c.winner < 0) {
    EXPECT_EQ(g.h_Shooter, c.shooter);
    EXPECT_EQ(g.h_GamesWon[0] + g.h_GamesWon[1], 0);
  } else {
    EXPECT_EQ(g.h_GamesWon[c.winner], 1);
    EXPECT_EQ(g.h_GamesWon[1 - c.winner], 0);
    EXPECT_EQ(g.h_ResultPlayer, c.winner);
  }
  if (c.also) c.also(g);
}

// Used after the judgement to show that a ball which was pocketed has been put back.
bool OnTable(int ball) { return g_BallStates[ball].d_status != BALL_OFF_TABLE; }

constexpr uint32_t kBih = SF_BALL_IN_HAND, kHead = SF_BEHIND_LINE;

// Result 0 covers both staying at the table and passing the turn, so the expected shooter tells
// them apart. Result 3 marks a foul and result 1 a finished game, whether won by a pot or lost by
// a foul.
TEST(RulesRotation, MoneyBallGames) {
  const Case cases[] = {
      {"9-Ball: the lowest ball made, the shooter stays", 2,
       [](Game&) {
         Leave({1, 9});
       },
       kPot, 1, 1, Balls({1}), false, 0, 0, 0, kBih, 0, -1},
      {"9-Ball: the 9 made off the wrong first ball is a foul and comes back", 2,
       [](Game&) {
         Leave({1, 9});
       },
       kPot, 9, 9, Balls({9}), false, 3, 4, kBih, 0, 1, -1, [](const Game&) { EXPECT_TRUE(OnTable(9)); }},
      {"9-Ball: the 9 made as the lowest ball wins", 2, [](Game&) { Leave({9}); }, kPot, 9, 9, Balls({9}),
       false, 1, 1, 0, 0, -1, 0},
      {"9-Ball: no ball hit, ball in hand", 2,
       [](Game&) {
         Leave({1, 9});
       },
       kMiss, 0, 0, 0, false, 3, 9, kBih, 0, 1, -1},
      {"9-Ball: a legal hit driven to a cushion passes the turn", 2,
       [](Game&) {
         Leave({1, 9});
       },
       kToCushion, 1, 1, 0, false, 0, 0, 0, kBih, 1, -1},
      {"9-Ball: a push out leaves the incoming player the choice only", 2,
       [](Game& g) {
         Leave({1, 9});
         // The same miss is a foul in the row above; this flag turns it into a push out, and it
         // must be gone after the shot.
         g.h_Flags = 0x10;
       },
       kMiss, 0, 0, 0, false, 7, 0, 0x20, kBih | 0x10 | 0x8, 1, -1},
      {"9-Ball: the third foul in a row loses", 2,
       [](Game& g) {
         Leave({1, 9});
         // Two fouls already stand against player 0, so this miss is the third and the game goes
         // to player 1.
         g.h_FoulStreak[0] = 2;
       },
       kMiss, 0, 0, 0, false, 1, 52, 0, 0, -1, 1},
      {"10-Ball: a called safety on which the 10 falls passes the table with the choice", 4,
       [](Game& g) {
         Leave({10});
         // The 10 is the only ball left and is hit first, yet the safety flag keeps the pot from
         // winning: the turn passes and the ball returns.
         g.h_Flags = SF_SAFETY;
       },
       kPot, 10, 10, Balls({10}), false, 0, 0, 0x400, SF_SAFETY, 1, -1,
       [](const Game&) { EXPECT_TRUE(OnTable(10)); }},
      {"6-Ball: the 6 made as the lowest ball wins", 5, [](Game&) { Leave({6}); }, kPot, 6, 6, Balls({6}),
       false, 1, 1, 0, 0, -1, 0},
  };
  for (const Case& c : cases) Judge(c);
}

TEST(RulesRotation, RotationAndThreeBall) {
  const Case cases[] = {
      {"Rotation: 60 each when the table is cleared gives the shooter 61 and the game", 3,
       [](Game& g) {
         Leave({15});
         // 45 + 15 makes 60 each with the table empty, and one extra point breaks the tie at 61.
         g.h_Score[0] = 45;
         g.h_Score[1] = 60;
       },
       kPot, 15, 15, Balls({15}), false, 1, 1, 0, 0, -1, 0,
       [](const Game& g) { EXPECT_EQ(g.h_Score[0], 61); }},
      {"Rotation: a pot with balls left scores its number and the shooter stays", 3,
       [](Game& g) {
         Leave({4, 15});
         g.h_Score[0] = 10;
       },
       kPot, 4, 4, Balls({4}), false, 0, 0, 0, 0, 0, -1, [](const Game& g) { EXPECT_EQ(g.h_Score[0], 14); }},
      {"Rotation: the wrong first ball is a foul and its ball comes back unscored", 3,
       [](Game&) {
         Leave({4, 15});
       },
       kPot, 15, 15, Balls({15}), false, 3, 4, 0, 0, 1, -1,
       [](const Game& g) {
         EXPECT_EQ(g.h_Score[0], 0);
         EXPECT_TRUE(OnTable(15));
       }},
      {"Rotation: ball not hit without a scratch gives no ball in hand", 3,
       [](Game&) {
         Leave({4, 15});
       },
       kMiss, 0, 0, 0, false, 3, 9, 0, kBih, 1, -1},
      {"3-Ball: the last ball made wins", 6, [](Game&) { Leave({3}); }, kPot, 3, 3, Balls({3}), false, 1, 1,
       0, 0, -1, 0},
      {"3-Ball: a pot with balls left keeps the shooter", 6,
       [](Game&) {
         Leave({2, 3});
       },
       kPot, 2, 2, Balls({2}), false, 0, 0, 0, 0, 0, -1},
  };
  for (const Case& c : cases) Judge(c);
}

TEST(RulesRotation, FifteenBall) {
  const Case cases[] = {
      {"a pot scores the ball's number and the shooter stays", 9,
       [](Game& g) {
         Leave({1, 12});
         // The 12 scores although the 1 is still on the table: 20 + 12 = 32, with no lowest-ball
         // rule as in Rotation.
         g.h_Score[0] = 20;
       },
       kPot, 12, 12, Balls({12}), false, 0, 0, 0, 0, 0, -1,
       [](const Game& g) { EXPECT_EQ(g.h_Score[0], 32); }},
      {"a foul costs three points and passes the turn", 9,
       [](Game& g) {
         Leave({14, 15});
         g.h_Score[0] = 10;
         g.h_Score[1] = 20;
       },
       kMiss, 0, 0, 0, false, 3, 9, 0, 0, 1, -1, [](const Game& g) { EXPECT_EQ(g.h_Score[0], 7); }},
      {"a foul that leaves too few points on the table loses", 9,
       [](Game& g) {
         Leave({1});
         // The foul takes 50 down to 47, and the 1 still on the table could bring only 48, short
         // of the opponent's 49.
         g.h_Score[0] = 50;
         g.h_Score[1] = 49;
       },
       kMiss, 0, 0, 0, false, 1, 58, 0, 0, -1, 1},
  };
  for (const Case& c : cases) Judge(c);
}

// The drill's cases: stage flags in force, the shot, then the counters
// (3-ball, 6-ball, 9-ball stage, total) and the stage after it.
struct DrillCase {
  const char* name;
  // Written over the whole flag word before the shot. In the rows 0x20, 0x40 and 0x80 are the 3-,
  // 6- and 9-ball stages, and 0x10 marks a rack's first shot, so 0x50 is a fresh 6-ball rack.
  uint32_t stage;
  std::initializer_list<int> left;
  Shot shot;
  int ball;
  int first;
  uint32_t pocketed;
  int result, reason;
  int counters[4];
  uint32_t stageAfter;  // stage and first-shot flags after the shot
};

TEST(RulesRotation, Drill) {
  const DrillCase cases[] = {
      {"the 6 made on the 6-ball rack's first shot racks it again, the stroke not counted",
       0x50,
       {6},
       kPot,
       6,
       6,
       Balls({6}),
       0,
       0,
       {0, 0, 0, 0},
       0x50},
      {"the 6 made later moves on to the 9-ball stage",
       0x40,
       {6},
       kPot,
       6,
       6,
       Balls({6}),
       0,
       0,
       {0, 1, 0, 1},
       0x90},
      {"the 9 made in the 9-ball stage ends the drill",
       0x80,
       {9},
       kPot,
       9,
       9,
       Balls({9}),
       1,
       0,
       {0, 0, 1, 1},
       0x20},
      {"the last ball of the 3-ball stage racks the 6-ball stage",
       0x20,
       {3},
       kPot,
       3,
       3,
       Balls({3}),
       0,
       0,
       {1, 0, 0, 1},
       0x50},
      {"a miss costs two strokes and keeps the stage",
       0x20,
       {2, 3},
       kMiss,
       0,
       0,
       0,
       3,
       9,
       {2, 0, 0, 2},
       0x20},
  };
  for (const DrillCase& c : cases) {
    SCOPED_TRACE(c.name);
    Table t;
    t.Use("HardTimes", 30);
    Game& g = *t.world.game;
    Leave(c.left);
    g.h_Flags = c.stage;
    const double H = g_TableData.tableLength;
    const BDEShotResult* r = nullptr;
    // Only the pot is told apart here; another shot value is played as the miss.
    if (c.shot == kPot) {
      Table::LineUp(c.ball, 3, 6.0, 4.0);
      r = &t.ShootAt(g_BallStates[c.ball].d_loc[0], g_BallStates[c.ball].d_loc[2], 40);
    } else {
      Table::Put(0, 0, 0.25 * H);
      r = &t.ShootAt(-100, 0.25 * H, 15);
    }
    // Unlike in Judge, this loop is in the test body, so a failure here ends the remaining cases
    // too.
    ASSERT_EQ(t.rc, BDE_FINISHED);
    EXPECT_EQ(r->first_hit, c.first) << "tally: first ball hit";
    EXPECT_EQ(uint32_t(r->pocketed_mask) >> 1, c.pocketed) << "tally: balls pocketed";
    if (::testing::Test::HasFailure()) continue;
    EXPECT_EQ(g.h_ResultCode, c.result);
    EXPECT_EQ(g.h_ResultDetail, c.reason);
    EXPECT_EQ(g.h_Score[0], c.counters[0]);
    EXPECT_EQ(g.h_Score[1], c.counters[1]);
    // In the drill the games-won pair holds stroke counts: the 9-ball stage first, then the total.
    // A miss in the 3-ball stage therefore adds 2 to h_Score[0] and 2 to h_GamesWon[1].
    EXPECT_EQ(g.h_GamesWon[0], c.counters[2]);
    EXPECT_EQ(g.h_GamesWon[1], c.counters[3]);
    // The mask keeps the stage and first-shot bits, so other flags the judgement sets do not
    // matter.
    EXPECT_EQ(g.h_Flags & 0xf0u, c.stageAfter) << std::hex << g.h_Flags;
  }
}

}  // namespace
