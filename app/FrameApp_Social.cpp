#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/FrameApp.h"
#include "app/WinMain.h"
#include "app/game/FrontEndLink.h"
#include "engine/log/geMessageLogger.h"

extern char** environ;

namespace {

void FailureBox() {
  GetFrontEndLink()->MessageBox("Facebook Error",
                                "Failed to contact Facebook server. Check your internet connection.", "OK");
}

bool Under(const char* path, const char* folder) {
  if (!folder || !*folder) return false;
  char real[PATH_MAX], base[PATH_MAX];
  if (!realpath(path, real) || !realpath(folder, base)) return false;
  const size_t n = std::strlen(base);
  return std::strncmp(real, base, n) == 0 && real[n] == '/';
}

uint32_t NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

// An opener that ends within this time with a failure is reported; one that
// runs longer is showing the page.
constexpr uint32_t kOpenWatchMs = 20000;

void OpenFailedBox(const char* shown) {
  const bool web = std::strncmp(shown, "https://", 8) == 0 || std::strncmp(shown, "http://", 7) == 0;
  std::string text = web ? "No program to show the web page could be started. Its address is:\n"
                         : "No program to show the page could be started. The file is:\n";
  text += shown;
  geLogPrintf(g_MessageLogger, 0, 0, "FrameApp::ShellOpen - %s could not be opened", shown);
  GetFrontEndLink()->MessageBox("Could Not Open", text.c_str(), "OK");
}

bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The help pages are HTML under their own extension: the opener gets a copy
// named ".html" in the user data folder. The original's path when the copy
// cannot be made.
std::string AsHtmlPage(const char* target) {
  const std::string path = target;
  if (!EndsWith(path, ".rud")) return path;
  const char* data = GetUserDataFolder();
  if (!data || !*data) return path;
  const size_t slash = path.find_last_of('/');
  const std::string stem = path.substr(slash == std::string::npos ? 0 : slash + 1);
  const std::string folder = std::string(data) + "/help";
  mkdir(folder.c_str(), 0755);
  const std::string copy = folder + "/" + stem.substr(0, stem.size() - 4) + ".html";
  std::ifstream in(path, std::ios::binary);
  std::ofstream out(copy, std::ios::binary | std::ios::trunc);
  if (!in || !out || !(out << in.rdbuf()) || !out.flush()) {
    geLogPrintf(g_MessageLogger, 0, 0, "FrameApp::ShellOpen - no HTML copy of %s at %s", target,
                copy.c_str());
    return path;
  }
  return copy;
}

}  // namespace

bool FrameApp::FBConnect() {
  // The social-network client is not in this build: it cannot build a login address.
  geLogPrintf(g_MessageLogger, 0, 3,
              "FrameApp::FBConnect - the social network is not available in this build");
  FailureBox();
  return false;
}

bool FrameApp::FBVerify() { return false; }

void FrameApp::FBLogout() { m_fbLoggedIn = false; }

int FrameApp::FBUpLoadFile(const char* path, const char* uploadName) {
  (void)path;
  (void)uploadName;
  return -1;
}

bool FrameApp::FBMakeUploadName(const char* base, char* out, int size) {
  (void)base;
  if (out && size > 0) out[0] = 0;
  return false;
}

void FrameApp::FBPostToFeed(const char* message, const char* caption, const char* picture,
                            const char* picture2, bool retry) {
  (void)message;
  (void)caption;
  (void)picture;
  (void)picture2;
  (void)retry;
  if (!m_fbLoggedIn && !FBConnect()) return;
}

void FrameApp::FBPostMessage(const char* message, const char* caption, bool retry) {
  FBPostToFeed(message, caption, nullptr, nullptr, retry);
}

void FrameApp::FBPostImage(const char* message, const char* caption, const char* image, bool retry) {
  FBPostToFeed(message, caption, image, nullptr, retry);
}

bool FrameApp::IsShellOpenAllowed(const char* target) {
  if (!target || !*target) return false;
  if (std::strncmp(target, "https://", 8) == 0 || std::strncmp(target, "http://", 7) == 0) {
    // One address: no spaces or control characters that an opener might split on.
    for (const char* p = target; *p; ++p)
      if ((unsigned char)*p <= 0x20 || *p == 0x7F) return false;
    return true;
  }
  struct stat st;
  if (stat(target, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return Under(target, GetUserDataFolder()) || Under(target, GetProgramFolder());
}

bool FrameApp::ShellOpen(const char* target) {
  if (!IsShellOpenAllowed(target)) {
    geLogPrintf(g_MessageLogger, 0, 0, "FrameApp::ShellOpen - refused to open %s", target ? target : "");
    return false;
  }
  const std::string open = AsHtmlPage(target);
  const char* argv[] = {"xdg-open", open.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, (char* const*)argv, environ) != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "FrameApp::ShellOpen - xdg-open could not be started");
    OpenFailedBox(open.c_str());
    return false;
  }
  geLogPrintf(g_MessageLogger, 0, 3, "FrameApp::ShellOpen - xdg-open %s", open.c_str());
  if (m_openCount == kPendingOpens) {
    // The oldest is no longer looked after.
    std::memmove(m_opens, m_opens + 1, sizeof m_opens - sizeof m_opens[0]);
    --m_openCount;
  }
  PendingOpen& p = m_opens[m_openCount++];
  p.pid = pid;
  p.startMs = NowMs();
  std::snprintf(p.shown, sizeof p.shown, "%s", open.c_str());
  return true;
}

void FrameApp::PollShellOpens() {
  for (int i = 0; i < m_openCount;) {
    PendingOpen& p = m_opens[i];
    int status = 0;
    const pid_t r = waitpid(p.pid, &status, WNOHANG);
    if (r == 0) {
      // Still running: after a while it is showing the page, and its end is
      // only waited for (so it leaves no zombie), not reported.
      if (NowMs() - p.startMs >= kOpenWatchMs) p.shown[0] = 0;
      ++i;
      continue;
    }
    if (r == p.pid && p.shown[0] && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) OpenFailedBox(p.shown);
    std::memmove(m_opens + i, m_opens + i + 1, sizeof m_opens[0] * (size_t)(m_openCount - i - 1));
    --m_openCount;
  }
}
