#pragma once
// The modal dialog through which the local user reports a player to the
// moderators, or a moderator mutes a player in the lobby, kicks one off the
// online system or tosses one out of a room: a reason and a duration handed,
// with the chat log, to the lobby client.
#include <cstdint>

#include "online/net/LobbyC.h"
#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;

class gwReportPlayer : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1049;
  enum Mode { REPORT = 1, MUTE = 2, KICK = 3, TOSS = 4 };
  enum : int32_t {
    ID_OK = 3,
    ID_CANCEL = 5,
    ID_BODY = 7,
    ID_TITLE = 8,
    ID_REASON = 40,
    ID_NAME = 42,
    ID_PLAYER_LABEL = 44,
    ID_TIME_LABEL = 48,
    ID_DURATIONS = 49,
    ID_DURATION_FRAME = 50,
    ID_REASON_LABEL = 51,
    ID_REASON_FRAME = 52,
  };
  static constexpr int kReasonMax = 128;
  static constexpr int kLogBytes = 16384;

  // The user's number, player id and name are copied: the lobby may replace its table while this is open.
  gwReportPlayer(const LobbyUser* user, int mode);
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  bool OnCancel() override;
  void OnOK();

  // The duration the chosen row gives, in seconds (a report: 0).
  int Duration() const;
  int Mode() const { return m_mode; }

 private:
  void OnInitDialog();
  void ReopenInput();

  int m_key = -1;
  uint16_t m_playerId = 0xFFFF;
  char m_name[32] = {};
  int m_mode;
  bool m_inputWasOpen = false;
};

// A room's information card: the room's name and seven lines of free text.
class gwRoomPopup : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1076;
  enum : int32_t { ID_NAME = 2, ID_DIVIDER = 15, ID_FIRST_TEXT = 31, ID_LAST_TEXT = 37 };
  static constexpr uint32_t MSG_LOST_FOCUS = 1031;

  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void ApplyFontSize();
  void SetScale(float scale);
  void ApplyTheme(const LobbyTheme* theme);
  // Fills the card from a room of the lobby's list (kept, not copied): its
  // players, play mode, game and location, table, shot clock, privacy and queue.
  void ShowRoomInfo(const LobbyRoom* room);
  const LobbyRoom* Room() const { return m_room; }

 private:
  const LobbyRoom* m_room = nullptr;
};
