#include "match/draw/CuePicking.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/display/geDisplayD3D.h"
#include "engine/math/Matrix44.h"
#include "match/draw/CueDrawing.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "match/links/ViewLink.h"
#include "physics/table/TableData.h"
#include "platform/gfx/gfxMath.h"

namespace {

struct Projector {
  gfxMatrix view, proj, world;
  gfxViewport viewport;
  // A table point on the screen (drawing axes are (x, z, -y)).
  void Screen(double x, double y, double z, double out[2]) const {
    const gfxVector3 p{float(x), float(z), float(-y)};
    gfxVector3 s;
    gfxVec3Project(&s, &p, &viewport, &proj, &view, &world);
    out[0] = s.x;
    out[1] = s.y;
  }
};

}  // namespace

int PickBallOrPocket(int x, int y) { return PickBallOrPocket(CueDrawingDisplay(), x, y); }

int PickBallOrPocket(geDisplay* display, int x, int y) {
  geDisplayD3D* d = dynamic_cast<geDisplayD3D*>(display);
  if (d == nullptr) return -1;
  return PickBallOrPocket(display, *d->GetViewMatrix(), x, y);
}

int PickBallOrPocket(geDisplay* display, const Matrix44& view, int x, int y) {
  geDisplayD3D* d = dynamic_cast<geDisplayD3D*>(display);
  if (d == nullptr || !d->IsDeviceReady() || g_Game == nullptr) return -1;
  Projector pr;
  static_assert(sizeof pr.view.m == sizeof view.m);
  std::memcpy(pr.view.m, view.m, sizeof(pr.view.m));
  std::memcpy(pr.proj.m, d->GetProjectionMatrix()->m, sizeof(pr.proj.m));
  std::memset(&pr.world, 0, sizeof(pr.world));
  for (int i = 0; i < 4; ++i) pr.world.m[i][i] = 1.0f;
  pr.viewport = *d->GetViewport();
  double T[3];
  links::View().GetTarget(T);
  // The on-screen size of a length at the look-at point's depth: a step along
  // the camera's own right axis (the first column of the view's rotation).
  const double right[3] = {pr.view.m[0][0], pr.view.m[1][0], pr.view.m[2][0]};
  auto radiusFor = [&](double len) {
    double c[2], e[2];
    pr.Screen(T[0], T[1], T[2], c);
    // right is in drawing axes; back to table axes (x, -z', y').
    pr.Screen(T[0] + len * right[0], T[1] - len * right[2], T[2] + len * right[1], e);
    return std::hypot(e[0] - c[0], e[1] - c[1]);
  };
  const double px = x, py = y;
  auto within = [&](double tx, double ty, double tz, double r) {
    double s[2];
    pr.Screen(tx, ty, tz, s);
    return (s[0] - px) * (s[0] - px) + (s[1] - py) * (s[1] - py) < r * r;
  };
  // Only the game's balls: the slot after them is the ghost ball's.
  const double ballR = radiusFor(1.0);
  const int count = std::min(g_Game->h_BallCount, kBallDisplayCount);
  for (int b = 1; b < count; ++b) {
    const BallDisplayState& s = g_BallStates[b];
    if (s.d_status == BALL_OFF_TABLE) continue;
    if (within(s.d_loc[0], s.d_loc[1], s.d_loc[2], ballR)) return b;
  }
  if (!g_TableData.hasPockets) return -1;
  const double pocketR = radiusFor(g_TableData.cornerPocketRadius);
  for (int p = 0; p < 6; ++p) {
    const TablePoint3& c = g_TableData.pocketCenters[p];
    if (within(c.x, c.y, c.z, pocketR)) return 23 + p;
  }
  return -1;
}
