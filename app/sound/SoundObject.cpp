/*
 * Loads a WAV file into a SoundObject and plays it through a small ring of mixer buffers.
 * OpenSoundFile reads the whole member, lets ParseWaveImage find the format and samples, copies
 * the samples into the object and creates the buffers from that copy. PlaySoundObject then asks
 * GetFreeSoundBuffer for a buffer, sets its volume and starts it. The caller owns the returned
 * object and gives it back through FreeSoundObject.
 */
#include "app/sound/SoundObject.h"

#include <cstdio>
#include <cstring>

#include "engine/files/geARKMan.h"
#include "engine/files/geFile.h"
#include "engine/log/geMessageLogger.h"
#include "platform/sound/SoundMixer.h"

namespace {

// The top byte is widened to unsigned first, since shifting a value of 128 or more by 24 would
// reach the sign bit of an int.
uint32_t Le32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

// On success data points into image, so the image must outlive its use. The outputs may already be
// partly written when the result is false.
bool ParseWaveImage(const uint8_t* image, size_t length, platform::SoundWaveFormat& format,
                    const uint8_t*& data, uint32_t& dataSize) {
  if (image == nullptr || length < 12 || std::memcmp(image, "RIFF", 4) != 0 ||
      std::memcmp(image + 8, "WAVE", 4) != 0)
    return false;
  // The end is the RIFF size's, unless the image is shorter than it claims.
  const uint64_t riffEnd = 8 + static_cast<uint64_t>(Le32(image + 4));
  const uint64_t end = riffEnd < length ? riffEnd : length;
  bool haveFormat = false;
  bool haveData = false;
  uint64_t at = 12;
  // The 64-bit offset keeps the sums below from wrapping, even for a chunk size near 4 GB.
  while (at + 8 <= end) {
    const uint8_t* chunk = image + at;
    const uint64_t size = Le32(chunk + 4);
    if (at + 8 + size > end) return false;  // runs past the image
    const uint8_t* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
      // The fields up to the block alignment take 14 bytes; the bit depth needs two more and is
      // set to 0 when they are absent.
      if (size < 14) return false;
      format.formatTag = Le16(body);
      format.channels = Le16(body + 2);
      format.samplesPerSec = Le32(body + 4);
      format.avgBytesPerSec = Le32(body + 8);
      format.blockAlign = Le16(body + 12);
      format.bitsPerSample = size >= 16 ? Le16(body + 14) : 0;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
      data = body;
      dataSize = static_cast<uint32_t>(size);
      haveData = true;
    }
    // RIFF pads chunks to an even length: a 5-byte chunk advances by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return haveFormat && haveData;
}

SoundObject* OpenSoundFile(platform::SoundMixer& mixer, const SoundSource& source, const char* file,
                           int buffers, unsigned flags) {
  (void)flags;  // focus only matters to a shared device; the mixer always plays
  char member[512];
  // snprintf returns the length it needed, so 512 or more means the name was cut off and would
  // open the wrong member.
  if (std::snprintf(member, sizeof member, "%s/%s", source.set, file) >= static_cast<int>(sizeof member))
    return nullptr;
  geFile* f =
      source.archives->Open(member, source.folder, source.archive, geFile::kRead, geFile::kShareReadWrite);
  if (f == nullptr) return nullptr;
  std::vector<uint8_t> image(static_cast<size_t>(f->Size() > 0 ? f->Size() : 0));
  const int got = image.empty() ? 0 : f->Read(image.data(), static_cast<int>(image.size()));
  delete f;
  // After a short read the image shrinks to the bytes received, so the parser's bounds match real
  // data.
  image.resize(got > 0 ? static_cast<size_t>(got) : 0);

  platform::SoundWaveFormat format;
  const uint8_t* data = nullptr;
  uint32_t dataSize = 0;
  if (!ParseWaveImage(image.data(), image.size(), format, data, dataSize) ||
      !platform::SoundFormatIsPlayable(format)) {
    geLogPrintf(g_MessageLogger, 0, 0, "Error could not open sound file");
    return nullptr;
  }
  auto* object = new SoundObject;
  object->data.assign(data, data + dataSize);
  object->format = format;
  object->count = buffers < 1 ? 1 : buffers;
  auto first = mixer.CreateBuffer(format, object->data.data(), dataSize);
  if (!first) {
    delete object;
    return nullptr;
  }
  object->buffers.push_back(std::move(first));
  // A buffer that cannot be duplicated is created anew from the same samples; if that fails too,
  // the whole object is given up.
  for (int i = 1; i < object->count; ++i) {
    auto copy = mixer.DuplicateBuffer(*object->buffers[0]);
    if (!copy) copy = mixer.CreateBuffer(format, object->data.data(), dataSize);
    if (!copy) {
      FreeSoundObject(object);
      return nullptr;
    }
    object->buffers.push_back(std::move(copy));
  }
  return object;
}

void FreeSoundObject(SoundObject* object) {
  if (object == nullptr) return;
  StopSoundObject(*object);
  delete object;
}

void StopSoundObject(SoundObject& object) {
  for (auto& b : object.buffers) {
    b->Stop();
    b->SetCurrentPosition(0);
  }
}

// Stays on the last buffer while it is idle and otherwise moves one step round the ring. With
// three buffers and number 2 playing, number 0 is next and is stopped and rewound if still busy.
platform::SoundBuffer* GetFreeSoundBuffer(SoundObject& object) {
  if (object.buffers.empty()) return nullptr;
  platform::SoundBuffer* b = object.buffers[object.last].get();
  if (b->IsPlaying()) {
    if (object.buffers.size() < 2) return nullptr;
    object.last = (object.last + 1) % static_cast<int>(object.buffers.size());
    b = object.buffers[object.last].get();
    if (b->IsPlaying()) {
      b->Stop();
      b->SetCurrentPosition(0);
    }
  }
  // The mixer's buffers are never lost, so no refill from the sample data.
  return b;
}

bool PlaySoundObject(SoundObject& object, int attenuation) {
  platform::SoundBuffer* b = GetFreeSoundBuffer(object);
  if (b == nullptr) return false;
  b->SetVolume(attenuation);
  return b->Play(false);
}
