#pragma once
// One loaded sound: its WAV sample data, kept for the object's lifetime, and
// N mixer buffers sharing it so the sound can overlap itself.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound/SoundBuffer.h"
#include "platform/sound/SoundWaveFormat.h"

class geARKMan;
namespace platform {
class SoundMixer;
}

struct SoundObject {
  std::vector<uint8_t> data;  // the "data" chunk
  platform::SoundWaveFormat format;
  int count = 0;
  int last = 0;  // the buffer used last
  std::vector<std::unique_ptr<platform::SoundBuffer>> buffers;
};

// Where sounds load from: the member "<set>/<file>" of "<folder>/<archive>"
// below the manager's base folder, or that loose file.
struct SoundSource {
  geARKMan* archives;
  const char* folder;
  const char* archive;
  const char* set;
};

// The WAV image's format and sample data. Chunks are bounded by the RIFF size
// and by the image's real length; false for anything truncated or malformed,
// or without both a "fmt " and a "data" chunk.
bool ParseWaveImage(const uint8_t* image, size_t length, platform::SoundWaveFormat& format,
                    const uint8_t*& data, uint32_t& dataSize);

// A sound object with max(buffers, 1) buffers, or null (a missing file, a
// damaged WAV or one the mixer cannot play logs "Error could not open sound
// file" except when missing).
SoundObject* OpenSoundFile(platform::SoundMixer& mixer, const SoundSource& source, const char* file,
                           int buffers, unsigned flags);
void FreeSoundObject(SoundObject* object);
// Stops every buffer and rewinds it.
void StopSoundObject(SoundObject& object);
// The buffer to play next (cutting off the oldest when all play), or null when
// a one-buffer sound still plays.
platform::SoundBuffer* GetFreeSoundBuffer(SoundObject& object);
// Plays the next free buffer once at the attenuation (hundredths of a dB);
// true when it started.
bool PlaySoundObject(SoundObject& object, int attenuation);
