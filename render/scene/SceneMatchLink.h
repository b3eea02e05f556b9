#pragma once
// The match's view of the scene loader and the ball renderer (SceneLink),
// answered from the loaded location. The program installs one with
// InstallLink<SceneLink>.
#include "match/links/SceneLink.h"

class SceneMatchLink : public SceneLink {
 public:
  bool IsTableLoaded() override;
  // The loaded room's zoom limit; the uninstalled link's 300 without a room.
  double MaxViewDistance() override;
  void ClearTableHighlight() override;
  void SetCueBallSwap(bool swap) override;
};
