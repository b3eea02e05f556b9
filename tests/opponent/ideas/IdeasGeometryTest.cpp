// Shot ideas checked against their geometry on the synthetic pool table
// (50 x 100 radii): the kick corridor's widening, the pot sub-windows near a
// pocket, jumps and massés of a blocked pot by its cut, kick pots, and banks
// judged by the bank finder's checks.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "opponent/ideas/Ideas.h"
#include "tests/opponent/OppTestSupport.h"

using namespace opptest;

namespace {

class IdeasGeometry : public GeometryTest {
 protected:
  void SetUp() override {
    GeometryTest::SetUp();
    for (int32_t i = 0; i < kGeometryBalls; ++i) geo.RemoveBall(i);
    snap.ballCount = 16;
    snap.gameType = 1;
  }
  void Ready() { geo.ComputeAllPocketWindows(); }
  int32_t CountAt(const Ideas& ideas, int32_t type, int32_t pocket) const {
    int32_t n = 0;
    for (int32_t i = 0; i < ideas.IdeaCount(); ++i)
      n += ideas.Idea(i).shotType == type && ideas.Idea(i).pocket == pocket ? 1 : 0;
    return n;
  }
  GameSnapshot snap;
};

// Along a path 40 long the corridor's half-width grows from 2 radii at the
// start to 3 at the end; balls behind the start or past the end plus a radius
// never block.
TEST_F(IdeasGeometry, KickCorridorWidensFromTwoToThreeRadii) {
  const Vec2 from{0, -20}, to{0, 20};
  const struct {
    double along, across;
    bool blocks;
  } cases[] = {
      {4.0, 2.0, true},     // half-width 2.1 a tenth of the way
      {4.0, 2.2, false},    //
      {20.0, 2.45, true},   // 2.5 at the middle
      {20.0, 2.55, false},  //
      {40.0, 2.9, true},    // nearly 3 at the far end
      {40.0, 3.05, false},  //
      {40.9, 0.0, true},    // within a radius past the end
      {41.2, 0.0, false},   //
      {-0.5, 0.0, false},   // behind the start
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "along " << c.along << " across " << c.across);
    for (int32_t i = 0; i < kGeometryBalls; ++i) geo.RemoveBall(i);
    geo.SetBall(0, from.x, from.y);
    geo.SetBall(7, c.across, from.y + c.along);
    Ideas ideas(&geo, 8);
    EXPECT_EQ(ideas.IsKickPathBlocked(snap, from, to, 1.0), c.blocks ? 1 : 0);
    if (c.blocks) {
      EXPECT_EQ(ideas.BlockingBall(), 7);
    }
  }
}

// A straight pot along the corner pocket's bisector: the whole window, plus a
// pair of sub-windows for each step closer to the pocket (three pairs below 5
// radii, two below 7, one below 9). With mask 0 each aim gives two ideas.
TEST_F(IdeasGeometry, PotSubWindowsByDistanceToThePocket) {
  const Vec2 p = Geometry::Tables().table.pocketCenters[3];
  const Vec2 u = Unit(Vec2{1, 1});
  const struct {
    double distance;
    int32_t aims;
  } cases[] = {{4.9, 7}, {6.0, 5}, {8.0, 3}, {9.5, 1}, {20.0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "distance " << c.distance);
    for (int32_t i = 0; i < kGeometryBalls; ++i) geo.RemoveBall(i);
    const Vec2 b = p - u * c.distance, cue = b - u * 12.0;
    geo.SetBall(1, b.x, b.y);
    geo.SetBall(0, cue.x, cue.y);
    Ready();
    ASSERT_NEAR(geo.BallPocketDistance(1, 3), c.distance, 1e-9);
    Ideas ideas(&geo, 256);
    ideas.SetMask(0);
    ideas.AddPotIdeas(1, 3);
    EXPECT_EQ(ideas.IdeaCount(), 2 * c.aims);
    for (int32_t i = 0; i < ideas.IdeaCount(); ++i) {
      const ShotIdea& s = ideas.Idea(i);
      EXPECT_EQ(s.verticalOffset, i % 2 ? -0.5 : 0.0);
      EXPECT_GT(s.quality, 0.01);
      // Every aim lies inside the pocket's whole window from the ball.
      const Window& whole = geo.PocketWindow(1, 3);
      const Vec2 mid = Unit(whole.first + whole.second);
      EXPECT_GE(Dot(Unit(s.aimWindow.first + s.aimWindow.second), mid), Dot(whole.first, mid) - 1e-9);
    }
  }
}

