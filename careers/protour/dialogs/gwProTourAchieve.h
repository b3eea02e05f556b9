#pragma once
// The Pro Tour achievements of one career game: a row per kind the game
// offers, with icon, title, description, discipline and multiplier badges,
// and for each tour level a star, a progress bar and the count. The rows
// scroll; only rows near the view are drawn.
#include <cstdint>
#include <memory>

#include "careers/protour/ProTourAchievements.h"
#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiScrollBar;
class uiText;

class gwProTourAchieve : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1056;
  static constexpr int kRowHeight = 132;
  static constexpr int kControlsPerRow = 22;
  enum : int32_t {
    ID_SCROLL = 16,
    ID_OK = 18,
    ID_ROWS = 22,
    ID_FRAME = 44,
    ID_CLASS_BAR = 56,
    ID_GAME_NAME = 97,
  };
  // The row controls, in the order of their arrays.
  enum Control {
    ICON = 0,
    DISCIPLINE,
    MULTIPLIER,
    TITLE,
    DESCRIPTION,
    STAR_LOCAL,
    STAR_REGIONAL,
    STAR_NATIONAL,
    STAR_WORLD,
    BAR_LOCAL,
    BAR_REGIONAL,
    BAR_NATIONAL,
    BAR_WORLD,
    WINDOW_LOCAL,
    WINDOW_REGIONAL,
    WINDOW_NATIONAL,
    WINDOW_WORLD,
    COUNT_LOCAL,
    COUNT_REGIONAL,
    COUNT_NATIONAL,
    COUNT_WORLD,
    DIVIDER,
  };
  static const int32_t kControlIds[kControlsPerRow];

  explicit gwProTourAchieve(int careerGame) : m_careerGame(careerGame) {}
  ~gwProTourAchieve() override;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void OnTick(uint32_t wParam, uint32_t time) override;
  bool OnPaint(const geRect* update, bool erase) override;

  virtual void OnInitDialog();
  virtual void OnOK();

  void BuildRows();
  bool BuildRow(int row, int kind, int level);
  void LayoutRows(int offset);
  void FreeRows();
  void SetProgressWidth(uiWnd* bar, uiWnd* window, int progress, int target);
  void OnWheel(int delta);

  int RowCount() const { return m_rowCount; }
  int ScrollMaximum() const { return m_maximum; }
  uiWnd* RowControl(int row, Control c) const {
    return row >= 0 && row < kProTourKinds && m_rows[c] ? m_rows[c][row] : nullptr;
  }
  uiScrollBar* Bar() const { return m_scroll; }
  // Rows whose controls the last paint drew.
  int RowsDrawn() const { return m_rowsDrawn; }

 private:
  uiScrollBar* m_scroll = nullptr;
  uiWnd* m_rowsArea = nullptr;
  uiText* m_gameName = nullptr;
  int m_lastPosition = 0;
  int m_maximum = 0;
  int m_rowCount = 0;
  std::unique_ptr<uiWnd*[]> m_rows[kControlsPerRow];
  geRect m_row0[kControlsPerRow] = {};
  int m_careerGame = 0;
  int m_rowsDrawn = 0;
};
