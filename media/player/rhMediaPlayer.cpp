/*
 * Runs a media player built as a chain of input, decoders, audio output and video output, with an
 * optional second chain that plays into an overlay on the same video output. Setup builds the
 * chains, opens the output and starts a thread for each input; InputLoop then pumps the input and
 * publishes its state in a shared word. The open, play, pause and stop calls run on the caller's
 * thread, act on the inputs and read those words to decide what is allowed, while Tell passes
 * changes to the transport bar if there is one. The destructor stops the inputs, ends the threads
 * and only then deletes the chains.
 */
#include "media/player/rhMediaPlayer.h"

#include <cstdio>
#include <cstring>

#include "engine/log/geMessageLogger.h"
#include "engine/time/geSleep.h"
#include "media/player/rhAudioOutput.h"
#include "media/player/rhCodec.h"
#include "media/player/rhInput.h"
#include "media/player/rhMediaControl.h"
#include "media/player/rhVideoOutputD3D.h"
#include "media/player/rhVideoOutputNull.h"
#include "media/player/rhVideoOverlay.h"

namespace {
void SleepMs(int ms) { geSleep(uint32_t(ms)); }
}  // namespace

rhMediaPlayer::rhMediaPlayer(const char* baseFolder, rhARKMan* ark) : m_Ark(ark) {
  // A null folder becomes an empty string, and a longer path than the array holds is cut but still
  // terminated.
  std::snprintf(m_BaseFolder, sizeof m_BaseFolder, "%s", baseFolder ? baseFolder : "");
  m_StartClock.Start();
}

// Returns a pointer into the caller's path, so it is valid only as long as that path is. A
// backslash is looked for only when there is no forward slash: "a/clip.mp4" gives "clip.mp4", but
// "a/b\clip.mp4" gives "b\clip.mp4". A null path gives an empty string.
const char* rhMediaPlayer::TitleOf(const char* path) {
  if (!path) return "";
  if (const char* s = std::strrchr(path, '/')) return s + 1;
  if (const char* s = std::strrchr(path, '\\')) return s + 1;
  return path;
}

// Writes the part after the last slash, without its last '@' and what follows: "live/news@2" gives
// "news", and "live/a@b@2" gives "a@b". A name with no slash is copied whole, '@' included. Output
// is cut to size, and a null name leaves it empty.
void rhMediaPlayer::StreamTitleOf(const char* name, char* out, int size) {
  if (!out || size <= 0) return;
  out[0] = 0;
  if (!name) return;
  const char* slash = std::strrchr(name, '/');
  if (!slash) {
    std::snprintf(out, size_t(size), "%s", name);
    return;
  }
  std::snprintf(out, size_t(size), "%s", slash + 1);
  if (char* at = std::strrchr(out, '@')) *at = 0;
}

