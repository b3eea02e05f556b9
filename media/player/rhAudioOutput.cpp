/*
 * Plays blocks of PCM through loop buffers in the sound mixer and derives the media time from
 * their progress. The base class keeps format, volume and a free-running clock. rhAudioOutputDS
 * queues blocks, starts once a whole buffer is waiting, and has a service thread refill the
 * segments the play position has left. rhAudioOutputWav keeps a ring of headers, and its device
 * thread writes one block for each block played. In both, WriteBuffer feeds the queue and may
 * block when it is full, and Destroy ends the thread before releasing what it uses.
 */
#include "media/player/rhAudioOutput.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "media/player/rhBufMan.h"
#include "platform/sound/SoundLoopBuffer.h"
#include "platform/sound/SoundMixer.h"

namespace {

// Not owned here; null means that there is no sound device. Atomic because it may be set while
// other threads read it.
std::atomic<platform::SoundMixer*> g_mixer{nullptr};
int g_deviceRefCount = 0;  // changed by Open and Destroy on the host's thread

// Hundredths of a decibel as a gain.
float Gain(int hundredths) {
  // At -10000 the gain is exactly 0; the formula alone would leave a trace of sound. -2000 gives
  // 0.1 and 0 gives 1.
  return hundredths <= -10000 ? 0.0f : static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

}  // namespace

// ---- rhBaseAudioOutput

rhBaseAudioOutput::rhBaseAudioOutput() : m_clock(std::make_unique<rhTime>()) { m_clock->Start(); }

rhBaseAudioOutput::~rhBaseAudioOutput() { m_closed = true; }

void rhBaseAudioOutput::SetMixer(platform::SoundMixer* mixer) { g_mixer = mixer; }
platform::SoundMixer* rhBaseAudioOutput::GetMixer() { return g_mixer.load(); }

int rhBaseAudioOutput::Limit(int volume) {
  // An unset volume counts as full volume, so it is tested before the range: 130 gives 100 and -5
  // gives 0.
  if (volume == kVolumeUnset || volume > 100) return 100;
  return volume < 0 ? 0 : volume;
}

// The derived classes call this first, since the rest of their opening reads these fields.
// Clearing m_closed is what lets WriteBuffer accept data again.
int rhBaseAudioOutput::Open(int sampleRate, int channels, int blockSize, bool overlay) {
  m_sampleRate = sampleRate;
  m_channels = channels;
  m_blockSize = blockSize;
  m_overlay = overlay;
  m_queuedBlocks = 0;
  m_closed = false;
  return 0;
}

int rhBaseAudioOutput::Destroy() {
  m_closed = true;
  return 0;
}

void rhBaseAudioOutput::SetVolume(int volume) { m_volume = Limit(volume); }

int rhBaseAudioOutput::GetTime() { return m_clock->Elapsed() + m_clockOffset; }

// Without a device the data is accepted and dropped.
int rhBaseAudioOutput::WriteBuffer(const uint8_t*, int, int, bool*) { return m_closed ? -1 : 0; }

void rhBaseAudioOutput::FadeVolume(int target, int milliseconds) {
  const int from = Limit(m_volume);
  const int to = target < 0 ? 0 : (target > 100 ? 100 : target);
  m_fadeCurrent = from;
  m_fadeTarget = to;
  // The step is in volume units per millisecond: from 100 to 0 in 2000 ms it is -0.05. Nothing
  // changes here; ServicePass walks the volume to the target.
  m_fadeStep = milliseconds > 0 ? float(to - from) / float(milliseconds) : float(to - from);
}

// ---- rhAudioOutputDS

rhAudioOutputDS::rhAudioOutputDS() { m_kind = kDirectSound; }

rhAudioOutputDS::~rhAudioOutputDS() { Destroy(); }

int rhAudioOutputDS::GetDeviceRefCount() { return g_deviceRefCount; }

bool rhAudioOutputDS::OpenDevice() {
  // Outputs share one count of device users. m_deviceHeld records that this output added to it, so
  // Destroy gives back just what was taken.
  if (g_deviceRefCount > 0) {
    ++g_deviceRefCount;
    m_deviceHeld = true;
    geLogPrintf(g_MessageLogger, 0, 0, "rhAudioOutputDS::Open, DS already open");
    return true;
  }
  if (GetMixer() == nullptr) {
    geLogPrintf(g_MessageLogger, 0, 0, "rhAudioOutputDS::Open FAILED, %x", 0x88780078u);  // no driver
    return false;
  }
  ++g_deviceRefCount;
  m_deviceHeld = true;
  return true;
}

bool rhAudioOutputDS::Create() {
  const int blockAlign = m_channels * m_bitsPerSample / 8;
  // The channel count is tested first, so zero channels never reach the remainder by blockAlign.
  if ((m_channels != 1 && m_channels != 2) || m_sampleRate <= 0 || m_blockSize <= 0 ||
      m_blockSize % blockAlign != 0) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "rhAudioOutputDS::Create - CreateSoundBuffer For Secondary Buffer FAILED");
    return false;
  }
  // Whole groups of four blocks holding one second.
  const int64_t perSecond = int64_t(m_sampleRate) * blockAlign;
  const int64_t group = int64_t(4) * m_blockSize;
  // Rounds up to whole groups. At 44100 Hz with 4-byte frames and 4096-byte blocks, a second is
  // 176400 bytes and a group 16384, so 11 groups make 180224 bytes, or 1021 ms.
  const int64_t groups = (perSecond + group - 1) / group;
  m_bufferSize = static_cast<int>(group * groups);
  m_bufferDuration = static_cast<int>(int64_t(m_bufferSize / blockAlign) * 1000 / m_sampleRate);
  m_DSBuf = std::make_unique<platform::SoundLoopBuffer>(uint32_t(m_bufferSize / blockAlign),
                                                        uint32_t(m_sampleRate));
  // The mixer gets a plain pointer, so Destroy has to take the buffer out of the mixer before
  // freeing it.
  GetMixer()->AddLoopBuffer(m_DSBuf.get());
  m_BufMan = std::make_unique<rhBufMan>();
  m_BufMan->SetQueues(1, 256);
  // Comes after the buffer is made, because SetVolume sets a gain only when there is one.
  SetVolume(m_volume == kVolumeUnset ? 100 : m_volume.load());
  return true;
}

