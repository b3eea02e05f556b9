#pragma once
// The list: an ordered array of rows (a text and a 32-bit item value) drawn as
// text lines or as one picture button per row (a strip alternating between
// even and odd rows), with a selection, a caret and a top row, sorted insertion, an
// optional vertical and horizontal scroll bar, and notifications 13 to 21 and
// 0x300 to the parent.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/uiWnd.h"

class uiPictureButton;
class uiScrollBar;

constexpr uint32_t UI_LBS_KINDMASK = 0x70;
constexpr uint32_t UI_LBS_SORT = 0x100;
constexpr uint32_t UI_LBS_SORTNOCASE = 0x200;
constexpr uint32_t UI_LBS_PAGERANGE = 0x800;
constexpr uint32_t UI_LBS_KEEPBARS = 0x1000;
constexpr uint32_t UI_LBS_KEEPSELECTION = 0x4000;
constexpr uint32_t UI_LBS_HSCROLL = 0x100000;
constexpr uint32_t UI_LBS_VSCROLL = 0x200000;
constexpr uint32_t UI_LBSX_BARS = 0x200;

class uiListBox : public uiWnd {
 public:
  static constexpr int32_t kBarId = 999999;

  uiListBox();
  bool Create(geDisplay* display, uiWnd* parent, const geRect* layout, const char* caption, int32_t type,
              uint32_t style, uint32_t exStyle, int32_t id, int32_t userValue) override;
  bool Draw(const geRect* update) override;
  void ReCalcLayout() override;
  bool OnLButtonDown(uint32_t wParam, uint32_t lParam) override;
  bool OnLButtonUp(uint32_t wParam, uint32_t lParam) override;
  bool OnLButtonDblClk(uint32_t wParam, uint32_t lParam) override;
  bool OnRButtonUp(uint32_t wParam, uint32_t lParam) override;
  bool OnMouseWheel(uint32_t wParam, uint32_t lParam) override;
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  bool OnSetFocus(uiWnd* previous, bool fromKeyboard) override;
  bool OnKillFocus() override;
  bool Click() override;
  bool SetBitmap(const char* file, const char* folder, const char* archive, int slot) override;
  void SetColumnFractions(int count, const float* fractions) override;
  void SetColumns(int count, const int32_t* stops) override;
  void SetTextColor(uint32_t argb) override;
  void SetBkColor(uint32_t argb) override;
  void SetShadowColor(uint32_t argb) override;
  void SetFrameColors(const uint32_t* argb) override;

  int32_t AddString(const char* text);
  int32_t AddStringData(const char* text, int32_t value);
  int32_t DeleteString(int32_t index);
  void ResetContent();
  int32_t GetCount() const { return (int32_t)m_rows.size(); }
  int32_t GetText(int32_t index, char* buffer, int size) const;
  int32_t SetString(int32_t index, const char* text);
  int32_t GetTextWidth(int32_t index) const;
  int32_t SetItemData(int32_t index, int32_t value);
  int32_t GetItemData(int32_t index) const;
  int32_t FindItemData(int32_t value) const;
  int32_t FindStringExact(const char* text) const;
  int32_t SetCurSel(int32_t index);
  int32_t GetCurSel() const { return m_selection; }
  int32_t SetCaretIndex(int32_t index);
  int32_t GetCaretIndex() const { return m_caret; }
  int32_t GetRightClickIndex() const { return m_rightClick; }
  int32_t GetTopIndex() const { return m_top; }
  int32_t GetVisibleRows() const { return m_visibleRows; }
  int32_t GetRowHeight() const { return m_rowHeight; }
  void SetSortStart(int32_t index) { m_sortStart = index; }
  // Where AddString would put the text: its sorted place, or the end of an unsorted list.
  int32_t FindSortPosition(const char* text) const;
  // Up to 32 characters.
  void SetSortKey(const char* key) { m_sortKey = std::string(key ? key : "").substr(0, 32); }
  uiScrollBar* GetVerticalBar() const { return m_vbar; }
  uiScrollBar* GetHorizontalBar() const { return m_hbar; }
  // Picture-button rows (kinds 0x30 and 0x40).
  bool IsButtonKind() const;
  uiPictureButton* GetRowButton(int32_t index) const;
  // The row button loads file, or with none the even- or odd-row strip by the row's parity.
  void SetItemBitmap(int32_t index, const char* file);
  // Every row button to the first one's place with that size (-1 keeps a dimension).
  void SetRowSize(int32_t width, int32_t height);
  // An existing bar becomes the list's: flag 1 vertical (the list grows right), 0 horizontal (down).
  void AttachControl(int flag, uiScrollBar* bar);
  // The rows' screen rectangle: the screen rectangle less the four margins.
  void GetListRect(geRect* out) const;
  void SetTopIndex(int32_t top, int32_t barPosition);
  void SetItemWidth(int32_t width) { m_itemWidth = width; }
  int32_t GetContentWidth() const { return m_contentWidth; }

  // The row a point falls on: a release divides the spacing gap at its middle, a double click at its end.
  int32_t RowFromPoint(gePoint p, bool doubleClick) const;

 private:
  struct Row {
    std::string text;
    int32_t value = 0;
  };
  bool ValidRow(int32_t i) const { return i >= 0 && i < GetCount(); }
  void Tell(uint32_t code, uint32_t lParam);
  void FollowWithTop(int32_t index);
  void SyncBar();
  // The top row once the last row shows at the bottom: where the wheel, the
  // arrows and the bar's end all stop.
  int32_t LastTop() const { return std::max(0, GetCount() - std::max(1, m_visibleRows)); }
  // The vertical bar runs from the first row at the top to LastTop.
  void SetBarRange();
  uiScrollBar* MakeBar(bool vertical);
  void AddRowButton();
  void RelabelButtons();
  void LayoutButtons(int32_t textHeight);
  void PlaceRowButtons();
  // The child a mouse event at p goes to: a bar under it, else the child UpdateHover finds.
  uiWnd* EventChild(gePoint p);
  int32_t ChildNotice(uint32_t code, int32_t index, uint32_t lParam);

  uiScrollBar* m_hbar = nullptr;
  uiScrollBar* m_vbar = nullptr;
  std::vector<Row> m_rows;
  int32_t m_rowHeight = 0;
  int32_t m_visibleRows = 0;
  int32_t m_top = 0;
  int32_t m_selection = -1;
  int32_t m_rightClick = -1;
  int32_t m_sortStart = 0;
  bool m_takesFocus = true;
  int32_t m_caret = -1;
  int32_t m_itemWidth = 0;
  int32_t m_contentWidth = 0;
  std::string m_sortKey;
  std::vector<uiPictureButton*> m_buttons;  // one per row in button kinds, in row order
  char m_evenFile[64] = {};
  char m_oddFile[64] = {};
  char m_bitmapFolder[64] = {};
  char m_bitmapArchive[64] = {};
};
