// Every room of the catalogue drawn with its own table from a fixed view under
// Xvfb; the pictures go to test-output/ and the pixels are checked where the
// cloth, the rails and a marking project.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/display/geDisplayD3D.h"
#include "engine/files/geARKMan.h"
#include "engine/files/geFile.h"
#include "engine/image/geImageLevels.h"
#include "engine/image/geTexture.h"
#include "match/aids/TrackingLines.h"
#include "match/game/BallDisplayState.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "physics/table/TableData.h"
#include "physics/table/TableLog.h"
#include "physics/table/TableParameters.h"
#include "platform/gfx/gfxBaseTexture.h"
#include "platform/gfx/gfxCubeTexture.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxMath.h"
#include "platform/gfx/gfxTexture.h"
#include "platform/window/rhWindow.h"
#include "render/GameServices.h"
#include "render/LoadScene.h"
#include "render/SceneServices.h"
#include "render/balls/DirtMaps.h"
#include "render/balls/TRenderBall.h"
#include "render/camera/Camera.h"
#include "render/camera/ViewControl.h"
#include "render/scene/BallRendererLink.h"
#include "render/scene/BumpMesh.h"
#include "render/scene/LMMesh.h"
#include "render/scene/MeshFactory.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneMatchLink.h"
#include "render/scene/SpecMesh.h"
#include "render/table/PocketData.h"
#include "render/table/PoolTable.h"
#include "render/table/PoolTableBed.h"
#include "render/table/TableGraphics.h"
#include "tests/physics/TableTestSupport.h"
#include "tests/platform/gfx/GfxFixture.h"
#include "tests/render/RoomSceneFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

namespace {

class RoomScene : public roomscene::RoomSceneFixture {};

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
    EXPECT_NE(scene->GetRoomModel()->GetSceneCubeMap(), nullptr);
    Rack(table->tableType == TABLE_SNOOKER);

    auto px = Draw(0.6, 85.0);
    Save(std::string("room_") + std::to_string(room) + ".png", px);
    // Drawn with the alpha test on, only the parts whose texture has
    // see-through texels are drawn by a program that discards by it (a
    // discard costs the rasteriser its early depth test).
    {
      Scene* model = scene->GetRoomModel();
      int parts = 0, seeThrough = 0;
      for (int si = 0; si < model->SubmeshCount(); ++si)
        for (gePart& part : model->Submesh(si).parts) {
          if (part.indexCount == 0 || !part.material) continue;
          ++parts;
          geTexture* t = part.textures[GE_SLOT_DIFFUSE];
          gfxBaseTexture* dt = t && display->PrepareTexture(t) ? geDisplayD3D::DeviceTexture(t) : nullptr;
          seeThrough += !dt || dt->MinAlpha() <= 8 ? 1 : 0;
        }
      gfxDevice* dev = display->GetDevice();
      dev->BeginScene();
      const uint32_t tested = dev->GetAlphaTestedDrawCount(), draws = dev->GetDrawCallCount();
      model->DrawRoom();
      EXPECT_EQ(dev->GetDrawCallCount() - draws, (uint32_t)parts);
      EXPECT_EQ(dev->GetAlphaTestedDrawCount() - tested, (uint32_t)seeThrough) << parts << " parts";
      EXPECT_LT(seeThrough, parts / 2);
      dev->EndScene();
    }

    // The cloth of the bed and the cushions names its relief map for its
    // colour too: its grey lies in the map's alpha, read with the relief.
    {
      PoolTable* top = scene->GetTableMesh();
      int cloth = 0;
      for (geMesh* mesh : {static_cast<geMesh*>(top), static_cast<geMesh*>(top->Bed())}) {
        ASSERT_NE(mesh, nullptr);
        for (int si = 0; si < mesh->SubmeshCount(); ++si)
          for (gePart& part : mesh->Submesh(si).parts) {
            const char* name = part.materialName;
            if (!name ||
                (std::strncmp(name, "Rail_Bumper", 11) != 0 && std::strncmp(name, "Table_Bed", 9) != 0))
              continue;
            ++cloth;
            EXPECT_EQ(part.textures[GE_SLOT_DIFFUSE], part.textures[GE_SLOT_BUMP]) << name;
            geTexture* t = part.textures[GE_SLOT_BUMP];
            gfxBaseTexture* dt = t && display->PrepareTexture(t) ? geDisplayD3D::DeviceTexture(t) : nullptr;
            ASSERT_NE(dt, nullptr) << name;
            EXPECT_LT(dt->MinAlpha(), 200) << name << ": the cloth's grey";
          }
      }
      EXPECT_GE(cloth, 3) << "the cushions, the open bed and its edge";
    }

