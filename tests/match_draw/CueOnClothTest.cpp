// The generated cue drawn over the cloth with the scene's own meshes and
// effects, found by pixel readback where its axis and its shadow project; and
// call-shot picking at the projected centres of balls and pockets.
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/display/geDisplayD3D.h"
#include "engine/display/geDisplayList.h"
#include "engine/files/geARKMan.h"
#include "engine/math/Matrix44.h"
#include "match/draw/CueDrawing.h"
#include "match/draw/CuePicking.h"
#include "match/links/ViewLink.h"
#include "physics/table/TableData.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxMath.h"
#include "platform/window/rhWindow.h"
#include "render/balls/BallD3D.h"
#include "render/balls/DirtMaps.h"
#include "render/balls/TRenderBall.h"
#include "render/camera/Camera.h"
#include "render/scene/MeshFactory.h"
#include "render/scene/RoomDesc.h"
#include "render/scene/SpecMesh.h"
#include "tests/match/cues/CueTestSupport.h"
#include "tests/platform/gfx/GfxFixture.h"
#include "tests/render/balls/TestBallLight.h"
#include "tests/support/FixtureLinks.h"
#include "tests/support/Skip.h"

using namespace cuetest;

namespace {

constexpr int kW = 640, kH = 360;
constexpr uint32_t kCloth = 0xFF46B45A;

struct FixedView : ViewLink {
  double target[3] = {0.0, 0.0, 30.0};
  void GetTarget(double p[3]) override { std::copy(target, target + 3, p); }
};

class CueOnCloth : public ::testing::Test {
 protected:
  void SetUp() override {
    savedTable = g_TableData;
    game = rhtest::BinaryDir() + "/game";
    if (!std::filesystem::exists(game + "/art/cues/c100.ark")) RH_SKIP() << "content not built";
    window = rhWindow::Create("cue test", kW, kH, false);
    ASSERT_NE(window, nullptr) << "no window (is DISPLAY set / Xvfb running?)";
    display = new geDisplayD3D;
    std::snprintf(display->m_baseFolder, sizeof(display->m_baseFolder), "%s", game.c_str());
    ASSERT_EQ(display->Init(window, kW, kH, 32, nullptr), 0) << world.log.Text();
    PinLoadedLibraries();
    display->m_arkMan->SetBasePath(game.c_str());
    ASSERT_TRUE(SpecMesh::CreateShaders(display)) << world.log.Text();
    factory = std::make_unique<MeshFactory>(display);
    CueDrawHooks hooks;
    hooks.createMesh = [this](const char* file, const char* folder, const char* archive, float scale) {
      return factory->CreateInstance(file, folder, archive, MeshFactory::kAnyVertexType, 2, 1, scale,
                                     nullptr);
    };
    InstallCueDrawing(display, hooks);
    installed.Install<ViewLink>(&view);

    // A pool table 44.4 by 88.9 radii; the cue ball towards the foot, the
    // stick reaching over the foot rail.
    TableData& t = g_TableData;
    t.tableType = 0;
    t.inchesPerRadius = 1.125;
    t.tableWidth = 22.2, t.tableLength = 44.4, t.cushionWidth = 1.8, t.sideFrame = 4.0;
    t.frameHeight = -0.6, t.noseHeight = -0.27, t.cornerPocketRadius = 2.2;
    t.hasPockets = true;
    const float fx = 22.8f, fz = 45.0f;
    const TablePoint3 pockets[6] = {{-fx, 0, -fz}, {fx, 0, -fz},   {-fx, 0, fz},
                                    {fx, 0, fz},   {-23.4f, 0, 0}, {23.4f, 0, 0}};
    std::copy(pockets, pockets + 6, t.pocketCenters);
    world.game->h_BallCount = 16;
    g_BallStates[0].d_loc[0] = 0.0, g_BallStates[0].d_loc[2] = 20.0;

    // A camera beside and above the stick, looking along the table.
    LookFrom({-62.0f, 36.0f, 34.0f}, {0.0f, 44.0f, -1.0f});
  }
  void LookFrom(gfxVector3 eye, gfxVector3 at) {
    const gfxVector3 up{0.0f, 0.0f, 1.0f};
    gfxMatrixLookAtLH(&viewM, &eye, &at, &up);
    Matrix44 v;
    std::memcpy(v.m, viewM.m, sizeof(v.m));
    display->SetViewMatrix(&v);
    display->SetFieldOfView(0.9f);
    display->SetClipPlanes(1.0f, 500.0f);
    std::memcpy(projM.m, display->GetProjectionMatrix()->m, sizeof(projM.m));
    gfxDevice* dev = display->GetDevice();
    dev->SetTransform(GFXTS_VIEW, &viewM);
    dev->SetTransform(GFXTS_PROJECTION, &projM);
    dev->GetViewport(&viewport);
  }
  void TearDown() override {
    world.cues.reset();
    g_CueManager = nullptr;
    UninstallCueDrawing();
    installed.Remove();
    if (bedSet) display->DeleteDisplayLists(bedSet);
    SpecMesh::ReleaseShaders();
    factory.reset();
    if (display) {
      display->Term();
      delete display;
    }
    delete window;
    g_TableData = savedTable;
  }

