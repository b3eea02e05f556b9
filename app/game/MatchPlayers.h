#pragma once
// The six match-player slots as the game procedure sets them for a game, until
// the players database brings its own: kind, name and database id per slot.
#include "app/game/GameFrame.h"
#include "match/links/PlayersLink.h"

class MatchPlayers : public PlayersLink {
 public:
  void Set(int count, const PendingPlayer* players);
  void Reset();
  int Count() const { return count; }
  int Kind(int slot) override;
  int PlayStatus(int slot) override;
  void SetPlayStatus(int slot, int status) override;
  int DatabaseId(int slot) override;
  const char* Name(int slot) override;
  void ClearPlayers() override { Reset(); }

 private:
  int count = 0;
  PendingPlayer slots[6];
  int status[6] = {};
};

extern MatchPlayers g_MatchPlayers;
