/*
 * Reads meshes from the archive, keeps their textures and device buffers, and draws them. Load
 * chooses by extension and content: a binary mesh goes through Create, a text scene through an
 * importer and CreateFromScene. Both leave the submeshes in system memory, and
 * RestoreDeviceObjects copies them into device buffers. InvalidateDeviceObjects drops those
 * buffers, so code that changes vertices calls it first and then restores. Render calls BeginDraw
 * once, then BeginSubmesh and DrawSubset for what it draws. The display may be missing or not
 * ready: loading ignores a failed restore, and drawing then does nothing.
 */
#include "engine/mesh/geMeshDX.h"

#include <strings.h>

#include <cmath>
#include <cstring>

#include "engine/anim/geAnimKeyframe.h"
#include "engine/display/geDisplay.h"
#include "engine/display/geDisplayD3D.h"
#include "engine/files/geARKMan.h"
#include "engine/files/geFile.h"
#include "engine/image/geTexture.h"
#include "engine/log/geMessageLogger.h"
#include "engine/math/QuatCurveHelpers.h"
#include "engine/math/QuatF.h"
#include "engine/mesh/geASEMesh.h"
#include "engine/mesh/geDAEMesh.h"
#include "engine/mesh/geMeshScene.h"
#include "engine/mesh/geMeshStream.h"
#include "engine/strings/geStrings.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxIndexBuffer.h"
#include "platform/gfx/gfxMath.h"
#include "platform/gfx/gfxTexture.h"
#include "platform/gfx/gfxVertexBuffer.h"

namespace {

constexpr uint32_t kReadAccess = 0x80000000u;
constexpr uint32_t kShareReadWrite = 3;

}  // namespace

// The display is borrowed, not owned, and must outlive the mesh, because the destructor returns
// textures through it. m_vertexFormat starts at -1 for no format yet; 0 means no fixed format is
// wanted, and only values above 0 are handed to the device.
geMeshDX::geMeshDX(geDisplay* display) : m_display(display) {
  m_vertexType = GE_MESH_NO_VERTEX_TYPE;
  m_vertexFormat = -1;
  m_managedBuffers = true;
  m_visible = true;
  m_detailMaterial = -1;
  m_lighting = false;
  m_lightingInverse = true;
}

// Both steps have to run here and not in the base destructor: by then virtual calls reach the base
// versions, and the base has no texture cache to release to.
geMeshDX::~geMeshDX() {
  InvalidateDeviceObjects();
  ReleaseAllTextures();
}

// Gives null when there is no display or it is of another kind, so callers test the result before
// using it.
geDisplayD3D* geMeshDX::D3D() const { return dynamic_cast<geDisplayD3D*>(m_display); }

// Asks for more than a device pointer: the device must also report that it is ready.
// RestoreDeviceObjects and Render depend on this test before they touch buffers.
bool geMeshDX::DeviceUsable() const {
  geDisplayD3D* d = D3D();
  return d && d->GetDevice() && d->IsDeviceReady();
}

// Looks in m_folder and m_archive, which ReadFile or Load must have set before materials are read.
// Null means no texture, and the slot simply stays empty.
geTexture* geMeshDX::LoadMaterialTexture(const char* name) {
  if (!m_display) return nullptr;
  return m_display->LoadTexture(name, m_folder, m_archive, m_display->m_pixelType, false, false);
}

void geMeshDX::ReleaseTextureReference(geTexture* texture) {
  if (m_display && texture) m_display->ReleaseTexture(texture);
}

// Each slot holds one reference to give back. Clearing the slot afterwards lets this run again, as
// when a failed Create is followed by the destructor, without releasing a texture twice.
void geMeshDX::ReleaseAllTextures() {
  for (auto& slots : m_materialTextures)
    for (geTexture*& t : slots) {
      ReleaseTextureReference(t);
      t = nullptr;
    }
}

// Remembers folder and archive even when the open fails, since texture loading uses them later.
// The buffer is first sized from the file and then cut to the bytes really read. An empty or
// unreadable file still returns true with an empty buffer; false means only that it could not be
// opened.
bool geMeshDX::ReadFile(const char* name, const char* folder, const char* archive,
                        std::vector<uint8_t>* out) {
  GE_strcpy_s(m_folder, sizeof m_folder, folder ? folder : "");
  GE_strcpy_s(m_archive, sizeof m_archive, archive ? archive : "");
  geFile* file = m_display && m_display->m_arkMan && name
                     ? m_display->m_arkMan->Open(name, folder, archive, kReadAccess, kShareReadWrite)
                     : nullptr;
  if (!file) return false;
  const int size = file->Size();
  out->assign(size > 0 ? (size_t)size : 0, 0);
  const int got = size > 0 ? file->Read(out->data(), size) : 0;
  out->resize(got > 0 ? (size_t)got : 0);
  file->Close();
  delete file;
  return true;
}

