// A speed step whose refined aim needs the butt raised above 85 degrees is not
// played, but the idea goes on to its next step. A tall post stands beyond the
// foot rail on the pot's line, so the idea's first (deliberately wrong) aim
// passes beside it at a level cue and only the refined aim meets it.
#include <cmath>

#include "match/cues/CueIntersect.h"
#include "match/cues/CueStick.h"
#include "match/links/CueLink.h"
#include "opponent/search/OpponentContext.h"
#include "physics/table/TableData.h"
#include "tests/opponent/search/SearchTestSupport.h"

using namespace searchtest;

namespace {

// The speed limit out of the way: the steep strokes are refused by the
// clearance, not by the cue's limit.
struct NoLimit : CueLink {
  double GetMaxStrokeSpeed(double) override { return 1e6; }
};

// A post across the line at `at`, perpendicular to `u`, 1.2 radii wide, from
// the bed (y = 1) up to height y = top (table coordinates, y down).
void BuildPost(const Vec2& at, const Vec2& u, double top) {
  const Vec2 side{-u.y * 0.6, u.x * 0.6};
  const double a[3] = {at.x - side.x, 1.0, at.y - side.y}, b[3] = {at.x + side.x, 1.0, at.y + side.y};
  const double c[3] = {at.x + side.x, top, at.y + side.y}, d[3] = {at.x - side.x, top, at.y - side.y};
  CueFace faces[2] = {{{{a[0], a[1], a[2]}, {b[0], b[1], b[2]}, {c[0], c[1], c[2]}}, {0, 0, 0}},
                      {{{a[0], a[1], a[2]}, {c[0], c[1], c[2]}, {d[0], d[1], d[2]}}, {0, 0, 0}}};
  CueIntersect::Build(faces, 2);
}

}  // namespace

TEST_F(SearchTest, AStepThatNeedsTheButtAboveEightyFiveDegreesIsDroppedAlone) {
  // The cue ball near the foot end, ball 1 on its line to the far corner.
  const Vec2* pockets = Geometry::Tables().table.pocketCenters;
  int corner = 0;
  for (int k = 1; k < 6; ++k)
    if (pockets[k].x + pockets[k].y > pockets[corner].x + pockets[corner].y) corner = k;
  ASSERT_GT(pockets[corner].x, 0.0);
  const double L = g_TableData.tableLength;
  const Vec2 cue{-g_TableData.tableWidth * 0.5, -L + 3.0}, pk = pockets[corner];
  const double len = std::hypot(pk.x - cue.x, pk.y - cue.y);
  const Vec2 u{(pk.x - cue.x) / len, (pk.y - cue.y) / len};
  const Vec2 ball{cue.x + u.x * 15.0, cue.y + u.y * 15.0};
  // 20 radii behind the cue ball: beyond the foot rail.
  const Vec2 post{cue.x - u.x * 20.0, cue.y - u.y * 20.0};
  ASSERT_LT(post.y, -L);

  CueStick stick;
  stick.buttRadius = 0.55f;
  stick.tipHalfWidth = 0.2f;
  stick.buttLength = 25.0f;
  stick.shaftLength = 25.0f;
  NoLimit noLimit;
  ScopedLink<CueLink> cueLink(&noLimit);

  // Post height (y of its top): clearing it needs about 7 degrees, or about 87.
  const struct {
    double top;
    bool played;
  } cases[] = {{0.0, true}, {-400.0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.top);
    BuildPost(post, u, c.top);
    Put(0, cue.x, cue.y);
    Put(1, ball.x, ball.y);
    Opponent& o = Make(2);
    o.PrepareSearch();
    OpponentContext& ctx = o.Context(0);
    ctx.Clearance().SetStick(&stick);

    ShotIdea idea;
    idea.shotType = IDEA_POT_STUN;
    idea.objectBall = 1;
    idea.pocket = static_cast<uint8_t>(corner);
    idea.speedSamples = 3;
    idea.cueBallPosition = ctx.Geo().Ball(0);
    idea.objectDirection = u;
    // 0.1 rad off the line: a thick hit of ball 1, the stick two radii beside the post.
    const double off = 0.1;
    idea.aimDirection = {u.x * std::cos(off) - u.y * std::sin(off),
                         u.x * std::sin(off) + u.y * std::cos(off)};

    // The first aim is level: the post is outside the stick's sweep.
    PlannedStroke first;
    first.aimX = idea.aimDirection.x;
    first.aimY = idea.aimDirection.y;
    OpponentContext::RaiseButt(first, ctx.Geo(), ctx.Clearance());
    EXPECT_EQ(first.buttAngle, 0.0);
    // On the refined line the post needs the angle of the case.
    PlannedStroke onLine;
    onLine.aimX = u.x;
    onLine.aimY = u.y;
    OpponentContext::RaiseButt(onLine, ctx.Geo(), ctx.Clearance());
    if (c.played)
      EXPECT_LT(onLine.buttAngle, 0.3);
    else
      EXPECT_GT(onLine.buttAngle, 1.48352982);

    ctx.ResetBest();
    ctx.TryIdea(idea);
    const int32_t steps = static_cast<int8_t>(ctx.idea.speedSamples);
    EXPECT_EQ(ctx.counters.ideasTried, 1);
    // Every step was assessed: a refused step does not end the idea.
    EXPECT_EQ(ctx.counters.shotsAssessed, steps);
    // Both cases refine the first aim alike (level cue, the post out of reach);
    // they part only where the butt is raised again on the refined aim.
    if (c.played) {
      EXPECT_EQ(ctx.counters.shotsTried, steps);
      EXPECT_GE(ctx.counters.buttAdjustments, 2 * steps) << "raised, then refined once more";
      EXPECT_LT(ctx.stroke.buttAngle, 0.3);
    } else {
      EXPECT_EQ(ctx.counters.shotsTried, 0) << "a step above 85 degrees is not played";
      EXPECT_EQ(ctx.counters.buttAdjustments, steps) << "dropped before any further refinement";
      EXPECT_GT(ctx.stroke.buttAngle, 1.48352982) << "the last step's raise";
    }
    o.Process(OPP_STOP);
  }
  CueIntersect::Release();
}