    // The cloth between the head string and the centre: the table's felt colour leads.
    int x = 0, y = 0;
    Project(g_TableData.tableWidth * 0.3, 0.0, -g_TableData.tableLength * 0.3, &x, &y);
    const uint32_t cloth = At(px, x, y);
    const float* f = table->feltColor;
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
    EXPECT_GT(G(rail), B(rail) - 4) << "rail " << std::hex << rail;
    // The rack: the cue ball whitish, the apex ball in its colour (the pool 1
    // yellow, a snooker red), each where its centre projects.
    const bool snooker = table->tableType == TABLE_SNOOKER;
    const int apex = snooker ? 7 : 1;
    auto ballPixel = [&](const std::vector<uint32_t>& image, int ball) {
      const double* p = g_BallStates[ball].d_loc;
      Project(p[0], -p[1], p[2], &x, &y);
      return At(image, x, y);
    };
    const uint32_t cue = ballPixel(px, 0), first = ballPixel(px, apex);
    EXPECT_GT(std::min({R(cue), G(cue), B(cue)}), 70) << "cue ball " << std::hex << cue;
    EXPECT_LT(std::max({R(cue), G(cue), B(cue)}) - std::min({R(cue), G(cue), B(cue)}), 60)
        << "cue ball " << std::hex << cue;
    if (snooker) {
      EXPECT_GT(R(first), G(first) + 40) << "red " << std::hex << first;
    } else {
      EXPECT_GT(std::min(R(first), G(first)), B(first) + 40) << "the 1 " << std::hex << first;
    }
    // From above the cue ball: its shadow darkens the ring of cloth round it,
    // against the same view drawn without the balls.
    Look(M_PI / 2 - 0.01, 14.0, g_BallStates[0].d_loc[0], g_BallStates[0].d_loc[2]);
    const auto close = DrawFrame();
    Save(std::string("room_") + std::to_string(room) + "_cue_ball.png", close);
    SetBallRendererLink(nullptr);
    const auto bare = DrawFrame();
    SetBallRendererLink(g_RenderBall);
    auto ring = [&](const std::vector<uint32_t>& image) {
      int sum = 0;
      for (int a = 0; a < 8; ++a) {
        Project(g_BallStates[0].d_loc[0] + 1.3 * std::cos(a * M_PI / 4), -1.0,
                g_BallStates[0].d_loc[2] + 1.3 * std::sin(a * M_PI / 4), &x, &y);
        const uint32_t c = At(image, x, y);
        sum += R(c) + G(c) + B(c);
      }
      return sum / 8;
    };
    EXPECT_LT(ring(close), ring(bare) * 0.85) << "a shadow round the cue ball";
    // The head string crosses the view where the table data puts it: it stands
    // out from the cloth a radius behind it far more than plain cloth does.
    if (!snooker) {
      auto level = [&](double z, int dy) {
        Project(g_BallStates[0].d_loc[0], -1.0, z, &x, &y);
        const uint32_t c = At(close, x, y + dy);
        return R(c) + G(c) + B(c);
      };
      const double head = -g_TableData.tableLength / 2;
      int line = 0;
      for (int dy = -1; dy <= 1; ++dy)
        line = std::max(line, std::abs(level(head, dy) - level(head - 1.0, 0)));
      const int plain = std::abs(level(head + 1.0, 0) - level(head + 2.0, 0));
      EXPECT_GT(line, 30) << "the head string";
      EXPECT_GT(line, 2 * plain) << "the head string against plain cloth";
    }
    // The room is drawn around it: the corner of a wide view is not the clear colour.
    auto wide = Draw(0.3, 150.0);
    Save(std::string("room_") + std::to_string(room) + "_wide.png", wide);
    EXPECT_NE(At(wide, 2, 2) & 0xFFFFFF, 0u);
  }
}

