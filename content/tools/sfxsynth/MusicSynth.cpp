/*
 * Composes and renders one seamless stereo background loop per room, entirely by calculation. A
 * table of styles gives tempo, key, chords and instruments; SynthesiseRoomMusic walks it bar by
 * bar, laying down bass, chords, tune and drums through Note and Hit. These all add into one
 * shared Loop whose writes wrap, so sounds that outlast the end ring on over the start. Reverb,
 * then RoomTone, then a final scaling to a fixed peak must follow in that order. One random
 * generator runs through the whole job, so an added or removed draw changes everything generated
 * after it.
 */
#include "content/tools/sfxsynth/MusicSynth.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace sfxsynth {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSr = kMusicRate;

// A loop of stereo samples; writes past the end wrap to the start.
struct Loop {
  // The frame count must not be zero, because Add takes positions modulo the length.
  explicit Loop(size_t frames) : l(frames, 0.0f), r(frames, 0.0f) {}
  void Add(size_t at, double v, double pan) {  // pan -1 left .. 1 right
    const size_t i = at % l.size();
    // Equal-power panning: the squares of the two gains sum to 1, so loudness holds across the
    // field. Pan 0 gives 0.707 on both sides; pan 0.3 gives about 0.59 left and 0.81 right. A pan
    // outside -1 to 1 would put a negative number under one of the roots.
    l[i] += static_cast<float>(v * std::sqrt(0.5 * (1.0 - pan)));
    r[i] += static_cast<float>(v * std::sqrt(0.5 * (1.0 + pan)));
  }
  size_t Frames() const { return l.size(); }
  std::vector<float> l, r;
};

// Equal temperament with note 69 at 440 Hz: twelve steps double the frequency, so 57 gives 220 Hz.
// Fractional notes work too.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

enum class Voice { Pluck, Bass, ElectricPiano, Organ, Piano, Marimba, Flute, Pad, Harp };

