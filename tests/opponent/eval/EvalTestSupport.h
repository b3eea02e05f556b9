#pragma once
// A hand-filled evaluation: a synthetic pool table, an idea, a stroke, the ball
// slots and the simulated-shot record written directly, as a search context
// would leave them after a simulation.
#include <gtest/gtest.h>

#include <cmath>

#include "match/game/Game.h"
#include "opponent/GameSnapshot.h"
#include "opponent/OppPlayShot.h"
#include "opponent/eval/EvalShot.h"
#include "opponent/ideas/Ideas.h"
#include "tests/opponent/OppTestSupport.h"

namespace evaltest {

using namespace opptest;

class EvalTest : public ::testing::Test {
 public:  // the case tables' lambdas fill the record directly
  void SetUp() override {
    geo.SetupTableGeometry(PoolValues());
    for (int32_t i = 0; i < kGeometryBalls; ++i) geo.RemoveBall(i);
    snap = GameSnapshot{};
    stroke = PlannedStroke{};
    profile = OpponentProfile{};
    snap.ballCount = 16;
    snap.gameType = GT_STRAIGHT_POOL;
    snap.playerCount = 2;
    snap.shooter = 0;
    snap.nextPlayer = 1;
    snap.targetScore = 100;
    profile.ideas = CHAMPION_PLAYER_SHOT_IDEAS;
    profile.safety = 1.0;
    ClearShot();
  }
  // The simulated-shot record of a shot that did nothing.
  void ClearShot() {
    shot.pocketedMask = 0;
    shot.firstBall = 0;
    shot.secondBall = 0;
    shot.cushionAfterContact = 0;
    shot.illegalResult = 0;
    shot.qualifyingBall = 0;
    shot.touchedFirstAgain = 0;
    shot.onTableMask = 0;
    shot.pocketedCount = 0;
    shot.firstCushionCosine = 0.0;
    for (auto& p : shot.ballPocket) p = POCKET_NONE;
    for (auto& s : shot.stats) s = OppPlayShot::BallStats{};
    for (auto& n : shot.pointCount) n = 0;
    Raw() = BDEShotResult{};
  }
  // The physics result block the carom rules read (first, second ball, cushions).
  BDEShotResult& Raw() { return const_cast<BDEShotResult&>(shot.Result()); }
  void Pocket(int32_t ball, int32_t pocket) {
    shot.pocketedMask |= 1u << ball;
    shot.ballPocket[ball] = static_cast<uint8_t>(pocket);
    geo.RemoveBall(ball);
  }
  void Hit(int32_t first, bool cushion = true) {
    shot.firstBall = static_cast<uint8_t>(first);
    Raw().first_hit = first;
    shot.cushionAfterContact = cushion ? 1 : 0;
  }
  ShotIdea Idea(int32_t type, int32_t ball, int32_t pocket = POCKET_NONE) const {
    ShotIdea i;
    i.shotType = static_cast<uint8_t>(type);
    i.objectBall = static_cast<uint8_t>(ball);
    i.pocket = static_cast<uint8_t>(pocket);
    return i;
  }
  int32_t Check(const ShotIdea& idea, int32_t mode = 0) {
    eval.SetIdea(idea, stroke);
    return eval.CheckResult(snap, mode);
  }
  // The window of half-angle a around +z (cosine of the limits = cos 2a).
  static Window WindowOfAngle(double angle) { return {Dir(-angle / 2.0), Dir(angle / 2.0)}; }
  double TargetWidth() const { return Geometry::Tables().cornerAimWidth; }

  GameSnapshot snap;
  OpponentProfile profile;
  PlannedStroke stroke;
  Geometry geo;
  OppPlayShot shot{&geo, &snap};
  Ideas ideas{&geo, 64};
  EvalShot eval{&geo, &shot, &ideas};
};

}  // namespace evaltest