TEST_F(RoomScene, WithoutBackgroundOnlyTheTableIsDrawn) {
  TableSettings requested;
  SceneMatchLink link;
  EXPECT_FALSE(link.IsTableLoaded());
  EXPECT_EQ(link.MaxViewDistance(), 300.0);
  ASSERT_EQ(scene->LoadLocation("Hard Times", 0, 1, &requested), 0) << log.Text();
  EXPECT_TRUE(link.IsTableLoaded());
  EXPECT_FLOAT_EQ((float)link.MaxViewDistance(), scene->GetRoom(4)->zoomLimit);
  // Loading the same location again only refreshes it.
  EXPECT_EQ(scene->LoadLocation("Hard Times", 0, 0, &requested), 1);
  scene->Prefs().background = 0;
  auto px = Draw(0.6, 85.0);
  Save("room_no_background.png", px);
  EXPECT_EQ(At(px, 2, 2) & 0xFFFFFF, 0u);
  int x = 0, y = 0;
  Project(0.0, 0.0, -g_TableData.tableLength * 0.3, &x, &y);
  EXPECT_NE(At(px, x, y) & 0xFFFFFF, 0u);
}

// The call-shot prompt's picks go to the program's picker with the view the
// scene was drawn with (the 2-D passes reset the display's own afterwards);
// its pocket marker is placed at the pocket and shown, then hidden.
TEST_F(RoomScene, PicksReachThePickerWithTheDrawnViewAndMarkersShow) {
  TableSettings requested;
  SceneMatchLink link;
  ASSERT_EQ(scene->LoadLocation("Garage", 0, 1, &requested), 0) << log.Text();
  Draw(0.6, 85.0);
  const Matrix44 drawn = *display->GetViewMatrix();
  const Matrix44 identity = Matrix44::Identity();
  display->SetViewMatrix(&identity);
  EXPECT_EQ(link.PickBallOrPocket(10, 20), -1) << "no picker given";
  static Matrix44 seen;
  static int seenX, seenY;
  SceneMatchLink::SetPicker([](const Matrix44& view, int x, int y) {
    seen = view, seenX = x, seenY = y;
    return 23 + 2;
  });
  EXPECT_EQ(link.PickBallOrPocket(10, 20), 23 + 2);
  SceneMatchLink::SetPicker(nullptr);
  EXPECT_EQ(std::memcmp(seen.m, drawn.m, sizeof seen.m), 0)
      << "the picker had another view than the drawn one";
  EXPECT_EQ(seenX, 10);
  EXPECT_EQ(seenY, 20);

  double x = 0, z = 0;
  ASSERT_TRUE(link.PocketAimPoint(2, &x, &z));
  EXPECT_EQ(x, g_TableData.pocketCenters[2].x);
  EXPECT_EQ(z, g_TableData.pocketCenters[2].z);
  EXPECT_FALSE(link.PocketAimPoint(6, &x, &z));
  geMeshDX* marker = scene->GetPocketPick();
  ASSERT_NE(marker, nullptr);
  link.ShowPickMarker(1, true, x, z);
  EXPECT_TRUE(marker->m_visible);
  EXPECT_TRUE(marker->m_useMeshTransform);
  EXPECT_FLOAT_EQ(marker->m_transform.m[3][0], (float)x);
  EXPECT_FLOAT_EQ(marker->m_transform.m[3][1], (float)z);
  // Seen from above the head of the table, the marked pocket shows its ring
  // (lying flat at the balls' centres, opaque: the scene draws the picks'
  // opaque parts); and so does a marked ball.
  Look(0.9, 70.0);
  const auto marked = DrawFrame();
  link.ShowPickMarker(1, false, 0, 0);
  EXPECT_FALSE(marker->m_visible);
  const auto plain = DrawFrame();
  Save("pocket_marked.png", marked);
  int px = 0, py = 0;
  Project(x, 0.0, z, &px, &py);
  int differ = 0;
  for (int dy = -30; dy <= 30; ++dy)
    for (int dx = -30; dx <= 30; ++dx)
      differ += At(marked, px + dx, py + dy) != At(plain, px + dx, py + dy) ? 1 : 0;
  EXPECT_GT(differ, 40) << "the pocket's ring is not seen at " << px << ", " << py;
  link.ShowPickMarker(0, true, 5.0, 10.0);
  const auto ball = DrawFrame();
  link.ShowPickMarker(0, false, 0, 0);
  Save("ball_marked.png", ball);
  Project(5.0, 0.0, 10.0, &px, &py);
  differ = 0;
  for (int dy = -30; dy <= 30; ++dy)
    for (int dx = -30; dx <= 30; ++dx)
      differ += At(ball, px + dx, py + dy) != At(plain, px + dx, py + dy) ? 1 : 0;
  EXPECT_GT(differ, 15) << "the ball's ring is not seen at " << px << ", " << py;
}

