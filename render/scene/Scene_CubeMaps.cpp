// The room's cube maps: rendered from the table's middle once per device
// restore, for the balls ("sceneEnv", "specEnv") and the bump meshes
// ("environment"). The depth buffer they are drawn with lives only while
// they are drawn.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/display/geDisplayD3D.h"
#include "engine/image/geImageLevels.h"
#include "engine/log/geMessageLogger.h"
#include "platform/gfx/gfxCubeTexture.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxSurface.h"
#include "render/LoadScene.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneLighting.h"
#include "render/table/PoolTable.h"

// Builds a row-vector view looking from centre along the face's axis: that axis becomes depth, up
// cross depth the first column and depth cross that the second. The last row moves centre to the
// origin, so on face 0 a point five units along +x from it lands at depth 5. face indexes the
// tables unchecked and must be 0 to 5.
gfxMatrix CubeFaceView(int face, const float centre[3]) {
  static const float kDir[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  // The y faces need an up along z: an up along y would be parallel to the view axis, and the zero
  // cross product would be divided by its zero length.
  static const float kUp[6][3] = {{0, 1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}};
  const float* z = kDir[face];
  const float* up = kUp[face];
  float x[3] = {up[1] * z[2] - up[2] * z[1], up[2] * z[0] - up[0] * z[2], up[0] * z[1] - up[1] * z[0]};
  const float len = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
  for (float& c : x) c /= len;
  const float y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]};
  gfxMatrix v{};
  for (int r = 0; r < 3; ++r) {
    v.m[r][0] = x[r];
    v.m[r][1] = y[r];
    v.m[r][2] = z[r];
  }
  const float* e = centre;
  v.m[3][0] = -(e[0] * x[0] + e[1] * x[1] + e[2] * x[2]);
  v.m[3][1] = -(e[0] * y[0] + e[1] * y[1] + e[2] * y[2]);
  v.m[3][2] = -(e[0] * z[0] + e[1] * z[1] + e[2] * z[2]);
  v.m[3][3] = 1.0f;
  return v;
}

namespace {

// Draws six faces of a cube map with draw(face view); restores the device after.
template <typename Draw>
void RenderFaces(geDisplayD3D* d, gfxCubeTexture* cube, gfxSurface* depth, const float centre[3],
                 uint32_t clear, Draw draw) {
  // The device hands out its current target and depth with a reference each, so both are released
  // below once they are bound again.
  gfxDevice* dev = d->GetDevice();
  gfxSurface* oldTarget = nullptr;
  gfxSurface* oldDepth = nullptr;
  dev->GetRenderTarget(0, &oldTarget);
  dev->GetDepthStencilSurface(&oldDepth);
  if (depth) dev->SetDepthStencilSurface(depth);
  const int size = Scene::CubeMapSize();
  for (int face = 0; face < 6; ++face) {
    gfxSurface* surface = nullptr;
    // A face whose surface cannot be had is skipped and the others are still drawn; with no cube
    // only the device state is put back.
    if (!cube || GFX_FAILED(cube->GetCubeMapSurface((uint32_t)face, 0, &surface))) continue;
    dev->SetRenderTarget(0, surface);
    surface->Release();
    const gfxViewport vp{0, 0, (uint32_t)size, (uint32_t)size, 0.0f, 1.0f};
    dev->SetViewport(&vp);
    // The room's draw leaves only the colour channels writable, so each face opens all four before
    // its clear.
    dev->SetRenderState(GFXRS_COLORWRITEENABLE, 0xF);
    dev->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER, clear, 1.0f, 0);
    dev->BeginScene();
    draw(CubeFaceView(face, centre));
    dev->EndScene();
  }
  dev->SetRenderTarget(0, oldTarget);
  dev->SetDepthStencilSurface(oldDepth);
  if (oldTarget) oldTarget->Release();
  if (oldDepth) oldDepth->Release();
  // The viewport goes back to the window's client area, at least one pixel each way for a window
  // without size; if the device refuses it, the display's own viewport is tried.
  geRect full{0, 0, 0, 0};
  d->GetClientSize(&full);
  const gfxViewport back{
      0,    0,   (uint32_t)std::max(1, full.right - full.left), (uint32_t)std::max(1, full.bottom - full.top),
      0.0f, 1.0f};
  if (GFX_FAILED(dev->SetViewport(&back))) {
    const gfxViewport* own = d->GetViewport();
    if (own) dev->SetViewport(own);
  }
  dev->SetRenderState(GFXRS_COLORWRITEENABLE, 0xF);
  dev->SetRenderState(GFXRS_CULLMODE, GFXCULL_CW);
}

