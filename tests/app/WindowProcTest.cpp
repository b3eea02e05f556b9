#include <filesystem>

#include "app/FrameD3DApp.h"
#include "app/WinMain.h"
#include "app/keys/Input.h"
#include "online/net/LobbyC.h"
#include "platform/window/rhEventPump.h"
#include "tests/app/AppFixture.h"

namespace {

class WindowProc : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    app.EventRing().Allocate(kEventRingSize);
    app.RawRing().Allocate(kRawRingSize);
    app.SetActiveFlag(1);
    window = reinterpret_cast<rhWindow*>(&app);  // never touched: messages only name it
    Drain();
  }
  int64_t Send(uint32_t message, uint64_t wParam = 0, int64_t lParam = 0, const char* text = nullptr) {
    rhMsg m;
    m.window = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.text = text;
    return app.WndProc(m);
  }
  static std::vector<uint32_t> Drain() {
    std::vector<uint32_t> posted;
    rhMsg m;
    while (rhEventPump::Main().PeekMessage(&m, true)) posted.push_back(m.message);
    return posted;
  }
  FrameD3DApp app;
  rhWindow* window = nullptr;
};

TEST_F(WindowProc, ActivationFollowsBothFlagsAndDeactivationClearsTheKeys) {
  Send(WM_ACTIVATEAPP, 1);
  EXPECT_EQ(app.LastAppliedActivation(), 1);
  Send(WM_KEYDOWN, 'A');
  EXPECT_EQ(app.KeyDownTable()['A'], 1);
  Send(WM_ACTIVATE, WA_INACTIVE);
  EXPECT_EQ(app.LastAppliedActivation(), 0);
  EXPECT_FALSE(app.IsActive());
  EXPECT_EQ(app.KeyDownTable()['A'], 0);
  EXPECT_EQ(app.LastKey(), 0);
  EXPECT_EQ(link.inactive, 1);
  EXPECT_NE(log.Text().find("WM_ACTIVATE message received, active = 0"), std::string::npos);
}

// Every activation tells the lobby client whether the window is minimised.
TEST_F(WindowProc, TheLobbyClientHearsOfEveryActivationWhetherTheWindowIsMinimised) {
  LobbyC lobby;
  g_Lobby = &lobby;
  Send(WM_ACTIVATEAPP, 1);
  EXPECT_EQ(lobby.GetCalls().setMinimized, 1);
  EXPECT_FALSE(lobby.GetCalls().lastMinimized);
  Send(WM_SIZE, SIZE_MINIMIZED);
  Send(WM_ACTIVATE, WA_INACTIVE);
  EXPECT_EQ(lobby.GetCalls().setMinimized, 2);
  EXPECT_TRUE(lobby.GetCalls().lastMinimized);
  Send(WM_ACTIVATE, WA_INACTIVE);  // no change of state, still told
  EXPECT_EQ(lobby.GetCalls().setMinimized, 3);
  g_Lobby = nullptr;
}

TEST_F(WindowProc, AltGrLeavesNoControlAndPutsNoKey) {
  Send(WM_KEYDOWN, VK_CONTROL);
  Send(WM_KEYDOWN, VK_MENU);
  EXPECT_EQ(app.KeyDownTable()[VK_CONTROL], 0);
  EXPECT_TRUE(link.keys.empty());
  // The next letter is plain, not a Ctrl combination.
  Send(WM_KEYDOWN, 'Q');
  EXPECT_EQ(link.keys, (std::vector<uint32_t>{'Q'}));
}

