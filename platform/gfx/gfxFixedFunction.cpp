/*
 * Turns the device's Direct3D-style state arrays into GL calls and holds the GLSL that replaces
 * fixed vertex and texture-stage processing. Create links two variants of one shader pair, with
 * and without the alpha-test discard, and keeps their uniform locations in m_loc.
 * ApplyRenderStates and ApplyTextures set context state and work with whichever program draws.
 * ApplyProgramConventions and ApplyStages write uniforms, so the program passed to them must
 * already be current through glUseProgram. Unknown state values fall back to a default in the
 * small mapping functions instead of failing.
 */
#include "platform/gfx/gfxFixedFunction.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/gfxBaseTexture.h"
#include "platform/gfx/gfxDeviceImpl.h"
#include "platform/gfx/gfxMath.h"

namespace {

const char* kFixedVS = R"(#version 330 core
in vec4 inPosition;
in vec4 inColor;
in vec2 inTexCoord0;
uniform mat4 uWVP;
uniform int uPre;
uniform int uHasColor;
uniform vec4 rh_PixelFix;
uniform vec4 rh_Viewport;
out vec4 vColor;
out vec2 vTex;
void main() {
  if (uPre != 0) {
    float w = inPosition.w != 0.0 ? 1.0 / inPosition.w : 1.0;
    vec2 ndc = vec2((inPosition.x + 0.5 - rh_Viewport.x) / rh_Viewport.z * 2.0 - 1.0,
                    (inPosition.y + 0.5 - rh_Viewport.y) / rh_Viewport.w * 2.0 - 1.0);
    gl_Position = vec4(ndc * w, (inPosition.z * 2.0 - 1.0) * w, w);
  } else {
    vec4 p = vec4(inPosition.xyz, 1.0) * uWVP;
    gl_Position = vec4(p.x + rh_PixelFix.x * p.w, -p.y + rh_PixelFix.y * p.w, 2.0 * p.z - p.w, p.w);
  }
  vColor = uHasColor != 0 ? inColor : vec4(1.0);
  vTex = inTexCoord0;
}
)";

// arg() masks off everything above the low four bits, then picks texture, factor or, for other
// values, vertex colour. Operation 1 leaves the vertex colour as it is, and operations not listed
// in op() multiply. The alpha test compares whole steps of 0..255, so alpha 0.5 becomes
// floor(128.0) = 128 before it meets the reference; without the rounding an equality test would
// hardly ever match.
const char* kFixedFS = R"(#version 330 core
in vec4 vColor;
in vec2 vTex;
uniform int uColorOp, uColorArg1, uColorArg2, uAlphaOp, uAlphaArg1, uAlphaArg2;
uniform vec4 uTFactor;
uniform int uTexBound;
uniform sampler2D uTex;
uniform ivec2 rh_AlphaTest;
uniform float rh_AlphaRef;
out vec4 rh_FragColor;
vec4 arg(int a, vec4 t) { a = a & 15; if (a == 2) return t; if (a == 3) return uTFactor; return vColor; }
vec4 op(int o, vec4 a1, vec4 a2) {
  if (o == 2) return a1;
  if (o == 3) return a2;
  if (o == 4) return a1 * a2;
  if (o == 5) return min(a1 * a2 * 2.0, 1.0);
  if (o == 6) return min(a1 * a2 * 4.0, 1.0);
  if (o == 7) return min(a1 + a2, 1.0);
  return a1 * a2;
}
bool rh_Compare(int f, float a, float r) {
  if (f == 1) return false; if (f == 2) return a < r; if (f == 3) return a == r; if (f == 4) return a <= r;
  if (f == 5) return a > r; if (f == 6) return a != r; if (f == 7) return a >= r; return true;
}
void main() {
  // Without a texture the texture argument reads as the current colour.
  vec4 t = uTexBound != 0 ? texture(uTex, vTex) : vColor;
  vec4 c = vColor;
  if (uColorOp != 1) c.rgb = op(uColorOp, arg(uColorArg1, t), arg(uColorArg2, t)).rgb;
  if (uAlphaOp != 1) c.a = op(uAlphaOp, arg(uAlphaArg1, t), arg(uAlphaArg2, t)).a;
#ifdef RH_ALPHA_TESTED
  if (rh_AlphaTest.x != 0 && !rh_Compare(rh_AlphaTest.y, floor(c.a * 255.0 + 0.5), rh_AlphaRef)) discard;
#endif
  rh_FragColor = c;
}
)";

