/*
 * Answers the match's questions about its players from one of two sources: the records a database
 * has seated, or the local table of slots. Set clears the last game's players, copies the new ones
 * and then tries to seat them. From then on a non-null seated pointer decides, call by call, which
 * source replies.
 */
#include "app/game/MatchPlayers.h"

MatchPlayers g_MatchPlayers;

namespace {
bool Valid(int slot) { return slot >= 0 && slot < 6; }
}  // namespace

// With null players the count is still taken, but the slots keep their default values and nothing
// is seated.
void MatchPlayers::Set(int n, const PendingPlayer* players) {
  Reset();
  // Clamped to the six slots: 8 becomes 6, and -2 becomes 0.
  count = n < 0 ? 0 : n > 6 ? 6 : n;
  for (int i = 0; i < count && players; ++i) slots[i] = players[i];
  if (database && players) seated = database->Seat(count, slots);
}

void MatchPlayers::Reset() {
  // Must come before seated is cleared, since seated tells whether there is anything to give back.
  if (seated && database) database->Unseat();
  seated = nullptr;
  count = 0;
  for (int i = 0; i < 6; ++i) {
    slots[i] = PendingPlayer{};
    status[i] = PLAY_IN;
  }
}

void MatchPlayers::SetDatabase(MatchPlayersDatabase* db) {
  if (db == database) return;
  // Runs while database still points to the old one, so Unseat reaches the database that did the
  // seating.
  Reset();
  database = db;
}

int MatchPlayers::Kind(int slot) {
  if (seated) return seated->Kind(slot);
  return Valid(slot) ? slots[slot].kind : PLAYER_LOCAL;
}
int MatchPlayers::PlayStatus(int slot) {
  if (seated) return seated->PlayStatus(slot);
  return Valid(slot) ? status[slot] : PLAY_OUT;
}
void MatchPlayers::SetPlayStatus(int slot, int s) {
  if (seated) seated->SetPlayStatus(slot, s);
  // Kept in the local table too, even when seated records take the status.
  if (Valid(slot)) status[slot] = s;
}
int MatchPlayers::DatabaseId(int slot) {
  if (seated) return seated->DatabaseId(slot);
  if (!Valid(slot)) return -1;
  // A slot without an id gets its number plus one: slot 0 answers 1 and slot 5 answers 6.
  return slots[slot].id >= 0 ? slots[slot].id : slot + 1;
}
const char* MatchPlayers::Name(int slot) {
  if (seated) return seated->Name(slot);
  return Valid(slot) ? slots[slot].name : "";
}
int MatchPlayers::Rating(int slot, int gameType) {
  return seated ? seated->Rating(slot, gameType) : PlayersLink::Rating(slot, gameType);
}
void MatchPlayers::StatsSave() {
  // Statistics live in the seated records alone; without them this and the calls below do nothing.
  if (seated) seated->StatsSave();
}
void MatchPlayers::StatsRestore() {
  if (seated) seated->StatsRestore();
}
void MatchPlayers::StatsEndTurn(int player) {
  if (seated) seated->StatsEndTurn(player);
}
void MatchPlayers::StatsGameOver(int playerA, int playerB, int gameType, int winner) {
  if (seated) seated->StatsGameOver(playerA, playerB, gameType, winner);
}
void MatchPlayers::SetReplayedShot(bool on) {
  if (seated) seated->SetReplayedShot(on);
}
void MatchPlayers::SetLastResultWasReplay(bool on) {
  if (seated) seated->SetLastResultWasReplay(on);
}
bool MatchPlayers::LastResultWasReplay() { return seated ? seated->LastResultWasReplay() : false; }
