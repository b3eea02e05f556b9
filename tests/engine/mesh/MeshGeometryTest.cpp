/*
 * Checks the geometry operations of a mesh built in memory: ray hits, bounds, scaling, normals,
 * draw sorting and vertex type queries. Panels adds a material and a submesh of flat triangles at
 * chosen depths, so that distances and extents can be worked out by hand. A texture name starting
 * with an underscore marks its submesh or part as alpha in the sorting tests. The mesh holds raw
 * texture pointers, and GeoMesh owns the textures behind them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/image/geTexture.h"
#include "engine/mesh/geMesh.h"

namespace {

class GeoMesh : public geMesh {
public:
    geTexture* Tex(const char* name)
    {
        textures.push_back(std::make_unique<geTexture>());
        geTexture::SetName(textures.back()->m_fileName, name);
        return textures.back().get();
    }
    // A submesh of type 9 (position, normal) with one triangle per given z, in the x-y plane.
    geSubmesh& Panels(const char* name, const char* diffuse, std::vector<float> zs, float x = 0.0f)
    {
        SetVertexType(9);
        geMeshMaterial mat{};
        mat.diffuse[3] = 1.0f;
        const int mi = AddMaterial(mat, name);
        MaterialTexture(mi, GE_SLOT_DIFFUSE) = diffuse ? Tex(diffuse) : nullptr;
        geSubmesh& sm = AddSubmesh(name);
        sm.parts.resize(1);
        sm.partCount = 1;
        sm.drawOrder = {0};
        BindPart(sm.parts[0], mi);
        for (float z : zs) {
            // The normals start as zero, so a nonzero one can only come from ComputeNormals.
            const float tri[3][6] = {{x - 1, -1, z, 0, 0, 0}, {x + 1, -1, z, 0, 0, 0}, {x, 1, z, 0, 0, 0}};
            const size_t at = sm.vertices.size();
            sm.vertices.resize(at + sizeof tri);
            std::memcpy(sm.vertices.data() + at, tri, sizeof tri);
            // Triangles share no vertices, so an index equals its vertex's number: the second
            // depth uses 3, 4 and 5. vertexCount also serves as the running index.
            for (int k = 0; k < 3; ++k)
                sm.parts[0].indices.push_back((uint32_t)sm.vertexCount++);
        }
        sm.parts[0].indexCount = (int)sm.parts[0].indices.size();
        return sm;
    }
    std::vector<std::unique_ptr<geTexture>> textures;
};

std::vector<std::string> Names(geMesh& m)
{
    std::vector<std::string> out;
    for (int i = 0; i < m.SubmeshCount(); ++i)
        out.push_back(m.Submesh(i).name);
    return out;
}

}  // namespace

TEST(MeshGeometry, RayRecordsEveryHitUpToThirtyTwo)
{
    GeoMesh m;
    std::vector<float> zs;
    for (int i = 0; i < 40; ++i)
        zs.push_back((float)i);
    m.Panels("stack", nullptr, zs);
    EXPECT_EQ(m.GetTriangleCount(), 40);
    EXPECT_TRUE(m.Intersect({0, 0, -10}, {0, 0, 1}));
    // Hits are kept in triangle order, so the first 32 remain and triangles 32 to 39 are dropped.
    // Triangle i lies at z = i, which is 10 + i from the origin of the ray: 15 for hit 5.
    EXPECT_EQ(m.m_hitCount, 32);
    EXPECT_EQ(m.m_hits[31].triangle, 31);
    EXPECT_FLOAT_EQ(m.m_hits[5].distance, 15.0f);
    EXPECT_FLOAT_EQ(m.m_hits[5].centroid[2], 5.0f);
}

TEST(MeshGeometry, NearestHitIsTheTriangleInFront)
{
    GeoMesh m;
    m.Panels("far", nullptr, {8.0f});
    m.Panels("near", nullptr, {3.0f});
    m.Panels("behind", nullptr, {-4.0f});
    ASSERT_TRUE(m.Intersect({0, 0, 0}, {0, 0, 1}));
    ASSERT_EQ(m.m_hitCount, 3);  // behind the origin is recorded too, with a negative distance
    // Hits come in submesh order, 8, 3, -4, not by distance, so a caller has to search for the
    // nearest and skip negative distances itself.
    int best = -1;
    for (int i = 0; i < m.m_hitCount; ++i)
        if (m.m_hits[i].distance >= 0 && (best < 0 || m.m_hits[i].distance < m.m_hits[best].distance))
            best = i;
    EXPECT_EQ(m.m_hits[best].submesh, 1);
    EXPECT_FLOAT_EQ(m.m_hits[best].distance, 3.0f);
    EXPECT_FLOAT_EQ(m.m_hits[2].distance, -4.0f);

    // Parallel to the triangle: no hit. From the back side: a hit (two-sided).
    EXPECT_FALSE(m.Intersect({0, 0, 0}, {1, 0, 0}));
    EXPECT_TRUE(m.Intersect({0, 0, 20}, {0, 0, -1}));
    // The count is 3 again, not 6: each call starts its list anew.
    EXPECT_EQ(m.m_hitCount, 3);
}

TEST(MeshGeometry, BoundsScaleAndNormals)
{
    GeoMesh m;
    m.Panels("a", nullptr, {0.0f, 4.0f});
    m.ComputeBounds();
    EXPECT_FLOAT_EQ(m.m_bounds.centre.z, 2.0f);
    // The box spans 2 by 2 by 4, and the radius is half its diagonal, from half extents 1, 1 and
    // 2.
    EXPECT_FLOAT_EQ(m.m_bounds.radius, std::sqrt(1.0f + 1.0f + 4.0f));

    // A factor of 1 leaves the mesh marked as unchanged.
    m.Scale(1.0f, false);
    EXPECT_FALSE(m.m_changed);
    m.Scale(2.0f, false);
    EXPECT_TRUE(m.m_changed);
    // Vertex 3 is the first corner of the second triangle, whose z goes from 4 to 8. The pointer
    // is used again below, which relies on ComputeNormals writing into the same buffer.
    const float* v = reinterpret_cast<const float*>(m.Submesh(0).vertices.data() + 3 * 24);
    EXPECT_FLOAT_EQ(v[2], 8.0f);

    // a (-1, -1), b (1, -1), c (0, 1): (c - b) x (a - b) = (0, 0, 4), made unit.
    m.ComputeNormals();
    // The doubled corners give (0, 0, 16) instead, with the same unit normal.
    EXPECT_FLOAT_EQ(v[3], 0.0f);
    EXPECT_FLOAT_EQ(v[5], 1.0f);
}

TEST(MeshGeometry, SortPutsOpaqueFirstAndNamedAlphaLast)
{
    GeoMesh m;
    m.Panels("glassA", "_a.tga", {1.0f});
    m.Panels("wood", "wood.tga", {9.0f});
    m.Panels("glassB", "_b.tga", {2.0f});
    m.Panels("glassC", "_c.tga", {3.0f});
    m.Panels("cloth", "cloth.tga", {0.5f});
    m.AddSubmesh("empty");
    const char* names[] = {"_a.tga", "_b.tga"};
    // "_c.tga" isn't in the list, so glassC counts as unnamed alpha. The submesh without parts
    // goes behind everything.
    m.SortSubmeshes(names, 2);
    // Opaque by increasing distance from the mesh centre, then unnamed alpha,
    // then those of the second name, and those of the first name last.
    EXPECT_EQ(Names(m), (std::vector<std::string>{"cloth", "wood", "glassC", "glassB", "glassA", "empty"}));
}

TEST(MeshGeometry, PartOrderPutsNamedAlphaPartsLast)
{
    GeoMesh m;
    geSubmesh& sm = m.Panels("s", "_x.tga", {0.0f});
    geMeshMaterial mat{};
    const char* textures[] = {"_y.tga", "plain.tga", "_z.tga"};
    for (const char* t : textures) {
        const int mi = m.AddMaterial(mat, t);
        m.MaterialTexture(mi, GE_SLOT_DIFFUSE) = m.Tex(t);
        m.Submesh(0).parts.emplace_back();
        m.BindPart(m.Submesh(0).parts.back(), mi);
    }
    (void)sm;
    m.Submesh(0).drawOrder = {0, 1, 2, 3};
    const char* names[] = {"_z.tga", "_x.tga"};
    const uint16_t* order = m.SetPartOrder(0, names, 2);
    ASSERT_NE(order, nullptr);
    // Parts 0 to 3 use _x, _y, plain and _z. The opaque part 2 comes first, then the unnamed alpha
    // part 1, then the listed ones in list order, _z before _x. SortSubmeshes goes the other way
    // and puts the first name last.
    EXPECT_EQ(m.Submesh(0).drawOrder, (std::vector<uint16_t>{2, 1, 3, 0}));
    EXPECT_EQ(m.FindPart("plain.tga"), &m.Submesh(0).parts[2]);
    EXPECT_EQ(m.FindPart("PLAIN.tga"), nullptr);
}

TEST(MeshGeometry, VertexTypeFacts)
{
    EXPECT_FALSE(geMesh::DoesVertexTypeHaveNormals(1));
    EXPECT_FALSE(geMesh::DoesVertexTypeHaveNormals(4));
    EXPECT_TRUE(geMesh::DoesVertexTypeHaveNormals(9));
    EXPECT_FALSE(geMesh::DoesVertexTypeHaveNormals(11));
    // The index is the vertex type. Types 1 and 9 both take 24 bytes though only 9 has normals, so
    // the size doesn't identify a layout.
    const int strides[] = {32, 24, 36, 40, 28, 36, 48, 56, 64, 24};
    for (int t = 0; t < 10; ++t)
        EXPECT_EQ(geMeshVertexStride(t), strides[t]);
    float a[6] = {1, 2, 3, 0.0f, 0, 0}, b[6] = {1, 2, 3, -0.0f, 0, 0};
    EXPECT_TRUE(geMesh::VertsEqual(9, a, b));  // floats compared as numbers
    b[5] = 1;
    EXPECT_FALSE(geMesh::VertsEqual(9, a, b));
    // Type 10 compares as unequal even for the same pointer, so a false result doesn't prove that
    // the data differ.
    EXPECT_FALSE(geMesh::VertsEqual(10, a, a));
}
