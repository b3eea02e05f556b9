// The edit box's on-screen keyboard: forty-one push buttons in four rows
// under the field, typing digits, a decimal point, letters with automatic
// capitals, a space and DEL, ending with Done; the current key moves to the nearest key with the
// arrow keys and Enter presses it.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/display/geFont.h"
#include "ui/toolkit/uiButton.h"
#include "ui/toolkit/uiEditBox.h"

namespace {

// Turns clicks and key presses on the on-screen keyboard into changes at the end of m_text. The
// index of a key decides everything: its caption, its place, the id kFirstKeyId plus index, and
// what KeyCommand does when that id comes back through NotifyMsg. CreateKeys runs once from
// Create, before the first LayoutKeys, and the methods that use m_keys cope with it being null
// until then. Mouse, arrow keys and Enter share m_hover as the current key, and m_keyboardShown
// decides whether the keyboard area counts for layout, hits and repainting.
constexpr uint32_t kKeyStyle = 0x10808000u;
constexpr uint32_t kKeyExStyle = 0x20020u;
constexpr uint32_t kShiftRed = 0xffff0000u;
// The T key keeps its ordinary frame, so SetCapitals can read the normal colours from it.
constexpr int kTKey = 32;

// The letter of a letter key, or 0.
char LetterOf(int index) {
  // Letters run alphabetically in three rows, with the gaps at 21 and 31 left for Done and SHIFT.
  // Index 24 gives 'K' + 2, which is 'M'.
  if (index >= 11 && index <= 20) return (char)('A' + index - 11);
  if (index >= 22 && index <= 30) return (char)('K' + index - 22);
  if (index >= 32 && index <= 38) return (char)('T' + index - 32);
  return 0;
}

// Indexes 0 to 8 give '1' to '9' and 9 gives '0'. That character is not zero, so callers can test
// the result for "no digit".
char DigitOf(int index) { return index < 9 ? (char)('1' + index) : index == 9 ? '0' : 0; }

// A character other than a letter: the digits and the point.
char SignOf(int index) { return index == uiEditBox::KEY_POINT ? '.' : DigitOf(index); }

const char* WordOf(int index) {
  switch (index) {
    case uiEditBox::KEY_DEL:
      return "DEL";
    case uiEditBox::KEY_DONE:
      return "Done";
    case uiEditBox::KEY_SHIFT:
      return "SHIFT";
    case uiEditBox::KEY_SPACE:
      return "SPACE";
  }
  return nullptr;
}

// Skips UTF-8 continuation bytes, so the two bytes C3 A9 count as one character.
int CharCount(const char* s) {
  int n = 0;
  for (; *s; ++s)
    if (((uint8_t)*s & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

// The style must be tested too, since m_keyboardShown starts out true even in a box without keys.
bool uiEditBox::KeyboardOpen() const { return (m_style & UI_ES_KEYBOARD) && m_keyboardShown; }

void uiEditBox::CreateKeys() {
  m_capitalsOff = 0;
  if (!m_keys) m_keys = new uiButton*[kKeyCount]();
  // Only a placeholder; LayoutKeys gives each key its real rectangle.
  const geRect provisional{0, 0, 1 << 12, 1 << 12};
  for (int i = 0; i < kKeyCount; ++i) {
    char caption[8];
    if (const char* word = WordOf(i))
      std::snprintf(caption, sizeof caption, "%s", word);
    else
      std::snprintf(caption, sizeof caption, "%c", LetterOf(i) ? LetterOf(i) : SignOf(i));
    auto* key = new uiButton();
    key->Create(m_display, this, &provisional, caption, UI_TYPE_BUTTON, kKeyStyle, kKeyExStyle,
                kFirstKeyId + i, 0);
    key->SetTextColor(i == KEY_DONE ? 0xffffff00u : 0xffffffffu);
    key->SetBkColor(0xff000000u);
    // The key's style leaves its caption at the corner origin of a plain
    // window, which puts a wide letter over the key's right edge.
    key->SetCaptionCentred(true);
    m_keys[i] = key;
  }
  // Has to follow the loop, as it reads the T key and colours the SHIFT key.
  SetCapitals(true);
}

void uiEditBox::SetCapitals(bool on) {
  // Stored inverted so that KeyCommand can add 32 times this value to a capital to get the small
  // letter.
  m_capitalsOff = on ? 0 : 1;
  if (!m_keys) return;
  uint32_t frame[5];
  m_keys[kTKey]->GetFrameColors(frame);
  if (on) frame[0] = kShiftRed;
  m_keys[KEY_SHIFT]->SetFrameColors(frame);
}

void uiEditBox::LayoutKeys() {
  // With a border of 2, an "M" 12 wide and a font 16 high, a is 5, w 17, h 21, the column step s
  // 18 and the row step r 22. The field becomes 238 wide, and the keyboard starts 5 below it and
  // is 110 high.
  const int32_t a = m_borderWidth / 2 + 2 * m_borderWidth;
  const int32_t mw = m_font ? m_font->GetTextWidth("M") : 0, mh = FontHeight();
  const int32_t w = mw + a, h = mh + a, s = w + w / 16, r = h + w / 16;
  m_field.right = m_field.left + 13 * s + w / 4;
  m_field.bottom = m_field.top + s;
  m_keyboard = geRect{m_field.left, m_field.bottom + h / 4, m_field.right, m_field.bottom + h / 4 + 5 * r};
  // The field and keyboard rectangles are set even while the keys are hidden; only the placing of
  // the keys is skipped.
  if (!m_keys || !m_keyboardShown) return;
  // Measured from the top of the edit box, because the keys are its children.
  const int32_t top = m_keyboard.top - m_screen.top + h / 4;
  auto place = [&](int index, int32_t x, int row, int32_t width) {
    m_keys[index]->SetFont(GetFont());  // the key holds a reference of its own
    m_keys[index]->MoveWindow(x, top + row * r, width, h, false);
  };
  for (int i = 0; i < 10; ++i) place(i, w / 4 + i * s, 0, w);
  place(KEY_DEL, w / 4 + 10 * s, 0, 3 * w);
  for (int i = 0; i < 10; ++i) place(11 + i, w / 4 + i * s, 1, w);
  place(KEY_DONE, w / 4 + 10 * s, 1, 3 * w);
  for (int i = 0; i < 9; ++i) place(22 + i, w / 2 + w / 4 + i * s, 2, w);
  place(KEY_SHIFT, w / 2 + w / 4 + 9 * s, 2, 3 * w + w / 2);
  for (int i = 0; i < 7; ++i) place(32 + i, 2 * w + w / 4 + i * s, 3, w);
  place(KEY_SPACE, 2 * w + w / 4 + 7 * s, 3, 4 * w);
  // The point in the free place at the start of the last row, under "K".
  place(KEY_POINT, w / 2 + w / 4, 3, w);
}

void uiEditBox::ShowKeys(bool show) {
  if (!(m_style & UI_ES_KEYBOARD) || !m_keys) return;
  for (int i = 0; i < kKeyCount; ++i) {
    m_keys[i]->ShowWindow(show ? 5 : 0);
    if (show) m_keys[i]->SetShowFocus(i == 0);
  }
}

void uiEditBox::ShowKeyboard(bool show) {
  // Set before ReCalcLayout, because LayoutKeys places the keys only while the keyboard is shown.
  m_keyboardShown = show;
  ShowKeys(show);
  ReCalcLayout();
}

void uiEditBox::Append(char c) {
  const char piece[2] = {c, 0};
  const int bytes = (int)std::strlen(m_text);
  // The limit counts characters and the buffer counts bytes, so both are checked. A character that
  // does not fit is dropped without a notice.
  if (CharCount(m_text) < m_charLimit && bytes + 1 < kTextBytes) std::memcpy(m_text + bytes, piece, 2);
}

void uiEditBox::KeyCommand(int index, uint32_t lParam) {
  if (index == KEY_DONE) {
    // Finish repaints and tells the parent itself, so the shared ending below is skipped.
    Finish(UI_CODE_EDITDONE, lParam);
    return;
  }
  const char digit = SignOf(index), letter = LetterOf(index);
  if (digit) {
    const char piece[2] = {digit, 0};
    if (FitsWidth(piece)) Append(digit);
  } else if (letter) {
    // With capitals off, 'A' (65) becomes 97, 'a'.
    const char c = (char)(letter + 32 * m_capitalsOff);
    const char piece[2] = {c, 0};
    if (FitsWidth(piece)) {
      Append(c);
      // One capital, then small letters until a space, SHIFT or DEL changes it.
      SetCapitals(false);
    }
  } else if (index == KEY_SPACE) {
    if (FitsWidth(" ")) {
      Append(' ');
      SetCapitals(true);
    }
  } else if (index == KEY_SHIFT) {
    // Passing on the "off" state flips it: 1 turns capitals on, 0 turns them off.
    SetCapitals(m_capitalsOff != 0);
  } else if (index == KEY_DEL) {
    int end = (int)std::strlen(m_text);
    if (end > 0) {
      while (end > 0 && ((uint8_t)m_text[end - 1] & 0xC0) == 0x80) --end;
      // The loop above steps back over continuation bytes, so the cut falls on the lead byte: for
      // 61 C3 A9, end goes from 3 to 2 and the text ends after 61.
      m_text[end > 0 ? end - 1 : 0] = 0;
      // Deleting back to a space starts a word again, so capitals return. An empty text has no
      // last byte to look at and leaves the state alone.
      if (m_text[0]) SetCapitals(m_text[std::strlen(m_text) - 1] == ' ');
    }
  }
  // These keys edit the end of the text wherever the caret was, so the caret follows to the end.
  m_caret = m_length = CharCount(m_text);
  Invalidate(false);
}

bool uiEditBox::KeyMessage(uint32_t wParam, uint32_t lParam) {
  const bool repeat = (wParam & UI_REPEAT_BIT) != 0;
  if (repeat && !(m_exStyle & UI_WSX_REPEATCLICKS)) return false;
  // The real release after a run of repeats is swallowed, or letting go of a held arrow would move
  // one key too far.
  if (!repeat && m_lastReleaseRepeat) {
    m_lastReleaseRepeat = false;
    return false;
  }
  m_lastReleaseRepeat = repeat;
  const uint32_t key = wParam & 0xFF;
  if (key == UI_KEY_ENTER) {
    if (m_hover) m_hover->Click();
  } else if (key == UI_KEY_UP || key == UI_KEY_DOWN || key == UI_KEY_LEFT || key == UI_KEY_RIGHT) {
    MoveKeyFocus(key);
  } else if (key == UI_KEY_DEFAULT_B) {
    // Closes the keyboard with a different code to the parent; the text typed so far stays in
    // m_text.
    Finish(UI_CODE_EDITABANDONED, lParam);
  }
  return true;
}

void uiEditBox::MoveKeyFocus(uint32_t direction) {
  uiWnd* current = m_hover;
  if (!current) return;
  const geRect& c = current->GetRect();
  const int32_t cx = c.left + (c.right - c.left) / 2;
  uiWnd* best = nullptr;
  int32_t bestScore = 0;
  // The score is the distance in the wanted direction plus the offset across it, lowest wins, and
  // on a tie the earlier child stays. With the sizes from the LayoutKeys example, Down from "1"
  // gives "A" 22 and "B" 22 + 18 = 40, so "A" is chosen.
  for (uint32_t i = 0; i < GetChildCount(); ++i) {
    uiWnd* k = GetChild(i);
    if (k == current || !(k->GetStyle() & UI_WS_VISIBLE) || !(k->GetStyle() & 0x10000)) continue;
    const geRect& r = k->GetRect();
    const int32_t kx = r.left + (r.right - r.left) / 2;
    int32_t score;
    if (direction == UI_KEY_UP && r.top < c.top)
      score = (c.top - r.top) + std::abs(cx - kx);
    else if (direction == UI_KEY_DOWN && r.top > c.top)
      score = (r.top - c.top) + std::abs(cx - kx);
    else if (direction == UI_KEY_RIGHT && r.left > c.left)
      score = (r.left - c.left) + std::abs(c.top - r.top);
    else if (direction == UI_KEY_LEFT && r.left < c.left)
      score = (c.left - r.left) + std::abs(c.top - r.top);
    else
      continue;
    if (!best || score < bestScore) best = k, bestScore = score;
  }
  // No key lies that way, so the current one keeps the focus.
  if (!best) return;
  m_hover = best;
  best->OnSetFocus(current, true);
}

bool uiEditBox::PtInWindow(gePoint p) {
  // The keyboard hangs below the window's own rectangle. Without the second test the mouse
  // handlers would reject clicks on its keys.
  if (uiWnd::PtInWindow(p)) return true;
  return KeyboardOpen() && p.x >= m_keyboard.left && p.x <= m_keyboard.right && p.y >= m_keyboard.top &&
         p.y <= m_keyboard.bottom;
}

void uiEditBox::UpdateHover(gePoint p) {
  // Staying on the same visible key changes nothing, so it gets no second focus call.
  if (m_hover && (m_hover->GetStyle() & UI_WS_VISIBLE) && m_hover->PtInWindow(p)) return;
  uiWnd* old = m_hover;
  m_hover = nullptr;
  for (uint32_t i = 0; i < GetChildCount(); ++i) {
    uiWnd* k = GetChild(i);
    if ((k->GetStyle() & UI_WS_VISIBLE) && k->PtInWindow(p)) m_hover = k;
  }
  // The old key is handed to the new one's OnSetFocus; it gets OnKillFocus directly only when no
  // key takes over.
  if (m_hover && m_hover != old)
    m_hover->OnSetFocus(old, false);
  else if (!m_hover && old)
    old->OnKillFocus();
}

bool uiEditBox::Invalidate(bool erase) {
  // The open keyboard reaches outside m_screen, so the area to repaint has to include it.
  m_update = KeyboardOpen() ? UnionRect(m_screen, m_keyboard) : m_screen;
  m_erase = erase;
  if (m_parent) m_parent->InvalidateRect(&m_update, erase);
  return true;
}

bool uiEditBox::InvalidateRect(const geRect* rect, bool erase) {
  m_erase = true;
  // Adds to the pending area instead of replacing it, so several changed keys are repainted
  // together.
  if (rect) m_update = UnionRect(m_update, *rect);
  if (KeyboardOpen()) m_update = UnionRect(m_update, m_keyboard);
  if (m_parent) m_parent->InvalidateRect(&m_update, erase);
  return true;
}
