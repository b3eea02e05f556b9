#pragma once
// What the four ball-spotting dialogs share: two panels, "On Table" and "Off
// Table", one cell per ball in each; a click moves a ball's picture between its
// two cells, and OK hands the marks to the game procedure.
#include <cstdint>
#include <vector>

#include "match/game/BallDisplayState.h"
#include "ui/toolkit/uiDlg.h"

class SpotPocketDlg : public uiDlg {
 public:
  enum : int32_t { ID_OK = 33, ID_CANCEL = 34 };
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  // Entry i of the tables stands for ball i + BallBase().
  const std::vector<int32_t>& OnTableIds() const { return m_on; }
  const std::vector<int32_t>& OffTableIds() const { return m_off; }
  const uint8_t* Flags() const { return m_flags; }

  virtual void OnInitDialog();
  virtual void OnOK();
  // remove: an On Table cell was clicked; else an Off Table cell.
  void MoveBall(int32_t onId, int32_t offId, bool remove);

 protected:
  virtual int BallBase() const { return 1; }
  bool BuildFrame(geDisplay* display, geInput* input, geLang* lang, uiWnd* parent, int32_t id,
                  const geRect& title);
  bool Picture(geDisplay* display, int32_t id, const geRect& r, const char* file, uint32_t style);
  bool Label(geDisplay* display, const geRect& r, const char* text);
  bool Cell(geDisplay* display, int32_t id, int32_t left, int32_t top, const char* file);
  bool Buttons(geDisplay* display);
  void SwapCells(int32_t a, int32_t b);
  // Focus links: the cells in order, then OK and Cancel.
  void LinkFocus(const std::vector<int32_t>& order);
  int BallCount() const;

  std::vector<int32_t> m_on, m_off;
  uint8_t m_flags[kBallDisplayCount] = {};
};
