#pragma once
// What the front-end dialogs need of the program shell, the game and the
// subsystems that join later. The program installs its implementation at
// start (SetFrontEndHost); until then every service is logged "not wired"
// once and answers as absent, so the dialogs work headless.
#include <cstdint>
#include <string>

#include "engine/log/geLinkDefault.h"

class FrontEndHost {
 public:
  virtual ~FrontEndHost() = default;

  // ---- frame
  // Draws one frame at once (the force-scene flag cleared before and after).
  virtual void RenderNow() {}
  // Forgets the mouse buttons the game saw held.
  virtual void ClearHeldButtons() {}
  virtual double GameSeconds();

  // ---- shell
  virtual std::string ProgramFolder() { return "."; }
  // Opens a file of the program folder or an http(s) address; false when it could not.
  virtual bool ShellOpen(const char* target);
  virtual void Quit();
  // Closes the program and starts the given program (an existing file only).
  virtual void QuitWithSpawn(const char* path);
  virtual void CheckForNewVersion(int showUpToDate);
  // The addresses the menu's links open (settings; empty: unset).
  virtual std::string FanPageAddress() {
    LinkNotWired("FrontEndHost", "FanPageAddress");
    return "";
  }
  virtual std::string SupportAddress() {
    LinkNotWired("FrontEndHost", "SupportAddress");
    return "";
  }
  // The build's configured product name, version and private build.
  virtual std::string ProductName() { return ""; }
  virtual std::string ProductVersion() { return ""; }
  virtual std::string PrivateBuild() {
    LinkNotWired("FrontEndHost", "PrivateBuild");
    return "";
  }

  // ---- game
  virtual void StartDemo();
  virtual void PlayRackSound() { LinkNotWired("FrontEndHost", "PlayRackSound"); }
  virtual void FrontEndSounds() { LinkNotWired("FrontEndHost", "FrontEndSounds"); }
  virtual bool SocialLoggedIn() {
    LinkNotWired("FrontEndHost", "SocialLoggedIn");
    return false;
  }
  virtual bool SocialConnect();
  virtual void SocialLogout() { LinkNotWired("FrontEndHost", "SocialLogout"); }
  virtual void RaiseWindow() {}

  // ---- preferences (UserPrefs slots)
  virtual int GetPref(int slot);
  virtual void SetPref(int slot, int value);

  // ---- mouse
  virtual void SetCursorPosition(int x, int y);
  // Switches the drawn game cursor on or off over a running game.
  virtual void SetGameCursor(bool on) { (void)on; }
  // The raw-mouse ring: emptied and recording switched on / off.
  virtual void StartRawRecording();
  virtual void StopRawRecording() {}
  // Shortest time between consecutive recorded reports (ms); 0 with fewer than two.
  virtual double RawInterval() { return 0.0; }
  // Takes the next recorded report; false when the ring is empty.
  virtual bool TakeRawReport(uint32_t* buttons, int32_t* dx, int32_t* dy) {
    (void)buttons, (void)dx, (void)dy;
    return false;
  }

 protected:
  void NotAvailable(const char* what);
};

FrontEndHost& FEHost();
// Installs the program's host (null: back to the base, whose services are not wired).
void SetFrontEndHost(FrontEndHost* host);
