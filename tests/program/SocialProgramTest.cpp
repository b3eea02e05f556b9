// The main menu's social log-in through the program: the program's host and
// front end, the frame application's social client made from the settings
// in the preferences, and the maker's service and the network played by an
// HTTPS server of the test's own (a test authority's certificate). The
// browser is a stand-in "xdg-open" on the PATH that notes the address.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/FrameD3DApp.h"
#include "online/dialogs/gwFBPostPicture.h"
#include "online/social/FaceBook.h"
#include "platform/registry/rhRegistryKey.h"
#include "program/ProgramFrontEnd.h"
#include "program/ProgramHost.h"
#include "tests/online/social/SocialServers.h"
#include "tests/support/Skip.h"
#include "tests/ui/toolkit/UiTestSupport.h"
#include "ui/frontend/gwMainMenu.h"
#include "ui/frontend/gwMsgBox.h"
#include "ui/toolkit/uiDlgMan.h"

namespace {

using namespace socialtest;

class SocialProgram : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    log.Logger().SetDebugLevel(3);
    setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
    setenv("XDG_DATA_HOME", data.str().c_str(), 1);
    // The browser: notes the address it is given.
    rhtest::WriteWholeFile(bin.file("xdg-open"), "#!/bin/sh\necho \"$1\" >> '" + bin.file("opened") + "'\n");
    std::system(("chmod +x '" + bin.file("xdg-open") + "'").c_str());
    const char* path = std::getenv("PATH");
    savedPath = path ? path : "";
    setenv("PATH", (bin.str() + ":" + savedPath).c_str(), 1);
    savedManager = g_DlgMan;
    g_DlgMan = &man;
    SetFrontEndHost(&host);
    SetFrontEndLink(&frontEnd);
  }
  void TearDown() override {
    man.PopAll(true);
    uiInputEvent e;
    man.Tick(&e);
    man.DeleteDeferred();
    if (g_FrmApp == frame.get()) g_FrmApp = nullptr;
    frame.reset();
    g_Display = savedDisplay;
    SetFrontEndLink(nullptr);
    SetFrontEndHost(nullptr);
    g_DlgMan = savedManager;
    setenv("PATH", savedPath.c_str(), 1);
    if (server) {
      server.reset();
      Poco::Net::uninitializeSSL();
    }
    UiFixture::TearDown();
  }
  // Writes the social settings, then makes the frame and its client as the start does.
  void Start(const std::vector<std::pair<const char*, std::string>>& settings) {
    rhRegistryKey* key = nullptr;
    ASSERT_EQ(rhRegistryKey::Create("Software\\Brennick\\Rackhall 4\\Social", &key), RH_ERROR_SUCCESS);
    for (const auto& [name, value] : settings)
      key->SetValue(name, RH_REG_SZ, value.c_str(), (uint32_t)value.size() + 1);
    if (ftpPort) key->SetValue("FTP Port", RH_REG_DWORD, &ftpPort, sizeof ftpPort);
    delete key;
    savedDisplay = g_Display;
    frame = std::make_unique<FrameD3DApp>();
    g_Display = &display;  // the dialogs draw on the headless display
    g_FrmApp = frame.get();
    frame->FBCreate();
    menu = new gwMainMenu();
    ASSERT_TRUE(menu->CreateDlg(&display, nullptr, nullptr, nullptr));
    man.Push(menu, 0);
  }
  void ClickAt(int id) {
    man.Draw();
    const geRect r = menu->GetDlgItem(id)->GetScreenRect();
    for (uint32_t message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}) {
      uiInputEvent e;
      e.message = message;
      e.lParam = uitest::Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
      e.time = now += 50;
      man.Tick(&e);
    }
  }
  std::string TopBox() {
    auto* box = dynamic_cast<gwMsgBox*>(man.GetTop());
    return box ? std::string(box->Title()) + " / " + box->Body() : "";
  }
  bool Shown(int id) { return menu->GetDlgItem(id)->IsWindowVisible(); }

  rhtest::TempDir config, data, bin;
  std::string savedPath;
  uiDlgMan man{nullptr};
  uiDlgMan* savedManager = nullptr;
  geDisplay* savedDisplay = nullptr;
  ProgramHost host;
  ProgramFrontEnd frontEnd;
  std::unique_ptr<FrameD3DApp> frame;
  gwMainMenu* menu = nullptr;
  std::unique_ptr<Certificates> certs;
  std::unique_ptr<HttpsServer> server;
  uint32_t now = 1000;
  uint32_t ftpPort = 0;
};

TEST_F(SocialProgram, LogInWithTheSocialSettingsEmptySaysTheNetworkIsNotSetUp) {
  Start({});
  ClickAt(28);
  EXPECT_EQ(TopBox(), "Facebook Error / The social network is not set up.");
  EXPECT_TRUE(Shown(28));
  EXPECT_FALSE(Shown(30));
  EXPECT_FALSE(std::filesystem::exists(bin.file("opened"))) << "no browser";
  EXPECT_TRUE(log.Contains("FrameApp::FBConnect - the social network is not set up"));
}

