#pragma once
// Whether a game or a demo game is active; starting a game (counters, breaker,
// ball count and colour set), switching it off cleanly, and the computer
// against computer demo games of the attract loop.
#include <cstdint>

// The colours the ball renderer loads for a game: a set number and up to
// eight red, green, blue triples (0-1).
struct BallColourSet {
  int32_t set = -1;
  int32_t count = 0;
  float colours[8][3] = {};
};

// What a demo game is started with; the game procedure turns it into its
// game-settings record.
struct DemoGameChoice {
  int32_t gameType = 2;
  uint32_t ruleWords[4] = {};
  int32_t matchGoal = 3;
  int32_t pointGoal = 25;
  int32_t trainingLevel = 3;
  int32_t shotTime = 0;
  int32_t extensionCount = 0;
  int32_t extensionLength = 15;
  int32_t record = 0;
  int32_t teamPlayMode = 0;
  char room[32] = "Garage";
};

// Services of the layers above that GameSet drives. A link left empty is not
// available: its step is skipped (a query answers as documented).
struct GameSetLinks {
  // The renderer: load a colour set (false: refused); the cue-ball colour swap.
  bool (*setBallColours)(const BallColourSet& set) = nullptr;
  void (*setCueBallSwap)(bool swap) = nullptr;
  // The game procedure's in-game chat.
  void (*toggleGameChat)(bool on) = nullptr;
  // The computer opponent: stop a search in progress; stop its worker threads.
  void (*stopOpponentSearch)() = nullptr;
  void (*stopOpponentThreads)() = nullptr;
  // The cue manager releases its stick models.
  void (*releaseCueModels)() = nullptr;
  // The shot clock runs or pauses.
  void (*setShotClockRunning)(bool run) = nullptr;
  // The status display: remove the quick reference; hide the result banner and
  // mark the panels for an update.
  void (*removeQuickReference)() = nullptr;
  void (*resetStatusBanner)() = nullptr;
  // Players database: a slot's rating for a game type (none: 0).
  int32_t (*playerRating)(int32_t slot, int32_t gameType) = nullptr;
  // Online: a match is in progress (none: false).
  bool (*isOnline)() = nullptr;
  // Key commands: switch the shot information output on.
  void (*showShotInfo)() = nullptr;
  // Control: the automatic view distance applies again; the view-set flag is cleared.
  void (*enableAutoDistance)() = nullptr;
  void (*clearViewSet)() = nullptr;
  // The camera: its view (and position) changed; a redraw is wanted.
  void (*markViewChanged)(bool position) = nullptr;
  // Demo games: the opponent roster (size, a member's rating for a game type),
  // filling a match slot with a roster member, remembering the two demo players.
  int32_t (*rosterSize)() = nullptr;
  int32_t (*rosterRating)(int32_t index, int32_t gameType) = nullptr;
  void (*setDemoPlayer)(int32_t slot, int32_t index) = nullptr;
  void (*storeDemoPlayers)(int32_t first, int32_t second) = nullptr;
  // The scene loader's room list.
  int32_t (*roomCount)() = nullptr;
  const char* (*roomName)(int32_t index) = nullptr;
  // The "Status HUD" preference.
  int32_t (*getHudMode)() = nullptr;
  void (*setHudMode)(int32_t mode) = nullptr;
  // No tournament runs.
  void (*clearTourney)() = nullptr;
  // Starts the demo game (table settings for the room with preset 1, the game
  // procedure's new game with two players and slots 0 and 1, all dialogs popped).
  void (*startDemoGame)(const DemoGameChoice& choice) = nullptr;
  // The frame tick skips the running animation (forced).
  void (*skipAnimation)() = nullptr;
  // Ending a demo: no match players; the room's music plays; Control's mode.
  void (*clearMatchPlayers)() = nullptr;
  void (*playRoomMusic)() = nullptr;
  void (*setControlMode)(int32_t mode) = nullptr;
};

class GameSet {
 public:
  // A demo start without the no-wait flag waits this long on the game clock.
  static constexpr double kDemoDelaySeconds = 2.0;
  static constexpr int32_t kDemoDraws = 500;

  GameSet();
  ~GameSet();
  GameSet(const GameSet&) = delete;
  GameSet& operator=(const GameSet&) = delete;

  bool IsIdle() const { return m_DemoActive == 0 && m_GameActive == 0; }
  // Ball count of the game type into Game, colour set to the renderer.
  bool SetupBalls();
  void SetGameActive(bool on);
  bool NewGame(int32_t teamPlayMode, int32_t breakerSlot);
  int32_t ChooseBreaker();
  // Without noWait the demo starts kDemoDelaySeconds later, from Tick.
  void StartDemo(bool noWait);
  bool StopDemo();
  // Starts a deferred demo once it is due; the frame tick calls it every frame.
  void Tick();
  bool DemoPending() const { return m_DemoPending; }
  void PickDemoPlayers(int32_t* first, int32_t* second);
  void PickDemoGame(DemoGameChoice* choice);

  // Balls (cue ball included) and colour set of a game type; the second rule
  // word picks the short Bank Pool and Honolulu racks. False: no set given.
  static int32_t BallCountFor(int32_t gameType, uint32_t ruleWord2);
  static bool ColourSetFor(int32_t gameType, BallColourSet* out);

  static GameSetLinks s_Links;

  int32_t m_DemoActive = 0;
  int32_t m_GameActive = 0;
  int32_t m_SavedHudMode = 0;

 private:
  void StopComputerTurn();
  void BeginDemo();
  bool m_DemoPending = false;
  double m_DemoDue = 0.0;
};

// Skips a running shot animation: asks the frame tick to skip it and steps the
// animation by up to three frames.
void FlushAnimation();

extern GameSet* g_GameSet;
