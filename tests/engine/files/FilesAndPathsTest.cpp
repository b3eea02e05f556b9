#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/files/geFile.h"
#include "engine/files/geFileSystem.h"
#include "engine/files/geMemStream.h"
#include "engine/files/gePaths.h"
#include "engine/files/geProcess.h"
#include "engine/log/geMessageLogger.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

TEST(Paths, NamePartsTable) {
  struct {
    const char* path;
    const char* title;
    const char* name;
    const char* dir;
    const char* ext;  // null: none
  } cases[] = {
      {"art/cues/cue1.ark", "cue1", "cue1.ark", "art/cues", "ark"},
      {"c:\\games\\rh\\save.ppf", "save", "save.ppf", "c:\\games\\rh", "ppf"},
      {"my.folder/name", "my", "name", "my", "folder/name"},  // the folder's dot cuts
      {"a\\b/c.txt", "c", "c.txt", "a", "txt"},    // the last '\' wins over a later '/'
      {"plain.txt", "plain", "plain.txt", "plain", "txt"},
      {"noext", "noext", "noext", "noext", nullptr},
      {"", "", "", "", nullptr},
  };
  char out[260];
  for (const auto& c : cases) {
    EXPECT_STREQ(geGetFileTitle(c.path, out), c.title) << c.path;
    EXPECT_STREQ(geGetFileName(c.path, out), c.name) << c.path;
    EXPECT_STREQ(geGetFileDirectory(c.path, out), c.dir) << c.path;
    const char* ext = geGetFileExtension(c.path);
    if (c.ext) {
      EXPECT_STREQ(ext, c.ext) << c.path;
    } else {
      EXPECT_EQ(ext, nullptr) << c.path;
    }
  }
  // Destination and source may be the same buffer.
  std::strcpy(out, "x/y/z.dat");
  EXPECT_STREQ(geGetFileName(out, out), "z.dat");
}

TEST(Paths, SeparatorsTable) {
  struct {
    const char* path;
    const char* normal;
    const char* back;
    const char* backTrailing;
  } cases[] = {
      {"a\\\\/b", "a/b", "a\\b", "a\\b\\"},
      {"dir\\sub\\", "dir/sub", "dir\\sub", "dir\\sub\\"},
      {"\\\\server/share", "/server/share", "\\server\\share", "\\server\\share\\"},
      {"x/", "x", "x", "x\\"},
      {"//", "", "", "\\"},  // separators alone: only the trailing rule adds one
      {"", "", "", ""},
  };
  char out[260];
  for (const auto& c : cases) {
    EXPECT_STREQ(geNormalizePath(c.path, out), c.normal) << c.path;
    EXPECT_STREQ(geToBackslashPath(c.path, out, false), c.back) << c.path;
    EXPECT_STREQ(geToBackslashPath(c.path, out, true), c.backTrailing) << c.path;
  }
  char p[] = "a/b\\c";
  EXPECT_STREQ(geSetPathSeparator(p, '|'), "a|b|c");
  // Very long paths stay within the destination.
  const std::string longPath(400, 'a');
  EXPECT_EQ(std::strlen(geNormalizePath(longPath.c_str(), out)), 259u);
}

TEST(Paths, ReadLineCounted) {
  const char text[] = "abc\nd";
  const char* end = text + 5;
  char line[16];
  const char* next = geReadLineCounted(line, sizeof line, text, end);
  EXPECT_STREQ(line, "abc");
  EXPECT_EQ(next, text + 4);
  EXPECT_EQ(geReadLineCounted(line, sizeof line, next, end), nullptr);
  EXPECT_STREQ(line, "d");
  // A line longer than the room goes on from the first character not copied.
  char small[3];
  next = geReadLineCounted(small, sizeof small, text, end);
  EXPECT_STREQ(small, "ab");
  EXPECT_EQ(next, text + 2);
}

// Logs into the folder the test's files lie in.
class FileSystemTest : public ::testing::Test {
 protected:
  std::string P(const std::string& name) const { return m_dir.file(name); }
  std::string Logged() { return m_log.Logged(); }
  rhtest::LogCapture m_log;
  const rhtest::TempDir& m_dir = m_log.Dir();
};

