#pragma once
// The frame application: the application frame and the display on the main
// window at once. It owns the engine services, the raw-mouse thread and the
// two mouse rings, and runs the main loop; its window procedure, render-state
// modes and video modes live in the files of the same name.
#include <atomic>
#include <cstdint>

#include "app/FrameApp.h"
#include "app/MouseRing.h"
#include "engine/display/geDisplayD3D.h"
#include "engine/input/geMouseSlices.h"
#include "platform/window/rhEventPump.h"
#include "platform/window/rhMessages.h"

class geInput;
class geCursor;
class geThread;
class geTimer;
class rhRawMouse;
class rhWindow;
struct Matrix43;

// One raw mouse report (16 bytes).
struct MouseRawSample {
  uint16_t kind = 0;  // 897
  uint16_t buttons = 0;
  int32_t dx = 0, dy = 0;
  uint32_t time = 0;  // fine-timer ticks, low 32 bits
};
static_assert(sizeof(MouseRawSample) == 16);
constexpr uint16_t kMouseRawKind = 897;

// One window mouse message (16 bytes).
struct MouseRingEvent {
  uint16_t message = 0;
  int16_t detail = 0;
  int32_t x = 0, y = 0;
  uint32_t time = 0;  // game-timer ticks, low 32 bits
};
static_assert(sizeof(MouseRingEvent) == 16);

constexpr uint32_t kRawRingSize = 16384;
constexpr uint32_t kEventRingSize = 1024;

// One entry of the video-mode list.
struct VideoMode {
  int32_t width, height, bits, reserved, modeIndex;
};

// The frame limiter's nap in milliseconds: with f ticks a second and frame
// period p, a pass that took fewer than f x p ticks sleeps for the rest of
// the period; -1 when no nap is due.
int FrameNapMilliseconds(int64_t ticksSinceLap, uint32_t ticksPerSecond, float framePeriod);
// The desktop the game needs: at least 1024 x 720 at 16 bits per pixel.
bool DesktopMeetsMinimum(int width, int height, int bitsPerPixel);
// The display's current world matrix as a camera frame.
void GetDisplayWorldFrame(Matrix43* out);
// The largest interface scale "Scale Menus" allows.
float MenuScaleLimit();
// Mode 4's interface scale and cursor scale for a client size.
void MenuScaleFor(int clientWidth, int clientHeight, float* scale, float* cursorScale);

class FrameD3DApp : public FrameApp, public geDisplayD3D {
 public:
  FrameD3DApp();
  ~FrameD3DApp() override;

  // ---- application frame
  int Render() override;
  int FrameMove() override;
  int RenderSetup(int mode) override;
  virtual int Init(rhWindow* mainWindow);
  int Term() override;
  virtual int64_t WndProc(const rhMsg& msg);
  virtual void CommandHook() {}
  virtual int KeyHook() { return 0; }

  // ---- display
  int ConfirmDevice(const gfxCaps* caps, uint32_t behaviorFlags, uint32_t format) override;
  int InitDeviceObjects() override;
  int RestoreDeviceObjects() override;
  int InvalidateDeviceObjects() override;
  int DeleteDeviceObjects() override;
  int ResetDevice() override;

  int Run();
  int DrawFrame();
  bool ShaderInit();
  bool ReleaseShaders();
  void SetActive(int state);
  void ClearKeyState();
  bool ToggleFrameRate();
  void SetCursorMode(int mode) { (void)mode; }
  void AdjustMousePoint(gePoint* point) { (void)point; }

  // ---- mouse (rings, raw thread, game cursor)
  bool PutMouseRawBuffer(const MouseRawSample& sample);
  bool GetMouseRawBuffer(MouseRawSample* out);
  bool SumMouseRaw(MouseRawSample* out);
  double GetMouseRawInterval();
  bool PutMouseEventBuffer(const MouseRingEvent& event);
  bool GetMouseEventBuffer(MouseRingEvent* out);
  bool TakeMouseEvent(MouseRingEvent* out);
  void GameCursor(bool on, const gePoint* position = nullptr);
  void SetGameCursorPosition(int x, int y);
  // The cursor and the system pointer put at a point of the client (the
  // pointer follows through the cursor's notification).
  void PlaceCursor(int x, int y);
  void DrawGameCursor(bool force);
  void CenterSystemCursor();
  bool IsMouseCaptured() const { return m_mouseCaptured; }
  void SetMouseCaptured(bool captured) { m_mouseCaptured = captured; }
  // The raw filter: whether a report arriving now is used.
  bool RawReportWanted() const;
  // Handles one raw report as the input thread does (filter, sample, re-centre).
  // A report of motion that happened ageMs milliseconds before now (0: just now).
  bool OnRawReport(uint16_t buttonFlags, int32_t dx, int32_t dy, uint32_t ageMs = 0);
  void StartMouseThread();
  // The game timer (10,000 ticks a second) and the fine timer (1,000,000).
  void CreateTimers();
  void StopMouseThread();

  // ---- render-state modes and helpers
  void SetAnisotropicFilter();
  void SetAnisotropicFilterHigh();
  bool CanFilterAnisotropic() const;
  void SetWorldTransform(const Matrix43& frame);
  void SetViewTransform(const Matrix43& frame);

  // ---- video modes
  void BuildVideoModeList();
  bool IsVideoModeValid(int mode) const;
  int FindVideoMode(int width, int height, int bits) const;
  int GetVideoModeList(char (*texts)[64], int capacity, int* values, int* count);
  void ChangeVideoMode(int mode);
  void AdjustWindowToDesktop();

