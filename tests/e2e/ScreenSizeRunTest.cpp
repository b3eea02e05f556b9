// Exploration (temporary).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/PlayHelpers.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/Skip.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace play;

TEST(ScreenSizeRun, Explore) {
  e2e::ProgramRun run;
  std::string why;
  if (!run.Usable(&why)) RH_SKIP() << why;
  run.SkipFirstStart();
  std::filesystem::create_directories(std::filesystem::path(run.PreferencesFile()).parent_path());
  rhtest::WriteWholeFile(run.PreferencesFile(),
                         "number \"Installed\" 1\n"
                         "number \"Mouse Velocity Comp\" 1\n"
                         "number \"Remote Game\" 2\n"
                         "binary \"Full Screen\" 01000000\n"
                         "number \"Full Screen X\" 1280\n"
                         "number \"Full Screen Y\" 1024\n"
                         "number \"Full Screen Bit Depth\" 32\n");
  ASSERT_TRUE(run.Start({"-debug5"}));
  SaveLog saveLog{run, "e2e-size-explore.log"};
  ASSERT_NE(run.WaitForLog("OpenMainMenu - main menu open", 180), std::string::npos);
  ASSERT_TRUE(run.FindWindow());
  run.WaitForLog("never logged", 3);
  run.Screenshot("e2e-size-x-menu.png");
  const Layout l(run);
  run.Click((1 - l.sx) / 2 + l.X(0.5), (1 - l.sy) / 2 + l.Y(MenuRowCentre(6)));
  run.WaitForLog("never logged", 3);
  run.Screenshot("e2e-size-x-box.png");
  run.Key("Return");
  run.WaitForLog("never logged", 2);
  const double cx = (1 - l.sx) / 2, cy = (1 - l.sy) / 2;
  const size_t from = run.Log().size();
  run.Click(cx + l.X(0.5), cy + l.Y(MenuRowCentre(kQuickPlayRow)));
  run.WaitForLog("gwTrain - the training offer is open", 10, from);
  run.WaitForLog("never logged", 2);
  run.Screenshot("e2e-size-x-offer.png");
  run.Click(cx + l.X(kOfferTurnOffX), cy + l.Y(kOfferTurnOffY));
  run.WaitForLog("never logged", 3);
  run.Screenshot("e2e-size-x-setup.png");
  run.Click(cx + l.X(kSetupOkX), cy + l.Y(kSetupOkY));
  run.WaitForLog("GameProc::NewGame - game type", 120);
  run.WaitForLog("never logged", 8);
  run.Screenshot("e2e-size-x-match.png");
  run.Key("Escape");
  run.WaitForLog("never logged", 3);
  run.Screenshot("e2e-size-x-ingame.png");
  run.Signal(15);
  run.Wait(60);
}

}  // namespace
