/*
 * Runs PlayerProfile against real files in a test folder and checks the bytes on disk, the loaded
 * state and the matching player record. A profile is created, listed by a scan, loaded by list
 * index or by name, changed in memory and written back by Save. Loading also rotates numbered
 * backups, and a damaged file is replaced from them where one can be read. The profile folder and
 * the player database are shared state: a file written directly by a test must be scanned before a
 * load can find it by name, while an overwritten file keeps its place in the list.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "profiles/players/UIDatabase.h"
#include "profiles/profile/PlayerProfile.h"
#include "tests/profiles/ProfilesTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Copies four bytes out instead of casting the pointer, because fields in the file need not be
// aligned. The caller must make sure that at + 4 does not pass the end of the string.
int32_t Int(const std::string& s, size_t at) {
  int32_t v;
  std::memcpy(&v, &s[at], 4);
  return v;
}

// The two-byte counterpart of Int. It is needed for offsets such as 138 + 128 = 266, where the
// player's kind is stored.
int16_t Short(const std::string& s, size_t at) {
  int16_t v;
  std::memcpy(&v, &s[at], 2);
  return v;
}

class PlayerProfiles : public rhtest::ProfilesFixture {
 protected:
  // The player database is read before the profile object exists, since creating and loading
  // profiles adds and looks up players in it.
  void SetUp() override {
    ProfilesFixture::SetUp();
    UI_Read_Database();
    profile = std::make_unique<PlayerProfile>();
  }
  std::string Folder() const { return folders.Product(folders.Local()) + "/dezoriv/profile"; }
  // The extension is appended to the whole name, so a dot inside a nickname stays part of the
  // name.
  std::string File(const std::string& name) const { return Folder() + "/" + name + ".ppf"; }
  std::unique_ptr<PlayerProfile> profile;
};

TEST_F(PlayerProfiles, NamesAndLabels) {
  char name[128];
  // The arguments run nickname, career, game, difficulty, whereas Create takes game and difficulty
  // before the career. Game 2 gives "9-Ball" and difficulty 0 gives "Easy".
  PlayerProfile::MakeProfileName("Nick", CAREER_ZARAROR, 2, 0, name, sizeof(name));
  EXPECT_STREQ(name, "Nick! Zararor Career! 9-Ball! Easy");
  // Each number out of range yields "Unknown" in its own place, so the name still has four parts.
  PlayerProfile::MakeProfileName("Nick", 7, 99, 12, name, sizeof(name));
  EXPECT_STREQ(name, "Nick! Unknown! Unknown! Unknown");
  EXPECT_STREQ(PlayerProfile::ProfileNameToDisplay("A! B! C"), "A, B, C");
  EXPECT_STREQ(PlayerProfile::DifficultyName(4), "Good Luck");
  EXPECT_STREQ(profile->GetNickname(), "");
}

TEST_F(PlayerProfiles, CreateWritesTheLayout) {
  ASSERT_TRUE(profile->Create("Nick", 2, 1, CAREER_ZARAROR));
  const std::string name = "Nick! Zararor Career! 9-Ball! Normal";
  const std::string bytes = rhtest::ReadWholeFile(File(name));
  // The size adds up from the offsets used in these tests: 376 bytes of head, 35 statistics of 4
  // bytes up to 516, 4096 of match state up to 4612, 256 of career data up to 4868, the blob size
  // up to 4872, then the blob, empty here, and 4 closing bytes.
  ASSERT_EQ(bytes.size(), 4876u);
  EXPECT_EQ(Int(bytes, 0), 1002);
  EXPECT_EQ(Int(bytes, 4), 1);
  EXPECT_EQ(std::string(&bytes[8]), name);
  EXPECT_EQ(bytes[136], 0);
  EXPECT_EQ(std::string(&bytes[138]), name);  // the player's head
  EXPECT_EQ(Short(bytes, 138 + 128), 4);      // kind: profile player
  EXPECT_EQ(Short(bytes, 372), 2);
  EXPECT_EQ(Short(bytes, 374), 1);
  EXPECT_EQ(Int(bytes, 376), 1400);  // starting rating without a career object
  EXPECT_EQ(Int(bytes, 4868), 0);
  // The stored name includes its terminating zero, so the file is one byte longer than the name.
  EXPECT_EQ(rhtest::ReadWholeFile(Folder() + "/lastprofile.dat"), name + std::string(1, '\0'));
  EXPECT_STREQ(profile->GetNickname(), "Nick");
  EXPECT_STREQ(profile->GetDisplayName(), "Nick, Zararor Career, 9-Ball, Normal");
  EXPECT_STREQ(profile->GetDifficultyName(), "Normal");
  // The career is part of the name, so the same nickname, game and difficulty are still free in
  // the other career.
  EXPECT_FALSE(profile->IsNameFree("Nick", 2, 1, CAREER_ZARAROR));
  EXPECT_TRUE(profile->IsNameFree("Nick", 2, 1, CAREER_PRO_TOUR));
  EXPECT_TRUE(profile->IsCareerProfile(0, CAREER_ZARAROR));
  EXPECT_FALSE(profile->IsCareerProfile(0, CAREER_PRO_TOUR));
  const int id = UI_FindProfilePlayer(name.c_str());
  ASSERT_GE(id, 0);
  EXPECT_EQ(profile->playerId(), id);
  EXPECT_EQ(UI_GetPlayerRecord(id)->gameCode, 2);
  EXPECT_EQ(UI_GetPlayerRecord(id)->difficulty, 1);
}

TEST_F(PlayerProfiles, CreateReplacesAPlayerOfTheSameName) {
  // The lower-case name shows that players are matched without regard to case. The old record must
  // be removed, not reused, or its 50 games would count for the new profile.
  const int old = UI_AddPlayer("nick! zararor career! 9-ball! easy", 0);
  UI_GetPlayerRecord(old)->Block(2)->v[STAT_GAMES_PLAYED] = 50;
  ASSERT_TRUE(profile->Create("Nick", 2, 0, CAREER_ZARAROR));
  EXPECT_EQ(UI_GetPlayerRecord(old), nullptr);
  EXPECT_EQ(UI_GetPlayerRecord(profile->playerId())->Block(2)->v[STAT_GAMES_PLAYED], 0);
}

TEST_F(PlayerProfiles, IllegalNicknamesMakeNoFile) {
  // The refused names hold path separators, are empty or end in a dot. A dot in the middle is
  // accepted, as the "Mr.X" test shows.
  for (const char* nick : {"../../escape", "a/b", "", "dot."})
    EXPECT_FALSE(profile->Create(nick, 2, 0, CAREER_ZARAROR)) << nick;
  // Both a missing folder and an empty one pass, because only a leftover file would be wrong.
  EXPECT_FALSE(fs::exists(Folder()) && !fs::is_empty(Folder()));
  // The nickname is legal here, so the refusal comes from the unknown career number 5.
  EXPECT_FALSE(profile->Create("Fine", 2, 0, 5));
}

TEST_F(PlayerProfiles, CareerStorage) {
  ASSERT_TRUE(profile->Create("Zed", 2, 0, CAREER_ZARAROR));
  rhtest::LogCapture log;
  std::vector<uint8_t> data(40, 0xAB);
  // A Zararor profile takes at most 32 bytes of career data. At 33 the whole call is refused
  // rather than cut short, so the first byte is still 0 afterwards.
  EXPECT_FALSE(profile->SetCareerData(1, data.data(), 33));
  EXPECT_TRUE(log.Contains(" PlayerProfile::SetCareerData - Whut Whoa - career data size too large"));
  EXPECT_EQ(profile->GetCareerData(1)[0], 0);
  EXPECT_TRUE(profile->SetCareerData(1, data.data(), 32));
  EXPECT_EQ(profile->GetCareerData(1)[31], 0xAB);
  EXPECT_EQ(profile->GetCareerData(2), nullptr);  // the selector must be 1
  EXPECT_FALSE(profile->SetBlobData(1, data.data(), 10));
  EXPECT_TRUE(log.Contains("no blob for Zararor Career"));
  // Match state reads as null until some has been stored. Storing it also marks the career as
  // started, which is checked just below.
  EXPECT_EQ(profile->GetGameData(1), nullptr);
  std::vector<uint8_t> state(4096, 0x5A);
  profile->SetGameData(1, state.data());
  ASSERT_NE(profile->GetGameData(1), nullptr);
  EXPECT_TRUE(profile->IsCareerStarted());
  // Clearing this flag alone makes the career count as not started. SetCareerStarted then puts it
  // back without touching the stored match state.
  profile->ClearFlags(0x02);
  EXPECT_FALSE(profile->IsCareerStarted());
  profile->SetCareerStarted();
  ASSERT_TRUE(profile->Save());
  // Loading from disk replaces what is in memory, so the checks that follow prove that Save wrote
  // the data. The career mode matches four career bytes of 0xAB read as one integer.
  ASSERT_TRUE(profile->LoadByName("Zed! Zararor Career! 9-Ball! Easy"));
  EXPECT_EQ(profile->GetGameData(1)[4095], 0x5A);
  EXPECT_EQ(profile->GetCareerData(1)[0], 0xAB);
  EXPECT_EQ(profile->GetCareerMode(), static_cast<int>(0xABABABABu));
}

TEST_F(PlayerProfiles, ProTourBlob) {
  ASSERT_TRUE(profile->Create("Pro", 21, 2, CAREER_PRO_TOUR));
  rhtest::LogCapture log;
  log.Logger().SetDebugLevel(6);
  std::vector<uint8_t> blob(1000, 0x11);
  // The limit depends on the career: 20 bytes for Pro Tour against 32 for Zararor.
  EXPECT_FALSE(profile->SetCareerData(1, blob.data(), 21));
  EXPECT_TRUE(profile->SetCareerData(1, blob.data(), 20));
  EXPECT_TRUE(profile->SetBlobData(1, blob.data(), 1000));
  EXPECT_TRUE(log.Contains(" PlayerProfile::SetBlobData - 1000 bytes"));
  // This is one byte over the largest blob, 0xA00000. The size has to be refused before any
  // copying, because the source buffer holds only 1000 bytes.
  EXPECT_FALSE(profile->SetBlobData(1, blob.data(), 0xA00001));
  ASSERT_TRUE(profile->Save());
  const std::string path = File("Pro! Pro Tour Career! 8-Ball World Rules! Hard");
  // The file holds the blob's bytes only, and a shorter blob saved later is read as exactly that.
  EXPECT_EQ(fs::file_size(path), 4876u + 1000u);
  std::vector<uint8_t> out(0xA00000);
  // The caller's buffer must have room for the largest possible blob, not just for the one stored.
  // One byte less is refused even though only 1000 bytes would be needed.
  EXPECT_FALSE(profile->GetBlobData(1, out.data(), 0x9FFFFF));
  int size = -1;
  ASSERT_TRUE(profile->GetBlobData(1, out.data(), static_cast<int>(out.size()), &size));
  EXPECT_EQ(size, 1000);
  EXPECT_EQ(out[999], 0x11);
  EXPECT_EQ(out[1000], 0);
  std::vector<uint8_t> shorter(10, 0x22);
  ASSERT_TRUE(profile->SetBlobData(1, shorter.data(), 10));
  ASSERT_TRUE(profile->Save());
  ASSERT_TRUE(profile->LoadByName("Pro! Pro Tour Career! 8-Ball World Rules! Hard"));
  ASSERT_TRUE(profile->GetBlobData(1, out.data(), static_cast<int>(out.size()), &size));
  EXPECT_EQ(size, 10);
  EXPECT_EQ(fs::file_size(path), 4876u + 10u);
}

TEST_F(PlayerProfiles, BackupsRotateOnEveryLoad) {
  ASSERT_TRUE(profile->Create("Bo", 2, 0, CAREER_ZARAROR));  // creating loads once
  const std::string path = File("Bo! Zararor Career! 9-Ball! Easy");
  std::vector<std::string> versions;
  // Each round writes a different first career byte, 0x40 to 0x44, so that every saved version can
  // be told apart. The save comes before the load because the load copies the file as it then
  // stands into backup 0 and shifts the older ones along.
  for (int load = 0; load < 5; ++load) {
    const uint8_t mark = static_cast<uint8_t>(0x40 + load);
    profile->SetCareerData(1, &mark, 1);
    ASSERT_TRUE(profile->Save());
    versions.push_back(rhtest::ReadWholeFile(path));
    ASSERT_TRUE(profile->Load(0));
  }
  // Backup 0 is the newest: it equals versions[4] with mark 0x44, and backup 3 equals versions[1]
  // with mark 0x41. The version marked 0x40 and the one from Create have dropped out, as four
  // backups are kept.
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(rhtest::ReadWholeFile(path + ".bak_" + std::to_string(k)), versions[4 - k]) << k;
  EXPECT_FALSE(fs::exists(path + ".bak_4"));
}

TEST_F(PlayerProfiles, DottedNicknamesScanAndLoad) {
  ASSERT_TRUE(profile->Create("Mr.X", 4, 3, CAREER_ZARAROR));
  // A new object lists the existing file without an explicit Scan. Only the final ".ppf" may be
  // cut from the file name, or "Mr.X" would lose everything after its first dot.
  PlayerProfile other;
  ASSERT_EQ(other.io().count(), 1);
  EXPECT_EQ(other.io().Name(0), "Mr.X! Zararor Career! 10-Ball! Extra Hard");
  EXPECT_TRUE(other.Load(0));
  EXPECT_STREQ(other.GetNickname(), "Mr.X");
}

TEST_F(PlayerProfiles, OldVersionUpgrades) {
  fs::create_directories(Folder());
  for (const int32_t kind : {CAREER_ZARAROR, CAREER_PRO_TOUR}) {
    const int blob = kind == CAREER_PRO_TOUR ? 0xA00000 : 0;
    const std::string name =
        kind == CAREER_PRO_TOUR ? "Old! Pro Tour Career! 9-Ball! Easy" : "Old! Zararor Career! 9-Ball! Easy";
    // The 1001 layout has 23 statistics where 1002 has 35. The 12 missing ones, at 4 bytes each,
    // make it 48 bytes shorter, so it is 4828 bytes without a blob and every field after the
    // statistics sits 48 bytes earlier.
    std::string old(4828 + blob, '\0');
    const int32_t version = 1001;
    std::memcpy(&old[0], &version, 4);
    std::memcpy(&old[4], &kind, 4);
    std::strcpy(&old[8], name.c_str());
    std::strcpy(&old[138], name.c_str());
    const int16_t four = 4, code = 2;
    std::memcpy(&old[138 + 128], &four, 2);
    std::memcpy(&old[372], &code, 2);
    // Each old statistic gets its own value, 100 to 122, so that a value found later tells which
    // old slot it came from.
    for (int k = 0; k < 23; ++k) {
      const int32_t v = 100 + k;
      std::memcpy(&old[376 + 4 * k], &v, 4);
    }
    old[468] = 0x77;   // match state
    old[4564] = 0x66;  // career data
    std::memcpy(&old[4820], &blob, 4);
    if (blob) {
      old[4824] = 0x55;  // first and last bytes of the season
      old[4824 + blob - 1] = 0x44;
    }
    rhtest::WriteWholeFile(File(name), old);
    // The file was written without the profile object knowing, so the list has to be rebuilt
    // before LoadByName can find it.
    profile->io().Scan();
    ASSERT_TRUE(profile->LoadByName(name.c_str())) << kind;
    // The upgrade spreads the old slots over the larger block. Slots 0 and 16 keep their index,
    // slot 17 (value 117) moves to 20 and slot 20 (value 120) moves to 34.
    const UIStatBlock* b = UI_GetPlayerRecord(profile->playerId())->Block(2);
    EXPECT_EQ(b->v[0], 100);
    EXPECT_EQ(b->v[16], 116);
    EXPECT_EQ(b->v[20], 117);
    EXPECT_EQ(b->v[34], 120);
    EXPECT_EQ(profile->GetCareerData(1)[0], 0x66);
    // Loading converts in memory, and saving then writes the new layout. The match state marker
    // moves from 468 to 516 and the career marker from 4564 to 4612, both by 48.
    ASSERT_TRUE(profile->Save());
    const std::string now = rhtest::ReadWholeFile(File(name));
    ASSERT_EQ(now.size(), 4876u + blob) << kind;
    EXPECT_EQ(Int(now, 0), 1002);
    EXPECT_EQ(static_cast<uint8_t>(now[516]), 0x77);
    EXPECT_EQ(static_cast<uint8_t>(now[4612]), 0x66);
    // The value 117 is at index 20 in the record but at slot 23 in the file, so file slots and
    // record indices must not be used interchangeably.
    EXPECT_EQ(Int(now, 376 + 4 * 23), 117);
    EXPECT_EQ(Int(now, 4868), blob);
    if (blob) {
      EXPECT_EQ(static_cast<uint8_t>(now[4872]), 0x55);
      EXPECT_EQ(static_cast<uint8_t>(now[4872 + blob - 1]), 0x44);
    }
  }
  // A profile name without '!' belongs to no career.
  rhtest::WriteWholeFile(File("plain"), std::string(4876, '\0'));
  profile->io().Scan();
  const int plain = profile->io().Find("plain");
  ASSERT_GE(plain, 0);
  EXPECT_FALSE(profile->IsCareerProfile(plain, CAREER_ZARAROR));
  EXPECT_FALSE(profile->IsCareerProfile(plain, CAREER_PRO_TOUR));
}

TEST_F(PlayerProfiles, SavesGoToTheScannedFile) {
  ASSERT_TRUE(profile->Create("Tom", 2, 0, CAREER_ZARAROR));
  std::string bytes = rhtest::ReadWholeFile(File("Tom! Zararor Career! 9-Ball! Easy"));
  // A crafted name inside the file, and a blob size far beyond a Zararor profile's.
  std::memset(&bytes[8], 0, 128);
  std::strcpy(&bytes[8], "../../../outside");
  const int32_t huge = 0x7FFFFFFF;
  std::memcpy(&bytes[4868], &huge, 4);
  rhtest::WriteWholeFile(File("Tom! Zararor Career! 9-Ball! Easy"), bytes);
  ASSERT_TRUE(profile->Load(0));
  ASSERT_TRUE(profile->Save());
  // The size is back to that of a profile without a blob, so the huge count in the file was not
  // carried into the save.
  EXPECT_EQ(fs::file_size(File("Tom! Zararor Career! 9-Ball! Easy")), 4876u);
  // The search covers everything below the local folder, so a second profile written anywhere in
  // it would be counted, whatever its name.
  int files = 0;
  for (auto& e : fs::recursive_directory_iterator(folders.Local())) files += e.path().extension() == ".ppf";
  EXPECT_EQ(files, 1);
  EXPECT_FALSE(fs::exists(folders.Local() + "/outside.ppf"));
}

// A refused file changes nothing: the profile loaded before stays loaded with
// its player, the damaged file and the backups stay as they were (no rotation
// pushes a good backup out for the damaged file).
// A damaged file with no usable backup is refused: nothing changes, and the
// refusal says the profile is damaged; a newer version's file is refused as
// such, never replaced by a backup.
TEST_F(PlayerProfiles, DamagedFilesWithoutABackupAndNewerFilesAreNotLoaded) {
  ASSERT_TRUE(profile->Create("Ann", 2, 0, CAREER_ZARAROR));
  const std::string path = File("Ann! Zararor Career! 9-Ball! Easy");
  const std::string good = rhtest::ReadWholeFile(path);
  const int player = profile->playerId();
  rhtest::LogCapture log;
  std::string odd = good, newer = good;
  const int32_t kind = 9, version = 1003;
  std::memcpy(&odd[4], &kind, 4);
  std::memcpy(&newer[0], &version, 4);
  struct Case {
    std::string bytes;
    const char* title;
    const char* says;
  };
  // The cases are a file cut at 3000 bytes, an unknown career kind 9, a file too short to hold
  // even the version, and an otherwise good file with version 1003, one above the current 1002.
  const Case cases[] = {{good.substr(0, 3000), "Damaged Profile", "appears to be damaged"},
                        {odd, "Damaged Profile", "appears to be damaged"},
                        {"abc", "Damaged Profile", "appears to be damaged"},
                        {newer, "Profile Not Loaded", "was saved by a newer version of Rackhall 4"}};
  for (const Case& c : cases) {
    // Create has already left a backup, and with one present a damaged file would be restored
    // instead of refused. All four are therefore removed before each load.
    for (int k = 0; k < 4; ++k) fs::remove(path + ".bak_" + std::to_string(k));
    rhtest::WriteWholeFile(path, c.bytes);
    EXPECT_FALSE(profile->Load(0));
    EXPECT_TRUE(rhtest::ReadWholeFile(path) == c.bytes);
    EXPECT_EQ(profile->playerId(), player);
    EXPECT_TRUE(profile->HasData());
    EXPECT_EQ(profile->GetNickname(), std::string("Ann"));
    std::string title, text;
    // The reason is asked for after the failed load. Title and text must follow the latest
    // failure, since the last case expects a different message from the first three.
    profile->LoadRefusal("Ann", &title, &text);
    EXPECT_EQ(title, c.title);
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
  }
  EXPECT_TRUE(log.Contains("PlayerProfile::Load - Whut Whoa - get version and type failed"));
  EXPECT_TRUE(log.Contains("unknown career kind 9"));
  EXPECT_TRUE(log.Contains("version 1003 is newer than 1002"));
  EXPECT_FALSE(fs::exists(path + ".bak_0"));
  EXPECT_FALSE(fs::exists(path + ".damaged"));
  // A fresh profile that reads nothing holds nothing to save.
  PlayerProfile fresh;
  // The file on disk is still the newer version from the last case, so this load fails as well.
  // With nothing loaded, Save must refuse rather than write an empty profile.
  EXPECT_FALSE(fresh.Load(0));
  EXPECT_FALSE(fresh.HasData());
  EXPECT_FALSE(fresh.Save());
}

// A damaged file falls back to the newest backup that reads: the damaged file
// is kept aside as it was, the backup takes its place, the player is told.
TEST_F(PlayerProfiles, ADamagedFileFallsBackToItsBackup) {
  ASSERT_TRUE(profile->Create("Bea", 2, 0, CAREER_ZARAROR));
  const std::string path = File("Bea! Zararor Career! 9-Ball! Easy");
  ASSERT_TRUE(profile->Load(0));  // the load makes backup 0
  const std::string good = rhtest::ReadWholeFile(path + ".bak_0");
  // Backup 1 is unreadable on purpose. Backups are tried from the newest, so backup 0 is taken and
  // this one does not stop the restore.
  rhtest::WriteWholeFile(path + ".bak_1", "older and damaged");
  const std::string bad = good.substr(0, 3000);
  rhtest::WriteWholeFile(path, bad);
  rhtest::LogCapture log;
  // Records the message boxes, so the test can check that exactly one was shown and what it said.
  rhtest::RecordingDialogsLink boxes;
  ASSERT_TRUE(profile->Load(0));
  EXPECT_EQ(profile->GetNickname(), std::string("Bea"));
  EXPECT_TRUE(rhtest::ReadWholeFile(path) == good);
  EXPECT_TRUE(rhtest::ReadWholeFile(path + ".damaged") == bad);
  // The damaged file must not have been rotated in, or the only good backup would have moved along
  // or been lost.
  EXPECT_TRUE(rhtest::ReadWholeFile(path + ".bak_0") == good);
  EXPECT_TRUE(log.Contains(
      "is damaged: backup 0 used, the file kept as Bea! Zararor Career! 9-Ball! Easy.ppf.damaged"));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.LastBox().title, "Profile Restored");
  EXPECT_EQ(
      boxes.LastBox().body,
      "Profile \"Bea! Zararor Career! 9-Ball! Easy\" was damaged: its last backup was loaded instead, as the "
      "profile was when it was loaded before. The damaged file was kept as \"Bea! Zararor Career! 9-Ball! "
      "Easy.ppf.damaged\".");
  // The damaged copy is not a profile of the list.
  profile->io().Scan();
  EXPECT_EQ(profile->io().count(), 1);
}

// Damage that leaves the head readable is damage all the same: flipped
// statistics or career bytes, a cut trailer, bytes past it. The file is kept
// aside, the backup loaded, and the backups keep the good copy in place.
TEST_F(PlayerProfiles, FlippedOrCutProfilesAreRefusedAndNeverRotatedOverTheGoodBackup) {
  ASSERT_TRUE(profile->Create("Cy", 2, 0, CAREER_ZARAROR));
  const std::string path = File("Cy! Zararor Career! 9-Ball! Easy");
  ASSERT_TRUE(profile->Load(0));
  const std::string good = rhtest::ReadWholeFile(path);
  ASSERT_EQ(good.size(), 4876u);
  // XOR with 0xA5 changes every byte it touches and keeps the length, so these cases can be caught
  // only by looking at the values.
  auto flipped = [&good](size_t from, size_t count) {
    std::string d = good;
    for (size_t i = 0; i < count; ++i) d[from + i] = static_cast<char>(d[from + i] ^ 0xA5);
    return d;
  };
  struct Case {
    const char* what;
    std::string bytes;
    const char* logged;
  };
  // Each text names the check that must fail. Flipping from 376 hits the rating first: 1400 is
  // stored as 78 05 00 00 and becomes a negative number. Flipping the top byte of a small counter
  // makes it negative too. The career bytes from 100 on lie past the 32 that a Zararor career can
  // set. The last two cases are 4872 and 4884 bytes long instead of 4876.
  const Case cases[] = {
      {"statistics flipped", flipped(376, 30), "its rating"},
      {"a counter flipped", flipped(376 + 4 * 7 + 3, 1), "its statistics"},
      {"career data flipped", flipped(4612 + 100, 30), "its career data"},
      {"difficulty flipped", flipped(374, 2), "its difficulty"},
      {"trailer cut", good.substr(0, good.size() - 4), "its length"},
      {"bytes after the trailer", good + std::string(8, 'x'), "its length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removing the copy from the round before makes sure that the one compared below was made in
    // this round.
    fs::remove(path + ".damaged");
    const std::string bak0 = rhtest::ReadWholeFile(path + ".bak_0");
    // Every round depends on the one before having left backup 0 intact. If it is not, the test
    // stops here, because the later checks would mean nothing.
    ASSERT_EQ(bak0, good);
    rhtest::WriteWholeFile(path, c.bytes);
    rhtest::LogCapture log;
    rhtest::RecordingDialogsLink boxes;
    ASSERT_TRUE(profile->Load(0));
    EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    EXPECT_TRUE(rhtest::ReadWholeFile(path) == good);
    EXPECT_TRUE(rhtest::ReadWholeFile(path + ".damaged") == c.bytes);
    EXPECT_TRUE(rhtest::ReadWholeFile(path + ".bak_0") == good) << "the damaged file never becomes a backup";
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.LastBox().title, "Profile Restored");
  }
}

TEST_F(PlayerProfiles, FailedSaveKeepsTheOldFile) {
  ASSERT_TRUE(profile->Create("Pro", 2, 0, CAREER_PRO_TOUR));
  const std::string path = File("Pro! Pro Tour Career! 9-Ball! Easy");
  const std::string before = rhtest::ReadWholeFile(path);
  const uint8_t mark = 1;
  profile->SetCareerData(1, &mark, 1);
  // A career blob larger than the disk allows.
  const std::vector<uint8_t> blob(2 << 20, 0x33);
  ASSERT_TRUE(profile->SetBlobData(1, blob.data(), static_cast<int>(blob.size())));
  rhtest::LogCapture log;
  {
    // The 2 MiB blob cannot be written under a limit of 1 MiB, so the save fails partway. The
    // limit is confined to this block and is gone before the old file is compared, which must
    // still match byte for byte.
    rhtest::FileSizeLimit full(1 << 20);
    EXPECT_FALSE(profile->Save());
  }
  EXPECT_TRUE(log.Contains("Pro Tour career save failed with"));
  EXPECT_EQ(rhtest::ReadWholeFile(path), before);
}

TEST_F(PlayerProfiles, DeleteAndForget) {
  ASSERT_TRUE(profile->Create("Del", 2, 0, CAREER_ZARAROR));
  const std::string path = File("Del! Zararor Career! 9-Ball! Easy");
  const int id = profile->playerId();
  // The number is an index into the scanned list, not a player id. The profile file, its list
  // entry and its player record all go, while the backup made when Create loaded the profile
  // remains.
  profile->DeleteProfile(0);
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::exists(path + ".bak_0"));  // the backups stay
  EXPECT_EQ(UI_GetPlayerRecord(id), nullptr);
  EXPECT_EQ(profile->io().count(), 0);
  // Removes the remembered name from disk. After the delete and this call, no player is attached
  // and playerId() gives -1.
  profile->ForgetLastProfile();
  EXPECT_FALSE(fs::exists(Folder() + "/lastprofile.dat"));
  EXPECT_EQ(profile->playerId(), -1);
}

}  // namespace
