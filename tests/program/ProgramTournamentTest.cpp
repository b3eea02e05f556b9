// A room tournament through the program's own wiring: the game procedure
// makes the engine through the careers link, the career map offers the
// Hawg Pen's tournament on its tournament day, "Yes" with the exact fee
// asks the frame, whose next step starts the first match on the game
// procedure with the bracket under it; the human's wins carry him through
// the final and the career pays the prize. The offer's payout lines by
// field, and declining, are checked on the same wiring.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/game/GameProc.h"
#include "careers/hustler/CareerPlay.h"
#include "careers/hustler/Tourney.h"
#include "careers/hustler/dialogs/gwCareerPlay.h"
#include "careers/hustler/dialogs/gwCareerRoom.h"
#include "careers/hustler/dialogs/gwMsgTourn.h"
#include "careers/hustler/dialogs/gwTournamentBracket.h"
#include "engine/math/geRandom.h"
#include "match/control/Control.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "match/links/CareerLink.h"
#include "profiles/players/UIPlayer.h"
#include "profiles/players/UIStats.h"
#include "program/ProgramCareers.h"
#include "program/ProgramDialogs.h"
#include "program/ProgramFrontEnd.h"
#include "program/ProgramMatchState.h"
#include "program/ProgramProfilesLink.h"
#include "tests/app/GameFixture.h"
#include "tests/match/FlowTestSupport.h"
#include "tests/support/CareerSimulator.h"
#include "tests/support/DialogClicks.h"
#include "tests/support/FixtureLinks.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/frontend/gwLoading.h"
#include "ui/frontend/gwMsgBox.h"
#include "ui/toolkit/uiDlgMan.h"

namespace {

class ProgramTournament : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    const std::string game = rhtest::BinaryDir() + "/game";
    GE_strcpy_s(display.m_baseFolder, sizeof(display.m_baseFolder), game.c_str());
    ASSERT_EQ(display.Init(nullptr, 1024, 768, 32, nullptr), 0);
    SetLocationLink(&location);
    sim = std::make_unique<rhtest::CareerSimulator>();
    savedManager = g_DlgMan;
    savedDisplay = g_Display;
    g_DlgMan = &man;
    g_Display = &display;
    InstallProgramCareers();
    installed.Install<DialogsLink>(&dialogs);
    installed.Install<MatchStateLink>(&matchState);
    sim->scores.release();  // the game procedure makes the program's own high scores
    proc = new GameProc;    // makes the tournament engine
    ASSERT_EQ(proc->GameInit(), 1);
    sim->NewCareer();
    sim->Release();
  }
  void TearDown() override {
    man.PopAll(true);
    Tick();
    delete g_CareerPlay;
    proc->GameTerm();
    delete proc;
    installed.Remove();
    RemoveProgramCareers();
    g_DlgMan = savedManager;
    g_Display = savedDisplay;
    sim.reset();
    SetLocationLink(nullptr);
    GameFixture::TearDown();
  }
  void Tick() {
    uiInputEvent e;
    e.time = ++now;
    man.Tick(&e);
    man.DeleteDeferred();
  }
  int TopId() { return man.GetTop() ? man.GetTop()->GetId() : -1; }
  bool Open(int id) {
    for (int i = 0; i < man.GetStackCount(); ++i)
      if (man.GetStackEntry(i)->GetId() == id) return true;
    return false;
  }
  // The map with the room of this index open, on a day its tournament is held.
  gwCareerPlay* MapOnTournamentDay(int roomIndex) {
    CareerState& s = *g_CareerPlay->GetState();
    s.unlockedRooms = uint16_t(s.unlockedRooms | (1u << roomIndex));
    g_CareerPlay->BuildOpenRoomList();
    auto* map = new gwCareerPlay();
    EXPECT_TRUE(map->CreateDlg(&display, nullptr, nullptr, nullptr));
    man.Push(map, 0);
    Tick();
    for (int seed = 1; seed < 1000; ++seed) {
      RandomSeed(seed);
      if (RandomFloat() <= 0.2f) {
        RandomSeed(seed);
        break;
      }
    }
    map->SelectRoom(roomIndex);
    return map;
  }
  static bool Shown(uiDlg* d, int id) { return d->GetDlgItem(id) && d->GetDlgItem(id)->IsWindowVisible(); }
  static std::string Caption(uiWnd* w) {
    char text[300] = {};
    if (w) w->GetWindowText(text, sizeof text);
    return text;
  }

  ChampionTableLocation location;
  std::unique_ptr<rhtest::CareerSimulator> sim;
  ProgramDialogs dialogs;
  ProgramMatchState matchState;
  GameProc* proc = nullptr;
  uitest::HeadlessDisplay display;
  uiDlgMan man{nullptr};
  rhtest::DialogClicks clicks{man};
  uiDlgMan* savedManager = nullptr;
  geDisplay* savedDisplay = nullptr;
  uint32_t now = 100;
  rhtest::FixtureLinks installed;
};

