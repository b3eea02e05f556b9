#pragma once
// The few game values the simulated shots read: from the context's snapshot
// when it has one, else from the match record.
#include <cstdint>

#include "match/game/Game.h"
#include "opponent/GameSnapshot.h"

struct OppGameValues {
  int32_t gameType = 0;
  int32_t ballCount = 0;  // cue ball included
  uint32_t shotFlags = 0;

  static OppGameValues From(const GameSnapshot* snapshot) {
    OppGameValues v;
    if (snapshot != nullptr) {
      v.gameType = snapshot->gameType;
      v.ballCount = snapshot->ballCount;
      v.shotFlags = static_cast<uint32_t>(snapshot->shotFlags);
    } else if (g_Game != nullptr) {
      v.gameType = g_Game->h_GameType;
      v.ballCount = g_Game->h_BallCount;
      v.shotFlags = g_Game->h_Flags;
    }
    if (v.ballCount < 1) v.ballCount = 1;
    if (v.ballCount > kGeometryBallCount) v.ballCount = kGeometryBallCount;
    return v;
  }
  static constexpr int32_t kGeometryBallCount = 23;
};
