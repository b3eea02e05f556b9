/*
 * Gives callers and the device one shared vocabulary of numeric codes and plain structs. Calls
 * report through a signed result whose sign alone separates success from failure. Formats, states
 * and flags are passed as uint32_t, so functions taking them have to cope with values outside the
 * enums. Most description structs carry usable starting values, while vectors, matrices, vertex
 * elements and the gamma ramp have none and must be filled before they are read.
 */
#pragma once
// Types, codes and constants of the graphics device layer (OpenGL 3.3 core
// underneath). The numbers are the ones the engine's display code uses for
// formats, states and vertex layouts, so callers never see GL.
#include <cstdint>

// Signed on purpose: failure codes have the top bit set and so become negative.
typedef int32_t GFXRESULT;

// Result codes.
constexpr GFXRESULT GFX_OK = 0;
// Counts as success, since it is not negative; comparing a result with GFX_OK alone would treat it
// as an error.
constexpr GFXRESULT GFX_FALSE = 1;
constexpr GFXRESULT GFXE_FAIL = (GFXRESULT)0x80004005u;
constexpr GFXRESULT GFXE_OUTOFMEMORY = (GFXRESULT)0x8007000Eu;
constexpr GFXRESULT GFXE_INVALIDARG = (GFXRESULT)0x80070057u;
constexpr GFXRESULT GFXE_NOTIMPL = (GFXRESULT)0x80004001u;
constexpr GFXRESULT GFXERR_DEVICELOST = (GFXRESULT)0x88760868u;
constexpr GFXRESULT GFXERR_DEVICENOTRESET = (GFXRESULT)0x88760869u;
constexpr GFXRESULT GFXERR_DEVICEHUNG = (GFXRESULT)0x88760874u;
constexpr GFXRESULT GFXERR_INVALIDCALL = (GFXRESULT)0x8876086Cu;
constexpr GFXRESULT GFXERR_NOTAVAILABLE = (GFXRESULT)0x8876086Au;
constexpr GFXRESULT GFXERR_OUTOFVIDEOMEMORY = (GFXRESULT)0x8876017Cu;
constexpr GFXRESULT GFXERR_NOTFOUND = (GFXRESULT)0x88760866u;
constexpr GFXRESULT GFXERR_COMPILEFAILED = (GFXRESULT)0x88760B59u;
// Tests the sign, so it accepts GFX_FALSE as well as GFX_OK and also works for codes not listed
// here.
inline bool GFX_SUCCEEDED(GFXRESULT r) { return r >= 0; }
inline bool GFX_FAILED(GFXRESULT r) { return r < 0; }

// Name of a result code for log lines ("DEVICELOST", "E_FAIL", ...).
const char* gfxGetErrorString(GFXRESULT code);

// Surface formats.
enum gfxFormat : uint32_t {
  // The starting Format in the display mode, present parameters and surface description, meaning
  // that none has been chosen.
  GFXFMT_UNKNOWN = 0,
  // Three bytes per pixel, stored blue first. gfxGetGLFormat refuses it, so it is converted in
  // software.
  GFXFMT_R8G8B8 = 20,
  // The names list channels from the highest bits to the lowest, so in memory the bytes run blue,
  // green, red, alpha.
  GFXFMT_A8R8G8B8 = 21,
  GFXFMT_X8R8G8B8 = 22,
  // Pixel value 0 is the transparent key: gfxConvertToRGBA gives it alpha 0 and other values 255,
  // so true black cannot be drawn opaque in this format.
  GFXFMT_R5G6B5 = 23,
  GFXFMT_X1R5G5B5 = 24,
  GFXFMT_A1R5G5B5 = 25,
  GFXFMT_A4R4G4B4 = 26,
  // Alpha alone; the swizzle set in gfxGetGLFormat makes its colour read as black.
  GFXFMT_A8 = 28,
  GFXFMT_L8 = 50,
  GFXFMT_A8L8 = 51,  // 16 bits: luminance in the low byte, alpha in the high one
  // gfxSurface gives D32 and D16 GL storage of their own depth; the other depth formats here share
  // 24-bit depth with 8-bit stencil.
  GFXFMT_D32 = 71,
  GFXFMT_D15S1 = 73,
  GFXFMT_D24S8 = 75,
  GFXFMT_D24X8 = 77,
  GFXFMT_D24X4S4 = 79,
  GFXFMT_D16 = 80,
  GFXFMT_INDEX16 = 101,
  GFXFMT_INDEX32 = 102,
  // The characters are packed low byte first: 0x44 is D, 0x58 is X, 0x54 is T and 0x31 is 1.
  GFXFMT_DXT1 = 0x31545844u,  // 'DXT1'
  GFXFMT_DXT3 = 0x33545844u,  // 'DXT3'
  GFXFMT_DXT5 = 0x35545844u,  // 'DXT5'
};
// Bytes per pixel of an uncompressed format, 0 for block-compressed or unknown.
uint32_t gfxFormatBytesPerPixel(uint32_t format);
// True for the three DXT formats, whose size is counted in 4x4 blocks rather than pixels; use
// gfxFormatPitch and gfxFormatRows for them.
bool gfxFormatIsCompressed(uint32_t format);
// Bytes of one row of a level of width w (block rows for compressed formats).
uint32_t gfxFormatPitch(uint32_t format, uint32_t w);
// Rows of a level of height h (block rows for compressed formats).
uint32_t gfxFormatRows(uint32_t format, uint32_t h);

