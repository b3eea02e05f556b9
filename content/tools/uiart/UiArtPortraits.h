#pragma once
// The computer opponents' portraits for the set-up's player pictures: a
// painted head-and-shoulders figure against a studio backdrop, no face drawn,
// its looks (skin, hair, clothes, backdrop) chosen from the name so that each
// opponent keeps the same picture from build to build.
#include <cstdint>
#include <string>
#include <vector>

#include "content/tools/uiart/UiArtPainter.h"

namespace uiart {

// An opaque portrait, size x size.
Picture PaintPortrait(const std::string& name, int size);
// The picture as a baseline JPEG (quality 0..100); empty when it cannot be encoded.
std::vector<uint8_t> EncodeJPEG(const Picture& picture, int quality);
// "COPic/<name>.jpg" for every name the picture loader can open.
void AddPortraits(const std::vector<std::string>& names, std::vector<Output>* out);

}  // namespace uiart
