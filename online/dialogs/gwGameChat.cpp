/*
 * Runs the in-game chat strip at the bottom of the display: a message area with tabs, a player
 * list with its count, and a card for the selected player. ChatWindow handles the tabs, while this
 * dialog makes the controls, routes their commands and places them again whenever the strip's
 * rectangle changes. CreateDlg has to come before OnInitDialog, which hands the message area to
 * ChatWindow and builds the card. OnTick rebuilds the player list when the lobby's list version
 * differs from m_version, and the tab handlers set m_version to 0 to ask for that.
 */
#include "online/dialogs/gwGameChat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/display/geDisplay.h"
#include "engine/input/geCursor.h"
#include "online/dialogs/ChatDialogsLink.h"
#include "online/dialogs/ChatWindow.h"
#include "online/dialogs/gwPlayerPopup.h"
#include "online/dialogs/gwReportPlayer.h"
#include "online/net/LobbyC.h"
#include "ui/frontend/feBuild.h"
#include "ui/toolkit/uiComboBox.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiMessages.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiScrollBar.h"
#include "ui/toolkit/uiText.h"

using fe::kArtArchive;
using fe::kArtFolder;

gwGameChat* g_GameChatDialog = nullptr;

namespace {

constexpr int32_t kL = 32, kT = 47402, kR = 65568, kB = 65578;
// Turns fractions of the strip, 65536 wide and 18176 high, into units from its corner: a top of
// 0.1 becomes 1817, the fraction being dropped.
geRect In(double l, double t, double r, double b) {
  const double w = kR - kL, h = kB - kT;
  return geRect{(int32_t)(l * w), (int32_t)(t * h), (int32_t)(r * w), (int32_t)(b * h)};
}
const uint32_t kAreaShades[5] = {0x5EA8BE, 0, 0, 0x8F8F7F, 0x4F4F3F};
const uint32_t kLabelShades[5] = {0xFFFFFF, 0xE0E0E0, 0xD3D3D3, 0x7F7F7F, 0x3F3F3F};
const uint32_t kButtonShades[5] = {0x100FFF, 0xF0F0E0, 0xE3E3D3, 0x8F8F7F, 0x4F4F3F};

LobbyC* Lobby() { return GetChatHost().Lobby(); }

// Null when there is no lobby, no user list, or the own index lies outside the list, so callers
// must test the result.
const LobbyUser* LocalUser() {
  LobbyC* l = Lobby();
  return l && l->users && l->myIndex >= 0 && l->myIndex < l->userCount ? &l->users[l->myIndex] : nullptr;
}

int WidthOf(const uiWnd* w) { return w->GetRect().right - w->GetRect().left; }
int HeightOf(const uiWnd* w) { return w->GetRect().bottom - w->GetRect().top; }

// Takes four edges, whereas MoveWindow wants a position and a size. A null window is skipped, so
// optional controls can be passed untested.
void Place(uiWnd* w, int left, int top, int right, int bottom) {
  if (!w) return;
  w->MoveWindow(left, top, right - left, bottom - top, false);
  w->ReCalcLayout();
}

// Goes to whichever chat is current; with none, the text is dropped.
void Notice(const char* text) {
  if (g_CurrentChat) g_CurrentChat->AddMessage("Lobby", text, ChatWindow::kNoticeColour, false);
}

}  // namespace

// Both globals are set as soon as the object exists, so the newest dialog wins. Close and the
// destructor clear them only if they still point here, which keeps a newer dialog's entry intact.
gwGameChat::gwGameChat(bool showHints) : m_showHints(showHints) {
  g_GameChatDialog = this;
  g_GameChatView = this;
}

// Searches the children by address and never follows m_card, so the answer holds even if the card
// has already been destroyed. A null card ends the loop at once.
bool gwGameChat::CardIsChild() const {
  for (uint32_t i = 0; m_card && i < GetChildCount(); ++i)
    if (GetChild(i) == m_card) return true;
  return false;
}

