// Frames of the 3-D world as the game draws them, with the generated cue on a
// real table in its room: the near plane from the eye, the tracking aid's path
// on the bed (installed as the program does) and the lag's second stick behind
// the spare cue ball where they project and nowhere without them, the view
// tilt, and the cloth alike with and without the room.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/geDisplayD3D.h"
#include "engine/files/geARKMan.h"
#include "match/aids/TrackingLines.h"
#include "match/cues/CueDisplay.h"
#include "match/draw/CueDrawing.h"
#include "match/draw/TrackingLinesDraw.h"
#include "physics/table/TableData.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/window/rhWindow.h"
#include "render/GameServices.h"
#include "render/LoadScene.h"
#include "render/camera/Camera.h"
#include "render/scene/BumpMesh.h"
#include "render/scene/LMMesh.h"
#include "render/scene/MeshFactory.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneTrackingDraw.h"
#include "render/scene/SpecMesh.h"
#include "tests/match_draw/CueSceneFixture.h"
#include "tests/platform/gfx/GfxFixture.h"
#include "tests/support/FixtureLinks.h"
#include "tests/support/TestPicture.h"

namespace fs = std::filesystem;

namespace {

TrackingLinesDraw* g_aid = nullptr;
bool DrawAid() { return g_aid != nullptr && g_aid->Draw(TRACK_RIBBONS, false); }

// The program's side of the near plane: the camera's distance, the display's planes.
struct ClipLink : CueDisplayLink {
  geDisplayD3D* display = nullptr;
  double CameraDistance() override { return g_Camera->GetView().distance; }
  void SetClipPlanes(double nearPlane, double farPlane) override {
    display->SetClipPlanes((float)nearPlane, (float)farPlane);
  }
};

class Draw3DSceneGL : public cuetest::CueSceneFixture {
 protected:
  static constexpr int kW = 480, kH = 360;
  void SetUp() override {
    OpenScene("scene frame test", kW, kH);
    if (IsSkipped() || HasFatalFailure()) return;
    g_Camera = &camera;
    camera.SetViewport(0, 0, kW, kH);
    aid = std::make_unique<TrackingLinesDraw>(display);
    g_aid = aid.get();
    SetSceneTrackingDraw(DrawAid);
    clip.display = display;
    installed.Install<CueDisplayLink>(&clip);
  }
  void TearDown() override {
    installed.Remove();
    SetSceneTrackingDraw(nullptr);
    g_aid = nullptr;
    aid.reset();
    SetTrackingLines(false);
    g_Camera = nullptr;
    world.cues.reset();
    g_CueManager = nullptr;
    CloseScene();
  }
  void Place(int ball, double x, double z) {
    g_BallStates[ball] = {{x, 0, z}, {1, 0, 0, 0}, 0, 0, BALL_AT_REST, 1};
  }
  // From above and behind the head of the table, looking up it.
  void Look() {
    CameraView v = Camera::DefaultView();
    v.eye[0] = 0.0, v.eye[1] = 0.0, v.eye[2] = -0.6 * g_TableData.tableLength;
    const double down = 1.2;
    v.orient[0] = -std::cos(down / 2), v.orient[1] = -std::sin(down / 2), v.orient[2] = v.orient[3] = 0.0;
    v.distance = 90.0;
    v.centerX = v.centerY = 0.5;
    camera.SetView(v);
  }
  std::vector<uint32_t> Frame(const std::string& name) {
    gfxDevice* dev = display->GetDevice();
    dev->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    dev->BeginScene();
    Draw3DScene();
    dev->EndScene();
    std::vector<uint32_t> px((size_t)kW * kH);
    uint32_t w = 0, h = 0;
    dev->GetBackBufferData(px.data(), (uint32_t)px.size(), &w, &h);
    for (uint32_t& p : px) p |= 0xFF000000u;
    rhtest::SavePicture(name, px, kW, kH);
    return px;
  }
  // Where a table point (x across, height, z along) lands on the screen.
  void Project(double x, double h, double z, int* sx, int* sy) const {
    const float p[4] = {(float)x, (float)z, (float)h, 1.0f};
    float c[4] = {}, q[4] = {};
    const Matrix44& view = *display->GetViewMatrix();
    const Matrix44& proj = *display->GetProjectionMatrix();
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) c[j] += p[k] * view.m[k][j];
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) q[j] += c[k] * proj.m[k][j];
    *sx = std::clamp((int)std::lround((q[0] / q[3] * 0.5 + 0.5) * kW), 0, kW - 1);
    *sy = std::clamp((int)std::lround((0.5 - q[1] / q[3] * 0.5) * kH), 0, kH - 1);
  }
  // How far the colours of two frames part at a table point (sum over a 3 x 3 patch).
  int Difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, double x, double h,
                 double z) const {
    int sx = 0, sy = 0, sum = 0;
    Project(x, h, z, &sx, &sy);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int px = std::clamp(sx + dx, 0, kW - 1), py = std::clamp(sy + dy, 0, kH - 1);
        const uint32_t p = a[(size_t)py * kW + px], q = b[(size_t)py * kW + px];
        for (int shift : {0, 8, 16}) sum += std::abs(int((p >> shift) & 255) - int((q >> shift) & 255));
      }
    return sum;
  }

  Camera camera;
  std::unique_ptr<TrackingLinesDraw> aid;
  ClipLink clip;
  rhtest::FixtureLinks installed;
};

