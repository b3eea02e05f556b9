/*
 * Writes one-colour JPEGs into a temporary folder, runs the thumbnail, pair and versus picture
 * functions on them and decodes what they produce. A flat colour shows which source a sampled
 * point came from, so a few pixels are enough to check the layout. JPEG is lossy, so colours are
 * compared with a tolerance, while sizes and returned names must match exactly. The versus icon
 * comes from a recording link, which a test loads with its own pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/interface/IFPictures.h"
#include "engine/image/geJPEG.h"
#include "engine/image/gePNG.h"
#include "tests/dialogs/DialogsTestSupport.h"

namespace {

// A JPEG of one colour (red, green, blue).
void WriteJpeg(const std::string& path, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = r;
    rgb[i + 1] = g;
    rgb[i + 2] = b;
  }
  ASSERT_TRUE(geSaveJPEG(path.c_str(), 95, rgb.data(), w, h));
}

struct Decoded {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // blue, green, red, alpha
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// When decoding fails, pixels stays empty, and At does no range check of its own.
Decoded Read(const std::string& path) {
  const std::string bytes = rhtest::ReadWholeFile(path);
  Decoded d;
  int layout = 5;
  bool alpha = false;
  uint8_t* p = geDecodeJPEG(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &d.width, &d.height,
                            &layout, &alpha);
  if (p) {
    // The decoder returns bytes, four to a pixel, in a buffer the caller must free, so the pixels
    // are copied out before the delete.
    d.pixels.assign(reinterpret_cast<uint32_t*>(p), reinterpret_cast<uint32_t*>(p) + d.width * d.height);
    delete[] p;
  }
  return d;
}

bool Near(uint32_t pixel, uint8_t r, uint8_t g, uint8_t b) {
  // JPEG keeps colours only roughly.
  auto close = [](int a, int b) { return std::abs(a - b) <= 24; };
  // Alpha is ignored. An expected 250 accepts 226 to 255, which tells red from blue or white but
  // not from a similar red.
  return close((pixel >> 16) & 0xFF, r) && close((pixel >> 8) & 0xFF, g) && close(pixel & 0xFF, b);
}

// The expected sizes fit one scale for both sides, size divided by the longer side, with fractions
// cut off. 640x480 gives 0.4 and so 256x192; 2x600 would give a width of 0.85, which is held at 1
// and not cut to 0. A smaller picture is enlarged.
TEST(GamePictures, ThumbnailSides) {
  rhtest::TempDir dir;
  struct Case {
    int w, h, size, tw, th;
    const char* ext;
  } cases[] = {{640, 480, 256, 256, 192, "jpg"},
               {300, 301, 256, 255, 255, "JPG"},
               {2, 600, 256, 1, 256, "jpeg"},
               {100, 50, 256, 255, 127, "jpg"}};  // 256 / 100 in single precision is below 2.56
  for (const Case& c : cases) {
    const std::string in = dir.file("in." + std::string(c.ext)), out = dir.file("out.jpg");
    WriteJpeg(in, c.w, c.h, 200, 30, 30);
    ASSERT_TRUE(IFMakeThumbnail(in.c_str(), out.c_str(), c.size)) << c.w << "x" << c.h;
    const Decoded d = Read(out);
    EXPECT_EQ(d.width, c.tw) << c.w << "x" << c.h;
    EXPECT_EQ(d.height, c.th) << c.w << "x" << c.h;
  }
}

TEST(GamePictures, ThumbnailsOfOtherPicturesAndNames) {
  rhtest::TempDir dir;
  const std::string jpg = dir.file("shot.jpg");
  WriteJpeg(jpg, 64, 32, 10, 200, 10);
  const std::string bmp = dir.file("shot.bmp");
  // The bytes are a valid JPEG, so the refusal can come only from the bmp extension; broken.jpg
  // below is the opposite case.
  rhtest::WriteWholeFile(bmp, rhtest::ReadWholeFile(jpg));
  EXPECT_FALSE(IFMakeThumbnail(bmp.c_str(), dir.file("t.jpg").c_str(), 256));
  const std::string broken = dir.file("broken.jpg");
  rhtest::WriteWholeFile(broken, "not a picture");
  EXPECT_FALSE(IFMakeThumbnail(broken.c_str(), dir.file("t.jpg").c_str(), 256));

  std::vector<uint8_t> bgra(16 * 8 * 4, 0xFF);
  const std::string png = dir.file("pic.png");
  ASSERT_TRUE(geSavePNG(png.c_str(), bgra.data(), 16, 8));
  EXPECT_TRUE(IFMakeThumbnail(png.c_str(), dir.file("p.jpg").c_str(), 32));
  EXPECT_EQ(Read(dir.file("p.jpg")).width, 32);

  // With no name given, the result is named after the source with _thumb added; a given name lands
  // in the source's folder.
  const char* t = IFMakeThumbnailFile(jpg.c_str(), nullptr);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(std::string(t), dir.file("shot_thumb.jpg"));
  t = IFMakeThumbnailFile(jpg.c_str(), "small.jpg");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(std::string(t), dir.file("small.jpg"));
  EXPECT_EQ(IFMakeThumbnailFile(jpg.c_str(), "bad!.jpg"), nullptr);
}

TEST(GamePictures, PairAndVersusPictures) {
  rhtest::TempDir dir;
  rhtest::RecordingDialogsLink link;
  const std::string a = dir.file("a.jpg"), b = dir.file("b.jpg"), out = dir.file("vs.jpg");
  WriteJpeg(a, 64, 32, 250, 0, 0);
  WriteJpeg(b, 32, 64, 0, 0, 250);
  int seam = 0;
  // The numbers fit each picture being brought to a longer side of 128, half of 256: 128x64 beside
  // 64x128 makes 192x128, with the seam at x 128.
  ASSERT_TRUE(IFMakePairPicture(a.c_str(), b.c_str(), out.c_str(), 256, &seam));
  EXPECT_EQ(seam, 128);
  Decoded d = Read(out);
  ASSERT_EQ(d.width, 192);
  ASSERT_EQ(d.height, 128);
  EXPECT_TRUE(Near(d.At(10, 10), 250, 0, 0));
  EXPECT_TRUE(Near(d.At(10, 120), 255, 255, 255));  // below the shorter first picture
  EXPECT_TRUE(Near(d.At(180, 120), 0, 0, 250));

  // The versus icon is blended on at the seam; without it the pair picture stands.
  EXPECT_EQ(std::string(IFMakeVersusPicture(a.c_str(), b.c_str(), out.c_str())), out);
  // The icon is centred on the seam and on the height, so its green is looked for at (128, 64),
  // while (10, 10) must stay red.
  link.icon.assign(16 * 16, 0xFF00FF00u);  // opaque green
  link.iconWidth = link.iconHeight = 16;
  ASSERT_NE(IFMakeVersusPicture(a.c_str(), b.c_str(), out.c_str()), nullptr);
  d = Read(out);
  EXPECT_TRUE(Near(d.At(128, 64), 0, 255, 0))
      << std::hex << d.At(128, 64) << " " << d.width << "x" << d.height;
  EXPECT_TRUE(Near(d.At(10, 10), 250, 0, 0));
  // Alpha 0x80 is 128 of 255: green becomes 128 and the red of 250 keeps 127/255 of itself, about
  // 124.
  link.icon.assign(16 * 16, 0x8000FF00u);  // half transparent
  ASSERT_TRUE(IFOverlayIcon(a.c_str(), "vs_icon_64.tga", 32, out.c_str()));
  d = Read(out);
  EXPECT_TRUE(Near(d.At(32, 16), 124, 128, 0));
}

}  // namespace