// Flexible vertex format bits.
constexpr uint32_t GFXFVF_XYZ = 0x002;
constexpr uint32_t GFXFVF_XYZRHW = 0x004;
// The position kind is a field and not a set of independent flags: mask first, then compare with
// GFXFVF_XYZ or GFXFVF_XYZRHW.
constexpr uint32_t GFXFVF_POSITION_MASK = 0x00E;
constexpr uint32_t GFXFVF_NORMAL = 0x010;
constexpr uint32_t GFXFVF_PSIZE = 0x020;
constexpr uint32_t GFXFVF_DIFFUSE = 0x040;
constexpr uint32_t GFXFVF_SPECULAR = 0x080;
// Holds a number of texture coordinate sets: 0x200 masked and shifted right by 8 gives 2.
constexpr uint32_t GFXFVF_TEXCOUNT_MASK = 0xF00;
constexpr uint32_t GFXFVF_TEXCOUNT_SHIFT = 8;
// Being zero, it cannot be tested with a bitwise and; compare the masked field instead.
constexpr uint32_t GFXFVF_TEX0 = 0x000;
constexpr uint32_t GFXFVF_TEX1 = 0x100;
constexpr uint32_t GFXFVF_TEX2 = 0x200;

// Primitive types.
enum gfxPrimitiveType : uint32_t {
  GFXPT_POINTLIST = 1,
  GFXPT_LINELIST = 2,
  GFXPT_LINESTRIP = 3,
  GFXPT_TRIANGLELIST = 4,
  GFXPT_TRIANGLESTRIP = 5,
  GFXPT_TRIANGLEFAN = 6,
};
// Number of vertices (or indices) that primitiveCount primitives of a type take.
uint32_t gfxPrimitiveVertexCount(uint32_t type, uint32_t primitiveCount);

