#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayer.h"
#include "tests/profiles/ProfilesTestSupport.h"

namespace fs = std::filesystem;

namespace {

void Put16(std::string& s, size_t at, int16_t v) { std::memcpy(&s[at], &v, 2); }
void Put32(std::string& s, size_t at, int32_t v) { std::memcpy(&s[at], &v, 4); }

std::string FileHeader(int32_t version, int32_t count) {
  std::string s(8, '\0');
  Put32(s, 0, version);
  Put32(s, 4, count);
  return s;
}

// One old record: name, kind 0, a recognisable statistics pattern (block b, counter k = 1000 b + k).
std::string OldRecord(int version, const char* name, int16_t gameCode) {
  struct Layout {
    int size, nameWidth, kindAt, gameAt, blocksAt, blockSize;
  };
  const Layout l = version < 3    ? Layout{4392, 32, 32, 48, 52, 140}
                   : version == 3 ? Layout{2044, 32, 32, 54, 60, 64}
                   : version == 4 ? Layout{4484, 32, 32, 138, 144, 140}
                   : version == 5 ? Layout{3092, 128, 128, 234, 240, 92}
                                  : Layout{4580, 128, 128, 234, 240, 140};
  std::string r(l.size, '\0');
  std::memcpy(&r[0], name, std::min<size_t>(std::strlen(name), l.nameWidth));
  Put16(r, l.kindAt, 0);
  Put16(r, l.kindAt + 2, 77);  // an id the reader replaces
  Put16(r, l.gameAt, gameCode);
  Put16(r, l.gameAt + 2, 3);
  for (int b = 0; b < 31; ++b)
    for (int k = 0; k < l.blockSize / 4; ++k) Put32(r, l.blocksAt + b * l.blockSize + 4 * k, 1000 * b + k);
  if (version < 3) {
    Put16(r, 38, 5);  // -> reserved2
    Put16(r, 40, 9);  // -> reserved3
  }
  if (version == 4 || version == 5) {
    const size_t cues = version == 4 ? 42 : 138;
    std::memcpy(&r[cues], "PlayerX", 7);
    std::memcpy(&r[cues + 16 * 2], "Jumper", 6);
  }
  return r;
}

class PlayersDatabase : public rhtest::ProfilesFixture {
 protected:
  bool ReadFixture(int version, const std::vector<std::string>& records) {
    std::string file = FileHeader(version, static_cast<int32_t>(records.size()));
    for (const std::string& r : records) file += r;
    fs::create_directories(fs::path(DatabasePath()).parent_path());
    rhtest::WriteWholeFile(DatabasePath(), file);
    return UI_Read_Database();
  }
  const UIStatBlock& Block(int id, int code) { return *UI_GetPlayerRecord(id)->Block(code); }
};

TEST_F(PlayersDatabase, EveryVersionReads) {
  for (int version : {0, 1, 2, 3, 4, 5, 6}) {
    ASSERT_TRUE(ReadFixture(version, {OldRecord(version, "Alice", 9), OldRecord(version, "Bob", -1)}))
        << version;
    ASSERT_EQ(g_UIDatabase.count(), 2) << version;
    EXPECT_EQ(g_UIDatabase.nextId, 2);
    const UIPlayerInfo& a = *UI_GetPlayerRecord(0);
    EXPECT_STREQ(a.name, "Alice") << version;
    EXPECT_EQ(a.id, 0);
    EXPECT_EQ(UI_GetPlayerRecord(1)->id, 1);
    EXPECT_EQ(a.gameCode, 9) << version;
    EXPECT_EQ(a.difficulty, 3) << version;
    EXPECT_EQ(a.reserved1, version <= 3 ? 6 : 0) << version;  // versions 4 to 6 carry their own
    EXPECT_EQ(a.reserved3, version <= 1 ? -1 : version == 2 ? 9 : 0) << version;
    if (version < 3) {
      EXPECT_EQ(a.reserved2, 5);
    }
    EXPECT_STREQ(a.cues[0], version == 4 || version == 5 ? "PlayerX" : "") << version;
    EXPECT_STREQ(a.cues[1], "") << version;
    EXPECT_STREQ(a.cues[2], version == 4 || version == 5 ? "Jumper" : "") << version;
    // Block of code 3 (index 2): counter k holds 2000 + k in the old layout.
    const UIStatBlock& b = Block(0, 3);
    if (version == 3) {
      EXPECT_EQ(b.v[0], 2000);
      EXPECT_EQ(b.v[5], 0);
      EXPECT_EQ(b.v[6], 2005);
      EXPECT_EQ(b.v[11], 2011);
      EXPECT_EQ(b.v[17], 2013);
      EXPECT_EQ(b.v[18], 2012);
      EXPECT_EQ(b.v[21], 2010);
      EXPECT_EQ(b.v[22], 2015);
      EXPECT_EQ(b.v[29], 2013);
      EXPECT_EQ(b.v[34], 0);
    } else if (version == 5) {
      EXPECT_EQ(b.v[16], 2016);
      EXPECT_EQ(b.v[20], 2017);
      EXPECT_EQ(b.v[23], 2017);
      for (int n : {17, 29, 32, 34}) EXPECT_EQ(b.v[n], 2020) << n;
      EXPECT_EQ(b.v[31], 2022);
    } else {
      for (int k = 0; k < 35; ++k) ASSERT_EQ(b.v[k], 2000 + k) << version << " counter " << k;
    }
  }
}

// Old layouts' cue fields may be full: the code is cut to fit.
TEST_F(PlayersDatabase, OldCueCodesEndInsideTheirFields) {
  std::string r = OldRecord(5, "Old", -1);
  std::memset(&r[138], 'C', 96);
  ASSERT_TRUE(ReadFixture(5, {r}));
  for (int c = 0; c < 6; ++c) EXPECT_EQ(std::strlen(UI_GetPlayerRecord(0)->cues[c]), 15u);
}

// One byte of one field of Bob's record turned over (all bits), each field in
// turn. A field the game reads fails its check: Bob's record is refused and
// named, he comes back from the backup, the others stand, the damaged file is
// kept whole and the backup is not written over by it. A field the game never
// reads (the id, the reserved words, the name's unused end) leaves him as he is.
TEST_F(PlayersDatabase, ADamagedRecordIsRefusedNamedAndTakenFromTheBackup) {
  constexpr size_t kBlocks = 240, kLastCounter = 240 + 30 * 140 + 4 * 34;
  struct Case {
    const char* field;
    size_t at;  // in Bob's record
    bool refused;
  };
  const Case cases[] = {
      {"name", 1, true},
      {"name's end", 3, true},
      {"kind", 128, true},
      {"cue", 138 + 16, true},
      {"cue's end", 138 + 15, true},
      {"game code", 234, true},
      {"difficulty", 236, true},
      {"padding", 238, true},
      {"rating", kBlocks + 3, true},
      {"counter", kBlocks + 4 * STAT_SHOTS + 3, true},
      {"last counter", kLastCounter + 3, true},
      {"id", 131, false},
      {"reserved", 132, false},
      {"reserved 3", 136, false},
      {"unused name", 100, false},
  };
  const size_t bob = 8 + 4580;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    fs::remove_all(fs::path(DatabasePath()).parent_path());
    std::string b = OldRecord(6, "Bob", -1);
    std::memcpy(&b[138], "Stick12345678AB", 15);
    std::memcpy(&b[138 + 16], "Breaker", 7);
    ASSERT_TRUE(ReadFixture(6, {OldRecord(6, "Alice", -1), b, OldRecord(6, "Carol", -1)}));
    ASSERT_TRUE(UI_Write_Database());  // the backup: Bob with 3 shots in game code 1
    UI_GetPlayerRecord(1)->Block(1)->v[STAT_SHOTS] += 10;
    ASSERT_TRUE(UI_Write_Database());  // the file: 13
    std::string damaged = rhtest::ReadWholeFile(DatabasePath());
    const std::string backup = rhtest::ReadWholeFile(DatabasePath() + ".bak");
    damaged[bob + c.at] = static_cast<char>(damaged[bob + c.at] ^ 0xFF);
    rhtest::WriteWholeFile(DatabasePath(), damaged);

    rhtest::LogCapture log;
    ASSERT_TRUE(UI_Read_Database());
    ASSERT_EQ(g_UIDatabase.count(), 3);
    EXPECT_STREQ(UI_GetPlayerRecord(0)->name, "Alice");
    EXPECT_STREQ(UI_GetPlayerRecord(2)->name, "Carol");
    const UIPlayerInfo* read = UI_GetPlayerRecord(1);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->name, "Bob");
    EXPECT_STREQ(read->cues[1], "Breaker");
    if (!c.refused) {
      EXPECT_EQ(UI_DatabaseNotice(), "");
      EXPECT_EQ(read->Block(1)->v[STAT_SHOTS], 13);
      continue;
    }
    const std::string shown = c.at == 1 ? "B?b" : c.at == 3 ? "Bob?" : "Bob";
    EXPECT_EQ(UI_DatabaseNotice(), "The record of the player \"" + shown +
                                       "\" in the players file is damaged: it was read from the backup "
                                       "\"players.sts.bak\". The other players were kept, and the damaged "
                                       "file as \"players.sts.damaged\".");
    EXPECT_EQ(read->Block(1)->v[STAT_SHOTS], 3) << "the backup's Bob";
    EXPECT_TRUE(log.Contains("record 1 (" + shown + ") refused"));
    // The start's write and the exit's: the damaged file and the backup stay as they were
    // through the first, and only sound data follows.
    ASSERT_TRUE(UI_Write_Database());
    EXPECT_TRUE(rhtest::ReadWholeFile(DatabasePath() + ".bak") == backup);
    EXPECT_TRUE(rhtest::ReadWholeFile(DatabasePath() + ".damaged") == damaged);
    ASSERT_TRUE(UI_Write_Database());
    EXPECT_TRUE(rhtest::ReadWholeFile(DatabasePath() + ".damaged") == damaged);
    ASSERT_TRUE(UI_Read_Database());
    EXPECT_EQ(UI_DatabaseNotice(), "");
    EXPECT_EQ(g_UIDatabase.count(), 3);
  }
}

