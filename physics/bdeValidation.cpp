// Validation of object lists and the derived geometry values.
#include <cmath>

#include "physics/bdeInternal.h"

namespace bde {

namespace {

// Groups and clip lists nest; a cyclic or absurdly deep list is rejected
// rather than recursed into without end.
constexpr int MAX_NESTING = 8;

bool material_points_ok(const BDEMaterial& m) {
  return m.restitution_points >= 1 && m.restitution_points <= 5 && m.friction_points >= 1 &&
         m.friction_points <= 4 && m.third_points >= 0 && m.third_points <= 4;
}

double reach(double y) {
  const double r = 1.0 - y * y;
  return r > 0.0 ? std::sqrt(r) : 0.0;
}

int walk_clip_list(int count, BDEClipItem* items, int depth) {
  if (count < 0 || (count > 0 && items == nullptr) || depth > MAX_NESTING) return BDE_ERR_OBJECT;
  for (int i = 0; i < count; ++i) {
    BDEClipItem& it = items[i];
    if (it.data == nullptr) return BDE_ERR_OBJECT;
    if (it.kind == BDE_CLIP_HOLE) {
      double* h = static_cast<double*>(it.data);
      const double r = h[bdegeom::HO_R];
      h[bdegeom::HO_R2] = r * r;
      h[bdegeom::HO_RM1_2] = (r - 1.0) * (r - 1.0);
      h[bdegeom::HO_RP1_2] = (r + 1.0) * (r + 1.0);
    } else if (it.kind != BDE_CLIP_HALF_SPACE && it.kind != BDE_CLIP_ANY_HALF_SPACE) {
      const int rc = walk_clip_list(it.kind, static_cast<BDEClipItem*>(it.data), depth + 1);
      if (rc != BDE_OK) return rc;
    }
  }
  return BDE_OK;
}

// False for geometry whose derived values would divide by zero.
bool geometry_sound(const BDEObject& o) {
  const double* g = o.geometry;
  using namespace bdegeom;
  if (o.shape == BDE_SHAPE_SEGMENT) {
    const double dx = g[SG_BX] - g[SG_AX], dy = g[SG_BY] - g[SG_AY], dz = g[SG_BZ] - g[SG_AZ];
    return dx * dx + dy * dy + dz * dz > 0.0;
  }
  if (o.shape == BDE_SHAPE_CONE_INSIDE || o.shape == BDE_SHAPE_CONE_OUTSIDE)  // equal radii: a cylinder
    return g[CN_Y1] != g[CN_Y2];
  return true;
}

int validate_list(int count, BDEObject* const* list, int depth) {
  if (count < 0 || (count > 0 && list == nullptr) || depth > MAX_NESTING) return BDE_ERR_OBJECT;
  Engine& e = g_engine;
  for (int i = 0; i < count; ++i) {
    BDEObject* o = list[i];
    if (o == nullptr) return BDE_ERR_OBJECT;
    if (o->flags & BDE_OBJ_GROUP) {
      if (o->geometry == nullptr || o->sub_count <= 0 || o->sub_list == nullptr ||
          o->shape != BDE_SHAPE_CYLINDER_OUTSIDE)
        return BDE_ERR_OBJECT;
      const double r = o->geometry[bdegeom::CY_R];
      o->geometry[bdegeom::CY_R2] = (r + 1.0) * (r + 1.0);
      const int rc = validate_list(o->sub_count, o->members, depth + 1);
      if (rc != BDE_OK) return rc;
      continue;
    }
    if (o->material == nullptr || o->geometry == nullptr) return BDE_ERR_OBJECT;
    if (o->sub_count < 0 || (o->sub_count > 0 && o->sub_list == nullptr)) return BDE_ERR_OBJECT;
    if (!material_points_ok(*o->material)) return BDE_ERR_MATERIAL;
    if (o->shape < 0 || o->shape >= BDE_SHAPE_COUNT) return BDE_ERR_OBJECT;
    // Events carry the category as their kind: 0 and 1 would read as a state
    // change or a ball contact, and it must fit the event's byte.
    if (o->cat <= BDE_CAT_BALL || o->cat > 255) return BDE_ERR_OBJECT;
    const bool numbered =
        (o->flags & BDE_OBJ_ZONE) || (o->flags & (BDE_OBJ_POCKET_CATCH | BDE_OBJ_POCKET_NOW));
    if (numbered && (o->index < 0 || o->index > 5)) return BDE_ERR_OBJECT;
    if (o->flags & BDE_OBJ_BED) e.bed = o;
    if (o->flags & BDE_OBJ_FLOOR) e.floor = o;
    if (!(o->flags & (BDE_OBJ_BED | BDE_OBJ_POCKET_CATCH | BDE_OBJ_FLOOR_CATCH))) {
      const bool up_plane = o->shape == BDE_SHAPE_PLANE && o->geometry[bdegeom::PL_NY] < (double)-0.99f;
      if (o->shape == BDE_SHAPE_DISC || up_plane) return BDE_ERR_OBJECT;
    }
    if ((o->flags & (BDE_OBJ_POCKET_CATCH | BDE_OBJ_FLOOR_CATCH)) && o->material->min_bounce < 0.125f)
      return BDE_ERR_MATERIAL;
    if (!geometry_sound(*o)) return BDE_ERR_OBJECT;
    derive_geometry(*o);
    const int rc = walk_clip_list(o->sub_count, o->clips, 0);
    if (rc != BDE_OK) return rc;
  }
  return BDE_OK;
}

}  // namespace

void derive_geometry(BDEObject& o) {
  using namespace bdegeom;
  double* g = o.geometry;
  switch (o.shape) {
    case BDE_SHAPE_POINT:
      g[PT_REACH2] = 1.0 - g[PT_Y] * g[PT_Y];
      break;
    case BDE_SHAPE_RING_2:
    case BDE_SHAPE_RING_3:
    case BDE_SHAPE_RING_INSIDE:
    case BDE_SHAPE_RING_OUTSIDE: {
      const double r = g[RG_R], o2 = reach(g[RG_Y]);
      g[RG_R2] = r * r;
      g[RG_RM1_2] = (r - 1.0) * (r - 1.0);
      g[RG_RP1_2] = (r + 1.0) * (r + 1.0);
      g[RG_RMO_2] = (r - o2) * (r - o2);
      g[RG_RPO_2] = (r + o2) * (r + o2);
      break;
    }
    case BDE_SHAPE_SPHERE_INSIDE:
    case BDE_SHAPE_SPHERE_OUTSIDE:
      g[SP_R2] = g[SP_R] * g[SP_R];
      break;
    case BDE_SHAPE_SEGMENT: {
      double e[3] = {g[SG_BX] - g[SG_AX], g[SG_BY] - g[SG_AY], g[SG_BZ] - g[SG_AZ]};
      const double l = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
      for (int i = 0; i < 3; ++i) g[SG_EX + i] = e[i] / l;
      g[SG_LEN] = l;
      g[SG_REACH] = reach(g[SG_AY]);
      break;
    }
    case BDE_SHAPE_DISC:
      g[RG_R2] = g[RG_R] * g[RG_R];
      break;
    case BDE_SHAPE_CYLINDER_INSIDE:
      g[CY_R2] = (g[CY_R] - 1.0) * (g[CY_R] - 1.0);
      break;
    case BDE_SHAPE_CYLINDER_OUTSIDE:
      g[CY_R2] = (g[CY_R] + 1.0) * (g[CY_R] + 1.0);
      break;
    case BDE_SHAPE_CONE_INSIDE:
    case BDE_SHAPE_CONE_OUTSIDE: {
      const double y1 = g[CN_Y1], y2 = g[CN_Y2], r1 = g[CN_R1], r2 = g[CN_R2];
      if (r1 == r2) {
        // A vertical cylinder: the values below in the limit of a vanishing
        // slope. The contact lies level with the ball centre, one radius out
        // (towards the wall on the side given by the axis direction, as for
        // every cone); the offset cone of ball centres has no apex, so the
        // flying search takes the cylinder's own path (slope 0).
        g[CN_K] = 0.0;
        g[CN_F] = 0.0;
        g[CN_D] = y2 > y1 ? 1.0 : -1.0;
        g[CN_C] = 0.0;
        break;
      }
      const double f = (r1 - r2) / (y1 - y2);
      const double gg = std::sqrt(1.0 / (f * f) + 1.0);
      const double e = (r1 * y2 - r2 * y1) / (r1 - r2);
      bool widening = r2 > r1;
      if (o.shape == BDE_SHAPE_CONE_OUTSIDE) widening = !widening;
      const double c = widening ? -1.0 / gg : 1.0 / gg;
      const double k = widening ? gg + e : e - gg;
      g[CN_K] = k;
      g[CN_F] = f;
      g[CN_D] = o.shape == BDE_SHAPE_CONE_OUTSIDE ? c / f : -c / f;
      g[CN_C] = c;
      break;
    }
    default:
      break;
  }
}

int validate_object_list(int count, BDEObject* const* list) { return validate_list(count, list, 0); }

}  // namespace bde
