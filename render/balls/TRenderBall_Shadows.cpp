// Shadows of the balls on the bed, of balls dropping into the pockets and of
// the spare cue ball.
#include <cmath>
#include <cstring>

#include "engine/display/geDisplayD3D.h"
#include "engine/mesh/geMeshDX.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "platform/gfx/gfxDevice.h"
#include "render/balls/PocketShadow.h"
#include "render/balls/TRenderBall.h"
#include "render/scene/RoomDesc.h"

namespace {

// In an online match this bit of the shot flags extends the shadow loops by one slot, the spare
// ball's, which sits right after the set.
constexpr uint32_t SF_LAG = 0x100000u;

// A ball's height above its resting level (records keep y downward).
float Height(int i) { return (float)-g_BallStates[i].d_loc[1]; }

gfxDevice* DeviceOf(geDisplayD3D* d) { return d ? d->GetDevice() : nullptr; }

// The height of the table light above the bed's drawing frame, and the bed level.
float g_lightHeight = 40.0f;
// Heights are measured at the ball's centre, which rests at 0, so the bed lies one ball radius
// below. The shadow matrices use the same -1 as their height.
constexpr float kBedLevel = -1.0f;

}  // namespace

// ShadowFor decides the scale, the strength and whether there is a shadow at all. The mesh is then
// scaled evenly and laid at bed level directly below the ball's centre, whatever the ball's
// height.
int TRenderBall::DrawBallShadow(int ball, float strength) {
  if (!m_shadowMesh) return 0;
  const float h = Height(ball);
  const Shadow s = ShadowFor(h, strength, g_lightHeight, kBedLevel);
  if (!s.drawn) return 0;
  geMatrix43 m = geMatrix43::Identity();
  for (int r = 0; r < 3; ++r) m.m[r][r] = s.scale;
  const double* p = g_BallStates[ball].d_loc;
  m.m[3][0] = (float)p[0];
  m.m[3][1] = (float)p[2];
  m.m[3][2] = -1.0f;
  m_shadowMesh->SetTransform(m);
  m_shadowMesh->DrawDetail(true, true, nullptr, s.strength);
  return 1;
}

// Leaves the depth test off when it draws; blending must be on beforehand, and the calling pass
// restores both states.
void TRenderBall::DrawShadowRecord(int i) {
  gfxDevice* device = DeviceOf(m_display);
  const BallDisplayState& st = g_BallStates[i];
  // A ball more than 0.5 above its rest gets no shadow here. With y downward, a record y of -0.6
  // is height 0.6 and is skipped, while 0.2 is height -0.2 and goes on to the dropping case.
  if (st.d_status == BALL_OFF_TABLE || Height(i) > 0.5f || !m_shadowMesh || !device) return;
  // The shadow lies in the plane of the bed, where a depth test could not separate the two
  // reliably.
  device->SetRenderState(GFXRS_ZENABLE, 0);
  if (Height(i) >= 0.0f) {
    // On the bed or just above it: at the bed, full strength.
    geMatrix43 m = geMatrix43::Identity();
    m.m[3][0] = (float)st.d_loc[0];
    m.m[3][1] = (float)st.d_loc[2];
    m.m[3][2] = -1.0f;
    m_shadowMesh->SetTransform(m);
    m_shadowMesh->DrawDetail(true, true, nullptr, 1.0f);
  } else {
    DrawBallShadow(i, 1.0f);
  }
}

int TRenderBall::DrawShadows() {
  gfxDevice* device = DeviceOf(m_display);
  if (!device) return 1;
  device->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
  const int count = BallCount();
  const bool lag = onlineMatch && g_Game && (g_Game->h_ShotFlags & SF_LAG) != 0;
  // With the lag bit set, a set of 2 balls draws slots 0, 1 and 2; the second bound keeps the
  // extra slot inside the state array.
  for (int i = 0; i < count + (lag ? 1 : 0) && i < kBallCount; ++i) DrawShadowRecord(i);
  device->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  device->SetRenderState(GFXRS_ZENABLE, 1);
  return 1;
}