// No sound copy in the backup: the player is left out and told, the rest kept;
// the damaged file is never replaced by the files written later.
TEST_F(PlayersDatabase, ADamagedRecordWithoutABackupIsLeftOutAndKept) {
  std::string bad = OldRecord(6, "Zed", -1);
  Put32(bad, 240 + 140, INT32_MAX);  // the rating of game code 2
  const std::vector<std::string> records = {OldRecord(6, "Ann", -1), bad};
  ASSERT_TRUE(ReadFixture(6, records));
  EXPECT_EQ(g_UIDatabase.count(), 1);
  EXPECT_STREQ(UI_GetPlayerRecord(0)->name, "Ann");
  EXPECT_EQ(
      UI_DatabaseNotice(),
      "The record of the player \"Zed\" in the players file is damaged and the backup has no sound copy "
      "of it: that player was left out. The other players were kept, and the damaged file as "
      "\"players.sts.damaged\".");
  const std::string kept = rhtest::ReadWholeFile(DatabasePath() + ".damaged");
  EXPECT_TRUE(kept == FileHeader(6, 2) + records[0] + records[1]);
  ASSERT_TRUE(UI_Write_Database());
  ASSERT_TRUE(UI_Write_Database());
  EXPECT_TRUE(rhtest::ReadWholeFile(DatabasePath() + ".damaged") == kept);
  EXPECT_EQ(rhtest::ReadWholeFile(DatabasePath() + ".bak").size(), 8u + 4580u);
}

