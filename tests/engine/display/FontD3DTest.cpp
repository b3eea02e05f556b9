// The device font under Xvfb: atlas packing, drawing with a pixel check, batching, out-of-range codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/geFontD3D.h"
#include "engine/files/geFile.h"
#include "tests/engine/DisplayFixture.h"
#include "tests/engine/MediaTestSupport.h"

namespace {

// 95 solid glyphs (codes 32 to 126) of the given size.
std::string SolidFont(int height, int width, int spacing)
{
    mediatest::Bytes f;
    f.u32(261).str("Solid", 128).u16(95).u16(32).u16(height).u16(95 * width).u16(0).u16((unsigned)spacing);
    for (int i = 0; i < 1008; ++i)
        f.u16(i < 95 ? i * width : 0).u16(i < 95 ? width : 0);
    f.zeros(2016 * 2 + 4);
    for (int i = 0; i < 95 * width * height; ++i)
        f.u8(255);
    return std::string(f.b.begin(), f.b.end());
}

class FontD3DTest : public DisplayFixture {
protected:
    geFontD3D* Load(const std::string& bytes)
    {
        const std::string path = dir.file("f.fnt");
        rhtest::WriteWholeFile(path, bytes);
        geFile file;
        EXPECT_TRUE(file.Open(path.c_str(), geFile::kRead, 3));
        geFontD3D* font = new geFontD3D(display);
        EXPECT_EQ(font->Load(&file, 1.0f, 1.0f), 0) << log.Text();
        return font;
    }
    rhtest::TempDir dir;
};

}  // namespace

TEST_F(FontD3DTest, AtlasPacksGlyphsInRows)
{
    geFontD3D* font = Load(SolidFont(10, 8, 1));
    EXPECT_EQ(font->MeasureAtlasHeight(256), 3 * 11 + 10);
    EXPECT_EQ(font->m_atlasWidth, 256);
    EXPECT_EQ(font->m_atlasHeight, 64);
    // The 26th glyph starts the second row.
    const float* r = font->GlyphRect(32 + 25);
    ASSERT_NE(r, nullptr);
    EXPECT_FLOAT_EQ(r[0], 0.0f);
    EXPECT_FLOAT_EQ(r[1], 11.0f / 64.0f);
    EXPECT_FLOAT_EQ(r[2], 9.0f / 256.0f);  // spacing + width
    int w = 0, h = 0;
    EXPECT_EQ(font->GetTextExtent("AB\nC", &w, &h), 0);
    EXPECT_EQ(w, 18);
    EXPECT_EQ(h, 20);
    EXPECT_EQ(geFontD3D::ReadChar(2, "\x34\x12"), 0x1234u);
    EXPECT_EQ(geFontD3D::ReadChar(3, "abc"), 0u);
    delete font;
}

TEST_F(FontD3DTest, DrawsGlyphsWherePlacedAndSavesAPicture)
{
    geFontD3D* font = Load(SolidFont(10, 8, 1));
    display->BeginScene();
    EXPECT_EQ(font->DrawText(10, 20, 0xFFFFFFFF, 0, "A A", 0, nullptr, 0, 0), 0);
    display->EndScene();
    auto px = Back();
    SavePng("font-solid.png", px, kW, kH);
    // "A" covers x 10 to 18 (spacing + width), rows 20 to 29; the space moves the pen by 3.
    EXPECT_GT(Channel(At(px, 14, 24), 16), 200);
    EXPECT_EQ(At(px, 14, 35), 0u);
    EXPECT_EQ(At(px, 5, 24), 0u);
    EXPECT_GT(Channel(At(px, 10 + 9 + 3 + 4, 24), 8), 200);
    delete font;
}

TEST_F(FontD3DTest, LongTextDrawsInBatchesOf256Glyphs)
{
    geFontD3D* font = Load(SolidFont(4, 1, 0));
    const std::string text(300, 'x');
    const uint32_t before = display->GetDevice()->GetDrawCallCount();
    display->BeginScene();
    ASSERT_EQ(font->DrawText(0, 0, 0xFFFFFFFF, 0, text.c_str(), 0, nullptr, 0, 0), 0);
    display->EndScene();
    EXPECT_EQ(font->LastBatchCount(), 2);
    EXPECT_EQ(display->GetDevice()->GetDrawCallCount() - before, 2u);

    // A code point the font lacks is drawn as '?' and logged.
    const uint32_t snowman[2] = {0x2603, 0};
    EXPECT_EQ(font->DrawTextWide(0, 0, 0xFFFFFFFF, 0, snowman, 0, nullptr, 0, 0), 0);
    EXPECT_EQ(font->LastBatchCount(), 1);
    EXPECT_TRUE(log.Contains("geFontD3D::DrawTextShader = Whut Whoa - character out of range"));
    delete font;
}

TEST_F(FontD3DTest, EmptyFontAndShrunkAtlas)
{
    geFontD3D empty(display);
    EXPECT_EQ(empty.DrawText(0, 0, 0xFFFFFFFF, 0, "x", 0, nullptr, 0, 0), (int)GFXE_FAIL);
    EXPECT_TRUE(log.Contains("geFontD3D::ResolveFont - Whut Whoa - bitmap bits NULL"));
    EXPECT_TRUE(log.Contains("geFontD3D::DrawText - could not resolve font"));

    gfxCaps caps;
    display->GetDevice()->GetDeviceCaps(&caps);
    caps.MaxTextureWidth = caps.MaxTextureHeight = 128;
    display->GetDevice()->OverrideCaps(caps);
    geFontD3D* font = Load(SolidFont(10, 8, 1));
    EXPECT_FLOAT_EQ(font->m_scale, 0.5f);
    EXPECT_EQ(font->m_atlasWidth, 128);
    EXPECT_EQ(font->m_atlasPixelWidth, 256);
    display->BeginScene();
    EXPECT_EQ(font->DrawText(10, 20, 0xFFFFFFFF, 0, "A", 0, nullptr, 0, 0), 0);
    display->EndScene();
    // Glyphs keep their size on screen: 9 x 10 pixels.
    auto px = Back();
    EXPECT_GT(Channel(At(px, 14, 24), 16), 150);
    EXPECT_GT(Channel(At(px, 17, 27), 16), 60);
    EXPECT_EQ(At(px, 21, 24), 0u);
    delete font;
}

TEST_F(FontD3DTest, HostileHeaderPacksInsideTheAtlas)
{
    // A first code below 32 and a spacing that pulls each glyph left of the
    // last: packing must stay inside the glyph table and the atlas.
    std::string bytes = SolidFont(10, 8, 0);
    bytes[134] = 0;
    bytes[142] = (char)0xEC;  // spacing -20
    bytes[143] = (char)0xFF;
    geFontD3D* font = Load(bytes);
    EXPECT_EQ(font->m_spacing, -20);
    EXPECT_NE(font->GlyphRect(0), nullptr);
    display->BeginScene();
    EXPECT_EQ(font->DrawText(10, 20, 0xFFFFFFFF, 0, "AB", 0, nullptr, 0, 0), 0);
    display->EndScene();
    delete font;
}
