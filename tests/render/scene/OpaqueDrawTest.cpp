// A draw whose alpha is its texture's own leaves off the alpha test none of
// its texels can fail and the blending of texels that cover, drawing the
// same pixels without a discarding program.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gfx/gfxTexture.h"
#include "render/scene/OpaqueDraw.h"
#include "tests/platform/gfx/GfxFixture.h"

namespace {

// Checks OpaqueDraw, which switches off the alpha test and blending for as long as it lives and
// puts them back when it goes out of scope. One test reads the render states inside and after that
// scope; the other draws the same quad with and without it and compares the pixels. The fixture's
// helpers build the texture, set the states that OpaqueDraw starts from, read them back and draw.
class OpaqueDrawTest : public GfxFixture {
 protected:
  // A 4 x 4 texture of one colour, with one texel of its own.
  gfxTexture* Texture(uint32_t argb, uint32_t odd) {
    // The caller owns the texture and releases it. EXPECT is used here because gtest's fatal
    // ASSERT needs a function that returns void.
    gfxTexture* t = nullptr;
    EXPECT_EQ(dev->CreateTexture(4, 4, 1, 0, GFXFMT_A8R8G8B8, GFXPOOL_MANAGED, &t), GFX_OK);
    gfxLockedRect lr;
    EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), GFX_OK);
    // Pitch counts bytes, so the row is found on a byte pointer before the cast to texels.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch)[x] =
            x == 1 && y == 2 ? odd : argb;
    t->UnlockRect(0);
    return t;
  }
  // The room's states: source-over blending and the alpha test at 8 or more.
  void RoomStates(uint32_t func = GFXCMP_GREATEREQUAL, uint32_t dest = GFXBLEND_INVSRCALPHA) {
    dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
    dev->SetRenderState(GFXRS_SRCBLEND, GFXBLEND_SRCALPHA);
    dev->SetRenderState(GFXRS_DESTBLEND, dest);
    dev->SetRenderState(GFXRS_ALPHATESTENABLE, 1);
    dev->SetRenderState(GFXRS_ALPHAREF, 8);
    dev->SetRenderState(GFXRS_ALPHAFUNC, func);
  }
  uint32_t State(uint32_t s) {
    uint32_t v = 0;
    dev->GetRenderState(s, &v);
    return v;
  }
  void DrawTextured(gfxTexture* t) {
    dev->SetTexture(0, t);
    dev->SetTextureStageState(0, GFXTSS_COLOROP, GFXTOP_SELECTARG1);
    dev->SetTextureStageState(0, GFXTSS_ALPHAOP, GFXTOP_SELECTARG1);
    dev->SetFVF(GFXFVF_XYZRHW | GFXFVF_TEX1);
    dev->SetRenderState(GFXRS_CULLMODE, GFXCULL_NONE);
    // Positions are already in screen space. The half-pixel shift puts the quad's edges on pixel
    // borders, so it covers pixels 0 to 31 and each texel fills 8 x 8 of them; the odd texel lands
    // on x 8 to 15, y 16 to 23.
    struct V {
      float x, y, z, rhw, u, v;
    } q[4] = {{-0.5f, 31.5f, 0, 1, 0, 1},
              {-0.5f, -0.5f, 0, 1, 0, 0},
              {31.5f, 31.5f, 0, 1, 1, 1},
              {31.5f, -0.5f, 0, 1, 1, 0}};
    ASSERT_EQ(dev->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, q, sizeof(V)), GFX_OK);
  }
};

