// The table's collision objects written as a ray tracer's scene, so the
// engine's geometry can be rendered and compared with the table.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "physics/bdeInternal.h"

using namespace bde;
using namespace bdegeom;
using bdedump::write_int;
using bdedump::write_short_real;

namespace {

constexpr int kMaxDepth = 16;  // group and clip nesting (validation allows 8)

// A plain aggregate without default values: bde_dump_scene fills it by position, so the order of
// the three fields matters. It adds no line ends of its own, and a flush may fall in the middle of
// a scene line.
struct Writer {
  std::FILE* f;
  char line[256];
  int len;

  void text(const char* t) {
    const size_t n = std::strlen(t);
    if (len + (int)n + 1 >= (int)sizeof line) flush();
    if (n + 1 >= sizeof line) {
      std::fwrite(t, 1, n, f);
      return;
    }
    std::memcpy(line + len, t, n);
    len += (int)n;
  }
  void real(double v) {
    // Room for the longest number and its terminator, as write_short_real cannot see the buffer's
    // end.
    if (len + 64 >= (int)sizeof line) flush();
    len += write_short_real(line + len, v);
  }
  void integer(long long v) {
    if (len + 32 >= (int)sizeof line) flush();
    len += write_int(line + len, v);
  }
  // An engine point in scene axes (x, z, -y).
  void point(double x, double y, double z) {
    // Engine y points down, so its negative becomes the scene's height: (3, -2, 5) is written as 3
    // 5 2. A y of 0 turns into -0.0, which write_short_real prints as plain 0.
    real(x);
    real(z);
    real(-y);
  }
  // A normal, negated in the same axes.
  void normal(double x, double y, double z) {
    // Both negations together leave y with its own sign: the up direction (0, -1, 0) comes out as
    // 0 0 -1.
    real(-x);
    real(-z);
    real(y);
  }
  // A label and the point or normal stored as p[0], p[1], p[2].
  void point(const char* label, const double* p) {
    text(label);
    point(p[0], p[1], p[2]);
  }
  void normal(const char* label, const double* n) {
    text(label);
    normal(n[0], n[1], n[2]);
  }
  void real(const char* label, double v) {
    text(label);
    real(v);
  }
  void flush() {
    if (len > 0) std::fwrite(line, 1, (size_t)len, f);
    len = 0;
  }
};

// Writes the clips inside a primitive whose brace is still open, last item first. Nesting past the
// depth limit is dropped without a message, which also ends the recursion on data that refers to
// itself.
void write_clips(Writer& w, int count, const BDEClipItem* items, int depth) {
  if (items == nullptr || depth > kMaxDepth) return;
  for (int i = count - 1; i >= 0; --i) {
    const BDEClipItem& it = items[i];
    const double* d = static_cast<const double*>(it.data);
    if (it.data == nullptr) continue;
    switch (it.kind) {
      case BDE_CLIP_HALF_SPACE:
      case BDE_CLIP_ANY_HALF_SPACE:
        w.text("\r\n  clip {");
        // The data holds six doubles here, the point in the first three and the normal in the next
        // three. The two kinds differ in the closing word.
        w.point(" center", d);
        w.normal(" normal", d + 3);
        w.text(it.kind == BDE_CLIP_HALF_SPACE ? " }" : " inside }");
        break;
      case BDE_CLIP_HOLE:
        // A vertical cylinder through the hole, its apex 100 below the ball plane.
        w.text("\r\n  clip { apex");
        // The hole supplies x, z and the radius; the heights are fixed at 100 either side of the
        // plane y = 0.
        w.point(d[HO_X], 100.0, d[HO_Z]);
        w.text(" base");
        w.point(d[HO_X], -100.0, d[HO_Z]);
        w.real(" radius", d[HO_R]);
        w.text(" outside }");
        break;
      default:
        // A kind that is none of the named ones and lies between 1 and 65535 is itself the number
        // of items in a nested array, which data points to.
        if (it.kind > 0 && it.kind < 0x10000) {
          w.text("\r\n  nest_clip {");
          write_clips(w, it.kind, static_cast<const BDEClipItem*>(it.data), depth + 1);
          w.text("  }");
        }
        break;
    }
  }
}

// Ends a primitive that the caller opened. The clips have to come before the brace to belong to
// it.
void close_primitive(Writer& w, const BDEObject& o) {
  write_clips(w, o.sub_count, o.clips, 0);
  w.text(" }\r\n");
}

void write_plane(Writer& w, const BDEObject& o) {
  const double* g = o.geometry;
  // The floor is tested first, so an object carrying both flags gets the floor's colour.
  if (o.flags & BDE_OBJ_FLOOR)
    w.text("surf { diff 1 0 0 }\r\n");
  else if (o.flags & BDE_OBJ_BED)
    w.text("surf { diff 0 .2 0 }\r\n");
  else
    w.text("surf { diff 0 .4 0 }\r\n");
  w.text("ring {");
  w.point(" center", g + PL_PX);
  w.normal(" normal", g + PL_NX);
  // A plane has no edge of its own, so a ring of radius 300 stands for it and the clips cut it to
  // shape.
  w.real(" radius", 300.0);
  close_primitive(w, o);
}

// The rim torus as rings and cone pieces between eight points of its tube.
void write_ring(Writer& w, const BDEObject& o) {
  // Cosines and sines of the eight multiples of 45 degrees. They are added unscaled, so the tube
  // has radius 1 and l is the distance from the axis to its middle.
  static const double kCos[8] = {1.0, 0.70710678, 0.0, -0.70710678, -1.0, -0.70710678, 0.0, 0.70710678};
  static const double kSin[8] = {0.0, 0.70710678, 1.0, 0.70710678, 0.0, -0.70710678, -1.0, -0.70710678};
  const double* g = o.geometry;
  const double x = g[RG_X], h = g[RG_Y], z = g[RG_Z], l = g[RG_R];
  w.text("surf { diff 0 1 1 }\r\n");
  w.text("global_clip {\r\n");
  for (int k = 0; k < 8; ++k) {
    const int n = (k + 1) % 8;
    // Radius and height of two neighbouring tube points. With l = 2 the first piece runs from
    // radius 3 at height h to radius 2.70710678 at h + 0.70710678.
    double r1 = l + kCos[k], r2 = l + kCos[n];
    const double y1 = h + kSin[k], y2 = h + kSin[n];
    // With l below 1 the inner points would cross the axis; they are held on it, since a cone
    // cannot have a negative radius.
    if (r1 < 0.0) r1 = 0.0;
    if (r2 < 0.0) r2 = 0.0;
    if (y1 == y2) {
      w.text("ring { center");
      w.point(x, y1, z);
      w.real(" normal 0 0 1  min_radius", r1 < r2 ? r1 : r2);
      w.real("  max_radius", r1 < r2 ? r2 : r1);
      w.text(" }\r\n");
    } else {
      w.text("cone { apex");
      w.point(x, y1, z);
      w.text("  base");
      w.point(x, y2, z);
      w.real("  apex_radius", r1);
      w.real("  base_radius", r2);
      w.text(" }\r\n");
    }
    w.flush();
  }
  w.text("clip_pop\r\n");
}

// A cylinder's axis and radius; group bounds share the layout.
void write_cylinder(Writer& w, const double* g) {
  w.text("cone {");
  w.point(" apex", g + CY_AX);
  w.point(" base", g + CY_BX);
  w.real(" radius", g[CY_R]);
}

// The engine's up direction (y points down), written negated like every normal.
constexpr double kUp[3] = {0.0, -1.0, 0.0};

// Writes one object as a comment with its cat and index, a surface colour and the primitive. The
// geometry array is read through the index constants of its shape, so shape and layout must agree.
// Groups do not come here; write_list opens them first.
void write_object(Writer& w, const BDEObject& o, bool short_table) {
  const double* g = o.geometry;
  if (g == nullptr) return;
  const int shape = o.shape;
  const bool shown = shape == BDE_SHAPE_PLANE || shape == BDE_SHAPE_SPHERE_INSIDE ||
                     shape == BDE_SHAPE_SPHERE_OUTSIDE || shape == BDE_SHAPE_DISC ||
                     shape == BDE_SHAPE_CYLINDER_INSIDE || shape == BDE_SHAPE_CYLINDER_OUTSIDE ||
                     shape == BDE_SHAPE_CONE_INSIDE || shape == BDE_SHAPE_CONE_OUTSIDE;
  if (short_table && !shown) return;  // the short table omits points, rings and segments
  // Checked before the heading is written, so an unknown shape leaves nothing in the file.
  if (shape < 0 || shape >= BDE_SHAPE_COUNT) return;
  w.text("\r\n// cat");
  w.integer(o.cat);
  w.text(" index");
  w.integer(o.index);
  w.text("\r\n");
  switch (shape) {
    case BDE_SHAPE_POINT:
      w.text("surf { diff 0 1 1 }\r\nsphere {");
      w.point(" center", g + PT_X);
      // A point has no size, so a small sphere makes it visible; segments get the same .05 as
      // thickness.
      w.text(" radius .05 }\r\n");
      break;
    case BDE_SHAPE_PLANE:
      write_plane(w, o);
      break;
    case BDE_SHAPE_RING_2:
    case BDE_SHAPE_RING_3:
    case BDE_SHAPE_RING_INSIDE:
    case BDE_SHAPE_RING_OUTSIDE:
      write_ring(w, o);
      break;
    case BDE_SHAPE_SPHERE_INSIDE:
    case BDE_SHAPE_SPHERE_OUTSIDE:
      w.text("surf { diff 0 0 .4 }\r\nsphere {");
      w.point(" center", g + SP_X);
      w.real(" radius", g[SP_R]);
      close_primitive(w, o);
      break;
    case BDE_SHAPE_SEGMENT:
      w.text("surf { diff 0 1 1 }\r\ncone {");
      w.point(" apex", g + SG_AX);
      w.point(" base", g + SG_BX);
      w.text(" radius .05 ");
      // Closed by hand because the radius text already ends in a blank.
      write_clips(w, o.sub_count, o.clips, 0);
      w.text("}\r\n");
      break;
    case BDE_SHAPE_DISC:
      w.text("surf { diff .4 0 .4 }\r\nring {");
      // A disc uses the ring's layout for centre and radius. It stores no normal here, so kUp
      // supplies one.
      w.point(" center", g + RG_X);
      w.normal(" normal", kUp);
      w.real(" radius", g[RG_R]);
      close_primitive(w, o);
      break;
    case BDE_SHAPE_CYLINDER_INSIDE:
    case BDE_SHAPE_CYLINDER_OUTSIDE:
      w.text("surf { diff 0 .4 .4 }\r\n");
      write_cylinder(w, g);
      close_primitive(w, o);
      break;
    case BDE_SHAPE_CONE_INSIDE:
    case BDE_SHAPE_CONE_OUTSIDE:
      w.text("surf { diff 0 0 .4 }\r\ncone {");
      w.point(" apex", g + CN_X);
      // The two ends are separate triples with their own radii, so a cone cut off at both ends can
      // be written.
      w.point(" base", g + CN_X2);
      w.real(" apex_radius", g[CN_R1]);
      w.real(" base_radius", g[CN_R2]);
      close_primitive(w, o);
      break;
    default:
      break;
  }
  w.flush();
}

// Walks a list depth first, replacing a group by its members. Null entries are skipped.
void write_list(Writer& w, int count, BDEObject* const* list, int options, int depth) {
  if (list == nullptr || depth > kMaxDepth) return;
  for (int i = 0; i < count; ++i) {
    const BDEObject* o = list[i];
    if (o == nullptr) continue;
    if (o->flags & BDE_OBJ_GROUP) {
      // The bound is drawn on request, in addition to the members it encloses.
      if ((options & BDE_SCENE_BOUNDS) && o->geometry != nullptr) {
        const double* g = o->geometry;
        w.text("\r\n// bounding volume");
        w.text("\r\nsurf { diff 0 1 1 }\r\n");
        write_cylinder(w, g);
        w.text(" }\r\n");
        w.flush();
      }
      // sub_count counts members in a group but clips in other objects, so the group flag has to
      // be tested before it is used.
      write_list(w, o->sub_count, o->members, options, depth + 1);
      continue;
    }
    // bde_dump_scene writes the floor and bed itself, so skipping them here avoids drawing them
    // twice. Lines and bands are left out altogether.
    if (o->flags & (BDE_OBJ_FLOOR | BDE_OBJ_BED | BDE_OBJ_LINE | BDE_OBJ_BAND)) continue;
    write_object(w, *o, (options & BDE_SCENE_SHORT) != 0);
  }
}

}  // namespace

