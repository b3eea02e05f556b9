// The in-game commands through the program's own links: a key of the command
// table goes through the key handler to the pending prompt, the frame hands it
// to the prompt handler, and the questions are answered in the game's boxes,
// which call the program's dialogs link back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game/GameProc.h"
#include "app/game/GameShellLink.h"
#include "app/keys/CommandTable.h"
#include "app/keys/ViewControlLinkImpl.h"
#include "dialogs/commands/PendingCommand.h"
#include "dialogs/ingame/gwInGame.h"
#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFGameFiles.h"
#include "dialogs/interface/IFGameTypes.h"
#include "dialogs/status/gwFSMsgBox.h"
#include "match/control/AdversaryControl.h"
#include "match/game/BallDisplayState.h"
#include "match/game/GameSet.h"
#include "match/game/GameStack.h"
#include "match/links/GameProcLink.h"
#include "match/links/LinkSlot.h"
#include "match/record/MatchState.h"
#include "match/record/Recorder.h"
#include "physics/table/TableParameters.h"
#include "profiles/dialogs/gwSaveGame.h"
#include "program/ProgramDialogs.h"
#include "program/ProgramFrontEnd.h"
#include "program/ProgramInGame.h"
#include "program/ProgramMatchState.h"
#include "program/ProgramMovies.h"
#include "program/ProgramSetup.h"
#include "program/ProgramTraining.h"
#include "render/GameServices.h"
#include "render/LoadScene.h"
#include "render/camera/Camera.h"
#include "render/camera/CameraLinkImpl.h"
#include "render/camera/ViewControl.h"
#include "tests/app/GameFixture.h"
#include "tests/match/FlowTestSupport.h"
#include "tests/support/DialogClicks.h"
#include "tests/support/FixtureLinks.h"
#include "tests/support/Skip.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "training/Trainer.h"
#include "training/TrainerText.h"
#include "training/TrainingHost.h"
#include "ui/frontend/gwMsgBox.h"
#include "ui/toolkit/uiDlg.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiEditBox.h"
#include "ui/toolkit/uiMessages.h"
#include "video/lessons/LessonHost.h"
#include "video/lessons/VideoLesson.h"

namespace fs = std::filesystem;

namespace {

class ProgramCommands : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Saved games and recordings go to a documents folder of the test's own.
    m_env.Set("XDG_DOCUMENTS_DIR", documents.str());
    const std::string game = rhtest::BinaryDir() + "/game";
    GE_strcpy_s(display.m_baseFolder, sizeof(display.m_baseFolder), game.c_str());
    ASSERT_EQ(display.Init(nullptr, 1024, 768, 32, nullptr), 0);
    savedManager = g_DlgMan;
    savedDisplay = g_Display;
    g_DlgMan = &man;
    g_Display = &display;
    // The real command tests, prompt handler and dialogs link.
    SetMatchServices(nullptr);
    SetFrontEndLink(&programFrontEnd);
    installed.Install<DialogsLink>(&dialogs);
    installed.Install<InGameLink>(&inGame);
    installed.Install<MatchStateLink>(&matchState);
    SetLocationLink(&location);
    proc = new GameProc;
    ASSERT_EQ(proc->GameInit(), 1);
  }
  void TearDown() override {
    man.PopAll(true);
    proc->GameTerm();
    delete proc;
    g_KeyControl = nullptr;
    SetLocationLink(nullptr);
    installed.Remove();
    g_DlgMan = savedManager;
    g_Display = savedDisplay;
    IFSetPendingCommand(-1);
    GameFixture::TearDown();
  }
  // A game of local players, started as the set-up's OK does: the request,
  // then the frame's deferred step.
  void Start(int type, int players) {
    GameSetup setup;
    setup.settings.gameType = type;
    setup.settings.matchGoal = 3;
    setup.playerCount = players;
    for (int i = 0; i < players; ++i)
      std::snprintf(setup.slots[i].name, sizeof setup.slots[i].name, "P%d", i);
    ASSERT_TRUE(programSetup.RequestGameStart(setup));
    GameFrame& f = *g_GameFrame;
    ASSERT_TRUE(f.quickGameRequest);
    f.quickGameRequest = false;
    ASSERT_EQ(proc->NewGame(f.pendingSettings, &f.pendingTable, f.pendingPlayerCount, f.pendingPlayers, 0, 7,
                            false),
              1);
    ASSERT_TRUE(g_GameSet->IsGameActive()) << log.Text();
    g_GameStack->currentState = GS_AIM;
  }
  static std::vector<std::pair<double, double>> Places() {
    std::vector<std::pair<double, double>> p;
    for (const BallDisplayState& b : g_BallStates)
      if (b.d_status != BALL_OFF_TABLE) p.push_back({b.d_loc[0], b.d_loc[2]});
    std::sort(p.begin(), p.end());
    return p;
  }
  // The command's key as the player presses it, then the frame's prompt step.
  void Command(int command) {
    const uint16_t key = KM_GetCommandKey(command);
    ASSERT_NE(key, 0) << command;
    g_GameStack->currentState = g_KeyControl->Dispatch(g_GameStack->currentState, key);
    GetFrontEndLink()->ProcessCommand();
  }
  // The top box answered with its first button (Yes).
  void AnswerYes() {
    uiDlg* top = man.GetTop();
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->GetId(), 1031);
    top->EndDialog(1);
    uiInputEvent e;
    e.time = 10;
    man.Tick(&e);
  }
  // The shot just struck, judged as the game does at its end (no ball moved).
  void Judge() {
    g_Game->h_ShotFlags = g_Game->h_Flags;
    g_Game->ProcessShotResult();
  }

  uitest::HeadlessDisplay display;
  uiDlgMan man{nullptr};
  uiDlgMan* savedManager = nullptr;
  geDisplay* savedDisplay = nullptr;
  ProgramFrontEnd programFrontEnd;
  ProgramDialogs dialogs;
  ProgramInGame inGame;
  ProgramSetup programSetup;
  ProgramMatchState matchState;
  rhtest::TempDir documents;
  ChampionTableLocation location;
  GameProc* proc = nullptr;
  rhtest::FixtureLinks installed;
};

