/*
 * Shades the pool balls and keeps the effects, cube maps and light values that all ball meshes
 * share in one static record. Setters fill that record, SetLightParams copies it into the main
 * effect, and DrawBall then adds what differs per ball and renders the mesh. For a ball that is
 * large on screen DrawBall first runs a nested pass, which draws near balls and the cue into one
 * reused cube map through DrawForCubeMap. Shaders and cube maps have separate create and release
 * calls, because render-target cubes must go before a device reset.
 */
#include "render/balls/BallD3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/display/geDisplayD3D.h"
#include "engine/image/geTexture.h"
#include "engine/log/geMessageLogger.h"
#include "engine/mesh/geLoadShaderEffect.h"
#include "match/cues/CueManager.h"
#include "match/cues/CueStick.h"
#include "match/game/BallDisplayState.h"
#include "platform/gfx/gfxCubeTexture.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxEffect.h"
#include "platform/gfx/gfxMath.h"
#include "platform/gfx/gfxSurface.h"
#include "platform/gfx/gfxTexture.h"
#include "platform/gfx/gfxVertexDeclaration.h"
#include "render/balls/CubeFaces.h"
#include "render/balls/DirtMaps.h"
#include "render/balls/TRenderBall.h"
#include "render/camera/Camera.h"
#include "render/camera/ViewMath.h"

namespace {

// Edge length in pixels of the reflection and dirt cube faces, and of the depth buffer used with
// them.
constexpr int kEnvSize = 128;

// The shading state every ball mesh shares.
struct Shared {
  // Borrowed; DisplayClosing clears it when the display goes away.
  geDisplayD3D* display = nullptr;
  gfxEffect* ballEffect = nullptr;
  gfxEffect* noEnvEffect = nullptr;
  gfxEffect* dirtEffect = nullptr;
  gfxVertexDeclaration* ballDecl = nullptr;
  gfxVertexDeclaration* dirtDecl = nullptr;
  // One cube serves all balls: each build overwrites the last, so a ball must be drawn before the
  // next ball's map is built.
  gfxCubeTexture* envCube = nullptr;
  // Cleared to zero on all faces and bound wherever a ball has no reflection, dirt or room map of
  // its own.
  gfxCubeTexture* blankCube = nullptr;
  gfxSurface* envDepth = nullptr;
  // Indexed by ball number and filled on demand by MakeDirtCube, so a null entry is normal.
  gfxCubeTexture* dirtCube[kBallCount] = {};
  // Non-zero while cube faces are drawn; DrawSubset then uses the effect without reflections.
  int32_t cubePassActive = 0;
  // View of the face being drawn, written by RenderEnvironmentMap and read by DrawForCubeMap.
  gfxMatrix cubeFaceView{};
  float reflectivity = 0.05f;
  // Greatest centre-to-centre distance at which another ball is reflected, derived in
  // SetReflectivity.
  float reflectionRange = 5.0f;
  TableLightDesc light{};
  float halfLength = 50.0f;
  float specularScale = 1.0f;
  // The three room maps are borrowed: they are set through SetRoomCubeMaps and never released
  // here.
  gfxCubeTexture* sceneEnv = nullptr;
  gfxCubeTexture* specEnv = nullptr;
  gfxCubeTexture* sceneSpecEnv = nullptr;
  // Callback that asks for separate room and highlight maps when the effect cannot use the
  // combined one.
  void (*separateMapsWanted)() = nullptr;
  float roomLights[8][4] = {};
  int roomLightCount = 0;
};
Shared s;

gfxVector4 V4(const float* v, float w = 0.0f) { return {v[0], v[1], v[2], w}; }

template <class T>
void ReleaseT(T*& r) {
  if (r) r->Release();
  // Clearing the pointer makes a second release do nothing and lets the creation checks, which
  // look for null, build the object again.
  r = nullptr;
}

// The ball's scene position (drawing frame: x, z, height) from its record (y down).
void ScenePosition(int index, float out[3]) {
  // Swaps the axes and flips the height: a record of (3, -1, 7) becomes (3, 7, 1).
  const double* p = g_BallStates[index].d_loc;
  out[0] = (float)p[0];
  out[1] = (float)p[2];
  out[2] = (float)-p[1];
}

gfxDevice* Device() { return s.display ? s.display->GetDevice() : nullptr; }

// The display's device goes: what was made on it goes too, and the state forgets
// the display (a later one may sit at the same address).
void DisplayClosing(geDisplayD3D* display) {
  if (display != s.display) return;
  // The objects are released while the device still exists, and only then is the display
  // forgotten.
  BallD3D::InvalidateSharedObjects();
  BallD3D::ReleaseShaders();
  s.sceneEnv = s.specEnv = s.sceneSpecEnv = nullptr;
  s.cubePassActive = 0;
  s.display = nullptr;
}

void Adopt(geDisplayD3D* display) {
  static bool hooked = false;
  // The hook is registered once for the whole run, however many displays are adopted;
  // DisplayClosing ignores displays other than the current one.
  if (!hooked) geDisplayD3D::AddClosingHook(DisplayClosing);
  hooked = true;
  s.display = display;
}

}  // namespace

