#include "app/game/MatchPlayers.h"

MatchPlayers g_MatchPlayers;

namespace {
bool Valid(int slot) { return slot >= 0 && slot < 6; }
}  // namespace

void MatchPlayers::Set(int n, const PendingPlayer* players) {
  Reset();
  count = n < 0 ? 0 : n > 6 ? 6 : n;
  for (int i = 0; i < count && players; ++i) slots[i] = players[i];
}

void MatchPlayers::Reset() {
  count = 0;
  for (int i = 0; i < 6; ++i) {
    slots[i] = PendingPlayer{};
    status[i] = PLAY_IN;
  }
}

int MatchPlayers::Kind(int slot) { return Valid(slot) ? slots[slot].kind : PLAYER_LOCAL; }
int MatchPlayers::PlayStatus(int slot) { return Valid(slot) ? status[slot] : PLAY_OUT; }
void MatchPlayers::SetPlayStatus(int slot, int s) {
  if (Valid(slot)) status[slot] = s;
}
int MatchPlayers::DatabaseId(int slot) {
  if (!Valid(slot)) return -1;
  return slots[slot].id >= 0 ? slots[slot].id : slot + 1;
}
const char* MatchPlayers::Name(int slot) { return Valid(slot) ? slots[slot].name : ""; }
