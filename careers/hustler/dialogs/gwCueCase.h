#pragma once
// The cue case: the play cue, shaft, break cue and jump cue a player carries,
// each with picture, name, description and maker logo. In a money career it
// shows their values and buys them back (not the house cue nor the standard
// shaft); outside a career each panel's button opens the shop as a chooser.
#include <cstdint>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiPicture;
struct UIPlayerInfo;

class gwCueCase : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1047;
  static constexpr int32_t ID_OK = 4;
  static constexpr int32_t kRequestSell = 512;
  // Panels in the order they are refreshed.
  enum Panel : int { PANEL_PLAY = 0, PANEL_SHAFT = 1, PANEL_BREAK = 2, PANEL_JUMP = 3 };
  struct PanelIds {
    int32_t picture, logo, description, valueLabel, value, name, button;
  };
  static const PanelIds kPanels[4];

  explicit gwCueCase(bool fromShop = false) : m_fromShop(fromShop) {}
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  void OnInitDialog();
  void Refresh();
  void ShowPanel(int panel);
  void OnPanelButton(int panel);
  void OnSellConfirmed(int answer);
  void OnMakerLink(int panel);

  // What a sale brings: the price times 0.45 in single precision, cut toward zero.
  static int Offer(int price);
  // The slot a panel reads (the play panel reads the UK slot in the UK-cue games).
  int SlotOf(int panel) const;
  bool Shown(int32_t id) const;
  const char* Text(int32_t id) const;
  UIPlayerInfo* Player() const { return m_player; }
  // A panel's frame and title strip (their ids are 0).
  const uiPicture* Frame(int panel) const { return panel >= 0 && panel < 4 ? m_frames[panel] : nullptr; }
  const uiPicture* Title(int panel) const { return panel >= 0 && panel < 4 ? m_titles[panel] : nullptr; }

 private:
  void ShowCue(int panel, int index);
  void HidePanelCue(int panel, const char* description, bool hideButton);

  uiPicture* m_frames[4] = {};
  uiPicture* m_titles[4] = {};
  UIPlayerInfo* m_player = nullptr;
  int m_sellCategory = 0;
  bool m_career = false;
  bool m_fromShop;
  int m_gameCode = 2;
};