int TRenderBall::DrawSpareBallShadow() {
  gfxDevice* device = DeviceOf(m_display);
  if (!onlineMatch || !device) return 1;
  const int spare = BallCount();
  double saved[3];
  std::memcpy(saved, g_BallStates[0].d_loc, sizeof(saved));
  // Only the position is borrowed, so the off-table test in DrawShadowRecord reads ball 0's own
  // status. The saved position goes back after the draw.
  std::memcpy(g_BallStates[0].d_loc, g_BallStates[spare].d_loc, sizeof(saved));
  device->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
  DrawShadowRecord(0);
  device->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  device->SetRenderState(GFXRS_ZENABLE, 1);
  std::memcpy(g_BallStates[0].d_loc, saved, sizeof(saved));
  return 1;
}

// A dropping ball's shadow is split into pieces, each the same shadow mesh turned and moved to its
// own place and clipped to its part. Returns the number of pieces, 0 without a mesh.
int TRenderBall::DrawPocketedBallShadow(int ball, float strength) {
  if (!m_shadowMesh) return 0;
  const double* p = g_BallStates[ball].d_loc;
  const auto pieces =
      PocketShadowPieces(PocketShadowGeometry::FromTable(), (float)p[0], Height(ball), (float)p[2], strength);
  for (const PocketShadowPiece& piece : pieces) {
    geMatrix43 m = geMatrix43::Identity();
    // Rows hold the turned axes. At 90 degrees about x the mesh's y axis points along z; at 90
    // degrees about y its x axis points along -z. Any other axis value leaves the piece unturned.
    const float c = std::cos(piece.angle), s = std::sin(piece.angle);
    if (piece.rotationAxis == 1) {  // about x
      m.m[1][1] = c, m.m[1][2] = s, m.m[2][1] = -s, m.m[2][2] = c;
    } else if (piece.rotationAxis == 2) {  // about y
      m.m[0][0] = c, m.m[0][2] = -s, m.m[2][0] = s, m.m[2][2] = c;
    }
    for (int i = 0; i < 3; ++i) m.m[3][i] = piece.position[i];
    m_shadowMesh->SetTransform(m);
    // The kind says which clip data of the piece is used: planes alone, planes with one centre and
    // squared radius, or planes with the lists of centres and squared radii.
    switch (piece.kind) {
      case PocketShadowPiece::CLIP:
        m_shadowMesh->DrawDetailClip(false, true, piece.strength, piece.planes);
        break;
      case PocketShadowPiece::CLIP_RADIUS:
        m_shadowMesh->DrawDetailClipRadius(false, true, piece.strength, piece.planes, piece.centre,
                                           piece.radius2);
        break;
      case PocketShadowPiece::CLIP_RADIUS_OUT:
        m_shadowMesh->DrawDetailClipRadiusOut(false, true, piece.strength, piece.planes, piece.centres,
                                              piece.radii2);
        break;
    }
  }
  return (int)pieces.size();
}

int TRenderBall::DrawBallsInPockets() {
  gfxDevice* device = DeviceOf(m_display);
  if (!device) return 1;
  device->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(GFXRS_ZENABLE, 0);
  const int count = BallCount();
  const bool lag = onlineMatch && g_Game && (g_Game->h_ShotFlags & SF_LAG) != 0;
  // Only balls below their resting height are taken, at strength 0.8. The bed shadow of such a
  // ball comes separately from DrawShadows.
  for (int i = 0; i < count + (lag ? 1 : 0) && i < kBallCount; ++i)
    if (g_BallStates[i].d_status != BALL_OFF_TABLE && Height(i) < 0.0f) DrawPocketedBallShadow(i, 0.8f);
  device->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  device->SetRenderState(GFXRS_ZENABLE, 1);
  return 1;
}