TEST_F(PlayersDatabase, OnlinePlayersDoNotSurviveARestart) {
  std::string a = OldRecord(6, "Remote", -1), b = OldRecord(6, "Online", -1);
  Put16(a, 128, 3);
  Put16(b, 128, 2);
  ASSERT_TRUE(ReadFixture(6, {a, b}));
  EXPECT_EQ(g_UIDatabase.count(), 0);
}

TEST_F(PlayersDatabase, DamagedFileFallsBackToTheBackup) {
  ASSERT_TRUE(ReadFixture(6, {OldRecord(6, "Alice", -1), OldRecord(6, "Bob", -1)}));
  UI_AddPlayer("Carol", 0);
  ASSERT_TRUE(UI_Write_Database());  // the two-player file becomes the backup
  ASSERT_TRUE(UI_Write_Database());  // the backup now holds three players
  const std::string good = rhtest::ReadWholeFile(DatabasePath());
  // Truncated: the count promises more records than the file holds.
  rhtest::WriteWholeFile(DatabasePath(), good.substr(0, good.size() - 100));
  rhtest::LogCapture log;
  log.Logger().SetDebugLevel(6);
  ASSERT_TRUE(UI_Read_Database());
  EXPECT_EQ(g_UIDatabase.count(), 3);
  EXPECT_TRUE(log.Contains("do not fit"));
  // The damaged file is set aside at once, and the player is told which copy was used.
  EXPECT_EQ(
      UI_DatabaseNotice(),
      "The players file could not be read (it is damaged). It was kept as \"players.sts.damaged\" and the "
      "players were read from the backup \"players.sts.bak\".");
  EXPECT_FALSE(fs::exists(DatabasePath()));
  // The next write keeps the good backup.
  UI_AddPlayer("Dave", 0);
  ASSERT_TRUE(UI_Write_Database());
  EXPECT_EQ(rhtest::ReadWholeFile(DatabasePath() + ".bak"), good);
  EXPECT_EQ(rhtest::ReadWholeFile(DatabasePath() + ".damaged").size(), good.size() - 100);
  ASSERT_TRUE(UI_Read_Database());
  EXPECT_EQ(g_UIDatabase.count(), 4);
  EXPECT_EQ(UI_DatabaseNotice(), "") << "the recovery is told once";

  // Both files damaged: an empty database, both kept under names of their
  // own (the earlier damaged file is not replaced), and the player told.
  rhtest::WriteWholeFile(DatabasePath(), "junk");
  rhtest::WriteWholeFile(DatabasePath() + ".bak", "junk2");
  EXPECT_FALSE(UI_Read_Database());
  EXPECT_EQ(g_UIDatabase.count(), 0);
  EXPECT_TRUE(log.Contains("UI_Read_Database - Whut Whoa - read failed"));
  EXPECT_EQ(
      UI_DatabaseNotice(),
      "Neither the players file (it is damaged) nor its backup (it is damaged) could be read. They were kept "
      "as \"players.sts.damaged-2\" and \"players.sts.bak.damaged\"; the game starts with the default "
      "players.");
  EXPECT_TRUE(UI_Write_Database());
  EXPECT_EQ(rhtest::ReadWholeFile(DatabasePath() + ".damaged").size(), good.size() - 100);
  EXPECT_EQ(rhtest::ReadWholeFile(DatabasePath() + ".damaged-2"), "junk");
  EXPECT_EQ(rhtest::ReadWholeFile(DatabasePath() + ".bak.damaged"), "junk2");
}

