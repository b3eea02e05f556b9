/*
 * Holds the source text of two effects, compiles them at run time and keeps the results, with
 * their vertex declarations, in globals that the drawing code reads. One effect serves flat and
 * textured geometry, the other sharp and blurred text. InitBasicShaders and TextInitShaders each
 * do nothing once their effect exists, so a non-null effect marks its set as ready. The release
 * functions set the pointers back to null, after which the set can be made again. The globals have
 * no locking.
 */
#include "engine/display/geShaderD3D.h"

#include <cstring>
#include <string>

#include "engine/display/geDisplayD3D.h"
#include "engine/log/geMessageLogger.h"
#include "platform/gfx/gfxDevice.h"

// Guards the whole basic set: InitBasicShaders and geShaderD3DReleaseBasic both decide by this
// pointer alone.
gfxEffect* g_BasicEffect = nullptr;
// The letters in these names follow the elements of the tables below: position, normal, colour and
// texture coordinates.
gfxVertexDeclaration* g_BasicDeclPC = nullptr;
gfxVertexDeclaration* g_BasicDeclPCT = nullptr;
gfxVertexDeclaration* g_BasicDeclPNCT = nullptr;
gfxVertexDeclaration* g_BasicDeclPNT = nullptr;
gfxVertexDeclaration* g_BasicDeclPT = nullptr;
// DrawTextShader reads this at each call and draws without an effect while it is null.
gfxEffect* g_SoftTextEffect = nullptr;
// Takes positions that are already transformed, unlike g_TextDecl, whose positions go through the
// world and projection matrices.
gfxVertexDeclaration* g_TextDeclT = nullptr;
gfxVertexDeclaration* g_TextDecl = nullptr;

// Flat and textured geometry: matrices are used with row vectors (p * world * proj).
const char* const g_BasicEffectText = R"FX(
parameter matrix world;
parameter matrix proj;
parameter texture diffuse { MipFilter = Linear; MagFilter = Linear; AddressU = Wrap; AddressV = Wrap; }

vertexshader vsPC model 2.0 <<<
out vec4 vColor;
void main() { gl_Position = inPosition * world * proj; vColor = inColor; }
>>>
vertexshader vsPCT model 2.0 <<<
out vec4 vColor;
out vec2 vTex;
void main() { gl_Position = inPosition * world * proj; vColor = inColor; vTex = inTexCoord0; }
>>>
vertexshader vsPNCT model 2.0 <<<
out vec4 vColor;
out vec2 vTex;
out vec3 vNormal;
void main() {
  gl_Position = inPosition * world * proj;
  vNormal = inNormal * mat3(world);
  vColor = inColor;
  vTex = inTexCoord0;
}
>>>
vertexshader vsPNT model 2.0 <<<
out vec4 vColor;
out vec2 vTex;
out vec3 vNormal;
void main() {
  gl_Position = inPosition * world * proj;
  vNormal = inNormal * mat3(world);
  vColor = vec4(0.0);
  vTex = inTexCoord0;
}
>>>
vertexshader vsPT model 2.0 <<<
out vec4 vColor;
out vec2 vTex;
void main() { gl_Position = inPosition * world * proj; vColor = vec4(0.0); vTex = inTexCoord0; }
>>>
pixelshader psColour model 2.0 <<<
in vec4 vColor;
void main() { outColor = vColor; }
>>>
pixelshader psTexColour model 2.0 <<<
in vec4 vColor;
in vec2 vTex;
void main() { outColor = texture(diffuse, vTex) * vColor; }
>>>
pixelshader psTex model 2.0 <<<
in vec2 vTex;
void main() { outColor = texture(diffuse, vTex); }
>>>

technique basicPC { pass p0 { VertexShader = vsPC; PixelShader = psColour;
  ZEnable = true; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; CullMode = None; FillMode = Solid; } }
technique basicPCT { pass p0 { VertexShader = vsPCT; PixelShader = psTexColour;
  ZEnable = true; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; CullMode = None; FillMode = Solid; } }
technique basicPNCT { pass p0 { VertexShader = vsPNCT; PixelShader = psTexColour;
  ZEnable = true; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; CullMode = None; FillMode = Solid; } }
technique basicPNT { pass p0 { VertexShader = vsPNT; PixelShader = psTex;
  ZEnable = true; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; CullMode = None; FillMode = Solid; } }
technique basicPT { pass p0 { VertexShader = vsPT; PixelShader = psTex;
  ZEnable = true; AlphaBlendEnable = true; SrcBlend = SrcAlpha; DestBlend = InvSrcAlpha; CullMode = None; FillMode = Solid; } }
)FX";

