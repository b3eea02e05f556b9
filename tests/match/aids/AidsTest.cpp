// The tracking aid headless on the real table: when it hides, and the paths it
// builds against the physics' own events on row 2 (segments, curve samples,
// dash colours, ribbon corners and heights, the aim line, the ball images).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "match/aids/TrackingLines.h"
#include "match/links/AimAidsLink.h"
#include "match/links/CueLink.h"
#include "match/record/Recorder.h"
#include "physics/bde.h"
#include "tests/match/FlowTestSupport.h"

namespace {

using flowtest::MatchWorld;

constexpr uint32_t kWhite = 0xFFFFFF, kYellow = 0xFFD700;

class Aids : public ::testing::Test {
 protected:
  void SetUp() override {
    flowtest::LoadTable("HardTimes");
    w = std::make_unique<MatchWorld>();
    w->StartMatch(GT_NINE_BALL, 1);
    w->game->h_Shooter = 0;
    w->game->h_Flags = 0;
    for (BallDisplayState& b : g_BallStates) b.d_status = BALL_OFF_TABLE;
    flowtest::PlaceBall(0, 0.0, -20.0);
    flowtest::PlaceBall(9, 0.5, 10.0);
    flowtest::SetStroke(0.0, 1.0, 60.0);
    w->control->strokeSpeed = 60.0;
    links::Cues().ShowStick(true);
    SetTrackingLines(true);
    SetTrackCueBallOnly(false);
    SetTrackingSearchInProgress(false);
    paths = std::make_unique<TrackingPaths>();
  }
  void TearDown() override {
    SetTrackingLines(false);
    SetTrackCueBallOnly(false);
    links::Cues().ShowStick(false);
    w.reset();
  }
  // The physics' events of a ball on row 2, as the aid left them.
  static std::vector<BDEEventOut> Events(int ball) {
    std::vector<BDEEventOut> out;
    bde_reset_cursors(kTrackSimulationRow, 0);
    BDEEventOut e{};
    if (bde_get_first_event(kTrackSimulationRow, ball, &e) != BDE_OK) return out;
    out.push_back(e);
    while (bde_get_next_event(kTrackSimulationRow, &e) == BDE_OK) out.push_back(e);
    return out;
  }
  static bool Contact(const BDEEventOut& e) {
    return e.kind == BDE_KIND_BALL || e.kind == BDE_KIND_POCKETED || e.kind == BDE_KIND_OFF_TABLE ||
           (e.kind == BDE_KIND_OBJECT && e.cat != BDE_CAT_BED);
  }
  std::unique_ptr<MatchWorld> w;
  std::unique_ptr<TrackingPaths> paths;
};

TEST_F(Aids, HiddenWhenTheShotIsNotAHumansToAim) {
  struct Case {
    const char* what;
    std::function<void(bool)> set;
  };
  const std::vector<Case> cases = {
      {"tracking off", [](bool on) { SetTrackingLines(!on); }},
      {"a computer shooter", [&](bool on) { w->players.kinds[0] = on ? PLAYER_COMPUTER : PLAYER_LOCAL; }},
      {"balls moving", [&](bool on) { w->control->ballsMoving = on ? 1 : 0; }},
      {"the stick hidden", [](bool on) { links::Cues().ShowStick(!on); }},
      {"mode bit 3", [&](bool on) { w->game->h_ModeFlags = on ? 0x8u : 0u; }},
      {"the lag alone", [&](bool on) { w->game->h_Flags = on ? GF_LAG_PLAYING : 0u; }},
      {"the cue ball off the table",
       [](bool on) { g_BallStates[0].d_status = on ? BALL_OFF_TABLE : BALL_AT_REST; }},
      {"a search on row 2", [](bool on) { SetTrackingSearchInProgress(on); }},
  };
  ASSERT_TRUE(TrackingLinesShown());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set(true);
    EXPECT_FALSE(TrackingLinesShown());
    EXPECT_FALSE(BuildTrackingPaths(paths.get(), TRACK_RIBBONS, false));
    EXPECT_EQ(paths->count, 0);
    c.set(false);
    EXPECT_TRUE(TrackingLinesShown());
  }
  // The lag flag with others is no lag alone.
  w->game->h_Flags = GF_LAG_PLAYING | GF_BREAK;
  EXPECT_TRUE(TrackingLinesShown());
  // Track type 2 builds no paths.
  EXPECT_FALSE(BuildTrackingPaths(paths.get(), TRACK_BALL_IMAGES, false));
}

