// The per-frame drawing of the 3-D world, in its fixed order.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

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
#include "physics/table/TableData.h"
#include "platform/gfx/gfxDevice.h"
#include "render/LoadScene.h"
#include "render/camera/Camera.h"
#include "render/camera/CenterHead.h"
#include "render/camera/ViewMath.h"
#include "render/scene/BallRendererLink.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneMath.h"
#include "render/scene/ScenePassHook.h"
#include "render/scene/SceneTrackingDraw.h"
#include "render/scene/TableCover.h"
#include "render/table/PoolTable.h"
#include "render/table/PoolTableBed.h"
#include "render/table/PoolTableBottom.h"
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
// Bands of rows the room is drawn in beside the cloth: each costs a drawing of
// the room's triangles, each saves the cloth's share of its rows.
constexpr int kRoomBands = 16;
ScenePassHookFn g_passHook = nullptr;

void Pass(const char* name) {
  if (g_passHook) g_passHook(name);
}
Matrix44 g_lastSceneView;
bool g_haveSceneView = false;

// The cloth that the bed covers for certain (x, y corners in the world, the
// table's length along y): its outline, clear of the pockets' holes.
std::vector<TableCover::Point> SolidCloth(const TableCover::Box& bed) {
  if (!bed.valid) return {};
  double x1 = std::min(-bed.lo.x, bed.hi.x), z1 = std::min(-bed.lo.y, bed.hi.y);
  double cut = x1 + z1;  // the corners cut off along |x| + |z| = cut
  const TableData& t = g_TableData;
  if (t.hasPockets) {
    const double r = std::max({t.cornerPocketRadius, std::sqrt(std::max(0.0, t.cornerHoleRadius2)),
                               std::sqrt(std::max(0.0, t.sideHoleRadius2))}) +
                     0.5;
    x1 = std::min(x1, std::fabs((double)t.pocketCenters[5].x) - r);
    cut = std::min(cut, std::fabs((double)t.pocketCenters[3].x) + std::fabs((double)t.pocketCenters[3].z) -
                            r * std::sqrt(2.0));
  }
  if (!(x1 > 0.0) || !(z1 > 0.0)) return {};
  std::vector<TableCover::Point> region;
  for (const auto& [sx, sz] : {std::pair{1, 1}, std::pair{-1, 1}, std::pair{-1, -1}, std::pair{1, -1}}) {
    if (x1 + z1 <= cut) {
      region.push_back({sx * x1, sz * z1});
    } else if (cut > x1 && cut > z1) {
      region.push_back({sx * x1, sz * (cut - x1)});
      region.push_back({sx * (cut - z1), sz * z1});
    } else {
      return {};
    }
  }
  return region;
}

// The room, drawn only where the table does not cover the view, with none of
// the room standing between the eye and the table: in a few bands of rows,
// each a rectangle or the two beside the table. Two regions hide it: the
// cloth, for what lies under the bed, and the top's outline at its lowest
// edge, whose rails close the space down to that edge (as for the body), for
// what lies under that edge.
void DrawRoomBesideTable(gfxDevice* dev, Scene* room, const TableCover& cover, PoolTable* table,
                         bool tableDrawn) {
  std::vector<TableCover::Region> regions;
  auto add = [&](float height, std::vector<TableCover::Point> corners) {
    if (corners.size() >= 3 && !TableCover::Reaches(*room, cover.Between(height, corners)))
      regions.push_back({height, std::move(corners)});
  };
  PoolTableBed* bed = table && table->IsLoaded() ? table->Bed() : nullptr;
  if (bed && bed->m_visible) {
    const TableCover::Box box = TableCover::WorldBox(*bed);
    if (box.valid && box.hi.z - box.lo.z < 0.01f) add(box.hi.z, SolidCloth(box));
  }
  if (tableDrawn) {
    const TableCover::Box top = TableCover::WorldBox(*table);
    if (top.valid)
      add(top.lo.z, {{top.lo.x, top.lo.y}, {top.hi.x, top.lo.y}, {top.hi.x, top.hi.y}, {top.lo.x, top.hi.y}});
  }
  std::vector<TableCover::Rect> rects;
  if (!cover.Uncovered(regions, kRoomBands, &rects)) {
    room->DrawRoom();
    return;
  }
  uint32_t scissorOn = 0;
  gfxRect scissor{};
  dev->GetRenderState(GFXRS_SCISSORTESTENABLE, &scissorOn);
  dev->GetScissorRect(&scissor);
  dev->SetRenderState(GFXRS_SCISSORTESTENABLE, 1);
  for (const TableCover::Rect& r : rects) {
    const gfxRect part{r.left, r.top, r.right, r.bottom};
    dev->SetScissorRect(&part);
    room->DrawRoom();
  }
  dev->SetScissorRect(&scissor);
  dev->SetRenderState(GFXRS_SCISSORTESTENABLE, scissorOn);
}