// Reads just the version and header, leaving geometry and materials alone. Load uses it to tell
// whether a file with a text extension really holds the binary format: GE_MESH_NO_VERTEX_TYPE
// sends it to the text importers.
int geMeshDX::ProbeFile(const char* name, const char* folder, const char* archive, uint32_t* flags) {
  std::vector<uint8_t> data;
  if (!ReadFile(name, folder, archive, &data)) return GE_MESH_NO_VERTEX_TYPE;
  geMeshStream in(data.data(), data.size());
  if (ReadVersion(in) != (uint32_t)GE_MESH_VERSION || in.Failed()) return GE_MESH_NO_VERTEX_TYPE;
  return ReadHeader(in, flags);
}

// Replaces the mesh's contents from a binary file and returns 0 on success. The file is opened and
// its version checked before anything is released, so a missing file or wrong version leaves the
// old geometry and textures in place.
int geMeshDX::Create(const char* name, const char* folder, const char* archive, int mode, bool noFixedFormat,
                     float scale, const Vector3* offset) {
  std::vector<uint8_t> data;
  if (!ReadFile(name, folder, archive, &data)) {
    geLogPrintf(g_MessageLogger, 0, 0, "geMeshDX::Create - cannot open %s", name ? name : "");
    return GE_MESH_E_FAIL;
  }
  if (noFixedFormat) m_vertexFormat = 0;
  geMeshStream in(data.data(), data.size());
  const uint32_t version = ReadVersion(in);
  if (version != (uint32_t)GE_MESH_VERSION) {
    geLogPrintf(g_MessageLogger, 0, 0, "geMeshDX::Create - version mismatch, read = %x, expected = %x",
                version, GE_MESH_VERSION);
    return GE_MESH_E_FAIL;
  }
  // A mesh read again gives back what it held: buffers, texture references, parts.
  InvalidateDeviceObjects();
  // Textures go before Clear, which does not release them: once the slot table is emptied, the
  // references could no longer be given back.
  ReleaseAllTextures();
  Clear();
  uint32_t flags = 0;
  ReadHeader(in, &flags);
  m_headerFlags = flags;
  if (in.Failed() || ReadMaterials(in) != 0 || ReadGeometry(in, mode) != 0) {
    // A damaged file leaves nothing half-read behind.
    geLogPrintf(g_MessageLogger, 0, 0, "geMeshDX::Create - %s is damaged", name ? name : "");
    ReleaseAllTextures();
    Clear();
    return GE_MESH_E_FAIL;
  }
  // Scale and Translate rebuild the buffers themselves, but return early for a factor of 1 or a
  // null offset. The restore after them covers that case; vertex buffers that already exist are
  // kept.
  Scale(scale, true);
  Translate(offset, true);
  RestoreDeviceObjects();
  return 0;
}

int geMeshDX::Save(const char* path) {
  geFile file;
  if (!path || !file.Open(path, geFile::kWrite | geFile::kCreate, 0)) return GE_MESH_E_FAIL;
  // The order of the calls is the order of the sections in the file, matching how Create reads
  // them. The first failure stops the rest, and the file is closed either way.
  const bool ok = WriteVersion(&file) && WriteHeader(&file) && WriteMaterials(&file) && WriteMeshes(&file);
  file.Close();
  if (!ok) {
    geLogPrintf(g_MessageLogger, 0, 0, "geMeshDX::Save - writing %s failed", path);
    return GE_MESH_E_FAIL;
  }
  return 0;
}

