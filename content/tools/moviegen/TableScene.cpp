/*
 * Load turns one table, with or without a room, into plain lists: world-space triangles, the
 * surfaces they index, ball textures and the rings of a cue. The drawing methods only read those
 * lists and pass them to a SoftRaster, so Load has to succeed before any of them is used. Surfaces
 * hold pointers into m_textures, which therefore has to live as long as they do. DrawStatic sets
 * the raster's lights itself; DrawBall and DrawCue set none and draw under whatever lights the
 * raster already holds.
 */
#include "TableScene.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "content/tools/cues/CueArt.h"
#include "content/tools/tablemesh/TableArt.h"
#include "physics/table/TableDesign.h"
#include "physics/table/TableParameters.h"

namespace moviegen {

namespace {

constexpr float kRoomInches = 1.125f;  // inches per ball radius the rooms are drawn in
constexpr float kPi = 3.14159265f;

// The table generator's frame (x, along, 1 - height) to the world's.
Vec FromTable(const Vector3& p) { return {p.x, 1.0f - p.z, p.y}; }
// A direction takes the same swap of axes as a point but not the offset of 1: (0, 0, -1) there
// becomes (0, 1, 0), straight up.
Vec NormalFromTable(const Vector3& n) { return {n.x, -n.z, n.y}; }

// The alpha byte is dropped; 0xFF202020 gives 32 / 255, about 0.125, in each channel.
void Unpack(uint32_t argb, float out[3]) {
  out[0] = float(argb >> 16 & 0xFF) / 255.0f;
  out[1] = float(argb >> 8 & 0xFF) / 255.0f;
  out[2] = float(argb & 0xFF) / 255.0f;
}

void WoodColour(cueart::Wood w, float out[3]) {
  static const float kWoods[7][3] = {{0.86f, 0.74f, 0.55f}, {0.10f, 0.08f, 0.07f}, {0.42f, 0.20f, 0.12f},
                                     {0.62f, 0.30f, 0.14f}, {0.80f, 0.68f, 0.48f}, {0.88f, 0.77f, 0.58f},
                                     {0.42f, 0.16f, 0.28f}};
  // A value past the seven rows takes the nearest row instead of reading outside the table.
  const int i = std::clamp(int(w), 0, 6);
  for (int k = 0; k < 3; ++k) out[k] = kWoods[i][k];
}

// A ball texture at a direction of the ball's own frame: longitude from +x,
// latitude from the +y pole, as the ball meshes lay it.
void PaintBall(const void* art, Vec d, float out[3]) {
  // The rasteriser hands art back untyped; DrawBall passes an element of m_balls, which is what
  // this cast relies on.
  const ballart::Texture& t = *static_cast<const ballart::Texture*>(art);
  float u = std::atan2(d.z, d.x) / (2 * kPi);
  // atan2 gives -0.5 to 0.5 of a turn; taking off the floor wraps the negative half, so -0.25
  // becomes 0.75.
  u -= std::floor(u);
  // Rounding can leave d.y a hair beyond 1, where acos would return NaN.
  const float v = std::acos(std::clamp(d.y, -1.0f, 1.0f)) / kPi;
  // At the -y pole v is exactly 1 and would index one row too far, so the last row and column are
  // the limit.
  const int x = std::min(t.w - 1, int(u * t.w)), y = std::min(t.h - 1, int(v * t.h));
  const uint8_t* p = &t.bgra[(size_t(y) * t.w + x) * 4];
  out[0] = p[2] / 255.0f, out[1] = p[1] / 255.0f, out[2] = p[0] / 255.0f;
}

}  // namespace

// Returns null for an empty or unknown name. Pictures are converted once and kept by name alone,
// so the first store to supply a name serves it from then on. A std::map never moves its elements,
// which keeps the pointers already held by surfaces valid as more pictures are added.
const MipTexture* TableScene::Texture(const sceneart::SceneStore& store, const std::string& name) {
  if (name.empty()) return nullptr;
  const auto found = m_textures.find(name);
  if (found != m_textures.end()) return &found->second;
  const sceneart::Image* img = store.FindPicture(name);
  if (!img) return nullptr;
  std::vector<float> rgb(size_t(img->w) * img->h * 3);
  for (size_t i = 0; i < size_t(img->w) * img->h; ++i)
    for (int k = 0; k < 3; ++k) rgb[i * 3 + k] = img->px[i * 4 + k];
  return &m_textures.emplace(name, MipTexture(img->w, img->h, rgb)).first->second;
}

void TableScene::AddMesh(const sceneart::SceneStore& store, const sceneart::SceneStore::MeshEntry& m,
                         bool room) {
  const auto& mats = m.mesh.Materials();
  // Materials are numbered from 0 within each mesh but share one surface list: with 5 surfaces
  // already there, material 2 becomes surface 7.
  const int first = int(m_surfaces.size());
  for (const auto& mat : mats) {
    Surface s;
    const std::string& diffuse = mat.tex[GE_SLOT_DIFFUSE];
    if (diffuse == "ClothNormal.tga") {
      // Grey cloth the scene tints with the felt colour.
      s.texture = Texture(store, "ClothDetail.tga");
      // A felt green of 0.52 gives a tint of 0.988, which the grey of the cloth picture then
      // darkens.
      for (int k = 0; k < 3; ++k) s.tint[k] = m_felt[k] * 1.9f;
      s.second = Texture(store, mat.tex[GE_SLOT_IRIDESCENCE]);
    } else {
      s.texture = Texture(store, diffuse);
      s.second = Texture(store, mat.tex[GE_SLOT_LIGHTMAP]);
    }
    if (room || mat.name == "Body") {
      // Light-mapped: the bake is the light; windows and screens glow.
      s.lit = false;
      s.secondScale = 1.35f + m_room.brightness;
      // With no second map and no vertex light, nothing dims the picture.
      if (!mat.tex[GE_SLOT_EMISSIVE].empty()) s.second = nullptr;
    }
    if (mat.name == "Rails") s.specular = 0.25f;
    m_surfaces.push_back(s);
  }
  const auto& verts = m.mesh.Vertices();
  auto world = [&](const sceneart::SceneVertex& sv) {
    Vertex v;
    // A point 11.25 inches up is stored as z = -11.25 and lands 10 ball radii above m_floor, so
    // m_floor has to be set before a room is added.
    if (room) {
      // Inches with the height negated; the floor meets the table's legs.
      v.p = {sv.p.x / kRoomInches, -sv.p.z / kRoomInches + m_floor, sv.p.y / kRoomInches};
      // Room surfaces are unlit, so the vertex light needs no normal.
      v.n = {0, 0, 0};
    } else {
      v.p = FromTable(sv.p);
      v.n = NormalFromTable(sv.n);
    }
    v.u = sv.u, v.v = sv.v, v.u1 = sv.u1, v.v1 = sv.v1;
    return v;
  };
  // Each triangle gets its own copies of its vertices; one or two indices left over at the end of
  // a part are ignored.
  for (const auto& part : m.mesh.Parts())
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
      Tri t;
      for (int k = 0; k < 3; ++k) t.v[k] = world(verts[part.indices[i + k]]);
      t.surface = first + part.material;
      m_tris.push_back(t);
    }
}