  CueStick& OpenCue(const char* base) {
    CueManager& c = *(world.cues = std::make_unique<CueManager>(game.c_str()));
    g_CueManager = &c;
    EXPECT_TRUE(c.SelectCue(c.FindCue(base), c.DefaultShaft())) << world.log.Text();
    c.ShowStick(true);
    return *c.GetCurrentStick();
  }
  void Aim(double buttAngle) {
    GameStroke& s = world.game->h_Stroke;
    s.aim[0] = 0.0, s.aim[1] = 0.0, s.aim[2] = 1.0;
    s.englishX = s.englishY = 0.0;
    s.stickDistance = 1.5;
    s.buttAngle = s.setButtAngle = buttAngle;
    const double tip[3] = {0.0, 0.0, 1.5};
    world.cues->PlaceCurrentStick(s.aim, tip, buttAngle);
  }
  // Clears and draws the cloth: the bed at drawing height -1, wider than the table.
  void Cloth() {
    display->m_clearColour = 0xFF101014;
    display->Clear();
    gfxDevice* dev = display->GetDevice();
    dev->SetTransform(GFXTS_VIEW, &viewM);
    dev->SetTransform(GFXTS_PROJECTION, &projM);
    dev->SetRenderState(GFXRS_ZENABLE, 1);
    dev->SetRenderState(GFXRS_CULLMODE, GFXCULL_NONE);
    dev->SetRenderState(GFXRS_LIGHTING, 0);
    if (!bedSet) {
      display->BeginDisplayLists(nullptr, 0.5f);
      geDisplayList* bed = display->GetDisplayList(GFXPT_TRIANGLELIST, 0x42, 8, nullptr, 0.0f, 0);
      ASSERT_NE(bed, nullptr);
      const float quad[12] = {-30, -10, -1, 30, -10, -1, 30, 80, -1, -30, 80, -1};
      ASSERT_GE(bed->AddPolygon(quad, 4, kCloth), 0);
      bedSet = display->EndDisplayLists();
    }
    display->DrawDisplayLists(bedSet);
  }
  std::vector<uint32_t> Back() {
    std::vector<uint32_t> px((size_t)kW * kH);
    uint32_t w = 0, h = 0;
    EXPECT_EQ(display->GetDevice()->GetBackBufferData(px.data(), (uint32_t)px.size(), &w, &h), GFX_OK);
    return px;
  }
  // The pixel where a drawing-frame point projects.
  uint32_t At(const std::vector<uint32_t>& px, const float p[3], int dx = 0, int dy = 0) {
    const gfxVector3 v{p[0], p[1], p[2]};
    gfxVector3 s;
    gfxVec3Project(&s, &v, &viewport, &projM, &viewM, nullptr);
    const int x = (int)std::lround(s.x) + dx, y = (int)std::lround(s.y) + dy;
    EXPECT_TRUE(x >= 0 && x < kW && y >= 0 && y < kH) << "off the frame: " << x << ", " << y;
    return x >= 0 && x < kW && y >= 0 && y < kH ? px[(size_t)y * kW + x] & 0xFFFFFF : 0;
  }
  // The largest difference from a colour within a pixel of where a point projects.
  int MostUnlike(const std::vector<uint32_t>& px, const float p[3], uint32_t colour) {
    int most = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) most = std::max(most, Diff(At(px, p, dx, dy), colour));
    return most;
  }
  void Screen(double x, double y, double z, int* sx, int* sy) {
    const gfxVector3 v{float(x), float(z), float(-y)};
    gfxVector3 s;
    gfxVec3Project(&s, &v, &viewport, &projM, &viewM, nullptr);
    *sx = (int)std::lround(s.x), *sy = (int)std::lround(s.y);
  }
  static int Luma(uint32_t c) { return int(((c >> 16) & 255) * 3 + ((c >> 8) & 255) * 6 + (c & 255)); }
  static int Diff(uint32_t a, uint32_t b) {
    int d = 0;
    for (int s : {0, 8, 16}) d += std::abs(int((a >> s) & 255) - int((b >> s) & 255));
    return d;
  }
  void Save(const std::string& name, const std::vector<uint32_t>& px) {
    const std::filesystem::path dir = std::filesystem::path(rhtest::BinaryDir()) / "test-output";
    std::filesystem::create_directories(dir);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kW, image.height = kH;
    image.format = PNG_FORMAT_BGRA;
    png_image_write_to_file(&image, (dir / name).string().c_str(), 0, px.data(), kW * 4, nullptr);
  }

