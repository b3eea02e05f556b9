// The social-network client against servers of the test's own on 127.0.0.1:
// an HTTPS server (POCO, with a certificate of a test authority made with the
// openssl command) for the maker's service and the network, and an FTP server
// (pyftpdlib) for the uploads.
#include <Poco/Net/Context.h>
#include <Poco/Net/HTMLForm.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/MessageHeader.h>
#include <Poco/Net/PartHandler.h>
#include <Poco/Net/SecureServerSocket.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/StreamCopier.h>
#include <Poco/URI.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "online/social/FaceBook.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Skip.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace {

namespace net = Poco::Net;

struct Seen {
  std::string method, path, contentType, userAgent, source;
  std::vector<std::pair<std::string, std::string>> query;
  std::string Param(const std::string& name) const {
    for (const auto& [k, v] : query)
      if (k == name) return v;
    return "<absent>";
  }
};

struct Script {
  int status = 200;
  std::string body, location;
};

struct State {
  std::mutex lock;
  std::vector<Seen> seen;
  Script next;
};

class SourcePart : public net::PartHandler {
 public:
  void handlePart(const net::MessageHeader& header, std::istream& stream) override {
    std::string disposition, value;
    net::NameValueCollection params;
    net::MessageHeader::splitParameters(header.get("Content-Disposition", ""), disposition, params);
    std::string body;
    Poco::StreamCopier::copyToString(stream, body);
    if (params.get("name", "") == "source") source = body;
  }
  std::string source;
};

class Handler : public net::HTTPRequestHandler {
 public:
  explicit Handler(State* s) : m_state(s) {}
  void handleRequest(net::HTTPServerRequest& request, net::HTTPServerResponse& response) override {
    Seen s;
    s.method = request.getMethod();
    Poco::URI uri(request.getURI());
    s.path = uri.getPath();
    s.query = uri.getQueryParameters();
    s.userAgent = request.get("User-Agent", "");
    s.contentType = request.getContentType();
    if (s.contentType.rfind("multipart/form-data", 0) == 0) {
      SourcePart part;
      net::HTMLForm form(request, request.stream(), part);
      s.source = part.source;
    }
    Script script;
    {
      std::lock_guard<std::mutex> g(m_state->lock);
      m_state->seen.push_back(s);
      script = m_state->next;
    }
    response.setStatus(static_cast<net::HTTPResponse::HTTPStatus>(script.status));
    if (!script.location.empty()) response.set("Location", script.location);
    response.setContentLength(static_cast<std::streamsize>(script.body.size()));
    response.send() << script.body;
  }

 private:
  State* m_state;
};

class Factory : public net::HTTPRequestHandlerFactory {
 public:
  explicit Factory(State* s) : m_state(s) {}
  net::HTTPRequestHandler* createRequestHandler(const net::HTTPServerRequest&) override {
    return new Handler(m_state);
  }

 private:
  State* m_state;
};

int Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// A test authority and two server certificates: one for 127.0.0.1, one for another name.
class Certificates {
 public:
  Certificates() {
    const std::string d = m_dir.str();
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    m_ok = Shell("cd '" + d + "' && openssl req -x509" + ec +
                 " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Test CA'") == 0;
    for (const std::string& name : {std::string("good"), std::string("wrong")}) {
      const std::string san = name == "good" ? "IP:127.0.0.1,DNS:127.0.0.1" : "DNS:wrong.invalid";
      const std::string cn = name == "good" ? "127.0.0.1" : "wrong.invalid";
      rhtest::WriteWholeFile(m_dir.file(name + ".cnf"),
                             "subjectAltName=" + san + "\nbasicConstraints=CA:FALSE\n");
      m_ok = m_ok && Shell("cd '" + d + "' && openssl req" + ec + " -keyout " + name + ".key -out " + name +
                           ".csr -subj '/CN=" + cn + "' && openssl x509 -req -in " + name +
                           ".csr -CA ca.pem -CAkey ca.key -CAcreateserial -out " + name +
                           ".pem -days 2 -extfile " + name + ".cnf") == 0;
    }
  }
  bool Ok() const { return m_ok; }
  std::string File(const std::string& name) const { return m_dir.file(name); }

 private:
  rhtest::TempDir m_dir;
  bool m_ok = false;
};

