/*
 * Builds what the settings pages have in common: the child window, rows of a value box, label and
 * arrow list on a fixed grid, and helpers that fill, select and read those lists. CreatePage comes
 * first, because the rows are made as children of its window and their labels go through its
 * language object. MakeRow then looks up the grid rectangles and hands them to MakeRowAt, which
 * makes the three controls. A control that fails clears m_built, and that flag is what a page
 * reports once its rows are made.
 */
#include "ui/frontend/settings/gwSettingsPage.h"

#include <algorithm>
#include <cstdio>

#include "engine/lang/geLang.h"
#include "ui/frontend/feBuild.h"
#include "ui/frontend/settings/gwSettings2.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiTextList.h"

void SettingsWindowLooks(uiWnd* w) {
  if (!w) return;
  w->SetTextColor(0xFFFFFF00);
  w->SetBkColor(0xFFD3D3D3);
  w->SetShadowColor(0xFF000000);
  w->SetShadowOffset(11, 15);
  w->SetShadowMode(1);
  const uint32_t frame[5] = {0xFFFFFF, 0xE0E0E0, 0xD3D3D3, 0x7F7F7F, 0x3F3F3F};
  w->SetFrameColors(frame);
  w->SetMargins(0, 0, 0, 0, 0);
}

namespace {
// The vertical extents of one row's three controls, in the units of the layout rectangles.
struct RowRange {
  int32_t labelTop, labelBottom, boxTop, boxBottom, listTop, listBottom;
};
// Rows lie 6741 or 6742 units apart. In each one the label ends where the box begins, while the
// list starts 85 or 86 units above the box and shares its bottom edge.
constexpr RowRange kRows[5] = {{-384, 2261, 2261, 4821, 2176, 4821},
                               {6357, 9002, 9002, 11562, 8917, 11562},
                               {13098, 15744, 15744, 18304, 15658, 18304},
                               {19840, 22485, 22485, 25045, 22400, 25045},
                               {26581, 29226, 29226, 31786, 29141, 31786}};
struct ColumnRange {
  int32_t labelLeft, labelRight, boxLeft, boxRight, listLeft, listRight;
};
// In both columns the list reaches past the box, by 576 units on the left and 448 on the right.
constexpr ColumnRange kColumns[2] = {{352, 8800, 32, 19360, -544, 19808},
                                     {21408, 29856, 21472, 40800, 20896, 41248}};
// Rows count from 1, and a number outside 1 to 5 gets the nearest row: 0 gives the first, 7 the
// fifth.
const RowRange& RowAt(int row) { return kRows[std::clamp(row, 1, 5) - 1]; }
const ColumnRange& ColumnAt(int column) { return kColumns[column ? 1 : 0]; }
}  // namespace

geRect gwSettingsPage::LabelRect(int column, int row) {
  return {ColumnAt(column).labelLeft, RowAt(row).labelTop, ColumnAt(column).labelRight,
          RowAt(row).labelBottom};
}
geRect gwSettingsPage::BoxRect(int column, int row) {
  return {ColumnAt(column).boxLeft, RowAt(row).boxTop, ColumnAt(column).boxRight, RowAt(row).boxBottom};
}
geRect gwSettingsPage::ListRect(int column, int row) {
  return {ColumnAt(column).listLeft, RowAt(row).listTop, ColumnAt(column).listRight, RowAt(row).listBottom};
}

// The list must be filled first, since its count sets the range: with 11 choices, 10 is kept and
// 11 becomes 0.
void gwSettingsPage::Select(uiTextList* list, int index) {
  if (!list) return;
  list->SetCurSel(index >= 0 && index < list->GetCount() ? index : 0);
}

// Without a language object the texts go in untranslated. The list is not cleared here, so a
// second call would add to the first.
void gwSettingsPage::Fill(uiTextList* list, std::initializer_list<const char*> texts, geLang* lang) {
  if (!list) return;
  for (const char* t : texts) list->AddString(lang ? lang->GetText(t) : t);
}

// The format must take exactly one int, and a result over 31 characters is cut. The step must be
// positive for the loop to reach last.
void gwSettingsPage::FillNumbers(uiTextList* list, int first, int last, int step, const char* format) {
  if (!list) return;
  char text[32];
  for (int v = first; v <= last; v += step) {
    std::snprintf(text, sizeof text, format, v);
    list->AddString(text);
  }
}

