/*
 * Shows one tournament as a scrolling bracket of name boxes, with a results table once it is
 * complete. The protourbracket helpers work out the shape, the box order and the positions;
 * m_boxes, BoxOrder and m_layout.boxes share one index, so they must stay in step. OnInitDialog
 * builds the boxes, lays them out, sets the scroll ranges and scrolls to the human's match, in
 * that order. Afterwards handlers move the scroll bars or set m_dirty, OnTick lays the bracket out
 * again, and OnPaint draws it clipped to the area. m_built guards the steps that need a complete
 * set of boxes.
 */
#include "careers/protour/dialogs/gwProTourBrackets.h"

#include <algorithm>
#include <cstdio>

#include "careers/protour/ProTour.h"
#include "careers/protour/ProTourScreensLink.h"
#include "careers/protour/RHEvent.h"
#include "careers/protour/RHMatch.h"
#include "careers/protour/RHSeason.h"
#include "careers/protour/dialogs/ProTourLook.h"
#include "careers/protour/dialogs/ProTourScreenHost.h"
#include "careers/protour/dialogs/gwProTourMatch.h"
#include "dialogs/interface/IFGameTypes.h"
#include "dialogs/interface/IFMessageBox.h"
#include "dialogs/setup/SetupBuild.h"
#include "engine/display/geDisplay.h"
#include "engine/display/geFont.h"
#include "engine/log/geMessageLogger.h"
#include "match/game/GameSet.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiScrollBar.h"
#include "ui/toolkit/uiText.h"

using namespace protourui;
namespace pb = protourbracket;

namespace {
// Marks the human player in the boxes; FillResults writes the same value as text in its row
// prefix.
constexpr uint32_t kHumanColour = 0xFFF9BB4Au;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// The career game whose matches are described by points as well as by races in FormatLine.
constexpr int kStraightPool = 6;
}  // namespace

gwProTourBrackets::~gwProTourBrackets() {
  // A popup closed since the last OnTick is still waiting here for its deletion.
  delete m_closing;
  if (m_resultsFont && GetDisplay()) GetDisplay()->ReleaseFont(m_resultsFont);
}

// Needs m_event to be set beforehand and stops at the first control that fails. The results
// controls and the trophy start at the origin because LayoutBracket places them later, once the
// size of the bracket is known.
bool gwProTourBrackets::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  if (!m_event) return false;
  if (!CreateScreen(this, display, input, lang, kDialogId, "Montecarlo03.tga", 0xFF000000)) return false;
  geDisplay* d = display;
  // Created in the order the results panel, then the area, are drawn under the rest.
  if (!(m_resultsFrame =
            MakeFrame(d, this, ID_RESULTS_FRAME, "BracketResults_Window.tga", Px(0, 0, 501, 462))))
    return false;
  if (!(m_resultsList = MakeList(d, this, ID_RESULTS_LIST, Px(0, 0, 501, 400), "PlayerSelect_Button.tga",
                                 "PlayerSelect_Button.tga")))
    return false;
  m_resultsList->SetMargins(5, 30, 30, 0, 0);
  if (!(m_area = MakePicture(d, this, ID_AREA, nullptr, Px(20, 68, 990, 685), "Tournament Scroll Area")))
    return false;
  if (!(m_header = MakeFrame(d, this, ID_HEADER, "PlayChoiceTop.tga", Px(0, 0, 1024, 66)))) return false;
  if (!(m_name =
            MakeText(d, this, ID_NAME, "Tournament Name", Px(90, 2, 700, 24), 0xFFAABDFF, "Verdana13K0_AA")))
    return false;
  if (!(m_format = MakeText(d, this, ID_FORMAT, "Format", Px(90, 23, 900, 45), kWhite, "Verdana13K0_AA")))
    return false;
  if (!(m_players =
            MakeText(d, this, ID_PLAYERS, "Number Players", Px(90, 44, 700, 66), kWhite, "Verdana13K0_AA")))
    return false;
  if (!(m_trophy = MakePicture(d, this, ID_TROPHY, "trophy.tga", Px(0, 0, 128, 128)))) return false;
  if (!(m_vscroll = MakeScrollBar(d, this, ID_VSCROLL, Px(990, 68, 1006, 685), true))) return false;
  if (!(m_hscroll = MakeScrollBar(d, this, ID_HSCROLL, Px(20, 685, 990, 701), false))) return false;
  if (!(m_play = MakeLargeButton(d, this, ID_PLAY, "Play", Px(883, 716, 1011, 763)))) return false;
  if (!(m_hold = MakeLargeButton(d, this, ID_HOLD, "Career on Hold", Px(541, 716, 795, 763),
                                 "GlassyLarge_Button.tga")))
    return false;
  // Wider than its picture, so that the caption fits between the round ends.
  m_hold->SetStyle(m_hold->GetStyle() & ~UI_PS_IMAGESIZE);
  m_hold->SetStretchedMiddle(true);
  m_hold->ReCalcLayout();
  if (!(m_icon = MakePicture(d, this, ID_ICON, "1_large.tga", Px(25, 8, 75, 58)))) return false;
  if (!(m_resultsTitle = MakeText(d, this, ID_RESULTS_TITLE, "Results", Px(0, 0, 200, 18), 0xFF7EE477)))
    return false;
  m_resultsTitle->SetMargins(8, 0, 0, 0, 0);
  if (!(m_playerHeader = MakeText(d, this, ID_PLAYER_HEADER, "Player", Px(0, 0, 150, 18), 0xFF7EE477)))
    return false;
  if (!(m_placeHeader = MakeText(d, this, ID_PLACE_HEADER, "Place", Px(0, 0, 120, 18), 0xFF7EE477)))
    return false;
  if (!(m_moneyHeader = MakeText(d, this, ID_MONEY_HEADER, "Money", Px(0, 0, 100, 18), 0xFF7EE477)))
    return false;
  if (!(m_divider = MakeFrame(d, this, ID_DIVIDER, "Divider.tga", Px(0, 0, 501, 4)))) return false;
  // Focus runs in a ring: vertical bar, horizontal bar, Play, Career on Hold and back to the
  // vertical bar. The bracket boxes are not part of it.
  m_vscroll->SetFocusLinks(m_hold, m_hscroll);
  m_hscroll->SetFocusLinks(m_vscroll, m_play);
  m_play->SetFocusLinks(m_hscroll, m_hold);
  m_hold->SetFocusLinks(m_play, m_vscroll);
  return true;
}

