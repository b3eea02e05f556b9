/*
 * Builds and tears down the objects a game runs on, and starts, loads, ends and alters games on
 * them. The constructor makes the core objects, GameDeviceInit the display and sound side,
 * GameInit the rest; GameTerm and the destructor undo this between them. NewGame and the load
 * methods fill g_Game and then choose the state held in g_GameStack, which is how control passes
 * to the shot state machine. The smaller commands follow the same pattern: change the game, record
 * an event where playback needs one, and usually return to aiming. Nearly all of it works through
 * global pointers, so the order of creation and deletion matters.
 */
#include "app/game/GameProc.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/FrameD3DApp.h"
#include "app/Registry.h"
#include "app/WinMain.h"
#include "app/game/FrontEndLink.h"
#include "app/game/GameChat.h"
#include "app/game/GameCommandContext.h"
#include "app/game/MatchPlayers.h"
#include "app/game/TableNeed.h"
#include "app/keys/CameraViewport.h"
#include "app/keys/Input.h"
#include "app/keys/KeyControl.h"
#include "app/keys/MatchServices.h"
#include "app/keys/ViewControlLinkImpl.h"
#include "app/sound/SoundRoom.h"
#include "app/sound/SoundSystem.h"
#include "engine/log/LinkRegistry.h"
#include "engine/log/geMessageLogger.h"
#include "engine/math/geRandom.h"
#include "engine/prefs/UserPrefs.h"
#include "match/control/AdversaryControl.h"
#include "match/control/Animation.h"
#include "match/control/BallControl.h"
#include "match/control/Control.h"
#include "match/cues/CueManager.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "match/game/GameSpot.h"
#include "match/game/GameStack.h"
#include "match/links/CameraLink.h"
#include "match/links/CareerLink.h"
#include "match/links/CueLink.h"
#include "match/links/OnlineLink.h"
#include "match/links/OpponentLink.h"
#include "match/links/StatusLink.h"
#include "match/links/TrainerLink.h"
#include "match/record/MatchState.h"
#include "match/record/Recorder.h"
#include "match/rules/GameOption.h"
#include "match/rules/GameRules.h"
#include "platform/gfx/gfxDevice.h"
#include "render/GameServices.h"
#include "render/LoadScene.h"
#include "render/SceneServices.h"
#include "render/balls/TRenderBall.h"
#include "ui/toolkit/uiDlgMan.h"

GameProc* g_GameProc = nullptr;

namespace {

LocationLink g_baseLocation;
// Points at a usable object from the start, so callers of GetLocationLink need no null test; the
// base object serves until another link is set.
LocationLink* g_location = &g_baseLocation;
// Entered at load: the run-time check sees the link whether or not it is installed.
[[maybe_unused]] const bool g_entered =
    LinkRegistry::Add({&typeid(LocationLink), nullptr,
                       []() -> const void* { return g_location == &g_baseLocation ? nullptr : g_location; }});

// The text goes through "%s", so a percent sign in it is printed and not taken as a format.
void Step(const char* text) { geLogPrintf(g_MessageLogger, 0, 5, "%s", text); }

// A part the program did not install: its step logs and stores nothing.
void Absent(const char* what) {
  geLogPrintf(g_MessageLogger, 0, 5, "GameProc - %s - not wired: the program did not install it", what);
}

// Overwrites the current state without pushing the old one, so there is nothing to pop back to. It
// does nothing while the stack does not exist, that is before GameInit makes it and after GameTerm
// deletes it.
void SetCurrentState(int state) {
  if (g_GameStack) g_GameStack->currentState = state;
}

// Callers may report events at any time: the test here drops them unless a recording is running,
// and also once g_Control is gone.
void RecordEvent(int event, int value) {
  if (g_Control && g_Control->recorderState == RECORDER_RECORDING)
    GetMatchServices()->RecordEvent(event, value);
}

// The switches a training-aid level sets are the ones a computer turn restores.
void SaveAimAidSwitches(bool tracking, bool ghost) {
  if (!g_KeyControl) return;
  g_KeyControl->savedTracking = tracking;
  g_KeyControl->savedGhost = ghost;
}

void SetTrainingAids(int level) {
  if (g_Game) g_Game->h_TrainingAids = level;
  MatchServices* m = GetMatchServices();
  // Level 0 off, 1 ghost ball, 2 cue-ball tracking, 3 everything offered.
  m->SetGhostBall(level == 1 || level == 2);
  // Traced through the three calls: level 1 gives the ghost ball alone, level 2 turns on all three
  // switches, level 3 gives the tracking lines without the ghost ball or the cue-ball limit, and
  // level 0 turns all three off.
  m->SetTrackCueBallOnly(level == 2);
  m->SetTrackingLines(level >= 2);
  if (g_KeyControl) {
    // Read back from the services after the calls above, so the saved pair holds the switches as
    // they really stand.
    g_KeyControl->savedTracking = m->TrackingLinesOn();
    g_KeyControl->savedGhost = m->GhostBallOn();
  }
}

// A location's room sounds and music follow the scene: loading (or finding
// loaded) a room switches to its sound set and starts its music; unloading it
// stops them.
void RoomSounds(int32_t room, int32_t what) {
  if (!g_SoundRoom) return;
  // Zero means unload; every other value takes the loading path, whether the room was just loaded
  // or was already there.
  if (what == 0) {
    g_SoundRoom->UnloadRoomSounds();
    return;
  }
  g_SoundRoom->LoadRoomSounds(room);
  g_SoundRoom->PlayMusic();
}

}  // namespace