// One note of an instrument from time t (seconds) lasting len seconds.
void Note(Loop& loop, std::mt19937& rng, Voice voice, double t, double len, double midi, double amp,
          double pan) {
  const double f = Midi(midi);
  const size_t start = static_cast<size_t>(t * kSr);
  // Phase advance per sample in radians; the voices built on sines multiply it by the sample
  // index.
  const double w = 2.0 * kPi * f / kSr;
  switch (voice) {
    case Voice::Pluck:
    case Voice::Harp: {
      // Karplus-Strong: a noise burst in a delay line, averaged as it circulates.
      const int period = std::max(2, static_cast<int>(kSr / f));
      // The line holds one period of the wave, cut to whole samples, so its length sets the pitch.
      // The floor of 2 keeps a neighbour to average with, however high the note.
      std::vector<double> line(period);
      std::uniform_real_distribution<double> u(-1.0, 1.0);
      double prev = 0.0;
      // Each value is averaged with the one before, which takes the edge off the noise and keeps
      // it within -1 to 1.
      for (double& x : line) x = prev = 0.5 * (prev + u(rng));  // a softer pick
      // Loss per trip round the line, on top of the averaging. The harp loses less and so rings
      // longer.
      const double damp = voice == Voice::Harp ? 0.998 : 0.994;
      const size_t n = static_cast<size_t>((len + (voice == Voice::Harp ? 1.5 : 0.4)) * kSr);
      for (size_t i = 0; i < n; ++i) {
        const size_t k = i % period;
        const double y = line[k];
        // At the last slot the neighbour is slot 0, already rewritten on this round. That is the
        // very sample due to play next, so the averaging runs on without a seam.
        line[k] = damp * 0.5 * (y + line[(k + 1) % period]);
        // Full level for the written length, then a fade with a time constant of 0.08 s, so the
        // string is damped instead of cut off with a click.
        const double rel = i > len * kSr ? std::exp(-(i - len * kSr) / (0.08 * kSr)) : 1.0;
        loop.Add(start + i, amp * y * rel, pan);
      }
      break;
    }
    case Voice::Bass: {
      const size_t n = static_cast<size_t>((len + 0.1) * kSr);
      for (size_t i = 0; i < n; ++i) {
        const double s = i / kSr;
        // Envelope in three factors: a 5 ms ramp against a click, a slow natural decay, and a fast
        // release once the written length has passed. The extra 0.1 s rendered above leaves room
        // for that release. Several other voices use the same shape with their own times.
        const double env =
            std::min(1.0, s / 0.005) * std::exp(-s / 0.9) * (s > len ? std::exp(-(s - len) / 0.03) : 1.0);
        // The second harmonic dies away early, so the note starts bright and settles to a
        // near-plain sine. The tanh below then rounds the peaks and keeps the wave within -1 to 1
        // before the envelope and level apply.
        const double x = std::sin(w * i) + 0.3 * std::sin(2 * w * i) * std::exp(-s / 0.15);
        loop.Add(start + i, amp * env * std::tanh(1.4 * x), pan);
      }
      break;
    }
    case Voice::ElectricPiano: {
      const size_t n = static_cast<size_t>((len + 0.6) * kSr);
      for (size_t i = 0; i < n; ++i) {
        const double s = i / kSr;
        const double env =
            std::min(1.0, s / 0.003) * std::exp(-s / 1.2) * (s > len ? std::exp(-(s - len) / 0.15) : 1.0);
        // Frequency modulation by a sine of the same pitch. The depth falls from 1.6 towards 0,
        // which turns a bright, bell-like attack into a soft tone.
        const double index = 1.6 * std::exp(-s / 0.25);
        // Timed from the start of the loop, not of the note, so the notes of a chord pulse
        // together even when strummed.
        const double tremolo = 1.0 + 0.15 * std::sin(2 * kPi * 4.5 * (t + s));
        loop.Add(start + i, amp * env * tremolo * std::sin(w * i + index * std::sin(w * i)), pan);
      }
      break;
    }
    case Voice::Organ: {
      const size_t n = static_cast<size_t>((len + 0.1) * kSr);
      for (size_t i = 0; i < n; ++i) {
        const double s = i / kSr;
        // No decay factor here: the organ holds its level until the written length is over.
        const double env = std::min(1.0, s / 0.02) * (s > len ? std::exp(-(s - len) / 0.04) : 1.0);
        const double vib = 1.0 + 0.003 * std::sin(2 * kPi * 6.0 * (t + s));
        const double p = w * i * vib;
        const double x = std::sin(p) + 0.6 * std::sin(2 * p) + 0.35 * std::sin(3 * p) + 0.2 * std::sin(4 * p);
        loop.Add(start + i, amp * 0.5 * env * x, pan);
      }
      break;
    }
    case Voice::Piano: {
      const size_t n = static_cast<size_t>((len + 1.0) * kSr);
      // Partials are rendered one after another into the same place. Pitch rises with h, so the
      // first one over 9000 Hz ends the loop.
      for (int h = 1; h <= 6; ++h) {
        const double fh = f * h * std::sqrt(1.0 + 0.0004 * h * h);  // a stiff string's stretched partials
        if (fh > 9000) break;
        // Upper partials are both weaker and shorter: the first has weight 1 and a 2.2 s decay,
        // the second about 0.36 and 1.1 s.
        const double a = amp / (h * h * 0.6 + 0.4);
        const double decay = 2.2 / h;
        for (size_t i = 0; i < n; ++i) {
          const double s = i / kSr;
          const double env =
              std::min(1.0, s / 0.002) * std::exp(-s / decay) * (s > len ? std::exp(-(s - len) / 0.2) : 1.0);
          loop.Add(start + i, a * env * std::sin(2 * kPi * fh * s), pan);
        }
      }
      break;
    }
    case Voice::Marimba: {
      // The length is fixed and len is ignored: a struck bar rings out however short the written
      // note.
      const size_t n = static_cast<size_t>(1.2 * kSr);
      for (size_t i = 0; i < n; ++i) {
        const double s = i / kSr;
        // The overtone at 3.93 times the pitch is deliberately not a whole multiple and fades
        // within a fraction of the main tone's time, leaving only the knock of the mallet.
        const double x =
            std::sin(w * i) * std::exp(-s / 0.35) + 0.25 * std::sin(3.93 * w * i) * std::exp(-s / 0.05);
        loop.Add(start + i, amp * std::min(1.0, s / 0.001) * x, pan);
      }
      break;
    }
    case Voice::Flute: {
      std::normal_distribution<double> nd(0.0, 1.0);
      const size_t n = static_cast<size_t>((len + 0.15) * kSr);
      double breath = 0.0;
      for (size_t i = 0; i < n; ++i) {
        const double s = i / kSr;
        const double env = std::min(1.0, s / 0.06) * (s > len ? std::exp(-(s - len) / 0.06) : 1.0);
        const double vib = 1.0 + 0.004 * std::min(1.0, s / 0.4) * std::sin(2 * kPi * 5.2 * s);
        // Smoothed noise; the running value carries over from sample to sample, so it must stay
        // outside the loop.
        breath = 0.97 * breath + 0.03 * nd(rng);
        const double p = w * i * vib;
        loop.Add(start + i, amp * env * (std::sin(p) + 0.12 * std::sin(2 * p) + 0.6 * breath), pan);
      }
      break;
    }
    case Voice::Pad: {
      const size_t n = static_cast<size_t>((len + 0.8) * kSr);
      double lp = 0.0;
      // Three copies slightly apart in pitch beat against each other, which thickens the sound.
      const double detune[] = {0.996, 1.0, 1.004};
      for (size_t i = 0; i < n; ++i) {
        const double s = i / kSr;
        // Half a second of swell and a long release let successive notes melt into one another.
        const double env = std::min(1.0, s / 0.5) * (s > len ? std::exp(-(s - len) / 0.3) : 1.0);
        double x = 0.0;
        for (double d : detune) x += 2.0 * std::fmod(f * d * s, 1.0) - 1.0;  // saw waves
        lp += 0.05 * (x / 3.0 - lp);                                         // warm
        loop.Add(start + i, amp * env * lp, pan);
      }
      break;
    }
  }
}