// The high word of wParam holds the notification code and the low word the control id. A click on
// a box is also passed on to uiDlg, unlike one on the two buttons.
int32_t gwProTourBrackets::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND && (wParam >> 16) == UI_CODE_CLICKED) {
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == ID_HOLD) return OnCareerOnHold(), 1;
    if (id == ID_PLAY) return OnPlay(), 1;
    if (id >= ID_FIRST_BOX) OnMatchClick(wParam, lParam);
  }
  // The wheel anywhere over the screen scrolls the bracket a row a notch.
  if (message == WM_COMMAND && (wParam >> 16) == UI_CODE_WHEEL) {
    // The cast to int16_t keeps the sign of the notch count, so a low word of 0xFFFF means -1 and
    // not 65535.
    OnWheel(static_cast<int16_t>(lParam & 0xFFFF));
    return 1;
  }
  if (message == gwProTourMatch::kCloseMessage) ClosePopup();
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

bool gwProTourBrackets::IsFinished() const { return m_event && m_event->m_complete; }

// A qualifier with a field of 64 and 8 places gives "64 Players for 8 Spots"; another event of
// that size gives "64 Players".
std::string gwProTourBrackets::FieldLine(const RHEvent& e) {
  char text[128];
  if (e.IsQualifier())
    std::snprintf(text, sizeof text, "%d Players for %d Spots", e.m_fieldSize, e.m_qualifierSpots);
  else
    std::snprintf(text, sizeof text, "%d %s", e.m_fieldSize, "Players");
  return text;
}

// In straight pool, a winners' race below 2 is a single game, so only the points are named. A
// single elimination to 100 points gives "Single Elimination, 100 Points" with a race of 1, and
// "Single Elimination, Winners Race to 3/100 Points" with a race of 3. Other games name just the
// races.
std::string gwProTourBrackets::FormatLine(const RHEvent& e, int careerGame) {
  char text[128];
  const bool dbl = e.m_format == 1;
  if (careerGame == kStraightPool) {
    if (e.m_winnersRaceTo < 2 && dbl)
      std::snprintf(text, sizeof text, "Double Elimination, Winners %d Points, Losers %d Points",
                    e.m_winnersPoints, e.m_losersPoints);
    else if (e.m_winnersRaceTo < 2)
      std::snprintf(text, sizeof text, "Single Elimination, %d Points", e.m_winnersPoints);
    else if (dbl)
      std::snprintf(text, sizeof text,
                    "Double Elimination, Winners Race to %d/%d Points, Losers Race to %d/%d Points",
                    e.m_winnersRaceTo, e.m_winnersPoints, e.m_losersRaceTo, e.m_losersPoints);
    else
      std::snprintf(text, sizeof text, "Single Elimination, Winners Race to %d/%d Points", e.m_winnersRaceTo,
                    e.m_winnersPoints);
  } else if (dbl) {
    std::snprintf(text, sizeof text, "Double Elimination, Winners Race to %d, Losers Race to %d",
                  e.m_winnersRaceTo, e.m_losersRaceTo);
  } else {
    std::snprintf(text, sizeof text, "Single Elimination, Race to %d", e.m_winnersRaceTo);
  }
  return text;
}

