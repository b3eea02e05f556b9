/*
 * Holds a mesh as submeshes of raw vertex bytes and parts with index lists, and edits, measures,
 * hit-tests, orders, writes and reads it. Vertices are untyped: StrideOf and VertexTypeOf give the
 * layout, and the position is the first three floats. Parts keep plain pointers to entries of the
 * material and name tables and copies of texture pointers, so the three tables share one index and
 * must be filled before parts are bound. For the same reason ReadMaterials has to run before
 * ReadGeometry, which checks the file's indices against them.
 */
#include "engine/mesh/geMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/anim/geAnim.h"
#include "engine/files/geFile.h"
#include "engine/image/geTexture.h"
#include "engine/log/geMessageLogger.h"
#include "engine/mesh/geMeshStream.h"
#include "engine/strings/geStrings.h"

namespace {

// Longest counted string the reader accepts, its zero included.
constexpr uint32_t kMaxString = 260;

const char* DiffuseName(const gePart& part) {
  const geTexture* t = part.textures[GE_SLOT_DIFFUSE];
  return t ? t->m_fileName : nullptr;
}

// One alpha part is enough to make the whole submesh count as alpha, which decides its group in
// SortSubmeshes.
bool SubmeshHasAlpha(const geSubmesh& sm) {
  for (const gePart& p : sm.parts)
    if (geMesh::IsAlphaTextureName(DiffuseName(p))) return true;
  return false;
}

bool SubmeshHasTexture(const geSubmesh& sm, const char* name) {
  for (const gePart& p : sm.parts) {
    const char* d = DiffuseName(p);
    if (d && name && std::strcmp(d, name) == 0) return true;
  }
  return false;
}

inline Vector3 VertexPosition(const geSubmesh& sm, int stride, uint32_t index) {
  Vector3 p;
  // Copied out because the byte array is untyped. There is no bounds check here, so the index must
  // already be known to lie inside the vertices.
  std::memcpy(&p, sm.vertices.data() + (size_t)index * stride, sizeof p);
  return p;
}

// The three vertex indices of triangle i of a part; false when one lies outside the submesh.
inline bool TriangleIndices(const geSubmesh& sm, const gePart& part, int i, uint32_t* ia, uint32_t* ib,
                            uint32_t* ic) {
  *ia = part.indices[(size_t)i];
  *ib = part.indices[(size_t)i + 1];
  *ic = part.indices[(size_t)i + 2];
  const uint32_t n = (uint32_t)sm.vertexCount;
  return *ia < n && *ib < n && *ic < n;
}

}  // namespace

geMesh::geMesh() = default;

geMesh::~geMesh() {
  for (geAnim* a : m_animations) delete a;
  // The names come from strdup, so they need free and not delete.
  for (char* n : m_materialNames) std::free(n);
}

void geMesh::Clear() {
  // Submeshes go first because their parts point into the tables released below. Animations,
  // transform and vertex type are kept.
  m_submeshes.clear();
  for (char* n : m_materialNames) std::free(n);
  m_materialNames.clear();
  m_materials.clear();
  m_materialTextures.clear();
  m_bounds = geMeshBounds();
  m_hitCount = 0;
}

geTexture* geMesh::LoadMaterialTexture(const char*) { return nullptr; }

void geMesh::ReleaseTextureReference(geTexture*) {}

// The mark is an underscore at the start of the last path component: "textures/_glass.tga" is
// alpha, "_dir/wood.tga" is not. A null name counts as opaque.
bool geMesh::IsAlphaTextureName(const char* name) {
  if (!name) return false;
  const char* base = name;
  for (const char* p = name; *p; ++p)
    if (*p == '/' || *p == '\\') base = p + 1;
  return base[0] == '_';
}

void geMesh::SetTransform(const geMatrix43& m) {
  m_transform = m;
  m_transformSet = true;
}

void geMesh::SetSubmeshMatrix(const geMatrix43& m, int submesh) {
  if (submesh >= 0 && submesh < SubmeshCount()) m_submeshes[(size_t)submesh].matrix = m;
}

void geMesh::GetTransform44(float out[4][4]) const { geMatrix43To44(out, m_transform); }

void geMesh::ApplyAnimation(float time) {
  // Each animation is told its own position in the list; null entries are skipped but keep their
  // number.
  for (size_t i = 0; i < m_animations.size(); ++i)
    if (m_animations[i]) m_animations[i]->Update(time, (int)i);
}

