#pragma once
// The Pro Tour's pictures: the achievement medals (one per icon name, at any
// size), the flags of the players' lands, and the players' profile portraits.
#include <cstdint>
#include <string>
#include <vector>

namespace protourart {

// Pixels top row first, bytes blue, green, red, alpha.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> bgra;
};

// The icon names the medals are painted for.
const std::vector<std::string>& MedalNames();
// A round medal with the kind's picture, size x size, transparent around it;
// false for an unknown name.
bool PaintMedal(const std::string& icon, int size, const std::string& fontDir, Picture* out);
// The flag of land 1 to 24 (the roster numbers them), width x height, a cloth lit from the upper left.
Picture PaintFlag(int id, int width, int height);
// The profile card's portrait: the portrait framed with the colour of the tour.
Picture FramePortrait(const Picture& portrait, int tour);

}  // namespace protourart
