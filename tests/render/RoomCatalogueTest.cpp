// The room side of the scene loader: the room reader against fixtures (and
// damaged ones), the catalogue of generated rooms, the lookups by room, the
// light models and the table reader's lenient bottom elements.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "physics/table/TableData.h"
#include "physics/table/TableLog.h"
#include "physics/table/TableParameters.h"
#include "render/LoadScene.h"
#include "render/table/TableGraphics.h"
#include "tests/physics/TableTestSupport.h"
#include "tests/support/Skip.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using tabletest::Logged;

namespace {

// The one sound room that the damaged cases are cut from. Tests edit it by searching for exact
// pieces of text such as "<roomContrast>1.5", "Floor.tga" and r="0.1", so changing a value here
// means changing the matching search as well. The green attribute of roomBrightness is left out on
// purpose: the reader test checks that it comes out as 0.
const char* kRoom = R"(<?xml version="1.0"?>
<RH4SceneDesc>
  <RoomData>
    <roomName>Test Room</roomName>
    <roomDisplayName>Test</roomDisplayName>
    <roomDesc>A room for the tests.</roomDesc>
    <tableName>Garage</tableName>
    <roomBrightness r="0.1" b="0.3"/>
    <roomContrast>1.5</roomContrast>
    <shadowAlpha>0.5</shadowAlpha>
    <zoomLimit>400</zoomLimit>
    <zoomFactor>1.2</zoomFactor>
    <textureNameFloor>Floor.tga</textureNameFloor>
  </RoomData>
  <TableLight>
    <lightModel>LIGHTMODEL_TUBE</lightModel>
    <ambientTable r="0.2" g="0.3" b="0.4"/>
    <ambientBalls r="0.2" g="0.2" b="0.2"/>
    <diffuseTable r="0.8" g="0.8" b="0.8"/>
    <diffuseBalls r="0.9" g="0.9" b="0.9"/>
    <specularTable r="0.5" g="0.5" b="0.5"/>
    <envBlendBallSpec>0.7</envBlendBallSpec>
    <envBlendBallScale>1.5</envBlendBallScale>
    <specMap>1</specMap>
    <specCompute>0</specCompute>
    <position x="1" y="2" z="-50"/>
    <length>12</length>
    <attenuation r="1" g="0.01" b="0.001" a="0"/>
  </TableLight>
</RH4SceneDesc>
)";

// Changes the first match only and hands the text back unchanged when there is none, so a search
// that no longer matches the fixture gives an intact room, not an error. Renaming an element takes
// two calls, because "<tableName>" does not match inside "</tableName>".
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  const size_t at = s.find(from);
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

// Reads fixture rooms with the table log captured. The captured lines outlive a single test, so
// SetUp empties them before Logged is asked about anything, and TearDown takes the sink away
// again.
class RoomReader : public ::testing::Test {
 protected:
  void SetUp() override {
    tabletest::LogLines().clear();
    SetTableLogSink(tabletest::CaptureLog);
  }
  void TearDown() override { SetTableLogSink(nullptr); }
  // A game folder whose art/rooms holds one loose room archive with this text.
  bool Read(LoadScene& scene, const std::string& text) {
    // The archive is a plain directory whose name ends in .ark, with the XML inside named after
    // it. Every call in one test writes to this same path, so a text has to be read before the
    // next one is written.
    const fs::path rooms = dir.path() / "art" / "rooms" / "Test.ark";
    fs::create_directories(rooms);
    rhtest::WriteWholeFile((rooms / "Test.xml").string(), text);
    return scene.ReadRoomDataFile((dir.path() / "art" / "rooms").string(), "Test.ark");
  }
  rhtest::TempDir dir;
};

