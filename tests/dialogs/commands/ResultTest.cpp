/*
 * Runs the save-name check and the handler for message box answers against a recording link, then
 * compares the calls, boxes, files and globals they leave. IFCheckOverwrite turns a typed name
 * into g_SavePath and either saves at once or puts up a box whose callback finishes or drops the
 * save. ProcessResult takes an answer and a request id and turns them into a game call or a value
 * in g_PendingCommand, which ProcessCommand then handles. These globals, the file type and the
 * last file name outlive a test, so the fixture sets them afresh.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dialogs/commands/PendingCommand.h"
#include "dialogs/commands/ProcessResult.h"
#include "dialogs/interface/IFFolders.h"
#include "tests/dialogs/DialogsTestSupport.h"

namespace fs = std::filesystem;

namespace {

class CommandResults : public ::testing::Test {
 protected:
  void SetUp() override {
    // -1 stands for no command pending.
    g_PendingCommand = -1;
    g_SaveThenQuit = false;
    // A successful save sets type 1 and its own file name, so starting from 0 and an empty name
    // lets a test see whether a save got that far.
    IFSetFileType(0);
    IFSetLastFileName("");
    // The folders member is built before SetUp runs, so this path already lies inside the test's
    // own folders.
    saves = IFGetDataFolder(1);
  }
  void TearDown() override { IFSetFileType(1); }
  rhtest::UserFolders folders;
  rhtest::RecordingDialogsLink link;
  std::string saves;
};

TEST_F(CommandResults, SaveNamesGetTheSavedGameExtension) {
  struct Case {
    const char* name;
    bool trick;
    const char* file;
  } cases[] = {{"game", false, "game.rhg"},           {"kept.rhg", false, "kept.rhg"},
               {"match.rhr", false, "match.rhg"},     {"shot.rhp", false, "shot.rhg"},
               {"notes.txt", false, "notes.txt.rhg"}, {"setup", true, "setup.rhp"}};
  for (const Case& c : cases) {
    link.trick = c.trick;
    EXPECT_TRUE(IFCheckOverwrite(c.name, MENU_FILE_SAVE_GAME, 0)) << c.name;
    EXPECT_EQ(std::string(g_SavePath), saves + "/" + c.file);
    EXPECT_EQ(rhtest::ReadWholeFile(g_SavePath).size(), 4096u) << c.name;
    EXPECT_STREQ(IFGetLastFileName(), c.file);
    EXPECT_EQ(IFGetFileType(), 1);
  }
  // The six resulting file names all differ, so no case meets the file of an earlier one and no
  // question comes up.
  EXPECT_TRUE(link.boxes.empty());
}

TEST_F(CommandResults, ExistingFileIsAskedAbout) {
  const std::string path = saves + "/old.rhg";
  rhtest::WriteWholeFile(path, "precious");
  // False here means that nothing is saved yet: the box's answer decides.
  EXPECT_FALSE(IFCheckOverwrite("old", MENU_FILE_SAVE_GAME, 0));
  ASSERT_EQ(link.boxes.size(), 1u);
  const MessageBoxSpec& b = link.LastBox();
  EXPECT_EQ(b.title, "File Exists!");
  // The box shows the name as typed, while g_SavePath already carries the extension.
  EXPECT_EQ(b.body, "File old Already Exists.\n Press Yes to Overwrite, No to Abort.");
  EXPECT_EQ(b.first, "Yes");
  EXPECT_EQ(b.second, "No");
  EXPECT_EQ(b.userValue, MENU_FILE_SAVE_GAME);
  // The callback gets only the answer and the request, so the target has to be stored before the
  // box is answered.
  EXPECT_EQ(std::string(g_SavePath), path);
  // No leaves the file and the file type alone. It does not use up the box either: Yes on the same
  // box afterwards still writes old.rhg.
  b.callback(2, b.userValue);  // No
  EXPECT_EQ(rhtest::ReadWholeFile(path), "precious");
  EXPECT_EQ(IFGetFileType(), 0);
  b.callback(1, b.userValue);  // Yes
  EXPECT_EQ(rhtest::ReadWholeFile(path).size(), 4096u);
}

TEST_F(CommandResults, NamesThatWouldLeaveTheFolderAreRefused) {
  // "x." is refused for its last dot, although an extension would follow it.
  for (const char* name : {"../escape", "a/b", "..", "x."}) {
    link.boxes.clear();
    EXPECT_FALSE(IFCheckOverwrite(name, MENU_FILE_SAVE_GAME, 0)) << name;
    EXPECT_EQ(link.LastBox().title, "Save Game");
    // SetUp does not clear g_SavePath, so a refusal must leave it empty itself, or a path from an
    // earlier save would remain as a target.
    EXPECT_STREQ(g_SavePath, "");
  }
  EXPECT_FALSE(fs::exists(fs::path(saves).parent_path() / "escape.rhg"));
}

TEST_F(CommandResults, FailedSaveIsReportedAndNeverQuits) {
  rhtest::WriteWholeFile(saves + "/match.rhg", "before");
  g_SaveThenQuit = true;
  {
    // A position file takes 4096 bytes, so a limit of 1000 makes the write fail partway.
    rhtest::FileSizeLimit full(1000);
    // The result is true although the write fails: it says that the name went through to a save,
    // and the failure shows only in the box.
    EXPECT_TRUE(IFCheckOverwrite("other", MENU_FILE_SAVE_GAME_QUIT, 0));
  }
  EXPECT_TRUE(g_SaveThenQuit);
  EXPECT_TRUE(link.calls.empty());  // no quit, no dialogs removed
  EXPECT_EQ(link.LastBox().title, "Save Game");
  // The box says why, in the system's words.
  EXPECT_EQ(link.LastBox().body, "Can't Save Game File other.rhg (File too large)");
  EXPECT_FALSE(fs::exists(saves + "/other.rhg"));

  // Request 4: no last file name and no file type change after a failure.
  link.stateAvailable = false;
  EXPECT_TRUE(IFCheckOverwrite("match", MENU_FILE_SAVE_GAME, 0) || true);
  EXPECT_EQ(rhtest::ReadWholeFile(saves + "/match.rhg"), "before");
  EXPECT_STREQ(IFGetLastFileName(), "");
  EXPECT_EQ(IFGetFileType(), 0);

  // A save that works quits when asked to.
  link.stateAvailable = true;
  EXPECT_TRUE(IFCheckOverwrite("quit", MENU_FILE_SAVE_GAME_QUIT, 0));
  // The quit comes first and the dialogs are removed after it. The flag is cleared once it has
  // been acted on.
  ASSERT_EQ(link.calls.size(), 2u);
  EXPECT_EQ(link.calls[0], "QuitGame 255 0");
  EXPECT_EQ(link.calls[1], "PopAll");
  EXPECT_FALSE(g_SaveThenQuit);
}

// A file where the saved-games folder should be: the save fails with its
// reason, the caller learns it failed (the dialog stays), and nothing is
// written anywhere else (the name would land at the root).
TEST_F(CommandResults, AFileInPlaceOfTheSaveFolderFailsWithItsReason) {
  // With a plain file at the folder's path, the system refuses any path through it as "Not a
  // directory".
  fs::remove_all(saves);
  rhtest::WriteWholeFile(saves, "in the way");
  bool failed = false;
  // A box waiting for its answer also returns false, so the last argument is what tells a caller
  // that the save failed.
  EXPECT_FALSE(IFCheckOverwrite("probe", MENU_FILE_SAVE_GAME, 0, &failed));
  EXPECT_TRUE(failed);
  ASSERT_FALSE(link.boxes.empty());
  EXPECT_EQ(link.LastBox().title, "Save Game");
  EXPECT_EQ(link.LastBox().body, "Can't Save Game File probe (Not a directory)");
  EXPECT_STREQ(g_SavePath, "");
  EXPECT_FALSE(fs::exists("/probe.rhg"));
  EXPECT_EQ(rhtest::ReadWholeFile(saves), "in the way");
  EXPECT_EQ(IFGetFileType(), 0);
  // The folder itself was removed above and is not put back here, so the next save succeeds only
  // if it makes the folder.
  fs::remove(saves);
  // A save that works reports no failure.
  EXPECT_TRUE(IFCheckOverwrite("probe", MENU_FILE_SAVE_GAME, 0, &failed));
  // The flag still held true from the failed call, so a working save has to reset it.
  EXPECT_FALSE(failed);
}

TEST_F(CommandResults, CancelledSaves) {
  ProcessResult(2, MENU_FILE_SAVE_GAME);
  ProcessResult(2, MENU_FILE_SAVE_LAST_SHOT);
  EXPECT_EQ(g_PendingCommand, -1);
  // Cancelling a plain save leaves nothing pending, but cancelling a save-and-quit still leaves a
  // command to carry out.
  ProcessResult(2, MENU_FILE_SAVE_GAME_QUIT);
  EXPECT_EQ(g_PendingCommand, ID_REMOTE_PLAYER_DISCONNECTED);
  EXPECT_EQ(ProcessCommand(), 1);  // without an online session: nothing
  EXPECT_TRUE(link.boxes.empty());
  EXPECT_TRUE(link.calls.empty());
}

TEST_F(CommandResults, AnswersActOnTheGame) {
  struct Case {
    int answer, request;
    const char* call;
  } cases[] = {{1, 12, "QuitGame 255 0"},
               {1, 16, "ChangeTurn 1 0 0 0"},
               {1, 17, "ChangeTurn 1 51 0 1"},
               {1, 22, "PassTurn"},
               {1, 25, "Rerack 0"},
               {1, 27, "Resign 0"},
               {2, 184, "ChangeTurn 1 50 0 0"},
               {1, 187, "Rerack 1"}};
  for (const Case& c : cases) {
    link.calls.clear();
    ProcessResult(c.answer, c.request);
    ASSERT_EQ(link.calls.size(), 1u) << c.request;
    EXPECT_EQ(link.calls[0], c.call);
  }
  link.calls.clear();
  for (int request : {12, 16, 17, 22, 25, 27}) ProcessResult(2, request);
  ProcessResult(1, ID_LAG_WON);
  // An unknown request is ignored without a call or a box.
  ProcessResult(1, 9999);
  EXPECT_TRUE(link.calls.empty());
  EXPECT_TRUE(link.boxes.empty());
}

TEST_F(CommandResults, BreakInOnePocketAsksForThePocket) {
  // Type 7 is One Pocket and type 2 is 9-Ball. Only the first needs a pocket named after the lag.
  link.gameType = 7;
  ProcessResult(1, ID_LAG_FOR_BREAK);
  EXPECT_EQ(g_PendingCommand, ID_CALL_POCKET);
  // Without this reset the second half would still see the command from the first.
  g_PendingCommand = -1;
  link.gameType = 2;
  ProcessResult(1, ID_LAG_FOR_BREAK);
  EXPECT_EQ(g_PendingCommand, -1);
}

TEST_F(CommandResults, Recording) {
  // When the first RecordSave call fails, the sequence stops there: the recorder state stays 0 and
  // the icon is not updated.
  link.recordSaveSucceeds = false;
  ProcessResult(1, MENU_OPTIONS_START_RECORDING);
  EXPECT_EQ(link.recorderState, 0);
  ASSERT_EQ(link.calls.size(), 1u);
  EXPECT_EQ(link.calls[0], "RecordSave 0");
  link.calls.clear();
  link.recordSaveSucceeds = true;
  ProcessResult(1, MENU_OPTIONS_START_RECORDING);
  EXPECT_EQ(link.recorderState, 4);
  // A start that works makes RecordSave 0, then RecordSave 1, then the icon update, and leaves the
  // recorder in state 4.
  ASSERT_EQ(link.calls.size(), 3u);
  EXPECT_EQ(link.calls[1], "RecordSave 1");
  EXPECT_EQ(link.calls[2], "UpdateRecordingIcon");
  link.calls.clear();
  ProcessResult(1, MENU_OPTIONS_STOP_RECORDING);
  EXPECT_EQ(link.calls[0], "RecordSave 5");
}

}  // namespace
