/*
 * Holds the shared table of ball display records, zeroed at start so that each ball begins as
 * BALL_OFF_TABLE, and writes records to the message log. Both dump functions check their input and
 * pass each ball to one printer.
 */
#include "match/game/BallDisplayState.h"

#include "engine/log/geMessageLogger.h"
#include "match/game/Game.h"

BallDisplayState g_BallStates[kBallDisplayCount] = {};

namespace {

void DumpOne(const BallDisplayState& s, int ball, bool exact) {
  geLogPrintf(g_MessageLogger, 0, 0, "Display State ball %d", ball);
  geLogPrintf(g_MessageLogger, 0, 0, "d_loc = %2.12lf, %2.12lf, %2.12lf", s.d_loc[0], s.d_loc[1], s.d_loc[2]);
  // Hexadecimal floating point shows the exact stored value, which twelve decimals can round away.
  if (exact) geLogPrintf(g_MessageLogger, 0, 0, "d_loc = %la, %la, %la", s.d_loc[0], s.d_loc[1], s.d_loc[2]);
  // w and x, then z before y: the order this dump has always had.
  geLogPrintf(g_MessageLogger, 0, 0, "d_orient = %lf, %lf, %lf, %lf", s.d_orient[0], s.d_orient[1],
              s.d_orient[3], s.d_orient[2]);
  geLogPrintf(g_MessageLogger, 0, 0, "d_color = %d", s.d_color);
  geLogPrintf(g_MessageLogger, 0, 0, "d_patt = %d", s.d_patt);
  geLogPrintf(g_MessageLogger, 0, 0, "d_status = %d", s.d_status);
  geLogPrintf(g_MessageLogger, 0, 0, "d_change = %d", s.d_change);
}

}  // namespace

void DumpBallDisplayStates(const BallDisplayState* states) {
  if (!states) return;
  // Without a game the full array is dumped. The clamps keep the loop inside it: a count of 30
  // dumps 23 balls, -1 none.
  int count = g_Game ? g_Game->h_BallCount : kBallDisplayCount;
  if (count < 0) count = 0;
  if (count > kBallDisplayCount) count = kBallDisplayCount;
  for (int i = 0; i < count; ++i) DumpOne(states[i], i, false);
}

void DumpBallDisplayState(const BallDisplayState* states, int ball) {
  if (!states || ball < 0 || ball >= kBallDisplayCount) return;
  DumpOne(states[ball], ball, true);
}
