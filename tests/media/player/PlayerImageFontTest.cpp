// The video library's images and fonts without a device: TGA and JPEG
// decoding (damaged files too), the ".fnt" reader's measures, bounds and
// atlas; and the transport bar's placement, hits and states on the
// generated pictures of "rh.ark".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// jpeglib.h uses FILE without including <cstdio> itself.
#include <jpeglib.h>

#include "media/player/rhARKMan.h"
#include "media/player/rhFont.h"
#include "media/player/rhImage.h"
#include "media/player/rhMediaControl.h"
#include "media/player/rhVideoOutputD3D.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

namespace {

std::vector<uint8_t> TgaHeader(int type, int w, int h, int bits, int descriptor = 8) {
  std::vector<uint8_t> f(18, 0);
  f[2] = uint8_t(type);
  f[12] = uint8_t(w), f[13] = uint8_t(w >> 8);
  f[14] = uint8_t(h), f[15] = uint8_t(h >> 8);
  f[16] = uint8_t(bits);
  f[17] = uint8_t(descriptor);
  return f;
}

void Push(std::vector<uint8_t>* f, uint32_t argb) {
  f->insert(f->end(), {uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), uint8_t(argb >> 24)});
}

// A JPEG of a flat colour (3 components RGB, 1 grey, 4 CMYK-as-stored).
std::vector<uint8_t> Jpeg(int w, int h, int components, const uint8_t* sample) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = JDIMENSION(w);
  c.image_height = JDIMENSION(h);
  c.input_components = components;
  c.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(size_t(w) * size_t(components));
  for (int x = 0; x < w; ++x) std::memcpy(&row[size_t(x) * size_t(components)], sample, size_t(components));
  while (c.next_scanline < c.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<uint8_t> out(mem, mem + size);
  jpeg_destroy_compress(&c);
  std::free(mem);
  return out;
}

std::vector<uint8_t> Container(const std::vector<uint8_t>& jpeg) {
  std::vector<uint8_t> f(rhImage::kContainerHeader, 0);
  const uint32_t magic = rhImage::kContainerMagic;
  std::memcpy(f.data(), &magic, 4);
  f.insert(f.end(), jpeg.begin(), jpeg.end());
  return f;
}

