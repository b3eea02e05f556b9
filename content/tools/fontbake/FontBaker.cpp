#include "content/tools/fontbake/FontBaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

namespace fontbake {

namespace {

constexpr int kFirstCode = 32;
constexpr int kGlyphCount = 224;  // codes 32 to 255

// Codes 128 to 159 hold the Windows Western characters, as 8-bit texts expect.
constexpr uint32_t kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint32_t CodePoint(int code) {
  if (code >= 128 && code < 160) return kHighControls[code - 128];
  if (code == 127) return 0;
  return (uint32_t)code;
}

struct Glyph {
  int width = 0;  // cell width in the strip
  int inkLeft = 0;
  int top = 0;  // row of the ink's top in the cell
  int inkWidth = 0, inkRows = 0;
  std::vector<uint8_t> ink;
};

void Put16(std::vector<uint8_t>& f, size_t at, unsigned v) {
  f[at] = (uint8_t)v;
  f[at + 1] = (uint8_t)(v >> 8);
}

// The glyph's right side bearing as designed (font units), before hinting.
long DesignRightBearing(FT_Face face, FT_UInt index) {
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING)) return 0;
  const FT_Glyph_Metrics& m = face->glyph->metrics;
  return m.horiAdvance - (m.horiBearingX + m.width);
}

}  // namespace

std::vector<uint8_t> Bake(const FontSpec& spec, std::string* error) {
  auto fail = [&](const std::string& text) {
    if (error) *error = text;
    return std::vector<uint8_t>();
  };
  if (spec.layout != 261 && spec.layout != 257) return fail("layout must be 261 or 257");
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) return fail("FreeType does not start");
  FT_Face face;
  if (FT_New_Face(lib, spec.fontFile.c_str(), 0, &face)) {
    FT_Done_FreeType(lib);
    return fail("cannot open " + spec.fontFile);
  }
  FT_Set_Char_Size(face, 0, spec.pointSize * 64, 96, 96);
  const int ascender = (int)((face->size->metrics.ascender + 63) >> 6);
  const int descender = (int)((-face->size->metrics.descender + 63) >> 6);
  const int height = std::max(ascender + descender, 1);
  // The old layout has no spacing field: readers add height / 12 (at least 1) after each glyph.
  const int implied = spec.layout == 257 ? std::max(height / 12, 1) : 0;

  // Anti-aliased faces keep the full (two-axis) hinting of the monochrome
  // target and are then rendered in grey levels: stems land on whole pixels,
  // which keeps small sizes crisp instead of smeared across two columns.
  const FT_Int32 loadFlags = FT_LOAD_TARGET_MONO | (spec.antialias ? 0 : FT_LOAD_MONOCHROME);
  const FT_Render_Mode renderMode = spec.antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
  std::vector<Glyph> glyphs(kGlyphCount);
  for (int i = 0; i < kGlyphCount; ++i) {
    const uint32_t cp = CodePoint(kFirstCode + i);
    Glyph& g = glyphs[(size_t)i];
    const FT_UInt index = cp ? FT_Get_Char_Index(face, cp) : 0;
    if (!cp || (!index && cp != ' ')) continue;  // nothing to draw: a zero-width cell
    const long designRight = DesignRightBearing(face, index);
    if (FT_Load_Glyph(face, index, loadFlags) || FT_Render_Glyph(face->glyph, renderMode)) continue;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    const int advance = (int)((slot->advance.x + 32) >> 6);
    g.inkWidth = (int)bm.width;
    g.inkRows = (int)bm.rows;
    g.inkLeft = std::max(0, (int)slot->bitmap_left);
    g.width = std::max(advance - implied, g.inkLeft + g.inkWidth);
    // The monochrome hinting may round a side bearing the design keeps away to
    // nothing; with the next glyph's left bearing gone too, the two touch ("C"
    // and "u" read as "Qu"). Such a glyph keeps one clear column on its right
    // (the old layout's readers add their own spacing).
    if (implied == 0 && g.inkWidth > 0 && g.inkLeft + g.inkWidth >= g.width && designRight > 0) ++g.width;
    if (g.width < 1) g.width = 1;
    g.top = ascender - slot->bitmap_top;
    g.ink.assign((size_t)g.inkWidth * g.inkRows, 0);
    for (int y = 0; y < g.inkRows; ++y)
      for (int x = 0; x < g.inkWidth; ++x) {
        const uint8_t* row = bm.buffer + (ptrdiff_t)y * bm.pitch;
        uint8_t v;
        if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
          v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        else
          v = row[x];
        g.ink[(size_t)y * g.inkWidth + x] = v;
      }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);

  int stripWidth = 0;
  for (const Glyph& g : glyphs) stripWidth += g.width;
  if (stripWidth > 0xFFFF) return fail("glyph strip wider than 65535 pixels");
  stripWidth = std::max(stripWidth, 1);

  const size_t headerSize = spec.layout == 261 ? 8212 : 1172;
  std::vector<uint8_t> f(headerSize + (size_t)stripWidth * height, 0);
  f[0] = (uint8_t)spec.layout;
  f[1] = (uint8_t)(spec.layout >> 8);
  std::memcpy(&f[4], spec.name.data(), std::min<size_t>(spec.name.size(), 127));
  Put16(f, 132, kGlyphCount);
  Put16(f, 134, kFirstCode);
  Put16(f, 136, (unsigned)height);
  Put16(f, 138, (unsigned)stripWidth);
  const size_t table = spec.layout == 261 ? 144 : 142;
  uint8_t* bitmap = f.data() + headerSize;
  int x = 0;
  for (int i = 0; i < kGlyphCount; ++i) {
    const Glyph& g = glyphs[(size_t)i];
    Put16(f, table + 4 * (size_t)i, (unsigned)x);
    Put16(f, table + 4 * (size_t)i + 2, (unsigned)g.width);
    for (int y = 0; y < g.inkRows; ++y) {
      const int row = g.top + y;
      if (row < 0 || row >= height) continue;
      for (int k = 0; k < g.inkWidth; ++k) {
        const int col = g.inkLeft + k;
        if (col < g.width) bitmap[(size_t)row * stripWidth + x + col] = g.ink[(size_t)y * g.inkWidth + k];
      }
    }
    x += g.width;
  }
  return f;
}

