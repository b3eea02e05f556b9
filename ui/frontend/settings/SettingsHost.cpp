/*
 * Supplies the fallback answers for the settings services and keeps the one pointer through which
 * the pages reach them. Preferences and game time pass on to FEHost, and mouse calibration opens
 * the front end's own dialog. The remaining calls either log once that they are not wired or
 * quietly return an empty result. StHost hands out whichever host is current, so a program's own
 * host must be installed before a page needs a service the base lacks.
 */
#include "ui/frontend/settings/SettingsHost.h"

#include <set>
#include <string>

#include "engine/log/LinkRegistry.h"
#include "engine/log/geMessageLogger.h"
#include "ui/frontend/FrontEndHost.h"
#include "ui/frontend/gwMouseSet.h"
#include "ui/toolkit/uiDlgMan.h"

// The static set is shared by all hosts, and insert reports true only for a name it does not hold
// yet, so repeated calls log one line. The name becomes a std::string and must not be null.
void SettingsHost::NotAvailable(const char* what) {
  static std::set<std::string> logged;
  if (logged.insert(what).second)
    geLogPrintf(g_MessageLogger, 0, 1, "SettingsHost::%s - not wired: the host's default answered", what);
}

int SettingsHost::GetPref(int slot) { return FEHost().GetPref(slot); }
void SettingsHost::SetPref(int slot, int value) { FEHost().SetPref(slot, value); }
void SettingsHost::RequestInGameMenuClose() { NotAvailable("RequestInGameMenuClose"); }
double SettingsHost::GameSeconds() { return FEHost().GameSeconds(); }
void SettingsHost::SetCameraSpeed(int) { NotAvailable("SetCameraSpeed"); }
void SettingsHost::SetCameraFov(float) { NotAvailable("SetCameraFov"); }
void SettingsHost::SetupViewFov() { NotAvailable("SetupViewFov"); }
bool SettingsHost::GetCameraFrame(float*, float*) {
  NotAvailable("GetCameraFrame");
  return false;
}
// Count 0 with index -1 leaves the Graphics page's mode list empty, and its Apply then requests no
// mode.
int SettingsHost::GetVideoModeList(char (*)[64], int, int*, int* count) {
  NotAvailable("GetVideoModeList");
  if (count) *count = 0;
  return -1;
}
int SettingsHost::GetMultiSampleTypes(uint32_t* out, int maximum) {
  // Single sampling is always there.
  if (out && maximum > 0) out[0] = 0;
  // The count stays 1 even when nothing could be written to out.
  return 1;
}
void SettingsHost::SetGamma(int) { NotAvailable("SetGamma"); }
void SettingsHost::ResetDevice(int) { NotAvailable("ResetDevice"); }
void SettingsHost::RequestVideoMode(int) { NotAvailable("RequestVideoMode"); }
void SettingsHost::SetVSync(int) { NotAvailable("SetVSync"); }
void SettingsHost::SetFramePeriod(float) { NotAvailable("SetFramePeriod"); }
void SettingsHost::RunGraphicsPerformanceTest() { NotAvailable("RunGraphicsPerformanceTest"); }
void SettingsHost::SetEffectsVolume(int) { NotAvailable("SetEffectsVolume"); }
void SettingsHost::SetMusicVolume(int) { NotAvailable("SetMusicVolume"); }
void SettingsHost::PlayEffectSound(int, int, const float*) { NotAvailable("PlayEffectSound"); }
SettingsKeyCommand SettingsHost::KeyCommand(int) { return {}; }
void SettingsHost::LoadEditKeys(bool) { NotAvailable("LoadEditKeys"); }
void SettingsHost::SetKeys() { NotAvailable("SetKeys"); }
int SettingsHost::FindDuplicateKey() { return -1; }
const char* SettingsHost::KeyString(uint16_t) { return ""; }
bool SettingsHost::OpenMouseCalibration(uiDlg* page) {
  // The front end's own calibration; the page hears 1037 when values are stored.
  uiDlgMan* manager = page && page->m_manager ? page->m_manager : g_DlgMan;
  return gwMouseSet::Open(manager, page ? page->GetDisplay() : nullptr, page);
}

namespace {
SettingsHost g_baseHost;
SettingsHost* g_host = &g_baseHost;
// Entered at load: the run-time check sees the link whether or not it is installed.
[[maybe_unused]] const bool g_entered =
    LinkRegistry::Add({&typeid(SettingsHost), nullptr,
                       []() -> const void* { return g_host == &g_baseHost ? nullptr : g_host; }});
}  // namespace

SettingsHost& StHost() { return *g_host; }
// Only the pointer is kept and nothing here deletes it, so the host must outlive its use.
void SetSettingsHost(SettingsHost* host) { g_host = host ? host : &g_baseHost; }