int geMesh::AddMaterial(const geMeshMaterial& material, const char* name) {
  // Noted before push_back, which may move the table and leave the parts' pointers aimed at the
  // old one.
  const geMeshMaterial* oldBase = m_materials.data();
  const size_t oldCount = m_materials.size();
  m_materials.push_back(material);
  // Parts hold the string's own address, which stays put when the vector grows, so names need no
  // re-pointing. One entry goes into each of the three tables to keep their indices equal.
  m_materialNames.push_back(name ? strdup(name) : nullptr);
  m_materialTextures.push_back({});
  // Parts point into the material table: re-point them after it grew.
  if (oldBase != m_materials.data())
    for (geSubmesh& sm : m_submeshes)
      for (gePart& p : sm.parts)
        if (p.material >= oldBase && p.material < oldBase + oldCount)
          p.material = m_materials.data() + (p.material - oldBase);
  return (int)m_materials.size() - 1;
}

void geMesh::BindPart(gePart& part, int materialIndex) {
  // A bad index leaves the part as it was. Textures are copied at this moment, so later changes to
  // the material's slots do not reach the part.
  if (materialIndex < 0 || materialIndex >= MaterialCount()) return;
  part.material = &m_materials[(size_t)materialIndex];
  part.materialName = m_materialNames[(size_t)materialIndex];
  for (int k = 0; k < GE_MESH_TEXTURE_SLOTS; ++k)
    part.textures[k] = m_materialTextures[(size_t)materialIndex][(size_t)k];
}

geSubmesh& geMesh::AddSubmesh(const char* name) {
  m_submeshes.emplace_back();
  // The reference lasts until the submesh list next grows or is rebuilt, so it should not be held
  // across another AddSubmesh.
  geSubmesh& sm = m_submeshes.back();
  if (name) GE_strncpy_s(sm.name, sizeof sm.name, name, sizeof sm.name - 1);
  return sm;
}

void geMesh::SetVertexType(int vertexType) {
  m_vertexType = vertexType;
  m_stride = geMeshVertexStride(vertexType);
  // -1 stands for a format not yet chosen: the first type sets it and later calls leave it, while
  // type, stride and lighting follow each call.
  if (m_vertexFormat == -1) m_vertexFormat = geMeshVertexFormat(vertexType);
  m_lighting = geMeshVertexTypeLit(vertexType);
  m_lightingInverse = !m_lighting;
}

int geMesh::UsableVertices(const geSubmesh& sm) const {
  const int stride = StrideOf(sm);
  if (stride <= 0 || sm.vertexCount <= 0) return 0;
  // The smaller of the declared count and what the bytes can hold: 10 declared vertices of stride
  // 32 in 256 bytes give 8. Loops bounded by this cannot run past the array.
  return (int)std::min<size_t>((size_t)sm.vertexCount, sm.vertices.size() / (size_t)stride);
}

bool geMesh::DoesVertexTypeHaveNormals(int vertexType) {
  if (vertexType > 9) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "geMesh::DoesVertexTypeHaveNormals - Whut Whoa - unknow vertext type = %d", vertexType);
    return false;
  }
  // A negative type comes out as true, which is why ComputeNormals checks the lower bound itself
  // first.
  return vertexType != 1 && vertexType != 4 && vertexType != 5;
}

bool geMesh::VertsEqual(int vertexType, const void* a, const void* b) {
  if (vertexType > 9 || vertexType < 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "geMesh::VertsEqual - Whut Whoa - unknow vertext type = %d",
                vertexType);
    return false;
  }
  // Word offsets of the colour in the types that carry one.
  const int colourWord = vertexType == 1 ? 3 : vertexType == 2 ? 6 : -1;
  const int words = geMeshVertexStride(vertexType) / 4;
  const uint8_t* pa = static_cast<const uint8_t*>(a);
  const uint8_t* pb = static_cast<const uint8_t*>(b);
  for (int i = 0; i < words; ++i) {
    // Colours are compared as raw bits, since some of them read as NaN when taken for a float
    // (0xFFFFFFFF, for one) and would never equal themselves.
    if (i == colourWord) {
      uint32_t ca, cb;
      std::memcpy(&ca, pa + i * 4, 4);
      std::memcpy(&cb, pb + i * 4, 4);
      if (ca != cb) return false;
    } else {
      float fa, fb;
      std::memcpy(&fa, pa + i * 4, 4);
      std::memcpy(&fb, pb + i * 4, 4);
      // A float comparison and not a byte one: 0 and -0 match, while a NaN makes the vertices
      // differ.
      if (!(fa == fb)) return false;
    }
  }
  return true;
}

void geMesh::SetLighting(bool on) {
  // The listed types are those DoesVertexTypeHaveNormals accepts; for the others the request is
  // ignored and both flags stay.
  switch (m_vertexType) {
    case 0:
    case 2:
    case 3:
    case 6:
    case 7:
    case 8:
    case 9:
      m_lighting = on;
      m_lightingInverse = !on;
      break;
    default:
      break;
  }
}

