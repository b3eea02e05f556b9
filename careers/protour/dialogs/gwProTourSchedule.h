#pragma once
// The season's hub: the events of the human's tour with his place, money and
// points and the totals; from here the next event (or season), an event's
// bracket, the statistics, achievements, rankings and the careers list.
#include <cstdint>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiListBox;
class uiPictureButton;
class uiText;

class gwProTourSchedule : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1057;
  enum : int32_t {
    ID_HOLD = 3,
    ID_STATISTICS = 10,
    ID_ACHIEVEMENTS = 41,
    ID_DIVIDER = 45,
    ID_LIST = 48,
    ID_PLAY = 49,
    ID_EVENT = 54,
    ID_PLACE = 55,
    ID_MONEY = 56,
    ID_RANKINGS = 58,
    ID_VIEW_BRACKET = 59,
    ID_TITLE = 60,
    ID_POINTS = 61,
  };

  explicit gwProTourSchedule(bool seasonComplete) : m_complete(seasonComplete) {}
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  virtual void OnCareerOnHold();
  virtual void OnInitDialog();
  virtual void OnPlayNext();
  virtual void OnAchievements();
  virtual void OnStatistics();
  virtual void OnViewBracket();
  virtual void OnRankings();
  void FillSchedule();

  uiListBox* List() const { return m_list; }
  uiPictureButton* PlayButton() const { return m_play; }

 private:
  bool m_complete = false;
  uiListBox* m_list = nullptr;
  uiPictureButton* m_play = nullptr;
  uiText* m_money = nullptr;
  uiText* m_place = nullptr;
  uiText* m_event = nullptr;
};
