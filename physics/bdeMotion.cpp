// Closed-form motion of a ball between two events, by motion state.
#include <cmath>
#include <cstring>

#include "physics/bdeInternal.h"
#include "physics/bdeVector.h"

namespace bde {

// The twirl rate is chosen from the spin held at the record's own time; the
// search puts an event at each threshold, so it never changes in an interval.
static int twirl_rate_index(double spin) {
  const Engine& e = g_engine;
  // The margin of 0.001 leaves a spin at or barely above a threshold in the lower band, so
  // rounding at a threshold event cannot hold the ball at the faster band's rate. The higher
  // threshold must be tested first, as a spin above it passes both tests.
  if (spin - e.twirl_friction_velocity[1] > F_0001) return 2;
  if (spin - e.twirl_friction_velocity[0] > F_0001) return 1;
  return 0;
}

double twirl_rate(double spin) { return g_engine.twirl_friction[twirl_rate_index(spin)]; }

// Spin of a rolling ball after dt: a spin of more than eight times the speed
// decays at the twirl rate T0, otherwise it follows the speed.
static double rolling_spin(const BDEEvent& r, double dt) {
  const Engine& e = g_engine;
  double v = r.speed, w = r.spin_speed;
  // With v = 1, a spin of 10 gives 1.25 > 1 and decays at the twirl rate, while a spin of 8 gives
  // exactly 1 and follows the speed.
  if (w * 0.125 > v) {
    double s = w - e.twirl_friction[0] * dt;
    return s > 0.0 ? s : 0.0;
  }
  // Guards the division by v below.
  if (v <= 0.0) return 0.0;
  double v1 = v - e.rolling_resistance * dt;
  if (v1 < 0.0) v1 = 0.0;
  return w * v1 / v;
}

static void sliding_position(const BDEEvent& r, double dt, double loc[3]) {
  // Half the acceleration that advance_ball applies to the velocity (kf_2_7), so the squared term
  // needs no further 0.5.
  const double k = g_engine.kf_1_7;
  loc[0] = r.location[0] + dt * (r.velocity[0] + k * r.slip_direction[0] * dt);
  loc[1] = r.location[1];
  loc[2] = r.location[2] + dt * (r.velocity[2] + k * r.slip_direction[2] * dt);
}

static void sliding_rotation(const BDEEvent& r, double dt, double w[3]) {
  // Friction turns the ball against its slip while it pushes the centre along it, so the slip
  // shrinks in a straight line and keeps its direction. That is what lets one formula cover the
  // whole slide. The spin about the vertical is left alone.
  const double b = g_engine.kf_5_7;
  w[0] = r.rotation[0] + b * r.slip_direction[2] * dt;
  w[1] = r.rotation[1];
  w[2] = r.rotation[2] - b * r.slip_direction[0] * dt;
}

void advance_ball(const BDEEvent& rec, BDEEvent& out, double time) {
  const Engine& e = g_engine;
  // Fields a state does not change come from this copy, the orientation among them: it stays as it
  // was at rec's time, and ball_orientation_at turns it. out may be rec itself, so each case must
  // read the old values before it overwrites them.
  if (&out != &rec) std::memcpy(&out, &rec, sizeof(BDEEvent));
  // Must come before out.time is set, or an in-place advance would get a dt of zero.
  const double dt = time - rec.time;
  out.time = time;
  switch (rec.state) {
    case TWIRLING: {
      double w = rec.spin_speed - twirl_rate(rec.spin_speed) * dt;
      if (w < 0.0) w = 0.0;
      out.spin_speed = w;
      out.rotation[1] = rec.spin_axis[1] * w;
      break;
    }
    case ROLLING: {
      double v1 = rec.speed - e.rolling_resistance * dt;
      if (v1 < 0.0) v1 = 0.0;
      const double w1 = rolling_spin(rec, dt);
      // Unlike the speed, the distance is not clamped at the stop: with speed 2 and resistance 1
      // it is 2 at dt = 2 but 1.5 at dt = 3. The time must not pass the end of the roll.
      const double s = dt * (rec.speed - e.rr_half * dt);
      out.location[0] = rec.location[0] + s * rec.direction[0];
      out.location[2] = rec.location[2] + s * rec.direction[2];
      out.velocity[0] = v1 * rec.direction[0];
      out.velocity[2] = v1 * rec.direction[2];
      out.speed = v1;
      out.spin_speed = w1;
      for (int i = 0; i < 3; ++i) out.rotation[i] = w1 * rec.spin_axis[i];
      break;
    }
    case SLIDING: {
      const double a = e.kf_2_7;
      double loc[3], w[3];
      sliding_position(rec, dt, loc);
      sliding_rotation(rec, dt, w);
      out.location[0] = loc[0];
      out.location[2] = loc[2];
      out.velocity[0] = rec.velocity[0] + a * rec.slip_direction[0] * dt;
      out.velocity[2] = rec.velocity[2] + a * rec.slip_direction[2] * dt;
      out.direction[0] = out.velocity[0];
      out.direction[2] = out.velocity[2];
      out.speed = normalize_xz(out.direction);
      for (int i = 0; i < 3; ++i) out.rotation[i] = w[i];
      for (int i = 0; i < 3; ++i) out.spin_axis[i] = w[i];
      out.spin_speed = normalize3(out.spin_axis);
      if (out.spin_speed == 0.0) out.spin_axis[0] = out.spin_axis[1] = out.spin_axis[2] = 0.0;
      // Slip is rebuilt from the new velocity and spin, in units where the ball's radius is 1: a
      // ball moving along x at 3 with rotation[2] = 3 has none along x.
      out.slip_direction[0] = w[2] - out.velocity[0];
      out.slip_direction[2] = -(out.velocity[2] + w[0]);
      out.slip_speed = normalize_xz(out.slip_direction);
      break;
    }
    case FLYING: {
      out.location[0] = rec.location[0] + rec.velocity[0] * dt;
      // Uses the old vertical velocity, so it has to precede the velocity update when advancing in
      // place. Gravity is added because y points down.
      out.location[1] = rec.location[1] + dt * (rec.velocity[1] + e.g_half * dt);
      out.location[2] = rec.location[2] + rec.velocity[2] * dt;
      out.velocity[1] = rec.velocity[1] + e.gravity * dt;
      for (int i = 0; i < 3; ++i) out.direction[i] = out.velocity[i];
      out.speed = normalize3(out.direction);
      break;
    }
    default:  // POCKETED, STOPPED: only the time changes
      break;
  }
}

void ball_position_at(const BDEEvent& rec, BDEBallState& out, double dt) {
  const Engine& e = g_engine;
  // Takes an offset from the record's time, not an absolute time, and fills only location, spin
  // axis and spin speed; evaluate_ball_state sets the state and orientation.
  for (int i = 0; i < 3; ++i) out.location[i] = rec.location[i];
  for (int i = 0; i < 3; ++i) out.spin_axis[i] = rec.spin_axis[i];
  out.spin_speed = rec.spin_speed;
  switch (rec.state) {
    case TWIRLING: {
      double w = rec.spin_speed - twirl_rate(rec.spin_speed) * dt;
      out.spin_speed = w > 0.0 ? w : 0.0;
      break;
    }
    case ROLLING: {
      const double s = dt * (rec.speed - e.rr_half * dt);
      out.location[0] += s * rec.direction[0];
      out.location[2] += s * rec.direction[2];
      out.spin_speed = rolling_spin(rec, dt);
      break;
    }
    case SLIDING: {
      double w[3];
      sliding_position(rec, dt, out.location);
      sliding_rotation(rec, dt, w);
      for (int i = 0; i < 3; ++i) out.spin_axis[i] = w[i];
      out.spin_speed = normalize3(out.spin_axis);
      break;
    }
    case FLYING:
      out.location[0] += rec.velocity[0] * dt;
      out.location[1] += dt * (rec.velocity[1] + e.g_half * dt);
      out.location[2] += rec.velocity[2] * dt;
      break;
    default:
      break;
  }
}

void ball_orientation_at(const BDEEvent& rec, double q[4], double dt) {
  const Engine& e = g_engine;
  double phi = 0.0;
  double axis[3] = {0.0, 0.0, 0.0};
  switch (rec.state) {
    case TWIRLING: {
      const double half_rate = e.twirl_half[twirl_rate_index(rec.spin_speed)];
      // phi is half the turned angle, as the quaternion needs. With spin 4, rate 2 and dt = 1 the
      // mean spin is 3, and phi is 0.5 * (4 - 1) = 1.5.
      phi = 0.5 * dt * (rec.spin_speed - half_rate * dt);
      axis[1] = rec.spin_axis[1] < 0.0 ? -1.0 : 1.0;
      break;
    }
    case ROLLING: {
      const double w_end = rolling_spin(rec, dt);
      // Mean of the first and last spin times dt is the angle; the other factor of two halves it
      // for the quaternion.
      phi = dt * (rec.spin_speed + w_end) / 4.0;
      for (int i = 0; i < 3; ++i) axis[i] = rec.spin_axis[i];
      break;
    }
    case SLIDING: {
      // The rotation at the end of the interval stands for the whole of it, in both axis and rate.
      sliding_rotation(rec, dt, axis);
      const double l = normalize3(axis);
      // Without spin there is no axis to turn about, so the orientation is kept.
      if (l == 0.0) {
        for (int i = 0; i < 4; ++i) q[i] = rec.orientation[i];
        return;
      }
      phi = 0.5 * dt * l;
      break;
    }
    case FLYING:
      phi = 0.5 * rec.spin_speed * dt;
      for (int i = 0; i < 3; ++i) axis[i] = rec.spin_axis[i];
      break;
    default:
      for (int i = 0; i < 4; ++i) q[i] = rec.orientation[i];
      return;
  }
  double s, c;
  sin_cos(phi, s, c);
  const double r[4] = {c, s * axis[0], s * axis[1], s * axis[2]};
  quaternion_product(rec.orientation, r, q);
}

void evaluate_ball_state(const BDEEvent& rec, double dt, BDEBallState& out, bool orientation) {
  out.state = rec.state;
  ball_position_at(rec, out, dt);
  if (orientation) {
    ball_orientation_at(rec, out.orientation, dt);
  } else {
    out.orientation[0] = 1.0;
    out.orientation[1] = out.orientation[2] = out.orientation[3] = 0.0;
  }
}

void orientation_at_time(const BDEEvent& rec, double q[4], double time) {
  ball_orientation_at(rec, q, time - rec.time);
}

void advance_all(BDEEvent* work, int count, BDEEvent* const* newest, double time) {
  // Each work record is rebuilt from the ball's newest event, not from its previous work state, so
  // rounding does not build up from step to step.
  for (int i = 0; i < count; ++i) advance_ball(*newest[i], work[i], time);
}

}  // namespace bde
