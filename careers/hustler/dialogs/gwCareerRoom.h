#pragma once
// A pool room of the money career: its players with rank, bet and spot, the
// selected player's portrait and biography, the player's rank and wallet.
// "OK" plays the selected player; "Leave Room" goes back to the map.
#include <cstdint>
#include <string>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiListBox;
class uiPicture;
class uiText;

class gwCareerRoom : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1003;
  static constexpr int32_t ID_PORTRAIT = 2;
  static constexpr int32_t ID_NAME_TITLE = 3;
  static constexpr int32_t ID_LIST = 4;
  static constexpr int32_t ID_SPOT = 5;
  static constexpr int32_t ID_RANK = 6;
  static constexpr int32_t ID_WALLET = 7;
  static constexpr int32_t ID_OK = 8;
  static constexpr int32_t ID_LEAVE = 9;
  static constexpr int32_t ID_BIOGRAPHY = 10;
  static constexpr int32_t ID_NICKNAME = 29;

  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  void OnInitDialog();
  void OnOK();
  void OnLeaveRoom();
  void OnSelChange();
  void OnSelCancel();
  // The list row of the current room's player at a position.
  static std::string FormatRow(int position);
  void ShowOpponent();
  void ShowWallet();

  uiListBox* List() const { return m_list; }
  // The portrait file shown ("" when none).
  const std::string& Portrait() const { return m_portrait; }
  const std::string& Background() const { return m_background; }
  static const char* BackgroundOf(int roomNumber);
  // A nickname that may name a portrait file: no separators, no "..", no control characters.
  static bool PortraitNameIsSafe(const std::string& name);

 private:
  uiListBox* m_list = nullptr;
  uiPicture* m_picture = nullptr;
  int m_row = -1;
  std::string m_portrait, m_background;
};
