/*
 * Answers the cue display's questions about camera, room and ball geometry, and hooks the tracking
 * lines into the scene's drawing. A location load that succeeds calls TableLoaded, which prepares
 * the geometry that FindGhostBallPosition depends on. The tracking object belongs to
 * ProgramCueDisplay, but the scene reaches it through a file-level pointer, so installing and
 * removing must keep the two in step.
 */
#include "program/ProgramCueDisplay.h"

#include "engine/display/geDisplayD3D.h"
#include "match/draw/TrackingLinesDraw.h"
#include "match/game/BallDisplayState.h"
#include "program/ProgramLinks.h"
#include "program/ProgramSettingsHost.h"
#include "render/LoadScene.h"
#include "render/balls/TRenderBall.h"
#include "render/camera/Camera.h"
#include "render/scene/BumpMesh.h"
#include "render/scene/RoomDesc.h"
#include "render/scene/SceneTrackingDraw.h"

namespace {

// Borrowed from m_tracking, which owns the object; the scene's hook is a plain function and has no
// instance to ask.
TrackingLinesDraw* g_trackingAid = nullptr;

bool DrawTracking() { return g_trackingAid != nullptr && g_trackingAid->DrawTrackingLines(); }

// Track types 2 and 3 draw ball images through the renderer.
void DrawTrackBall(void*, int ball, const BallDisplayState& state) {
  if (g_RenderBall != nullptr) g_RenderBall->DrawBallAt(ball, state.d_loc);
}

}  // namespace

ProgramCueDisplay::ProgramCueDisplay() = default;

ProgramCueDisplay::~ProgramCueDisplay() {
  TableClosed();
  RemoveTrackingDraw();
}

double ProgramCueDisplay::ViewComponent() {
  if (g_Camera == nullptr) return 0.0;
  double axes[3][3];
  Camera::ViewAxes(g_Camera->GetOrientation(), axes);
  // Only a negative component counts, given as its size: -0.3 returns 0.3, while 0.3 returns 0.
  return axes[2][1] < 0.0 ? -axes[2][1] : 0.0;
}

double ProgramCueDisplay::CameraDistance() {
  return g_Camera ? g_Camera->GetView().distance : CueDisplayLink::CameraDistance();
}

void ProgramCueDisplay::SetClipPlanes(double nearPlane, double farPlane) {
  // The cast gives null for no scene or another kind of display, and the planes are then left
  // alone.
  auto* display = dynamic_cast<geDisplayD3D*>(g_LoadScene ? g_LoadScene->GetDisplay() : nullptr);
  if (display) display->SetClipPlanes((float)nearPlane, (float)farPlane);
}

void ProgramCueDisplay::InstallTrackingDraw(geDisplay* display) {
  // The old drawer goes first, so a null display simply leaves none installed.
  RemoveTrackingDraw();
  if (display == nullptr) return;
  m_tracking = std::make_unique<TrackingLinesDraw>(display);
  m_tracking->SetBallDrawer(DrawTrackBall, nullptr);
  g_trackingAid = m_tracking.get();
  SetSceneTrackingDraw(DrawTracking);
}

void ProgramCueDisplay::RemoveTrackingDraw() {
  if (!m_tracking) return;
  // The hook and the pointer are cleared before the object is destroyed, so the scene can't call
  // into a dead one.
  SetSceneTrackingDraw(nullptr);
  g_trackingAid = nullptr;
  m_tracking.reset();
}

double ProgramCueDisplay::ZoomFactor() {
  const RoomDesc* r = g_LoadScene ? g_LoadScene->GetRoom(g_LoadScene->GetCurrentRoomIndex()) : nullptr;
  return r ? r->zoomFactor : 0.0;
}

bool ProgramCueDisplay::FindGhostBallPosition(const int* balls, int count, const double direction[2],
                                              double out[2]) {
  if (!m_tableReady || !balls || count <= 0) return false;
  // Positions are reloaded at each call, as balls move between calls, and the pocket windows are
  // computed after them.
  m_geometry.LoadBallPositions(g_BallStates);
  m_geometry.ComputeAllPocketWindows();
  int32_t list[kGeometryBalls];
  // Entries beyond kGeometryBalls are dropped to fit the list.
  const int n = count < kGeometryBalls ? count : kGeometryBalls;
  for (int i = 0; i < n; ++i) list[i] = balls[i];
  Vec2 at{0.0, 0.0};
  if (!m_geometry.FindGhostBallPosition(list, n, Vec2{direction[0], direction[1]}, &at)) return false;
  out[0] = at.x;
  out[1] = at.y;
  return true;
}

void ProgramCueDisplay::TableLoaded() {
  m_geometry.SetupTableGeometry();
  m_tableReady = true;
  m_rulesGeometry.Install();
}

void ProgramCueDisplay::TableClosed() { m_rulesGeometry.Uninstall(); }

int ProgramLocation::LoadLocation(const char* room, int gameType, const TableSettings& table) {
  // The graphics test of a first start sets the graphics settings after the display's start.
  BumpMesh::SetMaxGraphics(ProgramMaxGraphics());
  const int result = LocationLink::LoadLocation(room, gameType, table);
  // Results 0 and 1 both count as loaded here; with another result the geometry isn't set up
  // again.
  if ((result == 0 || result == 1) && m_display) m_display->TableLoaded();
  if (result == 0 || result == 1) ReportLinksAtTheTable(gameType);
  return result;
}
