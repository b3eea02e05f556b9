#pragma once
// Dirt maps of the balls: random decals splatted onto the faces of each ball's
// 128 x 128 dirt cube map (more and stronger for a dirtier ball condition), and
// their cache of DDS files, six per ball, from which a device reset restores them.
#include <cstdint>
#include <string>

class gfxCubeTexture;

struct DirtDecal {
  const char* file;
  float cueCount;     // splat factor for the cue ball
  float objectCount;  // for every other ball
  float size;
  float r, g, b;
  float alphaScale;
};

constexpr int kDirtDecalCount = 22;
constexpr int kDirtMapSize = 128;
extern const DirtDecal kDirtDecals[kDirtDecalCount];
// By ball condition: 0 dirty, 1 normal, 2 clean, 3 pristine.
extern const float kDirtCountFactor[4];
extern const float kDirtAlphaFactor[4];

// Splats of decal k on ball i for a condition (out-of-range conditions read as normal).
int DirtSplatCount(int ball, int decal, int condition);
// A decal pixel's alpha after scaling for its decal and the condition.
uint8_t DirtScaleAlpha(uint8_t alpha, int decal, int condition);
// Where a decal file's image starts: 0 for a TGA (third byte 2 or 10), else 52;
// -1 when the file is too short to hold anything past that.
int DirtDecalImageOffset(const uint8_t* data, size_t length);

// The cache folder ("dezoriv/local/balls" in the program's local data folder; a
// test may set another) and the file of one face (0 to 5: px, nx, py, ny, pz, nz).
const std::string& DirtCacheFolder();
void SetDirtCacheFolder(const std::string& folder);
std::string DirtCacheFile(int ball, int face);

// Paints the dirt maps of balls 0 to ballCount - 1 and caches each.
void GenerateDirtCubeMaps(int ballCount, int condition);
// Paints one ball's map again (the condition of the last painting) and caches it.
void RepaintDirtCubeMap(int ball);
void StoreDirtCubeMapDDS(gfxCubeTexture* cube, int ball);
// False (logged) when a face's file is missing or unsound: that face keeps what it held.
bool LoadDirtCubeMapDDS(gfxCubeTexture* cube, int ball);

// Draws and skips of the last painting.
struct DirtStats {
  int draws = 0, skips = 0, splats = 0;
};
const DirtStats& LastDirtStats();
