/*
 * Builds the art for a table of pool rooms, plus a few shared pictures and marker rings. For one
 * room, BuildRoom paints pictures into a SceneStore, collects quads, occluder boxes and lamps in a
 * RoomBuilder, bakes the light map and only then makes the mesh, because the bake gives the quads
 * their places in the atlas. The lamp, the highlights, the icon and an XML description join the
 * same store. WriteRooms puts the stores on disk; BuildRoomScene fills the caller's store with one
 * room found by key. Geometry is in inches, while lamp heights and lengths are in ball radii until
 * kRadius converts them.
 */
#include "content/tools/roomgen/RoomArt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/tools/tablemesh/SceneArt.h"

namespace fs = std::filesystem;

namespace roomart {

using sceneart::Colour;
using sceneart::Image;
using sceneart::SceneMesh;
using sceneart::SceneVertex;

namespace {

// Rooms are drawn in inches: x across the table, y along it, h up from the
// floor; the table's centre stands over the origin with its bed kBed high.
constexpr float kBed = 32.0f;
constexpr float kRadius = 1.125f;    // inches per ball radius of the pool table the room is lit for
constexpr float kShadeLift = 12.0f;  // ball radii from a room's light up to its shade's rim

enum Floor { kPlanks, kConcrete, kTiles, kCarpet, kStone };
// Bit flags: a room joins them with | and BuildRoom tests them one at a time with &, so a new kind
// needs the next unused power of two.
enum Furniture {
  kNone = 0,
  kBar = 1,
  kShelves = 2,
  kBench = 4,
  kTV = 8,
  kCabinet = 16,
  kTools = 32,
  kPlants = 64
};

// The entries of kRooms fill these fields by position, so adding or moving a field means changing
// every entry in step.
struct Room {
  // With its blanks removed the name becomes the stem of the room's file names and, in lower case,
  // the key BuildRoomScene looks for. The folder and the XML file keep the blanks.
  const char* name;
  const char* display;
  const char* description;
  const char* table;
  float width, length, height;
  Colour wall, floor, trim;
  Floor floorKind;
  // The number asked of the wall at -X, which has places for three. A count above 1 also opens one
  // window in the wall at +Y, and above 2 the wall at +X gets the count less two, so 4 gives 3, 1
  // and 2.
  int windows;
  int furniture;
  // Goes into the XML as it stands and also selects the lamps that light the bake. A name
  // BuildRoom does not compare against gets the row of three lamps.
  const char* lightModel;
  float lightLength;  // ball radii
  float lightHeight;  // ball radii above the bed
  Colour lightColour;
  // Brightness raises the ambient light in two places: it is added to 0.22 for the bake and to
  // 0.28 for the XML's table and ball colours. The zoom limit is in inches here, unlike the
  // light's measures above.
  float brightness, contrast, zoomLimit;
  Colour sky;
  // How the room lights the balls and the table: the shadow's strength, the
  // balls' highlights (strength, size of the lamp's image) and the light's
  // fall-off 1 / (a + b d + c d^2) over the distance d in ball radii.
  float shadowAlpha, ballSpec, ballSpecScale;
  // Holds a, b and c in that order. For the garage at d = 55 the sum is 0.8 + 0.066 + 0.1815 =
  // 1.0475, so the light arrives at about 95 per cent.
  float attenuation[3];
};

// Names must stay different once blanks and case are dropped, because the lookup by key stops at
// the first match.
const Room kRooms[8] = {
    {"Garage",
     "Garage",
     "A cold garage with a workbench and a single bulb over the table.",
     "Garage",
     300,
     420,
     110,
     {0.55f, 0.56f, 0.55f},
     {0.45f, 0.45f, 0.44f},
     {0.3f, 0.3f, 0.32f},
     kConcrete,
     1,
     kTools | kShelves,
     "LIGHTMODEL_1_LIGHT",
     0,
     55,
     {1.0f, 0.95f, 0.85f},
     0.02f,
     1.05f,
     420,
     {0.6f, 0.7f, 0.8f},
     0.65f,
     0.5f,
     0.9f,
     {0.8f, 0.0012f, 0.00006f}},
    {"Hawg Pen",
     "Hawg Pen",
     "A roadside biker bar with a long counter and neon over the door.",
     "HawgPen",
     380,
     480,
     120,
     {0.42f, 0.22f, 0.12f},
     {0.35f, 0.22f, 0.12f},
     {0.2f, 0.1f, 0.05f},
     kPlanks,
     2,
     kBar | kBench,
     "LIGHTMODEL_2_LIGHT",
     18,
     52,
     {1.0f, 0.88f, 0.7f},
     0.03f,
     1.1f,
     460,
     {0.9f, 0.6f, 0.3f},
     0.6f,
     0.55f,
     1.0f,
     {0.85f, 0.001f, 0.00005f}},
    {"Pit Stop",
     "Pit Stop",
     "A racing team's lounge above the garage bays.",
     "PitStop",
     340,
     460,
     115,
     {0.75f, 0.75f, 0.78f},
     {0.2f, 0.2f, 0.22f},
     {0.7f, 0.1f, 0.1f},
     kTiles,
     3,
     kCabinet | kBench,
     "LIGHTMODEL_3_LIGHT",
     20,
     50,
     {0.95f, 0.97f, 1.0f},
     0.04f,
     1.0f,
     440,
     {0.7f, 0.8f, 0.95f},
     0.5f,
     0.65f,
     1.0f,
     {0.85f, 0.0008f, 0.00004f}},
    {"Deep Pockets",
     "Deep Pockets",
     "A private club with panelled walls and a deep red carpet.",
     "VadeRaviviv",
     400,
     520,
     130,
     {0.35f, 0.18f, 0.10f},
     {0.45f, 0.08f, 0.08f},
     {0.55f, 0.42f, 0.2f},
     kCarpet,
     2,
     kShelves | kCabinet | kPlants,
     "LIGHTMODEL_3_LIGHT",
     22,
     56,
     {1.0f, 0.9f, 0.75f},
     0.03f,
     1.1f,
     480,
     {0.4f, 0.45f, 0.6f},
     0.55f,
     0.6f,
     1.05f,
     {0.85f, 0.0008f, 0.00004f}},
    {"Hard Times",
     "Hard Times",
     "A downtown pool hall, smoke-stained and open all night.",
     "HardTimes",
     420,
     500,
     125,
     {0.48f, 0.45f, 0.33f},
     {0.32f, 0.3f, 0.28f},
     {0.25f, 0.22f, 0.15f},
     kTiles,
     4,
     kBar | kBench,
     "LIGHTMODEL_TUBE",
     20,
     50,
     {0.92f, 1.0f, 0.92f},
     0.03f,
     1.05f,
     470,
     {0.3f, 0.35f, 0.5f},
     0.5f,
     0.55f,
     1.2f,
     {0.9f, 0.0006f, 0.00003f}},
    {"Beach House",
     "Beach House",
     "A breezy beach house with a big television and the sea outside.",
     "BeachHouse",
     360,
     480,
     120,
     {0.85f, 0.82f, 0.7f},
     {0.7f, 0.58f, 0.4f},
     {0.9f, 0.9f, 0.9f},
     kPlanks,
     4,
     kTV | kBench | kPlants,
     "LIGHTMODEL_2_LIGHT",
     16,
     54,
     {1.0f, 0.97f, 0.9f},
     0.06f,
     1.0f,
     450,
     {0.55f, 0.78f, 0.95f},
     0.45f,
     0.6f,
     1.0f,
     {0.85f, 0.0007f, 0.00003f}},
    {"Loch Lomond",
     "Loch Lomond",
     "A highland lodge's snooker room with stone walls and tartan.",
     "VovaRazova",
     480,
     640,
     140,
     {0.55f, 0.52f, 0.47f},
     {0.22f, 0.3f, 0.2f},
     {0.3f, 0.18f, 0.1f},
     kStone,
     3,
     kShelves | kCabinet,
     "LIGHTMODEL_TUBE",
     30,
     52,
     {1.0f, 0.93f, 0.8f},
     0.03f,
     1.1f,
     560,
     {0.6f, 0.65f, 0.7f},
     0.5f,
     0.6f,
     1.25f,
     {0.9f, 0.0006f, 0.00003f}},
    {"Monte Carlo",
     "Monte Carlo",
     "A casino salon with marble floors and gilded mirrors.",
     "MonteCarlo",
     420,
     520,
     150,
     {0.8f, 0.72f, 0.6f},
     {0.85f, 0.83f, 0.8f},
     {0.75f, 0.6f, 0.25f},
     kTiles,
     3,
     kCabinet | kPlants,
     "LIGHTMODEL_CIRCLE",
     0,
     58,
     {1.0f, 0.95f, 0.85f},
     0.05f,
     1.0f,
     480,
     {0.2f, 0.25f, 0.45f},
     0.45f,
     0.75f,
     1.1f,
     {0.85f, 0.0007f, 0.00003f}},
};

// Room frame (x, y along, h up) to the drawn frame (x, y, -h).
Vector3 R(float x, float y, float h) { return {x, y, -h}; }

// Treated as a parallelogram: the bake spans it from c[0] along c[1] - c[0] and c[3] - c[0], so
// the corners must go round the edge in order. The texture's u follows the first of these sides
// and its v the second.
struct Quad {
  Vector3 c[4];  // room frame
  int material;
  // Texture repeats per inch. Zero is a special case that lays the picture exactly once over the
  // face, as the windows, the television and the tool board need.
  float uvScale;
  // False for faces that show their own picture as light. They take no room in the atlas and keep
  // the default tile below, so their light-map coordinates point into the atlas's first corner.
  bool baked;
  int tile[3] = {0, 0, 4};  // light-map tile: x, y, size
};

// Each lower bound must not exceed its upper one: RayHitsBox can swap the crossings of a slanting
// ray, but its test for a parallel ray relies on the order.
struct Box {
  float x0, x1, y0, y1, h0, h1;
};

// Clips the ray against the box's three pairs of planes and keeps the stretch t0..t1 that lies
// inside all of them. A ray going straight up from h = 0.5 under a box from 8 to 34 enters at t =
// 7.5 and leaves at 33.5, so it hits if tMax is at least 7.5. A start inside the box counts as a
// hit. The distance t is in inches only when d has unit length.
bool RayHitsBox(const Vector3& o, const Vector3& d, float tMax, const Box& b) {
  float t0 = 1e-3f, t1 = tMax;
  const float lo[3] = {b.x0, b.y0, b.h0}, hi[3] = {b.x1, b.y1, b.h1};
  const float oo[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z};
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of planes never crosses them, and dividing by its direction
    // would blow up. It misses if it starts outside the pair; otherwise the pair sets no limit.
    if (std::fabs(dd[i]) < 1e-8f) {
      if (oo[i] < lo[i] || oo[i] > hi[i]) return false;
      continue;
    }
    float a = (lo[i] - oo[i]) / dd[i], c = (hi[i] - oo[i]) / dd[i];
    // A ray running towards the lower bound meets the upper plane first, so the two crossings are
    // put in order before they narrow the stretch.
    if (a > c) std::swap(a, c);
    t0 = std::max(t0, a);
    t1 = std::min(t1, c);
    if (t0 > t1) return false;
  }
  return true;
}

// Collects the room's faces, occluders and lamps, then lights them and turns them into a mesh. Add
// everything first, call Bake next and Mesh last: Bake sees only what was added before it, and
// Mesh reads the tiles that Bake assigned.
class RoomBuilder {
 public:
  explicit RoomBuilder(const Room& r) : m_r(r) {}

