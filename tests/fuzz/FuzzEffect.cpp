// Effect texts: parsed into techniques, passes, states and parameters, then
// compiled on the device as the game loads a shader file (its GLSL stages
// compiled and linked by the driver) and each technique's passes drawn once,
// every parameter set, which links the programs made per set of bool values.
#include <cstring>
#include <string>

#include "engine/display/geDisplayD3D.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxEffect.h"
#include "platform/gfx/gfxEffectData.h"
#include "platform/gfx/gfxEffectParser.h"
#include "platform/gfx/gfxTexture.h"
#include "tests/fuzz/FuzzDisplay.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Takes one input from text to a parsed description, then to an effect on the device, then to
// draws. Parsing comes first, so a text the parser refuses ends the input before the display is
// asked for. The description then supplies the parameter and technique names by which the effect
// is driven, in one round with bools false and one with them true.
struct Vertex {
  float x, y, z, w;
};

// A texture for every texture parameter: a 2 x 2 image.
gfxTexture* SmallTexture(gfxDevice* device) {
  // The static keeps the first call's result for the whole process, a failed creation included, so
  // it is not tried again.
  static gfxTexture* const texture = [device] {
    gfxTexture* t = nullptr;
    if (GFX_FAILED(device->CreateTexture(2, 2, 1, 0, GFXFMT_A8R8G8B8, GFXPOOL_MANAGED, &t))) return t;
    gfxLockedRect lr;
    if (GFX_SUCCEEDED(t->LockRect(0, &lr, nullptr, 0))) {
      // Rows start Pitch bytes apart, which may exceed the 8 bytes that two 4-byte pixels fill, so
      // each row is set separately.
      for (int y = 0; y < 2; ++y) std::memset((char*)lr.pBits + y * lr.Pitch, 0x80, 8);
      t->UnlockRect(0);
    }
    return t;
  }();
  return texture;
}

void DrawEachTechnique(gfxDevice* device, gfxEffect* fx, const gfxEffectDesc& desc, bool flags) {
  gfxMatrix identity{};
  for (int i = 0; i < 4; ++i) identity.m[i][i] = 1;
  const gfxVector4 half{0.5f, 0.5f, 0.5f, 1};
  for (const gfxEffectParam& p : desc.params) {
    switch (p.kind) {
      case gfxEffectParam::MATRIX:
        fx->SetMatrix(p.name.c_str(), &identity);
        break;
      case gfxEffectParam::FLOAT4:
        fx->SetVector(p.name.c_str(), &half);
        break;
      case gfxEffectParam::FLOAT:
        fx->SetFloat(p.name.c_str(), 0.5f);
        break;
      case gfxEffectParam::INT:
        fx->SetInt(p.name.c_str(), 1);
        break;
      case gfxEffectParam::BOOL:
        fx->SetBool(p.name.c_str(), flags);
        break;
      case gfxEffectParam::TEXTURE:
        fx->SetTexture(p.name.c_str(), SmallTexture(device));
        break;
      // Left unset, since SmallTexture makes a flat image and not a cube.
      case gfxEffectParam::TEXTURECUBE:
        break;
    }
  }
  const Vertex triangle[3] = {{-1, -1, 0.5f, 1}, {-1, 1, 0.5f, 1}, {1, -1, 0.5f, 1}};
  device->SetFVF(GFXFVF_XYZRHW);
  size_t techniques = 0;
  for (const gfxEffectTechnique& tech : desc.techniques) {
    // The count rises before the test, so eight techniques run and the ninth stops the loop. A
    // technique that cannot be set also ends it, while a failed Begin skips just that one.
    if (++techniques > 8 || fx->SetTechnique(tech.name.c_str()) != GFX_OK) break;
    uint32_t passes = 0;
    if (fx->Begin(&passes, 0) != GFX_OK) continue;
    for (uint32_t pass = 0; pass < passes && pass < 8; ++pass) {
      // A pass that fails to begin skips its EndPass too, keeping the two paired; End still runs
      // after the loop.
      if (fx->BeginPass(pass) != GFX_OK) continue;
      device->DrawPrimitiveUP(GFXPT_TRIANGLELIST, 1, triangle, sizeof(Vertex));
      fx->EndPass();
    }
    fx->End();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The copy adds the terminating zero that the raw input lacks.
  const std::string text(reinterpret_cast<const char*>(data), size);
  gfxEffectDesc desc;
  std::string err;
  if (!gfxEffectParser::Parse(text.c_str(), static_cast<uint32_t>(text.size()), &desc, err)) return 0;
  gfxDevice* device = rhfuzz::Display()->GetDevice();
  gfxEffect* fx = nullptr;
  std::string errors;
  if (gfxCreateEffect(device, text.c_str(), static_cast<uint32_t>(text.size()),
                      GFXSHADER_NO_PRESHADER | GFXFX_NOT_CLONEABLE, &fx, &errors) != GFX_OK)
    return 0;
  for (bool flags : {false, true}) DrawEachTechnique(device, fx, desc, flags);
  fx->Release();
  return 0;
}
