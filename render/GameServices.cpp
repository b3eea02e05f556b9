#include "render/GameServices.h"

#include "engine/display/geDisplayD3D.h"
#include "engine/log/geMessageLogger.h"
#include "physics/table/TableLog.h"
#include "physics/table/TableSceneLink.h"
#include "render/LoadScene.h"
#include "render/SceneServices.h"

namespace {

// The table model's records go to the log file only.
void LogToMessageLog(int level, const char* text) { geLogPrintf(g_MessageLogger, 1, level, "%s", text); }

bool g_sinkInstalled = false;

}  // namespace

void InstallGameServices(const GameServices& services) {
  g_MessageLogger = services.logger;
  g_sinkInstalled = services.logger != nullptr;
  if (g_sinkInstalled) SetTableLogSink(LogToMessageLog);
  g_LoadScene = services.scene;
  SetTableSceneLink(services.scene);
  // A loader made after the renderer draws on the renderer's display.
  if (services.scene && !services.scene->GetDisplay() && SceneRendererDisplay())
    services.scene->SetDisplay(SceneRendererDisplay());
}

void RemoveGameServices() {
  SetTableSceneLink(nullptr);
  g_LoadScene = nullptr;
  if (g_sinkInstalled) SetTableLogSink(nullptr);
  g_sinkInstalled = false;
  g_MessageLogger = nullptr;
}
