/*
 * Drives geTimeout with a fake millisecond clock, so entries expire exactly when a test moves
 * g_nowMs. Callbacks append their value to g_called, which shows what ran and in which order,
 * while plain entries come back as the result of Process.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/time/geTimeout.h"
#include "platform/time/PerformanceCounter.h"

namespace {

int64_t g_nowMs = 0;
int64_t FakeMs() { return g_nowMs; }

std::vector<uint32_t> g_called;
// Callbacks receive nothing but a value, so the one that removes an entry finds its geTimeout
// here.
geTimeout* g_active = nullptr;
void Record(uint32_t v) { g_called.push_back(v); }
void RemoveSeven(uint32_t v)
{
    g_called.push_back(v);
    g_active->Remove(7);
}

class Timeout : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_nowMs = 1000;
        g_called.clear();
        // At a frequency of 1000 one counter unit is one millisecond.
        platform::SetPerformanceCounterSource(&FakeMs, 1000);
    }
    void TearDown() override { platform::SetPerformanceCounterSource(nullptr, 0); }
};

} // namespace

TEST_F(Timeout, CallbacksRunWhenDueAndPlainEntriesReturnOneAtATime)
{
    geTimeout t;
    EXPECT_EQ(t.Add(10, nullptr, 111), 1u);
    EXPECT_EQ(t.Add(10, &Record, 5), 2u);
    EXPECT_EQ(t.Add(10, nullptr, 222), 3u);
    EXPECT_EQ(t.Add(50, &Record, 6), 4u);

    g_nowMs += 10;  // due now, not yet strictly before now
    EXPECT_EQ(t.Process(), 0u);
    EXPECT_TRUE(g_called.empty());

    g_nowMs += 1;
    EXPECT_EQ(t.Process(), 111u);  // stops at the first plain entry
    EXPECT_TRUE(g_called.empty());
    EXPECT_EQ(t.Process(), 222u);  // the callback ran on the way
    EXPECT_EQ(g_called, std::vector<uint32_t>{5});
    EXPECT_EQ(t.Process(), 0u);

    // The result is the entry's value, 6, not its id, 4. Passing false leaves out entries with a
    // callback.
    EXPECT_EQ(t.GetFirst(true), 6u);
    EXPECT_EQ(t.GetFirst(false), 0u);
    g_nowMs += 100;
    EXPECT_EQ(t.Process(), 0u);
    EXPECT_EQ(g_called, (std::vector<uint32_t>{5, 6}));
    EXPECT_EQ(t.GetFirst(true), 0u);
}

TEST_F(Timeout, RemoveDeletesEveryEntryOfTheIdEvenFromACallback)
{
    geTimeout t;
    g_active = &t;
    t.Add(5, nullptr, 1);
    EXPECT_EQ(t.Remove(1), 1u);
    EXPECT_EQ(t.Remove(1), 0u);
    EXPECT_EQ(t.GetFirst(true), 0u);

    // Ids 2..6 expire; id 2's callback removes id 7, the entry after it.
    t.Add(0, &RemoveSeven, 20);
    // These are due after 1000 ms and stay pending, so 3 is the first left at the end.
    for (uint32_t v = 3; v <= 6; ++v)
        t.Add(1000, &Record, v);
    EXPECT_EQ(t.Add(0, &Record, 70), 7u);
    t.Add(0, &Record, 80);
    g_nowMs += 1;
    EXPECT_EQ(t.Process(), 0u);
    // 70 is missing because its entry was removed before its turn; 80 behind it still runs.
    EXPECT_EQ(g_called, (std::vector<uint32_t>{20, 80}));
    EXPECT_EQ(t.GetFirst(true), 3u);
    g_active = nullptr;
}
