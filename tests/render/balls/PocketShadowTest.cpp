// The pieces of a pocketed ball's shadow, on a small made-up table; then a
// ball sinking into the pockets of the generated tables, drawn under Xvfb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "match/game/BallDisplayState.h"
#include "physics/table/TableData.h"
#include "render/balls/PocketShadow.h"
#include "render/scene/BallRendererLink.h"
#include "tests/render/RoomSceneFixture.h"

namespace {

PocketShadowGeometry Table(int kind) {
  PocketShadowGeometry g;
  g.kind = kind;
  g.W = 20, g.H = 40, g.P = 3, g.b = 1, g.n = 0.5f, g.e = 2, g.zS = 2, g.xC = 2;
  if (kind != 1 && kind != 4) g.k = 0.5f, g.alpha = 0.4636476f;
  g.cornerJaw[0] = 19, g.cornerJaw[1] = 39, g.sideJaw[0] = 21, g.sideJaw[1] = 2.5f, g.rC2 = 4, g.rS2 = 2;
  return g;
}

float Side(const gfxVector4& p, float x, float z) { return p.x * x + p.y * z + p.w; }

TEST(PocketShadow, OverASnookerSidePocketThreePiecesOnItsSide) {
  const auto pieces = PocketShadowPieces(Table(1), 20.5f, -1.0f, 0.3f, 0.8f);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].kind, PocketShadowPiece::CLIP) << "the stretch between the pockets";
  EXPECT_EQ(pieces[1].kind, PocketShadowPiece::CLIP_RADIUS) << "the corner jaw";
  EXPECT_EQ(pieces[2].kind, PocketShadowPiece::CLIP_RADIUS) << "the side jaw";
  for (const auto& p : pieces) {
    EXPECT_FLOAT_EQ(p.strength, 0.4f);
    EXPECT_FLOAT_EQ(p.position[2], -1.0f) << "rounded jaws: at the bed";
    // Every piece keeps the band beyond the cushion line and before the region's end.
    EXPECT_GE(Side(p.planes[0], 20.5f, 0.3f), 0.0f);
    EXPECT_GE(Side(p.planes[1], 20.5f, 0.3f), 0.0f);
  }
  EXPECT_FLOAT_EQ(pieces[1].radius2, 4.0f);
  EXPECT_FLOAT_EQ(pieces[2].centre.x, 21.0f);
  EXPECT_FLOAT_EQ(pieces[2].centre.y, 2.5f) << "the foot half's jaw";
  // The ball's own place lies in the side-jaw piece (0 <= z <= zS), not in the stretch piece.
  EXPECT_GE(Side(pieces[2].planes[2], 20.5f, 0.3f), 0.0f);
  EXPECT_GE(Side(pieces[2].planes[3], 20.5f, 0.3f), 0.0f);
  EXPECT_LT(Side(pieces[0].planes[2], 20.5f, 0.3f), 0.0f);
}

TEST(PocketShadow, FadeEdgesAndTheCushionLine) {
  EXPECT_TRUE(PocketShadowPieces(Table(1), 20.5f, -40.0f, 0.0f, 0.8f).empty()) << "0.8 / 41 is under 0.02";
  EXPECT_TRUE(PocketShadowPieces(Table(1), 19.0f, -1.0f, 0.0f, 0.8f).empty())
      << "|x| = W - 1: no side shadow";
  EXPECT_EQ(PocketShadowPieces(Table(1), -19.01f, -1.0f, 0.0f, 0.8f).size(), 3u);
}