bool geMeshDX::Load(const char* name, const char* folder, const char* archive, int mode, bool noFixedFormat,
                    float scale, const Vector3* offset) {
  if (!name) return false;
  GE_strcpy_s(m_folder, sizeof m_folder, folder ? folder : "");
  GE_strcpy_s(m_archive, sizeof m_archive, archive ? archive : "");
  const char* slash = std::strrchr(name, '/');
  if (!slash) slash = std::strrchr(name, '\\');
  // The prefix keeps its slash so that a texture name can be appended directly: for
  // "cars/body.sdx" the slash is at 4, five characters are copied, and the prefix is "cars/".
  if (slash) GE_strncpy_s(m_texturePrefix, sizeof m_texturePrefix, name, (int)(slash - name + 1));
  GE_strncpy_s(m_name, sizeof m_name, name, (int)sizeof m_name - 1);
  const char* ext = std::strrchr(name, '.');
  if (!ext) return false;
  uint32_t flags = 0;
  bool ase = std::strcmp(ext, ".ase") == 0;
  bool dae = strcasecmp(ext, ".dae") == 0;
  if (std::strcmp(ext, ".sdx") == 0)
    return Create(name, folder, archive, mode, noFixedFormat, scale, offset) == 0;
  if (!ase && !dae) return false;
  if (ProbeFile(name, folder, archive, &flags) != GE_MESH_NO_VERTEX_TYPE)
    return Create(name, folder, archive, ase ? 3 : mode, noFixedFormat, scale, offset) == 0;

  // The text importers.
  std::vector<uint8_t> data;
  if (!ReadFile(name, folder, archive, &data)) return false;
  // The importers parse text, so a zero is added as terminator but left out of the length passed
  // on: a 100-byte file makes a 101-byte buffer and a length of 100.
  data.push_back(0);
  geMeshScene* scene = nullptr;
  geASEMesh* aseImporter = nullptr;
  geDAEMesh* daeImporter = nullptr;
  int ok;
  if (ase) {
    aseImporter = new geASEMesh();
    ok = aseImporter->Load(reinterpret_cast<const char*>(data.data()), (int)data.size() - 1, 3, 0);
    scene = aseImporter->GetScene();
  } else {
    daeImporter = new geDAEMesh();
    ok = daeImporter->Load(reinterpret_cast<const char*>(data.data()), (int)data.size() - 1, 0, mode);
    scene = daeImporter->GetScene();
  }
  if (!ok) {
    geLogPrintf(g_MessageLogger, 0, 0, "Unable to open the file: %s!", name);
    // Only one importer was created; the other pointer is null, and deleting null does nothing.
    delete aseImporter;
    delete daeImporter;
    return false;
  }
  // Scaling the scene before the mesh is built means the buffers are filled once, with final
  // sizes, instead of being rebuilt afterwards.
  if (scale != 1.0f) scene->Scale(scale);
  CreateFromScene(scene, GE_MESH_NO_VERTEX_TYPE, noFixedFormat);
  m_scene = nullptr;  // owned by the importer, which goes now
  delete aseImporter;
  delete daeImporter;
  return true;
}

int geMeshDX::Draw(bool opaque, bool transparent) { return Render(opaque, transparent, nullptr, -1); }

// The base class changes the copy in system memory. The old buffers must be dropped before the
// restore, which skips any submesh that still has a vertex buffer. With rebuild false the device
// keeps drawing the old vertices until someone rebuilds.
void geMeshDX::Scale(float factor, bool rebuild) {
  if (factor == 1.0f) return;
  geMesh::Scale(factor, rebuild);
  if (rebuild) {
    InvalidateDeviceObjects();
    RestoreDeviceObjects();
  }
}

void geMeshDX::Translate(const Vector3* offset, bool rebuild) {
  if (!offset) return;
  geMesh::Translate(offset, rebuild);
  if (rebuild) {
    InvalidateDeviceObjects();
    RestoreDeviceObjects();
  }
}

void geMeshDX::ComputeNormals() {
  geMesh::ComputeNormals();
  InvalidateDeviceObjects();
  RestoreDeviceObjects();
}

// A negative material number changes the whole table; a number past the end changes nothing.
void geMeshDX::SetMaterialSpecular(int material, const float colour[4], float power) {
  for (int i = 0; i < MaterialCount(); ++i)
    if (material < 0 || i == material) {
      std::memcpy(m_materials[(size_t)i].specular, colour, 4 * sizeof(float));
      m_materials[(size_t)i].power = power;
    }
}

// ---- device buffers and drawing ----

