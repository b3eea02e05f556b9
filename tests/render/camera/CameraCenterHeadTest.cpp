// "Center Head": the drawn eye moves sideways by the english in the aim and
// shoot states and while adjusting from the aim, nowhere else; and the scene's
// view matrix carries the move along the view's right axis.
#include <gtest/gtest.h>

#include "render/camera/Camera.h"
#include "render/camera/CenterHead.h"
#include "tests/match/ControlTestSupport.h"

namespace {

TEST(CenterHead, TheEyeMovesByTheEnglishOnlyWhileAiming) {
  ctltest::Links links;
  ctltest::Match match;
  match.game->h_Stroke.englishX = 0.3;
  struct Case {
    int state, top;  // top -1: empty stack
    bool shifted;
  } cases[] = {
      {GS_AIM, -1, true},
      {GS_AIM_1, -1, true},
      {GS_AIM_2, -1, true},
      {GS_SHOOT, -1, true},
      {GS_SHOOT_1, -1, true},
      {GS_ENGLISH, GS_AIM_2, true},
      {GS_BUTT_ANGLE, GS_AIM_2, true},
      {GS_CENTER_VIEW, GS_AIM_2, true},
      {GS_ENGLISH, -1, false},
      {GS_ENGLISH, GS_AIM, false},
      {GS_ACTION, -1, false},
      {GS_MOMENTARY_OVERHEAD, -1, false},
  };
  for (const bool on : {false, true}) {
    links.shell.Set(UP_CENTER_HEAD, on ? 1 : 0);
    for (const Case& c : cases) {
      match.stack->Clear();
      if (c.top >= 0) match.stack->Push(c.top);
      match.control->currentState = c.state;
      EXPECT_EQ(CenterHeadEyeShift(), on && c.shifted ? 0.3 : 0.0) << on << " state " << c.state;
    }
  }
}

TEST(CenterHead, TheViewMatrixTakesTheShiftedEyeToTheOrigin) {
  ctltest::Links links;
  Camera camera;
  float plain[4][4], moved[4][4];
  camera.GetSceneViewMatrix(plain);
  camera.GetSceneViewMatrix(moved, 0.5);
  // Right is the first column; moving the eye right moves the world left by as much.
  EXPECT_NEAR(moved[3][0] - plain[3][0], -0.5f, 1e-5);
  EXPECT_NEAR(moved[3][1], plain[3][1], 1e-5);
  EXPECT_NEAR(moved[3][2], plain[3][2], 1e-5);
}

}  // namespace
