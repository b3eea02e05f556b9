#pragma once
// The video library's bitmap fonts (".fnt": a 1,172-byte header with the
// glyph table, then height rows of coverage bytes) and their GL form: the
// glyphs packed into an A8L8 atlas and drawn as batches of textured quads.
// Apart from the engine's geFont by design: the engine's fonts have an
// 8,212-byte header and draw through the display, these a header of their own
// and draw through the player's GL output.
//
// Load checks the file against itself: a font of no height, no glyphs or a
// bitmap larger than the file is refused; a glyph whose columns lie outside
// the bitmap is narrowed to what lies inside it (nothing, when it starts
// beyond it), and one wider than the atlas to the atlas.
#include <cstddef>
#include <cstdint>
#include <vector>

class gfxTexture;
class gfxVertexBuffer;
class rhVideoOutputD3D;

class rhFont {
 public:
  static constexpr size_t kHeaderBytes = 1172;
  static constexpr int kFirstCode = 32;
  static constexpr int kMaxGlyphs = 256;  // the table ends at byte 1168
  static constexpr int kMaxHeight = 256;

  rhFont() = default;
  virtual ~rhFont() = default;
  rhFont(const rhFont&) = delete;
  rhFont& operator=(const rhFont&) = delete;

  // 0, or -1 (logged) for a damaged file; a refused font measures nothing.
  virtual int Load(const uint8_t* data, size_t size);
  virtual int DrawText(int, int, uint32_t, int, const char*) { return 0; }

  // One line's width in pixels.
  int GetTextWidth(const char* text) const;
  void SetFixedDigits(bool fixed, bool lettersAndDigitsOnly) {
    m_FixedDigits = fixed;
    m_LettersDigitsOnly = lettersAndDigitsOnly;
  }
  bool Loaded() const { return m_Height > 0; }
  int Height() const { return m_Height; }
  int Spacing() const { return m_Spacing; }
  int SpaceWidth() const { return m_SpaceWidth; }
  int GlyphCount() const { return m_GlyphCount; }
  int FirstPacked() const { return m_FirstPacked; }
  int BitmapWidth() const { return m_BitmapWidth; }
  // The glyph of c (after the bounds), or false when c has none.
  bool Glyph(int c, int* column, int* width) const;
  const std::vector<uint8_t>& Bitmap() const { return m_Bitmap; }

 protected:
  // The character a text's character is measured and drawn as.
  int Shown(unsigned char c) const;

  std::vector<uint8_t> m_Header;
  std::vector<uint8_t> m_Bitmap;
  int m_GlyphCount = 0, m_FirstPacked = 0, m_Height = 0, m_BitmapWidth = 0;
  std::vector<uint16_t> m_Columns, m_Widths;  // bounded, by code - 32
  int m_Spacing = 0, m_SpaceWidth = 0;
  bool m_FixedDigits = false, m_LettersDigitsOnly = false;
};

class rhFontD3D : public rhFont {
 public:
  static constexpr int kBatchVertices = 640;
  static constexpr int kVertexBytes = 24;
  static constexpr int kMaxAtlasHeight = 4096;

  explicit rhFontD3D(rhVideoOutputD3D* output = nullptr) : m_Output(output) {}
  ~rhFontD3D() override;

  // The base's load, then the atlas in memory; the device objects are made
  // by the first draw (on the drawing thread). -1 for a damaged file or one
  // whose atlas would pass kMaxAtlasHeight.
  int Load(const uint8_t* data, size_t size) override;
  // Draws the text with its top-left at (x, y) in the output's current
  // transform: 0, E_FAIL without a device, or the device's error.
  int DrawText(int x, int y, uint32_t colour, int reserved, const char* text) override;
  // Releases the device objects (a reset); the next draw makes them again.
  void ReleaseDeviceObjects();

  int AtlasWidth() const { return m_AtlasWidth; }
  int AtlasHeight() const { return m_AtlasHeight; }
  const std::vector<uint8_t>& AtlasPixels() const { return m_Atlas; }
  // left, top, right, bottom texture coordinates of c's cell.
  const float* Rect(int c) const { return &m_Rects[size_t(c - kFirstCode) * 4]; }
  // The width of the quad c draws (0 without a glyph).
  float QuadWidth(int c) const;

 private:
  bool MakeDeviceObjects();

  rhVideoOutputD3D* m_Output;
  float m_TextureScale = 1.0f;
  int m_LineHeight = 0;
  std::vector<uint8_t> m_Atlas;
  gfxTexture* m_AtlasTexture = nullptr;
  gfxVertexBuffer* m_Vertices = nullptr;
  int m_AtlasWidth = 0, m_AtlasHeight = 0;
  std::vector<float> m_Rects;
};