// Render states.
enum gfxRenderState : uint32_t {
  // State numbers are sparse, so a table indexed by them has unused entries between the named
  // ones.
  GFXRS_ZENABLE = 7,
  GFXRS_FILLMODE = 8,
  GFXRS_SHADEMODE = 9,
  GFXRS_ZWRITEENABLE = 14,
  GFXRS_ALPHATESTENABLE = 15,
  GFXRS_SRCBLEND = 19,
  GFXRS_DESTBLEND = 20,
  GFXRS_CULLMODE = 22,
  GFXRS_ZFUNC = 23,
  GFXRS_ALPHAREF = 24,
  GFXRS_ALPHAFUNC = 25,
  GFXRS_DITHERENABLE = 26,
  GFXRS_ALPHABLENDENABLE = 27,
  GFXRS_FOGENABLE = 28,
  GFXRS_SPECULARENABLE = 29,
  GFXRS_STENCILENABLE = 52,
  GFXRS_STENCILFAIL = 53,
  GFXRS_STENCILZFAIL = 54,
  GFXRS_STENCILPASS = 55,
  GFXRS_STENCILFUNC = 56,
  GFXRS_STENCILREF = 57,
  GFXRS_STENCILMASK = 58,
  GFXRS_STENCILWRITEMASK = 59,
  GFXRS_TEXTUREFACTOR = 60,
  GFXRS_LIGHTING = 137,
  GFXRS_AMBIENT = 139,
  GFXRS_NORMALIZENORMALS = 143,
  GFXRS_POINTSIZE = 154,
  GFXRS_MULTISAMPLEANTIALIAS = 161,
  GFXRS_COLORWRITEENABLE = 168,
  GFXRS_BLENDOP = 171,
  GFXRS_SCISSORTESTENABLE = 174,
  GFXRS_SLOPESCALEDEPTHBIAS = 175,
  GFXRS_ANTIALIASEDLINEENABLE = 176,
  GFXRS_DEPTHBIAS = 195,
  GFXRS_SEPARATEALPHABLENDENABLE = 206,
  GFXRS_SRCBLENDALPHA = 207,
  GFXRS_DESTBLENDALPHA = 208,
  GFXRS_BLENDOPALPHA = 209,
  // An array bound and not a state: the numbers above all lie below it.
  GFXRS_MAX = 256,
};
// Numbering starts at 1, so a zeroed state value names no fill mode. The cull, blend and compare
// values below start at 1 too.
enum : uint32_t { GFXFILL_POINT = 1, GFXFILL_WIREFRAME = 2, GFXFILL_SOLID = 3 };
enum : uint32_t { GFXCULL_NONE = 1, GFXCULL_CW = 2, GFXCULL_CCW = 3 };
enum : uint32_t {
  // The factor zero has the value 1 and the factor one the value 2; passing a plain 0 or 1 picks
  // the wrong factor or none.
  GFXBLEND_ZERO = 1,
  GFXBLEND_ONE = 2,
  GFXBLEND_SRCCOLOR = 3,
  GFXBLEND_INVSRCCOLOR = 4,
  GFXBLEND_SRCALPHA = 5,
  GFXBLEND_INVSRCALPHA = 6,
  GFXBLEND_DESTALPHA = 7,
  GFXBLEND_INVDESTALPHA = 8,
  GFXBLEND_DESTCOLOR = 9,
  GFXBLEND_INVDESTCOLOR = 10,
  GFXBLEND_SRCALPHASAT = 11,
};
enum : uint32_t {
  GFXBLENDOP_ADD = 1,
  GFXBLENDOP_SUBTRACT = 2,
  GFXBLENDOP_REVSUBTRACT = 3,
  GFXBLENDOP_MIN = 4,
  GFXBLENDOP_MAX = 5
};
enum : uint32_t {
  // These follow the order of GL_NEVER to GL_ALWAYS, so the two sets differ by a constant offset.
  GFXCMP_NEVER = 1,
  GFXCMP_LESS = 2,
  GFXCMP_EQUAL = 3,
  GFXCMP_LESSEQUAL = 4,
  GFXCMP_GREATER = 5,
  GFXCMP_NOTEQUAL = 6,
  GFXCMP_GREATEREQUAL = 7,
  GFXCMP_ALWAYS = 8,
};
enum : uint32_t {
  GFXSTENCILOP_KEEP = 1,
  GFXSTENCILOP_ZERO = 2,
  GFXSTENCILOP_REPLACE = 3,
  GFXSTENCILOP_INCRSAT = 4,
  GFXSTENCILOP_DECRSAT = 5,
  GFXSTENCILOP_INVERT = 6,
  GFXSTENCILOP_INCR = 7,
  GFXSTENCILOP_DECR = 8,
};

// Sampler states (per stage).
enum gfxSamplerState : uint32_t {
  GFXSAMP_ADDRESSU = 1,
  GFXSAMP_ADDRESSV = 2,
  GFXSAMP_ADDRESSW = 3,
  GFXSAMP_BORDERCOLOR = 4,
  GFXSAMP_MAGFILTER = 5,
  GFXSAMP_MINFILTER = 6,
  GFXSAMP_MIPFILTER = 7,
  GFXSAMP_MIPMAPLODBIAS = 8,
  GFXSAMP_MAXMIPLEVEL = 9,
  GFXSAMP_MAXANISOTROPY = 10,
  // A bound for tables indexed by sampler state; the highest named state is 10.
  GFXSAMP_MAX = 14,
};
enum : uint32_t { GFXTEXF_NONE = 0, GFXTEXF_POINT = 1, GFXTEXF_LINEAR = 2, GFXTEXF_ANISOTROPIC = 3 };
enum : uint32_t {
  GFXTADDRESS_WRAP = 1,
  GFXTADDRESS_MIRROR = 2,
  GFXTADDRESS_CLAMP = 3,
  GFXTADDRESS_BORDER = 4
};