TEST_F(RoomReader, ReadsEveryFieldIntoTheNextSlot) {
  LoadScene scene;
  ASSERT_TRUE(Read(scene, kRoom));
  EXPECT_EQ(scene.GetRoomCount(), 1);
  const int32_t slot = scene.GetRoomIndex("Test Room");
  EXPECT_EQ(slot, 8);  // past the built-in names
  const RoomDesc* r = scene.GetRoom(slot);
  ASSERT_NE(r, nullptr);
  EXPECT_STREQ(r->displayName, "Test");
  EXPECT_STREQ(r->tableName, "Garage");
  EXPECT_STREQ(r->floorTexture, "Floor.tga");
  EXPECT_FLOAT_EQ(r->brightness[0], 0.1f);
  EXPECT_FLOAT_EQ(r->brightness[1], 0.0f);  // a missing attribute leaves its component
  EXPECT_FLOAT_EQ(r->brightness[2], 0.3f);
  EXPECT_FLOAT_EQ(r->contrast, 1.5f);
  EXPECT_FLOAT_EQ(r->zoomLimit, 400.0f);
  const TableLightDesc* l = scene.GetRoomLight(slot);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->lightModel, LIGHTMODEL_TUBE);
  EXPECT_FLOAT_EQ(l->ambientTable[2], 0.4f);
  EXPECT_EQ(l->specMap, 1);
  EXPECT_EQ(l->specCompute, 0);
  EXPECT_FLOAT_EQ(l->position[2], -50.0f);
  EXPECT_FLOAT_EQ(l->length, 12.0f);
  EXPECT_FLOAT_EQ(l->attenuation[2], 0.001f);
}

TEST_F(RoomReader, LenientNamesAreSkippedAndDamageFailsTheRoom) {
  // A logged error does not by itself mean a failed read: the renamed display name below gives
  // this very line and Read still returns true. Failure has to be judged by the return value and
  // the empty slot.
  const std::string elementError =
      "*** ERROR - LoadScene::ReadRoomDataFile - element error, file Test.xml, ark Test.ark";
  {
    // A second element of another name: one error line, an empty display name, the description read on.
    LoadScene scene;
    ASSERT_TRUE(Read(scene, Replace(Replace(kRoom, "<roomDisplayName>", "<roomTitle>"), "</roomDisplayName>",
                                    "</roomTitle>")));
    const RoomDesc* r = scene.GetRoom(scene.GetRoomIndex("Test Room"));
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->displayName, "");
    EXPECT_STREQ(r->description, "A room for the tests.");
    EXPECT_TRUE(Logged(elementError));
  }
  // The line member is only the middle of the expected message; the loop puts the function's
  // prefix before it and the file and archive names after it.
  struct Case {
    const char* what;
    std::string text;
    const char* line;
  };
  // 300 characters, well over the 255 that a text field may hold.
  const std::string longName(300, 'x');
  // The cases break the room at different depths: the last stops in the XML parser because its
  // elements are never closed, "wrong root" parses but is turned away at the outermost element,
  // and the others get as far as a single field or section.
  const Case cases[] = {
      {"no table light", Replace(Replace(kRoom, "<TableLight>", "<Lamp>"), "</TableLight>", "</Lamp>"),
       "element error"},
      {"misplaced tableName", Replace(Replace(kRoom, "<tableName>", "<table>"), "</tableName>", "</table>"),
       "element error"},
      {"text past 255", Replace(kRoom, "Floor.tga", longName), "element error"},
      {"contrast not a number", Replace(kRoom, "<roomContrast>1.5", "<roomContrast>bright"), "element error"},
      {"attribute not a number", Replace(kRoom, "r=\"0.1\"", "r=\"dim\""), "element error"},
      {"light field missing", Replace(kRoom, "<specMap>1</specMap>", ""), "element error"},
      {"wrong root", Replace(Replace(kRoom, "<RH4SceneDesc>", "<Scene>"), "</RH4SceneDesc>", "</Scene>"),
       "Not an proper XML room file"},
      {"broken xml", "<RH4SceneDesc><RoomData>", "xml parse failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Most cases expect the same "element error" line, so one left from the case before would
    // satisfy the check even if this case logged nothing.
    tabletest::LogLines().clear();
    // A new loader for each case, so that the count of 0 and the empty slot 8 speak for this read
    // alone. Slot 8 is where the sound fixture lands.
    LoadScene scene;
    EXPECT_FALSE(Read(scene, c.text));
    EXPECT_EQ(scene.GetRoomCount(), 0);
    // A failed read leaves nothing behind in its slot.
    EXPECT_EQ(scene.GetRoom(8), nullptr);
    EXPECT_TRUE(Logged(std::string("*** ERROR - LoadScene::ReadRoomDataFile - ") + c.line +
                       ", file Test.xml, ark Test.ark"));
  }
}

