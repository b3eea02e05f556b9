// The quick-play dialog's choice rows: game, location, table and its set-up,
// goals with the handicap cap, training aids, play mode, and the rules and
// custom table dialogs.
#include <cstdio>
#include <cstring>

#include "dialogs/interface/IFGameTypes.h"
#include "dialogs/interface/IFMessageBox.h"
#include "dialogs/setup/QuickPlayMemory.h"
#include "dialogs/setup/QuickPlayTexts.h"
#include "dialogs/setup/TablePresets.h"
#include "dialogs/setup/gwCustomTable.h"
#include "dialogs/setup/gwGameRules.h"
#include "dialogs/setup/gwQuickPlay2.h"
#include "match/game/Game.h"
#include "physics/table/TableParameters.h"
#include "ui/toolkit/uiComboBox.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiTextList.h"

namespace {
// Prefers the dialog's own manager over the global one. Both may be null, so callers test the
// result before pushing.
uiDlgMan* Manager(uiDlg* d) { return d->m_manager ? d->m_manager : g_DlgMan; }
}  // namespace

// Refills both goal lists for a game type and selects the row whose value equals the goal now in
// m_settings, or row 0 when that goal is not offered. It does not change m_settings, so a caller
// switching games must read the goals back from the rows.
void gwQuickPlay2::FillGoalLists(int gameType) {
  char text[64];
  if (m_pointGoalRow.list) {
    m_pointGoalRow.list->ResetContent();
    int selected = 0;
    for (int i = 0, n = qp::PointGoalCount(gameType); i < n; ++i) {
      const int v = qp::PointGoalValue(gameType, i);
      qp::PointGoalText(v, text, sizeof(text));
      m_pointGoalRow.list->AddString(text);
      if (v == m_settings.pointGoal) selected = i;
    }
    m_pointGoalRow.list->SetCurSel(m_pointGoalRow.list->GetCount() ? selected : -1);
  }
  if (m_matchGoalRow.list) {
    m_matchGoalRow.list->ResetContent();
    int selected = 0;
    for (int i = 0, n = qp::MatchGoalCount(gameType); i < n; ++i) {
      const int v = qp::MatchGoalValue(gameType, i);
      qp::MatchGoalText(v, text, sizeof(text));
      m_matchGoalRow.list->AddString(text);
      // Type 13 starts on the first row whatever goal was held before.
      if (gameType != 13 && v == m_settings.matchGoal) selected = i;
    }
    m_matchGoalRow.list->SetCurSel(selected);
  }
  m_pointGoalRow.Show(m_playMode != 0 && qp::HasPointGoal(gameType));
}

// Keeps the handicap level below the goal it counts against: the match goal for type 1, the point
// goal for type 2. Other types have no cap.
void gwQuickPlay2::ApplyHandicapCap() {
  HandicapOptions& h = m_settings.handicap;
  int goal;
  if (h.type == 1)
    goal = m_settings.matchGoal;
  else if (h.type == 2)
    goal = m_settings.pointGoal;
  else
    return;
  // The unsigned comparison also catches negative levels. With a goal of 5, level 4 stays, level 5
  // becomes 4, and level -1 turns into a huge number and becomes 4 as well.
  const uint32_t level = (uint32_t)h.level;
  if (level >= (uint32_t)goal) h.level = goal - 1;
}

void gwQuickPlay2::OnMatchGoalSelChange() {
  const int t = m_settings.gameType;
  const int row = m_matchGoalRow.list ? m_matchGoalRow.list->GetCurSel() : 0;
  m_settings.matchGoal = qp::MatchGoalValue(t, row);
  char icon[64];
  if (t == 13) {
    Help("icons/MatchGoal1_Icon.tga",
         "One game played, high score wins match. Sudden death if tie after 10 frames.");
  } else {
    char text[96];
    qp::GoalIcon(m_settings.matchGoal, icon, sizeof(icon));
    std::snprintf(text, sizeof(text), IFText("First to win %d game/s wins match."), m_settings.matchGoal);
    Help(icon, text);
  }
  // Must follow the storing of the new goal. Lowering the match goal from 7 to 3 with a type 1
  // handicap at level 5 brings the level down to 2.
  ApplyHandicapCap();
}

