#pragma once
// The fixed-function pipeline on GL 3.3 core: the device's render, sampler
// and texture-stage states applied to GL before each draw, the conventions
// every program follows (pixel centres, viewport, alpha test), and the
// program that stands in for the fixed vertex transform and the first
// texture stage when no effect pass is bound.
#include <epoxy/gl.h>

#include <string>

struct gfxDeviceImpl;

class gfxFixedFunction {
 public:
  // Links the program; false with the compiler's text added to errors.
  bool Create(std::string* errors);
  void Destroy();
  // The program for draws with the alpha test's discard or without it.
  GLuint Program(bool alphaTested = false) const { return m_loc[alphaTested ? 1 : 0].program; }
  bool Owns(GLuint program) const {
    return program && (program == m_loc[0].program || program == m_loc[1].program);
  }

  // Viewport, depth, blending, culling, fill mode, stencil, colour writes,
  // scissor and depth bias.
  static void ApplyRenderStates(const gfxDeviceImpl* d);
  // Binds every stage's texture with its sampler states.
  static void ApplyTextures(const gfxDeviceImpl* d);
  // The uniforms every program reads; program is the one in use.
  static void ApplyProgramConventions(gfxDeviceImpl* d, GLuint program, bool pretransformed);
  // This program's transform and stage-0 colour and alpha operations.
  void ApplyStages(const gfxDeviceImpl* d, GLuint program, bool pretransformed, bool hasColor) const;

 private:
  struct Locations {
    GLuint program = 0;
    GLint wvp = -1, pretransformed = -1, hasColor = -1, colorOp = -1, colorArg1 = -1, colorArg2 = -1;
    GLint alphaOp = -1, alphaArg1 = -1, alphaArg2 = -1, tfactor = -1, texBound = -1, sampler = -1;
  } m_loc[2];  // [alpha-tested]
};
