// Loading, replacing and unloading the location: room model, table meshes,
// table graphics, pocket points, cue obstacles and pick meshes.
#include <cstring>
#include <string>
#include <vector>

#include "engine/display/geDisplay.h"
#include "engine/mesh/geMeshDX.h"
#include "match/cues/CueIntersect.h"
#include "match/cues/CueManager.h"
#include "physics/table/TableData.h"
#include "physics/table/TableLog.h"
#include "physics/table/TableParameters.h"
#include "render/LoadScene.h"
#include "render/balls/BallD3D.h"
#include "render/camera/Camera.h"
#include "render/scene/BallRendererLink.h"
#include "render/scene/MeshFactory.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneLighting.h"
#include "render/table/PocketData.h"
#include "render/table/PoolTable.h"
#include "render/table/TableGraphics.h"

namespace {

// The result names archive members: a room called "Hawg Pen" has its mesh under "HawgPen.dae",
// while its archive keeps the blank as "Hawg Pen.ark". A null pointer gives an empty string.
std::string NoBlanks(const char* s) {
  std::string out;
  for (const char* p = s; p && *p; ++p)
    if (*p != ' ') out += *p;
  return out;
}

}  // namespace

// The member name is built without blanks and the archive name with them. Null comes back for a
// slot without a room or when no display is set.
geTexture* LoadScene::LoadRoomIcon(int32_t room) {
  const RoomDesc* r = GetRoom(room);
  if (!r || !m_display) return nullptr;
  const std::string icon = NoBlanks(r->name) + "_Icon.tga";
  return m_display->LoadTexture(icon.c_str(), "art/rooms", (std::string(r->name) + ".ark").c_str(), 0, false,
                                false);
}

// Unlike the room icon, the table icon's member name keeps the blanks of the table name.
geTexture* LoadScene::LoadTableIcon(int32_t table) {
  const TableDesc* t = GetTable(table);
  if (!t || !m_display) return nullptr;
  const std::string icon = std::string(t->name) + "_Table_Icon.tga";
  return m_display->LoadTexture(icon.c_str(), "art/tables", (std::string(t->name) + ".ark").c_str(), 0, false,
                                false);
}

// Answers 1 only when the room model exists, no reload is forced, the room is the current one and
// any requested table matches. A yes is more than an answer: it also runs RefreshLoaded, so the
// markings and the room's sound are renewed here.
int32_t LoadScene::IsLoaded(const char* roomName, int32_t gameType, int32_t forceReload,
                            const TableSettings* requested) {
  if (!m_roomModel || !roomName || forceReload != 0 || !IsCurrentRoom(roomName)) return 0;
  // The table model's settings once a game applied them; before that the ones this load resolved.
  TableSettings model;
  GetCurrentTableSettings(&model);
  // The fetched settings replace the loader's own only if their table name is in the catalogue;
  // otherwise the ones LoadTable stored stay in force for the comparison below.
  if (GetTableIndex(model.tableName) >= 0) m_currentSettings = model;
  if (requested) {
    TableSettings resolved;
    // The request goes through the same resolution as in LoadTable, so the slots are compared
    // rather than the requested name. Choice and pocket width are compared as requested, not as
    // resolved.
    const int32_t slot = ResolveTable(m_currentRoom, gameType, *requested, &resolved);
    if (!IsCurrentRoom(roomName) || requested->tableChoice != m_currentSettings.tableChoice ||
        GetCurrentTableIndex() != slot || requested->pocketWidth != m_currentSettings.pocketWidth)
      return 0;
  }
  RefreshLoaded();
  return 1;
}

void LoadScene::RefreshLoaded() {
  if (!m_roomModel) return;
  if (g_TableGraphics) g_TableGraphics->Invalidate();
  if (m_soundHook) m_soundHook(m_currentRoom, 1);
  TableLog(2, "Scene already loaded");
}

