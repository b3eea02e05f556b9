/*
 * Runs the game's frame loop and looks after the display, mouse, cursor and timers from start to
 * shutdown. Init checks the desktop, opens the device, settles on a window or full-screen mode and
 * creates the shared g_ objects. Run then handles window messages and, when none waits, a frame,
 * until m_quit is set or a frame fails; Term takes things down in a fixed order. A frame ticks the
 * game in FrameMove and draws in Render, whose result decides whether the loop naps. The device
 * callbacks pass loss and recovery on to the game, the scene renderer and the movie player.
 */
#include "app/FrameD3DApp.h"

#include <sys/resource.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "app/GameLink.h"
#include "app/MovieLink.h"
#include "app/Registry.h"
#include "app/ShellServices.h"
#include "app/WinMain.h"
#include "app/keys/Input.h"
#include "app/keys/ViewControlLinkImpl.h"
#include "engine/input/geCursor.h"
#include "engine/input/geInput.h"
#include "engine/lang/geLang.h"
#include "engine/log/geMessageLogger.h"
#include "engine/prefs/UserPrefs.h"
#include "engine/thread/geThread.h"
#include "engine/time/geGameClock.h"
#include "engine/time/geSleep.h"
#include "engine/time/geTimer.h"
#include "match/links/StatusLink.h"
#include "online/net/LobbyC.h"
#include "online/store/SteamManager.h"
#include "platform/gfx/gfxDevice.h"
#include "platform/input/rhRawMouse.h"
#include "platform/store/SteamApi.h"
#include "platform/window/rhEventPump.h"
#include "platform/window/rhWindow.h"
#include "render/SceneServices.h"
#include "ui/toolkit/uiDlgMan.h"

FrameD3DApp* g_FrmApp = nullptr;
geDisplay* g_Display = nullptr;
geInput* g_Input = nullptr;

namespace {

geDisplayInitRecord g_initRecord{0, 0};

void Log(int level, const char* text) { geLogPrintf(g_MessageLogger, 0, level, "%s", text); }

// Above normal while active, normal otherwise; false when the system refuses.
bool SetProcessPriority(bool aboveNormal) { return setpriority(PRIO_PROCESS, 0, aboveNormal ? -2 : 0) == 0; }

// Handed to the cursor as its callback in Init. It moves the system pointer to the given place and
// captures the mouse, and does nothing while there is no frame or window.
void CursorMoved(int x, int y) {
  if (!g_FrmApp || !g_FrmApp->GetMainWindow()) return;
  g_FrmApp->GetMainWindow()->WarpPointer(x, y);
  g_FrmApp->SetMouseCaptured(true);
}

}  // namespace

// Gives the milliseconds left in a frame of p seconds, on a timer of f ticks a second, or -1 when
// the time is used up. With f = 10000 and p = 1/120 the frame is 83 ticks: after 40 ticks, 43
// remain, which is 4 ms; at 83 the answer is -1. The division rounds down, so a nap can be 0 but
// does not ask for more than the rest.
int FrameNapMilliseconds(int64_t ticksSinceLap, uint32_t f, float p) {
  const int64_t period = (int64_t)(f * p);
  if (ticksSinceLap >= period) return -1;
  const int64_t rest = (int64_t)(f * p + 0.5) - ticksSinceLap;
  return (int)(rest * 1000 / f);
}

// The limits are inclusive and must all hold: 1024x720 at 16 bits passes, 1920x700 at 32 does not.
bool DesktopMeetsMinimum(int width, int height, int bitsPerPixel) {
  return width >= 1024 && height >= 720 && bitsPerPixel >= 16;
}

FrameD3DApp::FrameD3DApp() {
  m_useDepthBuffer = 1;
  m_minDepthBits = 24;
  m_nearPlane = 1.0f;
  m_farPlane = 1000.0f;
  // Publishes this frame and its mouse slices for code that reaches them through the globals; the
  // destructor withdraws them.
  g_Display = this;
  g_MouseSlices = &m_rawSlices;
}

FrameD3DApp::~FrameD3DApp() {
  // What Term releases, when the frame goes without it.
  StopMouseThread();
  // After Term these pointers are null and the deletes do nothing.
  delete m_mouseThread;
  delete m_rawMouse;
  delete m_cursor;
  delete m_fineTimer;
  delete m_gameTimer;
  // Cleared only while they still point here, so a frame made later keeps its own registration.
  if (g_Display == this) g_Display = nullptr;
  if (g_MouseSlices == &m_rawSlices) g_MouseSlices = nullptr;
}