// Serves both a Setup that failed halfway and the destructor. Deleting a null pointer does nothing
// and each pointer is cleared afterwards, so a partly built chain is fine and a second call finds
// nothing left to delete. No input loop may be running, because the loops use these objects.
void rhMediaPlayer::DeleteChain() {
  // The bar and the overlay hold textures and fonts of the output.
  if (m_Output) m_Output->SetMediaControl(nullptr);
  delete m_MediaControl;
  m_MediaControl = nullptr;
  // The inputs were given pointers to the decoders and outputs by SetLinks, so they go before any
  // of those.
  delete m_Input;
  m_Input = nullptr;
  delete m_InputOver;
  m_InputOver = nullptr;
  if (m_AudioOutputOver) m_AudioOutputOver->Destroy();
  delete m_AudioOutputOver;
  m_AudioOutputOver = nullptr;
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::~rhMediaPlayer m_AudioOutputOver - deleted");
  delete m_AudioDecoderOver;
  m_AudioDecoderOver = nullptr;
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::~rhMediaPlayer m_AudioDecoderOver - deleted");
  // The overlay leaves the output's slot before the output goes.
  delete m_VideoOverlay;
  m_VideoOverlay = nullptr;
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::~rhMediaPlayer m_VideoOverlay - deleted");
  delete m_VideoDecoderOver;
  m_VideoDecoderOver = nullptr;
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::~rhMediaPlayer m_VideoDecoderOver - deleted");
  // The slot is given a null surface while the user overlay still exists, so the output is not
  // left with a pointer to a deleted surface.
  if (m_Output && m_UserOverlay) m_Output->CreateSurface(rhUserOverlay::kSlot, nullptr, 0, 0, 0);
  delete m_UserOverlay;
  m_UserOverlay = nullptr;
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::~rhMediaPlayer m_UserOverlay - deleted");
  if (m_AudioOutput) m_AudioOutput->Destroy();
  delete m_AudioOutput;
  m_AudioOutput = nullptr;
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::~rhMediaPlayer m_AudioOutput - deleted");
  delete m_AudioDecoder;
  m_AudioDecoder = nullptr;
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::~rhMediaPlayer m_AudioDecoder - deleted");
  // The decoder writes into the output: it goes first.
  delete m_VideoDecoder;
  m_VideoDecoder = nullptr;
  // The output goes last, because the bar, both overlays, the input and the main decoder were all
  // given a pointer to it.
  delete m_Output;
  m_Output = nullptr;
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::~rhMediaPlayer m_Output - deleted");
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::~rhMediaPlayer m_VideoDecoder - deleted");
}

namespace {
// Types 1 and 2 are known; any other is logged and gives null, which the caller must check. The
// caller owns the result.
rhBaseAudioOutput* MakeAudioOutput(int audioRender, int clockOffset) {
  rhBaseAudioOutput* out = nullptr;
  if (audioRender == 1)
    out = new rhAudioOutputWav();
  else if (audioRender == 2)
    out = new rhAudioOutputDS();
  else
    geLogPrintf(g_MessageLogger, 0, 0, "Unknown audio render type = %d", audioRender);
  if (out) out->SetClockOffset(clockOffset);
  return out;
}

// Only type 0 yields a decoder. Type 1 gives null without a log line and other values are logged,
// but Setup refuses all of them because it needs a decoder.
rhAudioCodec* MakeAudioDecoder(int audioDecoder) {
  if (audioDecoder == 0) return new rhACCDec();
  if (audioDecoder != 1) geLogPrintf(g_MessageLogger, 0, 0, "Unknown audio decoder type = %d", audioDecoder);
  return nullptr;
}

// The numbering is the reverse of the audio side: 1 yields a decoder, 0 gives null silently and
// the rest are logged. The decoder is pointed at the given output, which is the video output for
// the main chain and the overlay for the second one.
rhCodec* MakeVideoDecoder(int videoDecoder, int playMode, rhBaseOutput* output) {
  if (videoDecoder != 1) {
    if (videoDecoder != 0)
      geLogPrintf(g_MessageLogger, 0, 0, "Unknown video decoder type = %d", videoDecoder);
    return nullptr;
  }
  rhCodec* decoder = new rhFFH264Dec(playMode == 0);
  decoder->SetVideoOutput(output);
  decoder->SetSize(640, 336);
  return decoder;
}
}  // namespace

