// The device on one GL 3.3 core context. Drawing goes into an off-screen back
// buffer whose first row is the top of the screen; every draw applies the
// device's states to GL just before it is issued, so nothing else needs to
// keep GL state in step.
#include "platform/gfx/gfxDevice.h"
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include "platform/gfx/gfxCubeTexture.h"
#include "platform/gfx/gfxDeviceImpl.h"
#include "platform/gfx/gfxDirect.h"
#include "platform/gfx/gfxIndexBuffer.h"
#include "platform/gfx/gfxMath.h"
#include "platform/gfx/gfxTexture.h"
#include "platform/gfx/gfxVertexBuffer.h"
#include "platform/gfx/gfxVertexDeclaration.h"
#include "platform/window/rhWindow.h"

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
  if (rh_AlphaTest.x != 0 && !rh_Compare(rh_AlphaTest.y, floor(c.a * 255.0 + 0.5), rh_AlphaRef)) discard;
  rh_FragColor = c;
}
)";

const char* kPresentVS = R"(#version 330 core
out vec2 vTex;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vTex = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The front copy has its first row at the top of the screen: flip it onto the window.
const char* kPresentFS = R"(#version 330 core
in vec2 vTex;
uniform sampler2D uFront;
uniform sampler2D uGamma;
out vec4 rh_FragColor;
void main() {
  vec4 c = texture(uFront, vec2(vTex.x, 1.0 - vTex.y));
  vec3 i = (floor(c.rgb * 255.0 + 0.5) + 0.5) / 256.0;
  rh_FragColor = vec4(texture(uGamma, vec2(i.r, 0.5)).r, texture(uGamma, vec2(i.g, 0.5)).g,
                      texture(uGamma, vec2(i.b, 0.5)).b, 1.0);
}
)";

