#pragma once
// The careers dialog: the money-career profiles on this computer with Load,
// Statistics, Delete Career, New Career, High Scores and the store's leader
// boards. Each row keeps the number of its profile file.
#include <cstdint>

#include "profiles/dialogs/ProfileListDialog.h"

class gwCareerManager : public ProfileListDialog {
 public:
  static constexpr int32_t kDialogId = 1019;
  static constexpr int32_t ID_CANCEL = 3;
  static constexpr int32_t ID_STATISTICS = 10;
  static constexpr int32_t ID_LOAD = 19;
  static constexpr int32_t ID_NEW = 20;
  static constexpr int32_t ID_DELETE = 21;
  static constexpr int32_t ID_LIST = 22;
  static constexpr int32_t ID_HIGH_SCORES = 40;
  static constexpr int32_t ID_LEADERBOARD = 43;
  static constexpr int32_t kRequestDamaged = 512;
  static constexpr int32_t kRequestDelete = 513;

  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  void OnInitDialog();
  int FillCareerList();
  void OnLoad();
  void OnStatistics();
  void OnDeleteCareer();
  void OnDeleteConfirmed(int answer);
  void OnNewCareer();
  void OnHighScores();
  void OnLeaderboard();
  void OnListSelChange();
  void OnListSelCancel();
  int RememberedRow() const { return m_row; }

 private:
  bool HaveSelection() const;
  void DamagedBox();
  template <class D>
  bool PushDialog(D* dialog);

  int m_row = 0;
};
