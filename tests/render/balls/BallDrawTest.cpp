// The balls drawn on llvmpipe: a pool rack, a reflection, snooker and carom
// sets, a dirty set with its cache and a ball dropping into a pocket. Pictures
// go to test-output/ for a person to look at; the pixel checks find each ball
// where its centre projects.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/display/geDisplayD3D.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "platform/gfx/gfxCubeTexture.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxMath.h"
#include "platform/gfx/gfxSurface.h"
#include "platform/window/rhWindow.h"
#include "render/balls/BallD3D.h"
#include "render/balls/DdsFile.h"
#include "render/balls/DirtMaps.h"
#include "render/balls/TRenderBall.h"
#include "render/camera/Camera.h"
#include "render/camera/ViewMath.h"
#include "render/scene/SpecMesh.h"
#include "tests/platform/gfx/GfxFixture.h"
#include "tests/render/balls/TestBallLight.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Skip.h"
#include "tests/support/TestPicture.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kW = 400, kH = 300;

struct Rgb {
  int r, g, b;
};
Rgb Split(uint32_t c) { return {(int)((c >> 16) & 255), (int)((c >> 8) & 255), (int)(c & 255)}; }

class BallDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    log.Logger().SetDebugLevel(5);
    window = rhWindow::Create("ball test", kW, kH, false);
    ASSERT_NE(window, nullptr) << "no window (is DISPLAY set / Xvfb running?)";
    display = new geDisplayD3D;
    const std::string game = rhtest::BinaryDir() + "/game";
    std::snprintf(display->m_baseFolder, sizeof(display->m_baseFolder), "%s", game.c_str());
    ASSERT_EQ(display->Init(window, kW, kH, 32, nullptr), 0) << log.Text();
    PinLoadedLibraries();
    // One cache per process: ctest runs the drawing tests side by side.
    cache =
        std::filesystem::path(rhtest::BinaryDir()) / "test-work" / ("ball-dirt-" + std::to_string(getpid()));
    std::filesystem::remove_all(cache);
    std::filesystem::create_directories(cache);
    SetDirtCacheFolder(cache.string());
    matchGame = std::make_unique<Game>();
    g_Game = matchGame.get();
    camera = std::make_unique<Camera>(display);
    g_Camera = camera.get();
    camera->SetViewport(0, 0, kW, kH);
    camera->SetFOV(40.0f);
    ASSERT_TRUE(BallD3D::CreateShaders(display)) << log.Text();
    shadows = SpecMesh::CreateShaders(display);
    BallD3D::RestoreSharedObjects(display, 0, false);
    renderer = std::make_unique<TRenderBall>(display);
    g_RenderBall = renderer.get();
    ASSERT_EQ(renderer->CreateBallMesh(), 1) << log.Text();
    rhtest::SetTestBallLight();
    for (BallDisplayState& b : g_BallStates) b = {{100, 0, 100}, {1, 0, 0, 0}, 0, 0, BALL_OFF_TABLE, 0};
  }
  void TearDown() override {
    g_RenderBall = nullptr;
    renderer.reset();
    BallD3D::InvalidateSharedObjects();
    BallD3D::ReleaseShaders();
    SpecMesh::ReleaseShaders();
    g_Camera = nullptr;
    camera.reset();
    g_Game = nullptr;
    SetDirtCacheFolder("");
    std::error_code ec;
    std::filesystem::remove_all(cache, ec);
    if (display) {
      display->Term();
      delete display;
    }
    delete window;
  }

  void Place(int ball, double x, double z, const double q[4] = nullptr) {
    BallDisplayState& b = g_BallStates[ball];
    b.d_loc[0] = x, b.d_loc[1] = 0.0, b.d_loc[2] = z;
    const double id[4] = {1, 0, 0, 0};
    std::memcpy(b.d_orient, q ? q : id, sizeof(b.d_orient));
    b.d_status = BALL_AT_REST;
  }
  void Look(double x, double z, double distance, double down) {
    CameraView v = Camera::DefaultView();
    v.eye[0] = x, v.eye[1] = 0.0, v.eye[2] = z;
    const Quat q{std::cos(down / 2), std::sin(down / 2), 0, 0};
    viewmath::Store(q, v.orient);
    v.distance = distance;
    v.centerX = v.centerY = 0.5;
    camera->SetView(v);
  }
  void Set(int colorSet, int ballCount, int style, int condition, float shine, int useProCue = 0) {
    matchGame->h_BallCount = ballCount;
    renderer->SetBallInfo({0.8888889f, style, condition, shine, useProCue});
    BallColorSetRecord r;
    r.colorSet = colorSet;
    const float snooker[7][3] = {{1, 0.85f, 0},        {0, 0.45f, 0.1f}, {0.45f, 0.25f, 0.1f},
                                 {0.1f, 0.2f, 0.8f},   {1, 0.45f, 0.6f}, {0.05f, 0.05f, 0.05f},
                                 {0.75f, 0.05f, 0.05f}};
    const float carom[3][3] = {{0.95f, 0.8f, 0.2f}, {0.8f, 0.08f, 0.08f}, {0.1f, 0.2f, 0.8f}};
    if (colorSet == COLORSET_SNOOKER) std::memcpy(r.colors, snooker, sizeof(snooker));
    if (colorSet == COLORSET_CAROM) std::memcpy(r.colors, carom, sizeof(carom));
    renderer->SetBallColors(r);
  }
  // Draws the balls (and their shadows when the detail effect exists) over a cloth-green clear.
  std::vector<uint32_t> Draw(const char* picture) {
    gfxDevice* dev = display->GetDevice();
    float m[4][4];
    camera->GetSceneViewMatrix(m);
    std::memcpy(&view, m, sizeof(view));
    gfxMatrixPerspectiveFovLH(&proj, 2.0f * std::atan((float)camera->GetTanHalfVFov(0)), (float)kW / kH, 1.0f,
                              1000.0f);
    dev->SetTransform(GFXTS_VIEW, &view);
    dev->SetTransform(GFXTS_PROJECTION, &proj);
    const gfxViewport vp{0, 0, kW, kH, 0.0f, 1.0f};
    dev->SetViewport(&vp);
    dev->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER, 0xFF1E5A32u, 1.0f, 0);
    dev->BeginScene();
    if (shadows) renderer->DrawShadows();
    if (shadows) renderer->DrawBallsInPockets();
    EXPECT_EQ(renderer->DrawBalls(), 1);
    dev->EndScene();
    std::vector<uint32_t> px((size_t)kW * kH);
    uint32_t w = 0, h = 0;
    EXPECT_EQ(dev->GetBackBufferData(px.data(), (uint32_t)px.size(), &w, &h), GFX_OK);
    rhtest::SavePicture(picture, px, kW, kH, false);
    return px;
  }
  // Screen position of a ball's centre and its radius in pixels.
  void Project(int ball, int* sx, int* sy, double* r) {
    const double* p = g_BallStates[ball].d_loc;
    const gfxVector3 c{(float)p[0], (float)p[2], (float)-p[1]},
        top{(float)p[0], (float)p[2], (float)-p[1] + 1.0f};
    const gfxViewport vp{0, 0, kW, kH, 0.0f, 1.0f};
    gfxVector3 s, t;
    gfxVec3Project(&s, &c, &vp, &proj, &view, nullptr);
    gfxVec3Project(&t, &top, &vp, &proj, &view, nullptr);
    *sx = (int)std::lround(s.x);
    *sy = (int)std::lround(s.y);
    *r = std::hypot(t.x - s.x, t.y - s.y);
  }
  static uint32_t At(const std::vector<uint32_t>& px, int x, int y) {
    x = std::clamp(x, 0, kW - 1), y = std::clamp(y, 0, kH - 1);
    return px[(size_t)y * kW + x] & 0xFFFFFF;
  }
  // The nearest of a list of colours to a pixel, by hue direction.
  static int Nearest(uint32_t pixel, const std::vector<uint32_t>& colours) {
    const Rgb p = Split(pixel);
    const double pl = std::sqrt(p.r * p.r + p.g * p.g + p.b * p.b) + 1e-6;
    int best = -1;
    double bestD = 1e9;
    for (size_t i = 0; i < colours.size(); ++i) {
      const Rgb c = Split(colours[i]);
      const double cl = std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b) + 1e-6;
      double d = std::hypot(std::hypot(p.r / pl - c.r / cl, p.g / pl - c.g / cl), p.b / pl - c.b / cl);
      d += std::fabs(pl / 441.0 - cl / 441.0) * 0.5;  // brightness tells black from grey
      if (d < bestD) bestD = d, best = (int)i;
    }
    return best;
  }

  rhtest::LogCapture log;
  rhWindow* window = nullptr;
  geDisplayD3D* display = nullptr;
  std::unique_ptr<Game> matchGame;
  std::unique_ptr<Camera> camera;
  std::unique_ptr<TRenderBall> renderer;
  std::filesystem::path cache;
  gfxMatrix view{}, proj{};
  bool shadows = false;
};

