#pragma once
// Small value types of the display: rectangles and points in pixels, float
// points, four-float vectors, the material record and the device record.
#include <cstdint>

#include "platform/gfx/gfxTypes.h"

// (left, top, right, bottom); the same record the device layer uses.
typedef gfxRect geRect;

struct gePoint {
  int32_t x, y;
};

struct gePointF {
  float x, y;
};

// x, y, z and w; the software math treats the first three as a 3-vector.
struct geVector4 {
  float x, y, z, w;
};

// 68 bytes: diffuse, ambient, specular and emissive colours (r, g, b, a), then the power.
struct geMaterial {
  float diffuse[4];
  float ambient[4];
  float specular[4];
  float emissive[4];
  float power;
};
static_assert(sizeof(geMaterial) == 68, "material record is 68 bytes");

// What geDisplay::Init hands to CreateDevice.
struct geDisplayInitRecord {
  int32_t multisampleIndex;
  int32_t scaledWindow;
};

class geDisplayList;

// One recorded batch of display lists.
struct DisplayListSet {
  geDisplayList** lists = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
  geDisplayList* current = nullptr;
};
