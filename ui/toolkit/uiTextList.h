/*
 * Declares a uiWnd control holding rows of text, each paired with an integer, and the index of one
 * current row. Its style word packs an alignment field, an arrow-kind field and single-bit
 * options; Kind() reads the arrow field. The value rectangle and the two arrow hit areas are
 * handed out by reference, so a caller sees later changes through the same reference. The stepping
 * limits and last direction are public, so a write to them passes no check against the row count.
 */
#pragma once
// The value selector: a label, one value out of an ordered list of texts, and
// a previous and a next arrow (drawn triangles, the control's bitmaps or two
// picture buttons) stepping between the lowest and highest index.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/uiWnd.h"

class uiPictureButton;

constexpr uint32_t UI_TLS_ALIGNMASK = 0x3;
constexpr uint32_t UI_TLS_RELAYOUT = 0x4;
constexpr uint32_t UI_TLS_FITWIDEST = 0x8;
// A three-bit field, not separate flags: UI_TLS_BITMAPS is 0x10 and 0x20 together, so mask first
// and compare for equality.
constexpr uint32_t UI_TLS_KINDMASK = 0x70;
constexpr uint32_t UI_TLS_NOARROWS = 0x10;
constexpr uint32_t UI_TLS_TRIANGLES = 0x20;
constexpr uint32_t UI_TLS_BITMAPS = 0x30;
constexpr uint32_t UI_TLS_BUTTONS = 0x40;
constexpr uint32_t UI_TLS_SORTED = 0x100;
constexpr uint32_t UI_TLS_THIRD = 0x200;
constexpr uint32_t UI_TLS_HIDEATEND = 0x400;
constexpr uint32_t UI_TLSX_RIGHTARROW = 0x1000;

class uiTextList : public uiWnd {
 public:
  static constexpr int32_t kPrevId = 100;
  static constexpr int32_t kNextId = 101;

  uiTextList();
  bool Create(geDisplay* display, uiWnd* parent, const geRect* layout, const char* caption, int32_t type,
              uint32_t style, uint32_t exStyle, int32_t id, int32_t userValue) override;
  bool Draw(const geRect* update) override;
  bool SetBitmap(const char* file, const char* folder, const char* archive, int slot) override;
  void ReCalcLayout() override;
  bool OnLButtonDown(uint32_t wParam, uint32_t lParam) override;
  bool OnLButtonUp(uint32_t wParam, uint32_t lParam) override;
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  bool OnSetFocus(uiWnd* previous, bool fromKeyboard) override;
  bool OnKillFocus() override;
  bool Click() override;

  int32_t AddString(const char* text);
  int32_t DeleteString(int32_t index);
  int32_t FindString(const char* text) const;
  int32_t GetCount() const { return (int32_t)m_rows.size(); }
  void ResetContent();
  int32_t SetItemData(int32_t index, int32_t value);
  int32_t GetItemData(int32_t index) const;
  int32_t GetTextWidth(int32_t index) const;
  int32_t SetCurSel(int32_t index);
  // Starts at 0 even while the list is empty, so check it with ValidRow before using it as an
  // index.
  int32_t GetCurSel() const { return m_current; }
  int32_t GetText(int32_t index, char* buffer, int size) const;
  void SetSortStart(int32_t index) { m_sortStart = index; }
  void SetValueColors(uint32_t text, uint32_t background, uint32_t shadow);
  void Next(uint32_t lParam);
  void Prev(uint32_t lParam);

  // Owners set these directly.
  bool m_arrowsDisabled = false;
  int32_t m_lastDirection = 0;
  int32_t m_lowest = 0;
  int32_t m_highest = 0;

  const geRect& GetPrevHit() const { return m_prevHit; }
  // Where the current row's text is drawn: a longer one is cut to it.
  const geRect& GetValueRect() const { return m_value; }
  const geRect& GetNextHit() const { return m_nextHit; }
  // Any non-zero argument selects the next button; both pointers start as null.
  uiPictureButton* GetButton(int next) const { return next ? m_next : m_prev; }

 private:
  struct Row {
    std::string text;
    int32_t value = 0;
  };
  // On an empty list no index passes, not even the initial selection of 0.
  bool ValidRow(int32_t i) const { return i >= 0 && i < GetCount(); }
  uint32_t Kind() const {
    const uint32_t k = m_style & UI_TLS_KINDMASK;
    // An unset field counts as triangles: style 0x100 masks to 0 and gives 0x20, while 0x130 gives
    // 0x30.
    return k == 0 ? UI_TLS_TRIANGLES : k;
  }
  void Tell(uint32_t code, uint32_t lParam);
  bool PassesRepeatChecks(uint32_t wParam);
  int32_t HalfArrow(bool next) const;

  std::vector<Row> m_rows;
  int32_t m_current = 0;
  int32_t m_sortStart = 0;
  geRect m_value{0, 0, 0, 0};
  gePoint m_prevCentre{0, 0};
  gePoint m_nextCentre{0, 0};
  gePoint m_captionAt{0, 0};
  uint32_t m_valueColours[3] = {0xffffffffu, 0xff000000u, 0xff000000u};
  geRect m_prevHit{0, 0, 0, 0};
  geRect m_nextHit{0, 0, 0, 0};
  uiPictureButton* m_prev = nullptr;
  uiPictureButton* m_next = nullptr;
};
