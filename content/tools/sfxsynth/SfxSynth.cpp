/*
 * Builds short mono effects from sines and seeded noise, with no recordings. The low-level
 * generators add into a buffer their caller has sized, at a start time in seconds, and the recipes
 * layer them, so a sum may pass full scale until Normalise sets its peak. SynthesiseEffects runs
 * the recipes in a fixed order, fades each tail and returns the list. One random generator is
 * passed by reference through the noisy recipes, so the order of calls is part of the sound.
 * ToPcm16 and then EncodeWav turn finished samples into the bytes of a WAV file.
 */
#include "content/tools/sfxsynth/SfxSynth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace sfxsynth {

namespace {

constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

// The length is truncated to whole samples: 0.5 s gives 22050 zeros. It also fixes the length of
// the effect, because the generators stop at the end of the buffer instead of growing it.
Buffer Silence(double seconds) { return Buffer(static_cast<size_t>(seconds * kRate), 0.0f); }

// A struck mode: a damped sinusoid starting at time t0.
void Mode(Buffer& b, double t0, double freq, double amp, double decay, double phase = 0.0) {
  const size_t start = static_cast<size_t>(t0 * kRate);
  // Per-sample factor that brings the envelope to 1/e after `decay` seconds: with 0.03 that takes
  // 1323 samples. Multiplying by it saves an exp() for each sample.
  const double k = std::exp(-1.0 / (decay * kRate));
  double env = amp;
  const double w = 2.0 * kPi * freq / kRate;
  // Stops at 1e-5, about 11.5 decay times for an amplitude of 1, so short modes don't run through
  // the whole buffer. A start past the end adds nothing.
  for (size_t i = start; i < b.size() && env > 1e-5; ++i) {
    b[i] += static_cast<float>(env * std::sin(w * (i - start) + phase));
    env *= k;
  }
}

// A state-variable band-pass over a noise burst: cloth, leather, net.
void NoiseBurst(Buffer& b, std::mt19937& rng, double t0, double length, double centre, double q, double amp,
                double attack = 0.0005) {
  std::normal_distribution<double> n(0.0, 1.0);
  const size_t start = static_cast<size_t>(t0 * kRate);
  const size_t len = static_cast<size_t>(length * kRate);
  // Tuning coefficient of the filter. The cap at kRate / 6, 7350 Hz, keeps it at 1 or below (2 x
  // sin 30 degrees), since this kind of filter turns unstable when the coefficient grows too
  // large. The hardest ball click asks for 8500 Hz and gets 7350.
  const double f = 2.0 * std::sin(kPi * std::min(centre, kRate / 6.0) / kRate);
  double low = 0.0, band = 0.0;
  for (size_t i = 0; i < len && start + i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Linear rise over `attack`, then a decay that reaches e^-5, about 0.7 % of the start, when
    // `length` is up, so the cut there is barely a step.
    const double env = std::min(1.0, t / attack) * std::exp(-5.0 * t / length);
    // The order matters: high uses band and low from the previous sample, then band is updated,
    // then low from the new band. A larger q damps less and gives a narrower, more pitched noise.
    // Each pass draws once from the generator, so a changed length shifts the random numbers of
    // everything synthesised later.
    const double high = n(rng) - low - band / q;
    band += f * high;
    low += f * band;
    b[start + i] += static_cast<float>(amp * env * band);
  }
}

// A low body resonance with a pitch that sinks as it rings (a thud).
void Thud(Buffer& b, double t0, double f0, double f1, double amp, double decay) {
  const size_t start = static_cast<size_t>(t0 * kRate);
  double phase = 0.0;
  for (size_t i = start; i < b.size(); ++i) {
    const double t = static_cast<double>(i - start) / kRate;
    // The 2 ms ramp lets the thud start from zero without a click of its own.
    const double env = std::exp(-t / decay) * std::min(1.0, t / 0.002);
    // The ramp makes env zero at the first sample, so without the t > 0.01 test the loop would end
    // before any sound.
    if (env < 1e-5 && t > 0.01) break;
    // The pitch falls from f0 towards f1 twice as fast as the loudness. For 170 to 110 Hz with a
    // decay of 0.05, it is at about 132 Hz after 25 ms.
    const double f = f1 + (f0 - f1) * std::exp(-t / (decay * 0.5));
    // The phase is summed step by step because the frequency moves; sin(2 pi f t) with a changing
    // f would bend the pitch by the wrong amount.
    phase += 2.0 * kPi * f / kRate;
    b[i] += static_cast<float>(amp * env * std::sin(phase));
  }
}

// Two phenolic balls meeting: a contact pulse whose width sets the bandwidth
// (a hard hit is a shorter, so brighter, pulse) and the ball's modes ringing.
void BallClick(Buffer& b, std::mt19937& rng, double t0, double hardness, double amp) {
  const double modes[] = {2950, 4720, 6180, 7960, 9550, 11800};
  const double decays[] = {0.011, 0.008, 0.0065, 0.005, 0.004, 0.003};
  std::uniform_real_distribution<double> jitter(0.97, 1.03);
  for (int m = 0; m < 6; ++m) {
    // With hardness 1 every factor is 1. With 0.25 the lowest mode keeps 0.66 of its amplitude and
    // the highest only 0.06, which makes a soft hit dull.
    const double bright = std::pow(hardness, 0.3 + 0.35 * m);  // upper modes need a short contact
    // Each mode is detuned by up to 3 %, so repeated clicks differ. The last argument is a start
    // phase near 1 radian: the mode begins at about 0.84 of its amplitude, which gives the hard
    // onset.
    Mode(b, t0, modes[m] * jitter(rng), amp * bright * (1.0 - 0.1 * m), decays[m] * (0.8 + 0.4 * hardness),
         jitter(rng));
  }
  NoiseBurst(b, rng, t0, 0.003, 3500 + 5000 * hardness, 0.8, amp * 0.6 * hardness);
}

// Raised-cosine fades multiplied into the buffer in place: the first and last samples become 0 and
// the middle of a fade is 0.5. A time of 0 skips its loop, so nothing is divided by zero. Where
// both fades overlap, their factors multiply.
void Envelope(Buffer& b, double attack, double release) {
  const size_t a = static_cast<size_t>(attack * kRate);
  const size_t r = static_cast<size_t>(release * kRate);
  for (size_t i = 0; i < a && i < b.size(); ++i)
    b[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / a));
  for (size_t i = 0; i < r && i < b.size(); ++i)
    b[b.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / r));
}