TEST(PocketShadow, StraightJawsTiltedWallsFloorsAndCorners) {
  const PocketShadowGeometry g = Table(0);
  auto wall = PocketShadowPieces(g, -21.0f, -2.0f, -10.0f, 0.8f);
  ASSERT_EQ(wall.size(), 1u) << "one piece between the two jaw planes";
  EXPECT_EQ(wall[0].rotationAxis, 2);
  EXPECT_FLOAT_EQ(wall[0].angle, g.alpha) << "-s alpha on the left side";
  EXPECT_FLOAT_EQ(wall[0].position[2], 1.0f * 0.5f - 0.5f) << "(|x| - W) k - nose";
  // Deep in the region: the wall and the floor.
  auto deep = PocketShadowPieces(g, 22.5f, -3.0f, -10.0f, 0.8f);
  ASSERT_EQ(deep.size(), 2u);
  EXPECT_EQ(deep[1].kind, PocketShadowPiece::CLIP_RADIUS_OUT);
  EXPECT_FLOAT_EQ(deep[1].position[2], -1.0f) << "the floor at the bed level";
  // Over a corner pocket: side and end regions both.
  auto corner = PocketShadowPieces(g, 20.5f, -1.0f, 40.5f, 0.8f);
  ASSERT_EQ(corner.size(), 2u);
  EXPECT_EQ(corner[0].rotationAxis, 2);
  EXPECT_EQ(corner[1].rotationAxis, 1);
  EXPECT_FLOAT_EQ(corner[1].angle, g.alpha) << "+alpha at the foot end";
  auto snookerCorner = PocketShadowPieces(Table(1), 20.5f, -1.0f, -40.5f, 0.8f);
  EXPECT_EQ(snookerCorner.size(), 6u) << "three on the side, three on the end rail";
}

// The straight-cut pockets' inner wall from the table model: from the nose at
// the cushion line down to the bed P behind it; flat for rounded jaws.
TEST(PocketShadow, TheInnerWallSlopesFromTheNoseToTheBed) {
  const TableData saved = g_TableData;
  g_TableData.tableWidth = 22, g_TableData.tableLength = 44, g_TableData.cushionWidth = 1.75;
  g_TableData.noseHeight = -0.25;
  for (int32_t kind : {0, 3, 5, 1, 4}) {
    g_TableData.tableType = kind;
    const PocketShadowGeometry g = PocketShadowGeometry::FromTable();
    const bool rounded = kind == 1 || kind == 4;
    EXPECT_FLOAT_EQ(g.k, rounded ? 0.0f : -(1.0f + 0.25f) / 1.75f) << kind;
    EXPECT_FLOAT_EQ(g.alpha, std::atan(g.k)) << kind;
    if (!rounded) {
      // A ball just past the line and one at the region's back: the wall at nose and bed height.
      const auto front = PocketShadowPieces(g, 22.0f + 1e-4f, -0.5f, -10.0f, 0.8f);
      const auto back = PocketShadowPieces(g, 22.0f + 1.75f, -0.5f, -10.0f, 0.8f);
      ASSERT_FALSE(front.empty());
      ASSERT_FALSE(back.empty());
      EXPECT_NEAR(front[0].position[2], 0.25f, 1e-3f);
      EXPECT_NEAR(back[0].position[2], -1.0f, 1e-3f);
    }
  }
  g_TableData = saved;
}

}  // namespace

// ---- drawn: a ball dropping into the pockets of the generated tables

