#pragma once
// What the Pro Tour screens ask of the career controller and the frame above
// them: the season they show, the screens they open from their buttons, the
// human's players-database name (his picture), the web opener, the clock and
// sound of the flash and whether the table is showing. The program installs
// the implementation; the defaults answer "no career" and open nothing.
#include <string>

#include "engine/log/geLinkDefault.h"
#include "match/links/LinkSlot.h"

class RHSeason;

class ProTourScreensLink {
 public:
  virtual ~ProTourScreensLink() = default;
  // The running career's season, null when none is loaded.
  virtual RHSeason* Season() {
    LinkNotWired("ProTourScreensLink", "Season");
    return nullptr;
  }
  // The controller's openers: a member's fixtures and profile card.
  virtual void ShowFixtures(int id) {
    (void)id;
    LinkNotWired("ProTourScreensLink", "ShowFixtures");
  }
  virtual void ShowPlayerProfile(int id) {
    (void)id;
    LinkNotWired("ProTourScreensLink", "ShowPlayerProfile");
  }
  // The name of the human's players-database record, "" without one.
  virtual std::string HumanRecordName() { return ""; }
  // The game's own page on the social network (a setting), without "http://www.".
  virtual std::string SocialPageAddress() { return "facebook.com/rackhall4"; }
  // Opens a web address outside the game; false when refused.
  virtual bool OpenAddress(const char* address) {
    (void)address;
    LinkNotWired("ProTourScreensLink", "OpenAddress");
    return false;
  }
  // The frame's timer in seconds, the effect sounds, the table view hidden
  // behind dialogs, and the render mode of the 2-D pass.
  virtual double Now() {
    LinkNotWired("ProTourScreensLink", "Now");
    return 0.0;
  }
  virtual void PlayEffectSound(int slot, int volume) { (void)slot, (void)volume; }
  virtual bool IsSceneHidden() { return false; }
  virtual void SetRenderMode(int mode) { (void)mode; }
};

namespace links {
inline ProTourScreensLink& ProTourScreens() { return LinkSlot<ProTourScreensLink>::Get(); }
}  // namespace links
