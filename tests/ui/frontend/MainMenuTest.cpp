// The main menu's handlers: openers, an entry left unwired, the social log-in, Exit's order, the links.
#include <string>
#include <vector>

#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/frontend/FrontEndHost.h"
#include "ui/frontend/gwAbout.h"
#include "ui/frontend/gwMainMenu.h"
#include "ui/frontend/gwMsgBox.h"
#include "ui/toolkit/uiDlgMan.h"

using namespace uitest;

namespace {

struct Host : FrontEndHost {
  std::string ProgramFolder() override { return "/nonexistent-program-folder"; }
  bool ShellOpen(const char* t) override { return calls.push_back(std::string("open ") + t), true; }
  void Quit() override {
    calls.push_back(resultAtQuit ? "quit after " + std::to_string(*resultAtQuit) : "quit");
  }
  void QuitWithSpawn(const char* p) override { calls.push_back(std::string("spawn ") + p); }
  void StartDemo() override { calls.push_back("demo"); }
  void CheckForNewVersion(int a) override { calls.push_back("update " + std::to_string(a)); }
  std::string FanPageAddress() override { return "https://example.org/fan"; }
  std::string SupportAddress() override { return "file:///etc/passwd"; }
  int GetPref(int slot) override { return slot == 32 ? training : 1; }
  bool SocialLoggedIn() override { return loggedIn; }
  bool SocialConnect() override {
    calls.push_back(loggedIn ? "connect while logged in" : "connect");
    loggedIn = connects;
    return connects;
  }
  void SocialLogout() override { calls.push_back("logout"), loggedIn = false; }
  void RaiseWindow() override { calls.push_back("raise"); }
  int training = 1;  // "Training" on
  bool loggedIn = false, connects = false;
  std::vector<std::string> calls;
  int32_t* resultAtQuit = nullptr;
};

int g_opened = 0;
bool OpenSettings(uiDlg*) { return ++g_opened, true; }

class MainMenuTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    SetFrontEndHost(&host);
    menu = new gwMainMenu();
    ASSERT_TRUE(menu->CreateDlg(&display, nullptr, nullptr, nullptr)) << log.Text();
    man.Push(menu, 0);
  }
  void TearDown() override {
    man.PopAll(true);
    uiInputEvent e;
    man.Tick(&e);
    SetFrontEndHost(nullptr);
    SetMainMenuOpener(MM_SETTINGS, nullptr);
    UiFixture::TearDown();
  }
  // A click at the middle of a control, through the dialog manager's input.
  void ClickAt(int id) {
    uiWnd* w = menu->GetDlgItem(id);
    ASSERT_NE(w, nullptr);
    const geRect r = w->GetScreenRect();
    for (uint32_t message : {WM_LBUTTONDOWN, WM_LBUTTONUP}) {
      uiInputEvent e;
      e.message = message;
      e.lParam = Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
      e.time = now += 50;
      man.Tick(&e);
    }
  }
  bool Shown(int id) { return menu->GetDlgItem(id)->IsWindowVisible(); }
  uint32_t now = 1000;
  std::string TopBody() {
    auto* box = dynamic_cast<gwMsgBox*>(man.GetStackEntry(man.GetStackCount() - 1));
    return box ? std::string(box->Title()) + " / " + box->Body() : "";
  }
  Host host;
  uiDlgMan man{nullptr};
  gwMainMenu* menu = nullptr;
};

// Every entry gets its opener from the program; one left without says so in
// the log only (the program failed to wire it), never to the player.
TEST_F(MainMenuTest, AnEntryWithoutAnOpenerIsLoggedAsNotWired) {
  const std::pair<int, const char*> rows[] = {
      {2, "Quick Play"}, {3, "Zararor Career Play"}, {24, "Pro Tour Career Play"}, {20, "Video Lessons"},
      {6, "Settings"},   {14, "Load Game"}};
  for (const auto& [id, name] : rows) {
    SCOPED_TRACE(name);
    ClickAt(id);
    EXPECT_EQ(man.GetStackCount(), 1) << "no box";
    EXPECT_TRUE(log.Contains(std::string("gwMainMenu - ") + name + " - not wired")) << log.Text();
  }
  // About is the front end's own box.
  ClickAt(17);
  ASSERT_EQ(man.GetStackCount(), 2);
  EXPECT_NE(dynamic_cast<gwAbout*>(man.GetTop()), nullptr);
  man.Pop(true);
  uiInputEvent e;
  man.Tick(&e);
  // Without the separate online program, Play Online says so.
  ClickAt(12);
  EXPECT_EQ(TopBody(),
            "Information / Online play needs the separate online program, which is not installed.");
  EXPECT_TRUE(host.calls.empty());  // Play Online never asks to quit without the program
}