namespace {

// The house play cue: round tip 0.2 / 0.3, miscue limit 0.5.
struct HousePlayCue : CueLink {
  bool SetBDEStickSpec(int, BDEStickSpec* spec) override {
    *spec = BDEStickSpec{};
    spec->index = 1, spec->half_width = 0.2f, spec->radius = 0.3f, spec->miscue_limit = 0.5f;
    return true;
  }
};

}  // namespace

// A tall post right behind the cue ball asks the clearance for the tip 0.7
// above the centre; the computer's stroke takes it only to where its cue
// still grips (0.45 x 1.3 above the centre) and raises the butt instead.
TEST_F(SearchTest, TheComputersClearanceNeverLiftsTheTipIntoAMiscue) {
  HousePlayCue cue;
  ScopedLink<CueLink> cueLink(&cue);
  CueStick stick;
  stick.buttRadius = 0.55f, stick.tipHalfWidth = 0.2f, stick.tipRadius = 0.3f;
  stick.buttLength = 25.0f, stick.shaftLength = 25.0f;
  // The cue ball two radii off the foot cushion, the post beyond it.
  const Vec2 u{0.0, 1.0};
  const double L = g_TableData.tableLength;
  Put(0, 0.0, -L + 2.0);
  BuildPost({0.0, -L - 2.0}, u, -3.0);
  Opponent& o = Make(2);
  o.PrepareSearch();
  OpponentContext& ctx = o.Context(0);
  ctx.Clearance().SetStick(&stick);

  PlannedStroke free;
  free.aimX = u.x, free.aimY = u.y;
  OpponentContext::RaiseButt(free, ctx.Geo(), ctx.Clearance());
  ASSERT_NEAR(free.verticalOffset, -0.7, 1e-9) << "the clearance alone";

  ctx.SetStickSpec();
  ctx.stroke = PlannedStroke{};
  ctx.stroke.aimX = u.x, ctx.stroke.aimY = u.y;
  ctx.RaiseButt();
  EXPECT_NEAR(ctx.stroke.verticalOffset, -0.45 * 1.3, 1e-6);
  EXPECT_GT(ctx.stroke.buttAngle, free.buttAngle);
  CueIntersect::Release();
}
