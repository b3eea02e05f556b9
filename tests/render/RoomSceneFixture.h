#pragma once
// A room and its table loaded through the program's own wiring (renderer,
// shaders, scene loader) into a small window under Xvfb, with the helpers the
// drawing tests share: racks, a fixed view, projection of table points onto
// the picture, pixel reads and PNG saving into test-output/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/display/geDisplayD3D.h"
#include "engine/files/geARKMan.h"
#include "engine/math/geRandom.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "physics/table/TableData.h"
#include "physics/table/TableParameters.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxMath.h"
#include "platform/window/rhWindow.h"
#include "render/GameServices.h"
#include "render/LoadScene.h"
#include "render/SceneServices.h"
#include "render/balls/DirtMaps.h"
#include "render/balls/TRenderBall.h"
#include "render/camera/Camera.h"
#include "render/scene/BallRendererLink.h"
#include "render/scene/Scene.h"
#include "render/table/PoolTable.h"
#include "tests/platform/gfx/GfxFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Skip.h"
#include "tests/support/TestPicture.h"
#include "tests/support/TestSupport.h"

namespace roomscene {

inline std::string GameDir() { return (std::filesystem::path(rhtest::BinaryDir()) / "game").string(); }

class RoomSceneFixture : public ::testing::Test {
 protected:
  static constexpr int kW = 320, kH = 240;
  void SetUp() override {
    if (!std::filesystem::is_directory(std::filesystem::path(GameDir()) / "art" / "rooms"))
      RH_SKIP() << "no built program folder";
    window = rhWindow::Create("room test", kW, kH, false);
    ASSERT_NE(window, nullptr);
    display = new geDisplayD3D;
    std::snprintf(display->m_baseFolder, sizeof(display->m_baseFolder), "%s", GameDir().c_str());
    ASSERT_EQ(display->Init(window, kW, kH, 32, nullptr), 0) << log.Text();
    PinLoadedLibraries();
    display->m_arkMan->SetBasePath(GameDir().c_str());
    // Dirt maps and a table's sight marks draw from the shared generator, which
    // the tests before this one have drawn from: a fixed seed draws the same
    // frames whatever ran first.
    RandomSeed(1);
    // One dirt cache per process: ctest runs the drawing tests side by side.
    cache =
        std::filesystem::path(rhtest::BinaryDir()) / "test-work" / ("room-dirt-" + std::to_string(getpid()));
    std::filesystem::create_directories(cache);
    SetDirtCacheFolder(cache.string());
    g_Game = &game;
    log.Logger().SetDebugLevel(5);
    // The program's own wiring: the renderer at device start, then the shaders,
    // the device objects and the scene loader, which takes the renderer's display.
    ASSERT_TRUE(InstallSceneRenderer(display)) << log.Text();
    ASSERT_TRUE(CreateSceneShaders()) << log.Text();
    RestoreSceneRenderer();
    scene = new LoadScene(GameDir().c_str());
    InstallGameServices({&log.Logger(), scene});
    ASSERT_EQ(scene->GetDisplay(), display);
    ASSERT_NE(g_Camera, nullptr);
    g_Camera->SetViewport(0, 0, kW, kH);
    g_Camera->SetFOV(45.0f);
    for (BallDisplayState& b : g_BallStates) b = {{100, 0, 100}, {1, 0, 0, 0}, 0, 0, BALL_OFF_TABLE, 0};
  }
  void TearDown() override {
    InvalidateSceneRenderer();
    RemoveGameServices();
    delete scene;
    RemoveSceneRenderer();
    g_Game = nullptr;
    SetDirtCacheFolder("");
    std::error_code ec;
    std::filesystem::remove_all(cache, ec);
    if (display) {
      display->Term();
      delete display;
    }
    delete window;
    g_RandomSeed = savedSeed;
    if (!scratch.empty()) std::filesystem::remove_all(scratch, ec);
  }
  // Looks at (x, 0, z) of the table from distance, pitched down by pitch (the aim views).
  void Look(double pitch, double distance, double x = 0.0, double z = 0.0) {
    CameraView v = Camera::DefaultView();
    v.eye[0] = x, v.eye[1] = 0.0, v.eye[2] = z;
    v.orient[0] = std::cos(pitch / 2);
    v.orient[1] = std::sin(pitch / 2);
    v.orient[2] = v.orient[3] = 0.0;
    v.distance = distance;
    v.centerX = v.centerY = 0.5;
    g_Camera->SetView(v);
  }
  // The view the frame bench times: behind the cue ball, looking down the table.
  std::vector<uint32_t> AimView() {
    CameraView v = Camera::DefaultView();
    v.eye[0] = g_BallStates[0].d_loc[0], v.eye[1] = 0.0, v.eye[2] = g_BallStates[0].d_loc[2];
    const double pitch = 0.3;
    v.orient[0] = std::cos(pitch / 2), v.orient[1] = std::sin(pitch / 2), v.orient[2] = v.orient[3] = 0.0;
    v.distance = 30.0;
    v.centerX = 0.5, v.centerY = 0.6;
    g_Camera->SetView(v);
    return DrawFrame();
  }
  std::vector<uint32_t> Draw(double pitch, double distance) {
    Look(pitch, distance);
    return DrawFrame();
  }
  std::vector<uint32_t> DrawFrame() {
    const geRect rect{0, 0, kW, kH};
    display->SetPerspective(45.0f * 0.017453292f, &rect, 1.0f, 3000.0f);
    gfxDevice* dev = display->GetDevice();
    dev->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    dev->BeginScene();
    Draw3DScene();
    dev->EndScene();
    std::vector<uint32_t> px((size_t)kW * kH);
    uint32_t w = 0, h = 0;
    dev->GetBackBufferData(px.data(), (uint32_t)px.size(), &w, &h);
    return px;
  }
  // A game's balls on the loaded table: a pool rack at the foot spot (apex toward
  // the head) or the snooker reds and colours, the cue ball behind the head string.
  void Rack(bool snooker) {
    game.h_GameType = snooker ? GT_SNOOKER : GT_EIGHT_BALL_US_BAR;
    // The game's own set-up hands the colour set to the renderer through the
    // game-set link the install put in place.
    GameSet gameSet;
    ASSERT_TRUE(gameSet.SetupBalls());
    ASSERT_EQ(game.h_BallCount, snooker ? 22 : 16);
    ASSERT_NE(g_RenderBall->BallTexture(0), nullptr) << "no ball textures loaded";
    const double L = g_TableData.tableLength, W = g_TableData.tableWidth;
    auto place = [](int ball, double x, double z) {
      g_BallStates[ball] = {{x, 0, z}, {1, 0, 0, 0}, 0, 0, BALL_AT_REST, 1};
    };
    const double row = std::sqrt(3.0) + 0.01, apex = L / 2;
    int ball = snooker ? 7 : 1;
    const int rows = 5;
    for (int r = 0; r < rows && ball < game.h_BallCount; ++r)
      for (int k = 0; k <= r && ball < game.h_BallCount; ++k)
        place(ball++, (k - r / 2.0) * 2.02, apex + r * row);
    if (snooker) {
      // Yellow, green, brown on the baulk line; blue at the centre, pink, black.
      const double baulk = -L + 29.0 / g_TableData.inchesPerRadius, d = 11.5 / g_TableData.inchesPerRadius;
      place(1, -d, baulk), place(2, d, baulk), place(3, 0, baulk), place(4, 0, 0), place(5, 0, apex - 2.2),
          place(6, 0, L - 12.75 / g_TableData.inchesPerRadius);
    }
    place(0, W * 0.2, -L / 2 - 4.0);
  }
  // Where a table point (x across, height, z along) lands on the screen.
  void Project(double x, double h, double z, int* sx, int* sy) {
    gfxMatrix view, proj;
    std::memcpy(view.m, display->GetViewMatrix()->m, sizeof view.m);
    std::memcpy(proj.m, display->GetProjectionMatrix()->m, sizeof proj.m);
    const float p[4] = {(float)x, (float)z, (float)h, 1.0f};  // height along +z
    float c[4] = {0, 0, 0, 0};
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += p[k] * view.m[k][j];
      c[j] = s;
    }
    float q[4] = {0, 0, 0, 0};
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) q[j] += c[k] * proj.m[k][j];
    *sx = (int)std::lround((q[0] / q[3] * 0.5 + 0.5) * kW);
    *sy = (int)std::lround((0.5 - q[1] / q[3] * 0.5) * kH);
  }
  static uint32_t At(const std::vector<uint32_t>& px, int x, int y) {
    x = std::clamp(x, 0, kW - 1);
    y = std::clamp(y, 0, kH - 1);
    return px[(size_t)y * kW + x];
  }
  static int R(uint32_t c) { return (c >> 16) & 255; }
  static int G(uint32_t c) { return (c >> 8) & 255; }
  static int B(uint32_t c) { return c & 255; }
  static void Save(const std::string& name, const std::vector<uint32_t>& px) {
    rhtest::SavePicture(name, px, kW, kH);
  }

  rhtest::LogCapture log;
  rhWindow* window = nullptr;
  geDisplayD3D* display = nullptr;
  LoadScene* scene = nullptr;
  Game game;
  std::filesystem::path cache;
  std::filesystem::path scratch;  // removed at the end when set
  int savedSeed = g_RandomSeed;
};

// How far two pictures of the same size lie apart, channel by channel.
struct Difference {
  double mean = 0.0;  // levels a channel
  int largest = 0;
  int over16 = 0;  // pixels with a channel off by more than 16 levels
};

inline Difference Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  Difference d;
  double sum = 0.0;
  for (size_t i = 0; i < a.size(); ++i) {
    int most = 0;
    for (int shift : {0, 8, 16}) {
      const int c = std::abs((int)((a[i] >> shift) & 255) - (int)((b[i] >> shift) & 255));
      sum += c;
      most = std::max(most, c);
    }
    d.largest = std::max(d.largest, most);
    d.over16 += most > 16 ? 1 : 0;
  }
  d.mean = a.empty() ? 0.0 : sum / (3.0 * (double)a.size());
  return d;
}

}  // namespace roomscene
