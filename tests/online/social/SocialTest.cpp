// The social-network client against servers of the test's own on 127.0.0.1:
// an HTTPS server (POCO, with a certificate of a test authority made with the
// openssl command) for the maker's service and the network, and an FTP server
// (pyftpdlib) for the uploads.
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/StreamSocket.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "online/social/FaceBook.h"
#include "tests/online/social/SocialServers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Skip.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace socialtest;
namespace net = Poco::Net;

// One HTTPS server plays the maker's service, the web pages and the graph; the path prefixes
// /maker, /web and /graph tell them apart in the recorded requests.
class Social : public ::testing::Test {
 protected:
  void SetUp() override {
    // Raised before any client exists, so the searches for secrets also cover debug lines written
    // at this level.
    log.Logger().SetDebugLevel(3);
    if (!certs.Ok()) RH_SKIP() << "no openssl command";
    net::initializeSSL();
    server = std::make_unique<HttpsServer>(certs, "good");
    settings.serviceBase = server->Base() + "/maker";
    settings.webAddress = server->Base() + "/web";
    settings.graphAddress = server->Base() + "/graph";
    settings.appId = "app42";
    settings.logoutReturn = "https://example.invalid/back";
    settings.uploadAddress = "https://example.invalid/rh4upload/";
    // The test authority is in no system store, so the client has to be given its certificate to
    // accept the server.
    settings.caFile = certs.File("ca.pem");
  }
  void TearDown() override {
    // The server holds an SSL context and socket, so it goes before the library is shut down.
    server.reset();
    net::uninitializeSSL();
  }
  // The token is the first word of the answer, here "tok&en=1". Its & and = would split a query if
  // they were sent unescaped, which the later checks would show. The scripted answer stays in
  // force until the caller sets another.
  std::unique_ptr<FaceBook> LoggedIn() {
    auto fb = std::make_unique<FaceBook>("", settings);
    server->Answer(200, "tok&en=1 second");
    EXPECT_EQ(fb->Verify(kId), FBSTATUS_OK);
    return fb;
  }
  static constexpr const char* kId = "Ux7pQ2mRz9LkVb4TnW8ehA";
  rhtest::LogCapture log;
  Certificates certs;
  std::unique_ptr<HttpsServer> server;
  SocialSettings settings;
};

// One client goes through the whole sequence, so the order matters: log in, fetch the address of
// the permission page, fail to log out, then log out.
TEST_F(Social, VerifyAuthenticateAndLogoutByStatus) {
  FaceBook fb("", settings);
  struct Case {
    int status;
    const char* body;
    int result;
    bool loggedIn;
  } verify[] = {{200, "", FBSTATUS_FAIL_NOTOKEN, false},
                {500, "oops", FBSTATUS_GENERIC_FAIL, false},
                {200, "  tok&en=1 second", FBSTATUS_OK, true}};
  for (const Case& c : verify) {
    server->Answer(c.status, c.body);
    EXPECT_EQ(fb.Verify(kId), c.result) << c.status << " " << c.body;
    EXPECT_EQ(fb.IsLoggedIn(), c.loggedIn);
  }
  // This is the request of the last case. The serial is found in the query although the method is
  // POST.
  Seen s = server->Last();
  EXPECT_EQ(s.method, "POST");
  EXPECT_EQ(s.path, "/maker/facebook/fbverify.php");
  EXPECT_EQ(s.Param("serial"), kId);
  EXPECT_EQ(s.contentType, "text/plain");

  // A known text in the buffer shows whether a failed call wrote to it.
  char address[256] = "untouched";
  server->Answer(200, "no redirect");
  EXPECT_EQ(fb.Authenticate(address, sizeof address, kId), FBSTATUS_GENERIC_FAIL);
  EXPECT_STREQ(address, "untouched");
  // The address handed out is the Location header of the redirect; the 200 above had none to give.
  server->Answer(302, "", "https://web.invalid/grant?x=1");
  EXPECT_EQ(fb.Authenticate(address, sizeof address, kId), FBSTATUS_OK);
  EXPECT_STREQ(address, "https://web.invalid/grant?x=1");
  s = server->Last();
  EXPECT_EQ(s.path, "/web/dialog/oauth");
  EXPECT_EQ(s.userAgent, "Poco");
  EXPECT_EQ(s.Param("client_id"), "app42");
  // The identifier travels inside the return address, not beside it.
  EXPECT_EQ(s.Param("state"), "<absent>");
  // Param() has undone one level of escaping, so the value is again a complete address with a
  // query of its own.
  EXPECT_EQ(s.Param("redirect_uri"), settings.serviceBase + "/facebook/fbauth.php?state=" + kId);
  // Parsing that inner address must give state and nothing else, which shows that the other
  // parameters stayed outside it.
  EXPECT_EQ(Poco::URI(s.Param("redirect_uri")).getQueryParameters(),
            (Poco::URI::QueryParameters{{"state", kId}}));
  EXPECT_EQ(s.Param("scope"), "publish_stream,user_photos");
  EXPECT_EQ(s.Param("response_type"), "token");

  server->Answer(404, "gone");
  EXPECT_EQ(fb.Logout(kId, address, sizeof address), FBSTATUS_GENERIC_FAIL);
  EXPECT_TRUE(fb.IsLoggedIn()) << "the token stays";
  server->Answer(200, "bye");
  EXPECT_EQ(fb.Logout(kId, address, sizeof address), FBSTATUS_OK);
  EXPECT_FALSE(fb.IsLoggedIn());
  EXPECT_EQ(server->Last().path, "/maker/facebook/fblogout.php");
  const std::string out = address;
  // With position 0, rfind only tests whether the text begins this way.
  EXPECT_EQ(out.rfind(settings.webAddress + "/logout.php?&next=", 0), 0u) << out;
  // In this address the token is escaped: & became %26 and = became %3D.
  EXPECT_NE(out.find("&access_token=tok%26en%3D1"), std::string::npos) << out;

  // Nothing secret reached the log.
  const std::string text = log.Text();
  // Finding the success line first shows that the log was captured, so the two absences below mean
  // something.
  EXPECT_NE(text.find("FaceBook::Verify - success! - "), std::string::npos);
  EXPECT_EQ(text.find("tok&en"), std::string::npos);
  EXPECT_EQ(text.find(kId), std::string::npos);
}