// A clean tone with a few soft partials and a raised-cosine envelope.
void Tone(Buffer& b, double t0, double length, double freq, double amp, double attack = 0.01,
          double release = 0.05) {
  // The note gets a buffer of its own so that its envelope shapes only this note and not what
  // already sounds in b.
  Buffer note = Silence(length);
  const double w = 2.0 * kPi * freq / kRate;
  for (size_t i = 0; i < note.size(); ++i)
    note[i] =
        static_cast<float>(amp * (std::sin(w * i) + 0.18 * std::sin(2 * w * i) + 0.05 * std::sin(3 * w * i)));
  Envelope(note, attack, release);
  const size_t start = static_cast<size_t>(t0 * kRate);
  for (size_t i = 0; i < note.size() && start + i < b.size(); ++i) b[start + i] += note[i];
}

// A bell-like chime: inharmonic partials decaying at their own rates.
void Chime(Buffer& b, double t0, double freq, double amp, double decay) {
  const double ratios[] = {1.0, 2.0, 2.76, 4.07, 5.4};
  const double amps[] = {1.0, 0.45, 0.25, 0.12, 0.06};
  // Higher partials die sooner: a decay of 0.35 s becomes 0.21 s for the second and 0.09 s for the
  // fifth, so the chime starts bright and ends nearly pure.
  for (int p = 0; p < 5; ++p) Mode(b, t0, freq * ratios[p], amp * amps[p], decay / (1.0 + 0.7 * p));
  // Soften the strike.
  const size_t start = static_cast<size_t>(t0 * kRate);
  for (size_t i = 0; i < 220 && start + i < b.size(); ++i) b[start + i] *= static_cast<float>(i / 220.0);
}

