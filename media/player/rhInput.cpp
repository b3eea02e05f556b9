/*
 * Plays a movie file: Process calls move samples into two queues, and one decode thread per queue
 * empties it. Init starts both threads, but they wait on events: the first pass releases the audio
 * thread, which releases the video thread once sound is playing or given up and enough pictures
 * are queued. m_State steers all three: 1 feeding, 0 all queued, -1 paused, -2 stopped. Play,
 * Pause and Stop post a request that the next pass turns into a state, so another thread has to
 * keep calling Process. m_PassLock guards the file, m_FrameLock the decoder's picture, m_NapLock
 * the sleeps.
 */
#include "media/player/rhInput.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "media/player/rhAudioOutput.h"
#include "media/player/rhBaseOutput.h"
#include "media/player/rhCodec.h"
#include "media/player/rhFileReader.h"

namespace {
constexpr int kVideoQueue = 0, kAudioQueue = 1;
}

// ---- rhBaseInput

void rhBaseInput::RefreshOutput() {
  if (m_VideoOutput) m_VideoOutput->RequestDraw(true);
}

// Every refusal comes before a buffer is obtained, so a buffer once taken is handed back by
// ReleaseBuffer at the end. Callers hold m_FrameLock, since a decode rewrites the planes read
// here.
void rhBaseInput::PresentFrame(rhBaseOutput* output, rhCodec* decoder) {
  if (!output || !decoder) return;
  const int kind = output->GetKind();
  if (kind != rhBaseOutput::kNull && kind != rhBaseOutput::kWindow && kind != rhBaseOutput::kDirect3D) return;
  const int w = decoder->GetWidth(), h = decoder->GetHeight();
  const uint8_t* y = decoder->GetY();
  const uint8_t* u = decoder->GetU();
  const uint8_t* v = decoder->GetV();
  if (w <= 0 || h <= 0 || !y) return;
  int pitch = 0;
  uint8_t* surface = nullptr;
  // A refused buffer (an output not active, a lost device) drops the picture.
  if (output->GetBuffer(&surface, &pitch) != 0 || !surface) return;
  if (decoder->IsPlanar() && u && v) {
    const int ys = decoder->GetYLineSize(), cs = decoder->GetUVLineSize();
    if (pitch == ys) {
      std::memcpy(surface, y, size_t(w) * size_t(h));
    } else {
      for (int r = 0; r < h; ++r)
        std::memcpy(surface + size_t(r) * size_t(pitch), y + size_t(r) * size_t(ys), size_t(w));
    }
    // Chroma starts after h full surface rows, padding included: for 640x480 with a pitch of 704
    // that is byte 337920.
    uint8_t* chroma = surface + size_t(pitch) * size_t(h);
    const int cw = w / 2, ch = h / 2;
    if (kind == rhBaseOutput::kWindow) {
      // V then U, each at half the pitch.
      const int half = pitch / 2;
      for (int r = 0; r < ch; ++r)
        std::memcpy(chroma + size_t(r) * size_t(half), v + size_t(r) * size_t(cs), size_t(cw));
      chroma += size_t(half) * size_t(ch);
      for (int r = 0; r < ch; ++r)
        std::memcpy(chroma + size_t(r) * size_t(half), u + size_t(r) * size_t(cs), size_t(cw));
    } else {
      // One surface row per chroma row: V then U side by side.
      for (int r = 0; r < ch; ++r) {
        // U starts at cw, not at half the pitch: for a picture 640 wide, V fills bytes 0 to 319
        // and U 320 to 639.
        uint8_t* row = chroma + size_t(r) * size_t(pitch);
        std::memcpy(row, v + size_t(r) * size_t(cs), size_t(cw));
        std::memcpy(row + cw, u + size_t(r) * size_t(cs), size_t(cw));
      }
    }
  } else {
    // A packed picture comes through GetY alone at two bytes a pixel, so a row 640 wide copies
    // 1280 bytes.
    const int ys = decoder->GetYLineSize();
    for (int r = 0; r < h; ++r)
      std::memcpy(surface + size_t(r) * size_t(pitch), y + size_t(r) * size_t(ys), size_t(2 * w));
  }
  output->ReleaseBuffer();
}

