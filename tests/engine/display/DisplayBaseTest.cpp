// The base display without a device: software math, the clip ring, the 2-D
// projection, display-list recording and appends, colour packing, the
// texture cache and address files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/display/geDisplay.h"
#include "engine/display/geDisplayD3D.h"
#include "engine/display/geDisplayList.h"
#include "engine/display/geFont.h"
#include "engine/image/geTexture.h"
#include "engine/strings/geStrings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

namespace {

void ExpectMatrixNear(const Matrix44& a, const Matrix44& b) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], 1e-5) << i << "," << j;
}

// An uncompressed 32-bit TGA, top row first.
std::string Tga(int w, int h, uint32_t argb) {
  std::string s(18, '\0');
  s[2] = 2;
  s[12] = (char)w;
  s[13] = (char)(w >> 8);
  s[14] = (char)h;
  s[15] = (char)(h >> 8);
  s[16] = 32;
  s[17] = 0x28;
  for (int i = 0; i < w * h; ++i) s.append(reinterpret_cast<const char*>(&argb), 4);
  return s;
}

// A one-glyph font file of the current layout whose internal name is name.
std::string FontFile(const char* name) {
  std::string f;
  auto u16 = [&](unsigned v) {
    f += (char)(v & 0xFF);
    f += (char)(v >> 8);
  };
  f += std::string("\x05\x01\0\0", 4);  // version 261
  std::string n(name);
  n.resize(128, '\0');
  f += n;
  u16(1);   // glyphs
  u16(32);  // first character
  u16(1);   // height
  u16(1);   // bitmap width
  u16(0x1234);
  u16(0);  // spacing
  for (int i = 0; i < 1008; ++i) {
    u16(0);
    u16(i == 0 ? 1 : 0);
  }
  f += std::string(2016 * 2 + 4, '\0');
  f += '\xFF';
  return f;
}

}  // namespace

TEST(DisplayBase, FontCacheMatchesInternalNamesAndSubstitutesOnSmallDisplays) {
  rhtest::LogCapture log;
  rhtest::TempDir dir;
  rhtest::WriteWholeFile(dir.file("Small Fonts6.fnt"), FontFile("Small Fonts6"));
  rhtest::WriteWholeFile(dir.file("Alias.fnt"), FontFile("Inner"));
  {
    geDisplay d;
    GE_strcpy_s(d.m_baseFolder, sizeof(d.m_baseFolder), dir.str().c_str());
    d.m_designWidth = 320;
    ASSERT_EQ(d.Init(nullptr, 240, 240, 16, nullptr), 0);
    geFont* six = d.LoadFont("Small Fonts7", "", "");  // substituted by the smaller font
    ASSERT_NE(six, nullptr) << log.Text();
    EXPECT_STREQ(six->GetName(), "Small Fonts6");
    EXPECT_EQ(d.LoadFont("SMALL FONTS6", "", ""), six);  // the cache compares without case
    EXPECT_EQ(six->m_refCount, 2);
    // A file whose internal name differs from its own is loaded afresh each time.
    geFont* a = d.LoadFont("Alias", "", "");
    geFont* b = d.LoadFont("Alias", "", "");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(d.m_fontCount, 3);
    // A missing font with fonts cached gives the first of them, one reference more.
    EXPECT_EQ(d.LoadFont("Missing", "", ""), six);
    EXPECT_EQ(six->m_refCount, 3);
    EXPECT_TRUE(log.Contains("Could not load font Missing.fnt"));
    d.ReleaseFont(a);
    EXPECT_EQ(d.m_fontCount, 2);
    EXPECT_EQ(d.GetDefaultFont(), six);
  }
  {
    geDisplay d;  // 640 x 480 never substitutes: "Small Fonts7" is looked for as itself
    GE_strcpy_s(d.m_baseFolder, sizeof(d.m_baseFolder), dir.str().c_str());
    d.m_designWidth = 320;
    ASSERT_EQ(d.Init(nullptr, 640, 480, 16, nullptr), 0);
    EXPECT_EQ(d.LoadFont("Small Fonts7", "", ""), nullptr);
    EXPECT_TRUE(log.Contains("Could not load font Small Fonts7.fnt"));
  }
}