// After a legal break the player to shoot may push out; the push is judged as
// a push: no foul, and the other player chooses whether to play the table.
TEST_F(ProgramCommands, APushOutAfterTheBreakHandsTheChoiceToTheOtherPlayer) {
  Start(GT_NINE_BALL, 2);
  // As the break's judging leaves it: push out allowed, player 0 to shoot.
  g_Game->h_Flags = GF_PUSH_OUT_AVAILABLE;
  g_Game->h_Shooter = 0;
  Command(48);
  EXPECT_TRUE(g_Game->h_Flags & GF_PUSH_OUT_DECLARED);
  EXPECT_EQ(g_Game->h_ResultCode, 10);
  // Pressed again the declaration is taken back, and once more made.
  Command(48);
  EXPECT_FALSE(g_Game->h_Flags & GF_PUSH_OUT_DECLARED);
  Command(48);
  ASSERT_TRUE(g_Game->h_Flags & GF_PUSH_OUT_DECLARED);
  Judge();
  EXPECT_EQ(g_Game->h_ResultCode, 7);  // a push
  EXPECT_EQ(g_Game->h_Shooter, 1);
  EXPECT_EQ(g_Game->h_ResultDetail, 0) << "no foul";
  // The other player is asked: play the table or give it back.
  EXPECT_TRUE(g_Game->h_Flags & 0x20u);
  // Outside the 9-ball family there is nothing to push.
  Start(GT_EIGHT_BALL_US_BAR, 2);
  g_Game->h_Flags = GF_PUSH_OUT_AVAILABLE;
  Command(48);
  EXPECT_FALSE(g_Game->h_Flags & GF_PUSH_OUT_DECLARED);
}

