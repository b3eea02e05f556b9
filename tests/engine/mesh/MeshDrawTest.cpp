// Meshes on the device display (under Xvfb): loading through the archives and
// the texture cache, loading by extension, draw order, buffers and effect files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/display/geShaderD3D.h"
#include "engine/files/geARKMan.h"
#include "engine/image/geTexture.h"
#include "engine/mesh/DXMesh.h"
#include "engine/mesh/geLoadShaderEffect.h"
#include "engine/mesh/geMeshDX.h"
#include "engine/mesh/geToVector4.h"
#include "platform/gfx/gfxEffect.h"
#include "platform/gfx/gfxVertexBuffer.h"
#include "tests/engine/DisplayFixture.h"
#include "tests/engine/MediaTestSupport.h"

namespace {

// Builds an uncompressed true-colour TGA: an 18-byte header (type 2, 2 by 2 pixels, 32 bits)
// followed by four identical pixels stored as blue, green, red, alpha.
std::string Tga2x2()
{
    mediatest::Bytes f;
    f.u8(0).u8(0).u8(2).zeros(9).u16(2).u16(2).u8(32).u8(0);
    for (int i = 0; i < 4; ++i)
        f.u8(10).u8(20).u8(30).u8(255);
    return std::string(f.b.begin(), f.b.end());
}

// Records the parts drawn, by their material's diffuse alpha and submesh.
class OrderMesh : public geMeshDX {
public:
    using geMeshDX::geMeshDX;
    // Notes the part first and then passes it to the base class, so real drawing still takes
    // place. The alpha identifies the material: 1.0 is wood, 0.999 is glass.
    int DrawSubset(gePart* part, geSubmesh* sm) override
    {
        drawn.push_back({sm->name, part->material->diffuse[3]});
        return geMeshDX::DrawSubset(part, sm);
    }
    std::vector<std::pair<std::string, float>> drawn;
};

// Adds a unit square at depth z with one part for each entry in materials, all sharing the four
// vertices. The materials must already be in the mesh, because parts are bound by index.
void AddQuadSubmesh(geMesh& m, const char* name, std::vector<int> materials, float z)
{
    geSubmesh& sm = m.AddSubmesh(name);
    // Eight floats per vertex: position, normal towards -z, and texture coordinates. This must
    // match the vertex type set on the mesh.
    const float v[4][8] = {{0, 0, z, 0, 0, -1, 0, 0}, {1, 0, z, 0, 0, -1, 1, 0}, {1, 1, z, 0, 0, -1, 1, 1},
                           {0, 1, z, 0, 0, -1, 0, 1}};
    sm.vertices.resize(sizeof v);
    std::memcpy(sm.vertices.data(), v, sizeof v);
    sm.vertexCount = 4;
    sm.parts.resize(materials.size());
    sm.partCount = (int)materials.size();
    for (size_t i = 0; i < materials.size(); ++i) {
        m.BindPart(sm.parts[i], materials[i]);
        sm.parts[i].indices = {0, 1, 2, 0, 2, 3};
        sm.parts[i].indexCount = 6;
        sm.drawOrder.push_back((uint16_t)i);
    }
}

class MeshDrawTest : public DisplayFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, since the display used on the next line comes from
        // it.
        DisplayFixture::SetUp();
        // Folder names such as "art" now resolve inside the temporary directory.
        display->m_arkMan->SetBasePath(dir.str().c_str());
        std::filesystem::create_directories(dir.path() / "art" / "props");
        std::filesystem::create_directories(dir.path() / "shader");
        rhtest::WriteWholeFile(dir.file("art/wood.tga"), Tga2x2());
        rhtest::WriteWholeFile(dir.file("art/_glass.tga"), Tga2x2());
        rhtest::WriteWholeFile(dir.file("art/props/wood.tga"), Tga2x2());
        rhtest::WriteWholeFile(dir.file("art/props/_glass.tga"), Tga2x2());
    }
    // A mesh file written from code: materials "wood" (opaque) and "glass" (alpha 0.999).
    std::string WriteSample(const std::string& name)
    {
        geMeshDX m(display);
        m.SetVertexType(0);
        geMeshMaterial mat{};
        mat.diffuse[3] = 1.0f;
        m.AddMaterial(mat, "wood");
        mat.diffuse[3] = 0.999f;
        m.AddMaterial(mat, "glass");
        // The folder is filled in by hand because this mesh is built in code and not loaded from
        // one.
        std::strcpy(m.m_folder, "art");
        m.MaterialTexture(0, GE_SLOT_DIFFUSE) = display->LoadTexture("wood.tga", "art", "", 6, false, false);
        m.MaterialTexture(1, GE_SLOT_DIFFUSE) = display->LoadTexture("_glass.tga", "art", "", 6, false, false);
        // Glass is listed before wood here, so drawing in plain file order would put a transparent
        // part first.
        AddQuadSubmesh(m, "first", {1, 0}, 1.0f);
        AddQuadSubmesh(m, "second", {0, 1}, 2.0f);
        AddQuadSubmesh(m, "third", {0}, 3.0f);
        EXPECT_EQ(m.Save(dir.file(name).c_str()), 0);
        return rhtest::ReadWholeFile(dir.file(name));
    }
    rhtest::TempDir dir;
};

}  // namespace

