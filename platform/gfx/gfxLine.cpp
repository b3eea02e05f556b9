/*
 * Expands a poly-line into pretransformed triangles and draws them through the device with alpha
 * blending and plain vertex colour. Draw saves the device states it is about to change, sets its
 * own, draws from memory and then puts the saved values back. Begin and End only check their own
 * pairing; Draw looks at the lost flag alone, which OnLostDevice sets and OnResetDevice clears.
 */
#include "platform/gfx/gfxLine.h"

#include <cmath>
#include <vector>

#include "platform/gfx/gfxDevice.h"

GFXRESULT gfxLine::Create(gfxDevice* device, gfxLine** out) {
  if (!device || !out) return GFXERR_INVALIDCALL;
  *out = new gfxLine(device);
  return GFX_OK;
}

gfxLine::gfxLine(gfxDevice* device) : gfxResource(device, GFXPOOL_MANAGED) {}

GFXRESULT gfxLine::SetWidth(float width) {
  m_width = width;
  return GFX_OK;
}

GFXRESULT gfxLine::SetAntialias(bool on) {
  m_antialias = on;
  return GFX_OK;
}

GFXRESULT gfxLine::SetPattern(uint32_t) { return GFX_OK; }

// Begin can't be nested and fails while the device is lost, but End still closes an open pair
// after a loss.
GFXRESULT gfxLine::Begin() {
  if (m_lost || m_begun) return GFXERR_INVALIDCALL;
  m_begun = true;
  return GFX_OK;
}

GFXRESULT gfxLine::End() {
  if (!m_begun) return GFXERR_INVALIDCALL;
  m_begun = false;
  return GFX_OK;
}

GFXRESULT gfxLine::OnLostDevice() {
  m_lost = true;
  return GFX_OK;
}

GFXRESULT gfxLine::OnResetDevice() {
  m_lost = false;
  return GFX_OK;
}

GFXRESULT gfxLine::Draw(const gfxVector2* points, uint32_t count, uint32_t color) {
  if (m_lost) return GFXERR_INVALIDCALL;
  if (!points || count < 2) return GFXERR_INVALIDCALL;
  // The layout must match the vertex format set below: four floats of position with rhw, then the
  // packed colour, 20 bytes in all.
  struct V {
    float x, y, z, rhw;
    uint32_t c;
  };
  // Each segment becomes a quad of the line's width around it (two triangles).
  std::vector<V> tris;
  tris.reserve((count - 1) * 6);
  // Widths below 1 draw as 1 pixel, so thin lines don't vanish between pixel centres.
  float half = (m_width < 1.0f ? 1.0f : m_width) / 2.0f;
  for (uint32_t i = 0; i + 1 < count; ++i) {
    float dx = points[i + 1].x - points[i].x, dy = points[i + 1].y - points[i].y;
    float len = std::sqrt(dx * dx + dy * dy);
    // Repeated points have no direction, and dividing by their length would give NaN corners.
    if (len <= 0.0f) continue;
    // This is the segment's normal scaled to half the width. From (0,0) to (10,0) at width 4 it is
    // (0,2), giving corners (0,2), (0,-2), (10,2) and (10,-2).
    float nx = -dy / len * half, ny = dx / len * half;
    // Pixel centres are at integer coordinates; the quad is centred on them.
    V a{points[i].x + nx, points[i].y + ny, 0, 1, color}, b{points[i].x - nx, points[i].y - ny, 0, 1, color};
    V c{points[i + 1].x + nx, points[i + 1].y + ny, 0, 1, color},
        d{points[i + 1].x - nx, points[i + 1].y - ny, 0, 1, color};
    tris.insert(tris.end(), {a, b, c, c, b, d});
  }
  // With all points equal there is nothing to draw, and returning here leaves the device state
  // untouched.
  if (tris.empty()) return GFX_OK;
  gfxDevice* dev = m_device;
  uint32_t saved[6];
  const uint32_t states[6] = {GFXRS_ALPHABLENDENABLE, GFXRS_SRCBLEND, GFXRS_DESTBLEND,
                              GFXRS_ZENABLE,          GFXRS_CULLMODE, GFXRS_FILLMODE};
  for (int i = 0; i < 6; ++i) dev->GetRenderState(states[i], &saved[i]);
  uint32_t fvf = 0;
  dev->GetFVF(&fvf);
  gfxBaseTexture* tex = dev->GetTexture(0);
  uint32_t colorOp = 0, alphaOp = 0;
  dev->GetTextureStageState(0, GFXTSS_COLOROP, &colorOp);
  dev->GetTextureStageState(0, GFXTSS_ALPHAOP, &alphaOp);
  dev->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
  dev->SetRenderState(GFXRS_SRCBLEND, GFXBLEND_SRCALPHA);
  dev->SetRenderState(GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA);
  dev->SetRenderState(GFXRS_ZENABLE, 0);
  // The winding of the quads shouldn't decide whether they show, so culling is off.
  dev->SetRenderState(GFXRS_CULLMODE, GFXCULL_NONE);
  dev->SetRenderState(GFXRS_FILLMODE, GFXFILL_SOLID);
  dev->SetTexture(0, nullptr);
  // Selecting argument 2, set to diffuse below, passes the vertex colour through unchanged.
  dev->SetTextureStageState(0, GFXTSS_COLOROP, GFXTOP_SELECTARG2);
  dev->SetTextureStageState(0, GFXTSS_ALPHAOP, GFXTOP_SELECTARG2);
  dev->SetVertexShader(nullptr);
  dev->SetFVF(GFXFVF_XYZRHW | GFXFVF_DIFFUSE);
  uint32_t arg2 = 0, aarg2 = 0;
  dev->GetTextureStageState(0, GFXTSS_COLORARG2, &arg2);
  dev->GetTextureStageState(0, GFXTSS_ALPHAARG2, &aarg2);
  dev->SetTextureStageState(0, GFXTSS_COLORARG2, GFXTA_DIFFUSE);
  dev->SetTextureStageState(0, GFXTSS_ALPHAARG2, GFXTA_DIFFUSE);
  // The result is held until the states are back, so a failed draw restores them too.
  GFXRESULT r = dev->DrawPrimitiveUP(GFXPT_TRIANGLELIST, (uint32_t)tris.size() / 3, tris.data(), sizeof(V));
  for (int i = 0; i < 6; ++i) dev->SetRenderState(states[i], saved[i]);
  dev->SetTextureStageState(0, GFXTSS_COLORARG2, arg2);
  dev->SetTextureStageState(0, GFXTSS_ALPHAARG2, aarg2);
  dev->SetTextureStageState(0, GFXTSS_COLOROP, colorOp);
  dev->SetTextureStageState(0, GFXTSS_ALPHAOP, alphaOp);
  dev->SetTexture(0, tex);
  if (fvf) dev->SetFVF(fvf);
  return r;
}
