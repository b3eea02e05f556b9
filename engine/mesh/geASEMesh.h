#pragma once

#include "engine/mesh/geMeshScene.h"

// Importer of ".ase" text meshes. Text parsing is not supported: every input
// is refused, so only files holding the binary mesh format load.
class geASEMesh {
 public:
  geASEMesh();
  virtual ~geASEMesh();
  geASEMesh(const geASEMesh&) = delete;
  geASEMesh& operator=(const geASEMesh&) = delete;

  // 0: the text was not imported.
  int Load(const char* text, int length, int a, int b);
  geMeshScene* GetScene() { return m_scene; }

 private:
  geMeshScene* m_scene;
  int m_line = 0;
  int m_depth = 0;
};
