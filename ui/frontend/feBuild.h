#pragma once
// Building helpers shared by the front-end dialogs: controls from layout
// rectangles given as fractions of the display, with the interface art and
// baked fonts of the program's archive.
#include <cstdint>

#include "ui/toolkit/uiConstants.h"
#include "ui/toolkit/uiWnd.h"

class geDisplay;
class geInput;
class geLang;

namespace fe {

constexpr const char* kArtFolder = "art/ui";
constexpr const char* kArtArchive = "res.ark";

// A 16.16 layout from fractions of the display.
geRect Frac(double left, double top, double right, double bottom);

// Creates the control (new T), with the font and the picture when given;
// null when the window cannot be created (logged).
template <class T>
T* Make(geDisplay* display, uiWnd* parent, int type, const geRect& layout, int id, const char* caption = "",
        const char* font = nullptr, const char* picture = nullptr, uint32_t style = UI_WS_VISIBLE,
        uint32_t exStyle = 0);
uiWnd* MakeWnd(uiWnd* w, geDisplay* display, uiWnd* parent, int type, const geRect& layout, int id,
               const char* caption, const char* font, const char* picture, uint32_t style, uint32_t exStyle);
template <class T>
T* Make(geDisplay* display, uiWnd* parent, int type, const geRect& layout, int id, const char* caption,
        const char* font, const char* picture, uint32_t style, uint32_t exStyle) {
  return static_cast<T*>(
      MakeWnd(new T(), display, parent, type, layout, id, caption, font, picture, style, exStyle));
}

// The header band every full-screen dialog wears: band, divider, logo and the
// title picture, which keeps its own size with its bottom-right corner at the
// top right of the display. The ids are the band's and the divider's.
void MakeHeader(geDisplay* display, uiWnd* parent, const char* title, int bandId, int dividerId);

// Joins the controls into a focus cycle (null entries are left out).
void LinkCycle(uiWnd* const* cycle, int count);

// The full path "<program folder>/<file>".
void ProgramPath(const char* file, char* out, int size);

}  // namespace fe
