// The device layer drawn for real (Mesa under Xvfb) and read back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/gfxDeviceImpl.h"
#include "platform/gfx/gfxEffect.h"
#include "platform/gfx/gfxIndexBuffer.h"
#include "platform/gfx/gfxMath.h"
#include "platform/gfx/gfxSurface.h"
#include "platform/gfx/gfxTexture.h"
#include "platform/gfx/gfxVertexBuffer.h"
#include "platform/gfx/gfxVertexDeclaration.h"
#include "tests/platform/gfx/GfxFixture.h"

namespace {

// Fills four vertices in triangle strip order: bottom-left, top-left, bottom-right, top-right.
// Depth is 0 and rhw is 1, so the positions are taken as screen pixels. With l = 4 and r = 10 the
// quad spans x from 3.5 to 9.5 and covers columns 4 to 9.
void Quad(TLVertex* v, float l, float t, float r, float b, uint32_t c) {
  // Pixel centres are at integers: a quad from l - 0.5 to r - 0.5 covers pixels l .. r - 1.
  v[0] = {l - 0.5f, b - 0.5f, 0, 1, c};
  v[1] = {l - 0.5f, t - 0.5f, 0, 1, c};
  v[2] = {r - 0.5f, b - 0.5f, 0, 1, c};
  v[3] = {r - 0.5f, t - 0.5f, 0, 1, c};
}

}  // namespace

// Three clears of shrinking extent are laid over each other, each in its own colour, so a pixel's
// colour tells which was the last clear to reach it.
TEST_F(GfxFixture, ClearFillsViewportAndScissorOnly) {
  ASSERT_EQ(dev->Clear(0, nullptr, GFXCLEAR_TARGET | GFXCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0), GFX_OK);
  // Origin (8, 4) and size 16 x 8: columns 8 to 23 and rows 4 to 11. The probes at (23, 11) and
  // (24, 11) sit on both sides of the right edge.
  gfxViewport vp{8, 4, 16, 8, 0, 1};
  ASSERT_EQ(dev->SetViewport(&vp), GFX_OK);
  ASSERT_EQ(dev->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), GFX_OK);
  // A rectangle holds left, top, right and bottom, with the last two exclusive, unlike the
  // viewport's width and height. This one covers just the pixels (10, 5) and (11, 5).
  gfxRect sc{10, 5, 12, 6};
  dev->SetScissorRect(&sc);
  dev->SetRenderState(GFXRS_SCISSORTESTENABLE, 1);
  ASSERT_EQ(dev->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), GFX_OK);
  auto px = Back();
  EXPECT_EQ(At(px, 0, 0), 0xFF102030u);
  EXPECT_EQ(At(px, 8, 4), 0xFFFF0000u);  // viewport corner, top row first
  EXPECT_EQ(At(px, 23, 11), 0xFFFF0000u);
  EXPECT_EQ(At(px, 24, 11), 0xFF102030u);
  EXPECT_EQ(At(px, 10, 5), 0xFF00FF00u);  // scissor inside the viewport
  EXPECT_EQ(At(px, 12, 5), 0xFFFF0000u);
}

