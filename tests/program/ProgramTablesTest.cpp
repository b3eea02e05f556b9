// The set-up dialogs' tables through the program: the room's default table, a
// game type moved to the table it needs, and presets recognised on the
// resolved table (the custom-table dialog's "Table Not Found" otherwise).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game/TableNeed.h"
#include "dialogs/setup/TablePresets.h"
#include "match/game/Game.h"
#include "physics/table/TableParameters.h"
#include "program/ProgramSetup.h"
#include "render/GameServices.h"
#include "render/LoadScene.h"
#include "render/scene/RoomDesc.h"
#include "tests/support/FixtureLinks.h"
#include "tests/support/Skip.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Runs ProgramSetup against a LoadScene read from the built program folder. SetUp publishes the
// scene through the game services and installs the set-up link, so the tests ask for rooms and
// tables by the route the dialogs use. Each test gets its own scene.
class ProgramTables : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path dir = fs::path(rhtest::BinaryDir()) / "game";
    // A skip here leaves scene null; TearDown still runs, and deleting null does nothing.
    if (!fs::is_directory(dir / "art" / "tables")) RH_SKIP() << "no built program folder";
    scene = new LoadScene(dir.string().c_str());
    scene->SetGameTypeClassifier(TableNeedOfGame);
    InstallGameServices({nullptr, scene});
    installed.Install<SetupLink>(&setup);
    hardTimes = scene->GetRoomIndex("Hard Times");
    ASSERT_GE(hardTimes, 0);
  }
  void TearDown() override {
    // The link and the services go before the scene, since the services hold a plain pointer to
    // it.
    installed.Remove();
    RemoveGameServices();
    delete scene;
  }
  // Gives the name of the table chosen, or an empty string when the index is negative. The index
  // must also agree with the scene's own lookup of the name written to out, on failure too.
  std::string Resolved(int room, int gameType, const char* name) {
    TableSettings requested, out;
    requested.SetName(name);
    const int index = setup.ResolveTable(room, gameType, requested, &out);
    EXPECT_EQ(index, scene->GetTableIndex(out.tableName)) << name;
    return index < 0 ? "" : out.tableName;
  }

  LoadScene* scene = nullptr;
  ProgramSetup setup;
  int hardTimes = -1;
  rhtest::FixtureLinks installed;
};

TEST_F(ProgramTables, EachRoomNamesItsOwnTableAndGamesMoveToTheTableTheyNeed) {
  for (int room = 0; room < setup.RoomCount(); ++room) {
    const RoomDesc* r = scene->GetRoom(room);
    EXPECT_EQ(setup.RoomDefaultTable(room), scene->GetTableIndex(r->tableName)) << r->name;
    // Without this check, a room naming an unknown table would pass above with -1 on both sides.
    EXPECT_GE(setup.RoomDefaultTable(room), 0) << r->name;
  }
  EXPECT_EQ(setup.RoomDefaultTable(-1), -1);
  EXPECT_EQ(setup.RoomDefaultTable(setup.RoomCount()), -1);

  EXPECT_EQ(Resolved(hardTimes, GT_NINE_BALL, "DefaultTable"), scene->GetRoom(hardTimes)->tableName);
  EXPECT_EQ(Resolved(hardTimes, GT_SNOOKER, "DefaultTable"), "VovaRazova");
  // A table asked for by name is replaced too when the game cannot use it.
  EXPECT_EQ(Resolved(hardTimes, GT_SNOOKER, "HardTimes"), "VovaRazova");
  EXPECT_EQ(Resolved(hardTimes, 20, "DefaultTable"), "EnglishPub");  // a pub game
  EXPECT_EQ(Resolved(hardTimes, 16, "DefaultTable"), "MonteCarlo");  // a carom game
  // An unknown name fails; it does not fall back to the room's table.
  EXPECT_EQ(Resolved(hardTimes, GT_NINE_BALL, "NoSuchTable"), "");
}

TEST_F(ProgramTables, PresetsAreRecognisedOnTheResolvedTable) {
  TableSettings requested, resolved;
  const int index = setup.ResolveTable(hardTimes, GT_NINE_BALL, requested, &resolved);
  ASSERT_GE(index, 0);
  SetupTable table;
  ASSERT_TRUE(setup.Table(index, &table));
  for (int choice : {TABLE_CHOICE_NOVICE, TABLE_CHOICE_CLUB, TABLE_CHOICE_TOURNAMENT}) {
    TableSettings s;
    SetTableChoice(&s, choice, table.kind, resolved.cloth);
    // Overwriting the choice leaves only the other settings to tell the preset by.
    s.tableChoice = TABLE_CHOICE_CUSTOM;
    ASSERT_TRUE(setup::ComputePresets(&s, hardTimes, GT_NINE_BALL));
    EXPECT_EQ(s.tableChoice, choice);
    // One changed value is enough to turn the recognised preset back into a custom table.
    s.cushionGrab += 1.0f;
    ASSERT_TRUE(setup::ComputePresets(&s, hardTimes, GT_NINE_BALL));
    EXPECT_EQ(s.tableChoice, TABLE_CHOICE_CUSTOM);
  }
  // Without the scene the table does not resolve and the choice is left alone.
  RemoveGameServices();
  TableSettings s;
  s.tableChoice = TABLE_CHOICE_CLUB;
  EXPECT_FALSE(setup::ComputePresets(&s, hardTimes, GT_NINE_BALL));
  EXPECT_EQ(s.tableChoice, TABLE_CHOICE_CLUB);
}

}  // namespace
