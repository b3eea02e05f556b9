// Flat drawing, textures, lines, scissor and display lists of the device
// display, rendered by Mesa and read back.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/display/geDisplayList.h"
#include "engine/display/geShaderD3D.h"
#include "engine/image/geTexture.h"
#include "platform/gfx/gfxMath.h"
#include "platform/gfx/gfxTexture.h"
#include "tests/engine/DisplayFixture.h"

// Two opposite corners are read, so a clear that reached only part of the target would fail.
// Pixels compare as 24-bit colour, without the alpha byte of the colour that was set.
TEST_F(DisplayFixture, ClearUsesTheClearColour) {
  display->m_clearColour = 0xFF204060;
  ASSERT_EQ(display->Clear(), 0);
  auto px = Back();
  EXPECT_EQ(At(px, 0, 0), 0x204060u);
  EXPECT_EQ(At(px, kW - 1, kH - 1), 0x204060u);
}

// What the last frame drew near the eye must not hide the next frame's far
// drawing: the frame's clear resets the depth with the colour.
TEST_F(DisplayFixture, ClearResetsTheDepthTheLastFrameWrote) {
  gfxDevice* dev = display->GetDevice();
  dev->SetFVF(GFXFVF_XYZRHW | GFXFVF_DIFFUSE);
  dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
  dev->SetRenderState(GFXRS_CULLMODE, GFXCULL_NONE);
  dev->SetRenderState(GFXRS_ZENABLE, 1);
  dev->SetRenderState(GFXRS_ZWRITEENABLE, 1);
  dev->SetRenderState(GFXRS_ZFUNC, GFXCMP_LESSEQUAL);
  // A strip in the order top left, top right, bottom left, bottom right covers 10 to 50 both ways,
  // around the pixel read at (30, 30). The ASSERT inside leaves only the lambda on failure; the
  // test itself runs on.
  auto quad = [&](float z, uint32_t c) {
    const TLVertex v[4] = {{10, 10, z, 1, c}, {50, 10, z, 1, c}, {10, 50, z, 1, c}, {50, 50, z, 1, c}};
    ASSERT_EQ(dev->DrawPrimitiveUP(GFXPT_TRIANGLESTRIP, 2, v, sizeof(TLVertex)), GFX_OK);
  };
  quad(0.1f, 0xFFFF0000);
  // Drawn second but farther away: 0.9 is not less than or equal to the stored 0.1, so red has to
  // survive. If blue showed, the last check would pass even with a stale depth buffer.
  quad(0.9f, 0xFF0000FF);
  ASSERT_EQ(At(Back(), 30, 30), 0xFF0000u) << "the depth test is off: the case shows nothing";
  display->m_clearColour = 0xFF000000;
  ASSERT_EQ(display->Clear(), 0);
  EXPECT_EQ(At(Back(), 30, 30), 0u);
  // Same depth as the blue quad that was rejected. It passes only if the clear replaced the stored
  // 0.1; otherwise the pixel would stay black.
  quad(0.9f, 0xFF00FF00);
  EXPECT_EQ(At(Back(), 30, 30), 0x00FF00u);
}

TEST_F(DisplayFixture, FillRectCoversItsPixelsAndFlagFourHalvesAlpha) {
  // Right and bottom are exclusive: columns 10 to 29 and rows 20 to 24 are painted, which is why
  // (29, 24) is red while (30, 24) and (29, 25) stay black.
  geRect r{10, 20, 30, 25};
  display->FillRect(&r, 0, 0x00FF0000);  // alpha byte replaced: opaque
  geRect half{40, 20, 50, 30};
  display->FillRect(&half, 4, 0xFFFFFFFF);  // alpha 0x80 whatever is given
  // The slanted edge runs along x + y = 100, so the pixel read at (62, 22), with a sum of 84, is
  // well inside.
  gePointF tri[3] = {{60, 20}, {80, 20}, {60, 40}};
  display->FillTriangle(tri, 4, 0x0000FF00);  // alpha 0 becomes 0x7F
  auto px = Back();
  EXPECT_EQ(At(px, 10, 20), 0xFF0000u);
  EXPECT_EQ(At(px, 29, 24), 0xFF0000u);
  EXPECT_EQ(At(px, 30, 24), 0u);
  EXPECT_EQ(At(px, 29, 25), 0u);
  EXPECT_EQ(At(px, 9, 20), 0u);
  // White at alpha 0x80 over black leaves about 0x80 in each channel; the tolerance of 2 allows
  // for rounding in the blend.
  EXPECT_NEAR(Channel(At(px, 45, 25), 16), 0x80, 2);
  EXPECT_NEAR(Channel(At(px, 62, 22), 8), 0x7F, 2);
}