LocationLink* GetLocationLink() { return g_location; }
// Passing null puts the base link back, which keeps g_location from ever being null. The link is
// not owned here and must outlive its installation.
void SetLocationLink(LocationLink* link) { g_location = link ? link : &g_baseLocation; }

// The index is the name's position in the table: "Hard Times" gives 0, "Garage" 1, "Ten Foot" 7.
// The match is exact and case-sensitive, and a null or unknown name gives -1.
int LocationLink::GetRoomIndex(const char* name) const {
  static const char* const kRooms[] = {"Hard Times",  "Garage",      "Deep Pockets", "Pit Stop",
                                       "Monte Carlo", "Vova Razova", "English Pub",  "Ten Foot"};
  // The bound repeats the table's length, so a room added to the table needs this number raised
  // too.
  for (int i = 0; i < 8; ++i)
    if (name && std::strcmp(name, kRooms[i]) == 0) return i;
  return -1;
}

// Room, game type and table name must all match; the other table settings are not compared. A
// match is more than a query, since it also refreshes the scene, so call this only when the
// location is about to be used. A null room counts as an empty name.
bool LocationLink::IsLoaded(const char* r, int type, const TableSettings& t) {
  if (!loaded || std::strcmp(room, r ? r : "") != 0 || gameType != type ||
      std::strcmp(table.tableName, t.tableName) != 0)
    return false;
  // Kept for the next game: the front end's music gives way to the room's.
  RefreshSceneLocation();
  return true;
}

int LocationLink::LoadLocation(const char* r, int type, const TableSettings& t) {
  if (!g_LoadScene) {
    geLogPrintf(g_MessageLogger, 0, 0, "LoadScene::LoadLocation - Whut Whoa - no scene loader");
    return 5;
  }
  // The scene's renderer loads room, table and balls (the table alone without a display).
  const int result = LoadSceneLocation(r, type, t);
  // Results 0 and 1 both count as loaded and are reported as 0. On another result the recorded
  // room, type and table stay as they were, because they are written only below this line.
  if (result != 0 && result != 1) return result;
  loaded = true;
  // Bounded by the size of the field: a longer name is cut and still terminated.
  std::snprintf(room, sizeof room, "%s", r ? r : "");
  gameType = type;
  table = t;
  return 0;
}

// g_GameProc is set first, so the constructors that follow can already reach it. Ownership is
// split: GameTerm deletes Game and Control, the destructor deletes AdversaryControl and
// KeyControl.
GameProc::GameProc() {
  g_GameProc = this;
  g_Game = new Game;
  g_Control = new Control;
  g_AdversaryControl = new AdversaryControl;
  g_KeyControl = new KeyControl;
  if (!links::Careers().MakeTourney()) Absent("Tourney");
}

GameProc::~GameProc() {
  links::Careers().DeleteTourney();
  // The counterpart of GameInit, which sets the marker to 1 before the same call; the value must
  // be set before it is stored.
  runningMarker = 0;
  StoreRegistryGameRunning();
  delete g_AdversaryControl;
  g_AdversaryControl = nullptr;
  delete g_KeyControl;
  g_KeyControl = nullptr;
  // Cleared only if it still points here, so a later instance would keep its own pointer.
  if (g_GameProc == this) g_GameProc = nullptr;
}