namespace {

class PocketShadowPicture : public roomscene::RoomSceneFixture {
 protected:
  // Only the cue ball on the bed and ball 1 at (x, height, z).
  void Place(double x, double height, double z) {
    Rack(false);
    for (int i = 2; i < 16; ++i) g_BallStates[i].d_status = BALL_OFF_TABLE;
    g_BallStates[1].d_loc[0] = x, g_BallStates[1].d_loc[1] = -height, g_BallStates[1].d_loc[2] = z;
  }
  static int Sum(uint32_t c) { return R(c) + G(c) + B(c); }
  int Diff(int x, int y) const { return std::abs(Sum(At(with, x, y)) - Sum(At(without, x, y))); }
  std::vector<uint32_t> with, without;
};

// A ball sinking into a side and a corner pocket of a pool table (straight-cut
// jaws) and a snooker table (rounded jaws), drawn with and without the balls:
// the ball is seen inside the pocket at every depth (no lid over the hole),
// nothing changes on the rail top or on the bed away from the pocket, no sight
// mark stands over the side pocket, and the shadow shows
// in a side pocket's mouth and fades as the ball sinks.
TEST_F(PocketShadowPicture, TheShadowFollowsTheBallIntoThePocket) {
  struct Case {
    const char* room;
    const char* table;
    const char* file;
    bool corner;
  };
  for (const Case& c : {Case{"Hard Times", "HardTimes", "pool_side", false},
                        Case{"Hard Times", "HardTimes", "pool_corner", true},
                        Case{"Loch Lomond", "VovaRazova", "snooker_side", false},
                        Case{"Loch Lomond", "VovaRazova", "snooker_corner", true}}) {
    TableSettings requested;
    requested.SetName(c.table);
    ASSERT_EQ(scene->LoadLocation(c.room, 0, 1, &requested), 0) << log.Text();
    const double W = g_TableData.tableWidth, L = g_TableData.tableLength;
    const double railTop = -g_TableData.frameHeight, railMid = W + g_TableData.cushionWidth + 2.0;
    // Over the bed hole: the side pocket's near its mouth, the corner's at its centre.
    const double x = W + (c.corner ? g_TableData.cornerPocketCenter : g_TableData.sidePocketCenter * 0.6);
    const double z = c.corner ? L + g_TableData.cornerPocketCenter : 0.3;
    std::vector<double> darkening;
    for (double h : {-0.5, -1.5, -3.0}) {
      SCOPED_TRACE(testing::Message() << c.file << " height " << h);
      Place(x, h, z);
      Look(1.0, 16.0, x - 1.0, z - 1.0);
      with = DrawFrame();
      SetBallRendererLink(nullptr);
      without = DrawFrame();
      SetBallRendererLink(g_RenderBall);
      Save("pocket_shadow_" + std::string(c.file) + "_" + std::to_string((int)std::lround(-h * 10)) + ".png",
           with);
      int bx = 0, by = 0, ex = 0, ey = 0;
      Project(x, h + 0.9, z, &bx, &by);
      EXPECT_GT(Diff(bx, by), 60) << "the ball is seen in the pocket";
      // Away from the pocket: the rail top along the rail and the bed inside the cushion line.
      struct Point {
        double x, h, z;
      };
      const double along = c.corner ? L - 8.0 : 7.0;
      for (const Point& p : {Point{railMid, railTop, along}, Point{railMid + 1.0, railTop, along - 2.0},
                             Point{W - 5.0, -1.0, c.corner ? L - 5.0 : 0.0}, Point{W - 4.0, -1.0, z - 4.0}}) {
        int px = 0, py = 0;
        Project(p.x, p.h, p.z, &px, &py);
        EXPECT_LE(Diff(px, py), 3) << "unchanged at (" << p.x - W << ", " << p.h << ", " << p.z << ")";
      }
      // The darkening on the bed's shelf in the pocket's mouth, between the cushion
      // line and the hole, outside the ball's own outline.
      Project(x + 1.0, h, z, &ex, &ey);
      Project(x, h, z, &bx, &by);
      const double r = std::hypot(ex - bx, ey - by) * 1.15 + 1.0;
      double dark = 0;
      for (double sx = 0.02; sx < 0.3; sx += 0.05)
        for (double sz = -2.0; sz <= 2.0; sz += 0.1) {
          const double px = W + sx, pz = z + sz;
          int qx = 0, qy = 0;
          Project(px, -1.0, pz, &qx, &qy);
          if (std::hypot(qx - bx, qy - by) > r)
            dark += std::max(0, Sum(At(without, qx, qy)) - Sum(At(with, qx, qy)));
        }
      darkening.push_back(dark);
    }
    if (!c.corner) {
      // The long rail's sight mark beside the side pocket is not drawn over the hole.
      int mx = 0, my = 0;
      Project(W + 3.6875 * g_TableData.radiiPerInch, railTop, 0.0, &mx, &my);
      EXPECT_LT(Sum(At(with, mx, my)), 200) << c.file << ": a sight mark over the side pocket";
    }
    if (!c.corner) {
      // The side pocket's mouth: the shadow shows on the shelf and fades as the ball sinks.
      EXPECT_GT(darkening[0], 500.0) << c.file << ": a shadow in the mouth";
      EXPECT_LE(darkening[1], darkening[0]) << c.file;
      EXPECT_LT(darkening[2], darkening[0] * 0.85) << c.file << ": it fades as the ball sinks";
    }
  }
}

}  // namespace