// The lower levels of every face box-filtered on the CPU from its level 0:
// the rasteriser's own mipmap generation first builds a shader for cube
// maps (a tenth of a second of a first start) to do the same averaging.
// False when a level could not be locked.
bool BoxFilterCubeLevels(gfxCubeTexture* cube) {
  // Level 0 of every face must be final before this runs. Faces are done in turn, so a failed lock
  // can leave the earlier ones filled; RenderSceneCubeMap then has the device make the levels. A
  // map of one level returns true untouched.
  const uint32_t levels = cube->GetLevelCount();
  const uint32_t size = cube->LevelWidth(0);
  for (uint32_t face = 0; face < 6 && levels > 1; ++face) {
    gfxLockedRect locked{};
    if (GFX_FAILED(cube->LockRect(face, 0, &locked, nullptr, GFXLOCK_READONLY))) return false;
    // The rows are packed without the lock's pitch, since the filter is told only the size and
    // four bytes a pixel; the results are spread to each level's own pitch below.
    std::vector<uint8_t> first((size_t)size * size * 4);
    for (uint32_t row = 0; row < size; ++row)
      std::memcpy(first.data() + (size_t)row * size * 4,
                  static_cast<const uint8_t*>(locked.pBits) + (size_t)row * (size_t)locked.Pitch,
                  (size_t)size * 4);
    cube->UnlockRect(face, 0);
    const std::vector<geImageLevel> chain = geBuildMipChain(std::move(first), size, size, 4, levels);
    for (uint32_t level = 1; level < chain.size(); ++level) {
      const geImageLevel& l = chain[level];
      if (GFX_FAILED(cube->LockRect(face, level, &locked, nullptr, GFXLOCK_DISCARD))) return false;
      for (uint32_t row = 0; row < l.height; ++row)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + (size_t)row * (size_t)locked.Pitch,
                    l.pixels.data() + (size_t)row * l.width * 4, (size_t)l.width * 4);
      cube->UnlockRect(face, level);
    }
  }
  return true;
}

}  // namespace

// The order matters: the meshes are restored before the maps that draw them, s_cubeSize is set
// before the depth buffer reads it, and the ball map comes last because it sums the other two.
// With m_sceneCube in place only the meshes are restored. A map that cannot be created is logged,
// and the call still returns 0.
int Scene::RestoreDeviceObjects() {
  geDisplayD3D* d = D3D();
  if (!d || !d->IsDeviceReady() || !d->GetDevice()) return GE_MESH_E_FAIL;
  geMeshDX::RestoreDeviceObjects();
  if (m_specMesh) m_specMesh->RestoreDeviceObjects();
  if (m_tableLightMesh) m_tableLightMesh->RestoreDeviceObjects();
  if (m_sceneCube) return 0;
  gfxDevice* dev = d->GetDevice();
  geRect client{0, 0, 0, 0};
  d->GetClientSize(&client);
  s_cubeSize = std::min(s_cubeLimit, CubeMapSizeForView(client.bottom - client.top));
  const uint32_t size = (uint32_t)s_cubeSize;
  // One map serves the balls (which sample its level 0 only) and the bump
  // meshes' environment (which sample its mipmaps).
  const uint32_t mipped = GFXUSAGE_RENDERTARGET | GFXUSAGE_AUTOGENMIPMAP;
  if (GFX_FAILED(dev->CreateCubeTexture(size, 0, mipped, GFXFMT_A8R8G8B8, GFXPOOL_DEFAULT, &m_sceneCube))) {
    m_sceneCube = nullptr;
    geLogPrintf(g_MessageLogger, 0, 0, "Create Scene Cube Map Failed");
  }
  RenderSceneCubeMap();
  MakeSpecularCubeMap();
  MakeBallCubeMap();
  return 0;
}

