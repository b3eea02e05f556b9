// Meshes built from an imported scene, and the scene file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/anim/geAnimKeyframe.h"
#include "engine/mesh/geMeshDX.h"
#include "engine/mesh/geMeshScene.h"
#include "tests/engine/MediaTestSupport.h"

namespace {

// Fills x, the normal, the colour as red, green, blue, alpha, and a fixed texture coordinate pair;
// y and z stay 0.
geSceneVertex Vertex(float x, float nx, float ny, float nz, float r, float g, float b, float a)
{
    geSceneVertex v{};
    v.v[0] = x;
    v.v[3] = nx, v.v[4] = ny, v.v[5] = nz;
    v.v[6] = r, v.v[7] = g, v.v[8] = b, v.v[9] = a;
    v.v[10] = 0.25f, v.v[11] = 0.75f;
    return v;
}

// Two materials, an object with one group and keys, and an object without groups.
geMeshScene* SampleScene()
{
    // The caller owns the scene and has to delete it.
    geMeshScene* s = new geMeshScene();
    std::strcpy(s->m_name, "room");
    s->m_flags = 0x55;
    geSceneMaterial felt{};
    felt.diffuse[3] = 1.0f;
    felt.power = 0.5f;
    felt.flags = 2;
    std::strcpy(felt.name, "felt");
    std::strcpy(felt.diffuseFile, "art\\_cloth.tga");
    geSceneMaterial wood{};
    wood.diffuse[3] = 1.0f;
    // This material gets no name, and MaterialName then returns null for it instead of an empty
    // string.
    std::strcpy(wood.diffuseFile, "wood.tga");
    std::strcpy(wood.lightmapFile, "lm.tga");
    s->m_materials = {felt, wood};

    geSceneObject table;
    std::strcpy(table.name, "table");
    table.vertexType = 2;
    // Alpha 2.0 and red -1.0 lie outside 0 to 1 on purpose, to exercise the clamping during colour
    // conversion.
    table.vertices = {Vertex(1, 1, 2, 3, 1.0f, 0.5f, 0.0f, 2.0f), Vertex(2, 0, 0, 1, -1.0f, 0, 0.2f, 1.0f)};
    geSceneGroup group;
    group.material = 1;
    group.faces = {geSceneFace{{0, 1, 1}, {0, 0}}};
    table.groups = {group};
    // Three quarter turns about z (axis not unit), then no turn.
    table.rotationKeys = {{0, {0, 0, 2}, 3.0f * 3.14159265f / 2.0f}, {479, {1, 0, 0}, 0.0f}};
    // Later keys are steps relative to the key before, so the second position comes out as (1, 0,
    // 0) + (0, 2, 0) = (1, 2, 0).
    table.positionKeys = {{0, {1, 0, 0}}, {479, {0, 2, 0}}};
    geSceneObject empty;
    std::strcpy(empty.name, "nothing");
    s->m_objects = {table, empty};
    return s;
}

}  // namespace

