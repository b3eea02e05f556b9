#pragma once
// The one-line text entry: a UTF-8 text of at most 1,023 bytes with a caret
// counted in characters, limits on characters and on drawn width, password
// stars, key or character input and read only, and the 41-key on-screen
// keyboard under the field for play without a physical keyboard.
#include <cstdint>

#include "ui/toolkit/uiWnd.h"

class uiButton;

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

  static constexpr int kKeyCount = 41;
  static constexpr int32_t kFirstKeyId = 1000;
  // KEY_POINT types the decimal point a number needs (a distance in inches).
  enum KeyIndex { KEY_DEL = 10, KEY_DONE = 21, KEY_SHIFT = 31, KEY_SPACE = 39, KEY_POINT = 40 };

  uiEditBox();
  ~uiEditBox() override;
  bool Create(geDisplay* display, uiWnd* parent, const geRect* layout, const char* caption, int32_t type,
              uint32_t style, uint32_t exStyle, int32_t id, int32_t userValue) override;
  bool Draw(const geRect* update) override;
  void ReCalcLayout() override;
  bool Invalidate(bool erase) override;
  bool InvalidateRect(const geRect* rect, bool erase) override;
  bool OnLButtonDown(uint32_t wParam, uint32_t lParam) override;
  bool OnLButtonUp(uint32_t wParam, uint32_t lParam) override;
  bool PtInWindow(gePoint point) override;
  void UpdateHover(gePoint point) override;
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

  // The on-screen keyboard (style UI_ES_KEYBOARD): opened and closed with its keys.
  void ShowKeyboard(bool show);
  // Shows every key with the first one ("1") showing the focus, or hides them all.
  void ShowKeys(bool show);
  // Moves the current key by an arrow key code to the nearest key that way.
  void MoveKeyFocus(uint32_t direction);
  bool KeyboardShown() const { return m_keyboardShown; }
  bool KeysCreated() const { return m_keysCreated; }
  int32_t CapitalsOff() const { return m_capitalsOff; }
  uiButton* Key(int index) const {
    return m_keys && index >= 0 && index < kKeyCount ? m_keys[index] : nullptr;
  }
  const geRect& FieldRect() const { return m_field; }
  const geRect& KeyboardRect() const { return m_keyboard; }

  // A Western 8-bit character code as its UTF-8 sequence; returns its length.
  static int EncodeWestern(uint8_t code, char* out);

 private:
  int ByteOf(int32_t charIndex) const;
  bool FitsWidth(const char* piece) const;
  void Insert(uint8_t code, uint32_t keyValue, uint32_t lParam);
  void Backspace(uint32_t lParam);
  void Finish(uint32_t code, uint32_t lParam);
  void Tell(uint32_t code, uint32_t lParam);
  bool KeyboardOpen() const;
  void CreateKeys();
  void LayoutKeys();
  void KeyCommand(int index, uint32_t lParam);
  bool KeyMessage(uint32_t wParam, uint32_t lParam);
  void Append(char c);
  void SetCapitals(bool on);

  uiButton** m_keys = nullptr;  // owned array; the keys themselves are children
  geRect m_field{0, 0, 0, 0};
  geRect m_keyboard{0, 0, 0, 0};
  bool m_keyboardShown = true;
  bool m_keysCreated = false;
  int32_t m_capitalsOff = 0;
  int32_t m_charLimit = 16;
  int32_t m_widthLimit = 0;
  char m_text[kTextBytes] = {};
  int32_t m_caret = 0;
  int32_t m_length = 0;
};
