/*
 * Shows a tournament's bracket as name buttons joined by connector lines, in an area that scrolls
 * both ways, with a trophy and a payout list once it is over. CreateDlg makes the fixed controls;
 * OnInitDialog then creates the name buttons from the matches and moves the trophy and the results
 * into the area. Scrolling is polled: OnTick compares the bar positions with the last ones and has
 * LayoutBracket move everything when they differ or when m_dirty is set, as DisplayResize does.
 * The area itself stays hidden, so OnPaint draws its contents by hand, clipped to its rectangle.
 */
#include "careers/hustler/dialogs/gwTournamentBracket.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "careers/hustler/CareerPlay.h"
#include "careers/hustler/Tourney.h"
#include "careers/hustler/dialogs/gwCareerManager.h"
#include "dialogs/interface/IFGameTypes.h"
#include "dialogs/interface/IFMessageBox.h"
#include "dialogs/setup/SetupBuild.h"
#include "engine/display/geDisplay.h"
#include "engine/display/geFont.h"
#include "engine/log/geMessageLogger.h"
#include "match/game/GameSet.h"
#include "profiles/players/UIDatabase.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiScrollBar.h"
#include "ui/toolkit/uiText.h"

namespace tb = tourneybracket;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kHeading = 0xFF7EE477u;
constexpr int kMaxCaption = 240;
constexpr const char* kFolder = setup::kArtFolder;
constexpr const char* kArchive = setup::kArtArchive;

// A rectangle in pixels of the 1024 x 768 design size.
geRect Px(int left, int top, int right, int bottom) {
  // Converts to the 0 to 65536 scale used for whole-display rectangles; adding half the divisor
  // rounds to the nearest unit. For y = 23 that is (1507328 + 384) / 768 = 1963, where plain
  // division would give 1962.
  auto x = [](int p) { return static_cast<int32_t>((static_cast<int64_t>(p) * 65536 + 512) / 1024); };
  auto y = [](int p) { return static_cast<int32_t>((static_cast<int64_t>(p) * 65536 + 384) / 768); };
  return geRect{x(left), y(top), x(right), y(bottom)};
}

// A picture at its image's size, or stretched over its rectangle.
uiPicture* Picture(geDisplay* d, uiWnd* parent, int id, const char* picture, const geRect& r,
                   const char* caption = "", bool stretched = false) {
  // An empty picture name is passed on as null, like a missing one; the bracket area is made this
  // way, without an image.
  return setup::Make<uiPicture>(d, parent, UI_TYPE_PICTURE, r, id, caption, "Verdana11K0_AA",
                                picture && *picture ? picture : nullptr, stretched ? 0x10000A01 : 0x10000A41);
}

uiText* Text(geDisplay* d, uiWnd* parent, int id, const char* caption, const geRect& r, uint32_t colour,
             const char* font = "Verdana11K0_AA") {
  uiText* t = setup::Make<uiText>(d, parent, UI_TYPE_TEXT, r, id, caption, font, nullptr, 0x10000200,
                                  UI_WSX_NOBACKGROUND);
  if (t) t->SetTextColor(colour);
  return t;
}

uiPictureButton* Glass(geDisplay* d, uiWnd* parent, int id, const char* caption, const geRect& r,
                       const char* picture) {
  uiPictureButton* b =
      setup::MakeButton(d, parent, id, caption, r, picture, "Times New Roman20K0_AA", 0x10010841, 0x200000);
  if (b) {
    b->SetTextColor(kWhite);
    b->SetShadowColor(0x99000000);
    b->SetShadowOffset(11, 22);
    b->SetShadowMode(4);
  }
  return b;
}

