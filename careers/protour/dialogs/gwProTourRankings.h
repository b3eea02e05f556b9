#pragma once
// The ranking table of the human's tour: rank, points, money, rack-win
// percentage, racks played and the points of each ranking event played,
// the members the season's end promotes in green and relegates in red. From a
// row the member's fixtures or profile card open.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiListBox;
class uiPicture;
class uiScrollBar;
class uiText;
class RHTour;

class gwProTourRankings : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1063;
  enum : int32_t {
    ID_OK = 18,
    ID_EVENT_HEADER = 107,
    ID_LIST = 123,
    ID_TITLE = 124,
    ID_DISCIPLINE = 51,
    ID_HSCROLL = 15,
    ID_PLAYER = 127,
    ID_RANK = 128,
    ID_POINTS = 129,
    ID_MONEY = 130,
    ID_HEADER_BAR = 56,
    ID_RACKWIN = 133,
    ID_RACKS = 134,
    ID_RESULTS = 136,
    ID_PROFILE = 138,
  };
  static constexpr const char* kBetweenSeasons =
      "You are currently between tour seasons. There are no rankings until the season is started and a "
      "ranking "
      "event has been played or started.";

  gwProTourRankings() = default;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  bool OnPaint(const geRect* update, bool erase) override;

  virtual void OnInitDialog();
  virtual void OnOK();
  virtual void OnRowClick() {}
  virtual void OnScrollHeaders();
  virtual void OnRowDoubleClick() { OnProfile(); }
  virtual void OnResults();
  virtual void OnProfile();

  void FillRankings();
  // The number of a ranking event among the tour's ranking events ("%d"), null for other events.
  static const char* GetEventHeader(const RHTour* tour, int eventIndex);

  uiListBox* List() const { return m_list; }
  uiScrollBar* Bar() const { return m_hscroll; }
  int HeaderCount() const { return static_cast<int>(m_headers.size()); }
  uiWnd* Header(int i) const {
    return i >= 0 && i < HeaderCount() ? m_headers[static_cast<size_t>(i)] : nullptr;
  }
  int EventColumns() const { return m_eventColumns; }
  // A header's place with the bar at 0 (pixels, relative to the dialog).
  geRect HeaderPlace(int i) const {
    return i >= 0 && i < static_cast<int>(m_headerPixels.size()) ? m_headerPixels[static_cast<size_t>(i)]
                                                                 : geRect{};
  }

 private:
  uiText* m_eventHeader = nullptr;
  uiListBox* m_list = nullptr;
  uiText* m_title = nullptr;
  uiPicture* m_discipline = nullptr;
  uiScrollBar* m_hscroll = nullptr;
  uiText* m_rank = nullptr;
  uiText* m_points = nullptr;
  uiText* m_money = nullptr;
  uiText* m_player = nullptr;
  uiPicture* m_headerBar = nullptr;
  uiText* m_rackWin = nullptr;
  uiText* m_racks = nullptr;
  std::vector<uiWnd*> m_headers;
  std::vector<geRect> m_headerPixels;  // each header's place with the bar at 0
  int m_fixedHeaders = 7;
  int m_eventColumns = 0;
};
