#include "render/scene/SceneMatchLink.h"

#include "render/LoadScene.h"
#include "render/scene/BallRendererLink.h"

bool SceneMatchLink::IsTableLoaded() { return g_LoadScene && g_LoadScene->GetTableMesh() != nullptr; }

double SceneMatchLink::MaxViewDistance() {
  const RoomDesc* room = g_LoadScene ? g_LoadScene->GetRoom(g_LoadScene->GetCurrentRoomIndex()) : nullptr;
  return room && room->zoomLimit > 0.0f ? room->zoomLimit : 300.0;
}

// The scene draws no table highlight of its own; the pick meshes are hidden instead.
void SceneMatchLink::ClearTableHighlight() {
  if (g_LoadScene) g_LoadScene->HidePickMarkers();
}

void SceneMatchLink::SetCueBallSwap(bool swap) { GetBallRendererLink().SetCueBallSwap(swap ? 1 : 0); }
