/*
 * Keeps the catalogue of rooms and tables and turns a request for a table into the one that is
 * played on. The constructor scans the art folders for archives; tables and rooms then live in
 * slots, 0 to 7 for the built-in names and 8 upwards for others, with a filled flag beside each
 * slot. ResolveTable picks a table that suits the game type, and LoadTable feeds it to g_TableData
 * and records it as current. Further helpers derive size ratios, cloth colours, ambient
 * differences and light positions from the same records.
 */
#include "render/LoadScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/display/geDisplay.h"
#include "engine/lang/geLang.h"
#include "physics/table/TableData.h"
#include "physics/table/TableLog.h"
#include "physics/table/TableParameters.h"

LoadScene* g_LoadScene = nullptr;

// The position in this list is the table's slot number, and RoomDefaultTable also uses it as the
// room's number, so the order must match kBuiltInRooms.
const char* const LoadScene::kBuiltInTables[8] = {"Garage",    "HawgPen",    "PitStop",    "VadeRaviviv",
                                                  "HardTimes", "BeachHouse", "VovaRazova", "MonteCarlo"};
const char* const LoadScene::kBuiltInRooms[8] = {"Garage",     "Hawg Pen",    "Pit Stop",    "Deep Pockets",
                                                 "Hard Times", "Beach House", "Loch Lomond", "Monte Carlo"};
const char* const LoadScene::kVariantNames[kPocketVariantCount] = {"Loose", "Normal", "Tight", "Narrow"};

namespace fs = std::filesystem;

namespace {

// The "*.ark" entries of a folder (archives or loose folders), sorted.
std::vector<std::string> ListArchives(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  if (dir.empty() || !fs::is_directory(dir, ec)) return out;
  // The error_code form makes a folder that cannot be opened an empty list instead of an
  // exception.
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
    const std::string file = e.path().filename().string();
    // The longer-than-four test leaves out an entry named just ".ark". The ending must be in lower
    // case.
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".ark") == 0) out.push_back(file);
  }
  // Directory order is unspecified. Slots past the built-in ones are numbered in the order they
  // are asked for, so a fixed loading order keeps those numbers the same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

bool SameIgnoringCase(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  // The casts are needed because tolower is undefined for negative values, which a plain char can
  // hold.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return true;
}

}  // namespace

// Without a game folder the eight slots exist but stay unfilled, and the lookups then find
// nothing.
LoadScene::LoadScene(const char* gameDir) {
  m_tables.assign(8, TableDesc{});
  m_filled.assign(8, false);
  m_rooms.assign(8, RoomDesc{});
  m_roomLights.assign(8, TableLightDesc{});
  m_roomFilled.assign(8, false);
  std::snprintf(m_currentSettings.tableName, sizeof(m_currentSettings.tableName), "%s", "DefaultTable");
  if (gameDir) {
    m_gameDir = gameDir;
    m_tablesDir = (fs::path(gameDir) / "art" / "tables").string();
    m_roomsDir = (fs::path(gameDir) / "art" / "rooms").string();
    LoadAllRoomData();
    LoadAllTableData();
  }
}

LoadScene::~LoadScene() {
  UnloadScene(1);
  // InstallGameServices made this the scene; a scene that goes first never
  // leaves a dangling link behind.
  if (GetTableSceneLink() == this) SetTableSceneLink(nullptr);
  // The comparison leaves another scene alone if one has been installed since.
  if (g_LoadScene == this) g_LoadScene = nullptr;
}

// Starts by clearing the catalogue, so a reload is simply another call. Room pointers obtained
// earlier must not be used afterwards.
bool LoadScene::LoadAllRoomData() {
  m_rooms.assign(8, RoomDesc{});
  m_roomLights.assign(8, TableLightDesc{});
  m_roomFilled.assign(8, false);
  m_roomCount = 0;
  m_extraRooms = 0;
  for (const std::string& archive : ListArchives(m_roomsDir)) {
    const std::string title = archive.substr(0, archive.size() - 4);
    bool known = false;
    // An archive is skipped when a filled slot already bears its title in whatever case: with
    // "Garage" loaded, "garage.ark" is not read.
    for (size_t i = 0; i < m_rooms.size(); ++i)
      if (m_roomFilled[i] && SameIgnoringCase(title, m_rooms[i].name)) known = true;
    if (known) continue;
    // A room that fails to load is logged and the rest are still tried; the result only tells
    // whether the catalogue has a room at all.
    if (!ReadRoomDataFile(m_roomsDir, archive))
      TableLog(0, "LoadScene::LoadAllRoomData - xml load failed for room %s", archive.c_str());
  }
  return m_roomCount > 0;
}

