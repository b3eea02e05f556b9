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
  bool OpenMainMenu(bool withQuickPlay) override;
  // The top message box's scene flag: the table stays drawn behind it.
  bool TopDialogSeeThrough() const override;
  // The game files' folders of the interface functions (created when missing).
  bool DataFolder(int type, char* out, int size) override;

  // ---- status display (while installed)
  bool HasStatus() const override { return statusInstalled; }
  void StatusTick(uint32_t frameTime) override;
  void StatusPaint(int mode) override;
  bool StatusDirty() const override;
  bool StatusAdjustClientRect(ViewRect* rect, double originX, double originY) override;

  // The quick-play set-up dialog's opener, when the build has one.
  MainMenuOpener quickPlaySetup = nullptr;
  bool statusInstalled = false;
};
