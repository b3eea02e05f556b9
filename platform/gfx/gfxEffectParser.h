#pragma once
// The second step of the effect compiler: the tokens of an effect text read
// into its parameters (with their sampler states), shaders and techniques
// (with their passes and render states).
#include <cstdint>
#include <string>

#include "platform/gfx/gfxEffectData.h"

class gfxEffectParser {
 public:
  // Reads the text into desc; false at the first error, which is added to
  // err as "effect(line): message" and a new line.
  static bool Parse(const char* text, uint32_t length, gfxEffectDesc* desc, std::string& err);
};
