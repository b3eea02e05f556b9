// Vertical-sync modes as swap intervals on a real context: each mode answers
// the interval really in effect, whether the driver took it or refused it
// (the virtual X server refuses every interval).
#include <SDL2/SDL.h>

#include "platform/gfx/gfxSwapControl.h"
#include "tests/platform/gfx/GfxFixture.h"

namespace {

TEST(GfxSwapControl, ModesMapToIntervals) {
  const int want[4] = {0, 1, 1, 2};
  for (int mode = 0; mode < 4; ++mode) EXPECT_EQ(gfxSwapIntervalOf(mode), want[mode]) << mode;
  EXPECT_EQ(gfxSwapIntervalOf(7), 1);
}

class GfxSwapControlDevice : public GfxFixture {};

TEST_F(GfxSwapControlDevice, EachModeAnswersTheIntervalInEffect) {
  dev->MakeCurrent();
  for (int mode : {0, 1, 2, 3, 0}) {
    const int before = SDL_GL_GetSwapInterval();
    const int got = gfxApplyVSyncMode(mode);
    EXPECT_EQ(got, SDL_GL_GetSwapInterval()) << mode;
    EXPECT_TRUE(got == gfxSwapIntervalOf(mode) || got == 1 || got == before) << mode << " gave " << got;
  }
}

}  // namespace
