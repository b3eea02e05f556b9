#include "app/game/GameShellLink.h"

#include "app/FrameD3DApp.h"
#include "app/Registry.h"
#include "app/game/FrontEndLink.h"
#include "app/game/GameFrame.h"
#include "app/game/GameProc.h"
#include "app/game/MatchPlayers.h"
#include "app/game/MatchShellLink.h"
#include "app/keys/Input.h"
#include "app/keys/KeyControl.h"
#include "engine/files/gePaths.h"
#include "engine/log/geMessageLogger.h"
#include "match/control/Control.h"
#include "match/cues/CueManager.h"
#include "match/game/GameSet.h"
#include "match/links/CareerLink.h"
#include "match/links/GameProcLink.h"
#include "match/links/OnlineLink.h"
#include "match/links/PlayersLink.h"
#include "match/links/ShellLink.h"
#include "match/record/MatchState.h"
#include "online/chat/Chat.h"
#include "online/net/OnlineSession.h"

namespace {
GameShellLink g_shellLink;
MatchShellLink g_matchShell;
int32_t g_pendingRunning = 0;
}  // namespace

void StartGameProcedure() {
  if (!g_GameProc) new GameProc;
  g_GameProc->runningMarker = g_pendingRunning;
  InstallLink<ShellLink>(&g_matchShell);
  InstallLink<PlayersLink>(&g_MatchPlayers);
  InstallGameProcLinks();
  SetGameLink(&g_shellLink);
}

void EndGameProcedure() {
  SetGameLink(nullptr);
  RemoveGameProcLinks();
  InstallLink<PlayersLink>(nullptr);
  InstallLink<ShellLink>(nullptr);
  delete g_GameProc;
}

int GameShellLink::GameDeviceInit() { return g_GameProc ? g_GameProc->GameDeviceInit() : 0; }
bool GameShellLink::GameInit() { return g_GameProc && g_GameProc->GameInit() == 1; }
void GameShellLink::GameTerm() {
  if (g_GameProc) g_GameProc->GameTerm();
}
bool GameShellLink::CloseRequest() {
  if (!g_GameProc) return true;
  // Nobody would answer the quit prompt yet: the match ends and the window closes.
  if (!GetFrontEndLink()->HandlesPrompts()) {
    g_GameProc->QuitGame(255, 0);
    return true;
  }
  return g_GameProc->CloseRequest();
}
void GameShellLink::SessionEnds() {
  // What the "Quit Match?" prompt's Yes does.
  if (g_GameProc) g_GameProc->QuitGame(255, links::Online().IsOnline() ? 1 : 0);
}
void GameShellLink::AppActive(bool active) {
  if (g_GameProc) g_GameProc->AppActive(active);
}
void GameShellLink::DisplayResize() {
  if (g_GameProc) g_GameProc->DisplayResize();
}
void GameShellLink::FinishShotAndPopState() {
  if (g_GameProc) g_GameProc->FinishAnimation();
}
int32_t GameShellLink::GetGameRunning() const {
  return g_GameProc ? g_GameProc->runningMarker : g_pendingRunning;
}
void GameShellLink::SetGameRunning(int32_t value) {
  g_pendingRunning = value;
  if (g_GameProc) g_GameProc->runningMarker = value;
}
void GameShellLink::PostPrompt(int id) {
  if (g_KeyControl) g_KeyControl->PostPrompt(id);
}
bool GameShellLink::HasGameFrame() const { return g_GameFrame != nullptr; }
int GameShellLink::Tick(bool active) { return g_GameFrame ? g_GameFrame->Tick(active) : 0; }
bool GameShellLink::NeedsRender() {
  return g_GameFrame ? g_GameFrame->NeedsRender() : GameLink::NeedsRender();
}
void GameShellLink::DrawScene(bool sceneOnly) {
  if (g_GameFrame) g_GameFrame->DrawScene(sceneOnly);
}
void GameShellLink::MarkChanged() {
  if (g_GameFrame)
    g_GameFrame->MarkDirty();
  else
    GameLink::MarkChanged();
}
bool GameShellLink::CursorMode() const { return g_GameFrame && g_GameFrame->gameCursor; }
void GameShellLink::SetCursorMode(bool on) {
  if (g_GameFrame) g_GameFrame->gameCursor = on;
}
bool GameShellLink::TableViewToggle() const { return g_GameFrame && g_GameFrame->tableViewToggle; }
void GameShellLink::ClearHeldButtons() {
  if (g_GameFrame) g_GameFrame->heldButtons = 0;
}
void GameShellLink::PutKey(uint32_t code) { PutKeyCode(code); }
bool GameShellLink::LoadGameFile(int type, const char* path) {
  if (!g_GameProc) return GameLink::LoadGameFile(type, path);
  // Saved games (1) load as kind 0, positions (2) as kind 0 with the game cursor, recordings as kind 2.
  const int kind = type == 6 ? 2 : type == 2 ? 1 : 0;
  ClearMatchStateRefusal();
  if (g_GameProc->LoadGameFile(kind, path, type) == 1) return true;
  // The player is told by the file's name, as a load from the menus tells it;
  // the file stays as it is.
  char name[260] = {};
  geGetFileName(path, name);
  GetFrontEndLink()->LoadFailed(type, name);
  return false;
}

bool GameShellLink::CareerLoaded() const {
  return links::Careers().IsMoneyCareerRunning() || links::Careers().IsProTourRunning();
}

bool GameShellLink::GameMessageBox(const char* title, const char* text) {
  // The game's own box once the screens and a display device exist; before
  // that (or without them) the caller falls back to a system box.
  if (!FrontEndInstalled() || !g_Display || !g_Display->IsDeviceReady()) return false;
  GetFrontEndLink()->MessageBox(title, text, "OK");
  return true;
}

bool GameShellLink::HasRemotePlayer() const { return OnlineSession::IsOnline(); }
bool GameShellLink::ChatActive() const { return g_CurrentChat && g_CurrentChat->IsInputOpen(); }
void GameShellLink::ChatCharacter(uint32_t c) {
  if (g_CurrentChat) g_CurrentChat->OnChar(c);
}

// A playing recording ends as the record bar's Stop ends it; a recording
// being made goes on.
void GameShellLink::StopRecording() {
  if (g_Control && g_Control->IsPlaybackActive()) g_Control->RecorderCommand(RECCMD_STOP);
}

void GameShellLink::FileLoaded() {
  if (g_GameFrame) g_GameFrame->ForceRedraw();
}

bool GameShellLink::StatusWantsCursor() const { return GetFrontEndLink()->StatusWantsCursor(); }

void GameShellLink::SetRecordingBarState(int state) { GetFrontEndLink()->StatusUpdateRecordBar(state); }

// The cue models' device objects; the scene renderer keeps the balls' and the room's.
void GameShellLink::RestoreDeviceObjects() {
  if (g_CueManager) g_CueManager->RestoreDeviceObjects();
}
void GameShellLink::InvalidateDeviceObjects() {
  if (g_CueManager) g_CueManager->InvalidateDeviceObjects();
}
void GameShellLink::DeleteDeviceObjects() {
  if (g_CueManager) g_CueManager->DeleteDeviceObjects();
}

bool GameShellLink::MoviePlaying() const { return g_FrmApp && g_FrmApp->HasMoviePlayer(); }
