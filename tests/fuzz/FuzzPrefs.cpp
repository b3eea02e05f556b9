// The preferences store's key file (preferences and key bindings) and what the
// start makes of it: every value read by its type and range, the window's two
// rectangles, the stored key map put onto the command table, and everything
// written back as the close writes it.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Registry.h"
#include "app/ShellServices.h"
#include "app/UserPrefs.h"
#include "app/WinMain.h"
#include "app/keys/KeymapStore.h"
#include "platform/registry/rhRegistryKey.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/TestSupport.h"

namespace {
void Quiet(const char*) {}
// The boxes a damaged store raises are answered "No" here, never shown.
int NoBox(rhWindow*, const char*, const char*, uint32_t) { return RH_IDNO; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool once = [] {
    setenv("XDG_CONFIG_HOME", (rhfuzz::ScratchDir() / "config").c_str(), 1);
    rhRegistryKey::SetLogHook(Quiet);
    SetSystemMessageBoxFunction(NoBox);
    if (rhfuzz::SeedDir()) {  // the store as the close writes it, defaults and a changed key
      for (int round = 0; round < 2; ++round) {
        ResetRegistryRunState();
        ResetPreferences();
        ReadPreferencesFromRegistry(nullptr);
        if (round == 1) g_VideoSettings.windowRect = PrefRect{40, 30, 1320, 1000};
        KM_StoreKeys();
        WritePreferencesToRegistry();
        const std::string text = rhtest::ReadWholeFile(rhRegistryKey::FileOfKey(kProgramRegistryKey));
        rhfuzz::WriteSeed(round ? "changed" : "defaults", text.data(), text.size());
      }
      delete g_UserPrefs;
      g_UserPrefs = nullptr;
    }
    return true;
  }();
  (void)once;
  rhfuzz::ClearScratch();
  rhfuzz::WriteInput("config/Brennick/Rackhall 4/Current Version", data, size);
  ResetRegistryRunState();
  ResetPreferences();
  if (ReadPreferencesFromRegistry(nullptr)) {
    const PrefRect window = StartupWindowRect(g_VideoSettings.windowRect);
    const PrefRect client = StartupClientRect(g_VideoSettings.windowRect, g_VideoSettings.clientRect);
    if (window.Width() <= 0 || client.Width() <= 0 || client.Height() <= 0) std::abort();
    KM_LoadStoredKeys();
    KM_StoreKeys();
    WritePreferencesToRegistry();
  }
  delete g_UserPrefs;
  g_UserPrefs = nullptr;
  return 0;
}