  CueWorld world;
  FixedView view;
  TableData savedTable;
  std::string game;
  rhWindow* window = nullptr;
  geDisplayD3D* display = nullptr;
  std::unique_ptr<MeshFactory> factory;
  DisplayListSet* bedSet = nullptr;
  gfxMatrix viewM{}, projM{};
  gfxViewport viewport{};
  rhtest::FixtureLinks installed;
};

TEST_F(CueOnCloth, TheStickLiesBehindTheCueBallAndItsShadowEndsAtTheRailTop) {
  CueStick& stick = OpenCue("c100");
  ASSERT_TRUE(stick.IsLoaded());
  EXPECT_FALSE(world.log.Contains("Error loading cue stick")) << world.log.Text();
  const double theta = 0.08;
  Aim(theta);
  const float L = stick.buttLength + stick.shaftLength;
  // Points on the stick's axis, s radii behind the tip, and the bed below them.
  auto onAxis = [&](float s, float out[3]) {
    const float local[3] = {0.0f, 0.0f, -L + s};
    stick.buttTransform.TransformPoint(local, out);
  };
  auto bed = [&](float ty, float dx, float out[3]) { out[0] = dx, out[1] = ty, out[2] = -1.0f; };

  // The stick alone, then the bed shadow alone (so neither hides the other).
  Cloth();
  world.cues->DrawCurrentStick(false);
  const auto stickPx = Back();
  Save("cue_stick_c100.png", stickPx);
  float p[3];
  bed(17.0f, 0.0f, p);
  const uint32_t cloth = At(stickPx, p);  // ahead of the cue ball: bare cloth
  bed(30.0f, -6.0f, p);
  EXPECT_EQ(At(stickPx, p), cloth) << "cloth everywhere beside the stick";
  for (float s : {0.15f, 4.0f, 20.0f, 35.0f, 48.0f}) {
    onAxis(s, p);
    EXPECT_GT(MostUnlike(stickPx, p, cloth), 60) << "no stick " << s << " radii behind the tip";
  }
  // The stick's axis runs from the ball's centre along the aim, raised by the
  // butt angle; its tip stickDistance behind the ball.
  EXPECT_NEAR(stick.tipPoint[1], 21.5f, 1e-3f);
  for (float s : {0.0f, L}) {
    onAxis(s, p);
    EXPECT_NEAR(p[0], 0.0, 1e-3);
    EXPECT_NEAR(p[1], 20.0 + (1.5 + s) * std::cos(theta), 1e-3);
    EXPECT_NEAR(p[2], (1.5 + s) * std::sin(theta), 1e-3);
  }

  Cloth();
  world.cues->DrawCurrentShadow(false);
  const auto shadowPx = Back();
  Save("cue_shadow_c100.png", shadowPx);
  const double railTop = g_TableData.tableLength + g_TableData.cushionWidth;
  for (float y : {24.0f, 32.0f, float(railTop) - 1.0f}) {
    float under[3], beside[3];
    bed(y, 0.0f, under);
    bed(y, 5.0f, beside);
    EXPECT_LT(Luma(At(shadowPx, under)) + 25, Luma(At(shadowPx, beside))) << "no shadow at " << y;
  }
  bed(float(railTop) + 1.5f, 0.0f, p);
  EXPECT_LT(Diff(At(shadowPx, p), cloth), 12) << "the shadow runs past the rail-top edge";

  // Over the foot rail the stick's shadow falls once more on the rail top (and
  // the cushion), up to the frame's outer edge.
  world.clearance->SetStickPose(false);
  ASSERT_TRUE(world.clearance->GetSideFlags() & 1) << "the stick crosses the foot rail";
  const double outer = railTop + g_TableData.sideFrame;
  Cloth();
  world.cues->DrawCurrentShadow(true);
  const auto railPx = Back();
  Save("cue_rail_shadow_c100.png", railPx);
  float rail[3] = {0.0f, float(railTop + 1.0), float(-g_TableData.frameHeight)}, away[3];
  std::copy(rail, rail + 3, away);
  away[0] = 5.0f;
  EXPECT_LT(Luma(At(railPx, rail)) + 25, Luma(At(railPx, away))) << "no shadow on the rail top";
  rail[1] = float(outer + 1.5);
  EXPECT_LT(Diff(At(railPx, rail), cloth), 12) << "the rail shadow runs past the frame";
  rail[1] = 30.0f, rail[2] = -1.0f;
  EXPECT_LT(Diff(At(railPx, rail), cloth), 12) << "the rail passes draw on the bed";

  // Both together, as the scene draws them, for a person to look at.
  Cloth();
  world.cues->DrawCurrentShadow(false);
  world.cues->DrawCurrentStick(false);
  Save("cue_on_cloth_c100.png", Back());

  // Hidden, the stick casts no shadow.
  world.cues->ShowStick(false);
  Cloth();
  world.cues->DrawCurrentShadow(false);
  world.cues->DrawCurrentStick(false);
  const auto hidden = Back();
  bed(32.0f, 0.0f, p);
  EXPECT_LT(Diff(At(hidden, p), cloth), 12);
  world.cues->ShowStick(true);

  // With "Shadows" 1 only the stick is drawn.
  world.shell.prefs[UP_SHADOWS] = 1;
  const int updates = stick.shadowUpdates;
  Aim(theta + 0.02);
  EXPECT_EQ(stick.shadowUpdates, updates);
  Cloth();
  world.cues->DrawCurrentShadow(false);
  world.cues->DrawCurrentShadow(true);
  world.cues->DrawCurrentStick(false);
  const auto off = Back();
  bed(32.0f, 0.0f, p);
  float up[3];
  onAxis(35.0f, up);
  EXPECT_LT(Diff(At(off, p), cloth), 12);
  EXPECT_GT(MostUnlike(off, up, cloth), 60);

  // Close up at the joint and at the tip, for a person to look at.
  world.shell.prefs[UP_SHADOWS] = 0;
  Aim(theta);
  for (const auto& [name, along] : {std::pair<const char*, float>{"cue_joint_c100.png", stick.shaftLength},
                                    {"cue_tip_c100.png", 1.0f},
                                    {"cue_butt_c100.png", L - 4.0f}}) {
    onAxis(along, p);
    LookFrom({p[0] - 7.0f, p[1] - 3.0f, p[2] + 3.0f}, {p[0], p[1], p[2]});
    Cloth();
    world.cues->DrawCurrentShadow(false);
    world.cues->DrawCurrentStick(false);
    Save(name, Back());
  }
}

