#pragma once
// One running camera transition, owned by its caller and stepped by Reorient.
#include "engine/math/BezierSegment.h"
#include "engine/math/QuatCurveSegment.h"
#include "match/game/CameraView.h"

struct CameraTransition {
  CameraView start{};  // orientation possibly negated so the turn takes the short way
  CameraView target{};
  BezierSegment lookAtCurve{};
  BezierSegment distanceCurve{};  // third component: the distance
  QuatCurveSegment orientationCurve{};
  float startTime = 0.0f;  // seconds of the application timer
  float duration = 0.0f;   // seconds
};
