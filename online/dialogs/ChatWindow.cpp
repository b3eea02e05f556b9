/*
 * Ties the tab strip of a dialog to the chat store: a tab carries the number of its chat as its
 * value, and choosing, opening or closing a tab acts on the store through that number. Three
 * indices must be kept apart: the slot, a position on the visible strip; the tab, which SlotToTab
 * finds for a slot on a scrolled strip; and the chat slot in the store. Most work goes to the
 * store's current chat, so a chat is selected before it is set up or laid out. Layout measures the
 * dialog's windows and hands the store pixel areas. The room tabs at the end add a count to each
 * slot.
 */
#include "online/dialogs/ChatWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/interface/IFMessageBox.h"
#include "engine/display/geDisplay.h"
#include "engine/log/geMessageLogger.h"
#include "online/dialogs/ChatDialogsLink.h"
#include "online/net/LobbyC.h"
#include "ui/toolkit/uiComboBox.h"
#include "ui/toolkit/uiConstants.h"
#include "ui/toolkit/uiDlg.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"

namespace {

// The window built last; a later one replaces an earlier one without ending it.
ChatWindow* g_ChatWindow = nullptr;

// The position in this table is the index that PlayUISound takes; PM closing uses 0 and PM opening
// 1.
const char* const kSoundFiles[4] = {"pm_close.wav", "pm_announce.wav", "system_l2.wav", "system_l3.wav"};
int g_soundSlots[4] = {-1, -1, -1, -1};
bool g_soundsLoaded = false;

void LoadInterfaceSounds() {
  if (g_soundsLoaded) return;
  // Set before the loading, so sounds that failed are not tried again with the next window. Their
  // slots stay at -1 and they are skipped when played.
  g_soundsLoaded = true;
  for (int i = 0; i < 4; ++i) g_soundSlots[i] = links::ChatDialogs().LoadInterfaceSound(kSoundFiles[i]);
}

LobbyC* Lobby() { return GetChatHost().Lobby(); }

void Notice(const char* format, const char* name, bool everyChat,
            uint32_t colour = ChatWindow::kNoticeColour) {
  char text[512];
  // The format must hold exactly one %s. The name is cut to 255 bytes, which leaves room in the
  // 512 for the words around it.
  std::snprintf(text, sizeof text, format, std::string(name ? name : "").substr(0, 255).c_str());
  if (everyChat)
    AddMessageToAllChats("Lobby", text, colour);
  else if (g_CurrentChat)
    g_CurrentChat->AddMessage("Lobby", text, colour, false);
}

}  // namespace

bool InterfaceSoundsLoaded() { return g_soundsLoaded; }

// An index outside 0-3 or a sound that did not load is passed over. These sounds use the chat
// volume, while the PM sounds below use the interface volume.
void PlayUISound(int index) {
  if (index < 0 || index > 3 || g_soundSlots[index] < 0) return;
  links::ChatDialogs().PlaySound(g_soundSlots[index], 100, true);
}

ChatWindow* GetChatWindow() { return g_ChatWindow; }

ChatWindow::ChatWindow(uiDlg* owner, uiWnd* anchor, uiWnd* companion, int capacity, int maxCaption,
                       int tabIdBase, int closeIdBase, int scrollId, int comboIdBase, int dropIdBase,
                       int leftOffset)
    : TabWindow(owner, anchor, capacity, maxCaption, tabIdBase, closeIdBase, scrollId, comboIdBase,
                dropIdBase, 0, leftOffset),
      m_companion(companion) {
  LoadInterfaceSounds();
  g_ChatWindow = this;
  g_ChatWindowView = this;
}

ChatWindow::~ChatWindow() {
  // A newer window may have registered since, and its registration must survive the end of this
  // one.
  if (g_ChatWindow == this) g_ChatWindow = nullptr;
  if (g_ChatWindowView == this) g_ChatWindowView = nullptr;
}

