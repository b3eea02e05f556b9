// Sound slots, buffers, volume groups and the due queue, on the mixer alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/sound/SoundObject.h"
#include "app/sound/SoundSystem.h"
#include "engine/time/geGameClock.h"
#include "platform/sound/SoundMixer.h"
#include "tests/app/sound/SoundTestWave.h"
#include "tests/support/TestSupport.h"

using rhtest::Chunk;
using rhtest::ConstantWave;
using rhtest::FmtBody;
using rhtest::Riff;

namespace {

// Tests the sound system below the sound room: loading waves into slots, playing them on buffers,
// the attenuation of the volume groups, and the queue of sounds due later. The fixture loads one
// wave twice, with one buffer and with eight, and sets the game clock to 10.0. A play with time 0
// starts at once, while a later time queues it until a SoundUpdate pass finds it due. Time moves
// only as a test sets the clock, and buffers advance when a test calls Mix, so results do not
// depend on real time. The last test starts the system through SDL's audio drivers instead.
class SoundSystemTest : public rhtest::SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    WriteSound("long.wav", ConstantWave(48000));  // one second
    one = Load("long.wav", 1);
    eight = Load("long.wav", 8);
    GameClockSetSeconds(10.0);
  }
  int one = -1;
  int eight = -1;
};

}  // namespace

TEST_F(SoundSystemTest, SlotsComeFromTheFreeStack) {
  EXPECT_EQ(one, 0);
  EXPECT_EQ(eight, 1);
  ASSERT_NE(SoundGetObject(eight), nullptr);
  EXPECT_EQ(SoundGetObject(eight)->buffers.size(), 8u);
  EXPECT_EQ(SoundGetObject(Load("long.wav", 0))->buffers.size(), 1u);  // at least one buffer
  UnloadSound(0);
  UnloadSound(0);  // twice: the slot goes back once
  EXPECT_EQ(SoundGetObject(0), nullptr);
  EXPECT_EQ(Load("long.wav", 1), 0);
  // Slot 2 went to the load with 0 buffers, so 3 is next. Had the double unload put slot 0 back
  // twice, this load would get 0 again.
  EXPECT_EQ(Load("long.wav", 1), 3);
  SoundTerm();
  EXPECT_EQ(Load("long.wav", 1), 0);  // not ready: nothing loads
  // The 0 returned above is also a valid slot number, so the missing object is what shows that
  // nothing was loaded.
  EXPECT_EQ(SoundGetObject(0), nullptr);
}

TEST_F(SoundSystemTest, EightBuffersCutOffTheOldestAndOneBufferRefuses) {
  for (int i = 0; i < 8; ++i) PlayEffectSound(eight, 100, 0);
  EXPECT_EQ(Playing(eight), 8);
  // Room for 4,800 stereo frames, two samples to a frame.
  std::vector<int16_t> out(2 * 4800);
  SoundGetMixer()->Mix(out.data(), 4800);  // every play 0.1 s in
  PlayEffectSound(eight, 100, 0);          // the ninth: the first buffer again, from its start
  EXPECT_EQ(Playing(eight), 8);
  EXPECT_EQ(SoundGetObject(eight)->last, 0);
  EXPECT_EQ(SoundGetObject(eight)->buffers[0]->GetCurrentPosition(), 0u);
  EXPECT_GT(SoundGetObject(eight)->buffers[1]->GetCurrentPosition(), 0u);
  // Taking over the oldest buffer is normal and logs no failure, unlike the refused play on the
  // single buffer below.
  EXPECT_EQ(log.Logged().find("Sound Play Failed"), std::string::npos);

  PlayEffectSound(one, 100, 0);
  SoundGetMixer()->Mix(out.data(), 4800);
  PlayEffectSound(one, 100, 0);  // still playing: not restarted
  EXPECT_EQ(Playing(one), 1);
  EXPECT_GT(SoundGetObject(one)->buffers[0]->GetCurrentPosition(), 0u);
  EXPECT_NE(log.Logged().find("Sound Play Failed"), std::string::npos);
}