// A blocked pot into pocket 3: a straight one gives the six jumps and the
// eight massés; one cut at cosine 0.5 gives massés but no jumps; a clear
// path gives neither.
TEST_F(IdeasGeometry, JumpsAndMassesOfABlockedPotByItsCut) {
  const Vec2 p = Geometry::Tables().table.pocketCenters[3];
  const Vec2 u = Unit(Vec2{1, 1});
  const Vec2 b = p - u * 14.0;
  const double c60 = 0.5, s60 = std::sqrt(3.0) / 2.0;
  const Vec2 cut60{u.x * c60 + u.y * s60, -u.x * s60 + u.y * c60};  // u turned by -60 degrees
  const struct {
    const char* name;
    Vec2 from;  // the cue ball's direction to the ball
    bool blocked;
    double cosine;
    int32_t jumps, masses;
  } cases[] = {
      {"straight, blocked", u, true, 1.0, 6, 8},
      {"cut at 0.5, blocked", cut60, true, 0.5, 0, 8},
      {"straight, clear", u, false, 1.0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int32_t i = 0; i < kGeometryBalls; ++i) geo.RemoveBall(i);
    const Vec2 cue = b - c.from * 15.0;
    geo.SetBall(1, b.x, b.y);
    geo.SetBall(0, cue.x, cue.y);
    if (c.blocked) geo.SetBall(5, (b.x + cue.x) / 2, (b.y + cue.y) / 2);
    Ready();
    const Window& w = geo.PocketWindow(1, 3);
    ASSERT_NEAR(Dot(Unit(w.first + w.second), Unit(b - cue)), c.cosine, 0.02) << "tally: the cut";
    Ideas ideas(&geo, 512);
    ideas.SetMask(IDEAS_JUMP | IDEAS_MASSE | IDEAS_STRONG_MASSE);
    ideas.AddJumpIdeas(1);
    ideas.AddMasseIdeas(1);
    EXPECT_EQ(CountAt(ideas, IDEA_JUMP, 3), c.jumps);
    EXPECT_EQ(CountAt(ideas, IDEA_MASSE, 3), c.masses);
    // Jumps in their order of (vertical, elevation in degrees).
    const double jumps[6][2] = {{0, 20}, {0.55, 25}, {0.25, 35}, {0.45, 35}, {0.3, 50}, {0.6, 60}};
    int32_t j = 0;
    for (int32_t i = 0; i < ideas.IdeaCount(); ++i) {
      const ShotIdea& s = ideas.Idea(i);
      if (s.shotType != IDEA_JUMP || s.pocket != 3) continue;
      EXPECT_EQ(s.verticalOffset, jumps[j][0]);
      EXPECT_NEAR(s.elevation * 180.0 / M_PI, jumps[j][1], 1e-9);
      EXPECT_EQ(s.speedSamples, 8);
      ++j;
    }
  }
}

// Kick pots off each rail: stroke and companion, 5 speed samples off the foot
// rail for the stroke and 2 otherwise, and the quality the cosine between the
// path from the rail contact to the ghost ball and the object ball's line.
TEST_F(IdeasGeometry, KickPotsCarryTheirSamplesAndQuality) {
  geo.SetBall(0, -10, 30);
  geo.SetBall(1, 12, 10);
  Ready();
  Ideas ideas(&geo, 1024);
  ideas.SetMask(IDEAS_KICK_POT);
  ideas.AddKickPotIdeasAll(1);
  ASSERT_GT(ideas.IdeaCount(), 0);
  ASSERT_EQ(ideas.IdeaCount() % 2, 0);
  int32_t foot = 0, other = 0;
  for (int32_t i = 0; i < ideas.IdeaCount(); i += 2) {
    const ShotIdea& s = ideas.Idea(i);
    const ShotIdea& companion = ideas.Idea(i + 1);
    SCOPED_TRACE(testing::Message() << "idea " << i << " rail " << int(s.firstRail));
    EXPECT_EQ(s.shotType, IDEA_KICK_POT);
    EXPECT_EQ(s.factor, 3.0);
    EXPECT_EQ(s.verticalOffset, 0.0);
    EXPECT_EQ(s.speedSamples, s.firstRail == RAIL_FOOT ? 5 : 2);
    EXPECT_EQ(companion.verticalOffset, -0.5);
    EXPECT_EQ(companion.speedSamples, 2);
    EXPECT_EQ(companion.firstRail, s.firstRail);
    const Vec2 ghost = geo.Ball(1) - s.objectDirection * 2.0;
    EXPECT_NEAR(s.quality, std::fabs(Dot(Unit(ghost - s.railContact), s.objectDirection)), 1e-12);
    (s.firstRail == RAIL_FOOT ? foot : other)++;
  }
  EXPECT_GT(foot, 0);
  EXPECT_GT(other, 0);
}

