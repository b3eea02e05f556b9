/*
 * Prepares what a frame needs to show the cue: it places the visible stick from the game's stroke,
 * puts the ghost ball into a g_BallStates slot and derives the near clip plane from the distance
 * to the table. The ghost ball switch lives in the aim aids, while the view tilt is a flag kept
 * here. Stick and ghost ball both read h_Stroke, so the aim must be up to date before they run.
 */
#include "match/cues/CueDisplay.h"

#include <algorithm>
#include <cmath>

#include "match/control/Control.h"
#include "match/cues/CueManager.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "match/links/AimAidsLink.h"
#include "match/links/PlayersLink.h"
#include "match/links/ShellLink.h"
#include "physics/table/TableData.h"

namespace {

double Distance(const double a[3], double x, double y, double z) {
  return std::sqrt((a[0] - x) * (a[0] - x) + (a[1] - y) * (a[1] - y) + (a[2] - z) * (a[2] - z));
}

}  // namespace

// One switch for the key commands, the training aids, the rules and the drawing: the aim aids'.
void SetGhostBall(bool on) { links::AimAids().SetGhostBall(on); }
bool GhostBallOn() { return links::AimAids().GhostBall(); }
void ToggleGhostBall() { SetGhostBall(!GhostBallOn()); }

namespace {
bool g_viewTilt = false;
}  // namespace

void SetViewTilt(bool on) {
  g_viewTilt = on;
  links::Shell().MarkFrameChanged();
}

bool ViewTilt() { return g_viewTilt; }

void PlaceStickForFrame() {
  if (g_CueManager == nullptr || g_Game == nullptr || !g_CueManager->IsStickVisible()) return;
  const GameStroke& s = g_Game->h_Stroke;
  const double tip[3] = {s.englishX, s.englishY, s.stickDistance};
  g_CueManager->PlaceCurrentStick(s.aim, tip, s.buttAngle);
}

void ClearGhostBallSlot() {
  if (g_Game == nullptr) return;
  const int slot = g_Game->h_BallCount;
  if (slot >= 0 && slot < kBallDisplayCount) g_BallStates[slot].d_status = 0;
}

// The refusals at the top return before touching the slot, so an earlier ghost ball keeps its
// status there; ClearGhostBallSlot removes it.
bool UpdateGhostBall(int slot) {
  if (g_Game == nullptr || slot < 0 || slot >= kBallDisplayCount) return false;
  if (g_Control != nullptr && g_Control->ballsMoving) return false;
  if (!GhostBallOn()) return false;
  if (g_Game->h_PlayerCount != 0 && links::Players().Kind(g_Game->h_Shooter) == PLAYER_COMPUTER) return false;
  if (g_Game->h_PlayerKinds & PK_REMOTE) return false;
  int on[kBallDisplayCount];
  const int count = g_Game->GetBallsOn(on);
  // The aim is reversed and flattened to x and z, then scaled to length 1: an aim of (3, 0, 4)
  // gives (-0.6, -0.8). A zero aim stays zero instead of dividing by zero.
  double dir[2] = {-g_Game->h_Stroke.aim[0], -g_Game->h_Stroke.aim[2]};
  const double l = std::hypot(dir[0], dir[1]);
  if (l > 0.0) dir[0] /= l, dir[1] /= l;
  ClearGhostBallSlot();
  double at[2];
  BallDisplayState& ghost = g_BallStates[slot];
  if (count > 0 && links::CueDisplay().FindGhostBallPosition(on, count, dir, at)) {
    ghost.d_loc[0] = at[0], ghost.d_loc[1] = 0.0, ghost.d_loc[2] = at[1];
    ghost.d_status = 1;
    return true;
  }
  ghost.d_status = 0;
  return false;
}

// Takes the nearest of a few table points and subtracts a margin, so the plane stays in front of
// the table. With the nearest point at 200 and zoom times view component 20, the margin is 90 and
// the plane lies at 110. A close camera or a small result gives 0.25, as a near plane must be
// positive.
double NearPlaneFromTable(const double p[3]) {
  const TableData& t = g_TableData;
  double m = 1e30;
  if (t.tableType == 2) {
    for (int sx : {-1, 1})
      for (int sz : {-1, 1}) m = std::min(m, Distance(p, sx * t.tableWidth, 0.0, sz * t.tableLength));
  } else {
    for (const TablePoint3& c : t.pocketCenters) m = std::min(m, Distance(p, c.x, c.y, c.z));
    m = std::min(m, Distance(p, 0.0, 10.0, 0.0));
  }
  CueDisplayLink& view = links::CueDisplay();
  double margin = view.ZoomFactor() * view.ViewComponent() * 1.5 + 60.0;
  if (margin < 5.0) margin = 5.0;
  double nearPlane = m - margin;
  if (view.CameraDistance() < 30.0 || nearPlane < 0.25) nearPlane = 0.25;
  return nearPlane;
}

void SetNearPlaneFromTable(const double p[3]) {
  links::CueDisplay().SetClipPlanes(NearPlaneFromTable(p), 3000.0);
}
