// The quick-play dialog's window, its opening and restoring, and the start.
#include "dialogs/setup/gwQuickPlay2.h"

#include <cstdio>
#include <cstring>

#include "dialogs/interface/IFGameTypes.h"
#include "dialogs/interface/IFMessageBox.h"
#include "dialogs/setup/QuickPlayMemory.h"
#include "dialogs/setup/QuickPlayTexts.h"
#include "engine/log/geMessageLogger.h"
#include "match/game/Game.h"
#include "ui/toolkit/uiComboBox.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPicture.h"
#include "ui/toolkit/uiPictureButton.h"
#include "ui/toolkit/uiText.h"
#include "ui/toolkit/uiTextList.h"

using setup::Make;
using setup::MakeButton;
using setup::MakeRow;

gwQuickPlay2::gwQuickPlay2() = default;
gwQuickPlay2::~gwQuickPlay2() = default;

// Only a failed main window ends the construction at once. A control that cannot be made is noted
// in ok while the rest are still built, and the caller learns of it from the final return value.
// The handlers therefore test their control pointers before use.
bool gwQuickPlay2::CreateDlg(geDisplay* display, geInput* input, geLang* lang, uiDlg* parent) {
  (void)parent;  // a top-level window of the manager
  if (!Create(display, nullptr, &setup::kFullScreen, "Dialog", UI_TYPE_DIALOG, 0x10000800, 0x200000,
              kDialogId, 0))
    return false;
  SetInputObjects(input, lang);
  SetFontByName("Verdana11K0_AA", setup::kArtFolder, setup::kArtArchive);
  SetBitmap("Hawgpen03.tga", setup::kArtFolder, setup::kArtArchive, 0);
  bool ok = true;
  // Once ok is false it stays false. Taking const void* lets one lambda check pointers of
  // different control classes.
  auto need = [&](const void* w) { ok = ok && w != nullptr; };
  uiPictureButton* okButton = MakeButton(display, this, ID_OK, "OK", {51296, 58496, 59552, 62506},
                                         "Glassy_Button.tga", "Times New Roman20K0_AA", 0x10010849, 0x300000);
  uiPictureButton* cancel = MakeButton(display, this, ID_CANCEL, "Cancel", {31328, 58496, 39584, 62506},
                                       "Glassy_Button.tga", "Times New Roman20K0_AA");
  need(okButton), need(cancel);
  need(Make<uiPicture>(display, this, UI_TYPE_PICTURE, {32, 6528, 65568, 8064}, 116, "", nullptr,
                       "HeaderDivider.tga", 0x10000B11));
  need(Make<uiPicture>(display, this, UI_TYPE_PICTURE, {17312, 128, 65440, 7296}, 115, "", nullptr,
                       "HeaderBG.tga", 0x10000B11));
  need(Make<uiPicture>(display, this, UI_TYPE_PICTURE, {2528, 1920, 11680, 7893}, 0, "", nullptr,
                       "HeaderLogo.tga", 0x10000B11));
  need(Make<uiPicture>(display, this, UI_TYPE_PICTURE, {49632, 3370, 64288, 8490}, 0, "", nullptr,
                       "QuickPlay_Title.tga", 0x10000B11));
  need(Make<uiPicture>(display, this, UI_TYPE_PICTURE, {26144, 41258, 64288, 57130}, 0, "", nullptr,
                       "Information_Window.tga", 0x10000B11));
  uiText* heading = Make<uiText>(display, this, UI_TYPE_TEXT, {26592, 41514, 33632, 43306}, 0, "Information",
                                 "Verdana11K0_AA", nullptr, UI_WS_VISIBLE, UI_WSX_NOBACKGROUND);
  need(heading);
  if (heading) heading->SetTextColor(0xFF7EE477);
  // Its style lacks the 0x10000000 bit that the other pictures here carry; Help shows the picture
  // when there is something to explain.
  m_helpPicture = Make<uiPicture>(display, this, UI_TYPE_PICTURE, {27744, 44757, 34528, 55594}, ID_HELP_ICON,
                                  "", nullptr, "Computer_Icon.tga", 0x00000B11);
  m_helpText = Make<uiText>(display, this, UI_TYPE_TEXT, {38048, 44330, 63648, 56277}, ID_HELP_TEXT, "help",
                            "Verdana11K0_AA", nullptr, 0x10000001, UI_WSX_NOBACKGROUND);
  need(m_helpPicture), need(m_helpText);

  m_playModeRow = MakeRow(display, this, "Play Mode", 0, 0, ID_PLAY_MODE, {1184, 13696, 21536, 16341});
  m_locationRow = MakeRow(display, this, "Location", 0, 0, ID_LOCATION, {1184, 20437, 21536, 23082});
  m_tableRow = MakeRow(display, this, "Table", 137, 136, ID_TABLE, {1184, 33920, 21536, 36565});
  m_matchGoalRow = MakeRow(display, this, "Match Goal", 117, 82, ID_MATCH_GOAL, {1184, 40661, 21536, 43306});
  m_trainingRow = MakeRow(display, this, "Training Aids", 83, 84, ID_TRAINING, {1184, 47402, 21536, 50048});
  m_recordRow = MakeRow(display, this, "Record", 105, 108, ID_RECORD, {1184, 54144, 21536, 56789});
  m_pointGoalRow = MakeRow(display, this, "Point Goal", 140, 141, ID_POINT_GOAL, {1184, 60885, 21536, 63530});
  m_tableSetupRow =
      MakeRow(display, this, "Table Setup", 79, 80, ID_TABLE_SETUP, {22624, 33920, 42976, 36565});
  m_player1Row = MakeRow(display, this, "Player 1", 0, 0, ID_PLAYER1, {22624, 13696, 42976, 16341});
  m_player2Row = MakeRow(display, this, "Player 2", 89, 88, ID_PLAYER2, {44064, 13696, 64416, 16341});
  m_skillRow = MakeRow(display, this, "Skill Level", 112, 120, ID_SKILL, {44064, 33920, 64416, 36565});
  // Row is checked through its list alone, since the list holds the choice that the handlers and
  // StartGame read.
  for (const setup::Row* r :
       {&m_playModeRow, &m_locationRow, &m_tableRow, &m_matchGoalRow, &m_trainingRow, &m_recordRow,
        &m_pointGoalRow, &m_tableSetupRow, &m_player1Row, &m_player2Row, &m_skillRow})
    need(r->list);

  need(Make<uiPicture>(display, this, UI_TYPE_PICTURE, {1632, 24618, 10080, 27264}, 0, "Game",
                       "Verdana11K0_AA", "GreenGlassyTextBox.tga", 0x10000B11));
  m_game = Make<uiComboBox>(display, this, UI_TYPE_COMBOBOX, {1760, 27264, 21088, 29824}, ID_GAME, "ComboBox",
                            "Verdana11K0_AA", nullptr, 0x10210041, 2080);
  need(m_game);
  if (m_game) {
    m_game->m_visibleRows = 16;
    // Slot 0 is the face's own picture, the frame the other rows sit in; the
    // rest go to the drop-down list: the scroll bar's thumb and arrows, then
    // the even and odd row strips. The open list lies on the same frame, so
    // that the page does not show through its translucent rows.
    const struct {
      const char* file;
      int slot;
    } art[] = {{"QuickPlay_Window.tga", 0},           {"ScrollPosition_Button.tga", 2},
               {"ScrollUpArrow_Button.tga", 3},       {"ScrollDownArrow_Button.tga", 4},
               {"QuickPlayGameSelect_Button.tga", 5}, {"QuickPlayGameSelect_Button.tga", 6}};
    for (const auto& a : art) m_game->SetBitmap(a.file, setup::kArtFolder, setup::kArtArchive, a.slot);
    if (uiListBox* list = m_game->GetList())
      list->SetBitmap(art[0].file, setup::kArtFolder, setup::kArtArchive, 0);
    // Light lettering as the selectors' values have: the face is dark.
    m_game->SetTextColor(0xFFFFFFFF);
    m_game->SetMargins(3, 20, 0, 0, 0);
  }
  m_advanced =
      MakeButton(display, this, ID_ADVANCED, "Advanced", {11296, 24874, 20576, 27434}, "Small_Button.tga");
  m_custom = MakeButton(display, this, ID_CUSTOM, "Custom", {32736, 31616, 42016, 34176}, "Small_Button.tga");
  m_create[0] = MakeButton(display, this, ID_CREATE1, "Create Player", {32736, 11392, 42016, 13952},
                           "Small_Button.tga");
  m_edit[0] =
      MakeButton(display, this, ID_EDIT1, " Edit Player", {32736, 16170, 42016, 18730}, "Small_Button.tga");
  m_create[1] = MakeButton(display, this, ID_CREATE2, "Create Player", {54176, 11392, 63456, 13952},
                           "Small_Button.tga");
  m_edit[1] =
      MakeButton(display, this, ID_EDIT2, " Edit Player", {54176, 16170, 63456, 18730}, "Small_Button.tga");
  m_pictures[0] = Make<uiPicture>(display, this, UI_TYPE_PICTURE, {23776, 16426, 31968, 27349}, ID_PICTURE1,
                                  "", nullptr, "silhouette.tga", 0x10000B11);
  m_pictures[1] = Make<uiPicture>(display, this, UI_TYPE_PICTURE, {45280, 16426, 53472, 27349}, ID_PICTURE2,
                                  "", nullptr, "silhouette.tga", 0x10000B11);
  // The casts give the list one element type, because buttons and pictures are different classes.
  for (const void* w : {(const void*)m_advanced, (const void*)m_custom, (const void*)m_create[0],
                        (const void*)m_edit[0], (const void*)m_create[1], (const void*)m_edit[1],
                        (const void*)m_pictures[0], (const void*)m_pictures[1]})
    need(w);

  // The array order is the order of the ring, which covers the buttons, selectors and game combo
  // but not the pictures or texts. A new control that should be part of it has to be entered here;
  // the count is taken from the array size.
  uiWnd* const ring[] = {okButton,
                         cancel,
                         m_playModeRow.list,
                         m_locationRow.list,
                         m_game,
                         m_advanced,
                         m_tableRow.list,
                         m_tableSetupRow.list,
                         m_custom,
                         m_matchGoalRow.list,
                         m_trainingRow.list,
                         m_recordRow.list,
                         m_pointGoalRow.list,
                         m_player1Row.list,
                         m_create[0],
                         m_edit[0],
                         m_player2Row.list,
                         m_create[1],
                         m_edit[1],
                         m_skillRow.list};
  setup::LinkRing(ring, (int)(sizeof ring / sizeof ring[0]));
  return ok;
}

