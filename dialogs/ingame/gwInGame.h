#pragma once
// The in-game menu: every command available at the moment it opens, with the
// key bound to it, grouped by dividers. A child window of the status display,
// built afresh each time; choosing an item mostly posts the prompt its key
// would post, and every item closes the menu on the next frame.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;

class gwInGame : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1002;
  static constexpr int32_t kTitleId = 100;
  static constexpr int kResumeCode = 9;

  struct Item {
    std::string label;  // "name" or "name\tkey"
    bool hasKey = false;
    int code = 0;
    bool dividerBefore = false;
  };

  gwInGame() = default;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  void OnCommand(int id);
  void CloseWithResume();

  // The items of the menu for the situation now, in menu order.
  static std::vector<Item> BuildItems();
  // The label of a key command: its name, with "\t" and its key text (cut to 8
  // characters) when one can be made.
  static std::string MakeCommandLabel(int command, bool* hasKey);
  // The Verdana size index for a "Game Font Size" value, and its font name.
  static int FontIndex(int gameFontSize);
  static const char* FontName(int index);

  const std::vector<Item>& Items() const { return m_items; }
  const char* FontUsed() const { return FontName(m_fontIndex); }

 private:
  std::vector<Item> m_items;
  int m_fontIndex = 4;
};
