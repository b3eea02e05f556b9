#pragma once
// One match of an event's bracket rack by rack: both names and match scores,
// and for every rack played so far its number, both players' rack scores and
// the mark of a notable rack. The bracket starts it inside its area (never on
// the dialog stack) and deletes it.
#include <cstdint>
#include <string>

#include "ui/toolkit/uiDlg.h"

class RHMatch;
struct RHGameRecord;
class geInput;
class geLang;
class uiPicture;
class uiScrollBar;
class uiText;

// The rack's score and its mark by the career game (0 to 6).
std::string RackScoreText(const RHGameRecord& record, int careerGame);
std::string RackMarkText(const RHGameRecord& record, int careerGame);

class gwProTourMatch : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1065;
  // Sent up the parent chain by OK: the owner deletes the popup.
  static constexpr uint32_t kCloseMessage = 1036;
  enum : int32_t {
    ID_OK = 3,
    ID_RACK_HEADER = 44,
    ID_RACK_NUMBER = 46,
    ID_SCORE1 = 52,
    ID_SCORE2 = 54,
    ID_NAME1 = 58,
    ID_NAME2 = 60,
    ID_RACK1 = 62,
    ID_RACK2 = 63,
    ID_SCROLL = 64,
    ID_AREA = 65,
  };
  // The popup's size in pixels of the reference display.
  static constexpr int kWidth = 481, kHeight = 499;

  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiWnd* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void OnTick(uint32_t wParam, uint32_t time) override;
  bool OnPaint(const geRect* update, bool erase) override;

  virtual void OnInitDialog();
  virtual void OnOK();

  void SetMatch(RHMatch* match);
  void FillRacks();
  void ScrollRows(int offset);

  // Rack rows made: each has its strip, number and the two rack texts.
  int RowCount() const { return m_rows; }
  uiWnd* RowPart(int row, int part) const;
  uiPicture* Area() const { return m_area; }
  uiScrollBar* ScrollBar() const { return m_scroll; }
  const RHMatch* Match() const { return m_match; }

 private:
  uiText* m_rackNumber = nullptr;
  uiText* m_score1 = nullptr;
  uiText* m_score2 = nullptr;
  uiText* m_name1 = nullptr;
  uiText* m_name2 = nullptr;
  uiText* m_rack1 = nullptr;
  uiText* m_rack2 = nullptr;
  uiPicture* m_area = nullptr;
  uiScrollBar* m_scroll = nullptr;
  RHMatch* m_match = nullptr;
  int m_applied = 0;
  int m_rows = 0;
};
