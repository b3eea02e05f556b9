#pragma once
// Building helpers the profile and game-file dialogs share: the full-screen
// window, the header band, the glass buttons, the scrolling file and profile
// lists, and plain and picture texts. Built on the set-up dialogs' helpers.
#include <cstdint>

#include "dialogs/setup/SetupBuild.h"

class geInput;
class geLang;
class uiDlg;
class uiListBox;
class uiPicture;
class uiPictureButton;
class uiText;

namespace profdlg {

using setup::kArtArchive;
using setup::kArtFolder;
using setup::kFullScreen;
using setup::Make;

// The dialog's own window over the whole display, with its font, background,
// colours and shadow; false when it cannot be created.
bool CreateFullScreen(uiDlg* dialog, geDisplay* display, geInput* input, geLang* lang, int32_t id,
                      const char* background, uint32_t textColour);
// Header divider, band, logo and title picture; false when one fails.
bool MakeHeader(geDisplay* display, uiWnd* parent, int dividerId, int bandId, const char* title,
                const geRect& titleRect);
// A glass button in the look of the full-screen dialogs.
uiPictureButton* MakeGlassButton(geDisplay* display, uiWnd* parent, int id, const char* caption,
                                 const geRect& rect, const char* picture = "Glassy_Button.tga",
                                 const char* font = "Times New Roman20K0_AA");
// A scrolling list with the fade-off rows and the scroll pictures.
uiListBox* MakeList(geDisplay* display, uiWnd* parent, int id, const geRect& rect, uint32_t exStyle,
                    int leftMargin, int rightMargin, int topMargin = 0);
uiPicture* MakePicture(geDisplay* display, uiWnd* parent, int id, const char* picture, const geRect& rect,
                       uint32_t style = 0x10000A41, const char* caption = "", const char* font = nullptr);
// A text without a box of its own: style 0x10000200 left, 0x10000201 centred, 0x10000202 right.
uiText* MakeText(geDisplay* display, uiWnd* parent, int id, const char* caption, const geRect& rect,
                 uint32_t style, uint32_t colour, const char* font = "Verdana11K0_AA");

// The list's selected row's text ("" when none), at most size - 1 bytes.
const char* ListText(const uiListBox* list, int row, char* out, int size);

}  // namespace profdlg
