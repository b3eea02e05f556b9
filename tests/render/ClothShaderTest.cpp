// The cloth's shading: the relief with its detail folded in, and every room's
// match view drawn by the bump effect against the same view drawn by the
// per-pixel effect it replaced (tests/render/reference), in one process, so
// that everything but the effect is the same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "render/scene/BumpMesh.h"
#include "render/scene/ClothRelief.h"
#include "tests/render/RoomSceneFixture.h"

namespace {

namespace fs = std::filesystem;

// BGRA pixels, one colour each.
std::vector<uint8_t> Flat(int w, int h, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  std::vector<uint8_t> px((size_t)w * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) px[i] = b, px[i + 1] = g, px[i + 2] = r, px[i + 3] = a;
  return px;
}

TEST(ClothRelief, FoldsTheDetailIntoTheGreyAtAPowerOfTwoFineEnoughForBoth) {
  struct Case {
    int reliefW, reliefH, detailW, detailH, w, h;
  } cases[] = {{128, 128, 64, 64, 512, 512}, {128, 64, 16, 8, 128, 64}, {100, 100, 10, 10, 128, 128}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.reliefW) + "x" + std::to_string(c.reliefH));
    const auto relief = Flat(c.reliefW, c.reliefH, 200, 128, 100, 160);
    const auto detail = Flat(c.detailW, c.detailH, 0, 0, 204, 255);  // red 0.8: the grey times 1.15
    std::vector<uint8_t> out;
    int w = 0, h = 0;
    ASSERT_TRUE(clothrelief::Fold(relief.data(), c.reliefW, c.reliefH, detail.data(), c.detailW, c.detailH,
                                  1024, &out, &w, &h));
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    ASSERT_EQ(out.size(), (size_t)w * h * 4);
    EXPECT_EQ(out[0], 200);
    EXPECT_EQ(out[1], 128);
    EXPECT_EQ(out[2], 100);
    EXPECT_EQ(out[3], 184);
  }
  // The detail's pattern repeats six times across: a detail dark in its left
  // half darkens the fold in six bands, twelve edges round the wrap.
  const int dw = 8;
  auto detail = Flat(dw, dw, 0, 0, 255, 255);
  for (int y = 0; y < dw; ++y)
    for (int x = 0; x < dw / 2; ++x) detail[((size_t)y * dw + x) * 4 + 2] = 0;
  const auto relief = Flat(32, 32, 128, 128, 255, 200);
  std::vector<uint8_t> out;
  int w = 0, h = 0;
  ASSERT_TRUE(clothrelief::Fold(relief.data(), 32, 32, detail.data(), dw, dw, 1024, &out, &w, &h));
  ASSERT_EQ(w, 64);
  auto dark = [&](int x) { return out[(size_t)((x + w) % w) * 4 + 3] < 175; };
  int edges = 0;
  for (int x = 0; x < w; ++x) edges += dark(x) != dark(x - 1);
  EXPECT_EQ(edges, 12);
  // The relief wraps as the effect samples it: its last column, alone
  // opaque, reaches the fold's first texel.
  auto lastColumn = Flat(32, 32, 128, 128, 255, 0);
  for (int y = 0; y < 32; ++y) lastColumn[((size_t)y * 32 + 31) * 4 + 3] = 255;
  ASSERT_TRUE(clothrelief::Fold(lastColumn.data(), 32, 32, Flat(dw, dw, 0, 0, 255, 255).data(), dw, dw, 1024,
                                &out, &w, &h));
  EXPECT_GT(out[3], 40);
  EXPECT_EQ(out[(size_t)(w / 2) * 4 + 3], 0);
  // Nothing to fold, or a fold larger than the device takes.
  EXPECT_FALSE(clothrelief::Fold(relief.data(), 0, 32, detail.data(), dw, dw, 1024, &out, &w, &h));
  EXPECT_FALSE(clothrelief::Fold(relief.data(), 32, 32, nullptr, dw, dw, 1024, &out, &w, &h));
  EXPECT_FALSE(clothrelief::Fold(relief.data(), 32, 32, detail.data(), 200, 200, 1024, &out, &w, &h));
}