int geMeshDX::RestoreDeviceObjects() {
  if (!DeviceUsable()) return GE_MESH_E_FAIL;
  gfxDevice* device = D3D()->GetDevice();
  // Pool, usage and lock flags belong together: managed buffers are locked without flags, while
  // the others are dynamic and locked with discard. Change one and the other two must follow.
  const uint32_t pool = m_managedBuffers ? GFXPOOL_MANAGED : GFXPOOL_DEFAULT;
  const uint32_t usage = GFXUSAGE_WRITEONLY | (m_managedBuffers ? 0 : GFXUSAGE_DYNAMIC);
  const uint32_t lockFlags = m_managedBuffers ? 0 : GFXLOCK_DISCARD;
  for (geSubmesh& sm : m_submeshes) {
    // An existing vertex buffer is taken as current and left alone, so new vertex data reaches the
    // device only after InvalidateDeviceObjects. Index buffers further down are replaced on every
    // call.
    if (sm.parts.empty() || sm.vertexCount <= 0 || sm.vertexBuffer) continue;
    const uint32_t bytes = (uint32_t)sm.vertices.size();
    if (GFX_FAILED(device->CreateVertexBuffer(bytes, usage, m_vertexFormat > 0 ? (uint32_t)m_vertexFormat : 0,
                                              pool, &sm.vertexBuffer))) {
      sm.vertexBuffer = nullptr;
      continue;
    }
    void* mem = nullptr;
    const GFXRESULT r = sm.vertexBuffer->Lock(0, 0, &mem, lockFlags);
    if (GFX_FAILED(r)) {
      // An empty buffer kept here would be skipped by the next restore and drawn as garbage.
      sm.vertexBuffer->Release();
      sm.vertexBuffer = nullptr;
      // A failed lock ends the whole call, so later submeshes and the index buffers wait for the
      // next restore. A failed creation above only skips its own submesh.
      return (int)r;
    }
    std::memcpy(mem, sm.vertices.data(), bytes);
    sm.vertexBuffer->Unlock();
  }
  // The device takes 32-bit indices.
  for (geSubmesh& sm : m_submeshes)
    for (gePart& part : sm.parts) {
      if (part.indexCount <= 0) continue;
      if (part.indexBuffer) {
        part.indexBuffer->Release();
        part.indexBuffer = nullptr;
      }
      // Four bytes per index, so 36 indices take 144 bytes. The copy below reads that much from
      // part.indices, which must therefore hold at least indexCount entries.
      const uint32_t bytes = (uint32_t)part.indexCount * 4;
      if (GFX_FAILED(device->CreateIndexBuffer(bytes, usage, GFXFMT_INDEX32, pool, &part.indexBuffer))) {
        part.indexBuffer = nullptr;
        continue;
      }
      void* mem = nullptr;
      if (GFX_SUCCEEDED(part.indexBuffer->Lock(0, 0, &mem, lockFlags))) {
        std::memcpy(mem, part.indices.data(), bytes);
        part.indexBuffer->Unlock();
      }
    }
  return 0;
}

int geMeshDX::InitDeviceObjects() { return RestoreDeviceObjects(); }

// Drops only the device copies. Vertices and indices stay in system memory, which is what lets
// RestoreDeviceObjects build the buffers again. Pointers are cleared so that a second call finds
// nothing to release.
int geMeshDX::InvalidateDeviceObjects() {
  for (geSubmesh& sm : m_submeshes) {
    if (sm.vertexBuffer) {
      sm.vertexBuffer->Release();
      sm.vertexBuffer = nullptr;
    }
    for (gePart& p : sm.parts)
      if (p.indexBuffer) {
        p.indexBuffer->Release();
        p.indexBuffer = nullptr;
      }
  }
  return 0;
}

void geMeshDX::PrepareMaterialTextures(gePart* part) {
  geDisplayD3D* d = D3D();
  if (!part || !d) return;
  for (geTexture* t : part->textures)
    if (t) d->PrepareTexture(t);
}

// With no fixed vertex format (0 or -1) lighting and format are left as they are on the device,
// for the caller to set up.
int geMeshDX::BeginDraw() {
  geDisplayD3D* d = D3D();
  if (d && m_vertexFormat > 0) {
    d->SetRenderState(GFXRS_LIGHTING, m_lighting ? 1 : 0);
    d->SetFVF((uint32_t)m_vertexFormat);
  }
  return 0;
}

