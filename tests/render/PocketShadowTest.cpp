// The pieces of a pocketed ball's shadow, on a small made-up table.
#include <gtest/gtest.h>

#include "render/balls/PocketShadow.h"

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

}  // namespace