// Gives an empty name when there is no season, since the season is needed to resolve a player id.
std::string gwProTourBrackets::PlayerText(int id) const {
  const RHSeason* season = links::ProTourHost().Season();
  if (!season) return "";
  return ResolvePlayerName(*season, id);
}

void gwProTourBrackets::OnInitDialog() {
  geDisplay* d = GetDisplay();
  m_resultsFont = d->LoadFont("Verdana12K0", kArtFolder, kArtArchive);
  int w = 0, h = 0;
  // Tall characters are measured to get a line height that suits any caption; PlaceResultsPanel
  // puts the divider that far below the headings.
  if (m_resultsFont) d->MeasureText(m_resultsFont, "!|]}", &w, &h, false);
  m_headerLineHeight = h;
  m_built = BuildBracketBoxes();
  if (!m_built) {
    // A bracket missing a box cannot be laid out: back to the careers list.
    IFMessageBox(nullptr, 0, "Pro Tour", "The event's bracket could not be shown.", "OK", nullptr, nullptr,
                 false, false, 0, false, false, 0);
    OnCareerOnHold();
    return;
  }
  const RHSeason* season = links::ProTourHost().Season();
  const int careerGame = season ? season->m_careerGame : -1;
  m_players->SetWindowText(FieldLine(*m_event).c_str());
  m_format->SetWindowText(FormatLine(*m_event, careerGame).c_str());
  m_name->SetWindowText(m_event->m_name.c_str());
  if (const char* icon = IFGetGameIcon(GameCodeOf(careerGame)))
    m_icon->SetBitmap(icon, kArtFolder, kArtArchive, 0);
  // kUnplaced tells ComputeExtents that no scroll position has been applied yet, so a double
  // bracket may begin at its own first column. The first OnTick replaces it with the real
  // position.
  m_lastH = kUnplaced;
  m_lastV = 0;
  m_dirty = true;
  const bool finished = IsFinished();
  // Moved into the area before the first layout so the layout places them.
  RemoveChild(m_trophy, true);
  m_area->AddChild(m_trophy);
  m_trophy->ShowWindow(finished ? 5 : 0);
  // The order matters: this layout sets m_boxW and m_boxH, DisplayResize derives the scroll ranges
  // from them, and ScrollToHumansMatch clamps its target to those ranges.
  LayoutBracket(0, 0);
  DisplayResize();
  ScrollToHumansMatch();
  // During the human's match (opened from the in-game menu) it only closes.
  const bool inMatch = (g_GameSet && !g_GameSet->IsIdle()) || (season && season->m_state == 3);
  m_play->SetWindowText(!finished && !inMatch ? "Play" : "OK");
  m_hold->ShowWindow(finished ? 0 : 5);
  FillResults(finished);
  const float fractions[2] = {0.5f, 0.8f};
  m_resultsList->SetColumnFractions(2, fractions);
  // The results controls become children of the area so that they scroll with the bracket. The
  // layout above ran while they still belonged to the dialog, so m_dirty is set again to have
  // OnTick place them inside the area.
  for (uiWnd* c : ResultsControls()) {
    RemoveChild(c, true);
    m_area->AddChild(c);
  }
  m_dirty = true;
}

std::vector<uiWnd*> gwProTourBrackets::ResultsControls() const {
  return {m_resultsFrame, m_resultsList, m_resultsTitle, m_playerHeader,
          m_moneyHeader,  m_placeHeader, m_divider};
}

// The dialog is ended first, and only then is the career told that the bracket is gone.
void gwProTourBrackets::OnPlay() {
  EndDialog(1);
  if (g_ProTour) g_ProTour->BracketTakenDown();
}

void gwProTourBrackets::OnCareerOnHold() {
  links::ProScreens().ShowCareerManager();
  OnCancel();
}