gwGameChat::~gwGameChat() {
  // The chat window was given this dialog and its message area, so it goes while both still exist.
  m_chat.reset();
  if (g_GameChatDialog == this) g_GameChatDialog = nullptr;
  if (g_GameChatView == this) g_GameChatView = nullptr;
  // The card is the manager's too: it goes with the manager's next close, not with this dialog's children.
  if (CardIsChild()) {
    RemoveChild(m_card, true);
    // A card that has a manager is only marked as cancelled, leaving the deletion to the manager.
    // Without one nobody else would delete it, so it is done here.
    if (m_card->m_manager)
      m_card->m_result = UI_RESULT_CANCEL;
    else
      delete m_card;
  }
  m_card = nullptr;
}

bool gwGameChat::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  const geRect layout{kL, kT, kR, kB};
  if (!Create(display, parent, &layout, "", UI_TYPE_DIALOG, 0x10000000, 0x20, kDialogId, 0)) return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", kArtFolder, kArtArchive);
  SetTextColor(0xFF000000);
  SetBkColor(0xFFD3D3D3);
  const uint32_t frame[5] = {0x80FFFF, 0xD0D0E0, 0xC3C3D3, 0x6F6F7F, 0x2F2F3F};
  SetFrameColors(frame);
  m_area = fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, In(0, 0.1, 0.8, 1), ID_AREA, "",
                               "Verdana11K0_AA", nullptr, 0x10800211, 0);
  if (m_area)
    m_area->SetTextColor(0xFFFFFF00), m_area->SetBkColor(0xFF000000), m_area->SetFrameColors(kAreaShades);
  m_list = fe::Make<uiListBox>(display, this, UI_TYPE_LISTBOX, In(0.8, 0.1, 1, 1), ID_PLAYERS, "PlayerList",
                               "Verdana10K0_AA", nullptr, 0x10A190C0, 0);
  if (m_list) {
    m_list->SetTextColor(0xFFFFFFFF);
    m_list->SetBkColor(0xFF000000);
    m_list->SetFrameColors(kAreaShades);
    m_list->SetBitmap("ScrollPosition_Button.tga", kArtFolder, kArtArchive, 2);
    m_list->SetBitmap("ScrollUpArrow_Button.tga", kArtFolder, kArtArchive, 3);
    m_list->SetBitmap("ScrollDownArrow_Button.tga", kArtFolder, kArtArchive, 4);
    m_list->SetBitmap("PlayerSelect_Button.tga", kArtFolder, kArtArchive, 5);
    m_list->SetBitmap("PlayerSelect_Button.tga", kArtFolder, kArtArchive, 6);
    m_list->SetMargins(3, 24, 30, 0, -1);
  }
  // Both texts start in the same rectangle; LayoutControls later moves them apart.
  auto label = [&](int id, const char* caption, uint32_t style, uint32_t colour) {
    uiWnd* t = fe::Make<uiText>(display, this, UI_TYPE_TEXT, In(0.82, 0.12, 0.9, 0.2), id, caption,
                                "Verdana10K0_AA", nullptr, style, 0x200020);
    if (t) {
      t->SetTextColor(colour);
      t->SetBkColor(0xFFD3D3D3);
      t->SetShadowColor(0xFF000000);
      t->SetShadowOffset(15, 15);
      t->SetShadowMode(1);
      t->SetFrameColors(kLabelShades);
    }
    return t;
  };
  m_label = label(ID_LABEL, "Players", 0x10000200, 0xFF80E377);
  m_count = label(ID_COUNT, "0", 0x10000202, 0xFFFFFFFF);
  // Narrows the count to 40; LayoutControls reads the width back from the control when it places
  // it.
  if (m_count) Place(m_count, 0, 0, 40, HeightOf(m_count));
  m_divider = fe::Make<uiPicture>(display, this, UI_TYPE_PICTURE, In(0.8, 0.2, 1, 0.215), ID_DIVIDER, "",
                                  nullptr, "Divider.tga", 0x10000A11, 0);
  m_web =
      fe::Make<uiPictureButton>(display, this, UI_TYPE_PICTUREBUTTON, In(0.88, 0, 0.99, 0.12), ID_WEB_SITE,
                                "RH4 Website", "Verdana11K0_AA", "Small_Button.tga", 0x10010811, 0);
  if (m_web) {
    m_web->SetTextColor(0xFFFFFFFF);
    m_web->SetBkColor(0xFFD3D3D3);
    m_web->SetShadowColor(0xFF000000);
    m_web->SetShadowOffset(11, 15);
    m_web->SetShadowMode(1);
    m_web->SetFrameColors(kButtonShades);
  }
  return m_area && m_list && m_label && m_count && m_divider && m_web;
}

