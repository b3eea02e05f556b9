#pragma once
// Turns one simulated candidate shot of a search context into the number the
// search compares: the result code under the game's rules, the make figure
// (how safely the profile plays the stroke), the position value of the table
// left (the shooter's next shot, or the other player's best chance after a
// safety) and from them the score and a tie value. One per search context,
// bound to the context's Geometry, simulated shot and ideas.
//
// The evaluation reads the Geometry's ball slots after the simulated shot and
// may move balls (re-racks, re-spots, hidden blockers); every slot it moves is
// put back before it returns. It owns nothing.
#include <cstdint>

#include "engine/math/Vec2.h"
#include "opponent/GameSnapshot.h"
#include "opponent/OpponentProfile.h"
#include "opponent/geometry/Geometry.h"
#include "opponent/geometry/GeometryTypes.h"
#include "opponent/geometry/PlannedStroke.h"
#include "opponent/geometry/ShotIdea.h"
#include "opponent/ideas/Ideas.h"

class Geometry;
class OppPlayShot;
struct BallLayout;

// Result codes of the result check.
enum : int32_t {
  EVAL_UNWANTED = -1,    // a foul, or not what the idea planned
  EVAL_STAYS = 0,        // the shooter keeps the table (or wins)
  EVAL_TURN_PASSES = 1,  // the turn passes without a foul
};

class EvalShot {
 public:
  static constexpr int32_t kBalls = kGeometryBalls;

  EvalShot(Geometry* geometry, OppPlayShot* playShot, Ideas* ideas);
  virtual ~EvalShot();
  EvalShot(const EvalShot&) = delete;
  EvalShot& operator=(const EvalShot&) = delete;

  // ---- the calls of the search, in order (EvalShot.cpp)
  // Copies idea and stroke; score 0, tie value 1000, the values 0.
  void SetIdea(const ShotIdea& idea, const PlannedStroke& stroke);
  // EVAL_STAYS, EVAL_TURN_PASSES or EVAL_UNWANTED (EvalShot_Result.cpp).
  int32_t CheckResult(const GameSnapshot& snap, int32_t searchMode);
  // A two- or three-rail kick whose result was unwanted may keep a small score;
  // returns its class minus 2.
  int32_t ScoreFoulKick(const GameSnapshot& snap);
  // Types 0 and 1 are never simulated: their fixed small score.
  void ScoreUnplayed(const GameSnapshot& snap, int32_t ideaType);
  // The evaluation of the snapshot's game type for a result of 0 or 1. The spot
  // table is the match's layout of the game type (GetBallLayout); null takes it
  // from the match.
  void Evaluate(const OpponentProfile& profile, const ShotIdea& idea, const PlannedStroke& stroke,
                const GameSnapshot& snap, int32_t result, const BallLayout* spots, int32_t searchMode);
  void CountBallsToWin(const GameSnapshot& snap);
  // What Evaluate stores before it runs (profile, game, search mode), for a
  // caller of the single steps below.
  void Prepare(const OpponentProfile& profile, const GameSnapshot& snap, int32_t searchMode);
  // Process-wide: the match's cue-ball placement check and placement point for
  // the idea generator (stored for every context; Ideas calls them).
  static void SetPlacementCallbacks(PlacementCheckFn check, PlacementPointFn point);
  double MakeFigure(const ShotIdea& idea);

  // Facts of the position that the snapshot does not carry; the search frame
  // sets them as it sets those of Ideas. The 8-ball pocket rule kind (0 any, 1
  // the called pocket, 2 banked, 3 the mirror pocket, 4 the side pockets).

