#pragma once
// Small reads of the shot and the steps that several game families' rule
// routines share.
#include <cstdint>

#include "match/game/Game.h"
#include "match/rules/GameRules.h"

namespace rules {

// Ball-in-hand behind the head string.
constexpr uint32_t BIH_HEAD = SF_BALL_IN_HAND | SF_BEHIND_LINE;

// The ball mask bit of object ball 1 to 32; none for any other number.
inline uint32_t Bit(int32_t ball) { return ball >= 1 && ball <= 32 ? 1u << (ball - 1) : 0u; }

// The cue ball was scratched, left the table, or is no longer on it.
inline bool CueLeft() {
  const Game& g = *g_Game;
  return g.h_Scratched != 0 || (g_ShotResult.off_table_mask & 1) != 0 ||
         ((g_ShotResult.start_mask & 1) != 0 && (g_ShotResult.on_table_mask & 1) == 0);
}

// An object ball left the table other than into a pocket.
inline bool ObjectOffTable() { return (uint32_t(g_ShotResult.off_table_mask) & ~1u) != 0; }

inline void Foul(int32_t reason) {
  g_Game->h_ResultCode = RESULT_FOUL;
  g_Game->h_ResultDetail = static_cast<uint8_t>(reason);
}

// The sum of the numbers of the object balls 1 to 15, of a set of ballCount,
// that onTable(ball) finds on the table. The rules count the match's table,
// the computer opponent its own copy of it.
template <class OnTable>
int32_t PointsOnTable(int32_t ballCount, OnTable&& onTable) {
  int32_t points = 0;
  for (int32_t b = 1; b <= 15 && b < ballCount; ++b)
    if (onTable(b)) points += b;
  return points;
}

// The opening steps of a shot: the shot counted in the statistics, the rack
// counters reset when resetRack (a break, unless the game's own re-break
// keeps them), the shot's masks and cushion counts read from the result, and
// with spotJumped the object balls that left the table other than into a
// pocket re-spotted.
void OpenShot(bool resetRack, bool spotJumped = true);

// The shot clock ran out: a foul, and on a break ball in hand behind the head
// string.
void ClockFoul(bool brk);

// What a game asks of a shot that pocketed nothing beyond the tests all
// pocket games share.
struct NoPotTests {
  bool cueLeft = false;
  bool offTable = false;
  // The reason of the cue ball gone once a ball was hit.
  int32_t scratchReason = REASON_SCRATCH;
  // Not 0: the first ball hit is not the one the game asks for, a foul of this
  // reason judged after the kitchen.
  int32_t wrongFirstReason = REASON_NONE;
};
// The fouls of a shot that pocketed nothing, in the order the pocket games
// look for them: no ball hit (a scratch when the cue ball left as well), the
// cue ball gone, a shot from the kitchen not played out of it, the game's own
// first-ball test, a ball off the table, no ball to a cushion after the
// contact. The cue ball gone gives ball in hand behind the head string. Sets
// the first foul found and answers true; false for a legal shot.
bool NoPotFoul(const NoPotTests& t);

}  // namespace rules