// Runs in a fixed order: old scene out, sound, ball mesh, table and room, ball info, pick meshes,
// camera limit, ball lighting. The first step that fails ends the load with its result code.
int32_t LoadScene::LoadLocation(const char* roomName, int32_t gameType, int32_t forceReload,
                                const TableSettings* requested) {
  if (IsLoaded(roomName, gameType, forceReload, requested) == 1) return 1;
  int32_t room = GetRoomIndex(roomName);
  if (room >= 0)
    std::snprintf(m_currentRoomName, sizeof m_currentRoomName, "%s", roomName);
  else
    room = 0;
  // Must come before the sound hook: UnloadScene unloads the sounds of the old room through
  // m_currentRoom, and then the new room's music starts.
  UnloadScene(0);
  if (m_soundHook) m_soundHook(room, 1);
  BallRendererLink& balls = GetBallRendererLink();
  if (!balls.CreateBallMesh()) return 5;
  const int32_t r = LoadRoom(room, gameType, requested);
  if (r != 0) return r;
  // LoadRoom has made m_currentTable the resolved table by now, so the balls take their look from
  // the table really loaded, which need not be the one named in the request.
  const TableDesc* t = GetTable(m_currentTable);
  if (t && !balls.SetBallInfo(t->ballInfo)) return 5;
  // The pick meshes are scaled by m_modelScale, which LoadTable sets from the table's balls, so
  // they cannot be made earlier. When one fails, CreatePickMeshes has already unloaded the scene.
  const int32_t picks = CreatePickMeshes();
  if (picks != 0) return picks;
  if (g_Camera && GetRoom(room)) g_Camera->ClampDistances(GetRoom(room)->zoomLimit);
  ShareLightWithBalls();
  return 0;
}

// Called again whenever the table mesh, the room model or the device objects have been renewed,
// because the ball shaders are handed pointers to maps that the room model supplies.
void LoadScene::ShareLightWithBalls() const {
  if (m_tableMesh)
    BallD3D::SetTableLight(m_tableMesh->Light(), (float)g_TableData.tableLength,
                           scenelighting::SpecularScale());
  BallD3D::SetRoomLights(m_lightPos4, m_lightCount);
  if (m_roomModel) {
    // With a ball cube map present and shaders that read the combined map, the separate specular
    // map is given up. The callback runs this method again once separate maps are wanted; it goes
    // through g_LoadScene because a lambda without captures has no object.
    if (m_roomModel->GetBallCubeMap() && BallD3D::ReadsCombinedMap()) {
      BallD3D::SetSeparateMapsWanted([] {
        if (g_LoadScene) g_LoadScene->ShareLightWithBalls();
      });
      m_roomModel->ReleaseSpecularCubeMap();
    } else
      m_roomModel->MakeSpecularCubeMap();
  }
  // The pointers are fetched only after the specular map was released or made, so the shaders get
  // the present state. Without a room model all three are null.
  BallD3D::SetRoomCubeMaps(m_roomModel ? m_roomModel->GetSceneCubeMap() : nullptr,
                           m_roomModel ? m_roomModel->GetSpecularCubeMap() : nullptr,
                           m_roomModel ? m_roomModel->GetBallCubeMap() : nullptr);
}

// Overwrites m_roomModel without deleting it, so callers must have freed the old model first. The
// table must already be chosen, as its ball shininess goes into the model; without a table it is
// 0.
bool LoadScene::LoadRoomModel(int32_t room, float scale) {
  const RoomDesc* r = GetRoom(room);
  const TableLightDesc* light = GetRoomLight(room);
  const TableDesc* t = GetTable(m_currentTable);
  if (!r || !light || !m_display) return false;
  m_roomModel = new Scene(m_display, r->brightness, r->contrast);
  const std::string base = NoBlanks(r->name);
  const std::string mesh = base + ".dae", spec = base + "_Spec.dae", lamp = base + "_Tablelight.dae";
  const std::string archive = std::string(r->name) + ".ark";
  if (!m_roomModel->Load(mesh.c_str(), lamp.c_str(), spec.c_str(), archive.c_str(), scale,
                         t ? t->ballInfo.shinyness : 0.0f, light->envBlendBallScale)) {
    // A half-loaded model must not remain, since a non-null m_roomModel is what the other methods
    // take as a loaded scene.
    delete m_roomModel;
    m_roomModel = nullptr;
    return false;
  }
  return true;
}

