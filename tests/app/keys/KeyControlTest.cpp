#include <string>

#include "app/keys/Input.h"
#include "match/control/BallControl.h"
#include "match/game/BallDisplayState.h"
#include "match/rules/GameOption.h"
#include "tests/app/GameFixture.h"

namespace {

class KeyCommands : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    MakeMatch();
    g_GameSet->m_GameActive = 1;
    g_Control->autoDistance = 0;
  }
  KeyControl& K() { return *g_KeyControl; }
};

TEST_F(KeyCommands, MomentaryModesLastWhileTheirKeyIsHeld) {
  struct Case {
    uint16_t vk;
    int from, mode;
  } cases[] = {
      {'X', GS_AIM_2, GS_MOMENTARY_OVERHEAD}, {'Y', GS_VIEW_1, GS_MOMENTARY_USER_OVERHEAD},
      {'E', GS_VIEW_1, GS_ENGLISH},           {'B', GS_AIM_1, GS_BUTT_ANGLE},
      {'C', GS_MOVE_BALL_1, GS_CENTER_VIEW},  {'S', GS_AIM_2, GS_SHOOT},
  };
  for (const Case& c : cases) {
    g_GameStack->Clear();
    Press(c.vk);
    const int mode = K().Dispatch(c.from, c.vk);
    EXPECT_EQ(mode, c.mode) << c.vk;
    // The state machine moves the stroke on to its second step.
    const int held = c.mode == GS_SHOOT ? GS_SHOOT_1 : c.mode;
    EXPECT_EQ(K().Dispatch(held, 0), held) << c.vk;
    Release(c.vk);
    EXPECT_EQ(K().Dispatch(held, 0), GameStack::BaseState(c.from)) << c.vk;
    EXPECT_TRUE(g_GameStack->IsEmpty()) << c.vk;
  }
}

// Ball in hand: M held carries the cue ball, and letting it go returns to
// aiming, where the stroke is taken (it is refused while the ball is carried).
TEST_F(KeyCommands, BallInHandLastsWhileMoveModeIsHeld) {
  g_GameStack->Clear();
  Players({PLAYER_LOCAL, PLAYER_COMPUTER});
  g_Game->h_Flags |= GF_BALL_IN_HAND;
  Press('M');
  EXPECT_EQ(K().Dispatch(GS_AIM_2, 'M'), GS_BALL_IN_HAND);
  EXPECT_EQ(K().Dispatch(GS_BALL_IN_HAND_1, 0), GS_BALL_IN_HAND_1);
  Release('M');
  EXPECT_EQ(K().Dispatch(GS_BALL_IN_HAND_1, 0), GS_AIM);
  EXPECT_TRUE(g_GameStack->IsEmpty());
  Press('S');
  EXPECT_EQ(K().Dispatch(GS_AIM, 'S'), GS_SHOOT);
}

// Through the state machine: a released key sends no key code, so the step
// that ends a held mode runs on the frames without one, and the stroke key
// that follows is a stroke, not a key refused while the ball is carried.
TEST_F(KeyCommands, LettingGoOfAHeldModeIsSeenWithoutAnotherKey) {
  Players({PLAYER_LOCAL, PLAYER_COMPUTER});
  BallControl hand;
  g_BallControl = &hand;
  struct Case {
    uint16_t vk;
    int from, mode;
    uint32_t flags;
  } cases[] = {
      {'M', GS_AIM_2, GS_BALL_IN_HAND_1, GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING},
      {'M', GS_AIM_2, GS_BALL_IN_HAND_1, GF_BALL_IN_HAND},
      {'E', GS_AIM_2, GS_ENGLISH, 0},
  };
  for (const Case& c : cases) {
    g_GameStack->Clear();
    g_Game->h_Flags = c.flags;
    Press(c.vk);
    int state = g_Control->Run(c.from, MouseEvent{}, c.vk);
    for (int i = 0; i < 5 && state != c.mode; ++i) state = g_Control->Run(state, MouseEvent{}, 0);
    ASSERT_EQ(state, c.mode) << c.vk;
    Release(c.vk);
    state = g_Control->Run(state, MouseEvent{}, 0);
    EXPECT_EQ(GameStack::BaseState(state), GS_AIM) << c.vk << " " << state;
    EXPECT_TRUE(g_GameStack->IsEmpty()) << c.vk;
    EXPECT_NE(g_Control->aimMode, AIM_PLACING) << c.vk;
    EXPECT_EQ(g_Control->mouseMode, MM_AIMING) << c.vk;
    for (int i = 0; i < 5 && state != GS_AIM_2; ++i) state = g_Control->Run(state, MouseEvent{}, 0);
    Press('S');
    state = g_Control->Run(state, MouseEvent{}, 'S');
    EXPECT_TRUE(state == GS_SHOOT || state == GS_SHOOT_1) << c.vk << " " << state;
    Release('S');
  }
  g_BallControl = nullptr;
}

