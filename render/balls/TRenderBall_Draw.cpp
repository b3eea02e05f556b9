// The ball passes: all balls on the table, the ghost and spare cue balls,
// translucent copies for the aim aids and the balls inside a reflection pass.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/display/geDisplayD3D.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "render/balls/TRenderBall.h"
#include "render/camera/Camera.h"
#include "render/camera/ViewMath.h"

namespace {

int GameType() { return g_Game ? g_Game->h_GameType : -1; }

// The camera's eye in the drawing frame (x, z, height).
void SceneEye(double out[3]) {
  // Without a camera the eye falls back to the origin, so the distance choice still has a defined
  // input.
  if (!g_Camera) {
    out[0] = out[1] = out[2] = 0.0;
    return;
  }
  const Vec3 e = g_Camera->GetEyePosition();
  out[0] = e.x;
  out[1] = e.z;
  out[2] = e.y;
}

// The ball record keeps y downward while the eye is already in the drawing frame, so the ball is
// converted here: loc (3, -1, 4) is compared as (3, 4, 1).
double SceneDistance(const double loc[3], const double eye[3]) {
  const double d[3] = {loc[0] - eye[0], loc[2] - eye[1], -loc[1] - eye[2]};
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// The ball's radius on screen in pixels (huge when the eye is at the ball).
double ScreenRadiusOf(int ball) {
  // The huge radius makes OutlineLevel return 0, its finest level, which leaves the decision to
  // the distance rule in SelectBallMesh.
  if (!g_Camera) return 1e9;
  const Vec3 eye = g_Camera->GetEyePosition();
  const Vec3 z = viewmath::AxisZ(g_Camera->GetOrientationQuat());
  const double e[3] = {eye.x, eye.y, eye.z}, zz[3] = {z.x, z.y, z.z};
  const double d = BallD3D::BallDepth(g_BallStates[ball].d_loc, e, zz);
  // Below a depth of 2 the projection is skipped and the ball counts as filling the screen, which
  // also keeps tiny or negative depths out of the division.
  return d < 2.0 ? 1e9 : BallD3D::ScreenRadius(d, WindowEyeDistance);
}

}  // namespace

int TRenderBall::OutlineLevel(double radiusPixels) {
  // Segments round each level's mesh; its outline lies within r (1 - cos(pi / n)) of the circle.
  static const int kSegments[5] = {72, 50, 36, 24, 16};
  // Runs from the coarsest mesh to the finest and stops at the first that fits. At a radius of 20
  // pixels, 16 segments miss the circle by about 0.38 pixel, so level 4 is used; at 40 pixels that
  // error is 0.77 and level 3 gives 0.34.
  for (int level = 4; level > 0; --level)
    if (radiusPixels * (1.0 - std::cos(M_PI / kSegments[level])) < 0.5) return level;
  return 0;
}

void TRenderBall::PlaceMesh(BallD3D* mesh, const double loc[3], const double orient[4]) const {
  // Table quaternion (w, x, y, z) is (w, x, z, -y) in the drawing frame.
  const Quat q = viewmath::Normalized(Quat{orient[0], orient[1], orient[2], orient[3]});
  const Quat s{q.w, q.x, q.z, -q.y};
  const Vec3 axes[3] = {viewmath::AxisX(s), viewmath::AxisY(s), viewmath::AxisZ(s)};
  // Rows 0 to 2 take the ball's axes and row 3 its position. The position follows the same change
  // of frame as the quaternion, (x, y, z) to (x, z, -y); the two must change together or the ball
  // would turn about the wrong axis.
  geMatrix43 m = geMatrix43::Identity();
  for (int r = 0; r < 3; ++r) {
    m.m[r][0] = (float)axes[r].x;
    m.m[r][1] = (float)axes[r].y;
    m.m[r][2] = (float)axes[r].z;
  }
  m.m[3][0] = (float)loc[0];
  m.m[3][1] = (float)loc[2];
  m.m[3][2] = (float)-loc[1];
  mesh->SetTransform(m);
}

// A higher level is a coarser mesh, so the larger of the two rules wins: distance level 1 with
// outline level 3 gives mesh 3. The mesh is shared by all balls at that level, so it has to be
// drawn before the next ball is placed.
BallD3D* TRenderBall::SelectBallMesh(int ball, const double eye[3]) {
  if (!m_ballMesh[0]) return nullptr;
  const BallDisplayState& st = g_BallStates[ball];
  // A mesh finer than the screen shows only costs triangles smaller than pixels.
  const int level =
      std::max(MainPassLevel(SceneDistance(st.d_loc, eye), polyCount), OutlineLevel(ScreenRadiusOf(ball)));
  BallD3D* mesh = UsesProCueMesh(ball, BallCount(), GameType(), m_ballInfo.useProCue != 0)
                      ? m_proCueMesh[level]
                      : m_ballMesh[level];
  PlaceMesh(mesh, st.d_loc, st.d_orient);
  return mesh;
}

int TRenderBall::DrawBalls() {
  if (!m_ballTexture[0] || !m_ballMesh[0] || !m_display) return 0;
  const int count = BallCount();
  // Textures of the whole set are prepared before the first ball is drawn, including those of
  // balls that are off the table.
  for (int i = 0; i < count; ++i)
    if (m_ballTexture[i]) m_display->PrepareTexture(m_ballTexture[i]);
  BallD3D::SetLightParams();
  double eye[3];
  SceneEye(eye);
  for (int i = 0; i < count; ++i) {
    if (g_BallStates[i].d_status == BALL_OFF_TABLE) continue;
    BallD3D* mesh = SelectBallMesh(i, eye);
    geTexture* tex = DrawnTexture(i, nullptr);
    // With the pro-cue ball in use, ball 0 is drawn without a texture, except in a carom-family
    // game with the swap set to 1, where it keeps the one DrawnTexture chose.
    if (i == 0 && m_ballInfo.useProCue) tex = m_cueBallSwap == 1 && IsCaromFamily(GameType()) ? tex : nullptr;
    mesh->DrawBall(i, tex, 0);
  }
  BallD3D::ResetShaderState();
  return 1;
}

// The ghost lives in the state slot just after the set's last ball but is drawn as ball 0. Ball
// 0's position is therefore borrowed for the draw and must be put back before any return.
int TRenderBall::DrawGhostBall() {
  if (!ghostBallOn || !ghostBallOn() || !m_ballMesh[0]) return 0;
  const int ghost = BallCount();
  double saved[3];
  std::memcpy(saved, g_BallStates[0].d_loc, sizeof(saved));
  std::memcpy(g_BallStates[0].d_loc, g_BallStates[ghost].d_loc, sizeof(saved));
  double eye[3];
  SceneEye(eye);
  BallD3D* mesh = SelectBallMesh(ghost, eye);
  // SelectBallMesh has placed the mesh with the ghost slot's orientation; placing it again gives
  // it the cue ball's.
  PlaceMesh(mesh, g_BallStates[0].d_loc, g_BallStates[0].d_orient);
  mesh->DrawBall(0, m_ballInfo.useProCue ? nullptr : m_ballTexture[0], 1);
  std::memcpy(g_BallStates[0].d_loc, saved, sizeof(saved));
  return 1;
}

int TRenderBall::DrawSpareCueBall() {
  if (!onlineMatch || !m_ballMesh[0]) return 1;
  BallD3D::SetLightParams();
  const int spare = BallCount();
  double saved[3];
  std::memcpy(saved, g_BallStates[0].d_loc, sizeof(saved));
  std::memcpy(g_BallStates[0].d_loc, g_BallStates[spare].d_loc, sizeof(saved));
  double eye[3];
  SceneEye(eye);
  BallD3D* mesh = SelectBallMesh(spare, eye);
  PlaceMesh(mesh, g_BallStates[0].d_loc, g_BallStates[0].d_orient);
  // The spare ball turns translucent only while the ghost-ball aid is on and the pro-cue ball is
  // not in use.
  const bool translucent = ghostBallOn && ghostBallOn() && !m_ballInfo.useProCue;
  mesh->DrawBall(0, m_ballInfo.useProCue ? nullptr : m_ballTexture[0], translucent ? 1 : 0);
  std::memcpy(g_BallStates[0].d_loc, saved, sizeof(saved));
  return 1;
}

// Draws a translucent copy at the caller's position. Orientation and status still come from the
// ball's own state, so an off-table ball gives no copy.
void TRenderBall::DrawBallAt(int ball, const double position[3]) {
  if (ball < 0 || ball >= kBallCount || !m_ballMesh[0] || g_BallStates[ball].d_status == BALL_OFF_TABLE)
    return;
  double eye[3];
  SceneEye(eye);
  const int level = DrawAtLevel(SceneDistance(position, eye));
  const int count = BallCount();
  const bool proCue = m_ballInfo.useProCue && (ball == 0 || ball == count);
  BallD3D* mesh = proCue ? m_proCueMesh[level] : m_ballMesh[level];
  PlaceMesh(mesh, position, g_BallStates[ball].d_orient);
  // The slot after the set has no ball number of its own, so it is drawn as ball 0 with ball 0's
  // texture, under the same borrowed position as in DrawGhostBall.
  if (ball == count) {
    double saved[3];
    std::memcpy(saved, g_BallStates[0].d_loc, sizeof(saved));
    std::memcpy(g_BallStates[0].d_loc, g_BallStates[count].d_loc, sizeof(saved));
    mesh->DrawBall(0, m_ballInfo.useProCue ? nullptr : m_ballTexture[0], 1);
    std::memcpy(g_BallStates[0].d_loc, saved, sizeof(saved));
    return;
  }
  geTexture* tex = DrawnTexture(ball, nullptr);
  if (ball == 0 && m_ballInfo.useProCue && !(m_cueBallSwap == 1 && IsCaromFamily(GameType()))) tex = nullptr;
  mesh->DrawBall(ball, tex, 1);
}

int TRenderBall::DrawBallForCubeMap(int ball) {
  if (ball < 0 || ball >= kBallCount || !m_ballMesh[0] || !m_display) return 1;
  if (m_ballTexture[ball]) m_display->PrepareTexture(m_ballTexture[ball]);
  const BallDisplayState& st = g_BallStates[ball];
  if (st.d_status == BALL_OFF_TABLE) return 1;
  // The level is fixed for a reflection pass, 3 or 4 by the poly-count preference, with no regard
  // to the eye's distance.
  const int level = ReflectionLevel(polyCount);
  const bool proCue = m_ballInfo.useProCue && (ball == 0 || ball == BallCount());
  BallD3D* mesh = proCue ? m_proCueMesh[level] : m_ballMesh[level];
  PlaceMesh(mesh, st.d_loc, st.d_orient);
  mesh->DrawForCubeMap(ball, DrawnTexture(ball, nullptr));
  return 1;
}
