/*
 * Collects materials, submeshes, vertices and triangle indices in plain vectors, then turns them
 * into a geMesh and writes that to a file. The shape methods compute positions, normals and
 * texture coordinates and pass them through AddVertex and AddTriangle, which append to the newest
 * submesh and its newest part. The order of the Begin calls therefore decides where geometry
 * lands. Vertex indices count from 0 within a submesh, so they must not be carried past
 * BeginSubmesh, while parts of one submesh may share them. Build leaves the collected shapes in
 * place and makes a fresh mesh at each call, and Write starts by calling it.
 */
#include "content/tools/meshwrite/MeshBuilder.h"

#include <cmath>
#include <cstring>

#include "engine/files/geFile.h"
#include "engine/image/geTexture.h"

namespace meshwrite {

namespace {

constexpr float kPi = 3.14159265358979f;

Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 Unit(Vector3 v) {
  v.Normalize();
  return v;
}

}  // namespace

// Defined here, where geTexture is a complete type: the header only declares it, and the
// unique_ptr members need the full type to delete it.
MeshBuilder::MeshBuilder() = default;
MeshBuilder::~MeshBuilder() = default;

geMeshMaterial MeshBuilder::Colour(float r, float g, float b, float a, float specular, float power) {
  geMeshMaterial m{};
  m.diffuse[0] = r, m.diffuse[1] = g, m.diffuse[2] = b, m.diffuse[3] = a;
  m.ambient[0] = r, m.ambient[1] = g, m.ambient[2] = b, m.ambient[3] = a;
  m.specular[0] = m.specular[1] = m.specular[2] = specular;
  m.specular[3] = 1.0f;
  m.power = power;
  return m;
}

int MeshBuilder::AddMaterial(const std::string& name, const geMeshMaterial& material,
                             const std::string& diffuse, const std::string& lightmap) {
  m_materials.push_back({name, material, diffuse, lightmap});
  // The index is the place in m_materials. Build adds the materials in this same order and hands a
  // part's index on unchanged.
  return (int)m_materials.size() - 1;
}

void MeshBuilder::BeginSubmesh(const std::string& name) { m_submeshes.push_back({name, {}, {}}); }

void MeshBuilder::BeginPart(int material) { Current().parts.push_back({material, {}}); }

MeshBuilder::SubmeshData& MeshBuilder::Current() {
  if (m_submeshes.empty()) BeginSubmesh("mesh");
  return m_submeshes.back();
}

MeshBuilder::PartData& MeshBuilder::CurrentPart() {
  SubmeshData& sm = Current();
  // Geometry added before any BeginPart uses material 0, which exists by the time of binding
  // because Build adds a default to an empty list.
  if (sm.parts.empty()) sm.parts.push_back({0, {}});
  return sm.parts.back();
}

uint32_t MeshBuilder::AddVertex(const Vertex& v) {
  SubmeshData& sm = Current();
  sm.vertices.push_back(v);
  return (uint32_t)sm.vertices.size() - 1;
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  SubmeshData& sm = Current();
  const Vertex &va = sm.vertices[a], &vb = sm.vertices[b], &vc = sm.vertices[c];
  const Vector3 face = Cross(vb.position - va.position, vc.position - va.position);
  const Vector3 normals = va.normal + vb.normal + vc.normal;
  // Only the sign matters, so the normals are summed, not averaged. For (0,0,0), (1,0,0), (0,1,0)
  // with normals (0,0,-1), face is (0,0,1) and the dot product -3, so b and c swap. A product of 0
  // keeps the given order.
  if (Vec3fDot(face, normals) < 0) std::swap(b, c);
  PartData& part = CurrentPart();
  part.indices.insert(part.indices.end(), {a, b, c});
}

void MeshBuilder::AddBox(const Vector3& lo, const Vector3& hi, float uvPerUnit) {
  const float low[3] = {lo.x, lo.y, lo.z}, high[3] = {hi.x, hi.y, hi.z};
  static const float kCorner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = -1; sign <= 1; sign += 2) {
      // u runs along the next axis, v along the one after.
      const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      float normal[3] = {0, 0, 0};
      normal[axis] = (float)sign;
      uint32_t idx[4];
      for (int k = 0; k < 4; ++k) {
        float p[3];
        p[axis] = sign > 0 ? high[axis] : low[axis];
        p[ua] = low[ua] + kCorner[k][0] * (high[ua] - low[ua]);
        p[va] = low[va] + kCorner[k][1] * (high[va] - low[va]);
        const float su = uvPerUnit > 0 ? (high[ua] - low[ua]) * uvPerUnit : 1.0f;
        const float sv = uvPerUnit > 0 ? (high[va] - low[va]) * uvPerUnit : 1.0f;
        // Faces share no vertices, since each needs its own normal. v is flipped, so the low edge
        // gets the largest v. With uvPerUnit 0.5, a side 4 long spans 0 to 2.
        idx[k] = AddVertex({{p[0], p[1], p[2]},
                            {normal[0], normal[1], normal[2]},
                            kCorner[k][0] * su,
                            (1.0f - kCorner[k][1]) * sv});
      }
      AddTriangle(idx[0], idx[1], idx[2]);
      AddTriangle(idx[0], idx[2], idx[3]);
    }
}