BallD3D::BallD3D(geDisplay* display) : DXMesh(0, display) {
  std::snprintf(m_name, sizeof(m_name), "Pool Ball");
}

BallD3D::~BallD3D() = default;

int BallD3D::Load(const char* file, const char* folder, const char* archive, float scale) {
  if (!geMeshDX::Load(file, folder, archive, 2, true, scale, nullptr)) {
    geLogPrintf(g_MessageLogger, 0, 0, "BallD3D::Load Failed!");
    return 0;
  }
  return 1;
}

// ---- shaders

bool BallD3D::CreateShaders(geDisplayD3D* display) {
  Adopt(display);
  gfxDevice* device = Device();
  if (!device) return false;
  // The offsets must match the vertex layout of the mesh: position at 0, normal at 12 and texture
  // coordinates at 24, which makes 32 bytes. The dirt layout has no normal and takes 20 bytes.
  const gfxVertexElement ball[] = {{0, 0, GFXDECLTYPE_FLOAT3, 0, GFXDECLUSAGE_POSITION, 0},
                                   {0, 12, GFXDECLTYPE_FLOAT3, 0, GFXDECLUSAGE_NORMAL, 0},
                                   {0, 24, GFXDECLTYPE_FLOAT2, 0, GFXDECLUSAGE_TEXCOORD, 0},
                                   GFXDECL_END()};
  const gfxVertexElement dirt[] = {{0, 0, GFXDECLTYPE_FLOAT3, 0, GFXDECLUSAGE_POSITION, 0},
                                   {0, 12, GFXDECLTYPE_FLOAT2, 0, GFXDECLUSAGE_TEXCOORD, 0},
                                   GFXDECL_END()};
  if (!s.ballDecl) device->CreateVertexDeclaration(ball, &s.ballDecl);
  if (!s.dirtDecl) device->CreateVertexDeclaration(dirt, &s.dirtDecl);
  // Pairs each effect file with the shared pointer it fills, so one loop can load all three.
  struct {
    const char* file;
    gfxEffect** effect;
  } effects[] = {{"poolball.fx", &s.ballEffect},
                 {"poolballNoEnv.fx", &s.noEnvEffect},
                 {"poolballDirt.fx", &s.dirtEffect}};
  for (auto& e : effects) {
    // Effects that already exist are kept, so calling again after a failure resumes with the one
    // that is missing.
    if (*e.effect) continue;
    if (!geLoadShaderEffect(display->m_arkMan, device, e.file, "shader.ark", e.effect)) {
      geLogPrintf(g_MessageLogger, 0, 0, "Shader compile failed for %s", e.file);
      // Stops at the first failure; effects loaded before it stay until ReleaseShaders.
      return false;
    }
  }
  // An effect that reads the two maps where the room gave the combined one only.
  if (s.sceneSpecEnv && !s.specEnv && !ReadsCombinedMap() && s.separateMapsWanted) s.separateMapsWanted();
  return true;
}

void BallD3D::ReleaseShaders() {
  ReleaseT(s.ballEffect);
  ReleaseT(s.ballDecl);
  ReleaseT(s.noEnvEffect);
  ReleaseT(s.dirtEffect);
  ReleaseT(s.dirtDecl);
}