// Texture stage states of the fixed-function path.
enum gfxTextureStageState : uint32_t {
  GFXTSS_COLOROP = 1,
  GFXTSS_COLORARG1 = 2,
  GFXTSS_COLORARG2 = 3,
  GFXTSS_ALPHAOP = 4,
  GFXTSS_ALPHAARG1 = 5,
  GFXTSS_ALPHAARG2 = 6,
  GFXTSS_TEXCOORDINDEX = 11,
  GFXTSS_TEXTURETRANSFORMFLAGS = 24,
  // A bound for tables indexed by stage state, which leaves room for the gaps in the numbering.
  GFXTSS_MAX = 33,
};
enum : uint32_t {
  // Disabled is 1, not 0, so a zero-filled stage does not hold this value.
  GFXTOP_DISABLE = 1,
  GFXTOP_SELECTARG1 = 2,
  GFXTOP_SELECTARG2 = 3,
  GFXTOP_MODULATE = 4,
  GFXTOP_MODULATE2X = 5,
  GFXTOP_MODULATE4X = 6,
  GFXTOP_ADD = 7,
};
// Diffuse is 0, so an argument left at zero means the vertex colour and not the texture.
enum : uint32_t { GFXTA_DIFFUSE = 0, GFXTA_CURRENT = 1, GFXTA_TEXTURE = 2, GFXTA_TFACTOR = 3 };

// Transform slots.
enum gfxTransformState : uint32_t {
  GFXTS_VIEW = 2,
  GFXTS_PROJECTION = 3,
  GFXTS_TEXTURE0 = 16,
  // Far above the other slots: a table indexed directly by slot number would need 257 entries.
  GFXTS_WORLD = 256,
};

// Clear flags.
constexpr uint32_t GFXCLEAR_TARGET = 1;
// The clear flags are separate bits, so one call can name several: 1 | 2 | 4 = 7 covers colour,
// depth and stencil.
constexpr uint32_t GFXCLEAR_ZBUFFER = 2;
constexpr uint32_t GFXCLEAR_STENCIL = 4;

// Lock flags.
constexpr uint32_t GFXLOCK_READONLY = 0x10;
constexpr uint32_t GFXLOCK_NOSYSLOCK = 0x800;
constexpr uint32_t GFXLOCK_NOOVERWRITE = 0x1000;
constexpr uint32_t GFXLOCK_DISCARD = 0x2000;

// Resource usage and pools.
constexpr uint32_t GFXUSAGE_RENDERTARGET = 0x1;
// gfxSurface::GetDesc reports this usage for a surface that has no texture behind it.
constexpr uint32_t GFXUSAGE_DEPTHSTENCIL = 0x2;
constexpr uint32_t GFXUSAGE_WRITEONLY = 0x8;
constexpr uint32_t GFXUSAGE_DYNAMIC = 0x200;
constexpr uint32_t GFXUSAGE_AUTOGENMIPMAP = 0x400;
enum gfxPool : uint32_t {
  // Zero selects this pool, whose living objects block a device Reset, so a pool left at 0 has
  // consequences.
  GFXPOOL_DEFAULT = 0,
  GFXPOOL_MANAGED = 1,
  GFXPOOL_SYSTEMMEM = 2,
  GFXPOOL_SCRATCH = 3
};

// Device types and behaviour flags.
enum : uint32_t { GFXDEVTYPE_HAL = 1, GFXDEVTYPE_REF = 2 };
constexpr uint32_t GFXCREATE_FPU_PRESERVE = 0x2;
constexpr uint32_t GFXCREATE_MULTITHREADED = 0x4;
constexpr uint32_t GFXCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr uint32_t GFXCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
constexpr uint32_t GFXCREATE_MIXED_VERTEXPROCESSING = 0x80;
constexpr uint32_t GFXCREATE_PUREDEVICE = 0x10;

// Device capability bits.
constexpr uint32_t GFXDEVCAPS_HWTRANSFORMANDLIGHT = 0x10000;
constexpr uint32_t GFXDEVCAPS_PUREDEVICE = 0x100000;
constexpr uint32_t GFXPTEXTURECAPS_POW2 = 0x2;
constexpr uint32_t GFXPTEXTURECAPS_SQUAREONLY = 0x20;
constexpr uint32_t GFXPRASTERCAPS_ANISOTROPY = 0x20000;
constexpr uint32_t GFXPRASTERCAPS_SCISSORTEST = 0x1000000;
// Shader versions as major << 8 | minor, with the kind in the high half.
constexpr uint32_t gfxVertexShaderVersion(uint32_t major, uint32_t minor) {
  // Version 3.0 gives 0xFFFE0300. Within one kind a later version is the larger number, so plain
  // comparison works as long as minor stays below 256.
  return 0xFFFE0000u | (major << 8) | minor;
}
// The high half differs from that of vertex shaders, so values of the two kinds must not be
// compared: any pixel version exceeds any vertex version.
constexpr uint32_t gfxPixelShaderVersion(uint32_t major, uint32_t minor) {
  return 0xFFFF0000u | (major << 8) | minor;
}

