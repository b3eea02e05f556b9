/*
 * Runs scripted HTTPS and FTP servers on loopback for the tests to talk to. A request is copied
 * into a Seen record, appended to the shared State under its lock, and answered with the Script
 * chosen for its path, or else with the common one. HttpsServer is the test's end of that State:
 * it sets the scripts and reads the records while POCO's threads serve. The certificates must be
 * built before a server is, because the server loads its key and certificate from their folder.
 * The FTP server is a child process that lives as long as its object.
 */
#pragma once
// Servers of the social tests' own on 127.0.0.1: an HTTPS server (POCO, with
// certificates of a test authority made with the openssl command) that keeps
// every request and answers as scripted, per path or for all.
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
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/StreamCopier.h>
#include <Poco/URI.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestSupport.h"

extern char** environ;

namespace socialtest {

namespace net = Poco::Net;

// A copy of what a request carried, because POCO's request object does not outlive the handler
// call. The query is a list, so order and repeated names are kept.
struct Seen {
  std::string method, path, contentType, userAgent, source;
  std::vector<std::pair<std::string, std::string>> query;
  // Gives the first value of that name. The marker keeps a missing parameter apart from an empty
  // one: "message=" gives "".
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

// Shared by the test's thread and the server's handler threads; lock guards all the other members.
struct State {
  std::mutex lock;
  std::vector<Seen> seen;
  Script next;
  std::map<std::string, Script> byPath;  // before next, for the paths it names
};

class SourcePart : public net::PartHandler {
 public:
  // Reads each part to its end, even one it does not keep, so that the form reader can go on to
  // the next.
  void handlePart(const net::MessageHeader& header, std::istream& stream) override {
    std::string disposition, value;
    net::NameValueCollection params;
    // For example, form-data; name="source"; filename="a.jpg" leaves form-data in disposition and
    // name and filename in params.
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
    // These values come back percent-decoded, so the tests compare with plain text:
    // look%20%26%20see is kept as "look & see".
    s.query = uri.getQueryParameters();
    s.userAgent = request.get("User-Agent", "");
    s.contentType = request.getContentType();
    // A prefix test, as the header goes on with the boundary. Bodies of other types are not
    // recorded.
    if (s.contentType.rfind("multipart/form-data", 0) == 0) {
      SourcePart part;
      net::HTMLForm form(request, request.stream(), part);
      s.source = part.source;
    }
    Script script;
    {
      // Recording and choosing happen under one lock. The script is copied, so the reply is sent
      // without the lock and a later Answer() cannot change it halfway.
      std::lock_guard<std::mutex> g(m_state->lock);
      m_state->seen.push_back(s);
      const auto it = m_state->byPath.find(s.path);
      script = it != m_state->byPath.end() ? it->second : m_state->next;
    }
    response.setStatus(static_cast<net::HTTPResponse::HTTPStatus>(script.status));
    if (!script.location.empty()) response.set("Location", script.location);
    // Has to be set before send(), which writes the headers.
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
    // The server takes ownership of the handler and deletes it after the request.
    return new Handler(m_state);
  }

