// Ball lists and candidate ranking on the synthetic pool table: the 8-ball
// list with the group cleared in the kitchen, the open-table group preference
// and where it puts each group's candidates, and the report of a ball's pots.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "opponent/ideas/Ideas.h"
#include "tests/opponent/OppTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace opptest;

namespace {

class IdeasLists : public GeometryTest {
 protected:
  void SetUp() override {
    GeometryTest::SetUp();
    for (int32_t i = 0; i < kGeometryBalls; ++i) geo.RemoveBall(i);
    snap.ballCount = 16;
    snap.allowedPockets = 63;
  }
  void Ready() { geo.ComputeAllPocketWindows(); }
  GameSnapshot snap;
};

// The shooter's group gone and the 8 behind the head string with the cue ball
// in hand there: the list is the 8 alone, entered negative, except in the
// game whose kitchen rule lets any ball be played.
TEST_F(IdeasLists, EightAloneBehindTheHeadStringIsEnteredNegative) {
  geo.SetBall(0, 0, -40);
  geo.SetBall(8, 5, -30);
  geo.SetBall(10, -5, 20);
  Ready();
  const struct {
    int type;
    int entry;
  } cases[] = {{18, -8}, {20, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "game type " << c.type);
    snap.gameType = static_cast<uint8_t>(c.type);
    snap.groupOwner = 1;  // the shooter, player 0, owns the solids
    snap.shooter = 0;
    snap.shotFlags = SNAP_BALL_IN_HAND | SNAP_IN_KITCHEN;
    Ideas ideas(&geo, 64);
    ideas.SetSnapshot(&snap);
    int32_t list[kGeometryBalls], n = 0;
    ideas.BuildEightBallList(snap, list, &n, false);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(list[0], c.entry);
  }
}

// Open table: the solids clustered in the middle, the stripes free. The
// stripes look easier (preference above 1), and every solid candidate goes
// after the stripes' in the candidate list.
TEST_F(IdeasLists, OpenTablePreferenceOrdersTheGroupsCandidates) {
  geo.SetBall(0, 0, -30);
  for (int b = 1; b <= 7; ++b) geo.SetBall(b, -6 + (b % 4) * 2.05, -2 + (b / 4) * 2.05);
  const Vec2 stripes[7] = {{-18, 35}, {18, 35}, {-18, -20}, {18, -20}, {-18, 15}, {18, 15}, {0, 40}};
  for (int i = 0; i < 7; ++i) geo.SetBall(9 + i, stripes[i].x, stripes[i].y);
  geo.SetBall(8, 0, 20);
  Ready();
  snap.gameType = 18;
  snap.groupOwner = 0;
  Ideas ideas(&geo, 64);
  ideas.SetSnapshot(&snap);
  int32_t list[kGeometryBalls], n = 0;
  ideas.BuildEightBallCandidates(snap, list, &n);
  EXPECT_GT(Ideas::GetGroupPreference(), 1.0);
  ASSERT_GT(ideas.CandidateCount(), 0);
  bool solidSeen = false, stripeSeen = false;
  for (int32_t i = 0; i < ideas.CandidateCount(); ++i) {
    const int32_t b = ideas.Candidate(i).ball;
    if (b < 8) solidSeen = true;
    if (b > 8) {
      stripeSeen = true;
      EXPECT_FALSE(solidSeen) << "a stripe after a solid at " << i;
    }
  }
  EXPECT_TRUE(stripeSeen);
}

// Every solid's pockets closed: the stripes are preferred by a large finite
// value, never an infinity or a division by nothing.
TEST_F(IdeasLists, SolidsWithoutAnyPocketPreferTheStripesFinitely) {
  geo.SetBall(0, 0, -30);
  geo.SetBall(3, -10, 10);
  geo.SetBall(12, 10, 10);
  Ready();
  for (int b = 1; b <= 7; ++b) geo.SetPocketClosedMask(b, 63);
  snap.gameType = 18;
  Ideas ideas(&geo, 64);
  ideas.ChooseEightBallGroup(snap);
  const double pref = Ideas::GetGroupPreference();
  EXPECT_TRUE(std::isfinite(pref));
  EXPECT_GT(pref, 1000.0);
  EXPECT_EQ(ideas.GroupMask(), 65278);
}

// The report of a ball's pots: 1 when the second pot is more than half as open
// as the best, 0 with a single open pocket.
TEST_F(IdeasLists, RankBallPotsReportsAGoodSecondPot) {
  geo.SetBall(0, 0, 0);
  geo.SetBall(1, 0, 40);  // straight between the two foot corners
  Ready();
  Ideas ideas(&geo, 64);
  NextShot best, second;
  EXPECT_EQ(ideas.RankBallPots(1, &best, &second), 1);
  EXPECT_TRUE((best.pocket == 2 && second.pocket == 3) || (best.pocket == 3 && second.pocket == 2));
  geo.SetPocketClosedMask(1, static_cast<uint8_t>(63 & ~(1 << 3)));
  EXPECT_EQ(ideas.RankBallPots(1, &best, &second), 0);
  EXPECT_EQ(best.pocket, 3);
  EXPECT_LT(second.pocket, 0);
  EXPECT_EQ(ideas.RankBallPots(-1, &best, &second), 0) << "a negative ball";
}

// A 33rd candidate is logged and dropped; the 32 stay as they were.
TEST_F(IdeasLists, TheThirtyThirdCandidateIsLoggedAndDropped) {
  rhtest::LogCapture log;
  Ideas ideas(&geo, 16);
  ideas.ClearCandidates();
  for (int i = 0; i < kIdeaCandidates; ++i) ideas.InsertCandidate({1.0 + i, 0, 1 + i % 15, 0, nullptr});
  EXPECT_EQ(log.Logged().find("BPC array exceeded"), std::string::npos);
  ideas.InsertCandidate({0.5, 3, 7, 0, nullptr});
  EXPECT_NE(log.Logged().find("BPC array exceeded"), std::string::npos);
  ASSERT_EQ(ideas.CandidateCount(), kIdeaCandidates);
  for (int i = 0; i < kIdeaCandidates; ++i) EXPECT_EQ(ideas.Candidate(i).cost, 1.0 + i);
}

}  // namespace
