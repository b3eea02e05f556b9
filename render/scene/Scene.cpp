/*
 * Loads a room with its highlight and table light meshes, sets them at the right height around the
 * table, and draws the room and the lamp. Load fills the object itself with the room mesh and
 * keeps the other two as owned helpers. PlaceOnFloor then shifts all three by one offset, so it
 * needs the room's vertices loaded first. For the one room with a television, Load also collects
 * thirteen pictures, which CycleTvLogo swaps in over time and the destructor releases.
 */
#include "render/scene/Scene.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/display/geDisplayD3D.h"
#include "engine/image/geTexture.h"
#include "engine/log/geMessageLogger.h"
#include "physics/table/TableData.h"
#include "platform/gfx/gfxCubeTexture.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxSurface.h"
#include "render/LoadScene.h"
#include "render/scene/MeshFactory.h"

// Both are static, so the edge and its limit are shared by every Scene.
int Scene::s_cubeSize = 512;
int Scene::s_cubeLimit = 512;

namespace {

// The file title: the name without folders and extension.
std::string FileTitle(const char* name) {
  std::string s = name ? name : "";
  const size_t slash = s.find_last_of("/\\");
  if (slash != std::string::npos) s = s.substr(slash + 1);
  const size_t dot = s.rfind('.');
  return dot == std::string::npos ? s : s.substr(0, dot);
}

// The file name of a texture without folders, case kept.
const char* BaseName(const char* path) {
  if (!path) return "";
  const char* s = std::strrchr(path, '/');
  const char* b = std::strrchr(path, '\\');
  if (b && (!s || b > s)) s = b;
  return s ? s + 1 : path;
}

}  // namespace

void Scene::SetCubeMapSize(int maxVolumeExtent) {
  // An extent of 256 gives 256, while 0 or 2048 gives 512.
  s_cubeLimit = maxVolumeExtent > 0 && maxVolumeExtent < 512 ? maxVolumeExtent : 512;
  s_cubeSize = s_cubeLimit;
}

int Scene::CubeMapSizeForView(int viewHeight) {
  // A ball, the largest mirror, rarely spans more than a quarter of the view.
  int size = 128;
  while (size < 512 && size < viewHeight / 4) size *= 2;
  return size;
}

Scene::Scene(geDisplay* display, const float brightness[3], float contrast) : LMMesh(display, "Scene") {
  for (int i = 0; i < 3; ++i) m_brightness[i] = brightness[i];
  m_contrast = contrast;
  if (geDisplayD3D* d = D3D(); d && d->GetDevice()) {
    gfxCaps caps;
    if (d->GetDevice()->GetDeviceCaps(&caps) == GFX_OK) SetCubeMapSize((int)caps.MaxVolumeExtent);
  }
}

Scene::~Scene() {
  InvalidateDeviceObjects();
  // The room's own picture goes back into the material and the parts first, since they may still
  // point at one of the logos released below.
  if (m_tvMaterial >= 0 && m_tvMaterial < MaterialCount() && m_tvTextures[0]) {
    MaterialTexture(m_tvMaterial, GE_SLOT_DIFFUSE) = m_tvTextures[0];
    MaterialTexture(m_tvMaterial, GE_SLOT_EMISSIVE) = m_tvTextures[0];
    for (geSubmesh& sm : m_submeshes)
      for (gePart& p : sm.parts)
        if (p.material == &Material(m_tvMaterial)) {
          p.textures[GE_SLOT_DIFFUSE] = m_tvTextures[0];
          p.textures[GE_SLOT_EMISSIVE] = m_tvTextures[0];
        }
  }
  // Slot 0 came with the room mesh and was not loaded here, so the release starts at 1.
  for (int i = 1; i < 13; ++i)
    if (m_tvTextures[i] && m_display) m_display->ReleaseTexture(m_tvTextures[i]);
  delete m_specMesh;
  delete m_tableLightMesh;
}