// Adds to the catalogue without clearing it, unlike LoadAllRoomData: tables already filled are
// recognised by title and not read again. ReloadTableData does the clearing for a fresh start.
bool LoadScene::LoadAllTableData() {
  for (const std::string& archive : ListArchives(m_tablesDir)) {
    const std::string title = archive.substr(0, archive.size() - 4);
    bool known = false;
    for (size_t i = 0; i < m_tables.size(); ++i)
      if (m_filled[i] && SameIgnoringCase(title, m_tables[i].name)) known = true;
    if (known) continue;
    if (!ReadTableDataFile(m_tablesDir, archive))
      TableLog(0, "LoadScene::LoadAllTableData - xml load failed for room %s", archive.c_str());
  }
  return m_tableCount > 0;
}

bool LoadScene::ReloadRoomData() { return LoadAllRoomData(); }

bool LoadScene::ReloadTableData() {
  m_tables.assign(8, TableDesc{});
  m_filled.assign(8, false);
  m_tableCount = 0;
  m_extraTables = 0;
  return LoadAllTableData();
}

// Gives a built-in name its fixed slot, matched with case, and another name the next free one. It
// does not look for an earlier extra table of that name, so a second call with it uses up a second
// slot. The filled flag is left to the caller.
int32_t LoadScene::SlotFor(const char* name) {
  for (int i = 0; i < 8; ++i)
    if (std::strcmp(name, kBuiltInTables[i]) == 0) return i;
  ++m_extraTables;
  // The first extra table gets 1 + 7 = 8, just past the built-in slots. The vector of 8 then grows
  // to 16, which lasts until the ninth extra table asks for slot 16.
  const int32_t slot = m_extraTables + 7;
  if (slot >= static_cast<int32_t>(m_tables.size())) {
    // Growing may move the records, so a pointer from GetTable does not outlast the addition of a
    // table.
    m_tables.resize(m_tables.size() + 8, TableDesc{});
    m_filled.resize(m_tables.size(), false);
  }
  return slot;
}

int32_t LoadScene::RoomSlotFor(const char* name) {
  for (int i = 0; i < 8; ++i)
    if (std::strcmp(name, kBuiltInRooms[i]) == 0) return i;
  ++m_extraRooms;
  const int32_t slot = m_extraRooms + 7;
  if (slot >= static_cast<int32_t>(m_rooms.size())) {
    // The three room vectors must keep the same length: GetRoomLight checks the slot against the
    // rooms and then indexes the lights with it.
    m_rooms.resize(m_rooms.size() + 8, RoomDesc{});
    m_roomLights.resize(m_rooms.size(), TableLightDesc{});
    m_roomFilled.resize(m_rooms.size(), false);
  }
  return slot;
}

int32_t LoadScene::GetTableIndex(const char* name) const {
  if (!name) return -1;
  // Unfilled slots are passed over, so a blank record is never matched. The comparison is exact,
  // case included.
  for (size_t i = 0; i < m_tables.size(); ++i)
    if (m_filled[i] && std::strcmp(m_tables[i].name, name) == 0) return static_cast<int32_t>(i);
  return -1;
}

int32_t LoadScene::GetCurrentTableIndex() const { return GetTableIndex(m_currentSettings.tableName); }

const TableDesc* LoadScene::GetTable(int32_t slot) const {
  if (slot < 0 || slot >= static_cast<int32_t>(m_tables.size()) || !m_filled[slot]) return nullptr;
  return &m_tables[slot];
}

int32_t LoadScene::GetRoomIndex(const char* name) const {
  if (name) {
    // Names are compared over their first 32 characters at most, as in IsCurrentRoom. A miss is
    // logged here, while GetTableIndex stays silent.
    for (size_t i = 0; i < m_rooms.size(); ++i)
      if (m_roomFilled[i] && std::strncmp(m_rooms[i].name, name, 32) == 0) return static_cast<int32_t>(i);
  }
  TableLog(0, "LoadScene::GetRoomIndex - Whut Whoa - room not found = %s", name ? name : "");
  return -1;
}

const RoomDesc* LoadScene::GetRoom(int32_t slot) const {
  if (slot < 0 || slot >= static_cast<int32_t>(m_rooms.size()) || !m_roomFilled[slot]) return nullptr;
  return &m_rooms[slot];
}

