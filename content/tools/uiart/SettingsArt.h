#pragma once
// The settings dialog's pictures: its background and the pages' backgrounds,
// the computer icon, the category and tracking pictograms under "icons/", the
// row template's value box and label, and the mouse page's framed box. (The
// header pictures and the title come from the title generator.)
#include <vector>

#include "content/tools/uiart/UiArtPainter.h"

namespace uiart {

std::vector<Output> SettingsPictures();

}  // namespace uiart
