// Combination, kiss and carom-pot ideas against the shot finders on the
// synthetic pool table: the companion sets of the named forms, the cut limit,
// the cheapest pairs of the bulk forms and their budget in a nearly full list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "opponent/ideas/Ideas.h"
#include "tests/opponent/OppTestSupport.h"

using namespace opptest;

namespace {

class IdeasTwoBall : public GeometryTest {
 protected:
  void SetUp() override {
    GeometryTest::SetUp();
    snap.ballCount = 16;
    snap.gameType = 1;
    snap.allowedPockets = 63;
  }
  // The cue ball and fifteen balls over the table, clear of each other and of
  // the cushions, from a seed.
  void Spread(uint32_t seed) {
    for (int32_t i = 0; i < kGeometryBalls; ++i) geo.RemoveBall(i);
    std::vector<Vec2> put;
    for (int b = 0; b <= 15; ++b) {
      for (int tries = 0; tries < 1000; ++tries) {
        seed = seed * 1103515245u + 12345u;
        const double x = -20 + 40 * ((seed >> 8) & 0xffff) / 65535.0;
        seed = seed * 1103515245u + 12345u;
        const double z = -44 + 88 * ((seed >> 8) & 0xffff) / 65535.0;
        bool free = true;
        for (const Vec2& q : put) free = free && std::hypot(x - q.x, z - q.y) > 5.0;
        if (!free) continue;
        put.push_back({x, z});
        geo.SetBall(b, x, z);
        break;
      }
    }
    geo.ComputeAllPocketWindows();
  }
  GameSnapshot snap;
};

// With every mask bit a named combination gives 8 ideas, a kiss 8 per ball it
// kisses off, a carom pot 4, each quality the finder's first cut; a
// combination with either cut below 0.1 gives none.
TEST_F(IdeasTwoBall, NamedFormsGiveTheirCompanionSets) {
  int combos = 0, kisses = 0, caroms = 0, cutOff = 0;
  for (uint32_t seed : {3u, 17u, 99u}) {
    Spread(seed);
    for (int a = 1; a <= 15; ++a) {
      Ideas kiss(&geo, 1024);
      kiss.SetMask(CHAMPION_PLAYER_SHOT_IDEAS);
      kiss.AddKissIdeas(snap, a);
      int kissable = 0;
      for (int b = 1; b <= 15; ++b) {
        if (b == a) continue;
        NextShot s;
        if (geo.FindKiss(a, b, &s) < 1000.0) ++kissable;
        Ideas ideas(&geo, 64);
        ideas.SetMask(CHAMPION_PLAYER_SHOT_IDEAS);
        ideas.AddComboIdeas(a, b);
        const bool combo = geo.FindCombination(a, b, &s) < 1000.0;
        const bool cuts = s.firstCut >= 0.1 && s.secondCut >= 0.1;
        EXPECT_EQ(ideas.IdeaCount(), combo && cuts ? 8 : 0) << a << " onto " << b;
        if (combo && cuts) {
          ++combos;
          EXPECT_EQ(ideas.Idea(0).quality, s.firstCut);
          EXPECT_EQ(ideas.Idea(0).pocket, s.pocket);
        }
        cutOff += combo && !cuts ? 1 : 0;
        ideas.ClearIdeas();
        ideas.AddCaromPotIdeas(a, b);
        const bool carom = geo.FindCaromPot(a, b, &s) < 1000.0;
        EXPECT_EQ(ideas.IdeaCount(), carom ? 4 : 0) << "off " << a << " onto " << b;
        if (carom) {
          ++caroms;
          EXPECT_EQ(ideas.Idea(0).quality, s.firstCut);
        }
      }
      EXPECT_EQ(kiss.IdeaCount(), 8 * kissable) << "kisses of " << a;
      kisses += kissable;
    }
  }
  // The layouts must hold each family for the counts to mean anything.
  EXPECT_GT(combos, 0);
  EXPECT_GT(kisses, 0);
  EXPECT_GT(caroms, 0);
  EXPECT_GT(cutOff, 0) << "some combination was refused for its cut";
}

// Limit 2: only the two cheapest pairs reach the list, stun first and each
// with its companions; with 900 ideas in a list of 1024 a request for 32 keeps
// (1024 - 900) / 9 = 13 and stays inside the array.
TEST_F(IdeasTwoBall, BulkCombinationsKeepTheCheapestWithinTheirBudget) {
  Spread(3);
  const int32_t balls[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  std::vector<double> scores;
  for (int a = 1; a <= 15; ++a)
    for (int b = 1; b <= 15; ++b) {
      NextShot s;
      if (a != b && geo.FindCombination(a, b, &s) < 1000.0) scores.push_back(s.score);
    }
  ASSERT_GE(scores.size(), 13u) << "tally: enough pairs for the budget";
  std::sort(scores.begin(), scores.end());

  Ideas ideas(&geo, 1024);
  ideas.SetMask(CHAMPION_PLAYER_SHOT_IDEAS);
  ideas.AddBestCombos(snap, balls, 15, 2);
  ASSERT_EQ(ideas.IdeaCount(), 16);
  for (int c = 0; c < 2; ++c) {
    const ShotIdea& first = ideas.Idea(8 * c);
    NextShot s;
    EXPECT_EQ(geo.FindCombination(first.objectBall, first.secondBall, &s), scores[c]) << "candidate " << c;
    EXPECT_EQ(first.shotType, IDEA_COMBO_STUN);
    EXPECT_EQ(first.verticalOffset, 0.0);
    EXPECT_EQ(ideas.Idea(8 * c + 1).verticalOffset, -0.5);
    for (int k = 1; k < 8; ++k) EXPECT_EQ(ideas.Idea(8 * c + k).objectBall, first.objectBall);
  }

  ideas.ClearIdeas();
  for (int i = 0; i < 900; ++i) ideas.CommitIdea();
  ASSERT_EQ(ideas.IdeaCount(), 900);
  ideas.AddBestCombos(snap, balls, 15, 32);
  EXPECT_EQ(ideas.CandidateCount(), 13);
  EXPECT_EQ(ideas.IdeaCount(), 900 + 13 * 8);
  EXPECT_LT(ideas.IdeaCount(), ideas.Capacity());
}

// The 8 alone with pocket 2 the only pocket: the bulk kisses keep no kiss
// into any other pocket.
TEST_F(IdeasTwoBall, BulkKissesHonourThePocketFilter) {
  Spread(17);
  Ideas ideas(&geo, 1024);
  ideas.SetMask(CHAMPION_PLAYER_SHOT_IDEAS);
  const int32_t all[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  ideas.AddBestKisses(snap, all, 15, 32);
  int32_t other = 0;
  for (int32_t i = 0; i < ideas.IdeaCount(); ++i) other += ideas.Idea(i).pocket != 2 ? 1 : 0;
  ASSERT_GT(other, 0) << "tally: kisses into other pockets exist";
  ideas.ClearIdeas();
  ideas.SetPocketFilter(1u << 2);
  ideas.AddBestKisses(snap, all, 15, 32);
  for (int32_t i = 0; i < ideas.IdeaCount(); ++i) EXPECT_EQ(ideas.Idea(i).pocket, 2) << i;
}

}  // namespace