TEST_F(Aids, ThinLinesFollowTheCueBallsEventsToItsFirstContact) {
  SetTrackCueBallOnly(true);
  ASSERT_TRUE(BuildTrackingPaths(paths.get(), TRACK_LINES, false));
  EXPECT_FALSE(paths->triangles);
  const auto events = Events(0);
  ASSERT_GE(events.size(), 2u);
  // The vertex count the events give: 2 per straight piece, 2 per curve sample.
  int expected = 0;
  size_t contact = 0;
  for (size_t k = 1; k < events.size(); ++k) {
    const BDEEventOut& p = events[k - 1];
    if (p.state == ROLLING) expected += 2;
    if (p.state > ROLLING)
      expected += 2 * TrackCurvePointCount(events[k].time - p.time, p.location, events[k].location);
    if (Contact(events[k])) {
      contact = k;
      break;
    }
  }
  ASSERT_GT(contact, 0u) << "the cue ball meets the 9";
  EXPECT_EQ(paths->count, expected);
  // From the cue ball to the contact, in the table's y-up frame, opaque white.
  const TrackVertex& first = paths->vertices[0];
  const TrackVertex& last = paths->vertices[paths->count - 1];
  EXPECT_NEAR(first.x, g_BallStates[0].d_loc[0], 1e-5);
  EXPECT_NEAR(first.y, -g_BallStates[0].d_loc[1], 1e-5);
  EXPECT_NEAR(first.z, g_BallStates[0].d_loc[2], 1e-5);
  EXPECT_NEAR(last.x, events[contact].location[0], 1e-4);
  EXPECT_NEAR(last.y, -events[contact].location[1], 1e-4);
  EXPECT_NEAR(last.z, events[contact].location[2], 1e-4);
  for (int i = 0; i < paths->count; ++i) EXPECT_EQ(paths->vertices[i].color, 0xFF000000u | kWhite);
  // The cue ball's path alone: nothing of the 9.
  EXPECT_FALSE(paths->hasResting[9]);
}

TEST_F(Aids, CurvePointsOfASegment) {
  const double a[3] = {0, 0, 0}, b[3] = {0.5, 0, 0.5};
  EXPECT_EQ(TrackCurvePointCount(0.05, a, b), 2);  // 2 x 1 + 10 x 0.05
  EXPECT_EQ(TrackCurvePointCount(0.0, a, a), 1);
  const double far[3] = {400, 0, 0};
  EXPECT_EQ(TrackCurvePointCount(1.0, a, far), kTrackMaxCurvePoints);
  EXPECT_EQ(TrackCurvePointCount(std::nan(""), a, b), 1);
}