  // The order of the calls matters, because Bake hands out atlas space in this order and larger or
  // earlier faces are not sorted to the front.
  void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, int material, float uv, bool baked = true) {
    Quad q{{a, b, c, d}, material, uv, baked};
    m_quads.push_back(q);
  }
  // A box of six faces (furniture), also an occluder of the bake.
  void AddBox(const Box& b, int material, float uv, bool occludes = true) {
    // Corners 0 to 3 go round the lower face and 4 to 7 stand above them in the same order, so
    // each side below takes two neighbours and the two corners over them.
    const Vector3 p[8] = {{b.x0, b.y0, b.h0}, {b.x1, b.y0, b.h0}, {b.x1, b.y1, b.h0}, {b.x0, b.y1, b.h0},
                          {b.x0, b.y0, b.h1}, {b.x1, b.y0, b.h1}, {b.x1, b.y1, b.h1}, {b.x0, b.y1, b.h1}};
    // Quads are made for the top and the four sides; the underside gets none.
    AddQuad(p[4], p[5], p[6], p[7], material, uv);
    AddQuad(p[0], p[1], p[5], p[4], material, uv);
    AddQuad(p[1], p[2], p[6], p[5], material, uv);
    AddQuad(p[2], p[3], p[7], p[6], material, uv);
    AddQuad(p[3], p[0], p[4], p[7], material, uv);
    // Only boxes in this list stop light. The skirting passes false, which keeps it out of the
    // shadow and occlusion tests while it is still drawn and baked.
    if (occludes) m_boxes.push_back(b);
  }
  // Casts shadow without being drawn, for the table, whose own mesh is not part of the room.
  void Occluder(const Box& b) { m_boxes.push_back(b); }
  void Light(const Vector3& p, Colour c, float power) { m_lights.push_back({p, c, power}); }