const TableLightDesc* LoadScene::GetRoomLight(int32_t slot) const {
  return GetRoom(slot) ? &m_roomLights[slot] : nullptr;
}

const char* LoadScene::RoomDefaultTable(int32_t room) const {
  if (const RoomDesc* r = GetRoom(room)) return r->tableName;
  // Without a room catalogue each built-in room plays on the table of its slot.
  return room >= 0 && room < 8 ? kBuiltInTables[room] : kBuiltInTables[0];
}

// An unknown table yields type 0, so a caller cannot tell it from a real type 0 except by the log.
int32_t LoadScene::GetRoomTableType(int32_t room) const {
  const TableDesc* t = GetTable(GetTableIndex(RoomDefaultTable(room)));
  if (!t) {
    TableLog(0, "LoadScene::GetRoomTableType - Whut Whoa - table %s not found", RoomDefaultTable(room));
    return 0;
  }
  return t->tableType;
}

float LoadScene::TableTypeSize(int32_t tableType) {
  switch (tableType) {
    case 0:
      return 50.0f;
    case 1:
      return 70.0f;
    case 3:
    case 4:
      return 38.0f;
    case 2:
    case 5:
      return 56.0f;
    default:
      // Also reached with -1, which GetTableSizeRatio passes for a missing table. No type gives
      // zero, so the ratio's division is always defined.
      return 1.0f;
  }
}

float LoadScene::GetTableSizeRatio(int32_t room, int32_t table) const {
  const TableDesc* t = GetTable(table);
  const float own = TableTypeSize(t ? t->tableType : -1);
  const float home = TableTypeSize(GetRoomTableType(room));
  // A type 1 table in a room whose own table is type 0 gives 70 / 50 = 1.4.
  return own / home;
}

// The result is a difference of ambient light, not a position: this room's table ambient minus
// that of the table's home room, the first filled room that names the table as its default.
void LoadScene::GetRoomOffset(float out[3], int32_t table, int32_t room) const {
  const TableDesc* t = GetTable(table);
  int32_t home = -1;
  for (size_t i = 0; t && i < m_rooms.size() && home < 0; ++i)
    if (m_roomFilled[i] && std::strcmp(m_rooms[i].tableName, t->name) == 0) home = (int32_t)i;
  // At home there is nothing to correct.
  if (home == room) {
    out[0] = out[1] = out[2] = 0.0f;
    return;
  }
  const TableLightDesc* here = GetRoomLight(room);
  for (int i = 0; i < 3; ++i) {
    // A table that no room claims is taken as lit with 0.3 per channel. In a room with ambient 0.5
    // the result is then 0.5 - 0.3 = 0.2.
    const float homeAmbient = home >= 0 ? m_roomLights[home].ambientTable[i] : 0.3f;
    out[i] = (here ? here->ambientTable[i] : 0.0f) - homeAmbient;
  }
}

void LoadScene::FeltColorForPreset(int32_t preset, const TableDesc* table, float out[3]) {
  static const float kPresets[6][3] = {{0.0668f, 0.5177f, 0.2839f}, {0.252f, 0.516f, 0.816f},
                                       {0.68f, 0.52f, 0.29f},       {0.59f, 0.22f, 0.24f},
                                       {0.612f, 0.396f, 0.72f},     {0.25f, 0.25f, 0.25f}};
  // Preset 0 means the table's own cloth colour; with no table given it falls back to preset 1,
  // the first row.
  if (preset == 0 && table) {
    for (int i = 0; i < 3; ++i) out[i] = table->feltColor[i];
    return;
  }
  if (preset == 0) preset = 1;
  // Outside 1 to 6 nothing is written, so the caller's values in out remain.
  if (preset < 1 || preset > 6) return;
  for (int i = 0; i < 3; ++i) out[i] = kPresets[preset - 1][i];
}

void LoadScene::GetFeltColor(float out[3], const TableDesc* table) const {
  FeltColorForPreset(m_prefs.tableColor, table, out);
}

const char* LoadScene::GetClothName(int32_t feltType) {
  const char* name = feltType == 0   ? "Smooth Cloth"
                     : feltType == 1 ? "Fuzzy Cloth"
                     : feltType == 2 ? "Smooth Fine Cloth"
                                     : "Unknown";
  // The English name is the key for the language lookup and also the answer when no language is
  // loaded.
  return g_LangGm ? g_LangGm->GetText(name) : name;
}