void gwQuickPlay2::OnPointGoalSelChange() {
  const int t = m_settings.gameType;
  // A game without a point goal keeps the stored value, so nothing is overwritten while the row
  // has no meaning.
  if (!qp::HasPointGoal(t) || !m_pointGoalRow.list) return;
  m_settings.pointGoal = qp::PointGoalValue(t, m_pointGoalRow.list->GetCurSel());
  char icon[64], text[96];
  qp::GoalIcon(m_settings.pointGoal, icon, sizeof(icon));
  std::snprintf(text, sizeof(text), IFText("First to get %d points wins match."), m_settings.pointGoal);
  Help(icon, text);
  ApplyHandicapCap();
}

void gwQuickPlay2::OnTrainingSelChange() {
  const int row = m_trainingRow.list ? m_trainingRow.list->GetCurSel() : 0;
  if (row >= 0 && row < 4) Help(qp::kTrainingIcons[row], qp::kTrainingHelp[row]);
}

void gwQuickPlay2::OnRecordFocus() { Help("icons/Record_Icon.tga", qp::kRecordHelp); }

// With step false only the help is refreshed. With step true the mode is stored first, because
// both calls after it read m_playMode, and ShowControlsForMode has the last word on what is
// visible.
void gwQuickPlay2::OnPlayModeSelChange(bool step) {
  const int row = m_playModeRow.list ? m_playModeRow.list->GetCurSel() : 0;
  if (row >= 0 && row < 4) Help(qp::kPlayModeIcons[row], qp::kPlayModeHelp[row]);
  if (!step) return;
  m_playMode = row;
  FillPlayerLists(false);
  ShowControlsForMode();
}

void gwQuickPlay2::OnLocationSelChange() {
  const int room = Location();
  if (room < (int)m_rooms.size())
    Help(m_rooms[(size_t)room].iconFile.c_str(), m_rooms[(size_t)room].description.c_str(),
         m_rooms[(size_t)room].iconFolder.c_str(), m_rooms[(size_t)room].iconArchive.c_str());
}

void gwQuickPlay2::OnGameSelChange() {
  const int type = GameTypeOfRow(m_game ? m_game->GetCurSel() : -1);
  if (type < 0) return;
  // Runs while m_settings still holds the old goals, so that a goal the new game also offers stays
  // selected.
  FillGoalLists(type);
  m_settings.gameType = type;
  // Rules and handicap are remembered per game type in arrays of this size. A type beyond them
  // keeps the current rules and handicap.
  if (type < kQuickPlayGameTypes) {
    m_settings.rules = QuickPlayLast().rules[type];
    m_settings.handicap = QuickPlayLast().handicaps[type];
  }
  // Reads the goals back from the selected rows, since the old value may not exist in the new
  // game.
  if (qp::HasPointGoal(type) && m_pointGoalRow.list)
    m_settings.pointGoal = qp::PointGoalValue(type, m_pointGoalRow.list->GetCurSel());
  if (m_matchGoalRow.list) m_settings.matchGoal = qp::MatchGoalValue(type, m_matchGoalRow.list->GetCurSel());
  // Refreshing is set, so a change of game does not rebuild the human list of mode 2.
  FillPlayerLists(true);
  UpdateAdvancedMark();
}

void gwQuickPlay2::OnGameFocus() {
  if (!m_game) return;
  int row = m_game->GetCurSel();
  // While the list has a caret, the help follows the highlighted row rather than the chosen one.
  if (uiListBox* list = m_game->GetList())
    if (list->GetCaretIndex() >= 0) row = list->GetCaretIndex();
  const int type = GameTypeOfRow(row);
  if (type >= 0) Help(IFGetGameIcon(type), IFGetGameDescription(type));
}

void gwQuickPlay2::OnGameListFocusLost() {
  // Puts the caret back on the chosen row first; otherwise OnGameFocus would describe the game
  // last highlighted.
  if (m_game && m_game->GetList()) m_game->GetList()->SetCaretIndex(m_game->GetCurSel());
  OnGameFocus();
}

