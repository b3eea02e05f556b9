// Idea plans stage by stage: the call-pocket plan's candidates three at a
// time until they run out, the strong-spin stage skipped without its bits,
// the 9-Ball money-ball placements, Cribbage's ball list without targets, and
// every game type's plan on its own real table from its rack.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "match/game/SetupBallLayouts.h"
#include "opponent/ideas/Ideas.h"
#include "tests/opponent/OppTestSupport.h"

using namespace opptest;

namespace {

class IdeasPlan : public GeometryTest {
 protected:
  void SetUp() override {
    GeometryTest::SetUp();
    for (int32_t i = 0; i < kGeometryBalls; ++i) geo.RemoveBall(i);
    snap.ballCount = 16;
    snap.gameType = 1;
    snap.allowedPockets = 63;
    profile.ideas = CHAMPION_PLAYER_SHOT_IDEAS;
  }
  void Ready() { geo.ComputeAllPocketWindows(); }
  // Five balls each lined up for a pocket of its own, the cue ball in the
  // middle of the table.
  void FiveClearPots() {
    geo.SetBall(0, 0, 0);
    geo.SetBall(1, 14, 30);
    geo.SetBall(2, -14, 30);
    geo.SetBall(3, 14, -30);
    geo.SetBall(4, -14, -30);
    geo.SetBall(5, -12, 2);
    Ready();
  }
  GameSnapshot snap;
  OpponentProfile profile;
};

std::set<std::pair<int, int>> PotsOf(const Ideas& ideas) {
  std::set<std::pair<int, int>> s;
  for (int32_t i = 0; i < ideas.IdeaCount(); ++i) s.insert({ideas.Idea(i).objectBall, ideas.Idea(i).pocket});
  return s;
}

// With five candidates stage 1 pots the first three and stage 4 the last two,
// finds no sixth and moves on to the strong-spin stage; every idea of these
// stages carries the basic spins only.
TEST_F(IdeasPlan, CallPocketPotsThreeCandidatesAStageUntilTheyRunOut) {
  FiveClearPots();
  Ideas ideas(&geo, 2048);
  int32_t stage = 0;
  ideas.EnumerateIdeas(profile, snap, &stage, 0);
  ASSERT_EQ(stage, 1);
  // The candidates in a chosen order, one pocket each.
  const std::pair<int, int> order[5] = {{3, 1}, {1, 3}, {5, 4}, {2, 2}, {4, 0}};
  ideas.ClearCandidates();
  for (int i = 0; i < 5; ++i)
    ideas.InsertCandidate({0.1 * (i + 1), order[i].second, order[i].first, 0, nullptr});
  ASSERT_EQ(ideas.CandidateCount(), 5);

  ideas.ClearIdeas();
  ideas.EnumerateIdeas(profile, snap, &stage, 0);
  EXPECT_EQ(stage, 4);
  EXPECT_EQ(PotsOf(ideas), (std::set<std::pair<int, int>>{order[0], order[1], order[2]}));
  for (int32_t i = 0; i < ideas.IdeaCount(); ++i) {
    const ShotIdea& s = ideas.Idea(i);
    EXPECT_LE(std::fabs(s.sideOffset), 0.2 + 1e-12) << "basic spin only";
    EXPECT_LE(std::fabs(s.verticalOffset), 0.5 + 1e-12);
    EXPECT_NE(std::fabs(s.verticalOffset), 0.55);
  }
  ASSERT_EQ(ideas.Mask(), CHAMPION_PLAYER_SHOT_IDEAS) << "the mask restored";

  ideas.ClearIdeas();
  ideas.EnumerateIdeas(profile, snap, &stage, 0);
  EXPECT_EQ(stage, 16);
  EXPECT_EQ(PotsOf(ideas), (std::set<std::pair<int, int>>{order[3], order[4]}));
}

// The strong-spin stage runs only with one of the strong spin bits, and then
// with those bits alone.
TEST_F(IdeasPlan, StrongSpinStageNeedsItsBits) {
  FiveClearPots();
  const struct {
    uint32_t mask;
    bool ideas;
  } cases[] = {{CHAMPION_PLAYER_SHOT_IDEAS & ~0x150u, false}, {0x10, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << std::hex << c.mask);
    OpponentProfile p = profile;
    p.ideas = c.mask;
    Ideas ideas(&geo, 2048);
    int32_t stage = 0;
    ideas.EnumerateIdeas(p, snap, &stage, 0);
    ASSERT_GT(ideas.CandidateCount(), 0);
    ideas.ClearIdeas();
    stage = 16;
    ideas.EnumerateIdeas(p, snap, &stage, 0);
    EXPECT_EQ(stage, 17);
    EXPECT_EQ(ideas.IdeaCount() > 0, c.ideas);
    for (int32_t i = 0; i < ideas.IdeaCount(); ++i) {
      const double side = std::fabs(ideas.Idea(i).sideOffset);
      EXPECT_TRUE(side == 0.0 || side == 0.42) << "the strong side companions and the two plain ones";
    }
    EXPECT_EQ(ideas.Mask(), c.mask);
  }
}

// 9-Ball with two placements built for the money-ball combination: the first
// two end the plan at stage 0, the third goes on to the ball on's pots.
TEST_F(IdeasPlan, NineBallMoneyBallPlacementsEndThePlanAtStageZero) {
  geo.SetBall(0, 0, -30);
  geo.SetBall(1, 4, 20);
  geo.SetBall(9, 8, 30);
  Ready();
  snap.gameType = GT_NINE_BALL;
  snap.ballCount = 10;
  Ideas ideas(&geo, 2048);
  ideas.SetCombinationPlacements(2);
  for (int placement = 0; placement < 3; ++placement) {
    SCOPED_TRACE(testing::Message() << "placement " << placement);
    ideas.ClearIdeas();
    int32_t stage = 0;
    ideas.EnumerateIdeas(profile, snap, &stage, 0);
    EXPECT_EQ(stage, placement < 2 ? -1 : 1);
    EXPECT_EQ(ideas.CombinationPlacements(), placement < 1 ? 1 : 0);
    for (int32_t i = 0; i < ideas.IdeaCount(); ++i) {
      const uint8_t t = ideas.Idea(i).shotType;
      EXPECT_TRUE((t >= IDEA_COMBO_STUN && t <= IDEA_COMBO_DRAW) ||
                  (t >= IDEA_CAROM_POT_STUN && t <= IDEA_CAROM_POT_DRAW))
          << int(t);
    }
  }
}

// Cribbage without targets lists balls 1 to 14 that are on the table, never
// the 15; with targets, only them.
TEST_F(IdeasPlan, CribbageBallListWithAndWithoutTargets) {
  geo.SetBall(0, 0, -30);
  for (int b = 1; b <= 15; ++b) geo.SetBall(b, -14 + (b % 5) * 7, 5 + (b / 5) * 7);
  geo.RemoveBall(6);
  Ready();
  snap.gameType = GT_CRIBBAGE;
  const struct {
    int32_t targets;
    std::set<int> list;
  } cases[] = {{0, {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14}}, {2, {4, 11}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.targets << " targets");
    GameSnapshot s = snap;
    s.ballsOnCount = c.targets;
    s.ballsOn[0] = 4;
    s.ballsOn[1] = 11;
    Ideas ideas(&geo, 2048);
    int32_t stage = 0;
    ideas.EnumerateIdeas(profile, s, &stage, 0);
    std::set<int> list;
    for (int32_t i = 0; i < ideas.BallListCount(); ++i) list.insert(std::abs(ideas.BallListEntry(i)));
    EXPECT_EQ(list, c.list);
    for (int32_t i = 0; i < ideas.IdeaCount(); ++i) EXPECT_TRUE(c.list.count(ideas.Idea(i).objectBall));
  }
}

// Every game type from its rack on the real table of its kind: the plan ends
// within a bounded number of stages, its ideas name balls on the table with a
// finite unit aim, and with ball in hand there is always a placement.
TEST(IdeasPlanRealTables, EveryGameTypeFromItsRack) {
  struct {
    const char* table;
    std::vector<int> types;
  } tables[] = {
      {"HardTimes", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 18, 19, 21, 29, 30}},
      {"VovaRazova", {15, 22}},
      {"MonteCarlo", {16, 17, 23, 24, 25}},
      {"EnglishPub", {20, 26, 27, 28}},
  };
  OpponentProfile profile;
  profile.ideas = CHAMPION_PLAYER_SHOT_IDEAS;
  for (const auto& t : tables) {
    LoadRealTable(t.table);
    SetupBallLayouts();
    Geometry geo;
    for (int type : t.types) {
      SCOPED_TRACE(testing::Message() << t.table << " game type " << type);
      const int32_t count = GameSet::BallCountFor(type, 0);
      ASSERT_GT(count, 1);
      const BallLayout& layout = GetBallLayout(type);
      for (int32_t i = 0; i < kGeometryBalls; ++i) geo.RemoveBall(i);
      for (int32_t b = 0; b < count && b < kLayoutBalls; ++b)
        if (std::fabs(layout.pos[b][0]) < kLayoutUnused / 2)
          geo.SetBall(b, layout.pos[b][0], layout.pos[b][1]);
      geo.ComputeAllPocketWindows();
      for (int32_t flags : {0, SNAP_BALL_IN_HAND | SNAP_IN_KITCHEN}) {
        GameSnapshot s;
        s.gameType = static_cast<uint8_t>(type);
        s.ballCount = static_cast<uint8_t>(count);
        s.shotFlags = flags;
        s.allowedPockets = 63;
        Ideas ideas(&geo, 4096);
        if (flags) {
          EXPECT_GE(ideas.BuildPlacements(profile, s), 1);
        }
        int32_t stage = 0, calls = 0, total = 0;
        while (stage != -1 && calls < 64) {
          ideas.ClearIdeas();
          ideas.EnumerateIdeas(profile, s, &stage, 0);
          ++calls;
          total += ideas.IdeaCount();
          for (int32_t i = 0; i < ideas.IdeaCount(); ++i) {
            const ShotIdea& d = ideas.Idea(i);
            EXPECT_TRUE(d.objectBall < count && geo.OnTable(d.objectBall)) << "ball " << int(d.objectBall);
            EXPECT_NEAR(std::hypot(d.aimDirection.x, d.aimDirection.y), 1.0, 1e-9)
                << "type " << int(d.shotType);
          }
          geo.ComputeAllPocketWindows();
        }
        EXPECT_EQ(stage, -1);
        EXPECT_GT(total, 0);
      }
    }
  }
}

}  // namespace
