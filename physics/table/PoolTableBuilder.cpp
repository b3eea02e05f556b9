// Pool tables (champion, bar and ten-foot): sloped cushions and sharp-cut jaws.
#include "physics/table/TableModelBuild.h"

namespace tablemodel {

namespace {

// Both counts must equal the slots that BuildBaseJaw and BuildBaseGroup fill, since the arrays
// below are sized and walked by them.
constexpr int kPoolJawObjects = 9;
constexpr int kPoolGroupMembers = 13;

// Index kinds of the nine jaw objects.
constexpr IndexKind kJawIndexKinds[kPoolJawObjects] = {
    IDX_CUSHION, IDX_CUSHION, IDX_CUSHION, IDX_JAW, IDX_POCKET, IDX_JAW, IDX_JAW, IDX_JAW, IDX_JAW};

// Fills the nine slots of out for one jaw, in the order kJawIndexKinds describes: slots 0 to 2
// carry the cushion index, slot 4 the pocket index and the rest the jaw index. Reordering them
// also means changing that table and kReducedJawObjects.
void BuildBaseJaw(const BaseJawPoints& j, int jaw, BDEObject** out) {
  const Symbols& s = S();
  const Materials& m = M();
  const int cushion = kJawCushion[jaw], pocket = kJawPocket[jaw];
  const Vec3 u = {0, 0, -1};
  const Vec3 G = j.corner ? j.B : j.E;

  BDEObject* face =
      Plane(BDE_CAT_JAW, kCushionZoneFlags, m.cushion, cushion, j.E, Unit(Cross(j.E - j.T, j.E - j.N)));
  SetClips(face,
           {HalfSpace(j.N, Unit(Cross(j.O - j.N, j.N - j.E))), HalfSpace({0, 1, 0}, {0, 1, 0}),
            HalfSpace(j.E, Unit(Cross(j.O - j.N, j.E - j.T))), HalfSpace(j.N, Unit(Cross(j.N - j.F, u)))});
  out[0] = face;
  out[1] = Segment(BDE_CAT_JAW, kCushionZoneFlags, m.cushion, cushion, j.E, j.N);
  out[2] = Point(BDE_CAT_JAW_POINT, kCushionZoneFlags, m.cushion, cushion, j.N);

  // Both branches come to Cross(T - P, G - T): the side jaw swaps the operands and negates one,
  // and the two sign changes cancel. The normal therefore faces the same way relative to T, P and
  // G in both cases.
  const Vec3 throatNormal = j.corner ? Unit(Cross(j.T - j.P, j.B - j.T)) : Unit(Cross(j.E - j.T, j.P - j.T));
  BDEObject* throat = Plane(BDE_CAT_THROAT, kPocketFlags, m.pocketWall, jaw, j.T, throatNormal);
  SetClips(throat, {HalfSpace({0, s.Yr, 0}, {0, -1, 0}), HalfSpace({0, 1, 0}, {0, 1, 0}),
                    HalfSpace(j.K, Unit(Cross(j.K - j.P, j.d))), HalfSpace(G, Unit(Cross(j.T - G, j.d)))});
  out[3] = throat;

  // The wall takes over where the throat stops. y grows downwards, so the throat is kept from Yr
  // to 1 and this plane from 1 to 1 + Pd.
  BDEObject* wall = Plane(BDE_CAT_POCKET_WALL, kBelowBedFlags, m.pocketWall, pocket, j.T,
                          Unit(Cross(j.T - j.P, j.T - j.Q)));
  SetClips(wall, {HalfSpace({0, 1, 0}, {0, -1, 0}), HalfSpace({0, 1 + s.Pd, 0}, {0, 1, 0}),
                  HalfSpace(j.T, Unit(Cross(j.Q - j.T, j.d))), HalfSpace(j.P, Unit(Cross(j.P - j.Q2, j.d)))});
  out[4] = wall;
  out[5] = Segment(BDE_CAT_POCKET_EDGE, kPocketFlags, m.pocketEdge, jaw, j.K, j.E);
  out[6] = Segment(BDE_CAT_JAW_POINT, kJawFlags, m.cushion, jaw, j.N, j.F);
  out[7] = Segment(BDE_CAT_THROAT, kPocketFlags, m.pocketEdge, jaw, j.corner ? j.B : j.E, j.T);
  out[8] = Point(BDE_CAT_THROAT, kPocketFlags, m.pocketEdge, jaw, j.E);
}

// Members of a base pocket group (corner pocket 0 or side pocket 4).
void BuildBaseGroup(bool corner, BDEObject** out) {
  // Slots 0 to 2 are the rim, cone and ring, and BuildPocketLowerMembers fills 3 to 6. Slots 7, 8
  // and 11 belong to the first jaw, while 9, 10 and 12 are their images for the second.
  // MappedIndex relies on this layout, and the reduced list on slot 3.
  const Symbols& s = S();
  const Materials& m = M();
  const BaseJawPoints j = BaseJawPointsFor(corner);
  const PocketFrame f = PocketFrameFor(corner);
  const Vec3 hole = f.hole;

  BDEObject* rim = Ring(BDE_CAT_POCKET_RIM, BDE_SHAPE_RING_INSIDE, kPocketFlags, m.pocketEdge, f.pocket,
                        {hole.x, s.Yr, hole.z}, f.holeTop);
  SetClips(rim, {f.rimClip});
  BDEObject* cone = Cone(BDE_CAT_POCKET_HOLE, kPocketFlags, m.poolHoleCone, f.pocket, {hole.x, s.Yr, hole.z},
                         f.holeTop, {hole.x, 1, hole.z}, f.holeBed);
  SetClips(cone, {HalfSpace(j.K, Unit(Cross(j.P - j.K, j.d)))});
  BDEObject* ring = corner ? Ring(BDE_CAT_THROAT, BDE_SHAPE_RING_INSIDE, kPocketFlags, m.pocketWall, f.pocket,
                                  {hole.x, 1, hole.z}, f.holeBed)
                           : Ring(BDE_CAT_THROAT, BDE_SHAPE_RING_INSIDE, kPocketFlags, m.pocketWall, f.pocket,
                                  {hole.x, s.Yn, hole.z}, f.holeTop);
  SetClips(ring, {f.rimClip});
  out[0] = rim;
  out[1] = cone;
  out[2] = ring;
  BuildPocketLowerMembers(f, j, m.pocketWall, m.pocketBottom, out + 3);
  BDEObject* edge1 = Segment(BDE_CAT_POCKET_WALL, kPocketFlags, m.pocketWall, f.firstJaw, j.T, j.Q);
  BDEObject* edge2 = Segment(BDE_CAT_POCKET_WALL, kPocketFlags, m.pocketWall, f.firstJaw, j.P, j.Q2);
  BDEObject* bed1 = Segment(BDE_CAT_POCKET_EDGE, kPocketFlags, m.pocketLiner, f.firstJaw, j.P, j.T);
  out[7] = edge1;
  out[8] = edge2;
  out[9] = MapObject(edge1, f.second, f.secondJaw);
  out[10] = MapObject(edge2, f.second, f.secondJaw);
  out[11] = bed1;
  out[12] = MapObject(bed1, f.second, f.secondJaw);
}

// Index of a mapped group member: pockets and jaws follow the map.
int MappedIndex(int member, int pocket) {
  // Row p gives the first and second jaw of pocket p. For example, member 9 of pocket 1 is a
  // second-jaw edge and gets jaw 9, while member 7 of pocket 4 gets jaw 0.
  static const int kPocketJaws[6][2] = {{4, 5}, {8, 9}, {6, 7}, {10, 11}, {0, 1}, {2, 3}};
  if (member < 7) return pocket;
  if (member == 7 || member == 8 || member == 11) return kPocketJaws[pocket][0];
  return kPocketJaws[pocket][1];
}

}  // namespace

void BuildPoolTable() {
  const Symbols& s = S();
  const Materials& m = M();

  BuildFloor();
  BuildBed();

  // Rail-top notches.
  const BDEClipItem corner0 = CornerNotch();
  const BDEClipItem side5 = SideNotch();
  const BDEClipItem octagon = RailOctagon();
  const BDEClipItem holes = RailHoles();
  BuildRailTop({InnerRectangle(), corner0, MapClip(corner0, MAP_X), MapClip(corner0, MAP_Z),
                MapClip(corner0, MAP_XZ), side5, MapClip(side5, MAP_X), Nested({octagon, holes})});

  // Bed noses lie at z = -L and z = L, so -L / 2 is a quarter of the length from one end: with L =
  // 50 the line is at about -24.999. The float literal is widened, so the offset is not exactly
  // the double 0.001.
  BDEObject* head = BuildHeadString(-s.L / 2 + static_cast<double>(0.001f));
  BDEObject* longString = BuildLongString();

  // Cushions 0 and 4, then their images.
  BDEObject* cushion[6][3];
  cushion[0][0] =
      Segment(BDE_CAT_NOSE, kCushionZoneFlags, m.cushion, 0, {-s.W, s.Yn, -s.L + s.Km}, {-s.W, s.Yn, -s.Sm});
  // The point's z of +Sm lies outside this cushion, which ends at -Sm, but the normal has no z
  // part, so it does not affect the plane. The clips alone set the extent.
  cushion[0][1] = Plane(BDE_CAT_CUSHION_TOP, kRailTopFlags, m.cushionFace, 0, {-s.W, s.Yn, s.Sm},
                        Unit({s.Yn - s.Yr, -s.Cu, 0}));
  // The end cuts slant from the nose to the rail edge. The first passes through (-W, -L + Km) and
  // (-W - Cu, -L + Kb), the second through (-W, -Sm) and (-W - Cu, -Sb), which are the ends of the
  // nose and rail segments. The swapped operands make one normal face -z and the other +z;
  // swapping either back would keep the wrong side.
  SetClips(cushion[0][1], {HalfSpace({-s.W, 0, 0}, {1, 0, 0}), HalfSpace({-s.W - s.Cu, 0, 0}, {-1, 0, 0}),
                           HalfSpace({-s.W, 0, -s.L + s.Km}, Unit(Cross({-s.Cu, 0, s.Kb - s.Km}, {0, 1, 0}))),
                           HalfSpace({-s.W, 0, -s.Sm}, Unit(Cross({0, 1, 0}, {-s.Cu, 0, s.Sm - s.Sb})))});
  cushion[0][2] = Segment(BDE_CAT_RAIL, kRailTopFlags, m.rail, 0, {-s.W - s.Cu, s.Yr, -s.L + s.Kb},
                          {-s.W - s.Cu, s.Yr, -s.Sb});
  cushion[4][0] = Segment(BDE_CAT_NOSE, kCushionZoneFlags, m.cushion, 4, {s.W - s.Km, s.Yn, -s.L},
                          {-s.W + s.Km, s.Yn, -s.L});
  cushion[4][1] = Plane(BDE_CAT_CUSHION_TOP, kRailTopFlags, m.cushionFace, 4, {-s.W + s.Km, s.Yn, -s.L},
                        Unit({0, -s.Cu, s.Yn - s.Yr}));
  SetClips(cushion[4][1], {HalfSpace({0, 0, -s.L}, {0, 0, 1}), HalfSpace({0, 0, -s.L - s.Cu}, {0, 0, -1}),
                           HalfSpace({-s.W + s.Km, 0, -s.L}, Unit(Cross({s.Km - s.Kb, 0, s.Cu}, {0, 1, 0}))),
                           HalfSpace({s.W - s.Km, 0, -s.L}, Unit(Cross({0, 1, 0}, {s.Kb - s.Km, 0, s.Cu})))});
  cushion[4][2] = Segment(BDE_CAT_RAIL, kRailTopFlags, m.rail, 4, {s.W - s.Kb, s.Yr, -s.L - s.Cu},
                          {-s.W + s.Kb, s.Yr, -s.L - s.Cu});
  const struct {
    int c, from;
    MapKind map;
  } kCushionImages[4] = {{1, 0, MAP_X}, {2, 0, MAP_Z}, {3, 0, MAP_XZ}, {5, 4, MAP_Z}};
  for (const auto& ci : kCushionImages)
    for (int k = 0; k < 3; ++k) cushion[ci.c][k] = MapObject(cushion[ci.from][k], ci.map, ci.c);
  for (int c = 0; c < 6; ++c)
    for (int k = 0; k < 3; ++k) AddFull(cushion[c][k]);

  BuildOuterRailEdges();

  // Pocket groups.
  BDEObject* members[6][kPoolGroupMembers];
  // Only corner pocket 0 and side pocket 4 are built here. AddPocketGroups has to run before the
  // reduced list, which reads a member of all six pockets; AddJaws likewise, as only jaws 0 and 4
  // are built directly.
  BuildBaseGroup(true, members[0]);
  BuildBaseGroup(false, members[4]);
  AddPocketGroups(members, kPoolGroupMembers, MappedIndex);

  // Jaws.
  BDEObject* jaws[12][kPoolJawObjects];
  BuildBaseJaw(BaseJawPointsFor(false), 0, jaws[0]);
  BuildBaseJaw(BaseJawPointsFor(true), 4, jaws[4]);
  AddJaws(jaws, kPoolJawObjects, kJawIndexKinds);

  // Reduced list: what a ball on the bed can reach.
  AddReduced(head);
  AddReduced(longString);
  for (int c = 0; c < 6; ++c) AddReduced(cushion[c][0]);
  for (int p = 0; p < 6; ++p) AddReduced(members[p][3]);
  // Slots 4 and 5, the wall below the bed and the K to E edge, are left out. Seven objects for
  // each of twelve jaws give 84 reduced entries.
  static const int kReducedJawObjects[] = {0, 1, 2, 3, 6, 7, 8};
  for (int j = 0; j < 12; ++j)
    for (int k : kReducedJawObjects) AddReduced(jaws[j][k]);
}

}  // namespace tablemodel