// Turns everything on and then hides what the mode does not use, so the result does not depend on
// the mode shown before. The point goal row is the exception, as it also depends on the game type.
// A control hidden for a mode must therefore be in the lists shown first, or it would not come
// back.
void gwQuickPlay2::ShowControlsForMode() {
  for (setup::Row* r :
       {&m_matchGoalRow, &m_tableSetupRow, &m_trainingRow, &m_recordRow, &m_player2Row, &m_skillRow})
    r->Show(true);
  for (uiWnd* w : {(uiWnd*)m_pictures[1], (uiWnd*)m_create[1], (uiWnd*)m_edit[1], (uiWnd*)m_advanced})
    setup::Show(w, true);
  m_pointGoalRow.Show(qp::HasPointGoal(m_settings.gameType));
  auto hidePlayer2 = [&]() {
    m_player2Row.Show(false);
    for (uiWnd* w : {(uiWnd*)m_pictures[1], (uiWnd*)m_create[1], (uiWnd*)m_edit[1]}) setup::Show(w, false);
  };
  switch (m_playMode) {
    case 0:
      for (setup::Row* r : {&m_matchGoalRow, &m_trainingRow, &m_recordRow, &m_pointGoalRow, &m_skillRow})
        r->Show(false);
      hidePlayer2();
      setup::Show(m_advanced, false);
      break;
    case 1:
      hidePlayer2();
      m_skillRow.Show(false);
      break;
    case 2:
      m_skillRow.Show(false);
      break;
    // The second column stays for the computer opponent, but its create and edit buttons go
    // because they act on human players.
    default:
      setup::Show(m_create[1], false);
      setup::Show(m_edit[1], false);
  }
}

// Adds or removes the mark without stacking it: "Rules" becomes "Rules  *", and a second call with
// star set leaves that as it is. Removal cuts the caption from the mark to its end.
void gwQuickPlay2::SetStar(uiWnd* button, bool star) {
  if (!button) return;
  std::string caption = button->GetCaption();
  const size_t at = caption.find("  *");
  if (star && at == std::string::npos)
    caption += "  *";
  else if (!star && at != std::string::npos)
    caption.erase(at);
  button->SetWindowText(caption.c_str());
}

// Decides whether the rules button carries the star. A running game is asked whether the options
// are its defaults; without one they are compared with a freshly reset QuickPlayMemory. A handicap
// earns the star even with default rules.
void gwQuickPlay2::UpdateAdvancedMark() {
  bool isDefault = true;
  if (g_Game) {
    const GameRuleOptions o{m_settings.rules.breakOrder, m_settings.rules.callShot,
                            m_settings.rules.threeFouls, m_settings.rules.firstBreak,
                            m_settings.rules.gameFlags};
    isDefault = g_Game->IsDefaultRuleOptions(m_settings.gameType, o, 0);
  } else {
    QuickPlayMemory defaults;
    defaults.Reset();
    // A type outside the remembered range is compared with the defaults of entry 0, which keeps
    // the index inside the array.
    const int t =
        m_settings.gameType >= 0 && m_settings.gameType < kQuickPlayGameTypes ? m_settings.gameType : 0;
    isDefault = std::memcmp(&defaults.rules[t], &m_settings.rules, sizeof(RuleOptions)) == 0;
  }
  SetStar(m_advanced, !isDefault || m_settings.handicap.type != 0);
}

int gwQuickPlay2::ResolveTable(TableSettings* out) const {
  int kind = 0;
  return setup::ResolveTable(Location(), m_settings.gameType, m_table, out, &kind);
}

// Takes the three presets, rows 0 to 2; the custom row is ignored.
void gwQuickPlay2::ApplyPreset(int row, bool resetCloth) {
  if (row < 0 || row > 2) return;
  // Has to happen before the resolve, whose cloth is the one stored with the preset. If the
  // resolve fails, the cloth stays at -1 and the rest of the choice is unchanged.
  if (resetCloth) m_table.cloth = -1;
  TableSettings resolved;
  int kind = 0;
  if (setup::ResolveTable(Location(), m_settings.gameType, m_table, &resolved, &kind) < 0) return;
  SetTableChoice(&m_table, row, kind, resolved.cloth);
}

// Recomputes the presets before reading tableChoice. A choice outside 0 to 3 counts as custom,
// which selects row 3 and stars the custom button.
void gwQuickPlay2::UpdateTableSetup() {
  setup::ComputePresets(&m_table, Location(), m_settings.gameType);
  const int choice = m_table.tableChoice >= 0 && m_table.tableChoice <= 3 ? m_table.tableChoice : 3;
  if (m_tableSetupRow.list) m_tableSetupRow.list->SetCurSel(choice);
  SetStar(m_custom, choice == 3);
}

void gwQuickPlay2::OnTableSetupFocus() {
  const int row = m_tableSetupRow.list ? m_tableSetupRow.list->GetCurSel() : 0;
  if (row >= 0 && row < 4) Help(qp::kTableSetupIcons[row], qp::TableSetupHelp(m_settings.gameType, row));
}

