// The match's players as records of the players database: a finished game is
// credited to the records the set-up chose, written at once and read back.
#include <sys/mount.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game/GameProc.h"
#include "match/game/Game.h"
#include "match/links/PlayersLink.h"
#include "match/record/MatchState.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayer.h"
#include "program/ProgramMatchState.h"
#include "program/ProgramOpponentDb.h"
#include "program/ProgramPlayers.h"
#include "tests/app/GameFixture.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/match/FlowTestSupport.h"
#include "tests/support/FixtureLinks.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Skip.h"

namespace {

class ProgramPlayersTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    SetLocationLink(&location);
    UI_Free_Database();
    UI_ResetPlayers();
    UI_Read_Database();
    ann = UI_AddPlayer("Ann", 0);
    bob = UI_AddPlayer("Bob", 0);
    ASSERT_TRUE(ann >= 0 && bob >= 0);
    ProgramPlayers::Install(&players);
    installed.Install<MatchStateLink>(&matchState);
    proc = new GameProc;
    ASSERT_EQ(proc->GameInit(), 1);
  }
  void TearDown() override {
    proc->GameTerm();
    delete proc;
    installed.Remove();
    ProgramPlayers::Remove();
    SetProgramStatisticsSuppressed(false);
    UI_ResetPlayers();
    UI_Free_Database();
    SetLocationLink(nullptr);
    GameFixture::TearDown();
  }
  PendingPlayer Chosen(int id, const char* name) {
    PendingPlayer p;
    p.id = id;
    std::snprintf(p.name, sizeof p.name, "%s", name);
    return p;
  }
  int Start(std::vector<PendingPlayer> p) {
    GameStartSettings s;
    s.gameType = GT_NINE_BALL;
    return proc->NewGame(s, nullptr, (int)p.size(), p.data(), 0, 7, true);
  }
  static int Stat(const char* name, int counter) {
    const UIPlayerInfo* r = UI_GetPlayerRecord(UI_FindPlayer(name));
    return r ? r->Block(GT_NINE_BALL)->v[counter] : -999;
  }

  ChampionTableLocation location;
  ProgramPlayers players;
  ProgramMatchState matchState;
  GameProc* proc = nullptr;
  int ann = -1, bob = -1;
  rhtest::FixtureLinks installed;
};

TEST_F(ProgramPlayersTest, AResignedGameIsCreditedToBothRecordsAndKeptOnDisk) {
  const int start = Stat("Ann", STAT_RATING);
  ASSERT_EQ(Stat("Bob", STAT_RATING), start);
  ASSERT_EQ(Start({Chosen(ann, "Ann"), Chosen(bob, "Bob")}), 1);
  // The match reads the seated records: ids in its numbering (id + 1), names, kinds.
  EXPECT_EQ(links::Players().DatabaseId(0), ann + 1);
  EXPECT_EQ(links::Players().DatabaseId(1), bob + 1);
  EXPECT_STREQ(links::Players().Name(1), "Bob");
  EXPECT_EQ(g_Game->h_PlayerKinds, (uint32_t)PK_LOCAL);
  EXPECT_EQ(links::Players().Rating(0, GT_NINE_BALL), start);

  g_Game->h_Shooter = 0;
  ASSERT_EQ(proc->Resign(0), 1);

  // Read back from the file: the game was written when it ended.
  UI_ResetPlayers();
  UI_Free_Database();
  ASSERT_TRUE(UI_Read_Database());
  EXPECT_EQ(Stat("Ann", STAT_GAMES_PLAYED), 1);
  EXPECT_EQ(Stat("Bob", STAT_GAMES_PLAYED), 1);
  EXPECT_EQ(Stat("Ann", STAT_GAMES_WON), 0);
  EXPECT_EQ(Stat("Bob", STAT_GAMES_WON), 1);
  // Equal ratings, a first game each: expectancy 1/2, K 32, no bonus.
  EXPECT_EQ(Stat("Ann", STAT_RATING), start - 16);
  EXPECT_EQ(Stat("Bob", STAT_RATING), start + 16);
}