// Command 24 takes the ball the hand holds off the table, only while balls
// are moved.
TEST_F(KeyCommands, RemoveTheHandsBallTakesTheHeldBallOff) {
  GameOption option;
  BallControl hand;
  g_BallStates[4].d_status = BALL_AT_REST;
  hand.SetHeldBall(4);
  // Unbound by default: the player binds it (Ctrl+J here) in the key map.
  KM_GetKeys();
  KM_EditKeys()[24] = 0x24A;
  KM_SetKeys();
  ASSERT_EQ(KM_FindCommand(0x24A), 24);
  for (int state : {GS_AIM_2, GS_MOVE_BALL_1}) {
    g_Control->currentState = state;
    K().Dispatch(state, 0x24A);
    EXPECT_EQ(g_BallStates[4].d_status == BALL_OFF_TABLE, state == GS_MOVE_BALL_1) << state;
  }
  SetupCommandTable();
}

TEST_F(KeyCommands, ModifiersMustMatchTheBinding) {
  // Declare Draw is Ctl-D: D alone, or with Shift too, is not it.
  Press('D');
  EXPECT_FALSE(IsCommandKeyDown(18));
  Press(VK_CONTROL);
  EXPECT_TRUE(IsCommandKeyDown(18));
  Press(VK_SHIFT);
  EXPECT_FALSE(IsCommandKeyDown(18));
  Release(VK_SHIFT);
  app->SetActiveFlag(0);
  EXPECT_FALSE(IsCommandKeyDown(18));
  app->SetActiveFlag(1);
  // Zoom View is Mouse L: held only while the left button alone is recorded.
  g_GameFrame->heldButtons = KC_MOUSE_L;
  EXPECT_TRUE(IsCommandKeyDown(47));
  g_GameFrame->heldButtons = KC_MOUSE_L | KC_MOUSE_R;
  EXPECT_FALSE(IsCommandKeyDown(47));
}

// The zoom-held flag starts on with nothing saved: the first key that names
// no command (typed characters arrive with 0x100) must leave the shot
// control's modes as they are, or the legend reads mode 0 ("Quit") with an
// empty mouse box. A real Zoom View press saves them and its release puts
// them back, once.
TEST_F(KeyCommands, ZoomViewPutsBackOnlyTheModesItsPressSaved) {
  g_Control->aimMode = AIM_AIMING;
  g_Control->mouseMode = MM_AIMING;
  for (int key : {0x173, 0}) {
    K().Dispatch(GS_AIM_2, key);
    EXPECT_EQ(g_Control->aimMode, AIM_AIMING) << key;
    EXPECT_EQ(g_Control->mouseMode, MM_AIMING) << key;
  }
  g_GameFrame->heldButtons = KC_MOUSE_L;
  K().Dispatch(GS_AIM_2, KC_MOUSE_L);
  g_Control->aimMode = AIM_SHOT;
  g_Control->mouseMode = MM_VIEW;
  K().Dispatch(GS_AIM_2, 0);
  EXPECT_EQ(g_Control->aimMode, AIM_SHOT) << "restored while still held";
  g_GameFrame->heldButtons = 0;
  K().Dispatch(GS_AIM_2, 0);
  EXPECT_EQ(g_Control->aimMode, AIM_AIMING);
  EXPECT_EQ(g_Control->mouseMode, MM_AIMING);
  g_Control->aimMode = AIM_BALL_IN_HAND;
  K().Dispatch(GS_AIM_2, 0x173);
  EXPECT_EQ(g_Control->aimMode, AIM_BALL_IN_HAND) << "restored a second time";
}