TEST_F(CueOnCloth, TheStickLinesUpBehindTheDrawnCueBall) {
  // The scene's ball renderer draws the cue ball; the stick and its shadow go with it.
  const std::filesystem::path cache =
      std::filesystem::path(rhtest::BinaryDir()) / "test-work" / ("cue-dirt-" + std::to_string(getpid()));
  std::filesystem::create_directories(cache);
  SetDirtCacheFolder(cache.string());
  Camera camera(display);
  g_Camera = &camera;
  ASSERT_TRUE(BallD3D::CreateShaders(display)) << world.log.Text();
  BallD3D::RestoreSharedObjects(display, 0, false);
  auto renderer = std::make_unique<TRenderBall>(display);
  g_RenderBall = renderer.get();
  ASSERT_EQ(renderer->CreateBallMesh(), 1) << world.log.Text();
  rhtest::SetTestBallLight();
  renderer->SetBallInfo({0.8888889f, 0, 2, 0.05f, 0});
  BallColorSetRecord colours;
  colours.colorSet = COLORSET_POOL;
  renderer->SetBallColors(colours);
  for (int b = 1; b < kBallDisplayCount; ++b) g_BallStates[b].d_status = BALL_OFF_TABLE;
  g_BallStates[0].d_status = BALL_AT_REST;
  g_BallStates[0].d_orient[0] = 1.0;

  CueStick& stick = OpenCue("c100");
  Aim(0.12);
  LookFrom({-9.0f, 6.0f, 7.0f}, {0.0f, 24.0f, -0.5f});
  Cloth();
  world.cues->DrawCurrentShadow(false);
  renderer->DrawBalls();
  world.cues->DrawCurrentStick(false);
  const auto px = Back();
  Save("cue_behind_ball_c100.png", px);
  // The ball's centre shows the ball; just behind it along the aim, the tip.
  const float centre[3] = {0.0f, 20.0f, 0.0f};
  EXPECT_GT(Luma(At(px, centre)), 1200) << "a white ball " << std::hex << At(px, centre);
  float tip[3];
  const float local[3] = {0.0f, 0.0f, -(stick.buttLength + stick.shaftLength) + 0.1f};
  stick.buttTransform.TransformPoint(local, tip);
  EXPECT_GT(tip[1], 21.0f);
  EXPECT_GT(MostUnlike(px, tip, At(px, centre)), 60) << "the tip is not the ball";

  g_RenderBall = nullptr;
  renderer.reset();
  BallD3D::InvalidateSharedObjects();
  BallD3D::ReleaseShaders();
  g_Camera = nullptr;
  SetDirtCacheFolder("");
  std::error_code ec;
  std::filesystem::remove_all(cache, ec);
}