  // Bakes every quad's tile of the light map: the lights with soft shadows
  // from the occluders, and ambient occlusion from the hemisphere.
  Image Bake(int size, float ambient) {
    Image map(size, size, {ambient, ambient, ambient, 1});
    // The tiles are packed in rows: x and y are the next free place and rowH is the tallest tile
    // of the current row, by which y moves down when the row is full.
    int x = 0, y = 0, rowH = 0;
    for (Quad& q : m_quads) {
      if (!q.baked) continue;
      const float area = (q.c[1] - q.c[0]).Length() * (q.c[3] - q.c[0]).Length();
      // Larger faces get larger tiles, from 8 to 64 texels a side. In a 256 atlas a floor piece of
      // 120 x 160 inches scores about 4840; that beats 8 * 8 * 60 = 3840 but not 16 * 16 * 60 =
      // 15360, so it gets 16 texels.
      int tile = 8;
      while (tile < 64 && tile * tile * 60.0f < area * size * size / 2.6e5f) tile *= 2;
      if (x + tile > size) {
        x = 0;
        y += rowH;
        rowH = 0;
      }
      // Once this happens, later quads end here too, since even a tile of 8 no longer fits below y
      // = size - 4. They share these 4 x 4 texels, and the last one baked decides their light.
      if (y + tile > size) tile = 4, x = 0, y = size - 4;  // the atlas is full: a small corner
      q.tile[0] = x;
      q.tile[1] = y;
      q.tile[2] = tile;
      const Vector3 e1 = q.c[1] - q.c[0], e2 = q.c[3] - q.c[0];
      Vector3 n = {e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
      // The lower limit keeps a face without area from dividing by zero.
      n = n * (1.0f / std::max(1e-6f, n.Length()));
      // Normals face the room's middle.
      const Vector3 centre = (q.c[0] + q.c[2]) * 0.5f;
      const Vector3 mid{0, 0, m_r.height * 0.5f};
      // Callers need not care which way round they list the corners, because the normal is turned
      // here. The sign matters: it decides which side the samples are lifted to and which lamps
      // count as in front.
      if ((mid.x - centre.x) * n.x + (mid.y - centre.y) * n.y + (mid.z - centre.z) * n.z < 0) n = n * -1.0f;
      for (int ty = 0; ty < tile; ++ty)
        for (int tx = 0; tx < tile; ++tx) {
          const float u = (tx + 0.5f) / tile, v = (ty + 0.5f) / tile;
          // Samples sit at texel centres, lifted half an inch off the face. Without the lift a ray
          // could hit the very box the face belongs to.
          const Vector3 p = q.c[0] + e1 * u + e2 * v + n * 0.5f;
          map.Set(x + tx, y + ty, Irradiance(p, n, ambient));
        }
      x += tile;
      rowH = std::max(rowH, tile);
    }
    return map;
  }

  // The room mesh: every quad with its texture and light-map coordinates.
  SceneMesh Mesh(const std::vector<std::pair<std::string, std::string>>& materials, int atlas) const {
    SceneMesh m(4);
    // A quad's material number is its place in this list, so the list must have the same order as
    // the numbers given to AddQuad.
    for (const auto& mat : materials) {
      // These materials pass their own picture a second time as the emissive one. The choice goes
      // by the material's name, so renaming one in BuildRoom would turn this off.
      const bool emissive = mat.first == "Window" || mat.first == "TV" || mat.first == "Neon";
      m.AddMaterial(mat.first, {1, 1, 1}, mat.second, "Lightmap.tga", "", emissive ? mat.second : "");
    }
    for (const Quad& q : m_quads) {
      m.Use(q.material);
      SceneVertex v[4];
      // Repeats follow from the side's length: a floor piece 75 inches wide at 1/48 shows 75 / 48
      // = 1.5625 pictures. The coordinates start at zero on each quad, so the pattern starts
      // afresh there.
      const float lu = (q.c[1] - q.c[0]).Length() * q.uvScale, lv = (q.c[3] - q.c[0]).Length() * q.uvScale;
      const float uvs[4][2] = {{0, 0}, {lu, 0}, {lu, lv}, {0, lv}};
      const float ts[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int k = 0; k < 4; ++k) {
        // Heights change sign here and nowhere earlier, so the bake and the furniture can work
        // with h pointing up.
        v[k].p = R(q.c[k].x, q.c[k].y, q.c[k].z);
        v[k].u = q.uvScale > 0 ? uvs[k][0] : ts[k][0];
        v[k].v = q.uvScale > 0 ? uvs[k][1] : ts[k][1];
        const float inset = 0.5f;
        // The tiles touch each other, so the coordinates stop half a texel inside and filtering
        // does not pull in a neighbour's light. An 8-texel tile at x = 16 runs from 16.5 to 23.5.
        // The atlas argument must be the size given to Bake, or all the tiles shift.
        v[k].u1 = (q.tile[0] + inset + ts[k][0] * (q.tile[2] - 2 * inset)) / atlas;
        v[k].v1 = (q.tile[1] + inset + ts[k][1] * (q.tile[2] - 2 * inset)) / atlas;
      }
      m.Quad(v[0], v[1], v[2], v[3]);
    }
    return m;
  }

 private:
  struct PointLight {
    Vector3 p;
    Colour c;
    float power;
  };
  // Light arriving at point p with unit normal n: ambient light dimmed by nearby boxes, plus each
  // lamp sample that p can see. Walls and ceiling are not in the box list, so they block nothing.
  Colour Irradiance(const Vector3& p, const Vector3& n, float ambient) const {
    // Ambient occlusion: the share of a few hemisphere rays that stay open for 40 inches.
    static const Vector3 kDirs[6] = {{0.0f, 0.0f, 1.0f}, {0.7f, 0.0f, 0.7f},  {-0.7f, 0.0f, 0.7f},
                                     {0.0f, 0.7f, 0.7f}, {0.0f, -0.7f, 0.7f}, {0.5f, 0.5f, 0.7f}};
    // A frame round the normal.
    Vector3 t = std::fabs(n.z) < 0.9f ? Vector3{0, 0, 1} : Vector3{1, 0, 0};
    // The helper axis t is switched when n is nearly vertical; a cross product of two almost
    // parallel vectors would have hardly any length to divide by on the next line.
    Vector3 b1 = {n.y * t.z - n.z * t.y, n.z * t.x - n.x * t.z, n.x * t.y - n.y * t.x};
    b1 = b1 * (1.0f / b1.Length());
    const Vector3 b2 = {n.y * b1.z - n.z * b1.y, n.z * b1.x - n.x * b1.z, n.x * b1.y - n.y * b1.x};
    int open = 0;
    for (const Vector3& d : kDirs) {
      // The fixed directions are given with z along the normal, and this turns them into the room
      // frame. Their lengths are within about one per cent of 1, so the reach of 40 is near enough
      // in inches.
      const Vector3 dir = b1 * d.x + b2 * d.y + n * d.z;
      bool hit = false;
      for (const Box& bx : m_boxes) hit = hit || RayHitsBox(p, dir, 40.0f, bx);
      open += hit ? 0 : 1;
    }
    // Even a fully enclosed point keeps 0.45 of the ambient light. With three of the six rays open
    // the factor is 0.45 + 0.275 = 0.725.
    const float ao = 0.45f + 0.55f * open / 6.0f;
    Colour c{ambient * ao, ambient * ao, ambient * ao, 1};
    for (const PointLight& l : m_lights) {
      // Two samples over the lamp's opening soften the shadow edges.
      for (int s = 0; s < 2; ++s) {
        // The two samples lie on opposite sides of the lamp's centre. A point that sees only one
        // of them gets about half the light, which makes the partly shaded border.
        const Vector3 lp = l.p + Vector3{s == 0 ? -5.0f : 5.0f, s == 0 ? 4.0f : -4.0f, 0};
        Vector3 d = lp - p;
        const float dist = d.Length();
        d = d * (1.0f / dist);
        const float cosine = n.x * d.x + n.y * d.y + n.z * d.z;
        // The lamp sample is behind the face or level with it. Skipping it also saves the shadow
        // rays.
        if (cosine <= 0) continue;
        bool shadow = false;
        // The ray ends an inch short of the sample, so a box right at the lamp does not shade it.
        for (const Box& bx : m_boxes) shadow = shadow || RayHitsBox(p, d, dist - 1.0f, bx);
        if (shadow) continue;
        // Each sample carries half the lamp's power. The fall-off reaches one half at about 95
        // inches; at 60 inches it is 1 / 1.4, so a lamp of power 1.3 straight in front adds about
        // 0.46 per sample.
        const float e = 0.5f * l.power * cosine / (1.0f + dist * dist / 9000.0f);
        c.r += l.c.r * e;
        c.g += l.c.g * e;
        c.b += l.c.b * e;
      }
    }
    // Several lamps can add up to more than full white, so the sum is cut off per channel.
    c.r = std::min(c.r, 1.0f);
    c.g = std::min(c.g, 1.0f);
    c.b = std::min(c.b, 1.0f);
    return c;
  }

  // A reference, not a copy: the room must outlive the builder.
  const Room& m_r;
  std::vector<Quad> m_quads;
  std::vector<Box> m_boxes;
  std::vector<PointLight> m_lights;

 public:
  std::vector<Quad>& Quads() { return m_quads; }
};

// Paints the repeating floor picture as a brightness t for each texel, which scales the room's
// floor colour. BuildRoom repeats it every 48 inches, so the 32-row planks come out 6 inches wide
// and the 64-texel tiles 12 inches.
Image FloorPicture(const Room& r) {
  Image img(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      float t = 0.5f;
      switch (r.floorKind) {
        case kPlanks: {
          const int plank = y / 32;
          // The noise is sampled far more finely across the plank than along it, which draws it
          // out into grain. The plank number shifts and seeds it so that neighbours differ.
          const float grain = sceneart::Fractal(x / 64.0f + plank * 7.0f, y / 8.0f, 3, plank);
          // Besides the seam between planks, each plank has one joint across it. Multiplying by 97
          // staggers the joints: plank 0 has it at x = 0, plank 1 at x = 159 and plank 2 at x =
          // 62.
          const bool seam = y % 32 == 0 || ((x + plank * 97) % 256) == 0;
          t = seam ? 0.25f : 0.6f + 0.4f * grain;
          break;
        }
        case kConcrete:
          t = 0.75f + 0.25f * sceneart::Fractal(x / 20.0f, y / 20.0f, 4, 3) +
              0.05f * (sceneart::Hash(x, y, 1) - 0.5f);
          break;
        case kTiles: {
          const bool grout = x % 64 < 2 || y % 64 < 2;
          // The 256 texels hold four tiles each way, an even number, so light and dark still
          // alternate where the picture repeats.
          const bool check = ((x / 64) + (y / 64)) & 1;
          t = grout ? 0.35f : (check ? 0.95f : 0.7f) + 0.05f * sceneart::Fractal(x / 16.0f, y / 16.0f, 2, 9);
          break;
        }
        case kCarpet:
          t = 0.8f + 0.2f * sceneart::Hash(x, y, 4) + 0.1f * (float)std::sin((x + y) * 0.4);
          break;
        case kStone: {
          // Every second course is moved by 40 texels, half a block, so the upright joints do not
          // line up.
          const bool joint = (x + (y / 48 % 2) * 40) % 80 < 2 || y % 48 < 2;
          t = joint ? 0.3f : 0.7f + 0.3f * sceneart::Fractal(x / 30.0f, y / 30.0f, 3, 11);
          break;
        }
      }
      img.Set(x, y, {r.floor.r * t * 1.3f, r.floor.g * t * 1.3f, r.floor.b * t * 1.3f, 1});
    }
  return img;
}

Image Plain(Colour c, int seed, float variation) {
  Image img(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // The noise is measured from 0.5, so it lightens as well as darkens. With a variation of
      // 0.25, noise of 0 gives 0.875 of the colour and noise of 1 gives 1.125.
      const float n = 1.0f + variation * (sceneart::Fractal(x / 12.0f, y / 12.0f, 3, seed) - 0.5f);
      img.Set(x, y, {c.r * n, c.g * n, c.b * n, 1});
    }
  return img;
}

// The room as the set-up's preview shows it: its back wall with the windows
// and their sky, the trim, the floor running towards the viewer, the lamp
// over the table and the table in perspective (wood rails round the cloth,
// lit under the lamp).
Image RoomIcon(const Room& r) {
  constexpr int kSize = 64, kHorizon = 30;
  auto shade = [](Colour c, float k) { return Colour{c.r * k, c.g * k, c.b * k, 1}; };
  auto mix = [](Colour a, Colour b, float t) {
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
  };
  // A trapezoid between rows y0 and y1 whose edges run from x0a..x1a (top) to x0b..x1b (bottom).
  auto inside = [](float x, float y, float y0, float y1, float x0a, float x1a, float x0b, float x1b) {
    // Rows include y0 and leave out y1, and the sides likewise, so shapes that meet do not both
    // claim a pixel.
    if (y < y0 || y >= y1) return false;
    const float t = (y - y0) / (y1 - y0);
    return x >= x0a + (x0b - x0a) * t && x < x1a + (x1b - x1a) * t;
  };
  Image icon(kSize, kSize);
  const Colour wood{0.36f, 0.2f, 0.09f, 1}, cloth{0.07f, 0.45f, 0.25f, 1};
  // The icon's wall has space for three windows, so rooms with four show three.
  const int windows = std::clamp(r.windows, 0, 3);
  // Each pixel is decided from back to front, a later shape replacing the colour of an earlier
  // one. Wall and floor must therefore stay ahead of the light pool, the table and the lamp.
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float fx = x + 0.5f, fy = y + 0.5f;
      Colour c;
      if (y < kHorizon) {
        // The wall, darker towards the ceiling; the windows evenly along it.
        c = shade(r.wall, 0.7f + 0.3f * fy / kHorizon);
        for (int i = 0; i < windows; ++i) {
          // Divides the wall into equal gaps: three windows stand at 16, 32 and 48.
          const float cx = kSize * (i + 1.0f) / (windows + 1.0f);
          if (std::fabs(fx - cx) < 7 && fy > 6 && fy < 22)
            c = std::fabs(fx - cx) > 5.5f || fy < 7.5f || fy > 20.5f || std::fabs(fx - cx) < 0.6f
                    ? r.trim
                    : mix(r.sky, Colour{1, 1, 1, 1}, 0.2f);
        }
        if (y >= kHorizon - 2) c = r.trim;
      } else {
        // The floor, lighter towards the viewer, planks or tiles drawn in.
        const float t = (fy - kHorizon) / (kSize - kHorizon);
        c = shade(r.floor, 0.6f + 0.4f * t);
        if (r.floorKind == kPlanks && (x + y / 3) % 8 == 0) c = shade(c, 0.8f);
        if (r.floorKind == kTiles && ((x / 8 + y / 6) % 2 == 0)) c = shade(c, 0.88f);
      }
      // The lamp's pool of light on the floor round the table.
      const float lx = (fx - 32) / 26, ly = (fy - 47) / 12;
      // The pool is an ellipse round (32, 47), 26 wide and 12 high from its centre. The blend is
      // strongest in the middle, at 0.25, and falls to zero at the rim, so no edge shows.
      if (y >= kHorizon && lx * lx + ly * ly < 1) c = mix(c, r.lightColour, 0.25f * (1 - lx * lx - ly * ly));
      // The table: legs, the rails' wood and the cloth, lit in the middle.
      if ((std::fabs(fx - 15) < 1.5f || std::fabs(fx - 49) < 1.5f) && fy >= 50 && fy < 58)
        c = shade(wood, 0.6f);
      if (inside(fx, fy, 36, 53, 14, 50, 8, 56)) c = wood;
      // The cloth's outline lies inside the rails' one on all sides; what stays uncovered of the
      // wood is the rail.
      if (inside(fx, fy, 38, 51, 17, 47, 12, 52)) {
        const float cx = (fx - 32) / 18, cy = (fy - 44.5f) / 7;
        c = shade(cloth, 0.75f + 0.45f * std::max(0.0f, 1 - cx * cx - cy * cy));
      }
      // The lamp over it on its cord.
      if (std::fabs(fx - 32) < 0.6f && fy < 14) c = shade(r.trim, 0.5f);
      if (inside(fx, fy, 14, 20, 26, 38, 20, 44)) c = shade(r.lightColour, 0.55f + 0.02f * (fy - 14));
      if (fy >= 20 && fy < 21 && std::fabs(fx - 32) < 12) c = r.lightColour;
      icon.Set(x, y, c);
    }
  return icon;
}

