/*
 * Lets the player pick a saved Pro Tour career and makes it the running one, g_ProTour. NotifyMsg
 * turns button, list and box-closed messages into handler calls, and the handlers share the list's
 * current selection, which HaveRow checks and ProfileOfRow maps to a profile. Load, Statistics,
 * Achievements and Rankings all go through LoadSelectedCareer, which replaces both the loaded
 * profile and g_ProTour. Deleting takes two steps: OnDeleteCareer asks, and OnDeleteConfirmed acts
 * when the box's answer comes back as a message.
 */
#include "careers/protour/dialogs/gwProCareerManager.h"

#include <cstdio>

#include "careers/protour/ProTour.h"
#include "careers/protour/ProTourScreensLink.h"
#include "careers/protour/dialogs/ProTourLook.h"
#include "careers/protour/dialogs/ProTourScreenHost.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/log/geMessageLogger.h"
#include "profiles/dialogs/gwNewProfile2.h"
#include "profiles/profile/PlayerProfile.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

using namespace protourui;

// Stops at the first control that cannot be made and returns false with the dialog half built; the
// code that created the dialog then has to delete it.
bool gwProCareerManager::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  if (!CreateScreen(this, display, input, lang, kDialogId, "Vaderaviviv02.tga", 0xFFFFFF00)) return false;
  geDisplay* d = display;
  if (!MakeHeader(d, this, 23, 24, "ProTourCareer_Title.tga")) return false;
  uiPictureButton* cancel = MakeLargeButton(d, this, ID_CANCEL, "Cancel", Px(490, 686, 684, 733));
  if (!cancel) return false;
  uiPictureButton* load = MakeLargeButton(d, this, ID_LOAD, "Load", Px(802, 686, 996, 733));
  if (!load) return false;
  uiPictureButton* stats = MakeSmallButton(d, this, ID_STATISTICS, "Statistics", Px(810, 346, 958, 376));
  if (!stats) return false;
  uiPictureButton* del = MakeSmallButton(d, this, ID_DELETE, "Delete Career", Px(550, 555, 698, 585));
  if (!del) return false;
  uiPictureButton* create = MakeSmallButton(d, this, ID_NEW, "New Career", Px(327, 555, 475, 585));
  if (!create) return false;
  uiPictureButton* rankings = MakeSmallButton(d, this, ID_RANKINGS, "Rankings", Px(810, 466, 958, 496));
  if (!rankings) return false;
  uiPictureButton* achieve =
      MakeSmallButton(d, this, ID_ACHIEVEMENTS, "Achievements", Px(810, 406, 958, 436));
  if (!achieve) return false;
  if (!MakeFrame(d, this, 0, "CareerPlay_Window.tga", Px(259, 158, 768, 520))) return false;
  if (!MakeText(d, this, 0, "Careers", Px(267, 161, 500, 179), 0xFF7EE477)) return false;
  m_list = MakeList(d, this, ID_LIST, Px(259, 182, 768, 514), "FadeOffBlue_Button.tga",
                    "FadeOffYellow_Button.tga");
  if (!m_list) return false;
  m_list->SetMargins(5, 30, 5, 0, 0);
  uiPictureButton* board = MakeLargeButton(d, this, ID_LEADERBOARD, "Steam Leaderboard",
                                           Px(775, 527, 998, 560), "Large_Button.tga", "Verdana11K0_AA");
  if (!board) return false;
  // Cancel, Load, list, Delete, New, leader board, Rankings, Achievements, Statistics.
  uiWnd* const ring[] = {cancel, load, m_list, del, create, board, rankings, achieve, stats};
  const int n = static_cast<int>(sizeof ring / sizeof ring[0]);
  // Links each control to its neighbours, wrapping at both ends. With n = 9, Cancel (0) gets (0 +
  // 8) % 9 = 8, Statistics, as its previous and Load as its next, while Statistics gets (8 + 1) %
  // 9 = 0, Cancel, as its next.
  for (int i = 0; i < n; ++i) ring[i]->SetFocusLinks(ring[(i + n - 1) % n], ring[(i + 1) % n]);
  return true;
}

