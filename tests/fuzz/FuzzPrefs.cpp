// The preferences store's key file (preferences and key bindings) and what the
// start makes of it: every value read by its type and range, the window's two
// rectangles, the stored key map put onto the command table, and everything
// written back as the close writes it.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/Registry.h"
#include "app/ShellServices.h"
#include "app/WinMain.h"
#include "app/keys/KeymapStore.h"
#include "engine/prefs/UserPrefs.h"
#include "platform/registry/rhRegistryKey.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/TestSupport.h"

namespace {
void Quiet(const char*) {}

struct Stored {
  uint32_t type = 0;
  std::vector<uint8_t> data;
};

// Each whole line of the input that the store takes when it stands alone,
// by name; names on more than one such line are left out (the last one wins).
std::map<std::string, Stored> GoodLines(const uint8_t* data, size_t size) {
  std::map<std::string, Stored> good;
  std::map<std::string, int> seen;
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t pos = 0;
  for (size_t end; (end = text.find('\n', pos)) != std::string::npos; pos = end + 1) {
    const std::string line = text.substr(pos, end + 1 - pos);
    rhfuzz::WriteInput("config/line", reinterpret_cast<const uint8_t*>(line.data()), line.size());
    rhRegistryKey* k = nullptr;
    if (rhRegistryKey::Open("line", &k) != RH_ERROR_SUCCESS) continue;
    std::string name;
    Stored v;
    // A name holding a NUL byte cannot be asked for by the key's C-string queries.
    if (k->ValueCount() == 1 && k->EnumValue(0, &name, &v.type, &v.data) == RH_ERROR_SUCCESS &&
        name.find('\0') == std::string::npos) {
      if (++seen[name] == 1)
        good[name] = v;
      else
        good.erase(name);
    }
    delete k;
  }
  std::filesystem::remove(rhfuzz::ScratchDir() / "config/line");
  return good;
}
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
  const std::map<std::string, Stored> good = GoodLines(data, size);
  rhfuzz::WriteInput("config/Brennick/Rackhall 4/Current Version", data, size);
  ResetRegistryRunState();
  // No line that parses is lost to another that does not.
  {
    rhRegistryKey* k = nullptr;
    if (rhRegistryKey::Open(kProgramRegistryKey, &k) != RH_ERROR_SUCCESS) std::abort();
    for (const auto& [name, v] : good) {
      uint32_t type = 0, got = 0;
      if (k->QueryValue(name.c_str(), &type, nullptr, &got) != RH_ERROR_SUCCESS || type != v.type)
        std::abort();
      std::vector<uint8_t> read(got);
      if (k->QueryValue(name.c_str(), &type, read.data(), &got) != RH_ERROR_SUCCESS || read != v.data)
        std::abort();
    }
    delete k;
  }
  const bool damaged =
      rhRegistryKey::PendingLoadReport(rhRegistryKey::FileOfKey(kProgramRegistryKey)) != nullptr;
  ResetPreferences();
  if (ReadPreferencesFromRegistry(nullptr)) {
    // A damaged file was written by a close: never a first run.
    if (damaged && IsFirstRun()) std::abort();
    if (damaged && TakePreferencesNotice().empty()) std::abort();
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
