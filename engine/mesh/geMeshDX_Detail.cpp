// The Detail draws: any mesh drawn with the shared specular effect's simple
// techniques (plain, clipped by planes and spheres, and the cue's fades).
#include <cmath>
#include <cstring>

#include "engine/display/geDisplayD3D.h"
#include "engine/image/geTexture.h"
#include "engine/mesh/geMeshDX.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxEffect.h"
#include "platform/gfx/gfxTexture.h"
#include "platform/gfx/gfxVertexDeclaration.h"

namespace {

// Shared by every geMeshDX and held as plain pointers with no reference taken, so whoever calls
// SetDetailEffect must keep both objects alive until it installs others or none.
gfxEffect* s_detailEffect = nullptr;
gfxVertexDeclaration* s_detailDecl = nullptr;

// Vectors are rows here, so Mul(a, b) applies a first and b second; swapping the arguments changes
// the result. r has to start at zero because the loop adds into it.
gfxMatrix Mul(const gfxMatrix& a, const gfxMatrix& b) {
  gfxMatrix r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
  return r;
}

gfxMatrix Transpose(const gfxMatrix& a) {
  gfxMatrix r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = a.m[j][i];
  return r;
}

// 90 degrees, aspect 1, near 0.1, far 1000, left-handed: the cube-face projection.
gfxMatrix CubeProjection() {
  gfxMatrix p{};
  // Half of 90 degrees is 45, whose tangent is 1, so ys comes out as 1 and x and y pass through
  // unscaled.
  const float ys = 1.0f / std::tan(1.5707964f * 0.5f);
  p.m[0][0] = p.m[1][1] = ys;
  // Maps depth to 0..1 after the divide by w, which is the view z: z = 0.1 gives 0.1 * 1.0001 -
  // 0.10001 = 0, and z = 1000 gives 1000 / 1000 = 1.
  p.m[2][2] = 1000.0f / (1000.0f - 0.1f);
  p.m[2][3] = 1.0f;
  p.m[3][2] = 0.1f * 1000.0f / (0.1f - 1000.0f);
  return p;
}

// The eye of a rigid view matrix.
gfxVector4 EyeOf(const gfxMatrix& v) {
  // Row 3 is the translation, and the inverse of a pure rotation is its transpose, so the eye is
  // the negated translation dotted with each rotation row. With no rotation and a translation of
  // (0, 0, 5) the eye is (0, 0, -5). A view that scales would give a wrong point.
  gfxVector4 e{};
  e.x = -(v.m[3][0] * v.m[0][0] + v.m[3][1] * v.m[0][1] + v.m[3][2] * v.m[0][2]);
  e.y = -(v.m[3][0] * v.m[1][0] + v.m[3][1] * v.m[1][1] + v.m[3][2] * v.m[1][2]);
  e.z = -(v.m[3][0] * v.m[2][0] + v.m[3][1] * v.m[2][1] + v.m[3][2] * v.m[2][2]);
  e.w = 1.0f;
  return e;
}

}  // namespace

void geMeshDX::SetDetailEffect(gfxEffect* effect, gfxVertexDeclaration* declaration) {
  s_detailEffect = effect;
  s_detailDecl = declaration;
}

// Only the effect is tested for null, so the declaration must be installed along with it.
// "worldViewProj" differs per submesh and is therefore set in EndDetail, which must be given the
// same view as this call or the eye and the matrices disagree.
gfxEffect* geMeshDX::BeginDetail(const char* technique, const gfxMatrix* view) {
  if (!s_detailEffect || !m_visible || m_submeshes.empty() || !DeviceUsable()) return nullptr;
  gfxDevice* device = D3D()->GetDevice();
  device->SetVertexDeclaration(s_detailDecl);
  s_detailEffect->SetTechnique(technique);
  gfxMatrix v{};
  if (view)
    v = *view;
  else
    std::memcpy(v.m, D3D()->GetViewMatrix()->m, sizeof v.m);
  const gfxVector4 eye = EyeOf(v);
  s_detailEffect->SetVector("eyePosition", &eye);
  return s_detailEffect;
}

