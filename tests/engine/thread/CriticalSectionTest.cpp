#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/thread/geCriticalSection.h"

TEST(CriticalSection, HolderMayEnterAgainAndOthersWaitUntilFullyLeft) {
    geCriticalSection cs;
    cs.Enter();
    cs.Enter();  // recursive: must not deadlock
    cs.Leave();

    // Still held once: another thread must not get in.
    std::atomic<bool> otherGotIn{false};
    std::thread probe([&] {
        cs.Enter();
        otherGotIn = true;
        cs.Leave();
    });
    // A lock released by the first Leave would let the probe in by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(otherGotIn);
    // The probe can only finish after we leave the last time.
    cs.Leave();
    probe.join();
    EXPECT_TRUE(otherGotIn);
}

TEST(CriticalSection, TryEnterFailsWhileAnotherThreadHolds) {
    platform::PlatformCriticalSection cs;
    cs.Enter();
    bool got = true;
    std::thread t([&] { got = cs.TryEnter(); });
    t.join();
    EXPECT_FALSE(got);
    cs.Leave();
    std::thread t2([&] { got = cs.TryEnter(); if (got) cs.Leave(); });
    t2.join();
    EXPECT_TRUE(got);
}

TEST(CriticalSection, SerialisesUpdatesFromManyThreads) {
    geCriticalSection cs;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            for (int n = 0; n < 20000; ++n) {
                geCriticalSectionLock lock(cs);
                ++counter;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 80000);
}