TEST_F(Aids, StripedPathsAreDashedOutsideSnookerAndThePubGames) {
  ASSERT_TRUE(BuildTrackingPaths(paths.get(), TRACK_RIBBONS, false));
  ASSERT_TRUE(paths->hasResting[9]);
  // The 9's ribbons: yellow and the cue ball's white, alternating.
  auto colorsOf = [&](bool* moved) {
    std::set<uint32_t> colors;
    const auto events9 = Events(9);
    *moved = events9.size() > 1;
    // The 9's vertices follow the cue ball's; its colours are those that are not only white.
    for (int i = 0; i < paths->count; ++i) colors.insert(paths->vertices[i].color & 0xFFFFFF);
    return colors;
  };
  bool moved = false;
  auto colors = colorsOf(&moved);
  ASSERT_TRUE(moved);
  EXPECT_EQ(colors, (std::set<uint32_t>{kWhite, kYellow}));
  for (int i = 0; i < paths->count; ++i) EXPECT_EQ(paths->vertices[i].color >> 24, kTrackRibbonAlpha);
  {
    // The 9's path comes after the cue ball's: from its first yellow piece on,
    // white pieces alternate with yellow ones.
    int i = 0;
    while (i < paths->count && (paths->vertices[i].color & 0xFFFFFF) != kYellow) ++i;
    int whiteAfter = 0, yellowAfter = 0;
    for (; i < paths->count; ++i) {
      whiteAfter += (paths->vertices[i].color & 0xFFFFFF) == kWhite;
      yellowAfter += (paths->vertices[i].color & 0xFFFFFF) == kYellow;
    }
    EXPECT_GT(whiteAfter, 0);
    EXPECT_GT(yellowAfter, 0);
  }
  // A solid yellow ball (the 1) in the same place gives no white beside the cue ball's.
  flowtest::PlaceBall(1, 0.5, 10.0);
  g_BallStates[9].d_status = BALL_OFF_TABLE;
  SetTrackingBallColorSource([](int ball) -> uint32_t { return ball == 0 ? 0xFFFFFFu : 0xFF80C0u; });
  ASSERT_TRUE(BuildTrackingPaths(paths.get(), TRACK_RIBBONS, false));
  colors = colorsOf(&moved);
  EXPECT_EQ(colors, (std::set<uint32_t>{kWhite, 0xFF80C0}));
  // In Snooker the same ball numbered 9 is solid: its pieces carry no white.
  w->game->h_GameType = GT_SNOOKER;
  g_BallStates[1].d_status = BALL_OFF_TABLE;
  flowtest::PlaceBall(9, 0.5, 10.0);
  SetTrackCueBallOnly(false);
  ASSERT_TRUE(BuildTrackingPaths(paths.get(), TRACK_RIBBONS, false));
  int pink = 0;
  for (int i = 0; i < paths->count; ++i) pink += (paths->vertices[i].color & 0xFFFFFF) == 0xFF80C0;
  EXPECT_GT(pink, 0);
  // Dashed 9 in 9-Ball had white pieces after the cue ball's path ended; here
  // every vertex after the first pink one is pink.
  int i = 0;
  while (i < paths->count && (paths->vertices[i].color & 0xFFFFFF) != 0xFF80C0) ++i;
  for (; i < paths->count; ++i) EXPECT_EQ(paths->vertices[i].color & 0xFFFFFF, 0xFF80C0u) << i;
  SetTrackingBallColorSource(nullptr);
}

TEST_F(Aids, RibbonCornersAndHeights) {
  SetTrackCueBallOnly(true);
  ASSERT_TRUE(BuildTrackingPaths(paths.get(), TRACK_RIBBONS, false));
  ASSERT_TRUE(paths->triangles);
  ASSERT_GE(paths->count, 12);
  ASSERT_EQ(paths->count % 6, 0);
  const auto events = Events(0);
  const double* A = events[0].location;
  // The first ribbon: A -/+ side, B +/- side; the side is across the path
  // (here along +z, so the side is 0.25 along x), at 0.0002 - (y + 1).
  const TrackVertex* v = paths->vertices;
  const float h = float(0.0002 - (A[1] + 1.0));
  EXPECT_NEAR(v[0].x, A[0] - (-0.25), 1e-5);  // side = (dz) x up = (-dz, 0, dx) scaled
  EXPECT_NEAR(v[0].z, A[2], 1e-4);
  EXPECT_NEAR(v[1].x, A[0] + (-0.25), 1e-5);
  EXPECT_NEAR(v[0].y, h, 1e-6);
  EXPECT_NEAR(v[1].y, h, 1e-6);
  // Two triangles of one quad.
  EXPECT_EQ(std::memcmp(&v[0], &v[3], sizeof(TrackVertex)), 0);
  EXPECT_EQ(std::memcmp(&v[2], &v[4], sizeof(TrackVertex)), 0);
  // The next ribbon starts at the first one's end corners and lies 0.0001 higher.
  const TrackVertex* n = paths->vertices + 6;
  EXPECT_EQ(std::memcmp(&n[0], &v[5], sizeof(TrackVertex)), 0);
  EXPECT_EQ(std::memcmp(&n[1], &v[2], sizeof(TrackVertex)), 0);
  EXPECT_NEAR(n[2].y - v[2].y, 0.0001, 1e-6);
}

TEST_F(Aids, TheAimLineRunsRedToTheFirstContact) {
  SetTrackCueBallOnly(true);
  ASSERT_TRUE(BuildTrackingPaths(paths.get(), TRACK_LINES, true));
  int red = 0;
  const TrackVertex* line = nullptr;
  for (int i = 0; i < paths->count; i += 2)
    if (paths->vertices[i].color == (0xFF000000u | kTrackAimLineColor)) ++red, line = &paths->vertices[i];
  ASSERT_EQ(red, 1);
  const auto events = Events(0);
  const BDEEventOut* contact = nullptr;
  for (const BDEEventOut& e : events)
    if (Contact(e)) {
      contact = &e;
      break;
    }
  ASSERT_NE(contact, nullptr);
  const double dx = contact->location[0] - g_BallStates[0].d_loc[0],
               dz = contact->location[2] - g_BallStates[0].d_loc[2];
  const double len = std::sqrt(dx * dx + dz * dz);
  EXPECT_NEAR(line[0].x, 0.0, 1e-6);
  EXPECT_NEAR(line[0].y, -(g_BallStates[0].d_loc[1] - 0.001) - 0.1, 1e-5);
  EXPECT_NEAR(line[1].z - line[0].z, len, 1e-3);  // along the aim, straight up the table
}

