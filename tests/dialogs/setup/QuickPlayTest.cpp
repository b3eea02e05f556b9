// The quick-play set-up on a headless display: restoring the last choices,
// the rows and the goals, the player columns and the start in every mode.
#include <cstring>

#include "dialogs/setup/QuickPlayTexts.h"
#include "dialogs/setup/gwQuickPlay2.h"
#include "tests/dialogs/setup/QuickPlayTestSupport.h"
#include "ui/toolkit/uiComboBox.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiTextList.h"

using namespace qptest;

namespace {

// Drives the set-up without real input: a test fills the remembered choices and the players, opens
// the dialog, sets list rows and then calls the matching change handler itself. Results are read
// back from the lists, the settings, the log, the message boxes and the starts recorded by the
// link.
class QuickPlay : public SetupFixture {
 protected:
  // The remembered choices are restored while the dialog opens, so a test must change
  // QuickPlayLast() and add its players before this call. A failed creation prints the log.
  gwQuickPlay2* Open() {
    auto* q = new gwQuickPlay2();
    EXPECT_TRUE(q->CreateDlg(&display, nullptr, nullptr, nullptr)) << log.Text();
    man.Push(q, 0);
    return q;
  }
  // The buffer starts zeroed, so a null list or one with no selection gives an empty string and
  // the comparison fails readably instead of crashing.
  static std::string Row(uiTextList* l) {
    char b[128] = {};
    if (l && l->GetCurSel() >= 0) l->GetText(l->GetCurSel(), b, sizeof b);
    return b;
  }
  static std::vector<std::string> Rows(uiTextList* l) {
    std::vector<std::string> out;
    char b[128];
    // The comma operator keeps the read and the push in one loop body; each push copies the text
    // before the buffer is reused.
    for (int i = 0; l && i < l->GetCount(); ++i) l->GetText(i, b, sizeof b), out.push_back(b);
    return out;
  }
  // A failed ASSERT leaves only this helper, not the calling test, which goes on with the old
  // selection. The change handler is not called here; tests that need its effects call it next.
  static void Select(uiTextList* l, const char* text) {
    const int row = l->FindString(text);
    ASSERT_GE(row, 0) << text;
    l->SetCurSel(row);
  }
  void ChooseGame(gwQuickPlay2* q, int type) {
    // Row numbers differ from game types, so the row is searched by type. If no row has the type,
    // the selection stays as it was and the handler still runs.
    for (int i = 0; i < q->GameCombo()->GetCount(); ++i)
      if (q->GameTypeOfRow(i) == type) q->GameCombo()->SetCurSel(i);
    q->OnGameSelChange();
  }
  void Mode(gwQuickPlay2* q, int mode) {
    // The row number is the mode itself: 0 trick shots, 1 practice, 2 a friend, 3 the computer.
    q->List(gwQuickPlay2::ID_PLAY_MODE)->SetCurSel(mode);
    q->OnPlayModeSelChange(true);
  }
};

TEST(QuickPlayTexts, SkillCodesAndEachRowsOwnIcon) {
  const struct {
    int code, level;
  } cases[] = {{295425, 0}, {295585, 1}, {365225, 2}, {506859, 3}, {524287, 4}, {0, 5}, {295426, 5}, {-1, 5}};
  // Codes must match exactly: 295425 is level 0, but 295426, one higher, falls to level 5 like 0
  // and -1 do. Level 5 is therefore also the answer for an unknown code.
  for (const auto& c : cases) EXPECT_EQ(qp::GetSkillFromCode(c.code), c.level) << c.code;
  // Rookie's row shows the Rookie picture, Novice's the Novice one, and so on.
  for (int row = 0; row < 6; ++row)
    EXPECT_EQ(std::string(qp::SkillIcon(row)), std::string("icons/") + qp::SkillName(row) + "_Icon.tga")
        << row;
  EXPECT_STREQ(qp::SkillName(5), "Champion");
}

TEST_F(QuickPlay, AFreshDatabaseGetsTheTwoDefaultPlayersAndTheRecordRowOpensOff) {
  // Recording is remembered as on, so the Off expected below proves that the row does not restore
  // this value.
  QuickPlayLast().last.record = 1;
  gwQuickPlay2* q = Open();
  EXPECT_GE(link.FindPlayer("Player 1"), 0);
  EXPECT_GE(link.FindPlayer("Player 2"), 0);
  EXPECT_EQ(Row(q->List(gwQuickPlay2::ID_RECORD)), "Off");
  EXPECT_EQ(q->Settings().record, 0);
  EXPECT_EQ(Row(q->List(gwQuickPlay2::ID_PLAYER1)), "Player 1");
  // The remembered computer opponent is not in the database: logged and dropped.
  EXPECT_NE(log.Text().find("CO could not be found 11 to 5"), std::string::npos);
  EXPECT_EQ(q->PlayerCount(), 1);
}

TEST_F(QuickPlay, RestoringSkipsOnlinePlayersAndTakesTheOpponentsSkill) {
  AddPlayers({"Player 1", "Player 2"});
  AddOpponent("Ace", kShark);
  QuickPlayMemory& m = QuickPlayLast();
  // Three players are remembered, but the middle one is of kind 3, an online player. Dropping it
  // must close the gap: Ace moves from index 2 to slot 1 and the count becomes 2.
  m.playerCount = 3;
  std::strcpy(m.players[0].name, "Player 1");
  m.players[0].kind = 0;
  std::strcpy(m.players[1].name, "Remote");
  m.players[1].kind = 3;
  std::strcpy(m.players[2].name, "Ace");
  m.players[2].kind = 1;
  gwQuickPlay2* q = Open();
  EXPECT_EQ(q->PlayerCount(), 2);
  EXPECT_STREQ(q->Slot(1).name, "Ace");
  EXPECT_EQ(q->SkillLevel(), 3);
  EXPECT_EQ(Row(q->List(gwQuickPlay2::ID_PLAYER2)), "Ace");
}

TEST_F(QuickPlay, TheRoomsOwnDefaultTableComesBackAsDefaultTable) {
  QuickPlayLast().table.SetName("Pool Table");  // table 0, the default of both rooms
  gwQuickPlay2* q = Open();
  EXPECT_EQ(Row(q->List(gwQuickPlay2::ID_TABLE)), "Default Table");
  EXPECT_STREQ(q->Table().tableName, "DefaultTable");

  // The memory is read on opening, so the second case needs a new dialog; changing the memory
  // under the first one would not move its rows.
  QuickPlayLast().table.SetName("Pub Table");
  gwQuickPlay2* other = Open();
  EXPECT_EQ(Row(other->List(gwQuickPlay2::ID_TABLE)), "Pub Table");
}

TEST_F(QuickPlay, GoalRowsFollowTheGameType) {
  gwQuickPlay2* q = Open();
  ChooseGame(q, 13);  // Bowlliards
  EXPECT_EQ(Rows(q->List(gwQuickPlay2::ID_MATCH_GOAL)), std::vector<std::string>{"1 Game"});
  q->OnMatchGoalSelChange();
  EXPECT_EQ(q->Settings().matchGoal, 1);
  EXPECT_EQ(q->HelpText(),
            std::string("One game played, high score wins match. Sudden death if tie after 10 frames."));

  // The point goal is carried from game to game by its value. 150 exists in both lists and
  // survives the switch to type 16, while 3 is missing from the list of type 1, so that list goes
  // to its first row and the stored goal follows to 15.
  ChooseGame(q, 1);  // Straight Pool
  Select(q->List(gwQuickPlay2::ID_POINT_GOAL), "150 Points");
  q->OnPointGoalSelChange();
  EXPECT_EQ(q->HelpText(), std::string("First to get 150 points wins match."));
  ChooseGame(q, 16);  // 3 Cushion keeps 150
  EXPECT_EQ(Row(q->List(gwQuickPlay2::ID_POINT_GOAL)), "150 Points");
  Select(q->List(gwQuickPlay2::ID_POINT_GOAL), "3 Points");
  q->OnPointGoalSelChange();
  ChooseGame(q, 1);  // no 3 in Straight Pool: the first row
  EXPECT_EQ(Row(q->List(gwQuickPlay2::ID_POINT_GOAL)), "15 Points");
  EXPECT_EQ(q->Settings().pointGoal, 15);

  // This game is played for a match goal only: the point row disappears and the match row offers
  // its full list.
  ChooseGame(q, 2);
  EXPECT_FALSE(q->List(gwQuickPlay2::ID_POINT_GOAL)->IsWindowVisible());
  EXPECT_EQ(Rows(q->List(gwQuickPlay2::ID_MATCH_GOAL)).size(), 18u);
  EXPECT_EQ(Rows(q->List(gwQuickPlay2::ID_MATCH_GOAL)).back(), "100 Games");
}

TEST_F(QuickPlay, AGoalBelowTheHandicapLowersIt) {
  // The last field is the level, here 6.
  QuickPlayLast().handicaps[2] = HandicapOptions{1, 0, {0, 0}, 6};
  gwQuickPlay2* q = Open();
  const struct {
    const char* row;
    int level;
  } cases[] = {{"5 Games", 4}, {"9 Games", 4}, {"1 Game", 0}};
  // The cases share one dialog, so their order matters. A goal of 5 lowers level 6 to 4, one below
  // the goal; a goal of 9 does not bring the 6 back; a goal of 1 leaves 0.
  for (const auto& c : cases) {
    Select(q->List(gwQuickPlay2::ID_MATCH_GOAL), c.row);
    q->OnMatchGoalSelChange();
    EXPECT_EQ(q->Settings().handicap.level, c.level) << c.row;
  }
}

TEST_F(QuickPlay, ModesShowTheirRows) {
  AddPlayers({"Player 1", "Player 2"});
  gwQuickPlay2* q = Open();
  const struct {
    int mode;
    bool matchGoal, player2, create2, skill;
  } cases[] = {{0, false, false, false, false},
               {1, true, false, false, false},
               {2, true, true, true, false},
               {3, true, true, false, true}};
  // The modes are walked in one dialog, so each step also shows that rows hidden by the mode
  // before come back. The table set-up row stays visible throughout.
  for (const auto& c : cases) {
    Mode(q, c.mode);
    EXPECT_EQ(q->List(gwQuickPlay2::ID_MATCH_GOAL)->IsWindowVisible(), c.matchGoal) << c.mode;
    EXPECT_EQ(q->List(gwQuickPlay2::ID_PLAYER2)->IsWindowVisible(), c.player2) << c.mode;
    EXPECT_EQ(q->GetDlgItem(gwQuickPlay2::ID_CREATE2)->IsWindowVisible(), c.create2) << c.mode;
    EXPECT_EQ(q->List(gwQuickPlay2::ID_SKILL)->IsWindowVisible(), c.skill) << c.mode;
    EXPECT_TRUE(q->List(gwQuickPlay2::ID_TABLE_SETUP)->IsWindowVisible());
  }
}

TEST_F(QuickPlay, PlayersNeverShowTheSameLocalPlayer) {
  AddPlayers({"Player 1", "Player 2", "Amy", "Bob"});
  gwQuickPlay2* q = Open();
  Mode(q, 2);
  uiTextList* one = q->List(gwQuickPlay2::ID_PLAYER1);
  uiTextList* two = q->List(gwQuickPlay2::ID_PLAYER2);
  // The first list leaves out "Player 2", which puts Amy at row 1 and Bob at row 2.
  EXPECT_EQ(Rows(one), (std::vector<std::string>{"Player 1", "Amy", "Bob"}));
  EXPECT_EQ(Row(two), "Player 2");  // different names: nothing moves
  Select(two, "Amy");
  one->SetCurSel(0);
  // Next moves row 0 to row 1, which the other list already shows, so the selection goes on to row
  // 2. The correction happens inside the step; no handler is called by hand.
  one->Next(0);  // onto Amy: one row further
  EXPECT_EQ(Row(one), "Bob");
  Select(two, "Bob");
  one->SetCurSel(1);
  // Row 1 steps to row 2, again taken and with nothing after it, so the selection turns back to
  // row 1 and ends where it began.
  one->Next(0);  // onto Bob at the last row: the row before the last
  EXPECT_EQ(Row(one), "Amy");
}

TEST_F(QuickPlay, TheSkillFilterFallsBackAtTheEnds) {
  AddPlayers({"Player 1", "Player 2", "Zed"});
  AddOpponent("Carl", kPro);
  AddOpponent("Dora", kPro);
  AddOpponent("Nina", kNovice);
  gwQuickPlay2* q = Open();
  Mode(q, 3);
  uiTextList* skill = q->List(gwQuickPlay2::ID_SKILL);
  // Only levels 4 (Pro) and 1 (Novice) have opponents. Choosing 5 falls back down to 4, and
  // choosing 0 further below goes up to 1; the opponent list is then refilled for the level that
  // was found.
  skill->SetCurSel(5);
  q->OnSkillSelChange();
  EXPECT_EQ(Row(skill), "Pro");
  EXPECT_EQ(Rows(q->List(gwQuickPlay2::ID_PLAYER2)), (std::vector<std::string>{"Carl", "Dora"}));
  skill->SetCurSel(0);
  q->OnSkillSelChange();
  EXPECT_EQ(Row(skill), "Novice");
  EXPECT_EQ(Rows(q->List(gwQuickPlay2::ID_PLAYER2)), std::vector<std::string>{"Nina"});
  q->OnPlayer2SelChange();
  EXPECT_EQ(q->HelpText(), std::string("Nina has a skill level of Novice."));
  EXPECT_EQ(q->HelpIcon(), "COPic/Nina.jpg");
  // Back to two people: "Player 2" takes its alphabetical place.
  Mode(q, 2);
  EXPECT_EQ(Rows(q->List(gwQuickPlay2::ID_PLAYER2)), (std::vector<std::string>{"Player 2", "Zed"}));
}

// One start per mode. The count given to the game and the count remembered can differ: practice at
// one pocket starts with 2 players, the same person in both slots, but remembers 1, and trick
// shots start with 0 and also remember 1.
struct StartCase {
  const char* what;
  int mode;
  int gameType;
  int count;        // handed to the game start
  int remembered;   // kept for the next set-up
  bool sameInBoth;  // slot 2 holds the first player
  int secondKind;   // -1: not looked at
};

// Deriving from the fixture gives the parameterized test Open, Mode and Select along with its
// case.
class QuickPlayStart : public QuickPlay, public ::testing::WithParamInterface<StartCase> {};

TEST_P(QuickPlayStart, HandsOverThePlayersOfTheMode) {
  const StartCase& c = GetParam();
  AddPlayers({"Player 1", "Player 2", "Amy"});
  AddOpponent("Carl", kPro);
  // The game type goes in through the memory, so it is restored on opening and no game change is
  // made in the dialog.
  QuickPlayLast().last.gameType = c.gameType;
  gwQuickPlay2* q = Open();
  Mode(q, c.mode);
  if (c.mode == 3) {
    // Carl is a Pro, level 4, so this row puts him in the opponent list.
    q->List(gwQuickPlay2::ID_SKILL)->SetCurSel(4);
    q->OnSkillSelChange();
  }
  if (c.mode == 2) Select(q->List(gwQuickPlay2::ID_PLAYER2), "Amy");
  q->List(gwQuickPlay2::ID_TRAINING)->SetCurSel(1);
  q->List(gwQuickPlay2::ID_RECORD)->SetCurSel(1);
  ASSERT_TRUE(q->StartGame()) << log.Text();
  ASSERT_EQ(link.starts.size(), 1u);
  const GameSetup& s = link.starts[0];
  EXPECT_EQ(s.playerCount, c.count);
  EXPECT_STREQ(s.slots[0].name, "Player 1");
  if (c.sameInBoth) {
    EXPECT_STREQ(s.slots[1].name, "Player 1");
  }
  if (c.secondKind >= 0) {
    EXPECT_EQ(s.slots[1].kind, c.secondKind);
  }
  // Both rows were set to 1 in every mode. Trick shots override them, with training aids 3 and no
  // recording; the other modes pass the rows on.
  EXPECT_EQ(s.settings.trainingAids, c.mode == 0 ? 3 : 1);
  EXPECT_EQ(s.settings.record, c.mode == 0 ? 0 : 1);
  EXPECT_EQ(s.settings.gameType, c.gameType);
  EXPECT_EQ(QuickPlayLast().playerCount, c.remembered);
  EXPECT_EQ(QuickPlayLast().playMode, c.mode);
  EXPECT_STREQ(QuickPlayLast().players[0].name, "Player 1");
  // Expected in every mode, although only mode 3 sets the skill row in this test.
  EXPECT_EQ(link.skillSet, 4);
  if (c.mode == 3) {
    // The chosen skill travels in its own field; the slot holds the profile.
    EXPECT_EQ(s.skillLevel, 4);
    // Carl is the only opponent added, hence index 0.
    EXPECT_EQ(s.slots[1].rosterIndex, 0);
    EXPECT_STREQ(game.h_QuickPlaySettings.names[1].name, "Carl");
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, QuickPlayStart,
                         ::testing::Values(StartCase{"trick", 0, 2, 0, 1, false, -1},
                                           StartCase{"practice", 1, 2, 1, 1, false, -1},
                                           StartCase{"practice one pocket", 1, 7, 2, 1, true, -1},
                                           StartCase{"friend", 2, 2, 2, 2, false, 0},
                                           StartCase{"computer", 3, 2, 2, 2, false, 1}),
                         [](const auto& info) {
                           // Test names in gtest may hold only letters, digits and underscores, so
                           // "practice one pocket" becomes "practice_one_pocket".
                           std::string n = info.param.what;
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });

// Return in the game list picks the highlighted row without a change notice;
// OK must still start the shown game with that game's own rules and goals.
TEST_F(QuickPlay, AGameChosenByKeysStartsWithItsOwnSettings) {
  AddPlayers({"Player 1", "Player 2"});
  AddOpponent("Carl", kPro);
  QuickPlayLast().last.gameType = 2;
  QuickPlayLast().last.matchGoal = 1;
  // Game 16 gets rules and a handicap that differ from the defaults, while the dialog opens on
  // game 2. Finding these values in the start proves they were loaded for the shown game.
  QuickPlayLast().rules[16].breakOrder = 2;
  QuickPlayLast().handicaps[16] = HandicapOptions{2, 1, {0, 0}, 5};
  gwQuickPlay2* q = Open();
  Mode(q, 3);
  q->List(gwQuickPlay2::ID_SKILL)->SetCurSel(4);
  q->OnSkillSelChange();

  uiComboBox* combo = q->GameCombo();
  combo->Click();
  // Each key press moves the caret, not the selection, until it stands on type 16. The count
  // bounds the loop, so a missing game ends in the assertion below and not in an endless loop.
  for (int i = 0; i < combo->GetCount() && q->GameTypeOfRow(combo->GetList()->GetCaretIndex()) != 16; ++i)
    combo->NotifyMsg(WM_KEYUP, UI_KEY_DOWN, 0);
  combo->NotifyMsg(WM_KEYUP, UI_KEY_ENTER, 0);
  ASSERT_EQ(q->GameTypeOfRow(combo->GetCurSel()), 16);

  // The click goes through the message path, as OK does for a user, and OnGameSelChange is
  // deliberately not called by the test.
  q->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, gwQuickPlay2::ID_OK), 0);
  ASSERT_EQ(link.starts.size(), 1u) << log.Text();
  const GameSettings& s = link.starts[0].settings;
  EXPECT_EQ(s.gameType, 16);
  EXPECT_EQ(s.rules.breakOrder, 2);
  EXPECT_EQ(s.handicap.type, 2);
  // The level stays 5 beside a match goal of 1, whereas in game 2 a goal of 1 brings the level
  // down to 0.
  EXPECT_EQ(s.handicap.level, 5);
  // The goals are the rows the 3 Cushion lists show, kept from the last game.
  EXPECT_EQ(Row(q->List(gwQuickPlay2::ID_POINT_GOAL)), "25 Points");
  EXPECT_EQ(s.pointGoal, 25);
  EXPECT_EQ(s.matchGoal, 1);
  EXPECT_EQ(QuickPlayLast().last.gameType, 16);
}