// A count damaged downwards leaves records after the last one it counts: the
// file is damaged (the writer never leaves bytes after its last record), and
// neither it nor a save made from it may take the good backup's place.
TEST_F(PlayersDatabase, RecordsBeyondTheCountAreDamageNotASmallerFile) {
  ASSERT_TRUE(ReadFixture(6, {OldRecord(6, "Alice", -1), OldRecord(6, "Bob", -1), OldRecord(6, "Carol", -1),
                              OldRecord(6, "Dave", -1)}));
  ASSERT_TRUE(UI_Write_Database());
  ASSERT_TRUE(UI_Write_Database());  // the backup holds the four players
  const std::string good = rhtest::ReadWholeFile(DatabasePath());
  ASSERT_EQ(good.size(), 18328u);
  std::string damaged = good;
  Put32(damaged, 4, 1);
  rhtest::WriteWholeFile(DatabasePath(), damaged);
  rhtest::LogCapture log;
  ASSERT_TRUE(UI_Read_Database());
  EXPECT_EQ(g_UIDatabase.count(), 4);
  EXPECT_TRUE(log.Contains("bytes after the last of 1 records"));
  EXPECT_EQ(
      UI_DatabaseNotice(),
      "The players file could not be read (it is damaged). It was kept as \"players.sts.damaged\" and the "
      "players were read from the backup \"players.sts.bak\".");
  ASSERT_TRUE(UI_Write_Database());
  ASSERT_TRUE(UI_Write_Database());
  EXPECT_EQ(rhtest::ReadWholeFile(DatabasePath() + ".bak"), good);
  EXPECT_EQ(rhtest::ReadWholeFile(DatabasePath() + ".damaged"), damaged);
  ASSERT_TRUE(UI_Read_Database());
  EXPECT_EQ(g_UIDatabase.count(), 4);
}