TEST_F(SoundSystemTest, AttenuationOfTheGroups) {
  // At factor 1, volume 0 to 100 runs from -3500 to 0 for effects and from -2500 to 0 for
  // interface sounds, in hundredths of a decibel. The last row settles the rounding: 33 x 0.7 =
  // 23.1, and 23.1 x 35 - 3500 = -2691.5 is expected as -2692.
  struct Case {
    int volume;
    float factor;
    int effect;
    int interface;
  } cases[] = {{100, 1.0f, 0, 0},
               {0, 1.0f, -3500, -2500},
               {50, 1.0f, -1750, -1250},
               {50, 0.5f, -2625, -1875},
               {33, 0.7f, -2692, -1923}};
  for (const Case& c : cases) {
    EXPECT_EQ(EffectAttenuation(c.volume, c.factor), c.effect) << c.volume << " " << c.factor;
    EXPECT_EQ(InterfaceAttenuation(c.volume, c.factor), c.interface) << c.volume << " " << c.factor;
  }
  SetEffectsVolume(50);
  // The sound's own volume and the group's setting multiply: 50 percent of 50 leaves 25, and 25 x
  // 35 - 3500 = -2625.
  PlayEffectSound(eight, 50, 0);
  EXPECT_EQ(SoundGetObject(eight)->buffers[0]->GetVolume(), -2625);
  PlayChatSound(one, 100, 0);
  EXPECT_EQ(SoundGetObject(one)->buffers[0]->GetVolume(), 0);
}

TEST_F(SoundSystemTest, EffectsVolumeZeroSilencesOnlyEffects) {
  SetEffectsVolume(0);
  PlayEffectSound(eight, 100, 0);
  // With the group at 0, a play for later is not even queued, so turning the volume up afterwards
  // could not bring it back.
  PlayEffectSound(eight, 100, 10.5);
  EXPECT_EQ(Playing(eight), 0);
  EXPECT_EQ(SoundQueuedCount(), 0);
  PlayInterfaceSound(one, 100, 0);
  EXPECT_EQ(Playing(one), 1);
  // Chat has a volume of its own; the interface sound above played although effects were at 0.
  SetChatVolume(0);
  PlayChatSound(eight, 100, 0);
  EXPECT_EQ(Playing(eight), 0);
}

TEST_F(SoundSystemTest, EmptySlotLogsAndPlaysNothing) {
  // Playing a slot without an object, even a negative number, must return quietly after a line in
  // the log.
  PlayEffectSound(77, 100, 0);
  PlayEffectSound(-3, 100, 0);
  PlayEffectSound(500, 100, 0);
  EXPECT_NE(log.Logged().find("DSP sound NULL"), std::string::npos);
}

TEST_F(SoundSystemTest, DueSoundsPlayWhenTheGameClockReachesThem) {
  PlayEffectSound(eight, 100, 10.5);
  EXPECT_EQ(Playing(eight), 0);
  EXPECT_EQ(SoundQueuedCount(), 1);
  GameClockSetSeconds(10.49);
  SoundUpdate(true);
  EXPECT_EQ(Playing(eight), 0);
  // A sound is due at exactly its own time, not just after it: 10.49 leaves it queued and 10.5
  // starts it.
  GameClockSetSeconds(10.5);
  SoundUpdate(true);
  EXPECT_EQ(Playing(eight), 1);
  EXPECT_EQ(SoundQueuedCount(), 0);
}

TEST_F(SoundSystemTest, CancelDropsOnlyItsCategory) {
  PlayEffectSound(eight, 100, 10.5);
  PlayInterfaceSound(one, 100, 10.5);
  // The cancel takes effect in the next pass, which drops the waiting effect and still plays the
  // interface sound due at the same moment.
  StopEffectSounds();
  GameClockSetSeconds(11.0);
  SoundUpdate(true);
  EXPECT_EQ(Playing(eight), 0);
  EXPECT_EQ(Playing(one), 1);
  // The mask is cleared after the pass: later effects play again.
  PlayEffectSound(eight, 100, 11.5);
  GameClockSetSeconds(12.0);
  SoundUpdate(true);
  EXPECT_EQ(Playing(eight), 1);
  PlayInterfaceSound(eight, 100, 12.5);
  CancelInterfaceSounds();
  GameClockSetSeconds(13.0);
  SoundUpdate(true);
  // The one buffer is the effect started at 12.0, which has not been mixed since. Had the
  // cancelled interface play gone ahead, there would be two.
  EXPECT_EQ(Playing(eight), 1);
  EXPECT_EQ(SoundQueuedCount(), 0);
}