// Messages fall into three groups: the opening of the dialog, a changed player reported by a child
// dialog, and control commands. For a command the high half of wParam is the notification code and
// the low half the control id. Whatever finds no handler here goes to the base class.
int32_t gwQuickPlay2::NotifyMsg(uint32_t message, uint32_t wParam, uint32_t lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog();
    return 1;
  }
  // There is no return after this call, so the message also reaches the base class.
  if (message == kMsgPlayerChanged) OnPlayerChanged((int)wParam, (int)lParam);
  if (message == WM_COMMAND) {
    const uint32_t code = wParam >> 16;
    const int id = (int)(wParam & 0xFFFF);
    // A selector sends one code when its row is stepped and another when it gains focus. Some
    // handlers serve both cases, others are split, and OnPlayModeSelChange is told which one it
    // was.
    const bool step = code == UI_CODE_ROWCLICK, focus = code == UI_CODE_LISTSETFOCUS;
    bool handled = true;
    if (code == UI_CODE_CLICKED && id == ID_OK)
      OnStart();
    else if (code == UI_CODE_CLICKED && id == ID_CANCEL)
      OnCancelButton();
    else if (code == UI_CODE_CLICKED && id == ID_ADVANCED)
      OnAdvanced();
    else if (code == UI_CODE_CLICKED && id == ID_CUSTOM)
      OnCustom();
    else if (code == UI_CODE_CLICKED && (id == ID_CREATE1 || id == ID_CREATE2))
      OnCreatePlayer(id == ID_CREATE1 ? 1 : 2);
    else if (code == UI_CODE_CLICKED && (id == ID_EDIT1 || id == ID_EDIT2))
      OnEditPlayer(id == ID_EDIT1 ? 1 : 2);
    else if (id == ID_GAME && code == UI_CODE_SELCHANGE)
      OnGameSelChange();
    else if (id == ID_GAME && code == UI_CODE_COMBOFOCUS)
      OnGameFocus();
    else if (id == ID_GAME && code == UI_CODE_COMBOLISTKILLFOCUS)
      OnGameListFocusLost();
    else if (step || focus) {
      switch (id) {
        case ID_LOCATION:
          OnLocationSelChange();
          break;
        case ID_MATCH_GOAL:
          OnMatchGoalSelChange();
          break;
        case ID_TRAINING:
          OnTrainingSelChange();
          break;
        case ID_PLAY_MODE:
          OnPlayModeSelChange(step);
          break;
        case ID_POINT_GOAL:
          OnPointGoalSelChange();
          break;
        case ID_RECORD:
          // A step of the Record row needs no work, because StartGame reads the row itself; the
          // message still counts as handled.
          if (focus) OnRecordFocus();
          break;
        case ID_TABLE_SETUP:
          step ? OnTableSetupSelChange() : OnTableSetupFocus();
          break;
        case ID_TABLE:
          step ? OnTableSelChange() : OnTableFocus();
          break;
        case ID_PLAYER1:
          step ? OnPlayer1SelChange() : OnPlayer1Focus();
          break;
        case ID_PLAYER2:
          step ? OnPlayer2SelChange() : OnPlayer2Focus();
          break;
        case ID_SKILL:
          step ? OnSkillSelChange() : OnSkillFocus();
          break;
        default:
          handled = false;
      }
    } else {
      handled = false;
    }
    if (handled) return 1;
  }
  return uiDlg::NotifyMsg(message, wParam, lParam);
}

