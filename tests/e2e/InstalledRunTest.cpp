// The installed program, as a package or `make install` lays it out: the
// executable in <prefix>/bin, its content in <prefix>/share/rackhall4, both
// read-only, and a player with no files yet. scripts/check-install installs the
// build, makes the copy read-only and runs this case on it
// (RH_INSTALLED_PROGRAM names the installed executable); the ordinary suite
// has no install and leaves it out. An executable without its content says
// so in the ordinary suite.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/e2e/PlayHelpers.h"
#include "tests/support/Skip.h"

namespace {

using namespace play;

TEST(InstalledRun, DISABLED_FromAReadOnlyInstallToTheMainMenuAndAMatchsFirstFrameThenExit) {
  const char* installed = std::getenv("RH_INSTALLED_PROGRAM");
  ASSERT_TRUE(installed && *installed) << "RH_INSTALLED_PROGRAM names no installed executable";
  const std::filesystem::path exe = std::filesystem::canonical(installed);
  const std::string content = (exe.parent_path().parent_path() / "share/rackhall4").string();
  e2e::ProgramRun run;
  run.UseProgram(exe.string());
  std::string why;
  ASSERT_TRUE(run.Usable(&why)) << why;
  run.SkipFirstStart();
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-installed-message.log"};
  EXPECT_NE(run.WaitForLog("Running from " + content, 60), std::string::npos)
      << "the program did not find its content under the install's prefix";

  const size_t menu = run.WaitForLog("OpenMainMenu - main menu open", 180);
  ASSERT_NE(menu, std::string::npos) << "the main menu never opened";
  ASSERT_TRUE(run.FindWindow());
  const Layout l(run);
  // The menu's column of choices drawn over its background.
  auto menuShown = [&](const e2e::Shot& s) {
    return s.Count(l.X(kMenuLeft), l.Y(kMenuTop), l.X(kMenuRight), l.Y(MenuRowCentre(kExitRow)), Bright) >
               500 &&
           s.Count(0, 0, 1, 1, Drawn) > s.width * s.height / 2;
  };
  e2e::Shot shot;
  EXPECT_TRUE(ShowsWithin(run, "e2e-installed-main-menu.png", 30, menuShown, &shot)) << shot.path;

  ClickQuickPlay(run, l);
  run.WaitForLog("never logged", 3);
  size_t at = run.Log().size();
  run.Click(l.X(kSetupOkX), l.Y(kSetupOkY));
  at = run.WaitForLog(" in Garage, ", 180, at);
  ASSERT_NE(at, std::string::npos) << "no game started";
  g_boxesSeen = at;
  // The match's first frame: the table's cloth over much of the window.
  EXPECT_TRUE(ShowsWithin(
      run, "e2e-installed-match.png", 60,
      [](const e2e::Shot& s) { return s.Count(0, 0, 1, 1, Cloth) > s.width * s.height / 10; }, &shot))
      << shot.path;

  // Closed as a player closes it: the match quit, then Exit on the main menu.
  const size_t asked = PressWhenAvailable(run, "q", 593, 25, "Quit Match?");
  ASSERT_NE(asked, std::string::npos);
  run.Key("Return");
  ASSERT_NE(run.WaitForLog("OpenMainMenu - main menu open", 120, asked), std::string::npos);
  // The quick-play set-up comes back over the menu: cancelled, the menu shows.
  const e2e::Shot back = run.Screenshot("e2e-installed-set-up-again.png");
  ChangedAndSettled(run, back, -1, "e2e-installed-set-up-again.png", 5);
  run.Click(l.X(kSetupCancelX), l.Y(kSetupOkY));
  EXPECT_TRUE(ShowsWithin(run, "e2e-installed-menu-again.png", 30, menuShown, &shot)) << shot.path;
  run.Click(l.X(0.5), l.Y(MenuRowCentre(kExitRow)));
  EXPECT_EQ(run.Wait(90), 0);
  EXPECT_NE(run.Log().find("WinMain - ShutDownWindowsApp"), std::string::npos);
}

// The executable alone (nothing beside it, nothing under its prefix): the
// re-install box before anything else starts, and its OK ends the start with
// a failure status.
TEST(InstalledRun, WithoutItsContentTheReinstallBoxThenAFailedStart) {
  namespace fs = std::filesystem;
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  rhtest::TempDir prefix;
  fs::create_directories(prefix.path() / "bin");
  fs::copy_file(run.Program(), prefix.path() / "bin/rackhall4");
  run.UseProgram(prefix.str() + "/bin/rackhall4");
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-installed-no-content.log"};
  EXPECT_NE(
      run.WaitForLog("WinMain - no program content in " + fs::canonical(prefix.path()).string() + "/bin", 60),
      std::string::npos);
  bool boxShown = false;
  for (int i = 0; i < 60 && !boxShown; ++i, run.WaitForLog("never logged", 1))
    boxShown = run.HasWindowTitled("File Read Failed");
  EXPECT_TRUE(boxShown) << "no re-install box";
  int code = -1000;
  for (int i = 0; i < 10 && code == -1000; ++i) {
    run.KeyInWindowTitled("File Read Failed", "Return");
    code = run.Wait(10);
  }
  EXPECT_EQ(code, 1) << "the start did not end with a failure status after the box";
  if (code == -1000) {
    run.Signal(SIGKILL);
    run.Wait(10);
  }
}

}  // namespace
