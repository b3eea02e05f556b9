#pragma once
// The match's view of the scene loader and the ball renderer (SceneLink),
// answered from the loaded location. The program installs one with
// InstallLink<SceneLink>.
#include "match/links/SceneLink.h"

struct Matrix44;

class SceneMatchLink : public SceneLink {
 public:
  bool IsTableLoaded() override;
  // The loaded room's zoom limit; the uninstalled link's 300 without a room.
  double MaxViewDistance() override;
  void ClearTableHighlight() override;
  void SetCueBallSwap(bool swap) override;
  // The call-shot prompt's picks and markers on the loaded table. Picks go to
  // the picker the program gives (the match drawing's), with the view the
  // scene was last drawn with; without one nothing is picked.
  using Picker = int (*)(const Matrix44& view, int x, int y);
  static void SetPicker(Picker picker);
  int PickBallOrPocket(int x, int y) override;
  void ShowPickMarker(int kind, bool show, double x, double z) override;
  bool PocketAimPoint(int pocket, double* x, double* z) override;
};