// A file of a newer version is set aside, never written over; the backup
// (when it can be read) takes its place, and later results are kept again.
TEST_F(PlayersDatabase, NewerVersionIsSetAsideAndTheBackupTried) {
  rhtest::LogCapture log;
  const std::string backup = FileHeader(6, 1) + OldRecord(6, "Kept", -1);
  fs::create_directories(fs::path(DatabasePath()).parent_path());
  rhtest::WriteWholeFile(DatabasePath() + ".bak", backup);
  EXPECT_TRUE(ReadFixture(7, {OldRecord(6, "Future", -1)}));
  EXPECT_TRUE(log.Contains("ui_ReadInfoFile - Whut Whoa - unknown ui db version"));
  EXPECT_EQ(
      UI_DatabaseNotice(),
      "The players file could not be read (it was written by a newer version of Rackhall 4). It was kept as "
      "\"players.sts.newer\" and the players were read from the backup \"players.sts.bak\".");
  ASSERT_EQ(g_UIDatabase.count(), 1);
  EXPECT_STREQ(UI_GetPlayerRecord(0)->name, "Kept");
  const std::string future = rhtest::ReadWholeFile(DatabasePath() + ".newer");
  EXPECT_EQ(future.substr(0, 8), FileHeader(7, 1));
  UI_AddPlayer("Now", 0);
  EXPECT_TRUE(UI_Write_Database());
  EXPECT_EQ(rhtest::ReadWholeFile(DatabasePath() + ".newer"), future);
  EXPECT_EQ(rhtest::ReadWholeFile(DatabasePath() + ".bak"), backup);
  ASSERT_TRUE(UI_Read_Database());
  EXPECT_EQ(g_UIDatabase.count(), 2);

  // Newer again, and no backup to fall back on: default players, said so.
  fs::remove(DatabasePath() + ".bak");
  EXPECT_FALSE(ReadFixture(9, {}));
  EXPECT_EQ(g_UIDatabase.count(), 0);
  EXPECT_FALSE(g_UIDatabase.readOnly);
  EXPECT_EQ(UI_DatabaseNotice(),
            "The players file could not be read (it was written by a newer version of Rackhall 4) and has no "
            "backup. It was kept as \"players.sts.newer-2\"; the game starts with the default players.");
  EXPECT_EQ(rhtest::ReadWholeFile(DatabasePath() + ".newer"), future);
}