Image WindowPicture(Colour sky) {
  Image img(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool frame = x < 3 || x > 60 || y < 3 || y > 60 || (x > 30 && x < 34) || (y > 30 && y < 34);
      const float t = y / 63.0f;
      // Red falls by 40 per cent and green by 30 over the rows while blue stays, so the sky
      // deepens. Row 0 is the window's lower edge, as v grows with height on the wall.
      Colour c{sky.r * (1.0f - 0.4f * t), sky.g * (1.0f - 0.3f * t), sky.b, 1};
      img.Set(x, y, frame ? Colour{0.9f, 0.9f, 0.88f, 1} : c);
    }
  return img;
}

// The thirteen pictures of the television: bold shapes in changing colours.
// The garage's tool board: a pegboard with the tools hung on it, each over its
// painted outline (a plain board reads as an empty grey panel on the wall).
// Drawn in a 288 x 96 plan (3:1 like the board, the tools hanging from
// their top ends) and stored 256 x 128: textures are padded to
// powers of two, and the mesh maps the picture once over the board's face.
Image ToolBoardPicture() {
  const int w = 256, h = 128;
  // Plan units per texel, 1.125 across and 0.75 down. The texels are not square on the board, so
  // all shapes are measured in plan units; otherwise the rings and round ends would be stretched.
  const float sx = 288.0f / w, sy = 96.0f / h;
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float px = (x + 0.5f) * sx, py = (y + 0.5f) * sy;
      const float n = 1.0f + 0.12f * (sceneart::Fractal(px / 10.0f, py / 10.0f, 3, 17) - 0.5f);
      Colour c{0.58f * n, 0.45f * n, 0.30f * n, 1};
      const float hx = std::fmod(px, 8.0f) - 4.0f, hy = std::fmod(py, 8.0f) - 4.0f;
      if (hx * hx + hy * hy < 1.6f) c = {0.12f, 0.09f, 0.06f, 1};  // peg holes
      img.Set(x, y, c);
    }
  // Signed distances: a capsule (segment with a half width) and a box.
  auto capsule = [](float px, float py, float ax, float ay, float bx, float by, float r) {
    const float vx = bx - ax, vy = by - ay;
    // Finds the nearest point of the segment by clamping the projection to its ends. The two ends
    // must differ, or this divides zero by zero.
    const float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(px - ax - t * vx, py - ay - t * vy) - r;
  };
  auto box = [](float px, float py, float x0, float y0, float x1, float y1) {
    // Negative inside the box. Past a corner the larger of the two gaps counts, not the diagonal,
    // so an outline drawn at a fixed distance keeps square corners.
    const float qx = std::max(x0 - px, px - x1), qy = std::max(y0 - py, py - y1);
    return std::max(qx, qy);
  };
  // A tool piece is a distance function and a colour. Pieces are painted in list order, so a later
  // one covers an earlier one where they overlap.
  struct Part {
    std::function<float(float, float)> d;
    Colour c;
  };
  const Colour steel{0.62f, 0.64f, 0.68f, 1}, dark{0.25f, 0.26f, 0.28f, 1}, wood{0.55f, 0.33f, 0.14f, 1};
  std::vector<Part> parts;
  // Hammer: a wooden handle under a steel head.
  parts.push_back({[&](float x, float y) { return capsule(x, y, 22, 18, 22, 84, 3.5f); }, wood});
  parts.push_back({[&](float x, float y) { return box(x, y, 8, 8, 40, 19); }, dark});
  // Saw: a steel blade narrowing downwards with a red handle at the top.
  parts.push_back({[&](float x, float y) {
                     const float half = 15.0f - (y - 26) * 0.12f;
                     // The larger of two distances is the overlap of two shapes. It trims the box
                     // to a blade that narrows from a half width of 15 at y = 26 to 7.8 at y = 86.
                     return std::max(box(x, y, 50, 26, 100, 86), std::fabs(x - 75) - half);
                   },
                   steel});
  parts.push_back({[&](float x, float y) { return box(x, y, 62, 8, 88, 28); }, {0.70f, 0.12f, 0.10f, 1}});
  // Three spanners, shortest last, each with a ring at both ends.
  for (int k = 0; k < 3; ++k) {
    const float x = 118 + k * 16.0f, top = 12, bottom = 84 - k * 12.0f;
    // Captured by value, unlike the pieces above: x, top and bottom are gone after each turn of
    // the loop, but the function is called later. The smallest of the distances joins the shaft
    // and the two rings into one shape.
    parts.push_back({[=](float px, float py) {
                       return std::min({capsule(px, py, x, top, x, bottom, 2.5f),
                                        std::fabs(std::hypot(px - x, py - top) - 4.5f) - 1.8f,
                                        std::fabs(std::hypot(px - x, py - bottom) - 4.0f) - 1.8f});
                     },
                     steel});
  }
  // Four screwdrivers with coloured handles.
  const Colour handles[4] = {
      {0.80f, 0.15f, 0.10f, 1}, {0.90f, 0.75f, 0.10f, 1}, {0.15f, 0.35f, 0.80f, 1}, {0.15f, 0.60f, 0.25f, 1}};
  for (int k = 0; k < 4; ++k) {
    const float x = 176 + k * 14.0f;
    parts.push_back({[=](float px, float py) { return capsule(px, py, x, 12, x, 38, 4.0f); }, handles[k]});
    parts.push_back(
        {[=](float px, float py) { return capsule(px, py, x, 38, x, 80 - k * 6.0f, 1.2f); }, steel});
  }
  // Pliers: two crossing arms with red grips.
  parts.push_back({[&](float x, float y) { return capsule(x, y, 250, 12, 266, 84, 2.5f); }, steel});
  parts.push_back({[&](float x, float y) { return capsule(x, y, 266, 12, 250, 84, 2.5f); }, steel});
  parts.push_back({[&](float x, float y) {
                     return std::min(capsule(x, y, 255, 56, 250, 84, 3.5f),
                                     capsule(x, y, 261, 56, 266, 84, 3.5f));
                   },
                   {0.70f, 0.12f, 0.10f, 1}});
  // The painted outlines first, then the tools over them with a little shading.
  for (const Part& part : parts)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (part.d((x + 0.5f) * sx, (y + 0.5f) * sy) < 2.5f) img.Set(x, y, {0.10f, 0.10f, 0.12f, 1});
  // A separate pass, after all the outlines: in a single pass the outline of one piece would paint
  // over a finished piece next to it.
  for (const Part& part : parts)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float d = part.d((x + 0.5f) * sx, (y + 0.5f) * sy);
        if (d >= 0.5f) continue;
        const float shade = std::clamp(1.0f + 0.25f * d, 0.7f, 1.0f);  // darker at the edges
        img.Set(x, y, {part.c.r * shade, part.c.g * shade, part.c.b * shade, 1});
      }
  // The face's v runs up the wall from its lower edge: store the rows bottom first.
  Image flipped(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) flipped.Set(x, y, img.Get(x, h - 1 - y));
  return flipped;
}

