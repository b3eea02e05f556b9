/*
 * Creates the render-side objects a match needs, connects them to the game through links, and
 * passes shader and device events on to them. The record g_installed notes what was created here,
 * so removal deletes exactly that and leaves objects that were already there alone. Its display
 * pointer doubles as the installed state, which the shader creation and device-object functions
 * test before doing work. Device events go through the scene loader when it uses the same display,
 * and otherwise straight to the ball renderer link.
 */
#include "render/SceneServices.h"

#include "engine/display/geDisplayD3D.h"
#include "engine/log/geMessageLogger.h"
#include "match/aids/TrackingLines.h"
#include "match/cues/CueDisplay.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "platform/gfx/gfxDevice.h"
#include "render/LoadScene.h"
#include "render/balls/BallD3D.h"
#include "render/balls/TRenderBall.h"
#include "render/camera/Camera.h"
#include "render/camera/CameraLinkImpl.h"
#include "render/camera/Reorient.h"
#include "render/camera/ViewControl.h"
#include "render/camera/ViewLinkImpl.h"
#include "render/scene/BallRendererLink.h"
#include "render/scene/BumpMesh.h"
#include "render/scene/LMMesh.h"
#include "render/scene/SceneGameSetLink.h"
#include "render/scene/SceneMatchLink.h"
#include "render/scene/SpecMesh.h"

namespace {

// What the install made (and so deletes again) and the links it installed.
struct Installed {
  // Set once the device check has passed and cleared by RemoveSceneRenderer, so non-null means
  // installed.
  geDisplayD3D* display = nullptr;
  // Stays null when a renderer already existed, so removal deletes only what was made here;
  // camera, reorient and viewControl follow the same rule.
  TRenderBall* balls = nullptr;
  Camera* camera = nullptr;
  Reorient* reorient = nullptr;
  ViewControl* viewControl = nullptr;
  // The links are members of a static object, so the addresses given to InstallLink stay valid
  // until the program exits.
  SceneMatchLink sceneLink;
  CameraLinkImpl cameraLink;
  ViewLinkImpl viewLink;
  SceneGameSetLink gameSetLink;
  bool gameSetLinkInstalled = false;
  bool shaders = false;
};
Installed g_installed;

// A missing game set counts as idle, and then RestoreSceneRenderer brings back no dirt maps.
bool GameInProgress() { return g_GameSet && !g_GameSet->IsIdle(); }
int GameBallCount() { return g_Game ? g_Game->h_BallCount : 0; }

// The tracking lines take each ball's colour from the set the renderer draws
// (snooker, pub and carom balls are not the pool palette).
uint32_t RendererBallColor(int ball) { return g_RenderBall ? g_RenderBall->GetBallColor(ball) : 0xFFFFFFu; }

}  // namespace

bool InstallSceneRenderer(geDisplayD3D* display) {
  if (!display || !display->GetDevice()) {
    geLogPrintf(g_MessageLogger, 0, 0, "InstallSceneRenderer - no display device");
    return false;
  }
  // Installing again removes the first installation completely, so nothing made here for one
  // display is carried over to the next.
  if (g_installed.display) RemoveSceneRenderer();
  Installed& in = g_installed;
  in.display = display;
  BallD3D::SetDisplay(display);
  if (!g_RenderBall) {
    in.balls = new TRenderBall(display);
    g_RenderBall = in.balls;
    in.balls->ghostBallOn = &GhostBallOn;
    // The meshes now, so the first location load finds them; a failure is
    // logged here and the load reports it (result 5).
    in.balls->CreateBallMesh();
  }
  SetBallRendererLink(g_RenderBall);
  SetTrackingBallColorSource(&RendererBallColor);
  if (!g_Camera) {
    in.camera = new Camera(display);
    g_Camera = in.camera;
    // A missing or zero-sized viewport leaves the camera with the one it was constructed with.
    if (const gfxViewport* vp = display->GetViewport(); vp && vp->Width > 0 && vp->Height > 0)
      g_Camera->SetViewport(0, 0, (int32_t)vp->Width, (int32_t)vp->Height);
  } else {
    g_Camera->SetDisplay(display);
  }
  if (!g_Reorient) g_Reorient = in.reorient = new Reorient;
  if (!g_ViewControl) g_ViewControl = in.viewControl = new ViewControl;
  InstallLink<SceneLink>(&in.sceneLink);
  InstallLink<CameraLink>(&in.cameraLink);
  InstallLink<ViewLink>(&in.viewLink);
  // Without a game-set link a new game's colour set never reaches the ball
  // renderer: no ball texture loads and no ball is drawn.
  if (!LinkSlot<GameSetLink>::Installed()) {
    InstallLink<GameSetLink>(&in.gameSetLink);
    // Remembered because the slot may have been filled already, and removal must not clear a link
    // that came from elsewhere.
    in.gameSetLinkInstalled = true;
  }
  // A loader that already has a display keeps it.
  if (g_LoadScene && !g_LoadScene->GetDisplay()) g_LoadScene->SetDisplay(display);
  return true;
}

