#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
  const char* argv[] = {"xdg-open", target, nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, (char* const*)argv, environ) != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "FrameApp::ShellOpen - xdg-open could not be started");
    return false;
  }
  return true;
}
