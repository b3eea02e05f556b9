// The player's runtime: the string list, the clock on the performance
// counter, events with their polling fallback, named threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>

#include "media/player/rhRuntime.h"
#include "platform/time/PerformanceCounter.h"
#include "tests/support/LogCapture.h"

namespace {

// GetAt returns 0 as long as the index names an element, so the first other result ends the loop.
// Each text gets a comma after it, the last one too, which is why the expected strings end in one.
std::string All(const rhLinkList& list) {
  std::string out;
  char buf[64];
  for (int i = 0; list.GetAt(i, buf, sizeof buf) == 0; ++i) out += std::string(buf) + ",";
  return out;
}

TEST(rhLinkList, InsertsRemovesAndCopiesBounded) {
  rhtest::LogCapture log;
  rhLinkList list;
  list.Add("b");
  list.AddHead("a");
  list.Add("d");
  // Indexes count from 0: the list is a, b, d here, so index 1 is b and the new text lands between
  // b and d.
  list.addafter(1, "c");
  EXPECT_EQ(All(list), "a,b,c,d,");
  list.addafter(3, "e");  // n = count - 1 appends
  EXPECT_EQ(All(list), "a,b,c,d,e,");
  log.Logged();
  list.addafter(5, "x");  // n = count inserts nothing
  EXPECT_NE(log.Logged().find("rhLinkList::addafter - There are less than 5 elements"), std::string::npos);
  EXPECT_EQ(list.Count(), 5);

  // Removal is by the text pointer, not an equal string.
  const char c[] = "c";
  list.del(c);
  EXPECT_NE(log.Logged().find("rhLinkList::del - Element c not Found"), std::string::npos);
  // TextAt hands out the list's own pointer for index 2, the c, and that is what del can match.
  list.del(list.TextAt(2));
  EXPECT_EQ(All(list), "a,b,d,e,");

  // Four bytes hold three characters and the terminator. A text that is cut still counts as a
  // success and gives 0.
  char small[4];
  rhLinkList longer;
  longer.Add("abcdefgh");
  EXPECT_EQ(longer.GetAt(0, small, sizeof small), 0);
  EXPECT_STREQ(small, "abc");
  EXPECT_EQ(longer.GetAt(1, small, sizeof small), -1);
  EXPECT_EQ(longer.RemoveHeadNext(small, sizeof small), -1);  // one node: freed, nothing left
  EXPECT_EQ(longer.Count(), 0);
  EXPECT_EQ(longer.RemoveHeadNext(small, sizeof small), -1);
  // The head a is removed and the text copied out is that of the new head, b, not of the removed
  // element.
  EXPECT_EQ(list.RemoveHeadNext(small, sizeof small), 0);
  EXPECT_STREQ(small, "b");
}

int64_t g_counter = 0;
int64_t FakeCounter() { return g_counter; }

TEST(rhTime, ReadsThePerformanceCounterInMilliseconds) {
  // A clock that was never started reads 0 both ways.
  rhTime idle;
  EXPECT_EQ(idle.Now(), 0);
  EXPECT_EQ(idle.Elapsed(), 0);
  g_counter = 5000000;
  // At 1000000 counts a second, 1000 counts make one millisecond.
  platform::SetPerformanceCounterSource(&FakeCounter, 1000000);
  rhTime clock;
  clock.Start();
  g_counter += 2500;
  // 2500 counts are 2.5 ms; the fraction is cut off, not rounded.
  EXPECT_EQ(clock.Elapsed(), 2);
  // Now is not relative to Start: 5002500 counts give 5002.
  EXPECT_EQ(clock.Now(), 5002);
  // Readings keep the low 32 bits.
  g_counter = (int64_t(1) << 32) * 1000 + 7000;
  // The counter stands at 2^32 + 7 milliseconds, of which the low 32 bits are 7.
  EXPECT_EQ(clock.Now(), 7);
  // The source belongs to no single clock, so the fake one has to be taken away before other tests
  // read the time.
  platform::SetPerformanceCounterSource(nullptr, 0);
}

TEST(rhSyncEvent, ResetsItselfAndPollsWithoutAHandle) {
  rhtest::LogCapture log;
  rhSyncEvent e;
  e.Create("test::Event");
  EXPECT_EQ(e.Wait(0), -1);
  e.Set();
  EXPECT_EQ(e.Wait(100), 0);
  EXPECT_EQ(e.Wait(0), -1);  // automatic reset

  // Without a handle a wait of 120 ms polls the flag twice.
  rhSyncEvent polled;
  // Create gives the event the name that the log lines below contain; Close then takes the handle
  // away.
  polled.Create("test::Polled");
  polled.Close();
  log.Logged();
  EXPECT_EQ(polled.Wait(120), -1);
  EXPECT_NE(log.Logged().find("Hack bad exit for test::Polled"), std::string::npos);
  polled.Set();
  EXPECT_EQ(polled.Wait(120), 0);
  EXPECT_NE(log.Logged().find("Hack good exit for test::Polled"), std::string::npos);
  EXPECT_EQ(polled.Wait(60), -1);  // the flag was cleared
}

std::atomic<int> g_ran{0};
// Counts before it sets the event, so whoever wakes from the event already finds the new count.
uint32_t Body(void* arg) {
  auto* ready = static_cast<rhSyncEvent*>(arg);
  ++g_ran;
  ready->Set();
  return 0;
}

// Reads the name the Linux kernel keeps for a thread of this process. The thread must still be
// running: once it has ended the file cannot be opened and the name comes back empty.
std::string ThreadName(uint32_t id) {
  std::ifstream in("/proc/self/task/" + std::to_string(id) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

// Keeps its thread alive until the event is set, so that name and id can be read meanwhile. The
// limit of 5000 ms ends the thread even if nobody sets it.
uint32_t Hold(void* arg) {
  static_cast<rhSyncEvent*>(arg)->Wait(5000);
  return 0;
}

TEST(rhThread, NamesThreadsAndLogsABadPriority) {
  rhtest::LogCapture log;
  rhSyncEvent ready, release;
  ready.Create("ready");
  release.Create("release");
  rhThread held;
  ASSERT_EQ(rhThread::Create(&held, &Hold, &release, 3, "service_audio_O_and_more"), 0);
  EXPECT_NE(held.GetId(), 0u);
  EXPECT_EQ(ThreadName(held.GetId()), "service_audio_O");  // cut to 15 characters
  EXPECT_FALSE(rhThread::IsCurrent(&held));
  // Has to come before Join, as the thread is still waiting in Hold.
  release.Set();
  EXPECT_TRUE(held.Join(5000));

  g_ran = 0;
  rhThread odd;
  log.Logged();
  // Priority 5 is reported in the log but does not stop the thread from being created and running
  // its body once.
  ASSERT_EQ(rhThread::Create(&odd, &Body, &ready, 5, "odd"), 0);
  EXPECT_EQ(ready.Wait(5000), 0);
  EXPECT_TRUE(odd.Join(5000));
  EXPECT_EQ(g_ran.load(), 1);
  EXPECT_NE(log.Logged().find("rhThread::Create - ERROR - rhThread - bad thread prioirty"),
            std::string::npos);
}

}  // namespace
