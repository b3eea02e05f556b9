/*
 * Feeds the game set-up dialogs with players, opponents, rooms and tables, and turns their
 * finished choice into a pending game start. Lists come from the players database, the opponent
 * object and the scene loader; without a scene or game frame the answer is empty or the base
 * link's. A start request fills the game frame's pending fields and then raises its flag. The
 * remembered quick play choices travel separately: defaults are registered first, stored values
 * restored later, and they are written back at a start request or through the preferences hook.
 */
#include "program/ProgramSetup.h"

#include <cstdio>
#include <cstring>

#include "app/Registry.h"
#include "app/ShellServices.h"
#include "app/game/GameFrame.h"
#include "dialogs/interface/IFFolders.h"
#include "dialogs/interface/IFPictures.h"
#include "dialogs/setup/QuickPlayMemory.h"
#include "dialogs/status/gwStatus.h"
#include "engine/log/geMessageLogger.h"
#include "match/game/GameSet.h"
#include "opponent/search/Opponent.h"
#include "physics/table/TableData.h"
#include "platform/registry/rhRegistryKey.h"
#include "profiles/players/UIDatabase.h"
#include "profiles/players/UIPlayer.h"
#include "profiles/players/UIPlayerInfo.h"
#include "program/ProgramPictureList.h"
#include "render/LoadScene.h"
#include "render/scene/RoomDesc.h"

static_assert(sizeof(GameSettings) == sizeof(GameStartSettings), "the two start records share one layout");

namespace {
SetupPlayerRecord FromInfo(int id, const UIPlayerInfo& info) {
  SetupPlayerRecord r;
  r.id = id;
  r.kind = info.kind;
  r.name = info.name;
  return r;
}
}  // namespace

int ProgramSetup::PlayerList(std::vector<SetupPlayerRecord>* out) {
  out->clear();
  std::vector<UIPlayer> list;
  UI_GetPlayerList(&list);
  // Entries without a record are left out, so the count returned can be smaller than the
  // database's own list.
  for (const UIPlayer& p : list)
    if (p.record) out->push_back(FromInfo(p.id, *p.record));
  return (int)out->size();
}

int ProgramSetup::FindPlayer(const char* name) { return name ? UI_FindPlayer(name) : -1; }

int ProgramSetup::AddPlayer(const char* name, int kind) {
  // A null or empty name is refused with -1 before the database is touched.
  if (!name || !name[0]) return -1;
  const int id = UI_AddPlayer(name, kind);
  // The database is written to disk at once, but only when a player was really added.
  if (id >= 0) UI_Write_Database();
  return id;
}

bool ProgramSetup::PlayerRecord(int id, SetupPlayerRecord* out) {
  const UIPlayerInfo* info = UI_GetPlayerRecord(id);
  // On failure the caller's record is left as it was.
  if (!info || !out) return false;
  *out = FromInfo(id, *info);
  return true;
}

bool ProgramSetup::DeletePlayer(int id) {
  if (!UI_DeletePlayer(id)) return false;
  UI_Write_Database();
  return true;
}

int ProgramSetup::OpponentCount() { return g_Opponent ? g_Opponent->Count() : 0; }

std::string ProgramSetup::OpponentName(int index) {
  // The range is checked here because indices come from the dialog, while the roster belongs to
  // whichever opponent is installed.
  if (!g_Opponent || index < 0 || index >= g_Opponent->Count()) return "";
  return g_Opponent->Profile(index).name;
}

int ProgramSetup::OpponentSkillCode(int index) {
  if (!g_Opponent || index < 0 || index >= g_Opponent->Count()) return 0;
  return (int)g_Opponent->Profile(index).ideas;
}

void ProgramSetup::SetOpponentSkillLevel(int level) { Opponent::SetSkillLevel(level); }

int ProgramSetup::RoomCount() { return g_LoadScene ? g_LoadScene->GetRoomCount() : 0; }

bool ProgramSetup::Room(int index, SetupRoom* out) {
  // A null out is folded into the same test, so a missing scene, a missing output and an unknown
  // index all end in false.
  const RoomDesc* r = g_LoadScene && out ? g_LoadScene->GetRoom(index) : nullptr;
  if (!r) return false;
  out->name = r->name;
  // A room with a blank display name is shown under its plain name.
  out->displayName = r->displayName[0] ? r->displayName : r->name;
  out->description = r->description;
  // Named as the scene loader loads them: from the room's and table's own archives.
  std::string icon;
  // Spaces are removed for the icon file but kept for the archive: a room named "Corner Bar" gives
  // "CornerBar_Icon.tga" inside "Corner Bar.ark".
  for (const char* c = r->name; *c; ++c)
    if (*c != ' ') icon += *c;
  out->iconFile = icon + "_Icon.tga";
  out->iconFolder = "art/rooms";
  out->iconArchive = std::string(r->name) + ".ark";
  return true;
}

