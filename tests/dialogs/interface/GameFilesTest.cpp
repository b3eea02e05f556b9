#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFGameFiles.h"
#include "match/record/MatchState.h"
#include "tests/dialogs/DialogsTestSupport.h"

namespace fs = std::filesystem;

namespace {

std::string Tail(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

TEST(GameFiles, ScreenshotNumbering) {
  struct Case {
    std::vector<std::string> present;
    const char* next;
  } cases[] = {{{}, "do4zo_000.jpg"},
               {{"do4zo_000.jpg", "do4zo_007.jpg"}, "do4zo_008.jpg"},
               {{"do4zo_999.jpg"}, "do4zo_1000.jpg"},
               {{"do4zo_1234.jpg", "do4zo_005.jpg"}, "do4zo_1235.jpg"},
               {{"do4zo_abc.jpg", "other_050.jpg"}, "do4zo_000.jpg"}};
  for (const Case& c : cases) {
    rhtest::UserFolders folders;
    const std::string shots = IFGetDataFolder(8);
    for (const std::string& f : c.present) rhtest::WriteWholeFile(shots + "/" + f, "x");
    const std::string next = IFGetScreenShotName("do4zo", "jpg", 8);
    EXPECT_EQ(next, shots + "/" + c.next);
  }
}

TEST(GameFiles, NextShotStepping) {
  rhtest::UserFolders folders;
  rhtest::RecordingDialogsLink link;
  const std::string trick = IFGetDataFolder(2);
  fs::create_directories(trick);  // the supplied folders are not created
  for (const char* n : {"a.rhp", "b.rhp", "c.rhp"}) rhtest::WriteWholeFile(trick + "/" + n, "x");
  rhtest::WriteWholeFile(trick + "/z.rhg", "x");

  ASSERT_TRUE(IFLoadGameFile(2, "b.rhp", false));
  const char* expected[] = {"c.rhp", nullptr, "a.rhp", "b.rhp", "c.rhp", nullptr, "a.rhp"};
  for (const char* want : expected) {
    link.loads.clear();
    const bool loaded = IFLoadNextShotFile(2);
    EXPECT_EQ(loaded, want != nullptr);
    if (want) {
      ASSERT_EQ(link.loads.size(), 1u);
      EXPECT_EQ(Tail(link.loads[0]), want);
      EXPECT_STREQ(IFGetLastShotFileName(), want);
    } else {
      EXPECT_TRUE(link.loads.empty());
    }
  }
  // After the last file loaded by name, the next call starts over.
  ASSERT_TRUE(IFLoadGameFile(2, "c.rhp", false));
  link.loads.clear();
  EXPECT_TRUE(IFLoadNextShotFile(2));
  EXPECT_EQ(Tail(link.loads.at(0)), "a.rhp");
}

TEST(GameFiles, LoadByNameStaysInTheDataFolder) {
  rhtest::UserFolders folders;
  rhtest::RecordingDialogsLink link;
  IFSetFileType(0);
  EXPECT_FALSE(IFLoadGameFile(1, "../../../etc/passwd", false));
  EXPECT_TRUE(link.loads.empty());
  EXPECT_EQ(link.LastBox().title, "Load Game");
  EXPECT_EQ(IFGetFileType(), 0);

  link.loadSucceeds = false;
  // A reason left from an earlier refusal is not this file's.
  RefuseMatchState("an earlier file's damage");
  EXPECT_FALSE(IFLoadGameFile(1, "lost.rhg", false));
  EXPECT_EQ(link.LastBox().body, "Can't Load Game File lost.rhg");
  EXPECT_EQ(link.calls.back(), "PopAll");
  EXPECT_EQ(IFGetFileType(), 0);

  link.loadSucceeds = true;
  EXPECT_TRUE(IFLoadGameFile(1, "kept.rhg", false));
  EXPECT_EQ(link.loads.back(), std::string(IFGetDataFolder(1)) + "/kept.rhg");
  EXPECT_EQ(IFGetFileType(), 1);
  EXPECT_STREQ(IFGetLastFileName(), "kept.rhg");
  EXPECT_TRUE(IFLoadGameFile(1, "/somewhere/dropped.rhg", true));
  EXPECT_EQ(link.loads.back(), "/somewhere/dropped.rhg");
  EXPECT_EQ(IFGetFileType(), IF_FILE_FULL_PATH);
  EXPECT_FALSE(IFLoadGameFile(5, "a.pth", false));  // path files load nothing

  // A recording that cannot be played.
  EXPECT_FALSE(IFLoadGameFile(6, "match.rhr", false));
  EXPECT_EQ(link.LastBox().title, "Load Recording");
  EXPECT_EQ(link.LastBox().body, "Can't Load Recorded File match.rhr");
  IFSetFileType(1);
}

// The recorder names its files "<game>, <players>, <date>.rhr" with the
// players' own characters; the load by name takes every name the game wrote
// and still refuses any that would leave the folder.
TEST(GameFiles, RecordingsLoadByTheNamesTheGameGaveThem) {
  rhtest::UserFolders folders;
  rhtest::RecordingDialogsLink link;
  link.playSucceeds = true;
  const std::string folder = IFGetDataFolder(6);
  for (const char* name : {"8-Ball, Trick, 121626-093005.rhr", "9-Ball, Ann vs Bob, 010227-235959.rhr",
                           "Snooker, Zo\xC3\xAB \xC3\x9Cnal vs O'Brien (2) & Co, 121626-093005.rhr"}) {
    link.played.clear();
    EXPECT_TRUE(IFLoadGameFile(6, name, false)) << name;
    ASSERT_EQ(link.played.size(), 1u) << name;
    EXPECT_EQ(link.played[0], folder + "/" + name);
  }
  link.played.clear();
  for (const char* name :
       {"../8-Ball, x.rhr", "a/b.rhr", "..", ".hidden.rhr", "tab\there.rhr", "back\\slash.rhr"})
    EXPECT_FALSE(IFLoadGameFile(6, name, false)) << name;
  EXPECT_TRUE(link.played.empty());
  // New names keep the stricter check.
  EXPECT_FALSE(IFIsLegalName("8-Ball, Ann, 121626-093005"));
  IFSetFileType(1);
}

class TwoSlots : public PlayerSlotsLink {
 public:
  std::string SlotName(int slot) override { return slot == 0 ? "Ann" : "../Bob"; }
  ScopedLink<PlayerSlotsLink> installed{this};
};

TEST(GameFiles, OnlineSaveNameStaysInTheSavedGames) {
  rhtest::UserFolders folders;
  rhtest::RecordingDialogsLink link;
  TwoSlots slots;
  const std::string saves = IFGetDataFolder(1);
  std::string name = IFGetOnlineSaveName();
  EXPECT_EQ(name.rfind(saves + "/9-Ball, Ann vs .._Bob, ", 0), 0u) << name;
  EXPECT_EQ(name.substr(name.size() - 4), ".rho");
  EXPECT_EQ(name.find(':'), std::string::npos);
  link.playerCount = 1;
  name = IFGetOnlineSaveName();
  EXPECT_EQ(name.rfind(saves + "/9-Ball, Ann Practice, ", 0), 0u) << name;
}

// A save killed between its temporary's write and the rename leaves
// "<file>.tmp-XXXXXX" beside the file: the next start removes exactly those,
// in the game's folders of both roots, and nothing else.
TEST(GameFiles, StaleTemporariesOfTheGamesOwnFilesGoAtStart) {
  rhtest::UserFolders folders;
  const std::string local = folders.Product(folders.Local()), docs = folders.Product(folders.Docs());
  std::filesystem::create_directories(docs + "/dezoriv/user");
  std::filesystem::create_directories(local);
  const std::string saved = docs + "/dezoriv/user/game.rhg";
  ASSERT_TRUE(IFWriteFileAtomic(saved.c_str(), "kept", 4));
  ASSERT_TRUE(IFWriteFileAtomic((local + "/players.sts").c_str(), "players", 7));
  const std::vector<std::string> stale = {local + "/players.sts.tmp-Ab12Cd", saved + ".tmp-x9Y8z7"};
  const std::vector<std::string> others = {local + "/notes.tmp", local + "/a.tmp-12345",
                                           docs + "/b.tmp-ABCDEFG", folders.Local() + "/other.tmp-ABCDEF"};
  for (const auto& f : stale) rhtest::WriteWholeFile(f, "half");
  for (const auto& f : others) rhtest::WriteWholeFile(f, "mine");
  EXPECT_EQ(IFRemoveStaleTemporaries(), 2);
  for (const auto& f : stale) EXPECT_FALSE(std::filesystem::exists(f)) << f;
  for (const auto& f : others) EXPECT_EQ(rhtest::ReadWholeFile(f), "mine") << f;
  EXPECT_EQ(rhtest::ReadWholeFile(saved), "kept");
  EXPECT_EQ(rhtest::ReadWholeFile(local + "/players.sts"), "players");
  EXPECT_EQ(IFRemoveStaleTemporaries(), 0);
}

TEST(GameFiles, PositionFiles) {
  rhtest::TempDir dir;
  rhtest::RecordingDialogsLink link;
  const std::string path = dir.file("pos.rhg");
  ASSERT_TRUE(IFSavePositionFile(path.c_str()));
  const std::string bytes = rhtest::ReadWholeFile(path);
  ASSERT_EQ(bytes.size(), 4096u);
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 7);
  EXPECT_EQ(static_cast<uint8_t>(bytes[4095]), static_cast<uint8_t>(7 + 4095));
  // While a shot is animated nothing is written, and an old file stays.
  link.stateAvailable = false;
  link.stateByte = 1;
  EXPECT_FALSE(IFSavePositionFile(path.c_str()));
  EXPECT_EQ(rhtest::ReadWholeFile(path), bytes);
  link.stateAvailable = true;
  {
    rhtest::FileSizeLimit full(1000);
    EXPECT_FALSE(IFSavePositionFile(path.c_str()));
  }
  EXPECT_EQ(rhtest::ReadWholeFile(path), bytes);
}

}  // namespace

namespace {

// A recording loads under the loading splash, which goes whether the
// recording plays or not (a refused one leaves no splash under its box).
TEST(GameFiles, ARecordingLoadsUnderTheSplashThatGoesEitherWay) {
  for (bool plays : {true, false}) {
    rhtest::UserFolders folders;
    rhtest::RecordingDialogsLink link;
    link.playSucceeds = plays;
    fs::create_directories(IFGetDataFolder(IF_FILE_RECORDING));
    rhtest::WriteWholeFile(std::string(IFGetDataFolder(IF_FILE_RECORDING)) + "/match.rhr", "x");
    EXPECT_EQ(IFLoadGameFile(IF_FILE_RECORDING, "match.rhr", false), plays);
    ASSERT_EQ(link.dialogs.size(), 1u);
    EXPECT_EQ(link.dialogs[0].kind, IFDialog::Loading);
    // A refused one then clears the screen for its box, as every failed load does.
    const std::vector<std::string> calls =
        plays ? std::vector<std::string>{"PopTop"} : std::vector<std::string>{"PopTop", "PopAll"};
    EXPECT_EQ(link.calls, calls) << plays;
    EXPECT_EQ(link.boxes.size(), plays ? 0u : 1u);
  }
}

}  // namespace
