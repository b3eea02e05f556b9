/*
 * Builds the table in steps whose order matters: the data is copied to a working record, the
 * cushion cut is applied to it, short symbols are taken from the result, and the shape helpers
 * draw their sizes from those symbols. The builder for the table type fills the lists in the
 * shared table state, which then go to the engine. The table is centred on x = z = 0, y grows
 * downward and the bed lies at y = 1, so a pocket bottom is at 1 + Pd. Jaw points are worked out
 * for one corner and one side pocket, and mirror maps give matching places elsewhere.
 */
#include "physics/table/TableModel.h"

#include <algorithm>
#include <cmath>

#include "physics/bde.h"
#include "physics/table/TableLog.h"
#include "physics/table/TableModelBuild.h"
#include "physics/table/TableParameters.h"
#include "physics/table/TableState.h"

namespace tablemodel {

namespace {

TableState::Model& Model() { return GetTableState().model; }

// Callers may pass short lists: {10} becomes {10, 0, 0, 0}. The counts rn, fn and tn say how many
// entries are real, so they must change together with the lists, or padding zeros would be counted
// as points of the curve.
constexpr BDEMaterial Mat(int id, int rn, const float (&rv)[4], const float (&r)[4], int fn,
                          const float (&fv)[4], const float (&f)[4], int tn, const float (&tv)[4],
                          const float (&t)[4], float minBounce, float threshold) {
  BDEMaterial m{};
  m.id = id;
  m.restitution_points = rn;
  m.friction_points = fn;
  m.third_points = tn;
  for (int i = 0; i < 4; ++i) {
    m.restitution_velocity[i] = rv[i];
    m.restitution[i] = r[i];
    m.friction_velocity[i] = fv[i];
    m.friction[i] = f[i];
    m.tangential_velocity[i] = tv[i];
    m.tangential[i] = t[i];
  }
  m.min_bounce = minBounce;
  m.callback_threshold = threshold;
  return m;
}

constexpr float kThirdV[4] = {0, 100, 200, 0};
constexpr float kDeep[4] = {0.99f, 0.97f, 0.95f, 0};
constexpr float kEdge[4] = {0.9f, 0.85f, 0.8f, 0};
constexpr float kZero[4] = {0, 0, 0, 0};

constexpr BDEMaterial kFloor = Mat(9, 1, {10}, {0.35f}, 1, {0}, {3.0f}, 1, {0}, {0.95f}, 2.0f, 20.0f);
constexpr BDEMaterial kRail = Mat(5, 1, {5}, {0.55f}, 1, {0}, {0.3f}, 0, kZero, kZero, 3.0f, 5.0f);
constexpr BDEMaterial kCushionFace =
    Mat(4, 4, {0, 100, 200, 400}, {0.8f, 0.7f, 0.6f, 0.5f}, 4, {0, 100, 200, 400}, {1.6f, 1.4f, 1.2f, 1.0f},
        0, kZero, kZero, 1.0f, 5.0f);
// Ids are not unique. This record shares id 4 with kCushionFace, and kPocketEdge shares 7 with
// kPocketWall, so an id alone does not tell which material an object has.
constexpr BDEMaterial kPocketLiner =
    Mat(4, 4, {2, 50, 100, 200}, {0.75f, 0.7f, 0.65f, 0.6f}, 4, {0, 50, 100, 200}, {1.5f, 1.25f, 1.0f, 0.75f},
        3, kThirdV, kDeep, 1.0f, 5.0f);
constexpr BDEMaterial kPocketEdge = Mat(7, 1, {10}, {0.05f}, 1, {0}, {1.0f}, 3, kThirdV, kEdge, 2.0f, 10.0f);
constexpr BDEMaterial kPoolHoleCone =
    Mat(6, 1, {10}, {0.35f}, 1, {0}, {1.5f}, 3, kThirdV, kEdge, 2.0f, 10.0f);
constexpr BDEMaterial kPocketWall = Mat(7, 1, {10}, {0.4f}, 1, {0}, {1.5f}, 3, kThirdV, kDeep, 2.0f, 20.0f);
constexpr BDEMaterial kSnookerPocketWall =
    Mat(10, 1, {10}, {0.2f}, 1, {0}, {1.5f}, 3, kThirdV, kDeep, 2.0f, 15.0f);
constexpr BDEMaterial kSnookerPocketBottom =
    Mat(11, 1, {10}, {0.2f}, 1, {0}, {3.0f}, 3, kThirdV, kDeep, 2.0f, 10.0f);
constexpr BDEMaterial kPocketBottom = Mat(8, 1, {10}, {0.5f}, 1, {0}, {3.0f}, 3, kThirdV, kDeep, 2.0f, 20.0f);

const BDEStickSpec kDefaultStick = {1, 0.2222222f, 0.3333333f, 1.3f, 0.6f, 1.0f, 0.5555556f, 58.0f, 0.65f};
const BDEEventSpec kDefaultEvents = {-1, 0, nullptr, 0.0, 0};

// A failure is logged and remembered but does not stop the build. Success leaves lastError alone,
// so after several failures the last code remains.
void Check(int32_t rc) {
  if (rc != 0) {
    Model().lastError = rc;
    ReportBDETableError(rc);
  }
}

}  // namespace

Symbols SymbolsOf(const TablePhysicsData& d) {
  Symbols s;
  s.W = d[TPD_tableWidth];
  s.L = d[TPD_tableLength];
  s.Yr = d[TPD_frameHeight];
  s.Yf = d[TPD_legDepth];
  s.Rw = d[TPD_sideFrame];
  s.Yn = d[TPD_noseHeight];
  s.Cu = d[TPD_cushionWidth];
  s.Pd = d[TPD_pocketDepth];
  s.Sc = d[TPD_sidePocketCenter];
  s.Sh = d[TPD_sideBackCenter];
  s.Sm = d[TPD_sidePocketMouth];
  s.Sb = d[TPD_sidePocketThroat];
  s.Sr = d[TPD_sidePocketThroatX];
  s.Sfx = d[TPD_sideProfileMidX];
  s.Sfz = d[TPD_sideProfileMidZ];
  s.Stx = d[TPD_sideProfileBackX];
  s.Stz = d[TPD_sideProfileBackZ];
  s.Skx = d[TPD_sideExtensionTopX];
  s.Skz = d[TPD_sideExtensionTopZ];
  s.Slx = d[TPD_sideExtensionX];
  s.Slz = d[TPD_sideExtensionZ];
  s.Sdx = d[TPD_sideExtBotX];
  s.Sdz = d[TPD_sideExtBotZ];
  s.Sex = d[TPD_sideExtBackBotX];
  s.Sez = d[TPD_sideExtBackBotZ];
  s.Scr = d[TPD_sidePocketRadius];
  s.Shr = d[TPD_sideBackRadiusTop];
  s.Sbr = d[TPD_sideBackRadius];
  s.Shd = d[TPD_sideBackRadiusBot];
  s.Scd = d[TPD_sideRadiusBot];
  s.Spx = d[TPD_sideChannelX];
  s.Spz = d[TPD_sideChannelZ];
  s.Kc = d[TPD_cornerPocketCenter];
  s.Kh = d[TPD_cornerBackCenter];
  s.Km = d[TPD_cornerPocketMouth];
  s.Kb = d[TPD_cornerPocketThroat];
  s.Kbx = d[TPD_cornerPocketThroatZ];
  // From here the corner profile, extension and channel fields cross over: the record's X goes to
  // the symbol ending in z, and its Z to the one ending in x. BaseJawPointsFor then measures Kfz
  // from the end at -L and Kfx from the side at -W. The bumper centres further down are not
  // crossed.
  s.Kfz = d[TPD_cornerProfileMidX];
  s.Kfx = d[TPD_cornerProfileMidZ];
  s.Ktz = d[TPD_cornerProfileBackX];
  s.Ktx = d[TPD_cornerProfileBackZ];
  s.Kkz = d[TPD_cornerExtensionTopX];
  s.Kkx = d[TPD_cornerExtensionTopZ];
  s.Klz = d[TPD_cornerExtensionX];
  s.Klx = d[TPD_cornerExtensionZ];
  s.Kdz = d[TPD_cornerExtBotX];
  s.Kdx = d[TPD_cornerExtBotZ];
  s.Kez = d[TPD_cornerExtBackBotX];
  s.Kex = d[TPD_cornerExtBackBotZ];
  s.Kcr = d[TPD_cornerPocketRadius];
  s.Khr = d[TPD_cornerBackRadiusTop];
  s.Kbr = d[TPD_cornerBackRadius];
  s.Khd = d[TPD_cornerBackRadiusBot];
  s.Kcd = d[TPD_cornerRadiusBot];
  s.Kpz = d[TPD_cornerChannelX];
  s.Kpx = d[TPD_cornerChannelZ];
  s.Ko = d[TPD_cornerOuterCenter];
  s.Kor = d[TPD_cornerOuterRadius];
  s.Kjx = d[TPD_cornerBumperCenterX];
  s.Kjz = d[TPD_cornerBumperCenterZ];
  s.Sjx = d[TPD_sideBumperCenterX];
  s.Sjz = d[TPD_sideBumperCenterZ];
  s.Kjr = d[TPD_cornerBumperRadius];
  s.Sjr = d[TPD_sideBumperRadius];
  return s;
}

// Holds the values of the latest ApplyCushionCut, so that must have run before any shape helper is
// called.
const Symbols& S() { return Model().symbols; }

// Refreshes every pointer on each call. Apart from cushion and cloth, they lead to the records in
// the table state, not to the constants above, so later changes to those records are what the
// builders see.
const Materials& M() {
  TableState::ModelMaterials& r = Model().records;
  Materials& m = Model().materials;
  m.cushion = GetBDERailPhysics();
  m.cloth = bde_builtin_material(3);
  m.floor = &r.floor;
  m.rail = &r.rail;
  m.cushionFace = &r.cushionFace;
  m.pocketLiner = &r.pocketLiner;
  m.pocketEdge = &r.pocketEdge;
  m.poolHoleCone = &r.poolHoleCone;
  m.pocketWall = &r.pocketWall;
  m.snookerPocketWall = &r.snookerPocketWall;
  m.snookerPocketBottom = &r.snookerPocketBottom;
  m.pocketBottom = &r.pocketBottom;
  return m;
}

// Objects beyond kMaxFull are left out without a message. When a builder gains objects, check the
// limit, or the last ones added will be missing.
void AddFull(BDEObject* o) {
  if (Model().fullCount < TableState::kMaxFull) Model().full[Model().fullCount++] = o;
}

void AddReduced(BDEObject* o) {
  if (Model().reducedCount < TableState::kMaxReduced) Model().reduced[Model().reducedCount++] = o;
}

// The jaw number is not range-checked and must be a valid index into the jaw tables. Kinds without
// a case give 0, which is also a real pocket and jaw number.
int IndexFor(IndexKind kind, int jaw) {
  switch (kind) {
    case IDX_POCKET:
      return kJawPocket[jaw];
    case IDX_CUSHION:
      return kJawCushion[jaw];
    case IDX_JAW:
      return jaw;
    default:
      return 0;
  }
}

// Gives the points of one jaw, for the corner at (-W, -L) or the side pocket at (-W, 0). With L =
// 50 and Km = 3 the corner nose point N lies at z = -47, so a larger Km opens the mouth towards
// the middle of the table.
BaseJawPoints BaseJawPointsFor(bool corner) {
  const Symbols& s = S();
  BaseJawPoints j;
  if (!corner) {
    j.O = {-s.W, s.Yn, 0};
    j.N = {-s.W, s.Yn, s.Sm};
    j.E = {-s.W - s.Cu, s.Yr, s.Sb};
    // At a side pocket B and E are the same point; at a corner B keeps the height and z of E but
    // takes its x from Kbx instead of Cu.
    j.B = j.E;
    j.F = {-s.W - s.Sfx, 1, s.Sfz};
    j.T = {-s.W - s.Stx, 1, s.Stz};
    j.K = {-s.W - s.Skx, s.Yr, s.Skz};
    j.P = {-s.W - s.Slx, 1, s.Slz};
    j.Q = {-s.W - s.Sdx, 1 + s.Pd, s.Sdz};
    j.Q2 = {-s.W - s.Sex, 1 + s.Pd, s.Sez};
    j.d = {0, 0, 1};
  } else {
    j.O = {-s.W, s.Yn, -s.L};
    j.N = {-s.W, s.Yn, -s.L + s.Km};
    j.E = {-s.W - s.Cu, s.Yr, -s.L + s.Kb};
    j.B = {-s.W - s.Kbx, s.Yr, -s.L + s.Kb};
    j.F = {-s.W - s.Kfx, 1, -s.L - s.Kfz};
    j.T = {-s.W - s.Ktx, 1, -s.L - s.Ktz};
    j.K = {-s.W - s.Kkx, s.Yr, -s.L - s.Kkz};
    j.P = {-s.W - s.Klx, 1, -s.L - s.Klz};
    j.Q = {-s.W - s.Kdx, 1 + s.Pd, -s.L - s.Kdz};
    j.Q2 = {-s.W - s.Kex, 1 + s.Pd, -s.L - s.Kez};
    // Runs across the pocket from jaw to jaw and is not of unit length. Planes built with it lie
    // symmetrically to both jaws, so one clip serves the whole pocket.
    j.d = {-1, 0, 1};
  }
  j.corner = corner;
  return j;
}

// Corner pockets are numbered from 0 and side pockets from 4, while jaws run the other way: side
// jaws start at 0 and corner jaws at 4. The frame describes pocket 0 or 4, with the map that turns
// its first jaw into its second.
PocketFrame PocketFrameFor(bool corner) {
  const Symbols& s = S();
  PocketFrame f;
  f.corner = corner;
  f.pocket = corner ? 0 : 4;
  f.firstJaw = corner ? 4 : 0;
  f.secondJaw = corner ? 5 : 1;
  f.second = corner ? MAP_D : MAP_Z;
  f.hole = corner ? Vec3{-s.W - s.Kh, 0, -s.L - s.Kh} : Vec3{-s.W - s.Sh, 0, 0};
  f.capture = corner ? Vec3{-s.W - s.Kc, 0, -s.L - s.Kc} : Vec3{-s.W - s.Sc, 0, 0};
  f.holeTop = corner ? s.Khr : s.Shr;
  f.holeBed = corner ? s.Kbr : s.Sbr;
  f.holeBottom = corner ? s.Khd : s.Shd;
  f.captureR = corner ? s.Kcr : s.Scr;
  f.captureBottom = corner ? s.Kcd : s.Scd;
  f.rimClip = corner ? HalfSpace({-s.W - s.Kkx, 0, -s.L - s.Kkz}, {1, 0, 1})
                     : HalfSpace({-s.W - s.Skx, 0, 0}, {1, 0, 0});
  return f;
}

// Writes the bed-hole ring, hole cone, capture cone and bottom to out4 in that order, and adds
// none of them to a list; that is left to the caller. The frame and the jaw points must be made
// with the same corner flag, because the clips combine both.
void BuildPocketLowerMembers(const PocketFrame& f, const BaseJawPoints& j, BDEMaterial* coneMaterial,
                             BDEMaterial* bottomMaterial, BDEObject** out4) {
  const Symbols& s = S();
  const Vec3 hole = f.hole, capture = f.capture;
  BDEObject* circle = Ring(BDE_CAT_CAPTURE, BDE_SHAPE_RING_INSIDE, kPocketFlags, M().cloth, f.pocket,
                           {capture.x, 1, capture.z}, f.captureR);
  // The corner point has Ktz and Ktx the other way round from T, yet the plane is the same: with
  // the normal at 45 degrees only their sum counts. For Ktx = 2 and Ktz = 3 both orders give 5.
  SetClips(circle, {f.corner ? HalfSpace({-s.W - s.Ktz, 0, -s.L - s.Ktx}, {-1, 0, -1})
                             : HalfSpace({-s.W - s.Stx, 0, 0}, {-1, 0, 0})});
  out4[0] = circle;
  BDEObject* holeCone = Cone(BDE_CAT_HOLE_CONE, kBelowBedFlags, coneMaterial, f.pocket, {hole.x, 1, hole.z},
                             f.holeBed, {hole.x, 1 + s.Pd, hole.z}, f.holeBottom);
  // This plane holds P, Q2 and the direction d. Its normal faces the table, whereas the capture
  // cone's plane through T and Q faces away from it, so the hole cone forms the back of the pocket
  // and the capture cone the front.
  SetClips(holeCone, {HalfSpace(j.P, Unit(Cross(j.Q2 - j.P, j.d)))});
  out4[1] = holeCone;
  BDEObject* captureCone =
      Cone(BDE_CAT_CAPTURE_CONE, kBelowBedFlags, coneMaterial, f.pocket, {capture.x, 1, capture.z},
           f.captureR, {capture.x, 1 + s.Pd, capture.z}, f.captureBottom);
  SetClips(captureCone, {HalfSpace(j.T, Unit(Cross(j.T - j.Q, j.d)))});
  out4[2] = captureCone;
  // A side pocket's bottom is centred midway between the capture and hole centres and widened by
  // their distance. With Sc = 1, Sh = 2 and Scr = 3 the centre is 1.5 beyond the nose line and the
  // radius 4, which covers the capture circle's reach of 3.5.
  out4[3] = f.corner ? Disc(BDE_CAT_POCKET_BOTTOM, kPocketBottomFlags, bottomMaterial, f.pocket,
                            {capture.x, 1 + s.Pd, capture.z}, f.captureR)
                     : Disc(BDE_CAT_POCKET_BOTTOM, kPocketBottomFlags, bottomMaterial, f.pocket,
                            {-s.W - (s.Sc + s.Sh) / 2, 1 + s.Pd, 0}, s.Scr + s.Sh - s.Sc);
}

// A rectangle turned by 45 degrees around the corner opening, bounded by the base jaw's E and the
// other jaw's K. The 0.01 offsets pull in the two bounds that face the jaws, so the notch ends
// just short of them.
BDEClipItem CornerNotch() {
  const Symbols& s = S();
  return Nested({HalfSpace({-s.W - s.Kkz - 0.01, s.Yr, -s.L - s.Kkx + 0.01}, {1, 0, -1}),
                 HalfSpace({-s.W - s.Kkz, s.Yr, -s.L - s.Kkx}, {-1, 0, -1}),
                 HalfSpace({-s.W - s.Cu + 0.01, s.Yr, -s.L + s.Kb - 0.01}, {-1, 0, 1}),
                 HalfSpace({-s.W - s.Cu, s.Yr, -s.L + s.Kb}, {1, 0, 1})});
}

// Describes the side pocket at positive x, unlike the jaw points, which are at negative x. With
// Skz = 4 it spans z from -3.99 to 3.99.
BDEClipItem SideNotch() {
  const Symbols& s = S();
  return Nested({HalfSpace({s.W + s.Skx, s.Yr, 0}, {1, 0, 0}),
                 HalfSpace({s.W, s.Yr, s.Skz - 0.01}, {0, 0, 1}),
                 HalfSpace({s.W, s.Yr, -s.Skz + 0.01}, {0, 0, -1}), HalfSpace({s.W, s.Yr, 0}, {-1, 0, 0})});
}

// The slanted bounds pass through points with Kkz and Kkx exchanged relative to K. At 45 degrees
// only the sum matters, so they still run through the K points of both jaws.
BDEClipItem RailOctagon() {
  const Symbols& s = S();
  return Nested({HalfSpace({-s.W - s.Skx, s.Yr, 0}, {-1, 0, 0}),
                 HalfSpace({0, s.Yr, -s.L - s.Kkx}, {0, 0, -1}), HalfSpace({s.W + s.Skx, s.Yr, 0}, {1, 0, 0}),
                 HalfSpace({0, s.Yr, s.L + s.Kkx}, {0, 0, 1}),
                 HalfSpace({-s.W - s.Kkz, s.Yr, -s.L - s.Kkx}, {-1, 0, -1}),
                 HalfSpace({s.W + s.Kkz, s.Yr, s.L + s.Kkx}, {1, 0, 1}),
                 HalfSpace({-s.W - s.Kkz, s.Yr, s.L + s.Kkx}, {-1, 0, 1}),
                 HalfSpace({s.W + s.Kkz, s.Yr, -s.L - s.Kkx}, {1, 0, -1})});
}

// Uses the hole centres and their top radii, which apply at rail height. The bed is cut with the
// capture centres and radii instead, so the two sets of circles must not be exchanged.
BDEClipItem RailHoles() {
  const Symbols& s = S();
  return Nested({Hole(-s.W - s.Kh, -s.L - s.Kh, s.Khr), Hole(s.W + s.Kh, -s.L - s.Kh, s.Khr),
                 Hole(-s.W - s.Kh, s.L + s.Kh, s.Khr), Hole(s.W + s.Kh, s.L + s.Kh, s.Khr),
                 Hole(-s.W - s.Sh, 0, s.Shr), Hole(s.W + s.Sh, 0, s.Shr)});
}

BDEObject* BuildFloor() {
  const Symbols& s = S();
  BDEObject* o = Plane(BDE_CAT_FLOOR, kFloorFlags, M().floor, 0, {0, s.Yf, 0}, {0, -1, 0});
  AddFull(o);
  return o;
}

BDEObject* BuildBed() {
  const Symbols& s = S();
  BDEObject* o = Plane(BDE_CAT_BED, BDE_OBJ_BED, M().cloth, 0, {0, 1, 0}, {0, -1, 0});
  // A half-space cuts away the side its normal points to, so all four normals face outward. The
  // bed reaches Cu beyond the nose lines and so continues under the cushions.
  SetClips(o, {HalfSpace({-s.W - s.Cu, 0, 0}, {-1, 0, 0}), HalfSpace({s.W + s.Cu, 0, 0}, {1, 0, 0}),
               HalfSpace({0, 0, -s.L - s.Cu}, {0, 0, -1}), HalfSpace({0, 0, s.L + s.Cu}, {0, 0, 1}),
               Hole(-s.W - s.Kc, -s.L - s.Kc, s.Kcr), Hole(s.W + s.Kc, -s.L - s.Kc, s.Kcr),
               Hole(-s.W - s.Kc, s.L + s.Kc, s.Kcr), Hole(s.W + s.Kc, s.L + s.Kc, s.Kcr),
               Hole(-s.W - s.Sc, 0, s.Scr), Hole(s.W + s.Sc, 0, s.Scr)});
  AddFull(o);
  return o;
}

// Writes exactly four items; the caller provides the room.
void OuterClips(BDEClipItem* out) {
  const Symbols& s = S();
  const double x = s.W + s.Rw + s.Cu, z = s.L + s.Rw + s.Cu;
  out[0] = HalfSpace({-x, s.Yr, 0}, {-1, 0, 0});
  out[1] = HalfSpace({0, s.Yr, -z}, {0, 0, -1});
  out[2] = HalfSpace({x, s.Yr, 0}, {1, 0, 0});
  out[3] = HalfSpace({0, s.Yr, z}, {0, 0, 1});
}

BDEClipItem InnerRectangle() {
  const Symbols& s = S();
  return Nested({HalfSpace({-s.W - s.Cu, s.Yr, 0}, {-1, 0, 0}), HalfSpace({0, s.Yr, -s.L - s.Cu}, {0, 0, -1}),
                 HalfSpace({s.W + s.Cu, s.Yr, 0}, {1, 0, 0}), HalfSpace({0, s.Yr, s.L + s.Cu}, {0, 0, 1})});
}

// Writes four items, one for each outer corner. The base corner is mirrored by mapping its point,
// normal and circle centre together; mapping only some of them would turn the chord the wrong way.
void RoundedCorners(BDEClipItem* out) {
  const Symbols& s = S();
  const Vec3 p = {-s.W - s.Ko, 0, -s.L - s.Ko - s.Kor};
  const Vec3 n = {1, 0, 1};
  const Vec3 c = {-s.W - s.Ko, s.Yr, -s.L - s.Ko};
  // The line through p is the chord between the two places where the circle meets the straight
  // rail edges. With Ko = 5 and Kor = 3 they lie 5 and 8 beyond the nose lines, and 8 and 5. Only
  // the sliver between circle and corner is concerned.
  out[0] = Nested({HalfSpace(p, n), Hole(c.x, c.z, s.Kor)});
  const MapKind maps[3] = {MAP_X, MAP_Z, MAP_XZ};
  for (int i = 0; i < 3; ++i) {
    const Vec3 mc = MapPoint(c, maps[i]);
    out[i + 1] = Nested({HalfSpace(MapPoint(p, maps[i]), MapDirection(n, maps[i])), Hole(mc.x, mc.z, s.Kor)});
  }
}

BDEObject* BuildRailTop(std::initializer_list<BDEClipItem> middle) {
  const Symbols& s = S();
  BDEObject* o = Plane(BDE_CAT_RAIL, kRailTopFlags, M().rail, 0, {0, s.Yr, 0}, {0, -1, 0});
  BDEClipItem items[24];
  int n = 0;
  OuterClips(items);
  n = 4;
  // Stopping at 20 keeps four places free for the rounded corners. With 18 middle items the first
  // 16 are taken, n reaches 20 and the corners fill 20 to 23; the other two are dropped.
  for (const BDEClipItem& it : middle)
    if (n < 20) items[n++] = it;
  RoundedCorners(items + n);
  n += 4;
  SetClips(o, items, n);
  AddFull(o);
  return o;
}

BDEObject* BuildLongString() {
  const Symbols& s = S();
  BDEObject* o = Segment(BDE_CAT_LONG_STRING, BDE_OBJ_BAND, M().cloth, 0, {0, 1, -s.L}, {0, 1, s.L});
  AddFull(o);
  return o;
}

BDEObject* BuildHeadString(double z0) {
  const Symbols& s = S();
  BDEObject* o = Segment(BDE_CAT_HEAD_STRING, BDE_OBJ_LINE, M().cloth, 0, {-s.W, 1, z0}, {s.W, 1, z0});
  AddFull(o);
  return o;
}

// The four edges follow one another round the rail in a single direction, ending where the next
// begins. Numbers 0 to 3 stand for negative x, positive x, negative z and positive z, as in
// BuildMinimalList.
void BuildOuterRailEdges() {
  const Symbols& s = S();
  const double x = s.W + s.Rw + s.Cu, z = s.L + s.Rw + s.Cu, y = s.Yr;
  BDEMaterial* m = M().rail;
  AddFull(Segment(BDE_CAT_RAIL, kRailTopFlags, m, 0, {-x, y, -z}, {-x, y, z}));
  AddFull(Segment(BDE_CAT_RAIL, kRailTopFlags, m, 1, {x, y, z}, {x, y, -z}));
  AddFull(Segment(BDE_CAT_RAIL, kRailTopFlags, m, 2, {x, y, -z}, {-x, y, -z}));
  AddFull(Segment(BDE_CAT_RAIL, kRailTopFlags, m, 3, {-x, y, z}, {x, y, z}));
}

// Reduces the table to four nose lines without pocket openings. Each runs to twice the half length
// or width, so neighbours cross well beyond the corners and leave no gap there.
void BuildMinimalList() {
  const Symbols& s = S();
  BDEMaterial* m = M().cushion;
  const double y = s.Yn, W = s.W, L = s.L;
  Model().minimal[0] = Segment(BDE_CAT_NOSE, kCushionZoneFlags, m, 0, {-W, y, -2 * L}, {-W, y, 2 * L});
  Model().minimal[1] = Segment(BDE_CAT_NOSE, kCushionZoneFlags, m, 1, {W, y, 2 * L}, {W, y, -2 * L});
  Model().minimal[2] = Segment(BDE_CAT_NOSE, kCushionZoneFlags, m, 2, {2 * W, y, -L}, {-2 * W, y, -L});
  Model().minimal[3] = Segment(BDE_CAT_NOSE, kCushionZoneFlags, m, 3, {-2 * W, y, L}, {2 * W, y, L});
  Model().minimalCount = 4;
}

// Gives the axis and radius of an upright cylinder around a pocket, from rail height to pocket
// bottom. It is centred between the capture and hole centres: with Sc = 1, Sh = 2, Scr = 3 and Sbr
// = 2.5 the radius is 0.5 + 3 + 1 = 4.5, the final 1 being spare room.
void GroupBound(int pocket, Vec3* upper, Vec3* lower, double* r) {
  const Symbols& s = S();
  Vec3 c;
  if (pocket < 4) {
    c = {-s.W - (s.Kc + s.Kh) / 2, 0, -s.L - (s.Kc + s.Kh) / 2};
    *r = (s.Kh - s.Kc) / 2 + std::max(s.Kcr, s.Kbr) + 1;
  } else {
    c = {-s.W - (s.Sc + s.Sh) / 2, 0, 0};
    *r = (s.Sh - s.Sc) / 2 + std::max(s.Scr, s.Sbr) + 1;
  }
  static const MapKind kMaps[6] = {MAP_X, MAP_X, MAP_Z, MAP_XZ, MAP_X, MAP_X};
  // Pockets 0 and 4 are already in place, so their table entries are just fillers. Mirroring does
  // not change the radius.
  if (pocket == 1 || pocket == 2 || pocket == 3 || pocket == 5) c = MapPoint(c, kMaps[pocket]);
  *upper = {c.x, s.Yr, c.z};
  *lower = {c.x, 1 + s.Pd, c.z};
}

}  // namespace tablemodel