void gwGameChat::OnInitDialog() {
  const float column = 0.025f;
  if (m_list) m_list->SetColumnFractions(1, &column);
  m_card = new gwPlayerPopup();
  // If the card cannot be made, m_card goes back to null and the dialog runs without it; the other
  // methods test for that.
  if (!m_card->CreateDlg(GetDisplay(), nullptr, nullptr, this)) {
    delete m_card;
    m_card = nullptr;
  } else {
    m_card->ShowWindow(0);
    // The card is started by the manager when there is one, otherwise directly. It is hidden
    // before and after, so that it stays out of sight until OpenCard shows it.
    if (m_manager)
      m_manager->AddModeless(m_card, 0);
    else
      m_card->InitDialog();
    m_card->ShowWindow(0);
  }
  if (m_count) m_count->SetWindowText("0");
  // Of these numbers, 130, 160, 190, 220 and 250 come back in NotifyMsg as control ids for tabs,
  // close buttons, the room list, tab combos and tab scrolling. A change here needs the same
  // change there.
  m_chat = std::make_unique<ChatWindow>(this, m_area, nullptr, 9, 30, 130, 160, 250, 190, 220, 0);
  m_chat->CreateChatTabs(this, true, true, true);
  m_chat->SelectTab(1);
  if (LobbyC* lobby = Lobby()) {
    m_chat->FillRoomList(lobby->lobbyCount);
    RefreshPlayerList(lobby->users, lobby->userCount);
    ApplyTheme(lobby->GetTheme(GetChatHost().GetPref(43)));
  }
  // Comes after the card, the tabs and the theme, because it sets fonts and positions on all of
  // them.
  DisplayResize();
  if (m_showHints && g_CurrentChat) {
    Notice("Press F1 to toggle controls quick reference, ESC to toggle in game menu.");
    Notice("Press Alt to toggle a cursor to click tabs or player list.");
    char text[256];
    // The key's name is cut to 128 bytes, so the whole sentence fits in the buffer.
    std::snprintf(text, sizeof text, "Press %s to chat.",
                  links::ChatDialogs().CommandKeyText(17).substr(0, 128).c_str());
    Notice(text);
  }
}

// ChatWindow writes the strip's new rectangle to m_rect and returns the height of the tabs;
// DisplayResize then moves the controls to match. The result is that height negated, so tabs 24
// high give -24. Before the chat window exists the result is 0 and nothing moves.
int gwGameChat::LayoutChat(geRect* area, int gap) {
  (void)gap;
  if (!m_chat) return 0;
  m_tabHeight = m_chat->LayoutChatBox(area, m_list ? WidthOf(m_list) : 0, &m_rect);
  DisplayResize();
  return -m_tabHeight;
}

void gwGameChat::HideCard() {
  if (m_card) m_card->ShowWindow(0);
}

// Called when the list or the card loses focus. If the pointer is over the visible card it stays
// open, so a click on one of its controls does not close it first. With no cursor to ask, the card
// is hidden.
void gwGameChat::HideCardUnlessPointed() {
  if (!m_card) return;
  geCursor* cursor = m_manager ? m_manager->GetCursor() : nullptr;
  if (cursor && m_card->IsWindowVisible() && m_card->PtInWindow(cursor->GetPosition())) return;
  HideCard();
}

bool gwGameChat::CardIsMine(const LobbyUser* user) const {
  LobbyC* lobby = Lobby();
  return user && lobby && user->playerId == lobby->SessionId();
}

