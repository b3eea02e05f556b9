// Edit box: typing, Backspace and caret over whole UTF-8 characters, the
// limits, finishing, and drawing with the field scrolled to the caret.
#include "ui/toolkit/uiEditBox.h"

#include <algorithm>
#include <cstring>

#include "engine/display/geDisplay.h"
#include "engine/display/geFont.h"
#include "engine/log/geMessageLogger.h"
#include "engine/strings/geUtf8.h"
#include "ui/toolkit/uiButton.h"

namespace {
// The Western 8-bit codes 0x80 to 0x9F that are not the same code point.
constexpr uint16_t kWestern80[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                     0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

int CountChars(const char* s) {
  int n = 0;
  for (; *s; ++s)
    if (((uint8_t)*s & 0xC0) != 0x80) ++n;
  return n;
}

// Key codes that produce a character in key mode: space, digits and letters.
// Navigation and function keys share codes with punctuation and never type;
// a key the frame translated (the key in the high word, another character in
// the low one: small letters, punctuation) types its character.
bool TypesACharacter(uint32_t key) {
  return key == ' ' || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
}
}  // namespace

uiEditBox::uiEditBox() = default;

uiEditBox::~uiEditBox() { delete[] m_keys; }

int uiEditBox::EncodeWestern(uint8_t code, char* out) {
  const uint32_t cp = code >= 0x80 && code < 0xA0 ? kWestern80[code - 0x80] : code;
  return geCodePointToUtf8(out, cp);
}

bool uiEditBox::Create(geDisplay* display, uiWnd* parent, const geRect* layout, const char* caption,
                       int32_t type, uint32_t style, uint32_t exStyle, int32_t id, int32_t userValue) {
  if (!uiWnd::Create(display, parent, layout, caption, type, style | 0x10000, exStyle | 0x10000, id,
                     userValue))
    return false;
  if (!(m_style & (UI_ES_KEYBOARD | UI_ES_NOKEYBOARD))) m_style |= UI_ES_KEYBOARD;
  if (m_style & UI_ES_KEYBOARD) CreateKeys();
  m_keysCreated = true;
  ReCalcLayout();
  return true;
}

void uiEditBox::ReCalcLayout() {
  uiWnd::ReCalcLayout();
  m_field = m_screen;
  if (m_style & UI_ES_KEYBOARD) LayoutKeys();
}

void uiEditBox::SetLimitText(int32_t count) { m_charLimit = std::clamp(count, 0, kTextBytes - 1); }

void uiEditBox::SetText(const char* text) {
  std::strncpy(m_text, text ? text : "", kTextBytes - 1);
  m_text[kTextBytes - 1] = 0;
  // Never leave half a character at the cut.
  const int end = (int)std::strlen(m_text);
  int lead = end;
  while (lead > 0 && ((uint8_t)m_text[lead - 1] & 0xC0) == 0x80) --lead;
  if (lead > 0 && lead - 1 + geUtf8SeqLen(m_text + lead - 1) > end) m_text[lead - 1] = 0;
  m_caret = m_length = CountChars(m_text);
}

int uiEditBox::GetText(char* buffer, int size) const {
  if (!buffer || size <= 0) return 0;
  const int n = std::min((int)std::strlen(m_text), size - 1);
  std::memcpy(buffer, m_text, (size_t)n);
  buffer[n] = 0;
  return n;
}

int uiEditBox::ByteOf(int32_t charIndex) const {
  int i = 0;
  for (int32_t c = 0; c < charIndex && m_text[i]; ++c) {
    ++i;
    while (((uint8_t)m_text[i] & 0xC0) == 0x80) ++i;
  }
  return i;
}

bool uiEditBox::FitsWidth(const char* piece) const {
  if (m_widthLimit <= 0) return true;
  char shown[kTextBytes * 3];
  ShownText(shown, sizeof shown);
  if (m_style & UI_ES_PASSWORD)
    std::strncat(shown, "*", sizeof shown - std::strlen(shown) - 1);
  else
    std::strncat(shown, piece, sizeof shown - std::strlen(shown) - 1);
  return (m_font ? m_font->GetTextWidth(shown) : 0) < m_widthLimit;
}

void uiEditBox::ShownText(char* out, int size) const {
  if (!(m_style & UI_ES_PASSWORD)) {
    std::strncpy(out, m_text, (size_t)size - 1);
    out[size - 1] = 0;
    return;
  }
  const int n = std::min(CountChars(m_text), size - 1);
  std::memset(out, '*', (size_t)n);
  out[n] = 0;
}

void uiEditBox::Tell(uint32_t code, uint32_t lParam) {
  if (m_parent) m_parent->NotifyMsg(WM_COMMAND, uiCommand(code, m_id), lParam);
}

void uiEditBox::Insert(uint32_t code, uint32_t keyValue, uint32_t lParam) {
  char seq[5];
  const int n = !code ? 0 : code <= 0xFF ? EncodeWestern((uint8_t)code, seq) : geCodePointToUtf8(seq, code);
  seq[n] = 0;
  const int bytes = (int)std::strlen(m_text);
  // The sequence and the terminator must fit the text.
  const bool fits = FitsWidth(seq) && m_length < m_charLimit && bytes + n < kTextBytes;
  if (n > 0 && fits) {
    const int at = ByteOf(m_caret);
    std::memmove(m_text + at + n, m_text + at, (size_t)(bytes - at + 1));
    std::memcpy(m_text + at, seq, (size_t)n);
    ++m_caret, ++m_length;
  }
  Invalidate(false);
  if (keyValue != 0) Tell(UI_CODE_KEYHANDLED, lParam);
  // The field is full: the owner says so rather than the character vanishing.
  if (n > 0 && !fits) Tell(UI_CODE_EDITFULL, lParam);
}

void uiEditBox::Backspace(uint32_t lParam) {
  if (m_caret > 0) {
    const int from = ByteOf(m_caret - 1), to = ByteOf(m_caret);
    std::memmove(m_text + from, m_text + to, std::strlen(m_text + to) + 1);
    --m_caret, --m_length;
  }
  Invalidate(false);
  Tell(UI_CODE_KEYHANDLED, lParam);
}

void uiEditBox::Finish(uint32_t code, uint32_t lParam) {
  Invalidate(false);
  if (m_style & UI_ES_KEYBOARD) {
    m_keyboardShown = false;
    ShowKeys(false);
  }
  ReleaseCapture(3);
  Tell(code, lParam);
  ReCalcLayout();
}

bool uiEditBox::Click() {
  if (m_style & UI_ES_KEYBOARD) {
    m_keyboardShown = true;
    ShowKeys(true);
    m_hover = Key(0);
  }
  if (m_parent) m_parent->SetCapture(this, 2);
  Tell(UI_CODE_EDITACTIVATED, 0);
  ReCalcLayout();
  Invalidate(false);
  return true;
}

int32_t uiEditBox::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  // A whole code point's bit 15 is its own, not the repeat mark.
  const bool wholeCharacter = message == WM_CHAR && (wParam & UI_CHAR_CODE_POINT);
  const bool repeat = !wholeCharacter && (wParam & UI_REPEAT_BIT) != 0;
  const bool repeatsOk = !repeat || (m_exStyle & UI_WSX_REPEATCLICKS);
  if (message == WM_COMMAND) {
    // Only the clicks of the on-screen keys; their other notices stay here.
    const int32_t id = (int32_t)(wParam & 0xFFFF);
    if ((wParam >> 16) == UI_CODE_CLICKED && id >= kFirstKeyId && id < kFirstKeyId + kKeyCount && m_keys)
      KeyCommand(id - kFirstKeyId, lParam);
    return 0;
  }
  if (message == WM_KEYUP && (m_style & UI_ES_KEYBOARD)) {
    KeyMessage(wParam, lParam);
    return 0;
  }
  if (message == WM_KEYUP) {
    const uint32_t key = wParam & 0xFF;
    // A key the frame translated to a printable character types it, though the
    // character's code is a navigation key's ("'" is Right, "&" Up, "(" Down).
    const uint32_t pressed = (wParam >> 16) & 0xFF;
    const bool translated = key >= 0x20 && key < 0x7F && pressed && pressed != key;
    if (translated && !(m_style & (UI_ES_CHARS | UI_ES_READONLY)) && (wParam & UI_KEYFLAG_CTRL) == 0) {
      if (repeatsOk) Insert((uint8_t)key, wParam, lParam);
      return 0;
    }
    // Tab and Up (with Shift: backward) and Down hand the focus on; none of them types.
    const bool back = key == UI_KEY_UP || (key == UI_KEY_TAB && (wParam & UI_KEYFLAG_SHIFT));
    if (key == UI_KEY_TAB || key == UI_KEY_UP || key == UI_KEY_DOWN) {
      ReleaseCapture(3);
      if (m_parent)
        m_parent->NotifyMsg(WM_KEYUP, back ? (UI_KEY_TAB | UI_KEYFLAG_SHIFT) : UI_KEY_TAB, lParam);
      return 0;
    }
    if (key == UI_KEY_LEFT || key == UI_KEY_RIGHT) {
      m_caret = key == UI_KEY_LEFT ? std::max(m_caret - 1, 0) : std::min(m_caret + 1, m_length);
      Invalidate(false);
      return 0;
    }
    if ((m_style & (UI_ES_CHARS | UI_ES_READONLY)) || !repeatsOk) return 0;
    if (key == UI_KEY_ENTER)
      Finish(UI_CODE_EDITDONE, lParam);
    else if (key == UI_KEY_BACKSPACE)
      Backspace(lParam);
    // A chord with Ctrl is a command (Ctrl+S opened this very dialog), never a letter.
    else if ((wParam & UI_KEYFLAG_CTRL) == 0 &&
             (TypesACharacter(key) ||
              (key >= 0x20 && key < 0x7F && (wParam >> 16) && ((wParam >> 16) & 0xFF) != key)))
      Insert((uint8_t)key, wParam, lParam);
    return 0;
  }
  if (message == WM_CHAR) {
    if ((m_style & UI_ES_READONLY) || !repeatsOk) return 0;
    if (!(m_style & UI_ES_CHARS)) {
      // Key mode types its characters from the key codes, but no key code
      // stands for an accented letter: those come only as characters.
      const uint32_t cp = uiCharacterOf(wParam);
      if (cp >= 0x80) Insert(cp, wParam, lParam);
      return 0;
    }
    const uint32_t c = uiCharacterOf(wParam);
    if (c == UI_KEY_ENTER)
      Finish(UI_CODE_EDITDONE, lParam);
    else if (c == UI_KEY_BACKSPACE)
      Backspace(lParam);
    else if (c == UI_KEY_TAB) {
    } else if (c < 32)
      geLogPrintf(g_MessageLogger, 0, 0, "uiEditBox::NotifyMsg - ignoring control character");
    else
      Insert(c, wParam, lParam);
  }
  return 0;
}

