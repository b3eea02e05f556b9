/*
 * Isolates each shell test from the user's machine and from the tests before it. SetUp redirects
 * the environment, installs the recorder and the link, and then resets the shell's global state,
 * so that later lookups see the private folders. A test steers the shell through the link's flags
 * and afterwards reads the link's counters and lists, Boxes and the log.
 */
#pragma once
// The program shell under test: private configuration, data and runtime
// folders, the log captured at level 7, system boxes recorded instead of
// shown, and a game link that records what the shell asks of the game.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/GameLink.h"
#include "app/Registry.h"
#include "app/ShellServices.h"
#include "app/WinMain.h"
#include "engine/prefs/UserPrefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

struct BoxShown {
  std::string text, caption;
  uint32_t flags;
};

// One list is shared by all the files that include this header. It outlives a test, which is why
// SetUp clears it.
inline std::vector<BoxShown>& Boxes() {
  static std::vector<BoxShown> boxes;
  return boxes;
}

// Answers No to every box, so a question cannot hold up the run.
inline int RecordBox(rhWindow*, const char* text, const char* caption, uint32_t flags) {
  Boxes().push_back({text, caption, flags});
  return RH_IDNO;
}

class TestLink : public GameLink {
 public:
  bool hasFrame = false, dialogs = false, tableView = false, chat = false, chatWindow = false;
  bool refuseClose = false, movie = false, career = false, remote = false;
  std::vector<uint32_t> keys;
  std::vector<std::string> loads;
  std::vector<int> prompts;
  int terms = 0, finished = 0, ticks = 0, inactive = 0, sessionEnds = 0;
  // Called after the tick is counted, so the first call sees ticks == 1. Its result becomes the
  // result of Tick; without a hook Tick returns 0.
  int (*onTick)(TestLink*) = nullptr;

  bool HasGameFrame() const override { return hasFrame; }
  bool DialogsOpen() const override { return dialogs; }
  bool TableViewToggle() const override { return tableView; }
  bool ChatActive() const override { return chat; }
  bool ChatWindowExists() const override { return chatWindow; }
  bool CloseRequest() override { return !refuseClose; }
  void SessionEnds() override { ++sessionEnds; }
  bool MoviePlaying() const override { return movie; }
  bool CareerLoaded() const override { return career; }
  bool HasRemotePlayer() const override { return remote; }
  void PutKey(uint32_t code) override { keys.push_back(code); }
  // Type and path are joined by a space: type 2 with a.rhg is recorded as "2 a.rhg".
  bool LoadGameFile(int type, const char* path) override {
    loads.push_back(std::to_string(type) + " " + path);
    return true;
  }
  void PostPrompt(int id) override { prompts.push_back(id); }
  void GameTerm() override { ++terms; }
  void FinishShotAndPopState() override { ++finished; }
  void AppActive(bool active) override {
    // Only the loss of activity is counted.
    if (!active) ++inactive;
  }
  int Tick(bool) override {
    ++ticks;
    return onTick ? onTick(this) : 0;
  }
};

class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    m_env.Set("XDG_CONFIG_HOME", m_config.str());
    m_env.Set("XDG_DATA_HOME", m_data.str());
    // The XDG rules ask for a runtime folder that its owner alone can enter.
    chmod(m_runtime.str().c_str(), 0700);
    m_env.Set("XDG_RUNTIME_DIR", m_runtime.str());
    log.Logger().SetDebugLevel(7);
    Boxes().clear();
    SetSystemMessageBoxFunction(RecordBox);
    SetGameLink(&link);
    ResetRegistryRunState();
    ResetPreferences();
    // The folder is looked up once per process; each test has its own.
    ResetUserDataFolder();
  }
  void TearDown() override {
    // The link is a member of this fixture, so the shell must let go of it before the fixture is
    // destroyed.
    SetGameLink(nullptr);
    SetSystemMessageBoxFunction(nullptr);
    delete g_UserPrefs;
    // Cleared so that the next test does not meet a dangling pointer.
    g_UserPrefs = nullptr;
    ResetUserDataFolder();
    m_env.Restore();
  }
  std::string KeyFile(const char* product = "Rackhall 4") const {
    return m_config.str() + "/Brennick/" + product + "/Current Version";
  }
  // Writes a store file of records (see rhRegistryKey.h).
  void WriteKey(const std::string& records, const char* product = "Rackhall 4") {
    std::filesystem::create_directories(m_config.str() + "/Brennick/" + product);
    rhtest::WriteWholeFile(KeyFile(product), records);
  }
  std::string KeyText(const char* product = "Rackhall 4") const {
    return rhtest::ReadWholeFile(KeyFile(product));
  }

  rhtest::TempDir m_config, m_data, m_runtime;
  rhtest::LogCapture log;
  TestLink link;
  rhtest::ScopedEnv m_env;
};
