// Render targets: every face of a cube texture drawn into with a depth surface
// of its own, then sampled by direction; the back buffer comes back untouched.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/gfxCubeTexture.h"
#include "platform/gfx/gfxEffect.h"
#include "platform/gfx/gfxSurface.h"
#include "tests/platform/gfx/GfxFixture.h"

namespace {
// Vertex for both techniques below. Their shared vertex shader passes x, y and z on and sets w to
// 1 itself, so positions are in clip space, -1 to 1 across the viewport, and the w given here has
// no effect.
struct V {
  float x, y, z, w;
};
}  // namespace

TEST_F(GfxFixture, CubeFacesAreRenderTargetsWithTheirOwnDepth) {
  // "fill" paints one flat tint under a Less depth test; "sample" reads the cube in one fixed
  // direction for the whole quad, with depth off. Any pixel of a "sample" draw therefore shows the
  // colour of the face that dir points at.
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
  // Faces run from 0 to 5, so 6 is refused, and a depth surface is refused as a colour target.
  gfxSurface* bad = nullptr;
  EXPECT_EQ(cube->GetCubeMapSurface(6, 0, &bad), GFXERR_INVALIDCALL);
  EXPECT_EQ(dev->SetRenderTarget(0, depth), GFXERR_INVALIDCALL);

  // A grey that none of the faces uses. It is checked again after the cube is drawn, to show that
  // no clear or quad meant for a face reached the back buffer.
  dev->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER, 0xFF101010, 1.0f, 0);
  // One 16x16 depth surface, the size of a face, serves all six in turn.
  ASSERT_EQ(dev->SetDepthStencilSurface(depth), GFX_OK);
  const uint32_t colours[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
  dev->SetFVF(GFXFVF_XYZRHW);
  for (uint32_t f = 0; f < 6; ++f) {
    gfxSurface* face = nullptr;
    ASSERT_EQ(cube->GetCubeMapSurface(f, 0, &face), GFX_OK);
    ASSERT_EQ(dev->SetRenderTarget(0, face), GFX_OK);
    face->Release();  // the device keeps its own reference
    // Setting a target also sets the viewport to its size: 16 here, and the window's 64 once the
    // back buffer returns.
    gfxViewport vp;
    dev->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 16u);
    // Depth must be cleared for each face: the 0.2 left by the one before would make the next near
    // quad fail, as 0.2 is not less than 0.2.
    dev->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    // A near quad of the face's colour, then a far one that the depth test hides.
    const gfxVector4 near{((colours[f] >> 16) & 255) / 255.0f, ((colours[f] >> 8) & 255) / 255.0f,
                          (colours[f] & 255) / 255.0f, 1.0f};
    const gfxVector4 far{0.5f, 0.5f, 0.5f, 1.0f};
    ASSERT_EQ(fx->SetTechnique("fill"), GFX_OK);
    for (int k = 0; k < 2; ++k) {
      // The far quad comes second, so only the depth test keeps its grey off the face.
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
  // In face order: +X, -X, +Y, -Y, +Z, -Z, so dirs[f] must find colours[f]. The shader uses only
  // xyz.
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
    // Each quad fills the window with depth off and covers the one before, so no clear is needed
    // between faces.
    EXPECT_EQ(At(Back(), kW / 2, kH / 2), colours[f]) << "face " << f;
  }
  fx->SetTexture("env", nullptr);
  depth->Release();
  cube->Release();
  fx->Release();
}

