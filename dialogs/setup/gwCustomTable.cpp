/*
 * Shows how a table plays and lets the user change it, starting from a preset. The real values
 * live in m_working, while the lists show them as positions from 1 to 50; ShowSettings converts
 * one way and OnOK the other, so moved sliders reach m_working only on OK. Both conversions depend
 * on m_kind, which comes from resolving the table. With no game running, the result goes back to
 * the quick play dialog that opened this one; during a game it is applied to the loaded table.
 */
#include "dialogs/setup/gwCustomTable.h"

#include <cmath>
#include <cstdio>

#include "dialogs/interface/IFGameTypes.h"
#include "dialogs/interface/IFMessageBox.h"
#include "dialogs/setup/QuickPlayMemory.h"
#include "dialogs/setup/SetupLink.h"
#include "dialogs/setup/TablePresets.h"
#include "dialogs/setup/gwQuickPlay2.h"
#include "physics/table/TableParameters.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"
#include "ui/toolkit/uiTextList.h"

namespace {
// Indexed by the preset row, like the two text tables below: 0 Novice, 1 Club, 2 Tournament, 3
// Custom. The editing list has no Custom row, so its fourth text is empty.
const char* const kPresetIcons[4] = {"icons/AmateurTable_Icon.tga", "icons/ProfessionalTable_Icon.tga",
                                     "icons/ChampionTable_Icon.tga", "icons/CustomTable_Icon.tga"};
const char* const kEditTexts[4] = {"Press Reset to change the table settings to the Novice table.",
                                   "Press Reset to change the table settings to the Club table.",
                                   "Press Reset to change the table settings to the Tournament table.", ""};
const char* const kViewTexts[4] = {"The Novice table slower, typically easier to play on.",
                                   "The Club table is what you expect to find in a good club.",
                                   "The Tournament table, fast and typically tougher to play on.",
                                   "Table has been customized and is not a standard setup."};
// A missing list and a list without a selection both read as row 0, so the result is never
// negative.
int Sel(const uiTextList* l) { return l && l->GetCurSel() >= 0 ? l->GetCurSel() : 0; }
}  // namespace

// The table is resolved before the preset is applied, because SetTableChoice needs the kind and
// cloth found by that step.
gwCustomTable::gwCustomTable(int room, int gameType, const TableSettings& table, bool viewOnly)
    : m_room(room), m_gameType(gameType), m_working(table), m_viewOnly(viewOnly) {
  m_tableIndex = setup::ResolveTable(m_room, m_gameType, m_working, &m_resolved, &m_kind);
  // No table record is read when none resolves.
  if (m_tableIndex >= 0) SetTableChoice(&m_working, m_working.tableChoice, m_kind, m_resolved.cloth);
}

// Resolves again for the working settings and refreshes m_tableIndex and m_kind. The resolved
// record goes to the caller, so m_resolved keeps what the constructor found.
int gwCustomTable::Resolve(TableSettings* resolved) {
  m_tableIndex = setup::ResolveTable(m_room, m_gameType, m_working, resolved, &m_kind);
  return m_tableIndex;
}

