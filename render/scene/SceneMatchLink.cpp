#include "render/scene/SceneMatchLink.h"

#include "engine/math/Matrix44.h"
#include "engine/mesh/geMeshDX.h"
#include "physics/table/TableData.h"
#include "render/LoadScene.h"
#include "render/scene/BallRendererLink.h"
#include "render/scene/Scene.h"

namespace {
SceneMatchLink::Picker g_picker = nullptr;
}  // namespace

bool SceneMatchLink::IsTableLoaded() { return g_LoadScene && g_LoadScene->GetTableMesh() != nullptr; }

double SceneMatchLink::MaxViewDistance() {
  const RoomDesc* room = g_LoadScene ? g_LoadScene->GetRoom(g_LoadScene->GetCurrentRoomIndex()) : nullptr;
  return room && room->zoomLimit > 0.0f ? room->zoomLimit : 300.0;
}

// The hand's placement box goes with the highlight; the pick meshes are hidden too.
void SceneMatchLink::ClearTableHighlight() {
  if (!g_LoadScene) return;
  g_LoadScene->tableHighlight = false;
  g_LoadScene->HidePickMarkers();
}

void SceneMatchLink::SetCueBallSwap(bool swap) { GetBallRendererLink().SetCueBallSwap(swap ? 1 : 0); }

void SceneMatchLink::SetPicker(Picker picker) { g_picker = picker; }

int SceneMatchLink::PickBallOrPocket(int x, int y) {
  Matrix44 view;
  return g_picker && IsTableLoaded() && LastSceneView(&view) ? g_picker(view, x, y) : -1;
}

void SceneMatchLink::ShowPickMarker(int kind, bool show, double x, double z) {
  if (!g_LoadScene) return;
  geMeshDX* marker = kind == 0 ? g_LoadScene->GetBallPick() : g_LoadScene->GetPocketPick();
  if (!marker) return;
  if (show) {
    // The marker rings lie flat at the ball centres' height: moved to the
    // point in the scene meshes' frame (x, z, height), as the sight marks are.
    geMatrix43 at = geMatrix43::Identity();
    at.m[3][0] = (float)x;
    at.m[3][1] = (float)z;
    at.m[3][2] = 0.0f;
    marker->SetTransform(at);
    marker->m_useMeshTransform = true;
  }
  marker->m_visible = show;
}

// The pocket's point in the table plane, where picks find it.
bool SceneMatchLink::PocketAimPoint(int pocket, double* x, double* z) {
  if (!IsTableLoaded() || !g_TableData.hasPockets || pocket < 0 || pocket > 5) return false;
  *x = g_TableData.pocketCenters[pocket].x;
  *z = g_TableData.pocketCenters[pocket].z;
  return true;
}