TEST_F(FileSystemTest, FileReadWriteSeekSize) {
  geFile f;
  EXPECT_EQ(f.Read(nullptr, 4), 0);  // closed
  EXPECT_EQ(f.Size(), 0);
  EXPECT_FALSE(f.Open(P("missing").c_str(), geFile::kRead, 0));
  EXPECT_EQ(f.GetLastError(), ENOENT);
  ASSERT_TRUE(f.Open(P("a.bin").c_str(), 0xC0004064u, 0));
  EXPECT_STREQ(f.GetFileName(), P("a.bin").c_str());
  EXPECT_EQ(f.Write("hello world", 11), 11);
  EXPECT_EQ(f.GetPosition(), 11);
  EXPECT_EQ(f.Seek(6, 0), 6);
  char buf[16] = {};
  EXPECT_EQ(f.Read(buf, 10), 5);
  EXPECT_STREQ(buf, "world");
  EXPECT_EQ(f.GetPosition(), 11);
  EXPECT_EQ(f.Seek(-5, 2), 6);
  EXPECT_EQ(f.Seek(2, 1), 8);
  EXPECT_EQ(f.Size(), 11);
  EXPECT_EQ(f.Tell(), 8);  // Size leaves the position where it was
  EXPECT_FALSE(f.Open(P("other").c_str(), 0x40004064u, 0));  // still open: refused
  EXPECT_STREQ(f.GetFileName(), P("a.bin").c_str());
  EXPECT_EQ(f.Tell(), 8);
  f.Close();
  EXPECT_FALSE(f.IsOpen());

  // Create bits empty an existing file; 0x8000 keeps it; a plain write open needs it to exist.
  ASSERT_TRUE(f.Open(P("a.bin").c_str(), 0x40008000u, 0));
  EXPECT_EQ(f.Size(), 11);
  f.Close();
  ASSERT_TRUE(f.Open(P("a.bin").c_str(), 0x40004064u, 0));
  EXPECT_EQ(f.Size(), 0);
  f.Close();
  EXPECT_FALSE(f.Open(P("b.bin").c_str(), 0x40000000u, 0));
  EXPECT_TRUE(f.Open(P("b.bin").c_str(), 0x40008000u, 0));
  f.Close();
  EXPECT_FALSE(f.Open(m_dir.str().c_str(), geFile::kRead, 3));  // a folder is not a file
}

TEST_F(FileSystemTest, ExclusiveOpenRefusesOthers) {
  rhtest::WriteWholeFile(P("x"), "data");
  geFile held, other;
  ASSERT_TRUE(held.Open(P("x").c_str(), geFile::kWrite, geFile::kShareNone));
  EXPECT_FALSE(other.Open(P("x").c_str(), geFile::kRead, geFile::kShareReadWrite));
  EXPECT_FALSE(other.Open(P("x").c_str(), 0x40004064u, geFile::kShareNone));
  EXPECT_EQ(rhtest::ReadWholeFile(P("x")), "data");  // a refused create never empties it
  held.Close();
  ASSERT_TRUE(held.Open(P("x").c_str(), geFile::kRead, geFile::kShareReadWrite));
  EXPECT_TRUE(other.Open(P("x").c_str(), geFile::kRead, geFile::kShareReadWrite));
  EXPECT_TRUE(geFileExists(P("x").c_str()));  // a file others hold still exists
  EXPECT_FALSE(geFileExists(P("nothing").c_str()));
  EXPECT_FALSE(geFileExists(m_dir.str().c_str()));
}