// Must run before DrawSubset, which relies on the vertex stream chosen here. Without a fixed
// vertex format only the stream is set; texture stages and world matrix stay untouched.
int geMeshDX::BeginSubmesh(geSubmesh* sm) {
  geDisplayD3D* d = D3D();
  if (!d || !sm || !d->GetDevice()) return 0;
  gfxDevice* device = d->GetDevice();
  device->SetStreamSource(0, sm->vertexBuffer, 0, (uint32_t)StrideOf(*sm));
  if (m_vertexFormat <= 0) return 0;
  // Stages follow the texture coordinates a vertex type carries, as BuildGeometry writes them:
  // type 9 has none, so both stages go off; types 0 to 2 have one pair, so the second goes off;
  // type 4 has two pairs and multiplies the detail texture over the first.
  switch (VertexTypeOf(*sm)) {
    case 9:
      device->SetTextureStageState(0, GFXTSS_COLOROP, GFXTOP_DISABLE);
      device->SetTextureStageState(1, GFXTSS_COLOROP, GFXTOP_DISABLE);
      break;
    case 0:
    case 1:
    case 2:
      device->SetTextureStageState(1, GFXTSS_COLOROP, GFXTOP_DISABLE);
      break;
    case 4:
      device->SetTextureStageState(1, GFXTSS_COLOROP, GFXTOP_MODULATE);
      if (m_detailMaterial >= 0 && m_detailMaterial < MaterialCount()) {
        geTexture* detail = m_materialTextures[(size_t)m_detailMaterial][GE_SLOT_DIFFUSE];
        if (detail && d->PrepareTexture(detail)) device->SetTexture(1, geDisplayD3D::DeviceTexture(detail));
      }
      break;
    default:
      break;
  }
  float world[4][4];
  // The submesh matrix is the left factor, so with row vectors a vertex is placed by its submesh
  // first and by the whole mesh's transform second. Swapping the factors would change the result.
  if (m_useMeshTransform) {
    float a[4][4], b[4][4];
    geMatrix43To44(a, sm->matrix);
    geMatrix43To44(b, m_transform);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += a[r][k] * b[k][c];
        world[r][c] = s;
      }
  } else {
    geMatrix43To44(world, sm->matrix);
  }
  device->SetTransform(GFXTS_WORLD, reinterpret_cast<const gfxMatrix*>(world));
  return 0;
}

int geMeshDX::DrawSubset(gePart* part, geSubmesh* sm) {
  geDisplayD3D* d = D3D();
  if (!d || !part || !sm || !d->GetDevice()) return 0;
  d->GetDevice()->SetIndices(part->indexBuffer);
  // The device counts triangles, not indices: 36 indices draw 12 triangles.
  d->GetDevice()->DrawIndexedPrimitive(GFXPT_TRIANGLELIST, 0, 0, (uint32_t)sm->vertexCount, 0,
                                       (uint32_t)part->indexCount / 3);
  return 0;
}

int geMeshDX::Render(bool opaque, bool transparent, void*, int submesh) {
  if (!m_visible || !DeviceUsable() || m_submeshes.empty()) return 0;
  BeginDraw();
  int first = 0, last = SubmeshCount() - 1;
  if (submesh != -1) {
    // Only -1 means all submeshes. Other numbers are held to the valid range: with three
    // submeshes, 7 draws the last and -5 the first. The list is known not to be empty here.
    first = last = submesh < 0 ? 0 : std::min(submesh, SubmeshCount() - 1);
  }
  // Opaque parts of every submesh before any transparent part.
  for (int pass = 0; pass < 2; ++pass) {
    if ((pass == 0 && !opaque) || (pass == 1 && !transparent)) continue;
    for (int s = first; s <= last; ++s) {
      geSubmesh& sm = m_submeshes[(size_t)s];
      BeginSubmesh(&sm);
      for (uint16_t index : sm.drawOrder) {
        if (index >= sm.parts.size()) continue;
        gePart& part = sm.parts[index];
        if (part.indexCount == 0 || !part.material) continue;
        // Diffuse alpha decides the pass: 1.0 draws in the first, and 0.1, which BuildMaterials
        // gives to textures marked with an underscore, in the second. Within a pass, parts keep
        // the order in drawOrder.
        const float alpha = part.material->diffuse[3];
        if (pass == 0 ? alpha != 1.0f : !(alpha < 1.0f)) continue;
        PrepareMaterialTextures(&part);
        DrawSubset(&part, &sm);
      }
    }
  }
  return 0;
}

