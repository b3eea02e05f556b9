// Opening breaks from a table of strokes per table type and game, and the lag.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/log/geMessageLogger.h"
#include "engine/math/geRandom.h"
#include "match/cues/CueIntersect.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "match/game/SetupBallLayouts.h"
#include "opponent/MoreShot.h"
#include "opponent/geometry/Geometry.h"
#include "opponent/ideas/Ideas.h"
#include "opponent/search/Opponent.h"
#include "physics/table/TableData.h"
#include "physics/table/TableParameters.h"
#include "physics/table/TableSettings.h"

namespace {

// Builds the stroke for an opening break, or for the lag, without searching the idea list.
// BreakEntry picks a stored stroke by table and game, and Determine_Opening_Break copies it into
// m_Planned, adapts cue ball position, aim, tip offset and speed to the game and player class,
// mirrors it at random and applies the shot variance. Games without an entry get a scaled general
// stroke aimed at a ball. The ten-foot table reads its own array, which ScaleTenFootBreaks must
// have filled first. The context's geometry is shared working state: placing the cue ball there
// affects the aiming and clearance steps that follow.
enum : int32_t {
  TT_CHAMPIONSHIP = 0,
  TT_SNOOKER = 1,
  TT_BILLIARDS = 2,
  TT_BAR = 3,
  TT_PUB = 4,
  TT_TEN_FOOT = 5
};

// Argument order for the strokes below: speed, butt angle, aim x and y, side and vertical tip
// offset, cue ball x and y. Swapping two of these doubles still compiles, so check a new row
// against this order.
PlannedStroke Entry(double speed, double butt, double ax, double ay, double side, double vertical, double cx,
                    double cy) {
  PlannedStroke s;
  s.speed = speed;
  s.buttAngle = butt;
  s.aimX = ax;
  s.aimY = ay;
  s.sideOffset = side;
  s.verticalOffset = vertical;
  s.cueBallX = cx;
  s.cueBallY = cy;
  return s;
}

// Starts 13.177 right of the long axis and aims slightly left. The stored aims are only about unit
// length (here 0.152² + 0.988² is 0.9992); Determine_Opening_Break normalizes them before the
// stroke is used.
const PlannedStroke kA = Entry(90.0, 0.0, -0.152, 0.988, 0.45, -0.35, 13.177, -22.222222);
const PlannedStroke kB = Entry(280.0, 0.0, -0.338695, 0.940896, 0.066867, 0.038387, 18.12994, -22.222222);
const PlannedStroke kC = Entry(280.0, 0.0, -0.409488, 0.912316, 0.0, 0.0, 19.3, -22.21875);
const PlannedStroke kD = Entry(280.0, 0.032776, -0.17574, 0.984437, 0.0, 0.0, 7.882124, -22.222222);
const PlannedStroke kE =
    Entry(280.0, 0.07891, -0.243938, 0.969791, 0.012383, -0.055723, 11.176693, -22.222222);
const PlannedStroke kF = Entry(300.0, 0.0, 0.0, 1.0, 0.0, -0.15, 0.0, -22.21875);
const PlannedStroke kG = Entry(280.0, 0.03, -0.102451, 0.994738, 0.0, -0.184578, 2.048783, -22.222222);
const PlannedStroke kH = Entry(110.0, 0.0, 0.002492, 0.999997, -0.2414, -0.328, 5.181291, -26.032775);
const PlannedStroke kI = Entry(280.0, 0.0, -0.384975, 0.922927, 0.0, 0.0, 14.044842, -16.888889);
const PlannedStroke kJ = Entry(82.0, 0.0, -0.233733, 0.972301, 0.45, -0.35, 15.0, -16.889119);
const PlannedStroke kK = Entry(280.0, 0.05, -0.159825, 0.987145, 0.0, -0.15, 1.0, -16.888889);
const PlannedStroke kL = Entry(280.0, 0.05, -0.101283, 0.994858, 0.0, -0.15, 3.378407, -16.888889);
const PlannedStroke kM = Entry(280.0, 0.0, -0.329246, 0.944244, 0.0, 0.0, 11.499028, -16.888889);
const PlannedStroke kN = Entry(280.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, -16.888889);
const PlannedStroke kO = Entry(106.0, 0.0, 0.044183, 0.999013, -0.328, -0.257, 3.44576, -19.784127);
const PlannedStroke kP =
    Entry(148.65625, 0.022804, -0.036475, 0.999335, 0.443305, -0.200602, 8.850624, -39.757576);
const PlannedStroke kQ = Entry(115.0, 0.0, -0.117236, 0.992743, 0.0, -0.22, 4.35, -23.0);

// Which entry of the championship (0), bar/pub (1), snooker (2) and
// billiards (3) columns a game type takes; null for none.
const PlannedStroke* Column(int32_t column, int32_t game) {
  switch (game) {
    case GT_STRAIGHT_POOL:
    case GT_BASIC_POCKET:
    case GT_HONOLULU:
      return column == 0 ? &kA : column == 1 ? &kJ : nullptr;
    case GT_FIFTEEN_BALL:
      return column == 0 ? &kB : column == 1 ? &kK : nullptr;
    case GT_NINE_BALL:
      return column == 0 ? &kC : column == 1 ? &kI : nullptr;
    case GT_TEN_BALL:
    case GT_SIX_BALL:
      return column == 0 ? &kD : column == 1 ? &kL : nullptr;
    case GT_THREE_BALL:
      return column == 0 ? &kE : column == 1 ? &kM : nullptr;
    case GT_BOWLLIARDS:
      return column == 0 ? &kF : column == 1 ? &kN : nullptr;
    case GT_ROTATION:
    case GT_BANK_POOL:
    case GT_CRIBBAGE:
    case GT_EIGHT_BALL_US2:
    case GT_EIGHT_BALL_US_BAR:
    case GT_PUB_OLD_2:
    case GT_EIGHT_BALL_WORLD:
    case GT_PUB_OLD_1:
    case GT_PUB_WORLD:
    case GT_BLACK_BALL:
      return column == 0 ? &kG : column == 1 ? &kK : nullptr;
    // Column 2 answers for snooker alone. Any other game on the snooker table gets null here and
    // takes the general stroke in Determine_Opening_Break.
    case GT_SNOOKER:
      return column == 0 ? &kH : column == 1 ? &kO : column == 2 ? &kP : nullptr;
    case GT_THREE_CUSHION:
    case GT_ONE_CUSHION:
    case GT_STRAIGHT_RAIL:
    case GT_FOUR_BALL:
    case GT_BALKLINE:  // Balkline shares the carom entry
      return column == 3 ? &kQ : nullptr;
    default:
      return nullptr;
  }
}

// The ten-foot table's own copies: the championship strokes, placed 1.12 times as far.
PlannedStroke s_TenFoot[kBreakGameTypes];
// All false until ScaleTenFootBreaks has run, so before that BreakEntry finds no ten-foot stroke
// for any game.
bool s_TenFootHas[kBreakGameTypes];

// The same five games as the carom case in Column; a new carom game belongs in both lists. Their
// breaks keep the stored aim, and only the butt may be raised for clearance.
bool IsCarom(int32_t g) {
  return g == GT_THREE_CUSHION || g == GT_ONE_CUSHION || g == GT_STRAIGHT_RAIL || g == GT_FOUR_BALL ||
         g == GT_BALKLINE;
}

// Game types whose break speed is lowered by player class. They are written as plain numbers, so
// renumbering the game type enum means changing this list too.
bool IsSpeedCutGame(int32_t g) {
  return (g >= 2 && g <= 6) || g == 8 || g == 9 || g == 14 || (g >= 18 && g <= 21) || (g >= 26 && g <= 28);
}

// The object ball of smallest y (first such; values below 1000), 0 when none.
int32_t SmallestYBall(const Geometry& geo, int32_t last) {
  int32_t best = 0;
  double y = 1000.0;
  for (int32_t b = 1; b <= last; ++b) {
    if (!geo.OnTable(b)) continue;
    if (geo.Ball(b).y < y) {
      y = geo.Ball(b).y;
      best = b;
    }
  }
  return best;
}

// Highest ball index to scan, inclusive: a ball count of 16 gives 15. The clamp keeps the index
// inside the geometry's array, and a count of 1 or less gives 0, so loops starting at ball 1 do
// nothing.
int32_t LastBall() {
  const int32_t n = g_Game != nullptr ? g_Game->h_BallCount : kGeometryBalls;
  return std::clamp<int32_t>(n, 1, kGeometryBalls) - 1;
}

// The game's own clearance object wins when there is one, otherwise the context's is used. The
// result is never null, so callers dereference it directly, and they do not own it.
CueIntersect* GameClearance(OpponentContext& ctx) {
  return g_CueIntersect != nullptr ? g_CueIntersect : &ctx.Clearance();
}

// Cowboy's break must strike the 3 first; the 1 and the 5 stand on the long
// axis between it and the kitchen, so the cue ball goes to its own start spot
// beside them and plays the 3 full, with a little draw to stay off its path.
PlannedStroke CowboyBreak(const Geometry& geo) {
  PlannedStroke s{};
  s.speed = 150.0;
  s.verticalOffset = 0.2;
  Vec2 cue = geo.Ball(0);
  // The start spot comes from the layout table once that is ready; until then the cue ball breaks
  // from where it lies. The aim is left to Determine_Opening_Break, which checks that the 3 is on
  // the table.
  if (BallLayoutsReady()) {
    const BallLayout& l = GetBallLayout(GT_COWBOY);
    cue = {l.pos[0][0], l.pos[0][1]};
  }
  s.cueBallX = cue.x;
  s.cueBallY = cue.y;
  return s;
}

// The foot corner on the cue ball's side: the break drives the rack's near
// side balls towards it.
int32_t FavouredFootPocket(double cueBallX) { return cueBallX >= 0.0 ? 3 : 2; }

}  // namespace