// Returns 0 when the program can run, or GE_E_FAIL, after a message box, when the desktop is too
// small or the device cannot be opened. Later steps use what earlier ones made, so the order
// matters.
int FrameD3DApp::Init(rhWindow* mainWindow) {
  geLogPrintf(g_MessageLogger, 0, 3, "FrameD3DApp::Init - Start");
  if (!SetProcessPriority(true))
    geLogPrintf(g_MessageLogger, 2, 0, "FrameD3DApp::Init - ERROR - SetPriorityClass failed - %x", errno);
  // Made this early because the error boxes below already fetch their text through g_LangUI.
  g_LangUI = new geLang;
  g_LangGm = new geLang;
  const int fps = g_UserPrefs ? g_UserPrefs->Get(UP_FPS_LIMIT) : 120;
  // A limit of zero or less counts as 120, which also keeps the division defined; 60 gives about
  // 0.0167 seconds a frame.
  m_framePeriod = 1.0f / (float)(fps > 0 ? fps : 120);
  g_initRecord.multisampleIndex = g_UserPrefs ? g_UserPrefs->Get(UP_FSAA) : 0;
  m_vsync = g_UserPrefs ? g_UserPrefs->Get(UP_VSYNC) : 1;
  SetPresentInterval(m_vsync ? m_vsync : 0);

  m_window = mainWindow;
  m_desktopBits = rhWindow::GetDesktopBitsPerPixel();
  if (m_desktopBits <= 0) {
    Log(0, "FrameD3DApp::Init - Whut Whoa - could not get the desktop DC, assuming BPP is ok.");
    // An unknown depth is taken as 32 so that the minimum check below turns on the desktop size
    // alone.
    m_desktopBits = 32;
  } else {
    geLogPrintf(g_MessageLogger, 0, 2, "FrameD3DApp::Init - Bit depth of desktop is %d", m_desktopBits);
  }
  gfxRect desk{};
  rhWindow::GetDesktopRect(&desk);
  m_desktopWidth = desk.right - desk.left;
  m_desktopHeight = desk.bottom - desk.top;
  geLogPrintf(g_MessageLogger, 0, 2, "FrameD3DApp::Init - Desktop size is %dx%d", m_desktopWidth,
              m_desktopHeight);
  if (!DesktopMeetsMinimum(m_desktopWidth, m_desktopHeight, m_desktopBits)) {
    SystemMessageBox(
        m_window,
        g_LangUI->GetText(
            "Your desktop does not meet the minimum specification of 1024x720 at 16 bits color. Please "
            "change your "
            "desktop to meet these requirements. If you have your system set for High DPI (larger fonts), "
            "right click "
            "the RH4 icon, select properties, compatibility, and check 'Disable display scaling on high DPI "
            "settings'."),
        g_LangUI->GetText("Minimum System Requirements"), RH_MB_OK | RH_MB_ICONERROR);
    return GE_E_FAIL;
  }
  bool safeMode = false;
  // Asked before the device opens, but acted on further down, once there is a display to resize.
  if (GetGameLink()->GetGameRunning()) {
    safeMode =
        SystemMessageBox(m_window,
                         "Rackhall was not shut down properly. Do you want to force RH to start in a safe "
                         "video mode?",
                         "Safe Mode", RH_MB_YESNO | RH_MB_ICONQUESTION) == RH_IDYES;
  }
  std::snprintf(m_baseFolder, sizeof m_baseFolder, "%s", GetProgramFolder());
  geLogPrintf(g_MessageLogger, 0, 4, "FrameD3DApp::Init - Open");
  // Opens at a fixed windowed size first; safe mode or the player's full-screen mode is applied to
  // the open device afterwards.
  if (geDisplay::Init(m_window, 1024, 768, 32, &g_initRecord) != 0) {
    SystemMessageBox(
        m_window,
        g_LangUI->GetText("Can't initialize 3D hardware. Make sure your computer has a DirectX 9.0c "
                          "compatible graphics and an up to date driver."),
        g_LangUI->GetText("Fatal Error"), RH_MB_OK | RH_MB_ICONERROR);
    return GE_E_FAIL;
  }
  m_deviceUsable = IsDeviceReady();
  m_savedStyle = RHWS_OVERLAPPEDWINDOW | RHWS_VISIBLE;
  geLogPrintf(g_MessageLogger, 0, 4, "FrameD3DApp::Init - Mouse");
  // Both rings and the timers are in place before the mouse thread starts, so it can never run
  // while they are missing.
  m_rawRing.Allocate(kRawRingSize);
  m_eventRing.Allocate(kEventRingSize);
  CreateTimers();
  StartMouseThread();
  Clear();
  BuildVideoModeList();

  if (safeMode || rhWindow::IsShiftDown()) {
    Log(0, "Starting in safe mode");
    VideoSettings& vs = g_VideoSettings;
    // With this cleared, the full-screen step below is passed over and the program stays in its
    // window, whatever the saved settings held.
    vs.fullScreen = 0;
    vs.fullScreenWidth = 1024;
    vs.fullScreenHeight = 720;
    vs.fullScreenBitDepth = 16;
    vs.fullScreenRefresh = 0;
    vs.windowRect = PrefRect{0, 0, 1040, 800};
    vs.clientRect = PrefRect{0, 0, 1024, 768};
    m_window->SetStyle(m_savedStyle);
    m_window->SetPosition(0, 0);
    m_window->SetClientSize(1024, 768);
    ResizeDisplay(1024, 768);
    // Replaces the rectangles set above with the ones the window really got, which depend on its
    // frame and the desktop.
    gfxRect w{}, c{};
    m_window->GetWindowRect(&w);
    m_window->GetClientRect(&c);
    vs.windowRect = PrefRect{w.left, w.top, w.right, w.bottom};
    vs.clientRect = PrefRect{c.left, c.top, c.right, c.bottom};
  }
  m_currentMode = -1;
  if (g_VideoSettings.fullScreen) {
    // A negative answer means no listed mode matches the saved size and depth. The setting is then
    // switched off and the program starts in a window instead of failing.
    const int mode = FindVideoMode(g_VideoSettings.fullScreenWidth, g_VideoSettings.fullScreenHeight,
                                   g_VideoSettings.fullScreenBitDepth);
    if (mode >= 0) {
      geLogPrintf(g_MessageLogger, 0, 0, "Initial Video ModeNum = %d", mode);
      ChangeVideoMode(mode);
    } else {
      g_VideoSettings.fullScreen = 0;
      m_clientRect = geRect{0, 0, 1040, 800};
      AdjustWindowToDesktop();
      m_currentMode = -1;
    }
  }
  geLogPrintf(g_MessageLogger, 0, 4, "FrameD3DApp::Init - RenderSetup");
  RenderSetup(0);
  geLogPrintf(g_MessageLogger, 0, 4, "FrameD3DApp::Init - Input");
  g_Input = new geInput;
  g_Input->SetMode(0);
  g_Input->Acquire();
  geLogPrintf(g_MessageLogger, 0, 4, "FrameD3DApp::Init - Cursors");
  m_cursor = new geCursor(false);
  m_cursor->SetImage(this, "cursorDialogCueH.tga", "/art/ui/", "res.ark");
  m_cursor->SetHotSpot(8, 8);
  m_cursor->SetCallback(CursorMoved);
  m_lapTick = m_gameTimer->GetTicks();
  m_active = 1;
  // Takes the cursor made above, so Term deletes the dialog manager before the cursor.
  g_DlgMan = new uiDlgMan(m_cursor);
  // The online service clients: made once, never connected in this program.
  // The mesh factory and the social-network client join with their own
  // subsystems.
  geLogPrintf(g_MessageLogger, 0, 4, "FrameD3DApp::Init - Lobby");
  if (!g_Lobby) g_Lobby = new LobbyC;
  geLogPrintf(g_MessageLogger, 0, 4, "FrameD3DApp::Init - Room");
  if (!g_Room) g_Room = new RoomC;
  geLogPrintf(g_MessageLogger, 0, 4, "FrameD3DApp::Init - Assets");
  if (!g_Assets) g_Assets = new AssetsRh4;
  FBCreate();
  geLogPrintf(g_MessageLogger, 0, 4, "FrameD3DApp::Init - VideoLesson");
  links::Movie().CreateLesson(*this);
  GameClockStart();
  GameCursor(true);
  m_initState = 2;
  geLogPrintf(g_MessageLogger, 0, 3, "FrameD3DApp::Init - Finished!");
  return 0;
}

