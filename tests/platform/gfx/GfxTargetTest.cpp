// Render targets: every face of a cube texture drawn into with a depth surface
// of its own, then sampled by direction; the back buffer comes back untouched.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gfx/gfxCubeTexture.h"
#include "platform/gfx/gfxEffect.h"
#include "platform/gfx/gfxSurface.h"
#include "tests/platform/gfx/GfxFixture.h"

namespace {
struct V {
  float x, y, z, w;
};
}  // namespace

TEST_F(GfxFixture, CubeFacesAreRenderTargetsWithTheirOwnDepth) {
  const char* text = R"FX(
parameter texturecube env { MinFilter = Point; MagFilter = Point; MipFilter = None; }
parameter float4 dir;
parameter float4 tint;
vertexshader vs <<< void main() { gl_Position = vec4(inPosition.xy, inPosition.z, 1.0); } >>>
pixelshader ps <<< void main() { outColor = texture(env, dir.xyz); } >>>
pixelshader flat <<< void main() { outColor = tint; } >>>
technique sample { pass p0 { VertexShader = vs; PixelShader = ps; CullMode = None; ZEnable = false; } }
technique fill { pass p0 { VertexShader = vs; PixelShader = flat; CullMode = None; ZEnable = true;
  ZFunc = Less; } }
)FX";
  gfxEffect* fx = nullptr;
  std::string errors;
  ASSERT_EQ(gfxCreateEffect(dev, text, (uint32_t)std::strlen(text), 0, &fx, &errors), GFX_OK) << errors;
  gfxCubeTexture* cube = nullptr;
  ASSERT_EQ(dev->CreateCubeTexture(16, 0, GFXUSAGE_RENDERTARGET | GFXUSAGE_AUTOGENMIPMAP, GFXFMT_A8R8G8B8,
                                   GFXPOOL_DEFAULT, &cube),
            GFX_OK);
  gfxSurface* depth = nullptr;
  ASSERT_EQ(dev->CreateDepthStencilSurface(16, 16, GFXFMT_D16, &depth), GFX_OK);
  gfxSurface* bad = nullptr;
  EXPECT_EQ(cube->GetCubeMapSurface(6, 0, &bad), GFXERR_INVALIDCALL);
  EXPECT_EQ(dev->SetRenderTarget(0, depth), GFXERR_INVALIDCALL);

  dev->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER, 0xFF101010, 1.0f, 0);
  ASSERT_EQ(dev->SetDepthStencilSurface(depth), GFX_OK);
  const uint32_t colours[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
  dev->SetFVF(GFXFVF_XYZRHW);
  for (uint32_t f = 0; f < 6; ++f) {
    gfxSurface* face = nullptr;
    ASSERT_EQ(cube->GetCubeMapSurface(f, 0, &face), GFX_OK);
    ASSERT_EQ(dev->SetRenderTarget(0, face), GFX_OK);
    face->Release();  // the device keeps its own reference
    gfxViewport vp;
    dev->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 16u);
    dev->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    // A near quad of the face's colour, then a far one that the depth test hides.
    const gfxVector4 near{((colours[f] >> 16) & 255) / 255.0f, ((colours[f] >> 8) & 255) / 255.0f,
                          (colours[f] & 255) / 255.0f, 1.0f};
    const gfxVector4 far{0.5f, 0.5f, 0.5f, 1.0f};
    ASSERT_EQ(fx->SetTechnique("fill"), GFX_OK);
    for (int k = 0; k < 2; ++k) {
      const float z = k == 0 ? 0.2f : 0.8f;
      V quad[4] = {{-1, -1, z, 1}, {-1, 1, z, 1}, {1, -1, z, 1}, {1, 1, z, 1}};
      fx->SetVector("tint", k == 0 ? &near : &far);
      uint32_t passes = 0;
      fx->Begin(&passes, 0);
      fx->BeginPass(0);
      dev->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, quad, sizeof(V));
      fx->EndPass();
      fx->End();
    }
  }
  cube->GenerateMipSubLevels();
  ASSERT_EQ(dev->SetRenderTarget(0, nullptr), GFX_OK);
  ASSERT_EQ(dev->SetDepthStencilSurface(nullptr), GFX_OK);
  gfxViewport vp;
  dev->GetViewport(&vp);
  EXPECT_EQ(vp.Width, (uint32_t)kW);
  EXPECT_EQ(At(Back(), 1, 1), 0xFF101010u);  // the back buffer kept its clear

  fx->SetTechnique("sample");
  fx->SetTexture("env", cube);
  V quad[4] = {{-1, -1, 0, 1}, {-1, 1, 0, 1}, {1, -1, 0, 1}, {1, 1, 0, 1}};
  const gfxVector4 dirs[6] = {{1, 0, 0, 0},  {-1, 0, 0, 0}, {0, 1, 0, 0},
                              {0, -1, 0, 0}, {0, 0, 1, 0},  {0, 0, -1, 0}};
  for (int f = 0; f < 6; ++f) {
    fx->SetVector("dir", &dirs[f]);
    uint32_t passes = 0;
    fx->Begin(&passes, 0);
    fx->BeginPass(0);
    dev->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, quad, sizeof(V));
    fx->EndPass();
    fx->End();
    EXPECT_EQ(At(Back(), kW / 2, kH / 2), colours[f]) << "face " << f;
  }
  fx->SetTexture("env", nullptr);
  depth->Release();
  cube->Release();
  fx->Release();
}