TEST(DisplayBase, NearPlaneClipGivesNewCornersTheInsideColour) {
  geDisplay d;
  d.m_halfWidth = d.m_halfHeight = 1.0f;  // screen positions equal the projected ones
  auto vertex = [](float x, float y, float z, uint32_t colour) {
    std::vector<uint32_t> v(15, 0);
    const float c[4] = {x, y, z, 1.0f};
    std::memcpy(v.data(), c, sizeof(c));
    v[4] = colour;
    return v;
  };
  std::vector<uint32_t> poly(24 * 15, 0);
  const std::vector<uint32_t> corners[3] = {
      vertex(0, 0, 0.5f, 0xFFFF0000), vertex(0.5f, 0, 0.5f, 0xFF00FF00),
      vertex(0, 0.5f, -3.0f, 0xFF0000FF)};  // the last lies before the near plane
  for (int i = 0; i < 3; ++i) std::copy(corners[i].begin(), corners[i].end(), poly.begin() + i * 15);
  ASSERT_EQ(d.ClipPolygonColor(poly.data(), 3), 4);
  const uint32_t colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF00FF00, 0xFFFF0000};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(poly[(size_t)i * 15 + 4], colours[i]) << i;
  EXPECT_EQ(poly[2 * 15 + 14], 255u);  // new corners are marked
  float z;
  std::memcpy(&z, &poly[3 * 15 + 2], 4);
  EXPECT_NEAR(z, -1.0f, 1e-5);  // on the near plane: z = -w
}

TEST(DisplayBase, RotationsComposeInTheStatedOrder) {
  geDisplay d;
  Matrix44 m = Matrix44::Identity(), out, rx, ry, rz, expect, id = Matrix44::Identity();
  m.m[3][0] = 1;  // a translation to keep track of m
  geVector4 angles{0.3f, 0.5f, 0.7f, 0};
  Matrix44 m0 = m;
  d.MatrixRotateYXZ(&out, &m, &angles);
  d.MatrixRotateX(&rx, &id, 0.3f);
  d.MatrixRotateY(&ry, &id, 0.5f);
  d.MatrixRotateZ(&rz, &id, 0.7f);
  Matrix44 rxry, t;
  MatrixMultiply(rxry, rx, ry);
  MatrixMultiply(t, rxry, m0);
  ExpectMatrixNear(m, t);  // m is left holding Rx x Ry x m
  MatrixMultiply(expect, rz, t);
  ExpectMatrixNear(out, expect);
  // About z: r01 = sin.
  EXPECT_NEAR(rz.m[0][1], std::sin(0.7f), 1e-6);
  EXPECT_NEAR(ry.m[2][0], std::sin(0.5f), 1e-6);
  EXPECT_NEAR(rx.m[1][2], std::sin(0.3f), 1e-6);
}

TEST(DisplayBase, LookAtPutsTheEyeAtTheOriginLookingDownZ) {
  geDisplay d;
  Matrix44 view;
  geVector4 eye{1, 2, 3, 1}, target{1, 2, 10, 1}, up{0, 1, 0, 0};
  d.LookAt(&view, &eye, &target, &up);
  geVector4 e, p, q{1, 2, 10, 1}, r{2, 2, 3, 1};
  d.Vec4Transform(&e, &view, &eye);
  EXPECT_NEAR(e.x, 0, 1e-5);
  EXPECT_NEAR(e.y, 0, 1e-5);
  EXPECT_NEAR(e.z, 0, 1e-5);
  d.Vec4Transform(&p, &view, &q);
  EXPECT_NEAR(p.z, 7, 1e-5);  // the target straight ahead
  d.Vec4Transform(&p, &view, &r);
  EXPECT_NEAR(p.x, 1, 1e-5);  // +x stays to the right
  geVector4 zero{0, 0, 0, 5}, keep{9, 9, 9, 9};
  d.Vec3Normalize(&keep, &zero);
  EXPECT_EQ(keep.x, 9.0f);  // a zero vector leaves out unchanged
}