TEST(RoomLookups, LegacyIdsClothNamesFeltPresetsAndSizes) {
  // Ids 4 and 8 both give "Hard Times", so a name cannot be turned back into a single id. Id 9 and
  // the negative id give an empty string, not a null pointer.
  const char* legacy[] = {"Garage",      "Hawg Pen",    "Deep Pockets", "Pit Stop",   "Hard Times",
                          "Beach House", "Loch Lomond", "Monte Carlo",  "Hard Times", ""};
  for (int i = 0; i < 10; ++i) EXPECT_STREQ(GetRoomName(i), legacy[i]) << i;
  EXPECT_STREQ(GetRoomName(-1), "");
  EXPECT_STREQ(LoadScene::GetClothName(0), "Smooth Cloth");
  EXPECT_STREQ(LoadScene::GetClothName(1), "Fuzzy Cloth");
  EXPECT_STREQ(LoadScene::GetClothName(2), "Smooth Fine Cloth");
  EXPECT_STREQ(LoadScene::GetClothName(3), "Unknown");

  // Preset 0 stands for the table's own felt, so this colour is also the first row of the expected
  // presets; the other rows do not depend on the table.
  TableDesc own{};
  own.feltColor[0] = 0.1f;
  own.feltColor[1] = 0.2f;
  own.feltColor[2] = 0.3f;
  const float presets[7][3] = {{0.1f, 0.2f, 0.3f},    {0.0668f, 0.5177f, 0.2839f}, {0.252f, 0.516f, 0.816f},
                               {0.68f, 0.52f, 0.29f}, {0.59f, 0.22f, 0.24f},       {0.612f, 0.396f, 0.72f},
                               {0.25f, 0.25f, 0.25f}};
  for (int p = 0; p < 7; ++p) {
    // Starts at 9, a value that no preset holds, so a component left unwritten shows up.
    float out[3] = {9, 9, 9};
    LoadScene::FeltColorForPreset(p, &own, out);
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(out[k], presets[p][k]) << p;
  }
  float none[3] = {9, 9, 9};
  LoadScene::FeltColorForPreset(0, nullptr, none);  // no table: preset 1
  EXPECT_FLOAT_EQ(none[1], 0.5177f);
  float untouched[3] = {9, 9, 9};
  // Preset 7 is one past the last: the output is left as the caller had it, so a caller must fill
  // it beforehand.
  LoadScene::FeltColorForPreset(7, &own, untouched);
  EXPECT_FLOAT_EQ(untouched[0], 9.0f);

  const float sizes[8] = {50, 70, 56, 38, 38, 56, 1, 1};
  for (int t = 0; t < 8; ++t) EXPECT_FLOAT_EQ(LoadScene::TableTypeSize(t), sizes[t]) << t;
}

// Light positions per model: count, first and last light, shadow lights.
TEST(RoomLights, EveryLightModelPlacesItsLights) {
  // The light stands at (1, 2, -50). Two or three lights spread along y about that point: 2 - 10 =
  // -8 to 2 + 10 = 12. The tube runs from -length to +length about y = 0 instead, and the circle
  // is centred on x = y = 0, so both keep only part of the position.
  struct Case {
    int model;
    float length;
    int shadows;
    int count;
    float first[3], last[3];
    int shadowCount;
  };
  // The tube's counts fit one light for each 3 units of length, rounded down and held to eight: 12
  // gives 4, 30 gives 8, 4 gives 1 and 2.5 gives none, though shadow lights are still counted
  // then. The circle's eight lights step by 60 degrees, so the last, at 420 degrees, stands at 60,
  // about (24, 41.6).
  const Case cases[] = {
      {LIGHTMODEL_1_LIGHT, 10, 2, 1, {1, 2, -50}, {1, 2, -50}, 1},
      {LIGHTMODEL_2_LIGHT, 10, 2, 2, {1, -8, -50}, {1, 12, -50}, 2},
      {LIGHTMODEL_3_LIGHT, 10, 2, 3, {1, -8, -50}, {1, 12, -50}, 3},
      {LIGHTMODEL_3_LIGHT, 10, 1, 3, {1, -8, -50}, {1, 12, -50}, 2},
      {LIGHTMODEL_TUBE, 12, 2, 4, {1, -12, -50}, {1, 12, -50}, 3},
      {LIGHTMODEL_TUBE, 30, 1, 8, {1, -30, -50}, {1, 30, -50}, 2},
      // One light in the tube: at its first end, with no division by zero.
      {LIGHTMODEL_TUBE, 4, 1, 1, {1, -4, -50}, {1, -4, -50}, 2},
      {LIGHTMODEL_TUBE, 2.5f, 1, 0, {0, 0, 0}, {0, 0, 0}, 2},
      {LIGHTMODEL_CIRCLE,
       10,
       2,
       8,
       {48, 0, -50},
       {48.0f * std::cos(7 * 1.0471975f), 48.0f * std::sin(7 * 1.0471975f), -50},
       3},
      {9, 10, 2, 1, {0, 0, 0}, {0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << " length " << c.length);
    LoadScene scene;
    scene.Prefs().shadows = c.shadows;
    TableLightDesc light;
    light.lightModel = c.model;
    light.position[0] = 1;
    light.position[1] = 2;
    light.position[2] = -50;
    light.length = c.length;
    scene.SetLightModel(light);
    EXPECT_EQ(scene.GetLightCount(), c.count);
    EXPECT_EQ(scene.GetShadowLightCount(), c.shadowCount);
    // With no lights, count - 1 would index before the array. For the unknown model 9 only the
    // counts are checked, so its zero positions in the table are placeholders.
    if (c.count > 0 && c.model != 9) {
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(scene.GetLightPositions()[0][k], c.first[k], 1e-4);
        EXPECT_NEAR(scene.GetLightPositions()[c.count - 1][k], c.last[k], 1e-4);
        EXPECT_NEAR(scene.GetLightPositions4()[c.count - 1][k], c.last[k], 1e-4);
      }
      EXPECT_EQ(scene.GetLightPositions4()[0][3], 0.0f);
    }
  }
}