gfxEffect* BallD3D::DirtEffect() { return s.dirtEffect; }
gfxVertexDeclaration* BallD3D::DirtDeclaration() { return s.dirtDecl; }
gfxCubeTexture* BallD3D::DirtCube(int ball) {
  return ball >= 0 && ball < kBallCount ? s.dirtCube[ball] : nullptr;
}
// Returns the existing cube when there is one, and null for an index out of range, a missing
// device or a failed creation. A new cube has undefined contents until something is painted or
// loaded into it.
gfxCubeTexture* BallD3D::MakeDirtCube(int ball) {
  if (ball < 0 || ball >= kBallCount) return nullptr;
  gfxDevice* device = Device();
  if (!s.dirtCube[ball] && device &&
      GFX_FAILED(device->CreateCubeTexture(kEnvSize, 1, GFXUSAGE_RENDERTARGET, GFXFMT_A8R8G8B8,
                                           GFXPOOL_DEFAULT, &s.dirtCube[ball]))) {
    s.dirtCube[ball] = nullptr;
    geLogPrintf(g_MessageLogger, 0, 0, "Create Dirt Cube Map Failed");
  }
  return s.dirtCube[ball];
}
void BallD3D::KeepDirtCubes(int ballCount) {
  // Releases the cubes beyond the current game's balls: a count of 10 keeps 0 to 9, and a count of
  // zero or less releases all.
  for (int i = std::max(ballCount, 0); i < kBallCount; ++i) ReleaseT(s.dirtCube[i]);
}
geDisplayD3D* BallD3D::Display() { return s.display; }
void BallD3D::SetDisplay(geDisplayD3D* display) { Adopt(display); }

// ---- device objects

void BallD3D::RestoreSharedObjects(geDisplayD3D* display, int ballCount, bool gameInProgress) {
  Adopt(display);
  gfxDevice* device = Device();
  // The environment cube marks the whole group as made, so repeated calls do nothing until
  // InvalidateSharedObjects has run. The device test comes first, which also keeps a null display
  // from being used.
  if (!device || !display->IsDeviceReady() || s.envCube) return;
  // Failures are logged but do not stop the restore, so the remaining objects are still attempted.
  if (GFX_FAILED(device->CreateDepthStencilSurface(kEnvSize, kEnvSize, GFXFMT_D16, &s.envDepth)))
    geLogPrintf(g_MessageLogger, 0, 0, "Create Depth Buffer Failed");
  if (GFX_FAILED(device->CreateCubeTexture(kEnvSize, 1, GFXUSAGE_RENDERTARGET, GFXFMT_A8R8G8B8,
                                           GFXPOOL_DEFAULT, &s.envCube)))
    geLogPrintf(g_MessageLogger, 0, 0, "Create Cube Map Failed");
  if (GFX_FAILED(device->CreateCubeTexture(8, 1, GFXUSAGE_RENDERTARGET, GFXFMT_A8R8G8B8, GFXPOOL_DEFAULT,
                                           &s.blankCube)))
    geLogPrintf(g_MessageLogger, 0, 0, "Create Cube Map Failed");
  if (s.blankCube) {
    // The current target and depth buffer are remembered and put back afterwards, because clearing
    // the faces redirects the device.
    gfxSurface *oldTarget = nullptr, *oldDepth = nullptr;
    device->GetRenderTarget(0, &oldTarget);
    device->GetDepthStencilSurface(&oldDepth);
    // The 128-pixel depth buffer also serves the 8-pixel faces, as a depth buffer may be larger
    // than its colour target.
    device->SetDepthStencilSurface(s.envDepth);
    for (int f = 0; f < 6; ++f) {
      gfxSurface* face = nullptr;
      if (GFX_FAILED(s.blankCube->GetCubeMapSurface((uint32_t)f, 0, &face))) continue;
      device->SetRenderTarget(0, face);
      device->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER, 0, 1.0f, 0);
      face->Release();
    }
    device->SetRenderTarget(0, oldTarget);
    device->SetDepthStencilSurface(oldDepth);
    // The Get calls handed out references, which have to be given back or the surfaces would
    // outlive the next reset.
    if (oldTarget) oldTarget->Release();
    if (oldDepth) oldDepth->Release();
  }
  // The dirt maps are made as the game's balls are painted; a game in
  // progress gets back those it had, and a ball whose cache is gone or
  // damaged gets a new one rather than a blank or undefined map.
  if (gameInProgress)
    for (int i = 0; i < ballCount && i < kBallCount; ++i)
      if (gfxCubeTexture* cube = MakeDirtCube(i); cube && !LoadDirtCubeMapDDS(cube, i)) {
        geLogPrintf(g_MessageLogger, 0, 1, "BallD3D - the dirt map of ball %d painted again", i);
        RepaintDirtCubeMap(i);
      }
}

