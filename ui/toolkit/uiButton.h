#pragma once
// The drawn button: a push button with a caption, an arrow button, a check box
// or a radio button, drawn from the window's colours and frame shades.
#include "ui/toolkit/uiWnd.h"

constexpr uint32_t UI_BS_CHECKBOX = 0x2;
constexpr uint32_t UI_BS_RADIO = 0x4;
constexpr uint32_t UI_BS_AUTOWIDTH = 0x20;
constexpr uint32_t UI_BS_XMASK = 0x300;
constexpr uint32_t UI_BS_LEFT = 0x100;
constexpr uint32_t UI_BS_RIGHT = 0x200;
constexpr uint32_t UI_BS_HCENTER = 0x300;
constexpr uint32_t UI_BS_YMASK = 0xC00;
constexpr uint32_t UI_BS_TOP = 0x400;
constexpr uint32_t UI_BS_BOTTOM = 0x800;
constexpr uint32_t UI_BS_VCENTER = 0xC00;
constexpr uint32_t UI_BS_FLAT = 0x8000;
constexpr uint32_t UI_BS_TAKESKEYS = 0x10000;
constexpr uint32_t UI_BSX_ARROWMASK = 0xF;
constexpr uint32_t UI_BSX_FLATFRAME = 0x20000;

class uiButton : public uiWnd {
 public:
  uiButton();
  bool Create(geDisplay* display, uiWnd* parent, const geRect* layout, const char* caption, int32_t type,
              uint32_t style, uint32_t exStyle, int32_t id, int32_t userValue) override;
  void ReCalcLayout() override;
  bool Draw(const geRect* update) override;
  bool OnMouseMove(uint32_t wParam, uint32_t lParam) override;
  bool OnLButtonDown(uint32_t wParam, uint32_t lParam) override;
  bool OnLButtonUp(uint32_t wParam, uint32_t lParam) override;
  bool OnRButtonDown(uint32_t wParam, uint32_t lParam) override;
  bool OnRButtonUp(uint32_t wParam, uint32_t lParam) override;
  bool Click() override;
  bool OnKillFocus() override;

  int32_t GetState() const { return m_state; }
  void SetState(int32_t state) { m_state = state; }
  const geRect& GetFaceRect() const { return m_face; }
  bool IsCheckable() const { return (m_style & (UI_BS_CHECKBOX | UI_BS_RADIO)) != 0; }
  // A push button whose style leaves the caption at the window base's text
  // origin centres it both ways instead (the on-screen keyboard's keys).
  void SetCaptionCentred(bool centred);

 protected:
  void DrawButtonCaption(int32_t x, int32_t y, uint32_t colour, uint32_t background);
  void Flip();

  int32_t m_state = 0;
  geRect m_face{0, 0, 0, 0};
  bool m_captionCentred = false;
};