void TableScene::AddSights(float cushionWidth, float rail) {
  // Pearl dots on the rail tops: three a diamond apart on each half of the
  // long rails and on the short rails, as the game places them.
  Surface s;
  // Throws if the picture is not in the map; Load calls this only after Texture has found it.
  s.texture = &m_textures.at("Pearl.tga");
  s.specular = 0.4f;
  m_surfaces.push_back(s);
  const int surface = int(m_surfaces.size()) - 1;
  // The discs sit on the centre line of the rail and 0.01 above it, so they do not share its
  // depth.
  const float mid = cushionWidth + rail * 0.5f, h = m_railTop + 0.01f;
  std::vector<std::pair<float, float>> at;
  // The step j = 4 is left out because it falls at z = 0, where the side pocket is; j = 1 gives z
  // = -0.75 m_L.
  for (int j : {1, 2, 3, 5, 6, 7})
    for (float s2 : {-1.0f, 1.0f}) at.push_back({s2 * (m_W + mid), -m_L + 2 * m_L * j / 8.0f});
  for (int j : {1, 2, 3})
    for (float s2 : {-1.0f, 1.0f}) at.push_back({-m_W + 2 * m_W * j / 4.0f, s2 * (m_L + mid)});
  // Each dot is a fan of twelve triangles around its centre, cutting a disc out of the middle of
  // the picture.
  for (const auto& p : at)
    for (int i = 0; i < 12; ++i) {
      const float a0 = 2 * kPi * i / 12, a1 = 2 * kPi * (i + 1) / 12, r = 0.4f;
      Tri t;
      t.v[0].p = {p.first, h, p.second};
      t.v[1].p = {p.first + r * std::cos(a0), h, p.second + r * std::sin(a0)};
      t.v[2].p = {p.first + r * std::cos(a1), h, p.second + r * std::sin(a1)};
      t.v[0].u = t.v[0].v = 0.5f;
      t.v[1].u = 0.5f + 0.5f * std::cos(a0), t.v[1].v = 0.5f + 0.5f * std::sin(a0);
      t.v[2].u = 0.5f + 0.5f * std::cos(a1), t.v[2].v = 0.5f + 0.5f * std::sin(a1);
      for (Vertex& v : t.v) v.n = {0, 1, 0};
      t.surface = surface;
      m_tris.push_back(t);
    }
}

