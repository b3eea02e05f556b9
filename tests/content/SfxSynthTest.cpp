// The synthesised sounds measured: level, clipping, length and where their
// energy lies; a few of them and one music loop are kept in test-output/.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "content/tools/sfxsynth/MusicSynth.h"
#include "content/tools/sfxsynth/SfxSynth.h"
#include "tests/support/TestSupport.h"

using sfxsynth::Effect;
using sfxsynth::Kind;

namespace {

// Fraction of the energy above cut (Hz), through a fourth-order Butterworth
// high-pass (two biquads).
double EnergyAbove(const std::vector<float>& x, double cut, int rate = sfxsynth::kRate) {
  const double w = 2.0 * M_PI * cut / rate;
  // The Q values of the two sections. A section's gain at the cut equals its Q, and 0.5412 *
  // 1.3066 is about 0.7071, so half the energy passes there.
  const double qs[] = {0.5412, 1.3066};
  // Filtered in place: the second section works on the output of the first.
  std::vector<double> y(x.begin(), x.end());
  for (double q : qs) {
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    const double b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = b0, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    // The state starts from silence for each section; carrying it over would leak the first
    // section's tail into the second.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& v : y) {
      const double out = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      // The order matters: x2 takes the old x1 before x1 takes the input, and v is overwritten
      // last because x1 still needs it.
      x2 = x1, x1 = v, y2 = y1, y1 = out, v = out;
    }
  }
  double all = 0, high = 0;
  for (size_t i = 0; i < x.size(); ++i) all += double(x[i]) * x[i], high += y[i] * y[i];
  // Silence, or no samples at all, counts as 0 and avoids dividing zero by zero.
  return all > 0 ? high / all : 0.0;
}

const std::vector<Effect>& Effects() {
  // Synthesised at the first call and shared by the tests of one run; the references Find returns
  // for known names point into this vector.
  static const std::vector<Effect> fx = sfxsynth::SynthesiseEffects();
  return fx;
}

// An unknown name records a failure but returns an effect without samples, so the caller's
// remaining checks still run.
const Effect& Find(const std::string& file) {
  for (const Effect& e : Effects())
    if (e.file == file) return e;
  static const Effect none{};
  ADD_FAILURE() << "no effect " << file;
  return none;
}

// Creates the folder if needed and replaces a file of the same name from an earlier run.
void Keep(const std::string& name, const std::vector<uint8_t>& wav) {
  const std::filesystem::path dir = std::filesystem::path(rhtest::BinaryDir()) / "test-output";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), wav.size());
}

}  // namespace

TEST(SfxSynth, EveryFileUnderItsName) {
  const std::set<std::string> pool = {"6dbmaxRack1t.wav",  "ballsoft.wav",       "ballmed.wav",
                                      "ballhard.wav",      "cuemed.wav",         "railmed.wav",
                                      "miscue.wav",        "6dbmaxJumpHard.wav", "bouncesoft.wav",
                                      "bouncehard.wav",    "pockbouncebig.wav",  "pockbouncemed.wav",
                                      "pocketbackmed.wav", "pocketbackhard.wav", "toprail.wav",
                                      "floor.wav",         "Shotclockbeep.wav",  "Shotclockexpired.wav",
                                      "Impede02.wav",      "Reminder04.wav",     "achieve.wav",
                                      "mesh1.wav",         "mesh2.wav",          "mesh3.wav"};
  const std::set<std::string> ui = {"pm_close.wav", "pm_announce.wav", "system_l2.wav", "system_l3.wav"};
  std::set<std::string> gotPool, gotUi;
  // Whatever is not in PoolSFX is counted as an interface sound, so a wrong set name shows up in
  // gotUi.
  for (const Effect& e : Effects()) (e.set == "PoolSFX" ? gotPool : gotUi).insert(e.file);
  EXPECT_EQ(gotPool, pool);
  EXPECT_EQ(gotUi, ui);
  // The sets hide duplicates; the total of 24 + 4 reveals a file produced twice.
  EXPECT_EQ(Effects().size(), 28u);
}

