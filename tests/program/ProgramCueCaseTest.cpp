// The cue on the table for each turn as the program chooses it: the cue
// codes and the shaft of the shooter's players-database record (as the cue
// shop and the cue case keep them), or of the practice player's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/game/MatchPlayers.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayer.h"
#include "profiles/players/UIPlayerInfo.h"
#include "program/ProgramCueCase.h"
#include "program/ProgramPlayers.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/match/cues/CueTestSupport.h"
#include "tests/support/FixtureLinks.h"

namespace {

using cuetest::CueWorld;

// Drives the table's cue choice through the program's own player slots instead of the test world's
// fakes. A test writes cue codes into database records, seats those records (or sets a practice
// player) and then plays a turn, reading back the chosen cue and shaft as one "cue/shaft" string.
// The database and the player slots are shared by the whole process, so they are cleared both
// before and after each test. Seating has to come before the turn, since the shooter number picks
// the slot.
class ProgramCueCaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UI_Free_Database();
    UI_ResetPlayers();
    UI_Read_Database();
    // The catalogue is filled before Open. A code missing from it, such as "gone" in a later test,
    // falls back to a house cue, so c160 and the 16-character code must be listed to come back
    // under their own names.
    world.AddStandardCues();
    world.folder.Add({"c160", "CUE_TYPE_PLAY_UK"});
    world.folder.Add({"abcdefghijklmnop"});
    world.Open();
    // The program's slots, players and cue cases in place of the world's fakes.
    ProgramPlayers::Install(&players);
    installed.Install<PlayersLink>(&players);
  }
  // Undoes SetUp in reverse while the members are still alive, so the links are gone before the
  // players object they point to is destroyed.
  void TearDown() override {
    installed.Remove();
    ProgramPlayers::Remove();
    UI_ResetPlayers();
    UI_Free_Database();
  }
  // A record of the database with its cue slots as the shop writes them.
  static UIPlayerInfo* Player(const char* name, int kind, const char* play = "", const char* brk = "",
                              const char* jump = "", const char* shaft = "", const char* uk = "") {
    const int id = UI_AddPlayer(name, kind);
    UIPlayerInfo* r = UI_GetPlayerRecord(id);
    if (!r) return nullptr;
    const char* codes[5] = {play, brk, jump, shaft, uk};
    // Every slot is written, so an omitted argument leaves an empty code. snprintf keeps room for
    // the terminator: a 16-character code would be cut to 15 here.
    for (int i = 0; i < 5; ++i) std::snprintf(r->cues[i], sizeof r->cues[i], "%s", codes[i]);
    return r;
  }
  // Seats the records in the match slots as a new game does.
  void Seat(std::initializer_list<const UIPlayerInfo*> records) {
    // List order gives the slot number: the first record becomes shooter 0. The records must not
    // be null.
    std::vector<PendingPlayer> chosen;
    for (const UIPlayerInfo* r : records) {
      PendingPlayer p;
      p.id = r->id;
      std::snprintf(p.name, sizeof p.name, "%.31s", r->name);
      chosen.push_back(p);
    }
    // A fatal assertion leaves only this helper; the calling test carries on to its next
    // statement.
    ASSERT_EQ(players.Seat((int)chosen.size(), chosen.data()), &players) << world.log.Text();
    ASSERT_EQ(world.game->h_PlayerCount, chosen.size());
  }
  // The flags are replaced, not added to, so a break in one call does not carry into the next.
  std::string Turn(int shooter, int gameType = 2, uint32_t flags = 0) {
    world.game->h_Shooter = int8_t(shooter);
    world.game->h_GameType = int16_t(gameType);
    world.game->h_Flags = flags;
    world.cues->ChangeTurn();
    return std::string(world.cues->GetCueName(world.cues->CurrentCue())) + "/" +
           world.cues->GetCueName(world.cues->CurrentShaft());
  }

  // Members are destroyed in reverse order, so the links go before the players and the folders
  // outlast the world.
  rhtest::UserFolders folders;
  CueWorld world;
  ProgramPlayers players;
  rhtest::FixtureLinks installed;
};