void SetDepthBias(gfxDevice* dev, float slope, float bias) {
  uint32_t bits = 0;
  std::memcpy(&bits, &slope, sizeof(bits));
  dev->SetRenderState(GFXRS_SLOPESCALEDEPTHBIAS, bits);
  std::memcpy(&bits, &bias, sizeof(bits));
  dev->SetRenderState(GFXRS_DEPTHBIAS, bits);
}

}  // namespace

void SetSceneTrackingDraw(SceneTrackingDrawFn draw) { g_trackingDraw = draw; }

void SetScenePassHook(ScenePassHookFn hook) { g_passHook = hook; }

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
  // What the table hides in this view is left out of the drawing.
  gfxMatrix view, proj;
  std::memcpy(view.m, viewMatrix.m, sizeof view.m);
  std::memcpy(proj.m, d->GetProjectionMatrix()->m, sizeof proj.m);
  const gfxVector4 eyeAt = scenemath::EyeOf(view);
  const int pixels[4] = {viewport.left, viewport.top, viewport.right, viewport.bottom};
  const TableCover cover(scenemath::Mul(view, proj), pixels, Vector3{eyeAt.x, eyeAt.y, eyeAt.z}, nearPlane);
  const bool tableDrawn = table && table->IsLoaded() && table->m_visible;
  // The cloth first, opaque: the room behind it then fails the depth test
  // before it is shaded, as it would behind a depth pass of the cloth.
  if (prefs.background != 0) {
    dev->SetRenderState(GFXRS_ALPHATESTENABLE, 0);
    dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  }
  Pass("bed");
  if (table) {
    table->SetDetailOn(prefs.feltDetail == 1);
    table->DrawBed();
  }
  SceneStates(dev);
  if (prefs.background != 0) {
    Pass("room");
    DrawRoomBesideTable(dev, room, cover, table, tableDrawn);
  }
  SceneStates(dev);
  Pass("markings");
  if (g_TableGraphics) g_TableGraphics->Draw();
  Pass("shadows on the bed");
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
  Pass("bottom");
  if (table && table->Bottom() &&
      !(tableDrawn && cover.HidesBody(TableCover::WorldBox(*table), TableCover::WorldBox(*table->Bottom()))))
    table->DrawBottom();
  if (onlineLag) balls.DrawSpareCueBall();
  Pass("rails and top");
  if (table) table->DrawTop();
  Pass("balls in pockets");
  balls.DrawBallsInPockets();
  Pass("stick shadows on the rails");
  // The rail pass of each shadow needs the clearance's sides of its own stick.
  if (stick) {
    if (lagStick && g_CueIntersect && g_Control) g_CueIntersect->SetStickPose(g_Control->CenterHeadOff(0));
    cues->DrawCurrentShadow(true);
  }
  if (lagStick) cues->DrawLagShadow(true, g_Control == nullptr || g_Control->CenterHeadOff(1));
  // The ghost ball takes the display slot after the game's last ball.
  const int ghostSlot = g_Game ? g_Game->h_BallCount : -1;
  if (ghostSlot >= 0) ClearGhostBallSlot();
  Pass("balls");
  balls.DrawBalls();
  if (stick && ghostSlot >= 0 && UpdateGhostBall(ghostSlot)) balls.DrawGhostBall();
  Pass("cue");
  if (stick) cues->DrawCurrentStick(false);
  if (lagStick) cues->DrawLagStick(false);
  Pass("table light");
  if (prefs.background != 0) room->DrawTableLight();
  Pass("markers and aids");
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
  Pass(nullptr);
}
