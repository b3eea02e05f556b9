/*
 * Works out where the shadow of a ball in a pocket region falls and cuts it into pieces for the
 * wall strips and floor strips beyond the cushion lines. FromTable reduces the loaded table to one
 * quadrant of measurements, and PocketShadowPieces mirrors them by the signs of the ball's x and
 * z. Each plane (a, b, c, d) is signed so that a * x + b * z + c * height + d is positive inside
 * the region. The pieces depend only on the arguments, so one geometry can serve many balls.
 */
#include "render/balls/PocketShadow.h"

#include <cmath>

#include "physics/table/TableData.h"

namespace {

gfxVector4 Plane(float a, float b, float c, float d) { return {a, b, c, d}; }

// The plane (-m, m . p) through the jaw point p with the jaw normal m, (x, z) in the drawing frame.
gfxVector4 JawPlane(const float p[2], const float m[2], float sx, float sz) {
  // Point and normal are mirrored together, so the product m . p keeps its value in each quadrant.
  // The plane is zero at the jaw and positive away from the opening: p = (10, 4) with m = (0, -1)
  // gives (0, 1, 0, -4), which keeps z above 4.
  const float px = sx * p[0], pz = sz * p[1], mx = sx * m[0], mz = sz * m[1];
  return {-mx, -mz, 0.0f, mx * px + mz * pz};
}

bool Rounded(int kind) { return kind == 1 || kind == 4; }

}  // namespace

PocketShadowGeometry PocketShadowGeometry::FromTable() {
  const TableData& t = g_TableData;
  PocketShadowGeometry g;
  g.kind = t.tableType;
  g.W = (float)t.tableWidth;
  g.H = (float)t.tableLength;
  g.P = (float)t.cushionWidth;
  g.b = 1.0f;
  g.n = (float)t.noseHeight;
  g.e = (float)t.cushionWidth;
  // The inner wall runs from the nose at the cushion line down to the bed at the
  // back of the region (not the cushion top's slope, which rises to the rail).
  g.k = Rounded(g.kind) || g.P == 0.0f ? 0.0f : -(g.b - g.n) / g.P;
  g.alpha = std::atan(g.k);
  // A table that gives no mouth size falls back to 2, so the strips built from it never get a
  // negative width.
  g.zS = (float)(t.sidePocketMouth > 0 ? t.sidePocketMouth : 2.0);
  g.xC = (float)(t.cornerPocketMouth > 0 ? t.cornerPocketMouth : 2.0);
  g.cornerJaw[0] = (float)t.cornerBumperCenterX;
  g.cornerJaw[1] = (float)t.cornerBumperCenterZ;
  g.sideJaw[0] = (float)t.sideBumperCenterX;
  g.sideJaw[1] = (float)t.sideBumperCenterZ;
  g.rC2 = (float)t.cornerBumperRadius2;
  g.rS2 = (float)t.sideBumperRadius2;
  // Jaw records: side 4 (+z, -z), side 5, pockets 0, 2, 1, 3 (long, short): the +x side pocket's
  // +z jaw, and a corner's long (side rail) and short (end rail) jaws.
  auto copy = [](const TablePoint3& p, float out[2]) {
    // Points are folded into the +x, +z quadrant, the only one the geometry stores.
    out[0] = std::fabs(p.x);
    out[1] = std::fabs(p.z);
  };
  // Normals keep their signs, unlike the points: the records picked below must already point the
  // right way for the +x, +z quadrant, or the mirroring turns them wrong.
  auto normal = [](const TablePoint3& d, float out[2]) {
    out[0] = d.x;
    out[1] = d.z;
  };
  copy(t.jawPoints[0], g.sideJawPoint);
  normal(t.jawDirections[0], g.sideJawNormal);
  copy(t.jawPoints[4], g.cornerSideJawPoint);
  normal(t.jawDirections[4], g.cornerSideJawNormal);
  copy(t.jawPoints[5], g.cornerEndJawPoint);
  normal(t.jawDirections[5], g.cornerEndJawNormal);
  // The floor: the rail-top hole circles of the side and corner pockets, and one between.
  const float sideX = std::fabs(t.sideHoleCenter.x), sideZ = std::fabs(t.sideHoleCenter.z);
  const float cornerX = std::fabs(t.cornerHoleCenter.x), cornerZ = std::fabs(t.cornerHoleCenter.z);
  const float sr = (float)t.sideHoleRadius2, cr = (float)t.cornerHoleRadius2;
  // The side floor lists the corner circles at both +z and -z because its piece spans the whole
  // length of the table and is mirrored in x only. The end floor likewise holds both signs of x
  // and is mirrored in z only.
  const float side[3][3] = {{sideX, sideZ, sr}, {cornerX, cornerZ, cr}, {cornerX, -cornerZ, cr}};
  const float end[3][3] = {{cornerX, cornerZ, cr}, {-cornerX, cornerZ, cr}, {0.0f, cornerZ + g.P, cr}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      g.sideFloor[i][j] = side[i][j];
      g.endFloor[i][j] = end[i][j];
    }
  return g;
}

