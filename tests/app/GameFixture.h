/*
 * Builds the global state the driver expects and takes it down again around each test. SetUp
 * creates the application, key rings, preferences and links; a test that needs a match then calls
 * MakeMatch and, after it, Players. Simulated keys go through Send into the window procedure, and
 * held-key queries are answered from the same application's key table. The fakes store the calls
 * they get and return values the test has set.
 */
#pragma once
// The game's driver under test: the frame application without a window (keys
// reach its window procedure and its key tables answer the held-key tests),
// the command table, the match objects, fakes of the later screens and of the
// recorder's services, and the log.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/FrameD3DApp.h"
#include "app/ShellServices.h"
#include "app/game/FrontEndLink.h"
#include "app/game/GameFrame.h"
#include "app/game/GameProc.h"
#include "app/game/MatchPlayers.h"
#include "app/game/MatchShellLink.h"
#include "app/keys/CommandTable.h"
#include "app/keys/KeyControl.h"
#include "app/keys/MatchServices.h"
#include "engine/prefs/UserPrefs.h"
#include "match/control/AdversaryControl.h"
#include "match/control/Animation.h"
#include "match/control/Control.h"
#include "match/game/Game.h"
#include "match/game/GameSet.h"
#include "match/game/GameStack.h"
#include "platform/window/rhKeyState.h"
#include "platform/window/rhMessages.h"
#include "tests/match/FlowTestSupport.h"
#include "tests/support/FixtureLinks.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

// Every room is the champion-pool table: the match needs only its physics.
struct ChampionTableLocation : LocationLink {
  // Ignores which room is asked for when loading, but keeps the name, type and settings for the
  // test to inspect. A name too long for the buffer is cut off, and 0 reports success.
  int LoadLocation(const char* r, int type, const TableSettings& t) override {
    flowtest::LoadTable("HardTimes");
    loaded = true;
    std::snprintf(room, sizeof room, "%s", r);
    gameType = type;
    table = t;
    return 0;
  }
};

// Keeps prompts, boxes and display modes in the order they arrive. The menu state is what the last
// ShowInGameMenu call set, so code that asks for it sees its own effect.
struct FakeFrontEnd : FrontEndLink {
  std::vector<int> prompts;
  std::vector<std::string> boxes;
  std::vector<int> displayModes;
  int processed = 0;
  bool menuShown = false;
  void SetPendingCommand(int id) override { prompts.push_back(id); }
  void ProcessCommand() override { ++processed; }
  void MessageBox(const char* title, const char* text, const char*) override {
    boxes.push_back(std::string(title) + ": " + text);
  }
  void StatusSetDisplayMode(int mode) override { displayModes.push_back(mode); }
  void ShowInGameMenu(bool on) override { menuShown = on; }
  bool InGameMenuShown() const override { return menuShown; }
  int32_t panelBottom = 0;
  int32_t StatusPanelBottom() override { return panelBottom; }
};

struct FakeServices : MatchServices {
  // The command tests that pass. It starts empty, so every one fails until the test adds it.
  std::set<int> available;
  std::vector<std::pair<int, int>> events;
  // Only the sizes are kept, not the state bytes; loadResult decides whether the load appears to
  // succeed.
  std::vector<int> loadSizes;
  bool loadResult = true;
  bool expireClock = false;
  bool Test(CommandTest t) override { return available.count(t) != 0; }
  void RecordEvent(int event, int value) override { events.push_back({event, value}); }
  bool LoadGameState(const uint8_t*, int size) override {
    loadSizes.push_back(size);
    return loadResult;
  }
  // Reports an expiry once: the flag is cleared as it is read, so the next tick returns false
  // unless the test sets it again.
  bool ShotClockTick() override {
    const bool e = expireClock;
    expireClock = false;
    return e;
  }
};

// The key source set in SetUp captures nothing and so cannot reach the fixture's own pointer; it
// finds the application here. As an inline function it gives all files that include the header the
// same pointer.
inline FrameD3DApp*& FixtureApp() {
  static FrameD3DApp* app = nullptr;
  return app;
}

