/*
 * Builds and runs the screen of one career room, with its data coming from the global
 * g_CareerPlay. CreateDlg lays out the controls with starting texts; the init message then brings
 * NotifyMsg to OnInitDialog, which fills the list, the header and the wallet. The list's current
 * row is the state the handlers share: EntryAt takes a row number as a position in GetOpponents,
 * so the rows must keep that order. ShowOpponent redraws the portrait side from that row, and OnOK
 * requests a match with it, or with position 0 in the final room.
 */
#include "careers/hustler/dialogs/gwCareerRoom.h"

#include <cstdio>

#include "careers/hustler/CareerPlay.h"
#include "careers/hustler/CareerServices.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/log/geMessageLogger.h"
#include "opponent/OpponentProfile.h"
#include "profiles/dialogs/ProfileDialogParts.h"
#include "ui/frontend/gwLoading.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

using namespace profdlg;

namespace {
constexpr uint32_t kHeading = 0xFF7EE477;

// Gives null when no career is running, when the position is negative, as with a list that has no
// selection, and when it is past the last opponent. Callers can therefore pass GetCurSel()
// straight in and test only the result.
const CareerOpponent* EntryAt(int position) {
  const CareerOpponent* entries = nullptr;
  const int count = g_CareerPlay ? g_CareerPlay->GetOpponents(&entries) : 0;
  return entries && position >= 0 && position < count ? &entries[position] : nullptr;
}
}  // namespace

// Takes the room's number, not its index in the career. Numbers outside 0 to 5 fall back to the
// first picture, so -1 and 6 both give Garage03.tga.
const char* gwCareerRoom::BackgroundOf(int roomNumber) {
  static const char* const kBackgrounds[6] = {"Garage03.tga",      "Hawgpen02.tga",   "Pitstop01.tga",
                                              "Vaderaviviv02.tga", "Hardtimes01.tga", "Beachhouse03.tga"};
  return roomNumber >= 0 && roomNumber < 6 ? kBackgrounds[roomNumber] : kBackgrounds[0];
}

