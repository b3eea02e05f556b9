/*
 * Saves the current game under a name that is typed or taken from the list of saved games. Picking
 * a row copies its text into the name box, and saving reads only that box. Both save buttons end
 * in OnOK, which checks the name and passes it with the request id to IFCheckOverwrite. The post
 * button differs only in the id it sets first.
 */
#include "profiles/dialogs/gwSaveGame.h"

#include <vector>

#include "dialogs/commands/ProcessResult.h"
#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFGameFiles.h"
#include "dialogs/interface/IFMessageBox.h"
#include "match/aids/CommandAvailability.h"
#include "profiles/dialogs/GameFileNames.h"
#include "profiles/dialogs/ProfileDialogParts.h"
#include "ui/toolkit/uiEditBox.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"

using namespace profdlg;

bool gwSaveGame::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  if (!CreateFullScreen(this, display, input, lang, kDialogId, "Pitstop02.tga", 0xFFFFFFFF)) return false;
  geDisplay* d = display;
  bool ok = MakeHeader(d, this, 27, 28, "SaveGame_Title.tga", {47968, 3370, 64288, 7722});
  uiPictureButton* cancel = MakeGlassButton(d, this, ID_CANCEL, "Cancel", {23008, 58496, 31264, 62506});
  m_save = MakeGlassButton(d, this, ID_SAVE, "Save", {51296, 58496, 59552, 62506});
  m_post = MakeGlassButton(d, this, ID_POST, "Save + Post", {35552, 58496, 49888, 62506},
                           "GlassyLarge_Button.tga");
  ok = ok && cancel && m_save && m_post;
  ok = ok && MakePicture(d, this, 0, "LoadGame_Window.tga", {1760, 13098, 46752, 52693});
  ok = ok && MakeText(d, this, 0, "Game Files", {3232, 13354, 14000, 15146}, 0x10000200, 0xFF7EE477);
  m_list = MakeList(d, this, ID_LIST, {1760, 15061, 46752, 52522}, 0x100220, 5, 30);
  ok = ok && m_list;
  ok = ok && MakePicture(d, this, 0, "GreenGlassyTextBoxSmall.tga", {48288, 15146, 57056, 17792}, 0x10000B11,
                         IFText("File Name"), "Verdana11K0_AA");
  // The name frame's art is shared with wider boxes: it is stretched to the
  // narrow column beside the list with its round ends kept.
  uiPicture* frame = MakePicture(d, this, 0, "OvalTextBox.tga", {48288, 17920, 64352, 20480}, 0x10000A01);
  if (frame) frame->SetStretchedMiddle(true);
  ok = ok && frame;
  m_name = Make<uiEditBox>(d, this, UI_TYPE_EDITBOX, {49312, 17493, 63328, 20821}, ID_NAME, "",
                           "Verdana11K0_AA", nullptr, 0x10018000, 0x900020);
  ok = ok && m_name;
  // Focus moves in this order: Save, Save + Post, Cancel, list, name box.
  uiWnd* const ring[] = {m_save, m_post, cancel, m_list, m_name};
  setup::LinkRing(ring, 5);
  return ok;
}

int32_t gwSaveGame::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND) {
    if (wParam == uiCommand(UI_CODE_CLICKED, ID_SAVE)) return OnOK(), 1;
    if (wParam == uiCommand(UI_CODE_CLICKED, ID_CANCEL)) return OnCancelButton(), 1;
    if (wParam == uiCommand(UI_CODE_CLICKED, ID_POST)) return OnSaveAndPost(), 1;
    if (wParam == uiCommand(UI_CODE_ROWCLICK, ID_LIST)) return OnListSelect(), 1;
    // A double click saves at once, but under the name in the edit box; OnOK does not look at the
    // list, so it depends on OnListSelect having copied the row.
    if (wParam == uiCommand(UI_CODE_ROWDBLCLK, ID_LIST)) return OnOK(), 1;
    if (wParam == uiCommand(UI_CODE_KEYHANDLED, ID_NAME)) return OnNameEdited(), 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwSaveGame::OnInitDialog() {
  if (m_name) {
    m_name->Click();
    m_name->SetLimitText(63);
    m_name->SetText("");
  }
  FillList();
  // Posting is offered when the dialog was opened with an offer or when the shot can be posted
  // now.
  setup::Show(m_post, m_offer || CMD_CanPostShot());
  // The name starts empty, so both save buttons start greyed until a key in the name box or a
  // picked row calls OnNameEdited.
  if (m_save) m_save->SetCheck(UI_PB_GREYED);
  if (m_post) m_post->SetCheck(UI_PB_GREYED);
}

void gwSaveGame::FillList() {
  if (!m_list) return;
  std::vector<IFFileEntry> files;
  IFGetFileList(IF_FILE_SAVED, IFGetSaveExtension(true), &files, false);
  // Old rows are cleared first, so filling the list again does not double them.
  m_list->ResetContent();
  for (const IFFileEntry& f : files) m_list->AddString(f.name.c_str());
}

void gwSaveGame::OnListSelect() {
  char row[260];
  ListText(m_list, m_list ? m_list->GetCurSel() : -1, row, sizeof(row));
  if (m_name) m_name->SetText(row);
  // A picked row counts as an edit, so the buttons are enabled here as well.
  OnNameEdited();
}

// Does not look at the text: a name that was typed and deleted again leaves the buttons enabled,
// and OnOK then refuses it as empty.
void gwSaveGame::OnNameEdited() {
  if (m_save) m_save->SetCheck(UI_PB_NORMAL);
  if (m_post) m_post->SetCheck(UI_PB_NORMAL);
}

void gwSaveGame::OnOK() {
  char name[260] = {};
  if (m_name) m_name->GetText(name, sizeof(name));
  IFTrimSpaces(name);
  const NameCheck check = CheckGameFileName(name);
  if (check == NameCheck::Empty) {
    IFMessageBoxOK("Name required", "You must enter a game name");
    // Brings the player back to the name box, where the missing name has to be typed.
    if (m_name) m_name->Click();
    return;
  }
  if (check == NameCheck::Illegal) {
    ShowIllegalName(name);
    return;
  }
  // Starts as false, so the dialog closes unless IFCheckOverwrite reports a failure through the
  // pointer.
  bool failed = false;
  IFCheckOverwrite(name, m_requestId, m_offer ? 1 : 0, &failed);
  // A save that failed keeps the dialog: its box says why, and the player may try another way.
  if (failed) return;
  EndDialog(UI_RESULT_OK);
}

void gwSaveGame::OnSaveAndPost() {
  // Must be set before OnOK, which hands the id on to IFCheckOverwrite.
  m_requestId = kPostRequest;
  OnOK();
}

void gwSaveGame::OnCancelButton() {
  // The callback is optional and hears of the cancel, with the current request id, before OnCancel
  // runs.
  if (m_callback) m_callback(UI_RESULT_CANCEL, m_requestId);
  OnCancel();
}