// The profile's direction decides which side faces out: rising heights give normals away from the
// axis, falling ones towards it. A closed solid runs from the bottom centre outwards, up, and back
// to the top centre.
void MeshBuilder::AddLathe(const std::vector<Point2>& profile, int segments, const Vector3& centre) {
  const size_t n = profile.size();
  if (n < 2 || segments < 3) return;
  std::vector<float> along(n, 0.0f);
  for (size_t i = 1; i < n; ++i)
    along[i] = along[i - 1] + std::hypot(profile[i].x - profile[i - 1].x, profile[i].y - profile[i - 1].y);
  const float total = along[n - 1] > 0 ? along[n - 1] : 1.0f;
  // One column more than segments: the last repeats the first's positions with u = 1 instead of 0,
  // so the texture closes at the seam.
  std::vector<uint32_t> ring((size_t)(segments + 1) * n);
  for (size_t i = 0; i < n; ++i) {
    // Tangent from the neighbours; a repeated point gives a crease.
    size_t prev = i > 0 ? i - 1 : i, next = i + 1 < n ? i + 1 : i;
    // At a repeated point the first copy sees only the stretch before it and the second only the
    // one after. In (1,0), (1,2), (1,2), (0,2) the copies get the normals (1,0) and (0,1), a sharp
    // rim.
    if (i > 0 && profile[i].x == profile[i - 1].x && profile[i].y == profile[i - 1].y) prev = i;
    if (i + 1 < n && profile[i].x == profile[i + 1].x && profile[i].y == profile[i + 1].y) next = i;
    float dr = profile[next].x - profile[prev].x, dy = profile[next].y - profile[prev].y;
    // Without a direction the tangent is taken as straight up, which also keeps len below from
    // being 0.
    if (dr == 0 && dy == 0) dy = 1;
    // Outward in the (radius, height) plane.
    float nr = dy, ny = -dr;
    const float len = std::hypot(nr, ny);
    nr /= len, ny /= len;
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * kPi * (float)(s % segments) / (float)segments;
      const float c = std::cos(a), sn = std::sin(a);
      const Vector3 p{centre.x + profile[i].x * c, centre.y + profile[i].y, centre.z + profile[i].x * sn};
      ring[(size_t)s * n + i] =
          AddVertex({p, {nr * c, ny, nr * sn}, (float)s / (float)segments, along[i] / total});
    }
  }
  for (int s = 0; s < segments; ++s)
    for (size_t i = 0; i + 1 < n; ++i) {
      const uint32_t a = ring[(size_t)s * n + i], b = ring[(size_t)s * n + i + 1];
      const uint32_t c = ring[(size_t)(s + 1) * n + i], d = ring[(size_t)(s + 1) * n + i + 1];
      // A repeated point (a crease) spans nothing; at the axis one triangle of the quad is empty.
      const bool repeated = profile[i].x == profile[i + 1].x && profile[i].y == profile[i + 1].y;
      if (!repeated && (profile[i].x != 0 || profile[i + 1].x != 0)) {
        // On the axis all columns meet in one point: with radius 0 at i, a and c coincide; with
        // radius 0 at i + 1, b and d do.
        if (profile[i].x != 0) AddTriangle(a, b, c);
        if (profile[i + 1].x != 0) AddTriangle(b, d, c);
      }
    }
}

