/*
 * Lets the player pick a row of the profile list and loads the profile behind it. Opening the
 * dialog notes the name of the loaded profile. A refused load shows a message box, keeps the
 * dialog open and sets a flag, and the Cancel button then uses flag and name to put the earlier
 * profile back.
 */
#include "profiles/dialogs/gwProfileLoad.h"

#include <cstdio>

#include "dialogs/interface/IFMessageBox.h"
#include "engine/thread/geNotifyHook.h"
#include "profiles/profile/PlayerProfile.h"
#include "ui/toolkit/uiListBox.h"

bool gwProfileLoad::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  return CreatePage(display, input, lang, kDialogId, "Hardtimes03.tga", "LoadProfile_Title.tga",
                    {47968, 3370, 64288, 7722}, "Load");
}

int32_t gwProfileLoad::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND) {
    // The comma runs the handler first and then returns 1, so the message counts as handled and
    // does not reach uiDlg.
    if (wParam == uiCommand(UI_CODE_CLICKED, ID_CANCEL)) return OnCancelButton(), 1;
    if (wParam == uiCommand(UI_CODE_CLICKED, ID_ACTION)) return OnOK(), 1;
    if (wParam == uiCommand(UI_CODE_ROWDBLCLK, ID_LIST)) return OnListDblClk(), 1;
    // The list tells every loss of the focus; only its back key (57) leaves the dialog.
    if (wParam == uiCommand(UI_CODE_LISTKILLFOCUS, ID_LIST) && lParam == UI_KEY_DEFAULT_B)
      return OnListBack(), 1;
  }
  // The high half names the request and the low half this dialog, so only the refusal box's
  // closing clicks the list again.
  if (message == UIM_DLGCLOSED && wParam == (((uint32_t)kRequestBox << 16) | (uint32_t)kDialogId)) {
    if (m_list) m_list->Click();
    return 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwProfileLoad::OnInitDialog() {
  FillProfileList(-1);
  if (m_list) m_list->Click();
  m_failed = false;
  m_previous = LoadedProfileName();
}

void gwProfileLoad::OnOK() {
  if (!g_PlayerProfile || ProfileFileCount() == 0 || !m_list) return;
  const int profile = ProfileOfRow(m_list->GetCurSel());
  if (profile < 0) return;
  char row[129];
  SelectedRowText(row, sizeof(row));
  if (g_PlayerProfile->Load(profile)) {
    EndDialog(UI_RESULT_OK);
    return;
  }
  std::string title, body;
  g_PlayerProfile->LoadRefusal(row, &title, &body);
  IFMessageBox(nullptr, 0, title.c_str(), body.c_str(), "OK", nullptr, nullptr, false, false, kRequestBox,
               true, false, 1);
  m_failed = true;
}

// With no refused load there is nothing to restore. Otherwise the folders are scanned before the
// name is looked up, and the dialog closes even when that profile is gone.
void gwProfileLoad::OnCancelButton() {
  if (m_failed && !m_previous.empty() && g_PlayerProfile) {
    g_PlayerProfile->io().Scan();
    if (!g_PlayerProfile->LoadByName(m_previous.c_str()))
      IFMessageBoxOK("No Profile",
                     "The last played profile was deleted. You must select Accept to play the current "
                     "profile.");
  }
  EndDialog(UI_RESULT_CANCEL);
}

void gwProfileLoad::OnListBack() {
  geNotifyHook(5);
  OnCancel();
}