// The generated pool tables against the physics and the pocket setting: the
// cushion noses on the cushion lines, the openings as the table data has them,
// every pocket code tagged, and a pocket change that moves the tagged
// vertices by their offsets and back to the identical mesh.
TEST_F(RoomScene, GeneratedTablesAgreeWithThePhysicsAndChangeTheirPockets) {
  tabletest::LogLines().clear();
  SetTableLogSink(tabletest::CaptureLog);
  TableSettings first;
  ASSERT_EQ(scene->LoadLocation("Garage", 0, 1, &first), 0) << log.Text();
  for (const char* name : {"Garage", "HawgPen", "PitStop", "VadeRaviviv", "HardTimes", "BeachHouse"}) {
    for (int variant = 0; variant < 7; ++variant) {
      SCOPED_TRACE(testing::Message() << name << " variant " << variant);
      TableSettings requested;
      requested.SetName(name);
      requested.tableChoice = TABLE_CHOICE_CUSTOM;
      requested.pocketWidth = variant;
      ASSERT_EQ(scene->ChangeTable(&requested), 0);
      PoolTable* mesh = scene->GetTableMesh();
      ASSERT_NE(mesh, nullptr);
      ASSERT_NE(g_PocketData, nullptr);
      ASSERT_NE(g_TableGraphics, nullptr);
      const double W = g_TableData.tableWidth, L = g_TableData.tableLength;
      const double sm = g_TableData.baseSidePocketMouth, cm = g_TableData.baseCornerPocketMouth;
      const double inch = g_TableData.inchesPerRadius;
      // Cushion noses and mouths, read from the collected cushion triangles.
      double longNose = 1e9, endNose = 1e9, sideUp = 1e9, sideDown = -1e9, cornerLong = 0, cornerEnd = 0;
      for (const TablePoly& poly : g_TableGraphics->CushionPolys())
        for (int k = 0; k < 3; ++k) {
          double v[3];
          mesh->GetPolyVertex(poly, k, v);
          const double ax = std::fabs(v[0]), az = std::fabs(v[2]);
          if (az < L - cm - 0.1 && ax > W / 2) longNose = std::min(longNose, ax);
          if (ax < W - cm - 0.1) endNose = std::min(endNose, az);
          if (std::fabs(ax - W) < 1e-3) {
            if (v[2] > 0) sideUp = std::min(sideUp, v[2]);
            if (v[2] < 0) sideDown = std::max(sideDown, v[2]);
            cornerLong = std::max(cornerLong, az);
          }
          if (std::fabs(az - L) < 1e-3) cornerEnd = std::max(cornerEnd, ax);
        }
      EXPECT_NEAR(longNose, W, 1e-3);
      EXPECT_NEAR(endNose, L, 1e-3);
      EXPECT_NEAR((sideUp - sideDown) * inch, 2 * sm * inch, 0.05);
      EXPECT_NEAR((L - cornerLong) * inch, cm * inch, 0.05);
      EXPECT_NEAR((W - cornerEnd) * inch, cm * inch, 0.05);

      std::set<int> codes;
      for (const PocketPoint& p : g_PocketData->Points()) codes.insert(p.code);
      for (int code = 11; code <= 22; ++code) EXPECT_TRUE(codes.count(code)) << "code " << code;

      geSubmesh& sm0 = mesh->Submesh(0);
      const std::vector<uint8_t> before = sm0.vertices;
      const PocketSizes base = g_PocketData->Applied();
      const PocketSizes narrower{base.cornerThroat - 0.2, base.cornerMouth - 0.3, base.sideThroat - 0.15,
                                 base.sideMouth - 0.25};
      g_PocketData->ApplySizes(g_TableData.tableType, narrower);
      EXPECT_TRUE(tabletest::Logged("Changing pockets..."));
      const int stride = mesh->StrideOf(sm0);
      for (const PocketPoint& p : g_PocketData->Points()) {
        const float* v = reinterpret_cast<const float*>(sm0.vertices.data() + (size_t)p.vertex * stride);
        const double want = (p.axis == 1 ? p.copy[2] : p.copy[0]) + g_PocketData->OffsetFor(p.code, narrower);
        EXPECT_NEAR(p.axis == 1 ? v[1] : v[0], want, 1e-4) << "code " << p.code;
      }
      EXPECT_NE(sm0.vertices, before);
      tabletest::LogLines().clear();
      g_PocketData->ApplySizes(g_TableData.tableType, narrower);
      EXPECT_TRUE(tabletest::Logged("Pockets the same, initializing table graphics..."));
      g_PocketData->ApplySizes(g_TableData.tableType, base);
      EXPECT_EQ(sm0.vertices, before);  // back to the loaded mesh exactly
    }
  }
  // Snooker and billiards tables keep their pockets whatever the setting.
  TableSettings snooker;
  snooker.SetName("VovaRazova");
  ASSERT_EQ(scene->ChangeTable(&snooker), 0);
  const std::vector<uint8_t> before = scene->GetTableMesh()->Submesh(0).vertices;
  const PocketSizes base = g_PocketData->Applied();
  for (int32_t type : {TABLE_SNOOKER, TABLE_BILLIARDS}) {
    tabletest::LogLines().clear();
    g_PocketData->ApplySizes(
        type, {base.cornerThroat - 0.3, base.cornerMouth - 0.3, base.sideThroat, base.sideMouth});
    EXPECT_TRUE(tabletest::Logged("Snooker & Billiards, no pocket change..."));
    EXPECT_EQ(scene->GetTableMesh()->Submesh(0).vertices, before);
  }
  SetTableLogSink(nullptr);
}