// Each control is made on the left of "&& ok", so one failure does not stop the later ones from
// being tried; the result is judged once, near the end. The background and the texts "-" and "$0"
// are only starting values that OnInitDialog replaces.
bool gwCareerRoom::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;
  if (!CreateFullScreen(this, display, input, lang, kDialogId, "Garage03.tga", 0xFFFFFFFF)) return false;
  geDisplay* d = display;
  bool ok = MakeHeader(d, this, 23, 30, "CareerRoom_Title.tga", {45000, 1400, 64000, 6400});
  // The panel is shared with the high scores' shorter list: here it is
  // stretched over the whole list, down to the rank and wallet bar, so the
  // list's lower arrow stays inside it.
  uiPicture* panel =
      MakePicture(d, this, 0, "CareerRoom_Window.tga", {2000, 14000, 43400, 52000}, 0x10000A01);
  if (panel) panel->SetStretchedFrame(true);
  ok = panel && ok;
  ok = MakePicture(d, this, 0, "FadeDivider.tga", {2000, 16600, 42000, 16856}) && ok;
  ok = MakePicture(d, this, 0, "VerticalDivider.tga", {16600, 14200, 16856, 51800}) && ok;
  ok = MakePicture(d, this, 0, "VerticalDivider.tga", {25600, 14200, 25856, 51800}) && ok;
  ok = MakePicture(d, this, 0, "RoomName_Window.tga", {2000, 9000, 24000, 12800}) && ok;
  ok = MakePicture(d, this, 0, "RankWallet_Window.tga", {2000, 53500, 42000, 58000}) && ok;
  ok = MakePicture(d, this, 0, "Rank_Icon.tga", {2600, 54200, 4600, 57300}) && ok;
  ok = MakePicture(d, this, 0, "Cash_Icon.tga", {22600, 54200, 24600, 57300}) && ok;
  ok = MakePicture(d, this, 0, "Character_Window.tga", {44000, 9000, 63500, 52000}) && ok;
  ok = MakePicture(d, this, 0, "Divider.tga", {44500, 37000, 63000, 37400}, 0x10000A01) && ok;
  ok = MakeText(d, this, 0, "Player", {2800, 14400, 16000, 16400}, 0x10000200, kHeading) && ok;
  ok = MakeText(d, this, 0, "Rank", {17200, 14400, 25000, 16400}, 0x10000200, kHeading) && ok;
  ok = MakeText(d, this, 0, "Bet", {26400, 14400, 34000, 16400}, 0x10000200, kHeading) && ok;
  ok = MakeText(d, this, ID_SPOT, "Spot", {36600, 14400, 41800, 16400}, 0x10000200, kHeading) && ok;
  ok = MakeText(d, this, ID_NAME_TITLE, "Room", {2600, 9300, 23400, 12500}, 0x10000201, 0xFFFFD870,
                "Verdana14K0_AA") &&
       ok;
  ok = MakeText(d, this, 11, "Your Rank", {5000, 54500, 12000, 57000}, 0x10000200, kHeading) && ok;
  ok = MakeText(d, this, ID_RANK, "-", {12000, 54500, 21500, 57000}, 0x10000200, 0xFFFFFFFF) && ok;
  ok = MakeText(d, this, 12, "Wallet", {25000, 54500, 31000, 57000}, 0x10000200, kHeading) && ok;
  ok = MakeText(d, this, ID_WALLET, "$0", {31000, 54500, 41500, 57000}, 0x10000200, 0xFFFFFFFF) && ok;
  ok = MakeText(d, this, ID_NICKNAME, "-", {44500, 33500, 63000, 36500}, 0x10000201, 0xFFFFD870,
                "Verdana14K0_AA") &&
       ok;
  ok = MakeText(d, this, ID_BIOGRAPHY, "", {45000, 38000, 62500, 51500}, 0x10000000, 0xFFFFFFFF) && ok;
  // Made without art, because the picture depends on the selected row; ShowOpponent loads it.
  m_picture = MakePicture(d, this, ID_PORTRAIT, nullptr, {48000, 10000, 59500, 33000}, 0x10000141);
  m_list = MakeList(d, this, ID_LIST, {2000, 16900, 42000, 51800}, 0x100A20, 8, 30, 0);
  uiPictureButton* okButton = MakeGlassButton(d, this, ID_OK, "OK", {44000, 58500, 52500, 62500});
  uiPictureButton* leave = MakeGlassButton(d, this, ID_LEAVE, "Leave Room", {53500, 58500, 64000, 62500},
                                           "GlassyLarge_Button.tga");
  // Tested before the ring is linked, so LinkRing gets only controls that exist.
  if (!(ok && m_picture && m_list && okButton && leave)) return false;
  uiWnd* cycle[3] = {m_list, okButton, leave};
  setup::LinkRing(cycle, 3);
  return true;
}

