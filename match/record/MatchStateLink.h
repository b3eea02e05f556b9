#pragma once
// What the match-state record needs of the layers above the match: the match
// players, the room and table catalogues and the scene loader, the tournament,
// the opponent's skill level and the careers' statistics switch.
// Uninstalled: no players, no room, every table and room name unknown (the
// record keeps "DefaultTable" and no room), loading a location fails, no
// tournament, skill level 3.
// A load with players hands them over through SetMatchPlayers, which also gives
// the second of two equally named players no database id.
#include <cstdint>

#include "engine/log/geLinkDefault.h"
#include "match/links/LinkSlot.h"
#include "physics/table/TableSettings.h"

struct MatchPlayerEntry {
  char name[128];
  int32_t kind;  // 0 local, 1 computer, 2 and 3 online, 4 profile player
};

// The 13 values of a bracket record; -1 is empty.
enum : int {
  TMV_ID1 = 0,
  TMV_ID2 = 1,
  TMV_ROSTER1 = 2,  // -1 with a set id: the local player
  TMV_ROSTER2 = 3,
  TMV_RATING1 = 4,
  TMV_RATING2 = 5,
  TMV_WINNER = 6,  // a player id
};
struct TourneyMatchRecord {
  int16_t values[13];
};

constexpr int kMaxTourneyMatches = 128;

struct TourneyState {
  bool running;
  int16_t format;  // 1 double elimination
  int16_t players;
  int16_t currentMatch;
  int16_t currentRound;
  int16_t matchCount;  // the bracket's size for the players
  TourneyMatchRecord matches[kMaxTourneyMatches];
};

class MatchStateLink {
 public:
  virtual ~MatchStateLink() = default;

  // Match players: the entries of the slots in play (count 0 for a practice).
  virtual int GetMatchPlayers(MatchPlayerEntry* out) {
    (void)out;
    return 0;
  }
  // The practice player's entry; false when there is none.
  virtual bool GetPracticePlayer(MatchPlayerEntry* out) {
    LinkNotWired("MatchStateLink", "GetPracticePlayer");
    (void)out;
    return false;
  }
  virtual void SetMatchPlayers(int count, const MatchPlayerEntry* entries) {
    (void)count;
    (void)entries;
  }

  // Room and table.
  virtual const char* CurrentRoomName() { return ""; }
  virtual bool IsKnownRoom(const char* name) {
    (void)name;
    return false;
  }
  virtual const char* RoomNameOfId(int id) {
    (void)id;
    return "";
  }
  virtual bool IsKnownTable(const char* name) {
    (void)name;
    return false;
  }
  // The bed of a known table: its half width and half length in ball radii;
  // false when the catalogue does not have it.
  virtual bool TableBed(const char* name, double* halfWidth, double* halfLength) {
    (void)name;
    (void)halfWidth;
    (void)halfLength;
    return false;
  }
  virtual bool IsRoomLoaded() { return false; }
  // The scene loader's result: 0 done, 1 already loaded, else a failure.
  virtual int LoadLocation(const char* room, int gameType, const TableSettings& settings) {
    (void)room;
    (void)gameType;
    (void)settings;
    return 5;
  }
  virtual double GetFieldOfViewDegrees() {
    LinkNotWired("MatchStateLink", "GetFieldOfViewDegrees");
    return 60.0;
  }

  // Tournament: its state, the bracket size of a format and player count (0
  // when none can be made), the roster's size and the player id of a bracket
  // entry (roster index -1 the profile player of that name, else that computer
  // opponent of the roster).
  virtual bool GetTourney(TourneyState* out) {
    LinkNotWired("MatchStateLink", "GetTourney");
    out->running = false;
    return false;
  }
  virtual int BracketSize(int format, int players) {
    LinkNotWired("MatchStateLink", "BracketSize");
    (void)format;
    (void)players;
    return 0;
  }
  virtual int RosterSize() {
    LinkNotWired("MatchStateLink", "RosterSize");
    return 0;
  }
  virtual int ResolveTourneyPlayer(int rosterIndex, const char* profileName) {
    LinkNotWired("MatchStateLink", "ResolveTourneyPlayer");
    (void)rosterIndex;
    (void)profileName;
    return -1;
  }
  virtual void SetTourney(const TourneyState& state) {
    LinkNotWired("MatchStateLink", "SetTourney");
    (void)state;
  }

  // The recorder's names and views: the game type's name for a recording's
  // file name, and the playback's opening view for the "Adversary Camera"
  // preference.
  virtual const char* GameTypeName(int code) {
    (void)code;
    return "Game";
  }
  virtual void SetPlaybackView(int adversaryCamera) {
    LinkNotWired("MatchStateLink", "SetPlaybackView");
    (void)adversaryCamera;
  }

  virtual int GetSkillLevel() { return 3; }
  virtual void SetSkillLevel(int level) { (void)level; }
  // The no-statistics flag of the players database.
  virtual void SetStatisticsSuppressed(bool on) { (void)on; }
};

namespace links {
inline MatchStateLink& MatchState() { return LinkSlot<MatchStateLink>::Get(); }
}  // namespace links