void geMesh::Scale(float factor, bool) {
  // A factor of 1 returns before m_changed is set, so nothing is marked as modified. After any
  // other factor the stored bounds still describe the old size until ComputeBounds runs.
  if (factor == 1.0f) return;
  for (geSubmesh& sm : m_submeshes)
    for (int i = 0, n = UsableVertices(sm); i < n; ++i) {
      float* p = reinterpret_cast<float*>(sm.vertices.data() + (size_t)i * StrideOf(sm));
      p[0] *= factor;
      p[1] *= factor;
      p[2] *= factor;
    }
  m_changed = true;
}

void geMesh::Translate(const Vector3* offset, bool) {
  if (!offset) return;
  for (geSubmesh& sm : m_submeshes)
    for (int i = 0, n = UsableVertices(sm); i < n; ++i) {
      float* p = reinterpret_cast<float*>(sm.vertices.data() + (size_t)i * StrideOf(sm));
      p[0] += offset->x;
      p[1] += offset->y;
      p[2] += offset->z;
    }
  // Marks the vertices as modified; as with Scale, the bounds are not moved along.
  m_changed = true;
}

void geMesh::ComputeBounds() {
  bool any = false;
  Vector3 lo{}, hi{};
  for (geSubmesh& sm : m_submeshes) {
    const int count = UsableVertices(sm), stride = StrideOf(sm);
    // An empty submesh is passed over, so its default box cannot enter the mesh's.
    if (count <= 0) continue;
    Vector3 a = VertexPosition(sm, stride, 0), b = a;
    for (int i = 1; i < count; ++i) {
      const Vector3 p = VertexPosition(sm, stride, (uint32_t)i);
      a = {std::min(a.x, p.x), std::min(a.y, p.y), std::min(a.z, p.z)};
      b = {std::max(b.x, p.x), std::max(b.y, p.y), std::max(b.z, p.z)};
    }
    sm.bounds.minimum = a;
    sm.bounds.maximum = b;
    sm.bounds.centre = (a + b) * 0.5f;
    // Half the box diagonal: a box from 0 to 2 on each axis has centre 1, 1, 1 and radius 1.732.
    // The sphere encloses the box but need not be the tightest.
    sm.bounds.radius = (b - sm.bounds.centre).Length();
    // The first box is taken as it is. Merging it with the zeroed lo and hi would drag the origin
    // into the bounds.
    if (!any) {
      lo = a;
      hi = b;
      any = true;
    } else {
      lo = {std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)};
      hi = {std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)};
    }
  }
  // Without a single vertex m_bounds keeps its former value.
  if (!any) return;
  m_bounds.minimum = lo;
  m_bounds.maximum = hi;
  m_bounds.centre = (lo + hi) * 0.5f;
  m_bounds.radius = (hi - m_bounds.centre).Length();
}

void geMesh::ComputeNormals() {
  for (geSubmesh& sm : m_submeshes) {
    const int type = VertexTypeOf(sm), stride = StrideOf(sm);
    // The normal occupies bytes 12 to 23, so a shorter stride would let it run into the next
    // vertex.
    if (type < 0 || type > 9 || !DoesVertexTypeHaveNormals(type) || stride < 24) continue;
    for (gePart& part : sm.parts)
      for (int i = 0; i + 2 < part.indexCount; i += 3) {
        uint32_t ia, ib, ic;
        if (!TriangleIndices(sm, part, i, &ia, &ib, &ic)) continue;
        const Vector3 a = VertexPosition(sm, stride, ia), b = VertexPosition(sm, stride, ib),
                      c = VertexPosition(sm, stride, ic);
        // Both edges start at b, so the normal's side follows the index order; swapping two
        // corners turns it round.
        const Vector3 u = c - b, v = a - b;
        Vector3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        n.Normalize();
        // Written, not averaged: a vertex shared by several triangles ends with the normal of the
        // last one, which gives flat shading where corners are not shared.
        for (uint32_t idx : {ia, ib, ic}) std::memcpy(sm.vertices.data() + (size_t)idx * stride + 12, &n, 12);
      }
  }
}

int geMesh::GetTriangleCount() const {
  // Summed in 64 bits so that many large parts cannot overflow before the division.
  int64_t n = 0;
  for (const geSubmesh& sm : m_submeshes)
    for (const gePart& p : sm.parts) n += p.indexCount;
  return (int)(n / 3);
}

