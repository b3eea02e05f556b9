/*
 * Builds the shared look of the profile and game-file dialogs: the window, header, buttons, lists,
 * pictures and texts. The control makers create through the set-up helpers and then apply colours,
 * shadows and art, touching a control only once it exists. Failure reaches the caller as null or
 * false, and nothing is logged here. ListText goes the other way and reads a row's text back out
 * of a list.
 */
#include "profiles/dialogs/ProfileDialogParts.h"

#include "dialogs/interface/IFMessageBox.h"
#include "ui/toolkit/uiDlg.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

namespace profdlg {

bool CreateFullScreen(uiDlg* dialog, geDisplay* display, geInput* input, geLang* lang, int32_t id,
                      const char* background, uint32_t textColour) {
  // Nothing below runs without a created window, so on false the dialog has none of its font,
  // background or colours.
  if (!dialog->Create(display, nullptr, &kFullScreen, "Dialog", UI_TYPE_DIALOG, 0x10000800, 0x200000, id, 0))
    return false;
  dialog->SetInputObjects(input, lang);
  dialog->SetFontByName("Verdana11K0_AA", kArtFolder, kArtArchive);
  dialog->SetBitmap(background, kArtFolder, kArtArchive, 0);
  dialog->SetTextColor(textColour);
  dialog->SetBkColor(0xFFD3D3D3);
  dialog->SetShadowColor(0xFF000000);
  dialog->SetShadowOffset(11, 15);
  dialog->SetShadowMode(1);
  const uint32_t frames[5] = {0xFFFFFF, 0xE0E0E0, 0xD3D3D3, 0x7F7F7F, 0x3F3F3F};
  dialog->SetFrameColors(frames);
  return true;
}

// Only the divider and the band carry ids chosen by the caller; the logo and the title both get 0.
bool MakeHeader(geDisplay* display, uiWnd* parent, int dividerId, int bandId, const char* title,
                const geRect& titleRect) {
  bool ok = MakePicture(display, parent, dividerId, "HeaderDivider.tga", {32, 6528, 65568, 8064}) != nullptr;
  // The call stands left of the &&, so the remaining pictures are still made after one fails,
  // while ok stays false once it has become false.
  ok = MakePicture(display, parent, bandId, "HeaderBG.tga", {17312, 128, 65440, 7296}) && ok;
  ok = MakePicture(display, parent, 0, "HeaderLogo.tga", {2528, 1920, 11680, 7893}) && ok;
  ok = MakePicture(display, parent, 0, title, titleRect) && ok;
  return ok;
}

// The caption goes through IFText here, so callers pass it as it is before that step. The result
// is null when the button cannot be made.
uiPictureButton* MakeGlassButton(geDisplay* display, uiWnd* parent, int id, const char* caption,
                                 const geRect& rect, const char* picture, const char* font) {
  uiPictureButton* b =
      setup::MakeButton(display, parent, id, IFText(caption), rect, picture, font, 0x10010841, 0x200000);
  if (b) {
    b->SetTextColor(0xFFFFFFFF);
    b->SetShadowColor(0x99000000);
    b->SetShadowOffset(11, 22);
    b->SetShadowMode(4);
  }
  return b;
}

uiListBox* MakeList(geDisplay* display, uiWnd* parent, int id, const geRect& rect, uint32_t exStyle,
                    int leftMargin, int rightMargin, int topMargin) {
  uiListBox* list = Make<uiListBox>(display, parent, UI_TYPE_LISTBOX, rect, id, "Test ListBox",
                                    "Verdana11K0_AA", nullptr, 0x102190C0, exStyle);
  if (!list) return nullptr;
  const char* const art[5] = {"ScrollPosition_Button.tga", "ScrollUpArrow_Button.tga",
                              "ScrollDownArrow_Button.tga", "FadeOffBlue_Button.tga",
                              "FadeOffYellow_Button.tga"};
  // The array's order decides which picture lands in which slot: index 0, the scroll position
  // button, goes to slot 2, and index 4, the yellow fade-off, to slot 6. Reordering the names
  // would swap the art.
  for (int i = 0; i < 5; ++i) list->SetBitmap(art[i], kArtFolder, kArtArchive, i + 2);
  list->SetTextColor(0xFFFFFFFF);
  list->SetBkColor(0xFFD3D3D3);
  list->SetShadowMode(0);
  const uint32_t frames[5] = {0x100FFF, 0xF0F0E0, 0xE3E3D3, 0x8F8F7F, 0x4F4F3F};
  list->SetFrameColors(frames);
  list->SetMargins(leftMargin, rightMargin, topMargin, 0, 0);
  return list;
}

// The caption is passed on unchanged, unlike in MakeText and MakeGlassButton, which run it through
// IFText.
uiPicture* MakePicture(geDisplay* display, uiWnd* parent, int id, const char* picture, const geRect& rect,
                       uint32_t style, const char* caption, const char* font) {
  return Make<uiPicture>(display, parent, UI_TYPE_PICTURE, rect, id, caption, font, picture, style);
}

uiText* MakeText(geDisplay* display, uiWnd* parent, int id, const char* caption, const geRect& rect,
                 uint32_t style, uint32_t colour, const char* font) {
  // The null is the picture: a text has none, and the extended style leaves out its background.
  uiText* t = Make<uiText>(display, parent, UI_TYPE_TEXT, rect, id, IFText(caption), font, nullptr, style,
                           UI_WSX_NOBACKGROUND);
  if (t) t->SetTextColor(colour);
  return t;
}

// With room in the buffer, the result is the caller's own buffer, so it lives only as long as that
// does. A size of 0 or less leaves the buffer untouched and returns a constant empty string.
const char* ListText(const uiListBox* list, int row, char* out, int size) {
  if (size <= 0) return "";
  // Ended before the row is checked, so a null list, row -1 for no selection, or row 3 of a
  // three-row list all give "".
  out[0] = 0;
  if (list && row >= 0 && row < list->GetCount()) list->GetText(row, out, size);
  return out;
}

}  // namespace profdlg
