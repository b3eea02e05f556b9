#pragma once
// Painters of the Pro Tour screens' pictures, on the title art's canvas.
#include <string>

#include "content/tools/titleart/TitleArt.h"

namespace protourscreenart {

// Star of a tour level 0 Local (bronze) .. 3 World (platinum), bright when
// earned, dark when not; level -1 the star of a level not offered.
titleart::Canvas PaintStar(int level, bool bright, int size, const std::string& fontDir);
// The career game's ball: 0 nine, 1 ten, 2 snooker red, 3 eight, 4 straight pool.
titleart::Canvas PaintDiscipline(int kind, int size, const std::string& fontDir);
// A round badge with the target's number.
titleart::Canvas PaintMultiplier(int target, int size, const std::string& fontDir);
// A dark translucent frame with a bright rim and rounded corners.
titleart::Canvas PaintFrame(int width, int height, float radius, const titleart::Rgba& fill,
                            const titleart::Rgba& rim);
// A label band with a gem at its left (purple or green).
titleart::Canvas PaintGemLabel(int width, int height, bool green);
// A row strip fading out to the right in a colour.
titleart::Canvas PaintRowStrip(int width, int height, const titleart::Rgba& colour);
// A tour's badge: a round medal in the tour's colour with one to four stars
// and its name below them (0 Local .. 3 World).
titleart::Canvas PaintTourIcon(int tour, int size, const std::string& fontDir);
// A cup on a plinth, in gold.
titleart::Canvas PaintTrophy(int size);
// The bar of the achievement progress.
titleart::Canvas PaintProgressBar(int width, int height);

}  // namespace protourscreenart