// Handled messages return 1 and stop here; the rest go on to uiDlg. A double click on a row acts
// like the OK button. A click in the list that hits no row goes to OnSelCancel, and the list's
// loss of focus is swallowed without any action.
int32_t gwCareerRoom::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  if (message == WM_COMMAND) {
    if (wParam == uiCommand(UI_CODE_CLICKED, ID_OK)) return OnOK(), 1;
    if (wParam == uiCommand(UI_CODE_CLICKED, ID_LEAVE)) return OnLeaveRoom(), 1;
    if (wParam == uiCommand(UI_CODE_ROWDBLCLK, ID_LIST)) return OnOK(), 1;
    if (wParam == uiCommand(UI_CODE_ROWCLICK, ID_LIST)) return OnSelChange(), 1;
    if (wParam == uiCommand(UI_CODE_ROWCLICKNONE, ID_LIST)) return OnSelCancel(), 1;
    if (wParam == uiCommand(UI_CODE_LISTKILLFOCUS, ID_LIST)) return 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

// Builds the row as tab-separated cells in the order of the headings: player, rank, bet, spot.
// With difficulty 1, a first row with bet 50 and handicap -2 reads: nickname (Boss), tab, level
// name, tab, 50, tab, Give 2. A profile that is not found leaves the name blank but keeps the
// other cells in place.
std::string gwCareerRoom::FormatRow(int position) {
  const CareerOpponent* e = EntryAt(position);
  if (!e) return "";
  const OpponentProfile* p = CareerPlay::RosterProfile(e->profile);
  std::string row = p ? p->nickname : "";
  if (position == 0) {
    char boss[64];
    std::snprintf(boss, sizeof boss, " (%s)", IFText("Boss"));
    row += boss;
  }
  row += '\t';
  // g_CareerPlay needs no test from here on, since EntryAt gives an entry only while it exists.
  // The final boss is shown with level name 5 whatever level the entry holds.
  const bool finalBoss = e->profile == g_CareerPlay->FinalBoss();
  row += CareerPlay::GetLevelName(finalBoss ? 5 : e->level);
  row += '\t';
  // A negative bet marks a player who will not play; the row ends here, without a spot cell.
  if (e->bet < 0) return row + IFText("Refuses to Play");
  // In the final room the stake comes from the career object and the entry's own bet is not shown.
  const bool finalRoom = g_CareerPlay->GetState()->roomIndex == g_CareerPlay->FinalRoom();
  row += std::to_string(finalRoom ? g_CareerPlay->GetFinalBossStake() : e->bet);
  // The same difficulty test shows or hides the Spot heading in OnInitDialog; change both
  // together, or cells and heading will disagree.
  if (g_CareerPlay->GetState()->difficulty <= 2) {
    char spot[64];
    // The sign goes into the word and the number is printed without it: 3 gives "Get 3", -3 gives
    // "Give 3", and 0 counts as "Get 0".
    std::snprintf(spot, sizeof spot, "\t%s %d", IFText(e->handicap >= 0 ? "Get" : "Give"),
                  e->handicap >= 0 ? e->handicap : -e->handicap);
    row += spot;
  }
  return row;
}

// Without a career or a list it leaves the starting values from CreateDlg in place.
void gwCareerRoom::OnInitDialog() {
  if (!g_CareerPlay || !m_list) return;
  m_list->ResetContent();
  const int32_t stops[3] = {240, 385, 585};
  // Three stops make the four columns that FormatRow fills.
  m_list->SetColumns(3, stops);
  const int count = g_CareerPlay->GetOpponents(nullptr);
  for (int i = 0; i < count; ++i) m_list->AddString(FormatRow(i).c_str());
  // Must come before ShowOpponent below, which reads the list's current row.
  if (count > 0) m_list->SetCurSel(0);
  const CareerState& s = *g_CareerPlay->GetState();
  if (uiWnd* spot = GetDlgItem(ID_SPOT)) {
    if (s.difficulty <= 2) {
      const int game = s.gameCode;
      char text[64];
      // These two game codes get the bare heading; for the others the match length follows in
      // brackets, so a length of 7 gives "Spot [7]".
      if (game == 13 || game == 15)
        std::snprintf(text, sizeof text, "%s", IFText("Spot"));
      else
        std::snprintf(text, sizeof text, "%s [%d]", IFText("Spot"), g_CareerPlay->MatchLength());
      spot->SetWindowText(text);
      spot->ShowWindow(5);
    } else {
      spot->ShowWindow(0);
    }
  }
  if (uiWnd* rank = GetDlgItem(ID_RANK))
    rank->SetWindowText(CareerPlay::GetLevelName(g_CareerPlay->GetHumanLevel()));
  const CareerRoom* room = g_CareerPlay->CurrentRoom();
  if (uiWnd* name = GetDlgItem(ID_NAME_TITLE)) name->SetWindowText(room ? room->name : "");
  // Called before ShowWallet, so a wallet changed by this call is shown with its new amount.
  g_CareerPlay->CheckFoundMoney();
  ShowWallet();
  // Remembers the row selected above, for OnSelCancel to restore; -1 means an empty list with
  // nothing to restore.
  m_row = count > 0 ? 0 : -1;
  ShowOpponent();
  geLogPrintf(g_MessageLogger, 0, 3, "gwCareerRoom - %s is open with %d players",
              room ? room->name : "no room", count);
  m_background = BackgroundOf(room ? room->number : 0);
  SetBitmap(m_background.c_str(), kArtFolder, kArtArchive, 0);
}

void gwCareerRoom::ShowWallet() {
  if (!g_CareerPlay) return;
  char text[32];
  std::snprintf(text, sizeof text, "$%d", g_CareerPlay->GetState()->wallet);
  if (uiWnd* w = GetDlgItem(ID_WALLET)) w->SetWindowText(text);
}

// The nickname becomes part of a path, so anything that could lead out of the portrait folder is
// refused. An empty name is refused too, as it would give "COPic/.jpg".
bool gwCareerRoom::PortraitNameIsSafe(const std::string& name) {
  if (name.empty() || name.find("..") != std::string::npos) return false;
  // The bytes are read as unsigned so that accented letters, 0x80 and above, pass; as signed
  // values they would be negative and fail the test against 0x20.
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  return true;
}

// With no selection or no profile, the texts, the stored portrait name and the picture are all
// cleared, so nothing of the previous player stays on screen.
void gwCareerRoom::ShowOpponent() {
  const CareerOpponent* e = EntryAt(m_list ? m_list->GetCurSel() : -1);
  const OpponentProfile* p = e ? CareerPlay::RosterProfile(e->profile) : nullptr;
  if (uiWnd* bio = GetDlgItem(ID_BIOGRAPHY)) bio->SetWindowText(p ? p->desc.c_str() : "");
  if (uiWnd* nick = GetDlgItem(ID_NICKNAME)) nick->SetWindowText(p ? p->nickname.c_str() : "");
  if (p) geLogPrintf(g_MessageLogger, 0, 4, "gwCareerRoom - \"%s\" is selected", p->nickname.c_str());
  m_portrait.clear();
  if (!m_picture) return;
  // Dropped before the early returns below, which would otherwise leave the last player's face
  // beside the new name.
  m_picture->SetBitmapTexture(nullptr, true, 0);
  if (!p) return;
  if (!PortraitNameIsSafe(p->nickname)) {
    geLogPrintf(g_MessageLogger, 0, 0, "gwCareerRoom::ShowOpponent - no portrait for the name \"%s\"",
                p->nickname.c_str());
    return;
  }
  m_portrait = "COPic/" + p->nickname + ".jpg";
  m_picture->SetBitmap(m_portrait.c_str(), kArtFolder, kArtArchive, 0);
}

void gwCareerRoom::OnSelChange() {
  if (m_list) m_row = m_list->GetCurSel();
  ShowOpponent();
}

void gwCareerRoom::OnSelCancel() {
  // A click below the rows can leave the list without a selection. The last row is put back, and
  // nothing is redrawn because the panels still show that player.
  if (m_list && m_list->GetCurSel() < 0 && m_row >= 0) m_list->SetCurSel(m_row);
}

void gwCareerRoom::OnOK() {
  if (!g_CareerPlay || !m_list) return;
  const bool finalRoom = g_CareerPlay->GetState()->roomIndex == g_CareerPlay->FinalRoom();
  // The final room has a single possible match, so position 0 is used whatever row is selected.
  const int position = finalRoom ? 0 : m_list->GetCurSel();
  // A refusal, which also has to cover position -1 for no selection, ends in the list's click and
  // leaves the room open.
  if (!g_CareerPlay->CanPlayOpponent(static_cast<int16_t>(position))) {
    m_list->Click();
    return;
  }
  uiDlgMan* man = m_manager ? m_manager : g_DlgMan;
  geDisplay* display = GetDisplay();
  // The room, the map and the one below them.
  for (int i = 0; i < 3 && man && man->GetTop(); ++i) man->Pop(true);
  auto* loading = new gwLoading();
  if (man && loading->CreateDlg(display, m_input, m_lang, nullptr))
    man->Push(loading, 0);
  else
    delete loading;
  // Requested even when the loading screen could not be made; that screen is not a condition for
  // the match.
  links::Career().RequestMatch(position);
}

void gwCareerRoom::OnLeaveRoom() { OnCancel(); }