void gwGameChat::RequestPM(const LobbyUser* user) {
  if (m_chat) m_chat->RequestPM(user);
}

// Rebuilds the rows from scratch, then brings the count, the own chat colour, the room selection
// and the card into line with them. Does nothing until the lobby, the list and the chat window all
// exist.
void gwGameChat::RefreshPlayerList(const LobbyUser* users, int count) {
  LobbyC* lobby = Lobby();
  if (!lobby || !m_list || !m_chat) return;
  const bool lobbyTab = m_chat->GetCurrentTab() == 0;
  const bool cardShown = m_card && m_card->IsWindowVisible() && m_card->User();
  // The key of the player on the card goes into FillRoomPlayers, which reports through listed
  // whether that player is still there; -1 stands for no card.
  const int cardKey = cardShown ? m_card->User()->key : -1;
  std::vector<LobbyPlayerRow> rows;
  const LobbyUser* mine = nullptr;
  bool listed = false;
  const int n = lobby->FillRoomPlayers(users, count, lobbyTab, cardKey, &rows, &mine, &listed);
  m_list->ResetContent();
  // The data stored with each row is what OpenCard later gives to GetUserFromList to find the
  // player.
  for (const LobbyPlayerRow& r : rows) m_list->AddStringData(r.text.c_str(), r.data);
  char text[16];
  std::snprintf(text, sizeof text, "%d", n);
  if (m_count) m_count->SetWindowText(text);
  if (mine) {
    SetOwnChatColor(mine->flags & LOBBY_SECOND_OWN_COLOUR ? 0xFF009ACDu : ChatWindow::kOwnColour);
    // m_lobby is set before the selection, so a change notice for this row would match it in
    // NotifyMsg and ask for no move.
    m_lobby = mine->lobby;
    m_chat->SetRoomSelection(m_lobby);
  }
  if (cardShown && !listed) HideCard();
}

void gwGameChat::ApplyTheme(const LobbyTheme* theme) {
  if (!theme) return;
  if (m_list) {
    uint32_t shades[5];
    // The current shades are read first because only the third one is replaced.
    m_list->GetFrameColors(shades);
    shades[2] = theme->colour;
    m_list->SetFrameColors(shades);
    if (uiScrollBar* bar = m_list->GetVerticalBar()) bar->SetBkColor(theme->colour);
  }
  if (m_chat) {
    m_chat->SetMessageAreaColor(theme->colour);
    // An empty image name keeps the present tab picture. The length is bounded by the field's
    // size, as the name may fill it with no terminating zero.
    if (theme->tabImage[0])
      m_chat->SetTabBitmap(
          std::string(theme->tabImage, strnlen(theme->tabImage, sizeof theme->tabImage)).c_str());
  }
  if (m_card) m_card->ApplyTheme(theme);
}

// A preference of 4 is the neutral size, with scale 1. At 6, d is 2: the scale is 1.14 and tabs
// and headings use font 5. At 2, d is -2: the scale is 0.93, tabs use font 3 and headings font 2.
// Font indices are clamped to the table.
void gwGameChat::ApplyFontSize() {
  const int a = GetChatHost().GetPref(23);
  const int d = a - 4;
  m_fontScale = d < 0 ? 1.0f + 0.035f * d : 1.0f + 0.07f * d;
  auto name = [](int index) { return ChatFontName(std::clamp(index, 0, CHAT_FONT_COUNT - 1)); };
  // Rounds down for negative values as well: d = -1 gives -1, where integer division would give 0.
  const int half = (int)std::floor(d / 2.0);
  if (m_list) m_list->SetFontByName(name(a), kArtFolder, kArtArchive);
  if (m_card) m_card->ApplyFontSize();
  if (m_chat) m_chat->SetTabFont(name(4 + half));
  const int heading = std::max(0, d >= 0 ? half + 4 : a);
  if (m_label) m_label->SetFontByName(name(heading), kArtFolder, kArtArchive);
  if (m_count) m_count->SetFontByName(name(heading), kArtFolder, kArtArchive);
}