TEST_F(KeyCommands, HeldViewAndMoveKeysStartTheirDragModes) {
  Press('V');
  EXPECT_EQ(K().Dispatch(GS_VIEW_1, 0), GS_CENTER_HAND);
  EXPECT_EQ(g_GameStack->Pop(-1), GS_VIEW_1);
  Release('V');
  Press('M');
  EXPECT_EQ(K().Dispatch(GS_MOVE_BALL_1, 0), GS_SELECT_AND_MOVE);
}

TEST_F(KeyCommands, AvailabilityBySituation) {
  struct Case {
    const char* what;
    void (*setup)(KeyCommands*);
    bool cursor, tableView;
    std::vector<int> on, off;
  } cases[] = {
      {"the game cursor leaves only chat, screenshot and 75-77",
       nullptr,
       true,
       false,
       {17, 41, 46, 53, 75, 76, 77},
       {0, 5, 39, 47, 78}},
      {"the table view leaves View Mode and Zoom View", nullptr, false, true, {8, 47}, {7, 17, 39, 53}},
      {"a running shot removes the aim and stroke commands",
       [](KeyCommands*) { g_Animation->currentStep = AS_FOREWARD_ACTION; },
       false,
       false,
       {4, 5, 8, 53},
       {7, 39, 86}},
      {"the lag before the lag shot keeps the stroke",
       [](KeyCommands*) { g_Game->h_Flags |= GF_LAG_PLAYING; },
       false,
       false,
       {7, 39},
       {40, 51, 55, 80}},
      {"the lag shot itself removes the stroke",
       [](KeyCommands*) {
         g_Game->h_Flags |= GF_LAG_PLAYING;
         g_Control->lagShot = 1;
       },
       false,
       false,
       {8},
       {7, 39}},
      {"a computer shooter removes undo and the stroke",
       [](KeyCommands* t) {
         t->Players({PLAYER_COMPUTER, PLAYER_LOCAL});
       },
       false,
       false,
       {2, 8, 11},
       {10, 39, 69}},
      {"a computer opponent waiting removes undo only",
       [](KeyCommands* t) {
         t->Players({PLAYER_LOCAL, PLAYER_COMPUTER});
       },
       false,
       false,
       {39, 57},
       {10, 69, 70}},
      {"two people remove undo and the artistic shot",
       [](KeyCommands* t) {
         t->Players({PLAYER_LOCAL, PLAYER_LOCAL});
       },
       false,
       false,
       {39, 11},
       {10, 57}},
      {"a playback removes the aids",
       [](KeyCommands*) { g_Control->recorderState = RECORDER_PLAYING; },
       false,
       false,
       {4, 8, 11},
       {5, 10, 34, 58, 72}},
      {"commands 96-102 follow 64-70",
       [](KeyCommands* t) {
         t->Players({PLAYER_LOCAL, PLAYER_COMPUTER});
       },
       false,
       false,
       {96, 97, 98},
       {101, 102}},
  };
  for (const Case& c : cases) {
    DeleteMatch();
    MakeMatch();
    g_GameSet->m_GameActive = 1;
    if (c.setup) c.setup(this);
    const CommandSet s = ComputeAvailableCommands(c.cursor, c.tableView);
    for (int cmd : c.on) EXPECT_TRUE(s.Has(cmd)) << c.what << ": " << cmd;
    for (int cmd : c.off) EXPECT_FALSE(s.Has(cmd)) << c.what << ": " << cmd;
  }
}