// Makes only the timers that are missing, so a repeated call leaves running ones and their counts
// alone.
void FrameD3DApp::CreateTimers() {
  if (!m_fineTimer) m_fineTimer = new geTimer(1000000);
  if (!m_gameTimer) m_gameTimer = new geTimer(10000);
}

// Seconds since m_lapTick was last set, or 0 without a timer: 250 ticks at a resolution of 10000
// are 0.025.
double FrameD3DApp::GetLapSeconds() const {
  return m_gameTimer ? (double)(m_gameTimer->GetTicks() - m_lapTick) / m_gameTimer->GetResolution() : 0.0;
}

// The cast keeps the low 32 bits, so the value wraps; at a million ticks a second that takes about
// 71 minutes. Compare readings by unsigned subtraction.
uint32_t FrameD3DApp::GetFineElapsed() const {
  return m_fineTimer ? (uint32_t)m_fineTimer->GetElapsedTicks() : 0;
}

uint32_t FrameD3DApp::GetGameElapsed() const {
  return m_gameTimer ? (uint32_t)m_gameTimer->GetElapsedTicks() : 0;
}

int FrameD3DApp::FrameMove() { return GetGameLink()->Tick(m_active != 0) < 0 ? -1 : 0; }

// Takes one message per pass and starts over, so a frame runs only when no message is waiting. A
// failed FrameMove or Render ends the loop with 0; a normal quit returns the parameter of the quit
// message.
int FrameD3DApp::Run() {
  rhEventPump& pump = rhEventPump::Main();
  rhMsg msg;
  pump.PeekMessage(&msg, false);
  while (!m_quit) {
    // The music graph's completion event joins with the music player.
    PollSecondStart();
    PollShellOpens();
    if (pump.PeekMessage(&msg, true)) {
      // Only the result is recorded here; it is m_quit that ends the loop.
      if (msg.message == WM_QUIT) m_quitParam = msg.wParam;
      // A message without a window (a thread message) goes to nobody.
      if (msg.window) WndProc(msg);
      continue;
    }
    // The calls above may have asked to quit, and no further frame may start then.
    if (m_quit) break;
    m_deviceUsable = IsDeviceReady();
    // Worked out anew each frame because the window can move or change size. A 1024x768 client
    // area gives 512,384, which is then turned into screen coordinates.
    if (m_rawMouse && m_window) {
      gfxRect r{};
      m_window->GetClientRect(&r);
      int32_t cx = r.right / 2, cy = r.bottom / 2;
      m_window->ClientToScreen(&cx, &cy);
      m_rawMouse->SetCentre(cx, cy);
    }
    // The lap starts before the game logic, so when nothing is drawn the time spent in FrameMove
    // shortens the nap.
    m_lapTick = m_gameTimer ? m_gameTimer->GetTicks() : 0;
    if (FrameMove() < 0) {
      Log(0, "FrameD3DApp::Run - FrameMove failed");
      return 0;
    }
    if (IsDeviceReady()) {
      // Render answers 0 for a drawn frame, 1 for nothing to draw and a negative value for
      // failure.
      int drawn = 1;
      if (!m_quit) {
        drawn = Render();
        if (drawn < 0) {
          Log(0, "FrameD3DApp::Run - Render failed");
          return 0;
        }
        if (drawn == 0) {
          geLogPrintf(g_MessageLogger, 0, 7, "FrameD3DApp::Run - After Render - %f", GetLapSeconds());
          // After a drawn frame the lap starts again, so the nap below is measured from the end of
          // drawing.
          m_lapTick = m_gameTimer ? m_gameTimer->GetTicks() : 0;
        }
      }
      // With vsync on, presenting a drawn frame already paces the loop and a nap would add to it.
      // When nothing was drawn there is no such wait, and without the nap the loop would spin.
      if ((!m_vsync || drawn == 1) && m_gameTimer) {
        const int nap = FrameNapMilliseconds(m_gameTimer->GetTicks() - m_lapTick,
                                             m_gameTimer->GetResolution(), m_framePeriod);
        if (nap >= 0) {
          geLogPrintf(g_MessageLogger, 0, 7, "nap = %d", nap);
          if (m_sleep)
            m_sleep((uint32_t)nap);
          else
            geSleep((uint32_t)nap);
        }
      }
    } else if (m_deviceState == GE_DEVICE_LOST && m_active && !m_quit) {
      // A lost device cannot be reset at once. This answer says that it now can be; until it
      // comes, each pass asks again.
      if (GetDevice() && GetDevice()->TestCooperativeLevel() == GFXERR_DEVICENOTRESET) {
        Log(0, "Resetting device");
        ResetDevice();
      }
    }
    // The store platform's answers arrive here, once a frame, never in the
    // middle of the game's logic.
    SteamAPI_RunCallbacks();
  }
  return (int)m_quitParam;
}

