#pragma once
// The one object that owns the game: creates the game's singletons in a fixed,
// logged order, starts new games, loads saved games, positions and
// recordings, carries out the answers of the prompts the rules raise, and
// deletes everything in a fixed order at the end. No operation blocks: each
// sets the match, the state machine and the current state and returns.
#include <cstdint>

#include "app/game/GameCommandContext.h"
#include "app/game/GameFrame.h"
#include "physics/table/TableSettings.h"

// Where a game is played: the scene loader's rooms and tables. The room
// scene installs its own; the base loads the room's table through the table
// catalogue (g_LoadScene) and fails when there is none.
class LocationLink {
 public:
  virtual ~LocationLink() = default;
  virtual bool IsLoaded(const char* room, int gameType, const TableSettings& table);
  // 0 done, 1 already loaded, other values failures.
  virtual int LoadLocation(const char* room, int gameType, const TableSettings& table);
  virtual bool AnyLoaded() const { return loaded; }
  virtual int GetRoomIndex(const char* room) const;

 protected:
  bool loaded = false;
  char room[32] = {};
  int gameType = -1;
  TableSettings table;
};
LocationLink* GetLocationLink();
void SetLocationLink(LocationLink* link);

class GameProc {
 public:
  static constexpr int kLoadBufferSize = 4096;

  GameProc();
  virtual ~GameProc();
  GameProc(const GameProc&) = delete;
  GameProc& operator=(const GameProc&) = delete;

  int GameDeviceInit();
  int GameInit();
  void GameTerm();
  void AppActive(bool active);
  void DisplayResize();
  bool CloseRequest();
  void FinishAnimation();

  int NewGame(const GameStartSettings& settings, const TableSettings* table, int playerCount,
              const PendingPlayer* players, int setupArgument, uint32_t seed, bool keepLoadingDialog);
  int LoadGameData(int kind, const uint8_t* buffer, int size);
  // One step of the loading splash while it is up (drawn at once).
  static void UpdateLoadingDialog();
  int LoadGameFile(int kind, const char* path, int mode);
  void StartDemo();

  // Prompt answers.
  int QuitGame(int winner, int flag);
  int Resign(int remote);
  void ChangeTurn(int who, int choice, int flag, int extra);
  void Kibitz();
  void Miscall();
  void Rerack(int flag);
  void SpotBall(int ball);
  void SpotBalls(const uint8_t onTable[23]);
  void RackAgain(int flag);
  void NotifyGameFlags(int flag, uint32_t flags);
  void SpotCueBall();
  void SpotAllBalls();
  void UndoShotChoice(int flag);

  int loadMode = 0;
  int loadLock = 0;
  int initialised = 0;
  // The players' aim and shot views have had their start values (a new table's reset gives them).
  bool viewsStarted = false;
  int32_t runningMarker = 0;
  TableSettings tableSettings;
  GameStartSettings settings;
  uint8_t showChatHints = 1;
  // Flags of the game flow the control reads: a game just started, a position loaded.
  bool freshStart = false;
  bool positionLoaded = false;
  int playerCount = 0;

 private:
  static void LineUpAtSetButtAngle();
  void StopComputer();
  void SetAim();
  bool m_ownsScene = false;
  GameCommandContext m_commandContext;
};

extern GameProc* g_GameProc;

// The game procedure as the program shell sees it (GameLink) and the match's
// links it owns, installed by InstallGameProcLinks.
void InstallGameProcLinks();
void RemoveGameProcLinks();
