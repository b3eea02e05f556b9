// The per-frame drawing of the 3-D world, in its fixed order.
#include <cmath>
#include <cstring>

#include "engine/display/geDisplayD3D.h"
#include "engine/math/Matrix44.h"
#include "match/cues/CueManager.h"
#include "platform/gfx/gfxDevice.h"
#include "render/LoadScene.h"
#include "render/camera/Camera.h"
#include "render/scene/BallRendererLink.h"
#include "render/scene/Scene.h"
#include "render/table/PoolTable.h"
#include "render/table/TableGraphics.h"

namespace {

// The fixed device state the scene meshes start from.
void SceneStates(gfxDevice* dev) {
  dev->SetRenderState(GFXRS_ZENABLE, 1);
  dev->SetRenderState(GFXRS_ZWRITEENABLE, 1);
  dev->SetRenderState(GFXRS_ZFUNC, GFXCMP_LESSEQUAL);
  dev->SetRenderState(GFXRS_CULLMODE, GFXCULL_CCW);
  dev->SetRenderState(GFXRS_LIGHTING, 0);
  dev->SetRenderState(GFXRS_SRCBLEND, GFXBLEND_SRCALPHA);
  dev->SetRenderState(GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA);
}

}  // namespace

void SceneViewMatrix(const double eye[3], const double q[4], float out[4][4]) {
  double axes[3][3];
  Camera::ViewAxes(q, axes);
  // Table (x, y, z) is drawn at scene (x, z, -y).
  auto scene = [](const double* v, float* o) {
    o[0] = (float)v[0];
    o[1] = (float)v[2];
    o[2] = (float)-v[1];
  };
  float x[3], y[3], z[3], e[3];
  scene(axes[0], x);
  scene(axes[1], y);
  scene(axes[2], z);
  scene(eye, e);
  std::memset(out, 0, sizeof(float) * 16);
  for (int r = 0; r < 3; ++r) {
    out[r][0] = x[r];
    out[r][1] = y[r];
    out[r][2] = z[r];
  }
  out[3][0] = -(e[0] * x[0] + e[1] * x[1] + e[2] * x[2]);
  out[3][1] = -(e[0] * y[0] + e[1] * y[1] + e[2] * y[2]);
  out[3][2] = -(e[0] * z[0] + e[1] * z[1] + e[2] * z[2]);
  out[3][3] = 1.0f;
}

void Draw3DScene() {
  LoadScene* ls = g_LoadScene;
  if (!ls || !ls->GetRoomModel()) return;
  geDisplayD3D* d = dynamic_cast<geDisplayD3D*>(ls->GetDisplay());
  if (!d || !d->IsDeviceReady() || !d->GetDevice()) return;
  gfxDevice* dev = d->GetDevice();
  const LoadScene::Preferences& prefs = ls->Prefs();

  const CameraView view = g_Camera ? g_Camera->GetView() : Camera::DefaultView();
  double eye[3];
  if (g_Camera) {
    g_Camera->GetEyePosition(eye);
  } else {
    Camera c;
    c.SetView(view);
    c.GetEyePosition(eye);
  }
  Matrix44 viewMatrix;
  SceneViewMatrix(eye, view.orient, viewMatrix.m);
  d->SetViewMatrix(&viewMatrix);
  dev->SetTransform(GFXTS_VIEW, reinterpret_cast<const gfxMatrix*>(&viewMatrix));
  d->SetFieldOfView(prefs.fovDegrees * 0.017453292f);
  dev->SetRenderState(GFXRS_MULTISAMPLEANTIALIAS, 1);
  SceneStates(dev);

  Scene* room = ls->GetRoomModel();
  PoolTable* table = ls->GetTableMesh();
  BallRendererLink& balls = GetBallRendererLink();
  if (prefs.background != 0) room->DrawRoom();
  SceneStates(dev);
  if (table) {
    table->SetDetailOn(prefs.feltDetail == 1);
    table->DrawBed();
  }
  if (g_TableGraphics) g_TableGraphics->Draw();
  balls.DrawShadows();
  SceneStates(dev);
  dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
  if (table) table->DrawBottom();
  if (table) table->DrawTop();
  balls.DrawBallsInPockets();
  balls.DrawBalls();
  if (g_CueManager && g_CueManager->IsStickVisible()) g_CueManager->DrawCurrentStick(false);
  if (prefs.background != 0) room->DrawTableLight();
  dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
  if (geMeshDX* m = ls->GetViewMarker()) m->Render(false, true, nullptr, -1);
  dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  if (geMeshDX* m = ls->GetBallPick()) m->Render(true, false, nullptr, -1);
  if (geMeshDX* m = ls->GetPocketPick()) m->Render(true, false, nullptr, -1);
  dev->SetRenderState(GFXRS_MULTISAMPLEANTIALIAS, 0);
}
