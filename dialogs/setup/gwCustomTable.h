#pragma once
// How the table plays: a preset, the pocket size and five sliders, for one
// room and game type; edited before a quick game (or applied to the loaded
// table while a game runs), shown view-only from the in-game command.
#include <cstdint>
#include <string>

#include "dialogs/setup/SetupBuild.h"
#include "physics/table/TableSettings.h"
#include "ui/toolkit/uiDlg.h"

class geInput;
class geLang;
class gwQuickPlay2;
class uiPicture;
class uiText;
class uiTextList;

class gwCustomTable : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1027;
  enum Id : int32_t {
    ID_OK = 6,
    ID_CANCEL = 60,
    ID_RESET = 47,
    ID_RESET_TO = 44,
    ID_POCKET_SIZE = 49,
    ID_TABLE_SPEED = 48,
    ID_TABLE_SKID = 66,
    ID_RAIL_CUT = 50,
    ID_RAIL_SPEED = 51,
    ID_RAIL_GRAB = 68,
    ID_TITLE = 80,
    ID_INFO_TEXT = 63,
    ID_INFO_ICON = 65,
  };

  gwCustomTable(int room, int gameType, const TableSettings& table, bool viewOnly);
  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  void OnInitDialog();
  void ShowSettings();
  void ShowRowsForTable();
  void OnReset();
  void OnOK();
  void OnCancelButton();
  void OnPresetChange();

  // The table resolved for the room and game type.
  bool Resolved() const { return m_tableIndex >= 0; }
  int TableKind() const { return m_kind; }
  const TableSettings& Working() const { return m_working; }
  uiTextList* List(int id);
  bool RowShown(int listId);
  const char* InfoText() const;
  const std::string& InfoIcon() const { return m_infoIcon; }
  const char* Title() const;

 private:
  void Info(const char* icon, const char* text);
  int Resolve(TableSettings* resolved);
  bool TableMissing();

  gwQuickPlay2* m_opener = nullptr;
  int m_room;
  int m_gameType;
  int m_kind = 0;
  int m_tableIndex = -1;
  TableSettings m_working;
  TableSettings m_resolved;
  TableSettings m_snapshot;
  bool m_viewOnly;
  std::string m_infoIcon;
  const char* m_presetTexts[4] = {};
  uiText* m_infoText = nullptr;
  uiPicture* m_infoPicture = nullptr;
  uiText* m_title = nullptr;
  setup::Row m_resetTo, m_pocket, m_speed, m_skid, m_cut, m_railSpeed, m_grab;
};
