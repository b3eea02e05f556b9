/*
 * Answers the match's questions about ball positions, thin-hit limits and corner areas from a
 * Geometry of its own. Positions must be loaded first, since the queries work on whatever the last
 * load left there.
 */
#include "opponent/OppGeometryLink.h"

#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"

OppGeometryLink::~OppGeometryLink() { Uninstall(); }

void OppGeometryLink::Install() { InstallLink<GeometryLink>(this); }

void OppGeometryLink::Uninstall() {
  // Another link may have been installed since, so the slot is cleared only while it still holds
  // this object.
  if (LinkSlot<GeometryLink>::Installed() == this) InstallLink<GeometryLink>(nullptr);
}

void OppGeometryLink::LoadGameBallPositions() {
  if (g_Game == nullptr) {
    LoadBallPositions();
    return;
  }
  m_Geometry.LoadGameBallPositions(g_Game->h_UndoBallStates);
}

void OppGeometryLink::LoadBallPositions() { m_Geometry.LoadBallPositions(g_BallStates); }

int32_t OppGeometryLink::GetHitLimits(int32_t from, int32_t to, double left[2], double right[2]) {
  Window w;
  // Out-of-range ball numbers are reported as blocked without asking the geometry.
  const bool valid = from >= 0 && from < kGeometryBalls && to >= 0 && to < kGeometryBalls;
  const int32_t blocked = valid ? m_Geometry.GetHitLimits(from, to, &w) : 1;
  left[0] = w.first.x;
  left[1] = w.first.y;
  right[0] = w.second.x;
  right[1] = w.second.y;
  return blocked;
}

int32_t OppGeometryLink::FindCrotchArea(int32_t ball) {
  if (ball < 0 || ball >= kGeometryBalls) return -1;
  return m_Geometry.GetCornerTriangle(ball);
}

int32_t OppGeometryLink::IsInCrotchArea(double x, double z, int32_t area) {
  return m_Geometry.IsInCornerTriangle({x, z}, area);
}