using namespace tablemodel;

void ReportBDETableError(int32_t code) { TableLog(0, "BDE Table Definition Error = %d", code); }

// Reads the cut from the current settings, not from an argument, so a changed setting takes effect
// by calling this again with the same data. Only the working copy and the symbols change; objects
// already built keep their shape until ComputeNewTableModel runs.
void ApplyCushionCut(int32_t tableType, const TablePhysicsData& data) {
  static const int kCutFields[] = {TPD_sidePocketMouth,   TPD_sidePocketThroat,  TPD_sideProfileMidZ,
                                   TPD_sideProfileBackZ,  TPD_cornerPocketMouth, TPD_cornerPocketThroat,
                                   TPD_cornerProfileMidX, TPD_cornerProfileMidZ, TPD_cornerProfileBackZ};
  TableState::Model& model = Model();
  // Starting from the untouched data keeps repeated calls from adding one cut to another. For
  // snooker and billiards this restore is all that happens to the fields.
  for (int f : kCutFields) model.work[f] = data[f];
  if (tableType != TABLE_SNOOKER && tableType != TABLE_BILLIARDS) {
    TableSettings current;
    GetCurrentTableSettings(&current);
    double cut = current.cushionCut;
    if (!std::isfinite(cut)) {
      // A damaged record must not reach the geometry; play the standard cut.
      TableLog(0, "ApplyCushionCut - Whut Whoa - cushion cut is not a number, using 0.25");
      cut = 0.25;
    }
    // The share of the cut that falls on the profile's middle point, in proportion to its depth in
    // the cushion. With a cut of 0.25, a middle at 1 and a width of 2 it is 0.125. A zero width
    // gives no shift instead of a division by zero.
    const double e =
        data[TPD_cushionWidth] != 0.0 ? cut * data[TPD_sideProfileMidX] / data[TPD_cushionWidth] : 0.0;
    // A cut of 0.2 leaves the side mouth as the data has it, while the corner mouth grows by the
    // whole cut. Subtracting e at the corner still widens the pocket, since that field is measured
    // outward from the end of the table.
    model.work[TPD_sidePocketMouth] += cut - static_cast<double>(0.2f);
    model.work[TPD_sideProfileMidZ] += e;
    model.work[TPD_cornerPocketMouth] += cut;
    model.work[TPD_cornerProfileMidX] -= e;
  }
  // Must come last, because the symbols are copies and would otherwise keep the openings from
  // before the cut.
  model.symbols = SymbolsOf(model.work);
}