TEST_F(RoomScene, TheMeshFactoryMakesTheClassOfTheFilesVertexType) {
  MeshFactory factory(display);
  struct Case {
    const char* file;
    bool made;
  };
  // Extensions: ".dae" in any case, ".sdx" and ".ase" exactly.
  for (const Case& c : {Case{"TableDot.DAE", true}, Case{"TableDot.dae", true}, Case{"TableDot.SDX", false},
                        Case{"TableDot", false}, Case{"TableDot.obj", false}, Case{"Missing.dae", false}}) {
    geMeshDX* m = factory.CreateInstance(c.file, "art/tables", "Garage.ark", MeshFactory::kAnyVertexType, 1,
                                         1, 1.0f, nullptr);
    EXPECT_EQ(m != nullptr, c.made) << c.file;
    if (m) {
      EXPECT_NE(dynamic_cast<SpecMesh*>(m), nullptr) << c.file;  // the marker is of vertex type 0
    }
    delete m;
  }
  // An expected type that differs from the file's: logged, and the expected class is made.
  geMeshDX* lm = factory.CreateInstance("TableDot.dae", "art/tables", "Garage.ark", 4, 1, 1, 1.0f, nullptr);
  EXPECT_NE(dynamic_cast<LMMesh*>(lm), nullptr);
  EXPECT_TRUE(
      log.Contains("MeshFactory::CreateInstance - mesh read not of expected type, read = 0, expected = 4"));
  delete lm;
  // The bump table top is of type 7.
  geMeshDX* top = factory.CreateInstance("Garage_TableTop_Normal.dae", "art/tables", "Garage.ark",
                                         MeshFactory::kAnyVertexType, 1, 1, 1.0f, nullptr);
  EXPECT_NE(dynamic_cast<BumpMesh*>(top), nullptr);
  delete top;
  for (int type : {0, 3, 4, 7, 8, 1, 5, 6, 2, 9}) {
    geMeshDX* m = factory.AllocMesh(type, 0, "m");
    const bool spec = dynamic_cast<SpecMesh*>(m) != nullptr, lmm = dynamic_cast<LMMesh*>(m) != nullptr,
               bump = dynamic_cast<BumpMesh*>(m) != nullptr;
    EXPECT_EQ(spec, type == 0) << type;
    EXPECT_EQ(lmm, type == 3 || type == 4) << type;
    EXPECT_EQ(bump, type == 7 || type == 8) << type;
    delete m;
  }
  EXPECT_TRUE(log.Contains("MeshFactory::AllocMesh - Whut Whoa - mesh m unknow vertext type = 2"));
  EXPECT_TRUE(log.Contains("MeshFactory::AllocMesh - Whut Whoa - mesh m unknow vertext type = 9"));
  EXPECT_FALSE(log.Contains("unknow vertext type = 5"));
}

}  // namespace