// Tests the triangles against a ray given in the vertices' own coordinates; neither the mesh
// transform nor the submesh matrix is applied. Hits are stored in mesh order, not by distance, so
// a caller after the nearest one must compare them.
bool geMesh::Intersect(const Vector3& origin, const Vector3& direction) {
  m_hitCount = 0;
  for (size_t s = 0; s < m_submeshes.size(); ++s) {
    const geSubmesh& sm = m_submeshes[s];
    const int stride = StrideOf(sm);
    if (stride <= 0) continue;
    for (size_t pi = 0; pi < sm.parts.size(); ++pi) {
      const gePart& part = sm.parts[pi];
      for (int i = 0; i + 2 < part.indexCount; i += 3) {
        uint32_t ia, ib, ic;
        if (!TriangleIndices(sm, part, i, &ia, &ib, &ic)) continue;
        const Vector3 a = VertexPosition(sm, stride, ia), b = VertexPosition(sm, stride, ib),
                      c = VertexPosition(sm, stride, ic);
        float t, u, v;
        if (!geRayTriangle(c, b, direction, origin, a, &t, &u, &v)) continue;
        geMeshHit& h = m_hits[m_hitCount++];
        h.submesh = (int)s;
        h.part = (int)pi;
        // Counts triangles within the part: indices 6 to 8 are triangle 2.
        h.triangle = i / 3;
        h.centroid[0] = (a.x + b.x + c.x) / 3.0f;
        h.centroid[1] = (a.y + b.y + c.y) / 3.0f;
        h.centroid[2] = (a.z + b.z + c.z) / 3.0f;
        h.distance = t;
        h.u = u;
        h.v = v;
        // Checked right after storing, before another hit could run past the fixed array.
        // Triangles after that are not tested.
        if (m_hitCount == GE_MESH_MAX_HITS) return true;
      }
    }
  }
  return m_hitCount > 0;
}

// Compares the full stored name, case included, and returns the first match. The pointer refers
// into the mesh and lasts no longer than the part does.
gePart* geMesh::FindPart(const char* text) {
  if (!text) return nullptr;
  for (geSubmesh& sm : m_submeshes)
    for (gePart& p : sm.parts) {
      const char* d = DiffuseName(p);
      if (d && std::strcmp(d, text) == 0) return &p;
    }
  return nullptr;
}

int geMesh::DrawSubset(gePart*, geSubmesh*) { return 0; }

int geMesh::BeginDraw() { return 0; }

int geMesh::BeginSubmesh(geSubmesh*) { return 0; }

int geMesh::BuildMaterials() { return GE_MESH_E_FAIL; }

int geMesh::BuildGeometry(int) { return GE_MESH_E_FAIL; }

// Puts opaque submeshes first, from the mesh centre outwards, then alpha ones from the outside in,
// since blending needs what lies behind to be drawn already. The order depends on the mesh centre,
// not on a viewer. Submesh numbers noted earlier, such as those in m_hits, no longer apply
// afterwards.
void geMesh::SortSubmeshes(const char* const* names, int nameCount) {
  if (m_submeshes.size() < 2) return;
  // A radius of -1 marks bounds not computed yet; the distances below need them.
  if (m_bounds.radius == -1.0f) ComputeBounds();
  auto logList = [](const std::vector<geSubmesh>& list) {
    for (const geSubmesh& sm : list) {
      const char* d = sm.parts.empty() ? nullptr : DiffuseName(sm.parts[0]);
      geLogPrintf(g_MessageLogger, 0, 5, "%s", d ? d : "");
    }
  };
  geLogPrintf(g_MessageLogger, 0, 5, "Before reorder **********");
  logList(m_submeshes);

  std::vector<geSubmesh> opaque, alpha, empty;
  // Each submesh is moved into exactly one list, leaving hollow entries behind until m_submeshes
  // is cleared and refilled at the end.
  for (geSubmesh& sm : m_submeshes) {
    if (sm.parts.empty())
      empty.push_back(std::move(sm));
    else if (SubmeshHasAlpha(sm))
      alpha.push_back(std::move(sm));
    else
      opaque.push_back(std::move(sm));
  }
  const Vector3 centre = m_bounds.centre;
  auto distance = [&](const geSubmesh& sm) {
    const float r = sm.bounds.radius;
    // Measures to the point r further along each axis than the submesh's centre, so size counts
    // too: centred on the mesh with r = 2 it gives 3.46, not 0.
    return (sm.bounds.centre + Vector3{r, r, r} - centre).Length();
  };
  // A stable sort keeps equal distances in their former order, so repeated runs agree.
  std::stable_sort(opaque.begin(), opaque.end(),
                   [&](const geSubmesh& a, const geSubmesh& b) { return distance(a) < distance(b); });
  std::stable_sort(alpha.begin(), alpha.end(),
                   [&](const geSubmesh& a, const geSubmesh& b) { return distance(a) > distance(b); });
  geLogPrintf(g_MessageLogger, 0, 5, "sorted opaque **********");
  logList(opaque);
  geLogPrintf(g_MessageLogger, 0, 5, "sorted alpha **********");
  logList(alpha);

  // Submeshes named first are drawn last.
  std::vector<std::vector<geSubmesh>> moved((size_t)std::max(nameCount, 0));
  for (int n = 0; n < nameCount; ++n) {
    if (!names || !names[n]) continue;
    // The index does not advance after an erase, because the next submesh has slid into place i. A
    // submesh taken here is gone from alpha, so the first name it matches decides.
    for (size_t i = 0; i < alpha.size();) {
      if (SubmeshHasTexture(alpha[i], names[n])) {
        geLogPrintf(g_MessageLogger, 0, 4, "%s reorder", names[n]);
        moved[(size_t)n].push_back(std::move(alpha[i]));
        alpha.erase(alpha.begin() + (ptrdiff_t)i);
      } else {
        ++i;
      }
    }
  }
  // Walks the names backwards: for names A, B the alpha list ends with B's submeshes and then A's.
  for (int n = nameCount - 1; n >= 0; --n)
    for (geSubmesh& sm : moved[(size_t)n]) alpha.push_back(std::move(sm));
  geLogPrintf(g_MessageLogger, 0, 5, "sorted alpha after explicit texure names **********");
  logList(alpha);

  // Submeshes without parts draw nothing; they go last so every submesh stays in the mesh.
  m_submeshes.clear();
  for (auto* list : {&opaque, &alpha, &empty})
    for (geSubmesh& sm : *list) m_submeshes.push_back(std::move(sm));
}

