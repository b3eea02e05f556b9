/*
 * Shows career leaderboards kept on Steam, narrowed by game, difficulty and scope, and a separate
 * box that explains linking accounts. OpenStoreLeaderboards has the store manager create the
 * boards before it builds the dialog that reads them. A change of scope clears the list and
 * restarts the downloads, which OnTick requests one board at a time, filling the list once none is
 * left. A change of game or difficulty rebuilds the rows without requesting a download.
 * m_nextBoard and m_filled carry the progress from tick to tick.
 */
#include "online/dialogs/gwSteamHustlerLeaders.h"

#include <cstdio>

#include "dialogs/interface/IFGameTypes.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/display/geDisplay.h"
#include "engine/log/geMessageLogger.h"
#include "online/dialogs/TabWindow.h"
#include "online/store/CSteamLeaderboards.h"
#include "online/store/SteamManager.h"
#include "platform/store/SteamApi.h"
#include "profiles/dialogs/ProfileDialogParts.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiMessages.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

using namespace profdlg;

namespace {

// Indexed by board number, which serves as the difficulty throughout, so the order has to match
// kFilterIds from its second entry on.
const char* const kDifficultyNames[kStoreBoards] = {"Easy", "Normal", "Hard", "Extra Hard", "Good Luck"};
// Indexed by the scope number that SetScope takes and hands on to DownloadScores. The order
// differs from that of the buttons on screen, where Friends stands before Around Me.
const int kScopeIds[3] = {gwSteamHustlerLeaders::ID_TOP, gwSteamHustlerLeaders::ID_AROUND,
                          gwSteamHustlerLeaders::ID_FRIENDS};
// Filter -1 (All) and the difficulties 0 to 4.
const int kFilterIds[6] = {gwSteamHustlerLeaders::ID_ALL,        gwSteamHustlerLeaders::ID_EASY,
                           gwSteamHustlerLeaders::ID_NORMAL,     gwSteamHustlerLeaders::ID_HARD,
                           gwSteamHustlerLeaders::ID_EXTRA_HARD, gwSteamHustlerLeaders::ID_GOOD_LUCK};

// The chalk picture spans the button under its caption: sized to the picture
// (the square of the lessons' check buttons) it would cut the caption off.
uiPictureButton* ChalkButton(geDisplay* d, uiWnd* parent, int id, const char* caption, const geRect& r) {
  uiPictureButton* b = setup::MakeButton(d, parent, id, IFText(caption), r, "Chalk_Button.tga",
                                         "Verdana12K0_AA", 0x10010841 & ~UI_PS_IMAGESIZE, 0x200000);
  if (b) b->SetTextColor(0xFFFFFFFF);
  return b;
}

// Shared by all instances of the dialog. While it is null, the player's own rows keep the name the
// store gives.
gwSteamHustlerLeaders::OwnEntryNamer g_ownEntryNamer = nullptr;
}  // namespace

void gwSteamHustlerLeaders::SetOwnEntryNamer(OwnEntryNamer namer) { g_ownEntryNamer = namer; }

// Any nonzero kind counts as the Pro Tour; zero is the other career.
gwSteamHustlerLeaders::gwSteamHustlerLeaders(int kind) : m_kind(kind != 0) {}

// The dialog owns the tab window that OnInitDialog creates. Deleting it is harmless if that
// message never came and the pointer is null.
gwSteamHustlerLeaders::~gwSteamHustlerLeaders() { delete m_tabs; }