// Makes a name box as a child of the area, with a score text inside it whose id is the box's id
// plus 1000. SetBoxText and AddChampionBox find the score by that offset. Position and final size
// come from LayoutBracket.
uiPictureButton* gwProTourBrackets::CreateBracketBox(int id, const char* text) {
  geDisplay* d = GetDisplay();
  uiPictureButton* box = setup::MakeButton(d, m_area, id, text, Px(0, 0, 223, 30), "Large_Button.tga",
                                           "Verdana11K0_AA", 0x10010849);
  if (!box) return nullptr;
  box->SetTextColor(kWhite);
  box->SetBkColor(0xFFD3D3D3);
  box->SetShadowColor(0xFF000000);
  box->SetShadowOffset(15, 15);
  box->SetShadowMode(1);
  const uint32_t shades[5] = {0x100FFF, 0xF0F0E0, 0xE3E3D3, 0x8F8F7F, 0x4F4F3F};
  box->SetFrameColors(shades);
  box->SetMargins(10, 0, 0, 0, 0);
  // The score stands at the right of its rectangle.
  uiText* score = MakeText(d, box, id + 1000, "99", geRect{0, 0, 0, 0}, kWhite, "Verdana11K0_AA", 0x10000202);
  if (!score) return nullptr;
  const uint32_t scoreShades[5] = {0xFFFFFF, 0xB8B8B8, 0x808080, 0x686868, 0x000000};
  score->SetFrameColors(scoreShades);
  score->SetMargins(0, 0, 0, 0, 0);
  score->SetScaleFlags(UI_SCALE_OVERRIDE);
  // An empty rectangle keeps the placeholder score from taking up room until SetBoxText gives it a
  // real one.
  score->MoveWindow(0, 0, 0, 0, false);
  return box;
}

// Shortens the name to the width of the drawn box, colours it for the human or for others, and
// fills the score. With kNoScore the score text is emptied and its rectangle is left alone.
void gwProTourBrackets::SetBoxText(uiPictureButton* box, const std::string& text, int score, bool human) {
  if (!box) return;
  geDisplay* d = GetDisplay();
  geFont* font = box->GetFont();
  // The box as drawn: its picture's size, whatever the display's.
  const geRect& client = box->GetScreenRect();
  const int width = client.right - client.left, height = client.bottom - client.top;
  pb::Measure m;
  // Without a font nothing can be measured: the name then passes through uncut and widths count as
  // 0.
  m.fit = [font](const std::string& t, int maxWidth) {
    if (!font) return t;
    char out[241];
    font->FitText(out, t.c_str(), sizeof out, maxWidth);
    return std::string(out);
  };
  m.width = [d, font](const std::string& t) { return font ? TextWidth(d, font, t.c_str()) : 0; };
  const std::string padded = pb::FitName(text, width, m);
  box->SetWindowText(padded.c_str());
  box->SetTextColor(human ? kHumanColour : kWhite);
  auto* scoreText = static_cast<uiText*>(box->FindChild(box->GetId() + 1000));
  if (!scoreText) return;
  if (score == pb::kNoScore) {
    scoreText->SetWindowText("");
    return;
  }
  char number[16];
  std::snprintf(number, sizeof number, "%d", score);
  scoreText->SetWindowText(number);
  int tw = 0, th = 0;
  if (font) d->MeasureText(font, padded.c_str(), &tw, &th, false);
  // The score's rectangle follows from the box size and the height of the name's text, so it is
  // worked out after the name is set.
  const pb::ScoreRect r = pb::ScoreRectangle(width, height, th);
  scoreText->SetScaleFlags(UI_SCALE_OVERRIDE);
  scoreText->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, false);
}

// Fills one side of a match. Both sides get the same id, so a click on either opens the same
// match. Player -1 is an empty slot and -2 a bye; neither shows a score.
void gwProTourBrackets::AddMatchBoxes(const pb::BoxSlot& slot) {
  RHMatch* m = m_event->GetMatch(slot.match);
  const int id = ID_FIRST_BOX + slot.match;
  uiPictureButton* box = CreateBracketBox(id, "");
  // Stored even when null, so that the index still matches BoxOrder and BuildBracketBoxes can
  // notice the failure.
  m_boxes.push_back(box);
  if (!box || !m) return;
  const int player = slot.side == 0 ? m->m_player1 : m->m_player2;
  if (player == -1 || slot.hideNames) {
    SetBoxText(box, "", pb::kNoScore, false);
  } else if (player == -2) {
    SetBoxText(box, "BYE", pb::kNoScore, false);
  } else {
    SetBoxText(box, PlayerText(player), slot.side == 0 ? m->GetScore1() : m->GetScore2(),
               slot.side == 0 ? m->IsPlayer1Human() : m->IsPlayer2Human());
  }
}