TEST_F(ProgramPlayersTest, ANewNameIsAddedAndOnePlayerOnBothSidesCountsNothing) {
  ASSERT_EQ(Start({Chosen(-1, "Cara"), Chosen(ann, "Ann")}), 1);
  const int cara = UI_FindPlayer("Cara");
  ASSERT_GE(cara, 0);
  EXPECT_EQ(links::Players().DatabaseId(0), cara + 1);

  ASSERT_EQ(Start({Chosen(ann, "Ann"), Chosen(ann, "Ann")}), 1);
  EXPECT_NE(g_Game->h_PlayerKinds & PK_SAME_PLAYER, 0u);
  const int rating = Stat("Ann", STAT_RATING);
  g_Game->h_Shooter = 0;
  ASSERT_EQ(proc->Resign(0), 1);
  EXPECT_EQ(Stat("Ann", STAT_GAMES_PLAYED), 0);
  EXPECT_EQ(Stat("Ann", STAT_RATING), rating);
}

TEST_F(ProgramPlayersTest, WithoutARecordTheSlotsAnswerFromTheirOwnTable) {
  // A nameless player has no record to seat: nothing is counted, the match still plays.
  ASSERT_EQ(Start({Chosen(-1, ""), Chosen(bob, "Bob")}), 1);
  EXPECT_EQ(g_MatchPlayers.Seated(), nullptr);
  EXPECT_TRUE(log.Contains("Players - an unnamed player has no record in the players database: not counted"));
  g_Game->h_Shooter = 0;
  ASSERT_EQ(proc->Resign(0), 1);
  EXPECT_EQ(Stat("Bob", STAT_GAMES_PLAYED), 0);
}

// The computer finds the shooter's profile by comparing its stored id with the
// slot's DatabaseId: the two speak one numbering.
TEST_F(ProgramPlayersTest, TheOpponentsIdsAreTheSlotsDatabaseIds) {
  ProgramOpponentDb db;
  const int cora = db.AddComputerPlayer("Cora");
  ASSERT_GT(cora, 0);
  EXPECT_EQ(db.FindPlayer("Cora"), cora);
  EXPECT_EQ(db.FindPlayer("Nobody"), -1);
  db.InitComputerRecord(cora, 1234, "c1", "c2", "c3");
  PendingPlayer computer = Chosen(UI_FindPlayer("Cora"), "Cora");
  computer.kind = PLAYER_COMPUTER;
  ASSERT_EQ(Start({Chosen(ann, "Ann"), computer}), 1);
  EXPECT_EQ(links::Players().DatabaseId(1), cora);
  EXPECT_EQ(links::Players().Kind(1), PLAYER_COMPUTER);
  EXPECT_EQ(db.Rating(cora, GT_NINE_BALL), 1234);
  EXPECT_EQ(links::Players().Rating(1, GT_NINE_BALL), 1234);
}

TEST_F(ProgramPlayersTest, ASavedMatchSeatsItsPlayersAgainAndCountsNothingUntilTheNextStart) {
  ASSERT_EQ(Start({Chosen(ann, "Ann"), Chosen(bob, "Bob")}), 1);
  std::vector<uint8_t> saved(kMatchStateSize);
  ASSERT_TRUE(SaveGameState(saved.data(), saved.size()));
  g_MatchPlayers.Reset();
  ASSERT_TRUE(LoadGameState(saved.data(), saved.size(), false));
  ASSERT_NE(g_MatchPlayers.Seated(), nullptr);
  EXPECT_EQ(links::Players().DatabaseId(0), ann + 1);
  EXPECT_EQ(links::Players().DatabaseId(1), bob + 1);
  EXPECT_STREQ(links::Players().Name(1), "Bob");
  EXPECT_TRUE(ProgramStatisticsSuppressed());
  g_Game->h_Shooter = 0;
  ASSERT_EQ(proc->Resign(0), 1);
  EXPECT_EQ(Stat("Bob", STAT_GAMES_PLAYED), 0);
  // A new start counts again.
  ASSERT_EQ(Start({Chosen(ann, "Ann"), Chosen(bob, "Bob")}), 1);
  g_Game->h_Shooter = 0;
  ASSERT_EQ(proc->Resign(0), 1);
  EXPECT_EQ(Stat("Bob", STAT_GAMES_PLAYED), 1);
}