TEST_F(QuickPlay, AComputerWithNoOpponentToPlayIsRefused) {
  AddPlayers({"Player 1", "Player 2"});
  // No opponent was added, so the second column has nobody to offer when the computer mode is
  // chosen.
  gwQuickPlay2* q = Open();
  Mode(q, 3);
  EXPECT_FALSE(q->StartGame());
  EXPECT_TRUE(link.starts.empty());
  EXPECT_EQ(BoxTitles(), std::vector<std::string>{"Player Required"});
  EXPECT_NE(log.Text().find("StartGame - Whut Whoa - Player  not in DB"), std::string::npos);
}

TEST_F(QuickPlay, OnePocketAgainstTheComputerIsRefusedAndNothingIsKept) {
  AddPlayers({"Player 1", "Player 2"});
  // An opponent exists here, so the refusal can only come from the pairing of game 7 with the
  // computer.
  AddOpponent("Carl", kRookie);
  gwQuickPlay2* q = Open();
  ChooseGame(q, 7);
  Mode(q, 3);
  // This has to be a copy: QuickPlayLast() returns a reference, and comparing through it would
  // compare the memory with itself.
  const QuickPlayMemory before = QuickPlayLast();
  EXPECT_FALSE(q->StartGame());
  EXPECT_EQ(BoxTitles(), std::vector<std::string>{"Illegal Opponent Selection"});
  EXPECT_TRUE(link.starts.empty());
  EXPECT_EQ(QuickPlayLast().last.gameType, before.last.gameType);
  EXPECT_EQ(QuickPlayLast().playMode, before.playMode);
}

