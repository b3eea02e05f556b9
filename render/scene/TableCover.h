#pragma once
// What the table hides from the eye in one frame, so that the frame does not
// rasterise it only for the depth test to throw it away: the body under the
// table top, and the rows of the view over which the cloth covers all that
// lies behind it. Works in the world of the scene meshes (z up, the table's
// length along y) with the frame's view and projection; every answer errs on
// the side of drawing.
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"
#include "platform/gfx/gfxTypes.h"

class geMeshDX;

class TableCover {
 public:
  struct Box {
    Vector3 lo{}, hi{};
    bool valid = false;
  };
  struct Point {
    double x = 0.0, y = 0.0;
  };

  // viewProj: view times projection (row vectors); the viewport in pixels
  // (left, top, width, height); eye in the world.
  TableCover(const gfxMatrix& viewProj, const int viewport[4], const Vector3& eye, float nearPlane);

  // The world box of a mesh from its submeshes' bounds, for placements that
  // only swap, scale and move the axes; none for any other placement.
  static Box WorldBox(geMeshDX& mesh);

  // Whether the body (wholly under the top's lowest edge and within its
  // outline) cannot be seen: the top's rails close the space between the bed
  // and that edge all round, so every ray that crosses the edge's plane within
  // the outline has met the table first. True when every pixel the body could
  // cover is such a ray.
  bool HidesBody(const Box& top, const Box& body) const;

  struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
  };
  // A convex region (corners as x, y) of the plane at a height.
  struct Region {
    float height = 0.0f;
    std::vector<Point> corners;
  };
  // Rectangles of the viewport, in bands of rows, that hold every pixel whose
  // ray does not meet one of the regions (those under the eye count): the
  // rest shows a region. False when no region can be told; true and none
  // when the regions fill the viewport.
  bool Uncovered(const std::vector<Region>& regions, int bands, std::vector<Rect>* out) const;

  // The box round the eye and the region (corners as x, y) of the plane at
  // the height, above that plane: where a part would stand in front of it.
  Box Between(float height, const std::vector<Point>& region) const;
  // Whether a triangle of the mesh (as drawn, in the world) reaches into the
  // region's box.
  static bool Reaches(geMeshDX& mesh, const Box& region);

  // Convex polygons of the screen (pixels, y down), for the tests above.
  static std::vector<Point> Hull(std::vector<Point> points);
  static std::vector<Point> ClipToRect(const std::vector<Point>& polygon, double x0, double y0, double x1,
                                       double y1);
  // Whether p lies inside the convex polygon by at least margin pixels.
  static bool Inside(const std::vector<Point>& convex, const Point& p, double margin);
  const Vector3& Eye() const { return m_eye; }

 private:
  // The point on the screen; false when it lies behind the near plane.
  bool Project(const Vector3& world, Point* out) const;
  // The screen hull of the part in front of the near plane of a convex solid
  // or polygon given by its corners and edges.
  std::vector<Point> ProjectInFront(const std::vector<Vector3>& corners,
                                    const std::vector<std::pair<int, int>>& edges) const;
  gfxMatrix m_viewProj;
  int m_viewport[4];
  Vector3 m_eye;
  float m_near;
};
