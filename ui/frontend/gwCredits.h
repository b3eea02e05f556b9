#pragma once
// The credits roll: the game's logo and rows of names, roles and headings
// scrolling up the roll panel at 30 pixels a second of game time until the
// last row has passed, then the roll closes itself.
#include <cstdint>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;

class gwCredits : public uiDlg {
 public:
  static constexpr int kMaxRows = 64;
  static constexpr float kPixelsPerSecond = 30.0f;

  gwCredits() = default;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void OnTick(uint32_t wParam, uint32_t time) override;
  bool OnPaint(const geRect* update, bool erase) override;

  // Rows are added to the roll when it starts; a full roll takes no more.
  void AddRow(const char* name, const char* role, const char* logo);
  void AddHeading(const char* text);

  int RowCount() const { return m_rowCount; }
  float ScrollOffset() const { return m_offset; }
  // The row's name text (for the tests), or null.
  uiWnd* RowName(int row) const { return row >= 0 && row < m_rowCount ? m_rows[row].name : nullptr; }

 private:
  struct Row {
    uiWnd* picture = nullptr;
    uiWnd* name = nullptr;
    uiWnd* role = nullptr;
    int y = 0;
    int pictureHeight = 0;
  };
  void Start();
  void PlaceRows();
  int PanelWidth() const;

  uiWnd* m_ok = nullptr;
  uiWnd* m_panel = nullptr;
  uiWnd* m_logo = nullptr;
  int m_rowCount = 0;
  Row m_rows[kMaxRows];
  int m_next = 0;
  float m_offset = 0.0f;
  double m_last = 0.0;
  bool m_double = false;
};