int rhAudioOutputDS::Open(int sampleRate, int channels, int blockSize, bool overlay) {
  rhBaseAudioOutput::Open(sampleRate, channels, blockSize, overlay);
  // Cleared before the steps that can fail; otherwise the Destroy on the failure path would return
  // at once and leave the device count and buffer behind.
  m_destroyed = false;
  if (!OpenDevice() || !Create()) {
    Destroy();
    return -1;
  }
  m_serviceSegments = kSegments;
  // While filling, ServicePass leaves the buffer alone, so the thread may run before there is any
  // sound.
  m_state = kFilling;
  m_AudioServiceExitReady = std::make_unique<rhSyncEvent>();
  m_AudioServiceExitReady->Create("rhAudioOutputDS::m_AudioServiceExitReady");
  m_ServiceWake = std::make_unique<rhSyncEvent>();
  m_ServiceWake->Create("rhAudioOutputDS::m_ServiceWake");
  m_lastBlockTime = m_clockBase = m_clockCorrection = m_serviceTime = 0;
  m_framesOut = 0;
  // The thread starts last, as it uses the events, the buffer and the queue from its first pass.
  m_serviceThread = std::make_unique<rhThread>();
  rhThread::Create(m_serviceThread.get(), &ServiceProc, this, 3,
                   overlay ? "service_audio_O" : "service_audio");
  return 0;
}

uint64_t rhAudioOutputDS::GetPlayedFrames() const { return m_DSBuf ? m_DSBuf->PlayedFrames() : 0; }

int rhAudioOutputDS::GetPlayCursor() const {
  // Turns the position from frames into bytes, the unit of the segment bounds it is compared with.
  return m_DSBuf ? int(m_DSBuf->PlayPosition()) * m_channels * m_bitsPerSample / 8 : 0;
}

// Moves whole blocks from the queue into the loop buffer from byte "at" on, until the space is
// used or no block is to be had. Returns the bytes copied; lastTime gets the media time of the
// last block and is left alone if there was none. Callers hold m_fill.
int rhAudioOutputDS::FillFromQueue(int at, int bytes, int* lastTime) {
  const int blockAlign = m_channels * m_bitsPerSample / 8;
  int copied = 0;
  while (copied + m_blockSize <= bytes) {
    int time = 0, length = 0;
    uint8_t* data = nullptr;
    const int got = m_BufMan->GetBuffer(0, &time, &data, &length);
    if (got == -1) geLogPrintf(g_MessageLogger, 0, 0, "Bad queue in GetBuffer");
    if (got != 0) break;
    const uint32_t frame = uint32_t((at + copied) / blockAlign);
    const uint32_t frames = uint32_t(length / blockAlign);
    const int16_t* pcm = reinterpret_cast<const int16_t*>(data);
    if (m_channels == 2)
      m_DSBuf->Write(frame, pcm, frames);
    else
      m_DSBuf->WriteMono(frame, pcm, frames);
    --m_queuedBlocks;
    // The running total tells BackFillSilence how many frames must have been played before the
    // sound has been heard to its end.
    m_framesOut += frames;
    *lastTime = time;
    copied += m_blockSize;
  }
  return copied;
}