// Gives null both for an unknown id and for a control of another class, such as the game combo, so
// callers have to test the result.
uiTextList* gwQuickPlay2::List(int id) { return dynamic_cast<uiTextList*>(FindChild(id)); }

const char* gwQuickPlay2::HelpText() { return m_helpText ? m_helpText->GetCaption() : ""; }

// Rows are numbered by their place in the list, while the game type is the item data that
// OnInitDialog attached to the row. A missing combo, a negative row (nothing selected) or a row
// past the end gives -1.
int gwQuickPlay2::GameTypeOfRow(int row) const {
  return m_game && row >= 0 && row < m_game->GetCount() ? m_game->GetItemData(row) : -1;
}

// Never negative: no list and no selection both count as room 0. With an empty room list the
// result still lies outside m_rooms, which is why StartGame compares it with the size before
// indexing.
int gwQuickPlay2::Location() const {
  const int row = m_locationRow.list ? m_locationRow.list->GetCurSel() : 0;
  return row < 0 ? 0 : row;
}

// Shows an explanation in the information window. The folder and archive are used only when both
// are given and not empty; otherwise the icon is taken from the common art. A null or empty icon
// clears m_helpIcon but leaves the bitmap already in the picture control.
void gwQuickPlay2::Help(const char* icon, const char* text, const char* folder, const char* archive) {
  m_helpIcon = icon ? icon : "";
  if (m_helpPicture) {
    // A room's or table's icon lives in its own archive.
    const bool own = folder && *folder && archive && *archive;
    if (icon && *icon)
      m_helpPicture->SetBitmap(icon, own ? folder : setup::kArtFolder, own ? archive : setup::kArtArchive, 0);
    m_helpPicture->ShowWindow(5);
  }
  if (m_helpText) m_helpText->SetWindowText(IFText(text ? text : ""));
}

