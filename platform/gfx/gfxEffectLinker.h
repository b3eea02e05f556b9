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
};
