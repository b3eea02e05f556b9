/*
 * Checks that what a match reports ends up in the right player's record, and that the match sees
 * the players chosen in the profiles code. Players go in through UI_SetPlayers and come back out
 * as the game's player count, kinds and names. Shots, fouls and results go in through
 * links::Rules() and links::Players() and are read back from the statistics block of one game
 * type. The tests share the global g_Game, g_UIPlayers and the player database, so the fixture
 * resets these around each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "match/game/Game.h"
#include "match/links/PlayersLink.h"
#include "profiles/players/ProfilesLink.h"
#include "profiles/players/ProfilesPlayersLink.h"
#include "profiles/players/StatsRulesLink.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayer.h"
#include "profiles/players/UIStats.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/FixtureLinks.h"

namespace {

// The match record and the players database wired together as the program does.
class ProfilesWiring : public ::testing::Test {
 protected:
  // The database and player slots are emptied first so that no record from an earlier test is
  // counted. The links and g_Game are in place before UI_Read_Database and before a test sets any
  // players.
  void SetUp() override {
    UI_Free_Database();
    UI_ResetPlayers();
    ProfilesPlayersLink::Install(&players);
    installed.Install<RulesLink>(&rules);
    game = std::make_unique<Game>();
    g_Game = game.get();
    UI_Read_Database();
  }
  // The links and g_Game hold pointers to members of this fixture. They are taken out here, while
  // those members still exist, because the members are destroyed only after TearDown returns.
  void TearDown() override {
    UI_ClearPlayers();
    g_Game = nullptr;
    installed.Remove();
    ProfilesPlayersLink::Install(nullptr);
    UI_Free_Database();
  }
  void SetPlayers(const char* a, int kindA, const char* b, int kindB) {
    UIPlayer slots[2];
    UI_Set_Player(&slots[0], a, kindA);
    UI_Set_Player(&slots[1], b, kindB);
    UI_SetPlayers(2, slots);
  }
  rhtest::UserFolders folders;
  ProfilesPlayersLink players;
  StatsRulesLink rules;
  std::unique_ptr<Game> game;
  rhtest::FixtureLinks installed;
};

TEST_F(ProfilesWiring, MatchSeesThePlayers) {
  UI_AddPlayer("First Record", 1);  // database id 0
  UIPlayer slots[2];
  // The full profile name goes in, but the match is expected to show only the part before the
  // first '!', here "Nick".
  UI_Set_Player(&slots[0], "Nick! Zararor Career! 9-Ball! Easy", 4);
  UI_Get_Player("First Record", &slots[1]);
  UI_SetPlayers(2, slots);
  EXPECT_EQ(game->h_PlayerCount, 2);
  // The opponent with database id 0 is a player, not "the same player twice".
  EXPECT_EQ(game->h_PlayerKinds, uint32_t{PK_LOCAL | PK_COMPUTER});
  EXPECT_STREQ(links::Players().Name(0), "Nick");
  EXPECT_EQ(links::Players().Kind(1), PLAYER_COMPUTER);
  // Two slots with the same name and kind give the same player twice, which must raise
  // PK_SAME_PLAYER.
  SetPlayers("Ann", 0, "Ann", 0);
  EXPECT_TRUE(game->h_PlayerKinds & PK_SAME_PLAYER);
}

TEST_F(ProfilesWiring, RulesReportsReachTheRecords) {
  SetPlayers("Ann", 0, "Bob", 0);
  game->h_GameType = GT_NINE_BALL;
  // StatsBallsMade carries no player number, so the shooter set here decides whose record gets the
  // two balls.
  game->h_Shooter = 0;
  links::Rules().StatsShot(0, GT_NINE_BALL);
  links::Rules().StatsBallsMade(2);
  links::Rules().StatsFoul(0, GT_NINE_BALL);
  links::Rules().StatsEndTurn(0, GT_NINE_BALL, 0, 0);
  const UIStatBlock& s = *g_UIPlayers[0].record->Block(GT_NINE_BALL);
  EXPECT_EQ(s.v[STAT_SHOTS], 1);
  EXPECT_EQ(s.v[STAT_BALLS_MADE], 2);
  EXPECT_EQ(s.v[STAT_FOULS], 1);
  EXPECT_EQ(s.v[STAT_TURNS], 1);
  links::Players().StatsGameOver(0, 1, GT_NINE_BALL, 1);
  EXPECT_EQ(g_UIPlayers[1].record->Block(GT_NINE_BALL)->v[STAT_GAMES_WON], 1);
  EXPECT_EQ(g_UIPlayers[1].record->Block(GT_NINE_BALL)->v[STAT_RATING], 1516);
}

// The reports of the games with their own scoring reach the shooter's record
// of the match's game type; a finished Bowlliards game keeps its best score.
TEST_F(ProfilesWiring, TheScoredGamesReportsReachTheRecords) {
  SetPlayers("Ann", 0, "Bob", 0);
  RulesLink& r = links::Rules();
  const struct {
    int gameType;
    void (*report)(RulesLink&);
    int stat, value;
  } cases[] = {
      {GT_HONOLULU, [](RulesLink& l) { l.StatsBankShot(); }, STAT_BANK_SHOTS, 1},
      {GT_HONOLULU, [](RulesLink& l) { l.StatsKickShot(); }, STAT_KICK_SHOTS, 1},
      {GT_COWBOY, [](RulesLink& l) { l.StatsCaromShot(); }, STAT_CAROM_SHOTS, 1},
      {GT_COWBOY, [](RulesLink& l) { l.StatsComboShot(); }, STAT_COMBO_SHOTS, 1},
      {GT_COWBOY, [](RulesLink& l) { l.StatsBilliardShot(); }, STAT_BILLIARD_SHOTS, 1},
      {GT_COWBOY, [](RulesLink& l) { l.StatsCaromPoints(0, 3); }, STAT_CAROM_POINTS, 3},
      {GT_CRIBBAGE, [](RulesLink& l) { l.StatsCribbagesMade(2); }, STAT_MONEY_BALLS_MADE, 2},
      {GT_CRIBBAGE, [](RulesLink& l) { l.StatsCribbageChances(4); }, STAT_MONEY_BALLS_SHOT, 4},
      {GT_BOWLLIARDS, [](RulesLink& l) { l.StatsStrike(); }, STAT_STRIKES, 1},
      {GT_BOWLLIARDS, [](RulesLink& l) { l.StatsSpare(); }, STAT_SPARES, 1},
      {GT_SNOOKER, [](RulesLink& l) { l.StatsSecondBallChance(); }, STAT_SECOND_BALL_CHANCES, 1},
      {GT_SNOOKER, [](RulesLink& l) { l.StatsSecondBallPoints(5); }, STAT_SECOND_BALL_POINTS, 5},
  };
  // Most of these reports name no player, so h_Shooter picks the record and h_GameType picks the
  // block. The shooter's value is compared as a difference, the other player's as a plain zero,
  // since nothing here may ever count for Bob.
  for (const auto& c : cases) {
    game->h_GameType = c.gameType;
    game->h_Shooter = 0;
    const int before = g_UIPlayers[0].record->Block(c.gameType)->v[c.stat];
    c.report(r);
    EXPECT_EQ(g_UIPlayers[0].record->Block(c.gameType)->v[c.stat] - before, c.value) << c.stat;
    EXPECT_EQ(g_UIPlayers[1].record->Block(c.gameType)->v[c.stat], 0) << c.stat << ": the other player's";
  }
  game->h_GameType = GT_BOWLLIARDS;
  // The 300 game sets the high game and counts as perfect. The 120 game after it must change
  // neither, leaving 300 and 1.
  r.StatsBowlingGame(1, 300);
  r.StatsBowlingGame(1, 120);
  const UIStatBlock& b = *g_UIPlayers[1].record->Block(GT_BOWLLIARDS);
  EXPECT_EQ(b.v[STAT_BOWLING_HIGH_GAME], 300);
  EXPECT_EQ(b.v[STAT_PERFECT_GAMES], 1);
}

TEST_F(ProfilesWiring, SettlingATurnAddsWhatTheUndoCopyDoesNotHold) {
  SetPlayers("Ann", 0, "Bob", 0);
  game->h_GameType = GT_STRAIGHT_POOL;
  game->h_Shooter = 0;
  // The undo copy is the baseline for settling. The score goes from 0 to 12 after it, so 12 points
  // are added, and the win of player 1 is credited although player 0 is shooting.
  game->SaveUndo();
  game->h_Score[0] += 12;
  game->h_GamesWon[1] += 1;
  UI_Stats_SettleTurn(GT_STRAIGHT_POOL);
  EXPECT_EQ(g_UIPlayers[0].record->Block(GT_STRAIGHT_POOL)->v[STAT_POINTS], 12);
  EXPECT_EQ(g_UIPlayers[0].record->Block(GT_STRAIGHT_POOL)->v[STAT_TURNS], 1);
  EXPECT_EQ(g_UIPlayers[1].record->Block(GT_STRAIGHT_POOL)->v[STAT_GAMES_WON], 1);
}

}  // namespace