// Everything here lives in the default pool, and Direct3D refuses to reset a device while such
// resources exist. Effects and declarations are left to ReleaseShaders.
void BallD3D::InvalidateSharedObjects() {
  ReleaseT(s.envCube);
  ReleaseT(s.blankCube);
  ReleaseT(s.envDepth);
  for (gfxCubeTexture*& c : s.dirtCube) ReleaseT(c);
}

// ---- parameters

void BallD3D::SetReflectivity(float shininess) {
  s.reflectivity = shininess;
  // Shinier balls reflect from farther away, within limits: 0.05 gives a range of 5, 0.01 would
  // give 1 and is raised to 2, and 0.5 would give 50 and is cut to 20.
  s.reflectionRange = std::clamp(shininess * 100.0f, 2.0f, 20.0f);
}
float BallD3D::Reflectivity() { return s.reflectivity; }
float BallD3D::ReflectionRange() { return s.reflectionRange; }

// Only stores the values; the main effect sees them at the next SetLightParams, while
// DrawForCubeMap reads the stored light directly.
void BallD3D::SetTableLight(const TableLightDesc& light, float halfLength, float specularScale) {
  s.light = light;
  s.halfLength = halfLength;
  s.specularScale = specularScale;
}

void BallD3D::SetRoomCubeMaps(gfxCubeTexture* scene, gfxCubeTexture* specular,
                              gfxCubeTexture* sceneAndSpecular) {
  s.sceneEnv = scene;
  s.specEnv = specular;
  // A combined map is accepted only together with a scene map; without one it is dropped.
  s.sceneSpecEnv = scene ? sceneAndSpecular : nullptr;
}

void BallD3D::SetSeparateMapsWanted(void (*wanted)()) { s.separateMapsWanted = wanted; }

// Tests by trying: setting a parameter the effect lacks fails. The answer is also false while the
// light does not compute its highlight, so it depends on the last SetTableLight. The test leaves
// specInScene false, and SetLightParams sets it again.
bool BallD3D::ReadsCombinedMap() {
  return s.ballEffect && s.light.specCompute && GFX_SUCCEEDED(s.ballEffect->SetBool("specInScene", false));
}

void BallD3D::SetRoomLights(const float (*positions)[4], int count) {
  // Counts are limited to 0 to 8, the size of the array, so 12 lights keep the first 8.
  s.roomLightCount = std::clamp(count, 0, 8);
  for (int i = 0; i < s.roomLightCount; ++i)
    std::memcpy(s.roomLights[i], positions[i], sizeof(s.roomLights[i]));
}

// Loads the values common to all balls into the main effect. They stay there from ball to ball, so
// it has to run again after the light, room maps or reflectivity change.
void BallD3D::SetLightParams() {
  // Makes sure that drawing starts with the main effect selected in DrawSubset.
  s.cubePassActive = 0;
  gfxDevice* device = Device();
  if (device) device->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  gfxEffect* e = s.ballEffect;
  if (!e) return;
  const TableLightDesc& l = s.light;
  gfxVector4 v = V4(l.ambientBalls);
  e->SetVector("lightAmbient", &v);
  v = {l.diffuseBalls[0] * 1.3f, l.diffuseBalls[1] * 1.3f, l.diffuseBalls[2] * 1.3f, 0.0f};
  e->SetVector("lightDiffuse", &v);
  v = {l.attenuation[0], l.attenuation[1], l.attenuation[2], l.attenuation[3]};
  e->SetVector("lightAtten", &v);
  v = V4(l.position);
  e->SetVector("lightPosition", &v);
  // With the default half length of 50 the divisor is 75.
  e->SetFloat("reflectPosDivisor", s.halfLength * 1.5f);
  // The computed highlight's shader reads the room and its highlights from one
  // map where there is one (an effect without specInScene reads the two).
  const bool canOneMap = GFX_SUCCEEDED(e->SetBool("specInScene", false));
  // Three things must hold: the effect knows the switch, the light computes its highlight, and a
  // combined map exists. Otherwise the scene map is bound, or the blank cube if there is none.
  const bool oneMap = canOneMap && l.specCompute && s.sceneSpecEnv;
  if (oneMap) e->SetBool("specInScene", true);
  e->SetTexture("sceneEnv", oneMap ? s.sceneSpecEnv : s.sceneEnv ? s.sceneEnv : s.blankCube);
  e->SetTexture("specEnv", s.specEnv ? s.specEnv : s.blankCube);
  e->SetFloat("reflectivity", s.reflectivity);
  e->SetFloat("specScale", 1.0f);
  e->SetFloat("lightLength", l.length);
  if (l.specCompute) {
    // The light model sets the strength: with a specular scale of 1 the table colour is doubled
    // for a tube and tripled for others. The fourth component grows with reflectivity, so 0.05
    // gives 1.25.
    const float m = l.lightModel == LIGHTMODEL_TUBE ? 2.0f : 3.0f, k = s.specularScale * m;
    v = {k * l.specularTable[0], k * l.specularTable[1], k * l.specularTable[2],
         s.reflectivity * 20.0f + 0.25f};
    const GFXRESULT r = e->SetVector("lightSpecular", &v);
    if (GFX_FAILED(r)) geLogPrintf(g_MessageLogger, 2, 0, "D3D error = %x", (unsigned)r);
    e->SetInt("numlights", s.roomLightCount);
    e->SetInt("specMap", l.specMap);
    e->SetInt("specCompute", l.specCompute);
  } else {
    // Without the computed highlight the shaders still want a faint light-coloured one.
    v = {0.6f * l.specularTable[0], 0.6f * l.specularTable[1], 0.6f * l.specularTable[2], 6.0f};
    e->SetVector("lightSpecular", &v);
  }
}

