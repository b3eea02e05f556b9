#pragma once
// The pictures of the profile, career statistics, high-score and game-file
// dialogs: the profile panels and boxes, the statistics divider, the file and
// file-type panels, the room players' panel and the difficulty icons. (The
// titles and backgrounds come from the title generator.)
#include <vector>

#include "content/tools/uiart/UiArtPainter.h"

namespace uiart {

void AddProfilePictures(std::vector<Output>* out);

}  // namespace uiart