int ProgramSetup::TableCount() { return g_LoadScene ? g_LoadScene->GetTableCount() : 0; }

bool ProgramSetup::Table(int index, SetupTable* out) {
  const TableDesc* t = g_LoadScene && out ? g_LoadScene->GetTable(index) : nullptr;
  if (!t) return false;
  out->name = t->name;
  out->description = t->description;
  // Unlike a room's icon, a table's keeps the spaces of its name: "Old Oak" gives "Old
  // Oak_Table_Icon.tga".
  out->iconFile = std::string(t->name) + "_Table_Icon.tga";
  out->iconFolder = "art/tables";
  out->iconArchive = std::string(t->name) + ".ark";
  out->kind = t->tableType;
  return true;
}

int ProgramSetup::ResolveTable(int room, int gameType, const TableSettings& requested, TableSettings* out) {
  if (!g_LoadScene) return SetupLink::ResolveTable(room, gameType, requested, out);
  return g_LoadScene->ResolveTable(room, gameType, requested, out);
}

int ProgramSetup::RoomDefaultTable(int room) {
  const RoomDesc* r = g_LoadScene ? g_LoadScene->GetRoom(room) : nullptr;
  // The room names its table by text, which is looked up for the index; -1 means there is no scene
  // or no such room.
  return r ? g_LoadScene->GetTableIndex(r->tableName) : -1;
}

bool ProgramSetup::ChangeTable(const TableSettings& settings) {
  if (!g_LoadScene) return SetupLink::ChangeTable(settings);
  // The scene reports success as 0. The listener is told only after a successful change, so a
  // refused table causes no refresh.
  if (g_LoadScene->ChangeTable(&settings) != 0) return false;
  if (tableChanged) tableChanged();
  return true;
}

void ProgramSetup::ModifyTableParameters(const TableSettings& settings, int room, int gameType) {
  (void)gameType;  // the scene resolves with the game type it loaded
  g_TableData.ModifyTableParameters(settings, room, settings.tableName);
  if (tableChanged) tableChanged();
}

// A missing game set counts as idle, so set-up is possible before any game has been made.
bool ProgramSetup::GameIdle() { return !(g_GameSet && g_GameSet->IsGameActive()); }

void ProgramSetup::ToStartSettings(const GameSetup& setup, GameStartSettings* out, PendingPlayer* players,
                                   int* count) {
  const GameSettings& s = setup.settings;
  // The record is built in a local and copied out whole, so fields not assigned below carry their
  // initial values and nothing is left over from an earlier request.
  GameStartSettings g;
  g.gameType = s.gameType;
  static_assert(sizeof s.rules == 8 && sizeof s.handicap == 8);
  // Raw byte copies: the rules fill the words from index 0 and the handicap those from index 2.
  // The assertion above stops the build should either change size, as the second copy would then
  // overlap or leave a gap.
  std::memcpy(&g.ruleWords[0], &s.rules, 8);
  std::memcpy(&g.ruleWords[2], &s.handicap, 8);
  g.matchGoal = s.matchGoal;
  g.pointGoal = s.pointGoal;
  g.trainingLevel = s.trainingAids;
  g.shotTime = s.shotClock;
  g.extensionCount = (int8_t)s.shotClockExtensions;
  g.extensionLength = s.shotClockExtensionLength;
  g.record = s.record;
  g.teamPlayMode = s.teamPlay;
  // An empty room name keeps the start record's initial one; a longer name is cut to 31
  // characters.
  if (s.room[0]) std::snprintf(g.room, sizeof g.room, "%.31s", s.room);
  *out = g;
  // The count is held to 0 through 6: -1 becomes 0 and 9 becomes 6. The caller's array must have
  // room for six players.
  int n = setup.playerCount < 0 ? 0 : setup.playerCount > 6 ? 6 : setup.playerCount;
  for (int i = 0; i < n; ++i) {
    // Clearing the entry first removes whatever an earlier request left in fields not set here.
    players[i] = PendingPlayer{};
    players[i].id = setup.slots[i].id;
    players[i].kind = setup.slots[i].kind;
    std::snprintf(players[i].name, sizeof players[i].name, "%.31s", setup.slots[i].name);
  }
  *count = n;
}