// The renderer goes in first because the later steps use what it brings: the ball renderer's
// loading callback, the view control that takes the stored views, and the shaders. Without
// g_FrmApp those display steps are passed over and the input, viewport and sound set-up still
// runs.
int GameProc::GameDeviceInit() {
  // The ball renderer, camera, transitions and view control, with their links.
  if (g_FrmApp && !InstallSceneRenderer(g_FrmApp)) Absent("TRenderBall");
  // The balls' long loads step the loading splash on.
  if (g_RenderBall) g_RenderBall->advanceLoadingDialog = &GameProc::UpdateLoadingDialog;
  // The key commands' view link and the view control's hooks into the keys.
  InstallViewControlLink();
  // The view control is made with the renderer: the stored views reach it now.
  ApplyStoredViews();
  // The device came up before the renderer was installed: its shaders and
  // device objects are made now.
  if (g_FrmApp && SceneRendererInstalled()) {
    g_FrmApp->ShaderInit();
    RestoreSceneRenderer();
    // The viewport and field-of-view set-up reaches the scene camera.
    static CameraViewport cameraViewport;
    // The link is handed an address, so the object is static and stays valid after this method
    // returns.
    SetViewportLink(&cameraViewport);
  }
  InputStart();
  geLogPrintf(g_MessageLogger, 0, 4, "GameProc::GameDeviceInit - wait");
  UpdateViewport(false);
  // Without stored preferences the music starts at 50 and the effects at 100. The sound room made
  // here is deleted in GameTerm.
  const int music = g_UserPrefs ? g_UserPrefs->Get(UP_MUSIC_VOLUME) : 50;
  g_SoundRoom = new SoundRoom(GetProgramFolder(), music);
  SetEffectsVolume(g_UserPrefs ? g_UserPrefs->Get(UP_EFFECTS_VOLUME) : 100);
  return 0;
}

// Needs the constructor's objects, since it runs g_Control near the end. Parts that are not
// installed are logged and do not stop the start-up, so the return value is 1 on every path.
int GameProc::GameInit() {
  geLogPrintf(g_MessageLogger, 0, 4, "GameProc::GameInit - Begin");
  g_MatchPlayers.Reset();
  RandomSeedFromClock();
  Step("GameProc::GameInit - Opponent");
  // The program installs the opponent, the players database and the status
  // display with the display; a build without them says so here.
  if (!LinkSlot<OpponentLink>::Installed()) Absent("Opponent");
  Step("GameProc::GameInit - CueManager");
  g_CueManager = new CueManager(GetProgramFolder());
  // The manager serves as the cue link too, so GameTerm takes the link out before it deletes the
  // manager.
  InstallLink<CueLink>(g_CueManager);
  Step("GameProc::GameInit - Reorient");
  Step("GameProc::GameInit - GameSpot");
  g_GameSpot = new GameSpot;
  Step("GameProc::GameInit - GameRules");
  g_GameRules = new GameRules;
  Step("GameProc::GameInit - GameFrame");
  g_GameFrame = new GameFrame;
  Step("GameProc::GameInit - GameSet");
  g_GameSet = new GameSet;
  Step("GameProc::GameInit - GameOption");
  g_GameOption = new GameOption;
  // The link points into this object, and GameTerm must remove it before the object goes away.
  InstallLink<CommandContextLink>(&m_commandContext);
  InstallMatchRecorder();
  SetAimAidsSaveHook(&SaveAimAidSwitches);
  {
    char folder[260];
    // The recorder's folder is set only if the front end can supply one; otherwise the recorder
    // keeps its own setting.
    if (GetFrontEndLink()->DataFolder(6, folder, sizeof folder)) Record_SetFolder(folder);
  }
  Step("GameProc::GameInit - CareerScores");
  links::Careers().StartCareerScores();
  Step("GameProc::GameInit - LoadScene");
  // A scene loader that already exists is used as it is. Only one made here sets m_ownsScene, and
  // that flag decides in GameTerm whether it is deleted.
  if (!g_LoadScene) {
    GameServices services;
    services.logger = g_MessageLogger;
    services.scene = new LoadScene(GetProgramFolder());
    services.scene->SetGameTypeClassifier(TableNeedOfGame);
    InstallGameServices(services);
    m_ownsScene = true;
  }
  if (g_LoadScene) g_LoadScene->SetRoomSoundHook(RoomSounds);
  Step("GameProc::GameInit - UI_Read_Database");
  if (!LinkSlot<OpponentLink>::Installed()) Absent("players database");
  Step("GameProc::GameInit - SetOpponentDefaultDB");
  if (!LinkSlot<OpponentLink>::Installed()) Absent("opponent profiles");
  if (!LinkSlot<StatusLink>::Installed()) Absent("gwStatus");
  Step("GameProc::GameInit - GameStack");
  g_GameStack = new GameStack;
  Step("GameProc::GameInit - Animation");
  g_Animation = new Animation;
  Step("GameProc::GameInit - BallControl");
  g_BallControl = new BallControl;
  Step("GameProc::GameInit - Chat::Init");
  StartGameChat();
  SetupViewFOV();
  g_MatchPlayers.Reset();
  SetCurrentState(GS_INITIALIZE);
  // The initialise state is run once by hand, and the state it returns becomes the current one.
  // This needs both the stack and g_Control, so it comes after the objects above are made.
  if (g_Control) SetCurrentState(g_Control->Run(GS_INITIALIZE, MouseEvent{0, 0}, 0));
  runningMarker = 1;
  Step("GameProc::GameInit - StoreRegistryGameRunning");
  StoreRegistryGameRunning();
  UpdateViewport(false);
  Step("GameProc::GameInit - PlayerProfile");
  if (!GetProgramHooks().playerProfile || !GetProgramHooks().playerProfile())
    geLogPrintf(g_MessageLogger, 0, 0,
                "GameProc - PlayerProfile - not wired: the program made no profile store");
  // Set near the end because GameTerm and DisplayResize return at once while it is 0, and so
  // cannot work on a half-built set of objects.
  initialised = 1;
  geLogPrintf(g_MessageLogger, 0, 5, "GameProc::GameInit - End");
  return 1;
}

