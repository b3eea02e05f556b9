#pragma once
// A text control: titles, labels, message bodies with inline colour codes,
// tables on column stops and scrolling texts. Takes no input of its own.
#include "ui/toolkit/uiWnd.h"

// Style bits of the text control.
constexpr uint32_t UI_TS_ALIGNMASK = 0x3;
constexpr uint32_t UI_TS_CENTER = 0x1;
constexpr uint32_t UI_TS_RIGHT = 0x2;
constexpr uint32_t UI_TS_SINGLELINE = 0xC;
constexpr uint32_t UI_TS_VCENTER = 0x200;
constexpr uint32_t UI_TS_AUTOWIDTH = 0x400;
constexpr uint32_t UI_WSX_TEXTOPTION = 0x01000000u;

class uiText : public uiWnd {
 public:
  uiText();
  bool Create(geDisplay* display, uiWnd* parent, const geRect* layout, const char* caption, int32_t type,
              uint32_t style, uint32_t exStyle, int32_t id, int32_t userValue) override;
  bool Draw(const geRect* update) override;
  bool InvalidateRect(const geRect* rect, bool erase) override;
  void ReCalcLayout() override;
  virtual void SetTextOffset(int32_t pixels);

  const geRect& GetTextRect() const { return m_textRect; }
  int32_t GetTextOffset() const { return m_textOffset; }

 protected:
  geRect m_textRect{0, 0, 0, 0};
  int32_t m_textOffset = 0;
  int32_t m_textWidth = 0;
};
