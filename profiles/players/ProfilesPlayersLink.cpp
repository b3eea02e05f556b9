/*
 * Answers questions about match slots from g_UIPlayers and the practice player, and forwards
 * statistics events to the UI_Stats functions. Lookups go through Slot and Record, which turn a
 * bad or empty slot into null; the calling method then picks its own fallback. One object serves
 * both the match's and the dialogs' interface, so the same slot can be described differently to
 * the two.
 */
#include "profiles/players/ProfilesPlayersLink.h"

#include "engine/strings/geStrings.h"
#include "match/game/Game.h"
#include "match/links/CareerLink.h"
#include "profiles/players/ProfilesLink.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayer.h"
#include "profiles/players/UIStats.h"

namespace {

// Slot -1 means the practice player, and only while there is one; other numbers outside the table
// give null.
const UIPlayer* Slot(int slot) {
  if (slot == -1) return UI_HasPracticePlayer() ? &g_UIPracticePlayer : nullptr;
  return slot >= 0 && slot < kUIPlayerSlots ? &g_UIPlayers[slot] : nullptr;
}

// An id of -1 marks an empty slot, whatever its record pointer holds.
const UIPlayerInfo* Record(int slot) {
  const UIPlayer* s = Slot(slot);
  return s && s->id != -1 ? s->record : nullptr;
}

}  // namespace

void ProfilesPlayersLink::Install(ProfilesPlayersLink* link) {
  InstallLink<PlayersLink>(link);
  InstallLink<PlayerSlotsLink>(link);
}

// An empty slot reads as PLAYER_LOCAL here, while SlotKind gives -1 for it; use HasPlayer to tell
// the two cases apart.
int ProfilesPlayersLink::Kind(int slot) {
  const UIPlayerInfo* r = Record(slot);
  return r ? int{r->kind} : int{PLAYER_LOCAL};
}

int ProfilesPlayersLink::PlayStatus(int slot) {
  const UIPlayer* s = Slot(slot);
  return s ? int{s->status} : int{PLAY_IN};
}

// Indexes the table directly, so the practice slot -1 is ignored although PlayStatus can read it.
void ProfilesPlayersLink::SetPlayStatus(int slot, int status) {
  if (slot >= 0 && slot < kUIPlayerSlots) g_UIPlayers[slot].status = static_cast<uint8_t>(status);
}

int ProfilesPlayersLink::DatabaseId(int slot) {
  // The match counts players from 1 and reads 0 as "no player"; database ids start at 0, -1 none.
  const UIPlayer* s = Slot(slot);
  return s && s->id >= 0 ? s->id + 1 : 0;
}

// The result points into m_name and is overwritten by the next call, so copy it before asking for
// a second name. It holds at most 31 characters and is empty for an empty slot.
const char* ProfilesPlayersLink::Name(int slot) {
  const UIPlayerInfo* r = Record(slot);
  m_name[0] = 0;
  if (r && r->kind == 1 && links::Careers().IsMoneyCareerRunning() && !links::Careers().IsTourneyRunning()) {
    // A money match names the opponent as the room listed him; the database
    // keeps him under the name its records are keyed by.
    const RosterOpponent* o = links::Profiles().Opponent(Slot(slot)->rosterIndex);
    // The roster entry must carry the record's own name, so an index that points at another
    // opponent falls through to the database name.
    if (o && o->name == r->name && !o->nickname.empty()) {
      GE_strncpy_s(m_name, sizeof(m_name), o->nickname.c_str(), 31);
      return m_name;
    }
  }
  // Kinds 0 and 4 lose everything from the first '!': "Ann!x" is shown as "Ann".
  if (r)
    GE_strncpy_s(m_name, sizeof(m_name),
                 (r->kind == 0 || r->kind == 4) ? UI_StripPlayerName(r->name) : r->name, 31);
  return m_name;
}

void ProfilesPlayersLink::ClearPlayers() { UI_ClearPlayers(); }
void ProfilesPlayersLink::StatsSave() { UI_Stats_Save(); }
void ProfilesPlayersLink::StatsRestore() { UI_Stats_Restore(); }

void ProfilesPlayersLink::StatsEndTurn(int player) {
  const int code = g_Game ? g_Game->h_GameType : 0;
  UI_Stats_EndTurn(player, code, false, false);
}

// Slots out of range or empty, the practice slot -1 included, are passed on as null. Record is not
// used because the hook takes writable records.
void ProfilesPlayersLink::StatsGameOver(int playerA, int playerB, int gameType, int winner) {
  UIPlayerInfo* a = playerA >= 0 && playerA < kUIPlayerSlots && g_UIPlayers[playerA].id != -1
                        ? g_UIPlayers[playerA].record
                        : nullptr;
  UIPlayerInfo* b = playerB >= 0 && playerB < kUIPlayerSlots && g_UIPlayers[playerB].id != -1
                        ? g_UIPlayers[playerB].record
                        : nullptr;
  UI_Stats_GameOver(a, b, gameType, winner);
}

bool ProfilesPlayersLink::HasPlayer(int slot) { return Record(slot) != nullptr; }

std::string ProfilesPlayersLink::SlotName(int slot) {
  const UIPlayerInfo* r = Record(slot);
  return r ? r->name : "";
}

int ProfilesPlayersLink::SlotKind(int slot) {
  const UIPlayerInfo* r = Record(slot);
  return r ? r->kind : -1;
}

int ProfilesPlayersLink::SlotOnlineId(int slot) {
  const UIPlayer* s = Slot(slot);
  return s ? s->onlineId : -1;
}

// On false, *code is left untouched.
bool ProfilesPlayersLink::SlotCue(int slot, int cue, std::string* code) {
  const UIPlayerInfo* r = Record(slot);
  if (!r || cue < 0 || cue >= kUICueCount) return false;
  *code = r->cues[cue];
  return true;
}