// The order runs from users to used: games and careers end first, then dialogs and recording, then
// hooks and links, and last the objects. A second call does nothing, because the flag is cleared
// on the first.
void GameProc::GameTerm() {
  if (!initialised) return;
  if (links::Online().IsOnline()) QuitGame(255, 1);
  // Must come while g_Control still exists and before Record_Shutdown, or the event would have no
  // recording to go to.
  RecordEvent(5, 0);
  // A running money career and the career high scores go while the game set lives.
  links::Careers().EndCareers();
  g_MatchPlayers.Reset();
  initialised = 0;
  // An in-game chat dialog of an online match closes with the game.
  links::GameSetServices().ToggleGameChat(false);
  EndGameChat();
  InputEnd();
  GetMatchServices()->FreeAimAidDisplayList();
  if (g_DlgMan) {
    // One tick with an empty event lets the dialogs run a last time while the game objects they
    // may use still exist.
    uiInputEvent empty;
    g_DlgMan->Tick(&empty);
  }
  Record_Shutdown();
  // The hook, the recorder and the command link come out before the deletions below, so none of
  // them can be called into an object that is gone.
  SetAimAidsSaveHook(nullptr);
  RemoveMatchRecorder();
  InstallLink<CommandContextLink>(nullptr);
  delete g_GameOption;
  g_GameOption = nullptr;
  delete g_Game;
  g_Game = nullptr;
  delete g_GameSpot;
  g_GameSpot = nullptr;
  delete g_GameRules;
  g_GameRules = nullptr;
  delete g_GameSet;
  g_GameSet = nullptr;
  delete g_GameStack;
  g_GameStack = nullptr;
  delete g_Animation;
  g_Animation = nullptr;
  delete g_BallControl;
  g_BallControl = nullptr;
  delete g_Control;
  g_Control = nullptr;
  InstallLink<CueLink>(nullptr);
  delete g_CueManager;
  g_CueManager = nullptr;
  // A loader that belongs to someone else outlives this call, so it must lose its pointer to
  // RoomSounds; one made here is deleted and needs no such step.
  if (!m_ownsScene && g_LoadScene) g_LoadScene->SetRoomSoundHook(nullptr);
  if (m_ownsScene) {
    // Kept in a local because installing services without a scene may change g_LoadScene, and the
    // loader is deleted only after it has been taken out of use.
    LoadScene* scene = g_LoadScene;
    GameServices services;
    services.logger = g_MessageLogger;
    InstallGameServices(services);
    delete scene;
    m_ownsScene = false;
  }
  delete g_SoundRoom;
  g_SoundRoom = nullptr;
  delete g_GameFrame;
  g_GameFrame = nullptr;
  geLogPrintf(g_MessageLogger, 0, 4, "GameProc::GameTerm - done");
}

void GameProc::AppActive(bool active) {
  if (!g_DlgMan) return;
  // Counts as playing from one percent upward: a factor of 0.01 gives 1 and passes, 0.005 gives
  // 0.5 and does not. Silent music is neither held nor released.
  const bool music = g_SoundRoom && g_SoundRoom->GetMusicFactor() * 100.0f >= 1.0f;
  if (active) {
    if (music) g_SoundRoom->HoldMusicInactive(false);
    geLogPrintf(g_MessageLogger, 0, 6, "GameProc::AppActive - force render");
    if (g_GameFrame) g_GameFrame->ForceRedraw();
    g_DlgMan->InvalidateTop();
  } else if (music) {
    g_SoundRoom->HoldMusicInactive(true);
  }
}

void GameProc::DisplayResize() {
  if (!initialised) return;
  SetupViewFOV();
  if (g_GameFrame) g_GameFrame->MarkDirty();
  geLogPrintf(g_MessageLogger, 2, 3, "g_DlgMan->DisplayResize()");
  if (g_DlgMan) g_DlgMan->DisplayResize();
}

// True lets the program close at once, which needs an idle game set or none. Otherwise prompt 12
// is posted and the close is refused for now, leaving the decision to the prompt.
bool GameProc::CloseRequest() {
  if (!g_GameSet || g_GameSet->IsIdle()) return true;
  if (g_KeyControl) g_KeyControl->PostPrompt(12);
  return false;
}