TEST(PlayerImage, TgaReadersKeepTheirPixelsInsideTheFile) {
  rhtest::LogCapture log;
  // Uncompressed 32-bit: rows as in the file, the alpha flag from the pixels.
  std::vector<uint8_t> plain = TgaHeader(2, 20, 10, 32);
  for (int i = 0; i < 200; ++i) Push(&plain, i == 7 ? 0x80112233u : 0xFF000000u | uint32_t(i));
  rhImage img;
  ASSERT_EQ(img.Decode(plain.data(), plain.size(), "plain.tga"), 0);
  EXPECT_EQ(img.Width(), 20);
  EXPECT_EQ(img.Height(), 10);
  EXPECT_TRUE(img.HasAlpha());
  EXPECT_TRUE(img.BottomUp());
  EXPECT_EQ(img.Pixels()[7], 0x80112233u);
  EXPECT_EQ(img.Pixels()[199], 0xFF0000C7u);

  // Run-length: a repeat packet, a raw packet, and a repeat that runs past
  // the picture (bounded by width x height).
  std::vector<uint8_t> rle = TgaHeader(10, 4, 2, 32, 0x28);
  rle.push_back(0x82), Push(&rle, 0xFFAA0000u);  // 3 x red
  rle.push_back(0x01), Push(&rle, 0xFF00BB00u), Push(&rle, 0xFF0000CCu);
  rle.push_back(0xFF), Push(&rle, 0x40FFFFFFu);  // 128 wanted, 3 left
  ASSERT_EQ(img.Decode(rle.data(), rle.size(), "rle.tga"), 0);
  const std::vector<uint32_t> want = {0xFFAA0000u, 0xFFAA0000u, 0xFFAA0000u, 0xFF00BB00u,
                                      0xFF0000CCu, 0x40FFFFFFu, 0x40FFFFFFu, 0x40FFFFFFu};
  EXPECT_EQ(img.Pixels(), want);
  EXPECT_FALSE(img.BottomUp()) << "descriptor bit 5: the top row first";

  // 24-bit pixels are given full alpha, with the library's complaint.
  std::vector<uint8_t> rgb = TgaHeader(2, 1, 1, 24);
  rgb.insert(rgb.end(), {1, 2, 3});
  ASSERT_EQ(img.Decode(rgb.data(), rgb.size(), "rgb.tga"), 0);
  EXPECT_EQ(img.Pixels()[0], 0xFF030201u);
  EXPECT_TRUE(log.Contains("Error tga does not have alpha"));

  struct Bad {
    const char* what;
    std::vector<uint8_t> file;
    const char* logged;
  };
  std::vector<uint8_t> cutRaw = rle;
  cutRaw.resize(18 + 5 + 1 + 4);  // the raw packet's second pixel is missing
  std::vector<uint8_t> cutRepeat = TgaHeader(10, 2, 2, 32);
  cutRepeat.insert(cutRepeat.end(), {0x83, 1, 2});
  std::vector<uint8_t> shortPlain = plain;
  shortPlain.resize(shortPlain.size() - 1);
  std::vector<uint8_t> noPackets = TgaHeader(10, 8, 8, 32);
  const Bad bad[] = {
      {"plain cut short", shortPlain, "is cut short"},
      {"raw packet cut short", cutRaw, "is cut short"},
      {"repeat packet cut short", cutRepeat, "is cut short"},
      {"no packets", noPackets, "is cut short"},
      {"zero width", TgaHeader(2, 0, 4, 32), "has a size of 0 x 4"},
      {"huge", TgaHeader(10, 65535, 65535, 32), "has a size of 65535 x 65535"},
      {"16-bit", TgaHeader(2, 1, 1, 16), "unsupported format"},
      {"colour-mapped", TgaHeader(1, 1, 1, 8), "unsupported format"},
      {"three bytes", {0, 0, 2}, "is cut short"},
  };
  for (const Bad& b : bad) {
    log.Logged();
    EXPECT_EQ(img.Decode(b.file.data(), b.file.size(), "bad.tga"), -1) << b.what;
    EXPECT_TRUE(img.Pixels().empty()) << b.what;
    EXPECT_NE(log.Logged().find(b.logged), std::string::npos) << b.what;
  }
}

