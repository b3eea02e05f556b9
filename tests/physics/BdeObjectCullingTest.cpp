// The object search skips the entries a ball cannot reach before its
// candidate. The skip must change nothing: random shots on the game's tables,
// with one to sixteen balls, orientations tracked and not, on the reduced and
// the minimal list, give exactly the event chains and shot results they give
// with every entry searched.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "physics/bde.h"
#include "physics/bdeInternal.h"
#include "physics/table/TableData.h"
#include "physics/table/TableModel.h"
#include "tests/physics/BdeOutcome.h"
#include "tests/physics/TableTestSupport.h"

namespace {

constexpr uint32_t kSlot = 15;

using bdetest::At;
using bdetest::Difference;
using bdetest::Outcome;

struct Shot {
  std::vector<BDEBallInit> balls;
  BDEStickVelocity stick{};
  BDEEventSpec spec{};
};

Outcome Simulate(const Shot& shot, bool cull) {
  bde::g_engine.cull_unreachable = cull;
  EXPECT_EQ(bde_set_event_spec(kSlot, &shot.spec), BDE_OK);
  Outcome out = bdetest::Simulate(kSlot, shot.balls, shot.stick);
  bde::g_engine.cull_unreachable = true;
  return out;
}

// Balls at random places, a few of them touching (as in a rack or a cluster,
// where the near-simultaneous contacts come in), and a random stroke: pace
// from a nudge to a break, aim, tip offset and cue elevation (some jump).
Shot RandomShot(std::mt19937& random, int count, double W, double L) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  Shot s;
  while ((int)s.balls.size() < count) {
    BDEBallInit b = At((2.0 * unit(random) - 1.0) * (W - 1.2), (2.0 * unit(random) - 1.0) * (L - 1.2));
    if (!s.balls.empty() && unit(random) < 0.3) {  // touching the previous ball
      const double a = 2.0 * M_PI * unit(random);
      b = At(s.balls.back().location[0] + 2.0001 * std::sin(a),
             s.balls.back().location[2] + 2.0001 * std::cos(a));
      if (std::fabs(b.location[0]) > W - 1.2 || std::fabs(b.location[2]) > L - 1.2) continue;
    }
    bool clear = true;
    for (const BDEBallInit& o : s.balls)
      clear = clear && std::hypot(b.location[0] - o.location[0], b.location[2] - o.location[2]) >= 2.0001;
    if (clear) s.balls.push_back(b);
  }
  const double aim = 2.0 * M_PI * unit(random), elevation = 0.35 * unit(random) * unit(random);
  s.stick.velocity = 5.0 + 345.0 * unit(random);
  s.stick.english_x = 0.7 * (unit(random) - 0.5);
  s.stick.english_y = 0.7 * (unit(random) - 0.5);
  s.stick.aim_x = std::sin(aim);
  s.stick.aim_z = std::cos(aim);
  s.stick.butt_cos = std::cos(elevation);
  s.stick.butt_sin = std::sin(elevation);
  return s;
}

TEST(BdeObjectCulling, RandomShotsGiveTheEventsOfTheFullSearch) {
  tabletest::PhysicsStateRestore restore;
  const char* tables[] = {"HardTimes", "VovaRazova", "EnglishPub", "MonteCarlo"};
  const int counts[] = {1, 2, 4, 8, 16};
  std::mt19937 random(20261217);
  int shots = 0, events = 0, tracked = 0, minimal = 0;
  for (const char* name : tables) {
    const TableMeasurements m = tabletest::LoadMeasurements(name);
    std::string error;
    const TablePhysicsData d = tabletest::DeriveOrZero(m, 1, &error);
    ASSERT_TRUE(error.empty()) << name << ": " << error;
    ComputeNewTableModel(d, m.tableType);
    ASSERT_EQ(GetLastTableDefinitionError(), 0) << name;
    for (int k = 0; k < 250; ++k) {
      Shot shot = RandomShot(random, counts[k % 5], d[TPD_tableWidth], d[TPD_tableLength]);
      // Tracked every other shot (all balls, or only the cue ball); one in
      // five on the minimal list with a random object mask.
      shot.spec.ball_mask = (k / 5) % 2 == 0 ? 0 : (k % 3 == 0 ? 1 : -1);
      if (k % 5 == 2) {
        shot.spec.flags = BDE_EV_MINIMAL_LIST;
        shot.spec.extra_value = (int32_t)random();
      }
      const Outcome full = Simulate(shot, false);
      const Outcome culled = Simulate(shot, true);
      ASSERT_EQ(Difference(full, culled), "")
          << name << " shot " << k << " (" << shot.balls.size() << " balls)";
      ++shots;
      for (const auto& chain : full.events) events += (int)chain.size();
      tracked += shot.spec.ball_mask != 0 ? 1 : 0;
      minimal += shot.spec.flags != 0 ? 1 : 0;
    }
  }
  // The set is the one meant: 1,000 shots that do move the balls about.
  EXPECT_EQ(shots, 1000);
  EXPECT_GT(tracked, 400);
  EXPECT_GT(minimal, 150);
  EXPECT_GT(events, 20 * shots);
}

