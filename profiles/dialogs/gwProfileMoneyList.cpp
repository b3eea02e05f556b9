/*
 * Shows the career high scores as a read-only list with a Cancel button. The rows come from the
 * entries given to the constructor, else from the live table, else from the careers' file. Each
 * entry becomes one tab-separated line, which the list splits at its column stops.
 */
#include "profiles/dialogs/gwProfileMoneyList.h"

#include <cstdio>
#include <cstring>

#include "dialogs/interface/IFGameTypes.h"
#include "dialogs/interface/IFMessageBox.h"
#include "profiles/dialogs/ProfileDialogParts.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/profile/PlayerProfile.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPictureButton.h"

using namespace profdlg;

bool gwProfileMoneyList::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  if (!CreateFullScreen(this, display, input, lang, kDialogId, "Hawgpen02.tga", 0xFFFFFF00)) return false;
  geDisplay* d = display;
  uiPictureButton* cancel = MakeGlassButton(d, this, ID_CANCEL, "Cancel", {51296, 58496, 59552, 62506});
  if (!cancel) return false;
  // Each step runs only while ok holds, so the first control that fails stops the rest and the
  // dialog is not created.
  bool ok = MakePicture(d, this, 0, "CareerRoom_Window.tga", {10592, 17706, 54496, 38272}) != nullptr;
  ok = ok && MakePicture(d, this, 0, "FadeDivider.tga", {10592, 19925, 54496, 20181}, 0x10000A11);
  ok = ok && MakeText(d, this, 0, "Career", {12448, 18218, 23584, 20010}, 0x10000201, 0xFF7EE477);
  ok = ok && MakeText(d, this, 0, "Game", {25504, 18218, 33696, 20010}, 0x10000201, 0xFF7EE477);
  ok = ok && MakeText(d, this, 0, "Money Won", {43808, 18218, 52448, 20010}, 0x10000201, 0xFF7EE477);
  ok = ok && MakeText(d, this, 0, "Difficulty", {35040, 18218, 43232, 20010}, 0x10000201, 0xFF7EE477);
  ok = ok && MakeHeader(d, this, 9, 10, "HighScores_Title.tga", {47904, 3370, 63904, 8490});
  if (!ok) return false;
  m_list = MakeList(d, this, ID_LIST, {10592, 17706, 55008, 38272}, 0x100A20, 8, 30, 35);
  if (!m_list) return false;
  // Two controls make the whole focus ring, so each is the other's neighbour in both directions.
  cancel->SetFocusLinks(m_list, m_list);
  m_list->SetFocusLinks(cancel, cancel);
  return true;
}

int32_t gwProfileMoneyList::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND && wParam == uiCommand(UI_CODE_CLICKED, ID_CANCEL)) {
    OnOK();
    return 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwProfileMoneyList::OnOK() { OnCancel(); }

std::string gwProfileMoneyList::RowText(const CareerScoreEntry& e) {
  char name[129];
  std::snprintf(name, sizeof(name), "%s", UI_StripPlayerName(e.name.c_str()));
  char row[256];
  // Three tabs part the four columns. Money has no thousands separators: 1500000 gives "$1500000".
  // A row longer than 255 characters is cut.
  std::snprintf(row, sizeof(row), "%s\t%s\t%s\t$%d", name, IFGetGameNameOrUnknown(e.gameCode),
                PlayerProfile::DifficultyName(e.difficulty), (int)e.money);
  return row;
}

void gwProfileMoneyList::OnInitDialog() {
  if (!m_list) return;
  // Entries read here do not set m_haveEntries, so a later opening fetches the table afresh.
  if (!m_haveEntries) {
    const std::vector<CareerScoreEntry>* live = CareerScoreFile::LiveTable();
    m_entries = live ? *live : CareerScoreFile::Read(CareerScoreFile::DefaultPath());
  }
  // One stop for each tab of RowText; a new column needs a change in both places.
  const int32_t stops[3] = {200, 405, 545};
  m_list->SetColumns(3, stops);
  m_list->ResetContent();
  for (const CareerScoreEntry& e : m_entries) m_list->AddString(RowText(e).c_str());
  m_list->Click();
}
