/*
 * Starts the application on a window after marking the previous run as unfinished, once for each
 * answer to the safe mode question. The test sets g_answer before Init, the replaced message box
 * function returns it, and the video settings and the log then show which way Init went.
 */
#include <string>

#include "app/FrameD3DApp.h"
#include "app/Registry.h"
#include "platform/window/rhWindow.h"
#include "tests/app/AppFixture.h"

namespace {

int g_answer = RH_IDNO;
// Records the box and answers at once. Only the Safe Mode question gets the varying answer, so any
// other box cannot change the outcome.
int AnswerSafeMode(rhWindow*, const char* text, const char* caption, uint32_t flags) {
  Boxes().push_back({text, caption, flags});
  return std::string(caption) == "Safe Mode" ? g_answer : RH_IDOK;
}

using FrameInit = AppFixture;

TEST_F(FrameInit, AnUnfinishedLastRunOffersSafeModeAndYesStoresTheSafeVideoSettings) {
  SetSystemMessageBoxFunction(AnswerSafeMode);
  for (int answer : {RH_IDNO, RH_IDYES}) {
    SCOPED_TRACE(answer);
    ResetPreferences();
    // Both values differ from the safe ones, 16 bits and 1024, so the test can tell whether Init
    // replaced them.
    g_VideoSettings.fullScreenBitDepth = 32;
    g_VideoSettings.fullScreenWidth = 1280;
    g_answer = answer;
    Boxes().clear();
    link.SetGameRunning(1);
    rhWindow* window = rhWindow::Create("Rackhall 4", 1100, 820, false);
    ASSERT_NE(window, nullptr);
    log.Logged();
    {
      // The inner scope destroys the application before its window is deleted.
      FrameD3DApp app;
      ASSERT_EQ(app.Init(window), 0) << log.Text();
      EXPECT_TRUE(app.IsActive());
      EXPECT_EQ(app.GetRenderMode(), 0);
      EXPECT_EQ(app.RawRing().Size(), kRawRingSize);
      EXPECT_EQ(app.EventRing().Size(), kEventRingSize);
      EXPECT_EQ(app.GetCurrentVideoMode(), -1);
      app.Term();
    }
    delete window;
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes()[0].caption, "Safe Mode");
    EXPECT_EQ(Boxes()[0].text,
              "Rackhall was not shut down properly. Do you want to force RH to start in a safe video mode?");
    EXPECT_EQ(Boxes()[0].flags, RH_MB_YESNO | RH_MB_ICONQUESTION);
    const std::string text = log.Logged();
    EXPECT_NE(text.find("FrameD3DApp::Init - Finished!"), std::string::npos);
    if (answer == RH_IDYES) {
      EXPECT_NE(text.find("Starting in safe mode"), std::string::npos);
      EXPECT_EQ(g_VideoSettings.fullScreen, 0);
      EXPECT_EQ(g_VideoSettings.fullScreenWidth, 1024);
      EXPECT_EQ(g_VideoSettings.fullScreenHeight, 720);
      EXPECT_EQ(g_VideoSettings.fullScreenBitDepth, 16);
      // The windowed client area gets 768 rows, not the 720 of the full-screen mode.
      EXPECT_EQ(g_VideoSettings.clientRect.Width(), 1024);
      EXPECT_EQ(g_VideoSettings.clientRect.Height(), 768);
    } else {
      EXPECT_EQ(text.find("Starting in safe mode"), std::string::npos);
      EXPECT_EQ(g_VideoSettings.fullScreenBitDepth, 32);
      EXPECT_EQ(g_VideoSettings.fullScreenWidth, 1280);
    }
  }
}

}  // namespace
