#pragma once
// The career statistics of the loaded profile's player on one full-screen
// page: name, game and difficulty, money and rank, the common figures, the
// cues, and the game panel with the tournament rows and the rows of the game
// type. Computed once when it opens; it changes nothing.
#include <cstdint>

#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class uiText;
class uiPicture;
struct UIPlayerInfo;

class gwProfileStats : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1012;
  static constexpr int32_t ID_OK = 12;
  static constexpr int32_t kRows = 15;
  static constexpr int32_t LabelId(int row) { return 75 + row; }
  static constexpr int32_t ValueId(int row) { return 119 + row; }
  static constexpr int32_t DividerId(int row) { return 90 + row; }

  gwProfileStats() = default;
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  virtual void OnInitDialog();
  virtual void OnOK();
  void FillCommonStats(const UIPlayerInfo& record, int gameCode);
  void FillTournamentStats(const UIPlayerInfo& record, int gameCode);
  void FillPage(const UIPlayerInfo& record, int gameCode);

  // The text of a control by id ("" when there is none).
  const char* TextOf(int32_t id);
  bool IsShown(int32_t id);

 private:
  void Set(uiText* text, const char* value);
  void FillCues(const UIPlayerInfo& record, int gameCode);

  uiText* m_name = nullptr;
  uiText* m_game = nullptr;
  uiText* m_difficulty = nullptr;
  uiText* m_money = nullptr;
  uiText* m_rank = nullptr;
  uiText* m_common[5] = {};
  uiText* m_cues[4] = {};
  uiText* m_title = nullptr;
  uiText* m_label[kRows + 1] = {};
  uiText* m_value[kRows + 1] = {};
  uiPicture* m_divider[kRows + 1] = {};
};