// The sound of hitting with the other balls' clicks around it.
Buffer Rack(std::mt19937& rng) {
  Buffer b = Silence(0.9);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  Thud(b, 0.0, 170, 110, 0.5, 0.05);  // the wooden triangle set down on the cloth
  Mode(b, 0.002, 520, 0.25, 0.03);
  double t = 0.03;
  for (int i = 0; i < 14; ++i) {
    BallClick(b, rng, t, 0.35 + 0.3 * u(rng), 0.35 * (1.0 - t));
    // The product of two draws favours short gaps: 15 to 65 ms, 27.5 ms on average. Even with the
    // longest gaps the last click starts at 0.875 s, inside the 0.9 s buffer, and the factor 1.0 -
    // t above stays positive.
    t += 0.015 + 0.05 * u(rng) * u(rng);
  }
  Thud(b, 0.5, 150, 100, 0.25, 0.04);
  return b;
}

// Amplitudes in this and the other recipes only set the balance between layers, since Normalise
// later scales the whole effect to its own peak.
Buffer Cushion(std::mt19937& rng) {
  Buffer b = Silence(0.35);
  Thud(b, 0.0, 140, 85, 1.0, 0.045);  // the rubber cushion giving
  Mode(b, 0.001, 410, 0.35, 0.035);   // the rail's wood
  Mode(b, 0.001, 760, 0.22, 0.022);
  Mode(b, 0.001, 1190, 0.10, 0.012);
  NoiseBurst(b, rng, 0.0, 0.02, 900, 1.2, 0.25);  // cloth
  BallClick(b, rng, 0.0, 0.2, 0.08);
  return b;
}

Buffer BedBounce(std::mt19937& rng, bool hard) {
  Buffer b = Silence(hard ? 0.3 : 0.22);
  Thud(b, 0.0, hard ? 210 : 180, hard ? 120 : 110, 1.0, hard ? 0.04 : 0.03);  // slate under cloth
  NoiseBurst(b, rng, 0.0, 0.015, 700, 1.0, hard ? 0.35 : 0.2);
  BallClick(b, rng, 0.0, hard ? 0.3 : 0.12, hard ? 0.12 : 0.05);
  return b;
}

Buffer PocketBounce(std::mt19937& rng, bool big) {
  Buffer b = Silence(big ? 0.55 : 0.4);
  // The gaps shrink from 110 to 35 ms like those of a ball coming to rest. The smaller version
  // uses the first three knocks, so its buffer can be shorter.
  const double knocks[] = {0.0, 0.11, 0.19, 0.245, 0.28};
  for (int i = 0; i < (big ? 5 : 3); ++i) {
    // Each knock has 0.55 of the one before: 1, 0.55, 0.30, 0.17, 0.09.
    const double a = std::pow(0.55, i);
    Thud(b, knocks[i], 260, 170, a, 0.03);
    Mode(b, knocks[i] + 0.0005, 620, 0.4 * a, 0.025);
    Mode(b, knocks[i] + 0.0005, 1350, 0.15 * a, 0.012);
    BallClick(b, rng, knocks[i], 0.15, 0.06 * a);
  }
  return b;
}

Buffer PocketBack(std::mt19937& rng, bool hard) {
  Buffer b = Silence(hard ? 0.5 : 0.4);
  Thud(b, 0.0, hard ? 150 : 130, 80, 1.0, hard ? 0.06 : 0.045);  // leather and wood behind it
  NoiseBurst(b, rng, 0.002, hard ? 0.25 : 0.18, 1100, 0.7, hard ? 0.35 : 0.25, 0.004);  // leather rattle
  // Four narrower bursts, 45 ms apart and each 0.6 of the last, lie over the long rattle and break
  // it into flaps.
  for (int i = 0; i < 4; ++i) NoiseBurst(b, rng, 0.05 + 0.045 * i, 0.03, 1600, 2.0, 0.12 * std::pow(0.6, i));
  return b;
}