// Fills the lists first, then loads the remembered game, and selects rows last, because a
// selection needs both the rows and the values. The table row is settled near the end, since it
// depends on the chosen location.
void gwQuickPlay2::OnInitDialog() {
  SetupLink& link = links::Setup();
  // Clearing first keeps a second initialisation from doubling the rooms and tables, whose indices
  // must match the list rows.
  m_rooms.clear();
  m_tables.clear();
  for (int i = 0, n = link.RoomCount(); i < n; ++i) {
    SetupRoom r;
    link.Room(i, &r);
    m_rooms.push_back(r);
  }
  for (int i = 0, n = link.TableCount(); i < n; ++i) {
    SetupTable t;
    link.Table(i, &t);
    m_tables.push_back(t);
  }
  setup::Fill(m_playModeRow.list, qp::kPlayModes, 4);
  if (m_locationRow.list) {
    m_locationRow.list->ResetContent();
    for (const SetupRoom& r : m_rooms) m_locationRow.list->AddString(r.displayName.c_str());
  }
  if (m_game) {
    m_game->ResetContent();
    for (int i = 0, n = IFGetGameTypeCount(0); i < n; ++i) {
      const int type = IFGetGameType(i, 0);
      const char* name = IFGetGameName(type);
      const int row = m_game->AddString(name ? name : "");
      // The type travels with the row, so later code can go from a row to its game without relying
      // on the order of IFGetGameType.
      m_game->SetItemData(row, type);
    }
  }
  setup::Fill(m_tableSetupRow.list, qp::kTableSetupRows, 4);
  setup::Fill(m_trainingRow.list, qp::kTrainingRows, 4);
  static const char* const onOff[2] = {"Off", "On"};
  setup::Fill(m_recordRow.list, onOff, 2);
  setup::Fill(m_skillRow.list, qp::kSkillRows, 6);
  if (m_tableRow.list) {
    m_tableRow.list->ResetContent();
    // This extra first row shifts the others by one: m_tables[0] is row 1, m_tables[1] is row 2,
    // and so on.
    m_tableRow.list->AddString("Default Table");
    for (const SetupTable& t : m_tables) m_tableRow.list->AddString(t.name.c_str());
  }

  // Has to come before the goal lists are filled, because it sets the game type they are filled
  // for, and before the selections below, which read the restored values.
  GetLastPlayData();
  FillGoalLists(m_settings.gameType);

  if (m_locationRow.list) {
    // Row 0 stands when the remembered room is no longer in the list. The comparison is bounded by
    // the size of the settings field, so it does not read beyond that array.
    m_locationRow.list->SetCurSel(0);
    for (size_t i = 0; i < m_rooms.size(); ++i)
      if (std::strncmp(m_rooms[i].name.c_str(), m_settings.room, sizeof(m_settings.room)) == 0) {
        m_locationRow.list->SetCurSel((int)i);
        break;
      }
  }
  if (m_tableSetupRow.list) {
    // Rows 0 to 2 are presets and row 3 is the custom set-up. A remembered value outside 0 to 3
    // shows as row 1.
    const int choice = m_table.tableChoice >= 0 && m_table.tableChoice <= 3 ? m_table.tableChoice : 1;
    m_tableSetupRow.list->SetCurSel(choice);
    // The list has four rows, but its m_highest is set to the last preset, one short of the custom
    // row.
    m_tableSetupRow.list->m_highest = 2;
  }
  if (m_game)
    for (int i = 0; i < m_game->GetCount(); ++i)
      if (m_game->GetItemData(i) == m_settings.gameType) m_game->SetCurSel(i);
  if (m_playModeRow.list) m_playModeRow.list->SetCurSel(m_playMode);
  FillPlayerLists(false);
  ShowControlsForMode();
  if (m_trainingRow.list)
    m_trainingRow.list->SetCurSel(
        m_settings.trainingAids >= 0 && m_settings.trainingAids <= 3 ? m_settings.trainingAids : 3);
  // Recording starts switched off each time the page opens, whatever the last game used.
  m_settings.record = 0;
  if (m_recordRow.list) m_recordRow.list->SetCurSel(0);
  if (m_skillRow.list) m_skillRow.list->SetCurSel(m_skill);

  if (m_helpPicture) m_helpPicture->ShowWindow(0);
  m_helpIcon.clear();
  if (m_helpText) m_helpText->SetWindowText("");
  SetPlayer1Picture();
  SetPlayer2Picture();

  // A remembered table that is the room's own default comes back as "Default Table".
  int row = 0;
  // Stays -1 when the remembered table is not installed, which leads to row 0. If two tables share
  // the name, the later one is taken.
  int index = -1;
  for (size_t i = 0; i < m_tables.size(); ++i)
    if (m_tables[i].name == m_table.tableName) index = (int)i;
  // The location row must be set by now, as it decides which table is the default. For example,
  // table index 2 that is not the room's default becomes row 3, and row - 1 leads back to index 2
  // when the name is stored.
  if (index >= 0 && index != links::Setup().RoomDefaultTable(Location())) row = index + 1;
  if (m_tableRow.list) m_tableRow.list->SetCurSel(row);
  // The stored name for the default has no space, unlike the text in the list.
  m_table.SetName(row == 0 ? "DefaultTable" : m_tables[(size_t)row - 1].name.c_str());

  // A preset choice carries its preset's values (the first run's record holds slider positions).
  if (m_table.tableChoice >= 0 && m_table.tableChoice < 3) ApplyPreset(m_table.tableChoice, false);
  UpdateAdvancedMark();
  UpdateTableSetup();
}

