// The bed's shadow by the cushions: the generated bed is an occlusion-mapped
// bump mesh, and the table description's bed shadow contrast and brightness
// (through the table data) deepen and lighten that shadow on the drawn cloth,
// per colour, while the open cloth keeps its colour. Pictures of each setting
// go to test-output/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics/table/TableData.h"
#include "render/LoadScene.h"
#include "render/table/PoolTable.h"
#include "render/table/PoolTableBed.h"
#include "tests/render/RoomSceneFixture.h"

namespace {

class BedShadow : public roomscene::RoomSceneFixture {
 protected:
  // The mean colour of a 5 x 5 patch round a table point on the bed.
  struct Rgb {
    double r = 0, g = 0, b = 0;
  };
  Rgb Patch(const std::vector<uint32_t>& px, double x, double z) {
    int sx = 0, sy = 0;
    Project(x, -1.0, z, &sx, &sy);
    Rgb m;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const uint32_t c = At(px, sx + dx, sy + dy);
        m.r += R(c) / 25.0, m.g += G(c) / 25.0, m.b += B(c) / 25.0;
      }
    return m;
  }
  std::vector<uint32_t> DrawWith(float contrast, float r, float g, float b, const char* picture) {
    g_TableData.desc.bedShadowContrast = contrast;
    g_TableData.desc.bedShadowBrightness[0] = r;
    g_TableData.desc.bedShadowBrightness[1] = g;
    g_TableData.desc.bedShadowBrightness[2] = b;
    const std::vector<uint32_t> px = DrawFrame();
    Save(picture, px);
    return px;
  }
};

TEST_F(BedShadow, ContrastDeepensAndBrightnessLightensTheShadowByTheCushions) {
  TableSettings requested;
  ASSERT_EQ(scene->LoadLocation("Hard Times", 0, 1, &requested), 0) << log.Text();
  PoolTable* table = scene->GetTableMesh();
  ASSERT_NE(table, nullptr);
  PoolTableBed* bed = table->Bed();
  ASSERT_NE(bed, nullptr);
  // Vertex type 8 and the file's iridescent flag: the map is an occlusion map.
  EXPECT_EQ(bed->m_occlusionMap, 1);
  EXPECT_EQ(bed->m_iridescent, 0);
  EXPECT_EQ(bed->m_secondUvLayout, 1);
  EXPECT_EQ(bed->m_specularOn, 1);
  scene->Prefs().background = 0;  // the cloth alone, without the room behind it

  // From above onto the right long cushion, half way from the side to the corner pocket.
  const double W = g_TableData.tableWidth, L = g_TableData.tableLength;
  Look(1.45, 22.0, W - 4.0, L / 2);
  const double foot = W - 0.35, open = W - 9.0, z = L / 2;

  bed->m_occlusionMap = 0;
  const std::vector<uint32_t> plain = DrawWith(1.0f, 0, 0, 0, "bed_shadow_none.png");
  bed->m_occlusionMap = 1;
  const std::vector<uint32_t> normal = DrawWith(1.0f, 0, 0, 0, "bed_shadow_contrast1.png");
  const std::vector<uint32_t> deep = DrawWith(1.8f, 0, 0, 0, "bed_shadow_contrast1.8.png");
  const std::vector<uint32_t> light = DrawWith(1.0f, 0.5f, 0.5f, 0.5f, "bed_shadow_brightness0.5.png");
  const std::vector<uint32_t> red = DrawWith(1.0f, 0.8f, 0, 0, "bed_shadow_brightness_red.png");

  const Rgb p = Patch(plain, foot, z), n = Patch(normal, foot, z), d = Patch(deep, foot, z),
            l = Patch(light, foot, z), rd = Patch(red, foot, z);
  ASSERT_GT(p.g, 40.0) << "no lit cloth at the cushion's foot";
  // The shadow at the cushion's foot, deeper with the contrast, lighter with the brightness.
  EXPECT_LT(n.g, p.g * 0.85);
  EXPECT_LT(d.g, n.g - 0.5 * (p.g - n.g));
  EXPECT_GT(l.g, n.g + 0.3 * (p.g - n.g));
  EXPECT_LT(l.g, p.g - 1.0);
  // Brightness is per colour: red alone lifts the red of the shadow, not its green.
  EXPECT_NEAR(rd.g, n.g, 1.5);
  EXPECT_GT(rd.r / p.r, n.r / p.r + 0.05);
  // Open cloth keeps its colour in every setting, and so does the cloth over the
  // band's inner edge (no seam where the map ends).
  for (double x : {open, W - 4.6, W - 4.4}) {
    const Rgb o = Patch(plain, x, z);
    for (const std::vector<uint32_t>* px : {&normal, &deep, &light, &red}) {
      const Rgb q = Patch(*px, x, z);
      EXPECT_NEAR(q.r, o.r, 1.5) << x;
      EXPECT_NEAR(q.g, o.g, 1.5) << x;
      EXPECT_NEAR(q.b, o.b, 1.5) << x;
    }
  }
}

}  // namespace