Buffer TopRail(std::mt19937& rng) {
  Buffer b = Silence(0.25);
  Mode(b, 0.0, 690, 0.8, 0.03);  // hard wood
  Mode(b, 0.0, 1230, 0.45, 0.018);
  Mode(b, 0.0, 1980, 0.25, 0.01);
  Thud(b, 0.0, 240, 160, 0.45, 0.025);
  BallClick(b, rng, 0.0, 0.45, 0.25);
  return b;
}

Buffer Floor(std::mt19937& rng) {
  Buffer b = Silence(0.9);
  Thud(b, 0.0, 95, 55, 1.0, 0.11);  // a heavy ball on boards
  Mode(b, 0.0, 180, 0.25, 0.05);
  NoiseBurst(b, rng, 0.0, 0.04, 400, 0.8, 0.25);
  Thud(b, 0.32, 90, 55, 0.35, 0.08);  // the bounce
  Thud(b, 0.52, 90, 55, 0.12, 0.06);
  return b;
}

Buffer Net(std::mt19937& rng, int variant) {
  Buffer b = Silence(0.45);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  Thud(b, 0.0, 120, 75, 0.8, 0.05);  // the ball dropping into the net
  // Variants 0, 1 and 2 give 6, 8 and 10 strands, and the click below moves from 0.12 to 0.15 and
  // 0.18 s.
  const int strands = 6 + 2 * variant;
  for (int i = 0; i < strands; ++i) {
    // Start times crowd towards the beginning and stay below 0.31 s, so the level factor 1.0 - t *
    // 2.0 never drops below 0.38.
    const double t = 0.01 + 0.3 * u(rng) * u(rng);
    NoiseBurst(b, rng, t, 0.02 + 0.02 * u(rng), 1800 + 1500 * u(rng), 3.0, 0.25 * (1.0 - t * 2.0));
  }
  BallClick(b, rng, 0.12 + 0.03 * variant, 0.2, 0.12);  // against a ball already there
  return b;
}

Buffer CueTip(std::mt19937& rng) {
  Buffer b = Silence(0.15);
  // Leather on phenolic: a softer pulse, the ball's lower modes and the cue's wood.
  BallClick(b, rng, 0.0, 0.25, 0.6);
  // Lies well below the lowest mode of BallClick, 2950 Hz, and so gives the stroke a woody body.
  Mode(b, 0.0, 1450, 0.35, 0.012);
  NoiseBurst(b, rng, 0.0, 0.008, 2500, 0.9, 0.3);
  return b;
}

Buffer Miscue(std::mt19937& rng) {
  Buffer b = Silence(0.25);
  NoiseBurst(b, rng, 0.0, 0.07, 3200, 1.5, 0.5, 0.004);  // the tip skidding off
  BallClick(b, rng, 0.0, 0.35, 0.4);
  Mode(b, 0.004, 1800, 0.2, 0.02);
  return b;
}

Buffer Jump(std::mt19937& rng) {
  Buffer b = Silence(0.45);
  BallClick(b, rng, 0.0, 0.6, 0.7);      // the hard stroke
  Thud(b, 0.004, 220, 120, 0.8, 0.035);  // driven into the slate
  Thud(b, 0.24, 200, 120, 0.5, 0.03);    // landing
  BallClick(b, rng, 0.24, 0.15, 0.12);
  return b;
}

}  // namespace

// Scales in place so that the largest absolute sample lands on peakDb: -5 dB gives 0.562 of full
// scale.
void Normalise(std::vector<float>& samples, double peakDb) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  // Silence has no peak to scale by; returning here avoids dividing by zero.
  if (peak <= 0.0f) return;
  const float scale = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
  for (float& s : samples) s *= scale;
}

