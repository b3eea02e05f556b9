/*
 * Owns the playback chain of input, decoders and outputs, and the thread that drives it. Setup
 * builds the chain and starts PrimaryInputLoop, which repeatedly calls the input's Process and
 * publishes the result in m_State. The control methods run on other threads: they take m_InputLock
 * before changing the input and read m_State to decide what is allowed. A stop or open therefore
 * becomes visible in m_State only after the loop's next turn. The destructor has to end the loop
 * before DeleteChain may free what it uses.
 */
#include "video/player/rhMediaPlayer.h"

#include <cstdio>
#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "engine/time/geSleep.h"
#include "video/player/rhAudioOutput.h"
#include "video/player/rhCodec.h"
#include "video/player/rhInput.h"
#include "video/player/rhMediaControl.h"
#include "video/player/rhVideoOutputD3D.h"
#include "video/player/rhVideoOutputNull.h"

namespace {
void SleepMs(int ms) { geSleep(uint32_t(ms)); }
}  // namespace

// The archive manager is borrowed: it is never deleted here and must outlive the player. A null
// folder becomes an empty string.
rhMediaPlayer::rhMediaPlayer(const char* baseFolder, rhARKMan* ark) : m_Ark(ark) {
  std::snprintf(m_BaseFolder, sizeof m_BaseFolder, "%s", baseFolder ? baseFolder : "");
  m_StartClock.Start();
}

// Returns a pointer into the given path, not a copy, so it lives only as long as the path.
// "movies/intro.mp4" gives "intro.mp4"; a path without separators comes back whole.
const char* rhMediaPlayer::TitleOf(const char* path) {
  if (!path) return "";
  if (const char* s = std::strrchr(path, '/')) return s + 1;
  if (const char* s = std::strrchr(path, '\\')) return s + 1;
  return path;
}

// Frees the chain, users before what they use. The input thread must not be running: callers have
// either not started it or have already joined it. Each pointer is cleared after its delete, so
// this also works on a half-built chain and can be called again.
void rhMediaPlayer::DeleteChain() {
  // The bar and the overlay hold textures and fonts of the output.
  if (m_Output) m_Output->SetMediaControl(nullptr);
  delete m_MediaControl;
  m_MediaControl = nullptr;
  if (m_Output && m_UserOverlay) m_Output->CreateSurface(rhUserOverlay::kSlot, nullptr, 0, 0, 0);
  delete m_UserOverlay;
  m_UserOverlay = nullptr;
  // The input goes before the decoders and outputs because SetLinks gave it pointers to them.
  delete m_Input;
  m_Input = nullptr;
  delete m_VideoDecoder;
  m_VideoDecoder = nullptr;
  delete m_AudioDecoder;
  m_AudioDecoder = nullptr;
  if (m_AudioOutput) m_AudioOutput->Destroy();
  delete m_AudioOutput;
  m_AudioOutput = nullptr;
  // The output goes last, since the bar, the overlay, the input and the video decoder all refer to
  // it.
  delete m_Output;
  m_Output = nullptr;
}