TEST_F(WindowProc, KeyCodesCarryShiftAndControlAndRepeatsOnlyWhereTyped) {
  struct Case {
    bool chat, chatWindow, dialogs;
    std::vector<uint32_t> keys;
  } cases[] = {
      // Letter down and held, arrow down and held, Shift+letter, Ctrl+letter.
      {false, false, false, {'A', VK_LEFT, 0x400 | 'B', 0x200 | 'C'}},
      {false, false, true, {'A', 'A', VK_LEFT, VK_LEFT, 0x400 | 'B', 0x200 | 'C'}},
      // Typing in the chat: only Ctrl combinations and keys below '0' reach the queue.
      {true, true, false, {VK_LEFT, VK_LEFT, 0x200 | 'C'}},
  };
  for (const Case& c : cases) {
    link.keys.clear();
    link.chat = c.chat;
    link.chatWindow = c.chatWindow;
    link.dialogs = c.dialogs;
    app.ClearKeyState();
    Send(WM_KEYDOWN, 'A');
    Send(WM_KEYDOWN, 'A', RH_KF_REPEAT);
    Send(WM_KEYUP, 'A');
    Send(WM_KEYDOWN, VK_LEFT);
    Send(WM_KEYDOWN, VK_LEFT, RH_KF_REPEAT);
    Send(WM_KEYUP, VK_LEFT);
    Send(WM_KEYDOWN, VK_SHIFT);
    Send(WM_KEYDOWN, 'B');
    Send(WM_KEYUP, VK_SHIFT);
    Send(WM_KEYDOWN, VK_CONTROL);
    Send(WM_KEYDOWN, 'C');
    Send(WM_KEYUP, VK_CONTROL);
    EXPECT_EQ(link.keys, c.keys) << c.chat << c.dialogs;
  }
}

// A character below 0x100 keeps the key-code form 0x100 | character; one from
// 0x100 on is queued whole with its own mark, so that none reads as a
// modifier; no code point past the last one is queued.
TEST_F(WindowProc, CharactersAndTheAltKeyBecomeKeyCodes) {
  Send(WM_CHAR, 'z');
  Send(WM_SYSKEYDOWN, VK_MENU);
  Send(WM_SYSKEYDOWN, VK_MENU, RH_KF_REPEAT);
  for (uint32_t cp : {0xFFu, 0x100u, 0x1FFu, 0x2A0u, 0xFFFFu, 0x1F3B1u, 0x10FFFFu, 0x110000u})
    Send(WM_CHAR, cp);
  EXPECT_EQ(link.keys,
            (std::vector<uint32_t>{0x100 | 'z', 0x100, 0x1FF, kKeyCharacter | 0x100, kKeyCharacter | 0x1FF,
                                   kKeyCharacter | 0x2A0, kKeyCharacter | 0xFFFF, kKeyCharacter | 0x1F3B1,
                                   kKeyCharacter | 0x10FFFF}));
}

// A held key repeats its character as well as its key code; over the table
// the repeats would fill the queue (read one a frame) and crowd out the next
// key, so they go only where they are typed.
TEST_F(WindowProc, RepeatedCharactersReachTheQueueOnlyWhereTyped) {
  for (bool dialogs : {false, true}) {
    link.keys.clear();
    link.dialogs = dialogs;
    app.ClearKeyState();
    Send(WM_KEYDOWN, 'M');
    Send(WM_CHAR, 'm');
    for (int i = 0; i < 3; ++i) {
      Send(WM_KEYDOWN, 'M', RH_KF_REPEAT);
      Send(WM_CHAR, 'm');
    }
    Send(WM_KEYUP, 'M');
    Send(WM_KEYDOWN, 'S');
    Send(WM_CHAR, 's');
    const std::vector<uint32_t> over = {'M', 0x100 | 'm', 'S', 0x100 | 's'};
    const std::vector<uint32_t> typed = {'M',         0x100 | 'm', 'M',         0x100 | 'm', 'M',
                                         0x100 | 'm', 'M',         0x100 | 'm', 'S',         0x100 | 's'};
    EXPECT_EQ(link.keys, dialogs ? typed : over) << dialogs;
  }
}

TEST_F(WindowProc, MouseMessagesBecomeEventsWithTheirDetail) {
  struct Case {
    uint32_t message;
    uint64_t wParam;
    int16_t detail;
  } cases[] = {
      {WM_MOUSEMOVE, 0, 0},
      {WM_LBUTTONDOWN, MK_LBUTTON, 1},
      {WM_RBUTTONUP, 0, 2},
      {WM_MBUTTONDBLCLK, 0, 4},
      {WM_MOUSEWHEEL, (uint64_t)(uint16_t)-240 << 16, -2},
      {WM_MOUSEWHEEL, (uint64_t)(uint16_t)-120 << 16, -1},
      {WM_MOUSEWHEEL, (uint64_t)60 << 16, 0},
      {WM_XBUTTONDOWN, (uint64_t)XBUTTON1 << 16, 5},
      {WM_XBUTTONUP, (uint64_t)XBUTTON2 << 16, 6},
  };
  for (const Case& c : cases) {
    Send(c.message, c.wParam, RH_MAKELPARAM(-5, 700));
    MouseRingEvent e;
    ASSERT_TRUE(app.GetMouseEventBuffer(&e)) << std::hex << c.message;
    EXPECT_EQ(e.message, c.message);
    EXPECT_EQ(e.detail, c.detail) << std::hex << c.message;
    EXPECT_EQ(e.x, -5);
    EXPECT_EQ(e.y, 700);
  }
  // Out of event mode (a game frame owns the mouse) nothing is queued.
  link.hasFrame = true;
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 0);
  MouseRingEvent e;
  EXPECT_FALSE(app.GetMouseEventBuffer(&e));
}

