/*
 * Supplies the default answers of the host services and the pointer through which dialogs reach
 * the current host. FEHost returns whatever g_host points to: the base object at first, then the
 * host given to SetFrontEndHost.
 */
#include "ui/frontend/FrontEndHost.h"

#include <set>
#include <string>

#include "engine/log/LinkRegistry.h"
#include "engine/log/geLinkDefault.h"
#include "engine/log/geMessageLogger.h"

void FrontEndHost::NotAvailable(const char* what) {
  // The set is shared by all hosts and insert reports true only for a new name, so a service asked
  // every frame logs one line. The name must not be null, as it becomes a std::string.
  static std::set<std::string> logged;
  if (logged.insert(what).second)
    geLogPrintf(g_MessageLogger, 0, 1, "FrontEndHost::%s - not wired: the host's default answered", what);
}

double FrontEndHost::GameSeconds() { return 0.0; }
bool FrontEndHost::ShellOpen(const char*) {
  NotAvailable("ShellOpen");
  return false;
}
void FrontEndHost::Quit() { NotAvailable("Quit"); }
void FrontEndHost::QuitWithSpawn(const char*) { NotAvailable("QuitWithSpawn"); }
void FrontEndHost::CheckForNewVersion(int) { NotAvailable("CheckForNewVersion"); }
void FrontEndHost::StartDemo() { NotAvailable("StartDemo"); }
bool FrontEndHost::SocialConnect() {
  LinkNotWired("FrontEndHost", "SocialConnect");
  return false;
}
int FrontEndHost::GetPref(int) {
  NotAvailable("GetPref");
  return 0;
}
void FrontEndHost::SetPref(int, int) { NotAvailable("SetPref"); }
void FrontEndHost::SetCursorPosition(int, int) { NotAvailable("SetCursorPosition"); }
void FrontEndHost::StartRawRecording() { NotAvailable("StartRawRecording"); }

namespace {
FrontEndHost g_baseHost;
// Never null, because SetFrontEndHost replaces null with the base; FEHost can therefore
// dereference it unchecked.
FrontEndHost* g_host = &g_baseHost;
// Entered at load: the run-time check sees the link whether or not it is installed.
[[maybe_unused]] const bool g_entered =
    LinkRegistry::Add({&typeid(FrontEndHost), nullptr,
                       []() -> const void* { return g_host == &g_baseHost ? nullptr : g_host; }});
}  // namespace

FrontEndHost& FEHost() { return *g_host; }
// Only the pointer is kept, so the caller still owns the host and must reset it before destroying
// it.
void SetFrontEndHost(FrontEndHost* host) { g_host = host ? host : &g_baseHost; }