TEST_F(FileSystemTest, FileTimes) {
  rhtest::WriteWholeFile(P("t"), "x");
  struct timespec times[2] = {{1000000000, 0}, {1500000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, P("t").c_str(), times, 0), 0);
  geFile f;
  EXPECT_EQ(f.GetFileTimeByName(P("t").c_str(), 1), 1000000000u);
  EXPECT_EQ(f.GetFileTimeByName(P("t").c_str(), 2), 1500000000u);
  EXPECT_EQ(f.GetFileTimeByName(P("t").c_str(), 3), 0u);
  EXPECT_EQ(f.GetFileTimeByName(P("none").c_str(), 2), 0u);
  EXPECT_EQ(f.GetTime(2), 0u);  // closed
  ASSERT_TRUE(f.Open(P("t").c_str(), geFile::kRead, 3));
  const uint64_t ticks = (1500000000ull + 11644473600ull) * 10000000ull;
  EXPECT_EQ(f.GetTime(2), static_cast<uint32_t>(ticks));
  EXPECT_EQ(f.GetTime(5), 0u);
}

TEST_F(FileSystemTest, CopyFile) {
  rhtest::WriteWholeFile(P("src"), "payload");
  rhtest::WriteWholeFile(P("dst"), "old");
  EXPECT_FALSE(geCopyFile(P("src").c_str(), P("dst").c_str(), 3));
  EXPECT_EQ(Logged(), "Skipping file " + P("dst") + "\n\n");
  EXPECT_EQ(rhtest::ReadWholeFile(P("dst")), "old");

  EXPECT_TRUE(geCopyFile(P("src").c_str(), P("dst").c_str(), 1));
  EXPECT_EQ(Logged(), "Copied file " + P("dst") + "\n\n");
  EXPECT_EQ(rhtest::ReadWholeFile(P("dst")), "payload");

  // A missing source is a failed copy and creates nothing.
  EXPECT_FALSE(geCopyFile(P("none").c_str(), P("new").c_str(), 1));
  EXPECT_FALSE(fs::exists(P("new")));
  EXPECT_EQ(Logged(), "");
  // Copying a file onto itself fails and leaves it whole.
  EXPECT_FALSE(geCopyFile(P("src").c_str(), P("src").c_str(), 0));
  EXPECT_EQ(rhtest::ReadWholeFile(P("src")), "payload");
  // A write that falls short is a failure.
  EXPECT_FALSE(geCopyFile(P("src").c_str(), "/dev/full", 0));
  EXPECT_NE(Logged().find("Write failed = "), std::string::npos);
  // A file larger than a 32-bit size (sparse, so cheap) is not copied as its
  // first few bytes, nor as nothing.
  for (const uint64_t size : {(1ull << 32) + 3, (1ull << 31) + 3}) {
    const std::string huge = P("huge");
    rhtest::WriteWholeFile(huge, "");
    ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(size)), 0);
    EXPECT_FALSE(geCopyFile(huge.c_str(), P("hugecopy").c_str(), 0)) << size;
    EXPECT_FALSE(fs::exists(P("hugecopy"))) << size;
  }
}

TEST_F(FileSystemTest, CopyDirectory) {
  fs::create_directories(P("from/sub/deeper"));
  rhtest::WriteWholeFile(P("from/a.txt"), "a");
  rhtest::WriteWholeFile(P("from/sub/b.txt"), "b");
  rhtest::WriteWholeFile(P("from/sub/deeper/c"), "c");
  EXPECT_TRUE(geCopyDirectory(P("from").c_str(), P("to").c_str(), 0));
  EXPECT_EQ(rhtest::ReadWholeFile(P("to/a.txt")), "a");
  EXPECT_EQ(rhtest::ReadWholeFile(P("to/sub/b.txt")), "b");
  EXPECT_EQ(rhtest::ReadWholeFile(P("to/sub/deeper/c")), "c");

  EXPECT_FALSE(geCopyDirectory(P("nowhere").c_str(), P("to2").c_str(), 0));
  // Everything kept: nothing copied, so false, and nothing overwritten.
  rhtest::WriteWholeFile(P("to/a.txt"), "mine");
  EXPECT_FALSE(geCopyDirectory(P("from").c_str(), P("to").c_str(), 3));
  EXPECT_EQ(rhtest::ReadWholeFile(P("to/a.txt")), "mine");
  const std::string logged = Logged();
  EXPECT_NE(logged.find("Creating directory " + P("to") + "\n\n"), std::string::npos);
  EXPECT_NE(logged.find("Skipping file " + P("to/a.txt") + "\n\n"), std::string::npos);

  // One failed copy makes the whole copy fail.
  if (geteuid() != 0) {
    rhtest::WriteWholeFile(P("from/secret"), "s");
    chmod(P("from/secret").c_str(), 0);
    EXPECT_FALSE(geCopyDirectory(P("from").c_str(), P("to3").c_str(), 0));
    EXPECT_EQ(rhtest::ReadWholeFile(P("to3/a.txt")), "a");
  }
  fs::create_directories(P("from2"));
  rhtest::WriteWholeFile(P("from2/f"), "f");
  fs::create_directories(P("to4/f"));  // a folder where the file should go
  EXPECT_FALSE(geCopyDirectory(P("from2").c_str(), P("to4").c_str(), 0));

  // A source too long for its listing pattern copies nothing, in particular
  // not the current folder.
  const fs::path cwd = fs::current_path();
  fs::current_path(P("from2"));
  const std::string longSource = P("") + std::string(257 - P("").size(), 'x');
  EXPECT_FALSE(geCopyDirectory(longSource.c_str(), P("to5").c_str(), 0));
  fs::current_path(cwd);
  EXPECT_FALSE(fs::exists(P("to5/f")));
  EXPECT_NE(Logged().find("path too long"), std::string::npos);
}