void rhBaseInput::Redraw() {
  std::lock_guard<std::mutex> frame(m_FrameLock);
  if (!m_VideoOutput) return;
  // The layout reads the picture's format, which the decoder sets as it
  // opens: under the same lock.
  m_VideoOutput->RefreshLayout();
  if (m_FrameShown) PresentFrame(m_VideoOutput, m_VideoDecoder);
}

// ---- rhFileInput

rhFileInput::rhFileInput() : m_AudioBufferRaw(new uint8_t[kAudioBufferBytes]) {
  m_BufMan.SetQueues(2, kQueueCapacity);
  const uintptr_t at = reinterpret_cast<uintptr_t>(m_AudioBufferRaw.get());
  // Moves up to a 16-byte boundary: an address with remainder 8 gains 8, and the outer % 16 makes
  // an aligned one gain 0 instead of 16. m_AudioBufferRaw keeps the ownership.
  m_AudioBuffer = m_AudioBufferRaw.get() + (16 - at % 16) % 16;
  m_DecodeStart.Create("rhFileInput::DecodeStart");
  m_DecodeAudioStart.Create("rhFileInput::DecodeAudioStart");
  m_VideoExitReady.Create("rhFileInput::VideoExitReady");
  m_AudioExitReady.Create("rhFileInput::AudioExitReady");
}

rhFileInput::~rhFileInput() { Term(false); }

// At clock 1000 a picture due at 1040 waits 40, one due at 1500 waits 100, and one due at 990
// gives 0.
int rhFileInput::PictureWait(int pictureTime, int clock) {
  const int d = pictureTime - clock;
  return d >= 1 ? std::min(d, 100) : 0;
}

int rhFileInput::Clock() {
  // Elapsed time runs on through a pause, so the paused time, which Pass adds up on resume, is
  // taken off.
  if (m_OwnClock || !m_AudioOutput) return m_Clock.Elapsed() - m_PausedMs;
  return m_AudioOutput->GetTime();
}

