#pragma once
// The pieces of the shadow of a ball below the bed: on the sloping inner wall
// of the pocket region it is over and on the pocket floor, each clipped by up
// to four planes and, for rounded jaws, a jaw circle, or kept outside the
// three floor circles. Drawing frame (x, along the table, height).
#include <vector>

#include "platform/gfx/gfxTypes.h"

// What the pieces are built from, table units (ball radii).
struct PocketShadowGeometry {
  int kind = 0;        // table kind: 1 snooker and 4 pub have rounded jaws
  float W = 0, H = 0;  // half width and half length to the cushion lines
  float P = 0;         // depth of the pocket region beyond a cushion line
  float k = 0;         // slope of the inner wall (0 for rounded jaws)
  float alpha = 0;     // its angle, atan k
  float b = 1;         // bed level below a resting ball's centre
  float n = 0;         // cushion-nose level
  float e = 0;         // floor extent beyond the pocket region
  float zS = 0;        // half the side pockets' opening along z
  float xC = 0;        // the corner pockets' inset along x on the end rails
  // Jaw circles of the rounded jaws: centres of the corner (+x, +z) and side (+x) jaws in
  // the (x, z) plane, mirrored by sign; squared radii.
  float cornerJaw[2] = {0, 0}, sideJaw[2] = {0, 0};
  float rC2 = 0, rS2 = 0;
  // Straight-cut jaws of the +x, +z corner and the +x side pocket (foot half): a point and
  // the jaw's normal (pointing into the pocket opening) in the (x, z) plane; mirrored by sign.
  float cornerSideJawPoint[2] = {0, 0}, cornerSideJawNormal[2] = {0, 0};  // the corner's jaw on the side rail
  float cornerEndJawPoint[2] = {0, 0}, cornerEndJawNormal[2] = {0, 0};    // the corner's jaw on the end rail
  float sideJawPoint[2] = {0, 0}, sideJawNormal[2] = {0, 0};              // the side pocket's jaw (foot side)
  // The three floor circles of the +x side region and of the +z end region: (x, z) and squared radius.
  float sideFloor[3][3] = {}, endFloor[3][3] = {};

  // From the loaded table model.
  static PocketShadowGeometry FromTable();
};

struct PocketShadowPiece {
  enum Kind { CLIP, CLIP_RADIUS, CLIP_RADIUS_OUT } kind = CLIP;
  float position[3] = {};  // where the shadow mesh is placed
  int rotationAxis = 0;    // 0 none, 1 about the drawing frame's x axis, 2 about its y axis (along the table)
  float angle = 0;
  gfxVector4 planes[4] = {};
  gfxVector4 centre{};  // CLIP_RADIUS
  float radius2 = 0;
  gfxVector4 centres[3] = {};  // CLIP_RADIUS_OUT
  float radii2[3] = {};
  float strength = 0;
};

// The pieces for a ball at table (x, height, z) (height below 0: in the pocket) at a strength.
std::vector<PocketShadowPiece> PocketShadowPieces(const PocketShadowGeometry& g, float x, float height,
                                                  float z, float strength);
