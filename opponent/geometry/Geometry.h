#pragma once
// The flat (top-view) model of the table and the balls that the computer
// opponent reasons on: 23 ball slots, pocket windows, path tests, ghost-ball
// aiming, distances and the shot finders. Each search context owns one; the
// table graphics own one more to fill the shared table tables.
//
// Units: ball radii (two balls touch at a centre distance of 2), radians; x
// across the table, z along it (Vec2::y holds z), origin at the table centre.
// Queries answer 0 for clear or possible, non-zero for blocked or excluded.
#include <cstdint>

#include "engine/math/Vec2.h"
#include "opponent/geometry/GeometryTypes.h"

struct PlannedStroke;
struct ShotIdea;

// The table model values the geometry is built from (read from g_TableData
// by TableValuesFromTableData, or made up by a test).
struct GeometryTableValues {
  int32_t kind = 0;                       // table type: 1 snooker, 4 pub, any other value the pool kind
  double width = 0.0, length = 0.0;       // W and L: distances to the cushion noses
  double ballMaxX = 0.0, ballMaxZ = 0.0;  // ball-centre limits of the playing area
  double sidePocketMouth = 0.0, sidePocketThroat = 0.0;
  double cornerPocketMouth = 0.0, cornerPocketThroat = 0.0;
  double cornerBumperCenterX = 0.0, cornerChannelX = 0.0, sideChannelZ = 0.0;
  double cornerPocketRadius = 0.0;
  double baseCornerPocketMouth = 0.0, baseSidePocketMouth = 0.0;  // before the cushion cut
  Vec2 pocketCenters[POCKET_COUNT]{};
};

// The tables shared by every Geometry, written only by SetupTableGeometry.
struct GeometryTables {
  GeometryTableValues table{};
  double pocketAim[POCKET_COUNT][8]{};  // A.x A.z B.x B.z E.x E.z F.x F.z
  double cornerAimWidth = 0.0;
  Vec2 cushionDirections[6]{};
  Vec2 regionRightOfSpot[4]{}, regionLeftOfSpot[4]{}, regionBehindSpot[4]{};
  Vec2 cornerLineStarts[4]{}, cornerLineDirections[4]{};
};

// 1 when the point lies inside the polygon by the even-odd rule (ray towards +x).
int32_t PointInPolygon(const Vec2& point, const Vec2* vertices, int32_t count);
// Divides by the length; a length below 1e-30 gives (0, 1).
void NormalizeOrUp(Vec2& v);
// The speed that rolls a ball over the distance (core physics frictions).
double RollSpeedForDistance(double distance);
// The speed divided by the idea's cut cosine (the speed itself for a cut of 0).
double SpeedForCut(const ShotIdea& idea, double speed);

// What ComputeAllPocketWindows produced for the object balls standing where
// they stood then (the cue ball never narrows a pocket window).
struct PocketWindowMemo {
  bool valid = false;
  bool anyOnTable = false;
  uint8_t pocketBit = 0;
  Vec2 balls[kGeometryBalls]{};
  uint8_t closed[kGeometryBalls]{};
  Window windows[kGeometryBalls][POCKET_COUNT]{};
};

class Geometry {
 public:
  Geometry();
  virtual ~Geometry();

  // ---- shared tables (Geometry.cpp)
  static GeometryTableValues TableValuesFromTableData();
  // Fills the shared tables from the table being played, or from given values.
  void SetupTableGeometry();
  void SetupTableGeometry(const GeometryTableValues& values);
  static const GeometryTables& Tables();

  const Vec2* GetCushionDirections() const;
  const Vec2* GetRegionRightOfSpot() const;
  const Vec2* GetRegionLeftOfSpot() const;
  const Vec2* GetRegionBehindSpot() const;
  const Vec2* GetCornerLineStarts() const;
  const Vec2* GetCornerLineDirections() const;

  // ---- ball slots
  // Loads the 23 slots from records laid out like the match's ball display
  // states (d_loc x and z, d_status 0 off the table): the displayed states or
  // the game's copy after the last shot.
  template <class BallRecord>
  void LoadBallPositions(const BallRecord* records) {
    for (int32_t i = 0; i < kGeometryBalls; ++i) {
      if (records[i].d_status != 0)
        SetBall(i, records[i].d_loc[0], records[i].d_loc[2]);
      else
        SetBall(i, kOffTable, kOffTable);
    }
  }
  template <class BallRecord>
  void LoadGameBallPositions(const BallRecord* records) {
    LoadBallPositions(records);
  }
  void SetBall(int32_t ball, double x, double z);
  void RemoveBall(int32_t ball) { SetBall(ball, kOffTable, kOffTable); }
  bool OnTable(int32_t ball) const { return m_Balls[ball].x != kOffTable; }
  const Vec2& Ball(int32_t ball) const { return m_Balls[ball]; }
  void CopyPocketWindows(const Geometry& other);

  // ---- regions and small distances
  int32_t GetCornerTriangle(int32_t ball) const;
  int32_t IsInCornerTriangle(const Vec2& point, int32_t k) const;
  // 1.0 in the carom games (16, 17, 23, 24, 25), else the corner aim width.
  double GetTargetWidth(int32_t gameType) const;
  double BallPocketDistance(int32_t ball, int32_t pocket) const;
  void BallToPocket(int32_t ball, int32_t pocket, Vec2* out) const;
  double BallDistance(int32_t a, int32_t b) const;
  void BallToBallDirection(int32_t a, int32_t b, Vec2* out) const;
  double NearestCushion(int32_t ball, int32_t* code) const;

