/*
 * Checks how LoadScene reads the table archives into numbered slots, matches tables by name, moves
 * a request to a table that suits the game, and builds the physical table from the chosen one.
 * Expected values are worked out again from the measurement files in the source tree, so the built
 * archives are compared with their origin. The fixture catches the table log and skips without a
 * built program folder; each of its tests then makes a scene and installs it as the game services,
 * which TearDown removes. One test feeds the loader a temporary folder of spoilt tables, and the
 * last checks the service wiring without the fixture.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "physics/table/TableData.h"
#include "physics/table/TableDesign.h"
#include "physics/table/TableLog.h"
#include "physics/table/TableModel.h"
#include "physics/table/TableParameters.h"
#include "physics/table/TableSceneLink.h"
#include "render/GameServices.h"
#include "render/LoadScene.h"
#include "tests/physics/TableTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Skip.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using tabletest::Logged;

// The program folder the content build made, or empty.
std::string GameDir() {
  // The error_code overload reports a missing folder as false instead of throwing, and the fixture
  // takes the empty string as its sign to skip.
  const fs::path dir = fs::path(rhtest::BinaryDir()) / "game";
  std::error_code ec;
  return fs::is_directory(dir / "art" / "tables", ec) ? dir.string() : std::string();
}

// The generator's loose output (one "<Table>.ark" folder per table).
std::string LooseTables() {
  // The path is not checked here; the test that copies from it skips when the copy fails.
  return (fs::path(rhtest::BinaryDir()) / "content-gen" / "tabledesign" / "art" / "tables").string();
}

// Game types made up for these tests, numbered so that each one equals the table need it stands
// for. They must stay in step with LoadScene::GameTableNeed.
enum { kPool = 0, kPub = 1, kCarom = 2, kSnooker = 3 };
// Classifier given to the scene in place of the program's own; a plain cast is enough because of
// the numbering above.
LoadScene::GameTableNeed Need(int32_t gameType) { return static_cast<LoadScene::GameTableNeed>(gameType); }

// Sends the table log into a list shared by the tests and undoes the global links afterwards.
// Tests make their own scene, since one of them needs a different folder.
class TableCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    // The captured lines outlive a single test, so they are emptied before the sink is set;
    // otherwise a message from an earlier test could satisfy a check.
    tabletest::LogLines().clear();
    SetTableLogSink(tabletest::CaptureLog);
    if (GameDir().empty()) RH_SKIP() << "no built program folder";
  }
  void TearDown() override {
    // Clears the global links to a scene that lived on the test body's stack. The GameServices
    // test at the end expects to find them null when it starts.
    RemoveGameServices();
    SetTableLogSink(nullptr);
  }
  // The scene as the program installs it, logging into the test's capture.
  static void Install(LoadScene& scene) { InstallGameServices({nullptr, &scene}); }
};

// The eight built-in tables must sit at their index in kBuiltInTables whatever order the archives
// are read in, with EnglishPub following in slot 8.
TEST_F(TableCatalogue, ReadsEveryTableArchiveIntoItsSlot) {
  LoadScene scene(GameDir().c_str());
  Install(scene);
  EXPECT_EQ(scene.GetTableCount(), 9);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(scene.GetTableIndex(LoadScene::kBuiltInTables[i]), i);
  EXPECT_EQ(scene.GetTableIndex("EnglishPub"), 8);
  EXPECT_EQ(scene.GetTable(6)->tableType, TABLE_SNOOKER);
  EXPECT_EQ(scene.GetTable(7)->tableType, TABLE_BILLIARDS);
  EXPECT_EQ(scene.GetTable(8)->tableType, TABLE_POOL_PUB);
  EXPECT_EQ(scene.GetTable(3)->tableType, TABLE_POOL_TENFOOT);

  // The keys files carry the designer's values.
  TableMeasurements m;
  std::string error;
  // Derives the physics again from the measurement text for each pocket variant and compares it
  // with what the archive in slot 6 holds, which tests the content build and the loader together.
  ASSERT_TRUE(m.Parse(rhtest::ReadWholeFile(rhtest::SourceDir() + "/content/tables/VovaRazova.txt"), &error));
  for (int v = 0; v < kPocketVariantCount; ++v) {
    TablePhysicsData d;
    ASSERT_TRUE(TableDesign::Derive(m, v, &d, &error));
    for (int f = 0; f < TPD_FieldCount; ++f) {
      if (f != TPD_sideChannelX && f != TPD_sideChannelZ && f != TPD_cornerChannelX &&
          f != TPD_cornerChannelZ) {
        // The archive's numbers have been through text keys files, so they are compared within
        // 1e-8 and not bit for bit.
        EXPECT_NEAR(scene.GetTable(6)->physics[v][f], d[f], 1e-8) << TablePhysicsData::FieldName(f);
      }
    }
  }
}

// A name has to equal a known table's exactly: path steps, another letter case or one trailing
// space all give -1 and a log line that repeats the name as it was asked for.
TEST_F(TableCatalogue, NamesAreMatchedNeverUsedAsPaths) {
  LoadScene scene(GameDir().c_str());
  Install(scene);
  TableSettings requested, out;
  for (const char* bad : {"../../../etc/passwd", "HardTimes/../Garage", "hardtimes", "HardTimes "}) {
    // Emptied for each name, so the line looked for below comes from this lookup.
    tabletest::LogLines().clear();
    requested.SetName(bad);
    EXPECT_EQ(scene.ResolveTable(0, kPool, requested, &out), -1) << bad;
    EXPECT_TRUE(Logged(std::string("LoadScene::LoadTable - Whut Whoa - table not found for name ") + bad));
  }
}

// Pub, snooker and carom games end up on the one table that suits them, whatever was asked for.
// Pool turns EnglishPub away but keeps VovaRazova when it is named outright, although DefaultTable
// in room 6 moves to HardTimes.
TEST_F(TableCatalogue, GameTypesMoveToTheTableTheyNeed) {
  LoadScene scene(GameDir().c_str());
  Install(scene);
  // Has to be set before ResolveTable, which is handed the game numbers from the cases below.
  scene.SetGameTypeClassifier(Need);
  // An empty name and "DefaultTable" both leave the choice to the room: for pool, room 2 gives
  // PitStop and room 3 gives VadeRaviviv.
  struct Case {
    int room, game;
    const char* name;
    const char* expected;
  } cases[] = {
      {0, kPub, "DefaultTable", "EnglishPub"},
      {4, kPub, "HardTimes", "EnglishPub"},
      {0, kSnooker, "MonteCarlo", "VovaRazova"},
      {0, kSnooker, "VovaRazova", "VovaRazova"},
      {0, kCarom, "DefaultTable", "MonteCarlo"},
      {0, kPool, "VovaRazova", "VovaRazova"},
      {6, kPool, "DefaultTable", "HardTimes"},
      {0, kPool, "EnglishPub", "HardTimes"},
      {2, kPool, "", "PitStop"},
      {3, kPool, "DefaultTable", "VadeRaviviv"},
  };
  for (const Case& c : cases) {
    TableSettings requested, out;
    requested.SetName(c.name);
    // Not a cloth of any table, so a value merely copied from the request would fail the feltType
    // check below.
    requested.cloth = -1;
    const int slot = scene.ResolveTable(c.room, c.game, requested, &out);
    EXPECT_STREQ(out.tableName, c.expected) << c.room << " " << c.name;
    EXPECT_EQ(slot, scene.GetTableIndex(c.expected));
    EXPECT_EQ(out.cloth, scene.GetTable(slot)->feltType);
  }
  // A record's own cloth gives way to the table's: HardTimes has smooth cloth.
  TableSettings otherCloth, out;
  otherCloth.SetName("HardTimes");
  otherCloth.cloth = 2;
  scene.ResolveTable(0, kPool, otherCloth, &out);
  EXPECT_EQ(out.cloth, FELT_TYPE_SMOOTH);
}

// Only the custom choice looks at the width, holding it to the last variant, so 40 becomes 3. Club
// gives 0 and tournament gives 1 even with width 3. A billiards table gives 1 whatever width is
// asked, and type 7 falls back to 0.
TEST_F(TableCatalogue, PocketVariantByChoiceAndWidth) {
  EXPECT_EQ(LoadScene::GetPocketVariant(TABLE_POOL_CHAMP, TABLE_CHOICE_CUSTOM, 2), 2);
  EXPECT_EQ(LoadScene::GetPocketVariant(TABLE_POOL_CHAMP, TABLE_CHOICE_CLUB, 3), 0);
  EXPECT_EQ(LoadScene::GetPocketVariant(TABLE_POOL_CHAMP, TABLE_CHOICE_TOURNAMENT, 3), 1);
  EXPECT_EQ(LoadScene::GetPocketVariant(TABLE_BILLIARDS, TABLE_CHOICE_CUSTOM, 3), 1);
  EXPECT_EQ(LoadScene::GetPocketVariant(7, TABLE_CHOICE_CUSTOM, 3), 0);
  EXPECT_EQ(LoadScene::GetPocketVariant(TABLE_SNOOKER, TABLE_CHOICE_CUSTOM, 40), 3);
}

// Follows one request all the way into the global table data: the custom choice with width 2
// selects variant 2 of slot 6.
TEST_F(TableCatalogue, LoadingATableBuildsItsModel) {
  LoadScene scene(GameDir().c_str());
  Install(scene);
  TableSettings requested;
  requested.SetName("VovaRazova");
  requested.tableChoice = TABLE_CHOICE_CUSTOM;
  requested.pocketWidth = 2;
  ASSERT_EQ(scene.LoadTable(0, requested), 0);
  EXPECT_TRUE(scene.IsTableLoaded());
  EXPECT_EQ(scene.GetCurrentTableIndex(), 6);
  EXPECT_EQ(g_TableData.tableType, TABLE_SNOOKER);
  // Compared exactly, since the value should arrive unchanged; a mouth from another variant would
  // show that the pocket choice was lost on the way.
  EXPECT_EQ(g_TableData.baseCornerPocketMouth, scene.GetTable(6)->physics[2][TPD_cornerPocketMouth]);
  EXPECT_EQ(GetTableModelLists().fullCount, 237);
  EXPECT_EQ(GetLastTableDefinitionError(), 0);
  EXPECT_EQ(GetBDEBallMaterial()->friction[0], 1.1f);  // clean balls
  requested.SetName("NoSuchTable");
  // LoadTable reports an unknown name as 5, where ResolveTable returns -1.
  EXPECT_EQ(scene.LoadTable(0, requested), 5);
}

// The "key = value" and "#= key = value" lines of a table's measurement file.
std::map<std::string, std::string> TableFileValues(const std::string& text) {
  // Maps key to raw value text. For "#= shinyness = 0.5 # note" the key is "shinyness" and the
  // value " 0.5 ", spaces included, so callers trim it or parse past them. A key given twice keeps
  // its last value.
  std::map<std::string, std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Dropping the two marker characters first keeps their '#' from being taken for the start of a
    // comment below.
    if (line.rfind("#=", 0) == 0) line = line.substr(2);
    const size_t hash = line.find('#'), eq = line.find('=');
    // Skips lines without '=' and those where it stands inside a comment. With no '#', hash is
    // npos, the largest value, so the comparison is false and the line is kept.
    if (eq == std::string::npos || hash < eq) continue;
    const size_t k0 = line.find_first_not_of(' ');
    // Without a trailing comment the length worked out from npos is huge, and substr cuts it at
    // the end of the line.
    out[line.substr(k0, line.find_first_of(" =", k0) - k0)] = line.substr(eq + 1, hash - eq - 1);
  }
  return out;
}

// Goes through the measurement files and asks that each description value in the loaded table
// equals the file's own, or the default where the file has no such key, and lies within its range.
TEST_F(TableCatalogue, EveryDescriptionValueIsTheTablesOwnAndInItsRange) {
  LoadScene scene(GameDir().c_str());
  Install(scene);
  // Each description value, its file key, the designer's default and its range.
  const struct {
    const char* key;
    int count;
    // Exactly one of these two member pointers is set in each row: the first for a single float,
    // the second for a triple. The count must agree with it, because it is also the number of
    // values read from the file.
    float TableDesc::*one;
    float (TableDesc::*three)[3];
    float fallback, lo, hi;
  } fields[] = {
      {"feltDetailAlpha", 1, &TableDesc::feltDetailAlpha, nullptr, 0.35f, 0.0f, 1.0f},
      {"bottomBrightness", 3, nullptr, &TableDesc::bottomBrightness, 0.1f, 0.0f, 1.0f},
      {"bottomContrast", 1, &TableDesc::bottomContrast, nullptr, 1.25f, 0.001f, 4.0f},
      {"bedShadowContrast", 1, &TableDesc::bedShadowContrast, nullptr, 1.0f, 0.001f, 4.0f},
      {"bedShadowBrightness", 3, nullptr, &TableDesc::bedShadowBrightness, 0.0f, 0.0f, 1.0f},
      {"bedSpecularAdjust", 1, &TableDesc::bedSpecularAdjust, nullptr, 1.0f, 0.001f, 4.0f},
      {"bedSpecularPowerAdjust", 1, &TableDesc::bedSpecularPowerAdjust, nullptr, 1.0f, 0.001f, 4.0f},
  };
  int files = 0;
  std::set<float> shinyness, specular;
  for (const auto& entry : fs::directory_iterator(rhtest::SourceDir() + "/content/tables")) {
    if (entry.path().extension() != ".txt") continue;
    ++files;
    const auto values = TableFileValues(rhtest::ReadWholeFile(entry.path().string()));
    // The stored value still has the space after '=', which would spoil the exact name match.
    const std::string name = values.at("name").substr(values.at("name").find_first_not_of(' '));
    SCOPED_TRACE(name);
    const int index = scene.GetTableIndex(name.c_str());
    ASSERT_GE(index, 0);
    const TableDesc& t = *scene.GetTable(index);
    for (const auto& f : fields) {
      // The defaults stand in all three places until the file's values replace them. A key that is
      // present must give all its numbers: a triple with only one fails the test.
      float expected[3] = {f.fallback, f.fallback, f.fallback};
      const auto it = values.find(f.key);
      if (it != values.end()) {
        std::istringstream vs(it->second);
        for (int k = 0; k < f.count; ++k) ASSERT_TRUE(vs >> expected[k]) << f.key;
      }
      for (int k = 0; k < f.count; ++k) {
        const float got = f.one ? t.*f.one : (t.*f.three)[k];
        EXPECT_FLOAT_EQ(got, expected[k]) << f.key;
        EXPECT_GE(got, f.lo) << f.key;
        EXPECT_LE(got, f.hi) << f.key;
      }
    }
    // A file without the key stands for a shinyness of 1.
    const float shiny = values.count("shinyness") ? std::stof(values.at("shinyness")) : 1.0f;
    EXPECT_FLOAT_EQ(t.ballInfo.shinyness, shiny);
    EXPECT_GE(t.ballInfo.shinyness, 0.0f);
    // 255 / 200 puts the upper limit at 1.275; a shinyness of 1 gives an alpha of 200.
    EXPECT_LE(t.ballInfo.shinyness * 200.0f, 255.0f) << "the cube maps' clear alpha is one byte";
    // Without a key of its own, only a snooker table gets the pro cue.
    const int proCue = values.count("useProCue") ? std::stoi(values.at("useProCue"))
                                                 : (t.tableType == TABLE_SNOOKER ? 1 : 0);
    EXPECT_EQ(t.ballInfo.useProCue, proCue);
    EXPECT_GE(t.ballInfo.condition, 0);
    EXPECT_LE(t.ballInfo.condition, 3);
    EXPECT_GE(t.ballInfo.type, 0);
    EXPECT_LE(t.ballInfo.type, 10);
    // Sets keep distinct values only, so their sizes at the end tell how much the tables differ.
    shinyness.insert(t.ballInfo.shinyness);
    specular.insert(t.bedSpecularAdjust);
  }
  // Each file was already found in the catalogue, so equal counts also catch a table loaded with
  // no measurement file behind it.
  EXPECT_EQ(files, scene.GetTableCount());
  // The tables are not all alike.
  EXPECT_GT(shinyness.size(), 3u);
  // At least four different values are required. If the keys vanished from the files, defaults
  // would match defaults above and only these counts would notice.
  EXPECT_GT(specular.size(), 3u);
}

// Builds a table folder with one whole table, HardTimes, and six spoilt ones, each broken in its
// own way. The bad ones must be left out with a log line while the good one still loads into its
// usual slot.
TEST_F(TableCatalogue, DamagedTableFilesAreSkippedWithALog) {
  rhtest::TempDir dir;
  const fs::path tables = dir.path() / "art" / "tables";
  fs::create_directories(tables);
  std::error_code ec;
  fs::copy(fs::path(LooseTables()) / "HardTimes.ark", tables / "HardTimes.ark", ec);
  fs::copy(fs::path(LooseTables()) / "Garage.ark", tables / "Garage.ark", ec);
  if (ec) RH_SKIP() << "no loose generator output";
  // Garage loses an element of its "Tight" keys file.
  const std::string keys = (tables / "Garage.ark" / "Garage_TableKeys_Tight.dae").string();
  std::string text = rhtest::ReadWholeFile(keys);
  const size_t at = text.find("<legDepth>");
  // Erases from the opening tag to the end of its line and leaves the line break in place.
  text.erase(at, text.find('\n', at) - at);
  rhtest::WriteWholeFile(keys, text);
  // HawgPen's "Normal" keys file holds a width that is not a number.
  fs::copy(fs::path(LooseTables()) / "HawgPen.ark", tables / "HawgPen.ark", ec);
  const std::string hawg = (tables / "HawgPen.ark" / "HawgPen_TableKeys_Normal.dae").string();
  std::string hawgText = rhtest::ReadWholeFile(hawg);
  const size_t width = hawgText.find("<tableWidth>") + std::string("<tableWidth>").size();
  // Replaces the text between the tag and the next '<'. C's strtod accepts "nan" as a number, so a
  // successful conversion alone does not show that a width is usable.
  hawgText.replace(width, hawgText.find('<', width) - width, "nan");
  rhtest::WriteWholeFile(hawg, hawgText);
  // PitStop names a table type there is none of.
  fs::copy(fs::path(LooseTables()) / "PitStop.ark", tables / "PitStop.ark", ec);
  const std::string pit = (tables / "PitStop.ark" / "PitStop.xml").string();
  std::string pitText = rhtest::ReadWholeFile(pit);
  const size_t type = pitText.find("TABLE_POOL_BAR");
  pitText.replace(type, std::string("TABLE_POOL_BAR").size(), "TABLE_CRAPS");
  rhtest::WriteWholeFile(pit, pitText);
  // Tables nested far deeper than any table file, which the recursive parser would not survive.
  std::string deep;
  // 60000 opening tags that are never closed, each a level deeper. They go into a description file
  // for Deep and into keys files for DeepKeys, so both reading paths meet them.
  for (int i = 0; i < 60000; ++i) deep += "<e>";
  fs::create_directories(tables / "Deep.ark");
  rhtest::WriteWholeFile((tables / "Deep.ark" / "Deep.xml").string(), "<RH4TableDesc>" + deep);
  fs::create_directories(tables / "DeepKeys.ark");
  std::string desc = rhtest::ReadWholeFile((fs::path(LooseTables()) / "Garage.ark" / "Garage.xml").string());
  const size_t named = desc.find("<tableName>") + std::string("<tableName>").size();
  // DeepKeys borrows Garage's intact description under its own name, so that reading gets past the
  // description and on to the keys files.
  desc.replace(named, desc.find('<', named) - named, "DeepKeys");
  rhtest::WriteWholeFile((tables / "DeepKeys.ark" / "DeepKeys.xml").string(), desc);
  for (const char* variant : {"Loose", "Normal", "Tight", "Narrow"})
    rhtest::WriteWholeFile(
        (tables / "DeepKeys.ark" / (std::string("DeepKeys_TableKeys_") + variant + ".dae")).string(),
        "<PhysicsData>" + deep);
  fs::create_directories(tables / "Broken.ark");
  // The elements are never closed, so this file fails as XML before any value is looked at.
  rhtest::WriteWholeFile((tables / "Broken.ark" / "Broken.xml").string(), "<RH4TableDesc><TableData>");

  // Made only after all the files are in place, since the catalogue is expected to be filled as
  // soon as the scene is installed.
  LoadScene scene(dir.str().c_str());
  Install(scene);
  EXPECT_EQ(scene.GetTableCount(), 1);
  // Slots go by name and not by load order: HardTimes stays at 4 although it is the only table
  // left.
  EXPECT_EQ(scene.GetTableIndex("HardTimes"), 4);
  EXPECT_EQ(scene.GetTableIndex("Garage"), -1);
  EXPECT_EQ(scene.GetTableIndex("HawgPen"), -1);
  EXPECT_EQ(scene.GetTableIndex("PitStop"), -1);
  EXPECT_TRUE(Logged(
      "*** ERROR - LoadScene::ReadTableDataFile - keys element error, file HawgPen_TableKeys_Normal.dae, ark "
      "HawgPen.ark, code = 1"));
  // PitStop leaves two lines: this one names the unknown type, and the next reports the element it
  // stood in.
  EXPECT_TRUE(
      Logged("*** ERROR - LoadScene::ReadTableDataFile - Invalid table type = TABLE_CRAPS, file PitStop.xml, "
             "ark PitStop.ark"));
  EXPECT_TRUE(
      Logged("*** ERROR - LoadScene::ReadTableDataFile - element error, file PitStop.xml, ark PitStop.ark, "
             "code = 1"));
  EXPECT_TRUE(Logged(
      "*** ERROR - LoadScene::ReadTableDataFile - keys element error, file Garage_TableKeys_Tight.dae, ark "
      "Garage.ark, code = 1"));
  EXPECT_TRUE(Logged("LoadScene::LoadAllTableData - xml load failed for room Broken.ark"));
  EXPECT_TRUE(
      Logged("*** ERROR - LoadScene::ReadTableDataFile - element error, file Deep.xml, ark Deep.ark"));
  EXPECT_EQ(scene.GetTableIndex("DeepKeys"), -1);
  // All four keys files of DeepKeys are too deep; the line checked is the one for Loose.
  EXPECT_TRUE(
      Logged("*** ERROR - LoadScene::ReadTableDataFile - keys element error, file "
             "DeepKeys_TableKeys_Loose.dae, ark DeepKeys.ark, code = 1"));
}

// The start-up wiring: the scene and the table data's link to it, the logger
// and the table model's records in its file; all of it gone again on removal.
TEST(GameServices, InstallWiresTheSceneAndTheTableLogAndRemoveUndoesIt) {
  // Made without a folder, as this test looks only at the global links. It does not use the
  // fixture, so it also runs where no program folder was built.
  LoadScene scene;
  EXPECT_EQ(g_LoadScene, nullptr);  // constructing a scene installs nothing
  EXPECT_EQ(GetTableSceneLink(), nullptr);
  rhtest::LogCapture log;
  InstallGameServices({&log.Logger(), &scene});
  EXPECT_EQ(g_MessageLogger, &log.Logger());
  EXPECT_EQ(g_LoadScene, &scene);
  EXPECT_EQ(GetTableSceneLink(), &scene);
  TableLog(0, "table record %d", 1);
  // The text is formatted as printf would do it and ends with a line break: 1 gives "table record
  // 1\n".
  EXPECT_EQ(log.Logged(), "table record 1\n");
  RemoveGameServices();
  EXPECT_EQ(g_MessageLogger, nullptr);
  EXPECT_EQ(g_LoadScene, nullptr);
  EXPECT_EQ(GetTableSceneLink(), nullptr);
  // Logging after the removal must be harmless to the caller and must not reach the logger that
  // was installed before.
  TableLog(0, "table record %d", 2);
  EXPECT_EQ(log.Logged(), "");
}

}  // namespace
