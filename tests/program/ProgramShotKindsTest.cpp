// The last shot's kinds and the snooker flags as the program's profiles link
// reads them from the match record, and the Pro Tour achievements the
// statistics hooks unlock from them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "careers/protour/ProTour.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "match/links/GeometryLink.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayer.h"
#include "profiles/players/UIStats.h"
#include "program/ProgramCueDisplay.h"
#include "program/ProgramProfilesLink.h"
#include "program/ProgramRules.h"
#include "tests/match/FlowTestSupport.h"
#include "tests/match/rules/EightBallShots.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProTourCareer.h"

namespace {

const char* const kKinds[7] = {"bank", "kick", "carom", "combination", "billiard", "masse", "jump"};

// A 9-Ball table whose last shot is written into the shot result.
struct ShotWorld {
  ShotWorld() {
    game = std::make_unique<Game>();
    g_Game = game.get();
    game->h_GameType = GT_NINE_BALL;
    game->h_BallCount = 10;
    for (BallDisplayState& b : g_BallStates) b = BallDisplayState{}, b.d_status = BALL_AT_REST;
    std::memset(&g_ShotResult, 0, sizeof g_ShotResult);
  }
  ~ShotWorld() {
    std::memset(&g_ShotResult, 0, sizeof g_ShotResult);
    g_Game = nullptr;
  }
  // A new shot result: ball 3 goes into pocket 0; the cue ball hit first, then second.
  BDEShotResult& Pot(int first, int second = 0) {
    BDEShotResult& r = g_ShotResult;
    r = BDEShotResult{};
    r.pocketed_mask = r.pocket_masks[0] = 1 << 3;
    r.pocketed_count = 1;
    r.first_hit = first;
    r.second_hit = second;
    r.cue_contact_mask = 1 << first | (second ? 1 << second : 0);
    return r;
  }
  // What the match record makes of the shot result, as the shot's processing does.
  std::string Kinds(ProgramProfilesLink& link) {
    game->CopyShotMasks();
    game->ComputeBankMasks();
    std::string out;
    for (int k = 0; k < 7; ++k)
      if (link.ShotKind(k)) out += std::string(out.empty() ? "" : " ") + kKinds[k];
    return out;
  }
  std::unique_ptr<Game> game;
};

TEST(ProgramShotKinds, EachKindIsReadFromTheShotResultOfThePocketedBall) {
  rhtest::LogCapture log;
  ProgramProfilesLink link;
  ShotWorld w;
  // The table's geometry as the program installs it with the table.
  flowtest::LoadTable("HardTimes");
  ProgramCueDisplay cueDisplay;
  cueDisplay.TableLoaded();
  // Pocket 0's bank zones are the cushion zones 5, 3 and 1.
  w.Pot(3);
  EXPECT_EQ(w.Kinds(link), "") << "straight in";
  w.Pot(3).zone_masks[3] = 1 << 3;
  EXPECT_EQ(w.Kinds(link), "bank");
  {
    BDEShotResult& r = w.Pot(3);
    r.zone_masks[5] = 1 << 0;  // the cue ball off the cushion first
    r.cue_rail_before_hit = 1;
  }
  EXPECT_EQ(w.Kinds(link), "kick");
  w.Pot(3).object_contact_mask = 1 << 3 | 1 << 5;
  EXPECT_EQ(w.Kinds(link), "carom") << "kissed off ball 5";
  w.Pot(2).object_contact_mask = 1 << 2 | 1 << 3;
  EXPECT_EQ(w.Kinds(link), "combination");
  w.Pot(2, 3).object_contact_mask = 1 << 2;
  EXPECT_EQ(w.Kinds(link), "billiard") << "the cue ball off ball 2 into ball 3";
  w.Pot(3).jumped_over = 1;
  EXPECT_EQ(w.Kinds(link), "jump");
  // A raised cue with side: a massé when ball 2 hid ball 3 from the cue ball
  // as the shot was struck, a plain pot when the line was open.
  w.Pot(3);
  w.game->h_Undo.h_Stroke.buttAngle = 0.5;
  w.game->h_Undo.h_Stroke.englishX = -0.3;
  const auto at = [&](int ball, double x, double z) {
    BallDisplayState& b = w.game->h_UndoBallStates[ball];
    b.d_loc[0] = x;
    b.d_loc[2] = z;
  };
  for (BallDisplayState& b : w.game->h_UndoBallStates) b = BallDisplayState{};
  for (int ball : {0, 2, 3}) w.game->h_UndoBallStates[ball].d_status = BALL_AT_REST;
  at(0, 0, -20);
  at(2, 0, -12);
  at(3, 0, 0);
  EXPECT_EQ(w.Kinds(link), "masse");
  at(2, 6, -12);
  EXPECT_EQ(w.Kinds(link), "");
  w.game->h_Undo.h_Stroke = GameStroke{};

  // A break counts no kind; a banked ball that the rules put back is not the shot's.
  w.Pot(3).zone_masks[3] = 1 << 3;
  w.game->h_ShotFlags = GF_BREAK;
  EXPECT_EQ(w.Kinds(link), "");
  w.game->h_ShotFlags = 0;
  w.game->CopyShotMasks();
  w.game->ComputeBankMasks();
  w.game->UnmarkPocketed(1u << 3);
  EXPECT_FALSE(link.ShotKind(0));

  EXPECT_FALSE(link.ShotKind(7));
  EXPECT_TRUE(log.Contains("ProgramProfilesLink::ShotKind - no shot kind 7"));
}

// The human of a Pro Tour career in slot 0 against a computer player.
struct CareerTable : ShotWorld {
  explicit CareerTable(rhtest::ProTourCareer& c, int gameType) {
    c.New();
    const int human = c.profile().playerId();
    g_UIPlayers[0].id = human;
    g_UIPlayers[0].record = UI_GetPlayerRecord(human);
    g_UIPlayers[1].id = UI_AddPlayer("Ivan", 1);
    g_UIPlayers[1].record = UI_GetPlayerRecord(g_UIPlayers[1].id);
    game->h_GameType = int16_t(gameType);
    game->h_PlayerCount = 2;
    game->h_PlayerKinds = PK_LOCAL | PK_COMPUTER;
    game->h_Shooter = 0;
    InstallLink<ProfilesLink>(&link);
  }
  ~CareerTable() { InstallLink<ProfilesLink>(nullptr); }
  ProgramProfilesLink link;
};

TEST(ProgramShotKinds, AOneBallShotOfTheHumanUnlocksTheAchievementOfItsKind) {
  rhtest::ProTourCareer c(GT_NINE_BALL);
  CareerTable t(c, GT_NINE_BALL);
  ASSERT_NE(g_UIPlayers[0].record, nullptr);
  const ProTourAchievements& a = c.season().m_achievements;
  const int g = c.season().m_careerGame, tour = c.season().m_playerTour;
  for (int kind : {3, 6, 7}) ASSERT_TRUE(a.IsAvailable(kind, g, tour)) << kind;

  // Banked and jumped: the bank is the first kind of the list; the jump is counted besides.
  BDEShotResult& r = t.Pot(3);
  r.zone_masks[3] = 1 << 3;
  r.jumped_over = 1;
  t.game->CopyShotMasks();
  t.game->ComputeBankMasks();
  UI_Stats_BallsMade(0, GT_NINE_BALL, 1);
  EXPECT_TRUE(a.IsUnlocked(3, g, tour)) << "Bank Shot";
  EXPECT_TRUE(a.IsUnlocked(7, g, tour)) << "Jump Shot";
  EXPECT_FALSE(a.IsUnlocked(6, g, tour)) << "no Kick Shot";

  // A kick: its own achievement.
  t.Pot(3).zone_masks[5] = 1 << 0;
  g_ShotResult.cue_rail_before_hit = 1;
  t.game->CopyShotMasks();
  t.game->ComputeBankMasks();
  UI_Stats_BallsMade(0, GT_NINE_BALL, 1);
  EXPECT_TRUE(a.IsUnlocked(6, g, tour)) << "Kick Shot";
}

TEST(ProgramShotKinds, TheColourAfterARedCountsButNotTheColoursInOrder) {
  rhtest::ProTourCareer c(GT_SNOOKER);
  CareerTable t(c, GT_SNOOKER);
  t.game->h_BallCount = 22;
  const ProTourAchievements& a = c.season().m_achievements;
  const int g = c.season().m_careerGame, tour = c.season().m_playerTour;
  ASSERT_TRUE(a.IsAvailable(23, g, tour));

  t.game->h_ShotFlags = 0x10;  // the colours, played in order
  t.game->h_Flags = 0x08;      // the flags after the shot say nothing of it
  EXPECT_EQ(t.link.SnookerFlags(), 0x10u);
  UI_Stats_Points(0, GT_SNOOKER, 2);
  EXPECT_FALSE(a.IsUnlocked(23, g, tour));

  t.game->h_ShotFlags = 0x08;  // a colour on after a red
  t.game->h_Flags = 0;
  EXPECT_EQ(t.link.SnookerFlags(), 0x08u);
  UI_Stats_Points(0, GT_SNOOKER, 7);
  EXPECT_TRUE(a.IsUnlocked(23, g, tour));
}

// A real massé through the match's own stroke, physics and shot processing:
// ball 2 hides ball 1 from the cue ball, the stroke (butt raised 51.6 degrees,
// half a radius of side) is aimed 31 degrees off the line and curves back round
// ball 2, off no cushion, into ball 1, which drops in the corner. The human's
// career counts the kind: its Masse Shot achievement.
TEST(ProgramShotKinds, ARealMasseRoundTheHiddenBallCountsItsKind) {
  rhtest::ProTourCareer c(GT_NINE_BALL);
  c.New();
  const ProTourAchievements& a = c.season().m_achievements;
  const int careerGame = c.season().m_careerGame, tour = c.season().m_playerTour;
  ASSERT_TRUE(a.IsAvailable(8, careerGame, tour));
  flowtest::DrivenClock::Install();
  GameClockStart();
  flowtest::LoadTable("HardTimes");
  {
    ProgramCueDisplay cueDisplay;
    cueDisplay.TableLoaded();
    flowtest::MatchWorld w;
    Game& g = *w.game;
    w.StartMatch(GT_NINE_BALL, 2);
    g.h_PlayerKinds = PK_LOCAL | PK_COMPUTER;
    g.h_Shooter = 0;
    g_UIPlayers[0].id = c.profile().playerId();
    g_UIPlayers[0].record = UI_GetPlayerRecord(g_UIPlayers[0].id);
    g_UIPlayers[1].id = UI_AddPlayer("Ivan", 1);
    g_UIPlayers[1].record = UI_GetPlayerRecord(g_UIPlayers[1].id);
    ProgramProfilesLink profiles;
    ProgramRules rules;
    ScopedLink<ProfilesLink> profilesLink(&profiles);
    ScopedLink<RulesLink> rulesLink(&rules);

    for (BallDisplayState& b : g_BallStates) b = BallDisplayState{};
    eightshots::Table::LineUp(1, 3, 2.5, 20.0);
    const double cx = g_BallStates[0].d_loc[0], cz = g_BallStates[0].d_loc[2];
    const double ox = g_BallStates[1].d_loc[0], oz = g_BallStates[1].d_loc[2];
    flowtest::PlaceBall(0, cx, cz);
    flowtest::PlaceBall(1, ox, oz);
    flowtest::PlaceBall(2, cx + (ox - cx) * 0.35, cz + (oz - cz) * 0.35);
    double left[2], right[2];
    links::Geometry().LoadBallPositions();
    ASSERT_NE(links::Geometry().GetHitLimits(0, 1, left, right), 0) << "ball 2 hides ball 1";

    const double aim = std::atan2(oz - cz, ox - cx) + 31.0 * M_PI / 180.0;
    flowtest::SetStroke(std::cos(aim), std::sin(aim), 70.0, 0.9);
    g.h_Stroke.englishX = 0.5;
    g.h_Stroke.englishY = 0.3;
    g.SaveUndo();
    g.StartShot();
    g_Animation->ForceTransition(AT_SHOT);
    ASSERT_GT(flowtest::PlayToIdle(1.0 / 60.0), 0);
    ASSERT_EQ(g_ShotResult.first_hit, 1);
    EXPECT_EQ(g_ShotResult.cue_rail_before_hit, 0) << "round ball 2, not off a cushion";
    EXPECT_EQ(g_ShotResult.jumped_over, 0) << "round ball 2, not over it";
    ASSERT_EQ(g.h_Pocketed, 1u) << "ball 1 alone dropped";
    EXPECT_NE(g_BallStates[0].d_status, BALL_OFF_TABLE);
    EXPECT_TRUE(g.IsMassePot(1));
    EXPECT_TRUE(profiles.ShotKind(5));
    EXPECT_TRUE(a.IsUnlocked(8, careerGame, tour)) << "Masse Shot";
  }
  flowtest::DrivenClock::Uninstall();
}

}  // namespace
