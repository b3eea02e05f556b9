#pragma once
// What the in-game menu and the record bar need of the layers above them: the
// key control's prompts and call shot, the key-command table's names and key
// texts, the "Game Font Size" preference, the frame driver's menu request, the
// settings dialog and the career and store functions. The program installs
// its implementation at start; uninstalled, prompts and the later subsystems'
// functions are logged "not available", the command names are the table's
// built-in ones and no key text is shown.
#include <string>

#include "engine/log/geLinkDefault.h"
#include "match/links/LinkSlot.h"

class InGameLink {
 public:
  virtual ~InGameLink() = default;
  // KeyControl::PostPrompt.
  virtual void PostPrompt(int prompt);
  virtual void CallShot();
  // The key-command table's name of a command ("" for an unknown one).
  virtual std::string CommandName(int command);
  // The display text of the command's key, "" when none can be made.
  virtual std::string CommandKeyText(int command) {
    (void)command;
    return "";
  }
  // "Game Font Size".
  virtual int GameFontSize() { return 4; }
  // The frame driver's menu request: 1 closes the menu on the next frame.
  virtual void SetMenuRequest(int request) { (void)request; }
  // The file type the game procedure keeps for "Load Next Shot".
  virtual int NextShotFileType() {
    LinkNotWired("InGameLink", "NextShotFileType");
    return 0;
  }
  // Opens the settings dialog in place of the top modal dialog.
  virtual bool OpenSettings();
  // Careers, tournaments and the store (later subsystems).
  virtual void ShowTournamentSheet();
  virtual void PlayCareerMovie();
  virtual void ShowOpponentProfile();
  virtual void ShowAchievements();
  virtual void ShowStoreOverlay();
  // The recorder of the game control: its state and a command (ignored while
  // it neither plays back nor is paused).
  virtual int RecorderState();
  virtual void RecorderCommand(int command);
};

namespace links {
inline InGameLink& InGame() { return LinkSlot<InGameLink>::Get(); }
}  // namespace links
