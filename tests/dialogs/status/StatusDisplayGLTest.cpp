// The status display and the prompts drawn by the device display under Xvfb
// over a table the scene renders, in an 8-ball and a snooker match; the frames
// are read back at chosen pixels and saved for a person to look at.
#include <cmath>
#include <filesystem>

#include "dialogs/status/gwCallShot.h"
#include "dialogs/status/gwPlayChoice.h"
#include "dialogs/status/gwSpotPocket.h"
#include "dialogs/status/gwSpotPocketEB.h"
#include "dialogs/status/gwSpotPocketPub.h"
#include "dialogs/status/gwSpotPocketSnooker.h"
#include "dialogs/status/gwStatus.h"
#include "engine/display/geDisplayD3D.h"
#include "engine/files/geARKMan.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/window/rhWindow.h"
#include "render/GameServices.h"
#include "render/LoadScene.h"
#include "render/camera/Camera.h"
#include "render/scene/BumpMesh.h"
#include "render/scene/LMMesh.h"
#include "render/scene/Scene.h"
#include "render/scene/SpecMesh.h"
#include "tests/dialogs/status/StatusTestSupport.h"
#include "tests/platform/gfx/GfxFixture.h"
#include "tests/support/Skip.h"
#include "tests/support/TestPicture.h"

using namespace statustest;
namespace fs = std::filesystem;

