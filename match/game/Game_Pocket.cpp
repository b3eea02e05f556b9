// Table reads and the frame sheet of the pocket games judged by made balls,
// points or pins.
#include "engine/log/geMessageLogger.h"
#include "match/game/Game.h"
#include "match/game/GameSpot.h"

uint32_t Game::ObjectBallsOnTable() const {
  const int n = h_BallCount > kBallDisplayCount ? kBallDisplayCount : h_BallCount;
  uint32_t mask = 0;
  for (int b = 1; b < n && b <= 32; ++b)
    if (g_BallStates[b].d_status != BALL_OFF_TABLE) mask |= 1u << (b - 1);
  return mask;
}

void Game::RespotPocketedBalls() {
  if (g_GameSpot == nullptr) return;
  const int n = h_BallCount > kBallDisplayCount ? kBallDisplayCount : h_BallCount;
  for (int b = 1; b < n && b <= 32; ++b)
    if ((h_Pocketed >> (b - 1) & 1u) && g_BallStates[b].d_status == BALL_OFF_TABLE) g_GameSpot->SpotBall(b);
}

BowlFrame* Game::CurrentBowlFrame(int side) {
  if (side < 0 || side >= kMaxPlayers) return nullptr;
  if (h_BallsOwed[side] >= kFrameSheetFrames) {
    // Only a damaged or foreign record gets here: play on in the last record.
    geLogPrintf(g_MessageLogger, 0, 0,
                "Game::CurrentBowlFrame - frame %d of side %d is outside the sheet, using %d",
                int(h_BallsOwed[side]), side, kFrameSheetFrames - 1);
    h_BallsOwed[side] = kFrameSheetFrames - 1;
  }
  return &h_FrameSheet[side][h_BallsOwed[side]];
}