// Unbinds the shaders and the first four textures, so that later fixed-function drawing does not
// inherit them and no released texture stays bound there.
void BallD3D::ResetShaderState() {
  gfxDevice* device = Device();
  if (!device) return;
  device->SetPixelShader(nullptr);
  device->SetVertexShader(nullptr);
  for (uint32_t t = 0; t < 4; ++t) device->SetTexture(t, nullptr);
}

// ---- the main pass

double BallD3D::BallDepth(const double ballLoc[3], const double eye[3], const double viewZ[3]) {
  // The record keeps y downward; the camera frame has it upward.
  const double p[3] = {ballLoc[0], -ballLoc[1], ballLoc[2]};
  // Projects the vector from eye to ball onto the viewing axis, so a ball behind the eye gets a
  // negative depth. With the eye at (0, 1, 0) looking along z, a record of (0, -1, 30) has depth
  // 30.
  return (p[0] - eye[0]) * viewZ[0] + (p[1] - eye[1]) * viewZ[1] + (p[2] - eye[2]) * viewZ[2];
}

// Gives the outline radius in pixels of a sphere of radius 1, from the tangent lines through the
// eye, plus half a pixel. The depth must exceed 1 or the root has no usable value. An eye distance
// of 1000 and a depth of 20 give about 50.6.
double BallD3D::ScreenRadius(double depth, double windowEyeDistance) {
  return windowEyeDistance / std::sqrt(depth * depth - 1.0) + 0.5;
}

// Rounds the square around the ball outward and allows a margin of one pixel. For a viewport
// starting at 0 and 800 wide, a right edge at -1 still counts as visible and -2 does not; on the
// other side a left edge at 800 counts and 801 does not.
bool BallD3D::SquareOnViewport(double cx, double cy, double r, int x0, int y0, int w, int h) {
  const double left = std::floor(cx - r), top = std::floor(cy - r), right = std::ceil(cx + r),
               bottom = std::ceil(cy + r);
  return !(right < -1 || bottom < -1 || left - 1 >= x0 + w || top - 1 >= y0 + h);
}

// Without shader model 3 the simple technique is used, whatever the highlight setting.
const char* BallD3D::Technique(bool shaderModel3, bool specCompute) {
  if (!shaderModel3) return "PoolBallLQ";
  return specCompute ? "PoolBallSpecularPP" : "PoolBallSpecularMap";
}

void BallD3D::World(gfxMatrix* out) const {
  gfxMatrixIdentity(out);
  // Copies rotation, scale and translation; the fourth column keeps the identity's 0, 0, 0, 1 that
  // a matrix multiplication needs.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) out->m[r][c] = m_transform.m[r][c];
}

namespace {

// Whether the transform's linear part has a negative determinant (turns the axes' handedness).
bool Mirrors(const gfxMatrix& m) {
  const double det = (double)m.m[0][0] * ((double)m.m[1][1] * m.m[2][2] - (double)m.m[1][2] * m.m[2][1]) -
                     (double)m.m[0][1] * ((double)m.m[1][0] * m.m[2][2] - (double)m.m[1][2] * m.m[2][0]) +
                     (double)m.m[0][2] * ((double)m.m[1][0] * m.m[2][1] - (double)m.m[1][1] * m.m[2][0]);
  return det < 0.0;
}

}  // namespace

