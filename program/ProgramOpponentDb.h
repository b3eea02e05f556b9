#pragma once
// The computer opponents' view of the players database: each built-in profile
// is a computer player (kind 1) with its rating in every game's block.
#include "opponent/search/OpponentSeams.h"

class ProgramOpponentDb : public OppPlayersDatabase {
 public:
  int32_t FindPlayer(const char* name) override;
  int32_t AddComputerPlayer(const char* name) override;
  void InitComputerRecord(int32_t id, int32_t rating, const char* play, const char* breakCue,
                          const char* jump) override;
  int32_t Rating(int32_t id, int32_t gameType) override;
};
