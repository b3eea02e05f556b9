/*
 * Steps the attract loop by hand on a clock that moves only when a test moves it. Each test starts
 * from a fresh match and a restarted loop, then checks the results and states of single steps: the
 * intro, the timed playlist and the held replay.
 */
#include "app/attract/AttractLoop.h"
#include "app/keys/Input.h"
#include "tests/app/GameFixture.h"

namespace {

// Global because the clock lambda captures nothing; SetUp puts it back to 100, since the tests
// advance it.
double g_now = 100.0;

class Attract : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    MakeMatch();
    g_now = 100.0;
    AttractSetClock([] { return g_now; });
    AttractRestart();
  }
  void TearDown() override {
    AttractSetClock(nullptr);
    AttractRestart();
    GameFixture::TearDown();
  }
};

TEST_F(Attract, TheIntroEndsOnAnyInput) {
  AttractSetState(ATTRACT_INTRO);
  EXPECT_EQ(AttractStep(0, false), ATTRACT_RUNNING);
  EXPECT_EQ(AttractStep(5, false), ATTRACT_INTRO_SKIPPED);
  EXPECT_EQ(AttractGetState(), ATTRACT_RESET);
  // Untouched it runs three double steps and finishes (the reset clears its counters).
  AttractStep(0, false);
  AttractSetState(ATTRACT_INTRO);
  int result = 0;
  for (int i = 0; i < 6; ++i) result = AttractStep(0, false);
  EXPECT_EQ(result, ATTRACT_FINISHED);
}

TEST_F(Attract, ThePlaylistRunsEachEntryForItsDurationAndWraps) {
  EXPECT_EQ(AttractStep(0, false), ATTRACT_RUNNING);  // reset
  EXPECT_EQ(g_GameStack->currentState, GS_NOOP);
  AttractStep(0, false);  // first entry: loaded and waiting
  EXPECT_EQ(AttractGetState(), ATTRACT_RUN_ENTRY);
  EXPECT_EQ(g_GameStack->currentState, GS_VIEW);
  for (int entry = 0; entry < kAttractEntries; ++entry) {
    EXPECT_EQ(AttractGetEntryIndex(), entry);
    // The extra 0.01 puts the clock clearly past the end of the entry. The first step then ends it
    // and the second loads the next, so after the last one the index is back at 0.
    g_now += AttractGetEntry(entry).duration + 0.01;
    AttractStep(0, false);
    AttractStep(0, false);  // load the next entry
  }
  EXPECT_EQ(AttractGetEntryIndex(), 0);
  EXPECT_TRUE(AttractIsRunning());
  EXPECT_EQ(AttractStep(123, false), ATTRACT_FINISHED);
  EXPECT_FALSE(AttractIsRunning());
}

TEST_F(Attract, AShotTimeOfZeroReplaysAtOnceAndHoldSpeedsItUp) {
  AttractStep(0, false);
  AttractStep(0, false);
  // Entries 0-2 pass; entry 3 has no shot time.
  for (int entry = 0; entry < 3; ++entry) {
    g_now += AttractGetEntry(entry).duration + 0.01;
    AttractStep(0, false);
    AttractStep(0, false);
  }
  ASSERT_EQ(AttractGetEntryIndex(), 3);
  g_now += 0.01;
  // Put back to the view state, so that the replay state checked below can only come from this
  // step.
  g_GameStack->currentState = GS_VIEW;
  AttractStep(0, true);
  EXPECT_EQ(g_GameStack->currentState, GS_REPLAY);
  g_KeyControl->replayStep = -4;
  g_now += AttractGetEntry(3).duration;
  AttractStep(0, true);
  EXPECT_EQ(AttractGetEntryIndex(), 3);  // held on the entry
  EXPECT_EQ(g_KeyControl->replayStep, -1);
}

}  // namespace