enum class Drum { Kick, Snare, Hat, Brush, Ride, Shaker };

// Adds one drum stroke. The variables a, b and phase are filter and oscillator memory that lives
// for the whole stroke and starts afresh with the next; what a holds depends on the drum.
void Hit(Loop& loop, std::mt19937& rng, Drum drum, double t, double amp, double pan) {
  std::normal_distribution<double> nd(0.0, 1.0);
  const size_t start = static_cast<size_t>(t * kSr);
  double a = 0.0, b = 0.0, phase = 0.0;
  double ride[8];
  if (drum == Drum::Ride) {
    // Drawn once per stroke, before the sample loop, so the partials stay steady while the stroke
    // sounds.
    std::uniform_real_distribution<double> spread(0.97, 1.03);
    const double base[8] = {3120, 3770, 4410, 5230, 6040, 6950, 7810, 8730};
    for (int p = 0; p < 8; ++p) ride[p] = base[p] * spread(rng);
  }
  const double len = drum == Drum::Ride ? 1.0 : drum == Drum::Kick ? 0.35 : 0.25;
  for (size_t i = 0; i < static_cast<size_t>(len * kSr); ++i) {
    const double s = i / kSr;
    double x = 0.0;
    switch (drum) {
      case Drum::Kick:
        // The pitch drops from 140 Hz towards 50 Hz. Phase is accumulated step by step because the
        // frequency changes with every sample.
        phase += 2 * kPi * (50.0 + 90.0 * std::exp(-s / 0.03)) / kSr;
        x = std::sin(phase) * std::exp(-s / 0.12);
        break;
      case Drum::Snare: {
        const double n = nd(rng);
        // Here a is a running low-pass of the noise, so n - a below keeps the hiss; a short 185 Hz
        // tone adds the drum's body.
        a += 0.45 * (n - a);
        x = (0.7 * (n - a) * std::exp(-s / 0.06) + 0.5 * std::sin(2 * kPi * 185 * s) * std::exp(-s / 0.04));
        break;
      }
      case Drum::Hat: {
        const double n = nd(rng);
        // Here a is the previous noise sample. The difference of neighbours favours high
        // frequencies, so it must be read before a is updated.
        x = (n - a) * std::exp(-s / 0.025) * 0.5;
        a = n;
        break;
      }
      case Drum::Brush: {
        const double n = nd(rng);
        a += 0.3 * (n - a);
        // The smoothed noise swells over 30 ms before it fades, a sweep rather than a hit.
        x = a * std::min(1.0, s / 0.03) * std::exp(-s / 0.07);
        break;
      }
      case Drum::Ride: {
        // A cymbal: many inharmonic partials, a little different each stroke,
        // over a wash of noise.
        double m = 0.0;
        // Adding p to the phase keeps the partials from starting in step.
        for (int p = 0; p < 8; ++p)
          m += std::sin(2 * kPi * ride[p] * s + p) * std::exp(-s / (0.12 + 0.03 * p));
        const double n = nd(rng);
        x = (0.06 * m + 0.5 * (n - b)) * std::exp(-s / 0.3) * 0.5;
        b = n;
        break;
      }
      case Drum::Shaker: {
        const double n = nd(rng);
        x = (n - a) * std::min(1.0, s / 0.02) * std::exp(-s / 0.04) * 0.4;
        a = n;
        break;
      }
    }
    loop.Add(start + i, amp * x, pan);
  }
}