int32_t gwProCareerManager::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND) {
    // wParam packs the notification code together with the control id, so one case matches both at
    // once. The comma expressions run the handler and then return 1 for a handled message.
    switch (wParam) {
      case uiCommand(UI_CODE_CLICKED, ID_CANCEL):
        return OnCancelButton(), 1;
      case uiCommand(UI_CODE_CLICKED, ID_DELETE):
        return OnDeleteCareer(), 1;
      case uiCommand(UI_CODE_CLICKED, ID_LOAD):
        return OnLoad(), 1;
      case uiCommand(UI_CODE_CLICKED, ID_NEW):
        return OnNewCareer(), 1;
      case uiCommand(UI_CODE_CLICKED, ID_STATISTICS):
        return OnStatistics(), 1;
      case uiCommand(UI_CODE_CLICKED, ID_ACHIEVEMENTS):
        return OnAchievements(), 1;
      case uiCommand(UI_CODE_CLICKED, ID_RANKINGS):
        return OnRankings(), 1;
      case uiCommand(UI_CODE_CLICKED, ID_LEADERBOARD):
        return OnLeaderboard(), 1;
      case uiCommand(UI_CODE_ROWDBLCLK, ID_LIST):
        return OnListDoubleClick(), 1;
      case uiCommand(UI_CODE_LISTKILLFOCUS, ID_LIST):
        return OnListFocus(), 1;
      case uiCommand(UI_CODE_ROWCLICK, ID_LIST):
        return OnListSelect(), 1;
      case uiCommand(UI_CODE_ROWCLICKNONE, ID_LIST):
        return OnListSelectionLost(), 1;
      default:
        break;
    }
  }
  // The low 16 bits must equal this dialog's own id, and the high 16 bits carry the request code
  // given when the box was opened. A wParam of (513 << 16) | 1059 is therefore the answer to the
  // delete question, with the button result in lParam.
  if (message == UIM_DLGCLOSED && (wParam & 0xFFFF) == static_cast<uint32_t>(kDialogId)) {
    const int request = static_cast<int>(wParam >> 16);
    if (request == kRequestDamaged) FocusList();
    if (request == kRequestDelete) OnDeleteConfirmed(static_cast<int>(lParam));
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwProCareerManager::OnInitDialog() {
  links::ProTourHost().MakeProTourLeaderboards();
  FillCareerList();
  FocusList();
}

void gwProCareerManager::FillCareerList() {
  // Row 0 is the fallback when the fill leaves nothing selected; otherwise the preselected row is
  // remembered for OnListSelectionLost.
  m_row = 0;
  FillProfileList(CAREER_PRO_TOUR);
  if (m_list && m_list->GetCurSel() >= 0) m_row = m_list->GetCurSel();
}

void gwProCareerManager::FocusList() {
  if (m_list) m_list->Click();
}

// Tests run left to right, so the list is not asked for a selection before it exists. A negative
// profile number means that the row stands for no profile.
bool gwProCareerManager::HaveRow() const {
  return g_PlayerProfile && m_list && m_list->GetCurSel() >= 0 && ProfileOfRow(m_list->GetCurSel()) >= 0;
}

// openScreen tells whether the career should also bring up its own screen; the handlers that show
// statistics, achievements or rankings pass false. On every false return after the row check
// g_ProTour is null, so callers can test it instead of the result.
bool gwProCareerManager::LoadSelectedCareer(bool openScreen) {
  if (!HaveRow()) return false;
  const int profile = ProfileOfRow(m_list->GetCurSel());
  // The career running now saves itself as it goes.
  delete g_ProTour;
  // Cleared at once because several of the returns below leave before a new career exists, and a
  // stale pointer would outlive its object.
  g_ProTour = nullptr;
  if (ProfileFileCount() <= 0) return false;
  char row[129];
  // Fetched before the load because a refusal message names the row the player chose.
  SelectedRowText(row, sizeof row);
  if (!g_PlayerProfile->Load(profile)) {
    std::string title, body;
    g_PlayerProfile->LoadRefusal(row, &title, &body);
    // The request code makes the closing of this box come back to NotifyMsg, which then puts the
    // focus on the list.
    IFMessageBox(nullptr, 0, title.c_str(), body.c_str(), "OK", nullptr, nullptr, false, false,
                 kRequestDamaged, true, false, 1);
    return false;
  }
  // The profile stays loaded in g_PlayerProfile even when its kind is refused; just the career is
  // not created.
  if (g_PlayerProfile->GetCareerKind() != CAREER_PRO_TOUR) {
    geLogPrintf(g_MessageLogger, 0, 0, "Whut Whoa - this career is not a Pro Tour career = %s",
                g_PlayerProfile->GetProfileName().c_str());
    return false;
  }
  g_ProTour = new ProTour();
  // An unstarted career counts as loaded: g_ProTour exists, but InitializeCareer has not been run
  // on it.
  if (!g_PlayerProfile->IsCareerStarted()) {
    // A profile whose first tour was never chosen begins with that choice.
    if (openScreen) g_ProTour->SetProTourUIToState();
    return true;
  }
  if (!g_ProTour->InitializeCareer(g_PlayerProfile->playerId(), 0, openScreen)) {
    // The career said why ("File Read Failed"); none stays loaded.
    delete g_ProTour;
    g_ProTour = nullptr;
    return false;
  }
  return true;
}

void gwProCareerManager::OnLoad() {
  if (!HaveRow()) return;
  LoadSelectedCareer(true);
  EndDialog(UI_RESULT_OK);
}

void gwProCareerManager::OnListDoubleClick() { OnLoad(); }

void gwProCareerManager::OnStatistics() {
  if (!HaveRow()) return;
  // Loading first makes the selected profile the current one before the screen opens. The list is
  // not ended, so it stays underneath.
  LoadSelectedCareer(false);
  links::ProScreens().ShowCareerStats();
}

void gwProCareerManager::OnAchievements() {
  if (!HaveRow()) return;
  LoadSelectedCareer(false);
  // A failed load leaves g_ProTour null, and then no screen opens.
  if (g_ProTour) g_ProTour->ShowAchievements();
}

void gwProCareerManager::OnRankings() {
  if (!HaveRow()) return;
  LoadSelectedCareer(false);
  if (g_ProTour) g_ProTour->ShowRankings();
}

template <class D>
bool gwProCareerManager::PushDialog(D* dialog) {
  // The manager this dialog runs under is preferred, with the global one as the substitute. If
  // neither exists, the || skips CreateDlg altogether.
  uiDlgMan* man = m_manager ? m_manager : g_DlgMan;
  if (!man || !dialog->CreateDlg(GetDisplay(), m_input, m_lang, nullptr)) {
    geLogPrintf(g_MessageLogger, 0, 0, "gwProCareerManager - cannot open dialog %d", D::kDialogId);
    delete dialog;
    return false;
  }
  man->Push(dialog, 0);
  return true;
}

void gwProCareerManager::OnNewCareer() { PushDialog(new gwNewProfile2(CAREER_PRO_TOUR)); }

void gwProCareerManager::OnLeaderboard() { links::ProTourHost().OpenLeaderboard(); }

void gwProCareerManager::OnDeleteCareer() {
  if (!HaveRow() || ProfileFileCount() <= 0) return;
  char row[129];
  SelectedRowText(row, sizeof row);
  char body[256];
  // The text returned by IFText serves as the format, so any wording must keep exactly one %s. A
  // result longer than 255 characters is cut off.
  std::snprintf(body, sizeof body, IFText("Are you sure you want to DELETE %s?"), row);
  // Nothing is deleted yet: the answer arrives in NotifyMsg under kRequestDelete.
  IFMessageBox(nullptr, 0, "Confirm Delete", body, "Delete", "Cancel", nullptr, false, false, kRequestDelete,
               true, false, 1);
}

void gwProCareerManager::OnDeleteConfirmed(int result) {
  // Comes before the result is looked at, so the list regains the focus after a refusal too.
  FocusList();
  // Only the Delete button deletes: Cancel, Escape or a box closed any other way keeps the career.
  if (result != UI_RESULT_OK || !HaveRow()) return;
  // The row is read again from the list, as the question did not carry the profile number along.
  const int profile = ProfileOfRow(m_list->GetCurSel());
  // The running career goes before the profile is deleted, so no career object is left working on
  // it.
  delete g_ProTour;
  g_ProTour = nullptr;
  g_PlayerProfile->DeleteProfile(profile);
  // Refilled because the old rows no longer match the remaining profiles.
  FillCareerList();
}

void gwProCareerManager::OnCancelButton() {
  // Leaving by Cancel also ends the running career, including one loaded just to look at its
  // statistics or rankings.
  delete g_ProTour;
  g_ProTour = nullptr;
  OnCancel();
}

void gwProCareerManager::OnListSelect() {
  if (m_list) m_row = m_list->GetCurSel();
}

void gwProCareerManager::OnListSelectionLost() {
  // Puts back the last chosen row after a click that hit none. If row 3 was chosen and the
  // selection is now -1, row 3 is selected again, so the buttons keep a career to work on.
  if (m_list && m_list->GetCurSel() < 0) m_list->SetCurSel(m_row);
}