TEST_F(ProgramCueCaseTest, EachTurnTakesTheShootersCueOfTheKindTheShotWants) {
  ASSERT_NE(dynamic_cast<ProgramCueCase*>(&links::CueCases()), nullptr);
  const UIPlayerInfo* ann = Player("Ann", 4, "c120", "b200", "j300", "s400", "c160");
  const UIPlayerInfo* bob = Player("Bob", 0);
  ASSERT_TRUE(ann && bob);
  Seat({ann, bob});
  // The cases share one seating and run in order. Ann's s400 shows up only with her play cue; her
  // break, jump and UK cues keep the standard shaft.
  struct Case {
    const char* what;
    int shooter, gameType;
    uint32_t flags;
    const char* expected;
  } cases[] = {
      {"the bought play cue with its shaft", 0, 2, 0, "c120/s400"},
      {"the break cue on a break", 0, 2, GF_BREAK, "b200/standard"},
      {"the jump cue", 0, 2, GF_JUMP_CUE, "j300/standard"},
      {"the UK cue in snooker", 0, 15, 0, "c160/standard"},
      {"an empty case plays the house cue", 1, 2, 0, "c100/standard"},
      {"and the house UK cue", 1, 15, 0, "c153/standard"},
      {"back to the first player", 0, 2, 0, "c120/s400"},
  };
  for (const Case& c : cases) EXPECT_EQ(Turn(c.shooter, c.gameType, c.flags), c.expected) << c.what;
}

TEST_F(ProgramCueCaseTest, ACaseChangedInTheShopIsReadAtTheNextTurn) {
  UIPlayerInfo* ann = Player("Ann", 0, "c120");
  const UIPlayerInfo* cpu = Player("Ivan", 1, "c120");
  ASSERT_TRUE(ann && cpu);
  Seat({ann, cpu});
  EXPECT_EQ(Turn(0), "c120/standard");
  // Written straight into the record with no new seating, so the turn passes only if the case is
  // read afresh.
  std::snprintf(ann->cues[CUE_SHAFT], kUICueSize, "%s", "s400");
  EXPECT_EQ(Turn(0), "c120/s400") << "a shaft fitted";
  // Sold back: the house cue in the play slot, whose shaft is its own.
  std::snprintf(ann->cues[CUE_PLAY], kUICueSize, "%s", "c100");
  EXPECT_EQ(Turn(0), "c100/standard");
  EXPECT_EQ(Turn(1), "c120/standard") << "the computer player's own case";
}

TEST_F(ProgramCueCaseTest, ARecordsCodesAndShaftFieldAsTheTableReadsThem) {
  struct Case {
    const char* what;
    const char* play;
    const char* shaft;
    int16_t shaftField;
    const char* expected;
  } cases[] = {
      {"a fitted shaft", "c120", "s400", 0, "c120/s400"},
      {"no shaft code", "c120", "", 0, "c120/standard"},
      {"a record converted from the oldest files has no shaft fitted", "c120", "s400", -1, "c120/standard"},
      {"a play cue the catalogue does not know", "gone", "s400", 0, "c100/standard"},
      {"a shaft the catalogue does not know", "c120", "gone", 0, "c120/standard"},
  };
  for (const Case& c : cases) {
    UIPlayerInfo* ann = Player("Ann", 0, c.play, "b200", "", c.shaft);
    // With -1 here the s400 code is ignored; with 0 it counts.
    ann->reserved3 = c.shaftField;
    const UIPlayerInfo* bob = Player("Bob", 0);
    Seat({ann, bob});
    EXPECT_EQ(Turn(0), c.expected) << c.what;
  }

  // A code of 16 characters fills its slot with no terminator: the next
  // slot's code is not part of it.
  UIPlayerInfo* full = Player("Cy", 0, "", "b200");
  // Copied raw because Player would cut the code short. Were the next slot read along with it, the
  // name would become "abcdefghijklmnopb200", which the catalogue lacks, and the turn would give
  // c100.
  std::memcpy(full->cues[CUE_PLAY], "abcdefghijklmnop", kUICueSize);
  CueCase cueCase{};
  ProgramCueCase::FromRecord(*full, &cueCase);
  // Built with an explicit length, so the check needs no terminator after the code.
  EXPECT_EQ(std::string(cueCase.codes[CUE_TYPE_PLAY], 16), "abcdefghijklmnop");
  EXPECT_STREQ(cueCase.codes[CUE_TYPE_BREAK], "b200");
  Seat({full, UI_GetPlayerRecord(UI_FindPlayer("Bob"))});
  EXPECT_EQ(Turn(0), "abcdefghijklmnop/standard");
}

