#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/thread/geEvent.h"
#include "engine/thread/geThread.h"
#include "platform/thread/PlatformEvent.h"

namespace {
using Clock = std::chrono::steady_clock;
long MsSince(Clock::time_point t)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}
} // namespace

TEST(Event, AutomaticResetReleasesOneWaitPerSignal)
{
    geEvent e;
    EXPECT_EQ(e.Create("wake"), 0);
    EXPECT_STREQ(e.GetName(), "wake");
    EXPECT_EQ(e.Wait(0), -1);  // created not signalled
    e.Set();
    EXPECT_EQ(e.Wait(0), 0);
    EXPECT_EQ(e.Wait(0), -1);  // reset by the first wait

    e.Set();
    EXPECT_EQ(e.Reset(), 0);
    EXPECT_EQ(e.Wait(0), -1);

    // A signal from another thread ends a long wait.
    std::thread setter([&] { e.Set(); });
    EXPECT_EQ(e.Wait(10000), 0);
    setter.join();
}

TEST(Event, NeverCreatedPollsInRoundsOf50ms)
{
    geEvent e;
    auto start = Clock::now();
    EXPECT_EQ(e.Wait(120), -1);  // two rounds
    EXPECT_GE(MsSince(start), 100);
    EXPECT_EQ(e.Reset(), GE_E_FAIL);

    std::thread setter([&] { e.Set(); });
    EXPECT_EQ(e.Wait(10000), 0);
    setter.join();
    EXPECT_EQ(e.Wait(50), -1);  // the flag was cleared by the wait that found it

    // A closed event polls like one never created.
    geEvent c;
    c.Create("closed");
    c.Close();
    c.Set();
    EXPECT_EQ(c.Wait(60), 0);
}

TEST(Event, LongNamesAreCutToTheBuffer)
{
    std::string longName(300, 'n');
    geEvent e;
    e.Create(longName.c_str());
    EXPECT_EQ(std::string(e.GetName()), std::string(geEvent::kNameSize - 1, 'n'));
}

TEST(PlatformEvent, ManualResetStaysSignalledUntilReset)
{
    platform::PlatformEvent e(true, true);
    EXPECT_EQ(e.Wait(0), platform::WaitResult::Signalled);
    EXPECT_EQ(e.Wait(0), platform::WaitResult::Signalled);
    e.Reset();
    EXPECT_EQ(e.Wait(10), platform::WaitResult::Timeout);

    // One Set releases every waiter.
    std::atomic<int> released{0};
    std::thread a([&] { if (e.Wait(10000) == platform::WaitResult::Signalled) ++released; });
    std::thread b([&] { if (e.Wait(10000) == platform::WaitResult::Signalled) ++released; });
    e.Set();
    a.join();
    b.join();
    EXPECT_EQ(released, 2);
}