TEST_F(QuickPlay, RulesOfAnotherGameReplaceTheEditedOnes) {
  QuickPlayLast().rules[4].breakOrder = 3;
  gwQuickPlay2* q = Open();
  GameSettings edited = q->Settings();
  edited.rules.callShot = 2;
  // Handing back edited rules marks the button caption with an asterisk.
  q->OnRulesResult(&edited);
  EXPECT_NE(std::string(q->GetDlgItem(gwQuickPlay2::ID_ADVANCED)->GetCaption()).find("  *"),
            std::string::npos);
  ChooseGame(q, 4);
  // The break order 3 comes from the memory of game 4, and the call shot of 2 edited for the
  // previous game must not travel along.
  EXPECT_EQ(q->Settings().rules.breakOrder, 3);
  EXPECT_EQ(q->Settings().rules.callShot, 0);
  q->OnRulesResult(nullptr);  // cancelled: nothing changes
  EXPECT_EQ(q->Settings().rules.breakOrder, 3);
}

// The Location and Table rows show the room's and the table's own icons, read
// from their archives in the built program folder.
TEST_F(QuickPlay, LocationAndTableRowsShowTheirIcons) {
  link.rooms = {
      {"Garage", "The Garage", "A garage.", "Garage_Icon.tga", "art/rooms", "Garage.ark"},
      {"Hard Times", "Hard Times", "A pool hall.", "HardTimes_Icon.tga", "art/rooms", "Hard Times.ark"}};
  link.tables[1].iconFile = "HardTimes_Table_Icon.tga";
  link.tables[1].iconFolder = "art/tables";
  link.tables[1].iconArchive = "HardTimes.ark";
  gwQuickPlay2* q = Open();
  // Reads the texture at the time of each call, so the same lambda serves both rows. No texture
  // gives an empty string, which fails the comparison without a crash.
  auto shown = [&]() {
    geTexture* t = q->GetDlgItem(gwQuickPlay2::ID_HELP_ICON)->GetBitmap(0);
    return std::string(t && t->m_fileName ? t->m_fileName : "");
  };
  q->List(gwQuickPlay2::ID_LOCATION)->SetCurSel(1);
  q->OnLocationSelChange();
  EXPECT_EQ(shown(), "HardTimes_Icon.tga") << log.Text();
  EXPECT_EQ(q->HelpText(), std::string("A pool hall."));
  // A table row: the table's icon from its archive.
  q->List(gwQuickPlay2::ID_TABLE)->SetCurSel(2);
  q->OnTableSelChange();
  EXPECT_EQ(shown(), "HardTimes_Table_Icon.tga") << log.Text();
}

