#pragma once
// Internal state of a gfxDevice, shared by the layer's own source files only.
#include <epoxy/gl.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/gfx/gfxFixedFunction.h"
#include "platform/gfx/gfxTypes.h"

struct SDL_Window;
class gfxDirect;
class gfxResource;
class gfxBaseTexture;
class gfxVertexBuffer;
class gfxIndexBuffer;
class gfxVertexDeclaration;
class gfxSurface;
class gfxEffect;

// Attribute locations shared by the fixed-function programs and every effect.
enum : GLuint {
  GFXATTR_POSITION = 0,
  GFXATTR_NORMAL = 1,
  GFXATTR_COLOR0 = 2,
  GFXATTR_TEXCOORD0 = 3,
  GFXATTR_TEXCOORD1 = 4,
  GFXATTR_TANGENT = 5,
  GFXATTR_BINORMAL = 6,
  GFXATTR_BLENDWEIGHT = 7,
  GFXATTR_BLENDINDICES = 8,
  GFXATTR_COLOR1 = 9,
  GFXATTR_COUNT = 10,
};

constexpr uint32_t GFX_MAX_STAGES = 8;
constexpr uint32_t GFX_MAX_STREAMS = 4;

struct gfxProgramInfo {
  GLint pixelFix = -1;      // vec4: (1 / viewport width, 1 / viewport height, pretransformed, 0)
  GLint viewportRect = -1;  // vec4: viewport x, y, width, height (pre-transformed vertices)
  GLint alphaTest = -1;     // ivec2: enabled, compare function
  GLint alphaRef = -1;      // float
};

struct gfxDeviceImpl {
  uint32_t refs = 1;
  gfxDirect* direct = nullptr;
  gfxWindowHandle window = nullptr;
  SDL_Window* sdlWindow = nullptr;
  void* context = nullptr;
  gfxPresentParameters pp;
  gfxCaps caps;
  bool s3tc = false;
  float maxAnisotropy = 1.0f;

  // Back buffer (drawn into, top row first) and the copy of the last presented frame.
  // Multisampled, drawing goes into msColor (and a depth of as many samples)
  // and is resolved into backColor, behind resolveFbo, before it is read.
  GLuint backFbo = 0, backColor = 0, backDepth = 0;
  GLuint msColor = 0, resolveFbo = 0;
  // Single-sampled depth for texture targets set without a depth surface
  // while the back buffer's own depth is multisampled or the window's.
  GLuint plainDepth = 0;
  uint32_t plainDepthWidth = 0, plainDepthHeight = 0;
  uint32_t samples = 0;
  // The counts from 2 to 16 the driver stores for the back buffer.
  std::vector<uint32_t> sampleCounts;
  GLuint frontFbo = 0, frontColor = 0;
  // The buffers above wait to be made until a frame draws or reads them
  // (drawing into the window needs none of them).
  bool buffersPending = false;
  uint32_t bbWidth = 0, bbHeight = 0;
  // Render target and depth surface set by the caller (none: the back buffer's own).
  gfxSurface* renderTarget = nullptr;
  gfxSurface* depthSurface = nullptr;
  GLuint targetFbo = 0;
  bool targetDirty = true;
  // Drawing the back buffer straight into the window's own saves the
  // present's full-screen copy, which a software rasteriser shades like any
  // layer. The window's rows run upwards: its viewport and scissor
  // rectangles are turned over on its height, and the clip origin at the
  // upper left turns the primitives with them, so that they are rasterised
  // exactly as in a texture. Only where the driver has that clip control,
  // the window has a depth and stencil of its own, its swaps keep the back
  // buffer's pixels (the frame just presented stays readable until the next
  // is drawn), the back buffer is single-sampled and of the window's size,
  // and the ramp changes nothing; the mode changes only at a present or a
  // reset.
  bool windowCapable = false;
  bool clipUpperLeft = false;  // the clip origin now set
  bool windowDraw = false;
  bool partialPresent = false;  // the last present showed a part of the back buffer
  // Where the last presented frame can be read: the front copy, the window's
  // back buffer (until drawing goes into it again), or nowhere.
  enum FrontAt : uint8_t { FRONT_COPY, FRONT_WINDOW, FRONT_LOST } frontAt = FRONT_COPY;

  uint32_t rs[GFXRS_MAX] = {};
  uint32_t ss[GFX_MAX_STAGES][GFXSAMP_MAX] = {};
  uint32_t tss[GFX_MAX_STAGES][GFXTSS_MAX] = {};
  gfxBaseTexture* textures[GFX_MAX_STAGES] = {};
  gfxMatrix world{}, view{}, proj{}, texture0{};
  gfxViewport viewport;
  gfxRect scissor;
  uint32_t fvf = 0;
  gfxVertexDeclaration* decl = nullptr;
  struct Stream {
    gfxVertexBuffer* buffer = nullptr;
    uint32_t offset = 0, stride = 0;
  } streams[GFX_MAX_STREAMS];
  gfxIndexBuffer* indices = nullptr;
  GLuint effectProgram = 0;
  bool effectAlphaTested = false;    // the bound effect program has the alpha test's discard
  gfxEffect* effectOwner = nullptr;  // whose pass the bound effect program is