// The lists are appended to and never cleared, so a scene is loaded once. error must not be null
// and should come in empty, since the message for an unreadable file is written only when it is.
bool TableScene::Load(const std::string& tables, const std::string& table, const std::string& room,
                      std::string* error) {
  std::ifstream in(tables + "/" + table + ".txt");
  std::stringstream text;
  text << in.rdbuf();
  TableMeasurements m;
  if (!in || !m.Parse(text.str(), error)) {
    if (error->empty()) *error = "cannot read " + tables + "/" + table + ".txt";
    return false;
  }
  TablePhysicsData variants[4]{};
  // Only variant 1 has to derive, because the measures below are read from it; a failure of
  // another variant does not stop the load.
  for (int v = 0; v < 4; ++v)
    if (!TableDesign::Derive(m, v, &variants[v], error) && v == 1) return false;
  // Felt colour, half sizes, rail top and floor are all set before any mesh goes in, because
  // AddMesh and AddSights read them.
  for (int k = 0; k < 3; ++k) m_felt[k] = m.feltColor[k];
  const TablePhysicsData& d = variants[1];
  m_W = float(d[TPD_tableWidth]);
  m_L = float(d[TPD_tableLength]);
  // Heights there run downwards from 1, as in FromTable: a frame height of -0.6 puts the rail top
  // at 1.6.
  m_railTop = float(1.0 - d[TPD_frameHeight]);
  m_outerX = m_W + float(d[TPD_cushionWidth] + d[TPD_sideFrame]);
  m_outerZ = m_L + float(d[TPD_cushionWidth] + d[TPD_sideFrame]);
  m_floor = -float(d[TPD_legDepth] + 0.5);
  // Both stores end with this call; Texture has copied the pictures by then, so no surface points
  // into them.
  sceneart::SceneStore store;
  tableart::BuildTable(m, variants, &store);
  sceneart::SceneStore roomStore;
  if (!room.empty()) {
    if (!roomart::BuildRoomScene(room, &roomStore, &m_room)) {
      *error = "no room " + room;
      return false;
    }
    m_hasRoom = true;
  } else {
    m_room = {"", "", table, 0, 0, 0, 55, {1.0f, 0.95f, 0.85f}, 0.02f};
  }
  // The standard pockets, the variant every table has.
  for (const std::string& mesh :
       {m.name + "_TableTop_Normal.dae", m.name + "_TableBed_Normal.dae", m.name + "_TableBottom.dae"}) {
    const auto* e = store.FindMesh(mesh);
    if (!e) {
      *error = "the table generator made no " + mesh;
      return false;
    }
    AddMesh(store, *e, false);
  }
  // This call to Texture both tests for the picture and puts it in the map, where AddSights looks
  // it up.
  if (m.tableType != TABLE_SNOOKER && Texture(store, "Pearl.tga"))
    AddSights(float(d[TPD_cushionWidth]), float(d[TPD_sideFrame]));
  if (m_hasRoom) {
    for (const std::string& mesh : {m_room.name + ".dae", m_room.name + "_Tablelight.dae"}) {
      const auto* e = roomStore.FindMesh(mesh);
      if (!e) {
        *error = "the room generator made no " + mesh;
        return false;
      }
      AddMesh(roomStore, *e, true);
    }
  }
  // The balls of the table's style.
  const auto& styles = ballart::PoolStyles();
  int style = 0;
  // The prefix is 15 characters long and styles count from 1, so "BALL_POOL_STYLE3" gives index 2.
  // A missing number gives -1, which the clamp turns into the first style, also used for other
  // ball types.
  if (m.ballType.rfind("BALL_POOL_STYLE", 0) == 0) style = std::atoi(m.ballType.c_str() + 15) - 1;
  style = std::clamp(style, 0, int(styles.size()) - 1);
  for (int n = 0; n < 16; ++n) m_balls.push_back(ballart::PoolBall(styles[size_t(style)], n));
  // The house cue of the catalogue, tip first: tip, ferrule, shaft, joint,
  // forearm, wrap, sleeve and butt cap, in ball radii.
  const cueart::CueDesign& cue = cueart::Catalogue().front();
  // Lengths are in inches and the tip's diameter in millimetres: 13 mm becomes about 0.227 ball
  // radii.
  const float len = cue.length / 1.125f, tipR = cue.tipMm / 25.4f / 2 / 1.125f,
              buttR = cue.buttDia / 2 / 1.125f;
  float tip[3], ferrule[3], shaft[3], forearm[3], sleeve[3], wrap[3], inlay[3];
  Unpack(cue.tip, tip);
  Unpack(cue.ferrule, ferrule);
  WoodColour(cueart::Wood::Maple, shaft);
  WoodColour(cue.forearm, forearm);
  WoodColour(cue.sleeve, sleeve);
  // A wrap colour of 0 means none is given, and dark grey is used.
  Unpack(cue.wrap ? cue.wrap : 0xFF202020u, wrap);
  Unpack(cue.inlay, inlay);
  auto ring = [&](float at, float radius, const float* c) {
    Ring r{at, radius, {c[0], c[1], c[2]}};
    m_cue.push_back(r);
  };
  // The power of 1.4 keeps the front slim: halfway along, the radius has made only about 38% of
  // its way from tip to butt.
  auto radiusAt = [&](float at) { return tipR + (buttR - tipR) * std::pow(at / len, 1.4f); };
  // Rings have to run from tip to butt. DrawCue colours each stretch by its far ring, so two rings
  // at one place mark a sharp change of colour.
  ring(0.0f, tipR * 0.9f, tip);
  ring(0.3f, tipR, tip);
  ring(0.3f, tipR, ferrule);
  ring(1.1f, radiusAt(1.1f), ferrule);
  ring(1.1f, radiusAt(1.1f), shaft);
  ring(len * 0.5f, radiusAt(len * 0.5f), shaft);
  ring(len * 0.5f, radiusAt(len * 0.5f), inlay);
  ring(len * 0.5f + 0.4f, radiusAt(len * 0.5f + 0.4f), inlay);
  ring(len * 0.5f + 0.4f, radiusAt(len * 0.5f + 0.4f), forearm);
  ring(len * 0.7f, radiusAt(len * 0.7f), forearm);
  ring(len * 0.7f, radiusAt(len * 0.7f), wrap);
  ring(len * 0.88f, radiusAt(len * 0.88f), wrap);
  ring(len * 0.88f, radiusAt(len * 0.88f), sleeve);
  ring(len, buttR, sleeve);
  return true;
}

