#pragma once
// Chooses a profile and loads it; a damaged profile is reported and the
// previously loaded one is restored on Cancel.
#include <string>

#include "profiles/dialogs/ProfileListDialog.h"

class gwProfileLoad : public ProfileListDialog {
 public:
  static constexpr int32_t kDialogId = 1010;

  gwProfileLoad() = default;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  virtual void OnInitDialog();
  virtual void OnCancelButton();
  virtual void OnOK();
  virtual void OnListDblClk() { OnOK(); }
  virtual void OnListBack();

  bool LoadFailed() const { return m_failed; }

 private:
  bool m_failed = false;
  std::string m_previous;
};
