#pragma once
// The Pro Tour careers list: one row per Pro Tour profile of the profile
// folder, the loaded one preselected, with Load, New Career, Delete Career,
// Statistics, Achievements, Rankings, the store's leader board and Cancel.
// Loading a row makes its career the running g_ProTour.
#include <cstdint>

#include "profiles/dialogs/ProfileListDialog.h"

class gwProCareerManager : public ProfileListDialog {
 public:
  static constexpr int32_t kDialogId = 1059;
  enum : int32_t {
    ID_CANCEL = 3,
    ID_STATISTICS = 10,
    ID_LOAD = 19,
    ID_NEW = 20,
    ID_DELETE = 21,
    ID_LIST = 22,
    ID_ACHIEVEMENTS = 41,
    ID_RANKINGS = 42,
    ID_LEADERBOARD = 43,
  };
  static constexpr int32_t kRequestDamaged = 512;
  static constexpr int32_t kRequestDelete = 513;

  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  virtual void OnCancelButton();
  virtual void OnDeleteCareer();
  virtual void OnLoad();
  virtual void OnNewCareer();
  virtual void OnListDoubleClick();
  virtual void OnListFocus() {}
  virtual void OnInitDialog();
  virtual void OnStatistics();
  virtual void OnListSelect();
  virtual void OnListSelectionLost();
  virtual void OnAchievements();
  virtual void OnRankings();
  virtual void OnLeaderboard();

  void FillCareerList();
  // Loads the selected row's profile and its career; false when nothing was loaded.
  bool LoadSelectedCareer(bool openScreen);
  void OnDeleteConfirmed(int result);
  void FocusList();
  int RememberedRow() const { return m_row; }

 private:
  bool HaveRow() const;
  template <class D>
  bool PushDialog(D* dialog);

  int m_row = 0;
};
