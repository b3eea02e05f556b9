/*
 * Starts the built game as a child process on a real X display and judges it from outside: by its
 * log, window, files and exit codes. The fixture points the XDG folders at temporary directories,
 * and each start within a test gets the same ones, so a later start can find the running instance.
 * The test waits for the first start's log, inspects its window, starts the program twice more,
 * then sends SIGTERM and checks the order of the whole log.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestPicture.h"
#include "tests/support/TestSupport.h"
// After the test framework: the X headers define macros it uses as names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/support/Skip.h"

extern char** environ;

namespace {

// The program as a player starts it, with folders of its own.
class ProgramSmoke : public ::testing::Test {
 protected:
  void SetUp() override {
    m_exe = rhtest::BinaryDir() + "/game/rackhall4";
    if (access(m_exe.c_str(), X_OK) != 0) RH_SKIP() << "no " << m_exe;
    if (!std::getenv("DISPLAY")) RH_SKIP() << "no X display";
    // The XDG rules want the runtime folder open to its owner alone.
    chmod(m_run.str().c_str(), 0700);
    // Inherited XDG_ entries are left out before the new ones are added, since with a name given
    // twice it is open which value the child reads. The rest, DISPLAY among it, passes through.
    for (char** e = environ; *e; ++e) {
      const std::string v = *e;
      if (v.rfind("XDG_", 0) != 0) m_env.push_back(v);
    }
    m_env.push_back("XDG_CONFIG_HOME=" + m_config.str());
    m_env.push_back("XDG_DATA_HOME=" + m_data.str());
    m_env.push_back("XDG_RUNTIME_DIR=" + m_run.str());
  }
  void TearDown() override {
    for (pid_t p : m_started) {
      // Signal 0 only asks whether the process exists. A child already collected by Wait no longer
      // does; one still running, or ended but not collected, is killed and then waited for, so
      // that no zombie stays behind.
      if (kill(p, 0) == 0) {
        kill(p, SIGKILL);
        waitpid(p, nullptr, 0);
      }
    }
  }
  pid_t Start(std::vector<std::string> args) {
    // The program's own path becomes argv[0]. It goes in before any pointer is taken, because an
    // insertion moves the strings; argv and envp point straight into args and m_env, which must
    // stay unchanged until posix_spawn returns.
    args.insert(args.begin(), m_exe);
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : m_env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, m_exe.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
    m_started.push_back(pid);
    return pid;
  }
  // The exit code, or -1000 when it had not ended in time.
  static int Wait(pid_t pid, int seconds) {
    // Twenty polls a second: 60 seconds are 1200 polls, 50 ms apart. A child ended by a signal
    // gives -100 minus its number, so SIGKILL (9) reads as -109 and cannot be taken for an exit
    // code of 0 to 255. A hit also collects the child, so a pid can be waited for successfully
    // only once.
    for (int i = 0; i < seconds * 20; ++i) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid)
        return WIFEXITED(status) ? WEXITSTATUS(status) : -100 - WTERMSIG(status);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1000;
  }
  std::string Log() const { return rhtest::ReadWholeFile(m_data.str() + "/Brennick/Rackhall 4/message.log"); }
  // Reads the whole log afresh at each poll and matches anywhere in it, so the text must be one
  // that no earlier step of the test has already logged.
  bool WaitForLog(const std::string& line, int seconds) const {
    for (int i = 0; i < seconds * 20; ++i) {
      if (Log().find(line) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  std::string m_exe;
  rhtest::TempDir m_config, m_data, m_run;
  std::vector<std::string> m_env;
  std::vector<pid_t> m_started;
};

// The program's top-level window, found by its title.
bool FindWindow(Display* d, Window w, XWindowAttributes* out) {
  // Searches depth first, because a window manager may put the program's window inside a frame of
  // its own, below the root's direct children. The attributes in out count only when the result is
  // true.
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    const bool ours = std::strcmp(name, "Rackhall 4") == 0;
    XFree(name);
    // A window with the right title that is not yet viewable does not end the search; its children
    // are still looked at.
    if (ours && XGetWindowAttributes(d, w, out) && out->map_state == IsViewable) return true;
  }
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return false;
  bool found = false;
  // Stops at the first hit, so that a later sibling cannot overwrite out.
  for (unsigned i = 0; i < n && !found; ++i) found = FindWindow(d, children[i], out);
  if (children) XFree(children);
  return found;
}

// The whole screen as a PNG for a person to look at, with the program's
// window outlined in grey (a frameless window on a black screen shows
// nothing of itself while no game draws).
std::string SaveScreen(Display* d, const std::string& name, const XWindowAttributes& win) {
  const int w = DisplayWidth(d, DefaultScreen(d)), h = DisplayHeight(d, DefaultScreen(d));
  XImage* img = XGetImage(d, DefaultRootWindow(d), 0, 0, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  if (!img) return std::string();
  // XGetPixel hides the server's image layout. On a 24-bit screen it gives 0x00RRGGBB, and the OR
  // makes each pixel opaque.
  std::vector<uint32_t> px((size_t)w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[(size_t)y * w + x] = (uint32_t)XGetPixel(img, x, y) | 0xFF000000u;
  XDestroyImage(img);
  Window child;
  int wx = 0, wy = 0;
  XTranslateCoordinates(d, win.root, win.root, win.x, win.y, &wx, &wy, &child);
  // Three rings, one pixel thick, each one further out: the first lies just outside the window at
  // wx - 1 and wx + width, the third at wx - 3 and wx + width + 2. The window's own pixels stay as
  // they were, and parts beyond the screen are clipped.
  for (int t = 0; t < 3; ++t) {
    for (int x = wx - t; x <= wx + win.width + t; ++x)
      for (int y : {wy - 1 - t, wy + win.height + t})
        if (x >= 0 && x < w && y >= 0 && y < h) px[(size_t)y * w + x] = 0xFF808080u;
    for (int y = wy - t; y <= wy + win.height + t; ++y)
      for (int x : {wx - 1 - t, wx + win.width + t})
        if (x >= 0 && x < w && y >= 0 && y < h) px[(size_t)y * w + x] = 0xFF808080u;
  }
  return rhtest::SavePicture(name, px, w, h);
}

TEST_F(ProgramSmoke, OpensItsWindowHandsOverToItselfAndEndsOnSigterm) {
  const pid_t first = Start({"-debug4"});
  ASSERT_TRUE(WaitForLog("WinMain - Run", 240)) << Log();
  // The log line does not say that the window is mapped, and FindWindow below looks only once and
  // takes only a viewable one.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  XWindowAttributes attr{};
  const bool found = FindWindow(d, DefaultRootWindow(d), &attr);
  const std::string shot = found ? SaveScreen(d, "rackhall4-start.png", attr) : std::string();
  // Closed before the assertion, which leaves the test at once when it fails.
  XCloseDisplay(d);
  ASSERT_TRUE(found) << "no window titled Rackhall 4";
  EXPECT_GE(attr.width, 1024);
  EXPECT_GE(attr.height, 720);
  EXPECT_FALSE(shot.empty());

  // A second start restores the first and ends; with a file it hands the file over.
  EXPECT_EQ(Wait(Start({}), 60), 0);
  // No such file exists in the fresh folder, so the log line about failing to open it shows that
  // the path arrived and was tried. The space in the name shows that it arrived whole.
  const std::string handed = m_data.str() + "/Match One.rhr";
  EXPECT_EQ(Wait(Start({handed}), 60), 0);
  EXPECT_TRUE(WaitForLog("GameProc::LoadGameFile - " + handed + " (kind 2) could not be opened", 10))
      << Log();
  struct stat st;
  ASSERT_EQ(stat((m_data.str() + "/Brennick/Rackhall 4/rh.vlf").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The file holds the bare path, with no line end after it.
  EXPECT_EQ(rhtest::ReadWholeFile(m_data.str() + "/Brennick/Rackhall 4/rh.vlf"), handed);
  ASSERT_EQ(Wait(first, 0), -1000) << "the first instance ended";

  ASSERT_EQ(kill(first, SIGTERM), 0);
  // Zero means that the program handled the signal and left by itself; dying of SIGTERM (15) would
  // give -115.
  EXPECT_EQ(Wait(first, 60), 0);
  const std::string log = Log();
  // Each search begins one character past the previous match, so the lines must come in this
  // order, though others may stand between them.
  size_t at = 0;
  for (const char* line : {"Starting up of Rackhall 4", "WinMain - Create Window", "WinMain - g_FrmApp->Init",
                           "FrameD3DApp::Init - Finished!", "WinMain - GameInit", "WinMain - Run",
                           "WM_CLOSE - start", "WM_CLOSE - g_GameProc->GameTerm",
                           " FrameD3DApp::Term - Done!", "WM_CLOSE - end", "WinMain - ShutDownWindowsApp"}) {
    const size_t next = log.find(line, at);
    ASSERT_NE(next, std::string::npos) << line << "\n" << log;
    at = next + 1;
  }
  // Every part the start reaches is wired (the profile store among them).
  EXPECT_EQ(log.find(" - not wired"), std::string::npos) << log;
  // The close wrote the preferences, and the run ended cleanly.
  const std::string key = rhtest::ReadWholeFile(m_config.str() + "/Brennick/Rackhall 4/Current Version");
  EXPECT_NE(key.find("number \"Installed\" 1"), std::string::npos);
  EXPECT_NE(key.find("binary \"Game Running\" 00000000"), std::string::npos);
}

}  // namespace
