// The display's text operations: measuring, cutting, fraction conversions and
// the layout of texts with inline codes, tab stops, wrapping and centring.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/display/geDisplay.h"
#include "engine/display/geFont.h"
#include "engine/display/geTextRecord.h"
#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"
#include "engine/strings/geUtf8.h"

namespace {

// DrawRichText lays out no more characters than this; the rest of a longer text is dropped.
constexpr int kMaxCodePoints = 1024;
// Longest run handed to the font in one call; the buffer for the log text in DrawRichText is sized
// from it too.
constexpr int kMaxSegment = 1023;

// Width of one measured character: '?' stands for codes the font lacks.
int CharWidth(const geFont* font, uint32_t c) {
  // With 96 glyphs, codes 32 to 127 are measured as they are and 128 counts as '?'. Codes below 32
  // pass this test, but their index turns negative and GlyphWidth answers 0.
  if (c >= 32u + (uint32_t)font->GetGlyphCount()) c = '?';
  return font->GlyphWidth((int)(c - 32));
}

// A given length never reaches past the text's terminator.
int Length(const char* text, int length) {
  // A negative length means the whole string; otherwise strnlen stops at whichever comes first,
  // the length or the terminator.
  return length < 0 ? (int)std::strlen(text) : (int)strnlen(text, (size_t)length);
}

// The Western characters the fonts hold at codes 128 to 159 (0: none).
constexpr uint32_t kWestern[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Turns a Unicode code point into the font's one-byte code. 0x20AC is entry 0 of the table and
// becomes 128, 0x201C is entry 19 and becomes 147. The table's zeros never match, because code
// points below 128 have already returned.
uint32_t FontCode(uint32_t cp) {
  if (cp < 128 || (cp >= 160 && cp < 256)) return cp;
  for (int i = 0; i < 32; ++i)
    if (kWestern[i] == cp) return 128u + (uint32_t)i;
  return '?';
}

// One character at s[i] (n bytes in all): its font code and the bytes it takes.
int DecodeOne(const unsigned char* s, int i, int n, uint32_t* code) {
  const unsigned c = s[i];
  int len = 0;
  uint32_t cp = 0;
  if (c < 0x80) {
    *code = c;
    return 1;
  }
  // The lead byte gives the sequence length and its top bits. C0, C1 and F5 upwards stay out,
  // since they could only start overlong forms or values past the Unicode range.
  if (c >= 0xC2 && c <= 0xDF)
    len = 2, cp = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF)
    len = 3, cp = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4)
    len = 4, cp = c & 0x07;
  // A sequence cut off by the end of the text is refused here, before its missing bytes are read.
  bool ok = len > 0 && i + len <= n;
  for (int k = 1; ok && k < len; ++k) {
    const unsigned b = s[i + k];
    if ((b & 0xC0) != 0x80) ok = false;
    // Each continuation byte adds six bits: E2 82 AC builds 0x2, 0x82 and then 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8 either.
  if (ok && ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || (cp >= 0xD800 && cp <= 0xDFFF) ||
             cp > 0x10FFFF))
    ok = false;
  // A byte that starts no valid sequence stands for itself and takes one byte, so decoding picks
  // up again at the next one. E9 followed by 'a' yields 0xE9 and then 'a'.
  if (!ok) {
    *code = c;
    return 1;
  }
  *code = FontCode(cp);
  return len;
}

// The whole text decoded, with its terminating 0.
std::vector<uint32_t> Decode(const char* text, int length = -1) {
  // A character takes at least one byte, so n + 1 entries are enough for the codes and the 0; the
  // vector then shrinks to what was used. A null text gives just the 0.
  const int n = text ? Length(text, length) : 0;
  std::vector<uint32_t> codes((size_t)n + 1);
  codes.resize((size_t)geDisplay::DecodeText(text, n, codes.data(), n + 1) + 1);
  return codes;
}

}  // namespace

