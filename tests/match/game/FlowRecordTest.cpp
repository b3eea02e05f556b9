// The match record: defaults, the game-type tables, the undo copy and the ball
// display states.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/match/FlowTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using flowtest::MatchWorld;

// No StartMatch call is made, so these are the values a record holds before a match is set up.
TEST(FlowRecord, FreshRecordDefaults) {
  MatchWorld w;
  const Game& g = *w.game;
  EXPECT_EQ(g.h_CalledBall, -1);
  // The called ball is a signed field, and its "none" value of -1 reads as 255 when taken as an
  // unsigned byte.
  EXPECT_EQ(uint8_t(g.h_CalledBall), 255);
  EXPECT_EQ(g.h_GameType, 2);
  EXPECT_EQ(g.h_BallCount, 16);
  EXPECT_EQ(g.h_PlayerCount, 0);
  EXPECT_EQ(g.h_PlayerKinds, 1u);
  EXPECT_TRUE(g.IsFreePractice());
  EXPECT_EQ(g.h_MatchGoal, 5);
  EXPECT_EQ(g.h_ShooterAtShot, -1);
  EXPECT_EQ(g.h_PrevCalledBall, -1);
  // An unused frame is not all zeros: only its total starts at 0, so clearing the sheet with zero
  // bytes would fail here.
  for (const auto& side : g.h_FrameSheet)
    for (const BowlFrame& f : side) {
      EXPECT_EQ(f.total, 0);
      EXPECT_EQ(f.rolls, -1);
      EXPECT_EQ(f.flags, 255);
      EXPECT_EQ(f.bonus, 0xff00);
    }
  EXPECT_STREQ(g.h_QuickPlaySettings.names[0].name, "Player 1");
  EXPECT_STREQ(g.h_QuickPlaySettings.names[1].name, "11 to 5");
  EXPECT_STREQ(g.h_QuickPlaySettings.tables[0].tableName, "DefaultTable");
  EXPECT_EQ(g.h_QuickPlaySettings.ruleTables[0][GT_TEN_BALL].variant, 2);
  EXPECT_EQ(g.h_QuickPlaySettings.ruleTables[1][GT_TEN_BALL].variant, 0);
}

// Each predicate over codes -1 to 31 against the set the record defines.
TEST(FlowRecord, GameTypePredicatesOverEveryCode) {
  MatchWorld w;
  Game& g = *w.game;
  auto in = [](int c, std::initializer_list<int> set) {
    for (int s : set)
      if (s == c) return true;
    return false;
  };
  // Codes -1 and 31 lie just outside the valid range 0 to 30, so each predicate must also give its
  // fallback answer for a bad code.
  for (int c = -1; c <= 31; ++c) {
    const bool valid = c >= 0 && c <= 30;
    SCOPED_TRACE(c);
    EXPECT_EQ(Game::IsPubGame(c), in(c, {20, 26, 27, 28}));
    EXPECT_EQ(Game::IsCaromGame(c), in(c, {16, 17, 23, 24, 25}));
    EXPECT_EQ(Game::IsSnookerTableGame(c), in(c, {15, 22}));
    // The excluded codes are the pub, carom and snooker sets above put together, so each valid
    // code belongs to exactly one of the four table kinds. A code added to one of those sets must
    // be added here too.
    EXPECT_EQ(Game::IsAmericanPoolGame(c), valid && !in(c, {15, 16, 17, 20, 22, 23, 24, 25, 26, 27, 28}));
    EXPECT_EQ(Game::IsDrawAllowedFor(c), in(c, {11, 15, 18, 19, 20, 21, 26, 27, 28}));
    EXPECT_EQ(Game::CallShotByDefault(c), in(c, {1, 4, 8, 10, 12, 13, 21}));
    const int breakRule = !valid                                             ? 0
                          : in(c, {0, 29, 30})                               ? 0
                          : in(c, {1, 2, 3, 4, 5, 6, 9, 10, 12, 14, 18, 19}) ? 1
                                                                             : 3;
    EXPECT_EQ(Game::DefaultBreakRule(c), breakRule);
    // The checks above pass the code as an argument, while those below read it from the record, so
    // it has to be stored first.
    g.h_GameType = int16_t(c);
    EXPECT_EQ(g.IsPointsGame(), in(c, {1, 16, 17, 22, 23, 24, 25}));
    EXPECT_EQ(g.UsesBreakCue(), in(c, {0, 2, 3, 4, 5, 6, 8, 9, 12, 14, 18, 19, 20, 21, 26, 27, 28}));
    // 20 seconds is the fallback, which the two invalid codes get as well.
    const int clock = in(c, {7, 14, 18, 19, 20, 21, 26, 27, 28}) ? 45 : in(c, {12, 15}) ? 30 : 20;
    EXPECT_EQ(g.GetShotClockSeconds(), clock);
  }
}

