// Save, load, rename and delete of game files on a temporary folder.
#include <sys/stat.h>
#include <utime.h>

#include "dialogs/commands/ProcessResult.h"
#include "dialogs/interface/IFFolders.h"
#include "profiles/dialogs/gwLoadGame.h"
#include "profiles/dialogs/gwRenameFile.h"
#include "profiles/dialogs/gwSaveGame.h"
#include "tests/profiles_dialogs/ProfileDialogsTestSupport.h"
#include "ui/toolkit/uiEditBox.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPictureButton.h"

using namespace profdlgtest;

namespace {

// Builds on a temporary user folder with one subfolder per file type, and reads the dialogs back
// through their own controls. A test writes its files before it opens a dialog, since the list is
// filled on opening.
class GameFileDialogs : public DialogFixture {
 protected:
  std::string Folder(int type) { return IFGetDataFolder(type); }
  // A file of the type's folder with a write time (seconds since 1970).
  void File(int type, const std::string& name, time_t when = 1000000) {
    const std::string path = Folder(type) + "/" + name;
    Write(path, "x");
    // Access and write time are set by hand because files written in quick succession could share
    // a date, which would leave the newest-first order undecided.
    utimbuf t{when, when};
    utime(path.c_str(), &t);
  }
  static std::vector<std::string> Rows(const uiListBox* list) {
    std::vector<std::string> out;
    char text[260];
    for (int i = 0; i < list->GetCount(); ++i) list->GetText(i, text, sizeof(text)), out.push_back(text);
    return out;
  }
  // Looks at the window's own style bit, not at its parents. A control that does not exist counts
  // as not shown.
  static bool Shown(uiWnd* w) { return w && (w->GetStyle() & UI_WS_VISIBLE); }
  gwLoadGame* OpenLoad(int type) {
    // The type is global state that the dialog picks up when it opens, so it has to be set first.
    IFSetFileType(type);
    return Open(new gwLoadGame());
  }
  static void Select(gwLoadGame* d, const char* name) {
    d->List()->SetCurSel(d->List()->FindStringExact(name));
  }
};

// The surrounding blanks are cut off and the extension is added, so "  My Game  " is saved as "My
// Game.rhg". Until a name is present the save button stays grey.
TEST_F(GameFileDialogs, SaveTrimsTheNameAsksBeforeOverwritingAndRefusesBadNames) {
  auto* d = Open(new gwSaveGame(ProcessResult, 4, false));
  EXPECT_FALSE(Shown(d->PostButton()));
  EXPECT_EQ(d->SaveButton()->GetCheck(), UI_PB_GREYED);
  d->Name()->SetText("  My Game  ");
  d->OnOK();
  EXPECT_TRUE(Exists(Folder(IF_FILE_SAVED) + "/My Game.rhg")) << log.Text();
  EXPECT_EQ(d->m_result, UI_RESULT_OK);

  auto* again = Open(new gwSaveGame(ProcessResult, 4, false));
  ASSERT_EQ(Rows(again->List()), std::vector<std::string>{"My Game.rhg"});
  again->List()->SetCurSel(0);
  // Taking the row's name into the field is the handler's work, so it is called after the
  // selection is set. The row reads "My Game.rhg", and the overwrite question shows that no second
  // extension is added to it.
  again->OnListSelect();
  EXPECT_EQ(again->SaveButton()->GetCheck(), UI_PB_NORMAL);
  again->OnOK();
  EXPECT_EQ(BoxTitles(), std::vector<std::string>{"File Exists!"});

  // Three blanks are empty once trimmed and get a title of their own. A slash or ".." could lead
  // out of the folder, and a full stop at the end is refused as well.
  const std::pair<const char*, const char*> refused[] = {
      {"   ", "Name required"}, {"ends.", "Illegal Name"}, {"a/b", "Illegal Name"}, {"..", "Illegal Name"}};
  for (auto [name, title] : refused) {
    // The recorded boxes pile up, so they are cleared for each name to compare one title at a
    // time.
    dialogs.boxes.clear();
    auto* s = Open(new gwSaveGame(ProcessResult, 4, false));
    s->Name()->SetText(name);
    s->OnOK();
    EXPECT_EQ(BoxTitles(), std::vector<std::string>{title}) << name;
    // A result of 0 means the dialog has not closed, so the player can correct the name.
    EXPECT_EQ(s->m_result, 0) << name;
  }
  // Inner full stops, blanks, hyphens and underscores are legal.
  auto* legal = Open(new gwSaveGame(ProcessResult, 4, false));
  legal->Name()->SetText("v1.2 my-game_x");
  legal->OnOK();
  EXPECT_TRUE(Exists(Folder(IF_FILE_SAVED) + "/v1.2 my-game_x.rhg"));
}

// Keys reach the field as the game frame sends them: the key in the high word,
// the character it makes in the low one. A key making no character keeps its
// code (F1 is 0x70, a small "p") and types nothing.
TEST_F(GameFileDialogs, SaveTakesTheNameTypedOnTheKeyboard) {
  auto* d = Open(new gwSaveGame(ProcessResult, 4, false));
  // Every part, the name's frame too, stays on the dialog.
  for (uint32_t i = 0; i < d->GetChildCount(); ++i)
    EXPECT_LE(d->GetChild(i)->GetScreenRect().right, d->GetScreenRect().right) << "child " << i;
  auto key = [&](uint32_t vk, uint32_t ch) {
    uiInputEvent e;
    e.message = WM_KEYUP;
    // For "a" this gives 0x41 in the high word and 0x61 in the low one, 0x00410061 together.
    e.wParam = vk << 16 | ch;
    man.Tick(&e);
  };
  // Letter keys have the code of the capital, whichever case they type, hence the shift from 'a'
  // to 'A'.
  for (char c : std::string("my game")) key(c == ' ' ? ' ' : (uint32_t)(c - 'a' + 'A'), (uint32_t)c);
  key('1', '1');
  key(0xBD, '-');
  // The Shift mark 0x400 sits above the character's byte in the low word and must not spoil the
  // character.
  key('X', 'X' | 0x400);  // with Shift
  key(0x70, 0x70);
  // Takes back the X. Had F1 typed its "p", the backspace would remove that instead and the name
  // would end in "-X".
  key(UI_KEY_BACKSPACE, UI_KEY_BACKSPACE);
  EXPECT_STREQ(d->Name()->Text(), "my game1-");
  EXPECT_EQ(d->SaveButton()->GetCheck(), UI_PB_NORMAL);
  d->OnOK();
  EXPECT_TRUE(Exists(Folder(IF_FILE_SAVED) + "/my game1-.rhg")) << log.Text();
}

// The dialog opens with request 5 and changes it to 44 when posting is chosen, which is how the
// receiver of the result can tell the two apart.
TEST_F(GameFileDialogs, SaveAndPostIsOfferedOnlyWhenAskedAndSavesUnderRequest44) {
  auto* d = Open(new gwSaveGame(ProcessResult, 5, true));
  EXPECT_TRUE(Shown(d->PostButton()));
  d->Name()->SetText("Posted");
  d->OnSaveAndPost();
  EXPECT_EQ(d->RequestId(), 44);
  EXPECT_EQ(d->m_result, UI_RESULT_OK);

  // Static, so that the lambda can write them without a capture and still convert to a plain
  // function pointer.
  static int cancelled = -1, cancelledRequest = -1;
  auto* c = Open(new gwSaveGame([](int r, int id) { cancelled = r, cancelledRequest = id; }, 6, false));
  c->OnCancelButton();
  EXPECT_EQ(cancelled, UI_RESULT_CANCEL);
  EXPECT_EQ(cancelledRequest, 6);
  EXPECT_EQ(c->m_result, UI_RESULT_CANCEL);
}

// Tricks are sorted by name: "a trick" comes first although it is the older file. Recordings are
// sorted newest first, but these two names fall in the same order, so SortByDate() is what tells
// the rules apart. Thumbnails and text files are left out.
TEST_F(GameFileDialogs, TypesListTheirFilesInTheirOrderAndOnlyGameFiles) {
  File(IF_FILE_TRICK, "b trick.rhp", 3000);
  File(IF_FILE_TRICK, "a trick.rhp", 1000);
  File(IF_FILE_TRICK, "notes.txt");
  File(IF_FILE_RECORDING, "old.rhr", 1000);
  File(IF_FILE_RECORDING, "new.rhr", 5000);
  File(IF_FILE_RECORDING, "new_thumb.jpg", 5000);
  auto* d = OpenLoad(IF_FILE_TRICK);
  EXPECT_EQ(d->FileType(), IF_FILE_TRICK);
  EXPECT_EQ(Rows(d->List()), (std::vector<std::string>{"a trick.rhp", "b trick.rhp"}));
  EXPECT_FALSE(d->SortByDate());
  EXPECT_FALSE(Shown(d->Button(gwLoadGame::ID_RENAME)));
  EXPECT_FALSE(Shown(d->Button(gwLoadGame::ID_DELETE)));
  EXPECT_EQ(d->Button(gwLoadGame::ID_TRICK)->GetCheck(), UI_PB_CHECKED);
  EXPECT_FALSE(Shown(d->FindChild(gwLoadGame::ID_SHOT_FILES)));

  // Sends the message of a click on the type button, with code and control id packed into one
  // word, so the dialog's own handling switches type, list and buttons.
  d->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, gwLoadGame::ID_RECORDED), 0);
  EXPECT_EQ(d->FileType(), IF_FILE_RECORDING);
  EXPECT_TRUE(d->SortByDate());
  EXPECT_EQ(Rows(d->List()), (std::vector<std::string>{"new.rhr", "old.rhr"}));
  EXPECT_TRUE(Shown(d->Button(gwLoadGame::ID_RENAME)));
  EXPECT_TRUE(Shown(d->Button(gwLoadGame::ID_DELETE)));
  EXPECT_EQ(d->Button(gwLoadGame::ID_TRICK)->GetCheck(), UI_PB_NORMAL);
}