// Chord tones as semitones above the root.
std::vector<int> Chord(char quality) {
  // Each case returns four tones, and callers index up to 3. Any other letter, such as the table's
  // 'j', gets the plain major triad with the octave in place of a seventh.
  switch (quality) {
    case 'm':
      return {0, 3, 7, 10};
    case '7':
      return {0, 4, 7, 10};
    case 'M':
      return {0, 4, 7, 11};
    default:
      return {0, 4, 7, 12};
  }
}

struct Style {
  const char* name;
  double bpm;
  int beatsPerBar;
  int key;                                        // midi note of the tonic near the bass
  std::vector<std::pair<int, char>> progression;  // root offset, quality; one per bar
  Voice comp;
  Voice lead;
  Voice bassVoice;
  // Value 3 also switches the bass to a walking line, and 1 gets a drier reverb.
  int drums;  // 0 none, 1 rock, 2 brushes, 3 ride, 4 shaker, 5 light country
  // Where in the beat the off-beat falls: 0.5 is even, 0.66 close to a triplet feel.
  double swing;
};

// The position in this table is the room number and also feeds the random seed, so reordering
// entries changes both the numbering and the tunes.
std::vector<Style> Styles() {
  return {
      {"garage",
       100,
       4,
       40,
       {{0, 'm'}, {0, 'm'}, {5, 'm'}, {0, 'm'}, {7, '7'}, {5, 'm'}, {0, 'm'}, {7, '7'}},
       Voice::Organ,
       Voice::Pluck,
       Voice::Bass,
       1,
       0.62},
      {"hawgpen",
       118,
       4,
       43,
       {{0, 'j'}, {0, 'j'}, {5, 'j'}, {0, 'j'}, {7, 'j'}, {5, 'j'}, {7, '7'}, {0, 'j'}},
       Voice::Pluck,
       Voice::Harp,
       Voice::Bass,
       5,
       0.5},
      {"pitstop",
       128,
       4,
       45,
       {{0, '7'}, {5, '7'}, {0, '7'}, {7, '7'}, {5, '7'}, {0, '7'}, {7, '7'}, {0, '7'}},
       Voice::Pluck,
       Voice::Organ,
       Voice::Bass,
       1,
       0.5},
      {"vaderaviviv",
       92,
       4,
       41,
       {{2, 'm'}, {7, '7'}, {0, 'M'}, {9, 'm'}, {2, 'm'}, {7, '7'}, {0, 'M'}, {0, 'M'}},
       Voice::ElectricPiano,
       Voice::ElectricPiano,
       Voice::Bass,
       3,
       0.64},
      {"hardtimes",
       72,
       4,
       38,
       {{0, 'm'}, {5, 'm'}, {0, 'm'}, {0, 'm'}, {5, 'm'}, {5, 'm'}, {0, 'm'}, {7, '7'}},
       Voice::Organ,
       Voice::Piano,
       Voice::Bass,
       2,
       0.66},
      {"beachhouse",
       104,
       4,
       48,
       {{0, 'M'}, {9, 'm'}, {5, 'M'}, {7, '7'}, {0, 'M'}, {9, 'm'}, {5, 'M'}, {7, '7'}},
       Voice::Marimba,
       Voice::Flute,
       Voice::Bass,
       4,
       0.5},
      {"locklomond",
       96,
       3,
       38,
       {{0, 'j'}, {0, 'j'}, {7, 'j'}, {5, 'j'}, {0, 'j'}, {9, 'm'}, {7, 'j'}, {0, 'j'}},
       Voice::Harp,
       Voice::Flute,
       Voice::Pad,
       0,
       0.5},
      {"montecarlo",
       80,
       4,
       46,
       {{0, 'M'}, {9, 'm'}, {2, 'm'}, {7, '7'}, {4, 'm'}, {9, 'm'}, {2, 'm'}, {7, '7'}},
       Voice::Piano,
       Voice::Piano,
       Voice::Bass,
       3,
       0.6},
  };
}