// Returns 1 only when the ball was drawn, and 0 when it is hidden, behind or too near the eye, off
// the viewport, or lacks what it needs. SetLightParams must have filled the effect before.
int BallD3D::DrawBall(int index, geTexture* texture, int translucent) {
  gfxDevice* device = Device();
  if (!m_visible || !device || !s.ballEffect || !g_Camera || index < 0 || index >= kBallCount) return 0;
  // Tells DrawSubset to bind the diffuse texture of the mesh part when the caller gives none.
  noOwnTexture = texture == nullptr;
  const Vec3 eye = g_Camera->GetEyePosition();
  const Vec3 z = viewmath::AxisZ(g_Camera->GetOrientationQuat());
  const double e[3] = {eye.x, eye.y, eye.z}, zz[3] = {z.x, z.y, z.z};
  const double d = BallDepth(g_BallStates[index].d_loc, e, zz);
  // Rejects balls behind or almost at the eye, and keeps the depth above the 1 that ScreenRadius
  // requires.
  if (d < 2.0) return 0;
  const double r = ScreenRadius(d, WindowEyeDistance);
  gfxMatrix world, view, proj, wvp;
  World(&world);
  device->GetTransform(GFXTS_VIEW, &view);
  device->GetTransform(GFXTS_PROJECTION, &proj);
  gfxMatrixMultiply(&wvp, &world, &view);
  gfxMatrixMultiply(&wvp, &wvp, &proj);
  gfxViewport vp{};
  device->GetViewport(&vp);
  gfxVector4 o{0, 0, 0, 1}, c;
  gfxVec4Transform(&c, &o, &wvp);
  // The model origin is projected to get the centre on screen; a zero w would divide by zero and
  // is mapped to the middle of the viewport.
  const double nx = c.w != 0 ? c.x / c.w : 0, ny = c.w != 0 ? c.y / c.w : 0;
  const int hw = (int)vp.Width / 2, hh = (int)vp.Height / 2;
  const double cx = vp.X + hw + hw * nx, cy = vp.Y + hh - hh * ny;  // screen y runs down
  if (!SquareOnViewport(cx, cy, r, (int)vp.X, (int)vp.Y, (int)vp.Width, (int)vp.Height)) return 0;

  gfxCubeTexture* env = s.blankCube;
  // Building the map costs up to six extra face renders, so only balls with a radius above 50
  // pixels get one. When nothing is near enough to reflect, the blank cube stays.
  if (r > 50.0 && BuildEnvironmentMap(index)) env = s.envCube;
  gfxEffect* fx = s.ballEffect;
  fx->SetTechnique(Technique(s.display && s.display->CheckShaderModel(3), s.light.specCompute != 0));
  fx->SetTexture("ballEnv", env);
  // Tells the shader whether ballEnv holds real surroundings or just the blank cube.
  fx->SetBool("nearEnv", env != s.blankCube);
  fx->SetTexture("dirtEnv", s.dirtCube[index] ? s.dirtCube[index] : s.blankCube);
  fx->SetMatrix("worldViewProj", &wvp);
  fx->SetMatrix("modelToWorld", &world);
  // The eye in the drawing frame (x, z, height).
  const gfxVector4 eyePos{(float)eye.x, (float)eye.z, (float)eye.y, 1.0f};
  fx->SetVector("eyePosition", &eyePos);
  if (texture && s.display->PrepareTexture(texture))
    fx->SetTexture("diffuse", geDisplayD3D::DeviceTexture(texture));
  const gfxVector4 a = translucent ? gfxVector4{0.35f, 0.35f, 0.35f, 0.35f} : gfxVector4{1, 1, 1, 1};
  fx->SetVector("alpha", &a);
  if (translucent) {
    device->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(GFXRS_SRCBLEND, GFXBLEND_SRCALPHA);
    device->SetRenderState(GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA);
  }
  device->SetVertexDeclaration(s.ballDecl);
  uint32_t passes = 0;
  fx->Begin(&passes, GFXFX_DONOTSAVESTATE);
  fx->BeginPass(0);
  // An opaque ball's far half is hidden by its near half: left out, it is
  // neither set up nor shaded (the far half comes first in the mesh, so the
  // depth test alone would shade both). A translucent ball shows its far half.
  // The far half's faces run clockwise on screen in the scene's own view,
  // whose transform has a negative determinant; a view that mirrors it (a
  // positive one) turns them the other way.
  uint32_t cull = GFXCULL_NONE;
  // Read after the reflection pass, because BuildEnvironmentMap sets the cull mode itself.
  device->GetRenderState(GFXRS_CULLMODE, &cull);
  if (!translucent) device->SetRenderState(GFXRS_CULLMODE, Mirrors(wvp) ? GFXCULL_CW : GFXCULL_CCW);
  Render(true, false, nullptr, -1);
  // What draws after the balls (the cue, the aids) keeps the state the pass set.
  device->SetRenderState(GFXRS_CULLMODE, cull);
  fx->EndPass();
  fx->End();
  return 1;
}

