// Looping buffers in the mixer: the play cursor runs round in the buffer's
// own frames, resampled to the mix, and only while playing.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sound/SoundLoopBuffer.h"
#include "platform/sound/SoundMixer.h"

namespace {

TEST(SoundLoopBuffer, PlaysRoundItsFramesAtItsOwnRate) {
  platform::SoundMixer mixer;
  platform::SoundLoopBuffer loop(1000, platform::SoundMixer::kMixRate / 2);
  std::vector<int16_t> frames(2 * 1000);
  for (int i = 0; i < 1000; ++i)
    frames[size_t(i) * 2] = frames[size_t(i) * 2 + 1] = int16_t(i < 500 ? 1000 : -1000);
  loop.Write(0, frames.data(), 1000);
  ASSERT_TRUE(mixer.AddLoopBuffer(&loop));
  std::vector<int16_t> out(2 * 600);
  mixer.Mix(out.data(), 600);
  EXPECT_EQ(out[0], 0);  // not playing yet
  EXPECT_EQ(loop.PlayPosition(), 0u);
  loop.Play();
  mixer.Mix(out.data(), 600);  // 300 frames of the buffer
  EXPECT_EQ(loop.PlayPosition(), 300u);
  EXPECT_EQ(loop.PlayedFrames(), 300u);
  EXPECT_EQ(out[2 * 100], 1000);
  mixer.Mix(out.data(), 600);
  EXPECT_EQ(out[2 * 500], -1000);  // frame 550
  mixer.Mix(out.data(), 600);
  mixer.Mix(out.data(), 600);  // round past the end
  EXPECT_EQ(loop.PlayPosition(), 200u);
  EXPECT_EQ(out[2 * 300], 1000);  // frame 1,050 is frame 50
  loop.SetGain(0.5f);
  loop.Silence(200, 100);
  mixer.Mix(out.data(), 600);
  EXPECT_EQ(out[2 * 100], 0);
  EXPECT_EQ(out[2 * 500], 500);
  loop.Stop();
  mixer.Mix(out.data(), 600);
  EXPECT_EQ(loop.PlayPosition(), 500u);
  mixer.RemoveLoopBuffer(&loop);
}

}  // namespace
