/*
 * Feeds mouse events and raw motion samples into the app's two rings and checks what is taken out
 * again: the order, the refusal when full, the summing and merging, and when raw reports get in at
 * all. The fixture allocates both rings once the base set-up has run, and each test has its own
 * app, so no sample carries over. One test leaves the app aside and runs a small ring of its own
 * between two threads.
 */
#include <atomic>
#include <thread>

#include "app/FrameD3DApp.h"
#include "tests/app/AppFixture.h"

namespace {

class MouseRings : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    app.RawRing().Allocate(kRawRingSize);
    app.EventRing().Allocate(kEventRingSize);
  }
  FrameD3DApp app;
};

MouseRawSample Raw(int32_t dx, uint16_t buttons, uint32_t time = 0) {
  MouseRawSample s;
  s.kind = kMouseRawKind;
  s.dx = dx;
  s.buttons = buttons;
  s.time = time;
  return s;
}

MouseRingEvent Event(uint16_t message, int x = 0) {
  MouseRingEvent e;
  e.message = message;
  e.x = x;
  return e;
}

TEST_F(MouseRings, AFullEventRingDropsTheNewestAndSaysSo) {
  // x carries the index, so the reads below can tell that the refused 9999 pushed nothing out: the
  // first is 0 and the last 1022.
  for (int i = 0; i < 1023; ++i) ASSERT_TRUE(app.PutMouseEventBuffer(Event(WM_MOUSEMOVE, i)));
  log.Logged();
  EXPECT_FALSE(app.PutMouseEventBuffer(Event(WM_LBUTTONDOWN, 9999)));
  EXPECT_NE(log.Logged().find("FrameD3DApp::PutMouseEventBuffer - data overrun"), std::string::npos);
  EXPECT_EQ(app.EventRing().Count(), 1023u);
  MouseRingEvent e;
  ASSERT_TRUE(app.GetMouseEventBuffer(&e));
  EXPECT_EQ(e.x, 0);
  for (int i = 1; i < 1023; ++i) ASSERT_TRUE(app.GetMouseEventBuffer(&e));
  EXPECT_EQ(e.x, 1022);
  EXPECT_FALSE(app.GetMouseEventBuffer(&e));
}

TEST_F(MouseRings, ASumOfRawSamplesEndsAtAButtonTransition) {
  MouseRawSample out;
  EXPECT_FALSE(app.SumMouseRaw(&out));
  app.PutMouseRawBuffer(Raw(3, 0, 10));
  app.PutMouseRawBuffer(Raw(2, 1, 20));
  app.PutMouseRawBuffer(Raw(5, 0, 30));
  // The first 5 is the sum 3 + 2, closed at time 20 by the button going down; the second 5 is the
  // third sample, still in the ring.
  ASSERT_TRUE(app.SumMouseRaw(&out));
  EXPECT_EQ(out.dx, 5);
  EXPECT_EQ(out.buttons, 1);
  EXPECT_EQ(out.time, 20u);
  EXPECT_EQ(out.kind, kMouseRawKind);
  ASSERT_TRUE(app.GetMouseRawBuffer(&out));
  EXPECT_EQ(out.dx, 5);
}

TEST_F(MouseRings, TakingEventsMergesARunOfMoves) {
  app.PutMouseEventBuffer(Event(WM_MOUSEMOVE, 1));
  app.PutMouseEventBuffer(Event(WM_MOUSEMOVE, 2));
  app.PutMouseEventBuffer(Event(WM_LBUTTONDOWN, 3));
  app.PutMouseEventBuffer(Event(WM_MOUSEMOVE, 4));
  MouseRingEvent e;
  // Moves 1 and 2 give way to the button press behind them; the move at 4 comes after it and stays
  // for the next take.
  ASSERT_TRUE(app.TakeMouseEvent(&e));
  EXPECT_EQ(e.message, WM_LBUTTONDOWN);
  EXPECT_EQ(e.x, 3);
  ASSERT_TRUE(app.TakeMouseEvent(&e));
  EXPECT_EQ(e.message, WM_MOUSEMOVE);
  EXPECT_EQ(e.x, 4);
  EXPECT_FALSE(app.TakeMouseEvent(&e));
}

TEST_F(MouseRings, TheRawIntervalIsTheShortestGapStillInTheRing) {
  // An empty ring has no gap, so the large starting value comes back scaled.
  EXPECT_DOUBLE_EQ(app.GetMouseRawInterval(), 9999999999.0 * 1000.0 / 1000000.0);
  for (uint32_t t : {100u, 1100u, 1600u}) app.PutMouseRawBuffer(Raw(1, 0, t));
  // The gaps are 1000 and 500, and 500 * 1000 / 1000000 is 0.5.
  EXPECT_DOUBLE_EQ(app.GetMouseRawInterval(), 0.5);
  EXPECT_EQ(app.RawRing().Count(), 3u);  // nothing taken
}

TEST_F(MouseRings, EmptyingTheRawRingMovesOnlyTheReadIndex) {
  for (int i = 0; i < 5; ++i) app.PutMouseRawBuffer(Raw(i, 0));
  app.GameCursor(false);
  EXPECT_EQ(app.RawRing().WriteIndex(), 5u);
  EXPECT_EQ(app.RawRing().ReadIndex(), 5u);
  MouseRawSample s;
  EXPECT_FALSE(app.GetMouseRawBuffer(&s));
  EXPECT_TRUE(app.PutMouseRawBuffer(Raw(9, 0)));
  ASSERT_TRUE(app.GetMouseRawBuffer(&s));
  EXPECT_EQ(s.dx, 9);
}

TEST_F(MouseRings, OneProducerAndOneConsumerLoseNothingButOverruns) {
  MouseRing<MouseRawSample> ring(64);
  constexpr int kTotal = 200000;
  std::atomic<int> dropped{0};
  std::thread producer([&] {
    for (int i = 1; i <= kTotal; ++i)
      if (!ring.Put(Raw(i, 0))) ++dropped;
  });
  int received = 0, last = 0;
  bool ordered = true;
  MouseRawSample s;
  // Ends at the last value or, if that one was dropped, when received and dropped make up the
  // total.
  for (;;) {
    if (ring.Get(&s)) {
      // Values start at 1 and may skip, but must never repeat or go back.
      ordered = ordered && s.dx > last;
      last = s.dx;
      ++received;
      if (s.dx == kTotal) break;
    } else if (received + dropped.load() >= kTotal && !ring.Get(&s)) {
      break;
    }
  }
  producer.join();
  while (ring.Get(&s)) {
    ordered = ordered && s.dx > last;
    last = s.dx;
    ++received;
  }
  EXPECT_TRUE(ordered);
  EXPECT_EQ(received + dropped.load(), kTotal);
  EXPECT_GT(received, 0);
}

TEST_F(MouseRings, RawReportsAreDroppedUnlessTheGameWantsThem) {
  link.hasFrame = true;
  link.dialogs = true;
  link.tableView = false;
  app.SetActiveFlag(1);
  EXPECT_FALSE(app.OnRawReport(0, 4, 4));  // dropped, and the pointer left where it is
  EXPECT_EQ(app.RawRing().Count(), 0u);
  app.SetRawCapture(true);
  EXPECT_FALSE(app.OnRawReport(1, 4, 4));  // taken for the set-up dialog, not re-centred
  MouseRawSample s;
  ASSERT_TRUE(app.GetMouseRawBuffer(&s));
  EXPECT_EQ(s.kind, kMouseRawKind);
  EXPECT_EQ(s.buttons, 1);
}

}  // namespace
