// A full break heard through the game's own sound path: the physics engine's
// contact reports of a real 9-Ball break, the collision rules, the due-sound
// queue on the game clock and the software mixer, with the effects the
// content tools synthesise for the program folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/sound/CollisionSounds.h"
#include "app/sound/SoundRoom.h"
#include "content/tools/sfxsynth/SfxSynth.h"
#include "engine/time/geGameClock.h"
#include "physics/bde.h"
#include "platform/sound/SoundBuffer.h"
#include "platform/sound/SoundMixer.h"
#include "tests/app/sound/SoundTestWave.h"
#include "tests/match/FlowTestSupport.h"

namespace {

std::vector<BDEContactReport>* g_reports = nullptr;
void Collect(BDEContactReport* r) {
  if (g_reports != nullptr && r != nullptr) g_reports->push_back(*r);
}

// The contact reports of a full-speed break into the 9-Ball rack, in the
// order the engine generates them.
std::vector<BDEContactReport> RecordBreak() {
  flowtest::MatchWorld world;
  flowtest::LoadTable("HardTimes");
  world.StartMatch(GT_NINE_BALL, 2);
  world.game->RackNewGame(GT_NINE_BALL);
  const double H = g_TableData.tableLength;
  BallDisplayState& cue = g_BallStates[0];
  cue.d_loc[0] = 5.0, cue.d_loc[1] = 0.0, cue.d_loc[2] = -0.5 * H;
  cue.d_status = BALL_AT_REST;
  std::vector<BDEContactReport> reports;
  g_reports = &reports;
  BDEEventSpec spec{};
  spec.ball_mask = -1;
  spec.callback = Collect;
  bde_set_event_spec(0, &spec);
  const int n = world.game->h_BallCount;
  std::vector<BDEBallInit> balls(n);
  for (int i = 0; i < n; ++i) {
    balls[i] = BDEBallInit{};
    balls[i].state = g_BallStates[i].d_status != BALL_OFF_TABLE ? STOPPED : POCKETED;
    for (int k = 0; k < 3; ++k) balls[i].location[k] = g_BallStates[i].d_loc[k];
    for (int k = 0; k < 4; ++k) balls[i].orientation[k] = g_BallStates[i].d_orient[k];
  }
  const double dx = g_BallStates[1].d_loc[0] - cue.d_loc[0], dz = g_BallStates[1].d_loc[2] - cue.d_loc[2];
  BDEStickVelocity stick{};
  stick.velocity = 280.0;
  stick.aim_x = dx / std::hypot(dx, dz);
  stick.aim_z = dz / std::hypot(dx, dz);
  stick.butt_cos = 1.0;
  int32_t rc = bde_gen_first_event(0, n, balls.data(), &stick);
  for (int i = 0; i < 100000 && rc == BDE_OK; ++i) rc = bde_gen_next_events(0);
  g_reports = nullptr;
  EXPECT_EQ(rc, BDE_FINISHED);
  return reports;
}

struct Heard {
  int peak = 0;             // of the mix
  int fullScale = 0;        // samples at full scale
  double loudestVoice = 0;  // the loudest single play: its recording's peak at its attenuation
};

class SoundBreakMix : public rhtest::SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    SoundTerm();  // the room starts the system itself
    for (const sfxsynth::Effect& e : sfxsynth::SynthesiseEffects()) {
      if (e.set != "PoolSFX") continue;
      const std::vector<int16_t> pcm = sfxsynth::ToPcm16(e.samples);
      int peak = 0;
      for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
      peaks.push_back(peak);
      const std::vector<uint8_t> wav = sfxsynth::EncodeWav(pcm, 1, sfxsynth::kRate);
      WriteSound(e.file, std::string(wav.begin(), wav.end()));
    }
    ASSERT_EQ(peaks.size(), static_cast<size_t>(SoundRoom::kEffectCount));
    SoundRoom::SetMusicHooks({[](const char*, bool) {}, [](int) {}, [] { return true; }, [] {}, nullptr});
    room = std::make_unique<SoundRoom>(log.Dir().str().c_str(), 0);
  }
  void TearDown() override { room.reset(); }

  // Plays the break as the game does: each frame of 1/60 s queues the
  // collisions the simulation has reached, runs the queue on the game clock
  // and mixes the frame.
  Heard Play(const std::vector<BDEContactReport>& reports, int effectsVolume) {
    SetEffectsVolume(effectsVolume);
    platform::SoundMixer& mixer = *SoundGetMixer();
    const double start = 1.0, frame = 1.0 / 60.0;
    const uint32_t frames = platform::SoundMixer::kMixRate / 60;
    std::vector<int16_t> out(frames * 2);
    Heard h;
    size_t next = 0;
    for (int f = 0; f < 60 * 6; ++f) {
      const double now = start + f * frame;
      GameClockSetSeconds(now);
      // The animation generates a little ahead of the display.
      for (; next < reports.size() && start + reports[next].time < now + 0.05; ++next)
        PlayCollisionSound(reports[next].material_id, reports[next].speed, start + reports[next].time);
      SoundUpdate(true);
      for (int s = 0; s < SoundRoom::kEffectCount; ++s) {
        SoundObject* o = SoundGetObject(s);
        if (o == nullptr) continue;
        for (auto& b : o->buffers)
          if (b->IsPlaying())
            h.loudestVoice = std::max(h.loudestVoice, peaks[s] * std::pow(10.0, b->GetVolume() / 2000.0));
      }
      mixer.Mix(out.data(), frames);
      for (int16_t s : out) {
        const int a = std::abs(static_cast<int>(s));
        h.peak = std::max(h.peak, a);
        if (a >= 32767) ++h.fullScale;
      }
    }
    for (int s = 0; s < SoundRoom::kEffectCount; ++s)
      if (SoundObject* o = SoundGetObject(s))
        for (auto& b : o->buffers) b->Stop();
    mixer.Mix(out.data(), frames);
    return h;
  }

  std::vector<int> peaks;
  std::unique_ptr<SoundRoom> room;
};

}  // namespace

