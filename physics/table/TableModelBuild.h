#pragma once
// Shared pieces of the table builders: static object, geometry and clip storage,
// the instance maps, the model's materials and the symbols of the working copy.
#include <cmath>
#include <initializer_list>

#include "engine/math/Vec3.h"
#include "engine/math/geMath.h"
#include "physics/bdeRecords.h"
#include "physics/table/TablePhysicsData.h"

namespace tablemodel {

// Points and directions of the model are the maths library's double vectors.
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
  Vec3 r;
  Vec3Cross(a, b, r);
  return r;
}
inline double Dot(const Vec3& a, const Vec3& b) { return Vec3Dot(a, b); }
// Scaled by the reciprocal of the length (not divided: the model's values are
// made so); a zero vector stays zero.
inline Vec3 Unit(const Vec3& a) {
  const double l = std::sqrt(Dot(a, a));
  return l > 0.0 ? a * (1.0 / l) : a;
}
inline Vec3 Horizontal(const Vec3& a) { return {a.x, 0.0, a.z}; }

enum MapKind { MAP_X, MAP_Z, MAP_XZ, MAP_D };

Vec3 MapPoint(Vec3 p, MapKind m);
Vec3 MapDirection(Vec3 n, MapKind m);

// Table symbols of the working copy (cushion-cut values where the type uses them).
struct Symbols {
  double W, L, Yr, Yf, Rw, Yn, Cu, Pd;
  double Sc, Sh, Sm, Sb, Sr, Sfx, Sfz, Stx, Stz, Skx, Skz, Slx, Slz, Sdx, Sdz, Sex, Sez;
  double Scr, Shr, Sbr, Shd, Scd, Spx, Spz;
  double Kc, Kh, Km, Kb, Kbx, Kfz, Kfx, Ktz, Ktx, Kkz, Kkx, Klz, Klx, Kdz, Kdx, Kez, Kex;
  double Kcr, Khr, Kbr, Khd, Kcd, Kpz, Kpx, Ko, Kor, Kjx, Kjz, Sjx, Sjz, Kjr, Sjr;
};
Symbols SymbolsOf(const TablePhysicsData& d);
const Symbols& S();  // of the current working copy

// Flag sets of the model's objects; every piece of the table counts as a rail contact.
// Cushion noses, box-cushion faces and sharp jaws are tallied by cushion zone:
constexpr int kCushionZoneFlags = BDE_OBJ_RAIL | BDE_OBJ_ZONE | BDE_OBJ_TANGENTIAL;
constexpr int kJawFlags = BDE_OBJ_RAIL | BDE_OBJ_TANGENTIAL;  // the other jaw pieces
// Cushion and rail tops: a ball coming to rest there (or touching them, in instant mode) is off the table.
constexpr int kRailTopFlags = BDE_OBJ_RAIL | BDE_OBJ_OFF_NOW | BDE_OBJ_FLOOR_CATCH;
constexpr int kPocketFlags = BDE_OBJ_RAIL;                         // pocket pieces
constexpr int kBelowBedFlags = BDE_OBJ_RAIL | BDE_OBJ_POCKET_NOW;  // pocket pieces below the bed
constexpr int kPocketBottomFlags = BDE_OBJ_RAIL | BDE_OBJ_POCKET_NOW | BDE_OBJ_POCKET_CATCH;
constexpr int kFloorFlags = BDE_OBJ_FLOOR | BDE_OBJ_FLOOR_CATCH | BDE_OBJ_OFF_NOW;

// The model's materials, by what they cover.
struct Materials {
  BDEMaterial* cushion;       // the engine's current cushion record: noses, jaws, rounded jaws, box faces
  BDEMaterial* cloth;         // the engine's cloth material: bed, table lines, capture circles
  BDEMaterial* floor;         // the floor
  BDEMaterial* rail;          // rail tops and their edges
  BDEMaterial* cushionFace;   // cushion faces and tops, rounding tops, lip tops, corner rail-top pieces
  BDEMaterial* pocketLiner;   // jaw bed edges, lip edges, faces and points
  BDEMaterial* pocketEdge;    // rims, cones above the bed (snooker, pub), throats, rail-top pocket edges
  BDEMaterial* poolHoleCone;  // pool pocket cone from the rail top to the bed
  BDEMaterial* pocketWall;    // pool rings at the bed, pool and pub cones and walls below the bed
  BDEMaterial* snookerPocketWall;    // snooker cones, walls and wall edges below the bed
  BDEMaterial* snookerPocketBottom;  // snooker pocket bottom
  BDEMaterial* pocketBottom;         // pool and pub pocket bottom
};
const Materials& M();

// Storage is reset at the start of every build.
void ResetStorage();

BDEObject* NewObject(int cat, int shape, int flags, BDEMaterial* material, int index);
BDEObject* Point(int cat, int flags, BDEMaterial* m, int index, Vec3 p);
BDEObject* Plane(int cat, int flags, BDEMaterial* m, int index, Vec3 p, Vec3 n);
BDEObject* Segment(int cat, int flags, BDEMaterial* m, int index, Vec3 a, Vec3 b);
BDEObject* Ring(int cat, int shape, int flags, BDEMaterial* m, int index, Vec3 centre, double r);
BDEObject* Disc(int cat, int flags, BDEMaterial* m, int index, Vec3 centre, double r);
BDEObject* Cylinder(int cat, int flags, BDEMaterial* m, int index, Vec3 upper, Vec3 lower, double r);
BDEObject* Cone(int cat, int flags, BDEMaterial* m, int index, Vec3 p1, double r1, Vec3 p2, double r2);
BDEObject* Group(Vec3 upper, Vec3 lower, double r, BDEObject* const* members, int count);