class HttpsServer {
 public:
  HttpsServer(const Certificates& c, const std::string& name)
      : m_context(new net::Context(net::Context::SERVER_USE, c.File(name + ".key"), c.File(name + ".pem"), "",
                                   net::Context::VERIFY_NONE)),
        m_socket(net::SocketAddress("127.0.0.1", 0), 16, m_context),
        m_server(new Factory(&state), m_socket, new net::HTTPServerParams) {
    m_server.start();
  }
  ~HttpsServer() { m_server.stopAll(true); }
  std::string Base() const { return "https://127.0.0.1:" + std::to_string(m_socket.address().port()); }
  void Answer(int status, const std::string& body, const std::string& location = "") {
    std::lock_guard<std::mutex> g(state.lock);
    state.next = {status, body, location};
  }
  Seen Last() {
    std::lock_guard<std::mutex> g(state.lock);
    return state.seen.empty() ? Seen{} : state.seen.back();
  }
  State state;

 private:
  net::Context::Ptr m_context;
  net::SecureServerSocket m_socket;
  net::HTTPServer m_server;
};

class Social : public ::testing::Test {
 protected:
  void SetUp() override {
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
    settings.caFile = certs.File("ca.pem");
  }
  void TearDown() override {
    server.reset();
    net::uninitializeSSL();
  }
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
  Seen s = server->Last();
  EXPECT_EQ(s.method, "POST");
  EXPECT_EQ(s.path, "/maker/facebook/fbverify.php");
  EXPECT_EQ(s.Param("serial"), kId);
  EXPECT_EQ(s.contentType, "text/plain");

  char address[256] = "untouched";
  server->Answer(200, "no redirect");
  EXPECT_EQ(fb.Authenticate(address, sizeof address, kId), FBSTATUS_GENERIC_FAIL);
  EXPECT_STREQ(address, "untouched");
  server->Answer(302, "", "https://web.invalid/grant?x=1");
  EXPECT_EQ(fb.Authenticate(address, sizeof address, kId), FBSTATUS_OK);
  EXPECT_STREQ(address, "https://web.invalid/grant?x=1");
  s = server->Last();
  EXPECT_EQ(s.path, "/web/dialog/oauth");
  EXPECT_EQ(s.userAgent, "Poco");
  EXPECT_EQ(s.Param("client_id"), "app42");
  // The identifier travels inside the return address, not beside it.
  EXPECT_EQ(s.Param("state"), "<absent>");
  EXPECT_EQ(s.Param("redirect_uri"), settings.serviceBase + "/facebook/fbauth.php?state=" + kId);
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
  EXPECT_EQ(out.rfind(settings.webAddress + "/logout.php?&next=", 0), 0u) << out;
  EXPECT_NE(out.find("&access_token=tok%26en%3D1"), std::string::npos) << out;

  // Nothing secret reached the log.
  const std::string text = log.Text();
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
  fb->PostToFeed("me", "", nullptr, nullptr);
  EXPECT_EQ(server->Last().Param("link"), "<absent>");
  EXPECT_EQ(server->Last().Param("message"), "");

  server->Answer(500, "busy");
  EXPECT_EQ(fb->PostToFeed("me", "m", nullptr, nullptr), FBSTATUS_GENERIC_FAIL);
  EXPECT_TRUE(fb->IsLoggedIn());
  server->Answer(400, "expired");
  EXPECT_EQ(fb->PostToFeed("page7", "m", nullptr, nullptr), FBSTATUS_NEED_REAUTH);
  EXPECT_FALSE(fb->IsLoggedIn());

  // The photo goes as the form's "source" part, byte for byte.
  rhtest::TempDir dir;
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>(i * 7));
  rhtest::WriteWholeFile(dir.file("shot.jpg"), bytes);
  server->Answer(200, "ok");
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
  HttpsServer wrong(certs, "wrong");
  settings.serviceBase = wrong.Base();
  FaceBook fb("", settings);
  wrong.Answer(200, "token");
  EXPECT_EQ(fb.Verify(kId), FBSTATUS_GENERIC_FAIL);
  EXPECT_FALSE(fb.IsLoggedIn());
  EXPECT_TRUE(wrong.state.seen.empty()) << "no request reached a server of another name";
  EXPECT_TRUE(log.Contains("FaceBook::Verify - exception! - "));
  settings.serviceBase = "http://127.0.0.1:1";
  FaceBook plain("", settings);
  EXPECT_EQ(plain.Verify(kId), FBSTATUS_GENERIC_FAIL);
  EXPECT_EQ(log.Text().find(kId), std::string::npos);
}