TEST_F(ProgramTournament, ARoomTournamentFromTheMapToItsPrize) {
  ASSERT_NE(g_Tourney, nullptr) << "the game procedure makes the engine";
  gwCareerPlay* map = MapOnTournamentDay(1);
  ASSERT_TRUE(clicks.Click(map->GetDlgItem(gwCareerPlay::ID_ENTER)));
  auto* offer = dynamic_cast<gwMsgTourn*>(man.GetTop());
  ASSERT_NE(offer, nullptr) << TopId() << log.Text();
  EXPECT_EQ(offer->GetId(), 1013);
  EXPECT_EQ(Caption(offer->GetDlgItem(gwMsgTourn::ID_TITLE)), "Tournament Announcement");
  EXPECT_NE(Caption(offer->GetDlgItem(gwMsgTourn::ID_BODY)).find("There is a tournament today at Hawg Pen."),
            std::string::npos);
  EXPECT_EQ(Caption(offer->GetDlgItem(16)), "$1000");

  // Exactly the fee: enough. The offer and the map go; the frame is asked.
  CareerState& s = *g_CareerPlay->GetState();
  s.wallet = 50;
  ASSERT_TRUE(clicks.Click(offer->GetDlgItem(gwMsgTourn::ID_YES)));
  Tick();
  EXPECT_FALSE(Open(gwCareerPlay::kDialogId));
  EXPECT_FALSE(Open(gwMsgTourn::kDialogId));
  ASSERT_TRUE(g_GameFrame->tourneyMatchRequest);

  // The frame's next step: the first match on the game procedure, the bracket under it.
  g_GameFrame->Tick(true);  // no game runs: the frame takes the request
  EXPECT_FALSE(g_GameFrame->tourneyMatchRequest);
  EXPECT_EQ(log.Text().find("File Read Failed"), std::string::npos);
  ASSERT_EQ(g_Tourney->Mode(), 2) << log.Text();
  EXPECT_TRUE(links::Careers().IsTourneyRunning());
  EXPECT_EQ(g_Tourney->GetPlayerCount(), 4);
  EXPECT_TRUE(g_GameSet->IsGameActive());
  EXPECT_EQ(g_Game->h_PlayerCount, 2);
  EXPECT_EQ(g_Game->h_MatchGoal, CareerPlay::TournamentLengthFor(s.gameCode, 1));
  EXPECT_TRUE(Open(gwTournamentBracket::kDialogId));
  const TourneyMatch* first = g_Tourney->GetMatch(g_Tourney->GetCurrentMatch());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->round, 0);
  EXPECT_EQ(g_UIPlayers[1].rosterIndex, first->roster1 == -1 ? first->roster2 : first->roster1);
  EXPECT_EQ(s.matchKind, 2) << "saved as in a tournament";
  EXPECT_EQ(s.wallet, 50) << "the fee is charged with the result";
  EXPECT_EQ(dialogs.TourneyRoundName(), "R-1");
  int stake = 0, wallet = 0;
  EXPECT_FALSE(dialogs.MoneyCareerMoney(&stake, &wallet)) << "no stake in a tournament match";

  // The saved match carries the bracket.
  TourneyState saved{};
  ASSERT_TRUE(matchState.GetTourney(&saved));
  EXPECT_EQ(saved.players, 4);
  EXPECT_EQ(saved.matchCount, 3);

  // The human wins the first match: the final starts and the bracket shows on top.
  man.PopAll(true);
  Tick();
  g_Game->h_GamesWon[0] = int16_t(g_Game->h_MatchGoal);
  g_Game->MatchOver(0);
  EXPECT_EQ(g_Tourney->Mode(), 2);
  EXPECT_EQ(g_Tourney->GetCurrentRound(), 1);
  EXPECT_EQ(dialogs.TourneyRoundName(), "Final");
  EXPECT_TRUE(g_GameSet->IsGameActive());
  EXPECT_TRUE(Open(gwTournamentBracket::kDialogId));

  // And the final: the prize less the fee, the finished bracket under the winner's box.
  man.PopAll(true);
  Tick();
  g_Game->h_GamesWon[0] = int16_t(g_Game->h_MatchGoal);
  g_Game->MatchOver(0);
  EXPECT_EQ(g_Tourney->Mode(), 0);
  EXPECT_TRUE(g_Tourney->IsFinished());
  EXPECT_EQ(g_Tourney->LastPlace(), 1);
  EXPECT_EQ(s.wallet, 50 - 50 + 1000);
  EXPECT_FALSE(links::Careers().IsTourneyRunning());
  EXPECT_TRUE(Open(gwTournamentBracket::kDialogId));
}