  // ---- window arithmetic and path tests (Geometry_Windows.cpp)
  int32_t NarrowWindow(const Vec2& r, Window* window) const;
  int32_t IsPathBlocked(int32_t a, int32_t b, Window* window);
  int32_t IsPathBlockedMirrored(int32_t code, int32_t a, int32_t b, Window* window) const;
  int32_t NarrowWindowByBalls(int32_t a, int32_t code, Window* window) const;

  // ---- pocket windows
  int32_t WindowToPocket(int32_t a, int32_t k, Window* window, int32_t* code) const;
  int32_t PocketWindowFromPoint(const Vec2& point, int32_t k, Window* window, int32_t* code) const;
  void ComputePocketWindows(int32_t a);
  void ComputeAllPocketWindows();
  // The same through a memo: object balls on the memo's slots get its results
  // again without the work (the closed pockets' records stay as they are, as
  // a computation leaves them); otherwise it computes and remembers.
  void ComputeAllPocketWindows(PocketWindowMemo* memo);
  void ComputePocketWindows6();
  bool PocketOpen(int32_t ball, int32_t pocket) const { return !(m_PocketClosed[ball] & (1u << pocket)); }
  uint8_t PocketClosedMask(int32_t ball) const { return m_PocketClosed[ball]; }
  // The 8-ball pocket rule closes every pocket but the allowed ones for the 8.
  void SetPocketClosedMask(int32_t ball, uint8_t mask) { m_PocketClosed[ball] = mask; }
  const Window& PocketWindow(int32_t ball, int32_t pocket) const { return m_Windows[ball][pocket]; }

  // ---- ghost-ball aiming (Geometry_Aim.cpp)
  static void ContactPoint(const Vec2& start, const Vec2& target, const Vec2& direction, Vec2* out);
  void ObjectBallDirection(int32_t a, int32_t b, const Window& window, Vec2* out) const;
  void ClampGhostPoints(int32_t ball, Vec2* p, Vec2* q) const;
  int32_t GhostAimWindow(int32_t a, int32_t b, const Window& objectWindow, Window* aim,
                         Vec2* objectDir) const;
  void OffsetAimWindow(int32_t a, int32_t b, const Vec2& o1, const Vec2& o2, Vec2* u1, Vec2* u2) const;
  int32_t CueAimWindow(int32_t a, const Window& pocketWindow, const Vec2& direction, double* cut, Window* aim,
                       Vec2* objectDir);
  int32_t BestPocketsForBall(int32_t a, NextShot* best, NextShot* second);
  int32_t FindGhostBallPosition(int32_t* list, int32_t count, const Vec2& direction, Vec2* out);
  // The cue ball's straight path to the point passes within two radii of a
  // ball on the table other than the cue ball and `except`.
  bool CuePathTouchesBall(const Vec2& to, int32_t except) const;

  // ---- hits between two balls
  int32_t GetHitLimits(int32_t a, int32_t b, Window* window);
  int32_t OffsetHitWindow(int32_t a, int32_t b, double offset, double radius, Window* window);
  int32_t BallBlocksCuePath(int32_t a, int32_t b);
  int32_t FirstBallInDirection(int32_t* list, int32_t count, const Vec2& direction) const;

  // ---- distances and speed formulas
  double DistanceToCushion(int32_t ball, const Vec2& direction) const;
  double FreeTravelDistance(int32_t ball, const Vec2& direction) const;
  int32_t IsCorridorBlocked(const Vec2& start, const Vec2& end, int32_t excluded, double spread) const;
  double ContactDistance(const PlannedStroke& stroke, const ShotIdea& idea) const;
  static void SpeedOverSlide(double distance, double v, double* product, double* speed, double k);
  static void SpinEnergySpeed(double s, double v, double t, double* speed, double* e, double* f);

  // ---- shot finders (Geometry_Finders.cpp)
  double FindCombination(int32_t a, int32_t b, NextShot* out);
  double FindKiss(int32_t a, int32_t b, NextShot* out);
  double FindCaromPot(int32_t a, int32_t b, NextShot* out);
  double FindBank(int32_t a, NextShot* best, NextShot* runnerUp);
  // The bank of ball a off rail index i (left, right, head, foot) into pocket k
  // as FindBank judges it: the rail side, the bank point clear of the pockets,
  // both corridors and the cut. False when a check fails; else the bank point
  // and the ball's direction towards it.
  bool BankGeometry(int32_t a, int32_t k, int32_t i, Vec2* bank, Vec2* toward) const;
  int32_t BankAimWindow(int32_t a, int32_t railIndex, int32_t pocket, Window* window, Vec2* mean);
  int32_t CueAimWindowViaCushion(int32_t a, const Window& ballWindow, const Vec2& direction, double* cut,
                                 Window* window, Vec2* objectDir, int32_t railIndex);

  // ---- blockers of the path test
  void SetCollectBlockers(bool on) { m_CollectBlockers = on ? 1 : 0; }
  int32_t BlockerCount() const { return m_BlockerCount; }
  const uint8_t* Blockers() const { return m_Blockers; }

 private:
  Vec2 Reflected(int32_t code, const Vec2& p) const;
  void ShiftCorner(int32_t k, const Vec2& ball, Vec2* u, Vec2* v) const;

  uint8_t m_PocketClosed[kGeometryBalls]{};
  uint8_t m_PocketBit = 0;
  Window m_Windows[kGeometryBalls][POCKET_COUNT]{};
  Vec2 m_Balls[kGeometryBalls]{};
  int32_t m_BlockerCount = 0;
  uint8_t m_Blockers[kGeometryBalls]{};
  uint8_t m_CollectBlockers = 0;
};