// Moves the strip to m_rect and places its controls relative to its corner, with T as the top edge
// below the tabs. The player list keeps its width and sits at the right edge; most other positions
// derive from it, so without a list nothing more is placed.
void gwGameChat::LayoutControls() {
  MoveWindow(m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, false);
  const int R = m_rect.right - m_rect.left, Hd = m_rect.bottom - m_rect.top, T = m_tabHeight;
  if (!m_list) return;
  const int lw = WidthOf(m_list);
  Place(m_list, R - lw, T, R, Hd);
  const int ll = R - lw;
  if (m_label) {
    const int w = WidthOf(m_label), h = HeightOf(m_label);
    const int left = ll + (lw - w) / 2;
    Place(m_label, left, T + 3, left + w, T + 3 + h);
  }
  if (m_count) {
    const int w = WidthOf(m_count), h = HeightOf(m_count);
    // Puts the count 85% of the way along the free width: in a list 200 wide, a count 40 wide
    // starts at 0.85 * 160 = 136.
    const int left = ll + (int)(0.85 * (lw - w));
    Place(m_count, left, T + 3, left + w, T + 3 + h);
  }
  if (m_divider && m_label) {
    int tw = 0, th = 0;
    // Only the height of the sample text is used, to put the divider one and a quarter text
    // heights below the top of the label. The divider stops short of the scroll bar.
    if (GetDisplay()) GetDisplay()->MeasureText(m_label->GetFont(), "{!]", &tw, &th, false);
    const int top = m_label->GetRect().top + (int)(1.25 * th);
    const int bar = m_list->GetVerticalBar() ? WidthOf(m_list->GetVerticalBar()) : 0;
    Place(m_divider, ll, top, R - bar, top + HeightOf(m_divider));
  }
  // Reaches one unit past the list's left edge, so the two overlap slightly.
  if (m_area) Place(m_area, 0, T, ll + 1, Hd);
  if (m_web) Place(m_web, R - 5 - WidthOf(m_web), -3, R - 5, -3 + HeightOf(m_web));
  if (m_card) {
    PlaceChild(m_card, m_fontScale, m_fontScale, 17, 18, m_fontScale, m_fontScale);
    m_card->SetScale(m_fontScale);
  }
}

void gwGameChat::DisplayResize() {
  uiWnd::DisplayResize();
  // Fonts come before the layout, because the divider's place is measured with the label's font.
  ApplyFontSize();
  LayoutControls();
  if (m_chat) {
    m_chat->LayoutTabs();
    m_chat->RefreshTabs();
  }
}

// Draws in layers: the controls first, then the current chat over the message area, and the tab
// combo last, so that neither is covered by the area's picture. Returns false with nothing drawn
// when the scene is hidden or no paint is due.
bool gwGameChat::OnPaint(const geRect* update, bool erase) {
  if (links::ChatDialogs().SceneHidden()) return false;
  if (!NeedsPaint()) return false;
  GetChatHost().RenderSetup(3);
  const bool painted = uiDlg::OnPaint(update, erase);
  g_ChatInputRuleShown = true;
  g_ChatMessageRuleShown = false;
  if (g_CurrentChat) g_CurrentChat->Redraw(true);
  if (m_chat) m_chat->PaintTabCombo(0);
  return painted;
}

// The card overlaps the other controls, so it is asked first. A point on the card but on none of
// its children yields the card itself and never falls through to what lies beneath.
uiWnd* gwGameChat::ChildFromPoint(gePoint point) {
  if (m_card && m_card->IsWindowVisible() && m_card->PtInWindow(point)) {
    uiWnd* inner = m_card->ChildFromPoint(point);
    return inner ? inner : m_card;
  }
  return uiDlg::ChildFromPoint(point);
}

