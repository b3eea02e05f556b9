// Losing the X server: the process ends once, with one line, from whichever
// thread notices first. Each case runs in a child process of its own, since
// ending the process is the behaviour under test.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/input/rhRawMouse.h"
#include "platform/window/rhDisplayLoss.h"
#include "platform/window/rhWindow.h"
#include "tests/support/Skip.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace {

const char kLine[] = "lost (the X server closed the connection): the program ends";

int g_logFd = -1;
void LogToFile(const char* text) {
  (void)!write(g_logFd, text, std::strlen(text));
  (void)!write(g_logFd, "\n", 1);
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A child's exit code, or -100 - signal, or -1000 when it is still running after the time.
int WaitChild(pid_t pid, int seconds) {
  for (int i = 0; i < seconds * 100; ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -100 - WTERMSIG(status);
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1000;
}

// What a child wrote to its log hook and to standard error.
struct ChildFiles {
  rhtest::TempDir dir;
  int log = open(dir.file("log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  int err = open(dir.file("err").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  ~ChildFiles() {
    close(log);
    close(err);
  }
  std::string Log() const { return rhtest::ReadWholeFile(dir.file("log")); }
  std::string Err() const { return rhtest::ReadWholeFile(dir.file("err")); }
};

// An X server of the test's own, to be killed; its number, or -1.
int StartServer(pid_t* server) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const std::string fd = std::to_string(fds[1]);
  const char* argv[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen", "0",
                        "320x240x24", "-nolisten",  "tcp",      nullptr};
  if (posix_spawnp(server, "Xvfb", nullptr, nullptr, (char* const*)argv, environ) != 0) {
    close(fds[0]);
    close(fds[1]);
    return -1;
  }
  close(fds[1]);
  char text[16] = {};
  size_t n = 0;
  pollfd p{fds[0], POLLIN, 0};
  while (n + 1 < sizeof text && poll(&p, 1, 20000) == 1) {
    if (read(fds[0], text + n, 1) <= 0 || text[n] == '\n') break;
    ++n;
  }
  close(fds[0]);
  return n > 0 ? std::atoi(text) : -1;
}

TEST(DisplayLoss, KillingTheServerUnderTheWindowAndTheRawMouseEndsTheProcessOnce) {
  pid_t server = -1;
  const int number = StartServer(&server);
  if (number < 0) {
    if (server > 0) kill(server, SIGKILL), waitpid(server, nullptr, 0);
    RH_SKIP() << "no Xvfb";
  }
  const std::string name = ":" + std::to_string(number);
  ChildFiles files;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    // The window system's connection on this thread, the raw mouse's on another:
    // both are waiting on the server when it goes.
    close(ready[0]);
    dup2(files.err, 2);
    setenv("DISPLAY", name.c_str(), 1);
    g_logFd = files.log;
    rhDisplayLoss::SetLogHook(LogToFile);
    const char* why = "";
    if (!rhWindow::InitVideo(&why)) _exit(90);
    rhWindow* window = rhWindow::Create("display loss", 64, 64, true);
    if (!window) _exit(91);
    rhRawMouse raw;
    if (!raw.Open(nullptr)) _exit(92);
    std::thread reader([&raw] { raw.Run(nullptr, nullptr); });
    (void)!write(ready[1], "r", 1);
    for (int i = 0; i < 20000; ++i) {
      SDL_PumpEvents();
      usleep(500);
    }
    _exit(93);
  }
  close(ready[1]);
  char c = 0;
  pollfd p{ready[0], POLLIN, 0};
  const bool started = poll(&p, 1, 30000) == 1 && read(ready[0], &c, 1) == 1;
  close(ready[0]);
  usleep(200000);
  kill(server, SIGKILL);
  waitpid(server, nullptr, 0);
  const int code = WaitChild(child, 30);
  ASSERT_TRUE(started) << "the child did not start (exit " << code << "): " << files.Err();
  EXPECT_EQ(code, rhDisplayLoss::kExitCode) << files.Err();
  const std::string log = files.Log();
  EXPECT_EQ(Count(log, "\n"), 1u) << log;
  EXPECT_EQ(Count(log, "X display " + name + " " + kLine), 1u) << log;
  const std::string err = files.Err();
  EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
  EXPECT_EQ(err.find("X connection to"), std::string::npos) << "Xlib's own handler ran: " << err;
}

// Many threads at once: one line, one end, with the log hook or on standard error without it.
TEST(DisplayLoss, ThreadsArrivingTogetherGiveOneLineAndOneEnd) {
  for (const bool hook : {true, false}) {
    SCOPED_TRACE(hook ? "log hook" : "standard error");
    ChildFiles files;
    const pid_t child = fork();
    if (child == 0) {
      dup2(files.err, 2);
      g_logFd = files.log;
      rhDisplayLoss::SetLogHook(hook ? LogToFile : nullptr);
      std::atomic<bool> go{false};
      std::vector<std::thread> threads;
      for (int i = 0; i < 6; ++i)
        threads.emplace_back([&go] {
          while (!go) {
          }
          rhDisplayLoss::End(":7");
        });
      go = true;
      sleep(10);
      _exit(93);
    }
    EXPECT_EQ(WaitChild(child, 30), rhDisplayLoss::kExitCode);
    const std::string expected = std::string("X display :7 ") + kLine + "\n";
    EXPECT_EQ(hook ? files.Log() : files.Err(), expected);
    EXPECT_EQ(hook ? files.Err() : files.Log(), "");
  }
}

}  // namespace