void GameProc::FinishAnimation() {
  if (!g_GameSet) return;
  // The animation is flushed before the state is popped, so the resumed state does not start with
  // steps still waiting.
  FlushAnimation();
  if (g_GameStack) g_GameStack->currentState = g_GameStack->Pop(GS_AIM);
}

void GameProc::StopComputer() {
  // The test makes this harmless to repeat: the opponent is told only when a computer turn was
  // really active.
  if (g_AdversaryControl && g_AdversaryControl->IsActive()) {
    g_AdversaryControl->SetActive(false);
    links::Opponent().Process(2);
  }
}

void GameProc::SetAim() { SetCurrentState(GS_AIM); }

// Returns 1 when the game is set up and 0 if the location cannot be loaded. By then loadMode and
// settings are already replaced, but the table settings, the players and the fields of g_Game have
// not been set here. g_Game must exist.
int GameProc::NewGame(const GameStartSettings& s, const TableSettings* table, int count,
                      const PendingPlayer* players, int setupArgument, uint32_t seed,
                      bool keepLoadingDialog) {
  LocationLink* location = GetLocationLink();
  FrontEndLink* fe = GetFrontEndLink();
  // Asked before loading, since afterwards the answer would be yes in every case. It tells a
  // change of room, which resets the control, from the first load, which does not.
  const bool hadLocation = location->AnyLoaded();
  loadMode = 0;
  settings = s;
  // A null table means the settings of the previous game are used again.
  const TableSettings& t = table ? *table : tableSettings;
  if (!location->IsLoaded(s.room, s.gameType, t)) {
    if (!keepLoadingDialog) fe->OpenLoadingSplash();
    const int r = location->LoadLocation(s.room, s.gameType, t);
    if (r != 0 && r != 1) {
      geLogPrintf(g_MessageLogger, 0, 0, "GameProc::NewGame - location %s could not be loaded (%d)", s.room,
                  r);
      // Closed here even when keepLoadingDialog is set, because no later step would take the
      // splash down.
      fe->CloseLoadingSplash();
      return 0;
    }
    if (hadLocation && g_Control) {
      g_Control->Reset(false, false);
      viewsStarted = true;
    }
  }
  // The first game in the room the front end already loaded gets no reset: its
  // players' views would keep no distance, and the first aim view would put the
  // eye on the cue ball, a close-up of the cloth.
  if (!viewsStarted && g_Control) {
    links::Camera().InitializeViews(false);
    viewsStarted = true;
  }
  if (table) tableSettings = *table;
  g_MatchPlayers.Set(count, players);
  // The count is read back from the player list, not taken from the argument, so it agrees with
  // what the list holds.
  playerCount = g_MatchPlayers.Count();
  if (g_Control) g_Control->undoBlocked = 1;
  // Mouse capture is released during the set-up and taken again further down, but only if it was
  // held on entry.
  const bool recapture = IsMouseCaptured();
  if (recapture) SetMouseCapture(false);
  Game& g = *g_Game;
  g.h_PlayerCount = (uint8_t)playerCount;
  // Must precede the test of h_PlayerKinds below, which would otherwise see the last game's
  // players.
  g.UpdatePlayerKinds();
  if ((g.h_PlayerKinds & (PK_COMPUTER | PK_REMOTE)) && g_KeyControl) g_KeyControl->ToggleShotInfo(true);
  g.h_GameType = (int16_t)s.gameType;
  // One word carries four byte-sized options, lowest byte first. For example 0x02010001 gives
  // breakRule 1, callShot 0, threeFoul 1 and lag 2.
  const uint32_t w = s.ruleWords[0];
  g.h_RuleOptions.breakRule = (uint8_t)(w & 0xFF);
  g.h_RuleOptions.callShot = (uint8_t)(w >> 8 & 0xFF);
  g.h_RuleOptions.threeFoul = (uint8_t)(w >> 16 & 0xFF);
  g.h_RuleOptions.lag = (uint8_t)(w >> 24 & 0xFF);
  g.h_RuleOptions.variant = (int32_t)s.ruleWords[1];
  g.h_Handicap.kind = (uint8_t)(s.ruleWords[2] & 0xFF);
  g.h_Handicap.player = (uint8_t)(s.ruleWords[2] >> 8 & 0xFF);
  // Two 16-bit values share the word: 0x00050003 gives valueA 3 and valueB 5.
  g.h_Handicap.valueA = (uint16_t)(s.ruleWords[3] & 0xFFFF);
  g.h_Handicap.valueB = (uint16_t)(s.ruleWords[3] >> 16);
  g.h_MatchGoal = (int16_t)s.matchGoal;
  g.h_GameGoal = (int16_t)s.pointGoal;
  UpdateLoadingDialog();
  // Comes after the rules, handicap and goals are written to g_Game, so the game set starts with
  // the new values.
  if (g_GameSet) g_GameSet->NewGame(s.teamPlayMode, setupArgument);
  MatchServices* m = GetMatchServices();
  m->ShotClockSetup(s.shotTime, s.extensionCount, s.extensionLength);
  m->ShotClockNewGame();
  // Zero stands for "no seed given" and takes one from the clock. Any other value repeats the same
  // random sequence, and it is set before the rack so that racking can draw on it.
  if (seed == 0) {
    geLogPrintf(g_MessageLogger, 0, 3, "GameProc::NewGame - seed is 0");
    RandomSeedFromClock();
  } else {
    geLogPrintf(g_MessageLogger, 0, 3, "GameProc::NewGame - seed is %x", seed);
    RandomSeed((int)seed);
  }
  // The conditional covers the whole "and": the recording is opened only if the settings ask for
  // it, and a failed opening leaves the recorder off while the game goes on.
  if (g_Control) g_Control->recorderState = s.record && m->RecordOpen() ? RECORDER_RECORDING : RECORDER_NONE;
  g.RackNewGame(s.gameType);
  if (s.gameType == GT_ONE_POCKET && playerCount >= 1 &&
      links::Players().Kind(g.h_Shooter) != PLAYER_REMOTE && (w >> 24) != 2 && g_KeyControl)
    g_KeyControl->PostPrompt(163);
  SetAim();
  if (g_AdversaryControl) g_AdversaryControl->SetActive(false);
  if (recapture) SetMouseCapture(true);
  if (g_Control) {
    g_Control->NewTurn();
    g_Control->ResetAim();
  }
  if (g_KeyControl) g_KeyControl->ClearPendingPrompt();
  SetTrainingAids(s.trainingLevel);
  if (g_GameFrame) {
    g_GameFrame->gameCursor = false;
    g_GameFrame->MarkDirty();
  }
  SetupViewFOV();
  UpdateLoadingDialog();
  if (!keepLoadingDialog) fe->CloseLoadingSplash();
  if (g_FrmApp) g_FrmApp->SetCursorMode(1);
  loadLock = 0;
  freshStart = true;
  geLogPrintf(g_MessageLogger, 0, 3, "GameProc::NewGame - game type %d in %s, %d players", s.gameType, s.room,
              playerCount);
  // What the device holds once the location is in (the display's own counter
  // only adds what it uploads): a room left behind must not stay on it.
  if (g_FrmApp && g_FrmApp->GetDevice())
    geLogPrintf(g_MessageLogger, 0, 3, "GameProc::NewGame - textures on the device: %u KB",
                (unsigned)(g_FrmApp->GetDevice()->GetUsedTextureMem() / 1024));
  return 1;
}