TEST_F(KeyCommands, AnUnavailableOrHiddenCommandDoesNothing) {
  g_Control->recorderState = RECORDER_PLAYING;
  const bool before = GetMatchServices()->TrackingLinesOn();
  EXPECT_EQ(K().Dispatch(GS_AIM_2, 'T'), GS_AIM_2);
  EXPECT_EQ(GetMatchServices()->TrackingLinesOn(), before);
  g_Control->recorderState = RECORDER_NONE;
  EXPECT_EQ(K().Dispatch(GS_AIM_2, 0x255), GS_AIM_2);  // hidden Goto Adversary View
  EXPECT_EQ(K().Dispatch(GS_AIM_2, 'O'), GS_OVERHEAD);
}

TEST_F(KeyCommands, ReplayRateStaysBetweenNormalAndFiveHalvings) {
  K().Dispatch(GS_REPLAY, 0x0BB);
  EXPECT_EQ(K().replayStep, 0);
  for (int i = 0; i < 6; ++i) K().Dispatch(GS_REPLAY, 0x0BD);
  EXPECT_EQ(K().replayStep, -5);
  K().Dispatch(GS_REPLAY, 0x0BB);
  EXPECT_EQ(K().replayStep, -4);
}

TEST_F(KeyCommands, PromptsGoOutOnlyWhenTheirTestPasses) {
  K().Dispatch(GS_AIM_2, 0x251);  // Quit Match
  EXPECT_TRUE(frontEnd.prompts.empty());
  // Save and Load Saved Game keep their prompt for the next step; refused
  // (the balls still roll), they say so as every other command does.
  for (int key : {0x253, 0x24C}) {
    const int command = KM_FindCommand((uint16_t)key);
    K().Dispatch(GS_AIM_2, key);
    EXPECT_EQ(K().PendingPrompt(), -1) << key;
    EXPECT_TRUE(log.Contains("command " + std::to_string(command) + " not available now")) << key;
  }
  services.available = {CT_QUIT_MATCH, CT_SAVE_GAME};
  K().Dispatch(GS_AIM_2, 0x251);
  EXPECT_EQ(frontEnd.prompts, (std::vector<int>{12}));
  // Save Game keeps its prompt pending for the next state step.
  K().Dispatch(GS_AIM_2, 0x253);
  EXPECT_EQ(K().PendingPrompt(), 4);
  g_GameStack->currentState = GS_AIM_2;
  EXPECT_EQ(K().HandleInput(GS_AIM_2, 0), GS_AIM_2);
  EXPECT_EQ(frontEnd.prompts, (std::vector<int>{12, 4}));
  EXPECT_EQ(K().PendingPrompt(), -1);
}

TEST_F(KeyCommands, AnExpiredClockIgnoresKeysButPostsThePendingPrompt) {
  EXPECT_EQ(K().HandleInput(GS_CLOCK_SHOT_EXPIRED, 'O'), GS_CLOCK_SHOT_EXPIRED);
  K().pendingPrompt = 27;
  K().HandleInput(GS_CLOCK_SHOT_EXPIRED, 'O');
  EXPECT_EQ(frontEnd.prompts, (std::vector<int>{27}));
}