// The table is loaded before the room because it sets m_modelScale and m_currentTable, which the
// room model needs. The texture shift holds for this load alone and is put back to 0 on each way
// out.
int32_t LoadScene::LoadRoom(int32_t room, int32_t gameType, const TableSettings* requested) {
  if (m_prefs.highResTextures == 0 && m_display) m_display->SetTextureShift(1);
  int32_t table = -1;
  if (LoadTable(room, gameType, requested, &table) != 0) {
    if (m_display) m_display->SetTextureShift(0);
    return 5;
  }
  // Works on a copy, so the factors below enlarge the room model and leave the table and pick
  // meshes alone. A snooker table in "Pit Stop" at 0.8888889 gives a room scale of about 1.111.
  float scale = m_modelScale;
  const TableDesc* t = GetTable(table);
  if (t && t->tableType == TABLE_SNOOKER) {
    if (IsCurrentRoom("Pit Stop"))
      scale *= 1.25f;
    else if (IsCurrentRoom("Garage"))
      scale *= 1.1f;
    else if (IsCurrentRoom("Hawg Pen"))
      scale *= 1.05f;
  }
  if (const TableLightDesc* light = GetRoomLight(room)) SetLightModel(*light);
  if (!LoadRoomModel(room, scale)) {
    if (m_display) m_display->SetTextureShift(0);
    return 5;
  }
  // Set once the model is loaded; after a failure above, m_currentRoom keeps its earlier value.
  m_currentRoom = room;
  BuildTableObjects(table, m_currentSettings);
  m_roomModel->PlaceOnFloor();
  if (m_display) m_display->SetTextureShift(0);
  return 0;
}

// Makes what is derived from a loaded table, in order of need: graphics, table data, polygons,
// pocket points, cue faces. One variant number selects the graphics, the table data and the
// physics block, so all three agree.
void LoadScene::BuildTableObjects(int32_t table, const TableSettings& settings) {
  const TableDesc* t = GetTable(table);
  if (!t) return;
  const int32_t variant = GetPocketVariant(t->tableType, settings.tableChoice, settings.pocketWidth);
  CreateTableGraphics(*t, variant);
  g_TableData.ComputeNewTable(*t, variant);
  g_TableGraphics->CollectPolys(t->tableType);
  g_TableGraphics->Initialize();
  delete g_PocketData;
  g_PocketData = new PocketData();
  // Needs the graphics created and initialized above as well as the table mesh, which is why the
  // pocket data is replaced this late.
  g_PocketData->AddPocketPoints(m_tableMesh, g_TableGraphics, t->physics[variant]);
  if (m_tableMesh) {
    std::vector<CueFace> faces;
    BuildCueFaces(*m_tableMesh, *g_TableGraphics, &faces);
    CueIntersect::Build(faces.data(), (int)faces.size());
  }
}