uiScrollBar* Bar(geDisplay* d, uiWnd* parent, int id, const geRect& r, bool vertical) {
  uiScrollBar* b = setup::Make<uiScrollBar>(
      d, parent, UI_TYPE_SCROLLBAR, r, id, "ScrollBar", nullptr, nullptr,
      UI_WS_VISIBLE | UI_SBS_KIND_PICTURES | (vertical ? UI_SBS_VERT : 0u), 0x800000);
  if (!b) return nullptr;
  // Slot 2 takes the position button and slots 3 and 4 the two arrows, the same order the results
  // list uses for its own scroll art.
  b->SetBitmap(vertical ? "ScrollPosition_Button.tga" : "ScrollPositionHorizontal_Button.tga", kFolder,
               kArchive, 2);
  b->SetBitmap(vertical ? "ScrollUpArrow_Button.tga" : "ScrollLeftArrow_Button.tga", kFolder, kArchive, 3);
  b->SetBitmap(vertical ? "ScrollDownArrow_Button.tga" : "ScrollRightArrow_Button.tga", kFolder, kArchive, 4);
  return b;
}

void SetItemText(uiDlg* dialog, int id, const char* text) {
  if (uiWnd* w = dialog->GetDlgItem(id)) w->SetWindowText(text);
}

// A human side has a player id but no roster entry. The id test matters for a seat not yet filled,
// which would otherwise pass as human when both fields are -1. Any side other than 1 is read as
// side 2.
bool IsHumanSide(const TourneyMatch& m, int side) {
  return side == 1 ? m.roster1 == -1 && m.id1 != -1 : m.roster2 == -1 && m.id2 != -1;
}

}  // namespace

gwTournamentBracket::~gwTournamentBracket() {
  // Releases the font that OnInitDialog loaded for measuring; it stays null if the dialog was
  // never initialised.
  if (m_font && GetDisplay()) GetDisplay()->ReleaseFont(m_font);
}