// Rebuilds a submesh's draw order in three passes: opaque parts, alpha parts not named, then named
// alpha parts in the order of the names. Here the last name is drawn last, the reverse of
// SortSubmeshes. The returned array belongs to the submesh and lasts until its order changes
// again.
const uint16_t* geMesh::SetPartOrder(int submesh, const char* const* names, int nameCount) {
  if (submesh < 0 || submesh >= SubmeshCount()) return nullptr;
  geSubmesh& sm = m_submeshes[(size_t)submesh];
  std::vector<uint16_t> order;
  // Starting from the present order keeps the relative order inside each group. Entries beyond the
  // part list are dropped, and an empty order stays empty.
  std::vector<uint16_t> current = sm.drawOrder;
  auto matchesAny = [&](const char* d) {
    for (int n = 0; n < nameCount; ++n)
      if (names && names[n] && d && std::strcmp(d, names[n]) == 0) return true;
    return false;
  };
  for (uint16_t pos : current)
    if (pos < sm.parts.size() && !IsAlphaTextureName(DiffuseName(sm.parts[pos]))) order.push_back(pos);
  for (uint16_t pos : current)
    if (pos < sm.parts.size() && IsAlphaTextureName(DiffuseName(sm.parts[pos])) &&
        !matchesAny(DiffuseName(sm.parts[pos])))
      order.push_back(pos);
  // One pass per name, so a name given twice would enter its parts twice; the names should be
  // distinct.
  for (int n = 0; n < nameCount; ++n)
    for (uint16_t pos : current) {
      const char* d = pos < sm.parts.size() ? DiffuseName(sm.parts[pos]) : nullptr;
      if (IsAlphaTextureName(d) && names && names[n] && std::strcmp(d, names[n]) == 0) order.push_back(pos);
    }
  sm.drawOrder = order;
  return sm.drawOrder.data();
}

// ---- file format ----

bool geMesh::WriteBytes(geFile* file, const void* data, size_t count) {
  // Nothing to write succeeds even without a file; otherwise a short write counts as failure.
  if (count == 0) return true;
  return file && file->Write(data, (int)count) == (int)count;
}

bool geMesh::WriteU32(geFile* file, uint32_t v) {
  // Splits the value low byte first whatever the machine's own order: 260 is written as 4, 1, 0,
  // 0.
  const uint8_t b[4] = {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)};
  return WriteBytes(file, b, 4);
}

bool geMesh::WriteCountedString(geFile* file, const char* text) {
  // Null is a lone zero length, while an empty string has length 1 for its terminator, so the two
  // stay distinct when read back.
  if (!text) return WriteU32(file, 0);
  const uint32_t len = (uint32_t)std::strlen(text) + 1;
  // The length is followed by a zero word that ReadCountedString skips: "ab" becomes 3, 0 and
  // three bytes, 11 in all.
  return WriteU32(file, len) && WriteU32(file, 0) && WriteBytes(file, text, len);
}

