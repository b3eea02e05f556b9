#pragma once

#include "engine/mesh/geMeshScene.h"

// Importer of ".dae" text meshes. Text parsing is not supported: every input
// is refused, so only files holding the binary mesh format load.
class geDAEMesh {
 public:
  geDAEMesh();
  virtual ~geDAEMesh();
  geDAEMesh(const geDAEMesh&) = delete;
  geDAEMesh& operator=(const geDAEMesh&) = delete;

  // 0: the text was not imported.
  int Load(const char* text, int length, int a, int mode);
  geMeshScene* GetScene() { return m_scene; }

 private:
  geMeshScene* m_scene;
};
