/*
 * Supplies default answers about the running match by reading g_Game at the moment of the call,
 * with a fixed fallback while no game exists. Career questions are passed on to links::Careers(),
 * and the panel refresh goes to links::Status(). Most methods here are virtual, so an installed
 * link can replace them; FindOpponent is not, but it searches whatever table that link supplies.
 */
#include "profiles/players/ProfilesLink.h"

#include "engine/log/geLinkDefault.h"
#include "match/game/Game.h"
#include "match/links/CareerLink.h"
#include "match/links/StatusLink.h"
#include "profiles/players/UIPlayer.h"

// The match is exact and case-sensitive, and the first hit wins. Null entries are skipped; a null
// name or no hit gives -1, as does the base class's empty table.
int ProfilesLink::FindOpponent(const char* name) {
  if (!name) return -1;
  const int n = OpponentCount();
  for (int i = 0; i < n; ++i) {
    const RosterOpponent* p = Opponent(i);
    if (p && p->name == name) return i;
  }
  return -1;
}

bool ProfilesLink::MoneyCareerExists() {
  LinkNotWired("ProfilesLink", "MoneyCareerExists");
  return links::Careers().IsMoneyCareerRunning();
}
bool ProfilesLink::ProTourRunning() {
  LinkNotWired("ProfilesLink", "ProTourRunning");
  return links::Careers().IsProTourRunning();
}

int ProfilesLink::PlayerCount() { return g_Game ? g_Game->h_PlayerCount : 0; }
uint32_t ProfilesLink::PlayerKinds() { return g_Game ? g_Game->h_PlayerKinds : PK_NONE; }
bool ProfilesLink::TeamPlay() { return g_Game && g_Game->h_TeamPlay != 0; }
// Without a game this gives 0, which is also a valid slot, whereas Breaker gives -1.
int ProfilesLink::Shooter() { return g_Game ? g_Game->h_Shooter : 0; }
int ProfilesLink::Breaker() { return g_Game ? g_Game->h_Breaker : -1; }
bool ProfilesLink::BreakShot() { return g_Game && (g_Game->h_ShotFlags & GF_BREAK) != 0; }
int ProfilesLink::ResultCode() { return g_Game ? g_Game->h_ResultCode : 0; }
int ProfilesLink::FoulCode() { return g_Game ? g_Game->h_ResultDetail : 0; }
int ProfilesLink::HandicapType() { return g_Game ? g_Game->h_Handicap.kind : 0; }
int ProfilesLink::PocketedCount() { return g_Game ? g_Game->h_PocketedCount : 0; }
int ProfilesLink::BallsOnTable() { return g_Game ? g_Game->CountBallsOnTable() : 0; }

int ProfilesLink::NextPlayer(int player) {
  if (g_Game) return g_Game->NextPlayer(player, false);
  const int count = PlayerCount();
  // With no game the turn wraps over PlayerCount(): of 3 players, 2 is followed by 0. The count
  // test prevents a division by zero.
  return count > 0 ? (player + 1) % count : 0;
}

int ProfilesLink::ShooterKind() {
  const int s = Shooter();
  if (s < 0 || s >= kUIPlayerSlots || !g_UIPlayers[s].record) return -1;
  return g_UIPlayers[s].record->kind;
}

// Subtracts the undo copy's total from the current one: 5 now against 3 there gives 2.
int ProfilesLink::FramesWonSinceUndo(int player) {
  if (!g_Game || player < 0 || player >= kMaxPlayers) return 0;
  return g_Game->h_GamesWon[player] - g_Game->h_Undo.h_GamesWon[player];
}

int ProfilesLink::PointsSinceUndo(int player) {
  if (!g_Game || player < 0 || player >= kMaxPlayers) return 0;
  return g_Game->h_Score[player] - g_Game->h_Undo.h_Score[player];
}

void ProfilesLink::SetMatchPlayers(int count, const char names[][32]) {
  (void)names;
  if (!g_Game) return;
  // The count is stored in 8 bits, so callers must keep it within 0 to 255.
  g_Game->h_PlayerCount = static_cast<uint8_t>(count);
  g_Game->UpdatePlayerKinds();
}

void ProfilesLink::MarkPlayerPanels() { links::Status().SetDirty(2); }
