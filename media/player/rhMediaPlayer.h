#pragma once
// The front object of the video-player library: one playback chain (file
// input, H.264 and AAC decoders, a video and an audio output) built by
// Setup, the input's pacing loop on "primaryInput", and play, pause, stop,
// volume and window placement; optionally a second chain, the overlay
// stream, playing into slot 1 of the video output on "overlayInput". The end
// of a stream is reported through the callback (code 4 the main stream, 8
// the overlay), called on the input thread.
//
// The host's thread reaches an input only through its requests, which its
// loop takes on the next pass: no lock is held while a request is awaited.
#include <atomic>
#include <memory>

#include "media/player/rhBaseOutput.h"
#include "media/player/rhRuntime.h"

class rhARKMan;
class rhAudioCodec;
class rhBaseAudioOutput;
class rhCodec;
class rhFileInput;
class rhMediaControl;
class rhUserOverlay;
class rhVideoOverlay;

class rhMediaPlayer {
 public:
  using Callback = void (*)(void* user, int zero, int code);
  static constexpr uint32_t kLoopWaitMs = 10000;

  rhMediaPlayer(const char* baseFolder, rhARKMan* ark);
  ~rhMediaPlayer();
  rhMediaPlayer(const rhMediaPlayer&) = delete;
  rhMediaPlayer& operator=(const rhMediaPlayer&) = delete;

  int Setup(void* display, void* window, const bool* presentWhole, int videoRender, int audioRender,
            int videoDecoder, int audioDecoder, int playMode, const void* stream, bool transportBar,
            bool userOverlay, bool overlayStream, int reserved, int audioClockOffset, int streamParameter,
            bool verticalSync);
  // 0 when the file plays; -1 (logged by the input) when it cannot be opened
  // or parsed: the player stays idle.
  int OpenFile(const char* path);
  // A network stream: the input's stream start answers (the file input
  // starts none and answers 0); -1 while another start runs.
  int OpenStream(const char* host, int port, const char* name);
  int Play();
  int Pause();
  int Stop();
  int SetFullscreen(bool on);
  int SetWindowPos(int x, int y, int width, int height);
  int SetKeepAspect(bool keep);
  int Redraw();
  int SetVolume(int volume);
  int FadeVolume(int target, int steps);
  int GetVolume();
  int SetMute(bool mute);
  bool IsDisplayActive() const;
  bool IsFeeding() const;
  // The transport bar shows (the pointer is over the lower part).
  bool IsMouseOverControls() const;
  // The transport bar and the user overlay when the configuration asked for
  // them; the host's window procedure feeds them.
  rhMediaControl* GetMediaControl() const { return m_MediaControl; }
  rhUserOverlay* GetUserOverlay() const { return m_UserOverlay; }
  // The start clock in milliseconds: the time of the bar's events and ticks.
  int ClockMs() const { return m_StartClock.Elapsed(); }
  // The overlay stream; -1 without one (Setup without it).
  int OpenFileOver(const char* path);
  int OpenStreamOver(const char* host, const char* name);
  int StopOver();
  int PauseOver();
  int RestartOver();
  int SetOverlayVolume(int volume);
  int GetOverlayVolume();
  int SetOverlayMute(bool mute);
  int GetOverlayState() const { return m_OverlayState.load(); }
  const char* GetOverlayName() const { return m_OverlayName; }
  rhVideoOverlay* GetVideoOverlay() const { return m_VideoOverlay; }

  void SetCallback(Callback callback, void* user) {
    m_Callback = callback;
    m_CallbackUser = user;
  }
  void SetDisplayActive(bool active) { m_DisplayActive = active; }
  int GetState() const { return m_State.load(); }
  const char* GetCurrentName() const { return m_CurrentName; }
  // The title announced for a path: after the last "/", else the last "\".
  static const char* TitleOf(const char* path);
  // A stream's title: after the last "/" and before the last "@" after it.
  static void StreamTitleOf(const char* name, char* out, int size);

  rhBaseOutput* m_Output = nullptr;  // owned

 private:
  static uint32_t PrimaryInputLoop(void* player);
  static uint32_t OverlayInputLoop(void* player);
  void InputLoop(bool primary);
  void StopInput();
  void StopOverlayInput(const char* text);
  // Stops and waits for the primary loop to see it (OpenFile, OpenStream).
  void StopAndWait(const char* text);
  void Announce(const char* title);
  void DeleteChain();
  void Tell(int code, const void* data, int value);
  rhMediaControl* m_MediaControl = nullptr;  // owned
  rhUserOverlay* m_UserOverlay = nullptr;    // owned

  std::unique_ptr<rhThread> m_PrimaryInputThread;
  rhSyncEvent m_PrimaryThreadExit;
  std::unique_ptr<rhThread> m_OverlayInputThread;
  rhSyncEvent m_OverlayThreadExit;
  rhFileInput* m_Input = nullptr;
  rhBaseAudioOutput* m_AudioOutput = nullptr;
  rhAudioCodec* m_AudioDecoder = nullptr;
  rhCodec* m_VideoDecoder = nullptr;
  rhFileInput* m_InputOver = nullptr;
  rhBaseAudioOutput* m_AudioOutputOver = nullptr;
  rhAudioCodec* m_AudioDecoderOver = nullptr;
  rhVideoOverlay* m_VideoOverlay = nullptr;
  rhCodec* m_VideoDecoderOver = nullptr;
  Callback m_Callback = nullptr;
  void* m_CallbackUser = nullptr;
  int m_VideoRender = 0, m_AudioRender = 0, m_VideoDecoderType = 0, m_AudioDecoderType = 0;
  std::atomic<int> m_State{0};
  bool m_StreamStarting = false;
  rhTime m_StartClock;
  std::atomic<int> m_OverlayState{0};
  int m_StreamParameter = 0;
  std::atomic<int> m_Exit{0};
  char m_CurrentName[300] = {};
  char m_StreamHost[64] = {};
  int m_StreamPort = 0;
  char m_BaseFolder[260] = {};
  rhARKMan* m_Ark;
  char m_OverlayName[300] = {};
  char m_OverlayHost[64] = {};
  int m_PlayMode = -1;
  std::atomic<bool> m_DisplayActive{false};
};
