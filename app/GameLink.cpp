/*
 * Supplies the link the shell talks to when no game has installed its own, and the functions that
 * fetch and replace it. The dialog calls are forwarded to g_DlgMan when that exists and otherwise
 * do nothing or report no dialog. Redraws run on a counter that MarkChanged raises and NeedsRender
 * clears.
 */
#include "app/GameLink.h"

#include <strings.h>

#include <cstring>

#include "app/Registry.h"
#include "engine/log/LinkRegistry.h"
#include "engine/log/geMessageLogger.h"
#include "ui/toolkit/uiDlg.h"
#include "ui/toolkit/uiDlgMan.h"

namespace {
GameLink g_gameless;
GameLink* g_link = &g_gameless;
// Entered at load: the run-time check sees the link whether or not it is installed.
[[maybe_unused]] const bool g_entered = LinkRegistry::Add(
    {&typeid(GameLink), nullptr, []() -> const void* { return g_link == &g_gameless ? nullptr : g_link; }});
}  // namespace

GameLink* GetGameLink() { return g_link; }

// Null maps to the base object, so g_link is never null and callers use GetGameLink without a
// test.
void SetGameLink(GameLink* link) { g_link = link ? link : &g_gameless; }

bool GameLink::GameInit() {
  geLogPrintf(g_MessageLogger, 0, 3, "GameLink - no game procedure yet: running without a game");
  SetGameRunning(1);
  StoreRegistryGameRunning();
  return true;
}

void GameLink::GameTerm() {
  SetGameRunning(0);
  StoreRegistryGameRunning();
}

void GameLink::AppActive(bool active) {
  if (active) MarkChanged();
}

void GameLink::PostPrompt(int id) {
  geLogPrintf(g_MessageLogger, 0, 3, "GameLink - prompt %d not available", id);
}

int GameLink::Tick(bool active) {
  (void)active;
  return 0;
}

bool GameLink::NeedsRender() {
  // Asking consumes the mark: several changes since the last call give one redraw. The counter
  // starts at 1, so the first call returns true.
  if (m_dirty <= 0) return false;
  m_dirty = 0;
  return true;
}

void GameLink::DrawScene(bool sceneOnly) { (void)sceneOnly; }

int GameLink::FileTypeOf(const char* path) const {
  // Only the text from the last dot counts, in any letter case: "a.b.RHG" gives 1. A null path or
  // one without a dot gives 0, which IsGameFile takes as not a game file.
  const char* dot = path ? std::strrchr(path, '.') : nullptr;
  if (!dot) return 0;
  if (strcasecmp(dot, ".rhp") == 0) return 2;
  if (strcasecmp(dot, ".rhg") == 0) return 1;
  if (strcasecmp(dot, ".rhr") == 0) return 6;
  return 0;
}

bool GameLink::IsGameFile(const char* path) const { return FileTypeOf(path) != 0; }

bool GameLink::LoadGameFile(int type, const char* path) {
  geLogPrintf(g_MessageLogger, 0, 0, "GameLink - loading %s (type %d) not available", path ? path : "", type);
  return false;
}

bool GameLink::DialogsOpen() const { return g_DlgMan && g_DlgMan->HasDialogs(3); }

int GameLink::TopDialogId() const {
  uiDlg* top = g_DlgMan ? g_DlgMan->GetTop() : nullptr;
  // 0 stands for no dialog and matches none of the chat dialog ids in the window procedure.
  return top ? top->GetId() : 0;
}

void GameLink::PopAllDialogs() {
  if (g_DlgMan) g_DlgMan->PopAll(true);
}

void GameLink::TickDialogs() {
  if (g_DlgMan) g_DlgMan->Tick(nullptr);
}

void GameLink::DrawDialogs() {
  if (g_DlgMan) g_DlgMan->Draw();
}

void GameLink::RedrawTopDialog() {
  if (g_DlgMan) g_DlgMan->InvalidateTop();
}
