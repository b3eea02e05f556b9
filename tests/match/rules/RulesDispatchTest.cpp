// The rule dispatch, the shared tables and texts, and the shared bookkeeping.
#include <gtest/gtest.h>

#include "match/rules/RulesLink.h"
#include "tests/match/FlowTestSupport.h"

namespace {

using flowtest::MatchWorld;

// Counts the shots and fouls that the rules report through the link, so a test can tell whether a
// shot was judged at all, apart from what the result code says.
struct CountingRules : RulesLink {
  int shots = 0, fouls = 0;
  void StatsShot(int32_t, int32_t) override { ++shots; }
  void StatsFoul(int32_t, int32_t) override { ++fouls; }
};

struct DispatchFixture : ::testing::Test {
  MatchWorld world;
  CountingRules rules;
  // Declared after rules because it takes its address. Members are destroyed in reverse order, so
  // the link goes before the object it points to. Each test gets a new fixture, so the counts
  // start at zero.
  ScopedLink<RulesLink> rulesLink{&rules};
  void SetUp() override { flowtest::LoadTable("HardTimes"); }
};

TEST_F(DispatchFixture, EveryGameTypeIsRouted) {
  const RuleRoutine eight = &GameRules::EightBallRules;
  for (int32_t t : {18, 19, 20, 21, 26, 27, 28}) EXPECT_TRUE(GameRules::RoutineFor(t) == eight) << t;
  EXPECT_TRUE(GameRules::RoutineFor(GT_SNOOKER) == RuleRoutine(&GameRules::SnookerRules));
  EXPECT_TRUE(GameRules::RoutineFor(30) == RuleRoutine(&GameRules::DrillRules));
  EXPECT_TRUE(GameRules::RoutineFor(GT_FOUR_BALL) == RuleRoutine(&GameRules::FourBallRules));
  // Balkline is judged as Straight Rail.
  EXPECT_TRUE(GameRules::RoutineFor(GT_BALKLINE) == RuleRoutine(&GameRules::StraightRailRules));
  // From 1 to 30 only 29 lacks a routine. The next line checks the gap again, together with values
  // beyond both ends.
  for (int32_t t = 1; t <= 30; ++t) EXPECT_EQ(GameRules::RoutineFor(t) != nullptr, t != 29) << t;
  for (int32_t t : {0, 29, 31, -1}) EXPECT_TRUE(GameRules::RoutineFor(t) == nullptr) << t;

  world.StartMatch(GT_NINE_BALL, 2);
  // The return value tells whether a routine was found for the type, not whether the shot was
  // legal.
  EXPECT_TRUE(world.rules->RunRules(GT_PRACTICE));
  EXPECT_FALSE(world.rules->RunRules(29)) << "no routine: nothing judged";
  EXPECT_FALSE(world.rules->RunRules(31));
  // A built routine judges: nothing hit on a 9-Ball shot is a foul.
  g_ShotResult = BDEShotResult{};
  world.game->h_ShotFlags = 0;
  EXPECT_TRUE(world.rules->RunRules(GT_NINE_BALL));
  EXPECT_EQ(world.game->h_ResultCode, RESULT_FOUL);
  // One shot in the whole test: neither the practice run nor the two types without a routine
  // reported any.
  EXPECT_EQ(rules.shots, 1);
}

TEST_F(DispatchFixture, FreePlayAndTrickModeJudgeNothing) {
  world.StartMatch(GT_EIGHT_BALL_WORLD, 2);
  Game& g = *world.game;
  // Player 1 is at the table so that an unwanted change of turn would show in h_Shooter.
  g.h_Shooter = 1;
  g.h_ShotFlags = 0;
  g_ShotResult = BDEShotResult{};  // nothing hit: a foul if it were judged
  g.h_ModeFlags = 1;
  EXPECT_TRUE(world.rules->JudgeShot());
  EXPECT_EQ(rules.shots, 0);
  EXPECT_EQ(g.h_ResultCode, 0);
  EXPECT_EQ(g.h_Shooter, 1);

  // The mode flag is cleared and the player kinds are emptied instead, so this checks a second,
  // separate way to switch judging off.
  g.h_ModeFlags = 0;
  g.h_PlayerKinds = PK_NONE;
  EXPECT_TRUE(world.rules->JudgeShot());
  EXPECT_EQ(rules.shots, 0);

  // Restores the player kinds. The shot result is still the empty one from above, so the foul now
  // found comes only from the modes being off.
  g.UpdatePlayerKinds();
  ASSERT_FALSE(g.IsFreePractice());
  world.rules->JudgeShot();
  EXPECT_EQ(rules.shots, 1) << "judged once the modes are off";
  EXPECT_EQ(g.h_ResultCode, RESULT_FOUL);
}

TEST_F(DispatchFixture, ThreeFoulRuleInForceByOptionPlayersAndTeams) {
  struct Case {
    int32_t type;
    int players;
    uint8_t teams;
    uint8_t option;
    int16_t streak;
    bool loss;
  };
  // Option 0 takes the game's default, 1 turns the rule off and 2 turns it on. Under the default,
  // 9-Ball loses at a streak of 3 with two players or with four in teams, but not with three
  // single players. Option 1 holds even at a streak of 5, and option 2 applies with three players
  // too.
  const Case cases[] = {
      {GT_NINE_BALL, 2, 0, 0, 3, true},     {GT_NINE_BALL, 2, 0, 0, 2, false},
      {GT_NINE_BALL, 3, 0, 0, 3, false},    {GT_NINE_BALL, 4, 2, 0, 3, true},
      {GT_NINE_BALL, 2, 0, 1, 5, false},    {GT_NINE_BALL, 3, 0, 2, 3, true},
      {GT_FIFTEEN_BALL, 2, 0, 0, 3, false}, {GT_FIFTEEN_BALL, 2, 0, 2, 3, true},
      {GT_BASIC_POCKET, 2, 0, 0, 4, false}, {GT_HONOLULU, 2, 0, 0, 3, false},
      {GT_SNOOKER, 2, 0, 0, 3, false},      {GT_SNOOKER, 2, 0, 2, 3, true},
      {GT_COWBOY, 2, 0, 0, 3, true},        {GT_CRIBBAGE, 2, 0, 0, 3, true},
      {GT_BANK_POOL, 2, 0, 0, 3, true},
  };
  for (const Case& c : cases) {
    world.StartMatch(c.type, c.players);
    Game& g = *world.game;
    // The row's values are written after StartMatch so that they are the ones in force when the
    // rule is asked.
    g.h_TeamPlay = c.teams;
    g.h_RuleOptions.threeFoul = c.option;
    g.h_Shooter = 0;
    g.h_FoulStreak[0] = c.streak;
    EXPECT_EQ(world.rules->IsThreeFoulLoss(), c.loss)
        << "type " << c.type << " players " << c.players << " option " << int(c.option);
  }
  for (int32_t t = 0; t <= 30; ++t) {
    // The defaults are written out by type number, so changing one for any game has to be repeated
    // here.
    const bool on = t == 2 || t == 3 || t == 4 || t == 5 || t == 6 || t == 7 || t == 8 || t == 11 || t == 14;
    EXPECT_EQ(GameRules::ThreeFoulDefault(t), on) << t;
  }
}

TEST_F(DispatchFixture, FoulStreaksSkipTheShotClock) {
  world.StartMatch(GT_NINE_BALL, 2);
  Game& g = *world.game;
  g.h_Shooter = 1;
  // BookFoul skips both the streak and the foul statistic for this reason, while the two scratches
  // that follow raise both to 2.
  world.rules->BookFoul(REASON_SHOT_CLOCK);
  EXPECT_EQ(g.h_FoulStreak[1], 0);
  EXPECT_EQ(rules.fouls, 0);
  world.rules->BookFoul(REASON_SCRATCH);
  world.rules->BookFoul(REASON_SCRATCH);
  EXPECT_EQ(g.h_FoulStreak[1], 2);
  EXPECT_EQ(rules.fouls, 2);
  // A single legal shot clears the whole streak, not just one foul of it.
  world.rules->BookLegalShot();
  EXPECT_EQ(g.h_FoulStreak[1], 0);
  world.rules->ChangeTurn();
  EXPECT_EQ(g.h_Shooter, 0);
}

TEST(Rules, KeptFlagsAndTexts) {
  struct Case {
    int32_t type;
    uint32_t kept;
  };
  // Types without a routine (0, 29 and 31) give a mask with every bit set; some routed types, such
  // as 2 and 20, give none.
  const Case cases[] = {{0, 0xffffffffu}, {1, 0x1000000},    {8, 0x1000000},    {10, 0x1000000}, {13, 0x10},
                        {15, 0x418},      {26, 0x20000},     {27, 0x20000},     {20, 0},         {28, 0},
                        {30, 0xf0},       {29, 0xffffffffu}, {31, 0xffffffffu}, {2, 0},          {21, 0}};
  for (const Case& c : cases) EXPECT_EQ(GameRules::KeptFlags(c.type), c.kept) << c.type;

  EXPECT_STREQ(GameRules::ReasonText(0), "PUSH OUT PASSED");
  EXPECT_STREQ(GameRules::ReasonText(6), "CUE + 2 BALLS DID NOT HIT RAILS");
  EXPECT_STREQ(GameRules::ReasonText(36), "15 HAZZARDS IN A ROW");
  EXPECT_STREQ(GameRules::ReasonText(45), "2 BALLS NOT PAST CENTER OF TABLE");
  EXPECT_STREQ(GameRules::ReasonText(51), "PARTNER PASSED TURN");
  EXPECT_STREQ(GameRules::ReasonText(52), "3 Fouls");
  EXPECT_STREQ(GameRules::ReasonText(56), "Deliberate Foul on Opp Ball");
  EXPECT_STREQ(GameRules::ReasonText(58), "Not Enough Points Left");
  // A number after the last reason gives an empty string and not null, which EXPECT_STREQ would
  // tell apart.
  EXPECT_STREQ(GameRules::ReasonText(59), "");
  EXPECT_STREQ(GameRules::ResultText(RESULT_GAME_OVER), "GAME OVER");
  EXPECT_STREQ(GameRules::ResultText(RESULT_TURN_PASSED), "TURN PASSED");
  EXPECT_STREQ(GameRules::ResultText(RESULT_ILLEGAL), "ILLEGAL SHOT");
  EXPECT_STREQ(GameRules::ResultText(RESULT_PUSH_OUT), "");
  EXPECT_STREQ(GameRules::ResultText(13), "");
}

TEST_F(DispatchFixture, TopScoreTiesAndTrailingPlayers) {
  world.StartMatch(GT_SNOOKER, 4);
  Game& g = *world.game;
  g.h_Score[0] = 30;
  g.h_Score[1] = 45;
  g.h_Score[2] = 45;
  g.h_Score[3] = 10;
  // Players 1 and 2 share the top score of 45. With player 2 out, player 1 leads alone and the tie
  // is gone.
  EXPECT_TRUE(world.rules->IsTopScoreTied());
  world.players.status[2] = PLAY_OUT;
  EXPECT_FALSE(world.rules->IsTopScoreTied()) << "a player out of play does not tie";
  world.players.status[2] = PLAY_IN;

  // The 30 and the 10 are both below 45, and dropping both leaves exactly the two leaders.
  world.rules->DropTrailingPlayers();
  EXPECT_EQ(world.players.status[1], PLAY_IN);
  EXPECT_EQ(world.players.status[2], PLAY_IN);
  EXPECT_EQ(world.players.status[0] + world.players.status[3], 2 * PLAY_OUT)
      << "both trailing players leave: two remain";

  world.StartMatch(GT_SNOOKER, 3);
  // The drop above left players out, so all are put back in before the next case.
  for (int& s : world.players.status) s = PLAY_IN;
  g.h_Score[0] = 5;
  g.h_Score[1] = 9;
  g.h_Score[2] = 1;
  world.rules->DropTrailingPlayers();
  // The 5 and the 1 both trail the 9, but one departure already brings the table down to two. The
  // sum accepts either of them as the one who leaves.
  const int out = (world.players.status[0] == PLAY_OUT) + (world.players.status[2] == PLAY_OUT);
  EXPECT_EQ(out, 1) << "only while more than two are in play";

  // Teams: two sides, scored by team.
  world.StartMatch(GT_BOWLLIARDS, 4);
  for (int& s : world.players.status) s = PLAY_IN;
  g.h_TeamPlay = 1;
  // In team play the first two scores belong to the two sides, so 60 against 50 is no tie.
  g.h_Score[0] = 60;
  g.h_Score[1] = 50;
  EXPECT_FALSE(world.rules->IsTopScoreTied());
  g.h_Handicap.kind = 2;
  g.h_Handicap.player = 2;
  // The handicap is added before comparing: 50 + 10 = 60 draws level with the other side.
  g.h_Handicap.valueA = 10;
  EXPECT_TRUE(world.rules->IsTopScoreTied()) << "the handicapped team's bonus counts";
}

}  // namespace