TEST(FlowRecord, DefaultRuleOptionsAndGoals) {
  MatchWorld w;
  Game& g = *w.game;
  EXPECT_EQ(g.GetDefaultRuleOptions(GT_TEN_BALL, 2).variant, 2);
  EXPECT_EQ(g.GetDefaultRuleOptions(GT_TEN_BALL, 3).variant, 16);
  EXPECT_EQ(g.GetDefaultRuleOptions(GT_NINE_BALL, 2).variant, 0);
  EXPECT_EQ(g.GetDefaultRuleOptions(GT_NINE_BALL, 3).variant, 16);
  EXPECT_EQ(g.GetDefaultRuleOptions(GT_BANK_POOL, 2).variant, 2);
  // Changing one option, here the lag, is enough for a set of options to stop counting as the
  // default.
  GameRuleOptions o = g.GetDefaultRuleOptions(GT_EIGHT_BALL_US2, 2);
  EXPECT_TRUE(g.IsDefaultRuleOptions(GT_EIGHT_BALL_US2, o, 2));
  o.lag = 2;
  EXPECT_FALSE(g.IsDefaultRuleOptions(GT_EIGHT_BALL_US2, o, 2));

  // The goal falls as players are added, as in Nine Ball from 8 games for two players to 2 for
  // six. Team play lifts the four-player Bank Pool goal from 3 back to the two-player value of 5.
  struct Case {
    int type, variant, players, team, goal;
  } cases[] = {
      {GT_BANK_POOL, 2, 2, 0, 5}, {GT_BANK_POOL, 2, 4, 0, 3}, {GT_BANK_POOL, 2, 4, 1, 5},
      {GT_BANK_POOL, 2, 6, 0, 2}, {GT_NINE_BALL, 0, 2, 0, 8}, {GT_NINE_BALL, 0, 3, 0, 5},
      {GT_NINE_BALL, 0, 4, 0, 4}, {GT_NINE_BALL, 0, 5, 0, 3}, {GT_NINE_BALL, 0, 6, 0, 2},
      {GT_BANK_POOL, 0, 3, 0, 5},
  };
  // GetDefaultGamesGoal takes no arguments and works from the record, so all four fields are set
  // for each case and none carries over from the case before.
  for (const Case& c : cases) {
    g.h_GameType = int16_t(c.type);
    g.h_RuleOptions.variant = c.variant;
    g.h_PlayerCount = uint8_t(c.players);
    g.h_TeamPlay = uint8_t(c.team);
    EXPECT_EQ(g.GetDefaultGamesGoal(), c.goal) << c.type << " " << c.players;
  }

  QuickPlayName slots[kMaxPlayers] = {};
  std::snprintf(slots[0].name, sizeof(slots[0].name), "Ann");
  // A leftover name in a slot beyond the two sides, to show that the solo set-up clears it.
  std::snprintf(slots[2].name, sizeof(slots[2].name), "Old");
  // A lone 8-Ball player becomes both sides: the count rises from 1 to 2 and the name is copied to
  // the second slot. Nine Ball leaves the count at 1.
  EXPECT_EQ(g.AdjustSoloPracticeMode(GT_EIGHT_BALL_US2, 1, slots), 2);
  EXPECT_STREQ(slots[1].name, "Ann");
  EXPECT_STREQ(slots[2].name, "");
  EXPECT_EQ(g.AdjustSoloPracticeMode(GT_NINE_BALL, 1, slots), 1);
}