// Makes the chat current and sets it up for this window. The selection comes first because the
// last step works on g_CurrentChat.
void ChatWindow::TakeChat(int chatSlot) {
  SelectChat(chatSlot);
  // At most 30 bytes of the name, so that it fits the 31-byte buffer with its terminator.
  if (LobbyC* lobby = Lobby())
    std::snprintf(g_ChatLocalName, sizeof g_ChatLocalName, "%.30s", lobby->localName.c_str());
  SetOwnChatColor(kOwnColour);
  // The companion is the window that the input line is drawn in; with one, the input stays open.
  if (g_CurrentChat) g_CurrentChat->SetKeepOpen(m_companion != nullptr);
}

void ChatWindow::CreateChatTabs(uiDlg* owner, bool withLobby, bool withRoom, bool lobbyDropDown) {
  (void)owner;
  // Set before any tab is added, since AddChatTab compares chat slots with it. With both fixed
  // tabs the count is 2, so chats 0 and 1 get no close button and PMs from 2 on do.
  SetFixedCount((withLobby ? 1 : 0) + (withRoom ? 1 : 0));
  // The room's tab is added before the lobby's. An added tab takes its chat, so the last one
  // added, a PM if there are some, ends as the current chat.
  if (withRoom) {
    AddChatTab("Room", 0xFFFD, -1, -1, 1);
    if (Chat* c = GetChatByIndex(1)) c->SetInputOpen(false);
  }
  if (withLobby) {
    AddChatTab("Lobby", 0xFFFD, -1, -1, 0, lobbyDropDown);
    if (Chat* c = GetChatByIndex(0)) c->SetInputOpen(false);
  }
  // PM chats live in the store and can outlast a window, so a new window gives them their tabs
  // again.
  for (int slot = 2; slot < CHAT_SLOTS; ++slot) {
    if (!GetChatByIndex(slot)) continue;
    const char* name = GetChatName(slot);
    AddChatTab(name && *name ? name : "Unknown", GetChatPlayerId(slot), GetChatKey(slot), GetChatLinkId(slot),
               slot);
  }
}

bool ChatWindow::AddChatTab(const char* caption, uint16_t playerId, int key, int linkId, int chatSlot,
                            bool lobbyDropDown) {
  // Tested before OpenChat, so that a full strip does not leave a new chat without a tab.
  if (TabCount() >= Capacity()) {
    IFMessageBox(nullptr, 0, "Error", "Max chat tabs in use, must delete a chat to start another PM", "OK",
                 nullptr, nullptr, false, false, 0, true, false, 1);
    return false;
  }
  bool closable = chatSlot >= FixedCount();
  // -1 asks for a new PM: the store picks the chat slot, or answers a negative number when it
  // cannot. Such a tab can be closed.
  if (chatSlot == -1) {
    chatSlot = OpenChat(-1, caption, playerId, key, linkId);
    if (chatSlot < 0) return false;
    closable = true;
  }
  if (!AddTab(caption, chatSlot, closable, chatSlot == 0 && lobbyDropDown, true)) return false;
  // A fixed tab whose chat does not exist (the lobby's, offline) changes no current chat.
  if (GetChatByIndex(chatSlot)) TakeChat(chatSlot);
  return true;
}

void ChatWindow::SelectTab(int slot) {
  TabWindow::SelectTab(slot);
  // No tab chosen: the current chat closes its input and hides, and its history is kept.
  if (slot < 0) {
    if (g_CurrentChat) {
      g_CurrentChat->SetInputOpen(false);
      g_CurrentChat->Hide(false);
    }
    return;
  }
  const int chatSlot = GetTabValue(slot);
  Chat* chat = GetChatByIndex(chatSlot);
  // A tab without a chat, such as the lobby's while offline, leaves the former chat current.
  if (!chat) return;
  SelectChat(chatSlot);
  chat->Show();
  // Without a companion window there is no place for an input line, so the input is not opened.
  if (m_companion) chat->SetInputOpen(true);
  SendChatSelected(chatSlot);
}