bool gwCustomTable::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  // Stays null when the parent is not a quick play dialog; OnOK and OnCancelButton then have
  // nobody to report to.
  m_opener = dynamic_cast<gwQuickPlay2*>(parent);
  if (!Create(display, nullptr, &setup::kFullScreen, "Dialog", UI_TYPE_DIALOG, 0x10000800, 0x200000,
              kDialogId, 0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", setup::kArtFolder, setup::kArtArchive);
  SetBitmap("Montecarlo02.tga", setup::kArtFolder, setup::kArtArchive, 0);
  using setup::Make;
  bool ok = true;
  // Remembers a failure without stopping, so the remaining controls are still attempted and the
  // result is given once at the end. Code that uses a control must therefore still check it for
  // null.
  auto need = [&](const void* w) { ok = ok && w != nullptr; };
  uiWnd* okButton = setup::MakeButton(display, this, ID_OK, "OK", {51296, 58496, 59552, 62506},
                                      "Glassy_Button.tga", "Times New Roman20K0_AA");
  uiWnd* cancel = setup::MakeButton(display, this, ID_CANCEL, "Cancel", {31328, 58496, 39584, 62506},
                                    "Glassy_Button.tga", "Times New Roman20K0_AA");
  uiWnd* reset =
      setup::MakeButton(display, this, ID_RESET, "Reset", {10656, 18133, 19936, 20693}, "Small_Button.tga");
  need(okButton), need(cancel), need(reset);
  m_resetTo = setup::MakeRow(display, this, m_viewOnly ? "Table Setup" : "Reset To", 76, 0, ID_RESET_TO,
                             {1248, 20437, 21600, 23082});
  m_pocket =
      setup::MakeRow(display, this, "Pocket Size", 73, 72, ID_POCKET_SIZE, {22624, 20437, 42976, 23082});
  m_speed = setup::MakeRow(display, this, "Table Speed", 0, 0, ID_TABLE_SPEED, {22624, 27178, 42976, 29824});
  m_skid = setup::MakeRow(display, this, "Table Skid", 0, 0, ID_TABLE_SKID, {22624, 33920, 42976, 36565});
  m_cut = setup::MakeRow(display, this, "Rail Cut", 77, 78, ID_RAIL_CUT, {44064, 20437, 64416, 23082});
  m_railSpeed =
      setup::MakeRow(display, this, "Rail Speed", 0, 0, ID_RAIL_SPEED, {44064, 27178, 64416, 29824});
  m_grab = setup::MakeRow(display, this, "Rail Grab", 0, 0, ID_RAIL_GRAB, {44064, 33920, 64416, 36565});
  for (const setup::Row* r : {&m_resetTo, &m_pocket, &m_speed, &m_skid, &m_cut, &m_railSpeed, &m_grab})
    need(r->list);
  if (m_resetTo.list) m_resetTo.list->SetExStyle(m_resetTo.list->GetExStyle() | UI_WSX_TABSTOP);
  need(Make<uiPicture>(display, this, UI_TYPE_PICTURE, {25184, 10794, 49760, 16170}, 0, "", nullptr,
                       "TableName.tga", 0x10000B11));
  m_title = Make<uiText>(display, this, UI_TYPE_TEXT, {25184, 10794, 49760, 16170}, ID_TITLE,
                         "HardTime's Table", "Verdana14K0_AA", nullptr, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND);
  need(Make<uiPicture>(display, this, UI_TYPE_PICTURE, {26144, 41258, 64288, 57130}, 0, "", nullptr,
                       "Information_Window.tga", 0x10000B11));
  need(Make<uiText>(display, this, UI_TYPE_TEXT, {26592, 41514, 33632, 43306}, 0, "Information",
                    "Verdana11K0_AA", nullptr, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND));
  m_infoPicture = Make<uiPicture>(display, this, UI_TYPE_PICTURE, {27744, 44757, 34528, 55594}, ID_INFO_ICON,
                                  "", nullptr, "1_large.tga", 0x10000B11);
  m_infoText = Make<uiText>(display, this, UI_TYPE_TEXT, {38048, 44330, 63648, 56277}, ID_INFO_TEXT, "",
                            "Verdana11K0_AA", nullptr, 0x10000001, UI_WSX_NOBACKGROUND);
  need(m_title), need(m_infoPicture), need(m_infoText);
  // The order here is the focus order, and the count passed below has to match the number of
  // entries.
  uiWnd* const ring[] = {okButton,    cancel,     m_resetTo.list,   m_pocket.list, m_speed.list,
                         m_skid.list, m_cut.list, m_railSpeed.list, m_grab.list};
  setup::LinkRing(ring, 9);
  // Reset is not part of the ring; it has its own links to Cancel and the preset list.
  if (reset) reset->SetFocusLinks(cancel, m_resetTo.list);
  return ok;
}

uiTextList* gwCustomTable::List(int id) { return dynamic_cast<uiTextList*>(FindChild(id)); }

bool gwCustomTable::RowShown(int listId) {
  uiWnd* w = FindChild(listId);
  return w && (w->GetStyle() & UI_WS_VISIBLE);
}

const char* gwCustomTable::InfoText() const { return m_infoText ? m_infoText->GetCaption() : ""; }
const char* gwCustomTable::Title() const { return m_title ? m_title->GetCaption() : ""; }

// The icon name is recorded even when the picture control is missing, so InfoIcon still tells
// which help was last asked for.
void gwCustomTable::Info(const char* icon, const char* text) {
  m_infoIcon = icon;
  if (m_infoPicture) {
    m_infoPicture->SetBitmap(icon, setup::kArtFolder, setup::kArtArchive, 0);
    m_infoPicture->ShowWindow(5);
  }
  if (m_infoText) m_infoText->SetWindowText(IFText(text));
}

int32_t gwCustomTable::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND) {
    // The high 16 bits carry the notification code and the low 16 bits the control id: 0x0005002F
    // splits into code 5 and id 47, the Reset button.
    const uint32_t code = wParam >> 16;
    const int id = (int)(wParam & 0xFFFF);
    if (code == UI_CODE_CLICKED && id == ID_OK) return OnOK(), 1;
    if (code == UI_CODE_CLICKED && id == ID_CANCEL) return OnCancelButton(), 1;
    if (code == UI_CODE_CLICKED && id == ID_RESET) return OnReset(), 1;
    if (code == UI_CODE_SETFOCUS && id == ID_RESET) {
      if (m_infoText)
        m_infoText->SetWindowText(IFText("Press to reset the table to the current reset selection."));
      return 1;
    }
    // Clicking or focusing the preset list only changes the help text; the values change when
    // Reset is pressed.
    if (id == ID_RESET_TO && (code == UI_CODE_ROWCLICK || code == UI_CODE_LISTSETFOCUS))
      return OnPresetChange(), 1;
    if (code == UI_CODE_LISTSETFOCUS) {
      switch (id) {
        case ID_POCKET_SIZE:
          Info("icons/PocketSize_Icon.tga",
               "Sets the width of the pocket. Tighter pockets play a lot tougher.");
          return 1;
        case ID_RAIL_CUT:
          Info("icons/PocketCut_Icon.tga",
               "Changes the cut of the pocket. Higher is a more closed cut. A more closed cut plays tighter "
               "but a "
               "very open cut does not accept balls well hit hard down the rail.");
          return 1;
        case ID_RAIL_SPEED:
          Info("icons/RailSpeed_Icon.tga",
               "Sets how hard the balls rebound off the rails. Higher is more bouncy.");
          return 1;
        case ID_TABLE_SPEED:
          Info("icons/TableSpeed_Icon.tga", "Sets the rolling speed of the table bed. Higher is faster.");
          return 1;
        case ID_TABLE_SKID:
          Info("icons/TableSkid_Icon.tga",
               "Sets how slippery the table felt is when the balls are sliding. Higher is more slippery");
          return 1;
        case ID_RAIL_GRAB:
          Info("icons/RailGrab_Icon.tga", "Sets how much the rails grab the balls. Higher is more grab.");
          return 1;
        default:
          break;
      }
    }
    // Row clicks in the other lists are consumed without action, since OnOK reads the selections
    // directly.
    if (code == UI_CODE_ROWCLICK) return 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

// Reports the outcome of the latest resolve and shows the message itself, so callers only need to
// stop when it returns true.
bool gwCustomTable::TableMissing() {
  if (Resolved()) return false;
  IFMessageBoxOK("Table Not Found", "The table for this location and game could not be found.");
  return true;
}

// The lists are filled first, because ShowSettings and the preset selection can only pick rows
// that exist.
void gwCustomTable::OnInitDialog() {
  for (int i = 0; i < 4; ++i) m_presetTexts[i] = m_viewOnly ? kViewTexts[i] : kEditTexts[i];
  if (uiTextList* l = m_resetTo.list) {
    l->ResetContent();
    for (const char* s : {"Novice Table", "Club Table", "Tournament Table"}) l->AddString(s);
    // Row 3 exists only in the view-only list, so a reset while editing can choose just presets 0
    // to 2.
    if (m_viewOnly) l->AddString("Custom Table");
    l->SetCurSel(0);
  }
  // The row number is the pocketWidth value itself, so this list needs no slider conversion and
  // its order must not change.
  if (uiTextList* l = m_pocket.list) {
    l->ResetContent();
    for (const char* s : {"Normal", "Tournament", "Tight", "Very Tight"}) l->AddString(s);
  }
  char text[16];
  for (uiTextList* l : {m_speed.list, m_railSpeed.list, m_cut.list, m_skid.list, m_grab.list}) {
    if (!l) continue;
    l->ResetContent();
    // Row r shows the number r + 1, so rows 0 to 49 read 1 to 50.
    for (int v = 1; v <= 50; ++v) {
      std::snprintf(text, sizeof(text), "%d", v);
      l->AddString(text);
    }
  }
  // Kept for OnOK, which compares against it to decide whether a running game's table has to be
  // rebuilt.
  GetCurrentTableSettings(&m_snapshot);
  ShowSettings();
  // A Custom record (3) has no row while editing, so the list then stays on Novice, selected
  // above.
  if (m_resetTo.list && m_working.tableChoice >= 0 && m_working.tableChoice < 3)
    m_resetTo.list->SetCurSel(m_working.tableChoice);
  char title[128] = {};
  // Without a resolved table the title is left blank.
  if (Resolved())
    std::snprintf(title, sizeof(title), "%s - %s", m_resolved.tableName,
                  links::Setup().ClothName(m_resolved.cloth).c_str());
  if (m_title) m_title->SetWindowText(title);
  ShowRowsForTable();
  if (m_viewOnly) {
    for (uiTextList* l : {m_resetTo.list, m_pocket.list, m_speed.list, m_skid.list, m_cut.list,
                          m_railSpeed.list, m_grab.list})
      if (l) l->m_arrowsDisabled = true;
    setup::Show(FindChild(ID_RESET), false);
    setup::Show(FindChild(ID_CANCEL), false);
    // Selected again with 3 allowed, since the view-only list does have a Custom row.
    if (m_resetTo.list && m_working.tableChoice >= 0 && m_working.tableChoice <= 3)
      m_resetTo.list->SetCurSel(m_working.tableChoice);
  }
  // Tells the user straight away when no table was found; the dialog stays open.
  TableMissing();
}

// Converts m_working to slider positions for the table's kind and selects the matching rows. It
// overwrites slider moves that have not been confirmed with OK.
void gwCustomTable::ShowSettings() {
  TableSettings sliders;
  TableParametersToSliders(m_kind, m_working, &sliders);
  auto show = [](uiTextList* l, float position) {
    if (!l) return;
    // Positions are rounded to the nearest whole number and then shifted to a row: 12.6 becomes 13
    // and selects row 12. A position of 0 or below clears the selection.
    const int p = (int)std::lround(position);
    if (p <= 0)
      l->SetCurSel(-1);
    else if (p <= 50)
      l->SetCurSel(p - 1);
  };
  show(m_speed.list, sliders.tableSpeed);
  show(m_skid.list, sliders.slip);
  show(m_cut.list, sliders.cushionCut);
  show(m_railSpeed.list, sliders.cushionSpeed);
  show(m_grab.list, sliders.cushionGrab);
  if (m_pocket.list) m_pocket.list->SetCurSel(m_working.pocketWidth);
}

// Hides the rows that do not apply: pocket size on a billiards table, rail cut on billiards and
// snooker tables. When nothing resolves, the rows stay as they were.
void gwCustomTable::ShowRowsForTable() {
  TableSettings resolved;
  if (Resolve(&resolved) < 0) return;
  m_pocket.Show(m_kind != TABLE_BILLIARDS);
  m_cut.Show(m_kind != TABLE_SNOOKER && m_kind != TABLE_BILLIARDS);
}

void gwCustomTable::OnPresetChange() {
  const int row = Sel(m_resetTo.list);
  // The texts are set in OnInitDialog; until then the entries are null and an empty text is shown.
  if (row >= 0 && row < 4) Info(kPresetIcons[row], m_presetTexts[row] ? m_presetTexts[row] : "");
}

// Replaces the working values with those of the selected preset and redraws the lists. Nothing
// outside the dialog changes until OK is pressed.
void gwCustomTable::OnReset() {
  TableSettings resolved;
  if (Resolve(&resolved) < 0) {
    TableMissing();
    return;
  }
  SetTableChoice(&m_working, Sel(m_resetTo.list), m_kind, resolved.cloth);
  ShowSettings();
  ShowRowsForTable();
}

// Turns the selected rows back into table values, works out which preset they equal, and hands
// them to the opener or to the running game. The dialog stays open whenever a step fails.
void gwCustomTable::OnOK() {
  if (m_viewOnly) {
    EndDialog(UI_RESULT_OK);
    return;
  }
  if (TableMissing()) return;
  // Starts as a copy so that fields without a control, such as the table name and cloth, carry
  // over.
  TableSettings sliders = m_working;
  // Adds 1 to undo the row shift made in ShowSettings: row 12 gives position 13.
  sliders.tableSpeed = (float)(Sel(m_speed.list) + 1);
  sliders.slip = (float)(Sel(m_skid.list) + 1);
  sliders.cushionSpeed = (float)(Sel(m_railSpeed.list) + 1);
  sliders.cushionGrab = (float)(Sel(m_grab.list) + 1);
  sliders.cushionCut = (float)(Sel(m_cut.list) + 1);
  sliders.pocketWidth = Sel(m_pocket.list);
  SlidersToTableParameters(m_kind, sliders, &m_working);
  // The sliders may have moved since the last reset, so the choice is worked out afresh from the
  // values before it is passed on or compared below.
  setup::ComputePresets(&m_working, m_room, m_gameType);
  SetupLink& link = links::Setup();
  // With no game running, no loaded table is touched; the opener just receives the edited record.
  if (link.GameIdle()) {
    if (m_opener) m_opener->OnCustomTableResult(&m_working);
    EndDialog(UI_RESULT_OK);
    return;
  }
  // A running game: the table must suit the game, as at the set-up.
  if (!IFValidateTable(m_working.tableName, m_gameType)) return;
  // Only a different preset choice or pocket width calls for a rebuild; changes to the sliders
  // alone that keep the same choice go through ModifyTableParameters below.
  if (m_working.tableChoice != m_snapshot.tableChoice || m_working.pocketWidth != m_snapshot.pocketWidth) {
    if (!link.ChangeTable(m_working)) {
      IFMessageBox(
          nullptr, 0, "File Read Failed",
          "There may be a problem with the install, it could be corrupt, try re-installing Rackhall.", "OK",
          nullptr, nullptr, false, false, 0, true, false, 1);
      return;
    }
  }
  link.ModifyTableParameters(m_working, m_room, m_gameType);
  // Reached only after validation and any rebuild have succeeded, so a failed change leaves the
  // remembered quick play table alone.
  QuickPlayLast().table = m_working;
  EndDialog(UI_RESULT_OK);
}

void gwCustomTable::OnCancelButton() {
  // Null tells the opener that the edit was cancelled.
  if (m_opener) m_opener->OnCustomTableResult(nullptr);
  EndDialog(UI_RESULT_CANCEL);
}