// The box behind the final shows the winner's name, or nothing while the match is undecided. Its
// id of -1 belongs to no match, which makes its score text 999, emptied below.
void gwProTourBrackets::AddChampionBox(int match) {
  const RHMatch* m = m_event->GetMatch(match);
  const int winner = m ? m->GetWinner() : -1;
  const int id = winner < 0 ? -1 : (winner == m->m_player1 ? m->m_player1 : m->m_player2);
  std::string text = id >= 0 ? PlayerText(id) : "";
  uiPictureButton* box = CreateBracketBox(-1, text.c_str());
  m_boxes.push_back(box);
  if (!box) return;
  const RHSeason* season = links::ProTourHost().Season();
  box->SetTextColor(id >= 0 && season && id == season->m_playerID ? kHumanColour : kWhite);
  if (uiWnd* score = box->FindChild(-1 + 1000)) score->SetWindowText("");
}

// Creates the boxes in BoxOrder's sequence, on which LayoutBracket and HumansBox rely when they
// use an index. An empty bracket counts as a failure too, because LayoutBracket reads m_boxes[0].
bool gwProTourBrackets::BuildBracketBoxes() {
  m_boxes.clear();
  m_shape = pb::ShapeOf(*m_event);
  const std::vector<pb::BoxSlot> order = pb::BoxOrder(m_shape);
  m_boxes.reserve(order.size());
  for (const pb::BoxSlot& s : order) {
    if (s.IsChampion())
      AddChampionBox(s.match);
    else
      AddMatchBoxes(s);
  }
  const bool all =
      std::all_of(m_boxes.begin(), m_boxes.end(), [](uiPictureButton* b) { return b != nullptr; });
  if (!all) geLogPrintf(g_MessageLogger, 0, 0, "gwProTourBrackets - a bracket box could not be created");
  return all && !m_boxes.empty();
}

// Places the bracket shifted by ox and oy; OnTick passes the negated scroll positions, so
// scrolling right by 200 moves the boxes 200 to the left. It also refreshes m_boxW and m_boxH,
// which the extents and the scrolling to a match use.
void gwProTourBrackets::LayoutBracket(int ox, int oy) {
  if (!m_built) return;
  // The boxes are drawn at their picture's size: the layout spaces them by it.
  const geRect& drawn = m_boxes[0]->GetScreenRect();
  m_boxW = drawn.right - drawn.left;
  m_boxH = drawn.bottom - drawn.top;
  geRect area;
  m_area->GetWindowRect(&area);
  const int trophyH = m_trophy->GetRect().bottom - m_trophy->GetRect().top;
  m_layout = pb::LayOut(m_shape, m_boxW, m_boxH, trophyH, ox, oy, area.left, area.top);
  for (size_t i = 0; i < m_boxes.size() && i < m_layout.boxes.size(); ++i) {
    m_boxes[i]->SetScaleFlags(UI_SCALE_OVERRIDE);
    m_boxes[i]->MoveWindow(m_layout.boxes[i].x, m_layout.boxes[i].y, m_boxW, m_boxH, false);
  }
  m_trophy->SetScaleFlags(UI_SCALE_OVERRIDE);
  m_trophy->MoveWindow(m_layout.trophy.x, m_layout.trophy.y, -1, -1, false);
  // The results panel stands within the scrolled field, so it has to move with every layout.
  if (IsFinished()) PlaceResultsPanel(m_layout.results.x, m_layout.results.y);
}

void gwProTourBrackets::PlaceResultsPanel(int x, int y) {
  for (uiWnd* c : ResultsControls()) c->SetScaleFlags(UI_SCALE_OVERRIDE);
  const int frameH = m_resultsFrame->GetRect().bottom - m_resultsFrame->GetRect().top;
  const int listW = m_resultsList->GetRect().right - m_resultsList->GetRect().left;
  const int listH = m_resultsList->GetRect().bottom - m_resultsList->GetRect().top;
  // The list is aligned to the bottom of the frame, leaving the title the space above: a frame 462
  // high and a list 400 high put the list 62 below y.
  const int listTop = y + frameH - listH;
  m_resultsFrame->MoveWindow(x, y, -1, -1, false);
  m_resultsTitle->MoveWindow(x + 5, y + 2, -1, -1, false);
  m_resultsList->MoveWindow(x, listTop, -1, -1, false);
  m_playerHeader->MoveWindow(x + 30, listTop + 4, -1, -1, false);
  // 0.5 and 0.8 are the column fractions given to the list in OnInitDialog, and the second factor
  // pulls the heading a little left. For a list 501 wide, Place lands at x + 225 and Money at x +
  // 376.
  m_placeHeader->MoveWindow(x + static_cast<int>(listW * 0.5 * 0.9), listTop + 4, -1, -1, false);
  m_moneyHeader->MoveWindow(x + static_cast<int>(listW * 0.8 * 0.94), listTop + 4, -1, -1, false);
  m_divider->MoveWindow(x, listTop + 4 + m_headerLineHeight, -1, -1, false);
}

