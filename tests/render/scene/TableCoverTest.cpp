// What the table hides from the eye: a body under the table top counts as
// hidden only where every pixel it could reach shows the top's outline, and
// the rectangles the room is drawn in hold every pixel that does not show the
// cloth (checked by casting each pixel's ray).
#include <gtest/gtest.h>

#include <cmath>

#include "render/scene/LMMesh.h"
#include "render/scene/SceneMath.h"
#include "render/scene/TableCover.h"

namespace {

constexpr float kFov = 0.7853982f;  // 45 degrees
constexpr int kW = 320, kH = 240;
constexpr float kNear = 1.0f;

Vector3 Norm(const Vector3& v) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / l, v.y / l, v.z / l};
}
Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A left-handed view from the eye towards the target, z up, and its camera.
struct View {
  Vector3 eye, right, up, forward;
  gfxMatrix viewProj;

  View(const Vector3& e, const Vector3& target) : eye(e) {
    forward = Norm(target - e);
    right = Norm(Cross(Vector3{0, 0, 1}, forward));
    up = Cross(forward, right);
    gfxMatrix v = scenemath::Identity();
    const Vector3 axes[3] = {right, up, forward};
    for (int c = 0; c < 3; ++c) {
      v.m[0][c] = axes[c].x, v.m[1][c] = axes[c].y, v.m[2][c] = axes[c].z;
      v.m[3][c] = -Dot(axes[c], e);
    }
    viewProj = scenemath::Mul(v, PerspectiveFovLH(kFov, (float)kW / kH, kNear, 3000.0f));
  }
  TableCover Cover() const {
    const int viewport[4] = {0, 0, kW, kH};
    return TableCover(viewProj, viewport, eye, kNear);
  }
  // Where the ray through the pixel's centre meets the plane at the height;
  // false when it does not (upwards or parallel).
  bool Hit(int px, int py, float height, Vector3* at) const {
    const float t = std::tan(kFov / 2);
    const float nx = ((px + 0.5f) / kW * 2 - 1) * t * kW / kH, ny = (1 - (py + 0.5f) / kH * 2) * t;
    const Vector3 d = forward + right * nx + up * ny;
    if (!(d.z < 0.0f) || !(eye.z > height)) return false;
    const float s = (height - eye.z) / d.z;
    *at = eye + d * s;
    return true;
  }
};

TableCover::Box BoxOf(Vector3 lo, Vector3 hi) {
  TableCover::Box b;
  b.lo = lo, b.hi = hi, b.valid = true;
  return b;
}

// The table top's outline and the body under it, as the generated table has them.
const TableCover::Box kTop = BoxOf({-23, -41, -5.3f}, {23, 41, 0.7f});
const TableCover::Box kBody = BoxOf({-22.4f, -40.4f, -28.7f}, {22.4f, 40.4f, -5.3f});

TEST(TableCover, ConvexPolygons) {
  const std::vector<TableCover::Point> square =
      TableCover::Hull({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}, {2, 8}});
  ASSERT_EQ(square.size(), 4u);  // the inner points are not corners
  EXPECT_TRUE(TableCover::Inside(square, {5, 5}, 4.9));
  EXPECT_FALSE(TableCover::Inside(square, {5, 5}, 5.1));
  EXPECT_FALSE(TableCover::Inside(square, {-0.1, 5}, 0.0));
  EXPECT_FALSE(TableCover::Inside({{0, 0}, {10, 0}}, {5, 0}, 0.0));  // no area
  // A triangle larger than the rectangle keeps the rectangle's corners.
  const std::vector<TableCover::Point> clipped =
      TableCover::ClipToRect({{-100, -100}, {300, -100}, {-100, 300}}, 0, 0, 50, 50);
  ASSERT_EQ(clipped.size(), 4u);
  for (const TableCover::Point& p : clipped) {
    EXPECT_TRUE(p.x == 0 || p.x == 50) << p.x;
    EXPECT_TRUE(p.y == 0 || p.y == 50) << p.y;
  }
  EXPECT_TRUE(TableCover::ClipToRect({{100, 100}, {200, 100}, {150, 200}}, 0, 0, 50, 50).empty());
}

