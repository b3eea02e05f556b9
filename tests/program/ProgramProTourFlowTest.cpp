// A Pro Tour career through the program's own wiring, from the main menu's
// entry: the careers list, New Career, the first tour's choice, the schedule,
// the event's bracket, the human's match with a scripted result through the
// controller, back to the schedule, Career on Hold and Load again. Below the
// controller only the game itself is a stand-in (it plays what the script says).
#include <gtest/gtest.h>

#include "app/FrameD3DApp.h"
#include "careers/protour/ProTour.h"
#include "careers/protour/RHMatch.h"
#include "careers/protour/dialogs/gwProCareerManager.h"
#include "careers/protour/dialogs/gwProTourBetween.h"
#include "careers/protour/dialogs/gwProTourBrackets.h"
#include "careers/protour/dialogs/gwProTourSchedule.h"
#include "profiles/dialogs/gwNewProfile2.h"
#include "program/ProgramCareers.h"
#include "program/ProgramInGame.h"
#include "program/ProgramOnline.h"
#include "program/ProgramProTour.h"
#include "program/ProgramProfilesLink.h"
#include "tests/support/FixtureLinks.h"
#include "tests/support/ProTourCareer.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/frontend/gwMainMenu.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiEditBox.h"
#include "ui/toolkit/uiListBox.h"
#include "ui/toolkit/uiPictureButton.h"

namespace {

// The game below the controller: starts at once and reports the scripted scores.
class ScriptedGame : public rhtest::RecordingProTourServices {
 public:
  void PopAllDialogs() override {
    ++popAlls;
    if (g_DlgMan) g_DlgMan->PopAll(true);
  }
};

class ProgramProTourFlow : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    g_Display = &display;
    g_DlgMan = &man;
    InstallProgramOnline();
    InstallProgramCareers();
    InstallProgramProTour();
    installed.Install<ProTourServices>(&game);
    installed.Install<ProfilesLink>(&profiles);
  }
  void TearDown() override {
    man.PopAll(true);
    Tick();
    delete g_ProTour;
    g_ProTour = nullptr;
    installed.Remove();
    RemoveProgramProTour();
    RemoveProgramCareers();
    RemoveProgramOnline();
    g_DlgMan = nullptr;
    g_Display = nullptr;
    UiFixture::TearDown();
  }
  void Tick() {
    uiInputEvent e;
    e.time = ++now;
    man.Tick(&e);
    man.DeleteDeferred();
  }
  template <class D>
  D* Top() {
    return dynamic_cast<D*>(man.GetTop());
  }
  void Click(uiDlg* d, int id) { d->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, id), 0); }
  // The controller's boxes answered "OK" (they carry the career on).
  void AnswerBoxes() {
    while (!game.boxes.empty()) game.OK();
  }
  // The human's match: every game as the script says, through the controller.
  void PlayMatch(const std::function<bool(int)>& humanWins) {
    RHSeason& s = *g_ProTour->GetSeason();
    RHMatch* m = s.m_currentMatch;
    ASSERT_NE(m, nullptr);
    const bool first = m->m_player1 == s.m_playerID;
    for (int g = 0; g < m->m_maxGames; ++g) {
      const bool win = humanWins(g);
      // Scores of the running game, in the table's order (the human first).
      game.game.score[0] = win ? 1 : 0;
      game.game.score[1] = win ? 0 : 1;
      const int mine = (first ? m->m_score1 : m->m_score2) + win,
                theirs = (first ? m->m_score2 : m->m_score1) + !win;
      if (mine >= m->m_raceTo || theirs >= m->m_raceTo) {
        g_ProTour->MatchOver(win ? 0 : 1);
        game.idle = true;
        return;
      }
      g_ProTour->GameOver(win ? 0 : 1);
    }
  }

  rhtest::ProTourCareer c;  // the folders, the players database and a first Pro Tour profile
  rhtest::RecordingDialogsLink dialogs;
  ScriptedGame game;
  ProgramProfilesLink profiles;
  uiDlgMan man{nullptr};
  uint32_t now = 100;
  rhtest::FixtureLinks installed;
};

