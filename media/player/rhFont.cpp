/*
 * Reads a bitmap font from memory, measures text with it and draws that text as textured quads in
 * the player's output. The base load checks the header and clamps the glyph table; the rhFontD3D
 * load then packs the glyphs into an atlas held in memory. The first DrawText that has a device
 * copies the atlas to a texture and makes the vertex buffer beside it. A load has to succeed
 * first: until then m_Height is 0, which both measuring and drawing test.
 */
#include "media/player/rhFont.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "media/player/rhVideoOutputD3D.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxTexture.h"
#include "platform/gfx/gfxVertexBuffer.h"

namespace {

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// The smallest power of two not below v: 62 gives 64, 64 stays 64, and 0 gives 1.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

struct GlyphVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(GlyphVertex) == rhFontD3D::kVertexBytes, "glyph vertices are 24 bytes");

}  // namespace

int rhFont::Load(const uint8_t* data, size_t size) {
  m_Height = 0;
  m_Bitmap.clear();
  m_Header.clear();
  auto refuse = [](const char* why) {
    geLogPrintf(g_MessageLogger, 0, 0, "rhFont::Load - damaged font: %s", why);
    return -1;
  };
  if (!data || size < kHeaderBytes) return refuse("shorter than its header");
  const int count = U16(data + 132), first = U16(data + 134), height = U16(data + 136),
            bitmapWidth = U16(data + 138);
  if (count <= 0 || count > kMaxGlyphs) return refuse("glyph count");
  if (height <= 0 || height > kMaxHeight) return refuse("height");
  if (bitmapWidth <= 0) return refuse("bitmap width");
  const size_t bitmapBytes = size_t(height) * size_t(bitmapWidth);
  // The header size is taken from size, already known to be no smaller, so the subtraction cannot
  // wrap.
  if (size - kHeaderBytes < bitmapBytes) return refuse("bitmap larger than the file");
  m_Header.assign(data, data + kHeaderBytes);
  m_Bitmap.assign(data + kHeaderBytes, data + kHeaderBytes + bitmapBytes);
  m_GlyphCount = count;
  // The tables are indexed by code minus 32, so a lower first code is raised to keep the packing
  // loops off negative indices.
  m_FirstPacked = std::max(first, kFirstCode);
  m_BitmapWidth = bitmapWidth;
  // A height of 24 gives 2 pixels of spacing and 8 for a blank; under 12 rows the spacing is still
  // 1.
  m_Spacing = std::max(height / 12, 1);
  m_SpaceWidth = height / 3;
  // A glyph lies inside the bitmap, and its atlas cell fits the widest atlas.
  const int widest = 512 - m_Spacing - 1;
  m_Columns.assign(size_t(count), 0);
  m_Widths.assign(size_t(count), 0);
  for (int i = 0; i < count; ++i) {
    const int column = U16(data + 142 + 4 * i), width = U16(data + 144 + 4 * i);
    if (column >= bitmapWidth) continue;
    m_Columns[size_t(i)] = uint16_t(column);
    // In a bitmap 100 wide, a glyph at column 90 that claims 20 columns is cut to 10. The limit of
    // widest lets the cell, with its spacing and one more pixel, still fit a 512 atlas row.
    m_Widths[size_t(i)] = uint16_t(std::min({width, bitmapWidth - column, widest}));
  }
  m_Height = height;
  return 0;
}

bool rhFont::Glyph(int c, int* column, int* width) const {
  if (m_Height <= 0 || c < kFirstCode || c >= kFirstCode + m_GlyphCount) return false;
  *column = m_Columns[size_t(c - kFirstCode)];
  *width = m_Widths[size_t(c - kFirstCode)];
  return true;
}

int rhFont::Shown(unsigned char c) const {
  // isalnum gets an unsigned char, which keeps codes from 128 up inside its domain.
  if (m_FixedDigits && (!m_LettersDigitsOnly || std::isalnum(c))) return '0';
  return c;
}

int rhFont::GetTextWidth(const char* text) const {
  if (!text || m_Height <= 0) return 0;
  int width = 0;
  for (const char* p = text; *p; ++p) {
    const int c = Shown(static_cast<unsigned char>(*p));
    int column = 0, w = 0;
    if (c == ' ') {
      width += m_SpaceWidth + m_Spacing;
    } else if (Glyph(c, &column, &w)) {
      width += w + m_Spacing;
    }
    // A character the font has no glyph for takes no room.
  }
  return width;
}

// ---- rhFontD3D

rhFontD3D::~rhFontD3D() {
  if (m_Output) m_Output->ForgetFont(this);
  ReleaseDeviceObjects();
}

void rhFontD3D::ReleaseDeviceObjects() {
  if (m_AtlasTexture) m_AtlasTexture->Release();
  if (m_Vertices) m_Vertices->Release();
  m_AtlasTexture = nullptr;
  m_Vertices = nullptr;
}