int FrameD3DApp::Render() {
  if (!IsDeviceReady()) return GE_E_FAIL;
  if (links::Movie().IsVideoShowing()) {
    // The movie owns the display: its pass draws the picture and the dialogs.
    links::Movie().Render(*this);
    return 0;
  }
  // -2 stands for no request, since -1 is what m_currentMode holds outside full-screen modes. The
  // request is cleared before the change, so one made during it is kept for the next frame.
  // Changing here keeps the switch outside BeginScene and EndScene.
  if (m_pendingMode != -2) {
    const int mode = m_pendingMode;
    m_pendingMode = -2;
    ChangeVideoMode(mode);
    // The game may see nothing new to draw, but the changed display needs a fresh picture.
    GetGameLink()->MarkChanged();
  }
  // The store's overlay draws over the game's frames: while it shows, every frame is drawn.
  if (!GetGameLink()->NeedsRender()) {
    // 1 tells Run that the old picture stands, and it then naps even with vsync on.
    if (!g_SteamManager || !g_SteamManager->IsOverlayEnabled()) return 1;
    GetGameLink()->MarkChanged();
  }
  m_clearColour = m_wireframe ? 0xFFA0A0A0u : 0u;
  Clear();
  BeginScene();
  DrawFrame();
  EndScene();
  RenderScene();
  return 0;
}