// Any pointer may be null when that value is not wanted. The cut moves only the mouths, so the
// throats come back as they are in the data.
void GetPocketOpenings(double* cornerThroat, double* cornerMouth, double* sideThroat, double* sideMouth) {
  const TablePhysicsData& work = Model().work;
  if (cornerThroat) *cornerThroat = work[TPD_cornerPocketThroat];
  if (cornerMouth) *cornerMouth = work[TPD_cornerPocketMouth];
  if (sideThroat) *sideThroat = work[TPD_sidePocketThroat];
  if (sideMouth) *sideMouth = work[TPD_sidePocketMouth];
}

// The values are matched by position, so their order must follow the fields of ModelMaterials.
// Many have the same type, and an exchange would compile without complaint.
TableState::ModelMaterials InitialTableModelMaterials() {
  return {kFloor,        kRail,       kCushionFace,       kPocketLiner,         kPocketEdge,
          kPoolHoleCone, kPocketWall, kSnookerPocketWall, kSnookerPocketBottom, kPocketBottom};
}

void ComputeNewTableModel(const TablePhysicsData& data, int32_t tableType) {
  TableState::Model& model = Model();
  model.work = data;
  ApplyCushionCut(tableType, data);
  model.lastError = 0;

  if (tableType >= 0 && tableType <= TABLE_POOL_TENFOOT) {
    model.tableType = tableType;
    ResetStorage();
    // The add functions append at the current count, so without this reset a new table would be
    // added to the previous one.
    model.fullCount = model.reducedCount = model.minimalCount = 0;
    switch (tableType) {
      case TABLE_SNOOKER:
        BuildSnookerTable();
        model.gravity = 373.42352f;
        model.massRatio = 1.0f;
        break;
      case TABLE_BILLIARDS:
        BuildBilliardsTable();
        model.gravity = 318.94214f;
        model.massRatio = 1.0f;
        break;
      case TABLE_POOL_PUB:
        BuildPubTable();
        model.gravity = 385.91998f;
        model.massRatio = 0.824f;
        break;
      default:
        BuildPoolTable();
        model.gravity = 343.04f;
        model.massRatio = 1.0f;
        break;
    }
    BuildMinimalList();
  } else {
    // The lists, gravity, mass ratio and type of the previous build stay in force and are sent to
    // the engine again below, although the working copy and symbols already hold the new data.
    TableLog(0, "ComputeNewTableModel - Whut Whoa - unknown table type = %d", tableType);
  }

  BDECorePhysics* core = GetBDECorePhysics();
  // Must precede bde_set_parameters, which receives this same record. Its other fields are passed
  // on as they are.
  core->gravity = model.gravity;
  core->mass_ratio = model.massRatio;

  Check(bde_set_full_objects(model.fullCount, model.full));
  Check(bde_set_reduced_objects(model.reducedCount, model.reduced));
  Check(bde_set_minimal_objects(model.minimalCount, model.minimal));
  Check(bde_set_parameters(core));
  // Every slot gets the same default records, so stick or event specs set earlier are replaced by
  // each rebuild and have to be set again afterwards.
  for (uint32_t slot = 0; slot < BDE_SLOT_COUNT; ++slot) {
    Check(bde_set_stick_spec(slot, &kDefaultStick));
    Check(bde_set_event_spec(slot, &kDefaultEvents));
  }
}

// The list pointers lead into the live model and are not copies. The next build rewrites those
// arrays, so fetch the lists again after it and do not mix old counts with new contents.
TableModelLists GetTableModelLists() {
  const TableState::Model& m = Model();
  return {m.fullCount, m.reducedCount, m.minimalCount, m.full,     m.reduced,
          m.minimal,   m.gravity,      m.massRatio,    m.tableType};
}

int32_t GetLastTableDefinitionError() { return Model().lastError; }
