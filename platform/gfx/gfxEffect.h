#pragma once
// An effect compiled from our effect text: parameters, techniques and passes
// with their render and sampler states, and GLSL stages.
//
// Effect text:
//   // comment
//   parameter matrix world;            (matrix, float4, float, int, bool, texture)
//   parameter texture diffuse { MinFilter = Linear; MagFilter = Linear; MipFilter = Linear;
//                               AddressU = Wrap; AddressV = Wrap; }
//   vertexshader vsName model 2.0 <<< GLSL >>>
//   pixelshader  psName model 2.0 <<< GLSL >>>
//   technique name { pass p0 { VertexShader = vsName; PixelShader = psName;
//                              ZEnable = true; SrcBlend = SrcAlpha; AlphaRef = 0x08; ... } }
// Every parameter is visible in every stage as a uniform of its name (a
// texture as a sampler2D); a bool is a constant of its value, in a program
// made for the set of bool values the draw is committed with. Vertex stages read the inputs inPosition
// (vec4), inNormal (vec3), inColor (vec4, from a 32-bit ARGB colour), inTexCoord0 and inTexCoord1 (vec2) and
// write gl_Position in clip space with depth 0 to 1; pixel stages write outColor. Alpha test and the
// pixel-centre convention are applied around the stages by the layer.
#include <cstdint>
#include <string>

#include "platform/gfx/gfxResource.h"

struct gfxEffectData;
class gfxEffect;
class gfxBaseTexture;

// Compiles an effect. On failure out is none and errors (when given) receives
// the compiler's messages, each with its line.
GFXRESULT gfxCreateEffect(gfxDevice* device, const char* text, uint32_t length, uint32_t flags,
                          gfxEffect** out, std::string* errors);

class gfxEffect : public gfxResource {
 public:
  // GFX_OK, or GFXERR_INVALIDCALL for a technique the effect does not have
  // (the current technique is kept).
  GFXRESULT SetTechnique(const char* name);
  const char* GetCurrentTechnique() const;
  uint32_t GetTechniqueCount() const;

  // Parameters by name; an unknown name or wrong kind gives GFXERR_INVALIDCALL.
  GFXRESULT SetMatrix(const char* name, const gfxMatrix* m);
  GFXRESULT SetVector(const char* name, const gfxVector4* v);
  GFXRESULT SetFloat(const char* name, float f);
  GFXRESULT SetInt(const char* name, int32_t i);
  GFXRESULT SetBool(const char* name, bool b);
  GFXRESULT SetTexture(const char* name, gfxBaseTexture* texture);
  // A sampler state the texture parameter's stage gets with it, in place of
  // the one the effect text gives.
  GFXRESULT SetSamplerState(const char* texture, uint32_t state, uint32_t value);

  // passes receives the pass count of the current technique. Unless flags has
  // GFXFX_DONOTSAVESTATE, the device states the passes set are restored by End.
  GFXRESULT Begin(uint32_t* passes, uint32_t flags);
  GFXRESULT BeginPass(uint32_t pass);
  GFXRESULT CommitChanges();
  GFXRESULT EndPass();
  GFXRESULT End();

  // Device objects: the effect survives a reset after these calls.
  GFXRESULT OnLostDevice();
  // Parameters do not hold references: the device calls this when a texture
  // goes, so no parameter or saved stage hands a freed one to the device.
  // (Called from the resource's own destructor, so it is known by its base.)
  void ForgetTexture(const gfxResource* texture);
  GFXRESULT OnResetDevice();
  // The device's alpha test was turned on or off inside a pass: the pass's
  // program of the other kind is bound, with the parameters.
  void AlphaTestChanged() { ApplyParameters(); }

 private:
  friend GFXRESULT gfxCreateEffect(gfxDevice*, const char*, uint32_t, uint32_t, gfxEffect**, std::string*);
  explicit gfxEffect(gfxDevice* device);
  ~gfxEffect() override;
  void ApplyParameters();
  uint32_t BoolKey() const;
  gfxEffectData* m_d;
};