int rhFileInput::Init(const char* path, bool overlay) {
  // Comes before m_PassLock is taken: Term locks that mutex itself, and its Stop waits for a pass
  // to run.
  Term(false);
  // The pass waits while the file is replaced; Init itself never waits for it.
  std::lock_guard<std::mutex> pass(m_PassLock);
  m_Overlay = overlay;
  m_File = std::make_unique<rhFileReader>();
  // A file that cannot be read, or has no pictures, fails here: it would
  // otherwise show a frozen movie.
  if (m_File->Open(path) != 0 || m_File->Parse() != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "Couldn't find file %s", path ? path : "");
    m_File.reset();
    return -1;
  }
  m_File->PreBuildOffsets();
  const int video = m_File->GetVideoTrack();
  if (video < 0 || m_File->GetNumSamples(video) == 0 || !m_VideoDecoder) {
    geLogPrintf(g_MessageLogger, 0, 0, "rhFileInput::Init - no video track in %s", path ? path : "");
    m_File.reset();
    return -1;
  }
  {
    // Keeps a redraw out until the new size is set and m_FrameShown is false, so no picture of the
    // previous file is presented.
    std::lock_guard<std::mutex> frame(m_FrameLock);
    m_VideoDecoder->SetSize(m_File->GetWidth(), m_File->GetHeight());
    m_VideoDecoder->SetTimeScale(float(m_File->GetTimeScale(video)));
    m_VideoDecoder->Reset();
    m_FrameShown = false;
  }

  m_AudioPlaying = false;
  m_AudioPlayingSeen = false;
  m_VideoFrame = 0;
  m_AudioFrame = 0;
  // State and counters are set before the threads exist. Clearing m_Request drops a request left
  // over from the previous file.
  m_State = 1;
  m_Request = 0;
  m_BufMan.Reset(kVideoQueue);
  m_BufMan.Reset(kAudioQueue);
  if (m_AudioDecoder) m_AudioDecoder->Reset();
  m_VideoPrimed = m_VideoReleased = m_AudioReleased = false;
  m_VideoDone = m_AudioDone = false;
  m_VideoEnded = m_AudioEnded = false;
  m_VideoTries = m_AudioTries = 0;
  m_VideoCut = m_AudioCut = false;
  m_FirstPass = true;
  m_OwnClock = false;
  m_PausedMs = 0;

  // Stop and Term leave the start events set; without the reset the new threads could run before
  // the first pass has queued anything.
  m_DecodeStart.Reset();
  m_DecodeAudioStart.Reset();
  m_VideoExitReady.Reset();
  m_AudioExitReady.Reset();
  m_DecodeVideoThread = std::make_unique<rhThread>();
  m_DecodeAudioThread = std::make_unique<rhThread>();
  rhThread::Create(m_DecodeVideoThread.get(), &DecodeVideoThreadProc, this, 3,
                   overlay ? "decode_video_O" : "decode_video");
  rhThread::Create(m_DecodeAudioThread.get(), &DecodeAudioThreadProc, this, 3,
                   overlay ? "decode_audio_O" : "decode_audio");
  if (overlay) m_DecodeVideoThreadId = int(m_DecodeVideoThread->GetId());

  // The sound's format from its configuration and first sample opens the
  // audio output; without sound the pictures follow the input's own clock.
  bool sound = false;
  const int audio = m_File->GetAudioTrack();
  if (audio >= 0 && m_File->GetNumSamples(audio) > 0 && m_AudioDecoder && m_AudioOutput) {
    int length = 0;
    uint8_t* data = nullptr;
    int size = 0;
    // The configuration goes in before the first sample. Both are decoded here to learn the
    // format; m_AudioFrame stays 0, so the first pass queues sample 0 again for playing.
    if (m_AudioDecoder->Decode(m_File->GetAudioConfig(), m_File->GetAudioConfigSize(), m_AudioBuffer,
                               &length) == 0 &&
        m_File->ReadAudioSample(audio, 0, &data, &size) == 0) {
      m_AudioDecoder->Decode(data, size, m_AudioBuffer, &length);
      int rate = 0, channels = 0, block = 0;
      m_AudioDecoder->GetFormat(&rate, &channels, &block);
      sound =
          rate > 0 && channels > 0 && block > 0 && m_AudioOutput->Open(rate, channels, block, overlay) == 0;
    }
    if (!sound)
      geLogPrintf(g_MessageLogger, 0, 0,
                  "rhFileInput::Init - no usable sound, the pictures run on their own clock");
  }
  // Marks the sound as already playing, because ReleaseVideoIfReady holds the pictures back until
  // it is.
  if (!sound) {
    m_OwnClock = true;
    m_AudioPlaying = true;
    m_AudioPlayingSeen = true;
  }
  m_StartTick = m_Clock.Now();
  m_Idle = false;
  return 0;
}

bool rhFileInput::SkipPastEnd(int track, int& frame, bool& logged, const char* what) {
  if (!m_File->LiesPastEnd(track, frame)) return false;
  if (!logged)
    geLogPrintf(g_MessageLogger, 0, 0,
                "rhFileInput::Process - the file ends before %s sample %d: it and the rest past the end are "
                "skipped",
                what, frame);
  logged = true;
  ++frame;
  return true;
}

bool rhFileInput::GiveUp(int& tries, const char* what, int frame) {
  // With kReadTries at 3, two failures return false and the third returns true and zeroes the
  // count for the next sample. Callers leave their loop after each failure, so the tries fall on
  // separate passes.
  if (++tries < kReadTries) return false;
  geLogPrintf(g_MessageLogger, 0, 0, "rhFileInput::Process - %s sample %d skipped", what, frame);
  tries = 0;
  return true;
}

