// The pool balls' effect against the one it replaced (tests/render/reference),
// over every room's match view and a close look at its rack, in one process,
// so that everything but the effect is the same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "render/balls/BallD3D.h"
#include "tests/render/RoomSceneFixture.h"

namespace {

namespace fs = std::filesystem;

class BallShader : public roomscene::RoomSceneFixture {
 protected:
  // Close to the rack's apex: balls large enough on screen to reflect their neighbours.
  std::vector<uint32_t> CloseView() {
    int apex = 1;
    for (int i = 1; i < game.h_BallCount; ++i)
      if (g_BallStates[i].d_status == BALL_AT_REST && g_BallStates[i].d_loc[2] < g_BallStates[apex].d_loc[2])
        apex = i;
    Look(0.5, 7.0, g_BallStates[apex].d_loc[0], g_BallStates[apex].d_loc[2]);
    return DrawFrame();
  }
  // The ball effects made again from the folder (the program folder's archive,
  // or the scratch folder's loose files).
  bool BallEffectFrom(const std::string& base) {
    BallD3D::ReleaseShaders();
    display->m_arkMan->PushBasePath(base.c_str());
    const bool made = BallD3D::CreateShaders(display);
    display->m_arkMan->PopBasePath();
    return made;
  }
};

using roomscene::Compare;
using roomscene::Difference;

// The cheaper ball keeps the look: the colour from the nearer mip level
// differs only along the rims of the far, minified balls (20 to 60 pixels of
// a frame by up to about 33 levels, a few hundredths of a level on average);
// the rest reads the same maps by the same directions, the room and its
// highlights from the one map that holds half their sum (its rounding: up to
// 2 levels at a pixel, about 0.03 levels a channel on average in the close
// view, where the balls are large).
TEST_F(BallShader, EveryRoomsBallsLookAsTheEffectBeforeWithinAFewPixelsAtTheirRims) {
  scratch = fs::path(rhtest::BinaryDir()) / "test-work" / ("ball-reference-" + std::to_string(getpid()));
  fs::create_directories(scratch / "shader");
  const fs::path source = rhtest::SourceDir();
  fs::copy_file(source / "tests/render/reference/poolball.fx", scratch / "shader" / "poolball.fx");
  for (const char* other : {"poolballNoEnv.fx", "poolballDirt.fx"})
    fs::copy_file(source / "content/data/shader/shader.ark" / other, scratch / "shader" / other);
  for (int room = 0; room < 8; ++room) {
    SCOPED_TRACE(LoadScene::kBuiltInRooms[room]);
    TableSettings requested;
    requested.SetName(LoadScene::kBuiltInTables[room]);
    requested.tableChoice = TABLE_CHOICE_CUSTOM;
    ASSERT_EQ(scene->LoadLocation(LoadScene::kBuiltInRooms[room], 0, 1, &requested), 0) << log.Text();
    const TableDesc* table = scene->GetTable(scene->GetCurrentTableIndex());
    ASSERT_NE(table, nullptr);
    Rack(table->tableType == TABLE_SNOOKER);
    // The maps made again, as after a reset: the load draws them before the
    // room stands on its floor, and the effect before has its specular map
    // drawn again when it is made (the combined map had replaced it).
    InvalidateSceneRenderer();
    RestoreSceneRenderer();
    ASSERT_NE(scene->GetRoomModel()->GetBallCubeMap(), nullptr) << "the room and highlights in one map";
    EXPECT_EQ(scene->GetRoomModel()->GetSpecularCubeMap(), nullptr) << "unread beside the one map";
    const auto aim = AimView(), close = CloseView();
    ASSERT_TRUE(BallEffectFrom(scratch.string())) << log.Text();
    EXPECT_NE(scene->GetRoomModel()->GetSpecularCubeMap(), nullptr)
        << "an effect that reads the two has them";
    const auto aimBefore = AimView(), closeBefore = CloseView();
    ASSERT_TRUE(BallEffectFrom(roomscene::GameDir())) << log.Text();
    EXPECT_EQ(AimView(), aim) << "the program's effect again draws the same picture";
    std::string name = LoadScene::kBuiltInRooms[room];
    std::replace(name.begin(), name.end(), ' ', '_');
    Save("balls_" + name + "_close_now.png", close);
    Save("balls_" + name + "_close_before.png", closeBefore);
    for (const auto& [now, before, view] :
         {std::tuple{&aim, &aimBefore, "aim view"}, std::tuple{&close, &closeBefore, "close"}}) {
      SCOPED_TRACE(view);
      const Difference d = Compare(*now, *before);
      std::printf(
          "%-12s %-8s against the ball effect before: %.3f levels a channel, largest %d, %d pixels "
          "over 16\n",
          LoadScene::kBuiltInRooms[room], view, d.mean, d.largest, d.over16);
      EXPECT_LE(d.mean, 0.08);
      EXPECT_LE(d.largest, 40);
      EXPECT_LE(d.over16, 100);  // of 76,800
    }
  }
}

}  // namespace
