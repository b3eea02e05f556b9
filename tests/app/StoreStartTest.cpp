// The program's start with the store platform's two failures faked by its
// settings: the log line, the fatal box (told in the log: no display to show
// it on) and no window.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry/rhRegistryKey.h"
#include "tests/support/Skip.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace {

// Each case turns one store setting off in a fresh configuration folder, starts the program on
// that folder and reads the outcome from its exit status and log.
TEST(StoreStart, TheProgramEndsBeforeAnyWindowWithoutTheStore) {
  const std::string exe = rhtest::BinaryDir() + "/game/rackhall4";
  if (access(exe.c_str(), X_OK) != 0) RH_SKIP() << "no " << exe;
  struct Case {
    const char* setting;
    const char* logged;
    const char* told;
  } cases[] = {
      {"Client Running", "SteamAPI_Init() failed", "Fatal Error - Steam must be running to play this game."},
      {"Logged On", "Steam user is not logged in",
       "Fatal Error - Steam user must be logged in to play this game."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    // New folders for each case: with shared ones the first setting would still be off in the
    // second case and its failure would come first.
    rhtest::TempDir config, data, run;
    {
      // The changed environment is needed only while this process writes the key; the child gets
      // its folders from the list built below.
      rhtest::ScopedEnv env;
      env.Set("XDG_CONFIG_HOME", config.str());
      rhRegistryKey* key = nullptr;
      ASSERT_EQ(rhRegistryKey::Create("Software\\Brennick\\Rackhall 4\\Store", &key), RH_ERROR_SUCCESS);
      const uint32_t off = 0;
      key->SetValue(c.setting, RH_REG_DWORD, &off, sizeof off);
      delete key;
    }
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) {
      const std::string v = *e;
      // rfind at position 0 is a test for a prefix, so WAYLAND_DISPLAY, which merely contains the
      // name, is kept.
      if (v.rfind("XDG_", 0) != 0 && v.rfind("DISPLAY=", 0) != 0) envs.push_back(v);
    }
    envs.push_back("XDG_CONFIG_HOME=" + config.str());
    envs.push_back("XDG_DATA_HOME=" + data.str());
    envs.push_back("XDG_RUNTIME_DIR=" + run.str());
    std::vector<char*> envp;
    // The pointers are taken after the last push_back, since a growing vector would move the
    // strings under them.
    for (std::string& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    // argv wants writable characters, hence a copy of the const path.
    std::string arg0 = exe;
    char* argv[] = {arg0.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    // If the child never ends, status stays -1, which WIFEXITED does not take for a normal exit,
    // so the assertion below fails instead of reading a stale code. The limit is 1200 polls of 50
    // ms, one minute.
    int status = -1;
    for (int i = 0; i < 1200 && waitpid(pid, &status, WNOHANG) != pid; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(WIFEXITED(status)) << "ended by itself";
    // A start the store refused ends, after its message, with a failure status.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string log = rhtest::ReadWholeFile(data.str() + "/Brennick/Rackhall 4/message.log");
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    EXPECT_NE(log.find(c.told), std::string::npos) << log;
    // An ordinary start logs this text early, so its absence shows that the start stopped before
    // that step.
    EXPECT_EQ(log.find("Create Window"), std::string::npos) << "no window";
  }
}

}  // namespace
