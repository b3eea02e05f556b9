#pragma once
// The careers' high scores: one row per career of the high-score table, in
// its order (most money first): nickname, game, difficulty and money.
#include <cstdint>
#include <string>
#include <vector>

#include "profiles/dialogs/CareerScoreFile.h"
#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiListBox;

class gwProfileMoneyList : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1054;
  static constexpr int32_t ID_CANCEL = 3;
  static constexpr int32_t ID_LIST = 17;

  gwProfileMoneyList() = default;
  // The table to show; without one the careers' file is read when the dialog opens.
  explicit gwProfileMoneyList(std::vector<CareerScoreEntry> entries)
      : m_entries(std::move(entries)), m_haveEntries(true) {}
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  virtual void OnInitDialog();
  virtual void OnOK();

  // "%s\t%s\t%s\t$%d": nickname, game, difficulty, money.
  static std::string RowText(const CareerScoreEntry& entry);
  uiListBox* List() const { return m_list; }

 private:
  std::vector<CareerScoreEntry> m_entries;
  bool m_haveEntries = false;
  uiListBox* m_list = nullptr;
};
