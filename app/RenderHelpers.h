#pragma once
// Camera frames and the cube-map face helpers.
#include <cstdint>

#include "engine/math/Matrix44.h"
#include "match/cues/Matrix43.h"

// A camera frame is a Matrix43 read as rows: m[0] right, m[1] up, m[2]
// forward, m[3] the position.

void Matrix43To44(const Matrix43& frame, Matrix44* out);
// As Matrix43To44 with the forward row negated.
void FrameToViewMatrix(const Matrix43& frame, Matrix44* out);
// The inverse of a rigid transform, in place.
void InvertFrame(Matrix43* frame);
void Matrix44To43(const Matrix44& m, Matrix43* out);
// Face 0 to 5: +X, -X, +Y, -Y, +Z, -Z.
void CubeFaceDirection(float out[3], int face);
void CubeFaceUp(float out[3], int face);
// The left-handed look-at from the origin along the face.
void CubeFaceLookAt(Matrix44* out, int face);
// The view frame for rendering the face from the origin.
Matrix43* MakeCubeFaceFrame(Matrix43* out, int face);
void ColorToVector(uint32_t rgb, float out[4]);
