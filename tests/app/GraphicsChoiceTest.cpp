#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "app/GraphicsTestChoice.h"

namespace {

TEST(GraphicsChoice, ThresholdsOfTheMeasurements) {
  struct Case {
    const char* what;
    GraphicsMeasurements m;
    int ms, a;
    GraphicsChoice want;
  } cases[] = {
      {"maximum settings fast enough keep everything", {11.9}, 4, 16, {16, 3, -1, -1, 1, -1}},
      {"a baseline of exactly 50 ms lowers the textures", {12.0, 50.0}, 4, 16, {0, 0, -1, 0, 1, -1}},
      {"above 50 ms background and polygons go", {12.0, 50.1}, 4, 16, {0, 0, 0, -1, 0, -1}},
      {"cheap everything: full anisotropy and anti-aliasing with shadows",
       {40, 10, 12, 13, 15, 20},
       4,
       16,
       {16, 3, -1, -1, 1, 1}},
      {"full anisotropy too costly: half", {40, 10, 12, 16, 15, 20}, 4, 16, {8, 3, -1, -1, 1, 1}},
      {"half anti-aliasing at 16 ms or more leaves full unmeasured: half chosen",
       {40, 10, 12, 13, 17, kNotMeasured},
       4,
       16,
       {16, 2, -1, -1, 1, 0}},
      {"costly anti-aliasing: none", {40, 10, 12, 13, 26, kNotMeasured}, 4, 16, {16, 0, -1, -1, 1, 0}},
      {"no anisotropy on the device: the half average is the baseline",
       {40, 10, kNotMeasured, kNotMeasured, 15, 20},
       1,
       0,
       {0, 0, -1, -1, 1, 1}},
  };
  for (const Case& c : cases) {
    const GraphicsChoice got = ChooseGraphicsSettings(c.m, c.ms, c.a);
    EXPECT_EQ(got.anisotropy, c.want.anisotropy) << c.what;
    EXPECT_EQ(got.fsaa, c.want.fsaa) << c.what;
    EXPECT_EQ(got.background, c.want.background) << c.what;
    EXPECT_EQ(got.highResTextures, c.want.highResTextures) << c.what;
    EXPECT_EQ(got.polyCount, c.want.polyCount) << c.what;
    EXPECT_EQ(got.shadows, c.want.shadows) << c.what;
  }
}

// A machine whose frames at each setting take their time with a jitter of up
// to a third (frame i of every measurement alike).
struct Machine {
  std::map<std::pair<int, int>, double> ms;  // (anisotropy, multisample index) -> frame time
  int frames = 0;
  double Frame(int aniso, int fsaa, int i) const {
    return ms.at({aniso, fsaa}) * (1.0 + 0.33 * std::sin(1.7 * i + aniso + 3 * fsaa));
  }
  // Every measurement over its 30 frames, as the test drew them before.
  GraphicsMeasure Full() {
    return [this](int aniso, int fsaa, const char*, double) {
      double sum = 0;
      for (int i = 0; i < 30; ++i) sum += Frame(aniso, fsaa, i);
      frames += 30;
      return sum / 30.0;
    };
  }
  GraphicsMeasure Stopping() {
    return [this](int aniso, int fsaa, const char*, double decidedAbove) {
      int n = 0;
      double sum = 0;
      while (!GraphicsMeasurementDone(n, sum, decidedAbove)) sum += Frame(aniso, fsaa, n++);
      frames += n;
      return sum / n;
    };
  }
};

bool Same(const GraphicsChoice& x, const GraphicsChoice& y) {
  return x.anisotropy == y.anisotropy && x.fsaa == y.fsaa && x.background == y.background &&
         x.highResTextures == y.highResTextures && x.polyCount == y.polyCount && x.shadows == y.shadows;
}

TEST(GraphicsChoice, StoppingOnceDecidedChoosesAsThirtyFrames) {
  constexpr int m = 5, a = 16;  // multisample index 4 the top, 2 the half; anisotropy 8 the half
  int machines = 0, differ = 0, fewer = 0;
  for (double top : {11.0, 13.0, 400.0})
    for (double base : {8.0, 20.0, 29.0, 31.0, 45.0, 49.0, 51.0, 150.0})
      for (double anisoHalf : {1.0, 5.0, 7.0, 11.0, 13.0, 40.0})
        for (double anisoFull : {1.0, 3.0, 5.0, 40.0})
          for (double fsaaHalf : {1.0, 5.0, 10.0, 14.0, 16.0, 40.0})
            for (double fsaaFull : {5.0, 11.0, 13.0, 40.0}) {
              Machine machine;
              machine.ms = {{{a, m - 1}, top},
                            {{0, 0}, base},
                            {{a / 2, 0}, base + anisoHalf},
                            {{a, 0}, base + anisoHalf + anisoFull},
                            {{0, m / 2}, base + fsaaHalf},
                            {{0, m - 1}, base + fsaaHalf + fsaaFull}};
              const GraphicsChoice want = ChooseGraphicsSettings(MeasureGraphics(machine.Full(), m, a), m, a);
              const int full = machine.frames;
              machine.frames = 0;
              const GraphicsChoice got =
                  ChooseGraphicsSettings(MeasureGraphics(machine.Stopping(), m, a), m, a);
              ++machines;
              differ += Same(want, got) ? 0 : 1;
              fewer += machine.frames < full ? 1 : 0;
              EXPECT_LE(machine.frames, full);
              if (!Same(want, got))
                ADD_FAILURE() << "max " << top << " base " << base << " aniso +" << anisoHalf << " +"
                              << anisoFull << " fsaa +" << fsaaHalf << " +" << fsaaFull << ": anisotropy "
                              << got.anisotropy << " (" << want.anisotropy << "), fsaa " << got.fsaa << " ("
                              << want.fsaa << ")";
              if (differ > 5) return;
            }
  EXPECT_GT(fewer, machines / 3);
}

TEST(GraphicsChoice, ASoftwareRasteriserDrawsAFewFramesOfEach) {
  // Maximum settings at 400 ms a frame and the baseline at 150: one frame
  // decides the first, about eleven the second (1,500 ms past).
  Machine machine;
  machine.ms = {{{16, 3}, 400.0}, {{0, 0}, 150.0}};
  const GraphicsChoice c = ChooseGraphicsSettings(MeasureGraphics(machine.Stopping(), 4, 16), 4, 16);
  EXPECT_EQ(c.background, 0);
  EXPECT_EQ(c.polyCount, 0);
  EXPECT_LE(machine.frames, 16);
  // Past 30 frames a measurement ends whatever its time; the first frame always counts.
  EXPECT_TRUE(GraphicsMeasurementDone(30, 10.0, 50.0));
  EXPECT_FALSE(GraphicsMeasurementDone(29, 1500.0, 50.0));
  EXPECT_TRUE(GraphicsMeasurementDone(29, 1500.1, 50.0));
  EXPECT_FALSE(GraphicsMeasurementDone(0, 0.0, 0.0));
}

}  // namespace