// Resolves the request, builds the lit table mesh and sets up ball friction and table data.
// Current settings and slot are stored only after the mesh files have loaded.
int32_t LoadScene::LoadTable(int32_t room, int32_t gameType, const TableSettings* requested,
                             int32_t* outTable) {
  if (!requested) {
    TableLog(0, "LoadScene::LoadTable - Whut Whoa - table info is NULL");
    return 5;
  }
  TableSettings resolved;
  const int32_t slot = ResolveTable(room, gameType, *requested, &resolved);
  if (slot < 0) return 5;
  const TableDesc& t = m_tables[slot];
  // A table without a positive ball scale gets the same default that m_modelScale starts with.
  m_modelScale = t.ballInfo.modelScale > 0.0f ? t.ballInfo.modelScale : 0.8888889f;
  // A copy, so the attenuation change below does not reach the catalogue. The index is clamped:
  // room -1 takes the light of slot 0.
  TableLightDesc light = m_roomLights[(size_t)std::max(0, std::min(room, (int32_t)m_roomLights.size() - 1))];
  float ratio = GetTableSizeRatio(room, slot);
  // From a ratio of 1.2 upwards the two middle attenuation terms shrink. A ratio of 1.25 gives 1 /
  // 2.5 = 0.4; in "Hawg Pen" it becomes 6.25 first and gives 0.08, or 62.5 and 0.008 with a
  // snooker table.
  if (ratio >= 1.2f) {
    ratio *= IsCurrentRoom("Hawg Pen") ? (t.tableType == TABLE_SNOOKER ? 50.0f : 5.0f) : 1.0f;
    const float scale = 1.0f / (2.0f * ratio);
    TableLog(0, "Attenuation scale = %f", scale);
    light.attenuation[1] *= scale;
    light.attenuation[2] *= scale;
  }
  float bottom[3];
  // The brightness offset of the table's bottom is the sum of the value for this room and table
  // pairing and the table's own value.
  GetRoomOffset(bottom, slot, room);
  for (int i = 0; i < 3; ++i) bottom[i] += t.bottomBrightness[i];
  float felt[3];
  GetFeltColor(felt, &t);
  delete m_tableMesh;
  m_tableMesh = new PoolTable(m_display, light, felt, t.feltDetailAlpha);
  const int32_t variant = GetPocketVariant(t.tableType, resolved.tableChoice, resolved.pocketWidth);
  const std::string name = NoBlanks(t.name);
  // Top and bed exist once per pocket variant, the bottom once per table, so only the first two
  // names carry the variant.
  const std::string top = name + "_TableTop_" + kVariantNames[variant] + ".dae";
  const std::string bottomFile = name + "_TableBottom.dae";
  const std::string bed = name + "_TableBed_" + kVariantNames[variant] + ".dae";
  const std::string archive = std::string(t.name) + ".ark";
  TableLog(3, "Loading Table %s", top.c_str());
  SetBallFriction(t.ballInfo.condition);
  g_TableData.SetBaseTable(t, variant);
  g_TableData.ComputeNewTable(t, variant);
  if (!m_tableMesh->Load(top.c_str(), bottomFile.c_str(), bed.c_str(), archive.c_str(), m_modelScale,
                         t.bottomContrast, bottom)) {
    const RoomDesc* r = GetRoom(room);
    TableLog(0, "Can't load table for %s", r ? r->name : "");
    return 5;
  }
  // Committed after the mesh load, so a failed one leaves the previous settings and slot in place.
  m_currentSettings = resolved;
  m_currentTable = slot;
  m_tableLoaded = true;
  if (outTable) *outTable = slot;
  return 0;
}

// The cue faces go first, as they were built from the table mesh and graphics deleted here. Each
// pointer is set to null, so a second call finds nothing to free.
void LoadScene::DeleteTableObjects() {
  CueIntersect::Release();
  if (m_tableMesh) m_tableMesh->InvalidateDeviceObjects();
  delete m_tableMesh;
  m_tableMesh = nullptr;
  delete g_PocketData;
  g_PocketData = nullptr;
  delete g_TableGraphics;
  g_TableGraphics = nullptr;
}

// Swaps the table while the room model stays. The old table objects are gone before the new load
// starts, so a result of 5 leaves no old table to return to.
int32_t LoadScene::ChangeTable(const TableSettings* requested) {
  DeleteTableObjects();
  int32_t table = -1;
  if (LoadTable(m_currentRoom, m_gameType, requested, &table) != 0) return 5;
  BuildTableObjects(table, m_currentSettings);
  return 0;
}

// The felt is recoloured in the existing mesh, while the room model is loaded anew. With no room
// loaded, that second step does nothing.
void LoadScene::ApplyTableColor() {
  const TableDesc* t = GetTable(m_currentTable);
  if (m_tableMesh && t) {
    float felt[3];
    GetFeltColor(felt, t);
    m_tableMesh->SetFeltColor(felt);
  }
  ReloadRoomModel();
}

int32_t LoadScene::ReloadRoomModel() {
  if (!m_roomModel) return 0;
  // The ball shaders must let go of the cube maps before the model that supplied them is deleted;
  // ShareLightWithBalls hands over the new ones at the end.
  BallD3D::SetRoomCubeMaps(nullptr, nullptr);
  m_roomModel->InvalidateDeviceObjects();
  delete m_roomModel;
  m_roomModel = nullptr;
  if (m_prefs.highResTextures == 0 && m_display) m_display->SetTextureShift(1);
  if (!LoadRoomModel(m_currentRoom, m_modelScale)) {
    if (m_display) m_display->SetTextureShift(0);
    return 5;
  }
  m_roomModel->PlaceOnFloor();
  if (m_display) m_display->SetTextureShift(0);
  ShareLightWithBalls();
  return 0;
}

