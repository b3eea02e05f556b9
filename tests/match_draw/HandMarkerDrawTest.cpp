// The hand marker of ball placement drawn over the cloth through the engine's
// display lists, found by pixel readback where its post projects.
#include "engine/display/geDisplayList.h"
#include "match/draw/HandMarkerDraw.h"
#include "platform/gfx/gfxMath.h"
#include "tests/engine/DisplayFixture.h"
#include "tests/match/ControlTestSupport.h"

namespace {

class HandMarkerOnCloth : public DisplayFixture {
 protected:
  ctltest::Links links;
  ctltest::Match match;
};

TEST_F(HandMarkerOnCloth, TheMarkerShowsInItsGreenAtItsProjectedPlace) {
  gfxDevice* device = display->GetDevice();
  // Drawing frame: table x, table z, height. A camera above the head end.
  gfxMatrix view, proj;
  const gfxVector3 eye{0.0f, -45.0f, 50.0f}, at{0.0f, 0.0f, 0.0f}, up{0.0f, 0.0f, 1.0f};
  gfxMatrixLookAtLH(&view, &eye, &at, &up);
  gfxMatrixPerspectiveFovLH(&proj, 0.8f, (float)kW / kH, 1.0f, 500.0f);
  device->SetTransform(GFXTS_VIEW, &view);
  device->SetTransform(GFXTS_PROJECTION, &proj);
  device->SetRenderState(GFXRS_ZENABLE, 0);
  device->SetRenderState(GFXRS_CULLMODE, GFXCULL_NONE);
  device->SetRenderState(GFXRS_LIGHTING, 0);

  // The cloth: the bed at height -1.
  const uint32_t cloth = 0xFF1E5A32;
  display->BeginDisplayLists(nullptr, 0.5f);
  geDisplayList* bed = display->GetDisplayList(GFXPT_TRIANGLELIST, 0x42, 8, nullptr, 0.0f, 0);
  ASSERT_NE(bed, nullptr);
  const float quad[12] = {-25, -45, -1, 25, -45, -1, 25, 45, -1, -25, 45, -1};
  ASSERT_GE(bed->AddPolygon(quad, 4, cloth), 0);
  DisplayListSet* bedSet = display->EndDisplayLists();
  display->DrawDisplayLists(bedSet);

  // The hand over (5, 3) in free practice, where the marker may show.
  match.game->h_PlayerKinds = PK_NONE;
  CameraView v = links.camera.Current();
  v.eye[0] = 5.0;
  v.eye[2] = 3.0;
  links.camera.SetCurrent(v);
  BallControl& hand = *match.balls;
  hand.CenterHandOnView();
  hand.SetHandBoxVisible(true);
  HandMarkerDraw marker(display);
  ScopedLink<HandMarkerLink> handMarkerLink(&marker);
  hand.DrawHandBox();
  EXPECT_FALSE(hand.NeedsMarkerRebuild());
  hand.DrawHandBox();  // drawn again from the kept list

  auto px = Back();
  gfxViewport viewport;
  device->GetViewport(&viewport);
  auto at3 = [&](float x, float y, float z) {
    const gfxVector3 p{x, y, z};
    gfxVector3 s;
    gfxVec3Project(&s, &p, &viewport, &proj, &view, nullptr);
    const int sx = (int)std::lround(s.x), sy = (int)std::lround(s.y);
    const bool inside = sx >= 0 && sx < kW && sy >= 0 && sy < kH;
    EXPECT_TRUE(inside) << "off the frame: " << sx << ", " << sy;
    return inside ? At(px, sx, sy) : 0xffffffffu;
  };
  // The post stands from height 4 to 7 over the hand; the cross lies at 4.
  // The device layer modulates untextured vertex colours by themselves, so the
  // test asks for the marker's pure green, not its exact level.
  auto isMarkerGreen = [](uint32_t c) {
    return Channel(c, 16) == 0 && Channel(c, 0) == 0 && Channel(c, 8) >= 0xd0;
  };
  const uint32_t bedPixel = at3(-8.0f, -5.0f, -1.0f);
  EXPECT_TRUE(isMarkerGreen(at3(5.0f, 3.0f, 5.5f))) << std::hex << at3(5.0f, 3.0f, 5.5f) << " the post";
  EXPECT_TRUE(isMarkerGreen(at3(6.5f, 3.0f, 4.0f))) << std::hex << at3(6.5f, 3.0f, 4.0f) << " the cross";
  EXPECT_FALSE(isMarkerGreen(bedPixel));
  EXPECT_EQ(at3(0.0f, 0.0f, -1.0f), bedPixel) << "the cloth beside it";
  SavePng("hand_marker.png", px, kW, kH);

  // Hidden, nothing is drawn over the cloth.
  display->Clear();
  display->DrawDisplayLists(bedSet);
  hand.HideHandBox();
  hand.DrawHandBox();
  px = Back();
  EXPECT_EQ(at3(5.0f, 3.0f, 5.5f), bedPixel);
  marker.Release();
  display->DeleteDisplayLists(bedSet);
}

}  // namespace