// Through the frame's start steps on the game procedure: the money match and
// the room tournament play on the table preset of the difficulty, the loading
// splash is up while the table loads and gone once the game runs, and the
// tournament's first match is not recorded.
TEST_F(ProgramTournament, MatchesStartOnTheTableOfTheDifficultyWithTheSplashGone) {
  struct SplashWatch : ChampionTableLocation {
    uiDlgMan* man = nullptr;
    int loadsUnderSplash = 0;
    void Forget() { loaded = false; }  // the next game loads its table again
    int LoadLocation(const char* r, int type, const TableSettings& t) override {
      if (man->IsDialogOpen(gwLoading::kDialogId, 1)) ++loadsUnderSplash;
      return ChampionTableLocation::LoadLocation(r, type, t);
    }
  } watch;
  watch.man = &man;
  SetLocationLink(&watch);
  ProgramFrontEnd frontEnd;
  SetFrontEndLink(&frontEnd);
  CareerState& s = *g_CareerPlay->GetState();
  s.unlockedRooms = 0x3;
  g_CareerPlay->BuildOpenRoomList();
  const int presets[5] = {0, 1, 2, 2, 2};
  for (int difficulty = 0; difficulty <= 4; ++difficulty) {
    s.difficulty = static_cast<uint8_t>(difficulty);
    s.wallet = 5000;
    // A money match from the Garage's room, with the room's splash up.
    g_CareerPlay->EnterRoom(g_CareerPlay->Room(0).number);
    watch.Forget();
    frontEnd.OpenLoadingSplash();
    g_GameFrame->careerMatchRequest = 1;
    g_GameFrame->Tick(true);
    ASSERT_TRUE(g_GameSet->IsGameActive()) << log.Text();
    EXPECT_EQ(g_GameProc->tableSettings.tableChoice, presets[difficulty]) << difficulty;
    EXPECT_FALSE(man.IsDialogOpen(gwLoading::kDialogId, 1)) << "the splash stayed";
    EXPECT_EQ(g_GameFrame->frontEndTarget, 2);
    proc->QuitGame(255, 0);
    Tick();
    // A room tournament of the Hawg Pen, asked for while a recording would run.
    g_CareerPlay->EnterRoom(g_CareerPlay->Room(1).number);
    watch.Forget();
    g_Control->recorderState = RECORDER_RECORDING;
    g_GameFrame->tourneyMatchRequest = true;
    g_GameFrame->Tick(true);
    ASSERT_EQ(g_Tourney->Mode(), 2) << log.Text();
    EXPECT_EQ(g_GameProc->tableSettings.tableChoice, presets[difficulty]) << difficulty;
    EXPECT_EQ(g_Control->recorderState, RECORDER_NONE);
    EXPECT_FALSE(man.IsDialogOpen(gwLoading::kDialogId, 1));
    g_Tourney->Cancel();
    proc->QuitGame(255, 0);
    man.PopAll(true);
    Tick();
  }
  EXPECT_EQ(watch.loadsUnderSplash, 10) << "every table loaded under the splash";
  SetFrontEndLink(nullptr);
  SetLocationLink(&location);
}

