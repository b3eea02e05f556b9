#include "render/LoadScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <rapidxml/rapidxml.hpp>
#include <sstream>

#include "engine/files/geARKMan.h"
#include "engine/files/geFile.h"
#include "engine/strings/geXmlDepth.h"
#include "physics/table/TableData.h"
#include "physics/table/TableLog.h"
#include "physics/table/TableParameters.h"

LoadScene* g_LoadScene = nullptr;

const char* const LoadScene::kBuiltInTables[8] = {"Garage",    "HawgPen",    "PitStop",    "VadeRaviviv",
                                                  "HardTimes", "BeachHouse", "VovaRazova", "MonteCarlo"};
const char* const LoadScene::kVariantNames[kPocketVariantCount] = {"Loose", "Normal", "Tight", "Narrow"};

namespace fs = std::filesystem;

namespace {

// A member of the table archive "<folder>/<archive>", or the file of that name
// in the loose folder of the same name.
bool ReadMember(const std::string& folder, const std::string& archive, const std::string& member,
                std::vector<char>* out) {
  std::error_code ec;
  const fs::path arkPath = fs::path(folder) / archive;
  if (fs::is_regular_file(arkPath, ec)) {
    geARKMan ark;
    ark.SetBasePath(folder.c_str());
    geFile* f = ark.Open(member.c_str(), "", archive.c_str(), geFile::kRead, geFile::kShareReadWrite);
    if (!f) return false;
    const int size = f->Size();
    out->assign(size > 0 ? size : 0, '\0');
    const bool ok = size >= 0 && (size == 0 || f->Read(out->data(), size) == size);
    f->Close();
    delete f;
    out->push_back('\0');
    return ok;
  }
  std::ifstream f(arkPath / member, std::ios::binary);
  if (!f) return false;
  std::stringstream s;
  s << f.rdbuf();
  const std::string text = s.str();
  out->assign(text.begin(), text.end());
  out->push_back('\0');
  return true;
}

void CopyText(char* dst, size_t size, const char* src) { std::snprintf(dst, size, "%s", src ? src : ""); }

int TableTypeOf(const char* text) {
  static const char* const kTypes[] = {"TABLE_POOL_CHAMP", "TABLE_SNOOKER",  "TABLE_BILLIARDS",
                                       "TABLE_POOL_BAR",   "TABLE_POOL_PUB", "TABLE_POOL_TENFOOT"};
  for (int i = 0; i < 6; ++i)
    if (std::strcmp(text, kTypes[i]) == 0) return i;
  return -1;
}

int FeltTypeOf(const char* text) {
  if (std::strcmp(text, "FELT_TYPE_FUZZY") == 0) return 1;
  if (std::strcmp(text, "FELT_TYPE_SMOOTH_FINE") == 0) return 2;
  return 0;
}

int ConditionOf(const char* text, int fallback) {
  static const char* const kConditions[] = {"BALL_CONDITION_DIRTY", "BALL_CONDITION_NORMAL",
                                            "BALL_CONDITION_CLEAN", "BALL_CONDITION_PRISTINE"};
  for (int i = 0; i < 4; ++i)
    if (std::strcmp(text, kConditions[i]) == 0) return i;
  return fallback;
}

}  // namespace

LoadScene::LoadScene(const char* gameDir) {
  m_tables.assign(8, TableDesc{});
  m_filled.assign(8, false);
  if (gameDir) {
    m_tablesDir = (fs::path(gameDir) / "art" / "tables").string();
    LoadAllTableData();
  }
}

LoadScene::~LoadScene() {
  // InstallGameServices made this the scene; a scene that goes first never
  // leaves a dangling link behind.
  if (GetTableSceneLink() == this) SetTableSceneLink(nullptr);
  if (g_LoadScene == this) g_LoadScene = nullptr;
}

bool LoadScene::LoadAllTableData() {
  std::error_code ec;
  if (m_tablesDir.empty() || !fs::is_directory(m_tablesDir, ec)) return m_tableCount > 0;
  std::vector<std::string> archives;
  for (const fs::directory_entry& e : fs::directory_iterator(m_tablesDir, ec)) {
    const std::string file = e.path().filename().string();
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".ark") == 0) archives.push_back(file);
  }
  std::sort(archives.begin(), archives.end());
  for (const std::string& archive : archives) {
    const std::string title = archive.substr(0, archive.size() - 4);
    if (GetTableIndex(title.c_str()) >= 0) continue;
    if (!ReadTableDataFile(m_tablesDir, archive))
      TableLog(0, "LoadScene::LoadAllTableData - xml load failed for room %s", archive.c_str());
  }
  return m_tableCount > 0;
}

