// Cowboy's last point: the cue ball off the 1 alone into a called pocket.
#include <cmath>

#include "opponent/geometry/GeometryMath.h"
#include "opponent/ideas/Ideas.h"

using geo::Dot;
using geo::Unit;

void Ideas::AddCowboyScratches(int32_t ball) {
  if (ball <= 0 || !m_Geo->OnTable(ball) || !m_Geo->OnTable(0)) return;
  const Vec2 c = m_Geo->Ball(0), b = m_Geo->Ball(ball);
  const auto& table = Geometry::Tables().table;
  for (int32_t k = 0; k < POCKET_COUNT; ++k) {
    // A stunned cue ball leaves the contact square to the object ball's line,
    // so the contact point g (|g - b| = 2) sees b and the pocket p at a right
    // angle: g lies where the circle over b-p as diameter crosses the circle
    // of radius 2 about b.
    const Vec2 p = table.pocketCenters[k];
    const double R = std::sqrt(geo::Len2(p - b)) / 2.0;
    if (R <= 1.5) continue;
    const Vec2 u = Unit(p - b);
    const double along = 2.0 / R, across = std::sqrt(4.0 - along * along);
    for (double side : {1.0, -1.0}) {
      const Vec2 g = b + along * u + side * across * geo::Perpendicular(u);
      const Vec2 in = g - c;
      if (geo::Len2(in) < 1.0) continue;
      const Vec2 aim = Unit(in), n = Unit(b - g);
      const double cut = Dot(aim, n);
      // Too thin a contact does not carry the cue ball's line; a full one
      // leaves it dead on the spot.
      if (cut < 0.2 || cut > 0.97) continue;
      if (Dot(aim - cut * n, p - g) <= 0.0) continue;
      Vec2 first, second;
      geo::Shadow(in, 0.01, &first, &second);
      Window w{second, first};
      if (m_Geo->IsPathBlocked(0, ball, &w) != 0) continue;
      ShotIdea& r = *m_Current;
      r.shotType = IDEA_CAROM_STUN;
      r.pocket = static_cast<uint8_t>(k);
      r.objectBall = static_cast<uint8_t>(ball);
      r.secondBall = 0;
      r.cueBallPosition = c;
      r.aimWindow = w;
      SetAimDirection(r);
      r.quality = cut;
      r.distance = std::sqrt(geo::Len2(in));
      r.elevation = 0.0;
      r.speedSamples = 8;
      // Draw keeps the cue ball stunned at the contact after a long roll.
      for (double vertical : {0.0, 0.25, 0.5}) {
        m_Current->sideOffset = 0.0;
        m_Current->verticalOffset = vertical;
        CommitIdea();
      }
    }
  }
}