void LoadScene::UnloadScene(int32_t releaseFlag) {
  (void)releaseFlag;
  // The room model stands for the whole location: without one the call does nothing, so unloading
  // twice is harmless.
  if (!m_roomModel) return;
  CueIntersect::Release();
  if (g_CueManager) g_CueManager->ReleaseModels();
  DeletePickMeshes();
  BallD3D::SetRoomCubeMaps(nullptr, nullptr);
  m_roomModel->InvalidateDeviceObjects();
  delete m_roomModel;
  m_roomModel = nullptr;
  DeleteTableObjects();
  // Has to run before m_currentRoom becomes -1, as the hook needs the number of the room whose
  // sounds are to go.
  if (m_soundHook) m_soundHook(m_currentRoom, 0);
  m_currentRoom = -1;
}

// Fills the three pick members through a table of their addresses. They start hidden. If one
// fails, the whole scene is unloaded, including the picks already made, and the result is 3.
int32_t LoadScene::CreatePickMeshes() {
  MeshFactory factory(m_display);
  // The shared factory is preferred; the local one on this display stands in when none is
  // installed.
  MeshFactory* f = g_MeshFactory ? g_MeshFactory : &factory;
  const char* files[3] = {"ViewMarker.ase", "BallPick.ase", "PocketPick.ase"};
  const char* errors[3] = {"Error creating view marker", "Error creating ball pick",
                           "Error creating pocket pick"};
  geMeshDX** slots[3] = {&m_viewMarker, &m_ballPick, &m_pocketPick};
  for (int i = 0; i < 3; ++i) {
    *slots[i] = f->CreateInstance(files[i], "art/misc", "misc.ark", MeshFactory::kAnyVertexType, 2, 1,
                                  m_modelScale, nullptr);
    if (!*slots[i]) {
      TableLog(0, "%s", errors[i]);
      UnloadScene(0);
      return 3;
    }
    (*slots[i])->m_visible = false;
  }
  return 0;
}

void LoadScene::DeletePickMeshes() {
  // Loops over the addresses of the members, so that they themselves become null and not just a
  // copy.
  for (geMeshDX** m : {&m_viewMarker, &m_ballPick, &m_pocketPick}) {
    delete *m;
    *m = nullptr;
  }
}

void LoadScene::HidePickMarkers() {
  for (geMeshDX* m : {m_viewMarker, m_ballPick, m_pocketPick})
    if (m) m->m_visible = false;
}

void LoadScene::ChangePockets() {
  if (g_PocketData) g_PocketData->ChangePockets();
}

// Ends by sharing the light again, because InvalidateDeviceObjects took the room's cube maps away
// from the ball shaders.
int LoadScene::RestoreDeviceObjects() {
  GetBallRendererLink().RestoreDeviceObjects();
  if (m_tableMesh) m_tableMesh->RestoreDeviceObjects();
  for (geMeshDX* m : {m_viewMarker, m_ballPick, m_pocketPick})
    if (m) m->RestoreDeviceObjects();
  if (m_roomModel) m_roomModel->RestoreDeviceObjects();
  ShareLightWithBalls();
  return 0;
}

int LoadScene::InvalidateDeviceObjects() {
  GetBallRendererLink().InvalidateDeviceObjects();
  // Taken from the shaders before the room model invalidates its device objects, so no map is
  // still in use at that point.
  BallD3D::SetRoomCubeMaps(nullptr, nullptr);
  if (m_roomModel) m_roomModel->InvalidateDeviceObjects();
  if (m_tableMesh) m_tableMesh->InvalidateDeviceObjects();
  for (geMeshDX* m : {m_viewMarker, m_ballPick, m_pocketPick})
    if (m) m->InvalidateDeviceObjects();
  return 0;
}

int LoadScene::DeleteDeviceObjects() {
  GetBallRendererLink().DeleteDeviceObjects();
  if (m_roomModel) m_roomModel->DeleteDeviceObjects();
  if (m_tableMesh) m_tableMesh->DeleteDeviceObjects();
  for (geMeshDX* m : {m_viewMarker, m_ballPick, m_pocketPick})
    if (m) m->InvalidateDeviceObjects();
  return 0;
}