// Works on the vertices in memory, whose first three floats are the position. Each run of six
// indices is taken as two triangles of one quad, and a remainder of fewer than six is left alone.
void Scene::ScaleHighlightQuads(geMesh* mesh, float s) {
  if (!mesh) return;
  for (int si = 0; si < mesh->SubmeshCount(); ++si) {
    geSubmesh& sm = mesh->Submesh(si);
    const int stride = mesh->StrideOf(sm);
    const int usable = mesh->UsableVertices(sm);
    for (gePart& part : sm.parts) {
      for (size_t q = 0; q + 6 <= part.indices.size(); q += 6) {
        bool inRange = true;
        for (size_t k = 0; k < 6; ++k) inRange = inRange && (int)part.indices[q + k] < usable;
        // A quad with even one index past the usable vertices is skipped whole, before anything is
        // read through it.
        if (!inRange) continue;
        auto at = [&](size_t k) {
          return reinterpret_cast<float*>(sm.vertices.data() + (size_t)part.indices[q + k] * stride);
        };
        // The centre is the mean of the two triangle centroids, found before any vertex moves. For
        // a square from (0,0) to (4,4) split along its diagonal they are (8/3,4/3) and (4/3,8/3),
        // so the centre is (2,2). At s = 0.5 the corner (4,0), named once, goes to (3,1).
        float c[3] = {0, 0, 0};
        for (int t = 0; t < 2; ++t) {
          float centroid[3] = {0, 0, 0};
          for (int k = 0; k < 3; ++k)
            for (int a = 0; a < 3; ++a) centroid[a] += at(t * 3 + k)[a];
          for (int a = 0; a < 3; ++a) c[a] += centroid[a] * 0.33333334f;
        }
        for (int a = 0; a < 3; ++a) c[a] *= 0.5f;
        // A vertex named by two entries of the quad moves twice.
        for (size_t k = 0; k < 6; ++k) {
          float* v = at(k);
          for (int a = 0; a < 3; ++a) v[a] = c[a] + s * (v[a] - c[a]);
        }
      }
    }
  }
  mesh->m_changed = true;
}

bool Scene::Load(const char* roomMesh, const char* tableLightMesh, const char* specMesh, const char* archive,
                 float scale, float tableShinyness, float envBlendBallScale) {
  m_tableShinyness = tableShinyness;
  MeshFactory factory(m_display);
  // The installed factory is preferred; the local one serves when none is set, and dies with this
  // call while its meshes live on.
  MeshFactory* f = g_MeshFactory ? g_MeshFactory : &factory;
  // Type 0 asks for a SpecMesh. Without this mesh the load fails, and the room itself is not
  // tried.
  m_specMesh = f->CreateInstance(specMesh, "art/rooms", archive, 0, 3, 1, scale, nullptr);
  if (!m_specMesh) {
    geLogPrintf(g_MessageLogger, 0, 0, "Scene::Load - failed to load - %s", specMesh ? specMesh : "");
    return false;
  }
  ScaleHighlightQuads(m_specMesh, envBlendBallScale);
  // The quads were changed in memory after their load, so the device objects are dropped and made
  // again from the scaled vertices.
  m_specMesh->InvalidateDeviceObjects();
  m_specMesh->RestoreDeviceObjects();
  m_tvFlag = FileTitle(roomMesh) == "BeachHouse" ? 1 : 0;
  m_specMesh->SetLighting(false);
  // Type 4 asks for an LMMesh. A null result is no failure: the users of this mesh test for it.
  m_tableLightMesh = f->CreateInstance(tableLightMesh, "art/rooms", archive, 4, 3, 1, scale, nullptr);

  uint32_t flags = 0;
  if (ProbeFile(roomMesh, "art/rooms/", archive, &flags) != GE_MESH_NO_VERTEX_TYPE) {
    // The room loads into this object, through the base class by name because Scene::Load hides
    // it.
    if (!geMeshDX::Load(roomMesh, "art/rooms/", archive, 3, true, scale, nullptr)) {
      delete m_specMesh;
      delete m_tableLightMesh;
      // Cleared after the delete, so that the destructor does not delete them a second time.
      m_specMesh = m_tableLightMesh = nullptr;
      return false;
    }
    // The engine's load restored the buffers; the cube maps come with the room.
    RestoreDeviceObjects();
    static const char* const kGlass[] = {"_Glass.tga"};
    const bool pitStop = FileTitle(roomMesh) == "PitStop";
    SortSubmeshes(pitStop ? kGlass : nullptr, pitStop ? 1 : 0);
  }
  if (m_tvFlag) {
    for (int i = 0; i < MaterialCount(); ++i) {
      geTexture* t = MaterialTexture(i, GE_SLOT_DIFFUSE);
      if (t && t->m_fileName && std::strcmp(BaseName(t->m_fileName), "LogoTV1.tga") == 0) {
        m_tvMaterial = i;
        break;
      }
    }
    // Without the logo material m_tvMaterial stays -1, which keeps CycleTvLogo from changing
    // anything.
    if (m_tvMaterial < 0) return true;
    m_tvTextures[0] = MaterialTexture(m_tvMaterial, GE_SLOT_DIFFUSE);
    m_tvIndex = 0;
    for (int i = 1; i < 13; ++i) {
      char name[32];
      // The file numbers run one ahead of the slots: slot 1 holds LogoTV2.tga and slot 12 holds
      // LogoTV13.tga.
      std::snprintf(name, sizeof name, "LogoTV%d.tga", i + 1);
      m_tvTextures[i] = m_display->LoadTexture(name, "art/rooms/", archive, 0, false, false);
    }
  }
  return true;
}