int rhFontD3D::Load(const uint8_t* data, size_t size) {
  // MakeDeviceObjects keeps an existing pair, so the old texture must go here or the new font
  // would draw from the previous atlas.
  ReleaseDeviceObjects();
  m_Atlas.clear();
  m_Rects.clear();
  m_AtlasWidth = m_AtlasHeight = 0;
  if (rhFont::Load(data, size) != 0) return -1;
  m_TextureScale = 1.0f;
  m_LineHeight = m_Height;
  const int last = kFirstCode + m_GlyphCount - 1;
  // The packed height for an atlas width; 0 when a cell does not fit.
  auto packedHeight = [this, last](int atlasWidth) {
    // Cells run left to right, and one that would pass the edge opens a new row. With a height of
    // 20, three rows start at 0, 21 and 42, and the result is 62.
    int x = 0, y = 0;
    for (int c = m_FirstPacked; c <= last; ++c) {
      const int cell = m_Widths[size_t(c - kFirstCode)] + m_Spacing + 1;
      if (cell > atlasWidth) return 0;
      if (x + cell > atlasWidth) {
        x = 0;
        y += m_Height + 1;
      }
      x += cell;
    }
    return y + m_Height;
  };
  const int h256 = packedHeight(256), h512 = packedHeight(512);
  // The rounded heights decide. With 20-pixel glyphs, six rows at 256 need 125, so 128, and three
  // at 512 need 62, so 64; both areas are 32,768 and the tie goes to 256. h512 cannot be 0,
  // because the base load limited the widths.
  const long area256 = h256 ? 256L * NextPow2(h256) : 0, area512 = 512L * NextPow2(h512);
  m_AtlasWidth = (h256 && area256 <= area512) ? 256 : 512;
  m_AtlasHeight = NextPow2(m_AtlasWidth == 256 ? h256 : h512);
  if (m_AtlasHeight > kMaxAtlasHeight) {
    geLogPrintf(g_MessageLogger, 0, 0, "rhFont::Load - damaged font: atlas of %d rows", m_AtlasHeight);
    // Undoes the base load, which had succeeded, so the refused font neither measures nor draws.
    m_Height = 0;
    m_AtlasWidth = m_AtlasHeight = 0;
    return -1;
  }
  m_Atlas.assign(size_t(m_AtlasWidth) * size_t(m_AtlasHeight), 0);
  // Codes below m_FirstPacked are not packed and keep zero rectangles, so their quads have no
  // width.
  m_Rects.assign(size_t(m_GlyphCount) * 4, 0.0f);
  int x = 0, y = 0;
  // Cell size and wrap rule must match packedHeight, which sized the atlas; otherwise the copies
  // could run past its last row.
  for (int c = m_FirstPacked; c <= last; ++c) {
    const int column = m_Columns[size_t(c - kFirstCode)], width = m_Widths[size_t(c - kFirstCode)];
    const int cell = width + m_Spacing + 1;
    if (x + cell > m_AtlasWidth) {
      x = 0;
      y += m_Height + 1;
    }
    for (int r = 0; r < m_Height; ++r)
      std::memcpy(&m_Atlas[size_t(y + r) * size_t(m_AtlasWidth) + size_t(x)],
                  &m_Bitmap[size_t(r) * size_t(m_BitmapWidth) + size_t(column)], size_t(width));
    float* rect = &m_Rects[size_t(c - kFirstCode) * 4];
    rect[0] = float(x) / float(m_AtlasWidth);
    rect[1] = float(y) / float(m_AtlasHeight);
    // The blank spacing columns belong to the rectangle, so the quad's width is also the pen's
    // advance: a glyph 10 wide with spacing 2 gives 12. The cell's last column stays outside as a
    // gap to the next glyph.
    rect[2] = float(x + width + m_Spacing) / float(m_AtlasWidth);
    rect[3] = float(y + m_Height) / float(m_AtlasHeight);
    x += cell;
  }
  return 0;
}

float rhFontD3D::QuadWidth(int c) const {
  if (c < kFirstCode || c >= kFirstCode + m_GlyphCount || m_Rects.empty()) return 0.0f;
  const float* r = Rect(c);
  return (r[2] - r[0]) * float(m_AtlasWidth) / m_TextureScale;
}