TEST_F(BallDraw, APoolRackShowsEachBallsColourStripesAndNumbers) {
  Set(COLORSET_POOL, 16, 0, 2, 0.05f);
  EXPECT_EQ(renderer->GetBallColor(9), renderer->GetBallColor(1)) << "stripes carry the solids' colours";
  EXPECT_EQ(renderer->GetBallColor(15), renderer->GetBallColor(7));
  // A close view across the rack: solids 1-8 in front, stripes behind, the cue ball left.
  const double turnNumberToView[4] = {std::cos(M_PI / 4), 0, std::sin(M_PI / 4),
                                      0};  // the +x disc faces the eye
  for (int i = 1; i <= 8; ++i) Place(i, -10.5 + 2.6 * (i - 1), 0.0, i == 3 ? turnNumberToView : nullptr);
  for (int i = 9; i <= 15; ++i) Place(i, -9.2 + 2.6 * (i - 9), 5.0);
  Place(0, -14.0, 2.0);
  Look(0.0, 2.0, 30.0, 0.35);
  const auto px = Draw("balls-pool-rack.png");

  std::vector<uint32_t> solids;
  for (int i = 1; i <= 8; ++i) solids.push_back(renderer->GetBallColor(i));
  for (int i = 1; i <= 8; ++i) {
    if (i == 3) continue;
    int x, y;
    double r;
    Project(i, &x, &y, &r);
    ASSERT_GT(r, 8.0);
    EXPECT_EQ(Nearest(At(px, x, y + (int)(0.3 * r)), solids), i - 1)
        << "ball " << i << " at " << x << "," << y;
  }
  // Stripes: the pole faces the eye and is white; the band shows at the rim, in the colour.
  for (int i = 9; i <= 15; ++i) {
    int x, y;
    double r;
    Project(i, &x, &y, &r);
    const Rgb pole = Split(At(px, x, y));
    EXPECT_GT(std::min({pole.r, pole.g, pole.b}), 150) << "ball " << i << " white at the pole";
    // Somewhere on the ring between 0.82 and 0.98 of the radius (the rows overlap below).
    bool band = false;
    for (int a = 0; a < 36 && !band; ++a)
      for (double f = 0.82; f < 0.99 && !band; f += 0.04) {
        const double t = a * M_PI / 18.0;
        band = Nearest(At(px, x + (int)std::lround(f * r * std::cos(t)),
                          y + (int)std::lround(f * r * std::sin(t))),
                       solids) == i - 9;
      }
    EXPECT_TRUE(band) << "ball " << i << " band";
  }
  // The number of ball 3: dark pixels inside its white disc.
  int x, y;
  double r;
  Project(3, &x, &y, &r);
  int dark = 0, white = 0;
  for (int dy = -(int)(0.8 * r); dy <= (int)(0.8 * r); ++dy)
    for (int dx = -(int)(0.8 * r); dx <= (int)(0.8 * r); ++dx) {
      if (dx * dx + dy * dy > 0.64 * r * r) continue;
      const Rgb c = Split(At(px, x + dx, y + dy));
      if (c.r < 70 && c.g < 70 && c.b < 70) ++dark;
      if (std::min({c.r, c.g, c.b}) > 160) ++white;
    }
  EXPECT_GT(dark, 4) << "the digit";
  EXPECT_GT(white, 20) << "the disc around it";
}