class GameFixture : public ::testing::Test {
 public:
  void SetUp() override {
    // A preferences store and data folders of the test's own: ctest runs these side by side, and the
    // "game running" mark of one would make another ask about restoring the defaults.
    m_env.Set("XDG_CONFIG_HOME", m_config.str());
    m_env.Set("XDG_DATA_HOME", m_data.str());
    // Answers at once with 1, so no test waits for a user. A null caption or text is recorded as
    // an empty string.
    SetSystemMessageBoxFunction([](rhWindow*, const char* text, const char* caption, uint32_t) {
      GameFixtureBoxes().push_back(std::string(caption ? caption : "") + ": " + (text ? text : ""));
      return 1;
    });
    log.Logger().SetDebugLevel(7);
    SetupCommandTable();
    app = new FrameD3DApp;
    FixtureApp() = app;
    g_FrmApp = app;
    app->SetActiveFlag(1);
    // The application's Init does not run here, so the fixture allocates the rings that key
    // messages pass through.
    app->EventRing().Allocate(kEventRingSize);
    app->RawRing().Allocate(kRawRingSize);
    rhSetKeyDownSource([](uint16_t vk) { return FixtureApp()->KeyDownTable()[vk] != 0; });
    // Created only after the environment points to the test's folders, so it does not open the
    // user's own store.
    g_UserPrefs = new UserPrefs;
    SetFrontEndLink(&frontEnd);
    SetMatchServices(&services);
    installed.Install<PlayersLink>(&g_MatchPlayers);
    installed.Install<ShellLink>(&shell);
    // The player list is global, so players left by an earlier test in the process are dropped.
    g_MatchPlayers.Reset();
  }
  // The match goes first, while the links, preferences and application it may use still exist. The
  // application is deleted only after the key source and the global pointer have let go of it.
  void TearDown() override {
    DeleteMatch();
    installed.Remove();
    SetMatchServices(nullptr);
    SetFrontEndLink(nullptr);
    rhSetKeyDownSource(nullptr);
    delete g_UserPrefs;
    g_UserPrefs = nullptr;
    g_FrmApp = nullptr;
    delete app;
    FixtureApp() = nullptr;
    SetSystemMessageBoxFunction(nullptr);
    m_env.Restore();
  }
  static std::vector<std::string>& GameFixtureBoxes() {
    // Static because the box function captures nothing. Entries stay from one test to the next in
    // the same process, so a count includes what was there before.
    static std::vector<std::string> boxes;
    return boxes;
  }
  rhtest::TempDir m_config, m_data;
  rhtest::ScopedEnv m_env;
  // The match objects the key commands and the frame tick use.
  void MakeMatch() {
    // The game comes first and the key control last; DeleteMatch goes in exactly the opposite
    // order.
    g_Game = new Game;
    g_Control = new Control;
    g_GameStack = new GameStack;
    g_GameSet = new GameSet;
    g_Animation = new Animation;
    g_AdversaryControl = new AdversaryControl;
    g_GameFrame = new GameFrame;
    g_KeyControl = new KeyControl;
  }
  // Also works when no match was made or it is already gone: deleting null does nothing, and each
  // pointer is cleared after its delete.
  void DeleteMatch() {
    delete g_KeyControl;
    g_KeyControl = nullptr;
    delete g_GameFrame;
    g_GameFrame = nullptr;
    delete g_AdversaryControl;
    g_AdversaryControl = nullptr;
    delete g_Animation;
    g_Animation = nullptr;
    delete g_GameSet;
    g_GameSet = nullptr;
    delete g_GameStack;
    g_GameStack = nullptr;
    delete g_Control;
    g_Control = nullptr;
    delete g_Game;
    g_Game = nullptr;
  }
  // Needs MakeMatch first, as it writes to g_Game. The list and the count are set before
  // UpdatePlayerKinds so that it works on the new players; two kinds give a count of 2.
  void Players(std::initializer_list<int> kinds) {
    std::vector<PendingPlayer> p;
    for (int k : kinds) {
      PendingPlayer pp;
      pp.kind = k;
      p.push_back(pp);
    }
    g_MatchPlayers.Set((int)p.size(), p.data());
    g_Game->h_PlayerCount = (uint8_t)p.size();
    g_Game->UpdatePlayerKinds();
  }
  int64_t Send(uint32_t message, uint64_t wParam = 0, int64_t lParam = 0) {
    rhMsg m;
    // No window exists, so the application's address merely fills the field with a non-null value.
    // It must not be used as an rhWindow.
    m.window = reinterpret_cast<rhWindow*>(app);
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    return app->WndProc(m);
  }
  // The key counts as held until Release sends the matching message. With lParam at 0, the bit
  // that marks an automatic repeat is clear.
  void Press(uint16_t vk) { Send(WM_KEYDOWN, vk); }
  void Release(uint16_t vk) { Send(WM_KEYUP, vk); }

  rhtest::LogCapture log;
  FrameD3DApp* app = nullptr;
  FakeFrontEnd frontEnd;
  FakeServices services;
  MatchShellLink shell;
  rhtest::FixtureLinks installed;
};
