/*
 * Adapts an EvalShot to the interface a search context scores through. Calls that set, check or
 * score an idea go to m_Eval, and Copy then mirrors its results into the base class fields, so a
 * caller can read them right after the call. The balls-to-win counts go out through pointers
 * instead.
 */
#include "opponent/search/EvalShotScorer.h"

void EvalShotScorer::Copy() {
  score = m_Eval.Score();
  tieValue = m_Eval.TieValue();
  makeFigure = m_Eval.MakeFigureResult();
  positionValue = m_Eval.PositionValueResult();
  executionFactor = m_Eval.ExecutionFactor();
}

void EvalShotScorer::SetIdea(const ShotIdea& idea, const PlannedStroke& stroke) {
  m_Eval.SetIdea(idea, stroke);
  Copy();
}

int32_t EvalShotScorer::CheckResult(const GameSnapshot& snap, int32_t mode) {
  const int32_t r = m_Eval.CheckResult(snap, mode);
  Copy();
  return r;
}

void EvalShotScorer::ScoreFoulKick(const GameSnapshot& snap) {
  m_Eval.ScoreFoulKick(snap);
  Copy();
}

void EvalShotScorer::ScoreUnplayed(const GameSnapshot& snap, int32_t type) {
  m_Eval.ScoreUnplayed(snap, type);
  Copy();
}

void EvalShotScorer::Evaluate(const OpponentProfile& profile, const ShotIdea& idea,
                              const PlannedStroke& stroke, const GameSnapshot& snap, int32_t result,
                              int32_t mode) {
  m_Eval.Evaluate(profile, idea, stroke, snap, result, nullptr, mode);
  Copy();
}

void EvalShotScorer::CountBallsToWin(const GameSnapshot& snap, int32_t* shooter, int32_t* opponent) {
  // Must run before the two getters, which read its counts. No Copy follows, so the score fields
  // keep their values.
  m_Eval.CountBallsToWin(snap);
  *shooter = m_Eval.ShooterCount();
  *opponent = m_Eval.OpponentCount();
}

std::unique_ptr<OppScorer> MakeEvalShotScorer(Geometry* geometry, OppPlayShot* play, Ideas* ideas) {
  return std::make_unique<EvalShotScorer>(geometry, play, ideas);
}
