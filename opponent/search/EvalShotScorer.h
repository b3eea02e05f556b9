/*
 * Declares the scorer that holds one EvalShot by value and a factory for it.
 */
#pragma once
// The program's scorer of a search context: the context's EvalShot.
#include <memory>

#include "opponent/eval/EvalShot.h"
#include "opponent/search/OppScorer.h"

class EvalShotScorer : public OppScorer {
 public:
  EvalShotScorer(Geometry* geometry, OppPlayShot* play, Ideas* ideas) : m_Eval(geometry, play, ideas) {}

  void SetIdea(const ShotIdea& idea, const PlannedStroke& stroke) override;
  int32_t CheckResult(const GameSnapshot& snap, int32_t mode) override;
  void ScoreFoulKick(const GameSnapshot& snap) override;
  void ScoreUnplayed(const GameSnapshot& snap, int32_t type) override;
  void Evaluate(const OpponentProfile& profile, const ShotIdea& idea, const PlannedStroke& stroke,
                const GameSnapshot& snap, int32_t result, int32_t mode) override;
  void CountBallsToWin(const GameSnapshot& snap, int32_t* shooter, int32_t* opponent) override;

  // Work done directly on this reference does not reach the inherited score fields until a later
  // forwarded call runs Copy.
  EvalShot& Eval() { return m_Eval; }

 private:
  void Copy();
  EvalShot m_Eval;
};

// The signature has to match OppScorerFactory, as InstallOpponent hands this function to Opponent.
std::unique_ptr<OppScorer> MakeEvalShotScorer(Geometry* geometry, OppPlayShot* play, Ideas* ideas);
