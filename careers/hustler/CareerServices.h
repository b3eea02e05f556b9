#pragma once
// What the money career needs of the layers above it: the game procedure, the
// frame's requests, the movie player, the store platform and the career's
// screens. The program installs it; uninstalled, no game starts, no movie
// plays, nothing is shown and nothing is uploaded.
#include <cstdint>

#include "engine/log/geLinkDefault.h"
#include "match/game/Game.h"
#include "match/links/LinkSlot.h"
#include "physics/table/TableSettings.h"

// One money match as the career sets it up; the human is game player 0.
struct CareerMatchStart {
  int32_t gameType = 2;
  GameRuleOptions rules{};
  GameHandicap handicap{};
  int32_t raceLength = 3;
  int32_t pointsTarget = 25;
  int32_t trainingAids = 0;
  char room[32] = "Garage";
  TableSettings table;
  // The table preset (0 to 2) the game fills the room's default table with;
  // -1 plays the table as given.
  int32_t tablePreset = -1;
  int32_t humanId = -1;         // players-database id of the career player
  int32_t opponentId = -1;      // players-database id of the computer player
  char opponentName[128] = {};  // its database name
  int16_t opponentRoster = -1;  // its index in the opponent profile table
};

class CareerServices {
 public:
  virtual ~CareerServices() = default;

  // ---- game procedure
  // Starts the match; false when the game does not start.
  virtual bool StartGame(const CareerMatchStart& start) {
    LinkNotWired("CareerServices", "StartGame");
    (void)start;
    return false;
  }
  // No game and no demonstration game runs.
  virtual bool GameIdle() {
    LinkNotWired("CareerServices", "GameIdle");
    return true;
  }
  // The running match's state; false when nothing was written (a shot animates).
  virtual bool SaveGameState(uint8_t* buffer, int size) {
    LinkNotWired("CareerServices", "SaveGameState");
    (void)buffer;
    (void)size;
    return false;
  }
  // The tournament engine runs a career tournament.
  virtual bool CareerTourneyRunning() {
    LinkNotWired("CareerServices", "CareerTourneyRunning");
    return false;
  }
  // Stops a running game and empties the match slots; back to the front end's sounds and music.
  virtual void LeaveCareer() { LinkNotWired("CareerServices", "LeaveCareer"); }

  // ---- the frame's requests
  // On its next tick the frame restores the stored match or opens the career's screen.
  virtual void RequestResume() { LinkNotWired("CareerServices", "RequestResume"); }
  // On its next tick the frame starts the money match against the player at
  // this position of the current room.
  virtual void RequestMatch(int position) {
    LinkNotWired("CareerServices", "RequestMatch");
    (void)position;
  }

  // On its next tick the frame starts the current room's tournament
  // (CareerPlay::StartTournamentMatch); the offer and the room's screens close.
  virtual void RequestTournament() { LinkNotWired("CareerServices", "RequestTournament"); }

  // The offer of a room's tournament (title, text and the prizes of the 1st,
  // 2nd, 3rd/4th and 5th-8th places; 0 hides a line): "Yes" joins, "No" enters the room.
  virtual void ShowTournamentOffer(int roomNumber, const char* title, const char* text,
                                   const int amounts[4]) {
    LinkNotWired("CareerServices", "ShowTournamentOffer");
    (void)roomNumber;
    (void)title;
    (void)text;
    (void)amounts;
  }

  // ---- movies (the career movie folder); false when it cannot play
  virtual bool PlayMovie(const char* file) {
    LinkNotWired("CareerServices", "PlayMovie");
    (void)file;
    return false;
  }

  // ---- store platform
  virtual void UploadHustlerScore(int difficulty, int score, int gameCode) {
    LinkNotWired("CareerServices", "UploadHustlerScore");
    (void)difficulty;
    (void)score;
    (void)gameCode;
  }

  // The store's leader boards of a board set (0: the five money-career boards).
  virtual void OpenLeaderboards(int boardSet) {
    LinkNotWired("CareerServices", "OpenLeaderboards");
    (void)boardSet;
  }

  // ---- the career's screens
  // The career event box of a kind (0 to 4): its "OK" calls CareerPlay::OnEventBoxOK(kind).
  virtual void ShowEventBox(int kind, const char* title, const char* text) {
    LinkNotWired("CareerServices", "ShowEventBox");
    (void)kind;
    (void)title;
    (void)text;
  }
  // A message box with "OK" and no follow-up.
  virtual void ShowMessage(const char* title, const char* text) {
    LinkNotWired("CareerServices", "ShowMessage");
    (void)title;
    (void)text;
  }
};

namespace links {
inline CareerServices& Career() { return LinkSlot<CareerServices>::Get(); }
}  // namespace links