// Returns true for a buffer that already exists as well, so a pass that must know whether it made
// the buffer tests m_cubeDepth first.
bool Scene::MakeCubeDepth() {
  if (m_cubeDepth) return true;
  geDisplayD3D* d = D3D();
  const uint32_t size = (uint32_t)s_cubeSize;
  if (!d || !d->GetDevice() ||
      GFX_FAILED(d->GetDevice()->CreateDepthStencilSurface(size, size, GFXFMT_D16, &m_cubeDepth))) {
    m_cubeDepth = nullptr;
    geLogPrintf(g_MessageLogger, 0, 0, "Create Scen Cube Map Z Buffer Failed");
    return false;
  }
  return true;
}

void Scene::ReleaseCubeDepth() {
  if (m_cubeDepth) m_cubeDepth->Release();
  m_cubeDepth = nullptr;
}

void Scene::MakeSpecularCubeMap() {
  geDisplayD3D* d = D3D();
  if (m_specCube || !d || !d->IsDeviceReady() || !d->GetDevice()) return;
  const uint32_t size = (uint32_t)s_cubeSize;
  if (GFX_FAILED(d->GetDevice()->CreateCubeTexture(size, 1, GFXUSAGE_RENDERTARGET, GFXFMT_A8R8G8B8,
                                                   GFXPOOL_DEFAULT, &m_specCube))) {
    m_specCube = nullptr;
    geLogPrintf(g_MessageLogger, 0, 0, "Create Scene Specular Cube Map Failed");
    return;
  }
  RenderIntoSpecularCubeMap(gfxMatrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}});
}

// The map may go only once the ball map holds its share; until then the balls read both.
// Afterwards MakeSpecularCubeMap has to run before MakeBallCubeMap, which otherwise drops the ball
// map and returns without a new one.
void Scene::ReleaseSpecularCubeMap() {
  if (!m_ballCube || !m_specCube) return;
  m_specCube->Release();
  m_specCube = nullptr;
}

// Default-pool maps have to be released before a device reset. The pointers are cleared as well,
// because RestoreDeviceObjects makes no maps while m_sceneCube is set.
int Scene::InvalidateDeviceObjects() {
  for (gfxCubeTexture** c : {&m_sceneCube, &m_specCube, &m_ballCube})
    if (*c) {
      (*c)->Release();
      *c = nullptr;
    }
  ReleaseCubeDepth();
  if (m_specMesh) m_specMesh->InvalidateDeviceObjects();
  if (m_tableLightMesh) m_tableLightMesh->InvalidateDeviceObjects();
  return geMeshDX::InvalidateDeviceObjects();
}

int Scene::DeleteDeviceObjects() {
  geMeshDX::InvalidateDeviceObjects();
  if (m_specMesh) m_specMesh->InvalidateDeviceObjects();
  if (m_tableLightMesh) m_tableLightMesh->InvalidateDeviceObjects();
  return 0;
}

