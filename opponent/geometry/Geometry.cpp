/*
 * Works out the pocket aim points, spot regions and corner lines of the current table and answers
 * questions about distance, direction and position for a set of balls. The derived tables are one
 * shared set for the whole program, while each Geometry object holds its own ball positions.
 * SetupTableGeometry must run before the queries that read the tables, and running it again
 * changes the answers of every object. Coordinates start at the table centre, width and length are
 * half sizes, and the y of a Vec2 holds the table's z.
 */
#include "opponent/geometry/Geometry.h"

#include <cmath>
#include <cstring>

#include "opponent/geometry/GeometryMath.h"
#include "physics/table/TableData.h"

namespace {

// Built on first use, so it does not depend on the start-up order of other globals. Outside
// callers get it const through Tables().
GeometryTables& SharedTables() {
  static GeometryTables tables;
  return tables;
}

// Writes four points as eight doubles in a fixed order: the two ends of the aim line, then two
// points further out. The target must have room for all eight.
void SetAim(double* rec, double ax, double az, double bx, double bz, double ex, double ez, double fx,
            double fz) {
  const double v[8] = {ax, az, bx, bz, ex, ez, fx, fz};
  std::memcpy(rec, v, sizeof(v));
}

}  // namespace

Geometry::Geometry() {
  m_CollectBlockers = 0;
  // Until the owner loads them every ball is off the table.
  for (Vec2& b : m_Balls) b = {kOffTable, kOffTable};
}

Geometry::~Geometry() = default;

const GeometryTables& Geometry::Tables() { return SharedTables(); }

// Takes a copy of the table data, so later changes there have no effect until the setup runs
// again.
GeometryTableValues Geometry::TableValuesFromTableData() {
  const TableData& t = g_TableData;
  GeometryTableValues v;
  v.kind = t.tableType;
  v.width = t.tableWidth;
  v.length = t.tableLength;
  v.ballMaxX = t.ballMaxX;
  v.ballMaxZ = t.ballMaxZ;
  v.sidePocketMouth = t.sidePocketMouth;
  v.sidePocketThroat = t.sidePocketThroat;
  v.cornerPocketMouth = t.cornerPocketMouth;
  v.cornerPocketThroat = t.cornerPocketThroat;
  v.cornerBumperCenterX = t.cornerBumperCenterX;
  v.cornerChannelX = t.cornerChannelX;
  v.sideChannelZ = t.sideChannelZ;
  v.cornerPocketRadius = t.cornerPocketRadius;
  v.baseCornerPocketMouth = t.baseCornerPocketMouth;
  v.baseSidePocketMouth = t.baseSidePocketMouth;
  for (int k = 0; k < POCKET_COUNT; ++k) v.pocketCenters[k] = {t.pocketCenters[k].x, t.pocketCenters[k].z};
  return v;
}

void Geometry::SetupTableGeometry() { SetupTableGeometry(TableValuesFromTableData()); }

