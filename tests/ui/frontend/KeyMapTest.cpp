// The key-map page: rows of the shown commands, reserved keys, conflicts
// marked red with their text, mouse codes only after "Assign Mouse", plain
// Enter never bound, defaults, and the settings dialog's OK refused on a
// conflict until it is fixed.
#include <string>

#include "tests/ui/frontend/SettingsTestSupport.h"
#include "ui/frontend/settings/gwKeyMap.h"
#include "ui/toolkit/uiListBox.h"

using namespace settingstest;

namespace {

// Drives the page through the messages its list and buttons send. Rows count the listed commands,
// while host.edit and host.commands are indexed by command number, so Shoot is row 2 but command
// 4, and Zoom is row 3 but command 5.
class KeyMapTest : public SettingsFixture {
 protected:
  gwKeyMap* km() { return dlg->KeyMapPage(); }
  std::string RowText(int row) {
    char t[128] = {};
    km()->m_list->GetText(row, t, sizeof t);
    return t;
  }
  // Selects the row and presses the code on the list.
  void Press(int row, uint16_t code) {
    km()->m_list->SetCurSel(row);
    // The code goes in the high half and its low byte in the low half: 'V' (0x56) gives
    // 0x00560056, and 0x4000 gives 0x40000000.
    km()->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_KEYHANDLED, 42), (uint32_t)code << 16 | (code & 0xFF));
  }
  // Closes the dialog, lets a tick finish it and opens a new one, so that bindings changed in the
  // host show in the rows.
  void Reopen() {
    man.PopAll(true);
    uiInputEvent e;
    man.Tick(&e);
    Open();
  }
  void Ok() { dlg->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, 15), 0); }
  static constexpr int kAimRow = 0, kViewRow = 1, kShootRow = 2, kZoomRow = 3, kSpareOne = 4, kSpareTwo = 5;
};

// Builds the expected conflict text: the key between its markers, then one function name per line
// in the order given, with no newline after the last.
std::string Conflict(const char* key, std::initializer_list<const char*> names) {
  // The literal is split after \x02 because a hex escape takes every hex digit that follows, and
  // the F's would become part of it.
  std::string t = std::string(
                      "The keystroke: \x02"
                      "FFFFA010") +
                  key + "\x03\nis assigned to multiple functions:\n";
  bool first = true;
  for (const char* n : names) {
    if (!first) t += '\n';
    first = false;
    t += std::string(
             "\x02"
             "FFFF5070") +
         n;
  }
  return t;
}

TEST_F(KeyMapTest, RowsListTheNamedShownCommandsWithTheirKeys) {
  ASSERT_EQ(km()->m_list->GetCount(), 6);  // no reserved, no hidden command
  EXPECT_EQ(RowText(kAimRow), "Aim Mode\tA");
  EXPECT_EQ(RowText(kShootRow), "Shoot\tMouse L");
  // An unbound command still has its row, with nothing after the tab.
  EXPECT_EQ(RowText(kSpareTwo), "Spare Two\t");
  EXPECT_EQ(km()->m_rowCommands[kShootRow], 4);
  EXPECT_EQ(km()->m_list->GetColumnPixel(0), 360);
}

TEST_F(KeyMapTest, AReservedKeyIsRefusedAndPlainEnterIsNeverBound) {
  dlg->SelectPage(gwSettings2::PAGE_KEYMAP);
  Press(kAimRow, 27);
  EXPECT_EQ(dlg->InfoText(),
            "The keystroke: \x02"
            "FFFFA010Escape\x03\nIs a reserved key and can't be used");
  // Enter is checked in the edit array and in the row text, so it is neither stored nor shown.
  Press(kAimRow, 13);
  EXPECT_EQ(host.edit[1], 'A');
  EXPECT_EQ(RowText(kAimRow), "Aim Mode\tA");
}