bool geMesh::WriteVersion(geFile* file) { return WriteU32(file, GE_MESH_VERSION); }

bool geMesh::WriteHeader(geFile* file) {
  return WriteU32(file, (uint32_t)m_vertexType) && WriteU32(file, m_headerFlags);
}

bool geMesh::WriteMaterials(geFile* file) {
  bool ok = WriteU32(file, (uint32_t)m_materials.size());
  for (size_t i = 0; i < m_materials.size(); ++i) {
    // Once a write fails, ok stays false and the remaining writes are skipped while the loops run
    // out.
    ok = ok && WriteBytes(file, &m_materials[i], sizeof(geMeshMaterial));
    ok = ok && WriteCountedString(file, m_materialNames[i]);
    for (int k = 0; k < GE_MESH_TEXTURE_SLOTS; ++k) {
      const geTexture* t = m_materialTextures[i][(size_t)k];
      ok = ok && WriteCountedString(file, t ? t->m_fileName : nullptr);
    }
  }
  return ok;
}

bool geMesh::WriteMeshes(geFile* file) {
  // A pointer missing from its table is logged and written as index 0, which keeps the record's
  // length right.
  auto notFound = []() {
    geLogPrintf(g_MessageLogger, 0, 0,
                "geMeshDX::WriteMeshes - Whut Whoa - element not found in resource array");
    return 0u;
  };
  bool ok = WriteU32(file, (uint32_t)m_submeshes.size());
  for (const geSubmesh& sm : m_submeshes) {
    const uint32_t partCount = (uint32_t)sm.parts.size();
    ok = ok && WriteU32(file, partCount);
    // The layout must match ReadGeometry step for step: a submesh without parts is just its zero
    // count, and one without vertices stops after its header.
    if (partCount == 0) continue;
    const int vertexCount = UsableVertices(sm);
    ok = ok && WriteBytes(file, sm.name, sizeof sm.name) && WriteU32(file, (uint32_t)VertexTypeOf(sm)) &&
         WriteU32(file, (uint32_t)vertexCount);
    if (vertexCount == 0) continue;
    ok = ok && WriteBytes(file, sm.vertices.data(), (size_t)vertexCount * StrideOf(sm));
    ok = ok && WriteBytes(file, &sm.matrix, sizeof sm.matrix);
    std::vector<uint16_t> order = sm.drawOrder;
    // Padded or cut to the part count, because the reader takes exactly that many entries.
    order.resize(partCount, 0);
    for (const gePart& part : sm.parts) {
      // The whole draw order is repeated before each part; the reader overwrites it each time, so
      // the last copy is the one that stays.
      ok = ok && WriteBytes(file, order.data(), order.size() * 2);
      ok = ok && WriteU32(file, (uint32_t)part.indexCount);
      uint32_t materialIndex;
      if (part.material >= m_materials.data() && part.material < m_materials.data() + m_materials.size())
        materialIndex = (uint32_t)(part.material - m_materials.data());
      else
        materialIndex = notFound();
      uint32_t nameIndex = (uint32_t)-1;
      for (size_t i = 0; i < m_materialNames.size() && nameIndex == (uint32_t)-1; ++i)
        if (m_materialNames[i] == part.materialName) nameIndex = (uint32_t)i;
      if (nameIndex == (uint32_t)-1) nameIndex = notFound();
      ok = ok && WriteU32(file, materialIndex) && WriteU32(file, nameIndex);
      for (int k = 0; k < GE_MESH_TEXTURE_SLOTS; ++k) {
        uint32_t ti = (uint32_t)-1;
        for (size_t i = 0; i < m_materialTextures.size() && ti == (uint32_t)-1; ++i)
          if (m_materialTextures[i][(size_t)k] == part.textures[k]) ti = (uint32_t)i;
        if (ti == (uint32_t)-1) ti = notFound();
        ok = ok && WriteU32(file, ti);
      }
      std::vector<uint32_t> idx = part.indices;
      idx.resize((size_t)part.indexCount, 0);
      ok = ok && WriteBytes(file, idx.data(), idx.size() * 4);
    }
  }
  return ok;
}

uint32_t geMesh::ReadVersion(geMeshStream& in) {
  // Stays 0 when the stream is too short, so the caller sees version 0 and not a separate error.
  uint32_t v = 0;
  in.ReadU32(&v);
  return v;
}

int geMesh::ReadHeader(geMeshStream& in, uint32_t* flags) {
  uint32_t type = GE_MESH_NO_VERTEX_TYPE, f = 0;
  if (!in.ReadU32(&type) || !in.ReadU32(&f)) return GE_MESH_NO_VERTEX_TYPE;
  // Written after both words have arrived; on failure the caller's flags keep their value.
  if (flags) *flags = f;
  return (int)type;
}

