// The money career through the program's own wiring, headless: the main
// menu's career entry, "New Career", the profile dialogs' career start, the
// frame's front end opening the map, a room, a match whose result the
// scripted end hands to the career, its event box, and the map with the room
// again. The message boxes are the program's, on the program's dialog manager.
#include <gtest/gtest.h>

#include <string>

#include "app/FrameD3DApp.h"
#include "app/game/GameFrame.h"
#include "careers/hustler/CareerPlay.h"
#include "careers/hustler/dialogs/gwCareerManager.h"
#include "careers/hustler/dialogs/gwCareerMsgBox.h"
#include "careers/hustler/dialogs/gwCareerPlay.h"
#include "careers/hustler/dialogs/gwCareerRoom.h"
#include "careers/hustler/dialogs/gwCueCase.h"
#include "match/links/CareerLink.h"
#include "profiles/dialogs/gwNewProfile2.h"
#include "profiles/profile/PlayerProfile.h"
#include "program/ProgramCareers.h"
#include "program/ProgramDialogs.h"
#include "program/ProgramOnline.h"
#include "program/ProgramProfilesLink.h"
#include "tests/support/CareerSimulator.h"
#include "tests/support/DialogClicks.h"
#include "tests/support/FixtureLinks.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/frontend/gwLoading.h"
#include "ui/frontend/gwMainMenu.h"
#include "ui/frontend/gwMsgBox.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiEditBox.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPictureButton.h"

namespace {

class ProgramCareerFlow : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    sim = std::make_unique<rhtest::CareerSimulator>();
    savedManager = g_DlgMan;
    savedDisplay = g_Display;
    g_DlgMan = &man;
    g_Display = &display;
    InstallProgramCareers();  // the program's career links in place of the simulator's
    InstallProgramOnline();   // with the program's profile dialogs link
    installed.Install<DialogsLink>(&dialogs);
    installed.Install<ProfilesLink>(&profiles);
    g_GameFrame = &frame;
  }
  void TearDown() override {
    man.PopAll(true);
    Tick();
    delete g_CareerPlay;
    g_GameFrame = nullptr;
    installed.Remove();
    RemoveProgramOnline();
    RemoveProgramCareers();
    g_DlgMan = savedManager;
    g_Display = savedDisplay;
    sim.reset();
    UiFixture::TearDown();
  }
  void Tick() {
    uiInputEvent e;
    e.time = ++now;
    man.Tick(&e);
    man.DeleteDeferred();
  }
  int TopId() { return man.GetTop() ? man.GetTop()->GetId() : -1; }
  // The top message box's "OK", clicked.
  void AnswerOK() {
    auto* box = dynamic_cast<gwMsgBox*>(man.GetTop());
    ASSERT_NE(box, nullptr) << TopId();
    rhtest::DialogClicks input(man);
    input.Idle();
    ASSERT_TRUE(input.Click(box->Controls().buttons[0][0]) || input.Click(box->Controls().buttons[0][1]));
    Tick();
  }
  // What the frame does at the front end while no dialog is open.
  bool FrontEnd() { return !man.GetTop() && links::Careers().MoneyCareerFrontEnd(); }

  std::unique_ptr<rhtest::CareerSimulator> sim;
  ProgramDialogs dialogs;
  ProgramProfilesLink profiles;
  GameFrame frame;
  uiDlgMan man{nullptr};
  uiDlgMan* savedManager = nullptr;
  geDisplay* savedDisplay = nullptr;
  uint32_t now = 100;
  rhtest::FixtureLinks installed;
};