// Callers change m_State or m_Request without m_NapLock. Taking the lock for a moment makes sure a
// sleeper that has just tested its condition is really waiting before the notify; otherwise the
// wake-up could be lost.
void rhFileInput::Wake() {
  { std::lock_guard<std::mutex> lock(m_NapLock); }
  m_NapCv.notify_all();
}

void rhFileInput::Request(int request) {
  // There is a single slot: a request posted before the last one was taken replaces it.
  m_Request = request;
  Wake();
}

void rhFileInput::Nap(int ms) {
  std::unique_lock<std::mutex> lock(m_NapLock);
  m_NapCv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_State == -2; });
}

void rhFileInput::NapUntilRequest(int ms) {
  std::unique_lock<std::mutex> lock(m_NapLock);
  m_NapCv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_Request != 0; });
}

// The nap comes after Pass has let go of m_PassLock, so Init, Stop and Term can take the lock
// meanwhile.
int rhFileInput::Process() {
  int result = Pass();
  // The pass's pause; a request ends it, so that the next pass sees it.
  if (result == RH_STREAMIN_FEEDING || result == RH_STREAMIN_EOD) NapUntilRequest(30);
  return result;
}

int rhFileInput::Pass() {
  std::lock_guard<std::mutex> pass(m_PassLock);
  // Takes and clears the request in one step, so one posted during this pass stays for the next. 1
  // asks for a stop, 2 for play, 3 for a pause.
  const int request = m_Request.exchange(0);
  if (request == 1) {
    m_State = -2;
    Wake();
  }
  if (request == 2) {
    // A pause from 5000 to 8000 on the clock adds 3000, so Clock goes on from 5000. Resuming from
    // a stop adds nothing.
    if (m_State == -1) m_PausedMs += m_Clock.Elapsed() - m_PauseStart;
    // This is 1 even if everything was queued before the pause; the feeding code below then finds
    // both ended flags set and returns the state to 0.
    m_State = 1;
  }
  if (request == 3) {
    m_PauseStart = m_Clock.Elapsed();
    m_State = -1;
    Wake();  // the pause's wait
  }

  // Set once a pause, a stop or the end has been reported. Until Play or Init clears it, passes
  // only answer and feed nothing.
  if (m_Idle) {
    if (m_State == -1) return RH_STREAMIN_PAUSED;
    if (m_State == -2) {
      const int v = m_BufMan.GetCount(kVideoQueue), a = m_BufMan.GetCount(kAudioQueue);
      if (v < 0 || a < 0) return RH_STREAMIN_STOPPED;
      return v == 0 && a == 0 ? RH_STREAMIN_IDLE : RH_STREAMIN_STOPPED;
    }
    return RH_STREAMIN_IDLE;
  }
  if (m_State == 0) {
    // Played out once the queues are empty and the decode threads have
    // shown and written their last samples.
    if (m_BufMan.GetCount(kVideoQueue) == 0 && m_BufMan.GetCount(kAudioQueue) == 0 && m_VideoDone &&
        m_AudioDone) {
      geLogPrintf(g_MessageLogger, 0, 4, "rhFileInput::Process - play done m_BufMan buffer 0 is empty");
      m_Idle = true;
      return RH_STREAMIN_PLAYDONE;
    }
    return RH_STREAMIN_FEEDING;
  }
  if (m_State == -1) {
    m_Idle = true;
    return RH_STREAMIN_PAUSED;
  }
  if (m_State == -2) {
    m_Idle = true;
    return RH_STREAMIN_STOPPED;
  }
  if (!m_File) return RH_STREAMIN_IDLE;

  int result = RH_STREAMIN_FEEDING;
  const int video = m_File->GetVideoTrack();
  const int videoCount = m_File->GetNumSamples(video);
  while (!m_VideoEnded) {
    const int count = m_BufMan.GetCount(kVideoQueue);
    // Stops with 32 slots free, that is at 224 of 256 samples. A negative count also ends the
    // loop.
    if (count < 0 || kQueueCapacity - count <= kFreeSlots) break;
    uint8_t* data = nullptr;
    int length = 0;
    if (m_VideoFrame >= videoCount) {
      m_VideoEnded = true;
      // A short clip is primed once all of it is queued.
      m_VideoPrimed = true;
      geLogPrintf(g_MessageLogger, 0, 5, "rhFileInput::Process - video EOD, frame = %d", m_VideoFrame);
      break;
    }
    if (m_File->ReadVideoSample(video, m_VideoFrame, &data, &length) != 0) {
      // No later pass reads what the file does not hold.
      if (SkipPastEnd(video, m_VideoFrame, m_VideoCut, "video")) {
        m_VideoTries = 0;
        continue;
      }
      if (GiveUp(m_VideoTries, "video", m_VideoFrame)) ++m_VideoFrame;
      break;
    }
    const int time = int(m_File->GetSampleTime(video, m_VideoFrame));
    geLogPrintf(g_MessageLogger, 0, 6, "frame = %d, time = %d, len = %d", m_VideoFrame, time, length);
    if (m_BufMan.AddBuffer(kVideoQueue, time, data, length) != 0) {
      geLogPrintf(g_MessageLogger, 0, 0, "Whut Whoa - buffer issue");
      // m_VideoFrame has not moved, so the next pass offers the same sample again.
      break;
    }
    m_VideoTries = 0;
    // Turns true with the 17th queued picture and stays true when the queue runs low later.
    if (m_BufMan.GetCount(kVideoQueue) > kPrimedSamples) m_VideoPrimed = true;
    ++m_VideoFrame;
  }

  const int audio = m_File->GetAudioTrack();
  const int audioCount = audio >= 0 ? m_File->GetNumSamples(audio) : 0;
  if (!m_AudioEnded && (audio < 0 || m_AudioFrame >= audioCount)) {
    m_AudioEnded = true;
    geLogPrintf(g_MessageLogger, 0, 5, "rhFileInput::Process - audio EOD, frame = %d", m_AudioFrame);
  }
  while (!m_AudioEnded && m_AudioFrame < audioCount) {
    const int count = m_BufMan.GetCount(kAudioQueue);
    if (count < 0 || kQueueCapacity - count <= kFreeSlots) break;
    uint8_t* data = nullptr;
    int length = 0;
    if (m_File->ReadAudioSample(audio, m_AudioFrame, &data, &length) != 0) {
      if (SkipPastEnd(audio, m_AudioFrame, m_AudioCut, "audio")) {
        m_AudioTries = 0;
        continue;
      }
      geLogPrintf(g_MessageLogger, 0, 0, "audio err, length = %d", length);
      if (GiveUp(m_AudioTries, "audio", m_AudioFrame)) ++m_AudioFrame;
      break;
    }
    // An oversized sample is treated like an unreadable one: it is tried on three passes, then
    // skipped, and never reaches the queue.
    if (length > kMaxAudioSample) {
      geLogPrintf(g_MessageLogger, 0, 0, "Whut Whoa - audio length = %d", length);
      if (GiveUp(m_AudioTries, "audio", m_AudioFrame)) ++m_AudioFrame;
      break;
    }
    if (m_BufMan.AddBuffer(kAudioQueue, int(m_File->GetSampleTime(audio, m_AudioFrame)), data, length) != 0) {
      geLogPrintf(g_MessageLogger, 0, 0, "Whut Whoa - buffer issue");
      break;
    }
    m_AudioTries = 0;
    ++m_AudioFrame;
  }
  // Looks again after the loop, so the pass that queues the last sample also reports the end.
  if (!m_AudioEnded && m_AudioFrame >= audioCount) {
    m_AudioEnded = true;
    geLogPrintf(g_MessageLogger, 0, 5, "rhFileInput::Process - audio EOD, frame = %d", m_AudioFrame);
  }
  geLogPrintf(g_MessageLogger, 0, 6,
              "rhFileInput::Process - m_File->GetAudioTrack() = %d, m_AudioFrame = %d, "
              "m_File->GetNumSamples(m_File->GetAudioTrack()) = %d",
              audio, m_AudioFrame, audioCount);
  // In state 0 the decode threads take an empty queue as the end, not as a gap to wait out.
  if (m_VideoEnded && m_AudioEnded) {
    m_State = 0;
    geLogPrintf(g_MessageLogger, 0, 5,
                "rhFileInput::Process - RH_STREAMIN_EOD, video frame = %d, audio frame = %d", m_VideoFrame,
                m_AudioFrame);
    result = RH_STREAMIN_EOD;
  }
  // The audio thread is held back until a pass has had the chance to fill the queues.
  if (m_FirstPass) {
    m_FirstPass = false;
    m_AudioReleased = true;
    m_DecodeAudioStart.Set();
  }
  return result;
}

