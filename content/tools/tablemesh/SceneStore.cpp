/*
 * Collects named pictures, meshes and texts in insertion order, then writes them out in three
 * passes. Names are not checked for duplicates: a lookup finds the first entry, while a later
 * picture of the same name overwrites the earlier one's file.
 */
#include "content/tools/tablemesh/SceneStore.h"

#include <cstdio>
#include <utility>

namespace sceneart {

void SceneStore::Picture(const std::string& name, Image picture) {
  m_pictures.emplace_back(name, std::move(picture));
}

void SceneStore::Mesh(const std::string& name, SceneMesh mesh, bool swapYZ, uint32_t flags, float scale) {
  m_meshes.push_back({name, std::move(mesh), swapYZ, flags, scale});
}

void SceneStore::Text(const std::string& name, std::string text) {
  m_texts.emplace_back(name, std::move(text));
}

// The pointer refers into the vector, so adding another picture may invalidate it.
const Image* SceneStore::FindPicture(const std::string& name) const {
  for (const auto& p : m_pictures)
    if (p.first == name) return &p.second;
  return nullptr;
}

const SceneStore::MeshEntry* SceneStore::FindMesh(const std::string& name) const {
  for (const MeshEntry& m : m_meshes)
    if (m.name == name) return &m;
  return nullptr;
}

bool SceneStore::Write(const std::string& dir, const char* tool) const {
  bool ok = true;
  // A failure is reported and remembered, but the remaining files are still attempted.
  auto check = [&](bool written, const std::string& name) {
    if (!written) std::fprintf(stderr, "%s: cannot write %s\n", tool, name.c_str());
    ok &= written;
  };
  for (const auto& p : m_pictures) check(WriteTGA(dir + "/" + p.first, p.second), p.first);
  for (const MeshEntry& m : m_meshes)
    check(m.mesh.Write(dir + "/" + m.name, m.swapYZ, m.flags, m.scale), m.name);
  for (const auto& t : m_texts) check(WriteText(dir + "/" + t.first, t.second), t.first);
  return ok;
}

}  // namespace sceneart
