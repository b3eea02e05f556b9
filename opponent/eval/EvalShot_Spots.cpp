// Spotting balls on the long axis and the Straight Pool re-rack, on the
// context's ball slots (the evaluation puts every slot back afterwards).
#include <cmath>

#include "match/game/Game.h"
#include "match/game/SetupBallLayouts.h"
#include "opponent/OppPlayShot.h"
#include "opponent/eval/EvalShot.h"
#include "opponent/eval/EvalShotMath.h"
#include "opponent/geometry/Geometry.h"

using namespace evalmath;

namespace {

constexpr double kAboveClearance = 0.0000152587890625;  // 1/65536, less a trace
constexpr double kBelowStart = 1.0 / 4096.0;
constexpr int32_t kSpotSteps = 256;  // a packed axis cannot loop for ever

// The origin is the table centre and length is measured from there to the end, so half of it is
// the foot spot.
double FootSpotZ() { return 0.5 * Geometry::Tables().table.length; }
double TopZ() { return Geometry::Tables().table.ballMaxZ; }

}  // namespace

// How far along the axis from the ball's centre a point must lie to clear it, with ball centres 2
// apart when touching. A ball on the axis gives just over 2, one 1.2 to the side just over 1.6. A
// ball that does not touch the point gives 0.
double EvalShot::SpotClearance(const Vec2& point, int32_t ball) const {
  const Vec2& b = m_Geometry->Ball(ball);
  if (Dist(point, b) >= 2.0) return 0.0;
  const double dx = std::fabs(point.x - b.x);
  return std::sqrt(Max(4.0 - dx * dx, 0.0)) + kAboveClearance;
}

// Returns the lowest slot that overlaps the point, or -1. The cue ball is slot 0 and a valid
// answer, so callers must test for below zero. Centres exactly 2 apart count as free.
int32_t EvalShot::BallInTheWay(const Vec2& point, int32_t self) const {
  for (int32_t j = 0; j < kBalls; ++j)
    if (j != self && m_Geometry->OnTable(j) && Dist(point, m_Geometry->Ball(j)) < 2.0) return j;
  return -1;
}

// Walks up from the foot spot, hopping over each ball met, and gives kOffTable when the free point
// would lie past the top.
double EvalShot::FreeSpotAbove(int32_t ball) const {
  Vec2 p{0.0, FootSpotZ()};
  for (int32_t step = 0; step < kSpotSteps; ++step) {
    const int32_t j = BallInTheWay(p, ball);
    if (j < 0) return p.y;
    p.y = m_Geometry->Ball(j).y + SpotClearance(p, j);
    if (p.y > TopZ()) return kOffTable;
  }
  return kOffTable;
}

// The downward twin of FreeSpotAbove. It has no failure value: after the last step it returns the
// point reached.
double EvalShot::FreeSpotBelow(int32_t ball) const {
  Vec2 p{0.0, FootSpotZ() - kBelowStart};
  for (int32_t step = 0; step < kSpotSteps; ++step) {
    const int32_t j = BallInTheWay(p, ball);
    if (j < 0) return p.y;
    p.y = m_Geometry->Ball(j).y - SpotClearance(p, j);
  }
  return p.y;
}

void EvalShot::SpotOnAxis(int32_t ball) {
  const double above = FreeSpotAbove(ball);
  const double z = above != kOffTable ? above : FreeSpotBelow(ball);
  m_Geometry->SetBall(ball, 0.0, z);
}

void EvalShot::RespotPocketedBalls(const GameSnapshot& snap) {
  // Once the upper side is full, the remaining balls go straight below and the upper side is not
  // tried again.
  bool below = false;
  for (int32_t b = 1; b <= 15 && b < BallCount(snap); ++b) {
    if (!Bit(m_PlayShot->pocketedMask, b)) continue;
    double z = below ? kOffTable : FreeSpotAbove(b);
    if (z == kOffTable) {
      below = true;
      z = FreeSpotBelow(b);
    }
    // Placed at once, so that the next ball finds this one in its way and lines up behind it.
    m_Geometry->SetBall(b, 0.0, z);
  }
}

bool EvalShot::CueBallTouchesBall() const {
  if (BallInTheWay(m_Geometry->Ball(0), 0) >= 0) return true;
  // The foot spot counts as occupied even when no ball lies on it.
  return Dist(m_Geometry->Ball(0), {0.0, FootSpotZ()}) < 2.0;
}

int32_t EvalShot::InMarkedArea(const Vec2& point) const {
  if (PointInPolygon(point, m_Geometry->GetRegionRightOfSpot(), 4) ||
      PointInPolygon(point, m_Geometry->GetRegionLeftOfSpot(), 4))
    return 256;
  // Tested last, so a point that also lies in a side region gets 256.
  if (PointInPolygon(point, m_Geometry->GetRegionBehindSpot(), 4)) return 512;
  return 0;
}

const BallLayout& EvalShot::Spots(const GameSnapshot& snap) const {
  return m_Spots != nullptr ? *m_Spots : GetBallLayout(snap.gameType);
}

// Racks the balls around the one still in play, then moves that ball or the cue ball if either is
// in the way.
void EvalShot::SimulateRerack(const GameSnapshot& snap, int32_t left) {
  const BallLayout& rack = Spots(snap);
  const double L = Geometry::Tables().table.length;
  const int32_t last = Min(BallCount(snap) - 1, 15);
  for (int32_t n = 1; n <= last; ++n) {
    if (n == left) continue;
    // Ball 11 fills the place of the ball left out, so place 11 stays empty. With ball 5 left,
    // ball 11 goes to place 5.
    const int32_t place = n == 11 ? left : n;
    m_Geometry->SetBall(n, rack.pos[place][0], rack.pos[place][1]);
  }
  const Vec2 foot{0.0, L / 2.0}, head{0.0, -L / 2.0};
  bool interferes = Dist(m_Geometry->Ball(left), foot) < 2.0;
  for (int32_t n = 1; n <= last; ++n)
    if (n != left && m_Geometry->OnTable(n) && Dist(m_Geometry->Ball(left), m_Geometry->Ball(n)) < 2.0)
      interferes = true;
  if (interferes) {
    m_Geometry->SetBall(left, head.x, head.y);
    // Asked anew after each move, since the answer depends on where the ball now lies: head spot
    // first, then the centre, then the foot spot with the cue ball moved back.
    if (CueBallTouchesBall()) {
      m_Geometry->SetBall(left, 0.0, 0.0);
      if (CueBallTouchesBall()) {
        m_Geometry->SetBall(left, 0.0, L / 2.0);
        m_Geometry->SetBall(0, 0.0, -0.75 * L);
      }
    }
  } else if (CueBallTouchesBall()) {
    const Vec2 b = m_Geometry->Ball(left);
    // Only the cue ball moves here. Where it goes depends on whether the remaining ball covers the
    // head spot and on which side of the head line it lies.
    if (Dist(b, head) >= 2.0) {
      if (b.y >= -L / 2.0) {
        m_Geometry->SetBall(0, 0.0, -0.75 * L);
      } else {
        m_Geometry->SetBall(0, head.x, head.y);
        if (CueBallTouchesBall()) m_Geometry->SetBall(0, 0.0, 0.0);
      }
    } else {
      m_Geometry->SetBall(0, 0.0, 0.0);
    }
  }
}