int rhAudioOutputDS::WriteBuffer(const uint8_t* data, int length, int mediaTime, bool* started) {
  if (m_closed || !m_BufMan) return -1;
  if (m_blockSize >= 8192) {
    geLogPrintf(g_MessageLogger, 0, 0, "rhAudioOutputDS::WriteBuffer - ERROR - buffer size mismatch!");
    return -1;
  }
  if (length != m_blockSize) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "rhAudioOutputDS::WriteBuffer - Whut Whoa length %d does not match blocksize %d", length,
                m_blockSize);
    return -1;
  }
  // Counted before the block is queued, because the service thread may take it and lower the count
  // at once.
  ++m_queuedBlocks;
  if (m_overlay)
    geLogPrintf(g_MessageLogger, 0, 6, "rhAudioOutputDS::WriteBuffer - block count = %d",
                m_queuedBlocks.load());
  // With the queue full the caller waits here in 5 ms steps for the service thread to make room;
  // closing the output ends the wait.
  while (m_BufMan->AddBuffer(0, mediaTime, data, length) == rhBufMan::kFull) {
    if (m_closed) {
      --m_queuedBlocks;
      return -1;
    }
    rhSleep(5);
  }
  if (m_state != kFilling) return 0;
  // Kept so that BackFillSilence can report the start when the sound is too short to start here.
  m_startedFlag = started;
  // A buffer of 180224 bytes needs 44 blocks of 4096 before it starts.
  if (m_BufMan->GetCount(0) * m_blockSize < m_bufferSize) {
    geLogPrintf(g_MessageLogger, 0, 5, "rhAudioOutputDS::WriteBuffer - audio buffer is delaying start");
    return 0;
  }
  rhLock lock(m_fill);
  int last = 0;
  const int filled = FillFromQueue(0, m_bufferSize, &last);
  if (filled < m_bufferSize) {
    geLogPrintf(g_MessageLogger, 0, 0,
                "rhAudioOutputDS::WriteBuffer - WhutWhoa - not enough bytes to fill buffer before starting");
    return -1;
  }
  // GetTime takes a whole buffer's length off this, so the time begins near that of the first
  // block although the base is the last one's.
  m_clockBase = last;
  m_lastBlockTime = last;
  geLogPrintf(g_MessageLogger, 0, 5, "rhAudioOutputDS::WriteBuffer - Start Play");
  m_serviceIndex = 0;
  m_DSBuf->SetPlayPosition(0);
  m_DSBuf->Play();
  geLogPrintf(g_MessageLogger, 0, 4, "rhAudioOutputDS::WriteBuffer - Starting - block count = %d",
              m_queuedBlocks.load());
  if (started) *started = true;
  m_clock->Start();
  m_serviceTime = 0;
  // Set last, since ServicePass and GetTime start using the clock fields once they see this state.
  m_state = kPlaying;
  return 0;
}

uint32_t rhAudioOutputDS::ServiceProc(void* output) {
  static_cast<rhAudioOutputDS*>(output)->AudioService();
  return 0;
}

void rhAudioOutputDS::AudioService() {
  for (;;) {
    // Destroy sets this event to cut the wait short; otherwise a pass runs about every 100 ms, the
    // interval the fade step counts on.
    m_ServiceWake->Wait(100);
    if (!ServicePass()) break;
  }
  rhDelayPoint("service_audio exit");
  m_AudioServiceExitReady->Set();
  rhDelayPoint("service_audio end");
}