namespace {

// 8 x 8 texels in four 4 x 4 quadrants, so that filtering mixes nothing
// inside a quadrant.
std::vector<uint32_t> Quadrants(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br) {
  std::vector<uint32_t> px(64);
  // Rows are stored one after another: x = 5, y = 2 is element 21 and takes the top right colour.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) px[(size_t)y * 8 + x] = y < 4 ? (x < 4 ? tl : tr) : (x < 4 ? bl : br);
  return px;
}

}  // namespace

TEST_F(DisplayFixture, TexturedRectangleBlendsAndConvertsFormats) {
  auto argb = Quadrants(0xFFFF0000, 0x80FFFFFF, 0xFF0000FF, 0x00FFFFFF);
  geTexture* tex = display->CreateTexture(6, 6, argb.data(), nullptr, 8, 8, 32, 0, "quad", false);
  ASSERT_NE(tex, nullptr);
  ASSERT_NE(tex->m_deviceTexture, nullptr);
  EXPECT_EQ(tex->m_textureWidth, 8);
  // Eight texels across 40 pixels make each texel 5 pixels and each quadrant 20. The reads at 5
  // and 35 stay far from the border at 20, where filtering could mix two colours.
  geRect target{0, 0, 40, 40};
  display->DrawTexture(tex, &target, nullptr, 0, true);
  // 5:6:5 needs converting on the device: pixel value 0 (from alpha 0) is
  // transparent, and black arrives as 1 and stays opaque.
  auto forShort = Quadrants(0xFFFF0000, 0x00FFFFFF, 0xFF00FF00, 0xFF000000);
  geTexture* t16 = display->CreateTexture(6, 7, forShort.data(), nullptr, 8, 8, 32, 0, "quad565", false);
  ASSERT_NE(t16, nullptr);
  geRect grey{60, 0, 100, 40};
  // The grey goes down first so that a transparent texel shows 0x808080 and can't be mistaken for
  // a black one.
  display->FillRect(&grey, 0, 0xFF808080);
  display->DrawTexture(t16, &grey, nullptr, 0, true);
  auto px = Back();
  EXPECT_EQ(At(px, 5, 5), 0xFF0000u);
  EXPECT_EQ(At(px, 5, 35), 0x0000FFu);
  EXPECT_EQ(At(px, 35, 35), 0u);  // transparent texel over black
  EXPECT_NEAR(Channel(At(px, 35, 5), 0), 0x80, 2);
  EXPECT_EQ(At(px, 65, 5), 0xFF0000u);
  EXPECT_EQ(At(px, 95, 5), 0x808080u);  // the key shows the grey behind
  EXPECT_EQ(At(px, 65, 35), 0x00FF00u);
  EXPECT_EQ(At(px, 95, 35), 0x000008u);  // black stored as 1 stays opaque (blue 1/31)
  EXPECT_TRUE(display->ReleaseTexture(tex));
  EXPECT_TRUE(display->ReleaseTexture(t16));
}