  // ---- outputs
  double Score() const { return m_Score; }
  double TieValue() const { return m_TieValue; }
  double PositionValueResult() const { return m_PositionValue; }
  double MakeFigureResult() const { return m_MakeFigure; }
  double ExecutionFactor() const { return m_ExecutionFactor; }
  int32_t ShooterCount() const { return m_ShooterCount; }
  int32_t OpponentCount() const { return m_OpponentCount; }
  int32_t SnookerMargin() const { return m_SnookerMargin; }
  int32_t GroupMask() const { return m_GroupMask; }
  int32_t BlockerCount() const { return m_BlockerCount; }
  int32_t CandidateCount() const { return m_CandidateCount; }
  int32_t ResultCode() const { return m_ResultCode; }
  double WindowCosine() const { return m_WindowCosine; }
  const ShotIdea& Idea() const { return m_Idea; }
  const PlannedStroke& Stroke() const { return m_Stroke; }

  // ---- next-shot searches and values (EvalShot_Position.cpp)
  void FindDirectShot(int32_t mode, const int32_t* list, int32_t count, NextShot* rec);
  void FindDirectShotCounted(const GameSnapshot& snap, NextShot* rec);
  void FindLowestBallShot(const GameSnapshot& snap, NextShot* rec);
  void FindHittableBall(const int32_t* list, int32_t count, NextShot* rec);
  void FindCombination(const GameSnapshot& snap, int32_t first, NextShot* rec);
  void FindCombinationInList(const GameSnapshot& snap, const int32_t* list, int32_t count, NextShot* rec);
  void FindCombinationPairs(const GameSnapshot& snap, int32_t mode, const int32_t* list, int32_t count,
                            NextShot* rec);
  void FindBank(int32_t mode, const int32_t* list, int32_t count, NextShot* rec);
  void FindBankInList(const int32_t* list, int32_t count, NextShot* rec);
  void FindKiss(const GameSnapshot& snap, int32_t ball, NextShot* rec);
  void FindKissInList(const GameSnapshot& snap, const int32_t* list, int32_t count, NextShot* rec);
  void FindKissPairs(const GameSnapshot& snap, int32_t mode, const int32_t* list, int32_t count,
                     NextShot* rec);
  void FindCaromPot(const GameSnapshot& snap, int32_t first, NextShot* rec);
  void FindCaromPotInList(const GameSnapshot& snap, const int32_t* list, int32_t count, NextShot* rec);
  void FindCaromPotPairs(const GameSnapshot& snap, int32_t mode, const int32_t* list, int32_t count,
                         NextShot* rec);
  void PositionValue(const GameSnapshot& snap, const NextShot& rec, int32_t flags);
  double ScratchMargin() const;
  void RouteFactor(const GameSnapshot& snap, const NextShot& rec);
  void JudgeLeave(const GameSnapshot& snap, const NextShot& rec, int32_t flags) {
    PositionValue(snap, rec, flags);
    RouteFactor(snap, rec);
  }
  double DefensiveValue(const GameSnapshot& snap, double otherCosine, int32_t nextBall, int32_t flags);
  double HideQuality(const GameSnapshot& snap, int32_t ball);
  void PositionSearch(const GameSnapshot& snap, NextShot* rec, int32_t nextBall, int32_t lastBall,
                      int32_t flags, int32_t pairMode, const int32_t* pairList, int32_t pairCount);
  void RunBonus(const GameSnapshot& snap, int32_t ball, int32_t lastBall);

  // ---- the pocket games (EvalShot_Pocket.cpp)
  void EvalStraightPool(const GameSnapshot& snap);
  void EvalEightBall(const GameSnapshot& snap);
  void EvalNineBall(const GameSnapshot& snap, int32_t lastBall);
  void EvalRotation(const GameSnapshot& snap);
  void EvalThreeBall(const GameSnapshot& snap);
  void EvalBankPool(const GameSnapshot& snap);
  void EvalFifteenBall(const GameSnapshot& snap);
  void EvalHonolulu(const GameSnapshot& snap);
  void EvalBasicPocket(const GameSnapshot& snap);
  void EvalCribbage(const GameSnapshot& snap);