bool geMesh::ReadCountedString(geMeshStream& in, char* out, bool* present) {
  // The caller's buffer must hold kMaxString bytes. It starts empty and absent, so a true result
  // with present false means the string was stored as null.
  out[0] = 0;
  *present = false;
  uint32_t len = 0;
  if (!in.ReadU32(&len)) return false;
  if (len == 0) return true;
  // Tested before reading, since the length comes from the file and the buffer is fixed.
  if (len > kMaxString) {
    geLogPrintf(g_MessageLogger, 0, 0, "geMesh::ReadMaterials - string of %u bytes is longer than %u", len,
                kMaxString);
    return false;
  }
  // Skips the zero word that WriteCountedString puts after the length.
  if (!in.Skip(4) || !in.Read(out, len)) return false;
  out[len - 1] = 0;  // the stored zero, enforced
  *present = true;
  return true;
}

int geMesh::ReadMaterials(geMeshStream& in) {
  uint32_t count = 0;
  if (!in.ReadU32(&count)) {
    geLogPrintf(g_MessageLogger, 0, 0, "geMesh::ReadMaterials - damaged mesh file: no material count");
    return GE_MESH_E_FAIL;
  }
  // Each material takes its record and nine string lengths at least.
  if ((uint64_t)count * (sizeof(geMeshMaterial) + 9 * 4) > in.Left()) {
    geLogPrintf(g_MessageLogger, 0, 0, "geMesh::ReadMaterials - %u materials do not fit the file", count);
    return GE_MESH_E_FAIL;
  }
  // Sized once for the whole list, so the addresses ReadGeometry later takes from it stay put.
  // Parts bound to the old table would be left dangling; their submeshes have to be replaced.
  m_materials.assign(count, geMeshMaterial{});
  for (char* n : m_materialNames) std::free(n);
  m_materialNames.assign(count, nullptr);
  m_materialTextures.assign(count, {});
  auto damaged = []() {
    geLogPrintf(g_MessageLogger, 0, 0, "geMesh::ReadMaterials - damaged mesh file: material block cut short");
    return GE_MESH_E_FAIL;
  };
  char text[kMaxString];
  for (uint32_t i = 0; i < count; ++i) {
    bool present = false;
    // A failure here keeps the entries read so far; their names are released by Clear or the
    // destructor.
    if (!in.Read(&m_materials[i], sizeof(geMeshMaterial)) || !ReadCountedString(in, text, &present))
      return damaged();
    if (present) m_materialNames[i] = strdup(text);
    for (int k = 0; k < GE_MESH_TEXTURE_SLOTS; ++k) {
      if (!ReadCountedString(in, text, &present)) return damaged();
      if (!present) continue;
      char full[520];
      GE_snprintf(full, sizeof full, "%s%s", m_texturePrefix, text);
      // The result is stored as it comes, so a null from the loader leaves the slot empty without
      // failing the read.
      m_materialTextures[i][(size_t)k] = LoadMaterialTexture(full);
    }
  }
  return 0;
}

// Exchanges y and z in each vertex vector: (1, 2, 3) becomes (1, 3, 2). That mirrors the mesh and
// would turn its triangles inside out, so the last two corners of each are exchanged as well: 0,
// 1, 2 becomes 0, 2, 1.
void geMesh::SwapAxes(geSubmesh& sm) {
  // Float offsets of the vectors to turn from (x, y, z) to (x, z, y).
  int vectors[4] = {0, -1, -1, -1};
  int n = 1;
  const int type = VertexTypeOf(sm);
  if (DoesVertexTypeHaveNormals(type)) vectors[n++] = 3;
  // These two types carry further vectors at floats 8 and 11, which must turn with the position
  // and normal.
  if (type == 7 || type == 8) {
    vectors[n++] = 8;
    vectors[n++] = 11;
  }
  for (int i = 0, count = UsableVertices(sm); i < count; ++i) {
    float* v = reinterpret_cast<float*>(sm.vertices.data() + (size_t)i * StrideOf(sm));
    for (int k = 0; k < n; ++k) std::swap(v[vectors[k] + 1], v[vectors[k] + 2]);
  }
  for (gePart& p : sm.parts)
    for (int i = 0; i + 2 < p.indexCount; i += 3)
      std::swap(p.indices[(size_t)i + 1], p.indices[(size_t)i + 2]);
}