std::vector<Job> StandardFonts(const std::string& fontDir) {
  const std::string dejavu = fontDir + "/dejavu/DejaVuSans.ttf";
  const std::string serif = fontDir + "/liberation/LiberationSerif-Regular.ttf";
  const std::string sans = fontDir + "/liberation/LiberationSans-Regular.ttf";
  const std::string sansBold = fontDir + "/liberation/LiberationSans-Bold.ttf";
  const std::string ui = "art/ui/res.ark/";
  std::vector<Job> jobs;
  auto add = [&](const std::string& name, const std::string& file, int size, bool aa, int layout,
                 const std::string& folder) {
    jobs.push_back({{name, file, size, aa, layout}, folder + name + ".fnt"});
  };
  // The interface's families at every size the dialogs and the font-size preference ask for.
  for (int size = 6; size <= 32; ++size)
    add("Verdana" + std::to_string(size) + "K0_AA", dejavu, size, true, 261, ui);
  for (int size : {36, 42, 48}) add("Verdana" + std::to_string(size) + "K0_AA", dejavu, size, true, 261, ui);
  add("Verdana12K0", dejavu, 12, false, 261, ui);
  for (int size = 8; size <= 36; ++size)
    add("Times New Roman" + std::to_string(size) + "K0_AA", serif, size, true, 261, ui);
  for (int size : {42, 48})
    add("Times New Roman" + std::to_string(size) + "K0_AA", serif, size, true, 261, ui);
  for (int size = 8; size <= 24; ++size)
    add("Arial" + std::to_string(size) + "K0_AA", sans, size, true, 261, ui);
  for (int size : {12, 14, 16, 18, 20, 24, 28, 32}) {
    add("Iskoola Pota" + std::to_string(size) + "K0_AA", sans, size, true, 261, ui);
    add("Iskoola Pota" + std::to_string(size) + "K0_AAB", sansBold, size, true, 261, ui);
  }
  // Small bitmap faces, also the substitutes of small displays.
  for (int size = 5; size <= 8; ++size)
    add("Small Fonts" + std::to_string(size), dejavu, size, false, 261, ui);
  for (int size = 6; size <= 12; ++size) add("Tahoma" + std::to_string(size), dejavu, size, false, 261, ui);
  // The video player's own fonts, in the layout it reads.
  add("Arial11", sans, 11, true, 257, "rh.ark/");
  add("Arial12", sans, 12, true, 257, "rh.ark/");
  return jobs;
}

}  // namespace fontbake