TEST_F(KeyMapTest, MouseCodesAreTakenOnlyAfterAssignMouse) {
  dlg->SelectPage(gwSettings2::PAGE_KEYMAP);
  // No "Assign Mouse" came first, so the mouse code is dropped and Zoom keeps 'Z'.
  Press(kZoomRow, 0x4000);
  EXPECT_EQ(host.edit[5], 'Z');
  // Zoom takes no mouse button: its row hides "Assign Mouse"; Aim Mode shows it.
  km()->m_list->SetCurSel(kZoomRow);
  km()->OnRowClicked();
  EXPECT_FALSE(km()->m_assignMouse->GetStyle() & UI_WS_VISIBLE);
  km()->m_list->SetCurSel(kAimRow);
  km()->OnRowClicked();
  EXPECT_TRUE(km()->m_assignMouse->GetStyle() & UI_WS_VISIBLE);
  km()->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, 66), 0);
  EXPECT_EQ(dlg->InfoText(),
            "Click a mouse key to assign the mouse, you can still press keyboard keys to assign too.");
  Press(kAimRow, 0x4000);
  EXPECT_EQ(host.edit[1], 0x4000);
  EXPECT_EQ(RowText(kAimRow), "Aim Mode\tMouse R");
  EXPECT_FALSE(km()->m_mouseAssign) << "one accepted code ends the mouse assignment";
  // The selection is dropped once the code is taken, but the caret stays on the row.
  EXPECT_EQ(km()->m_list->GetCurSel(), -1);
  EXPECT_EQ(km()->m_list->GetCaretIndex(), kAimRow);
  // The assignment was used up by the code before, so this mouse code leaves View Mode on 'V'.
  Press(kViewRow, 0x1000);
  EXPECT_EQ(host.edit[2], 'V');
}

TEST_F(KeyMapTest, ASharedKeyMarksBothRowsRedAndOkStaysOpenUntilItIsFixed) {
  // 'V' already belongs to View Mode, so both rows now share it.
  Press(kAimRow, 'V');
  EXPECT_EQ(dlg->InfoText(), Conflict("V", {"Aim Mode", "View Mode"}));
  EXPECT_STREQ(km()->RowPicture(kAimRow), "FadeOffRedSmall_Button.tga");
  EXPECT_STREQ(km()->RowPicture(kViewRow), "FadeOffRedSmall_Button.tga");
  EXPECT_EQ(km()->RowPicture(kShootRow), nullptr);

  // Leaves the key-map page, so that the refused OK can be seen to bring it back.
  dlg->SelectPage(gwSettings2::PAGE_CAMERA);
  // Empties the recorded calls, so that the check below sees just those that OK makes.
  host.TakeCalls();
  Ok();
  EXPECT_EQ(dlg->m_result, 0);
  EXPECT_EQ(dlg->VisiblePage(), gwSettings2::PAGE_KEYMAP);
  EXPECT_EQ(dlg->InfoText(), Conflict("V", {"Aim Mode", "View Mode"}));
  EXPECT_TRUE(host.TakeCalls().empty()) << "nothing is applied";

  Press(kViewRow, 'W');  // fixed: the marks go, the standard help returns
  EXPECT_EQ(km()->RowPicture(kAimRow), nullptr);
  EXPECT_EQ(dlg->InfoText(), gwKeyMap::StandardHelp());
  Ok();
  EXPECT_EQ(dlg->m_result, UI_RESULT_OK);
  // The accepted OK carries the edited keys into the bindings.
  EXPECT_EQ(host.commands[1].key, 'V');
  EXPECT_EQ(host.commands[2].key, 'W');
}

TEST_F(KeyMapTest, UnboundCommandsAreNoConflictAndHiddenOnesAreNeverMarked) {
  // The hidden command has no row to mark, so sharing its key raises no conflict, and the two
  // spare rows left unbound do not count as sharing one.
  Press(kSpareOne, 'D');  // the hidden command's key
  EXPECT_EQ(dlg->InfoText(), gwKeyMap::StandardHelp());
  Ok();
  EXPECT_EQ(dlg->m_result, UI_RESULT_OK) << "two unbound commands and a hidden twin are fine";
}

TEST_F(KeyMapTest, SetDefaultsRefillsTheListAndReachesTheBindingsOnlyOnApply) {
  // Changed in the bindings themselves, so the row shows 'Q' only after the dialog is opened
  // again.
  host.commands[1].key = 'Q';
  Reopen();
  EXPECT_EQ(RowText(kAimRow), "Aim Mode\tQ");
  km()->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, 39), 0);
  EXPECT_EQ(RowText(kAimRow), "Aim Mode\tA");
  EXPECT_EQ(km()->m_list->GetCount(), 6);
  // The defaults have filled the edit array alone: the row reads 'A' while the binding is still
  // 'Q'.
  EXPECT_EQ(host.commands[1].key, 'Q');
  EXPECT_EQ(dlg->InfoText(), gwKeyMap::StandardHelp());
  dlg->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, 14), 0);  // Cancel drops the edit array
  EXPECT_EQ(host.commands[1].key, 'Q');
  Reopen();
  // The same defaults, now followed by OK instead of Cancel, so 'A' reaches the binding.
  km()->OnSetDefaults();
  Ok();
  EXPECT_EQ(host.commands[1].key, 'A');
}

}  // namespace