// Puts the device into a known state for a simple view: white material, smooth filtering, and one
// texture multiplied by the diffuse colour. View and projection are overwritten and not restored.
void geMeshDX::SetupTestLighting() {
  geDisplayD3D* d = D3D();
  if (!d || !d->GetDevice()) return;
  gfxDevice* device = d->GetDevice();
  geMaterial material{};
  for (int i = 0; i < 4; ++i) material.diffuse[i] = material.ambient[i] = 1.0f;
  d->SetMaterial(&material);
  for (uint32_t type : {GFXSAMP_MINFILTER, GFXSAMP_MAGFILTER, GFXSAMP_MIPFILTER})
    device->SetSamplerState(0, type, GFXTEXF_LINEAR);
  device->SetTextureStageState(0, GFXTSS_COLOROP, GFXTOP_MODULATE);
  device->SetTextureStageState(0, GFXTSS_COLORARG1, GFXTA_TEXTURE);
  device->SetTextureStageState(0, GFXTSS_COLORARG2, GFXTA_DIFFUSE);
  device->SetTextureStageState(1, GFXTSS_COLOROP, GFXTOP_DISABLE);
  device->SetRenderState(GFXRS_LIGHTING, 1);
  device->SetRenderState(GFXRS_AMBIENT, 0xFF404040u);
  // Looking at the origin from five units in front, a 45-degree lens.
  const gfxVector3 eye{0, 0, -5}, at{0, 0, 0}, up{0, 1, 0};
  gfxMatrix view, projection;
  gfxMatrixLookAtLH(&view, &eye, &at, &up);
  // Depth runs from 1 to 1000 units from the eye. With the eye at z = -5, anything nearer than z =
  // -4 is cut off.
  gfxMatrixPerspectiveFovLH(&projection, 3.141592653589793f / 4, 4.0f / 3.0f, 1.0f, 1000.0f);
  device->SetTransform(GFXTS_VIEW, &view);
  device->SetTransform(GFXTS_PROJECTION, &projection);
  // The device layer has no fixed-function lights: the directional light is left out.
}

// ---- building from an imported scene ----

void geMeshDX::SetScene(geMeshScene* scene) {
  m_scene = scene;
  BuildAnimations();
}

// Materials come before geometry because BindPart fills each part from the material table.
// GE_MESH_NO_VERTEX_TYPE lets every object keep its own vertex type; another value applies to all
// of them.
int geMeshDX::CreateFromScene(geMeshScene* scene, int vertexType, bool noFixedFormat) {
  if (!scene) return GE_MESH_E_FAIL;
  SetScene(scene);
  GE_strcpy_s(m_sceneName, sizeof m_sceneName, scene->m_name);
  if (noFixedFormat) m_vertexFormat = 0;
  BuildMaterials();
  BuildGeometry(vertexType);
  return 0;
}

int geMeshDX::BuildMaterials() {
  if (!m_scene) return GE_MESH_E_FAIL;
  const size_t count = m_scene->m_materials.size();
  m_materials.assign(count, geMeshMaterial{});
  // The names come from strdup, so they are returned with free and not delete.
  for (char* n : m_materialNames) std::free(n);
  m_materialNames.assign(count, nullptr);
  m_materialTextures.assign(count, {});
  static const char* const kFailures[8] = {
      "Could not load diffuse texture %s",  "Could not load lightmap texture %s",
      "Could not load emissive texture %s", "Could not load bump texture %s",
      "Could not load detail texture %s",   "Could not load spec texture %s",
      "Could not load irid texture %s",     "Could not load reflect texture %s"};
  for (size_t i = 0; i < count; ++i) {
    const geSceneMaterial& sm = m_scene->m_materials[i];
    geMeshMaterial& m = m_materials[i];
    std::memcpy(m.diffuse, sm.diffuse, sizeof m.diffuse);
    std::memcpy(m.ambient, sm.ambient, sizeof m.ambient);
    std::memcpy(m.specular, sm.specular, sizeof m.specular);
    std::memcpy(m.emissive, sm.emissive, sizeof m.emissive);
    // The scene's power is scaled up by a hundred: 0.25 becomes 25.
    m.power = sm.power * 100.0f;
    // The scene's 128-byte field may be full with no terminator. The extra zeroed byte ends the
    // string in any case; the file names below are copied the same way.
    char name[129] = {};
    std::memcpy(name, sm.name, 128);
    if (name[0]) {
      m_materialNames[i] = strdup(name);
      geLogPrintf(g_MessageLogger, 0, 4, "Material %d - %s", (int)i, name);
    }
    // The position k ties three things together: this list, the messages in kFailures and the
    // texture slot. They must be reordered together.
    const char* files[8] = {sm.diffuseFile, sm.lightmapFile, sm.emissiveFile,    sm.bumpFile,
                            sm.detailFile,  sm.specularFile, sm.iridescenceFile, sm.reflectionFile};
    for (int k = 0; k < 8; ++k) {
      char file[129] = {};
      std::memcpy(file, files[k], 128);
      if (!file[0]) continue;
      char full[400];
      GE_snprintf(full, sizeof full, "%s%s", m_texturePrefix, file);
      // A texture that cannot be loaded is logged and its slot stays null; the material is still
      // usable and the loop goes on.
      m_materialTextures[i][(size_t)k] = LoadMaterialTexture(full);
      if (!m_materialTextures[i][(size_t)k]) geLogPrintf(g_MessageLogger, 0, 0, kFailures[k], full);
    }
    char diffuse[129] = {};
    std::memcpy(diffuse, sm.diffuseFile, 128);
    if (!sm.lightmapFile[0])
      geLogPrintf(g_MessageLogger, 0, 0, "Diffuse texture %s NO LIGHTMAP **********", diffuse);
    if (diffuse[0]) {
      // There is one detail material for the whole mesh, so if several carry this flag the last
      // one counts.
      if (sm.flags & 2) m_detailMaterial = (int)i;
      const char* base = std::strrchr(diffuse, '\\');
      base = base ? base + 1 : diffuse;
      // Replaces the imported alpha so that Render treats the material as transparent.
      // "tex\_glass.tga" is cut to "_glass.tga" after the backslash and matches.
      if (base[0] == '_') m.diffuse[3] = 0.1f;
    }
  }
  return 0;
}