// Banks of one ball pass the bank finder's checks: a bank point within the
// side pocket's mouth plus a radius of a long cushion's middle is never used,
// nor one off an end cushion on a side pocket's own half of the table.
TEST_F(IdeasGeometry, BanksSkipTheSidePocketsMouthAndTheirOwnHalf) {
  const struct {
    const char* name;
    Vec2 ball, cue;
    int32_t pocket, rail;
    bool found;
  } cases[] = {
      {"long cushion, bank point 2.4 from the middle", {-10, -4}, {-20, -4}, 4, RAIL_RIGHT, false},
      {"long cushion, bank point 3.6 from the middle", {-10, -6}, {-20, -6}, 4, RAIL_RIGHT, true},
      {"foot cushion, bank point on the pocket's half", {-10, 30}, {-10, 10}, 5, RAIL_FOOT, false},
      {"foot cushion, bank point on the far half", {-15, 30}, {-15, 10}, 5, RAIL_FOOT, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int32_t i = 0; i < kGeometryBalls; ++i) geo.RemoveBall(i);
    geo.SetBall(0, c.cue.x, c.cue.y);
    geo.SetBall(1, c.ball.x, c.ball.y);
    Ready();
    Ideas ideas(&geo, 1024);
    ideas.SetMask(IDEAS_BANK);
    ideas.AddBankIdeas(snap, 1);
    int32_t through = 0;
    for (int32_t i = 0; i < ideas.IdeaCount(); ++i) {
      const ShotIdea& s = ideas.Idea(i);
      if (s.pocket != c.pocket || s.firstRail != c.rail) continue;
      ++through;
      // The ball is sent at the bank point, which mirrors the pocket.
      const Vec2 in = Unit(s.railContact - c.ball),
                 out = Unit(Geometry::Tables().table.pocketCenters[c.pocket] - s.railContact);
      if (c.rail == RAIL_FOOT) {
        EXPECT_NEAR(in.x, out.x, 1e-9);
      } else {
        EXPECT_NEAR(in.y, out.y, 1e-9);
      }
    }
    EXPECT_EQ(through, c.found ? 4 : 0) << "stun, stun with follow, follow and draw";
  }
}

// Over seeded layouts every bank the finder keeps is among the ideas, with its
// bank point, and every bank idea's quality is the cosine of its aim to the
// ball's line to the bank point.
TEST_F(IdeasGeometry, BanksAgreeWithTheFinder) {
  uint32_t seed = 12345;
  const auto rnd = [&seed](double lo, double hi) {
    seed = seed * 1103515245u + 12345u;
    return lo + (hi - lo) * ((seed >> 8) & 0xffff) / 65535.0;
  };
  int32_t kept = 0;
  for (int layout = 0; layout < 40; ++layout) {
    for (int32_t i = 0; i < kGeometryBalls; ++i) geo.RemoveBall(i);
    geo.SetBall(0, rnd(-20, 20), rnd(-44, 44));
    for (int b = 1; b <= 4; ++b) geo.SetBall(b, rnd(-20, 20), rnd(-44, 44));
    Ready();
    Ideas ideas(&geo, 4096);
    ideas.SetMask(IDEAS_BANK);
    for (int b = 1; b <= 4; ++b) ideas.AddBankIdeas(snap, b);
    for (int32_t i = 0; i < ideas.IdeaCount(); ++i) {
      const ShotIdea& s = ideas.Idea(i);
      EXPECT_NEAR(s.quality, Dot(s.aimDirection, Unit(s.railContact - geo.Ball(s.objectBall))), 1e-12);
    }
    for (int b = 1; b <= 4; ++b) {
      NextShot best, runner;
      geo.FindBank(b, &best, &runner);
      for (const NextShot* f : {&best, &runner}) {
        if (f->score >= 1000.0) continue;
        ++kept;
        bool present = false;
        for (int32_t i = 0; i < ideas.IdeaCount() && !present; ++i) {
          const ShotIdea& s = ideas.Idea(i);
          present = s.objectBall == b && s.pocket == f->pocket && s.firstRail == f->rail &&
                    std::hypot(s.railContact.x - f->aimPoint.x, s.railContact.y - f->aimPoint.y) < 1e-9;
        }
        EXPECT_TRUE(present) << "layout " << layout << " ball " << b << " pocket " << f->pocket << " rail "
                             << f->rail;
      }
    }
  }
  EXPECT_GT(kept, 10) << "the layouts must hold banks to compare";
}