TEST_F(WindowProc, AButtonAtAnUnreportedPlaceIsPrecededByAMoveThere) {
  // The pointer moved while the window had no focus, or jumped: the press and
  // release at the new place come without a move of their own.
  Send(WM_MOUSEMOVE, 0, RH_MAKELPARAM(10, 10));
  Send(WM_LBUTTONDOWN, MK_LBUTTON, RH_MAKELPARAM(300, 200));
  Send(WM_LBUTTONUP, 0, RH_MAKELPARAM(300, 200));
  Send(WM_RBUTTONDOWN, MK_RBUTTON, RH_MAKELPARAM(300, 200));
  Send(WM_MOUSEWHEEL, (uint64_t)120 << 16, RH_MAKELPARAM(5, 5));  // wheels carry no place of their own
  const struct {
    uint32_t message;
    int x, y;
  } expect[] = {{WM_MOUSEMOVE, 10, 10},   {WM_MOUSEMOVE, 300, 200},   {WM_LBUTTONDOWN, 300, 200},
                {WM_LBUTTONUP, 300, 200}, {WM_RBUTTONDOWN, 300, 200}, {WM_MOUSEWHEEL, 5, 5}};
  for (const auto& x : expect) {
    MouseRingEvent e;
    ASSERT_TRUE(app.GetMouseEventBuffer(&e)) << std::hex << x.message;
    EXPECT_EQ(e.message, x.message);
    EXPECT_EQ(e.x, x.x) << std::hex << x.message;
    EXPECT_EQ(e.y, x.y) << std::hex << x.message;
  }
  MouseRingEvent e;
  EXPECT_FALSE(app.GetMouseEventBuffer(&e));
}

TEST_F(WindowProc, ARefusedCloseKeepsEverythingAndAnAcceptedOneShutsDownInOrder) {
  link.refuseClose = true;
  EXPECT_EQ(Send(WM_CLOSE), 0);
  EXPECT_FALSE(app.IsQuitting());
  EXPECT_EQ(link.terms, 0);
  link.refuseClose = false;
  WriteKey("number \"Installed\" 1\n");
  Send(WM_CLOSE);
  EXPECT_TRUE(app.IsQuitting());
  EXPECT_EQ(link.terms, 1);
  const std::string text = log.Text();
  size_t at = 0;
  for (const char* line : {"WM_CLOSE - start", "WM_CLOSE - g_DlgMan->PopAll", "WM_CLOSE - g_DlgMan->Tick",
                           "WM_CLOSE - g_DlgMan->Tick done", "WM_CLOSE - g_GameProc->GameTerm",
                           "WM_CLOSE - GESAFE_DELETE(g_GameProc)", "WM_CLOSE - g_FrmApp->Term()",
                           " FrameD3DApp::Term - Done!", "WM_CLOSE - end"}) {
    const size_t next = text.find(line, at);
    ASSERT_NE(next, std::string::npos) << line;
    at = next + 1;
  }
  // The preferences were written on the way.
  EXPECT_NE(KeyText().find("number \"FPS Limit\" 120"), std::string::npos);
  // Activation is ignored from now on, and the sequence runs once.
  Send(WM_ACTIVATEAPP, 1);
  EXPECT_EQ(app.LastAppliedActivation(), 0);
  Send(WM_CLOSE);
  EXPECT_EQ(link.terms, 1);
}