TEST_F(Social, PostsCarryTheirValuesWholeAndAnswerByStatus) {
  std::unique_ptr<FaceBook> fb = LoggedIn();
  server->Answer(200, "{\"id\":\"1\"}");
  EXPECT_EQ(fb->PostToFeed("me", "Break & run = 9 in a row", "https://x.invalid/a_b.jpg",
                           "https://x.invalid/t.jpg"),
            FBSTATUS_OK);
  Seen s = server->Last();
  EXPECT_EQ(s.path, "/graph/me/feed");
  EXPECT_EQ(s.Param("message"), "Break & run = 9 in a row");
  EXPECT_EQ(s.Param("access_token"), "tok&en=1");
  EXPECT_EQ(s.Param("link"), "https://x.invalid/a_b.jpg");
  EXPECT_EQ(s.Param("picture"), "https://x.invalid/t.jpg");
  EXPECT_EQ(s.Param("type"), "photo");
  // A null link is left out of the query, while an empty message is still sent as an empty
  // parameter.
  fb->PostToFeed("me", "", nullptr, nullptr);
  EXPECT_EQ(server->Last().Param("link"), "<absent>");
  EXPECT_EQ(server->Last().Param("message"), "");

  // The status decides what happens to the token: 500 is a plain failure and keeps it, 400 asks
  // for a new login and drops it.
  server->Answer(500, "busy");
  EXPECT_EQ(fb->PostToFeed("me", "m", nullptr, nullptr), FBSTATUS_GENERIC_FAIL);
  EXPECT_TRUE(fb->IsLoggedIn());
  server->Answer(400, "expired");
  EXPECT_EQ(fb->PostToFeed("page7", "m", nullptr, nullptr), FBSTATUS_NEED_REAUTH);
  EXPECT_FALSE(fb->IsLoggedIn());

  // The photo goes as the form's "source" part, byte for byte.
  rhtest::TempDir dir;
  std::string bytes;
  // As 7 is odd, i * 7 runs through all 256 byte values, zero and line ends included, before it
  // repeats.
  for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>(i * 7));
  rhtest::WriteWholeFile(dir.file("shot.jpg"), bytes);
  server->Answer(200, "ok");
  // The 400 above has dropped the token, yet the post goes out and its result follows the status
  // of this answer.
  EXPECT_EQ(fb->PostImageToFeed("me", "look & see", nullptr, nullptr, dir.file("shot.jpg").c_str()),
            FBSTATUS_OK);
  s = server->Last();
  EXPECT_EQ(s.path, "/graph/me/photos");
  EXPECT_EQ(s.Param("message"), "look & see");
  EXPECT_EQ(s.Param("method"), "post");
  EXPECT_EQ(s.source, bytes);
  EXPECT_EQ(log.Text().find("tok&en"), std::string::npos);
}