int rhFileInput::Play() {
  if (m_State < 0) Request(2);
  if (m_AudioOutput) m_AudioOutput->Pause(false);
  m_Idle = false;
  return 0;
}

// The output is silenced before the wait. The wait is bounded at ten rounds of 30 ms, so if no
// pass comes it returns 0 after about 300 ms with the request still pending.
int rhFileInput::Pause() {
  if (m_State >= 0) Request(3);
  if (m_AudioOutput) m_AudioOutput->Pause(true);
  for (int i = 0; i < 10 && m_State != -1; ++i) {
    geLogPrintf(g_MessageLogger, 0, 5, "Waiting for pause, m_State = %d", m_State.load());
    std::unique_lock<std::mutex> lock(m_NapLock);
    m_NapCv.wait_for(lock, std::chrono::milliseconds(30), [this] { return m_State == -1; });
  }
  return 0;
}

int rhFileInput::Stop() {
  if (m_State != -2) {
    Request(1);
    // The next pass turns the request into the stopped state and wakes us.
    for (int i = 0; i < 10 && m_State != -2; ++i) {
      geLogPrintf(g_MessageLogger, 0, 5, "Waiting for stop, m_State = %d", m_State.load());
      std::unique_lock<std::mutex> lock(m_NapLock);
      m_NapCv.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_State == -2; });
    }
    // No pass came within ten rounds of 100 ms, so the state is set here. The lock keeps a pass in
    // progress from writing its own state over it.
    if (m_State != -2) {
      geLogPrintf(g_MessageLogger, 0, 0, "Manually setting m_State to -2, m_State = %d", m_State.load());
      {
        std::lock_guard<std::mutex> pass(m_PassLock);
        m_State = -2;
      }
      Wake();
    }
  }
  // Decode threads still waiting for their start see the stop; Term waits
  // for them to end.
  m_DecodeStart.Set();
  m_DecodeAudioStart.Set();
  return 0;
}

