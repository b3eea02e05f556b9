// Every game type through the dispatch: for each, a legal shot, a foul and a
// won game, real shots on the game's own table judged by the game's
// shot-result processing; the routine chosen must be the type's own, and it
// must have judged each shot.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/match/rules/RulesCaromShots.h"
#include "tests/match/rules/RulesPocketShots.h"

namespace {

using eightshots::Table;

// Only the listed object balls on the table, out of the way at the head end.
void Leave(std::initializer_list<int> balls) {
  const double H = g_TableData.tableLength, W = g_TableData.tableWidth;
  // Starts at 1 so that the cue ball keeps its state; every object ball goes off first, so the
  // list is the complete set afterwards.
  for (int b = 1; b < g_Game->h_BallCount; ++b) g_BallStates[b].d_status = BALL_OFF_TABLE;
  int k = 0;
  for (int b : balls) {
    // Six balls to a row, 2.6 apart. The seventh ball, k = 6, starts the next row: x is back at
    // -0.5 * W and z is 2.6 further on.
    Table::Put(b, -0.5 * W + 2.6 * (k % 6), -0.62 * H + 2.6 * (k / 6));
    ++k;
  }
}

// The kind selects the shot in Play and what it asserts about the tally. kClock is the same shot
// as kMiss, played with the shot clock already expired.
enum Kind { kPot, kMiss, kClock, kCarom };

struct Step {
  // Runs after the table is loaded and the default goal is set, so it may read g_TableData and
  // override any of those values.
  std::function<void(Game&)> setup;
  Kind kind;
  int what;  // the ball potted, or the carom shot
  int result;
  int reason;   // -1: not checked (the family's own tests check it)
  int shooter;  // after the shot; -1 for a won game (player 0 wins), -2 not checked
};

struct Row {
  int32_t type;
  const char* table;
  RuleRoutine routine;
  Step legal, foul, win;
};

// Sets up a fresh table, plays one shot and checks in two stages: first that the physics produced
// the intended shot, then the verdict. A failed assertion leaves only this step; the caller goes
// on with the next.
void Play(const Row& row, const Step& step, const char* what) {
  SCOPED_TRACE(std::string(what) + " of type " + std::to_string(row.type));
  Table t;
  t.Use(row.table, row.type);
  Game& g = *t.world.game;
  // Set before the setup, which may replace it. The carom wins build on it: they start at 9
  // points, one short of this goal.
  g.h_GameGoal = 10;
  step.setup(g);
  const double H = g_TableData.tableLength;
  switch (step.kind) {
    case kPot:
      // Puts the ball 6 from pocket 3 and the cue ball 4 behind it on the same line, so a straight
      // shot at the ball's centre pots it. This moves the ball from the spot the setup gave it.
      Table::LineUp(step.what, 3, 6.0, 4.0);
      t.ShootAt(g_BallStates[step.what].d_loc[0], g_BallStates[step.what].d_loc[2], 40);
      break;
    case kClock:
      // Must be set before the shot, because ShootAt also runs the judgement that asks for the
      // clock.
      t.stats.expired = true;
      [[fallthrough]];
    case kMiss:
      // The aim point has the same z as the cue ball, so the shot runs straight across the table,
      // far from the object balls the setups park near z = -0.62 * H.
      Table::Put(0, 0, 0.25 * H);
      t.ShootAt(-100, 0.25 * H, 10);
      break;
    case kCarom:
      caromshots::Play(t, static_cast<caromshots::Shot>(step.what));
      break;
  }
  ASSERT_EQ(t.rc, BDE_FINISHED);
  if (step.kind == kPot) {
    // Equality, not a bit test: no other ball may have dropped. For ball 3 the mask is 1 << 2,
    // which is 4.
    ASSERT_EQ(g.h_Pocketed, 1u << (step.what - 1)) << "tally: the ball potted";
  } else if (step.kind != kCarom) {
    ASSERT_EQ(g_ShotResult.first_hit, 0) << "tally: nothing hit";
  }
  // The drill keeps no statistics; every other routine reports the shot.
  EXPECT_EQ(t.stats.shots, row.type == 30 ? 0 : 1) << "the routine judged the shot";
  EXPECT_EQ(g.h_ResultCode, step.result);
  if (step.reason >= 0) {
    EXPECT_EQ(g.h_ResultDetail, step.reason);
  }
  // A won game is recognised by the game credited to player 0 and by the result player, not by
  // whose turn it is. A value of -2 skips both checks.
  if (step.shooter >= 0) {
    EXPECT_EQ(g.h_Shooter, step.shooter);
  } else if (step.shooter == -1) {
    EXPECT_EQ(g.h_GamesWon[0], 1);
    EXPECT_EQ(g.h_ResultPlayer, 0);
  }
}

void Nothing(Game&) {}
std::function<void(Game&)> Only(std::initializer_list<int> balls) {
  // The list is copied into a vector because the array behind an initializer_list ends with the
  // calling expression, while the returned setup runs later, in Play.
  std::vector<int> list(balls);
  return [list](Game&) {
    Leave({});
    int k = 0;
    // Read when the setup runs, not when the row is built: rows are made before their table is
    // loaded, and the sizes differ between tables.
    const double H = g_TableData.tableLength, W = g_TableData.tableWidth;
    for (int b : list) {
      Table::Put(b, -0.5 * W + 2.6 * (k % 6), -0.62 * H + 2.6 * (k / 6));
      ++k;
    }
  };
}
// Adds a call to the setup from Only. Pocket 3 is fixed here because every kPot shot in Play aims
// there; the two have to change together.
std::function<void(Game&)> Called(std::initializer_list<int> balls, int ball) {
  auto only = Only(balls);
  return [only, ball](Game& g) {
    only(g);
    g.h_CalledBall = static_cast<int8_t>(ball);
    g.h_CalledPocket = 3;
  };
}
// Eight-ball: the shooter owns 1-7; only the listed balls are left.
std::function<void(Game&)> Owns(std::initializer_list<int> balls, int called) {
  // Built on Called, so it clears the table and makes the call first, then adds the group. The
  // group fields have to be written in the setup because Use has just set h_GroupOwner to 0.
  auto set = Called(balls, called);
  return [set](Game& g) {
    set(g);
    g.h_GroupOwner = 1;
    g.h_NominationMask = 0x3f;
  };
}
// Wraps another setup and writes the scores after it, a for player 0 and b for player 1, so these
// values win over whatever the inner setup stored.
std::function<void(Game&)> Scores(std::function<void(Game&)> then, int16_t a, int16_t b) {
  return [then, a, b](Game& g) {
    then(g);
    g.h_Score[0] = a;
    g.h_Score[1] = b;
  };
}
// Assigns the whole flag word after the inner setup has run, so flags that setup raised are
// replaced, not added to.
std::function<void(Game&)> Flags(std::function<void(Game&)> then, uint32_t flags) {
  return [then, flags](Game& g) {
    then(g);
    g.h_Flags = flags;
  };
}

// The eight-ball variants share one routine and the same three shots. For the win the shooter's 3
// is gone from the table, so the called 8 is the ball that ends the game.
Row EightBall(int32_t type, const char* table) {
  // Bar: a shot that hits nothing is no foul, but the opponent's ball first is
  // an illegal shot.
  const bool bar = type == GT_EIGHT_BALL_US_BAR;
  return {type,
          table,
          &GameRules::EightBallRules,
          {Owns({3, 8, 9, 10, 11, 12, 13, 14, 15}, 3), kPot, 3, RESULT_NONE, 0, 0},
          bar ? Step{Owns({3, 8, 9, 10, 11, 12, 13, 14, 15}, 10), kPot, 10, RESULT_ILLEGAL, 7, 1}
              : Step{Owns({3, 8, 9, 10, 11, 12, 13, 14, 15}, 3), kMiss, 0, RESULT_FOUL, -1, 1},
          {Owns({8, 9, 10, 11, 12, 13, 14, 15}, 8), kPot, 8, RESULT_GAME_OVER, REASON_WINS, -1}};
}

// The legal shot need not score: two cushions in three-cushion are no foul but pass the turn, so
// that row gives 1 as the next shooter, where the other carom games give 0.
Row Caroms(int32_t type, RuleRoutine routine, caromshots::Shot legal, int shooterAfterLegal,
           caromshots::Shot point) {
  // The foul is an expired clock, so it is the same shot for every carom type. The win starts at 9
  // to 0 and needs the scoring shot to reach the goal of 10.
  return {type,
          "MonteCarlo",
          routine,
          {Nothing, kCarom, legal, RESULT_NONE, 0, shooterAfterLegal},
          {Nothing, kClock, 0, RESULT_FOUL, REASON_SHOT_CLOCK, 1},
          {Scores(Nothing, 9, 0), kCarom, point, RESULT_GAME_OVER, REASON_WINS, -1}};
}

// Checks for each type that the dispatch returns the expected routine, then plays its three shots.
// Balkline has no routine of its own here and must get the one for straight rail.
TEST(RulesAllTypes, EachTypeHasItsRoutineAndJudges) {
  using namespace caromshots;
  const uint32_t colours = 0x10;
  // Several wins hang on the points of the last pot. In rotation, 45 plus 15 only draws level with
  // 60, yet potting the last ball must win. In fifteen-ball, 50 plus 15 makes 65, out of reach of
  // 40 with just the 14 left. In snooker the shooter trails 10 to 12 until ball 6 drops.
  const Row rows[] = {
      {GT_NINE_BALL,
       "HardTimes",
       &GameRules::NineBallRules,
       {Only({1, 9}), kPot, 1, RESULT_NONE, 0, 0},
       {Only({1, 9}), kMiss, 0, RESULT_FOUL, 9, 1},
       {Only({9}), kPot, 9, RESULT_GAME_OVER, REASON_WINS, -1}},
      {GT_ROTATION,
       "HardTimes",
       &GameRules::RotationRules,
       {Only({1, 15}), kPot, 1, RESULT_NONE, 0, 0},
       {Only({1, 15}), kMiss, 0, RESULT_FOUL, 9, 1},
       {Scores(Only({15}), 45, 60), kPot, 15, RESULT_GAME_OVER, REASON_WINS, -1}},
      {GT_TEN_BALL,
       "HardTimes",
       &GameRules::TenBallRules,
       {Called({1, 10}, 1), kPot, 1, RESULT_NONE, 0, 0},
       {Only({1, 10}), kMiss, 0, RESULT_FOUL, 9, 1},
       {Called({10}, 10), kPot, 10, RESULT_GAME_OVER, REASON_WINS, -1}},
      {GT_SIX_BALL,
       "HardTimes",
       &GameRules::SixBallRules,
       {Only({1, 6}), kPot, 1, RESULT_NONE, 0, 0},
       {Only({1, 6}), kMiss, 0, RESULT_FOUL, 9, 1},
       {Only({6}), kPot, 6, RESULT_GAME_OVER, REASON_WINS, -1}},
      {GT_THREE_BALL,
       "HardTimes",
       &GameRules::ThreeBallRules,
       {Only({2, 3}), kPot, 2, RESULT_NONE, 0, 0},
       {Only({2, 3}), kMiss, 0, RESULT_FOUL, -1, 1},
       {Only({3}), kPot, 3, RESULT_GAME_OVER, REASON_WINS, -1}},
      {GT_FIFTEEN_BALL,
       "HardTimes",
       &GameRules::FifteenBallRules,
       {Only({1, 12}), kPot, 12, RESULT_NONE, 0, 0},
       {Scores(Only({14, 15}), 10, 20), kMiss, 0, RESULT_FOUL, 9, 1},
       {Scores(Only({14, 15}), 50, 40), kPot, 15, RESULT_GAME_OVER, REASON_WINS, -1}},
      {GT_SNOOKER,
       "VovaRazova",
       &GameRules::SnookerRules,
       {Only({7, 8}), kPot, 7, RESULT_NONE, 0, 0},
       {Only({7}), kMiss, 0, RESULT_FOUL, 47, 1},
       {Scores(Flags(Only({6}), colours), 10, 12), kPot, 6, RESULT_GAME_OVER, REASON_WINS, -1}},
      Caroms(GT_THREE_CUSHION, &GameRules::ThreeCushionRules, kTwoCushions, 1, kThreeCushions),
      Caroms(GT_ONE_CUSHION, &GameRules::OneCushionRules, kOneCushion, 0, kOneCushion),
      EightBall(GT_EIGHT_BALL_US2, "HardTimes"),
      EightBall(GT_EIGHT_BALL_US_BAR, "HardTimes"),
      EightBall(GT_PUB_OLD_2, "EnglishPub"),
      EightBall(GT_EIGHT_BALL_WORLD, "HardTimes"),
      {GT_ENGLISH_BILLIARDS,
       "VovaRazova",
       &GameRules::EnglishBilliardsRules,
       {Only({2}), kPot, 2, RESULT_NONE, 0, 0},
       {Only({2}), kMiss, 0, RESULT_FOUL, 9, 1},
       {Scores(Only({2}), 98, 0), kPot, 2, RESULT_GAME_OVER, REASON_WINS, -1}},
      Caroms(GT_STRAIGHT_RAIL, &GameRules::StraightRailRules, kNoCushion, 0, kNoCushion),
      Caroms(GT_FOUR_BALL, &GameRules::FourBallRules, kTwoBalls, 0, kThreeBalls),
      Caroms(GT_BALKLINE, &GameRules::StraightRailRules, kNoCushion, 0, kNoCushion),
      EightBall(GT_PUB_OLD_1, "EnglishPub"),
      EightBall(GT_PUB_WORLD, "EnglishPub"),
      EightBall(GT_BLACK_BALL, "EnglishPub"),
      {30,
       "HardTimes",
       &GameRules::DrillRules,
       {Flags(Only({6}), 0x40), kPot, 6, RESULT_NONE, 0, 0},
       {Flags(Only({6}), 0x40), kMiss, 0, RESULT_FOUL, -1, -2},
       {Flags(Only({9}), 0x80), kPot, 9, RESULT_GAME_OVER, -1, -1}},
  };
  for (const Row& row : rows) {
    // Does not abort on a mismatch, so the shots below still show how the wrongly chosen routine
    // judges them.
    EXPECT_TRUE(GameRules::RoutineFor(row.type) == row.routine) << "the dispatch of type " << row.type;
    Play(row, row.legal, "a legal shot");
    Play(row, row.foul, "a foul");
    Play(row, row.win, "a won game");
  }
}

// The point and ball-count pocket games: a legal shot, a foul and a won game
// each, on the pool table, with the tally each shot was built for asserted
// before its judgement.
namespace fam {

using pocketshots::Balls;
using pocketshots::Case;
using pocketshots::Pool;
using pocketshots::Stats;

auto PotIn(int ball, int pocket = 3, bool follow = false) {
  // The written return type keeps the result a reference; without it the lambda would return a
  // copy. The arguments are captured by value because the shot is played long after PotIn returns.
  return [=](Pool& t) -> const BDEShotResult& { return t.Pot(ball, pocket, follow); };
}
const BDEShotResult& Miss(Pool& t) { return t.Miss(); }
const BDEShotResult& Scratch(Pool& t) { return t.Scratch(); }
const BDEShotResult& BankNine(Pool& t) {
  // Stays null if Bank finds no aim that works. The failure is then recorded, and g_ShotResult is
  // returned instead so that the caller still gets a valid reference.
  const BDEShotResult* r = nullptr;
  EXPECT_TRUE(t.Bank(9, &r)) << "no aim banked the ball";
  return r != nullptr ? *r : g_ShotResult;
}
// Sets the call-shot option together with the call, so a row that uses it does not depend on the
// default options.
void Call(Game& g, int ball, int pocket) {
  g.h_RuleOptions.callShot = 2;
  g.h_CalledBall = int8_t(ball);
  g.h_CalledPocket = int8_t(pocket);
}
// Gives a side balls made earlier, as a mask and as a score that agree with each other. For {1, 2,
// 3, 5, 6, 7, 8} the mask is 0xF7 and the score 7, so one more ball is the eighth.
void Made(Game& g, int side, std::initializer_list<int> balls) {
  g.h_PendingSpots[side] = uint16_t(Balls(balls));
  g.h_Score[side] = int16_t(balls.size());
}
// The won game: the shooter's side wins it.
void Won(const Game& g, const Stats&) {
  EXPECT_EQ(g.h_GamesWon[0], 1);
  EXPECT_EQ(g.h_GamesWon[1], 0);
  EXPECT_EQ(g.h_ResultPlayer, 0);
}

struct FamilyRow {
  int32_t type;
  RuleRoutine routine;
  Case legal, foul, win;
};

}  // namespace fam

// Every case names the tally its shot must produce: the first ball hit, the mask of balls potted
// and whether the cue ball dropped. The verdict follows, then a check of the fields that type
// keeps.
TEST(RulesAllTypes, PocketFamilyTypes) {
  using namespace fam;
  // Gives player 0 pocket 3 and player 1 pocket 2, so a ball potted in pocket 3 counts for the
  // shooter.
  const auto owns = [](Game& g) {
    g.h_OnePocket[0] = 3;
    g.h_OnePocket[1] = 2;
  };
  const FamilyRow rows[] = {
      {GT_STRAIGHT_POOL,
       &GameRules::StraightPoolRules,
       {"a pot scores a point and the shooter stays",
        [](Game& g) {
          Pool::Leave({2, 9});
          // Far above the single point scored here, so the game goes on; the winning case sets 5
          // with a score of 4 instead.
          g.h_GameGoal = 50;
        },
        PotIn(9),
        {9, Balls({9}), false},
        0,
        0,
        0,
        [](const Game& g, const Stats&) {
          EXPECT_EQ(g.h_Score[0], 1);
          // h_PendingSpots means something different by type: here it counts the run, in the games
          // set up through Made it is a mask of balls, and in Cowboy it holds the inning's points.
          EXPECT_EQ(g.h_PendingSpots[0], 1) << "the run";
        }},
       {"no ball hit costs a point and passes the table",
        [](Game& g) {
          Pool::Leave({2, 9});
          g.h_GameGoal = 50;
        },
        Miss,
        {0, 0, false},
        RESULT_FOUL,
        REASON_BALL_NOT_HIT,
        1,
        [](const Game& g, const Stats&) {
          // The score started at 0 and is allowed to go below it.
          EXPECT_EQ(g.h_Score[0], -1);
          EXPECT_EQ(g.h_FoulStreak[0], 1);
        }},
       {"the point reaching the goal wins",
        [](Game& g) {
          Pool::Leave({2, 9});
          g.h_GameGoal = 5;
          g.h_Score[0] = 4;
        },
        PotIn(9),
        {9, Balls({9}), false},
        RESULT_GAME_OVER,
        REASON_WINS,
        0,
        Won}},
      {GT_ONE_POCKET,
       &GameRules::OnePocketRules,
       {"a ball in the own pocket counts",
        [owns](Game& g) {
          owns(g);
          Pool::Leave({4, 9});
        },
        PotIn(9, 3),
        {9, Balls({9}), false},
        0,
        0,
        0,
        [](const Game& g, const Stats&) { EXPECT_EQ(g.h_Score[0], 1); }},
       {"no ball hit owes a ball",
        [owns](Game& g) {
          owns(g);
          Pool::Leave({4, 9});
        },
        Miss,
        {0, 0, false},
        RESULT_FOUL,
        REASON_BALL_NOT_HIT,
        1,
        [](const Game& g, const Stats&) {
          // One pocket notes the same foul twice, as a ball owed and as a score of -1.
          EXPECT_EQ(g.h_BallsOwed[0], 1);
          EXPECT_EQ(g.h_Score[0], -1);
        }},
       {"the eighth ball in the own pocket wins",
        [owns](Game& g) {
          owns(g);
          Pool::Leave({4, 9});
          // Seven balls are down already; the 9 is left out of the list because it is the eighth,
          // potted by this shot.
          Made(g, 0, {1, 2, 3, 5, 6, 7, 8});
        },
        PotIn(9, 3),
        {9, Balls({9}), false},
        RESULT_GAME_OVER,
        REASON_WINS,
        -2,
        Won}},
      {GT_BANK_POOL,
       &GameRules::BankPoolRules,
       {"a clean bank counts",
        [](Game&) { Pool::Leave({4}); },
        BankNine,
        {9, Balls({9}), false},
        0,
        0,
        0,
        [](const Game& g, const Stats&) { EXPECT_EQ(g.h_Score[0], 1); }},
       {"no ball hit owes a ball",
        [](Game&) {
          Pool::Leave({4, 9});
        },
        Miss,
        {0, 0, false},
        RESULT_FOUL,
        REASON_BALL_NOT_HIT,
        1,
        [](const Game& g, const Stats&) { EXPECT_EQ(g.h_BallsOwed[0], 1); }},
       {"the eighth clean bank wins",
        [](Game& g) {
          // The 9 is not listed because the bank shot brings it to the table itself.
          Pool::Leave({4});
          Made(g, 0, {1, 2, 3, 5, 6, 7, 8});
        },
        BankNine,
        {9, Balls({9}), false},
        RESULT_GAME_OVER,
        REASON_WINS,
        -2,
        Won}},
      {GT_BASIC_POCKET,
       &GameRules::BasicPocketRules,
       {"a pot counts",
        [](Game&) {
          Pool::Leave({9, 10});
        },
        PotIn(9),
        {9, Balls({9}), false},
        0,
        0,
        0,
        [](const Game& g, const Stats&) { EXPECT_EQ(g.h_Score[0], 1); }},
       {"a scratch owes a ball and gives ball in hand behind the line",
        [](Game&) {
          Pool::Leave({9, 10});
        },
        Scratch,
        {0, 0, true},
        RESULT_FOUL,
        REASON_SCRATCH,
        1,
        [](const Game& g, const Stats&) {
          EXPECT_EQ(g.h_BallsOwed[0], 1);
          // Masking with both flags and comparing with both demands that the two are set together;
          // a plain test of the masked value would accept either one.
          EXPECT_EQ(g.h_Flags & (SF_BALL_IN_HAND | SF_BEHIND_LINE), SF_BALL_IN_HAND | SF_BEHIND_LINE);
        }},
       {"the eighth ball made wins",
        [](Game& g) {
          Pool::Leave({9, 10});
          Made(g, 0, {1, 2, 3, 4, 5, 6, 7});
        },
        PotIn(9),
        {9, Balls({9}), false},
        RESULT_GAME_OVER,
        REASON_WINS,
        -2,
        Won}},
      {GT_COWBOY,
       &GameRules::CowboyRules,
       {"a pot scores the ball's number",
        [](Game& g) {
          Pool::Leave({1, 3, 5});
          // Starts above zero to show that the points are added: 20 plus 3 for the ball's number
          // is 23.
          g.h_Score[0] = 20;
        },
        PotIn(3),
        {3, Balls({3}), false},
        0,
        0,
        0,
        [](const Game& g, const Stats&) { EXPECT_EQ(g.h_Score[0], 23); }},
       {"no ball hit loses the inning's points",
        [](Game& g) {
          Pool::Leave({1, 3, 5});
          g.h_Score[0] = 25;
          // The points made in this inning. The foul takes back just these, so 25 drops to 20, and
          // the earlier 20 stay.
          g.h_PendingSpots[0] = 5;
        },
        Miss,
        {0, 0, false},
        RESULT_FOUL,
        REASON_BALL_NOT_HIT,
        1,
        [](const Game& g, const Stats&) {
          EXPECT_EQ(g.h_Score[0], 20);
          EXPECT_EQ(g.h_FoulStreak[0], 1);
        }},
       {"at 100 the cue ball off the 1 into the called pocket wins",
        [](Game& g) {
          Pool::Leave({1, 3, 5});
          g.h_Score[0] = 100;
          // Ball 0 is the cue ball, so the call names the cue ball itself into pocket 3. PotIn
          // gets follow = true to send it in after the 1, and here a pocketed cue ball wins
          // instead of being a foul.
          g.h_CalledBall = 0;
          g.h_CalledPocket = 3;
        },
        PotIn(1, 3, true),
        {1, Balls({1}), true},
        RESULT_GAME_OVER,
        REASON_WINS,
        -2,
        [](const Game& g, const Stats& s) {
          Won(g, s);
          // Exactly one point is added to the 100, although both the 1 and the cue ball went down.
          EXPECT_EQ(g.h_Score[0], 101);
        }}},
      {GT_HONOLULU,
       &GameRules::HonoluluRules,
       {"a called bank counts",
        [](Game& g) {
          Pool::Leave({4});
          // The case counts on the bank dropping the 9 in the pocket called here, since only a
          // called ball scores in this game.
          Call(g, 9, 4);
        },
        BankNine,
        {9, Balls({9}), false},
        0,
        0,
        0,
        [](const Game& g, const Stats&) { EXPECT_EQ(g.h_Score[0], 1); }},
       {"no ball hit owes a ball, off the streak",
        [](Game& g) {
          Pool::Leave({4, 9});
          Call(g, 9, 4);
        },
        Miss,
        {0, 0, false},
        RESULT_FOUL,
        REASON_BALL_NOT_HIT,
        1,
        [](const Game& g, const Stats&) {
          EXPECT_EQ(g.h_BallsOwed[0], 1);
          // The same miss raises the streak to 1 in straight pool and Cowboy; here it must stay at
          // 0.
          EXPECT_EQ(g.h_FoulStreak[0], 0);
        }},
       {"the eighth called bank wins",
        [](Game& g) {
          Pool::Leave({4});
          Call(g, 9, 4);
          Made(g, 0, {1, 2, 3, 5, 6, 7, 8});
        },
        BankNine,
        {9, Balls({9}), false},
        RESULT_GAME_OVER,
        REASON_WINS,
        -2,
        Won}},
      {GT_BOWLLIARDS,
       &GameRules::BowlliardsRules,
       {"a pot with pins left carries the inning on",
        [](Game&) {
          Pool::Leave({4, 10});
        },
        PotIn(10),
        {10, Balls({10}), false},
        0,
        0,
        0,
        [](const Game& g, const Stats&) { EXPECT_EQ(g.h_GameGoal, 1) << "the inning's pins"; }},
       {"a scratch ends the inning with ball in hand behind the line",
        [](Game&) {
          Pool::Leave({4, 10});
        },
        Scratch,
        {0, 0, true},
        RESULT_FOUL,
        REASON_SCRATCH,
        0,
        [](const Game& g, const Stats&) {
          // The foul ends the inning but not the turn: the expected shooter is still 0, and the
          // cue ball comes in from behind the line.
          EXPECT_EQ(g.h_FoulStreak[0], 1);
          EXPECT_EQ(g.h_Flags & (SF_BALL_IN_HAND | SF_BEHIND_LINE), SF_BALL_IN_HAND | SF_BEHIND_LINE);
          EXPECT_EQ(BowlRoll(g.h_FrameSheet[0][0], 0), 0) << "the first roll entered";
        }},
       {"the tenth frame's last inning ends the game for the higher score",
        [](Game& g) {
          Pool::Leave({4, 5, 6});
          // Player 1 has finished all ten frames and player 0 nine, so the end of this inning ends
          // the game. The tenth frame adds up: 3 in its first roll, 4 pins in the current inning
          // and the three balls still on the table make 10.
          g.h_BallsOwed[0] = 9;
          g.h_BallsOwed[1] = 10;
          SetBowlRoll(g.h_FrameSheet[0][9], 0, 3);
          g.h_GameGoal = 4;
          g.h_Score[0] = 100;
          g.h_Score[1] = 60;
        },
        Miss,
        {0, 0, false},
        RESULT_GAME_OVER,
        REASON_WINS,
        -2,
        [](const Game& g, const Stats& s) {
          Won(g, s);
          // Ending the inning adds its 4 pins to the 100, and 104 beats 60.
          EXPECT_EQ(g.h_Score[0], 104);
        }}},
      {GT_CRIBBAGE,
       &GameRules::CribbageRules,
       {"the 7 without the 8 waits and the shooter stays",
        [](Game&) {
          Pool::Leave({3, 7, 8});
        },
        PotIn(7),
        {7, Balls({7}), false},
        0,
        0,
        0,
        [](const Game& g, const Stats&) { EXPECT_EQ(g.h_SpotMask, Balls({7})); }},
       {"no ball hit passes the table off the streak",
        [](Game&) {
          Pool::Leave({3, 4});
        },
        Miss,
        {0, 0, false},
        RESULT_FOUL,
        REASON_BALL_NOT_HIT,
        1,
        [](const Game& g, const Stats&) { EXPECT_EQ(g.h_FoulStreak[0], 0); }},
       {"the fifth cribbage wins",
        [](Game& g) {
          Pool::Leave({3, 7});
          g.h_Score[0] = 4;
          // The 8 is down already and waiting for its partner; potting the 7 completes the 15 and
          // turns 4 cribbages into 5.
          g.h_SpotMask = uint16_t(Balls({8}));
        },
        PotIn(7),
        {7, Balls({7}), false},
        RESULT_GAME_OVER,
        REASON_WINS,
        -2,
        Won}},
  };
  for (const FamilyRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "type " << row.type);
    EXPECT_TRUE(GameRules::RoutineFor(row.type) == row.routine) << "the dispatch";
    for (const Case* c : {&row.legal, &row.foul, &row.win}) {
      Case judged = *c;
      // Taken out of the case before judged.also is replaced, so the wrapper calls the row's own
      // check and not itself.
      const auto also = c->also;
      judged.also = [also](const Game& g, const Stats& s) {
        // Added to every case: the tally alone would also be right if no routine had judged the
        // shot.
        EXPECT_EQ(s.shots, 1) << "the routine judged the shot";
        if (also) also(g, s);
      };
      pocketshots::Judge(row.type, judged);
    }
  }
}