GLenum GLCompare(uint32_t f) {
  static const GLenum map[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  return f < 9 ? map[f] : GL_ALWAYS;
}
GLenum GLBlend(uint32_t b) {
  static const GLenum map[] = {GL_ONE, GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA,
                               GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_DST_COLOR,
                               GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA_SATURATE};
  return b < 12 ? map[b] : GL_ONE;
}
GLenum GLBlendOp(uint32_t o) {
  static const GLenum map[] = {GL_FUNC_ADD, GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
  return o < 6 ? map[o] : GL_FUNC_ADD;
}
GLenum GLStencilOp(uint32_t o) {
  static const GLenum map[] = {GL_KEEP, GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
  return o < 9 ? map[o] : GL_KEEP;
}
GLenum GLPrimitive(uint32_t t) {
  switch (t) {
    case GFXPT_POINTLIST: return GL_POINTS;
    case GFXPT_LINELIST: return GL_LINES;
    case GFXPT_LINESTRIP: return GL_LINE_STRIP;
    case GFXPT_TRIANGLELIST: return GL_TRIANGLES;
    case GFXPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case GFXPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return 0;
  }
}
GLenum GLAddress(uint32_t a) {
  switch (a) {
    case GFXTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case GFXTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case GFXTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
  }
}

GLuint AttribLocation(uint8_t usage, uint8_t index) {
  switch (usage) {
    case GFXDECLUSAGE_POSITION:
    case GFXDECLUSAGE_POSITIONT: return GFXATTR_POSITION;
    case GFXDECLUSAGE_NORMAL: return GFXATTR_NORMAL;
    case GFXDECLUSAGE_COLOR: return index == 0 ? (GLuint)GFXATTR_COLOR0 : (GLuint)GFXATTR_COLOR1;
    case GFXDECLUSAGE_TEXCOORD: return index == 0 ? (GLuint)GFXATTR_TEXCOORD0 : index == 1 ? (GLuint)GFXATTR_TEXCOORD1 : 0xFFFFu;
    case GFXDECLUSAGE_TANGENT: return GFXATTR_TANGENT;
    case GFXDECLUSAGE_BINORMAL: return GFXATTR_BINORMAL;
    case GFXDECLUSAGE_BLENDWEIGHT: return GFXATTR_BLENDWEIGHT;
    case GFXDECLUSAGE_BLENDINDICES: return GFXATTR_BLENDINDICES;
    default: return 0xFFFF;
  }
}

uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

void DeleteBuffers(gfxDeviceImpl* d) {
  if (d->backFbo) glDeleteFramebuffers(1, &d->backFbo);
  if (d->frontFbo) glDeleteFramebuffers(1, &d->frontFbo);
  if (d->backColor) glDeleteTextures(1, &d->backColor);
  if (d->frontColor) glDeleteTextures(1, &d->frontColor);
  if (d->backDepth) glDeleteRenderbuffers(1, &d->backDepth);
  d->backFbo = d->frontFbo = d->backColor = d->frontColor = d->backDepth = 0;
}

bool MakeBuffers(gfxDeviceImpl* d, uint32_t w, uint32_t h) {
  DeleteBuffers(d);
  auto colour = [&](GLuint* tex, GLuint* fbo) {
    glGenTextures(1, tex);
    glBindTexture(GL_TEXTURE_2D, *tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, (GLsizei)w, (GLsizei)h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenFramebuffers(1, fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *tex, 0);
  };
  colour(&d->frontColor, &d->frontFbo);
  colour(&d->backColor, &d->backFbo);
  glGenRenderbuffers(1, &d->backDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, d->backDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, (GLsizei)w, (GLsizei)h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, d->backDepth);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindTexture(GL_TEXTURE_2D, 0);
  d->bbWidth = w;
  d->bbHeight = h;
  glBindFramebuffer(GL_FRAMEBUFFER, d->frontFbo);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, d->backFbo);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  d->presentedOnce = false;
  return ok;
}

void DefaultStates(gfxDeviceImpl* d) {
  std::memset(d->rs, 0, sizeof(d->rs));
  d->rs[GFXRS_ZENABLE] = d->pp.EnableAutoDepthStencil ? 1 : 0;
  d->rs[GFXRS_FILLMODE] = GFXFILL_SOLID;
  d->rs[GFXRS_SHADEMODE] = 2;
  d->rs[GFXRS_ZWRITEENABLE] = 1;
  d->rs[GFXRS_SRCBLEND] = GFXBLEND_ONE;
  d->rs[GFXRS_DESTBLEND] = GFXBLEND_ZERO;
  d->rs[GFXRS_CULLMODE] = GFXCULL_CCW;
  d->rs[GFXRS_ZFUNC] = GFXCMP_LESSEQUAL;
  d->rs[GFXRS_ALPHAFUNC] = GFXCMP_ALWAYS;
  d->rs[GFXRS_STENCILFAIL] = d->rs[GFXRS_STENCILZFAIL] = d->rs[GFXRS_STENCILPASS] = GFXSTENCILOP_KEEP;
  d->rs[GFXRS_STENCILFUNC] = GFXCMP_ALWAYS;
  d->rs[GFXRS_STENCILMASK] = d->rs[GFXRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
  d->rs[GFXRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
  d->rs[GFXRS_LIGHTING] = 1;
  d->rs[GFXRS_POINTSIZE] = FloatBits(1.0f);
  d->rs[GFXRS_COLORWRITEENABLE] = 0xF;
  d->rs[GFXRS_BLENDOP] = d->rs[GFXRS_BLENDOPALPHA] = GFXBLENDOP_ADD;
  d->rs[GFXRS_SRCBLENDALPHA] = GFXBLEND_ONE;
  d->rs[GFXRS_DESTBLENDALPHA] = GFXBLEND_ZERO;
  d->rs[GFXRS_MULTISAMPLEANTIALIAS] = 1;
  for (uint32_t s = 0; s < GFX_MAX_STAGES; ++s) {
    std::memset(d->ss[s], 0, sizeof(d->ss[s]));
    d->ss[s][GFXSAMP_ADDRESSU] = d->ss[s][GFXSAMP_ADDRESSV] = d->ss[s][GFXSAMP_ADDRESSW] = GFXTADDRESS_WRAP;
    d->ss[s][GFXSAMP_MAGFILTER] = d->ss[s][GFXSAMP_MINFILTER] = GFXTEXF_POINT;
    d->ss[s][GFXSAMP_MIPFILTER] = GFXTEXF_NONE;
    d->ss[s][GFXSAMP_MAXANISOTROPY] = 1;
    std::memset(d->tss[s], 0, sizeof(d->tss[s]));
    d->tss[s][GFXTSS_COLOROP] = s == 0 ? GFXTOP_MODULATE : GFXTOP_DISABLE;
    d->tss[s][GFXTSS_COLORARG1] = GFXTA_TEXTURE;
    d->tss[s][GFXTSS_COLORARG2] = GFXTA_CURRENT;
    d->tss[s][GFXTSS_ALPHAOP] = s == 0 ? GFXTOP_SELECTARG1 : GFXTOP_DISABLE;
    d->tss[s][GFXTSS_ALPHAARG1] = GFXTA_TEXTURE;
    d->tss[s][GFXTSS_ALPHAARG2] = GFXTA_CURRENT;
    d->tss[s][GFXTSS_TEXCOORDINDEX] = s;
    d->textures[s] = nullptr;
  }
  gfxMatrixIdentity(&d->world);
  gfxMatrixIdentity(&d->view);
  gfxMatrixIdentity(&d->proj);
  gfxMatrixIdentity(&d->texture0);
  d->viewport = gfxViewport{0, 0, d->bbWidth, d->bbHeight, 0.0f, 1.0f};
  d->scissor = gfxRect{0, 0, (int32_t)d->bbWidth, (int32_t)d->bbHeight};
  d->fvf = 0;
  d->decl = nullptr;
  for (auto& s : d->streams) s = gfxDeviceImpl::Stream{};
  d->indices = nullptr;
  d->effectProgram = 0;
}

void LinearRamp(gfxGammaRamp* r) {
  for (int i = 0; i < 256; ++i) r->red[i] = r->green[i] = r->blue[i] = (uint16_t)(i * 257);
}

}  // namespace

GLuint gfxLinkProgram(const char* vs, const char* fs, std::string* errors, const char* name) {
  auto compile = [&](GLenum kind, const char* src, const char* what) -> GLuint {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[4096] = {};
      glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
      if (errors) *errors += std::string(name ? name : "") + " (" + what + "): " + log;
      glDeleteShader(s);
      return 0;
    }
    return s;
  };
  GLuint v = compile(GL_VERTEX_SHADER, vs, "vertex");
  GLuint f = compile(GL_FRAGMENT_SHADER, fs, "pixel");
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  static const char* names[GFXATTR_COUNT] = {"inPosition", "inNormal", "inColor", "inTexCoord0", "inTexCoord1",
                                             "inTangent", "inBinormal", "inBlendWeight", "inBlendIndices", "inColor1"};
  for (GLuint i = 0; i < GFXATTR_COUNT; ++i) glBindAttribLocation(p, i, names[i]);
  glBindFragDataLocation(p, 0, "rh_FragColor");
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[4096] = {};
    glGetProgramInfoLog(p, sizeof(log) - 1, nullptr, log);
    if (errors) *errors += std::string(name ? name : "") + " (link): " + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

gfxDevice::gfxDevice() : m_impl(new gfxDeviceImpl) {}

gfxDevice::~gfxDevice() {
  gfxDeviceImpl* d = m_impl;
  if (d->context) {
    MakeCurrent();
    DeleteBuffers(d);
    if (d->vao) glDeleteVertexArrays(1, &d->vao);
    if (d->upVbo) glDeleteBuffers(1, &d->upVbo);
    if (d->upIbo) glDeleteBuffers(1, &d->upIbo);
    glDeleteSamplers(GFX_MAX_STAGES, d->samplers);
    if (d->ffProgram) glDeleteProgram(d->ffProgram);
    if (d->presentProgram) glDeleteProgram(d->presentProgram);
    if (d->gammaTex) glDeleteTextures(1, &d->gammaTex);
    SDL_GL_MakeCurrent(d->sdlWindow, nullptr);
    SDL_GL_DeleteContext((SDL_GLContext)d->context);
  }
  if (d->direct) d->direct->Release();
  delete d;
}

GFXRESULT gfxDevice::Create(gfxDirect* direct, uint32_t, uint32_t type, gfxWindowHandle window, uint32_t,
                            gfxPresentParameters* params, gfxDevice** out) {
  if (!out || !params) return GFXERR_INVALIDCALL;
  *out = nullptr;
  gfxWindowHandle win = params->hDeviceWindow ? params->hDeviceWindow : window;
  if (!win || !win->GetSDLWindow() || type != GFXDEVTYPE_HAL) return GFXERR_INVALIDCALL;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GLContext ctx = SDL_GL_CreateContext(win->GetSDLWindow());
  if (!ctx) {
    std::fprintf(stderr, "gfxDevice: no OpenGL 3.3 core context: %s\n", SDL_GetError());
    return GFXERR_NOTAVAILABLE;
  }
  gfxDevice* dev = new gfxDevice;
  gfxDeviceImpl* d = dev->m_impl;
  d->direct = direct;
  if (direct) direct->AddRef();
  d->window = win;
  d->sdlWindow = win->GetSDLWindow();
  d->context = ctx;
  dev->MakeCurrent();
  SDL_GL_SetSwapInterval(params->PresentationInterval == GFXPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);

  GLint maxTex = 4096;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
  d->caps.MaxTextureWidth = d->caps.MaxTextureHeight = (uint32_t)maxTex;
  d->s3tc = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
  if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
      epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &d->maxAnisotropy);
    d->caps.MaxAnisotropy = (uint32_t)d->maxAnisotropy;
    d->caps.RasterCaps |= GFXPRASTERCAPS_ANISOTROPY;
  }

  glGenVertexArrays(1, &d->vao);
  glBindVertexArray(d->vao);
  glGenBuffers(1, &d->upVbo);
  glGenBuffers(1, &d->upIbo);
  glGenSamplers(GFX_MAX_STAGES, d->samplers);
  std::string errors;
  d->ffProgram = gfxLinkProgram(kFixedVS, kFixedFS, &errors, "fixed-function");
  d->presentProgram = gfxLinkProgram(kPresentVS, kPresentFS, &errors, "present");
  if (!d->ffProgram || !d->presentProgram) {
    std::fprintf(stderr, "gfxDevice: built-in programs failed: %s\n", errors.c_str());
    dev->Release();
    return GFXERR_NOTAVAILABLE;
  }
  GLuint p = d->ffProgram;
  d->ff.wvp = glGetUniformLocation(p, "uWVP");
  d->ff.pretransformed = glGetUniformLocation(p, "uPre");
  d->ff.hasColor = glGetUniformLocation(p, "uHasColor");
  d->ff.colorOp = glGetUniformLocation(p, "uColorOp");
  d->ff.colorArg1 = glGetUniformLocation(p, "uColorArg1");
  d->ff.colorArg2 = glGetUniformLocation(p, "uColorArg2");
  d->ff.alphaOp = glGetUniformLocation(p, "uAlphaOp");
  d->ff.alphaArg1 = glGetUniformLocation(p, "uAlphaArg1");
  d->ff.alphaArg2 = glGetUniformLocation(p, "uAlphaArg2");
  d->ff.tfactor = glGetUniformLocation(p, "uTFactor");
  d->ff.texBound = glGetUniformLocation(p, "uTexBound");
  d->ff.sampler = glGetUniformLocation(p, "uTex");
  glUseProgram(d->presentProgram);
  glUniform1i(glGetUniformLocation(d->presentProgram, "uFront"), 0);
  glUniform1i(glGetUniformLocation(d->presentProgram, "uGamma"), 1);
  glUseProgram(0);
  glGenTextures(1, &d->gammaTex);
  LinearRamp(&d->ramp);

  GFXRESULT r = dev->Reset(params);
  if (GFX_FAILED(r)) {
    dev->Release();
    return r;
  }
  *out = dev;
  return GFX_OK;
}

uint32_t gfxDevice::AddRef() { return ++m_impl->refs; }

uint32_t gfxDevice::Release() {
  uint32_t left = --m_impl->refs;
  if (left == 0) delete this;
  return left;
}

void gfxDevice::MakeCurrent() const {
  if (m_impl->context) SDL_GL_MakeCurrent(m_impl->sdlWindow, (SDL_GLContext)m_impl->context);
}

void gfxDevice::TrackResource(gfxResource* r, bool add) {
  gfxDeviceImpl* d = m_impl;
  if (add) {
    d->resources.insert(r);
    if (r->GetPool() == GFXPOOL_DEFAULT) ++d->defaultPoolCount;
    return;
  }
  if (d->resources.erase(r) && r->GetPool() == GFXPOOL_DEFAULT) --d->defaultPoolCount;
  // A released object must not stay bound.
  for (auto& t : d->textures)
    if ((gfxResource*)t == r) t = nullptr;
  for (auto& s : d->streams)
    if ((gfxResource*)s.buffer == r) s.buffer = nullptr;
  if ((gfxResource*)d->indices == r) d->indices = nullptr;
  if ((gfxResource*)d->decl == r) d->decl = nullptr;
}

void gfxDevice::BindEffectProgram(uint32_t program) { m_impl->effectProgram = program; }

GFXRESULT gfxDevice::TestCooperativeLevel() { return m_impl->lost ? GFXERR_DEVICENOTRESET : GFX_OK; }

GFXRESULT gfxDevice::Reset(gfxPresentParameters* params) {
  gfxDeviceImpl* d = m_impl;
  if (!params) return GFXERR_INVALIDCALL;
  if (d->defaultPoolCount > 0) return GFXERR_INVALIDCALL;
  if (d->resetFailures > 0) {
    --d->resetFailures;
    d->lost = true;
    return GFXERR_DEVICELOST;
  }
  MakeCurrent();
  gfxRect client;
  d->window->GetClientRect(&client);
  if (params->BackBufferWidth == 0) params->BackBufferWidth = (uint32_t)std::max(1, client.right);
  if (params->BackBufferHeight == 0) params->BackBufferHeight = (uint32_t)std::max(1, client.bottom);
  if (params->BackBufferFormat == GFXFMT_UNKNOWN) params->BackBufferFormat = GFXFMT_X8R8G8B8;
  if (params->BackBufferWidth > d->caps.MaxTextureWidth || params->BackBufferHeight > d->caps.MaxTextureHeight)
    return GFXERR_INVALIDCALL;
  d->pp = *params;
  if (!MakeBuffers(d, params->BackBufferWidth, params->BackBufferHeight)) return GFXERR_NOTAVAILABLE;
  DefaultStates(d);
  d->lost = false;
  d->inScene = false;
  return GFX_OK;
}

GFXRESULT gfxDevice::GetDeviceCaps(gfxCaps* caps) const {
  if (!caps) return GFXERR_INVALIDCALL;
  *caps = m_impl->caps;
  return GFX_OK;
}

GFXRESULT gfxDevice::GetBackBufferDesc(gfxSurfaceDesc* desc) const {
  if (!desc) return GFXERR_INVALIDCALL;
  desc->Format = m_impl->pp.BackBufferFormat;
  desc->Usage = GFXUSAGE_RENDERTARGET;
  desc->Pool = GFXPOOL_DEFAULT;
  desc->Width = m_impl->bbWidth;
  desc->Height = m_impl->bbHeight;
  return GFX_OK;
}

uint32_t gfxDevice::GetAvailableTextureMem() const {
  const uint32_t total = 512u << 20;
  return m_impl->textureMemory >= total ? 0 : total - m_impl->textureMemory;
}

const gfxPresentParameters& gfxDevice::GetPresentParameters() const { return m_impl->pp; }

GFXRESULT gfxDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                   uint32_t format, uint32_t pool, gfxTexture** out) {
  if (!out) return GFXERR_INVALIDCALL;
  *out = nullptr;
  if (width == 0 || height == 0 || width > m_impl->caps.MaxTextureWidth || height > m_impl->caps.MaxTextureHeight)
    return GFXERR_INVALIDCALL;
  if (gfxFormatBytesPerPixel(format) == 0 && !gfxFormatIsCompressed(format)) return GFXERR_INVALIDCALL;
  *out = new gfxTexture(this, width, height, levels, usage, format, pool);
  return GFX_OK;
}

GFXRESULT gfxDevice::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format,
                                       uint32_t pool, gfxCubeTexture** out) {
  if (!out) return GFXERR_INVALIDCALL;
  *out = nullptr;
  if (edge == 0 || edge > m_impl->caps.MaxTextureWidth) return GFXERR_INVALIDCALL;
  if (gfxFormatBytesPerPixel(format) == 0 && !gfxFormatIsCompressed(format)) return GFXERR_INVALIDCALL;
  *out = new gfxCubeTexture(this, edge, levels, usage, format, pool);
  return GFX_OK;
}