bool uiEditBox::OnLButtonDown(uint32_t wParam, uint32_t lParam) {
  const gePoint p = PointOf(lParam);
  if (!PtInWindow(p)) return false;
  UpdateHover(p);
  return m_hover ? m_hover->OnLButtonDown(wParam, lParam) : false;
}

bool uiEditBox::OnLButtonUp(uint32_t wParam, uint32_t lParam) {
  const gePoint p = PointOf(lParam);
  if (PtInWindow(p)) {
    UpdateHover(p);
    if (m_hover) {
      m_hover->OnLButtonUp(wParam, lParam);
      return true;
    }
    if (!(m_style & UI_ES_KEYBOARD)) {
      if (!(wParam & UI_REPEAT_BIT)) Click();
      return true;
    }
  }
  // A release away from the open keyboard while it holds the mouse finishes the entry.
  if ((m_style & UI_ES_KEYBOARD) && m_parent && m_parent->GetCaptureWindow() == this) {
    Invalidate(false);
    if (m_keyboardShown) Tell(UI_CODE_EDITDONE, lParam);
    m_keyboardShown = false;
    ShowKeys(false);
    ReCalcLayout();
    ReleaseCapture(3);
  }
  return false;
}

bool uiEditBox::Draw(const geRect* update) {
  if (!(m_style & UI_WS_VISIBLE)) return false;
  if (!m_parent) m_display->BeginScene();
  const geRect area = update ? *update : m_screen;
  auto hits = [&area](const geRect& r) {
    return !(IsRectEmpty(area) || area.right < r.left || area.left > r.right || area.bottom < r.top ||
             area.top > r.bottom);
  };
  const bool meets = hits(m_field);
  if (KeyboardOpen() && hits(m_keyboard)) {
    m_display->FillRect(&m_keyboard, 1, m_bkColour);
    DrawFlatFrame(&m_keyboard);
  }
  const bool focus = m_parent && m_parent->GetKeyFocusWindow() == this;
  if (focus) m_showFocus = true;
  if (meets && m_font) {
    if (!(m_exStyle & UI_WSX_NOBACKGROUND)) m_display->FillRect(&m_field, 1, m_bkColour);
    if (m_exStyle & UI_WSX_TRANSLUCENT) m_display->FillRect(&m_field, 5, m_bkColour);
    uint32_t colour = m_textColour;
    if ((!m_showFocus && !m_bitmaps[1]) || (m_style & UI_ES_READONLY)) colour = ScaleColor(colour, 0.55f);
    if (m_showFocus && m_bitmaps[1]) DrawImage(m_bitmaps[1], m_screen);
    if (m_style & UI_ES_FRAME) DrawFlatFrame(&m_field);
    const int32_t m = m_font->GetTextWidth("M"), h = m_font->GetHeight();
    const int32_t y = m_field.top + (m_field.bottom - m_field.top - h) / 2 + 1;
    int32_t x = m_field.left + m_insets.x + 2 * m_borderWidth;
    const geRect clip = ClientOnScreen();
    TextOptions o;
    o.clip = &clip;
    o.shadow = (m_exStyle & UI_WSX_SHADOW) != 0;
    o.background = m_bkColour;
    if (!m_caption.empty()) {
      x = m_field.left + m_insets.x + 2 * m;
      o.colour = m_textColour;
      DrawTextLine(x, y, m_caption.c_str(), o);
      x += m_font->GetTextWidth(m_caption.c_str()) + 4 * m_borderWidth;
    }
    char shown[kTextBytes];
    ShownText(shown, sizeof shown);
    // Scroll: drop leading characters, at most caret - 4, until the text fits.
    const char* start = shown;
    int dropped = 0;
    const int32_t room = m_field.right - m_field.left;
    while (dropped < m_caret - 4 && dropped < kTextBytes - 1 && *start &&
           room < m_font->GetTextWidth("X") + m_font->GetTextWidth(start)) {
      int i = 0;
      geUtf8NextChar(start, &i);
      start += i;
      ++dropped;
    }
    o.colour = colour;
    DrawTextLine(x, y, start, o);
    if (focus && !(m_style & UI_ES_READONLY)) {
      char before[kTextBytes];
      int bytes = 0;
      for (int c = dropped; c < m_caret && start[bytes]; ++c) geUtf8NextChar(start, &bytes);
      std::memcpy(before, start, (size_t)bytes);
      before[bytes] = 0;
      o.colour = 0xff00ff00u;
      o.shadow = false;
      DrawTextLine(x + m_font->GetTextWidth(before), y, "|", o);
    }
  }
  if (m_style & UI_ES_KEYBOARD) DrawChildren(update);
  if (!m_parent) {
    m_display->RenderScene();
    m_display->EndScene();
  }
  return true;
}
