#pragma once
// What the match calls of the match player slots and the statistics.
#include <cstdint>

#include "match/links/LinkSlot.h"

// Player kinds.
enum : int {
  PLAYER_LOCAL = 0,
  PLAYER_COMPUTER = 1,
  PLAYER_ONLINE = 2,
  PLAYER_REMOTE = 3,
  PLAYER_PROFILE = 4,
};

// Play status of a slot.
enum : int {
  PLAY_IN = 0,
  PLAY_SITTING_OUT = 1,
  PLAY_OUT = 2,
};

class PlayersLink {
 public:
  virtual ~PlayersLink() = default;
  // Slot queries; without a players database every slot is a person in play.
  virtual int Kind(int slot) {
    (void)slot;
    return PLAYER_LOCAL;
  }
  virtual int PlayStatus(int slot) {
    (void)slot;
    return PLAY_IN;
  }
  virtual void SetPlayStatus(int slot, int status) {
    (void)slot;
    (void)status;
  }
  virtual int DatabaseId(int slot) { return slot + 1; }
  virtual const char* Name(int slot) {
    (void)slot;
    return "Player";
  }
  // ---- rulesb ----
  // The slot's rating for a game type in the players database; 0 without one.
  virtual int Rating(int slot, int gameType) {
    (void)slot;
    (void)gameType;
    return 0;
  }
  // ---- end rulesb ----
  virtual void ClearPlayers() {}

  // Statistics.
  virtual void StatsSave() {}
  virtual void StatsRestore() {}
  virtual void StatsEndTurn(int player) { (void)player; }
  virtual void StatsGameOver(int playerA, int playerB, int gameType, int winner) {
    (void)playerA;
    (void)playerB;
    (void)gameType;
    (void)winner;
  }
  virtual void SetReplayedShot(bool on) { (void)on; }
  virtual void SetLastResultWasReplay(bool on) { (void)on; }
  virtual bool LastResultWasReplay() { return false; }
};

namespace links {
inline PlayersLink& Players() { return LinkSlot<PlayersLink>::Get(); }
}  // namespace links