BDEClipItem HalfSpace(Vec3 p, Vec3 n);
BDEClipItem Hole(double x, double z, double r);
BDEClipItem Nested(std::initializer_list<BDEClipItem> items);
BDEClipItem NestedFrom(const BDEClipItem* items, int count);
void SetClips(BDEObject* o, std::initializer_list<BDEClipItem> items);
void SetClips(BDEObject* o, const BDEClipItem* items, int count);

// A deep copy of one clip item (a nested list entry by entry) under a map.
BDEClipItem MapClip(const BDEClipItem& item, MapKind m);

// A deep copy of an object (geometry and clip list) under a map, with a new index.
BDEObject* MapObject(const BDEObject* o, MapKind m, int index);

// Lists being built.
void AddFull(BDEObject* o);
void AddReduced(BDEObject* o);
BDEObject** NewMemberArray(int count);

// Pieces shared by the builders.
BDEObject* BuildFloor();
BDEObject* BuildBed();
BDEObject* BuildRailTop(std::initializer_list<BDEClipItem> notches);
BDEClipItem InnerRectangle();
void OuterClips(BDEClipItem* out4);
void RoundedCorners(BDEClipItem* out4);
BDEObject* BuildLongString();
BDEObject* BuildHeadString(double z0);
void BuildOuterRailEdges();
void BuildMinimalList();
void GroupBound(int pocket, Vec3* upper, Vec3* lower, double* r);

// Jaw and pocket numbering.
constexpr int kJawPocket[12] = {4, 4, 5, 5, 0, 0, 2, 2, 1, 1, 3, 3};
constexpr int kJawCushion[12] = {2, 0, 3, 1, 0, 4, 2, 5, 1, 4, 3, 5};
// Jaw instances: base jaw and map of each derived jaw (jaws 0 and 4 are bases).
struct JawInstance {
  int jaw, from;
  MapKind map;
};
constexpr JawInstance kJawInstances[10] = {{1, 0, MAP_Z},   {2, 0, MAP_X},  {3, 0, MAP_XZ}, {5, 4, MAP_D},
                                           {6, 4, MAP_Z},   {7, 5, MAP_Z},  {8, 4, MAP_X},  {9, 5, MAP_X},
                                           {10, 4, MAP_XZ}, {11, 5, MAP_XZ}};

enum IndexKind { IDX_ZERO, IDX_POCKET, IDX_CUSHION, IDX_JAW, IDX_JAW_SECOND };
int IndexFor(IndexKind kind, int jaw);

// The points every base jaw has: the side jaw (0) or the corner jaw (4).
struct BaseJawPoints {
  Vec3 O, N, E, B, F, T, K, P, Q, Q2, d;
  bool corner;
};
BaseJawPoints BaseJawPointsFor(bool corner);

// Where a base pocket group (corner pocket 0 or side pocket 4) lies: its jaws, the
// map to its second jaw, the bed hole and capture circle centres and their radii.
struct PocketFrame {
  bool corner;
  int pocket, firstJaw, secondJaw;
  MapKind second;
  Vec3 hole, capture;
  double holeTop, holeBed, holeBottom, captureR, captureBottom;
  BDEClipItem rimClip;  // keeps a rim's part on the pocket's side
};
PocketFrame PocketFrameFor(bool corner);

// The cloth circle, hole cone, capture cone and bottom disc of a base pocket group,
// in that order.
void BuildPocketLowerMembers(const PocketFrame& f, const BaseJawPoints& j, BDEMaterial* coneMaterial,
                             BDEMaterial* bottomMaterial, BDEObject** out4);

// Rail-top notch clips of the sharp-cut corner (jaw 4) and side (pocket 5) jaws.
BDEClipItem CornerNotch();
BDEClipItem SideNotch();
// The rail top's outer octagon with the six pocket holes cut from it, as parts.
BDEClipItem RailOctagon();
BDEClipItem RailHoles();

// Pocket groups 0 and 4 mapped to the other four pockets, then every group added
// to the full list; index gives a mapped member's index from (member, pocket).
template <int N, class MemberIndex>
void AddPocketGroups(BDEObject* (&members)[6][N], int count, MemberIndex index) {
  const struct {
    int pocket, from;
    MapKind map;
  } kPocketImages[4] = {{1, 0, MAP_X}, {2, 0, MAP_Z}, {3, 0, MAP_XZ}, {5, 4, MAP_X}};
  for (const auto& pi : kPocketImages)
    for (int k = 0; k < count; ++k)
      members[pi.pocket][k] = MapObject(members[pi.from][k], pi.map, index(k, pi.pocket));
  for (int p = 0; p < 6; ++p) {
    Vec3 upper, lower;
    double r;
    GroupBound(p, &upper, &lower, &r);
    AddFull(Group(upper, lower, r, members[p], count));
  }
}

// Base jaws 0 and 4 mapped to the other ten jaws, then every jaw added to the full list.
template <int N>
void AddJaws(BDEObject* (&jaws)[12][N], int count, const IndexKind* kinds) {
  for (const JawInstance& ji : kJawInstances)
    for (int k = 0; k < count; ++k)
      jaws[ji.jaw][k] = MapObject(jaws[ji.from][k], ji.map, IndexFor(kinds[k], ji.jaw));
  for (int j = 0; j < 12; ++j)
    for (int k = 0; k < count; ++k) AddFull(jaws[j][k]);
}

void BuildPoolTable();
void BuildSnookerTable();
void BuildBilliardsTable();
void BuildPubTable();

}  // namespace tablemodel