void Geometry::SetupTableGeometry(const GeometryTableValues& values) {
  GeometryTables& g = SharedTables();
  g.table = values;
  const double W = values.width, L = values.length;
  // For the side pockets: s is half the aim window, a the inset from the nose, e the depth from
  // the aim line to the outer points. A negative a puts the aim line behind the nose.
  double s = 0.0, a = 0.0, e = 0.0;
  if (values.kind == 1) {
    // Snooker: 0.9 off the -x and -z noses, 1.1 off the +x and +z noses.
    const double C = W - values.cornerBumperCenterX - values.cornerPocketThroat;
    s = values.sidePocketThroat - 0.75;
    a = -1.0;
    e = 2.0;
    // The corners are numbered -x -z, +x -z, -x +z, +x +z in all three branches.
    SetAim(g.pocketAim[0], 0.9 - W, C - L, C - W, 0.9 - L, -2.1 - W, C - L - 3, C - W - 3, -2.1 - L);
    SetAim(g.pocketAim[1], W - C, 0.9 - L, W - 1.1, C - L, W - C + 3, -2.1 - L, W + 1.9, C - L - 3);
    SetAim(g.pocketAim[2], C - W, L - 1.1, 0.9 - W, L - C, C - W - 3, L + 1.9, -2.1 - W, L - C + 3);
    SetAim(g.pocketAim[3], W - 1.1, L - C, W - C, L - 1.1, W + 1.9, L - C + 3, W - C + 3, L + 1.9);
  } else if (values.kind == 4) {
    const double C = -values.cornerChannelX;
    s = values.sideChannelZ - 1.5;
    a = -1.0;
    e = 3.0;
    SetAim(g.pocketAim[0], 0.9 - W, C - L, C - W, 0.9 - L, -3.1 - W, C - L - 4, C - W - 4, -3.1 - L);
    SetAim(g.pocketAim[1], W - C, 0.9 - L, W - 0.9, C - L, W - C + 4, -3.1 - L, W + 3.1, C - L - 4);
    SetAim(g.pocketAim[2], C - W, L - 0.9, 0.9 - W, L - C, C - W - 4, L + 3.1, -3.1 - W, L - C + 4);
    SetAim(g.pocketAim[3], W - 0.9, L - C, W - C, L - 0.9, W + 3.1, L - C + 4, W - C + 4, L + 3.1);
  } else {
    // The inset and half-window scale with the pocket setting; a base mouth
    // of 0 (no base table read) counts as the current one.
    const double M = values.cornerPocketMouth, S = values.sidePocketMouth;
    // The ratio of the current mouth to the base one scales the trim: a mouth 1.1 times its base
    // trims 0.378125 instead of 0.34375.
    const double mr = values.baseCornerPocketMouth != 0.0 ? M / values.baseCornerPocketMouth : 1.0;
    const double sr = values.baseSidePocketMouth != 0.0 ? S / values.baseSidePocketMouth : 1.0;
    const double C = M - 0.34375 * mr;
    s = S - 0.72265625 * sr - 0.5;
    a = 0.5;
    e = 1.0;
    SetAim(g.pocketAim[0], 1 - W, C - L, C - W, 1 - L, 2 - W - C, 1 - L, 1 - W, 2 - L - C);
    SetAim(g.pocketAim[1], W - C, 1 - L, W - 1, C - L, W - 1, 2 - L - C, W + C - 2, 1 - L);
    SetAim(g.pocketAim[2], C - W, L - 1, 1 - W, L - C, 1 - W, L + C - 2, 2 - W - C, L - 1);
    SetAim(g.pocketAim[3], W - 1, L - C, W - C, L - 1, W + C - 2, L - 1, W - 1, L + C - 2);
  }
  // Pocket 4 is on the -x side and 5 on the +x side. The ends swap order between them, so each
  // line runs the same way round as seen from the table.
  SetAim(g.pocketAim[4], a - W, s, a - W, -s, a - W - e, s, a - W - e, -s);
  SetAim(g.pocketAim[5], W - a, -s, W - a, s, W - a + e, -s, W - a + e, s);
  const double* p0 = g.pocketAim[0];
  // Pocket 0 stands for all corners. On snooker tables this comes to the square root of 2 times (C
  // - 0.9).
  g.cornerAimWidth = std::sqrt((p0[2] - p0[0]) * (p0[2] - p0[0]) + (p0[3] - p0[1]) * (p0[3] - p0[1]));

  const double h = L / 2.0;
  const Vec2 right[4] = {{2, h - 1}, {6.5, h + 6}, {0.7 * W, h + 4.5}, {0.8 * W, h - 4}};
  const Vec2 left[4] = {{-2, h - 1}, {-6.5, h + 6}, {-0.7 * W, h + 4.5}, {-0.8 * W, h - 4}};
  const Vec2 behind[4] = {{4.5, h + 9.5}, {-4.5, h + 9.5}, {-5, 0.9 * L}, {5, 0.9 * L}};
  // Each start and direction pair cuts off one corner, numbered like the pockets. The direction is
  // chosen so that the corner side gives a positive cross product in IsInCornerTriangle; turning
  // one round would swap inside and outside.
  const Vec2 starts[4] = {{-W, -h}, {W - L / 4, -L}, {L / 4 - W, L}, {W, h}};
  const Vec2 dirs[4] = {{L / 4, -h}, {L / 4, h}, {-L / 4, -h}, {-L / 4, h}};
  const Vec2 cushions[6] = {{0, 1}, {0, -1}, {0, 1}, {0, -1}, {-1, 0}, {1, 0}};
  for (int i = 0; i < 4; ++i) {
    g.regionRightOfSpot[i] = right[i];
    g.regionLeftOfSpot[i] = left[i];
    g.regionBehindSpot[i] = behind[i];
    g.cornerLineStarts[i] = starts[i];
    g.cornerLineDirections[i] = dirs[i];
  }
  for (int i = 0; i < 6; ++i) g.cushionDirections[i] = cushions[i];
}

// These getters hand out pointers into the shared tables, so a new setup changes what they point
// to.
const Vec2* Geometry::GetCushionDirections() const { return SharedTables().cushionDirections; }
const Vec2* Geometry::GetRegionRightOfSpot() const { return SharedTables().regionRightOfSpot; }
const Vec2* Geometry::GetRegionLeftOfSpot() const { return SharedTables().regionLeftOfSpot; }
const Vec2* Geometry::GetRegionBehindSpot() const { return SharedTables().regionBehindSpot; }
const Vec2* Geometry::GetCornerLineStarts() const { return SharedTables().cornerLineStarts; }
const Vec2* Geometry::GetCornerLineDirections() const { return SharedTables().cornerLineDirections; }

// A slot out of range is ignored. The position itself is not checked, so off-table values can be
// stored.
void Geometry::SetBall(int32_t ball, double x, double z) {
  if (ball < 0 || ball >= kGeometryBalls) return;
  m_Balls[ball] = {x, z};
}

// Copies the window results but not the ball positions; they fit this object only while both hold
// the same balls.
void Geometry::CopyPocketWindows(const Geometry& other) {
  std::memcpy(m_PocketClosed, other.m_PocketClosed, sizeof(m_PocketClosed));
  std::memcpy(m_Windows, other.m_Windows, sizeof(m_Windows));
  m_PocketBit = other.m_PocketBit;
}

