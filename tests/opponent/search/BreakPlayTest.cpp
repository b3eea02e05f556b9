// The computer's opening breaks, struck on the real table from the game's own
// rack and judged by the game's rules: legal in the games whose break table
// has no entry of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/geRandom.h"
#include "match/cues/CueIntersect.h"
#include "match/cues/CueStick.h"
#include "match/game/Game.h"
#include "match/links/CueLink.h"
#include "match/links/LinkSlot.h"
#include "match/record/MatchState.h"
#include "opponent/search/Opponent.h"
#include "physics/bde.h"
#include "physics/table/TableData.h"
#include "physics/table/TableParameters.h"
#include "tests/support/HeadlessMatch.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr int kWeak = 18;  // a weak class: its break variance is the widest

// Starting a game draws the players' form from the shared generator before
// each break reseeds it: a fixed seed first gives the same form whatever ran
// before.
class BreakPlay : public ::testing::Test {
 protected:
  void SetUp() override { RandomSeed(1); }
  void TearDown() override { g_RandomSeed = m_savedSeed; }

 private:
  int m_savedSeed = g_RandomSeed;
};

}  // namespace

TEST_F(BreakPlay, CowboyAndPracticeBreaksAreLegal) {
  rhtest::HeadlessMatch match(2);
  ASSERT_TRUE(match.TableLoaded());
  Opponent::SetSkillLevel(1);
  int seed = 5;
  for (int type : {GT_COWBOY, GT_PRACTICE}) {
    // Both sides of the mirror: four seeds each.
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(testing::Message() << "game " << type << " break " << i);
      match.StartGame(type, kWeak);
      Game& g = match.GetGame();
      RandomSeed(seed++);
      g.RackNewGame(type);
      ASSERT_NE(g.h_Flags & GF_BREAK, 0u);
      const rhtest::HeadlessTurn t = match.PlayTurn();
      ASSERT_EQ(t.result, OPP_SHOT_READY);
      EXPECT_FALSE(t.foul) << "result " << int(g.h_ResultCode) << " reason " << int(g.h_ResultDetail);
      if (type == GT_COWBOY) {
        EXPECT_EQ(GetFirstBallHit(), 3);
      }
    }
  }
}

// One Pocket has no break of its own on any table: the computer logs the
// break it does not know and plays the 9-Ball stroke placed for the table, a
// full break into the fifteen balls (a weak player's variance scratches now
// and then, as a break can), and the breaker picks its pocket.
TEST_F(BreakPlay, OnePocketBreaksWithTheNineBallStrokePlacedForTheTable) {
  for (const char* table : {"HardTimes", "Garage"}) {
    SCOPED_TRACE(table);
    rhtest::LogCapture log;
    rhtest::HeadlessMatch match(2, table);
    ASSERT_TRUE(match.TableLoaded());
    Opponent::SetSkillLevel(1);
    int fouls = 0;
    for (int i = 0; i < 12; ++i) {
      SCOPED_TRACE(testing::Message() << "break " << i);
      match.StartGame(GT_ONE_POCKET, kWeak);
      Game& g = match.GetGame();
      RandomSeed(100 + i);
      g.RackNewGame(GT_ONE_POCKET);
      const rhtest::HeadlessTurn t = match.PlayTurn();
      ASSERT_EQ(t.result, OPP_SHOT_READY);
      EXPECT_NE(GetFirstBallHit(), 0);
      EXPECT_GE(g_ShotResult.rail_after_hit_count, 4) << "a full break";
      if (t.foul) {
        ++fouls;
        EXPECT_EQ(g.h_ResultDetail, 10) << "only the cue ball's scratch";
      }
      EXPECT_NE(g.h_OnePocket[0], 255) << "the breaker chose a pocket";
      EXPECT_EQ(g.h_OnePocket[0] + g.h_OnePocket[1], 5);
    }
    EXPECT_LE(fouls, 3) << "of 12";
    EXPECT_TRUE(log.Contains("seems to be break for game CO does not know"));
  }
}

