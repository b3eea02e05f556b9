#pragma once
// The online chat's pictures: the chat tabs and their drop button, the input
// line's black strip, the small list frame, the role icons, the default
// player logo and the country flags of the player card.
#include <vector>

#include "content/tools/uiart/UiArtPainter.h"

namespace uiart {

constexpr int kChatFlagCount = 32;

void AddChatPictures(std::vector<Output>* out);

}  // namespace uiart