// Builds everything in dependency order and starts the threads last, so a loop never meets a
// half-built chain. Any failure before the main loop runs deletes what was made and returns -1. In
// practice this needs video decoder 1, audio decoder 0 and play mode 1. The player must not
// already hold a chain, since the pointers are simply overwritten.
int rhMediaPlayer::Setup(void* display, void* window, const bool* presentWhole, int videoRender,
                         int audioRender, int videoDecoder, int audioDecoder, int playMode, const void*,
                         bool transportBar, bool userOverlay, bool overlayStream, int, int audioClockOffset,
                         int streamParameter, bool verticalSync) {
  m_VideoRender = videoRender;
  m_AudioRender = audioRender;
  m_VideoDecoderType = videoDecoder;
  m_AudioDecoderType = audioDecoder;
  m_PlayMode = playMode;
  m_StreamParameter = streamParameter;
  m_AudioDecoder = MakeAudioDecoder(audioDecoder);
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
  m_AudioOutput = MakeAudioOutput(audioRender, audioClockOffset);
  m_VideoDecoder = MakeVideoDecoder(videoDecoder, playMode, m_Output);
  // The four required parts are checked together after all were tried, so each unknown type gets
  // its own log line and one cleanup covers every combination.
  if (!m_Output || !m_AudioOutput || !m_VideoDecoder || !m_AudioDecoder) {
    DeleteChain();
    return -1;
  }
  // Only mode 1 gets past this point, so after a successful Setup the branches for modes 0 and 2
  // elsewhere are not taken.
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
  // Without a window from the caller, the audio outputs get the handle the video output reports
  // once it has been opened.
  void* const soundWindow = window ? window : m_Output->GetWindowHandle();
  m_AudioOutput->SetWindow(soundWindow);
  // The cast is made only for the Direct3D kind. With the null output d3d stays null, and the user
  // overlay and the transport bar are skipped without an error.
  auto* d3d =
      m_Output->GetKind() == rhBaseOutput::kDirect3D ? static_cast<rhVideoOutputD3D*>(m_Output) : nullptr;
  if (userOverlay && d3d) {
    m_UserOverlay = new rhUserOverlay(d3d, m_Ark);
    m_UserOverlay->Init();
  }
  if (overlayStream) {
    // The second chain: the same kinds, playing into slot 1 of the output.
    m_AudioDecoderOver = MakeAudioDecoder(audioDecoder);
    m_AudioOutputOver = MakeAudioOutput(audioRender, audioClockOffset);
    if (m_AudioOutputOver) m_AudioOutputOver->SetWindow(soundWindow);
    m_VideoOverlay = new rhVideoOverlay(m_Output, m_Ark);
    m_VideoDecoderOver = MakeVideoDecoder(videoDecoder, playMode, m_VideoOverlay);
    // An incomplete second chain fails the whole Setup, unlike an overlay thread that does not
    // start, which is only logged further down.
    if (!m_AudioDecoderOver || !m_AudioOutputOver || !m_VideoDecoderOver) {
      DeleteChain();
      return -1;
    }
    m_VideoOverlay->Open();
    m_InputOver = new rhFileInput();
    m_InputOver->SetLinks(m_VideoDecoderOver, m_AudioDecoderOver, m_AudioOutputOver, m_VideoOverlay);
  }
  if (transportBar && d3d) {
    m_MediaControl = new rhMediaControl(d3d, m_Ark);
    m_Output->SetMediaControl(m_MediaControl);
    m_MediaControl->Create();
  }
  // The exit event exists before its thread does, because the loop sets it on the way out.
  m_PrimaryThreadExit.Create("rhMediaPlayer::threadExit");
  m_PrimaryInputThread = std::make_unique<rhThread>();
  // Must be cleared before either thread starts: a loop that finds 2 here ends without a single
  // pass.
  m_Exit = 0;
  // If this fails no loop is using the chain yet, so it can be deleted at once.
  if (rhThread::Create(m_PrimaryInputThread.get(), PrimaryInputLoop, this, 4, "primaryInput") != 0) {
    m_PrimaryInputThread.reset();
    DeleteChain();
    return -1;
  }
  if (m_InputOver) {
    m_OverlayThreadExit.Create("rhMediaPlayer::overlayThreadExit");
    m_OverlayInputThread = std::make_unique<rhThread>();
    if (rhThread::Create(m_OverlayInputThread.get(), OverlayInputLoop, this, 3, "overlayInput") != 0) {
      // The overlay plays nowhere; the main stream still can.
      geLogPrintf(g_MessageLogger, 0, 0, "rhMediaPlayer::Setup - the overlay input loop could not start");
      m_OverlayInputThread.reset();
    }
  }
  return 0;
}