// A Schroeder reverb run over the loop twice, keeping the second pass: the
// end's tail lands on the start.
void Reverb(Loop& loop, double wet) {
  // Delay lengths in samples, differing so that the echoes do not pile up together. The right
  // side's are a little longer still, which makes its tail differ from the left's and widens the
  // sound.
  const int combs[] = {1557, 1617, 1491, 1422};
  const int allpasses[] = {225, 556};
  const size_t n = loop.Frames();
  for (int side = 0; side < 2; ++side) {
    std::vector<float>& x = side == 0 ? loop.l : loop.r;
    std::vector<float> out(n, 0.0f);
    std::vector<std::vector<double>> cb;
    for (int c : combs) cb.emplace_back(c + side * 23, 0.0);
    std::vector<std::vector<double>> ab;
    for (int a : allpasses) ab.emplace_back(a + side * 11, 0.0);
    std::vector<size_t> ci(4, 0), ai(2, 0);
    std::vector<double> damp(4, 0.0);
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t i = 0; i < n; ++i) {
        double y = 0.0;
        for (int c = 0; c < 4; ++c) {
          double& slot = cb[c][ci[c]];
          // Low-pass on the feedback, so the treble of the tail dies first. With the 0.8 below,
          // each trip round loses energy and the tail must fade.
          damp[c] = slot * 0.6 + damp[c] * 0.4;
          const double v = slot;
          slot = x[i] * 0.15 + damp[c] * 0.8;
          ci[c] = (ci[c] + 1) % cb[c].size();
          y += v;
        }
        for (int a = 0; a < 2; ++a) {
          // The combs run side by side and are summed; these two stages run in series, each
          // smearing the sum into denser echoes.
          double& slot = ab[a][ai[a]];
          const double v = slot;
          slot = y + v * 0.5;
          y = v - y * 0.5;
          ai[a] = (ai[a] + 1) % ab[a].size();
        }
        if (pass == 1) out[i] = static_cast<float>(y);
      }
    }
    // Mixed in only after both passes, so the second pass hears the same dry input as the first.
    for (size_t i = 0; i < n; ++i) x[i] += static_cast<float>(wet * out[i]);
  }
}