class ClothShader : public roomscene::RoomSceneFixture {
 protected:
  // The bump effect made again from the folder (the program folder's
  // archive, or the reference's loose file).
  bool BumpEffectFrom(const std::string& base) {
    BumpMesh::ReleaseShaders();
    display->m_arkMan->PushBasePath(base.c_str());
    const bool made = BumpMesh::CreateShaders(display);
    display->m_arkMan->PopBasePath();
    return made;
  }
};

using roomscene::Compare;
using roomscene::Difference;

// The cheaper cloth keeps the look: over the whole match view of every room
// (320 x 240), a channel differs by at most half a level on average and
// nowhere by more than 6 levels. (The cloth's highlight made twice as broad
// is off by 0.7 to 1.7 levels on average in most rooms.)
TEST_F(ClothShader, EveryRoomsMatchViewLooksAsThePerPixelClothDidWithinAFewLevels) {
  scratch = fs::path(rhtest::BinaryDir()) / "test-work" / ("cloth-reference-" + std::to_string(getpid()));
  fs::create_directories(scratch / "shader");
  fs::copy_file(fs::path(rhtest::SourceDir()) / "tests/render/reference/diffusePPBumpPPW.fx",
                scratch / "shader" / "diffusePPBumpPPW.fx");
  // Its gradient texture comes from the program folder's pictures.
  fs::create_directory_symlink(fs::path(roomscene::GameDir()) / "art", scratch / "art");
  std::vector<uint32_t> withDetail;
  for (int room = 0; room < 8; ++room) {
    SCOPED_TRACE(LoadScene::kBuiltInRooms[room]);
    TableSettings requested;
    requested.SetName(LoadScene::kBuiltInTables[room]);
    requested.tableChoice = TABLE_CHOICE_CUSTOM;
    log.Logged();
    ASSERT_EQ(scene->LoadLocation(LoadScene::kBuiltInRooms[room], 0, 1, &requested), 0) << log.Text();
    const TableDesc* table = scene->GetTable(scene->GetCurrentTableIndex());
    ASSERT_NE(table, nullptr);
    Rack(table->tableType == TABLE_SNOOKER);
    const auto now = AimView();
    // The program's effect reads the cloth's relief with its detail folded in.
    const std::string logged = log.Logged();
    EXPECT_NE(logged.find("ClothNormal.tga+ClothDetail.tga folded at 512 x 512"), std::string::npos)
        << logged;
    ASSERT_TRUE(BumpEffectFrom(scratch.string())) << log.Text();
    const auto before = AimView();
    ASSERT_TRUE(BumpEffectFrom(roomscene::GameDir())) << log.Text();
    EXPECT_EQ(AimView(), now) << "the program's effect again draws the same picture";
    std::string name = LoadScene::kBuiltInRooms[room];
    std::replace(name.begin(), name.end(), ' ', '_');
    Save("cloth_" + name + "_now.png", now);
    Save("cloth_" + name + "_per_pixel.png", before);
    const Difference d = Compare(now, before);
    std::printf("%-12s against the per-pixel cloth: %.2f levels a channel, largest %d\n",
                LoadScene::kBuiltInRooms[room], d.mean, d.largest);
    EXPECT_LE(d.mean, 0.5);
    EXPECT_LE(d.largest, 6);
    // Both drew the cloth: the views are not alike for want of a table.
    int cloth = 0;
    for (uint32_t p : now) cloth += R(p) + G(p) + B(p) > 60 ? 1 : 0;
    EXPECT_GT(cloth, (int)now.size() / 2);
    withDetail = now;
  }
  // With the felt detail off the relief is read as it is, without the fold.
  scene->Prefs().feltDetail = 0;
  const auto plain = AimView();
  EXPECT_GT(Compare(plain, withDetail).mean, 1.0) << "the detail still shows";
  ASSERT_TRUE(BumpEffectFrom(scratch.string())) << log.Text();
  const auto plainBefore = AimView();
  ASSERT_TRUE(BumpEffectFrom(roomscene::GameDir())) << log.Text();
  Save("cloth_no_detail_now.png", plain);
  const Difference d = Compare(plain, plainBefore);
  EXPECT_LE(d.mean, 0.5);
  EXPECT_LE(d.largest, 6);
}

}  // namespace