GFXRESULT gfxDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                        gfxVertexBuffer** out) {
  if (!out) return GFXERR_INVALIDCALL;
  *out = nullptr;
  if (length == 0) return GFXERR_INVALIDCALL;
  *out = new gfxVertexBuffer(this, length, usage, fvf, pool);
  return GFX_OK;
}

GFXRESULT gfxDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                       gfxIndexBuffer** out) {
  if (!out) return GFXERR_INVALIDCALL;
  *out = nullptr;
  if (length == 0 || (format != GFXFMT_INDEX16 && format != GFXFMT_INDEX32)) return GFXERR_INVALIDCALL;
  *out = new gfxIndexBuffer(this, length, usage, format, pool);
  return GFX_OK;
}

GFXRESULT gfxDevice::CreateVertexDeclaration(const gfxVertexElement* elements, gfxVertexDeclaration** out) {
  if (!out || !elements) return GFXERR_INVALIDCALL;
  *out = nullptr;
  for (const gfxVertexElement* e = elements; e->Stream != 0xFF; ++e)
    if (e->Stream >= GFX_MAX_STREAMS || e->Type > GFXDECLTYPE_UBYTE4N) return GFXERR_INVALIDCALL;
  *out = new gfxVertexDeclaration(this, elements);
  return GFX_OK;
}

