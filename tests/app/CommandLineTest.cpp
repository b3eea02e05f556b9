/*
 * Checks how the shell reads its arguments and where it looks for its content. The first test runs
 * a table of argument lists through the parser, resetting its state for each row; the second
 * builds small folder trees and compares the folder chosen.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "app/WinMain.h"
#include "tests/app/AppFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using CommandLine = AppFixture;

TEST_F(CommandLine, OptionsAndTheStartUpFile) {
  // The rows fix the finer rules. The last file named wins; a restart needs two values after it,
  // and each loses its first character, so -x gives x and one gives ne. The second value can be
  // the start-up file as well.
  struct Case {
    std::vector<const char*> args;
    const char* file;
    int level;
    bool p, restart;
    const char *v1, *v2;
  } cases[] = {
      {{"-restart", "-x", "-y"}, "", 0, false, true, "x", "y"},
      {{"-pause"}, "", 0, true, false, "", ""},
      {{"-pause", "-debug3"}, "", 3, false, false, "", ""},
      {{"-debug5", "-p"}, "", 5, true, false, "", ""},
      {{"a.rhr", "b.rhg"}, "b.rhg", 0, false, false, "", ""},
      {{"-multiplayer", "-Debug2", "-debug6"}, "", 0, false, false, "", ""},
      {{"-restart", "-x"}, "", 0, false, false, "", ""},
      {{"-restart", "one", "two"}, "two", 0, false, true, "ne", "wo"},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv{const_cast<char*>("rackhall4")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    SCOPED_TRACE(c.args.size() ? c.args[0] : "");
    // The parsed options outlive the call, so one row would otherwise leak into the next.
    ResetCommandLineState();
    EXPECT_TRUE(ParseCommandLine((int)argv.size(), argv.data()));
    EXPECT_STREQ(GetStartupFile(), c.file);
    EXPECT_EQ(GetCommandLineLogLevel(), c.level);
    EXPECT_EQ(HasPOption(), c.p);
    const bool restart = TakeRestartOption();
    EXPECT_EQ(restart, c.restart);
    EXPECT_FALSE(TakeRestartOption());  // read and cleared
    if (restart) {
      EXPECT_STREQ(GetRestartValue1(), c.v1);
      EXPECT_STREQ(GetRestartValue2(), c.v2);
    }
  }
  EXPECT_NE(log.Text().find("Found startup file on command line = b.rhg"), std::string::npos);
}

// The content is found beside the executable in a build tree and in
// share/rackhall4 of an install's prefix; a folder without it stays the answer.
TEST(ProgramFolder, ContentBesideTheExecutableOrUnderItsPrefix) {
  namespace fs = std::filesystem;
  rhtest::TempDir root;
  // A folder found by its content comes back with links resolved, so the expected path must be
  // resolved too; without content the argument comes back unchanged.
  const fs::path canonical = fs::canonical(root.path());
  auto content = [](const fs::path& folder) {
    fs::create_directories(folder / "art/ui");
    rhtest::WriteWholeFile((folder / "art/ui/res.ark").string(), "ark");
  };
  fs::create_directories(root.path() / "usr/bin");
  EXPECT_EQ(ProgramFolderFor(root.str() + "/usr/bin"), root.str() + "/usr/bin") << "no content anywhere";
  // Makes a folder with the archive's name, to show that the name alone is not enough.
  fs::create_directories(root.path() / "usr/share/rackhall4/art/ui/res.ark");
  EXPECT_EQ(ProgramFolderFor(root.str() + "/usr/bin"), root.str() + "/usr/bin") << "a folder is no archive";
  fs::remove_all(root.path() / "usr/share/rackhall4");
  content(root.path() / "usr/share/rackhall4");
  EXPECT_EQ(ProgramFolderFor(root.str() + "/usr/bin"), (canonical / "usr/share/rackhall4").string());
  // Both places now hold content, so this also fixes the order: beside the executable comes before
  // the prefix.
  content(root.path() / "usr/bin");
  EXPECT_EQ(ProgramFolderFor(root.str() + "/usr/bin"), (canonical / "usr/bin").string()) << "a build tree";
}

}  // namespace
