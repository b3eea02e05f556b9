#include "app/ShellServices.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/GameLink.h"
#include "app/Registry.h"
#include "app/WinMain.h"
#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "platform/window/rhMessageBox.h"
#include "platform/window/rhWindow.h"

extern char** environ;

namespace {

int SdlMessageBox(rhWindow* owner, const char* text, const char* caption, uint32_t flags) {
  const uint32_t icon = flags & 0xF0;
  const bool yesNo = (flags & 0x0F) == RH_MB_YESNO;
  const char* error = "";
  const int r = rhShowMessageBox(owner, text, caption,
                                 icon == RH_MB_ICONERROR     ? kBoxError
                                 : icon == RH_MB_ICONWARNING ? kBoxWarning
                                                             : kBoxInformation,
                                 yesNo, &error);
  if (r < 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "Message box not shown (%s): %s - %s", error, caption, text);
    return yesNo ? RH_IDNO : RH_IDOK;
  }
  return yesNo ? (r == 1 ? RH_IDYES : RH_IDNO) : RH_IDOK;
}

SystemMessageBoxFunction g_box = SdlMessageBox;
std::string g_chooser = "/usr/bin/zenity";

void GameBox(const char* title, uint32_t icon, const char* text) {
  if (GetGameLink()->GameMessageBox(g_LangUI ? g_LangUI->GetText(title) : title, text)) return;
  SystemMessageBox(GetMainWindow(), text, title, RH_MB_OK | icon);
}

}  // namespace

int SystemMessageBox(rhWindow* owner, const char* text, const char* caption, uint32_t flags) {
  return g_box(owner, text ? text : "", caption ? caption : "", flags);
}

void SetSystemMessageBoxFunction(SystemMessageBoxFunction function) {
  g_box = function ? function : SdlMessageBox;
}

void InformationMessage(const char* text) { GameBox("Information", RH_MB_ICONINFORMATION, text); }
void WarningMessage(const char* text) { GameBox("Warning", RH_MB_ICONERROR, text); }
void ErrorMessage(const char* text) { GameBox("Error", RH_MB_ICONERROR, text); }
void FatalErrorMessage(const char* text) { GameBox("Fatal Error", RH_MB_ICONERROR, text); }

int CheckForNewVersion(int confirm) {
  // This build has no update service to ask: the start's silent check finds
  // nothing, and a check the player asked for says so rather than claiming
  // the version is current.
  if (!confirm) return 0;
  const char* text = "This version of Rackhall 4 cannot check for updates.";
  if (!GetGameLink()->GameMessageBox("Check For Update", text))
    SystemMessageBox(GetMainWindow(), text, "Check For Update", RH_MB_OK | RH_MB_ICONINFORMATION);
  return 0;
}

void SetFileChooserProgram(const char* path) { g_chooser = path ? path : "/usr/bin/zenity"; }

bool FileChooserAvailable() { return access(g_chooser.c_str(), X_OK) == 0; }

namespace {
// Runs the chooser with one filter argument; the chosen readable path (260
// characters) in path.
bool RunChooser(const std::string& filterArg, char* path) {
  // Every value is one argument among others: no shell sees it.
  const char* argv[] = {g_chooser.c_str(), "--file-selection", filterArg.c_str(), nullptr};
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = 0;
  int err = posix_spawn(&pid, g_chooser.c_str(), &actions, nullptr, (char* const*)argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (err != 0) {
    close(out[0]);
    geLogPrintf(g_MessageLogger, 0, 0, "ChooseFile - no file chooser (%s): cancelled", g_chooser.c_str());
    return false;
  }
  std::string chosen;
  char buf[512];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) chosen.append(buf, (size_t)n);
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  while (!chosen.empty() && (chosen.back() == '\n' || chosen.back() == '\r')) chosen.pop_back();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || chosen.empty() || chosen.size() >= 260) return false;
  if (access(chosen.c_str(), R_OK) != 0) return false;
  std::snprintf(path, 260, "%s", chosen.c_str());
  return true;
}
}  // namespace

bool ChooseFile(rhWindow* owner, const char* extension, char* path) {
  (void)owner;
  if (!path) return false;
  const std::string ext = extension ? extension : "";
  char filter[80];
  std::snprintf(filter, sizeof filter, "Static object (*%s) | *%s", ext.c_str(), ext.c_str());
  return RunChooser(std::string("--file-filter=") + filter, path);
}

bool ChoosePlayerPicture(const char* outPath, bool (*makeThumbnail)(const char* picture, const char* out)) {
  if (!outPath || !makeThumbnail) return false;
  MinimizeMainWindow();
  char path[260] = {};
  const bool chosen = RunChooser(
      "--file-filter=Pictures (*.jpg, *.jpeg, *.png) | *.jpg *.jpeg *.png *.JPG *.JPEG *.PNG", path);
  RestoreMainWindow();
  if (!chosen) return false;
  if (makeThumbnail(path, outPath)) return true;
  geLogPrintf(g_MessageLogger, 0, 0, "ChoosePlayerPicture - %s could not be read", path);
  ErrorMessage(
      "This image file could not be opened. Please verify it is a legal type: .jpg, .jpeg, or .png. If it is "
      "legal, "
      "then the image file is corrupt.");
  return false;
}

const char* GetProductTitle() { return "Rackhall 4"; }

void AssertLog(const char* text) {
  geLogPrintf(g_MessageLogger, 0, 0, "ASSERT...");
  geLogPrintf(g_MessageLogger, 0, 0, "%s", text ? text : "");
}

int CompareVersionText(const char* a, const char* b) {
  auto number = [](const char* t) {
    int v = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = t && (int)std::strlen(t) > 2 * i ? t[2 * i] : '0';
      v = v * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
    }
    return v;
  };
  const int x = number(a), y = number(b);
  return x == y ? 0 : x < y ? 1 : 2;
}

bool PointInRect(int x, int y, const PrefRect& r) {
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}