// The tables here are indexed directly by the device's state values, which start at 1. Entry 0 is
// filler for an unset state, and the bounds check keeps larger values from reading past the end.
GLenum GLCompare(uint32_t f) {
  static const GLenum map[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                               GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  return f < 9 ? map[f] : GL_ALWAYS;
}
// Source-alpha blending, for instance, is 5 and 6, giving GL_SRC_ALPHA and GL_ONE_MINUS_SRC_ALPHA.
// Values outside the table act as GL_ONE.
GLenum GLBlend(uint32_t b) {
  static const GLenum map[] = {GL_ONE,
                               GL_ZERO,
                               GL_ONE,
                               GL_SRC_COLOR,
                               GL_ONE_MINUS_SRC_COLOR,
                               GL_SRC_ALPHA,
                               GL_ONE_MINUS_SRC_ALPHA,
                               GL_DST_ALPHA,
                               GL_ONE_MINUS_DST_ALPHA,
                               GL_DST_COLOR,
                               GL_ONE_MINUS_DST_COLOR,
                               GL_SRC_ALPHA_SATURATE};
  return b < 12 ? map[b] : GL_ONE;
}
GLenum GLBlendOp(uint32_t o) {
  static const GLenum map[] = {GL_FUNC_ADD, GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT,
                               GL_MIN,      GL_MAX};
  return o < 6 ? map[o] : GL_FUNC_ADD;
}
// Values 4 and 5 stop at the ends of the stencil range, while 7 and 8 wrap around.
GLenum GLStencilOp(uint32_t o) {
  static const GLenum map[] = {GL_KEEP, GL_KEEP,   GL_ZERO,      GL_REPLACE,  GL_INCR,
                               GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
  return o < 9 ? map[o] : GL_KEEP;
}
// Address modes without a case of their own repeat the texture.
GLenum GLAddress(uint32_t a) {
  switch (a) {
    case GFXTADDRESS_MIRROR:
      return GL_MIRRORED_REPEAT;
    case GFXTADDRESS_CLAMP:
      return GL_CLAMP_TO_EDGE;
    case GFXTADDRESS_BORDER:
      return GL_CLAMP_TO_BORDER;
    default:
      return GL_REPEAT;
  }
}

}  // namespace

// A failed link of either variant destroys what was already made, so the object ends up with both
// programs or none.
bool gfxFixedFunction::Create(std::string* errors) {
  // Two programs: the one drawn with the alpha test on has its discard.
  const std::string plain = kFixedFS;
  // GLSL wants #version ahead of everything but comments and white space, so the define goes in
  // just after the first line break and not at the front of the text.
  const size_t afterVersion = plain.find('\n') + 1;
  const std::string tested =
      plain.substr(0, afterVersion) + "#define RH_ALPHA_TESTED\n" + plain.substr(afterVersion);
  for (int k = 0; k < 2; ++k) {
    Locations& l = m_loc[k];
    l.program = gfxLinkProgram(kFixedVS, (k ? tested : plain).c_str(), errors,
                               k ? "fixed-function alpha-tested" : "fixed-function");
    if (!l.program) {
      Destroy();
      return false;
    }
    const GLuint p = l.program;
    // A uniform the linker dropped has location -1, and glUniform calls ignore that, so no
    // location needs checking.
    l.wvp = glGetUniformLocation(p, "uWVP");
    l.pretransformed = glGetUniformLocation(p, "uPre");
    l.hasColor = glGetUniformLocation(p, "uHasColor");
    l.colorOp = glGetUniformLocation(p, "uColorOp");
    l.colorArg1 = glGetUniformLocation(p, "uColorArg1");
    l.colorArg2 = glGetUniformLocation(p, "uColorArg2");
    l.alphaOp = glGetUniformLocation(p, "uAlphaOp");
    l.alphaArg1 = glGetUniformLocation(p, "uAlphaArg1");
    l.alphaArg2 = glGetUniformLocation(p, "uAlphaArg2");
    l.tfactor = glGetUniformLocation(p, "uTFactor");
    l.texBound = glGetUniformLocation(p, "uTexBound");
    l.sampler = glGetUniformLocation(p, "uTex");
  }
  return true;
}

// Clearing each name makes a repeated call do nothing and makes Owns false for the deleted
// programs. The GL context must be current.
void gfxFixedFunction::Destroy() {
  for (Locations& l : m_loc) {
    if (l.program) glDeleteProgram(l.program);
    l.program = 0;
  }
}

void gfxFixedFunction::ApplyRenderStates(const gfxDeviceImpl* d) {
  const uint32_t* rs = d->rs;
  // GL wants the lowest row of the rectangle, so top and bottom both go through gfxTargetRow; the
  // scissor below does the same.
  const GLint vy = gfxTargetRow(d, (int32_t)d->viewport.Y, (int32_t)(d->viewport.Y + d->viewport.Height));
  glViewport((GLint)d->viewport.X, vy, (GLsizei)d->viewport.Width, (GLsizei)d->viewport.Height);
  glDepthRange(d->viewport.MinZ, d->viewport.MaxZ);
  if (rs[GFXRS_ZENABLE]) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GLCompare(rs[GFXRS_ZFUNC]));
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // With the depth test disabled GL writes no depth, whatever this mask says.
  glDepthMask(rs[GFXRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
  if (rs[GFXRS_ALPHABLENDENABLE]) {
    glEnable(GL_BLEND);
    // Without separate alpha blending, alpha takes the colour factors and operation, so stale
    // alpha states have no effect.
    bool sep = rs[GFXRS_SEPARATEALPHABLENDENABLE] != 0;
    glBlendFuncSeparate(GLBlend(rs[GFXRS_SRCBLEND]), GLBlend(rs[GFXRS_DESTBLEND]),
                        GLBlend(sep ? rs[GFXRS_SRCBLENDALPHA] : rs[GFXRS_SRCBLEND]),
                        GLBlend(sep ? rs[GFXRS_DESTBLENDALPHA] : rs[GFXRS_DESTBLEND]));
    glBlendEquationSeparate(GLBlendOp(rs[GFXRS_BLENDOP]),
                            GLBlendOp(sep ? rs[GFXRS_BLENDOPALPHA] : rs[GFXRS_BLENDOP]));
  } else {
    glDisable(GL_BLEND);
  }
  // Screen rows run downwards, so a triangle clockwise on screen is counter-clockwise to GL.
  glFrontFace(GL_CCW);
  // Clockwise triangles are therefore GL's front faces: culling clockwise drops GL_FRONT and
  // culling counter-clockwise drops GL_BACK. Any other mode draws both sides.
  if (rs[GFXRS_CULLMODE] == GFXCULL_CW) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
  } else if (rs[GFXRS_CULLMODE] == GFXCULL_CCW) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  } else {
    glDisable(GL_CULL_FACE);
  }
  glPolygonMode(GL_FRONT_AND_BACK, rs[GFXRS_FILLMODE] == GFXFILL_POINT       ? GL_POINT
                                   : rs[GFXRS_FILLMODE] == GFXFILL_WIREFRAME ? GL_LINE
                                                                             : GL_FILL);
  if (rs[GFXRS_STENCILENABLE]) {
    glEnable(GL_STENCIL_TEST);
    // The non-separate stencil calls give front and back faces the same test and operations.
    glStencilFunc(GLCompare(rs[GFXRS_STENCILFUNC]), (GLint)rs[GFXRS_STENCILREF], rs[GFXRS_STENCILMASK]);
    glStencilOp(GLStencilOp(rs[GFXRS_STENCILFAIL]), GLStencilOp(rs[GFXRS_STENCILZFAIL]),
                GLStencilOp(rs[GFXRS_STENCILPASS]));
    glStencilMask(rs[GFXRS_STENCILWRITEMASK]);
  } else {
    glDisable(GL_STENCIL_TEST);
  }
  uint32_t cw = rs[GFXRS_COLORWRITEENABLE];
  // Bits 1, 2, 4 and 8 enable red, green, blue and alpha; a value of 7 leaves destination alpha
  // untouched.
  glColorMask((cw & 1) != 0, (cw & 2) != 0, (cw & 4) != 0, (cw & 8) != 0);
  if (rs[GFXRS_SCISSORTESTENABLE]) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(d->scissor.left, gfxTargetRow(d, d->scissor.top, d->scissor.bottom),
              d->scissor.right - d->scissor.left, d->scissor.bottom - d->scissor.top);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  if (rs[GFXRS_MULTISAMPLEANTIALIAS])
    glEnable(GL_MULTISAMPLE);
  else
    glDisable(GL_MULTISAMPLE);
  float bias, slope;
  // These two states hold the bits of a float in a uint32_t. Copying the bytes recovers it, where
  // a cast would turn 1.0 (0x3F800000) into 1065353216.
  std::memcpy(&bias, &rs[GFXRS_DEPTHBIAS], 4);
  std::memcpy(&slope, &rs[GFXRS_SLOPESCALEDEPTHBIAS], 4);
  if (bias != 0.0f || slope != 0.0f) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // GL counts the constant offset in smallest depth steps, not in depth units, hence the scale:
    // a bias of 0.0001 becomes about 1678 steps. Only filled polygons are offset, not the line and
    // point fill modes.
    glPolygonOffset(slope, bias * 16777216.0f);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
}

