#pragma once
// The ball renderer's part of the game-set services: a new game's colour set
// reaches the ball renderer (SetSceneBallColours). Every other service keeps the
// uninstalled default. InstallSceneRenderer installs one when no game-set link
// is installed yet; the program's own link derives from this one.
#include "match/game/GameSet.h"

class SceneGameSetLink : public GameSetLink {
 public:
  bool SetBallColours(const BallColourSet& set) override;
};