void gwProTourBrackets::ComputeExtents() {
  if (!m_built) return;
  geRect area;
  m_area->GetWindowRect(&area);
  const pb::Extents e =
      pb::ComputeExtents(m_shape, m_boxW, m_boxH, area.right - area.left, area.bottom - area.top);
  // The arrows move a row or a round; the ends and the first place are whole
  // steps, so that the arrows reach every end.
  const int row = std::max(1, RowStep()), round = std::max(1, RoundStep());
  // Rounds up to a whole step, for negative values too: with a step of 30, 101 becomes 120 and -45
  // becomes -30. The companion below rounds the other way, so -45 becomes -60. Thus the range
  // never ends short of the bracket.
  auto up = [](int v, int step) { return v >= 0 ? (v + step - 1) / step * step : -((-v) / step * step); };
  auto down = [&up](int v, int step) { return -up(-v, step); };
  m_vscroll->SetLineStep(row);
  m_hscroll->SetLineStep(round);
  m_hscroll->SetScrollRange(down(e.hMin, round), up(e.hMax, round), true);
  m_vscroll->SetScrollRange(0, up(e.vMax, row), true);
  // Only before the first placement, so that a later resize does not throw away the player's
  // scroll position.
  if (m_shape.doubleElim && m_lastH == kUnplaced) m_hscroll->SetScrollPos(down(e.firstH, round), true);
  m_dirty = true;
}