GFXRESULT gfxDevice::BeginScene() {
  if (m_impl->inScene) return GFXERR_INVALIDCALL;
  m_impl->inScene = true;
  return GFX_OK;
}

GFXRESULT gfxDevice::EndScene() {
  if (!m_impl->inScene) return GFXERR_INVALIDCALL;
  m_impl->inScene = false;
  return GFX_OK;
}

GFXRESULT gfxDevice::Clear(uint32_t count, const gfxRect* rects, uint32_t flags, uint32_t color, float z,
                           uint32_t stencil) {
  gfxDeviceImpl* d = m_impl;
  if (flags == 0 || (count && !rects)) return GFXERR_INVALIDCALL;
  MakeCurrent();
  glBindFramebuffer(GL_FRAMEBUFFER, d->backFbo);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glClearColor(((color >> 16) & 255) / 255.0f, ((color >> 8) & 255) / 255.0f, (color & 255) / 255.0f,
               ((color >> 24) & 255) / 255.0f);
  glClearDepth(z);
  glClearStencil((GLint)stencil);
  GLbitfield mask = ((flags & GFXCLEAR_TARGET) ? GL_COLOR_BUFFER_BIT : 0) |
                    ((flags & GFXCLEAR_ZBUFFER) ? GL_DEPTH_BUFFER_BIT : 0) |
                    ((flags & GFXCLEAR_STENCIL) ? GL_STENCIL_BUFFER_BIT : 0);
  // The clear covers the viewport, and the scissor rectangle when its test is on.
  gfxRect area{(int32_t)d->viewport.X, (int32_t)d->viewport.Y, (int32_t)(d->viewport.X + d->viewport.Width),
               (int32_t)(d->viewport.Y + d->viewport.Height)};
  if (d->rs[GFXRS_SCISSORTESTENABLE]) {
    area.left = std::max(area.left, d->scissor.left);
    area.top = std::max(area.top, d->scissor.top);
    area.right = std::min(area.right, d->scissor.right);
    area.bottom = std::min(area.bottom, d->scissor.bottom);
  }
  glEnable(GL_SCISSOR_TEST);
  auto clearRect = [&](const gfxRect& r) {
    gfxRect c{std::max(r.left, area.left), std::max(r.top, area.top), std::min(r.right, area.right),
              std::min(r.bottom, area.bottom)};
    if (c.right <= c.left || c.bottom <= c.top) return;
    glScissor(c.left, c.top, c.right - c.left, c.bottom - c.top);
    glClear(mask);
  };
  if (count == 0)
    clearRect(area);
  else
    for (uint32_t i = 0; i < count; ++i) clearRect(rects[i]);
  return GFX_OK;
}