// One round of the service thread: moves a fade on by a step, then refills at most one segment.
// False tells the thread to end, which happens once the state is kStopped.
bool rhAudioOutputDS::ServicePass() {
  const char* prefix =
      m_overlay ? "rhAudioOutputDS::AudioService OVERLAY " : "rhAudioOutputDS::AudioService MAIN ";
  const int current = m_fadeCurrent, target = m_fadeTarget;
  if (current != target) {
    // One pass covers 100 ms: a step of -0.05 lowers the volume by 5, so 100 to 0 takes 20 passes.
    // A step that would pass the target, or that rounds to 0, goes straight to it.
    int next = current + int(m_fadeStep * 100);
    if ((target > current && next > target) || (target < current && next < target) || next == current)
      next = target;
    m_fadeCurrent = next;
    SetVolume(next);
  }
  const int state = m_state;
  if (state == kStopped) return false;
  if (state != kPlaying) return true;
  rhLock lock(m_fill);
  // The state was read before the lock was taken and may have changed during the wait for it, so
  // it is read again.
  if (m_state != kPlaying) return m_state != kStopped;
  const int blockAlign = m_channels * m_bitsPerSample / 8;
  // FillFromQueue copies whole blocks only, so a segment has to be a multiple of the block size;
  // otherwise a pass could not fill it and would count as dry.
  const int segment = m_bufferSize / m_serviceSegments;
  const int segmentMs = int(int64_t(segment / blockAlign) * 1000 / m_sampleRate);
  const int k = m_serviceIndex;
  const int play = GetPlayCursor();
  const int start = k * segment, end = (k + 1) * segment;
  // The segment is still being played and must not be overwritten. The end counts as inside, so a
  // play position exactly on the border waits for another pass.
  if (play >= start && play <= end) {
    geLogPrintf(g_MessageLogger, 0, 6,
                "%s - Waiting for fill area, play = %d, write = %d, service = %d, serviceIndex = %d", prefix,
                play, (play + m_blockSize) % m_bufferSize, start, k);
    return true;
  }
  int last = 0;
  const int filled = FillFromQueue(start, segment, &last);
  if (filled < segment) {
    // Dry: the rest plays silence and the clock runs on from its last values.
    m_DSBuf->Silence(uint32_t((start + filled) / blockAlign), uint32_t((segment - filled) / blockAlign));
  } else {
    const int previous = m_lastBlockTime;
    // The last block's time should advance by one segment. If a segment lasts 250 ms and the time
    // goes from 1000 to 1300, the extra 50 goes into the correction. GetTime subtracts it, so the
    // jump is spread out instead of showing at once.
    if (last != previous + segmentMs) m_clockCorrection += (last - previous) - segmentMs;
    m_lastBlockTime = last;
    m_serviceTime = m_clock->Elapsed();
    // How far the play position has run beyond this segment, counted round the end of the buffer.
    // With a 1000 ms buffer, the last block at 2000 and the position 50 ms past the segment, the
    // base is 2050 and GetTime gives 1050: the new data is heard 950 ms later.
    const int distance = play > end ? play - end : m_bufferSize - end + play;
    m_clockBase = last + int(int64_t(distance / blockAlign) * 1000 / m_sampleRate);
  }
  m_serviceIndex = (k + 1) % m_serviceSegments;
  return true;
}

int rhAudioOutputDS::GetTime() {
  // Gives 0 while filling, paused or closed, so 0 does not always mean the start of the media.
  if (m_closed || m_state != kPlaying) return 0;
  const int correction = m_clockCorrection;
  // The clock time since the last refill is added to that refill's base; the buffer's length comes
  // off because the newest block is heard almost a whole buffer later.
  const int t =
      (m_clock->Elapsed() - m_serviceTime) + m_clockBase - m_bufferDuration - correction + m_clockOffset;
  // The correction eases back towards 0 from either side.
  if (correction > 3)
    m_clockCorrection -= 3;
  else if (correction >= 1)
    m_clockCorrection -= 1;
  else if (correction < -3)
    m_clockCorrection += 3;
  else if (correction <= -1)
    m_clockCorrection += 1;
  return t;
}

void rhAudioOutputDS::ApplyVolume() {
  if (m_DSBuf) m_DSBuf->SetGain(Gain(m_bufferVolume));
}

void rhAudioOutputDS::SetVolume(int volume) {
  const int v = Limit(volume);
  // Remembered even while muted or closed, so that unmuting and the next Open can apply it.
  m_volume = v;
  if (m_DSBuf && !m_closed) {
    geLogPrintf(g_MessageLogger, 0, 4, "rhAudioOutputDS::SetVolume = %d", v);
    if (!m_muted) {
      // Hundredths of a decibel: 100 gives 0, 50 gives -2500 and a gain of about 0.056, and 0
      // gives -5000, very faint but not silent.
      m_bufferVolume = v * 50 - 5000;
      ApplyVolume();
    }
  }
}

int rhAudioOutputDS::GetVolume() {
  const int v = int(100.0 - (double(m_bufferVolume) / -5000.0 * 100.0));
  m_volume = v;
  geLogPrintf(g_MessageLogger, 0, 4, "rhAudioOutputDS::GetVolume = %d", v);
  return v;
}

void rhAudioOutputDS::SetMute(bool mute) {
  m_muted = mute;
  if (!m_DSBuf) return;
  if (mute) {
    // Below the -5000 that SetVolume can reach, and the value that Gain turns into true silence.
    m_bufferVolume = -10000;
    ApplyVolume();
  } else {
    SetVolume(m_volume);
  }
}

void rhAudioOutputDS::Pause(bool pause) {
  if (!m_DSBuf || m_closed) return;
  if (pause) {
    if (m_state == kPlaying) {
      m_DSBuf->Stop();
      m_state = kPaused;
    }
  } else if (m_state == kPaused) {
    // A pause before the start leaves the output filling.
    m_DSBuf->Play();
    m_state = kPlaying;
    // The clock and m_serviceTime restart together, so the time spent paused does not enter the
    // difference that GetTime takes.
    m_clock->Start();
    m_serviceTime = 0;
  }
  geLogPrintf(g_MessageLogger, 0, 3, "rhAudioOutputDS::Pause - %d", pause ? 1 : 0);
}