// Text, sharp or blurred for soft shadows. The blur of size N averages the
// glyph coverage (first channel) over N x N texels starting two texels left
// of and above the pixel; colour stays flat, alpha carries the coverage.
#define RH_BLUR_SHADER(N, W, MODEL)                                                    \
  "pixelshader psBlur" #N " model " MODEL                                              \
  " <<<\n"                                                                             \
  "in vec4 vColor;\nin vec2 vTex;\n"                                                   \
  "void main() {\n"                                                                    \
  "  float sum = 0.0;\n"                                                               \
  "  vec2 start = vTex - 2.0 * offset.xy;\n"                                           \
  "  for (int y = 0; y < " #N                                                          \
  "; ++y)\n"                                                                           \
  "    for (int x = 0; x < " #N                                                        \
  "; ++x)\n"                                                                           \
  "      sum += texture(diffuse, start + vec2(float(x), float(y)) * offset.xy).r * " W \
  ";\n"                                                                                \
  "  outColor = vec4(vColor.rgb, vColor.a * sum);\n"                                   \
  "}\n>>>\n"

// Every pixel passes the alpha test, because AlphaFunc is Always, so AlphaRef has no effect unless
// that changes. The blend factors are not set here: DrawTextShader sets them on the device before
// it draws.
#define RH_TEXT_PASS(DEPTH)                                                                                 \
  "AlphaBlendEnable = true; AlphaTestEnable = true; AlphaRef = 0x08; AlphaFunc = Always; CullMode = None; " \
  "ZEnable = " DEPTH ";"

// The technique names must match kTechniques in geFontD3D.cpp, and the parameters world, proj,
// diffuse and offset are set there by name. The sharp shader multiplies white texels by the vertex
// colour, so the text takes that colour with its alpha scaled by the coverage. Each blur weight is
// about 1 / (N * N), so full coverage keeps its alpha: 16 samples of 0.0625 give 1, and 9 of
// 0.11111 give 0.99999. For N = 5 the samples run from 2 texels before the pixel to 2 after it.
// Sizes 5 and 6, with 25 and 36 samples, ask for shader model 3.0.
const char* const g_SoftTextEffectText =
    "parameter matrix world;\n"
    "parameter matrix view;\n"
    "parameter matrix proj;\n"
    "parameter texture diffuse { MinFilter = Linear; MagFilter = Linear; MipFilter = None; AddressU = Clamp; "
    "AddressV = Clamp; }\n"
    "parameter float4 offset;\n"
    "vertexshader vsText model 2.0 <<<\n"
    "out vec4 vColor;\nout vec2 vTex;\n"
    "void main() { gl_Position = inPosition * world * proj; vColor = inColor; vTex = inTexCoord0; }\n>>>\n"
    "pixelshader psSharp model 2.0 <<<\n"
    "in vec4 vColor;\nin vec2 vTex;\n"
    "void main() { outColor = vColor * texture(diffuse, vTex); }\n>>>\n"
    RH_BLUR_SHADER(2, "0.25", "2.0")
    RH_BLUR_SHADER(3, "0.11111", "2.0")
    RH_BLUR_SHADER(4, "0.0625", "2.0")
    RH_BLUR_SHADER(5, "0.04", "3.0")
    RH_BLUR_SHADER(6, "0.027777", "3.0")
    "technique TextNormal { pass p0 { VertexShader = vsText; PixelShader = psSharp; " RH_TEXT_PASS("false") " } }\n"
    "technique Text3D { pass p0 { VertexShader = vsText; PixelShader = psSharp; " RH_TEXT_PASS("true") " } }\n"
    "technique TextConv2 { pass p0 { VertexShader = vsText; PixelShader = psBlur2; " RH_TEXT_PASS("false") " } }\n"
    "technique TextConv3 { pass p0 { VertexShader = vsText; PixelShader = psBlur3; " RH_TEXT_PASS("false") " } }\n"
    "technique TextConv4 { pass p0 { VertexShader = vsText; PixelShader = psBlur4; " RH_TEXT_PASS("false") " } }\n"
    "technique TextConv5 { pass p0 { VertexShader = vsText; PixelShader = psBlur5; " RH_TEXT_PASS("false") " } }\n"
    "technique TextConv6 { pass p0 { VertexShader = vsText; PixelShader = psBlur6; " RH_TEXT_PASS("false") " } }\n";