// The push out judged, the player coming to the table is asked on screen:
// "Play" takes the table as it lies, "Pass" hands it back to the pusher; and
// the in-game menu offers the pass, not a push out of his own.
TEST_F(ProgramCommands, APushOutAsksTheIncomingPlayerToPlayOrPass) {
  struct Case {
    const char* answer;
    int shooter, result;
  } const cases[] = {{"Play", 1, 7}, {"Pass", 0, 8}};
  // The game procedure's links, as the program's start installs them.
  ScopedLink<GameProcLink> restore(LinkSlot<GameProcLink>::Installed());
  InstallGameProcLinks();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Start(GT_NINE_BALL, 2);
    g_Game->h_Flags = GF_PUSH_OUT_AVAILABLE;
    g_Game->h_Shooter = 0;
    Command(48);
    ASSERT_TRUE(g_Game->h_Flags & GF_PUSH_OUT_DECLARED);
    Judge();
    ASSERT_EQ(g_Game->h_Shooter, 1);
    // The next frame: its input step (no key) posts the prompt, then it opens.
    g_GameStack->currentState = g_KeyControl->HandleInput(g_GameStack->currentState, 0);
    GetFrontEndLink()->ProcessCommand();
    uiDlg* box = man.GetTop();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetId(), 1005) << "no choice after the push out";
    auto text = [&](int id) {
      char buf[128] = "";
      box->GetDlgItem(id)->GetWindowText(buf, sizeof buf);
      return std::string(buf);
    };
    EXPECT_EQ(text(gwFSMsgBox::ID_TITLE), "Push Out");
    EXPECT_EQ(text(gwFSMsgBox::ID_ANSWER_1), "Play");
    EXPECT_EQ(text(gwFSMsgBox::ID_ANSWER_2), "Pass");
    const std::vector<gwInGame::Item> menu = gwInGame::BuildItems();
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(menu.front().label.substr(0, menu.front().label.find('\t')), "Pass Push Out");
    rhtest::DialogClicks clicks(man);
    clicks.Idle();  // the box's first frame
    ASSERT_EQ(man.GetTop(), box);
    ASSERT_TRUE(clicks.Click(box->GetDlgItem(std::string(c.answer) == "Play" ? gwFSMsgBox::ID_ANSWER_1
                                                                             : gwFSMsgBox::ID_ANSWER_2)));
    clicks.Idle();
    EXPECT_EQ(man.GetTop(), nullptr) << "the choice stays open";
    EXPECT_EQ(g_Game->h_Shooter, c.shooter);
    EXPECT_EQ(g_Game->h_ResultCode, c.result);
    if (c.result == 8) {
      EXPECT_FALSE(g_Game->h_Flags & GF_TWO_VISITS) << "the choice is taken";
    }
  }
}

// 8-Ball (world rules, call shot): a declared safety marks the shot; a ball
// of the shooter's group made on it does not keep the table.
TEST_F(ProgramCommands, ASafetyInEightBallKeepsTheTurnRules) {
  Start(GT_EIGHT_BALL_WORLD, 2);
  g_Game->h_RuleOptions.callShot = 2;
  g_Game->h_Flags = 0;
  g_Game->h_Shooter = 0;
  Command(52);
  ASSERT_TRUE(g_Game->h_Flags & GF_SAFETY);
  EXPECT_EQ(g_Game->h_ResultCode, RC_SAFETY);
  Command(52);
  EXPECT_FALSE(g_Game->h_Flags & GF_SAFETY) << "pressed again: taken back";
  Command(52);
  ASSERT_TRUE(g_Game->h_Flags & GF_SAFETY);
  Judge();
  EXPECT_EQ(g_Game->h_Shooter, 1) << "a safety ends the visit";
  EXPECT_FALSE(g_Game->h_Flags & GF_SAFETY);
}

// The miscall question's Yes gives the table back to the opponent.
TEST_F(ProgramCommands, AMiscallsYesPassesTheTurn) {
  Start(GT_NINE_BALL, 2);
  g_Game->h_RuleOptions.callShot = 2;
  g_Game->h_Shooter = 0;
  g_Game->SaveUndo();
  g_Game->h_ShotFlags = 0;
  g_Game->h_Pocketed = 1u << 3;
  g_Game->h_ResultCode = 0;
  g_Game->h_PrevCalledBall = -1;
  Command(23);
  ASSERT_TRUE(log.Contains("Message box - Confirmation - Declare Your Last Shot a Miscall?")) << log.Text();
  AnswerYes();
  EXPECT_EQ(g_Game->h_Shooter, 1);
}

// Re-rack in trick mode: the balls go back to the rack.
TEST_F(ProgramCommands, ReRackRacksTheBallsAgain) {
  Start(GT_NINE_BALL, 1);
  g_Game->h_ModeFlags |= 1;
  const auto rack = Places();
  ASSERT_EQ(rack.size(), 10u);
  g_BallStates[1].d_status = BALL_OFF_TABLE;
  g_BallStates[2].d_loc[0] += 10.0;
  g_BallStates[2].d_loc[2] -= 20.0;
  Command(79);
  // Every ball back on a spot of the rack (a rack is laid with a little play).
  const auto again = Places();
  ASSERT_EQ(again.size(), rack.size()) << log.Text();
  for (const auto& [x, z] : again) {
    double nearest = 1e9;
    for (const auto& [rx, rz] : rack) nearest = std::min(nearest, std::hypot(x - rx, z - rz));
    EXPECT_LT(nearest, 0.5) << x << ", " << z;
  }
  EXPECT_EQ(g_GameStack->currentState, GS_AIM);
}