// Draws an opaque quad and a half-transparent one on blue, then probes pixels on both sides of the
// first quad's edges. An error of half a pixel in the position mapping would move at least one of
// those edges.
TEST_F(GfxFixture, PretransformedQuadCoversExactPixelsAndBlends) {
  dev->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
  dev->SetFVF(GFXFVF_XYZRHW | GFXFVF_DIFFUSE);
  // Depth test and culling are switched off so that coverage and blending alone decide the result.
  dev->SetRenderState(GFXRS_ZENABLE, 0);
  dev->SetRenderState(GFXRS_CULLMODE, GFXCULL_NONE);
  TLVertex v[4];
  Quad(v, 4, 2, 10, 6, 0xFFFFFFFF);
  ASSERT_EQ(dev->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, v, sizeof(TLVertex)), GFX_OK);
  dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
  dev->SetRenderState(GFXRS_SRCBLEND, GFXBLEND_SRCALPHA);
  dev->SetRenderState(GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA);
  // Alpha 0x80 is 128 / 255, about 0.502. Red becomes 255 * 0.502 = 128 and the blue beneath keeps
  // 255 * 0.498 = 127; the tolerance of 2 below allows for rounding.
  Quad(v, 20, 2, 24, 6, 0x80FF0000);
  ASSERT_EQ(dev->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, v, sizeof(TLVertex)), GFX_OK);
  auto px = Back();
  EXPECT_EQ(At(px, 4, 2), 0xFFFFFFFFu);
  // The last covered pixel: right edge 10 and bottom edge 6 are exclusive, so its neighbours (10,
  // 5) and (9, 6) must still be blue. The mask drops their alpha from the comparison.
  EXPECT_EQ(At(px, 9, 5), 0xFFFFFFFFu);
  EXPECT_EQ(At(px, 10, 5) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(At(px, 9, 6) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(At(px, 3, 2) & 0xFFFFFF, 0x0000FFu);
  uint32_t c = At(px, 21, 3);
  EXPECT_NEAR((int)((c >> 16) & 255), 128, 2);  // half red over blue
  EXPECT_NEAR((int)(c & 255), 127, 2);
}

// A cull mode names the winding that is thrown away: GFXCULL_CCW keeps this clockwise triangle and
// GFXCULL_CW removes it. The mapping from y-down screen coordinates to GL must not flip that
// sense.
TEST_F(GfxFixture, CullModesFollowScreenWinding) {
  dev->SetFVF(GFXFVF_XYZRHW | GFXFVF_DIFFUSE);
  dev->SetRenderState(GFXRS_ZENABLE, 0);
  // Clockwise on screen (y down): top-left, top-right, bottom-left.
  TLVertex cw[3] = {{2, 2, 0, 1, 0xFFFFFFFF}, {30, 2, 0, 1, 0xFFFFFFFF}, {2, 30, 0, 1, 0xFFFFFFFF}};
  struct Case {
    uint32_t cull;
    bool drawn;
  } cases[] = {{GFXCULL_CCW, true}, {GFXCULL_CW, false}, {GFXCULL_NONE, true}};
  // The target is cleared in each round, otherwise the triangle of the first case would still show
  // in the second, where nothing may be drawn.
  for (const Case& c : cases) {
    dev->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    dev->SetRenderState(GFXRS_CULLMODE, c.cull);
    dev->DrawPrimitiveUP(GFXPT_TRIANGLELIST, 1, cw, sizeof(TLVertex));
    // Pixel (5, 5) lies well inside the triangle, whose long side runs where x + y = 32.
    EXPECT_EQ(At(Back(), 5, 5) == 0xFFFFFFFFu, c.drawn) << "cull mode " << c.cull;
  }
}

// Fills a 2 x 2 texture with one repeated texel per format, draws it blended over black and checks
// the colour. A texel with alpha 0 therefore comes out black whatever its colour bits are.
TEST_F(GfxFixture, TexturesOfEachFormatSampleTheirColours) {
  // Texel bytes are in memory order, low byte first. {0x30, 0x20, 0x10, 0xFF} is the word
  // 0xFF102030. {0x00, 0xF8} is 0xF800, full red in 5:6:5. {0x0F, 0xF0} is 0xF00F, opaque blue in
  // 4:4:4:4, while {0xFF, 0x0F} is 0x0FFF, white with alpha 0.
  struct Case {
    uint32_t format;
    std::vector<uint8_t> texel;  // one texel, as locked
    uint32_t expect;             // ARGB drawn over black with alpha blending
  } cases[] = {
      {GFXFMT_A8R8G8B8, {0x30, 0x20, 0x10, 0xFF}, 0x102030},
      {GFXFMT_X8R8G8B8, {0x30, 0x20, 0x10, 0x00}, 0x102030},  // alpha byte ignored
      {GFXFMT_R5G6B5, {0x00, 0xF8}, 0xFF0000},
      {GFXFMT_R5G6B5, {0x00, 0x00}, 0x000000},  // the transparent key
      {GFXFMT_A4R4G4B4, {0x0F, 0xF0}, 0x0000FF},
      {GFXFMT_A4R4G4B4, {0xFF, 0x0F}, 0x000000},  // alpha 0
  };
  for (const Case& c : cases) {
    gfxTexture* tex = nullptr;
    ASSERT_EQ(dev->CreateTexture(2, 2, 1, 0, c.format, GFXPOOL_MANAGED, &tex), GFX_OK);
    gfxLockedRect lr;
    ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), GFX_OK);
    // Rows are stepped by the returned pitch, which need not equal width times texel size.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x)
        std::memcpy((uint8_t*)lr.pBits + y * lr.Pitch + x * c.texel.size(), c.texel.data(), c.texel.size());
    ASSERT_EQ(tex->UnlockRect(0), GFX_OK);
    dev->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    dev->SetTexture(0, tex);
    dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
    dev->SetRenderState(GFXRS_SRCBLEND, GFXBLEND_SRCALPHA);
    dev->SetRenderState(GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA);
    // These vertices carry no diffuse colour, so the stage selects a single argument instead of
    // combining two.
    dev->SetTextureStageState(0, GFXTSS_COLOROP, GFXTOP_SELECTARG1);
    dev->SetFVF(GFXFVF_XYZRHW | GFXFVF_TEX1);
    // Covers pixels 0 to 7 in both directions with the whole texture. The four texels are equal,
    // so neither filtering nor the exact texture coordinate can change the colour at (3, 3).
    struct V {
      float x, y, z, rhw, u, v;
    } q[4] = {{-0.5f, 7.5f, 0, 1, 0, 1},
              {-0.5f, -0.5f, 0, 1, 0, 0},
              {7.5f, 7.5f, 0, 1, 1, 1},
              {7.5f, -0.5f, 0, 1, 1, 0}};
    dev->SetRenderState(GFXRS_CULLMODE, GFXCULL_NONE);
    ASSERT_EQ(dev->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, q, sizeof(V)), GFX_OK);
    EXPECT_EQ(At(Back(), 3, 3) & 0xFFFFFF, c.expect) << "format " << c.format;
    // The stage is emptied before the release, so the next case starts with no texture bound.
    dev->SetTexture(0, nullptr);
    tex->Release();
  }
}

