#pragma once
// The current game state and the stack of states to come back to after an
// animation, a momentary view, a dialog, a replay or the computer's turn.
#include <cstdint>

#include "match/game/GameStateName.h"

class GameStack {
 public:
  static constexpr int32_t kCapacity = 1024;

  GameStack();
  virtual ~GameStack();
  GameStack(const GameStack&) = delete;
  GameStack& operator=(const GameStack&) = delete;

  bool IsEmpty() const { return m_Count == 0; }
  // The top entry; the caller checks IsEmpty first.
  int32_t Top() const { return m_Entries[m_Count > 0 ? m_Count - 1 : 0]; }
  // Ignored when the stack is full.
  void Push(int32_t state);
  // The top state, or def when the stack is or runs empty. A stacked GS_ACTION
  // whose animation has ended (Animation::GetAction 0) is dropped, never resumed.
  int32_t Pop(int32_t def);
  // Empty: answers replacement. Otherwise the top entry becomes replacement and
  // keep is answered.
  int32_t ReplaceTop(int32_t keep, int32_t replacement);
  // Follow-up states ("_1", "_2") map to the state they continue.
  static int32_t BaseState(int32_t state);
  void Clear() { m_Count = 0; }
  // Logs the entries, top first.
  void Dump() const;
  int32_t Count() const { return m_Count; }

  // The state the next Control::Run handles; kept by its owners (the game
  // tick, Control, the game procedure, the loaders).
  int32_t currentState = GS_NOOP;

 private:
  int32_t m_Entries[kCapacity] = {};
  int32_t m_Count = 0;
};

extern GameStack* g_GameStack;