// Thread entry points are static, so Setup passes the player as the argument and these two pick
// the chain.
uint32_t rhMediaPlayer::PrimaryInputLoop(void* argument) {
  static_cast<rhMediaPlayer*>(argument)->InputLoop(true);
  return 0;
}

uint32_t rhMediaPlayer::OverlayInputLoop(void* argument) {
  static_cast<rhMediaPlayer*>(argument)->InputLoop(false);
  return 0;
}

// Body of both threads. The input and the state word are chosen once at the start, so the input
// must outlive the loop; the destructor keeps to that by ending the threads before DeleteChain.
void rhMediaPlayer::InputLoop(bool primary) {
  rhFileInput* const input = primary ? m_Input : m_InputOver;
  std::atomic<int>& stateWord = primary ? m_State : m_OverlayState;
  // Tells the callback's receiver which chain reported: 4 for the main one, 8 for the overlay.
  const int code = primary ? 4 : 8;
  while (m_Exit != 2) {
    const int state = input->Process();
    // Published before the callback below, so a callback that asks the player about its state sees
    // the new one.
    stateWord = state;
    if (state == RH_STREAMIN_EOD) geLogPrintf(g_MessageLogger, 0, 6, "rhMediaPlayer RH_STREAMIN_EOD");
    if (state == RH_STREAMIN_PLAYDONE || state == RH_STREAMIN_DROPPACKETS) {
      geLogPrintf(g_MessageLogger, 0, 6,
                  state == RH_STREAMIN_PLAYDONE ? "rhMediaPlayer RH_STREAMIN_PLAYDONE"
                                                : "rhMediaPlayer RH_STREAMIN_DROPPACKETS");
      // Runs on this input thread, so the loop makes no further pass until the callback returns.
      if (m_Callback) m_Callback(m_CallbackUser, 0, code);
    }
    // Tested again after Process, so a stop that arrived during the pass ends the loop without
    // another sleep.
    if (m_Exit == 2) break;
    // Sets the pace. An input that is not feeding is polled every 30 ms, and the main loop then
    // also keeps the window drawn. While starting, the wait is 10 ms for the main chain and 30 ms
    // for the overlay; once running in mode 1 it is 5 ms.
    if (!input->IsFeeding()) {
      if (primary && m_DisplayActive && m_Output) m_Output->RequestDraw(true);
      SleepMs(30);
    } else if (input->IsStarting()) {
      SleepMs(primary ? 10 : 30);
    } else {
      SleepMs(m_PlayMode == 0 ? 10 : 5);
    }
  }
  geLogPrintf(g_MessageLogger, 0, 2, primary ? "primaryInputLoop exiting!" : "overlayInputLoop exiting!");
  rhDelayPoint(primary ? "primaryInput exit" : "overlayInput exit");
  if (primary)
    m_PrimaryThreadExit.Set();
  else
    m_OverlayThreadExit.Set();
  rhDelayPoint(primary ? "primaryInput end" : "overlayInput end");
}

// Does nothing without an input, so Stop and the destructor may call it on a player whose Setup
// failed.
void rhMediaPlayer::StopInput() {
  if (!m_Input) return;
  geLogPrintf(g_MessageLogger, 0, 3, "rhMediaPlayer::Stop Calling m_Input->Term()");
  // The input's loop turns the stop into its stopped state on its next pass;
  // nothing is held here while Term waits for that.
  m_Input->Term(false);
}

// Stops the second input first, then hides its surface and asks for a draw so that the last
// overlay picture leaves the screen. The text is only logged.
void rhMediaPlayer::StopOverlayInput(const char* text) {
  if (!m_InputOver) return;
  geLogPrintf(g_MessageLogger, 0, 3, "%s", text);
  m_InputOver->Term(false);
  if (m_VideoOverlay) m_VideoOverlay->Show(false);
  if (m_Output) m_Output->RequestDraw(true);
}