// The log-in road: the network's authorisation dialog answers with the page
// the browser opens, the maker's service then holds the token, and the menu
// shows the log-out picture; its click logs out again.
TEST_F(SocialProgram, LogInOpensTheBrowserVerifiesAndShowsTheLogOutPicture) {
  certs = std::make_unique<Certificates>();
  if (!certs->Ok()) RH_SKIP() << "no openssl command";
  Poco::Net::initializeSSL();
  server = std::make_unique<HttpsServer>(*certs, "good");
  const std::string base = server->Base();
  server->AnswerAt("/web/dialog/oauth", 302, "", "https://web.invalid/grant?x=1");
  server->AnswerAt("/maker/facebook/fbverify.php", 404, "");  // no token at start
  Start({{"Service Address", base + "/maker"},
         {"Web Address", base + "/web"},
         {"Graph Address", base + "/graph"},
         {"Application Id", "app42"},
         {"CA File", certs->File("ca.pem")}});
  ASSERT_FALSE(frame->FBIsLoggedIn());
  server->AnswerAt("/maker/facebook/fbverify.php", 200, "tok123");
  ClickAt(28);
  EXPECT_EQ(rhtest::ReadWholeFile(bin.file("opened")), "https://web.invalid/grant?x=1\n");
  EXPECT_TRUE(frame->FBIsLoggedIn()) << log.Text();
  EXPECT_FALSE(Shown(28));
  EXPECT_TRUE(Shown(30));
  // The authorisation named the maker's return page with the player's identifier as its state.
  std::string back;
  for (const Seen& s : server->Requests())
    if (s.path == "/web/dialog/oauth") back = s.Param("redirect_uri");
  const std::string page = base + "/maker/facebook/fbauth.php?state=";
  ASSERT_EQ(back.rfind(page, 0), 0u) << back;
  EXPECT_GE(back.size(), page.size() + 16) << "an identifier follows";

  server->AnswerAt("/maker/facebook/fblogout.php", 200, "bye");
  ClickAt(30);
  EXPECT_FALSE(frame->FBIsLoggedIn());
  EXPECT_TRUE(Shown(28));
  EXPECT_FALSE(Shown(30));
  EXPECT_EQ(log.Text().find("tok123"), std::string::npos) << "the token stays out of the log";
}

// The post dialog over a screenshot, as the program opens it for a player
// who is logged in: the comment typed through the dialog manager's keys, the
// Post button clicked; the file goes to the upload server and both targets'
// posts carry the comment and the uploaded file's address.
TEST_F(SocialProgram, APostCarriesTheTypedCommentAndTheUploadedFile) {
  certs = std::make_unique<Certificates>();
  if (!certs->Ok()) RH_SKIP() << "no openssl command";
  FtpServer ftp("poster", "ftp-pass-1");
  if (!ftp.Ok()) RH_SKIP() << "no pyftpdlib";
  Poco::Net::initializeSSL();
  server = std::make_unique<HttpsServer>(*certs, "good");
  const std::string base = server->Base();
  server->Answer(200, "{\"id\":\"1\"}");
  server->AnswerAt("/maker/facebook/fbverify.php", 200, "tok123");  // logged in from an earlier run
  ftpPort = (uint32_t)ftp.Port();
  Start({{"Service Address", base + "/maker"},
         {"Web Address", base + "/web"},
         {"Graph Address", base + "/graph"},
         {"CA File", certs->File("ca.pem")},
         {"FTP Host", "127.0.0.1"},
         {"FTP User", "poster"},
         {"FTP Password", "ftp-pass-1"},
         {"Upload Address", "https://uploads.invalid/rh4upload/"},
         {"Page Id", "page7"}});
  ASSERT_TRUE(frame->FBIsLoggedIn()) << log.Text();
  const std::string shot = data.file("shot01.jpg");
  rhtest::WriteWholeFile(shot, std::string(3000, '\x5A'));

  ASSERT_TRUE(frontEnd.PostScreenShot(shot.c_str()));
  auto* post = dynamic_cast<gwFBPostPicture*>(man.GetTop());
  ASSERT_NE(post, nullptr);
  const std::string comment = "Break & run = 9 (100%), ok?";
  for (char c : comment) {
    uiInputEvent e;
    e.message = WM_KEYUP;
    // As the game frame hands keys on: the key code above the character.
    const bool plain = c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
    const uint32_t code = c >= 'a' && c <= 'z' ? (uint32_t)(c - 32) : plain ? (uint32_t)c : 0xBAu;
    e.wParam = code << 16 | (uint32_t)(uint8_t)c;
    e.time = now += 40;
    man.Tick(&e);
  }
  man.Draw();
  const geRect r = post->GetDlgItem(gwFBPostPicture::ID_POST)->GetScreenRect();
  for (uint32_t message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}) {
    uiInputEvent e;
    e.message = message;
    e.lParam = uitest::Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    e.time = now += 50;
    man.Tick(&e);
  }

  std::vector<Seen> feeds;
  for (const Seen& s : server->Requests())
    if (s.path.size() > 5 && s.path.compare(s.path.size() - 5, 5, "/feed") == 0) feeds.push_back(s);
  ASSERT_EQ(feeds.size(), 2u) << log.Text();
  EXPECT_EQ(feeds[0].path, "/graph/me/feed");
  EXPECT_EQ(feeds[1].path, "/graph/page7/feed");
  const std::string link = feeds[0].Param("link");
  ASSERT_EQ(link.rfind("https://uploads.invalid/rh4upload/shot01_", 0), 0u) << link;
  for (const Seen& f : feeds) {
    EXPECT_EQ(f.Param("message"), comment);
    EXPECT_EQ(f.Param("link"), link);
    EXPECT_EQ(f.Param("access_token"), "tok123");
  }
  const std::string uploaded = link.substr(std::string("https://uploads.invalid/rh4upload/").size());
  EXPECT_EQ(rhtest::ReadWholeFile(ftp.served.file(uploaded)), std::string(3000, '\x5A'));
  EXPECT_EQ(log.Text().find("ftp-pass-1"), std::string::npos);
}

}  // namespace
