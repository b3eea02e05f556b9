#pragma once
// Plays one planned stroke of a search context on the context's own physics
// row and turns the events into the facts the evaluation scores: what fell
// where, the first and second balls the cue ball hit, cushions before them,
// each ball's path (at most 31 counted points) and contact counts. Afterwards
// the context's Geometry holds the positions after the shot.
#include <cstdint>

#include "engine/math/Vec2.h"
#include "physics/bdeRecords.h"

class Geometry;
struct GameSnapshot;
struct PlannedStroke;
struct ShotIdea;

class OppPlayShot {
 public:
  static constexpr int kBalls = 23;
  static constexpr int kPathPoints = 32;
  static constexpr int kCountedPoints = 31;

  struct BallStats {
    uint8_t ballContacts = 0;
    uint8_t jawContacts = 0;
    uint8_t cushionContacts = 0;
    uint8_t nearPocketContacts = 0;
    double impactSum = 0.0;
    double pathLength = 0.0;
  };

  // The snapshot gives the game type, ball count and shot flags; without one
  // they are read from the match record.
  explicit OppPlayShot(Geometry* geometry, const GameSnapshot* snapshot = nullptr);
  void SetSnapshot(const GameSnapshot* snapshot) { m_Snapshot = snapshot; }

  int32_t PlayShot(const ShotIdea& idea, const PlannedStroke& stroke, int32_t row);
  void StartShot(const PlannedStroke& stroke, int32_t row);
  void RecordEvent(const BDEEventOut& event, int32_t ball);

  int32_t HasKickRails(const ShotIdea& idea) const;
  int32_t CaromScored() const;
  int32_t CommonCornerTriangle() const;
  // Walks the object balls' events of row 0 (the last real shot): 1 when one
  // is off the table in the display states or leaves corner triangle k.
  int32_t BallsStayInTriangle(int32_t k) const;

  int32_t FirstBallHit() const { return m_Result.first_hit; }
  int32_t SecondBallHit() const { return m_Result.second_hit; }
  int32_t RailsBeforeSecond() const { return m_Result.rails_before_second; }
  int32_t FourBallCount() const { return m_Result.cue_contact_count; }

  // ---- the record, as filled by the last PlayShot
  BallStats stats[kBalls]{};
  Vec2 path[kBalls][kPathPoints]{};
  int32_t pointCount[kBalls]{};
  uint8_t ballsOnTable = 0;
  uint8_t firstBall = 0;
  uint8_t cushionAfterContact = 0;
  uint8_t qualifyingBall = 0;  // Honolulu
  uint8_t ballPocket[kBalls]{};
  uint32_t pocketedMask = 0;
  int32_t onTableMask = 0;  // the result's on-table word
  int32_t pocketedCount = 0;
  uint8_t secondBall = 0;
  uint8_t touchedFirstAgain = 0;
  double firstCushionCosine = 0.0;
  int32_t illegalResult = 0;
  int32_t targetPocketed = 0;
  int32_t cushionsBeforeFirst = 0;
  int32_t lastCushionBeforeFirst = 0;

  const BDEShotResult& Result() const { return m_Result; }

 private:
  Geometry* m_Geometry;
  const GameSnapshot* m_Snapshot;
  BDEShotResult m_Result{};
};
