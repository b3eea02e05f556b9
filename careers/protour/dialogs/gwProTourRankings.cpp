/*
 * Shows a tour's standings in a list, with a row of separate header windows lined up above it.
 * OnInitDialog builds m_headers and their unscrolled places in m_headerPixels, then calls
 * FillRankings, which adds a row for each member and a column for each ranking event. The list's
 * scroll message leads to OnScrollHeaders, which shifts the headers by the bar's position, and
 * OnPaint draws them clipped to the list. Each row keeps its player's roster id as item data,
 * which OnResults and OnProfile hand to the next screen.
 */
#include "careers/protour/dialogs/gwProTourRankings.h"

#include <cstdio>
#include <cstring>

#include "careers/protour/ProTourScreensLink.h"
#include "careers/protour/RHEvent.h"
#include "careers/protour/RHSeason.h"
#include "careers/protour/RHTour.h"
#include "careers/protour/dialogs/ProTourLook.h"
#include "careers/protour/dialogs/ProTourScreenHost.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/display/geDisplay.h"
#include "engine/log/geMessageLogger.h"
#include "engine/strings/geStrings.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiScrollBar.h"
#include "ui/toolkit/uiText.h"

using namespace protourui;

namespace {
// The frame of the list and the list's rows, in pixels of the reference display.
constexpr int kListLeft = 61, kListRight = 911, kListTop = 190, kHeaderTop = 196, kHeaderBottom = 214;
}  // namespace

// Returns false at the first control that fails. The later methods use m_eventHeader, m_title and
// m_discipline unchecked, so the dialog may run only after a true result.
bool gwProTourRankings::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  if (!CreateScreen(this, display, input, lang, kDialogId, "Vovarazova02.tga", 0xFFFFFFFF)) return false;
  geDisplay* d = display;
  if (!MakeFrame(d, this, 0, "Rankings_Window.tga", Px(kListLeft - 6, 186, kListRight + 6, 651)))
    return false;
  // The list's top margin holds the header row; the rows start below it.
  m_list = MakeList(d, this, ID_LIST, Px(kListLeft, kListTop, kListRight, 626),
                    "QuickPlayGameSelect_Button.tga", "QuickPlayGameSelect_Button.tga");
  if (!m_list) return false;
  m_headerBar = MakeFrame(d, this, ID_HEADER_BAR, "AchieveClassBar.tga",
                          Px(kListLeft, kHeaderTop - 2, kListRight, kHeaderBottom + 2), true);
  if (!m_headerBar) return false;
  if (!MakePicture(d, this, 21, "HeaderBG.tga", Px(270, 2, 1023, 85))) return false;
  uiPictureButton* ok = MakeLargeButton(d, this, ID_OK, "OK", Px(850, 705, 1000, 755));
  if (!ok) return false;
  if (!MakePicture(d, this, 20, "HeaderDivider.tga", Px(0, 76, 1024, 94))) return false;
  if (!MakePicture(d, this, 0, "HeaderLogo.tga", Px(39, 22, 182, 92))) return false;
  if (!MakePicture(d, this, 0, "rankings_title.tga", Px(700, 14, 1000, 74))) return false;
  const int x0 = kListLeft + 5;
  // The offsets from x0 follow the column stops in FillRankings: 225 for the rank, 310 for the
  // points, 480 and 550 for the racks, 615 for the first event. Moving a column means changing
  // both places.
  auto header = [&](int id, const char* caption, int left, int right) {
    return MakeText(d, this, id, caption, Px(left, kHeaderTop, right, kHeaderBottom), 0xFFFFFFFF);
  };
  // Serves as the first event's header. OnInitDialog replaces its caption and measures the further
  // event headers from its left edge.
  m_eventHeader = header(ID_EVENT_HEADER, "1", x0 + 615, x0 + 660);
  m_player = header(ID_PLAYER, "Player", x0, x0 + 215);
  m_rank = header(ID_RANK, "Rank", x0 + 225, x0 + 305);
  m_points = header(ID_POINTS, "Points", x0 + 310, x0 + 358);
  m_money = header(ID_MONEY, "Money", x0 + 380, x0 + 478);
  if (!m_eventHeader || !m_player || !m_rank || !m_points || !m_money) return false;
  m_title = MakeText(d, this, ID_TITLE, "Straight Pool", Px(130, 128, 800, 160), 0xFFFFFFFF, "Verdana20K0_AA",
                     0x10000200, UI_WSX_SHADOW);
  if (!m_title) return false;
  m_title->SetShadowColor(0xA6000000);
  m_discipline = MakePicture(d, this, ID_DISCIPLINE, nullptr, Px(20, 98, 120, 184));
  if (!m_discipline) return false;
  m_hscroll = MakeScrollBar(d, this, ID_HSCROLL, Px(kListLeft, 626, kListRight, 642), false);
  if (!m_hscroll) return false;
  m_rackWin = header(ID_RACKWIN, "RackWin", x0 + 480, x0 + 548);
  m_racks = header(ID_RACKS, "Racks", x0 + 550, x0 + 612);
  if (!m_rackWin || !m_racks) return false;
  uiPictureButton* results = MakeSmallButton(d, this, ID_RESULTS, "Results", Px(61, 660, 171, 686));
  uiPictureButton* profile = MakeSmallButton(d, this, ID_PROFILE, "Profile", Px(181, 660, 291, 686));
  if (!results || !profile) return false;
  // The focus ring runs list, OK, Results, Profile and back to the list; each control names its
  // two neighbours, so an added one changes three calls.
  m_list->SetFocusLinks(profile, ok);
  ok->SetFocusLinks(m_list, results);
  results->SetFocusLinks(ok, profile);
  profile->SetFocusLinks(results, m_list);
  return true;
}