// Takes the height from one vertex, the first of the first part that carries the floor texture, so
// the floor is assumed to be level. Height is the third float of the position.
float Scene::FindFloorHeight(const char* floorTexture) {
  if (!floorTexture || !floorTexture[0]) return 0.0f;
  for (geSubmesh& sm : m_submeshes) {
    const int stride = StrideOf(sm);
    const int usable = UsableVertices(sm);
    for (gePart& p : sm.parts) {
      geTexture* t = p.textures[GE_SLOT_DIFFUSE];
      if (!t || !t->m_fileName || strcasecmp(BaseName(t->m_fileName), floorTexture) != 0) continue;
      if (p.indices.empty() || (int)p.indices[0] >= usable) continue;
      return reinterpret_cast<const float*>(sm.vertices.data() + (size_t)p.indices[0] * stride)[2];
    }
  }
  return 0.0f;  // no floor part: the room's own origin is the floor
}

void Scene::PlaceOnFloor() {
  const RoomDesc* room = g_LoadScene ? g_LoadScene->GetRoom(g_LoadScene->GetCurrentRoomIndex()) : nullptr;
  const float f = FindFloorHeight(room ? room->floorTexture : nullptr);
  const bool pitStop = g_LoadScene && g_LoadScene->IsCurrentRoom("Pit Stop");
  // Height grows along +z: the floor goes legDepth and a little under the bed.
  const Vector3 offset{0.0f, pitStop ? -10.0f : 0.0f, (float)(-g_TableData.legDepth - f - 1.5)};
  Translate(&offset, true);
  if (m_specMesh) m_specMesh->Translate(&offset, true);
  if (m_tableLightMesh) m_tableLightMesh->Translate(&offset, true);
  m_changed = true;
}

void Scene::CycleTvLogo(uint32_t t) {
  // The unsigned difference stays right when the millisecond counter wraps round to 0. A switch
  // needs more than 10000 ms since the last one.
  if (t - m_tvLastSwitch <= 10000u) return;
  if (m_tvFlag && m_tvMaterial >= 0) {
    geTexture* tex = m_tvTextures[m_tvIndex];
    MaterialTexture(m_tvMaterial, GE_SLOT_DIFFUSE) = tex;
    MaterialTexture(m_tvMaterial, GE_SLOT_EMISSIVE) = tex;
    // Each part holds texture pointers of its own beside the material's, so both are changed to
    // the same picture.
    for (geSubmesh& sm : m_submeshes)
      for (gePart& p : sm.parts)
        if (p.material == &Material(m_tvMaterial)) {
          p.textures[GE_SLOT_DIFFUSE] = tex;
          p.textures[GE_SLOT_EMISSIVE] = tex;
        }
    // The index names the picture for the next switch and runs 0 to 12, then 0 again.
    m_tvIndex = m_tvIndex + 1 > 12 ? 0 : m_tvIndex + 1;
    if (s_redrawHook) s_redrawHook();
  }
  // The time is taken even in a room without a television.
  m_tvLastSwitch = t;
}

void Scene::DrawRoom() {
  // The usable-device check comes first because the device pointer is used below without a test.
  if (!m_visible || !DeviceUsable()) return;
  gfxDevice* dev = D3D()->GetDevice();
  dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
  dev->SetRenderState(GFXRS_SRCBLEND, GFXBLEND_SRCALPHA);
  dev->SetRenderState(GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA);
  dev->SetRenderState(GFXRS_ALPHATESTENABLE, 1);
  // Pixels with an alpha below 8 are dropped, so nearly clear texels leave no depth behind where
  // depth is written.
  dev->SetRenderState(GFXRS_ALPHAREF, 8);
  dev->SetRenderState(GFXRS_ALPHAFUNC, GFXCMP_GREATEREQUAL);
  Render(true, true, nullptr, -1);
  dev->SetRenderState(GFXRS_ALPHATESTENABLE, 0);
  dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
}

void Scene::DrawTableLight() {
  if (!m_visible || !m_tableLightMesh || !DeviceUsable()) return;
  gfxDevice* dev = D3D()->GetDevice();
  dev->SetRenderState(GFXRS_ZENABLE, 1);
  dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  m_tableLightMesh->Render(true, true, nullptr, -1);
  // Blending is left on and the alpha test off afterwards, unlike DrawRoom, which leaves both off.
  dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
  dev->SetRenderState(GFXRS_ALPHATESTENABLE, 0);
}

void (*Scene::s_redrawHook)() = nullptr;