// Start Recording, a shot, Stop Recording; Load Game plays the file back from
// its start with the shot in it.
TEST_F(ProgramCommands, ARecordingMadeFromTheMenuPlaysBackFromLoadGame) {
  Start(GT_NINE_BALL, 2);
  Command(83);
  ASSERT_TRUE(log.Contains("Message box - Recording - Do you want to start recording this match?"))
      << log.Text();
  AnswerYes();
  ASSERT_EQ(g_Control->recorderState, RECORDER_RECORDING) << log.Text();
  const std::string path = Record_GetFileName();
  ASSERT_FALSE(path.empty());
  const auto start = Places();
  Judge();
  Command(84);
  ASSERT_TRUE(log.Contains("Message box - Recording - Do you want to stop the recording?"));
  AnswerYes();
  EXPECT_EQ(g_Control->recorderState, RECORDER_NONE);
  // The table moves on, then the recording is loaded as Load Game does.
  g_BallStates[3].d_loc[0] += 0.2;
  ASSERT_TRUE(IFLoadGameFile(IF_FILE_RECORDING, path.c_str(), true)) << log.Text();
  EXPECT_TRUE(dialogs.IsPlaybackActive());
  EXPECT_EQ(g_GameStack->currentState, GS_VIEW);
  // The full record, the shot and the end.
  EXPECT_EQ(Record_PositionCount(), 4);
  const auto played = Places();
  ASSERT_EQ(played.size(), start.size());
  for (size_t i = 0; i < played.size(); ++i) {
    EXPECT_NEAR(played[i].first, start[i].first, 1e-4) << i;
    EXPECT_NEAR(played[i].second, start[i].second, 1e-4) << i;
  }
  EXPECT_EQ(man.GetTop(), nullptr) << "the loading splash is gone";
  EXPECT_FALSE(log.Contains("Can't Load Recorded File"));
  // A file handed to the window (or the window's close) stops the playback first.
  GameShellLink shell;
  shell.StopRecording();
  EXPECT_FALSE(g_GameSet->IsGameActive());
  EXPECT_EQ(g_Control->recorderState, RECORDER_NONE) << "ended at once";
}

// Save Last Shot from the in-game menu: the save dialog over the game, a
// name, Save; Load Game reads the file back and the table is as it was saved.
TEST_F(ProgramCommands, SaveLastShotWritesAFileThatLoadGameLoadsBack) {
  Start(GT_NINE_BALL, 2);
  // Offered only while the shot control holds a last shot: none at the start.
  inGame.PostPrompt(5);
  GetFrontEndLink()->ProcessCommand();
  EXPECT_EQ(man.GetTop(), nullptr);
  g_Control->undoBlocked = 0;  // as a played shot leaves it
  inGame.PostPrompt(5);
  GetFrontEndLink()->ProcessCommand();
  auto* save = dynamic_cast<gwSaveGame*>(man.GetTop());
  ASSERT_NE(save, nullptr) << log.Text();
  ASSERT_NE(save->Name(), nullptr);
  save->Name()->SetText("last shot");
  save->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, gwSaveGame::ID_SAVE), 0);
  const fs::path file = fs::path(IFGetDataFolder(IF_FILE_SAVED)) / "last shot.rhg";
  ASSERT_TRUE(fs::exists(file)) << log.Text();
  const auto saved = Places();
  g_BallStates[4].d_loc[0] += 0.5;
  g_BallStates[5].d_status = BALL_OFF_TABLE;
  ASSERT_TRUE(IFLoadGameFile(IF_FILE_SAVED, "last shot.rhg", false)) << log.Text();
  const auto loaded = Places();
  ASSERT_EQ(loaded.size(), saved.size());
  for (size_t i = 0; i < loaded.size(); ++i) {
    EXPECT_NEAR(loaded[i].first, saved[i].first, 1e-4) << i;
    EXPECT_NEAR(loaded[i].second, saved[i].second, 1e-4) << i;
  }
  EXPECT_FALSE(log.Contains("Can't Load Game File"));
}

// A saved state records the camera's own field of view, so loading it on the
// same camera keeps the shooter's view distances as they were.
TEST_F(ProgramCommands, ASavedStateKeepsTheShootersViewDistances) {
  Camera camera;
  CameraLinkImpl cameraLink;
  g_Camera = &camera;
  ScopedLink<CameraLink> installed(&cameraLink);
  Start(GT_NINE_BALL, 2);
  CameraView view = camera.GetView();
  view.distance = 50.0;
  camera.SetView(view);
  std::vector<uint8_t> state(kMatchStateSize);
  const size_t length = WriteGameState(state.data(), state.size());
  ASSERT_GT(length, 0u) << log.Text();
  ASSERT_TRUE(ReadGameState(state.data(), length, false)) << log.Text();
  const int s = g_Game->h_Undo.h_Shooter;
  EXPECT_NEAR(g_Game->h_Undo.h_AimView[s].distance, 50.0, 1e-4);
  EXPECT_NEAR(g_Game->h_Undo.h_ShotView[s].distance, 50.0, 1e-4);
  g_Camera = nullptr;
}

