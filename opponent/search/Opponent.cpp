/*
 * Builds and tears down the computer player's contexts, answers the match's queries about the
 * planned shot and the profiles, and runs the byte stack of the search. Queries read m_Planned and
 * m_Chosen and copy them out, so a caller sees the plan as it stood at the call. The stack is a
 * fixed buffer filled from its top downwards, and none of its methods takes a lock.
 */
#include "opponent/search/Opponent.h"

#include <algorithm>
#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "engine/thread/geEvent.h"
#include "engine/thread/geThread.h"
#include "match/cues/CueIntersect.h"
#include "match/game/Game.h"
#include "match/links/AimAidsLink.h"
#include "match/links/PlayersLink.h"
#include "opponent/ideas/Ideas.h"

Opponent* g_Opponent = nullptr;

Opponent::Opponent(int32_t processorCount, OppScorerFactory factory) {
  m_Count = std::clamp(processorCount, 2, kMaxContexts);
  for (int32_t i = 0; i < m_Count; ++i) {
    // Context 0 can hold a whole batch of 1024 ideas; the others get an even share plus m_Count
    // spare places, for example 8 + 1024 / 8 = 136 with eight contexts.
    const int32_t capacity = i == 0 ? kIdeaBatch : m_Count + kIdeaBatch / m_Count;
    m_Contexts[i] = new OpponentContext(this, i, capacity, factory);
  }
  m_Chosen.shotType = kNoIdea;
  ScaleTenFootBreaks();
  g_Opponent = this;
}

Opponent::~Opponent() {
  if (m_Prepared) SetPrepared(0);
  // The workers use the contexts, so they must have stopped before the contexts are deleted.
  StopThreads();
  DeleteContexts();
  if (g_Opponent == this) g_Opponent = nullptr;
}

void Opponent::SetPrepared(int32_t prepared) {
  m_Prepared = prepared;
  links::AimAids().SetSearchInProgress(prepared != 0);
}

void Opponent::DeleteContexts() {
  for (OpponentContext*& c : m_Contexts) {
    delete c;
    c = nullptr;
  }
}

// ---- the link

void Opponent::SetShooterRoster(int player) {
  // The shooter's players-database record names the computer player to use.
  if (m_Kibitz || player < 0) return;
  const int id = links::Players().DatabaseId(player);
  // 0xFFFFFFFF marks a profile without a database record. Without that test a DatabaseId of -1
  // would match it, since both become -1 as int. When nothing matches, the current profile stays.
  for (size_t i = 0; i < m_Profiles.size(); ++i)
    if (static_cast<int>(m_Profiles[i].id) == id && m_Profiles[i].id != 0xFFFFFFFFu) {
      m_ProfileIndex = static_cast<int16_t>(i);
      return;
    }
}

int Opponent::GetPlannedShot(uint8_t* out, int size) {
  if (out == nullptr || size <= 0) return 0;
  // The record's first bytes: shot type, pocket, object ball, second ball.
  const int n = std::min<int>(size, static_cast<int>(sizeof(ShotIdea)));
  std::memcpy(out, &m_Chosen, static_cast<size_t>(n));
  return n;
}

const double* Opponent::GetAimView() {
  static_assert(sizeof(PlannedStroke) == PLAN_VALUES * sizeof(double), "the plan is ten doubles");
  std::memcpy(m_PlanView, &m_Planned, sizeof(m_PlanView));
  return m_PlanView;
}

// The plan is flat: its y is the third coordinate of the point, and the second is dropped.
void Opponent::SetPlannedCueBallPosition(const double point[3]) {
  m_Planned.cueBallX = point[0];
  m_Planned.cueBallY = point[2];
}

int Opponent::ProfileRating(int profile, int gameType) {
  if (profile < 0 || profile >= ProfileCount()) return 0;
  const OpponentProfile& p = m_Profiles[static_cast<size_t>(profile)];
  if (PlayersDatabase() != nullptr && p.id != 0xFFFFFFFFu) {
    const int32_t r = PlayersDatabase()->Rating(static_cast<int32_t>(p.id), gameType);
    if (r > 0) return r;
  }
  return StartingRating(p.ideas);
}

void Opponent::SelectProfile(int profile) {
  if (profile >= 0 && profile < ProfileCount()) m_ProfileIndex = static_cast<int16_t>(profile);
}

// ---- search stack

uint8_t* Opponent::PushBytes(const void* source, int32_t length) {
  // The pointer is also the number of free bytes, so it alone tells whether the block fits.
  if (length < 0 || length > m_StackPointer) {
    geLogPrintf(g_MessageLogger, 0, 0, "Error C.O. stack overflow, %d bytes", length);
    return nullptr;
  }
  m_StackPointer -= length;
  std::memcpy(m_Stack + m_StackPointer, source, static_cast<size_t>(length));
  m_StackDeepest = std::max(m_StackDeepest, kSearchStackBytes - m_StackPointer);
  return m_Stack + m_StackPointer;
}

void Opponent::PopBytes(void* destination, int32_t length) {
  if (length < 0 || m_StackPointer + length > kSearchStackBytes) return;
  std::memcpy(destination, m_Stack + m_StackPointer, static_cast<size_t>(length));
  m_StackPointer += length;
}

// Drops everything pushed after the block at this address, then pops the block. After pushes of
// 1000 and 500 bytes the pointer is 10788; restoring the first block moves it to 11288, and the
// pop to 12288.
void Opponent::RestoreBytes(void* destination, int32_t length, uint8_t* address) {
  if (address == nullptr || address < m_Stack || address + length > m_Stack + kSearchStackBytes) return;
  m_StackPointer = static_cast<int32_t>(address - m_Stack);
  PopBytes(destination, length);
}

void Opponent::CheckStack() const {
  if (!IsStackEmpty())
    geLogPrintf(g_MessageLogger, 0, 0, "Error C.O. stack wrong after shot finished, orig = %x, current = %x",
                static_cast<unsigned>(kSearchStackBytes), static_cast<unsigned>(m_StackPointer));
}
