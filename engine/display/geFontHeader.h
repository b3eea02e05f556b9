#pragma once

#include <cstdint>

// The font file's header in its current layout (version 261), 8,212 bytes,
// little-endian; the 8-bit coverage bitmap follows it in the file.
struct geFontHeader {
  uint32_t version;
  char name[128];
  uint16_t glyphCount;   // codes 32 to 31 + glyphCount are drawable
  uint16_t firstCode;    // first code packed into the atlas
  uint16_t height;       // glyph height, bitmap rows and line height
  uint16_t bitmapWidth;  // bytes per bitmap row
  uint16_t reserved;
  int16_t spacing;
  uint16_t glyphs[1008][2];  // x and width of code 32 + i
  uint8_t tableA[2016];
  uint8_t tableB[2016];
  uint32_t bitmapAddress;  // ignored on reading
};
static_assert(sizeof(geFontHeader) == 8212, "font header is 8,212 bytes in the file");

constexpr uint32_t GE_FONT_VERSION = 261;
constexpr int GE_FONT_MAX_GLYPHS = 1008;