void gfxFixedFunction::ApplyTextures(const gfxDeviceImpl* d) {
  for (uint32_t s = 0; s < GFX_MAX_STAGES; ++s) {
    glActiveTexture(GL_TEXTURE0 + s);
    gfxBaseTexture* t = d->textures[s];
    // A unit has separate 2D and cube bindings. One gets the texture and the other gets 0, so
    // nothing from an earlier draw lingers on the unused target.
    glBindTexture(GL_TEXTURE_2D, t && !t->IsCube() ? t->GLName() : 0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, t && t->IsCube() ? t->GLName() : 0);
    if (!t) continue;
    const uint32_t* ss = d->ss[s];
    GLuint sm = d->samplers[s];
    bool mipped = t->GetLevelCount() > 1;
    // A single-level texture ignores the mip filter, because a mipmapped minification filter can
    // leave a texture without its further levels incomplete.
    uint32_t minf = ss[GFXSAMP_MINFILTER], mip = mipped ? ss[GFXSAMP_MIPFILTER] : GFXTEXF_NONE;
    bool linMin = minf != GFXTEXF_POINT && minf != GFXTEXF_NONE;
    // Linear minification with point mips, for example, gives GL_LINEAR_MIPMAP_NEAREST.
    // Anisotropic minification counts as linear here and gets its degree further down.
    GLenum glMin = mip == GFXTEXF_NONE    ? (linMin ? GL_LINEAR : GL_NEAREST)
                   : mip == GFXTEXF_POINT ? (linMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST)
                                          : (linMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR);
    glSamplerParameteri(sm, GL_TEXTURE_MIN_FILTER, (GLint)glMin);
    glSamplerParameteri(sm, GL_TEXTURE_MAG_FILTER,
                        ss[GFXSAMP_MAGFILTER] == GFXTEXF_POINT ? GL_NEAREST : GL_LINEAR);
    glSamplerParameteri(sm, GL_TEXTURE_WRAP_S, (GLint)GLAddress(ss[GFXSAMP_ADDRESSU]));
    glSamplerParameteri(sm, GL_TEXTURE_WRAP_T, (GLint)GLAddress(ss[GFXSAMP_ADDRESSV]));
    glSamplerParameteri(sm, GL_TEXTURE_WRAP_R, (GLint)GLAddress(ss[GFXSAMP_ADDRESSW]));
    // The colour is packed as ARGB and GL wants RGBA: 0x80FF0000 becomes (1, 0, 0, 0.502).
    uint32_t bc = ss[GFXSAMP_BORDERCOLOR];
    float border[4] = {((bc >> 16) & 255) / 255.0f, ((bc >> 8) & 255) / 255.0f, (bc & 255) / 255.0f,
                       (bc >> 24) / 255.0f};
    glSamplerParameterfv(sm, GL_TEXTURE_BORDER_COLOR, border);
    if (d->caps.RasterCaps & GFXPRASTERCAPS_ANISOTROPY) {
      // GL rejects a degree below 1, so a state of 0 is raised to 1. Other filters write 1
      // explicitly to undo an earlier anisotropic setting on the same sampler object.
      float a = minf == GFXTEXF_ANISOTROPIC ? (float)std::max(1u, ss[GFXSAMP_MAXANISOTROPY]) : 1.0f;
      glSamplerParameterf(sm, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(a, d->maxAnisotropy));
    }
    glBindSampler(s, sm);
  }
  // Later texture calls that don't choose a unit expect to act on unit 0.
  glActiveTexture(GL_TEXTURE0);
}

