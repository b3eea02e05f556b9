// The pocketless billiards table: four whole cushions with sloped faces.
#include "physics/table/TableModelBuild.h"

namespace tablemodel {

// Cushion 0 at x = -W and cushion 2 at z = -L are laid out by hand; 1 and 3 are their images. The
// last slot of each holds the outer rail edge.
void BuildBilliardsTable() {
  const Symbols& s = S();
  const Materials& m = M();
  BuildFloor();
  BuildBed();
  BuildRailTop({InnerRectangle()});
  BuildLongString();

  const double xo = s.W + s.Rw + s.Cu, zo = s.L + s.Rw + s.Cu;
  BDEObject* c[4][4];
  c[0][0] = Segment(BDE_CAT_NOSE, kCushionZoneFlags, m.cushion, 0, {-s.W, s.Yn, -s.L}, {-s.W, s.Yn, s.L});
  c[0][1] = Plane(BDE_CAT_CUSHION_TOP, kRailTopFlags, m.cushionFace, 0, {-s.W, s.Yn, 0},
                  Unit({s.Yn - s.Yr, -s.Cu, 0}));
  // The half-space normals point out of the strip that is kept. The last two mitre the ends at 45
  // degrees: with Cu = 2 the top ends at z = -L on the nose but at z = -L - 2 on the rail edge,
  // just where c[0][2] ends, so it meets the neighbouring cushion's top along the diagonal.
  SetClips(c[0][1],
           {HalfSpace({-s.W, 0, 0}, {1, 0, 0}), HalfSpace({-s.W - s.Cu, 0, 0}, {-1, 0, 0}),
            HalfSpace({-s.W, 0, -s.L}, Unit({1, 0, -1})), HalfSpace({-s.W, 0, s.L}, Unit({1, 0, 1}))});
  c[0][2] = Segment(BDE_CAT_RAIL, kRailTopFlags, m.rail, 0, {-s.W - s.Cu, s.Yr, -s.L - s.Cu},
                    {-s.W - s.Cu, s.Yr, s.L + s.Cu});
  c[0][3] = Segment(BDE_CAT_RAIL, kRailTopFlags, m.rail, 0, {-xo, s.Yr, -zo}, {-xo, s.Yr, zo});

  c[2][0] = Segment(BDE_CAT_NOSE, kCushionZoneFlags, m.cushion, 2, {s.W, s.Yn, -s.L}, {-s.W, s.Yn, -s.L});
  c[2][1] = Plane(BDE_CAT_CUSHION_TOP, kRailTopFlags, m.cushionFace, 2, {0, s.Yn, -s.L},
                  Unit({0, -s.Cu, s.Yn - s.Yr}));
  SetClips(c[2][1],
           {HalfSpace({0, 0, -s.L}, {0, 0, 1}), HalfSpace({0, 0, -s.L - s.Cu}, {0, 0, -1}),
            HalfSpace({-s.W, 0, -s.L}, Unit({-1, 0, 1})), HalfSpace({s.W, 0, -s.L}, Unit({1, 0, 1}))});
  c[2][2] = Segment(BDE_CAT_RAIL, kRailTopFlags, m.rail, 2, {s.W + s.Cu, s.Yr, -s.L - s.Cu},
                    {-s.W - s.Cu, s.Yr, -s.L - s.Cu});
  c[2][3] = Segment(BDE_CAT_RAIL, kRailTopFlags, m.rail, 2, {xo, s.Yr, -zo}, {-xo, s.Yr, -zo});

  for (int k = 0; k < 4; ++k) {
    c[1][k] = MapObject(c[0][k], MAP_X, 1);
    c[3][k] = MapObject(c[2][k], MAP_Z, 3);
  }
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 4; ++k) AddFull(c[i][k]);
  // Only the four nose lines join the reduced list; the sloped tops and rail edges are in the full
  // list alone.
  for (int i = 0; i < 4; ++i) AddReduced(c[i][0]);
}

}  // namespace tablemodel