TEST(TableCover, BodyHiddenOnlyWhereTheTopCoversAllItCouldReach) {
  // Behind the cue ball, above the near end, looking down the table: the top
  // hides the body in every pixel, though the body reaches off the screen and
  // behind the near plane.
  EXPECT_TRUE(View({3, -50, 8.9f}, {3, -20, 0}).Cover().HidesBody(kTop, kBody));
  // Straight down over the middle.
  EXPECT_TRUE(View({0, 0.5f, 120}, {0, 0, 0}).Cover().HidesBody(kTop, kBody));
  struct Case {
    const char* what;
    Vector3 eye, target;
    TableCover::Box body;
  } cases[] = {
      {"from afar and low, under the rails", {0, -160, -4}, {0, 0, -10}, kBody},
      {"from the side, far enough to see the legs", {140, 10, 20}, {0, 0, -10}, kBody},
      {"the eye under the top's lowest edge", {0, -60, -8}, {0, 0, -8}, kBody},
      {"a body sticking out of the outline",
       {3, -50, 8.9f},
       {3, -20, 0},
       BoxOf({-22, -44, -28}, {22, 40, -6})},
      {"a body rising above the edge", {3, -50, 8.9f}, {3, -20, 0}, BoxOf({-22, -40, -28}, {22, 40, -4})},
  };
  for (const Case& c : cases) EXPECT_FALSE(View(c.eye, c.target).Cover().HidesBody(kTop, c.body)) << c.what;
  TableCover::Box none;
  EXPECT_FALSE(View({3, -50, 8.9f}, {3, -20, 0}).Cover().HidesBody(kTop, none));
}

bool InConvex(const std::vector<TableCover::Point>& region, const Vector3& p) {
  // The corners run either way round.
  double sign = 0.0;
  for (size_t i = 0; i < region.size(); ++i) {
    const TableCover::Point &a = region[i], &b = region[(i + 1) % region.size()];
    const double c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (sign == 0.0) sign = c;
    if (c * sign < 0.0) return false;
  }
  return true;
}

// Every pixel outside the rectangles shows one of the regions; the
// rectangles lie in the viewport, and most of what the regions cover is left
// out.
void ExpectRoomRectsHoldAllElse(const View& view, const std::vector<TableCover::Region>& regions, int bands) {
  std::vector<TableCover::Rect> rects;
  ASSERT_TRUE(view.Cover().Uncovered(regions, bands, &rects));
  auto shows = [&](int x, int y) {
    for (const TableCover::Region& r : regions) {
      Vector3 at;
      if (view.Hit(x, y, r.height, &at) && InConvex(r.corners, at)) return true;
    }
    return false;
  };
  int hidden = 0, covered = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool seen = shows(x, y);
      covered += seen ? 1 : 0;
      bool drawn = false;
      for (const TableCover::Rect& r : rects)
        drawn = drawn || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
      if (drawn) continue;
      ++hidden;
      ASSERT_TRUE(seen) << "pixel " << x << ", " << y;
    }
  for (const TableCover::Rect& r : rects)
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= kW && r.bottom <= kH && r.left < r.right &&
                r.top < r.bottom);
  EXPECT_GT(hidden, covered / 2);
}

TEST(TableCover, RoomRectanglesHoldEveryPixelTheTableDoesNotShow) {
  // An octagon of cloth: the corners cut off round the pockets; and the
  // table's wider outline lower down.
  const TableCover::Region cloth{
      -1.0f, {{15, 33}, {10, 38}, {-10, 38}, {-15, 33}, {-15, -33}, {-10, -38}, {10, -38}, {15, -33}}};
  const TableCover::Region outline{-5.3f, {{-23, -41}, {23, -41}, {23, 41}, {-23, 41}}};
  ExpectRoomRectsHoldAllElse(View({3, -50, 8.9f}, {3, -20, -1}), {cloth}, 32);
  ExpectRoomRectsHoldAllElse(View({3, -50, 8.9f}, {3, -20, -1}), {cloth, outline}, 4);
  ExpectRoomRectsHoldAllElse(View({-30, -30, 30}, {0, 0, -1}), {outline, cloth}, 32);
  // Looking straight down into the cloth, it fills the view: nothing to draw.
  std::vector<TableCover::Rect> rects;
  ASSERT_TRUE(View({0, 0.01f, 20}, {0, 0, -1}).Cover().Uncovered({cloth}, 4, &rects));
  EXPECT_TRUE(rects.empty());
  // A region above the eye counts for nothing; with none left, not known.
  const TableCover::Region overhead{30.0f, outline.corners};
  ExpectRoomRectsHoldAllElse(View({3, -50, 8.9f}, {3, -20, -1}), {overhead, cloth}, 8);
  EXPECT_FALSE(View({0, -60, -3}, {0, 0, -3}).Cover().Uncovered({cloth}, 4, &rects));
  EXPECT_FALSE(View({3, -50, 8.9f}, {3, -20, -1}).Cover().Uncovered({}, 4, &rects));
}

}  // namespace