// The log-in picture: the social client's log-in (it blocks until verified),
// then the picture of the new state, then the window raised over the browser.
TEST_F(MainMenuTest, TheLogInPictureConnectsShowsTheStateAndRaisesTheWindow) {
  EXPECT_TRUE(Shown(28));
  EXPECT_FALSE(Shown(30));
  ClickAt(28);  // a refused log-in
  EXPECT_EQ(host.calls, (std::vector<std::string>{"connect", "raise"}));
  EXPECT_TRUE(Shown(28)) << "the log-in picture stays";
  EXPECT_FALSE(Shown(30));
  host.connects = true;
  ClickAt(28);
  EXPECT_FALSE(Shown(28));
  EXPECT_TRUE(Shown(30)) << "logged in: the log-out picture";
  ClickAt(30);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"connect", "raise", "connect", "raise", "logout"}));
  EXPECT_TRUE(Shown(28));
  EXPECT_FALSE(Shown(30));
  EXPECT_EQ(man.GetStackCount(), 1) << "the menu itself shows no box";
}

std::vector<MainMenuEntry> g_offered;
bool Offer(MainMenuEntry entry, uiDlg*) { return g_offered.push_back(entry), true; }

// With bit 0x1 of "Training" the training offer comes before Quick Play, both
// careers and the lessons (those that have a screen); the entry's own opener
// opens the screen without the offer; without the bit the screen opens at once.
TEST_F(MainMenuTest, TrainingOffersItselfBeforeTheEntriesThatHaveAScreen) {
  SetTrainingOfferOpener(Offer);
  g_offered.clear();
  g_opened = 0;
  for (MainMenuEntry e :
       {MM_QUICK_PLAY, MM_ZARAROR_CAREER, MM_PRO_TOUR_CAREER, MM_VIDEO_LESSONS, MM_SETTINGS})
    SetMainMenuOpener(e, OpenSettings);
  for (int id : {2, 3, 24, 20, 6}) menu->OnControl(id);
  EXPECT_EQ(g_offered, (std::vector<MainMenuEntry>{MM_QUICK_PLAY, MM_ZARAROR_CAREER, MM_PRO_TOUR_CAREER,
                                                   MM_VIDEO_LESSONS}));
  EXPECT_EQ(g_opened, 1) << "Settings only";
  EXPECT_TRUE(OpenMainMenuEntry(MM_QUICK_PLAY, nullptr));
  EXPECT_EQ(g_opened, 2);
  EXPECT_EQ(g_offered.size(), 4u) << "the entry's own opener never offers";
  host.training = 0x2 | 0x10;
  menu->OnControl(2);
  EXPECT_EQ(g_opened, 3);
  EXPECT_EQ(g_offered.size(), 4u);
  // An entry without an opener is not offered training.
  host.training = 1;
  SetMainMenuOpener(MM_ZARAROR_CAREER, nullptr);
  menu->OnControl(3);
  EXPECT_EQ(g_offered.size(), 4u);
  EXPECT_TRUE(log.Contains("gwMainMenu - Zararor Career Play - not wired"));
  for (MainMenuEntry e : {MM_QUICK_PLAY, MM_PRO_TOUR_CAREER, MM_VIDEO_LESSONS}) SetMainMenuOpener(e, nullptr);
  SetTrainingOfferOpener(nullptr);
}

TEST_F(MainMenuTest, ARegisteredOpenerIsUsedAndTrainingRedirectsNothing) {
  SetMainMenuOpener(MM_SETTINGS, OpenSettings);
  g_opened = 0;
  menu->OnControl(6);
  EXPECT_EQ(g_opened, 1);
  EXPECT_EQ(man.GetStackCount(), 1);
}

TEST_F(MainMenuTest, ExitEndsTheMenuBeforeTheQuitRequest) {
  host.resultAtQuit = &menu->m_result;
  menu->OnControl(5);
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0], "quit after 2");
}

TEST_F(MainMenuTest, HelpDemoUpdateAndLinks) {
  menu->OnControl(15);
  menu->OnControl(18);
  menu->OnControl(21);
  menu->OnControl(26);
  menu->OnControl(31);  // not a web address: never handed to the shell
  const std::vector<std::string> want = {"open /nonexistent-program-folder/help/re4zovu.rud", "demo",
                                         "update 1", "open https://example.org/fan"};
  EXPECT_EQ(host.calls, want);
  EXPECT_EQ(TopBody(), "Information / The address of the support page is not set.");
  EXPECT_FALSE(menu->OnControl(99));
}

}  // namespace
