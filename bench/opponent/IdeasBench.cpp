// Shot ideas on measured tables: a whole plan from stage 0 to its end for a
// game type from its rack and from a spread mid-game table, the ball-in-hand
// placements, and the bulk combination, kiss and bank generators over fifteen
// balls. Ideas counted per plan are printed once per figure.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "match/game/SetupBallLayouts.h"
#include "opponent/GameSnapshot.h"
#include "opponent/OpponentProfile.h"
#include "opponent/geometry/Geometry.h"
#include "opponent/ideas/Ideas.h"
#include "physics/table/TableData.h"
#include "physics/table/TableDesign.h"
#include "physics/table/TableParameters.h"
#include "tests/support/TestSupport.h"

namespace {

bool UseTable(const char* name) {
  static std::string current;
  if (current == name) return true;
  TableMeasurements m;
  std::string error, text;
  try {
    text = rhtest::ReadWholeFile(rhtest::SourceDir() + "/content/tables/" + name + ".txt");
  } catch (...) {
    return false;
  }
  if (text.empty() || !m.Parse(text, &error)) return false;
  TableDesc desc{};
  std::snprintf(desc.name, sizeof(desc.name), "%s", name);
  desc.tableType = m.tableType;
  desc.feltType = m.feltType;
  for (int v = 0; v < kPocketVariantCount; ++v)
    if (!TableDesign::Derive(m, v, &desc.physics[v], &error)) return false;
  SetCurrentTableSettings(GetPhysicalDefaults());
  g_TableData.ComputeNewTable(desc, 1);
  SetupBallLayouts();
  Geometry().SetupTableGeometry();
  // The table graphics publish the D's points; here, 23 on its arc behind
  // the baulk line.
  for (int i = 0; i < kSnookerDPoints; ++i) {
    const double a = M_PI * i / (kSnookerDPoints - 1);
    g_SnookerDPoints[i] = {0.98 * DRadius() * std::cos(a), BaulkLineZ() - 0.98 * DRadius() * std::sin(a)};
  }
  current = name;
  return true;
}

const char* TableFor(int type) {
  switch (type) {
    case GT_SNOOKER:
    case GT_ENGLISH_BILLIARDS:
      return "VovaRazova";
    case GT_THREE_CUSHION:
    case GT_ONE_CUSHION:
    case GT_STRAIGHT_RAIL:
    case GT_FOUR_BALL:
    case GT_BALKLINE:
      return "MonteCarlo";
    case GT_PUB_OLD_2:
    case GT_PUB_OLD_1:
    case GT_PUB_WORLD:
    case GT_BLACK_BALL:
      return "EnglishPub";
    default:
      return "HardTimes";
  }
}

// The game's balls from its rack, or spread over the table (a fixed pattern
// clear of the cushions) for a mid-game position.
int Place(Geometry& g, int type, bool spread) {
  const int n = GameSet::BallCountFor(type, 0);
  for (int i = 0; i < kGeometryBalls; ++i) g.RemoveBall(i);
  const BallLayout& layout = GetBallLayout(type);
  const double X = Geometry::Tables().table.ballMaxX - 4, Z = Geometry::Tables().table.ballMaxZ - 4;
  for (int b = 0; b < n && b < kLayoutBalls; ++b) {
    if (std::fabs(layout.pos[b][0]) >= kLayoutUnused / 2) continue;
    if (!spread) {
      g.SetBall(b, layout.pos[b][0], layout.pos[b][1]);
    } else {
      const double u = std::fmod(0.6180339887 * (b + 1), 1.0), v = std::fmod(0.7548776662 * (b + 1), 1.0);
      g.SetBall(b, (2 * u - 1) * X, (2 * v - 1) * Z);
    }
  }
  g.ComputeAllPocketWindows();
  return n;
}

GameSnapshot Snapshot(int type, int balls, int flags) {
  GameSnapshot s;
  s.gameType = static_cast<uint8_t>(type);
  s.ballCount = static_cast<uint8_t>(balls);
  s.shotFlags = flags;
  s.allowedPockets = 63;
  return s;
}

OpponentProfile Champion() {
  OpponentProfile p;
  p.ideas = CHAMPION_PLAYER_SHOT_IDEAS;
  return p;
}

// A whole plan, every stage's batch cleared as the search frame consumes it.
void BM_WholePlan(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0));
  const bool spread = state.range(1) != 0;
  if (!UseTable(TableFor(type))) {
    state.SkipWithError("table not found");
    return;
  }
  Geometry g;
  const int n = Place(g, type, spread);
  const GameSnapshot snap = Snapshot(type, n, 0);
  const OpponentProfile profile = Champion();
  Ideas ideas(&g, 4096);
  int64_t total = 0, stages = 0;
  for (auto _ : state) {
    int32_t stage = 0;
    for (int calls = 0; stage != -1 && calls < 64; ++calls, ++stages) {
      ideas.ClearIdeas();
      ideas.EnumerateIdeas(profile, snap, &stage, 0);
      total += ideas.IdeaCount();
      g.ComputeAllPocketWindows();
    }
  }
  state.counters["ideas/plan"] = static_cast<double>(total) / static_cast<double>(state.iterations());
  state.counters["stages/plan"] = static_cast<double>(stages) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholePlan)
    ->ArgNames({"type", "spread"})
    ->ArgsProduct({{GT_STRAIGHT_POOL, GT_NINE_BALL, GT_EIGHT_BALL_US2, GT_SNOOKER, GT_THREE_CUSHION}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Ball-in-hand placements from the kitchen and anywhere.
void BM_Placements(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0));
  if (!UseTable(TableFor(type))) {
    state.SkipWithError("table not found");
    return;
  }
  Geometry g;
  const int n = Place(g, type, true);
  const int flags = state.range(1) ? SNAP_BALL_IN_HAND | SNAP_IN_KITCHEN : SNAP_BALL_IN_HAND;
  const GameSnapshot snap = Snapshot(type, n, flags);
  const OpponentProfile profile = Champion();
  Ideas ideas(&g, 4096);
  int64_t placements = 0;
  for (auto _ : state) placements += ideas.BuildPlacements(profile, snap);
  state.counters["placements"] = static_cast<double>(placements) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Placements)
    ->ArgNames({"type", "kitchen"})
    ->ArgsProduct({{GT_NINE_BALL, GT_EIGHT_BALL_US2, GT_SNOOKER}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The bulk generators over the fifteen numbered balls, the 2 best kept.
void BM_Bulk(benchmark::State& state) {
  if (!UseTable("HardTimes")) {
    state.SkipWithError("table not found");
    return;
  }
  Geometry g;
  const int n = Place(g, GT_STRAIGHT_POOL, true);
  const GameSnapshot snap = Snapshot(GT_STRAIGHT_POOL, n, 0);
  Ideas ideas(&g, 4096);
  ideas.SetSnapshot(&snap);
  ideas.SetMask(CHAMPION_PLAYER_SHOT_IDEAS);
  const int32_t balls[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  const int which = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ideas.ClearIdeas();
    if (which == 0) ideas.AddBestCombos(snap, balls, 15, 2);
    if (which == 1) ideas.AddBestKisses(snap, balls, 15, 2);
    if (which == 2) ideas.AddBestBanks(snap, balls, 15, 2);
    benchmark::DoNotOptimize(ideas.IdeaCount());
  }
}
BENCHMARK(BM_Bulk)->ArgName("combos0_kisses1_banks2")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
