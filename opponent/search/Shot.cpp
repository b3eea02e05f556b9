/*
 * Turns a shot idea into a stroke speed, with a step and growth for trying further speeds. Plan
 * copies the stroke into m_Work, ApplyModel fills it in by shot type, and Plan then checks the
 * limits, applies the cue's boost and copies the result back only if it is accepted. The
 * closed-form helpers work out the speed needed for a given arrival speed, travel distance and tip
 * height, and ComboTarget supplies that arrival speed for two-ball shots. Because m_Work is a
 * member, one Shot object can plan only one stroke at a time.
 */
#include "opponent/search/Shot.h"

#include <cfloat>
#include <cmath>

#include "match/links/CueLink.h"
#include "opponent/geometry/Geometry.h"
#include "opponent/geometry/GeometryMath.h"
#include "opponent/geometry/ShotIdea.h"
#include "physics/table/TableParameters.h"

namespace {

constexpr double kTwoSevenths = 0.2857142857142857;
constexpr double kFiveSevenths = 0.7142857142857143;
// This value is finite, so it is the comparison with kMaxSpeed in Plan that rejects it, not the
// isfinite test.
constexpr double kInvalid = DBL_MAX;

double D(double x) { return RollSpeedForDistance(x); }
double Dist(const Vec2& a, const Vec2& b) { return std::sqrt(geo::Len2(a - b)); }

// These raw numbers must stay in step with the IDEA_ values that ApplyModel switches on.
bool IsDrawFamily(uint8_t t) { return t == 5 || t == 10 || t == 16 || t == 19 || t == 22; }
bool IsFollowFamily(uint8_t t) { return t == 6 || t == 9 || t == 15 || t == 18 || t == 21; }

}  // namespace

Shot::Shot(Geometry* geometry) : m_Geometry(geometry) {}

void Shot::Friction(double* muK, double* muR) {
  const BDECorePhysics* p = GetBDECorePhysics();
  *muK = p != nullptr ? p->kinetic_friction : 0.0;
  *muR = p != nullptr ? p->rolling_resistance : 0.0;
}

double Shot::Arrive(double x, double u) {
  double muK = 0.0, muR = 0.0;
  Friction(&muK, &muR);
  // Without physics both frictions are 0, and the test on den avoids dividing zero by zero. At x 0
  // the result is simply 1.25 * u.
  const double den = 25.0 * muK + 84.0 * muR;
  const double a = den != 0.0 ? 98.0 * muK * muR * x / den : 0.0;
  return std::sqrt(a + u * u) * 1.25;
}

// Takes the larger of two speeds: one that still has u left after sliding x at 2/7 of muK, and one
// whose backspin lasts exactly as far as x. A positive h means draw; as h nears 0 the second speed
// grows without bound and Plan rejects the stroke.
double Shot::DrawSpeed(double u, double x, double h, double k) {
  double muK = 0.0, muR = 0.0;
  Friction(&muK, &muR);
  const double base = std::sqrt(muK * kTwoSevenths * 2.0 * x + u * u);
  const double hk = 2.5 * h * k;
  const double f = muK * kFiveSevenths / (hk * (1.0 - 0.2 * hk));
  if (f >= 0.0) return std::fmax(base, std::sqrt(x * f));
  return base;
}

// Here a positive h means follow, the opposite sign to verticalOffset, so callers pass -v. The
// other speed compared with the arrival need is the one at which slipping ends exactly at x.
double Shot::FollowSpeed(double u, double x, double h, double k) {
  double muK = 0.0, muR = 0.0;
  Friction(&muK, &muR);
  // With a level butt, 0.4 is the height at which the ball starts in natural roll, since 2.5 * 0.4
  // is 1. Below it friction slows the ball.
  if (h < 0.4) {
    const double base = std::sqrt(muK * kTwoSevenths * 2.0 * x + u * u);
    const double e = 1.0 - 2.5 * h * k;
    if (e >= 0.0) return std::fmax(base, std::sqrt(x * muK / (e * (1.0 - 0.142857 * e))));
    return base;
  }
  const double e = std::fabs(2.5 * h * k - 1.0);
  const double base = std::sqrt(muK * x / (e * (0.142857 * e + 1.0)));
  // Struck higher, the ball has too much topspin and friction speeds it up, so the distance lowers
  // the starting speed needed instead of raising it.
  const double g = u * u - 4.0 / 7.0 * muK * x;
  if (g >= 0.0) return std::fmax(base, std::sqrt(g));
  return base;
}