TEST_F(KeyCommands, APromptWaitsWhileBallsMove) {
  g_Control->ballsMoving = 1;
  K().PostPrompt(16);
  EXPECT_EQ(K().PendingPrompt(), 16);
  EXPECT_TRUE(frontEnd.prompts.empty());
  // Still held while they roll, however many frames pass without a key.
  EXPECT_EQ(g_Control->Run(GS_ACTION, MouseEvent{}, 0), GS_ACTION);
  EXPECT_TRUE(frontEnd.prompts.empty());
  // Once they stop, the next state step posts it without waiting for a key.
  g_Control->ballsMoving = 0;
  g_Control->Run(GS_ACTION, MouseEvent{}, 0);
  EXPECT_EQ(frontEnd.prompts, (std::vector<int>{16}));
  EXPECT_EQ(K().PendingPrompt(), -1);
  // During a playback nothing is kept pending.
  g_Control->recorderState = RECORDER_PLAYING;
  K().SetPendingPrompt(3);
  EXPECT_EQ(K().PendingPrompt(), -1);
}

TEST_F(KeyCommands, CallBeforeStrokeByGameType) {
  struct Case {
    int type, players;
    void (*setup)();
    int prompt;
  } cases[] = {
      {GT_COWBOY, 2, [] { g_Game->h_RuleOptions.callShot = 2; }, 21},
      {GT_NINE_BALL, 1, [] { g_Game->h_LowestBall = 9; }, 32},
      {GT_NINE_BALL, 1, [] { g_Game->h_LowestBall = 5; }, -1},
      {GT_STRAIGHT_POOL, 2,
       [] {
         g_Game->h_MatchGoal = 1;
         g_Game->h_GameGoal = 50;
         g_Game->h_Score[0] = 49;
       },
       19},
      {GT_STRAIGHT_POOL, 2,
       [] {
         g_Game->h_MatchGoal = 1;
         g_Game->h_GameGoal = 50;
         g_Game->h_Score[0] = 48;
       },
       -1},
      {GT_ROTATION, 2, nullptr, -1},
  };
  for (const Case& c : cases) {
    DeleteMatch();
    MakeMatch();
    g_Game->h_GameType = (int16_t)c.type;
    std::vector<PendingPlayer> p(c.players);
    g_MatchPlayers.Set(c.players, p.data());
    g_Game->h_PlayerCount = (uint8_t)c.players;
    g_Game->UpdatePlayerKinds();
    g_Game->h_RuleOptions.callShot = 2;
    if (c.setup) c.setup();
    EXPECT_EQ(K().CallBeforeStrokePrompt(), c.prompt) << c.type;
  }
}

TEST_F(KeyCommands, SnookerNominatesTheBallTheAimStrikes) {
  Players({PLAYER_LOCAL, PLAYER_LOCAL});
  g_Game->h_GameType = GT_SNOOKER;
  g_Game->h_Flags |= GF_PUSH_OUT_AVAILABLE;
  for (auto& b : g_BallStates) b.d_status = BALL_OFF_TABLE;
  g_BallStates[0] = BallDisplayState{{0, 0, 0}, {1, 0, 0, 0}, 0, 0, BALL_AT_REST, 0};
  g_BallStates[2] = BallDisplayState{{0, 0, 30}, {1, 0, 0, 0}, 0, 0, BALL_AT_REST, 0};
  g_BallStates[3] = BallDisplayState{{0.5, 0, 10}, {1, 0, 0, 0}, 0, 0, BALL_AT_REST, 0};
  g_Game->h_Stroke.aim[0] = 0;
  g_Game->h_Stroke.aim[2] = 1;
  EXPECT_EQ(K().CallBeforeStrokePrompt(), -1);
  EXPECT_EQ(g_Game->h_CalledBall, 3);
  // Aimed away from every colour: the player is asked.
  DeleteMatch();
  MakeMatch();
  Players({PLAYER_LOCAL, PLAYER_LOCAL});
  g_Game->h_GameType = GT_SNOOKER;
  g_Game->h_Flags |= GF_PUSH_OUT_AVAILABLE;
  g_Game->h_Stroke.aim[0] = 1;
  g_Game->h_Stroke.aim[2] = 0;
  EXPECT_EQ(K().CallBeforeStrokePrompt(), 30);
  for (auto& b : g_BallStates) b = BallDisplayState{};
}

}  // namespace
