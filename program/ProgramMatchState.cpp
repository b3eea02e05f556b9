/*
 * Gives the saved match state its view of the running program and puts a loaded state back into
 * it. GetMatchPlayers turns the seated players into names and kinds, and SetMatchPlayers turns
 * such entries back into pending players, by database id where a record is found. Rooms and tables
 * are looked up in the loaded scene, and a missing scene counts as nothing known. The flag that
 * suppresses statistics is shared with the rest of the program through two free functions.
 */
#include "program/ProgramMatchState.h"

#include <cstdio>

#include "app/game/GameProc.h"
#include "app/game/MatchPlayers.h"
#include "dialogs/interface/DialogsLink.h"
#include "dialogs/interface/IFGameTypes.h"
#include "match/control/AdversaryControl.h"
#include "match/game/Game.h"
#include "opponent/search/Opponent.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayer.h"
#include "render/LoadScene.h"
#include "render/camera/Camera.h"
#include "render/camera/ViewControl.h"
#include "render/scene/RoomDesc.h"

namespace {
bool s_suppressed = false;
}  // namespace

bool ProgramStatisticsSuppressed() { return s_suppressed; }
void SetProgramStatisticsSuppressed(bool on) { s_suppressed = on; }

int ProgramMatchState::GetMatchPlayers(MatchPlayerEntry* out) {
  // Zero without a game, and at most kMaxPlayers. No array size is passed, so the caller's array
  // must hold that many entries.
  const int n = g_Game ? (g_Game->h_PlayerCount > kMaxPlayers ? kMaxPlayers : g_Game->h_PlayerCount) : 0;
  for (int i = 0; i < n; ++i) {
    out[i] = MatchPlayerEntry{};
    // The record's own name when one is seated, so the load finds the same record.
    const std::string name =
        links::PlayerSlots().HasPlayer(i) ? links::PlayerSlots().SlotName(i) : g_MatchPlayers.Name(i);
    std::snprintf(out[i].name, sizeof out[i].name, "%s", name.c_str());
    out[i].kind = g_MatchPlayers.Kind(i);
  }
  return n;
}

void ProgramMatchState::SetMatchPlayers(int count, const MatchPlayerEntry* entries) {
  // Keeps the count within the local array of six: 9 becomes 6 and -1 becomes 0, which sets an
  // empty list.
  const int n = count < 0 ? 0 : count > 6 ? 6 : count;
  PendingPlayer players[6];
  for (int i = 0; i < n; ++i) {
    players[i].kind = entries[i].kind;
    // A record of the stored name is seated by its id: the slot's name field is
    // shorter than a profile's name, and a cut name would find no record and
    // make a new one, which would take that player's statistics.
    char name[sizeof entries[i].name];
    std::snprintf(name, sizeof name, "%s", entries[i].name);
    // Both name and kind must match, so a human and a computer player of the same name are not
    // mixed up.
    players[i].id = UI_FindPlayerOfType(name, entries[i].kind);
    // A negative id means no record was found. Only then is the name passed on, cut to 31
    // characters.
    if (players[i].id < 0) std::snprintf(players[i].name, sizeof players[i].name, "%.31s", name);
  }
  g_MatchPlayers.Set(n, players);
}

const char* ProgramMatchState::CurrentRoomName() {
  return g_LoadScene ? g_LoadScene->GetCurrentRoomName() : "";
}

bool ProgramMatchState::IsKnownRoom(const char* name) {
  // Index 0 is a valid room, so the test is for a negative index, not for zero.
  return g_LoadScene && name && g_LoadScene->GetRoomIndex(name) >= 0;
}

const char* ProgramMatchState::RoomNameOfId(int id) {
  const RoomDesc* r = g_LoadScene ? g_LoadScene->GetRoom(id) : nullptr;
  return r ? r->name : "";
}

bool ProgramMatchState::IsKnownTable(const char* name) {
  return g_LoadScene && name && g_LoadScene->GetTableIndex(name) >= 0;
}

bool ProgramMatchState::TableBed(const char* name, double* halfWidth, double* halfLength) {
  const TableDesc* desc =
      g_LoadScene && name ? g_LoadScene->GetTable(g_LoadScene->GetTableIndex(name)) : nullptr;
  // On false neither output has been written, so the caller may read them only after true.
  if (!desc) return false;
  *halfWidth = desc->physics[0][TPD_tableWidth];
  *halfLength = desc->physics[0][TPD_tableLength];
  return true;
}

bool ProgramMatchState::IsRoomLoaded() { return GetLocationLink()->AnyLoaded(); }

int ProgramMatchState::LoadLocation(const char* room, int gameType, const TableSettings& settings) {
  LocationLink* location = GetLocationLink();
  // A location that already matches room, game type and settings is kept and reported as 1;
  // otherwise the result of the load is passed on.
  if (location->IsLoaded(room, gameType, settings)) return 1;
  return location->LoadLocation(room, gameType, settings);
}

const char* ProgramMatchState::GameTypeName(int code) {
  const char* name = IFGetGameName(code);
  // A null name and an empty one both fall back to the base class's answer.
  return name && name[0] ? name : MatchStateLink::GameTypeName(code);
}

int ProgramMatchState::GetSkillLevel() { return Opponent::GetSkillLevel(); }
void ProgramMatchState::SetSkillLevel(int level) { Opponent::SetSkillLevel(level); }
void ProgramMatchState::SetStatisticsSuppressed(bool on) { SetProgramStatisticsSuppressed(on); }

void ProgramMatchState::SetPlaybackView(int adversaryCamera) {
  // Preference 5 becomes preset 3, while 4 becomes 0 and so ends at the table view. The table view
  // also serves when the adversary control or the camera is missing.
  const int preset = adversaryCamera == 1 ? 1 : adversaryCamera == 2 ? 2 : adversaryCamera == 5 ? 3 : 0;
  if (preset && g_AdversaryControl && g_Camera) {
    g_Camera->SetView(g_AdversaryControl->Preset(preset));
    return;
  }
  if (g_ViewControl) g_ViewControl->SetTableView();
}

bool ProgramMatchState::GetPracticePlayer(MatchPlayerEntry* out) {
  if (!out || !UI_HasPracticePlayer()) return false;
  const UIPlayer* p = UI_GetPracticePlayer();
  // The checks come before out is reset, so a failed call leaves the caller's entry as it was.
  if (!p || !p->record) return false;
  *out = MatchPlayerEntry{};
  std::snprintf(out->name, sizeof out->name, "%s", p->record->name);
  out->kind = p->record->kind;
  return true;
}

double ProgramMatchState::GetFieldOfViewDegrees() {
  // Without a camera, the camera's start value.
  return g_Camera ? (double)g_Camera->GetFOV() : 40.0;
}