// Returns 0 with the input thread running, or -1 with the chain deleted. It succeeds only with
// video render kNull or kDirect3D, audio render 1 or 2, video decoder 1, audio decoder 0 and play
// mode 1.
int rhMediaPlayer::Setup(void* display, void* window, const bool* presentWhole, int videoRender,
                         int audioRender, int videoDecoder, int audioDecoder, int playMode, const void*,
                         bool transportBar, bool userOverlay, bool, int, int audioClockOffset,
                         int streamParameter, bool verticalSync) {
  m_VideoRender = videoRender;
  m_AudioRender = audioRender;
  m_VideoDecoderType = videoDecoder;
  m_AudioDecoderType = audioDecoder;
  m_PlayMode = playMode;
  m_StreamParameter = streamParameter;
  // The two decoder numbers run opposite ways: 0 creates the audio decoder, while the video
  // decoder needs 1. Audio 1 and video 0 log nothing here but fail the check for a complete chain
  // below.
  if (audioDecoder == 0)
    m_AudioDecoder = new rhACCDec();
  else if (audioDecoder != 1)
    geLogPrintf(g_MessageLogger, 0, 0, "Unknown audio decoder type = %d", audioDecoder);
  if (videoRender == rhBaseOutput::kNull)
    m_Output = new rhVideoOutputNull(m_Ark);
  else if (videoRender == rhBaseOutput::kDirect3D)
    m_Output = new rhVideoOutputD3D(m_Ark);
  else
    geLogPrintf(g_MessageLogger, 0, 0, "Unknown video render type = %d", videoRender);
  if (m_Output) {
    m_Output->SetDevice(display, window, presentWhole);
    m_Output->SetVSync(verticalSync);
  }
  if (audioRender == 1)
    m_AudioOutput = new rhAudioOutputWav();
  else if (audioRender == 2)
    m_AudioOutput = new rhAudioOutputDS();
  else
    geLogPrintf(g_MessageLogger, 0, 0, "Unknown audio render type = %d", audioRender);
  if (m_AudioOutput) m_AudioOutput->SetClockOffset(audioClockOffset);
  if (videoDecoder == 1) {
    m_VideoDecoder = new rhFFH264Dec(playMode == 0);
    m_VideoDecoder->SetVideoOutput(m_Output);
    m_VideoDecoder->SetSize(640, 336);
  } else if (videoDecoder != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "Unknown video decoder type = %d", videoDecoder);
  }
  if (!m_Output || !m_AudioOutput || !m_VideoDecoder || !m_AudioDecoder) {
    DeleteChain();
    return -1;
  }
  if (playMode != 1) {
    geLogPrintf(g_MessageLogger, 0, 0, "Invalid Play Mode");
    DeleteChain();
    return -1;
  }
  m_Input = new rhFileInput();
  m_Input->SetLinks(m_VideoDecoder, m_AudioDecoder, m_AudioOutput, m_Output);
  if (m_Output->Open() != 0) {
    // Nothing keeps the output that failed: the input and decoder forget it.
    geLogPrintf(g_MessageLogger, 0, 0, "rhMediaPlayer::Setup - the video output could not be opened");
    DeleteChain();
    return -1;
  }
  // Without a window from the caller the output's own handle is used, which is why this waits
  // until Open has succeeded.
  m_AudioOutput->SetWindow(window ? window : m_Output->GetWindowHandle());
  // The bar and the overlay need the Direct3D output. With the null output a request for them is
  // ignored and Setup still succeeds.
  auto* d3d =
      m_Output->GetKind() == rhBaseOutput::kDirect3D ? static_cast<rhVideoOutputD3D*>(m_Output) : nullptr;
  if (userOverlay && d3d) {
    m_UserOverlay = new rhUserOverlay(d3d, m_Ark);
    m_UserOverlay->Init();
  }
  if (transportBar && d3d) {
    m_MediaControl = new rhMediaControl(d3d, m_Ark);
    m_Output->SetMediaControl(m_MediaControl);
    m_MediaControl->Create();
  }
  // The exit event and m_Exit must be ready before the thread starts, because the loop reads one
  // and signals the other.
  m_PrimaryThreadExit.Create("rhMediaPlayer::threadExit");
  m_PrimaryInputThread = std::make_unique<rhThread>();
  m_Exit = 0;
  if (rhThread::Create(m_PrimaryInputThread.get(), PrimaryInputLoop, this, 4, "primaryInput") != 0) {
    // With no thread object the destructor skips its wait for a loop that never ran.
    m_PrimaryInputThread.reset();
    DeleteChain();
    return -1;
  }
  return 0;
}

uint32_t rhMediaPlayer::PrimaryInputLoop(void* argument) {
  auto* self = static_cast<rhMediaPlayer*>(argument);
  while (self->m_Exit != 2) {
    int state;
    bool feeding, starting;
    {
      // The state and both flags are read under one lock, so they describe the same moment. The
      // lock is released before the callback and the sleep, which lets control calls in between
      // turns.
      std::lock_guard<std::mutex> lock(self->m_InputLock);
      state = self->m_Input->Process();
      feeding = self->m_Input->IsFeeding();
      starting = self->m_Input->IsStarting();
    }
    self->m_State = state;
    if (state == RH_STREAMIN_EOD) geLogPrintf(g_MessageLogger, 0, 6, "rhMediaPlayer RH_STREAMIN_EOD");
    // Dropped packets are reported like a normal end: both raise code 4, which MoviePlayer answers
    // by posting its end message.
    if (state == RH_STREAMIN_PLAYDONE || state == RH_STREAMIN_DROPPACKETS) {
      geLogPrintf(g_MessageLogger, 0, 6,
                  state == RH_STREAMIN_PLAYDONE ? "rhMediaPlayer RH_STREAMIN_PLAYDONE"
                                                : "rhMediaPlayer RH_STREAMIN_DROPPACKETS");
      if (self->m_Callback) self->m_Callback(self->m_CallbackUser, 0, 4);
    }
    // Checked again so that an exit requested during Process or the callback skips the last draw
    // and sleep.
    if (self->m_Exit == 2) break;
    // While nothing is being fed, the loop only asks for a redraw about every 30 ms, and only if
    // the display is active. Feeding needs shorter waits: 5 ms, or 10 while starting.
    if (!feeding) {
      if (self->m_DisplayActive && self->m_Output) self->m_Output->RequestDraw(true);
      SleepMs(30);
    } else {
      SleepMs(starting ? 10 : 5);
    }
  }
  geLogPrintf(g_MessageLogger, 0, 2, "primaryInputLoop exiting!");
  // Set before the event, so a destructor woken by the event finds the flag already true.
  self->m_LoopEnded = true;
  self->m_PrimaryThreadExit.Set();
  return 0;
}

