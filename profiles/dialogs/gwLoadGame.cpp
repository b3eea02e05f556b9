/*
 * Runs the browser of saved files: it builds the controls, keeps one file type chosen and lists
 * that type's files. NotifyMsg routes clicks to the methods, and most paths lead to SetFileType,
 * which brings buttons, m_type and list into line. Rename and delete each open another dialog and
 * finish later, when its closing message arrives with the matching request code; m_pending carries
 * the file name across the delete question. CreateDlg has to run before WM_INITDIALOG is handled,
 * because the set-up works on the controls it makes.
 */
#include "profiles/dialogs/gwLoadGame.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "dialogs/interface/DialogsLink.h"
#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFGameFiles.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/log/geMessageLogger.h"
#include "profiles/dialogs/GameFileNames.h"
#include "profiles/dialogs/ProfileDialogParts.h"
#include "profiles/dialogs/gwRenameFile.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

using namespace profdlg;

namespace {
// Fixes which slot of m_types holds which button. The order is not that of the toggles table in
// CreateDlg, so the slot is found there by id, not by position.
constexpr int32_t kTypeIds[5] = {gwLoadGame::ID_SAVED, gwLoadGame::ID_TRICK, gwLoadGame::ID_RECORDED,
                                 gwLoadGame::ID_PRACTICE, gwLoadGame::ID_ARTISTIC};
}  // namespace

bool gwLoadGame::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  if (!CreateFullScreen(this, display, input, lang, kDialogId, "Pitstop01.tga", 0xFFFFFFFF)) return false;
  geDisplay* d = display;
  // Once ok is false it stays false. Parts written behind "ok &&" are then skipped, while controls
  // assigned to members are still attempted, and the caller gets one answer at the end.
  bool ok = MakeHeader(d, this, 24, 25, "LoadGame_Title.tga", {47968, 3370, 64288, 7722});
  m_load = MakeGlassButton(d, this, ID_LOAD, "Load", {51296, 58496, 59552, 62506});
  uiPictureButton* cancel = MakeGlassButton(d, this, ID_CANCEL, "Cancel", {31328, 58496, 39584, 62506});
  ok = ok && m_load && cancel;
  ok = ok && MakePicture(d, this, 0, "LoadGame_Window.tga", {1760, 13098, 46752, 52693});
  ok = ok && MakeText(d, this, 0, "Game Files", {3232, 13354, 14000, 15146}, 0x10000200, 0xFF7EE477);
  m_list = MakeList(d, this, ID_LIST, {1760, 15061, 46752, 52522}, 0x100220, 5, 30);
  m_rename = setup::MakeButton(d, this, ID_RENAME, IFText("Rename File"), {51808, 46208, 61088, 48768},
                               "Small_Button.tga");
  m_delete = setup::MakeButton(d, this, ID_DELETE, IFText("Delete File"), {51808, 50560, 61088, 53120},
                               "Small_Button.tga");
  ok = ok && m_list && m_rename && m_delete;
  ok = ok && MakePicture(d, this, 30, "FileTypes_Window.tga", {48288, 13098, 64352, 31616});
  ok = ok && MakeText(d, this, 31, "File Types", {49312, 13354, 60000, 15146}, 0x10000200, 0xFF7EE477);
  struct Toggle {
    int id, labelId;
    const char* label;
    int32_t top;
  };
  const Toggle toggles[5] = {{ID_SAVED, 40, "Quick Play Files", 16000},
                             {ID_TRICK, 41, "Trick Shot Files", 19000},
                             {ID_ARTISTIC, 43, "Artistic Files", 22000},
                             {ID_PRACTICE, 42, "Practice Files", 25000},
                             {ID_RECORDED, 44, "Recorded Files", 28000}};
  for (const Toggle& t : toggles) {
    uiPictureButton* b =
        setup::MakeButton(d, this, t.id, "", {49312, t.top, 51488, t.top + 2816}, "Chalk_Button.tga");
    ok = ok && b &&
         MakeText(d, this, t.labelId, t.label, {52000, t.top, 64000, t.top + 2816}, 0x10000200, 0xFFFFFFFF);
    for (int i = 0; i < 5; ++i)
      if (kTypeIds[i] == t.id) m_types[i] = b;
  }
  ok = ok && MakePicture(d, this, 0, "TeamVersus_Window.tga", {48288, 32768, 64352, 36864}, 0x10000A01);
  m_sort = setup::MakeButton(d, this, ID_SORT, "", {49312, 33408, 51488, 36224}, "Chalk_Button.tga");
  ok = ok && m_sort &&
       MakeText(d, this, 0, "Sort By Date", {52000, 33408, 64000, 36224}, 0x10000200, 0xFFFFFFFF);
  // The second panel of shot and recorded files, hidden when the dialog opens.
  m_second[0] = MakePicture(d, this, 52, "TeamVersus_Window.tga", {48288, 37888, 64352, 41984}, 0x10000A01);
  m_second[1] = MakePicture(d, this, 53, "TeamVersus_Window.tga", {48288, 41984, 64352, 46080}, 0x10000A01);
  m_second[2] =
      setup::MakeButton(d, this, ID_SHOT_FILES, "", {49312, 38528, 51488, 41344}, "Chalk_Button.tga");
  m_second[3] = MakeText(d, this, 54, "Shot Files", {52000, 38528, 64000, 41344}, 0x10000200, 0xFFFFFFFF);
  m_second[4] =
      setup::MakeButton(d, this, ID_RECORDED_FILES, "", {49312, 42624, 51488, 45440}, "Chalk_Button.tga");
  m_second[5] = MakeText(d, this, 56, "Recorded Files", {52000, 42624, 64000, 45440}, 0x10000200, 0xFFFFFFFF);
  for (uiWnd* w : m_second) ok = ok && w;
  for (int i = 0; i < 5; ++i) ok = ok && m_types[i];
  uiWnd* const ring[] = {m_load,     m_rename,   m_delete,   cancel,      m_list,      m_types[0], m_types[1],
                         m_types[2], m_types[4], m_types[3], m_second[2], m_second[4], m_sort};
  // The count has to equal the number of entries in ring, so a control added there needs a change
  // here as well.
  setup::LinkRing(ring, 13);
  return ok;
}

