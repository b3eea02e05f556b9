/*
 * Holds the butt, shaft and shadow meshes of one stick, gives out their vertex positions for
 * measuring and draws the stick where CueStick has placed it. Measuring reads the vertex arrays in
 * memory, while drawing copies the stick's current transforms into the meshes just before they are
 * rendered. D3D() yields null for a missing display or one of another kind, and drawing then does
 * nothing.
 */
#include "match/draw/CueMeshesDX.h"

#include <cstring>

#include "engine/display/geDisplayD3D.h"
#include "engine/mesh/geMeshDX.h"
#include "match/cues/CueStick.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxVertexBuffer.h"

// None of the meshes may be null, since the flag is set through each pointer; CueMeshLoader::Load
// returns earlier when a part is missing.
CueMeshesDX::CueMeshesDX(geDisplay* display, const CueDrawHooks& hooks, geMeshDX* butt, geMeshDX* shaft,
                         geMeshDX* shadow)
    : m_display(display), m_hooks(hooks), m_mesh{butt, shaft, shadow} {
  for (geMeshDX* m : m_mesh) m->m_useMeshTransform = true;
}

CueMeshesDX::~CueMeshesDX() {
  for (geMeshDX*& m : m_mesh) {
    delete m;
    m = nullptr;
  }
}

geDisplayD3D* CueMeshesDX::D3D() const { return dynamic_cast<geDisplayD3D*>(m_display); }

// Counted in floats from the start of the vertex: three for the position, three for a normal, one
// for a packed colour, then u and v. Type 2 thus has u at 3 + 3 + 1 = 7 and v at 8. Of several uv
// sets only the first is reported.
int CueMeshesDX::VCoordinateFloat(int type) {
  // Position first; then, by layout, a normal, a diffuse colour, one or more uv sets.
  switch (type) {
    case 0:  // position, normal, uv
    case 3:  // position, normal, two uv sets
    case 6:  // position, normal, three uv sets
    case 7:  // bump: position, normal, uv, tangent frame
    case 8:
      return 7;
    case 1:  // position, diffuse, uv
      return 5;
    case 2:  // position, normal, diffuse, uv
      return 8;
    case 4:  // position, two uv sets
    case 5:  // position, three uv sets
      return 4;
    default:  // 9: position and normal only
      return -1;
  }
}

void CueMeshesDX::FlipV(geMeshDX* mesh) {
  for (int s = 0; s < mesh->SubmeshCount(); ++s) {
    geSubmesh& sm = mesh->Submesh(s);
    const int v = VCoordinateFloat(mesh->VertexTypeOf(sm)), stride = mesh->StrideOf(sm);
    // The whole float must fit in the stride: v at float 7 needs 32 bytes.
    if (v < 0 || (v + 1) * 4 > stride) continue;
    const int n = mesh->UsableVertices(sm);
    for (int i = 0; i < n; ++i) {
      float f;
      uint8_t* at = &sm.vertices[(size_t)i * (size_t)stride + (size_t)v * 4];
      std::memcpy(&f, at, 4);
      f = -f;
      std::memcpy(at, &f, 4);
    }
  }
}

int CueMeshesDX::VertexCount(int part) const {
  int n = 0;
  for (int s = 0; s < m_mesh[part]->SubmeshCount(); ++s)
    n += m_mesh[part]->UsableVertices(m_mesh[part]->Submesh(s));
  return n;
}

// The index runs on across submeshes: with 10 and 6 vertices, index 12 is vertex 2 of the second.
// An index past the end gives the origin.
void CueMeshesDX::GetPosition(int part, int index, float out[3]) const {
  geMeshDX* m = m_mesh[part];
  for (int s = 0; s < m->SubmeshCount(); ++s) {
    geSubmesh& sm = m->Submesh(s);
    const int n = m->UsableVertices(sm);
    if (index < n) {
      std::memcpy(out, &sm.vertices[(size_t)index * (size_t)m->StrideOf(sm)], 12);
      return;
    }
    index -= n;
  }
  out[0] = out[1] = out[2] = 0.0f;
}

int CueMeshesDX::ShadowVertexCount() const {
  geMeshDX* m = m_mesh[SHADOW];
  return m->SubmeshCount() > 0 ? m->UsableVertices(m->Submesh(0)) : 0;
}

void CueMeshesDX::TranslateZ(int part, float dz) {
  const Vector3 offset{0.0f, 0.0f, dz};
  m_mesh[part]->Translate(&offset, true);
}

void CueMeshesDX::WriteShadow(const float positions[5][3]) {
  geMeshDX* m = m_mesh[SHADOW];
  if (m->SubmeshCount() == 0) return;
  geSubmesh& sm = m->Submesh(0);
  const size_t stride = (size_t)m->StrideOf(sm);
  if (m->UsableVertices(sm) < 5) return;
  // The array in memory is written first, so GetPosition sees the new shadow even when there is no
  // vertex buffer or it cannot be locked.
  for (int i = 0; i < 5; ++i) std::memcpy(&sm.vertices[(size_t)i * stride], positions[i], 12);
  if (!sm.vertexBuffer) return;
  void* data = nullptr;
  if (sm.vertexBuffer->Lock(0, 0, &data, 0) != 0 || !data) return;
  if (sm.vertexBuffer->GetSize() >= 5 * stride)
    for (int i = 0; i < 5; ++i)
      std::memcpy(static_cast<uint8_t*>(data) + (size_t)i * stride, positions[i], 12);
  sm.vertexBuffer->Unlock();
}

void CueMeshesDX::Place(int part, const float m[4][3]) {
  geMatrix43 g;
  // The size comes from g.m because the parameter m is really a pointer.
  std::memcpy(g.m, m, sizeof(g.m));
  m_mesh[part]->SetTransform(g);
}

void CueMeshesDX::Draw(const CueStick& stick, bool reflection) {
  geDisplayD3D* d = D3D();
  if (!d || !d->GetDevice()) return;
  d->SetRenderState(GFXRS_ZENABLE, 1);
  if (m_hooks.anisotropic) m_hooks.anisotropic(true);
  // While a ball's reflection is drawn the device holds the cube face's view.
  gfxMatrix view{};
  // Outside reflections, or when the device cannot report its view, the meshes are rendered with a
  // null view.
  const bool cube = reflection && d->GetDevice()->GetTransform(GFXTS_VIEW, &view) == 0;
  Place(BUTT, stick.buttTransform.m);
  m_mesh[BUTT]->Render(true, false, cube ? &view : nullptr, -1);
  Place(SHAFT, stick.shaftTransform.m);
  m_mesh[SHAFT]->Render(true, false, cube ? &view : nullptr, -1);
  if (m_hooks.anisotropic) m_hooks.anisotropic(false);
}

int CueMeshesDX::RestoreDeviceObjects() {
  for (geMeshDX* m : {m_mesh[SHADOW], m_mesh[BUTT], m_mesh[SHAFT]}) m->RestoreDeviceObjects();
  return 0;
}

int CueMeshesDX::InvalidateDeviceObjects() {
  for (geMeshDX* m : {m_mesh[SHADOW], m_mesh[BUTT], m_mesh[SHAFT]}) m->InvalidateDeviceObjects();
  return 0;
}

int CueMeshesDX::DeleteDeviceObjects() { return InvalidateDeviceObjects(); }

bool CueMeshesDX::IsDeviceReady() const {
  geDisplayD3D* d = D3D();
  return d != nullptr && d->IsDeviceReady() && d->GetDevice() != nullptr;
}
