#include "app/keys/MatchServices.h"

#include "app/keys/ViewControlLink.h"
#include "engine/log/geMessageLogger.h"
#include "match/links/CameraLink.h"
#include "match/links/SceneLink.h"

namespace {
MatchServices g_base;
MatchServices* g_tests = &g_base;
}  // namespace

MatchServices* GetMatchServices() { return g_tests; }
void SetMatchServices(MatchServices* tests) { g_tests = tests ? tests : &g_base; }

void ViewControlLink::PushView(int kind) {
  (void)kind;
  links::Camera().SaveView();
  temporary = true;
}

void ViewControlLink::PopView(int flag) {
  (void)flag;
  if (temporary) links::Camera().RestoreView();
  temporary = false;
}

bool ViewControlLink::IsLocationLoaded() { return links::Scene().IsTableLoaded(); }

bool MatchServices::LoadGameState(const uint8_t* buffer, int size) {
  (void)buffer;
  geLogPrintf(g_MessageLogger, 0, 0, "LoadGameState - %d bytes: saved games are not available in this build",
              size);
  return false;
}
