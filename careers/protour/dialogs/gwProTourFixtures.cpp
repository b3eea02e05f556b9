/*
 * Lists one player's results over the events of the human's tour, with a closing row of totals.
 * CreateDlg builds the screen with placeholder texts, and WM_INITDIALOG replaces them and calls
 * FillFixtures, which rebuilds the list from the season. The season is fetched from the host on
 * each use and not kept, so both steps have to cope with there being none. OK ends the dialog,
 * while Profile hands the player's id to the profile screen and leaves this one open.
 */
#include "careers/protour/dialogs/gwProTourFixtures.h"

#include <cstdio>
#include <string>

#include "careers/protour/ProTourScreensLink.h"
#include "careers/protour/RHEvent.h"
#include "careers/protour/RHSeason.h"
#include "careers/protour/RHTour.h"
#include "careers/protour/dialogs/ProTourLook.h"
#include "careers/protour/dialogs/ProTourScreenHost.h"
#include "dialogs/interface/IFGameTypes.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

using namespace protourui;

bool gwProTourFixtures::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  if (!CreateScreen(this, display, input, lang, kDialogId, "Vaderaviviv01.tga", 0xFFFFFF00)) return false;
  geDisplay* d = display;
  if (!MakeHeader(d, this, 23, 24, "Results_Title.tga")) return false;
  uiPictureButton* ok = MakeLargeButton(d, this, ID_OK, "OK", Px(850, 705, 1000, 755));
  uiPictureButton* profile = MakeSmallButton(d, this, ID_PROFILE, "Profile", Px(820, 200, 930, 226));
  if (!ok || !profile) return false;
  m_discipline = MakePicture(d, this, ID_DISCIPLINE, nullptr, Px(100, 98, 196, 184));
  m_title = MakeText(d, this, ID_TITLE, "Straight Pool", Px(206, 108, 800, 140), 0xFFFFFFFF, "Verdana20K0_AA",
                     0x10000200, UI_WSX_SHADOW | UI_WSX_RICHTEXT);
  m_name = MakeText(d, this, ID_NAME, "Player", Px(206, 142, 800, 174), 0xFFF9BB4A, "Verdana20K0_AA",
                    0x10000200, UI_WSX_SHADOW | UI_WSX_RICHTEXT);
  if (!m_discipline || !m_title || !m_name) return false;
  m_title->SetShadowColor(0xA6000000);
  m_name->SetShadowColor(0xA6000000);
  if (!MakeFrame(d, this, 0, "LoadGame_Window.tga", Px(102, 192, 809, 660))) return false;
  // The rows start below the headings and the divider (the list keeps a top margin of 32).
  m_list = MakeList(d, this, ID_LIST, Px(102, 218, 809, 660), "FadeOffBlue_Button.tga",
                    "FadeOffYellow_Button.tga");
  if (!m_list) return false;
  // The heading offsets 380, 535 and 635 are the same numbers as the column stops in FillFixtures.
  // Change them together, or the headings no longer stand over their columns.
  m_money = MakeHeaderText(d, this, ID_MONEY, "Money", Px(112 + 535, 222, 112 + 635, 242));
  m_place = MakeHeaderText(d, this, ID_PLACE, "Place", Px(112 + 380, 222, 112 + 530, 242));
  m_event = MakeHeaderText(d, this, ID_EVENT, "Event", Px(112, 222, 112 + 370, 242));
  uiText* points = MakeHeaderText(d, this, ID_POINTS, "Points", Px(112 + 635, 222, 112 + 700, 242));
  if (!m_money || !m_place || !m_event || !points) return false;
  if (!MakeFrame(d, this, 45, "Divider.tga", Px(108, 243, 803, 247))) return false;
  uiText* frameTitle = MakeText(d, this, 60, "Fixtures", Px(102, 196, 400, 214), 0xFF7EE477);
  if (!frameTitle) return false;
  frameTitle->SetMargins(8, 0, 0, 0, 0);
  // OK and the list lead to each other, and Profile leads to OK.
  ok->SetFocusLinks(m_list, m_list);
  m_list->SetFocusLinks(ok, ok);
  profile->SetFocusLinks(ok, ok);
  return true;
}