  // ---- spots and re-racks (EvalShot_Spots.cpp); positions in ball radii
  double SpotClearance(const Vec2& point, int32_t ball) const;
  void SpotOnAxis(int32_t ball);
  double FreeSpotAbove(int32_t ball) const;
  double FreeSpotBelow(int32_t ball) const;
  void RespotPocketedBalls(const GameSnapshot& snap);
  bool CueBallTouchesBall() const;
  void SimulateRerack(const GameSnapshot& snap, int32_t ballLeft);
  void FindStraightPoolShot(const GameSnapshot& snap, NextShot* rec);
  int32_t InMarkedArea(const Vec2& point) const;

  // ---- snooker and the carom games (EvalShot_Snooker.cpp)
  void EvalSnooker(const GameSnapshot& snap, const BallLayout* spots);
  void EvalCarom(const GameSnapshot& snap);
  static int32_t NextSnookerFlags(int32_t flags, int32_t ballsPotted, bool redLeft);
  void RespotColour(int32_t ball, const BallLayout* spots);
  void FindSnookerShot(const GameSnapshot& snap, NextShot* rec, int32_t flags);
  bool FreeBallSnookers(const GameSnapshot& snap);
  // The points the simulated shot scores in the carom frame (the carom games,
  // Cowboy, English Billiards); -1 when the rules void the shot.
  int32_t CaromPoints(const GameSnapshot& snap) const;

 private:
  // Score-frame steps 1 and 2: true when the position value is fixed.
  bool FixedPositionValue(const GameSnapshot& snap);
  // Steps 4 to 6 of the score frame; the make figure times a game's factor, or
  // a fixed one when the override is not negative.
  void FinishScore(const GameSnapshot& snap, double makeFactor = 1.0, double makeOverride = -1.0);
  void FinishEightBall(const GameSnapshot& snap);
  bool StraightPoolLeave(const GameSnapshot& snap, NextShot* rec);
  // Pocket windows of every ball after the shot; One Pocket closes all but the
  // shooter's pocket.
  void RecomputeWindows(const GameSnapshot& snap);
  void RestrictPockets(const GameSnapshot& snap);
  int32_t OnePocketBit(const GameSnapshot& snap) const;
  static void ResetRecord(NextShot* rec);
  static bool Keep(NextShot* rec, const NextShot& found, double adjusted);
  int32_t LowestAbove(const GameSnapshot& snap, int32_t ball) const;
  bool SkippedByListFinders(int32_t b) const;
  Vec2 CueFinalDirection() const;
  void AddBlockers();
  double ComboAdjusted(int32_t first, int32_t second, const NextShot& found) const;
  double KissAdjusted(int32_t first, int32_t second, const NextShot& found) const;
  void TryCombination(int32_t a, int32_t b, NextShot* rec);
  void TryKiss(int32_t a, int32_t b, NextShot* rec);
  void TryCaromPot(int32_t a, int32_t b, NextShot* rec);
  void TryBank(int32_t a, NextShot* rec);
  bool PocketAllowed(int32_t ball, int32_t pocket) const;
  int32_t FirstOfList(const GameSnapshot& snap) const;
  bool FirstBallAllowed(const GameSnapshot& snap, int32_t b) const;
  double ClusterFactor(const GameSnapshot& snap, int32_t k, const NextShot& rec) const;
  int32_t BallInTheWay(const Vec2& point, int32_t self) const;
  const BallLayout& Spots(const GameSnapshot& snap) const;
  bool Scratch() const;
  bool Illegal() const;
  bool AnythingPocketed() const;
  bool Cushion() const;
  int32_t EightBallGroupMask(const GameSnapshot& snap, int32_t searchMode) const;
  bool GroupLeft(const GameSnapshot& snap, int32_t groupMask) const;
  void EvalLowestBall(const GameSnapshot& snap, int32_t lastBall);
  void WinRecord(const GameSnapshot& snap, double window);
  void FallBackToHittable(const GameSnapshot& snap, const int32_t* list, int32_t count, NextShot* rec,
                          bool search, int32_t nextBall, int32_t lastBall);
  void GroupCandidates(const GameSnapshot& snap, int32_t* list, int32_t* count);
  void FindEightBallShot(const GameSnapshot& snap, NextShot* rec);
  void EightBallTargets(const GameSnapshot& snap, int32_t* list, int32_t* count);
  int32_t ClusterSum(const GameSnapshot& snap) const;
  int32_t PointsOnTable(const GameSnapshot& snap) const;
  void CribbageInning(const GameSnapshot& snap, uint32_t* inning, uint32_t* firstCounter,
                      int32_t* secondCounter) const;
  int32_t CountCribbages(uint32_t* inning, uint32_t firstCounter) const;
  void CribbageTargets(const GameSnapshot& snap, uint32_t inning, int32_t* list, int32_t* count);
  double BestWindowOf(int32_t ball) const;
  int32_t BallCount(const GameSnapshot& snap) const;
  bool StrongProfile(bool withC) const;
  bool Defensive() const;
  int32_t ExpectedBall() const;
  bool PotAsPlanned() const;
  void ComputeClusterLevels(const GameSnapshot& snap, int32_t excluded);
  void ClassifyAfterShot(const GameSnapshot& snap);
  int32_t ResultCalledPocket(const GameSnapshot& snap, bool straightPoolException);
  int32_t ResultRotation(const GameSnapshot& snap, bool pushOut);
  int32_t ResultBankPool(const GameSnapshot& snap);
  int32_t ResultHonolulu(const GameSnapshot& snap);
  int32_t ResultCribbage(const GameSnapshot& snap);
  int32_t ResultSnooker(const GameSnapshot& snap);
  int32_t ResultCarom(const GameSnapshot& snap);
  int32_t ResultEightBall(const GameSnapshot& snap, int32_t searchMode);
  int32_t ResultOnePocket(const GameSnapshot& snap);
  int32_t ResultCaromFrame(const GameSnapshot& snap);
  int32_t ResultPlain(const GameSnapshot& snap);
  void SaveSlots(Vec2* out) const;
  void RestoreSlots(const Vec2* saved);

