#pragma once
// The announcement of a room tournament: the room, the entry fee, the added
// purse and the field, the prizes by place, and "Yes" to enter or "No" to
// pass (both without the money put the player into the room).
#include <cstdint>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;

class gwMsgTourn : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1013;
  static constexpr int32_t ID_YES = 3;
  static constexpr int32_t ID_NO = 5;
  static constexpr int32_t ID_BODY = 7;
  static constexpr int32_t ID_TITLE = 8;
  // The payout lines 1st, 2nd, 3rd/4th and 5th-8th: amounts, labels, backgrounds.
  static constexpr int32_t kAmountIds[4] = {16, 17, 18, 19};
  static constexpr int32_t kLabelIds[4] = {21, 22, 23, 24};
  static constexpr int32_t kBackgroundIds[4] = {29, 30, 31, 32};

  explicit gwMsgTourn(int16_t roomNumber) : m_room(roomNumber) {}
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  // An amount of 0 or less hides its line.
  void SetContents(const char* title, const char* body, int first, int second, int third, int fifth);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void OnInitDialog();
  void OnYes();
  void OnNo();

  int16_t Room() const { return m_room; }
  const char* Title() const { return m_title; }
  const char* Body() const { return m_body; }

 private:
  // The room, with the tourney director's word when the fee could not be paid.
  void EnterRoom(bool broke);
  int16_t m_room;
  char m_title[256] = {};
  char m_body[256] = {};
};
