#pragma once
// The pictures, meshes and texts of one archive folder, held in memory: the
// table and room generators fill one and write it out, the movie generator
// fills one and draws from it.
#include <cstdint>
#include <string>
#include <vector>

#include "content/tools/tablemesh/SceneArt.h"

namespace sceneart {

class SceneStore {
 public:
  struct MeshEntry {
    std::string name;
    SceneMesh mesh;
    bool swapYZ;
    uint32_t flags;
    float scale;
  };

  void Picture(const std::string& name, Image picture);
  void Mesh(const std::string& name, SceneMesh mesh, bool swapYZ = false, uint32_t flags = 0,
            float scale = 1.0f);
  void Text(const std::string& name, std::string text);

  // Null when the store holds none of that name.
  const Image* FindPicture(const std::string& name) const;
  const MeshEntry* FindMesh(const std::string& name) const;
  const std::vector<MeshEntry>& Meshes() const { return m_meshes; }

  // Writes every file into dir; a file that cannot be written is named on
  // stderr after the tool's name, and the answer is false.
  bool Write(const std::string& dir, const char* tool) const;

 private:
  std::vector<std::pair<std::string, Image>> m_pictures;
  std::vector<MeshEntry> m_meshes;
  std::vector<std::pair<std::string, std::string>> m_texts;
};

}  // namespace sceneart