// Writes at most capacity - 1 codes plus a terminating 0 and returns the count without it. If
// given, byteStarts needs room for the same number of entries. The bytes C3 A9 21 give the codes
// E9 and 21 with starts 0, 2 and 3.
int geDisplay::DecodeText(const char* text, int length, uint32_t* out, int capacity, int* byteStarts) {
  if (!out || capacity <= 0) return 0;
  const int n = text ? Length(text, length) : 0;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  int count = 0;
  for (int i = 0; i < n && count < capacity - 1;) {
    uint32_t code = 0;
    const int step = DecodeOne(s, i, n, &code);
    if (byteStarts) byteStarts[count] = i;
    out[count++] = code;
    i += step;
  }
  out[count] = 0;
  // The extra entry lets the last character's bytes be bounded like the others', by the start that
  // follows.
  if (byteStarts) byteStarts[count] = n;
  return count;
}

// The width is read and written: on entry it is the wrap limit, on return the widest line. Height
// is the line count times the font height, and an empty text counts as one line. Inline codes take
// no width.
int geDisplay::MeasureText(geFont* font, const char* text, int* width, int* height, bool wrap) {
  const int wrapWidth = width ? *width : 0;
  int w = 0, lines = 1, widest = 0;
  if (font && text) {
    const std::vector<uint32_t> codes = Decode(text);
    const int n = (int)codes.size() - 1;
    bool hidden = false;
    for (int i = 0; i < n; ++i) {
      const uint32_t c = codes[(size_t)i];
      bool endLine = false;
      if (c == 2) {
        // Together with the loop's own step this passes the code and its eight digits.
        i += 8;
        continue;
      }
      if (c == 4) {
        hidden = !hidden;
        continue;
      }
      // Tested before the hidden state, so a line break inside a hidden span still starts a line.
      if (c == 10) {
        endLine = true;
      } else if (c < 32 || hidden) {
        continue;
      } else {
        w += (c == 32 ? font->m_spaceWidth : CharWidth(font, c)) + font->m_spacing;
        // Wrapping here works by character, not by word, and the one that passes the limit stays
        // on its line. With a limit of 100 and steps of 30, the line closes after four characters
        // and is reported as 120 wide.
        endLine = wrap && w > wrapWidth;
      }
      if (endLine) {
        ++lines;
        widest = std::max(widest, w);
        w = 0;
      }
    }
  }
  widest = std::max(widest, w);
  if (width) *width = widest;
  if (height) *height = lines * (font ? font->GetHeight() : 0);
  return 0;
}

// Follows the same code rules as MeasureText: colour digits, hidden spans and control codes are
// left out, while spaces count.
int geDisplay::CountVisibleChars(const char* text) {
  if (!text) return 0;
  const std::vector<uint32_t> codes = Decode(text);
  int count = 0;
  bool hidden = false;
  const int n = (int)codes.size() - 1;
  for (int i = 0; i < n; ++i) {
    const uint32_t c = codes[(size_t)i];
    if (c == 2)
      i += 8;
    else if (c == 4)
      hidden = !hidden;
    else if (c >= 32 && !hidden)
      ++count;
  }
  return count;
}

// Results are fractions of the view in which 65536 is its full size: 160 pixels of a 640 wide view
// give 16384. The 64-bit product cannot overflow, and a view size of 0 gives 0 instead of a
// division by zero.
void geDisplay::MeasureTextNormalized(geFont* font, const char* text, int* width, int* height) {
  int w = 0, h = 0;
  MeasureText(font, text, &w, &h, false);
  if (width) *width = m_viewWidth ? (int)(65536LL * w / m_viewWidth) : 0;
  if (height) *height = m_viewHeight ? (int)(65536LL * h / m_viewHeight) : 0;
}