int BallD3D::DrawSubset(gePart* part, geSubmesh* submesh) {
  // Chooses the same effect that DrawBall or DrawForCubeMap has begun, so the texture goes to the
  // active one.
  gfxEffect* fx = s.cubePassActive ? s.noEnvEffect : s.ballEffect;
  if (!fx || !part) return 0;
  if (noOwnTexture) {
    geTexture* own = part->textures[GE_SLOT_DIFFUSE];
    if (own && s.display->PrepareTexture(own)) fx->SetTexture("diffuse", geDisplayD3D::DeviceTexture(own));
  }
  // Parameters changed inside a begun pass reach the device only after this call.
  fx->CommitChanges();
  return geMeshDX::DrawSubset(part, submesh);
}

// ---- reflections

int BallD3D::GatherNeighbours(int index, int ballCount, float range, Neighbour out[8]) {
  Neighbour all[kBallCount];
  int n = 0;
  float p[3];
  ScenePosition(index, p);
  for (int j = 0; j < ballCount && j < kBallCount; ++j) {
    // The ball itself and balls off the table do not appear in the reflection.
    if (j == index || g_BallStates[j].d_status == BALL_OFF_TABLE) continue;
    float q[3];
    ScenePosition(j, q);
    const float v[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    const float d = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A distance of zero is skipped too, since the direction is found by dividing by it.
    if (d > range || d <= 0.0f) continue;
    all[n++] = {j, {v[0] / d, v[1] / d, v[2] / d}, d};
  }
  // Nearest first, so that the limit of 8 drops the farthest; equal distances keep their ball
  // order, which gives the same choice from frame to frame.
  std::stable_sort(all, all + n,
                   [](const Neighbour& a, const Neighbour& b) { return a.distance < b.distance; });
  n = std::min(n, 8);
  std::copy(all, all + n, out);
  return n;
}

// Returns 1 when the shared cube now holds this ball's surroundings, and 0 when there is nothing
// to show or no cube, in which case the device is left untouched.
int BallD3D::BuildEnvironmentMap(int index) {
  gfxDevice* device = Device();
  if (!device || !s.envCube || !g_RenderBall) return 0;
  Neighbour list[8];
  const int count = GatherNeighbours(index, g_RenderBall->BallCount(), s.reflectionRange, list);
  bool stick = false;
  if (g_CueManager) {
    if (CueStick* cue = g_CueManager->GetCurrentStick()) {
      double dir[3], axial = 0, tip[3];
      // The cue counts when its distance from the ball is within the same range that applies to
      // other balls.
      stick = cue->DistanceToPoint(g_BallStates[index].d_loc, true, dir, &axial, tip) <= s.reflectionRange;
    }
  }
  if (count == 0 && !stick) return 0;
  float centre[3];
  ScenePosition(index, centre);
  // Scenes cannot be nested and each cube face opens its own, so the frame's scene is closed here
  // and reopened afterwards.
  device->EndScene();
  device->SetRenderState(GFXRS_CULLMODE, GFXCULL_CCW);
  RenderEnvironmentMap(list, count, stick, centre);
  device->BeginScene();
  device->SetRenderState(GFXRS_CULLMODE, GFXCULL_CW);
  return 1;
}

void BallD3D::RenderEnvironmentMap(const Neighbour* list, int count, bool withStick, const float centre[3]) {
  gfxDevice* device = Device();
  s.cubePassActive = 1;
  gfxSurface *oldTarget = nullptr, *oldDepth = nullptr;
  device->GetRenderTarget(0, &oldTarget);
  device->GetDepthStencilSurface(&oldDepth);
  gfxViewport saved{};
  device->GetViewport(&saved);
  device->SetDepthStencilSurface(s.envDepth);
  device->SetRenderState(GFXRS_MULTISAMPLEANTIALIAS, 0);
  for (int f = 0; f < 6; ++f) {
    CubeFaceViewAt(f, centre, &s.cubeFaceView);
    gfxSurface* face = nullptr;
    // A face that cannot be reached is skipped and the others are still drawn.
    if (GFX_FAILED(s.envCube->GetCubeMapSurface((uint32_t)f, 0, &face))) continue;
    device->SetRenderTarget(0, face);
    const gfxViewport vp{0, 0, kEnvSize, kEnvSize, 0.0f, 1.0f};
    // Has to follow SetRenderTarget, which in Direct3D resets the viewport to the whole target.
    device->SetViewport(&vp);
    device->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER, 0, 1.0f, 0);
    device->BeginScene();
    float dir[3];
    CubeFaceDirection(f, dir);
    for (int i = 0; i < count; ++i) {
      const float* n = list[i].direction;
      // Draws only the balls on the face's side of the centre. A neighbour in direction (0.8, 0.6,
      // 0) passes for a face looking along +x (0.8) but not for one looking along -x (-0.8).
      if (n[0] * dir[0] + n[1] * dir[1] + n[2] * dir[2] > 0.0f)
        g_RenderBall->DrawBallForCubeMap(list[i].ball);
    }
    if (withStick && g_CueManager && g_CueManager->IsStickVisible()) {
      // The cue is drawn with the device's view transform, whereas DrawForCubeMap multiplies the
      // face view into its own matrix.
      device->SetTransform(GFXTS_VIEW, &s.cubeFaceView);
      g_CueManager->DrawCurrentStick(true);
    }
    device->EndScene();
    face->Release();
  }
  device->SetRenderTarget(0, oldTarget);
  device->SetDepthStencilSurface(oldDepth);
  if (oldTarget) oldTarget->Release();
  if (oldDepth) oldDepth->Release();
  // Restored after the target, since changing the target would overwrite it.
  device->SetViewport(&saved);
  device->SetRenderState(GFXRS_MULTISAMPLEANTIALIAS, 1);
  // Back to the main effect, which the ball that asked for this map is drawn with next.
  s.cubePassActive = 0;
}

