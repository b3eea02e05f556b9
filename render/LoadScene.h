#pragma once
// The keeper of everything that makes up a location: the catalogue of rooms
// and tables found on disk, the choice of the table a game is played on, and
// the loaded location itself (room model, table meshes, pick and marker
// meshes). A room is the archive "<Room>.ark" under art/rooms holding
// "<Room>.xml" and its meshes; a table is "<Table>.ark" under art/tables (or a
// loose folder of that name) holding "<Table>.xml" and its keys files.
#include <cstdint>
#include <string>
#include <vector>

#include "physics/table/TableDesc.h"
#include "physics/table/TableSceneLink.h"
#include "physics/table/TableSettings.h"
#include "render/scene/RoomDesc.h"

class geDisplay;
class geMeshDX;
class geTexture;
class PoolTable;
class Scene;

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
  bool LoadAllRoomData();
  bool ReadRoomDataFile(const std::string& folder, const std::string& archive);
  bool ReloadRoomData();
  bool ReloadTableData();

  // Rooms.
  int32_t GetRoomIndex(const char* name) const;
  const RoomDesc* GetRoom(int32_t slot) const;
  const TableLightDesc* GetRoomLight(int32_t slot) const;
  int32_t GetRoomCount() const { return m_roomCount; }
  float GetTableSizeRatio(int32_t room, int32_t table) const;
  static float TableTypeSize(int32_t tableType);
  void GetRoomOffset(float out[3], int32_t table, int32_t room) const;
  // The felt colour by the "Table Color" preference (0: the table's own).
  void GetFeltColor(float out[3], const TableDesc* table) const;
  static void FeltColorForPreset(int32_t preset, const TableDesc* table, float out[3]);
  static const char* GetClothName(int32_t feltType);
  geTexture* LoadRoomIcon(int32_t room);
  geTexture* LoadTableIcon(int32_t table);
  bool IsCurrentRoom(const char* name) const;
  const char* GetCurrentRoomName() const { return m_currentRoomName; }
  int32_t GetCurrentRoomIndex() const { return m_currentRoom; }

  // Location. Results: 0 loaded, 1 already loaded, 3 a pick mesh failed, 5 a
  // room, table or ball mesh failed.
  int32_t LoadLocation(const char* roomName, int32_t gameType, int32_t forceReload,
                       const TableSettings* requested);
  int32_t IsLoaded(const char* roomName, int32_t gameType, int32_t forceReload,
                   const TableSettings* requested);
  // A game starts in the location already loaded: the table's markings are
  // made again and the room's sounds and music take over from the front end's.
  void RefreshLoaded();
  int32_t LoadRoom(int32_t room, int32_t gameType, const TableSettings* requested);
  int32_t LoadTable(int32_t room, int32_t gameType, const TableSettings* requested, int32_t* outTableIndex);
  int32_t ChangeTable(const TableSettings* requested);
  void ApplyTableColor();
  int32_t ReloadRoomModel();
  void UnloadScene(int32_t releaseFlag);
  int32_t CreatePickMeshes();
  void DeletePickMeshes();
  void HidePickMarkers();
  // Set while the view centre moves over the hand (View Mode with a ball in
  // hand): the table drawing shows the hand's placement box.
  bool tableHighlight = false;
  void SetLightModel(const TableLightDesc& light);
  int RestoreDeviceObjects();
  int InvalidateDeviceObjects();
  int DeleteDeviceObjects();

  // The display the meshes are made for (none: locations cannot be loaded).
  void SetDisplay(geDisplay* display) { m_display = display; }
  geDisplay* GetDisplay() const { return m_display; }
  // Preferences the loader reads (set by the program from its registry).
  struct Preferences {
    int32_t tableColor = 0;       // "Table Color"
    int32_t highResTextures = 1;  // "High Resolution Textures"
    int32_t shadows = 2;          // "Shadows"
    int32_t background = 1;       // "Graphics Background"
    int32_t feltDetail = 1;       // "Graphics Felt Detail"
    float fovDegrees = 40.0f;     // "Graphics FOV" (without a camera)
    int32_t fsaa = 0;             // "FSAA"
  };
  Preferences& Prefs() { return m_prefs; }
  const Preferences& Prefs() const { return m_prefs; }

  // The room's sounds and music (none installed: silent rooms). what: 1 load
  // and play the room's music, 0 unload.
  using RoomSoundHook = void (*)(int32_t room, int32_t what);
  void SetRoomSoundHook(RoomSoundHook hook) { m_soundHook = hook; }

  float GetModelScale() const { return m_modelScale; }
  PoolTable* GetTableMesh() const { return m_tableMesh; }
  Scene* GetRoomModel() const { return m_roomModel; }
  geMeshDX* GetViewMarker() const { return m_viewMarker; }
  geMeshDX* GetBallPick() const { return m_ballPick; }
  geMeshDX* GetPocketPick() const { return m_pocketPick; }
  const TableSettings& GetCurrentSettings() const { return m_currentSettings; }
  int32_t GetLightCount() const { return m_lightCount; }
  int32_t GetShadowLightCount() const { return m_shadowLightCount; }
  const float (*GetLightPositions() const)[3] { return m_lightPos; }
  const float (*GetShadowLightPositions() const)[3] { return m_shadowLightPos; }
  const float (*GetLightPositions4() const)[4] { return m_lightPos4; }

  // Slot of the table named exactly name, or -1. Names from saved records are only
  // ever matched here, never used to build a path.
  int32_t GetTableIndex(const char* name) const;
  int32_t GetCurrentTableIndex() const;
  int32_t ResolveTable(int32_t room, int32_t gameType, const TableSettings& requested,
                       TableSettings* out) const;
  static int32_t GetPocketVariant(int32_t tableType, int32_t tableChoice, int32_t pocketWidth);
  int32_t GetRoomTableType(int32_t room) const;
  bool IsTableLoaded() const { return m_tableLoaded; }

  const TableDesc* GetTable(int32_t slot) const;
  int32_t GetTableCount() const { return m_tableCount; }

  // The game type the table choice is made for (the match record's, once it exists).
  void SetGameType(int32_t gameType) { m_gameType = gameType; }
  void SetGameTypeClassifier(GameTypeClassifier classifier) { m_classifier = classifier; }

  // Makes the resolved table current: table data and engine model for its
  // variant (no meshes: the table side alone, for headless use).
  int32_t LoadTable(int32_t room, const TableSettings& requested);

  // TableSceneLink
  int32_t ResolveTableForGame(int32_t room, const TableSettings& in, TableSettings* out) override;
  const TableDesc* GetTableDesc(int32_t slot) const override { return GetTable(slot); }
  void ChangePockets() override;

  static const char* const kBuiltInTables[8];
  static const char* const kBuiltInRooms[8];
  static const char* const kVariantNames[kPocketVariantCount];

 private:
  int32_t SlotFor(const char* name);
  const char* RoomDefaultTable(int32_t room) const;

  int32_t RoomSlotFor(const char* name);
  bool LoadTableMeshes(int32_t room, int32_t gameType, const TableSettings* requested, int32_t* outTable);
  void BuildTableObjects(int32_t table, const TableSettings& settings);
  void DeleteTableObjects();
  bool LoadRoomModel(int32_t room, float scale);
  // Hands the table light, the room's lights and its cube maps to the ball shaders.
  void ShareLightWithBalls() const;

  std::string m_gameDir;
  std::string m_roomsDir;
  std::string m_tablesDir;
  std::vector<RoomDesc> m_rooms;
  std::vector<TableLightDesc> m_roomLights;
  std::vector<bool> m_roomFilled;
  int32_t m_roomCount = 0;
  int32_t m_extraRooms = 0;
  int32_t m_currentRoom = -1;
  char m_currentRoomName[32] = {};
  float m_modelScale = 0.8888889f;
  geDisplay* m_display = nullptr;
  geMeshDX* m_viewMarker = nullptr;
  geMeshDX* m_ballPick = nullptr;
  geMeshDX* m_pocketPick = nullptr;
  PoolTable* m_tableMesh = nullptr;
  Scene* m_roomModel = nullptr;
  Preferences m_prefs;
  RoomSoundHook m_soundHook = nullptr;
  float m_lightPos[8][3] = {};
  float m_shadowLightPos[3][3] = {};
  int32_t m_lightCount = 0;
  int32_t m_shadowLightCount = 0;
  float m_lightPos4[8][4] = {};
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

// Room names of the ids stored by match records before format version 37.
const char* GetRoomName(int32_t legacyId);