// A file where the data folder should be: the read says so, and nothing is written anywhere else.
TEST_F(PlayersDatabase, AFileBlockingTheDataFolderIsToldAndNothingIsWritten) {
  const std::string folder = fs::path(DatabasePath()).parent_path().string();
  fs::remove_all(folder);
  fs::create_directories(fs::path(folder).parent_path());
  rhtest::WriteWholeFile(folder, "not a folder");
  EXPECT_FALSE(UI_Read_Database());
  EXPECT_EQ(
      UI_DatabaseNotice(),
      "The game's data folder cannot be used (Not a directory): the game starts with the default players, "
      "and players and results will not be kept.");
  UI_AddPlayer("Nobody", 0);
  EXPECT_FALSE(UI_Write_Database());
  EXPECT_EQ(rhtest::ReadWholeFile(folder), "not a folder");
  fs::remove(folder);
}

TEST_F(PlayersDatabase, WritingIsAtomicAndKeepsABackup) {
  UI_Read_Database();  // no file yet: empty, path kept
  EXPECT_EQ(g_UIDatabase.path, DatabasePath());
  for (int i = 0; i < 20; ++i) UI_AddPlayer(("P" + std::to_string(i)).c_str(), 0);
  ASSERT_TRUE(UI_Write_Database());
  const std::string first = rhtest::ReadWholeFile(DatabasePath());
  ASSERT_EQ(first.size(), 8u + 20u * 4580u);
  EXPECT_EQ(first.substr(0, 8), FileHeader(6, 20));
  UI_AddPlayer("Extra", 0);
  {
    rhtest::FileSizeLimit full(50000);  // smaller than the database
    EXPECT_FALSE(UI_Write_Database());
  }
  EXPECT_EQ(rhtest::ReadWholeFile(DatabasePath()), first);
  ASSERT_TRUE(UI_Write_Database());
  EXPECT_EQ(rhtest::ReadWholeFile(DatabasePath() + ".bak"), first);
  // An empty database is no file at all.
  UI_Free_Database();
  g_UIDatabase.path = DatabasePath();
  EXPECT_TRUE(UI_Write_Database());
  EXPECT_FALSE(fs::exists(DatabasePath()));
}

