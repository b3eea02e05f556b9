/*
 * Reads a bitmap font from a file and answers questions about the width of its glyphs and texts.
 * Load takes the version word, reads the current header or converts an older one into the same
 * structure, limits the glyph entries to the bitmap and then reads the bitmap itself. GlyphWidth
 * looks widths up in that header, GetTextWidth adds them up and FitText shortens a text until the
 * sum fits. Before a successful Load there is no header and glyphs measure 0. The drawing and
 * device functions here do nothing and return 0.
 */
#include "engine/display/geFont.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "engine/files/geFile.h"
#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"

namespace {

// Built from single bytes, so the file's low-byte-first order is read correctly on any machine.
uint16_t Rd16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

// The older layouts, converted to the current one in memory.
struct OldLayout {
  // Byte positions within the file's header; a spacingAt of -1 means that the layout stores no
  // spacing.
  int headerSize;
  int nameAt, countAt, firstAt, heightAt, widthAt, reservedAt, spacingAt, glyphsAt;
  int glyphBytes;  // bytes of the glyph table present in the file
};

constexpr OldLayout kV259{2196, 4, 132, 134, 136, 138, 140, 142, 144, 1024};
constexpr OldLayout kV258{1172, 4, 132, 134, 136, 138, 140, 142, 144, 1024};
constexpr OldLayout kV257{1172, 4, 132, 134, 136, 138, 140, -1, 142, 1024};
// This layout has no version word: the name begins at 0, and Load chooses it for any version it
// does not recognise.
constexpr OldLayout kOldest{652, 0, 128, 130, 132, 134, 136, -1, 138, 510};
// Glyph rows: fonts are drawn on screens, never taller than this.
constexpr int kMaxGlyphHeight = 1024;

}  // namespace

geFont::geFont() = default;

geFont::~geFont() { FreeFont(); }

// Clearing the pointers makes a second call harmless; Load, its failure path and the destructor
// all come through here.
void geFont::FreeFont() {
  delete[] m_bitmap;
  m_bitmap = nullptr;
  delete m_header;
  m_header = nullptr;
}

// Returns 0, or -1 on failure. The former font is released first, so it is gone even if the new
// one cannot be loaded. An open file is closed on success and on failure alike.
int geFont::Load(geFile* file, float, float) {
  FreeFont();
  if (!file || !file->IsOpen()) return -1;
  auto damaged = [&](const char* what) {
    geLogPrintf(g_MessageLogger, 0, 0, "geFont::Load - damaged font file %s: %s", file->GetFileName(), what);
    FreeFont();
    file->Close();
    return -1;
  };
  uint8_t word[4];
  if (file->Read(word, 4) != 4) return damaged("no version word");
  const uint32_t version =
      (uint32_t)word[0] | ((uint32_t)word[1] << 8) | ((uint32_t)word[2] << 16) | ((uint32_t)word[3] << 24);
  geFontHeader* h = new (std::nothrow) geFontHeader();
  if (!h) return damaged("out of memory");
  m_header = h;
  // The version word is part of the header, so the header is read again from the start.
  file->Seek(0, 0);
  int tableEntries;
  if (version == GE_FONT_VERSION) {
    // The file's bytes go straight into the structure, so its member layout must match the file
    // format exactly.
    if (file->Read(h, (int)sizeof *h) != (int)sizeof *h) return damaged("header cut short");
    m_spacing = h->spacing;
    tableEntries = GE_FONT_MAX_GLYPHS;
  } else {
    const OldLayout& lay = (version == 259 || version == 260) ? kV259
                           : version == 258                   ? kV258
                           : version == 257                   ? kV257
                                                              : kOldest;
    // Sized for the largest of the older headers; a bigger layout would need a bigger buffer.
    uint8_t scratch[2196] = {};
    if (file->Read(scratch, lay.headerSize) != lay.headerSize) return damaged("header cut short");
    std::memset(h->glyphs, 0, sizeof h->glyphs);
    h->version = &lay == &kOldest ? 256 : version;
    // The extra byte ends a name that fills its 128 bytes without a terminator.
    char name[129] = {};
    std::memcpy(name, scratch + lay.nameAt, 128);
    GE_strcpy_s(h->name, sizeof h->name, name);
    h->glyphCount = Rd16(scratch + lay.countAt);
    h->firstCode = Rd16(scratch + lay.firstAt);
    h->height = Rd16(scratch + lay.heightAt);
    h->bitmapWidth = Rd16(scratch + lay.widthAt);
    h->reserved = Rd16(scratch + lay.reservedAt);
    // Version 257 derives the spacing from the height, at least 1: a height of 30 gives 2. The
    // oldest layout gets 0.
    if (lay.spacingAt >= 0)
      m_spacing = (int16_t)Rd16(scratch + lay.spacingAt);
    else if (&lay == &kV257)
      m_spacing = std::max(h->height / 12, 1);
    else
      m_spacing = 0;
    h->spacing = (int16_t)m_spacing;
    std::memcpy(h->glyphs, scratch + lay.glyphsAt, (size_t)lay.glyphBytes);
    // 1024 bytes make 256 entries; 510 make 127, and the two bytes left over are not counted as an
    // entry.
    tableEntries = lay.glyphBytes / 4;
    const int n = std::min<int>(h->glyphCount, (int)sizeof h->tableA);
    std::memset(h->tableA, 0, (size_t)n);
    std::memset(h->tableB, 0, (size_t)n);
  }
  // Codes past the glyph table would read outside it.
  if (h->glyphCount > tableEntries) {
    geLogPrintf(g_MessageLogger, 0, 0, "geFont::Load - %s: glyph count %d capped at %d", file->GetFileName(),
                h->glyphCount, tableEntries);
    h->glyphCount = (uint16_t)tableEntries;
  }
  // A glyph must lie inside the bitmap's rows.
  for (int i = 0; i < tableEntries; ++i) {
    // In a bitmap 256 wide, a glyph at 250 with width 10 is cut to 6, and one starting at 300 gets
    // width 0.
    const int x = h->glyphs[i][0], w = h->glyphs[i][1];
    if (x + w > h->bitmapWidth) {
      h->glyphs[i][1] = (uint16_t)std::max(0, h->bitmapWidth - x);
    }
  }
  // A bitmap with no rows or no columns, or glyphs taller than any screen, is damage: left alone it
  // would make the device font pack an atlas of the header's choosing.
  if (h->bitmapWidth == 0 || h->height == 0) return damaged("empty bitmap");
  if (h->height > kMaxGlyphHeight) return damaged("implausible glyph height");
  // Spaces take a third of the height instead of a width from the glyph table.
  m_spaceWidth = h->height / 3;
  const size_t bytes = (size_t)h->bitmapWidth * h->height;
  // A damaged header may announce more bitmap than the file holds: check
  // before allocating, so that no size of the header's choosing is trusted.
  const int64_t left = (int64_t)file->Size() - file->Tell();
  if (bytes > (size_t)INT32_MAX || (int64_t)bytes > left) return damaged("bitmap cut short");
  m_bitmap = new (std::nothrow) uint8_t[bytes ? bytes : 1]();
  if (!m_bitmap) return damaged("out of memory");
  if (bytes && file->Read(m_bitmap, (int)bytes) != (int)bytes) return damaged("bitmap cut short");
  file->Close();
  return 0;
}