// Ctrl+W keeps the view on the screen as the user view, which the held Y key
// shows again; Ctrl+A keeps it as the view the computer's shots are watched from.
TEST_F(ProgramCommands, TheViewKeysKeepTheUserAndTheAdversaryViews) {
  Camera camera;
  CameraLinkImpl cameraLink;
  ViewControl views;
  g_Camera = &camera;
  g_ViewControl = &views;
  ScopedLink<CameraLink> installed(&cameraLink);
  InstallViewControlLink();
  Start(GT_NINE_BALL, 2);
  ASSERT_NE(g_AdversaryControl, nullptr);
  camera.Orbit(0.7, -0.3, 0.0, 0.0, false);
  const CameraView kept = camera.GetView();
  auto same = [](const CameraView& a, const CameraView& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  Command(50);
  EXPECT_TRUE(same(views.userView, kept));
  Command(49);
  EXPECT_TRUE(same(g_AdversaryControl->Preset(1), kept));
  // Elsewhere, then the momentary user view brings the kept one back.
  camera.Orbit(-1.1, 0.2, 0.0, 0.0, false);
  ASSERT_FALSE(same(camera.GetView(), kept));
  g_GameStack->currentState = GS_AIM;
  Command(33);
  EXPECT_EQ(g_GameStack->currentState, GS_MOMENTARY_USER_OVERHEAD);
  EXPECT_TRUE(same(camera.GetView(), kept));
  RemoveViewControlLink();
  g_ViewControl = nullptr;
  g_Camera = nullptr;
}

// A table chosen by name: accepted for the games of its kind, refused (with
// the set-up's box) for the others.
class ProgramTableChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path dir = fs::path(rhtest::BinaryDir()) / "game";
    if (!fs::is_directory(dir / "art" / "tables")) RH_SKIP() << "no built program folder";
    scene = new LoadScene(dir.string().c_str());
    InstallGameServices({nullptr, scene});
    installed.Install<DialogsLink>(&dialogs);
  }
  void TearDown() override {
    installed.Remove();
    RemoveGameServices();
    delete scene;
  }
  rhtest::LogCapture log;
  LoadScene* scene = nullptr;
  ProgramDialogs dialogs;
  rhtest::FixtureLinks installed;
};

TEST_F(ProgramTableChoice, ASnookerTableIsForSnookerAndAPoolTableForPool) {
  ASSERT_GE(dialogs.TableIndex("VovaRazova"), 0);
  EXPECT_EQ(dialogs.TableKind(dialogs.TableIndex("VovaRazova")), TABLE_SNOOKER);
  EXPECT_EQ(dialogs.TableIndex("NoSuchTable"), -1);
  struct Case {
    const char* table;
    int gameType;
    bool accepted;
  } cases[] = {
      {"VovaRazova", GT_SNOOKER, true},
      {"VovaRazova", GT_NINE_BALL, false},
      {"HardTimes", GT_NINE_BALL, true},
      {"HardTimes", GT_EIGHT_BALL_US_BAR, true},
      {"HardTimes", GT_SNOOKER, false},
      {"MonteCarlo", 16, true},
      {"MonteCarlo", GT_NINE_BALL, false},
      {"EnglishPub", 20, true},
      {"HardTimes", 20, false},
      {"DefaultTable", GT_SNOOKER, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IFValidateTable(c.table, c.gameType), c.accepted) << c.table << " " << c.gameType;
}

}  // namespace