TEST_F(DisplayFixture, FixedFunctionTextureAndLines) {
  auto green = Quadrants(0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00);
  geTexture* tex = display->CreateTexture(6, 6, green.data(), nullptr, 8, 8, 32, 0, "green", false);
  ASSERT_NE(tex, nullptr);
  // The positions go through the device transforms: a pixel projection, y down.
  gfxMatrix proj;
  // The span is exactly kW by kH units, so one unit is one pixel. Starting at -0.5 puts a whole
  // number such as x = 20 at 20.5 pixels from the left edge, the middle of pixel 20.
  gfxMatrixOrthoOffCenterLH(&proj, -0.5f, kW - 0.5f, kH - 0.5f, -0.5f, 0.0f, 1.0f);
  display->GetDevice()->SetTransform(GFXTS_PROJECTION, &proj);
  geRect target{20, 10, 60, 30};
  display->DrawTextureEx(tex, &target, nullptr, 0, true);
  auto px = Back();
  EXPECT_EQ(At(px, 20, 10), 0x00FF00u);
  EXPECT_EQ(At(px, 59, 29), 0x00FF00u);
  EXPECT_EQ(At(px, 60, 29), 0u);
  display->Clear();
  gePointF line[2] = {{10, 50}, {100, 50}};
  // The colour has alpha 0 yet must come out as full white. A width of 1 may light row 50 only, so
  // the rows on both sides are read too.
  EXPECT_EQ(display->DrawLine(line, 2, 1.0f, 0, 0x00FFFFFF), 0);
  px = Back();
  EXPECT_EQ(At(px, 50, 50), 0xFFFFFFu);
  EXPECT_EQ(At(px, 50, 49), 0u);
  EXPECT_EQ(At(px, 50, 51), 0u);
  display->ReleaseTexture(tex);
}

TEST_F(DisplayFixture, ScissorClipsDrawing) {
  geRect clip{20, 20, 40, 30};
  display->SetScissorRect(&clip);
  EXPECT_FALSE(display->IsScissorOff());
  geRect all{0, 0, kW, kH};
  display->FillRect(&all, 0, 0xFFFFFFFF);
  display->SetScissorRect(nullptr);
  EXPECT_TRUE(display->IsScissorOff());
  auto px = Back();
  EXPECT_EQ(At(px, 20, 20), 0xFFFFFFu);
  EXPECT_EQ(At(px, 39, 29), 0xFFFFFFu);
  EXPECT_EQ(At(px, 40, 29), 0u);
  EXPECT_EQ(At(px, 19, 25), 0u);
  display->FillRect(&all, 0, 0xFF0000FF);  // scissor off: everything
  EXPECT_EQ(At(Back(), 0, 0), 0x0000FFu);
  // Clearing the rectangle (the way a list restores "no scissor") turns the test off too.
  display->SetScissorRect(&clip);
  display->ClearScissorRect();
  EXPECT_TRUE(display->IsScissorOff());
  display->FillRect(&all, 0, 0xFF00FF00);
  EXPECT_EQ(At(Back(), 0, 0), 0x00FF00u);
}