void ChatWindow::SelectNextTab() {
  TabWindow::SelectNextTab();
  // Sent after the strip has moved on, so the owner finds the new tab already current.
  if (Owner()) Owner()->NotifyMsg(1038, 0, 0);
}

// Searches all tabs, those scrolled out of view too. The answer -1 is below any fixed count, so
// the callers' test against FixedCount() rejects a missing tab and a fixed one together.
int ChatWindow::TabOfChat(int chatSlot) const {
  for (int t = 0; t < TabCount(); ++t)
    if (TabValueAt(t) == chatSlot) return t;
  return -1;
}

bool ChatWindow::CloseChatTab(int slot, int reason) {
  if (slot == -1) slot = CurrentSlot();
  if (slot < FixedCount() || slot >= Capacity()) return false;
  // Slot and tab are both checked, because they differ on a scrolled strip: slot 2 may be showing
  // tab 5, and it is tab 5 that has to go.
  const int tab = SlotToTab(slot);
  if (tab < FixedCount() || tab >= TabCount()) return false;
  const int chatSlot = GetTabValue(slot);
  if (chatSlot == 0 || chatSlot == 1) return false;
  // Copied while the tab still exists, since the notices below need the name.
  const std::string caption = Caption(tab);
  // The server is told just when the user closed the tab. After a disconnect or a timeout the chat
  // is closed without telling it.
  CloseChat(chatSlot, reason == CLOSED_BY_USER);
  // The chat slot is free from here on, so the tab must stop naming it before anything else looks
  // the tab up.
  SetTabValue(tab, -1);
  // Goes to all chats, because the one it concerns has just been closed.
  if (reason == DISCONNECTED) Notice("%s has disconnected the PM.", caption.c_str(), true);
  if (reason == TIMED_OUT) Notice("PM with %s has timed out.", caption.c_str(), true);
  // The tab the slot shows goes (on a scrolled strip, not the one at the slot's position).
  RemoveTab(tab);
  return true;
}

bool ChatWindow::SelectExistingPM(const char* name, uint16_t playerId, int key, int linkId) {
  (void)name, (void)linkId;
  // The partner is found by key. The player id passed in is then stored in the chat, replacing the
  // one it had.
  Chat* chat = FindPMChatByKey(key);
  if (!chat) return false;
  const int chatSlot = GetChatIndex(chat);
  // Any PM tab of the chat counts, scrolled out of view or not: a second chat
  // with the same partner would otherwise open beside the first.
  if (TabOfChat(chatSlot) < FixedCount()) return false;
  SetChatPlayerId(playerId, chatSlot);
  TakeChat(chatSlot);
  return true;
}

void ChatWindow::OpenPM(const char* name, uint16_t playerId, int key, int linkId, bool select, bool quiet) {
  // Both ways of getting the PM make it the current chat, so the former one is noted to be put
  // back when the PM is not to be selected.
  const int remembered = g_CurrentChatSlot;
  if (!SelectExistingPM(name, playerId, key, linkId)) AddChatTab(name, playerId, key, linkId, -1);
  if (select) {
    SelectTab(FixedCount());
  } else {
    // The PM stays in the background: its tab gets the alert look (2) and the former chat becomes
    // current again.
    SetTabState(FixedCount(), 2);
    ApplyTabStates();
    SelectChat(remembered);
  }
  if (!quiet && g_soundSlots[1] >= 0) links::ChatDialogs().PlaySound(g_soundSlots[1], 100, false);
  // Runs last, so that it lays out whichever chat ended up current.
  LayoutChatArea(false);
}

void ChatWindow::RequestPM(const LobbyUser* user) {
  LobbyC* lobby = Lobby();
  // A request to oneself, recognised by the session's own player id, is dropped without a notice.
  if (!user || !lobby || user->playerId == lobby->SessionId()) return;
  Notice("Sending PM request to %s.", user->name, false);
  lobby->RequestPM(user);
}