TEST_F(CueOnCloth, EveryGeneratedCueDrawsWithALookOfItsOwn) {
  CueManager& c = *(world.cues = std::make_unique<CueManager>(game.c_str()));
  g_CueManager = &c;
  // Side by side across the cloth, butts towards the camera, each behind a cue ball at z = 0.
  std::vector<int> cues;
  for (int i = 0; i < c.Count(); ++i)
    if (c.GetCueType(i) != CUE_TYPE_SHAFT) cues.push_back(i);
  ASSERT_GE(cues.size(), 10u);
  LookFrom({0.0f, 98.0f, 52.0f}, {0.0f, 36.0f, -1.0f});
  Cloth();
  std::vector<float> x;
  for (size_t k = 0; k < cues.size(); ++k) {
    ASSERT_TRUE(c.LoadModel(cues[k], c.DefaultShaft())) << c.GetCueName(cues[k]);
    CueStick& s = *c.Entry(cues[k]).model;
    x.push_back(-20.0f + 40.0f * float(k) / float(cues.size() - 1));
    g_BallStates[0].d_loc[0] = x.back(), g_BallStates[0].d_loc[2] = 0.0;
    const double aim[3] = {0.0, 0.0, 1.0}, tip[3] = {0.0, 0.0, 1.5};
    s.Place(aim, tip, 0.05, g_BallStates[0], 1.0f, 1.0f);
    s.visible = true;
    s.Draw(false);
  }
  const auto px = Back();
  Save("cue_lineup.png", px);
  // The forearms (a quarter of the butt from the joint) of cues of different
  // prices are told apart by their colours; the UK cues have no wrap.
  std::vector<uint32_t> forearm;
  for (size_t k = 0; k < cues.size(); ++k) {
    CueStick& s = *c.Entry(cues[k]).model;
    const float local[3] = {0.0f, 0.0f, -s.buttLength * 0.8f};
    float p[3];
    s.buttTransform.TransformPoint(local, p);
    forearm.push_back(At(px, p));
  }
  int distinct = 0;
  for (size_t a = 0; a < forearm.size(); ++a) {
    bool unlike = true;
    for (size_t b = 0; b < a; ++b) unlike = unlike && Diff(forearm[a], forearm[b]) > 30;
    distinct += unlike;
  }
  EXPECT_GE(distinct, 5) << "too many cues look alike";

  // Close-ups of the joint and forearm of a snooker cue and a dear pool cue, for a person to look at.
  for (const char* base : {"c153", "c150", "b210"}) {
    const int i = c.FindCue(base);
    ASSERT_GE(i, 0) << base;
    const auto at = std::find(cues.begin(), cues.end(), i);
    ASSERT_NE(at, cues.end());
    CueStick& s = *c.Entry(i).model;
    const float local[3] = {0.0f, 0.0f, -s.buttLength * 0.72f};
    float p[3];
    s.buttTransform.TransformPoint(local, p);
    LookFrom({p[0] - 4.0f, p[1] - 6.0f, p[2] + 5.0f}, {p[0], p[1], p[2]});
    Cloth();
    s.Draw(false);
    Save(std::string("cue_forearm_") + base + ".png", Back());
  }
}

