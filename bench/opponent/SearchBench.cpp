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

// Ball 1 straight in front of a pocket (corners along their bisector), the cue ball behind it.
void StraightShot(Layout& l) {
  const int k = static_cast<int>(l.Next() * 6) % 6;
  const Vec2 p = Geometry::Tables().table.pocketCenters[k];
  Vec2 u{p.x > 0 ? 1.0 : -1.0, p.y > 0 ? 1.0 : -1.0};
  if (k >= 4) u = {p.x > 0 ? 1.0 : -1.0, 0.0};
  const double len = std::hypot(u.x, u.y);
  u = {u.x / len, u.y / len};
  const double d = 8.0 + l.Next() * 22.0, e = 6.0 + l.Next() * 20.0;
  rhtest::HeadlessMatch::Put(1, p.x - u.x * d, p.y - u.y * d);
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

double PotRate(rhtest::HeadlessMatch& m, int profile, int shots, unsigned seed, MissTypes* misses = nullptr) {
  int potted = 0;
  Layout l(seed);
  for (int i = 0; i < shots; ++i) {
    m.StartGame(GT_NINE_BALL, profile);
    StraightShot(l);
    rhtest::HeadlessMatch::Put(9, 0.0, 40.0);  // the game ball, out of the way
    RandomSeed(static_cast<int>(seed) + i);
    const rhtest::HeadlessTurn t = m.PlayTurn();
    if ((t.pocketed & 2u) && !(t.pocketed & 1u))
      ++potted;
    else if (misses != nullptr)
      ++misses->count[std::min<int>(t.idea.shotType, IDEA_TYPE_COUNT)];
  }
  return static_cast<double>(potted) / shots;
}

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

void BM_Strength(benchmark::State& state) {
  rhtest::HeadlessMatch m(2);
  if (!m.TableLoaded()) {
    state.SkipWithError("table HardTimes not found");
    return;
  }
  for (auto _ : state) {
    Opponent::SetSkillLevel(4);
    MissTypes misses;
    const double pots = PotRate(m, kChampion, 100, 17, &misses);
    const double clears = ClearRate(m, kChampion, 4, 23);
    int wins = 0;
    constexpr int kGames = 10;
    for (int i = 0; i < kGames; ++i)
      wins += PlayGame(m, kChampion, kWeakest, 300u + static_cast<unsigned>(i));
    std::printf(
        "strength: top skill pots %.0f of 100 straight shots, clears %.0f of 4 easy 9-Ball racks, wins %d of "
        "%d 9-Ball games against I_SUCK\n",
        pots * 100.0, clears * 4.0, wins, kGames);
    misses.Print();
    state.counters["pots"] = pots;
    state.counters["clears"] = clears;
    // Rates by class at level 4, and by level for the top class (40 shots, 8 racks each).
    static const char* const kNames[6] = {"I_SUCK", "D", "C", "B", "A", "CHAMPION"};
    for (int c = 0; c < 6; ++c) {
      const double p = PotRate(m, kClassRows[c], 40, 41), r = ClearRate(m, kClassRows[c], 8, 43);
      std::printf("strength by class %-8s (level 4): pots %.2f +- %.2f, clears %.2f +- %.2f\n", kNames[c], p,
                  std::sqrt(p * (1 - p) / 40), r, std::sqrt(r * (1 - r) / 8));
    }
    for (int level = 0; level <= 4; ++level) {
      Opponent::SetSkillLevel(level);
      const double p = PotRate(m, kChampion, 40, 41), r = ClearRate(m, kChampion, 8, 43);
      std::printf("strength by level %d (CHAMPION): pots %.2f +- %.2f, clears %.2f +- %.2f\n", level, p,
                  std::sqrt(p * (1 - p) / 40), r, std::sqrt(r * (1 - r) / 8));
    }
    Opponent::SetSkillLevel(4);
  }
}
BENCHMARK(BM_Strength)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
