// The Pro Tour's screens as the program installs them: the controller's seam
// opens the screens' own dialogs, and the status display's flashes are the
// screens' flash.
#include <gtest/gtest.h>

#include "careers/protour/ProTourScreensLink.h"
#include "careers/protour/dialogs/ProTourScreenHost.h"
#include "careers/protour/dialogs/ProTourScreenSet.h"
#include "careers/protour/dialogs/gwProTourFlash.h"
#include "program/ProgramInGame.h"
#include "program/ProgramProTour.h"
#include "program/ProgramStatusInputs.h"
#include "tests/ui/toolkit/UiTestSupport.h"

namespace {

class ProgramProTourScreens : public uitest::UiFixture {};

TEST_F(ProgramProTourScreens, TheSeamOpensTheScreensAndTheStatusDisplayMakesTheirFlash) {
  InstallProgramProTour();
  EXPECT_NE(dynamic_cast<ProTourScreenSet*>(&links::ProScreens()), nullptr);
  // The program's screen set lives for the process: its count of screens
  // reported missing goes on from the tests before.
  const int missing = links::ProScreens().Calls();
  // Without a running career the in-game menu's entries open nothing.
  ProgramInGame in;
  in.ShowAchievements();
  in.ShowOpponentProfile();
  EXPECT_NE(log.Text().find("ProgramInGame::ShowAchievements - no Pro Tour career"), std::string::npos);
  EXPECT_NE(log.Text().find("ProTourScreens::ShowPlayerProfile - no match, no opponent"), std::string::npos);
  EXPECT_EQ(links::ProScreens().Calls(), missing) << "no screen reported as missing";
  RemoveProgramProTour();

  ProgramStatusInputs inputs;
  uiDlg* flash = inputs.CreateFlash(46, 0, 1, 2, &display, nullptr, nullptr);
  ASSERT_NE(dynamic_cast<gwProTourFlash*>(flash), nullptr);
  EXPECT_EQ(static_cast<gwProTourFlash*>(flash)->Slot(), 2);
  delete flash;
}

}  // namespace
