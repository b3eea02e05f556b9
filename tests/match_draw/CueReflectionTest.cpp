// The generated cue drawn into the cue ball's reflection map: the ball
// renderer's cube-face pass draws the stick with each face's view, so the
// stick shows on the ball's side towards it. Only the balls are drawn here, so
// any change the stick makes to the frame comes from the reflection.
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/display/geDisplayD3D.h"
#include "engine/files/geARKMan.h"
#include "match/draw/CueDrawing.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxMath.h"
#include "platform/window/rhWindow.h"
#include "render/balls/BallD3D.h"
#include "render/balls/DirtMaps.h"
#include "render/balls/TRenderBall.h"
#include "render/camera/Camera.h"
#include "render/camera/ViewMath.h"
#include "render/scene/MeshFactory.h"
#include "render/scene/SpecMesh.h"
#include "tests/match/cues/CueTestSupport.h"
#include "tests/platform/gfx/GfxFixture.h"
#include "tests/render/balls/TestBallLight.h"
#include "tests/support/Skip.h"
#include "tests/support/TestPicture.h"

using namespace cuetest;

namespace {

constexpr int kW = 400, kH = 300;

class CueReflection : public ::testing::Test {
 protected:
  void SetUp() override {
    game = rhtest::BinaryDir() + "/game";
    if (!std::filesystem::exists(game + "/art/cues/c100.ark")) RH_SKIP() << "content not built";
    window = rhWindow::Create("cue reflection test", kW, kH, false);
    ASSERT_NE(window, nullptr) << "no window (is DISPLAY set / Xvfb running?)";
    display = new geDisplayD3D;
    std::snprintf(display->m_baseFolder, sizeof(display->m_baseFolder), "%s", game.c_str());
    ASSERT_EQ(display->Init(window, kW, kH, 32, nullptr), 0) << world.log.Text();
    PinLoadedLibraries();
    display->m_arkMan->SetBasePath(game.c_str());
    cache = std::filesystem::path(rhtest::BinaryDir()) / "test-work" /
            ("cue-reflection-" + std::to_string(getpid()));
    std::filesystem::create_directories(cache);
    SetDirtCacheFolder(cache.string());
    ASSERT_TRUE(SpecMesh::CreateShaders(display)) << world.log.Text();
    factory = std::make_unique<MeshFactory>(display);
    CueDrawHooks hooks;
    hooks.createMesh = [this](const char* file, const char* folder, const char* archive, float scale) {
      return factory->CreateInstance(file, folder, archive, MeshFactory::kAnyVertexType, 2, 1, scale,
                                     nullptr);
    };
    InstallCueDrawing(display, hooks);

    camera = std::make_unique<Camera>(display);
    g_Camera = camera.get();
    camera->SetViewport(0, 0, kW, kH);
    camera->SetFOV(40.0f);
    ASSERT_TRUE(BallD3D::CreateShaders(display)) << world.log.Text();
    BallD3D::RestoreSharedObjects(display, 0, false);
    renderer = std::make_unique<TRenderBall>(display);
    g_RenderBall = renderer.get();
    ASSERT_EQ(renderer->CreateBallMesh(), 1) << world.log.Text();
    rhtest::SetTestBallLight();
    world.game->h_BallCount = 16;
    renderer->SetBallInfo({0.8888889f, 0, 3, 1.0f, 0});  // the tables' shininess: a reflection range of 20
    BallColorSetRecord colours;
    colours.colorSet = COLORSET_POOL;
    renderer->SetBallColors(colours);
    for (int b = 1; b < kBallDisplayCount; ++b) g_BallStates[b].d_status = BALL_OFF_TABLE;
    g_BallStates[0] = {{0, 0, 0}, {1, 0, 0, 0}, 0, 0, BALL_AT_REST, 0};
  }
  void TearDown() override {
    world.cues.reset();
    g_CueManager = nullptr;
    g_RenderBall = nullptr;
    renderer.reset();
    BallD3D::InvalidateSharedObjects();
    BallD3D::ReleaseShaders();
    g_Camera = nullptr;
    camera.reset();
    UninstallCueDrawing();
    SpecMesh::ReleaseShaders();
    factory.reset();
    SetDirtCacheFolder("");
    std::error_code ec;
    std::filesystem::remove_all(cache, ec);
    if (display) {
      display->Term();
      delete display;
    }
    delete window;
  }