// The saved game is there to show that the dialog does not fall back to another type's folder.
TEST_F(GameFileDialogs, ATypeWithoutAFolderListsNothing) {
  File(IF_FILE_SAVED, "game.rhg");
  auto* d = OpenLoad(IF_FILE_FULL_PATH);
  EXPECT_EQ(d->List()->GetCount(), 0);
  for (int id : {gwLoadGame::ID_SAVED, gwLoadGame::ID_TRICK, gwLoadGame::ID_RECORDED})
    EXPECT_EQ(d->Button(id)->GetCheck(), UI_PB_NORMAL);
  EXPECT_FALSE(Shown(d->Button(gwLoadGame::ID_DELETE)));
}

TEST_F(GameFileDialogs, LoadClosesEveryDialogOnlyAfterASuccessAndNeedsARow) {
  File(IF_FILE_SAVED, "game.rhg");
  auto* d = OpenLoad(IF_FILE_SAVED);
  d->List()->SetCurSel(-1);
  d->OnOK();
  EXPECT_EQ(d->m_result, 0);
  EXPECT_TRUE(dialogs.loads.empty());
  Select(d, "game.rhg");
  d->OnOK();
  ASSERT_EQ(dialogs.loads.size(), 1u);
  EXPECT_NE(dialogs.loads[0].find("game.rhg"), std::string::npos);
  // PopAll is the one call recorded, after a load that succeeded. Without a selected row the
  // attempt above neither loads nor closes anything.
  EXPECT_EQ(dialogs.calls, std::vector<std::string>{"PopAll"});
  EXPECT_EQ(d->m_result, UI_RESULT_OK);
}