TEST_F(SoundSystemTest, InactiveAndMutedPassesDropDueSoundsAndKeepLaterOnes) {
  PlayEffectSound(eight, 100, 10.5);
  PlayEffectSound(eight, 100, 20.0);
  GameClockSetSeconds(11.0);
  // An inactive pass throws away what is due instead of saving it up, so sounds do not all burst
  // out when the application returns. The play for 20.0 is not due yet and stays.
  SoundUpdate(false);
  EXPECT_EQ(Playing(eight), 0);
  EXPECT_EQ(SoundQueuedCount(), 1);
  EXPECT_FALSE(GetEffectsMuted());  // restored after the pass

  SetEffectsMuted(true);
  PlayEffectSound(eight, 100, 0);  // at once: skipped while muted
  EXPECT_EQ(Playing(eight), 0);
  PlayInterfaceSound(one, 100, 0);  // interface sounds are not
  EXPECT_EQ(Playing(one), 1);
  GameClockSetSeconds(20.0);
  // This sound was queued before the mute, but mute is tested when it falls due, so the pass
  // removes it unheard.
  SoundUpdate(true);
  EXPECT_EQ(Playing(eight), 0);
  EXPECT_EQ(SoundQueuedCount(), 0);
}

TEST_F(SoundSystemTest, QueueHolds128) {
  // The times run from 11.0 to 11.128 in steps of a millisecond. The 129th play finds the queue
  // full and is dropped.
  for (int i = 0; i < 129; ++i) PlayEffectSound(eight, 100, 11.0 + i * 0.001);
  EXPECT_EQ(SoundQueuedCount(), 128);
  GameClockSetSeconds(11.2);
  SoundUpdate(true);
  EXPECT_EQ(SoundQueuedCount(), 0);
  // All 128 plays fall due in a single pass and share eight buffers, later ones taking over the
  // oldest, so eight are left playing.
  EXPECT_EQ(Playing(eight), 8);
}

TEST_F(SoundSystemTest, UnloadingASlotForgetsItsQueuedPlays) {
  PlayEffectSound(eight, 100, 10.5);
  UnloadSound(eight);
  EXPECT_EQ(SoundQueuedCount(), 0);
  GameClockSetSeconds(11.0);
  SoundUpdate(true);  // nothing left to touch the freed object
}

TEST_F(SoundSystemTest, VolumeAboveZeroStartsAStoppedSystem) {
  SoundTerm();
  SetEffectsVolume(0);
  // Raising a group's volume is enough to bring the system up again, with no call to SoundInit
  // here.
  SetEffectsVolume(40);
  EXPECT_TRUE(SoundIsReady());
}

TEST_F(SoundSystemTest, DamagedWavesLeaveTheSlotEmpty) {
  const std::string fmt = Chunk("fmt ", FmtBody(1, 1, 22050, 16));
  const std::string data = Chunk("data", std::string(400, '\x10'));
  std::string truncated = Riff(fmt + data);
  // The data chunk still announces 400 bytes, but 300 are left in the file.
  truncated.resize(truncated.size() - 100);
  std::string shortRiff = Riff(fmt + data);
  // The size counts from byte 8, so reading ends at byte 28, while the format body starts at byte
  // 20.
  shortRiff[4] = 20;  // the RIFF size ends inside the format chunk
  shortRiff[5] = shortRiff[6] = shortRiff[7] = 0;
  std::string hugeChunk = Riff(fmt + data);
  // The size field starts 404 bytes before the end, four bytes of size and 400 of data. Offset 3
  // is its highest byte, so the size becomes 0x7F000190.
  hugeChunk[hugeChunk.size() - 404 + 3] = '\x7F';  // data size near 2 GB
  struct Case {
    const char* name;
    std::string image;
  } cases[] = {
      {"empty.wav", ""},
      {"notriff.wav", "RIFX" + Riff(fmt + data).substr(4)},
      {"truncated.wav", truncated},
      {"shortriff.wav", shortRiff},
      {"hugechunk.wav", hugeChunk},
      {"smallfmt.wav", Riff(Chunk("fmt ", FmtBody(1, 1, 22050, 16).substr(0, 12)) + data)},
      {"nodata.wav", Riff(fmt)},
      {"nofmt.wav", Riff(data)},
      {"adpcm.wav", Riff(Chunk("fmt ", FmtBody(2, 1, 22050, 4)) + data)},
      {"surround.wav", Riff(Chunk("fmt ", FmtBody(1, 6, 48000, 16)) + data)},
      {"float.wav", Riff(Chunk("fmt ", FmtBody(3, 2, 48000, 32)) + data)},
  };
  for (const Case& c : cases) {
    WriteSound(c.name, c.image);
    const int slot = Load(c.name, 4);
    EXPECT_EQ(SoundGetObject(slot), nullptr) << c.name;
    // Read once into a string because reading empties the log; a second read for the next check
    // would find nothing.
    const std::string logged = log.Logged();
    EXPECT_NE(logged.find("Error could not open sound file"), std::string::npos) << c.name;
    EXPECT_NE(logged.find(std::string("Can't load sound ") + c.name), std::string::npos) << c.name;
  }
  // A missing file is only "Can't load sound".
  EXPECT_EQ(SoundGetObject(Load("missing.wav", 1)), nullptr);
  // The loop's reads took away the lines about the damaged files, so what is left comes from the
  // missing one.
  const std::string logged = log.Logged();
  EXPECT_EQ(logged.find("Error could not open"), std::string::npos);
  EXPECT_NE(logged.find("Can't load sound missing.wav"), std::string::npos);
}