// Stops the main input and polls m_State, which the input thread writes on its own passes, until
// it shows a resting state. It gives up after 300 tries of 16 ms, about 4.8 seconds plus the time
// spent in the repeated stops, and returns without reporting that.
void rhMediaPlayer::StopAndWait(const char* text) {
  Stop();
  geLogPrintf(g_MessageLogger, 0, 4, "%s Stop Done", text);
  for (int tries = 0; tries < 300; ++tries) {
    // Copied once, so all three comparisons look at the same value even if the loop changes the
    // state meanwhile.
    const int s = m_State;
    if (s == RH_STREAMIN_IDLE || s == RH_STREAMIN_PLAYDONE || s == RH_STREAMIN_STOPPED) break;
    geLogPrintf(g_MessageLogger, 0, 0, "%s m_State = %d", text, s);
    StopInput();
    Tell(2, nullptr, 0);
    SleepMs(16);
  }
}

// Restarts the start clock and, when there is a bar, resets it for a new title: start time,
// position range, play button and title text.
void rhMediaPlayer::Announce(const char* title) {
  m_StartClock.Start();
  if (!m_MediaControl) return;
  const int now = ClockMs();
  m_MediaControl->SetStartTime(now);
  const int duration = m_Input ? m_Input->GetDuration() : -1;
  // The origin is in whole seconds, so a clock of 12500 ms gives 12. A duration of zero or less,
  // including the -1 used when there is no input, becomes a range of 60.
  m_MediaControl->SetPositionRange(now, {now / 1000, 0, duration > 0 ? duration : 60, 0});
  Tell(1, nullptr, 1);
  Tell(12, title, 0);
}

// Stops the overlay and then the main stream before the new file is given to the input. Returns 0,
// or -1 when there is no input or the file cannot be started.
int rhMediaPlayer::OpenFile(const char* path) {
  if (!m_Input) return -1;
  geLogPrintf(g_MessageLogger, 0, 3, "rhMediaPlayer::OpenFile Stoping Overlay");
  StopOverlayInput("rhMediaPlayer::StopOver Calling m_InputOver->Term()");
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::OpenFile Stoping");
  StopAndWait("rhMediaPlayer::OpenFile");
  const int result = m_Input->Init(path, false);
  m_StartClock.Start();
  // Stored even when Init failed, so a later Play tries the same path again. OpenStream differs:
  // it stores its name only on success.
  std::snprintf(m_CurrentName, sizeof m_CurrentName, "%s", path ? path : "");
  if (result != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "rhMediaPlayer::OpenFile - %s cannot be played", TitleOf(path));
    return -1;
  }
  Announce(TitleOf(path));
  return 0;
}

int rhMediaPlayer::OpenStream(const char* host, int port, const char* name) {
  if (!m_Input) return -1;
  // Starting a stream can take a while, so a second request that arrives meanwhile is refused
  // rather than queued.
  if (m_StreamStarting) {
    geLogPrintf(
        g_MessageLogger, 0, 0,
        "rhMediaPlayer::OpenStream - aborting request, stream already trying to start!!!!!!!!!!!!!!!!!!!!");
    return -1;
  }
  m_StreamStarting = true;
  geLogPrintf(g_MessageLogger, 0, 3, "rhMediaPlayer::OpenStream Stoping Overlay");
  StopOverlayInput("rhMediaPlayer::StopOver Calling m_InputOver->Term()");
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::OpenStream Stoping");
  StopAndWait("rhMediaPlayer::OpenStream");
  // A mute set during the previous stream does not carry over to the new one.
  if (m_AudioOutput) m_AudioOutput->SetMute(false);
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::OpenStream Init");
  const int result = m_Input->StartStream(host, name, port, false, m_StreamParameter);
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::OpenStream Init Done");
  // Cleared before the result is looked at, so a failed start does not block later requests.
  m_StreamStarting = false;
  if (result != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "Stream Startup failed");
    Stop();
    return result;
  }
  // Reached only on success. Name, host and port therefore describe the last stream that started;
  // Play reopens from them and OpenStreamOver borrows the port.
  std::snprintf(m_CurrentName, sizeof m_CurrentName, "%s", name ? name : "");
  std::snprintf(m_StreamHost, sizeof m_StreamHost, "%s", host ? host : "");
  m_StreamPort = port;
  geLogPrintf(g_MessageLogger, 0, 3, "rhMediaPlayer::OpenStream Done");
  char title[300];
  StreamTitleOf(name, title, int(sizeof title));
  Announce(title);
  return 0;
}

