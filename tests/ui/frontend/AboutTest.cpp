// The about box's version texts, and the debug dialog's two closing answers.
#include <string>

#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/frontend/FrontEndHost.h"
#include "ui/frontend/gwAbout.h"
#include "ui/frontend/gwCODebug.h"
#include "ui/toolkit/uiDlgMan.h"
#include "ui/toolkit/uiMessages.h"

using namespace uitest;

namespace {

struct BuildHost : FrontEndHost {
  std::string ProductName() override { return "Rackhall 4"; }
  std::string ProductVersion() override { return "4.0.1"; }
  std::string PrivateBuild() override { return "Debian"; }
};

class AboutTest : public UiFixture {
 protected:
  std::string Text(uiDlg* d, int id) {
    char b[128] = {};
    d->GetDlgItem(id)->GetWindowText(b, sizeof(b));
    return b;
  }
};

TEST_F(AboutTest, VersionTextsComeFromTheBuildElseTheCreationCaptionsStay) {
  // The first pass sets no host, so the captions the dialog was created with must show.
  for (bool configured : {false, true}) {
    SCOPED_TRACE(configured);
    BuildHost host;
    if (configured) SetFrontEndHost(&host);
    uiDlgMan man(nullptr);
    gwAbout* about = new gwAbout();
    ASSERT_TRUE(about->CreateDlg(&display, nullptr, nullptr, nullptr)) << log.Text();
    man.Push(about, 0);
    EXPECT_EQ(Text(about, 33), configured ? "4.0.1" : "1.0.0.0");
    // The dialog adds " Offline" to the host's product name: "Rackhall 4" reads "Rackhall 4
    // Offline".
    EXPECT_EQ(Text(about, 35), configured ? "Rackhall 4 Offline" : "Online Build");
    EXPECT_EQ(Text(about, 38), configured ? "Debian" : "Me");
    about->NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, 3), 0);
    EXPECT_EQ(about->m_result, 1);
    man.PopAll(true);
    uiInputEvent e;
    // Lets the manager finish with the popped dialog while the host is still set.
    man.Tick(&e);
    // The host is a local of this pass, so the global pointer must be cleared before it goes out
    // of scope.
    SetFrontEndHost(nullptr);
  }
}

TEST_F(AboutTest, DebugDialogOnlyCloses) {
  // Pairs of control id and expected result: 3 gives 1, 5 gives 2, and 49 leaves 0, the dialog
  // still open.
  for (auto [id, result] : {std::pair{3, 1}, std::pair{5, 2}, std::pair{49, 0}}) {
    // A new dialog for each id, so no result carries over from the one before.
    gwCODebug d;
    ASSERT_TRUE(d.CreateDlg(&display, nullptr, nullptr, nullptr));
    d.NotifyMsg(WM_COMMAND, uiCommand(UI_CODE_CLICKED, id), 0);
    EXPECT_EQ(d.m_result, result) << id;
  }
}

}  // namespace
