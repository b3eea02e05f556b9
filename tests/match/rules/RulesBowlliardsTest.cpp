// Bowlliards: innings judged from real shots on the pool table, a whole game
// entered roll by roll into the frame sheets with its tie-break, the miscall
// from the menu, and a frame number a loaded record put outside the sheet.
#include <gtest/gtest.h>

#include <vector>

#include "tests/match/rules/RulesPocketShots.h"
#include "tests/support/LogCapture.h"

namespace {

using pocketshots::Balls;
using pocketshots::Case;
using pocketshots::Judge;
using pocketshots::Pool;
using pocketshots::Stats;

// Both bits go together: the cue ball may be placed by hand, but only behind the line. Checks that
// mask with this constant and compare with it need both set.
constexpr uint32_t kBih = SF_BALL_IN_HAND | SF_BEHIND_LINE;
constexpr uint32_t kOpening = 0x8, kTieBreak = 0x10;

// The checks receive a const Game, so the const is cast away here. What comes back is the live
// sheet entry, not a copy, and n counts from 0, so the tenth frame is 9.
BowlFrame& Frame(const Game& g, int side, int n) { return const_cast<Game&>(g).h_FrameSheet[side][n]; }

// The ball number is captured by value because the returned lambda runs later, when Judge plays
// the case.
auto Pot(int ball) {
  return [=](Pool& t) -> const BDEShotResult& { return t.Pot(ball); };
}
const BDEShotResult& Miss(Pool& t) { return t.Miss(); }

// The side is in its tenth frame with the first roll played.
void TenthAfter(Game& g, int firstRoll) {
  // h_BallsOwed holds the index of the frame in play in this game, counted from 0. The strike flag
  // is set by hand below because the roll is written straight into the sheet, without the rules
  // judging it.
  g.h_BallsOwed[0] = 9;
  SetBowlRoll(g.h_FrameSheet[0][9], 0, firstRoll);
  if (firstRoll == 10) SetBowlFlags(g.h_FrameSheet[0][9], BOWL_STRIKE);
}

TEST(RulesBowlliards, Innings) {
  // Each case gives the set-up, the shot, the expected tally (first ball hit, balls pocketed, cue
  // ball down), then result, reason and shooter afterwards, and last the checks particular to it.
  const Case cases[] = {
      {"the opening shot of a frame never scores; ball in hand behind the line follows",
       [](Game& g) {
         Pool::Leave({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
         g.h_Flags = kOpening | kBih;
       },
       Pot(9),
       {9, Balls({9}), false},
       0,
       0,
       0,
       [](const Game& g, const Stats&) {
         EXPECT_TRUE(Pool::OnTable(9));
         EXPECT_EQ(g.h_Score[0], 0);
         EXPECT_EQ(g.h_GameGoal, 0);
         // Comparing the whole word, not a mask, also proves that the opening bit is gone, so the
         // next shot counts.
         EXPECT_EQ(g.h_Flags, kBih);
         EXPECT_EQ(g_BallStates[0].d_loc[2], -0.75 * Pool::H()) << "the cue ball on its starting spot";
       }},
      {"ten balls in the first inning are a strike: the frame ends and the ten are racked again",
       [](Game& g) {
         Pool::Leave({10});
         // h_GameGoal counts the pins of the current inning: nine already made plus this pot give
         // the ten of a strike.
         g.h_GameGoal = 9;
       },
       Pot(10),
       {10, Balls({10}), false},
       0,
       0,
       1,
       [](const Game& g, const Stats& s) {
         // Frame 0 is named outright because h_BallsOwed has already moved on to 1 by now.
         const BowlFrame& f = Frame(g, 0, 0);
         EXPECT_EQ(BowlRoll(f, 0), 10);
         EXPECT_EQ(BowlFlags(f), BOWL_STRIKE);
         // A strike still waits for the pins of the next two rolls.
         EXPECT_EQ(BowlBonus(f), 2);
         EXPECT_EQ(g.h_BallsOwed[0], 1);
         EXPECT_EQ(g.h_Score[0], 10);
         EXPECT_EQ(s.strikes, 1);
         EXPECT_EQ(Pool::CountOnTable(), 10);
         EXPECT_EQ(g.h_Flags & (kOpening | SF_BREAK), kOpening) << "an opening shot, not a break";
       }},
      {"a pot with pins left carries the inning on",
       [](Game& g) {
         Pool::Leave({4, 10});
         g.h_GameGoal = 2;
       },
       Pot(10),
       {10, Balls({10}), false},
       0,
       0,
       0,
       [](const Game& g, const Stats&) {
         EXPECT_EQ(g.h_GameGoal, 3);
         // A roll reads -1 until its inning ends; the three pins so far stand only in h_GameGoal.
         EXPECT_EQ(BowlRoll(Frame(g, 0, 0), 0), -1);
       }},
      {"a foul in the first inning: the same player, ball in hand behind the line",
       [](Game& g) {
         Pool::Leave({1, 2});
         g.h_GameGoal = 3;
       },
       [](Pool& t) -> const BDEShotResult& { return t.Scratch(); },
       {0, 0, true},
       RESULT_FOUL,
       REASON_SCRATCH,
       0,
       [](const Game& g, const Stats& s) {
         // The foul costs no pins: the three made before it become the first roll.
         EXPECT_EQ(BowlRoll(Frame(g, 0, 0), 0), 3);
         EXPECT_EQ(g.h_Flags & kBih, kBih);
         EXPECT_TRUE(Pool::OnTable(0));
         EXPECT_EQ(g.h_FoulStreak[0], 1);
         EXPECT_EQ(s.fouls, 1);
       }},
      {"a legal miss ends the inning with the cue ball where it lies",
       [](Game& g) {
         Pool::Leave({1, 2});
         g.h_GameGoal = 4;
       },
       Miss,
       {0, 0, false},
       0,
       0,
       0,
       [](const Game& g, const Stats&) {
         EXPECT_EQ(BowlRoll(Frame(g, 0, 0), 0), 4);
         EXPECT_EQ(g.h_Flags & kBih, 0u);
         EXPECT_EQ(g_BallStates[0].d_loc[0], g.h_EndBallStates[0].d_loc[0]);
         EXPECT_EQ(g_BallStates[0].d_loc[2], g.h_EndBallStates[0].d_loc[2]);
       }},
      {"tenth frame: a strike racks the ten again for the second roll",
       [](Game& g) {
         Pool::Leave({10});
         g.h_BallsOwed[0] = 9;
         g.h_GameGoal = 9;
       },
       Pot(10),
       {10, Balls({10}), false},
       0,
       0,
       0,
       [](const Game& g, const Stats&) {
         EXPECT_EQ(BowlFlags(Frame(g, 0, 9)), BOWL_STRIKE);
         EXPECT_EQ(Pool::CountOnTable(), 10);
         EXPECT_EQ(g.h_Flags & kOpening, kOpening);
         // The frame index stays at 9 and the shooter at 0, because the tenth frame goes on after
         // a strike.
         EXPECT_EQ(g.h_BallsOwed[0], 9);
       }},
      {"tenth frame: a spare racks them again for the third roll",
       [](Game& g) {
         Pool::Leave({10});
         TenthAfter(g, 6);
         // Three pins plus this pot make a second roll of 4, and 6 + 4 = 10 is the spare.
         g.h_GameGoal = 3;
       },
       Pot(10),
       {10, Balls({10}), false},
       0,
       0,
       0,
       [](const Game& g, const Stats&) {
         EXPECT_EQ(BowlRoll(Frame(g, 0, 9), 1), 4);
         EXPECT_EQ(BowlFlags(Frame(g, 0, 9)), BOWL_SPARE);
         EXPECT_EQ(Pool::CountOnTable(), 10);
       }},
      {"tenth frame: short of ten after a strike, the third roll is played on the balls as they lie",
       [](Game& g) {
         Pool::Leave({1, 2});
         TenthAfter(g, 10);
         g.h_GameGoal = 4;
       },
       Miss,
       {0, 0, false},
       0,
       0,
       0,
       [](const Game& g, const Stats&) {
         EXPECT_EQ(BowlRoll(Frame(g, 0, 9), 1), 4);
         // Two balls, not ten, show that nothing was racked again. The roll of 4 comes from
         // h_GameGoal, not from counting the balls left.
         EXPECT_EQ(Pool::CountOnTable(), 2);
         EXPECT_EQ(g.h_Flags & kOpening, 0u);
         EXPECT_EQ(g.h_BallsOwed[0], 9);
       }},
      {"a shot-clock expiry ends the inning as a foul, off the streak",
       [](Game& g) {
         Pool::Leave({1});
         g.h_GameGoal = 2;
       },
       [](Pool& t) -> const BDEShotResult& {
         // The expiry must be set before the stroke, since the shot is judged within Miss.
         t.counts.expired = true;
         return t.Miss();
       },
       {0, 0, false},
       RESULT_FOUL,
       REASON_SHOT_CLOCK,
       0,
       [](const Game& g, const Stats& s) {
         EXPECT_EQ(BowlRoll(Frame(g, 0, 0), 0), 2);
         EXPECT_EQ(g.h_Flags & kBih, kBih);
         EXPECT_EQ(g.h_FoulStreak[0], 0);
         EXPECT_EQ(s.fouls, 0);
       }},
  };
  for (const Case& c : cases) Judge(GT_BOWLLIARDS, c);
}

// Both players roll the same game (181 with strikes, spares and the tenth
// frame's three strikes on fresh racks), tie, and play a tie-break frame.
TEST(RulesBowlliards, GameWithTieBreak) {
  Pool t(GT_BOWLLIARDS);
  Game& g = t.game();
  GameRules& rules = *t.world.rules;
  g.h_Flags = 0;
  // Worked out: frame 1 is 10 + 7 + 3 = 20, frame 2 is 10 + 9 = 19, frame 4 is three strikes, 30,
  // and frame 5 is 10 + 10 + 5 = 25.
  const std::vector<std::vector<int>> game = {{10}, {7, 3}, {9, 0}, {10},   {10},
                                              {10}, {5, 4}, {0, 0}, {6, 4}, {10, 10, 10}};
  // A roll of the given pins; `cleared` says whether balls 1-10 are all down.
  const auto roll = [&](int shooter, int pins, bool cleared) {
    EXPECT_EQ(g.h_Shooter, shooter);
    Pool::Leave({});
    if (!cleared) Pool::Leave({1});
    return rules.BowlingFrame(pins);
  };
  for (int frame = 0; frame < 10; ++frame) {
    for (int p = 0; p < 2; ++p) {
      SCOPED_TRACE(testing::Message() << "frame " << frame + 1 << " player " << p);
      const std::vector<int>& rolls = game[frame];
      for (size_t r = 0; r < rolls.size(); ++r) {
        const bool last = r + 1 == rolls.size();
        const bool answer = roll(p, rolls[r], frame == 9);
        // The answer is true when the roll completes the frame. In the tenth it is true for all
        // three strikes, the first two of which call for a fresh rack.
        EXPECT_EQ(answer, last || frame == 9 || rolls[r] == 10);
      }
      // Called after each player's frame; even the last call answers false, because level scores
      // lead to a tie-break.
      const bool over = rules.BowlingGameEnd();
      EXPECT_FALSE(over);
    }
  }
  // Each total is the frame's own score with its bonus, not a running sum; together they make 181.
  const int totals[10] = {20, 19, 9, 30, 25, 19, 9, 0, 20, 30};
  for (int f = 0; f < 10; ++f) EXPECT_EQ(g.h_FrameSheet[1][f].total, totals[f]) << "frame " << f + 1;
  EXPECT_EQ(BowlFlags(g.h_FrameSheet[0][9]), BOWL_STRIKE | BOWL_SECOND_STRIKE | BOWL_THIRD_STRIKE);
  EXPECT_EQ(g.h_Score[0], 181);
  EXPECT_EQ(g.h_Score[1], 181);
  // Per player, four strikes in frames 1, 4, 5 and 6 plus three in the tenth; the spares are
  // frames 2 and 9.
  EXPECT_EQ(t.counts.strikes, 2 * 7);
  EXPECT_EQ(t.counts.spares, 2 * 2);
  // The tie.
  EXPECT_EQ(g.h_Flags & kTieBreak, kTieBreak);
  // Index 10 is the extra sheet entry after the tenth frame, still unrolled at this point.
  EXPECT_EQ(g.h_BallsOwed[0], 10);
  EXPECT_EQ(g.h_BallsOwed[1], 10);
  EXPECT_EQ(BowlRoll(g.h_FrameSheet[0][10], 0), -1);
  EXPECT_EQ(t.counts.bowlingGames, 2);
  EXPECT_EQ(g.h_ResultCode, 0);

  EXPECT_FALSE(roll(0, 5, false));
  EXPECT_TRUE(roll(0, 3, false));
  // Player 0 has made 5 + 3 = 8, but nothing is decided until player 1 has rolled too.
  EXPECT_FALSE(rules.BowlingGameEnd());
  EXPECT_FALSE(roll(1, 9, false));
  EXPECT_TRUE(roll(1, 0, false));
  EXPECT_TRUE(rules.BowlingGameEnd());
  EXPECT_EQ(g.h_ResultCode, RESULT_GAME_OVER);
  EXPECT_EQ(g.h_ResultPlayer, 1);
  EXPECT_EQ(g.h_GamesWon[1], 1);
  // The tie-break pins are added to the game score: 181 + 9 = 190, against 8 pins for player 0.
  EXPECT_EQ(g.h_Score[1], 190);
  EXPECT_EQ(t.counts.bowlingGames, 2) << "a tie-break books no second game";
}

// The menu's miscall takes the shot's pins back and ends the inning with the
// pins made before it: a second inning completes the frame, which is racked
// again for the next player; a first inning leaves the frame open.
TEST(RulesBowlliards, MiscallEndsTheInning) {
  for (const bool secondInning : {true, false}) {
    SCOPED_TRACE(secondInning ? "second inning" : "first inning");
    Pool t(GT_BOWLLIARDS);
    Game& g = t.game();
    if (secondInning) {
      // Roll, frame total and score are set alike, so that the miscall starts from a consistent
      // first inning of 3.
      SetBowlRoll(g.h_FrameSheet[0][0], 0, 3);
      g.h_FrameSheet[0][0].total = 3;
      g.h_Score[0] = 3;
    }
    Pool::Leave({5, 6});
    t.Pot(5);
    // The pot must stand as a good shot worth one pin first, or there would be nothing for the
    // miscall to take back.
    ASSERT_EQ(g.h_ResultCode, 0);
    ASSERT_EQ(g.h_GameGoal, 1);
    g.ApplyMiscall();
    EXPECT_EQ(g.h_ResultCode, RESULT_MISCALL);
    EXPECT_EQ(g.h_GameGoal, 0);
    EXPECT_EQ(g.h_Score[0], secondInning ? 3 : 0);
    if (secondInning) {
      EXPECT_EQ(BowlRoll(g.h_FrameSheet[0][0], 1), 0);
      EXPECT_EQ(g.h_BallsOwed[0], 1);
      EXPECT_EQ(g.h_Shooter, 1);
      EXPECT_EQ(Pool::CountOnTable(), 10);
      EXPECT_EQ(g.h_Flags & (kOpening | SF_BREAK), kOpening);
    } else {
      EXPECT_EQ(BowlRoll(g.h_FrameSheet[0][0], 0), 0);
      EXPECT_EQ(g.h_BallsOwed[0], 0);
      EXPECT_EQ(g.h_Shooter, 0);
      // Ball 5 returns beside ball 6 and the same player goes on to the second inning.
      EXPECT_TRUE(Pool::OnTable(5));
      EXPECT_EQ(Pool::CountOnTable(), 2);
    }
  }
}

TEST(RulesBowlliards, FrameNumberOutsideTheSheetIsClampedAndLogged) {
  Pool t(GT_BOWLLIARDS);
  Game& g = t.game();
  g.h_BallsOwed[0] = 200;
  g.h_GameGoal = 3;
  Pool::Leave({1});
  // The capture has to exist before the shot, as the message is logged while the miss is judged.
  rhtest::LogCapture log;
  t.Miss();
  EXPECT_TRUE(log.Contains("outside the sheet"));
  // Frame 200 is brought down to the last entry of the sheet, and the inning's three pins are
  // written there.
  EXPECT_EQ(BowlRoll(g.h_FrameSheet[0][kFrameSheetFrames - 1], 0), 3);
  EXPECT_EQ(g.h_ResultCode, 0);
}

}  // namespace
