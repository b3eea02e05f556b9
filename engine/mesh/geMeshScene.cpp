/*
 * Holds an imported scene in memory and moves it to and from a flat binary file. Save gathers the
 * whole file in one buffer and writes it once; Read takes in the whole file, closes it and then
 * parses the copy. The two share one field order and must be changed together. Position keys,
 * m_argument and m_flags are not part of the format.
 */
#include "engine/mesh/geMeshScene.h"

#include <cstring>
#include <string>

#include "engine/files/geFile.h"
#include "engine/log/geMessageLogger.h"
#include "engine/mesh/geMeshStream.h"
#include "engine/strings/geStrings.h"

geMeshScene::geMeshScene() { GE_strcpy_s(m_name, sizeof m_name, "<none>"); }

geMeshScene::~geMeshScene() = default;

// Empties the lists only; name, version and settings stay.
void geMeshScene::Free() {
  m_objects.clear();
  m_materials.clear();
}

void geMeshScene::Scale(float factor) {
  // Only the position is scaled; the normal in elements 3 to 5 keeps its length.
  for (geSceneObject& o : m_objects)
    for (geSceneVertex& v : o.vertices) v.v[0] *= factor, v.v[1] *= factor, v.v[2] *= factor;
}

bool geMeshScene::Save(const char* path) const {
  geFile f;
  if (!path || !f.Open(path, geFile::kWrite | geFile::kCreate, 0)) return false;
  std::string out;
  auto put = [&](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
  auto put32 = [&](uint32_t v) { put(&v, 4); };
  put32(m_version);
  put(m_name, sizeof m_name);
  put(m_settings, sizeof m_settings);
  put32((uint32_t)m_materials.size());
  // Materials, vertices, faces and keys are written as raw memory, so changing one of those
  // structs changes the file format.
  put(m_materials.data(), m_materials.size() * sizeof(geSceneMaterial));
  put32((uint32_t)m_objects.size());
  for (const geSceneObject& o : m_objects) {
    put(o.name, sizeof o.name);
    put32((uint32_t)o.vertexType);
    put32((uint32_t)o.vertices.size());
    put(o.vertices.data(), o.vertices.size() * sizeof(geSceneVertex));
    put32((uint32_t)o.groups.size());
    for (const geSceneGroup& g : o.groups) {
      put32((uint32_t)g.material);
      put32((uint32_t)g.faces.size());
      put(g.faces.data(), g.faces.size() * sizeof(geSceneFace));
    }
    put(o.matrix, sizeof o.matrix);
    put32((uint32_t)o.rotationKeys.size());
    put(o.rotationKeys.data(), o.rotationKeys.size() * sizeof(geSceneRotationKey));
  }
  // A short write counts as failure, though the partly written file stays on disk.
  const bool ok = f.Write(out.data(), (int)out.size()) == (int)out.size();
  f.Close();
  return ok;
}

bool geMeshScene::Load(const char* path) {
  geFile f;
  if (!path || !f.Open(path, geFile::kRead, 3)) return false;
  return Read(&f);
}

bool geMeshScene::Read(geFile* file) {
  if (!file) return false;
  const int size = file->Size();
  std::string data(size > 0 ? (size_t)size : 0, '\0');
  const int got = size > 0 ? file->Read(data.data(), size) : 0;
  file->Close();
  // Only the bytes really read are parsed, so an empty or unreadable file fails at the first
  // field.
  geMeshStream in((const uint8_t*)data.data(), got > 0 ? (size_t)got : 0);
  // The old contents go before parsing starts, so a damaged file leaves the lists empty, not as
  // they were.
  Free();
  auto fail = [&]() {
    geLogPrintf(g_MessageLogger, 0, 0, "geMeshScene::Read - damaged scene file");
    Free();
    return false;
  };
  uint32_t count = 0;
  if (!in.ReadU32(&m_version) || !in.Read(m_name, sizeof m_name) || !in.Read(m_settings, sizeof m_settings) ||
      !in.ReadU32(&count))
    return fail();
  // The name comes from the file and may lack its terminator, so one is forced.
  m_name[sizeof m_name - 1] = 0;
  // Each count is checked against the bytes left before resizing, so a damaged one cannot ask for
  // a huge allocation. The product is 64-bit because 4,000,000 materials need 4,992,000,000 bytes,
  // which would wrap in 32 bits.
  if ((uint64_t)count * sizeof(geSceneMaterial) > in.Left()) return fail();
  m_materials.resize(count);
  if (!in.Read(m_materials.data(), count * sizeof(geSceneMaterial)) || !in.ReadU32(&count)) return fail();
  // The least an object can take: a 128-byte name, the vertex type and three counts at 4 bytes
  // each, and a 48-byte matrix, 192 in all.
  if ((uint64_t)count * (128 + 4 * 4 + 48) > in.Left()) return fail();
  m_objects.resize(count);
  for (geSceneObject& o : m_objects) {
    uint32_t type = 0, n = 0;
    if (!in.Read(o.name, sizeof o.name) || !in.ReadU32(&type) || !in.ReadU32(&n)) return fail();
    o.name[sizeof o.name - 1] = 0;
    o.vertexType = (int32_t)type;
    if ((uint64_t)n * sizeof(geSceneVertex) > in.Left()) return fail();
    o.vertices.resize(n);
    if (!in.Read(o.vertices.data(), n * sizeof(geSceneVertex)) || !in.ReadU32(&n)) return fail();
    // An empty group still takes 8 bytes, its material and its face count.
    if ((uint64_t)n * 8 > in.Left()) return fail();
    o.groups.resize(n);
    for (geSceneGroup& g : o.groups) {
      uint32_t material = 0, faces = 0;
      if (!in.ReadU32(&material) || !in.ReadU32(&faces) || (uint64_t)faces * sizeof(geSceneFace) > in.Left())
        return fail();
      g.material = (int32_t)material;
      g.faces.resize(faces);
      if (!in.Read(g.faces.data(), faces * sizeof(geSceneFace))) return fail();
    }
    if (!in.Read(o.matrix, sizeof o.matrix) || !in.ReadU32(&n) ||
        (uint64_t)n * sizeof(geSceneRotationKey) > in.Left())
      return fail();
    o.rotationKeys.resize(n);
    if (!in.Read(o.rotationKeys.data(), n * sizeof(geSceneRotationKey))) return fail();
  }
  return true;
}