// Called at the end of the data. It starts a sound too short for WriteBuffer to have started and,
// with wait, stays until the sound has been heard.
int rhAudioOutputDS::BackFillSilence(bool wait) {
  if (m_closed) return 0;
  geLogPrintf(g_MessageLogger, 0, 5, "rhAudioOutputDS::BackFillSilence");
  if (m_state == kFilling && m_BufMan && m_BufMan->GetCount(0) > 0) {
    // Less than a buffer of sound in all: it starts with silence behind it.
    rhLock lock(m_fill);
    int last = 0;
    const int filled = FillFromQueue(0, m_bufferSize, &last);
    const int blockAlign = m_channels * m_bitsPerSample / 8;
    m_DSBuf->Silence(uint32_t(filled / blockAlign), uint32_t((m_bufferSize - filled) / blockAlign));
    // The silent part counts as if it were sound, since GetTime takes off the whole buffer. With a
    // 1000 ms buffer, 300 ms of it filled and the last block at 280, the base is 980 and the time
    // begins at -20.
    m_clockBase = last + (m_bufferSize - filled) / blockAlign * 1000 / m_sampleRate;
    m_lastBlockTime = last;
    m_serviceIndex = 0;
    m_DSBuf->SetPlayPosition(0);
    m_DSBuf->Play();
    if (m_startedFlag) *m_startedFlag = true;
    m_clock->Start();
    m_serviceTime = 0;
    m_state = kPlaying;
  }
  // Waits until the last block has been heard, not only handed to the
  // buffer: a second of sound would otherwise be cut by the Destroy that follows.
  const auto heard = [this] { return m_DSBuf && m_DSBuf->PlayedFrames() >= m_framesOut.load(); };
  const int blockMs = int(int64_t(m_blockSize / (m_channels * m_bitsPerSample / 8)) * 1000 / m_sampleRate);
  // An upper limit for the wait, so that a mixer that no longer plays cannot hold the caller for
  // ever: the buffer, 257 blocks and a second more. With 1021 ms and 23 ms blocks that is 7932 ms,
  // or 1586 polls.
  const int polls = (m_bufferDuration + 257 * blockMs + 1000) / 5;
  for (int i = 0; wait && !m_closed && m_state == kPlaying && (m_queuedBlocks > 0 || !heard()) && i < polls;
       ++i) {
    geLogPrintf(g_MessageLogger, 0, 6, "rhAudioOutputDS::BackFillSilence waitForComplete");
    rhSleep(5);
  }
  geLogPrintf(g_MessageLogger, 0, 5, "rhAudioOutputDS::BackFillSilence - done");
  return 0;
}

int rhAudioOutputDS::Destroy() {
  if (m_destroyed) return 0;
  m_destroyed = true;
  // Comes first so that a WriteBuffer waiting for room in the queue sees it at its next 5 ms poll
  // and leaves.
  m_closed = true;
  rhSleep(10);
  geLogPrintf(g_MessageLogger, 0, 3, "rhAudioOutputDS::Destroy - Begin");
  geLogPrintf(g_MessageLogger, 0, 5, "rhAudioOutputDS::Destroy - RefCnt = %d", g_deviceRefCount);
  if (m_DSBuf) m_DSBuf->Stop();
  geLogPrintf(g_MessageLogger, 0, 5, "rhAudioOutputDS::Destroy - m_DSBuf Stopped");
  // Makes the next ServicePass return false, which ends the service thread.
  m_state = kStopped;
  rhSleep(10);
  // The service thread reads the buffer and the queue: they go once it has
  // ended, however long that takes.
  if (!rhThread::End(m_serviceThread, m_overlay ? "service_audio_O" : "service_audio", kServiceEndMs, [this] {
        // Wakes the thread from its wait of up to 100 ms so that it sees kStopped at once.
        if (m_ServiceWake) m_ServiceWake->Set();
      }))
    geLogPrintf(g_MessageLogger, 0, 3, "rhAudioOutputDS::Destroy - AudioService exit timeout!");
  // Out of the mixer before it is freed, as the mixer holds a plain pointer to it.
  if (m_DSBuf && GetMixer()) GetMixer()->RemoveLoopBuffer(m_DSBuf.get());
  m_DSBuf.reset();
  geLogPrintf(g_MessageLogger, 0, 5, "rhAudioOutputDS::Destroy - SafeRelease m_DSBuf");
  m_BufMan.reset();
  geLogPrintf(g_MessageLogger, 0, 5, "rhAudioOutputDS::Destroy - SafeRelease m_BufMan");
  geLogPrintf(g_MessageLogger, 0, 5, "rhAudioOutputDS::Destroy - SafeRelease m_Silence");
  if (m_deviceHeld) {
    // An Open that failed for want of a device took no share, so the count is left alone in that
    // case.
    m_deviceHeld = false;
    if (--g_deviceRefCount == 0) {
      geLogPrintf(g_MessageLogger, 0, 5, "rhAudioOutputDS::Destroy - Deleting DS");
      geLogPrintf(g_MessageLogger, 0, 5, "rhAudioOutputDS::Destroy - m_DSPrimaryBuffer->Stop");
      geLogPrintf(g_MessageLogger, 0, 5, "rhAudioOutputDS::Destroy - SafeRelease m_DSPrimaryBuffer");
    }
  }
  m_AudioServiceExitReady.reset();
  m_queuedBlocks = 0;
  geLogPrintf(g_MessageLogger, 0, 4, "rhAudioOutputDS::Destroy - End");
  return 0;
}

