/*
 * Lists the money-career profiles and acts on the selected row: load it, show its statistics or
 * delete it, with buttons for a new career and the score lists beside it. CreateDlg builds the
 * controls, WM_INITDIALOG fills the list, and NotifyMsg then turns button and row messages into
 * handler calls. Work on a profile first passes HaveSelection, then ProfileOfRow turns the list
 * row into a profile number. A message box's answer does not come back to the handler that opened
 * it but later, as UIM_DLGCLOSED with the request number given to IFMessageBox.
 */
#include "careers/hustler/dialogs/gwCareerManager.h"

#include <cstdio>
#include <string>

#include "careers/hustler/CareerPlay.h"
#include "careers/hustler/CareerServices.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/log/geMessageLogger.h"
#include "profiles/dialogs/ProfileDialogParts.h"
#include "profiles/dialogs/gwNewProfile2.h"
#include "profiles/dialogs/gwProfileMoneyList.h"
#include "profiles/dialogs/gwProfileStats.h"
#include "profiles/profile/PlayerProfile.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPictureButton.h"

using namespace profdlg;

bool gwCareerManager::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  if (!CreateFullScreen(this, display, input, lang, kDialogId, "Vaderaviviv02.tga", 0xFFFFFFFF)) return false;
  geDisplay* d = display;
  bool ok = MakeHeader(d, this, 23, 24, "HustlerCareer_Title.tga", {44000, 3370, 64288, 7722});
  uiPictureButton* cancel = MakeGlassButton(d, this, ID_CANCEL, "Cancel", {51296, 58496, 59552, 62506});
  uiPictureButton* load = MakeGlassButton(d, this, ID_LOAD, "Load", {42000, 58496, 50256, 62506});
  // The side buttons share one column and a height of 3600, so only the top differs: Statistics at
  // 27000 ends at 30600, and High Scores follows at 32000.
  auto small = [&](int id, const char* caption, int top, const char* picture = "Small_Button.tga") {
    return setup::MakeButton(d, this, id, IFText(caption), {47000, top, 60000, top + 3600}, picture,
                             "Verdana11K0_AA", 0x10010841, 0x200000);
  };
  uiPictureButton* stats = small(ID_STATISTICS, "Statistics", 27000);
  uiPictureButton* del = small(ID_DELETE, "Delete Career", 22000);
  uiPictureButton* create = small(ID_NEW, "New Career", 17000);
  uiPictureButton* scores = small(ID_HIGH_SCORES, "High Scores", 32000);
  uiPictureButton* boards = small(ID_LEADERBOARD, "Steam Leaderboard", 37000, "Large_Button.tga");
  // The call stands before "&& ok", so each piece is still attempted after an earlier failure; the
  // one test below then refuses the dialog if a piece is missing.
  ok = MakePicture(d, this, 0, "CareerPlay_Window.tga", {4000, 14000, 44000, 54000}) && ok;
  ok = MakeText(d, this, 0, "Careers", {5000, 14500, 20000, 16500}, 0x10000200, 0xFF7EE477) && ok;
  m_list = MakeList(d, this, ID_LIST, {4000, 17000, 44000, 54000}, 0x100A20, 8, 30, 0);
  if (!(ok && cancel && load && stats && del && create && scores && boards && m_list)) return false;
  // The side buttons go in screen order, not creation order: New Career at 17000, Delete Career at
  // 22000, Statistics at 27000. The count passed to LinkRing must match the array.
  uiWnd* cycle[8] = {m_list, load, create, del, stats, scores, boards, cancel};
  setup::LinkRing(cycle, 8);
  return true;
}

