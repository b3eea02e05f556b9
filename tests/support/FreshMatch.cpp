// What the match keeps process-wide, put back before each test: the link
// slots, the match's objects (each test makes its own and installs it as the
// global) and the shot's records.
#include <algorithm>
#include <cstring>

#include "engine/log/LinkRegistry.h"
#include "match/control/AdversaryControl.h"
#include "match/control/Animation.h"
#include "match/control/BallControl.h"
#include "match/control/Control.h"
#include "match/control/GameStates.h"
#include "match/cues/CueIntersect.h"
#include "match/cues/CueManager.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "match/game/GameSpot.h"
#include "match/game/GameStack.h"
#include "match/record/MatchState.h"
#include "match/rules/GameOption.h"
#include "match/rules/GameRules.h"
#include "tests/support/FreshStart.h"

namespace {

void FreshMatch() {
  LinkRegistry::ClearAll();
  ClearMatchStateRefusal();
  g_AdversaryControl = nullptr;
  g_Animation = nullptr;
  g_BallControl = nullptr;
  g_Control = nullptr;
  g_ReplayReturn = GS_AIM;
  g_CueIntersect = nullptr;
  g_CueManager = nullptr;
  std::fill(std::begin(g_BallStates), std::end(g_BallStates), BallDisplayState{});
  g_Game = nullptr;
  g_ShotResult = BDEShotResult{};
  std::memset(g_PlannedShot, 0, sizeof g_PlannedShot);
  g_GameSet = nullptr;
  g_GameSpot = nullptr;
  g_GameStack = nullptr;
  g_GameOption = nullptr;
  g_GameRules = nullptr;
}

const bool g_added = rhtest::AddFreshStart(&FreshMatch);

}  // namespace