TEST_F(FileSystemTest, RenameFile) {
  rhtest::WriteWholeFile(P("a"), "A");
  rhtest::WriteWholeFile(P("b"), "B");
  EXPECT_FALSE(geRenameFile(P("a").c_str(), P("b").c_str(), 3));  // must not replace
  EXPECT_EQ(rhtest::ReadWholeFile(P("b")), "B");
  EXPECT_EQ(Logged(), "Renamed failed for file " + P("b") + "\n\n");

  EXPECT_TRUE(geRenameFile(P("a").c_str(), P("b").c_str(), 1));  // replaces
  EXPECT_EQ(rhtest::ReadWholeFile(P("b")), "A");
  EXPECT_FALSE(fs::exists(P("a")));
  EXPECT_EQ(Logged(), "Renamed file " + P("a") + " to " + P("b") + "\n\n");

  EXPECT_TRUE(geRenameFile(P("b").c_str(), P("c").c_str(), 2));
  EXPECT_FALSE(geRenameFile(P("none").c_str(), P("d").c_str(), 1));
  EXPECT_EQ(Logged(), "Renamed failed for file " + P("d") + "\n\n");

  // A target that cannot be replaced stays, and the source too.
  fs::create_directories(P("dir/inner"));
  EXPECT_FALSE(geRenameFile(P("c").c_str(), P("dir").c_str(), 0));
  EXPECT_EQ(Logged(), "Renamed failed, could not overwrite file " + P("dir") + "\n\n");
  EXPECT_EQ(rhtest::ReadWholeFile(P("c")), "A");
}

