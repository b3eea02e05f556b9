#pragma once
// One player's season on the human's tour: for every event his place, money
// and points, then the totals. From here his profile card opens.
#include <cstdint>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiListBox;
class uiPicture;
class uiText;

class gwProTourFixtures : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1064;
  enum : int32_t {
    ID_OK = 5,
    ID_LIST = 48,
    ID_EVENT = 54,
    ID_PLACE = 55,
    ID_MONEY = 56,
    ID_POINTS = 67,
    ID_DISCIPLINE = 61,
    ID_TITLE = 62,
    ID_NAME = 64,
    ID_PROFILE = 65,
  };

  explicit gwProTourFixtures(int id) : m_player(id) {}
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  virtual void OnInitDialog();
  virtual void OnOK();
  virtual void OnProfile();
  void FillFixtures();

  uiListBox* List() const { return m_list; }
  int PlayerId() const { return m_player; }

 private:
  uiListBox* m_list = nullptr;
  uiText* m_money = nullptr;
  uiText* m_place = nullptr;
  uiText* m_event = nullptr;
  uiText* m_title = nullptr;
  uiPicture* m_discipline = nullptr;
  uiText* m_name = nullptr;
  int m_player = -1;
};
