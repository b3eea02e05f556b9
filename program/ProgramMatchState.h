#pragma once
// The saved match state's view of the program: the match players (written by
// name and kind, seated again from the players database on a load), the rooms
// and tables of the scene's catalogue, the location load of the game
// procedure, the computer's skill level and the players database's
// no-statistics switch, and the tournament engine's bracket
// (program/ProgramCareers.cpp).
#include "match/record/MatchStateLink.h"

class ProgramMatchState : public MatchStateLink {
 public:
  int GetMatchPlayers(MatchPlayerEntry* out) override;
  void SetMatchPlayers(int count, const MatchPlayerEntry* entries) override;
  const char* CurrentRoomName() override;
  bool IsKnownRoom(const char* name) override;
  const char* RoomNameOfId(int id) override;
  bool IsKnownTable(const char* name) override;
  bool TableBed(const char* name, double* halfWidth, double* halfLength) override;
  bool IsRoomLoaded() override;
  int LoadLocation(const char* room, int gameType, const TableSettings& settings) override;
  const char* GameTypeName(int code) override;
  int GetSkillLevel() override;
  void SetSkillLevel(int level) override;
  void SetStatisticsSuppressed(bool on) override;
  // A playback starts from the view the "Adversary Camera" preference names:
  // 1, 2 and 5 the opponent's preset views, any other the table overview.
  void SetPlaybackView(int adversaryCamera) override;
  // The practice player (a match without players) by name and kind.
  bool GetPracticePlayer(MatchPlayerEntry* out) override;
  // The camera's own field of view: a load scales the stored views by it.
  double GetFieldOfViewDegrees() override;
  bool GetTourney(TourneyState* out) override;
  int BracketSize(int format, int players) override;
  int RosterSize() override;
  int ResolveTourneyPlayer(int rosterIndex, const char* profileName) override;
  void SetTourney(const TourneyState& state) override;
};

// Set while a loaded match state plays (no career running): nothing is counted
// until the next game is started.
bool ProgramStatisticsSuppressed();
void SetProgramStatisticsSuppressed(bool on);
