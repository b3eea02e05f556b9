#pragma once
// Paints the in-game display's pictures: shaded ball icons with numbers and
// stripes in bright and dark forms (pool, pub and snooker sets), target and
// group icons, player and tray frames, banner words, legend boxes, the shot
// clock strip, the recording picture and spinner frames, the prompt bands and
// the ball spotting dialogs' panels, grids and glass balls. Each at its layout
// size at 1024 x 768.
#include <cstdint>
#include <string>
#include <vector>

namespace hudart {

struct Output {
  std::string name;  // member name inside art/ui/res.ark
  std::vector<uint8_t> bytes;
};

// A ball picture: size in pixels, base colour (0xRRGGBB), number (0 none),
// striped, dark (off the table).
std::vector<uint8_t> PaintBall(int size, uint32_t rgb, int number, bool striped, bool dark);

std::vector<Output> AllPictures();

}  // namespace hudart
