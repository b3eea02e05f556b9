// Skill levels and the spread of a planned stroke like a human one.
#include <cmath>

#include "engine/log/geMessageLogger.h"
#include "engine/math/geRandom.h"
#include "match/cues/CueIntersect.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "opponent/search/Opponent.h"
#include "opponent/search/OpponentContext.h"

namespace {

// Zero is the strongest setting: GetSkillLevel reads it as level 4, and it adds nothing to the
// spreads in ApplyShotVariance.
float s_SkillVariance = 0.0f;

// The level indexes the table unchecked, so callers must test for 0 to 4 first, as SetSkillLevel
// and SkillFor do.
float VarianceOfLevel(int32_t level) {
  static const float v[] = {3.6f, 2.6f, 1.6f, 0.8f, 0.0f};
  return v[level];
}

// Other masks count as CHAMPION where a factor is needed.
OppClass Strong(OppClass c) { return c == CLASS_NONE ? CLASS_CHAMPION : c; }

float ClassFactor(OppClass c) {
  static const float f[] = {0.075f, 0.12f, 0.3f, 0.6f, 0.85f, 1.0f};
  return f[Strong(c)];
}

// Only one to four balls left to win bring pressure; any other count gives 0.0, which rules out
// choking in MentalShotFactor.
double Pressure(int32_t n) {
  switch (n) {
    case 1:
      return 1.75;
    case 2:
      return 1.65;
    case 3:
      return 1.45;
    case 4:
      return 1.25;
    default:
      return 0.0;
  }
}

bool BreakFactorGame(int32_t g) {
  return g == GT_STRAIGHT_POOL || g == GT_BASIC_POCKET || g == GT_HONOLULU || g == GT_SNOOKER;
}

}  // namespace

OppClass ClassOfMask(uint32_t mask) {
  // A preset matches only when all its bits are set. The tests run from CHAMPION downwards because
  // a mask may hold several presets and the first match wins.
  const auto holds = [mask](uint32_t preset) { return (mask & preset) == preset; };
  if (holds(CHAMPION_PLAYER_SHOT_IDEAS)) return CLASS_CHAMPION;
  if (holds(A_PLAYER_SHOT_IDEAS)) return CLASS_A;
  if (holds(B_PLAYER_SHOT_IDEAS)) return CLASS_B;
  if (holds(C_PLAYER_SHOT_IDEAS)) return CLASS_C;
  if (holds(D_PLAYER_SHOT_IDEAS)) return CLASS_D;
  if (holds(I_SUCK_PLAYER_SHOT_IDEAS)) return CLASS_I_SUCK;
  return CLASS_NONE;
}

double RandomBetween(double first, double second) { return first + RandomFloat() * (second - first); }

// A level out of range leaves the variance as it was but is still returned, so the result does not
// show whether it was accepted.
int32_t Opponent::SetSkillLevel(int32_t level) {
  if (level >= 0 && level <= 4) s_SkillVariance = VarianceOfLevel(level);
  return level;
}

// Inverts VarianceOfLevel with thresholds equal to its table entries: 1.6 is not below 1.6 but is
// below 2.6, so it gives level 2.
int32_t Opponent::GetSkillLevel() {
  if (s_SkillVariance < 0.8f) return 4;
  if (s_SkillVariance < 1.6f) return 3;
  if (s_SkillVariance < 2.6f) return 2;
  if (s_SkillVariance < 3.6f) return 1;
  return 0;
}

float Opponent::SkillVariance() { return s_SkillVariance; }

// One draw decides both whether the player chokes and how badly. With n 1, choke 1.0 and state
// 0.5, c is 0.0875: a draw of 0.007 makes k 0.08 and returns x * 0.1, while 0.07 makes k 0.8 and
// returns x * 0.8.
double Opponent::MentalShotFactor(double x, int32_t n, const OpponentProfile& p) {
  const double c = Pressure(n) * 0.1 * p.choke * (1.0 - p.state);
  if (c > 0.0) {
    const double r = RandomFloat();
    if (r < c) {
      const double k = r / c;
      if (k < 0.1) return x * 0.1;
      if (k < 0.4) return x * 0.5;
      return x * 0.8;
    }
  }
  return x;
}

double Opponent::DistractionFactor(double x, const OpponentProfile& p) {
  const double b = (1.0 - p.state) * p.distraction * 0.4;
  const double r = RandomFloat();
  if (r < b) return r / b < 0.1 ? x * 0.4 : x * 0.9;
  return x;
}

// Also makes this profile the current one. The random part lifts the state above the base of its
// class, and a higher state lowers the chances of choking and distraction.
void Opponent::SetProfileState(int32_t index) {
  if (index < 0 || index >= ProfileCount()) return;
  OpponentProfile& p = m_Profiles[static_cast<size_t>(index)];
  m_Current = &p;
  static const double base[] = {0.35, 0.4, 0.45, 0.5, 0.55, 0.65, 0.0};
  p.state = base[ClassOfMask(p.ideas)] + RandomFloat() * 0.3;
}

