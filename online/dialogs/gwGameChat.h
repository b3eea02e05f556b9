#pragma once
// The chat panel along the bottom of the screen during an online game: the
// chat tabs over a message area on the left, the players of the current lobby
// on the right, and a player card beside the list for a clicked player. From
// the card the user starts a PM, reports, mutes, kicks or tosses a player and
// moves to a player's lobby; the lobby tab's list moves to another lobby.
// Modeless; it exists only while an online game runs.
#include <cstdint>
#include <memory>

#include "online/chat/Chat.h"
#include "ui/toolkit/uiDlg.h"

class ChatWindow;
class geInput;
class geLang;
class gwPlayerPopup;
class uiListBox;
struct LobbyTheme;
struct LobbyUser;

class gwGameChat : public uiDlg, public GameChatView {
 public:
  static constexpr int32_t kDialogId = 1044;
  enum : int32_t {
    ID_PLAYERS = 7,
    ID_LABEL = 8,
    ID_COUNT = 9,
    ID_DIVIDER = 10,
    ID_AREA = 11,
    ID_WEB_SITE = 17
  };
  static constexpr uint32_t MSG_NEXT_TAB = 1038;

  // showHints: the first opening in a run prints the help lines.
  explicit gwGameChat(bool showHints);
  ~gwGameChat() override;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);

  int LayoutChat(geRect* area, int gap) override;
  void HideCard() override;
  void RefreshPlayerList(const LobbyUser* users, int count);
  void RequestPM(const LobbyUser* user);
  void ApplyTheme(const LobbyTheme* theme);
  void ApplyFontSize();
  void LayoutControls();
  // The game procedure's toggle closes it.
  void Close();

  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void OnTick(uint32_t wParam, uint32_t time) override;
  void DisplayResize() override;
  bool OnPaint(const geRect* update, bool erase) override;
  uiWnd* ChildFromPoint(gePoint point) override;

  ChatWindow* GetChat() const { return m_chat.get(); }
  gwPlayerPopup* Card() const { return m_card; }
  uiListBox* Players() const { return m_list; }
  int CurrentLobby() const { return m_lobby; }
  const geRect& DialogRect() const { return m_rect; }
  float FontScale() const { return m_fontScale; }

 private:
  void OnInitDialog();
  void OpenCard(uint32_t point);
  void HideCardUnlessPointed();
  void OpenLink(uint32_t point);
  void MoveToLobby(int lobby);
  void OpenReport(int mode);
  bool CardIsMine(const LobbyUser* user) const;
  bool CardIsChild() const;

  bool m_showHints;
  uiWnd* m_area = nullptr;
  uiWnd* m_label = nullptr;
  uiWnd* m_count = nullptr;
  uiWnd* m_divider = nullptr;
  uiListBox* m_list = nullptr;
  uiWnd* m_web = nullptr;
  int m_version = 0;
  gwPlayerPopup* m_card = nullptr;
  int m_lobby = 0;
  std::unique_ptr<ChatWindow> m_chat;
  geRect m_rect{0, 0, 0, 0};
  int m_tabHeight = 0;
  float m_fontScale = 1.0f;
};

// The open in-game chat dialog, or null.
extern gwGameChat* g_GameChatDialog;
