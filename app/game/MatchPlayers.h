#pragma once
// The six match-player slots as the game procedure sets them for a game: kind,
// name and database id per slot. With a players database behind them (the
// program installs one) the chosen records are seated for the game, and the
// match's calls, the statistics among them, reach those records.
#include "app/game/GameFrame.h"
#include "match/links/PlayersLink.h"

// The players database as the slots see it.
class MatchPlayersDatabase {
 public:
  virtual ~MatchPlayersDatabase() = default;
  // Seats the chosen players' records; null when they cannot all be seated
  // (the slots then answer from their own table).
  virtual PlayersLink* Seat(int count, const PendingPlayer* players) = 0;
  virtual void Unseat() = 0;
};

class MatchPlayers : public PlayersLink {
 public:
  void Set(int count, const PendingPlayer* players);
  void Reset();
  int Count() const { return count; }
  // The database behind the slots (null: none); set between games.
  void SetDatabase(MatchPlayersDatabase* database);
  // The seated records answer the match (null: the slots' own table).
  PlayersLink* Seated() const { return seated; }

  int Kind(int slot) override;
  int PlayStatus(int slot) override;
  void SetPlayStatus(int slot, int status) override;
  int DatabaseId(int slot) override;
  const char* Name(int slot) override;
  int Rating(int slot, int gameType) override;
  void ClearPlayers() override { Reset(); }
  void StatsSave() override;
  void StatsRestore() override;
  void StatsEndTurn(int player) override;
  void StatsGameOver(int playerA, int playerB, int gameType, int winner) override;
  void SetReplayedShot(bool on) override;
  void SetLastResultWasReplay(bool on) override;
  bool LastResultWasReplay() override;

 private:
  int count = 0;
  PendingPlayer slots[6];
  int status[6] = {};
  MatchPlayersDatabase* database = nullptr;
  PlayersLink* seated = nullptr;
};

extern MatchPlayers g_MatchPlayers;