void ChatWindow::RequestPMByName(const char* name) {
  LobbyC* lobby = Lobby();
  if (!lobby) return;
  Notice("Sending PM request to %s.", name, false);
  const std::string answer = lobby->RequestPMByName(name);
  // An empty answer means there is nothing to report; other answers are shown as an error in the
  // current chat.
  if (!answer.empty() && g_CurrentChat)
    g_CurrentChat->AddMessage("Lobby", answer.c_str(), CHAT_ERROR_COLOUR, false);
}

// The partner has left. Unlike CloseChatTab this keeps the tab and its chat, so the conversation
// can still be read until the user closes it.
void ChatWindow::OnPMDisconnected(int chatSlot) {
  const int tab = TabOfChat(chatSlot);
  if (tab < FixedCount()) return;
  Notice("%s has disconnected the PM.", Caption(tab), true);
  MarkPMDisconnected(chatSlot);
  if (LobbyC* lobby = Lobby()) lobby->SelectChatLink(GetChatLinkId(chatSlot));
  if (g_soundSlots[0] >= 0) links::ChatDialogs().PlaySound(g_soundSlots[0], 100, false);
}

void ChatWindow::AlertChatTab(int chatSlot) {
  const int tab = TabOfChat(chatSlot);
  if (tab < 0 || IsCurrentChat(chatSlot)) return;
  // After a successful scroll the tab is on the strip, but its slot is not known, so the visible
  // slots behind the fixed ones are searched for it. If the strip cannot scroll there, the first
  // slot behind the fixed tabs carries the mark.
  if (ScrollToTab(tab)) {
    for (int s = FixedCount(); s < VisibleSlots(); ++s)
      if (SlotToTab(s) == tab) SetTabState(s, 2);
  } else {
    SetTabState(FixedCount(), 2);
  }
  ApplyTabStates();
  if (Anchor()) Anchor()->Invalidate(false);
}

void ChatWindow::AlertGameTab(bool flag) {
  if (!flag) return;
  if (!IsCurrentChat(1)) {
    // The game chat sits on a fixed tab, so the fixed slots are enough to search.
    for (int s = 0; s < FixedCount(); ++s)
      if (GetTabValue(s) == 1) SetTabState(s, 2);
    ApplyTabStates();
  }
  if (Anchor()) Anchor()->Invalidate(false);
}

void ChatWindow::FillRoomList(int count) {
  uiComboBox* combo = Capacity() > 0 ? Combo(0) : nullptr;
  if (!combo) return;
  // The rows are numbered from 1 while the selection counts from 0: row "3" has index 2, and the 0
  // below selects room 1.
  combo->ResetContent();
  for (int i = 1; i <= count; ++i) {
    char row[16];
    std::snprintf(row, sizeof row, "%d", i);
    combo->AddString(row);
  }
  combo->SetCurSel(0);
}

void ChatWindow::SetRoomSelection(int row) {
  if (uiComboBox* combo = Capacity() > 0 ? Combo(0) : nullptr) combo->SetCurSel(row);
}

void ChatWindow::OnKey(uint32_t code) {
  if (code == 0) return;
  // The mask keeps the key in the low eight bits and Ctrl (0x200) and drops the rest: 0x126 is
  // looked up as 0x26, while 0x226 stays as it is.
  const int command = links::ChatDialogs().FindCommand(code & 0x2FF);
  // Just commands 41 to 44 go on to the chat; other bound keys do nothing here but repaint the
  // anchor.
  if (command >= 41 && command <= 44 && g_CurrentChat) g_CurrentChat->DoKeyCommand(command);
  if (Anchor()) Anchor()->Invalidate(false);
}