// Scales only the cue ball's place, not aim, speed or tip: the first stroke's (13.177, -22.222)
// becomes (14.758, -24.889). Each run starts again from the championship values, so calling it
// twice does not scale twice.
void Opponent::ScaleTenFootBreaks() {
  for (int32_t g = 0; g < kBreakGameTypes; ++g) {
    const PlannedStroke* c = Column(0, g);
    s_TenFootHas[g] = c != nullptr;
    if (c == nullptr) continue;
    s_TenFoot[g] = *c;
    s_TenFoot[g].cueBallX = c->cueBallX * 1.12;
    s_TenFoot[g].cueBallY = c->cueBallY * 1.12;
  }
}

// Returns a pointer into the static tables, so callers copy the stroke before changing it. The
// range check must come first because the ten-foot arrays are indexed by game type. Bar and pub
// share a column; the pub's larger distances are applied later, in Determine_Opening_Break.
const PlannedStroke* Opponent::BreakEntry(int32_t tableType, int32_t gameType) {
  if (gameType < 0 || gameType >= kBreakGameTypes) return nullptr;
  switch (tableType) {
    case TT_CHAMPIONSHIP:
      return Column(0, gameType);
    case TT_TEN_FOOT:
      return s_TenFootHas[gameType] ? &s_TenFoot[gameType] : nullptr;
    case TT_BAR:
    case TT_PUB:
      return Column(1, gameType);
    case TT_SNOOKER:
      return Column(2, gameType);
    case TT_BILLIARDS:
      return Column(3, gameType);
    default:
      return nullptr;
  }
}

