#pragma once
// Loads a saved online match while the user is in an online room: checks that
// the file is the user's, of the room's event and of the players present,
// gives the match players their online identities by the session's user ids
// and sends the state to the room. The session is never connected in this build.
#include <cstdint>
#include <string>
#include <vector>

#include "profiles/dialogs/ProfileDialogsLink.h"
#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiListBox;
class uiPictureButton;
class uiText;

class gwLoadOnline : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1041;
  static constexpr int32_t ID_LOAD = 3;
  static constexpr int32_t ID_CANCEL = 5;
  static constexpr int32_t ID_FILES = 19;
  static constexpr int32_t ID_ERROR = 21;
  static constexpr int32_t ID_PLAYERS = 24;
  static constexpr int32_t ID_SORT = 26;
  static constexpr int32_t ID_RENAME = 27;
  static constexpr int32_t ID_DELETE = 28;
  static constexpr int32_t kRequestRename = 512;
  static constexpr int32_t kRequestDelete = 513;
  static constexpr uint32_t kRoomInterval = 10000;

  gwLoadOnline();
  ~gwLoadOnline() override;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void OnTick(uint32_t wParam, uint32_t time) override;

  virtual void OnInitDialog();
  virtual void OnOK();
  void FillList(const char* select);
  void OnRename();
  void OnDelete();
  void OnDeleteConfirmed(int result);

  // The room client's list of users; reaches the open dialog, if any.
  static void RoomListCallback(int count, const OnlineRoomUser* users);
  static gwLoadOnline* Current();

  const char* ErrorText() const;
  bool ErrorShown() const;
  uiListBox* Files() const { return m_files; }
  uiListBox* Players() const { return m_players; }

 private:
  void ShowError(const std::string& text);

  uiListBox* m_files = nullptr;
  uiListBox* m_players = nullptr;
  uiPictureButton* m_sort = nullptr;
  uiText* m_error = nullptr;
  std::vector<OnlineRoomUser> m_room;
  uint32_t m_lastRequest = 0;
  bool m_requested = false;
  char m_pending[260] = {};
};
