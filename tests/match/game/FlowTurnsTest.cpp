// Turns, breakers, miscalls, owed balls and the end of a game, as tables.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/match/FlowTestSupport.h"

namespace {

using flowtest::MatchWorld;

TEST(FlowTurns, NextAndPreviousPlayer) {
  MatchWorld w;
  Game& g = *w.game;
  struct Case {
    int players;
    int status[6];
    int from, next, prev;
  } cases[] = {
      {2, {0, 0}, 0, 1, 1},
      {2, {0, 0}, 1, 0, 0},
      {3, {0, 1, 0}, 0, 2, 2},  // player 1 sits out one game
      {3, {0, 2, 0}, 2, 0, 0},
      {4, {0, 2, 2, 0}, 3, 0, 0},
      {6, {0, 0, 0, 0, 0, 0}, 5, 0, 4},
      {2, {2, 2}, 1, 1, 1},     // nobody in play: the player stays
      {3, {0, 0, 0}, 9, 0, 2},  // a damaged index starts from the first slot
  };
  for (const Case& c : cases) {
    w.StartMatch(GT_NINE_BALL, c.players);
    for (int i = 0; i < 6; ++i) w.players.status[i] = i < c.players ? c.status[i] : PLAY_OUT;
    EXPECT_EQ(g.NextPlayer(c.from, false), c.next) << c.players << " from " << c.from;
    EXPECT_EQ(g.PrevPlayer(c.from), c.prev) << c.players << " from " << c.from;
  }
  // A loaded record claiming six players whose slots say otherwise ends.
  w.StartMatch(GT_NINE_BALL, 6);
  for (int& s : w.players.status) s = PLAY_OUT;
  w.players.status[0] = PLAY_IN;
  EXPECT_EQ(g.NextPlayer(0, false), 0);
  EXPECT_EQ(g.GetNextBreaker(4, 4), 0);
}

TEST(FlowTurns, TeamTurns) {
  MatchWorld w;
  Game& g = *w.game;
  w.StartMatch(GT_NINE_BALL, 4);
  g.h_TeamPlay = 1;
  g.h_NextPartner[0] = 0;
  g.h_NextPartner[1] = 1;
  EXPECT_EQ(g.NextPlayer(0, false), 2 + 1);  // team 1's next partner
  EXPECT_EQ(g.NextPlayer(3, false), 0);
  EXPECT_EQ(g.NextPlayer(1, true), 1);  // the partner: toggled to 1
  EXPECT_EQ(g.h_NextPartner[0], 1);
  EXPECT_EQ(g.PrevPlayer(2), 1);
}

TEST(FlowTurns, NextBreakerByRule) {
  MatchWorld w;
  Game& g = *w.game;
  struct Case {
    int type, rule, players, last, result;
    int won[3];
    int breaker;
  } cases[] = {
      {GT_NINE_BALL, 0, 2, 0, 1, {0, 0}, 1},         // default of 9-Ball: winner breaks
      {GT_EIGHT_BALL_WORLD, 0, 2, 0, 1, {0, 0}, 1},  // default 3: alternate
      {GT_EIGHT_BALL_WORLD, 0, 2, 1, 1, {0, 0}, 0},
      {GT_NINE_BALL, 2, 2, 0, 0, {0, 0}, 1},  // the player after the winner
      {GT_NINE_BALL, 2, 3, 0, 2, {0, 0, 0}, 0},
      {GT_NINE_BALL, 3, 3, 2, 0, {0, 0, 0}, 0},
      {GT_NINE_BALL, 4, 2, 0, 0, {3, 1}, 1},  // fewest games won
      {GT_NINE_BALL, 4, 2, 1, 0, {2, 2}, 1},  // equal: the last breaker's side
      {GT_NINE_BALL, 4, 3, 1, 0, {1, 2, 1}, 2},
      {GT_NINE_BALL, 1, 2, -1, 99, {0, 0}, 0},  // damaged indexes count as slot 0
  };
  for (const Case& c : cases) {
    w.StartMatch(c.type, c.players);
    g.h_RuleOptions.breakRule = uint8_t(c.rule);
    for (int i = 0; i < 3; ++i) g.h_GamesWon[i] = int16_t(c.won[i]);
    EXPECT_EQ(g.GetNextBreaker(c.last, c.result), c.breaker) << c.type << " rule " << c.rule;
    EXPECT_EQ(g.h_Breaker, c.breaker);
  }
  // A breaker out of the match hands the break on.
  w.StartMatch(GT_NINE_BALL, 3);
  w.players.status[1] = PLAY_OUT;
  g.h_RuleOptions.breakRule = 1;
  EXPECT_EQ(g.GetNextBreaker(0, 1), 2);
}

TEST(FlowTurns, PassTurnSwapsCueBallsOnlyInTheCaromGames) {
  MatchWorld w;
  Game& g = *w.game;
  for (int type : {GT_THREE_CUSHION, GT_EIGHT_BALL_US2}) {
    w.StartMatch(type, 2);
    g.h_Shooter = 0;
    g.h_Flags = 0;
    g.h_PendingSpots[1] = 5;
    flowtest::PlaceBall(0, 1.0, 2.0);
    flowtest::PlaceBall(1, -3.0, 4.0);
    g.PassTurn(false, false);
    EXPECT_EQ(g.h_Shooter, 1);
    EXPECT_EQ(g.h_PendingSpots[1], 0);
    EXPECT_EQ(g_BallStates[0].d_loc[0], type == GT_THREE_CUSHION ? -3.0 : 1.0) << type;
    ASSERT_FALSE(w.players.endTurns.empty());
    EXPECT_EQ(w.players.endTurns.back(), 0);
  }
}

TEST(FlowTurns, ResetScoresAndHandicaps) {
  MatchWorld w;
  Game& g = *w.game;
  w.StartMatch(GT_NINE_BALL, 2);
  g.h_GamesWon[1] = 4;
  g.h_Score[0] = 7;
  g.h_LagDistance[0] = 100;
  g.h_Handicap = {1, 1, 3, 0};
  g.ResetScores(true);
  EXPECT_EQ(g.h_GamesWon[1], 3);
  EXPECT_EQ(g.h_Score[0], 0);
  EXPECT_EQ(g.h_LagDistance[0], kLagNotYet);
  EXPECT_EQ(g.h_OnePocket[0], 255);
  EXPECT_EQ(g.h_LagDone, 0);
  g.ResetScores(false);
  EXPECT_EQ(g.h_GamesWon[1], 3);
  EXPECT_EQ(g.h_LagDone, 1);
  g.h_Handicap = {2, 0, 5, 0};
  g.ResetScores(false);
  EXPECT_EQ(g.h_Score[0], 5);
  // Individual goals: the difference over twice the default goal goes to the
  // player with the smaller goal's opponent as owed balls.
  g.h_Handicap = {4, 0, 12, 7};
  g.ResetScores(false);
  EXPECT_EQ(g.h_BallsOwed[0], 12 + 7 - 2 * g.GetDefaultGamesGoal());
}

TEST(FlowTurns, ConcedeGivesTheOpponentTheGame) {
  flowtest::LoadTable("HardTimes");
  MatchWorld w;
  Game& g = *w.game;
  w.StartMatch(GT_NINE_BALL, 2);
  g.h_MatchGoal = 5;
  g.h_Breaker = 0;
  g.Concede(0);
  EXPECT_EQ(g.h_ResultCode, RC_GAME_OVER);
  EXPECT_EQ(g.h_ResultDetail, 3);
  EXPECT_EQ(g.h_GamesWon[1], 1);
  EXPECT_EQ(g.h_GamesWon[0], 0);
  ASSERT_EQ(w.players.gameOvers.size(), 1u);
  EXPECT_EQ(w.players.gameOvers[0], 1);
  EXPECT_TRUE(w.set->IsGameActive());  // the match goes on
  // Conceding at the goal ends the match.
  g.h_GamesWon[1] = 4;
  g.Concede(0);
  EXPECT_EQ(g.h_GamesWon[1], 5);
  EXPECT_FALSE(w.set->IsGameActive());
}

TEST(FlowTurns, MiscallsByGameType) {
  flowtest::LoadTable("HardTimes");
  MatchWorld w;
  Game& g = *w.game;
  // Straight Pool: a shot that scored nothing changes nothing.
  w.StartMatch(GT_STRAIGHT_POOL, 2);
  g.h_Shooter = 0;
  g.SaveUndo();
  g.h_Shooter = 1;
  g.h_ResultCode = RC_NONE;
  g.ApplyMiscall();
  EXPECT_EQ(g.h_Shooter, 1);
  EXPECT_EQ(g.h_ResultCode, RC_NONE);
  // A result of 2 or above is never miscalled.
  g.h_Score[0] = 3;
  g.h_ResultCode = RC_SCRATCH;
  g.ApplyMiscall();
  EXPECT_EQ(g.h_Score[0], 3);

  // Rotation: the scores and the table go back to the end of the shot and the
  // turn passes from the player who made it.
  w.StartMatch(GT_ROTATION, 2);
  for (BallDisplayState& b : g_BallStates) b.d_status = BALL_OFF_TABLE;
  flowtest::PlaceBall(0, 0.0, -20.0);
  flowtest::PlaceBall(4, 5.0, 5.0);
  g.h_Shooter = 0;
  g.SaveUndo();
  std::memcpy(g.h_EndBallStates, g_BallStates, sizeof(g.h_EndBallStates));
  g.h_Score[0] = 4;
  g.h_Shooter = 0;
  g.h_ResultCode = RC_NONE;
  g_BallStates[4].d_loc[0] = 9.0;  // the rules moved it
  g.ApplyMiscall();
  EXPECT_EQ(g.h_Score[0], 0);
  EXPECT_EQ(g.h_ResultCode, RC_MISCALL);
  EXPECT_EQ(g.h_ResultPlayer, 0);
  EXPECT_EQ(g.h_Shooter, 1);
  EXPECT_EQ(g.h_Flags, 0u);
  EXPECT_EQ(g_BallStates[4].d_loc[0], 5.0);

  // Eight-ball: the table and the flags stay; the group owner comes back.
  w.StartMatch(GT_EIGHT_BALL_US2, 2);
  g.h_GroupOwner = 0;
  g.h_Shooter = 1;
  g.SaveUndo();
  g.h_GroupOwner = 2;
  g.h_Flags = GF_BALL_IN_HAND;
  g.h_ResultCode = RC_NONE;
  g.ApplyMiscall();
  EXPECT_EQ(g.h_GroupOwner, 0);
  EXPECT_EQ(g.h_Flags, uint32_t(GF_BALL_IN_HAND));
  EXPECT_EQ(g.h_Shooter, 0);
  EXPECT_EQ(g.h_ResultCode, RC_MISCALL);
}

TEST(FlowTurns, OwedAndPendingBalls) {
  flowtest::LoadTable("HardTimes");
  MatchWorld w;
  Game& g = *w.game;
  w.StartMatch(GT_BANK_POOL, 2);
  for (BallDisplayState& b : g_BallStates) b.d_status = BALL_OFF_TABLE;
  flowtest::PlaceBall(0, 0.0, -30.0);
  g.h_PendingSpots[0] = (1u << 2) | (1u << 6);  // balls 3 and 7
  EXPECT_EQ(g.CountPendingSpots(0), 2);
  EXPECT_TRUE(g.SpotPendingBall(0));
  EXPECT_EQ(g_BallStates[3].d_status, BALL_AT_REST);
  EXPECT_EQ(g.h_PendingSpots[0], 1u << 6);
  g.h_BallsOwed[0] = 2;
  EXPECT_FALSE(g.SpotOwedBalls(0));  // one ball to spot, one still owed
  EXPECT_EQ(g_BallStates[7].d_status, BALL_AT_REST);
  EXPECT_EQ(g.h_BallsOwed[0], 1);
  EXPECT_FALSE(g.SpotPendingBall(0));
  EXPECT_EQ(g.h_BallsOwed[0], 2);
  g.h_SpotMask = (1u << 0) | (1u << 9);
  EXPECT_EQ(g.SpotMarkedBalls(), 2);
  EXPECT_EQ(g.h_SpotMask, 0);
  EXPECT_EQ(g_BallStates[10].d_status, BALL_AT_REST);
  EXPECT_FALSE(g.SpotPendingBall(7));  // a damaged side index touches nothing
}

}  // namespace