  // The balls alone, from the camera's view, over a cloth-green clear.
  std::vector<uint32_t> DrawBalls(const char* picture) {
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
    EXPECT_EQ(renderer->DrawBalls(), 1);
    dev->EndScene();
    std::vector<uint32_t> px((size_t)kW * kH);
    uint32_t w = 0, h = 0;
    EXPECT_EQ(dev->GetBackBufferData(px.data(), (uint32_t)px.size(), &w, &h), GFX_OK);
    rhtest::SavePicture(picture, px, kW, kH, false);
    return px;
  }
  // Screen position of a table point (x, y, z; y down).
  void Project(double x, double y, double z, double* sx, double* sy) const {
    const gfxVector3 p{(float)x, (float)z, (float)-y};
    const gfxViewport vp{0, 0, kW, kH, 0.0f, 1.0f};
    gfxVector3 s;
    gfxVec3Project(&s, &p, &vp, &proj, &view, nullptr);
    *sx = s.x, *sy = s.y;
  }
  static int Diff(uint32_t a, uint32_t b) {
    int d = 0;
    for (int s : {0, 8, 16}) d += std::abs(int((a >> s) & 255) - int((b >> s) & 255));
    return d;
  }

  CueWorld world;
  std::string game;
  std::filesystem::path cache;
  rhWindow* window = nullptr;
  geDisplayD3D* display = nullptr;
  std::unique_ptr<MeshFactory> factory;
  std::unique_ptr<Camera> camera;
  std::unique_ptr<TRenderBall> renderer;
  gfxMatrix view{}, proj{};
};

TEST_F(CueReflection, TheStickShowsInTheCueBallsReflection) {
  CueManager& c = *(world.cues = std::make_unique<CueManager>(game.c_str()));
  g_CueManager = &c;
  ASSERT_TRUE(c.SelectCue(c.FindCue("c100"), c.DefaultShaft())) << world.log.Text();
  // The butt towards +x and a little towards +z, slightly raised, its tip 1.5 off the ball.
  GameStroke& s = world.game->h_Stroke;
  const double l = std::hypot(1.0, 0.2);
  s.aim[0] = 1.0 / l, s.aim[1] = 0.0, s.aim[2] = 0.2 / l;
  s.englishX = s.englishY = 0.0;
  s.stickDistance = 1.5;
  s.buttAngle = s.setButtAngle = 0.1;
  const double tip[3] = {0.0, 0.0, 1.5};
  c.PlaceCurrentStick(s.aim, tip, 0.1);

  // The camera close in front of the ball, looking along +z and a little down.
  CameraView v = Camera::DefaultView();
  v.eye[0] = v.eye[1] = v.eye[2] = 0.0;
  viewmath::Store(Quat{std::cos(0.05), std::sin(0.05), 0, 0}, v.orient);
  v.distance = 6.0;
  v.centerX = v.centerY = 0.5;
  camera->SetView(v);

  c.ShowStick(true);
  const auto with = DrawBalls("cue_reflection_c100.png");
  c.ShowStick(false);
  const auto without = DrawBalls("cue_reflection_none.png");

  double cx, cy, tx, ty;
  Project(0.0, 0.0, 0.0, &cx, &cy);
  Project(0.0, -1.0, 0.0, &tx, &ty);
  const double r = std::hypot(tx - cx, ty - cy);
  ASSERT_GT(r, 50.0) << "large enough for its own reflection map";
  // Where the stick changed the ball: inside the ball's outline only, and
  // weighted towards its side facing the butt (+x on the screen).
  double changed = 0, towards = 0, outside = 0, sumX = 0, sumY = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int d = Diff(with[(size_t)y * kW + x], without[(size_t)y * kW + x]);
      if (d < 24) continue;
      const double dx = x - cx, dy = y - cy;
      if (std::hypot(dx, dy) > r + 2.0) {
        ++outside;
        continue;
      }
      ++changed;
      towards += dx > 0 ? 1 : -1;
      sumX += dx, sumY += dy;
    }
  double dir[3], axial = 0, tipAt[3];
  c.ShowStick(true);
  const double gap = c.GetCurrentStick()->DistanceToPoint(g_BallStates[0].d_loc, true, dir, &axial, tipAt);
  EXPECT_GT(changed, 30) << "the stick is not seen in the reflection; stick " << gap
                         << " off the ball, range " << BallD3D::ReflectionRange() << ", visible "
                         << c.IsStickVisible();
  EXPECT_EQ(outside, 0) << "the stick itself is not drawn in this frame";
  EXPECT_GT(towards, changed * 0.5) << "the reflection lies on the side towards the butt";
  // A mirror sphere shows a thing in direction d where its normal halves the
  // angle between d and the eye: the butt along about +x, the eye along -z,
  // so near the right limb (0.77 r to the right) at the centre's height.
  if (changed > 0) {
    EXPECT_NEAR(sumX / changed / r, 0.77, 0.2) << "centroid " << sumX / changed << ", " << sumY / changed;
    EXPECT_LT(std::fabs(sumY / changed / r), 0.3);
  }
}

}  // namespace
