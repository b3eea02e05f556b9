// Snooker and pub tables: box cushions (a vertical face above the nose line and a
// flat top) and rounded jaws; the pub jaws add a lip up to a lip end point.
#include "physics/table/TableModelBuild.h"

namespace tablemodel {

namespace {

// Adds to the base points those needed for a rounded jaw. The added points whose names end in n
// lie at nose height Yn. Bn is set for corner jaws only, so code shared with side jaws goes
// through G and Gn, which stand for B and Bn at a corner and for E and En at a side pocket.
struct RoundJawPoints : BaseJawPoints {
  Vec3 G, Gn, Kn;
  Vec3 S, Sn, H, Hn, A, An, En, Bn, M;
  Vec3 J;        // post centre (y unused)
  Vec3 noseTop;  // (-W, Yr, m) or (-W, Yr, -L + k)
  double r;      // post radius
};

// Copies the base points in first, because the assignments below read E and B from them. H and S
// are the same point in either branch, as are Hn and Sn.
RoundJawPoints JawPointsFor(bool corner, bool pub) {
  const Symbols& s = S();
  RoundJawPoints j{};
  static_cast<BaseJawPoints&>(j) = BaseJawPointsFor(corner);
  if (!corner) {
    j.S = {-s.W - s.Sr, s.Yr, s.Sb};
    j.Sn = {-s.W - s.Sr, s.Yn, s.Sb};
    j.H = j.S;
    j.Hn = j.Sn;
    j.A = {-s.W - s.Spx, s.Yr, s.Spz};
    j.An = {-s.W - s.Spx, s.Yn, s.Spz};
    j.En = {-s.W - s.Cu, s.Yn, s.Sb};
    j.Kn = {-s.W - s.Skx, s.Yn, s.Skz};
    j.G = j.E;
    j.Gn = j.En;
    j.M = {-s.W - s.Cu, s.Yr, s.Spz};
    j.J = {-s.Sjx, 0, s.Sjz};
    j.noseTop = {-s.W, s.Yr, s.Sm};
    j.r = s.Sjr;
  } else {
    j.Bn = {-s.W - s.Kbx, s.Yn, -s.L + s.Kb};
    j.H = j.B;
    j.Hn = j.Bn;
    j.S = j.B;
    j.Sn = j.Bn;
    j.A = {-s.W - s.Kpx, s.Yr, -s.L - s.Kpz};
    j.An = {-s.W - s.Kpx, s.Yn, -s.L - s.Kpz};
    j.En = {-s.W - s.Cu, s.Yn, -s.L + s.Kb};
    j.Kn = {-s.W - s.Kkx, s.Yn, -s.L - s.Kkz};
    j.G = j.B;
    j.Gn = j.Bn;
    j.M = {-s.W - s.Cu, s.Yr, -s.L - s.Kpz};
    // This is the point (-Kjx, -Kjz) mirrored in the 45 degree line through the corner (-W, -L).
    // With W = 25, L = 50, Kjx = 20 and Kjz = 54, (-20, -54) is offset (5, -4) from the corner;
    // swapping gives (-4, 5) and a centre of (-29, -45). Kjx and Kjz are thus coordinates, not
    // offsets from the nose.
    j.J = {s.L - s.W - s.Kjz, 0, s.W - s.L - s.Kjx};
    j.noseTop = {-s.W, s.Yr, -s.L + s.Km};
    j.r = s.Kjr;
  }
  (void)pub;
  return j;
}

// The objects of one base jaw, in the table's order; kinds give each object's index.
int BuildBaseRoundJaw(const RoundJawPoints& j, int jaw, bool pub, BDEObject** out, IndexKind* kinds) {
  // The sequence of add calls is the slot numbering that the reduced lists index. It depends on
  // pub but not on the corner flag: 14 objects for snooker and 23 for pub. An object inserted
  // anywhere shifts the later slots, so the lists at the end of BuildRoundTable must shift too.
  const Symbols& s = S();
  const Materials& m = M();
  const int pocket = kJawPocket[jaw];
  // This is the direction of increasing y, which runs downwards: rail top at Yr, nose at Yn, bed
  // at 1 and the foot of the pocket wall at 1 + Pd. Flipping its sign would reverse the clip and
  // face normals built from it.
  const Vec3 up = {0, 1, 0};
  int n = 0;
  auto add = [&](BDEObject* o, IndexKind kind) {
    out[n] = o;
    kinds[n] = kind;
    ++n;
    return o;
  };

  // The post is cut by a vertical plane through noseTop, parallel to the line from N to the jaw's
  // far point, which is A when there is a lip and E otherwise. The cylinder and both rings share
  // this clip so that they end on the same plane.
  const Vec3 h = Horizontal(pub ? j.A - j.N : j.E - j.N);
  const BDEClipItem postClip = HalfSpace(j.noseTop, Unit(Cross(up, h)));
  const Vec3 Jn = {j.J.x, s.Yn, j.J.z}, Jr = {j.J.x, s.Yr, j.J.z};

  BDEObject* lipEdgeNose = nullptr;
  if (pub)
    lipEdgeNose = add(Segment(BDE_CAT_JAW, kJawFlags, m.cushion, jaw, j.corner ? j.En : j.En, j.An), IDX_JAW);
  BDEObject* post = add(Cylinder(BDE_CAT_JAW_POINT, kJawFlags, m.cushion, jaw, Jr, Jn, j.r), IDX_JAW);
  SetClips(post, {postClip});

  // As in the pool jaw, both branches equal Cross(T - P, Gn - T), because the swapped operands and
  // the negated one cancel.
  const Vec3 throatNormal =
      j.corner ? Unit(Cross(j.T - j.P, j.Gn - j.T)) : Unit(Cross(j.Gn - j.T, j.P - j.T));
  BDEObject* throat = add(Plane(BDE_CAT_THROAT, kPocketFlags, m.pocketEdge, jaw, j.T, throatNormal), IDX_JAW);
  // The throat is kept only from the nose height down to the bed; the band above it, from Yr to
  // Yn, is covered by lipFace.
  SetClips(throat,
           {HalfSpace({0, s.Yn, 0}, {0, -1, 0}), HalfSpace({0, 1, 0}, {0, 1, 0}),
            HalfSpace(j.Kn, Unit(Cross(j.Kn - j.P, j.d))), HalfSpace(j.Gn, Unit(Cross(j.T - j.Gn, j.d)))});

  BDEObject* wall = add(Plane(BDE_CAT_POCKET_WALL, kBelowBedFlags, pub ? m.pocketWall : m.snookerPocketWall,
                              pocket, j.T, Unit(Cross(j.T - j.P, j.T - j.Q))),
                        IDX_POCKET);
  SetClips(wall, {HalfSpace({0, 1, 0}, {0, -1, 0}), HalfSpace({0, 1 + s.Pd, 0}, {0, 1, 0}),
                  HalfSpace(j.T, Unit(Cross(j.Q - j.T, j.d))), HalfSpace(j.P, Unit(Cross(j.P - j.Q2, j.d)))});

  add(Segment(BDE_CAT_POCKET_EDGE, kPocketFlags, m.pocketEdge, jaw, j.K, (!pub && j.corner) ? j.B : j.E),
      IDX_JAW);
  add(Segment(BDE_CAT_THROAT, kPocketFlags, m.pocketEdge, jaw, pub ? j.G : j.Gn, j.T), IDX_JAW);

  BDEObject* lowerRing =
      add(Ring(BDE_CAT_ROUNDING, BDE_SHAPE_RING_OUTSIDE, kJawFlags, m.cushion, jaw, Jn, j.r), IDX_JAW);
  SetClips(lowerRing, {postClip});
  BDEObject* upperRing =
      add(Ring(BDE_CAT_ROUNDING, BDE_SHAPE_RING_OUTSIDE, kJawFlags, m.cushion, jaw, Jr, j.r), IDX_JAW);
  SetClips(upperRing, {postClip});

  BDEObject* top = add(Disc(BDE_CAT_ROUNDING, kRailTopFlags, m.cushionFace, jaw, Jr, j.r), IDX_JAW);
  const double along = j.corner ? -s.L + s.Km : s.Sm;
  const double back = j.corner ? -s.L + s.Kb : s.Sb;
  // Cuts the disc to a box: x no further back than the rail edge at -W - Cu, z from back to along.
  // The pub table moves the lower z limit to A, so the disc reaches as far as the lip does.
  SetClips(top, {HalfSpace({-s.W - s.Cu, s.Yr, along}, {-1, 0, 0}),
                 HalfSpace(pub ? j.A : Vec3{-s.W - s.Cu, s.Yr, back}, {0, 0, -1}),
                 HalfSpace({-s.W - s.Cu, s.Yr, along}, {0, 0, 1})});

  if (pub) {
    BDEObject* lipTop =
        add(Plane(BDE_CAT_ROUNDING, kRailTopFlags, m.cushionFace, jaw, j.E, {0, -1, 0}), IDX_JAW);
    // The lip top starts where the disc ends: its M clip keeps x at or below -W - Cu, the disc's
    // clip keeps x at or above it. The first clip is the vertical plane through A and H, the lip's
    // far edge.
    SetClips(lipTop, {HalfSpace(j.A, Unit(Cross(j.H - j.A, up))), HalfSpace(j.M, {1, 0, 0}),
                      HalfSpace(j.M, {0, 0, -1})});
  }

  add(j.corner ? Segment(BDE_CAT_CUSHION_TOP, kPocketFlags, m.cushionFace, jaw, j.noseTop,
                         {-s.W - s.Cu, s.Yr, -s.L + s.Km})
               : Segment(BDE_CAT_CUSHION_TOP, kPocketFlags, m.cushionFace, jaw, j.noseTop,
                         {-s.W - s.Stx, s.Yr, s.Sm}),
      IDX_JAW);
  add(Segment(BDE_CAT_THROAT, kPocketFlags, m.cushion, jaw, j.Gn, j.G), IDX_JAW);

  BDEObject* lipFace;
  if (j.corner) {
    const Vec3 u = Unit(Horizontal(j.K - j.B));
    lipFace = add(Plane(BDE_CAT_THROAT, kPocketFlags, m.pocketLiner, jaw, j.Bn, Unit(Cross(j.K - j.B, up))),
                  IDX_JAW);
    SetClips(lipFace, {HalfSpace({0, s.Yr, 0}, {0, -1, 0}), HalfSpace({0, s.Yn, 0}, {0, 1, 0}),
                       HalfSpace(j.Kn, {u.z, 0, u.x}), HalfSpace(j.Bn, {-u.z, 0, -u.x})});
  } else {
    lipFace = add(Plane(BDE_CAT_THROAT, kPocketFlags, m.pocketLiner, jaw, j.S,
                        Unit(Cross({0, s.Yr - s.Yn, 0}, j.K - j.S))),
                  IDX_JAW);
    SetClips(lipFace, {HalfSpace({0, s.Yr, 0}, {0, -1, 0}), HalfSpace({0, s.Yn, 0}, {0, 1, 0}),
                       HalfSpace(j.K, {-1, 0, 0}), HalfSpace(j.E, {1, 0, 0})});
  }
  add(Segment(BDE_CAT_POCKET_EDGE, kPocketFlags, m.pocketLiner, jaw, j.Kn, j.Gn), IDX_JAW);

  // The lip's end face spans Yr to Yn and is bounded along the line from H to A by one clip at
  // each end. The segments and points that follow give its borders and corners their own objects.
  if (pub) {
    const Vec3 at = j.corner ? j.Bn : j.S;
    const Vec3 normal = j.corner ? Unit(Cross(j.B - j.A, up)) : Unit(Cross({0, s.Yr - s.Yn, 0}, j.S - j.A));
    BDEObject* endFace = add(Plane(BDE_CAT_THROAT, kPocketFlags, m.cushion, jaw, at, normal), IDX_JAW);
    SetClips(endFace, {HalfSpace({0, s.Yr, 0}, {0, -1, 0}), HalfSpace({0, s.Yn, 0}, {0, 1, 0}),
                       HalfSpace(j.corner ? j.Bn : j.S, Unit(Horizontal(j.H - j.A))),
                       HalfSpace(j.corner ? j.An : j.A, Unit(Horizontal(j.A - j.H)))});
    add(Segment(BDE_CAT_JAW, kJawFlags, m.pocketLiner, jaw, j.E, j.A), IDX_JAW);
    add(Segment(BDE_CAT_THROAT, kPocketFlags, m.cushion, jaw, j.An, j.A), IDX_JAW);
    add(Segment(BDE_CAT_CUSHION_TOP, kPocketFlags, m.pocketEdge, jaw, j.A, j.M), IDX_JAW);
    add(Point(BDE_CAT_THROAT, kJawFlags, m.cushion, jaw, j.Hn), IDX_JAW);
    add(Point(BDE_CAT_THROAT, kJawFlags, m.pocketLiner, jaw, j.H), IDX_JAW);
  }
  add(Segment(BDE_CAT_NOSE, kJawFlags, m.cushion, jaw, j.noseTop, {j.noseTop.x, s.Yn, j.noseTop.z}), IDX_JAW);
  add(Point(BDE_CAT_JAW_POINT, kJawFlags, m.cushion, jaw, j.N), IDX_JAW);
  if (pub) add(Point(BDE_CAT_JAW_POINT, kJawFlags, m.cushion, jaw, j.An), IDX_JAW);
  (void)lipEdgeNose;
  // The caller passes this count to AddJaws, so it must match the number of kinds written.
  return n;
}

// Each cushion has five slots: nose line, flat top, rail edge, top edge and vertical face. Only 0
// and 4 are laid out by hand, and their images must exist before the last loop adds all thirty
// objects.
void BuildBoxCushions(bool pub, BDEObject* (&c)[6][5]) {
  const Symbols& s = S();
  const Materials& m = M();
  const double W = s.W, L = s.L, mm = s.Sm, k = s.Km;
  c[0][0] = Segment(BDE_CAT_NOSE, kCushionZoneFlags, m.cushion, 0, {-W, s.Yn, -L + k}, {-W, s.Yn, -mm});
  // The point's z lies beyond this cushion's end at -mm, but the plane is horizontal, so only its
  // y matters. The same holds for the vertical face in slot 4, where only x matters.
  c[0][1] = Plane(BDE_CAT_CUSHION_TOP, kRailTopFlags, m.cushionFace, 0, {-W, s.Yr, mm}, {0, -1, 0});
  // The ends are cut square to the nose, unlike the slanted pool cuts, because the rounded jaw's
  // disc carries the top on from here.
  SetClips(c[0][1], {HalfSpace({-W, 0, 0}, {1, 0, 0}), HalfSpace({-W - s.Cu, 0, 0}, {-1, 0, 0}),
                     HalfSpace({-W, 0, -L + k}, {0, 0, -1}), HalfSpace({-W, 0, -mm}, {0, 0, 1})});
  // The pub rail edge stops at -L + Kb, while the snooker one runs past the cushion's end line to
  // -L - Kkz. At the side pocket both end at -Sb.
  c[0][2] = pub ? Segment(BDE_CAT_RAIL, kRailTopFlags, m.rail, 0, {-W - s.Cu, s.Yr, -L + s.Kb},
                          {-W - s.Cu, s.Yr, -s.Sb})
                : Segment(BDE_CAT_RAIL, kRailTopFlags, m.rail, 0, {-W - s.Cu, s.Yr, -L - s.Kkz},
                          {-W - s.Cu, s.Yr, -s.Sb});
  c[0][3] =
      Segment(BDE_CAT_CUSHION_TOP_EDGE, kCushionZoneFlags, m.cushion, 0, {-W, s.Yr, -L + k}, {-W, s.Yr, -mm});
  c[0][4] = Plane(BDE_CAT_NOSE, kCushionZoneFlags, m.cushion, 0, {-W, s.Yr, mm}, {1, 0, 0});
  // Limits the vertical face to the height between the top edge at Yr and the nose line at Yn, the
  // two segments in slots 3 and 0.
  SetClips(c[0][4], {HalfSpace({-W, s.Yr, 0}, {0, -1, 0}), HalfSpace({-W, s.Yn, 0}, {0, 1, 0}),
                     HalfSpace({-W, s.Yr, -L + k}, {0, 0, -1}), HalfSpace({-W, s.Yr, -mm}, {0, 0, 1})});

  c[4][0] = Segment(BDE_CAT_NOSE, kCushionZoneFlags, m.cushion, 4, {W - k, s.Yn, -L}, {-W + k, s.Yn, -L});
  c[4][1] = Plane(BDE_CAT_CUSHION_TOP, kRailTopFlags, m.cushionFace, 4, {-W + k, s.Yr, -L}, {0, -1, 0});
  SetClips(c[4][1], {HalfSpace({0, 0, -L}, {0, 0, 1}), HalfSpace({0, 0, -L - s.Cu}, {0, 0, -1}),
                     HalfSpace({-W + k, 0, -L}, {-1, 0, 0}), HalfSpace({W - k, 0, -L}, {1, 0, 0})});
  c[4][2] = pub ? Segment(BDE_CAT_RAIL, kRailTopFlags, m.rail, 4, {W - s.Kb, s.Yr, -L - s.Cu},
                          {-W + s.Kb, s.Yr, -L - s.Cu})
                : Segment(BDE_CAT_RAIL, kRailTopFlags, m.rail, 4, {W + s.Kkz, s.Yr, -L - s.Cu},
                          {-W - s.Kkz, s.Yr, -L - s.Cu});
  c[4][3] = Segment(BDE_CAT_CUSHION_TOP_EDGE, kCushionZoneFlags, m.cushion, 4, {W - k, s.Yr, -L},
                    {-W + k, s.Yr, -L});
  c[4][4] = Plane(BDE_CAT_NOSE, kCushionZoneFlags, m.cushion, 4, {-W + k, s.Yr, -L}, {0, 0, 1});
  SetClips(c[4][4], {HalfSpace({0, s.Yr, -L}, {0, -1, 0}), HalfSpace({0, s.Yn, -L}, {0, 1, 0}),
                     HalfSpace({-W + k, s.Yr, -L}, {-1, 0, 0}), HalfSpace({W - k, s.Yr, -L}, {1, 0, 0})});

  const struct {
    int c, from;
    MapKind map;
  } kImages[4] = {{1, 0, MAP_X}, {2, 0, MAP_Z}, {3, 0, MAP_XZ}, {5, 4, MAP_Z}};
  for (const auto& ci : kImages)
    for (int i = 0; i < 5; ++i) c[ci.c][i] = MapObject(c[ci.from][i], ci.map, ci.c);
  for (int i = 0; i < 6; ++i)
    for (int q = 0; q < 5; ++q) AddFull(c[i][q]);
}

// The snooker group fills all twelve slots; the pub group uses eight, as it has no wall edges.
constexpr int kMaxGroupMembers = 12;

// Slots 0 to 3 are the rim, cone, cylinder and nose-height rim, and the lower members take 4 to 7.
// For snooker, 8 and 9 are the first jaw's wall edges and 10 and 11 their images for the second.
// The hole narrows or widens only below the nose, in the cone; above it the cylinder keeps the
// radius holeTop.
int BuildBaseRoundGroup(bool corner, bool pub, BDEObject** out) {
  const Symbols& s = S();
  const Materials& m = M();
  const RoundJawPoints j = JawPointsFor(corner, pub);
  const PocketFrame f = PocketFrameFor(corner);
  const Vec3 hole = f.hole;
  const double holeTop = f.holeTop;
  int n = 0;
  BDEObject* rim = Ring(BDE_CAT_POCKET_RIM, BDE_SHAPE_RING_INSIDE, kPocketFlags, m.pocketEdge, f.pocket,
                        {hole.x, s.Yr, hole.z}, holeTop);
  SetClips(rim, {f.rimClip});
  out[n++] = rim;
  BDEObject* cone = Cone(BDE_CAT_POCKET_HOLE, kPocketFlags, m.pocketEdge, f.pocket, {hole.x, s.Yn, hole.z},
                         holeTop, {hole.x, 1, hole.z}, f.holeBed);
  SetClips(cone, {HalfSpace(j.Kn, Unit(Cross(j.P - j.Kn, j.d)))});
  out[n++] = cone;
  // A cone of equal radii: the hole's vertical wall from the rail top down to the nose.
  BDEObject* cylinder = Cone(BDE_CAT_POCKET_HOLE, kPocketFlags, m.pocketEdge, f.pocket,
                             {hole.x, s.Yr, hole.z}, holeTop, {hole.x, s.Yn, hole.z}, holeTop);
  SetClips(cylinder, {corner ? HalfSpace(j.Kn, Unit(Cross({0, s.Yn - s.Yr, 0}, j.d)))
                             : HalfSpace(j.Kn, Unit({s.Yn - s.Yr, s.Slx - s.Skx, 0}))});
  out[n++] = cylinder;
  BDEObject* noseRim = Ring(BDE_CAT_POCKET_RIM, BDE_SHAPE_RING_INSIDE, kPocketFlags, m.pocketEdge, f.pocket,
                            {hole.x, s.Yn, hole.z}, holeTop);
  SetClips(noseRim, {f.rimClip});
  out[n++] = noseRim;
  BuildPocketLowerMembers(f, j, pub ? m.pocketWall : m.snookerPocketWall,
                          pub ? m.pocketBottom : m.snookerPocketBottom, out + n);
  n += 4;
  if (!pub) {
    BDEObject* e1 = Segment(BDE_CAT_POCKET_WALL, kPocketFlags, m.snookerPocketWall, f.firstJaw, j.T, j.Q);
    BDEObject* e2 = Segment(BDE_CAT_POCKET_WALL, kPocketFlags, m.snookerPocketWall, f.firstJaw, j.P, j.Q2);
    out[n++] = e1;
    out[n++] = e2;
    out[n++] = MapObject(e1, f.second, f.secondJaw);
    out[n++] = MapObject(e2, f.second, f.secondJaw);
  }
  return n;
}

int GroupMemberIndex(int member, int pocket) {
  // Same pocket-to-jaw pairs as on the pool table, with the jaw members starting at 8. Member 10
  // of pocket 5 gets jaw 3. Pub groups stop at member 7 and so get the pocket index throughout.
  static const int kPocketJaws[6][2] = {{4, 5}, {8, 9}, {6, 7}, {10, 11}, {0, 1}, {2, 3}};
  if (member < 8) return pocket;
  return kPocketJaws[pocket][member < 10 ? 0 : 1];
}

// Runs both tables through the same steps, with pub switching shapes. The base groups and jaws
// must be expanded by AddPocketGroups and AddJaws before the reduced list reads the entries of the
// other pockets and jaws.
void BuildRoundTable(bool pub) {
  const Symbols& s = S();
  const Materials& m = M();
  BuildFloor();
  BuildBed();

  const BDEClipItem octagon = RailOctagon();
  const BDEClipItem holes = RailHoles();
  if (pub) {
    const BDEClipItem corner0 = CornerNotch();
    const BDEClipItem side5 = SideNotch();
    BuildRailTop({InnerRectangle(), corner0, MapClip(corner0, MAP_X), MapClip(corner0, MAP_Z),
                  MapClip(corner0, MAP_XZ), side5, MapClip(side5, MAP_X), Nested({octagon, holes})});
  } else {
    // The opening is a rectangle at the rail edges with its four corners cut at 45 degrees,
    // through the points (W + Kkz, L + Kkx) and their mirror images.
    const BDEClipItem inner =
        Nested({HalfSpace({-s.W - s.Cu, s.Yr, 0}, {-1, 0, 0}), HalfSpace({0, s.Yr, -s.L - s.Cu}, {0, 0, -1}),
                HalfSpace({s.W + s.Cu, s.Yr, 0}, {1, 0, 0}), HalfSpace({0, s.Yr, s.L + s.Cu}, {0, 0, 1}),
                HalfSpace({-s.W - s.Kkz, s.Yr, -s.L - s.Kkx}, {-1, 0, -1}),
                HalfSpace({s.W + s.Kkz, s.Yr, s.L + s.Kkx}, {1, 0, 1}),
                HalfSpace({-s.W - s.Kkz, s.Yr, s.L + s.Kkx}, {-1, 0, 1}),
                HalfSpace({s.W + s.Kkz, s.Yr, -s.L - s.Kkx}, {1, 0, -1})});
    const BDEClipItem side4 =
        Nested({HalfSpace({-s.W - s.Skx, s.Yr, 0}, {-1, 0, 0}), HalfSpace({-s.W, s.Yr, s.Skz}, {0, 0, 1}),
                HalfSpace({-s.W, s.Yr, -s.Skz}, {0, 0, -1}), HalfSpace({-s.W, s.Yr, 0}, {1, 0, 0})});
    // Both z limits are shifted by -0.01, so with Skz = 3 the notch runs from -3.01 to 2.99. It is
    // as wide as side4 but not its mirror image, so MapClip(side4, MAP_X) would give a different
    // clip.
    const BDEClipItem side5 =
        Nested({HalfSpace({s.W + s.Skx, s.Yr, 0}, {1, 0, 0}), HalfSpace({s.W, s.Yr, s.Skz - 0.01}, {0, 0, 1}),
                HalfSpace({s.W, s.Yr, -s.Skz - 0.01}, {0, 0, -1}), HalfSpace({s.W, s.Yr, 0}, {-1, 0, 0})});
    BuildRailTop({inner, side4, side5, Nested({octagon, holes})});
  }

  BDEObject* baulk = nullptr;
  if (!pub) {
    // 29 inches from the baulk cushion: the radius and half length are taken in
    // single precision, the quotient in double.
    const float radius = 1.033464566929134f;
    const float halfLength = static_cast<float>(s.L);
    // The quotient is about 28.061, which puts the line about 28.062 from the nose at z = -L. On
    // the pub table baulk stays null, which is why it is tested before being added to the reduced
    // list.
    baulk = BuildHeadString(29.0 / static_cast<double>(radius) - static_cast<double>(halfLength) +
                            static_cast<double>(0.001f));
    BuildLongString();
  }

  BDEObject* cushions[6][5];
  BuildBoxCushions(pub, cushions);
  BuildOuterRailEdges();

  BDEObject* members[6][kMaxGroupMembers];
  // One count serves both groups, since the number of members depends on pub and not on the kind
  // of pocket.
  const int memberCount = BuildBaseRoundGroup(true, pub, members[0]);
  BuildBaseRoundGroup(false, pub, members[4]);
  AddPocketGroups(members, memberCount, GroupMemberIndex);

  constexpr int kMaxJawObjects = 23;
  BDEObject* jaws[12][kMaxJawObjects];
  IndexKind kinds[kMaxJawObjects];
  // The second call writes the same kinds again, so the array holds for side and corner jaws
  // alike.
  const int jawCount = BuildBaseRoundJaw(JawPointsFor(false, pub), 0, pub, jaws[0], kinds);
  BuildBaseRoundJaw(JawPointsFor(true, pub), 4, pub, jaws[4], kinds);
  AddJaws(jaws, jawCount, kinds);

  if (!pub) {
    // Corner rail-top planes and edges, then the side lip points.
    const RoundJawPoints c = JawPointsFor(true, false);
    BDEObject* plane = Plane(BDE_CAT_ROUNDING, kRailTopFlags, m.cushionFace, 0, c.E, {0, -1, 0});
    // Bounds the corner plane by two axis-parallel lines through E and a slanted one through B
    // along the direction from B to K.
    SetClips(plane, {HalfSpace(c.E, {0, 0, 1}), HalfSpace(c.B, Unit(Cross({0, -1, 0}, c.K - c.B))),
                     HalfSpace(c.E, {-1, 0, 0})});
    BDEObject* edge = Segment(BDE_CAT_CUSHION_TOP, kPocketFlags, m.cushionFace, 0, c.B, c.E);
    BDEObject* extras[12][2];
    extras[4][0] = plane;
    extras[4][1] = edge;
    // An image is made from extras[ji.from], so that entry must already be filled when its turn
    // comes. Subtracting 4 numbers the corner jaws 0 to 7. Side jaws are skipped, and slots 0 to 3
    // of extras are never read.
    for (const JawInstance& ji : kJawInstances)
      if (ji.jaw >= 4)
        for (int k = 0; k < 2; ++k) extras[ji.jaw][k] = MapObject(extras[ji.from][k], ji.map, ji.jaw - 4);
    for (int jw = 4; jw < 12; ++jw) {
      AddFull(extras[jw][0]);
      AddFull(extras[jw][1]);
    }
    const RoundJawPoints sj = JawPointsFor(false, false);
    BDEObject* top = Point(BDE_CAT_THROAT, kJawFlags, m.pocketLiner, 0, sj.S);
    BDEObject* bottom = Point(BDE_CAT_THROAT, kJawFlags, m.pocketLiner, 0, sj.Sn);
    AddFull(top);
    AddFull(bottom);
    // The base point is at positive z behind the x = -W nose, so the order Z, XZ, X gives lip
    // points 1, 2 and 3 for the remaining side jaws.
    const MapKind kSideMaps[3] = {MAP_Z, MAP_XZ, MAP_X};
    for (int i = 0; i < 3; ++i) {
      AddFull(MapObject(top, kSideMaps[i], i + 1));
      AddFull(MapObject(bottom, kSideMaps[i], i + 1));
    }
  }

  // Reduced list.
  if (baulk) AddReduced(baulk);
  for (int c = 0; c < 6; ++c) AddReduced(cushions[c][0]);
  // Slot 4 is the first of the lower members; on the pool table the same member is in slot 3, as
  // that group has one object fewer before it.
  for (int p = 0; p < 6; ++p) AddReduced(members[p][4]);
  // Positions in the jaw order: snooker 1..14, pub P1, 1..8, P2, 9..12, P3..P8, 13, 14, P9.
  static const int kSnookerReduced[] = {5, 1, 4, 13, 9, 11};
  // The pub numbers are higher because the lip objects are interleaved: the lower ring is slot 5
  // for snooker but 6 here, and the point N is 13 there and 21 here. Slots 0, 16 and 22 are pub
  // extras: the nose-height lip edge, the vertical edge at A and the point An.
  static const int kPubReduced[] = {6, 0, 16, 21, 22, 2, 5, 11, 13};
  if (pub) {
    for (int j = 0; j < 12; ++j)
      for (int k : kPubReduced) AddReduced(jaws[j][k]);
  } else {
    for (int j = 0; j < 12; ++j)
      for (int k : kSnookerReduced) AddReduced(jaws[j][k]);
  }
}

}  // namespace

void BuildSnookerTable() { BuildRoundTable(false); }
void BuildPubTable() { BuildRoundTable(true); }

}  // namespace tablemodel