int rhFileInput::Term(bool pause) {
  if (!m_DecodeVideoThread && !m_DecodeAudioThread) {
    m_File.reset();
    return 0;
  }
  geLogPrintf(g_MessageLogger, 0, 2, "rhFileInput::Term");
  // A pause silences at once; the stop ends the decode threads either way,
  // since what they read goes below.
  if (pause) Pause();
  Stop();
  // The threads end before the audio output goes: "decode_audio" may be
  // writing to it. Closing it first ends a write waiting for room.
  if (m_AudioOutput) m_AudioOutput->Close();
  // Releases a thread from either place it can sleep: its start event or a nap.
  const auto wake = [this] {
    m_DecodeStart.Set();
    m_DecodeAudioStart.Set();
    Wake();
  };
  geLogPrintf(g_MessageLogger, 0, 5, "rhFileInput::Term Wait for DecodeVideoThread");
  rhThread::End(m_DecodeVideoThread, m_Overlay ? "decode_video_O" : "decode_video", kExitWaitMs, wake);
  geLogPrintf(g_MessageLogger, 0, 5, "rhFileInput::Term Wait for m_DecodeAudioThread");
  rhThread::End(m_DecodeAudioThread, m_Overlay ? "decode_audio_O" : "decode_audio", kExitWaitMs, wake);
  geLogPrintf(g_MessageLogger, 0, 5, "rhFileInput::Term m_AudioOutput->Destroy");
  if (m_AudioOutput) m_AudioOutput->Destroy();
  geLogPrintf(g_MessageLogger, 0, 5, "rhFileInput::Term Cleanup");
  // Taken only now because Stop above needs passes to run and may lock the mutex itself. Pass
  // reads m_File under it and answers idle when there is none.
  std::lock_guard<std::mutex> pass(m_PassLock);
  m_File.reset();
  m_Idle = true;
  geLogPrintf(g_MessageLogger, 0, 5, "rhFileInput::Term Done!");
  return 0;
}