TEST_F(GameFileDialogs, DeleteActsOnlyOnTheDeleteButtonAndTakesTheThumbnail) {
  File(IF_FILE_SAVED, "keep.rhg");
  File(IF_FILE_SAVED, "keep_thumb.jpg");
  auto* d = OpenLoad(IF_FILE_SAVED);
  Select(d, "keep.rhg");
  d->OnDelete();
  ASSERT_EQ(BoxTitles(), std::vector<std::string>{"Confirm Delete"});
  EXPECT_EQ(dialogs.LastBox().body, "Are you sure you want to DELETE keep.rhg?");
  EXPECT_EQ(dialogs.LastBox().requestCode, gwLoadGame::kRequestDelete);
  // The message names the closed box by its request code in the high word and the dialog that
  // asked by its id in the low one, as the delete handler expects them.
  const uint32_t closed = ((uint32_t)gwLoadGame::kRequestDelete << 16) | gwLoadGame::kDialogId;
  // Escape or Cancel (2), a box closed by the manager (10) or any other answer delete nothing.
  for (uint32_t result : {2u, 10u, 11u}) {
    Select(d, "keep.rhg");
    d->OnDelete();
    d->NotifyMsg(UIM_DLGCLOSED, closed, result);
    EXPECT_TRUE(Exists(Folder(IF_FILE_SAVED) + "/keep.rhg")) << result;
  }
  d->OnDelete();
  // OK is the one answer here that deletes. The game and its thumbnail go together, and the list
  // is filled again without the row.
  d->NotifyMsg(UIM_DLGCLOSED, closed, UI_RESULT_OK);
  EXPECT_FALSE(Exists(Folder(IF_FILE_SAVED) + "/keep.rhg"));
  EXPECT_FALSE(Exists(Folder(IF_FILE_SAVED) + "/keep_thumb.jpg"));
  EXPECT_EQ(d->List()->GetCount(), 0);
}