void TableScene::SetLights(SoftRaster& r) const {
  std::vector<Lamp> lamps;
  const float h = m_room.lampHeight > 0 ? m_room.lampHeight : 55.0f;
  // The shares below add up to 1.6, so the three lamps together carry at most 0.88 of the room's
  // light colour.
  const float k = 0.55f;
  const float c[3] = {m_room.light[0] * k, m_room.light[1] * k, m_room.light[2] * k};
  auto add = [&](float x, float z, float share) {
    lamps.push_back({{x, h, z}, {c[0] * share, c[1] * share, c[2] * share}});
  };
  // One lamp or three along the table, as the room hangs them.
  add(0, -m_L * 0.5f, 0.5f);
  add(0, 0, 0.6f);
  add(0, m_L * 0.5f, 0.5f);
  r.SetLights(lamps, 0.28f + m_room.brightness);
}

void TableScene::DrawStatic(SoftRaster& r) const {
  SetLights(r);
  for (const Tri& t : m_tris) r.Triangle(t.v[0], t.v[1], t.v[2], m_surfaces[size_t(t.surface)]);
}

void TableScene::DrawBall(SoftRaster& r, int number, Vec centre, const float q[4], float alpha) const {
  // A number past the last ball draws the last one; the list is empty, and has nothing to draw,
  // until Load has filled it.
  const int n = std::clamp(number, 0, int(m_balls.size()) - 1);
  r.Ball(centre, 1.0f, q, PaintBall, &m_balls[size_t(n)], alpha);
}

