// The workers of contexts 1 to count - 1 and the early end of a search.
#include <cstdio>

#include "engine/log/geMessageLogger.h"
#include "engine/thread/geEvent.h"
#include "engine/thread/geThread.h"
#include "match/game/Game.h"
#include "opponent/ideas/Ideas.h"
#include "opponent/search/Opponent.h"

namespace {

constexpr double kAlways = -1.0;  // the stage that always ends the search
// Returned for a stage that may not stop the search, whatever the score.
constexpr double kNever = 1e300;

// The score a stage must beat; kNever for stages not listed.
double StageThreshold(int32_t type, int32_t stage, int32_t generatorResult, bool flag2) {
  // With flag2 set, stages after the given one lose their threshold, the kAlways stage included.
  // In nine-ball, stage 7 then gives kNever instead of 0.75, and the plan runs on until the
  // generator reports stage -1.
  const auto above = [&](int32_t last) { return flag2 && stage > last; };
  switch (type) {
    case GT_STRAIGHT_POOL:
    case GT_BASIC_POCKET:
    case GT_BOWLLIARDS:
      // Stage 0 is in neither this range nor the switch, so it gives kNever.
      if (stage >= 1 && stage <= 15) return 1.0;
      switch (stage) {
        case 16:
          return 0.75;
        case 17:
        case 18:
          return 0.6;
        case 19:
          return 0.5;
        case 20:
          return 0.3;
        case 21:
          return 0.25;
        case 22:
        case 23:
        case 24:
          return 0.2;
        case 25:
          return 0.1;
        case 26:
          return 0.001;
        case 27:
          return kAlways;
        default:
          return kNever;
      }
    case GT_NINE_BALL:
    case GT_ROTATION:
    case GT_TEN_BALL:
    case GT_SIX_BALL:
    case GT_THREE_BALL:
      if (above(6)) return kNever;
      if (stage == 0) return 2.0;
      // The generator's result counts only here: a best score of 1.2 is enough at stage 3 when the
      // result is 0, but not when it is nonzero.
      if (stage >= 1 && stage <= 6) return generatorResult != 0 ? 1.5 : 1.0;
      switch (stage) {
        case 7:
          return 0.75;
        case 8:
          return 0.65;
        case 9:
          return 0.55;
        case 10:
          return 0.5;
        case 11:
        case 12:
          return 0.3;
        case 13:
          return 0.2;
        case 14:
          return 0.05;
        case 15:
          return 0.001;
        case 16:
          return kAlways;
        default:
          return kNever;
      }
    case GT_BANK_POOL:
      // The bars are very low here: a best score of 0.005 fails at stage 0 (0.01) and passes at
      // stage 1 (0.001).
      switch (stage) {
        case 0:
          return 0.01;
        case 1:
          return 0.001;
        case 2:
          return 0.0001;
        case 3:
          return kAlways;
        default:
          return kNever;
      }
    case GT_FIFTEEN_BALL:
      if (above(16)) return kNever;
      if (stage == 1 || stage == 16) return 1.0;
      if (stage >= 2 && stage <= 15) return 1.5;
      switch (stage) {
        case 17:
          return 0.5;
        case 18:
          return 0.4;
        case 19:
        case 20:
          return 0.3;
        case 21:
          return 0.2;
        case 22:
          return 0.01;
        case 23:
          return 0.001;
        case 24:
          return kAlways;
        default:
          return kNever;
      }
    case GT_HONOLULU: {
      static const double t[] = {1.0, 0.75, 0.5, 0.1, 0.01, 0.001, 0.0001, kAlways};
      // The range test guards the array, which has one entry for each of the stages 0 to 7.
      return stage >= 0 && stage <= 7 ? t[stage] : kNever;
    }
    case GT_CRIBBAGE:
      if (above(15)) return kNever;
      // Stage 0 has a threshold here, while in the eight-ball games below it falls through to
      // kNever.
      if (stage >= 0 && stage <= 14) return 1.0;
      switch (stage) {
        case 15:
          return 0.75;
        case 16:
          return 0.65;
        case 17:
          return 0.55;
        case 18:
          return 0.45;
        case 19:
          return 0.4;
        case 20:
        case 21:
          return 0.2;
        case 22:
        case 23:
          return 0.1;
        case 24:
          return 0.001;
        case 25:
          return kAlways;
        default:
          return kNever;
      }
    case GT_SNOOKER:
      // The bar rises before it falls: a best score of 1.3 passes at stages 1 to 6, fails at 7 to
      // 9 and passes again at 10.
      if (stage >= 1 && stage <= 6) return 1.25;
      if (stage >= 7 && stage <= 9) return 1.5;
      switch (stage) {
        case 10:
          return 1.0;
        case 11:
          return 0.75;
        case 12:
        case 13:
        case 14:
          return 0.5;
        case 15:
          return 0.1;
        case 16:
          return 0.05;
        case 17:
          return 0.01;
        case 18:
          return 0.001;
        case 19:
          return kAlways;
        default:
          return kNever;
      }
    case GT_EIGHT_BALL_US2:
    case GT_EIGHT_BALL_US_BAR:
    case GT_PUB_OLD_2:
    case GT_EIGHT_BALL_WORLD:
    case GT_PUB_OLD_1:
    case GT_PUB_WORLD:
    case GT_BLACK_BALL:
      if (above(14)) return kNever;
      if (stage >= 1 && stage <= 14) return 2.0;
      switch (stage) {
        case 15:
          return 0.75;
        case 16:
          return 0.65;
        case 17:
          return 0.6;
        case 18:
          return 0.5;
        case 19:
        case 20:
          return 0.3;
        case 21:
          return 0.2;
        case 22:
          return 0.01;
        case 23:
          return 0.001;
        case 24:
          return kAlways;
        default:
          return kNever;
      }
    default:
      return kNever;
  }
}

}  // namespace