// Returns true only when the effect was compiled, and logs the status and the compiler's messages
// otherwise. The caller owns the effect and releases it.
bool geShaderD3DLoadEffect(geDisplayD3D* display, const char* text, gfxEffect** out) {
  geLogPrintf(g_MessageLogger, 0, 4, "geShaderD3DLoadEffect - Creating");
  // Cleared before anything can fail, so a call that gives up early for want of a device or text
  // leaves null and not an old pointer.
  if (out) *out = nullptr;
  gfxDevice* device = display ? display->GetDevice() : nullptr;
  std::string errors;
  // Stands as the result when the device, text or out pointer is missing, so these cases take the
  // same logging path as a failed compile.
  GFXRESULT r = GFXERR_INVALIDCALL;
  if (device && text && out)
    r = gfxCreateEffect(device, text, (uint32_t)std::strlen(text),
                        GFXFX_NOT_CLONEABLE | GFXSHADER_NO_PRESHADER, out, &errors);
  if (GFX_SUCCEEDED(r)) return true;
  geLogPrintf(g_MessageLogger, 0, 0, "geShaderD3DLoadEffect - Shader Compile Failed with status = %x",
              (unsigned)r);
  geLogPrintf(g_MessageLogger, 0, 0, "geShaderD3DLoadEffect - Shader Compile Failed Error String = %s",
              gfxGetErrorString(r));
  // Empty when the compiler was never called, so the line is left out then.
  if (!errors.empty()) geLogPrintf(g_MessageLogger, 0, 0, "Shader Compile Errors: %s", errors.c_str());
  return false;
}

