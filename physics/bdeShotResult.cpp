// The shot result: the tallies the rules judge a shot by, updated after
// every event step from that step's pending items.
#include <cmath>
#include <cstring>

#include "physics/bdeInternal.h"

namespace bde {

void reset_shot_result(Slot& s, const BDEBallInit* balls) {
  // The shot's initial direction is written by bde_strike_cue_ball, so it is lifted out before the
  // memset and put back afterwards; everything else in the result starts from zero.
  BDEShotResult& r = *s.result;
  const float ix = r.initial_direction_x, iz = r.initial_direction_z;
  std::memset(&r, 0, sizeof r);
  r.initial_direction_x = ix;
  r.initial_direction_z = iz;
  int mask = 0;
  // Bit i stands for ball i throughout the tallies: three balls with ball 1 already pocketed give
  // binary 101, which is 5.
  for (int i = 0; i < s.ball_count; ++i)
    if (balls[i].state != POCKETED) mask |= 1 << i;
  r.start_mask = mask;
  r.on_table_mask = mask;
  s.cue_rail_count = 0;
  s.rail_counted_mask = 0;
}

namespace {

// Did the cue ball's last flight pass over a resting ball?
void jump_test(Slot& s, BDEShotResult& r, bool ball_contact) {
  const BDEEvent* E = s.newest[0];
  const BDEEvent* P = E->prev;
  // The flight runs from the previous event P to the newest event E. If the ball was not flying in
  // between, nothing is left to test and the flag is dropped.
  if (P == nullptr || P->state != FLYING) {
    s.working_flags &= ~BDE_EV_JUMP_TEST;
  } else {
    const double ex = E->location[0] - P->location[0], ez = E->location[2] - P->location[2];
    const double d = std::sqrt(ex * ex + ez * ez);
    if (d > 0.0) {
      for (int i = 1; i < s.ball_count; ++i) {
        const BDEEvent* b = s.newest[i];
        if (b->state != STOPPED) continue;
        const double bx = b->location[0] - P->location[0], bz = b->location[2] - P->location[2];
        // f is how far along the flight path the resting ball lies, and the last term is its
        // squared sideways distance, which must be under two radii squared. A flight from (0,0) to
        // (10,0) past a ball at (5,1) gives f = 5 and 26 - 25 = 1, so it counts. Height is not
        // looked at.
        const double f = (bx * ex + bz * ez) / d;
        if (f >= 0.0 && f <= d && bx * bx + bz * bz - f * f < 4.0) {
          r.jumped_over = 1;
          s.working_flags &= ~BDE_EV_JUMP_TEST;
          break;
        }
      }
    }
  }
  // A ball contact ends the test whatever it found, but only after the flight leading up to that
  // contact has been examined.
  if (ball_contact) s.working_flags &= ~BDE_EV_JUMP_TEST;
}

void contact_masks(BDEShotResult& r, int m) {
  // The count rises only on a ball's first contact, so it equals the number of different balls
  // touched; later contacts show up in repeat_hit_mask alone.
  if (r.cue_contact_mask & m) {
    r.repeat_hit_mask |= m;
  } else {
    r.cue_contact_mask |= m;
    r.cue_contact_count += 1;
  }
}

}  // namespace

void update_shot_result(Slot& s) {
  BDEShotResult& r = *s.result;
  for (int k = 0; k < s.pending_count; ++k) {
    const BDEPendingItem& it = s.pending[k];
    // A state change is no contact: counting it as one would tally the ball
    // as having touched ball 0.
    if (it.kind == BDE_KIND_STATE) continue;
    const int b = it.ball;
    const int mask = 1 << b;
    // Without an object the item is a ball contact and index is the other ball's number; with one,
    // index is the object's own number.
    int cat = BDE_CAT_BALL, index = it.other, flags = 0;
    if (it.object != nullptr) {
      cat = it.object->cat;
      index = it.object->index;
      flags = it.object->flags;
    }
    const bool indexed = index >= 0 && index < 6;
    if (b == 0) {
      if ((s.working_flags & BDE_EV_TARGET_CIRCLE) && cat > BDE_CAT_BALL) s.last_touched = index + 1;
      if (flags & BDE_OBJ_ZONE) {
        if (indexed) r.cue_zone_counts[index] += 1;
      } else if (cat > BDE_CAT_BALL && !(flags & BDE_OBJ_BED)) {
        r.cue_touched_object = 1;
      }
      if (flags & BDE_OBJ_RAIL) {
        // Counting stops once a second ball is hit, and the total is copied into
        // rails_before_second at that moment.
        if (r.second_hit == 0) s.cue_rail_count += 1;
        if (r.first_hit == 0) r.cue_rail_before_hit = 1;
      } else if (flags & BDE_OBJ_LINE) {
        if (r.first_hit == 0) r.cue_line_before_hit = 1;
        s.working_flags &= ~BDE_EV_REPORT_LINES;
      } else if (flags & BDE_OBJ_BAND) {
        r.cue_touched_marker = 1;
        s.working_flags &= ~BDE_EV_REPORT_BAND;
      }
      if (s.working_flags & BDE_EV_JUMP_TEST) jump_test(s, r, cat == BDE_CAT_BALL);
    }
    if (cat == BDE_CAT_BALL) {
      const int o = index;
      if (b == 0) {
        contact_masks(r, 1 << o);
        // Zero can mean "no hit yet" because ball 0 is the cue ball itself and cannot be its own
        // target.
        if (r.first_hit == 0) {
          r.first_hit = o;
          s.working_flags &= ~BDE_EV_REPORT_LINES;
        } else if (o != r.first_hit && r.second_hit == 0) {
          r.rails_before_second = s.cue_rail_count;
          r.second_hit = o;
        }
      } else if (o == 0) {
        contact_masks(r, mask);
        if (r.first_hit > 0 && b != r.first_hit && r.second_hit == 0) {
          r.rails_before_second = s.cue_rail_count;
          r.second_hit = b;
        }
      } else {
        r.object_contact_mask |= mask | (1 << o);
      }
    }
    // Object balls mark the zones they reach at any time, the cue ball only until its first hit.
    if ((flags & BDE_OBJ_ZONE) && indexed && (b != 0 || r.first_hit == 0)) r.zone_masks[index] |= mask;
    // Each ball adds to this count at most once per shot, which rail_counted_mask remembers.
    if ((flags & BDE_OBJ_RAIL) && r.first_hit > 0 && !(s.rail_counted_mask & mask)) {
      r.rail_after_hit_count += 1;
      s.rail_counted_mask |= mask;
      if (b == 0) r.cue_rail_after_hit = 1;
    }
    if (it.outcome == 2) {
      r.off_table_mask |= mask;
      r.on_table_mask &= ~mask;
    } else if (it.outcome == 1) {
      // Pocketed on the floor: it fell in the pocket whose bottom it had reached.
      const int pocket = (flags & BDE_OBJ_FLOOR) ? s.pocket_bottom_of[b] : index;
      // A pocket number outside 0 to 5 leaves the per-pocket masks alone, yet the ball is still
      // recorded as pocketed below.
      if (pocket >= 0 && pocket < 6) r.pocket_masks[pocket] |= mask;
      r.pocketed_mask |= mask;
      r.on_table_mask &= ~mask;
      if (b != 0) r.pocketed_count += 1;
    }
  }
}

}  // namespace bde
