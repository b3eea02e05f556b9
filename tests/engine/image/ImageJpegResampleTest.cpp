/*
 * Saves generated images as JPEG and decodes them again, then checks the resampling code against
 * values worked out by hand. Two helpers supply the JPEG input: a three-component gradient that
 * goes through geSaveJPEG, and a four-component stream built directly with libjpeg. The decoders
 * return a new array that the test must delete[], or null when they refuse. geDecodeJPEG also
 * takes its layout through a pointer and may write a different one back, so the tests set it again
 * before a new request. The resampling tests use images of a few pixels, and one of them changes a
 * channel count that outlives the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <cstdio>
#include <jpeglib.h>

#include "engine/image/geCopyField.h"
#include "engine/image/geJPEG.h"
#include "engine/image/geResample.h"
#include "engine/image/geTexture.h"
#include "tests/engine/MediaTestSupport.h"

namespace {

// Red rises from 0 to 255 left to right, green does the same top to bottom, and blue stays 128.
// Both sides must be at least 2, because w - 1 and h - 1 are divisors.
std::vector<uint8_t> Gradient(int w, int h)
{
    std::vector<uint8_t> rgb((size_t)w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgb[((size_t)y * w + x) * 3];
            p[0] = (uint8_t)(x * 255 / (w - 1));
            p[1] = (uint8_t)(y * 255 / (h - 1));
            p[2] = 128;
        }
    return rgb;
}

}  // namespace

TEST(ImageJpeg, WrittenAndReadBackIsCloseToTheSource)
{
    rhtest::TempDir dir;
    const int w = 32, h = 16;
    std::vector<uint8_t> rgb = Gradient(w, h);
    ASSERT_TRUE(geSaveJPEG(dir.file("a.jpg").c_str(), 95, rgb.data(), w, h));
    std::string data = rhtest::ReadWholeFile(dir.file("a.jpg"));

    // Layout 9 gives three bytes per pixel in the source's order, so px and rgb can be compared
    // index by index. alpha starts true so that the false expected below proves the decoder wrote
    // it.
    int rw = 0, rh = 0, layout = 9;
    bool alpha = true;
    uint8_t* px = geDecodeJPEG((const uint8_t*)data.data(), data.size(), &rw, &rh, &layout, &alpha);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    EXPECT_FALSE(alpha);
    // JPEG is lossy, so the check is on the mean difference per byte: over 32 * 16 * 3 = 1536
    // bytes the sum must stay below 4608.
    double err = 0;
    for (size_t i = 0; i < rgb.size(); ++i)
        err += std::abs((int)px[i] - (int)rgb[i]);
    EXPECT_LT(err / rgb.size(), 3.0);
    delete[] px;

    // 32-bit layout: bytes blue, green, red, 255.
    layout = 5;
    px = geDecodeJPEG((const uint8_t*)data.data(), data.size(), &rw, &rh, &layout, &alpha);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px[3], 255);
    EXPECT_NEAR(px[(w - 1) * 4 + 2], 255, 12);  // red of the right edge
    delete[] px;

    // A 4:4:4:4 request on a three-component image comes back as 5:6:5.
    layout = 4;
    px = geDecodeJPEG((const uint8_t*)data.data(), data.size(), &rw, &rh, &layout, &alpha);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(layout, 2);
    delete[] px;

    // An unsupported layout yields null, so there is nothing to free.
    layout = 7;
    EXPECT_EQ(geDecodeJPEG((const uint8_t*)data.data(), data.size(), &rw, &rh, &layout, &alpha), nullptr);

    // Through the texture loader, as a 16-bit texture: nothing opaque is 0.
    geTexture t;
    ASSERT_EQ(t.LoadFromMemory((const uint8_t*)data.data(), data.size(), 7), 0);
    EXPECT_EQ(t.m_pixelType, 7);
    // Reading at i * 2 relies on rows of w * 2 bytes with no padding between them.
    for (int i = 0; i < w * h; ++i) {
        uint16_t v;
        std::memcpy(&v, t.m_pixels + i * 2, 2);
        ASSERT_NE(v, 0);
    }
}

TEST(ImageJpeg, SaveReportsOpenAndWriteFailures)
{
    rhtest::LogCapture log;
    std::vector<uint8_t> rgb = Gradient(64, 64);
    // The folders in this path are never created, so the open itself fails and the log must name
    // the full path.
    const std::string missing = log.Dir().file("no/such/dir/a.jpg");
    EXPECT_FALSE(geSaveJPEG(missing.c_str(), 80, rgb.data(), 64, 64));
    EXPECT_TRUE(log.Contains("can't open " + missing));
    // A device that accepts the open but no data.
    EXPECT_FALSE(geSaveJPEG("/dev/full", 80, rgb.data(), 64, 64));
}

namespace {

// A four-component JPEG of two flat 8 x 8 blocks: bytes (0x44, 0x86, 0xC4, alpha) with
// alpha 200 on the left and 20 on the right. Flat blocks at quality 100 come back
// within a step or two, well inside the top bits the conversions keep.
std::string FourComponentJpeg()
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error handler has to be in place before jpeg_create_compress, which can already report
    // errors through it.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer makes libjpeg allocate and grow one itself; it belongs to the
    // caller afterwards.
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = 16;
    c.image_height = 8;
    c.input_components = 4;
    // The colour space must be set before jpeg_set_defaults, which derives the file's colour space
    // from it. CMYK input is stored as CMYK, so the four bytes pass through without colour
    // conversion.
    c.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&c);
    // Comes after jpeg_set_defaults, which would otherwise put the default quality back.
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    uint8_t row[16 * 4];
    for (int x = 0; x < 16; ++x) {
        row[x * 4] = 0x44, row[x * 4 + 1] = 0x86, row[x * 4 + 2] = 0xC4;
        // The alpha step falls at x = 8, exactly on a block boundary, so neither block contains an
        // edge that compression would smear.
        row[x * 4 + 3] = x < 8 ? 200 : 20;
    }
    while (c.next_scanline < 8) {
        JSAMPROW r = row;
        jpeg_write_scanlines(&c, &r, 1);
    }
    // out and size are final only after this call, and jpeg_destroy_compress does not release the
    // buffer, hence the copy and the free below.
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string data((const char*)out, size);
    std::free(out);
    return data;
}

// i counts pixels, not bytes. The copy avoids reading a uint16_t through a byte pointer that may
// not be aligned for it.
uint16_t Px16At(const uint8_t* px, int i)
{
    uint16_t v;
    std::memcpy(&v, px + i * 2, 2);
    return v;
}

}  // namespace

TEST(ImageJpeg, FourComponentImagesTakeEachDecodersChannelOrder)
{
    const std::string data = FourComponentJpeg();
    const uint8_t* d = (const uint8_t*)data.data();
    int w = 0, h = 0, pitch = 0;

    // Texture decoder, 16-bit: red from byte 2, blue from byte 0; alpha of 32 or less gives 0.
    uint8_t* px = geDecodeJPEGTexture(d, data.size(), &w, &h, &pitch, 7);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(pitch, 32);
    // 0xC4 >> 3 = 24 for red, 0x86 >> 2 = 33 for green and 0x44 >> 3 = 8 for blue.
    EXPECT_EQ(Px16At(px, 0), (24 << 11) | (33 << 5) | 8);
    EXPECT_EQ(Px16At(px, 15), 0);
    delete[] px;
    // 32-bit: the four bytes as decoded.
    px = geDecodeJPEGTexture(d, data.size(), &w, &h, &pitch, 6);
    ASSERT_NE(px, nullptr);
    EXPECT_NEAR(px[0], 0x44, 2);
    EXPECT_NEAR(px[2], 0xC4, 2);
    EXPECT_NEAR(px[3], 200, 2);
    delete[] px;

    // Free decoder: red from byte 0, blue from byte 2.
    struct Case {
        // layout is the one requested and final the one written back; left and right are the
        // expected pixels 0 and 15. Layout 4 keeps alpha in its top four bits (200 >> 4 = 12, 20
        // >> 4 = 1), so its right pixel keeps its colour where the 5:6:5 results become 0.
        int layout, final;
        uint16_t left, right;
    } cases[] = {
        {2, 2, (8 << 11) | (33 << 5) | 24, 0},
        {1, 2, (8 << 11) | (33 << 5) | 24, 0},
        {4, 4, (12 << 12) | (4 << 8) | (8 << 4) | 12, (1 << 12) | (4 << 8) | (8 << 4) | 12},
    };
    for (const Case& c : cases) {
        int layout = c.layout;
        bool alpha = false;
        px = geDecodeJPEG(d, data.size(), &w, &h, &layout, &alpha);
        ASSERT_NE(px, nullptr) << c.layout;
        EXPECT_TRUE(alpha);
        EXPECT_EQ(layout, c.final);
        EXPECT_EQ(Px16At(px, 0), c.left) << c.layout;
        EXPECT_EQ(Px16At(px, 15), c.right) << c.layout;
        delete[] px;
    }
    int layout = 5;
    // The alpha pointer is optional.
    px = geDecodeJPEG(d, data.size(), &w, &h, &layout, nullptr);
    ASSERT_NE(px, nullptr);
    EXPECT_NEAR(px[0], 0xC4, 2);  // blue from byte 2
    EXPECT_NEAR(px[2], 0x44, 2);  // red from byte 0
    EXPECT_NEAR(px[3], 200, 2);
    delete[] px;
}

TEST(ImageJpeg, DamagedJpegGivesNoPixels)
{
    rhtest::TempDir dir;
    std::vector<uint8_t> rgb = Gradient(16, 16);
    ASSERT_TRUE(geSaveJPEG(dir.file("a.jpg").c_str(), 80, rgb.data(), 16, 16));
    std::string data = rhtest::ReadWholeFile(dir.file("a.jpg"));
    int w, h, pitch;
    // Only the length passed shrinks; the whole file stays in the buffer. The last cut is a third
    // of the file, and its result is checked only if that is under 200 bytes.
    for (size_t cut : {size_t(0), size_t(2), size_t(20), data.size() / 3}) {
        uint8_t* px = geDecodeJPEGTexture((const uint8_t*)data.data(), cut, &w, &h, &pitch, 6);
        // A stream cut inside the scan may still decode (libjpeg pads it); a cut header never does.
        if (cut < 200) {
            EXPECT_EQ(px, nullptr) << cut;
        }
        delete[] px;
    }
}

TEST(ImageResample, BoxFilterAveragesWhatTheBoxCovers)
{
    // 4 x 4 to 2 x 2: column 0 from source 0-1, column 1 from source 1-3.
    std::vector<uint32_t> src(16);
    // The largest value is 30 + 120 = 150, so nothing carries into the next channel.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            src[y * 4 + x] = (uint32_t)(x * 10 + y * 40);  // channel 0 only
    uint32_t dst[4] = {};
    geResampleImage(4, 4, 2, 2, src.data(), dst);
    // rows: 0 from 0-1 (mean of y*40: 20), 1 from 1-3 (80)
    EXPECT_EQ(dst[0], (uint32_t)(5 + 20));
    EXPECT_EQ(dst[1], (uint32_t)(20 + 20));
    // Column mean (0 + 10) / 2 = 5 plus row mean (40 + 80 + 120) / 3 = 80.
    EXPECT_EQ(dst[2], (uint32_t)(5 + 80));
    EXPECT_EQ(dst[3], (uint32_t)(20 + 80));

    // 1 x 1 to 3 x 1: the third centre gets no contribution and is 0.
    const uint32_t one = 0x11223344;
    // Filled with 9s so that the 0 expected last must have been written.
    uint32_t row[3] = {9, 9, 9};
    geResampleImage(1, 1, 3, 1, &one, row);
    EXPECT_EQ(row[0], one);
    EXPECT_EQ(row[1], one);
    EXPECT_EQ(row[2], 0u);

    uint32_t same[16];
    geResampleImage(4, 4, 4, 4, src.data(), same);
    EXPECT_EQ(0, std::memcmp(same, src.data(), sizeof same));

    geResampleKernel k;
    double s;
    ASSERT_TRUE(geGetResampleFilter(1, &k, &s));
    // A zero width and a null source are both refused.
    EXPECT_FALSE(geResampleImageWithFilter(src.data(), 0, 4, dst, 2, 2, k, s));
    EXPECT_FALSE(geResampleImageWithFilter(nullptr, 4, 4, dst, 2, 2, k, s));
}

TEST(ImageResample, ChannelCountLimitsTheBytesProcessed)
{
    const uint32_t src[2] = {0xFFFFFFFF, 0xFFFFFFFF};
    uint32_t dst = 0;
    geSetResampleChannels(2);
    geResampleImage(2, 1, 1, 1, src, &dst);
    // The channel count persists between calls, so it goes back to 4 or later resampling would
    // skip two bytes of every pixel.
    geSetResampleChannels(4);
    EXPECT_EQ(dst, 0x0000FFFFu);
}

TEST(ImageResample, FilterTable)
{
    struct Case {
        int number;
        double support, x, value;
    };
    const double pi = 3.141592653589793;
    // Values are spelled out as the kernel's own formula at |x|, so negative x also checks
    // symmetry. For filter 2 at 1.5 that is -1.6875 + 5.625 - 6 + 2 = -0.0625. Filter 1 still
    // gives 1 exactly at its support of 0.5 and 0 just past it.
    const Case cases[] = {
        {0, 1.5, 1.0, 0.125},
        {1, 0.5, 0.5, 1.0},
        {2, 2.0, 1.5, -0.5 * 3.375 + 2.5 * 2.25 - 6 + 2},
        {3, 1.0, 0.5, 0.5},
        {4, 3.0, 2.5, (1.0 / 12) * 15.625 - (2.0 / 3) * 6.25 + 1.75 * 2.5 - 1.5},
        {5, 2.0, 0.0, 2.0 / 3.0},
        {6, 1.0, 0.5, 0.5},
        {7, 3.0, 1.5, 3 * std::sin(pi * 1.5) * std::sin(pi * 0.5) / (pi * 1.5 * pi * 1.5)},
        {8, 8.0, 0.0, 1.0},
        {9, 2.0, 0.0, 16.0 / 18.0},
        {10, 1.5, 1.0, 0.0},
        {11, 1.5, 1.0, 0.125},
        {12, 1.0, -0.25, 0.75},
        // The other pieces of each kernel, and the edges where they stop.
        {0, 1.5, -0.25, 0.75 - 0.0625},
        {0, 1.5, 1.5, 0.0},
        {1, 0.5, -0.51, 0.0},
        {2, 2.0, -0.5, 1.5 * 0.125 - 2.5 * 0.25 + 1},
        {2, 2.0, 2.0, 0.0},
        {3, 1.0, -0.25, (std::cos(pi * 0.25) + 1) / 2},
        {3, 1.0, 1.25, 0.0},
        {4, 3.0, -0.5, (4.0 / 3) * 0.125 - (7.0 / 3) * 0.25 + 1},
        {4, 3.0, 1.5, 3 * 2.25 - (7.0 / 12) * 3.375 - (59.0 / 12) * 1.5 + 2.5},
        {4, 3.0, 3.5, 0.0},
        {5, 2.0, -1.5, 0.125 / 6},
        {5, 2.0, 0.5, 0.5 * 0.125 - 0.25 + 2.0 / 3},
        {6, 1.0, -0.25, 2 * 0.015625 - 3 * 0.0625 + 1},
        {6, 1.0, 1.0, 0.0},
        {7, 3.0, -0.5, 3 * std::sin(pi * 0.5) * std::sin(pi * 0.5 / 3) / (pi * 0.5 * pi * 0.5)},
        {7, 3.0, 3.0, 0.0},
        {8, 8.0, -2.5, 8 * std::sin(pi * 2.5) * std::sin(pi * 2.5 / 8) / (pi * 2.5 * pi * 2.5)},
        {8, 8.0, 8.0, 0.0},
        {9, 2.0, -1.5, (-(7.0 / 3) * 3.375 + 12 * 2.25 - 30 + 32.0 / 3) / 6},
        {9, 2.0, 0.5, (7 * 0.125 - 12 * 0.25 + 16.0 / 3) / 6},
        {9, 2.0, 2.0, 0.0},
        {10, 1.5, -0.25, 1 - 2 * 0.0625},
        {10, 1.5, 1.25, 1.5625 - 2.5 * 1.25 + 1.5},
        {11, 1.5, -0.25, 0.75 - 0.0625},
        {11, 1.5, 1.6, 0.0},
        {12, 1.0, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        geResampleKernel k = nullptr;
        double support = 0;
        ASSERT_TRUE(geGetResampleFilter(c.number, &k, &support)) << c.number;
        EXPECT_DOUBLE_EQ(support, c.support) << c.number;
        EXPECT_NEAR(k(c.x), c.value, 1e-12) << c.number;
    }
    testing::internal::CaptureStdout();
    // 13 is one past the last filter in the table; with null outputs, the refusal must not write
    // through them.
    EXPECT_FALSE(geGetResampleFilter(13, nullptr, nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error - invalid filter number\n");
}

TEST(ImageResample, PixelChannelClampsAndCopyFieldSteps)
{
    const uint32_t px[4] = {0x04030201, 0x08070605, 0x0C0B0A09, 0x100F0E0D};
    // Coordinates outside the 2 x 2 image clamp to its edge: (-3, 0) reads pixel 0, whose channel
    // 0 is the low byte, and (5, 9) reads pixel 3, whose channel 3 is the high byte.
    EXPECT_EQ(geGetPixelChannel(-3, 0, 2, 2, px, 0), 1);
    EXPECT_EQ(geGetPixelChannel(5, 9, 2, 2, px, 3), 0x10);

    const char* src = "abc";
    char dst[8];
    std::memset(dst, 'x', sizeof dst);
    // A count of -1 copies up to and including the terminator, so the result is three characters
    // plus one past src. The 'x' fill shows that the terminator was really copied.
    EXPECT_EQ(geCopyField(src, -1, dst), src + 4);
    EXPECT_STREQ(dst, "abc");
    EXPECT_EQ(geCopyField(src, 2, dst), src + 2);
}
