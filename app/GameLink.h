#pragma once
// What the program shell asks of the game procedure, the game frame, the
// dialogs and the subsystems that join later. Until a subsystem installs its
// own link (SetGameLink), the program runs gameless on this base: no game,
// no dialogs, no movie or career, a frame that draws when the window changed,
// files that cannot be loaded (logged "not available").
#include <cstdint>

#include "engine/log/geLinkDefault.h"

class GameLink {
 public:
  virtual ~GameLink() = default;

  // ---- game procedure
  // Non-zero: failure.
  virtual int GameDeviceInit() { return 0; }
  virtual bool GameInit();
  virtual void GameTerm();
  // False while a game runs: the quit prompt is posted instead of closing.
  virtual bool CloseRequest() { return true; }
  // The session ends (SIGTERM at logout or shut-down): a running match ends
  // as its quit would end it, without asking, before the window closes.
  virtual void SessionEnds() {}
  virtual void AppActive(bool active);
  virtual void DisplayResize() { MarkChanged(); }
  // Minimised or deactivated in full screen: a running shot's animation is
  // finished at once and the state popped from the state stack made current.
  virtual void FinishShotAndPopState() {}
  // The "Game Running" marker (1 while a game procedure lives).
  virtual int32_t GetGameRunning() const { return m_gameRunning; }
  virtual void SetGameRunning(int32_t value) { m_gameRunning = value; }
  // Posts a prompt id for the next frames (53: the mouse calibration question).
  virtual void PostPrompt(int id);
  // Stops a playing recording.
  virtual void StopRecording() { LinkNotWired("GameLink", "StopRecording"); }
  // The match has a remote online player (blocks the hand-over).
  virtual bool HasRemotePlayer() const {
    LinkNotWired("GameLink", "HasRemotePlayer");
    return false;
  }

  // ---- game frame
  virtual bool HasGameFrame() const { return false; }
  // One frame of the game; negative: failure.
  virtual int Tick(bool active);
  // Something changed since the last drawn frame.
  virtual bool NeedsRender();
  // Draws the 3-D scene and the status display.
  virtual void DrawScene(bool sceneOnly);
  virtual void MarkChanged() { ++m_dirty; }
  virtual bool CursorMode() const { return false; }
  virtual void SetCursorMode(bool on) { (void)on; }
  virtual bool TableViewToggle() const { return false; }
  virtual void ClearHeldButtons() {}
  virtual void FileLoaded() { LinkNotWired("GameLink", "FileLoaded"); }
  // The status display wants the drawn cursor.
  virtual bool StatusWantsCursor() const {
    LinkNotWired("GameLink", "StatusWantsCursor");
    return false;
  }
  virtual void SetRecordingBarState(int state) {
    LinkNotWired("GameLink", "SetRecordingBarState");
    (void)state;
  }
  // The key queue.
  virtual void PutKey(uint32_t code) { (void)code; }

  // Device objects of the game's meshes, after the frame's own.
  virtual void RestoreDeviceObjects() { LinkNotWired("GameLink", "RestoreDeviceObjects"); }
  virtual void InvalidateDeviceObjects() { LinkNotWired("GameLink", "InvalidateDeviceObjects"); }
  virtual void DeleteDeviceObjects() { LinkNotWired("GameLink", "DeleteDeviceObjects"); }

  // ---- dialogs
  // The dialogs of the frame application's manager (g_DlgMan), when it exists.
  virtual bool DialogsOpen() const;
  virtual int TopDialogId() const;
  virtual void PopAllDialogs();
  virtual void TickDialogs();
  virtual void DrawDialogs();
  virtual void RedrawTopDialog();
  // The game's own message box once the display exists; false: not available,
  // the caller shows a system box.
  virtual bool GameMessageBox(const char* title, const char* text) {
    (void)title;
    (void)text;
    return false;
  }

  // ---- files (practice files ".rhp", saved games ".rhg", recordings ".rhr")
  virtual bool IsGameFile(const char* path) const;
  virtual int FileTypeOf(const char* path) const;
  virtual bool LoadGameFile(int type, const char* path);

  // ---- subsystems still to come
  virtual bool MoviePlaying() const {
    LinkNotWired("GameLink", "MoviePlaying");
    return false;
  }
  virtual bool CareerLoaded() const {
    LinkNotWired("GameLink", "CareerLoaded");
    return false;
  }
  virtual bool ChatActive() const {
    LinkNotWired("GameLink", "ChatActive");
    return false;
  }
  virtual bool ChatWindowExists() const {
    LinkNotWired("GameLink", "ChatWindowExists");
    return false;
  }
  virtual void ChatCharacter(uint32_t c) {
    LinkNotWired("GameLink", "ChatCharacter");
    (void)c;
  }

 protected:
  int m_dirty = 1;
  int32_t m_gameRunning = 0;
};

GameLink* GetGameLink();
// Installs the link of the game procedure and frame (the program keeps
// ownership with the caller); null restores the gameless base.
void SetGameLink(GameLink* link);
