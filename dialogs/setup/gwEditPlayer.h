#pragma once
// Changes a local player's picture or deletes the player ("Player 1" and
// "Player 2" cannot be deleted), for a player column of the quick-play set-up.
#include "dialogs/setup/PlayerDialogBase.h"

class gwEditPlayer : public PlayerDialogBase {
 public:
  static constexpr int32_t kDialogId = 1021;
  static constexpr int32_t ID_NICKNAME = 5;
  static constexpr int32_t ID_DELETE = 33;
  static constexpr int32_t kDeleteRequest = 512;

  gwEditPlayer(int list, const char* nickname);
  ~gwEditPlayer() override;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  void OnInitDialog();
  void OnOK();
  void OnDelete();
  void OnDeleteConfirmed(int answer);
  void OnNicknameFocus();
  void OnDeleteFocus();
  const char* Nickname() const { return m_name; }
  bool DeleteShown() const;

 private:
  char m_name[36] = {};
};
