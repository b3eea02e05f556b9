/*
 * Exercises the file layer against real temporary directories: wildcard listing, renaming without
 * overwriting, and the lookup of per-user and shared folders. Each test owns a TempDir and plants
 * the files or environment variables its calls depend on, so the expected paths are built from
 * that directory. The folder test runs as one sequence, in which later lookups depend on variables
 * and files set up by earlier steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs/PlatformDirSearch.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/sys/PlatformFolders.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Runs one search to its end. Directories gain a trailing slash, so a file and a directory of the
// same name compare differently. A search that cannot begin gives "<unlisted>", which keeps it
// apart from one that matches nothing and gives an empty list.
std::vector<std::string> List(const std::string& pattern) {
  std::vector<std::string> names;
  platform::PlatformDirSearch search;
  if (!search.Begin(pattern.c_str())) return {"<unlisted>"};
  platform::DirEntry e;
  while (search.Next(&e)) names.push_back(e.name + (e.isDirectory ? "/" : ""));
  // Directory order is not fixed, so names are sorted by byte value: "B.PPF" comes before "a.ppf".
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PlatformDirSearch, WildcardPatterns) {
  rhtest::TempDir dir;
  for (const char* f : {"a.ppf", "B.PPF", "c.txt", "noext", "d.ppf.bak"})
    rhtest::WriteWholeFile(dir.file(f), "x");
  fs::create_directory(dir.file("sub.ppf"));
  using V = std::vector<std::string>;
  // Matching ignores case, and the pattern must reach the end of the name, which leaves out
  // d.ppf.bak.
  EXPECT_EQ(List(dir.str() + "/*.ppf"), (V{"B.PPF", "a.ppf", "sub.ppf/"}));
  // A backslash works as separator too, and *.* also takes "noext", which has no dot.
  EXPECT_EQ(List(dir.str() + "\\*.*"), (V{"B.PPF", "a.ppf", "c.txt", "d.ppf.bak", "noext", "sub.ppf/"}));
  EXPECT_EQ(List(dir.str() + "/?.txt"), (V{"c.txt"}));
  EXPECT_EQ(List(dir.str() + "/zzz*"), V{});
  EXPECT_EQ(List(dir.str() + "/missing/*.*"), V{"<unlisted>"});
}

TEST(PlatformFileSystem, RenameNoReplaceKeepsTheTarget) {
  rhtest::TempDir dir;
  rhtest::WriteWholeFile(dir.file("a"), "A");
  rhtest::WriteWholeFile(dir.file("b"), "B");
  // The result is the error number itself, and the source stays in place for the second rename.
  EXPECT_EQ(platform::RenameNoReplace(dir.file("a").c_str(), dir.file("b").c_str()), EEXIST);
  EXPECT_EQ(rhtest::ReadWholeFile(dir.file("b")), "B");
  EXPECT_EQ(platform::RenameNoReplace(dir.file("a").c_str(), dir.file("c").c_str()), 0);
  EXPECT_FALSE(fs::exists(dir.file("a")));
  EXPECT_EQ(rhtest::ReadWholeFile(dir.file("c")), "A");
}

TEST(PlatformFolders, XdgFoldersCreatedOnFirstUse) {
  rhtest::TempDir dir;
  rhtest::ScopedEnv env;
  env.Set("HOME", dir.str());
  env.Unset("XDG_DATA_HOME");
  env.Unset("XDG_DOCUMENTS_DIR");
  env.Set("XDG_CONFIG_HOME", dir.file("cfg"));
  // The first entry does not exist, so the shared lookup below has to go on to the second.
  env.Set("XDG_DATA_DIRS", dir.file("readonly-missing") + ":" + dir.file("shared"));
  fs::create_directory(dir.file("shared"));

  std::string path;
  EXPECT_EQ(platform::GetUserFolder(platform::kFolderLocalData, "Brennick/Rackhall 4", true, &path), 0);
  EXPECT_EQ(path, dir.str() + "/.local/share/Brennick/Rackhall 4");
  EXPECT_TRUE(fs::is_directory(path));

  EXPECT_EQ(platform::GetUserFolder(platform::kFolderPersonal, nullptr, false, &path), 0);
  EXPECT_EQ(path, dir.str() + "/Documents");
  fs::create_directories(dir.file("cfg"));
  // The same folder id gave $HOME/Documents before this file existed; now the file decides, with
  // $HOME expanded.
  rhtest::WriteWholeFile(dir.file("cfg/user-dirs.dirs"), "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
  EXPECT_EQ(platform::GetUserFolder(platform::kFolderPersonal, "x", true, &path), 0);
  EXPECT_EQ(path, dir.str() + "/Docs/x");
  EXPECT_TRUE(fs::is_directory(path));

  EXPECT_EQ(platform::GetUserFolder(platform::kFolderCommonData, "", false, &path), 0);
  EXPECT_EQ(path, dir.file("shared"));

  // The trailing slash must not survive into the result.
  env.Set("XDG_DATA_HOME", dir.file("data/"));
  EXPECT_EQ(platform::GetUserFolder(platform::kFolderLocalData, nullptr, false, &path), 0);
  EXPECT_EQ(path, dir.file("data"));

  // An unknown folder id also empties the path left by the previous call.
  EXPECT_NE(platform::GetUserFolder(99, nullptr, false, &path), 0);
  EXPECT_EQ(path, "");
  // A folder that cannot be made reports the failure with an empty result.
  fs::create_directories(dir.file("data"));
  // A plain file stands where a parent directory is needed, so "file/sub" cannot be created.
  rhtest::WriteWholeFile(dir.file("data/file"), "x");
  EXPECT_NE(platform::GetUserFolder(platform::kFolderLocalData, "file/sub", true, &path), 0);
  EXPECT_EQ(path, "");
}

}  // namespace
