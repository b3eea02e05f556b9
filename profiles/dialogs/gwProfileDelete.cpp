/*
 * Lets the user pick a profile and deletes it after a confirmation. OnOK stores the profile number
 * in m_pending and opens a message box, whose answer returns to NotifyMsg as UIM_DLGCLOSED and
 * goes on to OnConfirmDelete. When the deleted profile was the loaded one, another is loaded, or
 * the new profile dialog opens if none is left.
 */
#include "profiles/dialogs/gwProfileDelete.h"

#include <cstdio>

#include "dialogs/interface/IFMessageBox.h"
#include "engine/log/geMessageLogger.h"
#include "engine/thread/geNotifyHook.h"
#include "profiles/dialogs/gwNewProfile2.h"
#include "profiles/profile/PlayerProfile.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"

bool gwProfileDelete::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  return CreatePage(display, input, lang, kDialogId, "Montecarlo02.tga", "DeleteProfile_Title.tga",
                    {46240, 3370, 64288, 7722}, "Delete");
}

int32_t gwProfileDelete::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND) {
    if (wParam == uiCommand(UI_CODE_CLICKED, ID_CANCEL)) return OnCancelButton(), 1;
    if (wParam == uiCommand(UI_CODE_CLICKED, ID_ACTION)) return OnOK(), 1;
    if (wParam == uiCommand(UI_CODE_ROWDBLCLK, ID_LIST)) return OnListDblClk(), 1;
    // The list tells every loss of the focus; only its back key (57) leaves the dialog.
    if (wParam == uiCommand(UI_CODE_LISTKILLFOCUS, ID_LIST) && lParam == UI_KEY_DEFAULT_B)
      return OnListBack(), 1;
  }
  if (message == UIM_DLGCLOSED && wParam == (((uint32_t)kRequestBox << 16) | (uint32_t)kDialogId)) {
    OnConfirmDelete((int)lParam);
    return 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwProfileDelete::OnInitDialog() {
  FillProfileList(m_careerKind);
  if (m_list) m_list->Click();
}

void gwProfileDelete::OnListBack() {
  geNotifyHook(5);
  EndDialog(UI_RESULT_CANCEL);
}

void gwProfileDelete::OnOK() {
  if (!g_PlayerProfile || ProfileFileCount() == 0 || !m_list || m_list->GetCurSel() < 0) return;
  // The row is turned into a profile number now, since the selection may have changed by the time
  // the answer arrives. A negative number ends the request.
  m_pending = ProfileOfRow(m_list->GetCurSel());
  if (m_pending < 0) return;
  char row[129];
  SelectedRowText(row, sizeof(row));
  char body[256];
  std::snprintf(body, sizeof(body), IFText("Press START to DELETE the \"%s\" profile. Press B to cancel"),
                row);
  IFMessageBox(nullptr, 0, "Confirm Delete", body, nullptr, "Cancel", "Delete", false, false, kRequestBox,
               true, false, 1);
}

void gwProfileDelete::OnConfirmDelete(int result) {
  if (m_list) m_list->Click();
  // The number is taken out and reset first, so a later answer cannot use it again. Delete is the
  // third button text given to the box, hence UI_RESULT_THIRD.
  const int profile = m_pending;
  m_pending = -1;
  if (result != UI_RESULT_THIRD || profile < 0 || !g_PlayerProfile) return;
  std::string name;
  // The name has to be read while the profile still exists; it tells whether the loaded profile is
  // the one being deleted.
  if (!g_PlayerProfile->io().GetName(profile, &name)) return;
  const bool wasLoaded = name.substr(0, 128) == LoadedProfileName();
  g_PlayerProfile->DeleteProfile(profile);
  if (wasLoaded) {
    g_PlayerProfile->io().Scan();
    if (g_PlayerProfile->io().count() == 0) {
      uiDlgMan* man = m_manager ? m_manager : g_DlgMan;
      gwNewProfile2* create = new gwNewProfile2(m_careerKind);
      if (man && create->CreateDlg(GetDisplay(), m_input, m_lang, nullptr)) {
        // Once pushed, the dialog is not touched again here; one that was not pushed is deleted
        // below.
        man->Push(create, 0);
      } else {
        geLogPrintf(g_MessageLogger, 0, 0, "gwProfileDelete - cannot open the new profile dialog");
        delete create;
      }
      IFMessageBoxOK("Profile Required", "You must have a profile to play. Please create a new profile.");
      g_PlayerProfile->ForgetLastProfile();
      EndDialog(UI_RESULT_CANCEL);
      return;
    }
    // The scan found at least one profile, so number 0 can take the place of the deleted one.
    if (!g_PlayerProfile->Load(0))
      geLogPrintf(g_MessageLogger, 0, 0, "gwProfileDelete - profile 0 did not load");
  }
  FillProfileList(m_careerKind);
}
