#pragma once
// Creates a local player of the players database with a nickname and an
// optional picture, for a player column of the quick-play set-up.
#include "dialogs/setup/PlayerDialogBase.h"

class gwNewPlayer : public PlayerDialogBase {
 public:
  static constexpr int32_t kDialogId = 1020;
  static constexpr int32_t ID_NICKNAME = 27;

  explicit gwNewPlayer(int list) : PlayerDialogBase(list) {}
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  void OnInitDialog();
  // Checks the nickname (message box on a refusal), adds the player, takes the
  // chosen picture and reports to the quick-play dialog.
  void OnOK();
  void OnNicknameFocus();
  uiEditBox* Nickname() const { return m_nickname; }
};
