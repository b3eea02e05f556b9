#pragma once
// What the game procedure, the frame tick and the key commands ask of the
// screens built later: the pending prompt handler, the message box, the status
// display with its in-game menu and quick reference, the main menu, the
// full-screen choice box, the call-shot dialog and the file loaders. Until the
// screens install their link (SetFrontEndLink) each call logs that it is not
// available (once per kind) and answers "absent".
#include <cstdint>

#include "engine/log/geLinkDefault.h"

struct ViewRect {
  int32_t x = 0, y = 0, width = 0, height = 0;
};

class FrontEndLink {
 public:
  virtual ~FrontEndLink() = default;

  // ---- prompts and menu commands
  // Hands a prompt id to the handler that runs it on the next frame.
  virtual void SetPendingCommand(int id);
  // False while no prompt handler is installed (prompts are only logged).
  virtual bool HandlesPrompts() const { return false; }
  virtual void ProcessCommand() {}
  // A modal box with one button.
  virtual void MessageBox(const char* title, const char* text, const char* button);

  // ---- status display
  virtual void StatusTick(uint32_t frameTime) { (void)frameTime; }
  virtual void StatusPaint(int mode) { (void)mode; }
  virtual bool StatusDirty() const { return false; }
  virtual void StatusSetDirty(int mask) { (void)mask; }
  virtual void StatusGameCursor(bool on) {
    LinkNotWired("FrontEndLink", "StatusGameCursor");
    (void)on;
  }
  virtual void StatusResetPanels() {}
  virtual void StatusSetDisplayMode(int mode) { (void)mode; }
  virtual void StatusUpdateRecordBar(int state) { (void)state; }
  // The in-game menu or the record bar is up: the mouse drives the drawn cursor.
  virtual bool StatusWantsCursor() const { return false; }
  // The event no dialog took; -1 when the status display does not take it either.
  virtual int StatusMessage(int message, uint32_t button, uint32_t position, uint32_t time) {
    (void)message;
    (void)button;
    (void)position;
    (void)time;
    return -1;
  }
  // Adjusts the game viewport for the panels; true when the layout changed.
  virtual bool StatusAdjustClientRect(ViewRect* rect, double originX, double originY) {
    (void)rect;
    (void)originX;
    (void)originY;
    return false;
  }
  virtual void StatusDisplayResize() {}
  // The bottom of the status display's top panels in pixels; 0 without one.
  virtual int32_t StatusPanelBottom() { return 0; }
  virtual void ShowInGameMenu(bool on) { (void)on; }
  virtual bool InGameMenuShown() const { return false; }
  virtual void ShowQuickRef(bool on) { (void)on; }
  virtual bool QuickRefShown() const { return false; }

  // ---- front end
  // Opens the main menu (and the quick-play set-up); false when not available.
  virtual bool OpenMainMenu(bool withQuickPlay);
  // The full-screen choice box (1005) shows the table or not.
  virtual void ChoiceBoxTableView(bool on) { (void)on; }
  // Flags of the top dialog.
  virtual bool TopDialogSeeThrough() const { return false; }
  virtual bool TopDialogShowsTable() const {
    LinkNotWired("FrontEndLink", "TopDialogShowsTable");
    return false;
  }
  // Opens the graphics settings page again.
  virtual void OpenGraphicsSettings() {}
  // The loading splash over everything while a game starts or loads on the
  // main thread: opened (drawn at once; nothing when one is up already),
  // advanced by a dot and drawn again, closed. Without the screens: none.
  virtual void OpenLoadingSplash() {}
  virtual void AdvanceLoadingSplash() {}
  virtual void CloseLoadingSplash() {}

  // ---- in-game dialogs and files
  virtual void CheckCallShotTimeout() { LinkNotWired("FrontEndLink", "CheckCallShotTimeout"); }
  virtual bool CallShotOpen() const { return false; }
  virtual void CancelChoiceBox() { LinkNotWired("FrontEndLink", "CancelChoiceBox"); }
  virtual bool LoadNextShotFile(int mode);
  // Tells the player the file (its name) of the type, as the load dialogs
  // number them, did not load, and why.
  virtual void LoadFailed(int type, const char* name);
  // A data folder of the saved files by type (5: the attract loop's shots).
  virtual bool DataFolder(int type, char* out, int size);
  // The next free screenshot name "<folder>/<prefix>_NNN.<extension>"; false when none.
  virtual bool ScreenShotName(const char* prefix, const char* extension, char* out, int size);
  // The social post of a screenshot, in place of the top dialog.
  virtual bool PostScreenShot(const char* path) {
    LinkNotWired("FrontEndLink", "PostScreenShot");
    (void)path;
    return false;
  }

  // ---- chat tab
  virtual void ChatCommand(int command) {
    LinkNotWired("FrontEndLink", "ChatCommand");
    (void)command;
  }
  virtual void ChatShowOutput(bool on) {
    LinkNotWired("FrontEndLink", "ChatShowOutput");
    (void)on;
  }
};

FrontEndLink* GetFrontEndLink();
// Null restores the base.
void SetFrontEndLink(FrontEndLink* link);
// True once the screens have installed their link.
bool FrontEndInstalled();

// Screenshot names in a folder: one above the highest "<prefix>_NNN.<ext>" there.
bool NextScreenShotName(const char* folder, const char* prefix, const char* extension, char* out, int size);
