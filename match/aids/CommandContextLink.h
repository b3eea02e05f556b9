#pragma once
// What the command predicates read of the layers above the match: the movie
// player, the game procedure's load lock and load mode, the practice player and
// the social network. Uninstalled: no movie, no lock, load mode 0, no practice
// player, not logged in.
#include "match/links/LinkSlot.h"

class CommandContextLink {
 public:
  virtual ~CommandContextLink() = default;
  virtual bool IsMoviePlaying() { return false; }
  virtual bool IsLoadLocked() { return false; }
  virtual int GetLoadMode() { return 0; }
  virtual bool HasPracticePlayer() { return false; }
  virtual bool IsSocialLoggedIn() { return false; }
};

namespace links {
inline CommandContextLink& CommandContext() { return LinkSlot<CommandContextLink>::Get(); }
}  // namespace links
