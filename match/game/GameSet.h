#pragma once
// Whether a game or a demo game is active; starting a game (counters, breaker,
// ball count and colour set), switching it off cleanly, and the computer
// against computer demo games of the attract loop.
#include <cstdint>

#include "engine/log/geLinkDefault.h"
#include "match/links/LinkSlot.h"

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

// Services of the layers above that GameSet drives and no other match link
// offers. Uninstalled, each is not available: a step is skipped and a query
// answers as noted.
class GameSetLink {
 public:
  virtual ~GameSetLink() = default;
  // The ball renderer loads a colour set; false when it refuses (none: accepted).
  virtual bool SetBallColours(const BallColourSet& set) {
    (void)set;
    return true;
  }
  // The game procedure's in-game chat opens or closes with the game.
  virtual void ToggleGameChat(bool on) {
    LinkNotWired("GameSetLink", "ToggleGameChat");
    (void)on;
  }
  // The cue manager releases every loaded stick model.
  virtual void ReleaseCueModels() {}
  // The status display removes its quick reference.
  virtual void RemoveQuickReference() {}
  // Players database: a slot's rating for a game type (none: 0).
  virtual int32_t PlayerRating(int32_t slot, int32_t gameType) {
    (void)slot;
    (void)gameType;
    return 0;
  }
  // Key commands: the shot information output is switched on.
  virtual void ShowShotInfo() {}
  // The opponents' roster: its size, a member's rating for a game type; a
  // match slot filled with a member (kind 1); the two demo players kept.
  virtual int32_t RosterSize() { return 0; }
  virtual int32_t RosterRating(int32_t index, int32_t gameType) {
    (void)index;
    (void)gameType;
    return 0;
  }
  virtual void SetDemoPlayer(int32_t slot, int32_t index) {
    (void)slot;
    (void)index;
  }
  virtual void StoreDemoPlayers(int32_t first, int32_t second) {
    LinkNotWired("GameSetLink", "StoreDemoPlayers");
    (void)first;
    (void)second;
  }
  // The scene loader's room list.
  virtual int32_t RoomCount() { return 0; }
  virtual const char* RoomName(int32_t index) {
    (void)index;
    return "Garage";
  }
  // The "Status HUD" preference (slot 37).
  virtual int32_t GetHudMode() { return 0; }
  virtual void SetHudMode(int32_t mode) { (void)mode; }
  // No tournament runs from now on.
  virtual void ClearTourney() { LinkNotWired("GameSetLink", "ClearTourney"); }
  // The demo game starts: table settings for the room with preset 1, the game
  // procedure's new game with two players in slots 0 and 1, every dialog
  // popped. False when it is not available.
  virtual bool StartDemoGame(const DemoGameChoice& choice) {
    (void)choice;
    return false;
  }
};

namespace links {
inline GameSetLink& GameSetServices() { return LinkSlot<GameSetLink>::Get(); }
}  // namespace links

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
  bool IsDemo() const { return m_DemoActive != 0; }
  bool IsGameActive() const { return m_GameActive != 0; }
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
  // With gameType one the draw can come up with (IsDemoGameType), that type
  // is taken in place of the draw, with its own settings.
  void PickDemoGame(DemoGameChoice* choice, int32_t gameType = -1);
  static bool IsDemoGameType(int32_t gameType);

  // Balls (cue ball included) and colour set of a game type; the second rule
  // word picks the short Bank Pool and Honolulu racks. False: no set given.
  static int32_t BallCountFor(int32_t gameType, uint32_t ruleWord2);
  static bool ColourSetFor(int32_t gameType, BallColourSet* out);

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
