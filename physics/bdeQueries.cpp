// Reading a slot back: time, event chains, ball states at any time, the
// shot result.
#include <cstring>

#include "physics/bdeInternal.h"

using namespace bde;

namespace {

void ensure_init() {
  if (!g_engine.initialised) bde_init();
}

// Later steps override earlier ones: the outcome is tested last, so a contact that pockets the
// ball is reported as pocketed but keeps its category and index.
void report_event(const Slot& s, const BDEEvent& ev, BDEEventOut& out) {
  out.time = ev.time;
  for (int i = 0; i < 3; ++i) out.location[i] = ev.location[i];
  for (int i = 0; i < 4; ++i) out.orientation[i] = ev.orientation[i];
  out.state = ev.state;
  out.cat = ev.object ? ev.object->cat : 0;
  out.index = ev.object ? ev.object->index : 0;
  if (ev.kind == BDE_KIND_BALL) {
    out.kind = BDE_KIND_BALL;
    // The caller gets the partner of the selected ball, whichever side it is stored on: with ball
    // 3 selected, an event of ball 0 with other 3 reports index 0.
    out.index = ev.other == s.selected_ball ? ev.ball : ev.other;
  } else {
    out.kind = ev.object ? BDE_KIND_OBJECT : BDE_KIND_STATE;
  }
  if (ev.outcome == 1)
    out.kind = BDE_KIND_POCKETED;
  else if (ev.outcome == 2)
    out.kind = BDE_KIND_OFF_TABLE;
  out.impact_speed = ev.impact_speed;
}

void ball_state(Slot& s, int ball, double time, BDEBallState& out) {
  if (!(time >= 0.0)) time = 0.0;  // a time that is not a number reads as the start
  if (time > 900.0) time = 900.0;
  // The cursor stays where the last query left it, so nearby times need few steps. Among events at
  // the same time the last one wins: with events at 0, 1.5, 1.5 and 4, time 2 settles on the
  // second 1.5 and evaluates 0.5 s after it.
  BDEEvent* c = s.cursors[ball];
  while (c->next != nullptr && c->next->time <= time) c = c->next;
  while (c->time > time && c->prev != nullptr) c = c->prev;
  s.cursors[ball] = c;
  evaluate_ball_state(*c, time - c->time, out, (s.active_mask & (1 << ball)) != 0);
}

// Queries read only slots a simulation was started in.
bool started(const Slot& s) { return s.ball_count > 0; }

}  // namespace

int32_t bde_get_time(uint32_t slot, double* time) {
  ensure_init();
  if (slot >= (uint32_t)BDE_SLOT_COUNT) return BDE_ERR_SLOT;
  const Slot& s = g_slots[slot];
  // An end time of -1 means the shot has not ended; the time reached so far is given instead.
  const bool finished = s.end_time != -1.0;
  if (time != nullptr) *time = finished ? s.end_time : s.current_time;
  return finished ? BDE_FINISHED : BDE_OK;
}

int32_t bde_get_first_event(uint32_t slot, int32_t ball, BDEEventOut* out) {
  if (slot >= (uint32_t)BDE_SLOT_COUNT) return BDE_ERR_SLOT;
  Slot& s = g_slots[slot];
  if (!started(s) || ball < 0 || ball >= s.ball_count) return BDE_ERR_BALL_INDEX;
  s.selected_ball = ball;
  // A slot has one event cursor, so starting on another ball abandons the walk in progress.
  s.event_cursor = &s.events[ball];
  if (out != nullptr) report_event(s, *s.event_cursor, *out);
  return BDE_OK;
}

int32_t bde_get_next_event(uint32_t slot, BDEEventOut* out) {
  if (slot >= (uint32_t)BDE_SLOT_COUNT) return BDE_ERR_SLOT;
  Slot& s = g_slots[slot];
  if (!started(s) || s.event_cursor == nullptr) return BDE_FINISHED;
  // State events that leave the state unchanged are passed over, such as the 1/30 s steps of a
  // tracked sliding ball; contacts are still reported.
  const int state = s.event_cursor->state;
  BDEEvent* c = s.event_cursor->next;
  while (c != nullptr && c->state == state && c->kind == BDE_KIND_STATE) c = c->next;
  // Storing null at the end keeps later calls finished until bde_get_first_event is called again.
  s.event_cursor = c;
  if (c == nullptr) return BDE_FINISHED;
  if (out != nullptr) report_event(s, *c, *out);
  return BDE_OK;
}

int32_t bde_get_shot_result(uint32_t slot, BDEShotResult* out) {
  ensure_init();
  if (slot >= (uint32_t)BDE_SLOT_COUNT) return BDE_ERR_SLOT;
  if (out != nullptr) std::memcpy(out, g_slots[slot].result, sizeof(BDEShotResult));
  return BDE_OK;
}

int32_t bde_get_ball_state(uint32_t slot, int32_t ball, double time, BDEBallState* out) {
  if (slot >= (uint32_t)BDE_SLOT_COUNT) return BDE_ERR_SLOT;
  Slot& s = g_slots[slot];
  if (!started(s) || ball < 0 || ball >= s.ball_count) return BDE_ERR_BALL_INDEX;
  if (out != nullptr) ball_state(s, ball, time, *out);
  return BDE_OK;
}

// The caller provides room for one entry per ball in the slot, indexed by ball number.
int32_t bde_get_ball_states(uint32_t slot, double time, BDEBallState* out) {
  if (slot >= (uint32_t)BDE_SLOT_COUNT) return BDE_ERR_SLOT;
  Slot& s = g_slots[slot];
  if (out == nullptr) return BDE_OK;
  for (int i = 0; i < s.ball_count; ++i) ball_state(s, i, time, out[i]);
  return BDE_OK;
}

int32_t bde_reset_cursors(uint32_t slot, int32_t mode) {
  ensure_init();
  if (slot >= (uint32_t)BDE_SLOT_COUNT) return BDE_ERR_SLOT;
  Slot& s = g_slots[slot];
  // Mode 0 rewinds to the first events, any other value jumps to the newest. The event walk's own
  // cursor is untouched.
  for (int i = 0; i < s.ball_count; ++i) s.cursors[i] = mode == 0 ? &s.events[i] : s.newest[i];
  return BDE_OK;
}
