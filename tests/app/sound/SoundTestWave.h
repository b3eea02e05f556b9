#pragma once
// Small WAV images for the sound tests, and a sound system fixture that mixes
// on the test's thread and loads from a temporary program folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/sound/SoundObject.h"
#include "app/sound/SoundSystem.h"
#include "tests/support/LogCapture.h"

namespace rhtest {

inline void Put16(std::string& s, uint16_t v) { s += char(v & 0xFF), s += char(v >> 8); }
inline void Put32(std::string& s, uint32_t v) { Put16(s, v & 0xFFFF), Put16(s, v >> 16); }

inline std::string Chunk(const std::string& id, const std::string& body) {
  std::string c = id;
  Put32(c, static_cast<uint32_t>(body.size()));
  c += body;
  if (body.size() & 1) c += '\0';
  return c;
}

inline std::string FmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  std::string b;
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  Put16(b, tag), Put16(b, channels), Put32(b, rate), Put32(b, rate * align), Put16(b, align), Put16(b, bits);
  return b;
}

inline std::string Riff(const std::string& chunks) {
  std::string w = "RIFF";
  Put32(w, static_cast<uint32_t>(4 + chunks.size()));
  return w + "WAVE" + chunks;
}

// Mono 16-bit at 48 kHz: frames samples of one value.
inline std::string ConstantWave(uint32_t frames, int16_t value = 8000) {
  std::string data;
  for (uint32_t i = 0; i < frames; ++i) Put16(data, static_cast<uint16_t>(value));
  return Riff(Chunk("fmt ", FmtBody(1, 1, 48000, 16)) + Chunk("data", data));
}

// The sound system mixing on the test's thread, loading set "PoolSFX" from
// "<temp>/sound/PoolSFX/<file>" loose files.
class SoundFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SoundSetMixOnCaller(true);
    ASSERT_TRUE(SoundInit());
    SetSoundArchive(log.Dir().str().c_str(), "sound", "sound.ark", "PoolSFX");
    SetEffectsVolume(100);
    SetInterfaceVolume(100);
    SetChatVolume(100);
    SetEffectsMuted(false);
  }
  void TearDown() override { SoundTerm(); }

  void WriteSound(const std::string& name, const std::string& image) {
    std::filesystem::create_directories(log.Dir().path() / "sound" / "PoolSFX");
    WriteWholeFile((log.Dir().path() / "sound" / "PoolSFX" / name).string(), image);
  }
  int Load(const std::string& name, int buffers) {
    records.push_back(name);
    SoundRecord r{records.back().c_str(), buffers, 100, -1, 0};
    return LoadSound(r);
  }
  static int Playing(int slot) {
    int n = 0;
    for (auto& b : SoundGetObject(slot)->buffers) n += b->IsPlaying();
    return n;
  }

  LogCapture log;
  std::vector<std::string> records{};  // keeps record names alive
};

}  // namespace rhtest