// The colours belong to the store and are shared by all chats, so this window passes its own again
// at each layout and whenever one of them changes.
void ChatWindow::PushColours() const {
  SetChatColors(0, m_inputBackground, m_messageBackground, m_inputRule, m_messageRule);
}

void ChatWindow::LayoutChatArea(bool displayTransform) {
  // Needs a current chat and the anchor, so a caller has to select the chat first.
  if (!g_CurrentChat || !Anchor()) return;
  g_CurrentChat->Show();
  // The chat draws its lines under the same 2-D transform as the dialogs (the
  // scaled menus included), so its areas stay in the dialogs' pixels whether or
  // not the display scales them.
  (void)displayTransform;
  // The window's screen rectangle less its insets, with the left edge moved right by leftShift.
  // The companion uses 25 pixels of it.
  auto onScreen = [&](uiWnd* w, int leftShift) {
    const geRect& sr = w->GetScreenRect();
    const gePoint in = w->GetInsets();
    geRect r{sr.left + in.x, sr.top + in.y, sr.right - in.x, sr.bottom - in.y};
    r.left += leftShift;
    return r;
  };
  const geRect a = onScreen(Anchor(), 0);
  // An anchor of 100,50 to 500,350 with a frame inset of 2 gives x 102, y 51, width 397 and height
  // 296, so the message area runs to 499,347.
  const int i = Anchor()->GetFrameInset();
  const int mx = a.left + i, my = a.top + i - 1, mw = a.right - a.left - 2 * i + 1,
            mh = a.bottom - a.top - 2 * i;
  const geRect message{mx, my, mx + mw, my + mh};
  // At least 1, since the line height is a divisor below.
  const int L = std::max(1, GetChatLineHeight());
  geRect input{0, 0, 0, 0};
  if (m_companion) {
    const geRect c = onScreen(m_companion, 25);
    int x = c.left - 2, y = c.top + 2, w = c.right - c.left, h = c.bottom - c.top;
    // The height that one text line leaves over; half of it is taken off and the top moves down by
    // 0.4 of it. For a box from 100 to 130 and a line of 16, e is 14, h becomes 23 and y 107. The
    // check for the bottom then cuts h to 20, so the input ends at 127, 3 pixels above the edge.
    const int e = h - L;
    if (e > 0) {
      h -= e / 2;
      y += (int)(0.4 * e);
    }
    if (y < c.top + 1) y = c.top;
    if (y + h > c.bottom - 3) h = c.bottom - y - 3;
    input = {x, y, x + w, y + h};
  } else {
    // No companion, no input line: the input area stays empty and the input is closed.
    g_CurrentChat->SetInputOpen(false);
  }
  // The whole lines that fit the message area; a part of a line does not count.
  g_ChatMaxLines = mh / L;
  g_CurrentChat->SetAreas(&message, &input);
  SetChatInputIndent(m_inputIndent);
  g_ChatInputRuleShown = g_ChatMessageRuleShown = false;
  PushColours();
  g_CurrentChat->Relayout(false);
  // The areas, the colours and the line height are shared, so all chats are marked and not just
  // the current one.
  Chat::InvalidateAll();
}

