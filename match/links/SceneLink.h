#pragma once
// What the match calls of the scene loader and the ball renderer.
#include "match/links/LinkSlot.h"

class SceneLink {
 public:
  virtual ~SceneLink() = default;
  virtual bool IsTableLoaded() { return false; }
  // The current table's largest view distance (for the action camera).
  virtual double MaxViewDistance() { return 300.0; }
  virtual void ClearTableHighlight() {}
  virtual void SetCueBallSwap(bool swap) { (void)swap; }
  // ---- status ----
  // The ball (1 to 22) or pocket (23 + p) under a screen point of the table
  // overview, -1 for none. Uninstalled nothing can be picked.
  virtual int PickBallOrPocket(int x, int y) {
    (void)x;
    (void)y;
    return -1;
  }
  // The pick markers of the call-shot prompt: kind 0 the ball marker, 1 the
  // pocket marker, at table x and z.
  virtual void ShowPickMarker(int kind, bool show, double x, double z) {
    (void)kind;
    (void)show;
    (void)x;
    (void)z;
  }
  // The aim point of pocket p (x, z); false when no table is loaded.
  virtual bool PocketAimPoint(int pocket, double* x, double* z) {
    (void)pocket;
    (void)x;
    (void)z;
    return false;
  }
  // ---- end status ----
};

namespace links {
inline SceneLink& Scene() { return LinkSlot<SceneLink>::Get(); }
}  // namespace links