// SIGTERM (logout, shut-down) closes even while a match would ask first: the
// match is ended as its quit ends it, and the close runs.
TEST_F(WindowProc, ASessionEndClosesWithoutAskingAfterEndingTheMatch) {
  link.refuseClose = true;
  WriteKey("number \"Installed\" 1\n");
  Send(WM_CLOSE, RH_CLOSE_SESSION_ENDS);
  EXPECT_EQ(link.sessionEnds, 1);
  EXPECT_TRUE(app.IsQuitting());
  EXPECT_EQ(link.terms, 1);
  EXPECT_TRUE(link.prompts.empty());
}

int QuitOnThirdTick(TestLink* link) {
  if (link->ticks == 3) rhEventPump::Main().PostMessage(GetMainWindow(), WM_QUIT, 7, 0);
  return 0;
}

TEST_F(WindowProc, OnlyAQuitToTheWindowEndsTheLoop) {
  SetMainWindow(window);
  link.onTick = QuitOnThirdTick;
  rhEventPump::Main().PostQuitMessage(5);  // to nobody
  EXPECT_EQ(app.Run(), 7);
  EXPECT_EQ(link.ticks, 3);
  SetMainWindow(nullptr);
}

TEST_F(WindowProc, TheHandOverLoadsGameFilesOnly) {
  const std::string handOver = GetHandOverPath();
  struct Case {
    const char* file;
    bool movie, career, remote;
    std::vector<std::string> loads;
    const char* box;
  } cases[] = {
      {"/games/Match One.rhr\n", false, false, false, {"6 /games/Match One.rhr"}, nullptr},
      {"/games/pos.RHP", false, false, false, {"2 /games/pos.RHP"}, nullptr},
      {"/games/notes.txt", false, false, false, {}, nullptr},
      {"/games/a.rhg",
       true,
       false,
       false,
       {},
       "No loading of files during video lessons or any moving playing"},
      {"/games/a.rhg",
       false,
       true,
       false,
       {},
       "No loading of files during career play. Please put your career on hold before loading."},
      {"/games/a.rhg", false, false, true, {}, nullptr},
  };
  for (const Case& c : cases) {
    rhtest::WriteWholeFile(handOver, c.file);
    link.loads.clear();
    Boxes().clear();
    link.movie = c.movie;
    link.career = c.career;
    link.remote = c.remote;
    Send(WM_USER_LOAD_FILE);
    EXPECT_EQ(link.loads, c.loads) << c.file;
    if (c.box) {
      ASSERT_EQ(Boxes().size(), 1u) << c.file;
      EXPECT_EQ(Boxes()[0].text, c.box);
      EXPECT_EQ(Boxes()[0].caption, "Information");
    } else {
      EXPECT_TRUE(Boxes().empty());
    }
  }
  // A dropped file passes the same test, and a career stops it the same way.
  link.career = false;
  link.loads.clear();
  Send(WM_DROPFILES, 0, 0, "/x/y.rhg");
  EXPECT_EQ(link.loads, (std::vector<std::string>{"1 /x/y.rhg"}));
  link.career = true;
  Send(WM_DROPFILES, 0, 0, "/x/z.rhg");
  EXPECT_EQ(link.loads.size(), 1u);
}

TEST_F(WindowProc, ADragOfResizesPostsOneWindowChange) {
  Send(WM_ENTERSIZEMOVE);
  for (int i = 0; i < 5; ++i) Send(WM_SIZE, SIZE_RESTORED, RH_MAKELPARAM(1100 + i, 800));
  Send(WM_EXITSIZEMOVE);
  EXPECT_EQ(Drain(), (std::vector<uint32_t>{WM_USER_WINDOW_CHANGE}));
  Send(WM_SIZE, SIZE_RESTORED, RH_MAKELPARAM(1300, 900));  // a single resize outside a drag
  EXPECT_EQ(Drain(), (std::vector<uint32_t>{WM_USER_WINDOW_CHANGE}));
  Send(WM_SIZE, SIZE_MINIMIZED);
  EXPECT_EQ(link.finished, 1);
  EXPECT_TRUE(Drain().empty());
}

TEST_F(WindowProc, TheMinimumTrackingSizeIsTheGamesMinimum) {
  rhMinMaxInfo info;
  Send(WM_GETMINMAXINFO, 0, (int64_t)(intptr_t)&info);
  EXPECT_EQ(info.minTrackSize.x, 1024);
  EXPECT_EQ(info.minTrackSize.y, 720);
}

}  // namespace
