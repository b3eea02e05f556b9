/*
 * Fills a list with one row per assignable command and turns key presses on it into changes to the
 * host's edit array. Each press arrives through NotifyMsg as a list notification and goes to
 * OnKey, which stores the code, rewrites the row and looks for other commands with the same code.
 * Nothing reaches the live keys until Apply calls SetKeys. The list and m_rowCommands are filled
 * together, so a row number serves as an index into both. CheckKeys lets the owning dialog refuse
 * to close while a key is shared.
 */
#include "ui/frontend/settings/gwKeyMap.h"

#include <cstring>

#include "ui/frontend/feBuild.h"
#include "ui/frontend/settings/SettingsHost.h"
#include "ui/frontend/settings/gwSettings2.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

namespace {
// A code with one or more of its top five bits set counts as a mouse code. For example, 0x0800 &
// 0xF800 is nonzero, while an ordinary key such as 0x0041 gives 0.
constexpr uint16_t kMouseBits = 0xF800;
// kNoMouse keeps the Assign Mouse button away from a command; kHidden leaves the command out of
// the list and out of the search for shared keys.
constexpr uint8_t kNoMouse = 0x1, kHidden = 0x4;
constexpr const char* kRed = "FadeOffRedSmall_Button.tga";
// Limit for the shared-key message, counting a terminating zero, so the text holds at most 511
// characters.
constexpr size_t kTextCapacity = 512;
}  // namespace

const char* gwKeyMap::StandardHelp() {
  return "Select a function from the list, then press a key to assign. The SHIFT, and CTRL keys can be used "
         "in "
         "combination with other normal keys.  To assign a mouse button, select a function from the list, "
         "then "
         "put the cursor over the Assign Mouse button and press the mouse button you wish to assign.";
}

bool gwKeyMap::CreateDlg(geDisplay* display, geInput* input, geLang* lang, gwSettings2* host) {
  if (!CreatePage(display, input, lang, host, fe::Frac(0.354, 0.131, 0.994, 0.842), 1036, nullptr))
    return false;
  using fe::Frac;
  m_panel = fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, Frac(0.03, 0.05, 0.61, 0.40), 49, "", nullptr,
                                "KeyMap_Window.tga");
  m_list = fe::Make<uiListBox>(display, this, UI_TYPE_LISTBOX, Frac(0.03, 0.05, 0.61, 0.40), 42, "",
                               "Verdana11K0_AA", nullptr, UI_WS_VISIBLE | 0x40 | UI_LBS_VSCROLL, 0);
  if (m_list) {
    m_list->SetBitmap("FadeOffBlueSmall_Button.tga", fe::kArtFolder, fe::kArtArchive, 5);
    m_list->SetBitmap("FadeOffYellowSmall_Button.tga", fe::kArtFolder, fe::kArtArchive, 6);
    m_list->SetBitmap("ScrollPosition_Button.tga", fe::kArtFolder, fe::kArtArchive, 2);
    m_list->SetBitmap("ScrollUpArrow_Button.tga", fe::kArtFolder, fe::kArtArchive, 3);
    m_list->SetBitmap("ScrollDownArrow_Button.tga", fe::kArtFolder, fe::kArtArchive, 4);
    m_list->SetMargins(5, 30, 30, 0, 0);
    m_list->SetTextColor(0xFFFFFFFF);
  }
  uiWnd* defaults =
      fe::Make<uiPictureButton>(display, this, UI_TYPE_PICTUREBUTTON, Frac(0.20, 0.005, 0.34, 0.045), 39,
                                Tx("Set Defaults"), "Verdana11K0_AA", "Small_Button.tga");
  uiWnd* action =
      fe::Make<uiText>(display, this, UI_TYPE_TEXT, Frac(0.05, 0.055, 0.30, 0.08), 0, Tx("Action"), nullptr);
  uiWnd* divider = fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, Frac(0.04, 0.08, 0.60, 0.088), 0, "",
                                       nullptr, "Divider.tga");
  uiWnd* assigned = fe::Make<uiText>(display, this, UI_TYPE_TEXT, Frac(0.31, 0.055, 0.52, 0.08), 0,
                                     Tx("Assigned Key"), nullptr);
  for (uiWnd* t : {action, assigned})
    if (t) t->SetTextColor(0xFFFFFFFF);
  m_assignMouse =
      fe::Make<uiPictureButton>(display, this, UI_TYPE_PICTUREBUTTON, Frac(0.20, 0.41, 0.34, 0.45), 66,
                                Tx("Assign Mouse"), "Verdana11K0_AA", "Small_Button.tga");
  // Only the controls that take input are linked; the panel, captions and divider stay out of the
  // focus ring.
  uiWnd* ring[3] = {m_list, m_assignMouse, defaults};
  fe::LinkCycle(ring, 3);
  return m_panel && m_list && defaults && action && divider && assigned && m_assignMouse;
}