// Works in a fixed order: choose a stroke, aim it, mirror it half the time, normalize the aim, cut
// the speed, then add the variance. Without a game it plans for game type 0, and without a current
// profile it plays as a champion.
void Opponent::Determine_Opening_Break(OpponentContext& ctx) {
  ResetBest();
  ctx.ResetBest();
  ctx.IdeaList().ClearIdeas();
  const int32_t table = g_TableData.tableType;
  const int32_t game = g_Game != nullptr ? g_Game->h_GameType : 0;
  const int32_t variant = g_Game != nullptr ? g_Game->h_RuleOptions.variant : 0;
  Geometry& geo = ctx.Geo();
  ctx.SetStickSpec();  // the clearance's miscue limit
  const OppClass cls = ClassOfMask(m_Current != nullptr ? m_Current->ideas : CHAMPION_PLAYER_SHOT_IDEAS);

  const PlannedStroke* entry = BreakEntry(table, game);
  // Variant 2 of these two games breaks like nine-ball. A table with no entry for the game itself
  // keeps null and goes on to the general stroke below.
  if ((game == GT_BANK_POOL || game == GT_HONOLULU) && variant == 2 && entry != nullptr)
    entry = BreakEntry(table, GT_NINE_BALL);
  bool aimAtSmallestY = false;
  bool aimAtThree = false;
  if (game == GT_COWBOY) {
    m_Planned = CowboyBreak(geo);
    m_Chosen = ShotIdea{};
    m_Chosen.shotType = 30;
    aimAtThree = true;
  } else if (game == GT_ENGLISH_BILLIARDS) {
    // No entry of its own: the cue ball goes where the table's snooker break
    // puts it (in the D), aimed at the ball of smallest y.
    const PlannedStroke* d = BreakEntry(table, GT_SNOOKER);
    // The general stroke stands in when the table has no snooker entry, as on the billiards table.
    m_Planned = d != nullptr ? *d : kC;
    m_Chosen = ShotIdea{};
    m_Chosen.shotType = 30;
    aimAtSmallestY = true;
  } else if (entry == nullptr) {
    geLogPrintf(
        g_MessageLogger, 0, 0,
        "Opponent::Determine_Opening_Break - Whut Whoa - seems to be break for game CO does not know");
    // The general stroke is a championship one, so its cue ball position is scaled to the table.
    // On a bar table a game other than snooker gets 0.76: (19.3, -22.21875) becomes (14.668,
    // -16.886). The stored aim no longer fits the new place, hence the aim at the ball of smallest
    // y. One Pocket has no column entry and comes through here.
    m_Planned = kC;
    double sx = 1.0, sy = 1.0;
    const bool snooker = game == GT_SNOOKER;
    switch (table) {
      case TT_CHAMPIONSHIP:
        if (snooker) sx = sy = 0.6561679790026248;
        break;
      case TT_SNOOKER:
        if (!snooker) sx = sy = 1.524;
        break;
      case TT_BAR:
        sx = sy = snooker ? 0.4986876640419949 : 0.76;
        break;
      case TT_PUB:
        if (snooker) {
          sx = 1.124652616952292;
          sy = 1.033464566929134;
        } else {
          sx = sy = 0.8325;
        }
        break;
      case TT_TEN_FOOT:
        sx = sy = snooker ? 0.7349081364829397 : 1.12;
        break;
      default:
        break;
    }
    m_Planned.cueBallX *= sx;
    m_Planned.cueBallY *= sy;
    m_Chosen = ShotIdea{};
    m_Chosen.shotType = 30;
    aimAtSmallestY = true;
  } else {
    m_Planned = *entry;
    m_Chosen = ShotIdea{};
    m_Chosen.shotType = 30;
  }

  // Adds the class's tip error to the stroke. For class 0 a side offset of 0.45 becomes 0.25 and a
  // vertical one of -0.35 becomes -0.25; classes 4 and up add nothing. The class indexes the
  // arrays directly, so it must stay within 0 to 6.
  const auto classTip = [&] {
    static const double side[] = {-0.2, -0.1, -0.075, -0.05, 0.0, 0.0, 0.0};
    static const double vert[] = {0.1, 0.05, 0.025, 0.01, 0.0, 0.0, 0.0};
    m_Planned.sideOffset += side[cls];
    m_Planned.verticalOffset += vert[cls];
  };
  // Puts the cue ball on its break spot before taking the direction, since the line would
  // otherwise start from its old place. With no object ball on the table the stored aim stays. The
  // butt is raised last because the clearance depends on the final place and aim.
  const auto aimAtSmallest = [&] {
    const int32_t ball = SmallestYBall(geo, LastBall());
    geo.SetBall(0, m_Planned.cueBallX, m_Planned.cueBallY);
    if (ball > 0) {
      Vec2 dir{0.0, 1.0};
      geo.BallToBallDirection(0, ball, &dir);
      m_Planned.aimX = dir.x;
      m_Planned.aimY = dir.y;
    }
    OpponentContext::RaiseButt(m_Planned, geo, *GameClearance(ctx), &ctx.StickSpec());
  };

  if (aimAtThree) {
    geo.SetBall(0, m_Planned.cueBallX, m_Planned.cueBallY);
    Vec2 dir{0.0, 1.0};
    // With the 3 off the table the aim stays straight up the long axis.
    if (geo.OnTable(3)) geo.BallToBallDirection(0, 3, &dir);
    m_Planned.aimX = dir.x;
    m_Planned.aimY = dir.y;
    OpponentContext::RaiseButt(m_Planned, geo, *GameClearance(ctx), &ctx.StickSpec());
  } else if (aimAtSmallestY) {
    aimAtSmallest();
  } else if (game == GT_STRAIGHT_POOL || game == GT_BASIC_POCKET || game == GT_HONOLULU) {
    // The cue ball is moved in the context's own geometry for the refinement, so the balls are
    // copied here and put back afterwards.
    const Geometry saved = geo;
    const auto& t = Geometry::Tables().table;
    int32_t ball = 0;
    double bestX = 0.0;
    for (int32_t b = 1; b <= LastBall(); ++b)
      if (geo.OnTable(b) && geo.Ball(b).x > bestX) {
        bestX = geo.Ball(b).x;
        ball = b;
      }
    if (ball == 0) {
      aimAtSmallest();  // no rack ball right of centre
    } else {
      ShotIdea idea{};
      idea.shotType = 30;
      idea.pocket = 2;
      idea.objectBall = static_cast<uint8_t>(ball);
      // The object ball is sent not at the pocket itself but at a point half a table width to its
      // right, and 2 further on a bar table. The refiner then looks for the cue ball's aim that
      // gives this direction.
      const Vec2 target{t.pocketCenters[2].x + t.width / 2.0 + (table == TT_BAR ? 2.0 : 0.0),
                        t.pocketCenters[2].y};
      Vec2 dir = target - geo.Ball(ball);
      NormalizeOrUp(dir);
      idea.objectDirection = dir;
      idea.cueBallPosition = {m_Planned.cueBallX, m_Planned.cueBallY};
      idea.aimDirection = {m_Planned.aimX, m_Planned.aimY};
      geo.SetBall(0, m_Planned.cueBallX, m_Planned.cueBallY);
      ctx.SetStickSpec();
      OpponentContext::RaiseButt(m_Planned, geo, *GameClearance(ctx), &ctx.StickSpec());
      TableSettings ts;
      GetCurrentTableSettings(&ts);
      // Cloth and table corrections come before RefineAim so that the aim is worked out for the
      // speed really played. A stroke of 90 on cloth 1 and table choice 0 goes to 90 * 1.15 * 1.2,
      // about 124.
      if (ts.cloth == 1) m_Planned.speed *= 1.15f;
      if (ts.tableChoice == 0)
        m_Planned.speed *= 1.2f;
      else if (ts.tableChoice == 2)
        m_Planned.speed *= 0.9f;
      ctx.Refiner().RefineAim(idea, m_Planned, ctx.row);
      geo = saved;
    }
    // Added after the refinement, so the refined aim does not make up for the class's tip error.
    classTip();
  } else if (game == GT_SNOOKER) {
    static const double champ[] = {-1.0, -1.95, -2.95}, snook[] = {-1.1, -2.2, -3.3};
    // Variants 1, 3 and 4 use the three columns of shifts, and any other variant plays the entry
    // unshifted. Variant 3 on the championship table moves the cue ball from x = 5.181 to 3.231.
    // On the bar table the aim is shifted as well, or instead, and is brought back to unit length
    // further down.
    const int32_t vi = variant == 1 ? 0 : variant == 3 ? 1 : variant == 4 ? 2 : -1;
    if (vi >= 0) {
      if (table == TT_CHAMPIONSHIP || table == TT_TEN_FOOT) m_Planned.cueBallX += champ[vi];
      if (table == TT_SNOOKER) m_Planned.cueBallX += snook[vi];
      if (table == TT_BAR) {
        if (vi == 0) m_Planned.aimX += -0.0175;
        if (vi == 1) m_Planned.cueBallX += -1.0, m_Planned.aimX += -0.015;
        if (vi == 2) m_Planned.cueBallX += -1.0, m_Planned.aimX += -0.04;
      }
    }
    OpponentContext::RaiseButt(m_Planned, geo, *GameClearance(ctx), &ctx.StickSpec());
    classTip();
  } else if (IsCarom(game)) {
    OpponentContext::RaiseButt(m_Planned, geo, *GameClearance(ctx), &ctx.StickSpec());
  } else {
    // The entry is the bar table's, so the pub table moves it out by 0.8325 / 0.76: y = -16.889
    // becomes -18.5. This has to happen before aiming, which starts from the new place.
    if (table == TT_PUB) {
      m_Planned.cueBallX *= 1.0953947368421053;
      m_Planned.cueBallY *= 1.0953947368421053;
    }
    aimAtSmallest();
  }

  // Half the breaks are played from the other side.
  if (RandomFloat() >= 0.5f) {
    // All three signs must change together to give a true mirror image about the long axis: x
    // 13.177, aim -0.152, side 0.25 become -13.177, 0.152, -0.25. Flipping only some would send
    // the cue ball to another point of the rack.
    m_Planned.aimX = -m_Planned.aimX;
    m_Planned.sideOffset = -m_Planned.sideOffset;
    m_Planned.cueBallX = -m_Planned.cueBallX;
  }
  Vec2 aim{m_Planned.aimX, m_Planned.aimY};
  NormalizeOrUp(aim);
  m_Planned.aimX = aim.x;
  m_Planned.aimY = aim.y;

  // One Pocket: the breaker answers the choice of pockets before the break.
  if (game == GT_ONE_POCKET && g_Game != nullptr && (g_Game->h_Flags & GF_BREAK))
    CallShot(-1, FavouredFootPocket(m_Planned.cueBallX), CALL_BALL_AND_POCKET, false);

  if (IsSpeedCutGame(game)) {
    // Taken off the speed by class: a break of 280 becomes 190 for class 0 and 255 for class 3,
    // while class 5 keeps all of it.
    static const double cut[] = {90.0, 70.0, 50.0, 25.0, 10.0, 0.0, 90.0};
    m_Planned.speed -= cut[cls];
  }
  ApplyShotVariance(ctx, VARIANCE_BREAK);
  m_Chosen.shotType = 0;
  ctx.SetStickSpec();
}

