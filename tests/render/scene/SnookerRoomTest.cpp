// A snooker game's table in its room under Xvfb: the 22 balls on their start
// spots of the loaded table, each seen from above in its own colour on the
// cloth, and the baulk line where the table data puts it. The pictures go to
// test-output/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "match/game/SetupBallLayouts.h"
#include "physics/table/TableData.h"
#include "physics/table/TableParameters.h"
#include "render/LoadScene.h"
#include "render/balls/TRenderBall.h"
#include "tests/render/RoomSceneFixture.h"

namespace {

class SnookerRoom : public roomscene::RoomSceneFixture {
 protected:
  // The snooker set on its start layout: 0 the cue ball in the D, 1-6 yellow,
  // green, brown, blue, pink, black on their spots, 7-21 the reds.
  void RackOnLayout() {
    game.h_GameType = GT_SNOOKER;
    GameSet gameSet;
    ASSERT_TRUE(gameSet.SetupBalls());
    ASSERT_EQ(game.h_BallCount, 22);
    ASSERT_TRUE(BallLayoutsReady());
    const BallLayout& layout = GetBallLayout(GT_SNOOKER);
    for (int i = 0; i < 22; ++i)
      g_BallStates[i] = {{layout.pos[i][0], 0, layout.pos[i][1]}, {1, 0, 0, 0}, 0, 0, BALL_AT_REST, 1};
  }
  // The ball seen from above: eight pixels on a ring round its top, half a
  // radius out (the top itself shows the lamp's highlight on every ball).
  std::vector<uint32_t> BallRing(const std::vector<uint32_t>& px, int ball) {
    std::vector<uint32_t> out;
    const double* p = g_BallStates[ball].d_loc;
    for (int a = 0; a < 8; ++a) {
      int x = 0, y = 0;
      Project(p[0] + 0.55 * std::cos(a * M_PI / 4), 0.83, p[2] + 0.55 * std::sin(a * M_PI / 4), &x, &y);
      out.push_back(At(px, x, y));
    }
    return out;
  }
};

TEST_F(SnookerRoom, EveryBallOnItsSpotInItsColour) {
  TableSettings requested;
  requested.SetName("VovaRazova");
  ASSERT_EQ(scene->LoadLocation("Loch Lomond", GT_SNOOKER, 1, &requested), 0) << log.Text();
  const TableDesc* table = scene->GetTable(scene->GetCurrentTableIndex());
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->tableType, TABLE_SNOOKER) << table->name;
  RackOnLayout();

  Save("snooker_room.png", Draw(0.6, 120.0));

  using Test = std::function<bool(int r, int g, int b)>;
  // Hues rather than levels: the balls are glossy and mirror the room.
  const Test red = [](int r, int g, int b) { return r > 60 && r * 10 > g * 18 && r * 10 > b * 18; };
  struct Colour {
    const char* name;
    Test ok;
  };
  const Colour colours[7] = {
      {"cue ball",
       [](int r, int g, int b) {
         return std::min({r, g, b}) > 60 && std::max({r, g, b}) - std::min({r, g, b}) < 50;
       }},
      {"yellow",
       [](int r, int g, int b) { return r > 60 && g > 60 && b < std::min(r, g) - 35 && r * 2 > g; }},
      {"green", [](int r, int g, int b) { return g > r + 15 && g > b + 10 && r * 10 < g * 9; }},
      {"brown", [](int r, int g, int b) { return r > g && g > b + 10 && r > 50 && r < 200; }},
      {"blue", [](int r, int g, int b) { return b > r + 60 && b > g + 20; }},
      {"pink", [](int r, int g, int b) { return r > 100 && r > g + 15 && g - b < 30 && r * 10 < g * 18; }},
      {"black",
       [](int r, int g, int b) {
         return std::max({r, g, b}) < 70;
       }},
  };
  // From above each part of the table: the D, the blue, the pack with the pink, the black.
  struct View {
    const char* file;
    double z;
    std::vector<int> balls;
  };
  const BallLayout& layout = GetBallLayout(GT_SNOOKER);
  const double packZ = layout.pos[7][1];
  std::vector<int> pack{5};
  for (int i = 7; i < 22; ++i) pack.push_back(i);
  const View views[] = {{"snooker_baulk.png", layout.pos[3][1], {0, 1, 2, 3}},
                        {"snooker_blue.png", layout.pos[4][1], {4}},
                        {"snooker_pack.png", packZ + 3.5, pack},
                        {"snooker_black.png", layout.pos[6][1], {6}}};
  for (const View& v : views) {
    SCOPED_TRACE(v.file);
    Look(M_PI / 2 - 0.01, 30.0, 0.0, v.z);
    const auto px = DrawFrame();
    Save(v.file, px);
    // Beside the balls: the cloth in its felt colour (green leads).
    int x = 0, y = 0;
    Project(8.0, -1.0, v.z + 4.0, &x, &y);
    const uint32_t cloth = At(px, x, y);
    EXPECT_GT(G(cloth), R(cloth) + 20) << "cloth " << std::hex << cloth;
    EXPECT_GT(G(cloth), B(cloth)) << "cloth " << std::hex << cloth;
    // Each ball in its colour where its spot projects, and unlike the cloth there.
    for (int ball : v.balls) {
      const Test& ok = ball >= 7 ? red : colours[ball].ok;
      int hits = 0, unlike = 0;
      std::string seen;
      for (uint32_t c : BallRing(px, ball)) {
        hits += ok(R(c), G(c), B(c)) ? 1 : 0;
        unlike += std::abs(R(c) - R(cloth)) + std::abs(G(c) - G(cloth)) + std::abs(B(c) - B(cloth)) > 40;
        char hex[12];
        std::snprintf(hex, sizeof hex, " %06x", c & 0xFFFFFFu);
        seen += hex;
      }
      const char* name = ball >= 7 ? "red" : colours[ball].name;
      EXPECT_GE(hits, 6) << "ball " << ball << " (" << name << ")" << seen;
      // The green ball is a deeper green than the cloth: most of its ring, not all, tells them apart.
      EXPECT_GE(unlike, ball == 2 ? 5 : 6)
          << "ball " << ball << " (" << name << ") against the cloth" << seen;
    }
  }
  // The baulk line: it stands out from the cloth a radius either side of it.
  Look(M_PI / 2 - 0.01, 30.0, g_TableData.tableWidth * 0.5, BaulkLineZ());
  const auto baulk = DrawFrame();
  auto level = [&](double z, int dy) {
    int x = 0, y = 0;
    Project(g_TableData.tableWidth * 0.5, -1.0, z, &x, &y);
    const uint32_t c = At(baulk, x, y + dy);
    return R(c) + G(c) + B(c);
  };
  int line = 0;
  for (int dy = -1; dy <= 1; ++dy)
    line = std::max(line, std::abs(level(BaulkLineZ(), dy) - level(BaulkLineZ() + 1.0, 0)));
  EXPECT_GT(line, 30) << "the baulk line";
  EXPECT_LT(std::abs(level(BaulkLineZ() + 1.0, 0) - level(BaulkLineZ() - 1.0, 0)), line / 2) << "plain cloth";
}

}  // namespace