int rhMediaPlayer::StopOver() {
  if (!m_InputOver) return -1;
  StopOverlayInput("rhMediaPlayer::StopOver Calling m_InputOver->Term()");
  return 0;
}

// Replaces the overlay's file while the main stream plays on. Setup makes m_VideoOverlay whenever
// it makes m_InputOver, so the check on the input covers both.
int rhMediaPlayer::OpenFileOver(const char* path) {
  if (!m_InputOver) return -1;
  geLogPrintf(g_MessageLogger, 0, 3, "rhMediaPlayer::OpenFileOver Stoping");
  StopOverlayInput("rhMediaPlayer::StopOver Calling m_InputOver->Term()");
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::OpenFileOver Stop Done");
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::OpenFileOver Init");
  const int result = m_InputOver->Init(path, true);
  // Shown before the result is checked; on failure StopOverlayInput hides it again.
  m_VideoOverlay->Show(true);
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::OpenFileOver Init Done");
  if (result != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "Overlay File Startup failed");
    StopOverlayInput("rhMediaPlayer::StopOver Calling m_InputOver->Term()");
    return result;
  }
  std::snprintf(m_OverlayName, sizeof m_OverlayName, "%s", path ? path : "");
  Announce(TitleOf(path));
  geLogPrintf(g_MessageLogger, 0, 3, "rhMediaPlayer::OpenFileOver Done");
  return 0;
}

int rhMediaPlayer::OpenStreamOver(const char* host, const char* name) {
  if (!m_InputOver) return -1;
  geLogPrintf(g_MessageLogger, 0, 3, "rhMediaPlayer::OpenStreamOver Stoping");
  StopOverlayInput("rhMediaPlayer::StopOver Calling m_InputOver->Term()");
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::OpenStreamOver Stop Done");
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::OpenStreamOver Init");
  // The overlay has no port of its own and uses that of the last main stream. It gets half the
  // stream parameter, rounded down by the integer division: 5 becomes 2.
  const int result = m_InputOver->StartStream(host, name, m_StreamPort, true, m_StreamParameter / 2);
  m_VideoOverlay->Show(true);
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::OpenStreamOver Init Done");
  if (result != 0) {
    geLogPrintf(g_MessageLogger, 0, 0, "Overlay Stream Startup failed");
    StopOverlayInput("rhMediaPlayer::StopOver Calling m_InputOver->Term()");
    return result;
  }
  std::snprintf(m_OverlayName, sizeof m_OverlayName, "%s", name ? name : "");
  std::snprintf(m_OverlayHost, sizeof m_OverlayHost, "%s", host ? host : "");
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::OpenStream Done");
  return 0;
}

int rhMediaPlayer::PauseOver() {
  const int s = m_State;
  if (!m_InputOver || s == RH_STREAMIN_IDLE || s == RH_STREAMIN_STOPPED) return -1;
  if (m_PlayMode == 2) return StopOver();
  m_InputOver->Pause();
  if (m_Output) m_Output->RequestDraw(true);
  return 0;
}