// The balls add the specular map at half strength to the scene map, read by
// the same direction: summed once here, a ball pixel reads one map where it
// read two. The sum reaches 1.5 (a lamp with its highlight), more than a
// channel holds: the map keeps half of it, the shader doubles it back.
void Scene::MakeBallCubeMap() {
  if (m_ballCube) m_ballCube->Release();
  m_ballCube = nullptr;
  geDisplayD3D* d = D3D();
  if (!d || !d->GetDevice() || !m_sceneCube || !m_specCube) return;
  const uint32_t size = (uint32_t)s_cubeSize;
  gfxCubeTexture* cube = nullptr;
  if (GFX_FAILED(d->GetDevice()->CreateCubeTexture(size, 1, 0, GFXFMT_A8R8G8B8, GFXPOOL_MANAGED, &cube))) {
    geLogPrintf(g_MessageLogger, 0, 0, "Create Scene Ball Cube Map Failed: the balls read the two maps");
    return;
  }
  bool ok = true;
  for (uint32_t face = 0; face < 6 && ok; ++face) {
    gfxLockedRect scene{}, spec{}, out{};
    // All three locks are tried, and each one that succeeded is undone below even when another
    // failed. The first failed face ends the loop, and the part-filled map is released, not
    // installed.
    const bool a = GFX_SUCCEEDED(m_sceneCube->LockRect(face, 0, &scene, nullptr, GFXLOCK_READONLY));
    const bool b = GFX_SUCCEEDED(m_specCube->LockRect(face, 0, &spec, nullptr, GFXLOCK_READONLY));
    const bool c = GFX_SUCCEEDED(cube->LockRect(face, 0, &out, nullptr, GFXLOCK_DISCARD));
    ok = a && b && c;
    for (uint32_t y = 0; ok && y < size; ++y) {
      const uint8_t* s = static_cast<const uint8_t*>(scene.pBits) + (size_t)y * scene.Pitch;
      const uint8_t* h = static_cast<const uint8_t*>(spec.pBits) + (size_t)y * spec.Pitch;
      uint8_t* o = static_cast<uint8_t*>(out.pBits) + (size_t)y * out.Pitch;
      // With s 200 and h 255 the byte becomes 657 / 4 = 164; two full bytes give 767 / 4 = 191, so
      // the result always fits.
      for (uint32_t x = 0; x < size * 4; x += 4) {
        // (2s + h) / 4, rounded: half of s + h / 2.
        for (uint32_t k = 0; k < 3; ++k) o[x + k] = (uint8_t)((2u * s[x + k] + h[x + k] + 2u) / 4u);
        // Alpha carries the table's shine from the room map's clear, so it is copied without
        // halving.
        o[x + 3] = s[x + 3];
      }
    }
    if (c) cube->UnlockRect(face, 0);
    if (b) m_specCube->UnlockRect(face, 0);
    if (a) m_sceneCube->UnlockRect(face, 0);
  }
  if (!ok) {
    geLogPrintf(g_MessageLogger, 0, 0, "Scene Ball Cube Map not filled: the balls read the two maps");
    cube->Release();
    return;
  }
  m_ballCube = cube;
}

int Scene::RenderSceneCubeMap() {
  geDisplayD3D* d = D3D();
  gfxCubeTexture* cube = m_sceneCube;
  if (!d || !d->GetDevice() || !cube) return 1;
  // Only a buffer made here is released here; one that was there before stays for the code that
  // made it.
  const bool ownDepth = !m_cubeDepth && MakeCubeDepth();
  // Stays set for all six faces, so no return may be added between here and the reset below.
  m_cubePass = 1;
  gfxDevice* dev = d->GetDevice();
  dev->SetRenderState(GFXRS_ZENABLE, 1);
  dev->SetRenderState(GFXRS_ZWRITEENABLE, 1);
  dev->SetRenderState(GFXRS_CULLMODE, GFXCULL_CCW);
  dev->SetRenderState(GFXRS_LIGHTING, 0);
  // A shine of 0.5 becomes alpha 100 and 1.0 becomes 200. The mask wraps larger values: 1.5 gives
  // 300, which is kept as 44.
  const uint32_t alpha = (uint32_t)(int)(m_tableShinyness * 200.0f) & 0xFF;
  const float centre[3] = {0, 0, 0};
  PoolTable* table = g_LoadScene ? g_LoadScene->GetTableMesh() : nullptr;
  RenderFaces(d, cube, m_cubeDepth, centre, alpha << 24, [&](const gfxMatrix& view) {
    dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
    // The clear's alpha (the table's shine) stays in the map.
    dev->SetRenderState(GFXRS_COLORWRITEENABLE, 0x7);
    if (table) table->DrawWithMatrix(view);
    Render(true, true, const_cast<gfxMatrix*>(&view), -1);
    if (m_tableLightMesh) m_tableLightMesh->Render(true, true, const_cast<gfxMatrix*>(&view), -1);
  });
  dev->SetRenderState(GFXRS_ALPHAFUNC, GFXCMP_ALWAYS);
  m_cubePass = 0;
  if (ownDepth) ReleaseCubeDepth();
  // The lower levels are averaged only now, when all six faces are drawn; if a level cannot be
  // locked the device generates them.
  if (!BoxFilterCubeLevels(cube)) cube->GenerateMipSubLevels();
  return 1;
}