namespace {

// Window, viewport, projection and pixel index all use this size. The boxes the test reads are
// fixed pixel positions for it, so another size means measuring them again.
constexpr int kW = 1024, kH = 768;

// Each test gets its own window, display and scene. The raw pointers start null because gtest runs
// TearDown even when an ASSERT or a skip ends SetUp early.
class StatusDisplayGL : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string game = rhtest::BinaryDir() + "/game";
    if (!fs::is_directory(fs::path(game) / "art" / "rooms")) RH_SKIP() << "no built program folder";
    window = rhWindow::Create("status test", kW, kH, false);
    ASSERT_NE(window, nullptr) << "no window (is DISPLAY set / Xvfb running?)";
    display = new geDisplayD3D;
    GE_strcpy_s(display->m_baseFolder, sizeof(display->m_baseFolder), game.c_str());
    ASSERT_EQ(display->Init(window, kW, kH, 32, nullptr), 0) << log.Text();
    PinLoadedLibraries();
    display->m_arkMan->SetBasePath(game.c_str());
    ASSERT_TRUE(LMMesh::CreateShaders(display)) << log.Text();
    ASSERT_TRUE(BumpMesh::CreateShaders(display)) << log.Text();
    ASSERT_TRUE(SpecMesh::CreateShaders(display)) << log.Text();
    scene = new LoadScene(game.c_str());
    scene->SetDisplay(display);
    // No check stands between creating the scene and this call, so TearDown can take a non-null
    // scene to mean that the services are installed.
    InstallGameServices({&log.Logger(), scene});
    // Points at a member of the fixture, so TearDown must clear it before the fixture is
    // destroyed.
    g_Camera = &camera;
    camera.SetDisplay(display);
    camera.SetViewport(0, 0, kW, kH);
    camera.SetFOV(45.0f);
  }
  // Undoes SetUp from the last step back: services, scene, shaders, display, window. The shaders
  // go while their display still exists, and the release calls also run when Init or a
  // CreateShaders failed.
  void TearDown() override {
    g_Camera = nullptr;
    if (scene) RemoveGameServices();
    delete scene;
    if (display) {
      SpecMesh::ReleaseShaders();
      BumpMesh::ReleaseShaders();
      LMMesh::ReleaseShaders();
      display->Term();
      delete display;
    }
    delete window;
  }
  // The table from above the foot rail, then the dialogs over it.
  std::vector<uint32_t> Frame(std::initializer_list<uiDlg*> dialogs, gwStatus* status) {
    CameraView v{};
    const double pitch = 1.0;
    // The half angle of a unit quaternion: a pitch of 1.0 radian, about 57 degrees, gives -0.878
    // and -0.479, whose squares add up to 1. What is not set here stays zero from the braces.
    v.orient[0] = -std::cos(pitch / 2);
    v.orient[1] = -std::sin(pitch / 2);
    v.distance = 120.0;
    v.centerX = v.centerY = 0.5;
    camera.SetView(v);
    const geRect rect{0, 0, kW, kH};
    // Degrees to radians: 45 becomes about 0.785, the same angle as the camera's SetFOV.
    display->SetPerspective(45.0f * 0.017453292f, &rect, 1.0f, 3000.0f);
    gfxDevice* dev = display->GetDevice();
    // Opaque black, so a pixel nothing was drawn on reads as 0 through At; the check that the
    // scene is drawn relies on this.
    dev->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    dev->BeginScene();
    Draw3DScene();
    dev->EndScene();
    // The 3D pass has ended before the projection changes to screen pixels. The dialogs then paint
    // in list order, a later one over an earlier one.
    display->SetScreenProjection(kW, kH, 1.0f, 1.0f, 1.0f);
    display->BeginScene();
    // Prompt frames pass null here, so their bright pixels cannot come from the status panels.
    if (status) status->Paint(false);
    for (uiDlg* d : dialogs) d->OnPaint(&d->GetRect(), false);
    display->EndScene();
    // Starts as zeros: a read-back that wrote nothing would leave a black picture and fail the
    // brightness checks.
    std::vector<uint32_t> px((size_t)kW * kH);
    uint32_t w = 0, h = 0;
    dev->GetBackBufferData(px.data(), (uint32_t)px.size(), &w, &h);
    return px;
  }
  static uint32_t At(const std::vector<uint32_t>& px, int x, int y) {
    // Drops the alpha byte, so opaque black compares equal to 0. Rows are taken as kW pixels long,
    // and x and y are not range checked.
    return px[(size_t)y * kW + x] & 0xFFFFFF;
  }
  // Weights red, green and blue 3:6:1 in whole numbers, giving 0 to 255. White is 255, pure green
  // 153 and pure red 76, so a limit of 180 needs more than one strong channel.
  static int Luma(uint32_t c) { return (((c >> 16) & 255) * 3 + ((c >> 8) & 255) * 6 + (c & 255)) / 10; }
  // The brightest pixel of a box (texts are thin).
  static int Brightest(const std::vector<uint32_t>& px, int x0, int y0, int x1, int y1) {
    // The right and bottom edges are left out. An empty box returns 0 and so fails a "greater
    // than" check.
    int best = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) best = std::max(best, Luma(At(px, x, y)));
    return best;
  }
  // A spotting dialog over the table: saved, its panels and ball cells drawn
  // inside the display and the table still seen around it.
  void SpotShot(const char* name, SpotPocketDlg& dlg) {
    SCOPED_TRACE(name);
    const auto px = Frame({&dlg}, nullptr);
    Save(name, px);
    const geRect& r = dlg.GetScreenRect();
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.right, kW);
    EXPECT_LE(r.bottom, kH);
    // Every shown cell lies inside the dialog and is drawn with a bright ball or glass.
    int cells = 0;
    for (const std::vector<int32_t>* ids : {&dlg.OnTableIds(), &dlg.OffTableIds()})
      for (int32_t id : *ids) {
        // An id of 0 is an entry without a control. Hidden controls are skipped too and do not
        // count as cells.
        uiWnd* w = id ? dlg.GetDlgItem(id) : nullptr;
        if (!w || !w->IsWindowVisible()) continue;
        const geRect& c = w->GetScreenRect();
        EXPECT_TRUE(c.left >= r.left && c.right <= r.right && c.top >= r.top && c.bottom <= r.bottom) << id;
        ++cells;
        // Only the first shown cell is measured for brightness; the others are checked for
        // position alone.
        if (cells == 1) {
          EXPECT_GT(Brightest(px, c.left, c.top, c.right, c.bottom), 120) << "the first cell";
        }
      }
    // Without this, a dialog that showed no cells would pass, as the loop would have checked
    // nothing.
    EXPECT_GT(cells, 1);
  }
  static void Save(const std::string& name, const std::vector<uint32_t>& px) {
    rhtest::SavePicture(name, px, kW, kH);
  }

  rhtest::LogCapture log;
  rhWindow* window = nullptr;
  geDisplayD3D* display = nullptr;
  LoadScene* scene = nullptr;
  Camera camera;
  Inputs in;
  Calls calls;
  rhtest::RecordingDialogsLink dialogs;
};