// The undo copy brings back the whole live block and every ball bit for bit.
TEST(FlowRecord, UndoRoundTripIsBitExact) {
  MatchWorld w;
  Game& g = *w.game;
  auto& live = g.Live();
  unsigned char* bytes = reinterpret_cast<unsigned char*>(&live);
  // Since 37 is odd, the pattern repeats only after 256 bytes (11, 48, 85 and so on), so a copy
  // that is shifted or cut short shows up in the comparison.
  for (size_t i = 0; i < sizeof(GameLiveBlock); ++i) bytes[i] = uint8_t(i * 37 + 11);
  for (int b = 0; b < kBallDisplayCount; ++b) {
    g_BallStates[b].d_loc[0] = b * 1.25;
    g_BallStates[b].d_loc[2] = -b / 3.0;
    g_BallStates[b].d_status = uint8_t(b % 2);
  }
  // Set after the byte fill, so the pattern cannot leave a meaningless player count for SaveUndo.
  g.h_PlayerCount = 0;
  g.SaveUndo();
  GameLiveBlock before;
  std::memcpy(&before, &live, sizeof(before));
  BallDisplayState balls[kBallDisplayCount];
  std::memcpy(balls, g_BallStates, sizeof(balls));

  g.h_Shooter = 3;
  g.h_Score[1] = 99;
  g.h_Flags = 0;
  g.h_ShotView[2].eye[1] = 5.0;
  g.h_Stroke.speed = 0.25;
  for (BallDisplayState& b : g_BallStates) b.d_loc[0] += 1.0;

  g.RestoreUndo();
  // Bytes are compared rather than fields because the pattern may form NaNs in floating-point
  // fields, and a NaN never equals itself.
  EXPECT_EQ(std::memcmp(&before, &live, sizeof(before)), 0);
  EXPECT_EQ(std::memcmp(balls, g_BallStates, sizeof(balls)), 0);
}

TEST(FlowRecord, BallStatesOrientationsAndCueBallSwap) {
  MatchWorld w;
  Game& g = *w.game;
  RandomSeed(7);
  g.RandomizeBallOrientations(true);
  for (const BallDisplayState& b : g_BallStates) {
    const double n = b.d_orient[0] * b.d_orient[0] + b.d_orient[1] * b.d_orient[1] +
                     b.d_orient[2] * b.d_orient[2] + b.d_orient[3] * b.d_orient[3];
    EXPECT_NEAR(n, 1.0, 1e-6);
  }
  // Without randomizing, each ball gets the identity quaternion exactly, so no tolerance is
  // needed.
  g.RandomizeBallOrientations(false);
  for (const BallDisplayState& b : g_BallStates) {
    EXPECT_EQ(b.d_orient[0], 1.0);
    EXPECT_EQ(b.d_orient[1], 0.0);
    EXPECT_EQ(b.d_orient[2], 0.0);
    EXPECT_EQ(b.d_orient[3], 0.0);
  }
  g_BallStates[0].d_loc[0] = 1.5;
  g_BallStates[1].d_loc[2] = -7.0;
  g_BallStates[1].d_color = 192;
  BallDisplayState keep[2] = {g_BallStates[0], g_BallStates[1]};
  g.SwapCueBalls();
  EXPECT_EQ(std::memcmp(&g_BallStates[0], &keep[1], sizeof(BallDisplayState)), 0);
  // The second swap must restore both balls. A one-way copy from ball 1 to ball 0 would pass the
  // check above but fail here.
  g.SwapCueBalls();
  EXPECT_EQ(std::memcmp(&g_BallStates[0], &keep[0], sizeof(BallDisplayState)), 0);
  EXPECT_EQ(std::memcmp(&g_BallStates[1], &keep[1], sizeof(BallDisplayState)), 0);
}