TEST(PlayerImage, JpegContainerDecodesThreeOrFourComponentsAndRefusesTheRest) {
  rhtest::LogCapture log;
  const uint8_t orange[3] = {240, 128, 16};
  rhImage img;
  const std::vector<uint8_t> rgb = Container(Jpeg(24, 16, 3, orange));
  ASSERT_EQ(img.Decode(rgb.data(), rgb.size(), "orange.jpg"), 0);
  EXPECT_EQ(img.Width(), 24);
  EXPECT_EQ(img.Height(), 16);
  EXPECT_FALSE(img.HasAlpha());
  EXPECT_FALSE(img.BottomUp());
  const uint32_t p = img.Pixels()[5 * 24 + 5];
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_NEAR(int(p >> 16 & 0xFF), 240, 4);
  EXPECT_NEAR(int(p >> 8 & 0xFF), 128, 4);
  EXPECT_NEAR(int(p & 0xFF), 16, 4);

  // The output forms, from 3 components and from 4 (the fourth decides
  // whether the colour shows in the forms without alpha).
  const std::vector<uint8_t> three = Jpeg(8, 8, 3, orange);
  const uint8_t dark[4] = {200, 100, 50, 10}, bright[4] = {200, 100, 50, 240};
  struct Form {
    int form;
    const std::vector<uint8_t>* jpeg;
    std::vector<int> want;  // bytes of the first pixel
    int tolerance;
  };
  const std::vector<uint8_t> fourDark = Jpeg(8, 8, 4, dark), fourBright = Jpeg(8, 8, 4, bright);
  const Form forms[] = {
      {RH_JPEG_24, &three, {240, 128, 16}, 4},      {RH_JPEG_24, &fourDark, {0, 0, 0}, 0},
      {RH_JPEG_24, &fourBright, {200, 100, 50}, 4}, {RH_JPEG_32, &fourBright, {200, 100, 50, 240}, 4},
      {RH_JPEG_32, &three, {16, 128, 240, 255}, 4},
  };
  for (const Form& f : forms) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    bool alpha = false;
    ASSERT_TRUE(rhDecodeJpeg(f.jpeg->data(), f.jpeg->size(), f.form, &px, &w, &h, &alpha)) << f.form;
    EXPECT_EQ(alpha, f.jpeg != &three);
    ASSERT_EQ(px.size(), size_t(w * h) * f.want.size());
    for (size_t i = 0; i < f.want.size(); ++i) EXPECT_NEAR(int(px[i]), f.want[i], f.tolerance) << f.form;
  }
  // 16-bit forms from a flat 3-component colour: 5-6-5 and 4-4-4-4 with full alpha.
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  bool alpha = false;
  const uint8_t white[3] = {255, 255, 255};
  const std::vector<uint8_t> whiteJpeg = Jpeg(8, 8, 3, white);
  ASSERT_TRUE(rhDecodeJpeg(whiteJpeg.data(), whiteJpeg.size(), RH_JPEG_565, &px, &w, &h, &alpha));
  EXPECT_EQ(px[0] | px[1] << 8, 0xFFFF);
  ASSERT_TRUE(rhDecodeJpeg(whiteJpeg.data(), whiteJpeg.size(), RH_JPEG_4444, &px, &w, &h, &alpha));
  EXPECT_EQ(px[0] | px[1] << 8, 0xFFFF);

  // A grey stream is refused (the process goes on); so are damaged streams.
  const uint8_t grey[1] = {128};
  const std::vector<uint8_t> greyFile = Container(Jpeg(8, 8, 1, grey));
  EXPECT_EQ(img.Decode(greyFile.data(), greyFile.size(), "grey.jpg"), -1);
  EXPECT_TRUE(log.Contains("JPEG with 1 components is not supported"));
  std::vector<uint8_t> cut = rgb;
  cut.resize(rhImage::kContainerHeader + 40);
  std::vector<uint8_t> garbage = Container(std::vector<uint8_t>(64, 0x5A));
  for (const auto* f : {&cut, &garbage}) {
    log.Logged();
    EXPECT_EQ(img.Decode(f->data(), f->size(), "bad.jpg"), -1);
    EXPECT_TRUE(img.Pixels().empty());
    EXPECT_NE(log.Logged().find("rhImage::LoadImage - Can't decode bad.jpg"), std::string::npos);
  }
  const std::vector<uint8_t> other = {'P', 'N', 'G', 0, 0, 0};
  EXPECT_EQ(img.Decode(other.data(), other.size(), "other.png"), -1);
  EXPECT_TRUE(log.Contains("rhImage::LoadImage - Can't open other.png, unsupported format"));
}

// A ".fnt" file: glyphs (column, width) from code 32, first packed code,
// height, bitmap width; the bitmap filled with a coverage per column.
std::vector<uint8_t> Font(int count, int first, int height, int bitmapWidth,
                          const std::vector<std::pair<int, int>>& glyphs) {
  std::vector<uint8_t> f(rhFont::kHeaderBytes, 0);
  auto put = [&f](size_t at, int v) {
    f[at] = uint8_t(v);
    f[at + 1] = uint8_t(v >> 8);
  };
  put(132, count), put(134, first), put(136, height), put(138, bitmapWidth);
  for (size_t i = 0; i < glyphs.size(); ++i)
    put(142 + 4 * i, glyphs[i].first), put(144 + 4 * i, glyphs[i].second);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < bitmapWidth; ++x) f.push_back(uint8_t(x % 255 + 1));
  return f;
}