TEST_F(SoundSystemTest, WavesWithOddChunksAndOldFormatsLoad) {
  // An odd-sized chunk is padded; an 8-bit stereo 11 kHz file converts.
  const std::string image = Riff(Chunk("LIST", "abc") + Chunk("fmt ", FmtBody(1, 2, 11025, 8)) +
                                 Chunk("data", std::string(101, '\x80')));
  WriteSound("odd.wav", image);
  const int slot = Load("odd.wav", 2);
  ASSERT_NE(SoundGetObject(slot), nullptr);
  EXPECT_EQ(SoundGetObject(slot)->data.size(), 101u);
  // An 8-bit stereo frame takes two bytes, so 101 bytes hold 50 whole frames and the last byte is
  // left out of the buffer.
  EXPECT_EQ(SoundGetObject(slot)->buffers[0]->GetSizeBytes(), 100u);  // whole frames
  EXPECT_EQ(SoundGetObject(slot)->format.samplesPerSec, 11025u);
  // An image longer than its RIFF size is read only to that size.
  platform::SoundWaveFormat format;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  const std::string padded = image + Chunk("data", "zz");
  EXPECT_TRUE(
      ParseWaveImage(reinterpret_cast<const uint8_t*>(padded.data()), padded.size(), format, data, size));
  // The size is that of the first data chunk, 101, and not the 2 bytes of the chunk added past the
  // RIFF size.
  EXPECT_EQ(size, 101u);
}

TEST(SoundDevice, StartsOnTheAudioDeviceOrStaysSilentWithout) {
  rhtest::LogCapture log;
  // Turns off mixing on the caller, so that SoundInit has to open a real audio device through SDL.
  SoundSetMixOnCaller(false);
  rhtest::ScopedEnv env;
  // SDL cannot open a driver by this name, which gives the no-device case on a machine that does
  // have sound.
  env.Set("SDL_AUDIODRIVER", "no-such-driver");
  EXPECT_FALSE(SoundInit());
  EXPECT_NE(log.Logged().find("DirectSoundCreate FAILED"), std::string::npos);
  EXPECT_FALSE(SoundIsReady());
  SoundRecord r{"x.wav", 1, 100, -1, 0};
  EXPECT_EQ(LoadSound(r), 0);
  PlayEffectSound(0, 100, 0);  // not ready: nothing, not even a log line
  EXPECT_EQ(log.Logged().find("DSP sound NULL"), std::string::npos);
  // Nothing was started, so there is nothing to shut down and the call reports false.
  EXPECT_FALSE(SoundTerm());

  // SDL's dummy driver opens without hardware, so the successful start can be tested anywhere.
  env.Set("SDL_AUDIODRIVER", "dummy");
  ASSERT_TRUE(SoundInit());
  // Enabling a second time is harmless: it reports success and adds a line to the log.
  EXPECT_TRUE(DSEnable());
  EXPECT_NE(log.Logged().find("DSEnable, already enabled"), std::string::npos);
  const platform::SoundWaveFormat& primary = SoundGetMixer()->GetPrimaryFormat();
  EXPECT_EQ(primary.samplesPerSec, 22050u);
  EXPECT_EQ(primary.channels, 2);
  EXPECT_EQ(primary.bitsPerSample, 16);
  // Two channels of two bytes make four bytes a frame, so 88,200 bytes a second.
  EXPECT_EQ(primary.avgBytesPerSec, 22050u * 4);
  EXPECT_TRUE(SoundGetMixer()->HasDevice());
  EXPECT_TRUE(SoundTerm());
}