// The starting values describe a device before any limits have been asked of the driver.
struct gfxCaps {
  uint32_t DeviceType = GFXDEVTYPE_HAL;
  uint32_t AdapterOrdinal = 0;
  uint32_t DevCaps = GFXDEVCAPS_HWTRANSFORMANDLIGHT | GFXDEVCAPS_PUREDEVICE;
  // Both texture bits name restrictions, so 0 means neither power-of-two nor square sizes are
  // demanded.
  uint32_t TextureCaps = 0;  // GFXPTEXTURECAPS_*
  uint32_t RasterCaps = GFXPRASTERCAPS_SCISSORTEST;
  uint32_t MaxTextureWidth = 4096;
  uint32_t MaxTextureHeight = 4096;
  uint32_t MaxVolumeExtent = 256;
  // 1 means no anisotropic filtering, in line with RasterCaps, which starts without the anisotropy
  // bit.
  uint32_t MaxAnisotropy = 1;
  uint32_t MaxSimultaneousTextures = 8;
  uint32_t MaxStreams = 4;
  uint32_t VertexShaderVersion = gfxVertexShaderVersion(3, 0);
  uint32_t PixelShaderVersion = gfxPixelShaderVersion(3, 0);
};

struct gfxDisplayMode {
  uint32_t Width = 0;
  uint32_t Height = 0;
  uint32_t RefreshRate = 0;
  uint32_t Format = GFXFMT_UNKNOWN;
};

// The fixed arrays start zero-filled and thus as empty strings; whoever fills them must leave room
// for the terminator.
struct gfxAdapterIdentifier {
  char Driver[512] = {};
  char Description[512] = {};
  char DeviceName[32] = {};
  uint32_t VendorId = 0;
  uint32_t DeviceId = 0;
};

enum : uint32_t { GFXSWAPEFFECT_DISCARD = 1, GFXSWAPEFFECT_FLIP = 2, GFXSWAPEFFECT_COPY = 3 };
// Not the modes gfxSwapIntervalOf takes: there 0 turns syncing off, whereas here 0 is the default
// and GFXPRESENT_INTERVAL_IMMEDIATE has a value of its own.
constexpr uint32_t GFXPRESENT_INTERVAL_DEFAULT = 0;
constexpr uint32_t GFXPRESENT_INTERVAL_ONE = 1;
constexpr uint32_t GFXPRESENT_INTERVAL_TWO = 2;
constexpr uint32_t GFXPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;

// Declared but not defined, so this header does not depend on the window class. The handle is a
// plain pointer and carries no ownership.
class rhWindow;
typedef rhWindow* gfxWindowHandle;

// Starts as a windowed setup with one back buffer and an automatic D24S8 depth surface; size, back
// buffer format and window are left unset.
struct gfxPresentParameters {
  uint32_t BackBufferWidth = 0;
  uint32_t BackBufferHeight = 0;
  uint32_t BackBufferFormat = GFXFMT_UNKNOWN;
  uint32_t BackBufferCount = 1;
  uint32_t MultiSampleType = 0;
  uint32_t MultiSampleQuality = 0;
  uint32_t SwapEffect = GFXSWAPEFFECT_DISCARD;
  gfxWindowHandle hDeviceWindow = nullptr;
  // Windowed and EnableAutoDepthStencil are integers used as flags, where nonzero means on.
  int32_t Windowed = 1;
  int32_t EnableAutoDepthStencil = 1;
  uint32_t AutoDepthStencilFormat = GFXFMT_D24S8;
  uint32_t Flags = 0;
  uint32_t FullScreen_RefreshRateInHz = 0;
  uint32_t PresentationInterval = GFXPRESENT_INTERVAL_DEFAULT;
};

// gfxVec3Project scales clip coordinates into this rectangle and depth range. A fresh one has zero
// size, which gfxVec3Unproject cannot divide by.
struct gfxViewport {
  uint32_t X = 0;
  uint32_t Y = 0;
  uint32_t Width = 0;
  uint32_t Height = 0;
  float MinZ = 0.0f;
  float MaxZ = 1.0f;
};

// Signed, unlike gfxViewport, and given by edges, so a width is right - left.
struct gfxRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

struct gfxLockedRect {
  int32_t Pitch = 0;
  void* pBits = nullptr;
};

