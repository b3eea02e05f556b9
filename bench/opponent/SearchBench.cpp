// The computer opponent's search as the game drives it: time to a stroke on
// seeded mid-game 8-ball tables at the top skill with 2 and 8 contexts (one
// think request per 1/60 s frame, and back to back), simulations a second, the
// counters; and its strength on real physics: straight shots, easy 9-Ball
// racks, 9-Ball games against the weakest class, pot and clear rates by class
// and level. Each figure is printed on its own line at the end of its run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/math/geRandom.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "opponent/geometry/Geometry.h"
#include "opponent/search/Opponent.h"
#include "tests/support/HeadlessMatch.h"

namespace {

constexpr int kChampion = 117;  // the last built-in profile
constexpr int kWeakest = 0;
// The first profile of each class in the built-in table.
constexpr int kClassRows[6] = {0, 18, 37, 60, 89, 114};

// Positions from a seed of their own (the game's generator is reseeded per turn).
struct Layout {
  unsigned state;
  explicit Layout(unsigned seed) : state(seed * 2654435761u + 1u) {}
  double Next() {
    // xorshift: the low bits of a plain congruential step repeat too soon.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (state >> 8) / 16777216.0;
  }
  // n balls and the cue ball at least 2.5 ball widths apart and off the cushions.
  void Place(const int* balls, int n, double xMax, double zMax) {
    std::vector<Vec2> put;
    for (int i = 0; i < n; ++i) {
      for (int tries = 0; tries < 1000; ++tries) {
        const Vec2 p{(Next() * 2 - 1) * xMax, (Next() * 2 - 1) * zMax};
        bool free = true;
        for (const Vec2& q : put) free = free && (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) > 25.0;
        if (!free) continue;
        put.push_back(p);
        rhtest::HeadlessMatch::Put(balls[i], p.x, p.y);
        break;
      }
    }
  }
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void MidGameEightBall(rhtest::HeadlessMatch& m, unsigned seed) {
  m.StartGame(GT_EIGHT_BALL_US2, kChampion);
  Game& g = m.GetGame();
  g.h_GroupOwner = 1;  // player 0 has balls 1-7
  Layout l(seed);
  const int own = 4 + static_cast<int>(l.Next() * 3), other = 4 + static_cast<int>(l.Next() * 3);
  int balls[16], n = 0;
  balls[n++] = 0;
  for (int b = 1; b <= own; ++b) balls[n++] = b;
  for (int b = 9; b < 9 + other; ++b) balls[n++] = b;
  balls[n++] = 8;
  l.Place(balls, n, 20.0, 44.0);
}

void BM_SearchSpeed(benchmark::State& state) {
  const int contexts = static_cast<int>(state.range(0));
  rhtest::HeadlessMatch m(contexts);
  if (!m.TableLoaded()) {
    state.SkipWithError("table HardTimes not found");
    return;
  }
  Opponent::SetSkillLevel(4);
  constexpr int kTables = 21;
  std::vector<double> framed, backToBack;
  double shots = 0.0, searchSeconds = 0.0;
  ContextCounters total{};
  for (auto _ : state) {
    for (int t = 0; t < kTables; ++t) {
      for (int pass = 0; pass < 2; ++pass) {
        MidGameEightBall(m, 1000u + static_cast<unsigned>(t));
        RandomSeed(500 + t);
        const rhtest::HeadlessTurn turn = m.PlayTurn(100000, pass == 0 ? 1.0 / 60.0 : 0.0);
        (pass == 0 ? framed : backToBack).push_back(turn.seconds);
        if (pass == 1) {
          const ContextCounters c = m.GetOpponent().SumStatistics();
          total.ideasTried += c.ideasTried;
          total.shotsTried += c.shotsTried;
          total.shotsAssessed += c.shotsAssessed;
          total.buttAdjustments += c.buttAdjustments;
          shots += c.shotsTried;
          searchSeconds += turn.seconds;
        }
      }
    }
  }
  const double rate = searchSeconds > 0 ? shots / searchSeconds : 0.0;
  state.counters["median_s"] = Median(framed);
  state.counters["median_b2b_s"] = Median(backToBack);
  state.counters["sims/s"] = rate;
  std::printf(
      "search %d contexts: median time to a stroke %.3f s framed (1/60 s frames), %.3f s back to back; "
      "%.0f simulations/s (%.0f per context); ideas %d, shots tried %d, assessed %d, butt adjustments %d "
      "over %d tables\n",
      contexts, Median(framed), Median(backToBack), rate, rate / contexts, total.ideasTried, total.shotsTried,
      total.shotsAssessed, total.buttAdjustments, kTables);
}
BENCHMARK(BM_SearchSpeed)->Arg(2)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A ball straight in front of a pocket (corners along their bisector), the cue ball behind it.
void StraightShot(Layout& l, int ball = 1) {
  const int k = static_cast<int>(l.Next() * 6) % 6;
  const Vec2 p = Geometry::Tables().table.pocketCenters[k];
  Vec2 u{p.x > 0 ? 1.0 : -1.0, p.y > 0 ? 1.0 : -1.0};
  if (k >= 4) u = {p.x > 0 ? 1.0 : -1.0, 0.0};
  const double len = std::hypot(u.x, u.y);
  u = {u.x / len, u.y / len};
  double d = 8.0 + l.Next() * 22.0, e = 6.0 + l.Next() * 20.0;
  // Both balls on the bed: a side pocket's line runs out at the far cushion.
  const GeometryTableValues& t = Geometry::Tables().table;
  double room = 1e9;
  if (u.x != 0.0) room = std::min(room, (t.ballMaxX - 0.5 + std::fabs(p.x)) / std::fabs(u.x));
  if (u.y != 0.0) room = std::min(room, (t.ballMaxZ - 0.5 + std::fabs(p.y)) / std::fabs(u.y));
  if (d + e > room) {
    const double f = room / (d + e);
    d *= f;
    e *= f;
  }
  rhtest::HeadlessMatch::Put(ball, p.x - u.x * d, p.y - u.y * d);
  rhtest::HeadlessMatch::Put(0, p.x - u.x * (d + e), p.y - u.y * (d + e));
}

// Misses by the chosen shot type (filled when given).
struct MissTypes {
  int count[IDEA_TYPE_COUNT + 1] = {};
  void Print() const {
    std::printf("straight-shot misses by chosen shot type:");
    for (int t = 0; t <= IDEA_TYPE_COUNT; ++t)
      if (count[t] > 0) std::printf(" type %d x %d", t, count[t]);
    std::printf("\n");
  }
};

// With gameBall the straight ball is the 9 alone, so that the leave counts for
// nothing; otherwise it is the 1 with the 9 by the foot cushion, where every
// pot leaves a hard next shot and the search weighs the leave against the pot.
double PotRate(rhtest::HeadlessMatch& m, int profile, int shots, unsigned seed, MissTypes* misses = nullptr,
               bool gameBall = false) {
  int potted = 0;
  Layout l(seed);
  const int ball = gameBall ? 9 : 1;
  for (int i = 0; i < shots; ++i) {
    m.StartGame(GT_NINE_BALL, profile);
    StraightShot(l, ball);
    if (!gameBall) rhtest::HeadlessMatch::Put(9, 0.0, 40.0);
    RandomSeed(static_cast<int>(seed) + i);
    const rhtest::HeadlessTurn t = m.PlayTurn();
    if ((t.pocketed & (1u << ball)) && !(t.pocketed & 1u))
      ++potted;
    else if (misses != nullptr)
      ++misses->count[std::min<int>(t.idea.shotType, IDEA_TYPE_COUNT)];
  }
  return static_cast<double>(potted) / shots;
}

// Each straight-shot miss of the top class: the layout, the chosen idea, its
// figures, and the searched stroke (before the variance) replayed on the same
// table, so that a miss is told apart as a choice, an aim or a variance fault.
void BM_StraightMisses(benchmark::State& state) {
  rhtest::HeadlessMatch m(2);
  if (!m.TableLoaded()) {
    state.SkipWithError("table HardTimes not found");
    return;
  }
  for (auto _ : state) {
    Opponent::SetSkillLevel(4);
    const bool gameBall = state.range(0) != 0;
    const int ball = gameBall ? 9 : 1;
    const uint32_t bit = 1u << ball;
    Layout l(17);
    int misses = 0, replayMisses = 0;
    for (int i = 0; i < 100; ++i) {
      m.StartGame(GT_NINE_BALL, kChampion);
      StraightShot(l, ball);
      if (!gameBall) rhtest::HeadlessMatch::Put(9, 0.0, 40.0);
      BallDisplayState saved[23];
      for (int b = 0; b < 23; ++b) saved[b] = g_BallStates[b];
      RandomSeed(17 + i);
      const rhtest::HeadlessTurn t = m.PlayTurn();
      if ((t.pocketed & bit) && !(t.pocketed & 1u)) continue;
      ++misses;
      Opponent& o = m.GetOpponent();
      int best = 0;
      for (int c = 1; c < o.ContextCount(); ++c)
        if (o.Context(c).bestScore > o.Context(best).bestScore) best = c;
      const OpponentContext& ctx = o.Context(best);
      const PlannedStroke pre = ctx.bestStroke;
      m.StartGame(GT_NINE_BALL, kChampion);
      for (int b = 0; b < 23; ++b) g_BallStates[b] = saved[b];
      rhtest::HeadlessTurn replay;
      m.Strike(pre, &replay);
      const bool replayPot = (replay.pocketed & bit) && !(replay.pocketed & 1u);
      replayMisses += replayPot ? 0 : 1;
      const double ox = saved[ball].d_loc[0], oz = saved[ball].d_loc[2], cx = saved[0].d_loc[0],
                   cz = saved[0].d_loc[2];
      std::printf(
          "miss %3d: obj (%.2f,%.2f) cue (%.2f,%.2f) | type %d pocket %d ball %d q %.3f | score %.4g make "
          "%.4g "
          "pos %.4g exec %.3g | speed %.1f side %.3f vert %.3f butt %.3f aim (%.4f,%.4f) played (%.4f,%.4f) "
          "| "
          "fell %#x, before the variance %#x\n",
          i, ox, oz, cx, cz, t.idea.shotType, t.idea.pocket, t.idea.objectBall, t.idea.quality, ctx.bestScore,
          ctx.bestMake, ctx.bestPosition, ctx.bestExecution, pre.speed, pre.sideOffset, pre.verticalOffset,
          pre.buttAngle, pre.aimX, pre.aimY, t.stroke.aimX, t.stroke.aimY, t.pocketed, replay.pocketed);
      // The potting range by simulation: the aims next to the searched stroke's
      // that still pot the ball (in steps of 0.0002 rad, up to 0.06 either side),
      // and the same for a stun pot along the straight line at that speed.
      const auto range = [&](const PlannedStroke& s0, double* lo, double* hi) {
        const auto pots = [&](int k) {
          const double a = k * 0.0002, c = std::cos(a), sn = std::sin(a);
          PlannedStroke s = s0;
          s.aimX = s0.aimX * c - s0.aimY * sn;
          s.aimY = s0.aimX * sn + s0.aimY * c;
          m.StartGame(GT_NINE_BALL, kChampion);
          for (int b = 0; b < 23; ++b) g_BallStates[b] = saved[b];
          rhtest::HeadlessTurn r;
          m.Strike(s, &r);
          return (r.pocketed & bit) && !(r.pocketed & 1u);
        };
        *lo = 1.0;
        *hi = -1.0;
        if (!pots(0)) return;
        int a = 0, b = 0;
        while (a > -300 && pots(a - 1)) --a;
        while (b < 300 && pots(b + 1)) ++b;
        *lo = a * 0.0002;
        *hi = b * 0.0002;
      };
      double lo = 0, hi = 0;
      range(pre, &lo, &hi);
      const double w = std::acos(std::min(1.0, t.idea.aimWindow.first.x * t.idea.aimWindow.second.x +
                                                   t.idea.aimWindow.first.y * t.idea.aimWindow.second.y));
      PlannedStroke straight = pre;
      const double dx = ox - cx, dz = oz - cz, len = std::hypot(dx, dz);
      straight.aimX = dx / len;
      straight.aimY = dz / len;
      straight.sideOffset = straight.verticalOffset = 0.0;
      double slo = 0, shi = 0;
      range(straight, &slo, &shi);
      if (hi < lo)
        std::printf("   chosen: aim window %.4f; the replay does not pot", w);
      else
        std::printf("   chosen: aim window %.4f, pots turned by %+.4f to %+.4f", w, lo, hi);
      if (shi < slo)
        std::printf("; a straight stun at that speed does not pot\n");
      else
        std::printf("; a straight stun at that speed pots turned by %+.4f to %+.4f\n", slo, shi);
    }
    std::printf("straight shots: %d misses, %d of them miss before the variance too\n", misses, replayMisses);
  }
}
BENCHMARK(BM_StraightMisses)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Each failed turn of the top class's easy racks, with the searched stroke
// (before the variance) replayed on the same table.
void BM_RackMisses(benchmark::State& state) {
  rhtest::HeadlessMatch m(2);
  if (!m.TableLoaded()) {
    state.SkipWithError("table HardTimes not found");
    return;
  }
  for (auto _ : state) {
    Opponent::SetSkillLevel(4);
    const unsigned seed = 23u;
    const int racks = 20;  // the racks of the strength figure
    Layout l(seed);
    for (int r = 0; r < racks; ++r) {
      m.StartGame(GT_NINE_BALL, kChampion);
      const int balls[5] = {0, 1, 2, 3, 9};
      l.Place(balls, 5, 16.0, 38.0);
      for (int turn = 0; turn < 8; ++turn) {
        BallDisplayState saved[23];
        for (int b = 0; b < 23; ++b) saved[b] = g_BallStates[b];
        const int flags = m.GetGame().h_Flags;
        RandomSeed(static_cast<int>(seed) * 31 + r * 8 + turn);
        const rhtest::HeadlessTurn t = m.PlayTurn();
        const bool won = (t.pocketed & (1u << 9)) != 0 && !t.foul;
        const bool fail = t.pocketed == 0 || t.foul || t.shooterAfter != 0;
        std::printf(
            "rack %d turn %d: type %d pocket %d ball %d speed %.1f side %.2f vert %.2f fell %#x foul %d%s\n",
            r, turn, t.idea.shotType, t.idea.pocket, t.idea.objectBall, t.stroke.speed, t.stroke.sideOffset,
            t.stroke.verticalOffset, t.pocketed, t.foul ? 1 : 0, won ? " WON" : "");
        if (won) break;
        if (fail) {
          Opponent& o = m.GetOpponent();
          int best = 0;
          for (int c = 1; c < o.ContextCount(); ++c)
            if (o.Context(c).bestScore > o.Context(best).bestScore) best = c;
          const PlannedStroke pre = o.Context(best).bestStroke;
          for (int b = 0; b < 23; ++b) {
            std::printf("   ball %d (%.2f,%.2f)%s\n", b, saved[b].d_loc[0], saved[b].d_loc[2],
                        saved[b].d_status == BALL_OFF_TABLE ? " off" : "");
            if (b == 9) break;
          }
          m.GetGame().h_Flags = flags;
          m.GetGame().h_Shooter = 0;
          for (int b = 0; b < 23; ++b) g_BallStates[b] = saved[b];
          rhtest::HeadlessTurn replay;
          m.Strike(pre, &replay);
          std::printf("   score %.4g make %.4g pos %.4g; before the variance fell %#x foul %d\n",
                      o.Context(best).bestScore, o.Context(best).bestMake, o.Context(best).bestPosition,
                      replay.pocketed, replay.foul ? 1 : 0);
          break;
        }
      }
    }
  }
}
BENCHMARK(BM_RackMisses)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// An easy rack: four balls spread over the table, none near another or a cushion.
double ClearRate(rhtest::HeadlessMatch& m, int profile, int racks, unsigned seed) {
  int cleared = 0;
  Layout l(seed);
  for (int r = 0; r < racks; ++r) {
    m.StartGame(GT_NINE_BALL, profile);
    const int balls[5] = {0, 1, 2, 3, 9};
    l.Place(balls, 5, 16.0, 38.0);
    bool won = false;
    for (int turn = 0; turn < 8 && !won; ++turn) {
      RandomSeed(static_cast<int>(seed) * 31 + r * 8 + turn);
      const rhtest::HeadlessTurn t = m.PlayTurn();
      won = (t.pocketed & (1u << 9)) != 0 && !t.foul;
      if (t.pocketed == 0 || t.foul || t.shooterAfter != 0) break;
    }
    cleared += won ? 1 : 0;
  }
  return static_cast<double>(cleared) / racks;
}

// A 9-Ball game from an open table of all nine balls, the two profiles
// alternating as the rules pass the turn; 1 when player 0 wins.
int PlayGame(rhtest::HeadlessMatch& m, int first, int second, unsigned seed) {
  m.StartGame(GT_NINE_BALL, first);
  Layout l(seed);
  const int balls[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  l.Place(balls, 10, 20.0, 44.0);
  Game& g = m.GetGame();
  for (int turn = 0; turn < 80; ++turn) {
    const int shooter = g.h_Shooter;
    m.GetOpponent().SetProfileIndex(shooter == 0 ? first : second);
    RandomSeed(static_cast<int>(seed) * 97 + turn);
    const rhtest::HeadlessTurn t = m.PlayTurn();
    if (t.result != OPP_SHOT_READY) continue;
    if ((t.pocketed & (1u << 9)) && !t.foul) return shooter == 0 ? 1 : 0;
    if (!rhtest::HeadlessMatch::OnTable(9))
      rhtest::HeadlessMatch::Put(9, 0.0, 25.0);  // respotted after a foul
  }
  return 0;
}

// A rate over n trials with its standard error.
void PrintRate(const char* what, double p, int n) {
  std::printf("%s %.2f +- %.2f (%.0f of %d)", what, p, std::sqrt(p * (1 - p) / n), p * n, n);
}

void BM_Strength(benchmark::State& state) {
  rhtest::HeadlessMatch m(2);
  if (!m.TableLoaded()) {
    state.SkipWithError("table HardTimes not found");
    return;
  }
  // One rack or game is a large share of a small sample: 20 of each keep the
  // standard error of a clear or win rate near 0.1.
  constexpr int kShots = 100, kRacks = 20, kGames = 20, kClassShots = 40, kClassRacks = 20;
  for (auto _ : state) {
    Opponent::SetSkillLevel(4);
    MissTypes misses;
    // The pot on its own: the 9 straight in front of a pocket and nothing else
    // on the table. Then the same shots on the 1 with the 9 to follow by the
    // foot rail, where the search may rightly prefer a shot with a better leave.
    const double pots = PotRate(m, kChampion, kShots, 17, nullptr, true);
    const double leave = PotRate(m, kChampion, kShots, 17, &misses);
    const double clears = ClearRate(m, kChampion, kRacks, 23);
    int wins = 0;
    for (int i = 0; i < kGames; ++i)
      wins += PlayGame(m, kChampion, kWeakest, 300u + static_cast<unsigned>(i));
    const double winRate = static_cast<double>(wins) / kGames;
    PrintRate("strength (CHAMPION, level 4): clear straight shots potted", pots, kShots);
    PrintRate("; easy 9-Ball racks cleared", clears, kRacks);
    PrintRate("; 9-Ball games won against I_SUCK", winRate, kGames);
    std::printf("\n");
    PrintRate("strength (CHAMPION, level 4): straight shots on the 1 with the 9 to follow potted", leave,
              kShots);
    std::printf("\n");
    misses.Print();
    state.counters["pots"] = pots;
    state.counters["pots_9_to_follow"] = leave;
    state.counters["clears"] = clears;
    state.counters["wins"] = winRate;
    // Rates by class at level 4, and by level for the top class.
    static const char* const kNames[6] = {"I_SUCK", "D", "C", "B", "A", "CHAMPION"};
    char what[96];
    for (int c = 0; c < 6; ++c) {
      const double p = PotRate(m, kClassRows[c], kClassShots, 41),
                   r = ClearRate(m, kClassRows[c], kClassRacks, 43);
      std::snprintf(what, sizeof(what), "strength by class %-8s (level 4): pots", kNames[c]);
      PrintRate(what, p, kClassShots);
      PrintRate(", clears", r, kClassRacks);
      std::printf("\n");
    }
    for (int level = 0; level <= 4; ++level) {
      Opponent::SetSkillLevel(level);
      const double p = PotRate(m, kChampion, kClassShots, 41), r = ClearRate(m, kChampion, kClassRacks, 43);
      std::snprintf(what, sizeof(what), "strength by level %d (CHAMPION): pots", level);
      PrintRate(what, p, kClassShots);
      PrintRate(", clears", r, kClassRacks);
      std::printf("\n");
    }
    Opponent::SetSkillLevel(4);
  }
}
BENCHMARK(BM_Strength)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