void MeshBuilder::AddExtrusion(const std::vector<Point2>& section, const std::vector<Vector3>& path,
                               bool closedSection, float vPerUnit) {
  const size_t n = section.size(), m = path.size();
  if (n < 2 || m < 2) return;
  // Counter-clockwise sections face outward: their edge normals are (dy, -dx).
  float area = 0;
  for (size_t i = 0; i < n; ++i) {
    const Point2 &p = section[i], &q = section[(i + 1) % n];
    // The sum is twice the signed area, with the closing edge counted even for an open section.
    // The unit square taken counter-clockwise gives 2; a clockwise one gives -2, and turn then
    // flips its normals. A straight line gives 0 and counts as counter-clockwise.
    area += p.x * q.y - q.x * p.y;
  }
  const float turn = area >= 0 ? 1.0f : -1.0f;
  std::vector<Point2> normal2(n);
  for (size_t i = 0; i < n; ++i) {
    // The end points of an open section have one neighbour, so they stand in for the missing one;
    // a closed section wraps round.
    const size_t prev = i > 0 ? i - 1 : (closedSection ? n - 1 : i);
    const size_t next = i + 1 < n ? i + 1 : (closedSection ? 0 : i);
    const float dx = section[next].x - section[prev].x, dy = section[next].y - section[prev].y;
    const float len = std::hypot(dx, dy);
    normal2[i] = len > 0 ? Point2{turn * dy / len, -turn * dx / len} : Point2{0, 1};
  }
  const size_t columns = closedSection ? n + 1 : n;
  std::vector<float> across(columns, 0.0f);
  for (size_t i = 1; i < columns; ++i) {
    const Point2 &p = section[i - 1], &q = section[i % n];
    across[i] = across[i - 1] + std::hypot(q.x - p.x, q.y - p.y);
  }
  const float width = across[columns - 1] > 0 ? across[columns - 1] : 1.0f;
  std::vector<uint32_t> grid(columns * m);
  float travelled = 0;
  for (size_t j = 0; j < m; ++j) {
    if (j > 0) travelled += (path[j] - path[j - 1]).Length();
    const Vector3 t = Unit(path[j + 1 < m ? j + 1 : j] - path[j > 0 ? j - 1 : j]);
    Vector3 up{0, 1, 0};
    // A nearly vertical path would make the cross product with up vanish, so the x axis takes over
    // there.
    if (std::fabs(Vec3fDot(up, t)) > 0.99f) up = {1, 0, 0};
    const Vector3 side = Unit(Cross(up, t));
    // Recomputed to be square to both t and side. For a path along +z, side is (1,0,0) and up
    // (0,1,0), so the section keeps its x and y.
    up = Cross(t, side);
    for (size_t i = 0; i < columns; ++i) {
      const Point2& s = section[i % n];
      const Point2& nn = normal2[i % n];
      const Vector3 p = path[j] + side * s.x + up * s.y;
      grid[j * columns + i] =
          AddVertex({p, Unit(side * nn.x + up * nn.y), across[i] / width, travelled * vPerUnit});
    }
  }
  // Only the walls between neighbouring sections are filled; the two ends of the sweep stay open.
  for (size_t j = 0; j + 1 < m; ++j)
    for (size_t i = 0; i + 1 < columns; ++i) {
      const uint32_t a = grid[j * columns + i], b = grid[j * columns + i + 1];
      const uint32_t c = grid[(j + 1) * columns + i], d = grid[(j + 1) * columns + i + 1];
      AddTriangle(a, b, c);
      AddTriangle(b, d, c);
    }
}

