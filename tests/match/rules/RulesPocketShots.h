#pragma once
// Real shots for the pocket-game scenarios: balls placed on the pool table, a
// stroke struck on physics row 0, simulated to rest and judged by the game's
// own shot-result processing.
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <vector>

#include "tests/match/rules/EightBallShots.h"

namespace pocketshots {

using eightshots::Balls;

// Every statistics hook the pocket games call, counted.
struct Stats : eightshots::Stats {
  int ballsMade = 0, points = 0, caromPoints = 0, banks = 0, kicks = 0, cribbages = 0, chances = 0,
      strikes = 0, spares = 0, bowlingGames = 0;
  void StatsBallsMade(int32_t n) override { ballsMade += n; }
  void StatsPoints(int32_t, int32_t p) override { points += p; }
  void StatsCaromPoints(int32_t, int32_t p) override { caromPoints += p; }
  void StatsBankShot() override { ++banks; }
  void StatsKickShot() override { ++kicks; }
  void StatsCribbagesMade(int32_t n) override { cribbages += n; }
  void StatsCribbageChances(int32_t n) override { chances += n; }
  void StatsStrike() override { ++strikes; }
  void StatsSpare() override { ++spares; }
  void StatsBowlingGame(int32_t, int32_t) override { ++bowlingGames; }
};

struct Pool : eightshots::Table {
  Stats counts;
  ScopedLink<RulesLink> countsLink{&counts};
  // A two-player match of the game type on the pool table, nothing called,
  // the rule options at their defaults but the call off.
  explicit Pool(int32_t type) {
    Use("HardTimes", type);
    Game& g = *world.game;
    g.h_RuleOptions.callShot = 1;
    g.h_GameGoal = 0;
  }
  Game& game() { return *world.game; }

  static double W() { return g_TableData.tableWidth; }
  static double H() { return g_TableData.tableLength; }

  // Only these object balls are on the table, in a row out of the way at the
  // head end.
  static void Leave(const std::vector<int>& balls) {
    for (int b = 1; b < g_Game->h_BallCount; ++b) g_BallStates[b].d_status = BALL_OFF_TABLE;
    int k = 0;
    for (int b : balls) {
      Put(b, -0.5 * W() + 2.6 * (k % 6), -0.62 * H() + 2.6 * (k / 6));
      ++k;
    }
  }
  static bool OnTable(int ball) { return g_BallStates[ball].d_status != BALL_OFF_TABLE; }
  static int CountOnTable() {
    int n = 0;
    for (int b = 1; b < g_Game->h_BallCount; ++b) n += OnTable(b) ? 1 : 0;
    return n;
  }

  // The ball straight into the pocket; with follow the cue ball goes in after
  // it (the first stroke of a short search that sends both in).
  const BDEShotResult& Pot(int ball, int pocket = 3, bool follow = false) {
    if (!follow) {
      LineUp(ball, pocket, 6.0, 4.0);
      return ShootAt(g_BallStates[ball].d_loc[0], g_BallStates[ball].d_loc[2], 40);
    }
    BallDisplayState saved[kBallDisplayCount];
    std::memcpy(saved, g_BallStates, sizeof(saved));
    // Follow is a negative vertical offset in the stick record.
    double speed = 40, spin = -0.6;
    for (double sp : {40.0, 60.0, 80.0}) {
      for (double e : {-0.6, -0.4, -0.3}) {
        std::memcpy(g_BallStates, saved, sizeof(saved));
        LineUp(ball, pocket, 4.0, 3.0);
        Simulate(g_BallStates[ball].d_loc[0], g_BallStates[ball].d_loc[2], sp, e);
        const uint32_t in = uint32_t(g_ShotResult.pocket_masks[pocket]);
        if ((in & 1u) && (in >> ball & 1u) && uint32_t(g_ShotResult.pocketed_mask) == ((1u << ball) | 1u)) {
          speed = sp, spin = e;
          goto found;
        }
      }
    }
  found:
    std::memcpy(g_BallStates, saved, sizeof(saved));
    LineUp(ball, pocket, 4.0, 3.0);
    return ShootAt(g_BallStates[ball].d_loc[0], g_BallStates[ball].d_loc[2], speed, spin);
  }
  // The cue ball alone across the table into a cushion.
  const BDEShotResult& Miss() {
    Put(0, 0, 0.25 * H());
    return ShootAt(-100, 0.25 * H(), 15);
  }
  // The ball driven into the long cushion, nothing pocketed.
  const BDEShotResult& ToCushion(int ball) {
    Put(ball, W() - 6, 0.25 * H());
    Put(0, W() - 10, 0.25 * H());
    return ShootAt(W(), 0.25 * H(), 15);
  }
  // The cue ball alone into the pocket.
  const BDEShotResult& Scratch(int pocket = 3) {
    double x, z;
    AlongPocketLine(pocket, 8.0, &x, &z);
    Put(0, x, z);
    const TablePoint3 p = g_TableData.pocketCenters[pocket];
    return ShootAt(p.x, p.z, 20);
  }
  // The cue ball driven between two balls that both stand in its path.
  const BDEShotResult& Split(int a, int b) {
    Put(a, 0.95, 0.3 * H());
    Put(b, -0.95, 0.3 * H());
    Put(0, 0, 0.3 * H() - 10);
    return ShootAt(0, 0.3 * H(), 8);
  }
  // The ball banked off the far long cushion into side pocket 4 (a short aim
  // search); false when no aim banked it.
  bool Bank(int ball, const BDEShotResult** result) {
    const TablePoint3 p = g_TableData.pocketCenters[4];
    const double sign = p.x > 0 ? 1.0 : -1.0;
    const double bx = sign * 0.2 * W(), bz = 0.22 * H();
    const double mirrorX = -sign * 2.0 * (W() - 1.0) - p.x;
    const double base = std::atan2(p.z - bz, mirrorX - bx);
    BallDisplayState saved[kBallDisplayCount];
    std::memcpy(saved, g_BallStates, sizeof(saved));
    for (double speed : {50.0, 70.0}) {
      for (int i = 0; i <= 60; ++i) {
        const double a = base + (i % 2 ? 1 : -1) * 0.003 * ((i + 1) / 2);
        const double dx = std::cos(a), dz = std::sin(a);
        std::memcpy(g_BallStates, saved, sizeof(saved));
        Put(ball, bx, bz);
        Put(0, bx - 5 * dx, bz - 5 * dz);
        Simulate(bx, bz, speed);
        const bool in = (g_ShotResult.pocket_masks[4] >> ball) & 1;
        world.game->ComputeBankMasks();
        if (in && (g_ShotResult.on_table_mask & 1) && world.game->IsCleanBank(ball)) {
          std::memcpy(g_BallStates, saved, sizeof(saved));
          Put(ball, bx, bz);
          Put(0, bx - 5 * dx, bz - 5 * dz);
          *result = &ShootAt(bx, bz, speed);
          return true;
        }
      }
    }
    std::memcpy(g_BallStates, saved, sizeof(saved));
    return false;
  }

