#pragma once

#include <cstdint>

#include "engine/display/geFontHeader.h"

class geFile;
struct gfxRect;

// One bitmap font held in memory: the header, its glyph table and the 8-bit
// coverage bitmap. Measures text; drawing belongs to the device font.
class geFont {
 public:
  geFont();
  virtual ~geFont();

  geFont(const geFont&) = delete;
  geFont& operator=(const geFont&) = delete;

  // 0 when loaded, -1 for a missing or damaged file (the font is left empty).
  virtual int Load(geFile* file, float xScale, float yScale);
  virtual int DrawText(int x, int y, uint32_t colour, uint32_t ignored, const char* text, int ignored2,
                       const gfxRect* clip, int ignored3, int blur);
  virtual int DrawTextWide(int x, int y, uint32_t colour, uint32_t ignored, const uint32_t* text,
                           int ignored2, const gfxRect* clip, int ignored3, int blur);
  virtual int DrawTextVertical(int x, int y, uint32_t colour, uint32_t ignored, const char* text,
                               int ignored2, const gfxRect* clip, int ignored3, int blur);
  virtual int RestoreDeviceObjects();
  virtual int InvalidateDeviceObjects();
  virtual int DeleteDeviceObjects();

  int AddRef();
  int Release();
  int GetTextWidth(const char* text) const;
  char* FitText(char* out, const char* text, int outSize, int maxWidth) const;

  // Width of glyph table entry i (0 when the font is empty).
  int GlyphWidth(int entry) const;
  const char* GetName() const { return m_header ? m_header->name : ""; }
  int GetHeight() const { return m_header ? m_header->height : 0; }
  int GetGlyphCount() const { return m_header ? m_header->glyphCount : 0; }
  bool IsLoaded() const { return m_header != nullptr; }

  geFontHeader* m_header = nullptr;
  uint8_t* m_bitmap = nullptr;
  int m_spacing = 0;
  int m_refCount = 0;
  int m_spaceWidth = 0;
  int m_colourDepth = 16;

 protected:
  void FreeFont();
};