// The program's device cycle: everything invalidated and the shaders released
// (a lost device), then made again; the same view draws the same picture, and
// the balls sample the room's new cube maps, not the released ones.
TEST_F(RoomScene, TheSceneComesBackAfterTheDeviceCycle) {
  TableSettings requested;
  ASSERT_EQ(scene->LoadLocation("Garage", 0, 1, &requested), 0) << log.Text();
  Rack(false);
  const auto before = Draw(0.6, 85.0);
  InvalidateSceneRenderer();
  ReleaseSceneShaders();
  EXPECT_EQ(scene->GetRoomModel()->GetSceneCubeMap(), nullptr);
  // Drawing with the device objects gone shows nothing of the meshes and does not crash.
  Draw(0.6, 85.0);
  ASSERT_TRUE(CreateSceneShaders());
  RestoreSceneRenderer();
  EXPECT_NE(scene->GetRoomModel()->GetSceneCubeMap(), nullptr);
  const auto after = Draw(0.6, 85.0);
  Save("room_after_device_cycle.png", after);
  int differ = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    const uint32_t a = before[i], b = after[i];
    if (std::abs(R(a) - R(b)) > 8 || std::abs(G(a) - G(b)) > 8 || std::abs(B(a) - B(b)) > 8) ++differ;
  }
  EXPECT_LT(differ, (int)before.size() / 100) << "pixels that changed over the cycle";
}

// The room's one map: the balls read its level 0, the bump meshes its
// mipmaps, each level the box average of the level above, down to 1 x 1. The
// specular map is gone once the balls' combined map holds it.
TEST_F(RoomScene, TheSceneCubeMapHasBoxFilteredLevelsAndTheSpecularMapGoesIntoTheBallMap) {
  TableSettings requested;
  ASSERT_EQ(scene->LoadLocation("Garage", 0, 1, &requested), 0) << log.Text();
  gfxCubeTexture* b = scene->GetRoomModel()->GetSceneCubeMap();
  ASSERT_NE(b, nullptr);
  EXPECT_NE(scene->GetRoomModel()->GetBallCubeMap(), nullptr);
  EXPECT_EQ(scene->GetRoomModel()->GetSpecularCubeMap(), nullptr);
  const uint32_t size = b->LevelWidth(0), levels = b->GetLevelCount();
  ASSERT_GT(levels, 1u);
  EXPECT_EQ(b->LevelWidth(levels - 1), 1u);
  auto read = [](gfxCubeTexture* cube, uint32_t face, uint32_t level) {
    const uint32_t w = cube->LevelWidth(level);
    std::vector<uint8_t> pixels((size_t)w * w * 4);
    gfxLockedRect locked{};
    if (GFX_FAILED(cube->LockRect(face, level, &locked, nullptr, GFXLOCK_READONLY))) return pixels;
    for (uint32_t row = 0; row < w; ++row)
      std::memcpy(pixels.data() + (size_t)row * w * 4,
                  static_cast<const uint8_t*>(locked.pBits) + (size_t)row * (size_t)locked.Pitch,
                  (size_t)w * 4);
    cube->UnlockRect(face, level);
    return pixels;
  };
  for (uint32_t face = 0; face < 6; ++face) {
    const std::vector<uint8_t> first = read(b, face, 0);
    const std::vector<geImageLevel> chain = geBuildMipChain(first, size, size, 4, levels);
    ASSERT_EQ(chain.size(), (size_t)levels);
    for (uint32_t level = 1; level < levels; ++level)
      EXPECT_TRUE(read(b, face, level) == chain[level].pixels) << "face " << face << " level " << level;
  }
  // The map is not one colour: a copy or a filter that lost the room would show.
  const std::vector<uint8_t> side = read(b, 0, 0);
  EXPECT_NE(std::count(side.begin(), side.end(), side[0]), (long)side.size());
}

// The renderer fills in the game-set link only where the program has none, and
// takes away only its own.
TEST_F(RoomScene, TheRendererKeepsAProgramsGameSetLink) {
  GameSetLink* own = LinkSlot<GameSetLink>::Installed();
  ASSERT_NE(own, nullptr);
  RemoveSceneRenderer();
  EXPECT_EQ(LinkSlot<GameSetLink>::Installed(), nullptr);
  struct ProgramLink : GameSetLink {
  } program;
  {
    ScopedLink<GameSetLink> gameSetLink(&program);
    ASSERT_TRUE(InstallSceneRenderer(display));
    EXPECT_EQ(LinkSlot<GameSetLink>::Installed(), &program);
    RemoveSceneRenderer();
    EXPECT_EQ(LinkSlot<GameSetLink>::Installed(), &program);
  }
  ASSERT_TRUE(InstallSceneRenderer(display));
  EXPECT_NE(LinkSlot<GameSetLink>::Installed(), nullptr);
}

