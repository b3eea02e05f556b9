/*
 * Works out which parts of the screen flat areas of the table are sure to cover, so that what lies
 * beneath need not be drawn there. World z is up, and an area covers only when the eye is above
 * it. HidesBody answers for a whole box and Uncovered returns the rectangles left to draw; both
 * project shapes through ProjectInFront and test them with Inside. Between and Reaches tell
 * whether a mesh comes into the space between the eye and such an area. Doubtful cases count as
 * not covered.
 */
#include "render/scene/TableCover.h"

#include <algorithm>
#include <cmath>

#include "engine/mesh/geMeshDX.h"
#include "render/scene/SceneMath.h"

namespace {

// Pixels a point must lie inside a region by, for the rounding of the
// projection and of the rasteriser's positions.
constexpr double kMargin = 0.25;

// The corners of a box.
void Corners(const Vector3& lo, const Vector3& hi, Vector3 out[8]) {
  // Bit 0 of the index picks x, bit 1 y and bit 2 z, so corner 5 is high x, low y, high z.
  // HidesBody builds its edges from this numbering.
  for (int i = 0; i < 8; ++i) out[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
}

Vector3 Transform(const Vector3& p, const gfxMatrix& m) {
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
          p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
          p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

// Whether the upper 3 x 3 only swaps, scales and mirrors the axes (a box stays a box).
bool AxisAligned(const gfxMatrix& m) {
  // The zeros are compared exactly: a quarter turn whose cosine came out as a tiny fraction fails,
  // and WorldBox then gives no box. The last column is checked because Transform ignores it.
  for (int r = 0; r < 3; ++r) {
    int nonzero = 0;
    for (int c = 0; c < 3; ++c) nonzero += m.m[r][c] != 0.0f ? 1 : 0;
    if (nonzero != 1) return false;
  }
  return m.m[0][3] == 0.0f && m.m[1][3] == 0.0f && m.m[2][3] == 0.0f && m.m[3][3] == 1.0f;
}

// Twice the signed area of the triangle o, a, b; the sign tells on which side of the line from o
// to a the point b lies.
double Cross(const TableCover::Point& o, const TableCover::Point& a, const TableCover::Point& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

TableCover::TableCover(const gfxMatrix& viewProj, const int viewport[4], const Vector3& eye, float nearPlane)
    : m_viewProj(viewProj), m_eye(eye), m_near(nearPlane) {
  for (int i = 0; i < 4; ++i) m_viewport[i] = viewport[i];
}

TableCover::Box TableCover::WorldBox(geMeshDX& mesh) {
  Box box;
  for (int s = 0; s < mesh.SubmeshCount(); ++s) {
    geSubmesh& sm = mesh.Submesh(s);
    if (mesh.UsableVertices(sm) <= 0) continue;
    if (sm.bounds.radius < 0.0f) mesh.ComputeBounds();
    // One submesh without bounds, or with a tilted world, makes the whole box invalid: a box that
    // left part of the mesh out could wrongly be taken as hidden.
    if (sm.bounds.radius < 0.0f) return {};
    const gfxMatrix world = scenemath::SubmeshWorld(mesh, sm);
    if (!AxisAligned(world)) return {};
    Vector3 c[8];
    Corners(sm.bounds.minimum, sm.bounds.maximum, c);
    for (const Vector3& local : c) {
      const Vector3 p = Transform(local, world);
      if (!box.valid) {
        box.lo = box.hi = p;
        box.valid = true;
      }
      box.lo = {std::min(box.lo.x, p.x), std::min(box.lo.y, p.y), std::min(box.lo.z, p.z)};
      box.hi = {std::max(box.hi.x, p.x), std::max(box.hi.y, p.y), std::max(box.hi.z, p.z)};
    }
  }
  return box;
}

bool TableCover::Project(const Vector3& p, Point* out) const {
  const gfxMatrix& m = m_viewProj;
  const double x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
  const double y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
  const double w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
  // Written so that a NaN depth is refused too. Past it, x / w and y / w run from -1 to 1 across
  // the viewport with y turned over: in 800 by 600 at the origin, (0, 1) lands at pixel (400, 0).
  if (!(w > (double)m_near)) return false;
  out->x = m_viewport[0] + (x / w + 1.0) * 0.5 * m_viewport[2];
  out->y = m_viewport[1] + (1.0 - y / w) * 0.5 * m_viewport[3];
  return std::isfinite(out->x) && std::isfinite(out->y);
}

std::vector<TableCover::Point> TableCover::ProjectInFront(
    const std::vector<Vector3>& corners, const std::vector<std::pair<int, int>>& edges) const {
  // The outline of the part in front of the eye is the hull of its corners there and of the points
  // where edges cross the cut. This holds for convex shapes only, and edges must name all of their
  // edges. With everything behind the eye the result is empty.
  const gfxMatrix& m = m_viewProj;
  auto w = [&](const Vector3& p) {
    return (double)p.x * m.m[0][3] + (double)p.y * m.m[1][3] + (double)p.z * m.m[2][3] + m.m[3][3];
  };
  // A little in front of the near plane, so that every point projects.
  const double cut = (double)m_near * 1.001 + 1e-6;
  std::vector<Point> out;
  auto add = [&](const Vector3& p) {
    Point q;
    if (Project(p, &q)) out.push_back(q);
  };
  for (const Vector3& c : corners)
    if (w(c) >= cut) add(c);
  for (const auto& [i, j] : edges) {
    const Vector3 &a = corners[(size_t)i], &b = corners[(size_t)j];
    const double wa = w(a), wb = w(b);
    if ((wa >= cut) == (wb >= cut)) continue;
    // With depths 1 and 5 and the cut at 2, t is 0.25.
    const float t = (float)((cut - wa) / (wb - wa));
    add(a + (b - a) * t);
  }
  return Hull(out);
}

std::vector<TableCover::Point> TableCover::Hull(std::vector<Point> p) {
  // Sorts the points by x, then builds one chain forwards and the other backwards. Popping on a
  // cross product of zero also drops repeated points and those along a side. Fewer than three
  // points come back as they are, which callers must treat as no area.
  std::sort(p.begin(), p.end(),
            [](const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (p.size() < 3) return p;
  std::vector<Point> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0.0) --k;
    h[k++] = p[i];
  }
  // t keeps the second chain from popping into the first. It ends on the starting point again,
  // which the resize removes.
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross(h[k - 2], h[k - 1], p[i - 1]) <= 0.0) --k;
    h[k++] = p[i - 1];
  }
  h.resize(k - 1);
  return h;
}

std::vector<TableCover::Point> TableCover::ClipToRect(const std::vector<Point>& polygon, double x0, double y0,
                                                      double x1, double y1) {
  std::vector<Point> out = polygon;
  // Each edge of the rectangle as "keep where the value is >= 0".
  auto clip = [&](auto value) {
    std::vector<Point> in;
    in.swap(out);
    for (size_t i = 0; i < in.size(); ++i) {
      const Point& a = in[i];
      const Point& b = in[(i + 1) % in.size()];
      const double va = value(a), vb = value(b);
      if (va >= 0.0) out.push_back(a);
      if ((va >= 0.0) != (vb >= 0.0)) {
        // The crossing divides the side by the two distances: 3 inside and 1 outside gives t =
        // 0.75.
        const double t = va / (va - vb);
        out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
      }
    }
  };
  clip([&](const Point& p) { return p.x - x0; });
  clip([&](const Point& p) { return x1 - p.x; });
  clip([&](const Point& p) { return p.y - y0; });
  clip([&](const Point& p) { return y1 - p.y; });
  return out;
}

bool TableCover::Inside(const std::vector<Point>& convex, const Point& p, double margin) {
  if (convex.size() < 3) return false;
  // The hull runs counter-clockwise in x right, y down terms as Hull builds it.
  double area = 0.0;
  // The sum's sign gives the direction the polygon runs in, so the test below works for either.
  for (size_t i = 0; i < convex.size(); ++i)
    area += Cross(convex[0], convex[i], convex[(i + 1) % convex.size()]);
  const double sign = area > 0.0 ? 1.0 : -1.0;
  for (size_t i = 0; i < convex.size(); ++i) {
    const Point& a = convex[i];
    const Point& b = convex[(i + 1) % convex.size()];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len <= 0.0) continue;
    // Cross over the side's length is the distance in pixels: for the side (0,0) to (10,0) and the
    // point (5,2) it is 20 / 10 = 2. A margin of 0 lets points on the side count as inside.
    if (sign * Cross(a, b, p) / len < margin) return false;
  }
  return true;
}

bool TableCover::HidesBody(const Box& top, const Box& body) const {
  // The test knows the top only by its box, so the caller must pass a top without gaps in its
  // outline.
  if (!top.valid || !body.valid) return false;
  // The body under the edge's plane and within the outline; the eye above it.
  const float edge = top.lo.z;
  if (body.hi.z > edge || !(m_eye.z > edge)) return false;
  if (body.lo.x < top.lo.x || body.hi.x > top.hi.x || body.lo.y < top.lo.y || body.hi.y > top.hi.y)
    return false;
  // The outline at the edge's plane on the screen: a ray through a pixel
  // inside it crosses the plane within the outline.
  const std::vector<Point> outline = ProjectInFront({{top.lo.x, top.lo.y, edge},
                                                     {top.hi.x, top.lo.y, edge},
                                                     {top.hi.x, top.hi.y, edge},
                                                     {top.lo.x, top.hi.y, edge}},
                                                    {{0, 1}, {1, 2}, {2, 3}, {3, 0}});
  std::vector<Vector3> corners(8);
  Corners(body.lo, body.hi, corners.data());
  // Corners whose numbers differ in one bit share an edge; adding bits only names each of the
  // twelve once, corner 0 giving 0-1, 0-2 and 0-4.
  std::vector<std::pair<int, int>> edges;
  for (int i = 0; i < 8; ++i)
    for (int bit : {1, 2, 4})
      if (!(i & bit)) edges.push_back({i, i | bit});
  // Where the body can reach on the screen, within the viewport.
  const std::vector<Point> shown = ClipToRect(ProjectInFront(corners, edges), m_viewport[0], m_viewport[1],
                                              m_viewport[0] + m_viewport[2], m_viewport[1] + m_viewport[3]);
  // The outline is convex, so corners inside it mean the whole shape is. A body wholly off the
  // viewport leaves no points and counts as hidden.
  for (const Point& p : shown)
    if (!Inside(outline, p, kMargin)) return false;
  return true;
}

bool TableCover::Uncovered(const std::vector<Region>& regions, int bands, std::vector<Rect>* out) const {
  // False means no region could be used and out is empty, so nothing is known to be covered. True
  // with an empty out means the whole viewport is covered. Regions must be convex, as
  // ProjectInFront would fill in a dent.
  out->clear();
  // Each region on the screen, as far as it lies in front of the eye.
  std::vector<std::vector<Point>> shown;
  for (const Region& r : regions) {
    if (!(m_eye.z > r.height) || r.corners.size() < 3) continue;
    std::vector<Vector3> corners;
    std::vector<std::pair<int, int>> edges;
    for (const Point& c : r.corners) {
      // Added before its corner, so size() is still this corner's index; with four corners the
      // last edge is 3 to 0.
      edges.push_back({(int)corners.size(), (int)((corners.size() + 1) % r.corners.size())});
      corners.push_back({(float)c.x, (float)c.y, r.height});
    }
    std::vector<Point> polygon = ProjectInFront(corners, edges);
    if (polygon.size() >= 3) shown.push_back(std::move(polygon));
  }
  if (shown.empty()) return false;
  // A polygon's span of a row: where the row's line crosses its edges.
  auto span = [](const std::vector<Point>& polygon, double y, double* l, double* r) {
    *l = 1e300, *r = -1e300;
    for (size_t i = 0; i < polygon.size(); ++i) {
      const Point& a = polygon[i];
      const Point& b = polygon[(i + 1) % polygon.size()];
      if ((a.y - y) * (b.y - y) > 0.0 || a.y == b.y) continue;
      const double x = a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
      *l = std::min(*l, x), *r = std::max(*r, x);
    }
    return *l <= *r;
  };
  // The columns a polygon covers in every row from y0 to y1 (none: l >= r).
  auto covered = [&](const std::vector<Point>& polygon, double y0, double y1, double* xl, double* xr) {
    double l0, r0, l1, r1;
    *xl = 1e300, *xr = -1e300;
    if (!span(polygon, y0, &l0, &r0) || !span(polygon, y1, &l1, &r1)) return;
    // The narrower of the two rows counts, drawn in by the margin: left sides at 100 and 120 give
    // 120.25.
    const double l = std::max(l0, l1) + kMargin, r = std::min(r0, r1) - kMargin;
    // Convex: a rectangle whose corners lie inside lies inside.
    if (l < r && Inside(polygon, {l, y0}, 0.0) && Inside(polygon, {r, y0}, 0.0) &&
        Inside(polygon, {l, y1}, 0.0) && Inside(polygon, {r, y1}, 0.0))
      *xl = l, *xr = r;
  };
  const int left = m_viewport[0], right = m_viewport[0] + m_viewport[2];
  const int top = m_viewport[1], bottom = m_viewport[1] + m_viewport[3];
  double highest = 1e300;
  for (const std::vector<Point>& polygon : shown)
    for (const Point& p : polygon) highest = std::min(highest, p.y);
  // Above the regions every row is drawn whole; below their top in bands.
  int y = std::clamp((int)std::floor(highest), top, bottom);
  if (y > top) out->push_back({left, top, right, y});
  bands = std::max(1, bands);
  // Rounded up so that there are never more than bands bands: 100 rows in 8 give steps of 13, the
  // last band having 9.
  const int step = std::max(1, (bottom - y + bands - 1) / bands);
  for (; y < bottom; y += step) {
    const int y1 = std::min(bottom, y + step);
    // The covered columns of the regions, joined where they meet; of
    // columns apart, the widest.
    std::vector<std::pair<double, double>> spans;
    for (const std::vector<Point>& polygon : shown) {
      double l, r;
      covered(polygon, y, y1, &l, &r);
      if (l < r) spans.push_back({l, r});
    }
    std::sort(spans.begin(), spans.end());
    double xl = right, xr = left;
    for (size_t i = 0; i < spans.size();) {
      double l = spans[i].first, r = spans[i].second;
      // Spans join only if they still overlap after the margin: 100 to 300 and 280 to 500 become
      // one, while regions that merely touch at 300 stay half a pixel apart.
      for (++i; i < spans.size() && spans[i].first <= r; ++i) r = std::max(r, spans[i].second);
      if (r - l > xr - xl) xl = l, xr = r;
    }
    // Rounded inwards, so a column covered only in part is still drawn: 120.25 to 499.75 covers
    // columns 121 up to, but not including, 499.
    const int cl = std::clamp((int)std::ceil(xl), left, right),
              cr = std::clamp((int)std::floor(xr), left, right);
    if (cl >= cr) {
      // Nothing of the band covered: drawn whole, joined to a whole band above.
      if (!out->empty() && out->back().left == left && out->back().right == right && out->back().bottom == y)
        out->back().bottom = y1;
      else
        out->push_back({left, y, right, y1});
      continue;
    }
    if (cl > left) out->push_back({left, y, cl, y1});
    if (cr < right) out->push_back({cr, y, right, y1});
  }
  return true;
}

TableCover::Box TableCover::Between(float height, const std::vector<Point>& region) const {
  Box b;
  // The box starts at the eye and grows over the region's corners, so every straight line from the
  // eye above to the region stays inside it.
  b.lo = b.hi = {m_eye.x, m_eye.y, std::max(height, m_eye.z)};
  b.lo.z = height;
  for (const Point& c : region) {
    b.lo.x = std::min(b.lo.x, (float)c.x), b.hi.x = std::max(b.hi.x, (float)c.x);
    b.lo.y = std::min(b.lo.y, (float)c.y), b.hi.y = std::max(b.hi.y, (float)c.y);
  }
  b.valid = true;
  return b;
}

bool TableCover::Reaches(geMeshDX& mesh, const Box& region) {
  for (int s = 0; s < mesh.SubmeshCount(); ++s) {
    geSubmesh& sm = mesh.Submesh(s);
    const int usable = mesh.UsableVertices(sm), stride = mesh.StrideOf(sm);
    // A position takes the first 12 bytes of a vertex; a submesh with a shorter stride is passed
    // over.
    if (usable <= 0 || stride < 12) continue;
    const gfxMatrix world = scenemath::SubmeshWorld(mesh, sm);
    auto at = [&](uint32_t i) {
      const float* v = reinterpret_cast<const float*>(sm.vertices.data() + (size_t)i * (size_t)stride);
      return Transform({v[0], v[1], v[2]}, world);
    };
    for (const gePart& part : sm.parts)
      for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const uint32_t a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
        // A triangle naming a vertex the mesh lacks is not drawn.
        if ((int)a >= usable || (int)b >= usable || (int)c >= usable) continue;
        const Vector3 p = at(a), q = at(b), r = at(c);
        const Vector3 lo{std::min({p.x, q.x, r.x}), std::min({p.y, q.y, r.y}), std::min({p.z, q.z, r.z})};
        const Vector3 hi{std::max({p.x, q.x, r.x}), std::max({p.y, q.y, r.y}), std::max({p.z, q.z, r.z})};
        // Compares boxes, so a triangle that only passes near can count, but none that enters is
        // missed. The strict test against the floor leaves out triangles lying flat at the
        // region's own height.
        if (hi.x >= region.lo.x && lo.x <= region.hi.x && hi.y >= region.lo.y && lo.y <= region.hi.y &&
            hi.z > region.lo.z && lo.z <= region.hi.z)
          return true;
      }
  }
  return false;
}
