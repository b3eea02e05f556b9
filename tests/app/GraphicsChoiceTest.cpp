#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

// A driver that queues up to four frames: a frame's submission costs the
// caller a tenth of its drawing time, which runs behind it; the caller blocks
// while the queue is full and when it waits. The clock is the caller's time.
struct QueuingDevice {
  double now = 0, drawnUntil = 0;
  std::deque<double> queued;  // when each queued frame is drawn
  void Submit(double ms) {
    now += 0.1 * ms;
    while (queued.size() >= 4) Retire();
    drawnUntil = std::max(drawnUntil, now) + ms;
    queued.push_back(drawnUntil);
  }
  void Retire() {
    now = std::max(now, queued.front());
    queued.pop_front();
  }
  void Wait() {
    while (!queued.empty()) Retire();
  }
};

// A machine whose frames at each setting take their time from a sequence
// (frame i of one measurement), drawn by a queuing device.
struct Machine {
  std::function<double(int aniso, int fsaa, int i)> frame;
  int frames = 0;
  // Every measurement over its 30 frames, timed alike (waiting at the same
  // checkpoints).
  GraphicsMeasure Full() {
    return [this](int aniso, int fsaa, const char*, const GraphicsLimits&) {
      QueuingDevice d;
      for (int i = 0; i < kGraphicsTestFrames; ++i) {
        d.Submit(frame(aniso, fsaa, i));
        if (GraphicsCheckpoint(i + 1)) d.Wait();
      }
      frames += kGraphicsTestFrames;
      return d.now / kGraphicsTestFrames;
    };
  }
  // Through the program's loop, stopping once decided.
  GraphicsMeasure Stopping() {
    return [this](int aniso, int fsaa, const char*, const GraphicsLimits& limits) {
      QueuingDevice d;
      int i = 0, n = 0;
      const double average = MeasureGraphicsFrames([&] { d.Submit(frame(aniso, fsaa, i++)); },
                                                   [&] { d.Wait(); }, [&] { return d.now; }, limits, &n);
      frames += n;
      return average;
    };
  }
};

bool Same(const GraphicsChoice& x, const GraphicsChoice& y) {
  return x.anisotropy == y.anisotropy && x.fsaa == y.fsaa && x.background == y.background &&
         x.highResTextures == y.highResTextures && x.polyCount == y.polyCount && x.shadows == y.shadows;
}

std::string Text(const GraphicsChoice& c) {
  return "anisotropy " + std::to_string(c.anisotropy) + ", fsaa " + std::to_string(c.fsaa) + ", background " +
         std::to_string(c.background) + ", textures " + std::to_string(c.highResTextures) + ", polygons " +
         std::to_string(c.polyCount) + ", shadows " + std::to_string(c.shadows);
}

TEST(GraphicsChoice, StoppingOnceDecidedChoosesAsThirtyFrames) {
  // Frames at each setting with a jitter of up to a third (frame i of every
  // measurement alike).
  constexpr int m = 5, a = 16;  // multisample index 4 the top, 2 the half; anisotropy 8 the half
  int machines = 0, differ = 0, fewer = 0;
  for (double top : {11.0, 13.0, 400.0})
    for (double base : {8.0, 20.0, 29.0, 31.0, 45.0, 49.0, 51.0, 150.0})
      for (double anisoHalf : {1.0, 5.0, 7.0, 11.0, 13.0, 40.0})
        for (double anisoFull : {1.0, 3.0, 5.0, 40.0})
          for (double fsaaHalf : {1.0, 5.0, 10.0, 14.0, 16.0, 40.0})
            for (double fsaaFull : {5.0, 11.0, 13.0, 40.0}) {
              // The maximum settings no faster than any other (as on every real device).
              const double slowest =
                  std::max({top, base + anisoHalf + anisoFull, base + fsaaHalf + fsaaFull});
              const std::map<std::pair<int, int>, double> ms = {
                  {{a, m - 1}, slowest},          {{0, 0}, base},
                  {{a / 2, 0}, base + anisoHalf}, {{a, 0}, base + anisoHalf + anisoFull},
                  {{0, m / 2}, base + fsaaHalf},  {{0, m - 1}, base + fsaaHalf + fsaaFull}};
              Machine machine;
              machine.frame = [&](int aniso, int fsaa, int i) {
                return ms.at({aniso, fsaa}) * (1.0 + 0.33 * std::sin(1.7 * i + aniso + 3 * fsaa));
              };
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
                              << anisoFull << " fsaa +" << fsaaHalf << " +" << fsaaFull << ": " << Text(got)
                              << " (all frames: " << Text(want) << ")";
              if (differ > 5) return;
            }
  EXPECT_GT(fewer, machines / 3);
}