int32_t LoadScene::SlotFor(const char* name) {
  for (int i = 0; i < 8; ++i)
    if (std::strcmp(name, kBuiltInTables[i]) == 0) return i;
  ++m_extraTables;
  const int32_t slot = m_extraTables + 7;
  if (slot >= static_cast<int32_t>(m_tables.size())) {
    m_tables.resize(m_tables.size() + 8, TableDesc{});
    m_filled.resize(m_tables.size(), false);
  }
  return slot;
}

bool LoadScene::ReadTableDataFile(const std::string& folder, const std::string& archive) {
  const std::string title = archive.substr(0, archive.rfind('.'));
  const std::string xmlName = title + ".xml";
  TableLog(3, "LoadScene::ReadTableDataFile -  %s", xmlName.c_str());
  std::vector<char> text;
  if (!ReadMember(folder, archive, xmlName, &text)) {
    TableLog(0, "*** ERROR - LoadScene::ReadTableDataFile - file %s not found in ark file %s",
             xmlName.c_str(), archive.c_str());
    return false;
  }
  if (!geXmlDepthWithin(text.data())) {
    TableLog(0, "*** ERROR - LoadScene::ReadTableDataFile - element error, file %s, ark %s", xmlName.c_str(),
             archive.c_str());
    return false;
  }
  rapidxml::xml_document<> doc;
  try {
    doc.parse<0>(text.data());
  } catch (const rapidxml::parse_error&) {
    TableLog(0, "*** ERROR - LoadScene::ReadTableDataFile - xml parse failed for table file %s, ark %s",
             xmlName.c_str(), archive.c_str());
    return false;
  }
  rapidxml::xml_node<>* root = doc.first_node();
  if (!root || std::strcmp(root->name(), "RH4TableDesc") != 0) {
    TableLog(0, "*** ERROR - LoadScene::ReadTableDataFile - Not an proper XML table file, file %s, ark %s",
             xmlName.c_str(), archive.c_str());
    return false;
  }
  rapidxml::xml_node<>* data = root->first_node();
  rapidxml::xml_node<>* nameNode = data ? data->first_node() : nullptr;
  if (!data || std::strcmp(data->name(), "TableData") != 0 || !nameNode ||
      std::strcmp(nameNode->name(), "tableName") != 0) {
    TableLog(0, "*** ERROR - LoadScene::ReadTableDataFile - element error, file %s, ark %s", xmlName.c_str(),
             archive.c_str());
    return false;
  }
  const int32_t slot = SlotFor(nameNode->value());
  TableDesc& t = m_tables[slot];
  CopyText(t.name, sizeof(t.name), nameNode->value());
  // The stand-in reads what the table model needs: type, cloth, ball condition.
  t.tableType = -1;
  for (rapidxml::xml_node<>* n = nameNode->next_sibling(); n; n = n->next_sibling()) {
    if (std::strcmp(n->name(), "tableDisplayName") == 0)
      CopyText(t.displayName, sizeof(t.displayName), n->value());
    if (std::strcmp(n->name(), "tableDesc") == 0) CopyText(t.description, sizeof(t.description), n->value());
    if (std::strcmp(n->name(), "tableType") == 0) {
      t.tableType = TableTypeOf(n->value());
      if (t.tableType < 0)
        TableLog(0, "*** ERROR - LoadScene::ReadTableDataFile - Invalid table type = %s, file %s, ark %s",
                 n->value(), xmlName.c_str(), archive.c_str());
    }
    if (std::strcmp(n->name(), "feltType") == 0) t.feltType = FeltTypeOf(n->value());
    if (std::strcmp(n->name(), "ballInfo") == 0)
      if (rapidxml::xml_attribute<>* a = n->first_attribute("condition"))
        t.ballInfo.condition = ConditionOf(a->value(), t.ballInfo.condition);
  }
  if (t.tableType < 0) {
    TableLog(0, "*** ERROR - LoadScene::ReadTableDataFile - element error, file %s, ark %s, code = %d",
             xmlName.c_str(), archive.c_str(), 1);
    return false;
  }
  for (int v = 0; v < kPocketVariantCount; ++v) {
    if (t.tableType == TABLE_BILLIARDS && v != 1) continue;
    const std::string keys = title + "_TableKeys_" + kVariantNames[v] + ".dae";
    std::vector<char> keyText;
    if (!ReadMember(folder, archive, keys, &keyText)) {
      TableLog(0, "*** ERROR - LoadScene::ReadTableDataFile - keys file %s not found in ark file %s",
               keys.c_str(), archive.c_str());
      return false;
    }
    if (!geXmlDepthWithin(keyText.data())) {
      TableLog(0, "*** ERROR - LoadScene::ReadTableDataFile - keys element error, file %s, ark %s, code = %d",
               keys.c_str(), archive.c_str(), 1);
      return false;
    }
    rapidxml::xml_document<> keyDoc;
    try {
      keyDoc.parse<0>(keyText.data());
    } catch (const rapidxml::parse_error&) {
      TableLog(0, "*** ERROR - LoadScene::ReadTableDataFile - xml parse failed for keys file %s",
               keys.c_str());
      return false;
    }
    rapidxml::xml_node<>* keyRoot = keyDoc.first_node();
    if (!keyRoot || std::strcmp(keyRoot->name(), "PhysicsData") != 0) {
      TableLog(0,
               "*** ERROR - LoadScene::ReadTableDataFile - Not an proper XML table key file, file %s, ark %s",
               keys.c_str(), archive.c_str());
      return false;
    }
    rapidxml::xml_node<>* n = keyRoot->first_node();
    for (int i = 0; i < TablePhysicsData::FileFieldCount(t.tableType);
         ++i, n = n ? n->next_sibling() : nullptr) {
      const int field = TablePhysicsData::FileField(t.tableType, i);
      char* end = nullptr;
      const double value = n ? std::strtod(n->value(), &end) : 0.0;
      // A dimension that is not a finite number would reach the engine's geometry.
      if (!n || std::strcmp(n->name(), TablePhysicsData::FieldName(field)) != 0 || end == n->value() ||
          !std::isfinite(value)) {
        TableLog(0,
                 "*** ERROR - LoadScene::ReadTableDataFile - keys element error, file %s, ark %s, code = %d",
                 keys.c_str(), archive.c_str(), 1);
        return false;
      }
      t.physics[v][field] = value;
    }
  }
  if (!m_filled[slot]) ++m_tableCount;
  m_filled[slot] = true;
  return true;
}