TEST(PlayerFont, MeasuresSpacingAndFixedDigits) {
  // Glyphs 32..58: space, then widths 5 for "0" to "9" and 2 for ":".
  std::vector<std::pair<int, int>> g(27, {0, 3});
  for (int c = '0'; c <= '9'; ++c) g[size_t(c - 32)] = {(c - '0') * 6, 5 + (c == '1' ? -2 : 0)};
  g[size_t(':' - 32)] = {60, 2};
  for (const auto& [height, spacing, space] :
       {std::tuple{12, 1, 4}, std::tuple{30, 2, 10}, std::tuple{6, 1, 2}}) {
    rhFont f;
    const std::vector<uint8_t> file = Font(27, 32, height, 64, g);
    ASSERT_EQ(f.Load(file.data(), file.size()), 0);
    EXPECT_EQ(f.Spacing(), spacing) << height;
    EXPECT_EQ(f.SpaceWidth(), space) << height;
    EXPECT_EQ(f.GetTextWidth("1 1"), 3 + spacing + space + spacing + 3 + spacing);
    f.SetFixedDigits(true, false);
    EXPECT_EQ(f.GetTextWidth("12:05"), 5 * (5 + spacing)) << "every character like 0";
    f.SetFixedDigits(true, true);
    EXPECT_EQ(f.GetTextWidth("12:05"), 4 * (5 + spacing) + 2 + spacing) << "the colon keeps its width";
    // Characters the font has no glyph for take no room.
    f.SetFixedDigits(false, false);
    EXPECT_EQ(f.GetTextWidth("0\x7f\x01z"), 5 + spacing);
  }
}

TEST(PlayerFont, DamagedFilesAreRefusedOrBoundedByTheirBitmap) {
  rhtest::LogCapture log;
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  std::vector<uint8_t> shortBitmap = Font(2, 32, 10, 20, {{0, 3}, {3, 3}});
  shortBitmap.resize(shortBitmap.size() - 1);
  const Case refused[] = {
      {"header only in part", std::vector<uint8_t>(1000, 0)},
      {"no glyphs", Font(0, 32, 10, 20, {})},
      {"more glyphs than the table holds", Font(257, 32, 10, 20, {})},
      {"no height", Font(2, 32, 0, 20, {})},
      {"huge height", Font(2, 32, 4000, 1, {})},
      {"no bitmap width", Font(2, 32, 10, 0, {})},
      {"bitmap past the file", shortBitmap},
  };
  for (const Case& c : refused) {
    rhFontD3D f;
    log.Logged();
    EXPECT_EQ(f.Load(c.file.data(), c.file.size()), -1) << c.what;
    EXPECT_FALSE(f.Loaded()) << c.what;
    EXPECT_EQ(f.GetTextWidth("!!"), 0) << c.what;
    EXPECT_NE(log.Logged().find("rhFont::Load - damaged font"), std::string::npos) << c.what;
  }
  // Glyphs reaching past the bitmap are narrowed to it; one starting beyond
  // it has no width; one wider than the widest atlas fits it.
  const std::vector<uint8_t> file = Font(4, 32, 10, 600, {{0, 3}, {590, 40}, {700, 5}, {0, 600}});
  rhFontD3D f;
  ASSERT_EQ(f.Load(file.data(), file.size()), 0);
  int column = 0, width = 0;
  ASSERT_TRUE(f.Glyph('!', &column, &width));
  EXPECT_EQ(width, 10);
  ASSERT_TRUE(f.Glyph('"', &column, &width));
  EXPECT_EQ(width, 0);
  ASSERT_TRUE(f.Glyph('#', &column, &width));
  EXPECT_EQ(width, 512 - f.Spacing() - 1);
  EXPECT_EQ(f.AtlasWidth(), 512);
  EXPECT_FALSE(f.Glyph('$', &column, &width));
}