// A face copied into another cube's face: every pixel, whatever scissor the
// device holds; the copy's mipmaps made from it; surfaces that do not match
// refused; drawing goes on into the back buffer.
TEST_F(GfxFixture, StretchRectCopiesAFaceWholeIntoAnother) {
  // "small" has 8x8 faces and serves only as a destination of the wrong size.
  gfxCubeTexture *from = nullptr, *to = nullptr, *small = nullptr;
  ASSERT_EQ(dev->CreateCubeTexture(16, 1, GFXUSAGE_RENDERTARGET, GFXFMT_A8R8G8B8, GFXPOOL_DEFAULT, &from),
            GFX_OK);
  ASSERT_EQ(dev->CreateCubeTexture(16, 0, GFXUSAGE_RENDERTARGET | GFXUSAGE_AUTOGENMIPMAP, GFXFMT_A8R8G8B8,
                                   GFXPOOL_DEFAULT, &to),
            GFX_OK);
  ASSERT_EQ(dev->CreateCubeTexture(8, 1, GFXUSAGE_RENDERTARGET, GFXFMT_A8R8G8B8, GFXPOOL_DEFAULT, &small),
            GFX_OK);
  gfxSurface* depth = nullptr;
  // Has the same 16x16 size as a face, so StretchRect can refuse it below only for its kind.
  ASSERT_EQ(dev->CreateDepthStencilSurface(16, 16, GFXFMT_D16, &depth), GFX_OK);
  dev->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF101010, 1.0f, 0);
  // The alphas differ as well, and the comparison below takes all 32 bits, so a copy that blends
  // or drops alpha would fail.
  const uint32_t colours[6] = {0x80FF0000, 0xFF00FF00, 0x400000FF, 0xFFFFFF00, 0xFF00FFFF, 0x20FF00FF};
  for (uint32_t f = 0; f < 6; ++f) {
    gfxSurface* face = nullptr;
    ASSERT_EQ(from->GetCubeMapSurface(f, 0, &face), GFX_OK);
    ASSERT_EQ(dev->SetRenderTarget(0, face), GFX_OK);
    face->Release();
    dev->Clear(0, nullptr, GFXCLEAR_TARGET, colours[f], 1.0f, 0);
  }
  ASSERT_EQ(dev->SetRenderTarget(0, nullptr), GFX_OK);
  // Set after the faces are filled and left on during the copies. GL blits obey the scissor, so a
  // copy that left it on would reach only 4 of a face's 256 pixels.
  const gfxRect corner{0, 0, 2, 2};
  dev->SetScissorRect(&corner);
  dev->SetRenderState(GFXRS_SCISSORTESTENABLE, 1);

  gfxSurface *source = nullptr, *dest = nullptr, *mismatched = nullptr;
  ASSERT_EQ(from->GetCubeMapSurface(0, 0, &source), GFX_OK);
  ASSERT_EQ(small->GetCubeMapSurface(0, 0, &mismatched), GFX_OK);
  EXPECT_EQ(dev->StretchRect(source, mismatched), GFXERR_INVALIDCALL);
  EXPECT_EQ(dev->StretchRect(source, depth), GFXERR_INVALIDCALL);
  EXPECT_EQ(dev->StretchRect(source, source), GFXERR_INVALIDCALL);
  EXPECT_EQ(dev->StretchRect(nullptr, source), GFXERR_INVALIDCALL);
  // Both are released here because the loop below reuses source, and an overwritten pointer would
  // leave its reference held.
  mismatched->Release();
  source->Release();
  for (uint32_t f = 0; f < 6; ++f) {
    ASSERT_EQ(from->GetCubeMapSurface(f, 0, &source), GFX_OK);
    ASSERT_EQ(to->GetCubeMapSurface(f, 0, &dest), GFX_OK);
    EXPECT_EQ(dev->StretchRect(source, dest), GFX_OK);
    source->Release();
    dest->Release();
  }
  to->GenerateMipSubLevels();
  // Sized for level 0. Level 2 is 4x4, so just the first 16 entries are compared then, with n
  // taken before dest is released. Averaging a face of one colour gives that same colour, so the
  // mipmaps can be compared exactly.
  std::vector<uint32_t> pixels(16 * 16);
  for (uint32_t f = 0; f < 6; ++f)
    for (uint32_t level : {0u, 2u}) {
      ASSERT_EQ(to->GetCubeMapSurface(f, level, &dest), GFX_OK);
      ASSERT_EQ(dev->GetRenderTargetData(dest, pixels.data(), (uint32_t)pixels.size()), GFX_OK);
      const uint32_t n = dest->Width() * dest->Height();
      dest->Release();
      uint32_t wrong = 0;
      for (uint32_t i = 0; i < n; ++i) wrong += pixels[i] != colours[f];
      EXPECT_EQ(wrong, 0u) << "face " << f << " level " << level;
    }
  // The scissor has to go off first, or the clear would stay in the 2x2 corner and the centre
  // would keep 0xFF101010.
  dev->SetRenderState(GFXRS_SCISSORTESTENABLE, 0);
  dev->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF202020, 1.0f, 0);
  EXPECT_EQ(At(Back(), kW / 2, kH / 2), 0xFF202020u);
  depth->Release();
  small->Release();
  to->Release();
  from->Release();
}