// gfxSurface::GetDesc overwrites all five fields, so the starting values last only if that call
// fails.
struct gfxSurfaceDesc {
  uint32_t Format = GFXFMT_UNKNOWN;
  uint32_t Usage = 0;
  uint32_t Pool = GFXPOOL_MANAGED;
  uint32_t Width = 0;
  uint32_t Height = 0;
};

// 256 entries per channel, 16 bits each.
struct gfxGammaRamp {
  // No starting values here: all 768 entries have to be written before use.
  uint16_t red[256];
  uint16_t green[256];
  uint16_t blue[256];
};
constexpr uint32_t GFXSGR_NO_CALIBRATION = 0;
constexpr uint32_t GFXSGR_CALIBRATE = 1;

// Cube faces.
enum : uint32_t {
  // The faces follow the order of GL's cube map targets, so a face number can be added to
  // GL_TEXTURE_CUBE_MAP_POSITIVE_X.
  GFXCUBEMAP_FACE_POSITIVE_X = 0,
  GFXCUBEMAP_FACE_NEGATIVE_X = 1,
  GFXCUBEMAP_FACE_POSITIVE_Y = 2,
  GFXCUBEMAP_FACE_NEGATIVE_Y = 3,
  GFXCUBEMAP_FACE_POSITIVE_Z = 4,
  GFXCUBEMAP_FACE_NEGATIVE_Z = 5,
};

// Vertex declarations.
enum : uint8_t {
  // For the float types the value is one less than the number of components.
  GFXDECLTYPE_FLOAT1 = 0,
  GFXDECLTYPE_FLOAT2 = 1,
  GFXDECLTYPE_FLOAT3 = 2,
  GFXDECLTYPE_FLOAT4 = 3,
  GFXDECLTYPE_COLOR = 4,  // 32-bit ARGB, read as normalised (r, g, b, a)
  GFXDECLTYPE_UBYTE4 = 5,
  GFXDECLTYPE_SHORT2 = 6,
  GFXDECLTYPE_SHORT4 = 7,
  GFXDECLTYPE_UBYTE4N = 8,
  // Marks the closing element made by GFXDECL_END and describes no data.
  GFXDECLTYPE_UNUSED = 17,
};
enum : uint8_t { GFXDECLMETHOD_DEFAULT = 0 };
enum : uint8_t {
  // Usage numbers are not the attribute locations that gfxLinkProgram binds, and 8 is left out, so
  // a translation is needed between the two.
  GFXDECLUSAGE_POSITION = 0,
  GFXDECLUSAGE_BLENDWEIGHT = 1,
  GFXDECLUSAGE_BLENDINDICES = 2,
  GFXDECLUSAGE_NORMAL = 3,
  GFXDECLUSAGE_PSIZE = 4,
  GFXDECLUSAGE_TEXCOORD = 5,
  GFXDECLUSAGE_TANGENT = 6,
  GFXDECLUSAGE_BINORMAL = 7,
  GFXDECLUSAGE_POSITIONT = 9,
  GFXDECLUSAGE_COLOR = 10,
};
// Declarations are arrays of these without a separate length, so each must finish with GFXDECL_END
// or a reader runs past the end. The fields add up to 8 bytes with no padding.
struct gfxVertexElement {
  uint16_t Stream;
  uint16_t Offset;
  uint8_t Type;
  uint8_t Method;
  uint8_t Usage;
  uint8_t UsageIndex;
};
// The element that ends a declaration.
#define GFXDECL_END() \
  { 0xFF, 0, GFXDECLTYPE_UNUSED, 0, 0, 0 }

// Matrices are 4x4 floats stored by rows, used with row vectors (v x M).
struct gfxMatrix {
  // Indexed as row, then column; translation is in m[3][0] to m[3][2]. GL shaders usually multiply
  // column vectors, so the convention matters when a matrix is handed over.
  float m[4][4];
};
struct gfxVector2 {
  float x, y;
};
struct gfxVector3 {
  float x, y, z;
};
// As a position w is 1, which lets row 3 of a matrix add its translation; with w 0 only the upper
// rows act.
struct gfxVector4 {
  float x, y, z, w;
};

// Effect Begin flags.
constexpr uint32_t GFXFX_DONOTSAVESTATE = 0x1;
// Effect compile flags accepted (and ignored) by the effect compiler.
constexpr uint32_t GFXSHADER_NO_PRESHADER = 0x100;
constexpr uint32_t GFXFX_NOT_CLONEABLE = 0x800;
