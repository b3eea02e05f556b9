// The action camera: frames the places the balls will pass during the shot.
#include <algorithm>
#include <cmath>

#include "engine/log/geMessageLogger.h"
#include "match/game/BallDisplayState.h"
#include "physics/bde.h"
#include "physics/table/TableData.h"
#include "render/camera/Camera.h"
#include "render/camera/Reorient.h"
#include "render/camera/ViewMath.h"

using namespace viewmath;

namespace {

constexpr double kFloatMax = 3.4028235e38;

// Calls f(position in the camera frame) for every event of every ball on the table.
template <class F>
void ForEachEventPosition(F&& f) {
  for (int b = 0; b < kBallDisplayCount; ++b) {
    if (g_BallStates[b].d_status == BALL_OFF_TABLE) continue;
    BDEEventOut e{};
    if (bde_get_first_event(0, b, &e) != BDE_OK) continue;
    do {
      f(e.location);
    } while (bde_get_next_event(0, &e) == BDE_OK);
  }
}

}  // namespace

void Camera::UpdateActionCamera(double maxDistance) {
  if (m_actionState == ACTION_RUNNING) {
    if (g_Reorient == nullptr || g_Reorient->Step(m_actionTransition)) {
      if (g_Reorient) g_Reorient->Finish(m_actionTransition);
      m_actionState = ACTION_IDLE;
    }
    return;
  }
  if (m_actionState != ACTION_ARMED) return;
  // The shot's events are generated over several frames; framed before the
  // last of them, the view would only see where the balls start.
  double simTime = 0.0;
  BDEEventOut first{};
  if (bde_get_time(0, &simTime) == BDE_OK && bde_get_first_event(0, 0, &first) == BDE_OK) return;

  // 1. Bounds of the event positions on the bed (not below it, not off the table).
  const double limX = g_TableData.tableWidth + g_TableData.cushionWidth;
  const double limZ = g_TableData.tableLength + g_TableData.cushionWidth;
  double minX = kFloatMax, maxX = -kFloatMax, minZ = kFloatMax, maxZ = -kFloatMax;
  ForEachEventPosition([&](const double* p) {
    if (std::fabs(p[0]) > limX || std::fabs(p[2]) > limZ || p[1] > 0.0) return;  // records keep y downward
    minX = std::min(minX, p[0]);
    maxX = std::max(maxX, p[0]);
    minZ = std::min(minZ, p[2]);
    maxZ = std::max(maxZ, p[2]);
  });
  // 2. Where the view should turn about.
  const Vec3 centre{(minX + maxX) / 2.0, 0.0, (minZ + maxZ) / 2.0};
  const Vec3 look = ToVec(m_view.eye);
  const double R = Length(centre - look);
  const Quat q = GetOrientationQuat();
  const Vec3 X = AxisX(q), Y = AxisY(q), Z = AxisZ(q);
  const Vec3 A = Normalized(Vec3{Z.x, 0.0, Z.z});
  const double ahead = Dot(centre - look, A);

  // 3. Depth and spread of every position as seen from the view moved onto the centre.
  const Vec3 eye = centre - m_view.distance * Z;
  double minDepth = kFloatMax, minH = 100000, maxH = -100000, minV = 100000, maxV = -100000;
  ForEachEventPosition([&](const double* p) {
    const Vec3 rel = Vec3{p[0], 0.0, p[2]} - eye;
    // Looking down steeper than 70 degrees (y is up here) the horizontal axis
    // says nothing of the depth: measure it along the view.
    const double depth = -Z.y > 0.93969 ? Dot(rel, Z) : Dot(rel, A);
    minDepth = std::min(minDepth, depth);
    if (depth < 1.0) return;
    const double h = Dot(rel, X), v = Dot(rel, Y);
    minH = std::min(minH, h);
    maxH = std::max(maxH, h);
    minV = std::min(minV, v);
    maxV = std::max(maxV, v);
  });
  // 4. and 5. The distance that shows them all.
  const double H = std::max(-minH, maxH), V = std::max(-minV, maxV);
  const double need = H < V ? V / m_tanHalfVFov : H / m_tanHalfFov;
  double wanted = std::max(need, m_view.distance - minDepth);
  wanted = std::min(wanted, maxDistance);

  // 6. Move back along the view when the balls would leave it.
  if (wanted > m_view.distance || (ahead < 0.0 && R > 5.0)) {
    CameraView target = m_view;
    const double r = std::max(R, 5.0);
    target.eye[0] = centre.x - r * A.x;
    target.eye[1] = 0.0;
    target.eye[2] = centre.z - r * A.z;
    if (wanted > m_view.distance) target.distance = wanted;
    const Vec3 to = EyeOf(target);
    geLogPrintf(g_MessageLogger, 0, 5,
                "Action camera - eye %.1f %.1f %.1f, look at %.1f %.1f %.1f, distance %.1f", to.x, to.y, to.z,
                target.eye[0], target.eye[1], target.eye[2], target.distance);
    const bool immediate = g_Reorient == nullptr || g_Reorient->Start(m_actionTransition, target, 1.0);
    if (g_Reorient == nullptr) SetView(target);
    m_actionState = immediate ? ACTION_IDLE : ACTION_RUNNING;
    return;
  }
  m_actionState = ACTION_IDLE;
}
