#pragma once
// The chat's tab strip bound to the chat store: fixed "Lobby" and "Room" tabs
// (chat slots 0 and 1), then one closable tab per private-message chat (slots
// 2-9; each tab's value is its chat slot). Selecting a tab makes its chat the
// current one; the window also places the chat's message area and input line
// in its dialog, shows the PM notices, plays the PM sounds and pastes the
// clipboard into the input line. At most one is current (GetChatWindow).
//
// RoomTab is a strip for a list of rooms whose tabs also show a number.
#include <cstdint>
#include <vector>

#include "engine/display/geDisplayTypes.h"
#include "online/chat/Chat.h"
#include "online/dialogs/TabWindow.h"

struct LobbyUser;
class uiText;

class ChatWindow : public TabWindow, public ChatWindowView {
 public:
  enum CloseReason { CLOSED_BY_USER = 0, DISCONNECTED = 1, TIMED_OUT = 2 };
  static constexpr uint32_t kNoticeColour = 0xFFE0D000u;
  static constexpr uint32_t kOwnColour = 0xFFFFB90Fu;

  ChatWindow(uiDlg* owner, uiWnd* anchor, uiWnd* companion, int capacity, int maxCaption, int tabIdBase,
             int closeIdBase, int scrollId, int comboIdBase, int dropIdBase, int leftOffset);
  ~ChatWindow() override;

  void SelectNextTab() override;
  void SelectTab(int slot) override;

  void CreateChatTabs(uiDlg* owner, bool withLobby, bool withRoom, bool lobbyDropDown);
  // chatSlot -1 opens a new PM chat in the first free slot. False when
  // nothing was added (the strip full: an error box; no free chat slot).
  bool AddChatTab(const char* caption, uint16_t playerId, int key, int linkId, int chatSlot,
                  bool lobbyDropDown = false);
  bool CloseChatTab(int slot, int reason);
  void OpenPM(const char* name, uint16_t playerId, int key, int linkId, bool select, bool quiet);
  bool SelectExistingPM(const char* name, uint16_t playerId, int key, int linkId);
  void RequestPM(const LobbyUser* user);
  void RequestPMByName(const char* name);
  void OnPMDisconnected(int chatSlot);
  void AlertChatTab(int chatSlot);
  void AlertGameTab(bool flag);
  void FillRoomList(int count);
  void SetRoomSelection(int row);
  void OnKey(uint32_t code);
  void LayoutChatArea(bool displayTransform);
  // The in-game layout: the chat block at the bottom of the main window.
  // area (left, top, right, bottom) loses the block's height; dialog gets the
  // dialog's rectangle (tabs included). Answers the tab height.
  int LayoutChatBox(geRect* area, int playerListWidth, geRect* dialog);
  void PaintChat();
  void PasteClipboardToChat() override;
  void SetMessageAreaColor(uint32_t colour);
  void SetInputColor(uint32_t colour);
  void SetInputIndent(int pixels);
  void CloseAllPMs();

  uint32_t MessageAreaColor() const { return m_messageBackground; }
  // The tab position whose value is the chat slot, -1 none.
  int TabOfChat(int chatSlot) const;

 private:
  void TakeChat(int chatSlot);
  void PushColours() const;

  uiWnd* m_companion;
  uint32_t m_inputBackground = 0xFF280000u;
  uint32_t m_messageBackground = 0xFF000000u;
  uint32_t m_inputRule = 0xFFC6AC4Du;
  uint32_t m_messageRule = 0xFF000000u;
  int m_inputIndent = 5;
};

ChatWindow* GetChatWindow();

// The interface sounds: 0 "pm_close.wav", 1 "pm_announce.wav", 2
// "system_l2.wav", 3 "system_l3.wav", each at volume 100, through the chat
// sounds' volume; other indices do nothing.
void PlayUISound(int index);
// Whether the first chat window loaded them (they stay for the run).
bool InterfaceSoundsLoaded();

class RoomTab : public TabWindow {
 public:
  RoomTab(uiDlg* owner, uiWnd* anchor, int capacity, int maxCaption, int tabIdBase, int closeIdBase,
          int scrollId, int dropIdBase, uint32_t style);
  ~RoomTab() override;
  void LayoutTabs() override;
  void SetTabFont(const char* font) override;
  void SetTabNumber(int slot, int number);
  void SetTabLook(int slot, bool alert);
  uiText* CountText(int slot) const {
    return slot >= 0 && slot < (int)m_counts.size() ? m_counts[slot] : nullptr;
  }

 private:
  std::vector<uiText*> m_counts;
};
