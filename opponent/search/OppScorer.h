#pragma once
// What a search context asks of the shot evaluation for one simulated idea:
// the result check, the scores and the balls-to-win counts. The program's
// contexts score through EvalShot (EvalShotScorer); tests may give a plain one.
#include <cstdint>
#include <memory>

class Geometry;
class Ideas;
class OppPlayShot;
struct GameSnapshot;
struct OpponentProfile;
struct PlannedStroke;
struct ShotIdea;

class OppScorer {
 public:
  virtual ~OppScorer() = default;
  // Copies the idea and stroke; score 0, tie value 1000, the rest 0.
  virtual void SetIdea(const ShotIdea& idea, const PlannedStroke& stroke) = 0;
  // 0 the shooter keeps the table, 1 the turn passes legally, -1 unwanted.
  virtual int32_t CheckResult(const GameSnapshot& snap, int32_t mode) = 0;
  virtual void ScoreFoulKick(const GameSnapshot& snap) = 0;
  virtual void ScoreUnplayed(const GameSnapshot& snap, int32_t type) = 0;
  virtual void Evaluate(const OpponentProfile& profile, const ShotIdea& idea, const PlannedStroke& stroke,
                        const GameSnapshot& snap, int32_t result, int32_t mode) = 0;
  // Balls (or points) each side still needs: {shooter, opponent}.
  virtual void CountBallsToWin(const GameSnapshot& snap, int32_t* shooter, int32_t* opponent) = 0;

  double score = 0.0;
  double tieValue = 1000.0;
  double makeFigure = 0.0;
  double positionValue = 0.0;
  double executionFactor = 0.0;
};

// Makes the scorer of one context on that context's objects.
using OppScorerFactory = std::unique_ptr<OppScorer> (*)(Geometry* geometry, OppPlayShot* play, Ideas* ideas);
