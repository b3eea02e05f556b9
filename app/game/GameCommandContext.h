#pragma once
// What the match's command predicates read of the shell: the movie player, the
// game procedure's load lock and mode, the practice player and the social
// network. Installed by the game procedure for its lifetime.
#include "match/aids/CommandContextLink.h"

class GameCommandContext : public CommandContextLink {
 public:
  bool IsMoviePlaying() override;
  bool IsLoadLocked() override;
  int GetLoadMode() override;
  bool HasPracticePlayer() override;
  bool IsSocialLoggedIn() override;
};
