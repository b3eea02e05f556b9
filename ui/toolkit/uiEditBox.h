#pragma once
// The one-line text entry: a UTF-8 text of at most 1,023 bytes with a caret
// counted in characters, limits on characters and on drawn width, password
// stars, key or character input and read only.
#include <cstdint>

#include "ui/toolkit/uiWnd.h"

constexpr uint32_t UI_ES_PASSWORD = 0x20;
constexpr uint32_t UI_ES_CHARS = 0x400;
constexpr uint32_t UI_ES_READONLY = 0x800;
constexpr uint32_t UI_ES_KEYBOARD = 0x4000;
constexpr uint32_t UI_ES_NOKEYBOARD = 0x8000;
constexpr uint32_t UI_ES_FRAME = 0x800000;
constexpr uint32_t UI_KEY_BACKSPACE = 8;

class uiEditBox : public uiWnd {
 public:
  static constexpr int kTextBytes = 1024;

  uiEditBox();
  bool Create(geDisplay* display, uiWnd* parent, const geRect* layout, const char* caption, int32_t type,
              uint32_t style, uint32_t exStyle, int32_t id, int32_t userValue) override;
  bool Draw(const geRect* update) override;
  void ReCalcLayout() override;
  bool OnLButtonUp(uint32_t wParam, uint32_t lParam) override;
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  bool OnSetFocus(uiWnd*, bool) override { return true; }
  bool Click() override;

  // A limit above what the text can hold is lowered to it.
  void SetLimitText(int32_t count);
  int32_t GetLimitText() const { return m_charLimit; }
  void SetLimitWidth(int32_t pixels) { m_widthLimit = pixels; }
  void SetText(const char* text);
  int GetText(char* buffer, int size) const;
  const char* Text() const { return m_text; }
  int32_t GetCaret() const { return m_caret; }
  int32_t GetLength() const { return m_length; }
  // The string the field shows: the text or one star per character.
  void ShownText(char* out, int size) const;

  // A Western 8-bit character code as its UTF-8 sequence; returns its length.
  static int EncodeWestern(uint8_t code, char* out);

 private:
  int ByteOf(int32_t charIndex) const;
  bool FitsWidth(const char* piece) const;
  void Insert(uint8_t code, uint32_t keyValue, uint32_t lParam);
  void Backspace(uint32_t lParam);
  void Finish(uint32_t code, uint32_t lParam);
  void Tell(uint32_t code, uint32_t lParam);

  geRect m_field{0, 0, 0, 0};
  int32_t m_charLimit = 16;
  int32_t m_widthLimit = 0;
  char m_text[kTextBytes] = {};
  int32_t m_caret = 0;
  int32_t m_length = 0;
};
