/*
 * Exercises ARK packing from end to end: archives are written, read back through the engine's own
 * reader and compared with what went in. The tests climb from the writer alone, through
 * ContentTree merging several source folders into one game folder, to the arkpack program run as a
 * command and the archives left by the build. ReadMember is the common way back in. The reader
 * keeps state between calls, such as the last result and the archive it has open, so the order of
 * reads matters wherever GetLastResult is checked.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/tools/arkpack/ArkWriter.h"
#include "content/tools/arkpack/ContentTree.h"
#include "engine/files/geARKMan.h"
#include "engine/files/geFile.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kRead = 0x80000000u;

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Makes the parent folders first, so a path such as "misc.ark/sub/deep.txt" turns misc.ark into a
// folder on disk, which is how ContentTree is told to build an archive.
void WriteFile(const fs::path& p, const std::string& data) {
  fs::create_directories(p.parent_path());
  rhtest::WriteWholeFile(p.string(), data);
}

std::string ReadMember(geARKMan& ark, const char* member, const char* folder, const char* archive) {
  std::unique_ptr<geFile> f(ark.Open(member, folder, archive, kRead, 3));
  if (!f) return "<none>";
  std::string out;
  // Smaller than the 5000-byte test member on purpose of the check: that member needs five full
  // reads, then one returning 0 to end the loop.
  char buf[1000];
  int n;
  while ((n = f->Read(buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  return out;
}

TEST(ArkPackTest, WriterAndReaderRoundTripBothVersions) {
  rhtest::TempDir dir;
  const std::string big(5000, 'b');
  for (uint32_t version : {ArkWriter::kVersion102, ArkWriter::kVersion103}) {
    SCOPED_TRACE(version);
    ArkWriter w(version);
    std::string error;
    ASSERT_TRUE(w.AddBytes("Ball.tga", Bytes("ball"), error)) << error;
    ASSERT_TRUE(w.AddBytes("dirt\\d1.tga", Bytes("dirt"), error)) << error;  // stored with '/'
    ASSERT_TRUE(w.AddBytes("big.bin", Bytes(big), error)) << error;
    ASSERT_TRUE(w.AddBytes("empty", {}, error)) << error;
    const std::string name = version == 0x102 ? "v2.ark" : "v3.ark";
    ASSERT_TRUE(w.Write(dir.path() / "art" / name, error)) << error;

    std::vector<uint8_t> raw;
    ASSERT_TRUE(ReadFileBytes(dir.path() / "art" / name, raw, error));
    // The 0x103 header is 16 bytes longer, matching the 16-byte identifier checked further down.
    // In both versions the entry count sits in the four bytes just before the directory.
    const size_t dirStart = version == 0x102 ? 12 : 28;
    EXPECT_EQ(raw[dirStart - 4], 4);  // entry count
    // Entries are 56 bytes and start with the name, so the second name is found one entry in, with
    // its backslash already turned into '/'.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&raw[dirStart + 56]), 11), "dirt/d1.tga");
    // Data follows the directory with no padding: four entries, "ball", "dirt", 5000 bytes and
    // nothing for the empty member. For 0x102 that is 12 + 224 + 4 + 4 + 5000 = 5244.
    EXPECT_EQ(raw.size(), dirStart + 4 * 56 + 4 + 4 + big.size());

    geARKMan ark;
    ark.SetBasePath(dir.str().c_str());
    EXPECT_EQ(ReadMember(ark, "BALL.TGA", "art", name.c_str()), "ball");
    EXPECT_EQ(ReadMember(ark, "dirt/D1.tga", "art", name.c_str()), "dirt");
    EXPECT_EQ(ReadMember(ark, "big.bin", "art", name.c_str()), big);
    EXPECT_EQ(ReadMember(ark, "empty", "art", name.c_str()), "");
    // Refers to the read just above: an empty member still counts as found.
    EXPECT_EQ(ark.GetLastResult(), geARKMan::kFound);
  }

  // Identifiers: given, or derived from the content (same content, same id).
  uint8_t id[16], given[16], derived1[16], derived2[16];
  // Sixteen different bytes, 0xA0 to 0xAF, so a shifted or reordered identifier would not compare
  // equal.
  for (int i = 0; i < 16; ++i) id[i] = static_cast<uint8_t>(0xA0 + i);
  geARKMan ark;
  // Writes a one-member 0x103 archive and reads its identifier back into out. With a null setId
  // the writer is left to derive one. A failed ASSERT in here returns from the lambda, not from
  // the test.
  auto build = [&](const char* file, const std::string& content, const uint8_t* setId, uint8_t out[16]) {
    ArkWriter w(ArkWriter::kVersion103);
    std::string error;
    if (setId) w.SetId(setId);
    ASSERT_TRUE(w.AddBytes("m", Bytes(content), error));
    ASSERT_TRUE(w.Write(dir.path() / file, error));
    EXPECT_TRUE(ark.ReadArchiveId((dir.path() / file).c_str(), out));
  };
  build("given.ark", "x", id, given);
  EXPECT_EQ(0, std::memcmp(given, id, 16));
  build("d1.ark", "same", nullptr, derived1);
  build("d2.ark", "same", nullptr, derived2);
  EXPECT_EQ(0, std::memcmp(derived1, derived2, 16));
  // Overwrites derived2, so the last comparison sets "same" against "other".
  build("d3.ark", "other", nullptr, derived2);
  EXPECT_NE(0, std::memcmp(derived1, derived2, 16));
}

TEST(ArkPackTest, WriterRefusesNamesTheReaderCouldNotUse) {
  struct Case {
    std::string name;
    bool ok;
  } cases[] = {
      {"a.txt", true},
      {"sub/dir/a.txt", true},
      {std::string(47, 'n'), true},
      {std::string(48, 'n'), false},  // no room for the terminator
      {"", false},
      {"/abs.txt", false},
      {"\\abs.txt", false},
      {"a/../b.txt", false},
      {"..\\b.txt", false},
      {"a//b.txt", false},
      {"./b.txt", false},
      {"dir/", false},
  };
  // Each case gets a fresh writer, so no name can be refused as a duplicate of an earlier one. The
  // error text must be filled exactly when the name is refused.
  for (const Case& c : cases) {
    ArkWriter w;
    std::string error;
    EXPECT_EQ(w.AddBytes(c.name, Bytes("x"), error), c.ok) << c.name;
    EXPECT_EQ(error.empty(), c.ok) << c.name << ": " << error;
  }
  ArkWriter w;
  std::string error;
  ASSERT_TRUE(w.AddBytes("Same.txt", Bytes("1"), error));
  EXPECT_FALSE(w.AddBytes("sAME.TXT", Bytes("2"), error));  // names ignore case
  EXPECT_FALSE(w.AddFile("y", "/nonexistent/file", error));
  std::vector<uint8_t> out;
  // An unknown version can be passed to the constructor; it is Build that refuses it.
  EXPECT_FALSE(ArkWriter(0x104).Build(out, error));
}

TEST(ArkPackTest, ContentTreeMergesRootsIntoArchivesAndLooseFiles) {
  rhtest::TempDir dir;
  const fs::path data = dir.path() / "data", gen = dir.path() / "gen", game = dir.path() / "game";
  WriteFile(data / "art/misc/misc.ark/ViewMarker.ase", "marker");
  WriteFile(data / "art/misc/misc.ark/sub/deep.txt", "deep");
  WriteFile(data / "art/misc/misc.ark/.hidden", "never packed");
  WriteFile(data / "art/misc/loose.txt", "loose");
  WriteFile(data / ".gitkeep", "");
  WriteFile(gen / "art/misc/misc.ark/gradient.tga", "gradient");  // a second tree, same archive
  // Not a clash: a loose file may share its name with a member of the archive beside it. Both are
  // written, and the reader decides which one is seen.
  WriteFile(gen / "art/misc/ViewMarker.ase", "loose copy");       // hidden by the member
  WriteFile(gen / "music/garage.mp3", "music");

  {
    ContentTree tree(ArkWriter::kVersion102);
    std::string error;
    ASSERT_TRUE(tree.AddRoot(data, error)) << error;
    ASSERT_TRUE(tree.AddRoot(gen, error)) << error;
    ASSERT_TRUE(tree.AddRoot(dir.path() / "missing", error)) << error;  // a generator that wrote nothing
    // Both roots feed the same archive path, so it is listed once. The path is relative to the
    // roots and uses '/'.
    EXPECT_EQ(tree.ArchivePaths(), std::vector<std::string>{"art/misc/misc.ark"});
    ASSERT_TRUE(tree.Write(game, error)) << error;
  }
  EXPECT_FALSE(fs::exists(game / ".gitkeep"));
  EXPECT_EQ(rhtest::ReadWholeFile((game / "music/garage.mp3").string()), "music");

  geARKMan ark;
  ark.SetBasePath(game.c_str());
  EXPECT_EQ(ReadMember(ark, "viewmarker.ase", "art/misc", "misc.ark"), "marker");  // member before loose
  EXPECT_EQ(ReadMember(ark, "sub/deep.txt", "art/misc", "misc.ark"), "deep");
  EXPECT_EQ(ReadMember(ark, "gradient.tga", "art/misc", "misc.ark"), "gradient");
  EXPECT_EQ(ReadMember(ark, "loose.txt", "art/misc", "misc.ark"), "loose");  // then the loose file
  // The archive was already open from the reads above, so the miss is reported as one in an open
  // archive, even though the loose file was then found and read.
  EXPECT_EQ(ark.GetLastResult(), geARKMan::kNoMemberInOpenArchive);
  // Proves the dot file was left out both as a member and as a loose copy, since the reader tries
  // both places.
  EXPECT_EQ(ReadMember(ark, ".hidden", "art/misc", "misc.ark"), "<none>");

  // A second run with nothing changed rewrites nothing; one without a file removes it.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  // Set back a day, so that any rewrite by the second run would show as a newer time.
  fs::last_write_time(game / "art/misc/misc.ark", old);
  fs::last_write_time(game / "music/garage.mp3", old);
  fs::remove(gen / "music/garage.mp3");
  {
    ContentTree tree(ArkWriter::kVersion102);
    std::string error;
    ASSERT_TRUE(tree.AddRoot(data, error) && tree.AddRoot(gen, error)) << error;
    ASSERT_TRUE(tree.Write(game, error)) << error;
  }
  EXPECT_EQ(fs::last_write_time(game / "art/misc/misc.ark"), old);
  // Its source is gone, so the output goes too, while loose.txt below still has a source and
  // stays.
  EXPECT_FALSE(fs::exists(game / "music/garage.mp3"));
  EXPECT_TRUE(fs::exists(game / "art/misc/loose.txt"));
}

// Clashes must be caught while roots are added, before anything is written. The long-name case
// needs no second root to fail: 60 characters exceed the 47 that fit.
TEST(ArkPackTest, ContentTreeRefusesClashesBetweenRoots) {
  rhtest::TempDir dir;
  const fs::path a = dir.path() / "a", b = dir.path() / "b";
  struct Case {
    const char* what;
    std::string fileA;
    std::string fileB;
  } cases[] = {
      {"same member", "x.ark/m.txt", "x.ark/M.TXT"},
      {"same loose file", "f/l.txt", "f/l.txt"},
      {"loose file and archive of one name", "y.ark", "y.ark/m.txt"},
      {"member name too long", "z.ark/" + std::string(60, 'n'), "other.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both folders are reused, so leftovers must go. Otherwise the x.ark clash of the first case
    // would make all later cases fail for the wrong reason.
    fs::remove_all(a);
    fs::remove_all(b);
    WriteFile(a / c.fileA, "1");
    WriteFile(b / c.fileB, "2");
    ContentTree tree(ArkWriter::kVersion102);
    std::string error;
    const bool ok = tree.AddRoot(a, error) && tree.AddRoot(b, error);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.empty());
  }
}

// Runs the built program through the shell, so callers must quote paths inside args. The result is
// 0 when it succeeds; error output is dropped because some calls are meant to fail.
int RunArkpack(const std::string& args) {
  const std::string cmd = "\"" + rhtest::BinaryDir() + "/content/arkpack\" " + args + " 2>/dev/null";
  return std::system(cmd.c_str());
}

TEST(ArkPackTest, CommandLineFromFolderAndFromList) {
  rhtest::TempDir dir;
  WriteFile(dir.path() / "src/a.txt", "A");
  WriteFile(dir.path() / "src/sub/b.txt", "B");
  // Covers a comment, a blank line, a "name=path" line with a Windows line end, and a bare path,
  // which is stored under its file name alone as "b.txt". Paths are relative to the list's folder.
  // The unnamed stream closes at the end of the statement, before arkpack reads the file.
  std::ofstream(dir.file("list.txt")) << "# members\n\nrenamed.txt=src/a.txt\r\nsrc/sub/b.txt\n";

  // Opens a quote that each use must close: q + "src\"" gives the quoted path of src.
  const std::string q = "\"" + dir.str() + "/";
  ASSERT_EQ(RunArkpack("-o " + q + "folder.ark\" " + q + "src\""), 0);
  ASSERT_EQ(RunArkpack("-v 0x103 --id 000102030405060708090a0b0c0d0e0f -o " + q + "list.ark\" --list " + q +
                       "list.txt\""),
            0);
  // These runs must fail. The two successful runs above show that the program starts, so a
  // non-zero result here is not just a missing binary.
  EXPECT_NE(RunArkpack("-o " + q + "bad.ark\" ../up=" + q + "src/a.txt\""), 0);
  EXPECT_NE(RunArkpack("-v 0x101 -o " + q + "bad.ark\" " + q + "src\""), 0);
  EXPECT_NE(RunArkpack("--id nothex -o " + q + "bad.ark\" " + q + "src\""), 0);
  EXPECT_FALSE(fs::exists(dir.path() / "bad.ark"));

  geARKMan ark;
  ark.SetBasePath(dir.str().c_str());
  EXPECT_EQ(ReadMember(ark, "sub/b.txt", "", "folder.ark"), "B");
  EXPECT_EQ(ReadMember(ark, "a.txt", "", "folder.ark"), "A");
  EXPECT_EQ(ReadMember(ark, "renamed.txt", "", "list.ark"), "A");
  EXPECT_EQ(ReadMember(ark, "b.txt", "", "list.ark"), "B");
  uint8_t id[16];
  ASSERT_TRUE(ark.ReadArchiveId(dir.file("list.ark").c_str(), id));
  // The last byte of the --id value, showing that the hex digits were read in order to the end.
  EXPECT_EQ(id[15], 0x0f);
}

TEST(ArkPackTest, BuildPackedTheProgramFolder) {
  // The content target ran as part of the build: every archive it lists opens.
  const fs::path game = fs::path(rhtest::BinaryDir()) / "game";
  ASSERT_TRUE(fs::exists(game / ContentTree::kManifestName)) << game;
  std::ifstream manifest(game / ContentTree::kManifestName);
  geARKMan ark;
  ark.SetBasePath(game.c_str());
  std::string line;
  while (std::getline(manifest, line)) {
    ASSERT_TRUE(fs::exists(game / line)) << line;
    // Loose files need only exist; archives are opened as well.
    if (!line.ends_with(".ark")) continue;
    const fs::path p(line);
    // Asks for a name no archive should hold. The miss is the point: the result tells an archive
    // that was newly opened and searched from one that could not be opened.
    ReadMember(ark, "\x01probe", p.parent_path().c_str(), p.filename().c_str());
    EXPECT_EQ(ark.GetLastResult(), geARKMan::kNoMemberInNewArchive) << line;
  }
}

}  // namespace
