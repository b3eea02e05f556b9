#include "program/ProgramCueDisplay.h"

#include "match/game/BallDisplayState.h"
#include "render/LoadScene.h"
#include "render/scene/RoomDesc.h"

double ProgramCueDisplay::ZoomFactor() {
  const RoomDesc* r = g_LoadScene ? g_LoadScene->GetRoom(g_LoadScene->GetCurrentRoomIndex()) : nullptr;
  return r ? r->zoomFactor : 0.0;
}

bool ProgramCueDisplay::FindGhostBallPosition(const int* balls, int count, const double direction[2],
                                              double out[2]) {
  if (!m_tableReady || !balls || count <= 0) return false;
  m_geometry.LoadBallPositions(g_BallStates);
  m_geometry.ComputeAllPocketWindows();
  int32_t list[kGeometryBalls];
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
}

int ProgramLocation::LoadLocation(const char* room, int gameType, const TableSettings& table) {
  const int result = LocationLink::LoadLocation(room, gameType, table);
  if ((result == 0 || result == 1) && m_display) m_display->TableLoaded();
  return result;
}