// The tab splits the row into its two columns, action and key. The edit array wins over the
// command's own key, so a pending change shows before it is applied.
std::string gwKeyMap::RowText(int command) const {
  SettingsHost& h = StHost();
  const int32_t* edit = h.EditKeys();
  const SettingsKeyCommand c = h.KeyCommand(command);
  const char* key = h.KeyString(edit ? (uint16_t)edit[command] : c.key);
  return std::string(c.name ? Tx(c.name) : "") + "\t" + (key ? key : "");
}

void gwKeyMap::FillRows(bool defaults) {
  SettingsHost& h = StHost();
  const int32_t columns[1] = {360};
  if (m_list) m_list->SetColumns(1, columns);
  // Must come before the rows are built, because RowText reads the keys from the edit array that
  // this call loads.
  h.LoadEditKeys(defaults);
  // Only the defaults path refills a list that already has rows; without the reset the new rows
  // would be added after the old ones.
  if (defaults && m_list) m_list->ResetContent();
  m_rowCount = 0;
  const int count = h.KeyCommandCount();
  for (int i = 0; i < count && m_rowCount < kMaxRows; ++i) {
    const SettingsKeyCommand c = h.KeyCommand(i);
    // Skipped commands make row and command numbers drift apart. If command 0 is hidden and 1 is
    // not, row 0 holds command 1, hence the lookup through m_rowCommands.
    if (!c.name || (c.flags & kHidden)) continue;
    if (m_list) m_list->AddString(RowText(i).c_str());
    m_rowPictures[m_rowCount] = nullptr;
    // The command index is stored in one byte, so listed commands must have indexes of 255 or
    // less.
    m_rowCommands[m_rowCount++] = (uint8_t)i;
  }
}

int32_t gwKeyMap::OnInitDialog() {
  FillRows(false);
  return 1;
}

// Key presses are reported by the list, so the page hands it the key focus after each action that
// may have moved the focus to a button.
void gwKeyMap::FocusList() {
  if (m_list && GetKeyFocusWindow() != m_list) m_list->SetCapture(m_list, 2);
}

// Puts the page back in its resting state: the list focused, no mouse assignment pending and the
// Assign Mouse button hidden until a row is clicked.
void gwKeyMap::Refresh() {
  FocusList();
  if (m_assignMouse) m_assignMouse->ShowWindow(0);
  m_mouseAssign = false;
  Info(nullptr, StandardHelp());
}

void gwKeyMap::OnSetDefaults() {
  FillRows(true);
  Refresh();
}

void gwKeyMap::OnRowClicked() {
  if (!m_list) return;
  const int row = m_list->GetCurSel();
  // The row is checked against m_rowCount because GetCurSel can give a value outside the filled
  // part of m_rowCommands, such as -1 for no selection.
  if (row >= 0 && row < m_rowCount && m_assignMouse) {
    const bool noMouse = StHost().KeyCommand(m_rowCommands[row]).flags & kNoMouse;
    m_assignMouse->ShowWindow(noMouse ? 0 : 5);
  }
  FocusList();
}

void gwKeyMap::OnAssignMouse() {
  // Opens OnKey to mouse codes for one assignment; OnKey clears the flag again when it takes a
  // code.
  m_mouseAssign = true;
  Info(nullptr, "Click a mouse key to assign the mouse, you can still press keyboard keys to assign too.");
  FocusList();
}

int gwKeyMap::RowOf(int command) const {
  for (int r = 0; r < m_rowCount; ++r)
    if (m_rowCommands[r] == command) return r;
  return -1;
}

// Gathers the visible commands that now share a code, in command order. The result is empty when
// there is no edit array, and has one entry when the key belongs to a single command.
std::vector<int> gwKeyMap::CommandsWithEditKey(uint16_t code) const {
  SettingsHost& h = StHost();
  const int32_t* edit = h.EditKeys();
  std::vector<int> out;
  const int count = h.KeyCommandCount();
  for (int i = 0; edit && i < count; ++i)
    if (!(h.KeyCommand(i).flags & kHidden) && (uint16_t)edit[i] == code) out.push_back(i);
  return out;
}