geRect* geDisplay::NormalizedToScreenRect(geRect* out, const geRect* r, bool round) {
  if (!out || !r) return out;
  const int64_t W = m_viewWidth, H = m_viewHeight;
  // The size is scaled on its own and added to the left or top edge, so equal sizes give equal
  // pixels wherever the rectangle lies. The orientation is not applied in this form. Here out must
  // not be the same rectangle as r, because left is written before r's width is read.
  if (!round) {
    out->left = (int32_t)(r->left * W >> 16);
    out->right = (int32_t)(out->left + ((int64_t)(r->right - r->left) * W >> 16));
    out->top = (int32_t)(r->top * H >> 16);
    out->bottom = (int32_t)(out->top + ((int64_t)(r->bottom - r->top) * H >> 16));
    return out;
  }
  int64_t l = r->left, t = r->top, rr = r->right, b = r->bottom;
  // Mirrored edges are taken from 0x10000, the full extent, and swapped so that left stays below
  // right. For orientation 2, left 0 and right 0x4000 become 0xC000 and 0x10000.
  switch (m_orientation) {
    case 1:
      l = r->top, rr = r->bottom, t = 0x10000 - r->right, b = 0x10000 - r->left;
      break;
    case 2:
      l = 0x10000 - r->right, rr = 0x10000 - r->left, t = 0x10000 - r->bottom, b = 0x10000 - r->top;
      break;
    case 3:
      l = 0x10000 - r->bottom, rr = 0x10000 - r->top, t = r->left, b = r->right;
      break;
    default:
      break;
  }
  // Adding 0x8000, one half, rounds to the nearest pixel: 100 in a 640 wide view gives 1, where
  // plain shifting would give 0.
  out->left = (int32_t)((l * W + 0x8000) >> 16);
  out->right = (int32_t)((rr * W + 0x8000) >> 16);
  out->top = (int32_t)((t * H + 0x8000) >> 16);
  out->bottom = (int32_t)((b * H + 0x8000) >> 16);
  return out;
}

geRect* geDisplay::ScreenToNormalizedRect(geRect* r) {
  if (!r || m_viewWidth == 0 || m_viewHeight == 0) return r;
  const int64_t W = m_viewWidth, H = m_viewHeight;
  // The rectangle is both input and output, so the four results are complete before any is stored.
  const int64_t left = ((int64_t)r->left << 16) / W, top = ((int64_t)r->top << 16) / H;
  const int64_t right = left + ((int64_t)(r->right - r->left) << 16) / W;
  const int64_t bottom = top + ((int64_t)(r->bottom - r->top) << 16) / H;
  r->left = (int32_t)left;
  r->top = (int32_t)top;
  r->right = (int32_t)right;
  r->bottom = (int32_t)bottom;
  return r;
}

// Shortens the text until it fits maxWidth with dots at its end. The out buffer must hold 256
// bytes. A text that fits is returned as copied.
char* geDisplay::TruncateText(geFont* font, char* out, const char* text, int, int maxWidth, bool oneDot) {
  constexpr int kOut = 256;
  if (!out) return out;
  GE_strcpy_s(out, kOut, text ? text : "");
  // Characters are cut whole: the text is shortened where a character begins.
  uint32_t codes[kOut];
  int starts[kOut];
  const int chars = DecodeText(out, -1, codes, kOut, starts);
  if (text && (int)std::strlen(text) >= kOut && chars > 0)
    out[starts[chars - 1]] = 0;  // the bounded copy may have split the last character
  int w = 0, h = 0;
  MeasureText(font, out, &w, &h, false);
  if (w <= maxWidth) return out;
  const char* dots = oneDot ? "." : "..";
  // The first try gives up two characters for the dots, later ones a further character each:
  // "Hello" becomes "Hel..", "He.." and so on. With nothing left to drop, the dots alone are
  // returned even if they are too wide.
  int keep = chars - 2;
  if (keep < 0) keep = 0;
  for (;;) {
    // The dots overwrite bytes only from the cut onwards, so the part before it is intact for the
    // next, shorter try.
    out[starts[keep]] = 0;
    GE_strcat_s(out, kOut, dots);
    w = 0;
    MeasureText(font, out, &w, &h, false);
    if (keep == 0 || w <= maxWidth) break;
    --keep;
  }
  return out;
}

