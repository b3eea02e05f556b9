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
  GLuint Program() const { return m_program; }

  // Viewport, depth, blending, culling, fill mode, stencil, colour writes,
  // scissor and depth bias.
  static void ApplyRenderStates(const gfxDeviceImpl* d);
  // Binds every stage's texture with its sampler states.
  static void ApplyTextures(const gfxDeviceImpl* d);
  // The uniforms every program reads; program is the one in use.
  static void ApplyProgramConventions(gfxDeviceImpl* d, GLuint program, bool pretransformed);
  // This program's transform and stage-0 colour and alpha operations.
  void ApplyStages(const gfxDeviceImpl* d, bool pretransformed, bool hasColor) const;

 private:
  GLuint m_program = 0;
  struct {
    GLint wvp, pretransformed, hasColor, colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
    GLint tfactor, texBound, sampler;
  } m_loc{};
};
