#include "app/game/FrontEndLink.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/WinMain.h"
#include "app/game/GameFrame.h"
#include "engine/log/LinkRegistry.h"
#include "engine/log/geLinkDefault.h"
#include "engine/log/geMessageLogger.h"

namespace {
FrontEndLink g_base;
FrontEndLink* g_link = &g_base;
// Entered at load: the run-time check sees the link whether or not it is installed.
[[maybe_unused]] const bool g_entered = LinkRegistry::Add(
    {&typeid(FrontEndLink), nullptr, []() -> const void* { return g_link == &g_base ? nullptr : g_link; }});
}  // namespace

FrontEndLink* GetFrontEndLink() { return g_link; }
void SetFrontEndLink(FrontEndLink* link) { g_link = link ? link : &g_base; }
bool FrontEndInstalled() { return g_link != &g_base; }

void FrontEndLink::SetPendingCommand(int id) {
  geLogPrintf(g_MessageLogger, 0, 3, "ProcessCommand - prompt %d - not wired: the link's default answered",
              id);
}

void FrontEndLink::MessageBox(const char* title, const char* text, const char* button) {
  (void)button;
  geLogPrintf(g_MessageLogger, 0, 0, "Message box not available: %s - %s", title ? title : "",
              text ? text : "");
}

bool FrontEndLink::OpenMainMenu(bool withQuickPlay) {
  (void)withQuickPlay;
  // Without the main menu the front end asks once for the quick game that
  // quick play starts with its defaults, so the table can be played.
  static bool asked = false;
  // Without a game frame the one chance is not used up, so a later call can still queue the game.
  if (asked || !g_GameFrame) return false;
  asked = true;
  geLogPrintf(g_MessageLogger, 0, 3, "GameFrame - main menu not wired: starting a practice game");
  g_GameFrame->pendingSettings = GameStartSettings{};
  g_GameFrame->pendingPlayerCount = 1;
  g_GameFrame->pendingPlayers[0] = PendingPlayer{};
  std::snprintf(g_GameFrame->pendingPlayers[0].name, sizeof g_GameFrame->pendingPlayers[0].name, "Player 1");
  g_GameFrame->quickGameRequest = true;
  // False although a game was queued: no menu opened, so the caller puts its cursor state back.
  return false;
}

void FrontEndLink::LoadFailed(int type, const char* name) {
  LinkNotWired("FrontEndLink", "LoadFailed");
  geLogPrintf(g_MessageLogger, 0, 3, "Load failed - type %d - %s - no box: not wired", type,
              name ? name : "");
}

bool FrontEndLink::LoadNextShotFile(int mode) {
  LinkNotWired("FrontEndLink", "LoadNextShotFile");
  geLogPrintf(g_MessageLogger, 0, 3, "IFLoadNextShotFile - mode %d - not wired", mode);
  return false;
}

bool FrontEndLink::ScreenShotName(const char* prefix, const char* extension, char* out, int size) {
  const std::string folder = std::string(GetUserDataFolder()) + "/screenshots";
  // The result is ignored because the folder usually exists already; if it could not be made, the
  // scan's opendir fails and the call returns false.
  mkdir(folder.c_str(), 0700);
  return NextScreenShotName(folder.c_str(), prefix, extension, out, size);
}

bool NextScreenShotName(const char* folder, const char* prefix, const char* extension, char* out, int size) {
  if (!folder || !prefix || !extension || !out || size <= 0) return false;
  DIR* dir = opendir(folder);
  if (!dir) return false;
  const size_t plen = std::strlen(prefix);
  // Starts at -1 so that a folder without a match gives number 000. Gaps are not filled: with 004
  // and 007 present the next is 008.
  int highest = -1;
  while (dirent* e = readdir(dir)) {
    const char* n = e->d_name;
    // Reading n[plen] stays inside the name, since the comparison has just matched plen
    // characters.
    if (std::strncmp(n, prefix, plen) != 0 || n[plen] != '_') continue;
    const char* dot = std::strrchr(n, '.');
    if (!dot || std::strcmp(dot + 1, extension) != 0) continue;
    const char* digits = n + plen + 1;
    // Needs three characters between the underscore and the last dot, which also rejects a dot
    // that lies before the digits.
    if (digits + 3 > dot) continue;
    char three[4] = {digits[0], digits[1], digits[2], 0};
    if (three[0] < '0' || three[0] > '9') continue;
    const int v = std::atoi(three);
    if (v > highest) highest = v;
  }
  closedir(dir);
  const int next = highest + 1;
  if (next > 999) return false;
  const int n = std::snprintf(out, (size_t)size, "%s/%s_%03d.%s", folder, prefix, next, extension);
  // A name cut short by the buffer counts as a failure.
  return n > 0 && n < size;
}

bool FrontEndLink::DataFolder(int type, char* out, int size) {
  if (!out || size <= 0) return false;
  const char* name = type == 5 ? "path" : type == 6 ? "recordings" : "saves";
  const int n = std::snprintf(out, (size_t)size, "%s/%s", GetUserDataFolder(), name);
  return n > 0 && n < size;
}