// Safeties and one-rail kicks at one ball: the kicks come only while the list
// holds fewer than four ideas, or whatever its count with the no-safeties
// search flag (which also drops the safeties); a negative ball (behind the
// head string with the cue ball in the kitchen) gets foot-rail kicks only; in
// Snooker the side companions need their own search flag.
TEST_F(IdeasGeometry, SafetiesAndOneRailKicksByListCountAndSearchMode) {
  geo.SetBall(0, -4, -20);
  geo.SetBall(1, 6, 18);
  Ready();
  const uint32_t safeties = IDEAS_SAFETY | IDEAS_THIN_SAFETY;
  const struct {
    const char* name;
    int type, ball, already, mode;
    uint32_t mask;
    bool safetiesWanted, kicksWanted, footOnly, sides;
  } cases[] = {
      {"safeties fill the list: no kicks", 1, 1, 0, 0, safeties, true, false, false, true},
      {"no safeties, empty list: kicks with side companions", 1, 1, 0, 0, 0, false, true, false, true},
      {"five ideas already: no kicks", 1, 1, 5, 0, 0, false, false, false, true},
      {"five ideas and the no-safeties flag: kicks, no safeties", 1, 1, 5, SEARCH_NO_SAFETIES, safeties,
       false, true, false, true},
      {"a negative ball: foot-rail kicks only", 1, -1, 0, 0, safeties, false, true, true, true},
      {"snooker: kicks without side companions", 15, 1, 0, 0, 0, false, true, false, false},
      {"snooker with the side-kick flag", 15, 1, 0, SEARCH_SNOOKER_SIDE_KICKS, 0, false, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameSnapshot s = snap;
    s.gameType = static_cast<uint8_t>(c.type);
    s.ballCount = c.type == 15 ? 22 : 16;
    Ideas ideas(&geo, 1024);
    ideas.SetSnapshot(&s);
    ideas.SetSearchMode(c.mode);
    ideas.SetMask(c.mask);
    for (int i = 0; i < c.already; ++i) ideas.CommitIdea();
    ideas.AddSafetyIdeas(s, c.ball);
    int32_t safe = 0, kicks = 0, sided = 0, offFoot = 0;
    for (int32_t i = c.already; i < ideas.IdeaCount(); ++i) {
      const ShotIdea& d = ideas.Idea(i);
      if (d.shotType == IDEA_SAFETY || d.shotType == IDEA_SAFETY_DRAW) ++safe;
      if (d.shotType != IDEA_KICK) continue;
      ++kicks;
      sided += d.sideOffset != 0.0 ? 1 : 0;
      offFoot += d.firstRail != RAIL_FOOT ? 1 : 0;
      EXPECT_EQ(d.pocket, POCKET_NONE);
      EXPECT_EQ(d.speedSamples, 6);
    }
    EXPECT_EQ(safe > 0, c.safetiesWanted);
    EXPECT_EQ(kicks > 0, c.kicksWanted);
    if (c.footOnly) {
      EXPECT_EQ(offFoot, 0);
    }
    if (kicks > 0) {
      EXPECT_EQ(sided > 0, c.sides);
    }
  }
}

// Two-rail kicks: every rail sequence is tried, so a layout mirrored across the
// table's long axis has its rail pairs mirrored too ((0, 4) as available as
// (1, 4)).
TEST_F(IdeasGeometry, TwoRailKicksTryEverySequence) {
  const auto pairs = [&](const Vec2& cue, const Vec2& ball) {
    for (int32_t i = 0; i < kGeometryBalls; ++i) geo.RemoveBall(i);
    geo.SetBall(0, cue.x, cue.y);
    geo.SetBall(1, ball.x, ball.y);
    Ready();
    Ideas ideas(&geo, 1024);
    ideas.SetSnapshot(&snap);
    ideas.AddTwoRailKicks(snap, 1);
    std::set<std::pair<int, int>> found;
    for (int32_t i = 0; i < ideas.IdeaCount(); ++i) {
      EXPECT_EQ(ideas.Idea(i).shotType, IDEA_KICK_TWO_RAIL);
      found.insert({ideas.Idea(i).firstRail, ideas.Idea(i).secondRail});
    }
    return found;
  };
  const auto mirror = [](int rail) {
    return rail == RAIL_LEFT ? RAIL_RIGHT : rail == RAIL_RIGHT ? RAIL_LEFT : rail;
  };
  const std::set<std::pair<int, int>> centred = pairs({0, -20}, {0, 20});
  ASSERT_FALSE(centred.empty());
  for (const auto& [first, second] : centred)
    EXPECT_TRUE(centred.count({mirror(first), mirror(second)})) << first << ", " << second;
  EXPECT_TRUE(centred.count({RAIL_LEFT, RAIL_HEAD}) || centred.count({RAIL_LEFT, RAIL_FOOT}));

  // Off the axis the mirrored layout gives the mirrored pairs as well.
  const std::set<std::pair<int, int>> right = pairs({6, -20}, {9, 25}), left = pairs({-6, -20}, {-9, 25});
  ASSERT_FALSE(right.empty());
  std::set<std::pair<int, int>> mirrored;
  for (const auto& [first, second] : right) mirrored.insert({mirror(first), mirror(second)});
  EXPECT_EQ(mirrored, left);
}

}  // namespace
