/*
 * Sets a part's material and diffuse texture on the device, then leaves the drawing to geMeshDX.
 * Without a device or material it skips that setup but still makes the base call.
 */
#include "engine/mesh/DXMesh.h"

#include "engine/display/geDisplayD3D.h"
#include "engine/image/geTexture.h"
#include "platform/gfx/gfxTexture.h"

DXMesh::DXMesh(int, geDisplay* display) : geMeshDX(display) {}

DXMesh::~DXMesh() = default;

int DXMesh::DrawSubset(gePart* part, geSubmesh* submesh) {
  if (!part) return 0;
  geDisplayD3D* d3d = D3D();
  if (d3d && part->material) {
    // The cast relies on geMaterial and the part's material type sharing one layout.
    d3d->SetMaterial(reinterpret_cast<const geMaterial*>(part->material));
    geTexture* diffuse = part->textures[GE_SLOT_DIFFUSE];
    if (diffuse && d3d->PrepareTexture(diffuse)) d3d->SetTexture(0, geDisplayD3D::DeviceTexture(diffuse));
  }
  geMeshDX::DrawSubset(part, submesh);
  return 0;
}

int DXMesh::RestoreDeviceObjects() {
  geMeshDX::RestoreDeviceObjects();
  return 0;
}
