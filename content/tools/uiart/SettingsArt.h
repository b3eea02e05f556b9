#pragma once
// The settings dialog's pictures: its background and the pages' backgrounds,
// the header, title and computer icon, the category and tracking pictograms
// under "icons/", and the row template's value box and label.
#include <vector>

#include "content/tools/uiart/UiArtPainter.h"

namespace uiart {

std::vector<Output> SettingsPictures();

}  // namespace uiart
