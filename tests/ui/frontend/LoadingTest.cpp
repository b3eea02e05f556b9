// The loading splash: first frame inside the push, one dot per step, the bounded text.
#include <string>

#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/frontend/FrontEndHost.h"
#include "ui/frontend/gwLoading.h"
#include "ui/toolkit/uiDlgMan.h"

using namespace uitest;

namespace {

struct CountingHost : FrontEndHost {
  void RenderNow() override { ++renders; }
  int renders = 0;
};

class LoadingTest : public UiFixture {};

TEST_F(LoadingTest, RendersInThePushAddsDotsAndStopsAtTheBuffer) {
  CountingHost host;
  SetFrontEndHost(&host);
  UpdateLoadingDialog();  // none open: nothing
  EXPECT_EQ(host.renders, 0);
  {
    uiDlgMan man(nullptr);
    gwLoading* splash = new gwLoading();
    // The constructor registers the splash, and UpdateLoadingDialog finds it through this global.
    EXPECT_EQ(g_LoadingDialog, splash);
    ASSERT_TRUE(splash->CreateDlg(&display, nullptr, nullptr, nullptr)) << log.Text();
    man.Push(splash, 0);
    EXPECT_EQ(host.renders, 1);
    EXPECT_STREQ(splash->Text(), "Loading.");
    UpdateLoadingDialog();
    EXPECT_STREQ(splash->Text(), "Loading..");
    // Starts at 1 because one update has already run, which makes 60 in all.
    for (int i = 1; i < 60; ++i) UpdateLoadingDialog();
    // The text stops at 63 characters, 8 for "Loading." and 55 dots, where 60 updates would have
    // made 68.
    EXPECT_EQ(std::string(splash->Text()), "Loading." + std::string(55, '.'));
    // One frame from the push and one from each of the 60 updates, including those that could add
    // no dot.
    EXPECT_EQ(host.renders, 61);
    man.PopAll(true);
    uiInputEvent e;
    man.Tick(&e);
  }
  // The global is cleared once the splash is gone.
  EXPECT_EQ(g_LoadingDialog, nullptr);
  SetFrontEndHost(nullptr);
}

}  // namespace