// Runs on the audio thread. The plain m_AudioPlaying is latched into the atomic
// m_AudioPlayingSeen, which IsStarting reads from other threads; m_VideoReleased makes the release
// happen once per file.
void rhFileInput::ReleaseVideoIfReady() {
  if (m_AudioPlaying) m_AudioPlayingSeen = true;
  if (!m_VideoReleased && m_AudioPlayingSeen && m_VideoPrimed) {
    geLogPrintf(g_MessageLogger, 0, 3,
                "rhFileInput::DecodeAudio - *** VIDEO START PLAYING, video buffers at %d",
                m_BufMan.GetCount(kVideoQueue));
    m_VideoReleased = true;
    m_DecodeStart.Set();
  }
}

uint32_t rhFileInput::DecodeAudioThreadProc(void* input) {
  static_cast<rhFileInput*>(input)->DecodeAudio();
  geLogPrintf(g_MessageLogger, 0, 2, "DecodeAudioThreadProcF exiting!");
  return 0;
}

void rhFileInput::DecodeAudio() {
  if (m_DecodeAudioStart.Wait(300000) != 0) {
    geLogPrintf(g_MessageLogger, 0, 2, "rhFileInput::DecodeAudio wait timeout!");
    m_AudioDone = true;
    m_AudioExitReady.Set();
    return;
  }
  for (;;) {
    if (m_State == -1) {
      Nap(50);
      continue;
    }
    int time = 0, length = 0;
    uint8_t* data = nullptr;
    int got;
    // The release is tried while the queue is empty too, since pictures may become ready when no
    // sound is being decoded.
    while ((got = m_BufMan.GetBuffer(kAudioQueue, &time, &data, &length)) == rhBufMan::kEmpty &&
           m_State == 1) {
      ReleaseVideoIfReady();
      Nap(30);
    }
    const int state = m_State;
    if (state == -2) break;
    if (got != 0) {
      // In state 0 the feeder adds nothing more, so getting no sample ends the thread; in state 1
      // the read is tried again.
      if (state == 0) break;
      Nap(15);
      continue;
    }
    int pcm = 0;
    const int decoded = m_AudioDecoder ? m_AudioDecoder->Decode(data, length, m_AudioBuffer, &pcm) : -1;
    if (decoded == -1)
      geLogPrintf(g_MessageLogger, 0, 0, "AudioDecode bad time = %d, length = %d", time, length);
    if (length > 100000) geLogPrintf(g_MessageLogger, 0, 0, "AudioDecode bad length = %d", length);
    // On the input's own clock samples are still taken and decoded but not written, so the queue
    // drains and the end of play can be reached. A pause or stop that arrived during the decode
    // also prevents the write.
    if (decoded != -1 && m_State >= 0 && pcm > 0 && !m_OwnClock && m_AudioOutput)
      m_AudioOutput->WriteBuffer(m_AudioBuffer, pcm, time, &m_AudioPlaying);
    ReleaseVideoIfReady();
    Nap(15);
  }
  geLogPrintf(g_MessageLogger, 0, 4, "rhFileInput::DecodeAudio, BackFillSilence, m_State==%d",
              m_State.load());
  if (m_AudioOutput && !m_OwnClock) m_AudioOutput->BackFillSilence(true);
  // Sound that never started leaves the pictures to the input's own clock.
  if (!m_AudioPlaying) {
    // Set before the video thread is released below, so its first Clock call already uses the
    // input's clock.
    m_OwnClock = true;
    m_AudioPlaying = true;
  }
  // Releases the video thread after a stop as well; otherwise it would sit on its start event and
  // its done flag would stay false.
  m_VideoPrimed = true;
  ReleaseVideoIfReady();
  m_AudioDone = true;
  rhDelayPoint("decode_audio exit");
  m_AudioExitReady.Set();
  rhDelayPoint("decode_audio end");
  geLogPrintf(g_MessageLogger, 0, 4, "rhFileInput::DecodeAudio done");
}