TEST_F(OpaqueDrawTest, OnlyWhatCannotChangeThePixelsIsLeftOff) {
  // The test goes off only when the least alpha times scale is above the reference: 8 keeps it
  // although 8 would pass, 9 drops it, and 255 * 0.5 = 127.5 drops it too. Blending goes off only
  // at a full 255, and not with a destination factor of one, which adds the background even then.
  struct Case {
    const char* what;
    uint32_t texel, odd;  // the texture's texels
    float scale;
    uint32_t func, dest;
    bool testOff, blendOff;
  } cases[] = {
      {"opaque", 0xFF808080, 0xFF808080, 1.0f, GFXCMP_GREATEREQUAL, GFXBLEND_INVSRCALPHA, true, true},
      {"one texel at the reference", 0xFF808080, 0x08808080, 1.0f, GFXCMP_GREATEREQUAL, GFXBLEND_INVSRCALPHA,
       false, false},
      {"one texel above it", 0xFF808080, 0x09808080, 1.0f, GFXCMP_GREATEREQUAL, GFXBLEND_INVSRCALPHA, true,
       false},
      {"one texel see-through", 0xFF808080, 0x00808080, 1.0f, GFXCMP_GREATEREQUAL, GFXBLEND_INVSRCALPHA,
       false, false},
      {"faded to a half", 0xFF808080, 0xFF808080, 0.5f, GFXCMP_GREATEREQUAL, GFXBLEND_INVSRCALPHA, true,
       false},
      {"faded to nothing", 0xFF808080, 0xFF808080, 0.0f, GFXCMP_GREATEREQUAL, GFXBLEND_INVSRCALPHA, false,
       false},
      {"a test of less than", 0xFF808080, 0xFF808080, 1.0f, GFXCMP_LESS, GFXBLEND_INVSRCALPHA, false, true},
      {"additive blending", 0xFF808080, 0xFF808080, 1.0f, GFXCMP_GREATEREQUAL, GFXBLEND_ONE, true, false},
  };
  for (const Case& c : cases) {
    gfxTexture* t = Texture(c.texel, c.odd);
    RoomStates(c.func, c.dest);
    {
      // The inner scope ends before the states are read again, so the destructor has run by then.
      const OpaqueDraw opaque(dev, t, c.scale);
      EXPECT_EQ(State(GFXRS_ALPHATESTENABLE) == 0, c.testOff) << c.what;
      EXPECT_EQ(State(GFXRS_ALPHABLENDENABLE) == 0, c.blendOff) << c.what;
    }
    EXPECT_EQ(State(GFXRS_ALPHATESTENABLE), 1u) << c.what << ": given back";
    EXPECT_EQ(State(GFXRS_ALPHABLENDENABLE), 1u) << c.what << ": given back";
    t->Release();
  }
  // No texture: nothing is known, nothing changes.
  RoomStates();
  {
    const OpaqueDraw none(dev, nullptr);
    EXPECT_EQ(State(GFXRS_ALPHATESTENABLE), 1u);
    EXPECT_EQ(State(GFXRS_ALPHABLENDENABLE), 1u);
  }
  // A least alpha known without a texture (pixels drawn opaque, or not).
  {
    // A float in place of the texture is the least alpha itself, on the 0 to 255 scale.
    const OpaqueDraw opaque(dev, 255.0f);
    EXPECT_EQ(State(GFXRS_ALPHATESTENABLE), 0u);
    EXPECT_EQ(State(GFXRS_ALPHABLENDENABLE), 0u);
  }
  EXPECT_EQ(State(GFXRS_ALPHATESTENABLE), 1u);
  EXPECT_EQ(State(GFXRS_ALPHABLENDENABLE), 1u);
  {
    const OpaqueDraw atTheReference(dev, 8.0f);
    EXPECT_EQ(State(GFXRS_ALPHATESTENABLE), 1u);
    EXPECT_EQ(State(GFXRS_ALPHABLENDENABLE), 1u);
  }
}

TEST_F(OpaqueDrawTest, TheSamePixelsWithoutADiscardingDraw) {
  gfxTexture* t = Texture(0xFF4080C0, 0xFFC08040);
  auto draw = [&](bool opaque) {
    dev->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF202020, 1.0f, 0);
    RoomStates();
    // The device's count keeps running, so only the difference belongs to this draw.
    const uint32_t tested = dev->GetAlphaTestedDrawCount();
    if (opaque) {
      // Must outlive the draw call, or the states would be back on before it.
      const OpaqueDraw leaveOff(dev, t);
      DrawTextured(t);
    } else {
      DrawTextured(t);
    }
    EXPECT_EQ(dev->GetAlphaTestedDrawCount() - tested, opaque ? 0u : 1u);
    return Back();
  };
  const std::vector<uint32_t> tested = draw(false), plain = draw(true);
  // Rules out two pictures that match only because neither shows the quad: the clear colour is
  // 0xFF202020.
  EXPECT_EQ(At(plain, 5, 5), 0xFF4080C0u);
  EXPECT_TRUE(tested == plain);
  dev->SetTexture(0, nullptr);
  t->Release();
}

}  // namespace
