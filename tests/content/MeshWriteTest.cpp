/*
 * Builds a box, lathed solids and extruded tubes with MeshBuilder and checks them as plain
 * geometry. Triangles are pulled out of the built geMesh, and their winding is compared with a
 * centre or an axis. The box is also written to a file, read back through a geMeshStream and hit
 * with a ray.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "content/tools/meshwrite/MeshBuilder.h"
#include "engine/image/geTexture.h"
#include "engine/mesh/geMesh.h"
#include "engine/mesh/geMeshStream.h"
#include "tests/support/TestSupport.h"

using meshwrite::MeshBuilder;
using meshwrite::Point2;

namespace {

struct Tri {
  Vector3 a, b, c, na, nb, nc;
};

// Flattens the indexed parts into loose triangles. A vertex is eight floats, position first and
// normal next; the last two are not read here. Vertex 2, for example, has its normal at floats 19
// to 21. Indices count within their own submesh.
std::vector<Tri> Triangles(geMesh& m) {
  std::vector<Tri> out;
  for (int s = 0; s < m.SubmeshCount(); ++s) {
    const geSubmesh& sm = m.Submesh(s);
    const float* v = reinterpret_cast<const float*>(sm.vertices.data());
    auto pos = [&](uint32_t i) { return Vector3{v[i * 8], v[i * 8 + 1], v[i * 8 + 2]}; };
    auto nor = [&](uint32_t i) { return Vector3{v[i * 8 + 3], v[i * 8 + 4], v[i * 8 + 5]}; };
    // The bound adds 2 to i because subtracting 2 from the unsigned size would wrap on an empty
    // part. Leftover indices are dropped.
    for (const gePart& p : sm.parts)
      for (size_t i = 0; i + 2 < p.indices.size(); i += 3) {
        const uint32_t a = p.indices[i], b = p.indices[i + 1], c = p.indices[i + 2];
        out.push_back({pos(a), pos(b), pos(c), nor(a), nor(b), nor(c)});
      }
  }
  return out;
}

// Cross product of two edges, not normalised. A collapsed triangle gives zero and so fails the
// strict tests above 0. Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1).
Vector3 Face(const Tri& t) {
  const Vector3 u = t.b - t.a, w = t.c - t.a;
  return {u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
}

// Every face's winding points away from the centre and agrees with its normals.
void ExpectOutward(geMesh& m, const Vector3& centre, const char* what) {
  const std::vector<Tri> tris = Triangles(m);
  ASSERT_FALSE(tris.empty()) << what;
  for (const Tri& t : tris) {
    const Vector3 f = Face(t);
    const Vector3 mid = (t.a + t.b + t.c) * (1.0f / 3.0f) - centre;
    EXPECT_GT(Vec3fDot(f, mid), 0.0f) << what;
    EXPECT_GT(Vec3fDot(f, t.na), 0.0f) << what;
    EXPECT_NEAR(t.na.Length(), 1.0f, 1e-4f) << what;
  }
}

// Lets materials be read without image files: a request yields a new texture that carries the
// asked name. The mesh owns it through unique_ptr, so the raw pointer stays good when the vector
// grows.
class ReadMesh : public geMesh {
 public:
  geTexture* LoadMaterialTexture(const char* name) override {
    textures.push_back(std::make_unique<geTexture>());
    geTexture::SetName(textures.back()->m_fileName, name);
    return textures.back().get();
  }
  std::vector<std::unique_ptr<geTexture>> textures;
};

}  // namespace

TEST(MeshWrite, BoxFacesPointOutwardAndRoundTrip) {
  rhtest::TempDir dir;
  MeshBuilder b;
  b.AddMaterial("wood", MeshBuilder::Colour(0.6f, 0.4f, 0.2f), "wood.tga", "wood_lm.tga");
  b.BeginSubmesh("box");
  b.BeginPart(0);
  b.AddBox({-1, -2, -3}, {1, 2, 3});
  // Six faces of four corners; corners are not shared between faces, since their normals differ.
  EXPECT_EQ(b.VertexCount(), 24);
  EXPECT_EQ(b.TriangleCount(), 12);
  ExpectOutward(b.Build(), {0, 0, 0}, "box");
  ASSERT_TRUE(b.Write(dir.file("box.sdx")));
  const std::string bytes = rhtest::ReadWholeFile(dir.file("box.sdx"));

  ReadMesh m;
  geMeshStream in((const uint8_t*)bytes.data(), bytes.size());
  ASSERT_EQ(m.ReadVersion(in), 0x107u);
  uint32_t flags;
  ASSERT_EQ(m.ReadHeader(in, &flags), 0);
  ASSERT_EQ(m.ReadMaterials(in), 0);
  ASSERT_EQ(m.ReadGeometry(in, 0), 0);
  EXPECT_EQ(in.Left(), 0u);
  EXPECT_STREQ(m.Submesh(0).parts[0].textures[GE_SLOT_DIFFUSE]->m_fileName, "wood.tga");
  EXPECT_STREQ(m.Submesh(0).parts[0].textures[GE_SLOT_LIGHTMAP]->m_fileName, "wood_lm.tga");
  // A ray along x from outside picks the +x face first among its hits.
  ASSERT_TRUE(m.Intersect({5, 0.5f, 0.5f}, {-1, 0, 0}));
  // The hits are not taken to be sorted. From x = 5 the face at x = 1 is 4 away, the one at x = -1
  // is 6 away.
  float nearest = 1e9f;
  for (int i = 0; i < m.m_hitCount; ++i) nearest = std::min(nearest, m.m_hits[i].distance);
  EXPECT_FLOAT_EQ(nearest, 4.0f);
}

TEST(MeshWrite, LatheMakesABallAndACylinder) {
  MeshBuilder ball;
  std::vector<Point2> arc;
  for (int i = 0; i <= 8; ++i) {
    const float a = -1.5707963f + 3.1415926f * (float)i / 8.0f;
    arc.push_back({std::cos(a), std::sin(a)});
  }
  // The cosine of a rounded quarter turn is not exactly 0, so the poles are put on the axis by
  // hand.
  arc.front().x = arc.back().x = 0.0f;
  ball.AddLathe(arc, 16);
  ExpectOutward(ball.Build(), {0, 0, 0}, "ball");
  // Smooth normals on a sphere are the positions themselves.
  for (const Tri& t : Triangles(ball.Build())) EXPECT_NEAR(Vec3fDot(t.na, t.a), 1.0f, 0.05f);

  // A cylinder with a crease at each rim (repeated points) and flat caps.
  MeshBuilder cyl;
  cyl.AddLathe({{0, 0}, {1, 0}, {1, 0}, {1, 4}, {1, 4}, {0, 4}}, 12);
  ExpectOutward(cyl.Build(), {0, 2, 0}, "cylinder");
  EXPECT_EQ(cyl.TriangleCount(), 12 * (1 + 2 + 1));  // caps keep one triangle per segment
}

TEST(MeshWrite, ExtrusionAlongAPathMakesATube) {
  MeshBuilder b;
  const std::vector<Point2> square = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  b.AddExtrusion(square, {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}}, true);
  // Two path steps, four sides, two triangles a side: 16, with none for the ends.
  EXPECT_EQ(b.TriangleCount(), 2 * 4 * 2);
  // Outward from the tube's axis.
  for (const Tri& t : Triangles(b.Build())) {
    const Vector3 mid = (t.a + t.b + t.c) * (1.0f / 3.0f);
    EXPECT_GT(Vec3fDot(Face(t), {mid.x, mid.y, 0}), 0.0f);
  }
  // Clockwise sections are turned to face outward all the same.
  MeshBuilder c;
  c.AddExtrusion({{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}, {{0, 0, 0}, {0, 0, 5}}, true);
  for (const Tri& t : Triangles(c.Build())) {
    const Vector3 mid = (t.a + t.b + t.c) * (1.0f / 3.0f);
    EXPECT_GT(Vec3fDot(Face(t), {mid.x, mid.y, 0}), 0.0f);
  }
}