// Fills and shows the card for the selected row, and hides it when no row is selected or the row's
// player can no longer be found.
void gwGameChat::OpenCard(uint32_t point) {
  if (!m_card || !m_list) return;
  LobbyC* lobby = Lobby();
  const int row = m_list->GetCurSel();
  const LobbyUser* user = row >= 0 && lobby ? lobby->GetUserFromList(m_list->GetItemData(row)) : nullptr;
  if (!user) {
    HideCard();
    return;
  }
  m_card->SetUser(user);
  m_card->ShowWindow(5);
  const int w = WidthOf(m_card), h = HeightOf(m_card);
  // The card's right edge lies 8 past the list's left edge.
  const int right = m_list->GetRect().left + 8;
  // Centres the card on the click, in the strip's own coordinates. With a strip from 700 to 1000,
  // a card 120 high and a click at 950, y is 190; the card would end at 310, past 300, so it moves
  // up to 300 - 120 - 5 = 175.
  int y = PointOf(point).y - m_rect.top - h / 2;
  if (y + h > m_rect.bottom - m_rect.top) y = m_rect.bottom - m_rect.top - h - 5;
  m_card->MoveWindow(right - w, y, w, h, false);
}

void gwGameChat::OpenLink(uint32_t point) {
  // A zero point counts as no position at all.
  if (point == 0 || !g_CurrentChat) return;
  // The click arrives in screen pixels, as the chat lays out its lines.
  const gePoint p = PointOf(point);
  if (const char* url = g_CurrentChat->PickURL(p.x, p.y)) OpenChatLink(url);
}

// Lobby numbers start at 0 in the code and at 1 on screen, so 3 is announced as lobby 4. m_lobby
// changes before the lobby replies, so choosing the same row again sends no second request; the
// next list refresh that finds the local player overwrites it with the actual lobby.
void gwGameChat::MoveToLobby(int lobbyNo) {
  m_lobby = lobbyNo;
  char text[96];
  // The literal is split after \x02 because the hex escape would otherwise swallow the F's and
  // digits that follow.
  std::snprintf(text, sizeof text,
                "Requesting move to lobby \x02"
                "FFF0F0F0%d",
                lobbyNo + 1);
  Notice(text);
  if (LobbyC* lobby = Lobby()) lobby->MoveToLobby((uint16_t)lobbyNo);
}

void gwGameChat::OpenReport(int mode) {
  const LobbyUser* user = m_card ? m_card->User() : nullptr;
  // Players cannot report themselves, and the report dialog needs a manager to be pushed on.
  if (!user || CardIsMine(user) || !m_manager) return;
  HideCard();
  auto* report = new gwReportPlayer(user, mode);
  if (!report->CreateDlg(GetDisplay(), nullptr, nullptr, nullptr)) {
    delete report;
    return;
  }
  m_manager->Push(report, 0);
}

void gwGameChat::Close() {
  // Forgotten at once: the manager deletes it later.
  if (g_GameChatDialog == this) g_GameChatDialog = nullptr;
  if (g_GameChatView == this) g_GameChatView = nullptr;
  if (Chat* room = GetChatByIndex(1)) room->SetInputOpen(false);
  Chat::InvalidateAll();
  if (CardIsChild()) {
    // The card is detached first, so that closing this dialog does not reach it as a child. With a
    // manager it is cancelled like any dialog; without one it is deleted here.
    RemoveChild(m_card, true);
    if (m_card->m_manager)
      m_card->OnCancel();
    else
      delete m_card;
  }
  m_card = nullptr;
  uiDlg::OnCancel();
}

void gwGameChat::OnTick(uint32_t wParam, uint32_t time) {
  LobbyC* lobby = Lobby();
  // Rebuilds only while the lobby's status is 2, and then for a new list version or a change to
  // the ignored players. Storing the version and clearing the flag afterwards makes each change
  // cost one rebuild.
  if (lobby && lobby->status == 2 && (lobby->listVersion != m_version || lobby->ignoreChanged)) {
    RefreshPlayerList(lobby->users, lobby->userCount);
    m_version = lobby->listVersion;
    lobby->ignoreChanged = false;
  }
  uiDlg::OnTick(wParam, time);
}

