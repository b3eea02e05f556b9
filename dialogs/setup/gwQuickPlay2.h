/*
 * Declares the quick-play dialog and the state it gathers for a game. OnInitDialog restores the
 * last game into m_settings, m_table and m_slots and selects the matching rows. While the page is
 * open, NotifyMsg sends control messages to the On... handlers, and other dialogs hand back their
 * results through the answer methods. StartGame then combines the rows with that state into the
 * game request.
 */
#pragma once
// The quick-play set-up: a full-screen page of choices (play mode, location,
// game, table and its set-up, goals, training aids, recording, the two
// players and the computer's skill), restored from the last quick game, with
// the rules, custom table and player dialogs on top, and the game start.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/interface/GameSettings.h"
#include "dialogs/setup/GameSetup.h"
#include "dialogs/setup/SetupBuild.h"
#include "dialogs/setup/SetupLink.h"
#include "physics/table/TableSettings.h"
#include "ui/toolkit/uiDlg.h"

// Pointers are enough in this header, so the control classes need no includes here.
class geInput;
class geLang;
class uiComboBox;
class uiPicture;
class uiPictureButton;
class uiText;
class uiTextList;

class gwQuickPlay2 : public uiDlg {
 public:
  static constexpr int32_t kDialogId = 1007;
  // Messages of the dialogs opened from here.
  static constexpr uint32_t kMsgPlayerChanged = 1025;
  static constexpr uint32_t kMsgCustomTable = 1026;
  static constexpr uint32_t kMsgRules = 1027;
  static constexpr int32_t kPictureChanged = 999999;
  static constexpr int32_t kPlayerDeleted = 999998;

  // The numbers follow no pattern between the two player columns, so NotifyMsg maps the ids to
  // column 1 or 2 by explicit comparison.
  enum Id : int32_t {
    ID_OK = 21,
    ID_CANCEL = 19,
    ID_HELP_ICON = 22,
    ID_HELP_TEXT = 17,
    ID_PLAY_MODE = 50,
    ID_LOCATION = 9,
    ID_TABLE = 135,
    ID_MATCH_GOAL = 12,
    ID_TRAINING = 29,
    ID_RECORD = 106,
    ID_POINT_GOAL = 142,
    ID_TABLE_SETUP = 132,
    ID_PLAYER1 = 58,
    ID_PLAYER2 = 11,
    ID_SKILL = 74,
    ID_GAME = 145,
    ID_ADVANCED = 129,
    ID_CUSTOM = 131,
    ID_CREATE1 = 76,
    ID_EDIT1 = 96,
    ID_CREATE2 = 78,
    ID_EDIT2 = 98,
    ID_PICTURE1 = 91,
    ID_PICTURE2 = 93,
  };

  gwQuickPlay2();
  ~gwQuickPlay2() override;

