#pragma once
// What the effect compiler makes of an effect text: the parser reads the
// parameters, shaders and techniques, the linker checks the stages and makes
// each pass's GL programs when the pass first draws, and gfxEffect plays the passes.
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/gfxTypes.h"

class gfxBaseTexture;

// (state, value) pairs in the order the text gives them.
typedef std::vector<std::pair<uint32_t, uint32_t>> gfxEffectStates;

struct gfxEffectParam {
  enum Kind { MATRIX, FLOAT4, FLOAT, INT, BOOL, TEXTURE, TEXTURECUBE };
  std::string name;
  Kind kind;
  float v[16] = {};
  int32_t i = 0;
  gfxBaseTexture* texture = nullptr;
  uint32_t stage = 0;             // textures: the stage they are bound to, in declaration order
  gfxEffectStates samplerStates;  // textures: set on their stage with the texture
};

struct gfxEffectShader {
  std::string name;
  bool vertex;
  std::string code;
  int line;   // of the code's first line in the effect text
  int model;  // major version
};

// A pass's program with the bool parameters fixed at the values of `key`
// (bit n: the n-th bool parameter), so the compiler drops the branches they
// guard; program 0 when it would not link (the pass's own program serves).
// Each program comes in two kinds: without the alpha test (no discard of its
// own, so the rasteriser can test depth before shading) and with it, made
// only when the pass draws with the device's alpha test on.
struct gfxEffectVariant {
  uint32_t key = 0;
  bool alphaTested = false;
  GLuint program = 0;
  std::vector<GLint> locations;  // per parameter
};

struct gfxEffectProgram {
  GLuint program = 0;            // bools as uniforms: the fallback of the variants; made on first use
  bool linkTried = false;        // program 0 after a try: the pass does not link
  std::vector<GLint> locations;  // per parameter
};

struct gfxEffectPass {
  std::string name;
  std::string vs, ps;
  gfxEffectProgram general[2];  // [alpha-tested]
  gfxEffectStates states;
  std::vector<gfxEffectVariant> variants;  // made on first use
};

struct gfxEffectTechnique {
  std::string name;
  std::vector<gfxEffectPass> passes;
};

// The compiled effect.
struct gfxEffectDesc {
  std::vector<gfxEffectParam> params;
  std::vector<gfxEffectShader> shaders;
  std::vector<gfxEffectTechnique> techniques;
  // The programs linked so far, by their two stages' whole sources: passes of
  // the same shaders (and bool values) share one, as they share its source.
  mutable std::map<std::string, GLuint> programsBySource;
};