TEST_F(ProgramProTourFlow, FromTheMainMenuThroughAnEventAndBackIntoTheCareer) {
  ASSERT_TRUE(OpenMainMenuEntry(MM_PRO_TOUR_CAREER, nullptr));
  auto* careers = Top<gwProCareerManager>();
  ASSERT_NE(careers, nullptr) << log.Text();
  Tick();
  EXPECT_EQ(careers->List()->GetCount(), 1) << "the fixture's own career";

  // New Career: a new profile, and its career begins with the first tour's choice.
  Click(careers, gwProCareerManager::ID_NEW);
  auto* create = Top<gwNewProfile2>();
  ASSERT_NE(create, nullptr);
  Tick();
  create->Nickname()->SetText("Flow");
  Click(create, gwNewProfile2::ID_OK);
  ASSERT_NE(g_ProTour, nullptr) << log.Text();
  EXPECT_STREQ(g_PlayerProfile->GetNickname(), "Flow");
  Tick();
  auto* between = Top<gwProTourBetween>();
  ASSERT_NE(between, nullptr);
  EXPECT_FALSE(between->HoldButton()->IsWindowVisible());
  Click(between, gwProTourBetween::ID_PLAY);
  Tick();
  RHSeason& s = *g_ProTour->GetSeason();
  EXPECT_EQ(s.m_state, 1);
  EXPECT_EQ(man.GetStackCount(), 1) << "Play took the careers list and the choice away";

  // Play Next Event until an event draws the human; then its bracket.
  for (int guard = 0; guard < 30 && s.m_state == 1; ++guard) {
    auto* schedule = Top<gwProTourSchedule>();
    ASSERT_NE(schedule, nullptr) << man.GetTop()->GetId();
    Click(schedule, gwProTourSchedule::ID_PLAY);
    AnswerBoxes();  // "Not Playing": the event goes by, a fresh schedule opens
    Tick();
  }
  ASSERT_EQ(s.m_state, 2);
  RHEvent* event = s.m_currentEvent;
  ASSERT_NE(event, nullptr);
  AnswerBoxes();  // "Need to Qualify" over the bracket
  Tick();
  auto* bracket = Top<gwProTourBrackets>();
  ASSERT_NE(bracket, nullptr);
  EXPECT_EQ(bracket->Shape().doubleElim, event->m_format == 1);

  // Play: the human's match starts; the in-game menu's sheet shows the bracket with "OK".
  Click(bracket, gwProTourBrackets::ID_PLAY);
  Tick();
  ASSERT_EQ(s.m_state, 3);
  ASSERT_FALSE(game.starts.empty());
  ProgramInGame in;
  in.ShowTournamentSheet();
  auto* sheet = Top<gwProTourBrackets>();
  ASSERT_NE(sheet, nullptr);
  Tick();
  char caption[32];
  sheet->PlayButton()->GetWindowText(caption, sizeof caption);
  EXPECT_STREQ(caption, "OK");
  Click(sheet, gwProTourBrackets::ID_PLAY);
  Tick();
  EXPECT_EQ(s.m_state, 3) << "OK during the match changes nothing";

  // The human wins his matches 3 racks to 1 until the event is over for him.
  int matches = 0;
  for (int guard = 0; guard < 80 && s.m_state != 1; ++guard) {
    if (s.m_state == 3) {
      PlayMatch([](int g) { return g != 1; });
      ++matches;
    }
    AnswerBoxes();  // "MATCH OVER"
    Tick();
    if (auto* b = Top<gwProTourBrackets>()) Click(b, gwProTourBrackets::ID_PLAY);
    Tick();
  }
  ASSERT_EQ(s.m_state, 1);
  EXPECT_GE(matches, 1);
  EXPECT_TRUE(event->m_complete);
  auto* schedule = Top<gwProTourSchedule>();
  ASSERT_NE(schedule, nullptr);
  // His row shows a place of the finished event.
  char row[256] = {};
  int index = 0;
  while (index < s.m_currentTour->EventCount() && s.m_currentTour->GetEvent(index) != event) ++index;
  schedule->List()->GetText(index, row, sizeof row);
  EXPECT_EQ(std::string(row).find("TBD"), std::string::npos) << row;

  // Career on Hold saves; Load takes the same career up again at its schedule.
  const std::vector<uint8_t> saved = [&] {
    std::vector<uint8_t> b;
    s.WriteCareer(&b);
    return b;
  }();
  Click(schedule, gwProTourSchedule::ID_HOLD);
  Tick();
  careers = Top<gwProCareerManager>();
  ASSERT_NE(careers, nullptr);
  Click(careers, gwProCareerManager::ID_CANCEL);
  EXPECT_EQ(g_ProTour, nullptr);
  Tick();
  ASSERT_TRUE(OpenMainMenuEntry(MM_PRO_TOUR_CAREER, nullptr));
  careers = Top<gwProCareerManager>();
  ASSERT_NE(careers, nullptr);
  Tick();
  char selected[256];
  careers->List()->GetText(careers->List()->GetCurSel(), selected, sizeof selected);
  EXPECT_EQ(std::string(selected).rfind("Flow,", 0), 0u) << selected;
  Click(careers, gwProCareerManager::ID_LOAD);
  Tick();
  ASSERT_NE(g_ProTour, nullptr);
  std::vector<uint8_t> again;
  g_ProTour->GetSeason()->WriteCareer(&again);
  EXPECT_EQ(again, saved);
  EXPECT_NE(Top<gwProTourSchedule>(), nullptr);
}

}  // namespace
