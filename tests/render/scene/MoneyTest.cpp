// The spinning money mesh: quarter turns about z that add up, and the toggle.
#include <gtest/gtest.h>

#include "render/scene/Money.h"

namespace {

TEST(Money, SpinsAboutZByFortyFiveDegreesAUnitAndKeepsTheTurns) {
  Money money(nullptr);
  EXPECT_FALSE(money.m_visible) << "starts hidden";
  money.Spin(2.0f);  // 90 degrees: x turns into y
  EXPECT_NEAR(money.SpinAngle(), 1.5707962f, 1e-6);
  EXPECT_NEAR(money.m_transform.m[0][0], 0.0f, 1e-6);
  EXPECT_NEAR(money.m_transform.m[0][1], 1.0f, 1e-6);
  EXPECT_NEAR(money.m_transform.m[1][0], -1.0f, 1e-6);
  EXPECT_NEAR(money.m_transform.m[2][2], 1.0f, 1e-6);
  money.Spin(2.0f);  // another 90: half a turn in all
  EXPECT_NEAR(money.m_transform.m[0][0], -1.0f, 1e-6);
  EXPECT_NEAR(money.m_transform.m[1][1], -1.0f, 1e-6);
  EXPECT_NEAR(money.Orientation().z, 1.0f, 1e-6);
}

TEST(Money, ToggleShowsAHiddenMoneyAndHidesAShownOne) {
  Money money(nullptr);
  money.ToggleShown();
  EXPECT_TRUE(money.m_visible);
  EXPECT_TRUE(money.Shown());
  money.ToggleShown();
  EXPECT_FALSE(money.m_visible);
  EXPECT_FALSE(money.Shown());
}

}  // namespace
