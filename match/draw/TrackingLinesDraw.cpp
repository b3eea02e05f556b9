/*
 * Draws the tracking aid in one of two ways. Track type TRACK_BALL_IMAGES goes straight to the
 * prediction, which calls the installed ball drawer; the other types build paths into m_paths,
 * record them as lines or triangles in m_set and draw that set. Render states changed on the way
 * are read first and put back at the end, so later drawing finds the device as it was.
 */
#include "match/draw/TrackingLinesDraw.h"

#include "engine/display/geDisplay.h"
#include "engine/display/geDisplayD3D.h"
#include "engine/display/geDisplayList.h"
#include "match/game/Game.h"
#include "match/links/ShellLink.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/gfx/gfxTypes.h"

namespace {
// Position and diffuse colour.
constexpr uint32_t kFormat = 0x42;
}  // namespace

TrackingLinesDraw::TrackingLinesDraw(geDisplay* display)
    : m_display(display), m_paths(std::make_unique<TrackingPaths>()) {}

TrackingLinesDraw::~TrackingLinesDraw() { FreeTrackingList(); }

void TrackingLinesDraw::SetBallDrawer(TrackBallImageFn draw, void* context) {
  m_drawBall = draw;
  m_drawContext = context;
}

void TrackingLinesDraw::FreeTrackingList() {
  if (m_set != nullptr && m_display != nullptr) m_display->DeleteDisplayLists(m_set);
  m_set = nullptr;
}

bool TrackingLinesDraw::DrawTrackingLines() {
  ShellLink& shell = links::Shell();
  return Draw(shell.GetPref(UP_TRACK_TYPE, false), shell.GetPref(UP_TRACK_AIMLINE, false) != 0);
}

bool TrackingLinesDraw::Draw(int trackType, bool aimLine) {
  if (m_display == nullptr || !m_display->IsDeviceReady() || !TrackingLinesShown()) return false;
  if (trackType == TRACK_BALL_IMAGES) {
    // The ball images; training-aid level 2 (the cue ball's line) shows none.
    if (g_Game && g_Game->h_TrainingAids == 2) return false;
    return m_drawBall != nullptr && PredictBallImages(m_drawBall, m_drawContext);
  }
  // Leaves before a render state has been touched, so nothing needs putting back. A set kept from
  // an earlier call stays in m_set but is not drawn.
  if (!BuildTrackingPaths(m_paths.get(), trackType, aimLine)) return false;
  const TrackingPaths& p = *m_paths;
  auto* d3d = dynamic_cast<geDisplayD3D*>(m_display);
  gfxDevice* device = d3d ? d3d->GetDevice() : nullptr;
  uint32_t cull = GFXCULL_CCW, blend = 0, src = GFXBLEND_SRCALPHA, dest = GFXBLEND_INVSRCALPHA;
  if (device) {
    device->GetRenderState(GFXRS_CULLMODE, &cull);
    device->GetRenderState(GFXRS_ALPHABLENDENABLE, &blend);
    device->GetRenderState(GFXRS_SRCBLEND, &src);
    device->GetRenderState(GFXRS_DESTBLEND, &dest);
    if (trackType == TRACK_RIBBONS) device->SetRenderState(GFXRS_CULLMODE, GFXCULL_NONE);
  }
  m_display->ResetDisplayLists(m_set);
  m_display->BeginDisplayLists(m_set, kTrackListDepth);
  geDisplayList* list = m_display->GetDisplayList(p.triangles ? GFXPT_TRIANGLELIST : GFXPT_LINELIST, kFormat,
                                                  kTrackMaxVertices, nullptr, 0.0f, 0);
  if (list != nullptr) {
    // Scene frame: a table point (x, y up, z) lies at (x, z, y).
    const int step = p.triangles ? 3 : 2;
    // Testing i + step against the count drops an incomplete last primitive: with 8 triangle
    // vertices, i takes 0 and 3, and vertices 6 and 7 are not read.
    for (int i = 0; i + step <= p.count; i += step) {
      float xyz[9];
      for (int k = 0; k < step; ++k) {
        const TrackVertex& v = p.vertices[i + k];
        xyz[3 * k] = v.x;
        xyz[3 * k + 1] = v.z;
        xyz[3 * k + 2] = v.y;
      }
      // The first vertex's colour goes to the whole line or triangle; the colours of the others
      // are not used.
      const uint32_t colour = p.vertices[i].color;
      if (p.triangles)
        list->AddPolygon(xyz, 3, colour);
      else
        list->AddLines(xyz, 2, colour);
    }
  }
  m_set = m_display->EndDisplayLists();
  // Ribbons are blended by their alpha; plain lines are drawn with whatever blending the device
  // already had.
  if (device && trackType != TRACK_LINES) {
    device->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(GFXRS_SRCBLEND, GFXBLEND_SRCALPHA);
    device->SetRenderState(GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA);
  }
  m_display->DrawDisplayLists(m_set);
  if (trackType == TRACK_RIBBONS_AT_REST && m_drawBall != nullptr)
    for (int n = 0; n < kBallDisplayCount; ++n)
      if (p.hasResting[n]) {
        // Works on a copy, so the live record keeps its place. Only the location is replaced;
        // colour, pattern and orientation stay those of the ball as it is now.
        BallDisplayState at = g_BallStates[n];
        for (int k = 0; k < 3; ++k) at.d_loc[k] = p.resting[n][k];
        m_drawBall(m_drawContext, n, at);
      }
  if (device) {
    device->SetRenderState(GFXRS_CULLMODE, cull);
    device->SetRenderState(GFXRS_ALPHABLENDENABLE, blend);
    device->SetRenderState(GFXRS_SRCBLEND, src);
    device->SetRenderState(GFXRS_DESTBLEND, dest);
  }
  return true;
}
