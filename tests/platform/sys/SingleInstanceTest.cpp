#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "platform/sys/rhSingleInstance.h"
#include "tests/support/Skip.h"
#include "tests/support/TestSupport.h"

namespace {

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chmod(m_dir.str().c_str(), 0700);
    m_env.Set("XDG_RUNTIME_DIR", m_dir.str());
    rhSingleInstance::SetLogHook(+[](const char* text) {
      std::lock_guard<std::mutex> lock(LogMutex());
      Logged() += std::string(text) + "\n";
    });
    Logged().clear();
  }
  void TearDown() override {
    rhSingleInstance::SetLogHook(nullptr);
    m_env.Restore();
  }
  static std::string& Logged() {
    static std::string s;
    return s;
  }
  static std::mutex& LogMutex() {
    static std::mutex m;
    return m;
  }
  static bool LoggedHas(const char* text) {
    std::lock_guard<std::mutex> lock(LogMutex());
    return Logged().find(text) != std::string::npos;
  }
  rhtest::TempDir m_dir;
  rhtest::ScopedEnv m_env;
};

struct Seen {
  std::atomic<int> count{0};
  std::atomic<int> last{0};
};

void Record(void* user, uint8_t request) {
  Seen* s = static_cast<Seen*>(user);
  s->last = request;
  ++s->count;
}

// Answers requests until told to stop, as the main loop does.
void Serve(rhSingleInstance* first, Seen* seen, std::atomic<bool>* stop) {
  while (!*stop) {
    first->Poll(Record, seen);
    usleep(2000);
  }
}

TEST_F(SingleInstanceTest, ASecondStartFindsTheFirstAndIsAnswered) {
  rhSingleInstance first("RH4 Frame Map");
  ASSERT_EQ(first.Acquire(), rhSingleInstance::kFirst);
  struct stat st;
  ASSERT_EQ(stat(first.SocketPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  rhSingleInstance second("RH4 Frame Map");
  EXPECT_EQ(second.Acquire(), rhSingleInstance::kOtherRuns);
  Seen seen;
  std::atomic<bool> stop{false};
  std::thread server(Serve, &first, &seen, &stop);
  EXPECT_TRUE(second.Send(2, 5000));
  stop = true;
  server.join();
  EXPECT_EQ(seen.count, 1);
  EXPECT_EQ(seen.last, 2);
  // Nobody polls now: the send times out instead of hanging.
  EXPECT_FALSE(second.Send(1, 200));
}

// A second start that gave up waiting (the running copy was busy or stopped)
// has closed its socket before the answer: the running copy takes the request
// and lives on, with SIGPIPE at its default action as in the program.
TEST_F(SingleInstanceTest, TheRunningCopySurvivesASecondStartThatGaveUp) {
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);
    rhSingleInstance first("RH4 Frame Map");
    if (first.Acquire() != rhSingleInstance::kFirst) _exit(3);
    rhSingleInstance second("RH4 Frame Map");
    // Nobody polls yet: the second start times out and closes its end.
    if (second.Send(1, 50)) _exit(4);
    Seen seen;
    const int handled = first.Poll(Record, &seen);
    // The next start is answered as before.
    std::atomic<bool> stop{false};
    std::thread server(Serve, &first, &seen, &stop);
    const bool answered = second.Send(2, 5000);
    stop = true;
    server.join();
    _exit(handled == 1 && answered && seen.count == 2 ? 0 : 5);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(SingleInstanceTest, TheLockOfAnEndedRunIsFreeAgain) {
  {
    rhSingleInstance first("RH4 Frame Map");
    ASSERT_EQ(first.Acquire(), rhSingleInstance::kFirst);
  }
  rhSingleInstance again("RH4 Frame Map");
  EXPECT_EQ(again.Acquire(), rhSingleInstance::kFirst);
}

TEST_F(SingleInstanceTest, ARequestFromAnotherUserIsRefused) {
  if (geteuid() != 0) RH_SKIP() << "needs root to act as another user";
  rhSingleInstance first("RH4 Frame Map");
  ASSERT_EQ(first.Acquire(), rhSingleInstance::kFirst);
  // Let another user reach the socket at all; the check is the peer's identity.
  chmod(m_dir.str().c_str(), 0755);
  chmod(first.SocketPath().c_str(), 0666);
  Seen seen;
  std::atomic<bool> stop{false};
  std::thread server(Serve, &first, &seen, &stop);
  const std::string path = first.SocketPath();
  pid_t pid = fork();
  if (pid == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    // Straight at the running instance's socket, as its client would.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    if (connect(fd, (const sockaddr*)&addr, sizeof addr) != 0) _exit(4);
    uint8_t request = 2, answer = 0;
    // The refusal may close the connection before the request is written: that
    // write fails with EPIPE (and must not kill the client).
    signal(SIGPIPE, SIG_IGN);
    if (write(fd, &request, 1) != 1) _exit(errno == EPIPE ? 0 : 5);
    pollfd p{fd, POLLIN, 0};
    _exit(poll(&p, 1, 10000) == 1 && read(fd, &answer, 1) == 1 ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // On a busy machine the server may reach the connection only after the client gave up.
  for (int i = 0; i < 500 && !LoggedHas("refused a request"); ++i) usleep(10000);
  stop = true;
  server.join();
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered; 4: no connection; 5: no write";
  EXPECT_EQ(seen.count, 0);
  EXPECT_NE(Logged().find("refused a request from user 65534"), std::string::npos) << Logged();
}

}  // namespace
