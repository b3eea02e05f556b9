/*
 * Shows one match in a popup: both players, the score and a scrollable row for each rack played.
 * After CreateDlg the owner calls SetMatch, which fills the captions and has FillRacks add the
 * rows as children of the scroll area. Scrolling is polled: OnTick compares the bar's position
 * with the one last applied and moves the rows through ScrollRows. OnPaint draws the area
 * separately so that rows are cut off at its edges. OK tells the parent to close the popup and
 * does not end the dialog itself.
 */
#include "careers/protour/dialogs/gwProTourMatch.h"

#include <cstdio>

#include "careers/protour/RHMatch.h"
#include "careers/protour/RHSeason.h"
#include "careers/protour/dialogs/ProTourLook.h"
#include "careers/protour/dialogs/ProTourScreenHost.h"
#include "dialogs/setup/SetupBuild.h"
#include "engine/display/geDisplay.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiScrollBar.h"
#include "ui/toolkit/uiText.h"

using namespace protourui;

namespace {
// Put before the lower of two scores, in controls that have UI_WSX_RICHTEXT. The literal is split
// because a hex escape takes in as many hex digits as follow; joined up, the F's would become part
// of the \x02.
constexpr const char* kLower =
    "\x02"
    "FFC0C040";
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int kSnooker = 2, kStraightPool = 6;
// The templates' places in the popup, in 1/65,536 of the reference display:
// the first row's top and height, and each part's left and right.
constexpr int kFirstRowTop = 9002, kRowHeight = 1963;
struct Span {
  int left, right;
};
// The strip and the number are both centred on 15072, the edge where the two rack columns meet:
// (2080 + 28064) / 2 and (13152 + 16992) / 2 both give it.
constexpr Span kStrip{2080, 28064}, kNumber{13152, 16992}, kRack1{32, 15072}, kRack2{15072, 30112};
// The scroll area in pixels of the reference display.
constexpr int kAreaLeft = 20, kAreaTop = 100, kAreaRight = 450, kAreaBottom = 407;

// Games 2 and 6 compare racks by points. The others count 1 for a won rack and 0 otherwise, so
// FillRacks can find the winner by comparing numbers in either case.
int NumericScore(const RHGameRecord& r, int careerGame) {
  if (careerGame == kSnooker || careerGame == kStraightPool) return r.points;
  return r.won ? 1 : 0;
}
}  // namespace

std::string RackScoreText(const RHGameRecord& r, int careerGame) {
  return std::to_string(NumericScore(r, careerGame));
}

// One mark at most, the first that applies: a golden break hides a three-foul win, which hides a
// break and run. Games 3 to 5 do not look at golden breaks. The run limits are exclusive, so in
// game 2 a run of 40 gives nothing and 41 gives "(41)".
std::string RackMarkText(const RHGameRecord& r, int careerGame) {
  switch (careerGame) {
    case 0:
    case 1:
      if (r.goldenBreak) return "GB";
      if (r.threeFoulWin) return "3F";
      if (r.breakAndRun) return "BR";
      return "";
    case kSnooker:
      return r.highRun > 40 ? "(" + std::to_string(r.highRun) + ")" : "";
    case 3:
    case 4:
    case 5:
      if (r.threeFoulWin) return "3F";
      if (r.breakAndRun) return "BR";
      return "";
    case kStraightPool:
      return r.highRun > 15 ? "(" + std::to_string(r.highRun) + ")" : "";
    default:
      return "";
  }
}