// Branches that return 1 have dealt with the message; those that break also pass it on to uiDlg.
int32_t gwGameChat::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog();
      return 1;
    case WM_COMMAND: {
      const int id = (int)(wParam & 0xFFFF), code = (int)(wParam >> 16);
      if (!m_chat) break;
      if (code == UI_CODE_CLICKED) {
        if (id == ID_AREA) return OpenLink(lParam), 1;
        if (id == ID_WEB_SITE) return 1;
        // The id minus its base is the tab's index, so 133 selects tab 3. The version is reset
        // because the player list depends on which tab is current.
        if (id >= 130 && id <= 138) return m_chat->SelectTab(id - 130), m_version = 0, 1;
        if (id >= 160 && id <= 168)
          return m_chat->CloseChatTab(id - 160, ChatWindow::CLOSED_BY_USER), m_version = 0, 1;
        if (id >= 220 && id <= 228) return m_chat->OpenTabCombo(id - 220), 1;
        if (id == 250) return m_chat->ScrollTabs(), 1;
      } else if (code == UI_CODE_GREYEDPRESS && id >= 130 && id <= 138) {
        return m_chat->SelectTab(id - 130), m_version = 0, 1;
      } else if (code == UI_CODE_SELCHANGE && id == 190) {
        uiComboBox* combo = m_chat->Combo(0);
        const int row = combo ? combo->GetCurSel() : -1;
        // Row -1 means nothing is selected, and the present lobby needs no move.
        if (row >= 0 && row != m_lobby) MoveToLobby(row);
        return 1;
      } else if (code == UI_CODE_KILLFOCUS && id == 190) {
        return m_chat->SelectTab(0), m_version = 0, 1;
      } else if (code == UI_CODE_WHEEL) {
        // Only the sign of the wheel's value counts: negative scrolls with 1, anything else with
        // 0.
        if (g_CurrentChat) g_CurrentChat->Scroll((int32_t)lParam < 0 ? 1 : 0);
        return 1;
      } else if (code == UI_CODE_ROWCLICK && id == ID_PLAYERS) {
        return OpenCard(lParam), 1;
      } else if (code == UI_CODE_LISTKILLFOCUS && id == ID_PLAYERS) {
        return HideCardUnlessPointed(), 1;
      }
      break;
    }
    case WM_MOUSEMOVE: {
      const gePoint p = PointOf(lParam);
      // Where the card covers the message area, links beneath it must not change the cursor.
      if (m_card && m_card->IsWindowVisible() && m_card->PtInWindow(p)) break;
      if (m_area && m_area->PtInWindow(p))
        links::ChatDialogs().SetCursorMode(g_CurrentChat && g_CurrentChat->IsOverLink(p.x, p.y) ? 2 : 1);
      break;
    }
    case gwPlayerPopup::MSG_PRIVATE_CHAT:
      if (m_chat && m_card) m_chat->RequestPM(m_card->User());
      break;
    case gwPlayerPopup::MSG_LOST_FOCUS:
      HideCardUnlessPointed();
      break;
    case gwPlayerPopup::MSG_MOVE_TO_LOBBY: {
      const LobbyUser* user = m_card ? m_card->User() : nullptr;
      const LobbyUser* me = LocalUser();
      // Follows the player only if their table is -1 and they are in another lobby than the local
      // user.
      if (user && me && user->table == -1 && user->lobby != me->lobby) MoveToLobby(user->lobby);
      break;
    }
    case MSG_NEXT_TAB:
      m_version = 0;
      break;
    case gwPlayerPopup::MSG_REPORT:
    case gwPlayerPopup::MSG_MUTE:
    case gwPlayerPopup::MSG_KICK:
    case gwPlayerPopup::MSG_TOSS:
      // The offset from MSG_REPORT is added to REPORT, so these messages and the report dialog's
      // modes must stay in the same order with the same spacing.
      OpenReport((int)(message - gwPlayerPopup::MSG_REPORT) + gwReportPlayer::REPORT);
      break;
    default:
      break;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}
