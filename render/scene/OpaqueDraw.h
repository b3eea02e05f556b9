#pragma once
// For one draw whose pixels' alpha is a texture's own (times a scale): leaves
// off an alpha test that none of its texels can fail, and the blending of
// pixels that cover what lies behind them. The draw leaves the same pixels,
// while the software rasteriser keeps its early depth test (a program that
// may discard loses it) and reads no target to blend. The states come back
// when it ends.
#include <cstdint>

class gfxBaseTexture;
class gfxDevice;

class OpaqueDraw {
 public:
  // Made before the effect's parameters are committed, so that they choose
  // the program of the states drawn with.
  OpaqueDraw(gfxDevice* device, const gfxBaseTexture* texture, float alphaScale = 1.0f);
  // For a draw whose pixels' least alpha (0..255) is known.
  OpaqueDraw(gfxDevice* device, float leastAlpha);
  ~OpaqueDraw();
  OpaqueDraw(const OpaqueDraw&) = delete;
  OpaqueDraw& operator=(const OpaqueDraw&) = delete;

  // Whether a test of the least alpha (0..255) by the function and reference
  // always passes, and whether blending by source alpha can leave anything
  // of the target.
  static bool AlphaTestPasses(float leastAlpha, uint32_t func, uint32_t ref);
  static bool Covers(float leastAlpha) { return leastAlpha >= 255.0f; }

 private:
  void LeaveOff(gfxDevice* device, float leastAlpha);
  gfxDevice* m_device = nullptr;
  uint32_t m_test = 0, m_blend = 0;  // the states left off for the draw, to give back
};