TEST_F(ProgramCareerFlow, FromTheMainMenuToARoomAMatchItsBoxAndBack) {
  rhtest::DialogClicks input(man);
  auto* menu = new gwMainMenu();
  ASSERT_TRUE(menu->CreateDlg(&display, nullptr, nullptr, nullptr)) << log.Text();
  man.Push(menu, 0);
  input.Idle();
  ASSERT_TRUE(input.Click(menu->GetDlgItem(3)));  // the money career's entry
  ASSERT_EQ(TopId(), gwCareerManager::kDialogId) << log.Text();
  EXPECT_EQ(log.Text().find("CareerLink::"), std::string::npos) << "the career links are wired";

  // New Career: the new-profile dialog for the money career; its OK starts the career.
  ASSERT_TRUE(input.Click(man.GetTop()->GetDlgItem(gwCareerManager::ID_NEW)));
  ASSERT_EQ(TopId(), gwNewProfile2::kDialogId);
  auto* create = static_cast<gwNewProfile2*>(man.GetTop());
  ASSERT_TRUE(input.Click(create->Nickname()));
  for (uint32_t key : {'W', 'A', 'L', 'K', 'E', 'R'}) input.Key(key);
  input.Key(UI_KEY_ENTER);
  ASSERT_TRUE(input.Click(create->GetDlgItem(gwNewProfile2::ID_OK)));
  ASSERT_NE(g_CareerPlay, nullptr) << log.Text();
  EXPECT_EQ(g_CareerPlay->PlayerId(), g_PlayerProfile->playerId());
  EXPECT_EQ(log.Text().find("Career Not Started"), std::string::npos);
  // Every menu went; without a movie player the backer's box tells the story.
  input.Idle();
  while (man.GetTop() && TopId() != gwCareerPlay::kDialogId) AnswerOK();

  // The front end: the career's map, no room yet.
  ASSERT_TRUE(FrontEnd()) << log.Text();
  auto* map = dynamic_cast<gwCareerPlay*>(man.GetTop());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->Selection(), 0);
  EXPECT_EQ(map->Look(1), gwCareerPlay::LOOK_LOCKED);

  // The Garage, then OK on a player: the frame is asked for the match.
  input.Idle();
  ASSERT_TRUE(input.Click(map->GetDlgItem(gwCareerPlay::kEntryIds[0])));
  ASSERT_TRUE(input.Click(map->GetDlgItem(gwCareerPlay::ID_ENTER)));
  while (TopId() == 1031) AnswerOK();  // found money, when the wallet is short
  auto* room = dynamic_cast<gwCareerRoom*>(man.GetTop());
  ASSERT_NE(room, nullptr) << TopId();
  g_CareerPlay->GetState()->wallet = 1000;
  const CareerOpponent* entries = nullptr;
  ASSERT_GT(g_CareerPlay->GetOpponents(&entries), 1);
  const int16_t opponent = entries[1].profile;
  const int bet = entries[1].bet;
  ASSERT_GT(bet, 0);
  room->List()->SetCurSel(1);
  room->OnSelChange();
  input.Idle();
  ASSERT_TRUE(input.Click(room->GetDlgItem(gwCareerRoom::ID_OK)));
  EXPECT_EQ(frame.careerMatchRequest, 1);
  input.Idle();
  EXPECT_NE(dynamic_cast<gwLoading*>(man.GetTop()), nullptr);
  man.PopAll(true);
  input.Idle();

  // The frame's step: the career sets the match up (the game itself is not
  // made here) and the frame will come back to the room; the scripted end
  // gives the human the win.
  links::Careers().MoneyCareerStartMatch(frame.careerMatchRequest);
  frame.careerMatchRequest = -1;
  frame.frontEndTarget = 2;
  EXPECT_EQ(g_CareerPlay->GetCurrentOpponent(), opponent);
  links::Careers().MoneyCareerAfterMatch(0);
  auto* box = dynamic_cast<gwCareerMsgBox*>(man.GetTop());
  ASSERT_NE(box, nullptr) << TopId();
  EXPECT_STREQ(box->Title(), "Won Money!");
  EXPECT_EQ(g_CareerPlay->GetState()->wallet, 1000 + bet);
  input.Idle();
  ASSERT_TRUE(input.Click(box->Controls().buttons[0][0]));
  input.Idle();
  while (man.GetTop() && TopId() == 1031) AnswerOK();

  // Back at the front end: the map with the room of the match over it, new players listed.
  ASSERT_TRUE(FrontEnd());
  ASSERT_EQ(TopId(), gwCareerRoom::kDialogId);
  EXPECT_EQ(man.GetStackCount(), 2) << "the map below the room";
  room = static_cast<gwCareerRoom*>(man.GetTop());
  EXPECT_GT(room->List()->GetCount(), 0);
  EXPECT_EQ(room->List()->GetCurSel(), 0);
  EXPECT_GT(g_CareerPlay->GetOpponents(nullptr), 0);

  // The key command "Open Cue Case" opens the career's cue case.
  DialogRequest request;
  request.kind = IFDialog::CueCase;
  EXPECT_TRUE(dialogs.OpenDialog(request));
  EXPECT_EQ(TopId(), gwCueCase::kDialogId);
}

// A boss beaten: the career is back on the map, and the front end opens the map alone.
TEST_F(ProgramCareerFlow, AfterABossWinTheMapOpensWithoutTheRoom) {
  sim->NewCareer();
  sim->Release();
  g_CareerPlay->EnterRoom(g_CareerPlay->Room(0).number);
  const CareerOpponent* entries = nullptr;
  ASSERT_GT(g_CareerPlay->GetOpponents(&entries), 0);
  g_CareerPlay->GetState()->wallet = 1000;
  links::Careers().MoneyCareerStartMatch(0);  // the boss is the room's first player
  links::Careers().MoneyCareerAfterMatch(0);
  EXPECT_EQ(g_CareerPlay->GetState()->roomIndex, -1);
  while (man.GetTop()) AnswerOK();
  frame.frontEndTarget = 2;
  ASSERT_TRUE(FrontEnd());
  EXPECT_EQ(TopId(), gwCareerPlay::kDialogId);
  EXPECT_EQ(man.GetStackCount(), 1);
}

TEST_F(ProgramCareerFlow, ALoadedCareerWithoutAStoredMatchOpensTheMap) {
  sim->NewCareer();
  sim->Release();
  auto* menu = new gwMainMenu();
  ASSERT_TRUE(menu->CreateDlg(&display, nullptr, nullptr, nullptr));
  man.Push(menu, 0);
  const uint8_t* state = nullptr;
  // The frame's resume step: no match to take up, so the menus go and the map opens.
  EXPECT_FALSE(links::Careers().MoneyCareerResume(&state));
  EXPECT_EQ(man.GetStackCount(), 1);
  EXPECT_EQ(TopId(), gwCareerPlay::kDialogId);

  // A career that was never begun does not keep the front end from the main menu.
  man.PopAll(true);
  Tick();
  delete g_CareerPlay;
  g_CareerPlay = new CareerPlay();
  EXPECT_FALSE(FrontEnd());
  EXPECT_EQ(g_CareerPlay, nullptr);
}

}  // namespace