// Takes no object, so it can also be handed to the ball renderer as a plain callback, as
// GameDeviceInit does.
void GameProc::UpdateLoadingDialog() { GetFrontEndLink()->AdvanceLoadingSplash(); }

// Kind 2 restores a recorder state, 0 and 1 load a game state, and any other kind loads nothing
// and returns 0. Only a failed kind 0 leaves early; the other failures still go through the
// clean-up at the end.
int GameProc::LoadGameData(int kind, const uint8_t* buffer, int size) {
  FrontEndLink* fe = GetFrontEndLink();
  fe->OpenLoadingSplash();
  StopComputer();
  MatchServices* m = GetMatchServices();
  bool loaded = false;
  if (kind == 2) {
    loaded = m->RecordRestoreState(buffer, size);
    if (g_Control) g_Control->undoBlocked = 1;
  } else if (kind == 0 || kind == 1) {
    loaded = m->LoadGameState(buffer, size);
    if (kind == 0 && !loaded) {
      fe->CloseLoadingSplash();
      return 0;
    }
    if (kind == 1 && loaded && g_FrmApp) g_FrmApp->GameCursor(true);
    // Undo is blocked when a remote player takes part and allowed otherwise, though the
    // idle-animation test further down can still block it.
    if (g_Control && g_Game) g_Control->undoBlocked = (g_Game->h_PlayerKinds & PK_REMOTE) ? 1 : 0;
  } else if (g_Control && g_Game) {
    g_Control->undoBlocked = (g_Game->h_PlayerKinds & PK_REMOTE) ? 1 : 0;
  }
  if (loaded && g_GameSet && g_GameSet->IsGameActive() && g_Game) {
    // The old computer turn and the old animation steps are dropped before a state is chosen, or
    // they would carry on over the loaded position.
    if (g_AdversaryControl) g_AdversaryControl->SetActive(false);
    if (g_Animation) g_Animation->ClearSteps();
    if (g_Control) g_Control->NewTurn();
    const bool playing = g_Control && g_Control->IsPlaybackActive();
    // A computer shooter takes its turn at once, except during playback. In the other cases play
    // resumes in the return state that came with the loaded game.
    if (!playing && g_Game->h_PlayerCount >= 1 && links::Players().Kind(g_Game->h_Shooter) == PLAYER_COMPUTER)
      SetCurrentState(GS_COMPUTER);
    else
      SetCurrentState(g_Game->h_ReturnState);
    if (g_Control) g_Control->autoDistance = 0;
  }
  if (g_Animation && g_Animation->GetAction() == AS_IDLE && g_Control) g_Control->undoBlocked = 1;
  GetFrontEndLink()->StatusResetPanels();
  if (g_KeyControl) g_KeyControl->ClearPendingPrompt();
  // A position with no players is given training level 3.
  if (g_Game && g_Game->h_PlayerCount == 0) SetTrainingAids(3);
  if (g_GameFrame) g_GameFrame->gameCursor = false;
  SetupViewFOV();
  // Input queued while loading is thrown away, so it does not act on the new position.
  if (g_FrmApp) g_FrmApp->RawRing().Empty();
  fe->CloseLoadingSplash();
  freshStart = true;
  return loaded ? 1 : 0;
}

