// Balls on, touching balls, groups, re-spot marks and the snooker and handicap
// arithmetic of the match record's rule queries.
#include <functional>

#include "tests/match/ControlTestSupport.h"

namespace {

using ctltest::PlaceBall;

// Fixture for the rule-query tests. The fields are built in the order declared, so the links are
// in place before the match, and g is bound last to the game that the match holds.
class Queries : public ::testing::Test {
 protected:
  ctltest::Links links;
  ctltest::Match match;
  Game& g = *match.game;
  // Balls land 3 units apart in z, farther than the two radii at which balls touch, so no two
  // placed here are in contact. It adds to what is already on the table; call ClearBalls first to
  // replace a layout.
  void OnTable(std::initializer_list<int> balls) {
    for (int b : balls) PlaceBall(b, 0.1 * b, 3.0 * b);
  }
  // GetBallsOn fills the caller's buffer and returns how many entries it wrote. Just those n are
  // copied, since the rest of the array is uninitialised.
  std::vector<int> BallsOn() {
    int list[kBallDisplayCount];
    const int n = g.GetBallsOn(list);
    return std::vector<int>(list, list + n);
  }
};

// Both ends are included, and the result is empty when last is below first.
std::vector<int> Range(int first, int last) {
  std::vector<int> v;
  for (int b = first; b <= last; ++b) v.push_back(b);
  return v;
}

// The first list is taken by value, so appending leaves the caller's copy as it was; the table of
// cases uses `low` and `high` again after joining them.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ballCount includes the cue ball: 10 for 9-Ball, 22 for snooker. The expected list need not match
// onTable: in the reds case just ball 7 is placed, yet 7 to 21 are listed.
struct BallsOnCase {
  const char* name;
  int type;
  int ballCount;
  std::function<void(Game&)> setup;
  std::vector<int> onTable;
  std::vector<int> expected;
};

TEST_F(Queries, BallsOnFollowTheGameType) {
  const auto low = Range(1, 7), high = Range(9, 15);
  // The snooker rows differ by flag: with no flag the reds are on, with GF_PUSH_OUT_AVAILABLE the
  // ball in h_CalledBall, with GF_PUSH_OUT_DECLARED the lowest colour left. In the cribbage
  // partner row, bit b-1 stands for ball b, so bits 2 and 9 mark balls 3 and 10, whose partners to
  // 15 are 12 and 5.
  const BallsOnCase cases[] = {
      {"9-Ball: the lowest", 2, 10, [](Game&) {}, {3, 5, 9}, {3}},
      {"Cowboy: 1, 3 and 5", 11, 16, [](Game&) {}, {2}, {1, 3, 5}},
      {"Snooker: the designated ball", 15, 22, [](Game& x) { x.h_CalledPocket = 4; }, {4, 7}, {4}},
      {"Snooker: colours in order",
       15,
       22,
       [](Game& x) { x.h_Flags = GF_PUSH_OUT_DECLARED; },
       {3, 4, 6},
       {3}},
      {"Snooker: the nominated ball",
       15,
       22,
       [](Game& x) {
         x.h_Flags = GF_PUSH_OUT_AVAILABLE;
         x.h_CalledBall = 5;
       },
       {5, 9},
       {5}},
      {"Snooker: nothing nominated", 15, 22, [](Game& x) { x.h_Flags = GF_PUSH_OUT_AVAILABLE; }, {5}, {}},
      {"Snooker: the reds", 15, 22, [](Game&) {}, {7}, Range(7, 21)},
      {"Three cushion: none", 16, 3, [](Game&) {}, {1, 2}, {}},
      {"US2, open table", 18, 16, [](Game&) {}, {1, 9}, Join(low, high)},
      {"US2, shooter owns the low group", 18, 16, [](Game& x) { x.h_GroupOwner = 1; }, {1, 9}, low},
      {"US2, second side owns the low group",
       18,
       16,
       [](Game& x) {
         // The owner is counted from 1 and the shooter from 0. Owner 1 with shooter 0 gives the
         // shooter 1-7; changing just the shooter to 1 gives 9-15.
         x.h_GroupOwner = 1;
         x.h_Shooter = 1;
       },
       {1, 9},
       high},
      {"US2, own group cleared", 18, 16, [](Game& x) { x.h_GroupOwner = 1; }, {8, 9, 10}, {8}},
      {"English Billiards: the three balls", 22, 3, [](Game&) {}, {1, 2}, {1, 2, 3}},
      {"Cribbage after the break", 14, 16, [](Game& x) { x.h_Flags = GF_BREAK; }, {1}, Range(1, 14)},
      {"Cribbage partners of marked balls",
       14,
       16,
       [](Game& x) { x.h_SpotMask = (1 << 2) | (1 << 9); },
       {1, 2},
       {5, 12}},
      {"Cribbage with only the 15 left", 14, 16, [](Game&) {}, {15}, {15}},
      {"Practice: every ball", 0, 16, [](Game&) {}, {}, Range(1, 15)},
      {"Game type 29: none", 29, 16, [](Game&) {}, {1}, {}},
  };
  for (const BallsOnCase& c : cases) {
    SCOPED_TRACE(c.name);
    ctltest::ClearBalls();
    // One match serves the whole table, so what a setup may have changed is put back first. The
    // setup runs after TwoPlayers, which makes the case's own values the last ones written before
    // the query.
    g.h_Flags = 0;
    g.h_GroupOwner = 0;
    g.h_Shooter = 0;
    g.h_CalledBall = g.h_CalledPocket = -1;
    g.h_SpotMask = 0;
    match.TwoPlayers(c.type, c.ballCount);
    c.setup(g);
    for (int b : c.onTable) PlaceBall(b, 0.5 * b, 2.5 * b);
    EXPECT_EQ(BallsOn(), c.expected);
  }
}

TEST_F(Queries, FreePracticeListsEveryBallWhateverTheGameType) {
  match.TwoPlayers(GT_SNOOKER, 16);
  // Set after TwoPlayers, so that the match is free practice when queried. Snooker would otherwise
  // list reds or a colour; here the 16 balls give 1 to 15.
  g.h_PlayerKinds = PK_NONE;
  EXPECT_EQ(BallsOn(), Range(1, 15));
  EXPECT_FALSE(g.IsCallShotRequired());
  EXPECT_FALSE(g.CanDesignateBallOn());
}

TEST_F(Queries, LowestBallAndTheMasksOfTheTable) {
  match.TwoPlayers(GT_NINE_BALL, 10);
  OnTable({9, 4, 6});
  EXPECT_EQ(g.FindLowestBall(), 4);
  EXPECT_EQ(g.h_LowestBall, 4);
  // Bit b-1 stands for ball b, so 4, 6 and 9 become bits 3, 5 and 8. The mask and h_LowestBall are
  // read after FindLowestBall because that call stores them.
  EXPECT_EQ(g.h_OnTableMask, (1u << 3) | (1u << 5) | (1u << 8));
  EXPECT_EQ(g.CountBallsOnTable(), 3);
  EXPECT_FALSE(g.IsGameBallLast());
  ctltest::ClearBalls();
  OnTable({9});
  // The result is dropped: the call brings the stored lowest ball and table mask up to date with
  // the new layout before the next query.
  g.FindLowestBall();
  EXPECT_TRUE(g.IsGameBallLast());
  ctltest::ClearBalls();
  // With no object ball left the result is 0, which is not an object ball's number, and the mask
  // is cleared too.
  EXPECT_EQ(g.FindLowestBall(), 0);
  EXPECT_EQ(g.h_OnTableMask, 0u);
}

TEST_F(Queries, TouchingBallsWithinTheSquaredDistance) {
  match.TwoPlayers(GT_EIGHT_BALL_US2, 16);
  PlaceBall(0, 0, 0);
  PlaceBall(1, 2.002, 0);   // 4.008 inside 4.01
  PlaceBall(2, 0, -2.003);  // 4.012 outside
  PlaceBall(3, 1.4, 1.4);   // 3.92
  PlaceBall(4, -1.0, 0);    // overlapping but off the table
  // By distance alone this ball would count, its square being 1.0. The status keeps it out, so the
  // count stays at 2: balls 1 and 3, bits 0 and 2.
  g_BallStates[4].d_status = BALL_OFF_TABLE;
  EXPECT_EQ(g.FindTouchingBalls(), 2);
  EXPECT_EQ(g.h_TouchingMask, 0x1u | 0x4u);
  EXPECT_TRUE(g.IsTouchingCueBall(1));
  EXPECT_FALSE(g.IsTouchingCueBall(2));
  // Ball b uses bit b-1, so the cue ball and 40 would ask for bits -1 and 39. The query has to
  // answer false for such numbers.
  EXPECT_FALSE(g.IsTouchingCueBall(0));
  EXPECT_FALSE(g.IsTouchingCueBall(40));
}

TEST_F(Queries, PlayingAwayFromTouchingBalls) {
  match.TwoPlayers(GT_EIGHT_BALL_US2, 16);
  // The test reads the positions from before the stroke, so the undo states are filled rather than
  // g_BallStates.
  g.h_UndoBallStates[0].d_loc[2] = 0.0;
  g.h_UndoBallStates[1].d_loc[0] = 2.0;  // touching on the right
  g.h_TouchingMask = 0x1;
  // The stroke's aim direction points from the ball towards the butt.
  const struct {
    double x, z;
    bool away;
  } cases[] = {{1, 0, true}, {0, 1, true}, {-1, 0, false}, {-0.6, 0.8, false}};
  // The cue ball travels against the aim vector. Aim (1, 0) sends it to -x, away from the ball at
  // +2, and (0, 1) sends it square to that ball, which still counts as away. Aim (-0.6, 0.8) has a
  // part of 0.6 towards the ball and fails.
  for (const auto& c : cases) {
    g.h_Stroke.aim[0] = c.x;
    g.h_Stroke.aim[2] = c.z;
    EXPECT_EQ(g.PlayedAwayFromTouchingBalls(), c.away) << c.x << ", " << c.z;
  }
}

TEST_F(Queries, AnyBallMovedComparesWithTheUndoStates) {
  match.TwoPlayers(GT_STRAIGHT_POOL, 16);
  OnTable({1, 2});
  // The whole array is copied, so no ball differs at the start and each later change is the one
  // being tested.
  std::memcpy(g.h_UndoBallStates, g_BallStates, sizeof(g_BallStates));
  g_BallStates[0].d_loc[0] += 5;  // the cue ball does not count
  g_BallStates[1].d_loc[1] = -1;  // nor does the height
  EXPECT_FALSE(g.AnyBallMoved());
  // A shift of 1e-9 already counts as movement, so a tolerance for rounding would break this
  // expectation.
  g_BallStates[2].d_loc[2] += 1e-9;
  EXPECT_TRUE(g.AnyBallMoved());
}

TEST_F(Queries, GroupMasksOfTheEightBallGames) {
  match.TwoPlayers(GT_PUB_OLD_1, 16);
  g.h_GroupOwner = 2;  // the second side owns 1-7: the shooter plays 9-15
  // Balls 1 to 8 are still up. The shooter's 9-15 are bits 8 to 14, or 0x7f00, and none of them is
  // in this mask, so the group is gone and the black's bit 7 is what remains to play.
  g.h_StillOnTable = 0x7f | (1u << 7);
  EXPECT_EQ(g.ShooterGroupBits(), 0x7f00u);
  EXPECT_TRUE(g.IsShooterGroupGone());
  EXPECT_EQ(g.GetShooterGroupMask(), 0x80u) << "a pub shooter whose group is gone plays the black";
  EXPECT_FALSE(g.ShooterGroupRemains());
  g.h_ShotFlags = 0x10000;  // free shot
  EXPECT_EQ(g.GetShooterGroupMask(), 0x7fffu);
  g.h_ShotFlags = 0;
  // The shot result numbers its bits by ball, so bit 12 is ball 12, while the game's own masks use
  // bit b-1. A group ball that left the table on this shot makes the group count as present again,
  // and the mask goes back from the black to 0x7f00.
  g_ShotResult.off_table_mask = 1 << 12;  // ball 12 jumped off
  EXPECT_FALSE(g.IsShooterGroupGone());
  EXPECT_TRUE(g.ShooterGroupRemains());
  EXPECT_EQ(g.GetShooterGroupMask(), 0x7f00u);
  // With no owner both groups are open: 0x7f7f is 1 to 15 without bit 7, the black.
  g.h_GroupOwner = 0;
  EXPECT_EQ(g.GetShooterGroupMask(), 0x7f7fu);
  // Touching its own group only with the pub touching flag of the shot.
  g.h_TouchingMask = 1u << 10;
  EXPECT_FALSE(g.IsTouchingOwnGroup());
  g.h_ShotFlags = 0x1000;
  EXPECT_TRUE(g.IsTouchingOwnGroup());
}

TEST_F(Queries, NominationMaskByVariant) {
  match.TwoPlayers(GT_PUB_WORLD, 16);
  const struct {
    int variant;
    uint32_t mask;
  } cases[] = {{0, 0x3f3f}, {2, 0x3f3f}, {4, 0x3030}};
  // 0x3f3f is balls 1-6 and 9-14; 0x3030 is 5, 6, 13 and 14. Neither holds the 7, the 8 or the 15.
  for (const auto& c : cases) {
    g.h_RuleOptions.variant = c.variant;
    g.ComputeNominationMask();
    EXPECT_EQ(g.h_NominationMask, c.mask) << c.variant;
  }
}

TEST_F(Queries, RespotMarks) {
  match.TwoPlayers(GT_EIGHT_BALL_US2, 16);
  struct Case {
    const char* name;
    uint32_t pocketed;  // bit i-1
    int firstHit;
    bool all;
    uint16_t marks;
  } cases[] = {
      {"the first ball hit alone is never extra", 0x1, 1, true, 0},
      {"a lone ball down that was not hit first is", 0x10, 2, true, 0x10},
      {"all but the first ball hit", 0x7, 2, true, 0x5},
      {"keep one: the first ball hit", 0x7, 2, false, 0x5},
      {"keep one, first hit not down", 0x7, 9, false, 0x3},
      {"two down, keeping one needs three", 0x3, 9, false, 0},
  };
  // Take 0x7, balls 1 to 3 down. If ball 2 was hit first, it is spared and 0x5 is marked. If the
  // first hit was 9, which is not down, keeping one spares ball 3 and marks 0x3. The marks are
  // cleared before each case so that earlier ones cannot show up in the comparison.
  for (const Case& c : cases) {
    g.h_SpotMask = 0;
    g.h_Pocketed = c.pocketed;
    g_ShotResult.first_hit = c.firstHit;
    g.MarkExtraPocketed(c.all);
    EXPECT_EQ(g.h_SpotMask, c.marks) << c.name;
  }
  // Balls that left the table count only once a group is owned.
  g.h_SpotMask = 0;
  // These bits are ball numbers 3 and 16. Ball 16 is outside 1 to 15 and is not counted, so the
  // result is 1 and the mark for ball 3 lands on bit 2.
  g_ShotResult.off_table_mask = (1 << 3) | (1 << 16);
  EXPECT_EQ(g.MarkOffTableBalls(), 0);
  g.h_GroupOwner = 1;
  EXPECT_EQ(g.MarkOffTableBalls(), 1);
  EXPECT_EQ(g.h_SpotMask, 1 << 2);
  g.h_SpotMask = 0;
  g.h_Pocketed = 0x7fff;
  g.MarkAllPocketed();
  // Fifteen balls are down but fourteen are marked: bit 14, ball 15, stays clear.
  EXPECT_EQ(g.h_SpotMask, 0x3fff);
  // The argument uses ball-number bits, like the shot result. Bits 1 and 15 therefore clear bits 0
  // and 14 of h_Pocketed.
  g.UnmarkPocketed((1u << 1) | (1u << 15));
  EXPECT_EQ(g.h_Pocketed, 0x7fffu & ~0x1u & ~(1u << 14));
}

TEST_F(Queries, OnePocketMarksTheBallsOfTheOtherPockets) {
  match.TwoPlayers(GT_ONE_POCKET, 16);
  g.h_OnePocket[0] = 2;
  g.h_OnePocket[1] = 3;
  // Balls 1 and 5 are down. Ball 1 fell in pocket 2, the first player's own, and ball 5 in pocket
  // 5, which belongs to neither player, so just ball 5 is marked, as bit 4.
  g.h_Pocketed = (1 << 0) | (1 << 4);
  g_ShotResult.pocket_masks[2] = 1 << 1;
  g_ShotResult.pocket_masks[5] = 1 << 5;
  g.MarkOtherPocketsBalls(0);
  EXPECT_EQ(g.h_SpotMask, 1 << 4);
}

TEST_F(Queries, SnookerPointsAndSnookersRequired) {
  match.TwoPlayers(GT_SNOOKER, 22);
  for (int b = 1; b <= 6; ++b) PlaceBall(b, b, 0);
  for (int b = 7; b <= 9; ++b) PlaceBall(b, b, 5);  // three reds left
  // The six colours are worth 2 to 7, together 27. With the first argument true a red counts 8,
  // itself and a black; with false it counts 5.
  EXPECT_EQ(g.PointsOnTable(true, true), 27 + 3 * 8);
  EXPECT_EQ(g.PointsOnTable(false, true), 27 + 3 * 5);
  g.h_Flags = GF_PUSH_OUT_AVAILABLE;  // a colour to follow the red
  EXPECT_EQ(g.PointsOnTable(true, false), 27 + 3 * 8 + 7);
  EXPECT_EQ(g.PointsOnTable(true, true), 27 + 3 * 8);
  g.h_Flags = GF_PUSH_OUT_DECLARED;  // colours stage: pink and black left
  for (int b = 1; b <= 4; ++b) g_BallStates[b].d_status = BALL_OFF_TABLE;
  // Reds 7 to 9 still lie on the table, but in the colours stage they add nothing: balls 5 and 6
  // give 6 + 7.
  EXPECT_EQ(g.PointsOnTable(true, true), 6 + 7);

  g.h_Flags = 0;
  g.h_Score[0] = 10;
  g.h_Score[1] = 70;  // 60 behind with 51 on the table
  EXPECT_TRUE(g.NeedsSnookers(true));
  int margin = 0;
  // The trailing side can reach 10 + 51 = 61 against 70, a margin of -9, and 9 / 7 in whole
  // numbers gives 1. Once the other score is 40 the margin is no longer negative and the count is
  // 0.
  EXPECT_EQ(g.SnookersRequired(true, &margin), (70 - 51 - 10) / 7);
  EXPECT_EQ(margin, 10 + 51 - 70);
  g.h_Score[1] = 40;
  EXPECT_FALSE(g.NeedsSnookers(true));
  EXPECT_EQ(g.SnookersRequired(true, &margin), 0);
}

TEST_F(Queries, HandicapSpotAndPlayerGoals) {
  match.TwoPlayers(GT_NINE_BALL, 10);
  struct Case {
    int type, variant, kind, a, b;
    int first, second;
  } cases[] = {
      {2, 0, 0, 9, 9, 0, 0},   // no handicap
      {2, 0, 1, 9, 9, 2, 2},   // equal goals: both get 9 + 9 - 16
      {2, 0, 1, 12, 8, 4, 0},  // the larger goal gets it
      {2, 0, 1, 5, 6, 0, 0},   // below 0 becomes 0
      {8, 2, 1, 7, 5, 2, 0},   // short Bank Pool counts from 10
      {12, 2, 1, 5, 7, 0, 2},
  };
  // The spot is the sum of the goals less 16, or less 10 in the short variants: 12 + 8 - 16 = 4
  // for the first player, while 5 + 6 - 16 falls below zero and becomes 0.
  for (const Case& c : cases) {
    g.h_GameType = (int16_t)c.type;
    g.h_RuleOptions.variant = c.variant;
    g.h_Handicap = GameHandicap{(uint8_t)c.kind, 0, (uint16_t)c.a, (uint16_t)c.b};
    EXPECT_EQ(g.GetHandicapSpot(false), c.first) << c.type << " " << c.a << "/" << c.b;
    EXPECT_EQ(g.GetHandicapSpot(true), c.second) << c.type << " " << c.a << "/" << c.b;
  }
  g.h_GameType = GT_NINE_BALL;
  g.h_RuleOptions.variant = 0;
  // In kind 4 the two numbers are the players' own goals, 7 and 11. With kind 0 they are ignored
  // and the default goal applies.
  g.h_Handicap = GameHandicap{4, 0, 7, 11};
  EXPECT_EQ(g.GetPlayerGameGoal(false), 7);
  EXPECT_EQ(g.GetPlayerGameGoal(true), 11);
  g.h_Handicap.kind = 0;
  EXPECT_EQ(g.GetPlayerGameGoal(true), g.GetDefaultGamesGoal());
}

TEST_F(Queries, ComputerSnookerTurnGetsTheNominatedBallOrTheReds) {
  // Stands in for the computer opponent and keeps a copy of the list passed at the start of its
  // turn, so the test can compare it.
  struct Opponent : OpponentLink {
    void BeginTurn(const int* b, int n) override { balls.assign(b, b + n); }
    std::vector<int> balls;
  } opponent;
  InstallLink<OpponentLink>(&opponent);
  match.TwoPlayers(GT_SNOOKER, 22);
  PlaceBall(3, 0, 0);
  PlaceBall(8, 1, 1);
  PlaceBall(20, 2, 2);
  g.BeginComputerSnookerTurn(true);
  // Ball 3 is on the table but is a colour, so it is left out while the reds are on. Nominating it
  // reduces the list to that one ball.
  EXPECT_EQ(opponent.balls, (std::vector<int>{8, 20}));
  g.h_CalledBall = 3;
  g.BeginComputerSnookerTurn(true);
  EXPECT_EQ(opponent.balls, (std::vector<int>{3}));
}

}  // namespace

