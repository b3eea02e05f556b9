#pragma once
// The computer's search on a real table with a match record of its own and a
// plain scorer (pots score by what they leave, a cue-ball pot is unwanted), so
// that the frame is tested apart from the evaluation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/math/geRandom.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "opponent/OppPlayShot.h"
#include "opponent/geometry/Geometry.h"
#include "opponent/ideas/Ideas.h"
#include "opponent/search/OppScorer.h"
#include "opponent/search/Opponent.h"
#include "tests/opponent/OppTestSupport.h"

// The ideas module's tables, which context 0's enumeration writes and every
// evaluation reads.
int8_t* IdeasClusterCodes();
uint16_t* IdeasBallClasses();
int32_t* IdeasSpotRegionCount();

namespace searchtest {

// Pots of the planned ball score 1 + 1 / (1 + the cue ball's path length);
// a pot of the cue ball is unwanted; anything else passes the turn at 0.01.
class PlainScorer : public OppScorer {
 public:
  explicit PlainScorer(OppPlayShot* play) : m_Play(play) {}
  void SetIdea(const ShotIdea& idea, const PlannedStroke&) override {
    m_Idea = idea;
    score = 0.0;
    tieValue = 1000.0;
    makeFigure = positionValue = executionFactor = 0.0;
  }
  int32_t CheckResult(const GameSnapshot&, int32_t) override {
    if (m_Play->pocketedMask & 1u) return -1;
    return (m_Play->pocketedMask & (1u << m_Idea.objectBall)) ? 0 : 1;
  }
  void ScoreFoulKick(const GameSnapshot&) override { score = 0.001; }
  void ScoreUnplayed(const GameSnapshot&, int32_t) override { score = 0.0005; }
  void Evaluate(const OpponentProfile&, const ShotIdea&, const PlannedStroke&, const GameSnapshot&,
                int32_t result, int32_t) override {
    score = result == 0 ? 1.0 + 1.0 / (1.0 + m_Play->stats[0].pathLength) : 0.01;
    tieValue = 0.5;
    makeFigure = score;
  }
  void CountBallsToWin(const GameSnapshot&, int32_t* shooter, int32_t* opponent) override {
    *shooter = balls;
    *opponent = balls;
  }
  static int32_t balls;

 private:
  OppPlayShot* m_Play;
  ShotIdea m_Idea{};
};
inline int32_t PlainScorer::balls = 0;

inline std::unique_ptr<OppScorer> MakePlain(Geometry*, OppPlayShot* play, Ideas*) {
  return std::make_unique<PlainScorer>(play);
}

// A match record on the HardTimes table, every ball off the table.
class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    opptest::LoadRealTable("HardTimes");
    game = std::make_unique<Game>();
    g_Game = game.get();
    for (BallDisplayState& b : g_BallStates) {
      b = BallDisplayState{};
      b.d_orient[0] = 1.0;
    }
    game->h_GameType = GT_STRAIGHT_POOL;
    game->h_BallCount = 16;
    game->h_PlayerCount = 2;
    game->h_Shooter = 0;
    game->h_Flags = 0;
    game->h_CalledBall = -1;
    RandomSeed(11);
    // An earlier test's enumeration leaves its cluster codes and ball classes;
    // the tests that set up a choice by hand read them as a fresh process has them.
    std::fill_n(IdeasClusterCodes(), kGeometryBalls, int8_t{0});
    std::fill_n(IdeasBallClasses(), kGeometryBalls, uint16_t{0});
    *IdeasSpotRegionCount() = 0;
  }
  void TearDown() override {
    opp.reset();
    g_Game = nullptr;
  }
  Opponent& Make(int32_t contexts, int32_t profile = kBuiltInChampion) {
    opp = std::make_unique<Opponent>(contexts, &MakePlain);
    opp->SetOpponentDefaultDB();
    opp->SetProfileIndex(profile);
    return *opp;
  }
  static void Put(int ball, double x, double z) {
    g_BallStates[ball].d_loc[0] = x;
    g_BallStates[ball].d_loc[1] = 0.0;
    g_BallStates[ball].d_loc[2] = z;
    g_BallStates[ball].d_status = BALL_AT_REST;
  }
  // Ball 1 straight in front of pocket k at distance d, the cue ball e behind it.
  static void StraightShot(int k, double d, double e) {
    const Vec2 p = Geometry::Tables().table.pocketCenters[k];
    const double l = std::hypot(p.x, p.y);
    const Vec2 u{p.x / l, p.y / l};
    Put(1, p.x - u.x * d, p.y - u.y * d);
    Put(0, p.x - u.x * (d + e), p.y - u.y * (d + e));
  }
  // Runs a whole search through SearchStep (the main thread spins while the
  // workers finish their shares).
  static void RunSearch(Opponent& o) {
    o.PrepareSearch();
    while (o.SearchStep() == 0) {
    }
  }
  static constexpr int32_t kBuiltInChampion = 117;
  static constexpr int32_t kBuiltInWorst = 0;
  std::unique_ptr<Game> game;
  std::unique_ptr<Opponent> opp;
};

}  // namespace searchtest