int Scene::RenderIntoSpecularCubeMap(const gfxMatrix& centreMatrix) {
  geDisplayD3D* d = D3D();
  if (!d || !d->GetDevice() || !m_specCube) return 1;
  const bool ownDepth = !m_cubeDepth && MakeCubeDepth();
  m_cubePass = 1;
  gfxDevice* dev = d->GetDevice();
  // As the room's map leaves it: a map made again later draws the same.
  dev->SetRenderState(GFXRS_ALPHAFUNC, GFXCMP_ALWAYS);
  dev->SetRenderState(GFXRS_ALPHATESTENABLE, 0);
  dev->SetRenderState(GFXRS_SCISSORTESTENABLE, 0);
  dev->SetRenderState(GFXRS_STENCILENABLE, 0);
  dev->SetRenderState(GFXRS_SEPARATEALPHABLENDENABLE, 0);
  dev->SetRenderState(GFXRS_BLENDOP, GFXBLENDOP_ADD);
  dev->SetRenderState(GFXRS_FILLMODE, GFXFILL_SOLID);
  dev->SetRenderState(GFXRS_FOGENABLE, 0);
  dev->SetRenderState(GFXRS_CULLMODE, GFXCULL_CCW);
  dev->SetRenderState(GFXRS_LIGHTING, 0);
  float s = scenelighting::TableLight().envBlendBallSpec;
  if (g_LoadScene) {
    const TableLightDesc* hawg = g_LoadScene->GetRoomLight(g_LoadScene->GetRoomIndex("Hawg Pen"));
    // An envBlendBallSpec of about 0.7 on the Hawg Pen light marks the older art, whichever room
    // is loaded. An s of 0.7 then becomes 0.63 in the Garage and 0.455 in the Hawg Pen; other
    // rooms keep it.
    if (hawg && std::fabs(hawg->envBlendBallSpec - 0.7f) < 0.001f) {
      geLogPrintf(g_MessageLogger, 0, 0,
                  "Scene::RenderIntoSpecularCubeMap -  tweaking spec, older art xml file");
      if (g_LoadScene->IsCurrentRoom("Garage")) s *= 0.9f;
      if (g_LoadScene->IsCurrentRoom("Hawg Pen")) s *= 0.65f;
    }
  }
  const float centre[3] = {centreMatrix.m[3][0], centreMatrix.m[3][1], centreMatrix.m[3][2]};
  // Cleared to zero, so a direction without a highlight adds nothing to the sum in
  // MakeBallCubeMap.
  RenderFaces(d, m_specCube, m_cubeDepth, centre, 0, [&](const gfxMatrix& view) {
    dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
    // With depth testing off no highlight can hide another; they blend in the order the mesh draws
    // them.
    dev->SetRenderState(GFXRS_ZENABLE, 0);
    if (m_specMesh) m_specMesh->DrawDetail(true, true, &view, s);
  });
  dev->SetRenderState(GFXRS_ALPHAFUNC, GFXCMP_ALWAYS);
  m_cubePass = 0;
  if (ownDepth) ReleaseCubeDepth();
  return 1;
}