TEST(GraphicsChoice, FrameSequencesChooseAsThirtyFrames) {
  // Frame times of the maximum-settings and baseline measurements (anisotropy
  // 16, four multisample types); the other settings cost the baseline plus 2 ms.
  struct Case {
    const char* what;
    std::function<double(int i)> top, base;
    int mostFrames;  // of the early stop, all measurements together
  } cases[] = {
      {"a software rasteriser: one slow frame decides each", [](int) { return 450.0; },
       [](int) { return 150.0; }, 1 + 11},
      {"the baseline between 30 and 50 ms: about half its frames", [](int) { return 450.0; },
       [](int) { return 40.0; }, 1 + 16},
      {"a baseline of 35 ms: decided at the checkpoint after 16 frames", [](int) { return 450.0; },
       [](int) { return 35.0; }, 1 + 20},
      {"a baseline just above 30 ms draws all its frames", [](int) { return 450.0; },
       [](int) { return 31.0; }, 1 + 30},
      {"a baseline below 30 ms draws all its frames: the costs use it", [](int) { return 450.0; },
       [](int) { return 20.0; }, 1 + 30 + 30 * 4},
      {"a hiccup in the first frame of a fast machine", [](int i) { return i == 0 ? 500.0 : 8.0; },
       [](int) { return 6.0; }, 1 + 30 + 30 * 4},
      {"a hiccup in the first frame of a slow one", [](int i) { return i == 0 ? 500.0 : 40.0; },
       [](int i) { return i == 0 ? 200.0 : 40.0; }, 1 + 30},
      {"the load rises by a quarter after ten frames", [](int) { return 450.0; },
       [](int i) { return i < 10 ? 40.0 : 50.0; }, 1 + 30},
      {"the load falls by a quarter after ten frames", [](int) { return 450.0; },
       [](int i) { return i < 10 ? 52.0 : 39.0; }, 1 + 30},
      {"alternating fast and slow frames around 45 ms", [](int) { return 450.0; },
       [](int i) { return i % 2 ? 30.0 : 60.0; }, 1 + 30},
      {"maximum settings just fast enough (the baseline below 12 ms first)", [](int) { return 11.5; },
       [](int) { return 5.0; }, 30 + 30},
      {"maximum settings just too slow", [](int) { return 12.5; }, [](int) { return 5.0; }, 30 + 30 + 30 * 4},
  };
  for (const Case& c : cases) {
    Machine machine;
    machine.frame = [&c](int aniso, int fsaa, int i) {
      if (aniso == 16 && fsaa == 3) return c.top(i);
      return c.base(i) + (aniso || fsaa ? 2.0 : 0.0);
    };
    const GraphicsChoice want = ChooseGraphicsSettings(MeasureGraphics(machine.Full(), 4, 16), 4, 16);
    machine.frames = 0;
    const GraphicsChoice got = ChooseGraphicsSettings(MeasureGraphics(machine.Stopping(), 4, 16), 4, 16);
    EXPECT_TRUE(Same(want, got)) << c.what << ": " << Text(got) << " (all frames: " << Text(want) << ")";
    EXPECT_LE(machine.frames, c.mostFrames) << c.what;
  }
}