// The grid may hand out more entries than a reach meets, never fewer: random
// discs (a few unbounded, some as long as a rail's) with heights (some open
// at an end or both) against random reaches (along the axes, steep,
// diagonal, of no length, some running off the grid, at some heights or
// every one), each checked entry by entry.
TEST(BdeObjectCulling, GridGivesEveryEntryWhoseDiscMeetsTheReach) {
  std::mt19937 random(918273);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto height = [&](double lo, double hi) { return lo + (hi - lo) * unit(random); };
  auto grid = std::make_unique<bde::BoundGrid>();
  std::vector<bde::ObjectBound> bounds(150);
  int met = 0, left_out = 0;
  for (int layout = 0; layout < 20; ++layout) {
    for (bde::ObjectBound& b : bounds) {
      b = {(2.0 * unit(random) - 1.0) * 26.0, (2.0 * unit(random) - 1.0) * 50.0,
           unit(random) < 0.1 ? 20.0 * unit(random) : 2.5 * unit(random), unit(random) > 0.05};
      // The bed lists' bounds have no heights.
      if (layout % 4 != 0) {
        b.ylo = height(-2.0, 5.0);
        b.yhi = b.ylo + (unit(random) < 0.2 ? 0.0 : height(0.0, 4.0));
        if (unit(random) < 0.1) b.ylo = -HUGE_VAL;
        if (unit(random) < 0.1) b.yhi = HUGE_VAL;
      }
    }
    grid->build((int)bounds.size(), bounds.data());
    ASSERT_TRUE(grid->valid);
    for (int k = 0; k < 200; ++k) {
      bde::ReachPath p{};
      p.x = (2.0 * unit(random) - 1.0) * 30.0;
      p.z = (2.0 * unit(random) - 1.0) * 55.0;
      double a = 2.0 * M_PI * unit(random);
      if (k % 8 == 0) a = M_PI / 2.0 * (k / 8 % 4);        // along an axis
      if (k % 8 == 1) a = k / 8 % 2 ? 1e-4 : M_PI - 1e-5;  // steep: nearly along z
      p.dx = std::sin(a);
      p.dz = std::cos(a);
      p.length = k % 8 == 2 ? 0.0 : 120.0 * unit(random) * unit(random);
      p.pad = 1.0 + 3.0 * unit(random) * unit(random);
      if (k % 3 != 0) {
        p.ylo = height(-3.0, 6.0);
        p.yhi = p.ylo + height(0.0, 3.0) * unit(random);
        if (k % 7 == 1) p.yhi = HUGE_VAL;
      }
      uint64_t mask[bde::BoundGrid::kWords];
      grid->query(p, mask);
      for (int i = 0; i < (int)bounds.size(); ++i) {
        const bde::ObjectBound& b = bounds[i];
        const bool given = (mask[i / 64] >> (i % 64)) & 1u;
        const bool meets = !b.bounded || (bde::SegmentMeetsBound(p.x, p.z, p.dx, p.dz, p.length, b, p.pad) &&
                                          !(b.ylo > p.yhi || b.yhi < p.ylo));
        ASSERT_TRUE(given || !meets) << "layout " << layout << " reach " << k << " entry " << i;
        met += meets ? 1 : 0;
        left_out += given ? 0 : 1;
      }
    }
  }
  // Both kinds are well represented: the check is not empty either way.
  EXPECT_GT(met, 20000);
  EXPECT_GT(left_out, 200000);
}

}  // namespace
