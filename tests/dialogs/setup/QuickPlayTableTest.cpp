// The custom table dialog: preset slider positions per table kind, the rows
// each kind shows, the choice OK finds, the view-only form and the in-game
// rebuild.
#include <cstring>

#include "dialogs/setup/gwCustomTable.h"
#include "physics/table/TableParameters.h"
#include "tests/dialogs/setup/QuickPlayTestSupport.h"
#include "ui/toolkit/uiTextList.h"

using namespace qptest;

namespace {

// Opens the dialog on the shared display, moves its lists by row and checks what OK leaves in the
// working settings, the result code and the link. Open pushes onto one manager, so a test that
// opens several dialogs calls PopAll between them.
class CustomTable : public SetupFixture {
 protected:
  // A fatal gtest assertion needs a void function, so a failed CreateDlg is only recorded here and
  // the dialog is still pushed and returned.
  gwCustomTable* Open(const char* table, int choice, bool viewOnly = false) {
    TableSettings s;
    s.SetName(table);
    s.tableChoice = choice;
    auto* d = new gwCustomTable(0, 2, s, viewOnly);
    EXPECT_TRUE(d->CreateDlg(&display, nullptr, nullptr, nullptr));
    man.Push(d, 0);
    return d;
  }
  // Table Speed, Table Skid, Rail Cut, Rail Speed, Rail Grab positions.
  static std::vector<int> Positions(gwCustomTable* d) {
    // GetCurSel counts from 0 and the positions from 1, so row 19 comes out as 20. The order of
    // the IDs must match the order of the numbers in the cases.
    std::vector<int> out;
    for (int id : {gwCustomTable::ID_TABLE_SPEED, gwCustomTable::ID_TABLE_SKID, gwCustomTable::ID_RAIL_CUT,
                   gwCustomTable::ID_RAIL_SPEED, gwCustomTable::ID_RAIL_GRAB})
      out.push_back(d->List(id)->GetCurSel() + 1);
    return out;
  }
};

TEST_F(CustomTable, PresetsGiveTheirSliderPositionsPerTableKind) {
  const struct {
    const char* table;
    int choice;
    std::vector<int> positions;
    int pocket;  // -1: the row is hidden
  } cases[] = {
      {"Pool Table", 0, {20, 24, 6, 22, 25}, 0},    {"Pool Table", 1, {25, 25, 25, 25, 25}, 0},
      {"Pool Table", 2, {28, 26, 25, 25, 25}, 1},   {"Snooker Table", 0, {20, 24, 6, 25, 25}, 0},
      {"Pub Table", 2, {25, 25, 25, 25, 25}, 1},    {"Carom Table", 1, {25, 25, 25, 25, 25}, -1},
      {"Carom Table", 2, {29, 26, 25, 25, 25}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + std::to_string(c.choice));
    gwCustomTable* d = Open(c.table, c.choice);
    EXPECT_EQ(Positions(d), c.positions);
    // One number carries two expectations: 0 or more means the row is shown and stands at that
    // zero-based row, without the + 1 of Positions.
    EXPECT_EQ(d->RowShown(gwCustomTable::ID_POCKET_SIZE), c.pocket >= 0);
    if (c.pocket >= 0) {
      EXPECT_EQ(d->List(gwCustomTable::ID_POCKET_SIZE)->GetCurSel(), c.pocket);
    }
    man.PopAll(true);
  }
}

TEST_F(CustomTable, RailCutIsHiddenOnSnookerAndBilliardsTables) {
  const struct {
    const char* table;
    bool pocket, cut;
  } cases[] = {{"Pool Table", true, true}, {"Snooker Table", true, false}, {"Carom Table", false, false}};
  for (const auto& c : cases) {
    gwCustomTable* d = Open(c.table, 1);
    EXPECT_EQ(d->RowShown(gwCustomTable::ID_POCKET_SIZE), c.pocket) << c.table;
    // Hiding affects only the row. The preset test still reads a Rail Cut position for the snooker
    // table, 6 for choice 0.
    EXPECT_EQ(d->RowShown(gwCustomTable::ID_RAIL_CUT), c.cut) << c.table;
    man.PopAll(true);
  }
}

TEST_F(CustomTable, OkFindsThePresetTheValuesEqual) {
  // Fuzzy snooker cloth: Club and Tournament differ only in the pocket width.
  gwCustomTable* d = Open("Snooker Table", 2);
  EXPECT_STREQ(d->Title(), "Snooker Table - Fuzzy Cloth");
  // With the pocket at row 0 the values equal preset 1, and OK reports that number instead of the
  // 2 the dialog was opened with.
  d->List(gwCustomTable::ID_POCKET_SIZE)->SetCurSel(0);
  d->OnOK();
  EXPECT_EQ(d->Working().tableChoice, 1);
  man.PopAll(true);

  gwCustomTable* moved = Open("Pool Table", 1);
  // Preset 1 has its speed at position 25, which is row 24. Row 30 fits no preset, so OK reports
  // 3, the customized table.
  moved->List(gwCustomTable::ID_TABLE_SPEED)->SetCurSel(30);
  moved->OnOK();
  EXPECT_EQ(moved->Working().tableChoice, 3);
}

TEST_F(CustomTable, ViewOnlyOnACustomTable) {
  TableSettings custom;
  custom.SetName("Pool Table");
  // Open sets only a name and a choice, so this record is built by hand: preset values, then one
  // value scaled away from them, then the choice marked 3 to agree.
  SetTableChoice(&custom, 1, 0, 0);
  custom.tableSpeed *= 1.5f;
  custom.tableChoice = 3;
  auto* d = new gwCustomTable(0, 2, custom, true);
  ASSERT_TRUE(d->CreateDlg(&display, nullptr, nullptr, nullptr));
  man.Push(d, 0);
  uiTextList* resetTo = d->List(gwCustomTable::ID_RESET_TO);
  EXPECT_EQ(resetTo->GetCurSel(), 3);
  d->OnPresetChange();  // the selector's focus at the start
  EXPECT_EQ(d->InfoText(), std::string("Table has been customized and is not a standard setup."));
  EXPECT_EQ(d->InfoIcon(), "icons/CustomTable_Icon.tga");
  EXPECT_TRUE(resetTo->m_arrowsDisabled);
  EXPECT_FALSE(d->GetDlgItem(gwCustomTable::ID_RESET)->IsWindowVisible());
}

TEST_F(CustomTable, AMissingTableGivesAMessageNotARecord) {
  gwCustomTable* d = Open("No Such Table", 1);
  EXPECT_FALSE(d->Resolved());
  EXPECT_EQ(BoxTitles(), std::vector<std::string>{"Table Not Found"});
  d->OnOK();
  EXPECT_EQ(d->m_result, 0);  // stays open
}

TEST_F(CustomTable, DuringAGameOnlyAChangedChoiceOrPocketRebuildsTheTable) {
  link.idle = false;
  TableSettings club;
  club.SetName("Pool Table");
  SetTableChoice(&club, 1, 0, 0);
  // This is the baseline OK compares with: the same preset again counts as a modification, not as
  // a change of table.
  SetCurrentTableSettings(club);
  gwCustomTable* same = Open("Pool Table", 1);
  same->OnOK();
  EXPECT_TRUE(link.changed.empty());
  EXPECT_EQ(link.modified.size(), 1u);
  EXPECT_EQ(same->m_result, 1);
  man.PopAll(true);

  link.changeSucceeds = false;
  gwCustomTable* moved = Open("Pool Table", 1);
  moved->List(gwCustomTable::ID_RAIL_GRAB)->SetCurSel(40);
  moved->OnOK();
  // The link records the attempt even when it fails; the failure shows in the message and in the
  // result staying 0.
  EXPECT_EQ(link.changed.size(), 1u);
  EXPECT_EQ(BoxTitles(), std::vector<std::string>{"File Read Failed"});
  EXPECT_EQ(moved->m_result, 0);
}

}  // namespace