GFXRESULT gfxDevice::Present(const gfxRect* source, const gfxRect*) {
  gfxDeviceImpl* d = m_impl;
  if (d->lost) return GFXERR_DEVICELOST;
  MakeCurrent();
  gfxRect src{0, 0, (int32_t)d->bbWidth, (int32_t)d->bbHeight};
  if (source) src = *source;
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, d->backFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d->frontFbo);
  glBlitFramebuffer(src.left, src.top, src.right, src.bottom, 0, 0, (GLint)d->bbWidth, (GLint)d->bbHeight,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  d->presentedOnce = true;

  if (d->rampDirty) {
    uint16_t texels[256 * 3];
    for (int i = 0; i < 256; ++i) {
      texels[i * 3] = d->ramp.red[i];
      texels[i * 3 + 1] = d->ramp.green[i];
      texels[i * 3 + 2] = d->ramp.blue[i];
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, d->gammaTex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB16, 256, 1, 0, GL_RGB, GL_UNSIGNED_SHORT, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    d->rampDirty = false;
  }
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(d->sdlWindow, &dw, &dh);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, dw, dh);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glUseProgram(d->presentProgram);
  glBindVertexArray(d->vao);
  for (GLuint i = 0; i < GFXATTR_COUNT; ++i) glDisableVertexAttribArray(i);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, 0);
  glBindSampler(1, 0);
  glBindTexture(GL_TEXTURE_2D, d->frontColor);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, d->gammaTex);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  SDL_GL_SwapWindow(d->sdlWindow);
  return GFX_OK;
}

static GFXRESULT ReadColour(gfxDeviceImpl* d, GLuint fbo, uint32_t* pixels, uint32_t capacity, uint32_t* w,
                            uint32_t* h) {
  if (w) *w = d->bbWidth;
  if (h) *h = d->bbHeight;
  if (!pixels || capacity < d->bbWidth * d->bbHeight) return GFXERR_INVALIDCALL;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, (GLsizei)d->bbWidth, (GLsizei)d->bbHeight, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
  return GFX_OK;
}

GFXRESULT gfxDevice::GetFrontBufferData(uint32_t* pixels, uint32_t capacity, uint32_t* w, uint32_t* h) {
  MakeCurrent();
  return ReadColour(m_impl, m_impl->frontFbo, pixels, capacity, w, h);
}

GFXRESULT gfxDevice::GetBackBufferData(uint32_t* pixels, uint32_t capacity, uint32_t* w, uint32_t* h) {
  MakeCurrent();
  return ReadColour(m_impl, m_impl->backFbo, pixels, capacity, w, h);
}

void gfxDevice::SetGammaRamp(uint32_t, uint32_t, const gfxGammaRamp* ramp) {
  if (!ramp) return;
  m_impl->ramp = *ramp;
  m_impl->rampDirty = true;
}

void gfxDevice::GetGammaRamp(uint32_t, gfxGammaRamp* ramp) const {
  if (ramp) *ramp = m_impl->ramp;
}

GFXRESULT gfxDevice::SetRenderState(uint32_t state, uint32_t value) {
  if (state >= GFXRS_MAX) return GFXERR_INVALIDCALL;
  m_impl->rs[state] = value;
  return GFX_OK;
}

GFXRESULT gfxDevice::GetRenderState(uint32_t state, uint32_t* value) const {
  if (state >= GFXRS_MAX || !value) return GFXERR_INVALIDCALL;
  *value = m_impl->rs[state];
  return GFX_OK;
}

GFXRESULT gfxDevice::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) {
  if (sampler >= GFX_MAX_STAGES || type >= GFXSAMP_MAX) return GFXERR_INVALIDCALL;
  m_impl->ss[sampler][type] = value;
  return GFX_OK;
}

GFXRESULT gfxDevice::GetSamplerState(uint32_t sampler, uint32_t type, uint32_t* value) const {
  if (sampler >= GFX_MAX_STAGES || type >= GFXSAMP_MAX || !value) return GFXERR_INVALIDCALL;
  *value = m_impl->ss[sampler][type];
  return GFX_OK;
}

GFXRESULT gfxDevice::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
  if (stage >= GFX_MAX_STAGES || type >= GFXTSS_MAX) return GFXERR_INVALIDCALL;
  m_impl->tss[stage][type] = value;
  return GFX_OK;
}

GFXRESULT gfxDevice::GetTextureStageState(uint32_t stage, uint32_t type, uint32_t* value) const {
  if (stage >= GFX_MAX_STAGES || type >= GFXTSS_MAX || !value) return GFXERR_INVALIDCALL;
  *value = m_impl->tss[stage][type];
  return GFX_OK;
}

GFXRESULT gfxDevice::SetTexture(uint32_t stage, gfxBaseTexture* texture) {
  if (stage >= GFX_MAX_STAGES) return GFXERR_INVALIDCALL;
  m_impl->textures[stage] = texture;
  return GFX_OK;
}

gfxBaseTexture* gfxDevice::GetTexture(uint32_t stage) const {
  return stage < GFX_MAX_STAGES ? m_impl->textures[stage] : nullptr;
}

GFXRESULT gfxDevice::SetTransform(uint32_t state, const gfxMatrix* m) {
  if (!m) return GFXERR_INVALIDCALL;
  switch (state) {
    case GFXTS_WORLD: m_impl->world = *m; return GFX_OK;
    case GFXTS_VIEW: m_impl->view = *m; return GFX_OK;
    case GFXTS_PROJECTION: m_impl->proj = *m; return GFX_OK;
    case GFXTS_TEXTURE0: m_impl->texture0 = *m; return GFX_OK;
    default: return GFXERR_INVALIDCALL;
  }
}

