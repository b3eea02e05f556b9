#pragma once
// Finds the texts of a dialog that do not fit their boxes, measured with the
// window's own baked font: the caption of every shown picture and button
// against its caption rectangle (one line, or the wrapped lines against its
// height), and every row of a selector list against the room between its
// arrows. Selectors place their arrows when drawn: draw the dialog first.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/display/geDisplay.h"
#include "engine/display/geFont.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiTextList.h"
#include "ui/toolkit/uiWnd.h"

namespace uitest {

inline void CaptionsThatDoNotFit(uiWnd* w, std::vector<std::string>* out, bool parentShown = true) {
  if (!w) return;
  const bool shown = parentShown && (w->GetStyle() & UI_WS_VISIBLE);
  geDisplay* d = w->GetDisplay();
  geFont* font = w->GetFont();
  const std::string caption = w->GetCaption();
  auto report = [&](const std::string& text, int need, const char* what, int room) {
    out->push_back("\"" + text + "\" (id " + std::to_string(w->GetId()) + "): " + std::to_string(need) +
                   " px " + what + " in " + std::to_string(room));
  };
  auto* picture = dynamic_cast<uiPicture*>(w);
  const bool captionDrawn = picture && !(w->GetExStyle() & UI_WSX_NOBACKGROUND);
  if (shown && d && font && captionDrawn && !caption.empty()) {
    const geRect& r = picture->GetCaptionRect();
    const int room = r.right - r.left, rows = r.bottom - r.top;
    int tw = 0, th = 0;
    if (w->GetStyle() & UI_PS_SINGLELINE) {
      d->MeasureText(font, caption.c_str(), &tw, &th, false);
      if (tw > room) report(caption, tw, "wide", room);
      if (th > w->GetScreenRect().bottom - w->GetScreenRect().top)
        report(caption, th, "high", w->GetScreenRect().bottom - w->GetScreenRect().top);
    } else {
      tw = room;
      d->MeasureText(font, caption.c_str(), &tw, &th, true);
      if (th > rows) report(caption, th, "high (wrapped)", rows);
    }
  }
  if (auto* list = dynamic_cast<uiTextList*>(w); shown && d && font && list) {
    // The room the list draws its value in (it cuts a longer one with dots),
    // or, where it does not bound it, the room between its arrows.
    const geRect &prev = list->GetPrevHit(), &next = list->GetNextHit(), &value = list->GetValueRect();
    const bool bounded = (list->GetExStyle() & UI_TLSX_RIGHTARROW) && value.right > value.left;
    const int room = bounded ? value.right - value.left : next.left - prev.right;
    for (int32_t i = 0; i < list->GetCount() && room > 0; ++i) {
      char text[260] = "";
      list->GetText(i, text, sizeof(text));
      int tw = 0, th = 0;
      d->MeasureText(font, text, &tw, &th, false);
      if (tw > room) report(text, tw, "wide", room);
    }
  }
  for (uint32_t i = 0; i < w->GetChildCount(); ++i) CaptionsThatDoNotFit(w->GetChild(i), out, shown);
}

inline std::vector<std::string> CaptionsThatDoNotFit(uiWnd* root) {
  std::vector<std::string> out;
  CaptionsThatDoNotFit(root, &out);
  return out;
}

}  // namespace uitest
