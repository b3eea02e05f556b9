// The calibration arithmetic: stored values, accumulation time, fit search and typed distances.
#include <gtest/gtest.h>

#include "ui/frontend/MouseFit.h"

TEST(MouseFit, ValuesFromMickeysAndDistance) {
  struct Case {
    int mickeys;
    double inches;
    int stroke, rotation, slew;
  };
  // With m as mickeys per inch, the rows fit a stroke of 10000/m and a rotation of 20000/m, both
  // held to 1..100, and a slew of 90 less a fifth of the unlimited rotation, never under 30. For m
  // = 1000 that is 10, 20 and 90 - 4 = 86.
  const Case cases[] = {
      {2000, 2.0, 10, 20, 86},    // m = 1000
      {100, 1.0, 100, 100, 50},   // rotation limited from 200, slew from the unlimited 200
      {40000, 1.0, 1, 1, 90},     // both limited up from 0
      {1, 1000.0, 100, 100, 30},  // huge quotients stay in range
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mickeys);
    MouseFitValues v;
    ASSERT_TRUE(ComputeMouseFit(k.mickeys, k.inches, 8, 0, &v));
    EXPECT_EQ(v.stroke, k.stroke);
    EXPECT_EQ(v.rotation, k.rotation);
    EXPECT_EQ(v.slew, k.slew);
  }
  MouseFitValues v;
  EXPECT_FALSE(ComputeMouseFit(0, 1.0, 8, 0, &v));  // no movement measured
  EXPECT_FALSE(ComputeMouseFit(-5, 1.0, 8, 0, &v));
  EXPECT_FALSE(ComputeMouseFit(100, 0.0, 8, 0, &v));
}

TEST(MouseFit, AccumulationTimeAndFitSearch) {
  // The interval is rounded to the nearest whole number, halves going up, and then held to 2..8.
  EXPECT_EQ(MouseAccumTime(1.0), 2);
  EXPECT_EQ(MouseAccumTime(16.0), 8);
  EXPECT_EQ(MouseAccumTime(4.4), 4);
  EXPECT_EQ(MouseAccumTime(4.5), 5);
  EXPECT_EQ(MouseAccumTime(0.0), 2);  // fewer than two reports
  struct Case {
    int comp, accum, fit;
  };
  // At comp 0 a shorter accumulation time needs a larger fit: 8, 5 and 2 give 8, 11 and 16. Comp 2
  // halves the comp 0 result at both times tried.
  const Case cases[] = {{0, 8, 8}, {0, 2, 16}, {2, 8, 4}, {1, 8, 8}, {2, 2, 8}, {0, 5, 11}};
  for (const Case& k : cases) EXPECT_EQ(MouseFitValue(k.comp, k.accum), k.fit) << k.comp << " " << k.accum;
}

TEST(MouseFit, TypedDistances) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  // Leading blanks, a plus sign, an exponent and trailing text are accepted. The number itself
  // must be finite and above zero, so 1e999, which overflows a double, is refused.
  const Case cases[] = {{"1.2", true, 1.2},  {"  0.25", true, 0.25}, {"+3", true, 3.0}, {"2in", true, 2.0},
                        {"1e1", true, 10.0}, {"0", false, 0},        {"-1", false, 0},  {"", false, 0},
                        {"abc", false, 0},   {"inf", false, 0},      {"nan", false, 0}, {"1e999", false, 0},
                        {".", false, 0}};
  for (const Case& k : cases) {
    double v = 0;
    EXPECT_EQ(ParseMouseDistance(k.text, &v), k.ok) << k.text;
    if (k.ok) {
      EXPECT_DOUBLE_EQ(v, k.value) << k.text;
    }
  }
}