// A profile's player has a name longer than a match slot's name field: the
// saved match seats his own record again, and no record of a cut name is made.
TEST_F(ProgramPlayersTest, ASavedMatchOfAProfilePlayerSeatsHisOwnRecordAgain) {
  const char* name = "Walker! Zararor Career! 9-Ball! Easy";
  const int walker = UI_AddPlayer(name, PLAYER_PROFILE);
  PendingPlayer human;
  human.id = walker;
  human.kind = PLAYER_PROFILE;
  ASSERT_EQ(Start({human, Chosen(bob, "Bob")}), 1);
  std::vector<uint8_t> saved(kMatchStateSize);
  ASSERT_TRUE(SaveGameState(saved.data(), saved.size()));
  const size_t records = UI_GetDatabase()->records.size();
  g_MatchPlayers.Reset();
  ASSERT_TRUE(LoadGameState(saved.data(), saved.size(), false));
  ASSERT_NE(g_MatchPlayers.Seated(), nullptr);
  EXPECT_EQ(links::Players().DatabaseId(0), walker + 1);
  EXPECT_EQ(links::Players().DatabaseId(1), bob + 1);
  EXPECT_EQ(UI_GetDatabase()->records.size(), records) << "no second record";
}

// A saved match loaded by the program's own loader in a fresh run names its
// players where the status shows them, not the defaults of the run.
TEST_F(ProgramPlayersTest, ALoadedMatchShowsTheSavedPlayersNames) {
  ASSERT_EQ(Start({Chosen(ann, "Ann"), Chosen(bob, "Bob")}), 1);
  std::vector<uint8_t> saved(kMatchStateSize);
  ASSERT_TRUE(SaveGameState(saved.data(), saved.size()));
  saved.resize(WriteGameState(saved.data(), saved.size()));
  const std::string path = std::string(std::getenv("XDG_DATA_HOME")) + "/names.sav";
  rhtest::WriteWholeFile(path, std::string(saved.begin(), saved.end()));
  g_MatchPlayers.Reset();
  g_Game->ResetQuickPlaySettings();
  ASSERT_STREQ(g_Game->h_QuickPlaySettings.names[0].name, "Player 1");
  MatchServices real;  // the program's own, not the fixture's stand-in
  SetMatchServices(&real);
  const int loaded = proc->LoadGameFile(0, path.c_str(), 0);
  SetMatchServices(&services);
  ASSERT_EQ(loaded, 1);
  const QuickPlayName* shown = g_Game->h_QuickPlaySettings.names;
  EXPECT_STREQ(shown[0].name, "Ann");
  EXPECT_STREQ(shown[1].name, "Bob");
  for (int i = 2; i < kMaxPlayers; ++i) EXPECT_STREQ(shown[i].name, "") << i;
  EXPECT_STREQ(links::Players().Name(0), "Ann");
  std::remove(path.c_str());
}