void gfxFixedFunction::ApplyProgramConventions(gfxDeviceImpl* d, GLuint program, bool pre) {
  const uint32_t* rs = d->rs;
  // Locations are looked up once per program name and kept in d->programInfo, since asking GL on
  // each draw is slow. Programs that lack some of these uniforms work too, as their -1 locations
  // are ignored.
  auto it = d->programInfo.find(program);
  if (it == d->programInfo.end()) {
    gfxProgramInfo info;
    info.pixelFix = glGetUniformLocation(program, "rh_PixelFix");
    info.viewportRect = glGetUniformLocation(program, "rh_Viewport");
    info.alphaTest = glGetUniformLocation(program, "rh_AlphaTest");
    info.alphaRef = glGetUniformLocation(program, "rh_AlphaRef");
    it = d->programInfo.emplace(program, info).first;
  }
  const gfxProgramInfo& info = it->second;
  // One pixel spans 2/width in NDC, so 1/width is the half-pixel shift: 1/800 for a viewport 800
  // wide. The z component tells the shader whether positions are pretransformed.
  glUniform4f(info.pixelFix, 1.0f / (float)d->viewport.Width, 1.0f / (float)d->viewport.Height,
              pre ? 1.0f : 0.0f, 0.0f);
  glUniform4f(info.viewportRect, (float)d->viewport.X, (float)d->viewport.Y, (float)d->viewport.Width,
              (float)d->viewport.Height);
  glUniform2i(info.alphaTest, rs[GFXRS_ALPHATESTENABLE] ? 1 : 0, (GLint)rs[GFXRS_ALPHAFUNC]);
  // The reference stays in 0..255 to match the rounded alpha in the shader.
  glUniform1f(info.alphaRef, (float)(rs[GFXRS_ALPHAREF] & 255));
}

