// The shared table tables of each table kind, regions, corner triangles and
// the small distances.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/opponent/OppTestSupport.h"

using namespace opptest;

namespace {

Vec2 AimPoint(int pocket, int which) {
  const double* r = Geometry::Tables().pocketAim[pocket];
  return {r[2 * which], r[2 * which + 1]};
}
enum { A = 0, B = 1, E = 2, F = 3 };
Vec2 MirrorX(const Vec2& p) { return {-p.x, p.y}; }
Vec2 MirrorZ(const Vec2& p) { return {p.x, -p.y}; }

}  // namespace

// Corner inset and side half-window at the base pocket size and with both
// mouths doubled by the pocket setting.
TEST(GeometryTables, PoolInsetScalesWithThePocketSetting) {
  struct Case {
    double scale, inset, halfWindow;
  } cases[] = {{1.0, 2.5 - 0.34375, 2.0 - 1.22265625}, {2.0, 5.0 - 0.6875, 4.0 - 1.9453125}};
  for (const Case& c : cases) {
    Geometry g;
    g.SetupTableGeometry(PoolValues(c.scale));
    const double C = c.inset, s = c.halfWindow;
    // Pocket 0: A one radius off the -x nose, B one radius off the -z nose.
    EXPECT_VEC_NEAR(AimPoint(0, A), Vec2({1 - kW, C - kL}), 1e-12);
    EXPECT_VEC_NEAR(AimPoint(0, B), Vec2({C - kW, 1 - kL}), 1e-12);
    // E and F: B and A mirrored in the ball-centre line of the other point's cushion.
    EXPECT_VEC_NEAR(AimPoint(0, E), Vec2({2 * (1 - kW) - (C - kW), 1 - kL}), 1e-12);
    EXPECT_VEC_NEAR(AimPoint(0, F), Vec2({1 - kW, 2 * (1 - kL) - (C - kL)}), 1e-12);
    EXPECT_NEAR(Geometry::Tables().cornerAimWidth, std::sqrt(2.0) * std::fabs(C - 1), 1e-12);
    EXPECT_VEC_NEAR(AimPoint(4, A), Vec2({0.5 - kW, s}), 1e-12);
    EXPECT_VEC_NEAR(AimPoint(4, B), Vec2({0.5 - kW, -s}), 1e-12);
    EXPECT_VEC_NEAR(AimPoint(4, E), Vec2({-0.5 - kW, s}), 1e-12);
    EXPECT_VEC_NEAR(AimPoint(5, A), Vec2({kW - 0.5, -s}), 1e-12);
    EXPECT_VEC_NEAR(AimPoint(5, F), Vec2({kW + 0.5, s}), 1e-12);
  }
}

// The four pool corners are mirror images of pocket 0; a mirror swaps the two
// limits (A with B, E with F) so that every window keeps its orientation.
TEST(GeometryTables, PoolCornersAreMirrorImagesKeepingWindowOrder) {
  Geometry g;
  g.SetupTableGeometry(PoolValues());
  for (int w : {A, B, E, F}) {
    const int swapped = w ^ 1;
    EXPECT_VEC_NEAR(AimPoint(1, w), MirrorX(AimPoint(0, swapped)), 1e-12);
    EXPECT_VEC_NEAR(AimPoint(2, w), MirrorZ(AimPoint(0, swapped)), 1e-12);
    EXPECT_VEC_NEAR(AimPoint(3, w), MirrorZ(MirrorX(AimPoint(0, w))), 1e-12);
  }
  // Seen from the centre each corner's A to B is an open window.
  for (int k = 0; k < 4; ++k) EXPECT_GT(Cross(AimPoint(k, A), AimPoint(k, B)), 0.0) << k;
}

