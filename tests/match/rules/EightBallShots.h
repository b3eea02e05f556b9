#pragma once
// Real shots for the eight-ball scenarios: hand-placed balls on one of the
// game's tables, struck on physics row 0 and simulated to rest, then judged
// through the game's own shot-result processing.
#include <cmath>
#include <vector>

#include "match/rules/RulesLink.h"
#include "physics/bde.h"
#include "tests/match/FlowTestSupport.h"

namespace eightshots {

struct Stats : RulesLink {
  int shots = 0, fouls = 0, gameOvers = 0, moneyShots = 0, moneyMade = 0, breakMoney = 0, notAttempt = 0;
  bool expired = false;
  void StatsShot(int32_t, int32_t) override { ++shots; }
  void StatsFoul(int32_t, int32_t) override { ++fouls; }
  void StatsMoneyBallShot() override { ++moneyShots; }
  void StatsMoneyBallMade() override { ++moneyMade; }
  void StatsBreakMoneyBall() override { ++breakMoney; }
  void StatsNotAttempt() override { ++notAttempt; }
  bool ShotClockExpired() override { return expired; }
};

struct Table {
  flowtest::MatchWorld world;
  Stats stats;
  ScopedLink<RulesLink> statsLink{&stats};

  // An eight-ball match of two local players on the named table, no balls out.
  void Use(const char* table, int32_t type) {
    flowtest::LoadTable(table);
    world.StartMatch(type, 2);
    Game& g = *world.game;
    for (BallDisplayState& b : g_BallStates) b = BallDisplayState{};
    for (BallDisplayState& b : g_BallStates) b.d_orient[0] = 1.0;
    g.h_Shooter = 0;
    g.h_Breaker = 0;
    g.h_Flags = 0;
    g.h_GroupOwner = 0;
    g.h_CalledBall = g.h_CalledPocket = -1;
    g.h_MatchGoal = 5;
  }
  static void Put(int ball, double x, double z) {
    g_BallStates[ball].d_loc[0] = x;
    g_BallStates[ball].d_loc[1] = 0.0;
    g_BallStates[ball].d_loc[2] = z;
    g_BallStates[ball].d_status = BALL_AT_REST;
  }
  // Point a distance along the line from pocket p's capture centre towards the
  // table's centre spot.
  static void AlongPocketLine(int p, double distance, double* x, double* z) {
    const TablePoint3 c = g_TableData.pocketCenters[p];
    const double l = std::hypot(c.x, c.z);
    *x = c.x - c.x / l * distance;
    *z = c.z - c.z / l * distance;
    if (p >= 4) {  // side pockets: straight across
      *x = c.x - (c.x > 0 ? distance : -distance);
      *z = 0.0;
    }
  }
  // Ball b lined up for pocket p at ballDistance from it, the cue ball
  // cueDistance behind it on the same line.
  static void LineUp(int b, int p, double ballDistance, double cueDistance) {
    double x, z;
    AlongPocketLine(p, ballDistance, &x, &z);
    Put(b, x, z);
    AlongPocketLine(p, ballDistance + cueDistance, &x, &z);
    Put(0, x, z);
  }

  // Strikes the cue ball towards (tx, tz) and judges the shot.
  const BDEShotResult& ShootAt(double tx, double tz, double speed, double englishY = 0.0,
                               double elevation = 0.0, double englishX = 0.0) {
    Game& g = *world.game;
    g.SaveUndo();
    g.StartShot();
    BDEEventSpec spec{};
    spec.ball_mask = -1;
    spec.flags = BDE_EV_JUMP_TEST | ((g.h_Flags & 0x4) ? BDE_EV_REPORT_LINES : 0);
    bde_set_event_spec(0, &spec);
    const int n = g.h_BallCount;
    std::vector<BDEBallInit> balls(n);
    for (int i = 0; i < n; ++i) {
      balls[i] = BDEBallInit{};
      balls[i].state = g_BallStates[i].d_status != BALL_OFF_TABLE ? STOPPED : POCKETED;
      for (int k = 0; k < 3; ++k) balls[i].location[k] = g_BallStates[i].d_loc[k];
      for (int k = 0; k < 4; ++k) balls[i].orientation[k] = g_BallStates[i].d_orient[k];
    }
    const double dx = tx - g_BallStates[0].d_loc[0], dz = tz - g_BallStates[0].d_loc[2];
    const double l = std::hypot(dx, dz);
    BDEStickVelocity stick{};
    stick.velocity = speed;
    stick.english_x = englishX;
    stick.english_y = englishY;
    stick.aim_x = dx / l;
    stick.aim_z = dz / l;
    stick.butt_cos = std::cos(elevation);
    stick.butt_sin = std::sin(elevation);
    rc = bde_gen_first_event(0, n, balls.data(), &stick);
    for (int i = 0; i < 100000 && rc == BDE_OK; ++i) rc = bde_gen_next_events(0);
    double end = 0.0;
    bde_get_time(0, &end);
    std::vector<BDEBallState> rest(n);
    bde_get_ball_states(0, end, rest.data());
    for (int i = 0; i < n; ++i) {
      BallDisplayState& d = g_BallStates[i];
      if (d.d_status == BALL_OFF_TABLE) continue;
      for (int k = 0; k < 3; ++k) d.d_loc[k] = rest[i].location[k];
      d.d_status = rest[i].state == POCKETED ? BALL_OFF_TABLE : BALL_AT_REST;
      d.d_change = 1;
    }
    g.h_Scratched = g_BallStates[0].d_status == BALL_OFF_TABLE ? 1 : 0;
    g.ProcessShotResult();
    return g_ShotResult;
  }
  int32_t rc = 0;
};

// Bit n-1 for ball n, as the match's pocketed mask.
inline uint32_t Balls(std::initializer_list<int> balls) {
  uint32_t m = 0;
  for (int b : balls) m |= 1u << (b - 1);
  return m;
}

}  // namespace eightshots