void gfxFixedFunction::ApplyStages(const gfxDeviceImpl* d, GLuint program, bool pre, bool hasColor) const {
  const uint32_t* rs = d->rs;
  // The program must be one of the two made by Create; the locations of one variant needn't fit
  // the other.
  const Locations& l = program == m_loc[1].program ? m_loc[1] : m_loc[0];
  gfxMatrix wv, wvp;
  // Vectors are rows multiplied from the left, so world comes first and projection last. GL_TRUE
  // transposes the row-by-row matrix on upload, which keeps the shader's vector * uWVP the same
  // product.
  gfxMatrixMultiply(&wv, &d->world, &d->view);
  gfxMatrixMultiply(&wvp, &wv, &d->proj);
  glUniformMatrix4fv(l.wvp, 1, GL_TRUE, &wvp.m[0][0]);
  glUniform1i(l.pretransformed, pre ? 1 : 0);
  glUniform1i(l.hasColor, hasColor ? 1 : 0);
  const uint32_t* t = d->tss[0];
  glUniform1i(l.colorOp, (GLint)t[GFXTSS_COLOROP]);
  glUniform1i(l.colorArg1, (GLint)t[GFXTSS_COLORARG1]);
  glUniform1i(l.colorArg2, (GLint)t[GFXTSS_COLORARG2]);
  glUniform1i(l.alphaOp, (GLint)t[GFXTSS_ALPHAOP]);
  glUniform1i(l.alphaArg1, (GLint)t[GFXTSS_ALPHAARG1]);
  glUniform1i(l.alphaArg2, (GLint)t[GFXTSS_ALPHAARG2]);
  uint32_t tf = rs[GFXRS_TEXTUREFACTOR];
  glUniform4f(l.tfactor, ((tf >> 16) & 255) / 255.0f, ((tf >> 8) & 255) / 255.0f, (tf & 255) / 255.0f,
              (tf >> 24) / 255.0f);
  // A cube map can't feed the shader's sampler2D, so it counts as no texture and the vertex colour
  // is used in its place.
  glUniform1i(l.texBound, d->textures[0] && !d->textures[0]->IsCube() ? 1 : 0);
  // Unit 0 is where ApplyTextures binds stage 0.
  glUniform1i(l.sampler, 0);
}
