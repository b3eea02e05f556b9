#pragma once
// The Key Mapping page: every assignable command with its key or mouse
// button. The user selects a command and presses the new key (a mouse button
// only after "Assign Mouse"). Changes stay in the command table's edit array
// until the settings dialog applies its pages; reserved keys are refused and
// a key given to several commands is reported and its rows marked red.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/frontend/settings/gwSettingsPage.h"

class uiListBox;

class gwKeyMap : public gwSettingsPage {
 public:
  static constexpr int kMaxRows = 103;

  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, gwSettings2* host);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;
  void Refresh();
  bool CheckKeys();
  void Apply() override;
  void Revert() override {}

  // A key or mouse code pressed on the list (the list's key notification).
  void OnKey(uint16_t code);
  void OnRowClicked();
  void OnAssignMouse();
  void OnSetDefaults();

  uiListBox* m_list = nullptr;
  uiWnd* m_panel = nullptr;
  uiWnd* m_assignMouse = nullptr;
  bool m_mouseAssign = false;
  uint8_t m_rowCommands[kMaxRows] = {};
  int m_rowCount = 0;
  // The row picture each row carries now (null: its normal strip), for the red marks.
  const char* RowPicture(int row) const {
    return row >= 0 && row < m_rowCount ? m_rowPictures[row] : nullptr;
  }

  static const char* StandardHelp();

 private:
  int32_t OnInitDialog();
  void FillRows(bool defaults);
  void FocusList();
  std::string RowText(int command) const;
  int RowOf(int command) const;
  std::vector<int> CommandsWithEditKey(uint16_t code) const;
  std::string MultipleText(const std::vector<int>& commands) const;
  void SetRowPicture(int row, const char* picture);

  const char* m_rowPictures[kMaxRows] = {};
};
