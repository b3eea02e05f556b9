#pragma once
// One search context of the computer opponent: its own table model, idea
// list, speed model, aim refinement, shot player, scorer and cue clearance,
// the game snapshot, the working and best strokes and its counters. Context
// i simulates on physics row i + 2; it runs on the main thread (context 0)
// or on worker i and touches nothing of the other contexts.
#include <cstdint>
#include <memory>

#include "opponent/GameSnapshot.h"
#include "opponent/geometry/PlannedStroke.h"
#include "opponent/geometry/ShotIdea.h"
#include "opponent/search/OppScorer.h"
#include "physics/bdeRecords.h"

class CueIntersect;
class Geometry;
class Ideas;
class MoreShot;
class Opponent;
class OppPlayShot;
class Shot;

constexpr uint8_t kNoIdea = 255;

struct ContextCounters {
  int32_t shotsTried = 0;
  int32_t ideasTried = 0;
  int32_t shotsAssessed = 0;
  int32_t buttAdjustments = 0;
};

class OpponentContext {
 public:
  OpponentContext(Opponent* owner, int32_t index, int32_t capacity, OppScorerFactory factory);
  ~OpponentContext();
  OpponentContext(const OpponentContext&) = delete;
  OpponentContext& operator=(const OpponentContext&) = delete;

  // Plans, plays and scores every speed step of one idea; keeps the best.
  void TryIdea(const ShotIdea& idea);
  void LoadStroke();
  int32_t SpeedSteps();
  void EvaluateIdea();
  int32_t TestIdea(bool requireKickRails);
  void KeepIfBest();
  // Score 0, tie value 1000, no best idea, counters 0.
  void ResetBest();
  // Raises the working stroke's butt angle over obstacles with `clearance`
  // (this context's own when null); it may lower the vertical offset.
  void RaiseButt(CueIntersect* clearance = nullptr);
  // The same for any stroke over a Geometry's ball slots.
  // The tip rises only as far as `stick` (when given) stays clear of a miscue.
  static void RaiseButt(PlannedStroke& stroke, const Geometry& geometry, CueIntersect& clearance,
                        const BDEStickSpec* stick = nullptr);
  // Sets the current cue's physics stick on this context's row and keeps it
  // for the clearance.
  void SetStickSpec();
  const BDEStickSpec& StickSpec() const { return m_StickSpec; }

  Geometry& Geo() { return *m_Geometry; }
  Ideas& IdeaList() { return *m_Ideas; }
  Shot& SpeedModel() { return *m_Shot; }
  MoreShot& Refiner() { return *m_MoreShot; }
  OppPlayShot& Player() { return *m_PlayShot; }
  OppScorer* Scorer() { return m_Scorer.get(); }
  CueIntersect& Clearance() { return *m_Clearance; }

  GameSnapshot snapshot{};
  ShotIdea idea{};      // the idea being tried (SpeedSteps rescales its steps)
  ShotIdea evalIdea{};  // the copy handed to the evaluation
  PlannedStroke stroke{};
  int32_t ideaIndex = 0;
  int32_t row = 2;
  int32_t index = 0;

  PlannedStroke bestStroke{};
  ShotIdea bestIdea{};
  double bestScore = 0.0;
  double bestTie = 1000.0;
  double bestMake = 0.0;
  double bestPosition = 0.0;
  double bestExecution = 0.0;
  ContextCounters counters{};

 private:
  Opponent* m_Owner;
  std::unique_ptr<Geometry> m_Geometry;
  std::unique_ptr<Ideas> m_Ideas;
  std::unique_ptr<Shot> m_Shot;
  std::unique_ptr<MoreShot> m_MoreShot;
  std::unique_ptr<OppPlayShot> m_PlayShot;
  std::unique_ptr<OppScorer> m_Scorer;
  std::unique_ptr<CueIntersect> m_Clearance;
  BDEStickSpec m_StickSpec{};
};
