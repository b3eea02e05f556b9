/*
 * Builds the season screen, fills its table from the season data and hands button clicks on to the
 * tour object or the other screens. CreateDlg must succeed first, because it sets the list, button
 * and header pointers that the rest uses unchecked. The init message then runs FillSchedule, which
 * writes a row for each event present and a totals row at the end. OnViewBracket relies on that
 * last row being the totals. The flag given to the constructor decides both the Play button's text
 * and what it starts.
 */
#include "careers/protour/dialogs/gwProTourSchedule.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "careers/protour/ProTour.h"
#include "careers/protour/ProTourScreensLink.h"
#include "careers/protour/RHEvent.h"
#include "careers/protour/RHSeason.h"
#include "careers/protour/RHTour.h"
#include "careers/protour/dialogs/ProTourLook.h"
#include "careers/protour/dialogs/ProTourScreenHost.h"
#include "dialogs/interface/IFGameTypes.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/display/geDisplay.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

using namespace protourui;

// Each control is made in turn and the first failure returns false. Only controls needed after
// creation are kept in members; the others stay local.
bool gwProTourSchedule::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  if (!CreateScreen(this, display, input, lang, kDialogId, "Vaderaviviv01.tga", 0xFFFFFF00)) return false;
  geDisplay* d = display;
  if (!MakeHeader(d, this, 23, 24, "schedule_title.tga")) return false;
  uiPictureButton* hold =
      MakeLargeButton(d, this, ID_HOLD, "Career on Hold", Px(470, 686, 724, 733), "GlassyLarge_Button.tga");
  if (!hold) return false;
  if (!(m_play = MakeLargeButton(d, this, ID_PLAY, "Play Next Event", Px(740, 686, 1014, 733),
                                 "GlassyLarge_Button.tga")))
    return false;
  // Wider than the picture: "Play Next Season" fits between its round ends.
  StretchToRect(hold);
  StretchToRect(m_play);
  uiPictureButton* view = MakeSmallButton(d, this, ID_VIEW_BRACKET, "View Bracket", Px(830, 200, 978, 230));
  if (!view) return false;
  uiPictureButton* stats = MakeSmallButton(d, this, ID_STATISTICS, "Statistics", Px(830, 245, 978, 275));
  if (!stats) return false;
  uiPictureButton* achieve =
      MakeSmallButton(d, this, ID_ACHIEVEMENTS, "Achievements", Px(830, 290, 978, 320));
  if (!achieve) return false;
  uiPictureButton* rankings = MakeSmallButton(d, this, ID_RANKINGS, "Rankings", Px(830, 335, 978, 365));
  if (!rankings) return false;
  if (!MakeFrame(d, this, 0, "LoadGame_Window.tga", Px(102, 130, 809, 599))) return false;
  if (!(m_list = MakeList(d, this, ID_LIST, Px(102, 178, 809, 593), "FadeOffBlue_Button.tga",
                          "FadeOffYellow_Button.tga")))
    return false;
  m_list->SetMargins(5, 30, 32, 0, 0);
  // The headers start 30 to the right of the list's left edge, at 132. The other three add the
  // column stops set in FillSchedule: 132 + 380 = 512 for Place, 667 for Money and 767 for Points.
  // A stop changed there has to change here too.
  const int x0 = 102 + 30;
  if (!(m_event = MakeHeaderText(d, this, ID_EVENT, "Event", Px(x0, 152, x0 + 200, 174)))) return false;
  if (!(m_place = MakeHeaderText(d, this, ID_PLACE, "Place", Px(x0 + 380, 152, x0 + 500, 174)))) return false;
  if (!(m_money = MakeHeaderText(d, this, ID_MONEY, "Money", Px(x0 + 535, 152, x0 + 620, 174)))) return false;
  if (!MakeHeaderText(d, this, ID_POINTS, "Points", Px(x0 + 635, 152, x0 + 700, 174))) return false;
  if (!MakeFrame(d, this, ID_DIVIDER, "Divider.tga", Px(106, 175, 805, 179))) return false;
  uiText* title = MakeText(d, this, ID_TITLE, "Schedule", Px(102, 133, 400, 151), 0xFF7EE477);
  if (!title) return false;
  title->SetMargins(8, 0, 0, 0, 0);
  // Play, Career on Hold, list, View Bracket, Statistics, Achievements, Rankings.
  uiWnd* const ring[] = {m_play, hold, m_list, view, stats, achieve, rankings};
  const int n = static_cast<int>(sizeof ring / sizeof ring[0]);
  // Adding n before the modulo keeps the index from going negative. With seven controls, the first
  // gets (0 + 6) % 7 = 6 as its previous one, and the last gets 7 % 7 = 0 as its next, so the
  // focus runs in a circle.
  for (int i = 0; i < n; ++i) ring[i]->SetFocusLinks(ring[(i + n - 1) % n], ring[(i + 1) % n]);
  return true;
}

