#pragma once
// Paints the front end's headline art: the title words of every dialog, the
// header band and logo, the game's logo, and the pool-hall backgrounds the
// menus sit on. Letters come from the system's TrueType faces through
// FreeType; everything else is painted here.
#include <cstdint>
#include <string>
#include <vector>

namespace titleart {

// Straight (not premultiplied) colour, 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

struct Canvas {
  int width = 0, height = 0;
  std::vector<Rgba> px;
  Canvas(int w, int h) : width(w), height(h), px((size_t)w * h) {}
  Rgba& at(int x, int y) { return px[(size_t)y * width + x]; }
  const Rgba& at(int x, int y) const { return px[(size_t)y * width + x]; }
  // Source-over with coverage a in 0..1.
  void Blend(int x, int y, const Rgba& c, float a);
  // Pixels top row first as blue, green, red, alpha bytes.
  std::vector<uint8_t> Bgra() const;
};

// An alpha mask of text set in a face at a pixel size, with its ink origin.
struct TextMask {
  int width = 0, height = 0;
  std::vector<float> alpha;
  float at(int x, int y) const {
    return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : alpha[(size_t)y * width + x];
  }
};

// False (logged) when the face cannot be read.
bool RenderText(const std::string& fontFile, int pixelSize, const std::string& text, float tracking,
                TextMask* out);

// A title word as the dialogs show it in their header: gold letters with a
// dark outline and a soft shadow, right-aligned in a picture of the given size.
Canvas PaintTitle(const std::string& fontDir, const std::string& words, int width, int height);
// The translucent band behind the header.
Canvas PaintHeaderBand(int width, int height);
// The small header logo and the large game logo.
Canvas PaintLogo(const std::string& fontDir, int width, int height, bool large);

// The look of one pool hall.
struct HallStyle {
  Rgba wall, wallTrim, floor, cloth, lamp, rail;
  int lamps;         // lamps over the table
  float viewShift;   // -1 .. 1: where the table stands across the picture
  float tableScale;  // the table's size in the picture
  bool windows;      // a row of windows with daylight (the beach houses)
};
Canvas PaintHall(const HallStyle& style, int width, int height, uint32_t seed);

// One file the tool writes: a member of art/ui/res.ark.
struct Output {
  std::string name;
  std::vector<uint8_t> bytes;
};
std::vector<Output> AllArt(const std::string& fontDir);
// The money career's screens: the map with its room buttons, the previews of
// the rooms and the shop, their backgrounds and titles. The halls are the
// rooms' in map order, Garage to Beach House, then the cue shop.
void AddCareerArt(const std::string& fontDir, const HallStyle (&halls)[7], std::vector<Output>* out);
// The TGA file (type 2, 32 bits, bottom row first).
std::vector<uint8_t> EncodeTga(const Canvas& c, bool alpha);

}  // namespace titleart
