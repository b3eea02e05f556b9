// Slots are independent: the same break and a set of random strokes,
// simulated in all sixteen slots by several threads at once, give exactly the
// event chains and shot results of a serial run in one slot. Also built under
// ThreadSanitizer (make tsan).
#include <gtest/gtest.h>

#include <barrier>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "physics/bde.h"
#include "physics/table/TableData.h"
#include "physics/table/TableModel.h"
#include "tests/physics/BdeOutcome.h"
#include "tests/physics/TableTestSupport.h"

namespace {

constexpr int kBalls = 16;
constexpr int kThreads = 4;

struct Job {
  std::vector<BDEBallInit> balls;
  BDEStickVelocity stick{};
};

using bdetest::At;
using bdetest::Difference;
using bdetest::Outcome;

Outcome Simulate(uint32_t slot, const Job& job) { return bdetest::Simulate(slot, job.balls, job.stick); }

// Fifteen balls in a triangle on the foot spot (a hair apart), the cue ball
// on the head string.
std::vector<BDEBallInit> Rack(double L) {
  std::vector<BDEBallInit> balls = {At(0.0, -L / 2)};
  const double gap = 2.0005, row = gap * std::sqrt(3.0) / 2;
  for (int r = 0; r < 5; ++r)
    for (int k = 0; k <= r; ++k) balls.push_back(At((k - r / 2.0) * gap, L / 2 + r * row));
  return balls;
}

BDEStickVelocity Stroke(double speed, double angle, double ex, double ey, double elevation) {
  BDEStickVelocity s{};
  s.velocity = speed;
  s.english_x = ex;
  s.english_y = ey;
  s.aim_x = std::sin(angle);
  s.aim_z = std::cos(angle);
  s.butt_cos = std::cos(elevation);
  s.butt_sin = std::sin(elevation);
  return s;
}

// The break, then strokes of every strength, spin and cue elevation from cue
// ball places across the head of the table, at the rack.
std::vector<Job> Jobs(double W, double L) {
  std::vector<Job> jobs;
  const std::vector<BDEBallInit> rack = Rack(L);
  jobs.push_back({rack, Stroke(350.0, 0.0, 0.0, 0.0, 0.05)});
  std::mt19937 random(20261215);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 23; ++i) {
    Job job{rack, {}};
    job.balls[0] = At((unit(random) - 0.5) * (W - 2.0), -L + 2.0 + unit(random) * (L / 2 - 2.0));
    const double aim = std::atan2(-job.balls[0].location[0], L / 2 - job.balls[0].location[2]);
    job.stick = Stroke(10.0 + 340.0 * unit(random), aim + (unit(random) - 0.5) * 0.2,
                       (unit(random) - 0.5) * 0.6, (unit(random) - 0.5) * 0.6, 0.3 * unit(random));
    jobs.push_back(job);
  }
  return jobs;
}

TEST(BdeDeterminism, SixteenSlotsOnSeveralThreadsMatchASerialRun) {
  const TableMeasurements m = tabletest::LoadMeasurements("HardTimes");
  std::string error;
  const TablePhysicsData d = tabletest::DeriveOrZero(m, 1, &error);
  ASSERT_TRUE(error.empty()) << error;
  ComputeNewTableModel(d, m.tableType);
  ASSERT_EQ(GetLastTableDefinitionError(), 0);
  const std::vector<Job> jobs = Jobs(d[TPD_tableWidth], d[TPD_tableLength]);

  std::vector<Outcome> serial;
  for (const Job& job : jobs) serial.push_back(Simulate(0, job));
  // The set exercises the engine: every shot finishes, the break scatters the rack.
  for (const Outcome& o : serial) ASSERT_EQ(o.rc, BDE_FINISHED);
  int moved = 0;
  for (int ball = 1; ball < kBalls; ++ball) moved += serial[0].events[ball].size() > 1 ? 1 : 0;
  EXPECT_GT(moved, 10) << "the break moves most of the rack";

  // Thread t drives slots t, t + 4, ...; every slot runs every job, each slot
  // starting at another job so that different shots overlap in time.
  std::vector<std::vector<Outcome>> parallel(BDE_SLOT_COUNT, std::vector<Outcome>(jobs.size()));
  std::barrier start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (size_t n = 0; n < jobs.size(); ++n)
        for (int slot = t; slot < BDE_SLOT_COUNT; slot += kThreads) {
          const size_t j = (n + slot) % jobs.size();
          parallel[slot][j] = Simulate((uint32_t)slot, jobs[j]);
        }
    });
  for (std::thread& th : threads) th.join();

  for (int slot = 0; slot < BDE_SLOT_COUNT; ++slot)
    for (size_t j = 0; j < jobs.size(); ++j) {
      const std::string diff = Difference(serial[j], parallel[slot][j]);
      EXPECT_TRUE(diff.empty()) << "slot " << slot << " job " << j << ": " << diff;
    }
}

}  // namespace
