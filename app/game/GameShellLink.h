#pragma once
// The game procedure and the game frame as the program shell calls them.
#include "app/GameLink.h"
#include "online/chat/Chat.h"

class GameShellLink : public GameLink {
 public:
  int GameDeviceInit() override;
  bool GameInit() override;
  void GameTerm() override;
  bool CloseRequest() override;
  // A movie or a lesson video is shown.
  bool MoviePlaying() const override;
  void SessionEnds() override;
  void AppActive(bool active) override;
  void DisplayResize() override;
  void FinishShotAndPopState() override;
  int32_t GetGameRunning() const override;
  void SetGameRunning(int32_t value) override;
  void PostPrompt(int id) override;
  bool HasGameFrame() const override;
  int Tick(bool active) override;
  bool NeedsRender() override;
  void DrawScene(bool sceneOnly) override;
  void MarkChanged() override;
  bool CursorMode() const override;
  void SetCursorMode(bool on) override;
  bool TableViewToggle() const override;
  void ClearHeldButtons() override;
  void PutKey(uint32_t code) override;
  bool LoadGameFile(int type, const char* path) override;
  bool GameMessageBox(const char* title, const char* text) override;
  // A career is loaded: no file may be loaded over it.
  bool CareerLoaded() const override;
  bool HasRemotePlayer() const override;
  // The current chat tab's input line.
  bool ChatActive() const override;
  void ChatCharacter(uint32_t c) override;
  // A chat window (of an online match's chat dialogs) is open.
  bool ChatWindowExists() const override { return g_ChatWindowView != nullptr; }
  void StopRecording() override;
  void FileLoaded() override;
  bool StatusWantsCursor() const override;
  void SetRecordingBarState(int state) override;
  void RestoreDeviceObjects() override;
  void InvalidateDeviceObjects() override;
  void DeleteDeviceObjects() override;
};

// Creates the game procedure and installs this link and the match's links.
void StartGameProcedure();
// Deletes the game procedure and restores the gameless links.
void EndGameProcedure();