void TableScene::DrawCue(SoftRaster& r, Vec tip, Vec towards) const {
  const Vec axis = Normalised(towards);
  Vec side = Cross(axis, Vec{0, 1, 0});
  // A cue within about half a degree of upright has almost no cross product with the vertical, so
  // the x axis stands in for its side.
  if (Dot(side, side) < 1e-4f) side = {1, 0, 0};
  side = Normalised(side);
  // Both are unit vectors at right angles, so the result needs no normalising.
  const Vec up = Cross(side, axis);
  constexpr int kSegments = 14;
  for (size_t i = 0; i + 1 < m_cue.size(); ++i) {
    const Ring &a = m_cue[i], &b = m_cue[i + 1];
    // Skips the paired rings at one place, which have no length between them.
    if (b.at <= a.at) continue;
    Surface s;
    for (int k = 0; k < 3; ++k) s.tint[k] = b.colour[k];
    s.specular = 0.35f;
    for (int j = 0; j < kSegments; ++j) {
      const float a0 = 2 * kPi * j / kSegments, a1 = 2 * kPi * (j + 1) / kSegments;
      const Vec d0 = side * std::cos(a0) + up * std::sin(a0), d1 = side * std::cos(a1) + up * std::sin(a1);
      Vertex v[4];
      // Normals point straight out from the axis, so the shading rounds off the fourteen flat
      // sides; the slight taper is left out of them.
      v[0].p = tip + axis * a.at + d0 * a.radius, v[0].n = d0;
      v[1].p = tip + axis * a.at + d1 * a.radius, v[1].n = d1;
      v[2].p = tip + axis * b.at + d1 * b.radius, v[2].n = d1;
      v[3].p = tip + axis * b.at + d0 * b.radius, v[3].n = d0;
      r.Triangle(v[0], v[1], v[2], s);
      r.Triangle(v[0], v[2], v[3], s);
    }
  }
}

}  // namespace moviegen