// Rebuilds the submeshes from the stream, testing each count against the bytes left before
// allocating and each index before it is used. Products are formed in 64 bits so that a huge count
// cannot wrap and slip through. Mode 3 also exchanges the axes.
int geMesh::ReadGeometry(geMeshStream& in, int mode) {
  auto damaged = [&](const char* what) {
    geLogPrintf(g_MessageLogger, 0, 0, "geMeshDX::ReadGeometry - damaged mesh file: %s", what);
    // Drops the submeshes already read, so a failed load leaves none half filled; the material
    // tables stay.
    m_submeshes.clear();
    return GE_MESH_E_FAIL;
  };
  uint32_t count = 0;
  if (!in.ReadU32(&count)) return damaged("submesh count missing");
  if ((uint64_t)count * 4 > in.Left()) return damaged("submesh count past the end");
  m_submeshes.clear();
  m_submeshes.resize(count);
  const uint32_t materials = (uint32_t)m_materials.size();
  for (uint32_t s = 0; s < count; ++s) {
    geSubmesh& sm = m_submeshes[s];
    uint32_t partCount = 0;
    if (!in.ReadU32(&partCount)) return damaged("part count missing");
    // The empty submesh keeps its place, so later ones keep their numbers.
    if (partCount == 0) continue;
    // Every part entry carries the draw order and 44 bytes besides.
    if (partCount > 0xFFFF || (uint64_t)partCount * (2ull * partCount + 44) > in.Left())
      return damaged("part count past the end");
    sm.partCount = (int)partCount;
    sm.parts.resize(partCount);
    sm.drawOrder.resize(partCount);
    // File order serves as the draw order for a submesh without vertices, which carries no stored
    // one.
    for (uint32_t p = 0; p < partCount; ++p) sm.drawOrder[p] = (uint16_t)p;
    uint32_t type = 0, vertexCount = 0;
    if (!in.Read(sm.name, sizeof sm.name) || !in.ReadU32(&type) || !in.ReadU32(&vertexCount))
      return damaged("submesh header cut short");
    // The name is a fixed-size field from the file and may lack its terminator.
    sm.name[sizeof sm.name - 1] = 0;
    if (type > 9) return damaged("unknown vertex type");
    // Called for its stride, but it also sets the mesh-wide type and lighting, which end up as the
    // last submesh with parts left them.
    SetVertexType((int)type);
    sm.vertexType = (int)type;
    sm.stride = m_stride;
    if (vertexCount == 0) continue;
    if ((uint64_t)vertexCount * sm.stride > in.Left()) return damaged("vertex count past the end");
    sm.vertexCount = (int)vertexCount;
    sm.vertices.resize((size_t)vertexCount * sm.stride);
    if (!in.Read(sm.vertices.data(), sm.vertices.size()) || !in.Read(&sm.matrix, sizeof sm.matrix))
      return damaged("vertices cut short");
    for (uint32_t p = 0; p < partCount; ++p) {
      gePart& part = sm.parts[p];
      if (!in.Read(sm.drawOrder.data(), (size_t)partCount * 2)) return damaged("draw order cut short");
      uint32_t indexCount = 0, materialIndex = 0, nameIndex = 0, textureIndex[GE_MESH_TEXTURE_SLOTS];
      if (!in.ReadU32(&indexCount) || !in.ReadU32(&materialIndex) || !in.ReadU32(&nameIndex))
        return damaged("part header cut short");
      for (uint32_t& t : textureIndex)
        if (!in.ReadU32(&t)) return damaged("part header cut short");
      // Tested before the addresses are taken below. With an empty material table any part is
      // refused.
      if (materialIndex >= materials || nameIndex >= materials) return damaged("material index out of range");
      for (uint32_t t : textureIndex)
        if (t >= materials) return damaged("texture index out of range");
      if ((uint64_t)indexCount * 4 > in.Left()) return damaged("index count past the end");
      part.indexCount = (int)indexCount;
      part.indices.resize(indexCount);
      if (!in.Read(part.indices.data(), (size_t)indexCount * 4)) return damaged("indices cut short");
      // Triangle loops can then index the vertices directly, and SwapAxes below may reorder
      // indices freely.
      for (uint32_t v : part.indices)
        if (v >= vertexCount) return damaged("vertex index out of range");
      part.material = &m_materials[materialIndex];
      part.materialName = m_materialNames[nameIndex];
      for (int k = 0; k < GE_MESH_TEXTURE_SLOTS; ++k)
        part.textures[k] = m_materialTextures[textureIndex[k]][(size_t)k];
    }
    // One check after the loop covers the copy that remains. It proves the range, not that each
    // part appears once.
    for (uint16_t o : sm.drawOrder)
      if (o >= partCount) return damaged("draw order entry out of range");
    // Comes last because it needs the vertices, the indices and the submesh's type in place.
    if (mode == 3) SwapAxes(sm);
  }
  return 0;
}
