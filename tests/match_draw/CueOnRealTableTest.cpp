// The cue clearance against a real table's obstacle faces, as the scene
// loader builds them from the table mesh, with the generated cue.
#include <filesystem>
#include <memory>

#include "engine/display/geDisplayD3D.h"
#include "engine/files/geARKMan.h"
#include "match/draw/CueDrawing.h"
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
#include "render/scene/SpecMesh.h"
#include "tests/match_draw/CueSceneFixture.h"
#include "tests/platform/gfx/GfxFixture.h"
#include "tests/support/TestPicture.h"

using namespace cuetest;

namespace {

class CueRealTable : public CueSceneFixture {
 protected:
  void SetUp() override {
    OpenScene("cue table test", kW, kH);
    if (IsSkipped() || HasFatalFailure()) return;
    g_Camera = &camera;
  }
  void TearDown() override {
    g_Camera = nullptr;
    world.cues.reset();
    g_CueManager = nullptr;
    CloseScene();
  }
  // The generated default cue on the loaded table.
  void OpenCue() {
    CueManager& c = *(world.cues = std::make_unique<CueManager>(game.c_str()));
    g_CueManager = &c;
    ASSERT_TRUE(c.SelectCue(c.DefaultPlayCue(), c.DefaultShaft())) << world.log.Text();
  }
  // The cue ball at (x, z), the butt towards (ax, az), level.
  void Aim(double x, double z, double ax, double az, double buttAngle = 0.0) {
    g_BallStates[0].d_loc[0] = x, g_BallStates[0].d_loc[1] = 0.0, g_BallStates[0].d_loc[2] = z;
    GameStroke& s = world.game->h_Stroke;
    const double l = std::hypot(ax, az);
    s.aim[0] = ax / l, s.aim[1] = 0.0, s.aim[2] = az / l;
    s.englishX = s.englishY = 0.0;
    s.stickDistance = 1.5;
    s.buttAngle = s.setButtAngle = buttAngle;
  }
  // The clearance angle for the aim (no balls, the tip offset kept).
  double Clearance() {
    const GameStroke& s = world.game->h_Stroke;
    double record[5] = {s.buttAngle, s.aim[0], s.aim[2], 0.0, 0.0};
    world.clearance->AdjustButtAngle(record, 0.0, nullptr, true);
    return record[0];
  }
  bool Touches(double buttAngle) {
    world.game->h_Stroke.buttAngle = buttAngle;
    return world.clearance->Intersects(false, false);
  }

  // The room, the table and the stick from a camera looking at a table point,
  // as the scene's frame draws them; the stick's two shadows are drawn last
  // here (the scene draws them before the balls and the stick).
  void Picture(const std::string& name, const double at[3], double pitch, double yaw, double distance) {
    CameraView v{};
    std::copy(at, at + 3, v.eye);
    // A turn about the vertical, then the pitch: q = yaw * pitch.
    const double a[4] = {std::cos(yaw / 2), 0.0, std::sin(yaw / 2), 0.0};
    const double b[4] = {-std::cos(pitch / 2), -std::sin(pitch / 2), 0.0, 0.0};
    v.orient[0] = a[0] * b[0] - a[1] * b[1] - a[2] * b[2] - a[3] * b[3];
    v.orient[1] = a[0] * b[1] + a[1] * b[0] + a[2] * b[3] - a[3] * b[2];
    v.orient[2] = a[0] * b[2] - a[1] * b[3] + a[2] * b[0] + a[3] * b[1];
    v.orient[3] = a[0] * b[3] + a[1] * b[2] - a[2] * b[1] + a[3] * b[0];
    v.distance = distance;
    v.centerX = v.centerY = 0.5;
    camera.SetView(v);
    const geRect rect{0, 0, kW, kH};
    display->SetPerspective(45.0f * 0.017453292f, &rect, 1.0f, 3000.0f);
    gfxDevice* dev = display->GetDevice();
    dev->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    dev->BeginScene();
    world.cues->ShowStick(true);
    Draw3DScene();
    world.clearance->SetStickPose(false);
    world.cues->DrawCurrentShadow(false);
    world.cues->DrawCurrentShadow(true);
    dev->EndScene();
    std::vector<uint32_t> px((size_t)kW * kH);
    uint32_t w = 0, h = 0;
    dev->GetBackBufferData(px.data(), (uint32_t)px.size(), &w, &h);
    rhtest::SavePicture(name, px, kW, kH);
  }

  static constexpr int kW = 480, kH = 270;
  Camera camera;
};

TEST_F(CueRealTable, TheStickRisesJustEnoughToClearTheRealRails) {
  for (const char* room : {"Hard Times", "Pub World"}) {
    SCOPED_TRACE(room);
    TableSettings requested;
    ASSERT_EQ(scene->LoadLocation(room, 0, 1, &requested), 0) << world.log.Text();
    ASSERT_GT(CueIntersect::FaceCount(), 50);
    OpenCue();
    const double L = g_TableData.tableLength, W = g_TableData.tableWidth;

    // Wholly over the bed: no rail face is in reach and the stick stays level.
    Aim(0.0, -L + 8.0, 0.0, 1.0);
    EXPECT_EQ(Clearance(), 0.0);
    EXPECT_FALSE(Touches(0.0)) << "nearest " << world.clearance->NearestHit();
    EXPECT_EQ(world.clearance->GetSideFlags(), 0);

    // Near the foot cushion with the butt over the rail: raised, and clear only from there on.
    double previous = 0.0;
    for (double gap : {6.0, 3.0, 1.2}) {
      SCOPED_TRACE(gap);
      Aim(W * 0.3, L - 1.0 - gap, 0.0, 1.0);
      const double angle = Clearance();
      EXPECT_GT(angle, previous) << "closer to the rail needs more elevation";
      EXPECT_LT(angle, 1.0);
      EXPECT_TRUE(world.clearance->GetSideFlags() & 1);
      EXPECT_FALSE(Touches(angle + 0.01)) << "nearest " << world.clearance->NearestHit();
      EXPECT_TRUE(Touches(angle * 0.6)) << "a lower stick would pass through the rail";
      EXPECT_LT(world.clearance->NearestHit(), 50.0);
      previous = angle;
    }
    // Across a long rail, between the side and the corner pocket.
    Aim(W - 2.5, L * 0.5, 1.0, 0.3);
    const double side = Clearance();
    EXPECT_GT(side, 0.05);
    EXPECT_TRUE(world.clearance->GetSideFlags() & (4 | 8));
    EXPECT_FALSE(Touches(side + 0.01));
    EXPECT_TRUE(Touches(0.0));

    // For a person to look at: the cue raised over the foot rail in the room.
    Aim(W * 0.3, L - 4.0, 0.1, 1.0);
    const double over = Clearance();
    world.game->h_Stroke.buttAngle = over;
    const double tip[3] = {0.0, 0.0, 1.5};
    world.cues->PlaceCurrentStick(world.game->h_Stroke.aim, tip, over);
    const double at[3] = {W * 0.3, 0.0, L + 4.0};
    const std::string tag = room[0] == 'H' ? "hardtimes" : "pubworld";
    Picture("cue_room_" + tag + ".png", at, 0.5, 1.5708, 70.0);
    Picture("cue_room_" + tag + "_above.png", at, 1.2, 0.0, 70.0);
    world.cues.reset();
    g_CueManager = nullptr;
  }
}

}  // namespace