TEST_F(MeshDrawTest, FileReadThroughTheCacheIsWrittenBackByteForByte)
{
    // Saving, loading and saving again must reproduce the same bytes, which shows that loading
    // loses nothing the format stores.
    const std::string first = WriteSample("art/sample.sdx");
    geMeshDX m(display);
    ASSERT_EQ(m.Create("sample.sdx", "art", "", 0, false, 1.0f, nullptr), 0) << log.Text();
    // Part 0 of the first submesh uses material 1, hence the glass texture.
    EXPECT_STREQ(m.Submesh(0).parts[0].textures[GE_SLOT_DIFFUSE]->m_fileName, "_glass.tga");
    ASSERT_NE(m.Submesh(0).vertexBuffer, nullptr);
    ASSERT_NE(m.Submesh(0).parts[0].indexBuffer, nullptr);
    ASSERT_EQ(m.Save(dir.file("again.sdx").c_str()), 0);
    EXPECT_EQ(rhtest::ReadWholeFile(dir.file("again.sdx")), first);

    // Buffers follow the device: invalidate drops them, restore makes them again.
    m.InvalidateDeviceObjects();
    // The vertices kept in memory are what allow the buffer to be made again without reading the
    // file.
    EXPECT_EQ(m.Submesh(0).vertexBuffer, nullptr);
    EXPECT_EQ(m.RestoreDeviceObjects(), 0);
    EXPECT_NE(m.Submesh(0).vertexBuffer, nullptr);
}