bool LoadScene::IsCurrentRoom(const char* name) const {
  return name && std::strncmp(m_currentRoomName, name, 32) == 0;
}

// Returns the slot of the table to play on, or -1. The request is copied to out first and its name
// replaced where the table does not suit the game, so out is complete only when the result is not
// negative.
int32_t LoadScene::ResolveTable(int32_t room, int32_t gameType, const TableSettings& requested,
                                TableSettings* out) const {
  *out = requested;
  // Without a classifier each game type counts as needing a pool table.
  const GameTableNeed need = m_classifier ? m_classifier(gameType) : NEED_POOL;
  if (!requested.IsDefaultName()) {
    const int32_t slot = GetTableIndex(requested.tableName);
    if (slot < 0) {
      TableLog(0, "LoadScene::LoadTable - Whut Whoa - table not found for name %s", requested.tableName);
      return -1;
    }
    // A fitting table keeps the requested name. Otherwise one fixed table stands in: a snooker
    // game asked for on a pool table, for example, goes to VovaRazova.
    const int32_t type = m_tables[slot].tableType;
    if (need == NEED_PUB && type != TABLE_POOL_PUB)
      out->SetName("EnglishPub");
    else if (need == NEED_CAROM && type != TABLE_BILLIARDS)
      out->SetName("MonteCarlo");
    else if (need == NEED_SNOOKER_TABLE && type != TABLE_SNOOKER)
      out->SetName("VovaRazova");
    else if (need == NEED_POOL && type != 0 && type != 1 && type != 3 && type != 5)
      out->SetName("HardTimes");
  } else {
    const char* defaultName = RoomDefaultTable(room);
    const int32_t slot = GetTableIndex(defaultName);
    if (slot < 0) {
      TableLog(0, "LoadScene::LoadTable - Whut Whoa - no default table found for the room");
      return -1;
    }
    // Here a pool game accepts types 0, 3 and 5. Type 1, which is kept when the table was asked
    // for by name, gives way to HardTimes.
    const int32_t type = m_tables[slot].tableType;
    if (need == NEED_PUB && type != TABLE_POOL_PUB)
      out->SetName("EnglishPub");
    else if (need == NEED_CAROM && type != TABLE_BILLIARDS)
      out->SetName("MonteCarlo");
    else if (need == NEED_SNOOKER_TABLE && type != TABLE_SNOOKER)
      out->SetName("VovaRazova");
    else if (need == NEED_POOL && type != 0 && type != 3 && type != 5)
      out->SetName("HardTimes");
    else
      out->SetName(defaultName);
  }
  // Looked up again because the name may have changed and the substitute need not be in the
  // catalogue. EnglishPub is not a built-in name, so it is found only if its own data was read.
  const int32_t slot = GetTableIndex(out->tableName);
  if (slot < 0) {
    TableLog(0, "LoadScene::LoadLocation - Whut Whoa - table not found for name %s", out->tableName);
    return -1;
  }
  // The cloth is the table's own: presets are chosen by the cloth actually played on.
  out->cloth = m_tables[slot].feltType;
  out->ClampPocketWidth();
  return slot;
}

int32_t LoadScene::GetPocketVariant(int32_t tableType, int32_t tableChoice, int32_t pocketWidth) {
  return TablePocketVariant(tableType, tableChoice, pocketWidth);
}

int32_t LoadScene::ResolveTableForGame(int32_t room, const TableSettings& in, TableSettings* out) {
  return ResolveTable(room, m_gameType, in, out);
}

// Returns 0 on success and 5 when no table can be resolved. The settings are resolved into a
// local, so after a failure the current table and its settings are unchanged.
int32_t LoadScene::LoadTable(int32_t room, const TableSettings& requested) {
  TableSettings resolved;
  const int32_t slot = ResolveTable(room, m_gameType, requested, &resolved);
  if (slot < 0) return 5;
  const TableDesc& t = m_tables[slot];
  const int32_t variant = GetPocketVariant(t.tableType, resolved.tableChoice, resolved.pocketWidth);
  SetBallFriction(t.ballInfo.condition);
  g_TableData.SetBaseTable(t, variant);
  g_TableData.ComputeNewTable(t, variant);
  // The resolved settings are kept, not the requested ones, so GetCurrentTableIndex finds the
  // table really loaded, even after a substitution.
  m_currentSettings = resolved;
  m_currentTable = slot;
  m_tableLoaded = true;
  return 0;
}