std::string gwKeyMap::MultipleText(const std::vector<int>& commands) const {
  SettingsHost& h = StHost();
  const int32_t* edit = h.EditKeys();
  std::string text = Tx("The keystroke: ");
  text += '\x02';
  text += "FFFFA010";
  // All the commands passed in share one key, so the first one is enough to name it. 0xFF stands
  // in when there is no command or no edit array.
  const char* key = h.KeyString(commands.empty() || !edit ? 0xFF : (uint16_t)edit[commands[0]]);
  text += key ? key : "";
  text += '\x03';
  text += '\n';
  text += Tx("is assigned to multiple functions:\n");
  for (size_t i = 0; i < commands.size(); ++i) {
    if (i > 0) {
      if (text.size() + 2 >= kTextCapacity) break;
      text += '\n';
    }
    text += '\x02';
    text += "FFFF5070";
    if (const char* name = h.KeyCommand(commands[i]).name) {
      const char* shown = Tx(name);
      // Stops before a name that would come too close to the limit. With 480 characters so far, a
      // 20-character name gives 511 and is added, while one of 21 gives 512 and ends the list.
      if (text.size() + std::strlen(shown) + 11 >= kTextCapacity) break;
      text += shown;
    }
  }
  if (text.size() >= kTextCapacity) text.resize(kTextCapacity - 1);
  return text;
}

void gwKeyMap::SetRowPicture(int row, const char* picture) {
  // Rejects the -1 that RowOf returns for a command without a row, so callers can pass its result
  // straight in.
  if (row < 0 || row >= m_rowCount) return;
  m_rowPictures[row] = picture;
  if (m_list) m_list->SetItemBitmap(row, picture);
}

void gwKeyMap::OnKey(uint16_t code) {
  // Mouse codes are dropped unless Assign Mouse was pressed first, so an ordinary click on the
  // list does not become an assignment.
  if ((code & kMouseBits) && !m_mouseAssign) return;
  if (!m_list) return;
  const int row = m_list->GetCurSel();
  if (row < 0 || row >= m_rowCount) return;
  // Codes 13 and 0 are passed on as a click on the list and so cannot be assigned here.
  if (code == 13 || code == 0) {
    m_list->Click();
    return;
  }
  m_mouseAssign = false;
  SettingsHost& h = StHost();
  const int count = h.KeyCommandCount();
  for (int i = 0; i < count; ++i) {
    const SettingsKeyCommand c = h.KeyCommand(i);
    if (c.key != code) continue;
    // A command without a name marks its key as reserved. The comparison uses the command table's
    // key, not the edit array, and the first command with that key decides.
    if (!c.name) {
      std::string text = Tx("The keystroke: ");
      text += '\x02';
      text += "FFFFA010";
      const char* key = h.KeyString(code);
      text += key ? key : "";
      text += '\x03';
      text += '\n';
      text += Tx("Is a reserved key and can't be used");
      Info(nullptr, text.c_str());
      return;
    }
    break;
  }
  int32_t* edit = h.EditKeys();
  if (!edit) return;
  const int command = m_rowCommands[row];
  // The array is changed before RowText and CommandsWithEditKey run, since both read the new key
  // from it.
  edit[command] = code;
  m_list->SetString(row, RowText(command).c_str());
  // Old red marks are cleared on all rows first, because this change may have resolved an earlier
  // clash.
  for (int r = 0; r < m_rowCount; ++r) SetRowPicture(r, nullptr);
  const std::vector<int> same = CommandsWithEditKey(code);
  if (same.size() > 1) {
    Info(nullptr, MultipleText(same).c_str());
    SetRowPicture(row, kRed);
    for (int c : same) SetRowPicture(RowOf(c), kRed);
  } else {
    Info(nullptr, StandardHelp());
  }
  m_list->SetCurSel(-1);
  m_list->SetCaretIndex(row);
}

// Returns false, with the clash shown in the info text, when a nonzero key is shared. Code 0 is
// accepted on several commands.
bool gwKeyMap::CheckKeys() {
  SettingsHost& h = StHost();
  const int dup = h.FindDuplicateKey();
  const int32_t* edit = h.EditKeys();
  if (dup < 0 || !edit || dup >= h.KeyCommandCount()) return true;
  const uint16_t code = (uint16_t)edit[dup];
  if (code == 0) return true;
  Info(nullptr, MultipleText(CommandsWithEditKey(code)).c_str());
  return false;
}

void gwKeyMap::Apply() { StHost().SetKeys(); }

int32_t gwKeyMap::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) return OnInitDialog();
  if (message != WM_COMMAND) return uiDlg::NotifyMsg(message, wParam, lParam);
  const uint32_t code = wParam >> 16;
  const int id = (int)(wParam & 0xFFFF);
  if (id == 42 && code == UI_CODE_ROWCLICK) OnRowClicked();
  // The list packs the pressed code in the upper half of lParam: 0x00410000 gives code 0x41.
  if (id == 42 && code == UI_CODE_KEYHANDLED) OnKey((uint16_t)(lParam >> 16));
  if (id == 66 && code == UI_CODE_CLICKED) OnAssignMouse();
  if (id == 39 && code == UI_CODE_CLICKED) OnSetDefaults();
  return 0;
}
