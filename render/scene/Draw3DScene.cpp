// The per-frame drawing of the 3-D world, in its fixed order.
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/display/geDisplayD3D.h"
#include "engine/math/Matrix44.h"
#include "match/aids/TrackingLines.h"
#include "match/control/Control.h"
#include "match/cues/CueDisplay.h"
#include "match/cues/CueIntersect.h"
#include "match/cues/CueManager.h"
#include "match/game/Game.h"
#include "match/links/OnlineLink.h"
#include "match/rules/GameRules.h"
#include "platform/gfx/gfxDevice.h"
#include "render/LoadScene.h"
#include "render/camera/Camera.h"
#include "render/camera/CenterHead.h"
#include "render/camera/ViewMath.h"
#include "render/scene/BallRendererLink.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneTrackingDraw.h"
#include "render/table/PoolTable.h"
#include "render/table/PoolTableBed.h"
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

// The online lag also shows the other side's spare cue ball.
bool OnlineLagShown() {
  return g_Game != nullptr && links::Online().IsOnline() &&
         (g_Control == nullptr || !g_Control->IsPlaybackActive()) && (g_Game->h_ShotFlags & SF_LAG) != 0;
}

SceneTrackingDrawFn g_trackingDraw = nullptr;
Matrix44 g_lastSceneView;
bool g_haveSceneView = false;

void SetDepthBias(gfxDevice* dev, float slope, float bias) {
  uint32_t bits = 0;
  std::memcpy(&bits, &slope, sizeof(bits));
  dev->SetRenderState(GFXRS_SLOPESCALEDEPTHBIAS, bits);
  std::memcpy(&bits, &bias, sizeof(bits));
  dev->SetRenderState(GFXRS_DEPTHBIAS, bits);
}

}  // namespace

void SetSceneTrackingDraw(SceneTrackingDrawFn draw) { g_trackingDraw = draw; }

bool LastSceneView(Matrix44* out) {
  if (g_haveSceneView && out) *out = g_lastSceneView;
  return g_haveSceneView;
}

void Draw3DScene() {
  LoadScene* ls = g_LoadScene;
  if (!ls || !ls->GetRoomModel()) return;
  geDisplayD3D* d = dynamic_cast<geDisplayD3D*>(ls->GetDisplay());
  if (!d || !d->IsDeviceReady() || !d->GetDevice()) return;
  gfxDevice* dev = d->GetDevice();
  const LoadScene::Preferences& prefs = ls->Prefs();

  PlaceStickForFrame();
  // Without a game camera a default one (made only then: it sets the shared
  // eye distance).
  std::unique_ptr<Camera> standIn;
  if (!g_Camera) standIn = std::make_unique<Camera>();
  const Camera& camera = g_Camera ? *g_Camera : *standIn;
  const Vec3 eye = camera.GetEyePosition();
  // The near plane follows the nearest table object (the match asks in its own
  // axes, y down); far 3000.
  const double eyeInTable[3] = {eye.x, -eye.y, eye.z};
  SetNearPlaneFromTable(eyeInTable);
  Matrix44 viewMatrix;
  CameraView drawn = camera.GetView();
  // The view tilt pitches the drawn axes by 10 degrees about the eye's right
  // axis; the camera itself keeps its view.
  if (ViewTilt()) {
    const double half = 0.17453292519944444 / 2.0;
    const Quat q = viewmath::Normalized(
        viewmath::Mul(viewmath::ToQuat(drawn.orient), Quat{std::cos(half), -std::sin(half), 0.0, 0.0}));
    viewmath::Store(q, drawn.orient);
    // The eye stays where it was: the look-at point turns with the view.
    viewmath::Store(eye + drawn.distance * viewmath::AxisZ(q), drawn.eye);
  }
  Camera::SceneViewMatrixOf(drawn, viewMatrix.m, CenterHeadEyeShift());
  d->SetViewMatrix(&viewMatrix);
  g_lastSceneView = viewMatrix;
  g_haveSceneView = true;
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
  if (prefs.background != 0) {
    // The cloth's depth first: the room behind the table then fails the depth
    // test before it is shaded. Pushed back a little, so that the bed's own
    // pass still passes at its place and leaves the depth it always did.
    if (table && table->Bed() && table->IsLoaded()) {
      dev->SetRenderState(GFXRS_COLORWRITEENABLE, 0);
      SetDepthBias(dev, 1.0f, 16.0f / 16777216.0f);
      table->Bed()->RenderDepth();
      SetDepthBias(dev, 0.0f, 0.0f);
      dev->SetRenderState(GFXRS_COLORWRITEENABLE, 0xF);
      SceneStates(dev);
    }
    room->DrawRoom();
  }
  SceneStates(dev);
  if (table) {
    table->SetDetailOn(prefs.feltDetail == 1);
    table->DrawBed();
  }
  if (g_TableGraphics) g_TableGraphics->Draw();
  balls.DrawShadows();
  const bool onlineLag = OnlineLagShown();
  if (onlineLag) balls.DrawSpareBallShadow();
  CueManager* cues = g_CueManager;
  const bool stick = cues && cues->IsStickVisible();
  const bool lagStick = cues && cues->IsLagStickShown();
  if (stick) cues->DrawCurrentShadow(false);
  if (lagStick) cues->DrawLagShadow(false, false);
  SceneStates(dev);
  dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
  if (table) table->DrawBottom();
  if (onlineLag) balls.DrawSpareCueBall();
  if (table) table->DrawTop();
  balls.DrawBallsInPockets();
  // The rail pass of each shadow needs the clearance's sides of its own stick.
  if (stick) {
    if (lagStick && g_CueIntersect && g_Control) g_CueIntersect->SetStickPose(g_Control->CenterHeadOff(0));
    cues->DrawCurrentShadow(true);
  }
  if (lagStick) cues->DrawLagShadow(true, g_Control == nullptr || g_Control->CenterHeadOff(1));
  // The ghost ball takes the display slot after the game's last ball.
  const int ghostSlot = g_Game ? g_Game->h_BallCount : -1;
  if (ghostSlot >= 0) ClearGhostBallSlot();
  balls.DrawBalls();
  if (stick && ghostSlot >= 0 && UpdateGhostBall(ghostSlot)) balls.DrawGhostBall();
  if (stick) cues->DrawCurrentStick(false);
  if (lagStick) cues->DrawLagStick(false);
  if (prefs.background != 0) room->DrawTableLight();
  dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
  if (geMeshDX* m = ls->GetViewMarker()) m->Render(false, true, nullptr, -1);
  dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  if (geMeshDX* m = ls->GetBallPick()) m->Render(true, false, nullptr, -1);
  if (geMeshDX* m = ls->GetPocketPick()) m->Render(true, false, nullptr, -1);
  // The aid's paths lie on the bed: seen only from above the table.
  if (g_trackingDraw && TrackingLinesOn() && eye.y > 0.0) {
    dev->SetRenderState(GFXRS_ZENABLE, 1);
    // The ribbons lie a hair above the cloth: pulled towards the eye in depth
    // so that they do not fight the bed at a grazing view or a near near plane.
    SetDepthBias(dev, -1.0f, -4.0f / 16777216.0f);
    g_trackingDraw();
    SetDepthBias(dev, 0.0f, 0.0f);
  }
  dev->SetRenderState(GFXRS_MULTISAMPLEANTIALIAS, 0);
}