int geMeshDX::BuildGeometry(int vertexType) {
  if (!m_scene) return GE_MESH_E_FAIL;
  m_headerFlags = m_scene->m_flags;
  m_submeshes.clear();
  // One submesh per scene object, in the same order. Objects without groups or with a type outside
  // 0 to 9 leave an empty submesh behind, so the numbering still matches the scene; having no
  // parts, it gets no buffers.
  m_submeshes.resize(m_scene->m_objects.size());
  for (size_t o = 0; o < m_scene->m_objects.size(); ++o) {
    const geSceneObject& obj = m_scene->m_objects[o];
    geSubmesh& sm = m_submeshes[o];
    if (obj.groups.empty()) continue;
    GE_strncpy_s(sm.name, sizeof sm.name, obj.name, 127);
    const int type = vertexType == GE_MESH_NO_VERTEX_TYPE ? obj.vertexType : vertexType;
    if (type < 0 || type > 9) continue;
    const int oldFormat = m_vertexFormat;
    SetVertexType(type);
    // For these types the fixed format from before SetVertexType is put back, so they do not alter
    // what BeginDraw sets.
    if (type == 3 || type == 7 || type == 8) m_vertexFormat = oldFormat;
    if (type == 3) {
      m_lighting = true;
      m_lightingInverse = false;
    }
    sm.vertexType = type;
    // The stride is stored per submesh because the next object may have another type and change
    // m_stride.
    sm.stride = m_stride;
    sm.vertexCount = (int)obj.vertices.size();
    sm.vertices.assign((size_t)sm.vertexCount * sm.stride, 0);
    for (size_t i = 0; i < obj.vertices.size(); ++i) {
      const float* s = obj.vertices[i].v;
      uint8_t* d = sm.vertices.data() + i * sm.stride;
      size_t at = 0;
      // Appends floats to the vertex and moves the write position on, so the order of the calls in
      // the switch is the memory layout. The total must fit the stride: type 0 writes 3 + 3 + 2
      // floats, 32 bytes, and type 8 writes 16 floats, 64 bytes.
      auto put = [&](const float* f, int n) {
        std::memcpy(d + at, f, (size_t)n * 4);
        at += (size_t)n * 4;
      };
      const float normal[3] = {-s[3], s[4], s[5]};
      auto colour = [&]() {
        // Channels outside 0 to 1 are held to a byte rather than spilling into their neighbours.
        auto byte = [](float f) {
          const float v = f * 255.0f;
          return v >= 255.0f ? 255u : v > 0.0f ? (uint32_t)v : 0u;
        };
        // Alpha sits in the top byte, then red, green and blue. Red 1, green 0.5, blue 0 and alpha
        // 1 give 0xFFFF7F00, since 127.5 is cut to 127.
        const uint32_t c = (byte(s[9]) << 24) | (byte(s[6]) << 16) | (byte(s[7]) << 8) | byte(s[8]);
        std::memcpy(d + at, &c, 4);
        at += 4;
      };
      put(s, 3);
      switch (type) {
        case 0:
          put(normal, 3);
          put(s + 10, 2);
          break;
        case 1:
          colour();
          put(s + 10, 2);
          break;
        case 2:
          put(normal, 3);
          colour();
          put(s + 10, 2);
          break;
        case 3:
          put(normal, 3);
          put(s + 10, 4);
          break;
        case 4:
          put(s + 10, 4);
          break;
        case 5:
          put(s + 10, 6);
          break;
        case 6:
          put(normal, 3);
          put(s + 10, 6);
          break;
        case 7:
          put(normal, 3);
          put(s + 10, 2);
          put(s + 16, 6);
          break;
        case 8:
          put(normal, 3);
          put(s + 10, 2);
          put(s + 16, 6);
          put(s + 12, 2);
          break;
        case 9:
          put(normal, 3);
          break;
        default:
          break;
      }
    }
    std::memcpy(&sm.matrix, obj.matrix, sizeof sm.matrix);
    sm.partCount = (int)obj.groups.size();
    sm.parts.resize(obj.groups.size());
    for (size_t g = 0; g < obj.groups.size(); ++g) {
      gePart& part = sm.parts[g];
      // Parts start out drawn in the order of the scene's groups.
      sm.drawOrder.push_back((uint16_t)g);
      BindPart(part, obj.groups[g].material);
      // An index beyond the object's vertices becomes 0: with 8 vertices, 12 turns into 0. This
      // keeps three indices per face and prevents reads past the vertex buffer.
      for (const geSceneFace& f : obj.groups[g].faces)
        for (uint32_t idx : f.index) part.indices.push_back(idx < obj.vertices.size() ? idx : 0);
      part.indexCount = (int)part.indices.size();
    }
  }
  RestoreDeviceObjects();
  return 0;
}