// Snooker: 0.9 off the -x and -z noses but 1.1 off the +x and +z noses; E and
// F are A and B moved 3 radii along each axis into the corner (pub: 0.9 and 4).
TEST(GeometryTables, SnookerAndPubCornerRecords) {
  for (double shift : {0.0, 0.5}) {
    Geometry g;
    GeometryTableValues v = SnookerValues(shift);
    g.SetupTableGeometry(v);
    const double C = kW - v.cornerBumperCenterX - v.cornerPocketThroat;
    EXPECT_NEAR(AimPoint(0, A).x, 0.9 - kW, 1e-12);
    EXPECT_NEAR(AimPoint(0, B).y, 0.9 - kL, 1e-12);
    EXPECT_NEAR(AimPoint(1, B).x, kW - 1.1, 1e-12);
    EXPECT_NEAR(AimPoint(3, A).x, kW - 1.1, 1e-12);
    EXPECT_NEAR(AimPoint(2, A).y, kL - 1.1, 1e-12);
    EXPECT_NEAR(AimPoint(0, A).y, C - kL, 1e-12);
    EXPECT_NEAR(Geometry::Tables().cornerAimWidth, std::sqrt(2.0) * std::fabs(C - 0.9), 1e-12);
    const Vec2 corner[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int k = 0; k < 4; ++k) {
      EXPECT_VEC_NEAR(AimPoint(k, E), AimPoint(k, A) + 3.0 * corner[k], 1e-12);
      EXPECT_VEC_NEAR(AimPoint(k, F), AimPoint(k, B) + 3.0 * corner[k], 1e-12);
    }
    const double s = v.sidePocketThroat - 0.75;
    EXPECT_VEC_NEAR(AimPoint(4, A), Vec2({-1 - kW, s}), 1e-12);
    EXPECT_VEC_NEAR(AimPoint(5, E), Vec2({kW + 1 + 2, -s}), 1e-12);

    GeometryTableValues p = PubValues(shift);
    g.SetupTableGeometry(p);
    const double Cp = -p.cornerChannelX;
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(std::fabs(AimPoint(k, k == 0 || k == 3 ? A : B).x), kW - 0.9, 1e-12) << k;
      EXPECT_VEC_NEAR(AimPoint(k, E), AimPoint(k, A) + 4.0 * corner[k], 1e-12);
      EXPECT_VEC_NEAR(AimPoint(k, F), AimPoint(k, B) + 4.0 * corner[k], 1e-12);
    }
    EXPECT_NEAR(Geometry::Tables().cornerAimWidth, std::sqrt(2.0) * std::fabs(Cp - 0.9), 1e-12);
    EXPECT_VEC_NEAR(AimPoint(4, F), Vec2({-1 - kW - 3, -(p.sideChannelZ - 1.5)}), 1e-12);
  }
}

TEST(GeometryTables, RegionsLinesAndCushionDirections) {
  Geometry g;
  g.SetupTableGeometry(PoolValues());
  const Vec2* behind = g.GetRegionBehindSpot();
  EXPECT_VEC_NEAR(behind[2], Vec2({-5, 0.9 * kL}), 1e-12);
  EXPECT_VEC_NEAR(g.GetRegionRightOfSpot()[3], Vec2({0.8 * kW, kL / 2 - 4}), 1e-12);
  EXPECT_VEC_NEAR(g.GetRegionLeftOfSpot()[1], Vec2({-6.5, kL / 2 + 6}), 1e-12);
  const Vec2 expected[6] = {{0, 1}, {0, -1}, {0, 1}, {0, -1}, {-1, 0}, {1, 0}};
  for (int i = 0; i < 6; ++i) EXPECT_VEC_NEAR(g.GetCushionDirections()[i], expected[i], 0.0);
  // Each corner line runs from one cushion to the other, L/4 and L/2 from the corner.
  for (int k = 0; k < 4; ++k) {
    const Vec2 s = g.GetCornerLineStarts()[k], e = s + g.GetCornerLineDirections()[k];
    EXPECT_TRUE(std::fabs(std::fabs(s.x) - kW) < 1e-12 || std::fabs(std::fabs(s.y) - kL) < 1e-12) << k;
    EXPECT_TRUE(std::fabs(std::fabs(e.x) - kW) < 1e-12 || std::fabs(std::fabs(e.y) - kL) < 1e-12) << k;
  }
}

TEST(GeometryTables, CornerTrianglesAreStrict) {
  Geometry g;
  g.SetupTableGeometry(PoolValues());
  // On line 0 (halfway along it): outside; a little into the corner: inside.
  const Vec2 onLine = g.GetCornerLineStarts()[0] + 0.5 * g.GetCornerLineDirections()[0];
  g.SetBall(1, onLine.x, onLine.y);
  EXPECT_EQ(g.GetCornerTriangle(1), -1);
  EXPECT_EQ(g.IsInCornerTriangle(onLine, 0), 0);
  const Vec2 corners[4] = {{-22, -47}, {22, -47}, {-22, 47}, {22, 47}};
  for (int k = 0; k < 4; ++k) {
    g.SetBall(1, corners[k].x, corners[k].y);
    EXPECT_EQ(g.GetCornerTriangle(1), k);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(g.IsInCornerTriangle(corners[k], j), j == k ? 1 : 0);
  }
  g.SetBall(1, 0, 0);
  EXPECT_EQ(g.GetCornerTriangle(1), -1);
}