TEST(PlayerFont, AtlasPacksGlyphsInRowsOfTheSmallerArea) {
  // 96 glyphs of width 9, height 12, spacing 1: cells of 11.
  std::vector<std::pair<int, int>> g(96);
  for (int i = 0; i < 96; ++i) g[size_t(i)] = {i * 9, 9};
  const std::vector<uint8_t> file = Font(96, 33, 12, 96 * 9, g);
  rhFontD3D f;
  ASSERT_EQ(f.Load(file.data(), file.size()), 0);
  // 256 wide: 23 cells a row, 95 cells in 5 rows, 4 x 13 + 12 = 64 rows ->
  // 256 x 64; 512 wide: 46 a row, 3 rows, 38 -> 512 x 64. Equal: 256.
  EXPECT_EQ(f.AtlasWidth(), 256);
  EXPECT_EQ(f.AtlasHeight(), 64);
  // '!' (33) is the first packed, at the top left; '8' (56) the first of the second row.
  const float* first = f.Rect('!');
  EXPECT_FLOAT_EQ(first[0], 0.0f);
  EXPECT_FLOAT_EQ(first[1], 0.0f);
  EXPECT_FLOAT_EQ(first[2], 10.0f / 256.0f);
  EXPECT_FLOAT_EQ(first[3], 12.0f / 64.0f);
  const float* next = f.Rect('!' + 23);
  EXPECT_FLOAT_EQ(next[0], 0.0f);
  EXPECT_FLOAT_EQ(next[1], 13.0f / 64.0f);
  EXPECT_FLOAT_EQ(f.QuadWidth('!'), 10.0f);
  EXPECT_FLOAT_EQ(f.QuadWidth(' '), 0.0f) << "not packed: before the first packed code";
  // The glyph's coverage lands at its place; the spacing column stays empty.
  const int col = 2 * 9;  // '"' (glyph 2) is read from column 18
  EXPECT_EQ(f.AtlasPixels()[size_t(11)], uint8_t(col % 255 + 1));
  EXPECT_EQ(f.AtlasPixels()[size_t(11 + 9)], 0);
}

TEST(PlayerFont, TheGeneratedFontsLoad) {
  rhARKMan ark;
  ark.SetBasePath((std::filesystem::path(rhtest::BinaryDir()) / "game").string().c_str(), 0);
  for (const char* name : {"Arial11.fnt", "Arial12.fnt"}) {
    uint8_t* data = nullptr;
    const int size = ark.LoadMember(&data, nullptr, "rh.ark", name);
    ASSERT_GT(size, 0) << name;
    rhFontD3D f;
    EXPECT_EQ(f.Load(data, size_t(size)), 0) << name;
    delete[] data;
    EXPECT_GT(f.GetTextWidth("00:01:05"), 30) << name;
    EXPECT_GE(f.AtlasWidth(), 256) << name;
  }
}

// A GL output with no device over a window of a set size.
class SizedOutput : public rhVideoOutputD3D {
 public:
  SizedOutput() : rhVideoOutputD3D(nullptr) {}
  void GetWindowSize(int* w, int* h) const override {
    *w = width;
    *h = height;
  }
  bool ContainsPoint(int x, int y) const override { return x >= 0 && x < width && y >= 0 && y < height; }
  int width = 1024, height = 768;
};

struct Bar {
  Bar() {
    ark.SetBasePath((std::filesystem::path(rhtest::BinaryDir()) / "game").string().c_str(), 0);
    bar.Create();
  }
  // The window point of a bar point.
  int At(int bx, int by) {
    bar.PlaceBar();
    const int x = bar.OriginX() + int(float(bx) * bar.Scale() + 0.5f);
    const int y = bar.OriginY() + int(float(by) * bar.Scale() + 0.5f);
    return y << 16 | x;
  }
  std::pair<int, int> Mouse(int type, int time, int position) {
    int id = 0, value = 0;
    bar.HandleMouse(&id, &value, type, time, nullptr, position);
    return {id, value};
  }
  rhtest::LogCapture log;
  rhARKMan ark;
  SizedOutput out;
  rhMediaControl bar{&out, &ark};
};