// Places the chat as a strip along the bottom of the client area, sized by a number of lines and
// not by the dialog. It shortens the area by the lines' part and answers the height of the tabs.
int ChatWindow::LayoutChatBox(geRect* area, int playerListWidth, geRect* dialog) {
  const int L = std::max(1, GetChatLineHeight());
  int p = GetChatHost().GetPref(36);
  // Preference 36 is used as the number of lines; zero or less counts as one.
  if (p <= 0) p = 1;
  const int T =
      Capacity() > 0 && TabButton(0) ? TabButton(0)->GetRect().bottom - TabButton(0)->GetRect().top : 0;
  int W = 0, H = 0;
  links::ChatDialogs().GetClientArea(&W, &H);
  const int areaHeight = area ? area->bottom - area->top : H;
  // The chat may grow to half the area less two lines: 600 pixels and a line of 16 give 300 / 16 -
  // 2 = 16 lines. A small area gives 0 and not a negative count.
  g_ChatMaxLines = std::max(0, (areaHeight / 2) / L - 2);
  // With 4 lines of 16, b is 71. In a window 600 high with tabs of 20 the strip starts at 600 - 20
  // - 71 = 509, and the message area runs from 531 to 597, which is the four lines and 2 pixels.
  const int b = p * L + 7;
  if (area) area->bottom -= b;
  const geRect d{0, H - T - b, W, H};
  if (dialog) *dialog = d;
  const int y = d.top + T + 2;
  const geRect message{1, y, 1 + W - playerListWidth - 2, y + (H - d.top - T - 5)};
  const geRect input{1, y, 1 + W - playerListWidth - 2, y + L + 3};
  PushColours();
  if (g_CurrentChat) {
    g_CurrentChat->SetKeepOpen(false);
    g_CurrentChat->SetAreas(&message, &input);
  }
  return T;
}

void ChatWindow::PaintChat() {
  // These switches are shared with whatever else draws the chat, so they are turned off again
  // before each paint.
  g_ChatInputRuleShown = g_ChatMessageRuleShown = false;
  if (g_CurrentChat) g_CurrentChat->Redraw(true);
}

// Feeds the text to the chat one character at a time as if it were typed, so the limits and
// commands of the input line apply to it as well.
void ChatWindow::PasteClipboardToChat() {
  if (!g_CurrentChat) return;
  const std::string text = links::ChatDialogs().ClipboardText();
  if (text.empty()) return;
  geLogPrintf(g_MessageLogger, 0, 0, "KeyControl::PasteClipboardToChat");
  Chat* chat = g_CurrentChat;
  const bool keep = chat->KeepOpen();
  // Keeps the input open over the Enters inside the text, so that the lines after the first still
  // reach it.
  chat->SetKeepOpen(true);
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = (unsigned char)text[i];
    if (c == '\r' || c == '\n') {
      // A run of line breaks counts as one Enter: "\r\n" sends once, and blank lines between send
      // nothing.
      chat->OnChar(13);
      while (i < text.size() && (text[i] == '\r' || text[i] == '\n')) ++i;
      continue;
    }
    // One code point of the UTF-8 text (a stray byte stands for itself).
    uint32_t cp = c;
    // The number of bytes used up. C3 A9 gives (3 << 6) | 0x29 = 0xE9 with n = 2. The length tests
    // keep a sequence cut off by the end of the text from reading past it.
    int n = 1;
    if (c >= 0xF0 && i + 3 < text.size())
      cp = ((c & 7u) << 18) | ((text[i + 1] & 0x3Fu) << 12) | ((text[i + 2] & 0x3Fu) << 6) |
           (text[i + 3] & 0x3Fu),
      n = 4;
    else if (c >= 0xE0 && i + 2 < text.size())
      cp = ((c & 0xFu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3Fu), n = 3;
    else if (c >= 0xC0 && i + 1 < text.size())
      cp = ((c & 0x1Fu) << 6) | (text[i + 1] & 0x3Fu), n = 2;
    chat->OnChar(cp);
    i += (size_t)n;
  }
  // The send may have closed a PM tab's chat: restore only a chat that is still there.
  if (GetChatIndex(chat) >= 0) chat->SetKeepOpen(keep);
}

void ChatWindow::SetMessageAreaColor(uint32_t colour) {
  m_messageBackground = colour;
  PushColours();
}

void ChatWindow::SetInputColor(uint32_t colour) {
  m_inputBackground = colour;
  PushColours();
}

void ChatWindow::SetInputIndent(int pixels) {
  m_inputIndent = pixels;
  SetChatInputIndent(pixels);
}