TEST(MeshScene, MeshBuiltFromASceneConvertsMaterialsVerticesAndKeys)
{
    rhtest::LogCapture log;
    g_MessageLogger->SetDebugLevel(4);
    geMeshScene* scene = SampleScene();
    geMeshDX m(nullptr);
    // Passing no vertex type makes the mesh take the object's own. The textures don't exist, yet
    // the result is 0: a failed texture load is logged and doesn't stop the build.
    ASSERT_EQ(m.CreateFromScene(scene, GE_MESH_NO_VERTEX_TYPE, false), 0);

    EXPECT_STREQ(m.m_sceneName, "room");
    EXPECT_EQ(m.m_headerFlags, 0x55u);
    ASSERT_EQ(m.MaterialCount(), 2);
    // The scene's power is multiplied by 100: 0.5 becomes 50.
    EXPECT_FLOAT_EQ(m.Material(0).power, 50.0f);
    // The underscore is looked for at the start of the bare file name, behind the folder, and
    // lowers alpha from 1.0 to 0.1.
    EXPECT_FLOAT_EQ(m.Material(0).diffuse[3], 0.1f);  // "_" after the last backslash
    EXPECT_FLOAT_EQ(m.Material(1).diffuse[3], 1.0f);
    EXPECT_EQ(m.m_detailMaterial, 0);
    EXPECT_STREQ(m.MaterialName(0), "felt");
    EXPECT_EQ(m.MaterialName(1), nullptr);
    EXPECT_TRUE(log.Contains("Material 0 - felt"));
    EXPECT_TRUE(log.Contains("Could not load diffuse texture art\\_cloth.tga"));
    EXPECT_TRUE(log.Contains("Could not load lightmap texture lm.tga"));
    EXPECT_TRUE(log.Contains("Diffuse texture art\\_cloth.tga NO LIGHTMAP **********"));
    // The wood material's lightmap failed to load as well, but its file is named, and that is
    // enough to suppress the notice.
    EXPECT_FALSE(log.Contains("Diffuse texture wood.tga NO LIGHTMAP"));

    // The object's own type 2: position, normal (x negated), ARGB colour, uv.
    EXPECT_EQ(m.m_vertexType, 2);
    // 12 bytes of position, 12 of normal, 4 of colour and 8 of texture coordinates. So the colour
    // is at offset 24 and the coordinates at 28, as used by the copies below.
    EXPECT_EQ(m.m_stride, 36);
    EXPECT_EQ(m.m_vertexFormat, 0x152);
    EXPECT_FALSE(m.m_lighting);
    ASSERT_EQ(m.SubmeshCount(), 2);
    geSubmesh& sm = m.Submesh(0);
    EXPECT_STREQ(sm.name, "table");
    ASSERT_EQ(sm.vertexCount, 2);
    float f[9];
    uint32_t colour[2];
    std::memcpy(f, sm.vertices.data(), 24);
    std::memcpy(&colour[0], sm.vertices.data() + 24, 4);
    std::memcpy(&colour[1], sm.vertices.data() + 36 + 24, 4);
    std::memcpy(f + 6, sm.vertices.data() + 28, 8);
    EXPECT_EQ(f[0], 1.0f);
    EXPECT_EQ(f[3], -1.0f);
    EXPECT_EQ(f[4], 2.0f);
    EXPECT_EQ(f[5], 3.0f);
    EXPECT_EQ(f[6], 0.25f);
    EXPECT_EQ(f[7], 0.75f);
    // Channels are cut to whole numbers, not rounded: 0.5 * 255 = 127.5 gives 0x7F. In the second
    // colour, 0.2 * 255 = 51 gives 0x33.
    EXPECT_EQ(colour[0], 0xFFFF7F00u);  // alpha 2.0 held to 255
    EXPECT_EQ(colour[1], 0xFF000033u);  // red -1 held to 0
    ASSERT_EQ(sm.parts.size(), 1u);
    EXPECT_EQ(sm.parts[0].indexCount, 3);
    EXPECT_EQ(sm.parts[0].material, &m.Material(1));
    EXPECT_EQ(sm.drawOrder, std::vector<uint16_t>{0});
    EXPECT_TRUE(m.Submesh(1).parts.empty());

    // One animation for the object with rotation keys.
    ASSERT_EQ(m.m_animations.size(), 1u);
    auto* anim = dynamic_cast<geAnimKeyframe*>(m.m_animations[0]);
    ASSERT_NE(anim, nullptr);
    const geAnimTrack& track = anim->GetSet().tracks.at(0);
    ASSERT_EQ(track.rotationKeys.size(), 2u);
    // Through the rotation matrix the quaternion of three quarter turns has w >= 0.
    const QuatF& q = track.rotationKeys[0].rotation;
    // Half of 270 degrees is 135, which directly gives w = -0.707 and z = 0.707. The matrix can't
    // tell a quaternion from its negative, and the conversion back picks the one with positive w,
    // which flips the sign of z too. The axis of length 2 has to be made unit first.
    EXPECT_NEAR(q.w, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(q.x, 0.0f, 1e-6);
    EXPECT_NEAR(q.y, 0.0f, 1e-6);
    EXPECT_NEAR(q.z, -std::sqrt(0.5f), 1e-5);
    // The second key turns by nothing relative to the first, so the accumulated rotation stays the
    // same and doesn't return to identity.
    EXPECT_NEAR(track.rotationKeys[1].rotation.w, q.w, 1e-5);
    EXPECT_NEAR(track.rotationKeys[1].rotation.z, q.z, 1e-5);
    // A duration is the gap to the next key. Dividing drops the remainder, 479 / 160 = 2, and each
    // step counts 33, giving 66. The last key has no successor and gets 0.
    EXPECT_EQ(track.rotationKeys[0].duration, 66);  // 479 / 160 = 2 whole steps
    EXPECT_EQ(track.rotationKeys[1].duration, 0);
    ASSERT_EQ(track.positionKeys.size(), 2u);
    EXPECT_EQ(track.positionKeys[1].x, 1.0f);
    EXPECT_EQ(track.positionKeys[1].y, 2.0f);
    EXPECT_EQ(track.positionKeys[0].duration, 66);

    // The mesh lives until the end of the test, so its pointer is cleared before the scene goes
    // away.
    m.m_scene = nullptr;
    delete scene;
}

TEST(MeshScene, SceneFileRoundTripsAndRefusesACutFile)
{
    rhtest::LogCapture log;
    rhtest::TempDir dir;
    geMeshScene* scene = SampleScene();
    scene->Scale(2.0f);
    EXPECT_EQ(scene->m_objects[0].vertices[1].v[0], 4.0f);
    ASSERT_TRUE(scene->Save(dir.file("room.scn").c_str()));

    geMeshScene back;
    ASSERT_TRUE(back.Load(dir.file("room.scn").c_str()));
    EXPECT_STREQ(back.m_name, "room");
    ASSERT_EQ(back.m_materials.size(), 2u);
    // Compares the whole record, including the unused tails of the name fields, which SampleScene
    // zeroes through value initialisation.
    EXPECT_EQ(0, std::memcmp(&back.m_materials[0], &scene->m_materials[0], sizeof(geSceneMaterial)));
    ASSERT_EQ(back.m_objects.size(), 2u);
    const geSceneObject& o = back.m_objects[0];
    EXPECT_EQ(o.vertexType, 2);
    ASSERT_EQ(o.vertices.size(), 2u);
    EXPECT_EQ(0, std::memcmp(o.vertices.data(), scene->m_objects[0].vertices.data(), 2 * sizeof(geSceneVertex)));
    ASSERT_EQ(o.groups.size(), 1u);
    EXPECT_EQ(o.groups[0].material, 1);
    EXPECT_EQ(o.groups[0].faces[0].index[2], 1u);
    ASSERT_EQ(o.rotationKeys.size(), 2u);
    EXPECT_EQ(o.rotationKeys[1].time, 479);
    EXPECT_TRUE(o.positionKeys.empty());  // not stored
    EXPECT_TRUE(back.m_objects[1].groups.empty());

    std::string data = rhtest::ReadWholeFile(dir.file("room.scn"));
    rhtest::WriteWholeFile(dir.file("cut.scn"), data.substr(0, data.size() - 10));
    geMeshScene cut;
    EXPECT_FALSE(cut.Load(dir.file("cut.scn").c_str()));
    // A failed load leaves no objects behind, not even those read completely before the cut.
    EXPECT_TRUE(cut.m_objects.empty());
    EXPECT_TRUE(log.Contains("geMeshScene::Read - damaged scene file"));
    delete scene;
}