std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
  std::vector<int16_t> out(samples.size());
  // Rounds to nearest and clips anything beyond full scale instead of letting it wrap to the
  // opposite sign. The range is symmetric, so -32768 is not produced. The bounds are long because
  // std::clamp needs the type that lround returns.
  for (size_t i = 0; i < samples.size(); ++i)
    out[i] = static_cast<int16_t>(std::clamp(std::lround(samples[i] * 32767.0), -32767l, 32767l));
  return out;
}

// Puts a 44-byte header before the samples. Values are written low byte first by shifting, so the
// result does not depend on the machine's byte order. The sizes are 32-bit fields, so the sample
// data must stay below 4 GB.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int channels, int rate) {
  std::vector<uint8_t> w;
  auto put16 = [&](uint32_t v) { w.push_back(v & 0xFF), w.push_back((v >> 8) & 0xFF); };
  auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
  auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
  const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  tag("RIFF");
  // The size counts what follows this field: the 44 header bytes less the first 8, plus the data.
  put32(36 + bytes);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);
  put16(channels);
  put32(rate);
  // Bytes per second: 44100 x 2 channels x 2 bytes is 176400 for the music.
  put32(rate * channels * 2);
  put16(channels * 2);
  put16(16);
  tag("data");
  put32(bytes);
  for (int16_t s : samples) put16(static_cast<uint16_t>(s));
  return w;
}