int geFont::DrawText(int, int, uint32_t, uint32_t, const char*, int, const gfxRect*, int, int) { return 0; }

int geFont::DrawTextWide(int, int, uint32_t, uint32_t, const uint32_t*, int, const gfxRect*, int, int) {
  return 0;
}

int geFont::DrawTextVertical(int, int, uint32_t, uint32_t, const char*, int, const gfxRect*, int, int) {
  return 0;
}

int geFont::RestoreDeviceObjects() { return 0; }

int geFont::InvalidateDeviceObjects() { return 0; }

int geFont::DeleteDeviceObjects() { return 0; }

int geFont::AddRef() { return ++m_refCount; }

// Reaching 0 deletes nothing here, and the count never drops below 0.
int geFont::Release() {
  if (m_refCount > 0) --m_refCount;
  return m_refCount;
}

// The entry is the character code minus 32, so 'A' is entry 33.
int geFont::GlyphWidth(int entry) const {
  if (!m_header || entry < 0 || entry >= GE_FONT_MAX_GLYPHS) return 0;
  return m_header->glyphs[entry][1];
}

int geFont::GetTextWidth(const char* text) const {
  if (!text) return 0;
  int width = 0;
  // Counts bytes, not UTF-8 characters, and gives inline codes no special treatment. Spacing is
  // added after the last character too. Reading bytes as unsigned keeps codes from 128 up
  // positive.
  for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
    if (*p == ' ')
      width += m_spaceWidth;
    else
      width += GlyphWidth((*p - 32) & 0xFF);
    width += m_spacing;
  }
  return width;
}

char* geFont::FitText(char* out, const char* text, int outSize, int maxWidth) const {
  if (!out || outSize <= 0) return out;
  GE_strcpy_s(out, outSize, text ? text : "");
  if (GetTextWidth(out) <= maxWidth) return out;
  const int length = (int)std::strlen(out);
  // Leaves room for two dots and the terminator and drops at least one character: length 10 in a
  // buffer of 12 starts at 8.
  int n = std::min(length, outSize - 3) - 1;
  if (n < 0) n = 0;
  for (;;) {
    if (n + 3 > outSize) n = std::max(outSize - 3, 0);
    out[n] = 0;
    GE_strcat_s(out, outSize, "..");
    // With n at 0 the dots alone are returned, even if they exceed maxWidth.
    if (n == 0 || GetTextWidth(out) <= maxWidth) break;
    --n;
  }
  return out;
}