  GLuint vao = 0, upVbo = 0, upIbo = 0;
  GLuint samplers[GFX_MAX_STAGES] = {};
  gfxFixedFunction ff;
  GLuint presentProgram = 0, gammaTex = 0;
  std::map<GLuint, gfxProgramInfo> programInfo;

  bool lost = false;
  uint32_t resetFailures = 0;
  bool inScene = false;
  std::set<gfxResource*> resources;
  uint32_t defaultPoolCount = 0;
  gfxGammaRamp ramp{};
  bool rampDirty = true;
  bool rampLinear = true;  // the ramp changes nothing: Present copies without the ramp's pass
  uint32_t drawCalls = 0;
  uint32_t alphaTestedDraws = 0;  // of them, drawn by a program that discards by the alpha test
  size_t textureMemory = 0;       // bytes of the live textures
};

// GL format triple of a texture format; false when the layer converts it itself.
struct gfxGLFormat {
  GLint internal;
  GLenum format, type;
  GLint swizzle[4];
  bool compressed;
};
bool gfxGetGLFormat(uint32_t format, bool s3tc, gfxGLFormat* out);
// Decodes one level of a 16-bit or block-compressed format into 32-bit
// RGBA bytes (r, g, b, a order).
void gfxConvertToRGBA(uint32_t format, const uint8_t* src, uint32_t w, uint32_t h, uint8_t* dst);
// The least alpha a level of w x h texels in that format holds, as GL reads
// it (0 for a format whose alpha is not known).
uint8_t gfxMinAlpha(uint32_t format, const uint8_t* src, uint32_t w, uint32_t h);
// Compiles one stage; 0 with the log (labelled with the name and the stage) in errors on failure.
GLuint gfxCompileShader(GLenum kind, const char* src, std::string* errors, const char* name);
// Links a program from vertex and fragment source; 0 with the log in errors on failure.
GLuint gfxLinkProgram(const char* vs, const char* fs, std::string* errors, const char* name);

// The device's own parts, shared by its source files.
// Back and front buffers of w x h, both cleared, the back one with that many
// samples (0: single-sampled); false when GL refuses them.
bool gfxMakeBuffers(gfxDeviceImpl* d, uint32_t w, uint32_t h, uint32_t samples);
// Makes the storage gfxMakeBuffers left for later; gfxAllocateBuffers makes it at once.
void gfxEnsureBuffers(gfxDeviceImpl* d);
bool gfxAllocateBuffers(gfxDeviceImpl* d, uint32_t w, uint32_t h, uint32_t samples);
// The framebuffer holding the back buffer's finished pixels, resolving the
// samples into it first when there are any.
GLuint gfxResolveBack(gfxDeviceImpl* d);
void gfxDeleteBuffers(gfxDeviceImpl* d);
// The program that shows the front copy through the gamma ramp.
GLuint gfxLinkPresentProgram(std::string* errors);
void gfxLinearRamp(gfxGammaRamp* ramp);
bool gfxIsLinearRamp(const gfxGammaRamp& ramp);
// Every state back to its default (as after a reset).
void gfxDefaultStates(gfxDeviceImpl* d);
// Binds the framebuffer drawing and clearing go into.
void gfxBindDrawTarget(gfxDeviceImpl* d);
// Drawing goes into the window's own back buffer, whose rows run upwards.
inline bool gfxDrawsToWindow(const gfxDeviceImpl* d) { return d->windowDraw && !d->renderTarget; }
// The GL row a rectangle of screen rows top to bottom starts at in the
// current target: the window's rows are turned over on its height.
inline GLint gfxTargetRow(const gfxDeviceImpl* d, int32_t top, int32_t bottom) {
  return gfxDrawsToWindow(d) ? (GLint)d->bbHeight - bottom : top;
}
// The clip origin at the upper left (drawing into the window) or, as GL has it, the lower left.
void gfxSetClipOrigin(gfxDeviceImpl* d, bool upperLeft);
// Whether the window can take the back buffer's drawing (see windowCapable),
// checked once on the device's context.
bool gfxProbeWindowDrawing(gfxDeviceImpl* d);
// Chooses where the next frame is drawn (windowDraw).
void gfxChooseDrawTarget(gfxDeviceImpl* d);
// Size of the current colour target.
void gfxTargetSize(const gfxDeviceImpl* d, uint32_t* w, uint32_t* h);
// Back to the back buffer's own surfaces, dropping the set ones.
void gfxDropTargets(gfxDeviceImpl* d);