TEST_F(MeshDrawTest, OpaquePartsOfAllSubmeshesDrawFirst)
{
    WriteSample("art/sample.sdx");
    OrderMesh m(display);
    ASSERT_EQ(m.Create("sample.sdx", "art", "", 0, false, 1.0f, nullptr), 0);
    display->BeginScene();
    m.Draw(true, true);
    display->EndScene();
    // Wood from all three submeshes comes first, then glass, each group in file order. In the
    // file, the first submesh lists its glass ahead of its wood.
    const std::vector<std::pair<std::string, float>> expect = {
        {"first", 1.0f}, {"second", 1.0f}, {"third", 1.0f}, {"first", 0.999f}, {"second", 0.999f}};
    EXPECT_EQ(m.drawn, expect);

    m.drawn.clear();
    // The first two arguments select the opaque and transparent passes, and index -1 takes in all
    // submeshes. The two glass parts are the result.
    m.Render(false, true, nullptr, -1);
    EXPECT_EQ(m.drawn.size(), 2u);  // alpha 0.999 is transparent only
    m.drawn.clear();
    m.Render(true, false, nullptr, 7);  // past the end: the last submesh
    ASSERT_EQ(m.drawn.size(), 1u);
    EXPECT_EQ(m.drawn[0].first, "third");
    m.drawn.clear();
    // A hidden mesh skips both passes.
    m.m_visible = false;
    m.Draw(true, true);
    EXPECT_TRUE(m.drawn.empty());

    // Alpha above 1 is neither exactly opaque nor below 1: no pass draws it.
    m.m_visible = true;
    // Changing material 0 affects the three wood parts, so the two glass parts are what remains.
    m.Material(0).diffuse[3] = 1.5f;
    m.Draw(true, true);
    const std::vector<std::pair<std::string, float>> glassOnly = {{"first", 0.999f}, {"second", 0.999f}};
    EXPECT_EQ(m.drawn, glassOnly);

    // Reading the file again gives back the texture references of the first reading.
    const int refs = m.MaterialTexture(0, GE_SLOT_DIFFUSE)->m_refCount;
    ASSERT_EQ(m.Create("sample.sdx", "art", "", 0, false, 1.0f, nullptr), 0);
    EXPECT_EQ(m.MaterialTexture(0, GE_SLOT_DIFFUSE)->m_refCount, refs);
    EXPECT_EQ(m.SubmeshCount(), 3);
}

TEST_F(MeshDrawTest, VersionProbeAndDamagedFiles)
{
    std::string bytes = WriteSample("art/sample.sdx");
    std::string old = bytes;
    // Changing the first byte alone turns version 107 into 106. The log prints the number in
    // hexadecimal, and the low byte is stored first.
    old[0] = 0x06;
    rhtest::WriteWholeFile(dir.file("art/old.sdx"), old);
    geMeshDX m(display);
    EXPECT_EQ(m.Create("old.sdx", "art", "", 0, false, 1.0f, nullptr), GE_MESH_E_FAIL);
    EXPECT_TRUE(log.Contains("geMeshDX::Create - version mismatch, read = 106, expected = 107"));
    EXPECT_EQ(m.Create("missing.sdx", "art", "", 0, false, 1.0f, nullptr), GE_MESH_E_FAIL);

    // The missing tail is noticed after reading has begun. The mesh must then be left empty, not
    // holding the submeshes and materials read so far.
    rhtest::WriteWholeFile(dir.file("art/cut.sdx"), bytes.substr(0, bytes.size() - 7));
    EXPECT_EQ(m.Create("cut.sdx", "art", "", 0, false, 1.0f, nullptr), GE_MESH_E_FAIL);
    EXPECT_EQ(m.SubmeshCount(), 0);
    EXPECT_EQ(m.MaterialCount(), 0);

    // Starts at a nonzero value so that the final check proves the successful probe wrote to it.
    uint32_t flags = 5;
    EXPECT_EQ(m.ProbeFile("wood.tga", "art", "", &flags), GE_MESH_NO_VERTEX_TYPE);
    EXPECT_EQ(m.ProbeFile("sample.sdx", "art", "", &flags), 0);
    EXPECT_EQ(flags, 0u);
}

