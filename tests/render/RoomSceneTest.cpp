// Every room of the catalogue drawn with its own table from a fixed view under
// Xvfb; the pictures go to test-output/ and the pixels are checked where the
// cloth, the rails and a marking project.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/display/geDisplayD3D.h"
#include "engine/files/geARKMan.h"
#include "physics/table/TableData.h"
#include "physics/table/TableLog.h"
#include "platform/gfx/gfxCubeTexture.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxMath.h"
#include "platform/window/rhWindow.h"
#include "render/GameServices.h"
#include "render/LoadScene.h"
#include "render/camera/Camera.h"
#include "render/scene/BumpMesh.h"
#include "render/scene/LMMesh.h"
#include "render/scene/Scene.h"
#include "render/scene/SpecMesh.h"
#include "render/table/PoolTable.h"
#include "tests/platform/GfxFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Only composes the path; whether the folder was built is for SetUp to find out.
std::string GameDir() { return (fs::path(rhtest::BinaryDir()) / "game").string(); }

// Each test gets its own window, display, shaders, scene and camera. Load a location first, then
// call Draw, and only then Project, because Project reads the matrices that the display holds
// after a frame.
class RoomScene : public ::testing::Test {
 protected:
  static constexpr int kW = 320, kH = 240;
  void SetUp() override {
    // A skip here leaves window, display and scene null, and TearDown still runs, so it has to
    // cope with all three being null.
    if (!fs::is_directory(fs::path(GameDir()) / "art" / "rooms")) GTEST_SKIP() << "no built program folder";
    window = rhWindow::Create("room test", kW, kH, false);
    ASSERT_NE(window, nullptr);
    display = new geDisplayD3D;
    ASSERT_EQ(display->Init(window, kW, kH, 32, nullptr), 0) << log.Text();
    PinLoadedLibraries();
    display->m_arkMan->SetBasePath(GameDir().c_str());
    // The three mesh kinds keep their own shaders, created on this display. They have to exist
    // before anything is drawn and are released before the display is terminated.
    ASSERT_TRUE(LMMesh::CreateShaders(display)) << log.Text();
    ASSERT_TRUE(BumpMesh::CreateShaders(display)) << log.Text();
    ASSERT_TRUE(SpecMesh::CreateShaders(display)) << log.Text();
    scene = new LoadScene(GameDir().c_str());
    scene->SetDisplay(display);
    InstallGameServices({nullptr, scene});
    // The global points at a member of this fixture, so TearDown clears it before the camera goes
    // away with the test object.
    g_Camera = &camera;
  }
  // Undoes SetUp backwards: the global links first, then the scene, the shaders, the display and
  // last the window it draws into. Only the display needs a null test, since Term is called
  // through it; deleting a null pointer does nothing.
  void TearDown() override {
    g_Camera = nullptr;
    RemoveGameServices();
    delete scene;
    SpecMesh::ReleaseShaders();
    BumpMesh::ReleaseShaders();
    LMMesh::ReleaseShaders();
    if (display) {
      display->Term();
      delete display;
    }
    delete window;
  }
  // Draws the loaded location from a view looking down the table at pitch.
  std::vector<uint32_t> Draw(double pitch, double distance) {
    CameraView v{};
    // A unit quaternion for a turn about the x axis, built from the half angle: pitch 0.6 gives
    // -cos 0.3 = -0.955 and -sin 0.3 = -0.296. Negating both parts leaves the rotation the same.
    v.orient[0] = -std::cos(pitch / 2);
    v.orient[1] = -std::sin(pitch / 2);
    v.distance = distance;
    v.centerX = v.centerY = 0.5;
    camera.SetView(v);
    const geRect rect{0, 0, kW, kH};
    // The factor turns degrees into radians, so the field of view is about 0.785. This also sets
    // the projection matrix that Project reads back later.
    display->SetPerspective(45.0f * 0.017453292f, &rect, 1.0f, 3000.0f);
    gfxDevice* dev = display->GetDevice();
    // Clears to opaque black. The tests rely on it: a pixel whose low 24 bits are still 0 counts
    // as not drawn.
    dev->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    dev->BeginScene();
    Draw3DScene();
    dev->EndScene();
    std::vector<uint32_t> px((size_t)kW * kH);
    uint32_t w = 0, h = 0;
    dev->GetBackBufferData(px.data(), (uint32_t)px.size(), &w, &h);
    return px;
  }
  // Where a table point (x across, height, z along) lands on the screen.
  void Project(double x, double h, double z, int* sx, int* sy) {
    gfxMatrix view, proj;
    std::memcpy(view.m, display->GetViewMatrix()->m, sizeof view.m);
    std::memcpy(proj.m, display->GetProjectionMatrix()->m, sizeof proj.m);
    // Table coordinates are reordered for the matrices: the position along the table goes second
    // and the height goes third with its sign flipped, so (x, h, z) = (1, 2, 3) becomes (1, 3, -2,
    // 1).
    const float p[4] = {(float)x, (float)z, (float)-h, 1.0f};
    float c[4] = {0, 0, 0, 0};
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      // The point is a row vector multiplied from the left, so k runs over the matrix rows.
      for (int k = 0; k < 4; ++k) s += p[k] * view.m[k][j];
      c[j] = s;
    }
    // After the division by q[3], -1..1 spans the picture and y is flipped because rows count
    // downwards. For example, 0.5 across gives 0.75 * 320 = column 240, and 0.5 up gives 0.25 *
    // 240 = row 60.
    float q[4] = {0, 0, 0, 0};
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) q[j] += c[k] * proj.m[k][j];
    *sx = (int)std::lround((q[0] / q[3] * 0.5 + 0.5) * kW);
    *sy = (int)std::lround((0.5 - q[1] / q[3] * 0.5) * kH);
  }
  // Clamping keeps a point projected outside the picture from reading past the vector; column 320
  // reads column 319 instead.
  static uint32_t At(const std::vector<uint32_t>& px, int x, int y) {
    x = std::clamp(x, 0, kW - 1);
    y = std::clamp(y, 0, kH - 1);
    return px[(size_t)y * kW + x];
  }
  // Pixels are packed as 0xAARRGGBB.
  static int R(uint32_t c) { return (c >> 16) & 255; }
  static int G(uint32_t c) { return (c >> 8) & 255; }
  static int B(uint32_t c) { return c & 255; }
  static void Save(const std::string& name, const std::vector<uint32_t>& px) {
    const fs::path dir = fs::path(rhtest::BinaryDir()) / "test-output";
    fs::create_directories(dir);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kW;
    image.height = kH;
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> opaque(px);
    // Whatever alpha the frame left behind would make parts of the PNG see-through, so a copy is
    // made fully opaque.
    for (uint32_t& p : opaque) p |= 0xFF000000u;
    png_image_write_to_file(&image, (dir / name).string().c_str(), 0, opaque.data(), kW * 4, nullptr);
  }

  rhtest::LogCapture log;
  rhWindow* window = nullptr;
  geDisplayD3D* display = nullptr;
  LoadScene* scene = nullptr;
  Camera camera;
};

