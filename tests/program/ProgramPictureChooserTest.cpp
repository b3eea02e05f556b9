// The player-picture chooser of the set-up and profile dialogs: the desktop's
// file chooser (a stand-in script here, started without a shell) names a
// picture, and the program makes it the player's thumbnail.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/FrameD3DApp.h"
#include "app/ShellServices.h"
#include "dialogs/interface/IFFolders.h"
#include "dialogs/setup/gwNewPlayer.h"
#include "program/ProgramPictureList.h"
#include "program/ProgramSetup.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/FixtureLinks.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestPicture.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"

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
  // No chooser installed and no screen to put the game's own list on: refused and logged, never a crash.
  SetFileChooserProgram("/nonexistent/chooser");
  EXPECT_FALSE(setup.ChoosePlayerPicture(other.c_str()));
  EXPECT_TRUE(log.Contains("the picture list could not be opened"));
  SetFileChooserProgram(nullptr);
}

// Without the desktop's chooser, Set Picture of the new-player dialog opens
// the game's own list of the pictures in the user's pictures folder and home
// folder; a picture that cannot be read is told and the list stays, Cancel
// changes nothing, and a good pick becomes the dialog's picture.
class ProgramPictureListFixture : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    env.Set("XDG_PICTURES_DIR", pictures.str());
    env.Set("HOME", home.str());
    SetFileChooserProgram("/nonexistent/chooser");
    savedManager = g_DlgMan;
    savedDisplay = g_Display;
    g_DlgMan = &man;
    g_Display = &display;
    installed.Install<SetupLink>(&setup);
  }
  void TearDown() override {
    man.PopAll(true);
    Tick();
    man.DeleteDeferred();
    installed.Remove();
    g_DlgMan = savedManager;
    g_Display = savedDisplay;
    SetFileChooserProgram(nullptr);
    UiFixture::TearDown();
  }
  void Tick() {
    uiInputEvent e;
    e.time = 10;
    man.Tick(&e);
  }
  rhtest::UserFolders folders;
  rhtest::TempDir pictures, home;
  rhtest::ScopedEnv env;
  ProgramSetup setup;
  uiDlgMan man{nullptr};
  uiDlgMan* savedManager = nullptr;
  geDisplay* savedDisplay = nullptr;
  rhtest::FixtureLinks installed;
};

TEST_F(ProgramPictureListFixture, WithoutADesktopChooserTheGamesOwnListGivesThePicture) {
  std::vector<uint32_t> pixels(64 * 48, 0xFF3080C0u);
  const std::string made = rhtest::SavePicture("picture-list.png", pixels, 64, 48);
  ASSERT_FALSE(made.empty());
  std::filesystem::copy_file(made, pictures.file("beach.png"));
  std::filesystem::copy_file(made, home.file("me.PNG"));
  rhtest::WriteWholeFile(pictures.file("broken.jpg"), "not a picture");
  rhtest::WriteWholeFile(pictures.file("notes.txt"), "text");
  auto* player = new gwNewPlayer(1);
  ASSERT_TRUE(player->CreateDlg(&display, nullptr, nullptr, nullptr));
  man.Push(player, 0);

  auto open = [&]() {
    player->OnSetPicture();
    auto* list = dynamic_cast<ProgramPictureList*>(man.GetTop());
    EXPECT_NE(list, nullptr) << log.Text();
    return list;
  };
  ProgramPictureList* list = open();
  ASSERT_NE(list, nullptr);
  const std::vector<std::string> expected = {pictures.file("beach.png"), pictures.file("broken.jpg"),
                                             home.file("me.PNG")};
  EXPECT_EQ(list->Files(), expected);
  ASSERT_EQ(list->List()->GetCount(), 3);
  // Cancel: the dialog keeps its silhouette.
  list->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, ProgramPictureList::ID_CANCEL), 0);
  Tick();
  EXPECT_EQ(man.GetTop(), player);
  EXPECT_FALSE(player->PictureChosen());

  list = open();
  ASSERT_NE(list, nullptr);
  list->List()->SetCurSel(1);
  list->OnChoose();
  EXPECT_TRUE(log.Contains("broken.jpg could not be read"));
  EXPECT_NE(list->m_result, UI_RESULT_OK) << "the list stays for another pick";
  man.PopAll(true);
  Tick();
  player = new gwNewPlayer(1);
  ASSERT_TRUE(player->CreateDlg(&display, nullptr, nullptr, nullptr));
  man.Push(player, 0);
  list = open();
  ASSERT_NE(list, nullptr);
  list->List()->SetCurSel(0);
  list->OnChoose();
  Tick();
  EXPECT_EQ(man.GetTop(), player);
  EXPECT_TRUE(player->PictureChosen());
  const std::string thumbnail = PlayerDialogBase::PicturesFolder() + kIFTemporaryPictureName;
  const std::string jpeg = rhtest::ReadWholeFile(thumbnail);
  ASSERT_GE(jpeg.size(), 2u);
  EXPECT_EQ((unsigned char)jpeg[0], 0xFF);
  EXPECT_EQ((unsigned char)jpeg[1], 0xD8);
}

}  // namespace
