#pragma once
// A store stand-in of a test's own: its configuration in a program folder,
// the user's state in a data folder and its settings in a preferences folder,
// all fresh; the manager started on them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "online/store/SteamManager.h"
#include "platform/registry/rhRegistryKey.h"
#include "platform/store/SteamApi.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

namespace storetest {

inline std::string Config(bool withNormal = true) {
  std::string c = "appid 23440\n";
  c += "achievement Combo Shot\tCombo Shot\tMade a combination\n";
  c += "achievement Bank Shot\tBank Shot\tMade a bank\n";
  c += "achievement Kick Shot\tKick Shot\tMade a kick shot\n";
  // With withNormal false one board line is left out, giving a configuration that lacks a board
  // named in the list.
  for (const char* n : kHustlerBoardNames)
    if (withNormal || std::string(n) != "Zararor Normal") c += std::string("board ") + n + "\n";
  for (const char* n : kProTourBoardNames) c += std::string("board ") + n + "\n";
  return c;
}

class Store {
 public:
  explicit Store(const std::string& config = Config()) {
    log.Logger().SetDebugLevel(3);
    m_env.Set("XDG_CONFIG_HOME", m_settings.str());
    std::filesystem::create_directories(m_program.path() / "store");
    rhtest::WriteWholeFile(m_program.file("store/store.cfg"), config);
    SteamStandIn_SetFolders(m_program.str().c_str(), m_data.str().c_str());
  }
  // The manager goes before the API is shut down, and both before the members remove their
  // folders.
  ~Store() {
    delete g_SteamManager;
    g_SteamManager = nullptr;
    SteamAPI_Shutdown();
    SteamStandIn_SetFolders("", "");
  }
  // Needs a live Store, whose constructor redirects XDG_CONFIG_HOME. A failed ASSERT_EQ leaves
  // only this function, so the test itself runs on.
  static void Setting(const char* name, uint32_t value) {
    rhRegistryKey* key = nullptr;
    ASSERT_EQ(rhRegistryKey::Create("Software\\Brennick\\Rackhall 4\\Store", &key), RH_ERROR_SUCCESS);
    key->SetValue(name, RH_REG_DWORD, &value, sizeof value);
    delete key;
  }
  // The manager started as WinMain starts it; its result.
  int Start() {
    SetStoreFatalMessage(&Store::Fatal);
    // A second Start reuses the manager and calls Startup on it again.
    if (!g_SteamManager) g_SteamManager = new SteamManager;
    const int r = g_SteamManager->Startup(nullptr, nullptr, 0);
    SetStoreFatalMessage(nullptr);
    return r;
  }
  static void Pump(int passes = 1) {
    for (int i = 0; i < passes; ++i) SteamAPI_RunCallbacks();
  }
  std::string StatePath() const { return m_data.file("store/user.txt"); }
  std::string State() const { return rhtest::ReadWholeFile(StatePath()); }
  void WriteState(const std::string& text) {
    // The constructor creates "store" only under the program folder.
    std::filesystem::create_directories(m_data.path() / "store");
    rhtest::WriteWholeFile(StatePath(), text);
  }
  const rhtest::TempDir& Data() const { return m_data; }
  rhtest::LogCapture log;
  // Static, so the text outlives each Store until the next fatal message or a test clears it.
  static std::string& FatalText() {
    static std::string text;
    return text;
  }

 private:
  static void Fatal(const char* text) { FatalText() = text; }
  rhtest::ScopedEnv m_env;
  rhtest::TempDir m_settings, m_program, m_data;
};

}  // namespace storetest
