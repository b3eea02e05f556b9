#pragma once
// The computer opponents' view of the players database: each built-in profile
// is a computer player (kind 1) with its rating in every game's block. Its ids
// are the match's numbering of database records (database id + 1, as the
// players link's DatabaseId answers), so the opponent finds the shooter's
// profile by comparing the two; -1 is none.
#include "opponent/search/OpponentSeams.h"

class ProgramOpponentDb : public OppPlayersDatabase {
 public:
  int32_t FindPlayer(const char* name) override;
  int32_t AddComputerPlayer(const char* name) override;
  void InitComputerRecord(int32_t id, int32_t rating, const char* play, const char* breakCue,
                          const char* jump) override;
  int32_t Rating(int32_t id, int32_t gameType) override;

  // The database id of an opponent id, and back (-1 for none either way).
  static int32_t DatabaseIdOf(int32_t id) { return id > 0 ? id - 1 : -1; }
  static int32_t IdOfDatabaseId(int32_t databaseId) { return databaseId >= 0 ? databaseId + 1 : -1; }
};