// The tables' balls are at shininess 1: still a lit ball in its own colour
// face on (the room's reflection belongs at the rim), opaque over the cloth.
TEST_F(BallDraw, AGlossyBallShowsItsOwnColourFaceOn) {
  Set(COLORSET_POOL, 16, 0, 2, 1.0f);
  Place(0, -3.0, 0.0);
  Place(1, 3.0, 0.0);
  Look(0.0, 0.0, 24.0, 1.0);
  const auto px = Draw("balls-glossy.png");
  for (int ball : {0, 1}) {
    int x, y;
    double r;
    Project(ball, &x, &y, &r);
    ASSERT_GT(r, 8.0);
    const Rgb c = Split(At(px, x, y));
    if (ball == 0) {
      EXPECT_GT(std::min({c.r, c.g, c.b}), 170)
          << "the cue ball is white: " << c.r << "," << c.g << "," << c.b;
      EXPECT_LT(c.g - c.r, 20) << "no cloth shows through (the ivory itself is short of blue)";
    } else {
      EXPECT_GT(c.r, 170) << "ball 1 is yellow: " << c.r << "," << c.g << "," << c.b;
      EXPECT_GT(c.g, 120);
      EXPECT_LT(c.b, c.g - 60);
    }
  }
}

// The main pass leaves out an opaque ball's far half; what draws after the
// balls (the cue, the aids) finds the faces kept as the ball pass sets them.
TEST_F(BallDraw, WhatDrawsAfterTheBallsKeepsBothFaces) {
  Set(COLORSET_POOL, 16, 0, 2, 1.0f);
  Place(0, -3.0, 0.0);
  Place(1, 3.0, 0.0);
  Look(0.0, 0.0, 24.0, 1.0);
  gfxDevice* dev = display->GetDevice();
  dev->SetRenderState(GFXRS_CULLMODE, GFXCULL_CW);
  Draw("balls-cull.png");
  uint32_t cull = 0;
  ASSERT_EQ(dev->GetRenderState(GFXRS_CULLMODE, &cull), GFX_OK);
  EXPECT_EQ(cull, (uint32_t)GFXCULL_NONE);
}