// A handled message returns 1 and does not reach uiDlg. The comma expressions run the handler
// first and then yield that 1. Other messages, and commands with no case here, go on to the base
// class.
int32_t gwProTourSchedule::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND) {
    switch (wParam) {
      case uiCommand(UI_CODE_CLICKED, ID_HOLD):
        return OnCareerOnHold(), 1;
      case uiCommand(UI_CODE_CLICKED, ID_PLAY):
        return OnPlayNext(), 1;
      case uiCommand(UI_CODE_CLICKED, ID_ACHIEVEMENTS):
        return OnAchievements(), 1;
      case uiCommand(UI_CODE_CLICKED, ID_STATISTICS):
        return OnStatistics(), 1;
      case uiCommand(UI_CODE_CLICKED, ID_VIEW_BRACKET):
        return OnViewBracket(), 1;
      case uiCommand(UI_CODE_CLICKED, ID_RANKINGS):
        return OnRankings(), 1;
      default:
        break;
    }
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwProTourSchedule::OnInitDialog() {
  FillSchedule();
  // CreateDlg gave the button the text "Play Next Event", so only a finished season needs a
  // change. OnPlayNext tests the same flag, which keeps text and action in step.
  if (m_complete) m_play->SetWindowText(IFText("Play Next Season"));
}

// Clears the list and builds it anew, summing the human's cash and points on the way for the last
// row.
void gwProTourSchedule::FillSchedule() {
  m_list->Click();
  // Three stops serve four fields: the event name starts at the left, and each tab moves on to the
  // next stop.
  const int32_t stops[3] = {380, 535, 635};
  SetScaledColumns(m_list, 3, stops);
  m_list->ResetContent();
  m_event->SetWindowText(IFText("Event"));
  m_place->SetWindowText(IFText("Place"));
  m_money->SetWindowText(IFText("Money"));
  geDisplay* d = GetDisplay();
  geFont* font = m_list->GetFont();
  int moneyTotal = 0, pointsTotal = 0;
  const RHSeason* season = links::ProTourHost().Season();
  // Without a season the tour is null, the loop below is skipped and the table holds just the
  // totals row with zero sums.
  const RHTour* tour = season ? season->GetTour(season->m_playerTour) : nullptr;
  for (int i = 0; tour && i < tour->EventCount(); ++i) {
    const RHEvent* e = tour->GetEvent(i);
    if (!e) continue;
    // These defaults stay for an event not yet complete: "TBD" and blank money and points.
    std::string place = "TBD", money = " ", points = " ";
    if (e->m_complete) {
      const RHEventResult* r = nullptr;
      // Every entry is looked at; the last one of the human counts.
      for (const RHEventResult& entry : e->m_results)
        if (entry.id == season->m_playerID) r = &entry;
      // A complete event without an entry for the human shows "DNP" and adds nothing to the sums.
      if (r) {
        place = r->label;
        moneyTotal += r->cash;
        pointsTotal += r->points;
        money = AlignedMoney(d, font, r->cash, "$00,000");
        points = AlignedPoints(d, font, r->points);
      } else {
        place = "DNP";
      }
    }
    char row[256];
    // A row longer than 255 characters is cut by snprintf, not written past the buffer.
    std::snprintf(row, sizeof row, "%s\t%s\t%s\t%s", e->m_name.c_str(), place.c_str(), money.c_str(),
                  points.c_str());
    m_list->AddString(row);
  }
  char total[256];
  // The two tabs in a row leave the Place column empty, so the sums land under Money and Points.
  std::snprintf(total, sizeof total, "%s\t\t%s\t%s", IFText("Total"),
                AlignedMoney(d, font, moneyTotal, "$00,000").c_str(),
                AlignedPoints(d, font, pointsTotal).c_str());
  m_list->AddString(total);
  // The next event's row in view; once the season is over, the totals.
  const int next = tour ? tour->GetCurrentEventIndex() : -1;
  // The totals row is already in, so the count less one is its index. With 10 events there are 11
  // rows: next event 3 puts the caret on row 3, and -1 puts it on row 10. The min holds a larger
  // index to the last row.
  m_list->SetCaretIndex(next >= 0 ? std::min(next, m_list->GetCount() - 1) : m_list->GetCount() - 1);
}

// The tour acts before the dialog ends, and the dialog ends with UI_RESULT_OK even when there is
// no tour object.
void gwProTourSchedule::OnPlayNext() {
  if (g_ProTour) {
    if (m_complete)
      g_ProTour->NextSeason();
    else
      g_ProTour->PlayNextEvent();
  }
  EndDialog(UI_RESULT_OK);
}

void gwProTourSchedule::OnCareerOnHold() {
  // The career is saved before the career manager is shown, and this dialog is cancelled last.
  if (g_ProTour) g_ProTour->Save(false);
  links::ProScreens().ShowCareerManager();
  OnCancel();
}

void gwProTourSchedule::OnStatistics() { links::ProScreens().ShowCareerStats(); }

void gwProTourSchedule::OnAchievements() {
  if (g_ProTour) g_ProTour->ShowAchievements();
}

void gwProTourSchedule::OnRankings() {
  if (g_ProTour) g_ProTour->ShowRankings();
}

void gwProTourSchedule::OnViewBracket() {
  // With 10 events, rows 0 to 9 pass the test below and row 10, the totals, does not. The tour
  // pointer is tested before it is used.
  const int row = m_list->GetCurSel();
  // The last row is the totals.
  if (row >= 0 && row < m_list->GetCount() - 1 && g_ProTour && g_ProTour->ShowBrackets(row)) return;
  // Reached when no event row is selected, when there is no tour object, or when ShowBrackets
  // returns false for the row.
  IFMessageBox(nullptr, 0, "Error",
               "Select a completed or in progress tournament from the list then press View Bracket.", "OK",
               nullptr, nullptr, false, false, 0, false, false, 0);
}
