#pragma once
// Small reads of the shot that several game families' rule routines share.
#include <cstdint>

#include "match/game/Game.h"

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

}  // namespace rules