// Builds the fixed controls; the game tabs are added in OnInitDialog. On failure it returns false
// and leaves deleting the dialog to the caller.
bool gwSteamHustlerLeaders::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  if (!CreateFullScreen(this, display, input, lang, kDialogId, "Vovarazova02.tga", 0xFFFFFFFF)) return false;
  geDisplay* d = display;
  bool ok = MakeHeader(d, this, 9, 10, "HighScores_Title.tga", {44000, 3370, 64288, 7722});
  // As high as its font's line.
  m_title = MakeText(d, this, ID_TITLE, IFText("Steam Zararor Career Leaderboard"),
                     {4000, 8900, 60000, 12500}, 0x10000200, 0xFFFFFFFF, "Verdana24K0_AA");
  m_top = ChalkButton(d, this, ID_TOP, "Top Players", {4000, 12800, 14000, 15800});
  m_friends = ChalkButton(d, this, ID_FRIENDS, "Friends", {14500, 12800, 24500, 15800});
  m_around = ChalkButton(d, this, ID_AROUND, "Around Me", {25000, 12800, 35000, 15800});
  // The call stands before "&& ok" here and in the lines below, so the control is made even after
  // an earlier failure; the other way round, && would skip it.
  ok = MakeText(d, this, 0, IFText("Difficulty"), {4000, 16500, 14000, 19000}, 0x10000200, 0xFF7EE477,
                "Verdana14K0_AA") &&
       ok;
  m_all = ChalkButton(d, this, ID_ALL, "All", {4000, 19200, 12000, 22200});
  m_goodLuck = ChalkButton(d, this, ID_GOOD_LUCK, "Good Luck", {12500, 19200, 21000, 22200});
  m_extraHard = ChalkButton(d, this, ID_EXTRA_HARD, "Extra Hard", {21500, 19200, 30000, 22200});
  m_hard = ChalkButton(d, this, ID_HARD, "Hard", {30500, 19200, 39000, 22200});
  m_normal = ChalkButton(d, this, ID_NORMAL, "Normal", {39500, 19200, 48000, 22200});
  m_easy = ChalkButton(d, this, ID_EASY, "Easy", {48500, 19200, 57000, 22200});
  // The divider and the list's window fill their rectangles on any display.
  const uint32_t filling = 0x10000A41 & ~UI_PS_IMAGESIZE;
  ok = MakePicture(d, this, 0, "FadeDivider.tga", {4000, 22800, 61500, 23300}, filling) && ok;
  ok = MakePicture(d, this, 0, "SteamLeaders_Window.tga", {4000, 27000, 61500, 57000}, filling) && ok;
  // The game tabs stand on the list's top edge; the headings below them, in
  // the list's top margin, over their columns.
  ok = MakeText(d, this, 0, IFText("Rank"), {4600, 29500, 8000, 31200}, 0x10000200, 0xFF7EE477) && ok;
  ok = MakeText(d, this, 0, IFText("Player"), {8200, 29500, 30000, 31200}, 0x10000200, 0xFF7EE477) && ok;
  ok = MakeText(d, this, 0, IFText("Money"), {36000, 29500, 44000, 31200}, 0x10000200, 0xFF7EE477) && ok;
  ok = MakeText(d, this, 0, IFText("Difficulty"), {45500, 29500, 56000, 31200}, 0x10000200, 0xFF7EE477) && ok;
  // The room for the headings is 26 pixels at a display height of 768 and grows with it: at 1080
  // it is 26 * 1080 / 768 = 36. Without a known height 26 is used.
  const int headingsRow = d->m_height > 0 ? 26 * d->m_height / 768 : 26;
  m_list = MakeList(d, this, ID_LIST, {4000, 29200, 61500, 57000}, 0x100A20, 8, 30, headingsRow);
  // Its bar inside the frame, where its arrows take clicks (a kept bar is one pixel wide).
  if (m_list) {
    m_list->SetStyle(m_list->GetStyle() & ~UI_LBS_KEEPBARS);
    m_list->ReCalcLayout();
  }
  m_loading = MakeText(d, this, ID_LOADING, IFText("Loading..."), {20000, 40000, 45000, 44000}, 0x10000201,
                       0xFFFFFFFF, "Verdana24K0_AA");
  uiPictureButton* cancel = MakeGlassButton(d, this, ID_CANCEL, "Cancel", {51296, 58496, 59552, 62506});
  // Checks the stored controls together. The other methods rely on this and use m_list, m_title
  // and m_loading without testing them.
  if (!(ok && m_title && m_top && m_friends && m_around && m_all && m_goodLuck && m_extraHard && m_hard &&
        m_normal && m_easy && m_list && m_loading && cancel))
    return false;
  // The focus order follows the screen: the scope row, the difficulty row from left to right, the
  // list and then Cancel. The game tabs do not exist yet and are not in it.
  uiWnd* ring[] = {m_top,  m_friends, m_around, m_all,  m_goodLuck, m_extraHard,
                   m_hard, m_normal,  m_easy,   m_list, cancel};
  setup::LinkRing(ring, sizeof ring / sizeof ring[0]);
  return true;
}