// Reads the rooms of the built program folder and skips where that folder has not been made. The
// sink is set before the skip, which is fine because TearDown runs even then.
class GeneratedRooms : public ::testing::Test {
 protected:
  void SetUp() override {
    tabletest::LogLines().clear();
    SetTableLogSink(tabletest::CaptureLog);
    game = (fs::path(rhtest::BinaryDir()) / "game").string();
    if (!fs::is_directory(fs::path(game) / "art" / "rooms")) RH_SKIP() << "no built program folder";
  }
  void TearDown() override { SetTableLogSink(nullptr); }
  std::string game;
};

TEST_F(GeneratedRooms, EveryRoomTakesItsSlotWithItsDefaultTable) {
  LoadScene scene(game.c_str());
  EXPECT_EQ(scene.GetRoomCount(), 8);
  const char* tables[8] = {"Garage",    "HawgPen",    "PitStop",    "VadeRaviviv",
                           "HardTimes", "BeachHouse", "VovaRazova", "MonteCarlo"};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(LoadScene::kBuiltInRooms[i]);
    EXPECT_EQ(scene.GetRoomIndex(LoadScene::kBuiltInRooms[i]), i);
    ASSERT_NE(scene.GetRoom(i), nullptr);
    EXPECT_STREQ(scene.GetRoom(i)->tableName, tables[i]);
    EXPECT_GT(scene.GetRoom(i)->zoomLimit, 0.0f);
    EXPECT_NE(scene.GetRoom(i)->floorTexture[0], '\0');
  }
  // An unknown name gives -1 and a log line, so the result must be checked before it is used as a
  // slot.
  EXPECT_EQ(scene.GetRoomIndex("Nowhere"), -1);
  EXPECT_TRUE(Logged("LoadScene::GetRoomIndex - Whut Whoa - room not found = Nowhere"));
  EXPECT_EQ(scene.GetRoomTableType(6), TABLE_SNOOKER);
  EXPECT_EQ(scene.GetRoomTableType(7), TABLE_BILLIARDS);
  // Sizes by type, relative to the room's own table.
  const int32_t snooker = scene.GetTableIndex("VovaRazova");
  // The room comes first and the table second; the ratio is the table's size over that of the
  // room's default table. 70 / 56 is 1.25, and 1.4 is 70 / 50.
  EXPECT_FLOAT_EQ(scene.GetTableSizeRatio(3, snooker), 70.0f / 56.0f);  // in the ten-foot table's room
  EXPECT_FLOAT_EQ(scene.GetTableSizeRatio(1, snooker), 1.4f);           // a champion table's room
  EXPECT_FLOAT_EQ(scene.GetTableSizeRatio(6, snooker), 1.0f);
  // A table in its home room has no offset; elsewhere the difference of the rooms' table ambients.
  float offset[3];
  // Here the table comes before the room, the reverse of GetTableSizeRatio. Both are plain
  // integers, so the compiler will not notice a swap.
  scene.GetRoomOffset(offset, snooker, 6);
  EXPECT_FLOAT_EQ(offset[0], 0.0f);
  scene.GetRoomOffset(offset, snooker, 0);
  EXPECT_FLOAT_EQ(offset[1], scene.GetRoomLight(0)->ambientTable[1] - scene.GetRoomLight(6)->ambientTable[1]);
}

