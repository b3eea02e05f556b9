#include "program/ProgramPlayers.h"

#include <string>

#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFMessageBox.h"
#include "engine/log/geMessageLogger.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayer.h"
#include "program/ProgramCueCase.h"
#include "program/ProgramMatchState.h"
#include "program/ProgramProfilesLink.h"
#include "program/ProgramRules.h"

namespace {
ProgramProfilesLink g_profilesLink;
ProgramRules g_rules;
ProgramCueCase g_cueCases;

// The slot for one chosen player: the record of its database id, else the
// record of its name (added when new).
bool SeatOne(const PendingPlayer& p, UIPlayer* slot) {
  const UIPlayerInfo* byId = p.id >= 0 ? UI_GetPlayerRecord(p.id) : nullptr;
  if (byId && (!p.name[0] || std::string(byId->name) == p.name)) {
    *slot = UIPlayer();
    if (!UI_Get_Player(byId->name, slot)) return false;
    // Two records may share a name (a person and a computer player): keep the chosen one.
    slot->id = p.id;
    slot->record = UI_GetPlayerRecord(p.id);
    return slot->record != nullptr;
  }
  if (!p.name[0]) return false;
  UI_Set_Player(slot, p.name, p.kind);
  return slot->id >= 0 && slot->record != nullptr;
}
}  // namespace

PlayersLink* ProgramPlayers::Seat(int count, const PendingPlayer* players) {
  // A new game counts again (a loaded match state switches counting off after this).
  SetProgramStatisticsSuppressed(false);
  if (!UI_GetDatabase() || count <= 0) return nullptr;
  UIPlayer slots[kUIPlayerSlots];
  for (int i = 0; i < count && i < kUIPlayerSlots; ++i)
    if (!SeatOne(players[i], &slots[i])) {
      geLogPrintf(g_MessageLogger, 0, 1, "Players - %s has no record in the players database: not counted",
                  players[i].name[0] ? players[i].name : "an unnamed player");
      return nullptr;
    }
  // Two slots of one record read as the same player to the match, which counts nothing then.
  UI_SetPlayers(count, slots);
  return this;
}

void ProgramPlayers::Unseat() { UI_ClearPlayers(); }

int ProgramPlayers::Rating(int slot, int gameType) {
  if (slot < 0 || slot >= kUIPlayerSlots || g_UIPlayers[slot].id == -1 || !g_UIPlayers[slot].record) return 0;
  const UIStatBlock* b = g_UIPlayers[slot].record->Block(gameType);
  return b ? b->v[STAT_RATING] : 0;
}

void ProgramPlayers::StatsGameOver(int playerA, int playerB, int gameType, int winner) {
  ProfilesPlayersLink::StatsGameOver(playerA, playerB, gameType, winner);
  // A finished game's figures are kept even if the program ends before it closes.
  if (UI_Write_Database()) return;
  geLogPrintf(g_MessageLogger, 0, 0, "Players - the players database could not be written");
  // Said once a run: every later game would fail the same way.
  static bool told = false;
  if (told) return;
  told = true;
  const std::string why = IFErrorText(UI_LastWriteError());
  const std::string text =
      "The result of this game could not be recorded: the players file cannot be written" +
      (why.empty() ? std::string(".") : " (" + why + ").");
  IFMessageBoxOK("Result Not Recorded", text.c_str());
}

void ProgramPlayers::Install(ProgramPlayers* players) {
  InstallLink<ProfilesLink>(&g_profilesLink);
  InstallLink<RulesLink>(&g_rules);
  InstallLink<PlayerSlotsLink>(players);
  InstallLink<CueCaseLink>(&g_cueCases);
  g_MatchPlayers.SetDatabase(players);
}

void ProgramPlayers::Remove() {
  g_MatchPlayers.SetDatabase(nullptr);
  InstallLink<CueCaseLink>(nullptr);
  InstallLink<PlayerSlotsLink>(nullptr);
  InstallLink<RulesLink>(nullptr);
  InstallLink<ProfilesLink>(nullptr);
}
