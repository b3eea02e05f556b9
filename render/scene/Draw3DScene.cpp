// The per-frame drawing of the 3-D world, in its fixed order.
#include "engine/display/geDisplayD3D.h"
#include "engine/math/Matrix44.h"
#include "match/cues/CueDisplay.h"
#include "match/cues/CueManager.h"
#include "match/game/Game.h"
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
  // The camera's view turns the scene's front faces counter-clockwise on screen.
  dev->SetRenderState(GFXRS_CULLMODE, GFXCULL_CW);
  dev->SetRenderState(GFXRS_LIGHTING, 0);
  dev->SetRenderState(GFXRS_SRCBLEND, GFXBLEND_SRCALPHA);
  dev->SetRenderState(GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA);
}

}  // namespace

void Draw3DScene() {
  LoadScene* ls = g_LoadScene;
  if (!ls || !ls->GetRoomModel()) return;
  geDisplayD3D* d = dynamic_cast<geDisplayD3D*>(ls->GetDisplay());
  if (!d || !d->IsDeviceReady() || !d->GetDevice()) return;
  gfxDevice* dev = d->GetDevice();
  const LoadScene::Preferences& prefs = ls->Prefs();

  PlaceStickForFrame();
  Matrix44 viewMatrix;
  if (g_Camera) {
    g_Camera->GetSceneViewMatrix(viewMatrix.m);
  } else {
    Camera standIn;
    standIn.GetSceneViewMatrix(viewMatrix.m);
  }
  d->SetViewMatrix(&viewMatrix);
  dev->SetTransform(GFXTS_VIEW, reinterpret_cast<const gfxMatrix*>(&viewMatrix));
  // The 2-D passes of the last frame leave their own projection and viewport:
  // the scene sets its perspective every frame, over the display's viewport.
  geRect viewport;
  d->GetViewportRect(&viewport);  // x, y, width, height
  const geRect area{viewport.left, viewport.top, viewport.left + viewport.right,
                    viewport.top + viewport.bottom};
  float nearPlane = 1.0f, farPlane = 1000.0f;
  d->GetClipPlanes(&nearPlane, &farPlane);
  // The camera keeps "Graphics FOV" and measures its distances and the balls'
  // screen sizes with it: the projection uses the same angle.
  const float fov = g_Camera ? g_Camera->GetFOV() : prefs.fovDegrees;
  d->SetPerspective(fov * 0.017453292f, &area, nearPlane, farPlane);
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
  const bool stick = g_CueManager && g_CueManager->IsStickVisible();
  if (stick) g_CueManager->DrawCurrentShadow(false);
  SceneStates(dev);
  dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
  if (table) table->DrawBottom();
  if (table) table->DrawTop();
  balls.DrawBallsInPockets();
  if (stick) g_CueManager->DrawCurrentShadow(true);
  // The ghost ball takes the display slot after the game's last ball.
  const int ghostSlot = g_Game ? g_Game->h_BallCount : -1;
  if (ghostSlot >= 0) ClearGhostBallSlot();
  balls.DrawBalls();
  if (stick && ghostSlot >= 0 && UpdateGhostBall(ghostSlot)) balls.DrawGhostBall();
  if (stick) g_CueManager->DrawCurrentStick(false);
  if (prefs.background != 0) room->DrawTableLight();
  dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
  if (geMeshDX* m = ls->GetViewMarker()) m->Render(false, true, nullptr, -1);
  dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  if (geMeshDX* m = ls->GetBallPick()) m->Render(true, false, nullptr, -1);
  if (geMeshDX* m = ls->GetPocketPick()) m->Render(true, false, nullptr, -1);
  dev->SetRenderState(GFXRS_MULTISAMPLEANTIALIAS, 0);
}
