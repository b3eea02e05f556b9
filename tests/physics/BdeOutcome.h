#pragma once
// What a shot leaves in a slot, compared exactly: every reported event of every
// ball, the shot result and the final code. The determinism and the
// object-search tests both judge two runs of one shot by it.
#include <cstring>
#include <string>
#include <vector>

#include "physics/bde.h"

namespace bdetest {

struct Outcome {
  int32_t rc = 0;
  std::vector<std::vector<BDEEventOut>> events;
  BDEShotResult result{};
};

inline bool Same(const BDEEventOut& a, const BDEEventOut& b) {
  bool same = a.time == b.time && a.state == b.state && a.kind == b.kind && a.cat == b.cat &&
              a.index == b.index && a.impact_speed == b.impact_speed;
  for (int i = 0; i < 3; ++i) same = same && a.location[i] == b.location[i];
  for (int i = 0; i < 4; ++i) same = same && a.orientation[i] == b.orientation[i];
  return same;
}

// The first difference between two outcomes, or an empty string.
inline std::string Difference(const Outcome& a, const Outcome& b) {
  if (a.rc != b.rc) return "result code " + std::to_string(a.rc) + " vs " + std::to_string(b.rc);
  if (std::memcmp(&a.result, &b.result, sizeof a.result) != 0) return "shot result";
  for (size_t ball = 0; ball < a.events.size(); ++ball) {
    if (a.events[ball].size() != b.events[ball].size())
      return "ball " + std::to_string(ball) + ": " + std::to_string(a.events[ball].size()) + " vs " +
             std::to_string(b.events[ball].size()) + " events";
    for (size_t i = 0; i < a.events[ball].size(); ++i)
      if (!Same(a.events[ball][i], b.events[ball][i]))
        return "ball " + std::to_string(ball) + " event " + std::to_string(i) + " at " +
               std::to_string(a.events[ball][i].time) + " vs " + std::to_string(b.events[ball][i].time);
  }
  return {};
}

// The shot simulated to its end in the slot (its event spec already set), and read back.
inline Outcome Simulate(uint32_t slot, const std::vector<BDEBallInit>& balls, const BDEStickVelocity& stick) {
  Outcome out;
  out.rc = bde_gen_first_event(slot, (int32_t)balls.size(), balls.data(), &stick);
  for (int i = 0; i < 20000 && out.rc == BDE_OK; ++i) out.rc = bde_gen_next_events(slot);
  out.events.resize(balls.size());
  for (int ball = 0; ball < (int)balls.size(); ++ball) {
    BDEEventOut e{};
    for (int32_t rc = bde_get_first_event(slot, ball, &e); rc == BDE_OK; rc = bde_get_next_event(slot, &e))
      out.events[ball].push_back(e);
  }
  bde_get_shot_result(slot, &out.result);
  return out;
}

// A ball at rest on the bed.
inline BDEBallInit At(double x, double z) {
  BDEBallInit b{};
  b.state = STOPPED;
  b.location[0] = x;
  b.location[2] = z;
  b.orientation[0] = 1.0;
  return b;
}

}  // namespace bdetest
