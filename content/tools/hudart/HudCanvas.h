#pragma once
// A small drawing surface for the heads-up display's pictures: supersampled
// shapes (shaded balls, rounded glass panels, bars), FreeType text with outline
// and shadow, written out as 32-bit pixels.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hudart {

struct Colour {
  float r = 0, g = 0, b = 0, a = 1;
};

class Canvas {
 public:
  Canvas(int width, int height);
  int Width() const { return m_w; }
  int Height() const { return m_h; }

  // Composites a colour over a pixel with a coverage of 0 to 1.
  void Blend(int x, int y, const Colour& c, float coverage);
  // Calls shade(u, v) at 4 x 4 samples per pixel of the box; shade returns the
  // colour and writes its coverage (0 outside the shape).
  void Shape(float x0, float y0, float x1, float y1,
             const std::function<Colour(float x, float y, float* coverage)>& shade);
  // A filled rounded rectangle with a vertical gradient, an edge line and a
  // glass sheen over the upper half.
  void Panel(float x0, float y0, float x1, float y1, float radius, const Colour& top, const Colour& bottom,
             const Colour& edge, float sheen);
  void Fill(const Colour& c);

  // Text in a TrueType font at a pixel size; x, y the top left of the line box.
  // Returns the advance.
  int TextWidth(const std::string& text, int pixelSize, bool bold) const;
  void Text(const std::string& text, float x, float y, int pixelSize, bool bold, const Colour& fill,
            const Colour& outline, float outlineWidth);
  void TextCentred(const std::string& text, float cx, float cy, int pixelSize, bool bold, const Colour& fill,
                   const Colour& outline, float outlineWidth);

  // Bytes blue, green, red, alpha, top row first.
  std::vector<uint8_t> Bgra() const;

  static void SetFontFolder(const std::string& folder);

 private:
  int m_w, m_h;
  std::vector<Colour> m_px;
};

}  // namespace hudart