int32_t gwCareerManager::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND) {
    // The comma runs the handler, drops its result and yields 1, so a handled command never
    // reaches the base class.
    switch (wParam) {
      case uiCommand(UI_CODE_CLICKED, ID_CANCEL):
        return OnCancel(), 1;
      case uiCommand(UI_CODE_CLICKED, ID_DELETE):
        return OnDeleteCareer(), 1;
      case uiCommand(UI_CODE_CLICKED, ID_LOAD):
      case uiCommand(UI_CODE_ROWDBLCLK, ID_LIST):
        return OnLoad(), 1;
      case uiCommand(UI_CODE_CLICKED, ID_NEW):
        return OnNewCareer(), 1;
      case uiCommand(UI_CODE_CLICKED, ID_STATISTICS):
        return OnStatistics(), 1;
      case uiCommand(UI_CODE_CLICKED, ID_HIGH_SCORES):
        return OnHighScores(), 1;
      case uiCommand(UI_CODE_CLICKED, ID_LEADERBOARD):
        return OnLeaderboard(), 1;
      case uiCommand(UI_CODE_ROWCLICK, ID_LIST):
        return OnListSelChange(), 1;
      case uiCommand(UI_CODE_ROWCLICKNONE, ID_LIST):
        return OnListSelCancel(), 1;
      case uiCommand(UI_CODE_LISTKILLFOCUS, ID_LIST):
        return 1;
      default:
        break;
    }
  }
  // The low word names the dialog the answer is for, the high word the request: a delete answer
  // arrives as 0x020103FB, 513 above 1019, with the answer itself in lParam. The message still
  // goes on to the base class.
  if (message == UIM_DLGCLOSED && (wParam & 0xFFFF) == (uint32_t)kDialogId) {
    const int request = (int)(wParam >> 16);
    if (request == kRequestDamaged && m_list) m_list->Click();
    if (request == kRequestDelete) OnDeleteConfirmed((int)lParam);
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwCareerManager::OnInitDialog() {
  geLogPrintf(g_MessageLogger, 0, 3, "gwCareerManager - the careers list is open");
  FillCareerList();
  if (m_list) m_list->Click();
}

// m_row falls back to 0 when the refilled list has no selection, so OnListSelCancel still has a
// row to return to.
int gwCareerManager::FillCareerList() {
  m_row = 0;
  const int rows = FillProfileList(CAREER_ZARAROR);
  if (m_list && m_list->GetCurSel() >= 0) m_row = m_list->GetCurSel();
  return rows;
}

// Tested left to right, so ProfileOfRow is not asked about a negative row. The handlers rely on
// this check before they use m_list and g_PlayerProfile without tests of their own.
bool gwCareerManager::HaveSelection() const {
  return g_PlayerProfile && m_list && m_list->GetCurSel() >= 0 && ProfileFileCount() > 0 &&
         ProfileOfRow(m_list->GetCurSel()) >= 0;
}

// Called when Load has just returned false; LoadRefusal supplies the wording for the selected row.
void gwCareerManager::DamagedBox() {
  char row[129];
  SelectedRowText(row, sizeof row);
  std::string title, body;
  g_PlayerProfile->LoadRefusal(row, &title, &body);
  IFMessageBox(nullptr, 0, title.c_str(), body.c_str(), "OK", nullptr, nullptr, false, false, kRequestDamaged,
               true, false, 1);
}

// Takes ownership of the dialog: it is deleted here if there is no manager or CreateDlg fails, and
// handed to the manager otherwise. Callers must not touch the pointer afterwards.
template <class D>
bool gwCareerManager::PushDialog(D* dialog) {
  uiDlgMan* man = m_manager ? m_manager : g_DlgMan;
  if (!man || !dialog->CreateDlg(GetDisplay(), m_input, m_lang, this)) {
    geLogPrintf(g_MessageLogger, 0, 0, "gwCareerManager - cannot open dialog %d", D::kDialogId);
    delete dialog;
    return false;
  }
  man->Push(dialog, 0);
  return true;
}

void gwCareerManager::OnLoad() {
  if (!HaveSelection()) return;
  const int profile = ProfileOfRow(m_list->GetCurSel());
  if (!g_PlayerProfile->Load(profile)) {
    DamagedBox();
    return;
  }
  if (g_PlayerProfile->GetCareerKind() == CAREER_ZARAROR) {
    // The previous session goes before the new one takes over the global pointer. Begin gets the
    // player id of the profile that Load has just brought in.
    delete g_CareerPlay;
    g_CareerPlay = new CareerPlay();
    // A career without a stored match still has the frame open its map.
    if (!g_CareerPlay->Begin(g_PlayerProfile->playerId())) links::Career().RequestResume();
  } else {
    geLogPrintf(g_MessageLogger, 0, 0, "Whut Whoa - this career is not a Zararor career = %s",
                g_PlayerProfile->GetProfileName().c_str());
  }
  EndDialog(UI_RESULT_OK);
}

void gwCareerManager::OnStatistics() {
  if (!HaveSelection()) return;
  // gwProfileStats is constructed without a profile number, so the selected profile is loaded into
  // g_PlayerProfile first.
  if (!g_PlayerProfile->Load(ProfileOfRow(m_list->GetCurSel()))) {
    DamagedBox();
    return;
  }
  PushDialog(new gwProfileStats());
}

void gwCareerManager::OnDeleteCareer() {
  if (!HaveSelection()) return;
  char row[129];
  SelectedRowText(row, sizeof row);
  char body[256];
  // A translation must keep exactly one %s, as the row text is the only argument. With a
  // 128-character row the English text needs 32 + 128 + 1 = 161 characters; anything past 255 is
  // cut off.
  std::snprintf(body, sizeof body, IFText("Are you sure you want to DELETE %s?"), row);
  IFMessageBox(nullptr, 0, "Confirm Delete", body, "Delete", "Cancel", nullptr, false, false, kRequestDelete,
               true, false, 1);
}

// The selection is read again when the answer arrives, not remembered from the question. After a
// deletion the list is refilled, because its rows must match the remaining profile files.
void gwCareerManager::OnDeleteConfirmed(int answer) {
  if (m_list) m_list->Click();
  // Only the Delete button's own answer deletes: Escape, a closing or any other answer keeps the career.
  if (answer != UI_RESULT_OK || !HaveSelection()) return;
  g_PlayerProfile->DeleteProfile(ProfileOfRow(m_list->GetCurSel()));
  FillCareerList();
}

void gwCareerManager::OnNewCareer() { PushDialog(new gwNewProfile2(CAREER_ZARAROR)); }

void gwCareerManager::OnHighScores() { PushDialog(new gwProfileMoneyList()); }

void gwCareerManager::OnLeaderboard() { links::Career().OpenLeaderboards(0); }

void gwCareerManager::OnListSelChange() {
  if (m_list) m_row = m_list->GetCurSel();
}

// Puts back the remembered row when a click has left none selected: with m_row at 3 and GetCurSel
// at -1, row 3 is selected again.
void gwCareerManager::OnListSelCancel() {
  if (m_list && m_list->GetCurSel() < 0) m_list->SetCurSel(m_row);
}