// Reopens the last overlay source that started, but only while the overlay's state is idle.
// Returns -1 otherwise.
int rhMediaPlayer::RestartOver() {
  if (!m_InputOver || m_OverlayState != RH_STREAMIN_IDLE || !m_OverlayName[0]) return -1;
  // Local copies are needed because the open calls print their argument into m_OverlayName and
  // m_OverlayHost, and snprintf must not read from the buffer it writes.
  char name[300], host[64];
  std::snprintf(name, sizeof name, "%s", m_OverlayName);
  std::snprintf(host, sizeof host, "%s", m_OverlayHost);
  return m_PlayMode == 1 ? OpenFileOver(name) : OpenStreamOver(host, name);
}

int rhMediaPlayer::SetOverlayVolume(int volume) {
  if (!m_AudioOutputOver) return -1;
  m_AudioOutputOver->SetVolume(volume);
  return 0;
}

int rhMediaPlayer::GetOverlayVolume() { return m_AudioOutputOver ? m_AudioOutputOver->GetVolume() : -1; }

int rhMediaPlayer::SetOverlayMute(bool mute) {
  if (!m_AudioOutputOver) return -1;
  m_AudioOutputOver->SetMute(mute);
  return 0;
}

// The code is a control id of rhMediaControl: 1 is kPlay, 3 kPause, 8 kVolume, 11 kReduce and 12
// kTitle. Code 2, sent on a stop, has no name in that enum. Without a bar the call does nothing.
void rhMediaPlayer::Tell(int code, const void* data, int value) {
  if (m_MediaControl) m_MediaControl->SetControlValue(code, ClockMs(), data, value);
}

// True whenever there is a visible bar; no mouse position is tested here.
bool rhMediaPlayer::IsMouseOverControls() const { return m_MediaControl && m_MediaControl->IsVisible(); }

// Reopens the stored source when idle or stopped, and resumes when paused. Returning 0 means a
// reopen was tried, whatever came of it; a resume returns -1 too, so -1 does not by itself mean
// failure.
int rhMediaPlayer::Play() {
  const int s = m_State;
  if ((s == RH_STREAMIN_IDLE || s == RH_STREAMIN_STOPPED) && m_CurrentName[0]) {
    // Copied first, because OpenFile and OpenStream write into the very members these come from.
    char name[300], host[64];
    std::snprintf(name, sizeof name, "%s", m_CurrentName);
    std::snprintf(host, sizeof host, "%s", m_StreamHost);
    if (m_PlayMode == 1)
      OpenFile(name);
    else
      OpenStream(host, m_StreamPort, name);
    Tell(1, nullptr, 1);
    m_StartClock.Start();
    return 0;
  }
  if (s == RH_STREAMIN_PAUSED && m_Input) {
    m_Input->Play();
    Tell(1, nullptr, 1);
    return -1;
  }
  Tell(2, nullptr, 0);
  return -1;
}

int rhMediaPlayer::Pause() {
  const int s = m_State;
  if (s == RH_STREAMIN_IDLE || s == RH_STREAMIN_STOPPED || !m_Input) return -1;
  // In mode 2 a pause is carried out as a full stop.
  if (m_PlayMode == 2) return Stop();
  // The input's next pass takes the pause; its wait holds nothing here.
  m_Input->Pause();
  if (m_Output) m_Output->RequestDraw(true);
  Tell(3, nullptr, 0);
  return 0;
}

// Does not check that the state has settled; callers that need that use StopAndWait.
int rhMediaPlayer::Stop() {
  StopInput();
  if (m_Output) m_Output->RequestDraw(true);
  Tell(2, nullptr, 0);
  return 0;
}

int rhMediaPlayer::SetFullscreen(bool on) {
  if (!m_Output) return -1;
  // The bar's button is set before the output tries the switch, so it shows the request and not
  // the result.
  Tell(11, nullptr, on ? 1 : 0);
  return m_Output->SetFullscreen(on);
}