namespace {

// The massé and the corner areas need the computer opponent's geometry (the
// program's tests show them on real tables); a jump pot is the shot result's.
TEST_F(Queries, JumpPotsAndNoMasseWithoutTheOpponentsGeometry) {
  match.TwoPlayers(GT_NINE_BALL, 10);
  g.h_Pocketed = 0x1;
  g_ShotResult.first_hit = 1;
  // The stroke lives in the undo record, not in g.h_Stroke, so a raised butt and side spin have to
  // be written here for the massé query.
  GameStroke& s = g.h_Undo.h_Stroke;
  s.buttAngle = 0.5;
  s.englishX = 0.3;
  EXPECT_FALSE(g.IsMassePot(1)) << "without the opponent's geometry nothing is a masse";
  g.h_ShotFlags = 0;
  EXPECT_FALSE(g.IsJumpPot(1));
  g_ShotResult.jumped_over = 1;
  EXPECT_TRUE(g.IsJumpPot(1));
  EXPECT_FALSE(g.IsJumpPot(2)) << "not pocketed";
}

}  // namespace

namespace {

TEST_F(Queries, LowestBallBehindTheHeadString) {
  ctltest::LoadTable("HardTimes");
  match.TwoPlayers(GT_NINE_BALL, 10);
  const double head = -g_TableData.tableLength / 2.0;
  // Behind the line means a smaller z, here by 0.01. Ball 5 lies far beyond the line and must not
  // matter, as it is not the lowest.
  PlaceBall(2, 0, head - 0.01);
  PlaceBall(5, 0, 10);
  g.FindLowestBall();
  EXPECT_TRUE(g.IsLowestBallBehindHeadString());
  // Ball 2 is still the lowest, so FindLowestBall need not run again; just its position changes.
  g_BallStates[2].d_loc[2] = head;
  EXPECT_FALSE(g.IsLowestBallBehindHeadString()) << "on the line is not behind it";
}

}  // namespace
