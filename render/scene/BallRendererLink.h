#pragma once
// What the scene loader and the per-frame drawing call of the ball renderer.
// The ball renderer installs itself; with none installed there are no balls
// to draw, and every call answers success so a location still loads.
#include <cstdint>

struct TableBallInfo;

class BallRendererLink {
 public:
  virtual ~BallRendererLink() = default;
  virtual int CreateBallMesh() { return 1; }
  virtual int SetBallInfo(const TableBallInfo& info) {
    (void)info;
    return 1;
  }
  virtual int DrawShadows() { return 1; }
  virtual int DrawSpareBallShadow() { return 1; }
  virtual int DrawSpareCueBall() { return 1; }
  virtual int DrawBallsInPockets() { return 1; }
  virtual int DrawBalls() { return 0; }
  virtual int DrawGhostBall() { return 0; }
  virtual void RestoreDeviceObjects() {}
  virtual void InvalidateDeviceObjects() {}
  virtual void DeleteDeviceObjects() {}
};

void SetBallRendererLink(BallRendererLink* link);
// The installed link, or a do-nothing one.
BallRendererLink& GetBallRendererLink();
