// How far a ball's centre can travel along a horizontal direction before it
// touches a table object or another ball.
#include <cmath>

#include "physics/bdeInternal.h"

using namespace bde;

int32_t bde_distance_to_contact(int32_t ball, const double direction[3], int32_t count,
                                const BDEBallInit* balls, double* result) {
  if (!g_engine.initialised) bde_init();
  if (balls == nullptr || direction == nullptr || result == nullptr || ball < 0 || ball >= count ||
      count > BDE_MAX_BALLS)
    return BDE_ERR_BALL_INDEX;
  const double speed = 100.0;
  const double x = balls[ball].location[0], z = balls[ball].location[2];
  // A made-up ball rolling at speed 100 runs the object search of a simulation.
  BDEEvent probe{};
  probe.state = ROLLING;
  probe.location[0] = x;
  probe.location[2] = z;
  probe.orientation[0] = 1.0;
  probe.speed = speed;
  probe.spin_speed = speed;
  for (int i = 0; i < 3; ++i) probe.direction[i] = direction[i];
  probe.velocity[0] = speed * direction[0];
  probe.velocity[2] = speed * direction[2];
  BDEPendingItem cand{BDE_TIME_NEVER, nullptr, (uint8_t)ball, 0, 0, 0};
  const double R = g_engine.rolling_resistance;
  // Nothing within reach: the reach itself (the whole table on any closed table).
  const double reach = R > 0.0 ? speed * speed / (2.0 * R) : 1e9;
  SearchContext ctx{&probe, &cand, 0, 0, reach, 0.0, 0.0};
  search_rolling_list(ctx, g_engine.reduced_count, g_engine.reduced);
  double best = ctx.contact_distance;
  for (int j = 0; j < count; ++j) {
    if (j == ball || balls[j].state == POCKETED) continue;
    const double dx = balls[j].location[0] - x, dz = balls[j].location[2] - z;
    const double b = dx * direction[0] + dz * direction[2];
    const double D = b * b + 4.0 - (dx * dx + dz * dz);
    if (b >= 0.0 && D >= 0.0) {
      double l = b - std::sqrt(D);
      if (l < 0.0) l = 0.0;
      if (l < best) best = l;
    }
  }
  *result = best;
  return BDE_OK;
}