namespace {

// The house play cue (the stick record a shot carries without a cue case).
struct HouseCue : CueLink {
  bool SetBDEStickSpec(int, BDEStickSpec* spec) override {
    SetBDEStickSpecForCueType(g_Game->h_GameType, 0, 1.0, 1.3, spec);
    return true;
  }
};

// Rails round the bed as the clearance meets them: a nose strip from the bed
// up along each cushion line and the rail top behind it (table axes, y down).
void BuildRails() {
  std::vector<CueFace> faces;
  const double W = g_TableData.tableWidth, L = g_TableData.tableLength, top = -0.6;
  auto strip = [&](double x0, double z0, double x1, double z1, double y0, double y1, double ox, double oz) {
    const int pieces = 25;
    for (int i = 0; i < pieces; ++i) {
      const double a = double(i) / pieces, b = double(i + 1) / pieces;
      const double p0[3] = {x0 + (x1 - x0) * a, y0, z0 + (z1 - z0) * a};
      const double p1[3] = {x0 + (x1 - x0) * b, y0, z0 + (z1 - z0) * b};
      faces.push_back({{{p0[0], y0, p0[2]}, {p1[0], y0, p1[2]}, {p1[0] + ox, y1, p1[2] + oz}}, {0, 0, 0}});
      faces.push_back(
          {{{p0[0], y0, p0[2]}, {p1[0] + ox, y1, p1[2] + oz}, {p0[0] + ox, y1, p0[2] + oz}}, {0, 0, 0}});
    }
  };
  for (const double s : {1.0, -1.0}) {
    strip(s * W, -L, s * W, L, 1.0, top, s * 1.5, 0.0);
    strip(s * (W + 1.5), -L, s * (W + 1.5), L, top, top, s * 5.0, 0.0);
    strip(-W, s * L, W, s * L, 1.0, top, 0.0, s * 1.5);
    strip(-W, s * (L + 1.5), W, s * (L + 1.5), top, top, 0.0, s * 5.0);
  }
  CueIntersect::Build(faces.data(), int(faces.size()));
}

// The physics' contact offset for a tip offset m of a round tip.
double Contact(const BDEStickSpec& s, double m) {
  const double w = s.half_width, r = s.radius, T = (r + 1.0) * w / r;
  return m < T ? m / (r + 1.0) : m - w;
}

}  // namespace

// Straight Pool's break on every table preset, with the cue kept clear of the
// rails as in the game: the clearance may lift the tip, the shot's scatter may
// move it, but the stroke struck never slips off the cue ball (the miscue that
// fouled every break and handed the rack back for ever).
TEST_F(BreakPlay, StraightPoolBreaksNeverMiscueOnAnyTablePreset) {
  rhtest::HeadlessMatch match(2);
  ASSERT_TRUE(match.TableLoaded());
  HouseCue cue;
  ScopedLink<CueLink> cueLink(&cue);
  CueStick stick;
  stick.buttRadius = 0.55f, stick.tipHalfWidth = 0.2f, stick.tipRadius = 0.3f;
  stick.buttLength = 25.0f, stick.shaftLength = 25.0f;
  CueIntersect clearance;
  clearance.SetStick(&stick);
  g_CueIntersect = &clearance;
  BuildRails();
  BDEStickSpec spec{};
  cue.SetBDEStickSpec(0, &spec);
  spec.half_width = stick.tipHalfWidth, spec.radius = stick.tipRadius;
  Opponent::SetSkillLevel(1);
  TableSettings saved;
  GetCurrentTableSettings(&saved);
  int seed = 300;
  for (int preset : {TABLE_CHOICE_NOVICE, TABLE_CHOICE_CLUB, TABLE_CHOICE_TOURNAMENT}) {
    TableSettings ts;
    GetCurrentTableSettings(&ts);
    ts.tableChoice = preset;
    SetCurrentTableSettings(ts);
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(testing::Message() << "preset " << preset << " break " << i);
      match.StartGame(GT_STRAIGHT_POOL, kWeak);
      Game& g = match.GetGame();
      RandomSeed(seed++);
      g.RackNewGame(GT_STRAIGHT_POOL);
      bde_set_stick_spec(0, &spec);
      const rhtest::HeadlessTurn t = match.PlayTurn();
      ASSERT_EQ(t.result, OPP_SHOT_READY);
      const double tip = std::hypot(t.stroke.sideOffset, t.stroke.verticalOffset);
      EXPECT_LT(Contact(spec, tip), spec.miscue_limit) << "tip " << tip;
      EXPECT_EQ(g_ShotResult.miscue, 0);
    }
  }
  SetCurrentTableSettings(saved);
  g_CueIntersect = nullptr;
  CueIntersect::Release();
}