// Restores settings, table and players from QuickPlayLast. The reference gives access to the
// remembered record itself, so the cloth reset and the replaced first name below change the memory
// as well as this dialog. The lists are not touched here; OnInitDialog selects their rows
// afterwards.
void gwQuickPlay2::GetLastPlayData() {
  QuickPlayMemory& last = QuickPlayLast();
  m_settings = last.last;
  const int type =
      m_settings.gameType >= 0 && m_settings.gameType < kQuickPlayGameTypes ? m_settings.gameType : 2;
  m_settings.gameType = type;
  m_settings.rules = last.rules[type];
  m_settings.handicap = last.handicaps[type];
  // Reset in the memory before the copy, so m_table receives -1 too.
  last.table.cloth = -1;
  m_table = last.table;
  m_playerCount = last.playerCount;
  m_playMode = last.playMode >= 0 && last.playMode <= 3 ? last.playMode : 3;
  for (SetupSlot& s : m_slots) s = SetupSlot{};
  m_skill = 0;

  SetupLink& link = links::Setup();
  // The count comes from the record and may exceed the names kept there, so the loop is limited to
  // the smaller of the two.
  const int remembered = last.playerCount < kQuickPlayRemembered ? last.playerCount : kQuickPlayRemembered;
  // Counts filled slots separately from the remembered index, so a skipped player leaves no gap.
  // If entry 0 is skipped and entry 1 is found, entry 1 goes into slot 0.
  int next = 0;
  for (int i = 0; i < remembered; ++i) {
    QuickPlayRemembered& p = last.players[i];
    if (p.kind == 3) {
      --m_playerCount;
      continue;
    }
    SetupPlayerRecord record;
    int id = link.FindPlayer(p.name);
    if (id >= 0 && link.PlayerRecord(id, &record)) {
      SetupSlot& s = m_slots[next++];
      s.id = id;
      s.kind = record.kind;
      std::snprintf(s.name, sizeof(s.name), "%s", record.name.c_str());
      // Kind 1 is a computer opponent. Its skill row is derived from the opponent's own skill code
      // instead of being remembered; m_skill stays 0 when no such opponent is restored.
      if (record.kind == 1) {
        const int profile = FindOpponent(record.name.c_str());
        if (profile >= 0) {
          m_skill = qp::GetSkillFromCode(link.OpponentSkillCode(profile));
          s.rosterIndex = profile;
        }
      }
      continue;
    }
    // The first player must exist, so a name missing from the database is replaced by "Player 1",
    // which is added if needed and looked up again for its id. A second player who is missing is
    // just dropped and the count lowered.
    if (i == 0) {
      std::snprintf(p.name, sizeof(p.name), "%s", "Player 1");
      if (link.FindPlayer("Player 1") < 0) link.AddPlayer("Player 1", 0);
      id = link.FindPlayer("Player 1");
      if (id >= 0 && link.PlayerRecord(id, &record)) {
        SetupSlot& s = m_slots[next++];
        s.id = id;
        s.kind = record.kind;
        std::snprintf(s.name, sizeof(s.name), "%s", record.name.c_str());
      } else {
        geLogPrintf(g_MessageLogger, 0, 0,
                    "gwQuickPlay2::GetLastPlayData - Whut Whoa, QuickPlay could not add %s", "Player 1");
      }
    } else if (i == 1) {
      geLogPrintf(g_MessageLogger, 0, 0,
                  "gwQuickPlay2::GetLastPlayData - Whut Whoa, CO could not be found %s", p.name);
      --m_playerCount;
    } else {
      geLogPrintf(g_MessageLogger, 0, 0,
                  "gwQuickPlay2::GetLastPlayData - Whut Whoa, QuickPlay player %d should not be here", i);
      --m_playerCount;
    }
  }
  // The loop runs at most playerCount times and takes off at most one per pass, so this takes
  // effect only when the remembered count was negative itself.
  if (m_playerCount < 0) m_playerCount = 0;
}

