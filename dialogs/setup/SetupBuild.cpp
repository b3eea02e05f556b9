/*
 * Creates the set-up pages' controls with shared art and fonts, and adds small helpers for rows,
 * focus order and lists. MakeWnd does the common work: it creates the window, then sets font,
 * picture and text shadow, and reports a failure with a log line and a null answer. Show, Fill,
 * SelectedText and LinkRing accept null controls, so a page can go on after one of its controls
 * failed.
 */
#include "dialogs/setup/SetupBuild.h"

#include "engine/log/geMessageLogger.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiTextList.h"

namespace setup {

uiWnd* MakeWnd(uiWnd* w, geDisplay* display, uiWnd* parent, int type, const geRect& layout, int id,
               const char* caption, const char* font, const char* picture, uint32_t style, uint32_t exStyle) {
  if (!w->Create(display, parent, &layout, caption ? caption : "", type, style, exStyle, id, 0)) {
    geLogPrintf(g_MessageLogger, 0, 0, "dialogs: cannot create control %d", id);
    // A window without a parent is deleted here, so after a null answer the caller must not use w
    // again.
    if (!parent) delete w;
    return nullptr;
  }
  if (font) w->SetFontByName(font, kArtFolder, kArtArchive);
  if (picture) w->SetBitmap(picture, kArtFolder, kArtArchive, 0);
  if (type == UI_TYPE_TEXT && (exStyle & UI_WSX_NOBACKGROUND)) {
    // A text straight over the art: light, with a shadow.
    w->SetTextColor(0xFFFFFFFF);
    w->SetShadowColor(0xAA000000);
    w->SetShadowOffset(8, 12);
    w->SetShadowMode(3);
  }
  return w;
}

uiPictureButton* MakeButton(geDisplay* display, uiWnd* parent, int id, const char* caption,
                            const geRect& layout, const char* picture, const char* font, uint32_t style,
                            uint32_t exStyle) {
  uiPictureButton* b = Make<uiPictureButton>(display, parent, UI_TYPE_PICTUREBUTTON, layout, id, caption,
                                             font, picture, style, exStyle);
  if (b && (exStyle & UI_WSX_SHADOW)) {
    // A soft, close, translucent shadow: the window's default (opaque black,
    // sharp, 15% of the font height away) reads as the caption drawn twice
    // over the button's dark lettering.
    b->SetShadowColor(0x80000000);
    b->SetShadowOffset(5, 8);
    b->SetShadowMode(4);
  }
  return b;
}

void Row::Show(bool show) {
  // The setup:: prefix is needed because the member Show hides the free function of the same name.
  setup::Show(label, show);
  setup::Show(frame, show);
  setup::Show(list, show);
}

Row MakeRow(geDisplay* display, uiWnd* parent, const char* caption, int labelId, int frameId, int listId,
            const geRect& list) {
  Row r;
  // The label sits above the list's left part, the frame behind the list.
  const int32_t h = list.bottom - list.top;
  // For a list at {1000, 5000, 11000, 6500}, h is 1500, the label becomes {1448, 3500, 9896, 5000}
  // and the frame {1576, 5085, 10552, 6500}. A row therefore needs one list height of free room
  // above its list.
  const geRect label{list.left + 448, list.top - h, list.left + 8896, list.top};
  const geRect frame{list.left + 576, list.top + 85, list.right - 448, list.bottom};
  r.label = Make<uiPicture>(display, parent, UI_TYPE_PICTURE, label, labelId, caption, "Verdana11K0_AA",
                            "GreenGlassyTextBox.tga", 0x10000B11);
  r.frame = Make<uiPicture>(display, parent, UI_TYPE_PICTURE, frame, frameId, "", nullptr,
                            "QuickPlay_Window.tga", 0x10000B11);
  r.list = Make<uiTextList>(display, parent, UI_TYPE_TEXTLIST, list, listId, "", "Verdana11K0_AA", nullptr,
                            0x10010041, 0xA11020);
  if (r.list) {
    // Slot 1 is the selector's focus highlight, drawn behind the value.
    r.list->SetBitmap("ButtonHighlight.tga", kArtFolder, kArtArchive, 1);
    r.list->SetBitmap("LeftArrow_Button.tga", kArtFolder, kArtArchive, 2);
    r.list->SetBitmap("RightArrow_Button.tga", kArtFolder, kArtArchive, 3);
  }
  return r;
}

// Null entries are dropped first, so the neighbours of a missing control are linked to each other.
// The ring holds at most 48 live controls.
void LinkRing(uiWnd* const* ring, int count) {
  uiWnd* live[48];
  int n = 0;
  for (int i = 0; i < count && n < 48; ++i)
    if (ring[i]) live[n++] = ring[i];
  // Adding n before the modulo keeps the first control's predecessor from being -1: with three
  // controls, number 0 gets 2 and 1 as neighbours. A single control is linked to itself.
  for (int i = 0; i < n; ++i) live[i]->SetFocusLinks(live[(i + n - 1) % n], live[(i + 1) % n]);
}

void Fill(uiTextList* list, const char* const* texts, int count) {
  if (!list) return;
  // Clearing first lets a list be filled again without doubling its rows.
  list->ResetContent();
  for (int i = 0; i < count; ++i) list->AddString(texts[i]);
}

// The answer lives in one static buffer that the next call overwrites, so copy it before asking
// about a second list. It is empty for a null list or when nothing is selected.
const char* SelectedText(const uiTextList* list) {
  static char buffer[260];
  buffer[0] = 0;
  if (list && list->GetCurSel() >= 0) list->GetText(list->GetCurSel(), buffer, sizeof(buffer));
  return buffer;
}

void Show(uiWnd* w, bool show) {
  if (w) w->ShowWindow(show ? 5 : 0);
}

}  // namespace setup