TEST(DisplayBase, PerspectiveAndProjectPoint) {
  geDisplay d;
  d.m_viewWidth = 640;
  d.m_viewHeight = 480;
  Matrix44 p;
  int focal = 0;
  d.PerspectiveFov(&p, 1.5707963f, 1.0f, 4.0f, 600.0f, &focal);
  EXPECT_NEAR(p.m[0][0], 1.0f, 1e-5);
  EXPECT_NEAR(p.m[2][2], 600.0f / 596.0f, 1e-5);
  EXPECT_NEAR(p.m[3][2], -4.0f * 600.0f / 596.0f, 1e-4);
  EXPECT_EQ(p.m[2][3], 1.0f);
  EXPECT_EQ(focal, 240);
  geVector4 pt{0, 0, 4, 1}, out;
  float invW = d.ProjectPoint(&out, &p, &pt);
  EXPECT_NEAR(out.z, 0.0f, 1e-5);  // the near plane at depth 0
  EXPECT_NEAR(invW, 0.25f, 1e-6);
}

TEST(DisplayBase, ClipRingWrapsAndPopStopsAtZero) {
  geDisplay d;
  d.m_width = 640;
  d.m_height = 480;
  for (int i = 1; i <= 17; ++i) {
    geRect r{i, i, 100 + i, 100 + i};
    d.PushClipRect(&r);
  }
  EXPECT_EQ(d.m_clipIndex, 1);  // the seventeenth push wrote over entry 1
  EXPECT_EQ(d.GetClipRect()->left, 17);
  EXPECT_EQ(d.m_clipRect.left, 17 << 16);
  d.PopClipRect();
  EXPECT_EQ(d.m_clipIndex, 0);
  const geRect* r = d.PopClipRect();
  EXPECT_EQ(d.m_clipIndex, 0);
  EXPECT_EQ(r->left, 16 << 16);  // entry 0 holds the sixteenth push
  d.m_orientation = 2;
  geRect in{10, 20, 30, 40}, rot;
  d.RotateRect(&rot, &in);
  EXPECT_EQ(rot.left, 640 - 30 - 1);
  EXPECT_EQ(rot.top, 480 - 40 - 1);
}

TEST(DisplayBase, ScreenProjectionMapsPixelsBackToPixels) {
  geDisplay d;
  d.m_width = d.m_viewWidth = 640;
  d.m_height = d.m_viewHeight = 480;
  d.m_viewRect = geRect{0, 0, 640, 480};
  d.SetScreenProjection(640, 480, 1.0f, 1.0f, 1.0f);
  EXPECT_NEAR(d.m_projection2D.m[0][0], 2.0f / 640, 1e-7);
  EXPECT_NEAR(d.m_projection2D.m[1][1], -2.0f / 480, 1e-7);
  EXPECT_NEAR(d.m_projection2D.m[3][0], -1.0f, 1e-6);
  EXPECT_NEAR(d.m_projection2D.m[3][1], 1.0f, 1e-6);
  gePointF p{100.5f, 50.5f};
  gePoint out;
  d.TransformPoint2D(&p, &out);
  EXPECT_EQ(out.x, 100);
  EXPECT_EQ(out.y, 50);
  geRect r{10, 20, 30, 40}, o;
  d.TransformRect2D(&r, &o);
  EXPECT_EQ(o.left, 9);
  EXPECT_EQ(o.top, 19);
  EXPECT_EQ(o.right, 30);
  EXPECT_EQ(o.bottom, 40);
  geRect unset{-1, -1, -1, -1};
  EXPECT_TRUE(d.IsScissorOff());
  EXPECT_TRUE(d.IsRectUnset(&unset));
}

