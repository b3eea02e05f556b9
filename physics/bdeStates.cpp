// Motion-state changes, the settling operations and the pocketing test.
#include <cmath>

#include "physics/bdeInternal.h"
#include "physics/bdeVector.h"

namespace bde {

void stop_settling(BDEEvent& b) {
  b.state = STOPPED;
  for (int i = 0; i < 3; ++i) b.velocity[i] = b.rotation[i] = 0.0;
  b.speed = 0.0;
  b.spin_speed = 0.0;
}

void twirl_settling(BDEEvent& b) {
  for (int i = 0; i < 3; ++i) b.velocity[i] = 0.0;
  b.speed = 0.0;
  b.rotation[0] = b.rotation[2] = 0.0;
  // Only the spin about the vertical survives. This must run before the axis is overwritten: a
  // spin of 10 about (0.6, -0.8, 0) leaves speed 8 about (0, -1, 0), matching the untouched
  // rotation[1] of -8.
  b.spin_speed = std::fabs(b.spin_speed * b.spin_axis[1]);
  b.spin_axis[0] = b.spin_axis[2] = 0.0;
  b.spin_axis[1] = b.spin_axis[1] >= 0.0 ? 1.0 : -1.0;
  b.state = TWIRLING;
}

void recompute_slip(BDEEvent& b) {
  // The slip points against the sliding of the ball's underside. A velocity of (3, 0, 0) without
  // spin gives direction (-1, 0, 0) and speed 3; with rotation[2] = 3 the two cancel and the ball
  // rolls.
  b.slip_direction[0] = b.rotation[2] - b.velocity[0];
  b.slip_direction[1] = 0.0;
  b.slip_direction[2] = -(b.velocity[2] + b.rotation[0]);
  b.slip_speed = normalize_xz(b.slip_direction);
}

void recompute_speeds(BDEEvent& b) {
  // The vectors are copied first because normalize3 works in place; velocity and rotation keep
  // their lengths.
  for (int i = 0; i < 3; ++i) b.direction[i] = b.velocity[i];
  b.speed = normalize3(b.direction);
  for (int i = 0; i < 3; ++i) b.spin_axis[i] = b.rotation[i];
  b.spin_speed = normalize3(b.spin_axis);
}

void process_state_change(Slot& s, const BDEPendingItem& item) {
  const Engine& e = g_engine;
  BDEEvent& b = s.work[item.ball];
  const double D = e.transition_die_velocity;
  switch (b.state) {
    case SLIDING:
      // A slip that has not died yet (the 1/30 s cap of tracked balls) changes nothing.
      // (u / kf >= 0.001, written without the division so zero friction is safe.)
      if (!(b.slip_speed < F_0001 * e.kinetic_friction)) break;
      // Only a ball that has all but stopped travelling yet still spins goes straight to twirling.
      // One that is slow in both respects becomes ROLLING and is stopped by its next state change.
      if (b.speed > D || !(b.spin_speed > D)) {
        b.state = ROLLING;
      } else {
        twirl_settling(b);
      }
      break;
    case ROLLING:
      if (b.spin_speed <= D) {
        b.state = STOPPED;
        for (int i = 0; i < 3; ++i) b.velocity[i] = b.rotation[i] = 0.0;
        b.speed = 0.0;
        b.spin_speed = 0.0;
      } else {
        twirl_settling(b);
      }
      break;
    case TWIRLING:
      if (b.spin_speed <= D) stop_settling(b);
      break;
    default:
      break;
  }
  // The working ball still carries its last contact, so those fields are cleared before
  // append_event records it. This happens even when the switch changed nothing.
  b.object = nullptr;
  b.kind = BDE_KIND_STATE;
  b.other = 0;
  b.outcome = 0;
  b.ball = item.ball;
  b.impact_speed = 0.0f;
  append_event(s, item.ball);
}

int pocket_outcome(const Slot& s, int ball, const BDEEvent& b, const BDEObject& obj) {
  // A ball that bounced out of a pocket's bottom onto the floor, under the bed, fell in that pocket.
  const bool fellIn =
      (obj.flags & BDE_OBJ_FLOOR) && ball >= 0 && ball < BDE_MAX_BALLS && (s.pocket_bottom_mask >> ball & 1);
  // In this mode a touch of a marked object decides the outcome at once, without waiting for the
  // ball to settle.
  if (s.working_flags & BDE_EV_INSTANT_POCKET) {
    if (obj.flags & BDE_OBJ_POCKET_NOW) return 1;
    if (obj.flags & BDE_OBJ_OFF_NOW) return fellIn ? 1 : 2;
  }
  if (obj.flags & (BDE_OBJ_POCKET_CATCH | BDE_OBJ_FLOOR_CATCH)) {
    // A ball is caught only when every component of velocity and spin is below the material's
    // first restitution speed. A value that is not a number fails the test and leaves the ball in
    // play.
    const double limit = obj.material->restitution_velocity[0];
    for (int i = 0; i < 3; ++i)
      if (!(std::fabs(b.velocity[i]) < limit) || !(std::fabs(b.rotation[i]) < limit)) return 0;
    return (obj.flags & BDE_OBJ_POCKET_CATCH) || fellIn ? 1 : 2;
  }
  return 0;
}

void make_pocketed(BDEEvent& b, int outcome) {
  // Off-table balls get this state as well; only the stored outcome tells 1, pocketed, from 2, off
  // the table.
  b.state = POCKETED;
  for (int i = 0; i < 3; ++i) b.velocity[i] = b.rotation[i] = 0.0;
  b.speed = 0.0;
  b.spin_speed = 0.0;
  b.outcome = (uint8_t)outcome;
}

}  // namespace bde