int32_t LoadScene::GetTableIndex(const char* name) const {
  if (!name) return -1;
  for (size_t i = 0; i < m_tables.size(); ++i)
    if (m_filled[i] && std::strcmp(m_tables[i].name, name) == 0) return static_cast<int32_t>(i);
  return -1;
}

int32_t LoadScene::GetCurrentTableIndex() const { return GetTableIndex(m_currentSettings.tableName); }

const TableDesc* LoadScene::GetTable(int32_t slot) const {
  if (slot < 0 || slot >= static_cast<int32_t>(m_tables.size()) || !m_filled[slot]) return nullptr;
  return &m_tables[slot];
}

const char* LoadScene::RoomDefaultTable(int32_t room) const {
  // Each built-in room plays on the table of the same slot.
  return room >= 0 && room < 8 ? kBuiltInTables[room] : kBuiltInTables[0];
}

int32_t LoadScene::GetRoomTableType(int32_t room) const {
  const TableDesc* t = GetTable(GetTableIndex(RoomDefaultTable(room)));
  if (!t) {
    TableLog(0, "LoadScene::GetRoomTableType - Whut Whoa - table %s not found", RoomDefaultTable(room));
    return 0;
  }
  return t->tableType;
}

int32_t LoadScene::ResolveTable(int32_t room, int32_t gameType, const TableSettings& requested,
                                TableSettings* out) const {
  *out = requested;
  const GameTableNeed need = m_classifier ? m_classifier(gameType) : NEED_POOL;
  if (!requested.IsDefaultName()) {
    const int32_t slot = GetTableIndex(requested.tableName);
    if (slot < 0) {
      TableLog(0, "LoadScene::LoadTable - Whut Whoa - table not found for name %s", requested.tableName);
      return -1;
    }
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

int32_t LoadScene::LoadTable(int32_t room, const TableSettings& requested) {
  TableSettings resolved;
  const int32_t slot = ResolveTable(room, m_gameType, requested, &resolved);
  if (slot < 0) return 5;
  const TableDesc& t = m_tables[slot];
  const int32_t variant = GetPocketVariant(t.tableType, resolved.tableChoice, resolved.pocketWidth);
  SetBallFriction(t.ballInfo.condition);
  g_TableData.SetBaseTable(t, variant);
  g_TableData.ComputeNewTable(t, variant);
  m_currentSettings = resolved;
  m_currentTable = slot;
  m_tableLoaded = true;
  return 0;
}