TEST(FlowRecord, BallStateDumps) {
  MatchWorld w;
  rhtest::LogCapture log;
  BallDisplayState& b = g_BallStates[3];
  b.d_loc[0] = 1.5, b.d_loc[1] = 0.0, b.d_loc[2] = -2.25;
  b.d_orient[0] = 0.5, b.d_orient[1] = 0.25, b.d_orient[2] = 0.125, b.d_orient[3] = 0.75;
  b.d_color = 160, b.d_patt = 1, b.d_status = 3, b.d_change = 1;
  DumpBallDisplayState(g_BallStates, 3);
  EXPECT_TRUE(log.Contains("Display State ball 3\n"));
  EXPECT_TRUE(log.Contains("d_loc = 1.500000000000, 0.000000000000, -2.250000000000\n"));
  // The location is logged a second time in hexadecimal, which loses no bits: -2.25 is -1.125
  // times 2, and 1.125 is 0x1.2.
  EXPECT_TRUE(log.Contains("d_loc = 0x1.8p+0, 0x0p+0, -0x1.2p+1\n"));
  // The orientation is logged in the element order 0, 1, 3, 2, so 0.75 comes before 0.125.
  EXPECT_TRUE(log.Contains("d_orient = 0.500000, 0.250000, 0.750000, 0.125000\n"));
  for (const char* line : {"d_color = 160\n", "d_patt = 1\n", "d_status = 3\n", "d_change = 1\n"})
    EXPECT_TRUE(log.Contains(line)) << line;
  DumpBallDisplayState(g_BallStates, 23);  // past the array: nothing
  // The full dump stops at the record's ball count, here after balls 0 and 1. Ball 3 is already in
  // the log from the single dump, so ball 2 is the one to check for absence.
  w.game->h_BallCount = 2;
  DumpBallDisplayStates(g_BallStates);
  EXPECT_TRUE(log.Contains("Display State ball 1\n"));
  EXPECT_FALSE(log.Contains("Display State ball 2\n"));
}

TEST(FlowRecord, PlayerKindsFromTheSlots) {
  MatchWorld w;
  Game& g = *w.game;
  struct Case {
    int count, kind0, kind1;
    uint32_t kinds;
  } cases[] = {
      {0, 0, 0, PK_NONE},
      {2, PLAYER_LOCAL, PLAYER_COMPUTER, PK_LOCAL | PK_COMPUTER},
      {2, PLAYER_PROFILE, PLAYER_REMOTE, PK_LOCAL | PK_REMOTE},
      {1, PLAYER_COMPUTER, 0, PK_COMPUTER},
  };
  // UpdatePlayerKinds returns the player count and stores the combined kinds in the record. A
  // profile player counts as local.
  for (const Case& c : cases) {
    g.h_PlayerCount = uint8_t(c.count);
    w.players.kinds[0] = c.kind0;
    w.players.kinds[1] = c.kind1;
    EXPECT_EQ(g.UpdatePlayerKinds(), c.count);
    EXPECT_EQ(g.h_PlayerKinds, c.kinds) << c.count << " " << c.kind0 << " " << c.kind1;
  }
  w.players.status[1] = PLAY_SITTING_OUT;
  w.players.status[2] = PLAY_OUT;
  g.h_PlayerCount = 3;
  // Of the three players, two drop out of the in-play count but only one out of the active count.
  EXPECT_EQ(g.CountPlayersInPlay(), 1);
  EXPECT_EQ(g.CountActivePlayers(), 2);
}

}  // namespace
