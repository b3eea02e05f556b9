// The snooker operations of the match record that reach the computer opponent.
#include "match/game/Game.h"
#include "match/links/OpponentLink.h"

// A ballOn of 1 to 6 names one ball, 0 means the balls from 7 up, and other values mean balls 1 to
// 6.
bool Game::ComputerCouldHit(int ballOn, int level) const {
  int balls[kBallDisplayCount];
  int n = 0;
  const int last = h_BallCount < kBallDisplayCount ? h_BallCount - 1 : kBallDisplayCount - 1;
  // Judged on the table before the shot, not after it.
  const auto atRest = [&](int b) { return h_UndoBallStates[b].d_status != BALL_OFF_TABLE; };
  if (ballOn >= 1 && ballOn <= 6) {
    balls[n++] = ballOn;
  } else {
    const int from = ballOn == 0 ? 7 : 1, to = ballOn == 0 ? last : 6;
    for (int b = from; b <= to; ++b)
      if (atRest(b)) balls[n++] = b;
  }
  if (n == 0) return false;
  return links::Opponent().CouldHit(balls, n, level);
}
