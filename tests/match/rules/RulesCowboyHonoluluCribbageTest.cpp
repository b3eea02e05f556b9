// Cowboy, Honolulu and Cribbage scenarios: real shots on the pool table, each
// first checked against the tally it was built for.
#include <gtest/gtest.h>

#include "tests/match/rules/RulesPocketShots.h"

namespace {

using pocketshots::Balls;
using pocketshots::Case;
using pocketshots::Judge;
using pocketshots::Pool;
using pocketshots::Stats;

// Builds the shot step for a table row. The ball always goes towards pocket 3, so a case makes a
// right or a wrong call by the pocket its setup names. The captures are by value because the
// lambda runs after Pot has returned.
auto Pot(int ball, bool follow = false) {
  return [=](Pool& t) -> const BDEShotResult& { return t.Pot(ball, 3, follow); };
}
const BDEShotResult& Miss(Pool& t) { return t.Miss(); }
// The expiry is set before the shot is played, so it is already in place when the shot is judged.
// The shot itself hits nothing, yet the cases expect the shot-clock reason and not the one for a
// missed ball.
const BDEShotResult& Expired(Pool& t) {
  t.counts.expired = true;
  return t.Miss();
}
// The cue ball into the 3 and then the 5: a carom of two balls.
const BDEShotResult& Carom(Pool& t) { return t.Split(3, 5); }

// Common start for Cowboy: the three object balls on the table and player 0 on the given score.
// Cases that need a break flag, a streak or inning points add them after this call.
void CowboyAt(Game& g, int score) {
  Pool::Leave({1, 3, 5});
  g.h_Score[0] = int16_t(score);
}
// At 100 the cue ball is called into pocket 3.
void CowboyAt100(Game& g) {
  CowboyAt(g, 100);
  g.h_CalledBall = 0;
  g.h_CalledPocket = 3;
}

// Each row reads: name, setup, shot, the tally expected (first ball hit, mask of potted balls, cue
// ball potted), then result code, reason, next shooter and an optional extra check.
TEST(RulesCowboy, Shots) {
  const Case cases[] = {
      {"a pot scores the ball's number",
       [](Game& g) { CowboyAt(g, 20); },
       Pot(3),
       {3, Balls({3}), false},
       0,
       0,
       0,
       [](const Game& g, const Stats&) {
         // 20 plus the number of the potted 3 gives 23.
         EXPECT_EQ(g.h_Score[0], 23);
         EXPECT_TRUE(Pool::OnTable(3)) << "the 1, 3 and 5 come back";
       }},
      {"a carom of two balls scores one",
       [](Game& g) { CowboyAt(g, 50); },
       Carom,
       {3, 0, false},
       0,
       0,
       0,
       [](const Game& g, const Stats&) {
         // A carom adds one point whatever the numbers on the balls: 50 becomes 51, not 58. Cowboy
         // keeps its carom count in h_BallsOwed.
         EXPECT_EQ(g.h_Score[0], 51);
         EXPECT_EQ(g.h_BallsOwed[0], 1) << "the inning's caroms";
       }},
      {"88 to 91 passes 90: a foul, and the inning's points are lost",
       [](Game& g) {
         CowboyAt(g, 88);
         // Six of the 88 points belong to this inning, so the inning began at 82. The 3 would make
         // 91, and the foul takes the score back to 88 - 6 = 82, not just to 88.
         g.h_PendingSpots[0] = 6;
       },
       Pot(3),
       {3, Balls({3}), false},
       RESULT_FOUL,
       32,
       1,
       [](const Game& g, const Stats&) {
         EXPECT_EQ(g.h_Score[0], 82);
         EXPECT_EQ(g.h_PendingSpots[0], 0);
       }},
      {"from 90 on only caroms score",
       [](Game& g) { CowboyAt(g, 92); },
       Pot(3),
       {3, Balls({3}), false},
       RESULT_FOUL,
       30,
       1},
      {"at 100 the cue ball off the 1 into the called pocket makes 101 and wins",
       CowboyAt100,
       Pot(1, true),
       {1, Balls({1}), true},
       RESULT_GAME_OVER,
       REASON_WINS,
       1 /* breaks alternate */,
       [](const Game& g, const Stats& s) {
         // Only the final point is added: the potted 1 and the cue ball together take 100 to 101.
         EXPECT_EQ(g.h_Score[0], 101);
         EXPECT_EQ(g.h_GamesWon[0], 1);
         EXPECT_EQ(s.moneyMade, 1);
       }},
      {"at 100 the same scratch off another ball is a foul",
       CowboyAt100,
       Pot(3, true),
       {3, Balls({3}), true},
       RESULT_FOUL,
       34,
       1,
       [](const Game& g, const Stats&) { EXPECT_EQ(g.h_Score[0], 100); }},
      {"at 100 a scratch off the 1 into another pocket is a miscall on the cue ball",
       [](Game& g) {
         CowboyAt100(g);
         // This must follow CowboyAt100, which calls pocket 3. The shot still sends the balls to
         // pocket 3, so calling pocket 0 makes the call wrong while the 1 is still struck first.
         g.h_CalledPocket = 0;
       },
       Pot(1, true),
       {1, Balls({1}), true},
       RESULT_FOUL,
       31,
       1},
      {"a shot-clock expiry leaves the streak",
       [](Game& g) { CowboyAt(g, 10); },
       Expired,
       {0, 0, false},
       RESULT_FOUL,
       REASON_SHOT_CLOCK,
       1,
       [](const Game& g, const Stats& s) {
         // Cowboy leaves an expiry out of both the streak and the foul statistics. Honolulu and
         // Cribbage below count it in both.
         EXPECT_EQ(g.h_FoulStreak[0], 0);
         EXPECT_EQ(s.fouls, 0);
       }},
      {"the third foul in a row loses",
       [](Game& g) {
         CowboyAt(g, 10);
         // Two fouls are already booked, so the miss is the third. The game goes to player 1, and
         // the loser's streak is cleared.
         g.h_FoulStreak[0] = 2;
       },
       Miss,
       {0, 0, false},
       RESULT_GAME_OVER,
       REASON_THREE_FOULS,
       1,
       [](const Game& g, const Stats&) {
         EXPECT_EQ(g.h_GamesWon[1], 1);
         EXPECT_EQ(g.h_FoulStreak[0], 0);
       }},
      {"a break must strike the 3 first",
       [](Game& g) {
         CowboyAt(g, 0);
         // The 5 is struck first, which breaks the rule even though it is potted. The opponent is
         // then offered a choice, seen as SF_CHOICE in the flags.
         g.h_Flags = SF_BREAK;
       },
       Pot(5),
       {5, Balls({5}), false},
       RESULT_FOUL,
       29,
       1,
       [](const Game& g, const Stats&) { EXPECT_NE(g.h_Flags & SF_CHOICE, 0u); }},
  };
  for (const Case& c : cases) Judge(GT_COWBOY, c);
}

// One inning from 87: the 3 to exactly 90, caroms to exactly 100, then the cue
// ball off the 1 into the called pocket for 101.
TEST(RulesCowboy, To90Then100Then101) {
  // One Pool serves the whole inning, so score, inning points and carom count carry over from shot
  // to shot. The ASSERTs stop the test early, since a lost turn would make the later totals
  // meaningless.
  Pool t(GT_COWBOY);
  Game& g = t.game();
  // 87 + 3 lands exactly on 90, which is allowed; passing 90 would be a foul.
  CowboyAt(g, 87);
  t.Pot(3);
  ASSERT_EQ(g.h_ResultCode, 0);
  ASSERT_EQ(g.h_Score[0], 90);
  // Ten caroms at one point each go from 90 to 100. The shooter must stay at the table after each
  // one, or the inning's totals would not build up.
  for (int shot = 0; shot < 10; ++shot) {
    SCOPED_TRACE(shot);
    ASSERT_EQ(t.Split(3, 5).cue_contact_count, 2) << "tally: two balls struck";
    ASSERT_EQ(g.h_ResultCode, 0);
    ASSERT_EQ(g.h_Shooter, 0);
  }
  EXPECT_EQ(g.h_Score[0], 100);
  // 3 points from the pot and 10 from the caroms make 13, while the carom count beside it holds
  // only the 10.
  EXPECT_EQ(g.h_PendingSpots[0], 13) << "the inning's points";
  EXPECT_EQ(g.h_BallsOwed[0], 10) << "the inning's caroms";
  g.h_CalledBall = 0;
  g.h_CalledPocket = 3;
  Pool::Leave({1, 3, 5});
  // The cue ball follows the 1 into pocket 3, the pocket called for it just above.
  t.Pot(1, 3, true);
  EXPECT_EQ(g.h_ResultCode, RESULT_GAME_OVER);
  EXPECT_EQ(g.h_Score[0], 101);
  EXPECT_EQ(g.h_GamesWon[0], 1);
}

// Leaves the 4 and the 9 and calls the 9 into the given pocket. Since Pot plays to pocket 3, a
// call of 3 is met and a call of 0 is a miscall.
void CallNine(Game& g, int pocket) {
  Pool::Leave({4, 9});
  g.h_RuleOptions.callShot = 2;
  g.h_CalledBall = 9;
  g.h_CalledPocket = int8_t(pocket);
}

const BDEShotResult& Bank(Pool& t) {
  Pool::Leave({4});
  const BDEShotResult* r = nullptr;
  // EXPECT is used because gtest's ASSERT macros return without a value, which this function
  // cannot do. If no aim is found, r stays null and the global result is returned, so the caller
  // still gets a valid reference.
  EXPECT_TRUE(t.Bank(9, &r)) << "no aim banked the ball";
  return r != nullptr ? *r : g_ShotResult;
}

TEST(RulesHonolulu, Shots) {
  const Case cases[] = {
      {"a called ball straight in is no Honolulu shot: the table passes without a foul",
       [](Game& g) {
         CallNine(g, 3);
         // The streak starts at 1 so that the 0 checked afterwards shows it was cleared, and not
         // merely left alone.
         g.h_FoulStreak[0] = 1;
       },
       Pot(9),
       {9, Balls({9}), false},
       RESULT_ILLEGAL,
       20,
       1,
       [](const Game& g, const Stats& s) {
         EXPECT_TRUE(Pool::OnTable(9));
         EXPECT_EQ(g.h_FoulStreak[0], 0);
         EXPECT_EQ(s.fouls, 0);
       }},
      {"a called bank counts",
       [](Game& g) { CallNine(g, 4); },
       Bank,
       {9, Balls({9}), false},
       0,
       0,
       0,
       [](const Game& g, const Stats& s) {
         // The bank is worth one point and is also counted in the statistics.
         EXPECT_EQ(g.h_Score[0], 1);
         EXPECT_EQ(s.banks, 1);
       }},
      {"the ball in another pocket is a miscall",
       [](Game& g) { CallNine(g, 0); },
       Pot(9),
       {9, Balls({9}), false},
       RESULT_MISCALL,
       0,
       1,
       [](const Game&, const Stats&) { EXPECT_TRUE(Pool::OnTable(9)); }},
      {"a shot-clock expiry raises the streak and the shooter stays",
       [](Game& g) { CallNine(g, 3); },
       Expired,
       {0, 0, false},
       RESULT_FOUL,
       REASON_SHOT_CLOCK,
       0,
       [](const Game& g, const Stats& s) {
         EXPECT_EQ(g.h_FoulStreak[0], 1);
         EXPECT_EQ(s.fouls, 1);
       }},
      {"an ordinary foul passes the table and leaves the streak as it was",
       [](Game& g) {
         CallNine(g, 3);
         // Starting from 1 tells the three outcomes apart: 0 would mean cleared, 2 raised, and 1
         // left as it was.
         g.h_FoulStreak[0] = 1;
       },
       Miss,
       {0, 0, false},
       RESULT_FOUL,
       REASON_BALL_NOT_HIT,
       1,
       [](const Game& g, const Stats& s) {
         EXPECT_EQ(g.h_FoulStreak[0], 1);
         EXPECT_EQ(s.fouls, 0);
         EXPECT_EQ(g.h_BallsOwed[0], 1);
       }},
      {"three expiries then a foul lose nothing at the default",
       [](Game& g) {
         CallNine(g, 3);
         // The streak is already at three, yet the miss stays an ordinary foul, because Honolulu
         // does not apply the three-foul rule unless the option asks for it.
         g.h_FoulStreak[0] = 3;
       },
       Miss,
       {0, 0, false},
       RESULT_FOUL,
       REASON_BALL_NOT_HIT,
       1},
      {"... and lose the game with the three-foul rule on",
       [](Game& g) {
         CallNine(g, 3);
         g.h_FoulStreak[0] = 3;
         // Option 2 turns the rule on. The streak of 3 is the same as in the case before, so the
         // option alone changes the outcome.
         g.h_RuleOptions.threeFoul = 2;
       },
       Miss,
       {0, 0, false},
       RESULT_GAME_OVER,
       REASON_THREE_FOULS,
       1,
       [](const Game& g, const Stats&) { EXPECT_EQ(g.h_GamesWon[1], 1); }},
  };
  for (const Case& c : cases) Judge(GT_HONOLULU, c);
}

// A cribbage is a pair adding up to 15, such as 7 and 8. In this game h_SpotMask holds the balls
// potted and still waiting for their partner.
TEST(RulesCribbage, Shots) {
  const Case cases[] = {
      {"the 7 without the 8 waits and the shooter stays",
       [](Game&) {
         Pool::Leave({3, 7, 8});
       },
       Pot(7),
       {7, Balls({7}), false},
       0,
       0,
       0,
       [](const Game& g, const Stats&) {
         EXPECT_EQ(g.h_SpotMask, Balls({7}));
         EXPECT_EQ(g.h_Score[0], 0);
       }},
      {"ending the inning with the 7 waiting is a foul and the 7 comes back",
       [](Game& g) {
         Pool::Leave({3, 8});
         // The 7 is off the table and marked as waiting, as if potted earlier in the inning. The
         // legal shot on the 3 pots nothing, so the inning ends with the pair unfinished.
         g.h_SpotMask = uint16_t(Balls({7}));
       },
       [](Pool& t) -> const BDEShotResult& { return t.ToCushion(3); },
       {3, 0, false},
       RESULT_FOUL,
       28,
       1,
       [](const Game& g, const Stats& s) {
         EXPECT_TRUE(Pool::OnTable(7));
         EXPECT_EQ(g.h_SpotMask, 0);
         EXPECT_EQ(s.chances, 1);
         EXPECT_EQ(g.h_FoulStreak[0], 0) << "not a foul of the streak";
       }},
      {"the 15 as the last ball is a cribbage",
       [](Game& g) {
         Pool::Leave({15});
         // With no other ball left, the 15 counts as a whole cribbage by itself: 2 becomes 3.
         g.h_Score[0] = 2;
       },
       Pot(15),
       {15, Balls({15}), false},
       0,
       0,
       0,
       [](const Game& g, const Stats&) { EXPECT_EQ(g.h_Score[0], 3); }},
      {"the 15 with balls left comes back and the table passes",
       [](Game&) {
         // The 3 is still on the table, so the 15 is not the last ball. The turn passes, but the
         // result code stays 0: this is no foul.
         Pool::Leave({3, 15});
       },
       Pot(15),
       {15, Balls({15}), false},
       0,
       0,
       1,
       [](const Game& g, const Stats&) {
         EXPECT_TRUE(Pool::OnTable(15));
         EXPECT_EQ(g.h_Score[0], 0);
       }},
      {"the fifth cribbage wins",
       [](Game& g) {
         Pool::Leave({3, 7});
         g.h_Score[0] = 4;
         // The 8 is already waiting, so potting the 7 completes the pair and takes the score from
         // 4 to 5.
         g.h_SpotMask = uint16_t(Balls({8}));
       },
       Pot(7),
       {7, Balls({7}), false},
       RESULT_GAME_OVER,
       REASON_WINS,
       0,
       [](const Game& g, const Stats&) { EXPECT_EQ(g.h_GamesWon[0], 1); }},
      {"a shot-clock expiry raises the streak and the shooter stays",
       [](Game&) {
         Pool::Leave({3, 4});
       },
       Expired,
       {0, 0, false},
       RESULT_FOUL,
       REASON_SHOT_CLOCK,
       0,
       [](const Game& g, const Stats& s) {
         EXPECT_EQ(g.h_FoulStreak[0], 1);
         EXPECT_EQ(s.fouls, 1);
       }},
      {"an ordinary foul passes the table and leaves the streak",
       [](Game&) {
         Pool::Leave({3, 4});
       },
       Miss,
       {0, 0, false},
       RESULT_FOUL,
       REASON_BALL_NOT_HIT,
       1,
       [](const Game& g, const Stats& s) {
         EXPECT_EQ(g.h_FoulStreak[0], 0);
         EXPECT_EQ(s.fouls, 0);
       }},
      {"three expiries then a foul lose at the default",
       [](Game& g) {
         Pool::Leave({3, 4});
         // The same streak costs nothing in Honolulu by default; in Cribbage the rule is on
         // without any option.
         g.h_FoulStreak[0] = 3;
       },
       Miss,
       {0, 0, false},
       RESULT_GAME_OVER,
       REASON_THREE_FOULS,
       1,
       [](const Game& g, const Stats&) { EXPECT_EQ(g.h_GamesWon[1], 1); }},
  };
  for (const Case& c : cases) Judge(GT_CRIBBAGE, c);
}

// The 7 and then the 8 in one inning make a cribbage; a legal shot then ends
// the inning with nothing waiting.
TEST(RulesCribbage, PairOverAnInning) {
  Pool t(GT_CRIBBAGE);
  Game& g = t.game();
  Pool::Leave({3, 7, 8});
  t.Pot(7);
  ASSERT_EQ(g.h_Shooter, 0);
  ASSERT_EQ(g.h_SpotMask, Balls({7}));
  t.Pot(8);
  EXPECT_EQ(g.h_ResultCode, 0);
  // The pair scores one, not one for each ball, and completing it empties the waiting mask.
  EXPECT_EQ(g.h_Score[0], 1);
  EXPECT_EQ(g.h_SpotMask, 0);
  EXPECT_EQ(t.counts.cribbages, 1);
  ASSERT_EQ(g.h_Shooter, 0);
  // With nothing waiting, ending the inning on a legal shot only passes the turn. The same shot
  // with the 7 waiting is a foul in the table above.
  t.ToCushion(3);
  EXPECT_EQ(g.h_ResultCode, 0);
  EXPECT_EQ(g.h_Shooter, 1);
  EXPECT_EQ(g.h_Score[0], 1);
}

}  // namespace