// The lessons' practice positions load in the running game, and a lesson's
// Try Shot sets up its position with the lesson's aids and view.
TEST_F(ProgramCommands, EveryLessonPracticeLoadsAndTryShotSetsItUp) {
  const fs::path game = fs::path(rhtest::BinaryDir()) / "game";
  if (!fs::is_directory(game / "dezoriv" / "lesson")) RH_SKIP() << "no built program folder";
  // The rooms and tables of the program folder name the practices' garage.
  LoadScene scene(game.string().c_str());
  LoadScene* const savedScene = g_LoadScene;
  g_LoadScene = &scene;
  int files = 0;
  for (const char* folder : {"lesson", "train"})
    for (const auto& e : fs::directory_iterator(game / "dezoriv" / folder)) {
      ASSERT_EQ(proc->LoadGameFile(0, e.path().string().c_str(), 7), 1) << e.path() << log.Text();
      EXPECT_NE(g_BallStates[0].d_status, BALL_OFF_TABLE) << e.path();
      ++files;
    }
  EXPECT_EQ(files, 73 + 12);

  GE_strcpy_s(app->m_baseFolder, sizeof app->m_baseFolder, game.string().c_str());
  ScopedLink<LessonHost> host(&ProgramLessonHostLink());
  VideoLesson lesson(&display, nullptr, nullptr);
  lesson.SelectLesson(1u << 1);  // Aiming With Ghost Ball, its first video
  lesson.SetActive();
  ASSERT_TRUE(lesson.StartPractice(true));
  ASSERT_TRUE(lesson.TryShot()) << log.Text();
  EXPECT_TRUE(lesson.IsPracticing());
  EXPECT_EQ(g_KeyControl->savedGhost, 1);
  EXPECT_EQ(g_KeyControl->savedTracking, 0);
  EXPECT_DOUBLE_EQ(g_Game->h_AimView[g_Game->h_Shooter].distance, 45.0);
  EXPECT_FALSE(g_GameFrame->gameCursor);
  EXPECT_EQ(Places().size(), 2u) << "the cue ball and the 1 ball";
  // Ctrl-Backspace (re-rack) while lesson mode is on loads the practice again.
  g_BallStates[1].d_status = BALL_OFF_TABLE;
  SetVideoLesson(&lesson);
  ASSERT_TRUE(dialogs.LessonPracticeActive());
  dialogs.RestartLessonPractice();
  EXPECT_EQ(Places().size(), 2u);
  // A practice file that cannot be read changes nothing.
  lesson.NextVideo();
  g_BallStates[1].d_status = BALL_OFF_TABLE;
  GE_strcpy_s(app->m_baseFolder, sizeof app->m_baseFolder, documents.str().c_str());
  EXPECT_FALSE(lesson.TryShot());
  EXPECT_FALSE(lesson.IsPracticing());
  EXPECT_EQ(Places().size(), 1u);
  SetVideoLesson(nullptr);
  g_LoadScene = savedScene;
}

// Training in the running game: the trainer loads its exercise's position,
// the rules hand the judged shot to it, and its box tells the diagnosis over
// the table; Skip Exercise loads the next position.
TEST_F(ProgramCommands, TheTrainerJudgesTheShotTheRulesJudged) {
  const fs::path game = fs::path(rhtest::BinaryDir()) / "game";
  if (!fs::is_directory(game / "dezoriv" / "train")) RH_SKIP() << "no built program folder";
  LoadScene scene(game.string().c_str());
  LoadScene* const savedScene = g_LoadScene;
  g_LoadScene = &scene;
  GE_strcpy_s(app->m_baseFolder, sizeof app->m_baseFolder, game.string().c_str());
  TrainerRunLink trainerLink;
  ScopedLink<TrainerLink> installed(&trainerLink);
  ScopedLink<TrainingHost> host(&ProgramTrainingHostLink());
  new Trainer(0, 0, &display, nullptr, nullptr);
  ASSERT_NE(g_Trainer, nullptr);
  EXPECT_EQ(Places().size(), 2u) << "the cue ball and the 1 ball of the easy shot" << log.Text();
  EXPECT_TRUE(dialogs.TrainerRunning());
  // The shot made nothing: the rules, then the trainer's diagnosis.
  g_GameStack->currentState = GS_AIM;
  Judge();
  uiDlg* top = man.GetTop();
  ASSERT_NE(top, nullptr) << log.Text();
  ASSERT_EQ(top->GetId(), 1031);
  auto* box = static_cast<gwMsgBox*>(top);
  EXPECT_STREQ(box->Body(), "You missed the shot. Try again.");
  EXPECT_TRUE(box->SceneFlag());
  // Skip Exercise: the next exercise's position.
  box->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, box->Controls().ids.thirdSmall), 0);
  EXPECT_EQ(g_Trainer->GetExercise(), 1);
  // Quitting the game ends the trainer with it.
  proc->QuitGame(0, 0);
  EXPECT_EQ(g_Trainer, nullptr);
  EXPECT_FALSE(dialogs.TrainerRunning());
  g_LoadScene = savedScene;
}