// Below quality 0.4 the step stops shrinking. 4.8 is 12.0 * 0.4, and callers pass g1 as 0.4 * g2
// (0.8 and 2.0, for example), so neither value jumps at the limit.
void Shot::Tail(double q, double c, double g1, double g2) {
  if (q < 0.4) {
    m_Work.speedStep = 4.8 / c;
    m_Work.speedStepGrowth = g1 / c;
  } else {
    m_Work.speedStep = 12.0 * q / c;
    m_Work.speedStepGrowth = g2 * q / c;
  }
}

// Speed that sends both balls of a two-ball idea where it wants them; writes
// the idea's two cut cosines. kind 0 combination, 1 kiss, 2 carom pot.
double Shot::ComboTarget(ShotIdea& idea, int kind) {
  const Geometry& g = *m_Geometry;
  const Vec2 cue = g.Ball(0), obj = g.Ball(idea.objectBall), second = g.Ball(idea.secondBall);
  const Vec2 t = idea.objectDirection;
  Vec2 u1, u0;
  double d1 = 0.0;
  if (kind == 0) {
    // The object ball must arrive two radii behind the second ball on the line t; the cue ball's
    // own contact point is then found the same way, working backwards. Coinciding points get a
    // fixed direction to avoid a division by zero.
    const Vec2 g2 = second - 2.0 * t;
    d1 = Dist(g2, obj);
    u1 = d1 > 0.0 ? (g2 - obj) * (1.0 / d1) : Vec2{0.0, 1.0};
    u0 = geo::Unit(obj - 2.0 * u1 - cue);
  } else if (kind == 1) {
    const Vec2 r = idea.auxPoint - obj;
    d1 = std::sqrt(geo::Len2(r));
    u1 = geo::Unit(r);
    u0 = geo::Unit(obj - 2.0 * u1 - cue);
  } else {
    const Vec2 r = second - idea.auxPoint;
    d1 = std::sqrt(geo::Len2(r));
    u1 = geo::Unit(r);
    u0 = geo::Unit(cue - idea.auxPoint);
  }
  // The absolute values make the sign of the directions irrelevant; for a carom pot u0 points back
  // towards the cue ball.
  const double c2 = std::fabs(geo::Dot(u1, t));
  const double c1 = std::fabs(geo::Dot(u0, u1));
  idea.secondCut = c2;
  idea.quality = c1;
  // Without a valid pocket the distance is 0 and only the margin of 6.0 remains.
  const double toPocket =
      idea.pocket < POCKET_COUNT ? g.BallPocketDistance(idea.secondBall, idea.pocket) : 0.0;
  // Each leg's speed is divided by the cosine of its cut, so a cosine of 0.5 doubles that leg's
  // share.
  return D(toPocket + 6.0) / c2 + D(d1 + 6.0) / c1;
}