TEST_F(StatusDisplayGL, EightBallAndSnookerMatchesWithTheirPrompts) {
  // Serves both matches, with ResetPanels after each new record. As a local it is destroyed before
  // TearDown deletes the display.
  gwStatus status;
  ASSERT_TRUE(status.CreateDlg(display, nullptr, nullptr, nullptr));
  status.InitDialog();
  {
    TableSettings requested;
    ASSERT_EQ(scene->LoadLocation(LoadScene::kBuiltInRooms[0], GT_EIGHT_BALL_US2, 1, &requested), 0)
        << log.Text();
    MatchRecord m(GT_EIGHT_BALL_US2);
    // Side 0 has the solids, so the called ball 12 is a stripe for shooter 1. Balls 2, 5 and 11
    // take some of each group off the table.
    m.game.h_GroupOwner = 1;
    m.game.h_GamesWon[0] = 2;
    m.game.h_GamesWon[1] = 1;
    for (int b : {2, 5, 11}) g_BallStates[b].d_status = BALL_OFF_TABLE;
    m.game.h_Shooter = 1;
    m.game.h_CalledBall = 12;
    status.ResetPanels();
    // ShowShotResult is called without arguments, so the result must be in the record first.
    m.game.h_ResultCode = RC_FOUL;
    m.game.h_ResultDetail = 10;
    status.ShowShotResult();
    status.UpdateAll();
    // The tick writes the legend texts, so it must come before the frame is taken.
    status.OnTick(0x380, 1000);
    const auto px = Frame({}, &status);
    Save("status-eight-ball.png", px);
    // The names, the tray and the banner word are drawn bright over the scene.
    EXPECT_GT(Brightest(px, 60, 32, 200, 52), 180) << "player name";
    EXPECT_GT(Brightest(px, 420, 32, 630, 56), 150) << "ball tray";
    EXPECT_GT(Brightest(px, 800, 0, 970, 60), 200) << "banner";
    // The table shows between the panels and the legend.
    const uint32_t mid = At(px, 512, 420);
    EXPECT_NE(mid, 0u) << "the scene is drawn under the display";

    // The play choice after the foul: the bands with the table open between them.
    gwPlayChoice choice;
    ASSERT_TRUE(choice.CreateDlg(display, nullptr, nullptr, nullptr));
    choice.Setup(172, "FOUL - scratch", "You can play the cue ball in place or from the Kitchen.", "In Place",
                 "Kitchen", nullptr, nullptr);
    choice.InitDialog();
    const auto pc = Frame({&choice}, nullptr);
    Save("status-play-choice.png", pc);
    EXPECT_GT(Brightest(pc, 40, 10, 500, 40), 180) << "title";
    EXPECT_GT(Brightest(pc, 820, 690, 1000, 740), 150) << "first answer button";
    // Both frames use the same view, so this pixel keeps its brightness unless the prompt paints
    // over it.
    EXPECT_EQ(Luma(At(pc, 512, 420)), Luma(mid)) << "the table stays visible between the bands";

    // The call-shot prompt with a ball picked.
    gwCallShot call;
    ASSERT_TRUE(call.CreateDlg(display, nullptr, nullptr, nullptr));
    call.Setup(0, -1, -1, true, true, false);
    call.InitDialog();
    call.Pick(12);
    call.Pick(23 + 4);
    const auto cs = Frame({&call}, nullptr);
    Save("status-call-shot.png", cs);
    EXPECT_GT(Brightest(cs, 875, 22, 975, 120), 150) << "the picked ball's picture";

    // The spotting dialogs of the pool and the pub games over the table.
    gwSpotPocket pool;
    ASSERT_TRUE(pool.CreateDlg(display, nullptr, nullptr, nullptr));
    pool.InitDialog();
    SpotShot("spot-pool.png", pool);
    // Only the record's game type changes, before the pub dialog is created; the room and the
    // balls stay those of the 8-ball match.
    m.game.h_GameType = GT_PUB_WORLD;
    gwSpotPocketPub pub;
    ASSERT_TRUE(pub.CreateDlg(display, nullptr, nullptr, nullptr));
    pub.InitDialog();
    SpotShot("spot-pub.png", pub);
  }
  {
    TableSettings requested;
    ASSERT_EQ(scene->LoadLocation(LoadScene::kBuiltInRooms[1], GT_SNOOKER, 1, &requested), 0) << log.Text();
    MatchRecord m(GT_SNOOKER, 22);
    m.game.h_MatchGoal = 3;
    m.game.h_Score[0] = 57;
    m.game.h_Score[1] = 12;
    m.game.h_RunCount = 24;
    m.game.h_CalledBall = 6;
    // Balls 7 to 21 are the reds, so seven of the fifteen are gone and eight remain. The called
    // ball 6 is the black.
    for (int b : {7, 8, 9, 10, 11, 12, 13}) g_BallStates[b].d_status = BALL_OFF_TABLE;
    status.ResetPanels();
    m.game.h_ResultCode = RC_TURN_PASSED;
    status.ShowShotResult();
    const auto px = Frame({}, &status);
    Save("status-snooker.png", px);
    EXPECT_GT(Brightest(px, 295, 28, 330, 52), 150) << "points";
    EXPECT_GT(Brightest(px, 420, 32, 630, 140), 150) << "snooker tray";

    gwSpotPocketSnooker spot;
    ASSERT_TRUE(spot.CreateDlg(display, nullptr, nullptr, nullptr));
    spot.InitDialog();
    SpotShot("spot-snooker.png", spot);
    m.game.h_GameType = GT_ENGLISH_BILLIARDS;
    // The snooker record is reused, so its count of 22 has to be brought down to three by hand
    // before the dialog is created.
    m.game.h_BallCount = 3;
    gwSpotPocketEB eb;
    ASSERT_TRUE(eb.CreateDlg(display, nullptr, nullptr, nullptr));
    eb.InitDialog();
    SpotShot("spot-english-billiards.png", eb);
  }
}

}  // namespace