TEST_F(GeneratedRooms, EachRoomLightsItsTableItsOwnWay) {
  LoadScene scene(game.c_str());
  // Stops the test here if a room is missing, since the loop dereferences each slot's room and
  // light without checking them.
  ASSERT_EQ(scene.GetRoomCount(), 8);
  // Sets keep distinct values only, so their sizes tell how many different settings the eight
  // rooms use. The checks ask for variety, not particular numbers, and a room can be retuned
  // without touching them.
  std::set<float> shadow, spec, scale, fallOff;
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(LoadScene::kBuiltInRooms[i]);
    const RoomDesc& r = *scene.GetRoom(i);
    const TableLightDesc& l = *scene.GetRoomLight(i);
    EXPECT_GT(r.shadowAlpha, 0.0f);
    EXPECT_LE(r.shadowAlpha, 1.0f);
    EXPECT_GT(l.envBlendBallSpec, 0.0f);
    EXPECT_LE(l.envBlendBallSpec, 1.0f);
    EXPECT_GE(l.envBlendBallScale, 0.5f);
    EXPECT_LE(l.envBlendBallScale, 2.0f);
    EXPECT_GT(l.attenuation[0], 0.0f);
    EXPECT_GE(l.attenuation[1], 0.0f);
    EXPECT_GE(l.attenuation[2], 0.0f);
    shadow.insert(r.shadowAlpha);
    spec.insert(l.envBlendBallSpec);
    scale.insert(l.envBlendBallScale);
    fallOff.insert(l.attenuation[2]);
  }
  EXPECT_GT(shadow.size(), 3u);
  EXPECT_GT(spec.size(), 3u);
  EXPECT_GT(scale.size(), 3u);
  EXPECT_GT(fallOff.size(), 2u);
  // Hawg Pen's highlights stay clear of the value that marks the older art set.
  EXPECT_GT(std::fabs(scene.GetRoomLight(1)->envBlendBallSpec - 0.7f), 0.001f);
}

TEST_F(GeneratedRooms, TheBottomElementsOfATableAreLenient) {
  // Uses the generator's loose directory because the test has to rewrite the table's XML, and
  // works on a copy so that the build's output stays as it was.
  const fs::path tables = fs::path(rhtest::BinaryDir()) / "content-gen" / "tabledesign" / "art" / "tables";
  if (!fs::is_directory(tables / "Garage.ark")) RH_SKIP() << "no loose generator output";
  rhtest::TempDir dir;
  const fs::path copy = dir.path() / "Garage.ark";
  fs::copy(tables / "Garage.ark", copy);
  const std::string xml = (copy / "Garage.xml").string();
  const std::string text = rhtest::ReadWholeFile(xml);
  // The four leading spaces are part of the search, so the cut takes whole lines. If the
  // generator's indentation or element order changes, the substr calls below throw or cut the
  // wrong stretch.
  const size_t b = text.find("    <bottomBrightness"), e = text.find("    <bedShadowContrast");
  // Neither bottom element: the defaults and one plain error line.
  rhtest::WriteWholeFile(xml, text.substr(0, b) + text.substr(e));
  LoadScene scene;
  ASSERT_TRUE(scene.ReadTableDataFile(dir.str(), "Garage.ark"));
  const TableDesc* t = scene.GetTable(0);
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->bottomBrightness[1], 0.1f);
  EXPECT_FLOAT_EQ(t->bottomContrast, 1.25f);
  EXPECT_TRUE(
      Logged("*** ERROR - LoadScene::ReadTableDataFile - element error, file Garage.xml, ark Garage.ark"));
  // The brightness without the contrast: the misnamed element is passed over and the table fails.
  const size_t c0 = text.find("    <bottomContrast"), c1 = text.find("    <bedShadowContrast");
  rhtest::WriteWholeFile(xml, text.substr(0, c0) + text.substr(c1));
  // A second loader, because the first already holds a table in slot 0 and would hide that this
  // read leaves the slot empty.
  LoadScene again;
  EXPECT_FALSE(again.ReadTableDataFile(dir.str(), "Garage.ark"));
  EXPECT_EQ(again.GetTable(0), nullptr);
  EXPECT_TRUE(Logged(
      "*** ERROR - LoadScene::ReadTableDataFile - element error, file Garage.xml, ark Garage.ark, code = 1"));
}