namespace {

// A stroke of the scripted shots: the direction from the cue ball, its speed
// and the cue tip's place (side, height) in fractions of the ball radius.
struct Stroke {
  double dx, dz, speed, side, height;
};

// The aim that sends the 1 ball to the pocket: the cue ball towards the ghost
// ball, turned from there towards the 1 ball's centre by `thicker` (1: the
// full hit; below 0 thinner).
Stroke AimAt(int pocket, double thicker, double speed, double side = 0.0, double height = 0.0) {
  const double cx = g_BallStates[0].d_loc[0], cz = g_BallStates[0].d_loc[2];
  const double ox = g_BallStates[1].d_loc[0], oz = g_BallStates[1].d_loc[2];
  const double px = g_TableData.pocketCenters[pocket].x, pz = g_TableData.pocketCenters[pocket].z;
  const double ul = std::hypot(px - ox, pz - oz);
  const double gx = ox - 2.0 * (px - ox) / ul, gz = oz - 2.0 * (pz - oz) / ul;
  const double ghost = std::atan2(gz - cz, gx - cx), full = std::atan2(oz - cz, ox - cx);
  double turn = full - ghost;
  if (turn > M_PI) turn -= 2 * M_PI;
  if (turn < -M_PI) turn += 2 * M_PI;
  const double a = ghost + thicker * turn;
  return {std::cos(a), std::sin(a), speed, side, height};
}

}  // namespace

// Guided training played for real: every exercise's position as the trainer
// loads it, a good shot struck through the shot control, the physics and the
// playback, then the rules and the trainer's judgement: the box of a passed
// exercise. Aim too thick or too thin on the aiming shot gives those messages.
class TrainingPlayed : public ProgramCommands {
 protected:
  void SetUp() override {
    ProgramCommands::SetUp();
    game = fs::path(rhtest::BinaryDir()) / "game";
    if (!fs::is_directory(game / "dezoriv" / "train")) RH_SKIP() << "no built program folder";
    savedScene = g_LoadScene;
    scene = std::make_unique<LoadScene>(game.string().c_str());
    g_LoadScene = scene.get();
    GE_strcpy_s(app->m_baseFolder, sizeof app->m_baseFolder, game.string().c_str());
    installed.Install<TrainerLink>(&trainerLink);
    installed.Install<TrainingHost>(&ProgramTrainingHostLink());
    g_Camera = &camera;
    installed.Install<CameraLink>(&cameraLink);
    // The positions are set on the garage's table, whose physics the shots play on.
    flowtest::LoadTable("Garage");
    flowtest::DrivenClock::Install();
    GameClockStart();
  }
  void TearDown() override {
    if (scene) {
      if (g_Trainer) proc->QuitGame(0, 0);
      delete g_Trainer;
      flowtest::DrivenClock::Uninstall();
      installed.Remove();
      g_Camera = nullptr;
      g_LoadScene = savedScene;
    }
    ProgramCommands::TearDown();
  }
  // The trainer at the exercise with its position loaded.
  void At(int exercise) {
    int course = 0;
    for (int c = 0; c < Trainer::kCourseCount; ++c)
      if (exercise >= Trainer::FirstExercise(c) && exercise <= Trainer::LastExercise(c)) course = c;
    if (!g_Trainer || g_Trainer->GetCourse() != course) {
      delete g_Trainer;
      new Trainer(0, course, &display, nullptr, nullptr);
    }
    while (g_Trainer->GetExercise() != exercise) g_Trainer->NextExercise();
    man.PopAll(true);
  }
  // The position again, and the stroke played to its end as the game plays it.
  void Play(const Stroke& s) {
    ASSERT_TRUE(g_Trainer->StartExercise()) << log.Text();
    g_GameStack->currentState = GS_AIM;
    const double tracking = g_Control->strokeSpeed;
    flowtest::SetStroke(s.dx, s.dz, s.speed);
    GameStroke& st = g_Game->h_Stroke;
    st.englishX = s.side;
    st.englishY = s.height;
    st.tipDepth = std::sqrt(1.0 - s.side * s.side - s.height * s.height);
    camera.StopActionCamera();
    g_Control->ShootTheBall(s.speed);
    armed = camera.GetActionState() == ACTION_ARMED;
    g_Control->strokeSpeed = tracking;
    g_Game->StartShot();
    g_Animation->ForceTransition(AT_SHOT);
    ASSERT_GT(flowtest::PlayToIdle(1.0 / 30.0), 0);
  }
  // The trainer's judgement of the shot just played, told nothing.
  int Judged(const char** diagnosis) { return g_Trainer->Judge(Trainer::ReadShot(), diagnosis); }
  std::string BoxText() {
    gwMsgBox* box =
        man.GetTop() && man.GetTop()->GetId() == 1031 ? static_cast<gwMsgBox*>(man.GetTop()) : nullptr;
    return box ? box->Body() : "(no box)";
  }

