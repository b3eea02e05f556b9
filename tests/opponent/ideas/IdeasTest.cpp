// Shot ideas: the idea list, candidate ranking, generators checked against their
// geometry, and every game type's plan running to its end.
#include <gtest/gtest.h>

#include <cmath>

#include "opponent/ideas/Ideas.h"
#include "tests/opponent/OppTestSupport.h"

using namespace opptest;

namespace {

class IdeasTest : public GeometryTest {
 protected:
  void SetUp() override {
    GeometryTest::SetUp();
    for (int32_t i = 0; i < kGeometryBalls; ++i) geo.RemoveBall(i);
    snap.ballCount = 16;
    snap.gameType = 1;
    profile.ideas = CHAMPION_PLAYER_SHOT_IDEAS;
  }
  void Ready() { geo.ComputeAllPocketWindows(); }
  Geometry& G() { return geo; }
  GameSnapshot snap;
  OpponentProfile profile;
};

TEST_F(IdeasTest, CommitsStopOneShortOfCapacityAndCopyTheCurrentRecord) {
  Ideas ideas(&geo, 4);
  ideas.Current().shotType = IDEA_JUMP;
  for (int i = 0; i < 4; ++i) ideas.CommitIdea();
  EXPECT_EQ(ideas.IdeaCount(), 3);
  EXPECT_EQ(ideas.Idea(1).shotType, IDEA_JUMP);  // the next record starts as a copy
}

TEST_F(IdeasTest, CandidatesSortStablyDropThe33rdAndHonourThePocketFilter) {
  Ideas ideas(&geo, 16);
  ideas.ClearCandidates();
  const double costs[4] = {5, 3, 5, 1};
  for (int i = 0; i < 4; ++i) ideas.InsertCandidate({costs[i], 0, i + 1, 0, nullptr});
  ASSERT_EQ(ideas.CandidateCount(), 4);
  EXPECT_EQ(ideas.Candidate(0).ball, 4);
  EXPECT_EQ(ideas.Candidate(1).ball, 2);
  EXPECT_EQ(ideas.Candidate(2).ball, 1);  // equal costs keep their order of arrival
  EXPECT_EQ(ideas.Candidate(3).ball, 3);
  for (int i = 4; i < 32; ++i) ideas.InsertCandidate({10.0 + i, 0, 1, 0, nullptr});
  ideas.InsertCandidate({0.0, 0, 9, 0, nullptr});
  EXPECT_EQ(ideas.CandidateCount(), 32);
  EXPECT_EQ(ideas.Candidate(0).ball, 4);
  ideas.ClearCandidates();
  ideas.SetPocketFilter(0x21);
  ideas.InsertCandidate({1.0, 2, 1, 0, nullptr});
  ideas.InsertCandidate({1.0, 5, 1, 0, nullptr});
  EXPECT_EQ(ideas.CandidateCount(), 1);
  EXPECT_EQ(ideas.Candidate(0).pocket, 5);
}

TEST_F(IdeasTest, PushOutsAreTheTwentyFourDirectionsInOrderWithNoPocket) {
  Ideas ideas(&geo, 64);
  geo.SetBall(0, 0, -20);
  geo.SetBall(1, 0, 20);
  Ready();
  snap.gameType = 2;
  ideas.Current().pocket = 3;  // leftovers of an earlier record must not leak
  int32_t stage = -2;
  ideas.EnumerateIdeas(profile, snap, &stage, 0);
  EXPECT_EQ(stage, -1);
  ASSERT_EQ(ideas.IdeaCount(), 24);
  const double angles[24] = {90, 0,   -90, 180,  60, -60, 120, -120, 30, -30, 150, -150,
                             45, -45, 135, -135, 70, -70, 75,  -75,  80, -80, 85,  -85};
  for (int i = 0; i < 24; ++i) {
    const ShotIdea& s = ideas.Idea(i);
    EXPECT_EQ(s.shotType, IDEA_PUSH_OUT);
    EXPECT_EQ(s.pocket, POCKET_NONE);
    EXPECT_EQ(s.objectBall, 1);
    EXPECT_EQ(s.speedSamples, 16);
    EXPECT_NEAR(std::atan2(s.aimDirection.y, s.aimDirection.x) * 180 / M_PI, angles[i], 1e-9) << i;
  }
}

TEST_F(IdeasTest, RailContactReflectsLikeAMirrorAndHasNoneForAZeroDenominator) {
  Ideas ideas(&geo, 8);
  Vec2 p;
  // Cue and ball at equal depth from the foot rail: the contact is midway in x.
  ASSERT_TRUE(ideas.RailContact({-6, 30}, {6, 30}, RAIL_FOOT, &p));
  EXPECT_VEC_NEAR(p, (Vec2{0, kZMax}), 1e-12);
  ASSERT_TRUE(ideas.RailContact({-10, 10}, {-4, 30}, RAIL_LEFT, &p));
  // Angle of incidence equals angle of reflection at the contact.
  const Vec2 in = Unit(p - Vec2{-10, 10}), out = Unit(Vec2{-4, 30} - p);
  EXPECT_NEAR(in.y, out.y, 1e-12);
  EXPECT_NEAR(in.x, -out.x, 1e-12);
  // Both points on the rail line itself: no contact.
  EXPECT_FALSE(ideas.RailContact({kXMax, 5}, {kXMax, 15}, RAIL_RIGHT, &p));
}

TEST_F(IdeasTest, PotsPerAimWithMaskZeroAndFullAndTheBallInHandMaskCut) {
  geo.SetBall(0, 0, 0);
  geo.SetBall(1, 0, 20);  // straight at the foot... no pocket in line: use a corner
  geo.SetBall(1, 10, 30);
  Ready();
  Ideas ideas(&geo, 1024);
  ideas.SetMask(0);
  ideas.AddPotIdeas(1, 3);
  const int32_t plain = ideas.IdeaCount();
  ASSERT_GT(plain, 0);
  EXPECT_EQ(plain % 2, 0);
  EXPECT_EQ(ideas.Idea(0).shotType, IDEA_POT_STUN);
  EXPECT_EQ(ideas.Idea(1).verticalOffset, -0.5);
  ideas.ClearIdeas();
  ideas.SetMask(CHAMPION_PLAYER_SHOT_IDEAS);
  ideas.AddPotIdeas(1, 3);
  // Full companion table: 2 + 2 + 1 + 2 + 2 + 4 + 1 + 2 + 2 + 2 + 4 + 1 + 2 + 2 = 29 per aim.
  EXPECT_EQ(ideas.IdeaCount(), plain / 2 * 29);
  // A pot with a clear path gives no jumps or massés.
  ideas.ClearIdeas();
  ideas.AddJumpIdeas(1);
  ideas.AddMasseIdeas(1);
  EXPECT_EQ(ideas.IdeaCount(), 0);
}

// On a cut the object ball leaves along the line from the cue ball's contact
// to its centre: inside the pocket window, and the ghost ball it implies lies
// on the cue ball's aim line (a pocket window mistaken for the cue ball's path
// sent it off nearly square to the pocket).
TEST_F(IdeasTest, PotObjectDirectionFollowsTheCueBallsAim) {
  geo.SetBall(0, 15.7, -33.2);
  geo.SetBall(1, 5.9, -9.3);
  Ready();
  Ideas ideas(&geo, 1024);
  ideas.SetMask(0);
  ideas.AddPotIdeas(1, 2);
  ASSERT_GT(ideas.IdeaCount(), 0);
  const Window& pocket = geo.PocketWindow(1, 2);
  const Vec2 middle = Unit(pocket.first + pocket.second);
  const double half = Dot(middle, pocket.first);
  for (int32_t i = 0; i < ideas.IdeaCount(); ++i) {
    const ShotIdea& s = ideas.Idea(i);
    EXPECT_GE(Dot(s.objectDirection, middle), half - 1e-9) << i;
    const Vec2 ghost = geo.Ball(1) - 2.0 * s.objectDirection;
    EXPECT_NEAR(Cross(s.aimDirection, ghost - geo.Ball(0)), 0.0, 1e-6) << i;
  }
}

TEST_F(IdeasTest, CaromStageOnThreeClearBallsAppends306Ideas) {
  geo.SetBall(0, 0, -30);
  geo.SetBall(1, -15, 10);
  geo.SetBall(2, 0, 10);
  geo.SetBall(3, 15, 10);
  Ready();
  snap.gameType = 24;
  snap.ballCount = 4;
  Ideas ideas(&geo, 1024);
  int32_t stage = 0;
  ideas.EnumerateIdeas(profile, snap, &stage, 0);
  EXPECT_EQ(stage, 1);
  ideas.EnumerateIdeas(profile, snap, &stage, 0);
  EXPECT_EQ(stage, 2);
  EXPECT_EQ(ideas.IdeaCount(), 306);
  ideas.ClearIdeas();
  stage = 4;
  ideas.EnumerateIdeas(profile, snap, &stage, 0);
  EXPECT_EQ(stage, -1);
  for (int i = 0; i < ideas.IdeaCount(); ++i) EXPECT_LE(ideas.Idea(i).objectBall, 2);
}

TEST_F(IdeasTest, PlacementGoesBehindTheBallOrNowhere) {
  // A ball 10 from the foot cushion, the direction straight back to the head end.
  geo.SetBall(0, 0, -40);
  geo.SetBall(1, 0, 10);
  geo.SetBall(2, 0, 5);  // 5 apart: free travel 3 before touching ball 2
  Ready();
  snap.gameType = 1;
  Ideas ideas(&geo, 16);
  const double free = geo.FreeTravelDistance(1, {0, -1});
  ASSERT_GE(free, 2.5);
  ASSERT_LT(free, 8.0);
  ASSERT_TRUE(ideas.PlaceBehindBall(snap, 1, {0, -1}));
  EXPECT_VEC_NEAR(ideas.Placement(0), (Vec2{0, 10 - free}), 1e-9);
  geo.SetBall(2, 0, 6.5);  // free travel below 2.5
  EXPECT_FALSE(ideas.PlaceBehindBall(snap, 1, {0, -1}));
  // In the kitchen: the cue ball goes on the head string, 20 behind a ball 20 above it.
  geo.RemoveBall(2);
  geo.SetBall(1, 0, -kL / 2 + 20);
  snap.shotFlags = SNAP_BALL_IN_HAND | SNAP_IN_KITCHEN;
  ideas.ClearPlacements();
  ASSERT_TRUE(ideas.PlaceBehindBall(snap, 1, {0, -1}));
  EXPECT_VEC_NEAR(ideas.Placement(0), (Vec2{0, -kL / 2}), 1e-9);
  for (int i = 0; i < 70; ++i) ideas.PlaceBehindBall(snap, 1, {0, -1});
  EXPECT_EQ(ideas.PlacementCount(), kIdeaPlacements);  // the 65th is dropped
}

TEST_F(IdeasTest, EveryGameTypeRunsItsPlanToTheEndAndAlwaysHasAPlacement) {
  for (int i = 0; i < kSnookerDPoints; ++i) g_SnookerDPoints[i] = {-8.0 + i * 0.7, -30.0};
  for (int t = 0; t <= 30; ++t) {
    for (int32_t i = 0; i < kGeometryBalls; ++i) geo.RemoveBall(i);
    geo.SetBall(0, 0, -30);
    // A loose rack around the foot spot.
    for (int b = 1; b < 16; ++b) geo.SetBall(b, -12 + (b % 5) * 6, 15 + (b / 5) * 6);
    Ready();
    for (int inHand : {0, SNAP_BALL_IN_HAND | SNAP_IN_KITCHEN}) {
      GameSnapshot s;
      s.gameType = static_cast<uint8_t>(t);
      s.ballCount = 16;
      s.shotFlags = inHand;
      s.allowedPockets = 63;
      Ideas ideas(&geo, 1024);
      EXPECT_GE(ideas.BuildPlacements(profile, s), 1) << t;
      int32_t stage = 0, calls = 0;
      while (stage != -1 && calls < 64) {
        ideas.ClearIdeas();
        ideas.EnumerateIdeas(profile, s, &stage, 0);
        ++calls;
      }
      EXPECT_EQ(stage, -1) << "game type " << t;
      geo.ComputeAllPocketWindows();  // plans may close pockets for their own ball
    }
  }
}

TEST_F(IdeasTest, BallInHandMaskIsCutForTheCallAndRestored) {
  geo.SetBall(0, 0, -30);
  geo.SetBall(1, 10, 30);
  Ready();
  snap.gameType = 1;
  snap.shotFlags = SNAP_BALL_IN_HAND;
  Ideas ideas(&geo, 1024);
  int32_t stage = 0;
  ideas.EnumerateIdeas(profile, snap, &stage, 0);
  ideas.EnumerateIdeas(profile, snap, &stage, 0);
  EXPECT_EQ(ideas.Mask(), CHAMPION_PLAYER_SHOT_IDEAS);
  for (int i = 0; i < ideas.IdeaCount(); ++i) EXPECT_NE(std::fabs(ideas.Idea(i).sideOffset), 0.42);
}

TEST_F(IdeasTest, TwoRailKickContactsReflectAtEachRail) {
  geo.SetBall(0, -10, -20);
  geo.SetBall(1, 10, 20);
  Ready();
  Ideas ideas(&geo, 1024);
  ideas.SetSnapshot(&snap);
  ideas.AddTwoRailKicks(snap, 1);
  ASSERT_GT(ideas.IdeaCount(), 0);
  const ShotIdea& k = ideas.Idea(0);
  EXPECT_EQ(k.shotType, IDEA_KICK_TWO_RAIL);
  const Vec2 c = geo.Ball(0), b = geo.Ball(1), p1 = k.railContact, p2 = k.aimWindow.second;
  auto reflects = [](const Vec2& in, const Vec2& out, bool side) {
    return side ? std::fabs(in.y - out.y) < 1e-9 && std::fabs(in.x + out.x) < 1e-9
                : std::fabs(in.x - out.x) < 1e-9 && std::fabs(in.y + out.y) < 1e-9;
  };
  EXPECT_TRUE(reflects(Unit(p1 - c), Unit(p2 - p1), k.firstRail <= 1));
  EXPECT_TRUE(reflects(Unit(p2 - p1), Unit(b - p2), k.secondRail <= 1));
}

TEST_F(IdeasTest, EightBallAloneBankedJumpsAndRemovesIdeasForOtherPockets) {
  geo.SetBall(0, 0, -30);
  geo.SetBall(8, 5, 20);
  geo.SetBall(3, -10, 0);  // an opponent's ball: the shooter's group is cleared
  Ready();
  snap.gameType = 18;
  snap.groupOwner = 1;         // shooter 0 owns the solids ... all gone but the 3? take stripes
  snap.shooter = 1;            // shooter owns the stripes: none on the table, so the 8 alone
  snap.allowedPockets = 0x09;  // pockets 0 and 3
  snap.ruleVariant = kEightBallPocketRuleBanked;
  Ideas ideas(&geo, 1024);
  int32_t stage = 0;
  ideas.EnumerateIdeas(profile, snap, &stage, 0);
  EXPECT_EQ(stage, 16);
  ideas.EnumerateIdeas(profile, snap, &stage, 0);
  EXPECT_EQ(stage, 20);
  stage = 21;
  ideas.EnumerateIdeas(profile, snap, &stage, 0);
  EXPECT_EQ(stage, 23);
  for (int32_t st : {23, 24}) {
    ideas.ClearIdeas();
    stage = st;
    ideas.EnumerateIdeas(profile, snap, &stage, 0);
    for (int i = 0; i < ideas.IdeaCount(); ++i) {
      const int k = ideas.Idea(i).pocket;
      EXPECT_TRUE(k == 0 || k == 3) << "stage " << st << " idea " << i << " pocket " << k;
    }
  }
}

TEST_F(IdeasTest, SnookerColourTouchingTheCueBallPlaysAwayThreeTimes) {
  geo.SetBall(0, 0, 0);
  geo.SetBall(2, 0, 2);  // the colour on, touching
  geo.SetBall(7, 10, 20);
  Ready();
  snap.gameType = 15;
  snap.ballCount = 22;
  snap.shotFlags = SNAP_COLOUR_ON | SNAP_TOUCHING;
  Ideas ideas(&geo, 1024);
  ideas.SetTouchingBalls(1u << (2 - 1));
  int32_t stage = 0;
  ideas.EnumerateIdeas(profile, snap, &stage, 0);
  EXPECT_EQ(stage, 15);
  ideas.EnumerateIdeas(profile, snap, &stage, 0);
  ASSERT_EQ(ideas.IdeaCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ideas.Idea(i).shotType, IDEA_SAFETY);
    EXPECT_LT(Dot(ideas.Idea(i).aimDirection, Unit(geo.Ball(2) - geo.Ball(0))), 0.0);  // away from the ball
  }
}

