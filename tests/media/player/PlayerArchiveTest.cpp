// The player's archive manager on archives arkpack writes, and its files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "media/player/rhARKMan.h"
#include "media/player/rhFile.h"
#include "tests/media/player/PlayerClips.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

// An archive made by arkpack from files named NAME=FILE.
bool Pack(const rhtest::TempDir& dir, const std::string& out,
          const std::vector<std::pair<std::string, std::string>>& members) {
  // Passed to arkpack as NAME=FILE pairs, so a member's name may hold folders or backslashes while
  // its bytes sit in a plain numbered file: the first member goes to in0, the second to in1. Run
  // waits for arkpack to exit, so the inputs must stay in place only until this returns; any exit
  // status but 0 gives false.
  std::vector<std::string> args = {RH_ARKPACK, "-o", out};
  int i = 0;
  for (const auto& [name, data] : members) {
    const std::string file = dir.file("in" + std::to_string(i++));
    rhtest::WriteWholeFile(file, data);
    args.push_back(name + "=" + file);
  }
  return playertest::Run(args);
}

std::string ReadAll(rhFile* f) {
  std::string out;
  // Seven bytes is shorter than any content the cases expect, so "shader one" arrives as reads of
  // 7, 3 and 0, and the file has to keep its position between calls. A negative count also ends
  // the loop and looks like the end of the file.
  char buf[7];
  for (int n; (n = f->Read(buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  return out;
}

// One way of opening a member. Damage is done before the archive is removed, and both before the
// manager first sees it.
struct ArkCase {
  const char* name;
  const char* member;                        // asked for
  std::function<void(std::string&)> damage;  // applied to the archive's bytes, or null
  bool removeArchive;
  bool looseFile;  // a loose "effects/<member>" exists
  // Checked even when a file was opened: a loose copy found after a failed archive still leaves
  // the archive's error here.
  uint32_t lastError;
  const char* expect;  // what the file holds, or null for none
};

// The bool goes to rhARKMan's constructor, so each case runs in both of its modes and must give
// the same result.
class ArkManTest : public ::testing::TestWithParam<std::tuple<ArkCase, bool>> {
 protected:
  rhtest::LogCapture log;
};

TEST_P(ArkManTest, OpensMembersOrFallsBack) {
  const auto& [c, memory] = GetParam();
  const rhtest::TempDir& dir = log.Dir();
  fs::create_directories(dir.path() / "lib");
  const std::string ark = (dir.path() / "lib" / "rh.ark").string();
  ASSERT_TRUE(Pack(dir, ark, {{"effects/yuy22rgb32.fx", "shader one"}, {"Images\\Bar.tga", "bar picture"}}));
  if (c.damage) {
    std::string bytes = rhtest::ReadWholeFile(ark);
    c.damage(bytes);
    rhtest::WriteWholeFile(ark, bytes);
  }
  if (c.removeArchive) fs::remove(ark);
  // The loose copy lies at the member's name under the archive's own folder. Only "effects" is
  // created there, so a case that sets looseFile needs a member in that folder.
  if (c.looseFile) {
    fs::create_directories(dir.path() / "lib" / "effects");
    rhtest::WriteWholeFile((dir.path() / "lib" / c.member).string(), "loose copy");
  }
  rhARKMan man(memory);
  man.SetBasePath(dir.str().c_str(), 7);
  std::unique_ptr<rhFile> f(man.Open("lib", "rh.ark", c.member));
  // Checked before the early return, so cases that give no file still prove the reason.
  EXPECT_EQ(man.GetLastError(), c.lastError);
  if (c.expect == nullptr) {
    EXPECT_EQ(f, nullptr);
    return;
  }
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetTag(), 7);
  EXPECT_EQ(ReadAll(f.get()), c.expect);
  f.reset();
  // The archive stays open: a second member comes from it, a missing one
  // falls back to a loose file.
  if (c.lastError == rhARKMan::kFound) {
    std::unique_ptr<rhFile> again(man.Open("lib", "rh.ark", "images/bar.tga"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ReadAll(again.get()), "bar picture");
    std::unique_ptr<rhFile> none(man.Open("lib", "rh.ark", "absent.fx"));
    EXPECT_EQ(none, nullptr);
    // The same miss has two codes: kNotInNewArchive when this call opened the archive,
    // kNotInOpenArchive when an earlier call had already done so.
    EXPECT_EQ(man.GetLastError(), rhARKMan::kNotInOpenArchive);
    EXPECT_EQ(man.GetArchiveCount(), 1);
    // The file in "again" is still open here and is deleted at the end of the block, so it has to
    // outlive its archive's entry in the manager.
    man.CloseArchive("lib", "rh.ark", false);
    EXPECT_EQ(man.GetArchiveCount(), 0);
  }
}

// Overwrites four bytes in the machine's byte order; b must already hold at + 4 bytes.
void Put32(std::string& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }

// Version259 has a loose file and still expects null: a bad header ends the search, while a
// missing archive or member goes on to the loose file. In MemberPastTheEnd the word at 12 + 52 =
// 64 is the first member's size; the read then runs through its 10 bytes and the 11 of the member
// behind it, and stops at the archive's end.
const ArkCase kArkCases[] = {
    {"Member", "effects/yuy22rgb32.fx", nullptr, false, false, rhARKMan::kFound, "shader one"},
    {"CaseAndBackslash", "IMAGES/bar.TGA", nullptr, false, false, rhARKMan::kFound, "bar picture"},
    {"Version259", "effects/yuy22rgb32.fx", [](std::string& b) { Put32(b, 4, 259); }, false, true,
     rhARKMan::kBadHeader, nullptr},
    {"FirstWordNotZero", "effects/yuy22rgb32.fx", [](std::string& b) { Put32(b, 0, 1); }, false, false,
     rhARKMan::kBadHeader, nullptr},
    {"DirectoryPastTheFile", "effects/yuy22rgb32.fx", [](std::string& b) { Put32(b, 8, 0x10000000); }, false,
     false, rhARKMan::kBadHeader, nullptr},
    {"MissingArchiveLooseFile", "effects/overlay.fx", nullptr, true, true, rhARKMan::kArchiveOpenFailed,
     "loose copy"},
    {"MissingArchiveNoFile", "effects/overlay.fx", nullptr, true, false, rhARKMan::kArchiveOpenFailed,
     nullptr},
    {"NotInArchiveLooseFile", "effects/overlay.fx", nullptr, false, true, rhARKMan::kNotInNewArchive,
     "loose copy"},
    // A member whose size runs past the archive gives what the archive holds.
    {"MemberPastTheEnd", "effects/yuy22rgb32.fx", [](std::string& b) { Put32(b, 12 + 52, 0x7fffffff); },
     false, false, rhARKMan::kFound, "shader onebar picture"},
};

// Nine cases in two modes make 18 tests, with names such as Version259_Memory.
INSTANTIATE_TEST_SUITE_P(Archives, ArkManTest,
                         ::testing::Combine(::testing::ValuesIn(kArkCases), ::testing::Bool()),
                         [](const auto& i) {
                           return std::string(std::get<0>(i.param).name) +
                                  (std::get<1>(i.param) ? "_Memory" : "_File");
                         });

TEST(rhAFile, ReadsAndSeeksWithinItsMember) {
  rhtest::LogCapture log;
  const std::string ark = log.Dir().file("a.ark");
  // The second member lies there to be hit: a read not held to the first would return 100 bytes
  // and bring in '2's.
  ASSERT_TRUE(Pack(log.Dir(), ark, {{"one", std::string(60, '1')}, {"two", std::string(100, '2')}}));
  for (bool memory : {false, true}) {
    rhARKMan man(memory);
    man.SetBasePath(log.Dir().str().c_str(), 0);
    std::unique_ptr<rhFile> f(man.Open("", "a.ark", "one"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Size(), 60);
    EXPECT_EQ(f->Seek(20, 0), 20);
    char buf[100];
    EXPECT_EQ(f->Read(buf, 100), 40);  // 40 bytes left of the member
    EXPECT_EQ(f->Tell(), 60);
    EXPECT_EQ(f->Read(buf, 100), 0);
    // Positions count from the member's start, not the archive's: 60 - 10 = 50 from the end, then
    // 50 + 5 = 55 from the current place.
    EXPECT_EQ(f->Seek(-10, 2), 50);
    EXPECT_EQ(f->Seek(5, 1), 55);
    uint8_t* whole = nullptr;
    // LoadMember allocates the buffer and the caller frees it with delete[]. The result is the
    // member's size, or -1 when there is none.
    EXPECT_EQ(man.LoadMember(&whole, "", "a.ark", "two"), 100);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(whole), 100), std::string(100, '2'));
    delete[] whole;
    EXPECT_EQ(man.LoadMember(&whole, "", "a.ark", "three"), -1);
  }
}

TEST(rhMemFile, ServesReadsFromItsWindow) {
  rhtest::LogCapture log;
  // The window's refills show only in the log, so the level must be high enough for those lines.
  log.Logger().SetDebugLevel(5);
  const int size = rhMemFile::kWindowBytes * 2 + 1000;
  std::string bytes(size_t(size), '\0');
  // The i / 4096 term makes bytes 4096 apart differ by one; i * 7 alone repeats every 256 bytes
  // and would hide a window read from the wrong place.
  for (int i = 0; i < size; ++i) bytes[size_t(i)] = char(i * 7 + i / 4096);
  const std::string path = log.Dir().file("big.bin");
  rhtest::WriteWholeFile(path, bytes);
  rhMemFile f;
  ASSERT_TRUE(f.Open(path.c_str(), rhFile::kRead, rhFile::kShareRead, 0));
  EXPECT_EQ(f.Size(), size);
  // A read across the windows' ends: the full count, one disk read per window crossed.
  std::string got(size_t(size - 100), '\0');
  EXPECT_EQ(f.Seek(100, 0), 100);
  // Logged() hands over the lines since its last call, so this drops those of Open and Seek before
  // the disk reads are counted.
  log.Logged();
  EXPECT_EQ(f.Read(got.data(), size - 100), size - 100);
  EXPECT_EQ(got, bytes.substr(100));
  const std::string reads = log.Logged();
  size_t count = 0;
  for (size_t at = reads.find("read from disk"); at != std::string::npos;
       at = reads.find("read from disk", at + 1))
    ++count;
  // The read starts in the window already loaded; only the second full window and the 1000-byte
  // tail come from disk.
  EXPECT_EQ(count, 2u);
  // A seek outside the window refills it at the target, from any origin;
  // inside it only the position moves.
  EXPECT_EQ(f.Seek(-500, 2), 500);  // the last window holds the end
  // Seek returns the place within the window, not in the file. A refill starts the window at the
  // target, hence 0; the same seek to 500 before the end gave 500 above, when the window began
  // 1000 bytes before the end.
  EXPECT_EQ(f.Seek(10, 0), 0);
  EXPECT_NE(log.Logged().find("rhMemFile::Seek - reading - offset = 10"), std::string::npos);
  EXPECT_EQ(f.Seek(-500, 2), 0);
  EXPECT_NE(log.Logged().find("rhMemFile::Seek - reading - offset = " + std::to_string(size - 500)),
            std::string::npos);
  char four[4];
  EXPECT_EQ(f.Read(four, 4), 4);
  EXPECT_EQ(std::string(four, 4), bytes.substr(size_t(size - 500), 4));
  // Four bytes read plus 5 is 9 in a window that starts at size - 500, so the next read comes from
  // size - 491.
  EXPECT_EQ(f.Seek(5, 1), 9);
  EXPECT_EQ(log.Logged().find("Seek - reading"), std::string::npos);
  EXPECT_EQ(f.Read(four, 4), 4);
  EXPECT_EQ(std::string(four, 4), bytes.substr(size_t(size - 491), 4));
  rhMemFile none;
  EXPECT_FALSE(none.Open(log.Dir().file("absent").c_str(), rhFile::kRead, 0, 0));
  EXPECT_EQ(none.Read(four, 4), 0);
}

}  // namespace
