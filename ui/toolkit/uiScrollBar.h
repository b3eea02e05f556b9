#pragma once
// The scroll bar: a first arrow, a thumb and a second arrow built from push
// buttons (kind 0x20) or picture buttons (kind 0x40), a scroll record, and a
// WM_HSCROLL / WM_VSCROLL to the parent for every change of position.
#include <cstdint>

#include "ui/toolkit/uiWnd.h"

class uiButton;
class uiPictureButton;

constexpr uint32_t UI_SBS_VERT = 0x1;
constexpr uint32_t UI_SBS_KINDMASK = 0x70;
constexpr uint32_t UI_SBS_KIND_DEFAULT = 0x10;
constexpr uint32_t UI_SBS_KIND_BUTTONS = 0x20;
constexpr uint32_t UI_SBS_KIND_PICTURES = 0x40;
constexpr uint32_t UI_SBS_SHOWVALUE = 0x200;
constexpr uint32_t UI_SBS_NOARROWS = 0x400;
constexpr uint32_t UI_SBS_NOTHUMB = 0x800;
constexpr uint32_t UI_SBSX_LARGEARROWS = 0x200;
constexpr uint32_t UI_SBSX_STRETCH = 0x1000000;

enum uiScrollCode : uint32_t {
  UI_SB_LINEUP = 0,
  UI_SB_LINEDOWN = 1,
  UI_SB_PAGEUP = 2,
  UI_SB_PAGEDOWN = 3,
  UI_SB_THUMBTRACK = 5,
};

struct uiScrollInfo {
  int32_t size = 28;
  int32_t mask = -1;
  int32_t minimum = 0;
  int32_t maximum = 0;
  int32_t page = 10;
  int32_t position = 0;
  int32_t trackPosition = 0;
};

class uiScrollBar : public uiWnd {
 public:
  static constexpr int32_t kArrowOneId = 8000;
  static constexpr int32_t kThumbId = 8001;
  static constexpr int32_t kArrowTwoId = 8002;

  uiScrollBar();
  bool Create(geDisplay* display, uiWnd* parent, const geRect* layout, const char* caption, int32_t type,
              uint32_t style, uint32_t exStyle, int32_t id, int32_t userValue) override;
  bool Draw(const geRect* update) override;
  void SetTextColor(uint32_t argb) override;
  void SetBkColor(uint32_t argb) override;
  void SetShadowColor(uint32_t argb) override;
  void SetShadowOffset(int32_t x, int32_t y) override;
  void SetShadowMode(int32_t mode) override;
  void SetFrameColors(const uint32_t* argb) override;
  bool SetBitmap(const char* file, const char* folder, const char* archive, int slot) override;
  void ReCalcLayout() override;
  bool OnMouseMove(uint32_t wParam, uint32_t lParam) override;
  bool OnLButtonDown(uint32_t wParam, uint32_t lParam) override;
  bool OnLButtonUp(uint32_t wParam, uint32_t lParam) override;
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  bool Click() override { return true; }

  int32_t GetScrollPos() const { return m_info.position; }
  int32_t SetScrollPos(int32_t pos, bool redraw);
  void SetScrollRange(int32_t minimum, int32_t maximum, bool redraw);
  void GetScrollRange(int32_t* minimum, int32_t* maximum) const;
  bool GetScrollInfo(uiScrollInfo* out) const;
  bool SetScrollInfo(const uiScrollInfo* info, bool redraw);
  void EnablePart(int part, int show);
  void CalcArrowSize();
  void PlaceThumb();

  int32_t GetLineStep() const { return m_lineStep; }
  void SetLineStep(int32_t step) { m_lineStep = step; }
  int32_t GetPagingState() const { return m_pagingState; }
  int32_t GetArrowSize() const { return m_arrowSize; }
  const geRect& GetTrackRect() const { return m_track; }
  // Part 0 arrow one, 1 thumb, 2 arrow two, whichever kind built it.
  uiWnd* GetPart(int part) const;
  // Across the bar, how wide a bar of pictures draws: its widest part (0 for
  // the other kinds, which fill the rectangle they are given).
  int32_t PictureThickness() const;

 private:
  uint32_t Kind() const { return m_style & UI_SBS_KINDMASK; }
  int32_t Travel() const;
  void SendScroll(uint32_t code);
  void OnChildCommand(uint32_t wParam, uint32_t lParam);

  bool m_vertical = false;
  uiButton* m_buttons[3] = {};
  uiPictureButton* m_pictures[3] = {};
  geRect m_track{0, 0, 0, 0};
  uiScrollInfo m_info;
  gePoint m_press{0, 0};
  gePoint m_grab{0, 0};
  int32_t m_arrowSize = 0;
  int32_t m_valueBoxWidth = 0;
  int32_t m_arrowFactor = 2;
  int32_t m_pagingState = 0;
  int32_t m_lineStep = 20;
};