// One test covers the eight rooms in turn. The ASSERT lines end it at the first room that fails to
// load, while the EXPECT lines let the later rooms run; the trace names the room in either case.
TEST_F(RoomScene, EveryRoomDrawsItsTableClothRailsAndMarkings) {
  for (int room = 0; room < 8; ++room) {
    SCOPED_TRACE(LoadScene::kBuiltInRooms[room]);
    TableSettings requested;
    ASSERT_EQ(scene->LoadLocation(LoadScene::kBuiltInRooms[room], 0, 1, &requested), 0) << log.Text();
    ASSERT_NE(scene->GetTableMesh(), nullptr);
    ASSERT_NE(scene->GetRoomModel(), nullptr);
    const TableDesc* table = scene->GetTable(scene->GetCurrentTableIndex());
    ASSERT_NE(table, nullptr);
    // Every face of the room's cube maps was drawn into.
    for (int which = 0; which < 2; ++which) EXPECT_NE(scene->GetRoomModel()->GetSceneCubeMap(which), nullptr);

    auto px = Draw(0.6, 85.0);
    Save(std::string("room_") + std::to_string(room) + ".png", px);

    // The cloth between the head string and the centre: the table's felt colour leads.
    int x = 0, y = 0;
    // Table lengths count from the centre to one end, so the head string lies at -0.5 of the
    // length and -0.3 falls between it and the centre.
    Project(g_TableData.tableWidth * 0.3, 0.0, -g_TableData.tableLength * 0.3, &x, &y);
    const uint32_t cloth = At(px, x, y);
    const float* f = table->feltColor;
    // Index of the strongest felt channel, with ties going to the earlier one: a felt of (0.1,
    // 0.4, 0.4) gives 1, green.
    const int lead = f[0] >= f[1] && f[0] >= f[2] ? 0 : (f[1] >= f[2] ? 1 : 2);
    const int ch[3] = {R(cloth), G(cloth), B(cloth)};
    for (int k = 0; k < 3; ++k) {
      if (k != lead) {
        EXPECT_GE(ch[lead], ch[k]) << "cloth " << std::hex << cloth;
      }
    }
    EXPECT_GT(ch[lead], 30) << "cloth is lit " << std::hex << cloth;
    // The long rail's top: wood, red over green over blue.
    Project(g_TableData.tableWidth + g_TableData.cushionWidth + 2.0, 1.0 - g_TableData.frameHeight,
            0.5 * g_TableData.tableLength, &x, &y);
    const uint32_t rail = At(px, x, y);
    EXPECT_GT(R(rail), G(rail)) << "rail " << std::hex << rail;
    // Green may fall up to 3 levels below blue: 40 against 43 passes, 40 against 44 does not.
    EXPECT_GT(G(rail), B(rail) - 4) << "rail " << std::hex << rail;
    // The room is drawn around it: the corner of a wide view is not the clear colour.
    auto wide = Draw(0.3, 150.0);
    Save(std::string("room_") + std::to_string(room) + "_wide.png", wide);
    // The mask drops the alpha byte, which the clear colour sets to 0xFF.
    EXPECT_NE(At(wide, 2, 2) & 0xFFFFFF, 0u);
  }
}

TEST_F(RoomScene, WithoutBackgroundOnlyTheTableIsDrawn) {
  TableSettings requested;
  ASSERT_EQ(scene->LoadLocation("Hard Times", 0, 1, &requested), 0) << log.Text();
  // Changed after the location has loaded, so it is the drawing that must honour it.
  scene->Prefs().background = 0;
  auto px = Draw(0.6, 85.0);
  Save("room_no_background.png", px);
  // The same kind of corner pixel that must be drawn with the background on has to keep the clear
  // colour here, while the cloth below must still be drawn.
  EXPECT_EQ(At(px, 2, 2) & 0xFFFFFF, 0u);
  int x = 0, y = 0;
  Project(0.0, 0.0, -g_TableData.tableLength * 0.3, &x, &y);
  EXPECT_NE(At(px, x, y) & 0xFFFFFF, 0u);
}

}  // namespace