// Returns an index into m_boxes, or -1 when the human has no visible slot in the bracket.
int gwProTourBrackets::HumansBox() const {
  const RHSeason* season = links::ProTourHost().Season();
  if (!season || !m_event || season->m_playerID < 0) return -1;
  const int human = season->m_playerID;
  const std::vector<pb::BoxSlot> order = pb::BoxOrder(m_shape);
  // His latest match: the highest round (the losers' rounds follow the
  // winners' and the finals come last).
  int best = -1, bestRound = -1;
  for (size_t i = 0; i < order.size(); ++i) {
    const pb::BoxSlot& slot = order[i];
    const RHMatch* m = m_event->GetMatch(slot.match);
    if (slot.IsChampion() || slot.hideNames || !m) continue;
    if ((slot.side == 0 ? m->m_player1 : m->m_player2) != human) continue;
    // With equal rounds the later slot in the box order wins.
    if (m->m_round >= bestRound) {
      bestRound = m->m_round;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Takes the box's position from an unscrolled layout and centres it in the area, as far as the
// scroll ranges allow. Returns false and leaves the scroll bars alone when there is no such box.
bool gwProTourBrackets::ScrollToHumansMatch() {
  const int box = HumansBox();
  if (!m_built || box < 0) return false;
  geRect area;
  m_area->GetWindowRect(&area);
  const int trophyH = m_trophy->GetRect().bottom - m_trophy->GetRect().top;
  const pb::Layout unscrolled = pb::LayOut(m_shape, m_boxW, m_boxH, trophyH, 0, 0, area.left, area.top);
  if (box >= static_cast<int>(unscrolled.boxes.size())) return false;
  const pb::BoxPos at = unscrolled.boxes[static_cast<size_t>(box)];
  const int row = std::max(1, RowStep()), round = std::max(1, RoundStep());
  // Whole steps from the start, so that the arrows keep to the rows and rounds.
  auto steps = [](int v, int step) { return v >= 0 ? v / step * step : -((-v + step - 1) / step * step); };
  int hMin = 0, hMax = 0, vMin = 0, vMax = 0;
  m_hscroll->GetScrollRange(&hMin, &hMax);
  m_vscroll->GetScrollRange(&vMin, &vMax);
  const int h = std::clamp(steps(at.x + m_boxW / 2 - (area.right - area.left) / 2, round), hMin, hMax);
  const int v = std::clamp(steps(at.y + m_boxH / 2 - (area.bottom - area.top) / 2, row), vMin, vMax);
  m_hscroll->SetScrollPos(h, true);
  m_vscroll->SetScrollPos(v, true);
  m_dirty = true;
  return true;
}

void gwProTourBrackets::OnWheel(int notches) {
  if (!m_built || notches == 0) return;
  int lo = 0, hi = 0;
  m_vscroll->GetScrollRange(&lo, &hi);
  // A notch away from the player shows the rows above.
  const int64_t want =
      static_cast<int64_t>(m_vscroll->GetScrollPos()) - static_cast<int64_t>(notches) * RowStep();
  m_vscroll->SetScrollPos(static_cast<int>(std::clamp<int64_t>(want, lo, hi)), true);
  m_dirty = true;
}

void gwProTourBrackets::ScaleControls() {
  geDisplay* d = GetDisplay();
  const float sx = d && d->m_width > 0 ? d->m_width / 1024.0f : 1.0f;
  const float sy = d && d->m_height > 0 ? d->m_height / 768.0f : 1.0f;
  (void)sx;
  (void)sy;
  // The layout rectangles already follow the display; the scroll bars keep to the area's edges.
  const geRect a = m_area->GetRect();
  const geRect v = m_vscroll->GetRect();
  m_vscroll->MoveWindow(v.left, a.top, -1, a.bottom - a.top, false);
  const geRect h = m_hscroll->GetRect();
  m_hscroll->MoveWindow(a.left, h.top, a.right - a.left, -1, false);
}

// The base class resizes the controls first, then the bars are fitted to the area, and the ranges
// are computed last from the area's new size. Before the area exists there is nothing more to do.
void gwProTourBrackets::DisplayResize() {
  uiDlg::DisplayResize();
  if (!m_area) return;
  ScaleControls();
  ComputeExtents();
}

// The popup is detached and hidden at once, but deleted only at the next OnTick, since its close
// message may arrive while its own code is still running. One already waiting is deleted first, so
// m_closing holds a single popup.
void gwProTourBrackets::ClosePopup() {
  if (!m_popup) return;
  if (m_area) m_area->RemoveChild(m_popup, true);
  m_popup->ShowWindow(0);
  delete m_closing;
  m_closing = m_popup;
  m_popup = nullptr;
}

void gwProTourBrackets::OnMatchClick(uint32_t wParam, uint32_t lParam) {
  ClosePopup();
  if (!m_built || !m_event) return;
  const int index = static_cast<int>(wParam & 0xFFFF) - ID_FIRST_BOX;
  RHMatch* m = m_event->GetMatch(index);
  // Negative ids are empty slots and byes, so a popup opens only when both players are known.
  if (!m || m->m_player1 < 0 || m->m_player2 < 0) return;
  // The deciding match of a double bracket opens only once it has a winner.
  if (m_shape.doubleElim && m->GetWinner() < 0) {
    const int last = m_shape.secondFinal >= 0 ? m_shape.secondFinal : m_shape.grandFinal;
    if (index == last) return;
  }
  auto* popup = new gwProTourMatch();
  if (!popup->CreateDlg(GetDisplay(), m_input, m_lang, m_area)) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "gwProTourBrackets::OnMatchClick - the match popup could not be built");
    // The failed popup may already be registered with the area, so it is taken out before it is
    // deleted.
    if (m_area) m_area->RemoveChild(popup, true);
    delete popup;
    return;
  }
  m_popup = popup;
  popup->InitDialog();
  popup->ShowWindow(0);
  popup->SetScaleFlags(UI_SCALE_OVERRIDE);
  popup->SetMatch(m);
  geRect area;
  m_area->GetWindowRect(&area);
  const int w = popup->GetRect().right - popup->GetRect().left;
  const int h = popup->GetRect().bottom - popup->GetRect().top;
  // lParam packs the click position, x in the low word and y in the high one. The popup is pushed
  // back inside the right and bottom edges and then made relative to the area: with edges at 20
  // and 990, a click at 800 and a width of 300 give 690, then 670.
  int x = static_cast<int>(lParam & 0xFFFF), y = static_cast<int>(lParam >> 16);
  if (x + w > area.right) x = area.right - w;
  if (y + h > area.bottom) y = area.bottom - h;
  popup->MoveWindow(x - area.left, y - area.top, w, h, false);
  popup->ShowWindow(5);
  m_dirty = true;
}

void gwProTourBrackets::OnTick(uint32_t wParam, uint32_t time) {
  uiDlg::OnTick(wParam, time);
  // By now the handler that closed the popup has returned, so it can be freed.
  delete m_closing;
  m_closing = nullptr;
  if (!m_built) return;
  const int h = m_hscroll->GetScrollPos(), v = m_vscroll->GetScrollPos();
  // Comparing the positions on each tick catches every way of scrolling without a handler for
  // scroll messages, and spares the layout when nothing has changed.
  if (m_dirty || h != m_lastH || v != m_lastV) {
    LayoutBracket(-h, -v);
    m_lastH = h;
    m_lastV = v;
    m_dirty = false;
  }
  if (m_popup) m_popup->OnTick(wParam, time);
}

void gwProTourBrackets::DrawConnectors() { uiBracketConnector::DrawAll(GetDisplay(), m_layout.connectors); }

// Hides the area and the popup so that the base class paints the rest of the screen, then draws
// the area's contents itself in a fixed order: boxes, connectors, trophy and results. The popup
// comes last, on top, and both get their visibility back.
bool gwProTourBrackets::OnPaint(const geRect* update, bool erase) {
  links::ProTourHost().SetRenderMode(3);
  geDisplay* d = GetDisplay();
  const bool areaShown = m_area && m_area->IsWindowVisible();
  const bool popupShown = m_popup && m_popup->IsWindowVisible();
  if (m_area) m_area->ShowWindow(0);
  if (popupShown) m_popup->ShowWindow(0);
  Invalidate(false);
  uiDlg::OnPaint(update, erase);
  if (!m_area || !m_built) {
    if (m_area && areaShown) m_area->ShowWindow(5);
    return true;
  }
  geRect area;
  m_area->GetWindowRect(&area);
  // Boxes half scrolled out would otherwise draw over the header and the scroll bars. It is
  // cleared before the popup is painted.
  d->SetScissorRect2D(&area);
  m_boxesDrawn = 0;
  for (uiPictureButton* b : m_boxes) {
    geRect r;
    b->GetWindowRect(&r);
    // Boxes wholly outside the area are skipped; one that merely touches an edge counts as
    // outside.
    if (r.right <= area.left || r.left >= area.right || r.bottom <= area.top || r.top >= area.bottom)
      continue;
    b->Invalidate(false);
    b->Draw(&r);
    ++m_boxesDrawn;
  }
  DrawConnectors();
  std::vector<uiWnd*> rest = ResultsControls();
  rest.insert(rest.begin(), m_trophy);
  for (uiWnd* c : rest) {
    if (!c->IsWindowVisible()) continue;
    geRect r;
    c->GetWindowRect(&r);
    c->Invalidate(false);
    c->Draw(&r);
  }
  d->ClearScissorRect();
  if (areaShown) m_area->ShowWindow(5);
  if (popupShown) {
    m_popup->ShowWindow(5);
    m_popup->OnPaint(&area, erase);
  }
  SetUpdateRect(geRect{0, 0, 0, 0}, false);
  return true;
}

// Shows or hides the results controls and, for a finished event, adds one row per player with
// name, label and money separated by tabs.
void gwProTourBrackets::FillResults(bool finished) {
  for (uiWnd* c : ResultsControls()) c->ShowWindow(finished ? 5 : 0);
  if (!finished) return;
  m_resultsList->ResetContent();
  const RHSeason* season = links::ProTourHost().Season();
  geDisplay* d = GetDisplay();
  geFont* font = m_resultsList->GetFont();
  // The results sort byes and empty slots first, so the qualifiers are told by
  // who they are, not by their rows.
  std::vector<int> qualified;
  if (m_event->IsQualifier())
    for (int q = 0; q < m_event->m_numQualified; ++q) qualified.push_back(m_event->GetQualifier(q));
  for (const RHEventResult& r : m_event->m_results) {
    // Byes and empty slots have negative ids and get no row.
    if (r.id < 0) continue;
    const std::string money = AlignedMoney(d, font, r.cash, "$00,000");
    std::string row;
    // A row may begin with the character 2 and eight hex digits for its colour. The literal is
    // split because C++ would read the digits after \x02 as part of the escape. The human's colour
    // takes precedence over that of a qualifier.
    if (season && r.id == season->m_playerID)
      row =
          "\x02"
          "FFF9BB4A";
    else if (std::find(qualified.begin(), qualified.end(), r.id) != qualified.end())
      row =
          "\x02"
          "FF80FF80";
    row += PlayerText(r.id) + "\t" + r.label + "\t" + money;
    m_resultsList->AddString(row.c_str());
  }
}
