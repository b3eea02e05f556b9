#pragma once
// The game's movie player: one rhMediaPlayer on the game's GL device and
// window (GL output, mixer sound, H.264, AAC, file playback), its end posted
// to the main window as WM_USER + 0x201, its volume kept across stops.
#include <cstdint>
#include <memory>

class gfxDevice;
class rhARKMan;
class rhMediaPlayer;
class rhTime;
class rhVideoOutputD3D;
class rhWindow;
struct rhMsg;

class MoviePlayer {
 public:
  using DrawCallback = void (*)(int);

  MoviePlayer();
  ~MoviePlayer();
  MoviePlayer(const MoviePlayer&) = delete;
  MoviePlayer& operator=(const MoviePlayer&) = delete;

  // Sets the player up on the device and window; Setup's result (0, or -1
  // when the chain cannot be built: then nothing plays).
  int Init(gfxDevice* device, bool fullScreen, int audioClockOffset, rhWindow* window, const char* dataPath,
           int playMode, DrawCallback draw);
  void Term();
  // Stops what plays, then opens: 0 when the file plays; -1 when it cannot
  // be opened or parsed. The window gets the keyboard focus.
  int Open(const char* path, bool isFile);
  // The player's answer; a restart (0) gives the window the focus.
  int Play();
  void Pause();
  void Stop();
  bool IsStopped() const;
  void SetVolume(int volume);
  int GetVolume() const { return m_Volume; }
  // The output's volume read back replaces the stored one (timer 100).
  void SyncVolume();
  bool IsVideoShowing() const;
  void ShowVideo(bool show);
  void Redraw();
  void SetOutputActive(bool active);
  bool DeviceNeedsReset() const;
  void RestoreDeviceObjects();
  void InvalidateDeviceObjects();
  // The frame's pass: the picture and the draw callback, then present.
  int Render();
  // Handles the main window's messages for the player: WM_CLOSE and the end
  // message stop it, timer 100 syncs the volume; then every message goes on
  // to the output's window procedure, whose answer is returned.
  int64_t MsgProc(const rhMsg& msg);
  // Runs the volume timer on the frame clock: true when it fired.
  bool TickTimer();

  static void PlayerCallback(void* user, int zero, int code);
  rhVideoOutputD3D* GetOutput() const;

 private:
  void Focus();
  std::unique_ptr<rhARKMan> m_Ark;
  std::unique_ptr<rhMediaPlayer> m_Player;
  rhWindow* m_Window = nullptr;
  bool m_FullScreen = false;
  int m_Volume = 100;
  bool m_Showing = false;
  bool m_Ready = false;
  bool m_TimerArmed = false;
  std::unique_ptr<rhTime> m_TimerClock;
};