// Each path returns true; a refusal travels through the speed, set to kInvalid, which Plan checks.
bool Shot::ApplyModel(ShotIdea& idea) {
  const Geometry& g = *m_Geometry;
  PlannedStroke& s = m_Work;
  const uint8_t type = idea.shotType;
  // Only the level part of the stroke, speed times c, drives the ball along the table, so most
  // models end with a division by c.
  const double c = std::cos(s.buttAngle), k = 1.0 / c;
  const double v = s.verticalOffset;
  double muK = 0.0, muR = 0.0;
  Friction(&muK, &muR);
  const auto contact = [&] { return g.ContactDistance(s, idea); };
  const auto toPocket = [&](int32_t ball) {
    return idea.pocket < POCKET_COUNT ? g.BallPocketDistance(ball, idea.pocket) : 0.0;
  };
  const Vec2 cue = g.Ball(0), obj = g.Ball(idea.objectBall);
  // This copy is taken before ComboTarget can rewrite idea.quality, so the two-ball cases must
  // read the field again.
  const double q = idea.quality;

  // Positive offsets are draw and negative ones follow. A tip on the wrong side, or a butt raised
  // beyond 0.25 radians, cannot give the wanted spin.
  if ((IsDrawFamily(type) && (v < 0.0 || s.buttAngle > 0.25)) ||
      (IsFollowFamily(type) && (v > 0.0 || s.buttAngle > 0.25))) {
    s.speed = kInvalid;
    return true;
  }
  switch (type) {
    case IDEA_HIT:
    case IDEA_HIT_CLEAR: {
      // A butt raised between about 10 and 35 degrees gets the softer stroke.
      const double b = (s.buttAngle > 0.17453292 && s.buttAngle < 0.61086522) ? 80.0 : 150.0;
      if (type == IDEA_HIT_CLEAR) {
        const double w = std::sqrt(4.0 / 7.0 * muK * contact() + b * b);
        s.sideOffset = 0.0;
        // The offset grows with the distance to contact and stays below 1: with b 150 and a
        // friction term of 7500, w is about 173.2 and the offset 0.134.
        s.verticalOffset = w != 0.0 ? (w - b) / w : 0.0;
      }
      s.speed = b;
      return true;
    }
    case IDEA_SAFETY:
    case IDEA_CAROM_STUN:
    case IDEA_CAROM_FOLLOW:
      s.speed = Arrive(contact(), D(12.0)) / c;
      Tail(q, c, 1.2, 3.0);
      if (type != IDEA_SAFETY) s.speed *= 1.25;
      return true;
    case IDEA_KICK: {
      const auto& t = Geometry::Tables().table;
      double a = 0.0;
      switch (idea.firstRail) {
        case RAIL_LEFT:
          a = t.width - obj.x;
          break;
        case RAIL_RIGHT:
          a = t.width + obj.x;
          break;
        case RAIL_HEAD:
          a = t.length - obj.y;
          break;
        case RAIL_FOOT:
          a = t.length + obj.y;
          break;
        default:
          break;
      }
      const double b = D(1.2 * a + 10.0);
      const double d = Dist(idea.railContact, obj), f = Dist(cue, idea.railContact);
      s.speed = std::sqrt(D(f) * D(f) + 0.03 * muK * (f + d) + 1.5 * (D(d) * D(d) + b * b)) / c;
      s.speedStep = 12.0 / c;
      s.speedStepGrowth = 0.0;
      return true;
    }
    case IDEA_SAFETY_DRAW:
    case IDEA_CAROM_DRAW:
      s.speed = DrawSpeed(SpeedForCut(idea, D(6.0)), contact(), v, k) / c;
      Tail(q, c, 0.8, 2.0);
      return true;
    case IDEA_POT_DRAW:
      s.speed = DrawSpeed(SpeedForCut(idea, D(toPocket(idea.objectBall) + 6.0)), contact(), v, k) / c;
      Tail(q, c, 0.8, 2.0);
      return true;
    case IDEA_POT_FOLLOW:
      s.speed = FollowSpeed(SpeedForCut(idea, D(toPocket(idea.objectBall) + 6.0)), contact(), -v, k) / c;
      Tail(q, c, 0.8, 2.0);
      return true;
    case IDEA_POT_STUN:
      s.speed = Arrive(contact(), SpeedForCut(idea, D(toPocket(idea.objectBall) + 6.0))) / c;
      Tail(q, c, 0.8, 2.0);
      return true;
    case IDEA_COMBO_STUN:
    case IDEA_COMBO_FOLLOW:
    case IDEA_COMBO_DRAW:
    case IDEA_KISS_STUN:
    case IDEA_KISS_FOLLOW:
    case IDEA_KISS_DRAW:
    case IDEA_CAROM_POT_STUN:
    case IDEA_CAROM_POT_FOLLOW:
    case IDEA_CAROM_POT_DRAW: {
      // The comparisons and subtractions need the enum to keep combination, kiss and carom pot in
      // that order, each as stun, follow, draw in consecutive values.
      const int family = type <= IDEA_COMBO_DRAW ? 0 : type <= IDEA_KISS_DRAW ? 1 : 2;
      const int member = type <= IDEA_COMBO_DRAW  ? type - IDEA_COMBO_STUN
                         : type <= IDEA_KISS_DRAW ? type - IDEA_KISS_STUN
                                                  : type - IDEA_CAROM_POT_STUN;
      // Must run before Tail below, which uses the quality written here.
      const double target = ComboTarget(idea, family);
      const double x = contact();
      if (member == 0)
        s.speed = Arrive(x, target) / c;
      else if (member == 1)
        s.speed = FollowSpeed(target, x, -v, k) / c;
      else
        s.speed = DrawSpeed(target, x, v, k) / c;
      Tail(idea.quality, c, 3.2, 8.0);
      return true;
    }
    case IDEA_PUSH_OUT:
      s.speed = D(5.0);
      s.speedStep = 3.0;
      s.speedStepGrowth = 2.0;
      return true;
    case IDEA_MASSE:
      // For this type secondBall selects a strength and is not used as a ball number.
      s.speed = idea.secondBall == 1 ? 90.0 : idea.secondBall == 2 ? 100.0 : 80.0;
      s.speedStep = 20.0;
      s.speedStepGrowth = 0.0;
      return true;
    case IDEA_JUMP:
      s.speed = 80.0;
      s.speedStep = 10.0;
      s.speedStepGrowth = 0.0;
      return true;
    case IDEA_BANK_STUN:
    case IDEA_BANK_FOLLOW:
    case IDEA_BANK_DRAW: {
      // An idea without a valid pocket falls back on the object ball's own position as the target.
      const Vec2 P = idea.pocket < POCKET_COUNT ? Geometry::Tables().table.pocketCenters[idea.pocket] : obj;
      const Vec2 B = idea.railContact;
      const double d = D(Dist(P, B) + 20.0);
      const double f = Dist(B, obj);
      if (type == IDEA_BANK_STUN) {
        const double a = D(idea.distance + 20.0) / q;
        s.speed = std::sqrt(a * a + D(f) * D(f) + 0.4 * muK * f + 4.0 * d * d) / c;
      } else if (type == IDEA_BANK_FOLLOW) {
        const double u = std::sqrt(D(f + 20.0) * D(f + 20.0) + 4.0 * d * d);
        s.speed = FollowSpeed(u, idea.distance, -v, k) / c;
      } else {
        const double u = std::sqrt(D(f) * D(f) + 4.0 * d * d);
        s.speed = DrawSpeed(u, idea.distance, v, k) / c;
      }
      Tail(q, c, 3.2, 8.0);
      return true;
    }
    case IDEA_KICK_POT: {
      const double a = D(toPocket(idea.objectBall) + 20.0);
      const double legObj = Dist(obj, idea.railContact);
      const double e = D(legObj);
      const double f = Dist(cue, idea.railContact);
      s.speed = std::sqrt(D(f) * D(f) + 0.15 * muK * (f + legObj) + 1.5 * (e * e + (a / q) * (a / q))) / c;
      Tail(q, c, 3.2, 8.0);
      return true;
    }
    case IDEA_KICK_HIT:
      s.speed = 200.0 * c;
      s.speedStep = 0.0;
      s.speedStepGrowth = 0.0;
      return true;
    case IDEA_KICK_TWO_RAIL:
    case IDEA_KICK_THREE_RAIL: {
      // The rail points: railContact first, aim window second then first.
      Vec2 pts[5];
      int n = 0;
      pts[n++] = obj;
      pts[n++] = idea.railContact;
      pts[n++] = idea.aimWindow.second;
      if (type == IDEA_KICK_THREE_RAIL) pts[n++] = idea.aimWindow.first;
      pts[n++] = cue;
      // Squared speeds are summed leg by leg from the object ball back to the cue ball: two rails
      // make three legs, three rails four.
      double sum = 0.0, sq = 0.0;
      for (int i = 0; i + 1 < n; ++i) {
        const double l = Dist(pts[i], pts[i + 1]);
        sum += l;
        sq += 4.0 * D(l) * D(l);
      }
      s.speed = std::sqrt(0.1 * muK * sum + sq) / c;
      s.speedStep = 20.0;
      s.speedStepGrowth = 0.0;
      return true;
    }
    default:
      return true;  // no model: only the limits apply
  }
}

// A rejected plan leaves the stroke alone, but a two-ball idea may already have had its cut
// cosines rewritten.
int32_t Shot::Plan(ShotIdea& idea, PlannedStroke& stroke, double strokeBoost) {
  m_Work = stroke;
  ApplyModel(idea);
  const auto acceptable = [](double speed) { return std::isfinite(speed) && speed <= kMaxSpeed; };
  if (!acceptable(m_Work.speed)) return 1;
  // Written as a negated comparison so that an offset that is not a number is rejected too.
  if (!(m_Work.sideOffset * m_Work.sideOffset + m_Work.verticalOffset * m_Work.verticalOffset < 1.0))
    return 1;
  const double boost = strokeBoost < 0.0 ? links::Cues().GetStrokeBoost() : strokeBoost;
  if (boost > 0.0) {
    m_Work.speed /= boost;
    m_Work.speedStep /= boost;
  }
  // Checked again because a boost below 1 raises the speed: 300 at boost 0.5 becomes 600, over the
  // limit of 450.
  if (!acceptable(m_Work.speed)) return 1;
  stroke = m_Work;
  return 0;
}
