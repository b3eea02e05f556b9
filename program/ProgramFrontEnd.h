#pragma once
// The shell's front-end seam answered by the screens: the pending prompts and
// their handler, the game's message boxes, the main menu and the status
// display (once the program has installed it).
#include "app/game/FrontEndLink.h"
#include "ui/frontend/gwMainMenu.h"

class ProgramFrontEnd : public FrontEndLink {
 public:
  void SetPendingCommand(int id) override;
  bool HandlesPrompts() const override { return true; }
  void ProcessCommand() override;
  void MessageBox(const char* title, const char* text, const char* button) override;
  // The post dialog in place of the top dialog (program/ProgramSocial.cpp).
  bool PostScreenShot(const char* path) override;
  bool OpenMainMenu(bool withQuickPlay) override;
  // The loading splash (gwLoading) on the program's dialog manager.
  void OpenLoadingSplash() override;
  void AdvanceLoadingSplash() override;
  void CloseLoadingSplash() override;
  // The top message box's scene flag: the table stays drawn behind it.
  bool TopDialogSeeThrough() const override;
  // The game files' folders of the interface functions (created when missing).
  bool DataFolder(int type, char* out, int size) override;
  // "Load Next Shot": the next file of the folder of the type last loaded.
  bool LoadNextShotFile(int mode) override;
  void LoadFailed(int type, const char* name) override;
  // Screenshots go to the screenshots folder of the saved files (created when missing).
  bool ScreenShotName(const char* prefix, const char* extension, char* out, int size) override;

  // ---- status display (while installed)
  void StatusTick(uint32_t frameTime) override;
  void StatusPaint(int mode) override;
  bool StatusDirty() const override;
  bool StatusAdjustClientRect(ViewRect* rect, double originX, double originY) override;
  void StatusSetDirty(int mask) override;
  void StatusResetPanels() override;
  void StatusSetDisplayMode(int mode) override;
  void StatusUpdateRecordBar(int state) override;
  // An event no dialog took goes to the status display and its children (the
  // in-game menu, the quick reference, the record bar).
  int StatusMessage(int message, uint32_t button, uint32_t position, uint32_t time) override;
  void StatusDisplayResize() override;
  int32_t StatusPanelBottom() override;
  void ShowInGameMenu(bool on) override;
  bool InGameMenuShown() const override;
  void ShowQuickRef(bool on) override;
  bool QuickRefShown() const override;
  void ChoiceBoxTableView(bool on) override;
  void StatusGameCursor(bool on) override;
  bool StatusWantsCursor() const override;
  // No dialog of this build has the show-table flag: only the message boxes
  // let the table show through (TopDialogSeeThrough).
  bool TopDialogShowsTable() const override { return false; }
  void CheckCallShotTimeout() override;
  bool CallShotOpen() const override;
  // The full-screen choice box on top answers as its Escape would.
  void CancelChoiceBox() override;
  void OpenGraphicsSettings() override;
  // The current chat tab: its key commands, and the shot lines shown or hidden.
  void ChatCommand(int command) override;
  void ChatShowOutput(bool on) override;

  // The quick-play set-up dialog's opener, when the build has one.
  MainMenuOpener quickPlaySetup = nullptr;
  bool statusInstalled = false;
};
