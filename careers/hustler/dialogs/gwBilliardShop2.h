#pragma once
// The cue shop. In a money career it sells the catalogue's cues for their
// price less the owned cue's trade-in, paid from the wallet; outside a career
// it is the cue case's chooser: names only, and "Swap" puts the chosen cue in
// the player's slot.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiListBox;
class uiPicture;
class uiPictureButton;
struct UIPlayerInfo;

class gwBilliardShop2 : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1029;
  static constexpr int32_t ID_LEAVE = 2;
  static constexpr int32_t ID_BUY = 4;
  static constexpr int32_t ID_PAY = 6;
  static constexpr int32_t ID_PAY_LABEL = 43;
  static constexpr int32_t ID_TRADE_IN = 8;
  static constexpr int32_t ID_COST = 9;
  static constexpr int32_t ID_DESCRIPTION = 10;
  static constexpr int32_t ID_WALLET = 13;
  static constexpr int32_t ID_PICTURE = 15;
  static constexpr int32_t ID_PLAY = 24;
  static constexpr int32_t ID_BREAK = 26;
  static constexpr int32_t ID_JUMP = 28;
  static constexpr int32_t ID_LIST = 30;
  static constexpr int32_t ID_CATEGORY_TEXT = 33;
  static constexpr int32_t ID_LOGO = 34;
  static constexpr int32_t ID_CUE_CASE = 35;
  static constexpr int32_t ID_SHAFTS = 37;
  static constexpr int32_t kRequestPurchase = 512;
  // The frames whose id is 0: of the category text, the list, the cue's picture and its logo.
  enum Frame : int { FRAME_CATEGORY = 0, FRAME_LIST, FRAME_PICTURE, FRAME_LOGO, kFrameCount };

  explicit gwBilliardShop2(int category = 0) : m_initialCategory(category) {}
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  void OnInitDialog();
  int FillCueList();
  void ShowCueDetails(int index);
  void SelectCategory(int category);
  void OnPlayCue();
  void OnListSelChange();
  void OnListSelCancel();
  void OnOK();
  void OnPurchaseConfirmed(int answer);
  void OnCueCase();
  void OnMakerLink();

  uiListBox* List() const { return m_list; }
  int Category() const { return m_category; }
  int PriceToPay() const { return m_pay; }
  int ReferencePrice() const { return m_reference; }
  int SelectedCue() const;
  bool ButtonShown(int id) const;
  UIPlayerInfo* Player() const { return m_player; }
  const uiPicture* FramePicture(int frame) const {
    return frame >= 0 && frame < kFrameCount ? m_frames[frame] : nullptr;
  }

 private:
  void ShowMoneyPanels(bool show);
  void ShowWallet();
  void SetText(int id, const char* text);
  void SetMoney(int id, int amount);
  void RefillAndShowFirst();

  int m_initialCategory;
  UIPlayerInfo* m_player = nullptr;
  int m_pay = 0;
  std::vector<int> m_rows;  // catalogue index of each list row
  int m_category = 0;
  int m_gameCode = 2;
  int m_reference = 0;
  int m_row = 0;
  bool m_career = false;
  uiListBox* m_list = nullptr;
  uiPicture* m_picture = nullptr;
  uiPicture* m_logo = nullptr;
  uiPicture* m_frames[kFrameCount] = {};
};