// The tracking lines draw each ball in the colour the renderer gives it, in
// every family of ball sets; without the renderer they fall back to the pool
// palette.
TEST_F(RoomScene, TrackingLinesTakeTheRenderersBallColours) {
  ASSERT_NE(g_RenderBall, nullptr);
  struct Family {
    int colorSet, balls;
  } families[] = {{COLORSET_SNOOKER, 22}, {COLORSET_PUB, 16}, {COLORSET_CAROM, 3}, {COLORSET_ENGLISH, 3}};
  for (const Family& f : families) {
    game.h_BallCount = f.balls;
    BallColorSetRecord r;
    r.colorSet = f.colorSet;
    for (int k = 0; k < 8; ++k)
      r.colors[k][0] = 0.1f * k, r.colors[k][1] = 0.05f * k, r.colors[k][2] = 0.9f - 0.1f * k;
    g_RenderBall->SetBallColors(r);
    for (int b = 0; b < f.balls; ++b)
      EXPECT_EQ(TrackingBallColor(b), g_RenderBall->GetBallColor(b) & 0xFFFFFFu)
          << f.colorSet << " ball " << b;
    EXPECT_NE(TrackingBallColor(1), 0xFFD700u) << f.colorSet << ": not the pool palette's yellow";
  }
  RemoveSceneRenderer();
  EXPECT_EQ(TrackingBallColor(3), 0xE01010u);
  ASSERT_TRUE(InstallSceneRenderer(display));
}

// Loading one location after another releases the textures of the one
// before: back at the first room, the device holds what it held there.
TEST_F(RoomScene, TexturesOfAnUnloadedLocationAreReleased) {
  std::vector<size_t> used;
  for (int room : {0, 1, 2, 3, 0}) {
    TableSettings requested;
    ASSERT_EQ(scene->LoadLocation(LoadScene::kBuiltInRooms[room], 0, 1, &requested), 0) << log.Text();
    Rack(false);
    DrawFrame();
    used.push_back(display->GetDevice()->GetUsedTextureMem());
  }
  std::string figures;
  for (size_t u : used) figures += std::to_string(u) + " ";
  EXPECT_LE(used.back(), used.front() + used.front() / 50) << "bytes after each location: " << figures;
}

// The bytes the program holds on its heap now (the sanitizer's count when it
// keeps the heap: freed blocks it holds back are not in use).
#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif
static size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// Ten rounds of one location after another: the device's texture memory and
// the heap in use after the last round are what they were after the first
// (the display's own "texture memory used" figure counts every byte sent to
// the device, so it grows with each load by design).
TEST_F(RoomScene, TenRoundsOfLocationsKeepNeitherTexturesNorMemory) {
  std::vector<size_t> textures, heap;
  for (int round = 0; round < 10; ++round) {
    for (int room : {1, 0}) {
      TableSettings requested;
      ASSERT_EQ(scene->LoadLocation(LoadScene::kBuiltInRooms[room], 0, 1, &requested), 0) << log.Text();
      Rack(false);
      DrawFrame();
    }
    textures.push_back(display->GetDevice()->GetUsedTextureMem());
    heap.push_back(HeapInUse());
  }
  std::string figures;
  for (size_t i = 0; i < textures.size(); ++i)
    figures += std::to_string(textures[i]) + "/" + std::to_string(heap[i]) + " ";
  EXPECT_EQ(textures.back(), textures.front()) << "texture/heap bytes after each round: " << figures;
  // The heap may settle after the first round (caches filled once); from the
  // second on it holds steady within a megabyte.
  EXPECT_LE(heap.back(), heap[1] + (1u << 20)) << "texture/heap bytes after each round: " << figures;
}

// The garage's tool board on the wall beside the table, seen from the table's
// middle: a pegboard with tools hung on it, not a plain grey panel.
TEST_F(RoomScene, TheGaragesToolBoardShowsItsTools) {
  TableSettings requested;
  ASSERT_EQ(scene->LoadLocation("Garage", 0, 1, &requested), 0) << log.Text();
  // Turned a quarter about the vertical towards the board, pitched a little down.
  const double yaw = M_PI / 2, pitch = 0.15;
  CameraView v = Camera::DefaultView();
  v.eye[0] = v.eye[1] = v.eye[2] = 0.0;
  v.orient[0] = std::cos(yaw / 2) * std::cos(pitch / 2);
  v.orient[1] = std::cos(yaw / 2) * std::sin(pitch / 2);
  v.orient[2] = std::sin(yaw / 2) * std::cos(pitch / 2);
  v.orient[3] = -std::sin(yaw / 2) * std::sin(pitch / 2);
  v.distance = 60.0;
  v.centerX = v.centerY = 0.5;
  g_Camera->SetView(v);
  const auto px = DrawFrame();
  Save("room_garage_tool_board.png", px);
  // The board fills the top of the view above the workbench: the pegboard's
  // brown, its dark holes and outlines, and the tools' coloured handles.
  int board = 0, dark = 0, handles = 0;
  for (int y = 4; y < 60; ++y)
    for (int x = 60; x < 260; ++x) {
      const uint32_t c = At(px, x, y);
      const int r = R(c), g = G(c), b = B(c);
      board += r > g + 12 && g > b + 12 && r > 90;
      dark += std::max({r, g, b}) < 50;
      handles += (r > g + 70 && r > b + 70) || (g > r + 30 && g > b + 30) || (b > r + 50 && b > g + 20);
    }
  EXPECT_GT(board, 2000) << "the pegboard";
  EXPECT_GT(dark, 300) << "holes and painted outlines";
  EXPECT_GT(handles, 40) << "coloured handles";
}