// Does the actual drawing, once the caller has put its technique's parameters on the effect. The
// result is 0 whether or not anything was drawn.
int geMeshDX::EndDetail(gfxEffect* fx, bool opaque, bool transparent, const gfxMatrix* view) {
  if (!fx) return 0;
  gfxDevice* device = D3D()->GetDevice();
  gfxMatrix v{}, p{};
  if (view) {
    v = *view;
    p = CubeProjection();
  } else {
    std::memcpy(v.m, D3D()->GetViewMatrix()->m, sizeof v.m);
    std::memcpy(p.m, D3D()->GetProjectionMatrix()->m, sizeof p.m);
  }
  const gfxMatrix vp = Mul(v, p);
  uint32_t passes = 0;
  fx->Begin(&passes, 0);
  // One effect pass stays open around both rounds below; the loop's "pass" counts opaque and
  // transparent rounds, not passes of the effect.
  fx->BeginPass(0);
  // Opaque parts of all submeshes go first, so that transparent ones blend over finished surfaces.
  // With opaque true and transparent false only round 0 runs.
  for (int pass = 0; pass < 2; ++pass) {
    if ((pass == 0 && !opaque) || (pass == 1 && !transparent)) continue;
    for (geSubmesh& sm : m_submeshes) {
      if (!sm.vertexBuffer) continue;
      gfxMatrix world{}, placement{};
      geMatrix43To44(world.m, sm.matrix);
      // The mesh's own transform comes after the submesh matrix, so it moves the already placed
      // submeshes as one body.
      if (m_useMeshTransform) {
        geMatrix43To44(placement.m, m_transform);
        world = Mul(world, placement);
      }
      // "worldViewProj" is handed over transposed while "world" goes as it is; the effect's code
      // depends on this difference.
      const gfxMatrix wvp = Transpose(Mul(world, vp));
      fx->SetMatrix("worldViewProj", &wvp);
      fx->SetMatrix("world", &world);
      device->SetStreamSource(0, sm.vertexBuffer, 0, (uint32_t)StrideOf(sm));
      for (uint16_t index : sm.drawOrder) {
        // drawOrder holds indices into parts, and one past the end is skipped instead of read.
        if (index >= sm.parts.size()) continue;
        gePart& part = sm.parts[index];
        if (part.indexCount == 0 || !part.material || !part.indexBuffer) continue;
        const float alpha = part.material->diffuse[3];
        // The material's diffuse alpha picks the round: exactly 1 draws in round 0, 0.5 in round
        // 1, and a value above 1 in neither.
        if (pass == 0 ? alpha != 1.0f : !(alpha < 1.0f)) continue;
        geTexture* t = part.textures[0];
        // A part with no texture, or one that cannot be prepared, is still drawn, with "diffuse"
        // cleared so that the previous part's texture does not carry over.
        fx->SetTexture("diffuse", t && D3D()->PrepareTexture(t) ? geDisplayD3D::DeviceTexture(t) : nullptr);
        // The matrices and the texture were changed inside an open pass, so they must be committed
        // before the draw call.
        fx->CommitChanges();
        device->SetIndices(part.indexBuffer);
        // The primitive count is in whole triangles: 36 indices make 12, and one or two left over
        // at the end are dropped.
        device->DrawIndexedPrimitive(GFXPT_TRIANGLELIST, 0, 0, (uint32_t)sm.vertexCount, 0,
                                     (uint32_t)part.indexCount / 3);
      }
    }
  }
  fx->EndPass();
  fx->End();
  return 0;
}

namespace {
// A zero or negative alphaMod switches the effect to its normal-based mode: 0.5 sends false and
// 0.5, while 0 sends true and 0.
void SetAlpha(gfxEffect* fx, float alphaMod) {
  fx->SetBool("useNormalXforAlphaMod", alphaMod <= 0.0f);
  fx->SetFloat("alphaMod", alphaMod);
}
void SetPlanes(gfxEffect* fx, const gfxVector4 cp[4]) {
  const char* names[4] = {"cp0", "cp1", "cp2", "cp3"};
  for (int i = 0; i < 4; ++i) fx->SetVector(names[i], &cp[i]);
}
// Reads exactly three spheres. The radii are already squared, so a radius of 2 is passed as 4.
// Slot 0 uses the same parameter names that the single-sphere draws set directly.
void SetSpheres(gfxEffect* fx, const gfxVector4 centres[3], const float radiiSqr[3]) {
  const char* c[3] = {"center", "center2", "center3"};
  const char* r[3] = {"radiusSqr", "radiusSqr2", "radiusSqr3"};
  for (int i = 0; i < 3; ++i) {
    fx->SetVector(c[i], &centres[i]);
    fx->SetFloat(r[i], radiiSqr[i]);
  }
}
// The cue draws call this in place of SetAlpha, so "alphaMod" and its switch keep whatever an
// earlier draw left in them.
void SetCue(gfxEffect* fx, float tipAlpha, float buttAlpha, float shadowLength, const gfxVector4& tipPos,
            const gfxVector4& buttDir) {
  fx->SetFloat("alphaThresh", 0.01f);
  fx->SetFloat("tipAlpha", tipAlpha);
  fx->SetFloat("buttAlpha", buttAlpha);
  fx->SetFloat("shadowLength", shadowLength);
  fx->SetVector("tipPos", &tipPos);
  fx->SetVector("buttDir", &buttDir);
}
}  // namespace