TEST(PlayerTransportBar, PlacementFollowsTheWindowWidth) {
  Bar b;
  ASSERT_EQ(b.bar.BackgroundWidth(), 512) << b.log.Text();
  const int bh = b.bar.BackgroundHeight();
  struct Case {
    int w, h;
    float scale;
    int ox, oy;
  } cases[] = {
      {330, 400, 0.5859375f, 15, int(400 - bh * 0.5859375f - 20 * 0.5859375f)},
      {1024, 768, 1.0f, 256, 768 - bh - 20},
      {563, 200, 563.0f / 563.2f, 25, int(200 - bh * (563.0f / 563.2f) - 20 * (563.0f / 563.2f))},
      {640, 50, 1.0f, 64, 0},  // a window lower than the bar: at the top
  };
  for (const Case& c : cases) {
    b.out.width = c.w;
    b.out.height = c.h;
    b.bar.PlaceBar();
    EXPECT_FLOAT_EQ(b.bar.Scale(), c.scale) << c.w;
    EXPECT_EQ(b.bar.OriginX(), c.ox) << c.w;
    EXPECT_EQ(b.bar.OriginY(), c.oy) << c.w;
  }
  b.out.width = 330;
  b.bar.PlaceBar();
  EXPECT_EQ(int(512 * b.bar.Scale()), 300);
}

TEST(PlayerTransportBar, PressesReleasesAndTicks) {
  Bar b;
  // Play answers (1, 1) and gives way to Pause on the same spot.
  EXPECT_EQ(b.Mouse(RH_CTL_PRESSED, 1000, b.At(240, 60)), std::make_pair(1, 1));
  EXPECT_FALSE(b.bar.Find(rhMediaControl::kPlay)->Visible());
  EXPECT_TRUE(b.bar.Find(rhMediaControl::kPause)->Visible());
  EXPECT_EQ(b.bar.Mode(), 1);
  b.Mouse(RH_CTL_RELEASED, 1010, b.At(240, 60));
  EXPECT_EQ(b.Mouse(RH_CTL_PRESSED, 2000, b.At(240, 60)).first, 3);
  EXPECT_TRUE(b.bar.Find(rhMediaControl::kPlay)->Visible());

  // A push button shows its active image until the first tick after 200 ms.
  auto* forward = static_cast<rhButtonPush*>(b.bar.Find(rhMediaControl::kForward));
  EXPECT_EQ(b.Mouse(RH_CTL_PRESSED, 5000, b.At(295, 62)), std::make_pair(4, 1));
  b.Mouse(RH_CTL_RELEASED, 5050, b.At(295, 62));
  EXPECT_EQ(forward->State(), 1);
  b.Mouse(RH_CTL_TICK, 5200, b.At(295, 62));
  EXPECT_EQ(forward->State(), 1) << "200 ms are not yet past";
  EXPECT_EQ(b.Mouse(RH_CTL_TICK, 5201, b.At(295, 62)), std::make_pair(0, 0)) << "let go: answers nothing";
  EXPECT_EQ(forward->State(), 0);

  // Stretch toggles; a press outside every control answers nothing.
  EXPECT_EQ(b.Mouse(RH_CTL_PRESSED, 6000, b.At(20, 62)), std::make_pair(10, 1));
  b.Mouse(RH_CTL_RELEASED, 6001, b.At(20, 62));
  EXPECT_EQ(b.Mouse(RH_CTL_PRESSED, 6100, b.At(20, 62)), std::make_pair(10, 0));
  b.Mouse(RH_CTL_RELEASED, 6101, b.At(20, 62));
  EXPECT_EQ(b.Mouse(RH_CTL_PRESSED, 6200, b.At(500, 5)), std::make_pair(0, 0));

  // The volume knob dragged to the track's end reads 100, to its start 0.
  EXPECT_EQ(b.Mouse(RH_CTL_PRESSED, 7000, b.At(425, 67)).first, 8);
  EXPECT_EQ(b.Mouse(RH_CTL_TICK, 7010, b.At(600, 67)), std::make_pair(8, 100));
  EXPECT_EQ(b.Mouse(RH_CTL_TICK, 7020, b.At(300, 67)), std::make_pair(8, 0));
  b.Mouse(RH_CTL_RELEASED, 7030, b.At(300, 67));
  EXPECT_EQ(b.Mouse(RH_CTL_TICK, 7040, b.At(300, 67)), std::make_pair(0, 0))
      << "released: no longer captured";

  // Set values: the volume places the knob; an unknown id answers -1.
  b.bar.SetControlValue(rhMediaControl::kVolume, 0, nullptr, 50);
  EXPECT_EQ(b.bar.Find(rhMediaControl::kVolume)->X(), 423 + 29);
  EXPECT_EQ(b.bar.SetControlValue(2, 0, nullptr, 0), -1);
  EXPECT_EQ(b.bar.SetControlValue(99, 0, nullptr, 0), -1);
  rhRange none;
  EXPECT_EQ(b.bar.SetPositionRange(0, none), 0);
}