// ---- rhAudioOutputWav

rhAudioOutputWav::rhAudioOutputWav() { m_kind = kWaveOut; }

rhAudioOutputWav::~rhAudioOutputWav() {
  if (m_device) Destroy();
}

int rhAudioOutputWav::Open(int sampleRate, int channels, int blockSize, bool overlay) {
  rhBaseAudioOutput::Open(sampleRate, channels, blockSize, overlay);
  if (m_device) return 0;
  // The mixer plays any rate; a format it cannot take is refused, never
  // opened at another rate than the data has.
  const int blockAlign = channels * m_bitsPerSample / 8;
  if (GetMixer() == nullptr || (channels != 1 && channels != 2) || sampleRate <= 0 || blockSize <= 0 ||
      blockSize % blockAlign != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "rhAudioOutputWav::Open - no device for %d Hz, %d channels",
                sampleRate, channels);
    m_closed = true;
    return 10;
  }
  // A large block arrives in pieces of kSubBlockBytes, and WriteBuffer puts them together; a block
  // three times that size takes three calls.
  m_subBlocks = blockSize >= kSubBlockBytes ? blockSize / kSubBlockBytes : 1;
  m_headers.assign(kHeaders, Header{});
  // The block memory is made once here and reused round the ring, so queueing a block is just a
  // copy.
  for (Header& h : m_headers) h.data.assign(size_t(blockSize), 0);
  m_silence.data.assign(size_t(blockSize), 0);
  m_writeIndex = m_readIndex = m_subCount = 0;
  m_started = false;
  m_resynced = false;
  m_doneBlocks = 0;
  m_doneBlocksSeen = 0;
  m_lastDataWrite = 0;
  m_backFill = false;
  m_deviceWrites = 0;
  // The device is a ring of kDeviceBlocks blocks, and DeviceWrite fills its slots in turn.
  m_device = std::make_unique<platform::SoundLoopBuffer>(uint32_t(kDeviceBlocks * blockSize / blockAlign),
                                                         uint32_t(sampleRate));
  GetMixer()->AddLoopBuffer(m_device.get());
  SetVolume(m_volume == kVolumeUnset ? 100 : m_volume.load());
  // Cleared before the thread starts: left true by an earlier Destroy, it would end DeviceProc's
  // loop at once.
  m_deviceQuit = false;
  m_deviceThread = std::make_unique<rhThread>();
  rhThread::Create(m_deviceThread.get(), &DeviceProc, this, 3, overlay ? "waveout_done_O" : "waveout_done");
  return 0;
}

uint32_t rhAudioOutputWav::DeviceProc(void* output) {
  auto* self = static_cast<rhAudioOutputWav*>(output);
  while (!self->m_deviceQuit) {
    self->PollDevice();
    rhSleep(5);
  }
  rhDelayPoint("waveout_done end");
  return 0;
}

void rhAudioOutputWav::PollDevice() {
  if (!m_device) return;
  const uint64_t blockFrames = uint64_t(m_blockSize / (m_channels * m_bitsPerSample / 8));
  // Whole blocks played so far. With 1024 frames to a block, 5000 frames played make 4; if 2 were
  // already counted, waveOutProc runs twice, so a late poll loses no block.
  const uint64_t done = m_device->PlayedFrames() / blockFrames;
  while (m_doneBlocks < done) {
    ++m_doneBlocks;
    waveOutProc(kDone);
    // Published after waveOutProc has returned, so a block that BackFillSilence sees as done has
    // been dealt with.
    m_doneBlocksSeen = m_doneBlocks;
  }
}