void RemoveSceneRenderer() {
  Installed& in = g_installed;
  if (!in.display) return;
  // The second test covers a link that someone else put into the slot after the install; that one
  // stays.
  if (in.gameSetLinkInstalled && LinkSlot<GameSetLink>::Installed() == &in.gameSetLink)
    InstallLink<GameSetLink>(nullptr);
  in.gameSetLinkInstalled = false;
  // The links go before the objects are deleted, so no call through them can reach a deleted
  // camera or view control.
  InstallLink<ViewLink>(nullptr);
  InstallLink<CameraLink>(nullptr);
  InstallLink<SceneLink>(nullptr);
  if (in.viewControl) {
    // The global is cleared only if it still points to the object made here; a replacement set
    // meanwhile survives.
    if (g_ViewControl == in.viewControl) g_ViewControl = nullptr;
    delete in.viewControl;
  }
  if (in.reorient) {
    if (g_Reorient == in.reorient) g_Reorient = nullptr;
    delete in.reorient;
  }
  if (in.camera) {
    if (g_Camera == in.camera) g_Camera = nullptr;
    delete in.camera;
  }
  SetBallRendererLink(nullptr);
  SetTrackingBallColorSource(nullptr);
  if (in.balls) {
    in.balls->InvalidateDeviceObjects();
    delete in.balls;  // clears g_RenderBall
  }
  // The room maps are only borrowed by the ball shading, so they are forgotten here, not released.
  BallD3D::SetRoomCubeMaps(nullptr, nullptr);
  BallD3D::InvalidateSharedObjects();
  ReleaseSceneShaders();
  if (g_LoadScene && g_LoadScene->GetDisplay() == in.display) g_LoadScene->SetDisplay(nullptr);
  in.display = nullptr;
  in.balls = nullptr;
  in.camera = nullptr;
  in.reorient = nullptr;
  in.viewControl = nullptr;
}

bool SceneRendererInstalled() { return g_installed.display != nullptr; }
geDisplayD3D* SceneRendererDisplay() { return g_installed.display; }

bool CreateSceneShaders() {
  geDisplayD3D* d = g_installed.display;
  if (!d || !d->IsDeviceReady()) return false;
  // Each class compiles its effect once; all four are tried so that one broken
  // effect costs only its own meshes.
  bool ok = BallD3D::CreateShaders(d);
  // The call stands left of && so that it runs even when ok is already false.
  ok = SpecMesh::CreateShaders(d) && ok;
  ok = BumpMesh::CreateShaders(d) && ok;
  ok = LMMesh::CreateShaders(d) && ok;
  // Set even after a failure, so that ReleaseSceneShaders still frees the effects that did
  // compile.
  g_installed.shaders = true;
  return ok;
}

void ReleaseSceneShaders() {
  if (!g_installed.shaders) return;
  BallD3D::ReleaseShaders();
  SpecMesh::ReleaseShaders();
  BumpMesh::ReleaseShaders();
  LMMesh::ReleaseShaders();
  g_installed.shaders = false;
}

void RestoreSceneRenderer() {
  geDisplayD3D* d = g_installed.display;
  if (!d || !d->IsDeviceReady()) return;
  // With no game the count is 0 and the flag false, so only the reflection and blank cubes are
  // made.
  BallD3D::RestoreSharedObjects(d, GameBallCount(), GameInProgress());
  // The scene loader restores the ball meshes first, then its own.
  if (g_LoadScene && g_LoadScene->GetDisplay() == d)
    g_LoadScene->RestoreDeviceObjects();
  else
    GetBallRendererLink().RestoreDeviceObjects();
}

void InvalidateSceneRenderer() {
  if (!g_installed.display) return;
  if (g_LoadScene && g_LoadScene->GetDisplay() == g_installed.display)
    g_LoadScene->InvalidateDeviceObjects();
  else
    GetBallRendererLink().InvalidateDeviceObjects();
  // Needed before the next restore as well: RestoreSharedObjects returns early while the
  // environment cube still exists.
  BallD3D::InvalidateSharedObjects();
}

void DeleteSceneRenderer() {
  if (!g_installed.display) return;
  if (g_LoadScene && g_LoadScene->GetDisplay() == g_installed.display)
    g_LoadScene->DeleteDeviceObjects();
  else
    GetBallRendererLink().DeleteDeviceObjects();
}

int32_t LoadSceneLocation(const char* roomName, int32_t gameType, const TableSettings& requested) {
  LoadScene* ls = g_LoadScene;
  if (!ls) {
    geLogPrintf(g_MessageLogger, 0, 0, "LoadScene::LoadLocation - Whut Whoa - no scene loader");
    return 5;
  }
  ls->SetGameType(gameType);
  if (ls->GetDisplay()) return ls->LoadLocation(roomName, gameType, 0, &requested);
  // Without a display an unknown room name (negative index) falls back to room 0, so a headless
  // game still gets a table.
  const int32_t room = ls->GetRoomIndex(roomName);
  return ls->LoadTable(room < 0 ? 0 : room, requested);
}

void RefreshSceneLocation() {
  if (g_LoadScene) g_LoadScene->RefreshLoaded();
}

bool SetSceneBallColours(const BallColourSet& set) {
  if (!g_RenderBall) return true;
  BallColorSetRecord record;
  // A negative set number selects the pool colours.
  record.colorSet = set.set < 0 ? COLORSET_POOL : set.set;
  // At most 8 colours of three components are copied; with a count of 10 the last two are dropped.
  for (int i = 0; i < set.count && i < 8; ++i)
    for (int c = 0; c < 3; ++c) record.colors[i][c] = set.colours[i][c];
  return g_RenderBall->SetBallColors(record) != 0;
}