int geDisplay::DrawText(const geTextRecord* rec) {
  if (!rec || !rec->font || !rec->text) return 0;
  const int length = Length(rec->text, rec->length);
  if (length == 0) return 0;
  geFont* font = rec->font;
  const int fh = font->GetHeight();
  int dx, dy;
  // Offsets are percentages of the font height, truncated to pixels: 10 with a height of 20 gives
  // 2. Without them the shadow falls a ninth of the height to both sides.
  if (rec->shadowOffsets) {
    dx = (int)((double)fh * rec->shadowOffsets[0] / 100.0);
    dy = (int)((double)fh * rec->shadowOffsets[1] / 100.0);
  } else {
    dx = dy = fh / 9;
  }
  uint32_t colour = rec->colour, colour2 = rec->colour2, shadowColour = rec->shadowColour;
  // A fully transparent colour means "opaque": callers pass plain RGB values.
  if ((colour >> 24) == 0) {
    // Only the alpha of the main colour is tested. If it is not zero, the second colour and the
    // shadow colour are used exactly as given.
    colour |= 0xFF000000u;
    colour2 |= 0xFF000000u;
    shadowColour |= 0xCF000000u;
  }
  if (rec->skip) return 0;

  int x = rec->x, y = rec->y;
  int sx = dx, sy = dy;
  // The position is turned into device coordinates, while the shadow offset is a direction and
  // only rotates. For orientation 1 with a height of 480, (10, 20) becomes (20, 469) and the
  // offset (2, 3) becomes (3, -2).
  if (m_orientation != 0) {
    const int W = m_width, H = m_height;
    if (m_orientation == 1) {
      x = rec->y, y = H - rec->x - 1;
      sx = dy, sy = -dx;
    } else if (m_orientation == 2) {
      x = W - rec->x - 1, y = H - rec->y - 1;
      sx = -dx, sy = -dy;
    } else {
      x = W - rec->y - 1, y = rec->x;
      sx = -dy, sy = dx;
    }
  }
  geRect clip{};
  const bool hasClip = rec->clip != nullptr;
  if (hasClip) {
    if (m_orientation != 0)
      RotateRect(&clip, rec->clip);
    else
      clip = *rec->clip;
  }
  // The record's text may go on past its length; the copy ends there with the terminator the font
  // calls rely on.
  const std::string text(rec->text, (size_t)length);

  if (m_orientation == 1 || m_orientation == 3) {
    // Quarter-turned text: the font draws nothing turned in this system.
    if (rec->shadow) {
      // The shadow is drawn before the text so that the text lies over it.
      if (rec->wrap)
        DrawWrappedText(font, x + sx, y + sy, text.c_str(), length, shadowColour, colour2, rec->value,
                        hasClip ? &clip : nullptr, 0, m_orientation == 1);
      else
        font->DrawTextVertical(x + sx, y + sy, shadowColour, colour2, text.c_str(), rec->value,
                               hasClip ? &clip : nullptr, 0, rec->shadowBlur);
    }
    if (rec->wrap)
      return DrawWrappedText(font, x, y, text.c_str(), length, colour, colour2, rec->value,
                             hasClip ? &clip : nullptr, 0, m_orientation == 1);
    return font->DrawTextVertical(x, y, colour, colour2, text.c_str(), rec->value, hasClip ? &clip : nullptr,
                                  0, 0);
  }

  const int eighth = m_orientation == 2 ? 1 : 0;
  const bool rich = rec->wrap || rec->honourCodes;
  // Plain text is decoded like rich text, so what is drawn is what MeasureText measured.
  const std::vector<uint32_t> plain = rich ? std::vector<uint32_t>() : Decode(text.c_str(), length);
  geRect view;
  GetViewRect(&view);
  // Both passes share this call. The shadow pass sets ignoreColours, so inline colour codes are
  // skipped and the shadow keeps a single colour.
  auto draw = [&](int px, int py, uint32_t c, int blur, bool ignoreColours) {
    if (rich)
      DrawRichText(font, px, py, text.c_str(), length, c, colour2, (uint32_t)rec->value,
                   hasClip ? &clip : &view, rec->centre, rec->value, blur, rec->extraSpacing,
                   rec->honourCodes, ignoreColours, rec->wrap, rec->tabStops, rec->tabCount, rec->lastValue);
    else
      font->DrawTextWide(px, py, c, colour2, plain.data(), rec->value, hasClip ? &clip : nullptr, eighth,
                         blur);
  };
  if (rec->shadow) {
    draw(x + sx, y + sy, shadowColour, rec->shadowBlur, true);
    if (hasClip) {
      clip.left -= sx, clip.right -= sx;
      clip.top -= sy, clip.bottom -= sy;
    }
  }
  draw(x, y, colour, 0, false);
  return 0;
}

