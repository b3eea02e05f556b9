#pragma once
// One camera view as the match keeps it per player: eye, orientation, distance to
// the look-at point and where the view's centre sits in the viewport.

struct CameraView {
  double eye[3];
  double orient[4];  // unit quaternion, w first
  double distance;
  double centerX;  // viewport-centre fractions
  double centerY;
};