  fs::path game;
  std::unique_ptr<LoadScene> scene;
  LoadScene* savedScene = nullptr;
  TrainerRunLink trainerLink;
  Camera camera;
  CameraLinkImpl cameraLink;
  bool armed = false;
  rhtest::FixtureLinks installed;
};

TEST_F(TrainingPlayed, EveryExercisePassesWithAGoodShot) {
  for (int e = 0; e < Trainer::kExerciseCount; ++e) {
    SCOPED_TRACE("exercise " + std::to_string(e));
    At(e);
    std::vector<Stroke> strokes;
    const int pocket = e == 14 ? 2 : 3;
    if (e == 5) {
      // The lone cue ball up the table and back, by its speed.
      for (double v = 20.0; v <= 90.0; v += 2.5) strokes.push_back({0.0, 1.0, v, 0.0, 0.0});
    } else if (e == 6 || e == 8) {
      const double side = e == 8 ? 0.45 : 0.0, height = e == 6 ? -0.5 : -0.2;
      for (double h : {height, -height})
        for (double v : {20.0, 30.0, 40.0, 55.0, 70.0, 90.0})
          for (double sd : {side, -side}) strokes.push_back(AimAt(pocket, 0.0, v, sd, h));
    } else if (e == 7 || e == 16) {
      // Drawn back to the head end's quarter: the speed and the tip's depth.
      for (double h : {0.5, 0.65, 0.35})
        for (double v = 15.0; v <= 100.0; v += 5.0) strokes.push_back(AimAt(pocket, 0.0, v, 0.0, h));
    } else {
      for (double v : {30.0, 45.0, 20.0, 60.0})
        for (double k : {0.0, 0.02, -0.02, 0.05, -0.05}) strokes.push_back(AimAt(pocket, k, v));
    }
    if (e == 16) {
      // The player changed the tracking force from the exercise's 50.
      ASSERT_DOUBLE_EQ(g_Control->strokeSpeed, 50.0);
    }
    bool found = false;
    for (const Stroke& s : strokes) {
      if (e == 16) g_Control->strokeSpeed = 50.0;
      Play(s);
      if (e == 16) g_Control->strokeSpeed = s.speed;
      const char* d = "";
      if (e >= 9 && e <= 13) {
        found = true;  // any shot: the aid was used
        break;
      }
      if (Judged(&d) == 204) {
        found = true;
        break;
      }
    }
    ASSERT_TRUE(found) << "no good shot passes; the cue ball stopped at z = " << g_BallStates[0].d_loc[2]
                       << " of L = " << g_TableData.tableLength;
    EXPECT_TRUE(armed) << "Auto Zoom arms the action camera at the stroke";
    // The aid the exercise teaches was used on the position (the key control
    // notes it as the key is pressed).
    const int aids[] = {TRAINER_AID_ZOOM, TRAINER_AID_OVERHEAD, TRAINER_AID_WALK_BACK, TRAINER_AID_REPLAY,
                        TRAINER_AID_UNDO};
    if (e >= 9 && e <= 13) trainerLink.NoteAidUsed(aids[e - 9]);
    // The game's own end of the shot: the rules, then the trainer.
    Judge();
    EXPECT_EQ(BoxText(), trainer::kPassed[e].text) << log.Text();
    man.PopAll(true);
  }
}

TEST_F(TrainingPlayed, AimTooThickOrTooThinIsToldSo) {
  At(1);
  // From the pot turned towards the 1 ball's centre (thicker) or away from it
  // (thinner): the first miss on each side names it.
  struct Side {
    std::vector<double> turns;
    const char* message;
  } sides[] = {{{0.15, 0.25, 0.4, 0.6}, trainer::kMessages[trainer::MSG_THICK]},
               {{-0.15, -0.25, -0.4, -0.6}, trainer::kMessages[trainer::MSG_THIN]}};
  for (const Side& side : sides) {
    bool told = false;
    for (double k : side.turns) {
      for (double v : {35.0, 60.0}) {
        ASSERT_TRUE(g_Trainer->StartExercise());
        Play(AimAt(3, k, v));
        const char* d = "";
        // A miss that leaves the 1 ball short of every cushion tells no aim.
        if (Judged(&d) != 205 || g_Game->GetFirstCushionHitBy(1) < 0) continue;
        // The game's own end of the shot gives the diagnosis box.
        Judge();
        EXPECT_EQ(BoxText(), side.message) << "turn " << k << ", speed " << v;
        man.PopAll(true);
        told = true;
        break;
      }
      if (told) break;
    }
    EXPECT_TRUE(told) << side.message;
  }
}