// The one Detail draw that takes a view; it goes to both BeginDetail and EndDetail, and a given
// view also selects the cube-face projection.
int geMeshDX::DrawDetail(bool opaque, bool transparent, const gfxMatrix* view, float alphaMod) {
  gfxEffect* fx = BeginDetail("Detail", view);
  if (!fx) return 0;
  SetAlpha(fx, alphaMod);
  return EndDetail(fx, opaque, transparent, view);
}

// Passing no view makes both halves use the display's current view and projection. Parameters are
// set between the two calls because EndDetail draws at once.
int geMeshDX::DrawDetailClip(bool opaque, bool transparent, float alphaMod, const gfxVector4 cp[4]) {
  gfxEffect* fx = BeginDetail("DetailClip", nullptr);
  if (!fx) return 0;
  SetAlpha(fx, alphaMod);
  SetPlanes(fx, cp);
  return EndDetail(fx, opaque, transparent, nullptr);
}

// Sets only the first sphere slot; "center2" and "center3" keep their earlier values.
int geMeshDX::DrawDetailClipRadius(bool opaque, bool transparent, float alphaMod, const gfxVector4 cp[4],
                                   const gfxVector4& center, float radiusSqr) {
  gfxEffect* fx = BeginDetail("DetailClipRadius", nullptr);
  if (!fx) return 0;
  SetAlpha(fx, alphaMod);
  SetPlanes(fx, cp);
  fx->SetVector("center", &center);
  fx->SetFloat("radiusSqr", radiusSqr);
  return EndDetail(fx, opaque, transparent, nullptr);
}

int geMeshDX::DrawDetailClipRadiusOut(bool opaque, bool transparent, float alphaMod, const gfxVector4 cp[4],
                                      const gfxVector4 centres[3], const float radiiSqr[3]) {
  gfxEffect* fx = BeginDetail("DetailClipRadiusOut", nullptr);
  if (!fx) return 0;
  SetAlpha(fx, alphaMod);
  SetPlanes(fx, cp);
  SetSpheres(fx, centres, radiiSqr);
  return EndDetail(fx, opaque, transparent, nullptr);
}

int geMeshDX::DrawDetailCueInterp(bool opaque, bool transparent, float tipAlpha, float buttAlpha,
                                  float shadowLength, const gfxVector4& tipPos, const gfxVector4& buttDir) {
  gfxEffect* fx = BeginDetail("DetailCueInterp", nullptr);
  if (!fx) return 0;
  SetCue(fx, tipAlpha, buttAlpha, shadowLength, tipPos, buttDir);
  return EndDetail(fx, opaque, transparent, nullptr);
}

int geMeshDX::DrawDetailClipCueInterp(bool opaque, bool transparent, float tipAlpha, float buttAlpha,
                                      float shadowLength, const gfxVector4& tipPos, const gfxVector4& buttDir,
                                      const gfxVector4 cp[4]) {
  gfxEffect* fx = BeginDetail("DetailClipCueInterp", nullptr);
  if (!fx) return 0;
  SetCue(fx, tipAlpha, buttAlpha, shadowLength, tipPos, buttDir);
  SetPlanes(fx, cp);
  return EndDetail(fx, opaque, transparent, nullptr);
}

int geMeshDX::DrawDetailClipRadiusCueInterp(bool opaque, bool transparent, float tipAlpha, float buttAlpha,
                                            float shadowLength, const gfxVector4& tipPos,
                                            const gfxVector4& buttDir, const gfxVector4 cp[4],
                                            const gfxVector4& center, float radiusSqr) {
  gfxEffect* fx = BeginDetail("DetailClipRadiusCueInterp", nullptr);
  if (!fx) return 0;
  SetCue(fx, tipAlpha, buttAlpha, shadowLength, tipPos, buttDir);
  SetPlanes(fx, cp);
  fx->SetVector("center", &center);
  fx->SetFloat("radiusSqr", radiusSqr);
  return EndDetail(fx, opaque, transparent, nullptr);
}

// Needs four planes and three spheres, as the helpers read these arrays without a count.
int geMeshDX::DrawDetailClipRadiusOutCueInterp(bool opaque, bool transparent, float tipAlpha, float buttAlpha,
                                               float shadowLength, const gfxVector4& tipPos,
                                               const gfxVector4& buttDir, const gfxVector4 cp[4],
                                               const gfxVector4 centres[3], const float radiiSqr[3]) {
  gfxEffect* fx = BeginDetail("DetailClipRadiusOutCueInterp", nullptr);
  if (!fx) return 0;
  SetCue(fx, tipAlpha, buttAlpha, shadowLength, tipPos, buttDir);
  SetPlanes(fx, cp);
  SetSpheres(fx, centres, radiiSqr);
  return EndDetail(fx, opaque, transparent, nullptr);
}