// A small file system of its own over the data folder, as a full or a
// read-only disk is: real ENOSPC and EROFS for the writer, even for root.
class DataFolderMount {
 public:
  DataFolderMount(const std::string& folder, const char* options) : m_folder(folder) {
    m_mounted = mount("tmpfs", folder.c_str(), "tmpfs", 0, options) == 0;
    if (!m_mounted) m_why = std::strerror(errno);
  }
  ~DataFolderMount() {
    if (m_mounted) umount(m_folder.c_str());
  }
  bool Mounted() const { return m_mounted; }
  bool ReadOnly() { return mount("tmpfs", m_folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
  const std::string& Why() const { return m_why; }

 private:
  std::string m_folder, m_why;
  bool m_mounted = false;
};

// A result the players file cannot take (the disk full, then read-only) is
// told to the player once, with the system's reason, not only logged; what
// was on disk before stays as it was.
TEST_F(ProgramPlayersTest, AResultThatCannotBeWrittenIsToldOnce) {
  const std::string folder = std::string(std::getenv("XDG_DATA_HOME")) + "/Brennick/Rackhall 4";
  ASSERT_TRUE(UI_Write_Database());
  const std::string before = rhtest::ReadWholeFile(folder + "/players.sts");
  ASSERT_FALSE(before.empty());
  rhtest::RecordingDialogsLink dialogs;
  {
    DataFolderMount full(folder, "size=16k");
    if (!full.Mounted()) RH_SKIP() << "no tmpfs here: " << full.Why();
    // Fill the little disk: the players file (about 9 kB) no longer fits.
    rhtest::WriteWholeFile(folder + "/filler", std::string(12 * 1024, 'x'));
    ASSERT_EQ(Start({Chosen(ann, "Ann"), Chosen(bob, "Bob")}), 1);
    g_Game->h_Shooter = 0;
    ASSERT_EQ(proc->Resign(0), 1);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.LastBox().title, "Result Not Recorded");
    EXPECT_EQ(
        dialogs.LastBox().body,
        "The result of this game could not be recorded: the players file cannot be written (No space left "
        "on device).");
    ASSERT_TRUE(full.ReadOnly());
    ASSERT_EQ(Start({Chosen(ann, "Ann"), Chosen(bob, "Bob")}), 1);
    g_Game->h_Shooter = 0;
    ASSERT_EQ(proc->Resign(0), 1);
    EXPECT_TRUE(log.Contains("Players - the players database could not be written"));
    EXPECT_EQ(dialogs.boxes.size(), 1u) << "told once a run";
  }
  EXPECT_EQ(rhtest::ReadWholeFile(folder + "/players.sts"), before);
}

// A saved match damaged in its seats or its balls is refused by the program's
// own loader with the reader's message; the match in play stays as it was, and
// the undamaged file loads.
TEST_F(ProgramPlayersTest, ADamagedSavedMatchIsRefusedAndTheMatchInPlayStays) {
  ASSERT_EQ(Start({Chosen(ann, "Ann"), Chosen(bob, "Bob")}), 1);
  std::vector<uint8_t> saved(kMatchStateSize);
  ASSERT_TRUE(SaveGameState(saved.data(), saved.size()));
  saved.resize(WriteGameState(saved.data(), saved.size()));
  const size_t partner = 55 + 16 + 36 + 16 + 2, balls = 1311;
  auto f32 = [](std::vector<uint8_t>& b, size_t at, float v) { std::memcpy(&b[at], &v, 4); };
  struct Case {
    const char* what;
    void (*damage)(std::vector<uint8_t>&, size_t, size_t, decltype(f32)&);
    const char* message;
  };
  const Case cases[] = {
      {"next partner 126", [](std::vector<uint8_t>& b, size_t p, size_t, decltype(f32)&) { b[p] = 126; },
       "a next partner out of range"},
      {"the cue ball at (1e7, -1e7)",
       [](std::vector<uint8_t>& b, size_t, size_t at, decltype(f32)& put) {
         put(b, at, 1e7f);
         put(b, at + 8, -1e7f);
         b[at + 30] = BALL_AT_REST;
       },
       "a ball off the bed"},
      {"every ball on one spot",
       [](std::vector<uint8_t>& b, size_t, size_t at, decltype(f32)& put) {
         for (int i = 0; i < 16; ++i) {
           put(b, at + 32 * size_t(i), 1.0f);
           put(b, at + 32 * size_t(i) + 8, 2.0f);
           b[at + 32 * size_t(i) + 30] = BALL_AT_REST;
         }
       },
       "two balls in one another"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto bad = saved;
    c.damage(bad, partner, balls, f32);
    const GameLiveBlock undo = g_Game->h_Undo;
    const int16_t type = g_Game->h_GameType;
    rhtest::LogCapture log;
    EXPECT_FALSE(LoadGameState(bad.data(), bad.size(), false));
    EXPECT_TRUE(log.Contains(std::string("Match state record refused - ") + c.message)) << log.Text();
    EXPECT_EQ(std::memcmp(&undo, &g_Game->h_Undo, sizeof(undo)), 0);
    EXPECT_EQ(g_Game->h_GameType, type);
    EXPECT_STREQ(links::Players().Name(1), "Bob");
  }
  EXPECT_TRUE(LoadGameState(saved.data(), saved.size(), false));
}

}  // namespace
