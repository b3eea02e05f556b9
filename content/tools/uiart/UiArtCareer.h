#pragma once
// The frames of the money career's screens: the careers list, the room's
// panels, the cue shop's and the cue case's windows, and the career map's
// header divider, and the tournaments' cup, results window and payout
// lines. (Titles, map, plaques and backgrounds come from the title
// generator.)
#include <vector>

#include "content/tools/uiart/UiArtPainter.h"

namespace uiart {

void AddCareerPictures(std::vector<Output>* out);

}  // namespace uiart