int geDisplay::DrawTextNormalized(geFont* font, int x, int y, const char* text, int length, uint32_t colour,
                                  uint32_t colour2, uint32_t shadowColour, const int* shadowOffsets,
                                  int value, bool shadow, bool skip, int ignored, const geRect* clip,
                                  bool wrap, bool centre) {
  if (skip) return 0;
  // On a quarter-turned display the caller's horizontal axis runs along the device height, so the
  // two sizes swap here. DrawText then turns the resulting pixel position. Without a turn, x =
  // 0x8000 on a width of 640 gives 320.
  const bool turned = m_orientation == 1 || m_orientation == 3;
  geTextRecord rec;
  rec.font = font;
  rec.x = (int)((int64_t)x * (turned ? m_height : m_width) >> 16);
  rec.y = (int)((int64_t)y * (turned ? m_width : m_height) >> 16);
  rec.text = text;
  rec.length = length;
  rec.colour = colour;
  rec.colour2 = colour2;
  rec.shadowColour = shadowColour;
  rec.shadowOffsets = shadowOffsets;
  rec.value = value;
  rec.shadow = shadow;
  rec.ignored = ignored;
  rec.clip = clip;
  rec.wrap = wrap;
  rec.centre = centre;
  return DrawText(&rec);
}

int geDisplay::DrawRichText(geFont* font, int x, int y, const char* text, int length, uint32_t colour,
                            uint32_t value1, uint32_t value2, const geRect* clipIn, bool centre, int value3,
                            int blur, int extraSpacing, bool honourCodes, bool ignoreColourCodes, bool wrap,
                            const int* tabStops, int tabCount, int lastValue) {
  if (!font || !text) return 0;
  geRect view;
  GetViewRect(&view);
  const geRect clip = clipIn ? *clipIn : view;
  std::vector<uint32_t> cps(kMaxCodePoints + 1);
  const int n = DecodeText(text, Length(text, length), cps.data(), kMaxCodePoints + 1);
  if (n <= 0) return 0;
  (void)value3;
  (void)lastValue;

  const int W = clip.right - clip.left;
  const int fh = font->GetHeight();
  // Extra spacing counts in tenths of the font height: height 20, spacing 1 and extraSpacing 5
  // give 20 + 1 + 10 = 31 pixels from line to line.
  const int advance = fh + font->m_spacing + (int)(extraSpacing * 0.1 * fh);
  const int spaceAdvance = font->m_spaceWidth + font->m_spacing;
  // Centred text is laid out twice: once to learn each line's width, then drawn.
  std::vector<int> lineWidths;
  // Measuring and drawing share this walk so that both break lines at the same places. Each turn
  // of the outer loop gathers one segment, a run with one colour and one starting point, then
  // records its width or draws it. The line width carries over from segment to segment and returns
  // to 0 at a line end.
  auto run = [&](std::vector<int>* widths) {
    int line = 0;
    int penX = x, lineY = y;
    uint32_t current = colour, next = colour;
    int tab = 0, lineWidth = 0;
    bool hidden = false;
    int pos = 0;
    std::vector<uint32_t> seg;
    seg.reserve(kMaxSegment + 1);

    while (pos < n) {
      seg.clear();
      // These remember the latest space of the segment: the position after it, the line width
      // before it and the segment's length with it.
      int breakPos = -1, breakWidth = 0;
      size_t breakLen = 0;
      bool endsLine = false, textEnds = false;
      while (pos < n) {
        uint32_t c = cps[(size_t)pos];
        if (honourCodes && c == 9) {
          // Hidden spans are neither measured nor drawn, tabs included.
          if (hidden || !tabStops || tab >= tabCount) {
            ++pos;
            continue;
          }
          // The line jumps to the stop, measured from x, and the segment ends so that the text
          // after the tab gets its own starting point. With a stop at 100 and a line width of 40,
          // the next segment starts at x + 100.
          if (lineWidth < tabStops[tab]) {
            ++pos;
            lineWidth = tabStops[tab++];
            break;
          }
          // Past the stop: a space stands in for the tab, wrapping and
          // breaking like any other.
          c = ' ';
        }
        if (honourCodes && c < 32) {
          if (c == 2) {
            if (pos + 8 >= n) {  // the digits run past the end: the text ends here
              pos = n;
              textEnds = true;
              break;
            }
            char digits[9];
            for (int k = 0; k < 8; ++k) digits[k] = (char)(cps[(size_t)(pos + 1 + k)] & 0xFF);
            digits[8] = 0;
            const uint32_t parsed = geParseHex(digits, 8);
            // The digits are passed before the colour is considered, so a pass that ignores
            // colours does not draw them as text.
            pos += 9;
            if (!ignoreColourCodes) {
              if (seg.empty()) {
                current = parsed;
              } else {
                // Characters gathered so far belong to the old colour; the new one waits until
                // they are drawn.
                next = parsed;
                break;
              }
            }
            continue;
          }
          if (c == 3) {
            ++pos;
            if (!ignoreColourCodes && !seg.empty()) {
              next = colour;
              break;
            }
            continue;
          }
          // Toggling does not end the segment, so the visible parts on both sides of a hidden span
          // are joined.
          if (c == 4) {
            hidden = !hidden;
            ++pos;
            continue;
          }
          if (c == 10) {
            ++pos;
            endsLine = true;
            tab = 0;
            break;
          }
          ++pos;  // 13 and other codes below 32
          continue;
        }
        if (wrap && c == 10) {
          // A wrapped text breaks its lines where it says so, as it was measured.
          ++pos;
          endsLine = true;
          tab = 0;
          break;
        }
        if (c < 32 || (honourCodes && hidden)) {
          ++pos;
          continue;
        }
        seg.push_back(c);
        ++pos;
        if (c == ' ') {
          // Taken before the space is added, so a line broken here is centred without its trailing
          // space.
          breakWidth = lineWidth;
          lineWidth += spaceAdvance;
          breakPos = pos, breakLen = seg.size();
        } else {
          lineWidth += CharWidth(font, c);
        }
        if (wrap && lineWidth >= W) {
          // With a space to go back to, the line ends there and the word moves down: at a width of
          // 100, "hello" of 50 and a space of 10, the overflow within "world" cuts back to width
          // 50. A lone character wider than the line stays on it, otherwise the loop would never
          // move on.
          if (breakPos >= 0 && breakLen < seg.size()) {
            seg.resize(breakLen);
            pos = breakPos;
            lineWidth = breakWidth;
          } else if (breakPos < 0 && seg.size() > 1) {
            // No break point: the line ends before the character that overflowed.
            seg.pop_back();
            --pos;
            lineWidth -= CharWidth(font, c);
          }
          endsLine = true;
          break;
        }
        // A full segment also ends the line, at its last space if it has one.
        if ((int)seg.size() == kMaxSegment) {
          if (breakPos >= 0 && breakLen < seg.size()) {
            seg.resize(breakLen);
            pos = breakPos;
            lineWidth = breakWidth;
          }
          endsLine = true;
          break;
        }
      }
      if (widths) {
        // Measuring: only the width each line ends with.
        if (endsLine) {
          widths->push_back(lineWidth);
          penX = x;
          lineWidth = 0;
        } else {
          penX = x + lineWidth;
        }
        if (textEnds) break;
        continue;
      }
      // A centred line is placed by its whole width, whatever colour runs it holds.
      const int lineTotal = line < (int)lineWidths.size() ? lineWidths[(size_t)line] : lineWidth;
      // A line of 80 in a width of 200 is moved right by 60; a line wider than the rectangle gets
      // a negative offset.
      const int centreOffset = centre ? (W - lineTotal) / 2 : 0;
      // The font expects a terminated run, so from here on a size of 1 means an empty segment.
      seg.push_back(0);
      if (lineY < clip.top) {
        if (endsLine) {
          lineY += advance;
          if (lineY > clip.bottom) {
            // UTF-8 needs at most four bytes per code, plus the terminator.
            char utf8[4 * kMaxSegment + 1];
            geUcs4ToUtf8(utf8, sizeof utf8, seg.data(), -1);
            geLogPrintf(g_MessageLogger, 0, 0, "clip %s", utf8);
            return;
          }
          ++line;
          penX = x;
          lineWidth = 0;
        } else {
          penX = x + lineWidth;
        }
      } else {
        // The font gets no clip rectangle: clipping here drops whole lines, above through the test
        // on clip.top and below through the one after the line advance.
        if (seg.size() > 1)
          font->DrawTextWide(penX + centreOffset, lineY, current, value1, seg.data(), (int)value2, nullptr, 0,
                             blur);
        current = next;
        if (endsLine) {
          lineY += advance;
          // Tested only after moving down, so the first line at or below the top edge is drawn
          // even if the rectangle is lower than one line.
          if (lineY + fh >= clip.bottom) return;
          ++line;
          penX = x;
          lineWidth = 0;
        } else {
          penX = x + lineWidth;
        }
      }
      if (textEnds) break;
    }
    // The last line has no line end to record it, so its width is added after the loop.
    if (widths) widths->push_back(lineWidth);
    (void)line;
  };
  if (centre) run(&lineWidths);
  run(nullptr);
  return 0;
}

