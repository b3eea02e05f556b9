#pragma once
// Deletes a profile of one career kind after a confirmation. Only the
// confirmation's Delete button deletes; deleting the loaded profile loads the
// first one left, or asks for a new profile when none is left.
#include "profiles/dialogs/ProfileListDialog.h"

class gwProfileDelete : public ProfileListDialog {
 public:
  static constexpr int32_t kDialogId = 1011;

  // 0 Pro Tour, 1 Zararor.
  explicit gwProfileDelete(int careerKind) : m_careerKind(careerKind) {}
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  virtual void OnCancelButton() { EndDialog(UI_RESULT_CANCEL); }
  virtual void OnOK();
  virtual void OnListDblClk() { OnOK(); }
  virtual void OnListBack();
  virtual void OnInitDialog();
  // The confirmation's answer: 11 is its Delete button; any other answer deletes nothing.
  void OnConfirmDelete(int result);

  int CareerKind() const { return m_careerKind; }

 private:
  int m_careerKind;
  // The folder number of the profile the open confirmation is about.
  int m_pending = -1;
};