 private:
  State* m_state;
};

// Gives 0 only when the shell ran and the command succeeded, so callers compare with 0.
inline int Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// A test authority and two server certificates: one for 127.0.0.1, one for another name.
class Certificates {
 public:
  Certificates() {
    const std::string d = m_dir.str();
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    m_ok = Shell("cd '" + d + "' && openssl req -x509" + ec +
                 " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Test CA'") == 0;
    for (const std::string& name : {std::string("good"), std::string("wrong")}) {
      // Both certificates come from the same authority, so "wrong" can be refused for its name
      // alone.
      const std::string san = name == "good" ? "IP:127.0.0.1,DNS:127.0.0.1" : "DNS:wrong.invalid";
      const std::string cn = name == "good" ? "127.0.0.1" : "wrong.invalid";
      rhtest::WriteWholeFile(m_dir.file(name + ".cnf"),
                             "subjectAltName=" + san + "\nbasicConstraints=CA:FALSE\n");
      // After a first failure the && keeps openssl from being run again, and m_ok stays false.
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
  // Port 0 lets the system pick a free port, which Base() reads back from the socket. VERIFY_NONE
  // means that clients need no certificate of their own.
  HttpsServer(const Certificates& c, const std::string& name)
      : m_context(new net::Context(net::Context::SERVER_USE, c.File(name + ".key"), c.File(name + ".pem"), "",
                                   net::Context::VERIFY_NONE)),
        m_socket(net::SocketAddress("127.0.0.1", 0), 16, m_context),
        m_server(new Factory(&state), m_socket, new net::HTTPServerParams) {
    m_server.start();
  }
  // Passing true also aborts connections still open instead of waiting for the clients to close
  // them.
  ~HttpsServer() { m_server.stopAll(true); }
  std::string Base() const { return "https://127.0.0.1:" + std::to_string(m_socket.address().port()); }
  // Holds for every later request until called again, except on paths given to AnswerAt().
  void Answer(int status, const std::string& body, const std::string& location = "") {
    std::lock_guard<std::mutex> g(state.lock);
    state.next = {status, body, location};
  }
  void AnswerAt(const std::string& path, int status, const std::string& body,
                const std::string& location = "") {
    std::lock_guard<std::mutex> g(state.lock);
    state.byPath[path] = {status, body, location};
  }
  std::vector<Seen> Requests() {
    std::lock_guard<std::mutex> g(state.lock);
    return state.seen;
  }
  // Gives an empty record when nothing has arrived, so a test fails on its comparison and not on
  // back() of an empty vector.
  Seen Last() {
    std::lock_guard<std::mutex> g(state.lock);
    return state.seen.empty() ? Seen{} : state.seen.back();
  }
  // Declared before m_server, so it exists when the factory takes its address and outlives the
  // server.
  State state;

 private:
  net::Context::Ptr m_context;
  net::SecureServerSocket m_socket;
  net::HTTPServer m_server;
};

// An FTP server (pyftpdlib) on 127.0.0.1 serving a folder of its own with
// write access for one user. Ok() is false when the interpreter has no
// pyftpdlib: the distribution's package goes to the system interpreter, which
// another python3 earlier in PATH (a per-user one) does not see.
class FtpServer {
 public:
  FtpServer(const std::string& user, const std::string& password) {
    std::string python = "/usr/bin/python3";
    if (Shell(python + " -c 'import pyftpdlib'") != 0) python = "python3";
    if (Shell(python + " -c 'import pyftpdlib'") != 0) return;
    // A free port of 127.0.0.1 for the server.
    net::ServerSocket probe(net::SocketAddress("127.0.0.1", 0));
    m_port = probe.address().port();
    // Closed before the child starts, because the child has to bind this same port.
    probe.close();
    std::vector<std::string> args = {
        python, "-m", "pyftpdlib",  "-i", "127.0.0.1", "-p", std::to_string(m_port),
        "-w",   "-d", served.str(), "-u", user,        "-P", password};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn; the
    // list ends with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&m_pid, python.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return;
    // Tries to connect up to 200 times, 50 ms apart, so about ten seconds at most. A connection
    // that succeeds shows that the child is listening.
    for (int i = 0; i < 200 && !m_up; ++i) {
      try {
        net::StreamSocket s(net::SocketAddress("127.0.0.1", static_cast<Poco::UInt16>(m_port)));
        m_up = true;
      } catch (...) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
  }
  ~FtpServer() {
    // The pid is 0 when nothing was spawned, and kill(0, ...) would signal the test's own process
    // group. waitpid then reaps the child.
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
  }
  bool Ok() const { return m_up; }
  int Port() const { return m_port; }
  rhtest::TempDir served;

 private:
  pid_t m_pid = 0;
  int m_port = 0;
  bool m_up = false;
};

}  // namespace socialtest
