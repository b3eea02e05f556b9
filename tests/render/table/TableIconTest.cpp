// The table icons of the table pickers ("<Table>_Table_Icon.tga" in each table
// archive), as the content build generates them: each shows its own table
// from above in its proportions and cloth colour, with dark pockets where the
// table has pockets and none on the carom table, larger tables larger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "physics/table/TableDesign.h"
#include "physics/table/TableParameters.h"
#include "tests/support/Skip.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

struct Icon {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;  // rows from the top
  const uint8_t* At(int x, int y) const { return &rgba[((size_t)y * w + x) * 4]; }
};

// An uncompressed 32-bit TGA, either row order.
bool ReadTga(const fs::path& path, Icon* out, std::string* why) {
  std::ifstream f(path, std::ios::binary);
  const std::vector<uint8_t> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (d.size() < 18) return *why = "no file or too short", false;
  if (d[2] != 2 || d[16] != 32) return *why = "not an uncompressed 32-bit TGA", false;
  out->w = d[12] | d[13] << 8;
  out->h = d[14] | d[15] << 8;
  const size_t start = 18 + d[0];
  if (d.size() < start + (size_t)out->w * out->h * 4) return *why = "short pixel data", false;
  const bool topFirst = (d[17] & 0x20) != 0;
  out->rgba.resize((size_t)out->w * out->h * 4);
  for (int y = 0; y < out->h; ++y)
    for (int x = 0; x < out->w; ++x) {
      const uint8_t* s = &d[start + ((size_t)(topFirst ? y : out->h - 1 - y) * out->w + x) * 4];
      uint8_t* t = &out->rgba[((size_t)y * out->w + x) * 4];
      t[0] = s[2], t[1] = s[1], t[2] = s[0], t[3] = s[3];
    }
  return true;
}

struct Table {
  TableMeasurements m;
  TablePhysicsData d;
  Icon icon;
  int left = 0, top = 0, right = 0, bottom = 0;  // the opaque table, inclusive
  double OuterZ() const { return d[TPD_tableLength] + d[TPD_cushionWidth] + d[TPD_sideFrame]; }
  double OuterX() const { return d[TPD_tableWidth] + d[TPD_cushionWidth] + d[TPD_sideFrame]; }
  // The icon pixel of a table point (z along, across the picture; x across, down it).
  const uint8_t* At(double z, double x) const {
    const double px = left + (z + OuterZ()) / (2 * OuterZ()) * (right + 1 - left);
    const double py = top + (x + OuterX()) / (2 * OuterX()) * (bottom + 1 - top);
    return icon.At(std::clamp((int)px, 0, icon.w - 1), std::clamp((int)py, 0, icon.h - 1));
  }
};

std::vector<Table> LoadTables() {
  std::vector<Table> out;
  const fs::path icons = fs::path(rhtest::BinaryDir()) / "content-gen" / "tablemesh" / "art" / "tables";
  std::error_code ec;
  if (!fs::is_directory(icons, ec)) return out;
  for (const auto& e : fs::directory_iterator(fs::path(rhtest::SourceDir()) / "content" / "tables")) {
    if (e.path().extension() != ".txt") continue;
    std::ifstream f(e.path());
    std::stringstream text;
    text << f.rdbuf();
    Table t;
    std::string error;
    EXPECT_TRUE(t.m.Parse(text.str(), &error)) << error;
    EXPECT_TRUE(TableDesign::Derive(t.m, 1, &t.d, &error)) << error;
    const fs::path file = icons / (t.m.name + ".ark") / (t.m.name + "_Table_Icon.tga");
    EXPECT_TRUE(ReadTga(file, &t.icon, &error)) << file << ": " << error;
    if (t.icon.w == 0) continue;
    t.left = t.icon.w, t.top = t.icon.h, t.right = -1, t.bottom = -1;
    for (int y = 0; y < t.icon.h; ++y)
      for (int x = 0; x < t.icon.w; ++x)
        if (t.icon.At(x, y)[3] >= 200)
          t.left = std::min(t.left, x), t.right = std::max(t.right, x), t.top = std::min(t.top, y),
          t.bottom = std::max(t.bottom, y);
    out.push_back(t);
  }
  return out;
}

TEST(TableIcon, EachShowsItsTableInProportionWithItsClothAndPockets) {
  const std::vector<Table> tables = LoadTables();
  if (tables.empty()) RH_SKIP() << "no generated table art";
  EXPECT_EQ(tables.size(), 9u);
  for (const Table& t : tables) {
    SCOPED_TRACE(t.m.name);
    // The size of the other icons of the pickers, with a clear ground round the table.
    EXPECT_EQ(t.icon.w, 64);
    EXPECT_EQ(t.icon.h, 64);
    EXPECT_EQ(t.icon.At(0, 0)[3], 0);
    EXPECT_EQ(t.icon.At(63, 63)[3], 0);
    ASSERT_GT(t.right, t.left);
    // Proportions: the outer length to the outer width, to a pixel's rounding.
    const double w = t.right + 1 - t.left, h = t.bottom + 1 - t.top;
    EXPECT_NEAR(w / h, t.OuterZ() / t.OuterX(), 2.0 / h);
    EXPECT_GT(w, 44.0);
    EXPECT_LE(w, 62.0);
    // The middle of the cloth in the table's felt colour.
    const uint8_t* c = t.At(0.0, t.d[TPD_tableWidth] * 0.3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(c[i] / 255.0, t.m.feltColor[i], 0.08) << "channel " << i;
    // Pockets, black, at the pocket places: four corners and two sides; none on the carom table.
    auto black = [](const uint8_t* px) { return std::max({px[0], px[1], px[2]}) < 20 && px[3] >= 200; };
    if (t.m.tableType == TABLE_BILLIARDS) {
      for (int y = 0; y < t.icon.h; ++y)
        for (int x = 0; x < t.icon.w; ++x)
          EXPECT_FALSE(black(t.icon.At(x, y))) << "a pocket at " << x << ", " << y;
      continue;
    }
    const double W = t.d[TPD_tableWidth], L = t.d[TPD_tableLength];
    const double cb = t.d[TPD_cornerBackCenter], sb = t.d[TPD_sideBackCenter];
    for (int sx : {-1, 1}) {
      for (int sz : {-1, 1}) EXPECT_TRUE(black(t.At(sz * (L + cb), sx * (W + cb)))) << "corner " << sx << sz;
      EXPECT_TRUE(black(t.At(0.0, sx * (W + sb)))) << "side " << sx;
    }
  }
  // Larger tables show larger: the widths follow the outer lengths in inches.
  std::vector<const Table*> byLength;
  for (const Table& t : tables) byLength.push_back(&t);
  auto inches = [](const Table* t) { return 2 * t->OuterZ() * TableDesign::InchesPerRadius(t->m.tableType); };
  std::sort(byLength.begin(), byLength.end(),
            [&](const Table* a, const Table* b) { return inches(a) < inches(b); });
  for (size_t i = 1; i < byLength.size(); ++i)
    EXPECT_LE(byLength[i - 1]->right - byLength[i - 1]->left, byLength[i]->right - byLength[i]->left)
        << byLength[i - 1]->m.name << " and " << byLength[i]->m.name;
}

}  // namespace
