#pragma once
// The scene loader's table side: the catalogue of tables found on disk, the choice
// of the table a game is played on, and the pocket variant. Rooms, meshes and
// drawing join it with the rendering of the scene. A table is the archive
// "<Table>.ark" under art/tables (or a loose folder of that name) holding
// "<Table>.xml" and its keys files.
#include <cstdint>
#include <string>
#include <vector>

#include "physics/table/TableDesc.h"
#include "physics/table/TableSceneLink.h"
#include "physics/table/TableSettings.h"

class LoadScene : public TableSceneLink {
public:
  // What a game type needs of its table.
  enum GameTableNeed { NEED_POOL = 0, NEED_PUB, NEED_CAROM, NEED_SNOOKER_TABLE, NEED_ANY };
  using GameTypeClassifier = GameTableNeed (*)(int32_t gameType);

  // Reads the table catalogue from <gameDir>/art/tables (none when gameDir is null).
  explicit LoadScene(const char* gameDir = nullptr);
  ~LoadScene() override;
  LoadScene(const LoadScene&) = delete;
  LoadScene& operator=(const LoadScene&) = delete;

  bool LoadAllTableData();
  bool ReadTableDataFile(const std::string& folder, const std::string& archive);

  // Slot of the table named exactly name, or -1. Names from saved records are only
  // ever matched here, never used to build a path.
  int32_t GetTableIndex(const char* name) const;
  int32_t GetCurrentTableIndex() const;
  int32_t ResolveTable(int32_t room, int32_t gameType, const TableSettings& requested, TableSettings* out) const;
  static int32_t GetPocketVariant(int32_t tableType, int32_t tableChoice, int32_t pocketWidth);
  int32_t GetRoomTableType(int32_t room) const;
  bool IsLoaded() const { return m_tableLoaded; }

  const TableDesc* GetTable(int32_t slot) const;
  int32_t GetTableCount() const { return m_tableCount; }

  // The game type the table choice is made for (the match record's, once it exists).
  void SetGameType(int32_t gameType) { m_gameType = gameType; }
  void SetGameTypeClassifier(GameTypeClassifier classifier) { m_classifier = classifier; }

  // Makes the resolved table current: table data and engine model for its variant.
  int32_t LoadTable(int32_t room, const TableSettings& requested);

  // TableSceneLink
  int32_t ResolveTableForGame(int32_t room, const TableSettings& in, TableSettings* out) override;
  const TableDesc* GetTableDesc(int32_t slot) const override { return GetTable(slot); }

  static const char* const kBuiltInTables[8];
  static const char* const kVariantNames[kPocketVariantCount];

private:
  int32_t SlotFor(const char* name);
  const char* RoomDefaultTable(int32_t room) const;

  std::string m_tablesDir;
  std::vector<TableDesc> m_tables;  // slots; the first eight are the built-in names
  std::vector<bool> m_filled;
  int32_t m_tableCount = 0;
  int32_t m_extraTables = 0;
  int32_t m_currentTable = -1;
  TableSettings m_currentSettings;
  int32_t m_gameType = 0;
  GameTypeClassifier m_classifier = nullptr;
  bool m_tableLoaded = false;
};

// The one scene loader, or null before the scene is set up (InstallGameServices
// in render/GameServices.h installs it).
extern LoadScene* g_LoadScene;