// A missing list and a list with no selection (a negative index) both read as 0, so callers can
// multiply or store the result directly.
int gwSettingsPage::Index(const uiTextList* list) { return list ? std::max(list->GetCurSel(), 0) : 0; }

bool gwSettingsPage::CreatePage(geDisplay* display, geInput* input, geLang* lang, gwSettings2* host,
                                const geRect& rect, int id, const char* background) {
  // Set before Create, so that Info already has a target should a message arrive while the window
  // is being made.
  m_host = host;
  if (!Create(display, host, &rect, "Dialog", UI_TYPE_DIALOG, UI_WS_VISIBLE, 0x200020, id, 0)) return false;
  SetInputObjects(input, lang);
  SettingsWindowLooks(this);
  SetFontByName("Verdana11K0_AA", fe::kArtFolder, fe::kArtArchive);
  if (background) SetBitmap(background, fe::kArtFolder, fe::kArtArchive, 0);
  return true;
}

uiTextList* gwSettingsPage::MakeRow(const RowIds& ids, const char* label, int column, int row, bool visible) {
  return MakeRowAt(ids, label, LabelRect(column, row), BoxRect(column, row), ListRect(column, row), visible);
}

uiTextList* gwSettingsPage::MakeRowAt(const RowIds& ids, const char* label, const geRect& labelRect,
                                      const geRect& boxRect, const geRect& listRect, bool visible,
                                      uint32_t boxStyle) {
  const uint32_t shown = visible ? UI_WS_VISIBLE : 0;
  geDisplay* d = GetDisplay();
  // The visible argument alone decides visibility: the bit is removed from boxStyle before the
  // wanted one is put in.
  uiWnd* box = fe::Make<uiPicture>(d, this, UI_TYPE_PICTURE, boxRect, ids.box, "", "Verdana11K0_AA",
                                   "QuickPlay_Window.tga", (boxStyle & ~UI_WS_VISIBLE) | shown, 0x200000);
  if (box) {
    // The frame keeps both its ends at any width (cut to a narrow box it
    // would lose its right end).
    static_cast<uiPicture*>(box)->SetStretchedMiddle(true);
    box->SetTextColor(0xFFFFFF00);
    box->SetShadowColor(0xCC000000);
    box->SetShadowOffset(15, 30);
    box->SetShadowMode(4);
  }
  uiWnd* name = fe::Make<uiPicture>(d, this, UI_TYPE_PICTURE, labelRect, ids.label, Tx(label),
                                    "Verdana11K0_AA", "GreenGlassyTextBox.tga", 0x00000A41 | shown, 0x200000);
  if (name) name->SetTextColor(0xFFFFFFFF);
  auto* list = fe::Make<uiTextList>(d, this, UI_TYPE_TEXTLIST, listRect, ids.list, "", "Verdana11K0_AA",
                                    nullptr, 0x00010041 | shown, 0xA11020);
  if (list) {
    list->SetTextColor(0xFFFFFF00);
    list->SetBkColor(0xFFFFFF00);
    list->SetShadowColor(0xFF000000);
    list->SetShadowOffset(11, 15);
    list->SetShadowMode(1);
    // Slot 0 takes the highlight and slots 2 and 3 the left and right arrows.
    list->SetBitmap("ButtonHighlight.tga", fe::kArtFolder, fe::kArtArchive, 0);
    list->SetBitmap("LeftArrow_Button.tga", fe::kArtFolder, fe::kArtArchive, 2);
    list->SetBitmap("RightArrow_Button.tga", fe::kArtFolder, fe::kArtArchive, 3);
  }
  // The list is returned even when only the box or the label failed, so a non-null result does not
  // prove a whole row. Check m_built, which nothing here sets back to true.
  if (!box || !name || !list) m_built = false;
  return list;
}

// The text is translated here, so callers pass the untranslated one; the icon name goes through
// unchanged.
void gwSettingsPage::Info(const char* icon, const char* text) {
  if (m_host) m_host->SetInfo(icon, Tx(text));
}

const char* gwSettingsPage::Tx(const char* text) const { return m_lang ? m_lang->GetText(text) : text; }