// Unlike the full dialogs this one is created as a child of the given parent, which OnOK later
// notifies. A false return means that a control could not be made.
bool gwProTourMatch::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiWnd* parent) {
  const geRect rect = Px(0, 0, kWidth, kHeight);
  if (!Create(display, parent, &rect, "Message Box", UI_TYPE_DIALOG, UI_WS_VISIBLE, 0x200000, kDialogId, 0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", kArtFolder, kArtArchive);
  SetTextColor(0xFFFFFF00);
  SetShadowColor(0xFF000000);
  SetShadowOffset(11, 15);
  SetShadowMode(1);
  geDisplay* d = display;
  if (!MakeFrame(d, this, 0, "MatchInfo_Window.tga", Px(0, 0, kWidth, kHeight))) return false;
  if (!(m_area = MakePicture(d, this, ID_AREA, nullptr, Px(kAreaLeft, kAreaTop, kAreaRight, kAreaBottom),
                             "Match Scroll Area")))
    return false;
  uiText* title = MakeText(d, this, 0, "Match", Px(8, 8, 200, 26), 0xFF7EE477);
  if (!title) return false;
  title->SetMargins(10, 0, 0, 0, 0);
  if (!MakeText(d, this, ID_RACK_HEADER, " Rack", Px(205, 78, 275, 96), 0xFFF9BB4A, "Verdana11K0_AA",
                0x10000201))
    return false;
  if (!(m_score1 =
            MakeText(d, this, ID_SCORE1, "6", Px(20, 54, 230, 90), kWhite, "Verdana22K0_AA", 0x10000201)))
    return false;
  if (!(m_score2 =
            MakeText(d, this, ID_SCORE2, "9", Px(250, 54, 460, 90), kWhite, "Verdana22K0_AA", 0x10000201)))
    return false;
  uiPictureButton* ok = MakeLargeButton(d, this, ID_OK, "OK", Px(340, 440, 468, 487));
  if (!ok) return false;
  if (!(m_name1 = MakeText(d, this, ID_NAME1, "Player 1", Px(20, 34, 230, 52), 0xFFF9BB4A, "Verdana11K0_AA",
                           0x10000201)))
    return false;
  if (!(m_name2 = MakeText(d, this, ID_NAME2, "Player 2", Px(250, 34, 460, 52), 0xFFF9BB4A, "Verdana11K0_AA",
                           0x10000201)))
    return false;
  if (!(m_scroll = MakeScrollBar(d, this, ID_SCROLL, Px(452, kAreaTop, 468, kAreaBottom), true)))
    return false;
  // The hidden templates of a row.
  const geRect row{kStrip.left, kFirstRowTop, kStrip.right, kFirstRowTop + kRowHeight};
  uiPicture* strip = MakeFrame(d, this, 0, "MatchInfoHeaderBlue.tga", row);
  if (!strip) return false;
  strip->ShowWindow(0);
  // The style lacks the 0x10000000 bit that the row texts in FillRacks carry, which keeps these
  // templates out of sight. They are children of the popup and not of the area, so they do not
  // upset the child numbering in RowPart.
  auto hidden = [&](int id, const char* caption, Span s) {
    uiText* t =
        MakeText(d, this, id, caption, geRect{s.left, kFirstRowTop, s.right, kFirstRowTop + kRowHeight},
                 kWhite, "Verdana11K0_AA", 0x00000201);
    return t;
  };
  if (!(m_rackNumber = hidden(ID_RACK_NUMBER, "1", kNumber))) return false;
  if (!(m_rack1 = hidden(ID_RACK1, "65 (65)", kRack1))) return false;
  if (!(m_rack2 = hidden(ID_RACK2, "24", kRack2))) return false;
  ok->SetFocusLinks(m_scroll, m_scroll);
  m_scroll->SetFocusLinks(ok, ok);
  return true;
}

int32_t gwProTourMatch::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND && wParam == uiCommand(UI_CODE_CLICKED, ID_OK)) return OnOK(), 1;
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

// The score texts were made without rich text, and SetMatch may put kLower before one of them.
void gwProTourMatch::OnInitDialog() {
  m_score1->SetExStyle(m_score1->GetExStyle() | UI_WSX_RICHTEXT);
  m_score2->SetExStyle(m_score2->GetExStyle() | UI_WSX_RICHTEXT);
}

void gwProTourMatch::OnOK() {
  // The owner deletes this popup in answer: nothing of it is touched after.
  if (m_parent) m_parent->NotifyMsg(kCloseMessage, 0, 0);
}

// A null match is stored, but the captions and rows stay as they were. FillRacks appends rows and
// removes none, so give each popup one match.
void gwProTourMatch::SetMatch(RHMatch* match) {
  m_match = match;
  if (!match) return;
  const RHSeason* season = links::ProTourHost().Season();
  m_name1->SetWindowText(season ? ResolvePlayerName(*season, match->m_player1).c_str() : "");
  m_name2->SetWindowText(season ? ResolvePlayerName(*season, match->m_player2).c_str() : "");
  const int a = match->GetScore1(), b = match->GetScore2();
  char s1[32], s2[32];
  // The lower score gets the prefix: 6 against 9 marks the 6, and equal scores leave both plain.
  std::snprintf(s1, sizeof s1, "%s%d", a < b ? kLower : "", a);
  std::snprintf(s2, sizeof s2, "%s%d", b < a ? kLower : "", b);
  m_score1->SetWindowText(s1);
  m_score2->SetWindowText(s2);
  m_scroll->SetLineStep(10);
  m_scroll->SetScrollPos(0, false);
  // The bar goes back to 0 together with m_applied, as new rows start unscrolled. If the two
  // differed, the next tick would move the rows.
  m_applied = 0;
  FillRacks();
}

// Relies on FillRacks adding four children per row in a fixed order: strip, number, first player's
// score, second player's score. Row 2, part 3 is therefore child 11. Another control added to a
// row, or a changed order, has to be matched here.
uiWnd* gwProTourMatch::RowPart(int row, int part) const {
  if (!m_area || row < 0 || row >= m_rows || part < 0 || part > 3) return nullptr;
  return m_area->GetChild(static_cast<uint32_t>(row * 4 + part));
}

void gwProTourMatch::FillRacks() {
  if (!m_match || !m_area) return;
  const RHSeason* season = links::ProTourHost().Season();
  const int game = season ? season->m_careerGame : 0;
  geDisplay* d = GetDisplay();
  // The rows are the area's children: the templates' places less the area's origin.
  const geRect area = Px(kAreaLeft, kAreaTop, kAreaRight, kAreaBottom);
  const int dx = area.left, dy = area.top;
  m_rows = 0;
  int lastBottom = 0;
  const int slots = m_match->m_maxGames;
  for (int g = 0; g < slots; ++g) {
    RHGameRecord* r1 = m_match->GetGameRecord(m_match->m_player1, g);
    RHGameRecord* r2 = m_match->GetGameRecord(m_match->m_player2, g);
    // Stops at the first rack that either player has not played, so the rows are consecutive and a
    // later record would not be shown.
    if (!r1 || !r2 || !r1->played || !r2->played) break;
    const int s1 = NumericScore(*r1, game), s2 = NumericScore(*r2, game);
    // 0 stands for a tie, where neither text gets the prefix; otherwise it goes to the loser's
    // text.
    const int winner = s1 > s2 ? 1 : s2 > s1 ? 2 : 0;
    const int top = kFirstRowTop - dy + kRowHeight * g;
    auto at = [&](Span s) { return geRect{s.left - dx, top, s.right - dx, top + kRowHeight}; };
    MakeFrame(d, m_area, 0, g % 2 == 0 ? "MatchInfoHeaderBlue.tga" : "MatchInfoHeaderYellow.tga", at(kStrip));
    char number[64];
    std::snprintf(number, sizeof number, "%d", g + 1);
    MakeText(d, m_area, ID_RACK_NUMBER, number, at(kNumber), kWhite, "Verdana11K0_AA", 0x10000201);
    char t1[64], t2[64];
    // Score, blank and mark: 65 points with a high run of 65 in game 6 reads "65 (65)". Without a
    // mark the blank stays at the end.
    std::snprintf(t1, sizeof t1, "%s%s %s", winner == 2 ? kLower : "", RackScoreText(*r1, game).c_str(),
                  RackMarkText(*r1, game).c_str());
    std::snprintf(t2, sizeof t2, "%s%s %s", winner == 1 ? kLower : "", RackScoreText(*r2, game).c_str(),
                  RackMarkText(*r2, game).c_str());
    MakeText(d, m_area, ID_RACK1, t1, at(kRack1), kWhite, "Verdana11K0_AA", 0x10000201, UI_WSX_RICHTEXT);
    uiText* second =
        MakeText(d, m_area, ID_RACK2, t2, at(kRack2), kWhite, "Verdana11K0_AA", 0x10000201, UI_WSX_RICHTEXT);
    if (second) lastBottom = second->GetRect().bottom;
    ++m_rows;
  }
  if (m_rows > 0) {
    // The range is how far the last row reaches below the area. A last bottom of 350 in an area
    // 307 high gives 43; rows that fit give 0, so there is nothing to scroll.
    const int range = lastBottom - (m_area->GetRect().bottom - m_area->GetRect().top);
    m_scroll->SetScrollRange(0, range > 0 ? range : 0, true);
  }
}

// The offset is absolute: each child is placed from its layout rectangle, its unscrolled place,
// and not from where it stands now. Repeated calls therefore do not add up.
void gwProTourMatch::ScrollRows(int offset) {
  if (!m_area) return;
  geDisplay* d = GetDisplay();
  for (uint32_t i = 0; i < m_area->GetChildCount(); ++i) {
    uiWnd* c = m_area->GetChild(i);
    geRect r;
    d->NormalizedToScreenRect(&r, &c->GetLayoutRect(), false);
    c->MoveWindow(r.left, r.top + offset, r.right - r.left, r.bottom - r.top, false);
  }
}

void gwProTourMatch::OnTick(uint32_t wParam, uint32_t time) {
  uiDlg::OnTick(wParam, time);
  uiScrollInfo info;
  if (!m_scroll || !m_scroll->GetScrollInfo(&info)) return;
  if (info.position != m_applied) {
    // Negative because the rows move up as the bar goes down: position 30 puts them 30 pixels
    // above their unscrolled place.
    ScrollRows(-info.position);
    m_applied = info.position;
  }
}

bool gwProTourMatch::OnPaint(const geRect* update, bool erase) {
  geDisplay* d = GetDisplay();
  if (!m_area) return uiDlg::OnPaint(update, erase);
  // The area is hidden while the base class paints, so its rows are not drawn there without
  // clipping.
  m_area->ShowWindow(0);
  Invalidate(false);
  uiDlg::OnPaint(update, erase);
  m_area->ShowWindow(5);
  geRect area;
  m_area->GetWindowRect(&area);
  // Rows scrolled past the top or bottom are cut off at the area's window rectangle. The scissor
  // must be cleared afterwards, or it would clip later drawing too.
  d->SetScissorRect2D(&area);
  m_area->Invalidate(true);
  m_area->Draw(&area);
  d->ClearScissorRect();
  SetUpdateRect(geRect{0, 0, 0, 0}, false);
  return true;
}
