#pragma once
// What the Pro Tour screens ask of the program above them: the running
// career's season, the display, input and language table they are built on,
// the human's players-database name (his picture), the web opener, the
// store's leader boards, and the clock, sound and scene state of the flash. The program installs the
// implementation; the defaults answer "no career" and open nothing.
#include <string>

#include "engine/log/geLinkDefault.h"
#include "match/links/LinkSlot.h"

class RHSeason;
class geDisplay;
class geInput;
class geLang;

class ProTourScreenHost {
 public:
  virtual ~ProTourScreenHost() = default;
  // The running career's season, null when none is loaded.
  virtual RHSeason* Season() {
    LinkNotWired("ProTourScreenHost", "Season");
    return nullptr;
  }
  // What the screens are built on; a null display builds nothing.
  virtual geDisplay* Display() {
    LinkNotWired("ProTourScreenHost", "Display");
    return nullptr;
  }
  virtual geInput* Input() { return nullptr; }
  virtual geLang* Lang() { return nullptr; }
  // The name of the human's players-database record, "" without one.
  virtual std::string HumanRecordName() { return ""; }
  // The game's own page on the social network (a setting), without "http://www.".
  virtual std::string SocialPageAddress() { return "facebook.com/rackhall4"; }
  // Opens a web address outside the game; false when refused.
  virtual bool OpenAddress(const char* address) {
    (void)address;
    LinkNotWired("ProTourScreenHost", "OpenAddress");
    return false;
  }
  // The frame's timer in seconds (the game clock unless installed).
  virtual double Now();
  virtual void PlayEffectSound(int slot, int volume);
  // The frame draws only its dialogs (no game on the table, or a modal dialog over it).
  virtual bool IsSceneHidden() { return false; }
  // The store's Pro Tour leader boards, made once as the careers list opens.
  virtual void MakeProTourLeaderboards() {}
  // The store's leader-board dialog of the Pro Tour boards over the careers list.
  virtual void OpenLeaderboard() { LinkNotWired("ProTourScreenHost", "OpenLeaderboard"); }
  // The render mode of what paints next (3: the 2-D pass).
  virtual void SetRenderMode(int mode) { (void)mode; }
};

namespace links {
inline ProTourScreenHost& ProTourHost() { return LinkSlot<ProTourScreenHost>::Get(); }
}  // namespace links