// The maximum settings cannot draw faster than none: from a baseline of 12 ms
// up they are never drawn (no shader built for them), and the choice is the
// one their measurement would have led to.
TEST(GraphicsChoice, ABaselineOfTwelveMillisecondsOrMoreLeavesTheMaximumUndrawn) {
  constexpr int m = 4, a = 16;
  for (double base : {5.0, 11.9, 12.0, 20.0, 40.0, 150.0}) {
    std::vector<std::pair<int, int>> drawn;
    const auto measure = [&](int aniso, int fsaa, const char*, const GraphicsLimits&) {
      drawn.push_back({aniso, fsaa});
      return aniso == a && fsaa == m - 1 ? base * 3 : base + (aniso || fsaa ? 2.0 : 0.0);
    };
    const GraphicsMeasurements r = MeasureGraphics(measure, m, a);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front(), std::make_pair(0, 0)) << base << ": the baseline comes first";
    const bool maxDrawn = std::count(drawn.begin(), drawn.end(), std::make_pair(a, m - 1)) > 0;
    EXPECT_EQ(maxDrawn, base < 12.0) << base;
    // What the choice makes of it equals the choice with the maximum measured.
    GraphicsMeasurements withMax = r;
    withMax.maxAverage = base * 3;
    EXPECT_TRUE(Same(ChooseGraphicsSettings(r, m, a), ChooseGraphicsSettings(withMax, m, a))) << base;
  }
}

TEST(GraphicsChoice, TheStopRule) {
  const GraphicsLimits fifty{{50.0}}, exactTo30{{30.0, 50.0}, 30.0};
  auto done = [](int frames, double ms, bool drawn, const GraphicsLimits& l, int earlierFrames = 0,
                 double earlierMs = 0.0) {
    return GraphicsMeasurementDone({frames, ms, drawn, earlierFrames, earlierMs}, l);
  };
  // All frames end it; none drawn never does.
  EXPECT_TRUE(done(30, 10.0, true, fifty));
  EXPECT_FALSE(done(0, 0.0, true, fifty));
  // Certain: the frames so far take longer than 30 at the limit, drawn or only queued.
  EXPECT_FALSE(done(3, 1500.0, false, fifty));
  EXPECT_TRUE(done(3, 1500.1, false, fifty));
  EXPECT_TRUE(done(1, 1500.1, true, fifty));
  // Steady: from four drawn frames, the rest a third faster or slower must not reach a limit.
  EXPECT_FALSE(done(3, 3 * 10.0, true, fifty));
  EXPECT_TRUE(done(4, 4 * 10.0, true, fifty, 2, 2 * 10.0));
  EXPECT_FALSE(done(4, 4 * 10.0, false, fifty, 2, 2 * 10.0));
  // 26 frames at 2/3 or 4/3 of 40 ms after four at 40: 28.4 to 51.6 ms; after eight, 30.2 to 49.8.
  EXPECT_FALSE(done(4, 4 * 40.0, true, exactTo30, 2, 2 * 40.0));
  EXPECT_TRUE(done(8, 8 * 40.0, true, exactTo30, 4, 4 * 40.0));
  // The recent rate counts too: eight frames at 40 on average, the last four at 50.
  EXPECT_FALSE(done(8, 8 * 40.0, true, exactTo30, 4, 4 * 30.0));
  // A value used further stops only when certainly above its exact limit.
  EXPECT_FALSE(done(8, 8 * 10.0, true, exactTo30, 4, 4 * 10.0));
  EXPECT_TRUE(done(8, 8 * 10.0, true, {{30.0, 50.0}}, 4, 4 * 10.0));
  // The device is waited for after frames 1, 2, 4, 8, 16, every fourth after and the last.
  std::string at;
  for (int n = 0; n <= 30; ++n)
    if (GraphicsCheckpoint(n)) at += std::to_string(n) + " ";
  EXPECT_EQ(at, "1 2 4 8 16 20 24 28 30 ");
}

}  // namespace