bool gwTournamentBracket::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  // Later methods use m_tourney without testing it, so a dialog without a tournament must not come
  // into being.
  if (!m_tourney) return false;
  const geRect whole{0, 0, 65536, 65536};
  // The dialog is created without a parent, whatever the caller passes in.
  if (!Create(display, nullptr, &whole, "Dialog", UI_TYPE_DIALOG, 0x10000800, 0x200000, kDialogId, 0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", kFolder, kArchive);
  SetBitmap("Vovarazova01.tga", kFolder, kArchive, 0);
  SetTextColor(kWhite);
  SetBkColor(0xFFD3D3D3);
  SetShadowColor(0xFF000000);
  SetShadowOffset(11, 15);
  SetShadowMode(1);
  geDisplay* d = display;
  // The results group and the area come first: the rest is drawn over them.
  m_resultsFrame =
      Picture(d, this, ID_RESULTS_FRAME, "TourneyResults_Window.tga", Px(0, 0, 380, 300), "", true);
  m_resultsList = setup::Make<uiListBox>(d, this, UI_TYPE_LISTBOX, Px(0, 0, 380, 250), ID_RESULTS_LIST,
                                         "Test ListBox", "Verdana11K0_AA", nullptr, 0x102190C0,
                                         UI_WSX_TABSTOP | UI_WSX_RICHTEXT | UI_WSX_NOBACKGROUND);
  if (m_resultsList) {
    const char* const art[5] = {"ScrollPosition_Button.tga", "ScrollUpArrow_Button.tga",
                                "ScrollDownArrow_Button.tga", "PlayerSelect_Button.tga",
                                "PlayerSelect_Button.tga"};
    // The five images go into slots 2 to 6; the last two slots share one picture.
    for (int i = 0; i < 5; ++i) m_resultsList->SetBitmap(art[i], kFolder, kArchive, i + 2);
    m_resultsList->SetTextColor(kWhite);
    m_resultsList->SetShadowMode(0);
    m_resultsList->SetMargins(15, 30, 30, 0, 0);
  }
  m_area = Picture(d, this, ID_AREA, nullptr, Px(20, 70, 990, 683), "Test Picture");
  uiPicture* header = Picture(d, this, ID_HEADER, "PlayChoiceTop.tga", Px(0, 0, 1024, 66), "", true);
  uiText* name = Text(d, this, ID_NAME, "Tournament Name", Px(30, 3, 800, 25), 0xFFAABDFF, "Verdana13K0_AA");
  uiText* format = Text(d, this, ID_FORMAT, "Format", Px(30, 23, 800, 45), kWhite, "Verdana13K0_AA");
  uiText* players =
      Text(d, this, ID_PLAYERS, "Number Players", Px(30, 43, 800, 65), kWhite, "Verdana13K0_AA");
  // The bars touch the area's right edge (990) and bottom edge (683). DisplayResize aligns their
  // length with the area again after a change of size.
  m_vscroll = Bar(d, this, ID_VSCROLL, Px(990, 70, 1006, 683), true);
  m_hscroll = Bar(d, this, ID_HSCROLL, Px(20, 683, 990, 699), false);
  m_play = Glass(d, this, ID_PLAY, "Play", Px(883, 712, 1011, 759), "Glassy_Button.tga");
  m_trophy = Picture(d, this, ID_TROPHY, "trophy.tga", Px(0, 0, 128, 128));
  m_hold = Glass(d, this, ID_HOLD, "Career on Hold", Px(584, 712, 838, 759), "GlassyLarge_Button.tga");
  // Wider than its picture, so that the caption fits between the round ends:
  // the ends keep their shape, the middle stretches.
  if (m_hold) {
    m_hold->SetStyle(m_hold->GetStyle() & ~UI_PS_IMAGESIZE);
    m_hold->SetStretchedMiddle(true);
    m_hold->ReCalcLayout();
  }
  m_resultsTitle =
      Text(d, this, ID_RESULTS_TITLE, "Tourney Results", Px(0, 0, 300, 26), kHeading, "Verdana14K0_AA");
  if (m_resultsTitle) m_resultsTitle->SetMargins(10, 0, 0, 0, 0);
  m_playerHeader = Text(d, this, ID_PLAYER_HEADER, "Player", Px(0, 0, 150, 18), kHeading);
  m_moneyHeader = Text(d, this, ID_MONEY_HEADER, "Money", Px(0, 0, 120, 18), kHeading);
  m_divider = Picture(d, this, ID_DIVIDER, "Divider.tga", Px(0, 0, 380, 4), "", true);
  // One missing control fails the whole dialog, because OnInitDialog and the layout use these
  // members without null tests.
  if (!(m_resultsFrame && m_resultsList && m_area && header && name && format && players && m_vscroll &&
        m_hscroll && m_play && m_trophy && m_hold && m_resultsTitle && m_playerHeader && m_moneyHeader &&
        m_divider))
    return false;
  m_vscroll->SetFocusLinks(m_hscroll, m_hold);
  m_hscroll->SetFocusLinks(m_play, m_vscroll);
  m_play->SetFocusLinks(m_hold, m_hscroll);
  return true;
}

int32_t gwTournamentBracket::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND) {
    if (wParam == uiCommand(UI_CODE_CLICKED, ID_HOLD)) return OnCareerOnHold(), 1;
    if (wParam == uiCommand(UI_CODE_CLICKED, ID_PLAY)) return OnPlay(), 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

bool gwTournamentBracket::IsOver() const { return m_tourney && m_tourney->IsFinished(); }

// An id below 0 or without a record gives an empty name, which BuildButtons takes as the sign to
// leave out the score.
std::string gwTournamentBracket::PlayerName(int id, bool human) {
  const UIPlayerInfo* r = id >= 0 ? UI_GetPlayerRecord(id) : nullptr;
  if (!r) return "";
  return human ? UI_StripPlayerName(r->name) : r->name;
}

// Points games show their target and ignore the race length; otherwise 1 gives "1 Game" and 7
// gives "Race to 7". Whatever IFText returns for the two number texts is used as a format, so it
// must keep exactly one %d.
std::string gwTournamentBracket::FormatText(int gameType, int raceLength, int pointsTarget) {
  char text[64];
  if (Tourney::IsPointsGame(gameType))
    std::snprintf(text, sizeof text, IFText("%d Points"), pointsTarget);
  else if (raceLength == 1)
    std::snprintf(text, sizeof text, "%s", IFText("1 Game"));
  else
    std::snprintf(text, sizeof text, IFText("Race to %d"), raceLength);
  return text;
}

void gwTournamentBracket::OnInitDialog() {
  geDisplay* d = GetDisplay();
  m_font = d ? d->LoadFont("Verdana12K0", kFolder, kArchive) : nullptr;
  int w = 0, h = 0;
  // Measures tall characters to get a full line height for the results layout; without a font the
  // height stays 0.
  if (m_font) d->MeasureText(m_font, "!|]}", &w, &h, false);
  m_lineHeight = h;
  // Has to run before LayoutBracket and DisplayResize below, since both return at once while there
  // are no name buttons.
  BuildButtons();
  const CareerMatchStart& s = m_tourney->GetGameSettings();
  char text[160];
  std::snprintf(text, sizeof text, IFText("%d %s"), m_tourney->GetPlayerCount(), IFText("Players"));
  SetItemText(this, ID_PLAYERS, text);
  SetItemText(this, ID_FORMAT, FormatText(s.gameType, s.raceLength, s.pointsTarget).c_str());
  std::snprintf(text, sizeof text, "%s - %s", IFText(s.room), IFText(IFGetGameNameOrUnknown(s.gameType)));
  SetItemText(this, ID_NAME, text);
  m_vscroll->SetLineStep(10);
  m_hscroll->SetLineStep(10);
  // kUnplaced marks that the bracket has no scroll position yet. DisplayResize sets the starting
  // position only while it sees this value, and the first OnTick replaces it, so later resizes
  // leave the player's position alone.
  m_lastH = kUnplaced;
  m_lastV = 0;
  // Hidden on purpose: the dialog's normal painting then passes over the area, and OnPaint draws
  // its children itself with clipping.
  m_area->ShowWindow(0);
  const bool over = IsOver();
  const bool idle = !g_GameSet || g_GameSet->IsIdle();
  // "Play" appears only while the tournament is undecided and no game set is busy. The caption is
  // all that changes: OnPlay ends the dialog with 1 either way.
  m_play->SetWindowText(IFText(!over && idle ? "Play" : "OK"));
  m_hold->ShowWindow(over ? 0 : 5);
  // Trophy and results live in the bracket area, so they scroll with it.
  RemoveChild(m_trophy, true);
  m_area->AddChild(m_trophy);
  m_trophy->ShowWindow(over ? 5 : 0);
  FillResults();
  // Each result row holds a name and an amount separated by a tab; this stop sets where the amount
  // column begins, at 0.65 of the list.
  const float stop[1] = {0.65f};
  m_resultsList->SetColumnFractions(1, stop);
  for (uiWnd* c : ResultsGroup()) {
    RemoveChild(c, true);
    m_area->AddChild(c);
  }
  // The first layout uses offset 0. DisplayResize then sets the ranges and the starting position,
  // and the dirty flag makes the next tick lay out again at that position.
  m_dirty = true;
  LayoutBracket(0, 0);
  DisplayResize();
}

void gwTournamentBracket::OnPlay() { EndDialog(1); }

void gwTournamentBracket::OnCareerOnHold() {
  // Everything needed for the next dialog is copied first, so that no member is read after
  // OnCancel.
  uiDlgMan* man = m_manager ? m_manager : g_DlgMan;
  geDisplay* display = GetDisplay();
  geInput* input = m_input;
  geLang* lang = m_lang;
  delete g_CareerPlay;  // cancels the tournament
  OnCancel();
  auto* careers = new gwCareerManager();
  if (man && display && careers->CreateDlg(display, input, lang, nullptr)) {
    man->Push(careers, 0);
  } else {
    geLogPrintf(g_MessageLogger, 0, 0,
                "gwTournamentBracket::OnCareerOnHold - the careers dialog cannot be opened");
    delete careers;
  }
}

// Button k gets the id ID_FIRST_BUTTON + k, and its score text that id plus kScoreOffset, by which
// SetNameButton finds it again. The parent is the area, so the button is placed and clipped with
// the bracket.
uiPictureButton* gwTournamentBracket::CreateNameButton(int k) {
  geDisplay* d = GetDisplay();
  const int id = ID_FIRST_BUTTON + k;
  uiPictureButton* b = setup::MakeButton(d, m_area, id, "", Px(0, 0, 223, 30), "Large_Button.tga",
                                         "Verdana11K0_AA", 0x10010849);
  if (!b) return nullptr;
  b->SetTextColor(kWhite);
  b->SetShadowColor(0xFF000000);
  b->SetShadowOffset(15, 15);
  b->SetShadowMode(1);
  b->SetMargins(10, 0, 0, 0, 0);
  uiText* score = setup::Make<uiText>(d, b, UI_TYPE_TEXT, geRect{0, 0, 0, 0}, id + kScoreOffset, "99",
                                      "Verdana11K0_AA", nullptr, 0x10000202, UI_WSX_NOBACKGROUND);
  if (!score) return nullptr;
  score->SetTextColor(kWhite);
  score->SetMargins(0, 0, 0, 0, 0);
  score->SetScaleFlags(UI_SCALE_OVERRIDE);
  // The score starts with no size; SetNameButton gives it its place once there is a score to show.
  score->MoveWindow(0, 0, 0, 0, false);
  return b;
}

// Cuts the name to the width NameWidth allows and puts the score at the right. A negative score
// means none and empties the score text.
void gwTournamentBracket::SetNameButton(uiPictureButton* b, const std::string& name, int score, bool human) {
  if (!b) return;
  geDisplay* d = GetDisplay();
  geFont* font = b->GetFont();
  geRect client;
  b->GetClientRect(&client);
  const int w = client.right - client.left, h = client.bottom - client.top;
  const int c = tb::NameWidth(w);
  char fitted[kMaxCaption + 1] = {};
  if (font)
    font->FitText(fitted, name.c_str(), sizeof fitted, c);
  else
    std::snprintf(fitted, sizeof fitted, "%s", name.c_str());
  // Spaces are added until the caption is at least c wide, so short and long names make captions
  // of about equal width. The limit of kMaxCaption characters ends the loop even if the font's
  // widths never reach c.
  std::string caption = fitted;
  while (font && caption.size() < kMaxCaption && font->GetTextWidth(caption.c_str()) < c) caption += ' ';
  b->SetWindowText(caption.c_str());
  b->SetTextColor(human ? kHumanColour : kWhite);
  auto* scoreText = static_cast<uiText*>(b->FindChild(b->GetId() + kScoreOffset));
  if (!scoreText) return;
  if (score < 0) {
    scoreText->SetWindowText("");
    return;
  }
  char number[16];
  std::snprintf(number, sizeof number, "%d", score);
  scoreText->SetWindowText(number);
  scoreText->SetTextColor(human ? kHumanColour : kWhite);
  int tw = 0, th = 0;
  if (font && d) d->MeasureText(font, caption.c_str(), &tw, &th, false);
  scoreText->SetScaleFlags(UI_SCALE_OVERRIDE);
  // The score box ends 10 units before the button's right edge whatever c is. With w = 223 and c =
  // 180 it starts at 43, is 170 wide and ends at 213; a text 14 high in a button 30 high sits at y
  // = 8.
  scoreText->MoveWindow(w - c, (h - th) / 2, c - 10, th, false);
}

// Creates one button per slot in the order of ButtonOrder. LayoutBracket pairs buttons and
// positions by index, so both have to follow the same order.
void gwTournamentBracket::BuildButtons() {
  m_shape = tb::ShapeOf(*m_tourney);
  const std::vector<tb::ButtonSlot> order = tb::ButtonOrder(m_shape);
  m_buttons.clear();
  m_buttons.reserve(order.size());
  for (const tb::ButtonSlot& slot : order) {
    uiPictureButton* b = CreateNameButton(static_cast<int>(m_buttons.size()));
    // A failed button is stored as null too; leaving it out would shift all later buttons onto the
    // wrong positions.
    m_buttons.push_back(b);
    const TourneyMatch* m = m_tourney->GetMatch(slot.match);
    if (!b) continue;
    if (!m) {
      SetNameButton(b, "", -1, false);
      continue;
    }
    if (slot.IsChampion()) {
      // The champion's slot has no side of its own, so the winner's id is matched against both
      // sides of the match to learn whether a human won. It shows no score, and no name until
      // there is a winner.
      const bool won = m->winnerId != -1;
      const bool human = won && ((m->winnerId == m->id1 && IsHumanSide(*m, 1)) ||
                                 (m->winnerId == m->id2 && IsHumanSide(*m, 2)));
      SetNameButton(b, won ? PlayerName(m->winnerId, human) : "", -1, human);
      continue;
    }
    const int id = slot.side == 1 ? m->id1 : m->id2;
    const bool human = IsHumanSide(*m, slot.side);
    const std::string name = PlayerName(id, human);
    // A seat without a name gets -1, so no stray score appears beside an empty caption.
    SetNameButton(b, name, name.empty() ? -1 : (slot.side == 1 ? m->score1 : m->score2), human);
  }
  if (std::find(m_buttons.begin(), m_buttons.end(), nullptr) != m_buttons.end())
    geLogPrintf(g_MessageLogger, 0, 0, "gwTournamentBracket - a name button could not be created");
}

// Moves the whole bracket by the offset (ox, oy), which OnTick passes as the negated scroll
// positions. The first button must exist, as its client size is applied to all the others.
void gwTournamentBracket::LayoutBracket(int ox, int oy) {
  if (m_buttons.empty() || !m_buttons[0]) return;
  geRect client;
  m_buttons[0]->GetClientRect(&client);
  m_w = client.right - client.left;
  m_h = client.bottom - client.top;
  geRect area;
  m_area->GetWindowRect(&area);
  const geRect& trophy = m_trophy->GetRect();
  tb::ResultsSizes rs;
  rs.frameHeight = m_resultsFrame->GetRect().bottom - m_resultsFrame->GetRect().top;
  rs.listHeight = m_resultsList->GetRect().bottom - m_resultsList->GetRect().top;
  rs.lineHeight = m_lineHeight;
  m_layout = tb::LayOut(m_shape, m_w, m_h, trophy.bottom - trophy.top, rs, ox, oy, area.left, area.top);
  ++m_layouts;
  for (size_t i = 0; i < m_buttons.size() && i < m_layout.buttons.size(); ++i) {
    if (!m_buttons[i]) continue;
    m_buttons[i]->SetScaleFlags(UI_SCALE_OVERRIDE);
    m_buttons[i]->MoveWindow(m_layout.buttons[i].x, m_layout.buttons[i].y, m_w, m_h, false);
  }
  m_trophy->SetScaleFlags(UI_SCALE_OVERRIDE);
  // Only the position is computed for the trophy; -1 is passed in place of a width and a height,
  // as for the results below.
  m_trophy->MoveWindow(m_layout.trophy.x, m_layout.trophy.y, -1, -1, false);
  // Until the tournament is over the results group is hidden, so there is no need to move it.
  if (!m_layout.hasResults || !IsOver()) return;
  const tb::ResultsPlace& r = m_layout.results;
  const std::pair<uiWnd*, tb::Pos> places[6] = {{m_resultsFrame, r.frame}, {m_resultsTitle, r.title},
                                                {m_resultsList, r.list},   {m_playerHeader, r.player},
                                                {m_moneyHeader, r.money},  {m_divider, r.divider}};
  for (const auto& [wnd, pos] : places) {
    wnd->SetScaleFlags(UI_SCALE_OVERRIDE);
    wnd->MoveWindow(pos.x, pos.y, -1, -1, false);
  }
}

// Lists the paid places from the top: champion, losing finalist, then the losers of each earlier
// round, going backwards. With four rounds, 16 players and count 8 that is 1 + 1 + 2 + 4 rows. The
// payouts array must hold at least count amounts, and entry k belongs to row k.
std::vector<std::string> gwTournamentBracket::ResultRows(const Tourney& t, const int* payouts, int count) {
  std::vector<std::string> rows;
  const int R = t.GetRoundCount();
  int start = 0, n = 0;
  if (R < 1) return rows;
  // The first match of the last round is taken as the final.
  start = t.GetRoundStart(R - 1, &n);
  const TourneyMatch* final = t.GetMatch(start);
  int k = 0;
  auto add = [&](int id, bool human) {
    char row[300];
    std::snprintf(row, sizeof row, "%s\t$%d", PlayerName(id, human).c_str(), payouts[k]);
    rows.push_back(row);
    ++k;
  };
  auto loser = [](const TourneyMatch& m, bool* human) {
    // Valid only for a decided match: if side 1 won, side 2 lost, and in any other case side 1 is
    // named the loser. The callers check winnerId first.
    const bool second = m.winnerId == m.id1;
    *human = IsHumanSide(m, second ? 2 : 1);
    return second ? m.id2 : m.id1;
  };
  // While the final is undecided, or when nothing is paid, the list stays empty.
  if (!final || final->winnerId == -1 || count < 1) return rows;
  const bool champion2 = final->winnerId == final->id2;
  add(final->winnerId, IsHumanSide(*final, champion2 ? 2 : 1));
  if (count >= 2) {
    bool human;
    const int id = loser(*final, &human);
    add(id, human);
  }
  // Stops before round 0, so players beaten in the opening round get no row even if payouts
  // remain. Undecided matches are passed over without using up a payout.
  for (int round = R - 2; round >= 1 && k < count; --round) {
    const int first = t.GetRoundStart(round, &n);
    for (int i = first; i < first + n && k < count; ++i)
      if (const TourneyMatch* m = t.GetMatch(i); m && m->winnerId != -1) {
        bool human;
        const int id = loser(*m, &human);
        add(id, human);
      }
  }
  return rows;
}

void gwTournamentBracket::FillResults() {
  const bool over = IsOver();
  for (uiWnd* c : ResultsGroup()) c->ShowWindow(over ? 5 : 0);
  if (!over) return;
  // Emptied first, so that filling the list again does not double the rows.
  m_resultsList->ResetContent();
  int payouts[8] = {};
  // At most eight places are paid out here; without a running career the count is 0 and the list
  // stays empty.
  const int count = g_CareerPlay ? g_CareerPlay->TournamentPayouts(payouts, 8) : 0;
  for (const std::string& row : ResultRows(*m_tourney, payouts, count)) m_resultsList->AddString(row.c_str());
}

std::vector<uiWnd*> gwTournamentBracket::ResultsGroup() const {
  // Showing, reparenting and painting all go through this list. OnPaint draws in its order, so the
  // frame must stay first or it would cover the rest. LayoutBracket keeps its own table of
  // positions, which needs an entry for each member too.
  return {m_resultsFrame, m_resultsTitle, m_resultsList, m_playerHeader, m_moneyHeader, m_divider};
}

void gwTournamentBracket::DisplayResize() {
  uiDlg::DisplayResize();
  // Before OnInitDialog has built the buttons there is no bracket to measure, so only the base
  // class acts.
  if (!m_area || m_buttons.empty()) return;
  // The bars keep to the area's edges.
  const geRect a = m_area->GetRect();
  const geRect v = m_vscroll->GetRect();
  m_vscroll->MoveWindow(v.left, a.top, -1, a.bottom - a.top, false);
  const geRect h = m_hscroll->GetRect();
  m_hscroll->MoveWindow(a.left, h.top, a.right - a.left, -1, false);
  if (m_buttons[0]) {
    geRect client;
    // Read again after the base class has resized the dialog, because the scroll ranges depend on
    // the buttons' current size.
    m_buttons[0]->GetClientRect(&client);
    m_w = client.right - client.left;
    m_h = client.bottom - client.top;
  }
  const tb::ScrollRanges r = tb::Ranges(m_shape, m_w, m_h, a.right - a.left, a.bottom - a.top);
  // The horizontal range may start at a value other than 0, the vertical one starts at 0.
  m_hscroll->SetScrollRange(r.hMin, r.hMax, true);
  m_vscroll->SetScrollRange(0, r.vMax, true);
  // On first placement a double elimination bracket opens at firstH and the others at 0.
  if (m_lastH == kUnplaced) m_hscroll->SetScrollPos(m_shape.doubleElim ? r.firstH : 0, true);
  m_dirty = true;
}

void gwTournamentBracket::OnTick(uint32_t wParam, uint32_t time) {
  uiDlg::OnTick(wParam, time);
  const int h = m_hscroll ? m_hscroll->GetScrollPos() : 0, v = m_vscroll ? m_vscroll->GetScrollPos() : 0;
  if (!m_dirty && h == m_lastH && v == m_lastV) return;
  // The bracket moves against the bars: positions 40 and 10 lay it out at (-40, -10).
  LayoutBracket(-h, -v);
  m_lastH = h;
  m_lastV = v;
  m_dirty = false;
}

bool gwTournamentBracket::OnPaint(const geRect* update, bool erase) {
  geDisplay* d = GetDisplay();
  // Marks the whole dialog for drawing on every paint, as the bracket is always drawn afresh over
  // the background.
  Invalidate(false);
  // The area stays hidden while the dialog paints: its children are drawn clipped below.
  uiDlg::OnPaint(update, erase);
  if (!m_area || !d) return true;
  geRect area;
  m_area->GetWindowRect(&area);
  // Keeps buttons and lines that are partly scrolled out from running over the header and the
  // bars.
  d->SetScissorRect2D(&area);
  m_buttonsDrawn = 0;
  for (uiPictureButton* b : m_buttons) {
    if (!b) continue;
    geRect r;
    b->GetWindowRect(&r);
    // Buttons wholly outside the area are skipped; one that only touches the edge counts as
    // outside.
    if (r.right <= area.left || r.left >= area.right || r.bottom <= area.top || r.top >= area.bottom)
      continue;
    b->Invalidate(false);
    b->Draw(&r);
    ++m_buttonsDrawn;
  }
  // Lines come after the buttons, and the trophy and results after the lines, so the later ones
  // lie on top.
  uiBracketConnector::DrawAll(d, m_layout.connectors);
  std::vector<uiWnd*> rest = ResultsGroup();
  rest.insert(rest.begin(), m_trophy);
  for (uiWnd* c : rest) {
    // Trophy and results are hidden by their own flags until the tournament is over, and so are
    // not drawn before.
    if (!c->IsWindowVisible()) continue;
    geRect r;
    c->GetWindowRect(&r);
    c->Invalidate(false);
    c->Draw(&r);
  }
  // Must be lifted before returning, or whatever is drawn next would be cut to the bracket area.
  d->ClearScissorRect();
  // Leaves an empty update rectangle, now that everything marked at the top has been drawn.
  SetUpdateRect(geRect{0, 0, 0, 0}, false);
  return true;
}