int rhMediaPlayer::SetWindowPos(int x, int y, int width, int height) {
  return m_Output ? m_Output->SetWindowRect(x, y, width, height) : -1;
}

int rhMediaPlayer::SetKeepAspect(bool keep) { return m_Output ? m_Output->SetKeepAspect(keep) : -1; }

// With an input present the relayout goes through it; without one there is no decode thread to
// guard against, and the output is called directly.
int rhMediaPlayer::Redraw() {
  if (!m_Output) return -1;
  // Under the decode thread's own lock: it may be writing the picture now.
  if (m_Input)
    m_Input->Redraw();
  else
    m_Output->RefreshLayout();
  m_Output->RequestDraw(true);
  return 0;
}

int rhMediaPlayer::SetVolume(int volume) {
  if (!m_AudioOutput) return -1;
  m_AudioOutput->SetVolume(volume);
  Tell(8, nullptr, volume);
  return 0;
}

int rhMediaPlayer::FadeVolume(int target, int steps) {
  if (!m_AudioOutput) return -1;
  m_AudioOutput->FadeVolume(target, steps);
  // The slider jumps to the target at once and does not follow the steps of the fade.
  Tell(8, nullptr, target);
  return 0;
}

// Without an audio output this gives 0, where GetOverlayVolume gives -1.
int rhMediaPlayer::GetVolume() { return m_AudioOutput ? m_AudioOutput->GetVolume() : 0; }

int rhMediaPlayer::SetMute(bool mute) {
  if (!m_AudioOutput) return -1;
  m_AudioOutput->SetMute(mute);
  return 0;
}

// Any state other than idle, done or stopped counts as active, a pause included. In those three
// resting states m_DisplayActive decides.
bool rhMediaPlayer::IsDisplayActive() const {
  const int s = m_State;
  if (s != RH_STREAMIN_IDLE && s != RH_STREAMIN_PLAYDONE && s != RH_STREAMIN_STOPPED) return true;
  return m_DisplayActive;
}

bool rhMediaPlayer::IsFeeding() const { return m_Input && m_Input->IsFeeding(); }

rhMediaPlayer::~rhMediaPlayer() {
  geLogPrintf(g_MessageLogger, 0, 2, "rhMediaPlayer::~rhMediaPlayer Stopping Player/s");
  // The inputs are stopped while the loops still run, because a stop is completed by the loop's
  // next pass. m_Exit is set only afterwards.
  StopOverlayInput("rhMediaPlayer::StopOver Calling m_InputOver->Term()");
  Stop();
  // The loops use every object of the chains: those go once both have ended.
  const auto stop = [this] { m_Exit = 2; };
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::~rhMediaPlayer m_PrimaryThreadExit->Wait");
  // Both calls share one lambda, since a single m_Exit ends both loops and setting it twice
  // changes nothing.
  rhThread::End(m_PrimaryInputThread, "primaryInput", kLoopWaitMs, stop);
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::~rhMediaPlayer m_OverlayThreadExit->Wait");
  // The pointer is empty here when there was no overlay stream or its thread could not start.
  rhThread::End(m_OverlayInputThread, "overlayInput", kLoopWaitMs, stop);
  DeleteChain();
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::~rhMediaPlayer m_PrimaryInputThread - deleted");
  // The events are closed only after the threads have been ended, because each loop sets its event
  // as it leaves.
  m_PrimaryThreadExit.Close();
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::~rhMediaPlayer m_PrimaryThreadExit - deleted");
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::~rhMediaPlayer m_OverlayInputThread - deleted");
  m_OverlayThreadExit.Close();
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::~rhMediaPlayer m_OverlayThreadExit - deleted");
  geLogPrintf(g_MessageLogger, 0, 4, "rhMediaPlayer::~rhMediaPlayer - done");
}