GFXRESULT gfxDevice::GetTransform(uint32_t state, gfxMatrix* m) const {
  if (!m) return GFXERR_INVALIDCALL;
  switch (state) {
    case GFXTS_WORLD: *m = m_impl->world; return GFX_OK;
    case GFXTS_VIEW: *m = m_impl->view; return GFX_OK;
    case GFXTS_PROJECTION: *m = m_impl->proj; return GFX_OK;
    case GFXTS_TEXTURE0: *m = m_impl->texture0; return GFX_OK;
    default: return GFXERR_INVALIDCALL;
  }
}

GFXRESULT gfxDevice::SetViewport(const gfxViewport* vp) {
  if (!vp || vp->Width == 0 || vp->Height == 0 || vp->X + vp->Width > m_impl->bbWidth ||
      vp->Y + vp->Height > m_impl->bbHeight)
    return GFXERR_INVALIDCALL;
  m_impl->viewport = *vp;
  return GFX_OK;
}

GFXRESULT gfxDevice::GetViewport(gfxViewport* vp) const {
  if (!vp) return GFXERR_INVALIDCALL;
  *vp = m_impl->viewport;
  return GFX_OK;
}

GFXRESULT gfxDevice::SetScissorRect(const gfxRect* r) {
  if (!r || r->left > r->right || r->top > r->bottom) return GFXERR_INVALIDCALL;
  m_impl->scissor = *r;
  return GFX_OK;
}

GFXRESULT gfxDevice::GetScissorRect(gfxRect* r) const {
  if (!r) return GFXERR_INVALIDCALL;
  *r = m_impl->scissor;
  return GFX_OK;
}

GFXRESULT gfxDevice::SetFVF(uint32_t fvf) {
  m_impl->fvf = fvf;
  m_impl->decl = nullptr;
  return GFX_OK;
}

GFXRESULT gfxDevice::GetFVF(uint32_t* fvf) const {
  if (!fvf) return GFXERR_INVALIDCALL;
  *fvf = m_impl->decl ? 0 : m_impl->fvf;
  return GFX_OK;
}

GFXRESULT gfxDevice::SetVertexDeclaration(gfxVertexDeclaration* decl) {
  m_impl->decl = decl;
  if (decl) m_impl->fvf = 0;
  return GFX_OK;
}

GFXRESULT gfxDevice::SetStreamSource(uint32_t stream, gfxVertexBuffer* buffer, uint32_t offset, uint32_t stride) {
  if (stream >= GFX_MAX_STREAMS) return GFXERR_INVALIDCALL;
  m_impl->streams[stream] = gfxDeviceImpl::Stream{buffer, offset, stride};
  return GFX_OK;
}

GFXRESULT gfxDevice::SetIndices(gfxIndexBuffer* buffer) {
  m_impl->indices = buffer;
  return GFX_OK;
}

GFXRESULT gfxDevice::SetVertexShader(const void* none) {
  if (none) return GFXERR_INVALIDCALL;
  m_impl->effectProgram = 0;
  return GFX_OK;
}

GFXRESULT gfxDevice::SetPixelShader(const void* none) {
  if (none) return GFXERR_INVALIDCALL;
  m_impl->effectProgram = 0;
  return GFX_OK;
}

