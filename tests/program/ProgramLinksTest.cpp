// The program's seams: the set-up's start record as the game procedure reads
// it, the message boxes' answers reaching the callback they were opened with,
// and the queries the program's installs answer for the layers below.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "app/FrameD3DApp.h"
#include "app/game/GameFrame.h"
#include "match/control/Control.h"
#include "program/ProgramDialogs.h"
#include "program/ProgramFrontEnd.h"
#include "program/ProgramLinks.h"
#include "program/ProgramSetup.h"
#include "render/camera/Reorient.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/toolkit/uiDlgMan.h"

namespace {

TEST(ProgramSetup, TheStartRecordCarriesEveryChoiceOfTheSetUp) {
  GameSetup setup;
  GameSettings& s = setup.settings;
  s.gameType = 21;
  s.rules = RuleOptions{2, 1, 1, 3, 0x40};
  s.handicap = HandicapOptions{2, 1, {0, 0}, 0x00070005};
  s.matchGoal = 5;
  s.pointGoal = 100;
  s.trainingAids = 2;
  s.shotClock = 30;
  s.shotClockExtensions = 2;
  s.shotClockExtensionLength = 15;
  s.record = 1;
  s.teamPlay = 1;
  std::snprintf(s.room, sizeof s.room, "English Pub");
  setup.playerCount = 2;
  setup.slots[0].id = 4;
  std::snprintf(setup.slots[0].name, sizeof setup.slots[0].name, "Ann");
  setup.slots[1].id = 9;
  setup.slots[1].kind = 1;
  std::snprintf(setup.slots[1].name, sizeof setup.slots[1].name, "Brannock Crumlish");

  GameStartSettings g;
  PendingPlayer players[6];
  int count = -1;
  ProgramSetup::ToStartSettings(setup, &g, players, &count);
  EXPECT_EQ(g.gameType, 21);
  // The game procedure reads the rule bytes low first: break, call shot, three fouls, lag; then the variant.
  EXPECT_EQ(g.ruleWords[0], 0x03010102u);
  EXPECT_EQ(g.ruleWords[1], 0x40u);
  // Handicap kind and side in the low bytes, the level in the next word.
  EXPECT_EQ(g.ruleWords[2] & 0xFFFF, 0x0102u);
  EXPECT_EQ(g.ruleWords[3], 0x00070005u);
  EXPECT_EQ(g.matchGoal, 5);
  EXPECT_EQ(g.pointGoal, 100);
  EXPECT_EQ(g.trainingLevel, 2);
  EXPECT_EQ(g.shotTime, 30);
  EXPECT_EQ(g.extensionCount, 2);
  EXPECT_EQ(g.extensionLength, 15);
  EXPECT_EQ(g.record, 1);
  EXPECT_EQ(g.teamPlayMode, 1);
  EXPECT_STREQ(g.room, "English Pub");
  ASSERT_EQ(count, 2);
  EXPECT_EQ(players[0].id, 4);
  EXPECT_EQ(players[0].kind, 0);
  EXPECT_STREQ(players[0].name, "Ann");
  EXPECT_EQ(players[1].kind, 1);
  EXPECT_STREQ(players[1].name, "Brannock Crumlish");
}

TEST(ProgramSetup, PlayerCountsOutsideTheSixSlotsAreClampedAndAnEmptyRoomKeepsTheDefault) {
  GameSetup setup;
  GameStartSettings g;
  PendingPlayer players[6];
  int count = 0;
  for (const auto& [asked, kept] : std::vector<std::pair<int, int>>{{-3, 0}, {0, 0}, {6, 6}, {9, 6}}) {
    setup.playerCount = asked;
    ProgramSetup::ToStartSettings(setup, &g, players, &count);
    EXPECT_EQ(count, kept) << asked;
  }
  EXPECT_STREQ(g.room, "Hard Times");
}

std::vector<std::pair<int, int>>& Answers() {
  static std::vector<std::pair<int, int>> answers;
  return answers;
}
void Record(int answer, int userValue) { Answers().push_back({answer, userValue}); }

TEST(ProgramDialogs, ABoxThatCannotBeShownFreesItsSlotAndIsNeverAnswered) {
  rhtest::LogCapture log;
  ProgramDialogs dialogs;
  ProgramDialogs::DropUnanswered();
  Answers().clear();
  MessageBoxSpec box;
  box.callback = Record;
  box.title = "Confirmation";
  box.body = "Resign Game?";
  // No dialog manager: logged as not available, and every slot stays free.
  for (int i = 0; i < 40; ++i) {
    box.userValue = i;
    EXPECT_EQ(dialogs.PushMessageBox(box), 0);
  }
  for (intptr_t slot = 0; slot < 32; ++slot) EXPECT_EQ(ProgramDialogs::Answer(1, slot), 0) << slot;
  EXPECT_TRUE(Answers().empty());
  // Slots outside the table are refused, not read.
  EXPECT_EQ(ProgramDialogs::Answer(1, -1), 0);
  EXPECT_EQ(ProgramDialogs::Answer(1, 1 << 20), 0);
}

// The boxes the game asks its questions in keep the table drawn behind them;
// the notices stand on their own (the frame draws only the dialogs).
class ProgramBoxOverTheGame : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    savedManager = g_DlgMan;
    savedDisplay = g_Display;
    g_DlgMan = &man;
    g_Display = &display;
  }
  void TearDown() override {
    man.PopAll(true);
    g_DlgMan = savedManager;
    g_Display = savedDisplay;
    UiFixture::TearDown();
  }
  uiDlgMan man{nullptr};
  uiDlgMan* savedManager = nullptr;
  geDisplay* savedDisplay = nullptr;
};