TEST_F(IdeasTest, NamedCombinationGivesEightIdeasAlongTheFindersAim) {
  geo.SetBall(0, 0, -10);
  geo.SetBall(1, 10, 10);
  geo.SetBall(2, 15, 25);
  Ready();
  NextShot s;
  // The layout is made for a combination the finder takes: a test of nothing otherwise.
  ASSERT_LT(geo.FindCombination(1, 2, &s), 1000.0);
  ASSERT_GE(s.firstCut, 0.1);
  ASSERT_GE(s.secondCut, 0.1);
  Ideas ideas(&geo, 64);
  ideas.SetMask(CHAMPION_PLAYER_SHOT_IDEAS);
  ideas.AddComboIdeas(1, 2);
  ASSERT_EQ(ideas.IdeaCount(), 8);
  EXPECT_EQ(ideas.Idea(0).pocket, s.pocket);
  EXPECT_DOUBLE_EQ(ideas.Idea(0).quality, s.firstCut);
  EXPECT_VEC_NEAR(ideas.Idea(0).aimDirection, Unit(s.aimWindow.first + s.aimWindow.second), 1e-12);
}

TEST_F(IdeasTest, ClusterCodesAndBallClasses) {
  geo.SetBall(0, 0, -30);
  geo.SetBall(1, 0, 0);
  geo.SetBall(2, 3.9, 0);            // 3.9 apart: a cluster of two
  geo.SetBall(5, -kXMax + 0.5, 10);  // within 3 of the cushion
  geo.SetBall(6, -kXMax + 0.5, 13);
  geo.SetBall(7, -kXMax + 1.0, 0.8 * kL);  // near a side cushion, foot zone, far from the corner
  Ready();
  Ideas ideas(&geo, 16);
  snap.gameType = 2;  // the basic rule alone, without the closed-pocket step
  int8_t codes[kGeometryBalls]{};
  ideas.ComputeClusterCodes(snap, 0, codes);
  EXPECT_EQ(codes[1], 1);
  EXPECT_EQ(codes[2], 1);
  EXPECT_EQ(codes[5], 2);
  EXPECT_EQ(codes[6], 2);
  geo.SetBall(3, 5.9, 0);  // touching ball 2: ball 2 now has two partners
  Ready();
  ideas.ComputeClusterCodes(snap, 0, codes);
  EXPECT_EQ(codes[2], 2);
  uint16_t classes[kGeometryBalls]{};
  int32_t spots = 0;
  EXPECT_EQ(ideas.ClassifyBalls(snap, classes, &spots), 6);
  EXPECT_EQ(classes[7], 1 | 0x10);
  EXPECT_EQ(classes[1] & 0x0F, 8);
  EXPECT_EQ(classes[4], 0);  // off the table
}

}  // namespace