// A file that cannot be opened leaves loadMode and the running game untouched and shows the player
// the reason.
int GameProc::LoadGameFile(int kind, const char* path, int mode) {
  FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) {
    // Saved before the log call, which could overwrite errno.
    const int error = errno;
    geLogPrintf(g_MessageLogger, 0, 0, "GameProc::LoadGameFile - %s (kind %d) could not be opened",
                path ? path : "", kind);
    // The system's words, as the sentence of the player's box goes on.
    std::string why = path ? std::strerror(error) : "no file named";
    // The cast keeps the argument in the range tolower accepts; a negative char would be
    // undefined.
    if (!why.empty()) why[0] = char(std::tolower((unsigned char)why[0]));
    RefuseMatchState(why.c_str());
    return 0;
  }
  // Zero-filled, so a short file is refused on its size rather than read from garbage.
  std::vector<uint8_t> buffer(kLoadBufferSize, 0);
  // Reads at most the buffer's size, and n passes on the number of bytes really read, not the
  // buffer's length.
  const size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
  std::fclose(f);
  loadMode = mode;
  return LoadGameData(kind, buffer.data(), (int)n);
}

void GameProc::StartDemo() {
  SetTrainingAids(0);
  if (g_GameSet) g_GameSet->StartDemo(true);
}

// Returns 1 if a playback or an active game was ended and 0 if there was neither. Playback is
// tested first and returns at once, so the game beneath it is not marked as over.
int GameProc::QuitGame(int winner, int flag) {
  (void)flag;
  // Quitting a playback ends it as the record bar's close does: a playback
  // left running over a game that no longer runs would never step again.
  if (g_Control && g_Control->IsPlaybackActive()) {
    g_Control->RecorderCommand(RECCMD_QUIT);
    if (g_DlgMan) g_DlgMan->PopAll(true);
    return 1;
  }
  int ok = 0;
  if (g_Game && g_GameSet && g_GameSet->IsGameActive()) {
    // A winner outside the player range ends the match without crediting anyone.
    if (winner >= 0 && winner < kMaxPlayers)
      g_Game->MatchOver(winner);
    else
      g_Game->h_ResultCode = RC_MATCH_OVER;
    g_GameSet->SetGameActive(false);
    ok = 1;
  }
  if (ok) {
    StopComputer();
    // A running trainer keeps its dialogs here; it is told of the end further down, when the game
    // is already inactive.
    if (!links::Trainer().IsRunning() && g_DlgMan) g_DlgMan->PopAll(true);
    RecordEvent(3, 0);
    positionLoaded = false;
    SetAim();
  }
  loadLock = 0;
  // A running trainer ends with its game.
  if (links::Trainer().IsRunning()) links::Trainer().GameEnded();
  return ok;
}

int GameProc::Resign(int remote) {
  if (!g_Game || !g_GameSet || !g_GameSet->IsGameActive()) return 0;
  g_Game->Concede(g_Game->h_Shooter);
  StopComputer();
  if (remote && !g_GameSet->IsDemo())
    GetFrontEndLink()->MessageBox("GAME OVER", "Your opponent has resigned the game", "OK");
  RecordEvent(8, remote);
  // Conceding can end more than one game, so a new rack is set only if the set is still active and
  // the result is a single finished game.
  if (g_GameSet->IsGameActive() && g_Game->h_ResultCode == RC_GAME_OVER) {
    g_Game->RackNewGame(g_Game->h_GameType);
    if (g_Control) g_Control->NewTurn();
    positionLoaded = false;
    SetAim();
  }
  // The money career is asked first, and the tour is told of the resignation only if no money
  // career is running.
  if (links::Careers().IsMoneyCareerRunning())
    links::Careers().MoneyCareerSave();
  else if (links::Careers().IsProTourRunning())
    links::Careers().ProTourResign(remote != 0);
  if (g_Control) g_Control->undoBlocked = 1;
  return 1;
}