TEST_F(ProgramBoxOverTheGame, TheSceneByteDecidesWhetherTheTableShows) {
  ProgramDialogs dialogs;
  ProgramFrontEnd frontEnd;
  EXPECT_FALSE(frontEnd.TopDialogSeeThrough());
  struct Case {
    bool sceneByte, large;
    int id;
  } cases[] = {{true, false, 1031}, {false, false, 1031}, {true, true, 1080}, {false, true, 1080}};
  for (const Case& c : cases) {
    MessageBoxSpec box;
    box.title = "Quit Match?";
    box.body = "Are you sure you want to quit?";
    box.first = "Yes";
    box.second = "No";
    box.hideScene = c.sceneByte;
    box.large = c.large;
    dialogs.PushMessageBox(box);
    ASSERT_NE(man.GetTop(), nullptr);
    ASSERT_EQ(man.GetTop()->GetId(), c.id);
    const bool seeThrough = frontEnd.TopDialogSeeThrough();
    EXPECT_EQ(seeThrough, c.sceneByte) << c.id;
    // A running game with the box on top: the scene is drawn exactly when the box lets it.
    EXPECT_EQ(GameFrame::IsUIOnlyFor(true, true, true, c.id, seeThrough, false), !c.sceneByte) << c.id;
    man.PopAll(true);
  }
}

// A camera move while a box is open asks for no redraw of the scene behind it;
// with the boxes gone the next step of the same move does.
TEST_F(ProgramBoxOverTheGame, ACameraMoveUnderAnOpenBoxAsksForNoSceneRedraw) {
  rhtest::TempDir config, data;
  rhtest::ScopedEnv env;
  env.Set("XDG_CONFIG_HOME", config.str());
  env.Set("XDG_DATA_HOME", data.str());
  InstallProgramLinks();
  Control control;
  Control* savedControl = g_Control;
  g_Control = &control;
  Reorient reorient;
  CameraTransition move;
  move.startTime = (float)Reorient::Now() + 60.0f;  // not yet under way: the step keeps the start view
  move.duration = 10.0f;
  ProgramDialogs dialogs;
  MessageBoxSpec box;
  box.title = "Quit Match?";
  box.body = "Are you sure you want to quit?";
  box.first = "Yes";
  box.second = "No";
  for (const bool open : {true, false, true}) {
    if (open)
      dialogs.PushMessageBox(box);
    else
      man.PopAll(true);
    ASSERT_EQ(man.GetTop() != nullptr, open);
    control.cameraMoving = 0;
    EXPECT_FALSE(reorient.Step(move));
    EXPECT_EQ(control.cameraMoving, open ? 0 : 1) << (open ? "box open" : "no box");
  }
  man.PopAll(true);
  g_Control = savedControl;
  RemoveProgramLinks();
}

}  // namespace