// The statistics gate during a career match reads the shot control's counting
// mode through the program's profiles link; a new turn lowers the mode.
TEST_F(ProgramTournament, TheStatisticsGateReadsTheShotControlsCountingMode) {
  ProgramProfilesLink profiles;
  std::optional<ScopedLink<ProfilesLink>> profilesLink(std::in_place, &profiles);
  g_CareerPlay->GetState()->wallet = 5000;
  g_CareerPlay->EnterRoom(g_CareerPlay->Room(0).number);
  g_GameFrame->careerMatchRequest = 1;
  g_GameFrame->Tick(true);
  ASSERT_TRUE(g_GameSet->IsGameActive());
  struct Case {
    uint8_t mode, counted;
    bool counts;
  };
  for (const Case c : {Case{0, 0, true}, Case{0, 1, true}, Case{1, 0, false}, Case{1, 1, true},
                       Case{2, 0, false}, Case{2, 1, false}}) {
    g_Control->countingMode = c.mode;
    g_Control->countedShot = c.counted;
    EXPECT_EQ(profiles.CountingBlocked(), !c.counts) << int(c.mode) << " " << int(c.counted);
    EXPECT_EQ(UI_StatsGate(), c.counts) << int(c.mode) << " " << int(c.counted);
  }
  g_Control->countingMode = 2;
  g_Control->NewTurn();
  EXPECT_EQ(g_Control->countingMode, 1);
  g_Control->NewTurn();
  g_Control->NewTurn();
  EXPECT_EQ(g_Control->countingMode, 0);
  profilesLink.reset();
  proc->QuitGame(255, 0);
}

TEST_F(ProgramTournament, TheOfferShowsThePaidPlacesAndDecliningEntersTheRoom) {
  // Payout lines shown by field: 4 players the winner only, 8 two, 16 four, 32 all.
  const bool lines[5][4] = {{},
                            {true, false, false, false},
                            {true, true, false, false},
                            {true, true, true, false},
                            {true, true, true, true}};
  for (int room = 1; room <= 4; ++room) {
    SCOPED_TRACE(room);
    g_CareerPlay->OfferTournament(g_CareerPlay->Room(room).number);
    auto* offer = dynamic_cast<gwMsgTourn*>(man.GetTop());
    ASSERT_NE(offer, nullptr);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Shown(offer, gwMsgTourn::kAmountIds[i]), lines[room][i]) << i;
      EXPECT_EQ(Shown(offer, gwMsgTourn::kLabelIds[i]), lines[room][i]) << i;
      EXPECT_EQ(Shown(offer, gwMsgTourn::kBackgroundIds[i]), lines[room][i]) << i;
    }
    man.PopAll(true);
    Tick();
  }

  // "No": the room opens, no box on it.
  g_CareerPlay->OfferTournament(g_CareerPlay->Room(2).number);
  ASSERT_TRUE(clicks.Click(man.GetTop()->GetDlgItem(gwMsgTourn::ID_NO)));
  Tick();
  EXPECT_EQ(TopId(), gwCareerRoom::kDialogId);
  EXPECT_EQ(g_CareerPlay->GetState()->roomIndex, 2);
  EXPECT_FALSE(g_GameFrame->tourneyMatchRequest);
  man.PopAll(true);
  Tick();

  // "Yes" a dollar short: the room with the tourney director's word on top.
  g_CareerPlay->GetState()->wallet = 99;
  g_CareerPlay->OfferTournament(g_CareerPlay->Room(2).number);
  ASSERT_TRUE(clicks.Click(man.GetTop()->GetDlgItem(gwMsgTourn::ID_YES)));
  Tick();
  auto* box = dynamic_cast<gwMsgBox*>(man.GetTop());
  ASSERT_NE(box, nullptr) << TopId();
  EXPECT_TRUE(Open(gwCareerRoom::kDialogId));
  EXPECT_FALSE(g_GameFrame->tourneyMatchRequest);
  EXPECT_EQ(g_CareerPlay->GetState()->wallet, 99);
}

TEST_F(ProgramTournament, AStartThatFailsRunsNothingAndTheFrameSaysSo) {
  // A room without a tournament (the Garage): nothing starts, nothing is charged.
  g_CareerPlay->EnterRoom(g_CareerPlay->Room(0).number);
  const int wallet = g_CareerPlay->GetState()->wallet;
  g_GameFrame->tourneyMatchRequest = true;
  g_GameFrame->Tick(true);  // no game runs: the frame takes the request
  EXPECT_EQ(g_Tourney->Mode(), 0);
  EXPECT_FALSE(links::Careers().IsTourneyRunning());
  EXPECT_EQ(g_CareerPlay->GetState()->wallet, wallet);
  EXPECT_EQ(g_CareerPlay->GetState()->matchKind, 0);
  ASSERT_FALSE(frontEnd.boxes.empty());
  EXPECT_EQ(frontEnd.boxes.back().rfind("File Read Failed", 0), 0u);
}

}  // namespace