void rhMediaPlayer::StopInput() {
  if (!m_Input) return;
  geLogPrintf(g_MessageLogger, 0, 3, "rhMediaPlayer::Stop Calling m_Input->Term()");
  // Waits for a Process call in progress, so the input is never ended in the middle of a turn.
  std::lock_guard<std::mutex> lock(m_InputLock);
  m_Input->Term(false);
}

int rhMediaPlayer::OpenFile(const char* path) {
  if (!m_Input) return -1;
  geLogPrintf(g_MessageLogger, 0, 3, "rhMediaPlayer::OpenFile Stoping Overlay");
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::OpenFile Stoping");
  Stop();
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::OpenFile Stop Done");
  // Stop does not change m_State itself, so this waits for the loop to publish a stopped state,
  // asking again each time. The sleeps add up to about 300 * 16 = 4800 ms, after which the file is
  // opened anyway.
  for (int tries = 0; tries < 300; ++tries) {
    const int s = m_State;
    if (s == RH_STREAMIN_IDLE || s == RH_STREAMIN_PLAYDONE || s == RH_STREAMIN_STOPPED) break;
    geLogPrintf(g_MessageLogger, 0, 0, "rhMediaPlayer::OpenFile m_State = %d", s);
    StopInput();
    SleepMs(16);
  }
  int result;
  {
    std::lock_guard<std::mutex> lock(m_InputLock);
    result = m_Input->Init(path, false);
  }
  m_StartClock.Start();
  // Stored even when Init failed, so a later Play can try the same name again.
  std::snprintf(m_CurrentName, sizeof m_CurrentName, "%s", path ? path : "");
  if (result != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "rhMediaPlayer::OpenFile - %s cannot be played", TitleOf(path));
    return -1;
  }
  if (m_MediaControl) {
    const int now = ClockMs();
    m_MediaControl->SetStartTime(now);
    int duration = 0;
    {
      std::lock_guard<std::mutex> lock(m_InputLock);
      duration = m_Input->GetDuration();
    }
    // A duration of 0 or less is replaced by 60, so the bar always gets a usable range.
    m_MediaControl->SetPositionRange(now, {now / 1000, 0, duration > 0 ? duration : 60, 0});
    Tell(1, nullptr, 1);
    Tell(12, TitleOf(path), 0);
  }
  return 0;
}

// Passes a control code with the current clock to the bar: 1 for playing, 3 paused, 8 volume, 11
// full screen and 12 the title. Without a bar it does nothing, so callers need no check.
void rhMediaPlayer::Tell(int code, const void* data, int value) {
  if (m_MediaControl) m_MediaControl->SetControlValue(code, ClockMs(), data, value);
}

// Answers from the bar's visibility alone; no pointer position is looked at.
bool rhMediaPlayer::IsMouseOverControls() const { return m_MediaControl && m_MediaControl->IsVisible(); }

// From idle or stopped it opens the last name again from the start and returns 0. From pause it
// resumes but returns -1, as all other cases do, so -1 does not mean that nothing happened.
int rhMediaPlayer::Play() {
  const int s = m_State;
  if ((s == RH_STREAMIN_IDLE || s == RH_STREAMIN_STOPPED) && m_CurrentName[0]) {
    char name[300];
    // Copied first because OpenFile writes its argument into m_CurrentName, and snprintf must not
    // read from the buffer it is writing.
    std::snprintf(name, sizeof name, "%s", m_CurrentName);
    OpenFile(name);
    m_StartClock.Start();
    return 0;
  }
  if (s == RH_STREAMIN_PAUSED && m_Input) {
    {
      std::lock_guard<std::mutex> lock(m_InputLock);
      m_Input->Play();
    }
    Tell(1, nullptr, 1);
  }
  return -1;
}