TEST_F(DisplayFixture, DisplayListSetDrawsAndEmptyListMakesNoDeviceCall) {
  // Lists are requested and filled between BeginDisplayLists and EndDisplayLists, which hands back
  // the set that the draw, reset and delete calls below take.
  display->BeginDisplayLists(nullptr, 0.5f);
  geDisplayList* list = display->GetDisplayList(GFXPT_TRIANGLELIST, 0x44, 16, nullptr, 0.0f, 0);
  ASSERT_NE(list, nullptr);
  const float square[8] = {10, 10, 30, 10, 30, 30, 10, 30};
  // The corners go round the square in order. The list holds triangles, so the four points have to
  // become two of them.
  EXPECT_EQ(list->AddScreenPolygon(square, 4, 0xFFFFFF00), 0);
  geDisplayList* lines = display->GetDisplayList(GFXPT_LINELIST, 0x44, 16, nullptr, 0.0f, 1);
  const float seg[4] = {50, 60, 90, 60};
  lines->AddScreenLines(seg, 2, 0xFF00FFFF);
  auto magenta = Quadrants(0xFFFF00FF, 0xFFFF00FF, 0xFFFF00FF, 0xFFFF00FF);
  geTexture* tex = display->CreateTexture(6, 6, magenta.data(), nullptr, 8, 8, 32, 0, "listtex", false);
  ASSERT_NE(tex, nullptr);
  // The list is given the address of the texture's m_deviceTexture member, not the pointer in it.
  // The texture is released only after the set has been drawn and deleted.
  geDisplayList* textured =
      display->GetDisplayList(GFXPT_TRIANGLELIST, 0x104, 8, &tex->m_deviceTexture, 0.0f, 2);
  const float box[8] = {100, 10, 120, 10, 120, 30, 100, 30};
  const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  EXPECT_EQ(textured->AddScreenTexturedPolygon(box, uv, 4), 0);
  DisplayListSet* set = display->EndDisplayLists();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->count, 3);
  // With depth test and culling off, neither the depth of a shape nor its winding can hide it.
  display->GetDevice()->SetRenderState(GFXRS_ZENABLE, 0);
  display->GetDevice()->SetRenderState(GFXRS_CULLMODE, GFXCULL_NONE);
  display->DrawDisplayLists(set);
  auto px = Back();
  EXPECT_EQ(At(px, 20, 20), 0xFFFF00u);
  EXPECT_EQ(At(px, 70, 60), 0x00FFFFu);
  EXPECT_EQ(At(px, 40, 40), 0u);
  EXPECT_EQ(At(px, 110, 20), 0xFF00FFu);

  display->ResetDisplayLists(set);
  // The count is taken after the reset, so the comparison covers the second draw alone: the
  // emptied lists remain in the set but must add no call.
  uint32_t before = display->GetDevice()->GetDrawCallCount();
  display->DrawDisplayLists(set);
  EXPECT_EQ(display->GetDevice()->GetDrawCallCount(), before);
  display->DeleteDisplayLists(set);
  EXPECT_EQ(display->m_setCount, 0);
  display->ReleaseTexture(tex);
}

TEST_F(DisplayFixture, SavesAFrameToLookAt) {
  display->m_clearColour = 0xFF103020;
  display->Clear();
  display->BeginScene();
  geRect felt{8, 8, kW - 8, kH - 8};
  display->FillRect(&felt, 0, 0xFF0A6B2A);
  const uint32_t ball[4] = {0xFFFFFFFF, 0xFFFFD000, 0xFFFFD000, 0xFFFFFFFF};
  // Two texels of 4 bytes make a row of 8 bytes, where the 8-texel textures above pass 32.
  geTexture* tex = display->CreateTexture(6, 6, ball, nullptr, 2, 2, 8, 0, "ball", false);
  geRect spot{70, 50, 90, 70};
  display->DrawTexture(tex, &spot, nullptr, 0, true);
  gePointF cue[2] = {{20, 100}, {68, 62}};
  display->DrawLine(cue, 2, 3.0f, 0, 0xFFC08040);
  display->EndScene();
  // The front buffer is read below, so the frame has to be presented first; the other tests read
  // the back buffer instead.
  ASSERT_EQ(display->RenderScene(), 0);
  std::vector<uint32_t> px((size_t)kW * kH);
  uint32_t w = 0, h = 0;
  ASSERT_EQ(display->GetDevice()->GetFrontBufferData(px.data(), (uint32_t)px.size(), &w, &h), GFX_OK);
  EXPECT_EQ(At(px, 20, 20), 0x0A6B2Au);
  std::string path = SavePng("display-frame.png", px, (int)w, (int)h);
  // This stops the test before file_size, which throws when the file doesn't exist.
  ASSERT_FALSE(path.empty());
  EXPECT_GT(std::filesystem::file_size(path), 100u);
  display->ReleaseTexture(tex);
}
