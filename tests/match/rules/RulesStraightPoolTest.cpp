// Straight Pool and Basic Pocket Billiards scenarios: real shots on the pool
// table, each first checked against the tally it was built for.
#include <gtest/gtest.h>

#include "tests/match/rules/RulesPocketShots.h"

namespace {

using pocketshots::Balls;
using pocketshots::Case;
using pocketshots::Judge;
using pocketshots::Pool;
using pocketshots::Stats;

// Plays shots on the pool table under two games and compares result, reason, next shooter and
// bookkeeping with what each game expects. Table-driven cases go through the shared Judge: a setup
// changes the game, a shot function plays on the Pool, and a last check looks at scores and
// statistics. The longer tests keep one Pool through several shots, because streaks, debts and
// re-racks depend on what came before. The two games use the same fields differently:
// h_PendingSpots holds the length of the run in Straight Pool and a mask of the balls made in
// Basic Pocket Billiards.
constexpr uint32_t kBih = SF_BALL_IN_HAND | SF_BEHIND_LINE;
// Flag bits are read per game: 0x10 here tells of a re-rack, while the snooker tests use the same
// bit for the colours phase.
constexpr uint32_t kReracked = 0x10, kRebreak = 0x1000000;

auto Pot(int ball, bool follow = false) {
  // The return type is spelled out because a lambda would otherwise deduce a copy of the result
  // instead of the reference. The captures are by value, as the lambda outlives this call.
  return [=](Pool& t) -> const BDEShotResult& { return t.Pot(ball, 3, follow); };
}
const BDEShotResult& Miss(Pool& t) { return t.Miss(); }

TEST(RulesStraightPool, Shots) {
  const Case cases[] = {
      {"a pot scores a point and the shooter stays",
       [](Game& g) {
         Pool::Leave({2, 9});
         // Far above any score in the case, so that the pot is judged as an ordinary one; the
         // winning case below uses a goal of 5.
         g.h_GameGoal = 50;
       },
       Pot(9),
       {9, Balls({9}), false},
       0,
       0,
       0,
       [](const Game& g, const Stats&) {
         EXPECT_EQ(g.h_Score[0], 1);
         EXPECT_EQ(g.h_PendingSpots[0], 1);
       }},
      {"a miss costs a point and passes the table",
       [](Game& g) {
         Pool::Leave({2, 9});
         g.h_GameGoal = 50;
         g.h_Score[0] = 5;
         // A run of 3 is set apart from the score of 5 to show which of them the foul reduces: 5 -
         // 1 = 4, and the run stays 3.
         g.h_PendingSpots[0] = 3;
       },
       Miss,
       {0, 0, false},
       RESULT_FOUL,
       REASON_BALL_NOT_HIT,
       1,
       [](const Game& g, const Stats& s) {
         EXPECT_EQ(g.h_Score[0], 4);
         EXPECT_EQ(g.h_PendingSpots[0], 3) << "the foul's point comes off the score, not the run";
         EXPECT_EQ(g.h_FoulStreak[0], 1);
         EXPECT_EQ(s.fouls, 1);
       }},
      {"a scratch on a pot puts the ball back, ball in hand behind the line",
       [](Game& g) {
         Pool::Leave({2, 9});
         g.h_GameGoal = 50;
       },
       Pot(9, true),
       {9, Balls({9}), true},
       RESULT_FOUL,
       REASON_SCRATCH,
       1,
       [](const Game& g, const Stats&) {
         // The potted ball earns nothing and the foul takes one: 0 - 1 = -1.
         EXPECT_EQ(g.h_Score[0], -1);
         EXPECT_TRUE(Pool::OnTable(9));
         EXPECT_EQ(g.h_Flags & kBih, kBih);
       }},
      {"the third foul in a row costs fifteen more and the fouler breaks a new rack",
       [](Game& g) {
         Pool::Leave({2, 9});
         g.h_GameGoal = 50;
         g.h_Score[0] = 10;
         // Two fouls are already in the streak, so this miss is the third: 1 for the foul and 15
         // more, 10 - 16 = -6.
         g.h_FoulStreak[0] = 2;
       },
       Miss,
       {0, 0, false},
       RESULT_FOUL,
       REASON_BALL_NOT_HIT,
       0,
       [](const Game& g, const Stats& s) {
         EXPECT_EQ(g.h_Score[0], 10 - 16);
         EXPECT_EQ(g.h_PendingSpots[0], 0);
         EXPECT_EQ(g.h_FoulStreak[0], 0);
         EXPECT_EQ(g.h_Flags & (SF_BREAK | kRebreak), SF_BREAK | kRebreak);
         EXPECT_EQ(Pool::CountOnTable(), 15);
         // The statistics receive the whole penalty as one change of points, not just the single
         // point of the foul.
         EXPECT_EQ(s.points, -16);
       }},
      {"an illegal opening break costs two, clears the streak and offers the choice",
       [](Game& g) {
         Pool::Leave({2, 9});
         g.h_GameGoal = 50;
         // With the break flag set the same miss is judged as an illegal break: two points instead
         // of one, and no entry in the foul streak.
         g.h_Flags = SF_BREAK;
       },
       Miss,
       {0, 0, false},
       RESULT_FOUL,
       6,
       1,
       [](const Game& g, const Stats&) {
         EXPECT_EQ(g.h_Score[0], -2);
         EXPECT_EQ(g.h_PendingSpots[0], 0) << "no run below zero";
         EXPECT_EQ(g.h_FoulStreak[0], 0);
         EXPECT_NE(g.h_Flags & SF_CHOICE, 0u);
       }},
      {"a pot that clears the table racks fifteen",
       [](Game& g) {
         // The single ball is the one to be potted, so the table is empty after the shot and a
         // full rack follows, unlike the rack of fourteen when one ball is left.
         Pool::Leave({9});
         g.h_GameGoal = 50;
       },
       Pot(9),
       {9, Balls({9}), false},
       0,
       0,
       0,
       [](const Game& g, const Stats&) {
         EXPECT_EQ(Pool::CountOnTable(), 15);
         EXPECT_EQ(g.h_Racked, 1);
         EXPECT_EQ(g.h_Score[0], 1);
       }},
      {"a pot reaching the goal wins",
       [](Game& g) {
         Pool::Leave({2, 9});
         g.h_GameGoal = 5;
         // One short of the goal: 4 + 1 = 5 wins at once.
         g.h_Score[0] = 4;
       },
       Pot(9),
       {9, Balls({9}), false},
       RESULT_GAME_OVER,
       REASON_WINS,
       0,
       [](const Game& g, const Stats&) {
         EXPECT_EQ(g.h_GamesWon[0], 1);
         EXPECT_EQ(g.h_ResultPlayer, 0);
       }},
      {"a shot-clock expiry costs the point but neither the streak nor a booked foul",
       [](Game& g) {
         Pool::Leave({2, 9});
         g.h_GameGoal = 50;
         g.h_FoulStreak[0] = 1;
       },
       [](Pool& t) -> const BDEShotResult& {
         // Set in the shot function because a setup receives the Game alone, while the counters
         // belong to the Pool.
         t.counts.expired = true;
         return t.Miss();
       },
       {0, 0, false},
       RESULT_FOUL,
       REASON_SHOT_CLOCK,
       1,
       [](const Game& g, const Stats& s) {
         EXPECT_EQ(g.h_Score[0], -1);
         EXPECT_EQ(g.h_FoulStreak[0], 1);
         EXPECT_EQ(s.fouls, 0);
       }},
      {"a pot into the wrong pocket is a miscall: the point comes off and the ball back",
       [](Game& g) {
         Pool::Leave({2, 9});
         g.h_GameGoal = 50;
         g.h_RuleOptions.callShot = 2;
         g.h_CalledBall = 9;
         // The ball is called correctly but Pot plays into pocket 3, so the pocket alone makes the
         // miscall. The score stays 0: the pot's point is withdrawn and no foul is charged.
         g.h_CalledPocket = 0;
       },
       Pot(9),
       {9, Balls({9}), false},
       RESULT_MISCALL,
       0,
       1,
       [](const Game& g, const Stats&) {
         EXPECT_EQ(g.h_Score[0], 0);
         EXPECT_TRUE(Pool::OnTable(9));
       }},
      {"with ball in hand behind the line, a first ball behind the line is a foul",
       [](Game& g) {
         Pool::Leave({2});
         g.h_GameGoal = 50;
         g.h_Flags = kBih;
       },
       [](Pool& t) -> const BDEShotResult& {
         // Both balls lie at -0.7 of the length, behind the line, 4 apart and level, so the cue
         // ball meets ball 9 without leaving the area. Ball 9 is not in the setup's list; Put
         // brings it on.
         Pool::Put(9, Pool::W() - 6, -0.7 * Pool::H());
         Pool::Put(0, Pool::W() - 10, -0.7 * Pool::H());
         return t.ShootAt(Pool::W(), -0.7 * Pool::H(), 15);
       },
       {9, 0, false},
       RESULT_FOUL,
       REASON_NOT_OUT_OF_KITCHEN,
       1,
       [](const Game& g, const Stats&) { EXPECT_EQ(g.h_Score[0], -1); }},
      {"a ball made on a declared safety goes back and does not count",
       [](Game& g) {
         Pool::Leave({2, 9});
         g.h_GameGoal = 50;
         g.h_Flags = SF_SAFETY;
       },
       Pot(9),
       {9, Balls({9}), false},
       0,
       0,
       1,
       [](const Game& g, const Stats& s) {
         EXPECT_EQ(g.h_Score[0], 0);
         EXPECT_TRUE(Pool::OnTable(9));
         // The statistics book the shot as no attempt at a pot, and the turn passes although a
         // ball fell.
         EXPECT_EQ(s.notAttempt, 1);
       }},
  };
  for (const Case& c : cases) Judge(GT_STRAIGHT_POOL, c);
}

// Three fouls in a row with the opponent's legal shots between them, down to
// the floor of -99, then the re-break that keeps the scores.
TEST(RulesStraightPool, ThirdFoulPenaltyAndTheFloor) {
  Pool t(GT_STRAIGHT_POOL);
  Game& g = t.game();
  g.h_GameGoal = 100;
  // Chosen so that the penalty passes the floor: -91 and -92 after two fouls, then -92 - 16 =
  // -108, which is held at -99.
  g.h_Score[0] = -90;
  Pool::Leave({2, 9});
  for (int foul = 1; foul <= 3; ++foul) {
    SCOPED_TRACE(foul);
    ASSERT_EQ(g.h_Shooter, 0);
    t.Miss();
    ASSERT_EQ(g.h_ResultCode, RESULT_FOUL);
    if (foul < 3) {
      EXPECT_EQ(g.h_Score[0], -90 - foul);
      ASSERT_EQ(g.h_Shooter, 1);
      // Must pot nothing, so that the turn returns to player 0, whose streak has to survive the
      // opponent's shot.
      t.ToCushion(2);
      ASSERT_EQ(g.h_ResultCode, 0) << "the opponent's legal shot";
    }
  }
  EXPECT_EQ(g.h_Score[0], -99) << "-92 less 16 is held at the floor";
  EXPECT_EQ(g.h_Shooter, 0) << "the fouler breaks again";
  EXPECT_EQ(g.h_Flags & (SF_BREAK | kRebreak), SF_BREAK | kRebreak);
  EXPECT_EQ(Pool::CountOnTable(), 15);

  // An illegal re-break keeps the scores: two more off the floor is the floor.
  Pool::Leave({2, 9});
  t.Miss();
  EXPECT_EQ(g.h_ResultDetail, 6);
  EXPECT_EQ(g.h_Score[0], -99);
  EXPECT_EQ(g.h_Shooter, 1);
  EXPECT_EQ(g.h_Flags & kRebreak, kRebreak) << "kept until a legal shot";
}

// Pots that leave two, then one ball (fourteen racked around it), then one
// more that clears the table (fifteen racked).
TEST(RulesStraightPool, RerackFourteenThenFifteen) {
  Pool t(GT_STRAIGHT_POOL);
  Game& g = t.game();
  g.h_GameGoal = 100;
  Pool::Leave({4, 5, 9});
  // Recorded before the first shot and compared exactly later: neither the two pots nor the
  // racking may move the break ball.
  const double x5 = g_BallStates[5].d_loc[0], z5 = g_BallStates[5].d_loc[2];
  t.Pot(9);
  ASSERT_EQ(g.h_ResultCode, 0);
  EXPECT_EQ(Pool::CountOnTable(), 2);
  EXPECT_EQ(g.h_Flags & kReracked, 0u);
  t.Pot(4);
  ASSERT_EQ(g.h_ResultCode, 0);
  EXPECT_EQ(Pool::CountOnTable(), 15) << "fourteen racked beside the ball left";
  EXPECT_EQ(g.h_Flags & kReracked, kReracked);
  EXPECT_EQ(g_BallStates[5].d_loc[0], x5) << "the break ball stays where it lay";
  EXPECT_EQ(g_BallStates[5].d_loc[2], z5);
  EXPECT_EQ(g.h_Shooter, 0);
  // Drops the fourteen fresh balls and leaves a single one, so that the next pot clears the table.
  // The score carries over and reaches 3.
  Pool::Leave({7});
  t.Pot(7);
  EXPECT_EQ(Pool::CountOnTable(), 15);
  EXPECT_EQ(g.h_Score[0], 3);
  EXPECT_EQ(g.h_Shooter, 0);
}

TEST(RulesBasicPocket, Shots) {
  const Case cases[] = {
      {"a pot goes to the side's made balls",
       [](Game&) {
         Pool::Leave({3, 9});
       },
       Pot(9),
       {9, Balls({9}), false},
       0,
       0,
       0,
       [](const Game& g, const Stats&) {
         // The mask names the balls themselves, so that a foul can give one back; the score
         // follows their number.
         EXPECT_EQ(g.h_PendingSpots[0], Balls({9}));
         EXPECT_EQ(g.h_Score[0], 1);
       }},
      {"a foul with no balls made owes one, unbooked and off the streak",
       [](Game&) {
         Pool::Leave({3, 9});
       },
       Miss,
       {0, 0, false},
       RESULT_FOUL,
       REASON_BALL_NOT_HIT,
       1,
       [](const Game& g, const Stats& s) {
         EXPECT_EQ(g.h_BallsOwed[0], 1);
         // With no ball to return, the debt shows as a negative score: none made less one owed.
         EXPECT_EQ(g.h_Score[0], -1);
         EXPECT_EQ(g.h_FoulStreak[0], 0);
         EXPECT_EQ(s.fouls, 0);
       }},
      {"a foul pays back the lowest made ball",
       [](Game& g) {
         Pool::Leave({3, 9});
         // Ball 1 goes back on the table and ball 2 is kept, which lowers the score from 2 to 1;
         // no debt arises.
         g.h_PendingSpots[0] = uint16_t(Balls({1, 2}));
         g.h_Score[0] = 2;
       },
       Miss,
       {0, 0, false},
       RESULT_FOUL,
       REASON_BALL_NOT_HIT,
       1,
       [](const Game& g, const Stats&) {
         EXPECT_TRUE(Pool::OnTable(1));
         EXPECT_EQ(g.h_PendingSpots[0], Balls({2}));
         EXPECT_EQ(g.h_Score[0], 1);
       }},
      {"a shot-clock expiry is a booked foul of the streak and the shooter stays",
       [](Game&) {
         Pool::Leave({3, 9});
       },
       [](Pool& t) -> const BDEShotResult& {
         // The reverse of Straight Pool, where an expiry leaves the streak and the foul count
         // alone. Here it raises both, costs no ball and keeps the shooter at the table.
         t.counts.expired = true;
         return t.Miss();
       },
       {0, 0, false},
       RESULT_FOUL,
       REASON_SHOT_CLOCK,
       0,
       [](const Game& g, const Stats& s) {
         EXPECT_EQ(g.h_FoulStreak[0], 1);
         EXPECT_EQ(s.fouls, 1);
         EXPECT_EQ(g.h_BallsOwed[0], 0) << "no penalty";
       }},
      {"a break on which no object ball reaches a cushion offers the choice",
       [](Game& g) {
         Pool::Leave({3, 9});
         g.h_Flags = SF_BREAK;
       },
       Miss,
       {0, 0, false},
       RESULT_FOUL,
       27,
       1,
       [](const Game& g, const Stats&) { EXPECT_NE(g.h_Flags & SF_CHOICE, 0u); }},
      {"the eighth ball made wins",
       [](Game& g) {
         // Ball 10 stays on the table, so the win must come from the eighth ball made and not from
         // a cleared table.
         Pool::Leave({9, 10});
         g.h_PendingSpots[0] = uint16_t(Balls({1, 2, 3, 4, 5, 6, 7}));
         g.h_Score[0] = 7;
       },
       Pot(9),
       {9, Balls({9}), false},
       RESULT_GAME_OVER,
       REASON_WINS,
       0,
       [](const Game& g, const Stats&) { EXPECT_EQ(g.h_GamesWon[0], 1); }},
  };
  for (const Case& c : cases) Judge(GT_BASIC_POCKET, c);
}

// A foul owes a ball; the side's next ball made pays the debt and goes back.
TEST(RulesBasicPocket, OwedBallPaidBack) {
  Pool t(GT_BASIC_POCKET);
  Game& g = t.game();
  Pool::Leave({3, 9});
  t.Miss();
  ASSERT_EQ(g.h_BallsOwed[0], 1);
  ASSERT_EQ(g.h_Shooter, 1);
  // A legal shot without a pot, needed to hand the table back to the player who owes the ball.
  t.ToCushion(3);
  ASSERT_EQ(g.h_ResultCode, 0);
  ASSERT_EQ(g.h_Shooter, 0);
  t.Pot(9);
  EXPECT_EQ(g.h_BallsOwed[0], 0);
  EXPECT_EQ(g.h_PendingSpots[0], 0);
  // The score was -1 with the debt; the pot lifts it to 0, and the ball is spotted instead of
  // joining the made balls.
  EXPECT_EQ(g.h_Score[0], 0);
  EXPECT_TRUE(Pool::OnTable(9)) << "the ball made paid the debt";
  EXPECT_EQ(g.h_Shooter, 0);
}

// With the three-foul rule on, only expiries raise the streak: three of them
// and then a foul lose the game.
TEST(RulesBasicPocket, ThreeExpiriesThenAFoulLose) {
  Pool t(GT_BASIC_POCKET);
  Game& g = t.game();
  g.h_RuleOptions.threeFoul = 2;
  Pool::Leave({3, 9});
  // The flag holds for every shot until it is cleared, so all three misses in the loop are
  // expiries and player 0 stays on.
  t.counts.expired = true;
  for (int i = 0; i < 3; ++i) {
    t.Miss();
    ASSERT_EQ(g.h_ResultDetail, REASON_SHOT_CLOCK);
    ASSERT_EQ(g.h_Shooter, 0);
  }
  EXPECT_EQ(g.h_FoulStreak[0], 3);
  t.counts.expired = false;
  // The three expiries alone did not end the game; this ordinary foul finds the streak at 3 and
  // loses it.
  t.Miss();
  EXPECT_EQ(g.h_ResultCode, RESULT_GAME_OVER);
  EXPECT_EQ(g.h_ResultDetail, REASON_THREE_FOULS);
  EXPECT_EQ(g.h_GamesWon[1], 1);
}

}  // namespace