std::vector<PocketShadowPiece> PocketShadowPieces(const PocketShadowGeometry& g, float x, float height,
                                                  float z, float strength) {
  std::vector<PocketShadowPiece> out;
  // Fades with depth: strength 1 at height -1 gives 0.5, at height -4 gives 0.2, and below about
  // -49 nothing is drawn. The same formula and limit appear in TRenderBall::ShadowFor. The height
  // must stay below 1, where the divisor reaches zero.
  const float fade = strength * 1.0f / (1.0f - height);
  if (fade < 0.02f) return out;
  const bool rounded = Rounded(g.kind);
  // The level at which the wall strip starts: the bed for rounded jaws, whose strip is flat, and
  // the nose for straight ones.
  const float Dw = rounded ? g.b : g.n;
  auto piece = [&](PocketShadowPiece::Kind kind, float h, int axis, float angle) {
    PocketShadowPiece p;
    p.kind = kind;
    p.position[0] = x;
    p.position[1] = z;
    p.position[2] = h;
    p.rotationAxis = axis;
    p.angle = angle;
    p.strength = fade;
    return p;
  };

  // Side regions, by x.
  const float ax = std::fabs(x), az = std::fabs(z);
  if (ax > g.W - 1.0f) {
    // From here on one set of formulas serves both sides of the table, since s * x and t * z are
    // the distances from its middle.
    const float s = x > 0 ? 1.0f : -1.0f;
    const float t = z > 0 ? 1.0f : -1.0f;
    // The strips overlap by a ball radius (1 unit) either way. With W = 30 and P = 4, a ball at
    // 33.5 is both below 35 and above 33, so it gets wall and floor pieces, and the planes divide
    // the shadow between them.
    if (ax < g.W + g.P + 1.0f) {
      // With P = 4 and n = 0.2 the slope k is -0.2: h is -0.2 at the cushion line, -0.6 halfway
      // and -1 at the back, where it meets the floor at -b.
      const float h = (ax - g.W) * g.k - Dw;
      const gfxVector4 A = Plane(s, 0, 0, -g.W), B = Plane(-s, 0, 0, g.W + g.P);
      if (rounded) {
        // The rounded wall is split along z so that jaw circles apply only near the pockets. With
        // H = 50 and zS = 2 this piece takes 2 to 48, the next 48 to 50 with the corner circle,
        // and the last 0 to 2 with the side circle.
        PocketShadowPiece p1 = piece(PocketShadowPiece::CLIP, h, 2, -s * g.alpha);
        p1.planes[0] = A, p1.planes[1] = B, p1.planes[2] = Plane(0, t, 0, -g.zS),
        p1.planes[3] = Plane(0, -t, 0, g.H - g.zS);
        out.push_back(p1);
        PocketShadowPiece p2 = piece(PocketShadowPiece::CLIP_RADIUS, h, 2, -s * g.alpha);
        p2.planes[0] = A, p2.planes[1] = B, p2.planes[2] = Plane(0, t, 0, -(g.H - g.zS)),
        p2.planes[3] = Plane(0, -t, 0, g.H);
        p2.centre = {s * g.cornerJaw[0], t * g.cornerJaw[1], h, 0.0f};
        p2.radius2 = g.rC2;
        out.push_back(p2);
        PocketShadowPiece p3 = piece(PocketShadowPiece::CLIP_RADIUS, h, 2, -s * g.alpha);
        p3.planes[0] = A, p3.planes[1] = B, p3.planes[2] = Plane(0, t, 0, 0),
        p3.planes[3] = Plane(0, -t, 0, g.zS);
        p3.centre = {s * g.sideJaw[0], t * g.sideJaw[1], h, 0.0f};
        p3.radius2 = g.rS2;
        out.push_back(p3);
      } else {
        // With straight jaws the two jaw planes end the strip along z, so one piece is enough.
        PocketShadowPiece p = piece(PocketShadowPiece::CLIP, h, 2, -s * g.alpha);
        p.planes[0] = A, p.planes[1] = B;
        p.planes[2] = JawPlane(g.cornerSideJawPoint, g.cornerSideJawNormal, s, t);
        p.planes[3] = JawPlane(g.sideJawPoint, g.sideJawNormal, s, t);
        out.push_back(p);
      }
    }
    if (ax > g.W + g.P - 1.0f) {
      PocketShadowPiece p = piece(PocketShadowPiece::CLIP_RADIUS_OUT, -g.b, 0, 0.0f);
      p.planes[0] = Plane(s, 0, 0, -(g.W + g.P)), p.planes[1] = Plane(-s, 0, 0, g.W + g.P + g.e);
      p.planes[2] = Plane(0, -1, 0, g.H + g.P + g.e), p.planes[3] = Plane(0, 1, 0, g.H + g.P + g.e);
      for (int i = 0; i < 3; ++i) {
        p.centres[i] = {s * g.sideFloor[i][0], g.sideFloor[i][1], -g.b, 0.0f};
        p.radii2[i] = g.sideFloor[i][2];
      }
      out.push_back(p);
    }
  }

  // End regions, by z (a ball over a corner pocket gets both).
  if (az > g.H - 1.0f) {
    const float t = z > 0 ? 1.0f : -1.0f;
    if (az < g.H + g.P + 1.0f) {
      const float h = (az - g.H) * g.k - Dw;
      const gfxVector4 A = Plane(0, t, 0, -g.H), B = Plane(0, -t, 0, g.H + g.P);
      if (rounded) {
        const float m = g.W - g.xC;
        // The angle's sign differs from the side walls' because a positive turn about the x axis
        // raises the +y side, while one about the y axis lowers the +x side.
        PocketShadowPiece p1 = piece(PocketShadowPiece::CLIP, h, 1, t * g.alpha);
        p1.planes[0] = A, p1.planes[1] = B, p1.planes[2] = Plane(1, 0, 0, m),
        p1.planes[3] = Plane(-1, 0, 0, m);
        out.push_back(p1);
        for (int side = 0; side < 2; ++side) {
          const float sx = side == 0 ? 1.0f : -1.0f;
          PocketShadowPiece p = piece(PocketShadowPiece::CLIP_RADIUS, h, 1, t * g.alpha);
          p.planes[0] = A, p.planes[1] = B;
          // With W = 25 and xC = 2 the middle piece covers x from -23 to 23 and each corner piece
          // 23 to 27 on its own side.
          p.planes[2] = Plane(sx, 0, 0, -m), p.planes[3] = Plane(-sx, 0, 0, g.W + g.xC);
          p.centre = {sx * g.cornerJaw[0], t * g.cornerJaw[1], h, 0.0f};
          p.radius2 = g.rC2;
          out.push_back(p);
        }
      } else {
        PocketShadowPiece p = piece(PocketShadowPiece::CLIP, h, 1, t * g.alpha);
        p.planes[0] = A, p.planes[1] = B;
        p.planes[2] = JawPlane(g.cornerEndJawPoint, g.cornerEndJawNormal, 1.0f, t);
        p.planes[3] = JawPlane(g.cornerEndJawPoint, g.cornerEndJawNormal, -1.0f, t);
        out.push_back(p);
      }
    }
    if (az > g.H + g.P - 1.0f) {
      PocketShadowPiece p = piece(PocketShadowPiece::CLIP_RADIUS_OUT, -g.b, 0, 0.0f);
      p.planes[0] = Plane(0, t, 0, -(g.H + g.P)), p.planes[1] = Plane(0, -t, 0, g.H + g.P + g.e);
      // The end floor stops at W + P, where the side floor begins, so a ball over a corner does
      // not get its shadow drawn twice on the same ground.
      p.planes[2] = Plane(-1, 0, 0, g.W + g.P), p.planes[3] = Plane(1, 0, 0, g.W + g.P);
      for (int i = 0; i < 3; ++i) {
        p.centres[i] = {g.endFloor[i][0], t * g.endFloor[i][1], -g.b, 0.0f};
        p.radii2[i] = g.endFloor[i][2];
      }
      out.push_back(p);
    }
  }
  return out;
}