TEST(SfxSynth, LevelsLengthsAndNoClipping) {
  // Shortest and longest length per kind, in seconds.
  const std::map<Kind, std::pair<double, double>> lengths = {{Kind::Click, {0.05, 0.5}},
                                                             {Kind::Thump, {0.15, 1.0}},
                                                             {Kind::Tone, {0.1, 2.0}},
                                                             {Kind::Rattle, {0.2, 1.0}}};
  for (const Effect& e : Effects()) {
    // Measured after conversion to 16 bits, the form that EncodeWav is given.
    const std::vector<int16_t> pcm = sfxsynth::ToPcm16(e.samples);
    int peak = 0, clipped = 0;
    for (int16_t s : pcm) {
      peak = std::max(peak, std::abs(int(s)));
      clipped += std::abs(int(s)) >= 32767;
    }
    // Decibels relative to full scale: the two bounds allow a peak from about 16,400 to 30,900. A
    // silent effect gives minus infinity and fails the lower one.
    const double db = 20.0 * std::log10(peak / 32768.0);
    EXPECT_GE(db, -6.0) << e.file;
    EXPECT_LE(db, -0.5) << e.file;
    EXPECT_EQ(clipped, 0) << e.file;
    const double seconds = double(pcm.size()) / sfxsynth::kRate;
    // A kind missing from the table makes at() throw, which fails the test.
    EXPECT_GE(seconds, lengths.at(e.kind).first) << e.file;
    EXPECT_LE(seconds, lengths.at(e.kind).second) << e.file;
    // The end fades to nothing, so no click when a buffer stops.
    EXPECT_LT(std::abs(pcm.back()), 40) << e.file;
  }
}

TEST(SfxSynth, ClicksAreBrightThumpsAreLow) {
  for (const char* click : {"ballsoft.wav", "ballmed.wav", "ballhard.wav", "cuemed.wav", "miscue.wav"})
    EXPECT_GT(EnergyAbove(Find(click).samples, 1000), 0.7) << click;
  for (const char* thump : {"railmed.wav", "bouncesoft.wav", "bouncehard.wav", "pockbouncemed.wav",
                            "pockbouncebig.wav", "pocketbackmed.wav", "pocketbackhard.wav", "floor.wav"})
    EXPECT_LT(EnergyAbove(Find(thump).samples, 1000), 0.4) << thump;
  // The floor is the heaviest: most of it below 200 Hz.
  EXPECT_LT(EnergyAbove(Find("floor.wav").samples, 200), 0.5);
  // Harder hits are brighter.
  const double soft = EnergyAbove(Find("ballsoft.wav").samples, 6000);
  const double med = EnergyAbove(Find("ballmed.wav").samples, 6000);
  const double hard = EnergyAbove(Find("ballhard.wav").samples, 6000);
  EXPECT_LT(soft, med);
  EXPECT_LT(med, hard);
  // Tones are clean: a beep keeps nearly all its energy near its pitch.
  EXPECT_LT(EnergyAbove(Find("Shotclockbeep.wav").samples, 4000), 0.02);
  for (const char* name : {"ballhard.wav", "railmed.wav", "floor.wav", "pocketbackhard.wav", "achieve.wav"})
    Keep(name, sfxsynth::EncodeWav(sfxsynth::ToPcm16(Find(name).samples), 1, sfxsynth::kRate));
}

TEST(MusicSynth, RoomLoopsAreShortSeamlessAndBelowFullScale) {
  const std::vector<std::string> names = sfxsynth::RoomMusicNames();
  const std::vector<std::string> expected = {"garage",    "hawgpen",    "pitstop",    "vaderaviviv",
                                             "hardtimes", "beachhouse", "locklomond", "montecarlo"};
  // Compared as a list, so the order counts too; index 0 below is the loop kept as garage.
  EXPECT_EQ(names, expected);
  const sfxsynth::RoomMusic music = sfxsynth::SynthesiseRoomMusic(0);
  // Samples alternate left and right, so a frame is two floats.
  const size_t frames = music.stereo.size() / 2;
  EXPECT_GE(frames, 30u * sfxsynth::kMusicRate);
  EXPECT_LE(frames, 60u * sfxsynth::kMusicRate);
  float peak = 0;
  double step = 0;  // mean step between neighbouring samples
  for (size_t i = 0; i < music.stereo.size(); ++i) {
    peak = std::max(peak, std::fabs(music.stereo[i]));
    // Two back is the previous sample of the same side; one back would compare left with right.
    if (i >= 2) step += std::fabs(music.stereo[i] - music.stereo[i - 2]);
  }
  // The yardstick for the loop point: the jump from the last frame to the first must stay under
  // eight times this mean.
  step /= music.stereo.size();
  EXPECT_LE(peak, 0.71f);
  EXPECT_GT(peak, 0.5f);
  // Across the loop point the signal moves no more than it usually does.
  for (int side = 0; side < 2; ++side)
    EXPECT_LT(std::fabs(music.stereo[side] - music.stereo[music.stereo.size() - 2 + side]), 8 * step) << side;
  // Music, not noise: well under half its energy above 4 kHz.
  std::vector<float> left(frames);
  // One side alone, as the interleaved samples would not be a signal at kMusicRate. The rate is
  // passed on because EnergyAbove assumes kRate by default.
  for (size_t i = 0; i < frames; ++i) left[i] = music.stereo[i * 2];
  EXPECT_LT(EnergyAbove(left, 4000, sfxsynth::kMusicRate), 0.2);
  Keep("garage-loop.wav", sfxsynth::EncodeWav(sfxsynth::ToPcm16(music.stereo), 2, sfxsynth::kMusicRate));
}
