// One tracking preview drawn through the engine's display lists over a black
// frame: the cue ball's ribbon shows where its path projects, nothing beside it.
#include <cstring>
#include <memory>

#include "match/draw/TrackingLinesDraw.h"
#include "match/links/CueLink.h"
#include "platform/gfx/gfxMath.h"
#include "tests/engine/DisplayFixture.h"
#include "tests/match/FlowTestSupport.h"

namespace {

class TrackingRibbonOnCloth : public DisplayFixture {};

TEST_F(TrackingRibbonOnCloth, TheCueBallsRibbonShowsOnItsPathAndNotBesideIt) {
  flowtest::LoadTable("HardTimes");
  auto w = std::make_unique<flowtest::MatchWorld>();
  w->StartMatch(GT_NINE_BALL, 1);
  w->game->h_Shooter = 0;
  w->game->h_Flags = 0;
  for (BallDisplayState& b : g_BallStates) b.d_status = BALL_OFF_TABLE;
  flowtest::PlaceBall(0, 0.0, -20.0);
  flowtest::PlaceBall(9, 0.5, 10.0);
  flowtest::SetStroke(0.0, 1.0, 60.0);
  w->control->strokeSpeed = 60.0;
  links::Cues().ShowStick(true);
  SetTrackingLines(true);
  SetTrackCueBallOnly(true);

  gfxDevice* device = display->GetDevice();
  // Drawing frame: table x, table z, height. A camera above the table's middle.
  gfxMatrix view, proj;
  const gfxVector3 eye{0.0f, 0.0f, 15.0f}, at{0.0f, 0.0f, 0.0f}, up{0.0f, 1.0f, 0.0f};
  gfxMatrixLookAtLH(&view, &eye, &at, &up);
  gfxMatrixPerspectiveFovLH(&proj, 0.8f, (float)kW / kH, 1.0f, 500.0f);
  device->SetTransform(GFXTS_VIEW, &view);
  device->SetTransform(GFXTS_PROJECTION, &proj);
  device->SetRenderState(GFXRS_ZENABLE, 0);
  device->SetRenderState(GFXRS_LIGHTING, 0);
  device->SetRenderState(GFXRS_CULLMODE, GFXCULL_CCW);

  TrackingLinesDraw aid(display);
  ASSERT_TRUE(aid.Draw(TRACK_RIBBONS, false));
  EXPECT_GT(aid.Paths().count, 0);
  // The culling the ribbons switched off is back.
  uint32_t cull = 0;
  device->GetRenderState(GFXRS_CULLMODE, &cull);
  EXPECT_EQ(cull, uint32_t(GFXCULL_CCW));

  const auto px = Back();
  gfxViewport viewport;
  device->GetViewport(&viewport);
  auto pixel = [&](float x, float y, float z) {
    const gfxVector3 p{x, y, z};
    gfxVector3 s;
    gfxVec3Project(&s, &p, &viewport, &proj, &view, nullptr);
    const int sx = (int)std::lround(s.x), sy = (int)std::lround(s.y);
    EXPECT_TRUE(sx >= 0 && sx < kW && sy >= 0 && sy < kH) << sx << ", " << sy;
    return At(px, std::clamp(sx, 0, kW - 1), std::clamp(sy, 0, kH - 1));
  };
  // On the path (the cue ball runs up the table along x = 0 near the bed):
  // the white ribbon blended at alpha 0x90 over black.
  const uint32_t on = pixel(0.0f, 0.0f, -1.0f);
  for (int shift : {0, 8, 16}) {
    EXPECT_GT(Channel(on, shift), 0x60) << std::hex << on;
    EXPECT_LT(Channel(on, shift), 0xC0) << std::hex << on;
  }
  // Beside it, nothing.
  const uint32_t beside = pixel(2.5f, 0.0f, -1.0f);
  EXPECT_EQ(beside & 0xFFFFFF, 0u) << std::hex << beside;
  SavePng("tracking_ribbon.png", px, kW, kH);

  aid.FreeTrackingList();
  SetTrackingLines(false);
  SetTrackCueBallOnly(false);
  links::Cues().ShowStick(false);
}

}  // namespace
