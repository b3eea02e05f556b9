// The rails' sight marks as a player sees them, drawn under Xvfb: each mark a
// compact round blob on its rail, from above and at the aim view's grazing
// angles, not a scatter of flecks where it fights the rail top in depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "physics/table/TableData.h"
#include "render/LoadScene.h"
#include "render/table/PoolTable.h"
#include "tests/render/RoomSceneFixture.h"

namespace {

class SightMarksPicture : public roomscene::RoomSceneFixture {
 protected:
  // The pixels a frame with the marks has that the same frame without them
  // has not: the marks' own pixels, whatever lies around them.
  std::vector<uint8_t> MarkPixels(const std::vector<uint32_t>& with, const std::vector<uint32_t>& without) {
    std::vector<uint8_t> mask(with.size());
    for (size_t i = 0; i < with.size(); ++i) {
      const uint32_t a = with[i], b = without[i];
      mask[i] = std::abs(R(a) - R(b)) + std::abs(G(a) - G(b)) + std::abs(B(a) - B(b)) > 24 ? 1 : 0;
    }
    return mask;
  }
  std::vector<uint32_t> DrawWithoutMarks() {
    TableMark saved[28];
    std::copy(std::begin(g_TableData.sightMarks), std::end(g_TableData.sightMarks), saved);
    // Past the far plane: drawn, and nothing of them reaches the picture.
    for (TableMark& m : g_TableData.sightMarks) m.x = m.z = 1.0e5f;
    std::vector<uint32_t> px = DrawFrame();
    std::copy(std::begin(saved), std::end(saved), std::begin(g_TableData.sightMarks));
    return px;
  }
};

// One mark's pixels: the 8-connected pieces of the mask in a window round
// where its centre projects.
struct Blob {
  int pixels = 0;             // in the window
  int largest = 0;            // in its largest piece
  double ellipse = 0;         // the area of the ellipse of the largest piece's moments
  int width = 0, height = 0;  // of the largest piece's bounds
};

Blob Measure(const std::vector<uint8_t>& mask, int w, int h, int cx, int cy, int reach) {
  Blob b;
  const int x0 = std::max(0, cx - reach), x1 = std::min(w - 1, cx + reach);
  const int y0 = std::max(0, cy - reach), y1 = std::min(h - 1, cy + reach);
  std::vector<int> seen((size_t)w * h, 0);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      if (!mask[(size_t)y * w + x] || seen[(size_t)y * w + x]) continue;
      std::vector<std::pair<int, int>> piece, todo{{x, y}};
      seen[(size_t)y * w + x] = 1;
      while (!todo.empty()) {
        const auto [px, py] = todo.back();
        todo.pop_back();
        piece.push_back({px, py});
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int qx = px + dx, qy = py + dy;
            if (qx < x0 || qx > x1 || qy < y0 || qy > y1) continue;
            const size_t q = (size_t)qy * w + qx;
            if (mask[q] && !seen[q]) seen[q] = 1, todo.push_back({qx, qy});
          }
      }
      b.pixels += (int)piece.size();
      if ((int)piece.size() <= b.largest) continue;
      b.largest = (int)piece.size();
      double mx = 0, my = 0;
      int minX = w, maxX = 0, minY = h, maxY = 0;
      for (auto [px, py] : piece) {
        mx += px, my += py;
        minX = std::min(minX, px), maxX = std::max(maxX, px), minY = std::min(minY, py),
        maxY = std::max(maxY, py);
      }
      mx /= piece.size(), my /= piece.size();
      double sxx = 0, syy = 0, sxy = 0;
      for (auto [px, py] : piece) {
        sxx += (px - mx) * (px - mx), syy += (py - my) * (py - my), sxy += (px - mx) * (py - my);
      }
      const double n = (double)piece.size();
      // A pixel is a unit square: its own spread of 1/12 along each axis.
      sxx = sxx / n + 1.0 / 12, syy = syy / n + 1.0 / 12, sxy /= n;
      b.ellipse = 4.0 * M_PI * std::sqrt(std::max(0.0, sxx * syy - sxy * sxy));
      b.width = maxX - minX + 1, b.height = maxY - minY + 1;
    }
  return b;
}

