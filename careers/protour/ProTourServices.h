#pragma once
// What the Pro Tour career needs of the layers above it: the game procedure
// and the running game, the frame's game timer and its busy flag, the wait
// box, message boxes, the room catalogue and the store's leader boards. The
// program installs it; uninstalled, no game starts, nothing is shown and the
// timer stands at 0.
#include <cstdint>

#include "engine/log/geLinkDefault.h"
#include "match/links/LinkSlot.h"

// One of the human's matches as the career starts it; the human is game player 0.
struct ProTourMatchStart {
  int32_t gameCode = 2;
  int32_t raceLength = 3;
  int32_t pointsTarget = 0;
  int32_t trainingAids = 0;
  char room[32] = "Garage";
  int32_t roomIndex = 0;
  int32_t tablePreset = 1;  // 0 Easy, 1 Normal, 2 the harder difficulties
  int32_t humanId = -1;     // players-database ids
  int32_t opponentId = -1;
  char humanName[32] = {};
  char opponentName[32] = {};
  int16_t opponentRoster = -1;  // the opponent's index in the opponent profile table
};

// What the career reads of the running game after a shot, a game or the match.
struct ProTourGameState {
  int32_t score[2] = {0, 0};         // game players 0 (the human) and 1
  int32_t breakCounter[2] = {0, 0};  // the current break of each game player (snooker, straight pool)
  int32_t lastTurnPlayer = -1;       // whose turn last ended
  int32_t resultCode = 0;            // 52: won on the opponent's third foul in a row
  bool breakShot = false;            // the game ended on the break shot
  int32_t playMode = 0;  // the control's play mode; 2 (and 1 before the game counts) books nothing
  bool gamePlayed = true;
};

class ProTourServices {
 public:
  virtual ~ProTourServices() = default;

  // ---- game procedure
  virtual bool StartGame(const ProTourMatchStart& start) {
    LinkNotWired("ProTourServices", "StartGame");
    (void)start;
    return false;
  }
  // No game runs.
  virtual bool GameIdle() {
    LinkNotWired("ProTourServices", "GameIdle");
    return true;
  }
  // The running match's state; false when nothing was written.
  virtual bool SaveGameState(uint8_t* buffer, int size) {
    LinkNotWired("ProTourServices", "SaveGameState");
    (void)buffer;
    (void)size;
    return false;
  }
  // Restores a stored match (4096 bytes); false when it cannot.
  virtual bool LoadGameData(const uint8_t* state) {
    LinkNotWired("ProTourServices", "LoadGameData");
    (void)state;
    return false;
  }
  // The running game as the match model keeps it; false without one.
  virtual bool ReadGame(ProTourGameState* state) {
    LinkNotWired("ProTourServices", "ReadGame");
    (void)state;
    return false;
  }
  // Ends a running shot animation at once; stops the game, empties the match
  // slots and goes back to the front end's sounds and music.
  virtual void LeaveCareer() { LinkNotWired("ProTourServices", "LeaveCareer"); }
  // The game frame's mode (3: a stored career match is resumed).
  virtual void SetFrameMode(int mode) {
    LinkNotWired("ProTourServices", "SetFrameMode");
    (void)mode;
  }
  // Pops every modal dialog.
  virtual void PopAllDialogs() { LinkNotWired("ProTourServices", "PopAllDialogs"); }

  // ---- the frame
  // Seconds of the frame application's game timer.
  virtual double GameSeconds() {
    LinkNotWired("ProTourServices", "GameSeconds");
    return 0.0;
  }
  // The animated wait box, with the frame's busy flag held while it shows.
  virtual void BeginWait(const char* title, const char* text) {
    LinkNotWired("ProTourServices", "BeginWait");
    (void)title;
    (void)text;
  }
  // One progress step; the end step closes the box and clears the busy flag.
  virtual void StepWait(bool end) {
    LinkNotWired("ProTourServices", "StepWait");
    (void)end;
  }

  // ---- rooms
  // The index of the room description of that name; -1 when there is none.
  virtual int RoomIndex(const char* room) {
    LinkNotWired("ProTourServices", "RoomIndex");
    (void)room;
    return -1;
  }

  // ---- boxes: title, text and "OK"; onClose(result, user) when it closes
  using BoxClosed = void (*)(int result, int user);
  virtual void ShowBox(const char* title, const char* text, BoxClosed onClose, int user) {
    LinkNotWired("ProTourServices", "ShowBox");
    (void)title;
    (void)text;
    (void)onClose;
    (void)user;
  }

  // ---- store platform
  virtual void UploadProTourScore(int difficulty, int score, int gameCode) {
    LinkNotWired("ProTourServices", "UploadProTourScore");
    (void)difficulty;
    (void)score;
    (void)gameCode;
  }
};

namespace links {
inline ProTourServices& ProTourSvc() { return LinkSlot<ProTourServices>::Get(); }
}  // namespace links
