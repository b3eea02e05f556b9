#pragma once
// One playing copy of a sound inside the mixer. The owning thread (the one
// making calls on SoundBuffer) writes the control values and the play serials;
// the mixing thread owns the play state and publishes the cursor. Internal to
// platform/sound.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound/SoundWaveFormat.h"

namespace platform {

struct SoundVoice {
  std::shared_ptr<const std::vector<int16_t>> samples;  // stereo frames at format's rate
  uint32_t frames = 0;
  SoundWaveFormat format;

  std::atomic<int32_t> volume{0};
  std::atomic<int32_t> pan{0};
  std::atomic<uint32_t> frequency{0};
  // Play serials: started counts plays asked for, finished is the serial of
  // the last play that ended (stopped or ran out); playing while they differ.
  std::atomic<uint32_t> started{0};
  std::atomic<uint32_t> finished{0};
  std::atomic<bool> looping{false};
  std::atomic<uint32_t> cursor{0};  // frames

  // Mixing thread only.
  bool active = false;
  bool loop = false;
  uint32_t serial = 0;
  uint64_t position = 0;  // frames in 32.32 fixed point
  int slot = -1;          // index in the mixer's voice table

  void MarkFinished(uint32_t s) {
    uint32_t old = finished.load(std::memory_order_acquire);
    while (static_cast<int32_t>(s - old) > 0 &&
           !finished.compare_exchange_weak(old, s, std::memory_order_acq_rel)) {
    }
  }
};

}  // namespace platform