  // The stroke run to rest without judging (for aim searches); the ball states
  // are left as they were.
  void Simulate(double tx, double tz, double speed, double englishY = 0.0) {
    const int n = world.game->h_BallCount;
    std::vector<BDEBallInit> balls(n);
    for (int i = 0; i < n; ++i) {
      balls[i] = BDEBallInit{};
      balls[i].state = g_BallStates[i].d_status != BALL_OFF_TABLE ? STOPPED : POCKETED;
      for (int k = 0; k < 3; ++k) balls[i].location[k] = g_BallStates[i].d_loc[k];
      for (int k = 0; k < 4; ++k) balls[i].orientation[k] = g_BallStates[i].d_orient[k];
    }
    BDEEventSpec spec{};
    spec.ball_mask = -1;
    bde_set_event_spec(0, &spec);
    const double dx = tx - g_BallStates[0].d_loc[0], dz = tz - g_BallStates[0].d_loc[2];
    const double l = std::hypot(dx, dz);
    BDEStickVelocity stick{};
    stick.velocity = speed;
    stick.english_y = englishY;
    stick.aim_x = dx / l;
    stick.aim_z = dz / l;
    stick.butt_cos = 1.0;
    int32_t code = bde_gen_first_event(0, n, balls.data(), &stick);
    for (int i = 0; i < 100000 && code == BDE_OK; ++i) code = bde_gen_next_events(0);
    bde_get_shot_result(0, &g_ShotResult);
  }
};

// The tally a case was built for, asserted before its judgement is checked.
struct Tally {
  int first;
  uint32_t pocketed;  // bit n-1 for ball n
  bool cueLeft;
};

inline ::testing::AssertionResult HasTally(const BDEShotResult& r, const Tally& t) {
  if (r.first_hit != t.first)
    return ::testing::AssertionFailure()
           << "tally: first ball hit " << r.first_hit << ", built for " << t.first;
  if ((uint32_t(r.pocketed_mask) >> 1) != t.pocketed)
    return ::testing::AssertionFailure() << "tally: pocketed " << std::hex << (uint32_t(r.pocketed_mask) >> 1)
                                         << ", built for " << t.pocketed;
  if (((r.on_table_mask & 1) == 0) != t.cueLeft)
    return ::testing::AssertionFailure() << "tally: cue ball left the table " << ((r.on_table_mask & 1) == 0);
  return ::testing::AssertionSuccess();
}

// One scenario: the table and flags, the shot, the tally it was built for, then
// the judgement (result, reason, shooter after the shot) and further checks.
struct Case {
  const char* name;
  std::function<void(Game&)> setup;
  std::function<const BDEShotResult&(Pool&)> shot;
  Tally tally;
  int result, reason, shooter;
  std::function<void(const Game&, const Stats&)> also = nullptr;
};

inline void Judge(int32_t type, const Case& c) {
  SCOPED_TRACE(c.name);
  Pool t(type);
  Game& g = t.game();
  c.setup(g);
  const BDEShotResult& r = c.shot(t);
  ASSERT_EQ(t.rc, BDE_FINISHED);
  ASSERT_TRUE(HasTally(r, c.tally));
  EXPECT_EQ(g.h_ResultCode, c.result);
  EXPECT_EQ(g.h_ResultDetail, c.reason);
  if (c.shooter >= 0) {  // negative: not checked
    EXPECT_EQ(g.h_Shooter, c.shooter);
  }
  if (c.also) c.also(g, t.counts);
}

}  // namespace pocketshots
