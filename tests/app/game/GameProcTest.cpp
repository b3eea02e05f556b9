/*
 * These tests run the game procedure through its whole life: GameInit, NewGame, loading, the
 * answers to prompts, a close request and GameTerm. The fixture puts a counting location link in
 * place before each GameProc is made, and each test calls GameInit itself before it starts a game.
 * Results are read from the shared globals (the state stack, the ball states, the game and its
 * set) and from what the log, the front end and the services recorded. Because that state carries
 * over from one call to the next, the order of the steps inside a test matters.
 */
#include <cstdio>
#include <cstring>

#include "app/game/GameProc.h"
#include "app/keys/Input.h"
#include "match/game/BallDisplayState.h"
#include "render/camera/Camera.h"
#include "render/camera/CameraLinkImpl.h"
#include "render/camera/ViewControl.h"
#include "tests/app/GameFixture.h"
#include "tests/match/FlowTestSupport.h"

namespace {

// Plays every game on the real champion-pool table.
struct TestLocation : ChampionTableLocation {
  // Counts refused loads as well, since it is raised before the fail check.
  int loads = 0;
  bool fail = false;
  int LoadLocation(const char* r, int type, const TableSettings& t) override {
    ++loads;
    if (fail) return 5;
    return ChampionTableLocation::LoadLocation(r, type, t);
  }
};

class GameProcedure : public GameFixture {
 protected:
  // The link is set before the procedure exists and cleared only after it is deleted, so the
  // location can be reached for the procedure's whole life.
  void SetUp() override {
    GameFixture::SetUp();
    SetLocationLink(&location);
    proc = new GameProc;
  }
  void TearDown() override {
    // A test may have called GameTerm already; a second call does nothing, which the first test
    // checks.
    proc->GameTerm();
    delete proc;
    SetLocationLink(nullptr);
    GameFixture::TearDown();
  }
  // Gives each player the same kind and returns NewGame's result: 1 for a started game, 0 for one
  // that could not start.
  int Start(int type, int players, uint32_t seed, int kind = PLAYER_LOCAL) {
    GameStartSettings s;
    s.gameType = type;
    std::vector<PendingPlayer> p(players);
    for (auto& pp : p) pp.kind = kind;
    return proc->NewGame(s, nullptr, players, p.data(), 0, seed, true);
  }
  // Flattens the balls to three numbers each (d_loc[0], d_loc[2] and the status), so two racks
  // compare with one exact ==, without a tolerance.
  static std::vector<double> Rack() {
    std::vector<double> r;
    for (const auto& b : g_BallStates) r.insert(r.end(), {b.d_loc[0], b.d_loc[2], (double)b.d_status});
    return r;
  }
  TestLocation location;
  GameProc* proc = nullptr;
};

TEST_F(GameProcedure, CreatesAndDeletesInItsOrder) {
  EXPECT_NE(g_Game, nullptr);
  EXPECT_NE(g_Control, nullptr);
  EXPECT_NE(g_KeyControl, nullptr);
  ASSERT_EQ(proc->GameInit(), 1);
  const std::string text = log.Logged();
  size_t at = 0;
  for (const char* line : {"GameProc::GameInit - Begin",
                           "GameProc::GameInit - Opponent",
                           "GameProc::GameInit - CueManager",
                           "GameProc::GameInit - Reorient",
                           "GameProc::GameInit - GameSpot",
                           "GameProc::GameInit - GameRules",
                           "GameProc::GameInit - GameFrame",
                           "GameProc::GameInit - GameSet",
                           "GameProc::GameInit - GameOption",
                           "GameProc::GameInit - CareerScores",
                           "GameProc::GameInit - LoadScene",
                           "GameProc::GameInit - UI_Read_Database",
                           "GameProc::GameInit - SetOpponentDefaultDB",
                           "GameProc::GameInit - GameStack",
                           "GameProc::GameInit - Animation",
                           "GameProc::GameInit - BallControl",
                           "GameProc::GameInit - Chat::Init",
                           "GameProc::GameInit - StoreRegistryGameRunning",
                           "GameProc::GameInit - PlayerProfile",
                           "GameProc::GameInit - End"}) {
    // Each search starts just past the previous hit, so a line logged too early is not found and
    // fails the test. Other lines in between are allowed.
    const size_t next = text.find(line, at);
    ASSERT_NE(next, std::string::npos) << line;
    at = next + 1;
  }
  EXPECT_EQ(proc->runningMarker, 1);
  EXPECT_EQ(proc->initialised, 1);
  EXPECT_NE(g_GameFrame, nullptr);
  // The first state step ran: the machine waits with no game.
  EXPECT_EQ(g_GameStack->currentState, GS_NOOP);
  proc->GameTerm();
  EXPECT_EQ(g_Game, nullptr);
  EXPECT_EQ(g_GameFrame, nullptr);
  EXPECT_EQ(g_GameSet, nullptr);
  EXPECT_NE(g_KeyControl, nullptr);  // lives until the destructor
  // Reads off what the first GameTerm logged, so the next read shows only what the second call
  // writes.
  log.Logged();
  proc->GameTerm();
  EXPECT_EQ(log.Logged().find("GameTerm"), std::string::npos);
}

TEST_F(GameProcedure, OneSeedGivesOneRack) {
  ASSERT_EQ(proc->GameInit(), 1);
  ASSERT_EQ(Start(GT_NINE_BALL, 2, 0x1234), 1);
  EXPECT_TRUE(log.Contains("GameProc::NewGame - seed is 1234"));
  EXPECT_EQ(g_GameStack->currentState, GS_AIM);
  EXPECT_TRUE(g_GameSet->IsGameActive());
  const std::vector<double> first = Rack();
  // The rack must depend on the seed alone: anything random left over from the first game would
  // move a ball and break the exact match.
  ASSERT_EQ(Start(GT_NINE_BALL, 2, 0x1234), 1);
  EXPECT_EQ(Rack(), first);
  EXPECT_EQ(location.loads, 1);  // the same location is not loaded again
  ASSERT_EQ(Start(GT_NINE_BALL, 2, 0x4321), 1);
  EXPECT_NE(Rack(), first);
  // Zero is accepted as a seed too. The log writes seeds in hexadecimal without a prefix, which is
  // why 0x1234 was looked for as 1234.
  ASSERT_EQ(Start(GT_NINE_BALL, 2, 0), 1);
  EXPECT_TRUE(log.Contains("GameProc::NewGame - seed is 0"));
}

// The players' views start from the game-start view at the user's distance,
// for the first game too, whose room no earlier table left loaded: a view
// with no distance puts the first aim's eye on the cue ball, in the cloth.
TEST_F(GameProcedure, TheFirstGameGivesThePlayersViewsTheirDistance) {
  Camera camera;
  ViewControl views;
  CameraLinkImpl cameraLink;
  g_Camera = &camera;
  g_ViewControl = &views;
  ScopedLink<CameraLink> installed(&cameraLink);
  ASSERT_EQ(proc->GameInit(), 1);
  // Zeroed here so that the distances checked below can only come from NewGame.
  for (int p = 0; p < 2; ++p) g_Game->h_AimView[p].distance = g_Game->h_ShotView[p].distance = 0.0;
  ASSERT_EQ(Start(GT_NINE_BALL, 2, 5), 1);
  EXPECT_EQ(location.loads, 1);
  for (int p = 0; p < 2; ++p) {
    EXPECT_DOUBLE_EQ(g_Game->h_AimView[p].distance, views.userDistance) << "player " << p;
    EXPECT_DOUBLE_EQ(g_Game->h_ShotView[p].distance, views.userDistance) << "player " << p;
  }
  // The camera and the view control are locals of this test, while TearDown still runs GameTerm
  // after they are gone, so the globals must not keep pointing at them.
  g_ViewControl = nullptr;
  g_Camera = nullptr;
}

// The Spot/Remove Balls dialog's flags: 0 takes a ball off, 1 spots one that
// is off, 2 (a ball the game does not use) changes nothing; a ball beyond the
// game's balls is never spotted whatever its flag.
TEST_F(GameProcedure, SpotBallsTakesOffSpotsAndLeavesTheUnusedBalls) {
  ASSERT_EQ(proc->GameInit(), 1);
  ASSERT_EQ(Start(GT_NINE_BALL, 2, 5), 1);
  g_BallStates[6].d_status = BALL_OFF_TABLE;
  g_BallStates[7].d_status = BALL_OFF_TABLE;
  // Ball 3 is on the table and flagged 1; its exact position is kept to show that spotting does
  // not move a ball already on.
  const double x3 = g_BallStates[3].d_loc[0];
  const struct {
    int ball, flag;
    bool onAfter;
  } cases[] = {
      {2, 0, false},   // on, taken off
      {3, 1, true},    // on, left where it lies
      {4, 2, true},    // on, unused flag: untouched
      {6, 1, true},    // off, spotted
      {7, 0, false},   // off, stays off
      {10, 1, false},  // beyond the 9-Ball rack: never spotted
      {14, 2, false},
  };
  uint8_t flags[23];
  // Starts with every entry at 2, so a ball not named below, the cue ball among them, is left
  // alone.
  std::memset(flags, 2, sizeof flags);
  for (const auto& c : cases) flags[c.ball] = (uint8_t)c.flag;
  for (int b : {1, 5, 8, 9}) flags[b] = 1;
  g_GameStack->currentState = GS_MOVE_BALL_1;
  proc->SpotBalls(flags);
  for (const auto& c : cases)
    EXPECT_EQ(g_BallStates[c.ball].d_status != BALL_OFF_TABLE, c.onAfter)
        << "ball " << c.ball << " flag " << c.flag;
  EXPECT_EQ(g_BallStates[3].d_loc[0], x3);
  EXPECT_EQ(g_GameStack->currentState, GS_MOVE_BALL);
}

TEST_F(GameProcedure, AFailedLocationLeavesTheGameAsItWas) {
  ASSERT_EQ(proc->GameInit(), 1);
  // Set after GameInit, so it is NewGame's own load that gets the 5; NewGame then returns 0 and
  // the machine stays in GS_NOOP.
  location.fail = true;
  EXPECT_EQ(Start(GT_NINE_BALL, 2, 5), 0);
  EXPECT_FALSE(g_GameSet->IsGameActive());
  EXPECT_EQ(g_GameStack->currentState, GS_NOOP);
}

TEST_F(GameProcedure, OnePocketAsksALocalShooterForThePocket) {
  ASSERT_EQ(proc->GameInit(), 1);
  ASSERT_EQ(Start(GT_ONE_POCKET, 2, 9), 1);
  EXPECT_EQ(frontEnd.prompts, (std::vector<int>{163}));
  // Emptied so that the check after the remote players' game sees only that game's prompts.
  frontEnd.prompts.clear();
  ASSERT_EQ(Start(GT_ONE_POCKET, 2, 9, PLAYER_REMOTE), 1);
  EXPECT_TRUE(frontEnd.prompts.empty());
}

TEST_F(GameProcedure, LoadKinds) {
  ASSERT_EQ(proc->GameInit(), 1);
  ASSERT_EQ(Start(GT_NINE_BALL, 2, 3, PLAYER_COMPUTER), 1);
  const uint8_t record[64] = {};
  // Differs from GS_COMPUTER, so the checks below can tell the stored state from the computer's
  // own turn.
  g_Game->h_ReturnState = GS_VIEW;
  // A computer shooter resumes in its own turn...
  EXPECT_EQ(proc->LoadGameData(0, record, sizeof record), 1);
  EXPECT_EQ(g_GameStack->currentState, GS_COMPUTER);
  // ...unless a recording plays: the stored state.
  g_Control->recorderState = RECORDER_PLAYING;
  EXPECT_EQ(proc->LoadGameData(0, record, sizeof record), 1);
  EXPECT_EQ(g_GameStack->currentState, GS_VIEW);
  g_Control->recorderState = RECORDER_NONE;
  // A refused record reports 0; an unknown kind loads nothing.
  services.loadResult = false;
  EXPECT_EQ(proc->LoadGameData(0, record, sizeof record), 0);
  EXPECT_EQ(proc->LoadGameData(9, record, sizeof record), 0);
}

TEST_F(GameProcedure, LoadGameFileReadsAtMostItsBufferAndPassesTheByteCount) {
  ASSERT_EQ(proc->GameInit(), 1);
  // The two sizes lie on either side of the 4096-byte buffer: 100 bytes arrive whole, 6000 are cut
  // to 4096.
  const std::string small = log.Dir().file("short.rhg"), big = log.Dir().file("long.rhg");
  rhtest::WriteWholeFile(small, std::string(100, 'x'));
  rhtest::WriteWholeFile(big, std::string(6000, 'y'));
  EXPECT_EQ(proc->LoadGameFile(0, small.c_str(), 2), 1);
  EXPECT_EQ(proc->LoadGameFile(0, big.c_str(), 3), 1);
  EXPECT_EQ(services.loadSizes, (std::vector<int>{100, 4096}));
  // The last argument is kept as the load mode, here the 3 of the second call.
  EXPECT_EQ(proc->loadMode, 3);
  EXPECT_EQ(proc->LoadGameFile(0, log.Dir().file("none.rhg").c_str(), 4), 0);
  EXPECT_TRUE(log.Contains("could not be opened"));
}

TEST_F(GameProcedure, PromptAnswers) {
  ASSERT_EQ(proc->GameInit(), 1);
  ASSERT_EQ(Start(GT_NINE_BALL, 2, 3), 1);
  g_Control->recorderState = RECORDER_RECORDING;
  g_GameStack->currentState = GS_VIEW_1;
  proc->Kibitz();
  EXPECT_EQ(g_GameStack->currentState, GS_KIBITZ);
  proc->RackAgain(0);
  EXPECT_EQ(g_GameStack->currentState, GS_AIM);
  EXPECT_TRUE(g_Game->h_Flags & GF_RACK_AGAIN);
  proc->SpotCueBall();
  // Compared with the whole mask, because both bits must be set and a non-zero test would pass
  // with one.
  EXPECT_EQ(g_Game->h_Flags & 0x6u, 0x6u);
  // A score other than zero makes two steps visible: the undo saves the 7, and the re-rack later
  // brings the live score back to 0.
  g_Game->h_Score[0] = 7;
  proc->UndoShotChoice(0);
  EXPECT_EQ(g_Game->h_SavedScores[0][0], 7);
  EXPECT_EQ(g_GameStack->Top(), GS_UNDO);
  EXPECT_EQ(g_Game->h_ResultCode, 5);
  EXPECT_EQ(g_Game->h_ResultDetail, 44);
  proc->Rerack(0);
  EXPECT_EQ(g_Game->h_Score[0], 0);
  EXPECT_EQ(proc->QuitGame(255, 0), 1);
  EXPECT_FALSE(g_GameSet->IsGameActive());
  EXPECT_EQ(proc->loadLock, 0);
  // Recorder events in the order of the answers: rack again 12, change turn 10 (choice 44), re-rack 9,
  // quit 3.
  std::vector<int> kinds;
  // Six answers were given but four events are expected: Kibitz and SpotCueBall record none.
  for (auto& e : services.events) kinds.push_back(e.first);
  EXPECT_EQ(kinds, (std::vector<int>{12, 10, 9, 3}));
  EXPECT_EQ(services.events[1].second, 44);
}

TEST_F(GameProcedure, ClosingDuringAGameAsksFirst) {
  ASSERT_EQ(proc->GameInit(), 1);
  // With no game active the close is granted at once and opens no prompt, so the list below holds
  // only the 12 from the second request.
  EXPECT_TRUE(proc->CloseRequest());
  ASSERT_EQ(Start(GT_NINE_BALL, 2, 3), 1);
  EXPECT_FALSE(proc->CloseRequest());
  EXPECT_EQ(frontEnd.prompts, (std::vector<int>{12}));
}

}  // namespace