namespace {

// Applies every state to GL and binds the vertex layout; upStream, when given,
// is the GL buffer holding stream 0 for a draw from caller memory.
GFXRESULT PrepareDraw(gfxDevice* dev, GLuint upStream, uint32_t upStride) {
  gfxDeviceImpl* d = dev->Impl();
  if (d->lost) return GFXERR_DEVICELOST;
  dev->MakeCurrent();
  glBindFramebuffer(GL_FRAMEBUFFER, d->backFbo);
  glBindVertexArray(d->vao);
  const uint32_t* rs = d->rs;

  glViewport((GLint)d->viewport.X, (GLint)d->viewport.Y, (GLsizei)d->viewport.Width, (GLsizei)d->viewport.Height);
  glDepthRange(d->viewport.MinZ, d->viewport.MaxZ);
  if (rs[GFXRS_ZENABLE]) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GLCompare(rs[GFXRS_ZFUNC]));
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(rs[GFXRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
  if (rs[GFXRS_ALPHABLENDENABLE]) {
    glEnable(GL_BLEND);
    bool sep = rs[GFXRS_SEPARATEALPHABLENDENABLE] != 0;
    glBlendFuncSeparate(GLBlend(rs[GFXRS_SRCBLEND]), GLBlend(rs[GFXRS_DESTBLEND]),
                        GLBlend(sep ? rs[GFXRS_SRCBLENDALPHA] : rs[GFXRS_SRCBLEND]),
                        GLBlend(sep ? rs[GFXRS_DESTBLENDALPHA] : rs[GFXRS_DESTBLEND]));
    glBlendEquationSeparate(GLBlendOp(rs[GFXRS_BLENDOP]), GLBlendOp(sep ? rs[GFXRS_BLENDOPALPHA] : rs[GFXRS_BLENDOP]));
  } else {
    glDisable(GL_BLEND);
  }
  // Screen rows run downwards, so a triangle clockwise on screen is counter-clockwise to GL.
  glFrontFace(GL_CCW);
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
    glStencilFunc(GLCompare(rs[GFXRS_STENCILFUNC]), (GLint)rs[GFXRS_STENCILREF], rs[GFXRS_STENCILMASK]);
    glStencilOp(GLStencilOp(rs[GFXRS_STENCILFAIL]), GLStencilOp(rs[GFXRS_STENCILZFAIL]),
                GLStencilOp(rs[GFXRS_STENCILPASS]));
    glStencilMask(rs[GFXRS_STENCILWRITEMASK]);
  } else {
    glDisable(GL_STENCIL_TEST);
  }
  uint32_t cw = rs[GFXRS_COLORWRITEENABLE];
  glColorMask((cw & 1) != 0, (cw & 2) != 0, (cw & 4) != 0, (cw & 8) != 0);
  if (rs[GFXRS_SCISSORTESTENABLE]) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(d->scissor.left, d->scissor.top, d->scissor.right - d->scissor.left, d->scissor.bottom - d->scissor.top);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  float bias, slope;
  std::memcpy(&bias, &rs[GFXRS_DEPTHBIAS], 4);
  std::memcpy(&slope, &rs[GFXRS_SLOPESCALEDEPTHBIAS], 4);
  if (bias != 0.0f || slope != 0.0f) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(slope, bias * 16777216.0f);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  // Vertex layout.
  std::vector<gfxVertexElement> fromFvf;
  const std::vector<gfxVertexElement>* elements = nullptr;
  if (d->decl) {
    elements = &d->decl->Elements();
  } else {
    fromFvf = gfxVertexDeclaration::ElementsFromFVF(d->fvf);
    elements = &fromFvf;
  }
  if (elements->empty()) return GFXERR_INVALIDCALL;
  for (GLuint i = 0; i < GFXATTR_COUNT; ++i) glDisableVertexAttribArray(i);
  glVertexAttrib4f(GFXATTR_COLOR0, 1, 1, 1, 1);
  glVertexAttrib4f(GFXATTR_COLOR1, 0, 0, 0, 0);
  bool pre = false, hasColor = false;
  for (const gfxVertexElement& e : *elements) {
    GLuint loc = AttribLocation(e.Usage, e.UsageIndex);
    if (loc == 0xFFFF) continue;
    if (e.Usage == GFXDECLUSAGE_POSITIONT) pre = true;
    if (loc == GFXATTR_COLOR0) hasColor = true;
    GLuint buffer;
    uint32_t stride, base;
    if (upStream && e.Stream == 0) {
      buffer = upStream;
      stride = upStride;
      base = 0;
    } else {
      const gfxDeviceImpl::Stream& s = d->streams[e.Stream];
      if (!s.buffer) return GFXERR_INVALIDCALL;
      buffer = s.buffer->GLName();
      stride = s.stride;
      base = s.offset;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const void* off = (const void*)(uintptr_t)(base + e.Offset);
    switch (e.Type) {
      case GFXDECLTYPE_FLOAT1:
      case GFXDECLTYPE_FLOAT2:
      case GFXDECLTYPE_FLOAT3:
      case GFXDECLTYPE_FLOAT4: glVertexAttribPointer(loc, e.Type + 1, GL_FLOAT, GL_FALSE, (GLsizei)stride, off); break;
      case GFXDECLTYPE_COLOR: glVertexAttribPointer(loc, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, (GLsizei)stride, off); break;
      case GFXDECLTYPE_UBYTE4: glVertexAttribPointer(loc, 4, GL_UNSIGNED_BYTE, GL_FALSE, (GLsizei)stride, off); break;
      case GFXDECLTYPE_UBYTE4N: glVertexAttribPointer(loc, 4, GL_UNSIGNED_BYTE, GL_TRUE, (GLsizei)stride, off); break;
      case GFXDECLTYPE_SHORT2: glVertexAttribPointer(loc, 2, GL_SHORT, GL_FALSE, (GLsizei)stride, off); break;
      case GFXDECLTYPE_SHORT4: glVertexAttribPointer(loc, 4, GL_SHORT, GL_FALSE, (GLsizei)stride, off); break;
      default: continue;
    }
    glEnableVertexAttribArray(loc);
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  // Textures and their sampler states.
  for (uint32_t s = 0; s < GFX_MAX_STAGES; ++s) {
    glActiveTexture(GL_TEXTURE0 + s);
    gfxBaseTexture* t = d->textures[s];
    glBindTexture(GL_TEXTURE_2D, t && !t->IsCube() ? t->GLName() : 0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, t && t->IsCube() ? t->GLName() : 0);
    if (!t) continue;
    const uint32_t* ss = d->ss[s];
    GLuint sm = d->samplers[s];
    bool mipped = t->GetLevelCount() > 1;
    uint32_t minf = ss[GFXSAMP_MINFILTER], mip = mipped ? ss[GFXSAMP_MIPFILTER] : GFXTEXF_NONE;
    bool linMin = minf != GFXTEXF_POINT && minf != GFXTEXF_NONE;
    GLenum glMin = mip == GFXTEXF_NONE    ? (linMin ? GL_LINEAR : GL_NEAREST)
                   : mip == GFXTEXF_POINT ? (linMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST)
                                          : (linMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR);
    glSamplerParameteri(sm, GL_TEXTURE_MIN_FILTER, (GLint)glMin);
    glSamplerParameteri(sm, GL_TEXTURE_MAG_FILTER, ss[GFXSAMP_MAGFILTER] == GFXTEXF_POINT ? GL_NEAREST : GL_LINEAR);
    glSamplerParameteri(sm, GL_TEXTURE_WRAP_S, (GLint)GLAddress(ss[GFXSAMP_ADDRESSU]));
    glSamplerParameteri(sm, GL_TEXTURE_WRAP_T, (GLint)GLAddress(ss[GFXSAMP_ADDRESSV]));
    glSamplerParameteri(sm, GL_TEXTURE_WRAP_R, (GLint)GLAddress(ss[GFXSAMP_ADDRESSW]));
    uint32_t bc = ss[GFXSAMP_BORDERCOLOR];
    float border[4] = {((bc >> 16) & 255) / 255.0f, ((bc >> 8) & 255) / 255.0f, (bc & 255) / 255.0f, (bc >> 24) / 255.0f};
    glSamplerParameterfv(sm, GL_TEXTURE_BORDER_COLOR, border);
    if (d->caps.RasterCaps & GFXPRASTERCAPS_ANISOTROPY) {
      float a = minf == GFXTEXF_ANISOTROPIC ? (float)std::max(1u, ss[GFXSAMP_MAXANISOTROPY]) : 1.0f;
      glSamplerParameterf(sm, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(a, d->maxAnisotropy));
    }
    glBindSampler(s, sm);
  }
  glActiveTexture(GL_TEXTURE0);

  // Program.
  GLuint program = d->effectProgram ? d->effectProgram : d->ffProgram;
  glUseProgram(program);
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
  glUniform4f(info.pixelFix, 1.0f / (float)d->viewport.Width, 1.0f / (float)d->viewport.Height, pre ? 1.0f : 0.0f, 0.0f);
  glUniform4f(info.viewportRect, (float)d->viewport.X, (float)d->viewport.Y, (float)d->viewport.Width,
              (float)d->viewport.Height);
  glUniform2i(info.alphaTest, rs[GFXRS_ALPHATESTENABLE] ? 1 : 0, (GLint)rs[GFXRS_ALPHAFUNC]);
  glUniform1f(info.alphaRef, (float)(rs[GFXRS_ALPHAREF] & 255));
  if (program == d->ffProgram) {
    gfxMatrix wv, wvp;
    gfxMatrixMultiply(&wv, &d->world, &d->view);
    gfxMatrixMultiply(&wvp, &wv, &d->proj);
    glUniformMatrix4fv(d->ff.wvp, 1, GL_TRUE, &wvp.m[0][0]);
    glUniform1i(d->ff.pretransformed, pre ? 1 : 0);
    glUniform1i(d->ff.hasColor, hasColor ? 1 : 0);
    const uint32_t* t = d->tss[0];
    glUniform1i(d->ff.colorOp, (GLint)t[GFXTSS_COLOROP]);
    glUniform1i(d->ff.colorArg1, (GLint)t[GFXTSS_COLORARG1]);
    glUniform1i(d->ff.colorArg2, (GLint)t[GFXTSS_COLORARG2]);
    glUniform1i(d->ff.alphaOp, (GLint)t[GFXTSS_ALPHAOP]);
    glUniform1i(d->ff.alphaArg1, (GLint)t[GFXTSS_ALPHAARG1]);
    glUniform1i(d->ff.alphaArg2, (GLint)t[GFXTSS_ALPHAARG2]);
    uint32_t tf = rs[GFXRS_TEXTUREFACTOR];
    glUniform4f(d->ff.tfactor, ((tf >> 16) & 255) / 255.0f, ((tf >> 8) & 255) / 255.0f, (tf & 255) / 255.0f,
                (tf >> 24) / 255.0f);
    glUniform1i(d->ff.texBound, d->textures[0] && !d->textures[0]->IsCube() ? 1 : 0);
    glUniform1i(d->ff.sampler, 0);
  }
  return GFX_OK;
}

}  // namespace

GFXRESULT gfxDevice::DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) {
  GLenum mode = GLPrimitive(type);
  if (!mode) return GFXERR_INVALIDCALL;
  if (primitiveCount == 0) return GFX_OK;
  GFXRESULT r = PrepareDraw(this, 0, 0);
  if (GFX_FAILED(r)) return r;
  glDrawArrays(mode, (GLint)startVertex, (GLsizei)gfxPrimitiveVertexCount(type, primitiveCount));
  ++m_impl->drawCalls;
  return GFX_OK;
}

GFXRESULT gfxDevice::DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t, uint32_t, uint32_t startIndex,
                                          uint32_t primitiveCount) {
  GLenum mode = GLPrimitive(type);
  if (!mode || !m_impl->indices) return GFXERR_INVALIDCALL;
  if (primitiveCount == 0) return GFX_OK;
  uint32_t count = gfxPrimitiveVertexCount(type, primitiveCount);
  uint32_t isize = m_impl->indices->GetFormat() == GFXFMT_INDEX32 ? 4 : 2;
  if ((uint64_t)(startIndex + count) * isize > m_impl->indices->GetSize()) return GFXERR_INVALIDCALL;
  GFXRESULT r = PrepareDraw(this, 0, 0);
  if (GFX_FAILED(r)) return r;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_impl->indices->GLName());
  glDrawElementsBaseVertex(mode, (GLsizei)count, isize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                           (const void*)(uintptr_t)(startIndex * isize), baseVertex);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  ++m_impl->drawCalls;
  return GFX_OK;
}

