#pragma once
// Synthetic tables of each kind for the geometry tests, the real tables of
// content/tables for the simulated shots, and small vector checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "opponent/geometry/Geometry.h"
#include "physics/table/TableData.h"
#include "physics/table/TableDesign.h"
#include "physics/table/TableParameters.h"
#include "tests/support/TestSupport.h"

namespace opptest {

constexpr double kW = 25.0, kL = 50.0;  // cushion noses
constexpr double kXMax = 24.0, kZMax = 49.0;

// A pool table 50 x 100 radii whose mouths are `scale` times the base ones
// (corner 2.5, side 2.0).
inline GeometryTableValues PoolValues(double scale = 1.0) {
  GeometryTableValues v;
  v.kind = 0;
  v.width = kW;
  v.length = kL;
  v.ballMaxX = kXMax;
  v.ballMaxZ = kZMax;
  v.baseCornerPocketMouth = 2.5;
  v.baseSidePocketMouth = 2.0;
  v.cornerPocketMouth = 2.5 * scale;
  v.sidePocketMouth = 2.0 * scale;
  v.cornerPocketThroat = 1.8;
  v.sidePocketThroat = 1.9;
  v.cornerBumperCenterX = 21.0;
  v.cornerChannelX = -2.2;
  v.sideChannelZ = 2.4;
  v.cornerPocketRadius = 2.2;
  const double c = 1.5, s = 2.0;
  v.pocketCenters[0] = {-(kW + c), -(kL + c)};
  v.pocketCenters[1] = {kW + c, -(kL + c)};
  v.pocketCenters[2] = {-(kW + c), kL + c};
  v.pocketCenters[3] = {kW + c, kL + c};
  v.pocketCenters[4] = {-(kW + s), 0.0};
  v.pocketCenters[5] = {kW + s, 0.0};
  return v;
}

inline GeometryTableValues SnookerValues(double throatShift = 0.0) {
  GeometryTableValues v = PoolValues();
  v.kind = 1;
  v.cornerPocketThroat = 1.6 + throatShift;
  v.sidePocketThroat = 1.7 + throatShift;
  return v;
}

inline GeometryTableValues PubValues(double channelShift = 0.0) {
  GeometryTableValues v = PoolValues();
  v.kind = 4;
  v.cornerChannelX = -2.0 - channelShift;
  v.sideChannelZ = 2.3 + channelShift;
  return v;
}

// Makes a measured table of content/tables the current one, physics included.
inline void LoadRealTable(const char* name) {
  TableMeasurements m;
  std::string error;
  ASSERT_TRUE(
      m.Parse(rhtest::ReadWholeFile(rhtest::SourceDir() + "/content/tables/" + name + ".txt"), &error))
      << error;
  TableDesc desc{};
  std::snprintf(desc.name, sizeof(desc.name), "%s", name);
  desc.tableType = m.tableType;
  desc.feltType = m.feltType;
  for (int v = 0; v < kPocketVariantCount; ++v)
    ASSERT_TRUE(TableDesign::Derive(m, v, &desc.physics[v], &error)) << error;
  SetCurrentTableSettings(GetPhysicalDefaults());
  g_TableData.ComputeNewTable(desc, 1);
  Geometry().SetupTableGeometry();
}

// Direction at angle a (radians) from +z, positive towards -x (cross((0,1), d) = sin a).
inline Vec2 Dir(double a) { return {-std::sin(a), std::cos(a)}; }
inline double AngleOf(const Vec2& d) { return std::atan2(-d.x, d.y); }
inline double Deg(double d) { return d * M_PI / 180.0; }
inline double Dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
inline double Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }
inline double Len(const Vec2& a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline Vec2 Unit(const Vec2& a) { return a * (1.0 / Len(a)); }

#define EXPECT_VEC_NEAR(a, b, eps)        \
  do {                                    \
    const Vec2 va_ = (a), vb_ = (b);      \
    EXPECT_NEAR(va_.x, vb_.x, eps) << #a; \
    EXPECT_NEAR(va_.y, vb_.y, eps) << #a; \
  } while (0)

// A Geometry on a synthetic pool table with every ball off the table.
class GeometryTest : public ::testing::Test {
 protected:
  void SetUp() override { geo.SetupTableGeometry(PoolValues()); }
  Geometry geo;
};

}  // namespace opptest