void Opponent::InitProfileStates() {
  // Each call moves m_Current, so the last profile is the current one afterwards.
  for (int32_t i = 0; i < ProfileCount(); ++i) SetProfileState(i);
}

// A demo overrides everything with no variance. Otherwise a running career with a valid level
// replaces the global setting, and Bowlliards shrinks whichever was chosen.
float Opponent::SkillFor() const {
  if (g_GameSet != nullptr && g_GameSet->m_DemoActive != 0) return 0.0f;
  float s = s_SkillVariance;
  if (CareerLevels() != nullptr) {
    int32_t level = 0;
    if (CareerLevels()->RunningCareer(&level) != 0 && level >= 0 && level <= 4) s = VarianceOfLevel(level);
  }
  if (g_Game != nullptr && g_Game->h_GameType == GT_BOWLLIARDS) s *= 0.85f;
  return s;
}

// Scatters m_Planned in place. The difficulty a is taken from the unscattered tip, butt and speed,
// so it must be complete before any of them changes.
void Opponent::ApplyShotVariance(OpponentContext& ctx, int32_t kind) {
  if (m_Kibitz || m_Current == nullptr) return;
  const OpponentProfile& p = *m_Current;
  const ShotIdea& idea = m_Chosen;
  PlannedStroke& s = m_Planned;
  const int32_t game = g_Game != nullptr ? g_Game->h_GameType : ctx.snapshot.gameType;
  const OppClass cls = ClassOfMask(p.ideas);
  const double d = idea.distance, q = idea.quality;
  const double W = (d > 24.0 && d < 48.0) ? p.medium : p.long_;
  const double S = d < 24.0 ? p.short_ : (d > 24.0 && d < 48.0) ? p.medium : p.long_;
  // 22.627417 is 8 to the power 1.5, so near falls from 1.0 at distance 0 towards 1 - q at 8;
  // distance 4 with q 1.0 gives about 0.65.
  const double near = d < 8.0 ? 1.0 - (std::sqrt(d) * d / 22.627417) * q : 0.0;

  // 1-2: how hard the shot is.
  double a = 0.0;
  switch (idea.shotType) {
    case 3:
      a = (p.kick - 1.0) * 2.0 + 2.0;
      break;
    case 5:
    case 6:
    case 7:
      a = near + (W - 1.0) * 0.2;
      break;
    case 8:
    case 9:
    case 10:
      a = near + (1.0 - idea.factor) * (p.combo + 0.25) + (S - 1.0) * 0.25 + 0.25;
      break;
    case 12:
      a = p.masse + 1.0;
      break;
    case 13:
      a = p.jump * 0.2;
      break;
    case 14:
    case 15:
    case 16:
      a = near + (W - 1.0) * 0.2 + p.bank * 0.2;
      break;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
      a = near + (W - 1.0) * 0.2;
      break;
    case 23:
      a = (p.kick - 1.0) * 3.0 + 2.0;
      break;
    case 24:
    case 25:
    case 26:
      a = (p.kick - 1.0) * 5.0 + 2.0;
      break;
    default:
      break;
  }
  a += (std::fabs(s.sideOffset) * p.english * 0.5 + 1.0) * p.jack_up * s.buttAngle;
  if (s.verticalOffset != 0.0)
    a += (1.570796327 - std::acos(std::fabs(s.verticalOffset))) * 0.075 *
         (s.verticalOffset > 0.0 ? p.draw : p.follow);
  if (s.speed > 100.0) a += (s.speed - 100.0) / 2000.0 * p.high_velocity;
  if (s.sideOffset < 0.0) a += s.sideOffset * (p.reverse_english - 1.0) * 0.1;

  // 3: the skill level.
  const float sv = SkillFor();
  int32_t careerLevel = 0;
  const bool career = CareerLevels() != nullptr && CareerLevels()->RunningCareer(&careerLevel) != 0;
  // Zero leaves the profile's own limits as they are; larger values widen the aim, tip, butt and
  // speed spreads alike.
  const double l = static_cast<float>(ClassFactor(cls) * sv);

  // 4-7: the aim.
  double lo = p.aim_min * (1.0 + l) * (1.0 + a), hi = p.aim_max * (1.0 + l) * (1.0 + a);
  double w = 0.003;
  if (kind == VARIANCE_SEARCHED) {
    if (idea.shotType == 25 || idea.shotType == 26) {
      w = 0.003;
    } else {
      // The width is the angle between the two window directions. A dot of 1.0 or more takes ten
      // degrees instead, since acos above 1 is not a number.
      const double dot =
          idea.aimWindow.first.x * idea.aimWindow.second.x + idea.aimWindow.first.y * idea.aimWindow.second.y;
      w = dot >= 1.0 ? 0.17453292519944444 : std::acos(dot);
    }
  } else if (kind == VARIANCE_BREAK) {
    w = 0.0015;
  }
  int32_t need = 0, other = 0;
  if (ctx.Scorer() != nullptr) ctx.Scorer()->CountBallsToWin(ctx.snapshot, &need, &other);
  if (game == GT_THREE_BALL) need = (need != 0 && idea.objectBall == 3) ? 1 : 0;
  double E = MentalShotFactor(1.0, need, p);
  // Distraction is drawn only when the nerves held, so the two never add up in one stroke.
  if (E == 1.0) E = DistractionFactor(1.0, p);
  // An undisturbed stroke has E 1.0 and G 0; the worst choke has E 0.1 and G 1.26, which moves
  // each aim limit out by 1.26 window widths.
  const double G = (1.0 - E) * 1.4;
  // A profile whose aim limits coincide gets no extra spread, even under pressure.
  if (hi != lo) {
    lo -= G * w;
    hi += G * w;
  }
  const bool breakGame = kind == VARIANCE_BREAK && BreakFactorGame(game);
  if (breakGame) {
    static const float bf[] = {0.2f, 0.3f, 0.65f, 0.95f, 1.0f, 1.0f};
    lo *= bf[Strong(cls)];
    hi *= bf[Strong(cls)];
  }
  const double turn = RandomBetween(lo, hi);
  const double ax = s.aimX * std::cos(turn) - s.aimY * std::sin(turn);
  const double ay = s.aimX * std::sin(turn) + s.aimY * std::cos(turn);
  const double len = std::sqrt(ax * ax + ay * ay);
  if (len > 0.0) {
    s.aimX = ax / len;
    s.aimY = ay / len;
  }

  // 9-12: the tip.
  const double spin = career ? 1.0 + 0.75 * l : 1.0 + l;
  const double lim = 0.35f;
  double slo = std::fmax(p.english_min * spin, -lim), shi = std::fmin(p.english_max * spin, lim);
  double ds = RandomBetween(slo, shi);
  const bool draw = s.verticalOffset > 0.0;
  double vlo = std::fmax((draw ? p.draw_min : p.follow_min) * (1.0 + l), -lim);
  double vhi = std::fmin((draw ? p.draw_max : p.follow_max) * (1.0 + l), lim);
  double dv = RandomBetween(vlo, vhi);
  if (kind == VARIANCE_LAG) ds *= 0.5;
  if (breakGame) dv *= 0.5;
  s.sideOffset += ds;
  s.verticalOffset += dv;
  // Both offsets shrink together, which keeps the direction of the tip: 0.6 and 0.6 sum to 0.72 in
  // squares and need two rounds, ending at 0.486 each.
  while (s.sideOffset * s.sideOffset + s.verticalOffset * s.verticalOffset > 0.56) {
    s.sideOffset *= 0.9;
    s.verticalOffset *= 0.9;
  }
  // The scatter of a player's hand, not a miscue: the tip stays where the
  // stick still grips the ball.
  const double safe = CueIntersect::MiscueFreeTipOffset(ctx.StickSpec());
  const double tip = std::hypot(s.sideOffset, s.verticalOffset);
  if (tip > safe && tip > 0.0) {
    s.sideOffset *= safe / tip;
    s.verticalOffset *= safe / tip;
  }

  // 13: the butt only rises.
  const double blo = 0.0;
  const double bhi = std::fmin(p.butt_angle_max * (1.0 + G) * (1.0 + l), 0.069813168);
  // The cap lies just under a right angle, so the cosine of the butt angle stays above zero.
  s.buttAngle = std::fmin(s.buttAngle + std::fabs(RandomBetween(blo, bhi)), 1.56);

  // 14: the speed.
  double vhiS, vloS;
  if (kind == VARIANCE_LAG) {
    static const float f[] = {1.0f, 1.25f, 1.5f, 2.0f, 3.0f, 4.0f};
    vhiS = p.velocity_percent * s.speed * f[Strong(cls)];
    vloS = -vhiS;
  } else {
    // The spread leans towards hitting too hard: 4 percent of speed 200 gives -4 to +8 before
    // growth, or -1 to +2 on a break.
    vhiS = p.velocity_percent * s.speed;
    vloS = -0.5 * vhiS;
    if (kind == VARIANCE_BREAK) {
      vhiS *= 0.25;
      vloS *= 0.25;
    }
  }
  const double grow = (1.0 + G) * (1.0 + l);
  const double delta = RandomBetween(vloS * grow, vhiS * grow);
  geLogPrintf(g_MessageLogger, 2, 4, "Shot variance = %f", delta);
  // The absolute value keeps the speed from going negative when delta takes away more than the
  // whole speed.
  s.speed = std::fabs(s.speed + delta);
}