int geDisplay::DrawWrappedText(geFont* font, int x, int y, const char* text, int length, uint32_t colour,
                               uint32_t colour2, int value, const geRect* rect, int flag, int direction) {
  if (!font || !text || !rect) return 0;
  // Words split at ' ' and '\n'; lines filled up to the rectangle's turned extent.
  const std::string all(text, (size_t)Length(text, length));
  // Turned text runs along y and its lines follow each other along x, so the rectangle's height
  // limits the line length.
  const int extent = rect->bottom - rect->top;
  struct Line {
    std::string text;
    int width = 0;
  };
  std::vector<Line> lines(1);
  size_t start = 0;
  // The <= lets an empty text or a trailing separator yield one last empty word; the start then
  // passes the size and the loop ends.
  while (start <= all.size()) {
    size_t end = all.find_first_of(" \n", start);
    if (end == std::string::npos) end = all.size();
    const std::string word = all.substr(start, end - start);
    int w = 0, h = 0;
    MeasureText(font, word.c_str(), &w, &h, false);
    // This refers into the vector, so it must not be used after a push_back.
    Line& line = lines.back();
    const int add = line.text.empty() ? w : w + font->m_spaceWidth + font->m_spacing;
    // Two pixels of overhang are allowed. With an extent of 100, a line of 60, a word of 35 and 9
    // for the space, 104 exceeds 102 and the word starts a new line. A word too long for any line
    // still gets one, since an empty line takes it untested.
    if (!line.text.empty() && line.width + add > extent + 2)
      lines.push_back({word, w});
    else {
      line.text += line.text.empty() ? word : " " + word;
      line.width += add;
    }
    if (end < all.size() && all[end] == '\n') lines.push_back({});
    start = end + 1;
  }
  const int step = direction ? font->GetHeight() : -font->GetHeight();
  int across = x;
  for (const Line& line : lines) {
    // Lines stop once they start more than a font height outside the rectangle, so one that is
    // partly visible at the edge is still passed on.
    if (across < rect->left - font->GetHeight() || across > rect->right + font->GetHeight()) break;
    const int offset = (extent - line.width) / 2;
    font->DrawTextVertical(across, y + offset, colour, colour2, line.text.c_str(), value, rect, flag, 0);
    across += step;
  }
  return 0;
}
