/*
 * Turns a mesh file name into a loaded mesh object. CreateInstance checks the extension, probes
 * the file's vertex type with a temporary mesh, has AllocMesh make the matching class and then
 * loads the file into it. A mesh whose load fails is deleted here, so the caller gets either a
 * loaded mesh or null.
 */
#include "render/scene/MeshFactory.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/log/geMessageLogger.h"
#include "engine/mesh/geDAEMesh.h"
#include "engine/mesh/geMeshDX.h"
#include "engine/mesh/geMeshScene.h"
#include "render/scene/BumpMesh.h"
#include "render/scene/LMMesh.h"
#include "render/scene/SpecMesh.h"

MeshFactory* g_MeshFactory = nullptr;

geMeshDX* MeshFactory::AllocMesh(int vertexType, uint32_t sceneFlags, const char* name) {
  switch (vertexType) {
    case 0:
      return new SpecMesh(name, m_display, sceneFlags);
    case 3:
    case 4:
      return new LMMesh(m_display, name);
    case 7:
    case 8:
      return new BumpMesh(name, m_display, sceneFlags);
    case 1:
    // These types are known but have no class here, so they give null without the log line of the
    // default case.
    case 5:
    case 6:
      return nullptr;
    default:
      geLogPrintf(g_MessageLogger, 0, 0,
                  "MeshFactory::AllocMesh - Whut Whoa - mesh %s unknow vertext type = %d", name ? name : "",
                  vertexType);
      return nullptr;
  }
}

geMeshDX* MeshFactory::CreateInstance(const char* file, const char* folder, const char* archive,
                                      int expectedType, int loadA, int loadB, float scale,
                                      const Vector3* offset) {
  if (!file || !m_display) return nullptr;
  const char* ext = std::strrchr(file, '.');
  if (!ext) return nullptr;
  const bool sdx = std::strcmp(ext, ".sdx") == 0;
  const bool ase = std::strcmp(ext, ".ase") == 0;
  const bool dae = strcasecmp(ext, ".dae") == 0;
  if (!sdx && !ase && !dae) return nullptr;

  geMeshDX probe(m_display);
  uint32_t flags = 0;
  const int fileType = probe.ProbeFile(file, folder, archive, &flags);
  // Without a vertex type a ".sdx" ends here, while ".ase" and ".dae" go on to the text importer.
  if (fileType == GE_MESH_NO_VERTEX_TYPE && sdx) return nullptr;
  if (fileType == GE_MESH_NO_VERTEX_TYPE) {
    // Not a mesh file: the text importer builds it (a mesh of its own vertex type).
    geMeshDX* mesh = new geMeshDX(m_display);
    if (!mesh->Load(file, folder, archive, loadA, loadB != 0, scale, offset)) {
      delete mesh;
      return nullptr;
    }
    return mesh;
  }
  // An explicit expected type wins over the file's own, and a mismatch is only logged: read 3 with
  // 0 expected still makes a SpecMesh. Only kAnyVertexType takes the type from the file.
  int type = expectedType;
  if (type == kAnyVertexType) type = fileType;
  if (type != fileType)
    geLogPrintf(g_MessageLogger, 0, sdx ? 0 : 1,
                "MeshFactory::CreateInstance - mesh read not of expected type, read = %d, expected = %d",
                fileType, expectedType);
  geMeshDX* mesh = AllocMesh(type, flags, file);
  if (!mesh) return nullptr;
  // Effect meshes draw without the fixed-function format.
  const bool noFixed = type == 0 || type == 3 || type == 4 || type == 7 || type == 8;
  // An ".ase" loads with 3 whatever loadA says. AllocMesh makes only types 0, 3, 4, 7 and 8, so
  // noFixed is true by now and loadB has no effect on this path.
  if (!mesh->Load(file, folder, archive, ase ? 3 : loadA, noFixed, scale, offset)) {
    delete mesh;
    return nullptr;
  }
  return mesh;
}