TEST_F(MeshDrawTest, LoadByExtension)
{
    const std::string bytes = WriteSample("art/sample.sdx");
    // The same mesh bytes are stored under several names, so any difference in outcome comes from
    // the name.
    rhtest::WriteWholeFile(dir.file("art/upper.SDX"), bytes);
    rhtest::WriteWholeFile(dir.file("art/binary.DAE"), bytes);
    rhtest::WriteWholeFile(dir.file("art/props/rack.ase"), bytes);
    rhtest::WriteWholeFile(dir.file("art/props/text.ase"), "*3DSMAX_ASCIIEXPORT 200\n");
    geMeshDX a(display), b(display), c(display), d(display), e(display);
    // The lower-case form is required for sdx, whereas DAE is accepted in capitals.
    EXPECT_FALSE(a.Load("upper.SDX", "art", "", 0, false, 1.0f, nullptr));
    EXPECT_TRUE(b.Load("binary.DAE", "art", "", 0, false, 1.0f, nullptr));
    EXPECT_FALSE(e.Load("noextension", "art", "", 0, false, 1.0f, nullptr));

    // The folder part of the name becomes the texture prefix, so textures are taken from art/props
    // and not from art.
    ASSERT_TRUE(c.Load("props/rack.ase", "art", "", 0, false, 1.0f, nullptr)) << log.Text();
    EXPECT_STREQ(c.m_texturePrefix, "props/");
    EXPECT_STREQ(c.Submesh(0).parts[1].textures[GE_SLOT_DIFFUSE]->m_fileName, "props/wood.tga");
    const float* v = reinterpret_cast<const float*>(c.Submesh(0).vertices.data());
    // Index 1 is the y of the first vertex, which was written with y = 0 and z = 1.
    EXPECT_EQ(v[1], 1.0f);  // (0, 0, 1) stored as (0, 1, 0): mode 3
    // Exchanging two axes mirrors the shape, so each triangle is turned round to keep its front
    // side: 0,1,2 becomes 0,2,1.
    EXPECT_EQ(c.Submesh(0).parts[0].indices, (std::vector<uint32_t>{0, 2, 1, 0, 3, 2}));

    // The extension is accepted, but the content is text and not the binary mesh format, so
    // loading fails.
    EXPECT_FALSE(d.Load("props/text.ase", "art", "", 0, false, 1.0f, nullptr));
    EXPECT_TRUE(log.Contains("Unable to open the file: props/text.ase!"));

    geMeshDX f(display);
    std::strcpy(f.m_texturePrefix, "keep/");
    // No such file exists, yet the prefix is still replaced: it is set from the name whether or
    // not loading succeeds. A backslash counts as a separator and is kept.
    f.Load("odd\\name.sdx", "art", "", 0, false, 1.0f, nullptr);
    EXPECT_STREQ(f.m_texturePrefix, "odd\\");
    geMeshDX g(display);
    std::strcpy(g.m_texturePrefix, "keep/");
    // A name without a folder leaves the existing prefix in place.
    g.Load("plain.sdx", "art", "", 0, false, 1.0f, nullptr);
    EXPECT_STREQ(g.m_texturePrefix, "keep/");
}

TEST_F(MeshDrawTest, EffectFilesAndSharedVector)
{
    rhtest::WriteWholeFile(dir.file("shader/text.fx"), g_SoftTextEffectText);
    rhtest::WriteWholeFile(dir.file("shader/broken.fx"), "technique {");
    gfxEffect* effect = nullptr;
    ASSERT_TRUE(geLoadShaderEffect(display->m_arkMan, display->GetDevice(), "text.fx", "", &effect)) << log.Text();
    ASSERT_NE(effect, nullptr);
    // Finding a technique by name shows that the text was really compiled into an effect.
    EXPECT_EQ(effect->SetTechnique("TextConv3"), GFX_OK);
    // The caller owns the returned effect and must release it.
    effect->Release();
    EXPECT_FALSE(geLoadShaderEffect(display->m_arkMan, display->GetDevice(), "none.fx", "", &effect));
    EXPECT_TRUE(log.Contains("Shader Not Found: none.fx"));
    EXPECT_FALSE(geLoadShaderEffect(display->m_arkMan, display->GetDevice(), "broken.fx", "", &effect));
    EXPECT_TRUE(log.Contains("Shader Compile Errors:"));

    // Both calls return the same address, so the second overwrites the first result. A caller must
    // use or copy the vector before converting another; w is set to 0.
    geVector4* first = geToVector4({1, 2, 3});
    geVector4* second = geToVector4({4, 5, 6});
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->x, 4.0f);
    EXPECT_EQ(first->w, 0.0f);
}