int32_t gwLoadGame::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  // The high word of wParam holds the notification code and the low word the id of the control.
  if (message == WM_COMMAND && (wParam >> 16) == UI_CODE_CLICKED) {
    switch ((int)(wParam & 0xFFFF)) {
      case ID_LOAD:
        return OnOK(), 1;
      case ID_CANCEL:
        return OnCancel(), 1;
      // A type can have two buttons, one in the main group and one in the second panel; both lead
      // to the same SetFileType call.
      case ID_SAVED:
      case ID_SHOT_FILES:
        return SetFileType(IF_FILE_SAVED, true), 1;
      case ID_TRICK:
        return SetFileType(IF_FILE_TRICK, true), 1;
      case ID_RECORDED:
      case ID_RECORDED_FILES:
        return SetFileType(IF_FILE_RECORDING, true), 1;
      case ID_PRACTICE:
        return SetFileType(IF_FILE_PRACTICE, true), 1;
      case ID_ARTISTIC:
        return SetFileType(IF_FILE_ARTISTIC, true), 1;
      case ID_SORT:
        return OnSortToggle(), 1;
      case ID_RENAME:
        return OnRename(), 1;
      case ID_DELETE:
        return OnDelete(), 1;
      default:
        break;
    }
  }
  if (message == WM_COMMAND && wParam == uiCommand(UI_CODE_ROWDBLCLK, ID_LIST)) return OnOK(), 1;
  // The closing message carries the request code in the high word, which tells the rename dialog
  // from the delete question, and this dialog's id in the low word. The answer in lParam matters
  // for delete alone; after a rename the list is reread whatever the result.
  if (message == UIM_DLGCLOSED && (wParam & 0xFFFF) == (uint32_t)kDialogId) {
    const int request = (int)(wParam >> 16);
    if (request == kRequestRename) return OnRenameClosed(), 1;
    if (request == kRequestDelete) return OnDeleteConfirmed((int)lParam), 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

uiPictureButton* gwLoadGame::Button(int32_t id) const {
  // static_cast checks nothing, so id must be that of a picture button: ID_TRICK is fine, ID_LIST
  // would give a pointer of the wrong type. The result is null-tested by SetFileType.
  return static_cast<uiPictureButton*>(const_cast<gwLoadGame*>(this)->FindChild(id));
}

bool gwLoadGame::SortByDate() const { return m_sort && m_sort->GetCheck() == UI_PB_CHECKED; }

void gwLoadGame::OnInitDialog() {
  for (uiPictureButton* b : m_types)
    if (b) b->SetStyle(b->GetStyle() | UI_PS_TOGGLE);
  if (m_sort) m_sort->SetStyle(m_sort->GetStyle() | UI_PS_TOGGLE);
  const int type = IFGetFileType();
  // A remembered type of 0 is replaced by saved games, so the dialog opens with a type button
  // checked in that case too.
  SetFileType(type == 0 ? IF_FILE_SAVED : type, true);
  for (uiWnd* w : m_second) setup::Show(w, false);
  if (m_list) m_list->Click();
}

// Makes the five toggles act as a radio group by clearing them all before one is checked. With
// setSort true the sort button takes the type's default: by date for saved games and recordings,
// off for the three shot types. False keeps the user's choice, which the refresh after a rename or
// delete relies on. An unknown type checks no button, leaves the sort button alone and hides
// Rename and Delete.
void gwLoadGame::SetFileType(int type, bool setSort) {
  for (uiPictureButton* b : m_types)
    if (b) b->SetCheck(UI_PB_NORMAL);
  int checked = 0, sort = -1;
  const char* pattern = "*.*";
  bool fileButtons = false;
  switch (type) {
    case IF_FILE_SAVED:
      checked = ID_SAVED, sort = 1, fileButtons = true;
      break;
    case IF_FILE_TRICK:
      checked = ID_TRICK, sort = 0, pattern = "*.rhp";
      break;
    case IF_FILE_ARTISTIC:
      checked = ID_ARTISTIC, sort = 0, pattern = "*.rhp";
      break;
    case IF_FILE_PRACTICE:
      checked = ID_PRACTICE, sort = 0, pattern = "*.rhp";
      break;
    case IF_FILE_RECORDING:
      checked = ID_RECORDED, sort = 1, pattern = "*.rhr", fileButtons = true;
      break;
    default:
      break;
  }
  if (checked)
    if (uiPictureButton* b = Button(checked)) b->SetCheck(UI_PB_CHECKED);
  // This has to come before FillList, which reads the button through SortByDate; set afterwards,
  // it would leave the list in the previous order.
  if (setSort && sort >= 0 && m_sort) m_sort->SetCheck(sort ? UI_PB_CHECKED : UI_PB_NORMAL);
  setup::Show(m_rename, fileButtons);
  setup::Show(m_delete, fileButtons);
  m_type = type;
  FillList(type, pattern, nullptr);
}

// A non-null select picks the row whose name matches it exactly; null, as passed by the calls in
// this file, makes no selection here.
void gwLoadGame::FillList(int type, const char* pattern, const char* select) {
  if (!m_list) return;
  const std::vector<IFFileEntry> files = ListGameFiles(type, pattern, SortByDate());
  m_list->ResetContent();
  for (const IFFileEntry& f : files) {
    const int row = m_list->AddString(f.name.c_str());
    if (select && f.name == select) m_list->SetCurSel(row);
  }
}

void gwLoadGame::OnSortToggle() { FillList(m_type, "*.*", nullptr); }

// The callers test the first character and treat an empty string as "no file chosen". A missing
// list is passed on as row -1.
const char* gwLoadGame::SelectedName(char* out, int size) const {
  return ListText(m_list, m_list ? m_list->GetCurSel() : -1, out, size);
}

void gwLoadGame::OnOK() {
  char name[260];
  // Returning before EndDialog keeps the dialog open when no file is chosen.
  if (!*SelectedName(name, sizeof(name))) return;
  if (IFLoadGameFile(m_type, name, false)) links::Dialogs().PopAllDialogs();
  EndDialog(UI_RESULT_OK);
}

void gwLoadGame::OnRename() {
  char name[260];
  if (!*SelectedName(name, sizeof(name))) return;
  uiDlgMan* man = m_manager ? m_manager : g_DlgMan;
  gwRenameFile* rename = new gwRenameFile(m_type, name);
  // Until Push the rename dialog belongs to this method, so a failure before that point has to
  // delete it here. The manager is tested first, so no controls are built when there is nothing to
  // push them to.
  if (!man || !rename->CreateDlg(GetDisplay(), m_input, m_lang, this)) {
    geLogPrintf(g_MessageLogger, 0, 0, "gwLoadGame - cannot open the rename dialog");
    delete rename;
    return;
  }
  man->Push(rename, kRequestRename);
}

void gwLoadGame::OnRenameClosed() {
  if (m_list) m_list->Click();
  SetFileType(m_type, false);
}

void gwLoadGame::OnDelete() {
  // The name goes into a member because the answer comes in a later message, after this method has
  // returned. OnDeleteConfirmed works from this copy and not from the list's selection.
  if (!*SelectedName(m_pending, sizeof(m_pending))) return;
  char body[360];
  // The text from IFText serves as the format, so it must keep its single %s. A question too long
  // for body is cut, but the name in m_pending is unaffected.
  std::snprintf(body, sizeof(body), IFText("Are you sure you want to DELETE %s?"), m_pending);
  IFMessageBox(nullptr, 0, "Confirm Delete", body, "Delete", "Cancel", nullptr, false, false, kRequestDelete,
               true, false, 1);
}

void gwLoadGame::OnDeleteConfirmed(int result) {
  if (m_list) m_list->Click();
  char name[260];
  std::snprintf(name, sizeof(name), "%s", m_pending);
  // Cleared before any of the returns below, so a cancelled question leaves no name behind and a
  // repeated answer finds an empty one and deletes nothing.
  m_pending[0] = 0;
  if (result != UI_RESULT_OK || !*name) return;
  // The same two types for which SetFileType shows the Delete button; the two places have to
  // change together.
  if (m_type != IF_FILE_SAVED && m_type != IF_FILE_RECORDING) return;
  DeleteGameFile(m_type, name);
  SetFileType(m_type, false);
}