TEST_F(PlayersDatabase, AddFindAndDelete) {
  const int a = UI_AddPlayer("Sam", 0);
  EXPECT_EQ(UI_AddPlayer("Sam", 0), a);
  const int b = UI_AddPlayer("SAM", 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(UI_FindPlayer("sam"), a);
  EXPECT_EQ(UI_FindPlayer("SAM"), a);
  EXPECT_EQ(UI_FindPlayerOfType("SAM", 0), b);
  EXPECT_EQ(UI_FindPlayerOfType("Sam", 1), -1);
  EXPECT_EQ(UI_FindProfilePlayer("Sam"), -1);
  EXPECT_TRUE(UI_DeletePlayer(a));
  EXPECT_FALSE(UI_DeletePlayer(a));
  const int c = UI_AddPlayer("Pat", 0);
  EXPECT_GT(c, b);  // ids are never reused
  EXPECT_EQ(UI_GetPlayerRecord(a), nullptr);

  struct Case {
    int kind;
    bool career;
    int rating;
  } cases[] = {{0, false, 1500}, {1, true, 1500}, {4, false, 1400}, {4, true, 1200}};
  for (const Case& k : cases) {
    link.career = k.career;
    const std::string name = "R" + std::to_string(k.kind) + (k.career ? "c" : "");
    const UIPlayerInfo* r = UI_GetPlayerRecord(UI_AddPlayer(name.c_str(), k.kind));
    for (int code = 1; code <= 31; ++code) EXPECT_EQ(r->Block(code)->v[STAT_RATING], k.rating) << name;
    EXPECT_EQ(r->Block(5)->v[STAT_GAMES_PLAYED], 0);
    EXPECT_EQ(r->reserved1, 6);
    EXPECT_EQ(r->gameCode, -1);
  }
}

TEST_F(PlayersDatabase, PlayerListOrder) {
  UI_AddPlayer("zed", 0);
  UI_AddPlayer("Prof", 4);
  UI_AddPlayer("Comp", 1);
  UI_AddPlayer("Amy", 0);
  UI_AddPlayer("Net", 2);
  UI_AddPlayer("bob", 0);
  std::vector<UIPlayer> list;
  ASSERT_EQ(UI_GetPlayerList(&list), 5);
  const char* order[] = {"Amy", "bob", "zed", "Comp", "Prof"};
  for (int i = 0; i < 5; ++i) EXPECT_STREQ(list[i].record->name, order[i]);
  EXPECT_EQ(list[0].inDatabase, 1);
}

TEST_F(PlayersDatabase, CareerAndStrippedNames) {
  char out[64];
  const int need = static_cast<int>(std::strlen("Joe_9-Ball_Hard")) + 1;
  std::strcpy(out, "untouched");
  EXPECT_FALSE(UI_MakeCareerPlayerName("Joe", 2, 2, need - 1, out));
  EXPECT_STREQ(out, "untouched");
  EXPECT_TRUE(UI_MakeCareerPlayerName("Joe", 2, 2, need, out));
  EXPECT_STREQ(out, "Joe_9-Ball_Hard");
  EXPECT_TRUE(UI_MakeCareerPlayerName("Joe", 99, 9, sizeof(out), out));
  EXPECT_STREQ(out, "Joe_Unknown_Unknown");
  EXPECT_STREQ(UI_StripPlayerName("Nick! Zararor Career! 9-Ball! Easy"), "Nick");
  EXPECT_STREQ(UI_StripPlayerName("Plain"), "Plain");
}

TEST_F(PlayersDatabase, MatchSlots) {
  link.opponents = {{"Ace", 295425, {"c1", "c2", "c3", "c4"}, ""},
                    {"Duke", 1048575, {"d1", "d2", "", "d4"}, ""}};
  UIPlayer slots[2];
  UI_Set_Player(&slots[0], "Nick! Zararor Career! 9-Ball! Easy", 4);
  UI_Set_Player(&slots[1], "Ace", 1);
  EXPECT_EQ(slots[1].rosterIndex, 0);
  EXPECT_STREQ(slots[1].record->cues[CUE_JUMP], "c3");
  {
    rhtest::LogCapture log;
    UIPlayer lost;
    UI_Set_Player(&lost, "Ghost", 1);
    EXPECT_EQ(lost.rosterIndex, 1);  // the last profile of the table
    EXPECT_EQ(lost.picture, nullptr);
    EXPECT_TRUE(log.Contains("UI_Set_Player - Whut Whoa - Player Ghost not in DB"));
  }
  UI_SetPlayers(2, slots);
  ASSERT_EQ(link.matchNames.size(), 2u);
  EXPECT_EQ(link.matchNames[0], "Nick");
  EXPECT_EQ(link.matchNames[1], "Ace");
  EXPECT_EQ(g_UIPlayers[1].id, slots[1].id);
  EXPECT_EQ(link.panelMarks, 1);
  // A deleted record leaves no slot pointing at it.
  EXPECT_TRUE(UI_DeletePlayer(slots[1].id));
  EXPECT_EQ(g_UIPlayers[1].record, nullptr);
  EXPECT_EQ(g_UIPlayers[1].id, -1);
  // Practice: no match players, the slot given becomes the practice player.
  UI_SetPlayers(0, slots);
  EXPECT_TRUE(UI_HasPracticePlayer());
  EXPECT_EQ(UI_GetPracticePlayer()->id, slots[0].id);
}

}  // namespace