TEST(PlayerTransportBar, TicksShowTheElapsedTimeWhilePlayingAndHideBelowTheWindow) {
  Bar b;
  auto* time = static_cast<rhText*>(b.bar.Find(rhMediaControl::kTime));
  b.bar.SetStartTime(1000);
  b.Mouse(RH_CTL_TICK, 3725000 + 1000, b.At(10, 10));
  EXPECT_EQ(time->Text(), "") << "not playing: the time stays";
  b.bar.SetControlValue(rhMediaControl::kPlay, 0, nullptr, 1);
  b.bar.SetPositionRange(0, {0, 0, 7200, 0});
  b.Mouse(RH_CTL_TICK, 3725000 + 1000, b.At(10, 10));
  EXPECT_EQ(time->Text(), "01:02:05");
  EXPECT_EQ(b.bar.Find(rhMediaControl::kPosition)->X(), 18 + int(377.0f * 3726.0f / 7200.0f + 0.5f));
  // Right-aligned in its box of 80 pixels.
  EXPECT_EQ(time->DrawX(), 420 + 80 - b.bar.TimeFont()->GetTextWidth("01:02:05"));
  // Above the bar: hidden; left the window: hidden; presses then go nowhere.
  b.Mouse(RH_CTL_TICK, 0, b.At(10, -40));
  EXPECT_FALSE(b.bar.IsVisible());
  b.Mouse(RH_CTL_TICK, 0, b.At(10, 10));
  EXPECT_TRUE(b.bar.IsVisible());
  b.Mouse(RH_CTL_LEFT, 0, 0);
  EXPECT_FALSE(b.bar.IsVisible());
  EXPECT_EQ(b.Mouse(RH_CTL_PRESSED, 0, b.At(240, 60)), std::make_pair(0, 0));
  // The title is centred in its 420 pixels.
  b.bar.SetControlValue(rhMediaControl::kTitle, 0, "clip.mp4", 0);
  auto* title = static_cast<rhText*>(b.bar.Find(rhMediaControl::kTitle));
  EXPECT_EQ(title->DrawX(), 50 + (420 - b.bar.TitleFont()->GetTextWidth("clip.mp4")) / 2);
}

TEST(PlayerTransportBar, MissingPicturesAndFontsAreLoggedAndDrawNothing) {
  rhtest::LogCapture log;
  rhARKMan ark;
  ark.SetBasePath(log.Dir().str().c_str(), 0);
  SizedOutput out;
  rhMediaControl bar(&out, &ark);
  bar.Create();
  EXPECT_TRUE(log.Contains("rhImage::LoadImage - Can't open Controls_BG_512x512.tga"));
  EXPECT_TRUE(log.Contains("rhMediaControl::Create - Can't open Arial12.fnt"));
  EXPECT_TRUE(log.Contains("rhMediaControl::Create - Can't open Arial11.fnt"));
  EXPECT_EQ(bar.TitleFont(), nullptr);
  // Controls without pictures have no size: nothing is hit.
  int id = -1, value = -1;
  bar.HandleMouse(&id, &value, RH_CTL_PRESSED, 0, nullptr, 700 << 16 | 500);
  EXPECT_EQ(id, 0);
}

}  // namespace
