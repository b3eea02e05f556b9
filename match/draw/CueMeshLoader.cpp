/*
 * Supplies cue sticks with their meshes by answering the cue mesh link with one loader owned here.
 * Load reads butt, shaft and shadow through LoadMesh and wraps them in a CueMeshesDX, which then
 * owns them. The link is given a raw pointer, so it is cleared before the loader behind it is
 * replaced or destroyed.
 */
#include "match/draw/CueMeshLoader.h"

#include <cstdio>
#include <memory>

#include "engine/log/geMessageLogger.h"
#include "engine/mesh/geMeshDX.h"
#include "match/draw/CueMeshesDX.h"

namespace {

std::unique_ptr<CueMeshLoader> s_loader;

}  // namespace

void InstallCueDrawing(geDisplay* display, const CueDrawHooks& hooks) {
  InstallLink<CueMeshLink>(nullptr);
  s_loader = std::make_unique<CueMeshLoader>(display, hooks);
  InstallLink<CueMeshLink>(s_loader.get());
}

geDisplay* CueDrawingDisplay() { return s_loader ? s_loader->Display() : nullptr; }

void UninstallCueDrawing() {
  InstallLink<CueMeshLink>(nullptr);
  s_loader.reset();
}

// The hook wins over the engine mesh, and with neither hook nor display the result is null.
// Ownership passes to the caller, so a mesh from the hook must be one that can be deleted.
geMeshDX* CueMeshLoader::LoadMesh(const char* file, const char* archive) {
  const float scale = m_hooks.meshScale ? m_hooks.meshScale() : 1.0f / 1.125f;
  geMeshDX* mesh = nullptr;
  if (m_hooks.createMesh) {
    mesh = m_hooks.createMesh(file, "art/cues", archive, scale);
  } else if (m_display != nullptr) {
    mesh = new geMeshDX(m_display);
    if (!mesh->Load(file, "art/cues", archive, 2, false, scale, nullptr)) {
      delete mesh;
      mesh = nullptr;
    }
  }
  if (mesh) CueMeshesDX::FlipV(mesh);
  return mesh;
}

CueStickMeshes* CueMeshLoader::Load(const char* butt, const char* shaft, char* failed, int failedSize) {
  if (m_hooks.meshLoading) m_hooks.meshLoading(true);
  char file[96], archive[96];
  geMeshDX* parts[3] = {};
  bool ok = true;
  // A butt named oak is read as oak_butt.DAE from oak.ark. The first failure ends the loop and
  // leaves the later parts null, which delete accepts.
  for (int i = 0; i < 3 && ok; ++i) {
    if (i == 2) {
      std::snprintf(file, sizeof(file), "cue_shadow.DAE");
      std::snprintf(archive, sizeof(archive), "cueshadow.ark");
    } else {
      const char* base = i == 0 ? butt : shaft;
      std::snprintf(file, sizeof(file), "%s_%s.DAE", base, i == 0 ? "butt" : "shaft");
      std::snprintf(archive, sizeof(archive), "%s.ark", base);
    }
    parts[i] = LoadMesh(file, archive);
    if (!parts[i]) {
      std::snprintf(failed, (size_t)failedSize, "%s", file);
      ok = false;
    }
  }
  if (m_hooks.meshLoading) m_hooks.meshLoading(false);
  if (!ok) {
    for (geMeshDX* m : parts) delete m;
    return nullptr;
  }
  return new CueMeshesDX(m_display, m_hooks, parts[0], parts[1], parts[2]);
}

double CueMeshLoader::LightHeight() { return m_hooks.lightHeight ? m_hooks.lightHeight() : 60.0; }