// SearchStep asks this after PickBest, with the stage just played, so m_BestScore already holds
// the merged result of all contexts. A 1 ends the stages for the current cue ball placement; the
// whole search ends only once the current group of up to three placements, or the whole list, is
// used up.
int32_t Opponent::IsGoodEnough(int32_t stage, int32_t generatorResult) const {
  // BuildSnapshot gives every context the same snapshot, so context 0 can speak for all.
  const int32_t type = m_Contexts[0]->snapshot.gameType;
  const bool flag2 = (m_Contexts[0]->snapshot.shotFlags & 0x2) != 0;
  const double t = StageThreshold(type, stage, generatorResult, flag2);
  if (t == kAlways) return 1;
  if (t == kNever) return 0;
  // The score must be strictly higher. ResetBest starts it at 0, so without a scoring shot only a
  // kAlways stage passes.
  return t < m_BestScore ? 1 : 0;
}

// ---- workers

uint32_t Opponent::WorkerMain(void* parameter) {
  const WorkerStart* start = static_cast<const WorkerStart*>(parameter);
  start->owner->WorkerLoop(start->index);
  return 0;
}

// One round runs per event: SearchStep deals the ideas, raises the busy flag and sets the event;
// the worker plays its list and lowers the flag. In between, the context belongs to the worker and
// the main thread must leave its ideas alone.
void Opponent::WorkerLoop(int32_t i) {
  OpponentContext& c = *m_Contexts[i];
  geEvent& event = *m_Events[i];
  for (;;) {
    event.Wait(geThread::kInfinite);
    // StopThreads uses the same event to wake a worker for its exit, so the run flag is read
    // before any idea is touched.
    if (m_Run[i].load(std::memory_order_acquire) == 0) break;
    // SearchStep has raised this flag before setting the event; otherwise it could see an idle
    // worker that had not woken yet and merge too early.
    m_Busy[i].store(1, std::memory_order_relaxed);
    m_Wakeups[i].fetch_add(1, std::memory_order_relaxed);
    geLogPrintf(g_MessageLogger, 0, 10, "Thread %d with %d shotIdeas", i, c.IdeaList().IdeaCount());
    // The run flag is read again between ideas, so a stop drops the rest of the list.
    while (c.ideaIndex < c.IdeaList().IdeaCount() && m_Run[i].load(std::memory_order_acquire) != 0) {
      c.TryIdea(c.IdeaList().Idea(c.ideaIndex));
      ++c.ideaIndex;
    }
    geLogPrintf(g_MessageLogger, 0, 10, "Thread %d stop", i);
    // Last: the main thread reads this context once it sees the flag clear.
    m_Busy[i].store(0, std::memory_order_release);
  }
}

// Runs at the start of each search. Workers already running are kept, and only slots with a clear
// run flag are started, so a failed start is tried again next time. Slot 0 has no worker because
// the main thread plays context 0.
void Opponent::StartThreads() {
  m_Threads[0].reset();
  m_Events[0].reset();
  m_Run[0].store(0, std::memory_order_release);
  for (int32_t i = 1; i < m_Count; ++i) {
    if (m_Run[i].load(std::memory_order_acquire) != 0) continue;
    char name[64];
    std::snprintf(name, sizeof(name), "CO - %d", i);
    // The event must exist before the thread, since WorkerLoop takes a reference to it on entry.
    m_Events[i] = std::make_unique<geEvent>();
    m_Events[i]->Create(name);
    m_Busy[i].store(0, std::memory_order_release);
    m_Run[i].store(1, std::memory_order_release);
    // The thread receives the address of this entry and may read it after this function has
    // returned, so it cannot be a local.
    m_Starts[i] = WorkerStart{this, i};
    m_Threads[i] = std::make_unique<geThread>();
    if (m_Threads[i]->Create(2, &m_Starts[i], &Opponent::WorkerMain, name) != 0) {
      // No worker: its share waits for ever, so the search runs without it.
      m_Run[i].store(0, std::memory_order_release);
      // Deal still gives this context ideas; SearchStep sees the clear run flag and plays them on
      // the main thread.
      m_Threads[i].reset();
      m_Events[i].reset();
    }
  }
}

// Works in two passes: all workers are told to stop before the first is waited for, so they finish
// their current ideas side by side.
void Opponent::StopThreads() {
  for (int32_t i = 1; i < m_Count; ++i) {
    if (m_Run[i].load(std::memory_order_acquire) == 0) continue;
    // The flag is cleared before the event is set; in the other order a worker could wake, still
    // see 1 and go back to waiting for good.
    m_Run[i].store(0, std::memory_order_release);
    if (m_Events[i] != nullptr) m_Events[i]->Set();
  }
  // Each worker is joined before its event, thread and context go away; a
  // worker inside an idea stops after that idea.
  for (int32_t i = 1; i < m_Count; ++i) {
    if (m_Threads[i] != nullptr) m_Threads[i]->Wait();
    m_Threads[i].reset();
    if (m_Events[i] != nullptr) m_Events[i]->Close();
    m_Events[i].reset();
    // A worker that leaves right after waking never lowers its busy flag, and SearchStep would
    // wait on it in a later search.
    m_Busy[i].store(0, std::memory_order_release);
  }
}