int32_t gwProTourFixtures::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND && wParam == uiCommand(UI_CODE_CLICKED, ID_OK)) return OnOK(), 1;
  if (message == WM_COMMAND && wParam == uiCommand(UI_CODE_CLICKED, ID_PROFILE)) return OnProfile(), 1;
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwProTourFixtures::OnOK() { EndDialog(UI_RESULT_OK); }

void gwProTourFixtures::OnProfile() { links::ProScreens().ShowPlayerProfile(m_player); }

// Without a season the placeholder captions from CreateDlg stay and the list remains empty. The
// heading takes its tour name from m_currentTour, while the rows come from the tour numbered
// m_playerTour.
void gwProTourFixtures::OnInitDialog() {
  RHSeason* season = links::ProTourHost().Season();
  if (!season) return;
  char title[256];
  std::snprintf(title, sizeof title, "%s  - %s", CareerGameName(season->m_careerGame),
                season->m_currentTour ? season->m_currentTour->name.c_str() : "");
  m_title->SetWindowText(title);
  m_name->SetWindowText(ResolvePlayerName(*season, m_player).c_str());
  m_discipline->SetBitmap(DisciplinePicture(season->m_careerGame, 256).c_str(), kArtFolder, kArtArchive, 0);
  FillFixtures();
}

// Can be called again at any time after CreateDlg, since it empties the list before adding rows.
// The totals are summed in the same pass that writes the rows, so they cover just the events shown
// with a result.
void gwProTourFixtures::FillFixtures() {
  RHSeason* season = links::ProTourHost().Season();
  if (!season || !m_list) return;
  m_list->OnSetFocus(nullptr, false);
  const int32_t stops[3] = {380, 535, 635};
  SetScaledColumns(m_list, 3, stops);
  m_list->ResetContent();
  m_event->SetWindowText("Event");
  m_place->SetWindowText("Place");
  m_money->SetWindowText("Money");
  geDisplay* d = GetDisplay();
  geFont* font = m_list->GetFont();
  int moneyTotal = 0, pointsTotal = 0;
  const RHTour* tour = season->GetTour(season->m_playerTour);
  // The list has been emptied by now, so without a tour it shows no rows and no total either.
  if (!tour) return;
  const int current = tour->GetCurrentEventIndex();
  for (int i = 0; i < tour->EventCount(); ++i) {
    RHEvent* e = tour->GetEvent(i);
    std::string place, money = " ", points = " ";
    const RHEventResult* r = nullptr;
    // The first entry with the player's id counts. A negative id matches nothing, so such a player
    // gets no result even if an entry holds the same negative number.
    for (const RHEventResult& entry : e->m_results)
      if (entry.id == m_player && m_player >= 0) {
        r = &entry;
        break;
      }
    // The order of these tests matters: an event after the current one is TBD before its results
    // are considered. With current at 3, events 0 to 3 show a result or DNP, and event 4 onwards
    // shows TBD. A negative current turns this test off, so events without a result then read DNP.
    if (current >= 0 && i > current) {
      place = "TBD";
    } else if (!r) {
      place = "DNP";
    } else {
      place = r->label;
      moneyTotal += r->cash;
      pointsTotal += r->points;
      money = IFFormatMoney(r->cash, false);
      points = std::to_string(r->points);
    }
    // Money uses the same sample text here as in the total row, so that the amounts line up. TBD
    // and DNP rows pass a single blank through the same alignment.
    money = AlignRight(d, font, money, "$00,000");
    points = AlignRight(d, font, points, "0000");
    char row[256];
    std::snprintf(row, sizeof row, "%s\t%s\t%s\t%s", e->m_name.c_str(), place.c_str(), money.c_str(),
                  points.c_str());
    m_list->AddString(row);
  }
  char total[256];
  // Two tabs in a row leave the place column empty, which keeps the sums under Money and Points.
  std::snprintf(total, sizeof total, "%s\t\t%s\t%s", "Total",
                AlignedMoney(d, font, moneyTotal, "$00,000").c_str(),
                AlignedPoints(d, font, pointsTotal).c_str());
  m_list->AddString(total);
}