// A computer's break answers no call (ball 0, pocket 0): in the games that
// judge a call on every pot, a ball made on its break counts as a person's
// uncalled break does, never as a miscall. In Honolulu, where only the called
// ball counts, an uncalled break scores nothing and the ball waits to come
// back (it used to stay down, owned by no one).
TEST(RulesAllTypes, ComputerBreakIsNoMiscall) {
  // The expected score follows the type's own count: the 9 is worth nine points in fifteen-ball,
  // one in straight pool, basic pocket and one pocket, and none in Honolulu, where its bit in the
  // waiting mask is set instead.
  const struct {
    int32_t type;
    int score;         // of the breaker's side after the break
    uint16_t waiting;  // balls marked to come back
  } rows[] = {{GT_STRAIGHT_POOL, 1, 0},
              {GT_FIFTEEN_BALL, 9, 0},
              {GT_BASIC_POCKET, 1, 0},
              {GT_ONE_POCKET, 1, 0},
              {GT_HONOLULU, 0, uint16_t(fam::Balls({9}))}};
  for (const auto& row : rows) {
    // The same expectations hold for both kinds of player, so a computer's break that is judged
    // differently from a person's fails.
    for (const int kind : {PLAYER_COMPUTER, PLAYER_LOCAL}) {
      SCOPED_TRACE(testing::Message()
                   << "type " << row.type << (kind == PLAYER_COMPUTER ? ", computer" : ", person"));
      fam::Pool t(row.type);
      Game& g = t.game();
      t.world.players.kinds[0] = kind;
      g.h_RuleOptions.callShot = 2;
      // Set for every type, though it is one pocket that depends on it: pocket 3, where the 9
      // goes, has to be the breaker's own.
      g.h_OnePocket[0] = 3;
      g.h_OnePocket[1] = 2;
      // High enough that the largest expected score, 9, cannot end the game.
      g.h_GameGoal = 50;
      fam::Pool::Leave({4, 9});
      g.h_Flags = SF_BREAK;
      ASSERT_TRUE(pocketshots::HasTally(t.Pot(9, 3), {9, fam::Balls({9}), false}));
      // Makes sure a call really was demanded; otherwise the checks below could pass without the
      // break being treated specially.
      ASSERT_TRUE(g.IsCallShotRequired());
      EXPECT_EQ(g.h_ResultCode, 0);
      EXPECT_EQ(g.h_Shooter, 0) << "the breaker plays on";
      EXPECT_EQ(g.h_Score[0], row.score);
      EXPECT_EQ(g.h_SpotMask, row.waiting);
      if (row.type == GT_HONOLULU) {
        // The ball must not be credited to the breaker while it also waits to come back.
        EXPECT_EQ(g.h_PendingSpots[0], 0) << "no ball made";
      }
    }
  }
}

}  // namespace
