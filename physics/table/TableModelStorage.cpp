// Static storage of the table model, the instance maps and the object makers.
#include <cstring>

#include "physics/table/TableLog.h"
#include "physics/table/TableModelBuild.h"
#include "physics/table/TableState.h"

namespace tablemodel {

namespace {

using Storage = TableState::Storage;
Storage& Store() { return GetTableState().storage; }

// Hands out a run of consecutive items from a fixed pool. When the run does not fit, it sets the
// overflow flag and returns the address of one spare item, so a caller must compare with that
// address before writing more than one entry.
BDEClipItem* NewItems(int count) {
  Storage& st = Store();
  if (st.clipItemCount + count > TableState::kMaxClipItems) {
    st.overflow = true;
    return &st.spareItem;
  }
  BDEClipItem* items = &st.clipItems[st.clipItemCount];
  st.clipItemCount += count;
  return items;
}

// Records are zeroed here because ResetStorage only rewinds their count, so a reused slot still
// holds the numbers of an earlier build. Once the pool is full, callers share one spare record and
// overwrite each other's values.
double* NewRecord() {
  Storage& st = Store();
  if (st.clipRecordCount >= TableState::kMaxClipRecords) {
    st.overflow = true;
    return st.spareRecord;
  }
  double* r = st.clipRecords[st.clipRecordCount++];
  std::memset(r, 0, sizeof(st.clipRecords[0]));
  return r;
}

Vec3 Get(const double* g, int at) { return {g[at], g[at + 1], g[at + 2]}; }
void Put(double* g, int at, Vec3 v) {
  g[at] = v.x;
  g[at + 1] = v.y;
  g[at + 2] = v.z;
}

// A deep copy of a clip list under a map.
BDEClipItem* MapClips(const BDEClipItem* items, int count, MapKind m) {
  BDEClipItem* out = NewItems(count);
  if (out == &Store().spareItem) return out;
  // The whole run for this level is taken before the loop, so nested lists allocated by the
  // recursion land after it and the entries here stay consecutive.
  for (int i = 0; i < count; ++i) {
    const BDEClipItem& it = items[i];
    out[i].kind = it.kind;
    const double* src = static_cast<const double*>(it.data);
    if (it.kind == BDE_CLIP_HALF_SPACE || it.kind == BDE_CLIP_ANY_HALF_SPACE) {
      double* r = NewRecord();
      Put(r, 0, MapPoint(Get(src, 0), m));
      Put(r, 3, MapDirection(Get(src, 3), m));
      out[i].data = r;
    } else if (it.kind == BDE_CLIP_HOLE) {
      double* r = NewRecord();
      // A hole has no height, so y is passed as 0. The maps never mix y into x or z, and the
      // radius is copied since they keep lengths.
      const Vec3 c = MapPoint({src[bdegeom::HO_X], 0.0, src[bdegeom::HO_Z]}, m);
      r[bdegeom::HO_X] = c.x;
      r[bdegeom::HO_Z] = c.z;
      r[bdegeom::HO_R] = src[bdegeom::HO_R];
      out[i].data = r;
    } else {
      // For a nested list the kind field holds its entry count, as NestedFrom stores it, so it is
      // passed on as the count to copy.
      out[i].data = MapClips(static_cast<const BDEClipItem*>(it.data), it.kind, m);
    }
  }
  return out;
}

}  // namespace

Vec3 MapPoint(Vec3 p, MapKind m) {
  const Symbols& s = S();
  switch (m) {
    case MAP_X:
      return {-p.x, p.y, p.z};
    case MAP_Z:
      return {p.x, p.y, -p.z};
    case MAP_XZ:
      return {-p.x, p.y, -p.z};
    case MAP_D:
      // Swaps the two axes about the point x = L, z = W, which stays in place. With L = 50 and W =
      // 25, (48, y, 25) becomes (50, y, 23), and a second application gives the first point back.
      return {p.z + s.L - s.W, p.y, p.x + s.W - s.L};
  }
  return p;
}

// Directions take the same sign changes and swap as points but no offset, so a unit normal stays a
// unit normal.
Vec3 MapDirection(Vec3 n, MapKind m) {
  switch (m) {
    case MAP_X:
      return {-n.x, n.y, n.z};
    case MAP_Z:
      return {n.x, n.y, -n.z};
    case MAP_XZ:
      return {-n.x, n.y, -n.z};
    case MAP_D:
      return {n.z, n.y, n.x};
  }
  return n;
}

// Rewinds the pools, so pointers from an earlier build must not be used afterwards. Clip items,
// clip records and member pointers keep their old contents until reused. An overflow flag still
// set from earlier work is logged before it is cleared.
void ResetStorage() {
  Storage& st = Store();
  std::memset(st.objects, 0, sizeof(st.objects));
  std::memset(st.geometry, 0, sizeof(st.geometry));
  st.objectCount = st.clipItemCount = st.clipRecordCount = st.memberPointerCount = 0;
  if (st.overflow) TableLog(0, "ComputeNewTableModel - Whut Whoa - table model storage overflow");
  st.overflow = false;
}

// An object and its geometry share one index in two parallel arrays. On overflow the spare object
// is blanked and returned with its own geometry, and the arguments are dropped, so makers can fill
// in coordinates without checking.
BDEObject* NewObject(int cat, int shape, int flags, BDEMaterial* material, int index) {
  Storage& st = Store();
  if (st.objectCount >= TableState::kMaxObjects) {
    st.overflow = true;
    st.spareObject = BDEObject{};
    st.spareObject.geometry = st.spareGeometry;
    return &st.spareObject;
  }
  BDEObject* o = &st.objects[st.objectCount];
  o->geometry = st.geometry[st.objectCount];
  ++st.objectCount;
  o->cat = cat;
  o->shape = shape;
  o->flags = flags;
  o->material = material;
  o->index = index;
  o->sub_count = 0;
  o->sub_list = nullptr;
  return o;
}

BDEObject* Point(int cat, int flags, BDEMaterial* m, int index, Vec3 p) {
  BDEObject* o = NewObject(cat, BDE_SHAPE_POINT, flags, m, index);
  Put(o->geometry, bdegeom::PT_X, p);
  return o;
}

BDEObject* Plane(int cat, int flags, BDEMaterial* m, int index, Vec3 p, Vec3 n) {
  BDEObject* o = NewObject(cat, BDE_SHAPE_PLANE, flags, m, index);
  Put(o->geometry, bdegeom::PL_PX, p);
  Put(o->geometry, bdegeom::PL_NX, n);
  return o;
}

BDEObject* Segment(int cat, int flags, BDEMaterial* m, int index, Vec3 a, Vec3 b) {
  BDEObject* o = NewObject(cat, BDE_SHAPE_SEGMENT, flags, m, index);
  Put(o->geometry, bdegeom::SG_AX, a);
  Put(o->geometry, bdegeom::SG_BX, b);
  return o;
}

BDEObject* Ring(int cat, int shape, int flags, BDEMaterial* m, int index, Vec3 centre, double r) {
  BDEObject* o = NewObject(cat, shape, flags, m, index);
  Put(o->geometry, bdegeom::RG_X, centre);
  o->geometry[bdegeom::RG_R] = r;
  return o;
}

BDEObject* Disc(int cat, int flags, BDEMaterial* m, int index, Vec3 centre, double r) {
  return Ring(cat, BDE_SHAPE_DISC, flags, m, index, centre, r);
}

BDEObject* Cylinder(int cat, int flags, BDEMaterial* m, int index, Vec3 upper, Vec3 lower, double r) {
  BDEObject* o = NewObject(cat, BDE_SHAPE_CYLINDER_OUTSIDE, flags, m, index);
  Put(o->geometry, bdegeom::CY_AX, upper);
  Put(o->geometry, bdegeom::CY_BX, lower);
  o->geometry[bdegeom::CY_R] = r;
  return o;
}

BDEObject* Cone(int cat, int flags, BDEMaterial* m, int index, Vec3 p1, double r1, Vec3 p2, double r2) {
  BDEObject* o = NewObject(cat, BDE_SHAPE_CONE_INSIDE, flags, m, index);
  Put(o->geometry, bdegeom::CN_X, p1);
  Put(o->geometry, bdegeom::CN_X2, p2);
  o->geometry[bdegeom::CN_R1] = r1;
  o->geometry[bdegeom::CN_R2] = r2;
  return o;
}

// The pointer list is copied, so the caller's array may be temporary, but the member objects are
// shared, not copied. In a group sub_count counts members; elsewhere it counts clip items, and
// BDE_OBJ_GROUP tells the two apart.
BDEObject* Group(Vec3 upper, Vec3 lower, double r, BDEObject* const* members, int count) {
  BDEObject* o = Cylinder(BDE_CAT_GROUP, BDE_OBJ_GROUP, nullptr, 0, upper, lower, r);
  BDEObject** list = NewMemberArray(count);
  for (int i = 0; i < count; ++i) list[i] = members[i];
  o->sub_count = count;
  o->members = list;
  return o;
}

BDEObject** NewMemberArray(int count) {
  Storage& st = Store();
  if (st.memberPointerCount + count > TableState::kMaxMemberPointers) {
    st.overflow = true;
    return st.spareMembers;
  }
  BDEObject** p = &st.memberPointers[st.memberPointerCount];
  st.memberPointerCount += count;
  return p;
}

// The layout is fixed: point in entries 0 to 2, normal in 3 to 5. MapClips relies on it.
BDEClipItem HalfSpace(Vec3 p, Vec3 n) {
  double* r = NewRecord();
  Put(r, 0, p);
  Put(r, 3, n);
  return {BDE_CLIP_HALF_SPACE, r};
}

BDEClipItem Hole(double x, double z, double radius) {
  double* r = NewRecord();
  r[bdegeom::HO_X] = x;
  r[bdegeom::HO_Z] = z;
  r[bdegeom::HO_R] = radius;
  return {BDE_CLIP_HOLE, r};
}

BDEClipItem NestedFrom(const BDEClipItem* items, int count) {
  BDEClipItem* list = NewItems(count);
  if (list != &Store().spareItem)
    for (int i = 0; i < count; ++i) list[i] = items[i];
  return {count, list};
}

BDEClipItem Nested(std::initializer_list<BDEClipItem> items) {
  return NestedFrom(items.begin(), static_cast<int>(items.size()));
}

// Items are copied by value but keep their data pointers, so one clip set on two objects shares
// its record. If the pool is full the object is left as it was.
void SetClips(BDEObject* o, const BDEClipItem* items, int count) {
  BDEClipItem* list = NewItems(count);
  if (list == &Store().spareItem) return;
  for (int i = 0; i < count; ++i) list[i] = items[i];
  o->sub_count = count;
  o->clips = list;
}

void SetClips(BDEObject* o, std::initializer_list<BDEClipItem> items) {
  SetClips(o, items.begin(), static_cast<int>(items.size()));
}

// Maps through a one-entry list, which uses up a pool item as well as the records behind it.
BDEClipItem MapClip(const BDEClipItem& item, MapKind m) { return *MapClips(&item, 1, m); }

BDEObject* MapObject(const BDEObject* src, MapKind m, int index) {
  BDEObject* o = NewObject(src->cat, src->shape, src->flags, src->material, index);
  const double* g = src->geometry;
  double* d = o->geometry;
  // Copying everything first carries over radii and other values a map leaves alone; the switch
  // then replaces only positions and normals. It reads from the source, so swapping segment ends
  // cannot overwrite an end still needed.
  std::memcpy(d, g, sizeof(double) * BDE_GEOMETRY_DOUBLES);
  using namespace bdegeom;
  switch (src->shape) {
    case BDE_SHAPE_POINT:
      Put(d, PT_X, MapPoint(Get(g, PT_X), m));
      break;
    case BDE_SHAPE_PLANE:
      Put(d, PL_PX, MapPoint(Get(g, PL_PX), m));
      Put(d, PL_NX, MapDirection(Get(g, PL_NX), m));
      break;
    case BDE_SHAPE_SEGMENT:
      // X, Z and D reverse the segment so its one-sided normal keeps facing the balls.
      if (m == MAP_XZ) {
        // This map is a half turn, which keeps handedness, so the ends keep their order.
        Put(d, SG_AX, MapPoint(Get(g, SG_AX), m));
        Put(d, SG_BX, MapPoint(Get(g, SG_BX), m));
      } else {
        // Under MAP_X a segment from x = 1 to x = 3 becomes one from -3 to -1, so it still runs
        // towards positive x.
        Put(d, SG_AX, MapPoint(Get(g, SG_BX), m));
        Put(d, SG_BX, MapPoint(Get(g, SG_AX), m));
      }
      break;
    case BDE_SHAPE_CYLINDER_INSIDE:
    case BDE_SHAPE_CYLINDER_OUTSIDE:
    case BDE_SHAPE_CONE_INSIDE:
    case BDE_SHAPE_CONE_OUTSIDE:
      Put(d, 0, MapPoint(Get(g, 0), m));
      Put(d, 3, MapPoint(Get(g, 3), m));
      break;
    default:  // rings, discs and spheres: the centre
      Put(d, 0, MapPoint(Get(g, 0), m));
      break;
  }
  // A group's members are not clip items and are not carried over: a mapped group has sub_count 0.
  // AddPocketGroups therefore maps the members one by one and makes a new group around them.
  if (!(src->flags & BDE_OBJ_GROUP) && src->sub_count > 0) {
    o->sub_count = src->sub_count;
    o->clips = MapClips(src->clips, src->sub_count, m);
  }
  return o;
}

}  // namespace tablemodel