TEST_F(FileSystemTest, DeleteFileAndFolders) {
  rhtest::WriteWholeFile(P("f"), "x");
  EXPECT_TRUE(geDeleteFile(P("f").c_str(), 1));
  EXPECT_FALSE(geDeleteFile(P("f").c_str(), 1));
  EXPECT_EQ(Logged(), "Deleted file " + P("f") + "\n\nDelete failed for file " + P("f") + "\n\n");

  EXPECT_EQ(geCreateDirectoryTree((m_dir.str() + "/x/y/z").c_str()), 0);
  EXPECT_TRUE(fs::is_directory(P("x/y/z")));
  EXPECT_EQ(geCreateDirectoryTree((m_dir.str() + "/x/y/z").c_str()), -1);  // existed
  EXPECT_EQ(geCreateDirectoryTree(""), -1);
  // A path too long to hold creates nothing, not a folder of its first 259 characters.
  const std::string longTree = P("long/") + std::string(300, 'n');
  EXPECT_EQ(geCreateDirectoryTree(longTree.c_str()), -1);
  EXPECT_FALSE(fs::exists(P("long")));
  EXPECT_NE(Logged().find("path too long"), std::string::npos);

  // The tree goes; what a link inside it points to stays.
  fs::create_directories(P("keep"));
  rhtest::WriteWholeFile(P("keep/precious"), "p");
  rhtest::WriteWholeFile(P("x/y/z/file"), "f");
  fs::create_directory_symlink(P("keep"), P("x/y/link"));
  EXPECT_EQ(geDeleteDirectoryTree(P("x").c_str()), 0);
  EXPECT_FALSE(fs::exists(P("x")));
  EXPECT_EQ(rhtest::ReadWholeFile(P("keep/precious")), "p");
  // A link given as the tree is refused, as are the empty path and the root.
  fs::create_directory_symlink(P("keep"), P("keeplink"));
  for (const char* spelling : {"keeplink", "keeplink/", "keeplink//", "keeplink/."}) {
    EXPECT_NE(geDeleteDirectoryTree(P(spelling).c_str()), 0) << spelling;
    EXPECT_TRUE(fs::exists(P("keep/precious"))) << spelling;
  }
  // A trailing separator on a real folder is fine.
  fs::create_directories(P("gone/sub"));
  EXPECT_EQ(geDeleteDirectoryTree((P("gone") + "/").c_str()), 0);
  EXPECT_FALSE(fs::exists(P("gone")));
  EXPECT_NE(geDeleteDirectoryTree(""), 0);
  EXPECT_NE(geDeleteDirectoryTree("/"), 0);
  EXPECT_NE(geDeleteDirectoryTree("/.."), 0);
  EXPECT_NE(geDeleteDirectoryTree(P("nothing").c_str()), 0);
}

TEST_F(FileSystemTest, UuidFilesMatch) {
  fs::create_directories(P("A"));
  fs::create_directories(P("B"));
  EXPECT_TRUE(geUuidFilesMatch("t", P("A").c_str(), P("B").c_str()));  // both missing
  const std::string id(64, 'u');
  rhtest::WriteWholeFile(P("A/t.uuid"), id + "tail A");
  EXPECT_FALSE(geUuidFilesMatch("t", P("A").c_str(), P("B").c_str()));
  rhtest::WriteWholeFile(P("B/t.uuid"), id + "tail B");  // only the first 64 bytes count
  EXPECT_TRUE(geUuidFilesMatch("t", P("A").c_str(), P("B").c_str()));
}

TEST(MemStream, SeekClampsToTheRange) {
  unsigned char bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  geMemStream s(bytes, 10);
  EXPECT_EQ(s.Seek(4, 0), 4);
  EXPECT_EQ(s.Seek(3, 1), 7);
  EXPECT_EQ(s.Seek(-2, 2), 8);
  EXPECT_EQ(s.Seek(-50, 1), 0);
  EXPECT_EQ(s.Seek(50, 0), 10);
  EXPECT_EQ(s.Seek(1, 9), 10);  // unknown origin leaves the cursor
  EXPECT_EQ(s.Seek(8, 0), 8);
  unsigned char out[4] = {};
  EXPECT_EQ(s.Read(out, 4), 2);
  EXPECT_EQ(out[1], 9);

  geMemStream owned(16);
  ASSERT_NE(owned.m_start, nullptr);
  EXPECT_EQ(owned.Seek(0, 2), 16);
  delete[] owned.m_start;  // the owner frees the bytes
}

TEST(Process, SpawnPassesArgumentsWithoutAShell) {
  rhtest::TempDir dir;
  const std::string odd = dir.file("a;b $(echo c)");
  const char* touch[] = {"touch", odd.c_str(), nullptr};
  EXPECT_EQ(geProcess::Spawn(0, "/usr/bin/touch", touch), 0);
  EXPECT_TRUE(fs::exists(odd));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

  const char* fail[] = {"sh", "-c", "exit 3", nullptr};
  EXPECT_EQ(geProcess::Spawn(0, "/bin/sh", fail), 3);
  EXPECT_LT(geProcess::Spawn(0, "/no/such/program", nullptr), 0);
  EXPECT_GT(geProcess::Spawn(2, "/bin/true", nullptr), 0);
}

}  // namespace
