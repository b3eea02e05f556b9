#pragma once
// The art of the balls: sphere meshes at five levels of detail (standard and
// pro-cue), the ball shadow, the dirt decals and the ball textures of every pool
// style, the pub eight and the pro-cue carom balls. Textures are laid out by
// longitude (u, 0 at +x) and latitude (v, 0 at the +y pole) of the sphere meshes.
#include <cstdint>
#include <string>
#include <vector>

namespace ballart {

struct Rgb {
  float r, g, b;
};

struct Texture {
  int w, h;
  std::vector<uint8_t> bgra;  // top row (v = 0) first
  Texture(int width, int height);
  void Set(int x, int y, Rgb c, float a = 1.0f);
  Rgb Get(int x, int y) const;
};

// A number style: colours of balls 1 to 8 (9 to 15 repeat 1 to 7 as stripes),
// the cue ball's, the disc's size and the digits' weight.
struct PoolStyle {
  const char* folder;
  Rgb colours[9];    // 0 cue, 1..8
  float discRadius;  // radians on the sphere
  float stroke;      // digit stroke half-width, of the digit height
};
const std::vector<PoolStyle>& PoolStyles();

// The texture of ball n (0 to 15) of a style.
Texture PoolBall(const PoolStyle& style, int n);
Texture PubEight();
Texture ProCue(Rgb body);
// Decal k (0 to 21): white, its shape in a faint alpha.
Texture DirtDecal(int k);

// Triangle counts of the five levels, finest first; the meshes come close to them.
extern const int kLevelTriangles[5];
// A sphere of the ball's radius in inches (1.125) with the given rings and segments.
bool WriteBallMesh(const std::string& path, int rings, int segments, const std::string& texture);
bool WriteShadowMesh(const std::string& path);

bool WriteTga(const std::string& path, const Texture& t);
// Writes everything into the folder that becomes "art/balls/balls.ark".
bool WriteAll(const std::string& dir);

}  // namespace ballart
