/*
 * Checks the do-nothing answers of the input base class and the interval statistics of the
 * profiler. Profiler times are passed in by hand as milliseconds, so no real clock is involved.
 * Each profiler is reset at 0 before its first sample, because a sample counts as the gap since
 * the previous time. Results are read from the captured log text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/geInput.h"
#include "engine/input/geProfiler.h"
#include "tests/engine/MediaTestSupport.h"

TEST(InputBase, BaseQueriesAnswerZeroOrFalse)
{
    geInput in;
    EXPECT_EQ(in.SetMode(3), 0);
    EXPECT_EQ(in.GetMode(), 3);
    EXPECT_FALSE(in.IsKeyDown(1));
    EXPECT_FALSE(in.WasKeyPressed(1));
    EXPECT_FALSE(in.IsButtonDown(0));
    EXPECT_FALSE(in.WasButtonPressed(0));
    EXPECT_EQ(in.Query(1, 2), 0);
    // The 7 is a marker: GetAxis must overwrite it with 0, while GetPair with a bad index must
    // leave it alone.
    int32_t r = 7;
    EXPECT_EQ(in.GetAxis(0, &r), 0);
    EXPECT_EQ(r, 0);
    r = 7;
    EXPECT_EQ(in.GetPair(&r, 99, 0), 0);  // out of the table: untouched
    EXPECT_EQ(r, 7);
}

TEST(InputBase, ProfilerReportsAndDumps)
{
    rhtest::LogCapture log;
    geProfiler p("GPF Max Graphics", false, true, 0, 1.0, 0, true);
    p.ResetAt(0);
    EXPECT_FALSE(p.SampleAt(10, false, false));
    EXPECT_FALSE(p.SampleAt(30, false, false));
    // Times 10, 30 and 60 give gaps of 10, 20 and 30, hence average 20 and a total of 0.06
    // seconds.
    EXPECT_TRUE(p.SampleAt(60, true, true));
    EXPECT_TRUE(log.Contains(
        "GPF Max Graphics period   0.06, Samples = 3, Time = 0.060000, Ave =  20.00, Best = 10, Worst = 30,"));
    const std::string text = log.Text();
    const size_t a = text.find("GPF Max Graphics - 30"), b = text.find("GPF Max Graphics - 10");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    EXPECT_LT(a, b);  // dumped from the last sample back
    EXPECT_EQ(p.GetCount(), 0);

    geProfiler s("short", true, false, 0, 1.0, 0, false);
    s.ResetAt(0);
    EXPECT_FALSE(s.SampleAt(400, false, false));
    EXPECT_FALSE(s.SampleAt(800, false, false));
    EXPECT_TRUE(s.SampleAt(1200, false, false));  // the period has elapsed
    EXPECT_TRUE(log.Contains("short period 1.20 - Average = 400.00"));
}

TEST(InputBase, ProfilerSampleStoreFills)
{
    rhtest::LogCapture log;
    geProfiler whenFull("full", false, true, 0, 1.0, 0, true);
    whenFull.ResetAt(0);
    int64_t t = 0;
    // Starting at 1 leaves exactly one free place, so the next sample is the one that fills the
    // store and triggers the report.
    for (int i = 1; i < geProfiler::kMaxSamples; ++i)
        ASSERT_FALSE(whenFull.SampleAt(++t, false, false));
    EXPECT_TRUE(whenFull.SampleAt(++t, false, false));  // the 65,536th
    EXPECT_TRUE(log.Contains("full period  65.54, Samples = 65536,"));

    geProfiler plain("plain", false, true, 0, 1.0, 0, false);
    plain.ResetAt(0);
    t = 0;
    for (int i = 0; i < geProfiler::kMaxSamples; ++i)
        ASSERT_FALSE(plain.SampleAt(++t, false, false));
    EXPECT_FALSE(plain.SampleAt(++t, false, false));
    EXPECT_TRUE(log.Contains("***** OUT OF SAMPLES FOR plain - RESETTING ******"));
    EXPECT_EQ(plain.GetCount(), 0);
    EXPECT_EQ(plain.GetBest(), 9999999);
}
