/*
 * Runs real threads through geThread and checks their names, priorities, exit codes and log
 * messages. ProbeRoutine reports from inside a thread once the test signals it, while SleepForever
 * runs until it is terminated. Results are read after Wait, since before that the thread may still
 * be writing them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <pthread.h>
#include <string>
#include <unistd.h>

#include "engine/thread/geEvent.h"
#include "engine/thread/geThread.h"
#include "tests/support/LogCapture.h"

namespace {

// Shared by the test and its thread: the test fills in thread and creates go before the start, the
// routine writes the rest.
struct Probe {
    geThread* thread = nullptr;
    geEvent go;
    std::atomic<bool> isCurrentInside{false};
    char name[32] = {};
};

// Waits until the test has finished Create, then reports what it sees.
uint32_t ProbeRoutine(void* p)
{
    Probe* probe = static_cast<Probe*>(p);
    // The wait is bounded, so a test that stops early does not leave the thread waiting for good.
    probe->go.Wait(10000);
    probe->isCurrentInside = probe->thread->IsCurrentThread();
    pthread_getname_np(pthread_self(), probe->name, sizeof probe->name);
    return 42;
}

// Never returns by itself, so a thread running it ends only through Terminate.
uint32_t SleepForever(void*)
{
    for (;;)
        usleep(1000);  // a cancellation point
    return 0;
}

// The kernel ends the comm file with a newline, which callers must expect in the result.
std::string ThreadName(uint32_t tid)
{
    return rhtest::ReadWholeFile("/proc/self/task/" + std::to_string(tid) + "/comm");
}

} // namespace

TEST(Thread, RunsNamedAndReportsItsResult)
{
    Probe probe;
    geThread thread;
    probe.thread = &thread;
    // Must come before Create, because the new thread waits on this event at once.
    probe.go.Create("go");
    ASSERT_EQ(thread.Create(2, &probe, &ProbeRoutine, "MouseInputWithALongName"), 0);
    EXPECT_TRUE(thread.IsCreated());
    EXPECT_NE(thread.GetId(), 0u);
    EXPECT_FALSE(thread.IsCurrentThread());
    EXPECT_EQ(thread.GetPriority(), 2);
    probe.go.Set();
    EXPECT_TRUE(thread.Wait());
    EXPECT_TRUE(probe.isCurrentInside);
    EXPECT_STREQ(probe.name, "MouseInputWithA");  // Linux keeps 15 characters
    EXPECT_EQ(thread.GetExitCode(), 42u);
}

TEST(Thread, PrioritiesAndTheirMessages)
{
    rhtest::LogCapture log;
    log.Logger().SetDebugLevel(2);

    geThread bad;
    ASSERT_EQ(bad.Create(7, nullptr, &SleepForever, "bad"), 0);
    EXPECT_EQ(bad.GetPriority(), 2);  // treated as normal
    EXPECT_TRUE(log.Contains("geThread::Create - ERROR - geThread - bad thread prioirty")) << log.Text();
    EXPECT_TRUE(log.Contains("geThread::Create - Process priority = "));
    EXPECT_FALSE(log.Contains("geThread::Create - Thread priority = "));  // normal is not reported

    geThread low;
    ASSERT_EQ(low.Create(1, nullptr, &SleepForever, "low"), 0);
    EXPECT_EQ(low.GetPriority(), 1);
    // Priority 1 is logged as the system value -1, printed as 32-bit hex.
    EXPECT_TRUE(log.Contains("geThread::Create - Thread priority = ffffffff")) << log.Text();

    // Raising needs privileges: either it worked or the failure is logged.
    geThread high;
    ASSERT_EQ(high.Create(3, nullptr, &SleepForever, "high"), 0);
    // GetPriority gives the priority in effect, so anything but 3 means that raising it failed.
    if (high.GetPriority() != 3) {
        EXPECT_TRUE(log.Contains("geThread::Create - ERROR - SetThreadPriority failed - ")) << log.Text();
    }

    // Terminate alone does not show that the thread has ended, so Wait comes before the exit code
    // is read. 0xFFFFFFFF marks a terminated thread, as SleepForever returns no value.
    for (geThread* t : {&bad, &low, &high}) {
        t->Terminate();
        EXPECT_TRUE(t->Wait(10000));
        EXPECT_EQ(t->GetExitCode(), 0xFFFFFFFFu);
    }
}

TEST(Thread, CreationFailureIsReportedSoOwnersCanFallBack)
{
    rhtest::LogCapture log;
    geThread thread;
    // A null routine makes creation fail without having to exhaust any system resource.
    EXPECT_EQ(thread.Create(2, nullptr, nullptr, "Worker"), GE_E_FAIL);
    EXPECT_FALSE(thread.IsCreated());
    EXPECT_EQ(thread.GetId(), 0u);
    EXPECT_TRUE(log.Contains("geThread::Create - ERROR - could not create thread Worker")) << log.Text();
    // The calls on a thread that never ran are harmless.
    thread.Terminate();
    EXPECT_TRUE(thread.Wait());
    EXPECT_FALSE(thread.IsCurrentThread());
}

TEST(Thread, NamesAnotherThreadByIdAndOutlivesItsObject)
{
    uint32_t tid = 0;
    {
        geThread thread;
        ASSERT_EQ(thread.Create(2, nullptr, &SleepForever, "first"), 0);
        tid = thread.GetId();
        geSetThreadName(tid, "renamed-by-id-and-cut");
        EXPECT_EQ(ThreadName(tid), "renamed-by-id-a\n");
        // The thread has to be ended here, as destroying the object would leave it running.
        thread.Terminate();
        thread.Wait();
    }
    // A geThread going away while its thread runs leaves the thread alone:
    // the thread keeps running and finishes on its own.
    std::atomic<bool> done{false};
    {
        geThread orphan;
        // The 20 ms sleep lets the object go away before the thread writes done, which is declared
        // outside the block because it must outlive the object.
        ASSERT_EQ(orphan.Create(2, &done, [](void* p) -> uint32_t {
            usleep(20000);
            static_cast<std::atomic<bool>*>(p)->store(true);
            return 0;
        }, "orphan"), 0);
    }
    // Waits at most 1000 x 10 ms, about 10 seconds.
    for (int i = 0; i < 1000 && !done; ++i)
        usleep(10000);
    EXPECT_TRUE(done);
}