// Sets the lamp and shadow light positions for a room's light model. In the models with two or
// three lamps, length is the distance from the middle to an outer lamp along y, so the row spans
// twice that.
void LoadScene::SetLightModel(const TableLightDesc& light) {
  const float x = light.position[0], y = light.position[1], z = light.position[2], L = light.length;
  auto set = [](float* p, float a, float b, float c) {
    p[0] = a;
    p[1] = b;
    p[2] = c;
  };
  // Setting 2 gives the longer models a third shadow light in the middle; with other values only
  // the two outer ones remain.
  const bool allShadows = m_prefs.shadows == 2;
  switch (light.lightModel) {
    case LIGHTMODEL_1_LIGHT:
      m_lightCount = m_shadowLightCount = 1;
      set(m_lightPos[0], x, y, z);
      set(m_shadowLightPos[0], x, y, z);
      break;
    case LIGHTMODEL_2_LIGHT:
      m_lightCount = m_shadowLightCount = 2;
      set(m_lightPos[0], x, y - L, z);
      set(m_lightPos[1], x, y + L, z);
      set(m_shadowLightPos[0], x, y - L, z);
      set(m_shadowLightPos[1], x, y + L, z);
      break;
    case LIGHTMODEL_3_LIGHT:
    case LIGHTMODEL_CIRCLE:
      // The two models differ in their lamps only; the shadow lights below are placed the same way
      // for both.
      if (light.lightModel == LIGHTMODEL_3_LIGHT) {
        m_lightCount = 3;
        set(m_lightPos[0], x, y - L, z);
        set(m_lightPos[1], x, y, z);
        set(m_lightPos[2], x, y + L, z);
      } else {
        m_lightCount = 8;
        for (int i = 0; i < 8; ++i)
          set(m_lightPos[i], 48.0f * std::cos(i * 1.0471975f), 48.0f * std::sin(i * 1.0471975f), z);
      }
      if (allShadows) {
        m_shadowLightCount = 3;
        set(m_shadowLightPos[0], x, y - L, z);
        set(m_shadowLightPos[1], x, y, z);
        set(m_shadowLightPos[2], x, y + L, z);
      } else {
        m_shadowLightCount = 2;
        set(m_shadowLightPos[0], x, y - L, z);
        set(m_shadowLightPos[1], x, y + L, z);
      }
      break;
    case LIGHTMODEL_TUBE: {
      // One lamp per 3 units of length, at most 8 because the arrays have 8 places. A length of 12
      // gives 4 lamps, at -12, -4, 4 and 12.
      const int n = std::min(8, (int)(L / 3.0f));
      m_lightCount = n;
      // One light sits at the tube's first end; more spread evenly to the other.
      for (int i = 0; i < n; ++i) set(m_lightPos[i], x, n > 1 ? -L + i * 2.0f * L / (n - 1) : -L, z);
      if (allShadows) {
        // The tube's shadow lights stand a fixed 15 units either side of the middle, whatever its
        // length.
        m_shadowLightCount = 3;
        set(m_shadowLightPos[0], x, y - 15.0f, z);
        set(m_shadowLightPos[1], x, y, z);
        set(m_shadowLightPos[2], x, y + 15.0f, z);
      } else {
        m_shadowLightCount = 2;
        set(m_shadowLightPos[0], x, y - 15.0f, z);
        set(m_shadowLightPos[1], x, y + 15.0f, z);
      }
      break;
    }
    default:
      m_lightCount = m_shadowLightCount = 1;
      break;
  }
  // Copies the 8 places whatever the count, so places past m_lightCount may hold positions of an
  // earlier model; readers must go by the count.
  for (int i = 0; i < 8; ++i) {
    for (int k = 0; k < 3; ++k) m_lightPos4[i][k] = m_lightPos[i][k];
    m_lightPos4[i][3] = 0.0f;
  }
}

// These ids are not catalogue slots: 2 and 3 are Deep Pockets and Pit Stop, the reverse of
// kBuiltInRooms, and 4 and 8 both mean Hard Times. Convert through the name. An unknown id gives
// an empty text, never null.
const char* GetRoomName(int32_t legacyId) {
  switch (legacyId) {
    case 0:
      return "Garage";
    case 1:
      return "Hawg Pen";
    case 2:
      return "Deep Pockets";
    case 3:
      return "Pit Stop";
    case 4:
    case 8:
      return "Hard Times";
    case 5:
      return "Beach House";
    case 6:
      return "Loch Lomond";
    case 7:
      return "Monte Carlo";
    default:
      return "";
  }
}
