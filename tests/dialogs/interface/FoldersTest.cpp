/*
 * Checks the file layer under the dialogs: which names are legal, which type an extension stands
 * for, where each kind of file lives, and how files are written, listed and sorted. Tests that
 * touch the user's folders build a UserFolders first, so that the lookups resolve inside it. The
 * current file type is shared by the whole program, so the test that changes it sets it to 1 at
 * the end.
 */
#include <gtest/gtest.h>
#include <utime.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFGameFiles.h"
#include "tests/dialogs/DialogsTestSupport.h"

namespace fs = std::filesystem;

namespace {

TEST(DataFolders, LegalNames) {
  struct Case {
    // A legal name may hold letters, digits, spaces, dots, "-" and "_", but may not end in a dot.
    // Separators, control characters and bytes outside ASCII are refused, and so are an empty name
    // and null.
    const char* name;
    bool legal;
  } cases[] = {{"My-Game_2.rhg", true}, {"a b.c", true},        {"x", true},
               {"game.", false},        {"a!b", false},         {"", false},
               {"../evil", false},      {"..", false},          {"a/b", false},
               {"a\\b", false},         {"caf\xC3\xA9", false}, {"\x7F", false},
               {"tab\tname", false},    {"A:B", false},         {"Nick~", false}};
  for (const Case& c : cases) EXPECT_EQ(IFIsLegalName(c.name), c.legal) << c.name;
  EXPECT_FALSE(IFIsLegalName(nullptr));
  // Both slashes and the "!" each become "_", which turns "../a/b!" into ".._a_b_".
  EXPECT_EQ(IFMakeLegalName("../a/b!"), ".._a_b_");  // dots stay: no separator is left
  // Only a dot at the end is replaced, since a name ending in one would not be legal.
  EXPECT_EQ(IFMakeLegalName("end."), "end_");
  // An empty name becomes "_", so the result can still serve as a file name.
  EXPECT_EQ(IFMakeLegalName(""), "_");
  // No player name maps to the picture that waits to be taken.
  EXPECT_FALSE(IFIsLegalName(
      std::string(kIFTemporaryPictureName).substr(0, std::strlen(kIFTemporaryPictureName) - 4).c_str()));
}

TEST(DataFolders, TrimSpaces) {
  char blanks[] = "    ";
  EXPECT_STREQ(IFTrimSpaces(blanks), "");
  char inner[] = "  a  b  ";
  EXPECT_STREQ(IFTrimSpaces(inner), "a  b");
  // Only spaces are trimmed. The tab in front stays, while the space at the end goes.
  char tabs[] = "\ta ";
  EXPECT_STREQ(IFTrimSpaces(tabs), "\ta");
}

TEST(DataFolders, FileTypesAndExtensions) {
  struct Case {
    const char* name;
    int type;
    bool game;
  } cases[] = {{"a.rhp", 2, true},  {"a.rhg", 1, true},  {"b/c.rhr", 6, true},
               {"a.RHG", 0, false}, {"a.txt", 0, false}, {"rhg", 0, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IFGetFileTypeFromExt(c.name), c.type) << c.name;
    EXPECT_EQ(IFIsGameFile(c.name), c.game) << c.name;
  }
  EXPECT_FALSE(IFIsGameExtension(nullptr));
  EXPECT_STREQ(IFGetFileExtension(8), ".jpg");
  EXPECT_STREQ(IFGetFileExtension(5), ".pth");
  // Types without an extension give null, so a caller must check before using the result as a
  // string.
  EXPECT_EQ(IFGetFileExtension(0), nullptr);
  EXPECT_EQ(IFGetFileExtension(11), nullptr);
  // IFGetSaveExtension depends on the trick mode, which it learns through this link.
  rhtest::RecordingDialogsLink link;
  EXPECT_STREQ(IFGetSaveExtension(false), ".rhg");
  link.trick = true;
  // With true the result is a search pattern with a star, not an extension to append to a name.
  EXPECT_STREQ(IFGetSaveExtension(true), "*.rhp");
}

TEST(DataFolders, FolderKindsAndDataFolders) {
  rhtest::UserFolders folders;
  rhtest::LogCapture log;
  EXPECT_EQ(std::string(IFGetFolderPath(0, false, 0, "dezoriv/trick")), folders.Program() + "/dezoriv/trick");
  // The slash at the end of the given path is dropped from the result.
  EXPECT_EQ(std::string(IFGetFolderPath(3, true, 0, "dezoriv/profile/")),
            folders.Product(folders.Local()) + "/dezoriv/profile");
  EXPECT_TRUE(fs::is_directory(folders.Product(folders.Local()) + "/dezoriv/profile"));
  // Kind 2 takes no subfolder: the path passed in is left out of the result and logged.
  EXPECT_EQ(std::string(IFGetFolderPath(2, false, 0, "ignored")), folders.Common());
  EXPECT_TRUE(log.Contains("IFGetFolderPath - Whut Whoa - Get Folder called with path"));

  IFSetFileType(3);
  EXPECT_EQ(std::string(IFGetDataFolder(6)), folders.Product(folders.Docs()) + "/dezoriv/record");
  EXPECT_EQ(std::string(IFGetDataFolder(8)), folders.Product(folders.Docs()) + "/dezoriv/screenshots");
  EXPECT_EQ(std::string(IFGetDataFolder(1)), folders.Product(folders.Docs()) + "/dezoriv/user");
  // Type 4 lies in the program's folder, while types 1, 6 and 8 lie in the user's documents.
  EXPECT_EQ(std::string(IFGetDataFolder(4)), folders.Program() + "/dezoriv/practice");
  // Type 0 has no folder and gives an empty string, not null.
  EXPECT_STREQ(IFGetDataFolder(0), "");
  // Listing a folder is no load: the current file type stays.
  std::vector<IFFileEntry> list;
  IFGetFileList(6, "*.rhr", &list, false);
  EXPECT_EQ(IFGetFileType(), 3);
  IFSetFileType(1);
}

TEST(DataFolders, AtomicWriteKeepsTheOldFileOnFailure) {
  rhtest::TempDir dir;
  const std::string path = dir.file("keep.bin");
  ASSERT_TRUE(IFWriteFileAtomic(path.c_str(), "old", 3));
  EXPECT_EQ(rhtest::ReadWholeFile(path), "old");
  // 200000 bytes against a limit of 4096 make the write fail after it has begun. The old file
  // survives because the new bytes go to a temporary first, which replaces the old file only when
  // it is complete.
  const std::vector<char> big(200000, 'x');
  int err = 0;
  {
    rhtest::FileSizeLimit full(4096);
    EXPECT_FALSE(IFWriteFileAtomic(path.c_str(), big.data(), big.size(), &err));
  }
  EXPECT_NE(err, 0);
  EXPECT_EQ(rhtest::ReadWholeFile(path), "old");
  // No temporary file is left behind.
  int files = 0;
  for (auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
  // A missing parent folder is not created; the write fails.
  EXPECT_FALSE(IFWriteFileAtomic((dir.str() + "/missing/x.bin").c_str(), "a", 1));
}

TEST(DataFolders, FileListsAndSorting) {
  rhtest::UserFolders folders;
  const std::string user = IFGetDataFolder(1);
  for (int i = 0; i < 200; ++i) rhtest::WriteWholeFile(user + "/g" + std::to_string(1000 + i) + ".rhg", "x");
  // The hidden file, the other extension and the folder named like a game must all stay out of the
  // plain count of 200.
  rhtest::WriteWholeFile(user + "/.hidden.rhg", "x");
  rhtest::WriteWholeFile(user + "/other.txt", "x");
  fs::create_directory(user + "/folder.rhg");
  std::vector<IFFileEntry> list;
  EXPECT_EQ(IFGetFileList(1, "*.rhg", &list, false), 200);
  EXPECT_EQ(IFGetFileList(1, "*.rhg", &list, true), 201);
  EXPECT_EQ(IFGetFileList(1, "*.none", &list, false), 0);

  // Newest first; equal times keep their order.
  for (const auto& [name, when] :
       std::vector<std::pair<std::string, time_t>>{{"old.rhp", 1000}, {"new.rhp", 3000}, {"mid.rhp", 2000}}) {
    const std::string p = user + "/" + name;
    rhtest::WriteWholeFile(p, "x");
    // Files written one after another could share a time, so each gets a fixed one. The order by
    // time (new, mid, old) differs from the order by name (mid, new, old), so the two sorts cannot
    // be confused.
    utimbuf t{when, when};
    utime(p.c_str(), &t);
  }
  // The same list is passed again and must be refilled, not added to. The 200 games written just
  // now are newer than these three and would otherwise come first in the sort by time.
  ASSERT_EQ(IFGetFileList(1, "*.rhp", &list, false), 3);
  IFSortFileList(&list, false);
  EXPECT_EQ(list[0].name, "mid.rhp");
  IFSortFileList(&list, true);
  EXPECT_EQ(list[0].name, "new.rhp");
  EXPECT_EQ(list[1].name, "mid.rhp");
  EXPECT_EQ(list[2].name, "old.rhp");
}

}  // namespace
