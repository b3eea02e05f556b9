#pragma once
// The last step of the effect compiler: one GL program per pass, made from
// the pass's shaders with the parameters as uniforms and the layer's own
// prelude and epilogue around each stage.
#include <string>

#include "platform/gfx/gfxEffectData.h"

class gfxDevice;

class gfxEffectLinker {
 public:
  // Links every pass on the device's context and finds each parameter's
  // uniform; false with the messages added to err, and no program kept.
  static bool Link(gfxDevice* device, gfxEffectDesc* desc, std::string& err);

  // The pass's program with the first kMaxFixedBools bool parameters made
  // constants of the values in key (see gfxEffectVariant); program 0 and the
  // messages in err when it does not link.
  static constexpr int kMaxFixedBools = 32;
  static gfxEffectVariant LinkVariant(gfxDevice* device, const gfxEffectDesc& desc,
                                      const gfxEffectTechnique& tech, const gfxEffectPass& pass, uint32_t key,
                                      std::string& err);
};