// Counts the polygon edges that a ray from the point towards +x crosses; an odd count means inside
// and returns 1. Corners may be given in either direction.
int32_t PointInPolygon(const Vec2& p, const Vec2* v, int32_t count) {
  int32_t inside = 0;
  for (int32_t i = 0, j = count - 1; i < count; j = i++) {
    const Vec2& a = v[i];
    const Vec2& b = v[j];
    // An end level with the point counts as above, so a corner lying on the ray is not counted
    // twice.
    const bool aAbove = p.y <= a.y, bAbove = p.y <= b.y;
    if (aAbove == bAbove) continue;
    const bool aRight = a.x >= p.x, bRight = b.x >= p.x;
    bool counts;
    if (aRight != bRight) {
      // The ends straddle the line z = p.z, so b.y != a.y.
      const double xc = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      // Only an edge with ends on both sides of the point needs its crossing worked out. For the
      // edge (2,0) to (6,4) and the point (3,2) it is at x = 4, so it counts.
      counts = p.x <= xc;
    } else {
      counts = aRight;
    }
    if (counts) inside ^= 1;
  }
  return inside;
}

// A vector of almost no length becomes (0, 1), which avoids a division by zero and still gives a
// unit vector.
void NormalizeOrUp(Vec2& v) {
  const double len = std::sqrt(v.x * v.x + v.y * v.y);
  if (len < 1e-30) {
    v = {0.0, 1.0};
    return;
  }
  v = {v.x / len, v.y / len};
}

int32_t Geometry::IsInCornerTriangle(const Vec2& p, int32_t k) const {
  if (k < 0 || k > 3) return 0;
  const Vec2& s = SharedTables().cornerLineStarts[k];
  const Vec2& d = SharedTables().cornerLineDirections[k];
  // The sign of the cross product tells the side of the line; a point exactly on it is outside.
  return (p.x - s.x) * d.y - (p.y - s.y) * d.x > 0.0 ? 1 : 0;
}

int32_t Geometry::GetCornerTriangle(int32_t ball) const {
  for (int32_t k = 0; k < 4; ++k)
    if (IsInCornerTriangle(m_Balls[ball], k)) return k;
  return -1;
}

double Geometry::GetTargetWidth(int32_t gameType) const {
  switch (gameType) {
    case 16:
    case 17:
    case 23:
    case 24:
    case 25:
      // These game types use a fixed width; the others take the corner width from the last table
      // setup.
      return 1.0;
    default:
      return SharedTables().cornerAimWidth;
  }
}

double Geometry::BallPocketDistance(int32_t ball, int32_t pocket) const {
  Vec2 d;
  BallToPocket(ball, pocket, &d);
  return std::sqrt(geo::Len2(d));
}

void Geometry::BallToPocket(int32_t ball, int32_t pocket, Vec2* out) const {
  *out = SharedTables().table.pocketCenters[pocket] - m_Balls[ball];
}

double Geometry::BallDistance(int32_t a, int32_t b) const {
  return std::sqrt(geo::Len2(m_Balls[b] - m_Balls[a]));
}

void Geometry::BallToBallDirection(int32_t a, int32_t b, Vec2* out) const {
  *out = geo::Unit(m_Balls[b] - m_Balls[a]);
}

// Compares the ball centre's distance to the nearer side cushion and the nearer end cushion. With
// W 50 and L 100, a ball at (-40, 70) is 10 from the left and 30 from the foot, so left wins. A
// tie goes to the side cushion, and code may be null.
double Geometry::NearestCushion(int32_t ball, int32_t* code) const {
  const double W = SharedTables().table.width, L = SharedTables().table.length;
  const Vec2& p = m_Balls[ball];
  double across, along;
  int32_t acrossCode, alongCode;
  if (p.x < 0.0) {
    across = W + p.x;
    acrossCode = CUSHION_LEFT;
  } else {
    across = W - p.x;
    acrossCode = CUSHION_RIGHT;
  }
  if (p.y < 0.0) {
    along = L + p.y;
    alongCode = CUSHION_HEAD;
  } else {
    along = L - p.y;
    alongCode = CUSHION_FOOT;
  }
  if (along < across) {
    if (code) *code = alongCode;
    return along;
  }
  if (code) *code = acrossCode;
  return across;
}

// Mirrors a point for a bank or kick. The mirror line is ballMaxX or ballMaxZ, not the width or
// length NearestCushion uses: with X at 49, x = 40 becomes 58 off the right cushion. An unknown
// code returns the point unchanged.
Vec2 Geometry::Reflected(int32_t code, const Vec2& p) const {
  const double X = SharedTables().table.ballMaxX, Z = SharedTables().table.ballMaxZ;
  switch (code) {
    case CUSHION_LEFT:
      return {-2.0 * X - p.x, p.y};
    case CUSHION_RIGHT:
      return {2.0 * X - p.x, p.y};
    case CUSHION_HEAD:
      return {p.x, -2.0 * Z - p.y};
    case CUSHION_FOOT:
      return {p.x, 2.0 * Z - p.y};
    default:
      return p;
  }
}
