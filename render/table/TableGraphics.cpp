/*
 * Sorts the table mesh's triangles by part name into corner, cushion and top lists, and paints the
 * markings on the cloth. ComputeMarkings turns the measures in g_TableData into fixed point sets,
 * BuildMarkings picks segments from them for a game type, and Draw caches the result as triangles.
 * The base table must therefore be set before Initialize runs, and Initialize before the first
 * Draw. The cache is kept until Invalidate, so a change of game type, mode flags or antialiasing
 * shows only after that call.
 */
#include "render/table/TableGraphics.h"

#include <cmath>
#include <cstring>

#include "engine/display/geDisplayD3D.h"
#include "match/control/BallControl.h"
#include "match/game/Game.h"
#include "match/game/SetupBallLayouts.h"
#include "physics/table/TableData.h"
#include "physics/table/TableLog.h"
#include "physics/table/TableParameters.h"
#include "platform/gfx/gfxDevice.h"
#include "render/LoadScene.h"
#include "render/table/TrainingZone.h"

TableGraphics* g_TableGraphics = nullptr;

namespace {

bool Prefix(const char* name, const char* prefix) {
  return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

// Draw passes the size of this struct as the stride over m_cachedQuads, so its layout must stay
// equal to CachedVertex in the header: three floats, then the colour.
struct LineVertex {
  float x, y, z;
  uint32_t colour;
};

}  // namespace

TableGraphics::TableGraphics() {
  m_corner.reserve(100);
  m_cushion.reserve(100);
  m_top.reserve(100);
  g_TableGraphics = this;
}

TableGraphics::~TableGraphics() {
  Invalidate();
  // A newer object may hold the global by now, and then it must be left alone.
  if (g_TableGraphics == this) g_TableGraphics = nullptr;
}

TableGraphics* CreateTableGraphics(const TableDesc& table, int32_t pocketVariant) {
  // The old object goes first, while it still holds the global; the constructor then sets the
  // global to the new one. Pointers kept to the old object are dead after this call.
  delete g_TableGraphics;
  TableGraphics* g = new TableGraphics();
  g_TableData.SetBaseTable(table, pocketVariant);
  return g;
}

// The three values are half extents along x, y and z, which IsInVolume compares with absolute
// coordinates.
void TableGraphics::SetVolume(int32_t tableType) {
  static const double kVolumes[6][3] = {
      {38.22222222222222, 18, 60.44444444444444}, {51.283809523809516, 18, 85.15047619047618},
      {38.01652892561984, 18, 61.15702479338843}, {33.77777777777778, 18, 49.77777777777778},
      {33.77777777777778, 18, 49.77777777777778}, {38.01652892561984, 18, 61.15702479338843}};
  if (tableType < 0 || tableType > 5) return;  // keeps the previous table's volume
  for (int i = 0; i < 3; ++i) m_volume[i] = kVolumes[tableType][i];
  m_tableType = tableType;
}

void TableGraphics::CollectPolys(int32_t tableType) {
  SetVolume(tableType);
  // Set again because SetVolume leaves the type alone when it is outside 0 to 5, and AddPolygon
  // reads it to decide about the Rail_Curve parts.
  m_tableType = tableType;
  m_corner.clear();
  m_cushion.clear();
  m_top.clear();
  // The lists were emptied above, so collecting twice does not double the triangles; without a
  // table mesh they stay empty.
  if (g_LoadScene && g_LoadScene->GetTableMesh()) g_LoadScene->GetTableMesh()->CollectTableData(this);
  TableLog(5, "Table had %d top polys, %d cushion polys, %d corner polys", (int)m_top.size(),
           (int)m_cushion.size(), (int)m_corner.size());
}

// All three corners must lie inside, so a triangle that straddles the limit is out, while a corner
// exactly on it still counts as in. With an x limit of 38.22, a single corner at x = -38.3 rejects
// the triangle.
bool TableGraphics::IsInVolume(const double v[3][3]) const {
  for (int k = 0; k < 3; ++k)
    if (std::fabs(v[k][0]) > m_volume[0] || std::fabs(v[k][2]) > m_volume[2] ||
        std::fabs(v[k][1]) > m_volume[1])
      return false;
  return true;
}

// The first matching rule wins, and matching is by case-sensitive prefix, so a numbered part such
// as Rail_Bumper12 goes with Rail_Bumper. A part without a name, or with one that no rule knows,
// lands in the top list.
void TableGraphics::AddPolygon(const TablePoly& poly, const char* name) {
  if (!name || !name[0]) {
    m_top.push_back(poly);
    return;
  }
  for (const char* p : {"Pocket_Cylinder", "PocketHoles", "pasted__Pocket_Cylinders1", "Pocket_Channel",
                        "pasted__Pocket_Channel1"})
    if (Prefix(name, p)) {
      m_corner.push_back(poly);
      return;
    }
  // The curved rail ends count as cushion on these two table types. Elsewhere they are dropped:
  // the return keeps them from falling through to the top list.
  if (Prefix(name, "Rail_Curve")) {
    if (m_tableType == TABLE_SNOOKER || m_tableType == TABLE_POOL_PUB) m_cushion.push_back(poly);
    return;
  }
  for (const char* p : {"Rail_Bumper", "Table_Bumper", "Bumpers"})
    if (Prefix(name, p)) {
      m_cushion.push_back(poly);
      return;
    }
  // Bed triangles go into none of the lists.
  if (Prefix(name, "Table_Bed") || Prefix(name, "Felt")) return;
  m_top.push_back(poly);
}

// W and L are half measures: the cloth runs from -W to W and from -L to L around the origin. Every
// point lies at z = -1, which is a height of 1 in the scene frame.
void TableGraphics::ComputeMarkings() {
  const double W = g_TableData.tableWidth, L = g_TableData.tableLength;
  const double q = g_TableData.radiiPerInch;
  const double s = TableTypeScale(m_tableType);
  // B is the y of the baulk line, measured from the end at -L. With q * s = 1 and L = 60 it would
  // be 29 - 60 = -31.
  const double B = 29.0 * q * s - L;
  auto P = [](double x, double y) { return MarkPoint{x, y, -1.0}; };
  m_lines[0] = P(-W, B);
  m_lines[1] = P(W, B);
  MarkPoint* p = m_lines + 2;
  // The order of the rows is fixed. BuildMarkings takes pairs from the front, so the first row
  // must stay the line at -L / 2, and TrainingZoneQuad picks corners by point index: points 22 and
  // 23, for instance, are the ends of the last row.
  const double rows[][4] = {{-W, -L / 2, W, -L / 2},
                            {-W, 0, W, 0},
                            {-W, L / 2, W, L / 2},
                            {0, -L, 0, L},
                            {-W, -0.75 * L, W, -0.75 * L},
                            {-W, -0.25 * L, W, -0.25 * L},
                            {-W, 0.25 * L, W, 0.25 * L},
                            {-W, 0.75 * L, W, 0.75 * L},
                            {W / 2, -L, W / 2, L},
                            {-W / 2, -L, -W / 2, L},
                            {-W, L, W, L},
                            {-W, -L, W, -L}};
  for (int i = 0; i < 12; ++i) {
    p[2 * i] = P(rows[i][0], rows[i][1]);
    p[2 * i + 1] = P(rows[i][2], rows[i][3]);
  }
  for (int k = 0; k < 40; ++k) {
    m_unitCircle[k][0] = std::cos(k * 0.16534698);
    m_unitCircle[k][1] = std::sin(k * 0.16534698);
  }
  // 59 steps of 0.05324733 make half a turn, so the 60 points run from pi to two pi. The sine is
  // never positive there, and both arcs bulge towards the end at -L.
  for (int k = 0; k < 60; ++k) {
    const double a = M_PI + k * 0.05324733;
    m_poolD[k] = P(W / 3 * std::cos(a), W / 3 * std::sin(a) - L / 2);
    m_snookerD[k] = P(11.5 * q * s * std::cos(a), 11.5 * q * s * std::sin(a) + B);
  }
  for (int k = 0; k < 28; ++k)
    m_spotRing[k] = P(0.2 * std::cos(k * 0.22439946), 0.2 * std::sin(k * 0.22439946));
  const double R = g_TableData.cornerPocketRadius;
  for (int k = 0; k < 40; ++k)
    m_pocketRing[k] =
        P((R + 0.5) * std::cos(k * 0.6283185005187989), (R + 0.5) * std::sin(k * 0.6283185005187989));
  // The first ten of the 23 spot points are the start of the snooker arc; the 13 below fill the
  // rest.
  for (int k = 0; k < 10; ++k) {
    m_spotPoints[k][0] = m_snookerD[k].x;
    m_spotPoints[k][1] = m_snookerD[k].y;
  }
  const double u = q * s;
  // The offsets are fractions of the arc's radius of 11.5: 5.75 is a half, 8.625 three quarters.
  // The farthest pair, a half across and three quarters back, gives 0.25 + 0.5625 = 0.8125, below
  // 1, so the points stay inside the D.
  const double more[13][2] = {{5.75 * u, B},
                              {-5.75 * u, B},
                              {0, B - 5.75 * u},
                              {3.8333333333333335 * u, B},
                              {-3.8333333333333335 * u, B},
                              {1.9166666666666667 * u, B},
                              {-1.9166666666666667 * u, B},
                              {4.791666666666667 * u, B - 5.75 * u},
                              {-4.791666666666667 * u, B - 5.75 * u},
                              {5.75 * u, B - 8.625 * u},
                              {-5.75 * u, B - 8.625 * u},
                              {0, B - 8.625 * u},
                              {0, B - 2.875 * u}};
  for (int k = 0; k < 13; ++k) {
    m_spotPoints[10 + k][0] = more[k][0];
    m_spotPoints[10 + k][1] = more[k][1];
  }
}

void TableGraphics::Initialize() {
  TableLog(5, " TableGraphics::Initialize");
  if (g_LoadScene) {
    const TableDesc* t = g_LoadScene->GetTable(g_LoadScene->GetCurrentTableIndex());
    // The type must be settled before ComputeMarkings, which scales by it. Without a scene or a
    // table the earlier type stays.
    if (t) m_tableType = t->tableType;
  }
  Invalidate();
  m_tableKindValue = m_tableType == TABLE_SNOOKER ? 86.0 : 64.0;
  SetupBallLayouts();
  ComputeMarkings();
}

void TableGraphics::Invalidate() {
  m_rebuild = 1;
  m_cachedQuads.clear();
}

void TableGraphics::BuildMarkings(int32_t gameType, bool noRules, int32_t zone, float width,
                                  std::vector<MarkQuad>* out) const {
  out->clear();
  const bool snookerSet = gameType == 15 || gameType == 22;
  const uint32_t c = snookerSet ? 0xa0ffffffu : 0x40000000u;
  const MarkPoint* set = snookerSet ? SnookerSet() : PoolSet();
  const MarkPoint* dArc = snookerSet ? m_snookerD : m_poolD;
  // Widens a line into a quad by half the width on either side. From (0, 0) to (4, 0) at width
  // 0.08 the normal is (0, 4), scaled to (0, 0.04), so the corners lie at y = 0.04 and y = -0.04.
  // A line without length is skipped, as it would divide by zero.
  auto segment = [&](const MarkPoint& a, const MarkPoint& b, uint32_t colour) {
    double nx = -(b.y - a.y), ny = b.x - a.x;
    const double len = std::sqrt(nx * nx + ny * ny);
    if (len <= 0.0) return;
    nx *= width * 0.5 / len;
    ny *= width * 0.5 / len;
    MarkQuad qd;
    qd.c[0] = {a.x + nx, a.y + ny, a.z};
    qd.c[1] = {b.x + nx, b.y + ny, b.z};
    qd.c[2] = {b.x - nx, b.y - ny, b.z};
    qd.c[3] = {a.x - nx, a.y - ny, a.z};
    qd.colour = colour;
    out->push_back(qd);
  };
  const bool carom = gameType == 16 || gameType == 17 || gameType == 20 || gameType == 23 || gameType == 24 ||
                     gameType == 25;
  // Without rules the first ten pairs are drawn, which for the pool set leaves out the two end
  // lines. Type 15 keeps to its single line even then.
  if (noRules && gameType != 15) {
    for (int i = 0; i < 10; ++i) segment(set[2 * i], set[2 * i + 1], c);
  } else if (!carom) {
    segment(set[0], set[1], c);
  }
  const bool rackExcluded = gameType == 15 || gameType == 16 || gameType == 17 || gameType == 20 ||
                            (gameType >= 23 && gameType <= 28);
  if ((noRules || gameType == 1) && !rackExcluded) {
    const TableMark* r = g_TableData.rackOutline;
    for (int i = 0; i < 3; ++i) {
      const TableMark& a = r[i];
      const TableMark& b = r[(i + 1) % 3];
      // The table model's z runs along the table, so it becomes y here; the modulo closes the
      // triangle from point 2 back to 0.
      segment({a.x, a.z, -1.0}, {b.x, b.z, -1.0}, c);
    }
  }
  if (gameType == 15 || gameType == 20 || gameType == 22) {
    for (int k = 0; k < 59; ++k) segment(dArc[k], dArc[k + 1], c);
    // Type 20 draws no line across the table under rules, so its D needs a diameter of its own.
    // Without rules the line at -L / 2 already closes it, as the baulk line does for types 15 and
    // 22.
    if (gameType == 20 && !noRules) segment(dArc[59], dArc[0], c);
  }
  MarkQuad zoneQuad;
  if (TrainingZoneQuad(*this, zone, &zoneQuad)) out->push_back(zoneQuad);
  if (gameType == 15 || gameType == 22) {
    const double q = g_TableData.radiiPerInch, s = TableTypeScale(TABLE_SNOOKER), L = g_TableData.tableLength;
    const double B = 29.0 * q * s - L;
    // Yellow, green, brown, blue, pink, black.
    const double spots[6][2] = {{11.5 * q, B}, {-11.5 * q, B}, {0, B},
                                {0, 0},        {0, L / 2},     {0, L - 12.75 * q}};
    const int wanted15[] = {0, 1, 2, 3, 4, 5};
    // Black, blue and pink, as indices into spots.
    const int wanted22[] = {5, 3, 4};
    const int* wanted = gameType == 15 ? wanted15 : wanted22;
    const int count = gameType == 15 ? 6 : 3;
    for (int i = 0; i < count; ++i) {
      const double x = spots[wanted[i]][0], y = spots[wanted[i]][1];
      segment({x, y - 0.2, -1.0}, {x, y + 0.2, -1.0}, c);
      segment({x - 0.2, y, -1.0}, {x + 0.2, y, -1.0}, c);
    }
  }
}

void TableGraphics::Draw() {
  geDisplayD3D* d = g_LoadScene ? dynamic_cast<geDisplayD3D*>(g_LoadScene->GetDisplay()) : nullptr;
  // Passing this check also proves g_LoadScene is set, which the hand box test below relies on.
  if (!d || !d->IsDeviceReady() || !d->GetDevice()) return;
  gfxDevice* dev = d->GetDevice();
  gfxMatrix identity{};
  for (int i = 0; i < 4; ++i) identity.m[i][i] = 1.0f;
  dev->SetTransform(GFXTS_WORLD, &identity);
  dev->SetRenderState(GFXRS_LIGHTING, 0);
  // With the depth test off the markings cover whatever is already drawn, so the cloth has to come
  // first.
  dev->SetRenderState(GFXRS_ZENABLE, 0);
  dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
  dev->SetRenderState(GFXRS_SRCBLEND, GFXBLEND_SRCALPHA);
  dev->SetRenderState(GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA);
  dev->SetRenderState(GFXRS_CULLMODE, GFXCULL_NONE);
  if (m_markingsEnabled) {
    if (m_rebuild) {
      const int32_t gameType = g_Game ? g_Game->h_GameType : 0;
      const bool noRules = g_Game && (g_Game->h_ModeFlags & 1u);
      const float width = g_LoadScene && g_LoadScene->Prefs().fsaa >= 2 ? 0.04f : 0.08f;
      std::vector<MarkQuad> quads;
      BuildMarkings(gameType, noRules, 0, width, &quads);
      m_cachedQuads.clear();
      for (const MarkQuad& qd : quads) {
        // Two triangles share the diagonal from corner 0 to 2, so ten quads give 60 vertices and
        // 20 triangles.
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int k : order)
          m_cachedQuads.push_back({(float)qd.c[k].x, (float)qd.c[k].y, (float)qd.c[k].z, qd.colour});
      }
      m_rebuild = 0;
    }
    if (!m_cachedQuads.empty()) {
      dev->SetFVF(GFXFVF_XYZ | GFXFVF_DIFFUSE);
      dev->DrawPrimitiveUP(GFXPT_TRIANGLELIST, (uint32_t)m_cachedQuads.size() / 3, m_cachedQuads.data(),
                           sizeof(LineVertex));
    }
    // The exercise changes under the cached markings: its zone is drawn apart.
    DrawTrainingZone(dev, *this);
  }
  // The hand box needs depth again but is still drawn blended, so blending goes off last. Draw
  // does not itself put back lighting, culling or the world matrix.
  dev->SetRenderState(GFXRS_ZENABLE, 1);
  if (g_BallControl && (g_LoadScene->tableHighlight || g_BallControl->IsHandBoxVisible()))
    g_BallControl->DrawHandBox();
  dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
}
