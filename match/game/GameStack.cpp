/*
 * Keeps a bounded last-in, first-out list of states to resume, where taking one back skips actions
 * that have already ended and currentState is left for the caller to set.
 */
#include "match/game/GameStack.h"

#include "engine/log/geMessageLogger.h"
#include "match/control/Animation.h"

GameStack* g_GameStack = nullptr;

GameStack::GameStack() = default;

GameStack::~GameStack() {
  // Only the registered instance clears the global, so deleting another stack leaves it alone.
  if (g_GameStack == this) g_GameStack = nullptr;
}

void GameStack::Push(int32_t state) {
  if (m_Count >= kCapacity) return;
  m_Entries[m_Count++] = state;
}

int32_t GameStack::Pop(int32_t def) {
  while (m_Count > 0) {
    const int32_t state = m_Entries[--m_Count];
    if (state != GS_ACTION) return state;
    // A running action ends the search; with no g_Animation each GS_ACTION is dropped.
    if (g_Animation != nullptr && g_Animation->GetAction() != 0) return state;
  }
  return def;
}

int32_t GameStack::ReplaceTop(int32_t keep, int32_t replacement) {
  if (m_Count == 0) return replacement;
  m_Entries[m_Count - 1] = replacement;
  return keep;
}

int32_t GameStack::BaseState(int32_t state) {
  switch (state) {
    case GS_VIEW_1:
      return GS_VIEW;
    case GS_AIM_1:
    case GS_AIM_2:
      return GS_AIM;
    case GS_SHOOT_1:
      return GS_SHOOT;
    case GS_BALL_IN_HAND_1:
      return GS_BALL_IN_HAND;
    default:
      return state;
  }
}

void GameStack::Dump() const {
  if (m_Count == 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "Game stack is empty");
    return;
  }
  for (int32_t i = m_Count - 1; i >= 0; --i)
    geLogPrintf(g_MessageLogger, 0, 5, "Stack[%d] = %s", i, GameStateName(m_Entries[i]));
}