// Uploads a single compressed block and draws it over 8 x 8 pixels, checking both the block layout
// seen by a lock and the decoded colour.
TEST_F(GfxFixture, CompressedTextureDecodes) {
  // One DXT1 block: colour 0 pure green, colour 1 black, all texels index 0.
  gfxTexture* tex = nullptr;
  ASSERT_EQ(dev->CreateTexture(4, 4, 1, 0, GFXFMT_DXT1, GFXPOOL_MANAGED, &tex), GFX_OK);
  gfxLockedRect lr;
  ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), GFX_OK);
  // The pitch of a compressed level counts a row of blocks: 4 texels across make one block of 8
  // bytes.
  EXPECT_EQ(lr.Pitch, 8);
  // Colours are 5:6:5, low byte first: {0xE0, 0x07} is 0x07E0, full green. The first colour is
  // greater than the second, which selects the opaque four-colour palette, and the zero index
  // bytes pick colour 0 for the 16 texels.
  const uint8_t block[8] = {0xE0, 0x07, 0x00, 0x00, 0, 0, 0, 0};
  std::memcpy(lr.pBits, block, 8);
  tex->UnlockRect(0);
  dev->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  dev->SetTexture(0, tex);
  dev->SetFVF(GFXFVF_XYZRHW | GFXFVF_TEX1);
  dev->SetRenderState(GFXRS_CULLMODE, GFXCULL_NONE);
  struct V {
    float x, y, z, rhw, u, v;
  } q[4] = {{-0.5f, 7.5f, 0, 1, 0, 1},
            {-0.5f, -0.5f, 0, 1, 0, 0},
            {7.5f, 7.5f, 0, 1, 1, 1},
            {7.5f, -0.5f, 0, 1, 1, 0}};
  dev->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, q, sizeof(V));
  EXPECT_EQ(At(Back(), 2, 2), 0xFF00FF00u);
  tex->Release();
}