  bool CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent);
  int32_t NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) override;

  void OnInitDialog();
  // Called from OnInitDialog between filling the fixed lists and selecting their rows.
  void GetLastPlayData();
  // True only if the checks pass and the game request is accepted; it does not close the dialog,
  // which is left to OnStart.
  bool StartGame();

  // ---- handlers
  void OnLocationSelChange();
  void OnGameSelChange();
  void OnGameFocus();
  void OnGameListFocusLost();
  void OnMatchGoalSelChange();
  void OnCancelButton();
  void OnStart();
  void OnTrainingSelChange();
  // step is true when the row was changed and false when it merely gained focus.
  void OnPlayModeSelChange(bool step);
  void OnRecordFocus();
  void OnAdvanced();
  void OnCustom();
  void OnTableSetupSelChange();
  void OnTableSetupFocus();
  void OnTableSelChange();
  void OnTableFocus();
  void OnPointGoalSelChange();
  // Players.
  void OnPlayer1SelChange();
  void OnPlayer1Focus();
  void OnPlayer2SelChange();
  void OnPlayer2Focus();
  void OnSkillSelChange();
  void OnSkillFocus();
  // list is the player column, 1 or 2, and not an index from zero.
  void OnCreatePlayer(int list);
  void OnEditPlayer(int list);
  // Answers of the dialogs opened from here (null: cancelled).
  void OnPlayerChanged(int list, int value);
  void OnCustomTableResult(const TableSettings* table);
  void OnRulesResult(const GameSettings* settings);

  // ---- operations
  void FillPlayerLists(bool refreshing);
  void SetPlayer1Picture();
  void SetPlayer2Picture();
  void FillGoalLists(int gameType);
  void ShowControlsForMode();
  void UpdateAdvancedMark();
  void UpdateTableSetup();
  bool ValidateOpponents();

  // ---- state, for the opener and the tests
  const GameSettings& Settings() const { return m_settings; }
  const TableSettings& Table() const { return m_table; }
  int SkillLevel() const { return m_skill; }
  int PlayerCount() const { return m_playerCount; }
  // Takes an index from 0 to 5 and does not check it.
  const SetupSlot& Slot(int i) const { return m_slots[i]; }
  const std::string& HelpIcon() const { return m_helpIcon; }
  // Gives an empty string, not null, when the text control does not exist.
  const char* HelpText();
  // The picture file a player column shows ("silhouette.tga" when none loads).
  const std::string& PictureFile(int list) const { return list == 1 ? m_picture1 : m_picture2; }
  uiTextList* List(int id);
  uiComboBox* GameCombo() const { return m_game; }
  int GameTypeOfRow(int row) const;
  // The room index of the Location row.
  int Location() const;

 private:
  void Help(const char* icon, const char* text, const char* folder = nullptr, const char* archive = nullptr);
  void SetStar(uiWnd* button, bool star);
  void ApplyHandicapCap();
  int ResolveTable(TableSettings* out) const;
  void ApplyPreset(int row, bool resetCloth);
  bool ShowPicture(uiPicture* picture, const char* file, bool playersFolder, std::string* shown);
  void EnsureDefaultPlayers();
  void LoadPlayerCache();
  void KeepPlayersApart(uiTextList* list, const uiTextList* other);
  int FindOpponent(const char* name) const;
  void Player2Help();
  const char* SelectedName(int id);

  // Holds the rules and handicap of the current game type; the values for other types stay in
  // QuickPlayMemory.
  GameSettings m_settings{};
  TableSettings m_table;
  // StartGame fills the first two slots only. Slots are packed from the front, so the first
  // m_playerCount of them are the ones that ValidateOpponents looks at.
  SetupSlot m_slots[6];
  int m_playerCount = 0;
  // The row of the Play Mode list, 0 to 3, from which StartGame derives the player count.
  int m_playMode = 0;
  // The row of the Skill Level list; for a restored opponent it is worked out from that opponent's
  // skill code.
  int m_skill = 0;
  std::vector<SetupPlayerRecord> m_players;
  bool m_playersLoaded = false;
  // Kept in the order of the Location rows, so Location() can be used as an index once it is
  // checked against the size.
  std::vector<SetupRoom> m_rooms;
  // One behind the Table rows, whose row 0 is the default table: row 3 is m_tables[2].
  std::vector<SetupTable> m_tables;
  std::string m_helpIcon;
  std::string m_picture1, m_picture2;
  std::string m_advancedCaption = "Advanced", m_customCaption = "Custom";

  // The control pointers stay null until CreateDlg runs, and one remains null if its control could
  // not be made.
  uiPicture* m_helpPicture = nullptr;
  uiText* m_helpText = nullptr;
  uiComboBox* m_game = nullptr;
  uiPictureButton* m_advanced = nullptr;
  uiPictureButton* m_custom = nullptr;
  // Indexed from zero, so column 1 of the page is element 0 here and in the two arrays that
  // follow.
  uiPictureButton* m_create[2] = {};
  uiPictureButton* m_edit[2] = {};
  uiPicture* m_pictures[2] = {};
  setup::Row m_playModeRow, m_locationRow, m_tableRow, m_matchGoalRow, m_trainingRow, m_recordRow,
      m_pointGoalRow, m_tableSetupRow, m_player1Row, m_player2Row, m_skillRow;
};
