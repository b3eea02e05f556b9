// Skill levels, classes and the spread of a planned stroke.
#include <cmath>

#include "tests/opponent/search/SearchTestSupport.h"

using namespace searchtest;

namespace {

// A profile of the class with narrow known ranges and no nerves.
OpponentProfile Calm(uint32_t mask) {
  OpponentProfile p;
  p.ideas = mask;
  p.aim_min = -0.01;
  p.aim_max = 0.01;
  p.english_min = -0.02;
  p.english_max = 0.02;
  p.draw_min = p.follow_min = -0.02;
  p.draw_max = p.follow_max = 0.02;
  p.butt_angle_max = 0.01;
  p.velocity_percent = 0.05;
  p.choke = p.distraction = 0.0;
  p.state = 1.0;
  return p;
}

class SkillTest : public SearchTest {
 protected:
  void Use(const OpponentProfile& p) {
    opp = std::make_unique<Opponent>(2, &MakePlain);
    opp->SetOpponentDB(1, &p);
    opp->MutableProfile(0).state = 1.0;
    opp->PrepareSearch();
  }
  // The largest aim turn over many spreads of a straight stun pot at 30.
  double WidestTurn(int draws) {
    double widest = 0.0;
    for (int i = 0; i < draws; ++i) {
      PlanPot();
      opp->ApplyShotVariance(opp->Context(0), VARIANCE_SEARCHED);
      const PlannedStroke& s = opp->GetPlannedStroke();
      widest = std::fmax(widest, std::fabs(std::atan2(s.aimX, s.aimY)));
    }
    return widest;
  }
  void PlanPot() {
    // Through the search's own hand-over: a context best merged into the plan.
    OpponentContext& c = opp->Context(0);
    c.bestScore = 1.0;
    c.bestTie = 0.0;
    c.bestIdea = ShotIdea{};
    c.bestIdea.shotType = IDEA_POT_STUN;
    c.bestIdea.distance = 30.0;
    c.bestIdea.quality = 1.0;
    c.bestIdea.aimWindow = Window{{0.0, 1.0}, {0.0, 1.0}};
    c.bestStroke = PlannedStroke{};
    c.bestStroke.aimY = 1.0;
    c.bestStroke.speed = 50.0;
    opp->ResetBest();
    opp->PickBest();
  }
};

}  // namespace

TEST(SkillLevels, LevelsMapToVariancesAndBack) {
  const struct {
    int level;
    float variance;
  } cases[] = {{0, 3.6f}, {1, 2.6f}, {2, 1.6f}, {3, 0.8f}, {4, 0.0f}};
  for (const auto& c : cases) {
    EXPECT_EQ(Opponent::SetSkillLevel(c.level), c.level);
    EXPECT_FLOAT_EQ(Opponent::SkillVariance(), c.variance);
    EXPECT_EQ(Opponent::GetSkillLevel(), c.level);
  }
  Opponent::SetSkillLevel(2);
  EXPECT_EQ(Opponent::SetSkillLevel(7), 7);  // unknown: left as it was
  EXPECT_EQ(Opponent::SetSkillLevel(-1), -1);
  EXPECT_EQ(Opponent::GetSkillLevel(), 2);
  Opponent::SetSkillLevel(4);
}

TEST(SkillLevels, ClassFromMask) {
  const struct {
    uint32_t mask;
    OppClass cls;
  } cases[] = {
      {CHAMPION_PLAYER_SHOT_IDEAS, CLASS_CHAMPION},
      {A_PLAYER_SHOT_IDEAS, CLASS_A},
      {B_PLAYER_SHOT_IDEAS, CLASS_B},
      {C_PLAYER_SHOT_IDEAS, CLASS_C},
      {D_PLAYER_SHOT_IDEAS, CLASS_D},
      {I_SUCK_PLAYER_SHOT_IDEAS, CLASS_I_SUCK},
      {B_PLAYER_SHOT_IDEAS | 0x4, CLASS_B},
      {0xFFFFFFFFu, CLASS_CHAMPION},
      {0x1, CLASS_NONE},
      {0, CLASS_NONE},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassOfMask(c.mask), c.cls) << std::hex << c.mask;
}