int rhMediaPlayer::Pause() {
  const int s = m_State;
  if (s == RH_STREAMIN_IDLE || s == RH_STREAMIN_STOPPED || !m_Input) return -1;
  {
    std::lock_guard<std::mutex> lock(m_InputLock);
    m_Input->Pause();
  }
  Tell(3, nullptr, 0);
  if (m_Output) m_Output->RequestDraw(true);
  return 0;
}

// Returns without waiting for the loop; OpenFile polls m_State for that reason.
int rhMediaPlayer::Stop() {
  StopInput();
  if (m_Output) m_Output->RequestDraw(true);
  return 0;
}

int rhMediaPlayer::SetFullscreen(bool on) {
  if (!m_Output) return -1;
  Tell(11, nullptr, on ? 1 : 0);
  return m_Output->SetFullscreen(on);
}

int rhMediaPlayer::SetWindowPos(int x, int y, int width, int height) {
  return m_Output ? m_Output->SetWindowRect(x, y, width, height) : -1;
}

int rhMediaPlayer::SetKeepAspect(bool keep) { return m_Output ? m_Output->SetKeepAspect(keep) : -1; }

int rhMediaPlayer::Redraw() {
  if (!m_Output) return -1;
  m_Output->RefreshLayout();
  // PresentFrame uses the input and the decoder, which the loop's Process may be working with at
  // the same time.
  std::lock_guard<std::mutex> lock(m_InputLock);
  if (m_Input) m_Input->PresentFrame(m_Output, m_VideoDecoder);
  m_Output->RequestDraw(true);
  return 0;
}

// Passes the value on without clamping it; MoviePlayer::SetVolume limits it to 0 to 100
// beforehand.
int rhMediaPlayer::SetVolume(int volume) {
  if (!m_AudioOutput) return -1;
  m_AudioOutput->SetVolume(volume);
  Tell(8, nullptr, volume);
  return 0;
}

int rhMediaPlayer::FadeVolume(int target, int steps) {
  if (!m_AudioOutput) return -1;
  m_AudioOutput->FadeVolume(target, steps);
  return 0;
}

int rhMediaPlayer::GetVolume() { return m_AudioOutput ? m_AudioOutput->GetVolume() : 0; }

int rhMediaPlayer::SetMute(bool mute) {
  if (!m_AudioOutput) return -1;
  m_AudioOutput->SetMute(mute);
  return 0;
}

// A running or paused movie counts as active whatever SetDisplayActive said; the flag decides only
// when idle, done or stopped.
bool rhMediaPlayer::IsDisplayActive() const {
  const int s = m_State;
  if (s != RH_STREAMIN_IDLE && s != RH_STREAMIN_PLAYDONE && s != RH_STREAMIN_STOPPED) return true;
  return m_DisplayActive;
}

bool rhMediaPlayer::IsFeeding() const { return m_Input && m_Input->IsFeeding(); }

rhMediaPlayer::~rhMediaPlayer() {
  geLogPrintf(g_MessageLogger, 0, 2, "rhMediaPlayer::~rhMediaPlayer Stopping Player/s");
  Stop();
  if (m_PrimaryInputThread) {
    geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::~rhMediaPlayer m_PrimaryThreadExit->Wait");
    m_Exit = 2;
    m_PrimaryThreadExit.Wait(kLoopWaitMs);
    // The flag, not the wait, tells whether the loop ended, since Wait can also return because its
    // time ran out.
    if (!m_LoopEnded) {
      // The loop still runs: what it uses must outlive it.
      geLogPrintf(
          g_MessageLogger, 0, 0,
          "rhMediaPlayer::~rhMediaPlayer - Whut Whoa - the input loop did not end, its objects are kept");
      (void)m_PrimaryInputThread.release();
      return;
    }
    // The event is signalled just before the thread function returns, so the join covers that last
    // step before the chain is freed.
    m_PrimaryInputThread->Join(kLoopWaitMs);
  }
  DeleteChain();
  m_PrimaryInputThread.reset();
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::~rhMediaPlayer m_PrimaryInputThread - deleted");
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::~rhMediaPlayer - done");
}
