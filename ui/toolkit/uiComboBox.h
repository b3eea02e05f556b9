#pragma once
// The drop-down choice: a face showing the selected row of an owned list box,
// a drop button, and the list opening below or above the face, shortened row
// by row until it fits the display.
#include <cstdint>

#include "ui/toolkit/uiWnd.h"

class uiButton;
class uiListBox;

class uiComboBox : public uiWnd {
 public:
  static constexpr int32_t kButtonId = 101;
  static constexpr int32_t kListId = 102;

  uiComboBox();
  bool Create(geDisplay* display, uiWnd* parent, const geRect* layout, const char* caption, int32_t type,
              uint32_t style, uint32_t exStyle, int32_t id, int32_t userValue) override;
  bool Draw(const geRect* update) override;
  bool SetFont(geFont* font) override;
  void SetMargins(int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t spacing) override;
  // Colours, shadows and frames are kept and passed on to the button and the list.
  void SetTextColor(uint32_t argb) override;
  void SetBkColor(uint32_t argb) override;
  void SetShadowColor(uint32_t argb) override;
  void SetShadowOffset(int32_t x, int32_t y) override;
  void SetShadowMode(int32_t mode) override;
  void SetFrameColors(const uint32_t* argb) override;
  // Slots 0 and 1 are the face's; the others the list's (row strips, bars).
  bool SetBitmap(const char* file, const char* folder, const char* archive, int slot) override;
  void SetColumns(int count, const int32_t* stops) override;
  void ReCalcLayout() override;
  bool OnLButtonDown(uint32_t wParam, uint32_t lParam) override;
  bool OnLButtonUp(uint32_t wParam, uint32_t lParam) override;
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  bool OnSetFocus(uiWnd* previous, bool fromKeyboard) override;
  bool OnKillFocus() override { return true; }
  bool Click() override;
  virtual void CloseUp();

  int32_t AddString(const char* text);
  int32_t GetCount() const;
  int32_t ResetContent();
  int32_t SetItemData(int32_t index, int32_t value);
  int32_t GetItemData(int32_t index) const;
  int32_t GetItemHeight() const;
  int32_t SetCurSel(int32_t index);
  int32_t GetCurSel() const;
  int32_t GetLBText(int32_t index, char* buffer, int size) const;
  void SetSortStart(int32_t index);
  // The list's sorted-insertion position for the text; -1 without a list.
  int32_t FindSortPosition(const char* text) const;

  bool IsDropped() const { return m_dropped; }
  uiListBox* GetList() const { return m_list; }
  const geRect& GetFaceRect() const { return m_face; }
  // Where the face's text starts (x) and the span its height centres in (y, bottom).
  const geRect& GetFaceTextSpan() const { return m_textSpan; }
  int32_t m_visibleRows = 10;

 private:
  void Tell(uint32_t code, uint32_t lParam);
  void Close();

  uiListBox* m_list = nullptr;
  uiButton* m_button = nullptr;
  void PlaceFaceText();
  // Height of a caption or row text as drawn (the font's height when there is none).
  int32_t TextHeightOf(const char* text) const;

  geRect m_face{0, 0, 0, 0};
  geRect m_textSpan{0, 0, 0, 0};  // left, top and bottom used
  bool m_dropped = false;
};
