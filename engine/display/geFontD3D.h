#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/geFont.h"

class geDisplayD3D;
class gfxTexture;
class gfxVertexBuffer;

// A bitmap font drawn on the device: the glyphs packed into an atlas texture
// and drawn as textured quads through the soft-text effect, sharp or blurred.
class geFontD3D : public geFont {
 public:
  static constexpr int kVertexStride = 28;
  static constexpr int kVertexCount = 1536;
  static constexpr int kBatchLimit = 1530;

  explicit geFontD3D(geDisplayD3D* display);
  ~geFontD3D() override;

  int Load(geFile* file, float xScale, float yScale) override;
  int DrawText(int x, int y, uint32_t colour, uint32_t ignored, const char* text, int ignored2,
               const gfxRect* clip, int ignored3, int blur) override;
  int DrawTextWide(int x, int y, uint32_t colour, uint32_t ignored, const uint32_t* text, int ignored2,
                   const gfxRect* clip, int ignored3, int blur) override;
  int DrawTextVertical(int x, int y, uint32_t colour, uint32_t ignored, const char* text, int ignored2,
                       const gfxRect* clip, int ignored3, int blur) override;
  int RestoreDeviceObjects() override;
  int InvalidateDeviceObjects() override;
  int DeleteDeviceObjects() override;
  virtual int GetTextExtent(const char* text, int* width, int* height);

  bool ResolveFont();
  int MeasureAtlasHeight(int rowWidth) const;
  static uint32_t ReadChar(int size, const void* pointer);
  int DrawTextShader(int x, int y, uint32_t colour, const void* text, int charSize, const gfxRect* clip,
                     int blur);

  // Atlas rectangle (u0, v0, u1, v1) of a code, or none outside the packed range.
  const float* GlyphRect(uint32_t code) const;
  // Batches drawn by the last DrawTextShader.
  int LastBatchCount() const { return m_lastBatches; }

  geDisplayD3D* m_display;
  gfxTexture* m_texture = nullptr;
  gfxVertexBuffer* m_vertexBuffer = nullptr;
  int m_atlasWidth = 0;
  int m_atlasHeight = 0;
  float m_scale = 1.0f;
  int m_glyphHeight = 0;
  std::vector<float> m_rects;  // four per code from the first code to 31 + glyph count
  uint8_t* m_atlas = nullptr;  // m_atlasPixelWidth x m_atlasPixelHeight coverage bytes
  int m_atlasPixelWidth = 0;
  int m_atlasPixelHeight = 0;
  bool m_shaderModel3 = false;

 private:
  int m_lastBatches = 0;
};