// Draws back to front: the scene, then open dialogs, then the cursor over both. With m_sceneOnly
// set, the dialogs and the cursor are left out.
int FrameD3DApp::DrawFrame() {
  if (!IsDeviceReady()) return GE_E_FAIL;
  RenderSetup(1);
  SetWireframe(m_wireframe != 0);
  GameLink* link = GetGameLink();
  link->DrawScene(m_sceneOnly);
  if (!m_sceneOnly) {
    if (link->DialogsOpen()) {
      // Setup 3 is used only when the preference is present and 0; without preferences the menus
      // get setup 4.
      RenderSetup(g_UserPrefs && g_UserPrefs->Get(UP_SCALE_MENUS) == 0 ? 3 : 4);
      link->DrawDialogs();
    }
    DrawGameCursor(link->CursorMode());
  }
  if (m_showFrameRate && m_gameTimer) {
    const int64_t now = m_gameTimer->GetElapsedTicks();
    // Frame 0 only starts the clock, so at frame 30 exactly 30 intervals have passed. If they took
    // 5000 ticks at a resolution of 10000, a frame is 166.7 ticks and the rate 60. Only drawn
    // frames are counted, so skipped ones lower the figure.
    if (m_frameCounter == 0) m_frameRateStart = now;
    if (m_frameCounter > 0 && m_frameCounter % 30 == 0) {
      const double perFrame = (double)(now - m_frameRateStart) / 30.0;
      if (perFrame > 0) {
        const double fps = m_gameTimer->GetResolution() / perFrame;
        geLogPrintf(g_MessageLogger, 0, 7, "frame rate %.1f", fps);
        links::Status().SetFrameRate((float)fps);
      }
      m_frameRateStart = now;
    }
    ++m_frameCounter;
  }
  return 0;
}

bool FrameD3DApp::ToggleFrameRate() {
  m_showFrameRate = !m_showFrameRate;
  // Makes the next drawn frame start a new measurement; otherwise the time the display was off
  // would count into the first average.
  m_frameCounter = 0;
  links::Status().ShowFrameRate(m_showFrameRate);
  GetGameLink()->MarkChanged();
  return m_showFrameRate;
}