  // ---- accessors
  bool IsActive() const { return m_active != 0; }
  void SetActiveFlag(int active) { m_active = active; }
  int GetRenderMode() const { return m_renderMode; }
  bool IsQuitting() const { return m_quit != 0; }
  void SetFramePeriod(float seconds) { m_framePeriod = seconds; }
  double GetLapSeconds() const;
  uint32_t GetFineElapsed() const;
  uint32_t GetGameElapsed() const;
  void SetRawCapture(bool on) { m_rawCapture = on; }
  geTimer* GetGameTimer() const { return m_gameTimer; }
  geTimer* GetFineTimer() const { return m_fineTimer; }
  rhWindow* GetMainWindow() const { return m_window; }
  const uint8_t* KeyDownTable() const { return m_keyDown; }
  const uint8_t* SysKeyDownTable() const { return m_sysKeyDown; }
  int InitState() const { return m_initState; }
  // A mouse button (its key code) is held now.
  bool IsMouseButtonDown(uint16_t code) const;
  void SetPosting(bool on) { m_posting = on; }
  void SetSceneOnly(bool on) { m_sceneOnly = on; }

  // ---- graphics performance test
  void GraphicsPerformanceTest(bool openSettings);
  void DrawTestFrame();

  // ---- movies and lessons (the video subsystem joins later)
  bool PlayMovie(const char* file, int kind);
  void StopMovie();
  void StopVideo();
  void ActivateMovie(bool active);
  bool StartLessonPosition(const char* file, int value1, int value2, bool trackCueBallOnly);
  bool ResumeLessonVideo();
  void MovieDrawCallback();
  bool HasMoviePlayer() const;
  uint16_t LastKey() const { return m_lastKey; }
  int LastAppliedActivation() const { return m_appliedActivation; }
  int GetCurrentVideoMode() const { return m_currentMode; }
  void SetPendingVideoMode(int mode) { m_pendingMode = mode; }
  int GetPendingVideoMode() const { return m_pendingMode; }
  float GetCursorScale() const { return m_cursorScale; }
  const VideoMode* VideoModes(int* count) const {
    *count = m_videoModeCount;
    return m_videoModes;
  }
  MouseRing<MouseRawSample>& RawRing() { return m_rawRing; }
  MouseRing<MouseRingEvent>& EventRing() { return m_eventRing; }
  // The desktop as Init found it.
  void SetDesktopBitsForTest(int bits) { m_desktopBits = bits; }

  // Sleeps the frame limiter's nap (tests replace it).
  using SleepFunction = void (*)(uint32_t ms);
  void SetSleepFunction(SleepFunction f) { m_sleep = f; }

 private:
  int64_t FrameWndProc(const rhMsg& msg);
  int64_t ActivationRule(bool isActivateApp, uint64_t wParam);
  void KeyDown(const rhMsg& msg);
  void MouseMessage(const rhMsg& msg);
  void ReportMouse(const rhMsg& msg);
  void CloseSequence();
  void HandOverRule();
  void DropRule(const char* path);
  void WindowChangeRule();
  void LoadHandedFile(const char* path, bool fromHandOver);
  bool InEventMode() const;

  int m_initState = 0;
  geCursor* m_cursor = nullptr;
  uint8_t m_keyDown[256] = {};
  uint8_t m_sysKeyDown[256] = {};
  int m_activation = 0;
  int m_windowActivation = 0;
  int m_appActivation = 0;
  int m_appliedActivation = 0;
  bool m_inSizeMove = false;
  bool m_showFrameRate = false;
  bool m_sceneOnly = false;
  int m_active = 0;
  int m_minimized = 0;
  geTimer* m_gameTimer = nullptr;
  geTimer* m_fineTimer = nullptr;
  int64_t m_lapTick = 0;
  int m_wireframe = 0;
  int m_quit = 0;
  bool m_closed = false;
  uint64_t m_quitParam = 0;
  MouseRing<MouseRingEvent> m_eventRing;
  MouseRing<MouseRawSample> m_rawRing;
  geMouseSlices m_rawSlices;  // the fine timer's ticks
  std::atomic<bool> m_rawCapture{false};
  int m_pendingMode = -2;
  int m_currentMode = -1;
  int m_previousMode = -1;
  int m_desktopBits = 32, m_desktopWidth = 0, m_desktopHeight = 0;
  int m_renderMode = -1;
  bool m_posting = false;
  uint16_t m_lastKey = 0;
  // The last key down was an auto-repeat: the character it types repeats too.
  bool m_lastKeyRepeats = false;
  bool m_mouseCaptured = false;
  // Where the last reported move left the pointer (lParam form); -1 before the first.
  int64_t m_pointerAt = -1;
  float m_cursorScale = 1.0f;
  float m_framePeriod = 1.0f / 120.0f;
  int m_vsync = 1;
  int m_frameCounter = 0;
  int64_t m_frameRateStart = 0;
  bool m_shadersRunning = false;
  rhWindow* m_window = nullptr;
  VideoMode m_videoModes[1024] = {};
  int m_videoModeCount = 0;
  // The input thread.
  geThread* m_mouseThread = nullptr;
  rhRawMouse* m_rawMouse = nullptr;
  std::atomic<bool> m_mouseThreadEnded{true};
  std::atomic<bool> m_deviceUsable{false};
  // The time given to the last raw sample (the producer's own).
  std::atomic<uint32_t> m_lastRawTime{0};
  SleepFunction m_sleep = nullptr;
  friend uint32_t MouseInputThread(void* parameter);
};

extern FrameD3DApp* g_FrmApp;
extern geDisplay* g_Display;
extern geInput* g_Input;
