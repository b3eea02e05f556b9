#pragma once
// Outside text (names from files or peers) shown in rich-text controls must
// not carry inline codes of its own: the colour code (byte 2 and the eight
// hexadecimal digits after it), the colour reset (3) and the hidden toggle (4).

// Copies text into out (size bytes, always terminated) without those codes.
// A colour code whose digits run short takes only the digits it has. Returns
// the length of the result.
int uiStripInlineCodes(char* out, int size, const char* text);