std::vector<Effect> SynthesiseEffects() {
  // A fixed seed repeats the same effects on each run with the same standard library. A draw added
  // or removed in one recipe changes the noise of all recipes after it.
  std::mt19937 rng(20261215);
  std::vector<Effect> fx;
  // Takes the buffer by value and works on its own copy. The fade comes before Normalise, so the
  // stated peak is that of the final samples.
  auto add = [&](const char* set, const char* file, Kind kind, Buffer b, double peakDb) {
    Envelope(b, 0.0, 0.004);  // no step at the end
    Normalise(b, peakDb);
    fx.push_back({set, file, kind, std::move(b)});
  };
  // Normalise evens out the loudness of these clicks, so hardness only sets their colour and ring;
  // how loud soft, medium and hard are comes from the peaks given below.
  auto click = [&](double hardness) {
    Buffer b = Silence(0.12);
    BallClick(b, rng, 0.0, hardness, 1.0);
    return b;
  };
  add("PoolSFX", "6dbmaxRack1t.wav", Kind::Rattle, Rack(rng), -5.0);
  add("PoolSFX", "ballsoft.wav", Kind::Click, click(0.25), -5.0);
  add("PoolSFX", "ballmed.wav", Kind::Click, click(0.6), -2.5);
  add("PoolSFX", "ballhard.wav", Kind::Click, click(1.0), -1.0);
  add("PoolSFX", "cuemed.wav", Kind::Click, CueTip(rng), -2.0);
  add("PoolSFX", "railmed.wav", Kind::Thump, Cushion(rng), -1.5);
  add("PoolSFX", "miscue.wav", Kind::Click, Miscue(rng), -2.0);
  add("PoolSFX", "6dbmaxJumpHard.wav", Kind::Click, Jump(rng), -4.0);
  add("PoolSFX", "bouncesoft.wav", Kind::Thump, BedBounce(rng, false), -4.0);
  add("PoolSFX", "bouncehard.wav", Kind::Thump, BedBounce(rng, true), -1.5);
  add("PoolSFX", "pockbouncebig.wav", Kind::Thump, PocketBounce(rng, true), -1.5);
  add("PoolSFX", "pockbouncemed.wav", Kind::Thump, PocketBounce(rng, false), -3.0);
  add("PoolSFX", "pocketbackmed.wav", Kind::Thump, PocketBack(rng, false), -3.0);
  add("PoolSFX", "pocketbackhard.wav", Kind::Thump, PocketBack(rng, true), -1.0);
  add("PoolSFX", "toprail.wav", Kind::Thump, TopRail(rng), -2.0);
  add("PoolSFX", "floor.wav", Kind::Thump, Floor(rng), -1.0);

  // Tone and Chime draw no random numbers, so these effects can be changed without altering the
  // nets that follow.
  Buffer beep = Silence(0.18);
  Tone(beep, 0.0, 0.18, 1046.5, 1.0, 0.006, 0.06);
  add("PoolSFX", "Shotclockbeep.wav", Kind::Tone, beep, -3.0);
  Buffer expired = Silence(0.9);
  Tone(expired, 0.0, 0.3, 880.0, 1.0, 0.01, 0.08);
  Tone(expired, 0.3, 0.55, 659.3, 1.0, 0.01, 0.25);
  add("PoolSFX", "Shotclockexpired.wav", Kind::Tone, expired, -2.0);
  Buffer amplify = Silence(0.7);
  Chime(amplify, 0.0, 784.0, 0.6, 0.35);
  Chime(amplify, 0.09, 1174.7, 0.6, 0.4);
  add("PoolSFX", "Impede02.wav", Kind::Tone, amplify, -3.0);
  Buffer reminder = Silence(1.0);
  Chime(reminder, 0.0, 659.3, 0.7, 0.45);
  Chime(reminder, 0.22, 523.3, 0.7, 0.55);
  add("PoolSFX", "Reminder04.wav", Kind::Tone, reminder, -3.0);
  Buffer achieve = Silence(1.6);
  const double arpeggio[] = {523.3, 659.3, 784.0, 1046.5};
  // Notes enter 90 ms apart with decays from 0.5 to 0.95 s, so the last and highest rings longest.
  for (int i = 0; i < 4; ++i) Chime(achieve, 0.09 * i, arpeggio[i], 0.5, 0.5 + 0.15 * i);
  add("PoolSFX", "achieve.wav", Kind::Tone, achieve, -2.0);
  add("PoolSFX", "mesh1.wav", Kind::Rattle, Net(rng, 0), -3.0);
  add("PoolSFX", "mesh2.wav", Kind::Rattle, Net(rng, 1), -3.0);
  add("PoolSFX", "mesh3.wav", Kind::Rattle, Net(rng, 2), -3.0);

  Buffer close = Silence(0.22);
  Tone(close, 0.0, 0.1, 880.0, 1.0, 0.005, 0.04);
  // Starts 10 ms before the first note ends, inside its release, so the two join without a gap. It
  // ends at 0.22 s, exactly the buffer's length.
  Tone(close, 0.09, 0.13, 587.3, 1.0, 0.005, 0.08);
  add("UiSFX", "pm_close.wav", Kind::Tone, close, -4.0);
  Buffer announce = Silence(0.7);
  Chime(announce, 0.0, 880.0, 0.6, 0.3);
  Chime(announce, 0.12, 1318.5, 0.6, 0.35);
  add("UiSFX", "pm_announce.wav", Kind::Tone, announce, -3.0);
  Buffer l2 = Silence(0.45);
  Tone(l2, 0.0, 0.2, 740.0, 1.0, 0.01, 0.08);
  Tone(l2, 0.2, 0.25, 740.0, 1.0, 0.01, 0.12);
  add("UiSFX", "system_l2.wav", Kind::Tone, l2, -3.0);
  Buffer l3 = Silence(0.75);
  Tone(l3, 0.0, 0.22, 988.0, 1.0, 0.01, 0.08);
  Tone(l3, 0.24, 0.22, 784.0, 1.0, 0.01, 0.08);
  Tone(l3, 0.48, 0.27, 988.0, 1.0, 0.01, 0.15);
  add("UiSFX", "system_l3.wav", Kind::Tone, l3, -2.0);
  return fx;
}

}  // namespace sfxsynth