// A computer opponent of the built-in roster shows its painted portrait from
// the interface archive; one without a portrait shows the silhouette.
TEST_F(QuickPlay, TheComputerOpponentsShowTheirPortraits) {
  AddOpponent("11 to 5", kNovice);
  AddOpponent("Nina", kNovice);
  gwQuickPlay2* q = Open();
  Mode(q, 3);
  uiTextList* skill = q->List(gwQuickPlay2::ID_SKILL);
  // Nobody is at level 0, so the filter moves up to Novice and lists both opponents.
  skill->SetCurSel(0);
  q->OnSkillSelChange();
  auto picture = [&]() {
    geTexture* t = q->GetDlgItem(gwQuickPlay2::ID_PICTURE2)->GetBitmap(0);
    return std::string(t && t->m_fileName ? t->m_fileName : "");
  };
  uiTextList* two = q->List(gwQuickPlay2::ID_PLAYER2);
  Select(two, "11 to 5");
  q->OnPlayer2SelChange();
  EXPECT_EQ(picture(), "COPic/11 to 5.jpg") << log.Text();
  Select(two, "Nina");
  q->OnPlayer2SelChange();
  // The picture control holds the texture that was really loaded, so an opponent without a
  // portrait shows up here as the fallback file.
  EXPECT_EQ(picture(), "silhouette.tga");
}

}  // namespace

// Every selector of the set-up holds its highlight in the slot a selector
// draws behind its value while it shows the focus, and nothing in slot 0.
TEST_F(QuickPlay, EverySelectorHoldsItsHighlightInTheFocusSlot) {
  gwQuickPlay2* q = Open();
  int lists = 0;
  for (uint32_t i = 0; i < q->GetChildCount(); ++i) {
    uiWnd* c = q->GetChild(i);
    if (c->GetType() != UI_TYPE_TEXTLIST) continue;
    ++lists;
    geTexture* t = c->GetBitmap(1);
    // Fatal, because the file name is read through this pointer next.
    ASSERT_NE(t, nullptr) << "selector " << c->GetId() << ": " << log.Text();
    EXPECT_STREQ(t->m_fileName, "ButtonHighlight.tga") << "selector " << c->GetId();
    EXPECT_EQ(c->GetBitmap(0), nullptr) << "selector " << c->GetId();
  }
  // Keeps the loop from passing with no selector found. Adding or removing a text list in the
  // dialog means changing this number.
  EXPECT_EQ(lists, 11);
}