TEST_F(SoundBreakMix, AFullBreakNeverReachesFullScale) {
  const std::vector<BDEContactReport> reports = RecordBreak();
  int hits = 0;
  for (const BDEContactReport& r : reports) hits += r.material_id == 0 ? 1 : 0;
  ASSERT_GE(hits, 10) << "a full break: the rack sounds at once";
  const double ceiling = platform::SoundMixer::kLimitCeiling;
  // At full effects volume the rack's hits, a dozen within milliseconds, sum
  // to several times full scale; the mix is held at the ceiling instead.
  const Heard full = Play(reports, 100);
  EXPECT_EQ(full.fullScale, 0);
  EXPECT_LE(full.peak, ceiling + 1);
  EXPECT_GE(full.peak, 0.9 * ceiling);
  // Quieter settings leave the limiter idle: the mix is the plain sum of the
  // plays at their attenuations, above the loudest play and below the ceiling,
  // and it follows the setting: from 40 to 10 a hit at volume 100 loses
  // 10.5 dB (x 0.30), a softer one less.
  const Heard quiet = Play(reports, 40);
  EXPECT_EQ(quiet.fullScale, 0);
  EXPECT_GE(quiet.peak, quiet.loudestVoice);
  EXPECT_LT(quiet.peak, 0.95 * ceiling);
  const Heard low = Play(reports, 10);
  EXPECT_GE(low.peak, low.loudestVoice);
  EXPECT_GT(low.peak, 0.25 * quiet.peak);
  EXPECT_LT(low.peak, 0.5 * quiet.peak);
  EXPECT_NEAR(low.loudestVoice / quiet.loudestVoice, std::pow(10.0, -1050.0 / 2000.0), 0.02);
}
