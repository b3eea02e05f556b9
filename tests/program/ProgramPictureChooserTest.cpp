// The player-picture chooser of the set-up and profile dialogs: the desktop's
// file chooser (a stand-in script here, started without a shell) names a
// picture, and the program makes it the player's thumbnail.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/ShellServices.h"
#include "program/ProgramSetup.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestPicture.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(ProgramPictureChooser, ThePickedPictureBecomesTheThumbnailACancelNothing) {
  rhtest::LogCapture log;
  rhtest::TempDir dir;
  std::vector<uint32_t> pixels(64 * 48, 0xFF3080C0u);
  const std::string picture = rhtest::SavePicture("chooser-picture.png", pixels, 64, 48);
  ASSERT_FALSE(picture.empty());
  const std::string script = dir.file("chooser"), cancel = dir.file("cancel");
  rhtest::WriteWholeFile(script, "#!/bin/sh\n[ -f '" + cancel + "' ] && exit 1\necho '" + picture + "'\n");
  chmod(script.c_str(), 0700);
  SetFileChooserProgram(script.c_str());
  ProgramSetup setup;
  const std::string out = dir.file("_tmp_picture.jpg");
  ASSERT_TRUE(setup.ChoosePlayerPicture(out.c_str())) << log.Text();
  const std::string jpeg = rhtest::ReadWholeFile(out);
  ASSERT_GE(jpeg.size(), 2u);
  EXPECT_EQ((unsigned char)jpeg[0], 0xFF);
  EXPECT_EQ((unsigned char)jpeg[1], 0xD8);
  // Cancelled in the chooser: no picture, nothing written.
  const std::string other = dir.file("other.jpg");
  rhtest::WriteWholeFile(cancel, "");
  EXPECT_FALSE(setup.ChoosePlayerPicture(other.c_str()));
  struct stat st {};
  EXPECT_NE(stat(other.c_str(), &st), 0);
  // No chooser installed: refused and logged, never a crash.
  SetFileChooserProgram("/nonexistent/chooser");
  EXPECT_FALSE(setup.ChoosePlayerPicture(other.c_str()));
  EXPECT_TRUE(log.Contains("no file chooser"));
  SetFileChooserProgram(nullptr);
}

}  // namespace
