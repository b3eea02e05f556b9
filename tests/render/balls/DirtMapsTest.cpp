// Dirt maps: splat counts, alpha scaling, decal files and the DDS cache files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "render/balls/DdsDecoder.h"
#include "render/balls/DdsFile.h"
#include "render/balls/DirtMaps.h"
#include "tests/support/TestSupport.h"

namespace {

// Checks the splat and alpha numbers, the image offset in decal files, and writing and reading
// cache files. The first two tests call functions with fixed inputs. The cache tests run in a
// fixture that points the cache folder setting at a fresh directory before each test, so
// DirtCacheFile yields paths there for WriteDdsArgb and ReadDdsArgb.
TEST(DirtMaps, SplatsAndAlphasFollowTheCondition) {
  struct Count {
    int ball, decal, condition, splats;
  } counts[] = {{1, 0, 0, 210}, {0, 0, 0, 120}, {1, 0, 3, 35},   {0, 0, 3, 20},
                {1, 2, 0, 0},   {0, 2, 0, 30},  {5, 10, 1, 136}, {0, 13, 2, 45}};
  for (const Count& c : counts)
    EXPECT_EQ(DirtSplatCount(c.ball, c.decal, c.condition), c.splats)
        << c.ball << "/" << c.decal << "/" << c.condition;
  // The scale can raise or lower an alpha: 10 becomes 80 and 200 becomes 160, while zero stays
  // zero.
  struct Alpha {
    uint8_t a;
    int decal, condition;
    uint8_t want;
  } alphas[] = {{200, 1, 0, 255}, {200, 0, 3, 160}, {10, 20, 0, 80}, {0, 20, 0, 0}, {100, 14, 2, 150}};
  for (const Alpha& a : alphas) EXPECT_EQ(DirtScaleAlpha(a.a, a.decal, a.condition), a.want) << (int)a.a;
}

TEST(DirtMaps, DecalFilesShorterThanTheirSkipAreRefused) {
  std::vector<uint8_t> tga(18, 0);
  // Byte 2 is the TGA image type; files of type 2 and 10, plain and run-length true colour, are
  // read from offset 0. The two-byte input in the last check does not reach it.
  tga[2] = 2;
  EXPECT_EQ(DirtDecalImageOffset(tga.data(), tga.size()), 0);
  tga[2] = 10;
  EXPECT_EQ(DirtDecalImageOffset(tga.data(), tga.size()), 0);
  std::vector<uint8_t> other(52, 0);
  EXPECT_EQ(DirtDecalImageOffset(other.data(), other.size()), -1) << "nothing past the 52-byte skip";
  other.resize(60);
  EXPECT_EQ(DirtDecalImageOffset(other.data(), other.size()), 52);
  EXPECT_EQ(DirtDecalImageOffset(other.data(), 2), -1);
}

class DirtCache : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: ctest runs the tests of this fixture side by side.
    dir = std::filesystem::path(rhtest::BinaryDir()) / "test-work" /
          (std::string("dirt-cache-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    SetDirtCacheFolder(dir.string());
  }
  void TearDown() override {
    // The folder setting outlives the fixture, so it is changed before the directory goes. The
    // error_code overload keeps a failed delete from throwing.
    SetDirtCacheFolder("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
};

TEST_F(DirtCache, FileNamesAndTheRoundTrip) {
  const char* faces[6] = {"px", "nx", "py", "ny", "pz", "nz"};
  for (int f = 0; f < 6; ++f)
    EXPECT_EQ(DirtCacheFile(3, f), (dir / (std::string("3cm") + faces[f] + ".dds")).string());
  std::vector<uint32_t> pixels(128 * 128);
  // i stays below 16384, clear of the top four bits, so every pixel differs: i = 17 gives
  // 0x10000011. Swapped or shifted pixels would show.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x10000000u * (uint32_t)(i % 16) + (uint32_t)i;
  const std::string path = DirtCacheFile(3, 0);
  ASSERT_TRUE(WriteDdsArgb(path, pixels.data(), 128, 128));
  std::vector<uint32_t> back;
  ASSERT_TRUE(ReadDdsArgb(path, 128, 128, &back));
  EXPECT_EQ(back, pixels);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  // The block decoder reads our files as uncompressed data too.
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<uint8_t> rgba(128 * 128 * 4);
  EXPECT_EQ(DecodeDDSImage(bytes.data(), bytes.size(), rgba.data()), 0);
}

TEST_F(DirtCache, ShortDamagedOrOtherSizedFilesAreRefused) {
  std::vector<uint32_t> pixels(128 * 128, 0x80402010u), back{1, 2, 3};
  const std::string path = DirtCacheFile(0, 1);
  ASSERT_TRUE(WriteDdsArgb(path, pixels.data(), 128, 128));
  // One byte short of header plus pixels: 65663 instead of 65664.
  std::filesystem::resize_file(path, 128 + 128 * 128 * 4 - 1);
  EXPECT_FALSE(ReadDdsArgb(path, 128, 128, &back));
  EXPECT_EQ(back.size(), 3u) << "left as it was";
  ASSERT_TRUE(WriteDdsArgb(path, pixels.data(), 64, 64));
  EXPECT_FALSE(ReadDdsArgb(path, 128, 128, &back)) << "64 x 64 is not a dirt face";
  // The right magic but only 8 bytes. The temporary stream closes at the end of the statement, so
  // the text is written out before the read.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "DDS junk";
  EXPECT_FALSE(ReadDdsArgb(path, 128, 128, &back));
  EXPECT_FALSE(ReadDdsArgb((dir / "none.dds").string(), 128, 128, &back));
}

}  // namespace
