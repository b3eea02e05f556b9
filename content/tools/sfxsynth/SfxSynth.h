#pragma once
// Synthesised sound effects, each modelled from what makes the sound: balls
// ring with short bright modes when struck, cushions thump and knock, pockets
// knock and rattle, the floor booms, beeps and chimes are clean tones.
#include <cstdint>
#include <string>
#include <vector>

namespace sfxsynth {

constexpr int kRate = 44100;

enum class Kind { Click, Thump, Tone, Rattle };

struct Effect {
  std::string set;   // member folder in "sound/sound.ark"
  std::string file;  // its name there
  Kind kind;
  std::vector<float> samples;  // mono at kRate, peak already set
};

// Every effect of the sets "PoolSFX" (24) and "UiSFX" (4), in slot order.
std::vector<Effect> SynthesiseEffects();

// Scales to the peak (dBFS) and turns the samples into 16-bit PCM.
std::vector<int16_t> ToPcm16(const std::vector<float>& samples);
void Normalise(std::vector<float>& samples, double peakDb);
// A 16-bit PCM WAV image of interleaved samples.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int channels, int rate);

}  // namespace sfxsynth