// Deletes the old animations, which the mesh owns, before building new ones. With no scene set it
// only empties the list.
void geMeshDX::BuildAnimations() {
  for (geAnim* a : m_animations) delete a;
  m_animations.clear();
  if (!m_scene) return;
  auto duration = [](int32_t t0, int32_t t1) {
    // Counts whole steps of 160 between two key times and gives each 33.33, dropping fractions
    // twice: a gap of 400 is 2 steps, and 66.67 becomes 66. Subtracting in 64 bits avoids overflow
    // for times far apart.
    return (int32_t)((double)(((int64_t)t1 - t0) / 160) * 33.333333333333336);
  };
  for (const geSceneObject& obj : m_scene->m_objects) {
    if (obj.rotationKeys.empty()) continue;
    geAnimTrack track;
    QuatF previous{1, 0, 0, 0};
    for (size_t k = 0; k < obj.rotationKeys.size(); ++k) {
      const geSceneRotationKey& key = obj.rotationKeys[k];
      // The key's rotation as a matrix, then as a quaternion: the conversion picks the sign.
      const gfxVector3 axis{key.axis[0], key.axis[1], key.axis[2]};
      gfxMatrix rotation;
      gfxMatrixRotationAxis(&rotation, &axis, key.angle);
      float m3[3][3];
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m3[r][c] = rotation.m[r][c];
      QuatF q;
      QuatFromMatrix3F(q, m3);
      if (k > 0) {
        QuatF product;
        // A key holds the turn since the key before it, while the track needs the full rotation,
        // so each is combined with the running result. The first is used as it is. The order of
        // the factors matters, as quaternion products do not commute.
        QuatMultiplyF(product, q, previous);
        q = product;
      }
      previous = q;
      const int32_t d =
          k + 1 < obj.rotationKeys.size() ? duration(key.time, obj.rotationKeys[k + 1].time) : 0;
      track.rotationKeys.push_back({q, d});
    }
    Vector3 at{0, 0, 0};
    for (size_t k = 0; k < obj.positionKeys.size(); ++k) {
      const geScenePositionKey& key = obj.positionKeys[k];
      // Positions are also steps from the previous key and are summed: x steps of 1 and then 2
      // store 1 and 3. The last key has nothing to lead to, so its duration is 0.
      at = at + Vector3{key.position[0], key.position[1], key.position[2]};
      const int32_t d =
          k + 1 < obj.positionKeys.size() ? duration(key.time, obj.positionKeys[k + 1].time) : 0;
      track.positionKeys.push_back({at.x, at.y, at.z, d});
    }
    geAnimSet set;
    set.tracks.push_back(std::move(track));
    m_animations.push_back(new geAnimKeyframe(this, std::move(set)));
  }
}
