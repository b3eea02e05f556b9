#include "content/tools/uiart/UiArtCareer.h"

#include <algorithm>
#include <cmath>

#include "content/tools/cursor/CursorPainter.h"

namespace uiart {

namespace {
// Pixels at 1024 x 768 of a layout extent in 1/65,536 of the display.
int Px(int from, int to, int dim) {
  return std::max(2, (int)std::lround((to - from) * (double)dim / 65536.0));
}
}  // namespace

void AddCareerPictures(std::vector<Output>* out) {
  auto tga = [](const Picture& p) { return cursorpaint::EncodeTga(p.bgra, p.width, p.height); };
  struct Rect {
    const char* name;
    int l, t, r, b;
  };
  // The layout rectangles the career's dialogs give these frames.
  const Rect panels[] = {
      {"CareerPlay_Window.tga", 4000, 14000, 44000, 54000},
      {"RoomName_Window.tga", 2000, 9000, 24000, 12800},
      {"RankWallet_Window.tga", 2000, 53500, 42000, 58000},
      {"Character_Window.tga", 44000, 9000, 63500, 52000},
      {"CueDescription_Window.tga", 2000, 13800, 38400, 19000},
      {"CueShop_Window.tga", 2000, 19600, 38400, 56000},
      {"Costs_Window.tga", 40000, 38000, 63500, 50000},
      {"Wallet_Window.tga", 40000, 50600, 63500, 54400},
      {"CueIcon_Window.tga", 40000, 9800, 63500, 20000},
      {"Company_Window.tga", 54000, 20600, 63500, 30000},
      {"CueCase_Window.tga", 0, 0, 30000, 23000},
      {"CueTitle_Window.tga", 600, 400, 14000, 3200},
      {"CueValue_Window.tga", 15000, 400, 29400, 3200},
  };
  for (const Rect& r : panels)
    out->push_back({r.name, tga(PaintPanel(Px(r.l, r.r, 1024), Px(r.t, r.b, 768)))});
  out->push_back({"CareerHeaderDivider.tga", tga(PaintDivider(1024, 15, false))});
}

}  // namespace uiart