// Texture pixels live in GL: a lock reads back what was sent (a rectangle's
// neighbours too), a fresh level is zeros, and formats GL holds converted keep
// their own bytes.
TEST_F(GfxFixture, LockedTexturesReadBackTheirLevels) {
  // Lists formats of 4, 2 and 1 bytes per texel and one block format, so that each row size below
  // is exercised.
  struct Case {
    uint32_t format;
    uint32_t bytesPerTexel;  // 0: a DXT1 block per 4 x 4
  } cases[] = {{GFXFMT_A8R8G8B8, 4}, {GFXFMT_X8R8G8B8, 4}, {GFXFMT_A4R4G4B4, 2},
               {GFXFMT_A1R5G5B5, 2}, {GFXFMT_L8, 1},       {GFXFMT_A8, 1},
               {GFXFMT_R5G6B5, 2},   {GFXFMT_DXT1, 0},     {GFXFMT_A8L8, 2}};
  for (const Case& c : cases) {
    gfxTexture* tex = nullptr;
    ASSERT_EQ(dev->CreateTexture(8, 8, 2, 0, c.format, GFXPOOL_MANAGED, &tex), GFX_OK);
    for (uint32_t level = 0; level < 2; ++level) {
      // Level 0 has a side of 8 and level 1 a side of 4. For DXT1 that makes 2 rows of 16 bytes,
      // then 1 row of 8 bytes, because a row there is a row of blocks.
      const uint32_t side = 8 >> level;
      const size_t rowBytes = c.bytesPerTexel ? side * c.bytesPerTexel : (side / 4) * 8;
      const uint32_t rows = c.bytesPerTexel ? side : side / 4;
      gfxLockedRect lr;
      ASSERT_EQ(tex->LockRect(level, &lr, nullptr, 0), GFX_OK);
      for (uint32_t y = 0; y < rows; ++y)
        for (size_t x = 0; x < rowBytes; ++x) {
          // One pass does two jobs: each byte is first checked to be zero, then overwritten with a
          // pattern depending on level, row and column.
          uint8_t& b = static_cast<uint8_t*>(lr.pBits)[y * lr.Pitch + x];
          EXPECT_EQ(b, 0) << "format " << c.format << " level " << level;
          // The pattern fits in a byte without wrapping. Its largest value is on level 1 of a
          // 4-byte format, 100 + 3 * 16 + 15 + 1 = 164; level 0 reaches 7 * 16 + 31 + 1 = 144.
          // Both stay below the 0xEE written later, so the two cannot be confused.
          b = (uint8_t)(level * 100 + y * 16 + x + 1);
        }
      ASSERT_EQ(tex->UnlockRect(level), GFX_OK);
    }
    // One texel (one block) rewritten through a rectangle.
    const gfxRect one{4, 4, 8, 8};
    gfxLockedRect lr;
    ASSERT_EQ(tex->LockRect(0, &lr, &one, 0), GFX_OK);
    std::memset(lr.pBits, 0xEE, c.bytesPerTexel ? c.bytesPerTexel : 8);
    ASSERT_EQ(tex->UnlockRect(0), GFX_OK);
    for (uint32_t level = 0; level < 2; ++level) {
      const uint32_t side = 8 >> level;
      const size_t rowBytes = c.bytesPerTexel ? side * c.bytesPerTexel : (side / 4) * 8;
      const uint32_t rows = c.bytesPerTexel ? side : side / 4;
      // Level 1 is read as well, to show that rewriting part of level 0 left it alone.
      ASSERT_EQ(tex->LockRect(level, &lr, nullptr, GFXLOCK_READONLY), GFX_OK);
      for (uint32_t y = 0; y < rows; ++y)
        for (size_t x = 0; x < rowBytes; ++x) {
          const size_t texel = c.bytesPerTexel ? c.bytesPerTexel : 8;
          // Finds the bytes set to 0xEE. Column 4 begins halfway along a row: bytes 16 to 19 of
          // row 4 for a 4-byte format, byte 4 of row 4 for a 1-byte format, bytes 8 to 15 of block
          // row 1 for DXT1.
          const bool rewritten =
              level == 0 && y == (c.bytesPerTexel ? 4u : 1u) && x >= rowBytes / 2 && x < rowBytes / 2 + texel;
          const uint8_t want = rewritten ? 0xEE : (uint8_t)(level * 100 + y * 16 + x + 1);
          EXPECT_EQ(static_cast<const uint8_t*>(lr.pBits)[y * lr.Pitch + x], want)
              << "format " << c.format << " level " << level << " row " << y << " byte " << x;
        }
      ASSERT_EQ(tex->UnlockRect(level), GFX_OK);
    }
    tex->Release();
  }
}

// A texture drawn into as a render target locks as drawn; the device's count
// of texture memory gives back what a released texture took.
TEST_F(GfxFixture, RenderTargetTexturesLockAsDrawnAndFreeTheirMemory) {
  // Taken before the texture exists, as the baseline for both the cost and the final return to the
  // same figure.
  const uint32_t before = dev->GetAvailableTextureMem();
  gfxTexture* tex = nullptr;
  ASSERT_EQ(dev->CreateTexture(16, 8, 1, GFXUSAGE_RENDERTARGET, GFXFMT_A8R8G8B8, GFXPOOL_DEFAULT, &tex),
            GFX_OK);
  // One level of 16 x 8 texels at 4 bytes each: 512 bytes.
  EXPECT_EQ(before - dev->GetAvailableTextureMem(), 16u * 8u * 4u);
  gfxSurface* back = nullptr;
  // The current target is fetched first so that it can be put back. It may be null, which is why
  // its release below is conditional.
  ASSERT_EQ(dev->GetRenderTarget(0, &back), GFX_OK);
  gfxSurface* level = nullptr;
  ASSERT_EQ(tex->GetSurfaceLevel(0, &level), GFX_OK);
  ASSERT_EQ(dev->SetRenderTarget(0, level), GFX_OK);
  // The local reference is given up while the surface is the current target; the clear that
  // follows must still reach the texture.
  level->Release();
  dev->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF336699, 1.0f, 0);
  // The texture stops being the target before it is locked and released.
  dev->SetRenderTarget(0, back);  // none: the back buffer
  if (back) back->Release();
  gfxLockedRect lr;
  ASSERT_EQ(tex->LockRect(0, &lr, nullptr, GFXLOCK_READONLY), GFX_OK);
  // Each row is found through the pitch in bytes before it is read as 32-bit pixels. ASSERT stops
  // at the first wrong pixel instead of reporting up to 128 of them.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(lr.pBits) + y * lr.Pitch)[x],
                0xFF336699u)
          << x << ", " << y;
  tex->UnlockRect(0);
  tex->Release();
  EXPECT_EQ(dev->GetAvailableTextureMem(), before);
}