bool rhFontD3D::MakeDeviceObjects() {
  if (m_AtlasTexture && m_Vertices) return true;
  gfxDevice* device = m_Output ? m_Output->Device() : nullptr;
  if (!device || m_Atlas.empty()) return false;
  ReleaseDeviceObjects();
  if (GFX_FAILED(device->CreateVertexBuffer(kBatchVertices * kVertexBytes,
                                            GFXUSAGE_DYNAMIC | GFXUSAGE_WRITEONLY, 0, GFXPOOL_DEFAULT,
                                            &m_Vertices))) {
    m_Vertices = nullptr;
    return false;
  }
  if (GFX_FAILED(device->CreateTexture(uint32_t(m_AtlasWidth), uint32_t(m_AtlasHeight), 1, 0, GFXFMT_A8L8,
                                       GFXPOOL_MANAGED, &m_AtlasTexture))) {
    m_AtlasTexture = nullptr;
    ReleaseDeviceObjects();
    return false;
  }
  gfxLockedRect locked{};
  if (GFX_FAILED(m_AtlasTexture->LockRect(0, &locked, nullptr, 0))) {
    ReleaseDeviceObjects();
    return false;
  }
  for (int r = 0; r < m_AtlasHeight; ++r) {
    // Locked rows lie Pitch bytes apart, which can be more than the two bytes per texel need.
    uint8_t* row = static_cast<uint8_t*>(locked.pBits) + size_t(r) * size_t(locked.Pitch);
    for (int c = 0; c < m_AtlasWidth; ++c) {
      const uint8_t coverage = m_Atlas[size_t(r) * size_t(m_AtlasWidth) + size_t(c)];
      // Luminance is full wherever there is coverage and alpha carries the amount: 0x40 is stored
      // as FF 40.
      row[2 * c] = coverage ? 255 : 0;  // luminance
      row[2 * c + 1] = coverage;        // alpha
    }
  }
  m_AtlasTexture->UnlockRect(0);
  return true;
}

// Moves a pen through the text and gathers six vertices per glyph in the locked buffer. A batch
// that fails to draw does not stop the loop; the last such error is returned at the end.
int rhFontD3D::DrawText(int x0, int y0, uint32_t colour, int, const char* text) {
  if (!m_Output || !m_Output->Device()) return GFXERR_INVALIDCALL;
  if (!text || m_Height <= 0) return 0;
  if (!MakeDeviceObjects()) return GFXERR_INVALIDCALL;
  // The caller's alpha is overridden: 0x00FF8000 draws as 0xFFFF8000.
  colour |= 0xFF000000u;
  const float zeroAdvance = QuadWidth('0');
  const float quadHeight = float(m_Height) / m_TextureScale;
  GlyphVertex* v = nullptr;
  int used = 0;
  GFXRESULT result = GFX_OK;
  auto lock = [&]() {
    void* p = nullptr;
    const GFXRESULT r = m_Vertices->Lock(0, 0, &p, GFXLOCK_DISCARD);
    v = static_cast<GlyphVertex*>(p);
    used = 0;
    return GFX_SUCCEEDED(r) && v;
  };
  auto flush = [&]() {
    // Unlocks before drawing, and also when the batch is empty, as for a text of blanks.
    m_Vertices->Unlock();
    if (used > 0) {
      const int r = m_Output->DrawFontBatch(m_AtlasTexture, m_Vertices, used / 3);
      if (r != 0) result = r;
    }
  };
  if (!lock()) return GFXERR_INVALIDCALL;
  float x = float(x0), y = float(y0);
  for (const char* p = text; *p; ++p) {
    const unsigned char ch = static_cast<unsigned char>(*p);
    if (ch == '\n') {
      x = float(x0);
      y += float(m_LineHeight);
      continue;
    }
    if (ch == ' ') {
      x += float(m_SpaceWidth);
      continue;
    }
    if (ch < kFirstCode || ch >= kFirstCode + m_GlyphCount) continue;  // no glyph: nothing drawn
    const float* r = Rect(ch);
    const float w = QuadWidth(ch);
    // 640 vertices have room for 106 quads (636), so the 107th glyph draws the batch and starts
    // again at 0.
    if (used + 6 > kBatchVertices) {
      flush();
      if (!lock()) return GFXERR_INVALIDCALL;
    }
    // GL's pixel centres lie half a pixel in: quads start on whole pixels.
    const float l = x, t = y, rr = x + w, b = y + quadHeight;
    const GlyphVertex quad[6] = {{l, b, 0, colour, r[0], r[3]},  {l, t, 0, colour, r[0], r[1]},
                                 {rr, b, 0, colour, r[2], r[3]}, {rr, b, 0, colour, r[2], r[3]},
                                 {l, t, 0, colour, r[0], r[1]},  {rr, t, 0, colour, r[2], r[1]}};
    std::memcpy(v + used, quad, sizeof quad);
    used += 6;
    const bool fixed = m_FixedDigits && (!m_LettersDigitsOnly || std::isalnum(ch));
    // In fixed mode the glyph keeps its own quad width and just the pen moves by that of '0', so
    // changing digits stay in place.
    x += fixed ? zeroAdvance : w;
  }
  flush();
  return result;
}
