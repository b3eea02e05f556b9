#pragma once
// Paints the interface pictures of the dialogs: button strips of five frames
// (normal, pressed, focused, checked and focused, greyed) with their address
// files, translucent panels and dividers, each at its layout size at 1024 x 768.
#include <cstdint>
#include <string>
#include <vector>

namespace uiart {

// Pixels top row first, bytes blue, green, red, alpha.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> bgra;
};

struct Frame {
  uint16_t x, y, width, height;
};

struct ButtonStrip {
  Picture picture;
  Frame frames[5];
};

// Premultiplied RGBA floats (top row first) to a picture of straight colours.
Picture PictureFromPremultiplied(const float* rgba, int width, int height);

enum class ButtonLook { Glass, GlassLarge, Small, Large, Chalk };

ButtonStrip PaintButton(ButtonLook look, int width, int height);
// A small glass button with an arrow glyph (1 up, 2 right, 3 down, 4 left),
// or none (0) for a scroll thumb with grip lines across its travel.
ButtonStrip PaintArrowButton(int direction, int width, int height, bool horizontalGrip);
// A list row: a band of colour fading off to the right; checked rows are lit,
// focused rows carry a bright edge.
enum class RowTint { Blue, Yellow, Red };
ButtonStrip PaintRowStrip(RowTint tint, int width, int height);
// The focus highlight drawn behind a selector's value: a soft glowing pill.
Picture PaintHighlight(int width, int height);
Picture PaintPanel(int width, int height);
Picture PaintLessonLogo(int width, int height);
Picture PaintDivider(int width, int height, bool fadeEnds);

// The address file: a 16-bit header (the frame count), then five 40-byte
// records, each x, y, width and height (16 bits each) and 32 unused bytes.
std::vector<uint8_t> EncodeAddressFile(const Frame (&frames)[5]);

// One file the generator writes.
struct Output {
  std::string name;  // member name inside art/ui/res.ark
  std::vector<uint8_t> bytes;
};
// Every interface picture and address file.
std::vector<Output> AllPictures();

}  // namespace uiart
