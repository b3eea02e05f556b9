// The rules that ask the computer opponent's table geometry, on real tables
// with the geometry link the program installs when a table is loaded: the
// Straight Rail crotch and the snookered exemption of the pub eight-ball games
// (the massé kind: ProgramShotKindsTest). Real shots, simulated to rest and
// judged by the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/links/GeometryLink.h"
#include "match/links/StatusLink.h"
#include "match/rules/GameRules.h"
#include "program/ProgramCueDisplay.h"
#include "tests/match/rules/EightBallShots.h"

namespace {

using eightshots::Table;

// The warnings the game shows in its message box.
struct Warnings : StatusLink {
  std::vector<std::string> shown;
  void ShowMessage(const char* title, const char* text) override {
    shown.push_back(std::string(title) + ": " + text);
  }
};

// A table of content/tables loaded as the program loads it: the geometry of
// that table behind the rules' geometry link.
struct ProgramTable {
  Table t;
  ProgramCueDisplay cueDisplay;
  Game* g = nullptr;
  void Use(const char* table, int32_t type) {
    t.Use(table, type);
    cueDisplay.TableLoaded();
    g = t.world.game.get();
  }
};

constexpr const char* kCrotchWarning =
    "Warning: You have 3 scores in a crotch, next is a foul if the object balls remain in the crotch.";

// Straight Rail: with three counts made in a crotch the warning is shown, and
// a count with both object balls still in it is the foul; a count that drives
// a ball out of the crotch counts.
TEST(ProgramRulesGeometry, StraightRailCrotchOnTheCaromTable) {
  ProgramTable p;
  p.Use("MonteCarlo", GT_STRAIGHT_RAIL);
  ASSERT_NE(LinkSlot<GeometryLink>::Installed(), nullptr);
  Game& g = *p.g;
  g.h_GameGoal = 50;
  Warnings warnings;
  ScopedLink<StatusLink> status(&warnings);
  const double W = g_TableData.tableWidth, H = g_TableData.tableLength;

  // The soft carom inside the corner at (+x, +z): both object balls lie in it.
  const auto crotchShot = [&](double speed) -> const BDEShotResult& {
    Table::Put(0, W - 5, H - 13);
    Table::Put(1, W - 6.2, H - 7);
    Table::Put(2, W - 3.8, H - 7);
    return p.t.ShootAt(W - 5.15, H - 7, speed);
  };
  Table::Put(0, W - 5, H - 13);
  Table::Put(1, W - 6.2, H - 7);
  Table::Put(2, W - 3.8, H - 7);
  const int crotch = g.GetCommonArea();
  ASSERT_GE(crotch, 0) << "both object balls in one corner area of the real geometry";

  // The turn starts in the crotch (count 1); three counts follow.
  g.h_CalledBall = 1;
  g.h_SpotMask = int16_t(crotch);
  for (int count = 1; count <= 3; ++count) {
    SCOPED_TRACE(count);
    warnings.shown.clear();
    crotchShot(9);
    ASSERT_EQ(g.h_ResultCode, 0) << GameRules::ReasonText(g.h_ResultDetail);
    ASSERT_EQ(g.h_Score[0], count);
    EXPECT_EQ(g.h_Shooter, 0);
    EXPECT_EQ(g.h_CalledBall, count + 1);
    EXPECT_EQ(int16_t(g.h_SpotMask), crotch);
    EXPECT_EQ(warnings.shown,
              count == 3 ? std::vector<std::string>{kCrotchWarning} : std::vector<std::string>{});
  }

  // The fourth with the balls still in the crotch: the foul, no point.
  crotchShot(9);
  EXPECT_EQ(g.h_ResultCode, RESULT_FOUL);
  EXPECT_STREQ(GameRules::ReasonText(g.h_ResultDetail), "3 CROTCH SHOTS BALLS STILL IN CROTCH");
  EXPECT_EQ(g.h_Score[0], 3);
  EXPECT_EQ(g.h_Shooter, 1);

  // The same count again, struck hard enough to drive a ball out: it counts.
  g.h_Shooter = 0;
  g.h_CalledBall = 4;
  g.h_SpotMask = int16_t(crotch);
  const BDEShotResult& out = crotchShot(60);
  ASSERT_EQ(out.first_hit + out.second_hit, 3) << "both object balls struck";
  EXPECT_EQ(g.h_ResultCode, 0) << GameRules::ReasonText(g.h_ResultDetail);
  EXPECT_EQ(g.h_Score[0], 4);
  EXPECT_EQ(g.h_Shooter, 0);
  EXPECT_NE(g.h_CalledBall, 5) << "the count starts again";
}

// Black Ball: the player on the black whom the last shot left snookered (every
// line to the black blocked, by the real geometry) need not reach a cushion.
TEST(ProgramRulesGeometry, TheIncomingPlayerSnookeredOnTheBlackNeedsNoRail) {
  for (const bool snookered : {true, false}) {
    SCOPED_TRACE(snookered ? "snookered" : "in sight of the black");
    ProgramTable p;
    p.Use("EnglishPub", GT_BLACK_BALL);
    Game& g = *p.g;
    // Side 1 owns 1-7, all gone: on the black. Side 0 owns 9-15.
    g.h_GroupOwner = 2;
    Table::Put(0, 0, -20);
    Table::Put(9, snookered ? 0.0 : 6.0, -10);
    Table::Put(8, 0, 10);
    for (int b = 10; b <= 15; ++b) Table::Put(b, -15 + 2.5 * (b - 10), 30);

    // Player 0 sends the cue ball back a little and strikes nothing: a foul.
    p.t.ShootAt(0, -30, 3);
    ASSERT_EQ(g.h_ResultCode, RESULT_FOUL);
    ASSERT_EQ(g.h_Shooter, 1);
    ASSERT_NE(g_BallStates[0].d_status, BALL_OFF_TABLE);
    EXPECT_EQ((g.h_Flags & 0x800) != 0, snookered) << "the incoming player's snookered mark";

    // Player 1 (a free shot) rolls softly into ball 9; nothing reaches a cushion.
    const BDEShotResult& r = p.t.ShootAt(g_BallStates[9].d_loc[0], g_BallStates[9].d_loc[2], 12);
    ASSERT_EQ(r.first_hit, 9);
    ASSERT_EQ(g.h_BallsToRail, 0);
    if (snookered) {
      EXPECT_NE(std::string(GameRules::ReasonText(g.h_ResultDetail)), "RAIL NOT HIT");
      EXPECT_NE(g.h_ResultCode, RESULT_FOUL) << GameRules::ReasonText(g.h_ResultDetail);
    } else {
      EXPECT_EQ(g.h_ResultCode, RESULT_FOUL);
      EXPECT_STREQ(GameRules::ReasonText(g.h_ResultDetail), "RAIL NOT HIT");
    }
  }
}

}  // namespace