// The room itself, quietly: voices as slowly swelling band-limited noise and,
// now and then, distant balls meeting.
void RoomTone(Loop& loop, std::mt19937& rng, double level) {
  std::normal_distribution<double> nd(0.0, 1.0);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const size_t n = loop.Frames();
  for (int side = 0; side < 2; ++side) {
    double low = 0.0, band = 0.0;
    // Formant-like wander of the murmur's centre and of its loudness.
    const double f1 = 0.11 + 0.05 * side, f2 = 0.37 + 0.1 * side;
    // The first pass only lets the filter settle from zero; only the second is written.
    for (size_t pass = 0; pass < 2; ++pass) {
      for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSr;
        // Whole cycles over the loop keep the murmur's swell seamless too.
        const double cycles = std::round(f1 * n / kSr) / (n / kSr);
        const double centre = 450.0 + 200.0 * std::sin(2 * kPi * cycles * t + side);
        // Tuning coefficient of a two-stage state-variable filter. The centre wanders between 250
        // and 650 Hz, and band, the output taken, keeps the noise around it.
        const double f = 2.0 * std::sin(kPi * centre / kSr);
        const double high = nd(rng) - low - band / 1.6;
        band += f * high;
        low += f * band;
        // Rounded to whole cycles: a loop of 38.4 s at 0.37 Hz would hold 14.2 cycles, so it gets
        // 14, about 0.365 Hz.
        const double cycles2 = std::round(f2 * n / kSr) / (n / kSr);
        const double swell = 0.7 + 0.3 * std::sin(2 * kPi * cycles2 * t + 2 * side);
        if (pass == 1) (side == 0 ? loop.l : loop.r)[i] += static_cast<float>(level * swell * band * 0.5);
      }
    }
  }
  // Distant clicks: a ball's modes, dulled by the room.
  const double seconds = n / kSr;
  // Gaps run from 1.2 to 4.2 s. A click that starts near the end wraps round to the start through
  // Add.
  for (double t = u(rng) * 2.0; t < seconds; t += 1.2 + 3.0 * u(rng)) {
    const double pan = u(rng) * 1.6 - 0.8;
    const int clicks = u(rng) < 0.3 ? 2 : 1;
    for (int c = 0; c < clicks; ++c) {
      const size_t at = static_cast<size_t>((t + 0.25 * c) * kSr);
      const double amp = level * (0.6 + 0.6 * u(rng));
      for (size_t i = 0; i < static_cast<size_t>(0.04 * kSr); ++i) {
        const double s = i / kSr;
        const double x = std::sin(2 * kPi * 2900 * s) * std::exp(-s / 0.012) +
                         0.6 * std::sin(2 * kPi * 1700 * s) * std::exp(-s / 0.01);
        loop.Add(at + i, amp * x, pan);
      }
    }
  }
}

}  // namespace

// Names come in table order, so an index into this list is the room number SynthesiseRoomMusic
// takes.
std::vector<std::string> RoomMusicNames() {
  std::vector<std::string> names;
  for (const Style& s : Styles()) names.push_back(s.name);
  return names;
}