// Two rooms' tables from above and from low views along the rails: every mark
// in the picture large enough to judge is one solid piece, filling the
// ellipse of its moments as a filled ellipse does, and from above as tall as
// it is wide.
TEST_F(SightMarksPicture, EachMarkIsOneCompactBlob) {
  // The look-at point in fractions of the table's half width and half length.
  struct View {
    const char* name;
    double pitch, distance, x, z;
  };
  const View views[] = {
      {"above-right-rail-head", 1.45, 30.0, 1.1, -0.375}, {"above-right-rail-foot", 1.45, 30.0, 1.1, 0.625},
      {"above-left-rail", 1.45, 30.0, -1.1, -0.375},      {"above-foot-rail", 1.45, 30.0, 0.0, 1.05},
      {"along-right-rail", 0.2, 25.0, 1.1, -0.2},         {"along-left-rail", 0.1, 20.0, -1.1, 0.0},
  };
  int judged = 0;
  for (const char* room : {"Garage", "Monte Carlo"}) {
    SCOPED_TRACE(room);
    TableSettings requested;
    ASSERT_EQ(scene->LoadLocation(room, 0, 1, &requested), 0) << log.Text();
    const PoolTable* table = scene->GetTableMesh();
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->Marker(), nullptr) << "no sight marker mesh";
    const int count = g_TableData.tableType == TABLE_BILLIARDS ? 28 : 18;
    for (const View& v : views) {
      SCOPED_TRACE(v.name);
      Look(v.pitch, v.distance, v.x * g_TableData.tableWidth, v.z * g_TableData.tableLength);
      const std::vector<uint32_t> with = DrawFrame(), without = DrawWithoutMarks();
      const std::string name = std::string("sight_marks_") + room + "_" + v.name;
      Save(name + ".png", with);
      const std::vector<uint8_t> mask = MarkPixels(with, without);
      std::vector<uint32_t> shown(mask.size());
      for (size_t i = 0; i < mask.size(); ++i) shown[i] = mask[i] ? 0xFFFFFFFFu : 0xFF000000u;
      Save(name + "_mask.png", shown);
      for (int i = 0; i < count; ++i) {
        const TableMark& m = g_TableData.sightMarks[i];
        int cx = 0, cy = 0, ax = 0, ay = 0, bx = 0, by = 0;
        Project(m.x, m.height, m.z, &cx, &cy);
        // The mark's reach on the screen: a ball's radius each way on the rail.
        Project(m.x + 1.0, m.height, m.z, &ax, &ay);
        Project(m.x, m.height, m.z + 1.0, &bx, &by);
        const int reach =
            2 + (int)std::ceil(std::max(std::hypot(ax - cx, ay - cy), std::hypot(bx - cx, by - cy)));
        if (cx < reach || cy < reach || cx >= kW - reach || cy >= kH - reach) continue;
        const Blob b = Measure(mask, kW, kH, cx, cy, reach);
        // Too small a mark says nothing of its shape (and a far one may be hidden).
        if (b.largest < 12) continue;
        ++judged;
        SCOPED_TRACE("mark " + std::to_string(i) + " at " + std::to_string(cx) + ", " + std::to_string(cy));
        EXPECT_GE(b.largest, b.pixels * 9 / 10) << "the mark is in pieces: " << name << "_mask.png";
        EXPECT_GT(b.largest, 0.8 * b.ellipse) << "a ragged mark: " << b.largest << " pixels in an ellipse of "
                                              << b.ellipse << ", " << name << "_mask.png";
        EXPECT_LT(b.largest, 1.25 * b.ellipse) << name << "_mask.png";
        // From above, a round mark is as tall as it is wide.
        if (v.pitch > 1.4) {
          EXPECT_LE(std::abs(b.width - b.height), 2)
              << b.width << " x " << b.height << ", " << name << ".png";
        }
      }
    }
  }
  EXPECT_GE(judged, 20) << "too few marks large enough to judge";
}

}  // namespace
