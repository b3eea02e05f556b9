#pragma once
// Building helpers of the set-up and in-game dialogs: controls from layout
// rectangles in 1/65,536 of the display, with the interface art and baked fonts
// of the program's archive, and the labelled selector rows they share.
#include <cstdint>

#include "ui/toolkit/uiConstants.h"
#include "ui/toolkit/uiWnd.h"

class geDisplay;
class uiTextList;
class uiPicture;
class uiPictureButton;
class uiText;

namespace setup {

constexpr const char* kArtFolder = "art/ui";
constexpr const char* kArtArchive = "res.ark";
// The full-screen rectangle of the set-up dialogs.
constexpr geRect kFullScreen{32, 42, 65568, 65578};

// Creates the control (new T) with the font and the picture when given; null
// (logged) when the window cannot be created.
uiWnd* MakeWnd(uiWnd* w, geDisplay* display, uiWnd* parent, int type, const geRect& layout, int id,
               const char* caption, const char* font, const char* picture, uint32_t style, uint32_t exStyle);
template <class T>
T* Make(geDisplay* display, uiWnd* parent, int type, const geRect& layout, int id, const char* caption = "",
        const char* font = "Verdana11K0_AA", const char* picture = nullptr, uint32_t style = UI_WS_VISIBLE,
        uint32_t exStyle = 0) {
  return static_cast<T*>(
      MakeWnd(new T(), display, parent, type, layout, id, caption, font, picture, style, exStyle));
}

// A picture button on one of the button images.
uiPictureButton* MakeButton(geDisplay* display, uiWnd* parent, int id, const char* caption,
                            const geRect& layout, const char* picture, const char* font = "Verdana11K0_AA",
                            uint32_t style = 0x10010849, uint32_t exStyle = 0);
// A selector row: label on "GreenGlassyTextBox.tga" above a "QuickPlay_Window.tga"
// frame holding the one-row text list with its arrows. The label and frame
// are placed from the list's rectangle.
struct Row {
  uiPicture* label = nullptr;
  uiPicture* frame = nullptr;
  uiTextList* list = nullptr;
  void Show(bool show);
};
Row MakeRow(geDisplay* display, uiWnd* parent, const char* caption, int labelId, int frameId, int listId,
            const geRect& list);

// Joins the controls into a focus ring (null entries are left out).
void LinkRing(uiWnd* const* ring, int count);

// Fills a list with the texts.
void Fill(uiTextList* list, const char* const* texts, int count);
// The selected row's text ("" when none).
const char* SelectedText(const uiTextList* list);

// Shows or hides a window (null is ignored).
void Show(uiWnd* w, bool show);

}  // namespace setup