int32_t gwSteamHustlerLeaders::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND && (wParam >> 16) == UI_CODE_CLICKED) {
    const int id = static_cast<int>(wParam & 0xFFFF);
    switch (id) {
      case ID_CANCEL:
        return OnCancel(), 1;
      case ID_TOP:
        return SetScope(0), 1;
      case ID_AROUND:
        return SetScope(1), 1;
      case ID_FRIENDS:
        return SetScope(2), 1;
      case ID_ALL:
        return SetDifficultyFilter(-1), 1;
      case ID_GOOD_LUCK:
        return SetDifficultyFilter(4), 1;
      case ID_EXTRA_HARD:
        return SetDifficultyFilter(3), 1;
      case ID_HARD:
        return SetDifficultyFilter(2), 1;
      case ID_NORMAL:
        return SetDifficultyFilter(1), 1;
      case ID_EASY:
        return SetDifficultyFilter(0), 1;
      case ID_TAB_SCROLL:
        // Scrolling can put another game in the current slot, so that slot is selected afresh to
        // reload the list for it.
        if (m_tabs) {
          m_tabs->ScrollTabs();
          OnGameTab(m_tabs->CurrentSlot());
        }
        return 1;
      default:
        // Tab ids run from ID_TAB_BASE, one for each game, so the slot is the id less the base.
        // m_gameCount is set in OnInitDialog.
        if (id >= ID_TAB_BASE && id < ID_TAB_BASE + m_gameCount) return OnGameTab(id - ID_TAB_BASE), 1;
    }
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

void gwSteamHustlerLeaders::OnInitDialog() {
  // Stops of the 1024-wide reference in the display's pixels: the columns stay under their headings.
  const int width = GetDisplay() && GetDisplay()->m_width > 0 ? GetDisplay()->m_width : 1024;
  // Three stops separate the four columns rank, player, money and difficulty. On a display 1920
  // wide they become 103, 928 and 1218.
  const int32_t stops[3] = {55 * width / 1024, 495 * width / 1024, 650 * width / 1024};
  m_list->SetColumns(3, stops);
  if (m_kind) m_title->SetWindowText(IFText("Steam Pro Tour Career Leaderboard"));
  // The number of the game list to use: 2 for the Pro Tour, 1 otherwise. OnGameTab repeats this
  // choice and has to agree, or a tab would select a game from the wrong list.
  const int list = m_kind ? 2 : 1;
  m_gameCount = IFGetGameTypeCount(list);
  // Drops the tabs of an earlier initialisation, so that a repeated message does not leak them.
  delete m_tabs;
  m_tabs = new TabWindow(this, m_list, m_gameCount, 32, ID_TAB_BASE, -100, ID_TAB_SCROLL, -100, -100, 0, 0);
  for (int i = 0; i < m_gameCount; ++i) {
    // A game without a name still gets a tab with an empty caption, which keeps tab numbers equal
    // to positions in the game list.
    const char* name = IFGetGameName(IFGetGameType(i, list));
    m_tabs->AddTab(IFText(name ? name : ""), i, false, false, false);
  }
  m_gameType = IFGetGameType(0, list);
  m_tabs->SelectTab(0);
  m_filter = -1;
  Highlight(kFilterIds, 6, 0);
  // Comes last because it starts the loading, which needs the game and the filter set. m_scope
  // must hold something other than 0 beforehand, or SetScope returns at once.
  SetScope(0);
}

// Returns null when the store manager is absent, so callers have to test the result.
CSteamLeaderboards* gwSteamHustlerLeaders::Boards() const {
  if (!g_SteamManager) return nullptr;
  return m_kind ? g_SteamManager->ProTourLeaderboards() : g_SteamManager->HustlerLeaderboards();
}

// Checks the button at position on and unchecks the others, so the group behaves like radio
// buttons.
void gwSteamHustlerLeaders::Highlight(const int* ids, int count, int on) {
  for (int i = 0; i < count; ++i)
    if (auto* b = static_cast<uiPictureButton*>(GetDlgItem(ids[i]))) {
      b->SetCheck(i == on ? 1 : 0);
      b->Invalidate(false);
    }
}

// Only resets the progress and shows the loading text; OnTick makes the requests. A download still
// running is left to finish, after which OnTick starts again at board 0 with the new scope.
void gwSteamHustlerLeaders::SetScope(int scope) {
  if (scope == m_scope) return;
  m_scope = scope;
  Highlight(kScopeIds, 3, scope);
  m_list->ResetContent();
  m_nextBoard = 0;
  m_filled = false;
  m_loading->ShowWindow(5);
}

void gwSteamHustlerLeaders::OnTick(uint32_t wParam, uint32_t time) {
  uiDlg::OnTick(wParam, time);
  CSteamLeaderboards* boards = Boards();
  bool busy = false;
  if (boards) {
    // One request at a time: the next board waits until nothing is being found or downloaded.
    if (!boards->IsFinding() && !boards->IsDownloading() && m_nextBoard < kStoreBoards) {
      boards->DownloadScores(m_nextBoard, m_scope);
      ++m_nextBoard;
      // Set by hand, so the list is not filled in the tick that made a request, even if the boards
      // do not report a download yet.
      busy = true;
    }
    if (boards->IsFinding() || boards->IsDownloading()) busy = true;
  }
  // Reached with busy false once the last board has arrived, or at once when there are no boards;
  // the list then stays empty and the loading text goes. m_filled keeps later ticks from adding
  // the rows again.
  if (!busy && !m_filled) FillList();
}

// Appends and does not clear, so callers empty the list first. Filter -1 adds the boards one after
// another in order of difficulty, not merged by score.
void gwSteamHustlerLeaders::FillList() {
  if (m_filter == -1)
    for (int d = 0; d < kStoreBoards; ++d) AddBoardRows(d);
  else
    AddBoardRows(m_filter);
  m_filled = true;
  m_loading->ShowWindow(0);
}

// Adds the entries of one board that belong to the selected game. It adds nothing if the manager
// or its boards are absent.
void gwSteamHustlerLeaders::AddBoardRows(int difficulty) {
  CSteamLeaderboards* boards = Boards();
  if (!boards || !g_SteamManager) return;
  LeaderboardEntryRecord* entries = nullptr;
  const int count = m_kind ? g_SteamManager->GetProTourEntries(difficulty, &entries)
                           : g_SteamManager->GetHustlerEntries(difficulty, &entries);
  ISteamUser* user = SteamUser();
  const CSteamID mine = user ? user->GetSteamID() : CSteamID();
  // Stays null without a Steam user, so no entry is then taken for the player's own.
  const CSteamID* me = user ? &mine : nullptr;
  // Counts only the rows kept, from 1 on each board: with entries for games A, B and A and A
  // selected, the rows are numbered (1) and (2).
  int number = 1;
  for (int i = 0; i < count; ++i) {
    char name[256] = {};
    int score = 0;
    // GetEntry fills in the name and score and returns the entry's game type, so one call both
    // reads and filters.
    if (boards->GetEntry(entries, i, name, sizeof name, &score) != m_gameType) continue;
    if (g_ownEntryNamer && me && entries[i].entry.user == *me) {
      const std::string own = g_ownEntryNamer(m_kind ? 1 : 0, difficulty, m_gameType, score);
      // An empty answer from the namer leaves the store's name in place.
      if (!own.empty()) std::snprintf(name, sizeof name, "%s", own.c_str());
    }
    char row[400];
    // The tabs match the column stops set in OnInitDialog. An overlong row is cut at 399
    // characters.
    std::snprintf(row, sizeof row, "(%d)\t%s\t$%d\t%s", number, name, score,
                  IFText(kDifficultyNames[difficulty]));
    m_list->AddString(row);
    ++number;
  }
}

void gwSteamHustlerLeaders::SetDifficultyFilter(int filter) {
  if (filter == m_filter) return;
  m_filter = filter;
  // Filter -1 lights position 0, All, and filter 2 lights position 3, Hard.
  Highlight(kFilterIds, 6, filter + 1);
  m_list->ResetContent();
  m_filled = false;
  FillList();
}

void gwSteamHustlerLeaders::OnGameTab(int slot) {
  if (!m_tabs) return;
  m_tabs->SelectTab(slot);
  // The game is looked up by the tab the window reports after the selection and not by the slot,
  // since scrolling can make the two differ.
  m_gameType = IFGetGameType(m_tabs->GetCurrentTab(), m_kind ? 2 : 1);
  m_list->ResetContent();
  m_filled = false;
  FillList();
}

// The tabs are laid out after the base class has handled the new size.
void gwSteamHustlerLeaders::DisplayResize() {
  uiDlg::DisplayResize();
  if (m_tabs) {
    m_tabs->LayoutTabs();
    m_tabs->RefreshTabs();
  }
}

// ---- the account box

bool gwSteamAccount::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  const geRect box{8000, 3000, 57536, 62536};
  if (!Create(display, parent, &box, "Message Box", UI_TYPE_DIALOG, 0x10000800, 0x200000, kDialogId, 0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", kArtFolder, kArtArchive);
  geDisplay* d = display;
  bool ok = MakePicture(d, this, 0, "LargeMessage_Window.tga", {0, 0, 65536, 65536}) != nullptr;
  ok = MakeText(d, this, 8, IFText("Need Account for Steam Player"), {3000, 2000, 62000, 6000}, 0x10000201,
                0xFFFFFFFF, "Verdana20K0_AA") &&
       ok;
  ok = MakePicture(d, this, 0, "Divider.tga", {3000, 6500, 62500, 7000}) && ok;
  // One band of the box, from top to bottom. For a picture, text is the image's file name and is
  // not translated; otherwise it is a caption that goes through IFText. The bands must not
  // overlap, so a taller one means moving those after it.
  struct Part {
    bool picture;
    const char* text;
    int top, bottom;
  } parts[] = {
      {false, "You are a new ZE4 Zadazo player and need to bind your Steam account to a ZE4 Zadazo account.",
       7500, 11500},
      {false, "The duverozo website is going to show two choices:", 11500, 14000},
      {true, "steamAccountChoice.tga", 14000, 24000},
      {false,
       "If you have an existing ZE4 Zadazo account you want to use, select Connect to an Existing Account, "
       "then enter your email and password.",
       24500, 29500},
      {false, "Otherwise select Create New Account and fill in the registration form.", 29500, 33000},
      {false,
       "After binding your accounts, select Game from the Nav Bar to switch from the website to the game. "
       "You "
       "can also use the CTRL-Z keys.",
       33000, 38000},
      {true, "steamBackToGame.tga", 38000, 48000},
      {false, "Now you can user your Steam account to login, just press Login Online to access ZE4 Zadazo.",
       48500, 53000},
  };
  for (const Part& p : parts)
    ok = (p.picture ? static_cast<uiWnd*>(MakePicture(d, this, 0, p.text, {3000, p.top, 62500, p.bottom}))
                    : MakeText(d, this, 0, IFText(p.text), {3000, p.top, 62500, p.bottom}, 0x10000000,
                               0xFFFFFFFF, "Verdana12K0_AA")) &&
         ok;
  ok = MakeGlassButton(d, this, 3, "OK", {50000, 58000, 62000, 63000}, "Glassy_Button.tga",
                       "Times New Roman18K0_AA") &&
       ok;
  return ok;
}

int32_t gwSteamAccount::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) return OnInitDialog(), 1;
  // Compares the whole wParam with a click on control 3, the id given to the OK button in
  // CreateDlg.
  if (message == WM_COMMAND && wParam == uiCommand(UI_CODE_CLICKED, 3)) return OnOK(), 1;
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

// The callback is optional and runs after EndDialog. Its members are read after that call, so the
// object has to outlive it.
void gwSteamAccount::OnOK() {
  EndDialog(1);
  if (m_callback) m_callback(1, m_userValue);
}

// Creates the boards for the same kind the dialog will ask for in Boards. Without a store manager
// the dialog still opens, but its list stays empty.
bool OpenStoreLeaderboards(uiDlgMan* manager, geDisplay* display, geInput* input, geLang* lang, int kind) {
  if (g_SteamManager) {
    if (kind)
      g_SteamManager->CreateProTourLeaderboards();
    else
      g_SteamManager->CreateHustlerLeaderboards();
  }
  auto* dialog = new gwSteamHustlerLeaders(kind);
  // The pointers are tested first, so CreateDlg never runs with a null display. Until Push the
  // dialog belongs to this function, which deletes it on failure.
  if (!manager || !display || !dialog->CreateDlg(display, input, lang, nullptr)) {
    geLogPrintf(g_MessageLogger, 0, 0, "OpenStoreLeaderboards - the leader boards cannot be opened");
    delete dialog;
    return false;
  }
  manager->Push(dialog, 0);
  return true;
}
