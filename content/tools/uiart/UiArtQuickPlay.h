#pragma once
// The pictures of the quick-play set-up, the player, rules and table dialogs,
// the in-game menu and the record bar: frames and labels, two backgrounds, the
// silhouette, the help icons and the playback buttons (whose greyed frame is
// visibly dimmed).
#include <vector>

#include "content/tools/uiart/UiArtPainter.h"

namespace uiart {

void AddQuickPlayPictures(std::vector<Output>* out);

// A text in the tool's 5 x 7 capitals and digits, scaled, over the picture at x, y.
void DrawLabel(Picture* picture, const char* text, int x, int y, int scale, uint32_t argb);
// The width in pixels DrawLabel gives the text.
int LabelWidth(const char* text, int scale);

}  // namespace uiart