// The cloth's markings: which lines each game draws, their width and where they lie.
TEST_F(GeneratedRooms, MarkingsFollowTheGameAndTheTable) {
  LoadScene scene(game.c_str());
  TableSettings pool;
  ASSERT_EQ(scene.LoadTable(1, pool), 0);  // Hawg Pen's champion table
  TableGraphics g;
  g.SetVolume(TABLE_POOL_CHAMP);
  g.ComputeMarkings();
  // Read after LoadTable, which fills the global table data. Both are half extents: y runs from -L
  // at the head rail to L at the foot end, so the head string at -L / 2 is a quarter of the
  // table's length from the head.
  const double W = g_TableData.tableWidth, L = g_TableData.tableLength;
  // The head string and the pool "D" on it; a non-snooker table's baulk line lies on the head rail.
  EXPECT_DOUBLE_EQ(g.PoolSet()[0].y, -L / 2);
  EXPECT_DOUBLE_EQ(g.PoolSet()[1].x, W);
  EXPECT_DOUBLE_EQ(g.SnookerSet()[0].y, -L);
  EXPECT_NEAR(g.PoolD()[0].x, -W / 3, 1e-9);
  EXPECT_NEAR(g.PoolD()[0].y, -L / 2, 1e-9);
  for (int k = 0; k < 60; ++k) EXPECT_EQ(g.PoolD()[k].z, -1.0);
  std::vector<MarkQuad> quads;
  // The first argument is the game and the third the training zone. Each call replaces what the
  // vector held: it has one quad here and is empty after the carom call.
  g.BuildMarkings(0, false, 0, 0.08f, &quads);  // 8-ball: the head string alone
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_NEAR(quads[0].c[0].y - quads[0].c[3].y, 0.08, 1e-6);
  EXPECT_EQ(quads[0].colour, 0x40000000u);
  g.BuildMarkings(16, false, 0, 0.08f, &quads);  // carom: no string
  EXPECT_TRUE(quads.empty());
  g.BuildMarkings(1, false, 0, 0.08f, &quads);  // Straight Pool: the string and the rack
  // One quad for the string leaves three for the rack.
  EXPECT_EQ(quads.size(), 4u);
  g.BuildMarkings(0, false, 2, 0.08f, &quads);  // a training zone: a red quarter at the foot end
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[1].colour, 0x80ff0000u);
  EXPECT_DOUBLE_EQ(quads[1].c[0].y, L);

  TableSettings snooker;
  snooker.SetName("VovaRazova");
  ASSERT_EQ(scene.LoadTable(6, snooker), 0);
  g.SetVolume(TABLE_SNOOKER);
  g.ComputeMarkings();
  const double q = g_TableData.radiiPerInch, B = 29.0 * q - g_TableData.tableLength;
  EXPECT_NEAR(g.SnookerSet()[0].y, B, 1e-9);
  // The D has a radius of 11.5 inches and 60 points; 59 steps of 0.05324733 make pi, a half
  // circle. Point 30 is just past its middle, about 0.3 inches to the positive side of x = 0.
  EXPECT_NEAR(g.SnookerD()[30].x, 11.5 * q * std::cos(M_PI + 30 * 0.05324733), 1e-9);
  EXPECT_NEAR(g.SpotPoints()[10][0], 5.75 * q, 1e-9);
  EXPECT_NEAR(g.SpotPoints()[22][1], B - 2.875 * q, 1e-9);
  // Snooker: the baulk line, 59 pieces of the D and six spot crosses, half as wide with antialiasing.
  g.BuildMarkings(15, false, 0, 0.04f, &quads);
  // 60 points joined in turn make 59 pieces, and each cross takes two quads: 1 + 59 + 12 = 72.
  EXPECT_EQ(quads.size(), 1u + 59u + 12u);
  EXPECT_EQ(quads[0].colour, 0xa0ffffffu);
  EXPECT_NEAR(quads[0].c[0].y - quads[0].c[3].y, 0.04, 1e-6);
  // A volume is kept for a table type past the known ones.
  g.SetVolume(9);
  EXPECT_NEAR(g.Volume()[2], 85.15047619047618, 1e-9);
}

}  // namespace