TEST_F(SkillTest, TheSkillLevelWidensStrongProfilesMost) {
  StraightShot(3, 30.0, 30.0);
  // At level 4 the profile's range is all there is; at level 0 a champion's
  // grows by 1 + 3.6 and the weakest class's by 1 + 0.27.
  const struct {
    uint32_t mask;
    int level;
    double factor;
  } cases[] = {{CHAMPION_PLAYER_SHOT_IDEAS, 4, 1.0},
               {CHAMPION_PLAYER_SHOT_IDEAS, 0, 4.6},
               {I_SUCK_PLAYER_SHOT_IDEAS, 0, 1.27},
               {B_PLAYER_SHOT_IDEAS, 2, 1.0 + 0.6 * 1.6}};
  for (const auto& c : cases) {
    Use(Calm(c.mask));
    Opponent::SetSkillLevel(c.level);
    const double widest = WidestTurn(400), bound = 0.01 * c.factor;
    EXPECT_LE(widest, bound * (1.0 + 1e-6)) << std::hex << c.mask << std::dec << " level " << c.level;
    EXPECT_GE(widest, bound * 0.9) << std::hex << c.mask << std::dec << " level " << c.level;
  }
  Opponent::SetSkillLevel(4);
}

TEST_F(SkillTest, ASpreadStrokeKeepsItsTipInsideTheButtRisingAndTheSpeedPositive) {
  StraightShot(3, 30.0, 30.0);
  OpponentProfile p = Calm(I_SUCK_PLAYER_SHOT_IDEAS);
  p.english_min = p.draw_min = p.follow_min = -0.35;
  p.english_max = p.draw_max = p.follow_max = 0.35;
  p.butt_angle_max = 0.5;
  p.velocity_percent = 3.0;  // far beyond any profile: the speed would turn negative
  Use(p);
  Opponent::SetSkillLevel(0);
  for (int i = 0; i < 300; ++i) {
    PlanPot();
    OpponentContext& c = opp->Context(0);
    (void)c;
    PlannedStroke before = opp->GetPlannedStroke();
    before.sideOffset = 0.5;
    before.verticalOffset = 0.55;
    before.buttAngle = i % 2 ? 1.55 : 0.2;
    // Write the stroke back through a context best to keep to the search's path.
    opp->Context(0).bestStroke = before;
    opp->Context(0).bestScore = 2.0 + i;
    opp->PickBest();
    opp->ApplyShotVariance(opp->Context(0), i % 4);
    const PlannedStroke& s = opp->GetPlannedStroke();
    EXPECT_LE(s.sideOffset * s.sideOffset + s.verticalOffset * s.verticalOffset, 0.56 + 1e-12);
    EXPECT_GE(s.buttAngle, before.buttAngle);
    EXPECT_LE(s.buttAngle, 1.56);
    EXPECT_GE(s.speed, 0.0);
    EXPECT_NEAR(std::hypot(s.aimX, s.aimY), 1.0, 1e-12);
  }
  Opponent::SetSkillLevel(4);
}

TEST_F(SkillTest, CalmNervesChangeNothingAndShakenOnesOnlyByTheirSteps) {
  OpponentProfile p = Calm(A_PLAYER_SHOT_IDEAS);
  for (int n = 0; n <= 5; ++n) {
    EXPECT_EQ(Opponent::MentalShotFactor(1.0, n, p), 1.0);  // state 1: no pressure bites
    EXPECT_EQ(Opponent::DistractionFactor(1.0, p), 1.0);
  }
  p.state = 0.0;
  p.choke = 5.0;
  p.distraction = 2.0;
  bool reduced = false;
  for (int i = 0; i < 200; ++i) {
    const double m = Opponent::MentalShotFactor(1.0, 1, p), d = Opponent::DistractionFactor(1.0, p);
    EXPECT_TRUE(m == 1.0 || m == 0.8 || m == 0.5 || m == 0.1) << m;
    EXPECT_TRUE(d == 1.0 || d == 0.9 || d == 0.4) << d;
    reduced = reduced || m < 1.0;
    // No ball needed (or more than four): no pressure at all.
    EXPECT_EQ(Opponent::MentalShotFactor(1.0, 0, p), 1.0);
    EXPECT_EQ(Opponent::MentalShotFactor(1.0, 5, p), 1.0);
  }
  EXPECT_TRUE(reduced);
}