TEST(GeometryTables, PointInPolygonEvenOdd) {
  const Vec2 square[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  const Vec2 diamond[4] = {{2, 0}, {4, 2}, {2, 4}, {0, 2}};
  struct Case {
    Vec2 p;
    const Vec2* poly;
    int inside;
  } cases[] = {
      {{2, 2}, square, 1},
      {{5, 2}, square, 0},
      {{-1, 2}, square, 0},
      {{2, 5}, square, 0},
      {{2, 2}, diamond, 1},
      {{0.5, 0.5}, diamond, 0},
      {{1, 2}, diamond, 1},  // level with two vertices: they
                             // count as above the line
      {{-1, 2}, diamond, 0},
      {{3.9, 2}, diamond, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(PointInPolygon(c.p, c.poly, 4), c.inside) << c.p.x << "," << c.p.y;
}

TEST(GeometryTables, NearestCushionAndDistances) {
  Geometry g;
  g.SetupTableGeometry(PoolValues());
  struct Case {
    double x, z, distance;
    int code;
  } cases[] = {
      {0, 0, kW, CUSHION_RIGHT},    {-20, 0, 5, CUSHION_LEFT},  {0, -48, 2, CUSHION_HEAD},
      {3, 47.5, 2.5, CUSHION_FOOT}, {20, 45, 5, CUSHION_RIGHT},  // a tie gives the long cushion
  };
  for (const Case& c : cases) {
    g.SetBall(3, c.x, c.z);
    int32_t code = -1;
    EXPECT_DOUBLE_EQ(g.NearestCushion(3, &code), c.distance);
    EXPECT_EQ(code, c.code);
  }
  g.SetBall(1, 3, 4);
  g.SetBall(2, 0, 0);
  EXPECT_DOUBLE_EQ(g.BallDistance(1, 2), 5.0);
  Vec2 d;
  g.BallToBallDirection(2, 1, &d);
  EXPECT_VEC_NEAR(d, Vec2({0.6, 0.8}), 1e-15);
  g.BallToPocket(2, 5, &d);
  EXPECT_VEC_NEAR(d, Vec2({27, 0}), 0.0);
  EXPECT_DOUBLE_EQ(g.BallPocketDistance(2, 5), 27.0);
}

TEST(GeometryTables, TargetWidthIsOneInTheCaromGames) {
  Geometry g;
  g.SetupTableGeometry(PoolValues());
  for (int type : {16, 17, 23, 24, 25}) EXPECT_EQ(g.GetTargetWidth(type), 1.0);
  for (int type : {1, 2, 15, 26}) EXPECT_EQ(g.GetTargetWidth(type), Geometry::Tables().cornerAimWidth);
}

// Display records: on-table byte 0 loads as (100, 100); windows copy without slots.
TEST(GeometryTables, LoadingAndCopyingWindows) {
  struct Record {
    double d_loc[3];
    uint8_t d_status;
  } records[kGeometryBalls]{};
  records[0] = {{1, 0, 2}, 1};
  records[3] = {{-4, 0, 5}, 1};
  records[4] = {{7, 0, 7}, 0};
  Geometry g;
  g.SetupTableGeometry(PoolValues());
  g.LoadBallPositions(records);
  EXPECT_VEC_NEAR(g.Ball(0), Vec2({1, 2}), 0.0);
  EXPECT_VEC_NEAR(g.Ball(3), Vec2({-4, 5}), 0.0);
  EXPECT_EQ(g.Ball(4).x, 100.0);
  EXPECT_EQ(g.Ball(4).y, 100.0);
  EXPECT_FALSE(g.OnTable(4));
  g.ComputeAllPocketWindows();
  EXPECT_EQ(g.PocketClosedMask(4), 63);
  Geometry other;
  other.CopyPocketWindows(g);
  EXPECT_EQ(other.PocketClosedMask(3), g.PocketClosedMask(3));
  EXPECT_VEC_NEAR(other.PocketWindow(3, 2).first, g.PocketWindow(3, 2).first, 0.0);
  EXPECT_FALSE(other.OnTable(3));
}
