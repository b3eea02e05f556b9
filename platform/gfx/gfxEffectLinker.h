#pragma once
// The last step of the effect compiler: GL programs for the passes, made
// from the pass's shaders with the parameters as uniforms and the layer's own
// prelude and epilogue around each stage. A program is linked when its pass
// first draws: under the software rasteriser every linked program holds
// megabytes, and most passes of an effect never draw in a session.
#include <string>

#include "platform/gfx/gfxEffectData.h"

class gfxDevice;

class gfxEffectLinker {
 public:
  // Compiles every stage a pass uses, so that errors in the text are found
  // when the effect is made; false with the messages added to err.
  static bool Link(gfxDevice* device, gfxEffectDesc* desc, std::string& err);
  // Links the pass's program (bools as uniforms; with the alpha test's
  // discard when alphaTested) and finds each parameter's uniform; false with
  // the messages in err and program 0.
  static bool LinkPass(gfxDevice* device, const gfxEffectDesc& desc, const gfxEffectTechnique& tech,
                       gfxEffectPass* pass, bool alphaTested, std::string& err);
  // The pixel stage's whole source as the pass's program is made with it.
  static std::string PixelSource(const gfxEffectDesc& desc, const gfxEffectTechnique& tech,
                                 const gfxEffectPass& pass, bool alphaTested);

  // The pass's program with the first kMaxFixedBools bool parameters made
  // constants of the values in key (see gfxEffectVariant); program 0 and the
  // messages in err when it does not link.
  static constexpr int kMaxFixedBools = 32;
  static gfxEffectVariant LinkVariant(gfxDevice* device, const gfxEffectDesc& desc,
                                      const gfxEffectTechnique& tech, const gfxEffectPass& pass, uint32_t key,
                                      bool alphaTested, std::string& err);
};