// Releases what Init made, with users going before the things they use. The pointers are set to
// null on the way, so the destructor can follow without deleting anything twice.
int FrameD3DApp::Term() {
  StopMovie();
  links::Movie().DeleteLesson();
  // The thread has to stand still before the raw mouse and the rings are released below.
  StopMouseThread();
  // Dialogs release their textures through the device: they go before it closes,
  // and so does the scene's renderer.
  if (GetProgramHooks().displayClosing) GetProgramHooks().displayClosing();
  SetViewportLink(nullptr);
  RemoveViewControlLink();
  RemoveSceneRenderer();
  delete g_DlgMan;
  g_DlgMan = nullptr;
  delete g_Lobby;
  g_Lobby = nullptr;
  delete g_Room;
  g_Room = nullptr;
  delete g_Assets;
  g_Assets = nullptr;
  delete m_cursor;
  m_cursor = nullptr;
  delete m_rawMouse;
  m_rawMouse = nullptr;
  delete m_mouseThread;
  m_mouseThread = nullptr;
  m_rawRing.Free();
  m_eventRing.Free();
  // Closes the device itself, so whatever holds textures or other device objects must be gone by
  // now.
  geDisplayD3D::Term();
  m_deviceUsable = false;
  geLogPrintf(g_MessageLogger, 0, 4, " FrameD3DApp::Term - Device CLosed!");
  geLogPrintf(g_MessageLogger, 0, 4, " FrameD3DApp::Term - g_DlgMan deleted");
  delete g_Input;
  g_Input = nullptr;
  geLogPrintf(g_MessageLogger, 0, 4, " FrameD3DApp::Term - g_Input deleted");
  delete g_LangUI;
  delete g_LangGm;
  g_LangUI = g_LangGm = nullptr;
  geLogPrintf(g_MessageLogger, 0, 4, " FrameD3DApp::Term - g_LangUI, g_LangGm deleted");
  delete m_fineTimer;
  m_fineTimer = nullptr;
  delete m_gameTimer;
  m_gameTimer = nullptr;
  geLogPrintf(g_MessageLogger, 0, 4, " FrameD3DApp::Term - Done!");
  return 0;
}

// The low 16 bits hold the shader version, major in the high byte: 0xFFFF0300 is 3.0 and passes,
// 0xFFFF0104 is 1.4 and does not. A low vertex version is only logged, since vertices can be
// shaded in software; pixel shaders below 2.0 turn the device down.
int FrameD3DApp::ConfirmDevice(const gfxCaps* caps, uint32_t behaviorFlags, uint32_t format) {
  (void)behaviorFlags;
  (void)format;
  if ((caps->VertexShaderVersion & 0xFFFF) < 0x0200)
    Log(0, "Vertex Shader not compatible using software vertex shading");
  if ((caps->PixelShaderVersion & 0xFFFF) < 0x0200) {
    Log(0, "Pixel Shader not compatible");
    return GE_E_FAIL;
  }
  return 0;
}

int FrameD3DApp::InitDeviceObjects() {
  CommandHook();
  return 0;
}

// Rebuilds what InvalidateDeviceObjects released, base display first. It fails without touching
// anything while the device is not ready; the scene renderer and the movie player are included
// only if present.
int FrameD3DApp::RestoreDeviceObjects() {
  if (!IsDeviceReady()) return GE_E_FAIL;
  geLogPrintf(g_MessageLogger, 0, 3, "FrameD3DApp::RestoreDeviceObjects - Start");
  geDisplayD3D::RestoreDeviceObjects();
  geLogPrintf(g_MessageLogger, 0, 4, "FrameD3DApp::RestoreDeviceObjects - RenderSetup");
  RenderSetup(0);
  geLogPrintf(g_MessageLogger, 0, 4, "FrameD3DApp::RestoreDeviceObjects - ShaderInit");
  ShaderInit();
  geLogPrintf(g_MessageLogger, 0, 4, "FrameD3DApp::RestoreDeviceObjects - BallD3DRestoreDeviceObjects");
  GetGameLink()->RestoreDeviceObjects();
  geLogPrintf(g_MessageLogger, 0, 4, "FrameD3DApp::RestoreDeviceObjects - loadScene->RestoreDeviceObjects");
  if (SceneRendererInstalled()) RestoreSceneRenderer();
  geLogPrintf(g_MessageLogger, 0, 4, "FrameD3DApp::RestoreDeviceObjects - cueManager->RestoreDeviceObjects");
  geLogPrintf(g_MessageLogger, 0, 4, "FrameD3DApp::RestoreDeviceObjects - d3dMgr->RestoreDeviceObjects");
  if (links::Movie().HasMoviePlayer()) {
    geLogPrintf(g_MessageLogger, 0, 3, "FrameD3DApp::RestoreDeviceObjects - Restore Movie!");
    links::Movie().RestoreDeviceObjects();
  }
  geLogPrintf(g_MessageLogger, 0, 3, "FrameD3DApp::RestoreDeviceObjects - Finished!");
  return 0;
}