TEST_F(BallDraw, NothingIsDrawnBehindTheEye) {
  Set(COLORSET_POOL, 16, 0, 3, 0.05f);
  Look(0.0, 0.0, 30.0, 0.3);
  const Vec3 eye = camera->GetEyePosition();
  Place(1, 0.0, eye.z - 5.0);  // five units behind
  Place(2, 0.0, eye.z + 1.5);  // closer than two units ahead
  // Only the balls are counted here: shadows on the bed are drawn (or not) by their own pass.
  shadows = false;
  const uint32_t before = display->GetDevice()->GetDrawCallCount();
  const auto px = Draw("balls-behind-eye.png");
  EXPECT_EQ(display->GetDevice()->GetDrawCallCount() - before, 0u) << "no ball reached GL";
}

TEST_F(BallDraw, SnookerAndCaromSetsArePlainColours) {
  Set(COLORSET_SNOOKER, 22, 8, 2, 0.05f);
  for (int i = 0; i <= 6; ++i) Place(i, -9.0 + 3.0 * i, 0.0);
  for (int i = 7; i <= 10; ++i) Place(i, -4.5 + 3.0 * (i - 7), 4.0);
  Look(0.0, 1.5, 28.0, 0.4);
  auto px = Draw("balls-snooker.png");
  std::vector<uint32_t> set;
  for (int i = 0; i <= 7; ++i) set.push_back(renderer->GetBallColor(i) | 0xFF000000u);
  for (int i = 1; i <= 7; ++i) {
    int x, y;
    double r;
    Project(i == 7 ? 8 : i, &x, &y, &r);
    EXPECT_EQ(Nearest(At(px, x, y + (int)(0.3 * r)), set), i) << "ball " << i;
  }

  matchGame->h_GameType = 16;  // 3 Cushion
  for (BallDisplayState& b : g_BallStates) b.d_status = BALL_OFF_TABLE;
  Set(COLORSET_CAROM, 3, 9, 3, 0.05f);
  for (int i = 0; i <= 2; ++i) Place(i, -4.0 + 4.0 * i, 0.0);
  renderer->SetCueBallSwap(1);
  px = Draw("balls-carom.png");
  // GetBallColor answers with the swap: ball 0 carries ball 1's look.
  const std::vector<uint32_t> carom = {renderer->GetBallColor(0), renderer->GetBallColor(1),
                                       renderer->GetBallColor(2)};
  for (int i = 0; i <= 2; ++i) {
    int x, y;
    double r;
    Project(i, &x, &y, &r);
    EXPECT_EQ(Nearest(At(px, x, y + (int)(0.3 * r)), carom), i) << "ball " << i << " with the swap";
  }
}