// The least alpha of a level in each format, as GL samples it: the formats
// without alpha are opaque, 5:6:5 has its transparent key, a DXT1 block only
// where it uses its transparent index, a DXT5 block its palette's least.
TEST(GfxMinAlpha, TheLeastAlphaOfEachFormat) {
  // Four-bit alpha widens by 17: nibble 8 gives 136 and nibble 3 gives 51. DXT1 has a transparent
  // index 3 if its first colour is not greater than its second. In the eight-step DXT5 case the
  // codes are all 7, which decode to (250 + 6 * 180) / 7 = 190, yet 180 is expected because the
  // palette's lower end counts. In six-step blocks code 6 means 0 and counts when a texel uses it;
  // unused, as in the first DXT5 case, it leaves 255.
  struct Case {
    const char* what;
    // The size is in texels and may be smaller than a block. Texels of a block beyond it must be
    // ignored, as in the 2 x 2 case.
    uint32_t format, w, h;
    std::vector<uint8_t> bytes;
    uint8_t want;
  } cases[] = {
      {"32-bit opaque", GFXFMT_A8R8G8B8, 2, 1, {1, 2, 3, 255, 4, 5, 6, 255}, 255},
      {"32-bit, one texel 7", GFXFMT_A8R8G8B8, 2, 1, {1, 2, 3, 255, 4, 5, 6, 7}, 7},
      {"no alpha byte", GFXFMT_X8R8G8B8, 1, 1, {1, 2, 3, 0}, 255},
      {"5:6:5 without the key", GFXFMT_R5G6B5, 2, 1, {1, 0, 0, 0xF8}, 255},
      {"5:6:5 with the key", GFXFMT_R5G6B5, 2, 1, {1, 0, 0, 0}, 0},
      {"4:4:4:4", GFXFMT_A4R4G4B4, 2, 1, {0, 0xF0, 0, 0x80}, 136},
      {"1:5:5:5, one clear bit", GFXFMT_A1R5G5B5, 2, 1, {0, 0x80, 0, 0x7F}, 0},
      {"8-bit alpha", GFXFMT_A8, 2, 1, {200, 90}, 90},
      {"DXT1 four colours", GFXFMT_DXT1, 4, 4, {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, 255},
      {"DXT1 three colours, index 3 used", GFXFMT_DXT1, 4, 4, {0, 0, 0xFF, 0xFF, 0, 0, 0xC0, 0}, 0},
      {"DXT1 three colours, index 3 unused", GFXFMT_DXT1, 4, 4, {0, 0, 0xFF, 0xFF, 0x55, 0xAA, 0, 0}, 255},
      // Index 3 only in texel (3, 3), outside a 2 x 2 level.
      {"DXT1 transparent past the edge", GFXFMT_DXT1, 2, 2, {0, 0, 0xFF, 0xFF, 0, 0, 0, 0xC0}, 255},
      {"DXT3 nibbles",
       GFXFMT_DXT3,
       4,
       4,
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0},
       51},
      {"DXT5 opaque, both ends 255",
       GFXFMT_DXT5,
       4,
       4,
       {255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       255},
      {"DXT5 six steps, code 6 used",
       GFXFMT_DXT5,
       4,
       4,
       {200, 255, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       0},
      {"DXT5 eight steps between 180 and 250",
       GFXFMT_DXT5,
       4,
       4,
       {250, 180, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0},
       180},
      {"a format without a known alpha", GFXFMT_D16, 1, 1, {0xFF, 0xFF}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(gfxMinAlpha(c.format, c.bytes.data(), c.w, c.h), c.want) << c.what;
}

// A texture knows the least alpha of all its levels: a level still blank
// counts as zeros, a level drawn into as unknown.
TEST_F(GfxFixture, TexturesKnowTheLeastAlphaOfTheirLevels) {
  // Fills one whole level with a single colour. ASSERT needs a function returning void and leaves
  // just this lambda, so a failed lock is reported while the test itself goes on.
  auto fill = [](gfxTexture* t, uint32_t level, uint32_t argb) {
    gfxLockedRect lr;
    ASSERT_EQ(t->LockRect(level, &lr, nullptr, 0), GFX_OK);
    for (uint32_t y = 0; y < t->LevelHeight(level); ++y)
      for (uint32_t x = 0; x < t->LevelWidth(level); ++x)
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch)[x] = argb;
    ASSERT_EQ(t->UnlockRect(level), GFX_OK);
  };
  gfxTexture* tex = nullptr;
  // Two levels, 4 x 4 and 2 x 2, so that one can be written while the other is still blank.
  ASSERT_EQ(dev->CreateTexture(4, 4, 2, 0, GFXFMT_A8R8G8B8, GFXPOOL_MANAGED, &tex), GFX_OK);
  EXPECT_EQ(tex->MinAlpha(), 0) << "fresh: zeros";
  fill(tex, 0, 0xFF102030);
  EXPECT_EQ(tex->MinAlpha(), 0) << "level 1 still blank";
  fill(tex, 1, 0xFE102030);
  // The least of 255 on level 0 and 0xFE = 254 on level 1.
  EXPECT_EQ(tex->MinAlpha(), 254);
  // Raising level 1 from 254 to 255 must raise the result as well, which a running minimum that
  // only ever falls would miss.
  fill(tex, 1, 0xFF102030);
  EXPECT_EQ(tex->MinAlpha(), 255) << "a level written again counts anew";
  tex->Release();

  ASSERT_EQ(dev->CreateTexture(4, 4, 1, 0, GFXFMT_X8R8G8B8, GFXPOOL_MANAGED, &tex), GFX_OK);
  // Nothing has been written here, yet the answer is 255, because the format's unused byte does
  // not count as alpha.
  EXPECT_EQ(tex->MinAlpha(), 255);
  tex->Release();

  // Level count 0 asks for the full chain. Just level 0 is written, and the smaller levels must
  // not count as blank, or the result would be 0.
  ASSERT_EQ(dev->CreateTexture(4, 4, 0, GFXUSAGE_AUTOGENMIPMAP, GFXFMT_A8R8G8B8, GFXPOOL_MANAGED, &tex),
            GFX_OK);
  fill(tex, 0, 0xC0102030);
  EXPECT_EQ(tex->MinAlpha(), 0xC0) << "levels made from level 0";
  tex->Release();

  ASSERT_EQ(dev->CreateTexture(4, 4, 1, GFXUSAGE_RENDERTARGET, GFXFMT_A8R8G8B8, GFXPOOL_DEFAULT, &tex),
            GFX_OK);
  // Filled opaque through a lock first, so that the 0 expected at the end can come only from
  // drawing into the texture.
  fill(tex, 0, 0xFF000000);
  EXPECT_EQ(tex->MinAlpha(), 255);
  gfxSurface* back = nullptr;
  gfxSurface* level = nullptr;
  ASSERT_EQ(dev->GetRenderTarget(0, &back), GFX_OK);
  ASSERT_EQ(tex->GetSurfaceLevel(0, &level), GFX_OK);
  ASSERT_EQ(dev->SetRenderTarget(0, level), GFX_OK);
  level->Release();
  // The clear writes alpha 0x80, but the expected answer is 0 and not 128: what the GPU has drawn
  // is not read back to find its alpha.
  dev->Clear(0, nullptr, GFXCLEAR_TARGET, 0x80336699, 1.0f, 0);
  dev->SetRenderTarget(0, back);
  if (back) back->Release();
  EXPECT_EQ(tex->MinAlpha(), 0) << "drawn into: not known";
  tex->Release();
}

// Draws a square from a vertex buffer, an index buffer and an explicit declaration instead of an
// FVF code, and checks on the way which locks and draws are refused.
TEST_F(GfxFixture, IndexedDrawFromBuffersWithDeclaration) {
  // Stream 0 holds the position at offset 0 and the colour at offset 16, right after four floats
  // of 4 bytes. These offsets must agree with TLVertex, whose size is passed as the stride below.
  gfxVertexElement el[] = {{0, 0, GFXDECLTYPE_FLOAT4, 0, GFXDECLUSAGE_POSITIONT, 0},
                           {0, 16, GFXDECLTYPE_COLOR, 0, GFXDECLUSAGE_COLOR, 0},
                           GFXDECL_END()};
  gfxVertexDeclaration* decl = nullptr;
  ASSERT_EQ(dev->CreateVertexDeclaration(el, &decl), GFX_OK);
  gfxVertexBuffer* vb = nullptr;
  gfxIndexBuffer* ib = nullptr;
  ASSERT_EQ(dev->CreateVertexBuffer(4 * sizeof(TLVertex), GFXUSAGE_WRITEONLY | GFXUSAGE_DYNAMIC, 0,
                                    GFXPOOL_DEFAULT, &vb),
            GFX_OK);
  ASSERT_EQ(dev->CreateIndexBuffer(6 * 2, GFXUSAGE_WRITEONLY, GFXFMT_INDEX16, GFXPOOL_MANAGED, &ib), GFX_OK);
  void* p = nullptr;
  // A size of 0 locks from the offset to the end of the buffer, and all four vertices are then
  // written through the pointer.
  ASSERT_EQ(vb->Lock(0, 0, &p, GFXLOCK_DISCARD), GFX_OK);
  TLVertex* v = (TLVertex*)p;
  // The corners at 9.5 and 19.5 cover pixels 10 to 19, by the same half-pixel rule as in Quad.
  v[0] = {9.5f, 9.5f, 0, 1, 0xFFFF00FF};
  v[1] = {19.5f, 9.5f, 0, 1, 0xFFFF00FF};
  v[2] = {19.5f, 19.5f, 0, 1, 0xFFFF00FF};
  v[3] = {9.5f, 19.5f, 0, 1, 0xFFFF00FF};
  vb->Unlock();
  EXPECT_EQ(vb->Lock(0, 8, &p, 0), GFX_OK);
  EXPECT_EQ(vb->Lock(0, 8, &p, 0), GFXERR_INVALIDCALL);  // already locked
  // The refused second lock left the first one standing, so one Unlock is enough to end it.
  vb->Unlock();
  // Four vertices of 20 bytes make 80 bytes, so offset 100 lies outside the buffer.
  EXPECT_EQ(vb->Lock(100, 0, &p, 0), GFXERR_INVALIDCALL);  // beyond the end
  ASSERT_EQ(ib->Lock(0, 0, &p, 0), GFX_OK);
  // Two triangles share the diagonal from vertex 0 to vertex 2. The indices are 16-bit, matching
  // GFXFMT_INDEX16 and the 6 * 2 bytes asked for above.
  const uint16_t idx[6] = {0, 1, 2, 0, 2, 3};
  std::memcpy(p, idx, sizeof(idx));
  ib->Unlock();
  dev->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  dev->SetVertexDeclaration(decl);
  dev->SetStreamSource(0, vb, 0, sizeof(TLVertex));
  dev->SetIndices(ib);
  dev->SetRenderState(GFXRS_CULLMODE, GFXCULL_NONE);
  ASSERT_EQ(dev->DrawIndexedPrimitive(GFXPT_TRIANGLELIST, 0, 0, 4, 0, 2), GFX_OK);
  // Three triangles would need 9 indices and the buffer holds 6, so the call is refused instead of
  // reading past the end.
  EXPECT_EQ(dev->DrawIndexedPrimitive(GFXPT_TRIANGLELIST, 0, 0, 4, 0, 3),
            GFXERR_INVALIDCALL);  // past the indices
  auto px = Back();
  EXPECT_EQ(At(px, 10, 10), 0xFFFF00FFu);
  // The last covered pixel of the square; (20, 10) is the first column beyond it.
  EXPECT_EQ(At(px, 19, 19), 0xFFFF00FFu);
  EXPECT_EQ(At(px, 20, 10), 0xFF000000u);
  decl->Release();
  vb->Release();
  ib->Release();
}

// A live default-pool object blocks Reset, and releasing it is enough to let the same call
// through. The second half plays a device loss from the first report to recovery.
TEST_F(GfxFixture, ResetRefusedWhileDefaultPoolObjectsLive) {
  gfxVertexBuffer* vb = nullptr;
  ASSERT_EQ(dev->CreateVertexBuffer(64, GFXUSAGE_DYNAMIC, 0, GFXPOOL_DEFAULT, &vb), GFX_OK);
  // The current parameters are reused, so a refusal cannot come from the settings themselves.
  gfxPresentParameters pp = dev->GetPresentParameters();
  EXPECT_EQ(dev->Reset(&pp), GFXERR_INVALIDCALL);
  vb->Release();
  EXPECT_EQ(dev->Reset(&pp), GFX_OK);

  dev->SimulateDeviceLost();
  EXPECT_EQ(dev->Present(nullptr, nullptr), GFXERR_DEVICELOST);
  // A lost device answers differently by call: Present reports the loss, while this one says that
  // a Reset may now be tried.
  EXPECT_EQ(dev->TestCooperativeLevel(), GFXERR_DEVICENOTRESET);
  // Makes one Reset fail. The first attempt reports the device as still lost, the second succeeds,
  // and a caller therefore has to be ready to try again.
  dev->SimulateResetFailures(1);
  EXPECT_EQ(dev->Reset(&pp), GFXERR_DEVICELOST);
  EXPECT_EQ(dev->Reset(&pp), GFX_OK);
  EXPECT_EQ(dev->TestCooperativeLevel(), GFX_OK);
  EXPECT_EQ(dev->Present(nullptr, nullptr), GFX_OK);
}

// Until the next frame draws (see GfxWindowDrawTest for the window's own
// back buffer, which the next frame draws over).
TEST_F(GfxFixture, PresentKeepsTheFrontBuffer) {
  dev->Clear(0, nullptr, GFXCLEAR_TARGET, 0xFF336699, 1.0f, 0);
  ASSERT_EQ(dev->Present(nullptr, nullptr), GFX_OK);
  // The capacity passed with this buffer is counted in pixels, not bytes.
  std::vector<uint32_t> px(kW * kH);
  uint32_t w = 0, h = 0;
  ASSERT_EQ(dev->GetFrontBufferData(px.data(), (uint32_t)px.size(), &w, &h), GFX_OK);
  EXPECT_EQ(w, (uint32_t)kW);
  EXPECT_EQ(h, (uint32_t)kH);
  EXPECT_EQ(px[0], 0xFF336699u);
  EXPECT_EQ(dev->GetFrontBufferData(px.data(), 10, &w, &h), GFXERR_INVALIDCALL);  // too small a buffer
}

// Checks the matrix helpers with points whose screen position is known beforehand, then with a
// general point projected and brought back.
TEST(GfxMath, ProjectionAndProjectRoundTrip) {
  gfxMatrix proj, view, inv;
  // The aspect ratio 4 / 3 is that of the 640 x 480 viewport below; the near plane is at 1 and the
  // far plane at 100.
  gfxMatrixPerspectiveFovLH(&proj, 1.0f, 4.0f / 3.0f, 1.0f, 100.0f);
  // The eye stands 10 units before the origin and looks along +z, so the origin must land in the
  // middle of the viewport, at (320, 240).
  gfxVector3 eye{0, 0, -10}, at{0, 0, 0}, up{0, 1, 0};
  gfxMatrixLookAtLH(&view, &eye, &at, &up);
  gfxViewport vp{0, 0, 640, 480, 0, 1};
  gfxVector3 p{0, 0, 0}, s, back;
  gfxVec3Project(&s, &p, &vp, &proj, &view, nullptr);
  EXPECT_FLOAT_EQ(s.x, 320.0f);
  EXPECT_FLOAT_EQ(s.y, 240.0f);
  // One unit in front of the eye: -10 + 1 = -9, exactly the near distance.
  gfxVector3 nearPt{0, 0, -9};  // the near plane maps to depth 0
  gfxVec3Project(&s, &nearPt, &vp, &proj, &view, nullptr);
  EXPECT_NEAR(s.z, 0.0f, 1e-5);
  // Away from the view axis on x and y, so that a wrong sign or a swapped axis would show in the
  // round trip.
  gfxVector3 q{1, 2, 3};
  gfxVec3Project(&s, &q, &vp, &proj, &view, nullptr);
  ASSERT_NE(gfxVec3Unproject(&back, &s, &vp, &proj, &view, nullptr), nullptr);
  EXPECT_NEAR(back.x, 1.0f, 1e-3);
  EXPECT_NEAR(back.y, 2.0f, 1e-3);
  EXPECT_NEAR(back.z, 3.0f, 1e-3);
  // Value-initialised to zeros, so the determinant is 0 and no inverse exists. Failure is reported
  // by a null return.
  gfxMatrix singular{};
  EXPECT_EQ(gfxMatrixInverse(&inv, nullptr, &singular), nullptr);
}
