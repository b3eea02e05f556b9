// The main menu's handlers: openers, the "not in this build" boxes, Exit's order, the links.
#include <string>
#include <vector>

#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/frontend/FrontEndHost.h"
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
  int training = 1;  // "Training" on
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
  std::string TopBody() {
    auto* box = dynamic_cast<gwMsgBox*>(man.GetStackEntry(man.GetStackCount() - 1));
    return box ? std::string(box->Title()) + " / " + box->Body() : "";
  }
  Host host;
  uiDlgMan man{nullptr};
  gwMainMenu* menu = nullptr;
};

TEST_F(MainMenuTest, EntriesWithoutAnOpenerSayTheyAreNotInThisBuild) {
  const std::pair<int, const char*> rows[] = {
      {2, "Quick Play"}, {3, "Zararor Career Play"}, {24, "Pro Tour Career Play"}, {20, "Video Lessons"},
      {6, "Settings"},   {14, "Load Game"},          {28, "Facebook Log In"}};
  for (const auto& [id, name] : rows) {
    SCOPED_TRACE(name);
    const int before = man.GetStackCount();
    ASSERT_TRUE(menu->OnControl(id));
    ASSERT_EQ(man.GetStackCount(), before + 1);
    EXPECT_EQ(TopBody(), std::string("Information / ") + name + " is not in this build yet.");
  }
  // Without the separate online program, Play Online says so.
  ASSERT_TRUE(menu->OnControl(12));
  EXPECT_EQ(TopBody(),
            "Information / Online play needs the separate online program, which is not installed.");
  EXPECT_TRUE(host.calls.empty());  // Play Online never asks to quit without the program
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
  // An entry without a screen is not offered training.
  host.training = 1;
  SetMainMenuOpener(MM_ZARAROR_CAREER, nullptr);
  menu->OnControl(3);
  EXPECT_EQ(g_offered.size(), 4u);
  EXPECT_EQ(TopBody(), "Information / Zararor Career Play is not in this build yet.");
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