TEST_F(Social, AWrongHostNameAndPlainAddressesAreRefused) {
  // The certificate is signed by the authority the client accepts but names wrong.invalid, so only
  // the host name check can refuse it.
  HttpsServer wrong(certs, "wrong");
  settings.serviceBase = wrong.Base();
  FaceBook fb("", settings);
  wrong.Answer(200, "token");
  EXPECT_EQ(fb.Verify(kId), FBSTATUS_GENERIC_FAIL);
  EXPECT_FALSE(fb.IsLoggedIn());
  // The refusal has to come during the handshake, before the serial is sent.
  EXPECT_TRUE(wrong.state.seen.empty()) << "no request reached a server of another name";
  EXPECT_TRUE(log.Contains("FaceBook::Verify - exception! - "));
  settings.serviceBase = "http://127.0.0.1:1";
  FaceBook plain("", settings);
  EXPECT_EQ(plain.Verify(kId), FBSTATUS_GENERIC_FAIL);
  EXPECT_EQ(log.Text().find(kId), std::string::npos);
}

// Needs no HTTPS server, so it does without the fixture.
TEST(SocialUpload, NamesAndTheFtpUploadByteForByte) {
  // The folder is cut off at either kind of slash and blanks are dropped, so "my game" gives
  // "mygame_". A path without an extension still ends in a dot.
  struct Case {
    const char* path;
    std::string prefix, suffix;
  } names[] = {{"/home/p/dezoriv/shot01.jpg", "shot01_", ".jpg"},
               {"C:\\games\\pos\\my game.rhg", "mygame_", ".rhg"},
               {"/tmp/noextension", "noextension_", "."}};
  // The third group must begin with 1, the mark of a time-based UUID.
  const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-1[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}");
  for (const Case& c : names) {
    char out[260];
    FaceBook::MakeUploadName(c.path, out);
    const std::string s = out;
    // A UUID is 32 digits and 4 hyphens, so shot01 gives 7 + 36 + 4 = 47 characters. It is an
    // ASSERT because substr() below would throw on a text that is too short.
    ASSERT_EQ(s.size(), c.prefix.size() + 36 + c.suffix.size()) << s;
    EXPECT_EQ(s.substr(0, c.prefix.size()), c.prefix);
    EXPECT_EQ(s.substr(s.size() - c.suffix.size()), c.suffix);
    EXPECT_TRUE(std::regex_match(s.substr(c.prefix.size(), 36), uuid)) << s;
  }

  FtpServer ftp("player", "s3cret-pass");
  // Only the upload half depends on the FTP server; the name checks above have already run.
  if (!ftp.Ok()) RH_SKIP() << "no pyftpdlib";
  rhtest::LogCapture log;
  log.Logger().SetDebugLevel(3);
  rhtest::TempDir local;
  SocialSettings settings;
  settings.ftpHost = "127.0.0.1";
  settings.ftpPort = ftp.Port();
  settings.ftpUser = "player";
  settings.ftpPassword = "s3cret-pass";
  FaceBook fb("", settings);
  std::string bytes;
  // The length passes 64 KiB, and the i >> 8 term changes the pattern from one 256-byte block to
  // the next, so a lost or swapped block would show.
  for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<char>((i * 31) ^ (i >> 8)));
  rhtest::WriteWholeFile(local.file("game.rhr"), bytes);
  const std::filesystem::path before = std::filesystem::current_path();
  EXPECT_EQ(fb.UpLoadFile(local.file("game.rhr").c_str(), "game_1.rhr"), FBSTATUS_OK);
  EXPECT_EQ(std::filesystem::current_path(), before) << "the current folder is left alone";
  EXPECT_EQ(rhtest::ReadWholeFile(ftp.served.file("game_1.rhr")), bytes);
  // A name that would leave the folder keeps only its safe characters.
  EXPECT_EQ(fb.UpLoadFile(local.file("game.rhr").c_str(), "../../evil name.rhr"), FBSTATUS_OK);
  // Slashes and the blank are dropped and the dots stay, which leaves one plain file name inside
  // the served folder.
  EXPECT_TRUE(std::filesystem::exists(ftp.served.file("....evilname.rhr")));
  // A relative path and a missing file both fail before the server's answer could matter.
  EXPECT_EQ(fb.UpLoadFile("relative/game.rhr", "x.rhr"), FBSTATUS_GENERIC_FAIL);
  EXPECT_EQ(fb.UpLoadFile(local.file("missing.rhr").c_str(), "x.rhr"), FBSTATUS_GENERIC_FAIL);
  // A second client with a wrong password; neither password may turn up in the log.
  settings.ftpPassword = "wrong-pass";
  FaceBook refused("", settings);
  EXPECT_EQ(refused.UpLoadFile(local.file("game.rhr").c_str(), "y.rhr"), FBSTATUS_GENERIC_FAIL);
  EXPECT_TRUE(log.Contains("FaceBook::UpLoadFile - exception! - "));
  EXPECT_EQ(log.Text().find("s3cret-pass"), std::string::npos);
  EXPECT_EQ(log.Text().find("wrong-pass"), std::string::npos);
}

}  // namespace
