#pragma once
// Makes every scene mesh: picks the mesh class from the vertex type the file
// holds (specular, light-mapped or bump-mapped) and loads the file into it.
#include <cstdint>

#include "engine/math/Vector3.h"

class geDisplay;
class geMeshDX;

class MeshFactory {
 public:
  // Expected vertex type meaning "whatever the file holds".
  static constexpr int kAnyVertexType = 10;

  explicit MeshFactory(geDisplay* display) : m_display(display) {}
  virtual ~MeshFactory() = default;

  // A new mesh loaded from file (".sdx", ".ase", ".dae" in any case) in
  // folder/archive, or none; the caller owns it.
  virtual geMeshDX* CreateInstance(const char* file, const char* folder, const char* archive,
                                   int expectedType, int loadA, int loadB, float scale,
                                   const Vector3* offset);
  // A new, empty mesh of the class for the vertex type, or none.
  geMeshDX* AllocMesh(int vertexType, uint32_t sceneFlags, const char* name);

  geDisplay* Display() const { return m_display; }

 private:
  geDisplay* m_display;
};

// The frame application's factory, or none before the display exists.
extern MeshFactory* g_MeshFactory;
