#pragma once
// The shell's front-end seam answered by the screens: the pending prompts and
// their handler, the game's message boxes and the main menu. The status
// display joins through its own install call; until then its calls keep the
// shell's "not available" answers.
#include "app/game/FrontEndLink.h"
#include "ui/frontend/gwMainMenu.h"

class ProgramFrontEnd : public FrontEndLink {
 public:
  void SetPendingCommand(int id) override;
  bool HandlesPrompts() const override { return true; }
  void ProcessCommand() override;
  void MessageBox(const char* title, const char* text, const char* button) override;
  bool OpenMainMenu(bool withQuickPlay) override;
  // The game files' folders of the interface functions (created when missing).
  bool DataFolder(int type, char* out, int size) override;

  // The quick-play set-up dialog's opener, when the build has one.
  MainMenuOpener quickPlaySetup = nullptr;
};