uint32_t rhFileInput::DecodeVideoThreadProc(void* input) {
  static_cast<rhFileInput*>(input)->DecodeVideo();
  geLogPrintf(g_MessageLogger, 0, 2, "DecodeVideoThreadProc exiting!");
  return 0;
}

void rhFileInput::DecodeVideo() {
  if (m_DecodeStart.Wait(300000) != 0) {
    geLogPrintf(g_MessageLogger, 0, 2, "rhStreamIn::DecodeVideo wait timeout!");
    m_VideoDone = true;
    m_VideoExitReady.Set();
    return;
  }
  // The clock starts at the release, not in Init, so the time spent filling the queues does not
  // make the first pictures late.
  m_Clock.Start();
  m_PausedMs = 0;
  for (;;) {
    if (m_State == -1) {
      Nap(30);
      continue;
    }
    const int count = m_BufMan.GetCount(kVideoQueue);
    if (count < 10) geLogPrintf(g_MessageLogger, 0, 5, "DecodeVideo Buffer Count Low = %d", count);
    int time = 0, length = 0;
    uint8_t* data = nullptr;
    int got;
    while ((got = m_BufMan.GetBuffer(kVideoQueue, &time, &data, &length)) == rhBufMan::kEmpty && m_State == 1)
      Nap(30);
    const int state = m_State;
    if (state == -2) break;
    if (got != 0) {
      if (state == 0) break;
      Nap(5);
      continue;
    }
    rhSample sample;
    sample.data = data;
    sample.length = length;
    sample.time = time;
    int shown;
    bool failed;
    {
      // The lock covers the decode but not the wait that follows, so a redraw is not held up until
      // the picture is due.
      std::lock_guard<std::mutex> frame(m_FrameLock);
      m_FrameShown = false;
      shown = m_VideoDecoder->Decode(sample);
      failed = m_VideoDecoder->Failed();
    }
    if (shown < 0 || failed) {
      geLogPrintf(g_MessageLogger, 0, 0,
                  "rhStreamIn::DecodeVideo - the video decoder failed, playback stops");
      Request(1);
      break;
    }
    // 1 means there is no picture to present; other values from 0 up are used as the picture's
    // time.
    if (shown == 1) continue;
    const int wait = PictureWait(shown, Clock());
    if (wait > 0) Nap(wait);
    // A picture due while pausing is shown after the pause, not lost.
    while (m_State == -1) Nap(30);
    if (m_State >= 0) {
      std::lock_guard<std::mutex> frame(m_FrameLock);
      PresentFrame(m_VideoOutput, m_VideoDecoder);
      // Set even when PresentFrame got no buffer and dropped the picture, so a later redraw tries
      // it again.
      m_FrameShown = true;
    }
  }
  geLogPrintf(g_MessageLogger, 0, 5, "rhStreamIn::DecodeVideo m_State==%d", m_State.load());
  // Comes after the last present, because a pass in state 0 takes this flag to mean that nothing
  // more will be shown.
  m_VideoDone = true;
  rhDelayPoint("decode_video exit");
  m_VideoExitReady.Set();
  rhDelayPoint("decode_video end");
  geLogPrintf(g_MessageLogger, 0, 5, "rhStreamIn::DecodeVideo done");
}
