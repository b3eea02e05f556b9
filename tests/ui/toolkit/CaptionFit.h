#pragma once
// Finds the texts of a dialog that do not fit their boxes, measured with the
// window's own baked font: the caption of every shown picture and button
// against its caption rectangle (one line, or the wrapped lines against its
// height), and every row of a selector list against the room between its
// arrows. Selectors place their arrows when drawn: draw the dialog first.
// A button's caption must also lie on its face: the columns of its picture
// where the body stands at its full height, not over its rounded ends.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/display/geDisplay.h"
#include "engine/display/geFont.h"
#include "engine/image/geTexture.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiTextList.h"
#include "ui/toolkit/uiWnd.h"

namespace uitest {

// The flat face of a picture button on screen (left and right), read from its
// normal frame: the columns whose first solid pixel from the top is as high as
// the body reaches anywhere. False when the picture has no pixels to read.
inline bool ButtonFaceOnScreen(uiPictureButton* b, int* faceLeft, int* faceRight) {
  geTexture* t = b->GetBitmap(0);
  geDisplay* d = b->GetDisplay();
  const uiFrameRecord f = b->GetFrame(UI_FRAME_NORMAL);
  if (!t || !d || !d->ReloadPixels(t) || geTexture::BytesPerPixel(t->m_pixelType) != 4 || f.width == 0 ||
      f.height == 0 || f.x + f.width > t->m_width || f.y + f.height > t->m_height)
    return false;
  auto top = [&](int x) {
    for (int y = f.y; y < f.y + f.height; ++y)
      if (t->m_pixels[((size_t)y * t->m_width + x) * 4 + 3] >= 128) return y - f.y;
    return (int)f.height;
  };
  // Only an opaque body has a face: a translucent strip (a list row fading
  // off to the right) has no ends to keep clear of.
  int opaque = 0;
  for (int x = f.x; x < f.x + f.width; ++x)
    opaque = std::max<int>(opaque, t->m_pixels[((size_t)(f.y + f.height / 2) * t->m_width + x) * 4 + 3]);
  if (opaque < 250) return false;
  int highest = f.height;
  for (int x = f.x; x < f.x + f.width; ++x) highest = std::min(highest, top(x));
  if (highest >= f.height) return false;  // nothing solid: no face to keep to
  int first = -1, last = -1;
  for (int x = f.x; x < f.x + f.width; ++x)
    if (top(x) == highest) last = x - f.x + 1, first = first < 0 ? x - f.x : first;
  // Image columns to screen x, as the button draws its frame: stretched, or
  // with its ends kept at their shape and only the middle stretched.
  const geRect& s = b->GetScreenRect();
  const int iw = f.width, ih = f.height, sw = s.right - s.left, sh = s.bottom - s.top;
  auto toScreen = [&](int c) {
    if (!b->HasStretchedMiddle()) return s.left + (int)((int64_t)c * sw / iw);
    const int end = std::min(ih / 2, iw / 2);
    const int drawn = std::min((int)((int64_t)end * sh / ih), sw / 2);
    if (end <= 0) return s.left + (int)((int64_t)c * sw / iw);
    if (c <= end) return s.left + c * drawn / end;
    if (c >= iw - end) return s.right - (iw - c) * drawn / end;
    return s.left + drawn + (int)((int64_t)(c - end) * (sw - 2 * drawn) / std::max(iw - 2 * end, 1));
  };
  *faceLeft = toScreen(first);
  *faceRight = toScreen(last);
  return true;
}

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
    // On the face: a single line from where it is drawn, wrapped lines centred.
    int faceL = 0, faceR = 0;
    auto* button = dynamic_cast<uiPictureButton*>(w);
    // (A caption laid out on column stops is measured by its list, not here.)
    if (button && caption.find('\t') == std::string::npos && ButtonFaceOnScreen(button, &faceL, &faceR)) {
      std::string inked = caption;
      inked.erase(inked.find_last_not_of(' ') + 1);
      const bool single = (w->GetStyle() & UI_PS_SINGLELINE) != 0;
      int iw = single ? 0 : room, ih = 0;
      d->MeasureText(font, inked.c_str(), &iw, &ih, !single);
      const int left = single ? w->GetTextOrigin().x : (r.left + r.right - iw) / 2;
      // A pixel either side for the glyphs' side bearings, which leave no ink.
      if (left + 1 < faceL || left + iw - 1 > faceR)
        out->push_back("\"" + caption + "\" (id " + std::to_string(w->GetId()) + "): drawn at " +
                       std::to_string(left) + "-" + std::to_string(left + iw) + ", off the button's face " +
                       std::to_string(faceL) + "-" + std::to_string(faceR));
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