TEST(SocialUpload, NamesAndTheFtpUploadByteForByte) {
  struct Case {
    const char* path;
    std::string prefix, suffix;
  } names[] = {{"/home/p/dezoriv/shot01.jpg", "shot01_", ".jpg"},
               {"C:\\games\\pos\\my game.rhg", "mygame_", ".rhg"},
               {"/tmp/noextension", "noextension_", "."}};
  const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-1[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}");
  for (const Case& c : names) {
    char out[260];
    FaceBook::MakeUploadName(c.path, out);
    const std::string s = out;
    ASSERT_EQ(s.size(), c.prefix.size() + 36 + c.suffix.size()) << s;
    EXPECT_EQ(s.substr(0, c.prefix.size()), c.prefix);
    EXPECT_EQ(s.substr(s.size() - c.suffix.size()), c.suffix);
    EXPECT_TRUE(std::regex_match(s.substr(c.prefix.size(), 36), uuid)) << s;
  }

  // The distribution's package goes to the system interpreter, which another
  // python3 earlier in PATH (a per-user one) does not see.
  std::string python = "/usr/bin/python3";
  if (Shell(python + " -c 'import pyftpdlib'") != 0) python = "python3";
  if (Shell(python + " -c 'import pyftpdlib'") != 0) RH_SKIP() << "no pyftpdlib";
  rhtest::LogCapture log;
  log.Logger().SetDebugLevel(3);
  rhtest::TempDir served, local;
  // A free port of 127.0.0.1 for the server.
  net::ServerSocket probe(net::SocketAddress("127.0.0.1", 0));
  const int port = probe.address().port();
  probe.close();
  std::vector<std::string> args = {python, "-m", "pyftpdlib",  "-i", "127.0.0.1", "-p", std::to_string(port),
                                   "-w",   "-d", served.str(), "-u", "player",    "-P", "s3cret-pass"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawnp(&pid, python.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  bool up = false;
  for (int i = 0; i < 200 && !up; ++i) {
    try {
      net::StreamSocket s(net::SocketAddress("127.0.0.1", static_cast<Poco::UInt16>(port)));
      up = true;
    } catch (...) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ASSERT_TRUE(up);
  SocialSettings settings;
  settings.ftpHost = "127.0.0.1";
  settings.ftpPort = port;
  settings.ftpUser = "player";
  settings.ftpPassword = "s3cret-pass";
  FaceBook fb("", settings);
  std::string bytes;
  for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<char>((i * 31) ^ (i >> 8)));
  rhtest::WriteWholeFile(local.file("game.rhr"), bytes);
  const std::filesystem::path before = std::filesystem::current_path();
  EXPECT_EQ(fb.UpLoadFile(local.file("game.rhr").c_str(), "game_1.rhr"), FBSTATUS_OK);
  EXPECT_EQ(std::filesystem::current_path(), before) << "the current folder is left alone";
  EXPECT_EQ(rhtest::ReadWholeFile(served.file("game_1.rhr")), bytes);
  // A name that would leave the folder keeps only its safe characters.
  EXPECT_EQ(fb.UpLoadFile(local.file("game.rhr").c_str(), "../../evil name.rhr"), FBSTATUS_OK);
  EXPECT_TRUE(std::filesystem::exists(served.file("....evilname.rhr")));
  EXPECT_EQ(fb.UpLoadFile("relative/game.rhr", "x.rhr"), FBSTATUS_GENERIC_FAIL);
  EXPECT_EQ(fb.UpLoadFile(local.file("missing.rhr").c_str(), "x.rhr"), FBSTATUS_GENERIC_FAIL);
  settings.ftpPassword = "wrong-pass";
  FaceBook refused("", settings);
  EXPECT_EQ(refused.UpLoadFile(local.file("game.rhr").c_str(), "y.rhr"), FBSTATUS_GENERIC_FAIL);
  EXPECT_TRUE(log.Contains("FaceBook::UpLoadFile - exception! - "));
  EXPECT_EQ(log.Text().find("s3cret-pass"), std::string::npos);
  EXPECT_EQ(log.Text().find("wrong-pass"), std::string::npos);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

}  // namespace