TEST_F(CueOnCloth, PickingFindsBallsBeforePocketsAndNeverAnOffTableBall) {
  auto put = [](int b, double x, double z, uint8_t status) {
    g_BallStates[b].d_loc[0] = x, g_BallStates[b].d_loc[1] = 0.0, g_BallStates[b].d_loc[2] = z;
    g_BallStates[b].d_status = status;
  };
  int sx, sy;
  put(3, 5.0, 30.0, BALL_AT_REST);
  put(7, 22.8, 45.0, BALL_AT_REST);    // on the foot corner pocket
  put(9, -8.0, 36.0, BALL_OFF_TABLE);  // gone, last shown here
  put(16, 10.0, 25.0, 1);              // the ghost-ball slot after the 16 balls
  Screen(5.0, 0.0, 30.0, &sx, &sy);
  EXPECT_EQ(PickBallOrPocket(sx, sy), 3);
  EXPECT_EQ(PickBallOrPocket(sx + 1, sy - 1), 3);
  Screen(22.8, 0.0, 45.0, &sx, &sy);
  EXPECT_EQ(PickBallOrPocket(sx, sy), 7);
  put(7, 0.0, 0.0, BALL_OFF_TABLE);
  EXPECT_EQ(PickBallOrPocket(sx, sy), 23 + 3);
  Screen(-22.8, 0.0, 45.0, &sx, &sy);
  EXPECT_EQ(PickBallOrPocket(sx, sy), 23 + 2);
  Screen(-8.0, 0.0, 36.0, &sx, &sy);
  EXPECT_EQ(PickBallOrPocket(sx, sy), -1);
  Screen(10.0, 0.0, 25.0, &sx, &sy);
  EXPECT_EQ(PickBallOrPocket(sx, sy), -1) << "the ghost ball is no ball";
  // Far from every ball, beside the ball's screen radius.
  Screen(5.0, 0.0, 30.0, &sx, &sy);
  EXPECT_EQ(PickBallOrPocket(sx + 40, sy), -1);
  EXPECT_EQ(PickBallOrPocket(nullptr, sx, sy), -1);
}

// In the running game a pick comes between frames, after the 2-D passes have
// left the display's view matrix at identity: the scene's view still holds.
TEST_F(CueOnCloth, PickingWithTheSceneViewAfterTheTwoDPasses) {
  g_BallStates[3].d_loc[0] = 5.0, g_BallStates[3].d_loc[1] = 0.0, g_BallStates[3].d_loc[2] = 30.0;
  g_BallStates[3].d_status = BALL_AT_REST;
  int ballX, ballY, pocketX, pocketY;
  Screen(5.0, 0.0, 30.0, &ballX, &ballY);
  Screen(-22.8, 0.0, 45.0, &pocketX, &pocketY);
  const Matrix44 scene = *display->GetViewMatrix();
  const Matrix44 identity = Matrix44::Identity();
  display->SetViewMatrix(&identity);
  EXPECT_EQ(PickBallOrPocket(display, scene, ballX, ballY), 3);
  EXPECT_EQ(PickBallOrPocket(display, scene, pocketX, pocketY), 23 + 2);
  EXPECT_EQ(PickBallOrPocket(pocketX, pocketY), -1) << "the display's identity view should miss";
}

}  // namespace