// The result is an index into the opponent list, not a player id of the database; -1 means that no
// opponent has this name. SetupSlot keeps the two apart as rosterIndex and id.
int gwQuickPlay2::FindOpponent(const char* name) const {
  SetupLink& link = links::Setup();
  for (int i = 0, n = link.OpponentCount(); i < n; ++i)
    if (link.OpponentName(i) == name) return i;
  return -1;
}

// Works on the slots and the player count, so StartGame must have filled both before calling it.
// Game types 7, 11 and 22 are refused as soon as one of the players is a computer opponent; the
// table is then checked against the game type. The bound of 6 is the length of m_slots.
bool gwQuickPlay2::ValidateOpponents() {
  const int type = m_settings.gameType;
  if (type == 7 || type == 11 || type == 22) {
    for (int i = 0; i < m_playerCount && i < 6; ++i)
      if (!m_slots[i].Empty() && m_slots[i].kind == 1) {
        IFMessageBoxOK(
            "Illegal Opponent Selection",
            "Computer Opponents do not know how to play this game.  Please either choose another game or "
            "remove the computer opponent.");
        return false;
      }
  }
  return IFValidateTable(m_table.tableName, type);
}

// Collects the rows into the settings, fills the player slots, checks the result, saves it for the
// next opening and asks for the game. A refusal before the saving step returns false and leaves
// the remembered game as it was, though m_settings and m_slots have already been changed.
bool gwQuickPlay2::StartGame() {
  SetupLink& link = links::Setup();
  // A game chosen with the keys (Return in the list) sends no change notice:
  // take on the shown game's rules and goals before starting it.
  const int type = GameTypeOfRow(m_game ? m_game->GetCurSel() : -1);
  if (type >= 0 && type != m_settings.gameType) OnGameSelChange();
  // Read after the possible OnGameSelChange, so that the goals below are converted for the game
  // being started.
  const int t = m_settings.gameType;
  if (qp::HasPointGoal(t) && m_pointGoalRow.list)
    m_settings.pointGoal = qp::PointGoalValue(t, m_pointGoalRow.list->GetCurSel());
  if (m_matchGoalRow.list) m_settings.matchGoal = qp::MatchGoalValue(t, m_matchGoalRow.list->GetCurSel());
  const int room = Location();
  // Clears the whole field first, so nothing of a longer earlier name remains behind the new one,
  // and the room stays empty when there is none to choose.
  std::memset(m_settings.room, 0, sizeof(m_settings.room));
  if (room < (int)m_rooms.size())
    std::snprintf(m_settings.room, sizeof(m_settings.room), "%s", m_rooms[(size_t)room].name.c_str());
  m_settings.shotClock = 0;
  m_settings.shotClockExtensions = 0;
  m_settings.shotClockExtensionLength = 0;
  // A preset is applied again so that the table values match the row shown. Row 3 is left alone,
  // because the custom values are already in m_table.
  if (m_tableSetupRow.list && m_tableSetupRow.list->GetCurSel() != 3)
    ApplyPreset(m_tableSetupRow.list->GetCurSel(), false);

  // First player: the Player 1 name as a local player.
  auto fill = [&](SetupSlot& slot, const char* name) {
    SetupPlayerRecord record;
    const int id = link.FindPlayer(name);
    if (id >= 0 && link.PlayerRecord(id, &record)) {
      // The slot is replaced only after the record was found; an unknown name leaves it as it was.
      // Beginning with a blank slot drops a rosterIndex from an earlier opponent.
      slot = SetupSlot{};
      slot.id = id;
      slot.kind = record.kind;
      std::snprintf(slot.name, sizeof(slot.name), "%s", record.name.c_str());
    }
  };
  fill(m_slots[0], SelectedName(ID_PLAYER1));
  m_playMode = m_playModeRow.list ? m_playModeRow.list->GetCurSel() : m_playMode;
  // Mode 0 has no player, mode 1 has one, and modes 2 (second local player) and 3 (computer
  // opponent) have two.
  m_playerCount = m_playMode == 0 ? 0 : m_playMode == 1 ? 1 : 2;
  if (m_playMode == 2) {
    fill(m_slots[1], SelectedName(ID_PLAYER2));
  } else if (m_playMode == 3) {
    const char* name = SelectedName(ID_PLAYER2);
    const int profile = FindOpponent(name);
    if (profile < 0) {
      geLogPrintf(g_MessageLogger, 0, 0, "gwQuickPlay2::StartGame - Whut Whoa - Player %s not in DB", name);
    } else {
      fill(m_slots[1], name);
      // Has to follow fill, which resets the slot and would wipe the index.
      m_slots[1].rosterIndex = profile;
    }
  }
  // A second player is needed for a match: a slot without a database record
  // must never reach the game start.
  if (m_playerCount >= 2 && (m_slots[1].Empty() || (m_playMode == 3 && m_slots[1].kind != 1))) {
    IFMessageBoxOK("Player Required",
                   m_playMode == 3
                       ? "There is no computer opponent to play. Please choose another skill level."
                       : "Please choose the second player.");
    return false;
  }
  link.SetOpponentSkillLevel(4);
  // Online play forces the aids to row 0 and a game without players to row 3; otherwise the
  // selected row counts.
  if (links::Dialogs().IsOnline())
    m_settings.trainingAids = 0;
  else if (m_playerCount == 0)
    m_settings.trainingAids = 3;
  else if (m_trainingRow.list)
    m_settings.trainingAids = m_trainingRow.list->GetCurSel();
  // A handicap needs two sides, so it is switched off for solo play. This relies on the player
  // count worked out above.
  if (m_playerCount < 2) m_settings.handicap.type = 0;
  m_settings.record = m_playMode != 0 && m_recordRow.list && m_recordRow.list->GetCurSel() == 1 ? 1 : 0;
  m_settings.teamPlay = 0;
  if (!ValidateOpponents()) return false;

  // The count sent to the game can differ from the one the user chose, and both are needed later:
  // count goes into the set-up, chosenCount into the memory.
  const int chosenCount = m_playerCount;
  int count = m_playerCount;
  if (count == 1 && g_Game) {
    QuickPlayName names[kMaxPlayers] = {};
    // A result of 2 means that one person plays both sides of this game.
    if (g_Game->AdjustSoloPracticeMode(t, 1, names) == 2) count = 2;
  }
  GameSetup setup;
  setup.settings = m_settings;
  setup.table = m_table;
  setup.playerCount = count;
  setup.slots[0] = m_slots[0];
  // In that solo case the same player fills both slots: with count 2 and chosenCount 1, slot 1 is
  // a copy of slot 0.
  setup.slots[1] = count == 2 && chosenCount == 1 ? m_slots[0] : m_slots[1];
  setup.skillLevel = m_skill;

  QuickPlayMemory& last = QuickPlayLast();
  last.last = m_settings;
  if (t >= 0 && t < kQuickPlayGameTypes) {
    last.rules[t] = m_settings.rules;
    last.handicaps[t] = m_settings.handicap;
  }
  last.table = m_table;
  // Wipes the old entries, so a second player from an earlier match does not remain beside a solo
  // player.
  std::memset(last.players, 0, sizeof(last.players));
  last.playMode = m_playMode;
  // A game without players is remembered as one player, so the name in the Player 1 column is
  // kept. A doubled solo game is stored as 1 as well, because chosenCount is used.
  last.playerCount = chosenCount == 0 ? 1 : chosenCount;
  for (int i = 0; i < last.playerCount && i < kQuickPlayRemembered; ++i) {
    std::snprintf(last.players[i].name, sizeof(last.players[i].name), "%s", m_slots[i].name);
    last.players[i].kind = m_slots[i].kind;
  }
  if (g_Game) {
    // The game's name table is longer or shorter than the memory independently of it, so entries
    // beyond the remembered ones get an empty name and the value 0.
    for (int i = 0; i < kMaxPlayers; ++i) {
      std::snprintf(g_Game->h_QuickPlaySettings.names[i].name,
                    sizeof(g_Game->h_QuickPlaySettings.names[i].name), "%s",
                    i < kQuickPlayRemembered ? last.players[i].name : "");
      g_Game->h_QuickPlaySettings.names[i].value = i < kQuickPlayRemembered ? last.players[i].kind : 0;
    }
  }
  // The choices are saved by now, so they are remembered even if the request is turned down.
  return link.RequestGameStart(setup);
}

// The page closes only when the game request was accepted; after a refusal it stays open with the
// user's choices.
void gwQuickPlay2::OnStart() {
  if (StartGame()) EndDialog(UI_RESULT_OK);
}

void gwQuickPlay2::OnCancelButton() { EndDialog(UI_RESULT_CANCEL); }