// " second.rhg " is trimmed and its extension recognised, so the new name is "second.rhg" and not
// "second.rhg.rhg". The thumbnail follows under the same stem.
TEST_F(GameFileDialogs, RenameKeepsOneExtensionMovesTheThumbnailAndNeverReplaces) {
  File(IF_FILE_SAVED, "first.rhg");
  File(IF_FILE_SAVED, "first_thumb.jpg");
  File(IF_FILE_SAVED, "taken.rhg");
  auto* r = Open(new gwRenameFile(IF_FILE_SAVED, "first.rhg"));
  EXPECT_STREQ(r->Instruction(), "To rename first, type in the new filename below");
  r->Name()->SetText(" second.rhg ");
  r->OnOK();
  EXPECT_EQ(r->m_result, UI_RESULT_OK);
  EXPECT_TRUE(Exists(Folder(IF_FILE_SAVED) + "/second.rhg"));
  EXPECT_FALSE(Exists(Folder(IF_FILE_SAVED) + "/second.rhg.rhg"));
  EXPECT_TRUE(Exists(Folder(IF_FILE_SAVED) + "/second_thumb.jpg"));
  EXPECT_FALSE(Exists(Folder(IF_FILE_SAVED) + "/first.rhg"));

  // Gives the file known content, so that a replacement would show even though a file of that name
  // still exists.
  Write(Folder(IF_FILE_SAVED) + "/taken.rhg", "mine");
  auto* clash = Open(new gwRenameFile(IF_FILE_SAVED, "second.rhg"));
  // Typed without an extension, the name must still be found to clash with "taken.rhg".
  clash->Name()->SetText("taken");
  clash->OnOK();
  EXPECT_EQ(clash->m_result, 0);
  ASSERT_EQ(BoxTitles(), std::vector<std::string>{"File Rename Error"});
  EXPECT_EQ(dialogs.LastBox().body, "A file with the name taken already exists");
  EXPECT_TRUE(Exists(Folder(IF_FILE_SAVED) + "/second.rhg"));
  std::ifstream kept(Folder(IF_FILE_SAVED) + "/taken.rhg");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine");

  dialogs.boxes.clear();
  // The refused rename left this dialog open, so it takes the next attempt. The name would lead
  // out of the folder.
  clash->Name()->SetText("../escape");
  clash->OnOK();
  EXPECT_EQ(BoxTitles(), std::vector<std::string>{"Illegal Name"});
}

TEST_F(GameFileDialogs, TheLoadDialogRefreshesAfterItsRenameDialogCloses) {
  File(IF_FILE_RECORDING, "match.rhr");
  auto* d = OpenLoad(IF_FILE_RECORDING);
  Select(d, "match.rhr");
  d->OnRename();
  ASSERT_EQ(man.GetStackCount(), 2);
  // The cast relies on OnRename having put the rename dialog on top, which the stack count of 2
  // confirms.
  auto* r = static_cast<gwRenameFile*>(man.GetTop());
  r->Name()->SetText("final");
  r->OnOK();
  uiInputEvent e;
  // The manager deals with closed dialogs on its tick; the load dialog is on top and lists the new
  // name after it.
  man.Tick(&e);
  EXPECT_EQ(man.GetTop(), d);
  EXPECT_EQ(Rows(d->List()), std::vector<std::string>{"final.rhr"});
}

}  // namespace