  // Fields in the order of the record.
  double m_PositionValue = 0.0;
  double m_MakeFigure = 0.0;
  double m_ExecutionFactor = 0.0;
  double m_Score = 0.0;
  double m_TieValue = 1000.0;
  int32_t m_ShooterCount = 0;
  int32_t m_OpponentCount = 0;
  int32_t m_SnookerMargin = 0;
  int32_t m_GroupMask = 0;
  int32_t m_SearchMode = 0;
  int32_t m_BlockerCount = 0;
  uint16_t m_SituationCodes[24]{};
  int32_t m_SituationCount = 0;
  int32_t m_BallCount = 0;
  double m_WindowCosine = 1000.0;
  int32_t m_CandidateCount = 0;
  int8_t m_ClusterLevels[kBalls]{};
  int32_t m_ResultCode = 0;
  const OpponentProfile* m_Profile = nullptr;
  ShotIdea m_Idea{};
  PlannedStroke m_Stroke{};
  Geometry* m_Geometry;
  OppPlayShot* m_PlayShot;
  Ideas* m_Ideas;
  uint8_t m_EightOpen = 63;
  int32_t m_OnePocket = 0;  // One Pocket: the bit of the shooter's pocket  // the eight's open pockets while
                            // it is the shooter's only ball
  int32_t m_GameType = 0;
  const BallLayout* m_Spots = nullptr;
  // The balls found in the way of the cue ball by the last hit tests.
  uint8_t m_BlockerList[kBalls]{};
  int32_t m_BlockerListCount = 0;
  // One candidate's tables recompute the pocket windows of a table left as it
  // was: the memo gives them back (cleared for every candidate).
  PocketWindowMemo m_WindowMemo{};
};