void rhAudioOutputWav::DeviceWrite(const Header& header) {
  const int blockAlign = m_channels * m_bitsPerSample / 8;
  const uint32_t frames = uint32_t(m_blockSize / blockAlign);
  // The slot is the write number modulo the ring size. With 16 slots, the write that follows the
  // first block played is number 16 and lands in slot 0, the one just heard.
  const uint32_t at = uint32_t(m_deviceWrites % kDeviceBlocks) * frames;
  const int16_t* pcm = reinterpret_cast<const int16_t*>(header.data.data());
  if (m_muted)
    m_device->Silence(at, frames);
  else if (m_channels == 2)
    m_device->Write(at, pcm, frames);
  else
    m_device->WriteMono(at, pcm, frames);
  ++m_deviceWrites;
}

// Runs once for each block the device has played and writes exactly one block in return: the next
// queued one or silence. That keeps the writes a constant distance ahead of the play position.
void rhAudioOutputWav::waveOutProc(int message) {
  if (message != kDone) return;
  rhLock lock(m_section);
  // Tested under the lock, because Destroy releases the device while holding it.
  if (!m_device) return;
  if (m_started) {
    if (m_queuedBlocks > 0) {
      Header& h = m_headers[size_t(m_readIndex)];
      --m_queuedBlocks;
      const int heard = h.time - m_latency;
      // The clock is tied to the sound at the first block and again once more than 4000 ms of
      // media have gone by. In between it runs freely, so the uneven timing of the polls does not
      // show in GetTime.
      if (!m_resynced || heard > m_lastResync + 4000) {
        m_resynced = true;
        m_lastResync = heard;
        m_clockAnchor = m_clock->Elapsed() - heard;
      }
      m_readIndex = (m_readIndex + 1) % kHeaders;
      DeviceWrite(h);
      // The number of writes up to and including the last real block; silence written later does
      // not move it, and BackFillSilence waits for this block to be played.
      m_lastDataWrite = m_deviceWrites.load();
    } else {
      if (!m_backFill) geLogPrintf(g_MessageLogger, 0, 6, "rhAudioOutputWav::waveOutProc - Underflow");
      DeviceWrite(m_silence);
    }
  } else {
    // Stop waits for this to reach 0, by which time a few blocks have been played since the data
    // ended.
    if (m_stopCountdown > 0) --m_stopCountdown;
    DeviceWrite(m_silence);  // nothing old plays again
  }
}

// Copies the data into the header at the write position and starts the device once enough blocks
// are queued. A sub-block before the last is kept but not yet queued, and -1 comes back for it; 0
// means that a whole block was queued.
int rhAudioOutputWav::WriteBuffer(const uint8_t* data, int length, int mediaTime, bool* started) {
  if (m_closed || !m_device) return -1;
  m_section.Enter();
  Header& h = m_headers[size_t(m_writeIndex)];
  if (m_subBlocks > 1) {
    // The sub-block's own index within the block.
    const int sub = m_subCount % m_subBlocks;
    if (length != kSubBlockBytes) {
      m_section.Leave();
      return -1;
    }
    std::memcpy(h.data.data() + size_t(sub) * kSubBlockBytes, data, size_t(length));
    // A block assembled from pieces carries the media time of its first piece.
    if (sub == 0) h.time = mediaTime;
    ++m_subCount;
    if (sub != m_subBlocks - 1) {
      m_section.Leave();
      return -1;
    }
  } else {
    if (length != m_blockSize) {
      m_section.Leave();
      geLogPrintf(g_MessageLogger, 0, 0,
                  "rhAudioOutputWav::WriteBuffer - Whut Whoa length %d does not match blocksize %d", length,
                  m_blockSize);
      return -1;
    }
    std::memcpy(h.data.data(), data, size_t(length));
    h.time = mediaTime;
  }
  if (!m_started && m_queuedBlocks == 0) m_clock->Start();
  ++m_queuedBlocks;
  m_writeIndex = (m_writeIndex + 1) % kHeaders;
  if (m_queuedBlocks > 252) {
    // The section has to be left during the wait, since waveOutProc needs it to take blocks off
    // the queue. Waiting from above 252 down to 224 lets the caller then write a run of blocks
    // without stopping at each one.
    m_section.Leave();
    while (m_queuedBlocks > 224) {
      if (m_closed) return -1;
      rhSleep(5);
    }
    m_section.Enter();
  }
  if (m_queuedBlocks >= kHeaders)
    geLogPrintf(g_MessageLogger, 0, 5, "rhAudioOutput::WriteBuffer - Buffer overflow");
  // One block more than the device holds, so that after the first fill a block is still queued for
  // the first done message.
  if (!m_started && m_queuedBlocks > kDeviceBlocks) {
    // The first 16 blocks go to the device and leave the queue.
    for (int i = 0; i < kDeviceBlocks; ++i) {
      DeviceWrite(m_headers[size_t(m_readIndex)]);
      m_readIndex = (m_readIndex + 1) % kHeaders;
      --m_queuedBlocks;
    }
    m_lastDataWrite = m_deviceWrites.load();
    geLogPrintf(g_MessageLogger, 0, 5, "rhAudioOutput::WriteBuffer - Start Primary Buffer");
    const int blockAlign = m_channels * m_bitsPerSample / 8;
    // Twenty blocks in milliseconds, the delay waveOutProc assumes between writing a block and
    // hearing it. Blocks of 1024 frames at 44100 Hz give 464, so a block stamped 1000 sets the
    // time to 536 as it is written.
    m_latency = int(20.0f * (float(m_blockSize / blockAlign) * 1000.0f / float(m_sampleRate)));
    m_clock->Start();
    m_started = true;
    m_device->SetPlayPosition(0);
    m_device->Play();
    if (started) *started = true;
  }
  m_section.Leave();
  return 0;
}