GFXRESULT gfxDevice::DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
  GLenum mode = GLPrimitive(type);
  if (!mode || !vertices || stride == 0) return GFXERR_INVALIDCALL;
  if (primitiveCount == 0) return GFX_OK;
  uint32_t count = gfxPrimitiveVertexCount(type, primitiveCount);
  MakeCurrent();
  glBindBuffer(GL_ARRAY_BUFFER, m_impl->upVbo);
  glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)count * stride, vertices, GL_STREAM_DRAW);
  GFXRESULT r = PrepareDraw(this, m_impl->upVbo, stride);
  if (GFX_SUCCEEDED(r)) {
    glDrawArrays(mode, 0, (GLsizei)count);
    ++m_impl->drawCalls;
  }
  m_impl->streams[0] = gfxDeviceImpl::Stream{};
  return r;
}

GFXRESULT gfxDevice::DrawIndexedPrimitiveUP(uint32_t type, uint32_t minIndex, uint32_t numVertices,
                                            uint32_t primitiveCount, const void* indices, uint32_t indexFormat,
                                            const void* vertices, uint32_t stride) {
  GLenum mode = GLPrimitive(type);
  if (!mode || !vertices || !indices || stride == 0) return GFXERR_INVALIDCALL;
  if (primitiveCount == 0) return GFX_OK;
  uint32_t count = gfxPrimitiveVertexCount(type, primitiveCount);
  uint32_t isize = indexFormat == GFXFMT_INDEX32 ? 4 : 2;
  MakeCurrent();
  glBindBuffer(GL_ARRAY_BUFFER, m_impl->upVbo);
  glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(minIndex + numVertices) * stride, vertices, GL_STREAM_DRAW);
  GFXRESULT r = PrepareDraw(this, m_impl->upVbo, stride);
  if (GFX_SUCCEEDED(r)) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_impl->upIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)count * isize, indices, GL_STREAM_DRAW);
    glDrawElements(mode, (GLsizei)count, isize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    ++m_impl->drawCalls;
  }
  m_impl->streams[0] = gfxDeviceImpl::Stream{};
  m_impl->indices = nullptr;
  return r;
}

void gfxDevice::SimulateDeviceLost() { m_impl->lost = true; }
void gfxDevice::SimulateResetFailures(uint32_t n) { m_impl->resetFailures = n; }
void gfxDevice::OverrideCaps(const gfxCaps& caps) { m_impl->caps = caps; }
uint32_t gfxDevice::GetDrawCallCount() const { return m_impl->drawCalls; }