TEST_F(Draw3DSceneGL, TheNearPlaneTheTrackingPathTheLagStickAndTheTiltShowInTheFrame) {
  TableSettings requested;
  ASSERT_EQ(scene->LoadLocation("Hard Times", 0, 1, &requested), 0) << world.log.Text();
  CueManager& cues = *(world.cues = std::make_unique<CueManager>(game.c_str()));
  g_CueManager = &cues;
  ScopedLink<CueLink> cueLink(&cues);
  ASSERT_TRUE(cues.SelectCue(cues.DefaultPlayCue(), cues.DefaultShaft())) << world.log.Text();
  const double L = g_TableData.tableLength, W = g_TableData.tableWidth;
  for (BallDisplayState& b : g_BallStates) b.d_status = BALL_OFF_TABLE;
  world.game->h_BallCount = 2;
  world.game->h_Flags = 0;
  Place(0, 0.0, -0.5 * L);
  Place(1, 0.3 * W, 0.5 * L);
  GameStroke& s = world.game->h_Stroke;
  s.aim[0] = 0.0, s.aim[1] = 0.0, s.aim[2] = -1.0;  // the butt towards the head: the shot runs up the table
  s.englishX = s.englishY = 0.0;
  s.stickDistance = 1.5;
  s.tipDepth = 1.0;
  s.buttAngle = s.setButtAngle = 0.1;
  world.control->strokeSpeed = 40.0;
  cues.ShowStick(true);
  Look();

  // The tracking ribbon runs from the cue ball up the table along x = 0.
  const auto plain = Frame("scene_frame_plain.png");
  // The cloth's depth goes down before the room: the cloth shows the same
  // with the room drawn as without it, near and far up the table.
  scene->Prefs().background = 0;
  const auto noRoom = Frame("scene_frame_no_room.png");
  scene->Prefs().background = 1;
  for (const double z : {-0.2 * L, 0.15 * L, 0.35 * L})
    for (const double x : {-0.4 * W, 0.4 * W})
      EXPECT_LT(Difference(plain, noRoom, x, -0.95, z), 6) << "the cloth at " << x << ", " << z;
  // The near plane follows the table objects nearest the eye (high over the
  // head of the table here, far from them); far 3000.
  const Vec3 eye = camera.GetEyePosition();
  const double eyeInTable[3] = {eye.x, -eye.y, eye.z};
  float nearPlane = 0, farPlane = 0;
  display->GetClipPlanes(&nearPlane, &farPlane);
  EXPECT_FLOAT_EQ(farPlane, 3000.0f);
  EXPECT_FLOAT_EQ(nearPlane, (float)NearPlaneFromTable(eyeInTable));
  EXPECT_GT(nearPlane, 10.0f) << "from the eye, not the look-at point";
  SetTrackingLines(true);
  SetTrackCueBallOnly(true);
  const auto tracked = Frame("scene_frame_tracking.png");
  EXPECT_GT(aid->Paths().count, 0) << world.log.Text();
  for (const double z : {-0.3 * L, -0.1 * L})
    EXPECT_GT(Difference(plain, tracked, 0.0, -0.95, z), 90) << "the path at z " << z;
  EXPECT_LT(Difference(plain, tracked, 0.5 * W, -0.95, -0.2 * L), 30)
      << "beside the path the cloth is as it was";
  SetTrackCueBallOnly(false);
  SetTrackingLines(false);

  // A lag played by both sides: the second stick stands behind the spare cue
  // ball on the other half of the head, its butt towards the head rail.
  world.game->h_Flags = GF_LAG_PLAYING;
  Place(0, 0.5 * W, -0.75 * L);
  Place(2, -0.5 * W, -0.75 * L);
  const double lagAim[3] = {0.0, 0.0, -1.0}, lagTip[3] = {0.0, 0.0, 1.5};
  cues.SetLagAims(lagAim, lagTip, 0.06981317007977778, 0.0);
  const auto single = Frame("scene_frame_lag_one_stick.png");
  cues.ShowLagStick(true);
  ASSERT_TRUE(cues.IsLagStickShown());
  const auto both = Frame("scene_frame_lag_two_sticks.png");
  // Along the lag stick, a few radii behind its tip (the tip 1.5 behind the
  // ball's back, rising at the lag's 4 degrees).
  auto onStick = [&](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, double x, double back) {
    return Difference(a, b, x, (1.5 + back) * std::tan(0.06981317007977778), -0.75 * L - 2.5 - back);
  };
  for (const double back : {4.0, 8.0})
    EXPECT_GT(onStick(single, both, -0.5 * W, back), 90)
        << "the lag stick " << back << " behind the spare ball";
  // The shooter's own stick is back where it was.
  EXPECT_LT(onStick(single, both, 0.5 * W, 6.0), 30);
  cues.ShowLagStick(false);
  EXPECT_FALSE(cues.IsLagStickShown());

  // The view tilt draws the view pitched by 10 degrees about the same eye and
  // leaves the camera as it was.
  const Matrix44 level = *display->GetViewMatrix();
  const CameraView before = camera.GetView();
  SetViewTilt(true);
  Frame("scene_frame_tilted.png");
  SetViewTilt(false);
  const Matrix44 tilted = *display->GetViewMatrix();
  EXPECT_EQ(std::memcmp(&before, &camera.GetView(), sizeof(before)), 0);
  double dot = 0.0;
  for (int r = 0; r < 3; ++r) dot += level.m[r][2] * tilted.m[r][2];  // the forward axes
  EXPECT_NEAR(std::acos(std::min(1.0, dot)), 0.17453292519944444, 1e-4);
  // The eye (the point the view matrix takes to the origin) is the same.
  auto eyeOf = [](const Matrix44& m, int c) {
    return -(m.m[3][0] * m.m[c][0] + m.m[3][1] * m.m[c][1] + m.m[3][2] * m.m[c][2]);
  };
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(eyeOf(level, c), eyeOf(tilted, c), 1e-3);
}

}  // namespace