// Adds two roll speeds: one for reaching the far cushion and one for the way back, divided by the
// rail's restitution e to make up for the speed lost there. With L = 100 and y = -25 the two
// distances are 123 and 196. An e of 0 leaves the second part undivided, which avoids a division
// by zero.
double ComputeLagSpeed(double L, double y, double e) {
  const double back = RollSpeedForDistance((L - 2.0) * 2.0) / 1.25 * 0.65;
  return RollSpeedForDistance(L - y - 2.0) / 1.25 + (e != 0.0 ? back / e : back);
}

// Plays straight up the table from where the cue ball lies, so only the speed has to be worked
// out. Missing rail data counts as a restitution of 1.0, a rail that loses nothing. No idea is
// evaluated, so the best score is set to 1.0 by hand.
void Opponent::ComputeLag(OpponentContext& ctx) {
  ResetBest();
  ctx.ResetBest();
  ctx.IdeaList().ClearIdeas();
  PlannedStroke s{};
  s.speed = 65.0;
  s.aimX = 0.0;
  s.aimY = 1.0;
  s.sideOffset = 0.0;
  s.verticalOffset = -0.4;
  s.cueBallX = g_BallStates[0].d_loc[0];
  s.cueBallY = g_BallStates[0].d_loc[2];
  const BDEMaterial* rail = GetBDERailPhysics();
  const double e = rail != nullptr ? rail->restitution[1] : 1.0;
  s.speed = ComputeLagSpeed(Geometry::Tables().table.length, s.cueBallY, e);
  geLogPrintf(g_MessageLogger, 2, 0, "Lag speed = %f", s.speed);
  m_Planned = s;
  ctx.bestScore = 1.0;
  m_Chosen = ShotIdea{};
  m_Chosen.shotType = 0;
  ApplyShotVariance(ctx, VARIANCE_LAG);
}