void gwQuickPlay2::OnTableSetupSelChange() {
  if (!m_tableSetupRow.list) return;
  // Row 3 only reflects custom values and ApplyPreset would ignore it, so stepping onto it falls
  // back to row 2.
  if (m_tableSetupRow.list->GetCurSel() == 3) m_tableSetupRow.list->SetCurSel(2);
  const int row = m_tableSetupRow.list->GetCurSel();
  OnTableSetupFocus();
  ApplyPreset(row, true);
  UpdateTableSetup();
}

// Row 0 stands for the default table and row n for m_tables[n - 1], so row 3 reads entry 2.
void gwQuickPlay2::OnTableSelChange() {
  const int row = m_tableRow.list ? m_tableRow.list->GetCurSel() : 0;
  if (row > 0 && row <= (int)m_tables.size()) {
    const SetupTable& t = m_tables[(size_t)row - 1];
    m_table.SetName(t.name.c_str());
    Help(t.iconFile.c_str(), t.description.c_str(), t.iconFolder.c_str(), t.iconArchive.c_str());
    return;
  }
  m_table.SetName("DefaultTable");
  TableSettings resolved;
  // Resolves blank settings only to find which table this location and game lead to, for the help
  // text and icon. The stored choice remains "DefaultTable", so it can resolve differently once
  // the location or game changes.
  const int index = setup::ResolveTable(Location(), m_settings.gameType, TableSettings(), &resolved, nullptr);
  std::string text = IFText(qp::kDefaultTableHelp);
  text += index >= 0 ? resolved.tableName : "";
  const SetupTable* t = index >= 0 && index < (int)m_tables.size() ? &m_tables[(size_t)index] : nullptr;
  Help(t ? t->iconFile.c_str() : "", text.c_str(), t ? t->iconFolder.c_str() : nullptr,
       t ? t->iconArchive.c_str() : nullptr);
}

void gwQuickPlay2::OnTableFocus() { OnTableSelChange(); }

void gwQuickPlay2::OnAdvanced() {
  // SelectedName reuses one buffer, so each name is copied before the next call. The dialog
  // receives a pointer to the first name, with the second starting 128 bytes later.
  char names[2][128] = {};
  std::snprintf(names[0], sizeof(names[0]), "%s", SelectedName(ID_PLAYER1));
  std::snprintf(names[1], sizeof(names[1]), "%s", SelectedName(ID_PLAYER2));
  const bool two = m_playMode == 2 || m_playMode == 3;
  auto* rules = new gwGameRules(m_settings, two ? 2 : 1, &names[0][0], two, false);
  if (!rules->CreateDlg(GetDisplay(), m_input, m_lang, this)) {
    delete rules;
    return;
  }
  if (uiDlgMan* man = Manager(this)) {
    man->Push(rules, 0);
  } else {
    delete rules;
  }
}

// A null pointer keeps the current settings; the star is refreshed either way.
void gwQuickPlay2::OnRulesResult(const GameSettings* settings) {
  if (settings) m_settings = *settings;
  UpdateAdvancedMark();
}

void gwQuickPlay2::OnCustom() {
  // The custom dialog opens only for a table that passes validation for this game type.
  if (!IFValidateTable(m_table.tableName, m_settings.gameType)) return;
  auto* custom = new gwCustomTable(Location(), m_settings.gameType, m_table, false);
  if (!custom->CreateDlg(GetDisplay(), m_input, m_lang, this)) {
    delete custom;
    return;
  }
  if (uiDlgMan* man = Manager(this)) {
    man->Push(custom, 0);
  } else {
    delete custom;
  }
}

void gwQuickPlay2::OnCustomTableResult(const TableSettings* table) {
  // Null keeps the current table. Otherwise the fields are taken over one by one, and anything
  // else in m_table stays.
  if (table) {
    m_table.SetName(table->tableName);
    m_table.tableChoice = table->tableChoice;
    m_table.cloth = table->cloth;
    m_table.tableSpeed = table->tableSpeed;
    m_table.cushionSpeed = table->cushionSpeed;
    m_table.pocketWidth = table->pocketWidth;
    m_table.cushionCut = table->cushionCut;
    m_table.cushionGrab = table->cushionGrab;
    m_table.slip = table->slip;
  }
  UpdateTableSetup();
  // Comes after UpdateTableSetup, which may move the row that this help describes.
  OnTableSetupFocus();
}
