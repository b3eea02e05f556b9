#pragma once
// The video player's transport-bar pictures: the bar's background, each
// button in a grey (normal) and a lit (active) form, and the slider knob.
#include <cstdint>
#include <string>
#include <vector>

namespace playerart {

struct File {
  std::string name;  // member of "rh.ark"
  std::vector<uint8_t> bytes;
};

constexpr int kBarWidth = 512, kBarHeight = 96;

// Every picture as a 32-bit TGA.
std::vector<File> Pictures();

}  // namespace playerart
