#pragma once
// The match's players as records of the players database: the players chosen
// for a game are seated in the match slots, the match's statistics land on
// their records and a finished game's figures are written at once.
#include "app/game/MatchPlayers.h"
#include "profiles/players/ProfilesPlayersLink.h"

class ProgramPlayers : public ProfilesPlayersLink, public MatchPlayersDatabase {
 public:
  // MatchPlayersDatabase
  PlayersLink* Seat(int count, const PendingPlayer* players) override;
  void Unseat() override;

  // PlayersLink (beyond the profiles' own)
  int Rating(int slot, int gameType) override;
  void StatsGameOver(int playerA, int playerB, int gameType, int winner) override;

  // Puts this object behind the match slots and installs the database's links
  // (the slots' view for the dialogs, the profiles' view of the opponents,
  // the rules' statistics and the slots' cue cases); Remove takes them away
  // again.
  static void Install(ProgramPlayers* players);
  static void Remove();
};