// Menus scaled to a window (s = the smaller of w / 1024 and h / 768, at most
// the limit): the layout, centred in the window, is drawn grown about the
// window's centre, and a pointer in the window maps back onto the layout.
TEST(DisplayBase, AScaledScreenProjectionAndTheWindowPointMappingAreInverses) {
  struct Case {
    int w, h;
    float limit, s;
    // The centred layout's top-left corner, and where it lands in the window.
    int layoutX, layoutY, windowX, windowY;
  };
  const Case cases[] = {
      {1280, 1024, 10.0f, 1.25f, 128, 128, 0, 32},   // "Unlimited": spans the width
      {2048, 1152, 1.5f, 1.5f, 512, 192, 256, 0},    // "Up to 150%": spans the height
      {2560, 1600, 1.5f, 1.5f, 768, 416, 512, 224},  // the limit leaves bands all round
      {800, 600, 10.0f, 0.78125f, 0, 0, 0, 0},       // a smaller window shrinks the layout
      {1024, 720, 10.0f, 0.9375f, 0, 0, 32, 0},      // shorter only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    geDisplay d;
    d.m_width = d.m_viewWidth = 1024;
    d.m_height = d.m_viewHeight = 768;
    d.m_viewRect = geRect{0, 0, c.w, c.h};
    d.SetScreenProjection(c.w, c.h, c.s, c.w / 1024.0f, c.h / 768.0f);
    // TransformPoint2D takes half a pixel off: a pixel's corner is given with it.
    const gePointF corner{c.layoutX + 0.5f, c.layoutY + 0.5f};
    gePoint at;
    d.TransformPoint2D(&corner, &at);
    EXPECT_NEAR(at.x, c.windowX, 1);
    EXPECT_NEAR(at.y, c.windowY, 1);
    for (const gePoint q : {gePoint{0, 0}, gePoint{c.w / 2, c.h / 2}, gePoint{c.w - 1, c.h - 1},
                            gePoint{c.w / 3, c.h * 3 / 4}}) {
      gePoint layout, back;
      d.MapWindowPoint(&q, &layout, c.limit);
      const gePointF p{layout.x + 0.5f, layout.y + 0.5f};
      d.TransformPoint2D(&p, &back);
      EXPECT_NEAR(back.x, q.x, 2) << q.x << ", " << q.y;
      EXPECT_NEAR(back.y, q.y, 2) << q.x << ", " << q.y;
    }
  }
}

