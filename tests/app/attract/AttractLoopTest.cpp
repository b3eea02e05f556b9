#include "app/attract/AttractLoop.h"
#include "app/keys/Input.h"
#include "engine/math/geAnimPath.h"
#include "render/camera/Camera.h"
#include "tests/app/GameFixture.h"

namespace {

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

class AttractCamera : public Attract {
 protected:
  void SetUp() override {
    Attract::SetUp();
    g_Camera = &camera;
  }
  void TearDown() override {
    AttractFreePath();
    g_Camera = nullptr;
    Attract::TearDown();
  }
  Camera camera;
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

// A camera flight keeps its entry on past the entry's duration; the eye follows
// the path's keys and the next entry loads once the flight has landed.
TEST_F(AttractCamera, AFlightHoldsItsEntryUntilItLands) {
  AttractStep(0, false);
  AttractStep(0, false);  // entry 0 loaded at 100 s
  ASSERT_EQ(AttractGetEntryIndex(), 0);
  const geAnimPathPosKey positions[2] = {{{0, 0, 50}, {10, 0, 0}, {10, 0, 0}, 15.0f},
                                         {{30, 0, 50}, {10, 0, 0}, {10, 0, 0}, 0.0f}};
  const geAnimPathRotKey rotations[2] = {{{1, 0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 15.0f},
                                         {{1, 0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0.0f}};
  AttractBuildPath(0, positions, rotations, 2, 15.0);
  ASSERT_TRUE(AttractPathRunning());
  EXPECT_NEAR(camera.GetView().eye[0], 0.0, 1e-4);

  g_now = 111.0;  // past the entry's 10 s, inside the 15 s flight
  AttractStep(0, false);
  EXPECT_EQ(AttractGetEntryIndex(), 0);
  EXPECT_EQ(AttractGetState(), ATTRACT_RUN_ENTRY);
  const double mid = camera.GetView().eye[0];
  EXPECT_GT(mid, 10.0);
  EXPECT_LT(mid, 30.0);

  g_now = 115.5;  // landed
  AttractStep(0, false);
  EXPECT_NEAR(camera.GetView().eye[0], 30.0, 1e-3);
  EXPECT_NEAR(camera.GetView().eye[2], 50.0, 1e-3);
  EXPECT_FALSE(AttractPathRunning());
  AttractStep(0, false);
  EXPECT_EQ(AttractGetEntryIndex(), 1);

  // No keys: no flight, and the entry ends on its own duration.
  AttractBuildPath(1, positions, rotations, 0, 15.0);
  EXPECT_FALSE(AttractPathRunning());
  g_now += AttractGetEntry(1).duration + 0.01;
  AttractStep(0, false);
  AttractStep(0, false);
  EXPECT_EQ(AttractGetEntryIndex(), 2);
}