int FrameD3DApp::InvalidateDeviceObjects() {
  geDisplayD3D::InvalidateDeviceObjects();
  geLogPrintf(g_MessageLogger, 0, 3, "FrameD3DApp::InvalidateDeviceObjects - Start!");
  GetGameLink()->InvalidateDeviceObjects();
  geLogPrintf(g_MessageLogger, 0, 4,
              "FrameD3DApp::InvalidateDeviceObjects - BallD3DInvalidateDeviceObjects()");
  if (SceneRendererInstalled()) InvalidateSceneRenderer();
  geLogPrintf(g_MessageLogger, 0, 4, "FrameD3DApp::InvalidateDeviceObjects - Buffers");
  // Also clears the running flag, without which ShaderInit would take the shaders for present
  // after a reset and not create them again.
  ReleaseShaders();
  if (links::Movie().HasMoviePlayer()) {
    geLogPrintf(g_MessageLogger, 0, 3, "FrameD3DApp::DeleteDeviceObjects - Delete Movie!");
    links::Movie().InvalidateDeviceObjects();
  }
  geLogPrintf(g_MessageLogger, 0, 4, "FrameD3DApp::InvalidateDeviceObjects - Finished!");
  return 0;
}

int FrameD3DApp::DeleteDeviceObjects() {
  geDisplayD3D::DeleteDeviceObjects();
  GetGameLink()->DeleteDeviceObjects();
  if (SceneRendererInstalled()) DeleteSceneRenderer();
  return 0;
}

int FrameD3DApp::ResetDevice() {
  const int r = geDisplayD3D::ResetDevice();
  // Marked whatever the result, because the picture from before the reset cannot be relied on to
  // remain on screen.
  GetGameLink()->MarkChanged();
  return r;
}

// True when the shaders exist, whether made now or earlier. It can be called repeatedly:
// m_shadersRunning lets only the first successful call create them.
bool FrameD3DApp::ShaderInit() {
  if (!IsDeviceReady()) return false;
  if (m_shadersRunning) return true;
  // The ball, specular, bump and light-map shaders; a class that does not
  // compile (logged) draws nothing, the rest still do.
  // Before the game installs the scene renderer there is nothing to compile:
  // try again at the next call (the game's device start makes one).
  if (!SceneRendererInstalled()) return false;
  CreateSceneShaders();
  m_shadersRunning = true;
  return true;
}

// Does nothing but answer true when no shaders are running, so invalidating twice releases them
// once.
bool FrameD3DApp::ReleaseShaders() {
  if (m_shadersRunning) ReleaseSceneShaders();
  m_shadersRunning = false;
  return true;
}

void FrameD3DApp::ClearKeyState() {
  std::memset(m_keyDown, 0, sizeof m_keyDown);
  std::memset(m_sysKeyDown, 0, sizeof m_sysKeyDown);
  m_lastKey = 0;
  m_lastKeyRepeats = false;
}

void FrameD3DApp::SetActive(int state) {
  // The lobby is told on each call, before the test for a change, because the window can be
  // minimized or restored without the activation differing.
  if (g_Lobby) g_Lobby->SetMinimized(m_minimized != 0 || (m_window && m_window->IsMinimized()), 0);
  if (state == m_appliedActivation) return;
  // Recorded even while quitting, when the game and the process priority are left alone.
  m_appliedActivation = state;
  if (m_quit) return;
  // Keys let go while another window has the focus send no release here, so a held key would
  // otherwise still count as down on return.
  if (!state) ClearKeyState();
  GetGameLink()->AppActive(state != 0);
  SetProcessPriority(state != 0);
}