// The picture for channel k: k % 4 picks the shape, and k also turns the hue through three sines
// about a third of a turn apart. The crosses at 3, 7 and 11 differ in the half height of their
// bar: 4, 6 and 8.
Image LogoPicture(int k) {
  Image img(64, 48, {0.05f, 0.05f, 0.1f, 1});
  const Colour hue{0.5f + 0.5f * (float)std::sin(k * 1.3), 0.5f + 0.5f * (float)std::sin(k * 1.3 + 2.1),
                   0.5f + 0.5f * (float)std::sin(k * 1.3 + 4.2), 1};
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const float dx = x - 32.0f, dy = y - 24.0f;
      bool on = false;
      switch (k % 4) {
        case 0:
          on = dx * dx + dy * dy < 200.0f;
          break;
        case 1:
          on = std::fabs(dx) + std::fabs(dy) < 18.0f;
          break;
        case 2:
          on = std::fabs(dx) < 16.0f && std::fabs(dy) < 10.0f;
          break;
        default:
          on = std::fabs(dy) < 4.0f + (k % 3) * 2.0f || std::fabs(dx) < 4.0f;
      }
      if (on) img.Set(x, y, hue);
    }
  return img;
}

std::string NoBlanks(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

// Passes the result through after reporting a failure, so callers can gather it with &= and go on
// to the next file.
bool Check(bool ok, const std::string& what) {
  if (!ok) std::fprintf(stderr, "roomgen: cannot write %s\n", what.c_str());
  return ok;
}

// Gives up to six significant digits and drops trailing zeros. Very small values switch to
// exponents, 0.00006 becoming 6e-05, so whatever reads the XML has to accept that form.
std::string Fmt(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

// Writes the room's settings as XML, with lengths in ball radii. The room's strings go in as they
// are, so the table must not use characters that XML reserves, such as & or <.
std::string Description(const Room& r) {
  const std::string base = NoBlanks(r.name);
  const float amb = 0.28f + r.brightness;
  std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<RH4SceneDesc>\n  <RoomData>\n";
  s += std::string("    <roomName>") + r.name + "</roomName>\n";
  s += std::string("    <roomDisplayName>") + r.display + "</roomDisplayName>\n";
  s += std::string("    <roomDesc>") + r.description + "</roomDesc>\n";
  s += std::string("    <tableName>") + r.table + "</tableName>\n";
  s += "    <roomBrightness r=\"" + Fmt(r.brightness) + "\" g=\"" + Fmt(r.brightness) + "\" b=\"" +
       Fmt(r.brightness) + "\"/>\n";
  s += "    <roomContrast>" + Fmt(r.contrast) + "</roomContrast>\n";
  s += "    <shadowAlpha>" + Fmt(r.shadowAlpha) + "</shadowAlpha>\n";
  // Inches to ball radii: the garage's 420 is written as 373.333. The light's height and length
  // further down are already in radii and are not divided.
  s += "    <zoomLimit>" + Fmt(r.zoomLimit / kRadius) + "</zoomLimit>\n";
  s += "    <zoomFactor>1.0</zoomFactor>\n";
  s += "    <textureNameFloor>" + base + "_Floor.tga</textureNameFloor>\n  </RoomData>\n  <TableLight>\n";
  s += std::string("    <lightModel>") + r.lightModel + "</lightModel>\n";
  auto rgb = [&](const char* n, float a, float b, float c) {
    s += std::string("    <") + n + " r=\"" + Fmt(a) + "\" g=\"" + Fmt(b) + "\" b=\"" + Fmt(c) + "\"/>\n";
  };
  const Colour& l = r.lightColour;
  rgb("ambientTable", amb * l.r, amb * l.g, amb * l.b);
  rgb("ambientBalls", amb * l.r, amb * l.g, amb * l.b);
  rgb("diffuseTable", 0.85f * l.r, 0.85f * l.g, 0.85f * l.b);
  rgb("diffuseBalls", 0.9f * l.r, 0.9f * l.g, 0.9f * l.b);
  rgb("specularTable", 0.6f * l.r, 0.6f * l.g, 0.6f * l.b);
  s += "    <envBlendBallSpec>" + Fmt(r.ballSpec) + "</envBlendBallSpec>\n";
  s += "    <envBlendBallScale>" + Fmt(r.ballSpecScale) + "</envBlendBallScale>\n";
  s += "    <specMap>1</specMap>\n    <specCompute>1</specCompute>\n";
  s += "    <position x=\"0\" y=\"0\" z=\"" + Fmt(r.lightHeight) + "\"/>\n";  // height along +z
  s += "    <length>" + Fmt(r.lightLength) + "</length>\n";
  s += "    <attenuation r=\"" + Fmt(r.attenuation[0]) + "\" g=\"" + Fmt(r.attenuation[1]) + "\" b=\"" +
       Fmt(r.attenuation[2]) + "\" a=\"0\"/>\n  </TableLight>\n</RH4SceneDesc>\n";
  return s;
}

// Fills the store with one room's pictures, meshes and description, writing nothing to disk
// itself.
void BuildRoom(const Room& r, sceneart::SceneStore* store) {
  const std::string base = NoBlanks(r.name);
  const std::string floorTex = base + "_Floor.tga";
  std::vector<std::pair<std::string, std::string>> mats = {{"Floor", floorTex},
                                                           {"Walls", base + "_Wall.tga"},
                                                           {"Ceiling", base + "_Ceiling.tga"},
                                                           {"Trim", base + "_Trim.tga"},
                                                           {"Wood", base + "_Wood.tga"},
                                                           {"Window", base + "_Window.tga"},
                                                           {"Fabric", base + "_Fabric.tga"},
                                                           {"TV", "LogoTV1.tga"},
                                                           {"Metal", base + "_Metal.tga"}};
  // These numbers index the list above and must follow its order. Tb is valid only when the room
  // has tools, because its material is added at the end just below.
  enum { Fl, Wa, Ce, Tr, Wo, Wi, Fa, Tv, Me, Tb };
  if (r.furniture & kTools) {
    mats.push_back({"ToolBoard", base + "_ToolBoard.tga"});
    store->Picture((base + "_ToolBoard.tga"), ToolBoardPicture());
  }
  store->Picture(floorTex, FloorPicture(r));
  store->Picture((base + "_Wall.tga"), Plain(r.wall, 3, 0.25f));
  store->Picture((base + "_Ceiling.tga"), Plain({0.8f, 0.8f, 0.78f}, 5, 0.1f));
  store->Picture((base + "_Trim.tga"), Plain(r.trim, 7, 0.2f));
  store->Picture((base + "_Wood.tga"), Plain({0.42f, 0.25f, 0.12f}, 9, 0.4f));
  store->Picture((base + "_Window.tga"), WindowPicture(r.sky));
  store->Picture((base + "_Fabric.tga"), Plain({0.5f, 0.12f, 0.1f}, 13, 0.3f));
  store->Picture((base + "_Metal.tga"), Plain({0.6f, 0.62f, 0.65f}, 15, 0.15f));
  // The first picture is made for every room, since the TV material in the list names it even
  // where no television hangs. The other twelve are only for rooms that have one.
  for (int k = 0; k < 13; ++k)
    if (k == 0 || (r.furniture & kTV))
      store->Picture(("LogoTV" + std::to_string(k + 1) + ".tga"), LogoPicture(k));

  RoomBuilder b(r);
  const float X = r.width / 2, Y = r.length / 2, H = r.height;
  // Floor and ceiling in several tiles (finer light map where the table's shadow falls).
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const float x0 = -X + r.width * i / 4, x1 = -X + r.width * (i + 1) / 4;
      const float y0 = -Y + r.length * j / 4, y1 = -Y + r.length * (j + 1) / 4;
      b.AddQuad({x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, Fl, 1.0f / 48.0f);
      b.AddQuad({x0, y0, H}, {x1, y0, H}, {x1, y1, H}, {x0, y1, H}, Ce, 1.0f / 64.0f);
    }
  // Walls with windows set in the long walls, a skirting trim along each.
  auto wall = [&](Vector3 a, Vector3 c, int windows) {
    const Vector3 along = c - a;
    const int n = 6;
    for (int i = 0; i < n; ++i) {
      const Vector3 p0 = a + along * ((float)i / n), p1 = a + along * ((float)(i + 1) / n);
      const bool window = windows > 0 && (i % 2 == 1) && (i / 2) < windows;
      if (window) {
        b.AddQuad(p0, p1, p1 + Vector3{0, 0, 36}, p0 + Vector3{0, 0, 36}, Wa, 1.0f / 64.0f);
        b.AddQuad(p0 + Vector3{0, 0, 36}, p1 + Vector3{0, 0, 36}, p1 + Vector3{0, 0, 84},
                  p0 + Vector3{0, 0, 84}, Wi, 0.0f, false);
        b.AddQuad(p0 + Vector3{0, 0, 84}, p1 + Vector3{0, 0, 84}, p1 + Vector3{0, 0, H},
                  p0 + Vector3{0, 0, H}, Wa, 1.0f / 64.0f);
      } else {
        b.AddQuad(p0, p1, p1 + Vector3{0, 0, H}, p0 + Vector3{0, 0, H}, Wa, 1.0f / 64.0f);
      }
    }
  };
  wall({-X, -Y, 0}, {-X, Y, 0}, r.windows);
  wall({X, Y, 0}, {X, -Y, 0}, r.windows > 2 ? r.windows - 2 : 0);
  wall({X, -Y, 0}, {-X, -Y, 0}, 0);
  wall({-X, Y, 0}, {X, Y, 0}, r.windows > 1 ? 1 : 0);
  for (float s : {-1.0f, 1.0f}) {
    // The corrections keep the strip 2 inches thick and inside the room on both sides: with Y =
    // 210 it spans 208 to 210 at one end and -210 to -208 at the other.
    b.AddBox({-X, X, s * Y - 2 - (s > 0 ? 0 : -2), s * Y + 2 - (s > 0 ? 2 : 0), 0, 5}, Tr, 1.0f / 32.0f,
             false);
    b.AddBox({s * X - 2 - (s > 0 ? 0 : -2), s * X + 2 - (s > 0 ? 2 : 0), -Y, Y, 0, 5}, Tr, 1.0f / 32.0f,
             false);
  }
  // The table itself shades the floor.
  b.Occluder({-26, 26, -46, 46, 8, kBed + 2});
  // Furniture.
  if (r.furniture & kBar) {
    b.AddBox({X - 30, X - 6, -Y * 0.6f, Y * 0.6f, 0, 42}, Wo, 1.0f / 24.0f);
    // Seven stools 40 inches apart, each a padded seat resting at 24 inches on a thin metal stem.
    for (int i = -3; i <= 3; ++i) {
      b.AddBox({X - 52, X - 40, i * 40.0f - 6, i * 40.0f + 6, 24, 28}, Fa, 1.0f / 12.0f);
      b.AddBox({X - 47, X - 45, i * 40.0f - 1, i * 40.0f + 1, 0, 24}, Me, 1.0f / 12.0f);
    }
  }
  if (r.furniture & kShelves)
    for (int k = 0; k < 4; ++k)
      b.AddBox({-X + 2, -X + 16, -Y * 0.5f, -Y * 0.1f, 20.0f + k * 22, 23.0f + k * 22}, Wo, 1.0f / 24.0f);
  if (r.furniture & kBench)
    for (float s : {-1.0f, 1.0f})
      b.AddBox({-60, 60, s * (Y - 24) - 10, s * (Y - 24) + 10, 0, 18}, Fa, 1.0f / 24.0f);
  if (r.furniture & kCabinet) b.AddBox({-40, 40, Y - 22, Y - 4, 0, 36}, Wo, 1.0f / 24.0f);
  if (r.furniture & kTools) {
    b.AddBox({X - 28, X - 4, -60, 60, 0, 36}, Wo, 1.0f / 24.0f);
    b.AddBox({X - 6, X - 4, -60, 60, 40, 80}, Me, 1.0f / 24.0f);
    // The tools on the board's face, the picture once over it.
    b.AddQuad({X - 6.1f, 60, 40}, {X - 6.1f, -60, 40}, {X - 6.1f, -60, 80}, {X - 6.1f, 60, 80}, Tb, 0.0f);
  }
  if (r.furniture & kPlants)
    for (float s : {-1.0f, 1.0f})
      b.AddBox({s * (X - 20) - 8, s * (X - 20) + 8, -Y + 12, -Y + 28, 0, 40}, Fa, 1.0f / 12.0f);
  if (r.furniture & kTV) {
    b.AddBox({-36, 36, -Y + 2, -Y + 10, 30, 34}, Wo, 1.0f / 24.0f);
    b.AddBox({-30, 30, -Y + 4, -Y + 8, 34, 70}, Me, 1.0f / 24.0f);
    // Half an inch in front of the set's box and left out of the bake, since the screen shines
    // with its own picture.
    b.AddQuad({-27, -Y + 8.5f, 37}, {27, -Y + 8.5f, 37}, {27, -Y + 8.5f, 67}, {-27, -Y + 8.5f, 67}, Tv, 0.0f,
              false);
  }
  // The lamps over the table light the room.
  const float lampH = kBed + r.lightHeight * kRadius;
  const float len = r.lightLength * kRadius;
  // The comparison goes through std::string because == on two char pointers would compare
  // addresses, not text.
  if (std::string(r.lightModel) == "LIGHTMODEL_1_LIGHT") {
    b.Light({0, 0, lampH}, r.lightColour, 1.3f);
  } else if (std::string(r.lightModel) == "LIGHTMODEL_CIRCLE") {
    // Six lamps on a ring of 48 inches, 1.047 radians or about 60 degrees apart, with a total
    // power of 2.4.
    for (int i = 0; i < 6; ++i)
      b.Light({48.0f * (float)std::cos(i * 1.047), 48.0f * (float)std::sin(i * 1.047), lampH}, r.lightColour,
              0.4f);
  } else {
    // The outer lamps sit at the full light length on either side: a length of 18 radii gives
    // 20.25 inches each way. Together the three have a power of 1.8.
    for (float s : {-1.0f, 0.0f, 1.0f}) b.Light({0, s * len, lampH}, r.lightColour, 0.6f);
  }
  const int atlas = 256;
  // Must come after the last quad, occluder and lamp, and before b.Mesh, which would otherwise
  // write the default tiles into the coordinates.
  const Image lightmap = b.Bake(atlas, 0.22f + r.brightness);
  store->Picture("Lightmap.tga", lightmap);
  store->Mesh(base + ".dae", b.Mesh(mats, atlas), true);

  // The lamp: a shade over the table, bright underneath.
  SceneMesh lamp(4);
  lamp.AddMaterial("Shade", {1, 1, 1}, base + "_Metal.tga", "LampLight.tga");
  lamp.Use(0);
  // Serves as the lamp's light map: the first four rows are dim and the last four bright. The
  // shade's quads use v = 0.2 to be dim all over, and the plate beneath uses 0.9 to glow.
  Image lampLight(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      lampLight.Set(x, y, y < 4 ? Colour{0.5f, 0.5f, 0.5f, 1} : Colour{1.6f, 1.5f, 1.3f, 1});
  store->Picture("LampLight.tga", lampLight);
  // The shade covers the row of lamps with 14 inches to spare, but is never shorter than 20: a
  // light length of 0 gives 20, and 20.25 inches gives 34.25.
  const float shadeW = 20, shadeL = std::max(20.0f, len + 14);
  // Adds to the lamp mesh by reference, so it must not be called after the mesh has been moved
  // into the store.
  auto lampQuad = [&](Vector3 a, Vector3 c2, Vector3 c3, Vector3 d, float v) {
    SceneVertex q[4];
    const Vector3 p[4] = {a, c2, c3, d};
    for (int k = 0; k < 4; ++k) {
      q[k].p = R(p[k].x, p[k].y, p[k].z);
      q[k].u = (k == 1 || k == 2) ? 1.0f : 0.0f;
      q[k].v = k >= 2 ? 1.0f : 0.0f;
      q[k].u1 = 0.5f;
      q[k].v1 = v;
    }
    lamp.Quad(q[0], q[1], q[2], q[3]);
  };
  // The shade hangs a little above its light: the near plane, which stays
  // about 60 radii short of the nearest pocket, then cuts it out of the
  // overhead overview (the lights, and so the lighting, stay where they were).
  const float h0 = lampH + kShadeLift * kRadius, h1 = h0 + 8;
  for (float s : {-1.0f, 1.0f}) {
    lampQuad({-shadeW / 2, s * shadeL / 2, h0}, {shadeW / 2, s * shadeL / 2, h0},
             {shadeW / 2 - 4, s * shadeL / 2, h1}, {-shadeW / 2 + 4, s * shadeL / 2, h1}, 0.2f);
    lampQuad({s * shadeW / 2, -shadeL / 2, h0}, {s * shadeW / 2, shadeL / 2, h0},
             {s * (shadeW / 2 - 4), shadeL / 2, h1}, {s * (shadeW / 2 - 4), -shadeL / 2, h1}, 0.2f);
  }
  lampQuad({-shadeW / 2 + 2, -shadeL / 2 + 2, h0 + 1}, {shadeW / 2 - 2, -shadeL / 2 + 2, h0 + 1},
           {shadeW / 2 - 2, shadeL / 2 - 2, h0 + 1}, {-shadeW / 2 + 2, shadeL / 2 - 2, h0 + 1}, 0.9f);
  // The cord to the ceiling.
  lampQuad({-0.5f, 0, h1}, {0.5f, 0, h1}, {0.5f, 0, H}, {-0.5f, 0, H}, 0.2f);
  store->Mesh(base + "_Tablelight.dae", std::move(lamp), true);

  // Highlight quads at the lamps and windows: what the balls reflect.
  SceneMesh spec(0);
  spec.AddMaterial("Highlight", {1, 1, 1}, "Glow.tga");
  spec.Use(0);
  Image glow(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const float dx = (x + 0.5f) / 16 - 1, dy = (y + 0.5f) / 16 - 1;
      // Fades from the centre to nothing at the circle's rim; the clamp keeps the corners beyond
      // it at zero. Squaring makes the fall steeper, so halfway out the alpha is 0.25.
      const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      glow.Set(x, y, {1, 1, 1, a * a});
    }
  store->Picture("Glow.tga", glow);
  // Here w and l are half sizes, measured from the centre c.
  auto highlight = [&](Vector3 c, float w, float l, bool vertical) {
    SceneVertex q[4];
    const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k) {
      const Vector3 p =
          vertical ? c + Vector3{su[k] * w, 0, sv[k] * l} : c + Vector3{su[k] * w, sv[k] * l, 0};
      q[k].p = R(p.x, p.y, p.z);
      q[k].n = {0, 0, 1};
      q[k].u = su[k] * 0.5f + 0.5f;
      q[k].v = sv[k] * 0.5f + 0.5f;
    }
    spec.Quad(q[0], q[1], q[2], q[3]);
  };
  // Half an inch below the lamps and as large as the shade's opening, so the reflection has the
  // lamp's shape.
  highlight({0, 0, lampH - 0.5f}, shadeW / 2, shadeL / 2, false);
  for (int i = 0; i < r.windows; ++i)
    highlight({-X + 1, -Y + r.length * (2 * i + 1.5f) / 6, 60}, 24, 24, true);
  store->Mesh(base + "_Spec.dae", std::move(spec), true);

  store->Picture((base + "_Icon.tga"), RoomIcon(r));
  store->Text(std::string(r.name) + ".xml", Description(r));
}

// The name ending in .ark is a folder, not a single file. If the folder cannot be made,
// create_directories throws; a false result comes only from writing the store.
bool WriteRoom(const std::string& outDir, const Room& r) {
  const fs::path dir = fs::path(outDir) / "art" / "rooms" / (std::string(r.name) + ".ark");
  fs::create_directories(dir);
  sceneart::SceneStore store;
  BuildRoom(r, &store);
  return store.Write(dir.string(), "roomgen");
}

}  // namespace

bool WriteRooms(const std::string& outDir) {
  bool ok = true;
  // Using &= still runs WriteRoom after a failure, so one bad room does not keep the rest from
  // being written.
  for (const Room& r : kRooms) ok &= WriteRoom(outDir, r);
  return ok;
}

// The key must already be in lower case and without blanks, such as hawgpen. If nothing matches,
// the result is false and both store and look stay as they were. On a match both pointers are
// written through, so neither may be null.
bool BuildRoomScene(const std::string& key, sceneart::SceneStore* store, RoomLook* look) {
  for (const Room& r : kRooms) {
    std::string k = NoBlanks(r.name);
    // The cast matters: tolower is undefined for negative values, which a plain char can hold.
    for (char& c : k) c = char(std::tolower((unsigned char)c));
    if (k != key) continue;
    BuildRoom(r, store);
    *look = {NoBlanks(r.name), r.display, r.table,       r.width,
             r.length,         r.height,  r.lightHeight, {r.lightColour.r, r.lightColour.g, r.lightColour.b},
             r.brightness};
    return true;
  }
  return false;
}

// Writes the pictures and rings that belong to no single room straight to their folder, without a
// store. A failed file is reported and the others are still tried.
bool WriteMisc(const std::string& outDir) {
  const fs::path dir = fs::path(outDir) / "art" / "misc" / "misc.ark";
  fs::create_directories(dir);
  bool ok = true;
  Image gradient(64, 4);
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 4; ++y) {
      // Runs from exactly 0 to 1 over the 64 columns, so the cosines make almost a full turn and
      // the last colour meets the first.
      const float t = x / 63.0f;
      gradient.Set(x, y,
                   {0.5f + 0.5f * (float)std::cos(t * 6.28f), 0.5f + 0.5f * (float)std::cos(t * 6.28f + 2.1f),
                    0.5f + 0.5f * (float)std::cos(t * 6.28f + 4.2f), 1});
    }
  ok &= Check(sceneart::WriteTGA((dir / "gradientStandard.tga").string(), gradient), "gradient");
  ok &=
      Check(sceneart::WriteTGA((dir / "Pick.tga").string(), Image(4, 4, {1.0f, 0.85f, 0.2f, 0.6f})), "pick");
  // A ring lying on the cloth (view marker, ball pick) and a wider one (pocket
  // pick). The scene draws the view marker's see-through parts and the picks'
  // opaque ones: the pick rings' material is opaque.
  auto ring = [&](const char* file, float r0, float r1, float alpha) {
    SceneMesh m(0);
    m.AddMaterial("_Pick", {1, 1, 1, alpha}, "Pick.tga");
    m.Use(0);
    // Thirty-two flat pieces make the ring. Each takes two corners on the inner circle and two on
    // the outer, listed round its edge.
    for (int i = 0; i < 32; ++i) {
      const float a0 = i * 6.2831853f / 32, a1 = (i + 1) * 6.2831853f / 32;
      SceneVertex q[4];
      const float rs[4] = {r0, r0, r1, r1}, as[4] = {a0, a1, a1, a0};
      for (int k = 0; k < 4; ++k) {
        // These meshes lie in the x-z plane with y across it, unlike the rooms. The ring is moved
        // 0.05 to the side its normal faces, to keep it clear of the surface at y = 0.
        q[k].p = {rs[k] * std::cos(as[k]), -0.05f, rs[k] * std::sin(as[k])};
        q[k].n = {0, -1, 0};
        q[k].u = k & 1 ? 1.0f : 0.0f;
        q[k].v = k >= 2 ? 1.0f : 0.0f;
      }
      m.Quad(q[0], q[1], q[2], q[3]);
    }
    return Check(m.Write((dir / file).string()), file);
  };
  ok &= ring("ViewMarker.ase", 0.6f, 0.9f, 0.6f);
  ok &= ring("BallPick.ase", 1.05f, 1.3f, 1.0f);
  ok &= ring("PocketPick.ase", 2.0f, 2.4f, 1.0f);
  return ok;
}

}  // namespace roomart