int32_t gwProTourRankings::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND) {
    const uint32_t code = wParam >> 16;
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (code == UI_CODE_CLICKED && id == ID_OK) return OnOK(), 1;
    if (code == UI_CODE_CLICKED && id == ID_RESULTS) return OnResults(), 1;
    if (code == UI_CODE_CLICKED && id == ID_PROFILE) return OnProfile(), 1;
    if (id == ID_LIST && code == UI_CODE_ROWCLICK) return OnRowClick(), 1;
    // The headers are windows of their own and do not move with the list, so they have to follow
    // each of its horizontal scrolls here.
    if (id == ID_LIST && code == UI_CODE_LISTHSCROLL) return OnScrollHeaders(), 1;
    if (id == ID_LIST && code == UI_CODE_ROWDBLCLK) return OnRowDoubleClick(), 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwProTourRankings::OnOK() { EndDialog(UI_RESULT_OK); }

// Gives the event's number among the ranking events only, or null for a missing tour, a missing
// event or one that does not count. For events ranking, other, ranking, index 2 gives "2" and
// index 1 gives null.
const char* gwProTourRankings::GetEventHeader(const RHTour* tour, int eventIndex) {
  // One buffer shared by all calls: the text holds only until the next call, so a caller that
  // keeps it must copy it. Twelve bytes fit any 32-bit number with its sign and end mark.
  static char text[12];
  const RHEvent* e = tour ? tour->GetEvent(eventIndex) : nullptr;
  if (!e || !e->IsRankingEvent()) return nullptr;
  int number = 0;
  for (int i = 0; i <= eventIndex; ++i) {
    const RHEvent* k = tour->GetEvent(i);
    number += k && k->IsRankingEvent();
  }
  std::snprintf(text, sizeof text, "%d", number);
  return text;
}

void gwProTourRankings::OnInitDialog() {
  RHSeason* season = links::ProTourHost().Season();
  RHTour* current = season ? season->m_currentTour : nullptr;
  // No season, a finished one or a tour without a current event ends the dialog here. m_headers is
  // still empty then, so OnScrollHeaders and OnPaint have no headers to handle.
  if (!current || current->IsSeasonOver() || current->EventCount() == 0 ||
      current->GetCurrentEventIndex() < 0) {
    IFMessageBox(nullptr, 0, "Pro Tour", kBetweenSeasons, "OK", nullptr, nullptr, false, false, 0, false,
                 false, 0);
    EndDialog(UI_RESULT_OK);
    return;
  }
  m_list->AttachControl(0, m_hscroll);
  // The bar comes first for two reasons: its place is widened below through index 0, and OnPaint
  // draws in this order, so the captions land on top of it. The number of entries has to agree
  // with m_fixedHeaders.
  m_headers = {m_headerBar, m_player, m_rank, m_points, m_money, m_rackWin, m_racks};
  m_fixedHeaders = 7;
  m_eventColumns = 0;
  for (int i = 0; i < current->EventCount(); ++i) m_eventColumns += current->GetEvent(i)->IsRankingEvent();
  geDisplay* d = GetDisplay();
  const int x = m_eventHeader->GetRect().left;
  const int width = d->m_width > 0 ? d->m_width : 1024;
  const double unit = width / 1024.0;
  int column = 0;
  for (int i = 0; i < current->EventCount(); ++i) {
    const char* text = GetEventHeader(current, i);
    if (!text) continue;
    uiWnd* h = nullptr;
    if (column == 0) {
      m_eventHeader->SetWindowText(text);
      h = m_eventHeader;
    } else {
      // Columns 52 units of 1/1024 of the width apart, 45 wide.
      geRect pixels{static_cast<int32_t>(x + 52 * column * unit + 0.5), m_eventHeader->GetRect().top,
                    static_cast<int32_t>(x + (52 * column + 45) * unit + 0.5),
                    m_eventHeader->GetRect().bottom};
      // Turns pixels into layout units, where 65536 is the full width: pixel 512 of 1024 becomes
      // 32768. The division uses the same width as the pixel step, so both agree at other
      // resolutions.
      geRect layout{static_cast<int32_t>((static_cast<int64_t>(pixels.left) << 16) / width),
                    m_eventHeader->GetLayoutRect().top,
                    static_cast<int32_t>((static_cast<int64_t>(pixels.right) << 16) / width),
                    m_eventHeader->GetLayoutRect().bottom};
      h = MakeText(d, this, 200 + 7 + column, text, layout, 0xFFFFFFFF);
    }
    geLogPrintf(g_MessageLogger, 0, 2, "event %d, header %s", i, text);
    // A header that could not be made is left out, but its column is still counted, so the headers
    // after it keep their places.
    if (h) m_headers.push_back(h);
    ++column;
  }
  // Every header's unscrolled place; the bar behind them reaches 5 pixels past
  // the last one, and the rows run under every column.
  m_headerPixels.clear();
  // m_headerPixels runs parallel to m_headers, index by index. OnScrollHeaders relies on that
  // pairing.
  for (uiWnd* h : m_headers) {
    geRect pixels;
    d->NormalizedToScreenRect(&pixels, &h->GetLayoutRect(), true);
    m_headerPixels.push_back(pixels);
  }
  // The last header is the last event's, or Racks when the tour has no ranking events, so back()
  // always finds one.
  const int barRight = m_headerPixels.back().right + 5;
  m_headerPixels[0].right = barRight;
  m_list->SetItemWidth(barRight);
  // The arrows move an event's column; the end is a whole number of them.
  const int columnStep = std::max(1, static_cast<int>(52 * unit + 0.5));
  m_hscroll->SetLineStep(columnStep);
  const int listWidth = m_list->GetRect().right - m_list->GetRect().left;
  const int overhang = std::max(0, m_headerPixels.back().right - listWidth);
  // Rounds the overhang up to whole columns: with a step of 52 and an overhang of 100, the end is
  // 104. Without an overhang it is 0.
  m_hscroll->SetScrollRange(0, (overhang + columnStep - 1) / columnStep * columnStep, true);
  char title[256];
  std::snprintf(title, sizeof title, "%s  - %s", CareerGameName(season->m_careerGame), current->name.c_str());
  m_title->SetWindowText(title);
  m_discipline->SetBitmap(DisciplinePicture(season->m_careerGame, 256).c_str(), kArtFolder, kArtArchive, 0);
  FillRankings();
  // The human's own row in view (the keys move on from it).
  const int own = m_list->FindItemData(season->m_playerID);
  if (own >= 0) m_list->SetCaretIndex(own);
  // Puts the headers in their places for the first time; the widened bar gets its new size only
  // through this call.
  OnScrollHeaders();
}

void gwProTourRankings::FillRankings() {
  RHSeason* season = links::ProTourHost().Season();
  RHTour* tour = season ? season->GetTour(season->m_playerTour) : nullptr;
  if (!tour || !m_list) return;
  m_list->OnSetFocus(nullptr, false);
  // The stops stand in the order of the tabs in a row's text: rank, points, money, rack
  // percentage, racks, then 13 event columns. The name comes before the first tab and needs none.
  static const int32_t kStops[18] = {225, 310, 360, 480, 550,  615,  666,  717,  768,
                                     819, 870, 921, 972, 1023, 1074, 1125, 1176, 1227};
  SetScaledColumns(m_list, 18, kStops);
  m_list->ResetContent();
  // The rank printed is simply the row's place, and the zones are counted from both ends, so the
  // sorting has to come before the loop.
  tour->SortRankings();
  geDisplay* d = GetDisplay();
  geFont* font = m_list->GetFont();
  // The zones are the members the season's end moves: those it promotes
  // from the top, those it relegates from the bottom.
  const TourMoves moves = SeasonEndMoves(*season, season->m_playerTour);
  int members = 0;
  // Entries with a negative id are empty places. They are left out of the count, or the relegation
  // zone would start too low.
  for (const RankingEntry& e : tour->rankings) members += e.id >= 0;
  int row = 0;
  for (size_t i = 0; i < tour->rankings.size(); ++i) {
    const RankingEntry& e = tour->rankings[i];
    if (e.id < 0) continue;
    // A colour is the byte 2 followed by eight hex digits. The literal is split because the digits
    // would otherwise be read as part of the \x escape.
    const char* colour =
        "\x02"
        "FFFFFFFF";
    // With 20 members, 3 promoted and 3 relegated, rows 0 to 2 get the first colour and rows 17 to
    // 19 the second. If the zones overlap, promotion wins.
    if (row < moves.promoted)
      colour =
          "\x02"
          "FF80FF80";
    else if (row >= members - moves.relegated)
      colour =
          "\x02"
          "FFFF8080";
    const std::string money = AlignedMoney(d, font, e.cash, "$000,000");
    // Whole percent, rounded down: 7 of 9 racks gives 77. A member without racks gets 0 instead of
    // a division by zero.
    const int percent = e.racksPlayed > 0 ? e.racksWon * 100 / e.racksPlayed : 0;
    // An id beyond the roster gives an empty name, but the member keeps his row and rank.
    const std::string& name = e.id < static_cast<int>(season->m_opponents.size())
                                  ? season->m_opponents[static_cast<size_t>(e.id)].name
                                  : "";
    char text[256];
    // The second colour code returns to white after the name, so the zone's colour marks the name
    // alone.
    std::snprintf(text, sizeof text,
                  "%s%s\x02"
                  "FFFFFFFF\t%3d\t%3d\t%s\t%2d%%\t%4d",
                  colour, name.c_str(), row + 1, e.points, money.c_str(), percent, e.racksPlayed);
    for (int k = 0; k < tour->EventCount(); ++k) {
      RHEvent* ev = tour->GetEvent(k);
      // Skips the same events as GetEventHeader does, which keeps the pieces under their headers.
      if (!ev->IsRankingEvent()) continue;
      char piece[64];
      if (!ev->m_complete) {
        std::snprintf(piece, sizeof piece, "\t  -");
      } else {
        // A finished event in which the member has no result counts as 0; the dash is kept for
        // events not yet complete.
        const RHEventResult* r = ev->FindResult(e.id);
        std::snprintf(piece, sizeof piece, "\t%3d", r ? r->points : 0);
      }
      GE_strcat(text, sizeof text, piece);
    }
    const int index = m_list->AddString(text);
    // Stored under the index AddString returned. The id lets a selected row be traced to its
    // player without counting rows.
    m_list->SetItemData(index, e.id);
    // Counts only members, unlike i, so empty places leave no gap in the ranks.
    ++row;
  }
}

void gwProTourRankings::OnScrollHeaders() {
  const int p = m_hscroll ? m_hscroll->GetScrollPos() : 0;
  for (size_t i = 0; i < m_headers.size() && i < m_headerPixels.size(); ++i) {
    // Starts from the unscrolled place each time, so repeated calls do not add up: a header at 700
    // with the bar at 104 goes to 596.
    const geRect& r = m_headerPixels[i];
    m_headers[i]->MoveWindow(r.left - p, r.top, r.right - r.left, r.bottom - r.top, false);
  }
}

bool gwProTourRankings::OnPaint(const geRect* update, bool erase) {
  // Hidden while the base class paints, so that it does not draw them unclipped; they are drawn
  // below inside the list's bounds.
  for (uiWnd* h : m_headers) h->ShowWindow(0);
  uiDlg::OnPaint(update, erase);
  for (uiWnd* h : m_headers) h->ShowWindow(5);
  if (m_list && !m_headers.empty()) {
    geDisplay* d = GetDisplay();
    geRect rows;
    m_list->GetListRect(&rows);
    // The sides and bottom come from the rows, but the top from the list's own window, because the
    // headers lie in the margin above the rows.
    const geRect clip{rows.left, m_list->GetScreenRect().top, rows.right, rows.bottom};
    d->SetScissorRect2D(&clip);
    for (uiWnd* h : m_headers) h->Draw(&h->GetScreenRect());
    // Without this the clip would stay in force for whatever is drawn next.
    d->ClearScissorRect();
  }
  return true;
}

void gwProTourRankings::OnResults() {
  const int row = m_list ? m_list->GetCurSel() : -1;
  if (row < 0) return;
  // Passes the roster id from the item data, not the row number, which changes with the standings.
  links::ProScreens().ShowFixtures(m_list->GetItemData(row));
}

void gwProTourRankings::OnProfile() {
  const int row = m_list ? m_list->GetCurSel() : -1;
  if (row < 0) return;
  links::ProScreens().ShowPlayerProfile(m_list->GetItemData(row));
}