int32_t bde_dump_scene(const BDESceneOptions* options, const char* file_name) {
  if (!g_engine.initialised) bde_init();
  if (options == nullptr || file_name == nullptr) return BDE_OK;
  std::FILE* f = std::fopen(file_name, "wb");
  if (f == nullptr) return BDE_OK;  // a dump that cannot be created is simply not written
  const BDESceneOptions& o = *options;
  Writer w{f, {}, 0};
  w.text("studio {");
  w.text("\r\n from");
  w.real(o.from[0]);
  // View positions swap the last two entries but keep their signs, unlike Writer::point. from[1]
  // is thus a height counted upward: {0, 50, -30} is written as 0 -30 50.
  w.real(o.from[2]);
  w.real(o.from[1]);
  w.text("\r\n at");
  w.real(o.at[0]);
  w.real(o.at[2]);
  w.real(o.at[1]);
  w.text("\r\n up 0 0 1");
  w.text("\r\n angle");
  w.real(o.angle);
  w.text("\r\n res");
  w.integer(o.width);
  w.integer(o.height);
  w.text("\r\n aspect");
  // The casts avoid integer division, so 640 by 480 gives 1.3333333. A height of 0 falls back to
  // 1.
  w.real(o.height != 0 ? (double)o.width / (double)o.height : 1.0);
  w.text("\r\n antialias adaptive");
  w.text("\r\n threshold 2");
  w.text("\r\n background .2 .2 .2");
  w.text("\r\n ambient .3 .3 .3");
  w.text("\r\n depth 2\r\n}\r\n\r\n");
  w.text("light {");
  w.text(" type point");
  w.text(" falloff 1");
  w.text(" color 200 200 200");
  w.text(" position");
  // The light hangs at height 100 straight above the point looked at.
  w.real(o.at[0]);
  w.real(o.at[2]);
  w.text(" 100 }\r\n\r\n");
  w.flush();

  const Engine& E = g_engine;
  // Passed false, so the short option does not affect the floor and bed.
  if (E.floor != nullptr) write_object(w, *E.floor, false);
  if (E.bed != nullptr) write_object(w, *E.bed, false);
  // The reduced list is the one bde_distance_to_contact searches, so this option shows the
  // geometry a rolling ball is tested against.
  if (o.flags & BDE_SCENE_REDUCED)
    write_list(w, E.reduced_count, E.reduced, o.flags, 0);
  else
    write_list(w, E.full_count, E.full, o.flags, 0);
  w.flush();
  std::fclose(f);
  return BDE_OK;
}