TEST_F(BallDraw, DirtyBallsAreMarkedAndTheCacheRestoresThem) {
  Set(COLORSET_POOL, 16, 0, 0, 0.05f);  // dirty
  const DirtStats stats = LastDirtStats();
  EXPECT_GT(stats.draws, 0);
  EXPECT_GT(stats.skips, 0);
  for (int f = 0; f < 6; ++f) EXPECT_TRUE(std::filesystem::exists(DirtCacheFile(15, f))) << f;
  EXPECT_FALSE(std::filesystem::exists(DirtCacheFile(16, 0)));
  // A dirt map for each ball of the game, none beyond.
  EXPECT_NE(BallD3D::DirtCube(15), nullptr);
  EXPECT_EQ(BallD3D::DirtCube(16), nullptr);
  EXPECT_TRUE(log.Contains("dirt draws = "));
  // The painted faces as they stand, then the same after a reset restores them from the cache.
  auto readFace = [&](int ball, int face) {
    std::vector<uint32_t> px(128 * 128);
    gfxSurface* s = nullptr;
    EXPECT_EQ(BallD3D::DirtCube(ball)->GetCubeMapSurface((uint32_t)face, 0, &s), GFX_OK);
    EXPECT_EQ(display->GetDevice()->GetRenderTargetData(s, px.data(), (uint32_t)px.size()), GFX_OK);
    s->Release();
    return px;
  };
  const auto painted = readFace(1, 4);
  int marked = 0;
  for (uint32_t p : painted) marked += (p >> 24) != 0;
  EXPECT_GT(marked, 100) << "dirt on the +z face";
  BallD3D::InvalidateSharedObjects();
  BallD3D::RestoreSharedObjects(display, 16, true);
  EXPECT_EQ(readFace(1, 4), painted);
  // A damaged face file and a missing one: those balls are painted again
  // (and cached anew), the others still come back from their files.
  std::filesystem::resize_file(DirtCacheFile(2, 0), 200);
  std::filesystem::remove(DirtCacheFile(3, 5));
  BallD3D::InvalidateSharedObjects();
  BallD3D::RestoreSharedObjects(display, 16, true);
  EXPECT_TRUE(log.Contains("2cmpx.dds missing or damaged"));
  EXPECT_TRUE(log.Contains("3cmnz.dds missing or damaged"));
  EXPECT_TRUE(log.Contains("the dirt map of ball 2 painted again"));
  EXPECT_TRUE(log.Contains("the dirt map of ball 3 painted again"));
  EXPECT_FALSE(log.Contains("the dirt map of ball 1 painted again"));
  EXPECT_EQ(readFace(1, 4), painted);
  std::vector<uint32_t> cached;
  EXPECT_TRUE(ReadDdsArgb(DirtCacheFile(2, 0), 128, 128, &cached));
  EXPECT_TRUE(ReadDdsArgb(DirtCacheFile(3, 5), 128, 128, &cached));
  for (const auto& [ball, face] : {std::pair{2, 0}, std::pair{3, 5}}) {
    int again = 0;
    for (uint32_t p : readFace(ball, face)) again += (p >> 24) != 0;
    EXPECT_GT(again, 100) << "ball " << ball << " face " << face << " painted";
  }

  for (int i = 0; i <= 4; ++i) Place(i, -6.0 + 3.0 * i, 0.0);
  Look(0.0, 0.0, 16.0, 0.3);
  Draw("balls-dirty.png");
}

TEST_F(BallDraw, ABallDroppingIntoAPocketKeepsItsShadow) {
  if (!shadows) RH_SKIP() << "the detail effect is not available";
  Set(COLORSET_POOL, 16, 0, 2, 0.05f);
  Place(1, 0.0, 0.0);
  Place(2, 4.0, 0.0);
  g_BallStates[2].d_loc[1] = 1.5;  // 1.5 below the bed level
  Look(2.0, 0.0, 20.0, 0.6);
  const auto px = Draw("balls-pocket-drop.png");
  int x, y;
  double r;
  Project(1, &x, &y, &r);
  const Rgb under = Split(At(px, x, y + (int)(1.15 * r)));
  EXPECT_LT(under.g, 0x5A) << "a shadow darkens the cloth below the ball";
}

}  // namespace

