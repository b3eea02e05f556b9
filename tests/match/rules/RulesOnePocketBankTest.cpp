// One Pocket and Bank Pool scenarios: real shots on the pool table, each first
// checked against the tally it was built for.
#include <gtest/gtest.h>

#include "tests/match/rules/RulesPocketShots.h"

namespace {

using pocketshots::Balls;
using pocketshots::Case;
using pocketshots::Judge;
using pocketshots::Pool;
using pocketshots::Stats;

// The explicit return type matters: without it the lambda would return a copy, and the caller
// would get a temporary instead of the table's own result. Both numbers are captured by value, so
// the shot can be stored in a case and played later.
auto PotIn(int ball, int pocket) {
  return [=](Pool& t) -> const BDEShotResult& { return t.Pot(ball, pocket); };
}
const BDEShotResult& Miss(Pool& t) { return t.Miss(); }

// Side 0 owns pocket 3, side 1 pocket 2.
void Pockets(Game& g) {
  g.h_OnePocket[0] = 3;
  g.h_OnePocket[1] = 2;
  Pool::Leave({4, 9});
}

TEST(RulesOnePocket, Shots) {
  // In each row the number after the reason is the side expected at the table: 0 when the shooter
  // stays on, 1 when the turn passes.
  const Case cases[] = {
      {"a ball in the own pocket counts and the shooter stays",
       Pockets,
       PotIn(9, 3),
       {9, Balls({9}), false},
       0,
       0,
       0,
       [](const Game& g, const Stats&) {
         EXPECT_EQ(g.h_PendingSpots[0], Balls({9}));
         EXPECT_EQ(g.h_Score[0], 1);
       }},
      {"a ball only in the opponent's pocket counts for it and ends the turn",
       Pockets,
       PotIn(9, 2),
       {9, Balls({9}), false},
       0,
       0,
       1,
       [](const Game& g, const Stats&) {
         // The made ball is credited by whose pocket it fell in, not by who shot it, so side 1's
         // mask and score move while side 0 stays at 0.
         EXPECT_EQ(g.h_PendingSpots[1], Balls({9}));
         EXPECT_EQ(g.h_Score[1], 1);
         EXPECT_EQ(g.h_Score[0], 0);
       }},
      {"... and may win the game for the opponent",
       [](Game& g) {
         Pockets(g);
         // Mask and score are set to agree: seven balls listed, score 7. The 4 and the 9 are left
         // out because they are still on the table. Potting the 9 makes 7 + 1 = 8, which ends the
         // game.
         g.h_PendingSpots[1] = uint16_t(Balls({1, 2, 3, 5, 6, 7, 8}));
         g.h_Score[1] = 7;
       },
       PotIn(9, 2),
       {9, Balls({9}), false},
       RESULT_GAME_OVER,
       REASON_WINS,
       1,
       [](const Game& g, const Stats&) {
         EXPECT_EQ(g.h_GamesWon[1], 1);
         EXPECT_EQ(g.h_GamesWon[0], 0);
         EXPECT_EQ(g.h_ResultPlayer, 1) << "the status display names the winner";
       }},
      {"a ball in another pocket comes back",
       Pockets,
       PotIn(9, 0),
       {9, Balls({9}), false},
       0,
       0,
       1,
       [](const Game& g, const Stats&) {
         // Pocket 0 belongs to neither side, so the 9 must be back on the table and no score may
         // change.
         EXPECT_TRUE(Pool::OnTable(9));
         EXPECT_EQ(g.h_Score[0] + g.h_Score[1], 0);
       }},
      {"a foul with no ball made owes one",
       Pockets,
       Miss,
       {0, 0, false},
       RESULT_FOUL,
       REASON_BALL_NOT_HIT,
       1,
       [](const Game& g, const Stats& s) {
         EXPECT_EQ(g.h_BallsOwed[0], 1);
         // The score is made balls less owed balls, so it can go below zero: 0 - 1 = -1.
         EXPECT_EQ(g.h_Score[0], -1);
         EXPECT_EQ(s.fouls, 1);
       }},
      {"three fouls never lose, whatever the option",
       [](Game& g) {
         Pockets(g);
         // The option is switched on and the streak starts at 2, so this miss is the third foul.
         // The streak still counts to 3, but no game is awarded.
         g.h_RuleOptions.threeFoul = 2;
         g.h_FoulStreak[0] = 2;
       },
       Miss,
       {0, 0, false},
       RESULT_FOUL,
       REASON_BALL_NOT_HIT,
       1,
       [](const Game& g, const Stats&) {
         EXPECT_EQ(g.h_FoulStreak[0], 3);
         EXPECT_EQ(g.h_GamesWon[1], 0);
       }},
      {"a shot-clock expiry passes the turn without foul bookkeeping",
       Pockets,
       [](Pool& t) -> const BDEShotResult& {
         // Set before the stroke, because the shot is judged within the call. The stroke itself
         // hits the 4 legally, so the expiry is the only reason for a foul.
         t.counts.expired = true;
         return t.ToCushion(4);
       },
       {4, 0, false},
       RESULT_FOUL,
       REASON_SHOT_CLOCK,
       1,
       [](const Game& g, const Stats& s) {
         EXPECT_EQ(g.h_FoulStreak[0], 0);
         EXPECT_EQ(g.h_BallsOwed[0], 0);
         EXPECT_EQ(s.fouls, 0);
       }},
  };
  for (const Case& c : cases) Judge(GT_ONE_POCKET, c);
}

// A foul by a side with nothing made owes a ball; its next ball made counts
// against the debt, and the inning's legal end pays it from the made balls.
TEST(RulesOnePocket, OwedBallPaidBeforeItCounts) {
  Pool t(GT_ONE_POCKET);
  Game& g = t.game();
  Pockets(g);
  t.Miss();
  ASSERT_EQ(g.h_BallsOwed[0], 1);
  // Side 1's legal shot without a pot, needed only to bring side 0 back to the table with its debt
  // still open.
  t.ToCushion(4);
  ASSERT_EQ(g.h_ResultCode, 0);
  ASSERT_EQ(g.h_Shooter, 0);
  t.Pot(9, 3);
  EXPECT_EQ(g.h_Score[0], 0) << "one made less one owed";
  ASSERT_EQ(g.h_Shooter, 0);
  // A legal shot that pots nothing ends side 0's inning, and only then is the debt settled: the 9
  // leaves the made balls and returns to the table.
  t.ToCushion(4);
  EXPECT_EQ(g.h_Shooter, 1);
  EXPECT_EQ(g.h_BallsOwed[0], 0) << "paid";
  EXPECT_EQ(g.h_PendingSpots[0], 0);
  EXPECT_TRUE(Pool::OnTable(9));
}

const BDEShotResult& Bank(Pool& t) {
  const BDEShotResult* r = nullptr;
  // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns a
  // value. If no aim works, the failure is recorded and the global result keeps the returned
  // reference valid.
  EXPECT_TRUE(t.Bank(9, &r)) << "no aim banked the ball";
  return r != nullptr ? *r : g_ShotResult;
}

// The 4 driven straight into the 9, which drops in pocket 3.
const BDEShotResult& Combination(Pool& t) {
  double x, z;
  Pool::LineUp(9, 3, 6.0, 10.0);
  // The 4 goes on the same pocket line as the 9 but farther out, 8.6 against 6.0. Aiming at its
  // centre makes it the first ball hit, while the 9 is the one that drops.
  Pool::AlongPocketLine(3, 8.6, &x, &z);
  Pool::Put(4, x, z);
  return t.ShootAt(x, z, 22);
}

TEST(RulesBankPool, Shots) {
  const Case cases[] = {
      {"a ball straight in is no bank shot: no foul, the ball back and the table passes",
       [](Game& g) {
         Pool::Leave({4, 9});
         // Starting from 1 lets the check tell a cleared streak from one that was left alone or
         // raised to 2.
         g.h_FoulStreak[0] = 1;
       },
       PotIn(9, 3),
       {9, Balls({9}), false},
       RESULT_ILLEGAL,
       15,
       1,
       [](const Game& g, const Stats& s) {
         EXPECT_TRUE(Pool::OnTable(9));
         EXPECT_EQ(g.h_FoulStreak[0], 0) << "cleared, not raised";
         EXPECT_EQ(s.fouls, 0);
       }},
      {"a clean bank counts and the shooter stays",
       [](Game&) { Pool::Leave({4}); },
       Bank,
       {9, Balls({9}), false},
       0,
       0,
       0,
       [](const Game& g, const Stats&) {
         EXPECT_EQ(g.h_PendingSpots[0], Balls({9}));
         EXPECT_EQ(g.h_Score[0], 1);
       }},
      {"a break that pockets the first ball never scores; the breaker plays on",
       [](Game& g) {
         Pool::Leave({4, 9});
         // The same pot as in the first case, but the break flag turns the illegal shot into a
         // legal one that scores nothing.
         g.h_Flags = SF_BREAK;
       },
       PotIn(9, 3),
       {9, Balls({9}), false},
       0,
       0,
       0,
       [](const Game& g, const Stats&) { EXPECT_EQ(g.h_Score[0], 0); }},
      {"a break's combination: the lone ball down is not the first one hit and waits to be re-spotted",
       [](Game& g) {
         Pool::Leave({4, 9, 10});
         g.h_Flags = SF_BREAK;
       },
       Combination,
       {4, Balls({9}), false},
       0,
       0,
       0,
       [](const Game& g, const Stats&) {
         // The 9 is only marked here for spotting later; the breaker stays on without a point.
         EXPECT_EQ(g.h_SpotMask, Balls({9}));
         EXPECT_EQ(g.h_Score[0], 0);
       }},
      {"a break that drives too few balls to a cushion passes with the choice",
       [](Game& g) {
         Pool::Leave({4, 9});
         g.h_Flags = SF_BREAK;
       },
       Miss,
       {0, 0, false},
       0,
       0,
       1,
       [](const Game& g, const Stats&) { EXPECT_NE(g.h_Flags & SF_CHOICE, 0u); }},
      {"a foul owes a ball",
       [](Game&) {
         Pool::Leave({4, 9});
       },
       Miss,
       {0, 0, false},
       RESULT_FOUL,
       REASON_BALL_NOT_HIT,
       1,
       [](const Game& g, const Stats&) {
         EXPECT_EQ(g.h_BallsOwed[0], 1);
         EXPECT_EQ(g.h_Score[0], -1);
         EXPECT_EQ(g.h_FoulStreak[0], 1);
       }},
      {"the third foul in a row loses",
       [](Game& g) {
         Pool::Leave({4, 9});
         // Two fouls stand already, so this miss makes three and side 1 wins. One Pocket lets the
         // same streak pass.
         g.h_FoulStreak[0] = 2;
       },
       Miss,
       {0, 0, false},
       RESULT_GAME_OVER,
       REASON_THREE_FOULS,
       1,
       [](const Game& g, const Stats&) { EXPECT_EQ(g.h_GamesWon[1], 1); }},
      {"a shot-clock expiry is a foul off the streak",
       [](Game&) {
         Pool::Leave({4, 9});
       },
       [](Pool& t) -> const BDEShotResult& {
         t.counts.expired = true;
         return t.ToCushion(4);
       },
       {4, 0, false},
       RESULT_FOUL,
       REASON_SHOT_CLOCK,
       1,
       [](const Game& g, const Stats& s) {
         EXPECT_EQ(g.h_FoulStreak[0], 0);
         EXPECT_EQ(s.fouls, 0);
       }},
  };
  for (const Case& c : cases) Judge(GT_BANK_POOL, c);
}

// The owed ball of a foul comes back out of the next clean bank once the
// shooter's inning ends with a legal shot.
TEST(RulesBankPool, OwedBallPaidBack) {
  Pool t(GT_BANK_POOL);
  Game& g = t.game();
  Pool::Leave({4});
  t.Miss();
  ASSERT_EQ(g.h_BallsOwed[0], 1);
  // The opponent's legal shot hands the table back to side 0, which still owes one ball.
  t.ToCushion(4);
  ASSERT_EQ(g.h_Shooter, 0);
  const BDEShotResult* r = nullptr;
  // A fatal check, because without a banked ball there would be nothing to set against the debt.
  ASSERT_TRUE(t.Bank(9, &r));
  ASSERT_EQ(g.h_ResultCode, 0);
  EXPECT_EQ(g.h_Score[0], 0) << "one made less one owed";
  ASSERT_EQ(g.h_Shooter, 0);
  // The debt is paid when the inning ends, not when the ball is made, so this shot clears both the
  // owed count and the made balls.
  t.ToCushion(4);
  EXPECT_EQ(g.h_Shooter, 1);
  EXPECT_EQ(g.h_BallsOwed[0], 0);
  EXPECT_EQ(g.h_PendingSpots[0], 0);
  EXPECT_TRUE(Pool::OnTable(9)) << "the made ball paid the debt";
}

}  // namespace