void GameProc::ChangeTurn(int who, int choice, int flag, int extra) {
  // The table goes to the next player by the game's own turn-change rules,
  // whoever shoots now (the computer passes as player 0 or 1 alike).
  if (g_Game && g_Game->h_PlayerCount > 0 && g_GameOption &&
      g_GameOption->ChangeTurn(who != 0, choice, flag != 0, extra != 0))
    RecordEvent(10, choice);
  if (g_Control) g_Control->ResetAim();
  SetAim();
  if ((choice == 43 || choice == 44) && g_Animation) g_Animation->noViewReturn = 1;
}

void GameProc::Kibitz() { SetCurrentState(GS_KIBITZ); }

void GameProc::Miscall() {
  if (g_Game) g_Game->ApplyMiscall();
  SetAim();
}

void GameProc::Rerack(int flag) {
  (void)flag;
  if (!g_Game) return;
  g_Game->ResetScores(true);
  // The scores and the result code are set before racking, so the new rack starts from a finished
  // game with cleared scores.
  g_Game->h_ResultCode = RC_GAME_OVER;
  StopComputer();
  g_Game->RackNewGame(g_Game->h_GameType);
  if (g_AdversaryControl) g_AdversaryControl->SetActive(false);
  positionLoaded = false;
  if (g_Control) g_Control->NewTurn();
  RecordEvent(9, 0);
  SetAim();
}

// The cue lined up again for the balls' new places at the player's own butt
// angle and tip: the ones the clearance left are for the old places.
void GameProc::LineUpAtSetButtAngle() {
  if (!g_Control || !g_Game) return;
  const double english[2] = {g_Game->h_Stroke.reqEnglishX, g_Game->h_Stroke.reqEnglishY};
  g_Control->SetButtAngle(g_Game->h_Stroke.setButtAngle, english, false);
}

void GameProc::SpotBall(int ball) {
  if (g_GameSpot) g_GameSpot->SpotBall(ball);
  // Spotting comes first, because the cue has to be lined up against the balls' new places.
  LineUpAtSetButtAngle();
  RecordEvent(11, ball);
}

void GameProc::SpotBalls(const uint8_t onTable[23]) {
  // The game option takes balls off (0) and spots them (1) within the game's
  // ball count; 2 marks a ball the game does not use.
  if (onTable && g_GameOption) g_GameOption->SetBallsOnTable(onTable);
  LineUpAtSetButtAngle();
  // The first move-ball state steps on to GS_MOVE_BALL; a different current state is left alone.
  if (g_GameStack && g_GameStack->currentState == GS_MOVE_BALL_1) g_GameStack->currentState = GS_MOVE_BALL;
}

void GameProc::RackAgain(int flag) {
  (void)flag;
  if (!g_Game) return;
  g_Game->RackNewGame(g_Game->h_GameType);
  RecordEvent(12, 0);
  SetAim();
  // Set after the rack, so it stands whatever racking does to the flags.
  g_Game->h_Flags |= GF_RACK_AGAIN;
}

void GameProc::NotifyGameFlags(int flag, uint32_t flags) {
  (void)flag;
  (void)flags;
}

void GameProc::SpotCueBall() {
  if (g_GameSpot) g_GameSpot->SpotCueBall();
  SetAim();
  if (g_Game) {
    g_Game->h_Flags |= GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING;
    // Clears this one bit and leaves the rest, including the two flags just added.
    g_Game->h_Flags &= ~0x1000u;
  }
}

// Despite the name it places just the cue ball and balls 1 and 2, then gives ball in hand behind
// the head string.
void GameProc::SpotAllBalls() {
  if (g_GameSpot) {
    g_GameSpot->SpotCueBall();
    g_GameSpot->SpotBall(1);
    g_GameSpot->SpotBall(2);
  }
  SetAim();
  if (g_Game) g_Game->h_Flags |= GF_BALL_IN_HAND | GF_BEHIND_HEAD_STRING;
}

void GameProc::UndoShotChoice(int flag) {
  (void)flag;
  if (!g_Game) return;
  Game& g = *g_Game;
  for (int i = 0; i < kMaxPlayers; ++i) {
    // Scores and foul streaks are copied before ChangeTurn below can alter them: row 0 holds the
    // scores, row 1 the streaks.
    g.h_SavedScores[0][i] = g.h_Score[i];
    g.h_SavedScores[1][i] = g.h_FoulStreak[i];
  }
  if (g_GameStack) g_GameStack->Push(GS_UNDO);
  g.h_ReturnState = GS_AIM;
  // Choice 44 also makes ChangeTurn set noViewReturn, and it leaves the current state at aiming.
  ChangeTurn(1, 44, 1, 0);
  freshStart = true;
  // Written after the turn change, so the result reported is this one and not one left by the
  // turn-change rules.
  g.h_ResultCode = 5;
  g.h_ResultDetail = 44;
}