namespace {

// A ball large on screen reflects its neighbour: the cue ball's side toward a
// red ball turns red, against the same view with the red ball off the table.
// With the highlight computed from the table light and with it taken from
// the room's specular map (each its own technique).
TEST_F(BallDraw, ANeighbourIsSeenInTheReflection) {
  for (const bool computed : {true, false}) {
    SCOPED_TRACE(computed ? "computed highlight" : "highlight from the map");
    rhtest::SetTestBallLight(computed);
    Set(COLORSET_POOL, 16, 0, 3, 1.0f);  // the tables' shininess: reflections strongest towards the rim
    Place(0, 0.0, 0.0);
    Place(3, 2.4, 0.4);
    Look(0.0, 0.0, 6.0, 0.1);
    const auto withPicture = Draw(computed ? "balls-reflection.png" : "balls-reflection-map.png");
    int x, y;
    double r;
    Project(0, &x, &y, &r);
    ASSERT_GT(r, 50.0) << "large enough for its own reflection map";
    auto redness = [&](const std::vector<uint32_t>& px) {
      int sum = 0;
      for (int dy = -(int)(0.3 * r); dy <= (int)(0.3 * r); dy += 2)
        for (double f = 0.7; f < 0.95; f += 0.05) {
          const Rgb c = Split(At(px, x + (int)std::lround(f * r), y + dy));
          sum += c.r - (c.g + c.b) / 2;
        }
      return sum;
    };
    const int with = redness(withPicture);
    g_BallStates[3].d_status = BALL_OFF_TABLE;
    const int without = redness(Draw("balls-reflection-alone.png"));
    EXPECT_GT(with, without + 200) << "with " << with << " without " << without;
  }
}

}  // namespace

namespace {

// The shared shading state outlives the display it was made on: deleting that
// display leaves it holding nothing of it (no address, no device objects), and
// a new display gets its own and draws the balls.
TEST_F(BallDraw, ANewDisplayAfterADeletedOneDrawsTheBalls) {
  Set(COLORSET_POOL, 16, 0, 0, 0.05f);  // the dirt maps are made as the balls are painted
  g_RenderBall = nullptr;
  renderer.reset();
  g_Camera = nullptr;
  camera.reset();
  SpecMesh::ReleaseShaders();
  shadows = false;
  ASSERT_NE(BallD3D::DirtCube(1), nullptr);
  display->Term();
  delete display;
  display = nullptr;
  EXPECT_EQ(BallD3D::Display(), nullptr);
  EXPECT_EQ(BallD3D::DirtCube(1), nullptr);
  EXPECT_EQ(BallD3D::DirtEffect(), nullptr);
  // What reaches the device through the state finds none now.
  BallD3D::SetLightParams();
  BallD3D::ResetShaderState();
  GenerateDirtCubeMaps(16, 0);

  display = new geDisplayD3D;
  const std::string game = rhtest::BinaryDir() + "/game";
  std::snprintf(display->m_baseFolder, sizeof(display->m_baseFolder), "%s", game.c_str());
  ASSERT_EQ(display->Init(window, kW, kH, 32, nullptr), 0) << log.Text();
  camera = std::make_unique<Camera>(display);
  g_Camera = camera.get();
  camera->SetViewport(0, 0, kW, kH);
  camera->SetFOV(40.0f);
  ASSERT_TRUE(BallD3D::CreateShaders(display)) << log.Text();
  BallD3D::RestoreSharedObjects(display, 0, false);
  EXPECT_EQ(BallD3D::Display(), display);
  renderer = std::make_unique<TRenderBall>(display);
  g_RenderBall = renderer.get();
  ASSERT_EQ(renderer->CreateBallMesh(), 1) << log.Text();
  rhtest::SetTestBallLight();

  Set(COLORSET_POOL, 16, 0, 0, 0.05f);  // dirty: the dirt maps are painted on the new device
  ASSERT_NE(BallD3D::DirtCube(1), nullptr);
  EXPECT_EQ(BallD3D::DirtCube(1)->GetDevice(), display->GetDevice());
  for (int i = 1; i <= 4; ++i) Place(i, -6.0 + 3.0 * (i - 1), 0.0);
  Look(-1.5, 0.0, 20.0, 0.4);
  const auto px = Draw("balls-second-display.png");
  std::vector<uint32_t> solids;
  for (int i = 1; i <= 4; ++i) solids.push_back(renderer->GetBallColor(i));
  for (int i = 1; i <= 4; ++i) {
    int x, y;
    double r;
    Project(i, &x, &y, &r);
    ASSERT_GT(r, 8.0);
    // The mean of a patch: a speck of dirt under one pixel says nothing of the colour.
    int sum[3] = {};
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const Rgb c = Split(At(px, x + dx, y + (int)(0.3 * r) + dy));
        sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
      }
    const uint32_t mean =
        (uint32_t)(sum[0] / 25) << 16 | (uint32_t)(sum[1] / 25) << 8 | (uint32_t)(sum[2] / 25);
    EXPECT_EQ(Nearest(mean, solids), i - 1) << "ball " << i;
  }
}

}  // namespace