TEST(DisplayBase, DisplayListAppendsWriteIndicesAndDepths) {
  geDisplayList lines(nullptr, GFXPT_LINELIST, 0x42, 16, nullptr, 0);
  const float six[18] = {0};
  EXPECT_EQ(lines.AddLines(six, 6, 0xFFFFFFFF), 0);
  ASSERT_EQ(lines.m_indexCount, 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(lines.m_indices[i], i);
  EXPECT_EQ(lines.AddLines(six, 5, 0xFFFFFFFF), 6);
  EXPECT_EQ(lines.m_indexCount, 10);                  // the fifth point gets no pair
  EXPECT_EQ(lines.AddLines(six, 6, 0xFFFFFFFF), -1);  // past the capacity of 16
  EXPECT_EQ(lines.m_vertexCount, 11);

  geDisplayList poly(nullptr, GFXPT_TRIANGLELIST, 0x42, 16, nullptr, 0);
  const float quad[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  poly.AddPolygon(quad, 4, 0xFF00FF00);
  ASSERT_EQ(poly.m_indexCount, 6);
  const uint16_t fan[6] = {0, 1, 2, 0, 2, 3};
  EXPECT_EQ(std::memcmp(poly.m_indices, fan, sizeof(fan)), 0);
  poly.AddPolygon(quad, 2, 0xFF00FF00);
  EXPECT_EQ(poly.m_indexCount, 6);  // two corners make no triangle
  uint32_t colour;
  std::memcpy(&colour, poly.m_vertices + 12, 4);
  EXPECT_EQ(colour, 0xFF00FF00u);

  geDisplayList screen(nullptr, GFXPT_TRIANGLELIST, 0x44, 16, nullptr, 0);
  screen.Clear();
  const float tri[6] = {10, 20, 30, 20, 10, 40};
  screen.AddScreenPolygon(tri, 3, 0xFFFFFFFF);
  screen.AddScreenPolygon(tri, 3, 0xFFFFFFFF);
  float v[5];
  std::memcpy(v, screen.m_vertices, 16);
  EXPECT_EQ(v[0], 10.5f);  // screen positions get half a pixel
  EXPECT_EQ(v[1], 20.5f);
  EXPECT_FLOAT_EQ(v[2], 0.01f);
  EXPECT_EQ(v[3], 1.0f);
  std::memcpy(v, screen.m_vertices + 3 * 20, 16);
  EXPECT_FLOAT_EQ(v[2], 0.00999f);

  geDisplayList bad(nullptr, GFXPT_TRIANGLELIST, 0x52, 16, nullptr, 0);  // not a supported format
  EXPECT_EQ(bad.AddScreenPolygon(tri, 3, 0), -1);
}

TEST(DisplayBase, DisplayListRecordingReusesAndSortsLists) {
  geDisplayD3D d;  // lists are created without a device; nothing is drawn
  d.BeginDisplayLists(nullptr, 0.25f);
  geDisplayList* a = d.GetDisplayList(GFXPT_TRIANGLELIST, 0x44, 8, nullptr, -1.0f, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->m_depth, 0.25f);  // -1 with no current list: the base depth
  EXPECT_EQ(d.GetDisplayList(GFXPT_TRIANGLELIST, 0x44, 4, nullptr, 0.5f, 0), a);
  EXPECT_FLOAT_EQ(a->m_depth, 0.75f);
  geDisplayList* b = d.GetDisplayList(GFXPT_TRIANGLELIST, 0x44, 16, nullptr, 0.1f, 0);
  EXPECT_NE(b, a);  // a larger capacity makes a new list
  geDisplayList* c = d.GetDisplayList(GFXPT_LINELIST, 0x44, 4, nullptr, 0.9f, 0);
  DisplayListSet* set = d.EndDisplayLists();
  EXPECT_FALSE(d.m_recording);
  ASSERT_EQ(set->count, 3);
  d.SortDisplayLists(set);
  EXPECT_EQ(set->lists[0], c);
  EXPECT_EQ(set->lists[1], a);
  EXPECT_EQ(set->lists[2], b);
  for (int i = 0; i < 9; ++i)
    d.GetDisplayList(GFXPT_POINTLIST, 0x44, 4, nullptr, 0.0f, i + 1);  // grows past 8
  EXPECT_EQ(set->count, 12);
  d.DeleteDisplayLists(set);
  EXPECT_EQ(d.m_setCount, 0);
}

TEST(DisplayBase, ColourPackingByDepth) {
  geDisplay d;
  struct Case {
    int depth;
    uint32_t colour, packed;
  } cases[] = {
      {32, 0x12345678, 0x12345678}, {16, 0xFFFF0000, 0xF800}, {18, 0xFF00FF00, 0x07E0}, {24, 0xFFFFFFFF, 0}};
  for (const Case& c : cases) {
    d.m_depth = c.depth;
    EXPECT_EQ(d.PackColor(c.colour), c.packed) << c.depth;
  }
  d.m_depth = 24;
  EXPECT_EQ(d.UnpackColor(0x1234), 0u);
  d.m_depth = 16;
  EXPECT_EQ(d.PackRGB(255, 255, 255), 0xFFFFu);
  d.m_depth = 12;
  EXPECT_EQ(d.PackRGB(255, 255, 255), 0xFFFu);
}

TEST(DisplayBase, TextureCacheCountsReferencesAndMatchesNamesWithoutCase) {
  rhtest::LogCapture log;
  rhtest::TempDir dir;
  std::filesystem::create_directories(dir.path() / "art");
  std::filesystem::create_directories(dir.path() / "other");
  rhtest::WriteWholeFile(dir.file("art/felt.tga"), Tga(4, 2, 0xFF00FF00));
  rhtest::WriteWholeFile(dir.file("other/felt.tga"), Tga(4, 2, 0xFFFF0000));
  geDisplay d;
  GE_strcpy_s(d.m_baseFolder, sizeof(d.m_baseFolder), dir.str().c_str());
  ASSERT_EQ(d.Init(nullptr, 640, 480, 32, nullptr), 0);
  geTexture* a = d.LoadTexture("felt.tga", "art", "", 0, false, false);
  ASSERT_NE(a, nullptr) << log.Text();
  EXPECT_EQ(a->m_pixelType, 6);  // pixel type 0 means the display's
  EXPECT_EQ(d.LoadTexture("FELT.TGA", "Art", "", 0, false, false), a);
  EXPECT_EQ(a->m_refCount, 2);
  geTexture* b = d.LoadTexture("felt.tga", "other", "", 0, false, false);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
  EXPECT_EQ(d.m_textureCount, 2);
  EXPECT_FALSE(d.ReleaseTexture(a));
  EXPECT_EQ(d.m_textureCount, 2);
  EXPECT_TRUE(d.ReleaseTexture(a));
  EXPECT_EQ(d.m_textureCount, 1);
  EXPECT_EQ(d.LoadTexture("missing.tga", "art", "", 0, false, false), nullptr);
  EXPECT_EQ(d.m_lastError, GE_DISPLAY_ERR_ASSET);
  EXPECT_TRUE(log.Contains("Could not load texture missing.tga"));
  rhtest::WriteWholeFile(dir.file("art/broken.tga"), std::string(5, 'x'));
  EXPECT_EQ(d.LoadTexture("broken.tga", "art", "", 0, false, false), nullptr);
  EXPECT_TRUE(log.Contains("Error loading texture broken.tga"));
  EXPECT_EQ(d.m_textureCount, 1);
  EXPECT_EQ(d.LoadFont("NoSuchFont", "art", ""), nullptr);  // no font cached: none
  EXPECT_TRUE(log.Contains("Could not load font NoSuchFont.fnt"));
  EXPECT_TRUE(d.ReleaseTexture(nullptr));
}

TEST(DisplayBase, AddressFileReadsRecordsAtTheCallersStride) {
  rhtest::LogCapture log;
  rhtest::TempDir dir;
  std::string file;
  file += '\x03';
  file += '\0';
  file += std::string(40, 'A');
  file += std::string(10, 'B');  // the second record is cut short
  rhtest::WriteWholeFile(dir.file("buttons.adr"), file);
  geDisplay d;
  GE_strcpy_s(d.m_baseFolder, sizeof(d.m_baseFolder), dir.str().c_str());
  ASSERT_EQ(d.Init(nullptr, 640, 480, 16, nullptr), 0);
  std::vector<uint8_t> records(3 * 42, 0xEE);
  EXPECT_EQ(d.LoadAddressFile("buttons.adr", "", "", records.data(), 2), 3);
  EXPECT_EQ(records[0], 'A');
  EXPECT_EQ(records[39], 'A');
  EXPECT_EQ(records[40], 0xEE);  // the caller's two extra bytes are not filled
  EXPECT_EQ(records[42], 'B');
  EXPECT_EQ(records[52], 0);     // past the end of the file: cleared, not stale
  EXPECT_EQ(records[84], 0xEE);  // only the records asked for
  EXPECT_EQ(d.LoadAddressFile("none.adr", "", "", records.data(), 2), 0);
  EXPECT_TRUE(log.Contains("Could not load address file none.adr"));
}