RoomMusic SynthesiseRoomMusic(int room) {
  // A room number outside the table, negative ones included, throws std::out_of_range.
  const Style style = Styles().at(room);
  // A fixed seed per room, so a run with the same standard library repeats the same music.
  std::mt19937 rng(7919u * (room + 1));
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const double beat = 60.0 / style.bpm;
  const double bar = beat * style.beatsPerBar;
  // The progression as often as makes at least 30 seconds, the tune new each time.
  const int progression = static_cast<int>(style.progression.size());
  // Whole progressions only, so the last bar leads back into the first. At 100 bpm eight bars of
  // four last 19.2 s; 30 / 19.2 rounds up to 2, giving 16 bars and 38.4 s.
  const int bars = progression * std::max(1, static_cast<int>(std::ceil(30.0 / (bar * progression))));
  const double length = bars * bar;
  Loop loop(static_cast<size_t>(std::lround(length * kSr)));

  auto at = [&](int b, double beats) {
    // Off-beats lean late by the swing.
    const double whole = std::floor(beats);
    const double frac = beats - whole;
    // The exact comparison works because callers pass only whole and half beats, which floating
    // point holds exactly. With swing 0.64, beat 1.5 lands at 1.64.
    const double swung = frac == 0.5 ? style.swing : frac;
    return b * bar + (whole + swung) * beat;
  };

  // The tune starts from two octaves above the tonic and carries its last pitch across bar lines,
  // so the steps stay small over chord changes.
  int previous = style.key + 24;
  for (int b = 0; b < bars; ++b) {
    const auto [offset, quality] = style.progression[b % style.progression.size()];
    const int root = style.key + offset;
    const std::vector<int> chord = Chord(quality);
    // Bass: root and fifth, walking for the jazz rooms.
    for (int k = 0; k < style.beatsPerBar; ++k) {
      // Walking rooms climb the chord and flatten the fourth note: a minor chord on 43 gives 43,
      // 46, 50, 52. Otherwise, in four, odd beats drop to the fifth below: root 40 gives 40, 35,
      // 40, 35.
      int note = root;
      if (style.drums == 3)
        note = root + chord[k % 4] - (k == 3 ? 1 : 0);
      else if (k % 2 == 1)
        note = root + 7 - (style.beatsPerBar == 3 ? 0 : 12);
      const double len = style.drums == 3 ? beat * 0.9 : beat * 0.8;
      if (style.bassVoice == Voice::Pad) {
        if (k == 0) Note(loop, rng, Voice::Pad, at(b, 0), bar, root, 0.10, 0.0);  // a drone
      } else {
        Note(loop, rng, style.bassVoice, at(b, k), len, note, 0.22, 0.0);
      }
    }
    // Comping: chords on the beats the style favours.
    for (int k = 0; k < style.beatsPerBar; ++k) {
      // The organ plays every other beat and holds for 1.9 beats, so its chords nearly join up.
      const bool play = style.comp == Voice::Organ ? (k == 0 || k == 2) : true;
      if (!play) continue;
      // The keyboards push the odd beats to the swung off-beat after them.
      const double when = style.comp == Voice::ElectricPiano || style.comp == Voice::Piano
                              ? at(b, k + (k % 2 ? 0.5 : 0))
                              : at(b, k);
      const double len = style.comp == Voice::Organ ? beat * 1.9 : beat * 0.9;
      for (size_t c = 0; c < 3; ++c) {
        const double arp = style.comp == Voice::Harp ? c * beat / 3.0 : c * 0.012;  // strum or arpeggio
        // Three notes an octave above the bass root. For 'j' the third one skips from the fifth to
        // the octave (0, 4, 12); the other chords give root, third and fifth. Each note sits
        // slightly further right than the last.
        Note(loop, rng, style.comp, when + arp, len, root + 12 + chord[c + (c == 2 && quality == 'j')], 0.07,
             -0.35 + 0.1 * c);
      }
    }
    // The tune: chord tones by small steps, resting now and then.
    for (double k = 0; k < style.beatsPerBar; k += (u(rng) < 0.5 ? 0.5 : 1.0)) {
      // A rest still moves time on, since the step is in the loop header.
      if (u(rng) < 0.3) continue;
      int best = previous;
      double bestScore = 1e9;
      for (int octave = 24; octave <= 36; octave += 12) {
        for (int tone : chord) {
          const int cand = root + octave + tone;
          // Lowest score wins: distance from the last note, up to 4 of chance, and 6 more for
          // going too high. From 64 over a minor chord on 40, 67 scores 3 to 7 and 71 scores 7 to
          // 11, so the nearer one wins. The last pitch itself is barred, so the tune does not
          // repeat a note.
          const double score = std::abs(cand - previous) + u(rng) * 4.0 + (cand > style.key + 38 ? 6 : 0);
          if (cand != previous && score < bestScore) bestScore = score, best = cand;
        }
      }
      previous = best;
      Note(loop, rng, style.lead, at(b, k), beat * 0.45, best, style.lead == Voice::Flute ? 0.06 : 0.09, 0.3);
    }
    // Drums.
    for (int k = 0; k < style.beatsPerBar; ++k) {
      // One pattern per style, called once per beat. Half beats go through at() and so swing like
      // the tune.
      switch (style.drums) {
        case 1:
          Hit(loop, rng, k % 2 == 0 ? Drum::Kick : Drum::Snare, at(b, k), k % 2 == 0 ? 0.35 : 0.16, 0.0);
          Hit(loop, rng, Drum::Hat, at(b, k), 0.05, 0.4);
          Hit(loop, rng, Drum::Hat, at(b, k + 0.5), 0.035, 0.4);
          break;
        case 2:
          Hit(loop, rng, Drum::Brush, at(b, k), 0.05, -0.2);
          if (k % 2 == 1) Hit(loop, rng, Drum::Snare, at(b, k), 0.05, -0.2);
          if (k == 0) Hit(loop, rng, Drum::Kick, at(b, k), 0.2, 0.0);
          break;
        case 3:
          Hit(loop, rng, Drum::Ride, at(b, k), 0.04, 0.45);
          if (k % 2 == 1) Hit(loop, rng, Drum::Ride, at(b, k + 0.5), 0.025, 0.45);
          if (k % 2 == 1) Hit(loop, rng, Drum::Brush, at(b, k), 0.03, -0.3);
          break;
        case 4:
          Hit(loop, rng, Drum::Shaker, at(b, k), 0.05, 0.3);
          Hit(loop, rng, Drum::Shaker, at(b, k + 0.5), 0.035, 0.3);
          if (k == 0 || k == 2) Hit(loop, rng, Drum::Kick, at(b, k), 0.18, 0.0);
          break;
        case 5:
          Hit(loop, rng, k % 2 == 0 ? Drum::Kick : Drum::Brush, at(b, k), k % 2 == 0 ? 0.25 : 0.07, 0.0);
          break;
        default:
          break;
      }
    }
  }
  // The rock pattern gets half the reverb of the others.
  Reverb(loop, style.drums == 1 ? 0.15 : 0.3);
  // Added after the reverb, so the murmur and clicks stay dry, and before the peak is measured, so
  // they count towards it.
  RoomTone(loop, rng, 0.012);

  RoomMusic music;
  music.name = style.name;
  // Interleaved: left at even places, right at odd ones.
  music.stereo.resize(loop.Frames() * 2);
  // The loudest sample of either side sets one gain for both, which keeps the stereo balance. A
  // peak of 1.414 gives a scale of 0.5; a silent loop keeps scale 1 and avoids dividing by zero.
  float peak = 0.0f;
  for (size_t i = 0; i < loop.Frames(); ++i)
    peak = std::max({peak, std::fabs(loop.l[i]), std::fabs(loop.r[i])});
  // Music sits under the effects: peaks at -3 dBFS.
  const float scale = peak > 0 ? static_cast<float>(0.707 / peak) : 1.0f;
  for (size_t i = 0; i < loop.Frames(); ++i) {
    music.stereo[i * 2] = loop.l[i] * scale;
    music.stereo[i * 2 + 1] = loop.r[i] * scale;
  }
  return music;
}

}  // namespace sfxsynth