namespace {
bool g_quickPlayRestored = false;

uint32_t StoreTypeOf(const QuickPlayMemory::Value& v) {
  // Text is decided before size, so a four-byte string is still stored as a string. Other values
  // of four bytes become a DWORD, and a value of twelve bytes becomes binary.
  return v.text ? RH_REG_SZ : v.data.size() == 4 ? RH_REG_DWORD : RH_REG_BINARY;
}

// The close writes the memory only once the start's values reached it, so a
// run that never got that far leaves the stored choices alone.
void StoreRestoredQuickPlayMemory() {
  if (g_quickPlayRestored) StoreQuickPlayMemory();
}
}  // namespace

void InstallPreferenceOwners() {
  // The set-ups' first-run values stand for what was never stored: the remote
  // and remote-challenge set-ups have no owner in this build and start as the
  // local one does.
  QuickPlayMemory first;
  first.Reset();
  // Each value is registered under its own name and, where a remote name exists for it, under the
  // remote and remote-challenge names as well; a null name means there is no such counterpart.
  for (const QuickPlayMemory::Value& v : first.Values()) {
    SetDefaultCarriedValue(v.name.c_str(), StoreTypeOf(v), v.data);
    for (bool challenge : {false, true})
      if (const char* remote = RemoteSetupValueName(v.name.c_str(), challenge))
        SetDefaultCarriedValue(remote, StoreTypeOf(v), v.data);
  }
  SetPreferencesWriteHook(StoreRestoredQuickPlayMemory);
}

void RemovePreferenceOwners() { SetPreferencesWriteHook(nullptr); }

void RestoreQuickPlayMemory() {
  // Set even if nothing is found to restore, since from here on the values in memory are the ones
  // to write at close.
  g_quickPlayRestored = true;
  // The callback returns false for a name that was never stored and leaves its buffer alone.
  const int n = QuickPlayLast().Restore(
      [](void*, const char* name, std::vector<uint8_t>* data) {
        const std::vector<uint8_t>* v = GetCarriedValue(name);
        if (!v) return false;
        *data = *v;
        return true;
      },
      nullptr);
  geLogPrintf(g_MessageLogger, 0, 4, "Quick Play - %d remembered choices restored", n);
}

void StoreQuickPlayMemory() {
  for (const QuickPlayMemory::Value& v : QuickPlayLast().Values())
    SetCarriedValue(v.name.c_str(), StoreTypeOf(v), v.data);
}

bool ProgramSetup::RequestGameStart(const GameSetup& setup) {
  // The choices are remembered before the frame is checked, so they are kept even when the request
  // falls through to the base link.
  StoreQuickPlayMemory();
  if (!g_GameFrame) return SetupLink::RequestGameStart(setup);
  GameFrame& f = *g_GameFrame;
  int count = 0;
  ToStartSettings(setup, &f.pendingSettings, f.pendingPlayers, &count);
  f.pendingPlayerCount = (uint8_t)count;
  f.pendingTable = setup.table;
  // The computer plays with the chosen skill and the first computer slot's profile.
  Opponent::SetSkillLevel(setup.skillLevel);
  // The search stops at the first computer slot with a roster index. With a human in slot 0 and
  // computers in slots 1 and 2, slot 1 decides; a computer slot holding -1 is passed over.
  for (int i = 0; i < count; ++i)
    if (setup.slots[i].kind == 1 && setup.slots[i].rosterIndex >= 0 && g_Opponent) {
      g_Opponent->SelectProfile(setup.slots[i].rosterIndex);
      break;
    }
  // Raised after settings, players and table are filled in, so whoever acts on the flag finds a
  // complete request. The game does not start within this call.
  f.quickGameRequest = true;
  // A new game is no file: Re-Rack racks it rather than reloading the last file.
  IFSetFileType(0);
  geLogPrintf(g_MessageLogger, 0, 3, "Quick Play - game type %d requested for %d players",
              setup.settings.gameType, count);
  return true;
}

bool ProgramSetup::ChoosePlayerPicture(const char* outPath) {
  // Without the desktop's chooser the game's own list of pictures opens over
  // the dialog, which hears of the pick when the list closes.
  if (!FileChooserAvailable()) {
    // False is returned even when the list opens, because no picture has been chosen yet.
    if (!OpenPictureList(outPath))
      geLogPrintf(g_MessageLogger, 0, 0, "ChoosePlayerPicture - the picture list could not be opened");
    return false;
  }
  // The chooser hands the picked file to this callback, which writes its thumbnail to the output
  // path; a null result is reported as failure. The leading colons are needed because the method
  // hides the free function of the same name.
  return ::ChoosePlayerPicture(outPath, [](const char* picture, const char* out) {
    return IFMakeThumbnailFile(picture, out) != nullptr;
  });
}

int ProgramSetup::NameFieldWidth() {
  // Without a status display there is nothing to measure, so the base link's width is used.
  return g_Status ? g_Status->GetNameFieldWidth() : SetupLink::NameFieldWidth();
}
