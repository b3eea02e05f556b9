#pragma once
// The small value types of the flat table model: windows and the next-shot
// record of the shot finders. Lengths in ball radii, (x, z) held as Vec2 (x, y).
#include <cstdint>

#include "engine/math/Vec2.h"

// An angular window: the directions D with cross(first, D) >= 0 and
// cross(D, second) >= 0; open while cross(first, second) >= 0.
struct Window {
  Vec2 first{0.0, 0.0};
  Vec2 second{0.0, 0.0};
};

// What a shot finder found (Geometry_Finders.cpp); score 1000 means nothing.
struct NextShot {
  int32_t firstBall = 0;
  int32_t secondBall = 0;
  int32_t followingBall = 0;  // set by the evaluation
  int32_t pocket = -1;
  int32_t rail = -1;      // 0, 1, 4, 5 for a bank; -1 from kiss and carom pot
  double score = 1000.0;  // cosine between the cue window's limits; smaller is wider
  double firstCut = 0.0;
  double secondCut = 0.0;  // -1 where there is no second cut
  Vec2 aimDirection{0.0, 0.0};
  Vec2 objectDirection{0.0, 0.0};
  Vec2 aimPoint{0.0, 0.0};  // ghost point, contact position or bank point
  Window aimWindow{};
  Window ballWindow{};
};

// Pocket numbers everywhere in the opponent.
enum : int32_t {
  POCKET_HEAD_LEFT = 0,   // (-x, -z)
  POCKET_HEAD_RIGHT = 1,  // (+x, -z)
  POCKET_FOOT_LEFT = 2,   // (-x, +z)
  POCKET_FOOT_RIGHT = 3,  // (+x, +z)
  POCKET_SIDE_LEFT = 4,   // -x
  POCKET_SIDE_RIGHT = 5,  // +x
  POCKET_COUNT = 6,
  POCKET_NONE = 255,
};

// Cushion codes of the geometry's path tests.
enum : int32_t {
  CUSHION_NONE = 0,
  CUSHION_LEFT = 1,   // -x long cushion
  CUSHION_RIGHT = 2,  // +x long cushion
  CUSHION_HEAD = 3,   // -z end cushion
  CUSHION_FOOT = 4,   // +z end cushion
};

// Rail ids of the idea records: the same four cushions.
enum : int32_t {
  RAIL_LEFT = 0,
  RAIL_RIGHT = 1,
  RAIL_HEAD = 4,
  RAIL_FOOT = 5,
};

constexpr int32_t kGeometryBalls = 23;
constexpr int32_t kScratchSlot = 22;
constexpr double kOffTable = 100.0;
