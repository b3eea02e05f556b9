// Snooker scenarios: each case is a real shot on the snooker table, simulated
// to rest and judged by the game's shot-result processing. Each checks first
// the tally it was built for, then the judgement.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "match/game/SetupBallLayouts.h"
#include "match/links/OpponentLink.h"
#include "tests/match/rules/EightBallShots.h"

namespace {

using eightshots::Balls;
using eightshots::Table;

// Plays real strokes on a simulated snooker table and compares the game's verdict with the
// expected one. A Frame supplies the table, the players and the computer opponent; a case's setup
// then arranges balls, flags and scores, and Judge plays the shot and checks tally, result,
// scores, flags and shooter. Game state has to be in place before ShootAt, because the verdict is
// read as soon as that call returns. Balls 1 to 6 are the colours, each worth its number plus one,
// and 7 and 8 are reds. The miss rule and the touching ball have loops of their own, as they vary
// inputs a Case does not hold.
constexpr uint32_t kColourOn = 0x8, kColours = 0x10, kFreeBall = 0x100, kMiss = 0x200, kAgain = 0x400,
                   kSnookered = 0x800, kTouching = 0x1000, kHandInD = SF_BALL_IN_HAND | SF_BEHIND_LINE;

// The computer opponent as the miss rule asks it.
struct FakeOpponent : OpponentLink {
  bool finds = false;
  std::vector<std::vector<int>> asked;
  std::vector<int> levels;
  bool CouldHit(const int* balls, int count, int level) override {
    // The list is copied so that a test can still read it after the judging has finished.
    asked.emplace_back(balls, balls + count);
    levels.push_back(level);
    return finds;
  }
};

struct RatedPlayers : flowtest::FakePlayers {
  // Both players get this rating. The default lies below 1401, the lowest rating for which
  // MissRuleByRating expects the computer to be asked.
  int rating = 1000;
  int Rating(int, int) override { return rating; }
};

// A two-player frame on the snooker table: only the listed balls on the table,
// out of the way in the baulk end.
struct Frame {
  Table t;
  FakeOpponent opponent;
  RatedPlayers players;
  Game& g;
  // Members are destroyed in reverse order, so the links are declared after the two objects they
  // point to and go before them.
  ScopedLink<OpponentLink> opponentLink{&opponent};
  ScopedLink<PlayersLink> playersLink{&players};
  // The comma operator makes Use run first; only then is world.game read and bound to g. That also
  // requires t to be declared before g.
  Frame() : g(*(t.Use("VovaRazova", GT_SNOOKER), t.world.game)) {
    g.h_CalledBall = 0;
    g.h_GameGoal = 0;
  }
  // Takes every object ball off and lays the listed ones in rows of five, 3 apart: the sixth ball
  // (k = 5) starts the second row. The cue ball, number 0, is not touched. Call it before any Put,
  // which brings a ball back on the table, so a case may shoot a ball that it did not list.
  void Leave(std::initializer_list<int> balls) {
    const double H = g_TableData.tableLength, W = g_TableData.tableWidth;
    for (int b = 1; b < g.h_BallCount; ++b) g_BallStates[b].d_status = BALL_OFF_TABLE;
    int k = 0;
    for (int b : balls) {
      Table::Put(b, -0.6 * W + 3.0 * (k % 5), -0.75 * H + 3.0 * (k / 5));
      ++k;
    }
  }
  // Ball b straight into pocket 3, the cue ball behind it.
  const BDEShotResult& Pot(int b) {
    Table::LineUp(b, 3, 6.0, 4.0);
    // The aim point is read after LineUp has moved the ball; the stroke goes through the ball's
    // new centre.
    return t.ShootAt(g_BallStates[b].d_loc[0], g_BallStates[b].d_loc[2], 40);
  }
  // The cue ball across the table at the side cushion, touching nothing.
  const BDEShotResult& Miss() {
    // The path runs across at 0.3 of the length, well away from the balls that Leave lays out at
    // -0.75.
    Table::Put(0, 0, 0.3 * g_TableData.tableLength);
    return t.ShootAt(-100, 0.3 * g_TableData.tableLength, 10);
  }
  // Ball b driven gently to the side cushion, the cue ball behind it.
  const BDEShotResult& Hit(int b) {
    const double W = g_TableData.tableWidth, z = 0.3 * g_TableData.tableLength;
    Table::Put(b, W - 8, z);
    Table::Put(0, W - 12, z);
    return t.ShootAt(W, z, 10);
  }
  bool On(int b) const { return g_BallStates[b].d_status != BALL_OFF_TABLE; }
  bool OnOwnSpot(int b) const {
    const BallLayout& l = GetBallLayout(GT_SNOOKER);
    return On(b) && std::abs(g_BallStates[b].d_loc[0] - l.pos[b][0]) < 1e-6 &&
           std::abs(g_BallStates[b].d_loc[2] - l.pos[b][1]) < 1e-6;
  }
};

enum Shot { kPot, kMissAll, kHit, kCueInPocket, kScreen };

struct Case {
  const char* name;
  std::function<void(Frame&)> setup;
  Shot shot;
  // Unused by kMissAll and kCueInPocket, whose cases pass 0.
  int ball;
  // The tally the shot was built for.
  int first;
  uint32_t pocketed;
  // The judgement.
  int result, reason;
  int16_t score0, score1;
  // Every bit of flagsOn must be set and every bit of flagsOff clear; bits named in neither are
  // not checked.
  uint32_t flagsOn, flagsOff;
  int shooter;  // -1: drawn at random
  std::function<void(Frame&)> also = nullptr;
};

void Judge(const Case& c) {
  SCOPED_TRACE(c.name);
  Frame f;
  c.setup(f);
  const BDEShotResult* r = nullptr;
  switch (c.shot) {
    case kPot:
      r = &f.Pot(c.ball);
      break;
    case kMissAll:
      r = &f.Miss();
      break;
    case kHit:
      r = &f.Hit(c.ball);
      break;
    case kScreen: {
      // The cue ball rolls gently into the ball, straight towards the only red.
      const double z = 0.3 * g_TableData.tableLength;
      // Cue ball, screening ball and red share x = 0 at z, z + 4 and z + 16. At speed 4 the cue
      // ball is meant to stop behind the ball it hit, with the red still hidden.
      Table::Put(7, 0, z + 16);
      Table::Put(c.ball, 0, z + 4);
      Table::Put(0, 0, z);
      r = &f.t.ShootAt(0, z + 4, 4);
      break;
    }
    case kCueInPocket: {
      double x, z;
      Table::AlongPocketLine(3, 6.0, &x, &z);
      Table::Put(0, x, z);
      const TablePoint3 p = g_TableData.pocketCenters[3];
      r = &f.t.ShootAt(p.x, p.z, 30);
      break;
    }
  }
  // Fatal, but it leaves Judge alone: the loop in the test goes on with the next case.
  ASSERT_EQ(f.t.rc, BDE_FINISHED);
  EXPECT_EQ(r->first_hit, c.first) << "tally: first ball hit";
  // The shift drops bit 0, so a pocketed cue ball does not show here: the kCueInPocket case
  // expects 0.
  EXPECT_EQ(uint32_t(r->pocketed_mask) >> 1, c.pocketed) << "tally: balls pocketed";
  // A shot that did not do what it was built for says nothing about the rules. HasFailure covers
  // the whole running TEST, so a failure in an earlier case also ends the later ones here.
  if (::testing::Test::HasFailure()) return;
  const Game& g = f.g;
  EXPECT_EQ(g.h_ResultCode, c.result);
  EXPECT_EQ(g.h_ResultDetail, c.reason);
  EXPECT_EQ(g.h_Score[0], c.score0);
  EXPECT_EQ(g.h_Score[1], c.score1);
  EXPECT_EQ(g.h_Flags & c.flagsOn, c.flagsOn) << std::hex << g.h_Flags;
  EXPECT_EQ(g.h_Flags & c.flagsOff, 0u) << std::hex << g.h_Flags;
  if (c.result != RESULT_GAME_OVER && c.shooter >= 0) {
    EXPECT_EQ(g.h_Shooter, c.shooter);
  }
  if (c.also) c.also(f);
}

TEST(RulesSnooker, PotsAndTheBallOn) {
  const Case cases[] = {
      {"a red potted scores 1 and puts a colour on",
       [](Frame& f) {
         f.Leave({7, 8, 4});
       },
       kPot, 7, 7, Balls({7}), 0, 0, 1, 0, kColourOn, kFreeBall, 0,
       [](Frame& f) {
         EXPECT_EQ(f.g.h_PendingSpots[0], 1) << "the break";
         EXPECT_EQ(f.g.h_CalledBall, -1) << "the colour is to be nominated";
         EXPECT_EQ(f.t.stats.fouls, 0);
       }},
      {"the nominated blue potted scores 5, is re-spotted and the reds are on again",
       [](Frame& f) {
         f.Leave({7, 8, 4});
         f.g.h_Flags = kColourOn;
         f.g.h_CalledBall = 4;
         // The red that earned this colour is already counted: 1 + 5 for the blue gives the
         // expected 6.
         f.g.h_Score[0] = 1;
       },
       kPot, 4, 4, Balls({4}), 0, 0, 6, 0, 0, kColourOn, 0,
       [](Frame& f) {
         EXPECT_TRUE(f.OnOwnSpot(4));
         EXPECT_EQ(f.g.h_CalledBall, 0);
       }},
      {"the last red and then its colour: the colours follow in order, yellow first",
       [](Frame& f) {
         f.Leave({7, 1, 2, 6});
         f.g.h_Flags = kColourOn;
         f.g.h_CalledBall = 6;
         // The red was listed and is now taken off again, so 1, 2 and 6 remain with a colour still
         // on, as after the last red has been potted.
         g_BallStates[7].d_status = BALL_OFF_TABLE;
       },
       kPot, 6, 6, Balls({6}), 0, 0, 7, 0, kColours, kColourOn, 0,
       [](Frame& f) {
         EXPECT_TRUE(f.OnOwnSpot(6)) << "outside the colours phase the black comes back";
         EXPECT_EQ(f.g.h_CalledBall, 1);
       }},
      {"in the colours phase the yellow potted stays down and the green is on",
       [](Frame& f) {
         f.Leave({1, 2, 6});
         f.g.h_Flags = kColours;
         f.g.h_CalledBall = 1;
       },
       kPot, 1, 1, Balls({1}), 0, 0, 2, 0, kColours, 0, 0,
       [](Frame& f) {
         EXPECT_FALSE(f.On(1));
         EXPECT_EQ(f.g.h_CalledBall, 2);
       }},
  };
  for (const Case& c : cases) Judge(c);
}

TEST(RulesSnooker, FoulsAndTheirValues) {
  const Case cases[] = {
      {"a colour potted while the reds are on: its value, at least 4, to the opponent; it comes back",
       [](Frame& f) {
         f.Leave({7, 8});
         f.g.h_Score[1] = 80;  // the shooter needs snookers: no miss
       },
       kPot, 3, 3, Balls({3}), 3, 21, 0, 84, 0, kMiss, 1,
       [](Frame& f) {
         EXPECT_TRUE(f.OnOwnSpot(3));
         EXPECT_EQ(f.t.stats.fouls, 1);
       }},
      {"the black falls on a foul while a red is on: 7",
       [](Frame& f) {
         f.Leave({7});
         // One red with a black and then the six colours is worth 8 + 27 = 35, so a deficit of 80
         // cannot be made up from the table.
         f.g.h_Score[1] = 80;
       },
       kPot, 6, 6, Balls({6}), 3, 21, 0, 87, 0, kMiss, 1, [](Frame& f) { EXPECT_TRUE(f.OnOwnSpot(6)); }},
      {"the pink on and nothing hit, the pink in view: 6 and a foul and a miss",
       [](Frame& f) {
         f.Leave({5, 6});
         f.g.h_Flags = kColourOn;
         // The scores are level here, so nothing excuses the miss. The penalty is the value of the
         // ball on, 5 + 1 = 6.
         f.g.h_CalledBall = 5;
       },
       kMissAll, 0, 0, 0, 3, 47, 0, 6, kMiss, kColourOn, 1,
       [](Frame& f) {
         EXPECT_EQ(f.g.h_FoulStreak[0], 1);
         EXPECT_TRUE(f.opponent.asked.empty()) << "a ball on in full view needs no search";
       }},
      {"a red hit first while a colour is on",
       [](Frame& f) {
         f.Leave({});
         f.g.h_Flags = kColourOn;
         // The green is worth 3, yet the opponent goes from 60 to 64: the minimum of 4 applies.
         f.g.h_CalledBall = 2;
         f.g.h_Score[1] = 60;
       },
       kHit, 7, 7, 0, 3, 21, 0, 64, 0, kMiss, 1},
      {"the cue ball in a pocket: ball in hand in the D",
       [](Frame& f) {
         f.Leave({7});
         f.g.h_Score[1] = 80;
       },
       kCueInPocket, 0, 0, 0, 3, 10, 0, 84, kHandInD, kMiss, 1},
      {"the shot clock: a foul of 4 that is no foul in the statistics or the streak",
       [](Frame& f) {
         f.Leave({7});
         // The pot itself is fair, so the clock is the sole ground for the foul, and the red earns
         // the shooter nothing.
         f.t.stats.expired = true;
       },
       kPot, 7, 7, Balls({7}), 3, 41, 0, 4, 0, kMiss, 1,
       [](Frame& f) {
         EXPECT_EQ(f.t.stats.fouls, 0);
         EXPECT_EQ(f.g.h_FoulStreak[0], 0);
       }},
      {"a free ball potted counts as a red",
       [](Frame& f) {
         f.Leave({7, 2});
         f.g.h_Flags = kFreeBall;
         // On a free ball the nominated ball's number is kept in h_CalledPocket, while
         // h_CalledBall stays 0 for the reds. Ball 2 therefore scores 1 and not its own 3.
         f.g.h_CalledPocket = 2;
       },
       kPot, 2, 2, Balls({2}), 0, 0, 1, 0, kColourOn, 0, 0, [](Frame& f) { EXPECT_TRUE(f.OnOwnSpot(2)); }},
      {"a free ball awarded and a red hit first",
       [](Frame& f) {
         f.Leave({2});
         f.g.h_Flags = kFreeBall;
         f.g.h_CalledPocket = 2;
       },
       kHit, 7, 7, 0, 3, 24, 0, 4, 0, kMiss, 1},
      {"the opponent snookered behind the free ball without a pot",
       [](Frame& f) {
         f.Leave({});
         f.g.h_Flags = kFreeBall;
         // Judge places both the free ball and the red for kScreen, so the table is left empty
         // here. The verdict gives the opponent 4 points and a free ball in turn.
         f.g.h_CalledPocket = 2;
       },
       kScreen, 2, 2, 0, 3, 23, 0, 4, kSnookered | kFreeBall, kMiss, 1},
  };
  for (const Case& c : cases) Judge(c);
}

// The miss rule when no ball on can be struck full: the shooter's rating
// decides whether the computer is asked, and at which level.
TEST(RulesSnooker, MissRuleByRating) {
  struct Row {
    int rating;
    bool computerFinds;
    int reason;
    int level;  // 0: not asked
  };
  // 1400 and 1401 stand on either side of the point where asking starts. At 1400 the computer
  // would find a shot, yet no miss is called, as it is not consulted; at 1701 it is asked, finds
  // nothing, and the foul is again no miss.
  const Row rows[] = {
      {1400, true, 21, 0}, {1401, true, 47, 1}, {1701, false, 21, 2},
      {1901, true, 47, 3}, {2400, true, 47, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rating);
    Frame f;
    f.players.rating = row.rating;
    f.opponent.finds = row.computerFinds;
    // The only red hidden behind the green, straight down the table.
    const double z = 0.3 * g_TableData.tableLength;
    f.Leave({});
    Table::Put(7, 0, z + 12);
    Table::Put(2, 0, z + 6);
    // Miss puts the cue ball at (0, z), in line with the green at z + 6 and the red at z + 12, but
    // plays sideways, so neither is struck.
    const BDEShotResult& r = f.Miss();
    ASSERT_EQ(f.t.rc, BDE_FINISHED);
    ASSERT_EQ(r.first_hit, 0) << "tally: nothing hit";
    EXPECT_EQ(f.g.h_ResultCode, RESULT_FOUL);
    EXPECT_EQ(f.g.h_ResultDetail, row.reason);
    EXPECT_EQ((f.g.h_Flags & kMiss) != 0, row.reason == 47);
    if (row.level == 0) {
      EXPECT_TRUE(f.opponent.levels.empty());
    } else {
      // Fatal because the lines below index the first entry; an empty vector would be read out of
      // bounds.
      ASSERT_EQ(f.opponent.levels.size(), 1u);
      EXPECT_EQ(f.opponent.levels[0], row.level);
      EXPECT_EQ(f.opponent.asked[0], std::vector<int>{7}) << "the reds at rest as the shot was struck";
    }
  }
}

TEST(RulesSnooker, TheEndOfTheFrame) {
  const Case cases[] = {
      {"the last black potted: the higher score wins the frame",
       [](Frame& f) {
         f.Leave({6});
         f.g.h_Flags = kColours;
         f.g.h_CalledBall = 6;
         f.g.h_Score[0] = 10;
         // The black is added before the scores are compared: 10 + 7 = 17 beats 12, though the
         // shooter was behind.
         f.g.h_Score[1] = 12;
       },
       kPot, 6, 6, Balls({6}), 1, 1, 17, 12, 0, 0, 0,
       [](Frame& f) {
         EXPECT_EQ(f.g.h_GamesWon[0], 1);
         EXPECT_EQ(f.g.h_ResultPlayer, 0);
       }},
      {"a foul with the black alone ends the frame: the opponent's 7 wins it",
       [](Frame& f) {
         f.Leave({6});
         f.g.h_Flags = kColours;
         f.g.h_CalledBall = 6;
       },
       kMissAll, 0, 0, 0, 1, 1, 0, 7, 0, 0, 0,
       [](Frame& f) {
         EXPECT_EQ(f.g.h_GamesWon[1], 1);
         EXPECT_EQ(f.g.h_ResultPlayer, 1);
       }},
      {"a tie on the last black: the black is re-spotted and the frame goes on from the D",
       [](Frame& f) {
         f.Leave({6});
         f.g.h_Flags = kColours;
         f.g.h_CalledBall = 6;
         f.g.h_Score[0] = 3;
         // 3 + 7 = 10 makes the tie. The next shooter is drawn at random, hence the -1 in the case
         // and the check below that accepts either player.
         f.g.h_Score[1] = 10;
       },
       kPot, 6, 6, Balls({6}), 0, 0, 10, 10, kHandInD | kColours, 0, -1,
       [](Frame& f) {
         EXPECT_TRUE(f.OnOwnSpot(6));
         EXPECT_EQ(f.g.h_CalledBall, 6);
         EXPECT_EQ(f.g.h_GamesWon[0] + f.g.h_GamesWon[1], 0);
         EXPECT_TRUE(f.g.h_Shooter == 0 || f.g.h_Shooter == 1);
       }},
      {"the third miss in a row with the rule on loses the frame",
       [](Frame& f) {
         f.Leave({7});
         f.g.h_RuleOptions.threeFoul = 2;
         // Two misses are already booked, so this one shot makes the third. The 4 points for the
         // foul are still added to the opponent's score.
         f.g.h_FoulStreak[0] = 2;
         f.g.h_Flags = kAgain;
       },
       kMissAll, 0, 0, 0, 1, 52, 0, 4, 0, 0, 0,
       [](Frame& f) {
         EXPECT_EQ(f.g.h_GamesWon[1], 1);
         EXPECT_EQ(f.g.h_ResultPlayer, 1);
       }},
  };
  for (const Case& c : cases) Judge(c);
}

// A red touching the cue ball: playing into it is a foul; playing away from
// it without striking anything is fair.
TEST(RulesSnooker, TouchingBall) {
  for (bool into : {true, false}) {
    SCOPED_TRACE(into ? "into the touching red" : "away from it");
    Frame f;
    const double z = 0.3 * g_TableData.tableLength;
    f.Leave({});
    Table::Put(0, 0, z);
    Table::Put(7, 0, z + 2.0);
    f.g.h_Flags = kTouching;
    // Confirms that a gap of 2.0 between centres counts as touching before the verdict is made to
    // rest on it.
    ASSERT_EQ(f.g.FindTouchingBalls(), 1);
    // One sign drives both the recorded aim and the target. Into the red, dz = 1 gives aim -1 and
    // target z + 10; away from it, dz = -1 gives aim 1 and target z - 10. The two must agree.
    const double dz = into ? 1.0 : -1.0;
    f.g.h_Stroke.aim[0] = 0.0;
    f.g.h_Stroke.aim[2] = -dz;  // the stroke's aim points back along the cue
    f.g.h_Score[1] = 80;
    const BDEShotResult& r = f.t.ShootAt(0, z + 10.0 * dz, into ? 5 : 10);
    ASSERT_EQ(f.t.rc, BDE_FINISHED);
    ASSERT_EQ(r.first_hit, into ? 7 : 0) << "tally: first ball hit";
    // Elsewhere a shot that hits nothing is a foul; with the touching ball it is fair when played
    // away.
    EXPECT_EQ(f.g.h_ResultCode, into ? RESULT_FOUL : RESULT_NONE);
    EXPECT_EQ(f.g.h_ResultDetail, into ? 26 : 0);
    EXPECT_EQ(f.g.h_Shooter, 1) << "nothing potted: the turn passes either way";
  }
}

}  // namespace