int MeshBuilder::VertexCount() const {
  int n = 0;
  for (const SubmeshData& sm : m_submeshes) n += (int)sm.vertices.size();
  return n;
}

int MeshBuilder::TriangleCount() const {
  int n = 0;
  for (const SubmeshData& sm : m_submeshes)
    for (const PartData& p : sm.parts) n += (int)p.indices.size() / 3;
  return n;
}

geMesh& MeshBuilder::Build() {
  // This destroys the mesh of an earlier Build, so references to it end here. The new mesh gets
  // plain pointers to textures that m_textures owns.
  m_mesh = std::make_unique<geMesh>();
  m_textures.clear();
  geMesh& mesh = *m_mesh;
  mesh.SetVertexType(0);
  // Each distinct texture name becomes one texture object, so parts share it.
  auto texture = [&](const std::string& name) -> geTexture* {
    if (name.empty()) return nullptr;
    for (auto& t : m_textures)
      if (name == t->m_fileName) return t.get();
    m_textures.push_back(std::make_unique<geTexture>());
    geTexture::SetName(m_textures.back()->m_fileName, name.c_str());
    return m_textures.back().get();
  };
  if (m_materials.empty()) AddMaterial("default", Colour(0.8f, 0.8f, 0.8f), "");
  for (const MaterialData& md : m_materials) {
    const int i = mesh.AddMaterial(md.material, md.name.c_str());
    mesh.MaterialTexture(i, GE_SLOT_DIFFUSE) = texture(md.diffuse);
    mesh.MaterialTexture(i, GE_SLOT_LIGHTMAP) = texture(md.lightmap);
  }
  for (const SubmeshData& sd : m_submeshes) {
    geSubmesh& sm = mesh.AddSubmesh(sd.name.c_str());
    sm.vertexCount = (int)sd.vertices.size();
    sm.vertices.resize(sd.vertices.size() * 32);
    for (size_t i = 0; i < sd.vertices.size(); ++i) {
      const Vertex& v = sd.vertices[i];
      const float f[8] = {v.position.x, v.position.y, v.position.z, v.normal.x,
                          v.normal.y,   v.normal.z,   v.u,          v.v};
      // Eight floats of 4 bytes make the 32-byte stride: position, normal, u, v. Vertex 2 starts
      // at byte 64.
      std::memcpy(sm.vertices.data() + i * 32, f, 32);
    }
    sm.parts.resize(sd.parts.size());
    sm.partCount = (int)sd.parts.size();
    for (size_t p = 0; p < sd.parts.size(); ++p) {
      mesh.BindPart(sm.parts[p], sd.parts[p].material);
      sm.parts[p].indices = sd.parts[p].indices;
      sm.parts[p].indexCount = (int)sd.parts[p].indices.size();
      sm.drawOrder.push_back((uint16_t)p);
    }
  }
  mesh.ComputeBounds();
  return mesh;
}

bool MeshBuilder::Write(const std::string& path) {
  geMesh& mesh = Build();
  geFile file;
  if (!file.Open(path.c_str(), geFile::kWrite | geFile::kCreate, 0)) return false;
  // The sections go out in this order, and the first failure skips the rest; the file is closed
  // either way.
  const bool ok = mesh.WriteVersion(&file) && mesh.WriteHeader(&file) && mesh.WriteMaterials(&file) &&
                  mesh.WriteMeshes(&file);
  file.Close();
  return ok;
}

}  // namespace meshwrite