namespace {

// The colours of a room's window picture (uncompressed 32-bit TGA in the
// room's archive), each once.
std::vector<uint32_t> WindowPictureColours(geDisplayD3D* display, const std::string& room) {
  std::string base;
  for (char c : room)
    if (c != ' ') base += c;
  std::vector<uint32_t> colours;
  geFile* f = display->m_arkMan->Open((base + "_Window.tga").c_str(), "art/rooms", (room + ".ark").c_str(),
                                      geFile::kRead, geFile::kShareReadWrite);
  if (!f) return colours;
  std::vector<uint8_t> bytes((size_t)std::max(f->Size(), 0));
  const int got = f->Read(bytes.data(), (int)bytes.size());
  f->Close();
  delete f;
  if (got < 18 || bytes[2] != 2 || bytes[16] != 32) return colours;
  const size_t count = (size_t)(bytes[12] | bytes[13] << 8) * (bytes[14] | bytes[15] << 8);
  for (size_t i = 0; i < count && 18 + i * 4 + 3 < bytes.size(); ++i) {
    const uint8_t* p = &bytes[18 + i * 4];
    const uint32_t c = (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | p[0];
    if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
  }
  return colours;
}

}  // namespace

// A window glows with its own picture, the room's light does not add to it:
// seen from the table, its sky keeps the picture's colours, where the light
// added on top washed a pale sky out to a white block and a sunset to a flat
// orange one (what showed through the status display's player rows).
TEST_F(RoomScene, WindowsShowTheirOwnPictureNotWashedOut) {
  for (const char* room : {"Hawg Pen", "Pit Stop", "Beach House"}) {
    SCOPED_TRACE(room);
    const std::vector<uint32_t> picture = WindowPictureColours(display, room);
    ASSERT_GT(picture.size(), 8u) << "no window picture";
    TableSettings requested;
    ASSERT_EQ(scene->LoadLocation(room, 0, 1, &requested), 0) << log.Text();
    // From above the table's middle, level, towards the long wall with the windows.
    int sky = 0, brighter = 0;
    for (double turn : {-0.15, 0.15}) {
      const double yaw = -M_PI / 2 + turn;
      CameraView v = Camera::DefaultView();
      v.eye[0] = v.eye[2] = 0.0;
      v.eye[1] = 40.0;
      v.orient[0] = std::cos(yaw / 2);
      v.orient[2] = std::sin(yaw / 2);
      v.orient[1] = v.orient[3] = 0.0;
      v.distance = 60.0;
      v.centerX = v.centerY = 0.5;
      g_Camera->SetView(v);
      const auto px = DrawFrame();
      Save(std::string("room_window_") + room + (turn < 0 ? "_left" : "_right") + ".png", px);
      for (uint32_t c : px) {
        // Near a colour of the picture, or brighter in some channel than every
        // colour of it that is at least as bright in the others.
        bool near = false, covered = false;
        for (uint32_t p : picture) {
          const int dr = R(c) - R(p), dg = G(c) - G(p), db = B(c) - B(p);
          near |= std::abs(dr) <= 12 && std::abs(dg) <= 12 && std::abs(db) <= 12;
          covered |= dr <= 20 && dg <= 20 && db <= 20;  // filtering blends sky and frame
        }
        sky += near && std::max({R(c), G(c), B(c)}) - std::min({R(c), G(c), B(c)}) > 40;
        brighter += !covered;
      }
    }
    EXPECT_GT(sky, 1000) << "the window's sky in view";
    EXPECT_LT(brighter, 20) << "pixels brighter than the window's picture";
  }
}