// Draws a ball as seen in another ball's reflection. It relies on the face view set by
// RenderEnvironmentMap, and its effect gets no environment map, so reflections do not recurse.
int BallD3D::DrawForCubeMap(int index, geTexture* texture) {
  (void)index;
  gfxDevice* device = Device();
  if (!m_visible || !device || !s.noEnvEffect) return 0;
  noOwnTexture = texture == nullptr;
  gfxMatrix world, proj, wvp;
  World(&world);
  // A right angle at an aspect ratio of 1 lets the six faces cover every direction without gaps or
  // overlap.
  gfxMatrixPerspectiveFovLH(&proj, 3.14159265f / 2.0f, 1.0f, 0.1f, 1000.0f);
  gfxMatrixMultiply(&wvp, &world, &s.cubeFaceView);
  gfxMatrixMultiply(&wvp, &wvp, &proj);
  gfxEffect* fx = s.noEnvEffect;
  fx->SetMatrix("worldViewProj", &wvp);
  fx->SetMatrix("modelToWorld", &world);
  // This effect has its own parameters, which SetLightParams does not fill, so the light is passed
  // again for each ball.
  gfxVector4 v = V4(s.light.position);
  fx->SetVector("lightPosition", &v);
  fx->SetFloat("lightLength", s.light.length);
  v = V4(s.light.ambientBalls);
  fx->SetVector("lightAmbient", &v);
  v = {s.light.attenuation[0], s.light.attenuation[1], s.light.attenuation[2], s.light.attenuation[3]};
  fx->SetVector("lightAtten", &v);
  if (texture && s.display->PrepareTexture(texture))
    fx->SetTexture("diffuse", geDisplayD3D::DeviceTexture(texture));
  fx->SetTechnique("PoolBallNoEnv");
  device->SetVertexDeclaration(s.ballDecl);
  uint32_t passes = 0;
  fx->Begin(&passes, GFXFX_DONOTSAVESTATE);
  fx->BeginPass(0);
  Render(true, false, nullptr, -1);
  fx->EndPass();
  fx->End();
  return 1;
}