TEST_F(Aids, BallImagesAlongThePathsAndTheTablePutBack) {
  const BallDisplayState before = g_BallStates[9];
  struct Seen {
    int images[kBallDisplayCount] = {};
  } seen;
  SetTrackingSampleStep(0.25);
  ASSERT_TRUE(PredictBallImages(
      [](void* context, int ball, const BallDisplayState&) { ++static_cast<Seen*>(context)->images[ball]; },
      &seen));
  EXPECT_GT(seen.images[0], 2);
  EXPECT_GT(seen.images[9], 0);
  EXPECT_EQ(seen.images[5], 0);
  EXPECT_EQ(std::memcmp(&g_BallStates[9], &before, sizeof(before)), 0);
  SetTrackingSampleStep(0.3);
  EXPECT_DOUBLE_EQ(GetTrackingSampleStep(), 0.3);
}

// The computer switches the aids off through its link when it prepares its
// turn; its search context 0 then owns row 2, so the preview must not
// simulate there until the lines are switched on again.
TEST_F(Aids, TheComputersSwitchOffKeepsThePreviewOffItsSearchRow) {
  InstallMatchRecorder();
  struct Uninstall {
    ~Uninstall() { RemoveMatchRecorder(); }
  } uninstall;
  AimAidsLink& aids = links::AimAids();
  EXPECT_TRUE(aids.TrackingLines());
  SetTrackCueBallOnly(true);
  aids.SetCueBallOnlyTracking(false);
  EXPECT_FALSE(TrackCueBallOnly());

  // A search stroke of its own on row 2, part-way through when a frame is drawn.
  const auto searchStroke = [] {
    BDEEventSpec spec{0, BDE_EV_INSTANT_POCKET, nullptr, 0.0, 0};
    bde_set_event_spec(kTrackSimulationRow, &spec);
    BDEBallInit balls[2]{};
    for (BDEBallInit& b : balls) b.state = STOPPED, b.orientation[0] = 1.0;
    balls[0].location[0] = 10.0, balls[0].location[2] = 20.0;
    balls[1].location[0] = 10.0, balls[1].location[2] = 40.0;
    BDEStickVelocity v{};
    v.velocity = 150.0, v.aim_z = 1.0, v.butt_cos = 1.0;
    return bde_gen_first_event(kTrackSimulationRow, 2, balls, &v);
  };
  const auto finish = [] {
    int32_t rc = BDE_OK;
    for (int i = 0; i < 20000 && rc == BDE_OK; ++i) rc = bde_gen_next_events(kTrackSimulationRow);
    return rc;
  };
  ASSERT_EQ(searchStroke(), BDE_OK);
  ASSERT_EQ(finish(), BDE_FINISHED);
  const std::vector<BDEEventOut> alone = Events(1);
  ASSERT_GT(alone.size(), 1u);

  aids.SetTrackingLines(false);
  EXPECT_FALSE(TrackingLinesOn());
  EXPECT_FALSE(TrackingLinesShown());
  ASSERT_EQ(searchStroke(), BDE_OK);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(bde_gen_next_events(kTrackSimulationRow), BDE_OK);
  EXPECT_FALSE(BuildTrackingPaths(paths.get(), TRACK_RIBBONS, false));
  ASSERT_EQ(finish(), BDE_FINISHED);
  const std::vector<BDEEventOut> shared = Events(1);
  ASSERT_EQ(shared.size(), alone.size());
  for (size_t i = 0; i < alone.size(); ++i) {
    EXPECT_EQ(shared[i].time, alone[i].time) << i;
    EXPECT_EQ(shared[i].location[2], alone[i].location[2]) << i;
  }

  aids.SetTrackingLines(true);
  EXPECT_TRUE(TrackingLinesShown());
}

}  // namespace