TEST_F(ProgramCueCaseTest, WithoutMatchPlayersThePracticePlayersCaseOrTheDefaults) {
  UIPlayerInfo* cy = Player("Cy", 0, "c120", "", "j300", "s400");
  ASSERT_NE(cy, nullptr);
  UIPlayer practice;
  ASSERT_TRUE(UI_Get_Player("Cy", &practice));
  // With no match players seated, the turn takes its case from this slot.
  UI_SetPlayers(0, &practice);
  ASSERT_TRUE(UI_HasPracticePlayer());
  ASSERT_EQ(world.game->h_PlayerCount, 0);
  EXPECT_EQ(Turn(0), "c120/s400");
  EXPECT_EQ(Turn(0, 2, GF_JUMP_CUE), "j300/standard");

  // The practice player's record deleted under the slot: the default cues.
  ASSERT_TRUE(UI_DeletePlayer(UI_FindPlayer("Cy")));
  CueCase cueCase{};
  // The slot is still set but its record is gone; after the clear below, the slot itself is empty.
  // Both give no case, and the turn falls back to c100, or c153 for game type 15.
  EXPECT_FALSE(links::CueCases().GetPracticeCase(&cueCase));
  EXPECT_EQ(Turn(0), "c100/standard");
  UI_ClearPracticePlayer();
  EXPECT_FALSE(links::CueCases().GetPracticeCase(&cueCase));
  EXPECT_EQ(Turn(0, 15), "c153/standard");
}

TEST_F(ProgramCueCaseTest, EmptyAndUnknownSlotsHaveNoCase) {
  const UIPlayerInfo* ann = Player("Ann", 0, "c120");
  // The same record may sit twice, filling slots 0 and 1 and leaving slot 2 empty.
  Seat({ann, ann});
  ProgramCueCase cases;
  CueCase cueCase{};
  EXPECT_TRUE(cases.GetCase(1, &cueCase));
  EXPECT_FALSE(cases.GetCase(2, &cueCase)) << "nobody sits there";
  EXPECT_FALSE(cases.GetCase(kUIPlayerSlots, &cueCase));
  EXPECT_FALSE(cases.GetCase(-1, &cueCase));
  // The 6 is kUIPlayerSlots, one past the last valid index.
  EXPECT_TRUE(world.log.Contains("ProgramCueCase::GetCase - no match slot 6"));
  // Slot 0 is occupied, so only the null output makes this fail.
  EXPECT_FALSE(cases.GetCase(0, nullptr));
}

// Runs without the fixture, so the cue case link can come only from Install. The pointer form of
// dynamic_cast yields null on a mismatch instead of throwing, which lets the last check see that
// another object has taken its place.
TEST(ProgramCueCaseLinks, InstalledAndRemovedWithThePlayers) {
  ProgramPlayers players;
  ProgramPlayers::Install(&players);
  EXPECT_NE(dynamic_cast<ProgramCueCase*>(&links::CueCases()), nullptr);
  ProgramPlayers::Remove();
  EXPECT_EQ(dynamic_cast<ProgramCueCase*>(&links::CueCases()), nullptr);
}

}  // namespace