int rhAudioOutputWav::GetTime() {
  if (m_closed || !m_started) return 0;
  // m_clockAnchor is the clock's reading at media time 0, as worked out by waveOutProc, so the
  // difference is the media time now heard.
  return m_clock->Elapsed() + m_clockOffset - m_clockAnchor;
}

void rhAudioOutputWav::SetVolume(int volume) {
  const int v = Limit(volume);
  m_volume = v;
  // A linear gain, unlike the decibel scale of rhAudioOutputDS: 50 gives 32750 of 65535, about
  // 0.5.
  if (m_device && !m_closed && !m_muted) m_device->SetGain(float(v * 655) / 65535.0f);
}

int rhAudioOutputWav::GetVolume() {
  if (!m_device) return 0;
  // The inverse of SetVolume. Rounding before the division keeps a float error from turning 32750
  // into 32749, which would give 49 instead of 50.
  const int v = int(std::lround(m_device->GetGain() * 65535.0f)) / 655;
  m_volume = v;
  return v;
}

void rhAudioOutputWav::SetMute(bool mute) {
  // Blocks already in the device are still heard, up to a full ring of them. The queue goes on
  // moving while muted, so the sound comes back at the right place.
  m_muted = mute;  // muted blocks are zeroed as they go to the device
  if (!mute) SetVolume(m_volume);
}

// There is no gradual fade here: the target applies at once and the duration is ignored.
void rhAudioOutputWav::FadeVolume(int target, int) { SetVolume(target); }

int rhAudioOutputWav::BackFillSilence(bool wait) {
  // Silence follows the queue; with wait, until the device has played the
  // last block written to it.
  m_backFill = true;
  // Gives up after 2000 polls of 5 ms, about ten seconds.
  for (int i = 0; wait && !m_closed && m_started && i < 2000; ++i) {
    if (m_queuedBlocks == 0 && m_doneBlocksSeen.load() >= uint64_t(m_lastDataWrite.load())) break;
    rhSleep(5);
  }
  return 0;
}

void rhAudioOutputWav::Stop() {
  if (m_started) {
    // Set before m_started is cleared, because waveOutProc counts it down as soon as it finds the
    // output not started.
    m_stopCountdown = 5;
    m_started = false;
    // Needs the device thread still running to count down; waits at most 500 ms.
    for (int i = 0; i < 50 && m_stopCountdown > 0; ++i) rhSleep(10);
  }
  if (m_device) m_device->Stop();
}

int rhAudioOutputWav::Destroy() {
  m_closed = true;
  // Without a device, after a failed Open or an earlier Destroy, there is nothing to release.
  if (!m_device) return -1;
  geLogPrintf(g_MessageLogger, 0, 2, "rhAudioOutputWav::Destroy");
  // Comes before the thread is ended, since the countdown in Stop depends on it.
  Stop();
  geLogPrintf(g_MessageLogger, 0, 5, "rhAudioOutputWav::Destroy StopPrimaryBuffer -done");
  // The device thread reads the headers and the device: they go once it has ended.
  rhThread::End(m_deviceThread, m_overlay ? "waveout_done_O" : "waveout_done", kDeviceEndMs,
                [this] { m_deviceQuit = true; });
  if (GetMixer()) GetMixer()->RemoveLoopBuffer(m_device.get());
  {
    // Keeps a WriteBuffer that is still inside the section from losing its headers in the middle
    // of a copy.
    rhLock lock(m_section);
    m_headers.clear();
    geLogPrintf(g_MessageLogger, 0, 5, "rhAudioOutputWav::Destroy DestroyPrimaryBuffer -done");
    m_silence.data.clear();
    m_device.reset();
  }
  m_queuedBlocks = 0;
  geLogPrintf(g_MessageLogger, 0, 5, "rhAudioOutputWav::Destroy waveOutClose -done");
  return 0;
}