namespace {

// Each entry gives stream, byte offset, type, method, usage and usage index. Offsets must match
// the vertex structure in use: here 16 bytes of position and 4 of colour make 20 bytes a vertex.
const gfxVertexElement kPC[] = {{0, 0, GFXDECLTYPE_FLOAT4, 0, GFXDECLUSAGE_POSITION, 0},
                                {0, 16, GFXDECLTYPE_COLOR, 0, GFXDECLUSAGE_COLOR, 0},
                                GFXDECL_END()};
// Two floats of texture coordinates follow the colour, 28 bytes a vertex.
const gfxVertexElement kPCT[] = {{0, 0, GFXDECLTYPE_FLOAT4, 0, GFXDECLUSAGE_POSITION, 0},
                                 {0, 16, GFXDECLTYPE_COLOR, 0, GFXDECLUSAGE_COLOR, 0},
                                 {0, 20, GFXDECLTYPE_FLOAT2, 0, GFXDECLUSAGE_TEXCOORD, 0},
                                 GFXDECL_END()};
// The three-float normal takes bytes 16 to 27, which moves the colour to 28 and the texture
// coordinates to 32, 40 bytes in all.
const gfxVertexElement kPNCT[] = {{0, 0, GFXDECLTYPE_FLOAT4, 0, GFXDECLUSAGE_POSITION, 0},
                                  {0, 16, GFXDECLTYPE_FLOAT3, 0, GFXDECLUSAGE_NORMAL, 0},
                                  {0, 28, GFXDECLTYPE_COLOR, 0, GFXDECLUSAGE_COLOR, 0},
                                  {0, 32, GFXDECLTYPE_FLOAT2, 0, GFXDECLUSAGE_TEXCOORD, 0},
                                  GFXDECL_END()};
// Without a colour the texture coordinates move up to 28, for 36 bytes; the matching vertex shader
// passes a zero colour that its pixel shader does not read.
const gfxVertexElement kPNT[] = {{0, 0, GFXDECLTYPE_FLOAT4, 0, GFXDECLUSAGE_POSITION, 0},
                                 {0, 16, GFXDECLTYPE_FLOAT3, 0, GFXDECLUSAGE_NORMAL, 0},
                                 {0, 28, GFXDECLTYPE_FLOAT2, 0, GFXDECLUSAGE_TEXCOORD, 0},
                                 GFXDECL_END()};
// Position and texture coordinates only, 24 bytes a vertex.
const gfxVertexElement kPT[] = {{0, 0, GFXDECLTYPE_FLOAT4, 0, GFXDECLUSAGE_POSITION, 0},
                                {0, 16, GFXDECLTYPE_FLOAT2, 0, GFXDECLUSAGE_TEXCOORD, 0},
                                GFXDECL_END()};
// Same offsets as kText; only the usage differs, POSITIONT marking positions that skip the vertex
// transform.
const gfxVertexElement kTextT[] = {{0, 0, GFXDECLTYPE_FLOAT4, 0, GFXDECLUSAGE_POSITIONT, 0},
                                   {0, 16, GFXDECLTYPE_COLOR, 0, GFXDECLUSAGE_COLOR, 0},
                                   {0, 20, GFXDECLTYPE_FLOAT2, 0, GFXDECLUSAGE_TEXCOORD, 0},
                                   GFXDECL_END()};
// Describes TextVertex in geFontD3D.cpp. A change to either must be made in both, and in
// kVertexStride, or the device would read colours and coordinates from the wrong bytes.
const gfxVertexElement kText[] = {{0, 0, GFXDECLTYPE_FLOAT4, 0, GFXDECLUSAGE_POSITION, 0},
                                  {0, 16, GFXDECLTYPE_COLOR, 0, GFXDECLUSAGE_COLOR, 0},
                                  {0, 20, GFXDECLTYPE_FLOAT2, 0, GFXDECLUSAGE_TEXCOORD, 0},
                                  GFXDECL_END()};

// Takes the pointer by reference so that the global itself becomes null; a second call on it then
// does nothing.
template <typename T>
void Drop(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

}  // namespace

// Without a device it returns quietly and can be called again later. After a failed compile
// g_BasicEffect is still null, so the next call starts afresh.
void geDisplayD3D::InitBasicShaders() {
  if (g_BasicEffect || !m_device) return;
  // Declarations left from a compile that failed before are made afresh.
  geShaderD3DReleaseBasicDeclarations();
  m_device->CreateVertexDeclaration(kPC, &g_BasicDeclPC);
  m_device->CreateVertexDeclaration(kPCT, &g_BasicDeclPCT);
  m_device->CreateVertexDeclaration(kPNCT, &g_BasicDeclPNCT);
  m_device->CreateVertexDeclaration(kPNT, &g_BasicDeclPNT);
  m_device->CreateVertexDeclaration(kPT, &g_BasicDeclPT);
  // Compiled last: only success sets g_BasicEffect and so stops later calls from repeating the
  // work.
  if (!geShaderD3DLoadEffect(this, g_BasicEffectText, &g_BasicEffect))
    geLogPrintf(g_MessageLogger, 0, 0, "geDisplayD3D::InitBasicShaders - basic effect failed to compile");
}

// Returns true when the text effect is ready, whether made now or before, and false without a
// device or when the compile fails. It can be called again after a failure.
bool TextInitShaders(geDisplayD3D* display) {
  if (g_SoftTextEffect) return true;
  gfxDevice* device = display ? display->GetDevice() : nullptr;
  if (!device) return false;
  // Declarations kept from an earlier failed try are used again, not created twice.
  if (!g_TextDeclT) device->CreateVertexDeclaration(kTextT, &g_TextDeclT);
  device->SetVertexDeclaration(g_TextDeclT);
  if (!g_TextDecl) device->CreateVertexDeclaration(kText, &g_TextDecl);
  // The second call replaces the first, so g_TextDecl is the declaration left set on the device.
  device->SetVertexDeclaration(g_TextDecl);
  geLogPrintf(g_MessageLogger, 0, 4, "TextInitShaders - Loading Shader");
  // On failure the effect stays null while the declarations remain, and DrawTextShader still sets
  // g_TextDecl when it finds one.
  if (!geShaderD3DLoadEffect(display, g_SoftTextEffectText, &g_SoftTextEffect)) {
    geLogPrintf(g_MessageLogger, 0, 0, "Shader compile failed for softText.fx");
    return false;
  }
  return true;
}

// The declarations go together with the effect, and the result is true even when there was nothing
// to release. Text drawn afterwards goes without the effect until TextInitShaders runs again.
bool geShaderD3DReleaseText() {
  if (g_SoftTextEffect) {
    Drop(g_SoftTextEffect);
    Drop(g_TextDeclT);
    Drop(g_TextDecl);
  }
  return true;
}

// Does nothing without the effect; declarations that outlived a failed compile are cleared by the
// next InitBasicShaders.
void geShaderD3DReleaseBasic() {
  if (!g_BasicEffect) return;
  Drop(g_BasicEffect);
  geShaderD3DReleaseBasicDeclarations();
}

// Kept apart from geShaderD3DReleaseBasic because InitBasicShaders needs it when there is no
// effect, the case in which that function returns at once. Pointers that are already null are
// passed over.
void geShaderD3DReleaseBasicDeclarations() {
  Drop(g_BasicDeclPC);
  Drop(g_BasicDeclPCT);
  Drop(g_BasicDeclPNCT);
  Drop(g_BasicDeclPNT);
  Drop(g_BasicDeclPT);
}