// Closes the PM chats and tells the server of each. The tabs stay on the strip with the value -1,
// so the indices do not shift during the loop.
void ChatWindow::CloseAllPMs() {
  for (int t = FixedCount(); t < TabCount(); ++t) {
    const int chatSlot = TabValueAt(t);
    if (chatSlot >= 2) CloseChat(chatSlot, true);
    SetTabValue(t, -1);
  }
}

// ---- room tabs

RoomTab::RoomTab(uiDlg* owner, uiWnd* anchor, int capacity, int maxCaption, int tabIdBase, int closeIdBase,
                 int scrollId, int dropIdBase, uint32_t style)
    : TabWindow(owner, anchor, capacity, maxCaption, tabIdBase, closeIdBase, scrollId, 999999, dropIdBase,
                style, 0) {
  static const uint32_t kShades[5] = {0xFFFFFF, 0xE0E0E0, 0xD3D3D3, 0x7F7F7F, 0x3F3F3F};
  for (int s = 0; s < Capacity(); ++s) {
    uiText* t = nullptr;
    // Without an owner no controls are made, but null is still stored for each slot. The same goes
    // for a count that cannot be created, so m_counts[s] belongs to slot s throughout and its
    // users test for null.
    if (owner) {
      t = new uiText();
      const geRect layout{9568, 6869, 11552, 8746};
      if (!t->Create(owner->GetDisplay(), owner, &layout, "0", 1, 0x10000202, 0x20, s - 100, 0)) {
        geLogPrintf(g_MessageLogger, 0, 0, "RoomTab - cannot create count %d", s);
        t = nullptr;
      } else {
        t->SetTextColor(0xFFFFFFFF);
        t->SetBkColor(0xFFD3D3D3);
        t->SetShadowColor(0xFF000000);
        t->SetShadowOffset(15, 15);
        t->SetShadowMode(1);
        t->SetFrameColors(kShades);
        t->SetFontByName("Verdana10K0_AA", "art/ui", "res.ark");
        t->SetMargins(0, 0, 0, 0, 0);
      }
    }
    m_counts.push_back(t);
  }
}

// The counts belong to the owner dialog, as the tab controls do.
RoomTab::~RoomTab() = default;

void RoomTab::LayoutTabs() {
  // The base class has to place the buttons first, because the counts are lined up with them.
  TabWindow::LayoutTabs();
  if (m_counts.empty() || !m_counts[0]) return;
  const int w = m_counts[0]->GetRect().right - m_counts[0]->GetRect().left;
  for (int s = 0; s < Capacity(); ++s) {
    uiText* t = m_counts[s];
    uiPictureButton* tab = TabButton(s);
    if (!t || !tab) continue;
    const geRect r = tab->GetRect();
    // The count sits at the right of its tab with 15 pixels to spare: for a right edge at 300 and
    // a width of 40 it starts at 245. It keeps the width of the first count and takes the height
    // of the tab.
    t->MoveWindow(r.right - 15 - w, r.top, w, r.bottom - r.top, false);
  }
}

void RoomTab::SetTabFont(const char* font) {
  // Captions and counts are set together, so that both stay in one font.
  TabWindow::SetTabFont(font);
  for (uiText* t : m_counts)
    if (t) t->SetFontByName(font, "art/ui", "res.ark");
}

void RoomTab::SetTabNumber(int slot, int number) {
  if (slot < 0 || slot >= Capacity() || !m_counts[slot]) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d", number);
  m_counts[slot]->SetWindowText(text);
}

void RoomTab::SetTabLook(int slot, bool alert) {
  if (slot < 0 || slot >= Capacity() || !TabButton(slot)) return;
  // 2 is the alert look, 1 the current tab and 0 any other; an alert wins over being current. The
  // slot is turned into its tab first, since the strip may be scrolled.
  const int look = alert ? 2 : (SlotToTab(slot) == GetCurrentTab() ? 1 : 0);
  TabButton(slot)->SetCheck(look);
  TabButton(slot)->Invalidate(false);
}
